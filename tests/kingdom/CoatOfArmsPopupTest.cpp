// The coat-of-arms editor on the kingdom map: its opening state, choosing icons and colours in the
// tables (empty slots too), randomize, done and close, buy more and a purchase of new colours.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CoatTestSupport.h"
#include "core/TimeTestSupport.h"
#include "core/events/ActionIntStringData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/ColorDefinition.h"
#include "data/DataFile.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "kingdom/CoatOfArmsPopup.h"
#include "kingdom/IconDataSource.h"
#include "kingdom/KingdomScene.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "platform/analytics/IFuseboxx.h"
#include "profile/CloudSaveManager.h"
#include "ui/FingerPointer.h"
#include "ui/SRScale9Node.h"
#include "ui/VRNToggle.h"
#include "village/buildings/ColorDataSource.h"

namespace kingdomtest {
namespace {

/// Keeps each coat report with its named values.
/// The coat reports as (type, icon, colours changed).
struct CoatAnalytics {
    struct Report {
        int type;
        std::string icon;
        bool coloursChanged;
    };
    /// Installs a test SDK that fills `reports`.
    explicit CoatAnalytics(Fuseboxx& fuseboxx) {
        auto* sdk = new FuseboxxImplementationTest();
        // The callback holds a pointer to this object, so the object must stay at its address and
        // outlive the SDK's use of it.
        sdk->SetOnSend([this](const FuseboxxEvent& event) {
            auto* data = dynamic_cast<FuseboxxCoatChangedData*>(event.GetVariableData());
            // An event without coat data is still recorded, with coloursChanged false.
            reports.push_back({event.GetType(), event.GetParameterValue(), data && data->mbColoursChanged});
        });
        fuseboxx.SetImplementation(sdk);
    }
    std::vector<Report> reports;
};

}  // namespace

// Fixture with a running kingdom scene and recorded coat reports. A test prepares the profile and
// the unlocked tiles first, then calls open(), and works the editor either through its handlers or
// through real taps.
class CoatPopupTest : public CoatTest {
protected:
    void SetUp() override {
        CoatTest::SetUp();
        // The cell count is a static shared by all colour rows, so the value found here is put
        // back in TearDown for the tests that follow.
        mSavedCellCount = ColorTableRow::CELL_COUNT;
        // Installed before the scene exists, so reports are caught from the scene's start.
        mpAnalytics = std::make_unique<CoatAnalytics>(*Fuseboxx::Create());
        mpScene = KingdomScene::create();
        ASSERT_NE(mpScene, nullptr);
        harness.runScene(mpScene);
        harness.runFor(1.f);
    }
    void TearDown() override {
        engine::Director::getInstance()->end();
        harness.step(0.f);
        Fuseboxx::Cleanup();
        // Comes after the analytics cleanup, because the SDK's callback writes into this object.
        mpAnalytics.reset();
        ColorTableRow::CELL_COUNT = mSavedCellCount;
        CoatTest::TearDown();
    }
    // Opens the editor and runs half a second for it to settle. The result is null if the popup is
    // not on the stack, so callers assert on it before use.
    CoatOfArmsPopup* open() {
        EXPECT_TRUE(mpScene->TryToAddPopup(kSRPopupTypeCoatOfArms, nullptr, false));
        harness.runFor(0.5f);
        return dynamic_cast<CoatOfArmsPopup*>(mpScene->GetPopupFromStack(kSRPopupTypeCoatOfArms));
    }
    // Looks only at the rows the table has in use and skips hidden cells, which fill up a partly
    // used row. An icon scrolled out of use is therefore not returned.
    static std::vector<IconTableCell*> shownIconCells(engine::TableView* table) {
        std::vector<IconTableCell*> cells;
        for (engine::TableViewCell* row : table->getCellsUsed())
            if (auto* icons = dynamic_cast<IconTableRow*>(row))
                for (IconTableCell* cell : icons->GetCells())
                    if (cell->isVisible()) cells.push_back(cell);
        return cells;
    }
    // Returns all framed names, so comparing with a list of one catches a missing frame, a wrong
    // one and a second one.
    static std::vector<std::string> framedIcons(engine::TableView* table) {
        std::vector<std::string> names;
        for (IconTableCell* cell : shownIconCells(table))
            if (cell->IsSelected()) names.push_back(cell->GetName());
        return names;
    }
    // Works on a hidden table too, since it checks the cell's own visibility and not that of the
    // table.
    static std::vector<ColorTableCell*> framedColours(engine::TableView* table) {
        std::vector<ColorTableCell*> cells;
        for (engine::TableViewCell* row : table->getCellsUsed())
            if (auto* colours = dynamic_cast<ColorTableRow*>(row))
                for (ColorTableCell* cell : colours->GetCells())
                    if (cell->isVisible() && cell->IsSelected()) cells.push_back(cell);
        return cells;
    }
    /// The centre of cell k of a row, in the row's coordinates.
    static engine::Vec2 cellPoint(int k) { return engine::Vec2(15.f + 70.f * k + 35.f, 2.5f + 35.f); }
    /// Tiles of the sample that the catalogue offers, lowest almanac order first.
    void unlockTiles(std::set<int32_t> ids) { profile()->UnlockedPuzzles = std::move(ids); }
    /// Coat colours beyond the sample's, each "id,r,g,b,unlocked,order,default,group".
    void addCoatColours(const std::string& rows) {
        // The text goes through the normal loader, with a header line first. The rows are added to
        // the sample's colours and do not replace them.
        DataFile file("Config/coat_colors.csv", "header\n" + rows, CellRule::kCollapseRuns);
        mpConfig->LoadCoatOfArmsColors(file);
    }

    timetest::ManagedTime time;
    KingdomScene* mpScene = nullptr;
    std::unique_ptr<CoatAnalytics> mpAnalytics;
    int mSavedCellCount = 0;
};

TEST_F(CoatPopupTest, OpensOnTheIconTabWithTheProfilesChoiceFramed) {
    // Tile 3 has to be among the unlocked ones, as the profile's icon can only be framed if the
    // catalogue offers it.
    unlockTiles({1, 2, 3, 4, 5, 6, 7});
    profile()->CoatIconName = mpConfig->GetGlobalPuzzleDefinition(3)->GetPngNameForDefaultGraphic();
    profile()->CoatLeftColor = engine::Color3B(30, 60, 160);
    profile()->CoatRightColor = engine::Color3B(240, 200, 60);
    CoatOfArmsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    // Six cells to a row make the cell positions used in these tests run from 0 to 5.
    EXPECT_EQ(ColorTableRow::CELL_COUNT, 6);
    EXPECT_TRUE(popup->GetIconTab()->isOn());
    EXPECT_FALSE(popup->GetLeftColorTab()->isOn());
    EXPECT_FALSE(popup->GetRightColorTab()->isOn());
    EXPECT_TRUE(popup->GetIconTable()->isVisible());
    EXPECT_FALSE(popup->GetLeftColorTable()->isVisible());
    EXPECT_FALSE(popup->GetRightColorTable()->isVisible());
    EXPECT_EQ(framedIcons(popup->GetIconTable()), std::vector<std::string>{profile()->CoatIconName});
    // The colour tables are still hidden here, yet their selection is already framed, so switching
    // tabs later needs no further choice.
    ASSERT_EQ(framedColours(popup->GetLeftColorTable()).size(), 1u);
    EXPECT_EQ(framedColours(popup->GetLeftColorTable())[0]->getColor(), profile()->CoatLeftColor);
    ASSERT_EQ(framedColours(popup->GetRightColorTable()).size(), 1u);
    EXPECT_EQ(framedColours(popup->GetRightColorTable())[0]->getColor(), profile()->CoatRightColor);

    // The header's small coat shows the profile's coat.
    EXPECT_EQ(popup->GetCoat()->GetLeftBackdrop()->getColor(), profile()->CoatLeftColor);

    auto picture = testsupport::screenshotRunningScene("coat_editor");
    // The selection frame around the profile's icon: its border in the frame's colour, the icon
    // inside it.
    IconTableCell* framed = nullptr;
    for (IconTableCell* cell : shownIconCells(popup->GetIconTable()))
        if (cell->IsSelected()) framed = cell;
    ASSERT_NE(framed, nullptr);
    // A point 4 in from the frame's corner lies on its border; further in, the icon would be hit
    // instead.
    const engine::Vec2 frameCorner = framed->GetSelectionFrame()->convertToWorldSpace(engine::Vec2(4.f, 4.f));
    EXPECT_TRUE(testsupport::showsFrame(rgb(*picture, frameCorner.x, frameCorner.y), "tile_border_01.png"));
    const engine::Vec2 iconCentre = framed->GetIcon()->convertToWorldSpace(engine::Vec2(
        framed->GetIcon()->getContentSize().width / 2.f, framed->GetIcon()->getContentSize().height / 2.f));
    EXPECT_TRUE(testsupport::showsFrame(rgb(*picture, iconCentre.x, iconCentre.y), profile()->CoatIconName));

    // The tab and table states are checked directly after the handler; the frame that follows is
    // needed only for the picture.
    popup->onLeftColorButtonClicked();
    EXPECT_TRUE(popup->GetLeftColorTab()->isOn());
    EXPECT_FALSE(popup->GetIconTab()->isOn());
    EXPECT_TRUE(popup->GetLeftColorTable()->isVisible());
    EXPECT_FALSE(popup->GetIconTable()->isVisible());
    harness.step();
    auto colours = testsupport::screenshotRunningScene("coat_editor_colours");
    // The first colour cell shows the first unlocked colour, times the pale tile.
    auto* row = dynamic_cast<ColorTableRow*>(popup->GetLeftColorTable()->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    ColorTableCell* first = row->GetCells()[0];
    const engine::Vec2 inside = first->convertToWorldSpace(engine::Vec2(35.f, 35.f));
    // The tile's own shading is multiplied into the tint, so the pixel is not exactly the cell's
    // colour. Only the order of the channels is compared.
    const engine::Color3B shown = rgb(*colours, inside.x, inside.y);
    EXPECT_GT(shown.r, shown.g);  // the sample's first colour is 180, 30, 30
    EXPECT_GT(shown.r, shown.b);
}

TEST_F(CoatPopupTest, AnEmptySlotOfTheLastRowChangesNothingAlsoAfterScrolling) {
    // 1 emblem + 25 tiles: five rows, the last holding two icons; the view shows about three.
    unlockTiles({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 23, 24, 25, 28, 29, 34});
    CoatOfArmsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    engine::TableView* table = popup->GetIconTable();
    // With six in a row, 26 icons fill four rows (0 to 23) and leave indices 24 and 25 for row 4.
    ASSERT_EQ(popup->GetIconSource()->GetCatalogue().size(), 26u);
    const std::string before = popup->GetIconSource()->GetSelectedName();
    EXPECT_EQ(before, "coat_srlogo.png");

    // Row 4 is beyond the three or so rows in view, so the table must be scrolled and given a
    // frame before cellAtIndex can return it.
    table->setContentOffset(table->maxContainerOffset());
    harness.step();
    engine::TableViewCell* last = table->cellAtIndex(4);
    ASSERT_NE(last, nullptr);
    // Slot 4 of row 4 is index 4 * 6 + 4 = 28, past the last icon at 25. The touch must leave both
    // the selection and the shown coat as they were.
    popup->tableCellTouched(table, last, cellPoint(4));
    EXPECT_EQ(popup->GetIconSource()->GetSelectedName(), before);
    EXPECT_EQ(popup->GetCoat()->GetIconSprite()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(before));

    // A real icon of that row is chosen, and a later miss keeps it framed.
    popup->tableCellTouched(table, last, cellPoint(1));
    // Slot 1 of row 4 is index 4 * 6 + 1 = 25, the last icon of the catalogue.
    const std::string chosen = popup->GetIconSource()->GetCatalogue()[25]->msName;
    EXPECT_EQ(popup->GetIconSource()->GetSelectedName(), chosen);
    popup->tableCellTouched(table, last, cellPoint(5));
    EXPECT_EQ(framedIcons(table), std::vector<std::string>{chosen});
    EXPECT_EQ(popup->GetIconSource()->GetSelectedName(), chosen);

    // The colour table: three colours in one row; slot 4 is empty.
    popup->onLeftColorButtonClicked();
    engine::TableView* left = popup->GetLeftColorTable();
    const engine::Color3B colour = popup->GetLeftColorSource()->GetSelectedColor();
    popup->tableCellTouched(left, left->cellAtIndex(0), cellPoint(4));
    EXPECT_EQ(popup->GetLeftColorSource()->GetSelectedColor(), colour);
    // Slot 2 is the third and last colour; choosing it changes the selection and recolours the
    // left half of the shown coat in the same call.
    popup->tableCellTouched(left, left->cellAtIndex(0), cellPoint(2));
    EXPECT_EQ(popup->GetLeftColorSource()->GetSelectedColor(), engine::Color3B(240, 200, 60));
    EXPECT_EQ(popup->GetCoat()->GetLeftBackdrop()->getColor(), engine::Color3B(240, 200, 60));
    // The frame moved to the new colour and did not stay on the old one as well.
    ASSERT_EQ(framedColours(left).size(), 1u);
}

TEST_F(CoatPopupTest, RandomizePicksEachEntryByTheRoundingRule) {
    // One icon: always it.
    unlockTiles({});
    CoatOfArmsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    int changes = 0;
    // Counts the coat-changed events, to show that each press of randomize sends one.
    VRNEventListenerFunctional counter([&](VRNEventListenerFunctional*, const VRNEvent*) {
        ++changes;
        return false;
    });
    registerListener(&counter, kVRNEventChangedCoatOfArms);
    // A fixed seed for the drand48 family makes the random choices repeat from run to run.
    srand48(7);
    for (int i = 0; i < 20; ++i) {
        popup->randomizeButtonClicked();
        EXPECT_EQ(popup->GetIconSource()->GetSelectedName(), "coat_srlogo.png");
    }
    // One event for each press, even though the single icon could not change.
    EXPECT_EQ(changes, 20);
    // The popup is closed and reopened, so the second part works with a catalogue that includes
    // tile 2.
    mpScene->RemoveAllPopups();
    harness.runFor(0.5f);

    // Two icons: each about half of the time; three colours: the middle one about half, the ends a
    // quarter each.
    unlockTiles({2});
    popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetIconSource()->GetCatalogue().size(), 2u);
    srand48(11);
    int emblem = 0, middle = 0;
    const int runs = 400;
    for (int i = 0; i < runs; ++i) {
        popup->randomizeButtonClicked();
        if (popup->GetIconSource()->GetSelectedName() == "coat_srlogo.png") ++emblem;
        // Rounding a random number from 0 to 1 times (count - 1) gives uneven shares: with three
        // colours the product runs from 0 to 2, and 0.5 to 1.5 rounds to the middle one, half of
        // the range.
        if (popup->GetLeftColorSource()->GetSelectedColor() == engine::Color3B(30, 60, 160)) ++middle;
    }
    // 400 runs give 200 expected and 160 to 240 accepted. The standard deviation is 10, so chance
    // rarely leaves that range, while an even choice among three colours would give about 133 and
    // fail.
    EXPECT_NEAR(emblem, runs / 2, runs / 10);
    EXPECT_NEAR(middle, runs / 2, runs / 10);
    EXPECT_EQ(popup->GetCoat()->GetLeftBackdrop()->getColor(), popup->GetLeftColorSource()->GetSelectedColor());
    // The listener is a local object that refers to local variables, so it is taken off before
    // they go out of scope.
    unregisterListener(&counter, kVRNEventChangedCoatOfArms);

    // An empty list has no valid index, and -1 says so.
    EXPECT_EQ(CoatOfArmsPopup::RandomIndex(0), -1);
}

TEST_F(CoatPopupTest, DoneStoresTheChoiceAndReportsOnlyANewIcon) {
    unlockTiles({2});
    Profile* p = profile();
    // The starting choice is fixed to the emblem and the first colour, so each later pick is known
    // to be a change or not.
    p->CoatIconName = "coat_srlogo.png";
    p->CoatLeftColor = engine::Color3B(180, 30, 30);
    p->CoatRightColor = engine::Color3B(180, 30, 30);

    // Colours only: stored, no report.
    CoatOfArmsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    // The table passed in decides which choice changes, so a colour can be picked while the icon
    // tab is still open.
    popup->tableCellTouched(popup->GetLeftColorTable(), popup->GetLeftColorTable()->cellAtIndex(0), cellPoint(1));
    popup->onDoneButtonClicked();
    harness.runFor(0.5f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeCoatOfArms), nullptr);
    EXPECT_EQ(p->CoatLeftColor, engine::Color3B(30, 60, 160));
    EXPECT_EQ(p->CoatRightColor, engine::Color3B(180, 30, 30));
    EXPECT_TRUE(mpAnalytics->reports.empty());
    // Reads the stored profile to show that Done also writes the save. The green value 60 belongs
    // to the new colour; the old one had 30.
    EXPECT_NE(CloudSaveManager::GetInstance()->readSave("profile.vrn").find("\"CoatLeftColorG\": 60"),
              std::string::npos);

    // A new icon alone, then a new icon with a colour.
    for (bool withColour : {false, true}) {
        // The first round takes the icon at index 1, tile 2, as the profile holds the emblem. The
        // second goes back to the emblem at index 0, which is then the new icon.
        popup = open();
        ASSERT_NE(popup, nullptr);
        const std::string icon = popup->GetIconSource()->GetCatalogue()[withColour ? 0 : 1]->msName;
        popup->tableCellTouched(popup->GetIconTable(), popup->GetIconTable()->cellAtIndex(0),
                                cellPoint(withColour ? 0 : 1));
        if (withColour)
            popup->tableCellTouched(popup->GetRightColorTable(), popup->GetRightColorTable()->cellAtIndex(0),
                                    cellPoint(2));
        popup->onDoneButtonClicked();
        harness.runFor(0.5f);
        // Calling back() on an empty vector is undefined, so the test stops here if no report
        // came.
        ASSERT_FALSE(mpAnalytics->reports.empty());
        const CoatAnalytics::Report& report = mpAnalytics->reports.back();
        EXPECT_EQ(report.type, kFuseboxxEventCoatChanged);
        EXPECT_EQ(report.icon, icon);
        EXPECT_EQ(report.coloursChanged, withColour);
        EXPECT_EQ(p->CoatIconName, icon);
    }
    // One report for each new icon and none for the change of colours at the start.
    EXPECT_EQ(mpAnalytics->reports.size(), 2u);
}

TEST_F(CoatPopupTest, CloseAfterRandomizeLeavesTheProfileAndOtherCoatsAlone) {
    unlockTiles({2, 3, 4});
    Profile* p = profile();
    p->CoatIconName = "coat_srlogo.png";
    p->CoatLeftColor = engine::Color3B(180, 30, 30);
    p->CoatRightColor = engine::Color3B(30, 60, 160);
    CoatOfArms* other = CoatOfArms::createUsingProfileData(false);
    ASSERT_NE(other, nullptr);
    // Retained because frames run while the test still uses this coat; the release at the end
    // gives the reference back.
    other->retain();
    CoatOfArmsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    srand48(3);
    for (int i = 0; i < 5; ++i) popup->randomizeButtonClicked();
    popup->onCloseButtonClicked();
    harness.runFor(0.5f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeCoatOfArms), nullptr);
    // Randomized choices stay inside the popup until Done, so closing it leaves the profile's
    // three values as they were.
    EXPECT_EQ(p->CoatIconName, "coat_srlogo.png");
    EXPECT_EQ(p->CoatLeftColor, engine::Color3B(180, 30, 30));
    EXPECT_EQ(p->CoatRightColor, engine::Color3B(30, 60, 160));
    // The refresh takes the coat's look from the profile again; had randomize written there, the
    // left colour would now differ.
    other->refresh();
    EXPECT_EQ(other->GetLeftBackdrop()->getColor(), engine::Color3B(180, 30, 30));
    EXPECT_TRUE(mpAnalytics->reports.empty());
    other->release();
}

TEST_F(CoatPopupTest, BuyMoreRowsAndANewColourGroupWhileOpen) {
    // Six colours and a group still sold: the buy-more cell alone in a second row.
    addCoatColours("7,200,200,200,1,7,0,1\n8,90,90,90,1,8,0,1\n9,10,200,10,1,9,0,1\n");
    // The sample's three colours and the three added ones fill one row exactly, which pushes the
    // buy-more cell into the next.
    ASSERT_EQ(mpConfig->GetUnlockedCoatColors().size(), 6u);
    // The sample's store sells coat groups 2 and 3 (offers 10 and 11); offer 31 opens in village 1.
    ASSERT_EQ(mpConfig->GetIAPCoatColourGroups(), (std::vector<int>{2, 3}));
    mpConfig->UnlockInAppsForVillageID(1);
    CoatOfArmsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    popup->onRightColorButtonClicked();
    ColorDataSource* source = popup->GetRightColorSource();
    engine::TableView* table = popup->GetRightColorTable();
    EXPECT_TRUE(source->IsBuyMore());
    // Six colours and the buy-more cell make seven cells, and at six to a row that needs two rows.
    ASSERT_EQ(source->numberOfCellsInTableView(table), 2);
    harness.step();
    auto* second = dynamic_cast<ColorTableRow*>(table->cellAtIndex(1));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->GetCells()[0]->isVisible());
    EXPECT_TRUE(second->GetCells()[0]->IsBuyMore());
    for (size_t k = 1; k < second->GetCells().size(); ++k) EXPECT_FALSE(second->GetCells()[k]->isVisible()) << k;

    // The buy-more cell asks the scene for offer 31 (active in the sample).
    int offer = 0;
    std::string source294;
    VRNEventListenerFunctional buyMore([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        // An event with another kind of payload leaves offer at 0, and the check below would then
        // fail.
        if (auto* data = event->GetDataAs<ActionIntStringData>()) {
            offer = data->miValue;
            source294 = data->msText;
        }
        return false;
    });
    registerListener(&buyMore, kVRNEventBuyMoreButtonPressed);
    const engine::Color3B before = source->GetSelectedColor();
    // Slot 0 of row 1 is index 6, just past the last colour. Unlike an empty slot it sends an
    // event, but like one it leaves the chosen colour alone.
    popup->tableCellTouched(table, second, cellPoint(0));
    EXPECT_EQ(offer, 31);
    EXPECT_EQ(source294, "paint popup");
    EXPECT_EQ(source->GetSelectedColor(), before);
    unregisterListener(&buyMore, kVRNEventBuyMoreButtonPressed);

    // Group 2 bought: the list grows, group 3 keeps the buy-more cell; then group 3 too: it goes.
    mpConfig->UnlockCoatOfArmsColorGroup(2);
    // Unlocking the group changes only the configuration; this event is what makes the open popup
    // load its colours again.
    sendEvent(new VRNEvent("in app bought", kVRNEventInAppBought));
    EXPECT_EQ(popup->GetLeftColorSource()->GetColors().size(), 8u);
    EXPECT_TRUE(popup->GetLeftColorSource()->IsBuyMore());
    mpConfig->UnlockCoatOfArmsColorGroup(3);
    sendEvent(new VRNEvent("in app bought", kVRNEventInAppBought));
    // Both sources must have been refreshed, although only the right colour's tab is open.
    for (ColorDataSource* each : {popup->GetLeftColorSource(), popup->GetRightColorSource()}) {
        EXPECT_EQ(each->GetColors().size(), 9u);
        EXPECT_FALSE(each->IsBuyMore());
        // Nine colours need two rows, and a buy-more cell as a tenth would need two as well, so
        // the row count alone would not show that it is gone.
        EXPECT_EQ(each->numberOfCellsInTableView(nullptr), 2);
    }
    harness.step();
    auto* row = dynamic_cast<ColorTableRow*>(table->cellAtIndex(1));
    ASSERT_NE(row, nullptr);
    // Slot 1 of row 1 is index 7, the eighth colour, matching the order value 8 given to this
    // colour above.
    EXPECT_EQ(row->GetCells()[1]->getColor(), engine::Color3B(90, 90, 90));
    EXPECT_TRUE(row->GetCells()[2]->isVisible());
    EXPECT_FALSE(row->GetCells()[2]->IsBuyMore());
    // The nine colours end at slot 2, index 8; with nothing left to sell, the next slot stays
    // hidden.
    EXPECT_FALSE(row->GetCells()[3]->isVisible());
}

TEST_F(CoatPopupTest, APressShrinksOnlyTheCellUnderTheFinger) {
    unlockTiles({2, 3});
    CoatOfArmsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    auto* row = dynamic_cast<IconTableRow*>(popup->GetIconTable()->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    // The cell is found from the touch point within the row. Its container is scaled and not the
    // cell, and its neighbours keep their size.
    popup->tableCellHighlight(popup->GetIconTable(), row, cellPoint(1));
    for (size_t k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(row->GetCells()[k]->GetContainer()->getScale(), k == 1 ? 0.95f : 1.f) << k;
    popup->tableCellUnhighlight(popup->GetIconTable(), row, cellPoint(1));
    for (size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(row->GetCells()[k]->GetContainer()->getScale(), 1.f) << k;

    auto* colours = dynamic_cast<ColorTableRow*>(popup->GetLeftColorTable()->cellAtIndex(0));
    ASSERT_NE(colours, nullptr);
    popup->tableCellHighlight(popup->GetLeftColorTable(), colours, cellPoint(2));
    // Colour cells have a scale of their own, so the constant is used here in place of the icons'
    // 0.95.
    EXPECT_FLOAT_EQ(colours->GetCells()[2]->GetContainer()->getScale(), ColorTableCell::kHighlightScale);
    EXPECT_FLOAT_EQ(colours->GetCells()[0]->GetContainer()->getScale(), 1.f);
    popup->tableCellUnhighlight(popup->GetLeftColorTable(), colours, cellPoint(2));
    EXPECT_FLOAT_EQ(colours->GetCells()[2]->GetContainer()->getScale(), 1.f);
}

TEST_F(CoatPopupTest, TapsOnTheScreenChooseAnIconAndSwitchTabs) {
    unlockTiles({2, 3});
    CoatOfArmsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    auto* row = dynamic_cast<IconTableRow*>(popup->GetIconTable()->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    IconTableCell* third = row->GetCells()[2];
    // A tap at world coordinates passes through the real touch handling, which the tests calling
    // tableCellTouched directly leave out.
    testsupport::tap(third->convertToWorldSpace(engine::Vec2(35.f, 35.f)));
    harness.step();
    EXPECT_EQ(popup->GetIconSource()->GetSelectedName(), third->GetName());
    EXPECT_EQ(framedIcons(popup->GetIconTable()), std::vector<std::string>{third->GetName()});
    EXPECT_EQ(popup->GetCoat()->GetIconSprite()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(third->GetName()));

    // The right colour's tab, by a tap on it.
    VRNToggle* tab = popup->GetRightColorTab();
    // The tap aims at the middle of the tab, half its width and height, turned into world
    // coordinates.
    testsupport::tap(
        tab->convertToWorldSpace(engine::Vec2(tab->getContentSize().width / 2.f, tab->getContentSize().height / 2.f)));
    harness.step();
    EXPECT_TRUE(tab->isOn());
    EXPECT_FALSE(popup->GetIconTab()->isOn());
    // One tap must switch three things together: the tab states, the newly shown table and the one
    // now hidden.
    EXPECT_TRUE(popup->GetRightColorTable()->isVisible());
    EXPECT_FALSE(popup->GetIconTable()->isVisible());
}

TEST_F(CoatPopupTest, TheTutorialFingerPointsAtRandomize) {
    CoatOfArmsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    // The finger is created by the first suggestion, so a popup opened without the tutorial has
    // none.
    EXPECT_EQ(popup->GetFingerPointer(), nullptr);
    popup->SuggestClickingRandomize();
    FingerPointer* finger = popup->GetFingerPointer();
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->getParent(), popup);
    popup->StopSuggesting();
    popup->SuggestClickingRandomize();
    // A second suggestion after stopping uses the same finger again and does not add another to
    // the popup.
    EXPECT_EQ(popup->GetFingerPointer(), finger);
}

}  // namespace kingdomtest
