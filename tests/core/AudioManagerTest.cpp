#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "core/audio/AudioManager.h"
#include "core/audio/AudioManagerImpl.h"
#include "core/helpers/MathHelper.h"

using ::testing::_;
using ::testing::InSequence;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::StrictMock;

namespace {

// StopSoundFile has two overloads, one taking a record and one an int, so an expectation on it
// needs a typed matcher; a bare wildcard would be ambiguous.
class MockImpl : public AudioManagerImpl {
public:
    MOCK_METHOD(int, PlaySoundFile, (AudioData*, bool, bool, float, float), (override));
    MOCK_METHOD(void, PlayMusicFile, (AudioData*, bool, bool, bool), (override));
    MOCK_METHOD(void, StopSoundFile, (AudioData*), (override));
    MOCK_METHOD(void, StopSoundFile, (int), (override));
    MOCK_METHOD(void, StopAllSounds, (), (override));
    MOCK_METHOD(void, StopMusicFile, (AudioData*), (override));
    MOCK_METHOD(void, StopAllMusic, (), (override));
    MOCK_METHOD(int, GetMusicDuration, (AudioData*), (override));
    MOCK_METHOD(void, UpdateMusicVolume, (), (override));
    MOCK_METHOD(void, UpdateSoundVolume, (), (override));
    MOCK_METHOD(void, PreprocessSoundData, (AudioData*), (override));
    MOCK_METHOD(void, PreprocessMusicData, (AudioData*), (override));
    MOCK_METHOD(bool, IsSoundPlaying, (AudioData*), (override));
    MOCK_METHOD(void, ResumeCurrentMusic, (), (override));
    MOCK_METHOD(void, PauseCurrentMusic, (), (override));
    MOCK_METHOD(void, PauseLoopedSounds, (), (override));
    MOCK_METHOD(void, ResumeLoopedSounds, (), (override));
    MOCK_METHOD(void, PauseAllEffects, (), (override));
    MOCK_METHOD(void, ResumeAllEffects, (), (override));
};

// The manager over a mock platform, at full levels so that creation makes no platform call.
class AudioManagerRules : public ::testing::Test {
protected:
    // The raw pointer has to be taken before the move, since the local unique_ptr no longer owns
    // the mock afterwards. NiceMock keeps calls without an expectation quiet, so a test lists just
    // the calls it cares about.
    void SetUp() override {
        auto mock = std::make_unique<NiceMock<MockImpl>>();
        impl = mock.get();
        manager = AudioManager::Create(std::move(mock), 1.f, 1.f);
    }
    // Without this the next Create would return the surviving instance and its arguments would
    // have no effect, leaving the new test with old variants and levels.
    void TearDown() override { AudioManager::Cleanup(); }

    NiceMock<MockImpl>* impl = nullptr;
    AudioManager* manager = nullptr;
};

// StrictMock turns any call beyond the four listed into a failure, and InSequence fixes their
// order: music is handled completely before sound. Both levels are above zero, so the volume
// update is followed by a resume and not by a pause.
TEST(AudioManagerCreate, AppliesMusicThenSoundLevels) {
    auto mock = std::make_unique<StrictMock<MockImpl>>();
    {
        InSequence order;
        EXPECT_CALL(*mock, UpdateMusicVolume());
        EXPECT_CALL(*mock, ResumeCurrentMusic());
        EXPECT_CALL(*mock, UpdateSoundVolume());
        EXPECT_CALL(*mock, ResumeLoopedSounds());
    }
    // The two levels differ on purpose: were they swapped on the way in, the getters below would
    // return 0.8 for music and 0.5 for sound.
    AudioManager* manager = AudioManager::Create(std::move(mock), 0.5f, 0.8f);
    EXPECT_EQ(manager->GetGlobalMusicVolumeModifier(), 0.5f);
    EXPECT_EQ(manager->GetGlobalSoundVolumeModifier(), 0.8f);
    // With an instance present, Create returns it. The call passes no platform or levels, and the
    // first ones stay in force.
    EXPECT_EQ(AudioManager::Create(), manager);  // once only
    AudioManager::Cleanup();
    EXPECT_EQ(AudioManager::GetInstance(), nullptr);
}

// A new manager already stands at level 1, so applying 1 is no change and is skipped. The strict
// mock carries no expectations, which makes even one platform call a failure. The fixture relies
// on this rule for its quiet start.
TEST(AudioManagerCreate, LevelsOfOneMakeNoPlatformCall) {
    auto mock = std::make_unique<StrictMock<MockImpl>>();
    AudioManager::Create(std::move(mock), 1.f, 1.f);
    AudioManager::Cleanup();
}

// An added variant raises the count for its id by one and is preprocessed once; a rejected one
// does neither. The rows probe the edges: sound ids 1 and 174 are accepted while 0 and 175 are
// not, and music ids 1 to 12 are bounded by the refused 0 and 13. For sounds the paths "" and "0"
// are refused too.
TEST_F(AudioManagerRules, RowsThatAddNothing) {
    struct Row {
        int id;
        const char* path;
        bool sound;
        bool added;
    };
    const Row rows[] = {
        {5, "click", true, true}, {5, "0", true, false},  {5, "", true, false},  {175, "x", true, false},
        {0, "x", true, false},    {174, "x", true, true}, {1, "x", true, true},  {13, "m", false, false},
        {0, "m", false, false},   {12, "m", false, true}, {12, "", false, true},  // music paths are not tested
    };
    for (const Row& row : rows) {
        // One manager serves the whole table and ids repeat, so the change in count is checked and
        // not its absolute value. Id 5 goes from 0 to 1 on the first row and stays at 1 for the
        // next two; music id 12 goes from 0 to 1 and then to 2.
        int before = row.sound ? manager->GetSoundVariantCount(SoundName(row.id))
                               : manager->GetMusicVariantCount(MusicName(row.id));
        if (row.sound) {
            // Must be set before the add call it governs. The expectations are verified and
            // cleared at the end of the row so that they do not carry over to the next one.
            EXPECT_CALL(*impl, PreprocessSoundData(_)).Times(row.added ? 1 : 0);
            manager->AddSoundToDictionary(row.id, row.path, 100.f);
        } else {
            EXPECT_CALL(*impl, PreprocessMusicData(_)).Times(row.added ? 1 : 0);
            manager->AddMusicToDictionary(row.id, row.path, 100.f);
        }
        int after = row.sound ? manager->GetSoundVariantCount(SoundName(row.id))
                              : manager->GetMusicVariantCount(MusicName(row.id));
        EXPECT_EQ(after - before, row.added ? 1 : 0) << row.id << " " << row.path;
        ::testing::Mock::VerifyAndClearExpectations(impl);
    }
}

// The stored file name is the given path with ".aac" appended and its letter case kept. The hash
// is that of the upper-cased path with a lower-case extension, so "Click_01" is hashed as
// "CLICK_01.aac".
TEST_F(AudioManagerRules, VariantRecord) {
    manager->AddSoundToDictionary(3, "Click_01", 80.f);
    AudioData* data = manager->GetSoundData(SoundName(3));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetFileName(), "Click_01.aac");
    EXPECT_EQ(data->GetVolume(), 80.f);
    EXPECT_EQ(data->GetNameHash(), MathHelper::getHashCodeByString("CLICK_01.aac"));
    EXPECT_FALSE(data->IsNameEmpty());
    // An id without variants yields null, so callers must test the result before using it.
    EXPECT_EQ(manager->GetSoundData(SoundName(4)), nullptr);
    EXPECT_EQ(manager->GetMusicData(MusicName(1)), nullptr);
}

// The sequence of picks is recorded first and then predicted by replaying the generator from the
// same seed. This holds as long as a play draws exactly one number and nothing else draws in
// between.
TEST_F(AudioManagerRules, EveryVariantIsPickedAndTheGeneratorDecides) {
    manager->AddSoundToDictionary(7, "a", 100.f);
    manager->AddSoundToDictionary(7, "b", 100.f);
    manager->AddSoundToDictionary(7, "c", 100.f);
    ASSERT_EQ(manager->GetSoundVariantCount(SoundName(7)), 3);
    std::vector<std::string> picked;
    // The matcher also pins the default arguments: a plain play arrives as not looped, not paused,
    // pass-through 0 and pitch 1.
    EXPECT_CALL(*impl, PlaySoundFile(_, false, false, 0.f, 1.f))
        .WillRepeatedly([&](AudioData* data, bool, bool, float, float) {
            picked.push_back(data->GetFileName());
            return 1;
        });
    srand48(1234);
    for (int i = 0; i < 60; ++i) manager->PlaySoundFile(SoundName(7));
    // Sixty plays over three variants must hit each name at least once; the set drops the repeats.
    EXPECT_EQ(std::set<std::string>(picked.begin(), picked.end()), (std::set<std::string>{"a.aac", "b.aac", "c.aac"}));
    // The pick is the 48-bit generator's next value modulo the variant count.
    srand48(1234);
    const char* names[] = {"a.aac", "b.aac", "c.aac"};
    // Variants are indexed in the order they were added, so a drawn value of 7 gives 7 % 3 = 1 and
    // therefore "b.aac".
    for (int i = 0; i < 60; ++i) EXPECT_EQ(picked[i], names[static_cast<unsigned long>(lrand48()) % 3]) << i;
}

// Muting treats the two kinds of play differently. A one-shot would be over before the sound
// returns, so it is dropped and gives -1; a loop is handed to the platform in a paused state and
// can be resumed when the level rises again.
TEST_F(AudioManagerRules, MutedSoundsOneShotDroppedLoopedStartsPaused) {
    manager->AddSoundToDictionary(9, "rain", 100.f);
    EXPECT_CALL(*impl, UpdateSoundVolume());
    EXPECT_CALL(*impl, PauseLoopedSounds());
    manager->SetGlobalSoundVolumeModifier(0.f);
    EXPECT_FALSE(manager->IsSoundEnabled());

    // Matches unlooped plays alone, so it does not collide with the looped expectation set below,
    // whose third argument is the paused flag.
    EXPECT_CALL(*impl, PlaySoundFile(_, false, _, _, _)).Times(0);
    EXPECT_EQ(manager->PlaySoundFile(SoundName(9)), -1);
    EXPECT_CALL(*impl, PlaySoundFile(_, true, true, 0.f, 1.f)).WillOnce(Return(41));
    // The number returned by the platform comes back to the caller unchanged, even though the loop
    // starts paused.
    EXPECT_EQ(manager->PlaySoundFile(SoundName(9), true), 41);

    // Raising the level from 0 to 0.6 resumes the loops that muting had paused.
    EXPECT_CALL(*impl, UpdateSoundVolume());
    EXPECT_CALL(*impl, ResumeLoopedSounds());
    manager->SetGlobalSoundVolumeModifier(0.6f);
    EXPECT_TRUE(manager->IsSoundEnabled());
}

// Sound and music follow the same rules, so one table drives both setters. Each step starts from
// the level the previous one left, which makes the order of the rows matter.
TEST_F(AudioManagerRules, LevelRules) {
    struct Step {
        float level;
        bool enabledAfter;
        bool platformCalled;
    };
    // From full level: the same level does nothing; -1 is stored but leaves the flag.
    const Step steps[] = {
        {1.f, true, false}, {0.f, false, true}, {-1.f, false, true},
        {0.3f, true, true}, {-1.f, true, true}, {-1.f, true, false},
    };
    for (const Step& step : steps) {
        // A changed level triggers a volume update and then a resume or a pause, chosen by the
        // flag after the change. The step from 0 to -1 therefore pauses again because the flag
        // stays off, while 0.3 to -1 resumes because it stays on. A repeated -1 does nothing.
        EXPECT_CALL(*impl, UpdateSoundVolume()).Times(step.platformCalled ? 1 : 0);
        EXPECT_CALL(*impl, UpdateMusicVolume()).Times(step.platformCalled ? 1 : 0);
        EXPECT_CALL(*impl, ResumeLoopedSounds()).Times(step.platformCalled && step.enabledAfter ? 1 : 0);
        EXPECT_CALL(*impl, PauseLoopedSounds()).Times(step.platformCalled && !step.enabledAfter ? 1 : 0);
        EXPECT_CALL(*impl, ResumeCurrentMusic()).Times(step.platformCalled && step.enabledAfter ? 1 : 0);
        EXPECT_CALL(*impl, PauseCurrentMusic()).Times(step.platformCalled && !step.enabledAfter ? 1 : 0);
        manager->SetGlobalSoundVolumeModifier(step.level);
        manager->SetGlobalMusicVolumeModifier(step.level);
        // The getter returns the raw value, so it can be -1; IsSoundEnabled and IsMusicEnabled are
        // what tell whether playing is on.
        EXPECT_EQ(manager->GetGlobalSoundVolumeModifier(), step.level);
        EXPECT_EQ(manager->GetGlobalMusicVolumeModifier(), step.level);
        EXPECT_EQ(manager->IsSoundEnabled(), step.enabledAfter) << step.level;
        EXPECT_EQ(manager->IsMusicEnabled(), step.enabledAfter) << step.level;
        ::testing::Mock::VerifyAndClearExpectations(impl);
    }
}

// The third argument given to the platform is the paused flag, which the manager derives from the
// music level. Unlike a muted one-shot sound, music is still passed on when it is off.
TEST_F(AudioManagerRules, MusicReachesThePlatformPausedWhileMusicIsOff) {
    manager->AddMusicToDictionary(2, "village", 70.f);
    EXPECT_CALL(*impl, PlayMusicFile(_, true, false, true));
    manager->PlayMusicFile(MusicName(2), true, true);
    manager->SetGlobalMusicVolumeModifier(0.f);
    EXPECT_CALL(*impl, PlayMusicFile(_, false, true, false));
    manager->PlayMusicFile(MusicName(2), false, false);
    // gmock tries the newest expectation first, so this catch-all hides the two above and makes a
    // further call fail.
    EXPECT_CALL(*impl, PlayMusicFile(_, _, _, _)).Times(0);
    manager->PlayMusicFile(MusicName(3), true, true);  // no variant

    EXPECT_CALL(*impl, GetMusicDuration(_)).WillOnce(Return(90));
    EXPECT_EQ(manager->GetMusicDuration(MusicName(2)), 90);
    // The duration for an id without variants is 0 and comes from the manager itself: the
    // expectation above permits a single platform call.
    EXPECT_EQ(manager->GetMusicDuration(MusicName(3)), 0);
}

// Stopping by id reaches both variants, because the caller cannot know which one was picked. The
// playing test asks them one after another, and one that is playing is enough for true.
TEST_F(AudioManagerRules, StopAndTestWalkEveryVariant) {
    manager->AddSoundToDictionary(20, "wind_a", 100.f);
    manager->AddSoundToDictionary(20, "wind_b", 100.f);
    // The typed matcher selects the overload that takes a record.
    EXPECT_CALL(*impl, StopSoundFile(::testing::A<AudioData*>())).Times(2);
    manager->StopSoundFile(SoundName(20));
    EXPECT_CALL(*impl, IsSoundPlaying(_)).WillOnce(Return(false)).WillOnce(Return(true));
    EXPECT_TRUE(manager->IsSoundPlaying(SoundName(20)));
    // Id 21 has no variants, so there is nothing to ask and the answer is false.
    EXPECT_CALL(*impl, IsSoundPlaying(_)).Times(0);
    EXPECT_FALSE(manager->IsSoundPlaying(SoundName(21)));

    manager->AddMusicToDictionary(4, "m1", 100.f);
    manager->AddMusicToDictionary(4, "m2", 100.f);
    EXPECT_CALL(*impl, StopMusicFile(_)).Times(2);
    manager->StopMusicFile(MusicName(4));

    EXPECT_CALL(*impl, StopAllMusic());
    EXPECT_CALL(*impl, StopAllSounds());
    EXPECT_CALL(*impl, PauseAllEffects());
    EXPECT_CALL(*impl, ResumeAllEffects());
    manager->StopAllMusic();
    manager->StopAllSounds();
    manager->PauseAllEffects();
    manager->ResumeAllEffects();
}

// The answer may turn from true to false with no call to the manager in between, so it cannot be
// remembered. The three queries must lead to three platform calls.
TEST_F(AudioManagerRules, APlatformThatCannotTellWhenPlaysEndIsAskedEveryTime) {
    manager->AddSoundToDictionary(20, "wind", 100.f);
    EXPECT_CALL(*impl, IsSoundPlaying(_)).WillOnce(Return(true)).WillOnce(Return(true)).WillOnce(Return(false));
    EXPECT_TRUE(manager->IsSoundPlaying(SoundName(20)));
    EXPECT_TRUE(manager->IsSoundPlaying(SoundName(20)));
    EXPECT_FALSE(manager->IsSoundPlaying(SoundName(20)));
}

// With no platform the manager still keeps its own state: variants are recorded and levels move
// the enabled flags. Plays return -1, looped ones included, a duration is 0 and nothing counts as
// playing.
TEST(AudioManagerWithoutPlatform, EveryOperationIsSafe) {
    AudioManager* manager = AudioManager::Create(nullptr, 0.5f, 0.f);
    manager->AddSoundToDictionary(1, "click", 100.f);
    manager->AddMusicToDictionary(1, "theme", 100.f);
    EXPECT_EQ(manager->PlaySoundFile(SoundName(1)), -1);
    EXPECT_EQ(manager->PlaySoundFile(SoundName(1), true), -1);
    manager->PlayMusicFile(MusicName(1), true, true);
    manager->StopSoundFile(SoundName(1));
    EXPECT_FALSE(manager->IsSoundPlaying(SoundName(1)));
    manager->StopMusicFile(MusicName(1));
    manager->StopAllMusic();
    manager->StopAllSounds();
    manager->PauseAllEffects();
    manager->ResumeAllEffects();
    EXPECT_EQ(manager->GetMusicDuration(MusicName(1)), 0);
    EXPECT_NE(manager->GetSoundData(SoundName(1)), nullptr);
    // The sound level was created as 0, so this step also shows that the flag switches on without
    // a platform to notify.
    manager->SetGlobalSoundVolumeModifier(0.4f);
    EXPECT_TRUE(manager->IsSoundEnabled());
    AudioManager::Cleanup();
}

}  // namespace
