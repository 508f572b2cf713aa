#pragma once
// A full-width bar that slides in at a screen edge and carries one content on a dimmed background,
// with an optional close button. Its owner places it (anchor and position) and keeps it for every
// message; the bar only moves by its height from there and back.
//
// Content: a text, a still picture of a node, or a live node. A live node first shows as its
// picture and goes live (its buttons work) once that picture has faded in, and only when it is still
// the bar's live content then. New content fades in while the old one fades out. The bar never owns a
// live node: taking it out of the bar leaves it to its owner, without clean-up.
//
// show() only acts from hidden and hide() only from shown: a hide during the show movement is
// ignored, so the bar ends shown.

#include <functional>

#include "engine/scene/Node.h"

namespace engine {
class Label;
class LayerColor;
class Menu;
class Sprite;
}  // namespace engine

class SRButton;

class NotificationBar : public engine::Node {
public:
    enum State { kStateShowing = 0, kStateHiding = 1, kStateShown = 2, kStateHidden = 3 };

    static constexpr float kMoveSeconds = 0.4f;
    static constexpr float kFadeInSeconds = 0.4f;
    static constexpr float kFadeOutSeconds = 0.2f;
    static constexpr uint8_t kBackgroundAlpha = 128;

    /// Starts hidden; `fromTop` true moves it up by its height to show it, false down.
    static NotificationBar* create(bool fromTop);
    bool init(bool fromTop);

    void setHeight(float height);
    float getHeight() const { return mfHeight; }
    void setCloseButtonVisible(bool visible);
    bool isCloseButtonVisible() const;
    /// Runs the close function when one is set.
    void onCloseClicked();

    /// Shows the text as given (no look-up).
    void setText(const std::string& text);
    /// Shows a still picture of the node; the node itself stays with the caller.
    void setContent(engine::Node* node);
    /// Shows the node's picture, then the node itself once the picture has faded in.
    void setInteractiveContent(engine::Node* node);
    void fadeOutContent();

    void show();
    void hide();

    State getState() const { return meState; }
    engine::Node* getInteractiveContent() const { return mpInteractiveContent; }
    engine::Label* getTextLabel() const { return mpTextLabel; }
    engine::Sprite* getSnapshot() const { return mpSnapshot; }
    engine::LayerColor* getBackground() const { return mpBackground; }
    SRButton* getCloseButton() const { return mpCloseButton; }

    /// Run by the close button; set by the owner.
    std::function<void()> mCloseFunction;

protected:
    NotificationBar() = default;

private:
    /// The still picture of `node` added at opacity 0 and fading in; `then` runs at the fade's end.
    void showSnapshotOf(engine::Node* node, const std::function<void()>& then);
    engine::Vec2 centre() const;
    void placeCloseButton();

    State meState = kStateHidden;
    bool mbFromTop = true;
    float mfHeight = 100.f;
    engine::LayerColor* mpBackground = nullptr;
    engine::Label* mpTextLabel = nullptr;
    engine::Sprite* mpSnapshot = nullptr;
    engine::Node* mpInteractiveContent = nullptr;
    engine::Menu* mpMenu = nullptr;
    SRButton* mpCloseButton = nullptr;
};
