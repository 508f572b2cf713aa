/*
 * Converts a player's kingdom record, with its nested collections and badges, to and from JSON,
 * and builds the local player's record from the save. Reading keeps a plain field whose JSON value
 * is missing or of the wrong type, but empties a list whose value is missing or not an array.
 * Writing adds members to an object the caller has already made. createUsingSaveData gathers from
 * the profile, the config and the achievement manager and hands the caller a record it owns;
 * isValid is a separate test that no other function here runs.
 */
#include "online/ServerKingdomData.h"

#include <algorithm>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "core/helpers/JSONHelper.h"
#include "data/Config.h"
#include "data/CurrencyType.h"
#include "data/PuzzleDefinition.h"
#include "online/ServerJson.h"
#include "profile/Profile.h"
#include "profile/ProfileTypes.h"

using namespace serverjson;

namespace {
// Both ends are included in the loop over achievement levels, so achievements of a level outside 1
// to 6 do not reach the record.
constexpr int kLowestTrophyLevel = 1;
constexpr int kHighestTrophyLevel = 6;
}  // namespace

ServerCollectionData ServerCollectionData::createFromJson(const rapidjson::Value& value) {
    return fromJson<ServerCollectionData>(value);
}

void ServerCollectionData::Deserialize(const rapidjson::Value& value) {
    if (!value.IsObject()) return;
    readInt(value, "CollectionID", CollectionID);
    // An element that is not an integer keeps its place, so positions still match the collection's
    // items: [1, "x", 1] read into an empty list gives 1, 0, 1.
    readInts(value, "Items", Items);
}

void ServerCollectionData::Serialize(rapidjson::Value& object, Allocator& allocator) const {
    // RapidJSON's AddMember requires an object, so any other kind of value is left alone here.
    if (!object.IsObject()) return;
    addInt(object, "CollectionID", CollectionID, allocator);
    addInts(object, "Items", Items, allocator);
}

ServerBadgeData ServerBadgeData::createFromJson(const rapidjson::Value& value) {
    return fromJson<ServerBadgeData>(value);
}

void ServerBadgeData::Deserialize(const rapidjson::Value& value) {
    if (!value.IsObject()) return;
    readInt(value, "BadgeID", BadgeID);
    readInt(value, "Progress", Progress);
}

void ServerBadgeData::Serialize(rapidjson::Value& object, Allocator& allocator) const {
    if (!object.IsObject()) return;
    addInt(object, "BadgeID", BadgeID, allocator);
    addInt(object, "Progress", Progress, allocator);
}

ServerKingdomData ServerKingdomData::createFromJson(const rapidjson::Value& value) {
    return fromJson<ServerKingdomData>(value);
}

// Reading into a record that is already filled mixes old and new: without "Score" in the JSON a
// Score of 12 stays 12, while without "Badges" the old badges are dropped. createFromJson avoids
// this by starting from a default record, where a missing counter shows as -1.
void ServerKingdomData::Deserialize(const rapidjson::Value& value) {
    if (!value.IsObject()) return;
    readString(value, "UserID", UserID);
    readString(value, "Name", Name);
    readBool(value, "IsMale", IsMale);
    readInt(value, "Score", Score);
    readInt(value, "Level", Level);
    readInt(value, "KingdomLevel", KingdomLevel);
    readInt(value, "VillagesCount", VillagesCount);
    readInt(value, "BuildingsCount", BuildingsCount);
    readInt(value, "WorkersCount", WorkersCount);
    readInt(value, "GoldCount", GoldCount);
    readInt(value, "RunesCount", RunesCount);
    readInt(value, "ResourcesCount", ResourcesCount);
    readInt(value, "ToolsCount", ToolsCount);
    readInt(value, "PlayerNicknameID", PlayerNicknameID);
    readString(value, "KingdomName", KingdomName);
    readStrings(value, "CrestDescription", CrestDescription);
    readInts(value, "Puzzles", Puzzles);
    readInts(value, "Achievements", Achievements);
    readRecords(value, "Collections", Collections);
    readRecords(value, "Badges", Badges);
}

// Expects an object without these keys: AddMember does not look for duplicates, so a second call
// on the same object would write each key twice. Texts are copied into the allocator's memory, so
// the JSON does not depend on the record staying alive, only on the allocator.
void ServerKingdomData::Serialize(rapidjson::Value& object, Allocator& allocator) const {
    if (!object.IsObject()) return;
    addString(object, "UserID", UserID, allocator);
    addString(object, "Name", Name, allocator);
    addBool(object, "IsMale", IsMale, allocator);
    addInt(object, "Score", Score, allocator);
    addInt(object, "Level", Level, allocator);
    addInt(object, "KingdomLevel", KingdomLevel, allocator);
    addInt(object, "VillagesCount", VillagesCount, allocator);
    addInt(object, "BuildingsCount", BuildingsCount, allocator);
    addInt(object, "WorkersCount", WorkersCount, allocator);
    addInt(object, "GoldCount", GoldCount, allocator);
    addInt(object, "RunesCount", RunesCount, allocator);
    addInt(object, "ResourcesCount", ResourcesCount, allocator);
    addInt(object, "ToolsCount", ToolsCount, allocator);
    addInt(object, "PlayerNicknameID", PlayerNicknameID, allocator);
    addString(object, "KingdomName", KingdomName, allocator);
    addStrings(object, "CrestDescription", CrestDescription, allocator);
    addInts(object, "Puzzles", Puzzles, allocator);
    addInts(object, "Achievements", Achievements, allocator);
    addRecords(object, "Collections", Collections, allocator);
    addRecords(object, "Badges", Badges, allocator);
}

// A default record fails, as its UserID is empty and its Level is -1. The counters are not looked
// at, so a GoldCount of -1 passes, and the crest is checked for its three parts but not for what
// they hold.
bool ServerKingdomData::isValid() const {
    return !UserID.empty() && !Name.empty() && !KingdomName.empty() && Score >= 0 && Level >= 0 && KingdomLevel >= 0 &&
           CrestDescription.size() == 3;
}

int32_t ServerKingdomData::getScoreUsingSaveData() {
    const Profile* profile = Profile::GetInstance();
    return profile ? profile->GetCurrencyValue(kCurrencyInfluence) : 0;
}

std::unique_ptr<ServerKingdomData> ServerKingdomData::createUsingSaveData(const std::string& userId,
                                                                          const std::string& name) {
    const Profile* profile = Profile::GetInstance();
    const AchievementManager* achievements = AchievementManager::GetInstance();
    // Both sources are needed below, so nothing is built unless both exist; callers must be ready
    // for null.
    if (!profile || !achievements) return nullptr;

    auto record = std::make_unique<ServerKingdomData>();
    record->UserID = userId;
    // An empty display name is replaced here, so the name cannot be what makes isValid refuse this
    // record.
    record->Name = name.empty() ? kDefaultPlayerName : name;
    record->IsMale = profile->PlayerSex;
    record->Score = getScoreUsingSaveData();
    record->Level = profile->Level;
    record->KingdomLevel = profile->KingdomLevel;
    record->VillagesCount = static_cast<int32_t>(profile->Villages.size());
    record->BuildingsCount = profile->ConstructionsInAllVillagesCount;
    record->WorkersCount = profile->GetTotalNumberOfWorkersEmployed();
    record->GoldCount = profile->GetCurrencyValue(kCurrencyCoins);
    record->RunesCount = profile->GetCurrencyValue(kCurrencyRunes);
    record->ResourcesCount = profile->ResourcesCountInCurrentVillage;
    record->ToolsCount = profile->GetToolsCount();
    record->PlayerNicknameID = -1;
    record->KingdomName = profile->GetKingdomName();
    // The order is fixed: left colour, icon, right colour. Readers find the parts by position, and
    // isValid wants exactly three.
    record->CrestDescription = {colorToString(profile->CoatLeftColor), profile->CoatIconName,
                                colorToString(profile->CoatRightColor)};

    // Without a config the puzzles cannot be looked up; the list stays empty and the rest of the
    // record is still filled.
    if (const Config* config = Config::GetInstance()) {
        for (int32_t id : profile->UnlockedPuzzles) {
            const PuzzleDefinition* puzzle = config->GetGlobalPuzzleDefinition(id);
            // An id the config no longer knows, or one that has no place in the almanac, is left
            // out.
            if (!puzzle || !puzzle->IsInAlmanac()) continue;
            // Being unlocked is not enough for a puzzle that can be researched: it counts once its
            // research is complete. Puzzles without research pass straight through.
            if (puzzle->CanBeResearched() && profile->GetPuzzleResearchStatus(puzzle) != kResearchStatusResearched)
                continue;
            record->Puzzles.push_back(id);
        }
    }

    // Collects finished achievements level by level, so the ids are ordered by level first. Badges
    // are skipped because they go into their own list with a progress value.
    for (int level = kLowestTrophyLevel; level <= kHighestTrophyLevel; ++level) {
        const std::vector<AchievementDefinition*>* list = achievements->GetAchievementsForLevel(level);
        if (!list) continue;
        for (const AchievementDefinition* a : *list)
            if (a && !a->mbIsBadge && a->mbIsDone) record->Achievements.push_back(a->miID);
    }

    for (const auto& [collectionId, found] : profile->FoundCollectionItems) {
        ServerCollectionData entry(collectionId, {});
        // Written as numbers because readInts takes integers and ignores true and false. Found
        // items {true, false, true} become 1, 0, 1, and a collection with nothing found is still
        // sent, all zeros.
        for (bool item : found) entry.Items.push_back(item ? 1 : 0);
        record->Collections.push_back(std::move(entry));
    }

    // This is a local vector, so erasing and sorting leave the manager's own order alone.
    std::vector<AchievementDefinition*> badges = achievements->GetOnlyBadges();
    // Must come before the sort, whose comparison reads through both pointers.
    std::erase(badges, nullptr);
    // Brings the tiers of a group together with the lowest trophy level first, which the loop
    // below relies on to find where a group starts. Being stable, the sort keeps the manager's
    // order for equal tiers, so the same badge stands for the group each time.
    std::stable_sort(badges.begin(), badges.end(), [](const AchievementDefinition* a, const AchievementDefinition* b) {
        if (a->miBadgeGroup != b->miBadgeGroup) return a->miBadgeGroup < b->miBadgeGroup;
        return a->miTrophyLevel < b->miTrophyLevel;
    });
    for (size_t i = 0; i < badges.size(); ++i) {
        const AchievementDefinition* first = badges[i];
        // Only the first entry of a group goes on, giving at most one record per group under the
        // id of its lowest tier.
        if (i > 0 && badges[i - 1]->miBadgeGroup == first->miBadgeGroup) continue;
        int32_t best = 0;
        // Takes the highest score of any tier in the group. Scores of 3, 7 and 0 give a progress
        // of 7.
        for (const AchievementDefinition* tier : achievements->GetBadgesFromGroup(first->miBadgeGroup))
            if (tier && tier->miCurrentScore > best) best = tier->miCurrentScore;
        // A group without progress is left out, so a missing badge means zero.
        if (best >= 1) record->Badges.emplace_back(first->miID, best);
    }
    return record;
}
