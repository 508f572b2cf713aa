/*
 * Checks the life of the single Config object, the order of its load steps, and the bundled sample
 * data against what the game expects of it. The SampleData tests point the engine's file search at
 * the test assets, create a new Config and then load a single table, the start-up half or both
 * halves. Some tables are also read directly through DataFile or ReadAudioTable, to check rows
 * that Config would already have turned into records. Config, FileUtils and AudioManager are
 * shared instances, so each test has to release what it created.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/audio/AudioManagerImpl.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/DialogDefinition.h"
#include "data/WhatsNewDefinition.h"
#include "engine/base/FileUtils.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"

namespace {

// Create loads nothing by itself, and a second call returns the existing object. Cleanup may be
// called with or without an instance, which lets fixtures call it unconditionally.
TEST(ConfigLife, CreateTwiceGivesOneInstanceAndCleanupForgetsIt) {
    Config::Cleanup();  // nothing to do without an instance
    EXPECT_EQ(Config::GetInstance(), nullptr);
    Config* first = Config::Create();
    EXPECT_EQ(Config::Create(), first);
    EXPECT_EQ(Config::GetInstance(), first);
    EXPECT_FALSE(first->IsStaticConfigLoaded());
    EXPECT_FALSE(first->IsDynamicConfigLoaded());
    Config::Cleanup();
    EXPECT_EQ(Config::GetInstance(), nullptr);
    Config::Cleanup();
}

TEST(ConfigLife, LoadOrderNamesEveryStepInSequence) {
    std::vector<std::string> names;
    for (const auto& step : Config::GetStaticLoadOrder()) names.push_back(step.mpName);
    // Fatal on a mismatch, because the checks below index the list up to 21. Adding or moving a
    // load step means changing the count and the positions here.
    ASSERT_EQ(names.size(), 24u);
    EXPECT_EQ(names.front(), "LoadVarData");
    EXPECT_EQ(names[1], "LoadSoundDefinitions");
    EXPECT_EQ(names[2], "LoadMusicDefinitions");
    EXPECT_EQ(names[7], "LoadDialogs");
    EXPECT_EQ(names[10], "LoadLevelsData");
    EXPECT_EQ(names[18], "LoadWhatsNewDefinitions");
    EXPECT_EQ(names[20], "LoadCreditWorkers");
    EXPECT_EQ(names[21], "LoadBlacklists");
    EXPECT_EQ(names.back(), "LoadDailyRewardDefinitions");
    EXPECT_EQ(Config::GetDynamicLoadOrder().size(), 14u);
    EXPECT_STREQ(Config::GetDynamicLoadOrder().front().mpName, "NewLoadPuzzleDefinitions");
    EXPECT_STREQ(Config::GetDynamicLoadOrder().back().mpName, "LoadCaravanDefinitions");
}

// The bundled sample data, read the way the game reads it at start-up.
class SampleData : public ::testing::Test {
protected:
    // Without this search path, relative names such as "Config/sound.csv" would not lead to the
    // test assets.
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
        mpConfig = Config::Create();
    }
    void TearDown() override {
        Config::Cleanup();
        // Drops the shared instance together with its search path, so later tests don't read these
        // assets by accident.
        engine::FileUtils::destroyInstance();
    }
    Config* mpConfig = nullptr;
};

// Captures from Warning upwards, so one skipped row or refused id in the start-up tables is enough
// to fail the test.
TEST_F(SampleData, StartupHalfLoadsWithoutAMessage) {
    testsupport::LogCapture log(testsupport::LogTag::Prefix, engine::LogLevel::Warning);
    mpConfig->LoadStaticConfigs();
    EXPECT_TRUE(mpConfig->IsStaticConfigLoaded());
    // gtest evaluates the streamed part only when the check fails, and then there is at least one
    // line for front() to return.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(SampleData, PerGameHalfKeepsTheStartupHalf) {
    mpConfig->LoadStaticConfigs();
    mpConfig->LoadDynamicConfigs();
    EXPECT_TRUE(mpConfig->IsDynamicConfigLoaded());
    // Ends one game's data only. Dialogs and levels belong to the start-up half and must still be
    // there for the next game.
    mpConfig->CleanupDynamicConfigs();
    EXPECT_FALSE(mpConfig->IsDynamicConfigLoaded());
    EXPECT_TRUE(mpConfig->IsStaticConfigLoaded());
    EXPECT_NE(mpConfig->GetDialogDefinition(2), nullptr);
    EXPECT_GT(mpConfig->GetLevels().size(), 1u);
}

// Reads the row directly to count its cells, then loads it through Config to check the values. A
// short row would fall back on defaults, and the count shows that where the values might not.
TEST_F(SampleData, TuningRowHasAllCells) {
    DataFile file("Config/var_data.csv", CellRule::kCollapseRuns);
    DataRow row;
    ASSERT_TRUE(file.NextRow(row));
    EXPECT_EQ(row.GetCellCount(), 36u);
    EXPECT_FALSE(file.NextRow(row)) << "the shipped file holds one data row";
    mpConfig->LoadVarData();
    // The divisors of their users are positive, and the sounds the lists name exist.
    EXPECT_GT(mpConfig->miPortalWorkerPriceStep, 0);
    EXPECT_GT(mpConfig->miCheckRq, 0);
    EXPECT_GT(mpConfig->mfSpeedUpSecondsPerRune, 0.f);
    EXPECT_FALSE(mpConfig->mvEnemySounds.empty());
    EXPECT_FALSE(mpConfig->mvChangerSounds.empty());
    // 1 to 174 is the id range of the sound table, which EverySoundAndMusicIdHasAFile checks. Both
    // places have to change when sounds are added.
    for (int id : mpConfig->mvEnemySounds) EXPECT_TRUE(id >= 1 && id <= 174) << id;
    for (int id : mpConfig->mvChangerSounds) EXPECT_TRUE(id >= 1 && id <= 174) << id;
}

// Several rows may share an id as variants of one sound, so ids are collected in a set. With each
// id inside 1 to last, a set of exactly last entries proves that there is no gap.
TEST_F(SampleData, EverySoundAndMusicIdHasAFile) {
    struct Table {
        const char* path;
        int last;
    };
    for (const Table& t : {Table{"Config/sound.csv", 174}, Table{"Config/music.csv", 12}}) {
        DataFile file(t.path, CellRule::kCollapseRuns);
        std::set<int> ids;
        for (const auto& row : Config::ReadAudioTable(file)) {
            EXPECT_TRUE(row.miID >= 1 && row.miID <= t.last) << t.path << " id " << row.miID;
            // A file name of "0" counts as no file, the same as an empty one.
            EXPECT_FALSE(row.msName.empty() || row.msName == "0") << t.path << " id " << row.miID;
            EXPECT_GT(row.mfVolume, 0.f);
            ids.insert(row.miID);
        }
        EXPECT_EQ(ids.size(), static_cast<size_t>(t.last)) << t.path;
    }
}

// Each listed dialog needs at least one part, with a known speaker, a position from 1 to 4 and a
// text key.
TEST_F(SampleData, DialogsTheGameLooksUpExist) {
    mpConfig->LoadDialogs();
    const std::vector<int> wanted = {2,   3,   5,   6,   7,   8,   9,   10,  11,  18,  21,  22,  45,  47,  49,
                                     67,  114, 115, 116, 117, 118, 119, 120, 122, 123, 124, 125, 126, 127, 129,
                                     130, 133, 137, 138, 140, 155, 163, 164, 165, 169, 173, 174, 180, 183, 191,
                                     194, 195, 210, 211, 212, 213, 214, 215, 216, 217, 222, 2012};
    const std::set<int> speakers = {2012, 2116, 2121, 2261};
    for (int id : wanted) {
        DialogDefinition* dialog = mpConfig->GetDialogDefinition(id);
        ASSERT_NE(dialog, nullptr) << "dialog " << id;
        EXPECT_FALSE(dialog->GetParts().empty()) << "dialog " << id;
        for (const auto& part : dialog->GetParts()) {
            EXPECT_TRUE(speakers.count(part.miSpeaker)) << "dialog " << id;
            EXPECT_TRUE(part.miPosition >= 1 && part.miPosition <= 4) << "dialog " << id;
            EXPECT_FALSE(part.msTextKey.empty()) << "dialog " << id;
        }
    }
    // Equal sizes mean the data holds no dialog outside the list, so a new dialog must be added to
    // wanted as well.
    EXPECT_EQ(mpConfig->GetDialogDefinitions().size(), wanted.size());
}

TEST_F(SampleData, CreditsWhatsNewBlacklistsAndLevels) {
    mpConfig->LoadStaticConfigs();
    EXPECT_FALSE(mpConfig->GetWorkerNameForCredits("credits_01_2_n").empty());
    EXPECT_EQ(mpConfig->GetWorkerNameForCredits("credits_09_2_n"), "") << "that entry names its own picture";

    bool anyActive = false;
    for (const auto& entry : mpConfig->GetWhatsNewDefinitions()) {
        anyActive = anyActive || entry.second->IsActive();
        EXPECT_FALSE(entry.second->GetTextPrefix().empty());
    }
    EXPECT_TRUE(anyActive);

    EXPECT_EQ(mpConfig->GetBannedWordLists().size(), 10u);
    for (const auto& list : mpConfig->GetBannedWordLists()) EXPECT_FALSE(list.second.empty()) << list.first;
    EXPECT_TRUE(mpConfig->IsWordBannedInLanguage("BAD WORD", "ENG"));
    // An ordinary name has to pass, which a list that matched everything would not allow.
    EXPECT_FALSE(mpConfig->IsWordBannedInLanguage("Sunny Meadow", "ENG"));

    const auto& levels = mpConfig->GetLevels();
    ASSERT_GE(levels.size(), 10u);
    // Entry 0 is not a level, so index i holds level i. Limits are compared from level 2 on, since
    // level 1 has no level before it, and they must rise strictly.
    for (size_t i = 1; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].miLevel, static_cast<int>(i));
        if (i > 1) {
            EXPECT_GT(levels[i].miExpLimit, levels[i - 1].miExpLimit) << "level " << i;
        }
    }
}

}  // namespace

namespace {
TEST_F(SampleData, SoundAndMusicTablesReachTheAudioManager) {
    // The audio manager has to exist before the load, because the sound and music steps pass their
    // tables to it.
    AudioManager::Create(nullptr, AudioManager::kDefaultMusicLevel, AudioManager::kDefaultSoundLevel);
    mpConfig->LoadStaticConfigs();
    AudioManager* audio = AudioManager::GetInstance();
    for (int id = kSoundFirst; id <= kSoundLast; ++id)
        EXPECT_GE(audio->GetSoundVariantCount(static_cast<SoundName>(id)), 1) << "sound " << id;
    for (int id = kMusicFirst; id <= kMusicLast; ++id)
        EXPECT_GE(audio->GetMusicVariantCount(static_cast<MusicName>(id)), 1) << "music " << id;
    // The loops use non-fatal checks, so this line is reached even when an id has no variant, and
    // no manager is left for later tests.
    AudioManager::Cleanup();
}
}  // namespace
