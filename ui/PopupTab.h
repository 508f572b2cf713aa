#pragma once
// A bookmark tab on the edge of a book-like popup: a sprite with an optional icon that shifts
// right while the tab is active, and a touch listener of its own (scene-graph priority, not
// swallowing) that reports a click with the tab's mode wherever the claimed touch is lifted.
// The owner sets `miMode` and `mCallback` after creation.

#include <functional>
#include <string>

#include "engine/scene/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
class Event;
class Touch;
}  // namespace engine

class PopupTab : public engine::Sprite {
public:
    static PopupTab* createWithSpriteFrameName(const std::string& frameName);
    ~PopupTab() override;

    /// Replaces the icon; it always starts at the inactive place. A frame no atlas lists leaves no icon.
    void SetIcon(std::string frameName);
    void SetActive(bool active);
    void SetInputEnabled(bool enabled);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    bool IsActive() const { return mbActive; }
    bool IsInputEnabled() const { return mbInputEnabled; }
    engine::Sprite* GetIcon() const { return mpIcon; }
    engine::EventListenerTouchOneByOne* GetTouchListener() const { return mpTouchListener; }

    int miMode = 0;
    std::function<void(int)> mCallback;

protected:
    PopupTab() = default;

private:
    bool mbActive = false;
    bool mbInputEnabled = false;
    engine::Sprite* mpIcon = nullptr;
    /// Retained: the engine drops a node's listeners at its cleanup, which this pointer outlives.
    engine::EventListenerTouchOneByOne* mpTouchListener = nullptr;
};
