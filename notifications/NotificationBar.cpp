/*
 * Slides a bar in and out and swaps the content it carries, with meState guarding the movement and
 * three pointers naming the current content: text, picture and live node. The setters first send
 * the old content away through fadeOutContent and then install the new one, so old and new nodes
 * can be children of the bar at the same time while the pointers name just the new. Both kinds of
 * node content go through showSnapshotOf, and the live kind adds a step at the end of the
 * picture's fade. Content and movement are independent, except that hide also clears the content.
 */
#include "notifications/NotificationBar.h"

#include "core/localisation/LocalisationManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "ui/SRButton.h"

namespace {
constexpr FontConfigType kTextFont = kFontConfigBold30;

float VisibleWidth() { return engine::Director::getInstance()->getVisibleSize().width; }

engine::FiniteTimeAction* SineFade(float seconds, uint8_t opacity) {
    return engine::EaseSineInOut::create(engine::FadeTo::create(seconds, opacity));
}
}  // namespace

NotificationBar* NotificationBar::create(bool fromTop) {
    auto* bar = new NotificationBar();
    return engine::autoreleasedOrNull(bar, bar->init(fromTop));
}

bool NotificationBar::init(bool fromTop) {
    if (!Node::init()) return false;
    mbFromTop = fromTop;
    const float width = VisibleWidth();
    setContentSize(engine::Size(width, mfHeight));
    // Matches the initial kStateHidden, the one state from which show acts.
    setVisible(false);
    mpBackground = engine::LayerColor::create(engine::Color4B(0, 0, 0, kBackgroundAlpha), width, mfHeight);
    if (!mpBackground) return false;
    mpBackground->setAnchorPoint(engine::Vec2(0.f, 0.f));
    mpBackground->setPosition(engine::Vec2(0.f, 0.f));
    addChild(mpBackground);
    mpMenu = engine::Menu::create();
    if (!mpMenu) return false;
    mpMenu->setAnchorPoint(engine::Vec2(0.f, 0.f));
    mpMenu->setPosition(engine::Vec2(0.f, 0.f));
    addChild(mpMenu, 1);
    // The handler looks up mCloseFunction at the moment of the click, so the owner may set or
    // replace it after creation.
    mpCloseButton = SRButton::create(
        kButtonBGColor4, "x_icon.png", "", [this](engine::Ref*) { onCloseClicked(); }, 0.f);
    // The bar works without a close button, hence the null checks wherever it is used; a missing
    // background or menu makes init fail instead.
    if (mpCloseButton) {
        mpMenu->addChild(mpCloseButton);
        placeCloseButton();
    }
    return true;
}

engine::Vec2 NotificationBar::centre() const { return engine::Vec2(VisibleWidth() * 0.5f, mfHeight * 0.5f); }

void NotificationBar::placeCloseButton() {
    if (!mpCloseButton) return;
    // One button width in from the right edge: on a bar 1000 wide, a button 60 wide is placed at x
    // = 940.
    mpCloseButton->setPosition(engine::Vec2(VisibleWidth() - mpCloseButton->getContentSize().width, mfHeight * 0.5f));
}

void NotificationBar::setHeight(float height) {
    // An unchanged height skips the whole layout, including a fresh reading of the visible width.
    if (height == mfHeight) return;
    mfHeight = height;
    const float width = VisibleWidth();
    setContentSize(engine::Size(width, height));
    mpBackground->setContentSize(engine::Size(width, height));
    placeCloseButton();
    if (mpTextLabel) mpTextLabel->setPosition(centre());
    if (mpSnapshot) mpSnapshot->setPosition(centre());
}

void NotificationBar::setCloseButtonVisible(bool visible) {
    if (mpCloseButton) mpCloseButton->setVisible(visible);
}

bool NotificationBar::isCloseButtonVisible() const { return mpCloseButton && mpCloseButton->isVisible(); }

void NotificationBar::onCloseClicked() {
    if (mCloseFunction) mCloseFunction();
}

void NotificationBar::setText(const std::string& text) {
    // Comes before the early returns, so the old content goes even when no label can be made.
    fadeOutContent();
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (!texts) return;
    engine::Label* label = texts->CreateLabel(text, kTextFont);
    if (!label) return;
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(centre());
    // The label is made in the configuration's font; applying it again gives it the blending too.
    texts->SetLabelFontConfig(label, kTextFont);
    label->setOpacity(0);
    addChild(label);
    label->runAction(SineFade(kFadeInSeconds, 255));
    mpTextLabel = label;
}

void NotificationBar::showSnapshotOf(engine::Node* node, const std::function<void()>& then) {
    const float width = VisibleWidth();
    engine::RenderTexture* texture = engine::RenderTexture::create(static_cast<int>(width), static_cast<int>(mfHeight));
    // Without a texture no picture is added and `then` does not run.
    if (!texture) return;
    texture->beginWithClear(0.f, 0.f, 0.f, 0.f);
    // Drawn where the live node will stand: its origin on the bar's centre.
    const engine::Vec2 position = node->getPosition();
    // With the node's own position at zero, the transform passed to visit alone decides where it
    // is drawn. The position is put back right after, so the caller's node is unchanged.
    node->setPosition(engine::Vec2(0.f, 0.f));
    node->visit(texture->getRenderer(), engine::AffineTransform::translation(width * 0.5f, mfHeight * 0.5f), true);
    node->setPosition(position);
    texture->end();
    engine::Sprite* snapshot = texture->getSprite();
    // Holds the sprite across the move: leaving its first parent drops that parent's reference,
    // and the bar takes its own in addChild.
    engine::RefPtr<engine::Sprite> keep(snapshot);
    snapshot->removeFromParentAndCleanup(false);
    snapshot->setOpacityModifyRGB(true);
    snapshot->setPosition(centre());
    snapshot->setOpacity(0);
    addChild(snapshot);
    mpSnapshot = snapshot;
    // `then` sits behind the fade in one sequence on the picture, so stopping the picture's
    // actions early also cancels it.
    if (then)
        snapshot->runAction(engine::Sequence::create({SineFade(kFadeInSeconds, 255), engine::CallFunc::create(then)}));
    else
        snapshot->runAction(SineFade(kFadeInSeconds, 255));
}

void NotificationBar::setContent(engine::Node* node) {
    // With a null node this is all that happens, so passing null empties the bar.
    fadeOutContent();
    if (node) showSnapshotOf(node, nullptr);
}

void NotificationBar::setInteractiveContent(engine::Node* node) {
    fadeOutContent();
    if (!node) return;
    // Set after fadeOutContent, which clears this pointer, and before the picture starts, because
    // the callback compares against it.
    mpInteractiveContent = node;
    // Keeps the node alive until the fade ends, whoever holds it meanwhile.
    engine::RefPtr<engine::Node> live(node);
    showSnapshotOf(node, [this, live] {
        // A newer content may have come meanwhile: only the bar's own live content goes live.
        if (live.get() != mpInteractiveContent) return;
        live->setPosition(centre());
        // A node that found another parent in the meantime stays there.
        if (!live->getParent()) addChild(live.get(), 1);
        // Hidden but kept, because the live node is detached at once when the content changes and
        // the picture then takes its place for the fade-out.
        if (mpSnapshot) mpSnapshot->setVisible(false);
    });
}

void NotificationBar::fadeOutContent() {
    const auto fadeAway = [](engine::Node* node) {
        // Ends a fade-in still under way, which would otherwise work against the fade-out, and
        // with it a pending switch to the live node.
        node->stopAllActions();
        node->runAction(engine::Sequence::create({SineFade(kFadeOutSeconds, 0), engine::RemoveSelf::create(true)}));
    };
    if (mpTextLabel) {
        fadeAway(mpTextLabel);
        // The label stays a child until its fade is over, but the bar forgets it now, so a new
        // label can take the pointer.
        mpTextLabel = nullptr;
    }
    if (mpSnapshot) {
        // Brings back the picture that was hidden when the live node took over.
        mpSnapshot->setVisible(true);
        fadeAway(mpSnapshot);
        mpSnapshot = nullptr;
    }
    if (mpInteractiveContent) {
        mpInteractiveContent->setPosition(engine::Vec2(0.f, 0.f));
        // The node has no parent yet if its picture was still fading in. Passing false leaves its
        // actions and callbacks intact for its owner.
        if (mpInteractiveContent->getParent()) mpInteractiveContent->removeFromParentAndCleanup(false);
        mpInteractiveContent = nullptr;
    }
}

void NotificationBar::show() {
    if (meState != kStateHidden) return;
    meState = kStateShowing;
    setVisible(true);
    // show and hide both use the height current at their call, so the bar returns to its starting
    // place when the height is the same for both.
    const engine::Vec2 offset(0.f, mbFromTop ? mfHeight : -mfHeight);
    runAction(engine::Sequence::create({engine::EaseInOut::create(engine::MoveBy::create(kMoveSeconds, offset), 4.f),
                                        engine::CallFunc::create([this] { meState = kStateShown; })}));
    // The background is created at this alpha, so the fade is visible from the second show on,
    // after hide has taken it to 0.
    mpBackground->runAction(SineFade(kMoveSeconds, kBackgroundAlpha));
}

void NotificationBar::hide() {
    if (meState != kStateShown) return;
    meState = kStateHiding;
    // The next show brings back an empty bar unless new content is set.
    fadeOutContent();
    const engine::Vec2 offset(0.f, mbFromTop ? -mfHeight : mfHeight);
    runAction(engine::Sequence::create(
        {engine::EaseInOut::create(engine::MoveBy::create(kMoveSeconds, offset), 4.f), engine::CallFunc::create([this] {
             // State and visibility change when the slide is over, so the bar is drawn all the way
             // out and show is ignored until then.
             meState = kStateHidden;
             setVisible(false);
         })}));
    mpBackground->runAction(SineFade(kMoveSeconds, 0));
}
