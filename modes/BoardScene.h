#pragma once
// The scene of one stay on a board. So far what the base scene's popup factory and the board call
// on it: it holds the board as its child at z-order 1 (the popups centre over that node), names the
// board's village (null for boards without one) and records what the board credits (collected
// tiles, experience, resource counts), so that a board can run and be checked before the full
// scene with its bars, inventory and popups exists.

#include <map>
#include <string>
#include <vector>

#include "core/scene/SRScene.h"
#include "data/BoardMode.h"
#include "data/PuzzleID.h"

class Board;
class NextCollectibleBubble;
class GameRuleset;
class Puzzle;

class BoardScene : public SRScene {
public:
    /// Builds the scene and its board (null board for a mode other than 1, 2 or 3).
    static BoardScene* sceneWithRuleset(BoardMode mode, GameRuleset* ruleset, int saveId = 999999999);
    /// A caravan, endless or royal-quest board entered from a scene of kind `from`.
    static BoardScene* sceneWithRuleset(BoardMode mode, SceneType from, GameRuleset* ruleset, int);
    /// The board of `village` (its ruleset) in `mode`, entered from a scene of kind `from`; null
    /// without a village.
    static BoardScene* sceneWithVillage(BoardMode mode, SceneType from, VillageDefinition* village, int);
    ~BoardScene() override;

    /// Null until the board is built.
    engine::Node* GetBoardNode() const { return mpBoardNode; }
    VillageDefinition* GetCurrentVillageDefinition() const override { return mpVillageDefinition; }
    void SetInputEnabled(bool) override {}
    void onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) override {}

    /// Leaves the board: a 0.6 s black fade to the board's village, or to the kingdom for a board
    /// without one. The save and the end-of-stay bookkeeping come with the board's end.
    void Finish(bool keepBoard, int price, bool withFade);
    bool IsFinishing() const { return mbFinishing; }

    Board* GetBoard() const { return mpBoard; }
    GameRuleset* GetRuleset() const { return mpRuleset; }
    BoardMode GetBoardMode() const { return meMode; }
    /// The village id of the board, 999999999 for boards without a village.
    int GetSaveID() const { return miSaveId; }

    /// A tile taken with credit: counts it (and its resource) now; the credit lands after `delay`.
    void AddCollectible(PUZZLE_ID id, int count, const engine::Vec2& worldPosition, float delay);
    /// A removed tile's animation has finished; sends kVRNEventPuzzleDestroyed (92).
    void PuzzleReadyForRemovalCallback(Puzzle* puzzle);
    void IncreaseExpGained(int experience) { miExpGained += experience; }
    void SpawnExpirienceDrop(int points, const engine::Vec2& worldPosition);

    // The one current hint bubble above the finger.
    void AddNewNextCollectibleBubble(NextCollectibleBubble* bubble, const engine::Vec2& worldPosition);
    void SetPositionForNextCollectibleBubble(const engine::Vec2& worldPosition);
    void RemoveCurrentNextCollectibleBubble();
    NextCollectibleBubble* GetCurrentNextCollectibleBubble() const { return mpBubble; }

    /// The board has ended. Until the board-finished popup and the scene's exit exist, the request
    /// is logged and counted.
    void PresentBoardFinishedPopup();
    int GetBoardFinishedRequests() const { return miBoardFinishedRequests; }
    /// Rebuilds the inventory's tool list; the inventory panel comes with the full scene.
    void RefreshInventory() {}

    int GetCollectibleQuantity(PUZZLE_ID id) const;
    int GetResourceQuantity(int resource) const;
    const std::map<PUZZLE_ID, int>& GetCollectibles() const { return mmCollectibles; }
    void SetCollectiblesQuantities(const std::map<PUZZLE_ID, int>& quantities) { mmCollectibles = quantities; }
    const std::map<int, int>& GetResourceCounters() const { return mmResources; }
    void SetResourcesQuantities(const std::map<int, int>& quantities) { mmResources = quantities; }
    int GetExpGained() const { return miExpGained; }
    void SetExpGained(int experience) { miExpGained = experience; }
    /// Tiles credited on this board.
    int GetPuzzlesCollected() const { return miPuzzlesCollected; }
    void SetPuzzlesCollected(int count) { miPuzzlesCollected = count; }
    int GetMovesExtensions() const { return miMovesExtensions; }
    void SetMovesExtensions(int count) { miMovesExtensions = count; }
    /// Coins and runes spent on tools bought on this board.
    int GetGoldSpentOnTools() const { return miGoldSpentOnTools; }
    int GetRunesSpentOnTools() const { return miRunesSpentOnTools; }
    void SetSpentOnTools(int gold, int runes) {
        miGoldSpentOnTools = gold;
        miRunesSpentOnTools = runes;
    }
    int GetExperienceDropsSpawned() const { return miExperienceDrops; }

protected:
    explicit BoardScene(SceneType type) : SRScene(type) {}
    bool initWithRuleset(BoardMode mode, GameRuleset* ruleset, int saveId);

    engine::Node* mpBoardNode = nullptr;
    VillageDefinition* mpVillageDefinition = nullptr;
    Board* mpBoard = nullptr;
    GameRuleset* mpRuleset = nullptr;
    BoardMode meMode = kBoardModeAny;
    int miSaveId = 999999999;
    std::map<PUZZLE_ID, int> mmCollectibles;
    std::map<int, int> mmResources;
    int miExpGained = 0;
    int miExperienceDrops = 0;
    int miBoardFinishedRequests = 0;
    int miPuzzlesCollected = 0;
    int miMovesExtensions = 0;
    int miGoldSpentOnTools = 0;
    int miRunesSpentOnTools = 0;
    NextCollectibleBubble* mpBubble = nullptr;
    bool mbFinishing = false;
};
