/*
 * Builds a challenge row from the base class's parts: panel, then challenge and giver, then the
 * reward line, whose button calls back into this class. The claim itself is the base class's work;
 * this class adds closing the almanac after a caravan claim.
 */
#include "challenges/StoryChallengeCell.h"

#include "core/popups/SRPopupType.h"
#include "core/scene/SRScene.h"

namespace {
constexpr float kRepresentationWidth = 324.f;
constexpr float kRewardY = 43.f;
constexpr ChallengeMode kCaravanMode = 3;
}  // namespace

StoryChallengeCell* StoryChallengeCell::create(ITableCellDestructionListener* listener, const engine::Size& size,
                                               ChallengeDefinition* challenge, bool withBackground, bool withReward) {
    auto* cell = new StoryChallengeCell(listener);
    if (!cell->init(size, kChallengeCellModeNormal, challenge, withBackground, withReward)) {
        // Cleared before the delete so that the listener hears nothing of a row it never received.
        cell->ClearDestructionListener();
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool StoryChallengeCell::init(const engine::Size& size, ChallengeCellMode mode, ChallengeDefinition* challenge,
                              bool withBackground, bool withReward) {
    if (!challenge || !engine::Node::init()) return false;
    mpChallenge = challenge;
    meCellMode = mode;
    setContentSize(size);
    engine::Node* panel = AddPanel(withBackground);
    if (!panel) return false;
    AddRepresentationAndGiver(panel, kRepresentationWidth);
    return AddRewardLine(panel, kRewardY, withReward,
                         [this](engine::Ref* sender) { ClaimAndCloseCaravanBook(sender); });
}

void StoryChallengeCell::ClaimAndCloseCaravanBook(engine::Ref* sender) {
    // Both answers are read before the claim, which may change what they depend on. A repeated
    // press finds the reward claimed and leaves the popup alone.
    const bool first = !mbClaimed;
    const bool caravan = mpChallenge && mpChallenge->meChallengeMode == kCaravanMode;
    ClaimRewardCallback(sender);
    if (!first || !caravan) return;
    if (SRScene* scene = SRScene::GetRunningSRScene()) scene->TryToDestroyPopup(kSRPopupTypeAlmanac);
}
