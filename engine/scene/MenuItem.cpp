/*
 * Keeps the pressed and enabled state of clickable nodes, runs their callbacks and swaps the child
 * nodes that serve as their looks. State arrives through selected(), unselected(), setEnabled()
 * and activate(); the base class records it, and the subclasses turn it into a visible image, a
 * label colour or calls on sub-items. A look is checked by canAdopt(), added as a child and
 * aligned by placeAtOrigin(). The look pointers are raw and rely on the child list's reference,
 * while the toggle also retains its sub-items, because those not shown have no parent here.
 */
#include "engine/scene/MenuItem.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr const char* kTag = "MenuItem";

/// A look that already belongs to another parent cannot become ours.
bool canAdopt(const Node* owner, const Node* image) {
    // Null passes so that a look can be cleared, and a node already under `owner` passes so that
    // it can fill a second slot. Anything else must be refused here: addChild() silently ignores a
    // node that has a parent, which would leave a pointer to a look that is not our child.
    if (!image || !image->getParent() || image->getParent() == owner) return true;
    ENGINE_WARN(kTag, "a menu item's look already has a parent; ignored");
    return false;
}
}  // namespace

// --- MenuItem --------------------------------------------------------------------------------

MenuItem::MenuItem() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

MenuItem* MenuItem::create() { return create(Callback()); }

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    if (item->initWithCallback(callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::initWithCallback(const Callback& callback) {
    // Not the virtual init(): subclasses' init() call this one.
    if (!Node::init()) return false;
    mCallback = callback;
    return true;
}

void MenuItem::activate() {
    // An item without a callback does nothing; calling an empty std::function would throw.
    if (!mEnabled || !mCallback) return;
    // The callback may replace itself or remove this item from its menu.
    Callback callback = mCallback;
    RefPtr<MenuItem> self(this);
    callback(this);
}

void MenuItem::selected() { mSelected = true; }

void MenuItem::unselected() { mSelected = false; }

void MenuItem::setEnabled(bool enabled) { mEnabled = enabled; }

// Uses position, size and anchor, not scale or rotation: a 40x20 item at (100, 50) with its anchor
// in the middle gives a box from (80, 40) to (120, 60).
Rect MenuItem::rect() const {
    return Rect(mPosition.x - mContentSize.width * mAnchorPoint.x, mPosition.y - mContentSize.height * mAnchorPoint.y,
                mContentSize.width, mContentSize.height);
}

// A 40x20 child anchored at its middle goes to (20, 10), so its unscaled box starts at (0, 0). The
// position depends on the child's size, so this must run again when that size changes.
void MenuItem::placeAtOrigin(Node* child) {
    // The look keeps its own anchor, so that a scaled pressed look shrinks about it.
    if (child->isIgnoreAnchorPointForPosition())
        child->setPosition(Vec2::ZERO);
    else
        child->setPosition(child->getAnchorPointInPoints());
}

// --- MenuItemSprite --------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, Callback());
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    auto* item = new MenuItemSprite();
    if (item->initWithNormalSprite(normal, selected, disabled, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    // Fading or tinting the item fades or tints its looks.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot || !canAdopt(this, image)) return;
    Node* old = slot;
    // The slot is updated before the test at the end, so that test sees the looks still in use. If
    // A is both normal and selected look and B replaces the selected one, A still equals
    // mNormalImage and stays a child.
    slot = image;
    if (image) {
        if (image->getParent() != this) addChild(image);
        placeAtOrigin(image);
    }
    // One node may serve as two looks: keep it while another slot still uses it.
    if (old && old != mNormalImage && old != mSelectedImage && old != mDisabledImage) removeChild(old, true);
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(mNormalImage, image);
    // Clearing the normal look leaves the item's last size in place.
    if (mNormalImage) setContentSize(mNormalImage->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(mSelectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(mDisabledImage, image);
    updateImagesVisibility();
}

// The disabled look wins over the selected one; where the matching look is missing, the normal
// look stands in.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = mNormalImage;
    if (!mEnabled && mDisabledImage)
        shown = mDisabledImage;
    else if (mEnabled && mSelected && mSelectedImage)
        shown = mSelectedImage;
    // Hide first, then show: `shown` is itself in this list, perhaps twice.
    for (Node* image : {mNormalImage, mSelectedImage, mDisabledImage})
        if (image) image->setVisible(false);
    if (shown) shown->setVisible(true);
}

void MenuItemSprite::selected() {
    // The base call comes first because the choice of look reads mSelected.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// --- MenuItemLabel ---------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, Callback()); }

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    auto* item = new MenuItemLabel();
    if (item->initWithLabel(label, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    // The item's colour and opacity reach the label, so the disabled colour shows on it.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    // A refused label leaves the current one in place.
    if (label == mLabel || !canAdopt(this, label)) return;
    Node* old = mLabel;
    mLabel = label;
    if (label) {
        if (label->getParent() != this) addChild(label);
        updateSizeFromLabel();
    }
    if (old) removeChild(old, true);
}

void MenuItemLabel::updateSizeFromLabel() {
    if (!mLabel) return;
    setContentSize(mLabel->getContentSize());
    // The anchor offset follows the size: when a middle-anchored label grows from 40 to 60 wide,
    // its x goes from 20 to 30 and its left edge stays at 0.
    placeAtOrigin(mLabel);
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    mDisabledColor = color;
    // mColorBackup is left alone, so enabling the item still brings back its earlier colour.
    if (!mEnabled) setColor(color);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Disabling twice must not reach the backup below, or the disabled colour would be saved as
    // the item's own.
    if (enabled == mEnabled) return;
    if (!enabled) {
        mColorBackup = getColor();
        // The colour multiplies into the label's: with the default 126, a label channel of 200
        // shows as 200 * 126 / 255 = 98.
        setColor(mDisabledColor);
    } else {
        setColor(mColorBackup);
    }
    MenuItem::setEnabled(enabled);
}

// --- MenuItemToggle --------------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    return createWithCallback(Callback(), std::vector<MenuItem*>{item});
}

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback, const std::vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle();
    if (toggle->initWithCallback(callback, items)) {
        toggle->autorelease();
        return toggle;
    }
    delete toggle;
    return nullptr;
}

MenuItemToggle::~MenuItemToggle() {
    // Gives back the references taken in addSubItem(). The shown item has a second one from the
    // child list, which ~Node() releases afterwards.
    for (MenuItem* item : mSubItems) item->release();
}

bool MenuItemToggle::initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback)) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    for (MenuItem* item : items)
        if (item) addSubItem(item);
    // Changes nothing if the first item is already shown by addSubItem(); with no items the index
    // is out of range and ignored.
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    item->retain();
    mSubItems.push_back(item);
    // While nothing is shown, each added item is tried, so the first one that can be adopted
    // appears.
    if (!mShown) setSelectedIndex(static_cast<unsigned int>(mSubItems.size() - 1));
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return mSelectedIndex < mSubItems.size() ? mSubItems[mSelectedIndex] : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= mSubItems.size()) return;
    MenuItem* item = mSubItems[index];
    // The same node may be listed twice in a row; it is already our child, so just the index
    // moves.
    if (item == mShown) {
        mSelectedIndex = index;
        return;
    }
    // Checked before any change, so a refusal keeps both the old index and the old item.
    if (!canAdopt(this, item)) return;
    mSelectedIndex = index;
    // No cleanup: the outgoing item keeps its actions and schedules for when it is shown again,
    // and our own reference keeps it alive.
    if (mShown) removeChild(mShown, false);
    mShown = item;
    addChild(item);
    setContentSize(item->getContentSize());
    placeAtOrigin(item);
}

void MenuItemToggle::activate() {
    // Steps before the base call, so the callback already reads the new index; with three items, 2
    // wraps to (2 + 1) % 3 = 0. The enabled test is repeated because the base class makes its own
    // too late to stop the step. The sub-items' own callbacks are not run.
    if (mEnabled && !mSubItems.empty())
        setSelectedIndex(static_cast<unsigned int>((mSelectedIndex + 1) % mSubItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (mShown) mShown->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (mShown) mShown->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden sub-items are told too, so that they have the right state when their turn comes.
    for (MenuItem* item : mSubItems) item->setEnabled(enabled);
}

}  // namespace engine
