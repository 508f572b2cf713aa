#pragma once
// The question for the player's sex (popup type 32): two cards, male and female, each a framed
// button with its picture. A touch anywhere on a card chooses; the choice goes to the profile and
// switches the texts to that sex's variants, and is saved with the next profile save. The close
// button leaves without a choice; the back key does not close it.

#include "ui/popups/SRPopup.h"

namespace engine {
class Label;
class Menu;
}  // namespace engine
class SRGUIBackground;
class SRScale9Node;

class ChooseSexPopup : public SRPopup {
public:
    /// Null when the layout cannot be built.
    static ChooseSexPopup* create(SRScene* scene);

    bool init() override;
    void SetInputEnabled(bool enabled) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void MaleCallback();
    void FemaleCallback();
    void CloseCallback();

    SRScale9Node* GetMaleCard() const { return mpMaleCard; }
    SRScale9Node* GetFemaleCard() const { return mpFemaleCard; }
    engine::Label* GetTextLabel() const { return mpTextLabel; }
    engine::Label* GetHeaderLabel() const { return mpHeaderLabel; }
    /// True once the player chose a sex; false when the popup was closed without a choice.
    bool WasChoiceMade() const { return mbChoiceMade; }

private:
    explicit ChooseSexPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeChooseSex) {}
    /// A framed card holding the choice button (in its own menu) above its picture.
    SRScale9Node* CreateCard(const char* textKey, const char* pictureFrame, void (ChooseSexPopup::*choice)(),
                             engine::Menu*& menu);
    void Choose(bool male);
    bool IsInside(engine::Node* card, engine::Touch* touch) const;

    SRScale9Node* mpMaleCard = nullptr;
    SRScale9Node* mpFemaleCard = nullptr;
    engine::Menu* mpMaleMenu = nullptr;
    engine::Menu* mpFemaleMenu = nullptr;
    engine::Label* mpTextLabel = nullptr;
    engine::Label* mpHeaderLabel = nullptr;
    SRScale9Node* mpBackground = nullptr;
    SRGUIBackground* mpInnerPanel = nullptr;
    /// Set by the first choice or close: the popup answers one of them only.
    bool mbChosen = false;
    bool mbChoiceMade = false;
};
