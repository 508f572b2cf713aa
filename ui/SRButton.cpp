/*
 * Builds a menu button with two looks, normal and pressed, holding a content node under
 * kContentTag in front of a background bar. The text form makes an icon, a label or both and
 * passes them to initWithContent, which builds the looks and gives them to the menu item base with
 * a callback that plays a sound first. Content and bars exist twice because a node can have one
 * parent at a time, so later changes to text, content, colour or margin have to reach both looks.
 * Pointers to labels, sprites and bars are cleared or replaced when those parts leave the button.
 */
#include "ui/SRButton.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "core/audio/AudioManager.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/SRScaleBar.h"

namespace {

constexpr const char* kTag = "SRButton";
// Shared by the button colour for coins and by the fallback in GetShadowColorForCurrency.
const engine::Color4B kCoinsShadow(182, 113, 14, 255);

/// The label shadow of a colour; false for colours whose labels have none.
bool shadowForColor(ButtonBGColor color, engine::Color4B* shadow) {
    // When the answer is false the output is left untouched, so a caller must check the result or
    // fill in a colour beforehand.
    switch (color) {
        case kButtonBGColor1:
            *shadow = engine::Color4B(53, 148, 157, 255);
            return true;
        case kButtonBGColor2:
            *shadow = engine::Color4B(131, 145, 9, 255);
            return true;
        case kButtonBGColor3:
            *shadow = kCoinsShadow;
            return true;
        case kButtonBGColor5:
            *shadow = engine::Color4B(0, 0, 0, 50);
            return true;
        case kButtonBGColor7:
            *shadow = engine::Color4B(213, 154, 14, 255);
            return true;
        default:
            return false;
    }
}

// Null and "" both count as absent, so callers can pass either to leave out the icon or the text.
bool isEmpty(const char* text) { return !text || text[0] == '\0'; }

}  // namespace

SRButton* SRButton::create(ButtonBGColor color, const char* frameName, const char* text, const Callback& callback,
                           float width) {
    auto* button = new SRButton();
    if (button->initWithText(color, frameName, text, callback, width)) {
        button->autorelease();
        return button;
    }
    // The new button has one reference and is not yet in the autorelease pool, so this release
    // frees it.
    button->release();
    return nullptr;
}

SRButton* SRButton::create(ButtonBGColor color, engine::Node* normalContent, engine::Node* pressedContent,
                           const Callback& callback, float width) {
    auto* button = new SRButton();
    if (button->initWithContent(color, normalContent, pressedContent, callback, width)) {
        button->autorelease();
        return button;
    }
    button->release();
    return nullptr;
}

SRButton::~SRButton() = default;

// --- currencies ------------------------------------------------------------------------------------

ButtonBGColor SRButton::GetButtonColorForCurrency(CurrencyType currency) {
    // Other currencies get colour 4, which has no entry in shadowForColor, so labels on it have no
    // shadow.
    switch (currency) {
        case kCurrencyCoins:
            return kButtonBGColor3;
        case kCurrencyRunes:
            return kButtonBGColor1;
        case kCurrencyInfluence:
            return kButtonBGColor7;
        default:
            return kButtonBGColor4;
    }
}

// The empty name for other currencies is treated by initWithText as no icon.
std::string SRButton::GetIconForCurrency(CurrencyType currency) {
    switch (currency) {
        case kCurrencyCoins:
            return "gui_coins_02.png";
        case kCurrencyRunes:
            return "gui_rune_02.png";
        case kCurrencyInfluence:
            return "gui_influence_02.png";
        default:
            return std::string();
    }
}

std::string SRButton::GetBigIconForCurrency(CurrencyType currency) {
    switch (currency) {
        case kCurrencyCoins:
            return "gui_coins.png";
        case kCurrencyRunes:
            return "gui_rune.png";
        case kCurrencyInfluence:
            return "gui_influence.png";
        default:
            return std::string();
    }
}

engine::Color4B SRButton::GetShadowColorForCurrency(CurrencyType currency) {
    // Coins and other currencies keep this value. The result of shadowForColor can be ignored
    // below because runes and influence map to colours 1 and 7, which both have a shadow.
    engine::Color4B shadow = kCoinsShadow;
    if (currency == kCurrencyRunes || currency == kCurrencyInfluence)
        shadowForColor(GetButtonColorForCurrency(currency), &shadow);
    return shadow;
}

// --- building --------------------------------------------------------------------------------------

engine::Label* SRButton::CreateButtonLabel(const char* text) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    // Without a localisation manager there is no label, and initWithText then fails if it needs
    // one.
    if (!texts) return nullptr;
    engine::Label* label = texts->CreateLabel(text ? text : "", kFontConfigBold30, engine::TextHAlignment::LEFT, 0);
    if (label) label->setColor(engine::Color3B::WHITE);
    return label;
}

SRButton::Callback SRButton::CreateMenuCallbackWithSound(const Callback& callback) {
    // The callback is captured by copy, so it outlives the caller's reference. The sound is
    // requested before the callback runs, and a button with an empty callback still makes it.
    return [callback](engine::Ref* sender) {
        if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(kSoundFirst, false, 0.f, 1.f);
        if (callback) callback(sender);
    };
}

// Puts the text on the left and the icon on its right, although the icon is passed first. A label
// of 100 x 30 and an icon of 40 x 40 give a row of 144 x 40, with the label at x 0 and the icon at
// x 105, both centred at y 20.
engine::Node* SRButton::PrepareContentFromSpriteAndLabel(engine::Sprite* icon, engine::Label* label) {
    engine::Node* row = engine::Node::create();
    icon->setAnchorPoint(0.f, 0.5f);
    row->addChild(icon);
    label->setColor(engine::Color3B::WHITE);
    label->setAnchorPoint(0.f, 0.5f);
    row->addChild(label);
    const engine::Size& iconSize = icon->getContentSize();
    const engine::Size& labelSize = label->getContentSize();
    // The row counts a gap of 4 while the icon stands 5 after the text, as the game has it.
    engine::Size size(iconSize.width + 4.f + labelSize.width, std::max(iconSize.height, labelSize.height));
    row->setContentSize(size);
    label->setPosition(0.f, size.height / 2.f);
    icon->setPosition(labelSize.width + 5.f, size.height / 2.f);
    return row;
}

bool SRButton::initWithText(ButtonBGColor color, const char* frameName, const char* text, const Callback& callback,
                            float width) {
    // This is logged but is no failure: the button goes on with an empty label as its content.
    if (isEmpty(frameName) && isEmpty(text)) ENGINE_LOG(kTag, "You didn't add any content to this button!");
    // Set here already because ValidateShadowColor reads it, before initWithContent stores it
    // again.
    meColor = color;
    if (!isEmpty(frameName)) {
        mpSprite = engine::Sprite::createWithSpriteFrameName(frameName);
        mpPressedSprite = engine::Sprite::createWithSpriteFrameName(frameName);
        // An icon no atlas lists (logged by the cache) leaves a text button, so callers get a button.
        if (!mpSprite || !mpPressedSprite) mpSprite = mpPressedSprite = nullptr;
    }
    // A label is also made when the icon could not be created, even for an empty text, so the
    // content passed on is not null.
    if (!mpSprite || !isEmpty(text)) {
        mpLabel = CreateButtonLabel(text);
        mpPressedLabel = CreateButtonLabel(text);
        if (!mpLabel || !mpPressedLabel) return false;
        ValidateShadowColor();
    }
    engine::Node* normal = nullptr;
    engine::Node* pressed = nullptr;
    // With both parts a row holds them; a single part is itself the content node.
    if (mpSprite && mpLabel) {
        normal = PrepareContentFromSpriteAndLabel(mpSprite, mpLabel);
        pressed = PrepareContentFromSpriteAndLabel(mpPressedSprite, mpPressedLabel);
    } else if (mpSprite) {
        normal = mpSprite;
        pressed = mpPressedSprite;
    } else {
        normal = mpLabel;
        pressed = mpPressedLabel;
    }
    return initWithContent(color, normal, pressed, callback, width);
}

bool SRButton::initWithContent(ButtonBGColor color, engine::Node* normalContent, engine::Node* pressedContent,
                               const Callback& callback, float width) {
    if (!normalContent || !pressedContent) return false;
    normalContent->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    pressedContent->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    meColor = color;
    mpNormalNode = engine::Node::create();
    mpPressedNode = engine::Node::create();
    // The tag is how SetNewContent and SetMargin find the content again, whatever kind of node it
    // is.
    mpNormalNode->addChild(normalContent, 0, kContentTag);
    mpPressedNode->addChild(pressedContent, 0, kContentTag);

    mfWidth = width;
    // A positive width is taken as it is. Otherwise the bar follows the content: 80 wide with a
    // margin of 20 on both sides gives 120.
    float barWidth = width > 0.f ? width : normalContent->getContentSize().width + 2.f * mfMargin;
    engine::Size size(barWidth, normalContent->getContentSize().height);
    if (CreateBackgrounds(color, barWidth, size)) {
        // The bar's real size replaces the requested one, so the bars are centred again and the
        // looks below take that size. Without bars the button keeps the size worked out from its
        // content and is still created.
        size = mpBackground->getContentSize();
        mpBackground->setPosition(size.width / 2.f, size.height / 2.f);
        mpPressedBackground->setPosition(size.width / 2.f, size.height / 2.f);
    } else {
        ENGINE_ERROR(kTag, "SRButton::create no background bar for colour %d", static_cast<int>(color));
    }

    for (engine::Node* look : {mpNormalNode, mpPressedNode}) {
        look->setContentSize(size);
        look->getChildByTag(kContentTag)->setPosition(size.width / 2.f, size.height / 2.f);
        look->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    }
    // With the middle anchor the pressed look shrinks towards the button's centre.
    mpPressedNode->setScale(0.9f);
    // No disabled look is passed, hence the null.
    return initWithNormalSprite(mpNormalNode, mpPressedNode, nullptr, CreateMenuCallbackWithSound(callback));
}

// Both bars are made before either is stored, so a failure leaves the members and the looks as
// they were. The z of -1 puts a bar behind the content at 0.
bool SRButton::CreateBackgrounds(ButtonBGColor color, float width, const engine::Size& size) {
    SRScaleBar* normal = SRScaleBar::create(color, width);
    SRScaleBar* pressed = SRScaleBar::create(color, width);
    if (!normal || !pressed) return false;
    mpBackground = normal;
    mpPressedBackground = pressed;
    for (SRScaleBar* bar : {mpBackground, mpPressedBackground}) {
        bar->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        bar->setPosition(size.width / 2.f, size.height / 2.f);
    }
    mpNormalNode->addChild(mpBackground, -1);
    mpPressedNode->addChild(mpPressedBackground, -1);
    return true;
}

// --- operations ------------------------------------------------------------------------------------

void SRButton::ValidateShadowColor() {
    if (!mpLabel || !mpPressedLabel) return;
    engine::Color4B shadow;
    bool hasShadow = shadowForColor(meColor, &shadow);
    for (engine::Label* label : {mpLabel, mpPressedLabel}) {
        if (hasShadow)
            label->enableShadow(shadow, engine::Size(2.f, -2.f), 0);
        else
            label->disableEffect();
    }
}

// Changes the text in both looks; the bar's width and the places of label and icon stay as they
// were. A button without labels ignores it.
void SRButton::SetString(std::string text) {
    if (mpLabel) mpLabel->setString(text);
    if (mpPressedLabel) mpPressedLabel->setString(text);
}

// A switched-on button shows its normal look at 0.9, the scale of the pressed look. The early
// return leaves the scale alone when the state does not change.
void SRButton::SetIsSwitchedOn(bool on) {
    if (on == mbSwitchedOn) return;
    mbSwitchedOn = on;
    mpNormalNode->setScale(on ? 0.9f : 1.f);
}

void SRButton::setOpacity(uint8_t opacity) {
    const std::initializer_list<engine::Node*> parts = {mpNormalNode,    mpPressedNode, mpBackground,
                                                        mpSprite,        mpLabel,       mpPressedBackground,
                                                        mpPressedSprite, mpPressedLabel};
    // Which parts exist depends on how the button was made: an icon button has no labels and a
    // text button no sprites.
    for (engine::Node* part : parts) {
        if (part) part->setOpacity(opacity);
    }
    MenuItemSprite::setOpacity(opacity);
}

// Climbs from the node through its parents, so a label deep inside a row is found too. A null node
// gives false.
bool SRButton::IsInButton(const engine::Node* node) const {
    for (const engine::Node* at = node; at; at = at->getParent())
        if (at == this) return true;
    return false;
}

void SRButton::SetNewContent(engine::Node* normalContent, engine::Node* pressedContent) {
    // A missing argument leaves the old content in place in both looks.
    if (!normalContent || !pressedContent || !mpNormalNode || !mpPressedNode) return;
    // Either may be the content it replaces: keep both alive through the swap.
    engine::RefPtr<engine::Node> keepNormal(normalContent);
    engine::RefPtr<engine::Node> keepPressed(pressedContent);
    // The old parts too, until it is known whether they left with the old content.
    const engine::RefPtr<engine::Node> oldParts[] = {mpLabel, mpPressedLabel, mpSprite, mpPressedSprite};
    normalContent->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    pressedContent->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    const std::pair<engine::Node*, engine::Node*> swaps[] = {{mpNormalNode, normalContent},
                                                             {mpPressedNode, pressedContent}};
    for (const auto& [look, content] : swaps) {
        // The old content has to leave first: it may be the very node added next, which needs to
        // be without a parent, and the tag must find one child.
        look->removeChildByTag(kContentTag, true);
        look->addChild(content, 0, kContentTag);
        // The new content is centred in the present look; the bars and the button's size do not
        // follow it.
        content->setPosition(look->getContentSize().width / 2.f, look->getContentSize().height / 2.f);
    }
    // Parts that left with the old content are freed with it.
    if (!IsInButton(mpLabel)) mpLabel = nullptr;
    // Parts reused in the new content stay known. If the old label moves into a new row without
    // the icon, the label pointers remain and the sprite pointers become null, so SetString still
    // works and setOpacity skips the icons.
    if (!IsInButton(mpPressedLabel)) mpPressedLabel = nullptr;
    if (!IsInButton(mpSprite)) mpSprite = nullptr;
    if (!IsInButton(mpPressedSprite)) mpPressedSprite = nullptr;
}

void SRButton::SetNewBGColor(ButtonBGColor color) {
    if (color == meColor) return;
    meColor = color;
    // Read before the bars are removed, so that the new ones keep the same width.
    float width = mpBackground ? mpBackground->getContentSize().width : getContentSize().width;
    if (mpBackground) mpBackground->removeFromParentAndCleanup(true);
    if (mpPressedBackground) mpPressedBackground->removeFromParentAndCleanup(true);
    // Cleared because CreateBackgrounds stores nothing when it fails, and the old pointers would
    // then refer to removed bars.
    mpBackground = mpPressedBackground = nullptr;
    if (!CreateBackgrounds(color, width, mpNormalNode->getContentSize()))
        ENGINE_ERROR(kTag, "SRButton::SetNewBGColor no background bar for colour %d", static_cast<int>(color));
    // meColor is already the new colour here, so the labels get the matching shadow.
    ValidateShadowColor();
}

void SRButton::SetMargin(float margin) {
    // A button created with a fixed width ignores margins.
    if (!mpNormalNode || !mpPressedNode || mfWidth != 0.f) return;
    margin = std::max(0.f, margin);
    if (margin == mfMargin) return;
    // Stored before the check for bars, so without them the margin is kept but nothing is laid
    // out.
    mfMargin = margin;
    engine::Node* normal = mpNormalNode->getChildByTag(kContentTag);
    engine::Node* pressed = mpPressedNode->getChildByTag(kContentTag);
    if (!normal || !pressed || !mpBackground || !mpPressedBackground) return;

    // Content 80 wide with a margin raised from 20 to 30 takes the bars from 120 to 140.
    float width = normal->getContentSize().width + 2.f * mfMargin;
    mpBackground->SetWidth(width);
    mpPressedBackground->SetWidth(width);
    // Read back after the change, so that everything is centred on the size the bar really has.
    engine::Size size = mpBackground->getContentSize();
    engine::Vec2 centre(size.width / 2.f, size.height / 2.f);
    const std::initializer_list<engine::Node*> centred = {normal, pressed, mpBackground, mpPressedBackground};
    for (engine::Node* node : centred) node->setPosition(centre);
    for (engine::Node* look : {mpNormalNode, mpPressedNode}) {
        look->setContentSize(size);
        look->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    }
    // The button's own size has to follow the bar as well, and the looks are then centred in it.
    setContentSize(size);
    mpNormalNode->setPosition(centre);
    mpPressedNode->setPosition(centre);
}

// Goes through the same wrapper as at creation, so a replaced callback keeps the click sound.
void SRButton::SetCallback(const Callback& callback) { setCallback(CreateMenuCallbackWithSound(callback)); }

// Changes the button's own size and centres the looks in it; looks, bars and content keep their
// sizes. A button of 120 x 60 resized to 200 x 100 has its looks at (100, 50).
void SRButton::Resize(const engine::Size& size) {
    setContentSize(size);
    mpNormalNode->setPosition(size.width / 2.f, size.height / 2.f);
    mpPressedNode->setPosition(mpNormalNode->getPosition());
}
