#pragma once
// One royal quest as the game server knows it. Only the identity of the record is here; its
// participants, progress and the reply parsing that fills it come with the online client.

#include <string>

class ServerQuestData {
public:
    std::string QuestID;
    /// -1: undefined.
    int QuestDefinitionID = -1;
    /// -1 unknown, 1 running, 2 finished, 3 abandoned.
    int QuestState = -1;
};
