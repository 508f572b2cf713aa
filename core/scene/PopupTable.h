#pragma once
// The scene's popup table: how each popup type is built, filled by the subsystem that owns the
// popup. Start-up registers every subsystem's builders (core/startup/GameRegistrations), and the
// programs that run scenes without start-up (the tests, the benchmarks) register the same ones first,
// so the base scene names no popup above it. A type without an entry builds nothing.
//
// Rules a builder follows:
// - It builds the popup of one request the scene has admitted, or returns null, and says where the
//   popup stands; the scene then anchors it at its centre, places it, sets the shadow and turns its
//   own input off as the placement says.
// - The payload stays owned by the scene; it may be of another class than the type expects.

#include <functional>
#include <optional>

#include "core/popups/SRPopupType.h"
#include "engine/base/Types.h"

class PopupData;
class SRPopup;
class SRScene;

/// Where a built popup stands and what the scene does around it.
struct PopupPlacement {
    /// Starts at the window's centre.
    engine::Vec2 position;
    bool inputOff = true;
    bool shadow = false;
};

struct PopupTableEntry {
    using Builder = std::function<SRPopup*(SRScene& scene, PopupData* payload, PopupPlacement& placement,
                                           std::optional<bool>& answer)>;

    /// Sets `answer` when the request's answer is not "a popup was built" (a shop that changed its
    /// mode instead).
    Builder build;
    /// The definition the admission rule asks for; unset, the village of a VillagePopupData.
    std::function<const void*(PopupData* payload)> definition;
    /// For a type whose open popup takes in a new request instead of a second popup (the shop
    /// changes its mode): whether the open one takes this payload; none when the open popup is not
    /// one that takes requests.
    std::function<std::optional<bool>(SRPopup& open, PopupData* payload)> takesRequest;
    /// Once the popup is on screen.
    std::function<void(SRScene& scene, PopupData* payload)> shown;
    /// A waiting request that leaves with its scene, just before its payload is deleted.
    std::function<void(PopupData* payload)> dropped;
};

class PopupTable {
public:
    /// A second registration of a type replaces the first.
    static void Register(SRPopupType type, PopupTableEntry entry);
    /// Null for a type nobody registered.
    static const PopupTableEntry* Find(SRPopupType type);
};
