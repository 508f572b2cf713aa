// "profile.vrn": every key in its order, the exact round trip, the reading tests per key, the
// village rules of loading, banned names, and documents or archives that cannot be read.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ProfileSupport.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "harness/LogCapture.h"
#include "profile/DailyRewardsManager.h"
#include "profile/SetAside.h"

using profiletest::ProfileTest;
using testsupport::LogCapture;

namespace {

// The keys of "ProfileInfo" in writing order (the previous level's promotion is absent while no
// promotion is in force).
const std::vector<std::string> kKeyOrder = {"ShowLeaderboardsIcon",
                                            "TotalDistanceTraced",
                                            "IsFreshStart",
                                            "Gold",
                                            "Runes",
                                            "WipeoutPlayCount",
                                            "Influence",
                                            "MaxInfluence",
                                            "DelayedInfluence",
                                            "LastActiveVillageID",
                                            "ActiveVillageLevelIncrease",
                                            "CurrentVillage",
                                            "CurrentLand",
                                            "CurrentBoard",
                                            "PlayerOnKingdom",
                                            "PlayerOnCaravan",
                                            "ActiveCaravan",
                                            "ObstacleIndex",
                                            "GoldUnlocked",
                                            "RunesUnlocked",
                                            "InfluenceUnlocked",
                                            "InAppsUnlocked",
                                            "SharingUnlocked",
                                            "WorkersFromPortalCount",
                                            "SeenEndOfPlaytest",
                                            "CanShowLeaderboardsIcon",
                                            "WatchedRewardAds",
                                            "DefeatedPirateBoss",
                                            "IsLastActiveVillageLocked",
                                            "HasAppliedFixVersion1_3_0",
                                            "HasAppliedFixVersion1_4_0",
                                            "DailyRewardWindowStartTime",
                                            "DailyRewardWindowEndTime",
                                            "DailyRewardCurrentDay",
                                            "DailyRewardTakenAlternativeRewards",
                                            "CurrentVillagePosition",
                                            "FreeWorkers",
                                            "CoatIconName",
                                            "CoatLeftColorR",
                                            "CoatLeftColorG",
                                            "CoatLeftColorB",
                                            "CoatRightColorR",
                                            "CoatRightColorG",
                                            "CoatRightColorB",
                                            "MandatoryRuneCollected",
                                            "Workers",
                                            "ToolMap",
                                            "Tools",
                                            "ChangedPuzzles",
                                            "Villages",
                                            "VillagesHistory",
                                            "VillagesNames",
                                            "Level",
                                            "ExpCurrent",
                                            "ExpPool",
                                            "ExpTotal",
                                            "KingdomLevel",
                                            "KingdomName",
                                            "BuildingsBuiltByPlayerCountersPerVillage",
                                            "BuildingsBuiltByPlayerCountersPerID",
                                            "BoardHighscore",
                                            "CollectionRewardStatus",
                                            "BoardHighscore",
                                            "UnlockedResources",
                                            "VisibleResources",
                                            "CompletedUnlockPuzzleChallenges",
                                            "UnlockedPuzzles",
                                            "UnlockedCollections",
                                            "FoundCollectionItems",
                                            "ResearchedPuzzles",
                                            "PuzzleResearchProgress",
                                            "UsedVillagesNamesIds",
                                            "NewlyUnlockedObjects",
                                            "NewlyUnlockedChallenges",
                                            "ConstructionsInAllVillagesCount",
                                            "ConstructionsInAllLandsCount",
                                            "ResourcesCountInCurrentVillage",
                                            "InappsValueSum",
                                            "UnlockedAlmanacTabs",
                                            "InAppOneTimeOffers",
                                            "QueuedImportantChallengesIDs",
                                            "OneTimeChallengesToBeSkippedIDs",
                                            "DailyIAPIndex",
                                            "DailyIAPDay",
                                            "CurrentInApp",
                                            "RateGameDelay",
                                            "RateGameReminderCount",
                                            "ShowRateGamePopup",
                                            "PreviousGameVersionString",
                                            "CurrentBundleIndeces",
                                            "UsedBundleIndeces",
                                            "AlreadySeenSpecialOffers",
                                            "PurchasedNonConsumableIAPs",
                                            "PlayerSex",
                                            "ShouldSpawnTutorialMorpher",
                                            "LongChainsCounters",
                                            "IsPortalBuiltInAnyVillage",
                                            "IsSettlementBuiltInSecondVillage",
                                            "PreviousActiveFarmPuzzles",
                                            "SeenUpdatePopups",
                                            "FriendList",
                                            "SeenFriendsList",
                                            "GrantedInAppTransactions"};

class ProfileDocumentTest : public ProfileTest {
protected:
    /// A profile loaded from a document whose "ProfileInfo" holds `members`.
    Profile* loadMembers(const std::string& members) {
        // The members are pasted in as raw text, so a case can hold repeated keys, wrong types or
        // numbers out of range that no writer would produce.
        storeProfile("{\"ProfileInfo\": {" + members + "}}");
        return createProfile();
    }

    /// Every saved member away from its initial value, entries out of insertion order.
    static void fillLateGame(Profile& p) {
        // The document stores this member under two keys: loading accepts "ShowLeaderboardsIcon"
        // by itself, and when "CanShowLeaderboardsIcon" follows it, the latter's value stands.
        // That is why the saved text can begin with a true.
        p.CanShowLeaderboardsIcon = true;
        // This is above INT32_MAX, so a detour through a signed 32-bit number would show in the
        // round trip. The same goes for the influence values below.
        p.TotalDistanceTraced = 4000000000u;
        p.IsFreshStart = false;
        p.Gold = 12;
        p.Runes = 345;
        p.WipeoutPlayCount = 3;
        p.Influence = 3000000000u;
        p.MaxInfluence = 3000000001u;
        p.DelayedInfluence = 17;
        p.ActiveVillageLevelIncrease = -4;
        p.CurrentVillage = 5;
        p.CurrentLand = 2;
        p.CurrentBoard = 3;
        p.PlayerOnKingdom = true;
        p.PlayerOnCaravan = true;
        p.ActiveCaravan = 9;
        p.ObstacleIndex = 4;
        p.GoldUnlocked = p.RunesUnlocked = p.InfluenceUnlocked = p.InAppsUnlocked = p.SharingUnlocked = true;
        p.WorkersFromPortalCount = 6;
        p.SeenEndOfPlaytest = true;
        p.WatchedRewardAds = 8;
        p.DefeatedPirateBoss = true;
        p.IsLastActiveVillageLocked = true;
        p.HasAppliedFixVersion1_3_0 = p.HasAppliedFixVersion1_4_0 = true;
        p.DailyRewards->DailyRewardWindowStartTime = 1700000000;
        p.DailyRewards->DailyRewardWindowEndTime = 1700086400;
        p.DailyRewards->DailyRewardCurrentDay = 4;
        // The list is deliberately unsorted: it is kept as a sequence and has to come back in this
        // order.
        p.DailyRewards->DailyRewardTakenAlternativeRewards = {7, 3};
        // Both coordinates are exact in binary, so rounding cannot blur the comparison.
        p.CurrentVillagePosition = engine::Vec2(12.5f, -3.25f);
        p.FreeWorkers = 2;
        p.CoatIconName = "coat_lion.png";
        // The colours include 0 and 255, the ends of a channel's range.
        p.CoatLeftColor = engine::Color3B(1, 2, 255);
        p.CoatRightColor = engine::Color3B(250, 0, 7);
        p.MandatoryRuneCollected = true;
        p.Workers = {{2012, 3}, {2001, 0}};
        p.ToolMap = {{501, 2}, {500, 0}};
        p.Tools = {503, 501};
        p.ChangedPuzzles = {40, 12};
        // Only village 2 has status 1. Loading derives the last active village from this list, so
        // LastActiveVillageID has to be 2 as well, or the second save would differ from the first.
        p.Villages = {{3, 2}, {1, 4}, {2, 1}};
        p.LastActiveVillageID = 2;
        p.VillagesHistory = {3, 1, 2};
        // The quotes inside the name check that strings are escaped when written and restored when
        // read.
        p.VillagesNames = {{2, "Ash \"Hollow\""}, {1, "Mossbrook"}};
        p.Level = 37;
        p.ExpCurrent = 123456;
        p.ExpPool = 78;
        // This total needs more than 32 bits.
        p.ExpTotal = 9000000000ull;
        p.KingdomLevel = 4;
        // A letter outside ASCII must pass through the document unchanged.
        p.KingdomName = "Ülmland";
        p.BuildingsBuiltByPlayerCountersPerVillage = {{2, 7}, {1, 30}};
        p.BuildingsBuiltByPlayerCountersPerID = {{68, 1}, {3, 2}};
        p.BoardHighscore = {{2, 900}, {1, 1500}};
        // An entry that holds false is still an entry and has to be saved; dropping it would
        // shorten the list.
        p.CollectionRewardStatus = {{12, true}, {4, false}};
        p.UnlockedResources = {31, 5};
        p.VisibleResources = {6, 5};
        p.CompletedUnlockPuzzleChallenges = {44};
        p.UnlockedPuzzles = {3, 1, 200};
        p.UnlockedCollections = {12, 4};
        p.FoundCollectionItems = {{12, {true, false, true, true, false}}, {4, {true, true, true, true, true}}};
        p.ResearchedPuzzles = {{3, kResearchStatusResearched}, {1, kResearchStatusResearching}};
        p.PuzzleResearchProgress = {{3, 100}, {1, 17}};
        p.UsedVillagesNamesIds = {9, 2};
        p.NewlyUnlockedObjects = {{kAlmanacModeMuseum, {12, 4}}, {kAlmanacModeEncyclopedia, {200}}};
        // Challenges are kept per village in a map of their own and not among the objects grouped
        // by tab.
        p.NewlyUnlockedChallenges = {{2, {77, 70}}, {1, {5}}};
        p.ConstructionsInAllVillagesCount = 41;
        p.ConstructionsInAllLandsCount = 6;
        p.ResourcesCountInCurrentVillage = 250;
        // 19.96 has no exact binary form, so it must be written with enough digits to read back as
        // the same double.
        p.InappsValueSum = 19.96;
        // Just this tab is changed; the others are saved with their initial flags.
        p.UnlockedAlmanacTabs[kAlmanacModeMuseum] = {true, true, false, true};
        p.InAppOneTimeOffers = {true, false, true, false};
        p.QueuedImportantChallengesIDs = {8, 3};
        p.OneTimeChallengesToBeSkippedIDs = {19, 11};
        p.DailyIAPIndex = 2;
        p.DailyIAPDay = 20001;
        p.CurrentInApp = 14;
        p.RateGameDelay = 9876;
        p.RateGameReminderCount = 2;
        p.ShowRateGamePopup = true;
        p.PreviousGameVersionString = "1.4.2";
        p.CurrentBundleIndeces = {5, 2};
        p.UsedBundleIndeces = {2};
        p.AlreadySeenSpecialOffers = {31, 30};
        p.PurchasedNonConsumableIAPs = {40, 41};
        p.PlayerSex = true;
        p.ShouldSpawnTutorialMorpher = false;
        // Loading adds up repeated puzzle ids here, so the writer has to produce one entry per
        // puzzle for the counts to survive.
        p.LongChainsCounters = {{3, 2}, {1, 5}};
        p.IsPortalBuiltInAnyVillage = 1;
        p.IsSettlementBuiltInSecondVillage = 0;
        p.PreviousActiveFarmPuzzles = {3, 1};
        p.SeenUpdatePopups = {4, 2};
        p.FriendList = {"u-2", "u-1"};
        p.SeenFriendsList = {"u-1"};
        p.GrantedInAppTransactions = {"t-2", "t-1"};
    }
};

std::vector<std::string> keysOf(const std::string& text) {
    // Text that does not parse, or that has no "ProfileInfo", gives an empty list, so the
    // comparison in the test fails instead of the helper crashing. "ProfileInfo" itself is
    // expected to be an object.
    rapidjson::Document d;
    d.Parse(text.c_str());
    std::vector<std::string> keys;
    if (!d.IsObject() || !d.HasMember("ProfileInfo")) return keys;
    // The members are walked one by one and not looked up by name, because the parser keeps
    // repeated names. "BoardHighscore" is written twice, and both places belong to the expected
    // order.
    for (const auto& m : std::as_const(d)["ProfileInfo"].GetObject()) keys.emplace_back(m.name.GetString());
    return keys;
}

TEST_F(ProfileDocumentTest, EveryKeyIsWrittenInItsOrderAndTheRoundTripIsExact) {
    Profile* p = createProfile();
    fillLateGame(*p);
    // Save() returns 0 on success. Without a stored document the checks below would mean nothing,
    // hence ASSERT.
    ASSERT_EQ(p->Save(), 0);
    const std::string first = storedProfile();
    // Finding the text at position 0 pins down the start of the document, including the
    // indentation by four spaces.
    EXPECT_EQ(first.find("{\n    \"ProfileInfo\": {\n        \"ShowLeaderboardsIcon\": true,"), 0u) << first;
    EXPECT_EQ(keysOf(first), kKeyOrder);

    Profile* loaded = createProfile();
    ASSERT_TRUE(loaded->IsLoaded);
    EXPECT_EQ(loaded->Gold, 12);
    EXPECT_EQ(loaded->Influence, 3000000000u);
    EXPECT_EQ(loaded->ExpTotal, 9000000000ull);
    // Loading puts the workers into LoadedWorkers and leaves Workers empty. A save at this point
    // must still write them, or a player who saves before the post-load step would lose them; the
    // comparison of the two texts at the end covers that.
    EXPECT_EQ(loaded->LoadedWorkers, (std::map<int32_t, int32_t>{{2001, 0}, {2012, 3}}));
    EXPECT_TRUE(loaded->Workers.empty()) << "workers wait for the post-load step";
    EXPECT_EQ(loaded->VillagesNames.at(2), "Ash \"Hollow\"");
    EXPECT_EQ(loaded->KingdomName, "Ülmland");
    EXPECT_EQ(loaded->UsedVillagesNamesIds, (std::set<int32_t>{2, 9}));
    EXPECT_EQ(loaded->CoatLeftColor, engine::Color3B(1, 2, 255));
    EXPECT_EQ(loaded->CoatRightColor, engine::Color3B(250, 0, 7));
    // Sets come back sorted, whatever order they were filled in, while the alternative rewards
    // below keep their sequence.
    EXPECT_EQ(loaded->NewlyUnlockedChallenges.at(2), (std::set<int32_t>{70, 77}));
    // The visible day has no key of its own. Loading sets it from the current day.
    EXPECT_EQ(loaded->DailyRewards->DailyRewardVisibleDay, 4);
    EXPECT_EQ(loaded->DailyRewards->DailyRewardTakenAlternativeRewards, (std::vector<int32_t>{7, 3}));
    EXPECT_DOUBLE_EQ(loaded->InappsValueSum, 19.96);
    EXPECT_EQ(loaded->LastActiveVillageID, 2);

    ASSERT_EQ(loaded->Save(), 0);
    // Comparing the whole text catches any key that the checks above do not look at one by one.
    EXPECT_EQ(storedProfile(), first);
}

TEST_F(ProfileDocumentTest, AnEmptyProfileInfoLoadsWithTheInitialValuesAndStartsTheDailyRewards) {
    Profile* fresh = createProfile();
    // A new profile that is saved at once gives the reference text for all initial values.
    fresh->Save();
    const std::string initial = storedProfile();

    // Each of these is valid JSON without a usable "ProfileInfo": an empty object, a number in its
    // place, no such key, and a root that is not an object. They count as loaded with initial
    // values, unlike text that does not parse at all, which leaves IsLoaded false.
    for (const std::string doc : {"{\"ProfileInfo\": {}}", "{\"ProfileInfo\": 7}", "{}", "[1, 2]"}) {
        storeProfile(doc);
        Profile* p = createProfile();
        // Load() is called once more on the profile just created, so loading has to be repeatable.
        EXPECT_EQ(p->Load(), 0) << doc;
        EXPECT_TRUE(p->IsLoaded) << doc;
        // The daily rewards must count as loaded even though none of their keys were present.
        EXPECT_TRUE(p->DailyRewards->IsLoaded()) << doc;
        EXPECT_EQ(p->DailyRewards->DailyRewardWindowStartTime, 0);
        EXPECT_EQ(p->DailyRewards->DailyRewardWindowEndTime, 0);
        EXPECT_EQ(p->DailyRewards->DailyRewardCurrentDay, 0);
        EXPECT_TRUE(p->DailyRewards->DailyRewardTakenAlternativeRewards.empty());
        // If reading had altered any saved member, this text would differ from the reference.
        p->Save();
        EXPECT_EQ(storedProfile(), initial) << doc;
    }
}

TEST_F(ProfileDocumentTest, EachKeyIsReadOnlyInItsOwnForm) {
    // The fields differ in what they accept. Gold and Level take reals and drop the fraction (12.9
    // gives 12), while LastActiveVillageID and KingdomLevel take integers alone, so 12.0 and 3.0
    // leave them at -1 and 1. InappsValueSum takes reals alone: 12 is ignored, but 12.0 and 1e1
    // are read. A value in the wrong form keeps the initial one.
    struct Case {
        // Some values are changed on reading. Gold of 1e30 is held at INT32_MAX and a negative
        // influence becomes 0, but a colour channel keeps its low 8 bits: 513 = 2 * 256 + 1 gives
        // 1. A position needs both coordinates; with x alone the default of 158 stays.
        const char* members;
        std::function<bool(const Profile&)> holds;
    } cases[] = {
        {"\"Gold\": 12.0", [](const Profile& p) { return p.Gold == 12; }},
        {"\"Gold\": 12.9", [](const Profile& p) { return p.Gold == 12; }},
        {"\"Gold\": \"12\"", [](const Profile& p) { return p.Gold == 0; }},
        {"\"Gold\": 1e30", [](const Profile& p) { return p.Gold == INT32_MAX; }},
        {"\"LastActiveVillageID\": 12.0", [](const Profile& p) { return p.LastActiveVillageID == -1; }},
        {"\"LastActiveVillageID\": 4294967295", [](const Profile& p) { return p.LastActiveVillageID == -1; }},
        {"\"InappsValueSum\": 12", [](const Profile& p) { return p.InappsValueSum == 0.0; }},
        {"\"InappsValueSum\": 12.0", [](const Profile& p) { return p.InappsValueSum == 12.0; }},
        {"\"InappsValueSum\": 1e1", [](const Profile& p) { return p.InappsValueSum == 10.0; }},
        {"\"ExpTotal\": -1", [](const Profile& p) { return p.ExpTotal == 0; }},
        {"\"ExpTotal\": 18446744073709551615", [](const Profile& p) { return p.ExpTotal == UINT64_MAX; }},
        {"\"TotalDistanceTraced\": -3", [](const Profile& p) { return p.TotalDistanceTraced == 0; }},
        {"\"TotalDistanceTraced\": 4294967295", [](const Profile& p) { return p.TotalDistanceTraced == UINT32_MAX; }},
        {"\"Influence\": 7.5", [](const Profile& p) { return p.Influence == 7; }},
        {"\"Influence\": -1.5", [](const Profile& p) { return p.Influence == 0; }},
        {"\"IsFreshStart\": 0", [](const Profile& p) { return p.IsFreshStart; }},
        {"\"IsFreshStart\": false", [](const Profile& p) { return !p.IsFreshStart; }},
        {"\"KingdomLevel\": 3.0", [](const Profile& p) { return p.KingdomLevel == 1; }},
        {"\"Level\": 3.0", [](const Profile& p) { return p.Level == 3; }},
        {"\"CoatIconName\": 5", [](const Profile& p) { return p.CoatIconName == "coat_srlogo.png"; }},
        {"\"CoatLeftColorR\": 513", [](const Profile& p) { return p.CoatLeftColor.r == 1; }},
        {"\"CurrentVillagePosition\": {\"x\": 1}",
         [](const Profile& p) { return p.CurrentVillagePosition.x == 158.f; }},
        {"\"CurrentVillagePosition\": {\"x\": 1, \"y\": 2.5}",
         [](const Profile& p) { return p.CurrentVillagePosition.x == 1.f && p.CurrentVillagePosition.y == 2.5f; }},
        {"\"ShowLeaderboardsIcon\": true, \"CanShowLeaderboardsIcon\": false",
         [](const Profile& p) { return !p.CanShowLeaderboardsIcon; }},
        {"\"ShowLeaderboardsIcon\": true", [](const Profile& p) { return p.CanShowLeaderboardsIcon; }},
        {"\"Tools\": [1, 2.0, \"3\", 4]",
         [](const Profile& p) {
             // Tools accepts the real 2.0 as 2 and skips the string.
             return p.Tools == std::set<int32_t>{1, 2, 4};
         }},
        {"\"VisibleResources\": [1, 2.0, 4]",
         [](const Profile& p) {
             // VisibleResources takes integers alone, so the same 2.0 is skipped here.
             return p.VisibleResources == std::set<int32_t>{1, 4};
         }},
        {"\"ToolMap\": [{\"ToolID\": 1, \"Count\": 2}, {\"ToolID\": 1, \"Count\": 9}, {\"ToolID\": 2}, 5]",
         [](const Profile& p) {
             // The first entry for an id wins, so the count of 9 is ignored. An entry without its
             // count and a bare number are both left out.
             return p.ToolMap == std::map<int32_t, int32_t>{{1, 2}};
         }},
        {"\"BoardHighscore\": [{\"BoardID\": 1, \"Highscore\": 50}]",
         [](const Profile& p) {
             // The entry is recognised by "BoardID". A case further down has "BoardMode" in its
             // place and yields no highscore.
             return p.BoardHighscore == std::map<int32_t, int32_t>{{1, 50}};
         }},
        // Members in another order, repeated or beside others: the first of each name counts.
        {"\"ToolMap\": [{\"Count\": 3, \"ToolID\": 1}, {\"ToolID\": 2, \"ToolID\": 9, \"Count\": 4},"
         " {\"Count\": 5, \"Count\": 6, \"ToolID\": 3}, {\"Extra\": 0, \"Count\": 7, \"ToolID\": 4}]",
         [](const Profile& p) {
             // Members are looked up by name and the first match counts: the second entry has id 2
             // and not 9, the third has count 5 and not 6. Unknown members are passed over.
             return p.ToolMap == std::map<int32_t, int32_t>{{1, 3}, {2, 4}, {3, 5}, {4, 7}};
         }},
        {"\"BoardHighscore\": [{\"BoardMode\": 1, \"Highscore\": 50}]",
         [](const Profile& p) { return p.BoardHighscore.empty(); }},
        {"\"ResearchedPuzzles\": [{\"ID\": 1, \"Researched\": true}, {\"ID\": 2, \"Researched\": 2},"
         " {\"ID\": 3, \"Researched\": false}, {\"ID\": 4, \"Researched\": \"2\"}]",
         [](const Profile& p) {
             // The status may be a boolean or a number: true reads as being researched, 2 as
             // researched and false as not started. The string in entry 4 is neither, so that
             // puzzle gets no entry at all.
             return p.ResearchedPuzzles == std::map<int32_t, ResearchStatus>{{1, kResearchStatusResearching},
                                                                             {2, kResearchStatusResearched},
                                                                             {3, kResearchStatusNotStarted}};
         }},
        {"\"CollectionRewardStatus\": [{\"ID\": 1, \"RewardStatus\": true}, {\"ID\": 2, \"RewardStatus\": 1}, {\"ID\": "
         "3}]",
         [](const Profile& p) {
             // Here an entry survives without a usable status and reads as false, unlike a tool,
             // which is dropped when its count is missing.
             return p.CollectionRewardStatus == std::map<int32_t, bool>{{1, true}, {2, false}, {3, false}};
         }},
        {"\"FoundCollectionItems\": [{\"ID\": 1, \"Items\": [true, 1, true, false, true]},"
         " {\"ID\": 2, \"Items\": [true, true, true, true]}]",
         [](const Profile& p) {
             // The array must have five items, so collection 2 with four is left out entirely.
             // Inside a list of the right length an item that is not a boolean reads as false.
             return p.FoundCollectionItems.size() == 1 &&
                    p.FoundCollectionItems.at(1) == std::array<bool, 5>{true, false, true, false, true};
         }},
        {"\"UnlockedAlmanacTabs\": [{\"Tab\": 4, \"Members\": [true, 1, true, false, true]}, {\"Tab\": 12, "
         "\"Members\": [true]}]",
         [](const Profile& p) {
             // A tab has four flags; the fifth value is ignored and the number 1 reads as false.
             // Tab 12 does not exist, and the size of 10 shows that no entry was added for it.
             return p.UnlockedAlmanacTabs.at(4) == std::array<bool, 4>{true, false, true, false} &&
                    p.UnlockedAlmanacTabs.size() == 10;
         }},
        {"\"InAppOneTimeOffers\": [true, 3, true, true, false]",
         [](const Profile& p) {
             // The same rules apply: 3 is not a boolean and reads as false, and the fifth value is
             // beyond the four offers.
             return p.InAppOneTimeOffers == std::array<bool, 4>{true, false, true, true};
         }},
        {"\"QueuedImportantChallengesIDs\": [4, 2, 4, 1]",
         [](const Profile& p) {
             // The queue keeps its order and drops the second 4, so a challenge cannot be queued
             // twice through the document.
             return p.QueuedImportantChallengesIDs == std::vector<int32_t>{4, 2, 1};
         }},
        {"\"LongChainsCounters\": [{\"PuzzleID\": 3, \"Count\": 2}, {\"PuzzleID\": 3, \"Count\": 1.0}]",
         [](const Profile& p) {
             // Repeated puzzle ids are added up, 2 + 1 = 3, where the tool map above keeps the
             // first. The real 1.0 is accepted as a count.
             return p.LongChainsCounters == std::map<int32_t, int32_t>{{3, 3}};
         }},
        {"\"NewlyUnlockedObjects\": [{\"ObjectType\": 4, \"ObjectID\": 8}],"
         " \"NewlyUnlockedChallenges\": [{\"ChallengeVillage\": 3, \"ChallengeID\": 6}]",
         [](const Profile& p) {
             // Two differently shaped lists answer through the same query: type 4 is the museum
             // tab, asked with village -1, while challenge 6 is found under village 3.
             return p.IsObjectNewlyUnlocked(kAlmanacModeMuseum, 8, -1) &&
                    p.IsObjectNewlyUnlocked(kAlmanacModeChallenges, 6, 3);
         }},
        {"\"DailyRewardWindowStartTime\": -5, \"DailyRewardWindowEndTime\": 99, \"DailyRewardCurrentDay\": 2.0,"
         " \"DailyRewardTakenAlternativeRewards\": [1, \"x\", 3.0]",
         [](const Profile& p) {
             // A negative start becomes 0, the day 2.0 is read as 2 and sets the visible day too,
             // and the string in the rewards list is skipped while 3.0 is kept as 3.
             const DailyRewardsManager& d = *p.DailyRewards;
             return d.DailyRewardWindowStartTime == 0 && d.DailyRewardWindowEndTime == 99 &&
                    d.DailyRewardCurrentDay == 2 && d.DailyRewardVisibleDay == 2 &&
                    d.DailyRewardTakenAlternativeRewards == std::vector<int32_t>{1, 3};
         }},
        {"\"FriendList\": [\"a\", 2, \"b\"]",
         [](const Profile& p) {
             // Entries that are not strings are skipped, and the rest keep their order.
             return p.FriendList == std::vector<std::string>{"a", "b"};
         }},
    };
    for (const auto& c : cases) {
        Profile* p = loadMembers(c.members);
        // One unsuitable value must not make the whole load fail; a player would otherwise lose
        // the profile over a single key.
        EXPECT_TRUE(p->IsLoaded) << c.members;
        EXPECT_TRUE(c.holds(*p)) << c.members;
    }
}

TEST_F(ProfileDocumentTest, TheLastActiveVillageIsTheLastActiveOneOfTheVillagesList) {
    // Status 1 marks an active village. In the first case villages 1 and 2 have it, and the later
    // one in the list replaces the stored 9. In the second no village has it, so 9 stands. In the
    // third the stored id comes after the list in the text and still gives way, so the order of
    // the keys does not matter.
    struct Case {
        const char* members;
        int32_t expected;
    } cases[] = {
        {"\"LastActiveVillageID\": 9, \"Villages\": [{\"VillageID\": 1, \"VillageStatus\": 1}, "
         "{\"VillageID\": 3, \"VillageStatus\": 2}, {\"VillageID\": 2, \"VillageStatus\": 1}]",
         2},
        {"\"LastActiveVillageID\": 9, \"Villages\": [{\"VillageID\": 1, \"VillageStatus\": 3}]", 9},
        {"\"Villages\": [{\"VillageID\": 4, \"VillageStatus\": 1}], \"LastActiveVillageID\": 9", 4},
    };
    for (const auto& c : cases) {
        Profile* p = loadMembers(c.members);
        EXPECT_EQ(p->LastActiveVillageID, c.expected) << c.members;
        // Choosing the active village during a load must not recompute the level offset, because
        // the document brings its own value for it.
        EXPECT_EQ(p->ActiveVillageLevelIncrease, 0) << "no re-basing while the profile loads";
    }
}

TEST_F(ProfileDocumentTest, BannedNamesAreReplacedWhenTheyAreRead) {
    Config* config = Config::Create();
    // The first row is the header, so the list holds one entry, "bad word". It has to match "Bad
    // Word" and "badword" below, which differ from it in case and spacing.
    DataFile list("Config/blacklist_ENG.csv", "word\nbad word\n", CellRule::kKeepEmpty);
    config->LoadBlacklistForLanguage("ENG", list);
    // The last three callbacks read, record and clear the ids of placeholder names already used.
    // They look the profile up when they are called, so they work with the profile that is created
    // later in this test.
    LocalisationManager::SetPlayerState({{},
                                         {},
                                         [] { return Profile::GetInstance()->GetUsedVillageNamesIDs(); },
                                         [](int id) { Profile::GetInstance()->AddUsedVillageNameID(id); },
                                         [] { Profile::GetInstance()->ClearVillageNamesIDs(); }});
    LocalisationManager::Create();

    // Village 2 is named twice and the later name wins. Village 3 is named and then given an empty
    // name, which has to remove the entry and not store an empty string.
    Profile* p = loadMembers(
        "\"VillagesNames\": [{\"VillageID\": 1, \"VillageName\": \"Bad Word\"}, {\"VillageID\": 2, "
        "\"VillageName\": \"Fine\"}, {\"VillageID\": 2, \"VillageName\": \"Finer\"}, {\"VillageID\": 3, "
        "\"VillageName\": \"Kept\"}, {\"VillageID\": 3, \"VillageName\": \"\"}], \"KingdomName\": \"badword\"");
    // The placeholder is chosen elsewhere, so the test asks just for a name that is neither empty
    // nor the banned one.
    const std::string placeholder = p->GetVillageName(1);
    EXPECT_FALSE(placeholder.empty());
    EXPECT_NE(placeholder, "Bad Word");
    // One id and not two: the banned kingdom name is replaced by a fixed default, which uses up no
    // placeholder.
    EXPECT_EQ(p->UsedVillagesNamesIds.size(), 1u) << "the placeholder's id is recorded in the profile";
    EXPECT_EQ(p->GetVillageName(2), "Finer");
    EXPECT_EQ(p->VillagesNames.count(3), 0u) << "an empty name removes the entry";
    EXPECT_EQ(p->KingdomName, "Kingdom of Stonerill");

    // Without placeholder names a banned village name is simply dropped.
    LocalisationManager::Cleanup();
    // The banned list is still loaded, but there is no source of placeholders now. The village
    // then has no entry at all, and the banned text must not slip through as a fallback.
    p = loadMembers("\"VillagesNames\": [{\"VillageID\": 1, \"VillageName\": \"bad word\"}]");
    EXPECT_TRUE(p->VillagesNames.empty());

    // The callbacks and the banned list outlive the profile, so both are reset to keep them from
    // reaching later tests.
    LocalisationManager::SetPlayerState({});
    Config::Cleanup();
}

TEST_F(ProfileDocumentTest, ADocumentThatDoesNotParseChangesNothingAndIsKept) {
    // The texts are one cut off in the middle, one that is not JSON, and a complete object with
    // something after it. The last shows that the whole text has to parse and not just its
    // beginning.
    for (const std::string doc : {"{\"ProfileInfo\": {\"Gold\": 5", "not json", "{\"ProfileInfo\": {\"Gold\": 5}} x"}) {
        // Each round starts from an empty store, so a copy set aside in an earlier round cannot
        // satisfy the check below.
        CloudSaveManager::GetInstance()->deleteWholeSave();
        storeProfile(doc);
        LogCapture log;
        // The set-aside name carries the time in seconds: take it on both sides of the load.
        const std::string asideBefore = SetAside::SetAsideName(Profile::kDocumentName);
        Profile* p = createProfile();
        const std::string asideAfter = SetAside::SetAsideName(Profile::kDocumentName);
        EXPECT_FALSE(p->IsLoaded) << doc;
        // Two of the texts contain a readable "Gold": 5. It must not be applied, since a half-read
        // profile could later be saved over the real one.
        EXPECT_EQ(p->Gold, 0) << doc;
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        // If the second changed during the load, the copy may carry either name, so the earlier
        // one is tried first and the later one otherwise.
        const std::string moved = store->doesSaveExist(asideBefore) ? asideBefore : asideAfter;
        EXPECT_EQ(text(store->readSave(moved)), doc);
        // The next save starts a new document beside the one set aside.
        p->SaveProfile();
        EXPECT_FALSE(storedProfile().empty());
    }
}

TEST_F(ProfileDocumentTest, ASaveContainerWithoutAReadableArchiveIsNotTakenForAFirstStart) {
    // The file begins like an archive but holds nothing that can be read as one. It exists, and
    // that is what must keep it apart from a first start.
    savetest::writeFile(savePath(), savetest::toBytes("PK\x03\x04 damaged beyond reading......................."));
    LogCapture log;
    Profile* p = createProfile();
    EXPECT_FALSE(p->IsLoaded) << log.all();
    EXPECT_TRUE(log.contains("Profile::init SaveLoadOperationStatus::Failure")) << log.all();
    // The damaged file has to be gone from its usual path, or the next save would overwrite the
    // one remaining copy.
    EXPECT_FALSE(savetest::fileExists(savePath()));
    bool kept = false;
    // The kept copy is searched for by the start of its name, because the rest of the name is not
    // fixed.
    for (const auto& entry : std::filesystem::directory_iterator(dir()))
        kept |= entry.path().filename().string().rfind("sr2.vrnsave.unreadable-", 0) == 0;
    EXPECT_TRUE(kept) << log.all();

    // A missing container, by contrast, is a first start.
    CloudSaveManager::GetInstance()->deleteWholeSave();
    // The file may already be gone at this point. Removing a path that does not exist is not an
    // error for this call.
    std::filesystem::remove(savePath());
    // No container at all counts as loaded with initial values, so saving may go ahead normally.
    EXPECT_TRUE(createProfile()->IsLoaded);
}

}  // namespace

TEST_F(ProfileDocumentTest, OutOfRangeNonFiniteAndWrongTypedNumbersLoadAsTheirDefaultOrHeldValue) {
    // Being constexpr, this can be used in the lambdas below without a capture.
    constexpr int32_t kMax = INT32_MAX;
    struct Case {
        // Cut to its low 32 bits, 3000000000 would become -1294967296, a debt instead of a
        // fortune; holding it at INT32_MAX keeps the player's side of the error. The same holds
        // for reals such as 1e300, whose conversion to int would be undefined. Fields that cannot
        // be negative are held at 0.
        const char* members;
        std::function<bool(const Profile&)> holds;
    } cases[] = {
        // Integers too large for their field are held at its end, not cut to their low 32 bits.
        {"\"Gold\": 3000000000", [](const Profile& p) { return p.Gold == kMax; }},
        // Balances and counts are never negative; free workers are held as every kind of worker is.
        {"\"Gold\": -3000000000", [](const Profile& p) { return p.Gold == 0; }},
        {"\"Gold\": -2147483648, \"Runes\": -1, \"KingdomLevel\": -2147483648",
         [](const Profile& p) { return p.Gold == 0 && p.Runes == 0 && p.KingdomLevel == 0; }},
        {"\"FreeWorkers\": 10000", [](const Profile& p) { return p.FreeWorkers == Profile::kMaxWorkersOfAKind; }},
        {"\"FreeWorkers\": 10001", [](const Profile& p) { return p.FreeWorkers == Profile::kMaxWorkersOfAKind; }},
        {"\"FreeWorkers\": 2147483647", [](const Profile& p) { return p.FreeWorkers == Profile::kMaxWorkersOfAKind; }},
        {"\"FreeWorkers\": 1e300", [](const Profile& p) { return p.FreeWorkers == Profile::kMaxWorkersOfAKind; }},
        {"\"ConstructionsInAllVillagesCount\": -1",
         [](const Profile& p) { return p.ConstructionsInAllVillagesCount == 0; }},
        {"\"Runes\": 1e300", [](const Profile& p) { return p.Runes == kMax; }},
        {"\"Runes\": 18446744073709551615", [](const Profile& p) { return p.Runes == kMax; }},
        {"\"WipeoutPlayCount\": -1e300", [](const Profile& p) { return p.WipeoutPlayCount == 0; }},
        // Negative where the field cannot be.
        {"\"Influence\": -5", [](const Profile& p) { return p.Influence == 0u; }},
        {"\"MaxInfluence\": 5000000000", [](const Profile& p) { return p.MaxInfluence == UINT32_MAX; }},
        {"\"DelayedInfluence\": -1.5", [](const Profile& p) { return p.DelayedInfluence == 0u; }},
        {"\"ExpPool\": -7, \"ExpCurrent\": 9999999999",
         [](const Profile& p) { return p.ExpPool == 0u && p.ExpCurrent == UINT32_MAX; }},
        {"\"FreeWorkers\": -3", [](const Profile& p) { return p.FreeWorkers == 0; }},
        {"\"WorkersFromPortalCount\": -3", [](const Profile& p) { return p.WorkersFromPortalCount == 0; }},
        {"\"DailyRewardCurrentDay\": -2", [](const Profile& p) { return p.DailyRewards->DailyRewardCurrentDay == 0; }},
        {"\"ToolMap\": [{\"ToolID\": 1, \"Count\": -4}, {\"ToolID\": 2, \"Count\": 3}]",
         [](const Profile& p) {
             // A negative count is raised to 0 but the entry stays, so the tool remains known to
             // the profile.
             return p.ToolMap == std::map<int32_t, int32_t>{{1, 0}, {2, 3}};
         }},
        {"\"Workers\": [{\"WorkerID\": 1, \"Count\": -4}, {\"WorkerID\": 2, \"Count\": 2000000000}]",
         [](const Profile& p) {
             // Both ends are held: -4 becomes 0 and two billion becomes the largest number of
             // workers of one kind. The values are checked in LoadedWorkers, where loading puts
             // them.
             return p.LoadedWorkers == std::map<int32_t, int32_t>{{1, 0}, {2, Profile::kMaxWorkersOfAKind}};
         }},
        // Levels and the village's level offset stay where level arithmetic cannot overflow.
        {"\"Level\": 2147483647", [](const Profile& p) { return p.Level == Profile::kMaxLevel; }},
        {"\"Level\": -4", [](const Profile& p) { return p.Level == 1; }},
        {"\"ActiveVillageLevelIncrease\": -2147483648",
         [](const Profile& p) {
             // The local level is Level minus the offset. With INT32_MIN as the offset that
             // subtraction would overflow; held at -kMaxLevel it gives 1 + kMaxLevel.
             return p.ActiveVillageLevelIncrease == -Profile::kMaxLevel && p.GetLocalLevel() == 1 + Profile::kMaxLevel;
         }},
        // Village states outside 0 to 4 are left out; the others stand.
        {"\"Villages\": [{\"VillageID\": 1, \"VillageStatus\": 7}, {\"VillageID\": 2, \"VillageStatus\": 4},"
         " {\"VillageID\": 3, \"VillageStatus\": -1}]",
         [](const Profile& p) {
             // A status cannot be held at the nearest bound, since that would turn it into another
             // valid state. The entry is dropped instead, and 4 is still accepted.
             return p.Villages == std::map<int32_t, int32_t>{{2, 4}};
         }},
        {"\"PurchasedNonConsumableIAPs\": [5, 6, 5, 5]",
         [](const Profile& p) {
             // A purchase listed several times is kept once, at its first place.
             return p.PurchasedNonConsumableIAPs == std::vector<int32_t>{5, 6};
         }},
        // A window end past 2038 is held at the last 32-bit second, not cut.
        {"\"DailyRewardWindowEndTime\": 4294967396",
         [](const Profile& p) { return p.DailyRewards->DailyRewardWindowEndTime == kMax; }},
        // Reals: finite, and for a float no larger than a float can be.
        {"\"CurrentVillagePosition\": {\"x\": 1e300, \"y\": 4.0}",
         [](const Profile& p) { return p.CurrentVillagePosition == Profile::kDefaultVillagePosition; }},
        {"\"CurrentVillagePosition\": {\"x\": -2.5, \"y\": 1e39}",
         [](const Profile& p) { return p.CurrentVillagePosition == Profile::kDefaultVillagePosition; }},
        {"\"CurrentVillagePosition\": {\"x\": -2.5, \"y\": 4}",
         [](const Profile& p) { return p.CurrentVillagePosition == engine::Vec2(-2.5f, 4.f); }},
        {"\"InappsValueSum\": -4.5", [](const Profile& p) { return p.InappsValueSum == 0.0; }},
        {"\"InappsValueSum\": 1e300", [](const Profile& p) { return p.InappsValueSum == 1e300; }},
        // Wrong types keep the initial value.
        {"\"Level\": \"9\", \"Influence\": true, \"InappsValueSum\": 3, \"CurrentVillagePosition\": {\"x\": \"1\"}",
         [](const Profile& p) {
             // A position whose x is a string and whose y is missing falls back to the default as
             // a whole. An integer is accepted for a coordinate, as the y of 4 above shows, yet
             // the sum of purchases still refuses the integer 3.
             return p.Level == 1 && p.Influence == 0u && p.InappsValueSum == 0.0 &&
                    p.CurrentVillagePosition == Profile::kDefaultVillagePosition;
         }},
    };
    for (const auto& c : cases) {
        testsupport::LogCapture log;
        Profile* p = loadMembers(c.members);
        // The check is fatal because the steps below save this profile and load it again.
        ASSERT_TRUE(p->IsLoaded) << c.members;
        // The same predicate is used again after the round trip, so a case passes only if the
        // corrected value is also written in a form that its reader accepts.
        EXPECT_TRUE(c.holds(*p)) << c.members;
        // Whatever was held or left out, the next save and load give a valid document that holds it.
        ASSERT_EQ(p->Save(), 0) << c.members;
        const std::string saved = storedProfile();
        Profile* again = createProfile();
        ASSERT_TRUE(again->IsLoaded) << c.members << "\n" << saved;
        // InappsValueSum shows why this matters: written as an integer, even a correct value would
        // be ignored on the next load.
        EXPECT_TRUE(c.holds(*again)) << c.members << "\n" << saved;
        ASSERT_EQ(again->Save(), 0);
        // Saving a second time must not change the text, so corrections happen once and do not
        // build up from session to session.
        EXPECT_EQ(storedProfile(), saved) << c.members;
    }
}

TEST_F(ProfileDocumentTest, ANonFiniteMemberIsNeverWrittenAndTheDocumentStillLoads) {
    Profile* p = createProfile();
    p->Gold = 42;
    // JSON has no form for infinity or NaN. Writing either one would give text that does not
    // parse, and the next start would set the whole profile aside because of a single number.
    p->InappsValueSum = std::numeric_limits<double>::infinity();
    p->CurrentVillagePosition = engine::Vec2(std::numeric_limits<float>::quiet_NaN(), 3.f);
    testsupport::LogCapture log;
    ASSERT_EQ(p->Save(), 0);
    // The replacement must not be silent, so the log has to mention it.
    EXPECT_TRUE(log.contains("cannot be written")) << log.all();
    const std::string saved = storedProfile();
    // A key followed directly by a comma is what a skipped value would leave behind.
    EXPECT_EQ(saved.find(": ,"), std::string::npos) << saved;
    Profile* loaded = createProfile();
    ASSERT_TRUE(loaded->IsLoaded) << saved;
    // The ordinary member beside the broken ones has to survive.
    EXPECT_EQ(loaded->Gold, 42);
    EXPECT_EQ(loaded->InappsValueSum, 0.0);
    // On writing, just the broken coordinate is replaced by its default and y keeps its 3. Reading
    // is stricter: there one unusable coordinate discards the pair.
    EXPECT_EQ(loaded->CurrentVillagePosition, engine::Vec2(Profile::kDefaultVillagePosition.x, 3.f));
}

TEST_F(ProfileDocumentTest, TheLevelUpStopsAtTheBoundALoadHoldsItTo) {
    Profile* p = createProfile();
    // One step below the bound, so the first of the three rounds reaches it and the other two push
    // against it.
    p->Level = Profile::kMaxLevel - 1;
    for (int i = 0; i < 3; ++i) {
        // The bar one point short of a next level (the levels table has no rows this high).
        p->NextLevelExpLimit = 100;
        // 99 + 1 = 100 meets the limit exactly, which counts as a level-up. All three fields are
        // set again in each round, because UpdateExp() moves the experience and sets new limits.
        p->ExpCurrent = 99;
        p->ExpPool = 1;
        // The result still says level up when Level can rise no further, so callers cannot take it
        // as proof that the number changed.
        EXPECT_EQ(p->UpdateExp(1.f), kExpUpdateLevelUp) << i;
    }
    EXPECT_EQ(p->Level, Profile::kMaxLevel);
    ASSERT_EQ(p->Save(), 0);
    const std::string saved = storedProfile();
    Profile* loaded = createProfile();
    ASSERT_TRUE(loaded->IsLoaded) << saved;
    // Level-ups and loading must share the same bound. If play could go higher, the next load
    // would pull the player back down.
    EXPECT_EQ(loaded->Level, Profile::kMaxLevel);
    ASSERT_EQ(loaded->Save(), 0);
    EXPECT_EQ(storedProfile(), saved) << "load, save and load again are stable";
}
