/*
 * Shows a box with a building's title, description and running bonus beside a tapped point,
 * together with a swap and a paint button. The init builds the box, chooses its side of the point,
 * adds the buttons and shifts both into the free screen area. Child positions are relative to the
 * tapped point, so the placing counts on the node's origin lying there. The menu starts hidden and
 * fadeIn shows it. The touch handlers light the buttons, and releasing or cancelling a touch fades
 * the menu out and removes it.
 */
#include "village/buildings/VillageBuildingMenu.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/MathHelper.h"
#include "core/time/TimeManager.h"
#include "data/BonusDesc.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "menus/BottomMenuBar.h"
#include "ui/FingerPointer.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"
#include "ui/TimerLabel.h"
#include "ui/popups/PopupFrame.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace {
const engine::Color3B kTextColor(97, 62, 34);
const engine::Color3B kBonusLabelColor(113, 92, 38);
const engine::Color3B kTimerColor(229, 112, 15);
constexpr float kRowGap = 5.f;
constexpr float kPanelPadding = 30.f;
constexpr float kTopBarHeight = 63.f;
// The box may reach this far under the top bar: with a window height of 640 the free area ends at
// 640 - 63 + 15 = 592.
constexpr float kTopBarOverlap = 15.f;
constexpr float kArrowInset = 20.f;
constexpr float kButtonSize = 68.f;
constexpr int kClickSound = 1;

void PlayClick() {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(kClickSound));
}

// The node's rectangle in its parent's space from its position, anchor and size.
engine::Rect PlacedRect(const engine::Node* node) {
    // Scale and rotation are not considered. Position (10, 0), anchor (0.5, 0) and size 100 by 40
    // give x from -40 to 60 and y from 0 to 40.
    const engine::Size size = node->getContentSize();
    const engine::Vec2 anchor = node->getAnchorPoint();
    const engine::Vec2 position = node->getPosition();
    return engine::Rect(position.x - anchor.x * size.width, position.y - anchor.y * size.height, size.width,
                        size.height);
}

// The rectangle is taken by value, so the caller's own stays unchanged.
engine::Rect Moved(engine::Rect rect, const engine::Vec2& by) {
    rect.origin.x += by.x;
    rect.origin.y += by.y;
    return rect;
}
}  // namespace

VillageBuildingMenu* VillageBuildingMenu::create(const engine::Vec2& screenPoint, EntityDefinition* entity,
                                                 VillageDefinition* village) {
    auto* menu = new VillageBuildingMenu();
    if (!menu->init(screenPoint, entity, village)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

VillageBuildingMenu::~VillageBuildingMenu() = default;

// The order matters: the bonus time decides what the box contains, the box's size decides its
// side, and the side decides how the buttons are arranged. A null entity or a failed box or button
// row makes the init fail; a null village is allowed and counts as id 0.
bool VillageBuildingMenu::init(const engine::Vec2& screenPoint, EntityDefinition* entity, VillageDefinition* village) {
    if (!Node::init() || !entity) return false;
    mpEntity = entity;
    mpVillageDefinition = village;
    msTitle = popupframe::Text(entity->msName);
    char key[256];
    std::snprintf(key, sizeof key, "%s_desc", entity->msName.c_str());
    msDescription = popupframe::Text(key);
    const TimeManager* time = TimeManager::getInstance();
    const int villageId = village ? village->GetVillageID() : 0;
    mfBonusSecondsLeft = time ? time->getSecondsLeft(VillageScene::GetBuildingBonusTag(entity->miID, villageId)) : -1.f;
    // Every negative time becomes exactly -1, because createLabelBox compares with that value to
    // see whether a bonus is running. Zero seconds still count as running.
    if (mfBonusSecondsLeft < 0.f) mfBonusSecondsLeft = -1.f;

    mpLabelBox = createLabelBox();
    if (!mpLabelBox) return false;

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float bottom = BottomMenuBar::BOTTOM_MENU_BAR_HEIGHT;
    const engine::Rect freeArea(0.f, bottom, window.width, window.height - kTopBarHeight - bottom + kTopBarOverlap);

    // Above the point first; the correction of that rectangle says where it fits instead.
    const engine::Size boxSize = mpLabelBox->getContentSize();
    // This trial rectangle is in screen coordinates, while the positions chosen below are relative
    // to the point.
    const engine::Rect above(screenPoint.x - boxSize.width / 2.f, screenPoint.y + kBoxGap, boxSize.width,
                             boxSize.height);
    const engine::Vec2 first = MathHelper::GetCorrectionVectorForRect(above, freeArea);
    engine::Vec2 anchor(0.5f, 0.f);
    engine::Vec2 position(0.f, kBoxGap);
    bool vertical = true;
    // A positive x means the box would stick out on the left. With the point at x 50 and a box 300
    // wide, its left edge is at -100, so the box goes to the right of the point. Sideways overflow
    // is tested before the top, so a point in a corner gets its box beside it.
    if (first.x > 0.f) {
        anchor = engine::Vec2(0.f, 0.5f);
        position = engine::Vec2(kBoxGap, 0.f);
        vertical = false;
    } else if (first.x < 0.f) {
        anchor = engine::Vec2(1.f, 0.5f);
        position = engine::Vec2(-kBoxGap, 0.f);
        vertical = false;
    } else if (first.y < 0.f) {
        // Sticking out at the top puts the box under the point. Sticking out at the bottom has no
        // case here: the box stays above and the final correction lifts it.
        anchor = engine::Vec2(0.5f, 1.f);
        position = engine::Vec2(0.f, -kBoxGap);
    }
    // The anchor is the middle of the edge that faces the point; the arrow is placed by the same
    // value.
    mpLabelBox->setAnchorPoint(anchor);
    mpLabelBox->setPosition(position);
    AddArrowToLabelBox(mpLabelBox, anchor);
    addChild(mpLabelBox, 0, LABEL_BOX_TAG);

    // Above or below the point the buttons stand side by side, clear of the box; beside it, stacked.
    mpButtonsNode = createButtons(vertical);
    if (!mpButtonsNode) return false;
    mpButtonsNode->setAnchorPoint(0.5f, 0.5f);
    mpButtonsNode->setPosition(0.f, 0.f);

    // The nodes are read at each call, so the same function measures the new button row after the
    // old one has been replaced.
    auto wholeOnScreen = [this, &screenPoint] {
        return Moved(PlacedRect(mpButtonsNode).unionWithRect(PlacedRect(mpLabelBox)), screenPoint);
    };
    if (!vertical) {
        const engine::Vec2 sticking = MathHelper::GetCorrectionVectorForRect(wholeOnScreen(), freeArea);
        // With the box beside the point, the stacked buttons and the box together can be too tall
        // for the spot. The buttons are then rebuilt as a row above the box if the bottom sticks
        // out, or below it if the top does.
        if (sticking.y != 0.f) {
            mpButtonsNode = createButtons(true);
            if (!mpButtonsNode) return false;
            mpButtonsNode->setAnchorPoint(0.5f, 0.5f);
            const engine::Rect box = PlacedRect(mpLabelBox);
            const float half = mpButtonsNode->getContentSize().height / 2.f;
            const float x = box.getMidX();
            mpButtonsNode->setPosition(
                x, sticking.y > 0.f ? box.getMaxY() + kBoxGap + half : box.getMinY() - kBoxGap - half);
        }
    }
    const engine::Vec2 correction = MathHelper::GetCorrectionVectorForRect(wholeOnScreen(), freeArea);
    // Box and buttons move by the same vector, which keeps the distance between them. The arrow is
    // a child of the box and moves along.
    mpLabelBox->setPosition(mpLabelBox->getPosition() + correction);
    mpButtonsNode->setPosition(mpButtonsNode->getPosition() + correction);
    setContentSize(PlacedRect(mpButtonsNode).unionWithRect(PlacedRect(mpLabelBox)).size);
    // Added only now, so a first set of buttons that was replaced above never enters the scene.
    addChild(mpButtonsNode);
    // Has to be hidden here, since fadeIn does nothing for a visible menu.
    setVisible(false);
    return true;
}

// The bonus row is built first because its width sets the width at which the description wraps,
// and the wrapped text in turn sets the panel's height. Without the title, the description or the
// panel there is no box, and null is returned.
engine::Node* VillageBuildingMenu::createLabelBox() {
    engine::Node* box = engine::Node::create();
    engine::Label* title =
        popupframe::CreateText(msTitle, kFontConfigBold24, engine::TextHAlignment::CENTER, kTextColor);
    if (!box || !title) return nullptr;
    title->setAnchorPoint(0.5f, 0.5f);

    engine::Node* row = nullptr;
    if (mfBonusSecondsLeft != -1.f) {
        row = engine::Node::create();
        float x = 0.f;
        float height = 0.f;
        std::vector<engine::Node*> bonuses;
        for (const BonusDesc& desc : mpEntity->mvBonuses) {
            engine::Node* node = createBonusNode(desc);
            // Null stands for a bonus that this village cannot use, so it takes no room in the
            // row.
            if (!node) continue;
            node->setAnchorPoint(0.f, 0.f);
            node->setPosition(x, 0.f);
            row->addChild(node, 10);
            x += node->getContentSize().width + kRowGap;
            height = std::max(height, node->getContentSize().height);
        }
        engine::Label* label = popupframe::CreateText(popupframe::Text("t_bonus_village"), kFontConfigBold20,
                                                      engine::TextHAlignment::LEFT, kBonusLabelColor);
        TimerLabel* timer = TimerLabel::create(kFontConfigBold20, mfBonusSecondsLeft, kTimerLabelModeClock, 0);
        // The full row height must be known before the label and timer are centred on it, hence
        // two passes over them. Either may be null.
        for (engine::Node* text : {static_cast<engine::Node*>(label), static_cast<engine::Node*>(timer)})
            if (text) height = std::max(height, text->getContentSize().height);
        if (timer) timer->setColor(kTimerColor);
        popupframe::OutlineBrightAmount(timer);
        for (engine::Node* text : {static_cast<engine::Node*>(label), static_cast<engine::Node*>(timer)}) {
            if (!text) continue;
            text->setAnchorPoint(0.f, 0.5f);
            text->setPosition(x, height / 2.f);
            row->addChild(text, 2);
            x += text->getContentSize().width + kRowGap;
        }
        row->setContentSize(engine::Size(x + kRowGap, height));
        row->setAnchorPoint(0.5f, 0.5f);
        mpBonusRow = row;
    }
    const float rowWidth = row ? row->getContentSize().width : 0.f;
    // The description grows with a wide bonus row but is never wrapped narrower than the minimum.
    mfDescriptionWidth = std::max(kMinDescriptionWidth, rowWidth);
    engine::Label* description =
        popupframe::CreateText(msDescription, kFontConfigRegular18, engine::TextHAlignment::CENTER, kTextColor,
                               static_cast<int>(mfDescriptionWidth));
    if (!description) return nullptr;
    description->setAnchorPoint(0.5f, 0.5f);

    const engine::Size titleSize = title->getContentSize();
    const engine::Size descriptionSize = description->getContentSize();
    // The widest of title, description and row decides: 120, 260 and 300 give 300 + 30 = 330.
    const float width =
        std::max(std::max(titleSize.width, descriptionSize.width) + kPanelPadding, rowWidth + kPanelPadding);
    // The 20 covers the margins of 10 at top and bottom used below. Title 24, description 60 and
    // row 40 give 24 + 60 + 20 + 45 = 149. The description then ends at 149 - 10 - 24 - 60 = 55
    // and the row's top is at 50, which leaves the gap of 5.
    const float height = std::floor(titleSize.height + descriptionSize.height + 20.f +
                                    (row ? row->getContentSize().height + kRowGap : 0.f));
    SRScale9Node* panel = SRScale9Node::create(
        "bonustime_tooltip_01.png", "bonustime_tooltip_05.png", "bonustime_tooltip_03.png", "bonustime_tooltip_02.png",
        "bonustime_tooltip_06.png", "bonustime_tooltip_04.png", engine::Size(width, height));
    if (!panel) return nullptr;
    panel->setAnchorPoint(0.f, 0.f);
    panel->setPosition(0.f, 0.f);
    box->addChild(panel, 0);
    // The box takes the size the panel reports, and the texts are placed by that size.
    box->setContentSize(panel->getContentSize());
    const engine::Size size = box->getContentSize();
    title->setPosition(size.width / 2.f, size.height - 10.f - titleSize.height / 2.f);
    description->setPosition(size.width / 2.f, size.height - 10.f - titleSize.height - descriptionSize.height / 2.f);
    box->addChild(title, 2);
    box->addChild(description, 2);
    if (row) {
        row->setPosition(size.width / 2.f, 10.f + row->getContentSize().height / 2.f);
        box->addChild(row, 4);
    }
    return box;
}

// Puts the arrow on the edge named by the box's anchor and turns it to suit that side. Without the
// sprite the box simply has no arrow.
void VillageBuildingMenu::AddArrowToLabelBox(engine::Node* box, const engine::Vec2& anchor) {
    engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("bonustime_tooltip_07.png");
    if (!box || !arrow) return;
    const engine::Size size = box->getContentSize();
    // Makes the arrow stick out by the inset whatever its height: at height 50 the centre lies 50
    // / 2 - 20 = 5 inside the edge, so the outer end is 20 outside. At height 30 the shift is -5,
    // which puts the centre outside.
    const float shift = arrow->getContentSize().height / 2.f - kArrowInset;
    engine::Vec2 position(anchor.x * size.width, anchor.y * size.height);
    if (anchor.x == 0.f) {
        arrow->setRotation(90.f);
        position.x += shift;
    } else if (anchor.x == 1.f) {
        arrow->setRotation(-90.f);
        position.x -= shift;
    } else if (anchor.y == 0.f) {
        arrow->setRotation(0.f);
        position.y += shift;
    } else {
        arrow->setRotation(180.f);
        position.y -= shift;
    }
    arrow->setAnchorPoint(0.5f, 0.5f);
    arrow->setPosition(position);
    // Between the panel at 0 and the texts at 2, so the arrow covers the panel's edge but no text.
    box->addChild(arrow, 1);
}

// The kind decides how the value is read: as an entity id, a resource id or a currency. Null tells
// the caller to leave the bonus out, while an unknown kind or a missing image gives an empty node.
engine::Node* VillageBuildingMenu::createBonusNode(const BonusDesc& desc) {
    const Config* config = Config::GetInstance();
    engine::Sprite* sprite = nullptr;
    float scale = 1.f;
    switch (desc.miKind) {
        case 3: {
            EntityDefinition* entity = config ? config->GetEntityDefinition(desc.miValue) : nullptr;
            // An entity with an availability count of 0 in this village, or any entity when there
            // is no village, is left out of the row.
            if (!entity || !mpVillageDefinition || mpVillageDefinition->GetEntityAvailabilityCount(desc.miValue) == 0)
                return nullptr;
            sprite = engine::Sprite::createWithSpriteFrameName(entity->msGraphicName + ".png");
            scale = 0.5f;
            break;
        }
        case 2: {
            ResourceDefinition* resource =
                mpVillageDefinition ? mpVillageDefinition->GetAvailableResourceDefinition(desc.miValue) : nullptr;
            if (resource) {
                sprite = engine::Sprite::createWithSpriteFrameName(resource->msIconName);
                scale = 0.5f;
            } else {
                // A resource the village does not have is shown as coins, at full size.
                sprite = engine::Sprite::createWithSpriteFrameName("gui_coins.png");
            }
            break;
        }
        case 1:
            sprite = engine::Sprite::createWithSpriteFrameName(
                SRButton::GetBigIconForCurrency(static_cast<CurrencyType>(desc.miValue)));
            break;
        default:
            return engine::Node::create();
    }
    engine::Node* node = engine::Node::create();
    if (!node) return nullptr;
    if (!sprite) return node;
    sprite->setScale(scale);
    // The node takes the scaled size, so the row leaves room for what is seen: an 80 by 60 image
    // at 0.5 takes 40 by 30.
    const engine::Size size(sprite->getContentSize().width * scale, sprite->getContentSize().height * scale);
    node->setContentSize(size);
    sprite->setAnchorPoint(0.5f, 0.5f);
    sprite->setPosition(size.width / 2.f, size.height / 2.f);
    node->addChild(sprite);
    if (SRCounter* counter = SRCounter::create(desc.miAmount, SRCounter::kCounterBackgroundTile)) {
        counter->setAnchorPoint(0.f, 0.f);
        // Lines the counter up with the icon's right edge: an icon 40 wide and a counter 24 wide
        // put it at x 16.
        counter->setPosition(size.width - counter->getContentSize().width, 0.f);
        node->addChild(counter, 2);
    }
    return node;
}

// Creates both buttons anew in a node of their own and makes them the current ones. The init calls
// it a second time when the stacked form does not fit.
engine::Node* VillageBuildingMenu::createButtons(bool sideBySide) {
    if (mpButtonsNode && mpButtonsNode->getParent() == nullptr) mpButtonsNode = nullptr;
    engine::Node* node = engine::Node::create();
    SRButton* swap = SRButton::create(kButtonBGColor2, "swap_icon.png", "", nullptr, kButtonSize);
    SRButton* paint = SRButton::create(kButtonBGColor2, "paint_icon.png", "", nullptr, kButtonSize);
    if (!node || !swap || !paint) return nullptr;
    // Must be read before the members are overwritten, so that a rebuilt button keeps its
    // predecessor's visibility. The first buttons start visible.
    const bool swapShown = !mpSwapButton || mpSwapButton->isVisible();
    const bool paintShown = !mpPaintButton || mpPaintButton->isVisible();
    mpSwapButton = swap;
    mpPaintButton = paint;
    swap->setVisible(swapShown);
    paint->setVisible(paintShown);
    const engine::Size size = swap->getContentSize();
    swap->setAnchorPoint(0.5f, 0.5f);
    paint->setAnchorPoint(0.5f, 0.5f);
    if (sideBySide) {
        swap->setPosition(size.width / 2.f, size.height / 2.f);
        // The spacing runs from centre to centre, so the node is one button plus one spacing wide.
        paint->setPosition(size.width / 2.f + kButtonSpacing, size.height / 2.f);
        node->setContentSize(engine::Size(size.width + kButtonSpacing, size.height));
    } else {
        // Stacked, the swap button is the upper one because y grows upwards.
        swap->setPosition(size.width / 2.f, size.height / 2.f + kButtonSpacing);
        paint->setPosition(size.width / 2.f, size.height / 2.f);
        node->setContentSize(engine::Size(size.width, size.height + kButtonSpacing));
    }
    node->addChild(swap);
    node->addChild(paint);
    return node;
}

// The button's bounding box is in the space of the buttons node, so the touch is converted to that
// space first. A hidden button is never hit.
bool VillageBuildingMenu::ButtonHit(const SRButton* button, engine::Touch* touch) const {
    if (!button || !button->isVisible() || !mpButtonsNode || !touch) return false;
    return button->getBoundingBox().containsPoint(mpButtonsNode->convertToNodeSpace(touch->getLocation()));
}

// True when the touch starts on a visible button, which then lights up.
bool VillageBuildingMenu::handleOnTouchBegan(engine::Touch* touch) {
    for (SRButton* button : {mpPaintButton, mpSwapButton})
        if (ButtonHit(button, touch)) {
            button->SetIsSwitchedOn(true);
            return true;
        }
    return false;
}

void VillageBuildingMenu::handleOnTouchMoved(engine::Touch* touch) {
    // The light follows the finger: sliding off a button switches it off, and sliding onto the
    // other one lights that instead.
    for (SRButton* button : {mpPaintButton, mpSwapButton})
        if (button && button->isVisible()) button->SetIsSwitchedOn(ButtonHit(button, touch));
}

// What counts is the button under the finger at release, not the one first pressed. The menu
// closes whether or not one was hit; the result tells the caller which it was.
bool VillageBuildingMenu::handleOnTouchEnded(engine::Touch* touch) {
    bool hit = false;
    if (ButtonHit(mpPaintButton, touch)) {
        hit = true;
        onPaintButtonClicked();
    } else if (ButtonHit(mpSwapButton, touch)) {
        hit = true;
        onSwapButtonClicked();
    }
    fadeOutAndCleanup(true);
    return hit;
}

// A cancelled touch closes the menu without running a callback.
void VillageBuildingMenu::handleOnTouchCancelled(engine::Touch*) { fadeOutAndCleanup(true); }

void VillageBuildingMenu::onPaintButtonClicked() {
    // Without a callback the click sound is left out too.
    if (!mPaintCallback) return;
    PlayClick();
    mPaintCallback();
}

void VillageBuildingMenu::onSwapButtonClicked() {
    if (!mSwapCallback) return;
    PlayClick();
    mSwapCallback();
}

// The menu grows from half size to 1.05 and settles at 1, each step taking half the duration. A
// call while it is already visible changes nothing.
void VillageBuildingMenu::fadeIn() {
    if (isVisible()) return;
    setVisible(true);
    setScale(0.5f);
    runAction(engine::Sequence::create(
        engine::ScaleTo::create(FADE_IN_DURATION / 2.f, 1.05f), engine::ScaleTo::create(FADE_IN_DURATION / 2.f, 1.f),
        engine::CallFunc::create([this] {
            sendEvent(new VRNEvent("VRNEventVillageBuildingMenuFadingIn", kVRNEventVillageBuildingMenuFadedIn,
                                   new VRNEventData<VillageBuildingMenu*>(this)));
        }),
        nullptr));
}

// With cleanup the menu is removed at the end; without it the menu is only hidden and can be shown
// again by fadeIn.
void VillageBuildingMenu::fadeOutAndCleanup(bool cleanup) {
    // Ends a fade still in progress, so that two scalings never run against each other.
    stopAllActions();
    std::vector<engine::FiniteTimeAction*> steps;
    // A hidden menu skips the shrinking: with cleanup it is removed without a fade, and without
    // cleanup no step is left to run.
    if (isVisible()) {
        steps.push_back(engine::ScaleTo::create(FADE_OUT_DURATION, 0.5f));
        steps.push_back(engine::Hide::create());
    }
    if (cleanup) steps.push_back(engine::RemoveSelf::create(true));
    if (steps.empty()) return;
    runAction(engine::Sequence::create(steps));
}

// Hiding a button also takes it out of the touch handling, since ButtonHit refuses invisible ones.
void VillageBuildingMenu::setPaintButtonVisible(bool visible) {
    if (mpPaintButton) mpPaintButton->setVisible(visible);
}

void VillageBuildingMenu::setSwapButtonVisible(bool visible) {
    if (mpSwapButton) mpSwapButton->setVisible(visible);
}

// Adds a tapping finger over the paint button and returns it, or null if the button or the finger
// is missing.
engine::Node* VillageBuildingMenu::TutorialSuggestPainting() {
    if (!mpPaintButton) return nullptr;
    mpFingerPointer = FingerPointer::create(-40.f, FingerPointer::kAnimationTap);
    if (!mpFingerPointer) return nullptr;
    engine::Node* parent = mpPaintButton->getParent();
    // The button's position is in the space of the buttons node but the finger becomes a child of
    // the menu, so the point goes through world space.
    const engine::Vec2 world = parent ? parent->convertToWorldSpace(mpPaintButton->getPosition()) : engine::Vec2();
    mpFingerPointer->setPosition(convertToNodeSpace(world));
    // The highest possible z-order keeps the finger in front of the box and the buttons.
    addChild(mpFingerPointer, INT_MAX);
    // Starts transparent so that the fade-in over 0.3 seconds has something to raise.
    mpFingerPointer->setOpacity(0);
    mpFingerPointer->runAction(engine::EaseSineInOut::create(engine::FadeIn::create(0.3f)));
    return mpFingerPointer;
}
