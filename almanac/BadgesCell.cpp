/*
 * Shows one group of badge tiers as a row: a pip per tier, the score against a target, and a
 * reward button. The row keeps two tiers apart, the current one whose progress is shown and the
 * reward one whose reward is next to be taken. RefreshValues follows score changes in place, while
 * collecting a reward through HandleCellTouch clears the row and runs init again. The tiers are
 * shared objects from the achievement manager, so another row of the same group can change them in
 * between.
 */
#include "almanac/BadgesCell.h"

#include <algorithm>
#include <string>

#include "almanac/AchievementPageEvents.h"
#include "almanac/BadgesTab.h"
#include "almanac/ProgressFill.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/VRNEventManager.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "platform/ads/FuseboxxHelper.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/FingerPointer.h"
#include "ui/SRRewardButton.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kNameColour(97, 62, 34);
const engine::Color3B kValueColour(150, 165, 21);
const engine::Color3B kTargetColour(163, 136, 109);
const engine::Color3B kSilhouetteColour(202, 180, 154);
const engine::Color3B kFillColour(163, 136, 109);
constexpr const char* kPipPicture = "stats_badge_01.png";
constexpr const char* kPipBack = "stats_badge_02.png";
// The row's frame is this wide: the score (the tallest label) starts just inside it, the name 2
// above the score's baseline and the first pips below the name, all measured from the row's top.
constexpr float kRowBorder = 20.f;
constexpr float kLabelGap = 2.f;
constexpr float kNameX = 16.f;
constexpr float kPipRowGap = 60.f;
constexpr float kButtonMargin = 5.f;
constexpr float kPointerRotation = 30.f;

// The width as drawn, with the scale applied. A missing label counts as 0, so the layout sums
// below work without null checks.
float Width(const engine::Node* node) { return node ? node->getContentSize().width * node->getScaleX() : 0.f; }

void FadeOutFinger(engine::Node* holder) {
    engine::Node* finger = holder ? holder->getChildByTag(BadgesCell::kFingerTag) : nullptr;
    if (!finger) return;
    // Dropping the tag first makes the fading finger invisible to getChildByTag: a second call
    // does not fade it again, and a new finger can be added during the 0.2 seconds.
    finger->setTag(-1);
    finger->runAction(engine::Sequence::create(engine::FadeTo::create(0.2f, 0), engine::RemoveSelf::create(true)));
}
}  // namespace

BadgesCell* BadgesCell::create(int group, const engine::Size& size, BadgesTab* tab,
                               ITableCellDestructionListener* listener) {
    // Creation answers null when init fails, which includes a group without any tiers.
    auto* cell = new BadgesCell(tab, listener);
    if (!cell->init(group, size)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

float BadgesCell::Top() const { return getContentSize().height; }

// Measures progress within one tier, from the previous tier's target to its own. With targets 10
// and 25 and a best score of 18, tier 1 has progress 8 of 15; a score below the previous target
// gives 0.
void BadgesCell::ProgressOf(size_t index, int* progress, int* range) const {
    const int previous = index == 0 ? 0 : mvTiers[index - 1]->miTargetScore;
    const AchievementDefinition* tier = mvTiers[index];
    *progress = std::max(0, tier->miBestScore - previous);
    if (*progress < 1) *progress = 0;
    *range = tier->miTargetScore - previous;
}

// Runs at creation and again whenever the row rebuilds itself. A rebuild must first remove all
// children and clear mpBackground, because init adds a complete new set.
bool BadgesCell::init(int group, const engine::Size& size) {
    if (!engine::Node::init()) return false;
    const AchievementManager* manager = AchievementManager::GetInstance();
    mvTiers = manager ? manager->GetBadgesFromGroup(group) : std::vector<AchievementDefinition*>{};
    if (mvTiers.empty()) return false;
    miGroup = group;
    setContentSize(size);
    // These still hold values from the previous build when the row is rebuilt. The button and the
    // target label in particular may not be created again, and would then point at removed nodes.
    mpRewardTier = nullptr;
    mpCurrentTier = nullptr;
    mbClaimable = false;
    mpRewardButton = nullptr;
    mpTargetLabel = nullptr;
    for (AchievementDefinition* tier : mvTiers) {
        // The reward tier is the first one not yet taken, finished or not. With tier 0 taken, tier
        // 1 finished but not taken and tier 2 unfinished, the reward tier is 1, the current tier
        // is 2 and the row is claimable.
        if (!tier->mbRewardTaken && !mpRewardTier) mpRewardTier = tier;
        if (tier->mbIsDone && !tier->mbRewardTaken) mbClaimable = true;
    }
    // The last tier stands in when all are finished, so mpCurrentTier is always set after a
    // successful init.
    miCurrentIndex = mvTiers.size() - 1;
    for (size_t i = 0; i < mvTiers.size(); ++i)
        if (!mvTiers[i]->mbIsDone) {
            miCurrentIndex = i;
            break;
        }
    mpCurrentTier = mvTiers[miCurrentIndex];

    // Built only to measure the height of the score's font, since the name and the pips are placed
    // before the real score label exists. It is not added to the row.
    engine::Label* probe = popupframe::CreateText("0", kFontConfigBold30, engine::TextHAlignment::LEFT, kValueColour);
    const float valueHeight = probe ? probe->getContentSize().height : 0.f;
    // In a row 100 high with a score 36 high, the name sits at 100 - 20 - 2 - 36 + 2 = 44 and the
    // pips start at 42.
    const engine::Vec2 nameAt(kNameX, Top() - kRowBorder - kLabelGap - valueHeight + 2.f);
    float x = kFirstPipX;
    float y = nameAt.y - kLabelGap;
    for (size_t i = 0; i < mvTiers.size(); ++i) {
        AchievementDefinition* tier = mvTiers[i];
        int progress = 0;
        int range = 0;
        ProgressOf(i, &progress, &range);
        // Only the current tier and finished tiers waiting for collection show their progress;
        // other untaken tiers are drawn empty.
        const bool highlighted = tier == mpCurrentTier || (tier->mbIsDone && !tier->mbRewardTaken);
        engine::Node* pip = CreateRepresentationNode(tier, progress, range, highlighted);
        if (!pip) continue;
        pip->setAnchorPoint(0.f, 1.f);
        pip->setPosition(x, y);
        // The tag carries the tier's index, which is how RefreshValues finds the current tier's
        // pip again.
        addChild(pip, 1, kPipTag + static_cast<int>(i));
        x += pip->getContentSize().width + kPipGap;
        if ((i + 1) % kPipsPerRow == 0) {
            x = kFirstPipX;
            const engine::Sprite* shape = engine::Sprite::createWithSpriteFrameName(kPipPicture);
            // A new pip row drops by the pip's height plus 60 less the badge picture's height: 70
            // for a pip of 40 and a picture of 30.
            y -= pip->getContentSize().height + kPipRowGap - (shape ? shape->getContentSize().height : 0.f);
        }
    }

    mpBackground = nullptr;
    SetBackground(mbClaimable);

    mpNameLabel = popupframe::CreateText(popupframe::Text(mpCurrentTier->msTextKey) + ":", kFontConfigBold24,
                                         engine::TextHAlignment::LEFT, kNameColour);
    if (mpNameLabel) {
        mpNameLabel->setAnchorPoint(0.f, 0.f);
        mpNameLabel->setPosition(nameAt);
        addChild(mpNameLabel, 1);
    }
    mpValueLabel = popupframe::CreateText(std::to_string(mpCurrentTier->miBestScore), kFontConfigBold30,
                                          engine::TextHAlignment::LEFT, kValueColour);
    if (mpValueLabel) {
        mpValueLabel->setAnchorPoint(0.f, 0.f);
        mpValueLabel->setPosition(nameAt.x + Width(mpNameLabel) + 5.f, nameAt.y - 2.f);
        popupframe::OutlineBrightAmount(mpValueLabel);
        addChild(mpValueLabel, 1);
    }
    // With every reward taken there is no target, and the score stands alone. The target belongs
    // to the reward tier, while the name and score come from the current one.
    if (mpRewardTier)
        mpTargetLabel = popupframe::CreateText("/" + std::to_string(mpRewardTier->miTargetScore), kFontConfigBold24,
                                               engine::TextHAlignment::LEFT, kTargetColour);
    // A long badge text shrinks so that the score and the target stay inside the row.
    const float room = size.width - 2.f * kNameX - 5.f - Width(mpValueLabel) - Width(mpTargetLabel);
    // In a row 400 wide with a score of 60 and a target of 40, the room is 400 - 32 - 5 - 60 - 40
    // = 263, so a name 300 wide is scaled to about 0.88. The score was placed after the unscaled
    // name and has to move back with it.
    if (mpNameLabel && Width(mpNameLabel) > room && room > 0.f) {
        mpNameLabel->setScale(room / Width(mpNameLabel));
        if (mpValueLabel) mpValueLabel->setPositionX(nameAt.x + Width(mpNameLabel) + 5.f);
    }
    if (mpRewardTier) {
        if (mpTargetLabel && mpValueLabel) {
            mpTargetLabel->setAnchorPoint(0.f, 0.f);
            popupframe::OutlineBrightAmount(mpTargetLabel);
            // Placed only now because the score's x is final only after the name has been shrunk.
            mpTargetLabel->setPosition(mpValueLabel->getPositionX() + Width(mpValueLabel),
                                       mpValueLabel->getPositionY() + 1.f);
            addChild(mpTargetLabel, 1);
        }
        CreateRewardNode();
    }
    return true;
}

// Swaps the frame for the claimable or the plain one, behind everything else in the row. A
// non-null mpBackground must still be a live child, which is why rebuilding clears it.
void BadgesCell::SetBackground(bool claimable) {
    if (mpBackground) mpBackground->removeFromParentAndCleanup(true);
    mpBackground = claimable ? SRScale9Node::create("tile_border_07.png", "tile_border_08.png", "tile_border_09.png",
                                                    getContentSize())
                             : SRScale9Node::create("tile_border_05.png", "tile_border_06.png", "", getContentSize());
    if (mpBackground) addChild(mpBackground, -1);
}

engine::Node* BadgesCell::CreateRepresentationNode(AchievementDefinition* tier, int progress, int range,
                                                   bool highlighted) {
    // Only a tier that is both finished and collected gets the full badge; a finished one still
    // waiting is drawn as a progress pip.
    if (tier && tier->mbIsDone && tier->mbRewardTaken) {
        engine::Sprite* back = engine::Sprite::createWithSpriteFrameName(kPipBack);
        engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName(kPipPicture);
        if (!back) return nullptr;
        engine::Node* pip = engine::Node::create();
        const engine::Size size = back->getContentSize();
        pip->setContentSize(size);
        back->setPosition(size.width / 2.f, size.height / 2.f);
        pip->addChild(back, -1);
        if (badge) {
            badge->setPosition(size.width / 2.f, size.height / 2.f);
            pip->addChild(badge);
        }
        return pip;
    }
    // The range check avoids a division by zero, and the cap handles a score beyond the target: 8
    // of 15 gives 0.53, 20 of 15 gives 1.
    const float fraction = highlighted && range > 0 ? std::min(1.f, static_cast<float>(progress) / range) : 0.f;
    return PrepareProgressBadge(fraction);
}

// Stacks the back, a tinted silhouette of the badge and the coloured fill on top. A missing
// silhouette or fill is left out, but without the back there is no pip.
engine::Node* BadgesCell::PrepareProgressBadge(float fraction) {
    engine::Sprite* back = engine::Sprite::createWithSpriteFrameName(kPipBack);
    if (!back) return nullptr;
    engine::Node* pip = engine::Node::create();
    const engine::Size size = back->getContentSize();
    const engine::Vec2 centre(size.width / 2.f, size.height / 2.f);
    pip->setContentSize(size);
    back->setPosition(centre);
    pip->addChild(back, -1);
    if (engine::Sprite* silhouette = engine::Sprite::createWithSpriteFrameName(kPipPicture)) {
        progressfill::SetProgram(silhouette, CustomShaderManager::SHAPE_SHADER);
        silhouette->setColor(kSilhouetteColour);
        silhouette->setPosition(centre);
        pip->addChild(silhouette);
    }
    if (engine::ProgressTimer* fill = progressfill::Create(kPipPicture, kFillColour, engine::Vec2(0.f, 0.5f),
                                                           engine::Vec2(1.f, 0.f), 100.f * fraction)) {
        fill->setPosition(centre);
        // The tag lets RefreshValues change the fill's percentage without building the pip again.
        pip->addChild(fill, 2, kPipFillTag);
    }
    return pip;
}

// Replaces the reward button to match mpRewardTier and mbClaimable, so both must be set before the
// call. No button is left once every reward is taken.
void BadgesCell::CreateRewardNode() {
    if (mpRewardButton) {
        mpRewardButton->removeFromParentAndCleanup(true);
        mpRewardButton = nullptr;
    }
    if (!mpRewardTier) return;
    mpRewardButton = SRRewardButton::create(kButtonBGColor2, static_cast<CurrencyType>(mpRewardTier->meRewardCurrency),
                                            mpRewardTier->miRewardAmount, nullptr,
                                            FuseboxxHelper::TARGET_AREA_REWARD_BUTTON_BADGE, 0.f, 1.f, !mbClaimable);
    if (!mpRewardButton) return;
    // The node is also created for a reward not yet earned; the claimable flag decides how it is
    // shown.
    mpRewardButton->SetButtonVisibility(mbClaimable);
    mpRewardButton->setAnchorPoint(0.f, 0.f);
    const engine::Size button = mpRewardButton->getContentSize();
    // Sits in the lower right corner: in a row 400 wide, a button 120 wide starts at 275.
    mpRewardButton->setPosition(getContentSize().width - button.width - kButtonMargin, kButtonMargin);
    addChild(mpRewardButton, 1);
}

// Brings the row up to date with its tiers. A row with nothing to claim either turns claimable or
// moves its fill; a claimable row checks whether its reward has been taken meanwhile.
void BadgesCell::RefreshValues() {
    if (mpValueLabel) mpValueLabel->setString(std::to_string(mpCurrentTier->miBestScore));
    if (!mbClaimable) {
        if (mpCurrentTier->mbRewardTaken) return;
        // The score has just completed the tier: the button and the frame change to their
        // claimable look, and the remaining children stay.
        if (mpCurrentTier->mbIsDone) {
            mpRewardTier = mpCurrentTier;
            mbClaimable = true;
            CreateRewardNode();
            SetBackground(true);
            return;
        }
        int progress = 0;
        int range = 0;
        ProgressOf(miCurrentIndex, &progress, &range);
        engine::Node* pip = getChildByTag(kPipTag + static_cast<int>(miCurrentIndex));
        // A pip drawn as a full badge has no fill, and a pip may be absent altogether; the cast
        // then gives null and nothing is updated.
        if (auto* fill = dynamic_cast<engine::ProgressTimer*>(pip ? pip->getChildByTag(kPipFillTag) : nullptr))
            fill->setPercentage(range > 0 ? std::min(100.f, 100.f * progress / range) : 100.f);
        return;
    }
    if (mpRewardTier && mpRewardTier->mbRewardTaken) {
        // Taken by another row of the group since this one was built: the row builds itself again,
        // as after its own collection, for the next tier or with every reward taken; else it would
        // offer a reward that is gone.
        const engine::Size size = getContentSize();
        removeAllChildrenWithCleanup(true);
        mpBackground = nullptr;
        mbClaimable = false;
        // Choosing the tiers again also finds a further finished tier, so the row may come out
        // claimable once more.
        init(miGroup, size);
        return;
    }
    if (!mpCurrentTier->mbRewardTaken) return;
    // After the last tier there is nothing to move on to, and the row stays as it is.
    if (miCurrentIndex + 1 >= mvTiers.size()) return;
    ++miCurrentIndex;
    // The next tier becomes both the one shown and the one to reward. The flag is cleared before
    // CreateRewardNode, which reads it.
    mpCurrentTier = mpRewardTier = mvTiers[miCurrentIndex];
    mbClaimable = false;
    CreateRewardNode();
    if (mpValueLabel) mpValueLabel->setString(std::to_string(mpCurrentTier->miBestScore));
    if (mpTargetLabel) mpTargetLabel->setString("/" + std::to_string(mpCurrentTier->miTargetScore));
    SetBackground(false);
}

void BadgesCell::SuggestCollectingReward() {
    // A finger already showing is kept, so repeated hints do not pile up.
    if (!mpRewardButton || getChildByTag(kFingerTag)) return;
    FingerPointer* finger = FingerPointer::create(kPointerRotation, FingerPointer::kAnimationTap);
    if (!finger) return;
    const engine::Size button = mpRewardButton->getContentSize();
    // The button is anchored at its lower left corner, so half its size leads to its centre. The
    // finger is a child of the row, in the same coordinates as the button.
    finger->setPosition(mpRewardButton->getPosition() + engine::Vec2(button.width / 2.f, button.height / 2.f));
    addChild(finger, 1000, kFingerTag);
}

void BadgesCell::StopSuggesting() { FadeOutFinger(this); }

void BadgesCell::HandleCellTouch(engine::Vec2 worldPoint) {
    // A reward tier taken already (by another row of the group) pays nothing a second time.
    if (!mpRewardTier || !mpRewardTier->mbIsDone || mpRewardTier->mbRewardTaken || mpCurrentTier->mbRewardTaken ||
        !mpRewardButton)
        return;
    engine::Rect box = mpRewardButton->getBoundingBox();
    // The button's box is in the row's coordinates and the touch in world ones, so the corner is
    // converted before the test; the size is used unchanged.
    box.origin = convertToWorldSpace(box.origin);
    if (!box.containsPoint(worldPoint)) return;
    // Kept aside because init below moves mpRewardTier on to the next tier, while the event must
    // name the collected one.
    AchievementDefinition* collected = mpRewardTier;
    // Refreshing is halted until the last line, covering the stretch in which the children are
    // gone and the members are being set again.
    if (mpTab) mpTab->HaltRefresh();
    // The tier's reward and its taken mark commit together.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store) store->startTransaction();
    mpRewardButton->CollectReward();
    FadeOutFinger(this);
    if (mpTab) mpTab->StopSuggesting();
    // Marked before the profile is saved and before init, which would otherwise pick the same tier
    // as the reward again.
    collected->mbRewardTaken = true;
    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
    if (store) store->finishTransaction();
    const engine::Size size = getContentSize();
    // Comes after CollectReward, which still needs the button, and invalidates every child pointer
    // held by the row until init sets them again.
    removeAllChildrenWithCleanup(true);
    mpBackground = nullptr;
    mbClaimable = false;
    // With two finished tiers waiting, the first collection leaves the row claimable with the
    // second tier's reward on the button.
    init(miGroup, size);
    // Sent after the save and the rebuild, so that listeners meet the row in its new state.
    sendEvent(new VRNEventBadgeRewardCollected(collected));
    if (mpTab) mpTab->ResumeRefresh(true);
}
