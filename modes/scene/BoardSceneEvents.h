#pragma once
// The bus events the board scene defines: what a stay on a board announces to the challenges,
// achievements and analytics that follow it.

#include <string>

#include "challenges/ChallengeEvents.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "data/BoardMode.h"

class Puzzle;

class ActionStringIntData : public IVRNEventData {
public:
    ActionStringIntData(std::string text, int value) : msText(std::move(text)), miValue(value) {}
    std::string msText;
    int miValue;
};

class VRNEventPuzzleDestroyed : public VRNEvent {
public:
    explicit VRNEventPuzzleDestroyed(Puzzle* puzzle)
        : VRNEvent("Puzzle destroyed", kVRNEventPuzzleDestroyed, new VRNEventData<Puzzle*>(puzzle)) {}
};

// Events with a pair of ints.
#define SR2_SCENE_INT_PAIR_EVENT(Class, Type, Name)                                                 \
    class Class : public VRNEvent {                                                                 \
    public:                                                                                         \
        Class(int first, int second) : VRNEvent(Name, Type, new ActionIntIntData(first, second)) {} \
    };
SR2_SCENE_INT_PAIR_EVENT(VRNEventToolUsed, kVRNEventToolUsed, "VRNEventType::kVRNEventToolUsed")
SR2_SCENE_INT_PAIR_EVENT(VRNEventResourceHarvested, kVRNEventResourceHarvested, "Puzzle Selected")
SR2_SCENE_INT_PAIR_EVENT(VRNEventResourceGathered, kVRNEventResourceGathered, "ResourceGathered")
SR2_SCENE_INT_PAIR_EVENT(VRNEventGainedExperienceOnBoard, kVRNEventGainedExperienceOnBoard,
                         "VRNEventType::kVRNEventGainedExperienceOnBoard")
SR2_SCENE_INT_PAIR_EVENT(VRNEventPuzzleBoardFinished, kVRNEventPuzzleBoardFinished, "VRNEventEnterPuzzleBoard")
#undef SR2_SCENE_INT_PAIR_EVENT

class VRNEventEnteredPuzzleBoard : public VRNEvent {
public:
    explicit VRNEventEnteredPuzzleBoard(int mode)
        : VRNEvent("VRNEventEnterPuzzleBoard", kVRNEventEnteredPuzzleBoard, new VRNEventData<int>(mode)) {}
};

class VRNEventPuzzleBoardExited : public VRNEvent {
public:
    VRNEventPuzzleBoardExited() : VRNEvent("VRNEvent Puzzle Board Exited", kVRNEventPuzzleBoardExited, nullptr) {}
};

class VRNEventSetResearchListenerActive : public VRNEvent {
public:
    explicit VRNEventSetResearchListenerActive(bool active)
        : VRNEvent("set research listener active", kVRNEventSetResearchListenerActive, new VRNEventData<bool>(active)) {
    }
};

class VRNEventCleanInfoNode : public VRNEvent {
public:
    VRNEventCleanInfoNode() : VRNEvent("CleanInfoNode", kVRNEventCleanInfoNode, nullptr) {}
};

class VRNEventOpenRoyalQuests : public VRNEvent {
public:
    VRNEventOpenRoyalQuests(std::string questId, int value)
        : VRNEvent("open royal quests", kVRNEventOpenRoyalQuests, new ActionStringIntData(std::move(questId), value)) {}
};

/// 249: a quest offer's price button asks to start the quest of that definition.
class VRNEventStartNewRoyalQuest : public VRNEvent {
public:
    explicit VRNEventStartNewRoyalQuest(int definitionId)
        : VRNEvent("Start new royal quest", kVRNEventStartNewRoyalQuest, new VRNEventData<int>(definitionId)) {}
};

/// 248: the village enters the royal-quest board of that quest (its id and definition id).
class VRNEventEnterRoyalQuestBoard : public VRNEvent {
public:
    VRNEventEnterRoyalQuestBoard(std::string questId, int definitionId)
        : VRNEvent("Enter royal quest board", kVRNEventEnterRoyalQuestBoard,
                   new ActionStringIntData(std::move(questId), definitionId)) {}
};

class ServerQuestData;

/// 250: the quests screen joins that friend's quest; the quest is the sender's.
class VRNEventJoinRoyalQuest : public VRNEvent {
public:
    explicit VRNEventJoinRoyalQuest(const ServerQuestData* quest)
        : VRNEvent("join royal quest", kVRNEventJoinRoyalQuest, new VRNEventData<const ServerQuestData*>(quest)) {}
};

/// 272: the kingdom enters the last active village and opens the royal quests on that quest.
class VRNEventEnterLastActiveVillageOnRoyalQuests : public VRNEvent {
public:
    explicit VRNEventEnterLastActiveVillageOnRoyalQuests(std::string questId)
        : VRNEvent("EnterLastVillageFromKingdom", kVRNEventEnterLastActiveVillageOnRoyalQuests,
                   new VRNEventData<std::string>(std::move(questId))) {}
};

class EntityDefinition;

/// Event 112: a tool bought at once, and whether it was bought from the board's own panel.
class ToolBoughtData : public IVRNEventData {
public:
    ToolBoughtData(EntityDefinition* tool, bool boughtOnBoard) : mpTool(tool), mbBoughtOnBoard(boughtOnBoard) {}
    EntityDefinition* mpTool;
    bool mbBoughtOnBoard;
};
