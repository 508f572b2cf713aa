#pragma once
// The flight of a paid reward to its counter: the village's bonus drop (village/) flying to the
// HUD bar that counts it (menus/). The layers above register how (start-up, and the programs that
// run scenes without it); a reward button only asks. With nothing registered, every reward floats
// up as a number.

#include <functional>
#include <string>

#include "core/helpers/Registered.h"
#include "engine/base/Types.h"

class BonusDrop;
class SRScene;

struct RewardFlights : Registered<RewardFlights> {
    /// Whether a reward of the kind (RewardDataType) has a counter on screen to fly to.
    std::function<bool(int kind)> hasTarget;
    /// The paid reward's drop, flying from `inScene` on the scene; null when none was built.
    std::function<BonusDrop*(SRScene* scene, int kind, int paid, const engine::Vec2& iconPosition,
                             const std::string& targetArea, int id, bool forced, const engine::Vec2& inScene)>
        launch;
    /// Runs the callback, with the drop, once the drop has landed.
    std::function<void(BonusDrop* drop, std::function<void(BonusDrop*)> landed)> whenLanded;
};
