// The achievement banner on a running scene: its width for achievements and badges, the popup-shown
// mark on entry, its 1.9 s with the way out starting 1.5 s in, the reward mark it leaves on the
// almanac's achievements tab, touches passing through it, and its picture with each trophy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "core/startup/Loading.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "harness/EventLog.h"
#include "harness/InputHelper.h"
#include "harness/SampleGameData.h"
#include "harness/Screenshot.h"
#include "notifications/AchievementDoneNotification.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "tests/core/SceneTestSupport.h"

namespace {

using engine::Vec2;

class AchievementBannerTest : public ::testing::Test {
protected:
    AchievementBannerTest() {
        Loading::sbSaveInitialized = true;
        CloudSaveManager::GetInstance()->deleteWholeSave();
        testsupport::LoadSampleGameData({"Atlases/gui.plist"});
        mpAchievements = AchievementManager::Create();
    }
    ~AchievementBannerTest() override {
        mFixture.scene()->removeAllChildren();
        testsupport::UnloadSampleGameData();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        Loading::sbSaveInitialized = false;
    }

    /// A done achievement of the level (or a badge tier), owned by the achievement manager.
    AchievementDefinition* Add(int id, int level, bool badge, const std::string& nameKey = "shop_title",
                               const std::string& textKey = "shop_title", int target = 25) {
        auto* record =
            new AchievementDefinition(id, nameKey, textKey, level, 1, 10, false, target, 0, 1000, 0, "", badge);
        record->mbIsDone = true;
        mpAchievements->AddAchievement(record);
        return record;
    }
    /// Placed and shown as the notification manager does: out of sight above the top edge.
    engine::RefPtr<AchievementDoneNotification> Show(AchievementDefinition* record) {
        engine::RefPtr<AchievementDoneNotification> banner(AchievementDoneNotification::create(record));
        if (!banner) return banner;
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        banner->setAnchorPoint(0.5f, 0.f);
        banner->setPosition(window.width * 0.5f, window.height);
        banner->setTag(PNManager::GetAchievementTag());
        mFixture.scene()->addChild(banner.get());
        banner->Show(mFixture.scene());
        return banner;
    }
    void Run(float seconds) { mFixture.harness().runFor(seconds); }
    static float WidthOf(const engine::Node* node) { return node ? node->getContentSize().width : 0.f; }

    scenetest::SceneFixture mFixture;
    AchievementManager* mpAchievements = nullptr;
};

TEST_F(AchievementBannerTest, NoRecordNoBanner) { EXPECT_FALSE(AchievementDoneNotification::create(nullptr)); }

// An achievement's banner is as wide as its wider text, a badge's as its title or its line, gap and
// count together, whichever is wider; 72 points and the icon more, and 14 for the background's ends.
TEST_F(AchievementBannerTest, TheWidthFollowsTheWiderText) {
    struct Case {
        bool badge;
        const char* textKey;
        bool lineWins;
    };
    const Case cases[] = {{true, "shop_title", false},
                          {true, "dialog_3_1", true},
                          {false, "shop_title", false},
                          {false, "dialog_3_1", true}};
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.badge ? "badge " : "achievement ") + c.textKey);
        AchievementDefinition* record = Add(++id, 2, c.badge, c.textKey, c.textKey);
        engine::RefPtr<AchievementDoneNotification> banner(AchievementDoneNotification::create(record));
        ASSERT_TRUE(banner);
        ASSERT_NE(banner->GetIcon(), nullptr);
        const float icon = banner->GetIcon()->getContentSize().width * banner->GetIcon()->getScaleX();
        EXPECT_FLOAT_EQ(banner->GetIcon()->getScaleX(), c.badge ? 1.f : 0.7f);
        const float title = WidthOf(banner->GetTitle());
        const float line = WidthOf(banner->GetLine()) + (c.badge ? 10.f + WidthOf(banner->GetCount()) : 0.f);
        EXPECT_EQ(line > title, c.lineWins);
        EXPECT_NEAR(banner->getContentSize().width, std::max(title, line) + 72.f + icon + 14.f, 0.5f);
        EXPECT_EQ(banner->GetTitle()->getString(), c.badge ? "Badge earned!" : "Achievement unlocked!");
        if (c.badge) {
            ASSERT_NE(banner->GetCount(), nullptr);
            EXPECT_EQ(banner->GetCount()->getString(), "25");
            EXPECT_EQ(banner->GetLine()->getString().back(), ':');
            EXPECT_NEAR(banner->GetCount()->getPositionX(),
                        banner->GetLine()->getPositionX() + WidthOf(banner->GetLine()) + 10.f, 0.01f);
        } else {
            EXPECT_EQ(banner->GetCount(), nullptr);
        }
        EXPECT_NEAR(banner->GetIcon()->getPositionX(), icon / 2.f + 36.f, 0.01f);
        EXPECT_NEAR(banner->GetLine()->getPositionX(), icon + 36.f + 14.f, 0.01f);
        EXPECT_FLOAT_EQ(banner->GetLine()->getPositionY(), 48.f);
        EXPECT_FLOAT_EQ(banner->GetTitle()->getPositionY(), 15.f);
    }
}

// An achievement of no trophy level shows no icon and still builds its banner.
TEST_F(AchievementBannerTest, ALevelWithoutATrophyShowsNoIcon) {
    engine::RefPtr<AchievementDoneNotification> banner(AchievementDoneNotification::create(Add(1, 9, false)));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->GetIcon(), nullptr);
    EXPECT_NEAR(banner->GetLine()->getPositionX(), 50.f, 0.01f);
}

// Counted as shown from its first frame; in 0.4 s down, 1.1 s still, from 1.5 s up, gone at 1.9 s.
TEST_F(AchievementBannerTest, TheBannerComesDownStaysAndLeavesOnItsOwn) {
    AchievementDefinition* record = Add(1, 1, false);
    mpAchievements->PostprocessAchievements();
    mpAchievements->RefreshAchievementsProgress();
    ASSERT_EQ(mpAchievements->GetPendingPopups().count(1), 1u);
    EventLog events({kVRNEventNotificationHidden, kVRNEventAlmanacTabStateChanged});
    engine::RefPtr<AchievementDoneNotification> banner = Show(record);
    ASSERT_TRUE(banner);
    EXPECT_TRUE(record->mbPopupShown);
    EXPECT_EQ(mpAchievements->GetPendingPopups().count(1), 0u);
    EXPECT_TRUE(banner->IsBusy());
    const float top = engine::Director::getInstance()->getWinSize().height;
    const float height = banner->getContentSize().height;
    Run(0.45f);
    EXPECT_NEAR(banner->getPositionY(), top - height, 0.01f) << "down";
    EXPECT_FALSE(banner->IsBusy());
    Run(1.f);  // 1.45 s
    EXPECT_NEAR(banner->getPositionY(), top - height, 0.01f) << "still";
    Run(0.15f);  // 1.6 s
    EXPECT_GT(banner->getPositionY(), top - height + 1.f) << "on its way up";
    EXPECT_TRUE(banner->IsBusy());
    Run(0.25f);  // 1.85 s
    EXPECT_EQ(events.count(kVRNEventNotificationHidden), 0);
    Run(0.1f);  // 1.95 s
    EXPECT_EQ(events.count(kVRNEventNotificationHidden), 1);
    EXPECT_GE(events.count(kVRNEventAlmanacTabStateChanged), 1) << "the tab's change, 3 and 2";
    EXPECT_EQ(banner->getParent(), nullptr);
}

// The reward mark of the achievements tab follows whether any achievement's reward waits, as the
// banner closes.
TEST_F(AchievementBannerTest, TheClosingBannerSetsTheRewardMarkByWhatWaits) {
    AchievementDefinition* first = Add(1, 1, false);
    AchievementDefinition* second = Add(2, 2, false);
    Profile* profile = Profile::GetInstance();
    for (bool waiting : {true, false}) {
        SCOPED_TRACE(waiting);
        first->mbRewardTaken = !waiting;
        second->mbRewardTaken = true;
        profile->SetAlmanacTabAs(kAlmanacModeAchievements, kAlmanacFlagToCollect, !waiting, false);
        Show(waiting ? first : second);
        Run(2.f);
        EXPECT_EQ(profile->IsAlmanacTabSetAs(kAlmanacModeAchievements, kAlmanacFlagToCollect), waiting);
    }
}

// The banner takes no touch: a tap on it reaches what lies below.
TEST_F(AchievementBannerTest, TouchesPassThroughTheBanner) {
    scenetest::TestPopup* below = mFixture.Push(kSRPopupTypeConfirmation);
    engine::RefPtr<AchievementDoneNotification> banner = Show(Add(1, 1, false));
    banner->SetInputEnabled(true);
    EXPECT_FALSE(banner->IsInputEnabled());
    Run(0.5f);
    const int before = below->miTouches;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    testsupport::tap(Vec2(window.width / 2.f, window.height - 20.f));
    testsupport::tap(Vec2(window.width / 2.f, window.height / 2.f));
    EXPECT_EQ(below->miTouches, before + 2);
    Run(2.f);
}

// The banner 0.4 s in, on the screen's top edge: the pale strip, the dark text on it and each
// trophy's colour where the icon stands.
TEST_F(AchievementBannerTest, PictureOfEachTrophysBanner) {
    engine::LayerColor* ground = engine::LayerColor::create(engine::Color4B(60, 90, 60, 255));
    mFixture.scene()->addChild(ground, -10);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        engine::RefPtr<AchievementDoneNotification> banner = Show(Add(level, level, false));
        ASSERT_TRUE(banner);
        Run(0.4f);
        auto renderer = testsupport::screenshotRunningScene(level == 1 ? "achievement_banner"
                                                                       : "achievement_banner_" + std::to_string(level));
        const engine::Node* background = banner->GetBackground();
        EXPECT_NEAR(background->convertToWorldSpace(Vec2(0.f, background->getContentSize().height)).y, window.height,
                    0.5f)
            << "the banner's top on the screen's top";
        const Vec2 icon = background->convertToWorldSpace(banner->GetIcon()->getPosition());
        const float half = banner->GetIcon()->getContentSize().width * 0.7f / 2.f;
        EXPECT_NEAR(banner->GetIcon()->getPositionX(), half + 36.f, 0.01f);
        EXPECT_FLOAT_EQ(banner->GetIcon()->getPositionY(), 48.f);
        char frame[32];
        std::snprintf(frame, sizeof frame, "achiev_trophy_%02d.png", level);
        EXPECT_TRUE(testsupport::showsFrame(
            renderer->readPixel(static_cast<int>(icon.x), static_cast<int>(icon.y + half * 0.5f)), frame));
        // The strip's pale middle, and the line's dark brown on it.
        const engine::Node* line = banner->GetLine();
        const Vec2 lineAt = background->convertToWorldSpace(line->getPosition());
        EXPECT_TRUE(testsupport::showsFrame(
            renderer->readPixel(static_cast<int>(lineAt.x) - 6, static_cast<int>(lineAt.y) + 10), "achiev_bg_02.png"));
        int brown = 0;
        for (int y = static_cast<int>(lineAt.y); y < static_cast<int>(lineAt.y + line->getContentSize().height); ++y)
            for (int x = static_cast<int>(lineAt.x); x < static_cast<int>(lineAt.x + line->getContentSize().width);
                 ++x) {
                const engine::Color4B p = renderer->readPixel(x, y);
                if (std::abs(p.r - 92) < 10 && std::abs(p.g - 61) < 10 && std::abs(p.b - 13) < 10) ++brown;
            }
        EXPECT_GT(brown, 40) << "text in (92, 61, 13)";
        Run(2.f);
    }
}

}  // namespace
