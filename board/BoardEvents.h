#pragma once
// The events the board's code sends, one class each; the constructor sets the number, the debug
// name and the payload. The bus deletes the event with its payload after delivery.

#include <map>
#include <vector>

#include "core/events/VRNEvent.h"
#include "data/BoardMode.h"
#include "data/PuzzleID.h"

class LightSource;
class Puzzle;
class PuzzleDefinition;

// Events without payload.
#define SR2_BOARD_EVENT(Class, Type, Name) \
    class Class : public VRNEvent {        \
    public:                                \
        Class() : VRNEvent(Name, Type) {}  \
    };
SR2_BOARD_EVENT(VRNEventCollectCancelled, kVRNEventCollectCancelled, "Collect cancelled")
SR2_BOARD_EVENT(VRNEventBoardCleanedAfterMove, kVRNEventBoardCleanedAfterMove,
                "VRNEventType::kVRNEventBoardCleanedAfterMove")
SR2_BOARD_EVENT(VRNEventRefreshToolsUsability, kVRNEventRefreshToolsUsability,
                "VRNEventType::kVRNEventRefreshToolsUsability")
SR2_BOARD_EVENT(VRNEventBoardBlocked, kVRNEventBoardBlocked, "VRNEventType::kVRNEventBoardBlocked")
SR2_BOARD_EVENT(VRNEventBoardBlockResolved, kVRNEventBoardBlockResolved, "VRNEventType::kVRNEventBoardBlockResolved")
SR2_BOARD_EVENT(VRNEventResetOneMoveChallenges, kVRNEventResetOneMoveChallenges, "ResetOneMoveChallenges")
SR2_BOARD_EVENT(VRNEventResetOneYearChallenges, kVRNEventResetOneYearChallenges, "ResetOneYearChallenges")
SR2_BOARD_EVENT(VRNEventValidateEndYearChallenges, kVRNEventValidateEndYearChallenges, "ValidateEndYearChallenges")
SR2_BOARD_EVENT(VRNEventMapDestroyed, kVRNEventMapDestroyed, "Map destroyed")
SR2_BOARD_EVENT(VRNEventRecalculateLights, kVRNEventRecalculateLights, "Recalculate Lights")
#undef SR2_BOARD_EVENT

// Events with a one-value payload.
#define SR2_BOARD_VALUE_EVENT(Class, Type, Name, Value)                                       \
    class Class : public VRNEvent {                                                           \
    public:                                                                                   \
        explicit Class(Value value) : VRNEvent(Name, Type, new VRNEventData<Value>(value)) {} \
    };
SR2_BOARD_VALUE_EVENT(VRNEventPuzzleSelectedForTool, kVRNEventPuzzleSelectedForTool, "Puzzle Selected", Puzzle*)
SR2_BOARD_VALUE_EVENT(VRNEventBoardMapSpawned, kVRNEventBoardMapSpawned, "VRNEventType::kVRNEventBoardMapSpawned", int)
SR2_BOARD_VALUE_EVENT(VRNAchievementEventObstacleFired, kVRNEventAchievementEventObstacleActivated,
                      "Achievement event obstacle activated", PUZZLE_ID)
SR2_BOARD_VALUE_EVENT(VRNEventPresentOpened, kVRNEventPresentOpened, "Present opened", PUZZLE_ID)
SR2_BOARD_VALUE_EVENT(VRNEventShowPuzzleDiscoveryPopup, kVRNEventShowPuzzleDiscoveryPopup,
                      "show puzzle discovery popup", PuzzleDefinition*)
SR2_BOARD_VALUE_EVENT(VRNEventNewPuzzleAppearedOnBoard, kVRNEventNewPuzzleAppearedOnBoard, "Puzzle Selected", Puzzle*)
SR2_BOARD_VALUE_EVENT(VRNEventUpdateLights, kVRNEventUpdateLights, "update lights", float)
// Sent before a tile's own light is deleted, so that the tiles it falls on drop their pointer.
SR2_BOARD_VALUE_EVENT(VRNEventLightDestroyed, kVRNEventLightDestroyed, "light destroyed", LightSource*)
#undef SR2_BOARD_VALUE_EVENT

/// The collected tiles, the collection flag given to ActualCollection and the sea's own flag.
class PuzzlesCollectedData : public IVRNEventData {
public:
    PuzzlesCollectedData(std::vector<Puzzle*> puzzles, bool chainCollection, bool seaFlag)
        : mvPuzzles(std::move(puzzles)), mbChainCollection(chainCollection), mbSeaFlag(seaFlag) {}
    std::vector<Puzzle*> mvPuzzles;
    bool mbChainCollection;
    bool mbSeaFlag;
    /// Set once the active challenge manager has appended the background tiles under the collected
    /// ones, so that the list is extended once per event.
    bool mbBackgroundAppended = false;
};
class VRNEventPuzzlesCollected : public VRNEvent {
public:
    explicit VRNEventPuzzlesCollected(PuzzlesCollectedData* data)
        : VRNEvent("Puzzles Collected", kVRNEventPuzzlesCollected, data) {}
};

/// Moves spent: the count, whether they are the sea's island moves, the board mode and a further
/// flag (false from every sender).
class PuzzlesMoveDoneData : public IVRNEventData {
public:
    PuzzlesMoveDoneData(int moves, bool island, BoardMode mode, bool flag)
        : miMoves(moves), mbIsland(island), meMode(mode), mbFlag(flag) {}
    int miMoves;
    bool mbIsland;
    BoardMode meMode;
    bool mbFlag;
};
class VRNEventPuzzlesMoveDone : public VRNEvent {
public:
    explicit VRNEventPuzzlesMoveDone(PuzzlesMoveDoneData* data)
        : VRNEvent("Puzzles Move Done", kVRNEventPuzzlesMoveDone, data) {}
};

class PuzzleFreeMoveDoneData : public IVRNEventData {
public:
    PuzzleFreeMoveDoneData(std::map<PUZZLE_ID, int> freeMoves, BoardMode mode, bool flag)
        : mmFreeMoves(std::move(freeMoves)), meMode(mode), mbFlag(flag) {}
    std::map<PUZZLE_ID, int> mmFreeMoves;
    BoardMode meMode;
    bool mbFlag;
};
class VRNEventPuzzlesFreeMoveDone : public VRNEvent {
public:
    explicit VRNEventPuzzlesFreeMoveDone(PuzzleFreeMoveDoneData* data)
        : VRNEvent("Puzzles Free Move Done", kVRNEventPuzzlesFreeMoveDone, data) {}
};

class PuzzleMovesRestoredData : public IVRNEventData {
public:
    PuzzleMovesRestoredData(std::map<PUZZLE_ID, int> freeMoves, BoardMode mode, int moves, int islandMoves)
        : mmFreeMoves(std::move(freeMoves)), meMode(mode), miMoves(moves), miIslandMoves(islandMoves) {}
    std::map<PUZZLE_ID, int> mmFreeMoves;
    BoardMode meMode;
    int miMoves;
    int miIslandMoves;
};
class VRNEventPuzzlesMovesRestored : public VRNEvent {
public:
    explicit VRNEventPuzzlesMovesRestored(PuzzleMovesRestoredData* data)
        : VRNEvent("Puzzles Moves Restored", kVRNEventPuzzlesMovesRestored, data) {}
};

class PuzzleChainedData : public IVRNEventData {
public:
    PuzzleChainedData(Puzzle* puzzle, bool added, bool longerThanOne)
        : mpPuzzle(puzzle), mbAdded(added), mbLongerThanOne(longerThanOne) {}
    Puzzle* mpPuzzle;
    bool mbAdded;
    bool mbLongerThanOne;
};
class VRNEventPuzzleChained : public VRNEvent {
public:
    explicit VRNEventPuzzleChained(PuzzleChainedData* data)
        : VRNEvent("Puzzle chained", kVRNEventPuzzleChained, data) {}
};

class ResourceFoundData : public IVRNEventData {
public:
    ResourceFoundData(int resource, int count) : miResource(resource), miCount(count) {}
    int miResource;
    int miCount;
};
class VRNEventResourceFound : public VRNEvent {
public:
    explicit VRNEventResourceFound(ResourceFoundData* data)
        : VRNEvent("resource found", kVRNEventResourceFound, data) {}
};

/// The field's year has a new length (the sum of its season lengths, in moves).
class VRNEventYearLengthChanged : public VRNEvent {
public:
    explicit VRNEventYearLengthChanged(int yearLength)
        : VRNEvent("VRNEventType::kVRNEventBuildingBoughtResources", kVRNEventYearLengthChanged,
                   new VRNEventData<int>(yearLength)) {}
};

/// Which top-bar parts to refresh (1 coins, 32 runes) and whether to animate.
class UpdateTopBarData : public IVRNEventData {
public:
    UpdateTopBarData(int parts, bool animated) : miParts(parts), mbAnimated(animated) {}
    int miParts;
    bool mbAnimated;
};
class VRNEventUpdateTopBar : public VRNEvent {
public:
    explicit VRNEventUpdateTopBar(UpdateTopBarData* data) : VRNEvent("UpdateTopBar", kVRNEventUpdateTopBar, data) {}
};
