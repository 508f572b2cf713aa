// The completed-challenge notice on a running scene with the sample world's texts and atlases: what
// a tap and the clock do in each collection mode, the one payment, claim and save, the task's text
// by challenge type, the giver's head, the worker sounds, the refresh events and the almanac's mark,
// the caravan's second claim, the new-challenge notice that draws nothing, and its picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "challenges/CaravanChallengeManager.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeNotification.h"
#include "challenges/EndlessChallengeManager.h"
#include "challenges/VillageChallengeManager.h"
#include "core/audio/AudioManager.h"
#include "core/effects/VRNParticle.h"
#include "core/startup/Loading.h"
#include "data/ChallengeDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/ContainerWrites.h"
#include "harness/EventLog.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "harness/SampleGameData.h"
#include "harness/Screenshot.h"
#include "notifications/NotificationData.h"
#include "notifications/TaxesNotification.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "quests/RoyalQuestsManager.h"
#include "tests/challenges/ChallengeScreenFixture.h"
#include "tests/core/SceneTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/SRRewardButton.h"
#include "village/definition/VillageDefinition.h"

namespace {

using engine::Vec2;

/// Reports a chosen number of completed challenges besides counting its claims (it marks each
/// claimed and does nothing more, so the village manager's own clean-up of the almanac's mark stays
/// out of the way).
class RecordingVillage : public challengetest::CountingVillage {
public:
    int GetCompletedChallengeCount(ChallengeMode) const override { return miCompleted; }
    int miCompleted = 0;
};

class RecordingEndless : public challengetest::CountingEndless {
public:
    int GetCompletedChallengesCountForVillage(int) const override { return miCompleted; }
    int miCompleted = 0;
};

using RecordingCaravan = challengetest::CountingCaravan;

using challengetest::CollectTexts;

Vec2 WorldCentre(engine::Node* node) { return challengetest::WorldCentre(node); }

class ChallengeNoticeTest : public challengetest::ChallengeScreenTest {
protected:
    static ChallengeManager::Managers RecordingManagers() {
        ChallengeManager::Managers managers;
        managers.village = std::make_unique<RecordingVillage>();
        managers.endless = std::make_unique<RecordingEndless>();
        managers.caravan = std::make_unique<RecordingCaravan>();
        return managers;
    }
    explicit ChallengeNoticeTest(SceneType type = kSceneTypeVillage)
        : ChallengeScreenTest(type, {44, 96, 97, 98}, RecordingManagers()),
          mpVillageManager(static_cast<RecordingVillage*>(ChallengeScreenTest::mpVillageManager)),
          mpEndlessManager(static_cast<RecordingEndless*>(ChallengeScreenTest::mpEndlessManager)) {
        miSoundIndex = ChallengeNotification::siWorkerSoundIndex;
        mpChallenge = Add(3, 0, 7);
    }
    ~ChallengeNoticeTest() override { ChallengeNotification::siWorkerSoundIndex = miSoundIndex; }

    /// Placed and shown as the notification manager does.
    engine::RefPtr<ChallengeNotification> Show(ChallengeDefinition* challenge, RewardCollectionMode mode,
                                               ChallengeNotificationMode kind = kChallengeNotificationCompleted) {
        engine::RefPtr<ChallengeNotification> notice(ChallengeNotification::create(kind, challenge, mode));
        if (!notice) return notice;
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        notice->setAnchorPoint(0.5f, 1.f);
        notice->setPosition(window.width * 0.5f, 0.f);
        notice->setTag(PNManager::GetNotificationTag());
        scene()->addChild(notice.get());
        notice->SetInputEnabled(true);
        notice->Show(scene());
        return notice;
    }
    int Coins() const { return Profile::GetInstance()->GetCurrencyValue(kCurrencyCoins); }
    std::unique_ptr<VillageDefinition> MakeVillage(VillageState state) {
        auto village = std::make_unique<VillageDefinition>(7, 1, "", "", kCurrencyCoins, 0, 0, 1, std::vector<int>{},
                                                           std::vector<int>{}, 0, std::vector<ActionDesc>{},
                                                           std::vector<ActionDesc>{}, std::vector<MusicName>{}, 0);
        village->SetVillageState(state);
        return village;
    }

    RecordingVillage* mpVillageManager;
    RecordingEndless* mpEndlessManager;
    ChallengeDefinition* mpChallenge = nullptr;
    int32_t miSoundIndex = 0;
};

// Collection mode 1 takes a tap beside the button and does nothing with it, and claims at 0.45 s;
// mode 2 claims at the tap, which ends the automatic claim, or by itself at 1.6 s.
TEST_F(ChallengeNoticeTest, TheCollectionModeDecidesWhatATapAndTheClockDo) {
    struct Case {
        RewardCollectionMode mode;
        float tapAt;  // beside the button; below 0, no tap
        bool tapClaims;
        float claimAt;
    };
    const Case cases[] = {{kRewardCollectAutomatically, 0.3f, false, 0.45f},
                          {kRewardFinishAutomatically, 1.f, true, 1.f},
                          {kRewardFinishAutomatically, -1.f, false, 1.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " tap at " + std::to_string(c.tapAt));
        mpChallenge->miState = 3;
        mpVillageManager->miClaims = 0;
        EventLog hidden({kVRNEventNotificationHidden});
        engine::RefPtr<ChallengeNotification> notice = Show(mpChallenge, c.mode);
        ASSERT_TRUE(notice);
        EXPECT_FLOAT_EQ(notice->GetAutoCollectWaitTime(), c.mode == kRewardCollectAutomatically ? 0.15f : 1.3f);
        ASSERT_NE(notice->getActionByTag(ChallengeNotification::kAutoCollectActionTag), nullptr);
        float at = 0.f;
        if (c.tapAt >= 0.f) {
            Run(c.tapAt);
            at = c.tapAt;
            testsupport::tap(Vec2(60.f, 700.f));
            EXPECT_EQ(notice->IsClaimed(), c.tapClaims);
            if (c.tapClaims) {
                EXPECT_EQ(notice->getActionByTag(ChallengeNotification::kAutoCollectActionTag), nullptr);
                EXPECT_FALSE(notice->onTouchBegan(nullptr, nullptr)) << "touches after the claim reach the scene";
            }
        }
        if (!notice->IsClaimed()) {
            Run(c.claimAt - 0.05f - at);
            EXPECT_FALSE(notice->IsClaimed());
            Run(0.1f);
            EXPECT_TRUE(notice->IsClaimed());
        }
        Run(2.f);
        EXPECT_EQ(mpVillageManager->miClaims, 1);
        EXPECT_EQ(mpChallenge->miState, 4);
        EXPECT_EQ(notice->getParent(), nullptr);
        EXPECT_EQ(hidden.count(kVRNEventNotificationHidden), 1);
    }
}

// The back key is the automatic claim's step: nothing while the notice rises, the claim after.
TEST_F(ChallengeNoticeTest, TheBackKeyClaimsOnceTheNoticeHasRisen) {
    engine::RefPtr<ChallengeNotification> notice = Show(mpChallenge, kRewardFinishAutomatically);
    Run(0.2f);
    notice->Close();
    EXPECT_FALSE(notice->IsClaimed()) << "busy rising";
    Run(0.6f);
    notice->Close();
    EXPECT_TRUE(notice->IsClaimed());
    EXPECT_EQ(Coins(), 50);
    Run(2.f);
    EXPECT_EQ(mpVillageManager->miClaims, 1);
}

// A second press of the reward button pays nothing more, claims nothing more and saves nothing
// more; the claim bursts the bubble into particles on the scene.
TEST_F(ChallengeNoticeTest, TheRewardIsPaidClaimedAndSavedOnce) {
    EventLog refresh({kVRNEventRefreshGenericChallenges, kVRNEventRefreshStoryChallenges});
    engine::RefPtr<ChallengeNotification> notice = Show(mpChallenge, kRewardFinishAutomatically);
    ASSERT_TRUE(notice);
    Run(0.8f);
    engine::RefPtr<SRRewardButton> button(notice->GetRewardButton());
    ASSERT_TRUE(button);
    const int coins = Coins();
    CloudSaveManager::GetInstance()->enableSaveDumping();
    testsupport::ContainerWrites writes;
    ASSERT_TRUE(writes.Works());
    writes.Take();
    testsupport::tap(WorldCentre(button.get()));
    EXPECT_TRUE(notice->IsClaimed());
    EXPECT_EQ(notice->GetBubble(), nullptr) << "burst";
    // Before any frame, before any drop lands: the claim and its coins are on disk, in one write.
    EXPECT_EQ(mpVillageManager->miClaims, 1);
    EXPECT_EQ(Coins(), coins + 50);
    EXPECT_EQ(writes.Take(), 1) << "the claim and its payment in one transaction";
    {
        CloudSaveManager disk;  // reads the container file, as the next start does
        const std::string saved = disk.readSave(Profile::kDocumentName);
        EXPECT_NE(saved.find("\"Gold\": " + std::to_string(coins + 50) + ","), std::string::npos);
    }
    button->activate();
    button->CollectReward();
    Run(2.5f);
    EXPECT_EQ(Coins(), coins + 50) << "paid once, the drops only show it";
    EXPECT_EQ(mpVillageManager->miClaims, 1);
    EXPECT_EQ(refresh.count(kVRNEventRefreshGenericChallenges), 1);
    EXPECT_EQ(refresh.count(kVRNEventRefreshStoryChallenges), 0);
    EXPECT_EQ(writes.Take(), 0) << "nothing left to save when the drops land";
}

TEST_F(ChallengeNoticeTest, TheBurstStandsOnTheSceneWhereTheBubbleWas) {
    engine::RefPtr<ChallengeNotification> notice = Show(mpChallenge, kRewardFinishAutomatically);
    Run(0.8f);
    const Vec2 bubble = WorldCentre(notice->GetBubble());
    notice->GetRewardButton()->CollectReward();
    VRNParticle* burst = nullptr;
    for (engine::Node* child : scene()->getChildren())
        if (auto* particle = dynamic_cast<VRNParticle*>(child)) burst = particle;
    ASSERT_NE(burst, nullptr);
    EXPECT_NEAR(burst->getPosition().x, bubble.x, 0.5f);
    EXPECT_NEAR(burst->getPosition().y, bubble.y, 0.5f);
    EXPECT_EQ(burst->getLocalZOrder(), 2147483647);
    EXPECT_TRUE(burst->isAutoRemoveOnFinish());
}

// A second entry for a challenge that its first notice claimed builds nothing, and the queue goes
// on to the next entry.
TEST_F(ChallengeNoticeTest, AClaimedChallengeGetsNoNoticeAndTheQueueGoesOn) {
    mpChallenge->miState = 4;
    EXPECT_FALSE(
        ChallengeNotification::create(kChallengeNotificationCompleted, mpChallenge, kRewardFinishAutomatically));
    PNManager* queue = PNManager::GetInstance();
    SRScene* bound = queue->mpCurrentScene;
    queue->mpCurrentScene = nullptr;
    queue->AddNotification(
        {kNotificationTypeChallengeCompleted, new ChallengeNotificationData(kRewardCollectAutomatically, mpChallenge)});
    queue->AddNotification({kNotificationTypeTaxesReady, new IntData(1)});
    queue->mpCurrentScene = bound;
    queue->TryToDisplayNotification();
    EXPECT_NE(dynamic_cast<TaxesNotification*>(queue->GetCurrentNotification()), nullptr);
    EXPECT_TRUE(queue->GetQueuedTypes().empty());
    EXPECT_EQ(Coins(), 0);
    Run(1.f);
}

// The task's line by challenge type: the count with the progress, the count alone (1, 16), the
// text alone (10); an unknown type shows an empty line and logs it.
TEST_F(ChallengeNoticeTest, TheTaskLineFollowsTheChallengeType) {
    struct Case {
        ChallengeType type;
        int current;
        const char* line;
    };
    const Case cases[] = {{7, 2, "Shop 5 (3 left)"}, {7, 5, "Shop 5 (done)"}, {1, 2, "Shop 5 "},
                          {16, 2, "Shop 5 "},        {10, 2, "Shop"},         {30, 2, ""}};
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ChallengeDefinition* challenge = Add(++id, 0, c.type);
        challenge->miCurrentCount = c.current;
        testsupport::LogCapture log;
        engine::RefPtr<ChallengeNotification> notice(
            ChallengeNotification::create(kChallengeNotificationCompleted, challenge, kRewardFinishAutomatically));
        ASSERT_TRUE(notice);
        std::vector<std::string> texts;
        CollectTexts(notice.get(), &texts);
        // The title, the task, the reward's label and the button's amounts.
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Challenge completed!"), texts.end());
        const bool known = c.type != 30;
        if (known) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.line), texts.end());
        }
        EXPECT_EQ(
            std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("Shop", 0) == 0; }),
            known ? 1 : 0);
        EXPECT_EQ(log.count("has no task"), known ? 0u : 1u);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Reward:"), texts.end());
    }
}

// The giver's own head; a giver without one shows worker 2012's, logged once.
TEST_F(ChallengeNoticeTest, TheHeadIsTheGiversOrTheDefaultOne) {
    const std::pair<int, const char*> cases[] = {
        {2261, "worker_herald_06.png"}, {-1, "worker_builder_01.png"}, {9999, "worker_builder_01.png"}};
    for (const auto& [giver, frame] : cases) {
        SCOPED_TRACE(giver);
        mpChallenge->miGiverEntityID = giver;
        testsupport::LogCapture log;
        engine::RefPtr<ChallengeNotification> notice(
            ChallengeNotification::create(kChallengeNotificationCompleted, mpChallenge, kRewardFinishAutomatically));
        ASSERT_TRUE(notice);
        ASSERT_NE(notice->GetHead(), nullptr);
        auto* sprite =
            dynamic_cast<engine::Sprite*>(notice->GetHead()->getChildByTag(Notification::kTalkingHeadSpriteTag));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
        EXPECT_EQ(log.count("has no head"), giver == 9999 ? 1u : 0u);
    }
}

// Each completed-challenge notice plays the next worker sound, 96, 97, 98 and round again, then 44.
TEST_F(ChallengeNoticeTest, WorkerSoundsTakeTurnsAcrossNotices) {
    ChallengeNotification::siWorkerSoundIndex = 0;
    for (int i = 0; i < 4; ++i) {
        mpChallenge->miState = 3;
        engine::RefPtr<ChallengeNotification> notice = Show(mpChallenge, kRewardCollectAutomatically);
        ASSERT_TRUE(notice);
        Run(1.f);
    }
    const std::vector<std::string> expected = {"sfx_96.aac", "sfx_44.aac", "sfx_97.aac", "sfx_44.aac",
                                               "sfx_98.aac", "sfx_44.aac", "sfx_96.aac", "sfx_44.aac"};
    EXPECT_EQ(Sounds(), expected);
    EXPECT_EQ(ChallengeNotification::siWorkerSoundIndex, 1);
    // A new challenge's notice plays nothing and leaves the index alone.
    engine::RefPtr<ChallengeNotification> passing =
        Show(mpChallenge, kRewardFinishAutomatically, kChallengeNotificationNew);
    Run(0.1f);
    EXPECT_EQ(Sounds().size(), expected.size());
    EXPECT_EQ(ChallengeNotification::siWorkerSoundIndex, 1);
}

// A story challenge refreshes the story pages, any other the generic ones; the almanac's reward
// mark is cleared when the current village has nothing left to claim, by its state.
TEST_F(ChallengeNoticeTest, TheClaimRefreshesItsPagesAndClearsTheMarkWhenNothingIsLeft) {
    struct Case {
        ChallengeMode mode;
        int state;  // -1: no current village
        int villageLeft;
        int endlessLeft;
        bool markStays;
    };
    const Case cases[] = {
        {1, 0, 0, 3, false}, {0, 2, 1, 0, true}, {0, 3, 2, 0, false}, {1, 4, 0, 1, true}, {0, -1, 0, 0, true}};
    Profile* profile = Profile::GetInstance();
    int id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " in state " + std::to_string(c.state));
        std::unique_ptr<VillageDefinition> village = c.state >= 0 ? MakeVillage(c.state) : nullptr;
        profile->CurrentVillageDefinition = village.get();
        mpVillageManager->miCompleted = c.villageLeft;
        mpEndlessManager->miCompleted = c.endlessLeft;
        profile->SetAlmanacTabAs(kAlmanacModeChallenges, kAlmanacFlagToCollect, true, false);
        EventLog refresh({kVRNEventRefreshGenericChallenges, kVRNEventRefreshStoryChallenges});
        engine::RefPtr<ChallengeNotification> notice = Show(Add(++id, c.mode, 7), kRewardCollectAutomatically);
        Run(1.f);
        EXPECT_TRUE(notice->IsClaimed());
        EXPECT_EQ(refresh.count(kVRNEventRefreshStoryChallenges), c.mode == 1 ? 1 : 0);
        EXPECT_EQ(refresh.count(kVRNEventRefreshGenericChallenges), c.mode == 1 ? 0 : 1);
        EXPECT_EQ(profile->IsAlmanacTabSetAs(kAlmanacModeChallenges, kAlmanacFlagToCollect), c.markStays);
        profile->CurrentVillageDefinition = nullptr;
    }
}

class ChallengeNoticeOnABoardTest : public ChallengeNoticeTest {
protected:
    ChallengeNoticeOnABoardTest() : ChallengeNoticeTest(kSceneTypeFieldBoard) {}
};

// A caravan challenge is claimed at the claim and again when its notice has sunk, with the
// analytics report; on a board without a village (caravan and royal-quest boards) neither.
TEST_F(ChallengeNoticeTest, ACaravanChallengeIsClaimedAgainWhenItsNoticeHides) {
    std::unique_ptr<VillageDefinition> village = MakeVillage(1);
    Profile::GetInstance()->CurrentVillageDefinition = village.get();
    ChallengeDefinition* caravan = Add(300, 3, 7);
    engine::RefPtr<ChallengeNotification> notice = Show(caravan, kRewardFinishAutomatically);
    Run(1.7f);
    EXPECT_EQ(mpCaravanManager->miClaims, 1);
    Run(0.5f);
    EXPECT_EQ(mpCaravanManager->miClaims, 2);
    std::vector<FuseboxxImplementationTest::Report> reports;
    for (const auto& report : mpAnalytics->GetReports())
        if (report.miType == kFuseboxxEventChallengeCompleted) reports.push_back(report);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].msParameterValue, "7");
    EXPECT_EQ(reports[0].mmVariables,
              (std::map<std::string, int32_t>{
                  {"Mission", 0}, {"Challenge", 0}, {"Reward was from popup", 1}, {"Closed village", 0}}));
}

TEST_F(ChallengeNoticeOnABoardTest, ACaravanBoardNeitherClaimsAgainNorReports) {
    ChallengeDefinition* caravan = Add(300, 3, 7);
    engine::RefPtr<ChallengeNotification> notice = Show(caravan, kRewardFinishAutomatically);
    Run(2.5f);
    EXPECT_EQ(notice->getParent(), nullptr);
    EXPECT_EQ(mpCaravanManager->miClaims, 1);
    for (const auto& report : mpAnalytics->GetReports()) EXPECT_NE(report.miType, kFuseboxxEventChallengeCompleted);
}

// The analytics report of a notice that claimed by itself in collection mode 1 is not sent.
TEST_F(ChallengeNoticeTest, AnAutocollectedNoticeSendsNoReport) {
    std::unique_ptr<VillageDefinition> village = MakeVillage(3);
    Profile::GetInstance()->CurrentVillageDefinition = village.get();
    Show(mpChallenge, kRewardCollectAutomatically);
    Run(1.f);
    Show(Add(301, 1, 7), kRewardFinishAutomatically);
    Run(2.5f);
    std::vector<FuseboxxImplementationTest::Report> reports;
    for (const auto& report : mpAnalytics->GetReports())
        if (report.miType == kFuseboxxEventChallengeCompleted) reports.push_back(report);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].mmVariables,
              (std::map<std::string, int32_t>{
                  {"Mission", 1}, {"Challenge", 0}, {"Reward was from popup", 1}, {"Closed village", 1}}));
    // The coins' gain is reported as the challenges' source, once per notice.
    int gains = 0;
    for (const auto& report : mpAnalytics->GetReports())
        if (report.miType == kFuseboxxEventCurrencyGained && report.msParameterValue == "Gold") ++gains;
    EXPECT_EQ(gains, 2);
}

// A new challenge's notice draws nothing and still ends with event 189, on the engine's next steps.
TEST_F(ChallengeNoticeTest, ANewChallengeNoticeDrawsNothingAndPasses) {
    EventLog hidden({kVRNEventNotificationHidden});
    engine::RefPtr<ChallengeNotification> notice =
        Show(mpChallenge, kRewardFinishAutomatically, kChallengeNotificationNew);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->GetType(), kNotificationTypeNewChallenge);
    EXPECT_TRUE(notice->getChildren().empty());
    EXPECT_EQ(notice->GetBubble(), nullptr);
    EXPECT_EQ(notice->GetDefinitionID(), 3);
    EXPECT_EQ(scene()->getChildByTag(SRScene::GetShadowLayerTag(199)), nullptr) << "no shade";
    Run(0.05f);
    EXPECT_EQ(hidden.count(kVRNEventNotificationHidden), 1);
    EXPECT_EQ(notice->getParent(), nullptr);
    EXPECT_EQ(mpChallenge->miState, 3) << "nothing claimed";
}

// The settled notice: the bubble held up by the head, its top at 0.9 of the notice's height above
// the bottom edge, the title's colour under the bubble's top, the button at the right with its
// label on its left, and the scene behind darkened by a shade of opacity 48.
TEST_F(ChallengeNoticeTest, PictureOfTheSettledNotice) {
    engine::LayerColor* ground = engine::LayerColor::create(engine::Color4B(200, 200, 200, 255));
    scene()->addChild(ground, -10);
    engine::RefPtr<ChallengeNotification> notice = Show(mpChallenge, kRewardFinishAutomatically);
    ASSERT_TRUE(notice);
    Run(1.f);
    ASSERT_FALSE(notice->IsClaimed());
    auto renderer = testsupport::screenshotRunningScene("challenge_notification");
    const engine::Size window = engine::Director::getInstance()->getWinSize();

    engine::Node* bubble = notice->GetBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_GE(bubble->getContentSize().width, 365.f);
    EXPECT_GE(bubble->getContentSize().height, 222.f);
    const float height = notice->getContentSize().height;
    EXPECT_NEAR(notice->getPositionY(), height, 0.5f) << "the top, at anchor (0.5, 1): the whole notice in view";
    EXPECT_NEAR(bubble->convertToWorldSpace(Vec2(0.f, bubble->getContentSize().height)).y, height, 0.5f);
    // The head's drawn rows start on the notice's bottom edge and show below the bubble.
    engine::Node* head = notice->GetHead();
    ASSERT_NE(head, nullptr);
    EXPECT_NEAR(head->convertToWorldSpace(Vec2(0.f, 0.f)).y, notice->getPositionY() - height, 0.5f);
    const int headX = static_cast<int>(window.width / 2.f);
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(headX, 10), "worker_builder_01.png"));
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(headX, 60), "worker_builder_01.png"));

    // The title's green, just under the bubble's top.
    const int top = static_cast<int>(height);
    int green = 0;
    for (int y = top - 45; y < top - 5; ++y)
        for (int x = headX - 150; x < headX + 150; ++x) {
            const engine::Color4B p = renderer->readPixel(x, y);
            if (std::abs(p.r - 150) < 12 && std::abs(p.g - 165) < 12 && std::abs(p.b - 21) < 12) ++green;
        }
    EXPECT_GT(green, 100) << "the title in (150, 165, 21)";

    // The button at the bubble's right, "ch_reward" on its left.
    SRRewardButton* button = notice->GetRewardButton();
    ASSERT_NE(button, nullptr);
    const Vec2 buttonLeft = button->convertToWorldSpace(Vec2(0.f, 0.f));
    const Vec2 buttonRight = button->convertToWorldSpace(Vec2(button->getContentSize().width, 0.f));
    const float bubbleRight = bubble->convertToWorldSpace(Vec2(bubble->getContentSize().width, 0.f)).x;
    EXPECT_GT(buttonRight.x, headX);
    EXPECT_LT(buttonRight.x, bubbleRight);
    int label = 0;
    const int row = static_cast<int>(WorldCentre(button).y);
    for (int y = row - 12; y < row + 12; ++y)
        for (int x = static_cast<int>(buttonLeft.x) - 120; x < static_cast<int>(buttonLeft.x); ++x) {
            const engine::Color4B p = renderer->readPixel(x, y);
            if (std::abs(p.r - 150) < 12 && std::abs(p.g - 165) < 12 && std::abs(p.b - 21) < 12) ++label;
        }
    EXPECT_GT(label, 30) << "\"Reward:\" left of the button";

    // The cloud's inside is drawn as it is; the scene around it is darkened by 48 of 255.
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(headX - 150, top - 120), "challanges_cloud_03.png"));
    const engine::Color4B shaded = renderer->readPixel(40, static_cast<int>(window.height) - 40);
    EXPECT_NEAR(shaded.r, 200.f * (1.f - 48.f / 255.f), 2.f);
}

}  // namespace
