/*
 * Builds the parts of a challenge's row and carries out the claim of its reward. A row is put
 * together in order: AddPanel, then AddRepresentationAndGiver, then AddRewardLine, which needs the
 * giver's right edge to fit its caption. A finished challenge gets a button, others only a picture
 * of the reward. A press leads to ClaimRewardCallback, which has the challenge collected and asks
 * for fresh rows one step later. The report to analytics comes separately, when the button's last
 * drop has landed.
 */
#include "challenges/ChallengeCell.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "challenges/ChallengeEvents.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeRepresentationNode.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/CurrencyType.h"
#include "data/EntityDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"
#include "ui/SRRewardButton.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/PopupFrame.h"
#include "village/definition/VillageDefinition.h"

namespace {
constexpr float kStripHeight = 46.f;
constexpr float kStripMiddle = 23.f;
constexpr float kGap = 4.f;
// Limits only what the row displays. The button's report sums the full reward list.
constexpr size_t kShownRewards = 2;
const engine::Color3B kDarkText(97, 62, 34);
const engine::Color4B kLightShadow(131, 145, 9, 255);
constexpr ChallengeMode kStoryMode = 1;
constexpr ChallengeMode kCaravanMode = 3;
constexpr ChallengeType kUnlockTileType = 4;
constexpr int kTileReward = 3;
constexpr int kExperienceReward = 0;
// Has to agree with the state the managers set on a finished challenge; otherwise the row would
// offer no button to claim it.
constexpr int kFinishedState = 3;
const engine::Color3B kRewardCaption(150, 165, 21);
constexpr float kLeastCaptionShare = 0.6f;
// The eighth source of a currency gain is the challenges'.
constexpr int kChallengesSource = 7;

// An unknown kind gives null, and GetRewardNode then shows the amount without an icon.
const char* IconForReward(int kind) {
    switch (kind) {
        case 0:
            return "gui_exp_star_01.png";
        case 1:
            return "gui_coins_02.png";
        case 2:
            return "gui_rune_02.png";
        case 3:
            return "gui_package_01.png";
        case 4:
            return "gui_influence_02.png";
        default:
            return nullptr;
    }
}
}  // namespace

// Returns a node even without a challenge or when a caravan picture is missing; it is then empty
// and of zero size. For caravan challenges the prize shown is the onward journey, and mvRewards is
// not read.
engine::Node* ChallengeCell::GetRewardNode(ChallengeDefinition* challenge, bool darkText, float multiplier) {
    engine::Node* node = engine::Node::create();
    if (!challenge) return node;
    if (challenge->meChallengeMode == kCaravanMode) {
        engine::Sprite* caravan = engine::Sprite::createWithSpriteFrameName("travel_caravan.png");
        engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("travel_caravan_arrow.png");
        if (!caravan || !arrow) return node;
        const engine::Size a = caravan->getContentSize();
        const engine::Size b = arrow->getContentSize();
        // The arrow reaches 5 into the caravan's picture. Widths of 80 and 30 give 105 in total,
        // with the arrow from 75 to 105.
        const engine::Size size(a.width + b.width - 5.f, std::max(a.height, b.height));
        node->setContentSize(size);
        caravan->setPosition(a.width / 2.f, size.height / 2.f);
        arrow->setPosition(size.width - b.width / 2.f, size.height / 2.f);
        node->addChild(caravan);
        node->addChild(arrow);
        return node;
    }
    const Profile* profile = Profile::GetInstance();
    float x = 0.f;
    for (size_t i = 0; i < challenge->mvRewards.size() && i < kShownRewards; ++i) {
        const auto [kind, amount] = challenge->mvRewards[i];
        // For a tile the second number is not used as a quantity, so the row shows +1 whatever it
        // is.
        int value = kind == kTileReward ? 1 : amount;
        if (multiplier != 1.f) value = static_cast<int>(std::ceil(static_cast<float>(value) * multiplier));
        // The experience bonus is applied after the multiplier, and both steps round up. An amount
        // of 10 with multiplier 1.25 becomes 13, and a bonus of 0.5 then adds 7 for a total of 20.
        // A different order could change the result.
        if (kind == kExperienceReward && profile)
            value += static_cast<int>(std::ceil(static_cast<float>(value) * profile->GetExpBonus()));
        // A reward dropped here still uses up one of the two places, because the loop counts
        // entries and not labels.
        if (value < 1) continue;
        char text[24];
        std::snprintf(text, sizeof text, "+%i", value);
        engine::Label* label = popupframe::CreateText(text, kFontConfigBold24, engine::TextHAlignment::LEFT,
                                                      darkText ? kDarkText : engine::Color3B(255, 255, 255));
        if (label) {
            if (!darkText) label->enableShadow(kLightShadow, engine::Size(2.f, -2.f), 0);
            label->setAnchorPoint(0.f, 0.5f);
            label->setPosition(x, kStripMiddle);
            node->addChild(label);
            x += label->getContentSize().width + kGap;
        }
        const char* frame = IconForReward(kind);
        if (engine::Sprite* icon = frame ? engine::Sprite::createWithSpriteFrameName(frame) : nullptr) {
            icon->setAnchorPoint(0.f, 0.5f);
            icon->setPosition(x, kStripMiddle);
            node->addChild(icon);
            x += icon->getContentSize().width + kGap;
        }
    }
    // The width includes the gap after the last item, so the node ends 4 to the right of its
    // visible content.
    node->setContentSize(engine::Size(x, kStripHeight));
    node->setAnchorPoint(0.5f, 0.5f);
    return node;
}

bool ChallengeCell::InitMenu() {
    mpMenu = engine::Menu::create();
    if (!mpMenu) return false;
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    addChild(mpMenu, 2);
    return true;
}

// Needs InitMenu to have run, and returns null without a menu or a challenge. An empty onClaim
// means the cell's own ClaimRewardCallback; a caller that passes its own function replaces that
// one entirely.
SRRewardButton* ChallengeCell::AddRewardButton(float width, std::function<void(engine::Ref*)> onClaim) {
    if (!mpChallenge || !mpMenu) return nullptr;
    if (!onClaim) onClaim = [this](engine::Ref* sender) { ClaimRewardCallback(sender); };
    mpRewardButton = SRRewardButton::create(kButtonBGColor2, mpChallenge, onClaim,
                                            TargetAreaFor(mpChallenge->meChallengeMode), width, 1.f, false);
    if (!mpRewardButton) return nullptr;
    // The last drop may land after the row was rebuilt: the rewards travel by value.
    const std::vector<std::pair<int, int>> rewards = mpChallenge->mvRewards;
    // Captures no `this`, since the cell may be gone by the time the drop lands; ReportRewards
    // needs nothing but the list.
    mpRewardButton->mDropFinishedCallback = [rewards](BonusDrop*) { ReportRewards(rewards); };
    mpMenu->addChild(mpRewardButton);
    return mpRewardButton;
}

engine::Node* ChallengeCell::AddPanel(bool withBackground) {
    const engine::Size size(getContentSize().width, kPanelHeight);
    engine::Node* panel = nullptr;
    if (!withBackground) {
        // Even without a background the node gets the full size, because the other parts are
        // placed by fractions of the panel.
        panel = engine::Node::create();
        panel->setContentSize(size);
    } else if (mpChallenge && mpChallenge->miState == kFinishedState) {
        panel = SRScale9Node::create("tile_border_07.png", "tile_border_08.png", "tile_border_09.png", size);
    } else {
        panel = SRScale9Node::create("tile_border_05.png", "tile_border_06.png", "", size);
    }
    if (!panel) return nullptr;
    panel->setAnchorPoint(0.5f, 0.5f);
    panel->setPosition(getContentSize().width / 2.f, getContentSize().height / 2.f);
    addChild(panel, -2);
    return panel;
}

void ChallengeCell::AddRepresentationAndGiver(engine::Node* panel, float width) {
    const engine::Size size = panel->getContentSize();
    ChallengeRepresentationNode* representation = ChallengeRepresentationNode::create(mpChallenge, width, -1, true);
    if (representation) {
        representation->setAnchorPoint(1.f, 1.f);
        representation->setPosition(0.98f * size.width, 0.96f * size.height);
        panel->addChild(representation);
    }
    const Config* config = Config::GetInstance();
    const EntityDefinition* giver =
        config && mpChallenge ? config->GetEntityDefinition(mpChallenge->miGiverEntityID) : nullptr;
    // Without a giver there is no speech bubble tail either, and mfGiverRight stays untouched, so
    // the reward caption has nothing to avoid.
    if (!giver) return;
    if (engine::Sprite* figure = engine::Sprite::createWithSpriteFrameName(giver->msGraphicName + ".png")) {
        figure->setAnchorPoint(0.5f, 0.f);
        figure->setScale(0.8f);
        figure->setPosition(0.11f * size.width, 0.1f * size.height);
        // Behind the task's bubble: on a narrow row the bubble reaches over the giver, whose figure
        // would otherwise hide the task's icon.
        panel->addChild(figure, -1);
        // The caption is a child of the cell and not of the panel, so the edge is stored in cell
        // coordinates. On a panel 400 wide the figure's centre is at 44; a picture 100 wide at
        // scale 0.8 adds 40, which puts the edge at 84 from the panel's left.
        mfGiverRight = OnCell(panel, figure->getPositionX() + figure->getContentSize().width * 0.8f / 2.f, 0.f).x;
    }
    if (!representation) return;
    if (engine::Sprite* tail = engine::Sprite::createWithSpriteFrameName("text_bubble_tail.png")) {
        tail->setAnchorPoint(1.f, 0.5f);
        // Anchored at its right edge, the tail sticks out to the left of the bubble and overlaps
        // it by 4, which hides the seam.
        tail->setPosition(4.f, 0.38f * representation->getContentSize().height);
        representation->addChild(tail);
    }
}

// A node's position is that of its anchor, so anchor times size is taken off to reach the lower
// left corner. A 400 x 100 panel centred at (200, 50) has its corner at (0, 0). The panel's scale
// is not considered.
engine::Vec2 ChallengeCell::OnCell(const engine::Node* panel, float x, float y) const {
    const engine::Vec2 origin =
        panel->getPosition() - engine::Vec2(panel->getAnchorPoint().x * panel->getContentSize().width,
                                            panel->getAnchorPoint().y * panel->getContentSize().height);
    return origin + engine::Vec2(x, y);
}

// Returns false only when the menu cannot be created; a button that could not be made still counts
// as success, with no reward or caption added. With `shown` false the line is built and laid out
// but kept invisible.
bool ChallengeCell::AddRewardLine(engine::Node* panel, float y, bool shown, std::function<void(engine::Ref*)> onClaim) {
    if (!InitMenu()) return false;
    const engine::Vec2 at = OnCell(panel, 0.95f * panel->getContentSize().width, y);
    engine::Node* reward = nullptr;
    if (mpChallenge->miState == kFinishedState) {
        reward = AddRewardButton(0.f, std::move(onClaim));
    } else {
        reward = GetRewardNode(mpChallenge, true, 1.f);
        addChild(reward, 1);
    }
    if (!reward) return true;
    reward->setAnchorPoint(1.f, 0.5f);
    reward->setPosition(at);
    engine::Label* caption = popupframe::CreateText(popupframe::Text("ch_reward"), kFontConfigBold24,
                                                    engine::TextHAlignment::LEFT, kRewardCaption);
    if (caption) {
        popupframe::OutlineBrightAmount(caption);
        caption->setAnchorPoint(1.f, 0.5f);
        // The reward grows leftwards from its anchor, so the caption ends 8 before the reward's
        // left edge, with scaling taken into account.
        const float right = at.x - reward->getContentSize().width * reward->getScaleX() - 8.f;
        caption->setPosition(right, at.y);
        // A narrow row would put the caption on the giver: it shrinks to the room between them,
        // and gives way where even a small one would not fit.
        const float room = right - mfGiverRight - 2.f;
        const float width = caption->getContentSize().width;
        bool fits = true;
        if (mfGiverRight > 0.f && width > room) {
            // With a room of 120 and a caption 160 wide, the limit is 0.6 x 160 = 96, so the
            // caption shrinks to 0.75. With a room of 90 it is hidden instead of becoming
            // unreadable, while the reward itself still shows.
            fits = room >= kLeastCaptionShare * width;
            if (fits) caption->setScale(room / width);
        }
        addChild(caption, 1);
        caption->setVisible(shown && fits);
    }
    reward->setVisible(shown);
    // A hidden reward must not be claimed, so its button is switched off as well.
    if (!shown && mpRewardButton) mpRewardButton->setEnabled(false);
    return true;
}

void ChallengeCell::ClaimRewardCallback(engine::Ref* sender) {
    // The button pays once but runs this on every press; a row claims once, and a challenge its
    // manager already holds as claimed is not claimed again.
    if (mbClaimed || !mpChallenge) return;
    mbClaimed = true;
    if (mpRewardButton) mpRewardButton->setEnabled(false);
    // mbClaimed covers only this cell. The state also covers a claim made through another row, so
    // the challenge is not collected a second time.
    if (mpChallenge->miState == 4) return;

    if (auto* node = dynamic_cast<engine::Node*>(sender); node && node->getParent() && getScene()) {
        VRNParticleGenerator* generator = VRNParticleGenerator::GetInstance();
        const char* file = mpChallenge->meChallengeMode == kStoryMode ? "Particles/challenge_big_particle.plist"
                                                                      : "Particles/challenge_small_particle.plist";
        if (VRNParticle* particle = generator ? generator->GetParticleWithFile(file) : nullptr) {
            // AddRewardLine anchors the button at its right edge, so half the width is taken off
            // to start the effect in the middle.
            const engine::Vec2 at(node->getPositionX() - node->getContentSize().width / 2.f, node->getPositionY());
            const engine::Vec2 world = node->getParent()->convertToWorldSpace(at);
            particle->setAutoRemoveOnFinish(true);
            particle->setAnchorPoint(0.5f, 0.5f);
            // The effect hangs on the scene and not on the cell, so it can play on after the row
            // is rebuilt. That is why the position goes through world coordinates.
            particle->setPosition(getScene()->convertToNodeSpace(world));
            getScene()->addChild(particle, INT_MAX);
        }
    }

    if (ChallengeManager* challenges = ChallengeManager::GetInstance()) challenges->CollectChallenge(mpChallenge);
    // For this type miObjectiveCount identifies the puzzle to unlock, the same value the caravan
    // manager compares with the unlock event, so the profile is given that and not a number of
    // puzzles.
    if (mpChallenge->meChallengeType == kUnlockTileType)
        if (Profile* profile = Profile::GetInstance())
            profile->AddCompletedUnlockPuzzleChallenge(mpChallenge->miObjectiveCount);

    // The pages rebuild their rows, this one included: on the next frame, when the cell is gone.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return;
    // Worked out now and captured by value, because the action must not touch the cell when it
    // runs. It runs on the scene for the same reason: an action on the cell would end with it.
    // Caravan challenges are refreshed along with the story ones.
    const bool story = mpChallenge->meChallengeMode == kStoryMode || mpChallenge->meChallengeMode == kCaravanMode;
    running->runAction(engine::Sequence::create(engine::DelayTime::create(0.f), engine::CallFunc::create([story] {
                                                    if (story)
                                                        sendEvent(new VRNeventRefreshStoryChallenges());
                                                    else
                                                        sendEvent(new VRNeventRefreshGenericChallenges());
                                                }),
                                                nullptr));
}

void ChallengeCell::OnRewardCollected(ChallengeDefinition* challenge) {
    if (challenge) ReportRewards(challenge->mvRewards);
}

void ChallengeCell::ReportRewards(const std::vector<std::pair<int, int>>& rewards) {
    // Nothing to save: the claim and its payment were saved together when the button was pressed.
    Fuseboxx* analytics = Fuseboxx::IsSupported() ? Fuseboxx::GetInstance() : nullptr;
    if (!analytics) return;
    // Sums by currency, so {1, 100}, {1, 50} and {2, 5} give one event for 150 coins and one for 5
    // runes. Experience and tiles are not reported, and the amounts are the plain ones from the
    // definition, without multiplier or bonus.
    int coins = 0, runes = 0, influence = 0;
    for (const auto& [kind, amount] : rewards) {
        if (kind == 1) coins += amount;
        if (kind == 2) runes += amount;
        if (kind == 4) influence += amount;
    }
    for (const auto& [currency, sum] : {std::pair{kCurrencyCoins, coins}, std::pair{kCurrencyRunes, runes},
                                        std::pair{kCurrencyInfluence, influence}}) {
        if (sum <= 0) continue;
        // The event takes one amount per source; only the challenges' slot is filled and the rest
        // stay 0.
        int amounts[FuseboxxCurrencyGainedData::kSourceCount] = {};
        amounts[kChallengesSource] = sum;
        analytics->SendFuseboxxEvent(
            new FuseboxxEventCurrencyGained(FuseboxxHelper::ConvertCurrencyTypeToString(currency), amounts));
    }
}

// Mode 3, the caravan's, has no case of its own and is reported under the unknown area.
const char* ChallengeCell::TargetAreaFor(ChallengeMode mode) {
    switch (mode) {
        case 1:
            return FuseboxxHelper::TARGET_AREA_REWARD_BUTTON_QUEST;
        case 0:
            return FuseboxxHelper::TARGET_AREA_REWARD_BUTTON_CHALLENGE;
        case 2:
            return FuseboxxHelper::TARGET_AREA_REWARD_BUTTON_CLOSED_VILLAGE;
        case 4:
            return FuseboxxHelper::TARGET_AREA_REWARD_BUTTON_ROYAL_QUEST;
        default:
            return FuseboxxHelper::TARGET_AREA_REWARD_BUTTON_UNKNOWN;
    }
}
