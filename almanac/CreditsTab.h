#pragma once
// The credits, the right page of the almanac's options mode: a heading over a window through which
// the credits scroll upwards without end. Touching the rune one of the pictures may carry drops it
// for the player.

#include "almanac/AlmanacRightTab.h"

class CreditsContentsNode;

namespace engine {
class EventListenerTouchOneByOne;
class Event;
class Touch;
}  // namespace engine

class CreditsTab : public AlmanacRightTab {
public:
    static constexpr float kPassSeconds = 65.f;
    /// The rolling window's bottom: above the book's bottom edge (48 high), which would hide the
    /// lines coming in.
    static constexpr float kWindowBottom = 52.f;
    static constexpr float kHeadingY = 520.f;

    static CreditsTab* create(float width, float height);
    ~CreditsTab() override;
    bool init(float width, float height);

    /// One upward pass from below the window until the last line has left it; restarts itself.
    void RestartScrolling();
    /// Claims a touch on the rune and drops it for the player.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void SetInputEnabled(bool enabled) override;
    void PrepareForDestruction() override {}

    CreditsContentsNode* GetContents() const { return mpContents; }
    float GetVisibleHeight() const { return mfVisibleHeight; }

protected:
    CreditsTab() = default;

private:
    CreditsContentsNode* mpContents = nullptr;
    engine::EventListenerTouchOneByOne* mpTouchListener = nullptr;
    float mfWidth = 0.f;
    float mfVisibleHeight = 0.f;
};
