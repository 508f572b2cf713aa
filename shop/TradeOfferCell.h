#pragma once
// One row of the trade-offers popup: a sailing ship over its countdown, what the village gives
// (with how many it holds of how many are needed), what it gets, and the trade button, green
// while the village can pay and grey otherwise. The row only shows an offer; the popup acts on it.

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Types.h"
#include "engine/ui/TableViewCell.h"

namespace engine {
class AnimationNode;
class Sprite;
}  // namespace engine

class SRButton;
class SRCounter;
class TimerLabel;
class TradeOfferDefinition;

class TradeOfferCell : public engine::TableViewCell {
public:
    static constexpr float MARGIN = 12.f;
    static constexpr float VISUAL_SCALE = 0.7f;
    static constexpr engine::Color3B GREEN_COLOR{150, 165, 21};
    static constexpr engine::Color3B RED_COLOR{237, 61, 14};
    static constexpr const char* kShipFiles[3] = {
        "Animations/trade_port_ship_01.sam", "Animations/trade_port_ship_02.sam", "Animations/trade_port_ship_03.sam"};

    static TradeOfferCell* create(const engine::Size& size, const std::map<int32_t, int32_t>* resources);

    bool Initialize(const engine::Size& size);
    /// False, changing nothing, before Initialize or without an offer.
    bool Setup(TradeOfferDefinition* offer, bool canTrade, float secondsLeft);

    /// `worldPoint` on the trade button.
    bool WasButtonTouched(const engine::Vec2& worldPoint) const;
    /// Shrinks the button of a tradable row under the point; true then.
    bool OnTouchBegan(const engine::Vec2& worldPoint);
    bool OnTouchEnded(const engine::Vec2& worldPoint);

    TradeOfferDefinition* GetOffer() const { return mpOffer; }
    TimerLabel* GetTimer() const { return mpTimer; }
    SRButton* GetButton() const { return mpButton; }
    SRCounter* GetGivenBadge() const { return mpGivenBadge; }
    SRCounter* GetReceivedBadge() const { return mpReceivedBadge; }
    engine::Sprite* GetGivenIcon() const { return mpGivenIcon; }
    engine::Sprite* GetReceivedIcon() const { return mpReceivedIcon; }
    engine::AnimationNode* GetShip() const { return mpShip; }
    /// The file of the ship shown for `offerId`.
    static const char* ShipFileFor(int offerId);

private:
    TradeOfferCell() = default;
    void SetupGiven(const TradeOfferDefinition* offer);
    void SetupReceived(const TradeOfferDefinition* offer);
    /// `icon` shows `frame` at `scale`, or nothing for an empty or unknown frame; true when shown.
    static bool ShowIcon(engine::Sprite* icon, const std::string& frame, float scale);

    const std::map<int32_t, int32_t>* mpResources = nullptr;
    TradeOfferDefinition* mpOffer = nullptr;
    TimerLabel* mpTimer = nullptr;
    engine::Sprite* mpGivenIcon = nullptr;
    SRCounter* mpGivenBadge = nullptr;
    engine::Sprite* mpReceivedIcon = nullptr;
    SRCounter* mpReceivedBadge = nullptr;
    SRButton* mpButton = nullptr;
    engine::AnimationNode* mpShip = nullptr;
    bool mbInitialized = false;
};
