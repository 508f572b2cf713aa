#pragma once
// Menu items: nodes that a Menu selects while a touch is on them and activates when it ends
// there. Images and labels are plain nodes, so any node can be the look of an item.

#include <functional>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool initWithCallback(const Callback& callback);

    /// Calls the callback with this item as sender, only while enabled.
    virtual void activate();
    /// Pressed look on: a touch is on the item.
    virtual void selected();
    /// Pressed look off.
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    bool isSelected() const { return mSelected; }

    void setCallback(const Callback& callback) { mCallback = callback; }
    const Callback& getCallback() const { return mCallback; }

    /// The item's unscaled box in its parent's space.
    Rect rect() const;

protected:
    MenuItem();
    /// Places `child` so that its box starts at this item's origin, whatever its anchor.
    static void placeAtOrigin(Node* child);

    bool mSelected = false;
    bool mEnabled = true;
    Callback mCallback;
};

/// Normal, selected and disabled looks; the item takes the normal look's size.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return mNormalImage; }
    Node* getSelectedImage() const { return mSelectedImage; }
    Node* getDisabledImage() const { return mDisabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    /// Swaps `slot` for `image` among the children.
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* mNormalImage = nullptr;
    Node* mSelectedImage = nullptr;
    Node* mDisabledImage = nullptr;
};

/// Wraps a label node (any node); a disabled item shows the label in the disabled colour.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, const Callback& callback);
    bool initWithLabel(Node* label, const Callback& callback);

    void setLabel(Node* label);
    Node* getLabel() const { return mLabel; }
    /// Takes the label's current size (call after the label's text changed).
    void updateSizeFromLabel();
    void setDisabledColor(const Color3B& color);
    const Color3B& getDisabledColor() const { return mDisabledColor; }

    void setEnabled(bool enabled) override;

protected:
    MenuItemLabel() = default;

    Node* mLabel = nullptr;
    Color3B mDisabledColor{126, 126, 126};
    Color3B mColorBackup = Color3B::WHITE;
};

/// Cycles through sub-items: each activation shows the next one, then calls the callback.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create(MenuItem* item);
    static MenuItemToggle* createWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);
    /// Items may end with a null, which is skipped.
    template <typename... Items>
    static MenuItemToggle* createWithCallback(const Callback& callback, MenuItem* item, Items... items) {
        return createWithCallback(callback, std::vector<MenuItem*>{item, items...});
    }
    ~MenuItemToggle() override;
    using MenuItem::initWithCallback;
    bool initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return mSubItems; }
    /// Shows sub-item `index`; an index out of range is ignored.
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return mSelectedIndex; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;

    std::vector<MenuItem*> mSubItems;  ///< retained
    unsigned int mSelectedIndex = 0;
    MenuItem* mShown = nullptr;  ///< the sub-item that is our child
};

}  // namespace engine
