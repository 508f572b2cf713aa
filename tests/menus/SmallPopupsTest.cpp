// The rate-the-game and what's-new popups on a plain scene: when they are built, what the profile
// keeps after each way out, the what's-new layout and its gift, and what a player sees of both.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneTestSupport.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/InAppDefinition.h"
#include "data/WhatsNewDefinition.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "menus/MenuTestSupport.h"
#include "menus/RateGamePopup.h"
#include "menus/WhatsNewPopup.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/store/InAppImplementationTest.h"
#include "shop/InApp.h"
#include "village/drops/BonusDrop.h"

namespace {

using engine::Rect;
using engine::Vec2;

// Opens the two popups through a running scene's popup stack and reads the outcome from the
// profile, a recording store and a rendered picture. SetUp loads a player, puts a test store
// behind InApp and runs a kingdom-type scene. OpenRate and OpenNews then ask that scene for a
// popup, let half a second pass and return what stands on the stack, which may be null. Tests that
// need other config rows or profile values set them before opening, because the popup is built
// from what is there at that moment. The geometry and colour helpers work in world coordinates and
// use them directly as picture pixels.
class SmallPopupsTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        mpProfile = LoadPlayer(3, "Riverhold");
        mpStore = new InAppImplementationTest();
        // The record is shared, so a test can read what the store was asked to do without
        // depending on how long the store itself lives.
        mpStoreRecord = mpStore->GetRecord();
        InApp::SetPlatformStore(mpStore);
        mpScene = scenetest::TestScene::create(kSceneTypeKingdom);
        mHarness->runScene(mpScene);
        // The new scene gets a few frames before a test asks it for a popup.
        mHarness->runFor(0.1f);
    }
    void TearDown() override { InApp::Cleanup(); }

    // Null means either that the stack holds no popup of this type or that the one it holds is of
    // another class, because dynamic_cast gives null in both cases. Tests use it to check that a
    // popup is gone.
    template <class T>
    T* Shown(SRPopupType type) const {
        return dynamic_cast<T*>(mpScene->GetPopupFromStack(type));
    }
    // The result of the request is not looked at here. A refused popup shows as a null return,
    // which RateWithoutARatingOfferShowsNothingAndCountsNothing relies on.
    RateGamePopup* OpenRate() {
        mpScene->TryToAddPopup(kSRPopupTypeRateGame, nullptr, false);
        mHarness->runFor(0.5f);
        return Shown<RateGamePopup>(kSRPopupTypeRateGame);
    }
    // Hands the entry straight to the popup, so the choice made by DisplayWhatsNewPopup and its
    // marking of entries play no part. This way a test can open an old entry such as 0. The id
    // must be in the config, since at() does not create a missing one.
    WhatsNewPopup* OpenNews(int id) {
        WhatsNewDefinition* entry = Config::GetInstance()->GetWhatsNewDefinitions().at(id);
        mpScene->TryToAddPopup(kSRPopupTypeWhatsNew, new WhatsNewPopupData(entry), false);
        mHarness->runFor(0.5f);
        return Shown<WhatsNewPopup>(kSRPopupTypeWhatsNew);
    }
    // Puts the rows under a fixed header and loads them as if they were the config file. Each row
    // needs its own line end: "4,1,v110\n" is id 4, active 1, prefix v110.
    void LoadNews(const std::string& rows) {
        DataFile file("Config/updatepopup.csv", "id,active,prefix\n" + rows, CellRule::kCollapseRuns);
        Config::GetInstance()->LoadWhatsNewDefinitions(file);
    }
    // Converts two opposite corners and sorts them, so a node turned by 180 degrees still gives a
    // box with a positive size. Corners at (50, 40) and (10, 20) give origin (10, 20) and size 40
    // by 20. With two corners the box is exact for turns in steps of 90 degrees.
    static Rect WorldBox(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace(Vec2(0.f, 0.f));
        const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    static Vec2 WorldCentre(engine::Node* node) {
        const Rect box = WorldBox(node);
        return Vec2(box.getMidX(), box.getMidY());
    }
    // True as soon as one pixel in the box is near the colour. The distance is the sum of the
    // three channel differences and must stay below the tolerance; alpha is ignored. Against {97,
    // 62, 34}, a pixel of {107, 72, 44} is 30 away and matches, while {117, 72, 44} is 40 away and
    // does not.
    static bool HasColour(const engine::SoftwareRenderer& picture, const Rect& box, engine::Color3B colour,
                          int tolerance = 40) {
        // The edges are cut to whole pixels and the far edge is left out: a box from 10.6 to 13.2
        // is read at 10, 11 and 12. An empty box reads nothing and gives false.
        for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
            for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
                const engine::Color4B p = picture.readPixel(x, y);
                if (std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) < tolerance)
                    return true;
            }
        return false;
    }
    // An exact comparison without alpha: one step in one channel is already a difference.
    static bool Differs(const engine::Color4B& a, const engine::Color4B& b) {
        return a.r != b.r || a.g != b.g || a.b != b.b;
    }

    Profile* mpProfile = nullptr;
    InAppImplementationTest* mpStore = nullptr;  // the front owns it
    std::shared_ptr<InAppImplementationTest::Record> mpStoreRecord;
    scenetest::TestScene* mpScene = nullptr;
};

// ---- rate the game ------------------------------------------------------------------------------

TEST_F(SmallPopupsTest, RateWithoutARatingOfferShowsNothingAndCountsNothing) {
    // The offers stay in the config and only change category, so the popup finds definitions but
    // none for rating.
    for (const auto& [id, offer] : Config::GetInstance()->GetAllInAppDefinitions())
        if (offer->meCategory == kInAppModeRateGame) offer->meCategory = kInAppModeCurrencyPack;
    // These values would show a showing that was counted by mistake: a real one clears the session
    // flag, and the reminder count and the delay are neither at zero nor at a limit.
    mpProfile->ShowRateGamePopup = true;
    mpProfile->ShowRateGamePopupThisSession = true;
    mpProfile->RateGameReminderCount = 1;
    mpProfile->RateGameDelay = 7;
    EXPECT_EQ(OpenRate(), nullptr);
    EXPECT_TRUE(mpProfile->ShowRateGamePopup);
    EXPECT_TRUE(mpProfile->ShowRateGamePopupThisSession);
    EXPECT_EQ(mpProfile->RateGameReminderCount, 1);
    EXPECT_EQ(mpProfile->RateGameDelay, 7);
}

TEST_F(SmallPopupsTest, RateTakesTheLowestIdAndHandsItToTheStoreFront) {
    // Other tests open the popup without this row, so a rating offer exists already. The added one
    // has id 19 and must be the one picked.
    DataFile more("Config/inapps.csv", "header\n19,d,1,7,1;2;3,0,-1,a.png,-1,1,19,0,0,0,1,-,-,-,-,-,-,-,-\n",
                  CellRule::kCollapseRuns);
    Config::GetInstance()->LoadInAppDefinitions(more);
    RateGamePopup* popup = OpenRate();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetRatingOffer(), nullptr);
    EXPECT_EQ(popup->GetRatingOffer()->GetID(), 19);
    popup->RateGame();
    mHarness->runFor(0.5f);
    // Row 19 is a store product: the front starts the initialisation and buys it when it ends.
    EXPECT_EQ(mpStoreRecord->mvInitializations.size(), 1u);
    EXPECT_TRUE(mpStoreRecord->mvPayments.empty());
    // The payment list is still empty up to here. Delivering the products ends the initialisation,
    // and the purchase that was waiting for it goes out.
    ASSERT_TRUE(mpStore->DeliverProducts(true));
    EXPECT_EQ(mpStoreRecord->mvPayments, std::vector<std::string>({"-"}));
    // The offer being bought is noted by its id. Closing the popup instead leaves this at -1, as
    // RateShowingsCountAndTheWayOutDecidesTheFlag checks.
    EXPECT_EQ(mpProfile->CurrentInApp, 19);
    EXPECT_FALSE(mpProfile->ShowRateGamePopup);
    EXPECT_EQ(Shown<RateGamePopup>(kSRPopupTypeRateGame), nullptr);
}

TEST_F(SmallPopupsTest, RateHeightGrowsByHalfTheText) {
    RateGamePopup* popup = OpenRate();
    ASSERT_NE(popup, nullptr);
    const float text = popup->GetText()->getContentSize().height;
    // The height rule below is worth checking with a text of some height, so this guards the
    // sample text itself.
    EXPECT_GT(text, 40.f) << "the sample text wraps";
    EXPECT_FLOAT_EQ(popup->getContentSize().width, 370.f);
    // Half the text height is added to a fixed 360: a text 60 high gives 390. The width stays at
    // 370 however long the text is, and the text has to wrap within 322 of it.
    EXPECT_FLOAT_EQ(popup->getContentSize().height, 360.f + text / 2.f);
    EXPECT_LE(popup->GetText()->getContentSize().width, 322.f);
}

TEST_F(SmallPopupsTest, RateShowingsCountAndTheWayOutDecidesTheFlag) {
    mpProfile->ShowRateGamePopup = true;
    // Two showings are already behind the player, so the next one is the third.
    mpProfile->RateGameReminderCount = 2;
    // Third showing: cleared; close asks again later.
    RateGamePopup* popup = OpenRate();
    ASSERT_NE(popup, nullptr);
    // The flag is cleared by the showing itself, before the player has chosen a way out.
    // CloseCallback then has to set it again.
    EXPECT_FALSE(mpProfile->ShowRateGamePopup);
    EXPECT_FALSE(mpProfile->ShowRateGamePopupThisSession);
    popup->CloseCallback();
    mHarness->runFor(0.5f);
    EXPECT_TRUE(mpProfile->ShowRateGamePopup);
    EXPECT_TRUE(mpStoreRecord->mvInitializations.empty()) << "close hands nothing to the store";
    EXPECT_EQ(mpProfile->CurrentInApp, -1);

    // Again from the third: the back key leaves it clear.
    mpProfile->RateGameReminderCount = 2;
    ASSERT_NE(OpenRate(), nullptr);
    EXPECT_FALSE(mpProfile->ShowRateGamePopup);
    // The back key removes the popup without the effect of CloseCallback, so the flag keeps the
    // value that the showing gave it.
    testsupport::pressBack();
    mHarness->runFor(0.5f);
    EXPECT_EQ(Shown<RateGamePopup>(kSRPopupTypeRateGame), nullptr);
    EXPECT_FALSE(mpProfile->ShowRateGamePopup);
}

TEST_F(SmallPopupsTest, RateSwallowsTouchesAndLooksRight) {
    RateGamePopup* popup = OpenRate();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->mpTouchListener, nullptr);
    EXPECT_TRUE(popup->mpTouchListener->isSwallowTouches());
    // Both arguments are null, so the popup must claim the touch without looking at where it
    // landed.
    EXPECT_TRUE(popup->onTouchBegan(nullptr, nullptr));
    popup->SetInputEnabled(false);
    EXPECT_FALSE(popup->GetMenu()->isEnabled());
    // Input is switched on again before the picture is taken, so the popup is drawn in its normal
    // state.
    popup->SetInputEnabled(true);

    auto picture = testsupport::screenshotRunningScene("rate_game_popup");
    ASSERT_NE(picture, nullptr);
    // The rate button is centred 60 points above the bottom.
    EXPECT_FLOAT_EQ(popup->GetRateButton()->getPositionX(), 185.f);
    EXPECT_FLOAT_EQ(popup->GetRateButton()->getPositionY(), 60.f);
    const Rect button = WorldBox(popup->GetRateButton());
    const Rect panel = WorldBox(popup);
    EXPECT_NEAR(button.getMidX(), panel.getMidX(), 1.f);
    // Compares the middle of the button with a point at the same height, 40 points in from the
    // panel's left edge. If the button were not drawn, both could show the same panel colour.
    EXPECT_TRUE(
        Differs(picture->readPixel(static_cast<int>(button.getMidX()), static_cast<int>(button.getMidY())),
                picture->readPixel(static_cast<int>(panel.getMinX()) + 40, static_cast<int>(button.getMidY()))));
    // The text is drawn in its brown under the picture.
    EXPECT_TRUE(HasColour(*picture, WorldBox(popup->GetText()), {97, 62, 34}));
    // y grows upwards, so the top of the text must stay in the lower 60 percent of the panel. On a
    // panel 400 high that is at most 240 above its bottom edge.
    EXPECT_LT(WorldBox(popup->GetText()).getMaxY(), panel.getMinY() + 0.6f * panel.size.height);
}

// ---- what's new ---------------------------------------------------------------------------------

TEST_F(SmallPopupsTest, NewsShowsTheNewestUnseenEntryAndMarksAllOlder) {
    LoadNews("4,1,v110\n6,1,v115\n9,1,v120\n");
    mpProfile->UpdatePopupPending = true;
    mpScene->DisplayWhatsNewPopup();
    mHarness->runFor(0.5f);
    WhatsNewPopup* popup = Shown<WhatsNewPopup>(kSRPopupTypeWhatsNew);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetLines().size(), 3u) << "v120 has three bullet lines";
    // Entries 1 and 3 are not among the rows loaded above, so loading adds to the entries already
    // there. Showing 9 marks the older ones as seen as well, although 4 and 6 were never on
    // screen.
    for (int id : {1, 3, 4, 6, 9}) EXPECT_TRUE(mpProfile->WasUpdatePopupSeen(id)) << id;
}

TEST_F(SmallPopupsTest, NewsLayoutStacksItsPiecesFromTheButtonUp) {
    WhatsNewPopup* popup = OpenNews(3);
    ASSERT_NE(popup, nullptr);
    const float width = popup->getContentSize().width;
    EXPECT_FLOAT_EQ(width, 527.f) << "narrow texts";
    EXPECT_FLOAT_EQ(popup->getContentSize().height, 518.f);
    ASSERT_EQ(popup->GetTexts().size(), 3u);
    engine::Node* play = popup->GetPlayButton();
    EXPECT_FLOAT_EQ(play->getContentSize().width, 173.f) << "a short Play text";
    EXPECT_FLOAT_EQ(play->getPositionY(), 32.f);
    engine::Label* t1 = popup->GetTexts()[0];
    engine::Label* t2 = popup->GetTexts()[1];
    engine::Label* t3 = popup->GetTexts()[2];
    // Each piece is placed from the one below it. With a button 60 high the top is at 92 and t3 at
    // 100; a t3 of height 24 puts the rune's lower edge at 128, a rune of 50 has its middle at
    // 153, and t2 stands at 186.
    const float playTop = 32.f + play->getContentSize().height;
    EXPECT_FLOAT_EQ(t3->getPositionY(), playTop + 8.f);
    engine::Sprite* rune = popup->GetRuneIcon();
    EXPECT_FLOAT_EQ(rune->getPositionY() - rune->getContentSize().height / 2.f,
                    t3->getPositionY() + t3->getContentSize().height / 2.f + 16.f);
    EXPECT_FLOAT_EQ(t2->getPositionY(), rune->getPositionY() + rune->getContentSize().height / 2.f + 8.f);
    // The list lies between t2 and t1, l1 on top; each line has its bullet at its left.
    const Rect list = WorldBox(popup->GetBulletList());
    EXPECT_GT(WorldBox(t1).getMinY(), list.getMaxY() - 1.f);
    EXPECT_LT(WorldBox(t2).getMaxY(), list.getMinY() + 1.f);
    const auto& lines = popup->GetLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_GT(lines[0]->getPositionY(), lines[1]->getPositionY());
    EXPECT_GT(lines[1]->getPositionY(), lines[2]->getPositionY());
    ASSERT_EQ(popup->GetBullets().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_LT(WorldBox(popup->GetBullets()[i]).getMaxX(), WorldBox(lines[i]).getMinX());
        EXPECT_GT(WorldBox(popup->GetBullets()[i]).getMidY(), WorldBox(lines[i]).getMinY());
    }
    // A decoration on each side of the rune, the right one turned.
    ASSERT_EQ(popup->GetDecorations().size(), 2u);
    EXPECT_LT(popup->GetDecorations()[0]->getPositionX(), rune->getPositionX());
    EXPECT_GT(popup->GetDecorations()[1]->getPositionX(), rune->getPositionX());
    EXPECT_FLOAT_EQ(popup->GetDecorations()[1]->getRotation(), 180.f);
    EXPECT_NEAR(rune->getPositionX(), width / 2.f, 1e-3f);

    auto picture = testsupport::screenshotRunningScene("whats_new_popup");
    ASSERT_NE(picture, nullptr);
    // The pixel in the middle of a bullet must differ from one 4 pixels left of its box at the
    // same height, which is background if the bullet is drawn.
    for (engine::Sprite* bullet : popup->GetBullets())
        EXPECT_TRUE(Differs(
            picture->readPixel(static_cast<int>(WorldCentre(bullet).x), static_cast<int>(WorldCentre(bullet).y)),
            picture->readPixel(static_cast<int>(WorldBox(bullet).getMinX()) - 4,
                               static_cast<int>(WorldCentre(bullet).y))))
            << "a bullet is drawn";
    for (engine::Label* line : lines) EXPECT_TRUE(HasColour(*picture, WorldBox(line), {97, 62, 34}));
    const Rect runeBox = WorldBox(rune);
    EXPECT_GT(runeBox.getMinY(), WorldBox(play).getMaxY());
}

TEST_F(SmallPopupsTest, NewsWithoutBulletLinesAndWithALongText) {
    // The sample's old v105 entry: no bullet lines, and an introduction too long for two lines at
    // 431 points, so the popup widens in steps of 10.
    WhatsNewPopup* popup = OpenNews(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetLines().empty());
    // Without lines the list node still exists and has no height, so the layout can go on stacking
    // pieces around it.
    EXPECT_FLOAT_EQ(popup->GetBulletList()->getContentSize().height, 0.f);
    engine::Label* t1 = popup->GetTexts()[0];
    // A one-line label serves as the measure of a line. At a line height of 24 the limit is 52.8,
    // so two lines of 48 pass and three of 72 do not.
    engine::Label* probe = LocalisationManager::GetInstance()->CreateLabel("OK", kFontConfigRegular20);
    EXPECT_LE(t1->getContentSize().height, 2.2f * probe->getContentSize().height);
    const float extra = popup->getContentSize().width - 527.f;
    EXPECT_GT(extra, 0.f) << "widened";
    // The popup keeps 96 points more than the introduction's width (527 - 431). Two steps of
    // widening give a text of 451 and a popup of 547.
    EXPECT_FLOAT_EQ(popup->getContentSize().width, t1->getContentSize().width - 431.f + 527.f);
}

TEST_F(SmallPopupsTest, NewsWithTooFewTextsIsSkippedAndStaysSeen) {
    testsupport::LogCapture log;
    LoadNews("14,1,v999\n");
    mpProfile->UpdatePopupPending = true;
    mpScene->DisplayWhatsNewPopup();
    mHarness->runFor(0.5f);
    EXPECT_EQ(Shown<WhatsNewPopup>(kSRPopupTypeWhatsNew), nullptr);
    // The entry counts as seen although no popup came up; the log line is the trace it leaves.
    EXPECT_TRUE(mpProfile->WasUpdatePopupSeen(14));
    EXPECT_TRUE(log.contains("what's-new entry 14"));
}

TEST_F(SmallPopupsTest, NewsPlayDropsOneRuneAndTheBackKeyNone) {
    const int runes = mpProfile->Runes;
    WhatsNewPopup* popup = OpenNews(3);
    ASSERT_NE(popup, nullptr);
    testsupport::pressBack();
    // Two seconds is the same wait that brings in the rune after Play below, so an unchanged
    // balance here means that no drop was made.
    mHarness->runFor(2.f);
    EXPECT_EQ(Shown<WhatsNewPopup>(kSRPopupTypeWhatsNew), nullptr);
    EXPECT_EQ(mpProfile->Runes, runes);

    popup = OpenNews(3);
    ASSERT_NE(popup, nullptr);
    popup->PlayClicked();
    // The second click comes before any frame has run, while the popup may still be there. It must
    // not give a second rune, which the balance at the end shows by rising by 1 and not by 2.
    popup->PlayClicked();
    BonusDrop* drop = nullptr;
    // No frame has run since the click, so the drop must be put on the scene within PlayClicked
    // itself.
    for (engine::Node* child : mpScene->getChildren())
        if (auto* found = dynamic_cast<BonusDrop*>(child)) drop = found;
    ASSERT_NE(drop, nullptr) << "one drop on the scene";
    // The largest 32-bit int, so no sibling can have a higher order than the drop.
    EXPECT_EQ(drop->getLocalZOrder(), 2147483647);
    // The drop starts out collecting: the rune arrives below without a tap.
    EXPECT_EQ(drop->GetState(), kBonusDropStateCollecting);
    EXPECT_EQ(drop->GetType(), kBonusDropTypeRunes);
    EXPECT_EQ(drop->GetCount(), 1);
    EXPECT_EQ(drop->GetData()->msOrigin, FuseboxxHelper::TARGET_AREA_UPDATE_POPUP);
    mHarness->runFor(2.f);
    EXPECT_EQ(mpProfile->Runes, runes + 1);
    EXPECT_EQ(Shown<WhatsNewPopup>(kSRPopupTypeWhatsNew), nullptr);
}

}  // namespace
