/*
 * Turns a mine's tiers and move counts into a bar, then keeps it in step with the moves made. init
 * builds the lasting nodes; the Reset that takes a ruleset works out the tier lengths and passes
 * them to the long Reset, which sizes the strips, rebuilds markers and borders and ends in
 * MoveIndicator. Later moves go through MoveIndicator, which advances miTime, shifts the worker
 * and the spent strip, refreshes the label and detects a change of tier. Strips and worker take
 * their scale from mfLayerWidth, measured in init, so init has to run before either Reset.
 */
#include "modes/mine/MineTimeFlowBar.h"

#include <cmath>
#include <string>

#include "board/GameRuleset.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "data/MineData.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionProgressTimer.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "modes/field/FarmTimeFlowBar.h"

namespace {

constexpr float kLeadIn = 10.f;
constexpr float kUnits = 160.f;
const engine::Vec2 kWorkerOrigin(-13.f, -6.f);

// The stencil goes back through the reference because Reset redraws it to a new width, while the
// returned clip is the node to place. If the frame is missing, both nodes still exist and the
// layer shows nothing.
engine::ClippingNode* ClippedLayer(const char* frame, engine::DrawNode*& stencil) {
    stencil = engine::DrawNode::create();
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    if (engine::Sprite* layer = engine::Sprite::createWithSpriteFrameName(frame)) {
        layer->setAnchorPoint(engine::Vec2(0.f, 0.f));
        clip->addChild(layer);
    }
    return clip;
}

// A DrawNode adds to what it already holds, so without the clear a narrower width set after a
// wider one would leave the wider area visible.
void SetStencilWidth(engine::DrawNode* stencil, float width) {
    stencil->clear();
    stencil->drawSolidRect(engine::Vec2(0.f, 0.f), engine::Vec2(width, MineTimeFlowBar::kHeight),
                           engine::Color4F(1.f, 1.f, 1.f, 1.f));
}

}  // namespace

MineTimeFlowBar* MineTimeFlowBar::create(BoardMode, float width) {
    auto* bar = new MineTimeFlowBar();
    if (!bar->init(width)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool MineTimeFlowBar::init(float width) {
    if (!engine::Node::init()) return false;
    setContentSize(engine::Size(width, kHeight));
    mpFrame = engine::Sprite::createWithSpriteFrameName("mine_timebar_background.png");
    if (mpFrame) {
        mpFrame->setAnchorPoint(engine::Vec2(0.f, 0.f));
        addChild(mpFrame, -3);
    }
    mpHolder = engine::Node::create();
    mpHolder->setPositionX(4.f);
    addChild(mpHolder, -2);
    mpCapacityClip = ClippedLayer("mine_timebar_bg_03.png", mpCapacityStencil);
    mpHolder->addChild(mpCapacityClip, 2);
    mpVisitClip = ClippedLayer("mine_timebar_bg_02.png", mpVisitStencil);
    mpHolder->addChild(mpVisitClip, 3);
    // ClippedLayer does not hand out its sprite, so a second one is made just to read the width.
    // If the frame is missing, mfLayerWidth stays 0 and PixelsFor returns 0.
    if (engine::Sprite* visit = engine::Sprite::createWithSpriteFrameName("mine_timebar_bg_02.png"))
        mfLayerWidth = visit->getContentSize().width;
    if (engine::Sprite* spent = engine::Sprite::createWithSpriteFrameName("mine_timebar_bg_01.png")) {
        mpSpent = engine::ProgressTimer::create(spent);
        mpSpent->setType(engine::ProgressTimer::Type::BAR);
        // A midpoint on the left edge and a change rate in x alone make the strip grow from left
        // to right.
        mpSpent->setMidpoint(engine::Vec2(0.f, 0.5f));
        mpSpent->setBarChangeRate(engine::Vec2(1.f, 0.f));
        mpSpent->setAnchorPoint(engine::Vec2(0.f, 0.f));
        mpSpent->setPercentage(0.f);
        mpHolder->addChild(mpSpent, 4);
    }
    mpWorkerCarrier = engine::Node::create();
    mpWorkerCarrier->setPosition(kWorkerOrigin);
    mpHolder->addChild(mpWorkerCarrier, 10);
    mpWorker = engine::AnimationNode::create(
        engine::FileUtils::getInstance()->fullPathForFilename("Animations/stripe_mine_worker.sam"));
    if (mpWorker) {
        mpWorker->setAnchorPoint(engine::Vec2(0.f, 0.f));
        mpWorker->playSection("01");
        mpWorker->pause();
        mpWorkerCarrier->addChild(mpWorker);
    }
    LocalisationManager* texts = LocalisationManager::GetInstance();
    mpMovesLeft = texts ? texts->CreateLabel("0", kFontConfigRegular24) : nullptr;
    if (mpMovesLeft) {
        // Anchored at its right edge, so a number with more digits grows to the left and stays
        // inside the frame's 10 pixel margin.
        mpMovesLeft->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        const engine::Vec2 at = mpFrame ? mpFrame->getPosition() : engine::Vec2(0.f, 0.f);
        const engine::Size frame = mpFrame ? mpFrame->getContentSize() : getContentSize();
        mpMovesLeft->setPosition(at.x + frame.width - 10.f, at.y + frame.height / 2.f);
        addChild(mpMovesLeft, 5);
    }
    return true;
}

// With a layer 320 wide, 0 moves give 320 * 10 / 160 = 20, 30 moves give 80, and 150 moves reach
// the full width.
float MineTimeFlowBar::PixelsFor(int moves) const {
    return mfLayerWidth * (static_cast<float>(moves) + kLeadIn) / kUnits;
}

// Builds the tier list from the starting tier on, leaving out locked tiers and stopping once the
// entry moves are used up. Without a ruleset or mine data the loop does not run, and the bar is
// reset to zero moves and no tiers.
void MineTimeFlowBar::Reset(GameRuleset* ruleset) {
    const MineData none;
    const MineData& mine = ruleset && ruleset->mpMineData ? *ruleset->mpMineData : none;
    const bool hasMine = ruleset && ruleset->mpMineData;
    std::vector<int> lengths;
    std::vector<int> indices;
    int sum = 0;
    for (int tier = 0; tier < 4 && hasMine; ++tier) {
        if (tier < mine.miStartingTier || mine.mbTierUnlocked[tier] <= 0) continue;
        if (sum >= mine.miEntryMoves) break;
        // The last tier of a run takes the moves left over instead of its own length. With 30
        // entry moves, a first tier of 10 and a second one followed by a locked tier, the lengths
        // are 10 and 20.
        const bool last = tier == 3 || mine.mbTierUnlocked[tier + 1] <= 0;
        const int length = last ? mine.miEntryMoves - sum : mine.miTierLength[tier];
        lengths.push_back(length);
        indices.push_back(tier + 1);
        sum += length;
    }
    // Season -1 is below the tier indices, so the MoveIndicator call that ends the long Reset sees
    // the first tier as a change and announces it.
    Reset(0, hasMine ? mine.miEntryMoves : 0, hasMine ? mine.miMoves : 0, 0, 0, 1, lengths, indices, -1);
}

void MineTimeFlowBar::Reset(int moves, int maxMoves, int maxMineMoves, int, int, int, const std::vector<int>& lengths,
                            const std::vector<int>& indices, int season) {
    for (engine::Sprite* marker : mvTierMarkers)
        if (marker) marker->removeFromParent();
    for (engine::Sprite* border : mvBorders) border->removeFromParent();
    mvTierMarkers.clear();
    mvBorders.clear();
    mpPendingMarker = nullptr;
    miTime = moves;
    miMaxTime = maxMoves;
    mvSeasonLengths = lengths;
    mvSeasonIndices = indices;
    miCurrentSeason = season;

    int before = 0;
    for (size_t i = 0; i < lengths.size() && i < indices.size(); ++i) {
        engine::Sprite* marker = nullptr;
        if (indices[i] >= 2) {
            marker = engine::Sprite::createWithSpriteFrameName("mine_timebar_resource_0" +
                                                               std::to_string(indices[i] - 1) + ".png");
            if (marker) {
                marker->setAnchorPoint(engine::Vec2(0.f, 0.f));
                marker->setPositionX(PixelsFor(before) - 10.f);
                mpHolder->addChild(marker, 10);
            }
        }
        // A null is stored for a tier without a marker, so that mvTierMarkers[i] still belongs to
        // mvSeasonLengths[i] when MoveIndicator looks it up.
        mvTierMarkers.push_back(marker);
        before += lengths[i];
    }

    mfScale = PixelsFor(maxMoves);
    SetStencilWidth(mpVisitStencil, mfScale);
    SetStencilWidth(mpCapacityStencil, std::floor(PixelsFor(maxMineMoves)));

    // 25 moves give ceil(2.5) + 1 = 4 borders. They are laid end to end by their own width, not
    // through PixelsFor.
    const int borders = static_cast<int>(std::ceil(static_cast<float>(maxMineMoves) / 10.f)) + 1;
    float x = 0.f;
    for (int i = 0; i < borders; ++i) {
        engine::Sprite* border = engine::Sprite::createWithSpriteFrameName("mine_timebar_border_01.png");
        if (!border) break;
        border->setAnchorPoint(engine::Vec2(0.f, 0.f));
        border->setPositionX(x);
        mpHolder->addChild(border, 5);
        mvBorders.push_back(border);
        x += border->getContentSize().width;
    }

    if (mpSpent) mpSpent->setPercentage((static_cast<float>(moves) + kLeadIn) / kUnits * 100.f);
    // A walk still running from an earlier move would go on shifting the carrier away from the
    // position set below.
    mpWorkerCarrier->stopAllActions();
    // Dividing the visit's width by its units gives mfLayerWidth / 160 per move, whatever maxMoves
    // is. The worker's offset leaves out the lead-in, so at 0 moves it stands at kWorkerOrigin.
    const float step = maxMoves + kLeadIn > 0 ? mfScale / (static_cast<float>(maxMoves) + kLeadIn) : 0.f;
    mpWorkerCarrier->setPosition(kWorkerOrigin.x + step * static_cast<float>(moves), kWorkerOrigin.y);
    MoveIndicator(0, 0.f);
}

void MineTimeFlowBar::MoveIndicator(int moves, float seconds) {
    // The count changes at once even when the walk takes time, so the label and the tier check
    // below already use the final value.
    miTime += moves;
    if (moves != 0) {
        const float step = miMaxTime + kLeadIn > 0 ? mfScale / (static_cast<float>(miMaxTime) + kLeadIn) : 0.f;
        const float percent = (static_cast<float>(miTime) + kLeadIn) / kUnits * 100.f;
        const engine::Vec2 by(static_cast<float>(moves) * step, 0.f);
        if (seconds > 0.f) {
            mpWorkerCarrier->runAction(engine::EaseSineInOut::create(engine::MoveBy::create(seconds, by)));
            if (mpSpent)
                mpSpent->runAction(engine::EaseSineInOut::create(engine::ProgressTo::create(seconds, percent)));
        } else {
            mpWorkerCarrier->setPosition(mpWorkerCarrier->getPosition() + by);
            if (mpSpent) mpSpent->setPercentage(percent);
        }
        // A marker held back at time 0 fades with the first forward move. This comes before the
        // tier check, which may set a new pending marker.
        if (mpPendingMarker && moves > 0) mpPendingMarker->runAction(engine::FadeOut::create(kMarkerFadeSeconds));
        mpPendingMarker = nullptr;
    }
    UpdateMovesLeftLabel();

    int sum = 0;
    for (size_t i = 0; i < mvSeasonLengths.size() && i < mvSeasonIndices.size(); ++i) {
        sum += mvSeasonLengths[i];
        // A tier ends just before its summed length: with lengths 10 and 20, time 9 is in the
        // first and time 10 in the second. At 30 no tier matches and the current season stays.
        if (sum <= miTime) continue;
        const int season = mvSeasonIndices[i];
        if (season == miCurrentSeason) return;
        const bool deeper = season > miCurrentSeason;
        miCurrentSeason = season;
        sendEvent(new VRNEventSeasonChanged());
        engine::Sprite* marker = mvTierMarkers[i];
        if (!marker) return;
        // Going back to a shallower tier brings its marker in again. Entering a deeper one fades
        // it out, except before the first move, when it stays visible as the pending marker.
        if (!deeper)
            marker->runAction(engine::FadeIn::create(kMarkerFadeSeconds));
        else if (miTime < 1)
            mpPendingMarker = marker;
        else
            marker->runAction(engine::FadeOut::create(kMarkerFadeSeconds));
        return;
    }
}

void MineTimeFlowBar::PlayPuzzlesCollectedAnimation() {
    if (mpWorker) mpWorker->playSection("01");
}

void MineTimeFlowBar::UpdateMovesLeftLabel() {
    if (mpMovesLeft) mpMovesLeft->setString(std::to_string(miMaxTime - miTime));
}
