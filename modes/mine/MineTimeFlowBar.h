#pragma once
// The moves bar above a mine board: the mine's capacity, this visit's moves and the moves spent as
// three layers, a worker walking along them, a marker where each deeper tier starts and the moves
// left at the right end. Each tier is a season of the bar; reaching one announces it with 98.

#include <vector>

#include "modes/scene/TimeFlowBar.h"

namespace engine {
class AnimationNode;
class ClippingNode;
class DrawNode;
class Label;
class ProgressTimer;
class Sprite;
}  // namespace engine

class MineTimeFlowBar : public TimeFlowBar {
public:
    static constexpr float kHeight = 40.f;
    static constexpr float kMarkerFadeSeconds = 0.5f;

    static MineTimeFlowBar* create(BoardMode mode, float width);
    bool init(float width);

    void Reset(GameRuleset* ruleset) override;
    void Reset(int moves, int maxMoves, int maxMineMoves, int islandMoves, int maxIslandMoves, int multiplier,
               const std::vector<int>& lengths, const std::vector<int>& indices, int season) override;
    int GetCurrentSeason() const override { return miCurrentSeason; }
    std::vector<int> GetSeasonsLengths() const override { return mvSeasonLengths; }
    std::vector<int> GetSeasonsIndices() const override { return mvSeasonIndices; }
    int GetTime() const override { return miTime; }
    int GetMaxTime() const override { return miMaxTime; }
    using TimeFlowBar::MoveIndicator;
    void MoveIndicator(int moves, float seconds) override;
    void PlayPuzzlesCollectedAnimation() override;
    void UpdateMovesLeftLabel();

    /// Pixels along the layers for `moves`: the layer's width spans 160 units, the first 10 a lead-in.
    float PixelsFor(int moves) const;
    float GetScale() const { return mfScale; }
    engine::Node* GetHolder() const { return mpHolder; }
    /// The worker's carrier: the worker stays paused on its first frame while it walks.
    engine::Node* GetWorkerCarrier() const { return mpWorkerCarrier; }
    engine::AnimationNode* GetWorker() const { return mpWorker; }
    engine::ProgressTimer* GetSpentLayer() const { return mpSpent; }
    engine::Label* GetMovesLeftLabel() const { return mpMovesLeft; }
    const std::vector<engine::Sprite*>& GetTierMarkers() const { return mvTierMarkers; }
    const std::vector<engine::Sprite*>& GetBorders() const { return mvBorders; }
    engine::Sprite* GetPendingMarker() const { return mpPendingMarker; }

private:
    MineTimeFlowBar() = default;
    void FadeMarker(int season, bool out);

    int miTime = 0;
    int miMaxTime = 0;
    std::vector<int> mvSeasonLengths;
    std::vector<int> mvSeasonIndices;
    int miCurrentSeason = -1;
    float mfScale = 0.f;
    float mfLayerWidth = 0.f;
    engine::Sprite* mpFrame = nullptr;
    engine::Node* mpHolder = nullptr;
    engine::ProgressTimer* mpSpent = nullptr;
    engine::ClippingNode* mpCapacityClip = nullptr;
    engine::ClippingNode* mpVisitClip = nullptr;
    engine::DrawNode* mpCapacityStencil = nullptr;
    engine::DrawNode* mpVisitStencil = nullptr;
    engine::Node* mpWorkerCarrier = nullptr;
    engine::AnimationNode* mpWorker = nullptr;
    engine::Label* mpMovesLeft = nullptr;
    std::vector<engine::Sprite*> mvTierMarkers;
    std::vector<engine::Sprite*> mvBorders;
    engine::Sprite* mpPendingMarker = nullptr;
};
