#include "challenges/AchievementManager.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <string>
#include <utility>

#include "challenges/AchievementDefinition.h"
#include "core/helpers/JSONHelper.h"
#include "profile/CloudSaveManager.h"
#include "profile/SetAside.h"

AchievementManager* AchievementManager::spInstance = nullptr;

AchievementManager* AchievementManager::Create() {
    if (!spInstance) spInstance = new AchievementManager();
    return spInstance;
}

void AchievementManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

AchievementManager::~AchievementManager() {
    for (auto& entry : mmAchievements) delete entry.second;
}

void AchievementManager::AddAchievement(AchievementDefinition* achievement) {
    if (!achievement) return;
    if (!mmAchievements.emplace(achievement->miID, achievement).second) {
        delete achievement;
        return;
    }
    // An achievement's order and a badge's group share one column, so a badge's own order is its level.
    std::vector<AchievementDefinition*>& list = achievement->mbIsBadge
                                                    ? mmBadgeGroups[achievement->miBadgeGroup]
                                                    : mmAchievementsByLevel[achievement->miTrophyLevel];
    const auto key = [&](const AchievementDefinition* a) {
        return std::pair(achievement->mbIsBadge ? a->miTrophyLevel : a->miBadgeGroup, a->miID);
    };
    list.insert(std::upper_bound(
                    list.begin(), list.end(), achievement,
                    [&](const AchievementDefinition* a, const AchievementDefinition* b) { return key(a) < key(b); }),
                achievement);
}

std::vector<AchievementDefinition*> AchievementManager::GetOnlyBadges() const {
    std::vector<AchievementDefinition*> badges;
    for (const auto& [group, tiers] : mmBadgeGroups) badges.insert(badges.end(), tiers.begin(), tiers.end());
    return badges;
}

const std::vector<AchievementDefinition*>* AchievementManager::GetAchievementsForLevel(int level) const {
    const auto it = mmAchievementsByLevel.find(level);
    return it == mmAchievementsByLevel.end() ? nullptr : &it->second;
}

std::vector<AchievementDefinition*> AchievementManager::GetBadgesFromGroup(int group) const {
    const auto it = mmBadgeGroups.find(group);
    return it == mmBadgeGroups.end() ? std::vector<AchievementDefinition*>() : it->second;
}

int AchievementManager::GetBadgeGroupSize(int group) const {
    const auto it = mmBadgeGroups.find(group);
    return it == mmBadgeGroups.end() ? 0 : static_cast<int>(it->second.size());
}

AchievementDefinition* AchievementManager::GetAchievementDefinitionByID(int id) const {
    auto it = mmAchievements.find(id);
    return it == mmAchievements.end() ? nullptr : it->second;
}

void AchievementManager::RecalculateAchievementsOfType(int type, int value, int parameter) {
    for (auto& entry : mmAchievements) {
        AchievementDefinition* achievement = entry.second;
        if (achievement->meType != type) continue;
        if (parameter != kAnyParameter && achievement->miTypeParameter != parameter) continue;
        achievement->SetCurrentScore(value);
    }
}

void AchievementManager::ResetUnfinishedAchievementsOfType(int type, int parameter, bool resetBest) {
    for (auto& entry : mmAchievements) {
        AchievementDefinition* achievement = entry.second;
        if (achievement->meType != type) continue;
        if (achievement->mbIsDone && !(achievement->mbIsBadge && achievement->mbIncreaseProgressAfterFinished))
            continue;
        if (parameter != kAnyParameter && achievement->miTypeParameter != parameter) continue;
        achievement->miCurrentScore = 0;
        if (resetBest) achievement->miBestScore = 0;
    }
}

// Badge groups and notices come with the challenges subsystem.
void AchievementManager::RefreshAchievementsProgress() {}

// The games service comes with the platform bridges.
void AchievementManager::ReportAllAchievementsToServices() {}

bool AchievementManager::HasUncollectedReward() const {
    for (const auto& entry : mmAchievements)
        if (entry.second->mbIsDone && !entry.second->mbRewardTaken) return true;
    return false;
}

int AchievementManager::SaveAchievements() {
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
        list.PushBack(item, allocator);
    }
    document.AddMember("AchievementsProgress", list, allocator);
    std::string text = JSONHelper::stringify(document, nullptr, true);
    if (CloudSaveManager* store = CloudSaveManager::GetInstance())
        store->writeSave(kDocumentName, text.c_str(), -1, false);
    return 0;
}

int AchievementManager::LoadAchievements() {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return 1;
    std::string text = store->readSave(kDocumentName);
    if (text.empty()) return SaveAchievements() == 0 ? 1 : 3;
    rapidjson::Document document;
    if (!JSONHelper::ParseDocument(document, text, kDocumentName)) {
        SetAside::SetAsideDocument(*store, kDocumentName, false, "the achievements document does not parse");
        return 3;
    }
    if (!document.IsObject()) return 0;
    // Read through a const view: comparing two mutable member iterators is ambiguous under C++20.
    const rapidjson::Value& root = document;
    auto list = root.FindMember("AchievementsProgress");
    if (list == root.MemberEnd() || !list->value.IsArray()) return 0;
    for (const auto& item : list->value.GetArray()) {
        if (!item.IsObject()) continue;
        auto id = item.FindMember("ID");
        if (id == item.MemberEnd() || !id->value.IsInt()) continue;
        AchievementDefinition* a = GetAchievementDefinitionByID(id->value.GetInt());
        if (!a) continue;
        auto readInt = [&](const char* key, int& field) {
            auto it = item.FindMember(key);
            if (it != item.MemberEnd() && it->value.IsInt()) field = it->value.GetInt();
        };
        auto readBool = [&](const char* key, bool& field) {
            auto it = item.FindMember(key);
            if (it != item.MemberEnd() && it->value.IsBool()) field = it->value.GetBool();
        };
        readInt("Highscore", a->miBestScore);
        readBool("IsDone", a->mbIsDone);
        readInt("CurrentScore", a->miCurrentScore);
        readBool("RewardTaken", a->mbRewardTaken);
        readBool("PopupShown", a->mbPopupShown);
        readBool("IncreaseProgressAfterFinished", a->mbIncreaseProgressAfterFinished);
        // A collected reward means the goal was reached.
        if (a->mbRewardTaken) a->mbIsDone = true;
    }
    return 0;
}
