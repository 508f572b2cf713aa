/*
 * Loads the texts of one language into a map, answers lookups from it, and supplies label fonts
 * and placeholder village names. The constructor takes the language from the player state or the
 * device, then parses the text file and fills the font table; ChangeLanguage repeats the last two
 * steps after clearing the map. Language and used village names are kept through the PlayerState
 * callbacks or, without them, in memory, so SetPlayerState has to come before Create.
 */
#include "core/localisation/LocalisationManager.h"

#include <cstdlib>
#include <vector>

#include "core/helpers/StringHelper.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "LocalisationManager";
constexpr const char* kTextsFile = "Config/stringdb.csv";
constexpr const char* kVillageNamesFile = "Config/village_names.csv";
constexpr const char* kNoText = "!!NO_TEXT!!";
// Short lines past this many are counted, not each logged: a wrong language number would
// otherwise log every line of the file.
constexpr int kLoggedBadLines = 20;

LocalisationManager* sInstance = nullptr;

// Lives as long as the process, so it outlasts Cleanup and a new Create.
struct FallbackPlayerState {
    int language = -1;
    std::set<int> usedVillageNames;
};
FallbackPlayerState& fallback() {
    static FallbackPlayerState state;
    return state;
}

LocalisationManager::PlayerState& playerState() {
    static LocalisationManager::PlayerState state;
    return state;
}

// Getter and setter are tested separately. Setting only one would read from one place and write to
// another, so supply both or neither.
int storedLanguage() {
    auto& state = playerState();
    return state.getStoredLanguage ? state.getStoredLanguage() : fallback().language;
}

void storeLanguage(int language) {
    auto& state = playerState();
    if (state.setStoredLanguage)
        state.setStoredLanguage(language);
    else
        fallback().language = language;
}

// Changes only the bytes A to Z, so other UTF-8 characters pass unchanged whatever the locale:
// "No_Runes_H" becomes "no_runes_h".
std::string lowerAscii(std::string key) {
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Returns a reference, so the placeholder is a static and the argument must outlive the use of the
// result.
const std::string& orNoText(const std::string& text) {
    static const std::string noText = kNoText;
    return text.empty() ? noText : text;
}

struct FontRow {
    const char* name;
    int size;
};
// Indexed by FontConfigType, so the rows must keep that enum's order: kFontConfigBold24 is 5 and
// finds {"bold", 24}. A row too few would leave a null name, which InitFontsConfigs cannot assign
// to a string.
constexpr FontRow kFontRows[kFontConfigCount] = {
    {"regular", 18}, {"bold", 18}, {"regular", 20}, {"bold", 20}, {"regular", 24}, {"bold", 24},
    {"regular", 30}, {"bold", 30}, {"regular", 40}, {"bold", 40}, {"bold", 65},
};

}  // namespace

void LocalisationManager::SetPlayerState(PlayerState state) { playerState() = std::move(state); }

LocalisationManager* LocalisationManager::Create() {
    if (!sInstance) sInstance = new LocalisationManager();
    return sInstance;
}

LocalisationManager* LocalisationManager::GetInstance() { return sInstance; }

void LocalisationManager::Cleanup() {
    delete sInstance;
    sInstance = nullptr;
}

LocalisationManager::LocalisationManager() {
    mvLanguageEnabled.fill(1);
    mvLanguageEnabled[kLanguageKorean] = 0;
    // -1 means that none was chosen yet. Any other stored value is taken as it is; ParseCSVFile
    // loads nothing for one outside the language range.
    int stored = storedLanguage();
    if (stored == -1)
        AutoDetectCurrentLanguage();
    else
        meCurrentLanguage = static_cast<SupportedLanguage>(stored);
    ParseCSVFile(kTextsFile);
    InitFontsConfigs();
}

bool LocalisationManager::IsLanguageEnabled(int language) const {
    return language >= 0 && language < kLanguageCount && mvLanguageEnabled[static_cast<size_t>(language)];
}

// Maps the device language to a game language, with English for one that is unknown or disabled,
// and stores the result. Storing makes the choice stick: the next Create reads a value other than
// -1 and does not detect again.
void LocalisationManager::AutoDetectCurrentLanguage() {
    using engine::LanguageType;
    engine::Application* application = engine::Application::getInstance();
    LanguageType device = application ? application->getCurrentLanguage() : LanguageType::ENGLISH;
    int language = kLanguageEnglish;
    switch (device) {
        case LanguageType::ENGLISH:
            language = kLanguageEnglish;
            break;
        case LanguageType::GERMAN:
            language = kLanguageGerman;
            break;
        case LanguageType::POLISH:
            language = kLanguagePolish;
            break;
        case LanguageType::KOREAN:
            language = kLanguageKorean;
            break;
        case LanguageType::FRENCH:
            language = kLanguageFrench;
            break;
        case LanguageType::CHINESE:
            language = kLanguageChineseSimplified;
            break;
        case LanguageType::RUSSIAN:
            language = kLanguageRussian;
            break;
        case LanguageType::SPANISH:
            language = kLanguageSpanish;
            break;
        case LanguageType::ITALIAN:
            language = kLanguageItalian;
            break;
        default:
            engine::log(kTag, engine::LogLevel::Warning, "Locale (%d) not supported, fallback to English",
                        static_cast<int>(device));
            language = kLanguageEnglish;
            break;
    }
    if (!IsLanguageEnabled(language)) {
        engine::log(kTag, engine::LogLevel::Warning, "SupportedLanguage::%d not enabled, fallback to English",
                    language);
        language = kLanguageEnglish;
    }
    meCurrentLanguage = static_cast<SupportedLanguage>(language);
    storeLanguage(language);
}

// Adds the current language's texts to mmTexts without clearing it. An entry already there is
// kept, so of two lines with the same key the first wins. Keys keep the file's case while GetValue
// lowers what it is asked for, so the file's keys must be in lower case to be found.
void LocalisationManager::ParseCSVFile(const std::string& path) {
    const int language = meCurrentLanguage;
    if (language < 0 || language >= kLanguageCount) {
        engine::log(kTag, engine::LogLevel::Warning, "LocalisationManager::ParseCSVFile %s: language %d has no columns",
                    path.c_str(), language);
        return;
    }
    const std::string text = StringHelper::StringWithContentsOfFile(path);
    if (!text.empty() && text.back() != '\n')
        engine::log(kTag, engine::LogLevel::Warning,
                    "LocalisationManager::ParseCSVFile %s: the last line has no line feed and is not read",
                    path.c_str());
    StringVector lines = StringHelper::ComponentsSeparatedByString(text, "\n");
    // Column 0 is the key, then come two columns per language: Polish, 2, reads columns 5 and 6
    // and so needs at least 7 fields.
    const size_t textColumn = static_cast<size_t>(2 * language + 1);
    const size_t femaleColumn = textColumn + 1;
    int badLines = 0;
    // Starts at 1 to skip the header line and stops before the last field, which is empty after a
    // final line feed and an unfinished line otherwise.
    for (int i = 1; i + 1 < lines.Count(); ++i) {
        std::string line = lines.At(i);
        // Splitting at the line feed alone leaves the carriage return of Windows line ends, which
        // could end up in the last column's text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        StringVector fields = StringHelper::ComponentsSeparatedByString(line, "|");
        std::string key = StringHelper::RemoveCharacterFromString(fields.At(0), '"');
        const bool shortLine = static_cast<size_t>(fields.Count()) <= femaleColumn;
        if (shortLine || key.empty()) {
            // The string made by Format lives until the log call has returned, so its c_str() is
            // valid there.
            if (++badLines <= kLoggedBadLines)
                engine::log(kTag, engine::LogLevel::Warning,
                            "LocalisationManager::ParseCSVFile %s:%d: %s, line skipped", path.c_str(), i + 1,
                            key.empty() ? "no key"
                                        : StringHelper::Format("%d fields, language %d needs %zu", fields.Count(),
                                                               language, femaleColumn + 1)
                                              .c_str());
            continue;
        }
        mmTexts.emplace(std::move(key),
                        Texts(StringHelper::RemoveCharacterFromString(fields.At(static_cast<int>(textColumn)), '"'),
                              StringHelper::RemoveCharacterFromString(fields.At(static_cast<int>(femaleColumn)), '"')));
    }
    if (badLines > kLoggedBadLines)
        engine::log(kTag, engine::LogLevel::Warning, "LocalisationManager::ParseCSVFile %s: %d more lines skipped",
                    path.c_str(), badLines - kLoggedBadLines);
}

void LocalisationManager::InitFontsConfigs() {
    for (int i = 0; i < kFontConfigCount; ++i) {
        mvFontConfigs[static_cast<size_t>(i)].msFontName = kFontRows[i].name;
        mvFontConfigs[static_cast<size_t>(i)].miSize = kFontRows[i].size;
        mvFontConfigs[static_cast<size_t>(i)].mTTFConfig = engine::TTFConfig();
    }
}

const LocalisationManager::Texts* LocalisationManager::Find(const std::string& key) const {
    auto it = mmTexts.find(key);
    return it == mmTexts.end() ? nullptr : &it->second;
}

// Falls back in steps: the female text if wanted and present, then the male text, then the
// placeholder. miFemaleTexts starts at 1, so female texts are preferred until SetPlayerSex(true).
std::string LocalisationManager::GetValue(std::string key) const {
    key = lowerAscii(std::move(key));
    const Texts* texts = Find(key);
    if (!texts) return key;
    if (miFemaleTexts == 1 && !texts->second.empty()) return texts->second;
    return orNoText(texts->first);
}

std::string LocalisationManager::GetMaleValue(std::string key) const {
    key = lowerAscii(std::move(key));
    const Texts* texts = Find(key);
    return texts ? orNoText(texts->first) : key;
}

std::string LocalisationManager::GetFemaleValue(std::string key) const {
    key = lowerAscii(std::move(key));
    const Texts* texts = Find(key);
    if (!texts) return key;
    return texts->second.empty() ? orNoText(texts->first) : texts->second;
}

bool LocalisationManager::ValueExists(std::string key) const { return Find(key) != nullptr; }

void LocalisationManager::ChangeLanguage(SupportedLanguage language) {
    if (language == meCurrentLanguage || !IsLanguageEnabled(language)) return;
    meCurrentLanguage = language;
    storeLanguage(language);
    // ParseCSVFile only adds, so without the clear each key already loaded would keep the old
    // language's text. The new language is set before the parse, which picks its columns by it.
    mmTexts.clear();
    ParseCSVFile(kTextsFile);
    InitFontsConfigs();
}

SupportedLanguage LocalisationManager::GetNextLanguage() const {
    for (int step = 1; step <= kLanguageCount; ++step) {
        // The second modulo keeps the index in range for a negative current value too. From
        // Italian, 9, step 1 gives 0; from Polish, 2, step 1 gives the disabled 3 and step 2 gives
        // 4, French.
        int candidate = ((meCurrentLanguage + step) % kLanguageCount + kLanguageCount) % kLanguageCount;
        if (candidate != meCurrentLanguage && IsLanguageEnabled(candidate))
            return static_cast<SupportedLanguage>(candidate);
    }
    return meCurrentLanguage;
}

// Reads the names file on each call, takes away the used ids, picks one of the rest at random and
// records its id. The name column serves as a text key, so a name without a text comes back
// lowered.
std::string LocalisationManager::GetRandomPlaceholderVillageName() {
    std::map<int, std::string> names;
    StringVector lines =
        StringHelper::ComponentsSeparatedByString(StringHelper::StringWithContentsOfFile(kVillageNamesFile), "\r\n");
    for (int i = 1; i + 1 < lines.Count(); ++i) {
        const std::string& line = lines.At(i);
        size_t comma = line.find(',');
        // An id that is no number reads as 0, and of a repeated id the first name is kept.
        int id = std::atoi(line.substr(0, comma).c_str());
        names.emplace(id, comma == std::string::npos ? std::string() : line.substr(comma + 1));
    }
    if (names.empty()) return std::string();

    auto& state = playerState();
    std::set<int> used = state.getUsedVillageNameIDs ? state.getUsedVillageNameIDs() : fallback().usedVillageNames;
    // Fewer used ids than names guarantees that a name is left after erasing, so the modulo below
    // never divides by zero. With names 1, 2 and 3 and used 1 and 3, only 2 remains; the next call
    // finds three used, clears them and picks from all three.
    if (used.size() < names.size()) {
        for (int id : used) names.erase(id);
    } else {
        engine::log(kTag, engine::LogLevel::Info,
                    "LocalisationManager::GetRandomPlaceholderVillageName used all village names");
        if (state.clearVillageNameIDs)
            state.clearVillageNameIDs();
        else
            fallback().usedVillageNames.clear();
    }

    auto picked = names.begin();
    std::advance(picked, static_cast<long>(static_cast<unsigned long>(lrand48()) % names.size()));
    if (state.addUsedVillageNameID)
        state.addUsedVillageNameID(picked->first);
    else
        fallback().usedVillageNames.insert(picked->first);
    return GetValue(picked->second);
}

const FontConfig& LocalisationManager::Config(FontConfigType font) const {
    if (font < 0 || font >= kFontConfigCount) {
        engine::log(kTag, engine::LogLevel::Warning, "font configuration %d does not exist, using 0",
                    static_cast<int>(font));
        return mvFontConfigs[0];
    }
    return mvFontConfigs[static_cast<size_t>(font)];
}

engine::Label* LocalisationManager::CreateLabel(std::string text, FontConfigType font, engine::TextHAlignment alignment,
                                                int maxLineWidth) {
    const FontConfig& config = Config(font);
    engine::Label* label = engine::Label::createWithSystemFont(
        text, config.msFontName, static_cast<float>(config.miSize), engine::Size::ZERO, engine::TextHAlignment::LEFT,
        engine::TextVAlignment::TOP);
    if (!label) return nullptr;
    label->setMaxLineWidth(static_cast<float>(maxLineWidth));
    label->setHorizontalAlignment(alignment);
    label->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    label->setOpacityModifyRGB(true);
    return label;
}

// Alignment and maximum line width are not set here.
void LocalisationManager::SetLabelFontConfig(engine::Label* label, FontConfigType font) {
    if (!label) return;
    const FontConfig& config = Config(font);
    label->setSystemFontName(config.msFontName);
    label->setSystemFontSize(static_cast<float>(config.miSize));
    label->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    label->setOpacityModifyRGB(true);
}
