// The tile description page: its lines, prices, research start, speed-up, purchase, active toggle,
// touches, and two pictures of it.

#include <algorithm>
#include <string>
#include <vector>

#include "AlmanacTestSupport.h"
#include "almanac/AlmanacEvents.h"
#include "almanac/PuzzleDiscoveryPopup.h"
#include "almanac/PuzzlepediaDescriptionTab.h"
#include "board/GameRuleset.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/VRNEventType.h"
#include "data/DataFile.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/AnalyticsLines.h"
#include "harness/EventLog.h"
#include "harness/Screenshot.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/PuzzleResearchedData.h"
#include "ui/EntityBubble.h"
#include "ui/FingerPointer.h"
#include "ui/PuzzleToResourceBubble.h"
#include "ui/ResourceCounter.h"
#include "ui/VRNToggle.h"
#include "ui/popups/PopupFrame.h"

namespace almanactest {
namespace {

using Tab = PuzzlepediaDescriptionTab;

constexpr int kGrass = 2;     // unlocks 45 with 4 long chains
constexpr int kOffered = 45;  // runes, unlocked by grass
// The tile whose research the tests start, speed up and suggest. MakeResearchable gives it its
// price.
constexpr int kResearched = 40;
constexpr float kWidth = 314.205f;
constexpr float kHeight = 522.f;

/// Every label under the node with its world y, top first.
struct Line {
    std::string text;
    // World height of the label's lower left corner, not of its middle. A larger value is higher
    // on the screen.
    float y;
};
// Walks the tree depth first and takes labels nested in other labels too. Visibility is not looked
// at, so a hidden label counts as text; a null node adds nothing.
void CollectTexts(const engine::Node* node, std::vector<Line>& out) {
    if (!node) return;
    if (const auto* label = dynamic_cast<const engine::Label*>(node))
        out.push_back({label->getString(), label->convertToWorldSpace(engine::Vec2(0.f, 0.f)).y});
    for (const engine::Node* child : node->getChildren()) CollectTexts(child, out);
}
std::vector<Line> Texts(const engine::Node* node) {
    std::vector<Line> lines;
    CollectTexts(node, lines);
    // The sort is stable, so labels at the same height keep the order of the tree.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.y > b.y; });
    return lines;
}
// Compares whole strings: looking for "5" does not count a label reading "50".
int CountText(const engine::Node* node, const std::string& text) {
    int n = 0;
    for (const Line& line : Texts(node)) n += line.text == text;
    return n;
}
// Gives the topmost match when the list comes from Texts, or null. The pointer refers into the
// given vector, so that vector has to be a named one that outlives it.
const Line* FindText(const std::vector<Line>& lines, const std::string& text) {
    for (const Line& line : lines)
        if (line.text == text) return &line;
    return nullptr;
}
// Expected texts are looked up by key, so the checks do not depend on the wording of the texts.
std::string T(const char* key) { return popupframe::Text(key); }

// Returns the first node of the kind, the given node itself included, depth first and in child
// order. Null when there is none or when the start is null, which lets a test search a menu that
// may be absent.
template <class Kind>
Kind* FindNode(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* found = dynamic_cast<Kind*>(node)) return found;
    for (engine::Node* child : node->getChildren())
        if (Kind* found = FindNode<Kind>(child)) return found;
    return nullptr;
}

// The middle of the node's content box in world space. It is worked out from the size and not from
// the position, so the anchor point does not have to be considered.
engine::Vec2 Centre(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

// Puts the page into a running village scene in which grass is discovered and tile 45 can be
// bought through it. Tests change the tile definitions, the profile and the village's stock first
// and then call Show, because a page reflects the state it was filled with. Callbacks are called
// directly in place of button taps, while Touch goes through the page's own touch handler.
class PuzzlepediaDescriptionTabTest : public AlmanacTest {
protected:
    void SetUp() override {
        AlmanacTest::SetUp();
        auto* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("Atlases/puzzles.plist");
        frames->addSpriteFramesWithFile("Atlases/resources.plist");
        // Shaders are created only when no manager exists yet, and the flag makes TearDown remove
        // only what was created here.
        mbOwnShaders = CustomShaderManager::GetInstance() == nullptr;
        if (mbOwnShaders) CustomShaderManager::Create();
        // The profile's own resources and the hidden-resource placeholder.
        DataFile extra("Config/resource_def.csv",
                       "header\n31,1,Workers,menu_ico_workers_02.png\n99,1,Any,gui_coins.png\n",
                       CellRule::kCollapseRuns);
        // Adds two rows that tests rely on: 31, whose counter is not consumed by a touch, and 99,
        // which stands in for a resource the player cannot see yet.
        mpConfig->LoadResourceDefinitions(extra);
        // Resources 1 to 12 and 31 are visible, so prices show their own icons. A test that wants
        // the placeholder erases an id from this set.
        for (int id = 1; id <= 12; ++id) profile()->VisibleResources.insert(id);
        profile()->VisibleResources.insert(31);
        mpVillageScene = VillageTestScene::create(village());
        harness().runScene(mpVillageScene);
        harness().runFor(0.1f);
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        // Finishes the transaction that the scene change may have opened, so that a test's own
        // saves are not made inside it.
        if (store->isSceneTransitionTransactionInProgress()) store->finishSceneTransitionTransaction();
        // Written straight into the set, because UnlockPuzzle can open a discovery popup and leave
        // the tile locked until it is tapped.
        profile()->UnlockedPuzzles.insert(kGrass);
        // Next-level tiles on fields, so that the grass's next tile can be bought.
        village()->GetGameRuleset()->SetIsNextSpawnUnlockedAlways(true);
    }
    void TearDown() override {
        // The page goes first, while the shaders and the base set-up still exist. A test that
        // replaces the running scene has to set mpPage to null, since the page has left with the
        // old scene.
        if (mpPage) mpPage->removeFromParentAndCleanup(true);
        if (mbOwnShaders) CustomShaderManager::Cleanup();
        AlmanacTest::TearDown();
    }

    PuzzleDefinition* Tile(int id) const { return mpConfig->GetGlobalPuzzleDefinition(id); }

    /// A page on the running scene, input on, showing the tile.
    Tab* Show(int id, VillageDefinition* with) {
        // A second call replaces the page, so pointers to the earlier page, its menu, counters or
        // toggle are no longer valid.
        if (mpPage) mpPage->removeFromParentAndCleanup(true);
        mpPage = Tab::create(with, kWidth, kHeight);
        mpPage->setPosition(702.8975f, 320.f);
        // Uses the running scene and not mpVillageScene, so that a page can also be shown after a
        // test has moved to a scene without a village.
        engine::Director::getInstance()->getRunningScene()->addChild(mpPage, 50);
        mpPage->SetInputEnabled(true);
        mpPage->FillWithPuzzle(Tile(id));
        return mpPage;
    }
    Tab* Show(int id) { return Show(id, village()); }

    /// Tile 40 researchable with the given price in the village's stock.
    void MakeResearchable(const std::vector<std::pair<int, int>>& price) {
        PuzzleDefinition* tile = Tile(kResearched);
        // The getter is const and AddResearchPrice adds to what is there, so the map is cleared
        // through a cast. Without this, entries from the configuration or from an earlier pass of
        // a loop would stay in the price.
        auto& prices = const_cast<std::map<int, int>&>(tile->GetResearchPrices());
        prices.clear();
        for (const auto& [id, amount] : price) tile->AddResearchPrice(id, amount);
        // The stock is not touched here; a test that needs the price to be covered or short sets
        // the quantities itself.
        profile()->UnlockedPuzzles.insert(kResearched);
        profile()->SetPuzzleResearchStatus(kResearched, kResearchStatusNotStarted);
    }

    bool Touch(engine::Vec2 world) {
        engine::Touch touch;
        // The touch takes interface coordinates, so the world point is converted first.
        const engine::Vec2 ui = engine::Director::getInstance()->convertToUI(world);
        touch.setTouchInfo(0, ui.x, ui.y);
        // Only the beginning of a touch is sent. A bubble it opens therefore stays until the test
        // ends the touch or begins another one.
        const bool taken = mpPage->onTouchBegan(&touch, nullptr);
        return taken;
    }

    VillageTestScene* mpVillageScene = nullptr;
    // The page of the last Show, or null when there is none or it has left with its scene.
    Tab* mpPage = nullptr;
    bool mbOwnShaders = false;
};

// ---- lines ---------------------------------------------------------------------------------------------

TEST_F(PuzzlepediaDescriptionTabTest, LineKindsShowTheirTextsOrTheUnknownText) {
    struct Case {
        Tab::DescriptionLines kind;
        const char* text;
        // For the workers line this chooses between all workers and none. For the other kinds it
        // says whether the text is known, and only the unlocked-by line shows its own text even
        // when it is false.
        bool flag;
        std::string shown;
    };
    // Has to outlive the loop, because the cases keep pointers into this string.
    const std::string frame = Tile(kGrass)->GetPngNameForDefaultGraphic();
    for (const Case& c : {Case{Tab::kDescriptionLineWorkers, "pf_1", true, T("puzzle_info_allworkers")},
                          Case{Tab::kDescriptionLineWorkers, "pf_1", false, T("puzzle_info_noworkers")},
                          Case{Tab::kDescriptionLineText, "pf_1", true, T("pf_1")},
                          Case{Tab::kDescriptionLineText, "pf_1", false, T("puzzle_info_unknown")},
                          Case{Tab::kDescriptionLineExperience, "5", true, "5"},
                          Case{Tab::kDescriptionLineExperience, "5", false, T("puzzle_info_unknown")},
                          Case{Tab::kDescriptionLineUnlocks, frame.c_str(), true, T("puzzle_info_unlock2")},
                          Case{Tab::kDescriptionLineUnlocks, frame.c_str(), false, T("puzzle_info_unknown")},
                          Case{Tab::kDescriptionLineUnlockedBy, frame.c_str(), false, T("puzzle_unlocked_2")}}) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.flag ? " known" : " unknown"));
        engine::Node* line = Tab::CreateDescriptionLine(c.kind, 300.f, c.text, c.flag);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(CountText(line, c.shown), 1);
        EXPECT_EQ(line->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        if (c.kind == Tab::kDescriptionLineWorkers) {
            EXPECT_EQ(CountText(line, T("pf_1")), 0) << "kind 0 ignores it";
        }
        if (c.kind == Tab::kDescriptionLineUnlockedBy) {
            EXPECT_EQ(CountText(line, T("puzzle_info_unknown")), 0) << "never on a kind 3 line";
        }
    }
    // The property keys by bit; anything else is empty.
    const std::vector<std::pair<int, std::string>> keys = {{1, "pf_1"},   {2, "pf_2"},    {4, "pf_3"},
                                                           {8, "pf_4"},   {16, "pf_5"},   {32, "pf_57"},
                                                           {64, "pf_67"}, {128, "pf_65"}, {3, ""}};
    // The last entry, 3, sets two bits at once and so matches no single property, which gives the
    // empty key.
    for (const auto& [bit, key] : keys) EXPECT_EQ(Tab::GetStringFromProperty(static_cast<SpecialProperty>(bit)), key);
}

TEST_F(PuzzlepediaDescriptionTabTest, TheFieldStacksTheTilesLinesInTheirOrder) {
    PuzzleDefinition* grass = Tile(kGrass);
    // "-1" is the mark for no description and is skipped. "-10" merely begins with the same
    // characters, so it shows that the whole key is compared and not its start.
    grass->AddDescription("-1");
    grass->AddDescription("-10");
    grass->SetSpecialProperties(RatAttractor | WolfRepeller);
    auto* field = Tab::PuzzlepediaDescriptionTextField::create(grass, engine::Size(300.f, 297.f));
    ASSERT_NE(field, nullptr);
    engine::Node* content = field->createContent();
    const std::vector<Line> lines = Texts(content);
    EXPECT_EQ(CountText(content, "-1"), 0) << "a \"-1\" key adds no line";
    // The key has no text of its own here and appears as it is written, which is why the plain key
    // is counted.
    EXPECT_EQ(CountText(content, "-10"), 1) << "a longer key is a line";
    // The two properties are bits 1 and 8, with the keys pf_1 and pf_4, so the first has to stand
    // higher.
    const Line* rats = FindText(lines, T("pf_1"));
    const Line* wolves = FindText(lines, T("pf_4"));
    ASSERT_TRUE(rats && wolves);
    EXPECT_GT(rats->y, wolves->y) << "lower bits read first";
    const Line* first = FindText(lines, T(grass->GetDescriptions().front().c_str()));
    ASSERT_NE(first, nullptr);
    EXPECT_GT(wolves->y, first->y) << "the properties above the descriptions";
    EXPECT_EQ(CountText(content, T("puzzle_info_unlock")), 1) << "45 is not discovered yet";
    // Together with the checks above this fixes the order from the top: the unlock line, the
    // properties, then the descriptions.
    EXPECT_GT(FindText(lines, T("puzzle_info_unlock"))->y, rats->y);

    profile()->UnlockedPuzzles.insert(kOffered);
    // createContent builds its lines from the current profile, so a second call shows the change
    // without a new field.
    EXPECT_EQ(CountText(field->createContent(), T("puzzle_info_unlock")), 0) << "a discovered next tile";
}

TEST_F(PuzzlepediaDescriptionTabTest, AnUndiscoveredTileThatCannotBeBoughtHidesItsTexts) {
    profile()->UnlockedPuzzles.erase(kGrass);  // no source: not buyable
    PuzzleDefinition* offered = Tile(kOffered);
    // Exactly one property is set, which the count of expected lines below relies on.
    offered->SetSpecialProperties(WolfRepeller);
    ASSERT_FALSE(Tab::AreTextsKnown(offered));
    auto* field = Tab::PuzzlepediaDescriptionTextField::create(offered, engine::Size(300.f, 190.f));
    engine::Node* content = field->createContent();
    // One unknown text for each description, one for the single property and one more if the tile
    // gives experience. Two descriptions with experience would make 2 + 1 + 1 = 4.
    const int lines = static_cast<int>(offered->GetDescriptions().size()) + 1 + (offered->GetExp() > 0 ? 1 : 0);
    EXPECT_EQ(CountText(content, T("puzzle_info_unknown")), lines);
    EXPECT_EQ(CountText(content, T("pf_4")), 0);
    // With grass discovered again the tile has a price, and a tile that can be bought shows its
    // texts although it is still locked.
    profile()->UnlockedPuzzles.insert(kGrass);
    EXPECT_TRUE(Tab::AreTextsKnown(offered)) << "priced with a discovered source";
}

// ---- prices --------------------------------------------------------------------------------------------

TEST_F(PuzzlepediaDescriptionTabTest, TheSpeedUpCostFallsWithProgressAndNeverBelowOne) {
    PuzzleDefinition* tile = Tile(kResearched);
    tile->SetSpeedUpPrice(10);
    // With a price of 10 and a threshold of 9, progress 5 leaves 4 of 9 steps: 10 * 4 / 9 is 4.44
    // and the expected cost is 5, so it rounds up. At 9 and beyond nothing is left, and the floor
    // of 1 applies.
    tile->SetResearchThreshold(9);
    for (const auto& [progress, cost] : std::vector<std::pair<int, int>>{{0, 10}, {5, 5}, {9, 1}, {10, 1}, {30, 1}})
        EXPECT_EQ(Tab::GetSpeedUpCost(tile, progress), cost) << "progress " << progress;
}

TEST_F(PuzzlepediaDescriptionTabTest, TheOfferFallsWithTheSourcesLongChains) {
    PuzzleDefinition* offered = Tile(kOffered);
    // Grass needs 4 long chains. With 3 of them a quarter of 30 remains, 7.5, and the offer is 7,
    // so this price rounds down. With 4 or 6 chains nothing remains and the offer is 1.
    offered->SetUnlockValue(30);
    ASSERT_EQ(Tile(kGrass)->GetLongChainsToUnlock(), 4);
    for (const auto& [chains, price] : std::vector<std::pair<int, int>>{{3, 7}, {4, 1}, {6, 1}}) {
        SCOPED_TRACE(chains);
        profile()->LongChainsCounters[kGrass] = chains;
        Tab* page = Show(kOffered);
        ASSERT_NE(page->GetButtonMenu(), nullptr);
        EXPECT_GE(CountText(page->GetButtonMenu(), std::to_string(price)), 1);
        profile()->SetRunes(100);
        // The price is passed in by the caller, and the balance below shows that exactly this
        // amount is taken.
        page->UnlockPuzzleCallback(price);
        EXPECT_EQ(profile()->Runes, 100 - price);
        mpVillageScene->RemoveAllPopups();
        harness().runFor(0.1f);
        // Removing the untapped popup unlocks the bought tile, so it is locked again before the
        // next pass, which needs it on offer.
        profile()->UnlockedPuzzles.erase(kOffered);
    }
}

TEST_F(PuzzlepediaDescriptionTabTest, AKindSevenTileWithoutAPriceShowsItsTextAndNoButton) {
    PuzzleDefinition* offered = Tile(kOffered);
    offered->SetUnlockMethod(7);
    // A value of 0 means no price, so there is neither an offer nor a button.
    offered->SetUnlockValue(0);
    profile()->UnlockedPuzzles.erase(kGrass);  // no source: the kind's own text
    Tab* page = Show(kOffered);
    EXPECT_EQ(CountText(page, T("puzzle_unlocked_7")), 1);
    EXPECT_EQ(page->GetButtonMenu(), nullptr);
    EXPECT_EQ(CountText(page, T("puzzle_unlock_now")), 0);
}

TEST_F(PuzzlepediaDescriptionTabTest, UnlockKindsDescribeHowTheTileIsFound) {
    // Without its source the tile has no offer, and the page falls back to the text for its unlock
    // kind.
    profile()->UnlockedPuzzles.erase(kGrass);
    struct Case {
        int kind;
        // Whether next-level tiles may appear on fields. It matters for kind 1 here: when they may
        // not, the page shows the text of kind 4.
        bool nextSpawn;
        const char* key;
    };
    GameRuleset* ruleset = village()->GetGameRuleset();
    ASSERT_NE(ruleset, nullptr);
    for (const Case& c :
         {Case{1, true, "puzzle_unlocked_1"}, Case{1, false, "puzzle_unlocked_4"}, Case{3, true, "puzzle_unlocked_3"},
          Case{4, true, "puzzle_unlocked_4"}, Case{6, true, "puzzle_unlocked_6"}}) {
        SCOPED_TRACE(c.kind);
        Tile(kOffered)->SetUnlockMethod(c.kind);
        ruleset->SetIsNextSpawnUnlockedAlways(c.nextSpawn);
        EXPECT_EQ(CountText(Show(kOffered), T(c.key)), 1);
    }
    Tile(kOffered)->SetUnlockMethod(5);
    // Kind 5 has no description, and the method returns null in place of an empty node.
    EXPECT_EQ(Show(kOffered)->CreateUnlockDescription(), nullptr);
    // The sample world's tiles of each kind.
    for (const auto& [id, kind] : std::vector<std::pair<int, int>>{{246, 3}, {247, 4}, {249, 6}})
        EXPECT_EQ(Tile(id)->GetUnlockMethod(), kind) << id;
}

// ---- research ------------------------------------------------------------------------------------------

TEST_F(PuzzlepediaDescriptionTabTest, FourPriceEntriesFillTheirSlotsAndAShortOneLocksTheButton) {
    MakeResearchable({{1, 2}, {2, 3}, {3, 4}, {4, 50}});
    // With 10 of each resource the first three amounts are covered and only the 50 of resource 4
    // is not.
    for (int id = 1; id <= 4; ++id) village()->SetResourceQuantity(id, 10, false, false);
    Tab* page = Show(kResearched);
    ASSERT_EQ(page->GetPriceCounters().size(), 4u);
    // The four slots are 74 apart, from 43 to 265.
    const float xs[] = {43.f, 117.f, 191.f, 265.f};
    for (size_t k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(page->GetPriceCounters()[k]->getPositionX(), xs[k]);
    ASSERT_NE(page->GetButtonMenu(), nullptr);
    EXPECT_FALSE(page->GetButtonMenu()->isEnabled()) << "wood is short";
    // Turning the page's input off and on again must not enable a button that the price has
    // locked.
    page->SetInputEnabled(false);
    page->SetInputEnabled(true);
    EXPECT_FALSE(page->GetButtonMenu()->isEnabled()) << "the book's input does not unlock it";

    village()->SetResourceQuantity(4, 60, false, false);
    // The page is shown again because the button's state is decided when the page is filled; the
    // 60 in stock now cover the 50.
    page = Show(kResearched);
    EXPECT_TRUE(page->GetButtonMenu()->isEnabled());
    // Short at the moment of the tap: rebuilt, nothing charged.
    village()->SetResourceQuantity(4, 1, false, false);
    EventLog bus{kVRNEventResearchStatusChanged};
    // The page was built while the price was covered, so the callback has to compare the stock
    // again.
    page->ResearchCallback(nullptr);
    // Resource 1 alone was covered, and it is still untouched: the whole price is checked before
    // anything is taken.
    EXPECT_EQ(village()->GetResourceQuantity(1), 10);
    EXPECT_EQ(profile()->GetPuzzleResearchStatus(kResearched), kResearchStatusNotStarted);
    EXPECT_FALSE(bus.heard(kVRNEventResearchStatusChanged));
    EXPECT_FALSE(page->GetButtonMenu()->isEnabled());
}

TEST_F(PuzzlepediaDescriptionTabTest, StartingTheResearchChargesTheTilesOwnResources) {
    MakeResearchable({{1, 2}, {5, 3}});
    profile()->VisibleResources.erase(5);  // shown as the placeholder, charged as berries
    village()->SetResourceQuantity(1, 10, false, false);
    village()->SetResourceQuantity(5, 10, false, false);
    Tab* page = Show(kResearched);
    const std::vector<Tab::PriceEntry> entries = page->GetSortedPriceEntries();
    ASSERT_EQ(entries.size(), 2u);
    // The entry for resource 5 is shown under the placeholder's id 99 with its own amount of 3,
    // and the real id stays out of sight.
    EXPECT_TRUE(std::count(entries.begin(), entries.end(), Tab::PriceEntry{99, 3}) == 1);

    EventLog bus{kVRNEventResearchStatusChanged, kVRNEventRefreshPuzzlepedia, kVRNEventAlmanacTabStateChanged,
                 kVRNEventRefreshBottomMenuBar};
    page->ResearchCallback(nullptr);
    EXPECT_EQ(village()->GetResourceQuantity(1), 8);
    // The charge goes to resource 5 and not to the 99 on display: 10 - 3 = 7.
    EXPECT_EQ(village()->GetResourceQuantity(5), 7);
    EXPECT_EQ(profile()->GetPuzzleResearchStatus(kResearched), kResearchStatusResearching);
    EXPECT_EQ(profile()->GetPuzzleResearchProgress(kResearched), 0);
    EXPECT_TRUE(bus.heard(kVRNEventResearchStatusChanged));
    // Nothing else is researchable: the tab's mark is cleared and the pages refresh.
    EXPECT_FALSE(profile()->UnlockedAlmanacTabs[kAlmanacModeEncyclopedia][kAlmanacFlagToCollect]);
    EXPECT_TRUE(bus.heard(kVRNEventRefreshPuzzlepedia));
    EXPECT_TRUE(bus.heard(kVRNEventRefreshBottomMenuBar));
    EXPECT_TRUE(bus.heard(kVRNEventAlmanacTabStateChanged));
    EXPECT_EQ(CountText(page, T("puzzle_speedup")), 1) << "rebuilt as researching";
}

TEST_F(PuzzlepediaDescriptionTabTest, AResearchStartLeavesTheTabMarkedWhileAnotherTileCanStart) {
    MakeResearchable({{1, 2}});
    PuzzleDefinition* other = Tile(41);
    other->SetResearchThreshold(5);
    // Tile 41 costs 1 of resource 1. Starting tile 40 takes 2 of the 10 in stock, and the 8 left
    // still cover it, so one tile remains that can start.
    other->AddResearchPrice(1, 1);
    profile()->UnlockedPuzzles.insert(41);
    village()->SetResourceQuantity(1, 10, false, false);
    Tab* page = Show(kResearched);
    EventLog bus{kVRNEventRefreshPuzzlepedia};
    page->ResearchCallback(nullptr);
    EXPECT_EQ(profile()->GetPuzzleResearchStatus(kResearched), kResearchStatusResearching);
    // The mark stands for the whole tab, so it stays as long as any tile can be researched.
    EXPECT_TRUE(profile()->UnlockedAlmanacTabs[kAlmanacModeEncyclopedia][kAlmanacFlagToCollect]);
    EXPECT_FALSE(bus.heard(kVRNEventRefreshPuzzlepedia)) << "the pages refresh only when none remains";
}

// A research that starts is reported once, by the tile's name and the player's level; a tap that
// finds the price short starts nothing and reports nothing.
TEST_F(PuzzlepediaDescriptionTabTest, AStartedResearchIsReportedWithThePlayersLevel) {
    struct Case {
        // The stock of resource 1 at the tap. The price is 2, so 10 starts the research and 1 does
        // not.
        int wood;
        bool reported;
    };
    for (const Case& c : {Case{10, true}, Case{1, false}}) {
        SCOPED_TRACE(c.wood);
        Fuseboxx::Create();
        auto* sdk = new FuseboxxImplementationTest();
        Fuseboxx::GetInstance()->SetImplementation(sdk);
        profile()->SetPuzzleResearchStatus(kResearched, kResearchStatusNotStarted);
        MakeResearchable({{1, 2}});
        village()->SetResourceQuantity(1, c.wood, false, false);
        profile()->Level = 9;
        Tab* page = Show(kResearched);
        // Reports made before the tap, for instance while the page was shown, are left out by
        // starting from this index.
        const size_t first = sdk->GetReports().size();
        page->ResearchCallback(nullptr);
        const std::vector<std::string> expected =
            c.reported ? std::vector<std::string>{"13 Puzzle research started / Puzzle name = " +
                                                  Tile(kResearched)->GetName() + "; Player level 9"}
                       : std::vector<std::string>{};
        EXPECT_EQ(testsupport::AnalyticsLines(*sdk, first, {false}), expected);
        Fuseboxx::Cleanup();
    }
}

// ---- speed-up, buy, toggle -----------------------------------------------------------------------------

TEST_F(PuzzlepediaDescriptionTabTest, TheSpeedUpTakesRunesOrAsksForMore) {
    MakeResearchable({{1, 2}});
    PuzzleDefinition* tile = Tile(kResearched);
    tile->SetSpeedUpPrice(10);
    tile->SetResearchThreshold(9);
    profile()->SetPuzzleResearchStatus(kResearched, kResearchStatusResearching);
    // Progress 5 of 9 at a price of 10 costs 5 runes, so the 4 runes set below are one short.
    profile()->SetPuzzleResearchProgress(kResearched, 5);
    profile()->SetRunes(4);
    Tab* page = Show(kResearched);
    EventLog bus{kVRNEventResearchStatusChanged, kVRNEventResearchComplete, kVRNEventRefreshPuzzlepedia};
    page->SpeedUpResearchCallback(nullptr);
    EXPECT_EQ(profile()->Runes, 4);
    EXPECT_EQ(profile()->GetPuzzleResearchStatus(kResearched), kResearchStatusResearching);
    EXPECT_NE(mpVillageScene->GetPopupFromStack(kSRPopupTypeConfirmation), nullptr) << "the more-runes question";
    // The refused speed-up sends none of the three messages and leaves the research running.
    EXPECT_EQ(bus.total(), 0);
    mpVillageScene->RemoveAllPopups();
    harness().runFor(0.1f);

    profile()->SetRunes(20);
    // An event log that also copies the tile and the sped-up flag out of the completion message
    // while it is being handled, so that the test keeps no pointer to the message's data.
    struct Heard : EventLog {
        using EventLog::EventLog;
        bool HandleEvent(const VRNEvent* event) override {
            if (const auto* data = event->GetDataAs<PuzzleResearchedData>()) {
                miTile = data->miPuzzleID;
                mbSpedUp = data->mbSpedUp;
            }
            // Passes the event on to the log, so that it is recorded as usual.
            return EventLog::HandleEvent(event);
        }
        int miTile = 0;
        bool mbSpedUp = false;
    } completion{kVRNEventResearchComplete};
    page->SpeedUpResearchCallback(nullptr);
    // 20 - 5 = 15: the cost is worked out from the same progress as in the refused attempt.
    EXPECT_EQ(profile()->Runes, 15);
    EXPECT_EQ(profile()->GetPuzzleResearchStatus(kResearched), kResearchStatusResearched);
    EXPECT_EQ(completion.miTile, kResearched);
    EXPECT_TRUE(completion.mbSpedUp);
    EXPECT_TRUE(bus.heard(kVRNEventResearchStatusChanged));
    EXPECT_TRUE(bus.heard(kVRNEventRefreshPuzzlepedia));
}

TEST_F(PuzzlepediaDescriptionTabTest, APurchaseIsChargedOnceWhileItsPopupWaits) {
    // Without long chains there is no reduction, and the price is the full unlock value.
    profile()->LongChainsCounters[kGrass] = 0;
    profile()->SetRunes(100);
    Tab* page = Show(kOffered);
    const int price = Tile(kOffered)->GetUnlockValue();
    // Another tile's discovery first, so this one waits in the queue.
    mpVillageScene->TryToAddPopup(kSRPopupTypePuzzleDiscovery,
                                  new PuzzleDiscoveryPopupData(Tile(12), kPuzzleDiscoveryPopupModeFound, 0, "Bush"),
                                  false);
    ASSERT_NE(mpVillageScene->GetPopupFromStack(kSRPopupTypePuzzleDiscovery), nullptr);
    page->UnlockPuzzleCallback(price);
    EXPECT_EQ(profile()->Runes, 100 - price);
    // From here until the popup has unlocked the tile, the purchase counts as pending, which is
    // what stops a second charge.
    EXPECT_TRUE(Tab::IsDiscoveryPending(Tile(kOffered)));
    // Reads the runes from the stored profile and not from memory. The 9 skips the searched text,
    // which is the quoted name, a colon and a space; -1 means that no such entry is stored.
    const auto storedRunes = [] {
        const std::string saved = CloudSaveManager::GetInstance()->readSave(Profile::kDocumentName);
        const size_t at = saved.find("\"Runes\": ");
        return at == std::string::npos ? -1 : std::atoi(saved.c_str() + at + 9);
    };
    EXPECT_NE(storedRunes(), 100 - price) << "the price is not stored without the tile it bought";
    ASSERT_FALSE(mpVillageScene->GetPopupQueue().empty());
    // The purchase was requested last, so it is the last entry in the queue.
    const auto& [type, payload] = mpVillageScene->GetPopupQueue().back();
    EXPECT_EQ(type, kSRPopupTypePuzzleDiscovery);
    const auto* request = dynamic_cast<const PuzzleDiscoveryPopupData*>(payload);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->mpPuzzle, Tile(kOffered));
    EXPECT_EQ(request->meMode, kPuzzleDiscoveryPopupModeGiven);
    EXPECT_EQ(request->miDiscoveryCost, price);
    EXPECT_EQ(request->msSource, "Package");
    page->UnlockPuzzleCallback(price);
    EXPECT_EQ(profile()->Runes, 100 - price) << "a second tap charges nothing";
    // Although it has been paid for, the tile stays locked as long as its popup is waiting.
    EXPECT_FALSE(profile()->IsPuzzleUnlocked(kOffered));

    // The scene goes before the popup is tapped: the paid tile is unlocked all the same.
    scenetest::TestScene* next = scenetest::TestScene::create();
    // Leaving the scene drops the queued request, and a request in the given mode unlocks its tile
    // when it is dropped.
    harness().runScene(next);
    harness().runFor(0.2f);
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store->isSceneTransitionTransactionInProgress()) store->finishSceneTransitionTransaction();
    // The page left with the village scene, so TearDown must not remove it again.
    mpPage = nullptr;
    EXPECT_TRUE(profile()->IsPuzzleUnlocked(kOffered));
    EXPECT_EQ(storedRunes(), 100 - price) << "stored with the unlocked tile";
}

TEST_F(PuzzlepediaDescriptionTabTest, APurchaseIsRefusedWhileItsPopupShowsAndUnlocksAtTheTap) {
    profile()->LongChainsCounters[kGrass] = 0;
    profile()->SetRunes(100);
    Tab* page = Show(kOffered);
    const int price = Tile(kOffered)->GetUnlockValue();
    page->UnlockPuzzleCallback(price);
    auto* popup = dynamic_cast<PuzzleDiscoveryPopup*>(mpVillageScene->GetPopupFromStack(kSRPopupTypePuzzleDiscovery));
    ASSERT_NE(popup, nullptr);
    // Here the popup is already on the stack and not in the queue; the second tap must be refused
    // in this case as well.
    page->UnlockPuzzleCallback(price);
    EXPECT_EQ(profile()->Runes, 100 - price);
    // Long enough for the popup's first section to end, since a tap before that is swallowed.
    harness().runFor(2.f);
    ASSERT_EQ(popup->GetState(), PuzzleDiscoveryPopup::kStateWaiting);
    EXPECT_TRUE(popup->onTouchBegan(nullptr, nullptr));
    popup->onTouchEnded(nullptr, nullptr);
    harness().runFor(1.f);
    EXPECT_TRUE(profile()->IsPuzzleUnlocked(kOffered));
    EXPECT_EQ(page->GetButtonMenu(), nullptr) << "rebuilt on 177 as a discovered tile";
}

TEST_F(PuzzlepediaDescriptionTabTest, OtherCurrenciesOrShortBalancesLeadToTheMoreCurrencyFlow) {
    profile()->SetRunes(1);
    profile()->SetGold(500);
    Tab* page = Show(kOffered);
    page->UnlockPuzzleCallback(Tile(kOffered)->GetUnlockValue());
    EXPECT_EQ(profile()->Runes, 1);
    EXPECT_NE(mpVillageScene->GetPopupFromStack(kSRPopupTypeConfirmation), nullptr);
    mpVillageScene->RemoveAllPopups();
    harness().runFor(0.1f);
    Tile(kOffered)->SetUnlockCurrencyType(kCurrencyInfluence);
    // Influence is not taken from another balance: the gold stays at 500 and no discovery is
    // requested.
    page->UnlockPuzzleCallback(1);
    EXPECT_EQ(profile()->Gold, 500);
    EXPECT_FALSE(mpVillageScene->HasPopupInQueue(kSRPopupTypePuzzleDiscovery));
    Tile(kOffered)->SetUnlockCurrencyType(kCurrencyCoins);
    // Coins are paid from Gold, and the amount is the one passed in: 500 - 10 = 490.
    page->UnlockPuzzleCallback(10);
    EXPECT_EQ(profile()->Gold, 490);
}

TEST_F(PuzzlepediaDescriptionTabTest, TheToggleMakesTheTileItsGroupsActiveMember) {
    profile()->UnlockedPuzzles.insert(kOffered);
    PuzzleGroup* group = mpConfig->GetPuzzleGroupForPuzzle(kOffered);
    ASSERT_NE(group, nullptr);
    // Another tile of the group is made active first, so that the toggle starts off and can be
    // used.
    group->SetActivePuzzle(kResearched);
    Tab* page = Show(kOffered);
    ASSERT_NE(page->GetActiveToggle(), nullptr);
    EXPECT_FALSE(page->GetActiveToggle()->isOn());
    EventLog bus{kVRNEventRefreshPuzzlepedia, kVRNEventActivePuzzleChanged};
    page->OnPuzzleActive();
    EXPECT_EQ(group->GetActivePuzzle(), kOffered);
    EXPECT_TRUE(page->GetActiveToggle()->isOn());
    // Once on, the toggle is disabled, so the active tile cannot be switched off here; a different
    // one has to be made active.
    EXPECT_FALSE(page->GetActiveToggle()->isEnabled());
    // The list is compared as a whole, so the order counts too: the refresh comes before the
    // change of the active tile.
    EXPECT_EQ(bus.kinds(), (std::vector<VRNEventType>{kVRNEventRefreshPuzzlepedia, kVRNEventActivePuzzleChanged}));
    EXPECT_FALSE(Show(kOffered)->GetActiveToggle()->isEnabled()) << "already active";

    // Not in a village scene: no toggle.
    harness().runScene(scenetest::TestScene::create());
    harness().runFor(0.1f);
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store->isSceneTransitionTransactionInProgress()) store->finishSceneTransitionTransaction();
    mpPage = nullptr;
    // The page still gets a village here, so it is the running scene that decides whether there is
    // a toggle.
    EXPECT_EQ(Show(kOffered)->GetActiveToggle(), nullptr);
}

TEST_F(PuzzlepediaDescriptionTabTest, SuggestionsPointAtTheResearchButtonOrTheToggleOfTheirTile) {
    MakeResearchable({{1, 2}});
    village()->SetResourceQuantity(1, 10, false, false);
    Tab* page = Show(kResearched);
    EXPECT_EQ(FindNode<FingerPointer>(page), nullptr);
    // The suggestion names a tile other than the one on the page, so no finger may appear.
    page->SuggestResearchingPuzzleId(kOffered);
    EXPECT_EQ(FindNode<FingerPointer>(page), nullptr) << "another tile's suggestion";
    page->SuggestResearchingPuzzleId(kResearched);
    EXPECT_NE(FindNode<FingerPointer>(page->GetButtonMenu()), nullptr);
    page->StopSuggesting();
    // -1 means that nothing is suggested.
    EXPECT_EQ(page->miSuggestedResearchingPuzzleId, -1);
    EXPECT_EQ(FindNode<FingerPointer>(page), nullptr);

    profile()->UnlockedPuzzles.insert(kOffered);
    // The same page is filled with another tile, as opposed to a new page from Show.
    page->FillWithPuzzle(Tile(kOffered));
    page->SuggestActivatingPuzzleId(kOffered);
    ASSERT_NE(page->GetActiveToggle(), nullptr);
    // The finger is added beside the toggle, under the same parent, while for research it is
    // inside the button's menu.
    EXPECT_NE(FindNode<FingerPointer>(page->GetActiveToggle()->getParent()), nullptr);
}

// ---- touches -------------------------------------------------------------------------------------------

TEST_F(PuzzlepediaDescriptionTabTest, TouchesOnCountersAndTheSilhouetteShowTheirBubbles) {
    MakeResearchable({{1, 2}, {31, 1}});
    Tab* page = Show(kResearched);
    ASSERT_EQ(page->GetPriceCounters().size(), 2u);
    engine::Node* hay = nullptr;
    engine::Node* workers = nullptr;
    for (engine::Node* counter : page->GetPriceCounters()) {
        // Each counter carries its resource definition as user data. The counters are told apart
        // by it, so the test does not depend on the order in which the price is sorted.
        auto* resource = static_cast<ResourceDefinition*>(counter->getUserData());
        (resource->miResourceID == 31 ? workers : hay) = counter;
    }
    ASSERT_TRUE(hay && workers);
    EXPECT_FALSE(Touch(Centre(workers))) << "a worker counter is not consumed";
    EXPECT_EQ(page->GetResourceBubble(), nullptr);
    EXPECT_TRUE(Touch(Centre(hay)));
    EXPECT_NE(page->GetResourceBubble(), nullptr);
    // The resource bubble lasts as long as the touch that opened it.
    page->onTouchEnded(nullptr, nullptr);
    EXPECT_EQ(page->GetResourceBubble(), nullptr);

    // The silhouette of an offered tile opens the unlock bubble; the next touch only closes it.
    page = Show(kOffered);
    const engine::Vec2 picture = Centre(page->GetPuzzleSprite());
    // This touch opens the unlock bubble and yet is not consumed, so the return value does not
    // tell whether a bubble has opened.
    EXPECT_FALSE(Touch(picture));
    ASSERT_NE(page->GetUnlockBubble(), nullptr);
    Touch(picture);
    EXPECT_EQ(page->GetUnlockBubble(), nullptr) << "a closing touch does not open it again";
    // The touch after the closing one opens the bubble again, so opening and closing alternate.
    Touch(picture);
    EXPECT_NE(page->GetUnlockBubble(), nullptr);
}

TEST_F(PuzzlepediaDescriptionTabTest, WithoutAVillageNoResearchStartsButTheSpeedUpShows) {
    MakeResearchable({{1, 2}});
    // A page without a village is allowed. There is no stock to charge, so a text takes the place
    // of the research button.
    Tab* page = Show(kResearched, nullptr);
    EXPECT_EQ(page->GetVillage(), nullptr);
    EXPECT_EQ(CountText(page, T("puzzle_no_research")), 1);
    EXPECT_EQ(CountText(page, T("puzzle_button_research")), 0);
    profile()->SetPuzzleResearchStatus(kResearched, kResearchStatusResearching);
    page = Show(kResearched, nullptr);
    // The speed-up is paid in runes, which belong to the profile, so it does not need a village.
    EXPECT_EQ(CountText(page, T("puzzle_speedup")), 1);
    EXPECT_NE(page->GetButtonMenu(), nullptr);
}

// ---- pictures ------------------------------------------------------------------------------------------

TEST_F(PuzzlepediaDescriptionTabTest, PictureOfAResearchableTileWithAShortPrice) {
    MakeResearchable({{1, 2}, {2, 3}, {3, 4}, {4, 50}});
    // The 10 in stock are short of the 50 asked for resource 4, which is what puts the lock on the
    // button.
    for (int id = 1; id <= 4; ++id) village()->SetResourceQuantity(id, 10, false, false);
    Tab* page = Show(kResearched);
    harness().runFor(0.1f);
    auto picture = testsupport::screenshotRunningScene("almanac_tile_description");
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(page->GetPriceCounters().size(), 4u);
    for (engine::Node* counter : page->GetPriceCounters()) {
        auto* icon = static_cast<ResourceCounter*>(counter)->GetIcon();
        ASSERT_NE(icon, nullptr);
        // The icon's top, above the have/need badge that covers its lower part.
        const engine::Size size = icon->getContentSize();
        const engine::Vec2 c = icon->convertToWorldSpace(engine::Vec2(0.5f * size.width, 0.85f * size.height));
        auto* resource = static_cast<ResourceDefinition*>(counter->getUserData());
        EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(static_cast<int>(c.x), static_cast<int>(c.y)),
                                            resource->msIconName, 40))
            << resource->msIconName;
    }
    // The lock on the cloud's bottom edge.
    const engine::SpriteFrame* lockFrame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("gui_locked.png");
    ASSERT_NE(lockFrame, nullptr);
    bool lockShown = false;
    // The test has no accessor for the lock, so it searches the tree below the page, using a stack
    // in place of recursion, for a sprite with the lock's frame.
    std::vector<engine::Node*> stack{page};
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        for (engine::Node* child : node->getChildren()) stack.push_back(child);
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (!sprite || sprite->getSpriteFrame() != lockFrame) continue;
        const engine::Vec2 c = Centre(sprite);
        lockShown = testsupport::showsFrame(picture->readPixel(static_cast<int>(c.x), static_cast<int>(c.y)),
                                            "gui_locked.png", 40);
    }
    EXPECT_TRUE(lockShown);
}

TEST_F(PuzzlepediaDescriptionTabTest, PictureOfAnOfferAtThreeQuartersOfItsChains) {
    Tile(kOffered)->SetUnlockValue(30);
    // 3 of 4 long chains are 75 percent, and the price is the remaining quarter of 30, rounded
    // down to 7.
    profile()->LongChainsCounters[kGrass] = 3;
    Tab* page = Show(kOffered);
    harness().runFor(0.1f);
    auto picture = testsupport::screenshotRunningScene("almanac_tile_offer");
    ASSERT_NE(picture, nullptr);
    engine::Sprite* tile = page->GetPuzzleSprite();
    EXPECT_EQ(CountText(tile, "75%"), 1);
    // Filled from the bottom: the fill colour low on the silhouette, the silhouette's colour high.
    const engine::Size size = tile->getContentSize();
    // Reads the screenshot at a point given as fractions of the sprite's size, with 0 at the
    // bottom and 1 at the top.
    auto at = [&](float fx, float fy) {
        const engine::Vec2 p = tile->convertToWorldSpace(engine::Vec2(fx * size.width, fy * size.height));
        return picture->readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // At a fifth of the height the point is well inside a fill that reaches three quarters.
    const engine::Color4B low = at(0.5f, 0.2f);
    EXPECT_NEAR(low.r, 163, 30);
    EXPECT_NEAR(low.g, 136, 30);
    EXPECT_NEAR(low.b, 109, 30);
    const engine::Color4B high = at(0.5f, 0.9f);
    // 0.9 of the height is above the fill. Red and green must not both lie within 8 of the fill's
    // values; a clear difference in one of them is enough.
    EXPECT_FALSE(std::abs(high.r - 163) < 8 && std::abs(high.g - 136) < 8) << "above the fill";
    ASSERT_NE(page->GetButtonMenu(), nullptr);
    EXPECT_GE(CountText(page->GetButtonMenu(), "7"), 1);
    EXPECT_EQ(CountText(page, T("puzzle_unlock_now")), 1);
}

}  // namespace
}  // namespace almanactest
