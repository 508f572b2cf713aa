/*
 * Checks the text lookup, language choice, village names and label fonts of LocalisationManager,
 * first on small files and then on the bundled table. The fixture writes its files into a
 * temporary directory and stands in for the settings and profile with plain members, which the
 * manager reaches through the functions given to SetPlayerState. Texts are read when the manager
 * is created or its language changes, so a test writes its files and sets the stored language
 * before calling Create. The sample tests at the end use the bundled assets instead and clean up
 * after themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/localisation/LocalisationManager.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "harness/EngineHarness.h"

namespace {

// One stringdb line: key, then the text and female text of each language in order.
std::string Line(const std::string& key, const std::vector<std::string>& columns) {
    // Pads to twenty columns, two for each of ten languages, so a line has 21 fields with its key.
    // Line("a", {"X"}) gives "a|X" followed by 19 bars and a line feed; columns past the twentieth
    // are dropped.
    std::string line = key;
    for (size_t i = 0; i < 20; ++i) line += "|" + (i < columns.size() ? columns[i] : std::string());
    return line + "\n";
}

// Language n has its text in field 2n + 1 and its female text in field 2n + 2, with the key as
// field 0. German is language 1 and so reads fields 3 and 4.
const char* kHeader = "key|en|en_f|de|de_f|pl|pl_f|ko|ko_f|fr|fr_f|zh|zh_f|zht|zht_f|ru|ru_f|es|es_f|it|it_f\n";

class TestApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Texts from a directory of the test's own; the settings and the profile played by plain members.
class Localisation : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary directory becomes the only search path, so a test that writes no file
        // really finds none and never falls back to the bundled texts.
        engine::FileUtils::getInstance()->setSearchPaths({mDir.path()});
        engine::FileUtils::getInstance()->createDirectory(mDir.path() + "Config");
        // The order is fixed: read the language, store it, read the used names, add one, clear
        // them. The functions capture the fixture, so TearDown has to take them away again before
        // it is destroyed.
        LocalisationManager::SetPlayerState({
            [this] { return miStoredLanguage; },
            [this](int language) { miStoredLanguage = language; },
            [this] { return msUsedNames; },
            [this](int id) { msUsedNames.insert(id); },
            [this] { msUsedNames.clear(); },
        });
        engine::setLogSink([this](const char*, engine::LogLevel, const std::string& line) { mvLog.push_back(line); });
        engine::Application::setCurrentLanguage(engine::LanguageType::ENGLISH);
    }
    void TearDown() override {
        // The manager goes first, while the player state and the log still exist. State and log
        // sink both point into this fixture and the device language is global, so all three are
        // put back before the next test.
        LocalisationManager::Cleanup();
        LocalisationManager::SetPlayerState({});
        engine::setLogSink(nullptr);
        engine::Application::setCurrentLanguage(engine::LanguageType::ENGLISH);
        engine::Director::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    void WriteTexts(const std::string& content) { Write("Config/stringdb.csv", content); }
    void Write(const std::string& name, const std::string& content) {
        // An ASSERT in a helper leaves only the helper. The test itself would run on after a
        // failed write, although it is marked as failed.
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(content, mDir.path() + name));
    }
    bool Logged(const std::string& part) const {
        for (const std::string& line : mvLog)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    testsupport::TempDir mDir;
    // 0 is English, so tests that do not care about the language start there; -1 asks for
    // detection from the device.
    int miStoredLanguage = 0;
    // Ids, not names: the village names already given out, as the profile would keep them.
    std::set<int> msUsedNames;
    std::vector<std::string> mvLog;
};

TEST_F(Localisation, LookupsLowerTheKey) {
    WriteTexts(std::string(kHeader) + Line("shop_title", {"Shop"}) + Line("Caps_Key", {"Never found"}));
    LocalisationManager* texts = LocalisationManager::Create();
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Shop_Title", "Shop"},     {"SHOP_TITLE", "Shop"}, {"Abc_X", "abc_x"},  // missing: the lowered key
        {"Caps_Key", "caps_key"},                                                // capitals in the file are never found
        {"\xc3\x84X", "\xc3\x84x"},                                              // only ASCII letters are lowered
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texts->GetValue(c.key), c.value) << c.key;
        EXPECT_EQ(texts->GetMaleValue(c.key), c.value) << c.key;
        EXPECT_EQ(texts->GetFemaleValue(c.key), c.value) << c.key;
    }
    // ValueExists takes the key as it is written, unlike the lookups. It therefore finds Caps_Key,
    // which GetValue cannot reach, and misses Shop_Title, which GetValue answers.
    EXPECT_TRUE(texts->ValueExists("shop_title"));
    EXPECT_FALSE(texts->ValueExists("Shop_Title"));
    EXPECT_TRUE(texts->ValueExists("Caps_Key"));
}

// The fallback goes one way. An empty female text is replaced by the male one, but an empty male
// text is never replaced by the female one and gives the "!!NO_TEXT!!" mark. So "female_only"
// answers Madam to a female player and the mark to a male one.
TEST_F(Localisation, FemaleVariantsAndEmptyTexts) {
    WriteTexts(std::string(kHeader) + Line("both", {"Lord", "Lady"}) + Line("male_only", {"Hello"}) +
               Line("female_only", {"", "Madam"}) + Line("none", {"", ""}));
    LocalisationManager* texts = LocalisationManager::Create();
    struct Case {
        const char* key;
        const char* femaleValue;  // GetValue with female texts (the state at creation)
        const char* maleValue;    // GetValue after SetPlayerSex(true)
        const char* getMale;
        const char* getFemale;
    };
    const Case cases[] = {
        {"both", "Lady", "Lord", "Lord", "Lady"},
        {"male_only", "Hello", "Hello", "Hello", "Hello"},
        {"female_only", "Madam", "!!NO_TEXT!!", "!!NO_TEXT!!", "Madam"},
        {"none", "!!NO_TEXT!!", "!!NO_TEXT!!", "!!NO_TEXT!!", "!!NO_TEXT!!"},
    };
    EXPECT_TRUE(texts->IsUsingFemaleTexts());
    // Has to run before the sex is set, since it checks the female texts a new manager starts
    // with.
    for (const Case& c : cases) EXPECT_EQ(texts->GetValue(c.key), c.femaleValue) << c.key;
    texts->SetPlayerSex(true);
    for (const Case& c : cases) {
        EXPECT_EQ(texts->GetValue(c.key), c.maleValue) << c.key;
        EXPECT_EQ(texts->GetMaleValue(c.key), c.getMale) << c.key;
        EXPECT_EQ(texts->GetFemaleValue(c.key), c.getFemale) << c.key;
    }
    texts->SetPlayerSex(false);
    EXPECT_EQ(texts->GetValue("both"), "Lady");
}

TEST_F(Localisation, FileRules) {
    // Losing its line feed makes this line look like one cut off halfway, as in an incomplete
    // file.
    std::string lost = Line("lost", {"Lost text"});
    lost.pop_back();
    // Three more rules are packed in here: quotes around a key or text are removed, the first of
    // two equal keys wins, and an empty line is skipped.
    WriteTexts(std::string(kHeader) + Line("\"k\"", {"\"Hello\"", ""}) + Line("dup", {"First"}) +
               Line("dup", {"Second"}) + "\n" + lost);
    // A line ended by carriage return and line feed: the carriage return is not part of the text.
    std::string withCr = std::string(kHeader) + Line("crlf", {"", "", "", "", "", "", "", "", "", "",
                                                              "", "", "", "", "", "", "", "", "", "Italian"});
    // Inserts the carriage return just before the final line feed, directly behind the twentieth
    // column. That column is the Italian female text, the last on the line, so a return left in
    // place would show up in the value.
    withCr.insert(withCr.size() - 1, "\r");
    LocalisationManager* texts = LocalisationManager::Create();
    EXPECT_EQ(texts->GetValue("k"), "Hello");
    texts->SetPlayerSex(true);
    EXPECT_EQ(texts->GetValue("k"), "Hello");
    EXPECT_EQ(texts->GetValue("dup"), "First");
    // The last line has no line feed: it is not read, and the file's fault is logged.
    EXPECT_EQ(texts->GetValue("lost"), "lost");
    EXPECT_TRUE(Logged("Config/stringdb.csv: the last line has no line feed"));

    // Create reads the file, so the manager has to go before the new content and language take
    // effect. The old pointer is replaced below and not used in between.
    LocalisationManager::Cleanup();
    WriteTexts(withCr);
    miStoredLanguage = kLanguageItalian;
    texts = LocalisationManager::Create();
    texts->SetPlayerSex(false);
    EXPECT_EQ(texts->GetValue("crlf"), "Italian");
}

TEST_F(Localisation, ShortAndMalformedLinesAreSkippedWithTheirLine) {
    // A language needs its own two columns and all before them, 2n + 3 fields counting the key: 5
    // for German.
    miStoredLanguage = kLanguageGerman;  // needs five fields
    WriteTexts(std::string(kHeader) + Line("good", {"Good", "", "Gut"}) + "short|Short|Kurz\n" + "|no key|x|y|z\n" +
               Line("also_good", {"", "", "Auch gut"}));
    LocalisationManager* texts = LocalisationManager::Create();
    EXPECT_EQ(texts->GetValue("good"), "Gut");
    EXPECT_EQ(texts->GetValue("also_good"), "Auch gut");
    EXPECT_EQ(texts->GetValue("short"), "short");
    EXPECT_TRUE(Logged("Config/stringdb.csv:3: 3 fields, language 1 needs 5"));
    EXPECT_TRUE(Logged("Config/stringdb.csv:4: no key"));
}

TEST_F(Localisation, ManyBadLinesAreCountedNotEachLogged) {
    std::string content = kHeader;
    // Each line has two fields where Spanish, language 8, needs 19, so all 500 are bad.
    for (int i = 0; i < 500; ++i) content += "k" + std::to_string(i) + "|x\n";
    WriteTexts(content);
    miStoredLanguage = kLanguageSpanish;
    LocalisationManager::Create();
    // Twenty lines are reported singly and the other 480 in one summary, which keeps a broken file
    // from flooding the log.
    EXPECT_LT(mvLog.size(), 30u);
    EXPECT_TRUE(Logged("480 more lines skipped"));
}

TEST_F(Localisation, BadStoredLanguageIsUsedAsItIsAndReadsNothing) {
    WriteTexts(std::string(kHeader) + Line("shop_title", {"Shop"}));
    miStoredLanguage = 42;
    LocalisationManager* texts = LocalisationManager::Create();
    // Creation does not correct a stored value out of range; the lookups merely answer with the
    // key. ChangeLanguage is stricter and ignores such a value.
    EXPECT_EQ(texts->GetCurrentLanguage(), 42);
    EXPECT_EQ(texts->GetValue("shop_title"), "shop_title");
    EXPECT_EQ(texts->GetNextLanguage(), kLanguageFrench);  // 42 + 1 wraps to 3, which is off
}

TEST_F(Localisation, MissingFileAnswersKeys) {
    // Create still returns a usable manager without a file, so callers need no check for null here
    // and see lowered keys instead of texts.
    LocalisationManager* texts = LocalisationManager::Create();
    EXPECT_EQ(texts->GetValue("Shop_Title"), "shop_title");
    EXPECT_FALSE(texts->ValueExists("shop_title"));
}

TEST_F(Localisation, LanguageChoice) {
    WriteTexts(std::string(kHeader) + Line("hello", {"Hello", "", "Hallo", "", "Czesc", "", "Annyeong", "", "Salut"}));
    struct Case {
        int from;
        int next;
    };
    // Korean, language 3, is switched off, so 2 leads to 4. Starting from 3 itself also leads to
    // 4, and 9 wraps round to 0.
    const Case cases[] = {{0, 1}, {2, 4}, {3, 4}, {8, 9}, {9, 0}};
    for (const Case& c : cases) {
        miStoredLanguage = c.from;
        LocalisationManager* texts = LocalisationManager::Create();
        EXPECT_EQ(texts->GetNextLanguage(), c.next) << c.from;
        LocalisationManager::Cleanup();
    }

    miStoredLanguage = kLanguageEnglish;
    LocalisationManager* texts = LocalisationManager::Create();
    // A refused change leaves the current language and its texts as they were.
    texts->ChangeLanguage(kLanguageKorean);  // not enabled
    EXPECT_EQ(texts->GetCurrentLanguage(), kLanguageEnglish);
    texts->ChangeLanguage(kLanguageGerman);
    EXPECT_EQ(texts->GetCurrentLanguage(), kLanguageGerman);
    // A change is also written to the player's settings, and the texts of the new language are
    // loaded at once, as the next lookup shows.
    EXPECT_EQ(miStoredLanguage, kLanguageGerman);
    EXPECT_EQ(texts->GetValue("hello"), "Hallo");
    // From German, 1, the next language is Polish, 2, whose text is the fifth column given above.
    texts->ChangeLanguage(texts->GetNextLanguage());
    EXPECT_EQ(texts->GetValue("hello"), "Czesc");
    // There are only ten languages, 0 to 9, so 12 is ignored and Polish stays.
    texts->ChangeLanguage(static_cast<SupportedLanguage>(12));
    EXPECT_EQ(texts->GetCurrentLanguage(), kLanguagePolish);
}

TEST_F(Localisation, DeviceLanguageDetection) {
    TestApplication application;
    struct Case {
        engine::LanguageType device;
        int language;
        const char* logged;
    };
    // The two fallbacks differ: OTHER has no counterpart among the supported languages, while
    // Korean has one, number 3, that is switched off. Both end in English, each with its own log
    // line.
    const Case cases[] = {
        {engine::LanguageType::GERMAN, kLanguageGerman, nullptr},
        {engine::LanguageType::CHINESE, kLanguageChineseSimplified, nullptr},
        {engine::LanguageType::ITALIAN, kLanguageItalian, nullptr},
        {engine::LanguageType::OTHER, kLanguageEnglish, "Locale (9) not supported, fallback to English"},
        {engine::LanguageType::KOREAN, kLanguageEnglish, "SupportedLanguage::3 not enabled, fallback to English"},
    };
    for (const Case& c : cases) {
        mvLog.clear();
        // Set anew in each round, because detection stores its result and a stored language would
        // make the next Create skip it.
        miStoredLanguage = -1;
        engine::Application::setCurrentLanguage(c.device);
        LocalisationManager* texts = LocalisationManager::Create();
        EXPECT_EQ(texts->GetCurrentLanguage(), c.language);
        EXPECT_EQ(miStoredLanguage, c.language) << "written into the settings";
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << c.logged;
        }
        LocalisationManager::Cleanup();
    }
    // Japanese and Turkish devices have name blacklists but no texts: English, as for any other code.
    for (const char* code : {"ja", "tr-TR"}) {
        mvLog.clear();
        miStoredLanguage = -1;
        // Sets the raw code rather than the engine's language type, once with a region suffix and
        // once without.
        engine::Application::setDeviceLanguageCode(code);
        EXPECT_EQ(LocalisationManager::Create()->GetCurrentLanguage(), kLanguageEnglish) << code;
        EXPECT_TRUE(Logged("fallback to English")) << code;
        LocalisationManager::Cleanup();
    }
    // A stored language skips the detection.
    miStoredLanguage = kLanguageFrench;
    // This device language would lead to English and a log line if it were looked at, so French
    // and a silent log prove it was not.
    engine::Application::setCurrentLanguage(engine::LanguageType::OTHER);
    mvLog.clear();
    EXPECT_EQ(LocalisationManager::Create()->GetCurrentLanguage(), kLanguageFrench);
    EXPECT_FALSE(Logged("not supported"));
}

TEST_F(Localisation, PlaceholderVillageNames) {
    WriteTexts(std::string(kHeader) + Line("vn_a", {"Ashford"}) + Line("vn_b", {"Birchwick"}) +
               Line("vn_c", {"Coldharbour"}));
    // Only three rows count: the empty line and the one without an id are skipped, and the second
    // row for id 2 does not replace the first. Were it to do so, "duplicate" could be drawn, as a
    // key without a text is returned as it is.
    Write("Config/village_names.csv", "id,key\r\n1,vn_a\r\n2,vn_b\r\n\r\n,ignored\r\n2,duplicate\r\n3,vn_c\r\n");
    LocalisationManager* texts = LocalisationManager::Create();

    // Two of three used: only the third can be drawn.
    msUsedNames = {1, 2};
    // Several seeds, because the draw is random: the one free name has to come out whatever the
    // generator yields.
    for (int seed = 0; seed < 5; ++seed) {
        srand48(seed);
        // Restored in each round, since the draw before has added id 3 and would leave no name
        // free.
        msUsedNames = {1, 2};
        EXPECT_EQ(texts->GetRandomPlaceholderVillageName(), "Coldharbour");
        EXPECT_EQ(msUsedNames, (std::set<int>{1, 2, 3}));
    }
    // All three used: logged, cleared, and one of the three drawn and recorded.
    mvLog.clear();
    std::string name = texts->GetRandomPlaceholderVillageName();
    EXPECT_TRUE(Logged("LocalisationManager::GetRandomPlaceholderVillageName used all village names"));
    EXPECT_TRUE(name == "Ashford" || name == "Birchwick" || name == "Coldharbour") << name;
    // One id and not four: the used names are cleared before the draw, and only the new one is
    // recorded.
    EXPECT_EQ(msUsedNames.size(), 1u);

    // Drawing without the profile's help still cycles through every name before repeating.
    std::set<std::string> drawn;
    msUsedNames.clear();
    // Each draw records its id and so shrinks the choice: three draws from three names must give
    // all of them, in any order.
    for (int i = 0; i < 3; ++i) drawn.insert(texts->GetRandomPlaceholderVillageName());
    EXPECT_EQ(drawn, (std::set<std::string>{"Ashford", "Birchwick", "Coldharbour"}));
}

TEST_F(Localisation, PlaceholderVillageNamesFileFaults) {
    WriteTexts(kHeader);
    LocalisationManager* texts = LocalisationManager::Create();
    msUsedNames = {7};
    EXPECT_EQ(texts->GetRandomPlaceholderVillageName(), "");  // no file
    // A draw that finds no file must not clear or extend the record.
    EXPECT_EQ(msUsedNames, (std::set<int>{7}));
    // A line without a comma has an empty key; text that is no number is id 0.
    Write("Config/village_names.csv", "id,key\r\nabc\r\n");
    msUsedNames.clear();
    // The same manager now finds the file, so the names are read when one is drawn and not at
    // creation. The row "abc" becomes id 0 with an empty key, whose lookup gives an empty text,
    // and the id is still recorded as used.
    EXPECT_EQ(texts->GetRandomPlaceholderVillageName(), "");
    EXPECT_EQ(msUsedNames, (std::set<int>{0}));
}

TEST_F(Localisation, FontConfigurations) {
    LocalisationManager* texts = LocalisationManager::Create();
    struct Case {
        FontConfigType type;
        const char* font;
        int size;
    };
    // All eleven configurations, each size with a regular and a bold font except 65, which is bold
    // only.
    const Case cases[] = {
        {kFontConfigRegular18, "regular", 18}, {kFontConfigBold18, "bold", 18},
        {kFontConfigRegular20, "regular", 20}, {kFontConfigBold20, "bold", 20},
        {kFontConfigRegular24, "regular", 24}, {kFontConfigBold24, "bold", 24},
        {kFontConfigRegular30, "regular", 30}, {kFontConfigBold30, "bold", 30},
        {kFontConfigRegular40, "regular", 40}, {kFontConfigBold40, "bold", 40},
        {kFontConfigBold65, "bold", 65},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texts->GetFontConfig(c.type).msFontName, c.font) << c.type;
        EXPECT_EQ(texts->GetFontConfig(c.type).miSize, c.size) << c.type;
        // TrueType fonts are not in use, so every configuration answers with the same plain
        // values, size 12 and no file, whatever its own size is.
        engine::TTFConfig ttf = texts->GetTTFConfig(c.type);
        EXPECT_EQ(ttf.fontFilePath, "");
        EXPECT_EQ(ttf.fontSize, 12.f);
        EXPECT_EQ(ttf.outlineSize, 0);
        EXPECT_FALSE(ttf.distanceFieldEnabled);
    }
    EXPECT_FALSE(texts->IsUsingTTFFonts());
    EXPECT_EQ(texts->GetRegularFontNameForCurrentLanguage(), "regular");
    EXPECT_EQ(texts->GetBoldFontNameForCurrentLanguage(), "bold");
}

TEST_F(Localisation, CreateLabelInEveryLanguage) {
    for (int language = 0; language < kLanguageCount; ++language) {
        // Korean is switched off, so no label has to work in it.
        if (language == kLanguageKorean) continue;
        miStoredLanguage = language;
        LocalisationManager* texts = LocalisationManager::Create();
        engine::Label* label = texts->CreateLabel("Gold", kFontConfigBold65, engine::TextHAlignment::CENTER, 175);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getSystemFontName(), "bold");
        EXPECT_EQ(label->getSystemFontSize(), 65.f);
        EXPECT_EQ(label->getString(), "Gold");
        // The width limits the line length only. The dimensions checked below stay zero, so the
        // label's height is free to grow with the number of lines.
        EXPECT_EQ(label->getMaxLineWidth(), 175.f);
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
        EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::TOP);
        EXPECT_EQ(label->getDimensions(), engine::Size::ZERO);
        // Blend mode and the opacity flag belong together: with premultiplied alpha, opacity has
        // to scale the colour channels too, or a fading label would turn too bright.
        EXPECT_EQ(label->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
        EXPECT_TRUE(label->isOpacityModifyRGB());
        EXPECT_GT(label->getContentSize().height, 0.f);
        LocalisationManager::Cleanup();
    }
}

TEST_F(Localisation, RestyleALabel) {
    LocalisationManager* texts = LocalisationManager::Create();
    engine::Label* label = texts->CreateLabel("Wood", kFontConfigRegular18);
    EXPECT_EQ(label->getMaxLineWidth(), 0.f);
    float small = label->getContentSize().height;
    // Both settings are changed away from what CreateLabel sets, so the checks after the restyle
    // show that it puts them back and does not merely leave them alone.
    label->setBlendFunc(engine::BlendFunc::ADDITIVE);
    label->setOpacityModifyRGB(false);
    texts->SetLabelFontConfig(label, kFontConfigBold40);
    EXPECT_EQ(label->getSystemFontName(), "bold");
    EXPECT_EQ(label->getSystemFontSize(), 40.f);
    EXPECT_EQ(label->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(label->isOpacityModifyRGB());
    EXPECT_GT(label->getContentSize().height, small);
    // A configuration that does not exist falls back to the first, with a log line.
    texts->SetLabelFontConfig(label, static_cast<FontConfigType>(11));
    // Size 18 is the first configuration. The index 11 is the first one past the end, since the
    // eleven entries run from 0 to 10.
    EXPECT_EQ(label->getSystemFontSize(), 18.f);
    EXPECT_TRUE(Logged("font configuration 11 does not exist"));
}

// The bundled sample texts: every key this subsystem names, in more than one language.
TEST(LocalisationSample, BundledTexts) {
    engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
    // No player functions at all: the manager has to manage without settings and profile, even
    // when it draws village names below.
    LocalisationManager::SetPlayerState({});
    std::vector<std::string> log;
    engine::setLogSink([&](const char*, engine::LogLevel, const std::string& line) { log.push_back(line); });
    struct Case {
        SupportedLanguage language;
        const char* shopTitle;
    };
    const Case cases[] = {{kLanguageEnglish, "Shop"},
                          {kLanguageGerman, "Laden"},
                          {kLanguagePolish, "Sklep"},
                          {kLanguageFrench, "Boutique"},
                          {kLanguageSpanish, "Tienda"}};
    LocalisationManager* texts = LocalisationManager::Create();
    for (const Case& c : cases) {
        texts->ChangeLanguage(c.language);
        EXPECT_EQ(texts->GetValue("Shop_Title"), c.shopTitle);
        texts->SetPlayerSex(true);
        // The player is male at this point, so GetValue gives the male text, and the bundled table
        // must hold a different female one in each of these languages.
        EXPECT_NE(texts->GetValue("welcome_ruler"), texts->GetFemaleValue("welcome_ruler"));
        texts->SetPlayerSex(false);
        for (int i = 1; i <= 8; ++i) {
            std::string key = "village_name_" + std::to_string(i);
            EXPECT_TRUE(texts->ValueExists(key)) << key;
            EXPECT_NE(texts->GetValue(key), "!!NO_TEXT!!") << key;
        }
    }
    std::set<std::string> names;
    for (int i = 0; i < 8; ++i) names.insert(texts->GetRandomPlaceholderVillageName());
    // Eight draws give eight different names although no profile records the used ones.
    EXPECT_EQ(names.size(), 8u);
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(log.empty()) << log.front();
    // The sink refers to the local list, so it has to be removed before the test returns.
    engine::setLogSink(nullptr);
    LocalisationManager::Cleanup();
    engine::FileUtils::destroyInstance();
}

// The format codes and line breaks of a text, sorted: what code filling the text in relies on.
std::vector<std::string> Placeholders(const std::string& text) {
    // The alternatives are percent codes with their flags, names after a dollar sign, a line break
    // written as backslash and n, a real line feed, and parts in braces or angle brackets. The
    // pattern is static, so it is compiled only once for thousands of texts.
    static const std::regex code(R"(%[-+ #0-9.]*[a-zA-Z@%]|\$[A-Za-z0-9_]+|\\n|\n|\{[^}]*\}|<[^>]*>)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), code); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    // Sorting lets a translation change the order of its codes: "%d of %s" and "%s: %d" both give
    // "%d" and "%s". A missing or doubled code still shows.
    std::sort(found.begin(), found.end());
    return found;
}

// Whether the text has a character of the script: Han for Chinese, Cyrillic for Russian.
bool HasScript(const std::string& text, int language) {
    std::u32string codepoints;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character tells its length; the mask in the next line then
        // keeps only the bits that belong to the character.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        // Each further byte adds six bits. For the bytes E9 80 89 the lead gives 9, then 0x240,
        // then 0x9009, which lies in the Han range tested below. The bound keeps a character cut
        // off at the end from reading past the text.
        for (int k = 1; k < length && i + static_cast<size_t>(k) < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        codepoints += cp;
        i += static_cast<size_t>(length);
    }
    for (char32_t cp : codepoints) {
        if ((language == kLanguageChineseSimplified || language == kLanguageChineseTraditional) && cp >= 0x4E00 &&
            cp <= 0x9FFF)
            return true;
        if (language == kLanguageRussian && cp >= 0x0400 && cp <= 0x04FF) return true;
    }
    return false;
}

// Every key of the bundled table has a text in every enabled language: no "!!NO_TEXT!!" on any
// screen, the format codes of the English text, the spaces at either end that joined pieces need,
// a female text wherever English has one, and the language's own script.
TEST(LocalisationSample, EveryKeyHasItsTextInEveryEnabledLanguage) {
    // The table is read here a second time, apart from the manager, so the raw cells can be
    // compared with what the manager answers.
    std::ifstream file(testsupport::assetsDir() + "/Config/stringdb.csv");
    ASSERT_TRUE(file.is_open());
    std::string line;
    std::getline(file, line);
    struct Row {
        std::vector<std::string> cells;
        int number;
    };
    std::vector<Row> rows;
    for (int number = 2; std::getline(file, line); ++number) {
        if (line.empty()) continue;
        Row row{{}, number};
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '|');) row.cells.push_back(cell);
        // Splitting yields no cell after a final bar, so a line that ends in an empty text comes
        // out short. Resizing to 21 cells makes every column index below valid.
        row.cells.resize(2 * kLanguageCount + 1);
        rows.push_back(row);
    }
    // Guards the loops below, which would check nothing and pass if the table were empty.
    ASSERT_GT(rows.size(), 100u);

    engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
    LocalisationManager::SetPlayerState({});
    LocalisationManager* texts = LocalisationManager::Create();
    int languages = 0;
    for (int language = 0; language < kLanguageCount; ++language) {
        if (!texts->IsLanguageEnabled(language)) continue;
        ++languages;
        texts->ChangeLanguage(static_cast<SupportedLanguage>(language));
        ASSERT_EQ(texts->GetCurrentLanguage(), language);
        // The male text of the language; the female one is next to it. French, language 4, reads
        // cells 9 and 10.
        const size_t column = static_cast<size_t>(2 * language + 1);
        for (const Row& row : rows) {
            const std::string& key = row.cells[0];
            SCOPED_TRACE("line " + std::to_string(row.number) + ", " + key + ", language " + std::to_string(language));
            for (const bool female : {false, true}) {
                const std::string& english = row.cells[female ? 2 : 1];
                // English decides what is required: where it has no female text, the other
                // languages need none either.
                if (english.empty()) continue;
                const std::string text = female ? texts->GetFemaleValue(key) : texts->GetMaleValue(key);
                // Looks at the raw cell, because GetFemaleValue falls back to the male text and
                // would hide a missing female one.
                EXPECT_FALSE(row.cells[column + (female ? 1 : 0)].empty()) << (female ? "female" : "male");
                EXPECT_NE(text, "!!NO_TEXT!!");
                EXPECT_EQ(Placeholders(text), Placeholders(english)) << text;
                // Neither string can be empty here: empty English cells were skipped above, and
                // the manager answers an empty text with its mark, so front() and back() are
                // valid.
                EXPECT_EQ(text.front() == ' ', english.front() == ' ') << "\"" << text << "\"";
                EXPECT_EQ(text.back() == ' ', english.back() == ' ') << "\"" << text << "\"";
                // Words stay English only where they are names (people, languages, the game).
                const bool words = std::any_of(english.begin(), english.end(),
                                               [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
                // Only these three languages can be told from English by their characters; the
                // others share its letters. Texts without any letter, such as bare numbers, are
                // left out.
                if (words && (language == kLanguageChineseSimplified || language == kLanguageChineseTraditional ||
                              language == kLanguageRussian)) {
                    EXPECT_TRUE(HasScript(text, language) || text == english) << text;
                }
            }
        }
    }
    // Ten languages less Korean. The number also fails the test if a language is switched on or
    // off without its texts being looked at.
    EXPECT_EQ(languages, 9);
    // The two Chinese columns are each in their own script.
    texts->ChangeLanguage(kLanguageChineseSimplified);
    // HasScript accepts Han characters for either Chinese column, so it would not notice the two
    // being swapped. The same word, spelt differently in each script, does.
    EXPECT_EQ(texts->GetValue("mm_options"), "\u9009\u9879");
    texts->ChangeLanguage(kLanguageChineseTraditional);
    EXPECT_EQ(texts->GetValue("mm_options"), "\u9078\u9805");
    LocalisationManager::Cleanup();
    engine::FileUtils::destroyInstance();
}

// Lookups lower the key, so a bundled key with a capital letter, or one listed twice, is never read.
TEST(LocalisationSample, BundledKeysAreSmallAndListedOnce) {
    std::ifstream file(testsupport::assetsDir() + "/Config/stringdb.csv");
    ASSERT_TRUE(file.is_open());
    std::string line;
    std::getline(file, line);  // the column names
    std::set<std::string> keys;
    int number = 1;
    while (std::getline(file, line)) {
        ++number;
        // A line without a bar counts as a key in full, since substr then takes everything to the
        // end.
        const std::string key = line.substr(0, line.find('|'));
        if (key.empty()) continue;
        EXPECT_EQ(std::find_if(key.begin(), key.end(), [](char c) { return c >= 'A' && c <= 'Z'; }), key.end())
            << "line " << number << ": " << key;
        // The set refuses a key it already holds, and the failure names the later of the two
        // lines, the one whose text would never be shown.
        EXPECT_TRUE(keys.insert(key).second) << "line " << number << ": " << key << " again";
    }
    // Keeps the test from passing on a table that is nearly empty.
    EXPECT_GT(keys.size(), 100u);
}

}  // namespace
