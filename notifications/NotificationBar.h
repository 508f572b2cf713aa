#pragma once
// A full-width bar that slides in at a screen edge and carries one interactive content on a dimmed
// background, with an optional close button. As far as the kingdom map needs it: its states and
// content; the slide animations come with the in-game notifications, until then it moves by its
// height (up with the flag set, down without) and back at once. Its owner places it.

#include <functional>

#include "engine/scene/Node.h"

class NotificationBar : public engine::Node {
public:
    enum State { kStateHidden = 0, kStateShown = 1, kStateShowing = 2, kStateHiding = 3 };

    /// Starts hidden; `fromTop` true moves it up by its height to show it.
    static NotificationBar* create(bool fromTop);
    bool init(bool fromTop);

    void setCloseButtonVisible(bool visible) { mbCloseButtonVisible = visible; }
    bool isCloseButtonVisible() const { return mbCloseButtonVisible; }
    void setHeight(float height);
    /// Replaces the content (the bar holds it as a child).
    void setInteractiveContent(engine::Node* content);
    engine::Node* getInteractiveContent() const { return mpContent; }
    /// Only from hidden.
    void show();
    /// Only from shown.
    void hide();
    State getState() const { return meState; }

    /// Run by the close button; set by the owner.
    std::function<void()> mCloseFunction;

protected:
    NotificationBar() = default;

private:
    bool mbFromTop = true;
    float mfHeight = 100.f;
    engine::Node* mpBackground = nullptr;
    bool mbCloseButtonVisible = false;
    State meState = kStateHidden;
    engine::Node* mpContent = nullptr;
};
