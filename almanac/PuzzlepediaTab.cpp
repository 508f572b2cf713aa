/*
 * Builds the scrolling list of tiles, grouped and laid out in one tall table cell, and keeps track
 * of which tile is selected. Building the cell refills the pointers to the grass tile, the marker
 * and the scroll target, so these belong to the latest build only. RefreshList rebuilds the cell
 * and then selects the remembered tile again by its id, because the old sprites can't be relied on
 * after a reload. A tap, an event or a rebuild ends in SelectPuzzle, which moves the marker,
 * clears the tile's new mark and announces the choice with an event.
 */
#include "almanac/PuzzlepediaTab.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "almanac/AlmanacEvents.h"
#include "almanac/PuzzlepediaDescriptionTab.h"
#include "board/GameRuleset.h"
#include "challenges/ChallengeTabRows.h"
#include "core/audio/AudioManager.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEventManager.h"
#include "data/BoardMode.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "profile/Profile.h"
#include "ui/FingerPointer.h"
#include "ui/GUINodes.h"
#include "ui/popups/PopupFrame.h"
#include "village/definition/VillageDefinition.h"

namespace {
const engine::Color3B kTextColor(99, 63, 39);
const engine::Color3B kLeaderColor(164, 144, 127);
const engine::Color3B kSilhouetteColor(195, 171, 140);
constexpr float kTileScale = 0.8f;
// Smaller than kTileScale, so the selected tile shrinks a little instead of growing.
constexpr float kSelectedScale = 0.7f;
constexpr float kIconScale = 0.66f;
constexpr float kRuneScale = 0.7f;
constexpr float kCheckScale = 0.7f;
constexpr float kRareScale = 0.62f;
constexpr float kFingerRotation = -40.f;
constexpr float kBobSeconds = 0.4f;
// The tile SelectGrass picks; AddTile remembers its sprite on each build.
constexpr PUZZLE_ID kGrassId = 1;
// The one unlock kind whose buy sign also depends on the village's ruleset; see ShowsBuySign.
constexpr int kUnlockKindBoardUnlock = 1;
constexpr SoundName kTouchSound = SoundName(87);
constexpr const char* kQuestionParticles = "Particles/question_particle.plist";
constexpr const char* kResearchAnimation = "Animations/almanac_research_anim.sam";

Profile* profile() { return Profile::GetInstance(); }

// Without a tile or a profile the answer is false, so a true result also guarantees that profile()
// can be used.
bool IsUnlocked(const PuzzleDefinition* tile) {
    return tile && profile() && profile()->IsPuzzleUnlocked(tile->GetPuzzleID());
}

// A missing profile reads as "not started". That alone never makes a tile researchable, because
// CanStartResearch also asks IsUnlocked, which is false then.
int StatusOf(const PuzzleDefinition* tile) {
    return tile && profile() ? profile()->GetPuzzleResearchStatus(tile->GetPuzzleID()) : kResearchStatusNotStarted;
}

// Falls back to an empty label, so callers use the result unchecked. The anchor is the lower left
// corner, which lets AddGroup chain labels by adding widths.
engine::Label* Text(const std::string& text, FontConfigType font, const engine::Color3B& color) {
    engine::Label* label = popupframe::CreateText(text, font, engine::TextHAlignment::LEFT, color);
    if (!label) label = engine::Label::create();
    label->setAnchorPoint(0.f, 0.f);
    return label;
}

// The size on the parent's scale: a 100 wide sprite at scale 0.8 gives 80. Scales further up the
// tree are not counted.
engine::Size ScaledSize(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return {size.width * node->getScaleX(), size.height * node->getScaleY()};
}

engine::Sprite* Frame(const std::string& name) { return engine::Sprite::createWithSpriteFrameName(name); }

/// The group's picture, or the picture of its first tile where the content has none.
engine::Sprite* GroupIcon(int group, const std::vector<PuzzleDefinition*>& tiles) {
    if (engine::Sprite* icon = Frame("puzzle_group_" + std::to_string(group) + ".png")) return icon;
    if (!tiles.empty() && tiles.front())
        if (engine::Sprite* own = Frame(tiles.front()->GetPngNameForDefaultGraphic())) return own;
    // An empty sprite as the last resort keeps the layout code free of null checks.
    return engine::Sprite::create();
}

engine::Node* HolderOf(engine::Sprite* sprite) { return sprite ? sprite->getParent() : nullptr; }

}  // namespace

// Returns an autoreleased tab, so the caller must add it to a parent or retain it. A failed init
// gives null.
PuzzlepediaTab* PuzzlepediaTab::create(float width, float height, VillageDefinition* village) {
    auto* tab = new PuzzlepediaTab();
    if (!tab->init(width, height, village)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

// The table holds plain pointers to this tab as source and delegate. Clearing them keeps a table
// that is still referenced elsewhere from calling into a destroyed tab.
PuzzlepediaTab::~PuzzlepediaTab() {
    if (mpTableView) {
        mpTableView->setDataSource(nullptr);
        mpTableView->setDelegate(nullptr);
    }
}

float PuzzlepediaTab::ListHeight(const std::map<int, std::vector<PuzzleDefinition*>>& groups) {
    float height = 0.f;
    for (const auto& [group, tiles] : groups) {
        // Division rounded up: a full row counts once, one tile more adds a row, and an empty
        // group has no rows but still takes its kGroupHeight.
        const int rows = (static_cast<int>(tiles.size()) + kTilesPerRow - 1) / kTilesPerRow;
        height += kGroupHeight + kRowHeight * static_cast<float>(rows);
    }
    return height;
}

bool PuzzlepediaTab::init(float width, float height, VillageDefinition* village) {
    if (!engine::Node::init()) return false;
    mpVillage = village;
    setContentSize(engine::Size(width, height));
    // Without a config the groups stay empty and the list is built with no tiles.
    if (const Config* config = Config::GetInstance()) mmGroups = config->GetAlmanacPuzzleLists();
    // Must be known before reloadData, since tableCellAtIndex lays the groups out downward from
    // this height.
    mfListHeight = ListHeight(mmGroups);
    mTableSize = engine::Size(width, height - 22.f);
    // Given its source only once it is set up, so that its creation builds the list once.
    mpTableView = engine::TableView::create(nullptr, mTableSize);
    if (!mpTableView) return false;
    mpTableView->setDelegate(this);
    mpTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    mpTableView->setDataSource(this);
    mpTableView->reloadData();
    mpTableView->setPosition(35.f, 12.f);
    addChild(mpTableView, 2);
    RegisterEvents();
    // The target was set while the list was built: the first newly unlocked tile, if there is one.
    // With no target the scroll position is left as it is.
    ScrollToPuzzle(mpScrollTarget);
    return true;
}

void PuzzlepediaTab::RegisterEvents() {
    registerListener(this, kVRNEventResearchComplete);
    registerListener(this, kVRNEventRefreshPuzzlepedia);
    registerListener(this, kVRNEventSelectPuzzleInPuzzlepedia);
}

// Returns false for every event, handled or not.
bool PuzzlepediaTab::HandleEvent(const VRNEvent* event) {
    if (!event) return false;
    switch (event->GetType()) {
        case kVRNEventSelectPuzzleInPuzzlepedia: {
            // The cast gives null for missing data or data of another type, and such an event is
            // ignored.
            const auto* data = dynamic_cast<const VRNEventData<PuzzleDefinition*>*>(event->GetData());
            if (!data || !data->value) break;
            // Set before the rebuild, because RefreshList selects whatever tile is stored here. It
            // also sets mpSelectedHolder, which the scroll below needs; a tile that is not in the
            // list leaves it null and nothing scrolls.
            mpSelectedPuzzle = data->value;
            RefreshList();
            ScrollToPuzzle(mpSelectedHolder);
            break;
        }
        case kVRNEventResearchComplete:
        case kVRNEventRefreshPuzzlepedia:
            RefreshList();
            break;
        default:
            break;
    }
    return false;
}

void PuzzlepediaTab::SetInputEnabled(bool enabled) {
    if (mpTableView) mpTableView->setTouchEnabled(enabled);
}

// ---- the list ------------------------------------------------------------------------------------------

bool PuzzlepediaTab::CanStartResearch(const PuzzleDefinition* tile) const {
    // The order matters: the null checks come before the calls on the village and the tile. The
    // price is tested last, so a discovered tile the village can't pay for does not pulse.
    return mpVillage && tile && tile->CanBeResearched() && IsUnlocked(tile) &&
           StatusOf(tile) == kResearchStatusNotStarted &&
           mpVillage->CheckIfHaveEnoughResourcesFor(&tile->GetResearchPrices());
}

// The tile must not be null. It needs a positive unlock value and a usable source tile. Kind 1
// additionally waits until the ruleset has the next spawn unlocked in field mode; with no village
// that extra test is skipped and the sign shows.
bool PuzzlepediaTab::ShowsBuySign(const PuzzleDefinition* tile) const {
    if (tile->GetUnlockValue() <= 0 || !PuzzlepediaDescriptionTab::GetSource(tile)) return false;
    if (tile->GetUnlockMethod() != kUnlockKindBoardUnlock || !mpVillage) return true;
    const GameRuleset* ruleset = mpVillage->GetGameRuleset();
    return ruleset && ruleset->IsNextSpawnUnlockedForMode(kBoardModeField);
}

// The pulse is built from the sprite's current scale, so set the resting scale before calling
// this.
void PuzzlepediaTab::Pulse(engine::Sprite* sprite) {
    sprite->runAction(GUINodes::CreatePulsatingAction(sprite->getScale(), 0.1f, 0.8f));
}

engine::TableViewCell* PuzzlepediaTab::tableCellAtIndex(engine::TableView* table, int index) {
    engine::TableViewCell* cell = challengetabs::TakeCell(table, index);
    // These point into the previous build of the list. They are cleared first because the build
    // below only sets those it finds a tile for.
    mpScrollTarget = nullptr;
    mpGrassSprite = nullptr;
    mpSelectedHolder = nullptr;
    mpSelectedSprite = nullptr;
    mbResearchableFound = false;

    mpSelectionMarker = Frame("gui_almanac_select.png");
    if (!mpSelectionMarker) mpSelectionMarker = engine::Sprite::create();
    mpSelectionMarker->setVisible(false);
    cell->addChild(mpSelectionMarker);

    // Measured once in the leader's own font, so that AddGroup can work out how many dots fit.
    const float dot = Text(".", kFontConfigRegular24, kLeaderColor)->getContentSize().width;
    // Each group starts where the previous one ended; y runs down from the top of the cell.
    float y = mfListHeight - 5.f;
    for (const auto& [group, tiles] : mmGroups) y = AddGroup(cell, group, tiles, y, dot);

    // Set by AddTile when a tile other than the selected one can be researched. The events go out
    // once per build, however many such tiles there are.
    if (mbResearchableFound) {
        sendEvent(new VRNEvent("kVRNEventAlmanacTabStateChanged", kVRNEventAlmanacTabStateChanged,
                               new ActionIntIntData(kAlmanacModeEncyclopedia, kAlmanacFlagToCollect)));
        sendEvent(new VRNEvent("RefreshBottomMenuBar", kVRNEventRefreshBottomMenuBar));
    }
    return cell;
}

// Lays out one group with its top edge at y and returns the y for the next group. The header goes
// first, then the rows, and the counter last because it needs the number of discovered tiles.
float PuzzlepediaTab::AddGroup(engine::Node* cell, int group, const std::vector<PuzzleDefinition*>& tiles, float y,
                               float dot) {
    engine::Sprite* icon = GroupIcon(group, tiles);
    icon->setScale(kIconScale);
    icon->setAnchorPoint(0.5f, 0.f);
    const engine::Size iconSize = ScaledSize(icon);
    // The anchor is the middle of the lower edge, so this puts the icon's left edge at 0 and its
    // top at y.
    icon->setPosition(iconSize.width / 2.f, y - iconSize.height);
    cell->addChild(icon);

    engine::Label* name =
        Text(popupframe::Text("puzzle_group_" + std::to_string(group)), kFontConfigRegular30, kTextColor);
    name->setPosition(icon->getPositionX() + iconSize.width / 2.f + 5.f, icon->getPositionY() - 5.f);
    cell->addChild(name);

    // The lower edge of the first row: with y at 1000 it lies at 870, and each further row is
    // kRowHeight lower.
    float rowY = y - 130.f;
    float x = 15.f;
    int discovered = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Rows break by index, not by width, so a null entry still uses up one of the row's places
        // although nothing is drawn for it.
        if (i > 0 && i % kTilesPerRow == 0) {
            rowY -= kRowHeight;
            x = 15.f;
        }
        engine::Node* holder = AddTile(cell, tiles[i], x, rowY, static_cast<int>(i));
        if (!holder) continue;
        discovered += IsUnlocked(tiles[i]);
        // Advances by the tile's real scaled width plus a gap of 5, so tiles of different widths
        // don't overlap.
        x += holder->getContentSize().width + 5.f;
    }

    char counterText[32];
    std::snprintf(counterText, sizeof counterText, "%i/%lu", discovered, static_cast<unsigned long>(tiles.size()));
    engine::Label* counter = Text(counterText, kFontConfigRegular30, kTextColor);
    const float room = kListWidth - iconSize.width - counter->getContentSize().width -
                       name->getContentSize().width * name->getScaleX();
    // Rounded down to whole dots: a room of 205 with dots 10 wide gives 20. The lower bound of 0
    // matters when a long name leaves negative room, which would become a huge length in the cast
    // below.
    const int dots = dot > 0.f ? std::max(0, static_cast<int>(room / dot)) : 0;
    engine::Label* leader = Text(std::string(static_cast<size_t>(dots), '.'), kFontConfigRegular24, kLeaderColor);
    leader->setPosition(name->getPositionX() + name->getContentSize().width * name->getScaleX(), name->getPositionY());
    cell->addChild(leader);
    counter->setPosition(leader->getPositionX() + leader->getContentSize().width + 5.f, leader->getPositionY());
    cell->addChild(counter);
    return rowY - 0.8f * iconSize.height;
}

// Returns the holder, a plain node of the tile's scaled size with the sprite centred in it. Marks
// added to the holder keep their size when the sprite is rescaled, while children of the sprite
// scale with it. A null tile gives null.
engine::Node* PuzzlepediaTab::AddTile(engine::Node* cell, PuzzleDefinition* tile, float x, float rowY, int index) {
    if (!tile) return nullptr;
    engine::Sprite* sprite = Frame(tile->GetPngNameForDefaultGraphic());
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setScale(kTileScale);
    // This is the link from a node back to its tile; GetHolder and SelectPuzzle read it. The
    // sprite does not own the definition.
    sprite->setUserData(tile);
    const engine::Size size = ScaledSize(sprite);
    engine::Node* holder = engine::Node::create();
    holder->setContentSize(size);
    holder->setAnchorPoint(0.5f, 0.5f);
    holder->setPosition(x + size.width / 2.f, rowY + size.height / 2.f);
    sprite->setPosition(size.width / 2.f, size.height / 2.f);
    holder->addChild(sprite, 0, kPuzzleSpriteTag);
    // The negative order draws earlier tiles of a group over later ones where they overlap.
    cell->addChild(holder, -index);
    if (tile->GetPuzzleID() == kGrassId) mpGrassSprite = sprite;

    if (IsUnlocked(tile)) {
        if (profile()->IsObjectNewlyUnlocked(kAlmanacModeEncyclopedia, tile->GetPuzzleID(), -1))
            if (engine::Sprite* mark = Frame("gui_almanac_notification_01.png")) {
                mark->setPosition(0.05f * size.width + mark->getContentSize().width / 2.f, 0.9f * size.height);
                mark->runAction(GUINodes::CreateNotificationPulseAction());
                holder->addChild(mark, 5, kNewMarkTag);
                // Only the first new tile in list order becomes the scroll target; a suggested
                // tile replaces it further down.
                if (!mpScrollTarget) mpScrollTarget = holder;
            }
        // The selected tile neither pulses nor counts as researchable, so it alone does not
        // trigger the events sent after the build.
        if (CanStartResearch(tile) && !(mpSelectedPuzzle && mpSelectedPuzzle->GetPuzzleID() == tile->GetPuzzleID())) {
            Pulse(sprite);
            mbResearchableFound = true;
        }
        if (PuzzleDefinition::ShouldShowQuestionMark(tile))
            if (engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::create(kQuestionParticles)) {
                particles->setPosition(size.width / 2.f, size.height / 2.f);
                holder->addChild(particles, 2);
            }
        if (StatusOf(tile) == kResearchStatusResearching) {
            const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(kResearchAnimation);
            if (engine::AnimationNode* research = engine::AnimationNode::create(path)) {
                // Placed by the unscaled size because the animation is a child of the sprite and
                // takes over its scale.
                const engine::Size& own = sprite->getContentSize();
                research->setAnchorPoint(0.5f, 0.5f);
                research->setPosition(own.width / 2.f, own.height / 2.f);
                research->setScale(1.f);
                research->playSection("01", true);
                sprite->addChild(research, 4);
            }
        }
        const Config* config = Config::GetInstance();
        const PuzzleGroup* group = config ? config->GetPuzzleGroupForPuzzle(tile->GetPuzzleID()) : nullptr;
        if (group && group->GetActivePuzzle() == tile->GetPuzzleID())
            if (engine::Sprite* check = Frame("options_check_icon.png")) {
                check->setAnchorPoint(1.f, 0.f);
                check->setPosition(1.05f * size.width, -0.13f * size.height);
                check->setScale(kCheckScale);
                holder->addChild(check, 1);
            }
    } else {
        // An undiscovered tile is drawn with the shape shader in a flat tint. If the shader state
        // can't be had, the tint alone is applied.
        if (engine::GLProgramState* state =
                engine::GLProgramState::getOrCreateWithGLProgramName(CustomShaderManager::SHAPE_SHADER))
            sprite->setGLProgramState(state);
        sprite->setColor(kSilhouetteColor);
        if (ShowsBuySign(tile))
            if (engine::Sprite* rune = Frame("gui_rune_02.png")) {
                rune->setPosition(0.85f * size.width, 0.1f * size.height);
                rune->setScale(kRuneScale);
                holder->addChild(rune, 2);
            }
    }
    if (tile->GetRare() == 1)
        if (engine::Sprite* rare = Frame("gui_rare_sign.png")) {
            const engine::Size& own = sprite->getContentSize();
            rare->setAnchorPoint(0.5f, 0.f);
            rare->setPosition(0.5f * own.width, -0.1f * own.height);
            // Divides out the sprite's scale: 0.62 / 0.8 = 0.775, which shows as 0.62 in the list.
            // Selecting the tile shrinks the sign along with it, to about 0.54.
            rare->setScale(kRareScale / sprite->getScale());
            sprite->addChild(rare, 2);
        }
    if (tile->GetPuzzleID() == miSuggestedPuzzleId)
        if (FingerPointer* finger = FingerPointer::create(kFingerRotation, FingerPointer::kAnimationTap)) {
            finger->setPosition(size.width / 2.f, size.height / 2.f);
            holder->addChild(finger, INT_MAX, kFingerTag);
            // Overrides a newly unlocked tile as target, so a suggestion wins the scroll.
            mpScrollTarget = holder;
        }
    return holder;
}

// The whole list is the single cell at index 0.
engine::TableViewCell* PuzzlepediaTab::CurrentCell() const {
    return mpTableView ? mpTableView->cellAtIndex(0) : nullptr;
}

engine::Node* PuzzlepediaTab::GetHolder(int tile) const {
    engine::TableViewCell* cell = CurrentCell();
    if (!cell) return nullptr;
    for (engine::Node* child : cell->getChildren()) {
        // Icons, labels and the marker are children of the cell too; they have no child with this
        // tag and are passed over.
        engine::Node* sprite = child->getChildByTag(kPuzzleSpriteTag);
        auto* definition = sprite ? static_cast<PuzzleDefinition*>(sprite->getUserData()) : nullptr;
        if (definition && definition->GetPuzzleID() == tile) return child;
    }
    return nullptr;
}

// ---- selection -----------------------------------------------------------------------------------------

void PuzzlepediaTab::tableCellTouched(engine::TableView*, engine::TableViewCell* cell, engine::Vec2 point) {
    if (!cell) return;
    for (engine::Node* holder : cell->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(holder->getChildByTag(kPuzzleSpriteTag));
        // The holder's box is in the cell's coordinates, so the point must be as well. The tile
        // already selected is skipped, so tapping it again plays no sound and sends no event.
        if (!sprite || sprite == mpSelectedSprite || !holder->getBoundingBox().containsPoint(point)) continue;
        if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(kTouchSound);
        SelectPuzzle(sprite);
        return;
    }
}

void PuzzlepediaTab::SelectPuzzle(engine::Sprite* sprite) {
    if (!sprite) return;
    if (mpSelectedSprite && mpSelectedSprite != sprite) {
        // Back to the list scale before Pulse, which takes the current scale as its base.
        mpSelectedSprite->setScale(kTileScale);
        auto* previous = static_cast<PuzzleDefinition*>(mpSelectedSprite->getUserData());
        if (CanStartResearch(previous)) Pulse(mpSelectedSprite);
        // The finger was only made transparent when the tile was selected, so it can be faded in
        // again now.
        if (previous && previous->GetPuzzleID() == miSuggestedPuzzleId)
            if (auto* finger = dynamic_cast<FingerPointer*>(HolderOf(mpSelectedSprite)->getChildByTag(kFingerTag)))
                finger->fadeIn();
    }
    // A running pulse would go on changing the scale, so it must stop before the selected scale is
    // set.
    sprite->stopAllActions();
    sprite->setScale(kSelectedScale);
    mpSelectedSprite = sprite;
    mpSelectedHolder = HolderOf(sprite);

    if (mpSelectionMarker && mpSelectedHolder) {
        const engine::Rect box = mpSelectedHolder->getBoundingBox();
        mpSelectionMarker->setVisible(true);
        mpSelectionMarker->setPosition(box.getMidX(), box.getMaxY() + 10.f);
        // Without this a second selection would add another endless bob to the first.
        mpSelectionMarker->stopAllActions();
        const float drop = 0.45f * mpSelectionMarker->getContentSize().height;
        // Both moves are relative and cancel out, so the marker returns to its place each round: a
        // marker 40 high drops 18 and rises 18.
        mpSelectionMarker->runAction(engine::RepeatForever::create(engine::EaseSineInOut::create(
            engine::Sequence::create(engine::MoveBy::create(kBobSeconds, engine::Vec2(0.f, -drop)),
                                     engine::MoveBy::create(kBobSeconds, engine::Vec2(0.f, drop))))));
    }

    mpSelectedPuzzle = static_cast<PuzzleDefinition*>(sprite->getUserData());
    // The mark exists only for a newly unlocked tile, so the profile entry is removed together
    // with it and the next build shows no mark.
    if (mpSelectedHolder && mpSelectedPuzzle)
        if (engine::Node* mark = mpSelectedHolder->getChildByTag(kNewMarkTag)) {
            mark->removeFromParentAndCleanup(true);
            if (profile())
                profile()->RemoveNewlyUnlockedObjectFromMap(kAlmanacModeEncyclopedia, mpSelectedPuzzle->GetPuzzleID(),
                                                            true, -1);
        }
    // Hidden rather than removed, so that it can return when another tile is selected.
    if (mpSelectedHolder && mpSelectedPuzzle && mpSelectedPuzzle->GetPuzzleID() == miSuggestedPuzzleId)
        if (engine::Node* finger = mpSelectedHolder->getChildByTag(kFingerTag)) finger->setOpacity(0);
    // Also sent when RefreshList selects the same tile again, so listeners hear of the selection
    // after each rebuild that finds it.
    sendEvent(new VRNEventPuzzlepediaSelect(mpSelectedPuzzle));
}

// Does nothing when the latest build contained no tile with that id.
void PuzzlepediaTab::SelectGrass() {
    if (mpGrassSprite) SelectPuzzle(mpGrassSprite);
}

void PuzzlepediaTab::RefreshList() {
    if (!mpTableView) return;
    challengetabs::ReloadKeepingTop(mpTableView);
    // Cleared so that SelectPuzzle does not try to restore a previous sprite from before the
    // reload.
    mpSelectedHolder = nullptr;
    mpSelectedSprite = nullptr;
    if (!mpSelectedPuzzle) return;
    // If the tile is not in the list, mpSelectedPuzzle is kept but nothing is highlighted and no
    // event is sent.
    if (engine::Node* holder = GetHolder(mpSelectedPuzzle->GetPuzzleID()))
        SelectPuzzle(static_cast<engine::Sprite*>(holder->getChildByTag(kPuzzleSpriteTag)));
}

// Puts the node near the top of the view. With a view 600 high, a tile at 1000 and 100 high gives
// -500, so its centre appears at 500. A tile at 300 would give 200, which is cut to 0, the lower
// end of the list. Returns false without a node or table.
bool PuzzlepediaTab::ScrollToPuzzle(engine::Node* node) {
    if (!node || !mpTableView) return false;
    const float y = mpTableView->getViewSize().height - node->getPositionY() - node->getContentSize().height;
    mpTableView->setContentOffset(engine::Vec2(0.f, y > 0.f ? 0.f : y), false);
    return true;
}

// The id must be stored before the rebuild, because AddTile adds the finger and sets the scroll
// target. If that tile is already selected, the selection made by RefreshList hides the finger
// again. An id that matches no tile shows no finger.
void PuzzlepediaTab::SuggestSeeingPuzzleId(int tile) {
    miSuggestedPuzzleId = tile;
    RefreshList();
    ScrollToPuzzle(mpScrollTarget);
}
