/*
 * Builds the rows of the in-app store and handles touches on them. A create function goes through
 * make to init, which lays out either a shop row with a button or a confirmation row without one;
 * both call the virtual PrepareRewards, where the subclasses place their own pictures and texts.
 * The layout steps share the member nodes, so they depend on their order: labels and button first,
 * then rewards and texts, then the fitting that measures those texts. Reward nodes carry
 * consecutive tags that match bonus indices, which is how a touch finds the bubble to open.
 */
#include "shop/InAppTableCell.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <limits>
#include <utility>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/BaseEntity.h"
#include "data/Config.h"
#include "data/CurrencyType.h"
#include "data/EntityDefinition.h"
#include "data/InAppDefinition.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "profile/Profile.h"
#include "shop/InAppEvents.h"
#include "shop/InAppsTab.h"
#include "ui/BoxMarkNode.h"
#include "ui/EntityBubble.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"

using engine::Size;
using engine::Vec2;

const engine::Color3B InAppTableCell::DESCRIPTION_TEXT_COLOR(97, 62, 34);

namespace {

constexpr const char* kTag = "InAppTableCell";
constexpr const char* kRuneIcon = "gui_rune_02.png";
constexpr float kTextRotation = -12.f;
constexpr float kGlowScale = 4.f;
constexpr uint8_t kGlowOpacity = 178;
constexpr float kPriceDropDrop = 34.f;
constexpr int kBonusKindCurrency = 1;
constexpr int kBonusKindEntity = 3;
constexpr int kBonusKindDescribed = 4;
// The description's fonts, largest first, that a text too large for its room steps down through.
constexpr std::array<FontConfigType, 4> kDescriptionSteps = {kFontConfigRegular30, kFontConfigRegular24,
                                                             kFontConfigRegular20, kFontConfigRegular18};

bool IsTextOnly(InAppMode mode) {
    switch (mode) {
        case kInAppModeNonConsumable:
        case kInAppModeDailyBundle:
        case kInAppModeRateGame:
        case kInAppModeCrossPromotion:
        case kInAppModeWithoutCell:
        case kInAppModeBundlePurchase:
            return true;
        default:
            return false;
    }
}

std::string Text(const std::string& key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

// The label's ink from bottom to top in its own space: glyphs, not line boxes, are what meet a neighbour.
std::pair<float, float> InkRows(const engine::Label* label) {
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    for (const engine::LabelGlyph& glyph : label->getGlyphs()) {
        if (glyph.ink.size.height <= 0.f) continue;
        low = std::min(low, glyph.ink.getMinY());
        high = std::max(high, glyph.ink.getMaxY());
    }
    if (low > high) return {0.f, label->getContentSize().height};
    return {low, high};
}

// Puts the label's ink bottom at y of its parent.
void PlaceInkBottom(engine::Label* label, float y) {
    const float scale = label->getScaleY();
    const float low = InkRows(label).first;
    // The box bottom lies anchor * height * scale under the position, and the ink starts low *
    // scale above the box bottom. With y 100, anchor 0.5, height 40, scale 1 and low 6, the
    // position is 100 + 20 - 6 = 114: the box starts at 94 and the ink at 100.
    label->setPositionY(y + label->getAnchorPoint().y * label->getContentSize().height * scale - low * scale);
}

float InkTop(const engine::Label* label) {
    const float scale = label->getScaleY();
    return label->getPositionY() - label->getAnchorPoint().y * label->getContentSize().height * scale +
           InkRows(label).second * scale;
}

engine::Label* MakeLabel(const std::string& text, FontConfigType font, engine::TextHAlignment alignment, int width) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->CreateLabel(text, font, alignment, width) : nullptr;
}

}  // namespace

// Shared by the create functions of this class and its subclasses. The setup runs in init, after
// the object is complete, because it calls the virtual PrepareRewards and must reach Cell's
// version. Until autorelease the cell belongs to this function, so a failed init deletes it
// directly and the caller gets null.
template <typename Cell>
Cell* InAppTableCell::make(InAppDefinition* definition, const Size& size, InAppStoreState state, float scale,
                           FontConfigType font, ITableCellDestructionListener* listener) {
    if (!definition) return nullptr;
    auto* cell = new Cell(listener);
    cell->InitListener();
    if (!cell->init(definition, size, state, scale, font)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

InAppTableCell* InAppTableCell::create(InAppDefinition* definition, const Size& size, InAppStoreState state,
                                       float scale, FontConfigType font, ITableCellDestructionListener* listener) {
    return make<InAppTableCell>(definition, size, state, scale, font, listener);
}

// The cell holds its own references to the bubble and the price drop, and both have to be given
// back here. stopAllActions also cancels the bubble's closing timer, whose callback captures this
// cell and would otherwise run after it is gone.
InAppTableCell::~InAppTableCell() {
    if (mpBubble) {
        // Hidden now and taken off on the next frame: the row may go while the scene that holds the
        // bubble is tearing down its children, which must not change under it.
        mpBubble->stopAllActions();
        mpBubble->setVisible(false);
        mpBubble->runAction(engine::RemoveSelf::create(true));
        mpBubble->release();
    }
    if (mpPriceDrop) mpPriceDrop->release();
}

// The bubble is a child of the scene, not of this row, so it would stay on screen when the row
// leaves unless it is closed here.
void InAppTableCell::onExit() {
    CloseBubble();
    TableCell::onExit();
}

void InAppTableCell::RegisterEvents() { registerListener(this, kVRNEventHideInAppBubbles); }

bool InAppTableCell::HandleEvent(const VRNEvent* event) {
    if (event->GetType() == kVRNEventHideInAppBubbles) CloseBubble();
    return false;
}

bool InAppTableCell::init(InAppDefinition* definition, const Size& size, InAppStoreState state, float scale,
                          FontConfigType font) {
    if (!engine::Node::init()) return false;
    mpDefinition = definition;
    mfPriceScale = scale;
    meDescriptionFont = font;
    mbConfirmationLayout = state == kInAppStoreStateConfirmation;
    return mbConfirmationLayout ? PreparePurchaseConfirmation(size) : PrepareInAppCell(size, state);
}

bool InAppTableCell::IsBoughtNonConsumable() const {
    Profile* profile = Profile::GetInstance();
    return mpDefinition && mpDefinition->GetMode() == kInAppModeNonConsumable && profile &&
           profile->IsNonConsumableIAPPurchased(mpDefinition->GetID());
}

std::string InAppTableCell::ButtonIcon() const {
    return mpDefinition->GetMode() == kInAppModeSecondPack ? kRuneIcon : "";
}

// A range test on the enum's order: a mode inserted between these two would be localised too.
// Inside the range msParam2 is treated as a text key; outside it the price string is shown as it
// stands.
bool InAppTableCell::LocalisesPrice() const {
    const InAppMode mode = mpDefinition->GetMode();
    return mode >= kInAppModeSocialLike && mode <= kInAppModeWithoutCell;
}

engine::Node* InAppTableCell::GetButtonContent() const {
    return mpButton ? mpButton->getChildByTag(BUTTON_CONTENT_TAG) : nullptr;
}

// Lays out the text and an optional icon from left to right and grows width as it goes, so the
// finished node can be centred as one piece. A text 80 wide at scale 0.5 with an icon 30 wide at
// scale 1 gives 40 + TEXT_ICON_GAP + 30. An icon that cannot be made is left out and adds no
// width.
engine::Node* InAppTableCell::PrepareTextIconNode(const std::string& text, FontConfigType font, float scale,
                                                  const engine::Color3B& color, const std::string& icon,
                                                  float iconScale) {
    engine::Label* label = MakeLabel(text, font, engine::TextHAlignment::LEFT, 0);
    if (!label) return nullptr;
    const float middle = BUTTON_SIZE.height / 2.f;
    engine::Node* node = engine::Node::create();
    label->setScale(scale);
    label->setColor(color);
    label->setAnchorPoint(0.f, 0.5f);
    label->setPosition(0.f, middle);
    node->addChild(label);
    float width = label->getContentSize().width * scale;
    if (!icon.empty()) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(icon)) {
            sprite->setScale(iconScale);
            sprite->setAnchorPoint(0.f, 0.5f);
            sprite->setPosition(width + TEXT_ICON_GAP, middle);
            node->addChild(sprite);
            width += TEXT_ICON_GAP + sprite->getContentSize().width * iconScale;
        }
    }
    node->setContentSize(Size(width, BUTTON_SIZE.height));
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return node;
}

// Takes its size from the background, so the reward nodes come out equally large whatever their
// picture measures, and the spacing in the bundle row relies on that. No background means no node,
// while a missing picture leaves the background alone.
engine::Node* InAppTableCell::PrepareRewardNode(const std::string& frame) {
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("store_ico_bg.png");
    if (!background) return nullptr;
    const Size size = background->getContentSize();
    engine::Node* node = engine::Node::create();
    node->setContentSize(size);
    background->setPosition(size.width / 2.f, size.height / 2.f);
    node->addChild(background, 0, REWARD_BACKGROUND_TAG);
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame)) {
        picture->setPosition(size.width / 2.f, size.height / 2.f);
        node->addChild(picture, 1);
    }
    return node;
}

engine::Node* InAppTableCell::PrepareLoadingNode(const std::string& animation) {
    engine::AnimationNode* loading = engine::AnimationNode::create(animation);
    if (!loading) return nullptr;
    loading->playSection("01", true);
    engine::Node* node = engine::Node::create();
    const Size size = loading->getContentSize();
    node->setContentSize(size);
    loading->setPosition(size.width / 2.f, size.height / 2.f);
    node->addChild(loading);
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return node;
}

// Gives null for the confirmation state and for an animation or label that cannot be created; both
// callers then leave the button empty. A failed store shows the buy text in place of a price, and
// for a bought entry the bought text wins over localise.
engine::Node* InAppTableCell::PrepareButtonContent(InAppStoreState state, bool bought, bool localise,
                                                   const std::string& icon) {
    std::string text;
    switch (state) {
        case kInAppStoreStateConnecting: {
            engine::Node* loading = PrepareLoadingNode(LOADING_ANIMATION);
            // The wheel is drawn larger than a button: it keeps inside the button's rim.
            const float height = loading ? loading->getContentSize().height : 0.f;
            const float room = BUTTON_SIZE.height - 2.f * BUTTON_MARGIN;
            // A missing wheel counts as height 0, so setScale is not reached as long as the room
            // is not negative. A wheel 90 high in a room of 60 is scaled by 60 / 90, about 0.67.
            if (height > room) loading->setScale(room / height);
            return loading;
        }
        case kInAppStoreStateFailed:
            text = Text("sh_buy");
            break;
        case kInAppStoreStateReady:
        case kInAppStoreStateAvailable:
            if (bought)
                text = Text("bought_button");
            else
                text = localise ? Text(mpDefinition->msParam2) : mpDefinition->msParam2;
            break;
        default:
            return nullptr;
    }
    return PrepareTextIconNode(text, kFontConfigBold40, mfPriceScale, engine::Color3B::WHITE, icon, 1.f);
}

engine::Node* InAppTableCell::PrepareBadge() {
    if (mpDefinition->miSale > 0) {
        engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("store_badge_ico_01.png");
        if (!badge) return nullptr;
        // Its texts stand on the badge, which stands on the row's corner.
        BoxMarkNode::Attach(badge, engine::BoxMark::FRAME);
        const Size size = badge->getContentSize();
        char percent[16];
        std::snprintf(percent, sizeof(percent), "%i%%", mpDefinition->miSale);
        engine::Label* sale = MakeLabel(percent, kFontConfigBold30, engine::TextHAlignment::CENTER, 0);
        engine::Label* discount =
            MakeLabel(Text("inapp_discount"), kFontConfigBold18, engine::TextHAlignment::CENTER, 0);
        // Texts wider than the badge shrink to its inner width.
        const float inner = 0.8f * size.width;
        float saleScale = 1.12f;
        if (sale && sale->getContentSize().width * saleScale > inner) saleScale = inner / sale->getContentSize().width;
        float discountScale = 1.f;
        if (discount && discount->getContentSize().width > inner)
            discountScale = inner / discount->getContentSize().width;
        const float saleHeight = sale ? sale->getContentSize().height * saleScale : 0.f;
        const float discountHeight = discount ? discount->getContentSize().height * discountScale : 0.f;
        // The two lines are centred as one block. On a badge 100 high with lines of 30 and 20 the
        // block's top is 50 + 25 = 75, the sale line centres at 60 and the discount line at 75 -
        // 30 - 10 = 35. A missing label counts as 0, and the other one is centred alone.
        const float top = size.height / 2.f + (saleHeight + discountHeight) / 2.f;
        if (sale) {
            sale->setScale(saleScale);
            sale->setRotation(kTextRotation);
            sale->setPosition(size.width / 2.f, top - saleHeight / 2.f);
            badge->addChild(sale, 1);
        }
        if (discount) {
            discount->setScale(discountScale);
            discount->setRotation(kTextRotation);
            discount->setPosition(size.width / 2.f, top - saleHeight - discountHeight / 2.f);
            badge->addChild(discount, 1);
        }
        return badge;
    }
    if (mpDefinition->mbPopular) return engine::Sprite::createWithSpriteFrameName("store_badge_ico_02.png");
    return nullptr;
}

// miOriginalPrice is the id of another in-app entry, not an amount: the struck-out text is that
// entry's msParam2. A negative id is no error, while an id without an entry, or a missing config,
// is logged and the row goes without the price drop.
engine::Node* InAppTableCell::PreparePriceDrop() {
    if (mpDefinition->miOriginalPrice < 0) return nullptr;  // a sale without a former price to show
    Config* config = Config::GetInstance();
    InAppDefinition* former = config ? config->GetInAppsDefinition(mpDefinition->miOriginalPrice) : nullptr;
    if (!former) {
        engine::log(kTag, engine::LogLevel::Warning, "in-app %d on sale names no former entry %d",
                    mpDefinition->GetID(), mpDefinition->miOriginalPrice);
        return nullptr;
    }
    engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("store_price_drop_01.png");
    if (!plate) return nullptr;
    const Size size = plate->getContentSize();
    const Vec2 middle(size.width / 2.f, size.height / 2.f);
    engine::Node* node = engine::Node::create();
    node->setContentSize(size);
    plate->setPosition(middle);
    node->addChild(plate, 0);
    if (engine::Node* price =
            PrepareTextIconNode(former->msParam2, kFontConfigBold30, mfPriceScale, DESCRIPTION_TEXT_COLOR,
                                mpDefinition->mbDownloadable ? "" : kRuneIcon, 0.85f)) {
        price->setPosition(middle);
        node->addChild(price, 1);
    }
    if (engine::Sprite* strike = engine::Sprite::createWithSpriteFrameName("store_price_drop_02.png")) {
        strike->setPosition(middle);
        node->addChild(strike, 2);
    }
    node->setRotation(kTextRotation);
    return node;
}

// Creates the nodes without adding them; AddBaseChildren does that later. The glow may be missing,
// but later steps use both labels without a test, so their absence ends the setup. The description
// starts empty because PrepareRewards fills it.
bool InAppTableCell::PrepareTexts(bool wrapped) {
    mpGlow = engine::Sprite::createWithSpriteFrameName("stor_glow_01.png");
    if (mpGlow) {
        mpGlow->setScale(kGlowScale);
        mpGlow->setOpacity(kGlowOpacity);
    }
    mpAmountLabel = MakeLabel("0", kFontConfigBold40, engine::TextHAlignment::CENTER, 0);
    mpDescriptionLabel = MakeLabel("", meDescriptionFont, engine::TextHAlignment::CENTER,
                                   wrapped ? static_cast<int>(BUTTON_SIZE.width) : 0);
    if (!mpAmountLabel || !mpDescriptionLabel) return false;
    mpAmountLabel->setColor(DESCRIPTION_TEXT_COLOR);
    mpDescriptionLabel->setColor(DESCRIPTION_TEXT_COLOR);
    mpRewardsContainer = engine::Node::create();
    return true;
}

void InAppTableCell::AddBaseChildren(engine::Node* frame) {
    if (frame) addChild(frame);
    if (mpGlow) addChild(mpGlow);
    addChild(mpAmountLabel);
    addChild(mpDescriptionLabel);
    addChild(mpRewardsContainer);
}

bool InAppTableCell::PrepareInAppCell(const Size& size, InAppStoreState state) {
    setContentSize(size);
    const InAppMode mode = mpDefinition->GetMode();
    const char* corner = "tile_border_05.png";
    const char* edge = "tile_border_06.png";
    ButtonBGColor base = mode == kInAppModeSecondPack ? kButtonBGColor1 : kButtonBGColor2;
    const bool textOnly = IsTextOnly(mode);
    const bool bought = IsBoughtNonConsumable();

    mpBadge = PrepareBadge();
    if (mpBadge) {
        const Size badge = mpBadge->getContentSize();
        mpBadge->setPosition(badge.width / 2.f - 12.f, size.height - badge.height / 2.f + 16.f);
    }
    if (mpDefinition->miSale > 0) {
        base = kButtonBGColor3;
        mpPriceDrop = PreparePriceDrop();
        // Retained because the node may stay without a parent until the store is ready; the
        // destructor releases it.
        if (mpPriceDrop) mpPriceDrop->retain();
    }
    if (mpDefinition->mbBest) {
        corner = "tile_border_16.png";
        edge = "tile_border_17.png";
        if (engine::Sprite* ribbon = engine::Sprite::createWithSpriteFrameName("tile_border_18.png")) {
            mpBestNode = engine::Node::create();
            mpBestNode->setContentSize(ribbon->getContentSize());
            ribbon->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            mpBestNode->addChild(ribbon);
        }
        base = kButtonBGColor8;
    }
    SRScale9Node* frame = SRScale9Node::create(corner, edge, "", size);

    if (!PrepareTexts(textOnly)) return false;

    // Bought outranks the rest, then the two social modes; the colour gathered in base applies to
    // the remaining rows. There a best entry's colour has already replaced the sale's.
    meButtonColor = bought                           ? kButtonBGColor5
                    : mode == kInAppModeSocialLike   ? kButtonBGColor6
                    : mode == kInAppModeSocialFollow ? kButtonBGColor10
                                                     : base;
    mpButton = SRScaleBar::create(meButtonColor, BUTTON_SIZE.width);
    if (!mpButton) return false;
    const Size buttonSize = mpButton->getContentSize();
    mpButton->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    const float buttonX = size.width - BUTTON_MARGIN - BUTTON_SIZE.width / 2.f;
    mpButton->setPosition(buttonX, buttonSize.height / 2.f + BUTTON_MARGIN);
    if (engine::Node* content = PrepareButtonContent(state, bought, LocalisesPrice(), ButtonIcon())) {
        content->setPosition(buttonSize.width / 2.f, buttonSize.height / 2.f);
        mpButton->addChild(content, 1, BUTTON_CONTENT_TAG);
    }
    if (mpGlow) mpGlow->setPosition(buttonX, 0.66f * size.height);

    if (textOnly) {
        mpAmountLabel->setVisible(false);
        mpDescriptionLabel->setPosition(buttonX, 0.72f * size.height);
    } else {
        const float amountHeight = mpAmountLabel->getContentSize().height;
        // Starting places for labels that still lack their final text. On a row 150 high with an
        // amount 40 high they are 150 - 8 - 20 = 122 and 122 - 24 = 98. StackAmountOverDescription
        // later replaces both heights when the amount is visible, but keeps the horizontal place.
        const float amountY = size.height - 8.f - amountHeight / 2.f;
        mpAmountLabel->setPosition(buttonX, amountY);
        mpDescriptionLabel->setPosition(buttonX, amountY - 0.6f * amountHeight);
    }

    AddBaseChildren(frame);
    if (mpBestNode) addChild(mpBestNode);
    if (mpBadge) addChild(mpBadge);
    addChild(mpButton);
    if (mpPriceDrop) {
        // Placed even when it is not added yet, because ChangeCellState adds it later without
        // setting a position.
        mpPriceDrop->setPosition(buttonX - BUTTON_SIZE.width / 2.f + 25.f - mpPriceDrop->getContentSize().width,
                                 mpButton->getPositionY() - kPriceDropDrop);
        if (state == kInAppStoreStateReady || state == kInAppStoreStateAvailable) addChild(mpPriceDrop);
    }
    // Runs after the button and price drop have their places, because an override may move them,
    // and before the fitting, which needs the final text.
    if (!PrepareRewards()) return false;
    FitDescription();
    if (!textOnly && mpAmountLabel->isVisible()) StackAmountOverDescription();
    // A text wider than the button, centred over it, would pass the row's end: it ends 8 inside.
    if (mpDescriptionLabel && !textOnly) {
        // Measured after the fitting, because a font change alters the width. On a row 600 wide
        // the limit is 592, so a text ending at 610 moves 18 to the left.
        const engine::Rect box = mpDescriptionLabel->getBoundingBox();
        if (const float over = box.getMaxX() - (size.width - 8.f); over > 0.f)
            mpDescriptionLabel->setPositionX(mpDescriptionLabel->getPositionX() - over);
    }
    return true;
}

// Steps the font down until the text fits the height left over the button and, for an unwrapped
// text, the allowed width. A text that starts in the regular 30 font tries 24, 20 and 18. If it is
// then still too large it is wrapped and measured again, and if that does not help it stays as it
// is and a warning is logged.
void InAppTableCell::FitDescription() {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (!texts || !mpDescriptionLabel) return;
    const Size row = getContentSize();
    const float room = row.height - BUTTON_SIZE.height;
    // An unwrapped text, centred over the button, also keeps inside the row's right edge.
    float width = mpDescriptionLabel->getMaxLineWidth() <= 0.f ? BUTTON_SIZE.width + 2.f * BUTTON_MARGIN : 0.f;
    auto tooLarge = [&] {
        const Size text = mpDescriptionLabel->getContentSize();
        return text.height > room || (width > 0.f && text.width > width);
    };
    while (tooLarge()) {
        // Finds the largest step under the current font. This relies on the table running from
        // large to small and on the FontConfigType values having the same order.
        auto next = std::find_if(kDescriptionSteps.begin(), kDescriptionSteps.end(),
                                 [this](FontConfigType f) { return f < meDescriptionFont; });
        if (next == kDescriptionSteps.end() && width > 0.f) {
            // Too wide on one line even in the smallest font: it wraps to the room's width instead.
            mpDescriptionLabel->setMaxLineWidth(width);
            // A width of 0 switches the width test off, so the loop checks the height alone from
            // here on and this branch runs at most once.
            width = 0.f;
            continue;
        }
        if (next == kDescriptionSteps.end()) {
            engine::log(kTag, engine::LogLevel::Warning, "the description of in-app %d is too large even in font %d",
                        mpDefinition->GetID(), static_cast<int>(meDescriptionFont));
            return;
        }
        meDescriptionFont = *next;
        texts->SetLabelFontConfig(mpDescriptionLabel, meDescriptionFont);
    }
}

// Stacks from the button upwards, with kGap between the inked parts, and repeats with a smaller
// description font until the amount's box is inside the row. A new font moves the ink, so both
// labels are placed again in each round.
void InAppTableCell::StackAmountOverDescription() {
    static constexpr float kGap = 3.f;
    LocalisationManager* texts = LocalisationManager::GetInstance();
    const float buttonTop = mpButton->getPositionY() + mpButton->getContentSize().height / 2.f;
    // The amount's whole box, not only its ink, keeps inside the row.
    const float top = getContentSize().height - kGap;
    auto amountTop = [this] {
        return mpAmountLabel->getPositionY() + (1.f - mpAmountLabel->getAnchorPoint().y) *
                                                   mpAmountLabel->getContentSize().height * mpAmountLabel->getScaleY();
    };
    for (;;) {
        // The description just over the button, the amount just over the description.
        PlaceInkBottom(mpDescriptionLabel, buttonTop + kGap);
        const float amountBottom = InkTop(mpDescriptionLabel) + kGap;
        PlaceInkBottom(mpAmountLabel, amountBottom);
        if (amountTop() <= top || !texts) return;
        auto next = std::find_if(kDescriptionSteps.begin(), kDescriptionSteps.end(),
                                 [this](FontConfigType f) { return f < meDescriptionFont; });
        if (next == kDescriptionSteps.end()) {
            // Still too tall in the smallest font (a wrapped description): the amount shrinks into the rest.
            const float above = mpAmountLabel->getContentSize().height - InkRows(mpAmountLabel).first;
            if (above > 0.f && top > amountBottom) {
                mpAmountLabel->setScale((top - amountBottom) / above);
                PlaceInkBottom(mpAmountLabel, amountBottom);
            }
            return;
        }
        meDescriptionFont = *next;
        texts->SetLabelFontConfig(mpDescriptionLabel, meDescriptionFont);
    }
}

// Swaps the button's content for the new state. The old content goes first because
// GetButtonContent finds it by tag, and two children with the same tag could not be told apart. A
// confirmation row has no button and ignores the call.
void InAppTableCell::ChangeCellState(InAppStoreState state) {
    if (!mpButton) return;
    if (engine::Node* old = GetButtonContent()) old->removeFromParentAndCleanup(true);
    if (engine::Node* content = PrepareButtonContent(state, IsBoughtNonConsumable(), LocalisesPrice(), ButtonIcon())) {
        const Size buttonSize = mpButton->getContentSize();
        content->setPosition(buttonSize.width / 2.f, buttonSize.height / 2.f);
        mpButton->addChild(content, 1, BUTTON_CONTENT_TAG);
    }
    // The parent test keeps the price drop from being added twice when the row becomes ready
    // again. Once added it stays, also when the state goes back to connecting or failed.
    if (mpPriceDrop && !mpPriceDrop->getParent() &&
        (state == kInAppStoreStateReady || state == kInAppStoreStateAvailable))
        addChild(mpPriceDrop);
}

// Makes no button, badge or price drop, which is why the touch methods test mpButton. The font
// given to create is replaced by the regular 30 one. PrepareRewards also places the texts here,
// because mbConfirmationLayout is already set.
bool InAppTableCell::PreparePurchaseConfirmation(const Size& size) {
    setContentSize(size);
    const bool textOnly = IsTextOnly(mpDefinition->GetMode());
    SRScale9Node* frame = SRScale9Node::create("tile_border_05.png", "tile_border_06.png", "", size);
    meDescriptionFont = kFontConfigRegular30;
    if (!PrepareTexts(textOnly)) return false;
    const float frameWidth = frame ? frame->getContentSize().width : size.width;
    if (mpGlow) mpGlow->setPosition(frameWidth - 8.f - mpGlow->getBoundingBox().size.width / 2.f, size.height / 2.f);
    AddBaseChildren(frame);
    return PrepareRewards();
}

// Reads the labels' sizes, so the texts have to be set and fitted before. A text-only entry gets
// its description standing on the row's middle line with its end 8 inside the row; the others get
// the amount over that line and the description under it.
void InAppTableCell::PlaceConfirmationTexts() {
    const Size size = getContentSize();
    const Size amount = mpAmountLabel->getContentSize();
    const Size description = mpDescriptionLabel->getContentSize();
    const float right = size.width - 8.f;
    if (IsTextOnly(mpDefinition->GetMode())) {
        mpAmountLabel->setVisible(false);
        mpDescriptionLabel->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        mpDescriptionLabel->setPosition(right - description.width / 2.f, size.height / 2.f);
    } else {
        const float glowX = mpGlow ? mpGlow->getPositionX() : right;
        mpAmountLabel->setPosition(glowX, size.height / 2.f + amount.height / 2.f);
        // Centred under the amount, unless that would put its end past the row's.
        const float x = std::min(glowX, right - description.width * (1.f - mpDescriptionLabel->getAnchorPoint().x));
        mpDescriptionLabel->setPosition(x, size.height / 2.f - description.height / 2.f);
    }
}

bool InAppTableCell::PrepareRewards() {
    // This layout shows one picture and the amount of the first bonus, so both lists need an
    // entry; otherwise the whole row fails and create returns null.
    if (mpDefinition->mvParam1.empty() || mpDefinition->mvPngFilename.empty()) return false;
    mpAmountLabel->setString(std::to_string(mpDefinition->mvParam1.front().miAmount));
    mpDescriptionLabel->setString(Text(mpDefinition->msDesc));
    engine::Node* reward = PrepareRewardNode(mpDefinition->mvPngFilename.front());
    if (!reward) return false;
    mpRewardsContainer->addChild(reward, 0, REWARD_TAG);
    mpRewardsContainer->setContentSize(reward->getContentSize());
    mpRewardsContainer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    mpRewardsContainer->setPosition(REWARD_MARGIN,
                                    (getContentSize().height - mpRewardsContainer->getContentSize().height) / 2.f);
    // The texts are known now: the confirmation places them by their sizes.
    if (mbConfirmationLayout) {
        FitDescription();
        PlaceConfirmationTexts();
    }
    return true;
}

// Picture and bonus go by the same index. An index outside mvParam1 is accepted and gives the
// picture without a counter, so an entry with three pictures and two bonuses still builds, with
// the last one uncounted.
engine::Node* InAppTableCell::PrepareCountedRewardNode(const std::string& frame, int bonus) {
    engine::Node* node = PrepareRewardNode(frame);
    if (!node) return nullptr;
    if (bonus >= 0 && bonus < static_cast<int>(mpDefinition->mvParam1.size())) {
        if (SRCounter* counter =
                SRCounter::create(mpDefinition->mvParam1[bonus].miAmount, SRCounter::kCounterBackgroundPlain)) {
            counter->setAnchorPoint(Vec2::ANCHOR_BOTTOM_RIGHT);
            counter->setPosition(node->getContentSize().width, 8.f);
            node->addChild(counter, 2);
        }
    }
    return node;
}

// Touch points are taken in the parent's coordinates, the space the row's own position is given
// in. Without a parent the point counts as being in the row's own space.
Vec2 InAppTableCell::ToWorld(const Vec2& point) const {
    return getParent() ? getParent()->convertToWorldSpace(point) : convertToWorldSpace(point);
}

Vec2 InAppTableCell::ToNode(const engine::Node* node, const Vec2& point) const {
    return node->convertToNodeSpace(ToWorld(point));
}

bool InAppTableCell::IsButtonClicked(const Vec2& point) const {
    if (!mpButton) return false;
    return mpButton->getBoundingBox().containsPoint(ToNode(this, point));
}

bool InAppTableCell::onTouchBegan(const Vec2& point) {
    if (!mpButton) return false;
    if (IsButtonClicked(point) && !IsBoughtNonConsumable()) {
        mpButton->setScale(0.9f);
        return true;
    }
    mpButton->setScale(1.f);
    return false;
}

bool InAppTableCell::onTouchEnded(const Vec2& point) {
    // Restored before the hit test below, because the bounding box follows the scale and a pressed
    // button would be a smaller target.
    if (mpButton) mpButton->setScale(1.f);
    if (mpRewardsContainer) {
        const Vec2 local = ToNode(mpRewardsContainer, point);
        // Walks the tags upwards from REWARD_TAG and stops at the first one missing, so a gap in
        // the numbering would hide the rewards after it. The index found is also the bonus index
        // passed to OpenBubble.
        for (int index = 0;; ++index) {
            engine::Node* reward = mpRewardsContainer->getChildByTag(REWARD_TAG + index);
            if (!reward) break;
            if (reward->getBoundingBox().containsPoint(local)) {
                OpenBubble(index, ToWorld(point));
                break;
            }
        }
    }
    return IsButtonClicked(point) && !IsBoughtNonConsumable();
}

// Text keys follow the bonus kind: an entity named axe uses axe and axe_desc, a described bonus of
// an entry with msDesc pack uses pack_name and pack_desc, and runes use fixed keys. Other kinds
// and other currencies open nothing and leave a bubble that is already open alone. The index is
// tested because a picture can exist without a bonus.
void InAppTableCell::OpenBubble(int bonus, const Vec2& world) {
    if (bonus < 0 || bonus >= static_cast<int>(mpDefinition->mvParam1.size())) return;
    const BonusDesc& desc = mpDefinition->mvParam1[bonus];
    std::string name;
    std::string text;
    if (desc.miKind == kBonusKindEntity) {
        Config* config = Config::GetInstance();
        EntityDefinition* entity = config ? config->GetEntityDefinition(desc.miValue) : nullptr;
        if (!entity) return;
        name = entity->msName;
        text = entity->msName + "_desc";
    } else if (desc.miKind == kBonusKindDescribed) {
        name = mpDefinition->msDesc + "_name";
        text = mpDefinition->msDesc + "_desc";
    } else if (desc.miKind == kBonusKindCurrency && desc.miValue == kCurrencyRunes) {
        name = "p_rune";
        text = "p_rune_desc";
    } else {
        return;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    sendEvent(new VRNEventHideInAppBubbles());
    // Releases this row's previous bubble before the pointer is overwritten; otherwise its
    // reference would be lost.
    CloseBubble();
    mpBubble = EntityBubble::create(Text(name), Text(text), false);
    if (!mpBubble) return;
    mpBubble->retain();
    mpBubble->setPosition(scene->convertToNodeSpace(world));
    scene->addChild(mpBubble, INT_MAX);
    mpBubble->fadeIn();
    // The timer captures this row but runs on the bubble, which lives in the scene. This works
    // because CloseBubble and the destructor stop the bubble's actions before they let go of it.
    mpBubble->runAction(engine::Sequence::create(engine::DelayTime::create(BUBBLE_SECONDS),
                                                 engine::CallFunc::create([this] { CloseBubble(); }), nullptr));
}

// The member is cleared first, so a second call finds nothing and the reference is released once.
// The actions are stopped before the fade, because stopping them afterwards could cut the fade off
// as well.
void InAppTableCell::CloseBubble() {
    if (!mpBubble) return;
    EntityBubble* bubble = mpBubble;
    mpBubble = nullptr;
    bubble->stopAllActions();
    bubble->fadeOut();
    bubble->release();
}

InAppTableBundleCell* InAppTableBundleCell::create(InAppDefinition* definition, const Size& size, InAppStoreState state,
                                                   float scale, FontConfigType font,
                                                   ITableCellDestructionListener* listener) {
    return make<InAppTableBundleCell>(definition, size, state, scale, font, listener);
}

// Shows the pictures side by side, with the count of the bonus at the same index, and a
// description without the amount. One picture that cannot be built fails the row, but an empty
// bonus list is accepted, unlike in the base version.
bool InAppTableBundleCell::PrepareRewards() {
    const std::vector<std::string>& pictures = mpDefinition->mvPngFilename;
    if (pictures.empty()) return false;
    float width = 0.f;
    float height = 0.f;
    for (size_t i = 0; i < pictures.size(); ++i) {
        engine::Node* reward = PrepareCountedRewardNode(pictures[i], static_cast<int>(i));
        if (!reward) return false;
        const Size size = reward->getContentSize();
        reward->setPosition(static_cast<float>(i) * (size.width + 6.f), 0.f);
        mpRewardsContainer->addChild(reward, 0, REWARD_TAG + static_cast<int>(i));
        // The last picture decides the width: three nodes 100 wide stand at 0, 106 and 212, giving
        // 212 + 100 = 312.
        width = static_cast<float>(i) * (size.width + 6.f) + size.width;
        height = std::max(height, size.height);
    }
    const Size row = getContentSize();
    mpRewardsContainer->setContentSize(Size(width, height));
    mpRewardsContainer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    mpRewardsContainer->setPosition(REWARD_MARGIN, (row.height - height) / 2.f);

    mpAmountLabel->setVisible(false);
    // Wrapping is set before the text is measured, since the sizes read below depend on it. It
    // also makes FitDescription test the height alone.
    mpDescriptionLabel->setMaxLineWidth(DESCRIPTION_WIDTH);
    mpDescriptionLabel->setString(Text(mpDefinition->msDesc));
    const Size description = mpDescriptionLabel->getContentSize();
    if (mbConfirmationLayout) {
        mpDescriptionLabel->setAnchorPoint(Vec2::ANCHOR_BOTTOM_RIGHT);
        mpDescriptionLabel->setPosition(row.width - 8.f, (row.height - description.height) / 2.f);
    } else {
        mpDescriptionLabel->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
        mpDescriptionLabel->setPosition(row.width - 8.f,
                                        BUTTON_SIZE.height + 8.f + (row.height - BUTTON_SIZE.height - 8.f) / 2.f);
    }
    if (mpGlow) {
        const float glowWidth = mpGlow->getContentSize().width;
        // Stretches the glow to the text: a glow 50 wide behind a text 200 wide gets 4. The
        // content width is unscaled, so the earlier scale does not matter, and a width of 0 is
        // skipped to avoid a division by zero.
        if (glowWidth > 0.f) mpGlow->setScaleX(description.width / glowWidth);
        const engine::Rect box = mpDescriptionLabel->getBoundingBox();
        mpGlow->setPosition(box.getMidX(), box.getMidY());
    }
    return true;
}

InAppTableNonRewardCell* InAppTableNonRewardCell::create(InAppDefinition* definition, const Size& size,
                                                         InAppStoreState state, float scale, FontConfigType font,
                                                         ITableCellDestructionListener* listener) {
    return make<InAppTableNonRewardCell>(definition, size, state, scale, font, listener);
}

// Needs a picture but no bonus, so mvParam1 is not read here. A touch on the picture still calls
// OpenBubble, whose range test ends it when the entry has no bonus.
bool InAppTableNonRewardCell::PrepareRewards() {
    if (mpDefinition->mvPngFilename.empty()) return false;
    const Size row = getContentSize();
    mpAmountLabel->setVisible(false);
    mpDescriptionLabel->setString(Text(mpDefinition->msDesc));
    if (mbConfirmationLayout) {
        mpDescriptionLabel->setAnchorPoint(Vec2::ANCHOR_BOTTOM_RIGHT);
        mpDescriptionLabel->setPosition(row.width - 8.f,
                                        (row.height - mpDescriptionLabel->getContentSize().height) / 2.f);
    } else {
        mpDescriptionLabel->setPosition(row.width - BUTTON_MARGIN - BUTTON_SIZE.width / 2.f, 0.72f * row.height);
    }
    engine::Node* reward = PrepareRewardNode(mpDefinition->mvPngFilename.front());
    if (!reward) return false;
    mpRewardsContainer->addChild(reward, 0, REWARD_TAG);
    mpRewardsContainer->setContentSize(reward->getContentSize());
    mpRewardsContainer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    mpRewardsContainer->setPosition(REWARD_MARGIN, (row.height - reward->getContentSize().height) / 2.f);
    return true;
}

// One picture with up to two bonus pictures gets the narrow width; one picture with three, or two
// pictures with none, takes the wide one. The definition is read without a null test, so create
// tests it first.
Size InAppTablePrivateOfferCell::SizeFor(const InAppDefinition* definition) {
    const bool narrow = definition->mvPngFilename.size() <= 1 && definition->mvBonusPng.size() <= 2;
    return Size(narrow ? InAppsTab::ONE_TIME_OFFER_NARROW_CELL_WIDTH : InAppsTab::ONE_TIME_OFFER_WIDE_CELL_WIDTH,
                InAppsTab::ONE_TIME_OFFER_CELL_HEIGHT);
}

InAppTablePrivateOfferCell* InAppTablePrivateOfferCell::create(InAppDefinition* definition, InAppStoreState state,
                                                               float scale, FontConfigType font,
                                                               ITableCellDestructionListener* listener) {
    if (!definition) return nullptr;
    return make<InAppTablePrivateOfferCell>(definition, SizeFor(definition), state, scale, font, listener);
}

// Gives the same gap before, between and after the nodes. Two nodes 60 wide between 0 and 300
// leave 180 for three gaps, so they stand at 60 and 180. Nodes too wide for the range get a
// negative gap and overlap; an empty list divides by 1 and places nothing. The positions are meant
// as left edges.
void InAppTablePrivateOfferCell::Spread(const std::vector<engine::Node*>& nodes, float left, float right, float y) {
    float total = 0.f;
    for (engine::Node* node : nodes) total += node->getContentSize().width;
    const float gap = (right - left - total) / static_cast<float>(nodes.size() + 1);
    float x = left + gap;
    for (engine::Node* node : nodes) {
        node->setPosition(x, y);
        x += node->getContentSize().width + gap;
    }
}

// Builds the offer from the bottom up: bonus pictures, their heading, then the main pictures
// beside the button. The bonus part comes first in the code because its height decides where the
// main part stands. Pictures and bonuses share one index: with two main pictures, the first bonus
// picture has index 2 in mvParam1 and in the tags.
bool InAppTablePrivateOfferCell::PrepareRewards() {
    const std::vector<std::string>& pictures = mpDefinition->mvPngFilename;
    const std::vector<std::string>& bonusPictures = mpDefinition->mvBonusPng;
    if (pictures.empty()) return false;
    const Size row = getContentSize();
    const int n = static_cast<int>(pictures.size());
    float mainY = REWARD_MARGIN;
    float top = 0.f;
    if (!bonusPictures.empty()) {
        std::vector<engine::Node*> tools;
        float tallest = 0.f;
        for (size_t k = 0; k < bonusPictures.size(); ++k) {
            engine::Node* tool = PrepareCountedRewardNode(bonusPictures[k], n + static_cast<int>(k));
            if (!tool) return false;
            mpRewardsContainer->addChild(tool, 0, REWARD_TAG + n + static_cast<int>(k));
            tools.push_back(tool);
            tallest = std::max(tallest, tool->getContentSize().height);
        }
        Spread(tools, 0.f, row.width, REWARD_MARGIN);
        const float labelY = tallest + REWARD_MARGIN + 12.f;
        float labelHeight = 0.f;
        if (engine::Label* label =
                MakeLabel(Text("inapp_free_tools"), kFontConfigRegular24, engine::TextHAlignment::CENTER, 0)) {
            label->setColor(DESCRIPTION_TEXT_COLOR);
            label->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
            label->setPosition(row.width / 2.f, labelY);
            mpRewardsContainer->addChild(label);
            labelHeight = label->getContentSize().height;
        }
        // With a margin of 10, tallest 80 and a heading 24 high, the heading stands at 102 and the
        // main part at 102 + 24 + 12 = 138. Without bonus pictures mainY stays at the margin.
        mainY = labelY + labelHeight + 12.f;
    }
    // The button has a middle anchor, so half the button height is added to bring its lower edge
    // to mainY. A confirmation row has no button to move.
    if (mpButton) mpButton->setPositionY(mainY + BUTTON_SIZE.height / 2.f);

    mpAmountLabel->setVisible(false);
    mpDescriptionLabel->setMaxLineWidth(BUTTON_SIZE.width);
    mpDescriptionLabel->setString(Text(mpDefinition->msDesc));
    mpDescriptionLabel->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    mpDescriptionLabel->setPosition(row.width - 8.f - BUTTON_SIZE.width / 2.f,
                                    (mbConfirmationLayout ? 0.75f : 0.86f) * row.height);
    if (mpGlow) mpGlow->setPosition(mpDescriptionLabel->getPosition());

    std::vector<engine::Node*> rewards;
    for (int i = 0; i < n; ++i) {
        engine::Node* reward = PrepareCountedRewardNode(pictures[static_cast<size_t>(i)], i);
        if (!reward) return false;
        mpRewardsContainer->addChild(reward, 0, REWARD_TAG + i);
        rewards.push_back(reward);
        top = std::max(top, reward->getContentSize().height);
    }
    Spread(rewards, 0.f, row.width - 8.f - BUTTON_SIZE.width, mainY);
    mpRewardsContainer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // The container sits at the row's origin, so the positions worked out above in row coordinates
    // also hold inside it.
    mpRewardsContainer->setPosition(0.f, 0.f);
    mpRewardsContainer->setContentSize(Size(row.width, mainY + top));
    // The button was moved above, so the height PrepareInAppCell gave the price drop is out of
    // date; its horizontal place is kept.
    if (mpPriceDrop && mpButton)
        mpPriceDrop->setPositionY(mpButton->getPositionY() - kPriceDropDrop +
                                  mpPriceDrop->getContentSize().height / 2.f);
    return true;
}
