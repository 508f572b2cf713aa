// Word blacklists and the banned-name test. Words are kept only as hashes of their normal form.

#include <algorithm>

#include "data/Config.h"
#include "data/DataFile.h"
#include "data/MurmurHash2.h"
#include "engine/base/Application.h"

namespace {
// Keeps one list of word hashes for each language code and answers whether a name matches an entry
// of the list for a language. The listed words and the tested name both pass through
// HashBannedWord, so blanks and ASCII case make no difference to a match. A test goes from the
// device's language code to a blacklist code, then to that code's list or, failing that, to the
// English one. The lists have to be loaded first, because a name counts as not banned while there
// is no list to search.
const std::string kEnglish = "ENG";
}

const std::vector<std::string>& Config::GetBlacklistCodes() {
    static const std::vector<std::string> kCodes = {"ENG", "DE", "ES", "FR", "IT", "JP", "KO", "RU", "TU", "PL"};
    return kCodes;
}

std::string Config::GetBlacklistCodeForLanguage(engine::LanguageType language) {
    switch (language) {
        case engine::LanguageType::ENGLISH:
            return "ENG";
        case engine::LanguageType::GERMAN:
            return "DE";
        case engine::LanguageType::SPANISH:
            return "ES";
        case engine::LanguageType::FRENCH:
            return "FR";
        case engine::LanguageType::ITALIAN:
            return "IT";
        case engine::LanguageType::KOREAN:
            return "KO";
        case engine::LanguageType::RUSSIAN:
            return "RU";
        case engine::LanguageType::POLISH:
            return "PL";
        case engine::LanguageType::CHINESE:
        case engine::LanguageType::OTHER:
            break;
    }
    return std::string();
}

// Japanese and Turkish are matched here because the switch over LanguageType has no case for them.
// The first two characters decide, so "ja-JP" is cut to "ja" and gives "JP".
std::string Config::GetBlacklistCodeForDeviceLanguage(const std::string& code) {
    const std::string language = code.substr(0, 2);
    if (language == "ja") return "JP";
    if (language == "tr") return "TU";
    return GetBlacklistCodeForLanguage(engine::Application::languageFromCode(language));
}

// The word is taken by value because it is edited in place: "Ab C" loses its blank, becomes "abc"
// and is then hashed.
uint32_t Config::HashBannedWord(std::string word) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    word.erase(std::remove_if(word.begin(), word.end(), blank), word.end());
    // Only ASCII letters fold; bytes of multi-byte characters stay as they are.
    for (char& c : word) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return HashDataKey(word);
}

void Config::LoadBlacklists() {
    for (const std::string& code : GetBlacklistCodes()) LoadBlacklistForLanguage(code);
}

void Config::LoadBlacklistForLanguage(const std::string& code) {
    if (mmBannedWords.count(code)) return;
    DataFile file("Config/blacklist_" + code + ".csv", CellRule::kKeepEmpty);
    LoadBlacklistForLanguage(code, file);
}

void Config::LoadBlacklistForLanguage(const std::string& code, DataFile& file) {
    // Repeated for callers that bring their own DataFile; without it a second load would append
    // the same hashes again.
    if (mmBannedWords.count(code)) return;
    // A missing file still stores an empty list, so the English list answers for the language.
    std::vector<uint32_t>& hashes = mmBannedWords[code];
    DataRow row;
    while (file.NextRow(row)) hashes.push_back(HashBannedWord(row.GetText(0)));
}

bool Config::IsWordBannedInCurrentLanguage(std::string name) const {
    // The device's language decides, not the one chosen in the game's options.
    const std::string device = engine::Application::getInstance() ? engine::Application::getDeviceLanguageCode() : "en";
    return IsWordBannedInLanguage(std::move(name), GetBlacklistCodeForDeviceLanguage(device));
}

bool Config::IsWordBannedInLanguage(std::string name, const std::string& code) const {
    if (name.empty()) return false;
    auto list = mmBannedWords.find(code);
    if (list == mmBannedWords.end() || list->second.empty()) list = mmBannedWords.find(kEnglish);
    if (list == mmBannedWords.end()) return false;
    // The hash covers the whole name, so a listed word inside a longer name is not looked for.
    uint32_t hash = HashBannedWord(std::move(name));
    return std::find(list->second.begin(), list->second.end(), hash) != list->second.end();
}
