#pragma once
// The harbour strip above a sea board: a swaying water line, the island icon and the steering
// wheel with the island and ship moves left, and two crew figures: the steersman while a ship chain
// is traced, the lookout while an island chain is.

#include "core/events/VRNEventListener.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class AnimationNode;
class ClippingNode;
class Label;
class Sprite;
}  // namespace engine

/// The water line of the sea's bars: "harbor_bar_05.png" repeated over `length`, swaying 40 each way
/// in 2.6 s and, from 0.65 s on, bobbing 4 each way in 1.3 s; null when the frames are missing.
engine::Node* CreateSwayingWater(float length);
/// A count of the sea's bars: "0" in the bold 24 font, in `colour`, anchored at its right middle.
engine::Label* CreateCountLabel(const engine::Color3B& colour);

/// 0 ship move (steersman), 1 island move (lookout).
enum BoardSeaMoveTypes : int { kBoardSeaMoveShip = 0, kBoardSeaMoveIsland = 1 };

class SeaMovesBar : public engine::Node, public VRNEventListener {
public:
    static constexpr float kPulseScale = 1.3f;
    static constexpr float kPulseSeconds = 0.1f;

    static SeaMovesBar* create(float width);
    ~SeaMovesBar() override;
    bool init() override;

    void AddShipMoves(int moves);
    void AddIslandMoves(int moves);
    void UpdateShipMovesLabel();
    void ShowMoveAnimation(BoardSeaMoveTypes type);
    void HideSailorAnimation();
    void HideScopeAnimation();

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;
    void UnregisterEvents();

    int GetShipMoves() const { return miShipMoves; }
    int GetIslandMoves() const { return miIslandMoves; }
    engine::Label* GetShipLabel() const { return mpShipLabel; }
    engine::Label* GetIslandLabel() const { return mpIslandLabel; }
    engine::AnimationNode* GetSteersman() const { return mpSteersman; }
    engine::AnimationNode* GetLookout() const { return mpLookout; }
    engine::Sprite* GetIslandIcon() const { return mpIslandIcon; }
    engine::Sprite* GetWheel() const { return mpWheel; }
    engine::Node* GetWater() const { return mpWater; }

private:
    explicit SeaMovesBar(float width) : mfWidth(width) {}
    static void Pulse(engine::Node* label);
    static void Hide(engine::AnimationNode* figure);

    engine::ClippingNode* mpClip = nullptr;
    engine::Label* mpIslandLabel = nullptr;
    engine::Label* mpShipLabel = nullptr;
    engine::AnimationNode* mpSteersman = nullptr;
    engine::AnimationNode* mpLookout = nullptr;
    engine::Sprite* mpIslandIcon = nullptr;
    engine::Sprite* mpWheel = nullptr;
    engine::Node* mpWater = nullptr;
    float mfWidth = 0.f;
    int miShipMoves = 0;
    int miIslandMoves = 0;
};
