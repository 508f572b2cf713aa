#pragma once
// The bubble above the finger while a chain is traced: what the chain makes or still needs. The
// board chooses the bubble and updates its counter; the scene holds one at a time, places it and
// moves its arrow. Counter bubbles show a number that changes while the chain grows; requirement
// bubbles show what the chain still lacks.
//
// Widths: 91 for types 0, 2, 7 and 8, 232 for the others; tile pictures are 75 high.

#include "data/PuzzleID.h"
#include "engine/scene/Node.h"

class BoardScene;
class ChestDefinition;
class PuzzleDefinition;
class SRCounter;
struct MorpherDefinition;

namespace engine {
class Sprite;
}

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
    static constexpr float kTileHeight = 75.f;
    static constexpr float kNarrowWidth = 91.f;
    static constexpr float kWideWidth = 232.f;
    static constexpr int kGongSound = 22;

    /// Types 0, 1, 4 and 8; null without a next kind (0, 1, 4).
    static NextCollectibleBubble* create(BoardScene* scene, PUZZLE_ID kind, NextCollectibleBubbleType type);
    /// Types 2 and 3.
    static NextCollectibleBubble* create(BoardScene* scene, ChestDefinition* chest, PUZZLE_ID kind,
                                         NextCollectibleBubbleType type);
    /// Types 5 and 6.
    static NextCollectibleBubble* create(BoardScene* scene, MorpherDefinition* morpher, PUZZLE_ID kind,
                                         NextCollectibleBubbleType type);
    /// Type 7.
    static NextCollectibleBubble* create(BoardScene* scene, NextCollectibleBubbleType type);

    NextCollectibleBubbleType GetType() const { return meType; }
    PUZZLE_ID GetPuzzleID() const { return miKind; }
    bool IsRequirementsBubble() const;
    bool IsCounterBubble() const;
    float GetTargetBackgroundWidth() const;
    /// Types 0 and 4 gong at sea when a shown counter rises; 2 swaps the marks for the counter;
    /// 5 and 6 show no value below 0.
    void SetNextCollectibleCounter(int counter);
    /// The last value set (morphers' clamped at 0).
    int GetNextCollectibleCounter() const { return miCounter; }
    void ShowPadlock();
    void ShowOpenedChest();
    bool IsShowingOpenedChest() const;
    bool IsShowingPadlock() const;
    /// Moves the arrow from the bar's centre by dx, kept 10 points inside the bar's ends.
    void SetArrowIndicatorXModifier(float dx);

    engine::Node* GetBackground() const { return mpBackground; }
    engine::Sprite* GetArrow() const { return mpArrow; }
    SRCounter* GetCounter() const { return mpCounter; }
    PuzzleDefinition* GetNextDefinition() const { return mpNextDefinition; }

private:
    NextCollectibleBubble() = default;
    bool init(BoardScene* scene, PUZZLE_ID kind, NextCollectibleBubbleType type);
    bool init(BoardScene* scene, ChestDefinition* chest, PUZZLE_ID kind, NextCollectibleBubbleType type);
    bool init(BoardScene* scene, MorpherDefinition* morpher, PUZZLE_ID kind, NextCollectibleBubbleType type);
    bool init(BoardScene* scene, NextCollectibleBubbleType type);
    bool Begin(BoardScene* scene, PUZZLE_ID kind, NextCollectibleBubbleType type);
    void CreateNextCollectibleContent();
    void CreateTelescopeContent();
    void CreateMinGroupContent();
    void CreateNoIslandMovesContent();
    void CreateMorpherContent();
    void CreateChestContent();
    /// The bar at z -3 with the arrow at its centre (in the bar when `arrowInBar`).
    void CreateBar(bool arrowInBar);
    bool HidesLockedKinds() const;
    /// A counter anchored in the middle, inside the sprite's lower right corner.
    SRCounter* CornerCounter(engine::Sprite* sprite);

    BoardScene* mpScene = nullptr;
    ChestDefinition* mpChestDefinition = nullptr;
    MorpherDefinition* mpMorpherDefinition = nullptr;
    PuzzleDefinition* mpTileDefinition = nullptr;
    PuzzleDefinition* mpNextDefinition = nullptr;
    NextCollectibleBubbleType meType = kBubbleNextLevel;
    engine::Node* mpBackground = nullptr;
    engine::Sprite* mpArrow = nullptr;
    engine::Sprite* mpChestTile = nullptr;
    engine::Sprite* mpPadlock = nullptr;
    engine::Sprite* mpOpenedChest = nullptr;
    SRCounter* mpCounter = nullptr;

    PUZZLE_ID miKind = 0;
    int miCounter = 0;
};
