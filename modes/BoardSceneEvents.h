/*
 * Builds events as VRNEvent subclasses whose constructors fix the name and type and allocate the
 * payload handed to the base. The sender supplies only the values, and a listener has to read the
 * payload as the same data class that was allocated here. Events with nothing to tell pass a null
 * payload. The events that carry two ints differ only in class, type and name, so one macro writes
 * them and is undefined after its last use.
 */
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
    // Takes the text by value and moves it into the member, so a caller passing a temporary pays
    // for no extra copy.
    ActionStringIntData(std::string text, int value) : msText(std::move(text)), miValue(value) {}
    std::string msText;
    int miValue;
};

class VRNEventPuzzleDestroyed : public VRNEvent {
public:
    // The payload holds the bare tile pointer, not a copy of the tile, and does nothing to keep
    // that tile alive.
    explicit VRNEventPuzzleDestroyed(Puzzle* puzzle)
        : VRNEvent("Puzzle destroyed", kVRNEventPuzzleDestroyed, new VRNEventData<Puzzle*>(puzzle)) {}
};

// Events with a pair of ints.
#define SR2_SCENE_INT_PAIR_EVENT(Class, Type, Name)                                                 \
    class Class : public VRNEvent {                                                                 \
    public:                                                                                         \
        Class(int first, int second) : VRNEvent(Name, Type, new ActionIntIntData(first, second)) {} \
    };
// Both arguments are plain ints, so the compiler cannot catch a swapped pair; sender and listener
// must agree on the order.
SR2_SCENE_INT_PAIR_EVENT(VRNEventToolUsed, kVRNEventToolUsed, "VRNEventType::kVRNEventToolUsed")
SR2_SCENE_INT_PAIR_EVENT(VRNEventResourceHarvested, kVRNEventResourceHarvested, "Puzzle Selected")
SR2_SCENE_INT_PAIR_EVENT(VRNEventResourceGathered, kVRNEventResourceGathered, "ResourceGathered")
SR2_SCENE_INT_PAIR_EVENT(VRNEventGainedExperienceOnBoard, kVRNEventGainedExperienceOnBoard,
                         "VRNEventType::kVRNEventGainedExperienceOnBoard")
SR2_SCENE_INT_PAIR_EVENT(VRNEventPuzzleBoardFinished, kVRNEventPuzzleBoardFinished, "VRNEventEnterPuzzleBoard")
#undef SR2_SCENE_INT_PAIR_EVENT

class VRNEventEnteredPuzzleBoard : public VRNEvent {
public:
    // The mode travels as an int, so the payload is VRNEventData<int> and not one typed on
    // BoardMode.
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

class EntityDefinition;

/// Event 112: a tool bought at once, and whether it was bought from the board's own panel.
class ToolBoughtData : public IVRNEventData {
public:
    ToolBoughtData(EntityDefinition* tool, bool boughtOnBoard) : mpTool(tool), mbBoughtOnBoard(boughtOnBoard) {}
    EntityDefinition* mpTool;
    bool mbBoughtOnBoard;
};
