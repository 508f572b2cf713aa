#pragma once
// The hub of all challenges, as far as the static data needs it: it accepts the records of
// "Config/challenges.csv" and owns them by id. The village, caravan, endless and royal-quest
// managers that run them join it with the challenges subsystem.

#include <map>

class ChallengeDefinition;

class ChallengeManager {
public:
    static ChallengeManager* Create();
    static ChallengeManager* GetInstance() { return spInstance; }
    static void Cleanup();

    ~ChallengeManager();
    ChallengeManager(const ChallengeManager&) = delete;
    ChallengeManager& operator=(const ChallengeManager&) = delete;

    /// False for null and for an id the hub holds already (the hub then keeps no reference);
    /// otherwise the hub owns the record from now on.
    bool AddNewChallenge(ChallengeDefinition* challenge);
    ChallengeDefinition* GetChallenge(int id) const;
    const std::map<int, ChallengeDefinition*>& GetChallenges() const { return mmChallenges; }

private:
    ChallengeManager() = default;
    static ChallengeManager* spInstance;
    std::map<int, ChallengeDefinition*> mmChallenges;
};
