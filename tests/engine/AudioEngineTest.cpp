/*
 * Drives the audio engine through its public calls and reads back the state it records: effects by
 * id, background music, volumes and counts. The engine is a singleton, so the fixture fetches it
 * for each test and destroys it afterwards, which keeps one test's effects out of the next. The
 * last test checks that destroying the Director takes the audio engine down too.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"

using engine::AudioEngine;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void TearDown() override { AudioEngine::destroyInstance(); }
    // Runs whenever gtest builds the fixture, once per test, so it follows the previous test's
    // TearDown and gets a new engine. A test that destroys the instance itself has to fetch this
    // pointer again.
    AudioEngine* audio = AudioEngine::getInstance();
};

TEST_F(AudioEngineTest, EffectsAreRecordedWithTheirSettings) {
    int a = audio->playEffect("Sfx/a.aac", true, 1.5f, 0.25f, 0.4f);
    int b = audio->playEffect("Sfx/b.aac");
    // ASSERT, because the calls below look the effect up by this id.
    ASSERT_GT(a, 0);
    ASSERT_GT(b, a);
    const AudioEngine::Effect* effect = audio->getEffect(a);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->path, "Sfx/a.aac");
    EXPECT_TRUE(effect->loop);
    EXPECT_EQ(effect->pitch, 1.5f);
    EXPECT_EQ(effect->pan, 0.25f);
    EXPECT_EQ(effect->gain, 0.4f);
    EXPECT_EQ(audio->getPlayingEffectIds(), (std::vector<int>{a, b}));
    EXPECT_EQ(audio->getStartedEffectCount(), 2);
    // Out-of-range gains are clamped.
    EXPECT_EQ(audio->getEffect(audio->playEffect("x", false, 1.f, 0.f, -2.f))->gain, 0.f);
}

TEST_F(AudioEngineTest, PauseResumeStop) {
    int a = audio->playEffect("a");
    int b = audio->playEffect("b");
    audio->pauseEffect(a);
    EXPECT_EQ(audio->getPlayingEffectIds(), (std::vector<int>{b}));
    // A paused effect leaves the playing list but still counts as active; only stopping removes it
    // from both.
    EXPECT_EQ(audio->getActiveEffects().size(), 2u);
    audio->stopEffect(b);
    audio->resumeEffect(b);  // a stopped effect stays stopped
    EXPECT_EQ(audio->getEffect(b)->state, AudioEngine::State::STOPPED);
    audio->resumeEffect(a);
    EXPECT_EQ(audio->getPlayingEffectIds(), (std::vector<int>{a}));

    int c = audio->playEffect("c");
    audio->pauseAllEffects();
    EXPECT_TRUE(audio->getPlayingEffectIds().empty());
    audio->resumeAllEffects();
    // Ids come back in the order the effects were started. Stopped b is not revived by resuming
    // everything.
    EXPECT_EQ(audio->getPlayingEffectIds(), (std::vector<int>{a, c}));
    audio->stopAllEffects();
    EXPECT_TRUE(audio->getActiveEffects().empty());
    // Unknown ids are ignored.
    audio->stopEffect(12345);
    audio->pauseEffect(-1);
}

TEST_F(AudioEngineTest, FailedPlays) {
    EXPECT_EQ(audio->playEffect(""), AudioEngine::INVALID_ID);
    audio->setPlaysFail(true);
    EXPECT_EQ(audio->playEffect("a"), AudioEngine::INVALID_ID);
    audio->setPlaysFail(false);
    EXPECT_GT(audio->playEffect("a"), 0);
    // Neither the empty path nor the forced failure counts as started, so only the last play is in
    // the total.
    EXPECT_EQ(audio->getStartedEffectCount(), 1);
}

TEST_F(AudioEngineTest, BackgroundMusic) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("Music/one.aac", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->getBackgroundMusic().loop);
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->getBackgroundMusic().paused);
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("Music/two.aac");
    EXPECT_EQ(audio->getBackgroundMusic().path, "Music/two.aac");
    EXPECT_FALSE(audio->getBackgroundMusic().loop);
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->getBackgroundMusic().released);
    audio->resumeBackgroundMusic();  // nothing to resume after a stop
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The history lists tracks in the order they were played and keeps them after a stop with
    // release.
    EXPECT_EQ(audio->getMusicHistory(), (std::vector<std::string>{"Music/one.aac", "Music/two.aac"}));

    // Volumes are held within 0 to 1: 1.7 becomes 1 and -0.5 becomes 0.
    audio->setBackgroundMusicVolume(1.7f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.f);
    audio->setEffectsVolume(-0.5f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.f);
}

TEST_F(AudioEngineTest, IdsAreNotReusedAfterATeardown) {
    int before = audio->playEffect("a");
    AudioEngine::destroyInstance();
    audio = AudioEngine::getInstance();
    EXPECT_EQ(audio->getEffect(before), nullptr);
    EXPECT_GT(audio->playEffect("b"), before);
}

TEST_F(AudioEngineTest, RecordStaysBoundedInALongRun) {
    int playing = audio->playEffect("loop", true);
    for (int i = 0; i < 20000; ++i) audio->stopEffect(audio->playEffect("click"));
    EXPECT_NE(audio->getEffect(playing), nullptr);  // live effects are never forgotten
    // The total covers forgotten effects as well: 20000 clicks and the loop.
    EXPECT_EQ(audio->getStartedEffectCount(), 20001);
    EXPECT_EQ(audio->getActiveEffects().size(), 1u);
}

TEST_F(AudioEngineTest, OneShotEffectsFinishAsNewOnesTakeTheirVoicesAndAreForgotten) {
    int loop = audio->playEffect("rain", true);
    int first = audio->playEffect("click");
    std::vector<int> ids;
    for (size_t i = 0; i < 10 * AudioEngine::kOneShotVoices; ++i) ids.push_back(audio->playEffect("click"));
    EXPECT_EQ(audio->getEffect(first), nullptr) << "finished and forgotten";
    // Only the newest kOneShotVoices one-shots survive. With 4 voices, ids would hold 40 entries:
    // indices 36 to 39 still play and 35 is already forgotten.
    EXPECT_EQ(audio->getEffect(ids[ids.size() - AudioEngine::kOneShotVoices - 1]), nullptr);
    EXPECT_EQ(audio->getEffect(ids.back())->state, AudioEngine::State::PLAYING);
    EXPECT_EQ(audio->getEffect(ids[ids.size() - AudioEngine::kOneShotVoices])->state, AudioEngine::State::PLAYING);
    EXPECT_EQ(audio->getEffect(loop)->state, AudioEngine::State::PLAYING) << "loops never finish by themselves";
    // The extra one is the loop, which does not use up a one-shot voice.
    EXPECT_EQ(audio->getActiveEffects().size(), AudioEngine::kOneShotVoices + 1);
}

TEST(AudioEngineDirector, TornDownWithTheDirector) {
    engine::Director::getInstance();
    AudioEngine::getInstance()->playEffect("a");
    engine::Director::destroyInstance();
    EXPECT_FALSE(AudioEngine::hasInstance());
}

}  // namespace
