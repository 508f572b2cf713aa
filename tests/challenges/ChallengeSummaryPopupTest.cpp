// The challenge summary on a running scene: the completion level by progress (caravan and royal
// quest), what each level shows and plays (the small ribbons, the influence icon, the bursts every
// half second), the task icon and its counters, no popup without a payload, its one button, and the
// pictures at levels 100 and 0.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "challenges/ChallengeSummaryPopup.h"
#include "core/effects/VRNParticle.h"
#include "engine/anim/AnimationNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "tests/challenges/ChallengeScreenFixture.h"
#include "ui/SRButton.h"
#include "ui/SRScale9Node.h"

namespace {

using challengetest::ChallengeScreenTest;
using challengetest::CollectTexts;
using challengetest::WorldCentre;

class ChallengeSummaryTest : public ChallengeScreenTest {
protected:
    /// Asked for as the board scene does, and shown.
    ChallengeSummaryPopup* Open(ChallengeDefinition* challenge, bool royalQuest = false) {
        if (!scene()->TryToAddPopup(kSRPopupTypeChallengeSummary, new ChallengeSummaryPopupData(challenge, royalQuest),
                                    false))
            return nullptr;
        auto* popup = dynamic_cast<ChallengeSummaryPopup*>(scene()->GetTopmostPopup());
        Run(0.7f);
        return popup;
    }
    /// The distinct bursts seen on the scene over `seconds`, looked at every 0.1 s.
    size_t BurstsOver(float seconds) {
        std::set<VRNParticle*> seen = Particles();
        for (float t = 0.f; t < seconds; t += 0.1f) {
            Run(0.1f);
            for (VRNParticle* particle : Particles()) seen.insert(particle);
        }
        return seen.size();
    }
    static bool Shows(engine::Node* node, const char* frame) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->getSpriteFrame() &&
               sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
};

// A challenge is complete only at its objective (an objective of 0 counts as reached); a royal
// quest is 10 up to 10 %, 20 up to 20 %, 100 above.
TEST_F(ChallengeSummaryTest, TheCompletionLevelFollowsTheProgress) {
    struct Case {
        int current;
        int objective;
        bool royal;
        int level;
    };
    const Case cases[] = {{5, 5, false, 100},  {4, 5, false, 0},     {0, 5, false, 0},  {7, 5, false, 100},
                          {0, 0, false, 100},  {1, 10, true, 10},    {0, 10, true, 10}, {15, 100, true, 20},
                          {20, 100, true, 20}, {21, 100, true, 100}, {3, 0, true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.objective) + (c.royal ? " royal" : ""));
        EXPECT_EQ(ChallengeSummaryPopup::CompletionLevel(c.current, c.objective, c.royal), c.level);
    }
}

// A caravan challenge at its objective: level 100 with both small ribbons, the influence icon, its
// text and sound, and a burst every 0.5 s.
TEST_F(ChallengeSummaryTest, AFinishedCaravanChallengeCelebrates) {
    ChallengeDefinition* caravan = Add(1, 3, 0, 5);
    ChallengeSummaryPopup* popup = Open(caravan);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetCompletionLevel(), 100);
    ASSERT_TRUE(popup->GetRibbonLeft() && popup->GetRibbonRight());
    EXPECT_TRUE(popup->GetRibbonLeft()->isVisible());
    EXPECT_TRUE(popup->GetRibbonRight()->isVisible());
    EXPECT_LT(popup->GetRibbonLeft()->getScaleX(), 0.f) << "the left one mirrored";
    EXPECT_NE(popup->GetInfluenceIcon(), nullptr);
    ASSERT_NE(popup->GetStatusLabel(), nullptr);
    EXPECT_EQ(popup->GetStatusLabel()->getString(), "Splendid!");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"sfx_43.aac", "sfx_151.aac"}));
    EXPECT_FLOAT_EQ(popup->GetPanel()->getScale(), 1.f) << "the panel's growth is over";
    EXPECT_GE(BurstsOver(1.05f), 3u) << "one at once, then every half second";

    auto renderer = testsupport::screenshotRunningScene("challenge_summary_100");
    ASSERT_TRUE(renderer);
    const engine::Vec2 influence = WorldCentre(popup->GetInfluenceIcon());
    EXPECT_TRUE(testsupport::showsFrame(
        renderer->readPixel(static_cast<int>(influence.x), static_cast<int>(influence.y)), "gui_influence.png"));
    for (engine::Node* ribbon :
         {static_cast<engine::Node*>(popup->GetRibbonLeft()), static_cast<engine::Node*>(popup->GetRibbonRight())}) {
        const engine::Vec2 at = WorldCentre(ribbon);
        EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(static_cast<int>(at.x), static_cast<int>(at.y)),
                                            "ribbon_01_end_60x100.png"));
    }
}

// Below the objective: level 0, "Try again!", no small ribbons, no influence, no bursts and no
// second sound.
TEST_F(ChallengeSummaryTest, AnUnfinishedCaravanChallengeAsksToTryAgain) {
    ChallengeDefinition* caravan = Add(2, 3, 7, 3);  // objective id -1: the group of tiles
    ChallengeSummaryPopup* popup = Open(caravan);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetCompletionLevel(), 0);
    EXPECT_EQ(popup->GetRibbonLeft(), nullptr);
    EXPECT_EQ(popup->GetRibbonRight(), nullptr);
    EXPECT_EQ(popup->GetInfluenceIcon(), nullptr);
    EXPECT_EQ(popup->GetStatusLabel()->getString(), "Try again!");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sfx_43.aac"});
    EXPECT_EQ(BurstsOver(1.05f), 0u);
    ASSERT_TRUE(Shows(popup->GetTaskIcon(), "puzzle_group_0_2.png"));
    std::vector<std::string> counters;
    CollectTexts(popup->GetCounters(), &counters);
    EXPECT_EQ(counters, (std::vector<std::string>{"3", "/", "5"}));

    auto renderer = testsupport::screenshotRunningScene("challenge_summary_0");
    ASSERT_TRUE(renderer);
    const engine::Vec2 icon = WorldCentre(popup->GetTaskIcon());
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(static_cast<int>(icon.x), static_cast<int>(icon.y)),
                                        "puzzle_group_0_2.png"));
    // Where level 100 puts the influence icon, the panel's top shows none.
    const float top =
        popup->GetPanel()
            ->convertToWorldSpace(engine::Vec2(0.f, popup->GetPanel()->getContentSize().height - 14.f - 14.f))
            .y;
    EXPECT_FALSE(testsupport::showsFrame(renderer->readPixel(static_cast<int>(icon.x), static_cast<int>(top)),
                                         "gui_influence.png"));
}

// The task's own icon for an objective id or type 25; a task with no icon shows neither icon nor
// counters.
TEST_F(ChallengeSummaryTest, TheTaskIconAndItsCounters) {
    ChallengeDefinition* pirate = Add(3, 3, 25, 2);
    ChallengeSummaryPopup* popup = Open(pirate);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shows(popup->GetTaskIcon(), "sea_puzzle_pirate_01.png"));
    EXPECT_NE(popup->GetCounters(), nullptr);
    popup->ContinueButtonClickedCallback(nullptr);
    Run(1.f);

    ChallengeDefinition* none = Add(4, 3, 17, 2);
    none->miObjectiveID = 9;  // names no board
    popup = Open(none);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTaskIcon(), nullptr);
    EXPECT_EQ(popup->GetCounters(), nullptr);
}

// The board scene's payload is what builds it: none, no popup.
TEST_F(ChallengeSummaryTest, WithoutAPayloadNoSummaryIsBuilt) {
    EXPECT_FALSE(scene()->TryToAddPopup(kSRPopupTypeChallengeSummary, nullptr, false));
    EXPECT_FALSE(
        scene()->TryToAddPopup(kSRPopupTypeChallengeSummary, new ChallengeSummaryPopupData(nullptr, false), false));
    EXPECT_EQ(scene()->GetTopmostPopup(), nullptr);
    EXPECT_EQ(ChallengeSummaryPopup::create(scene(), nullptr, false), nullptr);
}

// A royal quest reads the quest's relative progress (none running: 0, level 10).
TEST_F(ChallengeSummaryTest, ARoyalQuestReadsTheQuestsProgress) {
    ChallengeDefinition* goal = Add(5, 4, 0, 5);
    ChallengeSummaryPopup* popup = Open(goal, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetCurrentCount(), 0);
    EXPECT_EQ(popup->GetCompletionLevel(), 10);
    EXPECT_EQ(popup->GetStatusLabel()->getString(), "Good start!");
    EXPECT_EQ(popup->GetRibbonLeft(), nullptr);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"sfx_43.aac", "sfx_152.aac"}));
}

// Its OK closes it.
TEST_F(ChallengeSummaryTest, ItsButtonClosesIt) {
    ChallengeSummaryPopup* popup = Open(Add(6, 3, 0, 5));
    ASSERT_NE(popup, nullptr);
    engine::Node* button = popup->GetMenu()->getChildren().front();
    testsupport::tap(WorldCentre(button));
    Run(1.f);
    EXPECT_EQ(scene()->GetTopmostPopup(), nullptr);
}

}  // namespace
