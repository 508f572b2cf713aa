#pragma once
// The bottom button bar of the map and board scenes, as far as the base scene needs it. It is as
// wide as the window; its buttons come with the HUD, until then plain blocks stand where they will
// sit (the almanac at the left end, the store at the right end, the castle beside the almanac in
// the kingdom, the four shops about the middle in the village), leaving the kingdom's middle free
// for the kingdom's name.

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
    static constexpr float kHeight = 90.f;
    /// The placeholder buttons' side.
    static constexpr float kButtonSize = 80.f;

    static BottomMenuBar* create(SRScene* scene, VillageDefinition* village, LandDefinition* land,
                                 BottomMenuBarMode mode);
    ~BottomMenuBar() override;
    bool init(LandDefinition* land, BottomMenuBarMode mode);

    /// Where the market, tools-shop and almanac buttons will sit on the strip, in world space, so
    /// that flights to them have a target until the HUD builds them. The tools-shop point is the
    /// button's point at `anchor` of a button as high as the strip.
    engine::Vec2 GetMarketWorldPosition() const { return ButtonWorldPosition(ShopButtonX(3), 0.5f); }
    engine::Vec2 GetToolsShopWorldPosition(const engine::Vec2& anchor) const {
        return ButtonWorldPosition(ShopButtonX(2) + (anchor.x - 0.5f) * kButtonSize, anchor.y);
    }
    engine::Vec2 GetAlmanacButtonWorldPosition() const { return ButtonWorldPosition(kButtonSize / 2.f, 0.f); }

    /// Which buttons may be pressed. Only the castle's rule is kept until the buttons come: the
    /// castle may be opened while its land's castle shop is open and has something to offer.
    void RefreshButtonEnablity();
    bool IsCastleButtonEnabled() const { return mbCastleEnabled; }

    /// The bottom menu bar of the running map or board scene, or null.
    static BottomMenuBar* spInstance;

private:
    BottomMenuBar() = default;
    /// The x of the village's shop button `index` (buildings 0 .. market 3).
    float ShopButtonX(int index) const { return getContentSize().width * 0.5f - 180.f + 120.f * index; }
    /// The point at `up` of the height of a button centred on `x`.
    engine::Vec2 ButtonWorldPosition(float x, float up) const {
        return convertToWorldSpace(engine::Vec2(x, kButtonCentreY + (up - 0.5f) * kButtonSize));
    }
    engine::Node* AddButtonBlock(float x);
    static constexpr float kButtonCentreY = 48.f;
    BottomMenuBarMode meMode = kBottomMenuBarModeKingdom;
    LandDefinition* mpLand = nullptr;
    engine::Node* mpCastleButton = nullptr;
    bool mbCastleEnabled = false;
};
