// The royal-quests manager: the progress records, the user id it works under, the daily join limit
// with its reset at 22:00 server time, the "royalQuests.vrn" document and the cached quest record.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "challenges/ChallengeManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/startup/Loading.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "online/ServerDataManager.h"
#include "online/ServerQuestData.h"
#include "profile/CloudSaveManager.h"
#include "quests/RoyalQuestProgressData.h"
#include "quests/RoyalQuestsManager.h"

namespace {

// Runs a RoyalQuestsManager against a server clock the tests set by hand, a document held in the
// save manager's cache and two listeners that count events. A time refresh sets the server's time
// and sends the refreshed event; the manager then compares it with its next reset, clears the
// joined count when that has passed, and schedules an action in TimeManager. Document tests put
// JSON text in the cache, call Load, and compare the getters or the text that Save puts back. The
// services are process-wide singletons, so SetUp builds them in order and TearDown drops the
// manager before them. The progress record and the cached quest are tested without the fixture.
constexpr uint64_t kDay = 86400;
// Some server day, at its midnight.
constexpr uint64_t kMidnight = 20000 * kDay;

// The harness is declared first, so it is built before the other members and destroyed after them.
// The manager is held by pointer because SetUp has to create the singletons before it exists, and
// one test swaps in a new manager for each of its cases.
class RoyalQuests : public ::testing::Test {
protected:
    // The event manager comes first, because the listeners below are registered with it. Removing
    // the document makes each test start as a device that has saved nothing.
    void SetUp() override {
        VRNEventManager::Create();
        CloudSaveManager::GetInstance()->removeCache(RoyalQuestsManager::kDocumentName, true);
        // TimeManager gets a store that reads as having nothing saved and reports every write as
        // done, so timers of an earlier run cannot leak into a test. It must be set before Create,
        // so that the new TimeManager finds this store in place.
        TimeManager::SetDocumentStore({[](const std::string&) { return std::string(); },
                                       [](const std::string&, const char*, int64_t, bool) { return true; }, nullptr});
        TimeManager::Create();
        mpServer = ServerDataManager::GetInstance();
        // With a limit of 2, two calls of IncreaseQuestsJoinedDailyCount use up the day, which the
        // join and purchase tests count on.
        Config::Create()->miSocialQuestsMax = 2;
        mpManager = std::make_unique<RoyalQuestsManager>();
        mpManager->Init();
        registerListener(&mResets, kVRNEventResetedQuestsJoinedDaily);
        registerListener(&mRefreshes, kVRNEventServerTimeRefreshed);
    }
    // The reverse of SetUp: the quests manager goes while the config, the server data, the timers
    // and the events still exist. The document store is taken away after TimeManager has been
    // cleaned up, and the event manager is the last to go.
    void TearDown() override {
        mpManager.reset();
        CloudSaveManager::GetInstance()->removeCache(RoyalQuestsManager::kDocumentName, true);
        Config::Cleanup();
        ServerDataManager::Cleanup();
        TimeManager::Cleanup();
        TimeManager::SetDocumentStore({});
        VRNEventManager::Cleanup();
    }

    // A successful server-time refresh delivering `now`.
    void refreshed(uint64_t now) {
        // The event's payload tells success and nothing more; the manager takes the time from the
        // server data. The field must therefore be set before the event is sent, or the manager
        // would work with the previous time.
        mpServer->miServerTime = now;
        sendEvent(
            new VRNEvent("VRNEventServerTimeRefreshed", kVRNEventServerTimeRefreshed, new VRNEventData<bool>(true)));
    }
    void storeDocument(const std::string& text) {
        CloudSaveManager::GetInstance()->writeCache(RoyalQuestsManager::kDocumentName, text.c_str(),
                                                    static_cast<int64_t>(text.size()), false);
    }
    static std::string storedDocument() {
        // The cached bytes may end in zero bytes. They are cut off so that the result can be
        // compared with plain text, parsed, or tested for being empty.
        std::string text = CloudSaveManager::GetInstance()->readCache(RoyalQuestsManager::kDocumentName);
        while (!text.empty() && text.back() == '\0') text.pop_back();
        return text;
    }

    // Counts the events it is registered for without looking at the payload, so a failed time
    // refresh counts as much as a successful one.
    struct Counter : VRNEventListener {
        bool HandleEvent(const VRNEvent*) override {
            ++miCount;
            return false;
        }
        // Left empty because one type serves two events: SetUp registers each instance for its own
        // event instead.
        void RegisterEvents() override {}
        int miCount = 0;
    };

    testsupport::EngineHarness harness;
    ServerDataManager* mpServer = nullptr;
    std::unique_ptr<RoyalQuestsManager> mpManager;
    Counter mResets;
    Counter mRefreshes;
};

// The first user is the owner and has reported progress 0; each later one has 10 times its
// position and has not reported. {"owner", "me"} gives owner 0 and me 10.
ServerQuestData Quest(const std::string& id, std::vector<std::string> users) {
    std::vector<ServerQuestParticipantData> participants;
    for (size_t i = 0; i < users.size(); ++i)
        participants.emplace_back(users[i], i == 0, static_cast<int32_t>(10 * i), i == 0, false, nullptr);
    return ServerQuestData(id, 7, kServerQuestStateRunning, participants);
}

// The signed-in server user wins over the last player named in the document. The document's id
// serves until the server has one, so a device that is offline can still find its player's
// records.
TEST_F(RoyalQuests, StartsEmptyUnderTheServerUserOrTheLastPlayer) {
    EXPECT_EQ(mpManager->GetChallengeManagerType(), kChallengeManagerRoyalQuest);
    EXPECT_TRUE(mpManager->GetRoyalQuestsProgress().empty());
    EXPECT_EQ(mpManager->GetNextRefreshTime(), 0u);
    EXPECT_EQ(mpManager->GetQuestsJoinedDailyCount(), 0);
    EXPECT_FALSE(mpManager->IsLoaded());
    EXPECT_EQ(mpManager->GetUserIDForRoyalQuests(), "");

    storeDocument(R"({"RoyalQuests": {"LastPlayingUserID": "device-player"}})");
    ASSERT_EQ(mpManager->Load(), 0);
    EXPECT_EQ(mpManager->GetUserIDForRoyalQuests(), "device-player");
    mpServer->msUserID = "signed-in";
    EXPECT_EQ(mpManager->GetUserIDForRoyalQuests(), "signed-in");
}

TEST_F(RoyalQuests, TheDailyResetFallsAtTwentyTwoHundredServerTime) {
    struct Case {
        const char* name;
        uint64_t now;
        uint64_t next;
    };
    // The reset lies 79200 seconds after midnight, and the moment itself already belongs to the
    // next day. At 79199 the next reset is one second away; at 79200 it is 86400 + 79200 = 165600
    // seconds after the same midnight.
    const Case cases[] = {
        {"10:00", kMidnight + 10 * 3600, kMidnight + 22 * 3600},
        {"21:59:59", kMidnight + 22 * 3600 - 1, kMidnight + 22 * 3600},
        {"22:00:00", kMidnight + 22 * 3600, kMidnight + kDay + 22 * 3600},
        {"23:59:59", kMidnight + kDay - 1, kMidnight + kDay + 22 * 3600},
    };
    // Calls the calculation directly, with no refresh event, so the result depends on the server
    // time alone and not on a reset or a pending action.
    for (const Case& c : cases) {
        mpServer->miServerTime = c.now;
        mpManager->CalculateNextResetTime();
        EXPECT_EQ(mpManager->GetNextRefreshTime(), c.next) << c.name;
    }
}

TEST_F(RoyalQuests, TheFirstRefreshResetsAndSchedulesTheNextOne) {
    struct Case {
        const char* name;
        uint64_t now;
        float delay;
    };
    // The delay is the next reset less the current time: 79200 - 36000 = 43200 at 10:00, 1 at
    // 21:59:59, and a whole day at 22:00:00, when the next reset is tomorrow's.
    const Case cases[] = {
        {"10:00", kMidnight + 10 * 3600, 43200.f},
        {"21:59:59", kMidnight + 22 * 3600 - 1, 1.f},
        {"22:00:00", kMidnight + 22 * 3600, 86400.f},
    };
    for (const Case& c : cases) {
        // A new manager has a next reset time of 0, so any server time is past it and the first
        // refresh resets. Each case needs a new one, since after one refresh the time is set and
        // 10:00 would no longer reset. The assignment destroys the old manager before Init runs on
        // the new one.
        mpManager = std::make_unique<RoyalQuestsManager>();
        mpManager->Init();
        mpManager->IncreaseQuestsJoinedDailyCount();
        mResets.miCount = 0;
        testsupport::LogCapture log;
        refreshed(c.now);
        EXPECT_EQ(mpManager->GetQuestsJoinedDailyCount(), 0) << c.name;
        EXPECT_EQ(mResets.miCount, 1) << c.name;
        EXPECT_TRUE(log.contains("Scheduling timer for " + std::to_string(static_cast<int>(c.delay)) + " seconds"))
            << c.name;
        EXPECT_TRUE(TimeManager::getInstance()->IsNonPersistentActionPending(RoyalQuestsManager::kDailyResetActionTag))
            << c.name;
    }
}

// Follows a whole day: the first refresh sets the reset to 22:00, two joins reach the limit, and a
// refresh at 20:00 moves the action without clearing the count. The action itself does not reset
// anything by the device's clock; it asks for the time, and the count falls to 0 when a refresh at
// 22:00:01 arrives.
TEST_F(RoyalQuests, TheScheduledActionForcesAPingWhoseAnswerResets) {
    refreshed(kMidnight + 10 * 3600);
    mpManager->IncreaseQuestsJoinedDailyCount();
    mpManager->IncreaseQuestsJoinedDailyCount();
    EXPECT_FALSE(mpManager->CanJoinQuestToday());

    // A refresh before the reset time only schedules again.
    mResets.miCount = 0;
    refreshed(kMidnight + 20 * 3600);
    EXPECT_EQ(mResets.miCount, 0);
    EXPECT_EQ(mpManager->GetQuestsJoinedDailyCount(), 2);

    // The two refreshes sent by the test were counted here too, so the counter is cleared before
    // waiting for the one the action causes.
    mRefreshes.miCount = 0;
    harness.step();  // an action's first frame starts its clock
    // From 20:00 to 22:00 there are 7200 seconds. After 7199 the action must still wait; the next
    // step of 2 brings it to 7201 and past its end.
    harness.step(7199.f);
    EXPECT_EQ(mRefreshes.miCount, 0);
    harness.step(2.f);
    EXPECT_EQ(mRefreshes.miCount, 1) << "the action asks for the server time";
    // The server's answer, one second past the reset.
    refreshed(kMidnight + 22 * 3600 + 1);
    EXPECT_EQ(mResets.miCount, 1);
    EXPECT_EQ(mpManager->GetQuestsJoinedDailyCount(), 0);
    EXPECT_TRUE(mpManager->CanJoinQuestToday());
    EXPECT_EQ(mpManager->GetNextRefreshTime(), kMidnight + kDay + 22 * 3600);
}

TEST_F(RoyalQuests, AFailedRefreshChangesNothing) {
    mpManager->IncreaseQuestsJoinedDailyCount();
    // A valid time is put in place on purpose. Were the false payload ignored, this time would be
    // past the next reset of 0, and the count would drop to 0 and an action be scheduled, which
    // the checks below would catch.
    mpServer->miServerTime = kMidnight;
    sendEvent(new VRNEvent("VRNEventServerTimeRefreshed", kVRNEventServerTimeRefreshed, new VRNEventData<bool>(false)));
    EXPECT_EQ(mpManager->GetQuestsJoinedDailyCount(), 1);
    EXPECT_EQ(mpManager->GetNextRefreshTime(), 0u);
    EXPECT_FALSE(TimeManager::getInstance()->IsNonPersistentActionPending(RoyalQuestsManager::kDailyResetActionTag));
}

// A purchase clears the joined count and sends the same reset event as the daily reset, but also
// notes that the day's purchase is spent. A second one is refused and leaves the count of 1 as it
// was; the refresh after 22:00 makes buying possible again.
TEST_F(RoyalQuests, MoreJoinsAreBoughtOncePerDailyReset) {
    refreshed(kMidnight + 10 * 3600);
    mpManager->IncreaseQuestsJoinedDailyCount();
    mpManager->IncreaseQuestsJoinedDailyCount();
    // The first refresh of a new manager is itself a reset and has been counted, so the counter
    // starts again to show the purchase alone.
    mResets.miCount = 0;
    EXPECT_TRUE(mpManager->CanBuyMoreQuestsPerDay());
    EXPECT_TRUE(mpManager->BuyMoreQuestsPerDay());
    EXPECT_EQ(mpManager->GetQuestsJoinedDailyCount(), 0);
    EXPECT_EQ(mResets.miCount, 1);
    EXPECT_FALSE(mpManager->CanBuyMoreQuestsPerDay());

    mpManager->IncreaseQuestsJoinedDailyCount();
    EXPECT_FALSE(mpManager->BuyMoreQuestsPerDay());
    EXPECT_EQ(mpManager->GetQuestsJoinedDailyCount(), 1);
    EXPECT_EQ(mResets.miCount, 1);

    refreshed(kMidnight + 22 * 3600 + 1);
    EXPECT_TRUE(mpManager->CanBuyMoreQuestsPerDay());
    EXPECT_TRUE(mpManager->BuyMoreQuestsPerDay());
}

TEST_F(RoyalQuests, TheDocumentRoundTripsInOrder) {
    // The input is chosen to show what is kept and what is put in order. The records have q2
    // before q1 and the rolled ids are 9, 3, 5, and both must stay so; the used ids 8, 2, 8, 5
    // must come back as 2, 5, 8. One record has a ChargedQuestID and the other does not.
    storeDocument(R"({"RoyalQuests": {
        "RoyalQuestsProgress": [
            {"UserID": "me", "HasFinishedPlaying": true, "ChargedQuestID": "q2", "ServerQuestData": {"QuestID": "q2",
             "QuestDefinitionID": 7, "QuestState": 1, "Participants": []}},
            {"UserID": "me", "HasFinishedPlaying": false, "ServerQuestData": {"QuestID": "q1", "QuestDefinitionID": 7,
             "QuestState": 1, "Participants": []}}],
        "RolledQuestsToBeStarted": [9, 3, 5],
        "UsedQuestsIDs": [8, 2, 8, 5],
        "SeenQuestsNotifications": ["q9", "q10"],
        "QuestsJoinedDailyCount": 1,
        "BoughtMoreQuestsPerDay": true,
        "LastPlayingUserID": "me",
        "NextRefreshTime": 1728684000000}})");
    ASSERT_EQ(mpManager->Load(), 0);
    const auto& progress = mpManager->GetRoyalQuestsProgress();
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress[0]->ServerQuestData->QuestID, "q2");
    EXPECT_TRUE(progress[0]->HasFinishedPlaying);
    EXPECT_EQ(progress[1]->ServerQuestData->QuestID, "q1");
    EXPECT_EQ(progress[0]->ChargedQuestID, "q2");
    EXPECT_EQ(progress[1]->ChargedQuestID, "") << "an older record: its price is taken as before";
    EXPECT_EQ(mpManager->GetQuestsJoinedDailyCount(), 1);
    EXPECT_FALSE(mpManager->CanBuyMoreQuestsPerDay());
    EXPECT_EQ(mpManager->GetNextRefreshTime(), 1728684000000u);

    mpManager->Save();  // held in memory: this store writes no container
    const std::string saved = storedDocument();
    rapidjson::Document document;
    document.Parse(saved.c_str());
    ASSERT_TRUE(document.IsObject()) << saved;
    ASSERT_EQ(document.MemberCount(), 1u);
    const rapidjson::Value& root = document["RoyalQuests"];
    // RapidJSON keeps an object's members in the order they were added, so walking the parsed
    // object shows the order in which Save wrote them.
    const char* order[] = {"RoyalQuestsProgress",     "RolledQuestsToBeStarted", "UsedQuestsIDs",
                           "SeenQuestsNotifications", "QuestsJoinedDailyCount",  "BoughtMoreQuestsPerDay",
                           "LastPlayingUserID",       "NextRefreshTime"};
    ASSERT_EQ(root.MemberCount(), 8u);
    int i = 0;
    for (auto member = root.MemberBegin(); member != root.MemberEnd(); ++member, ++i)
        EXPECT_STREQ(member->name.GetString(), order[i]);
    EXPECT_NE(saved.find("\n        \"RoyalQuestsProgress\""), std::string::npos) << "four-space indent";
    EXPECT_EQ(root["RoyalQuestsProgress"][0]["ServerQuestData"]["QuestID"], "q2");
    EXPECT_EQ(root["RoyalQuestsProgress"][0]["ChargedQuestID"], "q2");
    EXPECT_FALSE(root["RoyalQuestsProgress"][1].HasMember("ChargedQuestID")) << "written only when there is one";
    const std::vector<int> rolled = {9, 3, 5}, used = {2, 5, 8};
    std::vector<int> savedRolled, savedUsed;
    for (const auto& id : root["RolledQuestsToBeStarted"].GetArray()) savedRolled.push_back(id.GetInt());
    for (const auto& id : root["UsedQuestsIDs"].GetArray()) savedUsed.push_back(id.GetInt());
    EXPECT_EQ(savedRolled, rolled);
    EXPECT_EQ(savedUsed, used);
    // The seen ids are written in text order, where "q10" precedes "q9" because '1' sorts before
    // '9'.
    EXPECT_EQ(root["SeenQuestsNotifications"][0], "q10");
    // The value does not fit in 32 bits, so this also shows that the time is not cut down on its
    // way through Load and Save.
    EXPECT_EQ(root["NextRefreshTime"].GetUint64(), 1728684000000u);

    // A new process reads back what was written.
    RoyalQuestsManager again;
    // Being loaded is a state of each manager, so this one reads the cache although mpManager has
    // loaded already. Its own Save must give the same text: the order set by the first save does
    // not change again.
    ASSERT_EQ(again.Load(), 0);
    ASSERT_EQ(again.GetRoyalQuestsProgress().size(), 2u);
    EXPECT_EQ(again.GetRoyalQuestsProgress()[1]->ServerQuestData->QuestID, "q1");
    again.Save();
    EXPECT_EQ(storedDocument(), saved);
}

TEST_F(RoyalQuests, TheLoadReadsEachMemberOnlyOfItsType) {
    // Gives the manager a next reset time and a joined count of 0 before the load, so the checks
    // can tell a member that was skipped from one that was read.
    refreshed(kMidnight + 10 * 3600);
    // A record is dropped when its flag is a number, its user id is a number or its quest is an
    // array; the fourth passes although its quest has just an id. In the list of rolled ids the
    // text "2" alone is left out. Single values of the wrong type leave the manager's present
    // value, and the load as a whole still succeeds.
    storeDocument(R"({"RoyalQuests": {
        "RoyalQuestsProgress": [
            {"UserID": "me", "HasFinishedPlaying": 1, "ServerQuestData": {"QuestID": "dropped"}},
            {"UserID": 5, "HasFinishedPlaying": true, "ServerQuestData": {"QuestID": "dropped"}},
            {"UserID": "me", "HasFinishedPlaying": true, "ServerQuestData": []},
            {"UserID": "me", "HasFinishedPlaying": true, "ServerQuestData": {"QuestID": "kept"}}],
        "RolledQuestsToBeStarted": [1, "2", 3],
        "QuestsJoinedDailyCount": "4",
        "BoughtMoreQuestsPerDay": 1,
        "LastPlayingUserID": 6,
        "NextRefreshTime": "1"}})");
    ASSERT_EQ(mpManager->Load(), 0);
    ASSERT_EQ(mpManager->GetRoyalQuestsProgress().size(), 1u);
    EXPECT_EQ(mpManager->GetRoyalQuestsProgress()[0]->ServerQuestData->QuestID, "kept");
    EXPECT_EQ(mpManager->GetNextRefreshTime(), kMidnight + 22 * 3600) << "the time computed so far is kept";
    EXPECT_EQ(mpManager->GetQuestsJoinedDailyCount(), 0);
    EXPECT_TRUE(mpManager->CanBuyMoreQuestsPerDay());
    EXPECT_EQ(mpManager->GetUserIDForRoyalQuests(), "");
    mpManager->Save();  // held in memory: this store writes no container
    EXPECT_NE(storedDocument().find("\"RolledQuestsToBeStarted\": [\n            1,\n            3\n"),
              std::string::npos)
        << storedDocument();
}

TEST_F(RoyalQuests, TheDocumentIsLoadedOncePerProcess) {
    // A missing document gives 1 and leaves the manager unloaded, so a later Load can still read
    // one. After a success, Load answers 0 without reading again; otherwise a second call would
    // replace the count in use with the stored 2.
    EXPECT_EQ(mpManager->Load(), 1) << "no document";
    EXPECT_FALSE(mpManager->IsLoaded());
    storeDocument(R"({"RoyalQuests": {"QuestsJoinedDailyCount": 1}})");
    EXPECT_EQ(mpManager->Load(), 0);
    EXPECT_EQ(mpManager->GetQuestsJoinedDailyCount(), 1);
    storeDocument(R"({"RoyalQuests": {"QuestsJoinedDailyCount": 2}})");
    EXPECT_EQ(mpManager->Load(), 0);
    EXPECT_EQ(mpManager->GetQuestsJoinedDailyCount(), 1);
}

TEST_F(RoyalQuests, ADocumentThatDoesNotParseIsSetAsideAndNothingChanges) {
    mpManager->IncreaseQuestsJoinedDailyCount();
    // The text breaks off inside the first record, as a write cut short would leave it.
    const std::string broken = R"({"RoyalQuests": {"RoyalQuestsProgress": [{"UserID": "me")";
    storeDocument(broken);
    testsupport::LogCapture log;
    EXPECT_EQ(mpManager->Load(), 3);
    EXPECT_FALSE(mpManager->IsLoaded());
    EXPECT_EQ(mpManager->GetQuestsJoinedDailyCount(), 1);
    EXPECT_TRUE(log.contains("royalQuests.vrn"));
    EXPECT_TRUE(log.contains("set aside as royalQuests.vrn.unreadable-"));
    EXPECT_EQ(storedDocument(), "") << "the next Save cannot overwrite the records it held";
    const std::string line = log.all();
    const size_t at = line.find("royalQuests.vrn.unreadable-");
    ASSERT_NE(at, std::string::npos);
    // The end of the name is made at run time, so it is taken from the log: from the known start
    // up to the next blank or line end. If neither follows, the count passed to substr is larger
    // than what is left, and the rest of the line is taken.
    const std::string asideName = line.substr(at, line.find_first_of(" \n", at) - at);
    // Just the first bytes are compared, since the cached copy may be longer than the text by
    // trailing zero bytes.
    EXPECT_EQ(CloudSaveManager::GetInstance()->readCache(asideName).substr(0, broken.size()), broken);
    // TearDown removes the document under its usual name, so the copy set aside has to be removed
    // here.
    CloudSaveManager::GetInstance()->removeCache(asideName, true);

    // A later Load tries again.
    storeDocument(R"({"RoyalQuests": {"QuestsJoinedDailyCount": 2}})");
    EXPECT_EQ(mpManager->Load(), 0);
    EXPECT_EQ(mpManager->GetQuestsJoinedDailyCount(), 2);
}

TEST_F(RoyalQuests, TheHubLoadsAndSavesThroughItsManager) {
    // The hub has a quests manager of its own, apart from mpManager, so the loads here do not
    // touch the fixture's. It is cleaned up in the test because TearDown does not know of it, and
    // while the event manager still exists.
    ChallengeManager* hub = ChallengeManager::Create();
    EXPECT_EQ(hub->LoadRoyalQuests(), 1);
    storeDocument(R"({"RoyalQuests": {"QuestsJoinedDailyCount": 1, "LastPlayingUserID": "me"}})");
    EXPECT_EQ(hub->LoadRoyalQuests(), 0);
    EXPECT_EQ(hub->GetQuestsJoinedDailyCount(), 1);
    EXPECT_EQ(hub->GetUserIDForRoyalQuests(), "me");
    hub->GetRoyalQuestsManager()->IncreaseQuestsJoinedDailyCount();
    hub->SaveRoyalQuests();
    EXPECT_NE(storedDocument().find("\"QuestsJoinedDailyCount\": 2"), std::string::npos) << storedDocument();
    ChallengeManager::Cleanup();
}

TEST(RoyalQuestProgress, CopiesTheQuestAndMovesOnlyItsUsersProgress) {
    ServerQuestData quest = Quest("q", {"owner", "me"});
    RoyalQuestProgressData record("me", &quest);
    // Emptying the source after the record is built shows that the record holds its own copy. "me"
    // starts at 10, so 5 more gives 15, while the owner stays at 0.
    quest.Participants.clear();
    ASSERT_NE(record.ServerQuestData, nullptr);
    EXPECT_FALSE(record.HasFinishedPlaying);
    ASSERT_EQ(record.ServerQuestData->Participants.size(), 2u);
    record.ChangeCurrentlyPlayingUserProgress(5);
    EXPECT_EQ(record.ServerQuestData->GetParticipantData("me")->QuestProgress, 15);
    EXPECT_EQ(record.ServerQuestData->GetParticipantData("owner")->QuestProgress, 0);

    // A user who is not among the participants changes nothing, and a record without a quest stays
    // without one; neither case may fail.
    RoyalQuestProgressData stranger("nobody", record.ServerQuestData);
    stranger.ChangeCurrentlyPlayingUserProgress(5);
    EXPECT_EQ(*stranger.ServerQuestData, *record.ServerQuestData);

    RoyalQuestProgressData none("me", nullptr);
    none.ChangeCurrentlyPlayingUserProgress(5);
    EXPECT_EQ(none.ServerQuestData, nullptr);
}

TEST(RoyalQuestCachedData, HoldsOneQuestUntilCleared) {
    // The record is one static object reached by reference, shared by the whole process. Setting a
    // second quest replaces the first, and clearing puts back the defaults, -1 for the definition.
    // The last clear leaves nothing behind for other tests.
    RoyalQuestsManager::RoyalQuestsCachedData& cached = RoyalQuestsManager::GetCachedData();
    EXPECT_EQ(&RoyalQuestsManager::GetCachedData(), &cached);
    cached.SetServerQuestData(new ServerQuestData(Quest("a", {"me"})));
    cached.SetServerQuestData(new ServerQuestData(Quest("b", {"me"})));
    EXPECT_EQ(cached.mpServerQuestData->QuestID, "b");
    cached.miQuestDefinitionID = 7;
    cached.msQuestID = "b";
    RoyalQuestsManager::ClearCachedData();
    RoyalQuestsManager::RoyalQuestsCachedData& fresh = RoyalQuestsManager::GetCachedData();
    EXPECT_EQ(fresh.mpServerQuestData, nullptr);
    EXPECT_EQ(fresh.miQuestDefinitionID, -1);
    EXPECT_EQ(fresh.msQuestID, "");
    RoyalQuestsManager::ClearCachedData();
}

// Another shape is set aside as a text that does not parse, so that no save writes over it; a
// negative count of quests joined today loads as 0.
TEST_F(RoyalQuests, WrongShapesAreSetAsideAndTheJoinedCountIsNeverNegative) {
    // Each text is valid JSON with the wrong kind of container: the root, the section, a list of
    // ids, the list of records. That refuses the whole document with 3, unlike a single value or
    // list element of the wrong type, which is skipped.
    for (const char* text : {"[]", R"({"RoyalQuests": []})", R"({"RoyalQuests": {"UsedQuestsIDs": {"a": 1}}})",
                             R"({"RoyalQuests": {"RoyalQuestsProgress": 5}})"}) {
        SCOPED_TRACE(text);
        storeDocument(text);
        RoyalQuestsManager manager;
        testsupport::LogCapture log(testsupport::LogTag::Omit, engine::LogLevel::Error);
        EXPECT_EQ(manager.Load(), 3);
        EXPECT_TRUE(storedDocument().empty());
        EXPECT_TRUE(log.contains("set aside")) << log.all();
    }
    // The lowest 32-bit integer still reads as a number, so the document loads; the count is
    // replaced and the log names the value refused.
    storeDocument(R"({"RoyalQuests": {"QuestsJoinedDailyCount": -2147483648}})");
    RoyalQuestsManager manager;
    testsupport::LogCapture log(testsupport::LogTag::Omit, engine::LogLevel::Error);
    ASSERT_EQ(manager.Load(), 0);
    EXPECT_EQ(manager.GetQuestsJoinedDailyCount(), 0);
    EXPECT_TRUE(log.contains("\"QuestsJoinedDailyCount\" -2147483648 is negative; 0 taken")) << log.all();
}

}  // namespace
