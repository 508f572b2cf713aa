#pragma once
// The bubble above the finger while a chain is traced: what the chain makes or still needs. So far
// its type, its counter and its chest marks; its pictures come with the board scene's panels.

#include "data/PuzzleID.h"
#include "engine/scene/Node.h"

class BoardScene;
class ChestDefinition;
struct MorpherDefinition;

/// 0 and 1 next-level tile, 2 and 3 chest, 4 telescope, 5 and 6 morpher, 7 no island moves, 8 minimum group.
enum NextCollectibleBubbleType : int {
    kBubbleNextLevel = 0,
    kBubbleNextLevelRequirements = 1,
    kBubbleChest = 2,
    kBubbleChestRequirements = 3,
    kBubbleTelescope = 4,
    kBubbleMorpher = 5,
    kBubbleMorpherReady = 6,
    kBubbleNoIslandMoves = 7,
    kBubbleMinimumGroup = 8
};

class NextCollectibleBubble : public engine::Node {
public:
    static NextCollectibleBubble* create(BoardScene* scene, PUZZLE_ID kind, NextCollectibleBubbleType type);
    static NextCollectibleBubble* create(BoardScene* scene, ChestDefinition* chest, PUZZLE_ID kind,
                                         NextCollectibleBubbleType type);
    static NextCollectibleBubble* create(BoardScene* scene, MorpherDefinition* morpher, PUZZLE_ID kind,
                                         NextCollectibleBubbleType type);
    static NextCollectibleBubble* create(BoardScene* scene, NextCollectibleBubbleType type);

    NextCollectibleBubbleType GetType() const { return meType; }
    PUZZLE_ID GetPuzzleID() const { return miKind; }
    bool IsRequirementsBubble() const;
    bool IsCounterBubble() const;
    /// Types 5 and 6 show no value below 0.
    void SetNextCollectibleCounter(int counter);
    int GetNextCollectibleCounter() const { return miCounter; }
    void ShowPadlock() {
        mbPadlock = true;
        mbOpenedChest = false;
    }
    void ShowOpenedChest() {
        mbOpenedChest = true;
        mbPadlock = false;
    }
    bool IsShowingOpenedChest() const { return mbOpenedChest; }
    bool IsShowingPadlock() const { return mbPadlock; }
    void SetArrowIndicatorXModifier(float modifier) { mfArrowModifier = modifier; }

private:
    static NextCollectibleBubble* Make(PUZZLE_ID kind, NextCollectibleBubbleType type);

    NextCollectibleBubbleType meType = kBubbleNextLevel;
    PUZZLE_ID miKind = 0;
    int miCounter = 0;
    bool mbPadlock = false;
    bool mbOpenedChest = false;
    float mfArrowModifier = 0.f;
};
