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
    /// The host sets the device language before launch; the device code becomes the language's own.
    static void setCurrentLanguage(LanguageType language);
    /// The device's language code as the platform reports it ("ja", "tr-TR", ...): the language is
    /// the one it names, OTHER when it names none of them, and the code itself stays readable.
    static void setDeviceLanguageCode(const std::string& code);
    /// The code last set, or the current language's code; lower case, without the region.
    static const std::string& getDeviceLanguageCode() { return sDeviceLanguageCode; }
    static LanguageType languageFromCode(const std::string& code);

private:
    std::vector<std::string> mOpenedURLs;
    static LanguageType sLanguage;
    static std::string sDeviceLanguageCode;
};

}  // namespace engine
