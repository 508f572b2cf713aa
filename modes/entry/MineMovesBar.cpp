/*
 * Builds and animates a move gauge: a row of tiles worth 10 moves each, marker pairs where deeper
 * tiers begin, and a counter that runs up to the new total. Setup reads capacity and tier lengths
 * from the ruleset's mine data, lays out the tiles and records each marker's tile index. Adding
 * moves and changing tier both work on those recorded indices, and both update the logical state
 * at once while the pictures catch up through timed actions. A shared busy flag refuses either
 * operation until the final action of the running animation clears it. The displayed number is
 * separate from the real total and is advanced frame by frame.
 */
#include "modes/entry/MineMovesBar.h"

#include <algorithm>
#include <string>

#include "board/GameRuleset.h"
#include "core/helpers/MathHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "data/MineData.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionProgressTimer.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "ui/SRScaleBar.h"

namespace {

constexpr int kIconTag = 111;
constexpr int kBackgroundTag = 112;
// Upper and lower marker pictures of tiers 1 to 4.
constexpr PUZZLE_ID kTierPictureKinds[8] = {12, 16, 17, 13, 18, 14, 19, 15};

// Measures the tile picture through a temporary sprite that is never added to the scene, so the
// layout height is known before any tile exists. A missing picture gives 0.
float TileHeight() {
    engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName("progress_bar_03.png");
    return probe ? probe->getContentSize().height : 0.f;
}

}  // namespace

// Returns null when either tile picture is missing. The new tile is autoreleased, so the caller
// has to add it to a parent or retain it.
MineMovesTile* MineMovesTile::create() {
    auto* tile = new MineMovesTile();
    if (!tile->init()) {
        delete tile;
        return nullptr;
    }
    tile->autorelease();
    return tile;
}

// Both pictures are needed, otherwise the tile is refused before anything is added. The content
// size comes from the background, and the bar uses it to space the tiles.
bool MineMovesTile::init() {
    if (!engine::Node::init()) return false;
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("progress_bar_03.png");
    engine::Sprite* fill = engine::Sprite::createWithSpriteFrameName("progress_bar_04.png");
    if (!background || !fill) return false;
    const engine::Size size = background->getContentSize();
    setContentSize(size);
    background->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(background, -1);
    mpFill = engine::ProgressTimer::create(fill);
    mpFill->setType(engine::ProgressTimer::Type::BAR);
    // A midpoint at x 0 with a change rate along x only makes the fill grow from the left edge to
    // the right, at full height throughout.
    mpFill->setMidpoint(engine::Vec2(0.f, 0.5f));
    mpFill->setBarChangeRate(engine::Vec2(1.f, 0.f));
    mpFill->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mpFill->setPosition(background->getPosition());
    mpFill->setPercentage(0.f);
    addChild(mpFill);
    return true;
}

float MineMovesTile::GetFillPercentage() const { return mpFill ? mpFill->getPercentage() : 0.f; }

MineMovesBar* MineMovesBar::create(GameRuleset* ruleset, float width) {
    auto* bar = new MineMovesBar();
    if (!bar->init(ruleset, width)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

// Without a ruleset or mine data the capacity and the unlocked count stay 0: the bar still builds,
// but with no tiles, and it refuses both moves and tier changes. A negative move maximum is
// treated as 0 too.
bool MineMovesBar::init(GameRuleset* ruleset, float width) {
    if (!engine::Node::init()) return false;
    mpRuleset = ruleset;
    const MineData* mine = ruleset ? ruleset->mpMineData : nullptr;
    mfCapacity = mine ? static_cast<float>(std::max(0, mine->miMoves)) : 0.f;
    for (int tier = 0; tier < 4 && mine; ++tier) {
        miTierLength[tier] = mine->miTierLength[tier];
        miTierUnlocked[tier] = mine->mbTierUnlocked[tier];
        // Only the number of unlocked tiers is kept. Later checks compare tier indices with it,
        // which relies on the unlocked tiers being the first ones.
        if (mine->mbTierUnlocked[tier] > 0) ++miUnlockedTiers;
    }
    Config* config = Config::GetInstance();
    // A kind without a definition still adds an empty name, so the position in the list keeps
    // matching the index of 2 * tier + side used by CreateTierMarker.
    for (PUZZLE_ID kind : kTierPictureKinds) {
        const PuzzleDefinition* definition = config ? config->GetGlobalPuzzleDefinition(kind) : nullptr;
        mvTierPictures.push_back(definition ? definition->GetPngNameForDefaultGraphic() : std::string());
    }
    const float h = TileHeight();

    // The picture names count from 1 while tiers count from 0, hence the + 1.
    mpCurrentTierIcon = CreateTierMarker(engine::Sprite::createWithSpriteFrameName(
                                             "progress_bar_resource_0" + std::to_string(miCurrentTier + 1) + ".png"),
                                         false, kTierIconBeside);
    mpCurrentTierIcon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mpCurrentTierIcon->setPosition(mpCurrentTierIcon->getContentSize().width / 2.f, h / 2.f);
    addChild(mpCurrentTierIcon, 2);

    mpTileRow = engine::Node::create();
    // Whole tens only: a capacity of 57 gives 5 tiles, and the last 7 moves show up in the counter
    // alone.
    const int count = static_cast<int>(mfCapacity) / 10;
    const float start = mpCurrentTierIcon->getContentSize().width - 6.f;
    float tileWidth = 0.f;
    int tier = 0;
    int inTier = 0;
    for (int i = 0; i < count; ++i) {
        MineMovesTile* tile = MineMovesTile::create();
        if (!tile) break;
        tileWidth = tile->getContentSize().width;
        tile->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        tile->setPosition(static_cast<float>(i) * tileWidth, h / 2.f);
        mpTileRow->addChild(tile);
        mvTiles.push_back(tile);
        ++inTier;
        // A marker pair needs an unlocked next tier and at least one more tile after this one, so
        // no pair stands at the very end of the row.
        const bool more = tier < 3 && miTierUnlocked[tier + 1] > 0 && i + 1 < count;
        // A tier takes at least one tile, even if its length is below 10. With lengths of 50 and
        // 70 and enough tiles, pairs are put before tile indices 5 and 12.
        if (inTier >= std::max(1, miTierLength[tier] / 10) && more) {
            mvTierStarts.push_back(i + 1);
            const float x = start + static_cast<float>(i + 1) * tileWidth;
            engine::Node* upper = CreateTierMarker(tier + 1, true);
            engine::Node* lower = CreateTierMarker(tier + 1, false);
            const float height = upper->getContentSize().height;
            upper->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            lower->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            upper->setPosition(x, h / 2.f + height / 2.f);
            lower->setPosition(x, h / 2.f - height / 2.f);
            for (engine::Node* marker : {upper, lower}) {
                // Icons start dimmed and become opaque once the moves reach their tier or the tier
                // is entered.
                if (engine::Node* icon = marker->getChildByTag(kIconTag)) icon->setOpacity(100);
                addChild(marker, 2);
            }
            mvUpper.push_back(upper);
            mvLower.push_back(lower);
            ++tier;
            inTier = 0;
        }
    }
    // The closing entry is the end of the row, not a tier start. The list is therefore one longer
    // than the marker lists, and the tier change depends on this when it replaces the last entry
    // and leaves it out of the shift.
    mvTierStarts.push_back(static_cast<int>(mvTiles.size()));
    mpTileRow->setContentSize(engine::Size(static_cast<float>(mvTiles.size()) * tileWidth, h));
    mpTileRow->setPosition(start, 0.f);
    addChild(mpTileRow, -1);

    mpCounter = engine::Node::create();
    mpCounterBar = SRScaleBar::create("move_counter_01.png", "move_counter_02.png", 80.f);
    if (mpCounterBar) {
        const engine::Size size = mpCounterBar->getContentSize();
        mpCounter->setContentSize(size);
        mpCounterBar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        mpCounterBar->setPosition(size.width / 2.f, size.height / 2.f);
        mpCounter->addChild(mpCounterBar);
    }
    const engine::Size counter = mpCounter->getContentSize();
    // The value is right-aligned against this x. It moves to the left of the shovel when that
    // picture exists, so longer numbers grow to the left and don't run into the icon.
    float labelRight = counter.width - 4.f;
    if (engine::Sprite* shovel = engine::Sprite::createWithSpriteFrameName("shovel_icon.png")) {
        const float iconWidth = shovel->getContentSize().width;
        shovel->setPosition(counter.width - iconWidth / 2.f - 4.f, counter.height / 2.f);
        mpCounter->addChild(shovel, 1);
        labelRight = shovel->getPositionX() - iconWidth / 2.f - 5.f;
    }
    LocalisationManager* texts = LocalisationManager::GetInstance();
    mpValueLabel = texts ? texts->CreateLabel("0", kFontConfigRegular20) : nullptr;
    if (mpValueLabel) {
        mpValueLabel->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        mpValueLabel->setPosition(labelRight, counter.height / 2.f);
        mpCounter->addChild(mpValueLabel, 1);
    }
    mpCounter->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    mpCounter->setPosition(width + 2.f - counter.width, h / 2.f);
    addChild(mpCounter, 3);
    setContentSize(engine::Size(width, h));
    return true;
}

// Picks the picture by 2 * tier, plus 1 for the lower side: tier 1 uses entry 2 above the row and
// entry 3 below it.
engine::Node* MineMovesBar::CreateTierMarker(int tier, bool upper) const {
    const size_t index = static_cast<size_t>(2 * tier + (upper ? 0 : 1));
    const std::string name = index < mvTierPictures.size() ? mvTierPictures[index] : std::string();
    return CreateTierMarker(engine::Sprite::createWithSpriteFrameName(name), true,
                            upper ? kTierIconAbove : kTierIconBelow);
}

// The background decides the marker's size, so without it the marker is 0 by 0. A null icon gives
// a marker with only its background, which is why callers test the icon's tag lookup before using
// it.
engine::Node* MineMovesBar::CreateTierMarker(engine::Sprite* icon, bool scaled, TierIconRotation rotation) const {
    engine::Node* marker = engine::Node::create();
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("progress_bar_resource_bg.png");
    const engine::Size size = background ? background->getContentSize() : engine::Size(0.f, 0.f);
    marker->setContentSize(size);
    if (background) {
        background->setPosition(size.width / 2.f, size.height / 2.f);
        marker->addChild(background, 0, kBackgroundTag);
    }
    if (!icon) return marker;
    // Brings icons of differing size to a width of 32: one 64 wide is scaled by 0.5. The width
    // test avoids dividing by zero.
    if (scaled && icon->getContentSize().width > 0.f) icon->setScale(32.f / icon->getContentSize().width);
    const float bx = size.width / 2.f;
    const float by = size.height / 2.f;
    switch (rotation) {
        case kTierIconAbove:
            icon->setPosition(bx, 33.f);
            break;
        case kTierIconBelow:
            // The lower marker mirrors the upper one: the background is flipped and the icon's
            // distance of 33 is measured from the top edge instead of the bottom.
            if (background) background->setFlippedY(true);
            icon->setPosition(bx, size.height - 33.f);
            break;
        case kTierIconBeside:
            // Turning the background by a quarter swaps its sides, so the marker's size is swapped
            // as well. A 60 by 80 background gives an 80 by 60 marker with the icon at (47, 30).
            marker->setContentSize(engine::Size(size.height, size.width));
            if (background) {
                background->setRotation(-90.f);
                background->setPosition(size.height / 2.f, size.width / 2.f);
            }
            icon->setPosition(size.height - 33.f, size.width / 2.f);
            (void)by;
            break;
    }
    marker->addChild(icon, 1, kIconTag);
    return marker;
}

// Refused during an animation, in the last unlocked tier and when there are no tiles. The tiles
// and the moves in them stay where they are. The markers slide left by the length of the tier
// being left, and the recorded starts drop by the same number of tiles.
bool MineMovesBar::TryToChangeToNextTier() {
    if (mbBusy || !CanChangeToNextTier() || mvTiles.empty()) return false;
    const int n = miTierLength[miCurrentTier] / 10;
    const float w = mvTiles.front()->getContentSize().width;
    const float shift = static_cast<float>(n) * w;
    auto ease = [](engine::ActionInterval* action) { return engine::EaseSineInOut::create(action); };

    // At most one further pair is created per change, for the first unlocked tier that has none
    // yet.
    const size_t k = mvUpper.size();
    if (static_cast<int>(k) < miUnlockedTiers - 1 && k < 3 && !mvUpper.empty()) {
        // The start of that tier in tiles, counted from the current left end. With 20 tiles,
        // starts at 5 and 15 and a third tier of 80 moves, it is 15 + 8 = 23. Leaving a tier of 5
        // tiles brings it into view, because 23 - 20 is less than 5.
        const int s = (k == 0 ? 0 : mvTierStarts[k - 1]) + miTierLength[k] / 10;
        if (s - static_cast<int>(mvTiles.size()) < n) {
            // The extra shift to the right makes up for the slide to the left that the later pairs
            // get below.
            const float x = mpTileRow->getPositionX() + mvTiles.back()->getPositionX() + shift;
            engine::Node* upper = CreateTierMarker(static_cast<int>(k) + 1, true);
            engine::Node* lower = CreateTierMarker(static_cast<int>(k) + 1, false);
            upper->setPosition(x, mvUpper.front()->getPositionY());
            lower->setPosition(x, mvLower.front()->getPositionY());
            for (engine::Node* marker : {upper, lower}) {
                marker->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                addChild(marker, 2);
                if (engine::Node* icon = marker->getChildByTag(kIconTag)) {
                    icon->setOpacity(0);
                    icon->runAction(ease(engine::FadeTo::create(0.3f, 100)));
                }
                if (engine::Node* background = marker->getChildByTag(kBackgroundTag)) {
                    background->setOpacity(0);
                    background->runAction(ease(engine::FadeTo::create(0.3f, 255)));
                }
            }
            mvUpper.push_back(upper);
            mvLower.push_back(lower);
            // The new start takes the place of the end entry and a new end is appended. This has
            // to come before the subtraction below, so that the new start is shifted along with
            // the others.
            mvTierStarts.back() = s;
            mvTierStarts.push_back(static_cast<int>(mfCapacity) / 10);
        }
    }
    // The last entry is skipped because the end of the row doesn't move.
    for (size_t i = 0; i + 1 < mvTierStarts.size(); ++i) mvTierStarts[i] -= n;
    // Lights the icons of pairs the change has put at the left end or behind the filled moves.
    // Starts of 5 and 15 less 5 become 0 and 10: the first pair lights up because it is at 0, and
    // with 120 moves the second does too, since 10 is below 12.
    while (miNextBoundary < 3 && static_cast<size_t>(miNextBoundary) < mvUpper.size() &&
           (mvTierStarts[static_cast<size_t>(miNextBoundary)] < static_cast<int>(mfMoves / 10.f) ||
            mvTierStarts[static_cast<size_t>(miNextBoundary)] == 0)) {
        for (engine::Node* marker :
             {mvUpper[static_cast<size_t>(miNextBoundary)], mvLower[static_cast<size_t>(miNextBoundary)]})
            if (engine::Node* icon = marker->getChildByTag(kIconTag))
                icon->runAction(ease(engine::FadeTo::create(0.3f, 255)));
        ++miNextBoundary;
    }
    // The pair with the current tier's index marks the start of the next tier. It slides to the
    // left end and tips over there, while the later pairs only slide.
    const size_t falling = static_cast<size_t>(miCurrentTier);
    for (size_t pair = falling + 1; pair < mvUpper.size(); ++pair)
        for (engine::Node* marker : {mvUpper[pair], mvLower[pair]})
            marker->runAction(ease(engine::MoveBy::create(0.3f, engine::Vec2(-shift, 0.f))));
    if (falling < mvUpper.size()) {
        for (int side = 0; side < 2; ++side) {
            engine::Node* marker = side == 0 ? mvUpper[falling] : mvLower[falling];
            // Moves the pivot to the edge facing the row, the bottom of the upper marker and the
            // top of the lower one, so that the pair tips outwards around it.
            MathHelper::reanchorWithoutRepositioning(marker, engine::Vec2(0.5f, side == 0 ? 0.f : 1.f));
            marker->runAction(engine::Sequence::create(engine::MoveBy::create(0.16f, engine::Vec2(-shift, 0.f)),
                                                       engine::RotateBy::create(0.1f, side == 0 ? -60.f : 60.f),
                                                       engine::Hide::create()));
        }
    }
    engine::Node* old = mpCurrentTierIcon;
    // The current tier is raised only further down, so + 2 names the next tier's picture: leaving
    // tier 0 loads number 2.
    mpCurrentTierIcon = CreateTierMarker(engine::Sprite::createWithSpriteFrameName(
                                             "progress_bar_resource_0" + std::to_string(miCurrentTier + 2) + ".png"),
                                         false, kTierIconBeside);
    mpCurrentTierIcon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mpCurrentTierIcon->setPosition(old->getPosition());
    mpCurrentTierIcon->setScale(1.4f);
    mpCurrentTierIcon->setVisible(false);
    addChild(mpCurrentTierIcon, 2);
    // 0.26 seconds is the 0.16 slide plus the 0.1 turn, so the icons are exchanged just as the
    // falling pair disappears.
    old->runAction(engine::Sequence::create(engine::DelayTime::create(0.26f), engine::RemoveSelf::create()));
    // The new icon pops in over four steps of 0.1 seconds, and its last action clears the busy
    // flag, about 0.66 seconds after the call.
    mpCurrentTierIcon->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.26f), engine::Show::create(), engine::ScaleTo::create(0.1f, 0.7f),
        engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 0.9f), engine::ScaleTo::create(0.1f, 1.f),
        engine::CallFuncN::create([this](engine::Node* node) { FinishedAnimatingCallback(node); })));
    ++miCurrentTier;
    mbBusy = true;
    return true;
}

// Spends the moves tier by tier from the current one. With lengths of 50 and 100, 120 moves leave
// 70 for the second tier and the result is 1. Exactly 50 moves stay in the first tier, because the
// comparison is strict.
int MineMovesBar::GetReachedTier() const {
    int tier = miCurrentTier;
    float left = mfMoves;
    while (tier + 1 < miUnlockedTiers && tier + 1 < 4 && left > static_cast<float>(miTierLength[tier])) {
        left -= static_cast<float>(miTierLength[tier]);
        ++tier;
    }
    return tier;
}

bool MineMovesBar::TryToAddMoves(int moves) { return AddMoves(moves, kStepTime, true); }

bool MineMovesBar::AddMoves(int moves, float stepTime, bool) {
    // A worthless amount would make the count rate 0 / 0.
    if (mbBusy || mfMoves >= mfCapacity || moves <= 0) return false;
    mbBusy = true;
    const float old = mfMoves;
    // Anything above the capacity is cut off: 10 moves added to 95 of 100 count as 5.
    mfTarget = std::min(mfCapacity, mfMoves + static_cast<float>(moves));
    float amount = mfTarget - mfMoves;
    float delay = 0.f;
    // Fills tiles one after another from the first that isn't full. Adding 10 to 35 starts at tile
    // 3, which is at 50 percent and takes 5 moves, and tile 4 takes the other 5.
    for (size_t i = static_cast<size_t>(mfMoves / 10.f); i < mvTiles.size() && amount > 0.f; ++i) {
        MineMovesTile* tile = mvTiles[i];
        const float fill = tile->GetFillPercentage();
        const float share = std::min((100.f - fill) / 100.f * 10.f, amount);
        if (share <= 0.f) continue;
        // A full tile's worth of 10 moves lasts stepTime, and smaller shares last proportionally
        // less. The running delay makes each tile wait for the one before it.
        const float seconds = share * 10.f * stepTime / 100.f;
        tile->GetFill()->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                            engine::ProgressTo::create(seconds, fill + share * 10.f)));
        // True when this tile is the first of the next unlocked tier. The starts list also holds
        // the end of the row, so the marker list is checked separately before the pair is used.
        const bool reachesBoundary = miNextBoundary < 3 && static_cast<size_t>(miNextBoundary) < mvTierStarts.size() &&
                                     static_cast<size_t>(mvTierStarts[static_cast<size_t>(miNextBoundary)]) == i &&
                                     miNextBoundary + 1 < 4 && miTierUnlocked[miNextBoundary + 1] > 0;
        if (fill <= 0.f && reachesBoundary && static_cast<size_t>(miNextBoundary) < mvUpper.size()) {
            LightUpPair(static_cast<size_t>(miNextBoundary), delay);
            ++miNextBoundary;
        }
        delay += seconds;
        amount -= share;
    }
    // Runs on the bar itself and clears the busy flag when the last tile's fill ends.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::CallFuncN::create([this](engine::Node* node) { FinishedAnimatingCallback(node); })));
    mfDisplayed = old;
    // Makes the counter arrive together with the tiles: 10 moves in 0.1 seconds count at 100 per
    // second. If no tile takes a share, as when going from 50 to 55 with a capacity of 57, the
    // delay is 0 and the counter jumps straight to the target.
    mfRate = delay > 0.f ? (mfTarget - old) / delay : 0.f;
    if (mfRate > 0.f)
        scheduleUpdate();
    else
        mfDisplayed = mfTarget;
    // The real total is final from here on, while the displayed value may still be counting.
    mfMoves = mfTarget;
    UpdateValueLabel();
    return true;
}

// The delay lets the pair flash at the moment the fill arrives at its tile. The pulse is relative
// to the marker's present scale and returns to it. The index must be valid in both marker lists.
void MineMovesBar::LightUpPair(size_t pair, float delay) {
    for (engine::Node* marker : {mvUpper[pair], mvLower[pair]}) {
        const float scale = marker->getScale();
        engine::Node* icon = marker->getChildByTag(kIconTag);
        marker->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([icon] {
                                                       if (icon) icon->setOpacity(255);
                                                   }),
                                                   engine::ScaleTo::create(0.1f, scale * 1.5f),
                                                   engine::ScaleTo::create(0.1f, scale)));
    }
}

// Advances the displayed number at a constant rate and stops at the target, so a long frame can't
// overshoot it.
void MineMovesBar::update(float dt) {
    const float before = mfDisplayed;
    mfDisplayed = std::min(mfTarget, mfDisplayed + mfRate * dt);
    // On reaching 10 the counter changes to its second pair of pictures. Position and width are
    // read first, because the old bar is gone after its removal.
    if (before <= 10.f && mfDisplayed >= 10.f && mpCounterBar && mpCounter) {
        const engine::Vec2 at = mpCounterBar->getPosition();
        const float width = mpCounterBar->getContentSize().width;
        mpCounterBar->removeFromParent();
        mpCounterBar = SRScaleBar::create("move_counter_03.png", "move_counter_04.png", width);
        if (mpCounterBar) {
            mpCounterBar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            mpCounterBar->setPosition(at);
            mpCounter->addChild(mpCounterBar);
        }
    }
    // Stops the per-frame calls once the target is reached. The label is still refreshed
    // afterwards, so it ends on the exact total.
    if (mfDisplayed >= mfTarget) unscheduleUpdate();
    UpdateValueLabel();
}

// The fraction is cut off, not rounded: 39.9 shows as 39 until the count really gets to 40.
void MineMovesBar::UpdateValueLabel() {
    if (mpValueLabel) mpValueLabel->setString(std::to_string(static_cast<int>(mfDisplayed)));
}
