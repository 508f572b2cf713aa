#pragma once
// The popup (type 4) that offers a short mine board to a village without a mine entrance: ten moves
// from the first tier for the mine's price of ten moves in coins, explained by a text and a picture.
// In its tutorial mode it cannot be closed and a finger points at the pay button. Paying charges
// the coins and leaves for the mine board at once; nothing is held.

#include "ui/popups/SRPopup.h"

class FingerPointer;
class VillageDefinition;
namespace engine {
class Label;
class Menu;
class Sprite;
}  // namespace engine

class EnterCavePopup : public SRPopup {
public:
    static constexpr float kWidth = 300.f;
    static constexpr int kCaveMoves = 10;
    static constexpr int kPictureEntityID = 134;

    static EnterCavePopup* create(SRScene* scene, VillageDefinition* village, bool tutorialMode);
    bool init(VillageDefinition* village, bool tutorialMode);

    void BuyForMoneyCallback();
    void CloseCallback();
    void SuggestClosing();
    void CheckForTutorial();

    void SetInputEnabled(bool on) override;
    void HandleShowAnimationFinished() override;

    int GetPrice() const;
    bool IsTutorialMode() const { return mbTutorialMode; }
    SRButton* GetCloseButton() const { return mpCloseButton; }
    SRButton* GetPayButton() const { return mpPayButton; }
    FingerPointer* GetFinger() const { return mpFinger; }
    engine::Label* GetText() const { return mpText; }
    engine::Sprite* GetPicture() const { return mpPicture; }

private:
    explicit EnterCavePopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeEnterCave) {}

    bool mbTutorialMode = false;
    VillageDefinition* mpVillage = nullptr;
    engine::Menu* mpButtonMenu = nullptr;
    SRButton* mpCloseButton = nullptr;
    FingerPointer* mpFinger = nullptr;
    SRButton* mpPayButton = nullptr;
    engine::Label* mpText = nullptr;
    engine::Sprite* mpPicture = nullptr;
};
