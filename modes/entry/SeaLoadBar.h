#pragma once
// The cargo bar of the sea's entry popup: a ship sails along a harbour strip in proportion to the
// ship moves loaded, its number counting up frame by frame, and a palm icon counts the island moves.

#include "engine/scene/Node.h"

namespace engine {
class ClippingNode;
class Label;
class Sprite;
}  // namespace engine

class SRRepetitiveBar;

class SeaLoadBar : public engine::Node {
public:
    static SeaLoadBar* create(float width, int maxShipMoves);
    ~SeaLoadBar() override;

    /// Adds to (or, negative, takes from) a total, never below 0; 0 changes nothing. Animated: the
    /// ship sails there in 0.5 s and the number counts toward it frame by frame.
    void AddShipMoves(int moves, bool animated);
    void AddIslandMoves(int moves, bool animated);
    void SetShipFlippedX(bool flipped);
    void UpdateShipMovesLabel();
    void update(float dt) override;

    float GetDistancePerMove() const { return mfDistancePerMove; }
    const engine::Vec2& GetRunStart() const { return mRunStart; }
    const engine::Vec2& GetRunEnd() const { return mRunEnd; }
    float GetShipMoves() const { return mfShipMoves; }
    float GetShownShipMoves() const { return mfShownShipMoves; }
    int GetIslandMoves() const { return miIslandMoves; }
    int GetMaxShipMoves() const { return miMaxShipMoves; }
    engine::Node* GetShipHolder() const;
    engine::Sprite* GetShip() const { return mpShip; }
    engine::Label* GetShipLabel() const { return mpShipLabel; }
    engine::Label* GetIslandLabel() const { return mpIslandLabel; }
    SRRepetitiveBar* GetStrip() const { return mpStrip; }

private:
    SeaLoadBar() = default;
    bool init(float width, int maxShipMoves);

    SRRepetitiveBar* mpStrip = nullptr;
    engine::Sprite* mpShip = nullptr;
    engine::ClippingNode* mpShipClip = nullptr;
    engine::Label* mpIslandLabel = nullptr;
    engine::Label* mpShipLabel = nullptr;
    float mfDistancePerMove = 0.f;
    float mfCountRate = 0.f;
    engine::Vec2 mRunStart;
    engine::Vec2 mRunEnd;
    int miMaxShipMoves = 0;
    float mfShipMoves = 0.f;
    float mfShownShipMoves = 0.f;
    int miIslandMoves = 0;
};
