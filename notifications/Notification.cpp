/*
 * Carries the life cycle that notices share, plus the geometry for talking heads that slide in
 * from an edge. Show and Hide raise mbBusy, and OnShowFinish and OnHideFinish lower it, so a
 * subclass must reach the matching finish method once its animation is over; until then Close does
 * nothing. OnHideFinish ends the cycle by detaching the node and sending the event. The slide
 * helpers build on one another: the head's rotation gives the slide, the slide gives the start,
 * and both give the corrected slide.
 */
#include "notifications/Notification.h"

#include <algorithm>
#include <cmath>

#include "core/events/VRNEventManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Sprite.h"
#include "ui/BoxMarkNode.h"

namespace {
constexpr int kShownZOrder = 200;

// A talking head's mark says whether it stands at rest on screen or slides past the edge.
void MarkHeads(engine::Node* notice, engine::BoxMark kind) {
    // Looks at the direct children and the tagged mark inside them, so a head has to be added
    // straight to the notice to be found. Children without a mark are passed over, as the cast
    // then yields null.
    for (engine::Node* child : notice->getChildren())
        if (auto* mark = dynamic_cast<BoxMarkNode*>(child->getChildByTag(Notification::kTalkingHeadMarkTag)))
            mark->SetKind(kind);
}

constexpr float kWiggleAngle = 10.f;
constexpr float kWiggleSeconds = 0.7f;
constexpr float kHeadTilt = 5.f;

// Degrees clockwise from upright, matched to SlideVectorForHead: 0 slides up, 180 down, 30 up and
// to the right from the left edge, 210 down and to the left from the top right corner. The bottom
// position takes the default.
float HeadRotation(Notification::Position position) {
    switch (position) {
        case Notification::kPositionTop:
            return 180.f;
        case Notification::kPositionRight:
            return -30.f;
        case Notification::kPositionTopRight:
            return 210.f;
        case Notification::kPositionLeft:
            return 30.f;
        case Notification::kPositionTopLeft:
            return 150.f;
        default:
            return 0.f;
    }
}
}  // namespace

void Notification::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform, bool parentDirty) {
    if (!isVisible()) return;
    // A local that lives until the function returns, so it spans the whole base visit, children
    // included.
    engine::OverlayScope overlay(renderer, getGlobalZOrder());
    engine::Node::visit(renderer, parentTransform, parentDirty);
}

Notification::~Notification() {
    // In a destructor the call resolves to this class's version, whatever a subclass overrides. It
    // unregisters the listener, whose callbacks hold a bare pointer to this notice.
    SetInputEnabled(false);
    // Freed with its scene, without the scene's change being announced.
    if (PNManager* manager = PNManager::GetInstance(); manager && manager->mpCurrentNotification == this)
        manager->mpCurrentNotification = nullptr;
}

bool Notification::init() {
    if (!engine::Node::init()) return false;
    setAnchorPoint(0.5f, 0.5f);
    return true;
}

void Notification::Show(SRScene* /*scene*/) {
    setLocalZOrder(kShownZOrder);
    mbBusy = true;
}

void Notification::Hide() {
    mbBusy = true;
    MarkHeads(this, engine::BoxMark::SLIDING_FIGURE);
}

void Notification::Close() {
    if (!mbBusy) Hide();
}

void Notification::SetInputEnabled(bool enabled) {
    if (enabled) {
        if (mpTouchListener || !mEventDispatcher) return;
        mpTouchListener = engine::EventListenerTouchOneByOne::create();
        // Pairs with the release further down, so the pointer stays valid between enabling and
        // disabling.
        mpTouchListener->retain();
        mpTouchListener->setSwallowTouches(true);
        // The callbacks go through the virtual methods, so a subclass changes the touch behaviour
        // by overriding them, without a listener of its own.
        mpTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
            return onTouchBegan(touch, event);
        };
        mpTouchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
            onTouchEnded(touch, event);
        };
        mEventDispatcher->addEventListenerWithSceneGraphPriority(mpTouchListener, this);
        return;
    }
    if (!mpTouchListener) return;
    if (mEventDispatcher) mEventDispatcher->removeEventListener(mpTouchListener);
    mpTouchListener->release();
    mpTouchListener = nullptr;
}

bool Notification::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return true; }

void Notification::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void Notification::OnShowFinish() {
    mbBusy = false;
    MarkHeads(this, engine::BoxMark::FIGURE);
}

void Notification::OnHideFinish() {
    // Lowered before the event goes out, so its listeners already see an idle notice.
    mbBusy = false;
    // Listeners of 189 read the notification; the parent held the last reference.
    retain();
    removeFromParent();
    sendEvent(new VRNEventNotificationHidden(this));
    // May destroy the notice, so nothing after it may touch a member.
    release();
}

engine::Node* Notification::CreateTalkingHead(const std::string& spriteFrameName, Position position) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(spriteFrameName);
    if (!sprite) return nullptr;
    // The sprite turns about the middle of its bottom edge, while the container carries the turn
    // for the edge. Keeping them apart leaves the container's rotation steady during the wiggle,
    // and SlideVectorForHead relies on that. For a 100 by 200 sprite the sprite's pivot is (50, 0)
    // and the container's is (50, 150).
    sprite->setAnchorPoint(0.5f, 0.f);
    sprite->setPosition(engine::Vec2(sprite->getContentSize().width * 0.5f, 0.f));
    RunWiggleActionOnNode(sprite);
    engine::Node* container = engine::Node::create();
    container->setAnchorPoint(0.5f, 0.75f);
    container->setContentSize(sprite->getContentSize());
    container->addChild(sprite, 0, kTalkingHeadSpriteTag);
    container->setRotation(HeadRotation(position));
    if (BoxMarkNode* mark = BoxMarkNode::Attach(container, engine::BoxMark::SLIDING_FIGURE))
        mark->setTag(kTalkingHeadMarkTag);
    return container;
}

engine::ActionInterval* Notification::CreateNotificationWiggleAction() {
    // The two turns cancel out, so the node does not drift however often they repeat.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::RotateBy::create(kWiggleSeconds, -kWiggleAngle)),
        engine::EaseSineInOut::create(engine::RotateBy::create(kWiggleSeconds, kWiggleAngle))));
}

void Notification::RunWiggleActionOnNode(engine::Node* node) {
    if (!node) return;
    // Half the swing, added beforehand, centres the wiggle on the node's own angle: from 0 it
    // tilts to 5, swings to -5 and comes back to 5.
    node->setRotation(node->getRotation() + kHeadTilt);
    node->runAction(CreateNotificationWiggleAction());
}

engine::Vec2 Notification::SlideVectorForHead(const engine::Node* head) {
    // A head 100 high has a reach of 120: at rotation 180 the slide is (0, -120), at 30 about (60,
    // 104).
    const float reach = 1.2f * head->getContentSize().height;
    const float turn = head->getRotation() * static_cast<float>(M_PI) / 180.f;
    return engine::Vec2(reach * std::sin(turn), reach * std::cos(turn));
}

engine::Vec2 Notification::StartPosition(const engine::Vec2& fraction, const engine::Vec2& slide) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    // With a visible height of 600 from origin 0, fraction 1 and a slide of -120, y starts at
    // 663.6 and ends at 543.6.
    return engine::Vec2(origin.x + fraction.x * visible.width - 0.53f * slide.x,
                        origin.y + fraction.y * visible.height - 0.53f * slide.y);
}

engine::Vec2 Notification::SlideKeepingHeadInView(const engine::Node* head, const engine::Vec2& start,
                                                  const engine::Vec2& slide) {
    if (!head) return slide;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    engine::Rect box = head->getBoundingBox();
    // The head's box is in the notice's coordinates; adding start and slide gives its place at the
    // end of the movement, taking the notice's position as the origin of those coordinates.
    box.origin = box.origin + start + slide;
    // Overlap past the left edge pushes right, overlap past the right edge pushes left. In an area
    // from 0 to 1000, a box from 950 to 1050 gives -50; a box already inside gives 0.
    const float dx =
        std::max(0.f, origin.x - box.getMinX()) - std::max(0.f, box.getMaxX() - (origin.x + visible.width));
    const float dy =
        std::max(0.f, origin.y - box.getMinY()) - std::max(0.f, box.getMaxY() - (origin.y + visible.height));
    return slide + engine::Vec2(dx, dy);
}

void PassingNotification::Show(SRScene* scene) {
    Notification::Show(scene);
    runAction(engine::CallFunc::create([this] {
        OnShowFinish();
        OnPassing();
        // Has to come last: it runs through OnHideFinish, after which the notice may no longer
        // exist.
        Hide();
    }));
}

void PassingNotification::Hide() {
    Notification::Hide();
    OnHideFinish();
}
