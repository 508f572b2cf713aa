#pragma once
// The herald family of notices: an animated herald walks in (section "01"), shows a short content
// and walks out again (section "02"). During the entrance the notice takes no touch and ignores the
// back key; once the entrance ends it swallows every touch and a touch closes it; the content goes
// at once when the exit starts. The notice leaves the scene on a later frame than the end of the
// exit, so the next notice never starts inside the animation's callback.
//
// A subclass runs Initialize, then SetUpHerald with its own data, and returns its content from
// PrepareContent: a plain node with cascading opacity, so that the fade-in reaches its children.
// A herald file that is missing, or lacks a section, still lets the notice enter and leave (each
// missing section ends on the next frame), so the queue never stalls.

#include <string>

#include "engine/base/Types.h"
#include "notifications/Notification.h"

namespace engine {
class AnimationNode;
class Label;
}  // namespace engine

class HeroldNotification : public Notification {
public:
    static constexpr float kContentY = 60.f;
    static constexpr float kContentFadeSeconds = 0.1f;

    void Show(SRScene* scene) override;
    void Hide() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    /// Closes the notice once it is ready.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    /// The content node; the subclass builds it.
    virtual engine::Node* PrepareContent() = 0;

    /// A text line of the content: font configuration 2, the colour, anchored at its centre; none
    /// without localisation.
    static engine::Label* CreateLine(const std::string& text, engine::TextHAlignment alignment, int maxLineWidth,
                                     const engine::Color3B& color);
    /// The key's text (the key itself without localisation).
    static std::string Localised(const std::string& key);

    /// Plays the entrance; at its end the notice takes touches and the content fades in.
    void StartAnimation();

    bool IsReady() const { return mbReady; }
    engine::AnimationNode* GetHerold() const { return mpHerold; }
    /// None once the exit has started.
    engine::Node* GetContent() const { return mpContent; }

protected:
    HeroldNotification(NotificationType type, std::string name) : Notification(type, std::move(name)) {}
    /// The base set-up: the engine node with anchor (0.5, 0.5).
    bool Initialize();
    /// Builds the herald from the configured animation, sizes the notice to it and adds the content
    /// centred kContentY above the bottom edge, transparent until the entrance ends.
    void SetUpHerald();

private:
    void OnEntranceEnded();
    void OnExitEnded();

    bool mbReady = false;
    engine::AnimationNode* mpHerold = nullptr;
    engine::Node* mpContent = nullptr;
};
