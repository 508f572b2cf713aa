// The title menu and the options popup's pages in every enabled language, drawn into pictures:
// every label shows a text of the table (no "!!NO_TEXT!!", no bare key), drawn with glyphs of the
// font chain, and a button's text stays on its button and a page's texts inside the popup.

#include <fstream>
#include <set>
#include <sstream>

#include "core/localisation/LocalisationManager.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/Label.h"
#include "harness/LabelGlyphs.h"
#include "harness/Screenshot.h"
#include "menus/OptionsTestSupport.h"
#include "platform/social/SocialManager.h"
#include "ui/SRScaleBar.h"

namespace {

using engine::Rect;
using engine::Vec2;

// The column code of each language: the header's name of its column pair.
std::string LanguageCode(int language) {
    std::ifstream file(testsupport::assetsDir() + "Config/stringdb.csv");
    std::string header;
    std::getline(file, header);
    std::stringstream cells(header);
    std::string cell;
    for (int column = 0; std::getline(cells, cell, '|'); ++column)
        if (column == 2 * language + 1) return cell;
    return std::to_string(language);
}

std::set<std::string> TableKeys() {
    std::ifstream file(testsupport::assetsDir() + "Config/stringdb.csv");
    std::set<std::string> keys;
    std::string line;
    std::getline(file, line);
    while (std::getline(file, line))
        if (!line.empty()) keys.insert(line.substr(0, line.find('|')));
    return keys;
}

Rect WorldBox(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace(Vec2(0.f, 0.f));
    const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The ink of a label: the laid-out glyphs' boxes, in world space.
Rect InkBox(engine::Label* label) {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    for (const engine::LabelGlyph& glyph : label->getGlyphs()) {
        if (glyph.ink.size.width <= 0.f) continue;
        const Vec2 a = label->convertToWorldSpace(glyph.ink.origin);
        const Vec2 b = label->convertToWorldSpace(glyph.ink.origin + Vec2(glyph.ink.size.width, glyph.ink.size.height));
        left = std::min({left, a.x, b.x});
        right = std::max({right, a.x, b.x});
        bottom = std::min({bottom, a.y, b.y});
        top = std::max({top, a.y, b.y});
    }
    return right < left ? Rect() : Rect(left, bottom, right - left, top - bottom);
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
           inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

// Every button of the tree that is drawn.
void CollectButtons(engine::Node* node, std::vector<SRButton*>& out) {
    if (!node->isVisible()) return;
    if (auto* button = dynamic_cast<SRButton*>(node)) out.push_back(button);
    for (engine::Node* child : node->getChildren()) CollectButtons(child, out);
}

bool InButton(engine::Node* node) {
    for (engine::Node* up = node->getParent(); up; up = up->getParent())
        if (dynamic_cast<SRButton*>(up)) return true;
    return false;
}

// How many pixels around `centre` differ from the pixel at the box's corner: some text is drawn.
int InkPixels(const engine::SoftwareRenderer& picture, const Rect& box) {
    const engine::Color4B corner =
        picture.readPixel(static_cast<int>(box.getMinX()) - 2, static_cast<int>(box.getMinY()) - 2);
    int ink = 0;
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
            const engine::Color4B p = picture.readPixel(x, y);
            if (std::abs(p.r - corner.r) + std::abs(p.g - corner.g) + std::abs(p.b - corner.b) > 60) ++ink;
        }
    return ink;
}

class LanguageScreensTest : public optionstest::OptionsTest {
protected:
    LanguageScreensTest() {
        // Every control the pages can show: both social services, signed in, the save in the games service.
        mSocial.SetSupported(true);
        testsupport::SocialServices::SetFacebookSignedIn(true);
        testsupport::SocialServices::SetPlayGamesSignedIn(true);
        Settings::GetInstance()->meSelectedSaveStorage = 2;
    }

    // Draws the running scene as `<screen>_<language>.png` and checks what the labels of `root`
    // show; with a panel, the texts stay inside it.
    void CheckScreen(const std::string& screen, engine::Node* root, engine::Node* panel = nullptr) {
        SCOPED_TRACE(screen);
        auto picture = testsupport::screenshotRunningScene(screen + "_" + msCode);
        ASSERT_NE(picture, nullptr);
        const std::vector<engine::Label*> labels = testsupport::drawnLabels(root);
        EXPECT_GT(labels.size(), 2u);
        for (engine::Label* label : labels) {
            const std::string& text = label->getString();
            EXPECT_EQ(text.find("!!NO_TEXT!!"), std::string::npos) << text;
            EXPECT_EQ(mKeys.count(text), 0u) << "a bare key: " << text;
            std::string missing;
            for (const std::string& cp : testsupport::missingGlyphs(label)) missing += cp + " ";
            EXPECT_EQ(missing, "") << "no glyph in the font chain in \"" << text << "\"";
            if (panel) {
                EXPECT_TRUE(Inside(InkBox(label), WorldBox(panel))) << "\"" << text << "\" leaves the popup";
            }
        }
        std::vector<SRButton*> buttons;
        CollectButtons(root, buttons);
        // A text beside a button stays clear of it.
        for (engine::Label* label : labels) {
            if (InButton(label)) continue;
            for (SRButton* button : buttons)
                if (button->GetBackground()) {
                    EXPECT_FALSE(InkBox(label).intersectsRect(WorldBox(button->GetBackground())))
                        << "\"" << label->getString() << "\" runs into a button";
                }
        }
        for (SRButton* button : buttons) {
            engine::Label* label = button->GetLabel();
            if (!label || !label->isVisible() || !button->GetBackground()) continue;
            const Rect ink = InkBox(label);
            EXPECT_TRUE(Inside(ink, WorldBox(button->GetBackground())))
                << "\"" << label->getString() << "\" is wider than its button";
            EXPECT_GT(InkPixels(*picture, ink), 10) << "\"" << label->getString() << "\" draws nothing";
        }
    }

    std::string msCode;
    std::set<std::string> mKeys = TableKeys();
};

TEST_F(LanguageScreensTest, TheTitleMenuAndTheOptionsPagesInEveryEnabledLanguage) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    int shown = 0;
    for (int language = 0; language < kLanguageCount; ++language) {
        if (!texts->IsLanguageEnabled(language)) continue;
        ++shown;
        msCode = LanguageCode(language);
        SCOPED_TRACE(msCode);
        // As the language button does it: the texts change, then the menu is built again.
        texts->ChangeLanguage(static_cast<SupportedLanguage>(language));
        ASSERT_EQ(texts->GetCurrentLanguage(), language);
        mpMenu = MainMenuScene::create(false);
        mHarness->runScene(mpMenu);
        mHarness->runFor(2.f);
        EXPECT_EQ(mpMenu->GetStartLabel()->getString(), texts->GetValue("mm_start"));
        CheckScreen("title_menu", mpMenu);

        OptionsPopup* popup = open();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(buttonWithText(popup, texts->GetValue("mm_options")), nullptr);
        ASSERT_NE(buttonWithText(popup, texts->GetValue("mm_fb_logout")), nullptr);
        CheckScreen("options_start", popup, popup);

        popup->OptionsCallback();
        const std::string name = texts->GetValue(OptionsPopup::GetLanguageNameKey(language));
        ASSERT_NE(buttonWithText(popup, name), nullptr) << "the language button names the language";
        ASSERT_NE(popup->GetCloudToggle(), nullptr);
        CheckScreen("options_page", popup, popup);

        popup->BackCallback();
        popup->PrivacyCallback();
        ASSERT_NE(buttonWithText(popup, texts->GetValue("ov_pp_button")), nullptr);
        CheckScreen("options_privacy", popup, popup);

        // Signed out, the social and games-service buttons offer the sign-in instead.
        testsupport::SocialServices::SetFacebookSignedIn(false);
        testsupport::SocialServices::SetPlayGamesSignedIn(false);
        popup->BackCallback();
        ASSERT_NE(buttonWithText(popup, texts->GetValue("mm_fb_login")), nullptr);
        CheckScreen("options_start_signed_out", popup, popup);
        popup->OptionsCallback();
        ASSERT_NE(buttonWithText(popup, texts->GetValue("gpgs_signin")), nullptr);
        CheckScreen("options_page_signed_out", popup, popup);
        testsupport::SocialServices::SetFacebookSignedIn(true);
        testsupport::SocialServices::SetPlayGamesSignedIn(true);
        closeAll();
    }
    EXPECT_EQ(shown, 9) << "Korean is the one language left out";
    texts->ChangeLanguage(kLanguageEnglish);
}

// The check above is not blind: without the CJK fallback face the Chinese menu's labels are drawn
// as missing-glyph boxes, and each such character is reported.
TEST_F(LanguageScreensTest, WithoutTheFallbackFaceChineseTextsReportMissingGlyphs) {
    const std::vector<std::string> fallbacks = engine::FontCache::getFallbackFontPaths();
    engine::FontCache::setFallbackFontPaths({});
    LocalisationManager::GetInstance()->ChangeLanguage(kLanguageChineseSimplified);
    mpMenu = MainMenuScene::create(false);
    mHarness->runScene(mpMenu);
    mHarness->runFor(2.f);
    EXPECT_EQ(testsupport::missingGlyphs(mpMenu->GetStartLabel()),
              (std::vector<std::string>{"U+5F00", "U+59CB"}));  // 开始
    engine::FontCache::setFallbackFontPaths(fallbacks);
    mpMenu->RefreshLocalizedLabels();
    EXPECT_TRUE(testsupport::missingGlyphs(mpMenu->GetStartLabel()).empty());
    LocalisationManager::GetInstance()->ChangeLanguage(kLanguageEnglish);
}

}  // namespace
