#pragma once
// The load bar of the sea's entry popup: the ship moves and island moves that the loaded cargo
// gives the voyage. This build keeps the two totals and shows them as numbers on a plain bar;
// the ship picture, its sailing animation and the per-frame count come with the sea's own bars.

#include "engine/scene/Node.h"

namespace engine {
class Label;
}

class SeaLoadBar : public engine::Node {
public:
    static SeaLoadBar* create(float width, int maxShipMoves);
    bool init(float width, int maxShipMoves);

    /// Adds to (or, negative, takes from) a total, never below 0; 0 changes nothing. The totals
    /// change at once here, animated or not.
    void AddShipMoves(int moves, bool animated);
    void AddIslandMoves(int moves, bool animated);
    void SetShipFlippedX(bool flipped) { mbShipFlipped = flipped; }
    void UpdateShipMovesLabel();

    float GetShipMoves() const { return mfShipMoves; }
    int GetIslandMoves() const { return miIslandMoves; }
    int GetMaxShipMoves() const { return miMaxShipMoves; }
    engine::Label* GetShipLabel() const { return mpShipLabel; }
    engine::Label* GetIslandLabel() const { return mpIslandLabel; }

private:
    SeaLoadBar() = default;

    float mfShipMoves = 0.f;
    int miIslandMoves = 0;
    int miMaxShipMoves = 0;
    bool mbShipFlipped = false;
    engine::Label* mpShipLabel = nullptr;
    engine::Label* mpIslandLabel = nullptr;
};
