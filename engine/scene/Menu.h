#pragma once
// A menu hands touches to its items: the item under a touch that began on an item is selected
// while the touch stays on it, and activated when the touch ends there. The menu claims and
// swallows only touches that begin on an enabled, visible item.

#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class Event;
class Touch;

class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    static Menu* create();
    /// Items may end with a null, which is skipped.
    template <typename... Items>
    static Menu* create(MenuItem* item, Items... items) {
        return createWithArray(std::vector<MenuItem*>{item, items...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);
    ~Menu() override;

    bool init() override;
    /// A window-sized menu at the window's centre with its touch listener.
    virtual bool initWithArray(const std::vector<MenuItem*>& items);

    /// A disabled menu takes no touches; disabling it while pressed releases the pressed item.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    State getState() const { return mState; }
    /// The item under the tracked touch, if any.
    MenuItem* getSelectedItem() const { return mSelectedItem; }

    /// Stacks the items top-down around the menu's origin.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    /// Lines the items up left to right around the menu's origin.
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onExit() override;

    // The touch handlers are public: other listeners forward touches to a menu.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    Menu() = default;
    /// The topmost enabled, visible item whose box (in the menu's space) holds the touch.
    MenuItem* getItemForTouch(Touch* touch) const;
    /// This menu and all its ancestors are visible.
    bool isShownInTree() const;
    /// Moves the selection to `item` (null: nothing selected).
    void setSelection(MenuItem* item);
    /// Unselects the pressed item and stops tracking.
    void stopTracking();

    bool mEnabled = true;
    State mState = State::WAITING;
    MenuItem* mSelectedItem = nullptr;  ///< retained
    Touch* mTrackedTouch = nullptr;     ///< retained
};

}  // namespace engine
