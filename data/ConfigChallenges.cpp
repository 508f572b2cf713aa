// Challenges ("Config/challenges.csv") and achievements ("Config/achievements_def.csv"): read at
// every per-game load and handed to the challenge hub, which passes each challenge to the manager of
// its mode, and to the achievement manager, which own them.

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"

// Turns the rows of both tables into new records and hands them to their managers. Each loader
// checks its flag cell before it allocates, so a row with a bad flag leaves nothing to free. The
// hand-overs differ for a repeated id: a challenge that the hub refuses is deleted here, whereas
// an achievement is given away in either case. The achievement manager gets one closing call after
// the last row.
void Config::LoadChallangesDefinitions() {
    DataFile file("Config/challenges.csv", CellRule::kCollapseRuns);
    LoadChallangesDefinitions(file);
}

void Config::LoadChallangesDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadChallangesDefinitions";
    ChallengeManager* hub = ChallengeManager::GetInstance();
    DataRow row;
    while (file.NextRow(row)) {
        int important = 0;
        if (row.HasCell(15) && !row.GetWholeNumber(15, important, kWhere)) continue;
        auto* challenge = new ChallengeDefinition();
        ChallengeDefinition& c = *challenge;
        c.miID = row.GetLeadingNumber(0);
        // An absent cell leaves the member at the default that ChallengeDefinition gives it; the
        // tests before the other cells do the same.
        if (row.HasCell(1)) c.meChallengeMode = row.GetLeadingNumber(1);
        if (row.HasCell(2)) c.miTier = row.GetLeadingNumber(2);
        if (row.HasCell(3)) c.meChallengeType = row.GetLeadingNumber(3);
        if (row.HasCell(4)) c.msTextKey = row.GetText(4);
        if (row.HasCell(5)) c.miObjectiveID = row.GetLeadingNumber(5);
        if (row.HasCell(6)) c.miObjectiveCount = row.GetLeadingNumber(6);
        // Cells 7 to 11 in this order: coins, runes, experience, tile, influence.
        static constexpr int kRewardKinds[5] = {1, 2, 0, 3, 4};
        for (size_t i = 0; i < 5; ++i) {
            int value = row.HasCell(7 + i) ? row.GetLeadingNumber(7 + i) : 0;
            // Amounts of zero or less add no reward. Cells 7 to 11 holding 50, 0, 10, 0 and 0 give
            // two: kind 1 with 50 and kind 0 with 10.
            if (value > 0) c.mvRewards.emplace_back(kRewardKinds[i], value);
        }
        if (row.HasCell(12)) c.miGiverEntityID = row.GetLeadingNumber(12);
        if (row.HasCell(13)) c.SetVillages(row.GetText(13));
        if (row.HasCell(14)) c.miDisplayPriority = row.GetLeadingNumber(14);
        c.mbImportant = important != 0;
        // A false result leaves the record with this function. The message must come before the
        // delete because c refers to the same record, and it is left out when there is no hub,
        // since a repeated id is not the reason then.
        if (!hub || !hub->AddNewChallenge(challenge)) {
            if (hub) row.LogDataError(kWhere, "challenge %d is already defined; the first row stays", c.miID);
            delete challenge;
        }
    }
}

void Config::LoadAchievementsDefinitions() {
    DataFile file("Config/achievements_def.csv", CellRule::kCollapseRuns);
    LoadAchievementsDefinitions(file);
}

void Config::LoadAchievementsDefinitions(DataFile& file) {
    static constexpr const char* kWhere = "Config::LoadAchievementsDefinitions";
    AchievementManager* owner = AchievementManager::GetInstance();
    DataRow row;
    while (file.NextRow(row)) {
        int skip = 0;
        if (row.HasCell(16) && !row.GetWholeNumber(16, skip, kWhere)) continue;
        // Any value but 0 leaves the achievement out; an absent cell 16 counts as 0.
        if (skip != 0) continue;
        auto number = [&](size_t cell, int fallback) {
            return row.HasCell(cell) ? row.GetLeadingNumber(cell) : fallback;
        };
        std::string service;
        // Cell 15 comes second and so wins over cell 13 when both hold something other than "-1".
        // With "a" in cell 13 and "-1" in cell 15 the result is "a".
        for (size_t cell : {size_t{13}, size_t{15}}) {
            if (row.HasCell(cell) && row.GetCell(cell) != "-1") service = row.GetText(cell);
        }
        auto* achievement = new AchievementDefinition(
            row.GetLeadingNumber(0), row.GetText(1), row.GetText(2), number(3, -1), number(7, 1), number(8, -1),
            number(9, 0) != 0, number(5, 0), number(6, 4), number(4, -1), number(11, -1), service, number(12, 0) != 0);
        if (!owner) {
            delete achievement;
            continue;
        }
        // Looked up before the hand-over, because afterwards the record may be freed and its id
        // could no longer be read.
        if (owner->GetAchievementDefinitionByID(achievement->miID))
            row.LogDataError(kWhere, "achievement %d is already defined; the first row stays", achievement->miID);
        // The manager frees a record whose id it holds already.
        owner->AddAchievement(achievement);
    }
    if (owner) owner->PostprocessAchievements();
}
