#pragma once
// The bottom button bar of the map and board scenes, as far as the base scene needs it. Its
// buttons come with the HUD; until then it is a plain strip along the bottom of the window.

#include <cstdint>

#include "engine/scene/Node.h"

class LandDefinition;
class SRScene;
class VillageDefinition;

enum BottomMenuBarMode : int32_t {
    kBottomMenuBarModeKingdom = 0,
    kBottomMenuBarModeVillage = 1,
    kBottomMenuBarModeBoard = 2,
};

class BottomMenuBar : public engine::Node {
public:
    static constexpr float kWidth = 640.f;
    static constexpr float kHeight = 72.f;

    static BottomMenuBar* create(SRScene* scene, VillageDefinition* village, LandDefinition* land,
                                 BottomMenuBarMode mode);
    ~BottomMenuBar() override;
    bool init(BottomMenuBarMode mode);

    /// Enables or dims the shop buttons; the buttons come with the HUD.
    void RefreshButtonEnablity() {}
    /// Where the market, tools-shop and almanac buttons will sit on the strip, in world space, so
    /// that flights to them have a target until the HUD builds them. The tools-shop point is the
    /// button's point at `anchor` of a button as high as the strip.
    engine::Vec2 GetMarketWorldPosition() const { return StripPointWorldPosition(0.3f, 0.5f); }
    engine::Vec2 GetToolsShopWorldPosition(const engine::Vec2& anchor) const {
        return StripPointWorldPosition(0.5f, anchor.y);
    }
    /// On a board the almanac button stands at the bar's left end, below the inventory panel.
    engine::Vec2 GetAlmanacButtonWorldPosition() const {
        return StripPointWorldPosition(meMode == kBottomMenuBarModeBoard ? 0.1f : 0.7f, 0.5f);
    }

    /// The bottom menu bar of the running map or board scene, or null.
    static BottomMenuBar* spInstance;

private:
    BottomMenuBar() = default;
    engine::Vec2 StripPointWorldPosition(float across, float up) const {
        return convertToWorldSpace(engine::Vec2(kWidth * across, kHeight * up));
    }
    BottomMenuBarMode meMode = kBottomMenuBarModeKingdom;
};
