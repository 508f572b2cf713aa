#pragma once
// The moves bar of the sea: the ship moves and the island moves of the voyage, each spent and with
// its maximum, one season, and the harbour strip that shows what is left of both.

#include <vector>

#include "modes/scene/TimeFlowBar.h"

class SeaMovesBar;

class SeaTimeFlowBar : public TimeFlowBar {
public:
    static constexpr float kHeight = 40.f;

    static SeaTimeFlowBar* create(BoardMode mode, float width);
    bool init(float width);

    void HandleSeaIslandMove(int moves) override;
    void Reset(GameRuleset* ruleset) override;
    void Reset(int moves, int maxMoves, int maxMineMoves, int islandMoves, int maxIslandMoves, int multiplier,
               const std::vector<int>& lengths, const std::vector<int>& indices, int season) override;
    int GetCurrentSeason() const override { return miCurrentSeason; }
    std::vector<int> GetSeasonsLengths() const override { return mvSeasonLengths; }
    std::vector<int> GetSeasonsIndices() const override { return mvSeasonIndices; }
    int GetTime() const override { return miTime; }
    int GetMaxTime() const override { return miMaxTime; }
    int GetIslandMoves() const override { return miIslandMoves; }
    int GetMaxIslandMoves() const override { return miMaxIslandMoves; }
    using TimeFlowBar::MoveIndicator;
    /// The numbers change at once; the duration is not used.
    void MoveIndicator(int moves, float seconds) override;

    SeaMovesBar* GetMovesBar() const { return mpMovesBar; }

private:
    SeaTimeFlowBar() = default;

    float mfWidth = 0.f;
    int miTime = 0;
    int miMaxTime = 0;
    int miIslandMoves = 0;
    int miMaxIslandMoves = 0;
    std::vector<int> mvSeasonLengths;
    std::vector<int> mvSeasonIndices;
    int miCurrentSeason = -1;
    SeaMovesBar* mpMovesBar = nullptr;
};
