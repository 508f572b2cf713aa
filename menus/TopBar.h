#pragma once
// The top HUD bar of the map and board scenes, as far as the base scene needs it. The bar itself
// (counters, experience bar, tooltips) comes with the HUD; until then it is a plain strip across
// the top of the window, so that scenes and their pictures show where it sits.

#include <cstdint>

#include "engine/scene/Node.h"

class SRScene;
class VillageDefinition;

enum TopBarMode : int32_t {
    kTopBarModeKingdom = 0,
    kTopBarModeVillage = 1,
    kTopBarModeBoard = 2,
};

class TopBar : public engine::Node {
public:
    static constexpr float kHeight = 56.f;

    static TopBar* create(SRScene* scene, VillageDefinition* village, TopBarMode mode);
    ~TopBar() override;
    bool init(SRScene* scene, VillageDefinition* village, TopBarMode mode);

    /// Registers the bar's tooltip sources; nothing to register yet.
    void PrepareTooltips() {}

    /// Where the bar's experience bar and counters will sit on the strip, in world space, so that
    /// flights to them have a target until the HUD builds them.
    engine::Vec2 GetXPProgressBarWorldPosition() const { return StripPointWorldPosition(0.15f); }
    engine::Vec2 GetMoneyWorldPosition() const { return StripPointWorldPosition(0.4f); }
    engine::Vec2 GetRunesWorldPosition() const { return StripPointWorldPosition(0.55f); }
    engine::Vec2 GetInfluenceWorldPosition() const { return StripPointWorldPosition(0.7f); }
    engine::Vec2 GetWorkerWorldPosition() const { return StripPointWorldPosition(0.85f); }
    /// The experience crest's bounce; the strip has no crest yet.
    void BoingExperienceCrest() {}

    /// The board's panel column: the real board bar has only this left side.
    static float GetLeftSideWidth() { return 351.f; }
    /// Refreshes the parts given as bits; the counters come with the HUD.
    void UpdateParts(int /*parts*/, bool /*animated*/) {}
    /// On a board asks to leave; the confirmation comes with the way back off a board.
    void BackCallback(engine::Ref* /*sender*/) {}

    /// The top bar of the running map or board scene, or null.
    static TopBar* spInstance;

private:
    TopBar() = default;
    /// The strip's middle line at `fraction` of its width.
    engine::Vec2 StripPointWorldPosition(float fraction) const;
    TopBarMode meMode = kTopBarModeKingdom;
};
