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
    /// Where the almanac button will sit: near the bar's left end.
    engine::Vec2 GetAlmanacButtonWorldPosition() const { return convertToWorldSpace(engine::Vec2(48.f, 8.f)); }

    /// The bottom menu bar of the running map or board scene, or null.
    static BottomMenuBar* spInstance;

private:
    BottomMenuBar() = default;
    BottomMenuBarMode meMode = kBottomMenuBarModeKingdom;
};
