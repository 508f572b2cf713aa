#pragma once
// The owner of every achievement and badge: it keeps the records by id, type, trophy level and
// badge group, scores them, announces completions, reports progress to the games service and saves
// it as "achievements.vrn".
//
// It learns what happens in the game only from the bus (AchievementScoring.cpp turns each event
// into score changes of AchievementType). It subscribes when it is created, before the challenge
// hub, so it sees event 83's tiles before the active challenge manager appends the swamps under
// them. It claims 148, 149 and 150, which no later listener receives; every other event goes on.

#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "core/events/VRNEventListener.h"

class AchievementDefinition;
class PuzzlesCollectedData;
class VRNEvent;

class AchievementManager : public VRNEventListener {
public:
    /// Once; later calls return the existing manager.
    static AchievementManager* Create();
    /// Null before Create and after Cleanup.
    static AchievementManager* GetInstance() { return spInstance; }
    static void Cleanup();

    static constexpr const char* kDocumentName = "achievements.vrn";
    /// A filter that reaches every record of a type.
    static constexpr int kAnyParameter = INT32_MIN;
    /// A scoring rule: updates the record with the value and returns its done flag.
    using ScoringRule = bool (*)(AchievementDefinition&, int);

    ~AchievementManager() override;
    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    /// Takes the record; a null one is ignored, and one whose id is stored already is freed.
    void AddAchievement(AchievementDefinition* achievement);
    /// Builds the lists by type, level and group once the last record is in (again from scratch
    /// when called again).
    void PostprocessAchievements();

    AchievementDefinition* GetAchievementDefinitionByID(int id) const;
    /// In ascending id.
    const std::map<int, AchievementDefinition*>& GetAchievements() const { return mmAchievements; }
    int GetAchievementsListCount() const { return static_cast<int>(mmAchievements.size()); }
    int GetLevelCount() const { return static_cast<int>(mmAchievements.size()); }
    /// The achievements (not badges) of a trophy level in their order; null for a level without any.
    const std::vector<AchievementDefinition*>* GetAchievementsForLevel(int level) const;
    /// Every record of a type in ascending id; null for a type without any.
    const std::vector<AchievementDefinition*>* GetAchievementsForType(int type) const;
    /// Every badge tier, group after group in ascending group id, each group in tier order.
    std::vector<AchievementDefinition*> GetOnlyBadges() const;
    /// 0 for a group that does not exist.
    int GetBadgeGroupSize(int group) const;
    /// A copy of a badge group's tiers in tier order; empty for a group that does not exist.
    std::vector<AchievementDefinition*> GetBadgesFromGroup(int group) const;
    bool HasAchievementRewardToCollect() const;
    bool HasBadgeRewardToCollect() const;
    bool HasUncollectedReward() const;
    /// Ids of done achievements whose notice has not been shown.
    const std::set<int>& GetPendingPopups() const { return msPendingPopups; }
    bool IsFirstAchievementCompleted() const { return mbFirstAchievementCompleted; }
    bool IsFirstBadgeCompleted() const { return mbFirstBadgeCompleted; }

    /// Applies the rule with the value to every record of the type that takes score changes and
    /// whose filter matches (or when the filter is kAnyParameter).
    void ChangeAchievementsScore(int type, ScoringRule rule, int value, int filter);
    void NormalProgressAchievement(int type, int filter, int value);
    void SetAchievementsToGivenScore(int type, int value, int filter);
    /// The set rule, for the loaders that bring scores up to date from the saved state.
    void RecalculateAchievementsOfType(int type, int value, int filter);
    /// Starts a period again: every record of the type that is not done (or a badge that keeps
    /// counting after it is done) and whose filter matches gets score 0, and best score 0 too
    /// when asked. No event, no done flag changes.
    void ResetUnfinishedAchievementsOfType(int type, int filter, bool resetBest);
    /// Re-examines every record after loading: corrects best scores, completes what reached its
    /// target, and carries each badge group's score up its tiers.
    void RefreshAchievementsProgress();

    /// Ignores a null record.
    void DefinitionCompleted(AchievementDefinition* achievement);
    void XAchievementCompleted(AchievementDefinition* achievement);
    void BadgeCompleted(AchievementDefinition* achievement);
    /// Logs the record's progress and reports it to the games services when one is usable.
    void AchievementProgressChanged(const AchievementDefinition* achievement);
    /// Reports every achievement (not badge) to the games service.
    void ReportAllAchievementsToServices();
    void BadgeProgressChanged(const AchievementDefinition*) {}
    void SynchronizeAchievementsWithSystem() {}
    void NotifyThatAchievementDonePopupWereShown(int id) { msPendingPopups.erase(id); }

    /// Scores the event; true (the event goes no further) only for 148, 149 and 150.
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    /// Writes the progress of every record, in ascending id; 0.
    int SaveAchievements() { return SaveAchievementsProgress(); }
    int SaveAchievementsProgress();
    /// 0 loaded (a missing document is answered by a fresh one), 3 unreadable.
    int LoadAchievements();
    /// 0 loaded, 1 no document, 3 unreadable.
    int LoadAchievementsProgress();

private:
    AchievementManager() = default;
    void ScorePuzzlesCollected(const PuzzlesCollectedData& collected);
    void ScoreChainStep(bool chainOfTwoOrMore);
    void ScoreRewardCollected(bool badge);
    /// The event's payload as the given class; null (logged once per event kind) when it is
    /// missing or of another class.
    template <typename Payload>
    const Payload* PayloadOf(const VRNEvent* event);
    void LogUnreadable(int kind, const char* what);
    /// The type's list, or null for a type without records.
    const std::vector<AchievementDefinition*>* FindTypeList(int type) const;
    /// True for a record in its type's list here.
    bool IsListed(const AchievementDefinition* record) const;

    static AchievementManager* spInstance;
    std::map<int, AchievementDefinition*> mmAchievements;
    std::map<int, std::vector<AchievementDefinition*>> mmAchievementsByType;
    // Every event scores a few types: the types of the game index their lists directly (map nodes
    // do not move), sparing each score change the tree walk.
    static constexpr int kFirstIndexedType = 1000;
    static constexpr int kIndexedTypes = 63;
    std::array<const std::vector<AchievementDefinition*>*, kIndexedTypes> mvTypeIndex{};
    std::map<int, std::vector<AchievementDefinition*>> mmAchievementsByLevel;
    std::set<int> msPendingPopups;
    std::map<int, std::vector<AchievementDefinition*>> mmBadgeGroups;
    bool mbFirstBadgeCompleted = false;
    bool mbFirstAchievementCompleted = false;
    // Event kinds and tile kinds already logged as unreadable, so a broken sender logs once.
    std::set<int> msUnreadableEvents;
    std::set<int> msUnknownPuzzles;
};
