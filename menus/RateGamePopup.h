#pragma once
// The rate-the-game popup (popup type 39): its rate button hands the game's rating offer to the
// store front, its close button asks again in a later run. Without a rating offer in the static
// data there is no popup.

#include "ui/popups/SRPopup.h"

class InAppDefinition;

namespace engine {
class Menu;
class Label;
}  // namespace engine

class RateGamePopup : public SRPopup {
public:
    static constexpr float kPopupWidth = 370.f;
    static constexpr float kPopupHeight = 360.f;
    static constexpr float kMargin = 16.f;
    static constexpr float kRateButtonBottom = 60.f;

    static RateGamePopup* create(SRScene* scene);

    bool init() override;
    void SetInputEnabled(bool enabled) override;
    /// Accepts every touch, so nothing beneath is touched.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void RateGame();
    void CloseCallback();

    InAppDefinition* GetRatingOffer() const { return mpRatingOffer; }
    engine::Menu* GetMenu() const { return mpMenu; }
    engine::Label* GetText() const { return mpText; }
    engine::Node* GetRateButton() const { return mpRateButton; }

private:
    explicit RateGamePopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeRateGame) {}

    engine::Menu* mpMenu = nullptr;
    InAppDefinition* mpRatingOffer = nullptr;
    engine::Label* mpText = nullptr;
    engine::Node* mpRateButton = nullptr;
};
