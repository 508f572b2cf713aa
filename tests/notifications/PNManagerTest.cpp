// The notification queue on a running test scene: its order, what holds it back, which events
// become entries, the autoshow and the closing step, the searches and the payloads' release.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "challenges/CaravanChallengeManager.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeNotification.h"
#include "challenges/EndlessChallengeManager.h"
#include "challenges/VillageChallengeManager.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SceneEvents.h"
#include "data/ChallengeDefinition.h"
#include "data/DialogDefinition.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/DialogTaps.h"
#include "harness/EventLog.h"
#include "harness/TestNotification.h"
#include "notifications/AchievementDoneNotification.h"
#include "notifications/DialogNotification.h"
#include "notifications/HeroldNotification.h"
#include "notifications/NotificationData.h"
#include "notifications/NotificationEvents.h"
#include "notifications/TaxesNotification.h"
#include "profile/Profile.h"
#include "quests/RoyalQuestsManager.h"
#include "tests/core/SceneTestSupport.h"

namespace {

using scenetest::SceneFixture;

/// A payload that counts its release.
class CountedData : public IntData {
public:
    // The counter belongs to the test and must outlive the payload, because the destructor writes
    // through the pointer no matter who deletes the object. Being an IntData, the payload also
    // serves as a valid one for a taxes entry.
    CountedData(int value, int* released) : IntData(value), mpReleased(released) {}
    ~CountedData() override { ++*mpReleased; }
    int* mpReleased;
};

/// A village manager that reports a fixed number of finished challenges.
class CountingVillage : public VillageChallengeManager {
public:
    explicit CountingVillage(int completed) : miCompleted(completed) {}
    // The mode is ignored. The number can be changed during a test, as the autoshow test does when
    // it goes from 0 to 3.
    int GetCompletedChallengeCount(ChallengeMode) const override { return miCompleted; }
    int miCompleted;
};

/// What each shown notification was: its type and, for taxes and challenges, its value (a
/// challenge's id times ten plus its reward collection mode).
struct Shown {
    int type;
    // Stays -1 for a type with no recorded value. For a challenge, id 2 with collection mode 2
    // gives 22, and id 502 with mode 1 gives 5021; this reads clearly as long as the mode has one
    // digit.
    int value;
    bool operator==(const Shown& other) const { return type == other.type && value == other.value; }
};

// Drives the queue and keeps a log of what it showed. Tests put entries in, give the queue a
// trigger, run frames and compare mvShown with the expected order. Entries carry pointers to the
// challenges and dialogs held here, so none may be left waiting when these members are destroyed.
class QueueTest : public ::testing::Test {
protected:
    explicit QueueTest(SceneType type = kSceneTypeVillage) : mFixture(type) {
        // The dialog parts draw their text in bubbles.
        LocalisationManager::Create();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
        mpQueue = PNManager::GetInstance();
        // The event is sent once the current notification is set, so the listener can read it from
        // the queue. Returning false keeps the listener alive for the whole test, which is why the
        // destructor has to remove it.
        mpWatcher = runOnEvent(kVRNEventNotificationsBeingShown, [this](const VRNEvent*) {
            Notification* shown = mpQueue->mpCurrentNotification;
            int value = -1;
            if (auto* taxes = dynamic_cast<TaxesNotification*>(shown)) value = taxes->GetValue();
            if (auto* challenge = dynamic_cast<ChallengeNotification*>(shown))
                value = challenge->GetDefinitionID() * 10 + challenge->GetRewardCollectionMode();
            mvShown.push_back({shown ? shown->GetType() : -1, value});
            return false;
        });
        // Ids run one ahead of the indexes: challenge(1004, 2) queues the challenge with id 3.
        for (int id = 0; id < 4; ++id) {
            mChallenges[id].miID = id + 1;
            mChallenges[id].meChallengeMode = 0;
        }
        // Each dialog has a single part, so one tap finishes it.
        mDialog127.addDialogPart(1, 1, "KEY", "", 1.f, false, false);
        mDialog5.addDialogPart(1, 1, "KEY", "", 1.f, false, false);
    }
    ~QueueTest() override {
        // The watcher never ends itself, so ending it here makes it ours to delete.
        if (mpWatcher && removeListener(mpWatcher)) delete mpWatcher;
        // Occurrence 0 removes all entries of a type. This runs in the destructor's body, before
        // the members go, so no waiting entry is left pointing at a destroyed challenge or dialog.
        for (int type = kNotificationTypeFirst; type <= kNotificationTypeLast; ++type)
            mpQueue->RemoveNotificationFromQueue(static_cast<NotificationType>(type), 0);
        LocalisationManager::Cleanup();
    }

    scenetest::TestScene* scene() { return mFixture.scene(); }
    /// Steps frames; a herald waits for a touch, so each is dismissed as soon as it is ready.
    void frames(int count = 3) {
        for (int i = 0; i < count; ++i) {
            // The current notification is read anew after each step, since a step can end one and
            // start another. The busy check matters because Close is ignored on a busy
            // notification.
            mFixture.harness().step();
            if (auto* herold = dynamic_cast<HeroldNotification*>(mpQueue->mpCurrentNotification);
                herold && herold->IsReady() && !herold->IsBusy())
                herold->Close();
        }
    }
    // Counts 60 frames to the second and rounds to the nearest: 0.5 s makes 30 frames and 1.6 s
    // makes 96.
    void run(float seconds) { frames(static_cast<int>(seconds * 60.f + 0.5f)); }
    /// Frames, with each dialog part tapped away once it has come in.
    void framesAnsweringDialogs(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            frames();
            testsupport::answerDialogs(mFixture.harness(), scene());
        }
    }
    /// Queues while no scene is bound, so that the entries wait.
    void queueUnbound(const std::vector<PNManager::Entry>& entries) {
        // The scene pointer is swapped directly, not through ChangeScene, so putting it back
        // triggers nothing. With a scene bound, AddNotification would show the first entry at once
        // and the order of the rest could not be tested. The caller has to give the trigger
        // afterwards.
        SRScene* bound = mpQueue->mpCurrentScene;
        mpQueue->mpCurrentScene = nullptr;
        for (const PNManager::Entry& entry : entries) mpQueue->AddNotification(entry);
        mpQueue->mpCurrentScene = bound;
    }
    // The payload is handed over with the entry: the queue releases it on showing, dropping or
    // removal, so tests never delete it.
    PNManager::Entry taxes(int village) { return {kNotificationTypeTaxesReady, new IntData(village)}; }
    PNManager::Entry challenge(int type, int index) {
        return {type, new ChallengeNotificationData(kRewardFinishAutomatically, &mChallenges[index])};
    }
    PNManager::Entry dialog(DialogDefinition& definition) {
        return {kNotificationTypeDialog, new DisplayDialogNotifData(&definition, 0, nullptr)};
    }

    // Declared first, so it is built before the other members and destroyed after them.
    SceneFixture mFixture;
    PNManager* mpQueue = nullptr;
    VRNEventListenerFunctional* mpWatcher = nullptr;
    std::vector<Shown> mvShown;
    ChallengeDefinition mChallenges[4];
    DialogDefinition mDialog127{127};
    DialogDefinition mDialog5{5};
};

TEST_F(QueueTest, ShowsByPriorityThenArrivalOneAtATime) {
    // Sorted by priority this gives the worker (the highest), 1003 (150), the dialog (100) and the
    // two 1004 entries (50) with id 1 before id 3. The rest share -1 and keep their order of
    // arrival, which is why village 7 comes long before village 8.
    queueUnbound({taxes(7),
                  challenge(1004, 0),
                  {1011, new DisplayAdRewardDialogNotificationData(kCurrencyCoins, 5, 1, nullptr)},
                  challenge(1003, 1),
                  {1006, new IntData(0)},
                  challenge(1004, 2),
                  {1008, new IntData(0)},
                  taxes(8),
                  dialog(mDialog5),
                  {1000, new WorkerBoughtNotifData(kWorkerBoughtFreeWorker, 0, 0, 0, 0, nullptr)}});
    EXPECT_TRUE(mvShown.empty()) << "no scene bound";
    // queueUnbound has already put the scene back without a trigger. Going through no scene first
    // makes the second call a real change, and that starts the first show.
    mpQueue->ChangeScene(nullptr);
    mpQueue->ChangeScene(scene());
    EXPECT_EQ(mvShown.size(), 1u) << "one at a time";
    // Completed challenges' notices claim by themselves after 1.6 s and sink; dialogs are tapped away.
    for (int i = 0; i < 12; ++i) {
        run(3.f);
        testsupport::answerDialogs(mFixture.harness(), scene());
    }
    // Without worker pictures the first entry, the worker's, builds nothing and the queue goes on.
    const std::vector<Shown> expected = {{1003, 22}, {1007, -1}, {1004, 12}, {1004, 32}, {1005, 7},
                                         {1011, -1}, {1006, 0},  {1008, 0},  {1005, 8}};
    EXPECT_EQ(mvShown, expected);
    EXPECT_TRUE(mpQueue->IsNotificationQueueFinished());
    EXPECT_FALSE(scene()->mbDialogNotificationOnScreen) << "the ad's dialog ends its section";
}

TEST_F(QueueTest, AWorkerWithoutAPictureCallsBackWithoutAHeadAndTheQueueGoesOn) {
    int calls = 0;
    // The address 1 is a marker that is never followed. It differs from null, so the later check
    // proves that the callback itself handed over null.
    engine::Sprite* handed = reinterpret_cast<engine::Sprite*>(1);
    queueUnbound({{1000, new WorkerBoughtNotifData(kWorkerBoughtFreeWorker, 0, 0, 0, 0,
                                                   [&](engine::Sprite* sprite) {
                                                       ++calls;
                                                       handed = sprite;
                                                   })},
                  taxes(7)});
    mpQueue->ChangeScene(nullptr);
    mpQueue->ChangeScene(scene());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handed, nullptr);
    // No frame has run since the scene was bound: the worker's entry is used up and the taxes
    // entry shown within the same call.
    EXPECT_EQ(mvShown, (std::vector<Shown>{{1005, 7}})) << "the next shows at once";
}

// Types without a value of their own answer -1, and so does the made-up type 42. Registering a
// priority works only for a type that has none yet: 1009 takes 7 and then refuses 9, while 1003
// stays at 150.
TEST_F(QueueTest, PriorityTable) {
    const std::pair<int, int> rows[] = {{1000, 2147483647}, {1001, 0},  {1002, 40},  {1003, 150}, {1004, 50},
                                        {1005, -1},         {1006, -1}, {1007, 100}, {1008, -1},  {1009, -1},
                                        {1010, -1},         {1011, -1}, {42, -1}};
    for (const auto& [type, priority] : rows) EXPECT_EQ(mpQueue->GetPriorityForID(type), priority) << type;
    mpQueue->InsertPriorityByID(1009, 7);
    mpQueue->InsertPriorityByID(1009, 9);
    EXPECT_EQ(mpQueue->GetPriorityForNotification(kNotificationTypeSocial), 7) << "the first registration holds";
    mpQueue->InsertPriorityByID(1003, 1);
    EXPECT_EQ(mpQueue->GetPriorityForID(1003), 150) << "fixed types keep their value";
    EXPECT_EQ(GetNotificationName(1000), "WorkerBought");
    EXPECT_EQ(GetNotificationName(1010), "RoyalQuestFinished");
    // Type 1011 has a place in the queue but no name, so it gives the same text as the made-up
    // type 7.
    EXPECT_EQ(GetNotificationName(1011), "UNKNOWN");
    EXPECT_EQ(GetNotificationName(7), "UNKNOWN");
}

TEST_F(QueueTest, AClosedGateLetsOnlyDialog127Through) {
    scene()->SetCanShowNotifications(false);
    // The scene is bound, so each of these calls also tries to show something. An empty log
    // afterwards means that the gate held both entries back.
    mpQueue->AddNotification(challenge(1004, 0));
    mpQueue->AddNotification(dialog(mDialog5));
    EXPECT_TRUE(mvShown.empty());
    // Dialog 5 is taken out so that the dialog shown next can only be 127; both have the same
    // type, and the log does not tell them apart.
    mpQueue->RemoveNotificationFromQueue(kNotificationTypeDialog, 0);
    mpQueue->AddNotification(dialog(mDialog127));
    ASSERT_EQ(mvShown.size(), 1u);
    EXPECT_EQ(mvShown[0].type, 1007);
    EXPECT_EQ(testsupport::answerDialogs(mFixture.harness(), scene()), 1);
    EXPECT_EQ(mvShown.size(), 1u) << "the challenge waits for the gate";
    // With a notice on the scene the dialog waits too.
    engine::RefPtr<TestNotification> other(TestNotification::create());
    // The tag is what marks a child of the scene as a notice on screen. The object need not have
    // come from the queue to hold back dialog 127.
    other->setTag(PNManager::GetNotificationTag());
    scene()->addChild(other.get());
    mpQueue->AddNotification(dialog(mDialog127));
    EXPECT_EQ(mvShown.size(), 1u);
    other->removeFromParent();
    scene()->SetCanShowNotifications(true);
    // Two entries are waiting by now, the challenge with 50 and the dialog with 100, so the open
    // gate lets the dialog go first.
    EXPECT_EQ(mvShown.size(), 2u) << "the gate's opening is a trigger";
    EXPECT_EQ(mvShown[1].type, 1007);
}

// Adding an entry is itself a trigger, so an empty log right after it shows that the popup on the
// stack stopped the queue. Each round then takes out both the popup and the entry, leaving the
// next type to be judged alone.
TEST_F(QueueTest, BlockingPopupsHoldTheQueue) {
    for (SRPopupType type : {kSRPopupTypeRateGame, kSRPopupTypeWhatsNew, kSRPopupTypeSpecialOffer,
                             kSRPopupTypeDailyReward, kSRPopupTypeBoosterBought, kSRPopupTypeSeaIslandMovesTutorial}) {
        SRPopup* popup = mFixture.Push(type);
        mpQueue->AddNotification(challenge(1004, 0));
        EXPECT_TRUE(mvShown.empty()) << type;
        scene()->RemovePopupFromStack(popup);
        // This has to come before removeFromParent, which may destroy the popup. The line above
        // has already taken it off the stack.
        popup->mbRemoveFromStackOnDestroy = false;
        popup->removeFromParent();
        mpQueue->RemoveNotificationFromQueue(kNotificationTypeNewChallenge, 0);
    }
    // A daily reward waiting in the popup queue holds it too.
    scene()->BuildTestPopupsFor({kSRPopupTypeDailyReward});
    engine::RefPtr<TestNotification> onScreen(TestNotification::create());
    // A notification on screen makes the popup wait in its own queue instead of opening. The
    // pointer is cleared again before the challenge is added, so that only the waiting popup can
    // be what holds the queue.
    mpQueue->mpCurrentNotification = onScreen.get();
    scene()->TryToAddPopup(kSRPopupTypeDailyReward, nullptr, true);
    mpQueue->mpCurrentNotification = nullptr;
    ASSERT_TRUE(scene()->HasPopupInQueue(kSRPopupTypeDailyReward));
    mpQueue->AddNotification(challenge(1004, 0));
    EXPECT_TRUE(mvShown.empty());
}

// A refused entry keeps its place but is passed over. HasNotificationsInQueue still counts it,
// whereas IsNotificationQueueFinished asks only for entries that the scene would take, so both
// answer true here.
TEST_F(QueueTest, RefusedEntriesWaitWithoutHoldingOthersBack) {
    scene()->msRefusedNotifications = {kNotificationTypeTaxesReady};
    mpQueue->AddNotification(taxes(3));
    EXPECT_TRUE(mvShown.empty());
    EXPECT_TRUE(mpQueue->HasNotificationsInQueue());
    EXPECT_TRUE(mpQueue->IsNotificationQueueFinished()) << "the scene takes nothing that waits";
    mpQueue->AddNotification(challenge(1004, 0));
    ASSERT_EQ(mvShown.size(), 1u);
    EXPECT_EQ(mvShown[0].type, 1004);
    // Three frames are enough for the new challenge's notice to end, since it hides on its first
    // one; the taxes can then be shown.
    frames();
    scene()->msRefusedNotifications.clear();
    // Changing the scene's list of refused types triggers nothing, so the queue has to be asked.
    mpQueue->TryToDisplayNotification();
    ASSERT_EQ(mvShown.size(), 2u);
    EXPECT_EQ(mvShown[1], (Shown{1005, 3}));
}

TEST_F(QueueTest, EntriesTheSceneCannotBuildAreDroppedAndTheNextWaits) {
    struct Case {
        SceneType scene;
        int type;
    };
    // Each type appears once. That matters for the priority given in the loop, because only the
    // first registration of a type counts.
    const Case cases[] = {{kSceneTypeFieldBoard, 1006},
                          {kSceneTypeKingdom, 1009},
                          {kSceneTypeKingdom, 1005},
                          {kSceneTypeMineBoard, 1010}};
    for (const Case& c : cases) {
        engine::RefPtr<scenetest::TestScene> other(scenetest::TestScene::create(c.scene));
        SRScene* bound = mpQueue->mpCurrentScene;
        mpQueue->mpCurrentScene = nullptr;
        // Every type gets the kind of payload it needs, so the entry is dropped because of the
        // scene and not because of wrong data.
        PopupData* payload = c.type == 1009   ? static_cast<PopupData*>(new SocialNotificationData(0, nullptr, {"f"}))
                             : c.type == 1010 ? static_cast<PopupData*>(new StringData("q"))
                                              : static_cast<PopupData*>(new IntData(1));
        mpQueue->AddNotification({c.type, payload});
        mpQueue->AddNotification(challenge(1004, 0));
        mpQueue->mpCurrentScene = bound;
        // Ranked above the challenge, so that it is the one looked at first.
        mpQueue->InsertPriorityByID(c.type, 1000);
        mpQueue->mpCurrentScene = other.get();
        mpQueue->mpCurrentNotification = nullptr;
        mvShown.clear();
        // Opening the gate is the trigger. The queue takes the entry with priority 1000, gets no
        // notice for it and stops there, leaving the challenge with 50 to wait.
        other->SetCanShowNotifications(true);
        EXPECT_TRUE(mvShown.empty()) << c.scene << " " << c.type;
        EXPECT_EQ(mpQueue->GetQueuedTypes(), std::vector<NotificationType>{kNotificationTypeNewChallenge})
            << "dropped; the next waits for a trigger";
        mpQueue->TryToDisplayNotification();
        EXPECT_EQ(mvShown.size(), 1u);
        // The notice just shown is a child of this scene, which ends with the round. Taking it off
        // and clearing the queue's pointer keeps the next round from meeting a notice that is
        // gone.
        other->removeAllChildren();
        mpQueue->mpCurrentNotification = nullptr;
        mpQueue->mpCurrentScene = bound;
    }
}

// With the gate closed, events can only add entries, so the list of types shows what each event
// turned into. Opening the gate then shows which of those entries build a notice, and with which
// collection mode.
TEST_F(QueueTest, EventsBecomeEntries) {
    auto* village = new CountingVillage(0);
    ChallengeManager::Managers managers;
    managers.village.reset(village);
    ChallengeManager* hub = ChallengeManager::Create(std::move(managers));
    auto* open = new ChallengeDefinition();
    open->miID = 501;
    open->meChallengeMode = 0;
    auto* finished = new ChallengeDefinition();
    finished->miID = 502;
    finished->meChallengeMode = 0;
    finished->mbFinished = true;
    hub->AddNewChallenge(open);
    hub->AddNewChallenge(finished);
    scene()->SetCanShowNotifications(false);
    const auto send = [](VRNEventType type, int id) {
        sendEvent(new VRNEvent("test", type, new VRNEventData<int>(id)));
    };
    send(kVRNEventAutocollectChallenge, 501);
    send(kVRNEventChallengeCompleted, 999);
    send(kVRNEventNewEndlessChallenge, 999);
    EXPECT_TRUE(mpQueue->GetQueuedTypes().empty()) << "191 unfinished; unknown ids";
    // For the finished 502 both the autocollect and the new-challenge event make a completed
    // entry; the completed event for 501 makes the third. Being unfinished, 501 gets new-challenge
    // entries from the two events after that. The events without a payload (taxes, worker, ad) add
    // nothing, which leaves nine entries.
    send(kVRNEventAutocollectChallenge, 502);
    send(kVRNEventNewChallenge, 502);
    send(kVRNEventNewChallenge, 501);
    send(kVRNEventChallengeCompleted, 501);
    send(kVRNEventNewEndlessChallenge, 501);
    sendEvent(new VRNEvent("taxes", kVRNEventTaxesReady, new VRNEventData<int>(4)));
    sendEvent(new VRNEvent("taxes", kVRNEventTaxesReady));
    sendEvent(new VRNEvent("bonus", kVRNEventBonusTaxesTimeEnded, new VRNEventData<int>(2)));
    sendEvent(new VRNEvent("castle", kVRNEventCastleTaxesReady, new VRNEventData<int>(3)));
    sendEvent(new VRNEvent("worker", kVRNEventCreateWorkerBoughtNotification));
    sendEvent(new VRNEventCreateWorkerBoughtNotification(kWorkerBoughtFreeWorker, 9, 0, 0, 0, nullptr));
    sendEvent(new VRNEvent("ad", kVRNEventDisplayAdRewardDialog));
    const std::vector<NotificationType> expected = {
        kNotificationTypeWorkerBought,       kNotificationTypeChallengeCompleted,  kNotificationTypeChallengeCompleted,
        kNotificationTypeChallengeCompleted, kNotificationTypeNewChallenge,        kNotificationTypeNewChallenge,
        kNotificationTypeTaxesReady,         kNotificationTypeBonusTaxesTimeEnded, kNotificationTypeCastleTaxesReady};
    EXPECT_EQ(mpQueue->GetQueuedTypes(), expected);
    // The collection modes: 191 collects, 192 finished outside the autoshow finishes, 155 finishes.
    // The first notice of 502 claims it: its second entry builds nothing and the queue goes on.
    scene()->SetCanShowNotifications(true);
    // Nine entries lead to seven notices: the second one for 502 finds it claimed, and the
    // worker's has no picture.
    run(10.f);
    const std::vector<Shown> shown = {{1003, 5021}, {1003, 5012}, {1004, 5012}, {1004, 5012},
                                      {1005, 4},    {1008, 2},    {1006, 3}};
    EXPECT_EQ(mvShown, shown);
    EXPECT_EQ(finished->miState, 4);
    // During the autoshow a finished challenge's 192 collects by itself.
    finished->miState = 3;
    mvShown.clear();
    // The village reports no completed challenges, yet the autoshow stays on until OnAutoshowEnd
    // is called below. That is why the same event now gives mode 1 (5021) where it asked for mode
    // 2 before.
    mpQueue->AutoshowCompletedChallenges([] {});
    send(kVRNEventNewChallenge, 502);
    ASSERT_EQ(mvShown.size(), 1u);
    EXPECT_EQ(mvShown[0], (Shown{1003, 5021}));
    mpQueue->OnAutoshowEnd();
    frames();
    ChallengeManager::Cleanup();
}

TEST_F(QueueTest, TheNewestRoyalQuestNoticeWaitsAndOneOnScreenDiscardsTheNew) {
    const auto finished = [](const char* quest) {
        sendEvent(new VRNEvent("quest", kVRNEventFriendFinishedRoyalQuestNotification,
                               new RoyalQuestFinishedData(quest, true)));
    };
    // Counts waiting entries only; a notice on screen is no longer in the queue.
    const auto waiting = [this] {
        const std::vector<NotificationType> types = mpQueue->GetQueuedTypes();
        return std::count(types.begin(), types.end(), kNotificationTypeRoyalQuestFinished);
    };
    finished("q0");
    EXPECT_EQ(waiting(), 0) << "gifts are locked without a profile";
    Profile::Create();
    // Creating the profile is not enough for this test: the flag unlocks the gifts, and until then
    // a friend's finished quest is ignored.
    Profile::GetInstance()->CanShowLeaderboardsIcon = true;
    scene()->SetCanShowNotifications(false);
    finished("q1");
    finished("q2");
    EXPECT_EQ(waiting(), 1) << "the newest replaces the waiting one";
    sendEvent(new VRNEvent("quest", kVRNEventFriendFinishedRoyalQuestNotification));
    EXPECT_EQ(waiting(), 1) << "no payload: nothing";
    // One on screen: the new one is discarded and the waiting one stays.
    engine::RefPtr<TestNotification> shown(TestNotification::create(kNotificationTypeRoyalQuestFinished));
    mpQueue->mpCurrentNotification = shown.get();
    finished("q3");
    EXPECT_EQ(waiting(), 1);
    // The notice is a local object and the queue holds only a bare pointer to it, so the pointer
    // is cleared before the test ends.
    mpQueue->mpCurrentNotification = nullptr;
    Profile::Cleanup();
}

TEST_F(QueueTest, SearchesWalkTheDisplayOrder) {
    // The challenge is displayed first, but the search counts taxes entries alone, starting at 1.
    // Their order is 1, 2, 3, 2, so village 2 is found at 2 and village 3 at 3; an absent village
    // gives -1.
    queueUnbound({taxes(1), challenge(1004, 0), taxes(2), taxes(3), taxes(2)});
    EXPECT_EQ(mpQueue->GetTaxesNotificationOccurence(2), 2);
    EXPECT_EQ(mpQueue->GetTaxesNotificationOccurence(3), 3);
    EXPECT_EQ(mpQueue->GetTaxesNotificationOccurence(9), -1);
    // Takes out the second taxes entry, whatever its village. The order 1, 2, 3, 2 becomes 1, 3,
    // 2, so village 3 moves up to 2 and village 2 is now found at 3.
    mpQueue->RemoveNotificationFromQueue(kNotificationTypeTaxesReady, 2);
    EXPECT_EQ(mpQueue->GetTaxesNotificationOccurence(3), 2) << "the second in display order went";
    EXPECT_EQ(mpQueue->GetTaxesNotificationOccurence(2), 3);
    mpQueue->RemoveNotificationFromQueue(kNotificationTypeTaxesReady, 0);
    EXPECT_EQ(mpQueue->GetQueuedTypes(), std::vector<NotificationType>{kNotificationTypeNewChallenge});
    mpQueue->RemoveNotificationFromQueue(kNotificationTypeNewChallenge, 0);
    // None of this type is left, so asking for its first occurrence changes nothing.
    mpQueue->RemoveNotificationFromQueue(kNotificationTypeNewChallenge, 1);
    EXPECT_FALSE(mpQueue->HasNotificationsInQueue());
}

TEST_F(QueueTest, EveryPayloadIsReleasedOnce) {
    int released = 0;
    // On show (a taxes notice builds), on drop (a castle notice on a board scene would; here a
    // social one in the kingdom), on removal.
    mpQueue->AddNotification({kNotificationTypeTaxesReady, new CountedData(1, &released)});
    // The payload goes as soon as the notice is built, not when the notice closes, so a notice
    // cannot count on it later.
    EXPECT_EQ(released, 1) << "shown";
    run(2.f);
    // An ad entry needs its own kind of payload. This one is an IntData, so no dialog is built,
    // and the payload must still be released.
    mpQueue->AddNotification({kNotificationTypeAdRewardDialog, new CountedData(1, &released)});
    EXPECT_EQ(released, 2) << "dropped: not the payload its type needs";
    queueUnbound({{kNotificationTypeTaxesReady, new CountedData(1, &released)},
                  {kNotificationTypeTaxesReady, new CountedData(2, &released)}});
    // Removes the first of two waiting entries. The second stays behind so that the manager's end
    // has something to release.
    mpQueue->RemoveNotificationFromQueue(kNotificationTypeTaxesReady, 1);
    EXPECT_EQ(released, 3) << "removed";
    const int before = PNManager::GetSequenceCounter();
    PNManager::Cleanup();
    EXPECT_EQ(released, 4) << "destroyed with the manager";
    // The old pointer died with the manager. The fixture's listener and destructor both use
    // mpQueue, so it must point to the new one before anything else happens.
    mpQueue = PNManager::Create();
    EXPECT_FALSE(mpQueue->HasNotificationsInQueue());
    queueUnbound({taxes(1)});
    EXPECT_EQ(PNManager::GetSequenceCounter(), before + 1) << "the counter outlives the manager";
}

TEST_F(QueueTest, TheAutoshowRunsItsCallbackOnce) {
    EventLog log({kVRNEventAutocollectAllVillageChallenges, kVRNEventNoMoreNotifications});
    ChallengeManager::Managers managers;
    auto* village = new CountingVillage(0);
    managers.village.reset(village);
    ChallengeManager* hub = ChallengeManager::Create(std::move(managers));
    int ran = 0;
    // The village reports none completed, so the callback runs inside this call and no event asks
    // for challenges to be collected.
    mpQueue->AutoshowCompletedChallenges([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(log.heard(kVRNEventAutocollectAllVillageChallenges));

    // Three: the village manager answers 200 with a 191 for each.
    for (int id = 601; id <= 603; ++id) {
        auto* done = new ChallengeDefinition();
        done->miID = id;
        done->meChallengeMode = 0;
        done->mbFinished = true;
        hub->AddNewChallenge(done);
    }
    // Raised only now, so the first autoshow above found nothing. This number is how many closed
    // notices the next autoshow waits for.
    village->miCompleted = 3;
    // Stands in for the village manager by sending one autocollect event for each finished
    // challenge. Returning false keeps it listening, so the test has to remove and delete it.
    VRNEventListenerFunctional* answer = runOnEvent(kVRNEventAutocollectAllVillageChallenges, [](const VRNEvent*) {
        for (int id = 601; id <= 603; ++id)
            sendEvent(new VRNEvent("autocollect", kVRNEventAutocollectChallenge, new VRNEventData<int>(id)));
        return false;
    });
    // Asked with the gate closed: it waits for the gate.
    scene()->SetCanShowNotifications(false);
    ran = 0;
    mpQueue->AutoshowCompletedChallenges([&] { ++ran; });
    // With the gate closed the request is kept and nothing is collected yet; opening the gate
    // sends the event within the same call.
    EXPECT_FALSE(log.heard(kVRNEventAutocollectAllVillageChallenges));
    scene()->SetCanShowNotifications(true);
    EXPECT_TRUE(log.heard(kVRNEventAutocollectAllVillageChallenges));
    EXPECT_EQ(mvShown.size(), 1u);
    run(0.5f);
    EXPECT_EQ(ran, 0) << "none of three closed: each claims at 0.45 s and sinks for 0.45 s";
    // Three notices of 0.9 s each take 2.7 s, and 3 s have passed in all by the end of this run,
    // so the third has closed and the callback has run.
    run(2.5f);
    EXPECT_EQ(mvShown.size(), 3u);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log.count(kVRNEventNoMoreNotifications), 0) << "the callback stands for the end";
    if (answer && removeListener(answer)) delete answer;  // it never ends itself
    ChallengeManager::Cleanup();
}

// A completed-challenge entry the autoshow waits for but that builds no notice still counts.
TEST_F(QueueTest, TheAutoshowCountsADroppedChallengeNoticeAsClosed) {
    ChallengeManager::Managers managers;
    // The autoshow will wait for two closings, although only one of the two entries below can
    // build a notice.
    managers.village = std::make_unique<CountingVillage>(2);
    ChallengeManager::Create(std::move(managers));
    VRNEventListenerFunctional* answer = runOnEvent(kVRNEventAutocollectAllVillageChallenges, [this](const VRNEvent*) {
        // An entry without a definition builds no notice. If it did not count as closed, the
        // autoshow would wait for a second closing that never comes and its callback would never
        // run.
        mpQueue->AddNotification(
            {kNotificationTypeChallengeCompleted, new ChallengeNotificationData(kRewardCollectAutomatically, nullptr)});
        mpQueue->AddNotification(challenge(1003, 0));
        return true;
    });
    int ran = 0;
    mpQueue->AutoshowCompletedChallenges([&] { ++ran; });
    // The dropped entry has been counted, but the real notice is still on screen, so one closing
    // is missing.
    EXPECT_EQ(ran, 0);
    run(2.5f);
    EXPECT_EQ(mvShown.size(), 1u);
    EXPECT_EQ(ran, 1);
    (void)answer;
    ChallengeManager::Cleanup();
}

TEST_F(QueueTest, NoMoreNotificationsFollowsOnlyAnEmptyQueue) {
    EventLog log({kVRNEventNoMoreNotifications});
    queueUnbound({taxes(1), taxes(2)});
    mpQueue->TryToDisplayNotification();
    // Long enough for the first taxes notice to end. Its end must not send the event, because the
    // second entry is still to come.
    run(1.6f);
    EXPECT_EQ(log.count(kVRNEventNoMoreNotifications), 0) << "one more waits";
    run(2.f);
    EXPECT_EQ(log.count(kVRNEventNoMoreNotifications), 1);
    sendEvent(new VRNEvent("destroyed", kVRNEventPopupDestroyed));
    EXPECT_EQ(log.count(kVRNEventNoMoreNotifications), 2) << "a destroyed popup with the queue empty";

    // An achievement's banner shows beside the queue, once per definition, and its end is no end of
    // the queue.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
    AchievementManager* achievements = AchievementManager::Create();
    auto* first = new AchievementDefinition(1, "N", "T", 1, 0, 0, false, 1, 0, 1000, 0, "", false);
    auto* second = new AchievementDefinition(2, "N", "T", 1, 0, 0, false, 1, 0, 1000, 0, "", false);
    achievements->AddAchievement(first);
    achievements->AddAchievement(second);
    // Starts listening after both taxes notices have ended, so its count of two stands for the two
    // banners alone.
    EventLog hidden({kVRNEventNotificationHidden});
    scene()->SetCanShowNotifications(false);
    mpQueue->AddAchievement(first);
    mpQueue->AddAchievement(second);
    // The same definition again: its id is already waiting and is not added twice.
    mpQueue->AddAchievement(first);
    EXPECT_EQ(PNManager::GetAchievementQueue(), (std::vector<int>{1, 2}));
    scene()->SetCanShowNotifications(true);
    mpQueue->TryToDisplayAchievement();
    // The first banner has taken its id off the list and is still on the scene, so the second id
    // has to wait however often the queue is asked.
    EXPECT_EQ(PNManager::GetAchievementQueue().size(), 1u) << "one at a time";
    EXPECT_EQ(mvShown.size(), 2u) << "no 223 for a banner";
    run(4.f);
    EXPECT_EQ(hidden.count(kVRNEventNotificationHidden), 2);
    EXPECT_TRUE(PNManager::GetAchievementQueue().empty());
    // Still the two from before: an ending banner does not report the end of the queue, even
    // though nothing is waiting.
    EXPECT_EQ(log.count(kVRNEventNoMoreNotifications), 2);
    AchievementManager::Cleanup();
}

// The queue holds ids across a re-created achievement manager: a record it still knows shows, one
// it lost is dropped and the next one shows.
TEST_F(QueueTest, TheAchievementQueueLooksItsRecordsUpWhenTheirTurnComes) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
    AchievementManager* achievements = AchievementManager::Create();
    for (int id : {5, 6, 7})
        achievements->AddAchievement(new AchievementDefinition(id, "N", "T", 1, 0, 0, false, 1, 0, 1000, 0, "", false));
    scene()->SetCanShowNotifications(false);
    for (int id : {5, 6, 7}) mpQueue->AddAchievement(achievements->GetAchievementDefinitionByID(id));
    // The definitions go with their manager, while the waiting list lives on with their ids. The
    // new manager gets only 7, so 5 and 6 can no longer be found.
    AchievementManager::Cleanup();
    achievements = AchievementManager::Create();
    achievements->AddAchievement(new AchievementDefinition(7, "N", "T", 1, 0, 0, false, 1, 0, 1000, 0, "", false));
    scene()->SetCanShowNotifications(true);
    // A single request works through the list: 5 and 6 lead to no record and are dropped, then 7
    // is shown.
    mpQueue->TryToDisplayAchievement();
    auto* shown = dynamic_cast<AchievementDoneNotification*>(scene()->getChildByTag(PNManager::GetAchievementTag()));
    ASSERT_NE(shown, nullptr);
    // The banner must carry the new manager's record for id 7; the one that was queued no longer
    // exists.
    EXPECT_EQ(shown->GetAchievement(), achievements->GetAchievementDefinitionByID(7));
    EXPECT_TRUE(PNManager::GetAchievementQueue().empty()) << "5 and 6 dropped";
    // The banner refers to a record of the manager, so it gets time to finish before the manager
    // is cleaned up.
    run(2.f);
    AchievementManager::Cleanup();
}

TEST_F(QueueTest, TheCurrentNotificationIsForgottenWithItsSceneAndOnlyForItsOwnEnd) {
    engine::RefPtr<TestNotification> bubble(TestNotification::create(kNotificationTypeNewChallenge));
    scene()->addChild(bubble.get());
    // Set by hand, so the test picks which notice counts as the current one without going through
    // the queue.
    mpQueue->mpCurrentNotification = bubble.get();
    engine::RefPtr<TestNotification> banner(TestNotification::create(kNotificationTypeAchievement));
    scene()->addChild(banner.get());
    // Ends the banner directly. The queue must compare the notification that ended with its
    // current one; if it cleared the pointer on any end, it would lose the bubble still on screen.
    banner->OnHideFinish();
    EXPECT_EQ(mpQueue->mpCurrentNotification, bubble.get()) << "another notice's end";
    EXPECT_TRUE(mpQueue->CloseCurrentNotification());
    EXPECT_EQ(bubble->miHides, 1);
    // The bubble needs a few frames to finish hiding, and only its own end clears the pointer.
    // After that there is nothing to close, and CloseCurrentNotification answers false.
    frames(10);
    EXPECT_EQ(mpQueue->mpCurrentNotification, nullptr);
    EXPECT_FALSE(mpQueue->CloseCurrentNotification());

    mpQueue->mpCurrentNotification = bubble.get();
    // A scene change drops both pointers at once, without waiting for the notice to hide, so the
    // queue keeps nothing that belongs to the old scene.
    sendEvent(new VRNEventSceneChanging());
    EXPECT_EQ(mpQueue->mpCurrentNotification, nullptr);
    EXPECT_EQ(mpQueue->mpCurrentScene, nullptr);
}

}  // namespace
