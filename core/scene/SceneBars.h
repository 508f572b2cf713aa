#pragma once
// How a scene gets its HUD bars: menus/ builds the top bar and the bottom menu bar and registers
// how (start-up, and the programs that run scenes without it); the base scene holds, places and
// moves them. With nothing registered a scene gets no bars.

#include <cstdint>
#include <functional>
#include <utility>

#include "core/helpers/Registered.h"

class BottomMenuBar;
class LandDefinition;
class SRScene;
class TopBar;
class VillageDefinition;

namespace engine {
class Node;
}

enum TopBarMode : int32_t;
enum BottomMenuBarMode : int32_t;

struct SceneBarMakers : Registered<SceneBarMakers> {
    /// A bar built but not yet added: the bar, and the node it is (both null when it failed).
    template <class Bar>
    using Built = std::pair<Bar*, engine::Node*>;

    std::function<Built<TopBar>(SRScene* scene, VillageDefinition* village, TopBarMode mode)> topBar;
    /// Once the top bar stands on the scene: it prepares its tooltips.
    std::function<void(TopBar* bar)> topBarAdded;
    std::function<Built<BottomMenuBar>(SRScene* scene, VillageDefinition* village, LandDefinition* land,
                                       BottomMenuBarMode mode)>
        bottomBar;
};
