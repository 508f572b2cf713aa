// The challenge row's pieces on a running scene: the description by type and progress, the
// three-line centring, the reward strip, the claim of a row's reward button (particles, the
// manager's claim, the refresh on the next frame, one save, the analytics sums, a second press),
// and the picture of a finished and an open row.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "challenges/ChallengeCell.h"
#include "challenges/ChallengeRepresentationNode.h"
#include "core/effects/VRNParticle.h"
#include "engine/base/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "harness/ContainerWrites.h"
#include "harness/EventLog.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "tests/challenges/ChallengeScreenFixture.h"
#include "ui/SRRewardButton.h"
#include "ui/SRScale9Node.h"

namespace {

using challengetest::ChallengeScreenTest;
using engine::Vec2;

/// A row as the pages build theirs: the border by state (finished: 07/08/09, else 05/06), the
/// representation node, the reward strip right-aligned at 0.95 of the row, and the reward button.
class RowCell : public ChallengeCell {
public:
    static constexpr float kWidth = 440.f;
    static constexpr float kHeight = 120.f;
    static RowCell* create(ChallengeDefinition* challenge, bool withButton) {
        auto* cell = new RowCell();
        if (!cell->init(challenge, withButton)) {
            delete cell;
            return nullptr;
        }
        cell->autorelease();
        return cell;
    }
    void SetSelected(bool selected) override { mbSelected = selected; }
    engine::Node* GetStrip() const { return mpStrip; }
    SRScale9Node* GetBorder() const { return mpBorder; }

private:
    RowCell() : ChallengeCell(nullptr) {}
    bool init(ChallengeDefinition* challenge, bool withButton) {
        if (!engine::Node::init()) return false;
        mpChallenge = challenge;
        const engine::Size size(kWidth, kHeight);
        setContentSize(size);
        const bool finished = challenge->miState == 3;
        mpBorder = SRScale9Node::create(finished ? "tile_border_07.png" : "tile_border_05.png",
                                        finished ? "tile_border_08.png" : "tile_border_06.png",
                                        finished ? "tile_border_09.png" : "", size);
        if (!mpBorder) return false;
        addChild(mpBorder);
        if (auto* node = ChallengeRepresentationNode::create(challenge, 285.f, -1, true)) {
            node->setPosition(12.f, kHeight - 12.f - node->getContentSize().height);
            addChild(node, 1);
        }
        mpStrip = GetRewardNode(challenge, true, 1.f);
        mpStrip->setAnchorPoint(1.f, 0.5f);
        mpStrip->setPosition(0.95f * kWidth, 24.f);
        addChild(mpStrip, 1);
        if (!InitMenu()) return false;
        if (withButton) {
            SRRewardButton* button = AddRewardButton(0.f);
            if (!button) return false;
            button->setAnchorPoint(1.f, 0.5f);
            button->setPosition(0.95f * kWidth, 24.f);
        }
        return true;
    }
    engine::Node* mpStrip = nullptr;
    SRScale9Node* mpBorder = nullptr;
};

class ChallengeCellTest : public ChallengeScreenTest {
protected:
    RowCell* Row(ChallengeDefinition* challenge, const Vec2& at = Vec2(300.f, 300.f)) {
        RowCell* cell = RowCell::create(challenge, true);
        if (!cell) return nullptr;
        cell->setPosition(at);
        scene()->addChild(cell, 10);
        return cell;
    }
    /// "+N" of each label of the strip, left to right.
    static std::vector<std::string> Amounts(engine::Node* strip) {
        std::vector<std::string> texts;
        challengetest::CollectTexts(strip, &texts);
        return texts;
    }
};

// The description by type: the text alone (4, 11, 18), the count alone (16, and 1 even when the
// remaining count is asked), the count and what is left or "(done)"; a shown count replaces the
// progress; types above 25 have none.
TEST_F(ChallengeCellTest, TheDescriptionFollowsTheTypeAndTheProgress) {
    ChallengeDefinition* challenge = Add(1, 0, 0, 2);
    engine::RefPtr<ChallengeRepresentationNode> node(ChallengeRepresentationNode::create(challenge, 285.f, -1, true));
    ASSERT_TRUE(node);
    struct Case {
        ChallengeType type;
        int current;
        bool remaining;
        const char* text;
    };
    const Case cases[] = {{4, 2, true, "Shop"},
                          {11, 2, true, "Shop"},
                          {18, 2, true, "Shop"},
                          {16, 2, true, "Shop 5 "},
                          {1, 2, true, "Shop 5 "},
                          {7, 2, false, "Shop 5 "},
                          {7, 2, true, "Shop 5 (3 left)"},
                          {7, 5, true, "Shop 5 (done)"},
                          {7, 9, true, "Shop 5 (done)"},
                          {25, 4, true, "Shop 5 (1 left)"},
                          {26, 2, true, ""},
                          {40, 2, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.current));
        challenge->meChallengeType = c.type;
        challenge->miCurrentCount = c.current;
        EXPECT_EQ(node->GetDescriptionString(c.remaining), c.text);
    }
    challenge->meChallengeType = 7;
    challenge->miCurrentCount = 0;
    engine::RefPtr<ChallengeRepresentationNode> shown(ChallengeRepresentationNode::create(challenge, 285.f, 4, true));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetDescriptionString(true), "Shop 5 (1 left)") << "the shown count, not the challenge's";
    challenge->miCurrentCount = 3;
    shown->UpdateCountersValues();
    EXPECT_EQ(shown->GetLabel()->getString(), "Shop 5 (1 left)");
}

// A royal-quest row with -1 asks the royal-quest manager for its progress (none running: -1), not
// the challenge's own count.
TEST_F(ChallengeCellTest, ARoyalQuestRowTakesItsProgressFromTheHub) {
    ChallengeDefinition* quest = Add(2, 4, 7, 5);
    engine::RefPtr<ChallengeRepresentationNode> node(ChallengeRepresentationNode::create(quest, 330.f, -1, true));
    ASSERT_TRUE(node);
    ASSERT_EQ(mpHub->GetChallengeProgress(quest->miID), -1);
    EXPECT_EQ(node->GetDescriptionString(true), "Shop 5 (6 left)");
    engine::RefPtr<ChallengeRepresentationNode> shown(ChallengeRepresentationNode::create(quest, 330.f, 5, true));
    EXPECT_EQ(shown->GetDescriptionString(true), "Shop 5 (done)");
}

// One or two lines hang from 80 % of the bubble; three are centred; the icon is at most 64 high
// and the node has no node without its task icon.
TEST_F(ChallengeCellTest, LongDescriptionsAreCentredInTheBubble) {
    ChallengeDefinition* challenge = Add(3, 0, 0, 2);
    engine::RefPtr<ChallengeRepresentationNode> shortRow(
        ChallengeRepresentationNode::create(challenge, 285.f, -1, true));
    ASSERT_TRUE(shortRow);
    const float height = shortRow->getContentSize().height;
    EXPECT_FLOAT_EQ(height, 68.f);
    EXPECT_FLOAT_EQ(shortRow->GetLabel()->getAnchorPoint().y, 1.f);
    EXPECT_FLOAT_EQ(shortRow->GetLabel()->getPositionY(), 0.8f * height);
    EXPECT_LE(shortRow->GetIcon()->getContentSize().height * shortRow->GetIcon()->getScaleY(), 64.f);

    challenge->msTextKey = "welcome_ruler";  // wraps over three lines in a narrow bubble
    engine::RefPtr<ChallengeRepresentationNode> longRow(
        ChallengeRepresentationNode::create(challenge, 150.f, -1, true));
    ASSERT_TRUE(longRow);
    engine::Label* label = longRow->GetLabel();
    ASSERT_GT(label->getContentSize().height, 2.f * static_cast<int>(label->getLineHeight()));
    EXPECT_FLOAT_EQ(label->getAnchorPoint().y, 0.5f);
    EXPECT_FLOAT_EQ(label->getPositionY(), 0.5f * height);

    challenge->meChallengeType = 30;
    EXPECT_FALSE(ChallengeRepresentationNode::create(challenge, 285.f, -1, true)) << "no task icon";
}

// The strip: the first two rewards of at least 1, a tile always +1, the multiplier rounded up and
// the experience bonus added; a caravan row shows its caravan and arrow; no rewards: 0 x 46.
TEST_F(ChallengeCellTest, TheRewardStripShowsTheFirstTwoRewards) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> rewards;
        float multiplier;
        double bonus;
        std::vector<std::string> amounts;
    };
    const std::vector<Case> cases = {
        {"none", {}, 1.f, 0.0, {}},
        {"three", {{1, 50}, {2, 3}, {4, 9}}, 1.f, 0.0, {"+50", "+3"}},
        {"nothing left out", {{1, 0}, {2, -4}, {4, 9}}, 1.f, 0.0, {}},
        {"tile", {{3, 117}, {1, 7}}, 1.f, 0.0, {"+1", "+7"}},
        {"bonus", {{0, 10}}, 1.f, 0.25, {"+13"}},
        {"multiplier", {{1, 7}}, 1.5f, 0.0, {"+11"}},
    };
    ChallengeDefinition* challenge = Add(4, 0, 0);
    Profile* profile = Profile::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        challenge->mvRewards = c.rewards;
        profile->ExpBonus = c.bonus;
        engine::RefPtr<engine::Node> strip(ChallengeCell::GetRewardNode(challenge, true, c.multiplier));
        EXPECT_EQ(Amounts(strip.get()), c.amounts);
        EXPECT_FLOAT_EQ(strip->getContentSize().height, 46.f);
        if (c.amounts.empty()) {
            EXPECT_FLOAT_EQ(strip->getContentSize().width, 0.f);
        }
        // Each amount is followed by its icon.
        EXPECT_EQ(strip->getChildrenCount(), 2 * c.amounts.size());
    }
    profile->ExpBonus = 0.0;

    challenge->mvRewards = {{1, 50}, {0, 20}};
    challenge->meChallengeMode = 3;
    engine::RefPtr<engine::Node> caravan(ChallengeCell::GetRewardNode(challenge, true, 1.f));
    EXPECT_TRUE(Amounts(caravan.get()).empty());
    ASSERT_EQ(caravan->getChildrenCount(), 2u);
    auto* first = dynamic_cast<engine::Sprite*>(caravan->getChildren()[0]);
    auto* second = dynamic_cast<engine::Sprite*>(caravan->getChildren()[1]);
    ASSERT_TRUE(first && second);
    EXPECT_FLOAT_EQ(caravan->getContentSize().width,
                    first->getContentSize().width + second->getContentSize().width - 5.f);
    EXPECT_FLOAT_EQ(caravan->getAnchorPoint().x, 0.f) << "the caravan strip keeps the default anchor";
    EXPECT_EQ(ChallengeCell::GetRewardNode(nullptr, true, 1.f)->getContentSize().width, 0.f);
}

// A press claims in the challenge's manager, bursts big particles for a story row and small ones
// for the others, records a tile-unlock challenge's tile, and on the next frame asks the story page
// (story, caravan) or the other pages (generic, endless, royal quest) to rebuild.
TEST_F(ChallengeCellTest, AClaimGoesToItsManagerAndRefreshesItsPageOnTheNextFrame) {
    struct Case {
        ChallengeMode mode;
        ChallengeType type;
        int particles;  // the burst's size: 60 big, 24 small
        VRNEventType refresh;
    };
    const Case cases[] = {{1, 0, 60, kVRNEventRefreshStoryChallenges},
                          {3, 0, 24, kVRNEventRefreshStoryChallenges},
                          {0, 4, 24, kVRNEventRefreshGenericChallenges},
                          {2, 0, 24, kVRNEventRefreshGenericChallenges},
                          {4, 0, 24, kVRNEventRefreshGenericChallenges}};
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.type));
        ChallengeDefinition* challenge = Add(++id, c.mode, c.type);
        if (c.type == 4) challenge->miObjectiveCount = 117;
        if (c.mode == 2 || c.mode == 3) challenge->mvRewards = {{1, 50}};
        RowCell* cell = Row(challenge);
        ASSERT_TRUE(cell);
        const std::set<VRNParticle*> before = Particles();
        EventLog refresh({kVRNEventRefreshGenericChallenges, kVRNEventRefreshStoryChallenges});
        const int claims = mpVillageManager->miClaims + mpEndlessManager->miClaims + mpCaravanManager->miClaims;
        cell->GetRewardButton()->activate();
        EXPECT_TRUE(cell->IsClaimed());
        EXPECT_EQ(mpVillageManager->miClaims + mpEndlessManager->miClaims + mpCaravanManager->miClaims, claims + 1);
        if (c.mode != 2) {
            EXPECT_EQ(challenge->miState, 4);
        }
        VRNParticle* burst = nullptr;
        for (VRNParticle* particle : Particles())
            if (!before.count(particle)) burst = particle;
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->getTotalParticles(), c.particles);
        EXPECT_EQ(burst->getLocalZOrder(), 2147483647);
        // At the centre of the right-anchored button.
        SRRewardButton* button = cell->GetRewardButton();
        const Vec2 centre = button->getParent()->convertToWorldSpace(
            Vec2(button->getPositionX() - button->getContentSize().width / 2.f, button->getPositionY()));
        EXPECT_NEAR(burst->getPositionX(), centre.x, 0.5f);
        EXPECT_NEAR(burst->getPositionY(), centre.y, 0.5f);
        EXPECT_EQ(refresh.total(), 0) << "not in the frame of the claim";
        Run(0.05f);
        EXPECT_EQ(refresh.kinds(), std::vector<VRNEventType>{c.refresh});
        if (c.type == 4) {
            EXPECT_TRUE(Profile::GetInstance()->CompletedUnlockPuzzleChallenges.count(117));
        }
        Run(2.5f);
        cell->removeFromParent();
    }
}

// The rewards arrive, then one save transaction holds the profile and the village, and the gains
// are reported as the challenges' in the order coins, runes, influence (experience and tiles not).
// A second press pays nothing, claims nothing and sends nothing more; the button is off.
TEST_F(ChallengeCellTest, ARowClaimsPaysAndSavesAtThePressAndReportsOnce) {
    ChallengeDefinition* challenge = Add(30, 0, 0);
    challenge->mvRewards = {{4, 3}, {2, 2}};
    challenge->mvRewards.push_back({1, 40});  // beyond the two shown, still reported
    RowCell* cell = Row(challenge);
    ASSERT_TRUE(cell);
    Profile* profile = Profile::GetInstance();
    const int runes = profile->GetCurrencyValue(kCurrencyRunes);
    const size_t reportsBefore = mpAnalytics->GetReports().size();
    CloudSaveManager::GetInstance()->enableSaveDumping();
    testsupport::ContainerWrites writes;
    ASSERT_TRUE(writes.Works());
    writes.Take();
    EventLog refresh({kVRNEventRefreshGenericChallenges, kVRNEventRefreshStoryChallenges});
    engine::RefPtr<SRRewardButton> button(cell->GetRewardButton());
    testsupport::tap(challengetest::WorldCentre(button.get()));
    EXPECT_TRUE(cell->IsClaimed());
    EXPECT_FALSE(button->isEnabled()) << "the row's button is off once pressed";
    // Claimed and paid in one write at the press, before any frame lets a drop land.
    EXPECT_EQ(mpVillageManager->miClaims, 1);
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyRunes), runes + 2);
    EXPECT_EQ(writes.Take(), 1) << "the claim and its payment in one transaction";
    button->activate();
    cell->ClaimRewardCallback(button.get());
    Run(3.f);
    EXPECT_EQ(mpVillageManager->miClaims, 1);
    EXPECT_EQ(refresh.total(), 1);
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyRunes), runes + 2);
    EXPECT_EQ(writes.Take(), 0) << "the landing drops save nothing more";
    std::vector<std::string> gains;
    const auto& reports = mpAnalytics->GetReports();
    for (size_t i = reportsBefore; i < reports.size(); ++i)
        if (reports[i].miType == kFuseboxxEventCurrencyGained) {
            gains.push_back(reports[i].msParameterValue);
            EXPECT_EQ(reports[i].mmVariables.at("Challenges"),
                      reports[i].msParameterValue == FuseboxxHelper::ConvertCurrencyTypeToString(kCurrencyCoins)   ? 40
                      : reports[i].msParameterValue == FuseboxxHelper::ConvertCurrencyTypeToString(kCurrencyRunes) ? 2
                                                                                                                   : 3);
        }
    EXPECT_EQ(gains, (std::vector<std::string>{FuseboxxHelper::ConvertCurrencyTypeToString(kCurrencyCoins),
                                               FuseboxxHelper::ConvertCurrencyTypeToString(kCurrencyRunes),
                                               FuseboxxHelper::ConvertCurrencyTypeToString(kCurrencyInfluence)}));
}

// A row of a challenge its manager already claimed (a notice claimed it first) claims nothing.
TEST_F(ChallengeCellTest, AClaimedChallengeIsNotClaimedAgain) {
    ChallengeDefinition* challenge = Add(40, 3, 0);
    challenge->miState = 4;
    RowCell* cell = Row(challenge);
    ASSERT_TRUE(cell);
    EventLog refresh({kVRNEventRefreshGenericChallenges, kVRNEventRefreshStoryChallenges});
    cell->ClaimRewardCallback(cell->GetRewardButton());
    Run(0.1f);
    EXPECT_EQ(mpCaravanManager->miClaims, 0);
    EXPECT_EQ(refresh.total(), 0);
}

// A finished row and an open one: their borders differ, and the amounts and icons stand right-
// aligned at 0.95 of the row.
TEST_F(ChallengeCellTest, Picture) {
    ChallengeDefinition* finished = Add(50, 0, 0, 5);
    ChallengeDefinition* open = Add(51, 0, 0, 2);
    open->mvRewards = {{2, 3}, {4, 12}};
    RowCell* top = RowCell::create(finished, false);
    RowCell* bottom = RowCell::create(open, false);
    ASSERT_TRUE(top && bottom);
    // The page the rows stand on.
    scene()->addChild(engine::LayerColor::create(engine::Color4B(236, 222, 196, 255)), 5);
    top->setPosition(290.f, 420.f);
    bottom->setPosition(290.f, 260.f);
    scene()->addChild(top, 10);
    scene()->addChild(bottom, 10);
    Run(0.1f);
    auto renderer = testsupport::screenshotRunningScene("challenge_rows");
    ASSERT_TRUE(renderer);
    // The borders' edges, left middle of each row.
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(292, 480), "tile_border_08.png"));
    EXPECT_FALSE(testsupport::showsFrame(renderer->readPixel(292, 320), "tile_border_08.png"));
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(292, 320), "tile_border_06.png"));
    for (RowCell* row : {top, bottom}) {
        engine::Node* strip = row->GetStrip();
        const Vec2 right = strip->convertToWorldSpace(Vec2(strip->getContentSize().width, 23.f));
        EXPECT_NEAR(right.x, 290.f + 0.95f * RowCell::kWidth, 0.5f);
        // The last child is the second reward's icon, ending 4 before the strip's right edge.
        engine::Node* icon = strip->getChildren().back();
        const Vec2 iconCentre = challengetest::WorldCentre(icon);
        EXPECT_TRUE(
            testsupport::showsFrame(renderer->readPixel(static_cast<int>(iconCentre.x), static_cast<int>(iconCentre.y)),
                                    row == top ? "gui_exp_star_01.png" : "gui_influence_02.png"));
    }
}

}  // namespace
