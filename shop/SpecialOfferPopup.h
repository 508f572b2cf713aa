#pragma once
// One in-app entry on its own (popup type 38): a special offer, a one-time offer or a buy-more
// offer, with its title, its store row and a close button. Touching the price buys the entry and
// marks the offer seen; a successful purchase of it (260) closes the popup. A one-time offer asks
// before it is closed. Its payload also opens the booster-bought popup for an in-app pack (37).

#include <string>

#include "core/events/VRNEventListener.h"
#include "core/popups/PopupData.h"
#include "core/popups/StorePopupData.h"
#include "shop/InAppStoreState.h"
#include "ui/popups/SRPopup.h"

class InAppDefinition;
class InAppTableCell;

namespace engine {
class AnimationNode;
class Label;
class Menu;
}  // namespace engine

class SpecialOfferPopup : public SRPopup, public VRNEventListener {
public:
    static constexpr float VERTICAL_MARGIN = 20.f;
    static constexpr float HORIZONTAL_MARGIN = 50.f;
    static constexpr float RIBBON_OFFSET_Y = 18.f;
    static constexpr engine::Vec2 SIDE_RIBBON_OFFSET{6.f, 62.f};
    static constexpr float TITLE_ROW_GAP = 20.f;
    static constexpr float EXTRA_HEIGHT = 80.f;
    static constexpr float ONE_TIME_TITLE_DROP = 14.f;
    static constexpr float ONE_TIME_ROW_DROP = 20.f;
    static const engine::Color3B TITLE_COLOR;
    /// The in-app source written into the profile before the popups 38 and 39 open.
    static inline const std::string SPECIAL_OFFER = "PopUp promo";

    static SpecialOfferPopup* create(SRScene* scene, InAppDefinition* definition);
    ~SpecialOfferPopup() override;

    void ShowPopup(float duration) override;
    void SetInputEnabled(bool enabled) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    bool init(InAppDefinition* definition);
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;
    void UnregisterEvents();
    void CloseCallback();

    InAppDefinition* GetDefinition() const { return mpDefinition; }
    InAppStoreState GetStoreState() const { return meStoreState; }
    InAppTableCell* GetRow() const { return mpRow; }
    engine::Label* GetTitle() const { return mpTitle; }
    engine::Menu* GetCloseMenu() const { return mpCloseMenu; }
    engine::Node* GetBackground() const { return mpBackground; }
    engine::AnimationNode* GetLeftRibbon() const { return mpLeftRibbon; }
    engine::AnimationNode* GetRightRibbon() const { return mpRightRibbon; }

private:
    explicit SpecialOfferPopup(SRScene* scene);
    /// The point of a touch in the popup's space, where the row lies.
    engine::Vec2 ToPopup(const engine::Touch* touch) const;

    InAppDefinition* mpDefinition = nullptr;
    InAppStoreState meStoreState = kInAppStoreStateReady;
    InAppTableCell* mpRow = nullptr;
    engine::Label* mpTitle = nullptr;
    engine::Node* mpBackground = nullptr;
    engine::Menu* mpCloseMenu = nullptr;
    engine::AnimationNode* mpLeftRibbon = nullptr;
    engine::AnimationNode* mpRightRibbon = nullptr;
};
