/*
 * Builds the pane for one resource and keeps its prices, sell state, held amount and tile bubble
 * current. create runs init, which lays out the fixed parts and ends with SetEntity; that stores
 * the resource, updates title and icon, and calls Refresh to rebuild the button contents and the
 * counter. A later change of stock or value shows only after another refresh. The touch listener
 * exists only while input is enabled, and the bubble it opens hangs in the running scene, not
 * under this pane, so RemoveBubble has to clear it.
 */
#include "shop/ResourceInfoNode.h"

#include <algorithm>
#include <string>

#include "core/localisation/LocalisationManager.h"
#include "data/ResourceDefinition.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "shop/ShopCellParts.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScaleBar.h"
#include "village/definition/VillageDefinition.h"

using engine::Size;
using engine::Vec2;

namespace {
const engine::Color3B kCaptionColor(110, 71, 42);
constexpr float kSellCaptionY = 240.f;
constexpr float kSellButtonY = 180.f;
constexpr float kBuyCaptionY = 110.f;
constexpr float kBuyButtonY = 50.f;

std::string Text(const std::string& key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

// Returns null when there is no localisation manager or no label, so callers test the result
// before adding it; x and y give the middle of the text.
engine::Label* Caption(const std::string& key, float x, float y) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel(Text(key), kFontConfigBold30) : nullptr;
    if (!label) return nullptr;
    label->setColor(kCaptionColor);
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->setPosition(x, y);
    return label;
}
}  // namespace

ResourceInfoNode* ResourceInfoNode::create(VillageDefinition* village, ResourceDefinition* resource, Callback sell,
                                           Callback buy, const Size& size) {
    auto* pane = new ResourceInfoNode();
    // init can stop halfway. Deleting the pane then works because the pointers the destructor
    // reads start as null and are tested there. On success the pane is autoreleased, so the caller
    // must add it to a parent or retain it.
    if (!pane->init(village, resource, std::move(sell), std::move(buy), size)) {
        delete pane;
        return nullptr;
    }
    pane->autorelease();
    return pane;
}

ResourceInfoNode::~ResourceInfoNode() {
    // The bubble is a child of the scene and would outlive the pane. The listener's functions
    // capture this pane, so it must leave the dispatcher before the pane is gone; the release
    // pairs with the retain in CreateTouchListener.
    RemoveBubble();
    if (mpTouchListener) {
        if (mEventDispatcher) mEventDispatcher->removeEventListener(mpTouchListener);
        mpTouchListener->release();
    }
}

bool ResourceInfoNode::init(VillageDefinition* village, ResourceDefinition* resource, Callback sell, Callback buy,
                            const Size& size) {
    // Not the base's layout: this pane has no requirement strip, picture frame or build button.
    if (!engine::Node::init()) return false;
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (!texts) return false;
    mpVillage = village;
    mSellCallback = std::move(sell);
    mBuyCallback = std::move(buy);
    setContentSize(size);
    mpPanel = SRGUIBackground::create(size, true);
    if (!mpPanel) return false;
    addChild(mpPanel, 0);

    // Placeholder text only: SetEntity at the end of init replaces it when a resource is given.
    mpTitle = texts->CreateLabel(Text("EMPTY"), kFontConfigBold30);
    if (!mpTitle) return false;
    mpTitle->setColor(engine::Color3B::WHITE);
    mpTitle->setAnchorPoint(Vec2(0.f, 0.5f));
    SRScaleBar* top = mpPanel->GetTopRow();
    if (top)
        mpTitle->setPosition(top->getPositionX() + 13.f, top->getPositionY() + top->getContentSize().height * 0.5f);
    addChild(mpTitle, 1);

    mpIcon = engine::Sprite::create();
    mpIcon->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Measured from the title, so the title must be placed first: a title at y 400 puts the icon's
    // centre at 315.
    mpIcon->setPosition(size.width * 0.5f, mpTitle->getPositionY() - 85.f);
    addChild(mpIcon, 2);
    mpMenu = engine::Menu::create();
    mpMenu->setPosition(Vec2::ZERO);
    addChild(mpMenu, 3);

    const float middle = size.width * 0.5f;
    // The village's flags are read only here. A section that is not allowed leaves its caption and
    // button null, which is why Refresh tests the buttons before using them.
    if (village && village->mbResourceSellingEnabled) {
        mpSellCaption = Caption("t_sell_resource", middle, kSellCaptionY);
        if (mpSellCaption) addChild(mpSellCaption, 0);
        // mpResource is still null at this point, so the price starts as an empty text; SetEntity
        // fills it in below. The content is built twice because a node can have only one parent.
        mpSellButton = SRButton::create(
            kButtonBGColor2, PrepareSellButtonContent(), PrepareSellButtonContent(),
            [this](engine::Ref* sender) {
                if (mSellCallback) mSellCallback(sender);
            },
            kButtonWidth);
        if (mpSellButton) {
            mpSellButton->setPosition(middle, kSellButtonY);
            mpMenu->addChild(mpSellButton);
        }
    }
    if (village && village->mbResourceBuyingEnabled) {
        mpBuyCaption = Caption("t_buy_resource", middle, kBuyCaptionY);
        if (mpBuyCaption) addChild(mpBuyCaption, 0);
        mpBuyButton = SRButton::create(
            kButtonBGColor3, PrepareBuyButtonContent(), PrepareBuyButtonContent(),
            [this](engine::Ref* sender) {
                if (mBuyCallback) mBuyCallback(sender);
            },
            kButtonWidth);
        if (mpBuyButton) {
            mpBuyButton->setPosition(middle, kBuyButtonY);
            mpMenu->addChild(mpBuyButton);
        }
    }
    SetEntity(resource);
    return true;
}

void ResourceInfoNode::SetEntity(BaseEntity* entity) {
    // An entity of another type becomes null, just like a null argument. Title and icon then keep
    // what they showed, while Refresh empties the prices and turns selling off.
    mpResource = dynamic_cast<ResourceDefinition*>(entity);
    mpEntity = mpResource;
    if (mpResource) {
        // The resource name is preferred as the text key; the plain name serves only when that one
        // is empty.
        mpTitle->setString(Text(mpResource->msResourceName.empty() ? mpResource->msName : mpResource->msResourceName));
        if (engine::SpriteFrame* frame =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(mpResource->msIconName))
            mpIcon->setSpriteFrame(frame);
    }
    Refresh();
}

// Returns an empty node rather than null when no label can be made, so the buttons receive a node
// in either case. Otherwise the node takes the size of the label and coin together.
engine::Node* ResourceInfoNode::PriceContent(const std::string& text) {
    engine::Node* content = engine::Node::create();
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel(text, kFontConfigBold30) : nullptr;
    if (!label) return content;
    label->setColor(engine::Color3B::WHITE);
    label->enableShadow(engine::Color4B(0, 0, 0, 50), Size(2.f, -2.f), 0);
    engine::Node* built =
        ShopCellParts::CreateLabelWithIcon(label, engine::Sprite::createWithSpriteFrameName("gui_coins_02.png"));
    content->setContentSize(built->getContentSize());
    content->addChild(built);
    return content;
}

engine::Node* ResourceInfoNode::PrepareBuyButtonContent() {
    return PriceContent(mpResource ? std::to_string(mpResource->miMarketValue) : "");
}

engine::Node* ResourceInfoNode::PrepareSellButtonContent() {
    return PriceContent(mpResource ? "+" + std::to_string(mpResource->miCurrentSellValue) : "");
}

void ResourceInfoNode::Refresh() {
    // New nodes are built on each call instead of changing the old labels, since the price text
    // sits inside nested content that this class keeps no pointer to.
    if (mpBuyButton) mpBuyButton->SetNewContent(PrepareBuyButtonContent(), PrepareBuyButtonContent());
    if (mpSellButton) {
        mpSellButton->SetNewContent(PrepareSellButtonContent(), PrepareSellButtonContent());
        const int held = mpVillage && mpResource ? mpVillage->GetResourceQuantity(mpResource->miResourceID) : 0;
        // Both conditions must hold: with 3 units held and a sell value of 0 the button changes
        // colour and is disabled, and likewise with 0 units at a value of 5. A missing village
        // counts as 0 held.
        const bool sellable = mpResource && held >= 1 && mpResource->miCurrentSellValue >= 1;
        mpSellButton->SetNewBGColor(sellable ? kButtonBGColor2 : kButtonBGColor5);
        mpSellButton->setEnabled(sellable);
    }
    RefreshCounter();
}

void ResourceInfoNode::RefreshCounter() {
    if (!mpVillage || !mpResource || !mpIcon) return;
    const int held = mpVillage->GetResourceQuantity(mpResource->miResourceID);
    if (!mpCounter) {
        mpCounter = SRCounter::create(held, SRCounter::kCounterBackgroundPlain);
        if (!mpCounter) return;
        mpCounter->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        mpIcon->addChild(mpCounter, 1);
    } else {
        mpCounter->SetValue(held, SRCounter::kCounterBackgroundPlain);
    }
    // The counter is a child of the icon, so this is in the icon's own coordinates: near its lower
    // right corner, at (90, 10) for an icon 100 wide. It is set on each call because a new sprite
    // frame can change the icon's size.
    mpCounter->setPosition(mpIcon->getContentSize().width - 10.f, 10.f);
}

void ResourceInfoNode::SetInputEnabled(bool enabled) {
    // Set before the early return, so the menu follows each call. mbInputEnabled starts as false,
    // and a first call with false must still switch the menu off although there is no listener to
    // remove.
    mpMenu->setEnabled(enabled);
    if (enabled == mbInputEnabled) return;
    mbInputEnabled = enabled;
    if (enabled) {
        mpTouchListener = ShopCellParts::CreateTouchListener(
            [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); },
            [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); });
        if (mEventDispatcher) mEventDispatcher->addEventListenerWithSceneGraphPriority(mpTouchListener, this);
    } else if (mpTouchListener) {
        if (mEventDispatcher) mEventDispatcher->removeEventListener(mpTouchListener);
        mpTouchListener->release();
        mpTouchListener = nullptr;
    }
}

bool ResourceInfoNode::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const Vec2 point = touch->getLocation();
    // Returning false leaves the touch unclaimed, so onTouchEnded does not follow for it. The box
    // is in world space to match the touch location.
    if (!mpIcon || !mpResource || !ShopCellParts::WorldBox(mpIcon).containsPoint(point)) return false;
    engine::Node* bubble = ShopCellParts::CreateTileBubble(mpResource, mpVillage, point);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!bubble || !scene) return false;
    RemoveBubble();
    mpBubble = bubble;
    // The pane's own reference keeps mpBubble valid even if the scene drops its children first;
    // RemoveBubble gives it back.
    mpBubble->retain();
    scene->addChild(mpBubble, kBubbleZOrder);
    return true;
}

void ResourceInfoNode::onTouchEnded(engine::Touch*, engine::Event*) { RemoveBubble(); }

void ResourceInfoNode::RemoveBubble() {
    if (!mpBubble) return;
    mpBubble->removeFromParentAndCleanup(true);
    mpBubble->release();
    // Clearing the pointer makes a further call harmless, as when the destructor runs after the
    // touch has ended.
    mpBubble = nullptr;
}
