#pragma once
// The game's push button: a background bar in one of the twelve ButtonBGColors with content on it
// (an icon, a text, a text followed by an icon, or two nodes of the caller's). The normal and the
// pressed look are two containers of the button's size; the pressed one is the same picture at
// 0.9, and a disabled button shows its normal look. Every press plays sound 1 before the owner's
// function runs.
//
// Width: a width above 0 is kept whatever the content (a wider text overlaps the bar); 0 or less
// follows the content, its width plus a margin of 15 on each side, and never less than the bar's
// two ends. Only a button created with width 0 takes a new margin later. The height is the bar's.

#include <string>

#include "data/CurrencyType.h"
#include "engine/scene/MenuItem.h"
#include "ui/ButtonBGColor.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class SRScaleBar;

class SRButton : public engine::MenuItemSprite {
public:
    /// Tag of the content node in each look's container.
    static constexpr int kContentTag = 123;
    static constexpr float kDefaultMargin = 15.f;
    /// The height of the button bars.
    static constexpr float STANDARD_SRBUTTON_HEIGHT = 62.f;

    /// An icon frame and a text (already localised), either may be empty.
    static SRButton* create(ButtonBGColor color, const char* frameName, const char* text, const Callback& callback,
                            float width);
    /// Two distinct nodes, one for each look (usually the same drawing built twice).
    static SRButton* create(ButtonBGColor color, engine::Node* normalContent, engine::Node* pressedContent,
                            const Callback& callback, float width);
    ~SRButton() override;

    static ButtonBGColor GetButtonColorForCurrency(CurrencyType currency);
    static std::string GetIconForCurrency(CurrencyType currency);
    static std::string GetBigIconForCurrency(CurrencyType currency);
    static engine::Color4B GetShadowColorForCurrency(CurrencyType currency);
    /// A white label in the buttons' font.
    static engine::Label* CreateButtonLabel(const char* text);
    /// A function that plays sound 1 and then calls `callback` (when set) with the sender.
    static Callback CreateMenuCallbackWithSound(const Callback& callback);

    /// Both text labels take the text (when the button has them); the layout is not redone.
    void SetString(std::string text);
    /// The normal look shows pressed (0.9) while switched on.
    void SetIsSwitchedOn(bool on);
    void setOpacity(uint8_t opacity) override;
    /// Replaces both looks' content; size and background stay. The button forgets its own labels
    /// and icons when they leave with the old content, so later text and opacity calls skip them.
    void SetNewContent(engine::Node* normalContent, engine::Node* pressedContent);
    void SetNewBGColor(ButtonBGColor color);
    void SetMargin(float margin);
    void SetCallback(const Callback& callback);
    /// A new size without rebuilding the background.
    void Resize(const engine::Size& size);

    ButtonBGColor GetColor() const { return meColor; }
    bool IsSwitchedOn() const { return mbSwitchedOn; }
    float GetMargin() const { return mfMargin; }
    engine::Label* GetLabel() const { return mpLabel; }
    engine::Label* GetPressedLabel() const { return mpPressedLabel; }
    engine::Sprite* GetSprite() const { return mpSprite; }
    engine::Sprite* GetPressedSprite() const { return mpPressedSprite; }
    engine::Node* GetNormalNode() const { return mpNormalNode; }
    engine::Node* GetPressedNode() const { return mpPressedNode; }
    SRScaleBar* GetBackground() const { return mpBackground; }
    SRScaleBar* GetPressedBackground() const { return mpPressedBackground; }

protected:
    SRButton() = default;
    bool initWithText(ButtonBGColor color, const char* frameName, const char* text, const Callback& callback,
                      float width);
    bool initWithContent(ButtonBGColor color, engine::Node* normalContent, engine::Node* pressedContent,
                         const Callback& callback, float width);
    void ValidateShadowColor();
    static engine::Node* PrepareContentFromSpriteAndLabel(engine::Sprite* icon, engine::Label* label);
    /// Two bars of `color` at `width` in the looks' containers, centred in `size`; false when the
    /// colour makes no bar.
    bool CreateBackgrounds(ButtonBGColor color, float width, const engine::Size& size);
    bool IsInButton(const engine::Node* node) const;

    engine::Label* mpLabel = nullptr;
    engine::Label* mpPressedLabel = nullptr;
    engine::Node* mpPressedNode = nullptr;
    engine::Node* mpNormalNode = nullptr;
    engine::Sprite* mpPressedSprite = nullptr;
    engine::Sprite* mpSprite = nullptr;
    SRScaleBar* mpBackground = nullptr;
    SRScaleBar* mpPressedBackground = nullptr;
    ButtonBGColor meColor = kButtonBGColor0;
    bool mbSwitchedOn = false;
    float mfMargin = kDefaultMargin;
    float mfWidth = 0.f;
};
