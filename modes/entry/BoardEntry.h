#pragma once
// The rules every board entry popup (field, mine, cave, sea) follows, in one place:
// - Prices are compared with the balance the player sees, which already counts the profile's held
//   change; short of it, the scene asks for more of that currency and nothing else changes.
// - A price chosen in the popup but charged only on entering is held: the profile's held change of
//   its currency is minus the amount, and the top bar shows the balance without it. Entering clears
//   the hold and charges the amount; every other end of the popup clears it and charges nothing.
// - Entering leaves the village through the village scene's one way out (or, from any other scene,
//   through the director) with a 0.6 s black fade to the board of the mode.
// - A tutorial finger fades in over the button it suggests.

#include <functional>
#include <string>
#include <vector>

#include "data/BoardMode.h"
#include "data/CurrencyType.h"

class FingerPointer;
class ResourceDefinition;
class SRButton;
class SRPopup;
class SRScale9Node;
class SRScene;
class VillageDefinition;
namespace engine {
class Menu;
class Node;
struct Size;
struct Vec2;
}  // namespace engine

class BoardEntry {
public:
    static constexpr float kFadeSeconds = 0.6f;

    /// True when the shown balance covers `price`; else asks `scene` for more currency.
    static bool CanPay(SRScene* scene, CurrencyType currency, int price, const std::string& source);
    /// The profile's held change of the currency becomes -amount (0 releases it); the top bar's part
    /// of that currency is refreshed.
    static void Hold(CurrencyType currency, int amount);
    /// Releases the hold and charges `amount` (nothing for 0 or less) with the source text.
    static void Charge(CurrencyType currency, int amount, const std::string& source);
    /// The popup's scene shows no more in-game notifications.
    static void StopNotifications(SRPopup* popup);
    /// Leaves for the board of `mode`: through the village scene when the popup stands on one (the
    /// popup is destroyed first), else by replacing the running scene. The popup may be gone after.
    static void LeaveForBoard(SRPopup* popup, BoardMode mode, VillageDefinition* village);
    /// A tapping hand on `popup` at `target`'s position (in the popup's space), fading in.
    static FingerPointer* AddFinger(SRPopup* popup, const engine::Node* target);
    /// Refreshes the top bar's part of the currency, when there is a top bar.
    static void RefreshTopBar(CurrencyType currency);

    /// True when selling the village's stock would bring at least `price` (the sum stops there).
    static bool CashInReaches(const VillageDefinition* village, int price);
    /// The resources of the tile groups' active tiles (in group order, each once) that pass the
    /// filter, sorted by their order.
    static std::vector<ResourceDefinition*> ActiveTileResources(
        const std::function<bool(const ResourceDefinition*)>& keep);
    /// The popup's button menu at (0, 0) on z, holding the standard close button with `onClose`.
    static engine::Menu* AddButtonMenu(SRPopup* popup, int z, const std::function<void()>& onClose,
                                       SRButton** closeButton = nullptr);
    /// The pale inner panel at `at` (z 0) under its cover (z 1).
    static SRScale9Node* AddInnerPanel(SRPopup* popup, const engine::Size& size, const engine::Vec2& at,
                                       SRScale9Node** cover = nullptr);
};
