/*
 * Builds the pane once in init and wires its two buttons to hooks that subclasses supply.
 * Everything is placed from the strip's position and the fixed cell sizes, so the cells, grid
 * lines, lock overlay and pointer line up with each other. The build button is placed first
 * because the pointer and the buy button take their positions from it. The buy button's content
 * comes from a virtual method that reads the current entity, so it reflects whichever entity is
 * set when it is called.
 */
#include "ui/InfoNode.h"

#include <algorithm>
#include <string>

#include "core/localisation/LocalisationManager.h"
#include "data/BaseEntity.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"

using engine::Size;
using engine::Vec2;

InfoNode::~InfoNode() = default;

bool InfoNode::init(const Size& size) {
    if (!Node::init()) return false;
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (!texts) return false;
    setContentSize(size);

    SRGUIBackground* background = SRGUIBackground::create(size, true);
    if (!background) return false;
    addChild(background);
    mpTitle = texts->CreateLabel("EMPTY", kFontConfigBold30, engine::TextHAlignment::LEFT, 0);
    mpTitle->setColor(engine::Color3B::WHITE);
    mpTitle->setAnchorPoint(0.f, 0.5f);
    // The title is vertically centred on the background's top row, starting 13 units in from its
    // left end.
    SRScaleBar* top = background->GetTopRow();
    mpTitle->setPosition(top->getPositionX() + 13.f, top->getPositionY() + top->getContentSize().height * 0.5f);
    background->addChild(mpTitle);

    mpStrip = SRScaleBar::create("info_bg_07.png", "info_bg_08.png", "info_bg_09.png", size.width);
    if (!mpStrip) return false;
    addChild(mpStrip, 1);
    const float ownHeight = mpStrip->getContentSize().height;
    // Only the height is stretched, so the content width read further down still holds. A strip 85
    // high, for example, gets a scale of 2; one reporting no height keeps scale 1, which avoids a
    // division by zero.
    mpStrip->setScaleY(ownHeight > 0.f ? kStripHeight / ownHeight : 1.f);
    mpStrip->setPosition(0.f, kStripY);
    const Vec2 strip = mpStrip->getPosition();

    // The index of a cell is row * 5 + column. With the strip at (0, 98), the top row has y = 98 +
    // 170 - 85 = 183 and the bottom row y = 98, so index 7 (row 1, column 2) is at (156, 98).
    mvCellPositions.clear();
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 5; ++column)
            mvCellPositions.emplace_back(strip.x + kCellWidth * column,
                                         strip.y + kStripHeight - kCellHeight - kCellHeight * row);

    mpCellGrid = engine::Node::create();
    // Four dividers separate five columns, at x = 78, 156, 234 and 312. Each is laid out
    // horizontally and turned by 90 degrees about its middle, so its 156 units run from 98 up to
    // 254.
    for (int c = 0; c < 4; ++c) {
        if (SRScaleBar* line = SRScaleBar::create("separating_line_01.png", "separating_line_02.png", 156.f)) {
            line->setRotation(90.f);
            line->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            line->setPosition(strip.x + kCellWidth * (c + 1), strip.y + 78.f);
            mpCellGrid->addChild(line, 3);
        }
    }
    // The divider between the rows is 390 long, five cells of 78, and is centred at x = 195 on the
    // shared edge y = 183.
    if (SRScaleBar* line = SRScaleBar::create("separating_line_01.png", "separating_line_02.png", 390.f)) {
        line->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        line->setPosition(strip.x + 195.f, strip.y + kStripHeight - kCellHeight);
        mpCellGrid->addChild(line, 3);
    }
    mpCellGrid->setVisible(false);
    addChild(mpCellGrid, 3);

    // The overlay has its origin at the strip's lower-left corner, so its children use strip
    // coordinates: y = 85 is half of the strip's 170. It shares order 3 with the grid but is added
    // later, so it draws above it.
    mpLockOverlay = engine::Node::create();
    mpLockOverlay->setVisible(false);
    mpLockOverlay->setPosition(0.f, kStripY);
    addChild(mpLockOverlay, 3);
    const float stripWidth = mpStrip->getContentSize().width;
    mpLockFrame =
        SRScale9Node::create("tile_border_19.png", "tile_border_20.png", "tile_border_21.png", Size(350, 100));
    if (mpLockFrame) {
        mpLockFrame->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        mpLockFrame->setPosition(stripWidth * 0.5f, 85.f);
        mpLockOverlay->addChild(mpLockFrame);
    }
    mpLockIcon = engine::Sprite::createWithSpriteFrameName("gui_lock.png");
    if (mpLockIcon) {
        mpLockIcon->setScale(0.8f);
        mpLockIcon->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
        mpLockIcon->setPosition(stripWidth * 0.5f, 165.f);
        mpLockOverlay->addChild(mpLockIcon);
    }
    // Wrapping at 310 leaves 20 units on either side inside the 350 wide frame.
    mpLockText = texts->CreateLabel("", kFontConfigRegular18, engine::TextHAlignment::CENTER, 310);
    mpLockText->setColor(engine::Color3B(99, 63, 39));
    mpLockText->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    mpLockText->setPosition(stripWidth * 0.5f, 85.f);
    mpLockOverlay->addChild(mpLockText);

    mpMenu = engine::Menu::create();
    mpMenu->setPosition(Vec2::ZERO);
    addChild(mpMenu, 4);
    // The handler holds a plain pointer to this pane, so the button must not fire after the pane
    // is destroyed.
    mpBuildButton = SRButton::create(
        kButtonBGColor2, "", texts->GetValue("sh_build").c_str(), [this](engine::Ref* sender) { BuildClicked(sender); },
        kButtonWidth);
    if (!mpBuildButton) return false;
    mpBuildButton->setPosition(90.f, 50.f);
    mpMenu->addChild(mpBuildButton);

    mpPointerTriangle = engine::Sprite::createWithSpriteFrameName("triangle_bg.png");
    if (mpPointerTriangle) {
        // The triangle hangs below the strip with its top edge on the strip's bottom edge, centred
        // under the build button.
        mpPointerTriangle->setPosition(mpBuildButton->getPositionX(),
                                       strip.y - mpPointerTriangle->getContentSize().height * 0.5f);
        addChild(mpPointerTriangle);
        // The marker exists only when the triangle does, so its getter can return null. Its top is
        // flush with the triangle's top: a marker 20 high is centred at 98 - 10 = 88.
        mpLockedMarker = engine::Sprite::createWithSpriteFrameName("gui_locked.png");
        if (mpLockedMarker) {
            const float triangleHeight = mpPointerTriangle->getContentSize().height;
            mpLockedMarker->setPosition(mpPointerTriangle->getPositionX(),
                                        mpPointerTriangle->getPositionY() + triangleHeight * 0.5f -
                                            mpLockedMarker->getContentSize().height * 0.5f);
            mpLockedMarker->setVisible(false);
            addChild(mpLockedMarker, 5);
        }
    }

    // The content is built twice because a node can have only one parent. While no entity is set,
    // both are empty nodes.
    mpBuyButton = SRButton::create(
        kButtonBGColor3, PrepareBuyButtonContent(), PrepareBuyButtonContent(),
        [this](engine::Ref* sender) { BuyClicked(sender); }, kButtonWidth);
    if (!mpBuyButton) return false;
    // Mirrors the build button with 6 units more margin. With buttons 147 wide in a pane 400 wide,
    // buildLeft is 90 - 73.5 = 16.5, the right margin 22.5 and the centre 400 - 22.5 - 73.5 = 304.
    const float buildLeft = mpBuildButton->getPositionX() - mpBuildButton->getContentSize().width * 0.5f;
    mpBuyButton->setPosition(size.width - (buildLeft + 6.f) - mpBuyButton->getContentSize().width * 0.5f,
                             mpBuildButton->getPositionY());
    mpMenu->addChild(mpBuyButton);

    mpPictureFrame = SRScale9Node::create("tile_01_01.png", "tile_01_02.png", "tile_01_03.png", Size(116, 116));
    if (mpPictureFrame) {
        mpPictureFrame->setPosition(8.f, 281.f);
        addChild(mpPictureFrame, 3);
    }
    return true;
}

// Without an entity the result is an empty node, not null. Otherwise the node is sized to hold
// price, gap and icon: a 60 x 30 price with a 32 x 36 icon gives 97 x 36, with the icon starting
// at x = 65 and both centred at y = 18.
engine::Node* InfoNode::PrepareBuyButtonContent() {
    engine::Node* content = engine::Node::create();
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (!mpEntity || !texts) return content;
    const CurrencyType currency = mpEntity->meCurrency;
    engine::Label* price = texts->CreateLabel(std::to_string(mpEntity->GetBuyNowPrice()), kFontConfigBold30,
                                              engine::TextHAlignment::LEFT, 0);
    price->setColor(engine::Color3B::WHITE);
    price->enableShadow(SRButton::GetShadowColorForCurrency(currency), Size(2.f, -2.f), 0);
    price->setAnchorPoint(0.f, 0.5f);
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(SRButton::GetIconForCurrency(currency));
    const Size priceSize = price->getContentSize();
    const Size iconSize = icon ? icon->getContentSize() : Size();
    const Size size(iconSize.width + 5.f + priceSize.width, std::max(iconSize.height, priceSize.height));
    content->setContentSize(size);
    price->setPosition(0.f, size.height * 0.5f);
    content->addChild(price);
    if (icon) {
        icon->setAnchorPoint(0.f, 0.5f);
        icon->setPosition(priceSize.width + 5.f, size.height * 0.5f);
        content->addChild(icon);
    }
    return content;
}

void InfoNode::BuildClicked(engine::Ref*) { onBuildClicked(); }

void InfoNode::BuyClicked(engine::Ref*) { onBuyClicked(); }
