/*
 * Builds the small tooltip bubbles of the board scene, which show what a tile, chest or morpher
 * leads to, the minimum group, or that no island moves are left. A create overload checks the
 * type, an init overload stores the scene, kind and definitions through Begin, and one content
 * builder then makes the nodes. That order matters, because the builders and the bar width read
 * the stored fields. Afterwards the scene's updates only change the nodes kept in members: the
 * counter, the padlock, the opened chest and the arrow. Sprites that can't be made stay null, so
 * later code tests these members before use.
 */
#include "modes/scene/NextCollectibleBubble.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "board/Board.h"
#include "board/ConnectionInfo.h"
#include "board/GameRuleset.h"
#include "core/audio/AudioManager.h"
#include "core/localisation/LocalisationManager.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "data/MorpherDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/SeaData.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "modes/scene/BoardScene.h"
#include "ui/GUINodes.h"
#include "ui/SRCounter.h"
#include "ui/SRScaleBar.h"

namespace {

// Negative, so the background is drawn behind everything else the bubble adds, which sits at 1 to
// 3.
constexpr int kBarZ = -3;
// Smallest gap kept between the arrow and either end of the bar when the arrow is shifted.
constexpr float kArrowInset = 10.f;
constexpr float kTopInset = 10.f;
const engine::Color4B kTextColor(5, 88, 122, 255);

/// Scales a sprite to the bubbles' tile height; returns the factor.
float ToTileHeight(engine::Sprite* sprite) {
    if (!sprite) return 1.f;
    const float height = sprite->getContentSize().height;
    // A sprite twice as high as kTileHeight gets 0.5. An empty sprite keeps 1, which avoids
    // dividing by zero.
    const float factor = height > 0.f ? NextCollectibleBubble::kTileHeight / height : 1.f;
    sprite->setScale(factor);
    return factor;
}

// The content size leaves out the node's own scale, so layout code needs this product: 100 by 80
// at scale 0.5 takes up 50 by 40.
engine::Size Scaled(const engine::Node* node) {
    return engine::Size(node->getContentSize().width * node->getScaleX(),
                        node->getContentSize().height * node->getScaleY());
}

engine::Sprite* KindSprite(PUZZLE_ID id, bool hideLocked = false) {
    Config* config = Config::GetInstance();
    PuzzleDefinition* kind = config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
    // An unknown id gives null and not a placeholder, so callers must test the sprite.
    return kind ? kind->CreateThisPuzzleSprite(false, hideLocked, false) : nullptr;
}

engine::Sprite* GroupSprite(int group) {
    Config* config = Config::GetInstance();
    PuzzleDefinition* kind = config ? config->GetGlobalPuzzleDefinitionFromGroup(group) : nullptr;
    return kind ? kind->CreateThisPuzzleSprite(false, false, false) : nullptr;
}

engine::Sprite* OpenedChestSprite(PUZZLE_ID chest) {
    Config* config = Config::GetInstance();
    PuzzleDefinition* kind = config ? config->GetGlobalPuzzleDefinition(chest) : nullptr;
    // Expects the id of the chest itself; callers holding the kind below it add 18 first.
    return kind ? engine::Sprite::createWithSpriteFrameName(kind->GetOpenedChestPngName()) : nullptr;
}

engine::Label* BubbleLabel(const std::string& text) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel(text, kFontConfigBold24) : nullptr;
    if (label) label->setTextColor(kTextColor);
    return label;
}

}  // namespace

// ---- factories -----------------------------------------------------------------------------------

NextCollectibleBubble* NextCollectibleBubble::create(BoardScene* scene, PUZZLE_ID kind,
                                                     NextCollectibleBubbleType type) {
    // Each overload lets through only the types its init can build, so a bubble never starts
    // without the definition its content needs to be passed in.
    if (type != kBubbleNextLevel && type != kBubbleNextLevelRequirements && type != kBubbleTelescope &&
        type != kBubbleMinimumGroup)
        return nullptr;
    auto* bubble = new NextCollectibleBubble();
    if (!bubble->init(scene, kind, type)) {
        // Nothing else owns the bubble yet when init fails, so it is deleted here. On success it
        // is autoreleased, and the caller must add it to a parent or retain it to keep it.
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

NextCollectibleBubble* NextCollectibleBubble::create(BoardScene* scene, ChestDefinition* chest, PUZZLE_ID kind,
                                                     NextCollectibleBubbleType type) {
    // The chest pointer itself isn't tested here; with a null one the bubble still gets its bar,
    // but no row.
    if (type != kBubbleChest && type != kBubbleChestRequirements) return nullptr;
    auto* bubble = new NextCollectibleBubble();
    if (!bubble->init(scene, chest, kind, type)) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

NextCollectibleBubble* NextCollectibleBubble::create(BoardScene* scene, MorpherDefinition* morpher, PUZZLE_ID kind,
                                                     NextCollectibleBubbleType type) {
    if (type != kBubbleMorpher && type != kBubbleMorpherReady) return nullptr;
    auto* bubble = new NextCollectibleBubble();
    if (!bubble->init(scene, morpher, kind, type)) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

NextCollectibleBubble* NextCollectibleBubble::create(BoardScene* scene, NextCollectibleBubbleType type) {
    // This overload takes no kind, because its content is the same for every tile.
    if (type != kBubbleNoIslandMoves) return nullptr;
    auto* bubble = new NextCollectibleBubble();
    if (!bubble->init(scene, type)) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

// The part shared by all init overloads. It has to run first, since it sets up the node and fills
// in the fields the content builders read.
bool NextCollectibleBubble::Begin(BoardScene* scene, PUZZLE_ID kind, NextCollectibleBubbleType type) {
    if (!engine::Node::init()) return false;
    mpScene = scene;
    miKind = kind;
    meType = type;
    Config* config = Config::GetInstance();
    // A kind of 0 stands for no tile and is never looked up, so the definition stays null.
    mpTileDefinition = config && kind ? config->GetGlobalPuzzleDefinition(kind) : nullptr;
    return true;
}

bool NextCollectibleBubble::init(BoardScene* scene, PUZZLE_ID kind, NextCollectibleBubbleType type) {
    if (!Begin(scene, kind, type)) return false;
    // Handled before the search for a next kind, because this bubble is valid for a tile that has
    // none.
    if (type == kBubbleMinimumGroup) {
        CreateMinGroupContent();
        return true;
    }
    // A pirate counts as its own next kind, so the board isn't asked.
    if (mpTileDefinition && mpTileDefinition->IsPirate()) {
        mpNextDefinition = mpTileDefinition;
    } else {
        Board* board = scene ? scene->GetBoard() : nullptr;
        mpNextDefinition = board ? board->GetActualNextPuzzleForPuzzle(mpTileDefinition) : nullptr;
    }
    // With nothing to lead to there is no bubble: create deletes the object and returns null.
    if (!mpNextDefinition) return false;
    if (type == kBubbleTelescope)
        CreateTelescopeContent();
    else
        CreateNextCollectibleContent();
    return true;
}

bool NextCollectibleBubble::init(BoardScene* scene, ChestDefinition* chest, PUZZLE_ID kind,
                                 NextCollectibleBubbleType type) {
    if (!Begin(scene, kind, type)) return false;
    mpChestDefinition = chest;
    CreateChestContent();
    return true;
}

bool NextCollectibleBubble::init(BoardScene* scene, MorpherDefinition* morpher, PUZZLE_ID kind,
                                 NextCollectibleBubbleType type) {
    if (!Begin(scene, kind, type)) return false;
    // Stored before the content is built, because the builder takes the required chain and the
    // result from it.
    mpMorpherDefinition = morpher;
    CreateMorpherContent();
    return true;
}

bool NextCollectibleBubble::init(BoardScene* scene, NextCollectibleBubbleType type) {
    if (!Begin(scene, 0, type)) return false;
    CreateNoIslandMovesContent();
    return true;
}

// ---- contents ------------------------------------------------------------------------------------

bool NextCollectibleBubble::HidesLockedKinds() const {
    GameRuleset* ruleset = mpScene ? mpScene->GetRuleset() : nullptr;
    // Both conditions must hold, so outside the field mode locked kinds are shown as usual even
    // when the ruleset is limited to unlocked ones.
    return ruleset && ruleset->mbUnlockedKindsOnly && mpScene->GetBoardMode() == kBoardModeField;
}

void NextCollectibleBubble::CreateBar(bool arrowInBar) {
    SRScaleBar* bar =
        SRScaleBar::create("resource_tooltip_04.png", "resource_tooltip_02.png", GetTargetBackgroundWidth());
    // The empty node stands in when the bar can't be made, so the builders can use mpBackground
    // without testing it. Its size is zero, and positions derived from it shrink accordingly.
    mpBackground = bar ? static_cast<engine::Node*>(bar) : engine::Node::create();
    mpBackground->setAnchorPoint(engine::Vec2::ZERO);
    mpBackground->setPosition(engine::Vec2::ZERO);
    addChild(mpBackground, kBarZ);
    setContentSize(mpBackground->getContentSize());
    mpArrow = engine::Sprite::createWithSpriteFrameName("resource_tooltip_01.png");
    if (!mpArrow) return;
    // The arrow hangs below the bar, pointing at the finger.
    mpArrow->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    // The anchor is the arrow's top edge, so a y of 2 tucks it two units under the bar and leaves
    // no gap.
    mpArrow->setPosition(mpBackground->getContentSize().width / 2.f, 2.f);
    // Decides only the parent. Both share the same origin, so the position above is right in
    // either case.
    if (arrowInBar)
        mpBackground->addChild(mpArrow, 1);
    else
        addChild(mpArrow, 1);
}

// Places the counter inside the sprite's lower right corner. The sprite must already be scaled and
// positioned, and its position must be its centre. At x 100 with a scaled width of 80, a counter
// 20 wide goes to 130, so both right edges meet at 140. The caller adds the counter to a parent.
SRCounter* NextCollectibleBubble::CornerCounter(engine::Sprite* sprite) {
    SRCounter* counter = SRCounter::create(0, SRCounter::kCounterBackgroundPlain);
    if (!counter || !sprite) return counter;
    counter->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size scaled = Scaled(sprite);
    const engine::Size own = counter->getContentSize();
    counter->setPosition(sprite->getPositionX() + scaled.width / 2.f - own.width / 2.f,
                         sprite->getPositionY() - scaled.height / 2.f + own.height / 2.f);
    return counter;
}

void NextCollectibleBubble::CreateNextCollectibleContent() {
    CreateBar(false);
    const engine::Size bar = mpBackground->getContentSize();
    engine::Sprite* next = mpNextDefinition->CreateThisPuzzleSprite(false, HidesLockedKinds(), false);
    // This type shows one tile with a live counter; the requirements type goes on to build a full
    // conversion row.
    if (meType == kBubbleNextLevel) {
        if (!next) return;
        ToTileHeight(next);
        // Measured down from the top: with a bar 150 high and a tile scaled to 80, the centre is
        // at 150 - 10 - 40 = 100, leaving the inset of 10 above the tile.
        next->setPosition(bar.width / 2.f, bar.height - kTopInset - Scaled(next).height / 2.f);
        addChild(next, 2);
        mpCounter = CornerCounter(next);
        if (mpCounter) addChild(mpCounter, 2);
        return;
    }
    if (engine::Sprite* middle = engine::Sprite::createWithSpriteFrameName("resource_tooltip_05.png")) {
        middle->setPosition(bar.width / 2.f, bar.height / 2.f);
        addChild(middle, 1);
    }
    engine::Sprite* tile = mpTileDefinition ? mpTileDefinition->CreateThisPuzzleSprite(false, false, false) : nullptr;
    Board* board = mpScene ? mpScene->GetBoard() : nullptr;
    // Read once while building. The row keeps no mpCounter, so later counter updates don't reach
    // it.
    const int count = board ? board->GetNextPuzzleCountForPuzzle(miKind) : 0;
    if (engine::Node* row = GUINodes::CreateConversionNode(tile, count, next, 1, bar, GUINodes::kConversionArrow))
        mpBackground->addChild(row, 2);
}

void NextCollectibleBubble::CreateTelescopeContent() {
    mpBackground = engine::Sprite::createWithSpriteFrameName("sea_puzzle_telescope_02.png");
    // Keeps mpBackground valid when the image is missing, since its size is read on the next line.
    if (!mpBackground) mpBackground = engine::Node::create();
    const engine::Size size = mpBackground->getContentSize();
    mpBackground->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    // Matches the anchor in the middle of the top edge, so the background fills the bubble exactly
    // from 0,0 to its full size.
    mpBackground->setPosition(size.width / 2.f, size.height);
    addChild(mpBackground, kBarZ);
    setContentSize(size);
    mpArrow = engine::Sprite::createWithSpriteFrameName("resource_tooltip_01.png");
    if (mpArrow) {
        mpArrow->setPosition(size.width / 2.f, size.height / 2.f);
        // The arrow is made but never shown for this type, so code that moves it still finds one.
        mpArrow->setVisible(false);
        addChild(mpArrow, 1);
    }
    const engine::Vec2 centre(size.width / 2.f, size.height / 2.f);
    if (engine::Sprite* next = mpNextDefinition->CreateThisPuzzleSprite(false, false, true)) {
        next->setPosition(centre);
        addChild(next, 2);
        mpCounter = CornerCounter(next);
        if (mpCounter) {
            // A pirate is its own next kind: there is nothing to count.
            mpCounter->setVisible(!mpNextDefinition->IsPirate());
            addChild(mpCounter, 2);
        }
    }
    if (engine::Sprite* lens = engine::Sprite::createWithSpriteFrameName("sea_puzzle_telescope_01.png")) {
        // Goes at 3, above the tile and counter at 2, so they appear to be behind the glass.
        lens->setPosition(centre);
        addChild(lens, 3);
    }
}

void NextCollectibleBubble::CreateMinGroupContent() {
    CreateBar(true);
    const engine::Size bar = mpBackground->getContentSize();
    LocalisationManager* texts = LocalisationManager::GetInstance();
    // A minimum group of 3 gives the localised text followed by \" 3\". Without the text manager
    // the key itself is shown, and without a tile definition the number is 0.
    const std::string text = (texts ? texts->GetValue("popup_min") : std::string("popup_min")) + " " +
                             std::to_string(mpTileDefinition ? mpTileDefinition->GetMinGroup() : 0);
    if (engine::Label* label = BubbleLabel(text)) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(bar.width * 0.5f, bar.height * 0.56f);
        mpBackground->addChild(label, 2);
    }
}

void NextCollectibleBubble::CreateNoIslandMovesContent() {
    CreateBar(true);
    const engine::Size bar = mpBackground->getContentSize();
    if (engine::Sprite* isle = engine::Sprite::createWithSpriteFrameName("sea_puzzle_isle.png")) {
        isle->setPosition(bar.width * 0.45f, bar.height * 0.55f);
        mpBackground->addChild(isle, 1);
    }
    // The number is fixed, as this bubble is only for the case where no moves remain; counter
    // updates ignore its type.
    if (engine::Label* label = BubbleLabel("0")) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(bar.width * 0.4f, bar.height * 0.55f);
        mpBackground->addChild(label, 2);
    }
}

void NextCollectibleBubble::CreateMorpherContent() {
    CreateBar(true);
    // The bar is already in place, so each early return from here on leaves a plain bar and not a
    // failed bubble.
    if (!mpTileDefinition || !mpTileDefinition->GetConnectionInfo()) return;
    const std::set<int>& groups = mpTileDefinition->GetConnectionInfo()->GetGroupConnections();
    if (groups.empty()) return;
    const engine::Size bar = mpBackground->getContentSize();
    // A set is ordered, so with several connected groups the one with the lowest number is shown.
    engine::Sprite* group = GroupSprite(*groups.begin());
    if (!group) return;
    // Kept so the result on the right can use the same factor, which preserves the size ratio of
    // the two images.
    const float factor = ToTileHeight(group);
    group->setAnchorPoint(engine::Vec2::ZERO);
    group->setPosition(15.f, 30.f);
    mpBackground->addChild(group, 0);
    // Starts at the full chain the morpher requires, until an update puts in the current number.
    mpCounter = SRCounter::create(mpMorpherDefinition ? mpMorpherDefinition->miRequiredChain : 0,
                                  SRCounter::kCounterBackgroundPlain);
    if (mpCounter) {
        mpCounter->setAnchorPoint(engine::Vec2(1.f, 0.f));
        // Anchored at its lower right, so it ends where the tile ends: a scaled width of 80 puts
        // it at 95.
        mpCounter->setPosition(15.f + Scaled(group).width, 30.f);
        mpBackground->addChild(mpCounter, 1);
    }
    if (engine::Sprite* line = engine::Sprite::createWithSpriteFrameName("popup_dashed_line.png")) {
        line->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        line->setPosition(bar.width * 0.5f, 45.f);
        mpBackground->addChild(line, 0);
    }
    const PUZZLE_ID right =
        meType == kBubbleMorpher ? miKind : (mpMorpherDefinition ? mpMorpherDefinition->miResultPuzzle : 0);
    if (engine::Sprite* result = KindSprite(right)) {
        result->setScale(factor);
        result->setAnchorPoint(engine::Vec2(1.f, 0.f));
        result->setPosition(bar.width - 15.f, 30.f);
        mpBackground->addChild(result, 0);
    }
}

void NextCollectibleBubble::CreateChestContent() {
    CreateBar(true);
    if (!mpChestDefinition) return;
    const engine::Size bar = mpBackground->getContentSize();
    auto* row = engine::Node::create();
    row->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // True when the bubble was opened for the chest itself and not for a tile that leads to it.
    const bool chestHead = mpTileDefinition && mpTileDefinition->IsChest();
    if (meType == kBubbleChest) {
        mpChestTile = GroupSprite(mpChestDefinition->miPuzzleGroup);
        if (!mpChestTile) return;
        ToTileHeight(mpChestTile);
        mpChestTile->setAnchorPoint(engine::Vec2::ZERO);
        row->addChild(mpChestTile, 0);
        const float width = Scaled(mpChestTile).width;
        // The row is anchored at its centre, so it needs a size; otherwise the placement at the
        // end would put its left edge in the middle of the bar.
        row->setContentSize(engine::Size(width, kTileHeight));
        mpCounter = SRCounter::create(0, SRCounter::kCounterBackgroundPlain);
        if (mpCounter) {
            mpCounter->setAnchorPoint(engine::Vec2(1.f, 0.f));
            mpCounter->setPosition(width, 0.f);
            row->addChild(mpCounter, 1);
        }
        mpPadlock = engine::Sprite::createWithSpriteFrameName("gui_lock.png");
        // The opened picture belongs to the id 18 above the bubble's kind, so kind 5 looks up 23.
        mpOpenedChest = OpenedChestSprite(miKind + 18);
        for (engine::Sprite* mark : {mpPadlock, mpOpenedChest}) {
            if (!mark) continue;
            ToTileHeight(mark);
            mark->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            mark->setPosition(width / 2.f, 0.f);
            // Tile, padlock and opened chest share one place. The tile and its counter are seen
            // first, and the Show methods swap the others in.
            mark->setVisible(false);
            row->addChild(mark, 2);
        }
    } else {
        engine::Sprite* left = nullptr;
        engine::Sprite* right = nullptr;
        // Chooses the two ends of the row from the board mode and from whether the bubble stands
        // on the chest: what is collected goes left, what comes of it right.
        if (mpChestDefinition->meBoardMode == kBoardModeSea && chestHead) {
            GameRuleset* ruleset = mpScene ? mpScene->GetRuleset() : nullptr;
            const int level = ruleset && ruleset->mpSeaData ? ruleset->mpSeaData->miActiveShip : 0;
            char name[48];
            // Pads the level to two digits by hand: 7 gives sea_puzzle_ship_07_04.png and 12 gives
            // sea_puzzle_ship_12_04.png. With no sea data the level is 0.
            std::snprintf(name, sizeof name, level > 9 ? "sea_puzzle_ship_%i_04.png" : "sea_puzzle_ship_0%i_04.png",
                          level);
            left = engine::Sprite::createWithSpriteFrameName(name);
            right = KindSprite(miKind);
        } else if (mpChestDefinition->meBoardMode == kBoardModeSea) {
            left = GroupSprite(mpChestDefinition->miPuzzleGroup);
            right = KindSprite(miKind + 18);
        } else if (chestHead) {
            // The reverse of the + 18 used elsewhere: starting at chest 23, the tile on the left
            // is 5.
            left = KindSprite(miKind - 18);
            right = KindSprite(miKind);
        } else {
            left = GroupSprite(mpChestDefinition->miPuzzleGroup);
            right = OpenedChestSprite(miKind + 18);
        }
        float x = 0.f;
        if (left) {
            ToTileHeight(left);
            left->setAnchorPoint(engine::Vec2::ZERO);
            row->addChild(left, 0);
            x = Scaled(left).width;
            // The number shown is the chest's extra chain plus 2, so an extra of 1 reads 3.
            mpCounter = SRCounter::create(mpChestDefinition->miChainExtra + 2, SRCounter::kCounterBackgroundPlain);
            if (mpCounter) {
                mpCounter->setAnchorPoint(engine::Vec2(1.f, 0.f));
                mpCounter->setPosition(x, 0.f);
                // Opened on the chest itself, the row shows no number, but the counter still
                // exists.
                mpCounter->setVisible(!chestHead);
                row->addChild(mpCounter, 1);
            }
        }
        float end = x;
        if (right) {
            ToTileHeight(right);
            right->setAnchorPoint(engine::Vec2::ZERO);
            // Leaves a gap of 40 for the dashed line. Two tiles 80 wide put the right one at 120,
            // end the row at 200 and the line at 100, the middle of the gap.
            right->setPosition(x + 40.f, 0.f);
            row->addChild(right, 0);
            end = x + 40.f + Scaled(right).width;
        }
        // Set only now, because the width depends on which of the two sprites could be made.
        row->setContentSize(engine::Size(end, kTileHeight));
        if (engine::Sprite* line = engine::Sprite::createWithSpriteFrameName("popup_dashed_line.png")) {
            line->setPosition(end / 2.f, kTileHeight / 2.f);
            row->addChild(line, 2);
        }
    }
    row->setPosition(bar.width * 0.5f, bar.height * 0.5f + 10.f);
    mpBackground->addChild(row, 2);
}

// ---- queries and updates -------------------------------------------------------------------------

bool NextCollectibleBubble::IsRequirementsBubble() const {
    // Compares the enum by number, so changing the order of the types alters the answer without a
    // compile error.
    return meType == 1 || meType == 3 || meType == 5 || meType == 7 || meType == 8;
}

bool NextCollectibleBubble::IsCounterBubble() const {
    // Of the values 0 to 8 only 1 and 3 are left out, so 5, 7 and 8 answer yes here and to
    // IsRequirementsBubble as well.
    return meType == 0 || meType == 2 || meType == 4 || meType == 5 || meType == 6 || meType == 7 || meType == 8;
}

float NextCollectibleBubble::GetTargetBackgroundWidth() const {
    // Types listed here hold a single item; the rest need room for two side by side. CreateBar
    // reads this while building, so meType must be set by then.
    switch (meType) {
        case kBubbleNextLevel:
        case kBubbleChest:
        case kBubbleNoIslandMoves:
        case kBubbleMinimumGroup:
            return kNarrowWidth;
        default:
            return kWideWidth;
    }
}

void NextCollectibleBubble::SetNextCollectibleCounter(int counter) {
    switch (meType) {
        case kBubbleNextLevel:
        case kBubbleTelescope:
            miCounter = counter;
            if (!mpCounter) return;
            // Compared before the new value is written, so the gong sounds only on a rise: 2 to 3
            // plays it, 3 to 3 or 3 to 2 doesn't. A hidden counter, as on a pirate, stays silent.
            if (mpScene && mpScene->GetBoardMode() == kBoardModeSea && mpCounter->isVisible() &&
                counter > mpCounter->GetValue())
                if (AudioManager* audio = AudioManager::GetInstance())
                    audio->PlaySoundFile(static_cast<SoundName>(kGongSound));
            mpCounter->SetValue(counter, SRCounter::kCounterBackgroundPlain);
            return;
        case kBubbleChest:
            miCounter = counter;
            // Setting a number also takes the bubble out of the padlock or opened state and brings
            // back the tile with its counter.
            if (mpOpenedChest) mpOpenedChest->setVisible(false);
            if (mpPadlock) mpPadlock->setVisible(false);
            if (mpChestTile) mpChestTile->setVisible(true);
            if (mpCounter) {
                mpCounter->setVisible(true);
                mpCounter->SetValue(counter, SRCounter::kCounterBackgroundPlain);
            }
            return;
        case kBubbleMorpher:
        case kBubbleMorpherReady:
            // Negative numbers are raised to 0 for morphers only; the other types store what they
            // are given.
            miCounter = std::max(counter, 0);
            if (mpCounter) mpCounter->SetValue(miCounter, SRCounter::kCounterBackgroundPlain);
            return;
        // The remaining types show fixed content, so the number is dropped and miCounter keeps its
        // old value.
        default:
            return;
    }
}

void NextCollectibleBubble::ShowPadlock() {
    // Hides the other three in the same call, so only one picture shows. SetNextCollectibleCounter
    // switches a chest bubble back.
    if (mpPadlock) mpPadlock->setVisible(true);
    for (engine::Node* other : {static_cast<engine::Node*>(mpOpenedChest), static_cast<engine::Node*>(mpChestTile),
                                static_cast<engine::Node*>(mpCounter)})
        if (other) other->setVisible(false);
}

void NextCollectibleBubble::ShowOpenedChest() {
    if (mpOpenedChest) mpOpenedChest->setVisible(true);
    for (engine::Node* other : {static_cast<engine::Node*>(mpPadlock), static_cast<engine::Node*>(mpChestTile),
                                static_cast<engine::Node*>(mpCounter)})
        if (other) other->setVisible(false);
}

// The visible flag of the sprite is the state itself, with no separate record to keep in step.
// Bubbles without this sprite answer false.
bool NextCollectibleBubble::IsShowingOpenedChest() const { return mpOpenedChest && mpOpenedChest->isVisible(); }

bool NextCollectibleBubble::IsShowingPadlock() const { return mpPadlock && mpPadlock->isVisible(); }

// Shifts the arrow by dx from the middle of the bar, not from where it stands, so repeated calls
// don't add up.
void NextCollectibleBubble::SetArrowIndicatorXModifier(float dx) {
    if (!mpBackground || !mpArrow) return;
    const float width = mpBackground->getContentSize().width;
    const float half = mpArrow->getContentSize().width / 2.f;
    const float low = half + kArrowInset;
    const float high = width - half - kArrowInset;
    // For a bar 200 wide and an arrow 20 wide the range is 20 to 180, so a dx of 120 asks for 220
    // and gets 180. If the bar is too narrow for the range, the outer max wins and the arrow stays
    // at the low limit.
    const float x = std::max(low, std::min(width / 2.f + dx, high));
    mpArrow->setPositionX(x);
}
