// The scroll layer on the stepped clock, driven by real touches that an owner's listener forwards:
// drag threshold and event 286, bounds at both ends, glide and its cut-off, double tap, and a layer
// that does no work once it has settled.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/Stopwatch.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "harness/InputHelper.h"
#include "ui/ScrollLayer.h"
#include "ui/WidgetTestSupport.h"

using engine::Size;
using engine::Vec2;

namespace {

/// Counts its per-frame updates, so that a settled layer can be seen to do nothing.
class CountingScrollLayer : public ScrollLayer {
public:
    static CountingScrollLayer* create(engine::Node* content) {
        auto* layer = new CountingScrollLayer();
        if (layer->initWithContent(content)) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }
    void update(float dt) override {
        ++updates;
        ScrollLayer::update(dt);
    }
    int updates = 0;
};

class ScrollLayerTest : public widgettest::WidgetTest {
protected:
    ScrollLayerTest() {
        Stopwatch::SetClock([this] { return now; });
        VRNEventManager::Create();
        scrollStarts =
            std::make_unique<VRNEventListenerFunctional>([this](VRNEventListenerFunctional*, const VRNEvent*) {
                ++started;
                return false;
            });
        registerListener(scrollStarts.get(), kVRNEventVillageScrollStarted);
    }
    ~ScrollLayerTest() override {
        scrollStarts.reset();
        VRNEventManager::Cleanup();
        Stopwatch::SetClock({});
    }

    /// A map of `size` anchored at its middle, in a layer whose owner forwards every touch.
    CountingScrollLayer* makeLayer(Size size = Size(2000, 1500)) {
        content = engine::Node::create();
        content->setContentSize(size);
        content->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        content->setPosition(512.f, 384.f);
        layer = CountingScrollLayer::create(content);
        scene->addChild(layer);
        auto* forward = engine::EventListenerTouchOneByOne::create();
        forward->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return layer->onTouchBegan(t, e); };
        forward->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { layer->onTouchMoved(t, e); };
        forward->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { layer->onTouchEnded(t, e); };
        forward->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { layer->onTouchCancelled(t, e); };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(forward, layer);
        layer->mScrollEndedCallback = [this] { ++ended; };
        step();
        return layer;
    }
    /// One frame of dt, with the wall clock moving alike.
    void step(float dt = 1.f / 60.f) {
        now += static_cast<int64_t>(dt * 1e9);
        harness.step(dt);
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) step();
    }
    /// A quick drag: down, moves of `delta` per frame, up right after the last move.
    void flick(Vec2 from, Vec2 delta, int moves) {
        testsupport::touchDown(from);
        Vec2 at = from;
        for (int i = 0; i < moves; ++i) {
            step();
            at = at + delta;
            testsupport::touchMove(at);
        }
        testsupport::touchUp(at);
    }

    int64_t now = 1'000'000'000;
    std::unique_ptr<VRNEventListenerFunctional> scrollStarts;
    int started = 0;
    int ended = 0;
    engine::Node* content = nullptr;
    CountingScrollLayer* layer = nullptr;
};

TEST_F(ScrollLayerTest, AMoveOfTwentyPointsIsStillATap) {
    makeLayer();
    const Vec2 start = content->getPosition();
    testsupport::touchDown(Vec2(500, 400));
    testsupport::touchMove(Vec2(520, 380));
    EXPECT_EQ(layer->getDragState(), ScrollLayer::kDragIdle);
    testsupport::touchUp(Vec2(520, 380));
    EXPECT_EQ(started, 0);
    EXPECT_EQ(layer->getDragState(), ScrollLayer::kDragIdle);
    EXPECT_EQ(content->getPosition(), start);

    steps(30);  // not a double tap with the next one
    testsupport::touchDown(Vec2(500, 400));
    testsupport::touchMove(Vec2(521, 400));
    EXPECT_EQ(layer->getDragState(), ScrollLayer::kDragDragging);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(content->getPosition(), start + Vec2(21, 0));  // the whole displacement, not past 20
    testsupport::touchMove(Vec2(560, 400));
    EXPECT_EQ(started, 1);  // one event a drag
    testsupport::touchUp(Vec2(560, 400));
}

// A locked axis is left out of the drag: out of the move and out of the tap threshold, so that a
// drag along the locked axis alone is a tap.
TEST_F(ScrollLayerTest, ALockedAxisIsLeftOutOfTheMoveAndOfTheThreshold) {
    makeLayer();
    struct Case {
        bool horizontal, vertical;
        Vec2 drag, moved;
        bool drags;
    } cases[] = {
        {false, false, Vec2(100, 60), Vec2(100, 60), true}, {true, false, Vec2(100, 60), Vec2(0, 60), true},
        {false, true, Vec2(100, 60), Vec2(100, 0), true},   {true, true, Vec2(100, 60), Vec2(0, 0), false},
        {true, false, Vec2(300, 20), Vec2(0, 0), false},    {true, false, Vec2(300, 21), Vec2(0, 21), true},
        {false, true, Vec2(20, -300), Vec2(0, 0), false},   {false, true, Vec2(-21, -300), Vec2(-21, 0), true},
    };
    const Vec2 start = content->getPosition();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "locks " << c.horizontal << c.vertical << ", drag " << c.drag.x << ","
                                        << c.drag.y);
        content->setPosition(start);
        layer->mbHorizontalLock = c.horizontal;
        layer->mbVerticalLock = c.vertical;
        const int before = started;
        testsupport::touchDown(Vec2(500, 400));
        step();
        testsupport::touchMove(Vec2(500, 400) + c.drag * 0.5f);
        step();
        testsupport::touchMove(Vec2(500, 400) + c.drag);
        EXPECT_EQ(layer->getDragState(), c.drags ? ScrollLayer::kDragDragging : ScrollLayer::kDragIdle);
        EXPECT_EQ(started - before, c.drags ? 1 : 0);
        EXPECT_EQ(content->getPosition(), start + c.moved);
        steps(10);  // a slow release: no glide
        testsupport::touchUp(Vec2(500, 400) + c.drag);
        EXPECT_EQ(content->getPosition(), start + c.moved);
        steps(30);  // not a double tap with the next case
    }
    layer->mbHorizontalLock = false;
    layer->mbVerticalLock = false;
}

TEST_F(ScrollLayerTest, ADragPastAnEdgeStopsAtThatEdge) {
    makeLayer();
    struct Case {
        Vec2 drag;
        Vec2 position;  // of the map's middle after the drag
    };
    // The map is 2000 x 1500 over 1024 x 768: its middle stays within [24, 1000] x [-366, 750].
    for (const Case& c :
         {Case{Vec2(700, 0), Vec2(1000, 384)}, Case{Vec2(-1200, 0), Vec2(24, 384)}, Case{Vec2(0, 500), Vec2(512, 750)},
          Case{Vec2(0, -900), Vec2(512, 18)}, Case{Vec2(300, 200), Vec2(812, 584)}}) {
        SCOPED_TRACE(c.drag.x);
        content->setPosition(512.f, 384.f);
        steps(30);
        testsupport::touchDown(Vec2(512, 384));
        testsupport::touchMove(Vec2(512, 384) + c.drag);
        EXPECT_EQ(content->getPosition(), c.position);
        steps(5);
        testsupport::touchUp(Vec2(512, 384) + c.drag);  // a slow release: no glide
    }
}

TEST_F(ScrollLayerTest, ContentNoLargerThanTheScreenStaysCentredOnThatAxis) {
    makeLayer(Size(800, 1500));
    content->setPosition(100.f, 384.f);
    layer->correctContentPosition();
    EXPECT_EQ(content->getPosition(), Vec2(512, 384));
    testsupport::touchDown(Vec2(512, 384));
    testsupport::touchMove(Vec2(712, 484));
    EXPECT_EQ(content->getPosition(), Vec2(512, 484));  // only the vertical axis moves
    testsupport::touchUp(Vec2(712, 484));
}

TEST_F(ScrollLayerTest, AQuickReleaseGlidesThenSettlesAndStopsUpdating) {
    makeLayer();
    flick(Vec2(400, 400), Vec2(-10, 0), 5);
    EXPECT_EQ(layer->getDragState(), ScrollLayer::kDragAnimating);
    EXPECT_NEAR(layer->getVelocity().x, -600.f, 1.f);  // 10 points in 1/60 s
    const float released = content->getPositionX();
    steps(40);
    EXPECT_EQ(layer->getDragState(), ScrollLayer::kDragIdle);
    // The glide carries on by velocity x 0.35 x 0.6.
    EXPECT_NEAR(content->getPositionX(), released - 600.f * 0.35f * 0.6f, 0.5f);
    EXPECT_EQ(ended, 1);

    const int updates = layer->updates;
    steps(60);
    EXPECT_EQ(layer->updates, updates);  // a settled layer does no work of its own
}

TEST_F(ScrollLayerTest, AFingerThatRestsBeforeLiftingDoesNotGlide) {
    makeLayer();
    testsupport::touchDown(Vec2(400, 400));
    step();
    testsupport::touchMove(Vec2(450, 400));
    const float x = content->getPositionX();
    steps(3);  // 0.05 s
    testsupport::touchUp(Vec2(450, 400));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(layer->getDragState(), ScrollLayer::kDragDragging);  // idle again at the next touch
    steps(40);
    EXPECT_EQ(content->getPositionX(), x);
    testsupport::touchDown(Vec2(450, 400));
    EXPECT_EQ(layer->getDragState(), ScrollLayer::kDragIdle);
    testsupport::touchUp(Vec2(450, 400));
}

TEST_F(ScrollLayerTest, AGlideStopsAtTheEdgeAndANewTouchStopsIt) {
    makeLayer();
    content->setPosition(980.f, 384.f);
    layer->correctContentPosition();
    flick(Vec2(400, 400), Vec2(15, 0), 3);  // towards the left edge, 20 points away
    steps(40);
    EXPECT_FLOAT_EQ(content->getPositionX(), 1000.f);

    flick(Vec2(600, 400), Vec2(-15, 0), 4);
    steps(6);
    testsupport::touchDown(Vec2(600, 400));  // catches the map mid-glide
    EXPECT_EQ(layer->getDragState(), ScrollLayer::kDragIdle);
    const float caught = content->getPositionX();
    steps(40);
    EXPECT_FLOAT_EQ(content->getPositionX(), caught);
    testsupport::touchUp(Vec2(600, 400));
}

TEST_F(ScrollLayerTest, DoubleTapCentresTheTappedPoint) {
    makeLayer();
    const Vec2 tapped(600, 300);
    const Vec2 inContent = content->convertToNodeSpace(tapped);
    testsupport::tap(tapped);
    steps(10);
    testsupport::tap(tapped + Vec2(2, 2));
    EXPECT_EQ(layer->getDragState(), ScrollLayer::kDragAnimating);
    steps(40);
    EXPECT_EQ(layer->getDragState(), ScrollLayer::kDragIdle);
    // The second tap's end point (in GL points, y up) is now in the middle of the screen.
    const Vec2 shown = content->convertToWorldSpace(inContent + Vec2(2, 2));
    EXPECT_NEAR(shown.x, 512.f, 0.01f);
    EXPECT_NEAR(shown.y, 384.f, 0.01f);
    EXPECT_EQ(ended, 1);
}

TEST_F(ScrollLayerTest, TapsTooFarApartOrTooSlowAreNoDoubleTap) {
    makeLayer();
    const Vec2 start = content->getPosition();
    testsupport::tap(Vec2(600, 300));  // the first touch after creation never completes one
    steps(10);
    testsupport::tap(Vec2(620, 300));  // 20 points (40 view pixels) away
    EXPECT_EQ(layer->getDragState(), ScrollLayer::kDragIdle);
    steps(24);  // exactly 0.4 s after the last tap began
    testsupport::tap(Vec2(620, 300));
    steps(40);
    EXPECT_EQ(content->getPosition(), start);
    EXPECT_EQ(layer->getDragState(), ScrollLayer::kDragIdle);
}

TEST_F(ScrollLayerTest, ScrollToAPointAndTheBound) {
    makeLayer();
    layer->scrollToCenterOnPoint(Vec2(1200, 700), 0.5f);
    EXPECT_EQ(layer->getDragState(), ScrollLayer::kDragAnimating);
    steps(32);
    EXPECT_EQ(layer->getDragState(), ScrollLayer::kDragIdle);
    Vec2 middle = content->convertToWorldSpace(Vec2(1200, 700));
    EXPECT_NEAR(middle.x, 512.f, 0.01f);
    EXPECT_NEAR(middle.y, 384.f, 0.01f);

    // A bound: the rectangle (200, 100) 1200 x 900 of the map stands for it, corrected at once.
    content->setPosition(1500.f, 384.f);
    layer->setContentBound(Vec2(200, 100), Size(1200, 900));
    EXPECT_EQ(layer->getContentBoundSize(), Size(1200, 900));
    EXPECT_EQ(layer->getContentBoundPositionAnchor(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(layer->getContentBoundPositionOffset(), Vec2(600 + 200 - 1000, 450 + 100 - 750));
    EXPECT_EQ(layer->getContentBoundOrigin(), Vec2(0, content->getPositionY() - 750 + 100));
    EXPECT_EQ(layer->getContentBoundPosition(), Vec2(600, content->getPositionY() - 200));
}

}  // namespace
