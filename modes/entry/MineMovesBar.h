#pragma once
// The bar of the mine's entry popup: a row of tiles of 10 moves each that the player fills with
// bought moves, a marker pair where each unlocked deeper tier starts, the tier the visit starts in
// and a counter of the moves put in. Each accepted fill runs an animation; calls during it are
// refused.

#include <string>
#include <vector>

#include "engine/scene/Node.h"

class GameRuleset;
class SRScaleBar;

namespace engine {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace engine

enum TierIconRotation { kTierIconAbove = 0, kTierIconBelow = 1, kTierIconBeside = 2 };

class MineMovesTile : public engine::Node {
public:
    static MineMovesTile* create();
    bool init() override;
    /// The part of the tile's 10 moves that is filled, 0 to 100.
    float GetFillPercentage() const;
    engine::ProgressTimer* GetFill() const { return mpFill; }

private:
    engine::ProgressTimer* mpFill = nullptr;
};

class MineMovesBar : public engine::Node {
public:
    static constexpr float kStepTime = 0.1f;

    static MineMovesBar* create(GameRuleset* ruleset, float width);
    bool init(GameRuleset* ruleset, float width);

    bool TryToAddMoves(int moves);
    /// Skips the current tier: the row shifts left by its tiles, the next hidden tier comes into view.
    bool TryToChangeToNextTier();
    bool CanChangeToNextTier() const { return miCurrentTier < miUnlockedTiers - 1; }
    engine::Node* CreateTierMarker(int tier, bool upper) const;
    engine::Node* CreateTierMarker(engine::Sprite* icon, bool scaled, TierIconRotation rotation) const;
    void UpdateValueLabel();
    void FinishedAnimatingCallback(engine::Node*) { mbBusy = false; }
    void update(float dt) override;

    float GetMoves() const { return mfMoves; }
    /// The mine's maximum moves.
    float GetMaxMoves() const { return mfCapacity; }
    bool IsFull() const { return mfMoves >= mfCapacity; }
    /// The tier the visit starts in (0-based), raised by each tier change.
    int GetChosenTier() const { return miCurrentTier; }
    /// The deepest tier (0-based) the moves reach from the chosen tier: moves beyond a tier's length
    /// run into the next unlocked one.
    int GetReachedTier() const;
    float GetDisplayedValue() const { return mfDisplayed; }
    int GetCurrentTier() const { return miCurrentTier; }
    bool IsBusy() const { return mbBusy; }
    const std::vector<MineMovesTile*>& GetTiles() const { return mvTiles; }
    const std::vector<engine::Node*>& GetUpperMarkers() const { return mvUpper; }
    const std::vector<engine::Node*>& GetLowerMarkers() const { return mvLower; }
    const std::vector<int>& GetTierStarts() const { return mvTierStarts; }
    SRScaleBar* GetCounterBar() const { return mpCounterBar; }
    engine::Label* GetValueLabel() const { return mpValueLabel; }
    engine::Node* GetTileRow() const { return mpTileRow; }
    engine::Node* GetCurrentTierIcon() const { return mpCurrentTierIcon; }

private:
    MineMovesBar() = default;
    bool AddMoves(int moves, float stepTime, bool animated);
    void LightUpPair(size_t pair, float delay);

    GameRuleset* mpRuleset = nullptr;
    std::vector<MineMovesTile*> mvTiles;
    std::vector<std::string> mvTierPictures;
    std::vector<engine::Node*> mvUpper;
    std::vector<engine::Node*> mvLower;
    std::vector<int> mvTierStarts;
    engine::Node* mpCurrentTierIcon = nullptr;
    float mfMoves = 0.f;
    float mfCapacity = 0.f;
    int miNextBoundary = 0;
    int miCurrentTier = 0;
    int miUnlockedTiers = 0;
    int miTierLength[4] = {0, 0, 0, 0};
    int miTierUnlocked[4] = {0, 0, 0, 0};
    engine::Node* mpTileRow = nullptr;
    engine::Label* mpValueLabel = nullptr;
    SRScaleBar* mpCounterBar = nullptr;
    engine::Node* mpCounter = nullptr;
    float mfDisplayed = 0.f;
    float mfTarget = 0.f;
    float mfRate = 0.f;
    bool mbBusy = false;
};
