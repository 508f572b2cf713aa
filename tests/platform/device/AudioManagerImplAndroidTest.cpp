// The audio manager's platform side on the engine's audio: paths, gains, the play record, pauses,
// music and its crossfade through the host layer with and without a Java VM.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "harness/EngineHarness.h"
#include "harness/JavaHost.h"
#include "platform/device/AudioManagerImplAndroid.h"

using engine::AudioEngine;

namespace {

// The manager over the engine's audio: what reaches the engine.
class AudioOnTheEngine : public ::testing::Test {
protected:
    // Both modifiers start at one half, so an expected volume is the entry's percentage times 0.5
    // until a test changes them.
    void SetUp() override {
        manager = AudioManager::Create();
        manager->SetGlobalSoundVolumeModifier(0.5f);
        manager->SetGlobalMusicVolumeModifier(0.5f);
    }
    // The manager goes before the engine it plays on. Destroying the engine as well gives the next
    // test fresh play ids, volumes and music state.
    void TearDown() override {
        AudioManager::Cleanup();
        AudioEngine::destroyInstance();
    }
    static AudioEngine* Engine() { return AudioEngine::getInstance(); }

    // Borrowed: AudioManager::Cleanup ends its life, so tests must not delete it.
    AudioManager* manager = nullptr;
};

TEST_F(AudioOnTheEngine, EffectPathGainPitchAndPan) {
    // The dictionary takes a bare name; the platform side adds the folder and the extension, which
    // gives "Sfx/coin_count.aac".
    manager->AddSoundToDictionary(87, "coin_count", 80.f);
    int id = manager->PlaySoundFile(SoundName(87), false, 0.f, 1.25f);
    const AudioEngine::Effect* effect = Engine()->getEffect(id);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->path, "Sfx/coin_count.aac");
    // 80 percent is 0.8, and the sound modifier of 0.5 brings the gain to 0.4.
    EXPECT_FLOAT_EQ(effect->gain, 0.8f * 0.5f);
    EXPECT_EQ(effect->pitch, 1.25f);
    EXPECT_EQ(effect->pan, 0.f);
    EXPECT_FALSE(effect->loop);
    EXPECT_FLOAT_EQ(Engine()->getEffectsVolume(), 0.5f);
    EXPECT_TRUE(manager->IsSoundPlaying(SoundName(87)));
}

TEST_F(AudioOnTheEngine, FilesOnTheSearchPathPlayFromTheirFullPath) {
    testsupport::TempDir dir;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Here the file exists under a search path, so the engine is given its full path. In the test
    // above no such file is found and the relative path is passed on as it is.
    files->setSearchPaths({dir.path()});
    ASSERT_TRUE(files->createDirectory(dir.path() + "Sfx"));
    ASSERT_TRUE(files->writeStringToFile("not really audio", dir.path() + "Sfx/bell.aac"));
    manager->AddSoundToDictionary(30, "bell", 100.f);
    int id = manager->PlaySoundFile(SoundName(30), true);
    EXPECT_EQ(Engine()->getEffect(id)->path, dir.path() + "Sfx/bell.aac");
    // Stopping by name finds it even once the search paths have changed.
    files->setSearchPaths({});
    EXPECT_TRUE(manager->IsSoundPlaying(SoundName(30)));
    manager->StopSoundFile(SoundName(30));
    EXPECT_EQ(Engine()->getEffect(id)->state, AudioEngine::State::STOPPED);
    // The search paths live in this singleton, so destroying it keeps the change from reaching
    // later tests.
    engine::FileUtils::destroyInstance();
}

TEST_F(AudioOnTheEngine, LoopedSoundStartedWhileMutedPlaysOnceTheLevelRises) {
    manager->AddSoundToDictionary(50, "rain", 100.f);
    manager->SetGlobalSoundVolumeModifier(0.f);
    // At level zero a one-shot is turned down with -1 and never reaches the engine. A loop is
    // started but paused, so that it can be heard once the level rises.
    EXPECT_EQ(manager->PlaySoundFile(SoundName(50)), -1);
    EXPECT_EQ(Engine()->getStartedEffectCount(), 0);
    int id = manager->PlaySoundFile(SoundName(50), true);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Engine()->getEffect(id)->state, AudioEngine::State::PAUSED);
    manager->SetGlobalSoundVolumeModifier(0.7f);
    EXPECT_EQ(Engine()->getEffect(id)->state, AudioEngine::State::PLAYING);
    EXPECT_FLOAT_EQ(Engine()->getEffectsVolume(), 0.7f);
    // The same loop can be paused again, so the way back works as well as the way up.
    manager->SetGlobalSoundVolumeModifier(0.f);
    EXPECT_EQ(Engine()->getEffect(id)->state, AudioEngine::State::PAUSED);
}

TEST_F(AudioOnTheEngine, StopByNameFindsWhicheverVariantRuns) {
    manager->AddSoundToDictionary(60, "wind_a", 100.f);
    // A second entry under the same id adds a variant and does not replace the first; each play
    // picks one of them.
    manager->AddSoundToDictionary(60, "wind_b", 100.f);
    manager->AddSoundToDictionary(61, "bird", 100.f);
    // A fixed seed makes the four picks repeatable, so the check that both variants ran does not
    // depend on chance.
    srand48(99);
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(manager->PlaySoundFile(SoundName(60), true));
    int bird = manager->PlaySoundFile(SoundName(61), true);
    std::set<std::string> paths;
    for (int id : ids) paths.insert(Engine()->getEffect(id)->path);
    EXPECT_EQ(paths.size(), 2u) << "both variants ran";
    EXPECT_TRUE(manager->IsSoundPlaying(SoundName(60)));

    manager->StopSoundFile(SoundName(60));
    for (int id : ids) EXPECT_EQ(Engine()->getEffect(id)->state, AudioEngine::State::STOPPED);
    EXPECT_FALSE(manager->IsSoundPlaying(SoundName(60)));
    EXPECT_EQ(Engine()->getEffect(bird)->state, AudioEngine::State::PLAYING);
    // Stopped loops stay stopped when the looped sounds are resumed.
    manager->SetGlobalSoundVolumeModifier(0.f);
    // Going to zero pauses the running loops and coming back resumes them. A stopped loop that was
    // still on record would start again here.
    manager->SetGlobalSoundVolumeModifier(1.f);
    for (int id : ids) EXPECT_EQ(Engine()->getEffect(id)->state, AudioEngine::State::STOPPED);
    EXPECT_EQ(Engine()->getEffect(bird)->state, AudioEngine::State::PLAYING);

    manager->StopAllSounds();
    EXPECT_FALSE(manager->IsSoundPlaying(SoundName(61)));
}

TEST_F(AudioOnTheEngine, FinishedOneShotEffectsAreForgottenOverALongSession) {
    manager->AddSoundToDictionary(87, "coin_count", 80.f);
    manager->AddSoundToDictionary(50, "rain", 100.f);
    auto* impl = dynamic_cast<AudioManagerImplAndroid*>(manager->GetImpl());
    ASSERT_NE(impl, nullptr);
    const int rain = manager->PlaySoundFile(SoundName(50), true);
    // Far more plays than there are one-shot voices, so nearly all of them have ended by the time
    // the record is counted.
    for (int i = 0; i < 20000; ++i) manager->PlaySoundFile(SoundName(87));
    // The bound is one entry for each one-shot voice and one for the rain loop.
    EXPECT_LE(impl->GetHeldPlayCount(), AudioEngine::kOneShotVoices + 1);
    EXPECT_TRUE(manager->IsSoundPlaying(SoundName(87)));
    EXPECT_TRUE(manager->IsSoundPlaying(SoundName(50)));
    EXPECT_EQ(Engine()->getEffect(rain)->state, AudioEngine::State::PLAYING);
    manager->StopSoundFile(SoundName(87));
    EXPECT_FALSE(manager->IsSoundPlaying(SoundName(87)));
    // Stopping the one-shots by name takes out all their entries, and the rain loop is the one
    // left.
    EXPECT_EQ(impl->GetHeldPlayCount(), 1u);
}

// Plays are recorded by file, not by sound id, so a question or a stop through either id covers
// plays that the other started.
TEST_F(AudioOnTheEngine, VariantsOfOneFileShareTheirPlaysAndANewPlatformStartsWithNone) {
    manager->AddSoundToDictionary(42, "exp_fill", 100.f);
    manager->AddSoundToDictionary(43, "exp_fill", 100.f);  // another sound on the same file
    ASSERT_GE(manager->PlaySoundFile(SoundName(42), true), 0);
    EXPECT_TRUE(manager->IsSoundPlaying(SoundName(42)));
    EXPECT_TRUE(manager->IsSoundPlaying(SoundName(43))) << "the file is playing, whichever sound started it";
    manager->StopSoundFile(SoundName(43));
    EXPECT_FALSE(manager->IsSoundPlaying(SoundName(42)));
    ASSERT_GE(manager->PlaySoundFile(SoundName(42), true), 0);
    Engine()->stopAllEffects();  // the engine's own stop is seen too
    EXPECT_FALSE(manager->IsSoundPlaying(SoundName(42)));
    // A variant asked of a second platform is not mistaken for one the first knew.
    AudioData loose("exp_fill.aac", 100.f);
    {
        AudioManagerImplAndroid first;
        ASSERT_GE(first.PlaySoundFile(&loose, true, false, 0.f, 1.f), 0);
        EXPECT_TRUE(first.IsSoundPlaying(&loose));
    }
    // The same AudioData object is handed to both platforms, so an answer remembered for it by the
    // first must not serve the second.
    AudioManagerImplAndroid second;
    EXPECT_FALSE(second.IsSoundPlaying(&loose));
}

// A sound seen playing is answered without the platform until a play ends somewhere: each way a
// play can end is seen on the next question.
TEST_F(AudioOnTheEngine, ASoundSeenPlayingIsSeenStoppedHoweverItsPlayEnded) {
    manager->AddSoundToDictionary(42, "exp_fill", 100.f);
    manager->AddSoundToDictionary(43, "exp_fill", 100.f);  // another sound on the same file
    manager->AddSoundToDictionary(87, "coin_count", 100.f);
    // Each case gets the id of the play just started on sound 42. The ways that stop by name, or
    // stop everything, have no use for it.
    struct Case {
        const char* how;
        bool loop;
        std::function<void(int id)> end;
    };
    const Case cases[] = {
        {"stopped by name", true, [this](int) { manager->StopSoundFile(SoundName(42)); }},
        {"its file stopped through another sound", true, [this](int) { manager->StopSoundFile(SoundName(43)); }},
        {"stopped by play id", true, [this](int id) { manager->GetImpl()->StopSoundFile(id); }},
        {"every sound stopped", true, [this](int) { manager->StopAllSounds(); }},
        {"the engine stops that play", true, [](int id) { Engine()->stopEffect(id); }},
        {"the engine stops every effect", true, [](int) { Engine()->stopAllEffects(); }},
        {"the engine torn down", true, [](int) { AudioEngine::destroyInstance(); }},
        {"a one-shot finished by newer ones", false,
         [this](int) {
             // As many new one-shots as there are voices take every voice, so the older play of
             // sound 42 loses its own.
             for (size_t i = 0; i < AudioEngine::kOneShotVoices; ++i) manager->PlaySoundFile(SoundName(87));
         }},
    };
    for (const Case& c : cases) {
        // After the case that destroys the engine, this play runs on the new instance that
        // getInstance makes.
        const int id = manager->PlaySoundFile(SoundName(42), c.loop);
        ASSERT_GT(id, 0) << c.how;
        EXPECT_TRUE(manager->IsSoundPlaying(SoundName(42))) << c.how;
        // The first question may leave a remembered answer and the second may be served from it.
        // The end of the play then has to undo that answer, whichever way it came about.
        EXPECT_TRUE(manager->IsSoundPlaying(SoundName(42))) << c.how << ": asked again";
        c.end(id);
        EXPECT_FALSE(manager->IsSoundPlaying(SoundName(42))) << c.how;
        // Sound 43 shares the file, so it must be seen to stop as well.
        EXPECT_FALSE(manager->IsSoundPlaying(SoundName(43))) << c.how;
    }
    // A pause ends nothing: a looped sound paused while sounds are off still counts as playing.
    manager->PlaySoundFile(SoundName(42), true);
    EXPECT_TRUE(manager->IsSoundPlaying(SoundName(42)));
    manager->SetGlobalSoundVolumeModifier(0.f);
    EXPECT_TRUE(manager->IsSoundPlaying(SoundName(42)));
    // Another sound's play ending leaves this one playing.
    manager->PlaySoundFile(SoundName(87));
    // A play of another file ends here, so the answer for sound 42 has to be found again, and it
    // must still be true.
    manager->StopSoundFile(SoundName(87));
    EXPECT_TRUE(manager->IsSoundPlaying(SoundName(42)));
}

TEST_F(AudioOnTheEngine, EnginePlayFailureRecordsNothing) {
    manager->AddSoundToDictionary(2, "pop", 100.f);
    Engine()->setPlaysFail(true);
    // The engine's failure comes back as -1. The play is asked as a loop, which would count as
    // playing for good if an entry had been left behind.
    EXPECT_EQ(manager->PlaySoundFile(SoundName(2), true), -1);
    Engine()->setPlaysFail(false);
    EXPECT_FALSE(manager->IsSoundPlaying(SoundName(2)));
}

TEST_F(AudioOnTheEngine, MusicPausedAtZeroAndResumedWithItsVolume) {
    manager->AddMusicToDictionary(1, "main_theme", 80.f);
    // The second argument asks for a crossfade and the third for looping. There is no VM in this
    // fixture, so the crossfade request plays on the engine like any other.
    manager->PlayMusicFile(MusicName(1), true, true);
    const AudioEngine::Music& music = Engine()->getBackgroundMusic();
    EXPECT_EQ(music.path, "Music/main_theme.aac");
    EXPECT_TRUE(music.loop);
    EXPECT_TRUE(Engine()->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(Engine()->getBackgroundMusicVolume(), 0.8f * 0.5f);

    manager->SetGlobalMusicVolumeModifier(0.f);
    EXPECT_FALSE(Engine()->isBackgroundMusicPlaying());
    manager->SetGlobalMusicVolumeModifier(0.7f);
    EXPECT_TRUE(Engine()->isBackgroundMusicPlaying());
    // The track's own 80 percent survives the pause: 0.8 times the new modifier 0.7 is 0.56.
    EXPECT_FLOAT_EQ(Engine()->getBackgroundMusicVolume(), 0.8f * 0.7f);

    // A track started while music is off starts paused.
    manager->SetGlobalMusicVolumeModifier(0.f);
    manager->PlayMusicFile(MusicName(1), false, false);
    EXPECT_FALSE(Engine()->isBackgroundMusicPlaying());
    // The playing field says that the track was started and not stopped; isBackgroundMusicPlaying
    // also takes the pause into account. The two differ only while the music is paused.
    EXPECT_TRUE(Engine()->getBackgroundMusic().playing);

    // Stopping all music unloads the track and forgets the current music, whereas a stop by data
    // leaves the track loaded.
    manager->StopAllMusic();
    EXPECT_FALSE(Engine()->getBackgroundMusic().playing);
    EXPECT_TRUE(Engine()->getBackgroundMusic().released);
    auto* impl = static_cast<AudioManagerImplAndroid*>(manager->GetImpl());
    EXPECT_EQ(impl->GetCurrentMusic(), nullptr);
}

TEST_F(AudioOnTheEngine, GainIsTheVariantPercentTimesTheSoundModifier) {
    struct Case {
        float percent;
        float modifier;
        float gain;
    };
    manager->AddSoundToDictionary(5, "chime", 50.f);
    manager->AddSoundToDictionary(6, "gong", 100.f);
    // In the first case 50 percent at a modifier of 0.8 gives 0.5 * 0.8 = 0.4. Sound 5 holds the
    // 50 percent entry and sound 6 the 100 percent one. Comparing the floats exactly is sound,
    // because both sides are the same literal.
    for (const Case& c : {Case{50.f, 0.8f, 0.4f}, Case{100.f, 0.25f, 0.25f}, Case{50.f, 1.f, 0.5f}}) {
        manager->SetGlobalSoundVolumeModifier(c.modifier);
        const int id = manager->PlaySoundFile(SoundName(c.percent == 50.f ? 5 : 6));
        ASSERT_GT(id, 0);
        EXPECT_FLOAT_EQ(Engine()->getEffect(id)->gain, c.gain) << c.percent << "% at " << c.modifier;
    }
}

TEST_F(AudioOnTheEngine, OneFilePlayedTwiceIsStoppedWholeByItsData) {
    AudioData data("knock.aac", 100.f);
    auto* impl = static_cast<AudioManagerImplAndroid*>(manager->GetImpl());
    // A one-shot and a loop of one file make two entries in the record. A stop by data ends both,
    // where a stop by play id would end one.
    const int first = impl->PlaySoundFile(&data, false, false, 0.f, 1.f);
    const int second = impl->PlaySoundFile(&data, true, false, 0.f, 1.f);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(impl->GetHeldPlayCount(), 2u);
    EXPECT_TRUE(impl->IsSoundPlaying(&data));
    impl->StopSoundFile(&data);
    EXPECT_EQ(Engine()->getEffect(first)->state, AudioEngine::State::STOPPED);
    EXPECT_EQ(Engine()->getEffect(second)->state, AudioEngine::State::STOPPED);
    EXPECT_FALSE(impl->IsSoundPlaying(&data));
    EXPECT_EQ(impl->GetSoundFiles(), (std::vector<std::string>{"Sfx/knock.aac"})) << "the entry stays, empty";
}

// A device finds its bundled files under "assets/": the record and the plays use the file's full
// path, and the asset-relative id names it once whichever way it was found.
TEST_F(AudioOnTheEngine, AFileUnderTheDevicesAssetsFolderHasOneEntry) {
    // Only a leading "assets/" is taken off: the third path has the folder further in and stays
    // whole.
    EXPECT_EQ(AudioEngine::getAudioPath("assets/Sfx/a.ogg"), "Sfx/a.ogg");
    EXPECT_EQ(AudioEngine::getAudioPath("Sfx/a.ogg"), "Sfx/a.ogg");
    EXPECT_EQ(AudioEngine::getAudioPath("Music/assets/a.ogg"), "Music/assets/a.ogg");

    testsupport::TempDir dir;
    // The relative search path "assets/" needs the test to run inside the temporary folder. The
    // working directory belongs to the whole process, so it is kept here and put back at the end.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files->createDirectory(dir.path() + "assets"));
    ASSERT_TRUE(files->createDirectory(dir.path() + "assets/Sfx"));
    ASSERT_TRUE(files->writeStringToFile("not really audio", dir.path() + "assets/Sfx/a.ogg"));
    // The folder "assets/" comes first in the search, so the file is found as "assets/Sfx/a.ogg",
    // while its id leaves the folder out.
    files->setSearchPaths({"assets/", ""});
    // Two separate objects name one file. Their plays must share one entry, so that stopping
    // through the second also ends the play begun through the first.
    AudioData one("a.ogg", 100.f);
    AudioData other("a.ogg", 100.f);
    auto* impl = static_cast<AudioManagerImplAndroid*>(manager->GetImpl());
    EXPECT_EQ(impl->SoundID(&one), "Sfx/a.ogg");
    EXPECT_EQ(impl->SoundFullPath(&one), "assets/Sfx/a.ogg");
    const int id = impl->PlaySoundFile(&one, true, false, 0.f, 1.f);
    impl->PlaySoundFile(&other, true, false, 0.f, 1.f);
    EXPECT_EQ(Engine()->getEffect(id)->path, "assets/Sfx/a.ogg");
    EXPECT_EQ(impl->GetSoundFiles(), (std::vector<std::string>{"assets/Sfx/a.ogg"}));
    EXPECT_EQ(impl->GetHeldPlayCount(), 2u);
    impl->StopSoundFile(&other);
    EXPECT_FALSE(impl->IsSoundPlaying(&one));
    engine::FileUtils::destroyInstance();
    // Steps out of the temporary folder before the TempDir object goes out of scope.
    ASSERT_EQ(chdir(previous), 0);
}

TEST_F(AudioOnTheEngine, StoppedMusicKeepsItsVolumeWhenTheVolumesAreApplied) {
    manager->AddMusicToDictionary(2, "village", 60.f);
    manager->PlayMusicFile(MusicName(2), false, true);
    EXPECT_FLOAT_EQ(Engine()->getBackgroundMusicVolume(), 0.6f * 0.5f);
    manager->StopAllMusic();
    // Applying the volumes with no current music must leave the engine's volume as the last track
    // set it, 0.6 * 0.5 = 0.3.
    manager->GetImpl()->UpdateMusicVolume();
    EXPECT_FLOAT_EQ(Engine()->getBackgroundMusicVolume(), 0.6f * 0.5f) << "no current music, no change";
    manager->PlayMusicFile(MusicName(2), false, true);
    manager->StopMusicFile(MusicName(2));
    EXPECT_FALSE(Engine()->getBackgroundMusic().released) << "a stop by data keeps the track loaded";
    // A stop by data ends the current music too, so the new modifier does not reach the engine:
    // the volume stays 0.3, where a current track would have gone to 0.6 * 0.9 = 0.54.
    manager->SetGlobalMusicVolumeModifier(0.9f);
    EXPECT_FLOAT_EQ(Engine()->getBackgroundMusicVolume(), 0.6f * 0.5f);
}

TEST_F(AudioOnTheEngine, WithoutAJavaVMCrossfadedMusicPlaysOnTheEngine) {
    manager->AddMusicToDictionary(3, "wipe_out", 100.f);
    // A crossfade is asked for, but with no VM to hand it to, the engine plays the track itself
    // and keeps the loop flag as given.
    manager->PlayMusicFile(MusicName(3), true, false);
    EXPECT_EQ(Engine()->getBackgroundMusic().path, "Music/wipe_out.aac");
    EXPECT_FALSE(Engine()->getBackgroundMusic().loop);
    EXPECT_TRUE(Engine()->isBackgroundMusicPlaying());
}

// With the host layer's VM the crossfade is the host's: the engine's own player is left alone, and
// the volume and pause still reach the engine's audio as they would the device's player.
class AudioCrossfadeOnTheHost : public testsupport::JavaHostTest {
protected:
    // The manager and the engine go while the host is still attached; the base class takes the
    // host down last.
    void TearDown() override {
        AudioManager::Cleanup();
        AudioEngine::destroyInstance();
        JavaHostTest::TearDown();
    }
};

TEST_F(AudioCrossfadeOnTheHost, TheSupportClassGetsTheAssetPathAndTheLoopFlag) {
    // The manager takes ownership of the platform side. Both modifiers are 1, so the expected
    // volume is the track's percentage alone.
    AudioManager* manager = AudioManager::Create(std::make_unique<AudioManagerImplAndroid>(), 1.f, 1.f);
    manager->AddMusicToDictionary(1, "main_theme", 80.f);
    manager->AddMusicToDictionary(3, "wipe_out", 100.f);
    // Two plays with a crossfade and one without: the host should get the first two, and the
    // engine's history only the third.
    manager->PlayMusicFile(MusicName(1), true, true);
    manager->PlayMusicFile(MusicName(3), true, false);
    manager->PlayMusicFile(MusicName(1), false, true);
    std::vector<std::string> fades;
    // The record holds every call made to the host, so only the crossfades are picked out, in
    // their order.
    for (const std::string& call : testsupport::JavaHost::Calls())
        if (call.starts_with("EngineSupport.playBackgroundMusicWithCrossfade")) fades.push_back(call);
    EXPECT_EQ(fades, (std::vector<std::string>{
                         "EngineSupport.playBackgroundMusicWithCrossfade(Music/main_theme.aac, true)",
                         "EngineSupport.playBackgroundMusicWithCrossfade(Music/wipe_out.aac, false)",
                     }));
    EXPECT_EQ(AudioEngine::getInstance()->getMusicHistory(), (std::vector<std::string>{"Music/main_theme.aac"}))
        << "only the plain play reaches the engine's player";
    // The last track played has 80 percent, and with the music modifier at 1 that gives 0.8.
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.8f);
}

}  // namespace
