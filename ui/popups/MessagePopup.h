/*
 * Describes a one-button popup and the payload used to ask for it. The payload carries only the OK
 * callback: which text or animation appears is fixed by the preset, so a request needs no further
 * data. A preset is a static factory together with its init method, and all of them end in the
 * init that takes the title key, the button key and the content node, which fills the members.
 */
#pragma once
// The message box with one OK button, in seven presets (popup types 26, 27, 28, 40, 41, 43, 45),
// and the payload that requests them. The update-the-game preset (43) stays open on OK, so that
// the start-up cannot go on past it; the back key closes any of them without running OK.

#include <functional>
#include <string>

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

namespace engine {
class Label;
class Menu;
}  // namespace engine
class SRButton;
class SRGUIBackground;
class SRScale9Node;

// The builders of the message popups test for this class and pass its callback on by reference;
// the popup stores a copy.
class MessagePopupData : public PopupData {
public:
    explicit MessagePopupData(std::function<void()> ok) : mOkCallback(std::move(ok)) {}
    /// May be empty.
    std::function<void()> mOkCallback;
};

class MessagePopup : public SRPopup {
public:
    using Callback = std::function<void()>;

    // For content made by the caller, which must not be null. The result is null when the build
    // fails.
    static MessagePopup* create(SRScene* scene, SRPopupType type, const std::string& titleKey,
                                const std::string& buttonKey, engine::Node* content, const Callback& ok);
    static MessagePopup* createAsFieldTutorial(SRScene* scene, const Callback& ok);
    static MessagePopup* createAsBarrierPopup(SRScene* scene, const Callback& ok);
    static MessagePopup* createAsLongChainsTutorial(SRScene* scene, const Callback& ok);
    static MessagePopup* createAsSeaIslandMovesTutorial(SRScene* scene, const Callback& ok);
    static MessagePopup* createAsSeaShipMovesTutorial(SRScene* scene, const Callback& ok);
    static MessagePopup* createAsUpdateGamePopup(SRScene* scene, const Callback& ok);
    static MessagePopup* createAsCloudTurnedOffPopup(SRScene* scene, const Callback& ok);
    static MessagePopup* createAsSavesNotWrittenPopup(SRScene* scene, const Callback& ok);

    bool init(const std::string& titleKey, const std::string& buttonKey, engine::Node* content, const Callback& ok);
    // Returns false when the animation or the text label cannot be made; there is no fallback to
    // text alone.
    bool initAsTutorial(const std::string& animationFile, const std::string& textKey, const std::string& titleKey,
                        const std::string& buttonKey, const Callback& ok);
    bool initAsFieldTutorial(const Callback& ok);
    bool initAsLongChainsTutorial(const Callback& ok);
    bool initAsBarrierPopup(const Callback& ok);
    bool initAsSeaIslandMovesTutorial(const Callback& ok);
    bool initAsSeaShipMovesTutorial(const Callback& ok);
    bool initAsUpdateGamePopup(const Callback& ok);
    bool initAsCloudTurnedOffPopup(const Callback& ok);
    bool initAsSavesNotWrittenPopup(const Callback& ok);

    void OnOkClicked();
    void SetInputEnabled(bool enabled) override;

    SRButton* GetOkButton() const { return mpOkButton; }
    engine::Label* GetTitleLabel() const { return mpTitleLabel; }
    engine::Node* GetContent() const { return mpContent; }
    bool ClosesOnOk() const { return mbClosesOnOk; }

private:
    // Private, so that a popup comes only from the factories, which run an init and autorelease
    // it.
    MessagePopup(SRScene* scene, SRPopupType type) : SRPopup(scene, type) {}
    bool initWithText(const std::string& textKey, int lineWidth, const std::string& titleKey,
                      const std::string& buttonKey, const Callback& ok);
    template <bool (MessagePopup::*Init)(const Callback&)>
    static MessagePopup* make(SRScene* scene, SRPopupType type, const Callback& ok);

    // None of these nodes is retained here: the tree under the popup holds them, and each pointer
    // stays null until init gets to it.
    SRScale9Node* mpPanel = nullptr;
    SRGUIBackground* mpPanelBackground = nullptr;
    engine::Label* mpTitleLabel = nullptr;
    engine::Menu* mpMenu = nullptr;
    SRButton* mpOkButton = nullptr;
    engine::Node* mpContent = nullptr;
    Callback mOkCallback;
    bool mbClosesOnOk = true;
};
