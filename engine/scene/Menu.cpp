/*
 * Turns one touch at a time into the selection and activation of child items, and can line those
 * items up in a column or row. The listener registered at init feeds four handlers: began claims a
 * touch and starts tracking, moved shifts the selection, ended activates and cancelled only
 * unselects. They share the selected item and the tracked touch, each held by a retain that needs
 * one matching release. Unselecting an item may run code that changes the menu, so the selection
 * is cleared before that call and a local reference keeps the menu alive.
 */
#include "engine/scene/Menu.h"

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/MenuItem.h"

namespace engine {

namespace {
constexpr float kDefaultPadding = 5.f;

/// Places `child` so that its scaled box has its bottom-left corner at `bottomLeft`.
void placeBox(Node* child, const Vec2& bottomLeft) {
    // With the anchor ignored, the position already is the bottom-left corner.
    if (child->isIgnoreAnchorPointForPosition()) {
        child->setPosition(bottomLeft);
        return;
    }
    Size box = child->getScaledContentSize();
    const Vec2& anchor = child->getAnchorPoint();
    // A 40 by 20 box with anchor (0.5, 0.5) and its corner wanted at (-20, 5) gets position (0,
    // 15).
    child->setPosition(bottomLeft.x + box.width * anchor.x, bottomLeft.y + box.height * anchor.y);
}
}  // namespace

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray({item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

Menu::~Menu() {
    safeRelease(mSelectedItem);
    safeRelease(mTrackedTouch);
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    // The anchor is ignored, so the menu's origin lands on this point and items laid out around
    // (0, 0) are centred there.
    setPosition(win.width / 2.f, win.height / 2.f);
    // Fading or tinting a menu fades or tints its items.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    for (MenuItem* item : items)
        if (item) addChild(item);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The lambdas hold a plain pointer to the menu and retain nothing, so the listener must not
    // call them after the menu is gone.
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    return mEventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

void Menu::setEnabled(bool enabled) {
    mEnabled = enabled;
    if (!enabled && mState == State::TRACKING_TOUCH) {
        RefPtr<Menu> self(this);
        stopTracking();
    }
}

// --- touches ---------------------------------------------------------------------------------

bool Menu::isShownInTree() const {
    // A node's own flag says nothing about its ancestors, so one hidden ancestor is enough to hide
    // the menu.
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

MenuItem* Menu::getItemForTouch(Touch* touch) const {
    // Bounding boxes of the children are in the menu's space, so the touch is converted once,
    // before the loop.
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    const std::vector<Node*>& children = getChildren();
    // Topmost drawn first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // Skipped children do not block the search: a disabled item on top lets an enabled one
        // beneath it take the touch.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->getBoundingBox().containsPoint(point)) return item;
    }
    return nullptr;
}

void Menu::setSelection(MenuItem* item) {
    // Moves within the same item stop here, so it does not receive selected() again and again.
    if (item == mSelectedItem) return;
    MenuItem* old = mSelectedItem;
    // Cleared before unselected() runs: if that call removes the old item, removeChild no longer
    // finds it selected and does not unselect it a second time.
    mSelectedItem = nullptr;
    if (old) {
        old->unselected();
        old->release();
    }
    if (item) {
        item->retain();
        mSelectedItem = item;
        item->selected();
    }
}

void Menu::stopTracking() {
    MenuItem* item = mSelectedItem;
    mSelectedItem = nullptr;
    // Back to waiting before the item is told, so a nested setEnabled(false) or onExit does not
    // stop the tracking twice.
    mState = State::WAITING;
    safeRelease(mTrackedTouch);
    if (item) {
        item->unselected();
        item->release();
    }
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (!mEnabled || !isShownInTree()) return false;
    RefPtr<Menu> self(this);
    if (mState == State::TRACKING_TOUCH) {
        // One finger at a time. A tracked touch that ended while the menu could not see it (it
        // was hidden or paused) would otherwise keep the menu busy for good.
        if (mTrackedTouch && mTrackedTouch != touch && mEventDispatcher->isTouchActive(mTrackedTouch)) return false;
        stopTracking();
    }
    MenuItem* item = getItemForTouch(touch);
    // A touch that misses the items is not claimed, and the menu stays in the waiting state.
    if (!item) return false;
    mState = State::TRACKING_TOUCH;
    touch->retain();
    mTrackedTouch = touch;
    setSelection(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (mState != State::TRACKING_TOUCH || !mTrackedTouch || mTrackedTouch->getID() != touch->getID()) return;
    RefPtr<Menu> self(this);
    // Sliding off an item clears the selection but tracking goes on, so sliding back, or onto
    // another item, selects again.
    setSelection(mEnabled && isShownInTree() ? getItemForTouch(touch) : nullptr);
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (mState != State::TRACKING_TOUCH || !mTrackedTouch || mTrackedTouch->getID() != touch->getID()) return;
    RefPtr<Menu> self(this);
    // Where the touch ends counts, even when no move reported the last stretch. A hidden menu
    // activates nothing.
    setSelection(mEnabled && isShownInTree() ? getItemForTouch(touch) : nullptr);
    // This reference is taken before the member's retain is released, so the item survives until
    // activation is over. The state is reset before the callbacks too, leaving the menu ready for
    // a new touch while they run.
    RefPtr<MenuItem> pressed(mSelectedItem);
    safeRelease(mSelectedItem);
    safeRelease(mTrackedTouch);
    mState = State::WAITING;
    if (!pressed) return;
    pressed->unselected();
    // Unselecting may have taken the item away.
    if (pressed->getParent() == this) pressed->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (mState != State::TRACKING_TOUCH || !mTrackedTouch || mTrackedTouch->getID() != touch->getID()) return;
    RefPtr<Menu> self(this);
    stopTracking();
}

// --- children, life ---------------------------------------------------------------------------

void Menu::removeChild(Node* child, bool cleanup) {
    // The item is unselected while it is still a child. Tracking is left running, so the same
    // touch can move on to another item.
    if (child && child == mSelectedItem) {
        RefPtr<Menu> self(this);
        MenuItem* item = mSelectedItem;
        mSelectedItem = nullptr;
        item->unselected();
        item->release();
    }
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    if (mSelectedItem) {
        RefPtr<Menu> self(this);
        MenuItem* item = mSelectedItem;
        mSelectedItem = nullptr;
        item->unselected();
        item->release();
    }
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void Menu::onExit() {
    // Tracking is dropped before the base class exits, so the menu does not leave with an item
    // still pressed.
    if (mState == State::TRACKING_TOUCH) stopTracking();
    Layer::onExit();
}

// --- layout ------------------------------------------------------------------------------------

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const std::vector<Node*> children = getChildren();
    if (children.empty()) return;
    // Starting at minus one padding cancels the extra one the loop adds. Heights 20 and 30 with
    // padding 5 give 55, so the top is 27.5 and the boxes span 27.5 to 7.5 and 2.5 to -27.5.
    // Hidden children take up room as well.
    float height = -padding;
    for (Node* child : children) height += child->getScaledContentSize().height + padding;
    float top = height / 2.f;
    for (Node* child : children) {
        Size box = child->getScaledContentSize();
        placeBox(child, Vec2(-box.width / 2.f, top - box.height));
        top -= box.height + padding;
    }
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<Node*> children = getChildren();
    if (children.empty()) return;
    // Same sum along x: widths 40 and 60 with padding 10 give 110, so the boxes start at -55 and
    // -5 and the row ends at 55.
    float width = -padding;
    for (Node* child : children) width += child->getScaledContentSize().width + padding;
    float left = -width / 2.f;
    for (Node* child : children) {
        Size box = child->getScaledContentSize();
        placeBox(child, Vec2(left, -box.height / 2.f));
        left += box.width + padding;
    }
}

}  // namespace engine
