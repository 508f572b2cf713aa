// The kingdom map's bus events and the clicks that go through them: a spot's dialog before its
// action, a caravan challenge's hidden notification, the royal-quest shortcut into a village, the
// castle's bonus and the barrier set-up after an arrival.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KingdomTestSupport.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeNotification.h"
#include "core/TimeTestSupport.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventDisplayDialog.h"
#include "core/events/VRNEventListener.h"
#include "core/popups/PopupData.h"
#include "core/scene/SRScene.h"
#include "data/CastleEntityDefinition.h"
#include "data/ChallengeDefinition.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "harness/DialogTaps.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandBarrier.h"
#include "kingdom/LandDecorSpot.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandSpot.h"
#include "kingdom/LandSpotDefinition.h"
#include "kingdom/LandVillage.h"
#include "modes/scene/BoardSceneEvents.h"
#include "notifications/Notification.h"
#include "notifications/NotificationEvents.h"
#include "notifications/PNManager.h"
#include "notifications/TutorialManager.h"
#include "quests/RoyalQuestFinishedNotification.h"
#include "ui/EntityBubble.h"
#include "ui/WidgetTestSupport.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"
#include "village/scene/VillageScene.h"

namespace {

using kingdomtest::KingdomTest;

// Every event of the given kinds, with its integer or text payload when it has one.
class Heard : public VRNEventListener {
public:
    explicit Heard(std::initializer_list<VRNEventType> types) {
        for (VRNEventType type : types) registerListener(this, type);
    }
    bool HandleEvent(const VRNEvent* event) override {
        types.push_back(event->GetType());
        if (auto* number = event->GetDataAs<VRNEventData<int>>()) numbers.push_back(number->value);
        if (auto* dialog = event->GetDataAs<DisplayDialogData>()) lines.push_back(dialog->miLine);
        if (auto* quest = event->GetDataAs<ActionStringIntData>()) texts.push_back(quest->msText);
        return false;
    }
    void RegisterEvents() override {}
    int count(VRNEventType type) const { return static_cast<int>(std::count(types.begin(), types.end(), type)); }
    std::vector<VRNEventType> types;
    std::vector<int> numbers;
    std::vector<int> lines;
    std::vector<std::string> texts;
};

class LandEventsTest : public KingdomTest {
protected:
    void SetUp() override {
        KingdomTest::SetUp();
        AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&sounds), 1.f, 1.f);
        AudioManager::GetInstance()->AddSoundToDictionary(88, "journey", 100.f);
        AudioManager::GetInstance()->AddSoundToDictionary(105, "new village", 100.f);
        PNManager::Create();
    }
    void TearDown() override {
        mpScene = nullptr;
        harness.step(0.f);
        TutorialManager::Cleanup();
        PNManager::Cleanup();
        ChallengeManager::Cleanup();
        AudioManager::Cleanup();
        KingdomTest::TearDown();
    }
    // The kingdom scene on screen with the spots in the given states.
    LandLayer& enter(std::initializer_list<std::pair<int, int>> spots) {
        for (const auto& [spot, state] : spots) save()->setSpotState(spot, state);
        mpScene = KingdomScene::create();
        EXPECT_TRUE(mpScene);
        harness.runScene(mpScene.get());
        harness.runFor(1.f);
        return *mpScene->GetLandLayer();
    }
    LandSpotDefinition* spotDefinition(int spot) const { return mpConfig->GetLandSpotDefinitionForSpot(spot); }
    bool played(const std::string& name) const {
        return std::find(sounds.begin(), sounds.end(), "sound " + name + ".aac") != sounds.end();
    }

    timetest::ManagedTime time;
    std::vector<std::string> sounds;
    engine::RefPtr<KingdomScene> mpScene;
};

// A spot with a dialog sends it whole (line -1) and its action runs once the dialog has been
// answered. The journey plays sound 88 first.
TEST_F(LandEventsTest, ASpotsDialogComesBeforeItsAction) {
    TutorialManager::Create();
    LandLayer& l = enter({{1, 7}, {2, 2}});
    // The first finished village's tutorial speaks at the entry: answered before the spot's own.
    testsupport::answerDialogs(harness, mpScene.get());
    LandSpotDefinition* definition = spotDefinition(2);
    ASSERT_TRUE(definition);
    ASSERT_TRUE(mpConfig->GetDialogDefinition(3));
    Heard heard({kVRNEventDisplayingDialogNotification});

    l.onSpotClicked(l.mSpots.at(2));
    EXPECT_EQ(heard.count(kVRNEventDisplayingDialogNotification), 0) << "no dialog on this spot";
    EXPECT_TRUE(l.mpUnlockedTilesDialog) << "tiles are missing";
    l.removeUnlockedPuzzlesDialog();

    const int oldDialog = definition->miDialogID;
    definition->miDialogID = 3;
    l.onSpotClicked(l.mSpots.at(2));
    EXPECT_EQ(heard.lines, std::vector<int>{-1});
    EXPECT_FALSE(l.mpUnlockedTilesDialog) << "the action waits for the dialog";
    EXPECT_EQ(testsupport::answerDialogs(harness, mpScene.get()), 2);
    EXPECT_TRUE(l.mpUnlockedTilesDialog) << "the action ran after the dialog";
    EXPECT_FALSE(played("journey"));
    l.removeUnlockedPuzzlesDialog();

    // Its parts show once: seen before, the action runs at once.
    const int oldTiles = definition->miPuzzlesNeeded;
    definition->miPuzzlesNeeded = 0;
    l.onSpotClicked(l.mSpots.at(2));
    EXPECT_TRUE(played("journey"));
    EXPECT_EQ(testsupport::answerDialogs(harness, mpScene.get()), 0);
    definition->miPuzzlesNeeded = oldTiles;
    definition->miDialogID = oldDialog;

    // A spot in 2 while another is arriving does nothing at all.
    sounds.clear();
    heard.lines.clear();
    save()->setSpotState(4, kLandSpotStateArrived);
    l.onSpotClicked(l.mSpots.at(2));
    EXPECT_TRUE(heard.lines.empty());
    EXPECT_TRUE(sounds.empty());
}

// 217 stores the skip's price; hiding a completed caravan challenge's notification moves the
// caravan on with it and clears it; any other notification changes nothing.
TEST_F(LandEventsTest, AHiddenCaravanChallengeNotificationMovesTheCaravanOn) {
    LandLayer& l = enter({{1, 7}});
    ChallengeManager* challenges = ChallengeManager::Create();
    auto* caravan = new ChallengeDefinition();
    caravan->miID = 900;
    caravan->meChallengeMode = 3;
    auto* story = new ChallengeDefinition();
    story->miID = 901;
    story->meChallengeMode = 1;
    ASSERT_TRUE(challenges->AddNewChallenge(caravan));
    ASSERT_TRUE(challenges->AddNewChallenge(story));

    sendEvent(new VRNEvent("skip", kVRNEventSkipCaravanObstacleRequest, new VRNEventData<int>(12)));
    EXPECT_EQ(l.miSkipPrice, 12);
    EXPECT_TRUE(l.mbSkipRequested);

    struct Case {
        ChallengeNotificationMode mode;
        ChallengeDefinition* challenge;
        bool movesOn;
    };
    for (const Case& c :
         {Case{kChallengeNotificationNew, caravan, false}, Case{kChallengeNotificationCompleted, story, false},
          Case{kChallengeNotificationCompleted, caravan, true}}) {
        engine::RefPtr<ChallengeNotification> hidden(
            ChallengeNotification::create(c.mode, c.challenge, kRewardCollectAutomatically));
        ASSERT_TRUE(hidden);
        sendEvent(new VRNEvent("Notification hidden", kVRNEventNotificationHidden,
                               new VRNEventData<Notification*>(hidden.get())));
        EXPECT_EQ(l.miSkipPrice, c.movesOn ? 0 : 12) << c.mode << " " << c.challenge->miID;
        EXPECT_EQ(l.mbSkipRequested, !c.movesOn);
    }
    sendEvent(new VRNEvent("Notification hidden", kVRNEventNotificationHidden));
}

// Event 272 enters the village the player most likely plays and queues the royal quest on it; the
// village scene sends it, with 197 for the village, once it has entered.
TEST_F(LandEventsTest, TheRoyalQuestShortcutEntersTheLastActiveVillage) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> spots;
        int historyVillage;  // in state 1, -1 for none
        int entered;         // -1: nothing happens
    };
    const Case cases[] = {
        {"history", {{1, 8}, {2, 8}, {3, 8}, {4, 6}}, 3, 3},
        {"highest spot", {{1, 8}, {2, 7}, {3, 8}, {4, 6}}, -1, 3},
        {"only village 1", {{1, 7}}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int spot = 1; spot <= 5; ++spot) save()->setSpotState(spot, 0);
        LandLayer& l = enter({});
        for (const auto& [spot, state] : c.spots) save()->setSpotState(spot, state);
        if (c.historyVillage != -1) {
            profile()->SetVillageState(c.historyVillage, 1);
            profile()->AddVillageToHistory(c.historyVillage);
        }
        Heard heard({kVRNEventOpenRoyalQuests, kVRNEventShowEndlessChallenges});
        sendEvent(new VRNEvent("EnterLastVillageFromKingdom", kVRNEventEnterLastActiveVillageOnRoyalQuests,
                               new VRNEventData<std::string>("quest_7")));
        EXPECT_EQ(l.mbLeaving, c.entered != -1);
        harness.runFor(6.f);
        auto* village = dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene());
        if (c.entered == -1) {
            EXPECT_FALSE(village);
            EXPECT_TRUE(heard.types.empty());
        } else {
            ASSERT_TRUE(village);
            EXPECT_EQ(village->GetCurrentVillageDefinition()->GetVillageID(), c.entered);
            EXPECT_EQ(heard.texts, std::vector<std::string>{"quest_7"});
            EXPECT_EQ(heard.count(kVRNEventShowEndlessChallenges), 1);
            EXPECT_EQ(heard.numbers, std::vector<int>{c.entered});
        }
        mpScene = nullptr;
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        profile()->VillagesHistory.clear();
        profile()->SetVillageState(3, 0);
    }
}

// The finished-quest herald on the kingdom: 271 brings it, and a touch inside once it has walked in
// takes the player through the last active village to the quests of that quest.
TEST_F(LandEventsTest, TheFinishedQuestHeraldLeadsThroughTheLastActiveVillage) {
    LandLayer& l = enter({{1, 8}, {2, 8}, {3, 8}, {4, 6}});
    profile()->CanShowLeaderboardsIcon = true;
    profile()->SetVillageState(3, 1);
    profile()->AddVillageToHistory(3);
    Heard heard({kVRNEventOpenRoyalQuests});
    sendEvent(new VRNEvent("FriendFinishedRoyalQuest", kVRNEventFriendFinishedRoyalQuestNotification,
                           new RoyalQuestFinishedData("quest_9", true)));
    auto* herald = dynamic_cast<RoyalQuestFinishedNotification*>(PNManager::GetInstance()->GetCurrentNotification());
    ASSERT_TRUE(herald);
    harness.runFor(1.2f);
    ASSERT_TRUE(herald->IsReady());
    const engine::Size size = herald->getContentSize();
    testsupport::tap(herald->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
    EXPECT_TRUE(l.mbLeaving);
    harness.runFor(6.f);
    auto* village = dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_TRUE(village);
    EXPECT_EQ(village->GetCurrentVillageDefinition()->GetVillageID(), 3);
    EXPECT_EQ(heard.texts, std::vector<std::string>{"quest_9"});
    mpScene = nullptr;
    harness.runScene(engine::Scene::create());
    harness.step(0.f);
    profile()->VillagesHistory.clear();
    profile()->SetVillageState(3, 0);
    profile()->CanShowLeaderboardsIcon = false;
}

// The village scene that moves a finished village to endless mode while it is built gets no 197.
TEST_F(LandEventsTest, EnteringAFinishedVillageQueuesNoEndlessChallengesEvent) {
    mpConfig->GetVillageDefinition(1)->SetVillageState(3);
    LandLayer& l = enter({{1, 7}});
    Heard heard({kVRNEventShowEndlessChallenges});
    l.enterVillage(l.getLandVillage(1));
    harness.runFor(6.f);
    auto* village = dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_TRUE(village);
    EXPECT_TRUE(village->IsVillageJustClosed());
    EXPECT_EQ(heard.count(kVRNEventShowEndlessChallenges), 0);
}

// The name popup's close plays 105 and enters the new village; a spot without a village node does
// nothing.
TEST_F(LandEventsTest, TheNewVillageIsEnteredWithItsSound) {
    LandLayer& l = enter({{1, 7}, {2, 6}});
    l.enterNewVillage(3);
    EXPECT_FALSE(l.mbLeaving);
    EXPECT_FALSE(played("new village"));
    l.enterNewVillage(2);
    EXPECT_TRUE(played("new village"));
    EXPECT_TRUE(l.mbLeaving);
}

// After the caravan's arrival at a barrier spot: state 6, the payment offered at once, saved, and
// villages take taps again.
TEST_F(LandEventsTest, TheBarrierSetUpOffersThePayment) {
    LandLayer& l = enter({{1, 8}, {2, 8}, {3, 5}});
    l.mbArrivalInProgress = true;
    l.finishBarrierSetup(3);
    EXPECT_EQ(save()->getSpotState(3), kLandSpotStateActive);
    EXPECT_FALSE(l.mbArrivalInProgress);
    harness.runFor(0.5f);
    EXPECT_TRUE(mpScene->GetPopupFromStack(kSRPopupTypePassBarrierConfirmation));
    save()->setSpotState(3, kLandSpotStateArrived);
    ASSERT_EQ(save()->Load(), 0);
    EXPECT_EQ(save()->getSpotState(3), kLandSpotStateActive) << "saved";
}

// The castle: tapped early, the bubble with the seconds left; once due, a drop of the rune bonus and
// a new interval of the summed time; a build adds its bonus and drops the new total at once.
TEST_F(LandEventsTest, TheCastlePaysItsRunesWhenDue) {
    LandLayer& l = enter({{1, 8}});
    l.miBonusRunesFromDecorations = 20;
    l.miBonusTimeFromDecorations = 300;
    const unsigned long long bonus = makeTimeEventTag(kTimeEventCastleBonusDrop, 1);
    time.manager->unschedule(bonus);
    time.manager->scheduleDeltaTimeEvent(100, bonus, false);
    auto drops = [&] { return static_cast<int>(l.mpBonusDropsLayer->getChildrenCount()); };

    const bool hasCastle = !l.mCastleParts.empty();
    l.onCastleClicked();
    EXPECT_EQ(drops(), 0);
    EXPECT_EQ(l.mpBubble != nullptr, hasCastle) << "the bubble over a built castle";
    if (l.mpBubble) l.onTouchCancelled(nullptr, nullptr);

    time.advance(101);
    ASSERT_TRUE(time.manager->isEventFinished(bonus));
    l.onCastleClicked();
    ASSERT_EQ(drops(), 1);
    auto* drop = dynamic_cast<BonusDrop*>(l.mpBonusDropsLayer->getChildren().front());
    EXPECT_EQ(drop->GetType(), kBonusDropTypeRunes);
    EXPECT_EQ(drop->GetCount(), 20);
    EXPECT_FLOAT_EQ(time.manager->getSecondsLeft(bonus), 300.f);
    EXPECT_FLOAT_EQ(time.manager->getSecondsLeft(makeTimeEventTag(kTimeEventCastleTaxes, 1)), 300.f);

    CastleEntityDefinition built;
    built.miRuneBonus = 5;
    built.miBonusTime = 60;
    l.restartCastleBonusAfterBuild(&built);
    EXPECT_EQ(l.miBonusRunesFromDecorations, 25);
    EXPECT_EQ(l.miBonusTimeFromDecorations, 360);
    ASSERT_EQ(drops(), 2);
    auto* second = dynamic_cast<BonusDrop*>(l.mpBonusDropsLayer->getChildren().back());
    EXPECT_EQ(second->GetCount(), 25);
    EXPECT_FLOAT_EQ(time.manager->getSecondsLeft(bonus), 360.f);

    // Build mode takes no castle tap.
    time.advance(361);
    l.meMode = 1;
    l.onCastleClicked();
    EXPECT_EQ(drops(), 2);
    l.meMode = 0;
}

// The queue loses only the village's own taxes notice, and the first castle notice on a castle tap.
TEST_F(LandEventsTest, TheNotificationQueueLosesOnlyItsOwnEntries) {
    PNManager* queue = PNManager::GetInstance();
    const auto taxes = kNotificationTypeTaxesReady, castle = kNotificationTypeCastleTaxesReady,
               other = kNotificationTypeChallengeCompleted;
    // Queued with no scene bound, so that nothing shows; the values are village ids.
    const auto fill = [queue](const std::vector<std::pair<NotificationType, int>>& entries) {
        SRScene* bound = queue->mpCurrentScene;
        queue->mpCurrentScene = nullptr;
        for (const auto& [type, value] : entries) queue->AddNotification({type, new IntData(value)});
        queue->mpCurrentScene = bound;
    };
    const auto empty = [queue] {
        for (NotificationType type :
             {kNotificationTypeTaxesReady, kNotificationTypeCastleTaxesReady, kNotificationTypeChallengeCompleted})
            queue->RemoveNotificationFromQueue(type, 0);
    };
    struct Case {
        NotificationType type;
        int count;
        std::vector<NotificationType> left;
    };
    // In display order the challenge comes first, then the others by arrival.
    const Case cases[] = {
        {taxes, 2, {other, taxes, castle, castle}},
        {taxes, 0, {other, castle, castle}},
        {castle, 1, {other, taxes, taxes, castle}},
        {taxes, 5, {other, taxes, taxes, castle, castle}},
    };
    for (const Case& c : cases) {
        fill({{taxes, 5}, {other, 0}, {taxes, 6}, {castle, 0}, {castle, 0}});
        queue->RemoveNotificationFromQueue(c.type, c.count);
        EXPECT_EQ(queue->GetQueuedTypes(), c.left) << c.type << " " << c.count;
        empty();
    }
    // A village whose notice is not queued leaves the others' notices alone.
    LandLayer& l = enter({{1, 8}});
    fill({{taxes, 5}, {taxes, 6}});
    l.unscheduleBonusDrop(1);
    EXPECT_EQ(queue->GetQueuedTypes().size(), 2u);
    empty();
}

}  // namespace
