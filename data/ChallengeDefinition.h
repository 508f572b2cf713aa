#pragma once
// One challenge of "Config/challenges.csv": its objective, progress, rewards and the villages that
// offer it. Once the challenge hub accepts it, the manager of its mode owns it for the rest of the run
// (the hub itself a record of a mode no manager runs).

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

/// The objective kinds; 26 and above are none.
using ChallengeType = int;
/// 0 generic, 1 story, 2 endless, 3 caravan, 4 royal quests; 5 none.
using ChallengeMode = int;

class ChallengeDefinition {
public:
    static constexpr ChallengeType kTypeNone = 26;
    static constexpr ChallengeMode kModeNone = 5;

    /// Both report whether the current count reached the objective count.
    bool SetCurrentObjectiveCount(int count);
    bool ChangeCurrentObjectiveCount(int difference);
    void Reset() { miCurrentCount = 0; }
    /// Appends every ";" entry that is a whole number (-1 included); runs of ";" count as one.
    void SetVillages(const std::string& villages);
    bool IsAvailableInVillage(int village) const;
    /// The types whose objective needs no objective id.
    bool CanAcceptNoObjectiveID() const;
    /// The icon of the challenge's task, engine-owned; none when the type has none or what it
    /// names does not exist.
    engine::Node* GetSpriteForThisTask() const;

    int miID = -1;
    int miTier = -1;
    int miObjectiveID = -1;
    /// For a tile-unlock challenge (type 4), the tile to unlock.
    int miObjectiveCount = -1;
    int miCurrentCount = 0;
    int miPriority = 0;
    int miDisplayPriority = 0;
    int miGiverEntityID = -1;
    bool mbInPool = false;
    bool mbEnabled = false;
    bool mbFinished = false;
    bool mbImportant = false;
    /// Set and cleared with the enabled flag by the endless manager.
    bool mbActivationMark = false;
    /// {reward kind, value}: 0 experience, 1 coins, 2 runes, 3 a tile, 4 influence.
    std::vector<std::pair<int, int>> mvRewards;
    ChallengeType meChallengeType = kTypeNone;
    ChallengeMode meChallengeMode = kModeNone;
    /// 0 in the pool or inactive, 1 active, 2 waiting, 3 finished and not claimed, 4 claimed.
    int miState = 0;
    std::string msTextKey;
    std::vector<int> mvVillages;
};
