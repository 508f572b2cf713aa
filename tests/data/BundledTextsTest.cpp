// The bundled text table holds a real text, in every enabled language, for every key the other
// bundled tables and the game's sources name.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "challenges/CollectionDefinition.h"
#include "core/localisation/LocalisationManager.h"
#include "data/CaravanDefinition.h"
#include "data/CastleEntityDefinition.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/DialogDefinition.h"
#include "data/EntityDefinition.h"
#include "data/InAppDefinition.h"
#include "data/WhatsNewDefinition.h"
#include "engine/base/FileUtils.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "kingdom/KingdomLevelDefinition.h"
#include "kingdom/LandSpotDefinition.h"

namespace {

// The text table's column names, by language.
constexpr const char* kLanguageCodes[kLanguageCount] = {"en",      "de",      "pl", "ko", "fr",
                                                        "zh_hans", "zh_hant", "ru", "es", "it"};

// The languages a player can choose, as the text manager itself answers.
std::vector<SupportedLanguage> EnabledLanguages() {
    // The first hook answers with the player's language. English is enough here, because the
    // question is which languages are enabled and not what their texts say.
    LocalisationManager::SetPlayerState({[] { return static_cast<int>(kLanguageEnglish); }, [](int) {}, {}, {}, {}});
    engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
    LocalisationManager* texts = LocalisationManager::Create();
    std::vector<SupportedLanguage> languages;
    // Language values run from 0 without gaps up to the count, the same numbering that indexes the
    // table of codes.
    for (int language = 0; language < kLanguageCount; ++language)
        if (texts->IsLanguageEnabled(language)) languages.push_back(static_cast<SupportedLanguage>(language));
    // Everything set up above is taken down again, including the file utilities and the player
    // state. A caller that goes on to read texts must set its search path and hooks anew after
    // this call.
    LocalisationManager::Cleanup();
    LocalisationManager::SetPlayerState({});
    engine::FileUtils::destroyInstance();
    return languages;
}

// Runs each test once per language, with a text manager and a configuration made fresh for it.
class BundledTexts : public ::testing::TestWithParam<SupportedLanguage> {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
        const int language = GetParam();
        // The hook is kept after SetUp returns, so it holds the language by value; a reference
        // would point at a local that is gone.
        LocalisationManager::SetPlayerState({[language] { return language; }, [](int) {}, {}, {}, {}});
        {
            // The inner block limits the capture to the creation of the manager, which is when the
            // table is read. The lines are copied out before the capture ends.
            testsupport::LogCapture log(testsupport::LogTag::Prefix, engine::LogLevel::Warning);
            mpTexts = LocalisationManager::Create();
            mvLoadWarnings = log.lines();
        }
        mpConfig = Config::Create();
        // The skip comes last on purpose of order: TearDown runs even after a skipped SetUp, and
        // by now both objects it cleans up exist.
        if (!mpTexts->IsLanguageEnabled(language)) GTEST_SKIP() << "no player can choose it";
    }
    void TearDown() override {
        Config::Cleanup();
        LocalisationManager::Cleanup();
        LocalisationManager::SetPlayerState({});
        engine::FileUtils::destroyInstance();
    }

    // A key that resolves to neither itself (no row) nor the no-text marker (empty cell).
    void ExpectText(const std::string& key, const std::string& from) const {
        // Neither check ends the test, so one run lists every bad key and not just the first.
        const std::string text = mpTexts->GetValue(key);
        EXPECT_NE(text, key) << key << " (named by " << from << ") has no row";
        EXPECT_NE(text, "!!NO_TEXT!!") << key << " (named by " << from << ") has an empty text";
    }

    // The keys in one column of a bundled comma table, header skipped.
    static std::vector<std::string> Column(const char* path, size_t column) {
        std::vector<std::string> keys;
        // Empty cells are kept so that a column number means the same cell in every row. If they
        // were collapsed, an empty cell further left would shift the rest and another column would
        // be read.
        DataFile file(path, CellRule::kKeepEmpty);
        DataRow row;
        // Rows whose cell is empty add nothing; repeated values stay, in file order.
        while (file.NextRow(row))
            if (!row.GetCell(column).empty()) keys.push_back(row.GetText(column));
        return keys;
    }

    LocalisationManager* mpTexts = nullptr;
    Config* mpConfig = nullptr;
    std::vector<std::string> mvLoadWarnings;
};

TEST_P(BundledTexts, TableReadsWithoutASkippedLine) {
    // The message is evaluated only when the check fails, and then there is at least one warning,
    // so front is never called on an empty list.
    EXPECT_TRUE(mvLoadWarnings.empty()) << mvLoadWarnings.front();
    // A table that was not read at all would give no warning either; finding a known key rules
    // that out.
    EXPECT_TRUE(mpTexts->ValueExists("shop_title"));
}

TEST_P(BundledTexts, EveryDialogLineHasAText) {
    mpConfig->LoadDialogs();
    // A dialog with several lines repeats its id in the table, and the set folds those rows into
    // one check per dialog. An id that is no number makes stoi throw, which fails the test.
    std::set<int> ids;
    for (const std::string& id : Column("Config/dialogs.csv", 0)) ids.insert(std::stoi(id));
    ASSERT_FALSE(ids.empty());
    for (int id : ids) {
        const DialogDefinition* dialog = mpConfig->GetDialogDefinition(id);
        ASSERT_NE(dialog, nullptr) << "dialog " << id;
        // A dialog without parts would otherwise pass, as the loop below would have nothing to
        // check.
        ASSERT_FALSE(dialog->GetParts().empty()) << "dialog " << id;
        for (const DialogDefinition::DialogPart& part : dialog->GetParts())
            ExpectText(part.msTextKey, "dialog " + std::to_string(id));
    }
}

TEST_P(BundledTexts, EveryCreditsKeyHasAText) {
    const std::vector<std::string> keys = Column("Config/credits.csv", 0);
    // Guards the loop in the same way: an empty column must not count as success.
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) ExpectText(key, "Config/credits.csv");
}

TEST_P(BundledTexts, EveryWhatsNewEntryHasItsTitleAndThreeTexts) {
    mpConfig->LoadWhatsNewDefinitions();
    ASSERT_FALSE(mpConfig->GetWhatsNewDefinitions().empty());
    ExpectText("updatepopup_b", "the what's-new popup");
    ExpectText("ok_button", "the what's-new popup");
    // Each entry holds only a prefix, and its keys are put together here. A prefix of abc needs
    // abc_updatepopup_h1 for the title and abc_updatepopup_t1 to abc_updatepopup_t3 for the texts.
    for (const auto& [id, entry] : mpConfig->GetWhatsNewDefinitions()) {
        const std::string from = "what's-new entry " + std::to_string(id);
        ExpectText(entry->GetTextPrefix() + "_updatepopup_h1", from);
        for (int i = 1; i <= 3; ++i) ExpectText(entry->GetTextPrefix() + "_updatepopup_t" + std::to_string(i), from);
    }
}

// Every language is listed, enabled or not; SetUp skips those no player can choose, so they show
// up as skipped instead of being silently absent.
INSTANTIATE_TEST_SUITE_P(Languages, BundledTexts,
                         ::testing::Values(kLanguageEnglish, kLanguageGerman, kLanguagePolish, kLanguageKorean,
                                           kLanguageFrench, kLanguageChineseSimplified, kLanguageChineseTraditional,
                                           kLanguageRussian, kLanguageSpanish, kLanguageItalian),
                         [](const ::testing::TestParamInfo<SupportedLanguage>& info) {
                             // Names the test after the language code. GoogleTest allows only
                             // letters, digits and underscores in such a name, which zh_hans
                             // satisfies and a hyphenated code would not.
                             return std::string(kLanguageCodes[info.param]);
                         });

}  // namespace

namespace {

// Gathers the keys once from the loaded records and then checks the whole list in each enabled
// language. The keys are copied as strings, so they do not depend on the text manager that is
// replaced in every pass.
TEST(BundledRecordTexts, EveryRecordKeyOfTheSampleWorldHasATextInEveryLanguage) {
    engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
    Config* config = Config::Create();
    // Both managers are created before the configurations load; nothing further down fills them,
    // so their records have to be there once the loads are done.
    ChallengeManager* hub = ChallengeManager::Create();
    AchievementManager* achievements = AchievementManager::Create();
    config->LoadStaticConfigs();
    config->LoadDynamicConfigs();
    std::vector<std::pair<std::string, bool>> keys;  // key, needs a female form
    for (const auto& [id, e] : config->GetEntityDefinitions()) keys.emplace_back(e->msName, false);
    for (const auto& [id, c] : config->GetCastleDefinitions()) keys.emplace_back(c->msName, false);
    for (const CollectionDefinition* c : config->GetMuseumCollections()) keys.emplace_back(c->msName, false);
    for (const auto& [id, c] : hub->GetChallenges()) keys.emplace_back(c->msTextKey, false);
    // Relies on the sample world holding caravans 1, 2 and 3.
    for (int id : {1, 2, 3}) keys.emplace_back(config->GetCaravanDefinition(id)->msInstructionsKey, false);
    for (const auto& [id, offer] : config->GetAllInAppDefinitions()) keys.emplace_back(offer->msDesc, false);
    for (const auto& [id, a] : achievements->GetAchievements()) {
        keys.emplace_back(a->msNameKey, false);
        keys.emplace_back(a->msTextKey, false);
    }
    // A spot whose village id is -1 has no village, so no default name is asked of it.
    for (const auto& [id, s] : config->GetLandSpotDefinitions())
        if (s->miVillageID != -1) keys.emplace_back(s->msDefaultVillageName, false);
    // Samples of the level range, each looked up through the definition that covers it. The title
    // is the one key here that also needs a female form.
    for (int level : {0, 10, 25, 50}) {
        const KingdomLevelDefinition* k = config->GetKingdomLevelDefinitionForKingdomLevel(level);
        ASSERT_NE(k, nullptr);
        keys.emplace_back(k->msText, false);
        keys.emplace_back(k->msTitleKey, true);
    }
    // The list of languages is worked out once, before the first pass, but that call leaves no
    // file utilities and no player state behind. Each pass therefore sets both before it creates
    // its manager.
    for (SupportedLanguage language : EnabledLanguages()) {
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
        LocalisationManager::SetPlayerState(
            {[language] { return static_cast<int>(language); }, [](int) {}, {}, {}, {}});
        LocalisationManager* texts = LocalisationManager::Create();
        for (const auto& [key, gendered] : keys) {
            // A key without a female form still needs a second entry here, so it gets the key with
            // a question mark added. That differs from both the key and the marker, so it passes
            // the two checks.
            for (const std::string& text : {texts->GetValue(key), gendered ? texts->GetFemaleValue(key) : key + "?"}) {
                EXPECT_NE(text, key) << key << " has no row";
                EXPECT_NE(text, "!!NO_TEXT!!") << key << " has an empty text in " << kLanguageCodes[language];
            }
        }
        LocalisationManager::Cleanup();
    }
    LocalisationManager::SetPlayerState({});
    AchievementManager::Cleanup();
    ChallengeManager::Cleanup();
    Config::Cleanup();
    engine::FileUtils::destroyInstance();
}

}  // namespace

namespace {

// Every snake_case literal of the game's sources is a text key unless it is one of these names,
// which the sources use for something else or build keys from.
const std::set<std::string> kNamesThatAreNoKeys = {
    // Remote configuration fields.
    "ad_reward", "bonus_png", "bought_by_player", "chance_to_unlock_puzzle", "original_price", "png_filename",
    "price_currency", "research_time", "sold_by_player", "tax_time", "taxes_value", "trade_port", "unlock_type",
    "unlock_value", "unlocked_in_village",
    // Picture, animation and particle names.
    "achiev_trophy_0", "end_farm", "farm_timebar_0", "info_bg", "mine_glitter", "mine_light_update",
    "mine_timebar_resource_0", "progress_bar_resource_0", "worker_base", "worker_trader_26_fish",
    // Tracking events, leaderboards and store products.
    "last_chance", "last_slot", "new_quest", "social_quests_buy", "social_quests_max", "sr2_leaderboard_distance",
    "sr2_leaderboard_experience",
    // Parts of keys the sources put together.
    "mm_notif", "off_t1"};

// One occurrence of a literal. The file is relative to the scanned root, and the same key may
// appear many times.
struct NamedKey {
    std::string key;
    std::string file;
};

// The snake_case literals of the C++ and Java files under the folders, in file and line order.
std::vector<NamedKey> KeysNamedBySources(const std::string& root, const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    // Matches a complete quoted literal in lower case with at least one underscore between parts.
    // "shop_title" matches; "title", "Shop_title" and "shop_" do not. The text is searched as it
    // stands, so a literal inside a comment counts too.
    static const std::regex literal("\"([a-z][a-z0-9]*(?:_[a-z0-9]+)+)\"");
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        std::error_code error;
        // With an error code the walk does not throw: a folder that cannot be opened simply
        // contributes no files.
        for (fs::recursive_directory_iterator it(root + folder, error), end; !error && it != end; it.increment(error)) {
            const std::string ext = it->path().extension().string();
            if (it->is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".java"))
                files.push_back(fs::relative(it->path(), root).generic_string());
        }
    }
    // The order of a directory walk is unspecified; sorting makes the order of keys and of reports
    // repeatable.
    std::sort(files.begin(), files.end());
    std::vector<NamedKey> keys;
    for (const std::string& file : files) {
        std::ifstream in(root + file);
        std::stringstream text;
        text << in.rdbuf();
        // The match iterators point into this string, so it must be a named variable that lives
        // through the loop.
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it)
            if (!kNamesThatAreNoKeys.count((*it)[1].str())) keys.push_back({(*it)[1].str(), file});
    }
    return keys;
}

// One line per key of the sources that the table under the assets folder lacks, or leaves empty
// in an enabled language.
std::vector<std::string> MissingTexts(const std::vector<NamedKey>& keys, const std::string& assets) {
    std::vector<std::string> missing;
    // A missing row is found again in every language with the same wording, and a key may occur
    // several times in a file; the set reports such a problem once. An empty text names its
    // language, so it is reported once per language.
    std::set<std::string> reported;
    for (SupportedLanguage language : EnabledLanguages()) {
        engine::FileUtils::getInstance()->setSearchPaths({assets});
        LocalisationManager::SetPlayerState(
            {[language] { return static_cast<int>(language); }, [](int) {}, {}, {}, {}});
        LocalisationManager* texts = LocalisationManager::Create();
        for (const NamedKey& named : keys) {
            std::string problem;
            // Existence is tested first, so a key without a row is not reported as empty as well.
            if (!texts->ValueExists(named.key))
                problem = named.file + ": \"" + named.key + "\" has no row";
            else if (texts->GetMaleValue(named.key) == "!!NO_TEXT!!")
                problem = named.file + ": \"" + named.key + "\" has no text in " + kLanguageCodes[language];
            if (!problem.empty() && reported.insert(problem).second) missing.push_back(problem);
        }
        LocalisationManager::Cleanup();
        engine::FileUtils::destroyInstance();
    }
    LocalisationManager::SetPlayerState({});
    return missing;
}

TEST(SourceTexts, EveryKeyTheSourcesNameHasATextInEveryLanguage) {
    const std::vector<NamedKey> keys =
        KeysNamedBySources(std::string(SR2_SOURCE_DIR) + "/",
                           {"almanac", "board", "challenges", "core", "data", "host", "kingdom", "menus", "modes",
                            "notifications", "online", "platform", "profile", "quests", "shop", "ui", "village"});
    // A wrong source root would yield no keys and nothing to complain about, so the scan must
    // first prove that it found a plausible number.
    ASSERT_GT(keys.size(), 300u);
    // Each problem becomes a failure of its own, so the run shows the full list.
    for (const std::string& problem : MissingTexts(keys, testsupport::assetsDir())) ADD_FAILURE() << problem;
}

// Runs the same two functions over a small tree with known gaps, to show that they do find them.
TEST(SourceTexts, AKeyMissingInOneLanguageIsNamedWithItsFileAndLanguage) {
    const std::string fixtures = testsupport::fixturesDir() + "text_keys/";
    const std::vector<NamedKey> keys = KeysNamedBySources(fixtures, {"src"});
    ASSERT_EQ(keys.size(), 3u);  // the picture name is no key
    // The order follows the languages: the missing row already turns up in the first pass, the
    // empty text only when French is reached.
    EXPECT_EQ(MissingTexts(keys, fixtures + "assets/"),
              (std::vector<std::string>{"src/Names.cpp: \"unknown_t\" has no row",
                                        "src/Names.cpp: \"farewell_h\" has no text in fr"}));
}

}  // namespace
