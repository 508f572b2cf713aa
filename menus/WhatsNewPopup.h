#pragma once
// The what's-new popup (popup type 46) and its payload: the news of an update from the texts under
// its entry's key prefix, and a Play button that drops one rune as a gift and closes the popup.

#include <vector>

#include "core/popups/PopupData.h"
#include "core/popups/WhatsNewPopupData.h"
#include "ui/popups/SRPopup.h"

class WhatsNewDefinition;

namespace engine {
class Label;
class Menu;
class Sprite;
}  // namespace engine

class WhatsNewPopup : public SRPopup {
public:
    static constexpr float kPopupWidth = 495.f;
    static constexpr float kPopupHeight = 518.f;
    static constexpr float kMargin = 16.f;
    /// The labels' width before any widening: the popup less its frame and inner margins.
    static constexpr float kInnerWidth = kPopupWidth - 64.f;

    /// Null when the entry has fewer than three free texts (logged with its id).
    static WhatsNewPopup* Create(SRScene* scene, WhatsNewDefinition* entry);

    /// True when the texts are loaded and the entry has fewer than the three free texts its layout
    /// needs: such an entry can never be shown.
    static bool LacksTexts(const WhatsNewDefinition* entry);

    bool Initialize(WhatsNewDefinition* entry);
    void SetInputEnabled(bool enabled) override;
    void PlayClicked();

    const std::vector<engine::Label*>& GetTexts() const { return mvTexts; }
    const std::vector<engine::Label*>& GetLines() const { return mvLines; }
    const std::vector<engine::Sprite*>& GetBullets() const { return mvBullets; }
    engine::Node* GetBulletList() const { return mpBulletList; }
    engine::Node* GetPlayButton() const { return mpPlayButton; }
    engine::Sprite* GetRuneIcon() const { return mpRuneIcon; }
    const std::vector<engine::Sprite*>& GetDecorations() const { return mvDecorations; }
    engine::Menu* GetMenu() const { return mpMenu; }

private:
    explicit WhatsNewPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeWhatsNew) {}

    engine::Menu* mpMenu = nullptr;
    engine::Sprite* mpRuneIcon = nullptr;
    engine::Node* mpPlayButton = nullptr;
    engine::Node* mpBulletList = nullptr;
    std::vector<engine::Label*> mvTexts;
    std::vector<engine::Label*> mvLines;
    std::vector<engine::Sprite*> mvBullets;
    std::vector<engine::Sprite*> mvDecorations;
    bool mbPlayed = false;
};
