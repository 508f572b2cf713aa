/*
 * Exercises a cache that turns particle files into ready-made effects, mostly through real files
 * written to a temporary directory and a scene stepped by a test harness. A request by file name
 * reads the file into a template on first use, stores it under a 32-bit hash of the name, and
 * hands back a fresh copy; later requests copy the stored template without touching the disk. The
 * tests read the template count, the templates themselves and captured log lines to see which of
 * these paths ran. The cache is shared by the whole process, so each fixture test ends by clearing
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"

using engine::BlendFunc;
using engine::Color4F;
using engine::ParticleSystem;
using engine::Vec2;

namespace {

// One frame at 60 frames per second, for the test that needs exactly one frame to pass.
constexpr float kFrame = 1.f / 60.f;

// Gives each test a running scene, a writable particle directory on the search path and a cache
// that is emptied afterwards. The harness is a member, so it is constructed before SetUp uses the
// engine and still exists when TearDown drops the templates.
class VRNParticleGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the random spread of particle values the same in every run.
        ParticleSystem::setDefaultRandomSeed(11);
        // An ofstream does not create directories, so without this the writes to "Particles/..."
        // would fail without a message.
        std::filesystem::create_directories(mFiles.path() + "Particles");
        engine::FileUtils::getInstance()->addSearchPath(mFiles.path(), true);
        mScene = engine::Scene::create();
        mHarness.runScene(mScene);
    }
    // Templates kept from one test would change the template counts expected by the next one in
    // the same process.
    void TearDown() override { VRNParticleGenerator::Cleanup(); }

    void writeParticles(const std::string& name, const std::string& body) {
        std::ofstream(mFiles.path() + name) << "<particles version=\"1\">" << body << "</particles>\n";
    }

    // Asks for the instance on each call instead of storing it, so no test carries a pointer
    // across Cleanup.
    static VRNParticleGenerator* cache() { return VRNParticleGenerator::GetInstance(); }

    testsupport::EngineHarness mHarness;
    testsupport::TempDir mFiles;
    // A plain pointer without a retain; the fixture relies on the running harness to keep the
    // scene alive.
    engine::Scene* mScene = nullptr;
};

// Needs no fixture, because the hash is a static function of the name alone.
TEST(VRNParticleGeneratorHash, IsFnv1aOverSignedBytes) {
    struct Case {
        const char* name;
        int32_t key;
    };
    // Expected keys are the 32-bit results read as signed: 2166136261 - 4294967296 = -2128831035
    // for the empty name. In the last case the bytes C3 and A9 become -61 and -87, and widening
    // them sets the upper 24 bits too, so the xor changes more than the low byte and gives another
    // key.
    const Case cases[] = {
        {"", -2128831035},  // the offset basis 2166136261
        {"a", -468965076},
        {"Particles/coin_particle.plist", -117897819},
        // Bytes above 127 count as negative: -254481389 here, where unsigned bytes give -176440813.
        {"Particles/\xc3\xa9.plist", -254481389},
    };
    for (const Case& c : cases) EXPECT_EQ(VRNParticleGenerator::getHashForFilename(c.name), c.key) << c.name;
}

// None of these files is written by the test, so they must be found on the search paths already
// set up. A name added to the list is covered without further changes.
TEST_F(VRNParticleGeneratorTest, EveryEffectTheGameRequestsLoadsCleanlyAndEmits) {
    const char* const names[] = {"lava_01_particle",
                                 "lava_02_particle",
                                 "lava_03_particle",
                                 "coin_ship_particle",
                                 "challenge_01_particle",
                                 "challenge_big_particle",
                                 "challenge_small_particle",
                                 "mine_rune_01_particle",
                                 "mine_rune_02_particle",
                                 "coin_01_particle",
                                 "rune_trail_particle",
                                 "trail_particle",
                                 "almanac_boing_particle",
                                 "enter_field_particle",
                                 "Experience",
                                 "village_snow_01",
                                 "land_barrier_01",
                                 "LevelUp",
                                 "Earth",
                                 "puzzle_appear_01_particle",
                                 "puzzle_appear_02_particle",
                                 "puzzle_appear_03_particle",
                                 "puzzle_appear_04_particle",
                                 "question_particle",
                                 "water_particle",
                                 "plank_particle",
                                 "coin_particle",
                                 "rune_particle",
                                 "influence_particle",
                                 "worker_particle",
                                 "exp_particle"};
    // Starts before the first load, so a message logged while reading or running any of the
    // effects is still there at the end.
    testsupport::LogCapture logs(testsupport::LogTag::Prefix);
    for (const char* name : names) {
        const std::string file = std::string("Particles/") + name + ".plist";
        SCOPED_TRACE(file);
        VRNParticle* particle = cache()->GetParticleWithFile(file);
        ASSERT_NE(particle, nullptr);
        EXPECT_GT(particle->getTotalParticles(), 0);
        mScene->addChild(particle);
        mHarness.runFor(0.5f);
        EXPECT_GT(particle->getParticleCount(), 0);
        // Takes the effect out again so that the next one runs in an otherwise empty scene.
        particle->removeFromParent();
    }
    // The streamed part is evaluated only when the check fails, and then there is at least one
    // line, so front() is valid.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
    // Equality also shows that no two of these names share a key, since a shared key would leave
    // fewer templates than names.
    EXPECT_EQ(cache()->GetTemplateCount(), std::size(names));
}

TEST_F(VRNParticleGeneratorTest, RepeatedRequestsCopyOneTemplateReadOnce) {
    writeParticles("Particles/fx.plist", "<maxParticles>12</maxParticles><life>2</life>");
    VRNParticle* first = cache()->GetParticleWithFile("Particles/fx.plist");
    ASSERT_NE(first, nullptr);
    VRNParticle* particleTemplate = cache()->GetTemplate("Particles/fx.plist");
    ASSERT_NE(particleTemplate, nullptr);
    EXPECT_EQ(particleTemplate->getReferenceCount(), 2u);  // the cache's and the pool's, until the frame ends

    // The new texture starts with one reference owned by this test. It is released once the
    // template has the texture, which leaves the template to keep it alive for the comparisons
    // below.
    auto* texture = new engine::Texture2D();
    const std::vector<uint8_t> pixels(4, 255);
    ASSERT_TRUE(texture->initWithData(pixels.data(), 1, 1));
    // The file says nothing about a texture, so finding this one on a later copy proves that the
    // copy came from the cached template.
    particleTemplate->setTexture(texture);
    texture->release();

    // The file changes on disk; the cache does not read it again.
    writeParticles("Particles/fx.plist", "<maxParticles>99</maxParticles><life>9</life>");
    VRNParticle* second = cache()->GetParticleWithFile("Particles/fx.plist");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(cache()->GetTemplateCount(), 1u);
    EXPECT_EQ(cache()->GetTemplate("Particles/fx.plist"), particleTemplate);
    EXPECT_NE(first, second);
    EXPECT_NE(second, particleTemplate);
    // 12 and 2 come from the first version of the file; a second read would give 99 and 9.
    EXPECT_EQ(second->getTotalParticles(), 12);
    EXPECT_EQ(second->getLife(), 2.f);
    EXPECT_EQ(second->getTexture(), texture);
    EXPECT_EQ(first->getTexture(), nullptr);  // copied before the template had one
}

// The key is made from the name as it was passed, not from the path it resolves to. The extra
// search path lets "fx.plist" reach the same file as "Particles/fx.plist", yet each spelling gets
// a template of its own.
TEST_F(VRNParticleGeneratorTest, TwoSpellingsOfOneFileAreReadTwice) {
    engine::FileUtils::getInstance()->addSearchPath(mFiles.path() + "Particles/");
    writeParticles("Particles/fx.plist", "<maxParticles>12</maxParticles>");
    ASSERT_NE(cache()->GetParticleWithFile("Particles/fx.plist"), nullptr);
    ASSERT_NE(cache()->GetParticleWithFile("fx.plist"), nullptr);
    EXPECT_EQ(cache()->GetTemplateCount(), 2u);
    EXPECT_NE(cache()->GetTemplate("Particles/fx.plist"), cache()->GetTemplate("fx.plist"));
}

TEST_F(VRNParticleGeneratorTest, NamesWithTheSameKeyShareTheFirstTemplate) {
    // The test rests on these two names having equal keys. If the hash changes, this stops the
    // test here rather than letting it fail further down for an unclear reason.
    ASSERT_EQ(VRNParticleGenerator::getHashForFilename("Particles/c1022789.plist"),
              VRNParticleGenerator::getHashForFilename("Particles/c1239192.plist"));
    writeParticles("Particles/c1022789.plist", "<maxParticles>13</maxParticles>");
    ASSERT_NE(cache()->GetParticleWithFile("Particles/c1022789.plist"), nullptr);
    // The second name has no file at all; the key alone finds the first one's template.
    VRNParticle* other = cache()->GetParticleWithFile("Particles/c1239192.plist");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getTotalParticles(), 13);
    EXPECT_EQ(cache()->GetTemplateCount(), 1u);
}

// A failed load leaves no entry behind, so each request tries the disk again. That is why two
// requests log two messages, and why the effect loads as soon as the file has content.
TEST_F(VRNParticleGeneratorTest, AMissingFileGivesNothingEveryTimeUntilItAppears) {
    testsupport::LogCapture logs(testsupport::LogTag::Prefix);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(cache()->GetParticleWithFile("Particles/late.plist"), nullptr);
    EXPECT_EQ(logs.count("particle file \"Particles/late.plist\" not found"), 2u);
    EXPECT_EQ(cache()->GetTemplateCount(), 0u);

    // A lone newline counts as empty and is reported differently from a missing file, but it also
    // yields null and no template.
    std::ofstream(mFiles.path() + "Particles/late.plist") << "\n";  // there, but empty
    EXPECT_EQ(cache()->GetParticleWithFile("Particles/late.plist"), nullptr);
    EXPECT_EQ(logs.count("it is empty"), 1u);
    EXPECT_EQ(cache()->GetTemplateCount(), 0u);

    writeParticles("Particles/late.plist", "<maxParticles>5</maxParticles>");
    ASSERT_NE(cache()->GetParticleWithFile("Particles/late.plist"), nullptr);
    EXPECT_EQ(cache()->GetTemplateCount(), 1u);
}

// A value that cannot be parsed costs only that setting: "soon" is logged with file and line, life
// stays at its default of 1, and the caller still gets an effect.
TEST_F(VRNParticleGeneratorTest, ABrokenFileStillGivesAnEffectWithDefaults) {
    writeParticles("Particles/broken.plist", "<life>soon</life>");
    testsupport::LogCapture logs(testsupport::LogTag::Prefix);
    VRNParticle* particle = cache()->GetParticleWithFile("Particles/broken.plist");
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->getLife(), 1.f);
    EXPECT_EQ(logs.count("broken.plist:1: bad value \"soon\" for \"life\""), 1u);
}

/// A template with a setting unlike the default everywhere the copy is meant to carry one.
VRNParticle* makeTemplate(VRNParticle* base, ParticleSystem::Mode mode) {
    // Works on a copy, so the base and its cache entry keep their own values. The result is not
    // added to the cache.
    VRNParticle* t = VRNParticleGenerator::GetInstance()->GenerateParticleFromTemplate(base);
    // Neighbouring settings get different numbers, such as 14 for the start size and 15 for its
    // variance, so a copy that mixes up two of them fails the comparison.
    t->setTotalParticles(33);
    t->setAngle(12.f);
    t->setAngleVar(13.f);
    t->setDuration(4.5f);
    t->setBlendFunc(BlendFunc::ADDITIVE);
    t->setStartColor(Color4F(0.1f, 0.2f, 0.3f, 0.4f));
    t->setStartColorVar(Color4F(0.5f, 0.6f, 0.7f, 0.8f));
    t->setEndColor(Color4F(0.9f, 0.8f, 0.7f, 0.6f));
    t->setEndColorVar(Color4F(0.05f, 0.04f, 0.03f, 0.02f));
    t->setStartSize(14.f);
    t->setStartSizeVar(15.f);
    t->setEndSize(16.f);
    t->setEndSizeVar(17.f);
    t->setPosition(18.f, 19.f);
    t->setPosVar(Vec2(20.f, 21.f));
    t->setStartSpin(22.f);
    t->setStartSpinVar(23.f);
    t->setEndSpin(24.f);
    t->setEndSpinVar(25.f);
    // Both the gravity and the radius settings below are filled in whichever mode is chosen, so
    // the test can see whether a copy takes over the group that its mode does not use.
    t->setEmitterMode(mode);
    t->setGravity(Vec2(26.f, 27.f));
    t->setSpeed(28.f);
    t->setSpeedVar(29.f);
    t->setTangentialAccel(30.f);
    t->setTangentialAccelVar(31.f);
    t->setRadialAccel(32.f);
    t->setRadialAccelVar(33.f);
    t->setRotationIsDir(true);
    t->setStartRadius(34.f);
    t->setStartRadiusVar(35.f);
    t->setEndRadius(36.f);
    t->setEndRadiusVar(37.f);
    t->setRotatePerSecond(38.f);
    t->setRotatePerSecondVar(39.f);
    t->setLife(40.f);
    t->setLifeVar(41.f);
    t->setPositionType(ParticleSystem::PositionType::RELATIVE);
    t->setEmissionRate(42.f);
    // Not part of a copy:
    t->setAutoRemoveOnFinish(true);
    t->setSourcePosition(Vec2(43.f, 44.f));
    t->setScale(2.f);
    t->setRotation(45.f);
    t->setTag(46);
    return t;
}

// When a setting is added to the copy, it needs a line in makeTemplate with a value unlike the
// default and a matching check here. Without the first, the check would pass even if the copy left
// the setting out.
TEST_F(VRNParticleGeneratorTest, ACopyCarriesEverySettingOfItsTemplateAndNothingElse) {
    writeParticles("Particles/fx.plist", "<maxParticles>12</maxParticles>");
    VRNParticle* base = cache()->GetParticleWithFile("Particles/fx.plist");
    ASSERT_NE(base, nullptr);
    auto* texture = new engine::Texture2D();
    const std::vector<uint8_t> pixels(4, 255);
    ASSERT_TRUE(texture->initWithData(pixels.data(), 1, 1));

    for (auto mode : {ParticleSystem::Mode::GRAVITY, ParticleSystem::Mode::RADIUS}) {
        const bool gravity = mode == ParticleSystem::Mode::GRAVITY;
        SCOPED_TRACE(gravity ? "gravity" : "radius");
        VRNParticle* t = makeTemplate(base, mode);
        t->setTexture(texture);
        VRNParticle* c = cache()->GenerateParticleFromTemplate(t);
        ASSERT_NE(c, nullptr);
        // A copy of the untouched base, used as the source of default values for the mode that is
        // not in use.
        VRNParticle* fresh = cache()->GenerateParticleFromTemplate(base);

        EXPECT_EQ(c->getTotalParticles(), 33);
        EXPECT_EQ(c->getAngle(), 12.f);
        EXPECT_EQ(c->getAngleVar(), 13.f);
        EXPECT_EQ(c->getDuration(), 4.5f);
        EXPECT_EQ(c->getBlendFunc(), BlendFunc::ADDITIVE);
        EXPECT_EQ(c->getStartColor(), Color4F(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_EQ(c->getStartColorVar(), Color4F(0.5f, 0.6f, 0.7f, 0.8f));
        EXPECT_EQ(c->getEndColor(), Color4F(0.9f, 0.8f, 0.7f, 0.6f));
        EXPECT_EQ(c->getEndColorVar(), Color4F(0.05f, 0.04f, 0.03f, 0.02f));
        EXPECT_EQ(c->getStartSize(), 14.f);
        EXPECT_EQ(c->getStartSizeVar(), 15.f);
        EXPECT_EQ(c->getEndSize(), 16.f);
        EXPECT_EQ(c->getEndSizeVar(), 17.f);
        EXPECT_EQ(c->getPosition(), Vec2(18.f, 19.f));
        EXPECT_EQ(c->getPosVar(), Vec2(20.f, 21.f));
        EXPECT_EQ(c->getStartSpin(), 22.f);
        EXPECT_EQ(c->getStartSpinVar(), 23.f);
        EXPECT_EQ(c->getEndSpin(), 24.f);
        EXPECT_EQ(c->getEndSpinVar(), 25.f);
        EXPECT_EQ(c->getEmitterMode(), mode);
        // The parameters of the template's mode; the other mode's stay at their defaults.
        const VRNParticle* g = gravity ? t : fresh;
        EXPECT_EQ(c->getGravity(), g->getGravity());
        EXPECT_EQ(c->getSpeed(), g->getSpeed());
        EXPECT_EQ(c->getSpeedVar(), g->getSpeedVar());
        EXPECT_EQ(c->getTangentialAccel(), g->getTangentialAccel());
        EXPECT_EQ(c->getTangentialAccelVar(), g->getTangentialAccelVar());
        EXPECT_EQ(c->getRadialAccel(), g->getRadialAccel());
        EXPECT_EQ(c->getRadialAccelVar(), g->getRadialAccelVar());
        EXPECT_EQ(c->getRotationIsDir(), g->getRotationIsDir());
        const VRNParticle* r = gravity ? fresh : t;
        EXPECT_EQ(c->getStartRadius(), r->getStartRadius());
        EXPECT_EQ(c->getStartRadiusVar(), r->getStartRadiusVar());
        EXPECT_EQ(c->getEndRadius(), r->getEndRadius());
        EXPECT_EQ(c->getEndRadiusVar(), r->getEndRadiusVar());
        EXPECT_EQ(c->getRotatePerSecond(), r->getRotatePerSecond());
        EXPECT_EQ(c->getRotatePerSecondVar(), r->getRotatePerSecondVar());
        // The checks above compare two objects and would also pass if the template had kept its
        // defaults. This one compares with the number set in makeTemplate: 28 for speed or 34 for
        // start radius.
        EXPECT_EQ(gravity ? c->getSpeed() : c->getStartRadius(), gravity ? 28.f : 34.f);
        EXPECT_EQ(c->getLife(), 40.f);
        EXPECT_EQ(c->getLifeVar(), 41.f);
        EXPECT_EQ(c->getPositionType(), ParticleSystem::PositionType::RELATIVE);
        EXPECT_EQ(c->getEmissionRate(), 42.f);
        EXPECT_EQ(c->getTexture(), texture);
        EXPECT_TRUE(c->isOpacityModifyRGB());

        // The template has true, (43, 44), 2, 45 and 46 here, so these defaults show that the copy
        // left them behind.
        EXPECT_FALSE(c->isAutoRemoveOnFinish());
        EXPECT_EQ(c->getSourcePosition(), Vec2::ZERO);
        EXPECT_EQ(c->getScale(), 1.f);
        EXPECT_EQ(c->getRotation(), 0.f);
        EXPECT_EQ(c->getTag(), -1);
        // The copy is ready to emit but has no particles, since no frame has run since it was
        // made.
        EXPECT_TRUE(c->isActive());
        EXPECT_EQ(c->getParticleCount(), 0);
    }
    // The test's own reference is held across both passes of the loop, because each pass uses the
    // same texture.
    texture->release();
}

TEST_F(VRNParticleGeneratorTest, CopiesAreIndependentOfTheTemplateAndOfEachOther) {
    writeParticles("Particles/fx.plist",
                   "<maxParticles>40</maxParticles><emissionRate>60</emissionRate><startSize>10</startSize>");
    VRNParticle* a = cache()->GetParticleWithFile("Particles/fx.plist");
    VRNParticle* b = cache()->GetParticleWithFile("Particles/fx.plist");
    VRNParticle* t = cache()->GetTemplate("Particles/fx.plist");
    // Without this reference the pool would free the copy at the end of a frame, and the particle
    // count read after running would touch a deleted object.
    b->retain();  // kept outside the scene across frames
    a->setStartSize(99.f);
    a->setPosition(5.f, 5.f);
    EXPECT_EQ(t->getStartSize(), 10.f);
    EXPECT_EQ(b->getStartSize(), 10.f);
    EXPECT_EQ(t->getPosition(), Vec2::ZERO);

    mScene->addChild(a);
    mHarness.runFor(0.5f);
    // 60 per second for 0.5 seconds gives 30, which is below the limit of 40, so the count shows
    // the emission rate and not the cap.
    EXPECT_EQ(a->getParticleCount(), 30);
    EXPECT_EQ(b->getParticleCount(), 0);
    EXPECT_EQ(t->getParticleCount(), 0);  // templates are never shown and never run
    a->stopSystem();
    EXPECT_TRUE(t->isActive());
    // A new copy still has size 10 after the first one was resized, moved, run and stopped.
    EXPECT_EQ(cache()->GetParticleWithFile("Particles/fx.plist")->getStartSize(), 10.f);
    b->release();
}

TEST_F(VRNParticleGeneratorTest, ACopyThatCannotBeInitialisedIsAnEmptySystem) {
    writeParticles("Particles/fx.plist", "<maxParticles>12</maxParticles>");
    // GetTemplate only looks up; it does not load. Before the first request for the file it
    // returns null.
    VRNParticle* t = cache()->GetTemplate("Particles/fx.plist");
    ASSERT_EQ(t, nullptr);
    ASSERT_NE(cache()->GetParticleWithFile("Particles/fx.plist"), nullptr);
    t = cache()->GetTemplate("Particles/fx.plist");
    // Changes the cached template itself, so the next copy has to initialise with room for zero
    // particles and fails.
    t->setTotalParticles(0);
    testsupport::LogCapture logs(testsupport::LogTag::Prefix);
    VRNParticle* empty = cache()->GetParticleWithFile("Particles/fx.plist");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTotalParticles(), 0);
    EXPECT_EQ(logs.count("cannot make room for 0 particles"), 1u);
    // A null template also gives an object instead of null, so a caller can add the result to a
    // scene without checking it first.
    VRNParticle* none = cache()->GenerateParticleFromTemplate(nullptr);
    ASSERT_NE(none, nullptr);
    for (VRNParticle* system : {empty, none}) {
        mScene->addChild(system);
        // Entering the running scene must not start a system that has no room for particles.
        EXPECT_FALSE(system->isActive());
    }
    mHarness.runFor(0.5f);
    EXPECT_EQ(empty->getParticleCount(), 0);
    EXPECT_EQ(none->getParticleCount(), 0);
}

TEST_F(VRNParticleGeneratorTest, DisplayedOpacityAtZeroStopsAndRisingFromZeroRestarts) {
    writeParticles("Particles/fx.plist",
                   "<maxParticles>100</maxParticles><emissionRate>60</emissionRate>"
                   "<life>10</life>");
    auto* parent = engine::Node::create();
    // Without cascading, the parent's opacity would not reach the particle system and the changes
    // below would have no effect on it.
    parent->setCascadeOpacityEnabled(true);
    mScene->addChild(parent);
    VRNParticle* particle = cache()->GetParticleWithFile("Particles/fx.plist");
    parent->addChild(particle);
    mHarness.runFor(0.25f);
    ASSERT_EQ(particle->getParticleCount(), 15);

    parent->setOpacity(128);  // dimmer, not gone: nothing changes
    mHarness.runFor(0.25f);
    EXPECT_TRUE(particle->isActive());
    EXPECT_EQ(particle->getParticleCount(), 30);

    parent->setOpacity(0);  // the parent fades out: emission stops, particles live out
    // Checked before any frame runs, so the stop has to happen inside the setOpacity call.
    EXPECT_FALSE(particle->isActive());
    EXPECT_EQ(particle->getParticleCount(), 30);
    mHarness.runFor(0.25f);
    // Had emission gone on, this quarter of a second would have added 15 more.
    EXPECT_EQ(particle->getParticleCount(), 30);
    parent->setOpacity(0);  // still zero: no second stop, no reset
    EXPECT_EQ(particle->getParticleCount(), 30);

    parent->setOpacity(60);  // and in again: a fresh start
    EXPECT_TRUE(particle->isActive());
    // The 30 old particles are gone at once; the restart clears them instead of adding to them.
    EXPECT_EQ(particle->getParticleCount(), 0);
    mHarness.runFor(0.25f);
    EXPECT_EQ(particle->getParticleCount(), 15);

    // The system's own opacity counts the same way.
    particle->setOpacity(0);
    EXPECT_FALSE(particle->isActive());
    particle->setOpacity(255);
    EXPECT_TRUE(particle->isActive());
    EXPECT_EQ(particle->getParticleCount(), 0);

    // A system added under a parent that is already invisible stops at once.
    VRNParticle* late = cache()->GetParticleWithFile("Particles/fx.plist");
    // The parent goes to zero before the new system joins it, so the stop must come from being
    // added and not from a later opacity change.
    parent->setOpacity(0);
    parent->addChild(late);
    EXPECT_FALSE(late->isActive());
}

TEST_F(VRNParticleGeneratorTest, CleanupDropsTheTemplatesAndTheCacheStartsAgainEmpty) {
    writeParticles("Particles/fx.plist", "<maxParticles>12</maxParticles>");
    ASSERT_NE(cache()->GetParticleWithFile("Particles/fx.plist"), nullptr);
    ASSERT_NE(cache()->GetParticleWithFile("Particles/coin_particle.plist"), nullptr);
    VRNParticle* t = cache()->GetTemplate("Particles/fx.plist");
    // A reference of the test's own keeps the template alive past Cleanup, so its count can still
    // be read.
    t->retain();
    mHarness.step(kFrame);  // the pool lets go of its reference
    // Three references before the step, from the cache, the pool and the test; the pool's is now
    // gone.
    EXPECT_EQ(t->getReferenceCount(), 2u);

    VRNParticleGenerator::Cleanup();
    // Only the test's reference is left, so the cache gave up its own exactly once.
    EXPECT_EQ(t->getReferenceCount(), 1u);
    t->release();

    VRNParticleGenerator* after = cache();
    EXPECT_EQ(after->GetTemplateCount(), 0u);
    // With no template left, this request reads the file again.
    VRNParticle* again = after->GetParticleWithFile("Particles/fx.plist");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTotalParticles(), 12);
    EXPECT_EQ(after->GetTemplateCount(), 1u);
    VRNParticleGenerator::Cleanup();
    // TearDown calls Cleanup once more after this, so it must cope with a cache that is already
    // gone.
    VRNParticleGenerator::Cleanup();  // twice is harmless
}

}  // namespace
