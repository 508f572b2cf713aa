/*
 * Checks how a scrolling view moves, limits, zooms and clips its content. The content sits in a
 * container whose position inside the view is the offset, so scrolling larger content means
 * negative offsets between view size minus content size and zero. Most tests set an offset
 * directly or through simulated touches, step the harness so that glides and animations advance,
 * and compare the offset with the expected one; a recording delegate collects the values reported
 * on the way. The last two tests draw instead, to see which rectangle the content is clipped to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "harness/EngineHarness.h"
#include "harness/InputHelper.h"

using engine::Node;
using engine::Rect;
using engine::ScrollView;
using engine::Size;
using engine::Vec2;

namespace {

// Stores the view's value at the moment of each call, so tests can check the steps in between as
// well as the final state.
class RecordingScrollDelegate : public engine::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
    void scrollViewDidZoom(ScrollView* view) override { zooms.push_back(view->getZoomScale()); }
    std::vector<Vec2> offsets;
    std::vector<float> zooms;
};

/// Records what reaches it, in order: "push x y w h", "draw", "pop".
class RecordingRenderer : public engine::Renderer {
public:
    // Both kinds of drawing leave the same word, so a test does not depend on which one a layer
    // uses. The push and pop entries are added by the clip hooks of the test itself.
    void drawQuad(const engine::QuadCommand&) override { calls.push_back("draw"); }
    void drawTriangles(const engine::TrianglesCommand&) override { calls.push_back("draw"); }
    std::vector<std::string> calls;
};

// The view: 300 x 200 at (100, 100), so world x 100..400, y 100..300. Content 600 x 1000.
const Vec2 kViewOrigin(100.f, 100.f);
const Size kViewSize(300.f, 200.f);
// Larger than the view both ways, which puts the lowest offset at 300 - 600 = -300 and 200 - 1000
// = -800.
const Size kContent(600.f, 1000.f);
// Half of each range, so y can move 400 points either way before it meets a limit.
const Vec2 kMiddle(-150.f, -400.f);  // an offset well inside the limits

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Log output is swallowed while a test runs; TearDown puts the default sink back.
        engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
        scene = engine::Scene::create();
        harness.runScene(scene);
        view = ScrollView::create(kViewSize);
        view->setContentSize(kContent);
        view->setPosition(kViewOrigin);
        // Connected after the content size is set, so that step of the setup cannot add a report
        // to the lists.
        view->setDelegate(&delegate);
        scene->addChild(view);
        harness.step();  // the dispatcher orders touch listeners by the last frame's draw order
    }
    void TearDown() override {
        // The hooks are shared by all views and may refer to a renderer local to one test, so they
        // must not carry over into the next.
        engine::ScrollView::setClipHooks({});
        engine::setLogSink(nullptr);
    }

    /// A vertical flick: down, past the threshold, then `steps` moves of `step` points, up.
    void flick(const Vec2& from, float step, int steps) {
        testsupport::touchDown(from);
        Vec2 p = from + Vec2(0.f, step > 0.f ? 10.f : -10.f);
        testsupport::touchMove(p);
        for (int i = 0; i < steps; ++i) {
            p += Vec2(0.f, step);
            testsupport::touchMove(p);
        }
        testsupport::touchUp(p);
    }

    testsupport::EngineHarness harness;
    engine::Scene* scene = nullptr;
    ScrollView* view = nullptr;
    RecordingScrollDelegate delegate;
};

TEST_F(ScrollViewTest, ContainerOffsetLimitsAndClamping) {
    struct Case {
        const char* name;
        Size content;
        Vec2 minOffset;
        Vec2 asked;
        Vec2 clamped;
    };
    // The lowest offset is view size minus content size. Content of 100 x 50 gives (200, 150),
    // which lies above the highest offset of 0; the lower limit wins then, and that is what rests
    // small content at the top-left. With 280 x 500 the two axes differ: x is fixed at 20 while y
    // may go down to -300.
    const Case cases[] = {
        {"larger content", {600.f, 1000.f}, {-300.f, -800.f}, {-1000.f, 50.f}, {-300.f, 0.f}},
        {"larger content, inside", {600.f, 1000.f}, {-300.f, -800.f}, {-10.f, -20.f}, {-10.f, -20.f}},
        // Smaller content rests at the view's top-left whatever is asked.
        {"smaller content", {100.f, 50.f}, {200.f, 150.f}, {-50.f, -50.f}, {200.f, 150.f}},
        {"one axis larger", {280.f, 500.f}, {20.f, -300.f}, {0.f, -400.f}, {20.f, -300.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setContentSize(c.content);
        EXPECT_EQ(view->getContentSize(), c.content);
        EXPECT_EQ(view->getViewSize(), kViewSize);
        EXPECT_EQ(view->minContainerOffset(), c.minOffset);
        EXPECT_EQ(view->maxContainerOffset(), Vec2(0.f, 0.f));

        view->setBounceable(true);
        view->setContentOffset(c.asked);
        EXPECT_EQ(view->getContentOffset(), c.asked) << "a bounceable view takes any offset";
        // Turning bounce off is followed by setting the offset again, because the clamping is
        // checked on that call.
        view->setBounceable(false);
        view->setContentOffset(c.asked);
        EXPECT_EQ(view->getContentOffset(), c.clamped);
    }
}

TEST_F(ScrollViewTest, DragFollowsTheFingerOnlyPastTheThresholdAndOnlyAlongItsDirection) {
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContentOffset(kMiddle);
    const Vec2 start(250.f, 200.f);

    testsupport::touchDown(start);
    EXPECT_TRUE(view->isDragging());
    // The sideways 20 points would be enough by themselves, so this also shows that just the
    // vertical part is compared with the threshold.
    testsupport::touchMove(start + Vec2(20.f, 5.f));  // 5 along the axis: under the threshold
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset(), kMiddle);
    testsupport::touchMove(start + Vec2(20.f, 12.f));  // past it: the drag starts, no jump
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset(), kMiddle);
    // The drag is measured from the point where it started: 42 - 12 = 30 upwards. The 60 points
    // sideways are dropped because the view scrolls vertically.
    testsupport::touchMove(start + Vec2(60.f, 42.f));
    EXPECT_EQ(view->getContentOffset(), kMiddle + Vec2(0.f, 30.f));
    testsupport::touchCancel(start + Vec2(60.f, 42.f));
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());
}

TEST_F(ScrollViewTest, TouchesBeginningOutsideTheViewAreIgnored) {
    view->setContentOffset(kMiddle);  // the container reaches far outside the view now
    // Four points lie one unit beyond the left, bottom, right and top side; the fifth is farther
    // away.
    const Vec2 outside[] = {{99.f, 200.f}, {250.f, 99.f}, {401.f, 200.f}, {250.f, 301.f}, {150.f, 50.f}};
    for (const Vec2& p : outside) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        testsupport::touchDown(p);
        EXPECT_FALSE(view->isDragging());
        // The finger then moves well inside the view. Where the touch began decides, so this must
        // not start a drag, and the half second afterwards would reveal a glide.
        testsupport::touchMove(Vec2(250.f, 200.f));
        testsupport::touchMove(Vec2(250.f, 260.f));
        testsupport::touchUp(Vec2(250.f, 260.f));
        harness.runFor(0.5f);
        EXPECT_EQ(view->getContentOffset(), kMiddle);
    }
    // The rectangle follows the view's own transform.
    view->setScale(0.5f);
    // A frame has to be drawn with the new scale before the next touch is sent.
    harness.step();
    // Scaled about its centre (250, 200): the view covers x 175..325, y 150..250.
    testsupport::touchDown(Vec2(350.f, 280.f));
    // This point is inside the unscaled rectangle of 100..400 x 100..300, so a view that ignored
    // its scale would take the touch.
    EXPECT_FALSE(view->isDragging());
    testsupport::touchUp(Vec2(350.f, 280.f));
    testsupport::touchDown(Vec2(240.f, 190.f));
    EXPECT_TRUE(view->isDragging());
    testsupport::touchUp(Vec2(240.f, 190.f));
}

TEST_F(ScrollViewTest, InertiaGlidesSlowsAndStopsInsideTheLimitsAtAnyFrameRate) {
    view->setDirection(ScrollView::Direction::VERTICAL);
    std::vector<Vec2> mids, ends;
    // The same flick is repeated at 60, 30 and 20 frames a second from the same offset, and the
    // positions are compared after the loop.
    for (float dt : {1.f / 60.f, 1.f / 30.f, 1.f / 20.f}) {
        SCOPED_TRACE(dt);
        view->setContentOffset(kMiddle);
        flick(Vec2(250.f, 150.f), 5.f, 3);  // drags 15 points, released at 5 points a step
        const Vec2 released = view->getContentOffset();
        EXPECT_EQ(released, kMiddle + Vec2(0.f, 15.f));
        harness.step(dt);
        EXPECT_TRUE(view->isScrolling());
        EXPECT_GT(view->getContentOffset().y, released.y);
        // The first step is subtracted so that each rate has run for exactly 0.3 s: 18, 9 or 6
        // frames. Slowing from 5 to 1 takes about 32 steps of 1/60 s, a little over half a second,
        // so this is mid-glide and the 2 s below outlast it.
        harness.runFor(0.3f - dt, dt);
        mids.push_back(view->getContentOffset());
        harness.runFor(2.f, dt);
        EXPECT_FALSE(view->isScrolling());
        const Vec2 end = view->getContentOffset();
        // Glide of 5 points per 1/60 s, slowing by 0.95 a step until at most 1: about 80 points.
        EXPECT_GT(end.y, released.y + 70.f);
        // The sum of the shrinking steps is close to (5 - 1) / (1 - 0.95) = 80, and the bounds
        // leave 10 points on both sides for rounding to whole steps.
        EXPECT_LT(end.y, released.y + 90.f);
        EXPECT_EQ(end.x, kMiddle.x);
        ends.push_back(end);
    }
    // The glide runs on game time, not on frames.
    EXPECT_EQ(mids[0], mids[1]);
    // Comparing halfway too catches a glide that takes another course at a lower rate but happens
    // to end at the same place.
    EXPECT_EQ(mids[0], mids[2]);
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_EQ(ends[0], ends[2]);
}

TEST_F(ScrollViewTest, BounceBringsTheContentBackToTheNearestEdge) {
    view->setDirection(ScrollView::Direction::VERTICAL);
    struct Case {
        const char* name;
        Vec2 offset;
        float step;
        float edge;
    };
    // The drag alone already crosses the edge in both cases: -100 + 3 * 40 = 20 is above 0, and
    // -760 - 3 * 30 = -850 is below -800.
    const Case cases[] = {
        {"a hard flick past the top edge", {-150.f, -100.f}, 40.f, 0.f},
        {"dragged below the bottom edge", {-150.f, -760.f}, -30.f, -800.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setContentOffset(c.offset);
        // The start is chosen by direction so that the finger stays inside the view: 120 rises to
        // 250, and 280 falls to 180.
        flick(Vec2(250.f, c.step > 0.f ? 120.f : 280.f), c.step, 3);
        // Without this flag a view that simply stopped at the edge would pass, since it ends at
        // the same offset.
        bool wentPast = false;
        for (int i = 0; i < 60; ++i) {
            harness.step();
            const float y = view->getContentOffset().y;
            if (c.step > 0.f ? y > c.edge : y < c.edge) wentPast = true;
        }
        EXPECT_TRUE(wentPast);
        EXPECT_FALSE(view->isScrolling());
        EXPECT_EQ(view->getContentOffset(), Vec2(c.offset.x, c.edge));
    }
}

TEST_F(ScrollViewTest, ReleasingPastAnEdgeSlidesBackInTheBounceDuration) {
    view->setContentOffset(Vec2(-150.f, 60.f));  // above the top edge by 60
    testsupport::tap(Vec2(250.f, 200.f));        // a tap without a drag still settles the content
    // A single frame must leave the content between start and edge, which rules out a jump. The
    // full duration is then run on top of it, so the slide is surely over.
    harness.step();
    const float midway = view->getContentOffset().y;
    EXPECT_GT(midway, 0.f);
    EXPECT_LT(midway, 60.f);
    harness.runFor(ScrollView::BOUNCE_DURATION);
    EXPECT_EQ(view->getContentOffset(), Vec2(-150.f, 0.f));
}

TEST_F(ScrollViewTest, WithoutBounceDragsAndGlidesStopAtTheEdges) {
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setBounceable(false);
    view->setContentOffset(Vec2(-150.f, -50.f));
    // Unclamped, the drag would reach -50 + 90 = 40.
    flick(Vec2(250.f, 150.f), 30.f, 3);
    EXPECT_EQ(view->getContentOffset(), Vec2(-150.f, 0.f));
    harness.runFor(1.f);
    EXPECT_EQ(view->getContentOffset(), Vec2(-150.f, 0.f));
    EXPECT_FALSE(view->isScrolling());
    // Final offsets alone would hide a brief overshoot; the reported ones show that the content
    // never went above the edge.
    for (const Vec2& offset : delegate.offsets) EXPECT_LE(offset.y, 0.f);
}

TEST_F(ScrollViewTest, DelegateHearsEveryOffsetChange) {
    view->setContentOffset(kMiddle);
    // Exactly one report for one direct change, already carrying the new offset.
    ASSERT_EQ(delegate.offsets.size(), 1u);
    EXPECT_EQ(delegate.offsets.back(), kMiddle);

    delegate.offsets.clear();
    const Vec2 target(-200.f, -600.f);
    view->setContentOffset(target, true);
    EXPECT_EQ(view->getContentOffset(), kMiddle) << "an animated change starts at the next frame";
    EXPECT_TRUE(view->isScrolling());
    harness.runFor(ScrollView::BOUNCE_DURATION);
    EXPECT_EQ(view->getContentOffset(), target);
    ASSERT_EQ(delegate.offsets.size(), 9u);  // one per frame of 0.15 s at 60 frames a second
    // The target is below the start, so each report must be strictly lower than the one before: no
    // repeats and no swing past and back.
    for (size_t i = 1; i < delegate.offsets.size(); ++i) EXPECT_LT(delegate.offsets[i].y, delegate.offsets[i - 1].y);
    EXPECT_EQ(delegate.offsets.back(), target);
    // A finished animation must go quiet and not keep reporting an unchanged offset.
    harness.runFor(0.5f);
    EXPECT_EQ(delegate.offsets.size(), 9u);

    // Moving the content by hand reports each step; zooming reports the zoom.
    delegate.offsets.clear();
    view->setDirection(ScrollView::Direction::VERTICAL);
    testsupport::touchDown(Vec2(250.f, 200.f));
    testsupport::touchMove(Vec2(250.f, 210.f));
    testsupport::touchMove(Vec2(250.f, 220.f));
    testsupport::touchMove(Vec2(250.f, 230.f));
    testsupport::touchCancel(Vec2(250.f, 230.f));
    // The first move of 10 starts the drag and is not reported. The next two lie 10 and 20 points
    // beyond it, and the cancel adds nothing.
    EXPECT_EQ(delegate.offsets, (std::vector<Vec2>{target + Vec2(0.f, 10.f), target + Vec2(0.f, 20.f)}));
    EXPECT_TRUE(delegate.zooms.empty());
}

TEST_F(ScrollViewTest, ATouchCatchesAnAnimatedScroll) {
    view->setContentOffset(kMiddle);
    view->setContentOffsetInDuration(Vec2(-150.f, -700.f), 1.f);
    // A quarter of the way through the one second animation; the comparison below makes sure it
    // had really moved before the touch stops it.
    harness.runFor(0.25f);
    const Vec2 caught = view->getContentOffset();
    EXPECT_LT(caught.y, kMiddle.y);
    testsupport::touchDown(Vec2(250.f, 200.f));
    // The finger rests for half a second without moving. Had the animation been merely covered up,
    // the offset would have gone on changing.
    harness.runFor(0.5f);
    EXPECT_EQ(view->getContentOffset(), caught);
    EXPECT_FALSE(view->isScrolling());
    testsupport::touchUp(Vec2(250.f, 200.f));
}

TEST_F(ScrollViewTest, ZoomKeepsTheViewCentreAndStaysWithinTheScaleLimits) {
    view->setContentOffset(kMiddle);
    const Vec2 centreWorld = kViewOrigin + Vec2(kViewSize.width / 2.f, kViewSize.height / 2.f);
    // The content point now in the middle of the view. The container's origin is at world (-50,
    // -300), so (250, 200) corresponds to (300, 500) in the content.
    const Vec2 underCentre = view->getContainer()->convertToNodeSpace(centreWorld);

    view->setZoomScale(1.5f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
    // The same content point is mapped back with the new scale and has to land on the centre
    // again, within rounding.
    const Vec2 after = view->getContainer()->convertToWorldSpace(underCentre);
    EXPECT_NEAR(after.x, centreWorld.x, 1e-3f);
    EXPECT_NEAR(after.y, centreWorld.y, 1e-3f);
    // Limits use the scaled content: 600 and 1000 times 1.5 are 900 and 1500, so the offset may
    // now go down to (-600, -1300).
    EXPECT_EQ(view->minContainerOffset(), Vec2(300.f - 900.f, 200.f - 1500.f));
    EXPECT_EQ(delegate.zooms, (std::vector<float>{1.5f}));

    // Far too large and far too small values end at the limits, the first at once and the second
    // at the end of its animation.
    view->setZoomScale(10.f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), view->getMaxScale());
    view->setZoomScale(0.01f, true);
    harness.runFor(ScrollView::BOUNCE_DURATION);
    EXPECT_FLOAT_EQ(view->getZoomScale(), view->getMinScale());
}

TEST_F(ScrollViewTest, DisabledTouchLeavesTheContentAlone) {
    view->setContentOffset(kMiddle);
    view->setTouchEnabled(false);
    testsupport::drag(Vec2(250.f, 150.f), Vec2(250.f, 280.f));
    harness.runFor(0.5f);
    EXPECT_EQ(view->getContentOffset(), kMiddle);
    view->setTouchEnabled(true);
    // The identical drag is repeated with touch enabled, which shows that the first one had no
    // effect because of the switch and not because of its path.
    testsupport::drag(Vec2(250.f, 150.f), Vec2(250.f, 280.f));
    EXPECT_NE(view->getContentOffset(), kMiddle);
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerWhichCarriesTheOffset) {
    Node* child = Node::create();
    child->setPosition(10.f, 20.f);
    view->addChild(child, 3, 77);
    EXPECT_EQ(child->getParent(), view->getContainer());
    EXPECT_EQ(view->getContainer()->getChildByTag(77), child);
    view->setContentOffset(Vec2(-5.f, -100.f));
    // The child's place and the offset add up: 10 - 5 = 5 and 20 - 100 = -80, measured from the
    // view's corner.
    EXPECT_EQ(child->convertToWorldSpace(Vec2::ZERO), kViewOrigin + Vec2(5.f, -80.f));
    // Removal through the view reaches into the container, just as adding did.
    view->removeChild(child);
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 0u);
    view->removeChild(view->getContainer());  // refused: the view needs its container
    EXPECT_EQ(view->getContainer()->getParent(), view);
}

TEST_F(ScrollViewTest, ClippingHandsTheViewRectangleToTheRendererAroundTheContent) {
    ScrollView::ClipHooks hooks;
    RecordingRenderer renderer;
    // Hooks and draw calls write into one list, so the comparison covers their order as well: the
    // rectangle is set before the content is drawn and taken back afterwards.
    hooks.push = [&renderer](engine::Renderer* r, const Rect& rect) {
        EXPECT_EQ(r, &renderer);
        renderer.calls.push_back("push " + std::to_string(int(rect.origin.x)) + " " +
                                 std::to_string(int(rect.origin.y)) + " " + std::to_string(int(rect.size.width)) + " " +
                                 std::to_string(int(rect.size.height)));
    };
    hooks.pop = [&renderer](engine::Renderer*) { renderer.calls.push_back("pop"); };
    ScrollView::setClipHooks(hooks);
    view->addChild(engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 50.f, 50.f));
    view->setContentOffset(kMiddle);  // the container's place does not move the clip

    // The scene is visited directly with the recorder. At this offset the layer lies outside the
    // view, yet its draw call is still recorded, because clipping is left to the renderer.
    scene->visit(&renderer, engine::AffineTransform::IDENTITY, true);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"push 100 100 300 200", "draw", "pop"}));
    EXPECT_EQ(view->getLastClipRect(), Rect(100.f, 100.f, 300.f, 200.f));

    renderer.calls.clear();
    // With clipping off neither hook may be called, and the content is drawn all the same.
    view->setClippingToBounds(false);
    scene->visit(&renderer, engine::AffineTransform::IDENTITY, true);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"draw"}));
}

// A view inside another view shows only where both windows overlap: wholly inside, across an edge
// and wholly outside the outer one; the same inside a stencil clip.
TEST_F(ScrollViewTest, AViewInsideAnotherClipShowsOnlyTheOverlapOfBothWindows) {
    // The outer window is 50 x 50 at the origin, and shown is the area it shares with the inner
    // one. A 50 wide view at (30, 30) shares 20 x 20 = 400; a 30 wide one at (-20, 40) shares x
    // 0..10 and y 40..50, so 100. At (50, 0) the windows merely touch and share nothing.
    struct Case {
        float x, y, size;
        int shown;
    } cases[] = {{10.f, 10.f, 20.f, 400},  {30.f, 30.f, 50.f, 400}, {10.f, 0.f, 50.f, 2000},
                 {-20.f, 40.f, 30.f, 100}, {50.f, 0.f, 30.f, 0},    {60.f, 60.f, 20.f, 0}};
    for (bool stencil : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (stencil ? "stencil" : "view") << " around a view at " << c.x << ","
                                            << c.y << " of " << c.size);
            ScrollView* inner = ScrollView::create(Size(c.size, c.size));
            inner->setContentSize(Size(c.size, c.size));
            inner->setPosition(c.x, c.y);
            // The layer is larger than each of the windows, so the green area is decided by the
            // clips and not by where the layer ends.
            inner->addChild(engine::LayerColor::create(rendertest::kGreen, 200.f, 200.f));
            Node* outer = nullptr;
            if (stencil) {
                // The stencil layer has the same size and place as the outer view of the other
                // branch, so the same expected areas hold for both.
                auto* window = engine::LayerColor::create(rendertest::kWhite, 50.f, 50.f);
                auto* clip = engine::ClippingNode::create(window);
                clip->addChild(inner);
                outer = clip;
            } else {
                ScrollView* view = ScrollView::create(Size(50.f, 50.f));
                view->setContentSize(Size(50.f, 50.f));
                view->addChild(inner);
                outer = view;
            }
            auto* root = Node::create();
            root->addChild(outer);
            // A new renderer for each case, so no pixels or clip state carry over from the one
            // before.
            engine::SoftwareRenderer renderer(100, 80);
            rendertest::drawFrame(renderer, root, engine::Color4B(9, 9, 9, 255));
            const int green = rendertest::countPixels(
                renderer, [](int, int, const engine::Color4B& p) { return p == rendertest::kGreen; });
            EXPECT_EQ(green, c.shown);
            if (c.shown > 0) {
                // A pixel just inside the lower left corner of the overlap. It adds a check of the
                // position to that of the area: for x = -20, y = 40 it is (1, 41).
                const int x = static_cast<int>(std::max(c.x, 0.f)) + 1;
                const int y = static_cast<int>(std::max(c.y, 0.f)) + 1;
                EXPECT_EQ(renderer.readPixel(x, y), rendertest::kGreen) << "inside both";
            }
        }
    }
}

}  // namespace
