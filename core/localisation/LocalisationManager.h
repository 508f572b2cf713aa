#pragma once
// The owner of every visible text and of the label fonts: the game language, the texts of
// "Config/stringdb.csv" by key with male and female variants, labels in the eleven font
// configurations, and placeholder village names from "Config/village_names.csv".

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/base/Types.h"
#include "engine/scene/Label.h"

/// The game languages; the value is also the column pair of the text file (2L+1 and 2L+2).
enum SupportedLanguage : int32_t {
    kLanguageEnglish = 0,
    kLanguageGerman = 1,
    kLanguagePolish = 2,
    kLanguageKorean = 3,
    kLanguageFrench = 4,
    kLanguageChineseSimplified = 5,
    kLanguageChineseTraditional = 6,
    kLanguageRussian = 7,
    kLanguageSpanish = 8,
    kLanguageItalian = 9,
    kLanguageCount = 10,
};

/// The label font configurations: a system font name and a whole-point size.
enum FontConfigType : int32_t {
    kFontConfigRegular18 = 0,
    kFontConfigBold18 = 1,
    kFontConfigRegular20 = 2,
    kFontConfigBold20 = 3,
    kFontConfigRegular24 = 4,
    kFontConfigBold24 = 5,
    kFontConfigRegular30 = 6,
    kFontConfigBold30 = 7,
    kFontConfigRegular40 = 8,
    kFontConfigBold40 = 9,
    kFontConfigBold65 = 10,
    kFontConfigCount = 11,
};

struct FontConfig {
    std::string msFontName;
    int miSize = 0;
    /// Left at its defaults: TTF fonts are not in use.
    engine::TTFConfig mTTFConfig;
};

class LocalisationManager {
public:
    /// What the manager reads and writes of the settings (the stored language, -1 when none was
    /// chosen) and of the profile (the placeholder village names already used). Without these
    /// it keeps both in memory itself.
    struct PlayerState {
        std::function<int()> getStoredLanguage;
        std::function<void(int)> setStoredLanguage;
        std::function<std::set<int>()> getUsedVillageNameIDs;
        std::function<void(int)> addUsedVillageNameID;
        std::function<void()> clearVillageNameIDs;
    };
    static void SetPlayerState(PlayerState state);

    /// Creates the singleton once: language from the settings, else from the device; texts of
    /// that language; the font configurations.
    static LocalisationManager* Create();
    static LocalisationManager* GetInstance();
    static void Cleanup();

    /// The text of the key (ASCII capitals lowered), female where the player is female and a
    /// female text exists. A missing key answers the lowered key; empty texts "!!NO_TEXT!!".
    std::string GetValue(std::string key) const;
    std::string GetMaleValue(std::string key) const;
    std::string GetFemaleValue(std::string key) const;
    /// The key exactly as passed, not lowered.
    bool ValueExists(std::string key) const;

    /// To an enabled language other than the current one: reloads the texts and the fonts.
    void ChangeLanguage(SupportedLanguage language);
    /// The next enabled language after the current one, cycling; the current one when alone.
    SupportedLanguage GetNextLanguage() const;
    SupportedLanguage GetCurrentLanguage() const { return meCurrentLanguage; }
    bool IsLanguageEnabled(int language) const;
    void SetPlayerSex(bool isMale) { miFemaleTexts = isMale ? 0 : 1; }
    bool IsUsingFemaleTexts() const { return miFemaleTexts == 1; }

    /// The text of a placeholder village name not yet used by the player; when all were used,
    /// all become free again. Empty without names.
    std::string GetRandomPlaceholderVillageName();

    /// A system-font label in the configuration, or null when the engine makes none. A maximum
    /// line width of 0 does not wrap.
    engine::Label* CreateLabel(std::string text, FontConfigType font,
                               engine::TextHAlignment alignment = engine::TextHAlignment::LEFT, int maxLineWidth = 0);
    /// Gives a label the configuration's font and size, and the blending of CreateLabel.
    void SetLabelFontConfig(engine::Label* label, FontConfigType font);
    engine::TTFConfig GetTTFConfig(FontConfigType font) const { return Config(font).mTTFConfig; }
    const FontConfig& GetFontConfig(FontConfigType font) const { return Config(font); }
    bool IsUsingTTFFonts() const { return false; }
    std::string GetRegularFontNameForCurrentLanguage() const { return "regular"; }
    std::string GetBoldFontNameForCurrentLanguage() const { return "bold"; }

private:
    using Texts = std::pair<std::string, std::string>;

    LocalisationManager();
    void AutoDetectCurrentLanguage();
    void ParseCSVFile(const std::string& path);
    void InitFontsConfigs();
    const Texts* Find(const std::string& key) const;
    const FontConfig& Config(FontConfigType font) const;

    std::array<uint8_t, kLanguageCount> mvLanguageEnabled{};
    SupportedLanguage meCurrentLanguage = static_cast<SupportedLanguage>(-1);
    int miFemaleTexts = 1;
    std::map<std::string, Texts> mmTexts;
    std::array<FontConfig, kFontConfigCount> mvFontConfigs;
};
