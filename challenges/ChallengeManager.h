#pragma once
// The hub of all challenges, as far as the loading steps need it: its life cycle and the three
// loads of the endless, caravan and royal-quest challenge states. The hub with its managers comes
// with the challenges; until then it holds nothing and every load finds nothing to read.

class ChallengeManager {
public:
    /// Makes the instance when there is none; returns it.
    static ChallengeManager* Create();
    /// Null before Create and after Cleanup.
    static ChallengeManager* GetInstance() { return spInstance; }
    static void Cleanup();

    /// Each answers 1 (no document), as nothing is stored yet; the loading step does not read it.
    int LoadEndlessChallenges() { return 1; }
    int LoadCaravanChallenges() { return 1; }
    int LoadRoyalQuests() { return 1; }

private:
    ChallengeManager() = default;
    static ChallengeManager* spInstance;
};
