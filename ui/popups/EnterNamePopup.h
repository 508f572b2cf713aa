#pragma once
// The name entry of the kingdom (popup type 13) and of a village (popup type 14): one text field
// and a Continue button. The done key applies the name and keeps the popup open; Continue applies
// it and closes. A banned name brings up the game's dialog and stores nothing.
//
// The field takes at most 15 characters (code points, so accented and other multi-byte letters
// count one each); the edit box refuses more.

#include <cstdint>
#include <functional>
#include <string>

#include "core/popups/PopupData.h"
#include "engine/ui/EditBox.h"
#include "ui/popups/SRPopup.h"

namespace engine {
class Label;
class Menu;
}  // namespace engine
class SRGUIBackground;
class SRScale9Node;

class EnterNamePopup : public SRPopup, public engine::EditBoxDelegate {
public:
    static constexpr int kMaxNameLength = 15;

    bool init() override;
    void SetInputEnabled(bool enabled) override;

    void editBoxReturn(engine::EditBox* editBox) override;
    void editBoxTextChanged(engine::EditBox* editBox, const std::string& text) override;
    void editBoxEditingDidBegin(engine::EditBox* editBox) override;
    virtual void OnClose() {}
    virtual void SendEventToFlurry() = 0;
    virtual void UpdateName(const std::string& name) = 0;
    virtual int GetMaxLengthName() const { return kMaxNameLength; }
    virtual std::string GetHeader() const = 0;
    virtual std::string GetPlaceholderName() const = 0;
    virtual std::string GetRealName() const = 0;

    void UpdateContinueButton();
    void CloseCallback(engine::Ref* sender);

    engine::EditBox* GetEditBox() const { return mpEditBox; }
    SRButton* GetContinueButton() const { return mpContinueButton; }
    engine::Label* GetHeaderLabel() const { return mpHeaderLabel; }
    SRGUIBackground* GetPanelBackground() const { return mpPanelBackground; }
    const std::string& GetPlaceholderText() const { return msPlaceholderText; }
    bool HasEditingBegun() const { return mbEditingBegan; }

protected:
    EnterNamePopup(SRScene* scene, SRPopupType type) : SRPopup(scene, type) {}

    SRScale9Node* mpPanel = nullptr;
    SRGUIBackground* mpPanelBackground = nullptr;
    engine::EditBox* mpEditBox = nullptr;
    SRButton* mpContinueButton = nullptr;
    engine::Menu* mpMenu = nullptr;
    engine::Label* mpHeaderLabel = nullptr;
    bool mbEditingBegan = false;
    std::string msPlaceholderText;
};
