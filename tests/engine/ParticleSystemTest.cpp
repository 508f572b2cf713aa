/*
 * Drives particle systems frame by frame under a test harness and checks how many particles live,
 * where they go, what is drawn and what is read from XML description files. The fixture supplies a
 * running scene; plain() builds an emitter with predictable output and running() attaches it, so
 * that stepping the harness updates it. Emitter properties are set before the first step, because
 * particles take start values at birth. Drawing tests install a recording renderer on the shared
 * Director for a single step and take it off again before checking anything. File tests write a
 * description to the harness's writable path, build a system from it and compare getters and
 * captured log lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/base/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"

using engine::BlendFunc;
using engine::Color4F;
using engine::ParticleSystem;
using engine::ParticleSystemQuad;
using engine::Vec2;

namespace {

// The frame numbers and motion figures in the tests hold for this step length only. At 60 frames
// per second a rate of 10 means a birth every 6 frames, and a life of 0.5 s lasts 30 frames.
constexpr float kFrame = 1.f / 60.f;

// Stands in for the real renderer and keeps what it is given. commands[i] and vertices[i] describe
// the same draw call, since one call appends to both.
class TriangleRecorder : public engine::Renderer {
public:
    // Counted only so that a test can show particles do not take the quad path.
    void drawQuad(const engine::QuadCommand&) override { ++quads; }
    void drawTriangles(const engine::TrianglesCommand& command) override {
        commands.push_back(command);
        // The command refers to its vertices by pointer, so they are copied here, while the call
        // is running. Tests read this copy after the frame has ended and leave the pointer in the
        // stored command alone.
        vertices.emplace_back(command.vertices, command.vertices + command.vertexCount);
    }
    int quads = 0;
    std::vector<engine::TrianglesCommand> commands;
    std::vector<std::vector<engine::Vertex>> vertices;
};

// Compares channel by channel, so a failure names the channel that is off. The tolerance leaves
// room for rounding that builds up when a colour is advanced over dozens of steps.
void expectColor(const Color4F& actual, const Color4F& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// GoogleTest constructs a new fixture for each test, so the harness and the scene start fresh and
// no test sees another's nodes.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any test makes a system, so tests that use variance without choosing a seed
        // do not depend on chance.
        ParticleSystem::setDefaultRandomSeed(7);
        mScene = engine::Scene::create();
        // The scene has to be running before systems are added to it: a system that is not part of
        // it gets no updates from the harness.
        mHarness.runScene(mScene);
    }

    /// A system that emits one particle per frame at most, with nothing random about it.
    static ParticleSystemQuad* plain(int total = 100, float rate = 10.f, float life = 10.f) {
        ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(total);
        // ASSERT_NE cannot be used in a function that returns a value, hence EXPECT_NE. Callers
        // must pass a total the factory accepts, which rules out zero, negative numbers and
        // anything above MAX_TOTAL_PARTICLES.
        EXPECT_NE(system, nullptr);
        system->setEmissionRate(rate);
        system->setLife(life);
        // With no speed, particles stay where they were born, so tests that only count or draw
        // have fixed positions. Motion tests set their own speed.
        system->setSpeed(0.f);
        system->setAngle(0.f);
        return system;
    }

    /// Adds `system` to the running scene so that its update is scheduled.
    ParticleSystemQuad* running(ParticleSystemQuad* system) {
        mScene->addChild(system);
        return system;
    }

    // Joins the name straight onto the writable path and returns the full path, which is also how
    // log messages about the file begin.
    std::string writeFile(const std::string& name, const std::string& text) {
        const std::string path = mHarness.writablePath() + name;
        // The stream is a temporary: it is destroyed at the end of this statement, which flushes
        // and closes the file. The caller can open it at once.
        std::ofstream(path) << text;
        return path;
    }

    testsupport::EngineHarness mHarness;
    // A borrowed pointer: the fixture neither retains nor releases the scene.
    engine::Scene* mScene = nullptr;
};

// --- emission and life ---------------------------------------------------------------------------

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToTheTotal) {
    // The expected count is the smaller of total and rate x seconds. The life of 10 s from plain()
    // outlasts every case, so no death disturbs the count.
    struct Case {
        float rate;
        int total;
        float seconds;
        int expected;
    };
    // The rates divide evenly into frames: 7.5 per second is one birth every 8 frames, which makes
    // exactly 15 in the 120 frames of 2 s. At 100 per second for 1 s, 100 would be due, but the
    // total holds it at 20.
    const Case cases[] = {
        {10.f, 100, 1.f, 10}, {30.f, 100, 2.f, 60}, {7.5f, 100, 2.f, 15}, {120.f, 100, 0.5f, 60},  // two per frame
        {100.f, 20, 1.f, 20},  // capped by the total
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + " for " + std::to_string(c.seconds) + " s");
        auto* system = running(plain(c.total, c.rate));
        mHarness.runFor(c.seconds);
        EXPECT_EQ(system->getParticleCount(), c.expected);
        EXPECT_TRUE(system->isActive());
        // Detached so that it is not stepped along with the systems of later cases.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifeAndAreReplaced) {
    // Births fall on every 6th frame and a life is 30 frames. After 30 frames five have been born;
    // the one from frame 6 goes at frame 36, just as the next arrives.
    auto* system = running(plain(100, 10.f, 0.5f));
    mHarness.runFor(0.5f);
    EXPECT_EQ(system->getParticleCount(), 5);
    // From then on as many die as are born: the count stays at rate x life.
    mHarness.runFor(2.f);
    EXPECT_EQ(system->getParticleCount(), 5);
    for (const auto& p : system->getParticles()) {
        // Strictly above zero: a particle whose time is up must be gone in the same update. The
        // upper bound is inclusive because one born in the last frame still has its full 0.5 s.
        EXPECT_GT(p.timeToLive, 0.f);
        EXPECT_LE(p.timeToLive, 0.5f);
    }
}

TEST_F(ParticleSystemTest, AFullSystemDoesNotSaveUpABurst) {
    auto* system = running(plain(5, 10.f, 1.f));
    mHarness.runFor(0.5f);  // born at frames 6, 12, ... 30
    ASSERT_EQ(system->getParticleCount(), 5);
    // Now at frame 63. The first particle was born at frame 6 and lives 60 frames, so it is still
    // there until frame 66.
    mHarness.runFor(33 * kFrame);
    EXPECT_EQ(system->getParticleCount(), 5);
    // Frame 66: the first dies. Had the emitter kept counting while full it would refill at once.
    mHarness.runFor(3 * kFrame);
    EXPECT_EQ(system->getParticleCount(), 4);
}

TEST_F(ParticleSystemTest, DurationEndsEmissionAndAutoRemoveTakesTheNodeAway) {
    for (bool autoRemove : {true, false}) {
        SCOPED_TRACE(autoRemove ? "auto-remove" : "stays");
        // A birth every 3 frames, each living 15 frames. Emission ends at frame 30, so the last
        // particle is gone by about frame 45, and the second run below reaches frame 48.
        auto* system = running(plain(100, 20.f, 0.25f));
        system->setDuration(0.5f);
        system->setAutoRemoveOnFinish(autoRemove);
        // Auto-removal drops the scene's reference. This extra one keeps the object valid for the
        // getters called after it has left the scene.
        system->retain();

        mHarness.runFor(0.5f);
        EXPECT_FALSE(system->isActive());
        // Even with auto-remove on, the node stays attached while particles are alive; the end of
        // emission alone does not remove it.
        EXPECT_EQ(system->getParent(), mScene);
        EXPECT_GT(system->getParticleCount(), 0);

        mHarness.runFor(0.3f);
        EXPECT_EQ(system->getParticleCount(), 0);
        EXPECT_EQ(system->getParent() == nullptr, autoRemove);
        EXPECT_EQ(system->isRunning(), !autoRemove);

        // In the other case the system has already removed itself. Here it would otherwise go on
        // being stepped during the rest of the test.
        if (!autoRemove) system->removeFromParent();
        system->release();
    }
}

TEST_F(ParticleSystemTest, ABurstOfDurationZeroEmitsOnceAndFinishes) {
    // 10000 per second is about 166 per frame, more than the total of 30, so a single step fills
    // the system.
    auto* system = running(plain(30, 10000.f, 0.2f));
    system->setDuration(0.f);
    system->setAutoRemoveOnFinish(true);
    system->retain();
    mHarness.step(kFrame);
    EXPECT_EQ(system->getParticleCount(), 30);
    // Duration zero still allows one update's worth of births; the system turns inactive within
    // that same step.
    EXPECT_FALSE(system->isActive());
    // 18 frames, against a life of 12: all particles expire and the node is then taken out of its
    // parent.
    mHarness.runFor(0.3f);
    EXPECT_EQ(system->getParent(), nullptr);
    system->release();
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutAndResetStartsOver) {
    // Births at frames 6, 12, 18, 24 and 30, each living 60 frames, so deaths would fall at frames
    // 66 to 90.
    auto* system = running(plain(100, 10.f, 1.f));
    mHarness.runFor(0.5f);
    ASSERT_EQ(system->getParticleCount(), 5);

    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // Up to frame 54, twelve frames before the first death. Four more would have been born by now
    // had emission gone on.
    mHarness.runFor(0.4f);
    EXPECT_EQ(system->getParticleCount(), 5);  // none added, none dead yet
    // Up to frame 96, past the last death at frame 90.
    mHarness.runFor(0.7f);
    EXPECT_EQ(system->getParticleCount(), 0);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getElapsed(), 0.f);
    // 18 frames give births at 6, 12 and 18 counted from the reset, so the emission timing starts
    // again together with the elapsed time.
    mHarness.runFor(0.3f);
    EXPECT_EQ(system->getParticleCount(), 3);
    // This time particles are alive. They must vanish within the call itself, as no step follows
    // before the check.
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PauseFreezesTheSystemAndResumeGoesOn) {
    auto* system = running(plain(100, 10.f, 5.f));
    system->setSpeed(60.f);
    mHarness.runFor(0.5f);
    // A copy, not a reference: the system's own particles go on changing and are compared with
    // this snapshot below.
    const auto before = system->getParticles();
    ASSERT_EQ(before.size(), 5u);

    system->pause();
    mHarness.runFor(1.f);
    ASSERT_EQ(system->getParticleCount(), 5);
    EXPECT_EQ(system->getParticles()[0].pos, before[0].pos);

    system->resume();
    mHarness.runFor(0.5f);
    // Five before the pause and five after it. Had the paused second counted towards emission, ten
    // more would have been due.
    EXPECT_EQ(system->getParticleCount(), 10);
    // Speed 60 at angle 0 carries the particle about 30 units to the right in the half second
    // after resuming.
    EXPECT_GT(system->getParticles()[0].pos.x, before[0].pos.x);
}

TEST_F(ParticleSystemTest, ASystemOutsideTheSceneDoesNotRunButCanBeSteppedByHand) {
    auto* system = plain(100, 10.f);
    // No parent holds this system, so the test needs its own reference to keep it alive across the
    // harness frames.
    system->retain();
    mHarness.runFor(1.f);
    EXPECT_EQ(system->getParticleCount(), 0);
    // Calls update() directly, without scene or scheduler. 60 steps at 10 per second give the same
    // 10 particles as a second in a running scene.
    for (int i = 0; i < 60; ++i) system->update(kFrame);
    EXPECT_EQ(system->getParticleCount(), 10);
    system->release();
}

TEST_F(ParticleSystemTest, LoweringTheTotalDropsTheParticlesAboveIt) {
    auto* system = running(plain(100, 60.f));
    mHarness.runFor(0.5f);
    ASSERT_EQ(system->getParticleCount(), 30);
    // Takes effect within the call: 18 of the 30 particles are dropped before any further step.
    // With a life of 10 s none of the rest dies, so the next half second finds no free place.
    system->setTotalParticles(12);
    EXPECT_EQ(system->getParticleCount(), 12);
    EXPECT_TRUE(system->isFull());
    mHarness.runFor(0.5f);
    EXPECT_EQ(system->getParticleCount(), 12);
}

TEST_F(ParticleSystemTest, ATotalOutsideItsRangeIsRefused) {
    testsupport::LogCapture logs(testsupport::LogTag::Prefix);
    // The totals tried are zero, a negative number and one past the maximum. Each must return null
    // and log one message, which makes the three counted below.
    EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(0), nullptr);
    EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(-3), nullptr);
    EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(ParticleSystem::MAX_TOTAL_PARTICLES + 1), nullptr);
    EXPECT_EQ(logs.count("cannot make room"), 3u);
    // A system made empty is inert.
    auto* empty = running(ParticleSystemQuad::create());
    mHarness.runFor(0.5f);
    EXPECT_EQ(empty->getParticleCount(), 0);
    EXPECT_FALSE(empty->isActive());
}

// --- motion ------------------------------------------------------------------------------------

TEST_F(ParticleSystemTest, GravityModeMovesBySpeedGravityAndAccelerations) {
    // For "radial out", the first of the 60 steps adds no acceleration, so the sum runs over 59:
    // 100 * (59 * 60 / 2) / 3600 = 49.17. The start speed adds 10, giving 59.17.
    struct Case {
        const char* name;
        float angle, speed;
        Vec2 gravity;
        float radial, tangential;
        Vec2 expected;  // after one second, semi-implicit Euler at 60 frames per second
        float tolerance;
    };
    // Constant acceleration a over 60 steps: a * dt^2 * 60 * 61 / 2 = a * 0.5083.
    const Case cases[] = {
        {"straight right", 0.f, 100.f, {}, 0.f, 0.f, {100.f, 0.f}, 0.01f},
        {"straight up", 90.f, 100.f, {}, 0.f, 0.f, {0.f, 100.f}, 0.01f},
        {"falling", 0.f, 0.f, {0.f, -100.f}, 0.f, 0.f, {0.f, -50.83f}, 0.05f},
        {"thrown", 0.f, 50.f, {0.f, -100.f}, 0.f, 0.f, {50.f, -50.83f}, 0.05f},
        // Radial acceleration along the direction of travel away from the centre.
        // The first step starts at the centre, where there is no radial direction yet.
        {"radial out", 0.f, 10.f, {}, 100.f, 0.f, {59.17f, 0.f}, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A total of 1 with a rate of 1000 yields exactly one particle in the first step and no
        // more, because the system is then full. Index 0 therefore stays the same particle for the
        // whole test, as long as its life lasts.
        auto* system = running(plain(1, 1000.f, 10.f));
        system->setAngle(c.angle);
        system->setSpeed(c.speed);
        system->setGravity(c.gravity);
        system->setRadialAccel(c.radial);
        system->setTangentialAccel(c.tangential);
        mHarness.step(kFrame);  // emits at the end of this frame
        ASSERT_EQ(system->getParticleCount(), 1);
        // 60 steps after the birth step, matching the sums behind the expected positions.
        mHarness.runFor(1.f);
        const Vec2 pos = system->getParticles()[0].pos;
        EXPECT_NEAR(pos.x, c.expected.x, c.tolerance);
        EXPECT_NEAR(pos.y, c.expected.y, c.tolerance);
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, TangentialAccelerationTurnsCounterClockwise) {
    // Both signs are run, so that a system which ignores the sign cannot pass.
    for (float tangential : {200.f, -200.f}) {
        auto* system = running(plain(1, 1000.f, 10.f));
        system->setSpeed(50.f);
        system->setTangentialAccel(tangential);
        mHarness.step(kFrame);
        mHarness.step(kFrame);  // leaves the centre first, so the radial direction is +x
        mHarness.runFor(0.5f);
        const auto& p = system->getParticles()[0];
        EXPECT_GT(p.pos.x, 0.f);
        // Compares two truth values: the particle must be above the axis for positive acceleration
        // and not above it for negative.
        EXPECT_EQ(p.pos.y > 0.f, tangential > 0.f);
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, RadiusModeOrbitsAndShrinksTowardsTheEndRadius) {
    auto* system = running(plain(1, 1000.f, 1.f));
    system->setEmitterMode(ParticleSystem::Mode::RADIUS);
    system->setStartRadius(100.f);
    system->setEndRadius(0.f);
    system->setRotatePerSecond(90.f);
    // The particle is born at the end of this step and has not aged yet, so it sits at the full
    // start radius on the +x axis.
    mHarness.step(kFrame);
    const auto born = system->getParticles()[0];
    EXPECT_NEAR(born.pos.x, 100.f, 1e-3f);
    EXPECT_NEAR(born.pos.y, 0.f, 1e-3f);

    // Half of the 1 s life: the radius has gone from 100 to 50, and 90 degrees per second has
    // turned it by 45 degrees, to about (35.36, 35.36).
    mHarness.runFor(0.5f);
    const auto& p = system->getParticles()[0];
    EXPECT_NEAR(p.radius, 50.f, 0.01f);
    EXPECT_NEAR(p.pos.x, 50.f * std::cos(engine::degreesToRadians(45.f)), 0.05f);
    EXPECT_NEAR(p.pos.y, 50.f * std::sin(engine::degreesToRadians(45.f)), 0.05f);
}

TEST_F(ParticleSystemTest, RotationCanFollowTheDirectionOfTravel) {
    auto* system = running(plain(1, 1000.f, 10.f));
    system->setAngle(90.f);
    system->setSpeed(100.f);
    system->setRotationIsDir(true);
    // Checked directly after birth, so the direction must be applied when the particle is emitted,
    // not only once it moves.
    mHarness.step(kFrame);
    // Straight up is a quarter turn counter-clockwise: -90 in clockwise node degrees.
    EXPECT_NEAR(system->getParticles()[0].rotation, -90.f, 1e-3f);
}

// --- colour, size and spin over life ----------------------------------------------------------------

TEST_F(ParticleSystemTest, ColourSizeAndSpinAreInterpolatedOverLife) {
    auto* system = running(plain(1, 1000.f, 1.f));
    system->setStartColor(Color4F(1.f, 0.f, 0.f, 1.f));
    system->setEndColor(Color4F(0.f, 0.f, 1.f, 0.f));
    system->setStartSize(10.f);
    system->setEndSize(30.f);
    system->setStartSpin(0.f);
    system->setEndSpin(90.f);
    // A newborn particle must show exactly the start values, before any interpolation.
    mHarness.step(kFrame);
    ASSERT_EQ(system->getParticleCount(), 1);
    expectColor(system->getParticles()[0].color, Color4F(1.f, 0.f, 0.f, 1.f));

    // 30 of the 60 frames of life. Size is 10 + 0.5 * 20 = 20 and spin 0.5 * 90 = 45, while red
    // and alpha fall to a half and blue rises to a half.
    mHarness.runFor(0.5f);
    const auto& half = system->getParticles()[0];
    expectColor(half.color, Color4F(0.5f, 0.f, 0.5f, 0.5f));
    EXPECT_NEAR(half.size, 20.f, 1e-3f);
    EXPECT_NEAR(half.rotation, 45.f, 1e-2f);

    // 45 frames in, three quarters of the life: size 10 + 0.75 * 20 = 25. Stopping short of the
    // full second matters, since the particle would then die.
    mHarness.runFor(0.25f);
    const auto& threeQuarters = system->getParticles()[0];
    expectColor(threeQuarters.color, Color4F(0.25f, 0.f, 0.75f, 0.25f));
    EXPECT_NEAR(threeQuarters.size, 25.f, 1e-3f);
}

TEST_F(ParticleSystemTest, EndSizeMinusOneKeepsTheStartSize) {
    auto* system = running(plain(10, 60.f, 1.f));
    system->setStartSize(12.f);
    // Sizes now range from 8 to 16. The check below compares each particle with its own start
    // size, so using the mean of 12 as the end size would fail.
    system->setStartSizeVar(4.f);
    system->setEndSize(ParticleSystem::END_SIZE_EQUAL_TO_START_SIZE);
    mHarness.runFor(0.5f);
    for (const auto& p : system->getParticles()) EXPECT_FLOAT_EQ(p.size, p.startSize);
}

TEST_F(ParticleSystemTest, VariancesSpreadWithinTheirRangeAndRepeatWithTheSeed) {
    // At 3000 per second 50 particles are due in one frame, which equals the total, so one step
    // fills the system. The seed is set before that step because the random values are drawn at
    // birth.
    auto make = [&](uint32_t seed) {
        auto* system = running(plain(50, 3000.f, 1.f));
        system->setRandomSeed(seed);
        system->setStartSize(20.f);
        system->setStartSizeVar(5.f);
        system->setLife(2.f);
        system->setLifeVar(0.5f);
        system->setStartColor(Color4F(0.5f, 0.5f, 0.5f, 1.f));
        system->setStartColorVar(Color4F(0.2f, 0.f, 0.f, 0.f));
        system->setPosVar(Vec2(10.f, 0.f));
        return system;
    };
    auto* a = make(42);
    auto* b = make(42);
    auto* c = make(43);
    mHarness.step(kFrame);
    ASSERT_EQ(a->getParticleCount(), 50);
    // Both start outside the possible range of 15 to 25, so the first particle replaces them.
    float minSize = 100.f, maxSize = 0.f;
    for (size_t i = 0; i < 50; ++i) {
        const auto& p = a->getParticles()[i];
        EXPECT_GE(p.startSize, 15.f);
        EXPECT_LE(p.startSize, 25.f);
        EXPECT_GE(p.life, 1.5f);
        EXPECT_LE(p.life, 2.5f);
        EXPECT_GE(p.startColor.r, 0.3f);
        EXPECT_LE(p.startColor.r, 0.7f);
        // Green has no variance and must come out as the plain start value, while red may lie
        // between 0.3 and 0.7.
        EXPECT_FLOAT_EQ(p.startColor.g, 0.5f);
        EXPECT_LE(std::fabs(p.pos.x), 10.f);
        minSize = std::min(minSize, p.startSize);
        maxSize = std::max(maxSize, p.startSize);
        // Exact equality is intended: two systems with the same seed must draw the same numbers in
        // the same order, particle by particle.
        EXPECT_EQ(p.startSize, b->getParticles()[i].startSize);
    }
    // Half of the possible width of 10.
    EXPECT_GT(maxSize - minSize, 5.f);  // really spread, not one value
    EXPECT_NE(a->getParticles()[0].startSize, c->getParticles()[0].startSize);
}

TEST_F(ParticleSystemTest, ColoursWithVarianceStayInRange) {
    auto* system = running(plain(40, 3000.f, 1.f));
    system->setStartColor(Color4F(0.95f, 0.05f, 1.f, 1.f));
    // Unclamped, red could reach 1.45 and green could fall to -0.45, so some of the 40 particles
    // would almost surely leave the range.
    system->setStartColorVar(Color4F(0.5f, 0.5f, 0.5f, 0.5f));
    mHarness.step(kFrame);
    for (const auto& p : system->getParticles()) {
        for (float v : {p.startColor.r, p.startColor.g, p.startColor.b, p.startColor.a}) {
            EXPECT_GE(v, 0.f);
            EXPECT_LE(v, 1.f);
        }
    }
}

// --- position types ------------------------------------------------------------------------------

TEST_F(ParticleSystemTest, PositionTypeDecidesWhetherParticlesFollowTheEmitterOrItsParent) {
    // The two flags state which move carries a particle that is already born: one of the emitter
    // itself, or one of the emitter's parent.
    struct Case {
        ParticleSystem::PositionType type;
        const char* name;
        bool followsEmitter;
        bool followsParent;
    };
    const Case cases[] = {
        {ParticleSystem::PositionType::FREE, "free", false, false},
        {ParticleSystem::PositionType::RELATIVE, "relative", false, true},
        {ParticleSystem::PositionType::GROUPED, "grouped", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = engine::Node::create();
        parent->setPosition(100.f, 100.f);
        mScene->addChild(parent);
        // Not passed through running(): the system has to hang below `parent`, not directly below
        // the scene, so that the two can be moved separately.
        auto* system = plain(1, 1000.f, 10.f);
        system->setPositionType(c.type);
        // Set before the first step, as the place of birth is fixed then: 100 + 10 and 100 + 20
        // give (110, 120) in the world.
        system->setPosition(10.f, 20.f);
        parent->addChild(system);
        mHarness.step(kFrame);
        ASSERT_EQ(system->getParticleCount(), 1);
        // Works the position out anew on each call, from the current particle and node transforms.
        // To stay at (110, 120) after the emitter has moved 20 to the right, a free particle's
        // local position must become (-20, 0).
        auto world = [&] {
            return system->convertToWorldSpace(system->getParticleLocalPosition(system->getParticles()[0]));
        };
        EXPECT_EQ(world(), Vec2(110.f, 120.f));

        system->setPosition(30.f, 20.f);  // the emitter moves 20 to the right
        mHarness.step(kFrame);
        EXPECT_EQ(world(), c.followsEmitter ? Vec2(130.f, 120.f) : Vec2(110.f, 120.f));

        parent->setPosition(100.f, 150.f);  // the parent moves 50 up
        mHarness.step(kFrame);
        // The earlier emitter move still counts, so the expectations add up: free stays at (110,
        // 120), relative goes to (110, 170) and grouped to (130, 170).
        const float x = c.followsEmitter ? 130.f : 110.f;
        EXPECT_EQ(world(), c.followsParent ? Vec2(x, 170.f) : Vec2(x, 120.f));
        // Takes the system out together with its parent.
        parent->removeFromParent();
    }
}

// --- drawing ---------------------------------------------------------------------------------------

TEST_F(ParticleSystemTest, DrawsOneBatchOfTwoTrianglesPerParticleOnlyWithARenderer) {
    auto* system = running(plain(3, 1000.f, 10.f));
    system->setPosition(100.f, 200.f);
    system->setStartSize(10.f);
    system->setStartColor(Color4F(1.f, 0.5f, 0.f, 0.5f));
    // Same as the start colour, so the drawn colour does not depend on the particle's age.
    system->setEndColor(Color4F(1.f, 0.5f, 0.f, 0.5f));
    system->setBlendFunc(BlendFunc::ADDITIVE);
    system->setGlobalZOrder(3.f);
    mHarness.step(kFrame);
    EXPECT_TRUE(system->getVertices().empty());  // headless: nothing built

    TriangleRecorder recorder;
    // The Director is handed the address of a local object. It must be reset to null before the
    // recorder goes out of scope, or the next frame would draw through a dangling pointer.
    engine::Director::getInstance()->setRenderer(&recorder);
    mHarness.step(kFrame);
    // Comes ahead of the first ASSERT, which returns from the test on failure and would otherwise
    // leave the recorder installed.
    engine::Director::getInstance()->setRenderer(nullptr);

    ASSERT_EQ(recorder.commands.size(), 1u);
    EXPECT_EQ(recorder.quads, 0);
    const auto& command = recorder.commands[0];
    // Three particles, two triangles each, three vertices per triangle, all in one command.
    EXPECT_EQ(command.vertexCount, 18u);
    EXPECT_EQ(command.texture, nullptr);
    EXPECT_EQ(command.blend, BlendFunc::ADDITIVE);
    EXPECT_EQ(command.globalZOrder, 3.f);
    // The first six vertices belong to the first particle. Positions are already in world space:
    // centre (100, 200) with half the size, 5, on each side.
    const auto& v = recorder.vertices[0];
    // Bottom-left, top-left, top-right, then bottom-left, top-right, bottom-right.
    EXPECT_EQ(v[0].position, Vec2(95.f, 195.f));
    EXPECT_EQ(v[1].position, Vec2(95.f, 205.f));
    EXPECT_EQ(v[2].position, Vec2(105.f, 205.f));
    EXPECT_EQ(v[5].position, Vec2(105.f, 195.f));
    // The top-left corner maps to (0, 0) and the bottom-right to (1, 1), so v grows downwards
    // while y grows upwards.
    EXPECT_EQ(v[1].u, 0.f);
    EXPECT_EQ(v[1].v, 0.f);
    EXPECT_EQ(v[5].u, 1.f);
    EXPECT_EQ(v[5].v, 1.f);
    // No texture: straight colours, faded by the node's opacity.
    EXPECT_EQ(v[0].color, engine::Color4B(255, 128, 0, 128));
    // Only alpha is scaled, as no texture is set: 0.5 * 128 = 64, with red and green left as they
    // were.
    system->setOpacity(128);
    engine::Director::getInstance()->setRenderer(&recorder);
    mHarness.step(kFrame);
    engine::Director::getInstance()->setRenderer(nullptr);
    // The recorder still holds the first frame's data, so back() picks the frame drawn with the
    // lower opacity.
    EXPECT_EQ(recorder.vertices.back()[0].color, engine::Color4B(255, 128, 0, 64));
}

TEST_F(ParticleSystemTest, SpinTurnsTheSquareClockwise) {
    auto* system = running(plain(1, 1000.f, 10.f));
    system->setStartSize(10.f);
    system->setStartSpin(90.f);
    // Equal to the start spin, which keeps the angle at 90 for the particle's whole life.
    system->setEndSpin(90.f);
    TriangleRecorder recorder;
    // Runs without a renderer so that the particle exists before drawing starts; the next step
    // then records exactly one batch.
    mHarness.step(kFrame);
    engine::Director::getInstance()->setRenderer(&recorder);
    mHarness.step(kFrame);
    engine::Director::getInstance()->setRenderer(nullptr);
    ASSERT_EQ(recorder.vertices.size(), 1u);
    // A quarter turn clockwise takes the bottom-left corner to the top-left.
    EXPECT_TRUE(recorder.vertices[0][0].position.fuzzyEquals(Vec2(-5.f, 5.f), 1e-4f));
}

TEST_F(ParticleSystemTest, TheNodesTransformPlacesTheDrawnParticles) {
    auto* system = running(plain(1, 1000.f, 10.f));
    system->setStartSize(10.f);
    system->setPosition(200.f, 100.f);
    system->setScale(2.f);
    system->setRotation(90.f);
    TriangleRecorder recorder;
    mHarness.step(kFrame);
    engine::Director::getInstance()->setRenderer(&recorder);
    mHarness.step(kFrame);
    engine::Director::getInstance()->setRenderer(nullptr);
    ASSERT_EQ(recorder.vertices.size(), 1u);
    // The bottom-left offset (-5, -5) is scaled to (-10, -10), turned clockwise to (-10, 10) and
    // moved by (200, 100), which gives (190, 110). The top-right corner goes through the same
    // steps to (210, 90).
    const auto& v = recorder.vertices[0];
    // Twice the size, turned a quarter clockwise: bottom-left lands top-left of the centre.
    EXPECT_TRUE(v[0].position.fuzzyEquals(Vec2(190.f, 110.f), 1e-3f));
    EXPECT_TRUE(v[2].position.fuzzyEquals(Vec2(210.f, 90.f), 1e-3f));
}

TEST_F(ParticleSystemTest, APremultipliedTextureMakesColoursPremultiplied) {
    auto* texture = new engine::Texture2D();
    // 4 x 4 pixels of 4 bytes each.
    const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    ASSERT_TRUE(texture->initWithData(pixels.data(), 4, 4, true));
    auto* system = running(plain(1, 1000.f, 10.f));
    system->setTexture(texture);
    // Gives up the test's own reference. The pointer stays usable below because the system holds
    // one of its own.
    texture->release();
    EXPECT_EQ(texture->getReferenceCount(), 1u);  // the system's
    EXPECT_TRUE(system->isOpacityModifyRGB());
    system->setStartColor(Color4F(1.f, 1.f, 1.f, 0.5f));
    system->setEndColor(Color4F(1.f, 1.f, 1.f, 0.5f));
    TriangleRecorder recorder;
    mHarness.step(kFrame);
    engine::Director::getInstance()->setRenderer(&recorder);
    mHarness.step(kFrame);
    engine::Director::getInstance()->setRenderer(nullptr);
    ASSERT_EQ(recorder.commands.size(), 1u);
    EXPECT_EQ(recorder.commands[0].texture, texture);
    // White at alpha 0.5 has every channel multiplied by the alpha: 0.5 * 255 rounds to 128.
    EXPECT_EQ(recorder.vertices[0][0].color, engine::Color4B(128, 128, 128, 128));
    // The straight-alpha default blend is drawn as its premultiplied equivalent; the setting stays.
    EXPECT_EQ(recorder.commands[0].blend, BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

// --- description files ---------------------------------------------------------------------------

TEST_F(ParticleSystemTest, ReadsEveryKeyOfADescriptionFile) {
    const std::vector<uint8_t> pixels(2 * 2 * 4, 200);
    // The image must be on disk before the system is created, because the texture is loaded while
    // the description is read.
    ASSERT_TRUE(spritetest::writeFile(mHarness.writablePath() + "dot.png", spritetest::encodePng(2, 2, pixels)));
    // Neighbouring keys carry different numbers, so a value stored in the wrong property shows up
    // in the getters below.
    const std::string path = writeFile("full.plist", R"(<?xml version="1.0"?>
<particles version="1">
  <!-- every key once -->
  <maxParticles>77</maxParticles>
  <duration>2.5</duration>
  <emissionRate>31</emissionRate>
  <life>1.5</life> <lifeVariance>0.25</lifeVariance>
  <angle>45</angle> <angleVariance>10</angleVariance>
  <emitterMode>radius</emitterMode>
  <gravity>1 -2</gravity>
  <speed>3</speed> <speedVariance>4</speedVariance>
  <radialAcceleration>5</radialAcceleration> <radialAccelerationVariance>6</radialAccelerationVariance>
  <tangentialAcceleration>7</tangentialAcceleration> <tangentialAccelerationVariance>8</tangentialAccelerationVariance>
  <rotationIsDir>true</rotationIsDir>
  <startRadius>9</startRadius> <startRadiusVariance>10</startRadiusVariance>
  <endRadius>-1</endRadius> <endRadiusVariance>12</endRadiusVariance>
  <rotatePerSecond>13</rotatePerSecond> <rotatePerSecondVariance>14</rotatePerSecondVariance>
  <startSize>15</startSize> <startSizeVariance>16</startSizeVariance>
  <endSize>17</endSize> <endSizeVariance>18</endSizeVariance>
  <startSpin>19</startSpin> <startSpinVariance>20</startSpinVariance>
  <endSpin>21</endSpin> <endSpinVariance>22</endSpinVariance>
  <startColor>0.1 0.2 0.3 0.4</startColor> <startColorVariance>0.5 0.6 0.7 0.8</startColorVariance>
  <endColor>0.9 1 0 0.25</endColor> <endColorVariance>0 0.125 0.25 0.5</endColorVariance>
  <positionType>grouped</positionType>
  <position>23 24</position> <positionVariance>25 26</positionVariance>
  <blendFunc>ONE 0x0303</blendFunc>
  <texture>dot.png</texture>
</particles>
)");
    testsupport::LogCapture logs(testsupport::LogTag::Prefix);
    auto* s = ParticleSystemQuad::create(path);
    ASSERT_NE(s, nullptr);
    // A complete and valid file must log nothing. The streamed part is evaluated only when the
    // check fails, so front() is not called on an empty list.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
    EXPECT_EQ(s->getTotalParticles(), 77);
    EXPECT_EQ(s->getDuration(), 2.5f);
    EXPECT_EQ(s->getEmissionRate(), 31.f);
    EXPECT_EQ(s->getLife(), 1.5f);
    EXPECT_EQ(s->getLifeVar(), 0.25f);
    EXPECT_EQ(s->getAngle(), 45.f);
    EXPECT_EQ(s->getAngleVar(), 10.f);
    EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_EQ(s->getGravity(), Vec2(1.f, -2.f));
    EXPECT_EQ(s->getSpeed(), 3.f);
    EXPECT_EQ(s->getSpeedVar(), 4.f);
    EXPECT_EQ(s->getRadialAccel(), 5.f);
    EXPECT_EQ(s->getRadialAccelVar(), 6.f);
    EXPECT_EQ(s->getTangentialAccel(), 7.f);
    EXPECT_EQ(s->getTangentialAccelVar(), 8.f);
    EXPECT_TRUE(s->getRotationIsDir());
    EXPECT_EQ(s->getStartRadius(), 9.f);
    EXPECT_EQ(s->getStartRadiusVar(), 10.f);
    // The -1 in the file reads back as the named constant.
    EXPECT_EQ(s->getEndRadius(), ParticleSystem::END_RADIUS_EQUAL_TO_START_RADIUS);
    EXPECT_EQ(s->getEndRadiusVar(), 12.f);
    EXPECT_EQ(s->getRotatePerSecond(), 13.f);
    EXPECT_EQ(s->getRotatePerSecondVar(), 14.f);
    EXPECT_EQ(s->getStartSize(), 15.f);
    EXPECT_EQ(s->getStartSizeVar(), 16.f);
    EXPECT_EQ(s->getEndSize(), 17.f);
    EXPECT_EQ(s->getEndSizeVar(), 18.f);
    EXPECT_EQ(s->getStartSpin(), 19.f);
    EXPECT_EQ(s->getStartSpinVar(), 20.f);
    EXPECT_EQ(s->getEndSpin(), 21.f);
    EXPECT_EQ(s->getEndSpinVar(), 22.f);
    EXPECT_EQ(s->getStartColor(), Color4F(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(s->getStartColorVar(), Color4F(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_EQ(s->getEndColor(), Color4F(0.9f, 1.f, 0.f, 0.25f));
    EXPECT_EQ(s->getEndColorVar(), Color4F(0.f, 0.125f, 0.25f, 0.5f));
    EXPECT_EQ(s->getPositionType(), ParticleSystem::PositionType::GROUPED);
    // The file's position moves the node itself; the source position within the node stays at
    // zero.
    EXPECT_EQ(s->getPosition(), Vec2(23.f, 24.f));
    EXPECT_EQ(s->getSourcePosition(), Vec2::ZERO);
    EXPECT_EQ(s->getPosVar(), Vec2(25.f, 26.f));
    // The file mixes a symbolic name and a hexadecimal number, so both spellings must be
    // understood within one pair.
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    // The file gives a bare name, while the getter returns the full path under which the image was
    // found.
    EXPECT_EQ(s->getTextureFile(), mHarness.writablePath() + "dot.png");
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 2);
    EXPECT_FALSE(s->isAutoRemoveOnFinish());
}

TEST_F(ParticleSystemTest, FileDefaultsAndTheDerivedEmissionRate) {
    // Has no XML declaration and just two keys, so all the other values are defaults or derived.
    // The rate comes out as 40 / 2 = 20.
    const std::string path = writeFile("small.plist",
                                       "<particles><maxParticles>40</maxParticles>"
                                       "<life>2</life></particles>");
    auto* s = ParticleSystemQuad::create(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getEmissionRate(), 20.f);  // maxParticles / life
    EXPECT_EQ(s->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(s->getPositionType(), ParticleSystem::PositionType::FREE);
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_TRUE(s->isActive());
}

TEST_F(ParticleSystemTest, AMissingOrEmptyFileGivesNoSystem) {
    testsupport::LogCapture logs(testsupport::LogTag::Prefix);
    EXPECT_EQ(ParticleSystemQuad::create("Particles/no_such_effect.plist"), nullptr);
    EXPECT_EQ(logs.count("\"Particles/no_such_effect.plist\": no such file"), 1u);
    // Holds only white space, which counts as empty. Like a missing file it gives null, unlike the
    // malformed files in the next test, which still produce a system.
    const std::string empty = writeFile("empty.plist", "  \n");
    EXPECT_EQ(ParticleSystemQuad::create(empty), nullptr);
    EXPECT_EQ(logs.count("it is empty"), 1u);
}

TEST_F(ParticleSystemTest, BrokenFilesBuildWithDefaultsAndSayWhereAndWhat) {
    // Total and life show what was kept: 50 and 1 are the defaults, anything else was read from
    // the file.
    struct Case {
        const char* name;
        const char* text;
        const char* logged;  // the file and line come first, then this
        int total;
        float life;
    };
    // One bad entry does not stop the reading: "total-zero" falls back to 50 particles yet takes
    // the life of 3 given after it. "not-xml" keeps nothing, not even the valid life before the
    // broken tag. In "repeated" the later value wins, with a message.
    const Case cases[] = {
        {"not-xml", "<particles>\n<life>2</life>\n<oops", ":3: not a particle description", 50, 1.f},
        {"wrong-root", "<?xml version=\"1.0\"?>\n<plist><life>2</life></plist>", ":2: the root element must be", 50,
         1.f},
        {"bad-number", "<particles>\n<maxParticles>20</maxParticles>\n<life>two</life>\n</particles>",
         ":3: bad value \"two\" for \"life\"", 20, 1.f},
        {"negative-life", "<particles>\n\n<life>-2</life></particles>", ":3: bad value \"-2\" for \"life\"", 50, 1.f},
        {"total-zero", "<particles>\n<maxParticles>0</maxParticles><life>3</life></particles>",
         ":2: bad value \"0\" for \"maxParticles\"", 50, 3.f},
        {"total-huge", "<particles><maxParticles>99999999</maxParticles></particles>",
         ":1: bad value \"99999999\" for \"maxParticles\"", 50, 1.f},
        {"total-words", "<particles><maxParticles>ten</maxParticles></particles>", ":1: bad value \"ten\"", 50, 1.f},
        {"unknown-key", "<particles>\n<life>4</life>\n<sparkle>1</sparkle></particles>", ":3: unknown key \"sparkle\"",
         50, 4.f},
        {"nested", "<particles><life><a/></life></particles>",
         ":1: bad value \"\" for \"life\" (expected a plain value", 50, 1.f},
        {"repeated", "<particles><life>4</life>\n<life>5</life></particles>", ":2: \"life\" given again", 50, 5.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".plist";
        const std::string path = writeFile(file, c.text);
        // Made anew for each case, so the count below covers this file's messages only.
        testsupport::LogCapture logs(testsupport::LogTag::Prefix);
        auto* s = ParticleSystemQuad::create(path);
        ASSERT_NE(s, nullptr);
        // The expected text starts with the full path and line number, so a message that points to
        // the wrong line fails too.
        EXPECT_EQ(logs.count(path + c.logged), 1u) << (logs.lines().empty() ? "" : logs.lines().front());
        EXPECT_EQ(s->getTotalParticles(), c.total);
        EXPECT_EQ(s->getLife(), c.life);
    }
}

TEST_F(ParticleSystemTest, BadValuesKeepEachDefault) {
    const std::string path = writeFile("bad.plist", R"(<particles>
<startColor>1 1 2 1</startColor>
<endColor>0.5 0.5</endColor>
<gravity>1</gravity>
<emitterMode>spiral</emitterMode>
<positionType>floating</positionType>
<blendFunc>ONE MANY</blendFunc>
<rotationIsDir>yes</rotationIsDir>
<endSize>-2</endSize>
<duration>nan</duration>
<speed>1e99</speed>
<texture></texture>
</particles>)");
    testsupport::LogCapture logs(testsupport::LogTag::Prefix);
    auto* s = ParticleSystemQuad::create(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(logs.count("bad value"), 11u);
    // Eleven lines, one message each. Adding or removing an entry above means changing both this
    // range and the total count.
    for (int line = 2; line <= 12; ++line) EXPECT_EQ(logs.count(path + ":" + std::to_string(line) + ":"), 1u);
    EXPECT_EQ(s->getStartColor(), Color4F(1.f, 1.f, 1.f, 1.f));
    // The default end colour is white with zero alpha, so particles fade out unless told
    // otherwise.
    EXPECT_EQ(s->getEndColor(), Color4F(1.f, 1.f, 1.f, 0.f));
    EXPECT_EQ(s->getGravity(), Vec2::ZERO);
    EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(s->getPositionType(), ParticleSystem::PositionType::FREE);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_FALSE(s->getRotationIsDir());
    EXPECT_EQ(s->getEndSize(), ParticleSystem::END_SIZE_EQUAL_TO_START_SIZE);
    EXPECT_EQ(s->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(s->getSpeed(), 0.f);
    EXPECT_TRUE(s->getTextureFile().empty());
}

TEST_F(ParticleSystemTest, AMissingTextureLeavesTheParticlesUntextured) {
    const std::string path =
        writeFile("notex.plist", "<particles>\n<texture>Particles/none_such.png</texture></particles>");
    testsupport::LogCapture logs(testsupport::LogTag::Prefix);
    auto* s = ParticleSystemQuad::create(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTexture(), nullptr);
    // The name is kept as written in the file even though nothing was loaded, so the failure can
    // still be seen from the system.
    EXPECT_EQ(s->getTextureFile(), "Particles/none_such.png");
    EXPECT_EQ(logs.count(path + ":2: texture \"Particles/none_such.png\" not loaded"), 1u);
}

}  // namespace
