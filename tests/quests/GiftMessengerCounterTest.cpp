// The messenger counter of the player's own leaderboard row: the counts, the next-in text and the
// countdown, and the refresh it arms for one second after the next messenger is due.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/TimeTestSupport.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"
#include "harness/SampleGameData.h"
#include "harness/Screenshot.h"
#include "profile/CloudSaveManager.h"
#include "quests/GiftMessengerCounter.h"
#include "quests/GiftMessengerManager.h"
#include "ui/TimerLabel.h"

namespace {

class MessengerCounter : public ::testing::Test {
protected:
    void SetUp() override {
        mbOwnBus = !VRNEventManager::Manager();
        VRNEventManager::Create();
        mpConfig = testsupport::LoadSampleGameData({});
        mpConfig->miAmbasadors = 3;
        mpConfig->miAmbasadorTimer = 90;
        CloudSaveManager::GetInstance()->removeCache(GiftMessengerManager::kDocumentName, true);
        GiftMessengerManager::Create();
        harness.runScene(engine::Scene::create());
    }
    void TearDown() override {
        if (mCounter) mCounter->removeFromParent();
        mCounter = nullptr;
        GiftMessengerManager::Cleanup();
        CloudSaveManager::GetInstance()->removeCache(GiftMessengerManager::kDocumentName, true);
        testsupport::UnloadSampleGameData();
        if (mbOwnBus) VRNEventManager::Cleanup();
    }
    static GiftMessengerManager* gifts() { return GiftMessengerManager::GetInstance(); }
    GiftMessengerCounter* counter() {
        if (!mCounter) {
            mCounter = GiftMessengerCounter::createUsingSaveData();
            // In a running scene, so that its refresh and the countdown run.
            engine::Director::getInstance()->getRunningScene()->addChild(mCounter.get());
        }
        return mCounter.get();
    }
    std::string counts() { return counter()->GetCountsLabel()->getString(); }
    /// Wall clock and frames advance together.
    void run(int seconds) {
        for (int i = 0; i < seconds * 4; ++i) {
            if (i % 4 == 0) ++time.clock.now;
            time.manager->update(0.25f);
            harness.runFor(0.25f, 0.25f);
        }
    }

    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    Config* mpConfig = nullptr;
    bool mbOwnBus = false;
    engine::RefPtr<GiftMessengerCounter> mCounter;
};

TEST_F(MessengerCounter, AllAtHomeShowsTheCountsAloneCentred) {
    GiftMessengerCounter* node = counter();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getContentSize().width, 85.f);
    EXPECT_EQ(counts(), "3/3");
    EXPECT_EQ(node->GetCountsLabel()->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(node->GetCountsLabel()->getPosition(), engine::Vec2(42.5f, node->getContentSize().height * 0.5f));
    EXPECT_FALSE(node->GetNextInLabel()->isVisible());
    EXPECT_FALSE(node->GetTimerLabel()->isVisible());
    EXPECT_EQ(node->GetTimerLabel()->getSeconds(), 0.f);
}

TEST_F(MessengerCounter, OneOfThreeCountsDownToTheNextReturnAndRefreshesASecondAfterIt) {
    ASSERT_TRUE(gifts()->scheduleNewAmbassador());  // back in 90 s
    ASSERT_TRUE(gifts()->scheduleNewAmbassador());  // back in 180 s
    GiftMessengerCounter* node = counter();
    EXPECT_EQ(counts(), "1/3");
    EXPECT_TRUE(node->GetNextInLabel()->isVisible());
    EXPECT_EQ(node->GetNextInLabel()->getString(), LocalisationManager::GetInstance()->GetValue("hq_next_in"));
    EXPECT_TRUE(node->GetTimerLabel()->isVisible());
    EXPECT_EQ(node->GetTimerLabel()->getString(), "00:01:30");
    EXPECT_EQ(node->GetCountsLabel()->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    // Stacked: timer at the bottom, the text on it, the counts on top.
    EXPECT_EQ(node->GetTimerLabel()->getPosition(), engine::Vec2(42.5f, 0.f));
    EXPECT_FLOAT_EQ(node->GetNextInLabel()->getPosition().y, node->GetTimerLabel()->getBoundingBox().getMaxY());
    EXPECT_GT(node->GetCountsLabel()->getPosition().y, node->GetNextInLabel()->getPosition().y);

    // Drawn with a margin on each side, so that a label wider than the counter would show.
    node->setPosition(20.f, 4.f);
    const int height = static_cast<int>(node->getContentSize().height) + 8;
    auto renderer = testsupport::screenshotNode(node, 125, height, "gift_counter", {40, 30, 24, 255});
    node->setPosition(0.f, 0.f);
    const engine::Color4B background{40, 30, 24, 255};
    int green = 0, tan = 0, left = 125, right = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 125; ++x) {
            const engine::Color4B pixel = renderer->readPixel(x, y);
            if (pixel == background) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            if (pixel.g > 120 && pixel.r > 100 && pixel.b < 90) ++green;
            if (pixel.r > 120 && pixel.g > 100 && pixel.b > 80) ++tan;
        }
    EXPECT_GT(green, 80) << "the counts' and the timer's green";
    EXPECT_GT(tan, 20) << "the next-in text";
    EXPECT_GE(left, 20) << "inside the counter's 85 points";
    EXPECT_LT(right, 20 + 85) << "inside the counter's 85 points";
    EXPECT_LE(node->GetTimerLabel()->getBoundingBox().size.width, 85.f);

    run(30);
    EXPECT_EQ(node->GetTimerLabel()->getString(), "00:01:00") << "counting down";
    run(60);
    EXPECT_EQ(counts(), "1/3") << "not before a second after the return";
    run(2);
    EXPECT_EQ(counts(), "2/3");
}

TEST_F(MessengerCounter, ANextReturnInThePastIsRetriedWithinASecondUntilTheMessengerIsHome) {
    ASSERT_TRUE(gifts()->scheduleNewAmbassador());
    time.clock.now += 100;  // the time manager has not run since
    EXPECT_EQ(counts(), "2/3");
    harness.runFor(1.f);
    EXPECT_EQ(gifts()->miFreeMessengers, 3);
    EXPECT_EQ(counts(), "3/3");
    EXPECT_FALSE(counter()->GetTimerLabel()->isVisible());
}

// None, one and every messenger at home: the counts, whether the countdown shows and to which
// return, and what one more messenger asked for leaves behind.
TEST_F(MessengerCounter, TheFreeCountFollowsTheMessengersOutAndHome) {
    const struct {
        int sent;
        const char* counts;
        bool timer;
        const char* countdown;
        const char* afterFirstReturn;
    } cases[] = {
        {3, "0/3", true, "00:01:30", "1/3"}, {2, "1/3", true, "00:01:30", "2/3"}, {0, "3/3", false, "", "3/3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counts);
        // Every messenger home and a manager made anew, so each case is timed from its own start.
        gifts()->debugRewindMessengers();
        if (mCounter) mCounter->removeFromParent();
        mCounter = nullptr;
        GiftMessengerManager::Cleanup();
        CloudSaveManager::GetInstance()->removeCache(GiftMessengerManager::kDocumentName, true);
        GiftMessengerManager::Create();
        for (int i = 0; i < c.sent; ++i) ASSERT_TRUE(gifts()->scheduleNewAmbassador());
        EXPECT_EQ(gifts()->miFreeMessengers, 3 - c.sent);
        // With none at home no messenger leaves and nothing is counted.
        if (c.sent == 3) {
            EXPECT_FALSE(gifts()->scheduleNewAmbassador());
            EXPECT_EQ(gifts()->miFreeMessengers, 0);
        }
        EXPECT_EQ(counts(), c.counts);
        EXPECT_EQ(counter()->GetTimerLabel()->isVisible(), c.timer);
        EXPECT_EQ(counter()->GetNextInLabel()->isVisible(), c.timer);
        if (c.timer) {
            EXPECT_EQ(counter()->GetTimerLabel()->getString(), c.countdown);
        }
        run(92);  // a second past the first return
        EXPECT_EQ(counts(), c.afterFirstReturn);
        if (c.sent >= 2) {
            // The second was due 90 s after the first.
            EXPECT_GT(counter()->GetTimerLabel()->getSeconds(), 85.f);
            EXPECT_LE(counter()->GetTimerLabel()->getSeconds(), 90.f);
        }
    }
}

TEST_F(MessengerCounter, GivenNumbersAreShownAsGiven) {
    const struct {
        int seconds, free, total;
        const char* counts;
        bool timer;
    } cases[] = {{0, 0, 3, "0/3", true}, {3661, 2, 5, "2/5", true}, {0, 4, 4, "4/4", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counts);
        counter()->setData(c.seconds, c.free, c.total);
        EXPECT_EQ(counts(), c.counts);
        EXPECT_EQ(counter()->GetTimerLabel()->isVisible(), c.timer);
        EXPECT_EQ(counter()->GetNextInLabel()->isVisible(), c.timer);
        if (c.timer) {
            EXPECT_EQ(counter()->GetTimerLabel()->getSeconds(), static_cast<float>(c.seconds));
        }
    }
}

}  // namespace
