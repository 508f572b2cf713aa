/*
 * Checks the list of active challenges in the board's info panel, first as a node of its own and
 * then inside the info node that holds it. Challenges are registered with the manager before the
 * node is made, because the node takes its list at creation and notices later ones only when it
 * reloads. The tests then drive it by taps, direct handler calls or events, and let the harness
 * run for as long as a slide or a delayed reload takes. Results are read back from labels,
 * indices, visibility and positions, and in places from the pixels of a screenshot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/BoardTestSupport.h"
#include "board/GameRuleset.h"
#include "challenges/CaravanChallengeManager.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeRepresentationNode.h"
#include "challenges/NoChallengesTextField.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "harness/Screenshot.h"
#include "modes/ModesPixelSupport.h"
#include "modes/inventory/VillageInventoryInfoNode.h"
#include "profile/Profile.h"

namespace {

using Challenges = VillageInventoryInfoNode::ActiveChallengesNode;

const engine::Color4B kTextBrown(97, 62, 34, 255);

// Pixels of about the colour inside a rectangle of the picture.
int CountNear(const engine::SoftwareRenderer& picture, const engine::Color4B& colour, int x0, int y0, int x1, int y1,
              int tolerance = 40) {
    // The upper bounds are exclusive: 13 to 300 covers the columns 13 to 299. Each match adds one
    // to the count.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += modestest::Near(picture.readPixel(x, y), colour, tolerance);
    return n;
}

// Sets up the singletons the node depends on and a running scene to hold it. Add() registers
// challenges and Make() builds the node, so a test calls them in that order unless it is after the
// empty list or a reload.
class ActiveChallenges : public ::testing::Test {
protected:
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        Profile::Create();
        LocalisationManager::Create();
        // Asked before Create(), since afterwards an instance exists either way. TearDown removes
        // the manager only if this fixture made it.
        mbOwnManager = ChallengeManager::GetInstance() == nullptr;
        mpManager = ChallengeManager::Create();
        mpScene = engine::Scene::create();
        mWorld.Harness().runScene(mpScene);
    }
    void TearDown() override {
        // A manager that was there before the fixture outlives it, so its challenges are taken out
        // of the active state here, or the next test would list them too.
        for (ChallengeDefinition* challenge : mvAdded) challenge->miState = 0;
        // An empty scene replaces the test's own while the managers still exist, so the nodes do
        // not outlast the singletons they read.
        mWorld.Harness().runScene(engine::Scene::create());
        if (mbOwnManager) ChallengeManager::Cleanup();
        LocalisationManager::Cleanup();
        Profile::Cleanup();
        Loading::sbSaveInitialized = false;
    }
    // An active caravan challenge to collect a tile kind, 5 of 20 done.
    ChallengeDefinition* Add(int id, int tile) {
        auto* challenge = new ChallengeDefinition();
        challenge->miID = id;
        challenge->meChallengeType = 2;
        challenge->meChallengeMode = 3;
        challenge->miState = 1;
        challenge->miObjectiveID = tile;
        challenge->miObjectiveCount = 20;
        challenge->miCurrentCount = 5;
        challenge->msTextKey = "challenge_text_2";
        challenge->miTier = 990;
        // A refused challenge still belongs to this method and is deleted. The one the manager
        // holds under that id takes its place; it gets the state and tier, while its objective and
        // counts stay as they are.
        if (!mpManager->AddNewChallenge(challenge)) {
            delete challenge;
            challenge = mpManager->GetChallenge(id);
            challenge->miState = 1;
            challenge->miTier = 990;
        }
        mvAdded.push_back(challenge);
        // The tier of a caravan at its obstacle, without the events that reset its counts.
        mpManager->GetCaravanChallengeManager()->ActivateTier(990, false);
        return challenge;
    }
    // Builds the node from the challenges active at this moment, in the size the info node gives
    // it on a caravan board. The result may be null, which each test asserts before use.
    Challenges* Make() {
        Challenges* node = Challenges::create(3, engine::Size(300.f, 116.f), -1);
        if (node) mpScene->addChild(node);
        return node;
    }
    boardtest::SampleWorld mWorld;
    ChallengeManager* mpManager = nullptr;
    bool mbOwnManager = false;
    engine::Scene* mpScene = nullptr;
    // In the order of the Add() calls, so mvAdded[0] is the test's first challenge. The pointers
    // are not deleted here.
    std::vector<ChallengeDefinition*> mvAdded;
};

TEST_F(ActiveChallenges, WithoutChallengesTheTextAndHintStand) {
    Challenges* node = Make();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetView(), nullptr);
    ASSERT_NE(node->GetNoChallengesText(), nullptr);
    ASSERT_NE(node->GetHintLabel(), nullptr);
    EXPECT_EQ(node->GetHintLabel()->getString(), LocalisationManager::GetInstance()->GetValue("info_missions_t2"));
    // An empty list answers 0 as well, so an index of 0 alone does not tell that a challenge
    // matched.
    EXPECT_EQ(node->GetChallengeIndexByPuzzleDef(Config::GetInstance()->GetGlobalPuzzleDefinition(1)), 0);
    auto picture =
        testsupport::screenshotNode(node, 300, 116, "board_info_no_challenges", engine::Color4B(232, 220, 200, 255));
    EXPECT_GT(CountNear(*picture, engine::Color4B(99, 63, 39, 255), 13, 30, 300, 116), 20) << "the header and text";
    // The hint's colour is only about 50 per channel away from the ground of (232, 220, 200), so
    // the tolerance drops from 40 to 12 to keep the two well apart.
    EXPECT_GT(CountNear(*picture, engine::Color4B(183, 167, 152, 255), 13, 1, 300, 28, 12), 5) << "the hint line";
}

TEST_F(ActiveChallenges, OneChallengeShowsItsRowWithoutPager) {
    Add(9101, 1);
    Challenges* node = Make();
    ASSERT_NE(node, nullptr);
    ChallengeRepresentationNode* view = node->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(node->GetPageLabel(), nullptr);
    EXPECT_EQ(node->GetProgressLabel(), nullptr);
    LocalisationManager* texts = LocalisationManager::GetInstance();
    // The text names the objective and then what is left, not what is done: 20 wanted with 5
    // collected leaves 15.
    const std::string expected = texts->GetValue("challenge_text_2") + " 20 " + texts->GetValue("ch_left_1") + "15" +
                                 texts->GetValue("ch_left_2");
    EXPECT_EQ(view->GetLabel()->getString(), expected);
    // Changing the count does not touch the label by itself; the update call rewrites it in the
    // existing row, which is why the view fetched earlier stays usable. At 20 of 20 the remainder
    // gives way to the done text.
    mvAdded[0]->miCurrentCount = 20;
    node->UpdateActiveChallengesDescriptions();
    EXPECT_EQ(view->GetLabel()->getString(), texts->GetValue("challenge_text_2") + " 20 " + texts->GetValue("ch_done"));
    // Back to 5 of 20, so that the picture below shows an unfinished challenge.
    mvAdded[0]->miCurrentCount = 5;
    node->UpdateActiveChallengesDescriptions();

    // The row hangs from the top; the icon's centre is where fly-to animations start.
    EXPECT_FLOAT_EQ(view->getParent()->getPositionY() + view->getContentSize().height, 116.f);
    const engine::Vec2 icon = view->GetIconWorldPosition();
    EXPECT_EQ(node->GetResourceWorldPosition(Config::GetInstance()->GetGlobalPuzzleDefinition(1)->GetResource()), icon);
    // A resource that no shown challenge is about gives the zero vector, so callers get a position
    // even without a match.
    EXPECT_EQ(node->GetResourceWorldPosition(-5), engine::Vec2(0.f, 0.f));

    auto picture = testsupport::screenshotNode(node, 300, 116, "board_info_challenge", engine::Color4B(0, 0, 0, 255));
    // The picture covers just the node, so the icon's world position has to be turned into the
    // node's own coordinates before it can index pixels.
    const engine::Vec2 local = node->convertToNodeSpace(icon);
    // The pixel at x = 290 on the same height serves as the ground to compare with; the icon has
    // to differ from it.
    EXPECT_NE(picture->readPixel(static_cast<int>(local.x), static_cast<int>(local.y)),
              picture->readPixel(290, static_cast<int>(local.y)))
        << "the task icon";
    EXPECT_GT(CountNear(*picture, kTextBrown, static_cast<int>(local.x) + 30, 48, 300, 116), 20) << "the description";
    // The strip below y = 40 is where a pager or hint would stand. The tolerance is down to 10
    // because a single match fails the check.
    EXPECT_EQ(CountNear(*picture, kTextBrown, 0, 0, 300, 40, 10), 0) << "no pager, no hint";
}

// The label a royal-quest challenge shows beside its row; the progress it is handed is the royal
// quests' own count, which the hub answers once their manager joins it.
TEST_F(ActiveChallenges, TheRoyalQuestLabelShowsTheShareDoneRoundedUp) {
    const std::string collected = LocalisationManager::GetInstance()->GetValue("sq_collected");
    // If the text resolved to its own key, the comparisons below would pass without a real label
    // behind them.
    ASSERT_NE(collected, "sq_collected");
    struct Case {
        int progress, objective;
        const char* shown;
    };
    // The share is rounded up: 1 of 3 is 33.3 and shows 34. It is not capped, so 50 of 40 shows
    // 125, and an objective of zero or less shows 0 instead of being divided by.
    const Case cases[] = {{10, 40, " 25%"}, {0, 40, " 0%"},  {1, 3, " 34%"},   {40, 40, " 100%"},
                          {10, 0, " 0%"},   {10, -4, " 0%"}, {50, 40, " 125%"}};
    for (const Case& c : cases)
        EXPECT_EQ(Challenges::RoyalQuestProgressText(c.progress, c.objective), collected + c.shown)
            << c.progress << " of " << c.objective;
}

TEST_F(ActiveChallenges, ThreeChallengesPageAndSlideOneAtATime) {
    Add(9111, 1);
    Add(9112, 2);
    Add(9113, 3);
    Challenges* node = Make();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->GetChallenges().size(), 3u);
    ASSERT_NE(node->GetPageLabel(), nullptr);
    ASSERT_NE(node->GetHintLabel(), nullptr);
    EXPECT_EQ(node->GetPageLabel()->getString(), "1/3");
    EXPECT_EQ(node->GetHintLabel()->getString(), LocalisationManager::GetInstance()->GetValue("info_swap"));
    testsupport::screenshotNode(node, 300, 116, "board_info_challenges_paged", engine::Color4B(232, 220, 200, 255));

    // The middle of the 300 by 116 node. HandleTouch() takes a world position, hence the
    // conversion.
    node->HandleTouch(node->convertToWorldSpace(engine::Vec2(150.f, 60.f)));
    EXPECT_TRUE(node->IsSwapping());
    // Index and page label move on when the slide starts, not when the new row arrives, so they
    // already name the second challenge here.
    EXPECT_EQ(node->GetIndex(), 1);
    EXPECT_EQ(node->GetPageLabel()->getString(), "2/3");
    node->HandleTouch(node->convertToWorldSpace(engine::Vec2(150.f, 60.f)));
    EXPECT_EQ(node->GetIndex(), 1) << "a tap during the slide is ignored";
    // Long enough for the slide to end; until then further taps have no effect.
    mWorld.Harness().runFor(0.3f);
    EXPECT_FALSE(node->IsSwapping());
    EXPECT_FLOAT_EQ(node->GetView()->getPositionX(), 0.f) << "the incoming row arrived";
    node->HandleTouch(node->convertToWorldSpace(engine::Vec2(-40.f, 60.f)));
    EXPECT_FALSE(node->IsSwapping()) << "a tap outside";
    // Pages without a touch, so no position is tested. From index 1 the two calls go to 2 and then
    // round to 0.
    node->SwapChallenges();
    mWorld.Harness().runFor(0.3f);
    EXPECT_EQ(node->GetPageLabel()->getString(), "3/3");
    node->SwapChallenges();
    mWorld.Harness().runFor(0.3f);
    EXPECT_EQ(node->GetPageLabel()->getString(), "1/3") << "wraps around";

    // A chained kind brings its challenge forward without reloading the list.
    node->HandlePuzzleChained(Config::GetInstance()->GetGlobalPuzzleDefinition(3));
    EXPECT_EQ(node->GetIndex(), 2);
    EXPECT_EQ(node->GetPageLabel()->getString(), "3/3");
    node->HandlePuzzleChained(Config::GetInstance()->GetGlobalPuzzleDefinition(4));
    EXPECT_EQ(node->GetIndex(), 2) << "no challenge aims at it";
}

// A completion starts a wait of a second before the list is read again, and another completion
// within it starts the wait anew.
TEST_F(ActiveChallenges, CompletionsWithinASecondReloadOnce) {
    Add(9121, 1);
    Challenges* node = Make();
    ASSERT_NE(node, nullptr);
    // The handler accepts null and still starts the wait.
    node->HandleChallengeCompleted(nullptr);
    mWorld.Harness().runFor(0.6f);
    Add(9122, 2);
    node->HandleChallengeCompleted(nullptr);
    mWorld.Harness().runFor(0.6f);
    // By now 1.2 s have passed since the first completion but 0.6 s since the second. Without the
    // restart the list would already hold both challenges.
    EXPECT_EQ(node->GetChallenges().size(), 1u) << "the second completion restarted the wait";
    // This brings the time since the second completion to 1.1 s, just past the wait.
    mWorld.Harness().runFor(0.5f);
    EXPECT_EQ(node->GetChallenges().size(), 2u);
    // The state change shows only once the list is rebuilt, which Reset() does at once, without
    // the second's wait.
    mvAdded[0]->miState = 3;
    node->Reset(0, true);
    EXPECT_EQ(node->GetChallenges().size(), 1u) << "finished challenges leave the list";
}

// Runs the same node inside its owner, where events rather than direct calls reach it.
TEST_F(ActiveChallenges, TheInfoNodeOfACaravanBoardShowsTheChallenges) {
    Add(9131, 1);
    GameRuleset ruleset(nullptr, kRulesetCaravan);
    ruleset.mbVillageResources = false;
    VillageInventoryInfoNode* info =
        VillageInventoryInfoNode::create(nullptr, nullptr, &ruleset, engine::Size(312.f, 128.f));
    ASSERT_NE(info, nullptr);
    mpScene->addChild(info);
    EXPECT_EQ(info->GetBackpack(), nullptr);
    Challenges* node = info->GetActiveChallenges();
    ASSERT_NE(node, nullptr);
    // The info node of 312 by 128 leaves 12 in each direction: 312 - 12 = 300 and 128 - 12 = 116.
    EXPECT_EQ(node->getContentSize(), engine::Size(300.f, 116.f));
    EXPECT_EQ(node->getPosition(), engine::Vec2(4.f, 8.f));
    Puzzle* wheat = mWorld.Tile(1);
    sendEvent(new VRNEventPuzzleChained(new PuzzleChainedData(wheat, true, false)));
    EXPECT_TRUE(node->isVisible());
    EXPECT_FALSE(info->GetCountersHolder()->isVisible()) << "no resource counters on a caravan board";
    EXPECT_TRUE(info->GetCounterValues().empty());
    sendEvent(new VRNEventCollectCancelled());
    // The two holders are switched by hand, so the return to the challenges half a second after
    // the cancelled chain can be observed.
    info->GetDescriptionHolder()->setVisible(true);
    node->setVisible(false);
    mWorld.Harness().runFor(0.6f);
    EXPECT_TRUE(node->isVisible()) << "back to the challenges after half a second";
    EXPECT_EQ(info->GetResourceIconPosition(wheat->GetDefinition()->GetResource()),
              node->GetView()->GetIconWorldPosition());

    // A completed challenge: its row's counters refresh, and a second later the list reloads.
    Add(9132, 2);
    // Neither event may start a reload. Challenge 9132 is active but not yet listed, so a reload
    // would show as a second entry after the 1.1 s.
    sendEvent(new VRNEvent("done", kVRNEventChallengeCompleted, new VRNEventData<int>(424242)));
    sendEvent(new VRNEvent("done", kVRNEventChallengeCompleted));
    mWorld.Harness().runFor(1.1f);
    EXPECT_EQ(node->GetChallenges().size(), 1u) << "an unknown challenge, or none named, changes nothing";
    // Challenge 9131 is in the list, so this one starts the wait. It is still active when the list
    // is read again, and 9132 joins it.
    sendEvent(new VRNEvent("done", kVRNEventChallengeCompleted, new VRNEventData<int>(9131)));
    mWorld.Harness().runFor(1.1f);
    EXPECT_EQ(node->GetChallenges().size(), 2u);
    info->GetDescriptionHolder()->setVisible(true);
    // This event switches at once: the checks follow without running the harness.
    sendEvent(new VRNEvent("challenges", kVRNEventChangeInventoryNodeToActiveChallenges));
    EXPECT_TRUE(node->isVisible());
    EXPECT_FALSE(info->GetDescriptionHolder()->isVisible());
    // The ruleset is a local of this test and the scene lives until TearDown, so the node that was
    // given its address has to leave the scene first.
    info->removeFromParentAndCleanup(true);
}

}  // namespace
