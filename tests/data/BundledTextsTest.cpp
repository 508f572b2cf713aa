// The bundled text table holds a real text for every key the other bundled tables name.

#include <gtest/gtest.h>

#include <set>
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

class BundledTexts : public ::testing::TestWithParam<SupportedLanguage> {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
        const int language = GetParam();
        LocalisationManager::SetPlayerState({[language] { return language; }, [](int) {}, {}, {}, {}});
        {
            testsupport::LogCapture log(testsupport::LogTag::Prefix, engine::LogLevel::Warning);
            mpTexts = LocalisationManager::Create();
            mvLoadWarnings = log.lines();
        }
        mpConfig = Config::Create();
    }
    void TearDown() override {
        Config::Cleanup();
        LocalisationManager::Cleanup();
        LocalisationManager::SetPlayerState({});
        engine::FileUtils::destroyInstance();
    }

    // A key that resolves to neither itself (no row) nor the no-text marker (empty cell).
    void ExpectText(const std::string& key, const std::string& from) const {
        const std::string text = mpTexts->GetValue(key);
        EXPECT_NE(text, key) << key << " (named by " << from << ") has no row";
        EXPECT_NE(text, "!!NO_TEXT!!") << key << " (named by " << from << ") has an empty text";
    }

    // The keys in one column of a bundled comma table, header skipped.
    static std::vector<std::string> Column(const char* path, size_t column) {
        std::vector<std::string> keys;
        DataFile file(path, CellRule::kKeepEmpty);
        DataRow row;
        while (file.NextRow(row))
            if (!row.GetCell(column).empty()) keys.push_back(row.GetText(column));
        return keys;
    }

    LocalisationManager* mpTexts = nullptr;
    Config* mpConfig = nullptr;
    std::vector<std::string> mvLoadWarnings;
};

TEST_P(BundledTexts, TableReadsWithoutASkippedLine) {
    EXPECT_TRUE(mvLoadWarnings.empty()) << mvLoadWarnings.front();
    EXPECT_TRUE(mpTexts->ValueExists("shop_title"));
}

TEST_P(BundledTexts, EveryDialogLineHasAText) {
    mpConfig->LoadDialogs();
    std::set<int> ids;
    for (const std::string& id : Column("Config/dialogs.csv", 0)) ids.insert(std::stoi(id));
    ASSERT_FALSE(ids.empty());
    for (int id : ids) {
        const DialogDefinition* dialog = mpConfig->GetDialogDefinition(id);
        ASSERT_NE(dialog, nullptr) << "dialog " << id;
        ASSERT_FALSE(dialog->GetParts().empty()) << "dialog " << id;
        for (const DialogDefinition::DialogPart& part : dialog->GetParts())
            ExpectText(part.msTextKey, "dialog " + std::to_string(id));
    }
}

TEST_P(BundledTexts, EveryCreditsKeyHasAText) {
    const std::vector<std::string> keys = Column("Config/credits.csv", 0);
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) ExpectText(key, "Config/credits.csv");
}

TEST_P(BundledTexts, EveryWhatsNewEntryHasItsTitleAndThreeTexts) {
    mpConfig->LoadWhatsNewDefinitions();
    ASSERT_FALSE(mpConfig->GetWhatsNewDefinitions().empty());
    ExpectText("updatepopup_b", "the what's-new popup");
    ExpectText("ok_button", "the what's-new popup");
    for (const auto& [id, entry] : mpConfig->GetWhatsNewDefinitions()) {
        const std::string from = "what's-new entry " + std::to_string(id);
        ExpectText(entry->GetTextPrefix() + "_updatepopup_h1", from);
        for (int i = 1; i <= 3; ++i) ExpectText(entry->GetTextPrefix() + "_updatepopup_t" + std::to_string(i), from);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, BundledTexts, ::testing::Values(kLanguageEnglish, kLanguageGerman),
                         [](const ::testing::TestParamInfo<SupportedLanguage>& info) {
                             return info.param == kLanguageEnglish ? std::string("English") : std::string("German");
                         });

}  // namespace

namespace {

TEST(BundledRecordTexts, EveryRecordKeyOfTheSampleWorldHasATextInBothLanguages) {
    engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
    Config* config = Config::Create();
    ChallengeManager* hub = ChallengeManager::Create();
    AchievementManager* achievements = AchievementManager::Create();
    config->LoadStaticConfigs();
    config->LoadDynamicConfigs();
    std::vector<std::pair<std::string, bool>> keys;  // key, needs a female form
    for (const auto& [id, e] : config->GetEntityDefinitions()) keys.emplace_back(e->msName, false);
    for (const auto& [id, c] : config->GetCastleDefinitions()) keys.emplace_back(c->msName, false);
    for (const CollectionDefinition* c : config->GetMuseumCollections()) keys.emplace_back(c->msName, false);
    for (const auto& [id, c] : hub->GetChallenges()) keys.emplace_back(c->msTextKey, false);
    for (int id : {1, 2, 3}) keys.emplace_back(config->GetCaravanDefinition(id)->msInstructionsKey, false);
    for (const auto& [id, offer] : config->GetAllInAppDefinitions()) keys.emplace_back(offer->msDesc, false);
    for (const auto& [id, a] : achievements->GetAchievements()) {
        keys.emplace_back(a->msNameKey, false);
        keys.emplace_back(a->msTextKey, false);
    }
    for (const auto& [id, s] : config->GetLandSpotDefinitions())
        if (s->miVillageID != -1) keys.emplace_back(s->msDefaultVillageName, false);
    for (int level : {0, 10, 25, 50}) {
        const KingdomLevelDefinition* k = config->GetKingdomLevelDefinitionForKingdomLevel(level);
        ASSERT_NE(k, nullptr);
        keys.emplace_back(k->msText, false);
        keys.emplace_back(k->msTitleKey, true);
    }
    for (SupportedLanguage language : {kLanguageEnglish, kLanguageGerman}) {
        LocalisationManager::SetPlayerState(
            {[language] { return static_cast<int>(language); }, [](int) {}, {}, {}, {}});
        LocalisationManager* texts = LocalisationManager::Create();
        for (const auto& [key, gendered] : keys) {
            for (const std::string& text : {texts->GetValue(key), gendered ? texts->GetFemaleValue(key) : key + "?"}) {
                EXPECT_NE(text, key) << key << " has no row";
                EXPECT_NE(text, "!!NO_TEXT!!") << key << " has an empty text in language " << language;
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
