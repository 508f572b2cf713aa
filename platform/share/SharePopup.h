#pragma once
// The picture-share popup (type 42): a title and one button per available target (Facebook, Twitter,
// Instagram, in that order), centred in a row, and the close button. A button shares the running
// scene's picture to its target; the outcome shows as a result popup, and a success closes this
// popup too. The scene never builds it on request: a caller creates it and adds it itself.

#include "platform/share/ShareCommand.h"
#include "ui/popups/SRPopup.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
}  // namespace engine

class SharePopup : public SRPopup {
public:
    static constexpr float kMinWidth = 440.f;
    static constexpr float kHeight = 214.f;
    static constexpr float kButtonGap = 32.f;

    /// Null when the layout cannot be built.
    static SharePopup* create(SRScene* scene, SharePopupType type);
    ~SharePopup() override;

    virtual bool init(SharePopupType type);
    /// The popup's touch handling and its menu together.
    void SetInputEnabled(bool enabled) override;

    void CloseCallback();
    void ShareViaFacebook();
    void ShareViaTwitter();
    void ShareViaInstagram();
    /// The outcome of this popup's share: the result popup, while the popup has a scene.
    void ShareCallback(bool shared);

    SharePopupType GetSharePopupType() const { return meSharePopupType; }
    /// 0 until a button is pressed.
    ShareTarget GetChosenTarget() const { return meChosenTarget; }
    engine::Menu* GetMenu() const { return mpMenu; }
    engine::Label* GetTitleLabel() const { return mpTitleLabel; }
    /// The target buttons in their row order.
    const std::vector<engine::MenuItemSprite*>& GetTargetButtons() const { return mvTargetButtons; }

private:
    explicit SharePopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeShare) {}
    using SRPopup::init;
    void Share(ShareTarget target);

    SharePopupType meSharePopupType = static_cast<SharePopupType>(0);
    ShareTarget meChosenTarget = static_cast<ShareTarget>(0);
    engine::Menu* mpMenu = nullptr;
    engine::Label* mpTitleLabel = nullptr;
    std::vector<engine::MenuItemSprite*> mvTargetButtons;
};
