/*
 * Holds the process-wide application pointer and the current language. The language lives in two
 * statics, an enum value and a device code, and both setters write the two together. codeOf and
 * languageFromCode map between enum and code; they mirror each other except for OTHER, which reads
 * back as "en".
 */
#include "engine/base/Application.h"

namespace engine {

namespace {
Application* gApplication = nullptr;

const char* codeOf(LanguageType language) {
    switch (language) {
        case LanguageType::ENGLISH:
            return "en";
        case LanguageType::GERMAN:
            return "de";
        case LanguageType::POLISH:
            return "pl";
        case LanguageType::KOREAN:
            return "ko";
        case LanguageType::FRENCH:
            return "fr";
        case LanguageType::CHINESE:
            return "zh";
        case LanguageType::RUSSIAN:
            return "ru";
        case LanguageType::SPANISH:
            return "es";
        case LanguageType::ITALIAN:
            return "it";
        case LanguageType::OTHER:
            return "en";
    }
    return "en";
}
}  // namespace

LanguageType Application::sLanguage = LanguageType::ENGLISH;
std::string Application::sDeviceLanguageCode = "en";

void Application::setCurrentLanguage(LanguageType language) {
    sLanguage = language;
    sDeviceLanguageCode = codeOf(language);
}

// Cuts the region at the first '-' or '_' and lowers ASCII letters: "tr-TR" becomes "tr", the
// language becomes OTHER, and getCurrentLanguageCode then gives "en" while the device code stays
// "tr".
void Application::setDeviceLanguageCode(const std::string& code) {
    std::string lower;
    for (char c : code) {
        if (c == '-' || c == '_') break;
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    sLanguage = languageFromCode(lower);
    sDeviceLanguageCode = lower;
}

Application::Application() { gApplication = this; }

Application::~Application() {
    // If a later Application has taken the pointer, destroying an older one must not clear it.
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

bool Application::openURL(const std::string& url) {
    if (url.empty()) return false;
    mOpenedURLs.push_back(url);
    return true;
}

const char* Application::getCurrentLanguageCode() const { return codeOf(sLanguage); }

LanguageType Application::languageFromCode(const std::string& code) {
    // Only the first two characters count, and in lower case: "EN" gives OTHER, hence the lowering
    // in setDeviceLanguageCode. An empty code also gives OTHER.
    std::string c = code.substr(0, 2);
    if (c == "en") return LanguageType::ENGLISH;
    if (c == "de") return LanguageType::GERMAN;
    if (c == "pl") return LanguageType::POLISH;
    if (c == "ko") return LanguageType::KOREAN;
    if (c == "fr") return LanguageType::FRENCH;
    if (c == "zh") return LanguageType::CHINESE;
    if (c == "ru") return LanguageType::RUSSIAN;
    if (c == "es") return LanguageType::SPANISH;
    if (c == "it") return LanguageType::ITALIAN;
    return LanguageType::OTHER;
}

}  // namespace engine
