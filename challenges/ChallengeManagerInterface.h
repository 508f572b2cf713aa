#pragma once
// The common base of the four challenge managers (village, caravan, endless, royal quests). Every
// manager hears the gameplay events it subscribed to, but only the one named by the last event 222
// advances challenges; an inactive manager takes only the few events that keep its lists current.
// The active manager also appends the background tiles under the collected ones to event 83's
// list, once per event, so later listeners count the swamps a chain cleared.

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventType.h"
#include "data/ChallengeDefinition.h"

/// What event 222 carries; -1 activates none.
enum ChallengeManagerType : int {
    kChallengeManagerNone = -1,
    kChallengeManagerVillage = 0,
    kChallengeManagerCaravan = 1,
    kChallengeManagerEndless = 2,
    kChallengeManagerRoyalQuest = 3,
};

class ChallengeManagerInterface : public VRNEventListener {
public:
    ~ChallengeManagerInterface() override = default;

    /// Event 222 sets the active flag; other events reach HandleCommonEvent only while active,
    /// or when CanEventBeHandledWhileInactive lets them.
    bool HandleEvent(const VRNEvent* event) override;
    /// Event 222, then RegisterCommonEvents.
    void RegisterEvents() override;
    void Init() { RegisterEvents(); }

    virtual ChallengeManagerType GetChallengeManagerType() const = 0;
    /// The manager takes ownership of the record.
    virtual void AddNewChallenge(ChallengeDefinition* challenge) = 0;
    virtual ChallengeDefinition* GetChallenge(int id) const = 0;
    virtual ChallengeDefinition* GetChallenge(int index, ChallengeMode mode, int villageId) const = 0;
    /// None where the manager has no list for the arguments.
    virtual std::vector<ChallengeDefinition*>* GetActiveChallenges(ChallengeMode mode, int villageId) = 0;
    virtual void ForceSetChallengesSeen() = 0;
    virtual bool HandleCommonEvent(const VRNEvent* event) = 0;
    virtual void RegisterCommonEvents() = 0;
    /// Runs when event 222 makes an inactive manager active.
    virtual void OnManagerActivated() {}

    /// 34, 35, 69, 195, 241, 242, 258 and 278: what keeps an inactive manager's lists current.
    static bool CanEventBeHandledWhileInactive(VRNEventType type);
    /// The kinds the board's resets clear (203 after a move, 204 after a year), unfinished only.
    static constexpr std::array<ChallengeType, 2> kOneMoveTypes{1, 6};
    static constexpr std::array<ChallengeType, 4> kOneYearTypes{0, 5, 10, 11};
    static void ResetUnfinished(const std::vector<ChallengeDefinition*>& list, std::span<const ChallengeType> types) {
        for (ChallengeDefinition* challenge : list)
            if (!challenge->mbFinished &&
                std::find(types.begin(), types.end(), challenge->meChallengeType) != types.end())
                challenge->Reset();
    }
    /// A year's objectives on a tool or on experience, which no event advances: finished at the
    /// year's end (205) while nothing has counted against them.
    static bool FinishesAtYearEnd(const ChallengeDefinition* challenge) {
        return !challenge->mbFinished && (challenge->meChallengeType == 10 || challenge->meChallengeType == 11) &&
               challenge->miCurrentCount == 0;
    }
    /// The objective rule every manager counts by: the objective id names the value, or the type
    /// takes no objective and the challenge names none.
    static bool MatchesObjective(const ChallengeDefinition* challenge, int objectiveId) {
        return challenge->miObjectiveID == objectiveId ||
               (challenge->CanAcceptNoObjectiveID() && challenge->miObjectiveID == -1);
    }
    bool IsActive() const { return mbActive; }

private:
    bool mbActive = false;
};
