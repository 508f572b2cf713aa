// The tile list: its layout and counters, the marks of each tile, touches and selection requests,
// rebuilds, the seeing hint, and a picture of it beside the description page.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "AlmanacTestSupport.h"
#include "almanac/AlmanacEvents.h"
#include "almanac/PuzzlepediaTab.h"
#include "board/GameRuleset.h"
#include "core/audio/AudioManager.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEventManager.h"
#include "core/events/VRNEventType.h"
#include "data/PuzzleDefinition.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EventLog.h"
#include "harness/Screenshot.h"
#include "profile/ResearchEvents.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/FingerPointer.h"
#include "ui/popups/PopupFrame.h"

namespace almanactest {
namespace {

using Tab = PuzzlepediaTab;
using Groups = std::map<int, std::vector<int>>;

constexpr int kWheat = 1;        // PUZZLE_ID 1, the tile the book selects first
constexpr int kGrass = 2;        // not researchable; unlocks 45
constexpr int kBuyable = 45;     // unlock kind 1, price 15, unlocked by the grass
constexpr int kResearched = 40;  // research threshold 20, no price
constexpr int kRare = 48;        // rare flag 1
// The counterpart of kRare: its sprite must carry no rare sign. Tests that need a new mark first
// add it to the found tiles.
constexpr int kPlain = 41;
constexpr SoundName kTouchSound = SoundName(87);

// A null holder, a missing child or a child that is no sprite all give null. Most callers
// dereference the result at once, so they pass holders of tiles that are listed.
engine::Sprite* SpriteOf(engine::Node* holder) {
    return holder ? dynamic_cast<engine::Sprite*>(holder->getChildByTag(Tab::kPuzzleSpriteTag)) : nullptr;
}

// Frames are compared by pointer against the cache, and among direct children only: a sign on the
// tile's sprite is not seen through its holder. A name that the cache does not know gives false,
// the same answer as a frame that is not shown.
bool ShowsFrame(const engine::Node* node, const std::string& frame) {
    const engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    if (!node || !wanted) return false;
    for (const engine::Node* child : node->getChildren())
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child))
            if (sprite->getSpriteFrame() == wanted) return true;
    return false;
}

// Follows the same matching as ShowsFrame but hands out the first matching sprite, for tests that
// go on to check its scale or place.
engine::Sprite* ChildWithFrame(engine::Node* node, const std::string& frame) {
    const engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    if (!node || !wanted) return nullptr;
    for (engine::Node* child : node->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
            if (sprite->getSpriteFrame() == wanted) return sprite;
    return nullptr;
}

// The cast also accepts classes derived from Kind. Each match adds true, that is 1, to the count.
template <class Kind>
int CountChildren(const engine::Node* node) {
    if (!node) return 0;
    int n = 0;
    for (const engine::Node* child : node->getChildren()) n += dynamic_cast<const Kind*>(child) != nullptr;
    return n;
}

// The whole text must match, so "3/7" is not found in "13/7". The first match in child order wins.
engine::Label* LabelWith(engine::Node* node, const std::string& text) {
    if (!node) return nullptr;
    for (engine::Node* child : node->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child))
            if (label->getString() == text) return label;
    return nullptr;
}

// fx and fy are fractions of the content size counted from the lower left corner: (0.5, 0.5) is
// the middle and (0.5, 1) the middle of the top edge.
engine::Vec2 WorldAt(const engine::Node* node, float fx, float fy) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(fx * size.width, fy * size.height));
}

// Each channel is judged on its own and the limits count as inside: red 195 with tolerance 6
// accepts 189 to 201. Alpha is ignored.
bool Near(const engine::Color4B& pixel, int r, int g, int b, int tolerance) {
    return std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance &&
           std::abs(pixel.b - b) <= tolerance;
}

class PuzzlepediaTabTest : public AlmanacTest {
protected:
    void SetUp() override {
        AlmanacTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/puzzles.plist");
        // A manager that already exists is used as it is. The flag remembers whether this fixture
        // made one, so that TearDown destroys no manager that belongs to someone else.
        mbOwnShaders = CustomShaderManager::GetInstance() == nullptr;
        if (mbOwnShaders) CustomShaderManager::Create();
        mbOwnAudio = AudioManager::GetInstance() == nullptr;
        // The recorder writes into mvSounds through this pointer, so the manager has to go before
        // the fixture's members do. TearDown sees to that.
        if (mbOwnAudio) AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&mvSounds), 1.f, 1.f);
        AudioManager::GetInstance()->AddSoundToDictionary(kTouchSound, "tile_touch", 100.f);
        mpVillageScene = VillageTestScene::create(village());
        harness().runScene(mpVillageScene);
        harness().runFor(0.1f);
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        // The finishing call is made only while a transaction is open, which is checked after the
        // scene has started and run for a moment.
        if (store->isSceneTransitionTransactionInProgress()) store->finishSceneTransitionTransaction();
        // Each test says which tiles are found and new.
        profile()->UnlockedPuzzles = {kWheat, kGrass};
        profile()->NewlyUnlockedObjects.erase(kAlmanacModeEncyclopedia);
        profile()->SetRetainCountForAlmanacMode(kAlmanacModeEncyclopedia, 0, -1);
        // Off by default because it decides whether the rune sign shows in a village. Tests that
        // want the sign switch it on themselves.
        village()->GetGameRuleset()->SetIsNextSpawnUnlockedAlways(false);
        // Enough for the research price of tile 40.
        village()->SetResourceQuantity(2, 10, false, false);
    }
    void TearDown() override {
        // The page goes first, while the shader and audio managers still exist. A test that
        // borrowed a page from elsewhere must set mpPage to null before it gets here.
        if (mpPage) mpPage->removeFromParentAndCleanup(true);
        if (mbOwnAudio) AudioManager::Cleanup();
        if (mbOwnShaders) CustomShaderManager::Cleanup();
        AlmanacTest::TearDown();
    }

    // Returns the configuration's own object, not a copy. Tests can therefore compare selections
    // by pointer, and a setter called on the result changes what later pages show.
    PuzzleDefinition* Tile(int id) const { return mpConfig->GetGlobalPuzzleDefinition(id); }

    /// Replaces the data's almanac lists by groups of the given tiles.
    void UseGroups(const Groups& groups) {
        // The getter is const, so the cast is what allows the configuration's map to be changed in
        // place. Call this before Show, so that the page is built from the new groups. The map
        // sorts by group number, whatever order the caller wrote.
        auto& lists = const_cast<std::map<int, std::vector<PuzzleDefinition*>>&>(mpConfig->GetAlmanacPuzzleLists());
        lists.clear();
        for (const auto& [group, ids] : groups)
            for (int id : ids) lists[group].push_back(Tile(id));
    }

    Tab* Show(VillageDefinition* with) {
        // One page at a time: the old one is removed with its cleanup and a step of zero time is
        // run before the next is made. Holders and sprites taken from the earlier page must not be
        // used afterwards.
        if (mpPage) {
            mpPage->removeFromParentAndCleanup(true);
            harness().step(0.f);
        }
        mpPage = Tab::create(530.795f, 534.f, with);
        mpPage->setPosition(40.f, 60.f);
        // The scene keeps the page alive from here on; mpPage is a plain pointer that does not own
        // it.
        engine::Director::getInstance()->getRunningScene()->addChild(mpPage, 50);
        mpPage->SetInputEnabled(true);
        return mpPage;
    }
    Tab* Show() { return Show(village()); }

    // Asks the page anew on each call, so it also finds the right node after RefreshList has
    // rebuilt the tiles. A holder stored before a rebuild would be out of date.
    engine::Node* Holder(int id) const { return mpPage->GetHolder(id); }
    // The whole list is a single table cell. Group names, leaders, counters and group pictures are
    // its direct children.
    engine::Node* Cell() const { return mpPage->GetTableView()->cellAtIndex(0); }
    void Touch(int id) const {
        // Calls the table's touch callback directly, without a real touch. The page gets only the
        // cell and a point, here the holder's own position, and has to work out the tile from
        // that.
        mpPage->tableCellTouched(mpPage->GetTableView(), mpPage->GetTableView()->cellAtIndex(0),
                                 Holder(id)->getPosition());
    }
    // Counts every recorded sound, not just the touch sound. The list starts empty for each test,
    // because each test gets a fresh fixture.
    int Plays() const { return static_cast<int>(mvSounds.size()); }

    VillageTestScene* mpVillageScene = nullptr;
    // Null until Show has run or a test has borrowed the book's page.
    Tab* mpPage = nullptr;
    std::vector<std::string> mvSounds;
    bool mbOwnShaders = false;
    bool mbOwnAudio = false;
};

// ---- list ----------------------------------------------------------------------------------------------

TEST_F(PuzzlepediaTabTest, TheListHeightCountsAStartedRowOfFivePerGroup) {
    struct Case {
        std::vector<size_t> groups;
        float height;
    };
    // The figures fit 50 for each group plus 105 for each started row of five. For {1, 10, 11} the
    // rows are 1, 2 and 3, so 155 + 260 + 365 = 780.
    for (const Case& c :
         {Case{{}, 0.f}, Case{{5}, 155.f}, Case{{6}, 260.f}, Case{{5, 6}, 415.f}, Case{{1, 10, 11}, 780.f}}) {
        std::map<int, std::vector<PuzzleDefinition*>> groups;
        // resize fills the vectors with null pointers, so the height has to come from the group
        // sizes alone, without looking at a tile.
        for (size_t i = 0; i < c.groups.size(); ++i) groups[static_cast<int>(i)].resize(c.groups[i]);
        EXPECT_FLOAT_EQ(Tab::ListHeight(groups), c.height) << c.groups.size();
    }
}

TEST_F(PuzzlepediaTabTest, AGroupOfFiveTakesOneRowAndOfSixTwo) {
    UseGroups({{900, {3, 4, 5, 6, 7}}, {901, {8, 9, 10, 12, 13, 14}}});
    Show();
    // One row gives 50 + 105 = 155 and two rows give 50 + 210 = 260, together 415. The single cell
    // must report the same height, or the table would scroll over the wrong range.
    EXPECT_FLOAT_EQ(mpPage->GetListHeight(), 415.f);
    EXPECT_FLOAT_EQ(mpPage->cellSizeForTable(nullptr).height, 415.f);
    for (int id : {4, 5, 6, 7}) EXPECT_FLOAT_EQ(Holder(id)->getPositionY(), Holder(3)->getPositionY()) << id;
    for (int id : {9, 10, 12, 13}) EXPECT_FLOAT_EQ(Holder(id)->getPositionY(), Holder(8)->getPositionY()) << id;
    // The sixth tile starts the second row, under the first, at the left again.
    EXPECT_FLOAT_EQ(Holder(14)->getPositionY(), Holder(8)->getPositionY() - 105.f);
    EXPECT_FLOAT_EQ(Holder(14)->getPositionX(), Holder(8)->getPositionX());
    EXPECT_GT(Holder(4)->getPositionX(), Holder(3)->getPositionX());
    // Later tiles of a row lie under earlier ones.
    EXPECT_LT(Holder(4)->getLocalZOrder(), Holder(3)->getLocalZOrder());
    // The groups without a picture of their own show their first tile's.
    EXPECT_TRUE(ShowsFrame(Cell(), Tile(3)->GetPngNameForDefaultGraphic()));
    EXPECT_TRUE(ShowsFrame(Cell(), Tile(8)->GetPngNameForDefaultGraphic()));
}

TEST_F(PuzzlepediaTabTest, TheCounterShowsTheGroupsDiscoveredTilesAfterADottedLeader) {
    UseGroups({{100, {1, 3, 4, 5, 6, 7, 8}}});
    // All three found tiles belong to the group of seven, hence 3/7 below.
    profile()->UnlockedPuzzles = {1, 4, 7};
    Show();
    engine::Label* counter = LabelWith(Cell(), "3/7");
    ASSERT_NE(counter, nullptr);
    // The name is looked up through the same text function instead of being spelled out, so the
    // test does not depend on the wording.
    engine::Label* name = LabelWith(Cell(), popupframe::Text("puzzle_group_100"));
    ASSERT_NE(name, nullptr);
    engine::Label* leader = nullptr;
    for (engine::Node* child : Cell()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child))
            if (!label->getString().empty() && label->getString().find_first_not_of('.') == std::string::npos)
                leader = label;
    // The leader was recognised as a label made of nothing but dots. The test for emptiness is
    // needed because find_first_not_of returns npos for an empty text too.
    ASSERT_NE(leader, nullptr);
    // The leader may not start inside the name; half a unit is allowed for rounding. The counter
    // then follows the leader's right end with a gap of exactly 5.
    EXPECT_GE(leader->getPositionX(), name->getPositionX() + name->getContentSize().width - 0.5f);
    EXPECT_FLOAT_EQ(counter->getPositionX(), leader->getPositionX() + leader->getContentSize().width + 5.f);
    // The leader fills the row to the list width, but for the gaps after the icon and before the counter.
    EXPECT_LE(counter->getPositionX() + counter->getContentSize().width, Tab::kListWidth + 10.f);
}

TEST_F(PuzzlepediaTabTest, TouchingATileSelectsItAndTouchingTheSelectedOneDoesNothing) {
    Show();
    // Made after Show, so that nothing sent while the page was built is counted.
    EventLog log({kVRNEventPuzzlepediaSelect});
    Touch(kGrass);
    EXPECT_EQ(Plays(), 1);
    EXPECT_EQ(log.count(kVRNEventPuzzlepediaSelect), 1);
    EXPECT_EQ(mpPage->GetSelectedPuzzle(), Tile(kGrass));
    // The selected tile is drawn at 0.7 and goes back to 0.8 when it loses the selection.
    EXPECT_FLOAT_EQ(mpPage->GetSelectedSprite()->getScale(), 0.7f);
    // The counts stay at 1: a second touch on the selected tile gives neither a sound nor an
    // event.
    Touch(kGrass);
    EXPECT_EQ(Plays(), 1);
    EXPECT_EQ(log.count(kVRNEventPuzzlepediaSelect), 1);
    // Another tile: the first one goes back to its size.
    engine::Sprite* grass = mpPage->GetSelectedSprite();
    // The grass sprite was fetched before this touch because GetSelectedSprite answers with the
    // wheat afterwards. It remains usable since selecting a tile does not rebuild the list.
    Touch(kWheat);
    EXPECT_EQ(Plays(), 2);
    EXPECT_FLOAT_EQ(grass->getScale(), 0.8f);
    EXPECT_EQ(mpPage->GetSelectedPuzzle(), Tile(kWheat));
}

TEST_F(PuzzlepediaTabTest, ASelectionRequestWithoutATileChangesNothingAndWithOneScrollsToIt) {
    Show();
    EventLog log({kVRNEventPuzzlepediaSelect});
    sendEvent(new VRNEventSelectPuzzleInPuzzlepedia(nullptr));
    // A bare page starts with no selection, and a request without a tile must leave it so, with
    // the marker hidden.
    EXPECT_EQ(log.total(), 0);
    EXPECT_EQ(mpPage->GetSelectedPuzzle(), nullptr);
    EXPECT_FALSE(mpPage->GetSelectionMarker()->isVisible());

    // The last listed tile, far below the view's first screen.
    const int last = mpPage->GetGroups().rbegin()->second.back()->GetPuzzleID();
    // The tile is the last one of the highest group number in the real data, so it can only come
    // into view if the request scrolls the list.
    sendEvent(new VRNEventSelectPuzzleInPuzzlepedia(Tile(last)));
    EXPECT_EQ(log.count(kVRNEventPuzzlepediaSelect), 1);
    EXPECT_EQ(mpPage->GetSelectedPuzzle(), Tile(last));
    ASSERT_NE(mpPage->GetSelectedHolder(), nullptr);
    // The sprite's user data holds the tile's definition, which ties the picture on the page to
    // the tile that was asked for.
    EXPECT_EQ(SpriteOf(mpPage->GetSelectedHolder())->getUserData(), Tile(last));
    const engine::Rect view = mpPage->GetTableView()->getViewRect();
    const engine::Vec2 at = WorldAt(mpPage->GetSelectedHolder(), 0.5f, 0.5f);
    // It is enough that the holder's middle lies in the view; its edges may be cut off.
    EXPECT_TRUE(view.containsPoint(at)) << at.x << "," << at.y;
}

// ---- marks ---------------------------------------------------------------------------------------------

TEST_F(PuzzlepediaTabTest, WithoutAVillageNothingPulsesAndAKindOneTileShowsItsRuneSignOnItsPriceAndSource) {
    // The pulse needs a found tile whose research the village can pay for. SetUp supplied the
    // resources, so finding the tile is all that is left.
    profile()->UnlockedPuzzles.insert(kResearched);
    EventLog log({kVRNEventAlmanacTabStateChanged, kVRNEventRefreshBottomMenuBar});
    struct Case {
        const char* name;
        VillageDefinition* village;
        bool nextSpawn;
        bool rune;
        bool pulse;
    };
    for (const Case& c : {Case{"no village", nullptr, false, true, false},
                          Case{"a village without next tiles", village(), false, false, true},
                          Case{"a village with next tiles", village(), true, true, true}}) {
        // Set in the case without a village as well, where the page is given null and shows the
        // sign although the switch is off.
        village()->GetGameRuleset()->SetIsNextSpawnUnlockedAlways(c.nextSpawn);
        // Cleared before the page is made, because building it is what sends the two events.
        log.clear();
        Show(c.village);
        EXPECT_EQ(ShowsFrame(Holder(kBuyable), "gui_rune_02.png"), c.rune) << c.name;
        EXPECT_EQ(SpriteOf(Holder(kResearched))->getNumberOfRunningActions() > 0, c.pulse) << c.name;
        EXPECT_EQ(log.count(kVRNEventAlmanacTabStateChanged), c.pulse ? 1 : 0) << c.name;
        EXPECT_EQ(log.count(kVRNEventRefreshBottomMenuBar), c.pulse ? 1 : 0) << c.name;
    }
    // Without a discovered source, or without a price, no sign.
    profile()->UnlockedPuzzles.erase(kGrass);
    // Without a village the sign showed in the first case above, so here its absence can only come
    // from the undiscovered grass.
    Show(nullptr);
    EXPECT_FALSE(ShowsFrame(Holder(kBuyable), "gui_rune_02.png"));
    profile()->UnlockedPuzzles.insert(kGrass);
    // With the grass found again, the price going from 15 to 0 is the one difference left.
    Tile(kBuyable)->SetUnlockValue(0);
    Show(nullptr);
    EXPECT_FALSE(ShowsFrame(Holder(kBuyable), "gui_rune_02.png"));
}

TEST_F(PuzzlepediaTabTest, ResearchAndCheckMarksShowOnDiscoveredTilesOnlyAndTheRareSignOnAll) {
    // Makes the tile its group's active one, which is what the check mark stands for. The loop
    // then shows that this is not enough while the tile is undiscovered.
    mpConfig->GetPuzzleGroupByID(Tile(kResearched)->GetGroup())->SetActivePuzzle(kResearched);
    // The undiscovered round has to come first, since the second one adds both tiles to the
    // profile and they stay there.
    for (bool discovered : {false, true}) {
        if (discovered) profile()->UnlockedPuzzles.insert({kResearched, kRare});
        const char* name = discovered ? "discovered" : "undiscovered";
        // Not started: the question particles, and the pulse in a village that can pay.
        profile()->SetPuzzleResearchStatus(kResearched, kResearchStatusNotStarted);
        Show();
        EXPECT_EQ(CountChildren<engine::ParticleSystem>(Holder(kResearched)), discovered ? 1 : 0) << name;
        EXPECT_EQ(SpriteOf(Holder(kResearched))->getNumberOfRunningActions() > 0, discovered) << name;
        EXPECT_EQ(ShowsFrame(Holder(kResearched), "options_check_icon.png"), discovered) << name;
        // Running: the research animation on the sprite, no particles.
        profile()->SetPuzzleResearchStatus(kResearched, kResearchStatusResearching);
        Show();
        // The research animation hangs on the sprite, while the question particles hang on the
        // holder. That is why the two counts look at different nodes.
        EXPECT_EQ(CountChildren<engine::AnimationNode>(SpriteOf(Holder(kResearched))), discovered ? 1 : 0) << name;
        EXPECT_EQ(CountChildren<engine::ParticleSystem>(Holder(kResearched)), 0) << name;
        // Once research runs the pulse is gone in both rounds, even though the village could still
        // pay.
        EXPECT_EQ(SpriteOf(Holder(kResearched))->getNumberOfRunningActions(), 0) << name;
        // The rare sign either way, at a fixed size whatever the sprite's scale.
        engine::Sprite* rare = ChildWithFrame(SpriteOf(Holder(kRare)), "gui_rare_sign.png");
        ASSERT_NE(rare, nullptr) << name;
        // The sign is a child of the sprite and shrinks with it, so its own scale must make up for
        // that. On a sprite at 0.8 it needs 0.62 / 0.8 = 0.775.
        EXPECT_FLOAT_EQ(rare->getScale() * SpriteOf(Holder(kRare))->getScale(), 0.62f) << name;
        EXPECT_EQ(ChildWithFrame(SpriteOf(Holder(kPlain)), "gui_rare_sign.png"), nullptr) << name;
    }
}

TEST_F(PuzzlepediaTabTest, SelectingANewTileRemovesItsMarkAndLowersTheModesCount) {
    profile()->UnlockedPuzzles.insert(kPlain);
    profile()->AddNewlyUnlockedObjectToMap(kAlmanacModeEncyclopedia, kPlain, true, -1);
    // Read after the tile has been registered, so that the comparison further down measures what
    // the selection changes.
    const int before = profile()->GetRetainCountForAlmanacMode(kAlmanacModeEncyclopedia, -1);
    Show();
    engine::Node* holder = Holder(kPlain);
    ASSERT_NE(holder->getChildByTag(Tab::kNewMarkTag), nullptr);
    EXPECT_EQ(mpPage->GetScrollTarget(), holder);
    // An undiscovered tile never shows the mark.
    profile()->AddNewlyUnlockedObjectToMap(kAlmanacModeEncyclopedia, kRare, false, -1);
    // The profile changed after the page was built, so a rebuild is needed before the missing mark
    // on the rare tile means anything.
    mpPage->RefreshList();
    EXPECT_EQ(Holder(kRare)->getChildByTag(Tab::kNewMarkTag), nullptr);
    mpPage->SelectPuzzle(SpriteOf(Holder(kPlain)));
    // The mark disappears with the selection itself, without waiting for a rebuild.
    EXPECT_EQ(Holder(kPlain)->getChildByTag(Tab::kNewMarkTag), nullptr);
    EXPECT_FALSE(profile()->IsObjectNewlyUnlocked(kAlmanacModeEncyclopedia, kPlain, -1));
    // One lower than before: the rare tile registered in between, with false as its third
    // argument, must not have moved the count.
    EXPECT_EQ(profile()->GetRetainCountForAlmanacMode(kAlmanacModeEncyclopedia, -1), before - 1);
    // A rebuild reads the profile again. If the selection had only removed the node and not the
    // profile's entry, the mark would come back here.
    mpPage->RefreshList();
    EXPECT_EQ(Holder(kPlain)->getChildByTag(Tab::kNewMarkTag), nullptr);
}

// ---- rebuilds ------------------------------------------------------------------------------------------

TEST_F(PuzzlepediaTabTest, ResearchCompletionsAndRefreshRequestsRebuildKeepingTheTopAndTheSelection) {
    struct Case {
        const char* name;
        // A maker and not a ready event, so that each case sends an object of its own. The lambdas
        // capture nothing and therefore convert to plain function pointers.
        VRNEvent* (*make)();
    };
    for (const Case& c :
         {Case{"research complete", [] { return static_cast<VRNEvent*>(new VRNEventResearchComplete(kGrass, false)); }},
          Case{"refresh", [] { return static_cast<VRNEvent*>(new VRNEventRefreshPuzzlepedia()); }}}) {
        Show();
        const int far = 46;
        // Tile 46 is undiscovered at this point and can be selected all the same.
        mpPage->SelectPuzzle(SpriteOf(Holder(far)));
        // Moved without animation, so the offset already stands when the event arrives and the
        // rebuild has a definite value to keep.
        mpPage->GetTableView()->setContentOffset(engine::Vec2(0.f, -900.f), false);
        // Found meanwhile: the rebuild shows it.
        profile()->UnlockedPuzzles.insert(far);
        // Made after the first selection. The one select event expected below is therefore the
        // rebuild selecting the tile again.
        EventLog log({kVRNEventPuzzlepediaSelect});
        sendEvent(c.make());
        EXPECT_FLOAT_EQ(mpPage->GetTableView()->getContentOffset().y, -900.f) << c.name;
        EXPECT_EQ(mpPage->GetSelectedPuzzle(), Tile(far)) << c.name;
        EXPECT_EQ(mpPage->GetSelectedHolder(), Holder(far)) << c.name;
        EXPECT_FLOAT_EQ(mpPage->GetSelectedSprite()->getScale(), 0.7f) << c.name;
        // An undiscovered tile is drawn through a shader state; a found one has none. Null shows
        // that the rebuild read the changed profile.
        EXPECT_EQ(mpPage->GetSelectedSprite()->getGLProgramState(), nullptr) << c.name << ": no silhouette";
        EXPECT_TRUE(mpPage->GetSelectionMarker()->isVisible()) << c.name;
        EXPECT_EQ(log.count(kVRNEventPuzzlepediaSelect), 1) << c.name;
        // Makes the tile undiscovered again, so the next case starts from a silhouette too.
        profile()->UnlockedPuzzles.erase(far);
    }
}

TEST_F(PuzzlepediaTabTest, ARebuildFindingAResearchableTileMarksTheTabOnceUnlessItIsSelected) {
    profile()->UnlockedPuzzles.insert(kResearched);
    Show();
    // Building the page sends these events once already. The log and the spy come later and see
    // just the rebuild.
    EventLog log({kVRNEventAlmanacTabStateChanged, kVRNEventRefreshBottomMenuBar});
    std::vector<std::pair<int, int>> states;
    // The log keeps kinds but not values, so this listener collects the pair of numbers carried by
    // each tab event. It writes to a local variable through its capture.
    VRNEventListenerFunctional spy([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        if (const auto* data = dynamic_cast<const ActionIntIntData*>(event->GetData()))
            states.emplace_back(data->miFirst, data->miSecond);
        return false;
    });
    registerListener(&spy, kVRNEventAlmanacTabStateChanged);
    mpPage->RefreshList();
    // The order counts as well: the tab's state changes first, then the menu bar is refreshed.
    // Exactly one of each is allowed.
    EXPECT_EQ(log.kinds(), (std::vector<VRNEventType>{kVRNEventAlmanacTabStateChanged, kVRNEventRefreshBottomMenuBar}));
    EXPECT_EQ(states, (std::vector<std::pair<int, int>>{{0, 2}}));
    // The researchable tile selected: it neither pulses nor marks the tab; the pulse comes back when
    // another tile is selected.
    mpPage->SelectPuzzle(SpriteOf(Holder(kResearched)));
    // Drops whatever the selection itself sent, so that the next count belongs to the rebuild.
    log.clear();
    mpPage->RefreshList();
    EXPECT_EQ(log.count(kVRNEventAlmanacTabStateChanged), 0);
    EXPECT_EQ(mpPage->GetSelectedSprite()->getNumberOfRunningActions(), 0);
    // Taken after the rebuild, which made new sprites, and before the selection moves on to the
    // grass.
    engine::Sprite* researchable = mpPage->GetSelectedSprite();
    mpPage->SelectPuzzle(SpriteOf(Holder(kGrass)));
    EXPECT_GT(researchable->getNumberOfRunningActions(), 0);
    // The listener lives on this function's stack and must be taken off the manager before it goes
    // out of scope.
    unregisterListener(&spy, kVRNEventAlmanacTabStateChanged);
}

// ---- hints ---------------------------------------------------------------------------------------------

TEST_F(PuzzlepediaTabTest, AHintedTileGetsAPointerUntilItIsSelectedAndStoppingAddsNoMore) {
    const int hinted = 46;
    Show();
    mpPage->SuggestSeeingPuzzleId(hinted);
    // The pointer appears on the holder straight away; no RefreshList is needed after the
    // suggestion.
    auto* finger = dynamic_cast<FingerPointer*>(Holder(hinted)->getChildByTag(Tab::kFingerTag));
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(mpPage->GetScrollTarget(), Holder(hinted));
    EXPECT_TRUE(mpPage->GetTableView()->getViewRect().containsPoint(WorldAt(Holder(hinted), 0.5f, 0.5f)));
    EXPECT_EQ(Holder(kGrass)->getChildByTag(Tab::kFingerTag), nullptr);
    mpPage->SelectPuzzle(SpriteOf(Holder(hinted)));
    // Selecting the tile hides the pointer by its opacity and leaves the node in place, so finger
    // can still be read below.
    EXPECT_EQ(finger->getOpacity(), 0);
    // Selecting another tile shows it again.
    mpPage->SelectPuzzle(SpriteOf(Holder(kGrass)));
    // The pointer gets a second to reappear. Any opacity above 0 passes, since its exact value at
    // that moment does not matter here.
    harness().runFor(1.f);
    EXPECT_GT(finger->getOpacity(), 0);
    // Stopped: the pointer stays until the next rebuild, which adds none.
    mpPage->StopSuggesting();
    EXPECT_NE(Holder(hinted)->getChildByTag(Tab::kFingerTag), nullptr);
    // The rebuild makes the holder anew without a pointer. The second rebuild shows that the stop
    // lasts and did not merely skip one turn.
    mpPage->RefreshList();
    EXPECT_EQ(Holder(hinted)->getChildByTag(Tab::kFingerTag), nullptr);
    mpPage->RefreshList();
    EXPECT_EQ(Holder(hinted)->getChildByTag(Tab::kFingerTag), nullptr);
}

// ---- picture -------------------------------------------------------------------------------------------

TEST_F(PuzzlepediaTabTest, PictureOfTheTilesMode) {
    // Discovered, researching, new, active, rare and undiscovered tiles in the first two groups; two
    // more fill the page. The new tile is the scroll target: the first group stays in view.
    UseGroups({{100, {kWheat, kPlain, kResearched, kRare}},
               {101, {kGrass, kBuyable, 49}},
               {102, {3, 42, 47}},
               {103, {4, 43}}});
    // Found per group: three of four in 100, two of three in 101, none of three in 102 and none of
    // two in 103. The counter texts 2/3 and 0/3 searched for below therefore occur once each.
    profile()->UnlockedPuzzles = {kWheat, 49, kResearched, kGrass, kPlain};
    profile()->SetPuzzleResearchStatus(kResearched, kResearchStatusResearching);
    profile()->AddNewlyUnlockedObjectToMap(kAlmanacModeEncyclopedia, kPlain, true, -1);
    mpConfig->GetPuzzleGroupByID(Tile(kGrass)->GetGroup())->SetActivePuzzle(kGrass);
    village()->GetGameRuleset()->SetIsNextSpawnUnlockedAlways(true);
    Unlock({kAlmanacModeEncyclopedia, kAlmanacModeOptions});
    // The remembered mode is a different one, so the tiles are reached through the ChangeMode call
    // below.
    profile()->LastAlmanacMode = kAlmanacModeOptions;
    mpVillageScene->TryToAddPopup(kSRPopupTypeAlmanac, new AlmanacPopupData(nullptr, village()), false);
    harness().runFor(0.5f);
    auto* book = dynamic_cast<Almanac*>(mpVillageScene->GetPopupFromStack(kSRPopupTypeAlmanac));
    ASSERT_NE(book, nullptr);
    book->ChangeMode(kAlmanacModeEncyclopedia);
    harness().runFor(0.6f);
    mpPage = dynamic_cast<Tab*>(book->GetLeftTab());
    ASSERT_NE(mpPage, nullptr);
    // The book owns this page. The extra reference keeps it alive during the checks and is given
    // back by the release at the end.
    mpPage->retain();
    // All pixel checks read this one picture but take their places from the live nodes, so the
    // scene must not run on between here and the last check.
    auto picture = testsupport::screenshotRunningScene("almanac_tiles");
    ASSERT_NE(picture, nullptr);
    // World points are used as picture pixels one to one, with the fractions cut off.
    auto pixel = [&](engine::Vec2 p) { return picture->readPixel(static_cast<int>(p.x), static_cast<int>(p.y)); };

    // In the book the wheat is selected without a touch, unlike on a bare page, which starts with
    // no selection.
    EXPECT_EQ(mpPage->GetSelectedPuzzle(), Tile(kWheat));
    // The undiscovered tile's flat silhouette.
    EXPECT_TRUE(Near(pixel(WorldAt(SpriteOf(Holder(kBuyable)), 0.5f, 0.5f)), 195, 171, 140, 6));
    // The check mark at the active tile holder's lower right.
    engine::Sprite* check = ChildWithFrame(Holder(kGrass), "options_check_icon.png");
    ASSERT_NE(check, nullptr);
    const engine::Vec2 checkAt = WorldAt(check, 0.5f, 0.5f);
    const engine::Vec2 holderMid = WorldAt(Holder(kGrass), 0.5f, 0.5f);
    EXPECT_GT(checkAt.x, holderMid.x);
    EXPECT_LT(checkAt.y, holderMid.y);
    EXPECT_TRUE(testsupport::showsFrame(pixel(WorldAt(check, 0.5f, 0.3f)), "options_check_icon.png", 40));
    // The marker above the selected holder.
    engine::Sprite* marker = mpPage->GetSelectionMarker();
    ASSERT_TRUE(marker->isVisible());
    const engine::Vec2 markerAt = WorldAt(marker, 0.5f, 0.5f);
    EXPECT_NEAR(markerAt.x, WorldAt(mpPage->GetSelectedHolder(), 0.5f, 0.5f).x, 1.f);
    EXPECT_GT(markerAt.y, WorldAt(mpPage->GetSelectedHolder(), 0.5f, 0.5f).y);
    EXPECT_TRUE(testsupport::showsFrame(pixel(markerAt), "gui_almanac_select.png", 40));
    // Stricter than the check against the holder's middle: the marker's centre must lie above the
    // holder's top edge.
    EXPECT_GT(markerAt.y, WorldAt(mpPage->GetSelectedHolder(), 0.5f, 1.f).y);
    // The counters, drawn in the page's brown.
    for (const char* text : {"2/3", "0/3"}) {
        engine::Label* counter = LabelWith(Cell(), text);
        ASSERT_NE(counter, nullptr) << text;
        // The box starts at the label's lower left corner in the world and takes its size from the
        // unscaled content size.
        const engine::Rect box(counter->convertToWorldSpace(engine::Vec2::ZERO), counter->getContentSize());
        int inked = 0;
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x)
            for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
                inked += Near(picture->readPixel(x, y), 99, 63, 39, 25);
        // Letters cover just part of the box and their soft edges miss the tolerance, so a modest
        // number of brown pixels is enough to prove that the text was drawn.
        EXPECT_GT(inked, 20) << text;
    }
    // The new mark and the rare sign in their colours.
    engine::Node* mark = Holder(kPlain)->getChildByTag(Tab::kNewMarkTag);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(testsupport::showsFrame(pixel(WorldAt(mark, 0.5f, 0.5f)), "gui_almanac_notification_01.png", 40));
    engine::Sprite* rare = ChildWithFrame(SpriteOf(Holder(kRare)), "gui_rare_sign.png");
    ASSERT_NE(rare, nullptr);
    EXPECT_TRUE(testsupport::showsFrame(pixel(WorldAt(rare, 0.5f, 0.25f)), "gui_rare_sign.png", 40));
    mpPage->release();
    // Cleared so that TearDown does not pull the page out of the book that owns it.
    mpPage = nullptr;
}

}  // namespace
}  // namespace almanactest
