#pragma once
// The application delegate the host drives: launch, background, foreground; URLs; language.

#include <string>
#include <vector>

namespace engine {

enum class LanguageType { ENGLISH, GERMAN, POLISH, KOREAN, FRENCH, CHINESE, RUSSIAN, SPANISH, ITALIAN, OTHER };

class Application {
public:
    Application();
    virtual ~Application();
    /// The one delegate of this process, or null.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    /// Recorded; the host may open it. Returns false for an empty URL.
    bool openURL(const std::string& url);
    const std::vector<std::string>& getOpenedURLs() const { return mOpenedURLs; }

    LanguageType getCurrentLanguage() const { return sLanguage; }
    /// Two-letter code of the current language ("en", "de", ..., "other" gives "en").
    const char* getCurrentLanguageCode() const;
    /// The host sets the device language before launch.
    static void setCurrentLanguage(LanguageType language) { sLanguage = language; }
    static LanguageType languageFromCode(const std::string& code);

private:
    std::vector<std::string> mOpenedURLs;
    static LanguageType sLanguage;
};

}  // namespace engine
