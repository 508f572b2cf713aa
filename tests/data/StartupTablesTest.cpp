/*
 * Feeds short CSV texts to the loaders of Config and checks what its lookups answer afterwards. A
 * text goes into a DataFile together with a cell rule, a loader turns the rows into entries, and
 * the test asks Config by id, level or language. Sound rows are the exception: ReadAudioTable is
 * static and returns them directly. The tables differ in what they do with a short, repeated or
 * unreadable row, so the rule proved for one table must not be assumed for another.
 * Device-language tests also change engine state that outlives the fixture, and so put it back at
 * the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "data/Config.h"
#include "data/DataFile.h"
#include "data/DialogDefinition.h"
#include "data/WhatsNewDefinition.h"
#include "engine/base/Application.h"
#include "harness/LogCapture.h"

namespace {

// Create and Cleanup are static, so the Config instance is shared by the whole process. Building
// it before a test and dropping it afterwards keeps tables loaded by one test out of the next,
// which matters because some loaders ignore an id or language they already hold.
class StartupTables : public ::testing::Test {
protected:
    void SetUp() override { mpConfig = Config::Create(); }
    void TearDown() override { Config::Cleanup(); }
    Config* mpConfig = nullptr;
};

// ---- sound and music rows ----------------------------------------------------------------------

std::vector<Config::AudioTableRow> ReadAudio(const std::string& text) {
    // The rows come from the text argument; the path serves as the table's name, as the log lines
    // checked further down show.
    DataFile file("Config/sound.csv", text, CellRule::kCollapseRuns);
    return Config::ReadAudioTable(file);
}

// Compares field by field so that a failure names the row and the member that differ.
void ExpectRows(const std::vector<Config::AudioTableRow>& rows,
                const std::vector<std::tuple<int, std::string, float>>& wanted) {
    // ASSERT_EQ returns from this helper on a mismatch, so the loop cannot index past the end of
    // the shorter list. The calling test still runs on.
    ASSERT_EQ(rows.size(), wanted.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].miID, std::get<0>(wanted[i])) << "row " << i;
        EXPECT_EQ(rows[i].msName, std::get<1>(wanted[i])) << "row " << i;
        EXPECT_FLOAT_EQ(rows[i].mfVolume, std::get<2>(wanted[i])) << "row " << i;
    }
}

TEST(AudioTables, MissingVolumeAndNameRepeatTheRowBefore) {
    // The row "3,hit_b" has no third cell and takes 50 from the row above. The row "4" has neither
    // name nor volume and takes hit_b and 50. The id is read from the row itself, and a repeated
    // id such as 3 gives two rows.
    ExpectRows(ReadAudio("id,file,volume\r\n3,hit_a,50\r\n3,hit_b\r\n4\r\n5,step,80.5\r\n"),
               {{3, "hit_a", 50.f}, {3, "hit_b", 50.f}, {4, "hit_b", 50.f}, {5, "step", 80.5f}});
}

// With no row above to repeat, the volume starts from 100.
TEST(AudioTables, FirstRowWithoutVolumeIsFullVolume) { ExpectRows(ReadAudio("h\n1,click\n"), {{1, "click", 100.f}}); }

TEST(AudioTables, EveryRowIsHandedOnAndTheAudioManagerFilters) {
    // Ids out of range and the name "0" are the audio manager's to drop; the rows go as they are.
    ExpectRows(ReadAudio("h\n0,none,10\n175,far\n2,0\nabc,x\n"),
               {{0, "none", 10.f}, {175, "far", 10.f}, {2, "0", 10.f}, {0, "x", 10.f}});
}

TEST(AudioTables, EmptyCellShiftsTheVolumeIntoTheName) {
    // The tables collapse runs of commas, so an empty name cell moves the volume into it.
    ExpectRows(ReadAudio("h\n7,,60\n"), {{7, "60", 100.f}});
}

// ---- dialogs -------------------------------------------------------------------------------------

void LoadDialogs(Config* config, const std::string& text) {
    // Empty cells must keep their place here: a dialog without picture and scale has ",,," in the
    // middle, and collapsing it would move the two flags at the end into the wrong columns.
    DataFile file("Config/dialogs.csv", text, CellRule::kKeepEmpty);
    config->LoadDialogs(file);
}

TEST_F(StartupTables, DialogPartsKeepFileOrderAcrossOtherDialogs) {
    LoadDialogs(mpConfig,
                "id,speaker,position,text,picture,scale,once,light\r\n"  // line 1
                "5,2012,1,d5_a,,,0,0\r\n"                                // line 2
                "5,2121,2,d5_b,building_mill,0.5,1,0\r\n"                // line 3
                "6,2261,3,d6_a,,,0,1\r\n"
                "7,2261,3,d7_a,,,0,0\r\n"
                "\r\n"
                "6,2012,4,d6_b,,,1,1\r\n"
                "8,2012,4,d8_a,,2,0,0\r\n"
                "5,2116,4,d5_c,,,0,1\r\n");  // line 9
    DialogDefinition* five = mpConfig->GetDialogDefinition(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->GetID(), 5);
    // The size is asserted first because the checks below index the parts directly.
    ASSERT_EQ(five->GetParts().size(), 3u);
    EXPECT_EQ(five->GetParts()[0].msTextKey, "d5_a");
    EXPECT_EQ(five->GetParts()[1].msTextKey, "d5_b");
    EXPECT_EQ(five->GetParts()[2].msTextKey, "d5_c");
    const auto& b = five->GetParts()[1];
    EXPECT_EQ(b.miSpeaker, 2121);
    EXPECT_EQ(b.miPosition, 2);
    EXPECT_EQ(b.msPicture, "building_mill");
    EXPECT_FLOAT_EQ(b.mfPictureScale, 0.5f);
    EXPECT_TRUE(b.mbShowOnce);
    EXPECT_FALSE(b.mbLightBubble);
    EXPECT_TRUE(five->GetParts()[2].mbLightBubble);
    ASSERT_NE(mpConfig->GetDialogDefinition(6), nullptr);
    EXPECT_EQ(mpConfig->GetDialogDefinition(6)->GetParts().size(), 2u);
    EXPECT_FLOAT_EQ(mpConfig->GetDialogDefinition(8)->GetParts()[0].mfPictureScale, 2.f);
    // An id without rows gives null, so a caller has to test the pointer before using it.
    EXPECT_EQ(mpConfig->GetDialogDefinition(9), nullptr);
}

TEST_F(StartupTables, DialogWithEmptyScaleGetsOneAndEmptyPictureStaysEmpty) {
    LoadDialogs(mpConfig, "h\n12,2012,1,key,,,0,0\n");
    ASSERT_NE(mpConfig->GetDialogDefinition(12), nullptr);
    const auto& part = mpConfig->GetDialogDefinition(12)->GetParts().at(0);
    // An empty scale cell means natural size 1, not the 0 that a plain number conversion would
    // give.
    EXPECT_FLOAT_EQ(part.mfPictureScale, 1.f);
    EXPECT_EQ(part.msPicture, "");
    EXPECT_EQ(part.msTextKey, "key");
}

TEST_F(StartupTables, BrokenDialogRowsAreLoggedAndSkipped) {
    // The capture has to exist before the load, since the warnings are written while the rows are
    // read.
    testsupport::LogCapture log(testsupport::LogTag::Prefix, engine::LogLevel::Warning);
    LoadDialogs(mpConfig,
                "h\r\n"
                ",2012,1,no_id,,,0,0\r\n"           // line 2: empty first cell, skipped quietly
                "20,2012,1,short\r\n"               // line 3: too few cells
                "20,x,1,bad_speaker,,,0,0\r\n"      // line 4
                "20,2012,1,bad_scale,,big,0,0\r\n"  // line 5
                "20,2012,1,good,,,0,0\r\n");
    ASSERT_NE(mpConfig->GetDialogDefinition(20), nullptr);
    // A row with one unreadable cell is dropped whole. Four rows start with 20, but only the last
    // one becomes a part.
    ASSERT_EQ(mpConfig->GetDialogDefinition(20)->GetParts().size(), 1u);
    EXPECT_EQ(mpConfig->GetDialogDefinition(20)->GetParts()[0].msTextKey, "good");
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("Config::LoadDialogs: Config/dialogs.csv line 3: a dialog line needs 8 cells"));
    EXPECT_TRUE(log.contains("Config/dialogs.csv line 4: cell 1 is not a whole number"));
    EXPECT_TRUE(log.contains("Config/dialogs.csv line 5: cell 5 is not a decimal number"));
}

TEST_F(StartupTables, LoadingDialogsAgainDoesNotRepeatTheirLines) {
    const std::string text = "h\n5,2012,1,a,,,0,0\n5,2012,1,b,,,0,0\n";
    LoadDialogs(mpConfig, text);
    LoadDialogs(mpConfig, text);
    // Two rows loaded twice still give two parts. Appending on the second load would give four,
    // and the dialog would say its lines twice.
    EXPECT_EQ(mpConfig->GetDialogDefinition(5)->GetParts().size(), 2u);
}

// ---- what's new ------------------------------------------------------------------------------------

TEST_F(StartupTables, WhatsNewEntriesByIdActiveOnlyWhenOne) {
    testsupport::LogCapture log(testsupport::LogTag::Prefix, engine::LogLevel::Warning);
    DataFile file("Config/updatepopup.csv", "id,active,prefix\n3,1,v3\n1,2,v1\n2,1,v2\n3,0,later\n4\nx,1,bad\n",
                  CellRule::kCollapseRuns);
    mpConfig->LoadWhatsNewDefinitions(file);
    const auto& entries = mpConfig->GetWhatsNewDefinitions();
    std::vector<int> ids;
    for (const auto& e : entries) ids.push_back(e.first);
    // The entries come out ordered by id although the file has 3 before 1. The row starting with x
    // makes no entry at all, unlike a sound row, where such an id turns into 0.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
    // Row 1 has 2 in its active cell. Only exactly 1 switches an entry on, so this is not a test
    // for non-zero.
    EXPECT_FALSE(entries.at(1)->IsActive());
    EXPECT_TRUE(entries.at(2)->IsActive());
    EXPECT_TRUE(entries.at(3)->IsActive()) << "the first entry of an id stays";
    EXPECT_EQ(entries.at(3)->GetTextPrefix(), "v3");
    // A row holding nothing but its id still makes an entry, and that entry is inactive.
    EXPECT_FALSE(entries.at(4)->IsActive());
    EXPECT_EQ(entries.at(4)->GetTextPrefix(), "");
    EXPECT_TRUE(log.contains("Config/updatepopup.csv line 7: cell 0 is not a whole number"));
}

// ---- credits ---------------------------------------------------------------------------------------

TEST_F(StartupTables, CreditsFirstPictureOfAKeyWins) {
    testsupport::LogCapture log(testsupport::LogTag::Prefix, engine::LogLevel::Warning);
    DataFile file("Config/credits.csv", "key,picture\ncredits_01_2_n,worker_a\ncredits_01_2_n,worker_b\nlonely\n",
                  CellRule::kCollapseRuns);
    mpConfig->LoadCreditWorkers(file);
    // The second row with the same key is ignored, so worker_b never replaces worker_a.
    EXPECT_EQ(mpConfig->GetWorkerNameForCredits("credits_01_2_n"), "worker_a");
    EXPECT_EQ(mpConfig->GetWorkerNameForCredits("credits_01_3_n"), "");
    EXPECT_EQ(mpConfig->GetWorkerNameForCredits("lonely"), "");
    EXPECT_TRUE(log.contains("Config/credits.csv line 4: a credits row needs a key and a picture"));
}

// ---- banned words ----------------------------------------------------------------------------------

void LoadList(Config* config, const std::string& code, const std::string& text) {
    // The code names both the file and the list inside Config. Empty cells are kept so that a line
    // starting with a comma still has an empty first cell.
    DataFile file("Config/blacklist_" + code + ".csv", text, CellRule::kKeepEmpty);
    config->LoadBlacklistForLanguage(code, file);
}

// The list entry "Bad Word" and the name asked for are compared without blanks and in one ASCII
// case, so both sides become the same text. Tabs and line ends count as blanks too. The comparison
// covers the whole name: "my badword" contains the entry but is allowed.
TEST_F(StartupTables, BannedNamesIgnoreBlanksAndAsciiCaseButMatchWholeNames) {
    LoadList(mpConfig, "ENG", "word\r\nBad Word\r\n");
    struct Case {
        const char* name;
        bool banned;
    };
    for (const Case& c :
         {Case{"badword", true}, Case{"BAD WORD", true}, Case{" b a d\tw o r d \r\n", true}, Case{"BaDwOrD", true},
          Case{"badwords", false}, Case{"my badword", false}, Case{"", false}, Case{"bad", false}}) {
        EXPECT_EQ(mpConfig->IsWordBannedInLanguage(c.name, "ENG"), c.banned) << '"' << c.name << '"';
    }
}

// Only A to Z are folded. "ÜBEL" matches "Übel" because B, E and L fold and the Ü is the same on
// both sides; "übel" fails on its first letter alone.
TEST_F(StartupTables, NonAsciiLettersAreNotFolded) {
    LoadList(mpConfig, "DE", "word\nÜbel\n");
    EXPECT_FALSE(mpConfig->IsWordBannedInLanguage("übel", "DE"));
    EXPECT_TRUE(mpConfig->IsWordBannedInLanguage("ÜBEL", "DE"));
    EXPECT_TRUE(mpConfig->IsWordBannedInLanguage("Übel", "DE"));
}

TEST_F(StartupTables, LanguageWithoutListOrWithAnEmptyOneFallsBackToEnglish) {
    LoadList(mpConfig, "ENG", "word\nogre\n");
    LoadList(mpConfig, "DE", "word\n");  // an empty list
    LoadList(mpConfig, "FR", "word\nlutin\n");
    // DE was loaded but holds no words, and that counts as having no list, so the English one
    // answers.
    EXPECT_TRUE(mpConfig->IsWordBannedInLanguage("Ogre", "DE"));
    EXPECT_TRUE(mpConfig->IsWordBannedInLanguage("Ogre", ""));  // a device language with no list
    // The English list is a replacement, not an addition: once FR has a word of its own, English
    // words are no longer looked up for it.
    EXPECT_FALSE(mpConfig->IsWordBannedInLanguage("Ogre", "FR")) << "a language with its own list uses it";
    EXPECT_TRUE(mpConfig->IsWordBannedInLanguage("LUTIN", "FR"));
    EXPECT_EQ(Config::GetBlacklistCodeForLanguage(engine::LanguageType::CHINESE), "");
    EXPECT_EQ(Config::GetBlacklistCodeForLanguage(engine::LanguageType::OTHER), "");
    EXPECT_EQ(Config::GetBlacklistCodeForLanguage(engine::LanguageType::POLISH), "PL");
}

// The smallest application a test can build: its lifecycle hooks do nothing, and the tests use it
// for the language calls.
class DeviceApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST_F(StartupTables, CurrentLanguageIsTheDeviceLanguage) {
    LoadList(mpConfig, "ENG", "word\nogre\n");
    LoadList(mpConfig, "DE", "word\nkobold\n");
    DeviceApplication app;
    engine::Application::setCurrentLanguage(engine::LanguageType::GERMAN);
    // German leads to the DE list and to that list alone, which is why "ogre" is allowed in the
    // next check.
    EXPECT_TRUE(mpConfig->IsWordBannedInCurrentLanguage("Kobold"));
    EXPECT_FALSE(mpConfig->IsWordBannedInCurrentLanguage("ogre"));
    // Chinese has no list code, so the same two words swap their answers through the English
    // fallback.
    engine::Application::setCurrentLanguage(engine::LanguageType::CHINESE);
    EXPECT_TRUE(mpConfig->IsWordBannedInCurrentLanguage("ogre"));
    EXPECT_FALSE(mpConfig->IsWordBannedInCurrentLanguage("kobold"));
    // The language is set through a static call that TearDown does not undo. Without this line,
    // later tests in the process could start with Chinese.
    engine::Application::setCurrentLanguage(engine::LanguageType::ENGLISH);
}

TEST_F(StartupTables, JapaneseAndTurkishDevicesUseTheirListsFromTheDeviceCode) {
    LoadList(mpConfig, "ENG", "word\nogre\n");
    LoadList(mpConfig, "JP", "word\noni\n");
    LoadList(mpConfig, "TU", "word\ncin\n");
    DeviceApplication app;
    // The list codes JP and TU differ from the device codes ja and tr, so a mapping is needed. It
    // ignores case and a region after "-" or "_": "TR_tr" still finds TU. Portuguese has no list
    // here and falls back to English.
    const struct {
        const char* code;
        const char* banned;
        const char* allowed;
    } cases[] = {{"ja", "oni", "ogre"},
                 {"ja-JP", "ONI", "cin"},
                 {"tr", "cin", "oni"},
                 {"TR_tr", "Cin", "ogre"},
                 {"pt", "ogre", "oni"}};
    for (const auto& c : cases) {
        engine::Application::setDeviceLanguageCode(c.code);
        // The engine language is OTHER in all these cases and could not tell Japanese from
        // Turkish, so the answer has to come from the device code.
        EXPECT_TRUE(mpConfig->IsWordBannedInCurrentLanguage(c.banned)) << c.code;
        EXPECT_FALSE(mpConfig->IsWordBannedInCurrentLanguage(c.allowed)) << c.code;
        // The texts have no such language: the engine reports none of its own.
        EXPECT_EQ(app.getCurrentLanguage(), engine::LanguageType::OTHER) << c.code;
    }
    // A language the engine does know is found with a region attached as well, and then both ways
    // of asking agree on German.
    engine::Application::setDeviceLanguageCode("de-AT");
    EXPECT_EQ(app.getCurrentLanguage(), engine::LanguageType::GERMAN);
    EXPECT_EQ(Config::GetBlacklistCodeForDeviceLanguage(engine::Application::getDeviceLanguageCode()), "DE");
    engine::Application::setCurrentLanguage(engine::LanguageType::ENGLISH);
}

TEST_F(StartupTables, ListLineBansOnlyItsFirstCellAndABlankCellBansBlankNames) {
    LoadList(mpConfig, "ENG", "word\ntroll,goblin\n,imp\n");
    EXPECT_TRUE(mpConfig->IsWordBannedInLanguage("troll", "ENG"));
    EXPECT_FALSE(mpConfig->IsWordBannedInLanguage("goblin", "ENG"));
    EXPECT_FALSE(mpConfig->IsWordBannedInLanguage("imp", "ENG"));
    // Without its blanks this name has nothing left and equals the empty first cell of ",imp". A
    // name with no characters at all is still allowed, so it is answered before the list is
    // searched or kept apart from that entry.
    EXPECT_TRUE(mpConfig->IsWordBannedInLanguage("   ", "ENG"));
    EXPECT_FALSE(mpConfig->IsWordBannedInLanguage("", "ENG"));
}

TEST_F(StartupTables, ALanguageIsLoadedOnce) {
    LoadList(mpConfig, "ENG", "word\nfirst\n");
    LoadList(mpConfig, "ENG", "word\nsecond\n");
    EXPECT_TRUE(mpConfig->IsWordBannedInLanguage("first", "ENG"));
    EXPECT_FALSE(mpConfig->IsWordBannedInLanguage("second", "ENG"));
    // One entry: the header "word" is not counted, and the second load for the same code is
    // ignored instead of being merged.
    EXPECT_EQ(mpConfig->GetBannedWordLists().at("ENG").size(), 1u);
}

// ---- levels ----------------------------------------------------------------------------------------

void LoadLevels(Config* config, const std::string& text) {
    DataFile file("Config/levels.csv", text, CellRule::kCollapseRuns);
    config->LoadLevelsData(file);
}

TEST_F(StartupTables, EmptyLevelsTableAnswersFromEntryZero) {
    for (const char* text : {"", "level,label,exp,reward,currency\n"}) {
        // Entry 0 exists even without rows, so the lookups have something to clamp to. Level 5 and
        // level 3 both end at it.
        LoadLevels(mpConfig, text);
        ASSERT_EQ(mpConfig->GetLevels().size(), 1u);
        EXPECT_EQ(mpConfig->GetExpLevelValue(0), 0u);
        EXPECT_EQ(mpConfig->GetExpLevelValue(5), 0u);
        EXPECT_EQ(mpConfig->GetCurrencyValueForLevel(3), 0);
        EXPECT_EQ(mpConfig->GetCurrencyTypeForLevel(3), -1);
        // With a single entry there is no pair to subtract; the answer is then 1 and not 0.
        EXPECT_EQ(mpConfig->GetDifferenceBetweenLastTwoLimits(), 1);
        EXPECT_EQ(mpConfig->GetLastButOneLevelValue(), 0u);
    }
}

TEST_F(StartupTables, LevelLookupsClampPastTheEnd) {
    LoadLevels(mpConfig, "h\n1,a,10,5,1\n2,b,30,6,2\n3,c,60,7,1\n");
    // Three rows and the built-in entry 0 make four, so a level number is also its index in the
    // table.
    ASSERT_EQ(mpConfig->GetLevels().size(), 4u);
    EXPECT_EQ(mpConfig->GetExpLevelValue(0), 0u);
    EXPECT_EQ(mpConfig->GetExpLevelValue(1), 10u);
    EXPECT_EQ(mpConfig->GetExpLevelValue(2), 30u);
    EXPECT_EQ(mpConfig->GetExpLevelValue(3), 60u);
    EXPECT_EQ(mpConfig->GetExpLevelValue(9), 60u);
    // The largest 32-bit value guards the bounds check: code that added 1 to the level before
    // comparing would wrap to 0 and miss the clamp.
    EXPECT_EQ(mpConfig->GetExpLevelValue(0xFFFFFFFFu), 60u);
    EXPECT_EQ(mpConfig->GetCurrencyValueForLevel(2), 6);
    EXPECT_EQ(mpConfig->GetCurrencyTypeForLevel(2), 2);
    EXPECT_EQ(mpConfig->GetCurrencyValueForLevel(100), 7);
    EXPECT_EQ(mpConfig->GetCurrencyTypeForLevel(100), 1);
    EXPECT_EQ(mpConfig->GetCurrencyTypeForLevel(0), -1);
    // The last two limits are 60 and 30. The difference and the last-but-one limit are both 30
    // here by the choice of numbers only.
    EXPECT_EQ(mpConfig->GetDifferenceBetweenLastTwoLimits(), 30);
    EXPECT_EQ(mpConfig->GetLastButOneLevelValue(), 30u);
}

TEST_F(StartupTables, ShortLevelRowRepeatsThePreviousRowAndCellOneIsNotRead) {
    // Row 2 ends after its limit of 20 and takes reward 5 and currency 2 from row 1. Its second
    // cell holds ";;;" to show that this text does not disturb the others.
    LoadLevels(mpConfig, "h\n1,anything at all,10,5,2\n2,;;;,20\n");
    ASSERT_EQ(mpConfig->GetLevels().size(), 3u);
    const LevelStruct& second = mpConfig->GetLevels()[2];
    EXPECT_EQ(second.miLevel, 2);
    EXPECT_EQ(second.miExpLimit, 20);
    EXPECT_EQ(second.miRewardAmount, 5);
    EXPECT_EQ(second.miRewardCurrency, 2);
    EXPECT_EQ(mpConfig->GetLastButOneLevelValue(), 10u);
}

TEST_F(StartupTables, OneLevelRowMakesTwoEntries) {
    LoadLevels(mpConfig, "h\n1,a,40,3,1\n");
    // Entry 0 supplies the missing neighbour: 40 - 0 = 40, and its limit of 0 is the last but one.
    EXPECT_EQ(mpConfig->GetDifferenceBetweenLastTwoLimits(), 40);
    EXPECT_EQ(mpConfig->GetLastButOneLevelValue(), 0u);
}

TEST_F(StartupTables, LoadingLevelsAgainBuildsTheTableAfresh) {
    LoadLevels(mpConfig, "h\n1,a,10,5,1\n2,b,30,6,2\n");
    LoadLevels(mpConfig, "h\n1,a,10,5,1\n2,b,30,6,2\n");
    // Three entries and not five: a second load starts over from entry 0, whereas a second load of
    // a banned-word list is ignored.
    EXPECT_EQ(mpConfig->GetLevels().size(), 3u);
    EXPECT_EQ(mpConfig->GetExpLevelValue(2), 30u);
}

}  // namespace
