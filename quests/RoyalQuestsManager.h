#pragma once
// The royal quests the player takes part in, as far as a village entering a quest's board needs it:
// the cached data of the quest being entered. The quests themselves come with the royal-quest
// screens and the game server.

#include <string>

class RoyalQuestsManager {
public:
    /// What the board of a royal quest reads when it starts.
    struct CachedData {
        int miQuestDefinitionID = -1;
        std::string msQuestID;
    };

    /// Made on first use.
    static RoyalQuestsManager* GetInstance() {
        static RoyalQuestsManager instance;
        return &instance;
    }
    CachedData& GetCachedData() { return mCachedData; }

private:
    RoyalQuestsManager() = default;
    CachedData mCachedData;
};
