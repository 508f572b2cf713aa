// Scene transitions on the stepped clock: the order of the old scene's exit, the lazy build, the new
// scene's entry and the scene-transition transaction; each cover's timing; input ignored throughout;
// the ad of each scene change and its wait with a time-out; and pictures of each cover at its start, middle and end.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/events/VRNEventManager.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/ads/VRNEventAdsAvailable.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/CloudSaveManager.h"
#include "tests/core/SceneTestSupport.h"

using scenetest::EventRecorder;
using scenetest::TestScene;

namespace {

// Drives real scene changes through the director in fixed steps and checks what can be seen from
// outside: recorded events, the dispatcher's enabled state, the cloud save transaction, log lines,
// shown ad zones and pixels. Most tests put a coloured scene in place, hand a transition a factory
// that sets a flag or notes a name, call replaceScene and then step the harness. The moment the
// factory runs divides the two halves of a change, so RunUntilBuilt and the captured flags are the
// main probes. The tests share the fixture's scene harness and the two ad singletons, which are
// created anew for each test.
constexpr float kDt = 1.f / 60.f;

// A scene that counts the touches its own listener receives and draws a colour.
TestScene* ColouredScene(SceneType type, const engine::Color4B& colour, int* touches = nullptr) {
    TestScene* scene = TestScene::create(type);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    scene->addChild(engine::LayerColor::create(colour, win.width, win.height));
    // The listener keeps the raw pointer to the counter, so the counter must live as long as taps
    // can reach this scene. Without a counter no listener is added, and the scene is only a block
    // of colour.
    if (touches) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [touches](engine::Touch*, engine::Event*) {
            ++*touches;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    }
    return scene;
}

class TransitionTest : public ::testing::Test {
protected:
    // The member mFixture is built before this body runs, so the harness already exists when the
    // atlas is loaded and the ad singletons are created.
    TransitionTest() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/Animations_Village.plist");
        FuseboxxHelper::Create();
        Fuseboxx::Create();
    }
    // Cleans up in the reverse order of creation. This body runs before mFixture is destroyed, so
    // the singletons go while the harness still stands.
    ~TransitionTest() override {
        Fuseboxx::Cleanup();
        FuseboxxHelper::Cleanup();
    }
    // Steps until the factory ran or the transition is over; the time the factory ran, -1 if never.
    float RunUntilBuilt(const bool& built, float limit) {
        // The flag comes in by reference because the factory changes it inside step(). Time counts
        // from this call, so a step the caller made beforehand is not included, and the result is
        // a whole number of frames: a build on the 18th step gives 0.3. A flag already set gives 0
        // without stepping.
        float time = 0.f;
        while (!built && time < limit) {
            mFixture.harness().step(kDt);
            time += kDt;
        }
        return built ? time : -1.f;
    }
    scenetest::SceneFixture mFixture;
};

}  // namespace

TEST_F(TransitionTest, FadeRunsTheDeferredSequenceInOrderInsideOneTransaction) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    EventRecorder events({kVRNEventSceneChanging, kVRNEventSceneChanged, kVRNEventSceneChangedAfterAchievementCheck});
    bool built = false;
    bool transactionWhenBuilt = false;
    TestScene* old = mFixture.scene();
    // The factory asks the old scene whether it is running after the director has moved on from
    // it, so this reference keeps the object alive for that question.
    engine::RefPtr<TestScene> oldHold(old);
    auto* fade = TransitionDefferedFade::create(0.6f, engine::Color3B(0, 0, 0), [&]() -> engine::Node* {
        built = true;
        transactionWhenBuilt = store->isSceneTransitionTransactionInProgress();
        EXPECT_FALSE(old->isRunning()) << "the old scene has left before the new one is built";
        return ColouredScene(kSceneTypeVillage, engine::Color4B(200, 180, 60, 255));
    });
    ASSERT_NE(fade, nullptr);
    engine::Director::getInstance()->replaceScene(fade);
    mFixture.harness().step(kDt);
    // One step is enough for the change to begin: the old scene's exit is announced, the
    // transaction is open and input is off, all well before the factory runs.
    EXPECT_EQ(events.types(), std::vector<VRNEventType>{kVRNEventSceneChanging});
    EXPECT_TRUE(store->isSceneTransitionTransactionInProgress());
    EXPECT_FALSE(engine::Director::getInstance()->getEventDispatcher()->isEnabled());

    const float builtAt = RunUntilBuilt(built, 2.f);
    // The tolerance is two and a half frames, about 0.042 s, so a build between roughly 0.258 s
    // and 0.342 s passes. It absorbs the entering step, which was not timed, and the rounding to
    // whole frames.
    EXPECT_NEAR(builtAt, 0.3f, 2.5f * kDt) << "half the duration";
    EXPECT_TRUE(transactionWhenBuilt);
    // Still a single entry at the build, so neither of the two events for the finished change was
    // sent ahead of the new scene.
    EXPECT_EQ(events.mvEntries.size(), 1u);
    // Covers the second half of the 0.6 s fade, with three frames to spare for the closing events
    // and the return of input.
    mFixture.harness().runFor(0.3f + 3.f * kDt, kDt);
    EXPECT_EQ(events.types(), (std::vector<VRNEventType>{kVRNEventSceneChanging, kVRNEventSceneChanged,
                                                         kVRNEventSceneChangedAfterAchievementCheck}));
    EXPECT_FALSE(store->isSceneTransitionTransactionInProgress()) << "closed once the new scene has entered";
    EXPECT_TRUE(engine::Director::getInstance()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(dynamic_cast<TestScene*>(engine::Director::getInstance()->getRunningScene())->GetSceneType(),
              kSceneTypeVillage);
}

TEST_F(TransitionTest, EachCoverLeavesTheOldSceneWhenItsPartSays) {
    // The expected time doubles as a selector. Zero or more is a time in seconds, -1 means the
    // same time as the first case marked -1, and -2 means 0.3 s after that one.
    struct Case {
        const char* name;
        std::function<TransitionDeferredLoad*(TransitionDeferredLoad::Factory)> make;
        float builtAt;  // -1: measured from the cloud animation's first section
    };
    // A cloud animation that cannot be loaded stops the test here, instead of showing up later as
    // wrong times in the cases measured by its first section.
    auto* probe = engine::AnimationNode::create(TransitionDeferredLoad::kCloudAnimation);
    ASSERT_TRUE(probe->isLoaded());
    const Case cases[] = {
        {"dissolve", [](auto f) { return TransitionDissolveClouds::create(f); }, 0.f},
        {"bottom", [](auto f) { return TransitionBottomClouds::create(f); }, 1.f},
        {"fade", [](auto f) { return TransitionDefferedFade::create(0.6f, engine::Color3B(0, 0, 0), f); }, 0.3f},
        {"clouds", [](auto f) { return TransitionClouds::create(f); }, -1.f},
        {"zoom in", [](auto f) { return TransitionCloudsZoomIn::create(f, engine::Vec2(200.f, 300.f), 5.f); }, -2.f},
        {"zoom out", [](auto f) { return TransitionCloudsZoomOut::create(f, engine::Vec2(200.f, 300.f), 5.f); }, -1.f},
    };
    // Filled by the first case marked -1, so "clouds" has to stay ahead of "zoom in" in the table.
    // With the order swapped, "zoom in" would be compared with -1 + 0.3 = -0.7 s and fail.
    float cloudsBuiltAt = -1.f;
    for (const Case& c : cases) {
        // Declared inside the loop so each case starts with the flag unset. The factory refers to
        // this variable, so the change must be over before the iteration ends, which the 4 s run
        // at the bottom provides for.
        bool built = false;
        TransitionDeferredLoad* transition = c.make([&built]() -> engine::Node* {
            built = true;
            return ColouredScene(kSceneTypeKingdom, engine::Color4B(60, 90, 200, 255));
        });
        ASSERT_NE(transition, nullptr) << c.name;
        engine::Director::getInstance()->replaceScene(transition);
        mFixture.harness().step(kDt);  // the transition enters
        // A cover with no closing part may build during the entering step itself, which counts as
        // time 0. A factory that never runs gives -1, and the assertion below ends the test with
        // the cover's name.
        const float at = built ? 0.f : RunUntilBuilt(built, 5.f);
        ASSERT_GE(at, 0.f) << c.name;
        if (c.builtAt >= 0.f) {
            EXPECT_NEAR(at, c.builtAt, 2.5f * kDt) << c.name;
        }
        // Comparing floats for equality is exact here, because the markers are copied from
        // literals and never calculated.
        if (c.builtAt == -1.f) {
            EXPECT_GT(at, 0.1f) << c.name << ": after the clouds' first section";
            if (cloudsBuiltAt < 0.f) cloudsBuiltAt = at;
            EXPECT_NEAR(at, cloudsBuiltAt, 2.5f * kDt) << c.name;
        }
        if (c.builtAt == -2.f) {
            // One frame more tolerance than the other cases, since the two times compared were
            // each measured in whole frames.
            EXPECT_NEAR(at, cloudsBuiltAt + 0.3f, 3.5f * kDt) << c.name << ": 0.3 s later";
        }
        // Every cover ends with the new scene running and input back.
        mFixture.harness().runFor(4.f, kDt);
        EXPECT_NE(dynamic_cast<TestScene*>(engine::Director::getInstance()->getRunningScene()), nullptr) << c.name;
        EXPECT_TRUE(engine::Director::getInstance()->getEventDispatcher()->isEnabled()) << c.name;
    }
}

TEST_F(TransitionTest, TouchesAndKeysAreIgnoredUntilTheUncoverEnds) {
    int oldTouches = 0, newTouches = 0;
    TestScene* old = ColouredScene(kSceneTypeKingdom, engine::Color4B(10, 10, 10, 255), &oldTouches);
    mFixture.harness().runScene(old);
    mFixture.harness().step(kDt);
    const engine::Vec2 centre(100.f, 100.f);
    testsupport::tap(centre);
    // Proves that a tap at this point reaches the old scene's listener. Without it, an unchanged
    // count after the loop could also mean that the tap had missed.
    ASSERT_EQ(oldTouches, 1);
    TestScene* next = nullptr;
    auto* fade = TransitionDefferedFade::create(0.6f, engine::Color3B(0, 0, 0), [&]() -> engine::Node* {
        next = ColouredScene(kSceneTypeVillage, engine::Color4B(20, 20, 20, 255), &newTouches);
        return next;
    });
    engine::Director::getInstance()->replaceScene(fade);
    // Taps and presses back every three frames on both sides of the build at about 0.3 s, so the
    // old scene's listener is tried during the cover and the new scene's during the uncover.
    for (float t = 0.f; t < 0.55f; t += 0.05f) {
        mFixture.harness().runFor(0.05f, kDt);
        testsupport::tap(centre);
        testsupport::pressBack();
    }
    EXPECT_EQ(oldTouches, 1);
    EXPECT_EQ(newTouches, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->mvBackAnswers.empty()) << "no key reached the new scene";
    // Carries the fade past its 0.6 s end, so the next tap meets a finished change and must count
    // exactly once.
    mFixture.harness().runFor(0.2f, kDt);
    testsupport::tap(centre);
    EXPECT_EQ(newTouches, 1) << "input works again after the uncover";
}

TEST_F(TransitionTest, AnAdForThePairIsWaitedForAndAMissingCloseTimesOut) {
    // The test keeps this pointer so that it can play the part of the ad provider and decide when,
    // or whether, the ad closes.
    auto* sdk = new FuseboxxImplementationTest();
    Fuseboxx::GetInstance()->SetImplementation(sdk);
    const std::string zone = FuseboxxHelper::AD_ZONE_EXITING_KINGDOM;
    sendEvent(new VRNEventAdsAvailable(true, zone));
    // The first round closes the ad and the second leaves it open until the wait runs out. Each
    // round puts a kingdom scene back first, because the ad zone depends on the pair of scenes and
    // the previous round ended in a village.
    for (bool closes : {true, false}) {
        mFixture.harness().runScene(ColouredScene(kSceneTypeKingdom, engine::Color4B(10, 10, 10, 255)));
        EventRecorder events({kVRNEventSceneChanged});
        // A new capture for each round, so the time-out message looked for below can only come
        // from the round that timed out.
        testsupport::LogCapture log;
        auto* fade = TransitionDefferedFade::create(0.6f, engine::Color3B(0, 0, 0), [] {
            return ColouredScene(kSceneTypeVillage, engine::Color4B(20, 20, 20, 255));
        });
        // A close that arrives before the transition asked for an ad does not advance it.
        engine::Director::getInstance()->replaceScene(fade);
        mFixture.harness().step(kDt);
        sendEvent(new VRNEvent("VRNEventAdClosed", kVRNEventAdClosed, new VRNEventData<std::string>("early")));
        // Passes the middle of the fade at 0.3 s, where the ad is up. If the early close had been
        // counted, the change would go on and the count after the next 2 s would no longer be 0.
        mFixture.harness().runFor(0.4f, kDt);
        EXPECT_EQ(fade->GetAdZone(), zone);
        EXPECT_TRUE(Fuseboxx::GetInstance()->IsAdShowing());
        mFixture.harness().runFor(2.f, kDt);
        EXPECT_EQ(events.count(kVRNEventSceneChanged), 0u) << "waiting for the ad";
        if (closes) {
            sdk->AdWillClose();
            // Leaves room for the 0.3 s of uncovering that remain once the ad has closed.
            mFixture.harness().runFor(0.4f, kDt);
            EXPECT_EQ(events.count(kVRNEventSceneChanged), 1u);
            sendEvent(new VRNEvent("VRNEventAdClosed", kVRNEventAdClosed, new VRNEventData<std::string>("late")));
            EXPECT_EQ(events.count(kVRNEventSceneChanged), 1u) << "advanced once";
        } else {
            // Brackets the limit from below. The ad came up within the first 0.4 s, so after 2 s
            // and then 27 s more it has been waited for about 29 s. The following 1.5 s take the
            // wait past 30 s and leave time for the uncover. The coarse 0.1 s step keeps the
            // number of frames low.
            mFixture.harness().runFor(27.f, 0.1f);
            EXPECT_EQ(events.count(kVRNEventSceneChanged), 0u);
            mFixture.harness().runFor(1.5f, 0.1f);
            EXPECT_EQ(events.count(kVRNEventSceneChanged), 1u) << "the wait ends after 30 s";
            EXPECT_TRUE(log.contains("no ad close for zone " + zone));
            sdk->AdWillClose();  // the late close changes nothing
        }
        EXPECT_TRUE(engine::Director::getInstance()->getEventDispatcher()->isEnabled());
    }
}

// Differs from the other ad tests in that no test implementation is installed, although the zone
// is announced as available. The 0.8 s run is only 0.2 s longer than the fade, so the village can
// be running at the end only if the change did not stop to wait for an ad.
TEST_F(TransitionTest, WithoutTheAdsWrapperNoZoneIsLookedUp) {
    sendEvent(new VRNEventAdsAvailable(true, FuseboxxHelper::AD_ZONE_EXITING_KINGDOM));
    mFixture.harness().runScene(ColouredScene(kSceneTypeKingdom, engine::Color4B(10, 10, 10, 255)));
    auto* fade = TransitionDefferedFade::create(0.6f, engine::Color3B(0, 0, 0), [] {
        return ColouredScene(kSceneTypeVillage, engine::Color4B(20, 20, 20, 255));
    });
    engine::Director::getInstance()->replaceScene(fade);
    mFixture.harness().runFor(0.8f, kDt);
    EXPECT_FALSE(Fuseboxx::GetInstance()->IsAdShowing());
    EXPECT_EQ(dynamic_cast<TestScene*>(engine::Director::getInstance()->getRunningScene())->GetSceneType(),
              kSceneTypeVillage);
}

TEST_F(TransitionTest, PicturesOfEachCoverAtItsStartMiddleAndEnd) {
    const engine::Color4B oldColour(200, 60, 60, 255), newColour(60, 60, 200, 255);
    struct Cover {
        const char* name;
        std::function<TransitionDeferredLoad*(TransitionDeferredLoad::Factory)> make;
    };
    const Cover covers[] = {
        {"fade", [](auto f) { return TransitionDefferedFade::create(0.6f, engine::Color3B(0, 0, 0), f); }},
        {"clouds", [](auto f) { return TransitionClouds::create(f); }},
        {"dissolve_clouds", [](auto f) { return TransitionDissolveClouds::create(f); }},
        {"bottom_clouds", [](auto f) { return TransitionBottomClouds::create(f); }},
        {"clouds_zoom_in", [](auto f) { return TransitionCloudsZoomIn::create(f, engine::Vec2(300.f, 300.f), 5.f); }},
        {"clouds_zoom_out", [](auto f) { return TransitionCloudsZoomOut::create(f, engine::Vec2(300.f, 300.f), 5.f); }},
    };
    for (const Cover& cover : covers) {
        mFixture.harness().runScene(ColouredScene(kSceneTypeKingdom, oldColour));
        bool built = false;
        // The colour is copied into the factory and the flag is referred to, because the loop
        // below watches the flag to find the middle of the cover.
        TransitionDeferredLoad* transition = cover.make([&built, newColour]() -> engine::Node* {
            built = true;
            return ColouredScene(kSceneTypeVillage, newColour);
        });
        engine::Director::getInstance()->replaceScene(transition);
        mFixture.harness().step(kDt);
        const std::string base = std::string("core_transition_") + cover.name;
        auto start = testsupport::screenshotRunningScene(base + "_start");
        RunUntilBuilt(built, 5.f);
        // One more frame after the build, so that the middle picture is drawn with the new scene
        // already made.
        mFixture.harness().step(kDt);
        auto middle = testsupport::screenshotRunningScene(base + "_middle");
        mFixture.harness().runFor(4.f, kDt);
        auto end = testsupport::screenshotRunningScene(base + "_end");
        // A single pixel near the corner stands for the whole window, as the new scene is one flat
        // colour across it.
        EXPECT_EQ(end->readPixel(5, 5), newColour) << cover.name << ": the new scene, uncovered";
        // In the middle the old scene is gone and the new one is still (at least partly) covered.
        bool covered = false;
        // Samples a grid of 16 by 12 points, 64 pixels apart, and stops at the first that differs
        // from the new colour. One such point is enough, since some covers leave parts of the
        // window open.
        for (int y = 0; y < 768 && !covered; y += 64)
            for (int x = 0; x < 1024 && !covered; x += 64) covered = middle->readPixel(x, y) != newColour;
        EXPECT_TRUE(covered) << cover.name;
        (void)start;
    }
}

namespace {
// One frame's measurement of a zooming scene. The caller chooses the end point for the distance:
// the window's centre for zoom in, the focus point's own place for zoom out. In both directions
// the distance should therefore only shrink.
struct ZoomFrame {
    float scale;
    float distance;  // of the focus point on screen from where it ends
};
float Distance(const engine::Vec2& a, const engine::Vec2& b) { return (a - b).length(); }
}  // namespace

// Zoom in magnifies the old scene towards the focus point, which ends at the window's centre; zoom out
// starts the new scene magnified around the focus point at the centre and brings it back to its own
// size and place.
TEST_F(TransitionTest, TheZoomsRunInwardsAndOutwards) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre(win.width / 2.f, win.height / 2.f);
    const engine::Vec2 focus(200.f, 300.f);
    const float factor = 5.f;

    // Zoom in: the old scene, followed for as long as the transition holds it.
    TestScene* old = ColouredScene(kSceneTypeKingdom, engine::Color4B(200, 90, 60, 255));
    // The director may drop the old scene in the very step that builds the new one, and that step
    // is still sampled. The matching release follows the last use of the samples.
    old->retain();
    mFixture.harness().runScene(old);
    bool built = false;
    engine::Director::getInstance()->replaceScene(TransitionCloudsZoomIn::create(
        [&built]() -> engine::Node* {
            built = true;
            return ColouredScene(kSceneTypeVillage, engine::Color4B(60, 90, 200, 255));
        },
        focus, factor));
    std::vector<ZoomFrame> in;
    // Samples after every step until the build, at most 60 frames or 1 s. The flag is tested
    // before a step, so the frame in which the factory ran is the last sample.
    for (int i = 0; i < 60 && !built; ++i) {
        mFixture.harness().step(kDt);
        // Takes the focus point in the scene's own coordinates and finds where it now lies on
        // screen, so scale and position are both covered by the distance.
        in.push_back({old->getScale(), Distance(old->convertToWorldSpace(focus), centre)});
    }
    // Enough frames for the comparisons of neighbours below to mean something, and it guards
    // back() against an empty list.
    ASSERT_GE(in.size(), 10u);
    EXPECT_GT(in.back().scale, 1.2f) << "magnified";
    // In a window of 1024 by 768 the centre is (512, 384), so the focus point starts about 323
    // away and must come within about 258. The limits are loose because sampling stops at the
    // build, with no claim that the full factor was reached.
    EXPECT_LT(in.back().distance, Distance(focus, centre) * 0.8f) << "the focus point nears the centre";
    for (size_t i = 1; i < in.size(); ++i) {
        // Neighbouring frames may be equal, so a pause in the zoom passes. The small margins only
        // absorb float rounding, and any real step backwards fails.
        EXPECT_GE(in[i].scale, in[i - 1].scale - 1e-4f) << "frame " << i;
        EXPECT_LE(in[i].distance, in[i - 1].distance + 1e-3f) << "frame " << i;
    }
    old->release();
    // Lets the zoom in finish. A change requested while it still ran would wait for it and use up
    // frames meant for the zoom out.
    mFixture.harness().runFor(4.f, kDt);

    // Zoom out: the new scene from its magnified start back to its own size and place.
    TestScene* map = nullptr;
    engine::Director::getInstance()->replaceScene(TransitionCloudsZoomOut::create(
        [&map]() -> engine::Node* {
            map = ColouredScene(kSceneTypeKingdom, engine::Color4B(60, 160, 90, 255));
            return map;
        },
        focus, factor));
    std::vector<ZoomFrame> out;
    // Runs 240 frames, or 4 s, but records only once the factory has set the map. The first sample
    // is thus the new scene's first frame, and the last is taken after the zoom has settled.
    for (int i = 0; i < 240; ++i) {
        mFixture.harness().step(kDt);
        if (map) out.push_back({map->getScale(), Distance(map->convertToWorldSpace(focus), focus)});
    }
    ASSERT_GE(out.size(), 60u);
    EXPECT_NEAR(out.front().scale, factor, 0.05f) << "starts magnified";
    // Measured from the focus point's own place, the distance starts at the full way from there to
    // the centre and ends at 0, the reverse of the zoom in.
    EXPECT_NEAR(out.front().distance, Distance(centre, focus), 0.5f) << "with the focus point at the centre";
    EXPECT_NEAR(out.back().scale, 1.f, 1e-3f);
    EXPECT_NEAR(out.back().distance, 0.f, 0.5f) << "and ends at its own place";
    for (size_t i = 1; i < out.size(); ++i) {
        EXPECT_LE(out[i].scale, out[i - 1].scale + 1e-4f) << "frame " << i;
        EXPECT_LE(out[i].distance, out[i - 1].distance + 1e-3f) << "frame " << i;
    }
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), map);
}

// A change asked for while a change runs (an entry into a village 1 s into the kingdom's zoom-out,
// another during that entry's dissolve) never frees the running one: each waits for the running one
// to show its scene, then leaves that scene. Of two asked for while one runs, only the later is built.
TEST_F(TransitionTest, AChangeAskedForDuringAnotherWaitsAndOnlyTheLatestRuns) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    engine::Director* director = engine::Director::getInstance();
    EventRecorder events({kVRNEventSceneChanging, kVRNEventSceneChanged});
    testsupport::LogCapture log;
    std::vector<std::string> built;
    engine::RefPtr<TestScene> map, village;  // kept to be looked at after they are left
    // Makes a factory that notes its name when it is run, so the list shows the order of building
    // and not of asking. The name, type and output pointer are copied, because they are parameters
    // of this outer call and are gone by the time the factory runs.
    auto build = [&](const char* name, SceneType type, engine::RefPtr<TestScene>* out = nullptr) {
        return [&, name, type, out]() -> engine::Node* {
            // Every scene left before this one is built has ended its transaction and input stays off.
            EXPECT_FALSE(director->getEventDispatcher()->isEnabled()) << name;
            built.push_back(name);
            TestScene* scene = ColouredScene(type, engine::Color4B(40, 120, 40, 255));
            if (out) *out = scene;
            return scene;
        };
    };
    director->replaceScene(
        TransitionCloudsZoomOut::create(build("kingdom", kSceneTypeKingdom, &map), engine::Vec2(300.f, 300.f), 5.f));
    mFixture.harness().runFor(1.2f, kDt);  // the clouds' first section, then the zoom
    ASSERT_EQ(built, std::vector<std::string>{"kingdom"}) << "the zoom has begun";
    director->replaceScene(TransitionDissolveClouds::create(build("village 1", kSceneTypeVillage)));
    mFixture.harness().runFor(0.1f, kDt);
    director->replaceScene(TransitionDissolveClouds::create(build("village 2", kSceneTypeVillage)));
    // Only 1.5 s have passed since the first change was asked for, and the zoom must still hold
    // both later requests back.
    mFixture.harness().runFor(0.2f, kDt);
    EXPECT_TRUE(log.contains("a later scene change replaces the one still waiting"));
    EXPECT_EQ(built.size(), 1u) << "the zoom still runs";

    // The zoom finishes on the map, then the latest entry leaves the map.
    for (int i = 0; i < 200 && built.size() < 2; ++i) mFixture.harness().step(kDt);
    ASSERT_EQ(built, (std::vector<std::string>{"kingdom", "village 2"}));
    EXPECT_EQ(map->GetSceneType(), kSceneTypeKingdom);
    EXPECT_FALSE(map->isRunning()) << "the map was left before the village was built";
    mFixture.harness().runFor(0.3f, kDt);
    // Another entry during the dissolve waits for it as well.
    director->replaceScene(TransitionDissolveClouds::create(build("village 3", kSceneTypeVillage, &village)));
    mFixture.harness().runFor(4.f, kDt);
    EXPECT_EQ(built, (std::vector<std::string>{"kingdom", "village 2", "village 3"}));
    ASSERT_NE(village.get(), nullptr);
    EXPECT_EQ(director->getRunningScene(), village.get());
    EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
    EXPECT_FALSE(store->isSceneTransitionTransactionInProgress());
    // Each scene that was shown was told its entry finished and later its exit started.
    EXPECT_EQ(events.count(kVRNEventSceneChanged), 3u);
    EXPECT_EQ(events.count(kVRNEventSceneChanging), 3u) << "the first old scene, the map, the first village";
}

// A plain scene put in place while a change waits for another drops both and stops what they run.
TEST_F(TransitionTest, APlainSceneReplacingAWaitingChangeStopsBoth) {
    engine::Director* director = engine::Director::getInstance();
    bool secondBuilt = false;
    director->replaceScene(TransitionCloudsZoomOut::create(
        [] { return ColouredScene(kSceneTypeKingdom, engine::Color4B(40, 40, 120, 255)); }, engine::Vec2(300.f, 300.f),
        5.f));
    // Long enough for the zoom to be under way, so the dissolve asked for next has something to
    // wait for.
    mFixture.harness().runFor(1.1f, kDt);
    director->replaceScene(TransitionDissolveClouds::create([&secondBuilt]() -> engine::Node* {
        secondBuilt = true;
        return ColouredScene(kSceneTypeVillage, engine::Color4B(40, 120, 40, 255));
    }));
    mFixture.harness().runFor(0.1f, kDt);
    TestScene* menu = ColouredScene(kSceneTypeMainMenu, engine::Color4B(120, 40, 40, 255));
    director->replaceScene(menu);
    // Goes on well after the plain scene took over, to show that neither dropped change builds
    // late or puts its own scene in the menu's place.
    mFixture.harness().runFor(3.f, kDt);
    EXPECT_FALSE(secondBuilt);
    EXPECT_EQ(director->getRunningScene(), menu);
}

TEST_F(TransitionTest, EachSceneChangeShowsTheAdOfItsZoneCaravanBoardsIncluded) {
    using H = FuseboxxHelper;
    auto* sdk = new FuseboxxImplementationTest();
    Fuseboxx::GetInstance()->SetImplementation(sdk);
    // Announces an ad for each zone the helper lists. An empty expectation below then means that
    // the pair has no zone, not that its ad was unavailable.
    for (const auto& [zone, available] : FuseboxxHelper::GetInstance()->GetAdAvailability())
        sendEvent(new VRNEventAdsAvailable(true, zone));
    // These five arrays run in parallel: index 0 is the field board with the farm zones, 1 the
    // mine and 2 the sea. A new board needs an entry at the same index in each.
    const SceneType boards[] = {kSceneTypeFieldBoard, kSceneTypeMineBoard, kSceneTypeSeaBoard};
    const std::string caravanIn[] = {H::AD_ZONE_ENTERING_CARAVAN_FARM, H::AD_ZONE_ENTERING_CARAVAN_MINE,
                                     H::AD_ZONE_ENTERING_CARAVAN_SEA};
    const std::string caravanOut[] = {H::AD_ZONE_EXITING_CARAVAN_FARM, H::AD_ZONE_EXITING_CARAVAN_MINE,
                                      H::AD_ZONE_EXITING_CARAVAN_SEA};
    const std::string boardIn[] = {H::AD_ZONE_ENTERING_BOARD_FARM, H::AD_ZONE_ENTERING_BOARD_MINE,
                                   H::AD_ZONE_ENTERING_BOARD_SEA};
    const std::string boardOut[] = {H::AD_ZONE_EXITING_BOARD_FARM, H::AD_ZONE_EXITING_BOARD_MINE,
                                    H::AD_ZONE_EXITING_BOARD_SEA};
    struct Change {
        SceneType from, to;
        std::string zone;
    };
    std::vector<Change> changes = {
        {kSceneTypeMainMenu, kSceneTypeKingdom, H::AD_ZONE_EXITING_MAIN_MENU},
        {kSceneTypeMainMenu, kSceneTypeVillage, H::AD_ZONE_EXITING_MAIN_MENU},
        {kSceneTypeKingdom, kSceneTypeVillage, H::AD_ZONE_EXITING_KINGDOM},
        {kSceneTypeVillage, kSceneTypeKingdom, H::AD_ZONE_EXITING_VILLAGE},
        {kSceneTypeKingdom, kSceneTypeKingdom, ""},
        {kSceneTypeVillage, kSceneTypeVillage, ""},
        {kSceneTypeKingdom, kSceneTypeMainMenu, ""},
        {kSceneTypeVillage, kSceneTypeMainMenu, ""},
        {kSceneTypeFieldBoard, kSceneTypeMineBoard, ""},
        {kSceneTypeSeaBoard, kSceneTypeFieldBoard, ""},
        {kSceneTypeNone, kSceneTypeVillage, ""},
        {kSceneTypeKingdom, kSceneTypeNone, ""},
    };
    // The same board has different zones depending on the other side. For i = 1, kingdom to mine
    // board expects the entering caravan mine zone, while village to mine board expects the
    // entering board mine zone. Leaving a board for the main menu shows nothing.
    for (int i = 0; i < 3; ++i) {
        changes.push_back({kSceneTypeMainMenu, boards[i], H::AD_ZONE_EXITING_MAIN_MENU});
        changes.push_back({kSceneTypeKingdom, boards[i], caravanIn[i]});
        changes.push_back({boards[i], kSceneTypeKingdom, caravanOut[i]});
        changes.push_back({kSceneTypeVillage, boards[i], boardIn[i]});
        changes.push_back({boards[i], kSceneTypeVillage, boardOut[i]});
        changes.push_back({boards[i], kSceneTypeMainMenu, ""});
    }
    // A scene that is none of the game's own is a plain engine scene.
    const auto make = [](SceneType type) -> engine::Scene* {
        if (type == kSceneTypeNone) return engine::Scene::create();
        return ColouredScene(type, engine::Color4B(10, 10, 10, 255));
    };
    for (const Change& change : changes) {
        mFixture.harness().runScene(make(change.from));
        // The list of shown zones grows over the whole loop, so its length is noted first and only
        // the part added by this change is compared. With four zones already shown, the comparison
        // starts at index 4.
        const size_t shown = sdk->GetShownZones().size();
        const SceneType to = change.to;
        auto* fade = TransitionDefferedFade::create(0.2f, engine::Color3B(0, 0, 0), [&make, to] { return make(to); });
        engine::Director::getInstance()->replaceScene(fade);
        mFixture.harness().runFor(0.5f, 0.05f);
        const std::vector<std::string> zones(sdk->GetShownZones().begin() + static_cast<std::ptrdiff_t>(shown),
                                             sdk->GetShownZones().end());
        // Compares the whole new part, so a second ad in the same change fails as surely as a
        // wrong or absent one.
        EXPECT_EQ(zones, change.zone.empty() ? std::vector<std::string>{} : std::vector<std::string>{change.zone})
            << change.from << " to " << change.to;
        // An ad left open would hold the change far beyond the next 0.5 s, and the scene check
        // below would still see the transition running.
        if (Fuseboxx::GetInstance()->IsAdShowing()) sdk->AdWillClose();
        mFixture.harness().runFor(0.5f, 0.05f);
        auto* running = dynamic_cast<TestScene*>(engine::Director::getInstance()->getRunningScene());
        // A plain engine scene fails the cast and is read as kSceneTypeNone, which is how the row
        // from kingdom to none passes.
        EXPECT_EQ(running ? running->GetSceneType() : kSceneTypeNone, change.to) << change.from << " to " << change.to;
    }
}
