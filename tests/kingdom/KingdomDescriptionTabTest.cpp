// The almanac's kingdom description page, own and a friend's: the statistics text, the friend's
// title and level, the news mark on the coat button, refreshing after the coat editor, and the
// touch on the coat that opens the editor without claiming the touch.

#include <climits>
#include <string>

#include "CoatTestSupport.h"
#include "core/TimeTestSupport.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "data/DataFile.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "harness/InputHelper.h"
#include "kingdom/KingdomDescriptionTab.h"
#include "kingdom/KingdomScene.h"
#include "online/ServerKingdomData.h"
#include "ui/FingerPointer.h"
#include "ui/popups/SRPopup.h"

namespace kingdomtest {
namespace {

// Creates the page without an argument for the player's own kingdom, or with a record for a
// friend's, and reads back its labels, coat, button and touch listener. Changes reach an existing
// own page by three routes: events for a closed popup or a collected badge, switching input off
// and on, and a direct refresh. The touch check runs inside a real scene, which the fixture shuts
// down afterwards. Expected texts are looked up by key through the short helper here, so they
// follow the loaded language.
std::string T(const std::string& key) { return LocalisationManager::GetInstance()->GetValue(key); }

// The seven counts are all different, 1 to 7, so two numbers swapped in the statistics text would
// show. The player's level 42 and the kingdom's level 12 differ for the same reason: the first
// feeds the level label, the second picks the title and the coat's layers.
ServerKingdomData FriendRecord() {
    ServerKingdomData record;
    record.UserID = "u7";
    record.Name = "Ada";
    record.IsMale = false;
    record.Level = 42;
    record.KingdomLevel = 12;
    record.BuildingsCount = 1;
    record.VillagesCount = 2;
    record.WorkersCount = 3;
    record.GoldCount = 4;
    record.RunesCount = 5;
    record.ResourcesCount = 6;
    record.ToolsCount = 7;
    record.KingdomName = "Ada's Hold";
    record.CrestDescription = {"30,60,160", "grass.png", "240,200,60"};
    return record;
}

/// A popup of the given type, for the payload of 105.
class FakePopup : public SRPopup {
public:
    explicit FakePopup(SRPopupType type) : SRPopup(nullptr, type) {}
    void SetInputEnabled(bool) override {}
};

}  // namespace

class DescriptionTest : public CoatTest {
protected:
    // Runs before the base TearDown so that the scene is gone while the fixture's set-up still
    // stands. The step after end() gives the director a frame to finish in, with no time passing.
    // Tests that entered no scene skip this.
    void TearDown() override {
        if (mpScene) {
            engine::Director::getInstance()->end();
            harness.step(0.f);
        }
        CoatTest::TearDown();
    }
    // Uses EXPECT because an ASSERT cannot be used in a function that returns a value. The second
    // of running lets the scene settle before a test adds to it.
    KingdomScene* enterKingdom() {
        mpScene = KingdomScene::create();
        EXPECT_NE(mpScene, nullptr);
        harness.runScene(mpScene);
        harness.runFor(1.f);
        return mpScene;
    }
    // The popup lives on the stack and the event carries a pointer to it, so the payload is valid
    // just until this function returns. Listeners must handle it during the send and must not keep
    // the pointer.
    static void send105(SRPopupType type) {
        FakePopup popup(type);
        sendEvent(new VRNEvent("closed", kVRNEventPopupClosed, new VRNEventData<SRPopup*>(&popup)));
    }
    static void send172() { sendEvent(new VRNEvent("badge", kVRNEventBadgeRewardCollected)); }

    timetest::ManagedTime time;
    KingdomScene* mpScene = nullptr;
};

// Two counts are set to known values and the others are read from the profile. In the own text, a
// space and a blank line follow the eighth piece, and then come the plant and animal counts. A
// friend's text ends right after the eighth piece, without the trailing space.
TEST_F(DescriptionTest, TheStatisticsTextsAreBuiltPieceByPiece) {
    Profile* p = profile();
    p->ConstructionsInAllVillagesCount = 12;
    p->ResourcesCountInCurrentVillage = 34;
    KingdomDescriptionTab* own = KingdomDescriptionTab::create();
    ASSERT_NE(own, nullptr);
    const std::string expected =
        T("stats_kingdom_01") + " 12 " + T("stats_kingdom_02") + " " + std::to_string(p->GetStartedVillagesCount()) +
        " " + T("stats_kingdom_03") + " " + std::to_string(p->GetTotalNumberOfWorkersEmployed()) + " " +
        T("stats_kingdom_04") + " " + std::to_string(p->GetCurrencyValue(1)) + " " + T("stats_kingdom_05") + " " +
        std::to_string(p->GetCurrencyValue(2)) + " " + T("stats_kingdom_06") + " 34 " + T("stats_kingdom_07") + " " +
        std::to_string(p->GetToolsCount()) + " " + T("stats_kingdom_08") + " \n\n" + T("stats_kingdom_09") + " " +
        std::to_string(p->GetUnlockedPlantPuzzlesCount()) + " " + T("stats_kingdom_10") + " " +
        std::to_string(p->GetUnlockedAnimalPuzzlesCount()) + " " + T("stats_kingdom_11");
    EXPECT_EQ(own->GetStatisticsLabel()->getString(), expected);

    const ServerKingdomData record = FriendRecord();
    KingdomDescriptionTab* page = KingdomDescriptionTab::create(&record);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetStatisticsLabel()->getString(),
              T("stats_kingdom_01") + " 1 " + T("stats_kingdom_02") + " 2 " + T("stats_kingdom_03") + " 3 " +
                  T("stats_kingdom_04") + " 4 " + T("stats_kingdom_05") + " 5 " + T("stats_kingdom_06") + " 6 " +
                  T("stats_kingdom_07") + " 7 " + T("stats_kingdom_08"));
    EXPECT_EQ(page->GetKingdomNameLabel()->getString(), "Ada's Hold");
    EXPECT_EQ(page->GetOwnerCaptionLabel()->getString(), T("hq_of"));
    EXPECT_EQ(own->GetKingdomRankLabel()->getString(), T("kingdom_is") + " " + T("kingdom_level_1"));
}

// Levels 99 and 100 sit on either side of the font change: two digits use the 30 font, three
// digits the 24. Kingdom level 12 takes the second title in all three cases, so the wording varies
// with the sex alone.
TEST_F(DescriptionTest, AFriendsTitleFollowsTheirSexAndALevelOfThreeDigitsIsSmaller) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    struct Case {
        bool male;
        int level;
        std::string title;
        FontConfigType font;
    } cases[] = {
        {false, 42, texts->GetFemaleValue("kingdom_title_2"), kFontConfigBold30},
        {true, 99, texts->GetMaleValue("kingdom_title_2"), kFontConfigBold30},
        {true, 100, texts->GetMaleValue("kingdom_title_2"), kFontConfigBold24},
    };
    // If both forms had the same text, the title checks below would pass even with the wrong form
    // chosen.
    EXPECT_NE(cases[0].title, cases[1].title);
    for (const Case& c : cases) {
        ServerKingdomData record = FriendRecord();
        record.IsMale = c.male;
        record.Level = c.level;
        KingdomDescriptionTab* page = KingdomDescriptionTab::create(&record);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetTitleLabel()->getString(), c.title) << c.level;
        EXPECT_EQ(page->GetLevelLabel()->getString(), std::to_string(c.level));
        EXPECT_FLOAT_EQ(page->GetLevelLabel()->getSystemFontSize(),
                        static_cast<float>(texts->GetFontConfig(c.font).miSize))
            << c.level;
    }
}

TEST_F(DescriptionTest, TheNewsMarkFollowsTheBadgeCountAndIsNeverAddedTwice) {
    Profile* p = profile();
    p->SetRetainCountForAlmanacMode(kAlmanacModeBadges, 2, -1);
    KingdomDescriptionTab* page = KingdomDescriptionTab::create();
    ASSERT_NE(page, nullptr);
    engine::Node* item = page->GetCoatButtonMenu()->getChildByTag(KingdomDescriptionTab::kCoatButtonTag);
    ASSERT_NE(item, nullptr);
    // Counts the marks instead of looking one up by tag, since a lookup would return a single
    // child and hide a duplicate. The lambda keeps the item's pointer, so updates must leave the
    // same menu item in place.
    auto marks = [item] {
        int n = 0;
        for (engine::Node* child : item->getChildren()) n += child->getTag() == KingdomDescriptionTab::kNewsMarkTag;
        return n;
    };
    EXPECT_EQ(marks(), 1);
    engine::Node* mark = item->getChildByTag(KingdomDescriptionTab::kNewsMarkTag);
    EXPECT_EQ(mark->getPosition(),
              engine::Vec2(item->getContentSize().width * 0.2f, item->getContentSize().height * 0.9f));
    // The event and the direct refresh both update the mark while the count is still 2, so each
    // must notice the one already there.
    send172();
    page->refresh();
    EXPECT_EQ(marks(), 1);
    p->SetRetainCountForAlmanacMode(kAlmanacModeBadges, 0, -1);
    send172();
    EXPECT_EQ(marks(), 0);
}

// Two separate triggers are told apart here. Switching input back on updates the coat from the
// profile but leaves the texts old; closing the coat popup updates the texts. Switching input off
// changes neither and disables the touch listener.
TEST_F(DescriptionTest, AfterTheEditorTheCoatRefreshesOnInputAndTheTextsOn105) {
    Profile* p = profile();
    p->KingdomName = "Old Name";
    KingdomDescriptionTab* page = KingdomDescriptionTab::create();
    ASSERT_NE(page, nullptr);
    // The page has no parent to keep it alive, so the test holds its own reference until the
    // release at the end.
    page->retain();
    EXPECT_EQ(page->GetKingdomNameLabel()->getString(), "Old Name");

    p->CoatLeftColor = engine::Color3B(1, 2, 3);
    p->KingdomName = "New Name";
    page->SetInputEnabled(false);
    EXPECT_NE(page->GetCoat()->GetLeftBackdrop()->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_FALSE(page->GetTouchListener()->isEnabled());
    page->SetInputEnabled(true);
    EXPECT_EQ(page->GetCoat()->GetLeftBackdrop()->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_TRUE(page->GetTouchListener()->isEnabled());

    // Closing some other popup must leave the name alone, although the profile already holds the
    // new one.
    send105(kSRPopupTypeOptions);
    EXPECT_EQ(page->GetKingdomNameLabel()->getString(), "Old Name");
    send105(kSRPopupTypeCoatOfArms);
    EXPECT_EQ(page->GetKingdomNameLabel()->getString(), "New Name");
    page->release();
}

// The extra listener has priority 1 and so comes after the page's own. It counts the touches that
// get through to it and returns false so as not to claim them. One more count after touching the
// coat shows that the page opened the editor without swallowing the touch.
TEST_F(DescriptionTest, ATouchOnTheCoatOpensTheEditorAndGoesOnToWhatLiesBeneath) {
    KingdomScene* scene = enterKingdom();
    KingdomDescriptionTab* page = KingdomDescriptionTab::create();
    ASSERT_NE(page, nullptr);
    page->setPosition(100.f, 100.f);
    scene->addChild(page, 1000);
    int later = 0;
    auto* after = engine::EventListenerTouchOneByOne::create();
    after->onTouchBegan = [&later](engine::Touch*, engine::Event*) {
        ++later;
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(after, 1);
    harness.step();

    // Off the coat: nothing opens, and the touch goes on.
    testsupport::touchDown(engine::Vec2(105.f, 105.f));
    testsupport::touchUp(engine::Vec2(105.f, 105.f));
    EXPECT_EQ(scene->GetPopupFromStack(kSRPopupTypeCoatOfArms), nullptr);
    const int before = later;
    EXPECT_GE(before, 1);

    // The coat's position is relative to the page, so it is converted to the screen first. The
    // offset of 20 each way stays within the touch area's half sizes of 45.5 and 48.
    const engine::Vec2 coat = page->convertToWorldSpace(page->GetCoat()->getPosition()) + engine::Vec2(-20.f, 20.f);
    testsupport::touchDown(coat);
    testsupport::touchUp(coat);
    harness.runFor(0.5f);
    EXPECT_NE(scene->GetPopupFromStack(kSRPopupTypeCoatOfArms), nullptr);
    EXPECT_EQ(later, before + 1);
    // The callback refers to a local counter, so the listener has to be removed before the
    // function returns.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(after);
}

// The record is changed after the page was built, so a page that answered an event by reading it
// again could show "Renamed". With neither a touch listener nor a button menu, a friend's page
// cannot open the editor either.
TEST_F(DescriptionTest, AFriendsPageReactsToNothing) {
    ServerKingdomData record = FriendRecord();
    KingdomDescriptionTab* page = KingdomDescriptionTab::create(&record);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTouchListener(), nullptr);
    EXPECT_EQ(page->GetCoatButtonMenu(), nullptr);
    record.KingdomName = "Renamed";
    send172();
    send105(kSRPopupTypeCoatOfArms);
    EXPECT_EQ(page->GetKingdomNameLabel()->getString(), "Ada's Hold");
    // The friend's coat from the record.
    EXPECT_EQ(page->GetCoat()->GetLeftColor(), engine::Color3B(30, 60, 160));
    EXPECT_EQ(page->GetCoat()->GetIconName(), "grass.png");
}

// The finger is created on the first suggestion and kept after StopSuggesting, so a second
// suggestion shows the same object and does not add another. The target is 45 in from the right
// edge and 20 up from the bottom.
TEST_F(DescriptionTest, TheTutorialFingerPointsAtTheCoatsCorner) {
    KingdomDescriptionTab* page = KingdomDescriptionTab::create();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetFingerPointer(), nullptr);
    page->SuggestClickingOnCoatOfArmsButton();
    FingerPointer* finger = page->GetFingerPointer();
    ASSERT_NE(finger, nullptr);
    const engine::Rect coat = page->GetCoat()->getBoundingBox();
    EXPECT_EQ(finger->getPosition(), engine::Vec2(coat.getMaxX() - 45.f, coat.getMinY() + 20.f));
    EXPECT_EQ(finger->getLocalZOrder(), INT_MAX);
    page->StopSuggesting();
    page->SuggestClickingOnCoatOfArmsButton();
    EXPECT_EQ(page->GetFingerPointer(), finger);
}

// The empty configuration must be in place before the pages are created. The friend's level 12
// then finds no row and the title is empty, while the own rank label keeps its prefix and the
// space after it.
TEST_F(DescriptionTest, WithoutKingdomLevelRowsThePagesHaveNoTitleAndNoLayers) {
    DataFile empty("Config/kingdom_levels.csv", "id,kingdom_level,coat_layers,text,title\n", CellRule::kCollapseRuns);
    Config::Cleanup();
    Config::Create()->LoadKingdomLevels(empty);
    const ServerKingdomData record = FriendRecord();
    KingdomDescriptionTab* page = KingdomDescriptionTab::create(&record);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTitleLabel()->getString(), "");
    EXPECT_TRUE(page->GetCoat()->GetLayerSprites().empty());
    KingdomDescriptionTab* own = KingdomDescriptionTab::create();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetKingdomRankLabel()->getString(), T("kingdom_is") + " ");
}

TEST_F(DescriptionTest, PicturesOfTheOwnAndAFriendsPage) {
    Profile* p = profile();
    p->KingdomName = "Stonerill";
    p->CoatLeftColor = engine::Color3B(255, 0, 0);
    p->CoatRightColor = engine::Color3B(0, 0, 255);
    p->SetRetainCountForAlmanacMode(kAlmanacModeBadges, 1, -1);
    const engine::Color4B paper(240, 228, 200, 255);
    for (bool friendPage : {false, true}) {
        const ServerKingdomData record = FriendRecord();
        KingdomDescriptionTab* page =
            friendPage ? KingdomDescriptionTab::create(&record) : KingdomDescriptionTab::create();
        ASSERT_NE(page, nullptr);
        auto r = testsupport::screenshotNode(
            page, 328, 527, friendPage ? "kingdom_description_friend" : "kingdom_description_own", paper);
        // The statistics' first line at the top of its view.
        engine::ScrollView* view = page->GetScrollView();
        engine::Label* statistics = page->GetStatisticsLabel();
        const float viewTop = view->getPositionY() + view->getViewSize().height;
        // The content offset places the label's bottom edge, so adding the label's height gives
        // its top. For a view 100 high and a text 250 high, the offset must be -150 for the first
        // line to show.
        const float labelTop = view->getPositionY() + view->getContentOffset().y + statistics->getContentSize().height;
        EXPECT_FLOAT_EQ(labelTop, viewTop);
        bool ink = false;
        for (int y = static_cast<int>(viewTop) - 16; y < static_cast<int>(viewTop) && !ink; ++y)
            for (int x = 12; x < 200 && !ink; ++x) {
                engine::Color4B c = r->readPixel(x, y);
                // Well below the paper's 240 and 228, so faint blending at the edge of a letter
                // does not count as text.
                ink = c.r < 170 && c.g < 140;
            }
        EXPECT_TRUE(ink) << "no text in the top line of the statistics";
        // Nothing drawn above the view's top from the statistics: the line above is still paper
        // where the rank or name label leaves space.
        if (!friendPage) {
            // The news mark at (0.2, 0.9) of the coat button.
            engine::Node* item = page->GetCoatButtonMenu()->getChildByTag(KingdomDescriptionTab::kCoatButtonTag);
            const engine::Vec2 mark = item->convertToWorldSpace(
                engine::Vec2(item->getContentSize().width * 0.2f, item->getContentSize().height * 0.9f));
            EXPECT_TRUE(testsupport::showsFrame(rgb(*r, mark.x, mark.y), "gui_almanac_notification_01.png"));
            // The coat's halves in the profile's colours.
            const engine::Vec2 centre = page->GetCoat()->getPosition();
            EXPECT_TRUE(onlyRed(rgb(*r, centre.x - 30.f, centre.y + 30.f)));
            EXPECT_TRUE(onlyBlue(rgb(*r, centre.x + 30.f, centre.y + 30.f)));
        }
    }
}

}  // namespace kingdomtest
