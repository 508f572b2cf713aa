/*
 * Drives the popup that asks for the player's sex with touches in a running main menu, and checks
 * its layout, the stored choice, the texts and the analytics report. The fixture starts the engine
 * and the menu for each test; open() puts the popup on the menu's stack and lets time pass, a tap
 * at a world point follows, and runFor() gives the popup time to act and leave the stack. Results
 * are read from the shared Profile and LocalisationManager, so the tests that tap a card first
 * store the opposite sex, and a tap without effect cannot pass.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "harness/EngineHarness.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "menus/MainMenuScene.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "platform/analytics/IFuseboxx.h"
#include "profile/ChooseSexPopup.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "ui/SRScale9Node.h"

namespace {

// The popup over a plain main menu, with the game's atlases, texts and a profile.
class ChooseSexPopupTest : public ::testing::Test {
protected:
    // mHarness has its initialiser at its declaration, so the engine already exists when this body
    // runs. The order matters from there on: startup first, then the profile, and the menu last,
    // since the scene is run at once.
    ChooseSexPopupTest() {
        Loading::ResetFlags();
        Loading::StartupInitialization();
        Loading::sbSaveInitialized = true;
        Profile::Create();
        mpMenu = MainMenuScene::create(false);
        mHarness->runScene(mpMenu);
    }
    ~ChooseSexPopupTest() override {
        // The launch is torn down while the engine still exists, and only then is the harness
        // released.
        testsupport::TearDownLaunch();
        mHarness.reset();
    }
    // Returns null when the stack holds no such popup, so callers assert the result before use. A
    // fatal ASSERT cannot stand here, because it needs a function that returns void.
    ChooseSexPopup* open() {
        EXPECT_TRUE(mpMenu->TryToAddPopup(kSRPopupTypeChooseSex, nullptr, false));
        mHarness->runFor(0.5f);
        return dynamic_cast<ChooseSexPopup*>(mpMenu->GetPopupFromStack(kSRPopupTypeChooseSex));
    }
    static engine::Vec2 worldCentre(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
    }
    // A point of the card's picture, away from its button.
    static engine::Vec2 pictureOf(engine::Node* card) {
        // Heights count upwards from the card's lower edge, so height - 30 lies 30 units below its
        // top.
        const engine::Size size = card->getContentSize();
        return card->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height - 30.f));
    }

    std::unique_ptr<testsupport::EngineHarness> mHarness = std::make_unique<testsupport::EngineHarness>();
    MainMenuScene* mpMenu = nullptr;
};

TEST_F(ChooseSexPopupTest, TheCardsSitSideBySideUnderTheTextAndAreDrawn) {
    ChooseSexPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    SRScale9Node* male = popup->GetMaleCard();
    SRScale9Node* female = popup->GetFemaleCard();
    const engine::Size card = male->getContentSize();
    // Button 150 wide, picture 120 wide: the wider plus 50.
    EXPECT_FLOAT_EQ(card.width, 200.f);
    // With 200 wide cards the female card starts at 225, which leaves a gap of 25 between the two.
    EXPECT_FLOAT_EQ(female->getPositionX(), card.width + 25.f);
    EXPECT_FLOAT_EQ(female->getPositionY(), male->getPositionY());
    engine::Label* text = popup->GetTextLabel();
    EXPECT_FLOAT_EQ(text->getPositionY(), card.height + 20.f);
    const engine::Size size = popup->getContentSize();
    // For 200 wide cards this gives 2 * 200 + 25 + 100 = 525. The height depends on the text, so a
    // label that wraps into more lines makes the popup taller.
    EXPECT_FLOAT_EQ(size.width, 2.f * card.width + 25.f + 100.f);
    EXPECT_FLOAT_EQ(size.height, card.height + 20.f + text->getContentSize().height + 135.f);
    EXPECT_FALSE(SRPopup::CanPopupBeClosedByBackButton(kSRPopupTypeChooseSex));

    // The sizes above would hold for invisible nodes too, so a picture shows whether the cards and
    // the header are really drawn.
    auto picture = testsupport::screenshotRunningScene("profile_choose_sex_popup");
    ASSERT_NE(picture, nullptr);
    // The menu around the popup, at the picture's corner.
    const engine::Color4B background = picture->readPixel(5, 5);
    auto differs = [&](const engine::Vec2& point) {
        const engine::Color4B pixel = picture->readPixel(static_cast<int>(point.x), static_cast<int>(point.y));
        return pixel.r != background.r || pixel.g != background.g || pixel.b != background.b;
    };
    EXPECT_TRUE(differs(pictureOf(male)));
    EXPECT_TRUE(differs(pictureOf(female)));
    EXPECT_TRUE(differs(worldCentre(popup->GetHeaderLabel())));
}

TEST_F(ChooseSexPopupTest, TouchingACardAnywhereChoosesAndSwitchesTheTexts) {
    struct Case {
        bool male;
        bool onPicture;
    };
    // Both cards are touched both on the picture and near the lower edge, because the whole card
    // has to react and not its button alone.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        // PlayerSex is true for male. Starting from the opposite value means that the checks after
        // the tap can only hold if the tap changed both the profile and the texts.
        Profile::GetInstance()->PlayerSex = !c.male;
        LocalisationManager::GetInstance()->SetPlayerSex(!c.male);
        ChooseSexPopup* popup = open();
        ASSERT_NE(popup, nullptr);
        SRScale9Node* card = c.male ? popup->GetMaleCard() : popup->GetFemaleCard();
        const engine::Size size = card->getContentSize();
        const engine::Vec2 point =
            c.onPicture ? pictureOf(card) : card->convertToWorldSpace(engine::Vec2(size.width / 2.f, 40.f));
        testsupport::tap(point);
        mHarness->runFor(0.5f);
        EXPECT_EQ(Profile::GetInstance()->PlayerSex, c.male) << c.male << c.onPicture;
        EXPECT_EQ(LocalisationManager::GetInstance()->IsUsingFemaleTexts(), !c.male);
        // The popup has to be gone here, as the next round opens a new one on the same menu.
        EXPECT_EQ(mpMenu->GetPopupFromStack(kSRPopupTypeChooseSex), nullptr);
    }
}

TEST_F(ChooseSexPopupTest, ATouchBesideTheCardsChoosesNothing) {
    ChooseSexPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    Profile::GetInstance()->PlayerSex = false;
    // The male card is 200 wide and the gap 25, so x = 212 falls about midway between the cards,
    // outside both.
    const engine::Vec2 between = popup->GetMaleCard()->convertToWorldSpace(
        engine::Vec2(popup->GetMaleCard()->getContentSize().width + 12.f, 20.f));
    testsupport::tap(between);
    mHarness->runFor(0.3f);
    EXPECT_FALSE(Profile::GetInstance()->PlayerSex);
    EXPECT_EQ(mpMenu->GetPopupFromStack(kSRPopupTypeChooseSex), popup);

    // Closing without a choice keeps the stored false, and the texts are expected to be the female
    // ones that go with it, although this test never selected them itself.
    popup->CloseCallback();
    mHarness->runFor(0.5f);
    EXPECT_FALSE(Profile::GetInstance()->PlayerSex);
    EXPECT_TRUE(LocalisationManager::GetInstance()->IsUsingFemaleTexts());
    EXPECT_EQ(mpMenu->GetPopupFromStack(kSRPopupTypeChooseSex), nullptr);
}

TEST_F(ChooseSexPopupTest, ALongTextWrapsAtTheCardsWidthAndMakesThePopupTaller) {
    ChooseSexPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    const float shortHeight = popup->getContentSize().height;
    const float width = popup->GetTextLabel()->getContentSize().width;
    // Two cards and their gap give 425; the extra 1 allows for rounding in the label's measured
    // width.
    EXPECT_LE(width, 2.f * popup->GetMaleCard()->getContentSize().width + 25.f + 1.f);
    // The height was copied beforehand, as the first popup is not used after it closes. The German
    // text is measured in a popup opened after the language change.
    popup->CloseCallback();
    mHarness->runFor(0.5f);

    LocalisationManager::GetInstance()->ChangeLanguage(kLanguageGerman);
    ChooseSexPopup* german = open();
    ASSERT_NE(german, nullptr);
    EXPECT_GT(german->getContentSize().height, shortHeight);
    testsupport::screenshotRunningScene("profile_choose_sex_popup_de");
    // The chosen language outlives the test otherwise, and later ones in this process read German.
    LocalisationManager::GetInstance()->ChangeLanguage(kLanguageEnglish);
}

}  // namespace

namespace {

// Records each report with the sex the profile held when it arrived.
/// What the profile held when each report arrived.
struct SexChoiceSent {
    int type;
    std::string value;
    std::map<std::string, int32_t> variables;
    bool storedMale;
};

}  // namespace

TEST_F(ChooseSexPopupTest, TheChoiceIsReportedOnceTheProfileHoldsIt) {
    // Remembers whether the wrapper existed already, so that the end of the test removes it only
    // if this test created it.
    const bool hadWrapper = Fuseboxx::GetInstance() != nullptr;
    auto* sdk = new FuseboxxImplementationTest();
    std::vector<SexChoiceSent> sent;
    // The profile is read inside the callback, at the moment of sending. As each round starts from
    // the opposite sex, a report sent before the choice was stored would carry the wrong
    // storedMale.
    sdk->SetOnSend([&sent](const FuseboxxEvent& event) {
        sent.push_back({event.GetType(), event.GetParameterValue(), FuseboxxHelper::GetVariableDataMapForEvent(&event),
                        Profile::GetInstance()->PlayerSex});
    });
    Fuseboxx::Create()->SetImplementation(sdk);
    for (const bool male : {true, false}) {
        Profile::GetInstance()->PlayerSex = !male;
        ChooseSexPopup* popup = open();
        ASSERT_NE(popup, nullptr);
        testsupport::tap(pictureOf(male ? popup->GetMaleCard() : popup->GetFemaleCard()));
        mHarness->runFor(0.5f);
        ASSERT_EQ(sent.size(), 1u) << "one report for the one choice";
        EXPECT_EQ(sent[0].type, kFuseboxxEventSexChoice);
        EXPECT_EQ(sent[0].value, male ? "Male" : "Female");
        EXPECT_EQ(sent[0].variables, (std::map<std::string, int32_t>{{"Chosen sex", male ? 1 : 0}}));
        EXPECT_EQ(sent[0].storedMale, male) << "sent after the profile stored the choice";
        // Emptied for the next round, so that the size of 1 counts the reports of a single choice.
        sent.clear();
    }
    // Without analytics support the choice is kept and nothing is reported.
    sdk->SetSupported(false);
    // The last round chose female, so PlayerSex is false here and the true expected below can only
    // come from this tap.
    ChooseSexPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    testsupport::tap(pictureOf(popup->GetMaleCard()));
    mHarness->runFor(0.5f);
    EXPECT_TRUE(Profile::GetInstance()->PlayerSex);
    EXPECT_TRUE(sent.empty());
    // The callback refers to the local vector sent, so the implementation is detached before that
    // vector goes out of scope.
    Fuseboxx::GetInstance()->SetImplementation(nullptr);
    if (!hadWrapper) Fuseboxx::Cleanup();
}
