/*
 * Owns the achievement and badge records, routes score changes to them by type, reacts to
 * completions and keeps the progress in the cloud save store. Definitions are added first, then
 * PostprocessAchievements builds the views by type, level and badge group that scoring and lookups
 * read. A score change runs one of two rules on the matching records, and a record that becomes
 * done goes to DefinitionCompleted. There an achievement queues a popup while a badge flags its
 * almanac tab, and both post events and analytics. Loading restores scores and flags by id;
 * RefreshAchievementsProgress then completes whatever the restored scores already satisfy.
 */
#include "challenges/AchievementManager.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementEvents.h"
#include "challenges/ChallengeDocument.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/JSONHelper.h"
#include "engine/base/Log.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/games/GameCenterManager.h"
#include "platform/games/PlayGamesManager.h"
#include "platform/social/SocialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/SetAside.h"

namespace {

constexpr const char* kTag = "AchievementManager";

// The two rules as free functions of one signature, so that ChangeAchievementsScore needs a single
// loop for both.
bool IncreaseRule(AchievementDefinition& record, int value) { return record.IncreaseScore(value); }
bool SetRule(AchievementDefinition& record, int value) { return record.SetCurrentScore(value); }

// The wildcard belongs to the change, not to the record: a record with parameter 7 takes changes
// that carry 7 or kAnyParameter.
bool FilterMatches(const AchievementDefinition& record, int filter) {
    return filter == AchievementManager::kAnyParameter || filter == record.miTypeParameter;
}

/// Still takes score changes: not done, or the continuing top tier of a badge group.
bool TakesScore(const AchievementDefinition& record) {
    // Other finished records freeze: with a target of 10 and a best of 9, an increase of 3 leaves
    // the best at 12 for good.
    return !record.mbIsDone || (record.mbIsBadge && record.mbIncreaseProgressAfterFinished);
}

// Callers must have checked that Fuseboxx is supported and has an instance, as it is used here
// unchecked. They fill one of the two sources and pass 0 for the other; the remaining sources stay
// 0.
void SendCurrencyGained(int currency, int achievementValue, int badgeValue) {
    int amounts[FuseboxxCurrencyGainedData::kSourceCount] = {};
    amounts[FuseboxxCurrencyGainedData::kAchievementSource] = achievementValue;
    amounts[FuseboxxCurrencyGainedData::kBadgeSource] = badgeValue;
    Fuseboxx::GetInstance()->SendFuseboxxEvent(new FuseboxxEventCurrencyGained(
        FuseboxxHelper::ConvertCurrencyTypeToString(static_cast<CurrencyType>(currency)), amounts));
}

}  // namespace

AchievementManager* AchievementManager::spInstance = nullptr;

// InitListener runs once per instance; later calls return the same object until Cleanup.
AchievementManager* AchievementManager::Create() {
    if (!spInstance) {
        spInstance = new AchievementManager();
        spInstance->InitListener();
    }
    return spInstance;
}

void AchievementManager::Cleanup() {
    // Deleting a null instance does nothing, so Cleanup may run without Create. Clearing the
    // pointer lets a later Create start with a new, empty manager.
    delete spInstance;
    spInstance = nullptr;
}

AchievementManager::~AchievementManager() {
    // The id map is the sole owner. The lists by type, level and group hold the same pointers and
    // must not delete them.
    for (auto& entry : mmAchievements) delete entry.second;
}

// Takes ownership. On a repeated id the first record stays and the new one is deleted, so the
// caller must not use its pointer afterwards. The record shows up in the type, level and group
// lists only after PostprocessAchievements.
void AchievementManager::AddAchievement(AchievementDefinition* achievement) {
    if (!achievement) return;
    if (!mmAchievements.emplace(achievement->miID, achievement).second) delete achievement;
}

// Rebuilds the views from the id map, so it can run again after more records are added. List
// pointers handed out earlier by the getters die with the clears, and it must not run while a loop
// over one of these lists is active.
void AchievementManager::PostprocessAchievements() {
    mmAchievementsByType.clear();
    mmAchievementsByLevel.clear();
    mmBadgeGroups.clear();
    // The slots point at lists that the clear above has destroyed.
    mvTypeIndex.fill(nullptr);
    for (const auto& [id, achievement] : mmAchievements) {
        mmAchievementsByType[achievement->meType].push_back(achievement);
        if (achievement->mbIsBadge)
            mmBadgeGroups[achievement->miBadgeGroup].push_back(achievement);
        else
            mmAchievementsByLevel[achievement->miTrophyLevel].push_back(achievement);
    }
    // Stable: equal keys stay in ascending id.
    for (auto& [level, list] : mmAchievementsByLevel)
        std::stable_sort(list.begin(), list.end(), [](const AchievementDefinition* a, const AchievementDefinition* b) {
            return a->miBadgeGroup < b->miBadgeGroup;
        });
    // Tiers must ascend: RefreshAchievementsProgress hands each tier the best score of the one
    // before it.
    for (auto& [group, list] : mmBadgeGroups)
        std::stable_sort(list.begin(), list.end(), [](const AchievementDefinition* a, const AchievementDefinition* b) {
            return a->miTrophyLevel < b->miTrophyLevel;
        });
    // Bound by reference because the address of the list inside the map is stored; a copy would
    // leave the slot pointing at a dead local. Type kFirstIndexedType + 2 lands in slot 2, and
    // types outside the range stay reachable through the map.
    for (const auto& [type, list] : mmAchievementsByType)
        if (type >= kFirstIndexedType && type < kFirstIndexedType + kIndexedTypes)
            mvTypeIndex[static_cast<size_t>(type - kFirstIndexedType)] = &list;
}

// Types in the indexed range are answered from the array alone, null when no record has the type;
// others, such as the -1 of a record without a type, take the map lookup.
const std::vector<AchievementDefinition*>* AchievementManager::FindTypeList(int type) const {
    if (type >= kFirstIndexedType && type < kFirstIndexedType + kIndexedTypes)
        return mvTypeIndex[static_cast<size_t>(type - kFirstIndexedType)];
    const auto it = mmAchievementsByType.find(type);
    return it == mmAchievementsByType.end() ? nullptr : &it->second;
}

// Null gives false. The record is read for its type before the search, so it must still be alive,
// and the match is by address: a copy with the same id is not listed.
bool AchievementManager::IsListed(const AchievementDefinition* record) const {
    const std::vector<AchievementDefinition*>* list = record ? FindTypeList(record->meType) : nullptr;
    return list && std::find(list->begin(), list->end(), record) != list->end();
}

AchievementDefinition* AchievementManager::GetAchievementDefinitionByID(int id) const {
    auto it = mmAchievements.find(id);
    return it == mmAchievements.end() ? nullptr : it->second;
}

// Null, not an empty list, when the level has no achievements. The list belongs to the manager and
// lasts until the next PostprocessAchievements.
const std::vector<AchievementDefinition*>* AchievementManager::GetAchievementsForLevel(int level) const {
    const auto it = mmAchievementsByLevel.find(level);
    return it == mmAchievementsByLevel.end() ? nullptr : &it->second;
}

const std::vector<AchievementDefinition*>* AchievementManager::GetAchievementsForType(int type) const {
    return FindTypeList(type);
}

// The tiers of a group stay together and ascend, as the group lists were sorted.
std::vector<AchievementDefinition*> AchievementManager::GetOnlyBadges() const {
    std::vector<AchievementDefinition*> badges;
    for (const auto& [group, tiers] : mmBadgeGroups) badges.insert(badges.end(), tiers.begin(), tiers.end());
    return badges;
}

int AchievementManager::GetBadgeGroupSize(int group) const {
    const auto it = mmBadgeGroups.find(group);
    return it == mmBadgeGroups.end() ? 0 : static_cast<int>(it->second.size());
}

// Returns a copy, so a caller may reorder it without disturbing the order that
// RefreshAchievementsProgress relies on.
std::vector<AchievementDefinition*> AchievementManager::GetBadgesFromGroup(int group) const {
    const auto it = mmBadgeGroups.find(group);
    return it == mmBadgeGroups.end() ? std::vector<AchievementDefinition*>() : it->second;
}

bool AchievementManager::HasAchievementRewardToCollect() const {
    for (const auto& [id, a] : mmAchievements)
        if (!a->mbIsBadge && a->mbIsDone && !a->mbRewardTaken) return true;
    return false;
}

bool AchievementManager::HasBadgeRewardToCollect() const {
    for (const auto& [id, a] : mmAchievements)
        if (a->mbIsBadge && a->mbIsDone && !a->mbRewardTaken) return true;
    return false;
}

bool AchievementManager::HasUncollectedReward() const {
    for (const auto& [id, a] : mmAchievements)
        if (a->mbIsDone && !a->mbRewardTaken) return true;
    return false;
}

// All scoring except the refresh comes through here. Every tier of a badge group that shares the
// type scores side by side, each until its own target is met.
void AchievementManager::ChangeAchievementsScore(int type, ScoringRule rule, int value, int filter) {
    const std::vector<AchievementDefinition*>* list = FindTypeList(type);
    if (!list) return;
    for (AchievementDefinition* a : *list) {
        if (TakesScore(*a)) {
            if (!FilterMatches(*a, filter)) continue;
            // A continuing top tier is done already and its rule keeps returning true; without
            // this check each further change would complete it again, with new events and
            // analytics.
            const bool wasDone = a->mbIsDone;
            if (rule(*a, value) && !wasDone) {
                DefinitionCompleted(a);
                engine::log(kTag, engine::LogLevel::Info, "Tutaj informuję o zakonczeniu achievementu");
            }
        } else if (!a->mbIsBadge && !a->mbPopupShown) {
            // A finished achievement whose popup has not been shown, for instance one loaded that
            // way, is queued again; popups are kept by id.
            msPendingPopups.insert(a->miID);
        }
    }
}

// The filter comes before the value here, while SetAchievementsToGivenScore takes the value first.
// Both are ints, so a swap compiles without complaint.
void AchievementManager::NormalProgressAchievement(int type, int filter, int value) {
    ChangeAchievementsScore(type, IncreaseRule, value, filter);
}

void AchievementManager::SetAchievementsToGivenScore(int type, int value, int filter) {
    ChangeAchievementsScore(type, SetRule, value, filter);
}

// The set rule never lowers a score: with a current score of 8, a recalculated 5 changes nothing.
// ResetUnfinishedAchievementsOfType has to run first when the score may have fallen.
void AchievementManager::RecalculateAchievementsOfType(int type, int value, int filter) {
    ChangeAchievementsScore(type, SetRule, value, filter);
}

// Also resets a continuing top badge tier, whose done flag stays. With resetBest false the best
// score still counts for completion and percentage: at a best of 7, a reset followed by an
// increase of 3 gives a current score of 3 and posts no growth event.
void AchievementManager::ResetUnfinishedAchievementsOfType(int type, int filter, bool resetBest) {
    const std::vector<AchievementDefinition*>* list = FindTypeList(type);
    if (!list) return;
    for (AchievementDefinition* a : *list) {
        if (!TakesScore(*a) || !FilterMatches(*a, filter)) continue;
        a->miCurrentScore = 0;
        if (resetBest) a->miBestScore = 0;
    }
}

void AchievementManager::RefreshAchievementsProgress() {
    for (const auto& [level, list] : mmAchievementsByLevel) {
        for (AchievementDefinition* a : list) {
            if (!a->mbIsDone) {
                // Adding 0 leaves the score alone but runs the done rule, so a restored best of 12
                // completes a record whose target is now 10.
                if (a->IncreaseScore(0)) DefinitionCompleted(a);
            } else if (!a->mbPopupShown) {
                msPendingPopups.insert(a->miID);
            }
        }
    }
    for (const auto& [group, tiers] : mmBadgeGroups) {
        AchievementDefinition* previous = nullptr;
        for (AchievementDefinition* tier : tiers) {
            // Carries progress up the group. With targets 10 and 50, a first tier that finished at
            // 12 lifts the second to at least 12, and a third tier then reads that updated best.
            // The first tier has no predecessor and gets 0, which merely reruns the done rule
            // unless its score is negative.
            const int value = previous ? previous->miBestScore : 0;
            if (tier->mbIsDone) {
                if (tier->mbIncreaseProgressAfterFinished) tier->SetCurrentScore(value);
            } else {
                if (tier->SetCurrentScore(value)) DefinitionCompleted(tier);
                // Applies when a tier was added above the old top. If the old top went on to 250
                // and the new one needs 200, the new tier completes in the line above,
                // BadgeCompleted marks it as continuing, and the old top gives the mark up.
                if (tier->mbIncreaseProgressAfterFinished && previous && previous->mbIncreaseProgressAfterFinished)
                    previous->mbIncreaseProgressAfterFinished = false;
            }
            previous = tier;
        }
    }
}

// Does not test whether the record was done before, so callers must call it only on the change
// from open to done; a second call would repeat the events and analytics.
void AchievementManager::DefinitionCompleted(AchievementDefinition* achievement) {
    if (!achievement) return;
    if (achievement->mbIsBadge)
        BadgeCompleted(achievement);
    else
        XAchievementCompleted(achievement);
    sendEvent(new VRNEventSingleAchievementCompleted(achievement));
}

void AchievementManager::XAchievementCompleted(AchievementDefinition* achievement) {
    msPendingPopups.insert(achievement->miID);
    Profile* profile = Profile::GetInstance();
    // The almanac tab is unlocked at the first completion only. The flag is saved with the
    // progress, so a later session does not mark the tab as new again.
    if (!mbFirstAchievementCompleted) {
        if (profile) {
            profile->SetAlmanacTabAsUnlockedAndNew(kAlmanacModeAchievements, true, true);
            profile->SaveProfile();
        }
        mbFirstAchievementCompleted = true;
    }
    sendEvent(new VRNEventRefreshAchievements());
    if (Fuseboxx::IsSupported() && Fuseboxx::GetInstance()) {
        Fuseboxx::GetInstance()->SendFuseboxxEvent(new FuseboxxEventAchievementGained(
            achievement->msNameKey, profile ? profile->GetNumOfStartedVillages() : 0, profile ? profile->Level : 0));
        SendCurrencyGained(achievement->meRewardCurrency, achievement->miRewardAmount, 0);
    }
}

void AchievementManager::BadgeCompleted(AchievementDefinition* achievement) {
    std::vector<AchievementDefinition*> tiers = GetBadgesFromGroup(achievement->miBadgeGroup);
    std::stable_sort(tiers.begin(), tiers.end(), [](const AchievementDefinition* a, const AchievementDefinition* b) {
        return a->miTrophyLevel < b->miTrophyLevel;
    });
    // Only the last tier goes on counting after it is done. The lower tiers freeze, and their
    // scores are no longer needed because the higher ones have counted along with them.
    if (!tiers.empty() && tiers.back() == achievement) achievement->mbIncreaseProgressAfterFinished = true;
    Profile* profile = Profile::GetInstance();
    if (profile) {
        // Set for every completed tier, unlike the unlocking further down, which happens once. The
        // profile is changed before the event goes out, so listeners find the new flag in it.
        profile->SetAlmanacTabAs(kAlmanacModeBadges, kAlmanacFlagToCollect, true, true);
        profile->SaveProfile();
    }
    sendEvent(new VRNEventAlmanacTabStateChanged(kAlmanacModeBadges, kAlmanacFlagToCollect));
    if (Fuseboxx::IsSupported() && Fuseboxx::GetInstance()) {
        char nameAndTier[256];
        // Joins key and tier, so tier 2 of "abc" is reported as "abc 2"; a key too long for the
        // buffer is cut and still terminated.
        std::snprintf(nameAndTier, sizeof(nameAndTier), "%s %i", achievement->msNameKey.c_str(),
                      achievement->miTrophyLevel);
        Fuseboxx::GetInstance()->SendFuseboxxEvent(new FuseboxxEventBadgeCompleted(
            nameAndTier, profile ? profile->GetNumOfStartedVillages() : 0, profile ? profile->Level : 0));
        SendCurrencyGained(achievement->meRewardCurrency, 0, achievement->miRewardAmount);
    }
    if (!mbFirstBadgeCompleted) {
        if (profile) {
            profile->SetAlmanacTabAsUnlockedAndNew(kAlmanacModeBadges, true, true);
            profile->SaveProfile();
        }
        mbFirstBadgeCompleted = true;
    }
    sendEvent(new VRNEventRefreshBadges());
}

// Logs in every case, but reports only where a social service is supported and the record has a
// service id. The progress is a fraction up to 1, not a percentage.
void AchievementManager::AchievementProgressChanged(const AchievementDefinition* achievement) {
    if (!achievement) return;
    const float progress = achievement->GetPercentageDone();
    engine::log(kTag, engine::LogLevel::Info,
                "AchievementManager::AchievementProgressChanged name:%s GAMECENTERID:%s id:%d progress:%f",
                achievement->msNameKey.c_str(), achievement->msGamesServiceID.c_str(), achievement->miID,
                static_cast<double>(progress));
    if (!SocialManager::IsAnySocialSupported()) return;
    if (achievement->msGamesServiceID.empty()) return;
    GameCenterManager::GetInstance()->reportAchievementProgress(achievement->msGamesServiceID, progress);
    PlayGamesManager::GetInstance()->reportAchievementProgress(achievement->msGamesServiceID, progress);
}

void AchievementManager::ReportAllAchievementsToServices() {
    for (const auto& [id, a] : mmAchievements)
        if (!a->mbIsBadge) AchievementProgressChanged(a);
}

// Writes every record, touched or not, under its id. The member names must match those
// LoadAchievementsProgress looks up; the best score goes by "Highscore".
int AchievementManager::SaveAchievementsProgress() {
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    rapidjson::Value list(rapidjson::kArrayType);
    for (const auto& entry : mmAchievements) {
        const AchievementDefinition* a = entry.second;
        rapidjson::Value item(rapidjson::kObjectType);
        item.AddMember("ID", a->miID, allocator);
        item.AddMember("Highscore", a->miBestScore, allocator);
        item.AddMember("IsDone", a->mbIsDone, allocator);
        item.AddMember("CurrentScore", a->miCurrentScore, allocator);
        item.AddMember("RewardTaken", a->mbRewardTaken, allocator);
        item.AddMember("PopupShown", a->mbPopupShown, allocator);
        item.AddMember("IncreaseProgressAfterFinished", a->mbIncreaseProgressAfterFinished, allocator);
        // PushBack moves the item into the array and leaves it null, so each round needs a new
        // one.
        list.PushBack(item, allocator);
    }
    document.AddMember("AchievementsProgress", list, allocator);
    document.AddMember("FirstAchievementCompleted", mbFirstAchievementCompleted, allocator);
    document.AddMember("FirstBadgeCompleted", mbFirstBadgeCompleted, allocator);
    std::string text = JSONHelper::stringify(document, nullptr, true);
    if (CloudSaveManager* store = CloudSaveManager::GetInstance())
        store->writeSave(kDocumentName, text.c_str(), -1, false);
    return 0;
}

// Status 0 means loaded, 1 that there was no store or no document, 3 that the document was set
// aside. Only 1 leads to a save, which writes a first document from the present records.
int AchievementManager::LoadAchievements() {
    const int status = LoadAchievementsProgress();
    return status == 1 ? SaveAchievementsProgress() : status;
}

// The definitions must be added before this runs, since entries are matched to existing records by
// id and none are created here.
int AchievementManager::LoadAchievementsProgress() {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return 1;
    std::string text = store->readSave(kDocumentName);
    if (text.empty()) return 1;
    rapidjson::Document document;
    if (!JSONHelper::ParseDocument(document, text, kDocumentName)) {
        SetAside::SetAsideDocument(*store, kDocumentName, false, "the achievements document does not parse");
        return 3;
    }
    // A document of another shape is kept aside as one that does not parse: the next save would
    // otherwise write over the progress in it.
    const auto list = document.IsObject() ? document.FindMember("AchievementsProgress") : document.MemberEnd();
    // A missing list is not an error: the records keep their values and the two first-completion
    // flags are still read.
    const char* wrong = !document.IsObject() ? "the top is not an object"
                        : list != document.MemberEnd() && !list->value.IsArray()
                            ? "\"AchievementsProgress\" is not an array"
                            : nullptr;
    if (wrong) {
        engine::log(kTag, engine::LogLevel::Error, "%s: %s; the document is set aside and nothing loaded",
                    kDocumentName, wrong);
        SetAside::SetAsideDocument(*store, kDocumentName, false, "not of the shape written");
        return 3;
    }
    // Read through a const view: comparing two mutable member iterators is ambiguous under C++20.
    const rapidjson::Value& root = document;
    ChallengeDocument::Notes notes(kDocumentName, kTag);
    if (list != root.MemberEnd()) {
        size_t index = 0;
        std::set<const AchievementDefinition*> loaded;
        for (const auto& item : list->value.GetArray()) {
            // Counts skipped entries too, so the position in a note matches the place in the
            // document.
            const std::string position = "AchievementsProgress[" + std::to_string(index++) + "]";
            if (!item.IsObject()) {
                notes.Add("skipped: not an object", position);
                continue;
            }
            auto id = item.FindMember("ID");
            if (id == item.MemberEnd() || !id->value.IsNumber()) continue;
            // A number that is not an int, such as 12.5, is passed over silently like an unknown
            // id.
            AchievementDefinition* a = id->value.IsInt() ? GetAchievementDefinitionByID(id->value.GetInt()) : nullptr;
            if (!a) continue;
            // The first entry for an id wins: with scores 10 and then 3 for the same achievement,
            // 10 stays.
            if (!loaded.insert(a).second) {
                notes.Add("skipped: the achievement is listed already", position);
                continue;
            }
            // A member of the wrong kind keeps the record's value; a score is never negative.
            auto readInt = [&](const char* key, int& field) {
                auto it = item.FindMember(key);
                if (it == item.MemberEnd()) return;
                if (!it->value.IsInt()) {
                    notes.Add(std::string("with \"") + key + "\" not an int, kept", position);
                } else if (it->value.GetInt() < 0) {
                    notes.Add(std::string("with a negative \"") + key + "\", held at 0", position);
                    field = 0;
                } else {
                    field = it->value.GetInt();
                }
            };
            // Returns true only if the document itself holds true, whatever the field held before;
            // the done flag below is built from these results.
            auto readBool = [&](const char* key, bool& field) {
                auto it = item.FindMember(key);
                if (it == item.MemberEnd()) return false;
                if (it->value.IsBool()) {
                    field = it->value.GetBool();
                    return field;
                }
                notes.Add(std::string("with \"") + key + "\" not a bool, ignored", position);
                return false;
            };
            // Scores alone do not mark a record done here. A best at or above the target with no
            // flag set stays open until RefreshAchievementsProgress or a later score change
            // completes it, with the usual popup and events.
            readInt("Highscore", a->miBestScore);
            readInt("CurrentScore", a->miCurrentScore);
            // Read into a local because the record's flag is worked out from four members:
            // "IsDone" false with "RewardTaken" true still loads as done.
            bool saidDone = false;
            readBool("IsDone", saidDone);
            const bool rewardTaken = readBool("RewardTaken", a->mbRewardTaken);
            const bool popupShown = readBool("PopupShown", a->mbPopupShown);
            const bool continues = readBool("IncreaseProgressAfterFinished", a->mbIncreaseProgressAfterFinished);
            // A collected reward, a shown notice or a continuing tier all mean the goal was reached.
            a->mbIsDone = saidDone || rewardTaken || popupShown || continues;
        }
    }
    // A flag that is missing or not a bool keeps its present value.
    auto readFlag = [&](const char* key, bool& field) {
        auto it = root.FindMember(key);
        if (it != root.MemberEnd() && it->value.IsBool()) field = it->value.GetBool();
    };
    readFlag("FirstAchievementCompleted", mbFirstAchievementCompleted);
    readFlag("FirstBadgeCompleted", mbFirstBadgeCompleted);
    return 0;
}
