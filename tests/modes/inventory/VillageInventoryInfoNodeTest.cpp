/*
 * Runs the inventory's info node inside a live board scene and checks which of its views is shown:
 * the backpack, the counters of a chain, the counter for a next-level tile, or a description. The
 * InfoNode fixture builds the managers, a village and the scene; a test then sends game events or
 * calls the node directly, lets the harness pass time, and reads the node's state, labels and
 * pixels. Delays are tested from both sides, with one look before the time is up and one after it.
 * Later tests cover the text fields that fill the descriptions, the bubble over a touched resource
 * and the finger that points at one. The recorded sounds and the listeners that count events are
 * shared through variables that the tests read back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardTestSupport.h"
#include "board/Puzzle.h"
#include "core/audio/AudioManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/FarmData.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "harness/Screenshot.h"
#include "modes/ModesPixelSupport.h"
#include "modes/inventory/BoardInventoryNode.h"
#include "modes/inventory/VillageInventoryInfoNode.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/BoardSceneEvents.h"
#include "profile/Profile.h"
#include "ui/SRCounter.h"
#include "ui/WidgetTestSupport.h"
#include "ui/popups/SRPopup.h"
#include "village/definition/VillageDefinition.h"

namespace {

using boardtest::Entry;

// Fixture with a running field board. It owns the village and deletes it itself, while the scene,
// the info node and the wheat definition are borrowed pointers, valid until TearDown.
class InfoNode : public ::testing::Test {
protected:
    void SetUp() override {
        // A static flag outlives the test, so it is raised before the profile is created and
        // lowered again in TearDown.
        Loading::sbSaveInitialized = true;
        Profile::Create();
        LocalisationManager::Create();
        AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&mvSounds), 1.f, 1.f);
        // The name given here is the one Filled() searches for, so the two must be changed
        // together.
        AudioManager::GetInstance()->AddSoundToDictionary(46, "filled", 100.f);
        mpVillage = modestest::SampleVillage();
        mpScene = BoardScene::sceneWithVillage(kBoardModeField, kSceneTypeNone, mpVillage, -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        mpNode = mpScene->GetInventory()->GetInfoNode();
        // A fatal failure here makes gtest skip the test body, so the tests can use mpNode without
        // a check of their own; TearDown still runs.
        ASSERT_NE(mpNode, nullptr);
        mpWheat = Config::GetInstance()->GetGlobalPuzzleDefinition(1);
    }
    // The scene was built on mpVillage, so it is left before the village is deleted. The managers
    // go last, in the reverse order of their creation.
    void TearDown() override {
        boardtest::LeaveBoardScene(mWorld);
        delete mpVillage;
        AudioManager::Cleanup();
        LocalisationManager::Cleanup();
        Profile::Cleanup();
        Loading::sbSaveInitialized = false;
    }
    // Sends the event a chain sends when a tile joins it (added true) or drops out (added false).
    // The tests pass longer as false for the first tile and true for the steps after it.
    void Chain(Puzzle* tile, bool added, bool longer) {
        sendEvent(new VRNEventPuzzleChained(new PuzzleChainedData(tile, added, longer)));
    }
    // Counts the recorded entries that begin with "sound filled". rfind with position 0 can match
    // at the start alone, so it serves as a prefix test, and whatever follows the name in the
    // entry is ignored.
    int Filled() const {
        int n = 0;
        for (const std::string& sound : mvSounds) n += sound.rfind("sound filled", 0) == 0;
        return n;
    }
    boardtest::SampleWorld mWorld;
    VillageDefinition* mpVillage = nullptr;
    BoardScene* mpScene = nullptr;
    VillageInventoryInfoNode* mpNode = nullptr;
    PuzzleDefinition* mpWheat = nullptr;
    // The audio recorder is given this vector's address, so clearing it in the middle of a test
    // restarts the count without a new AudioManager.
    std::vector<std::string> mvSounds;
};

TEST_F(InfoNode, AChainedTileShowsItsResourceCounterAndItsRemovalTakesItAway) {
    ASSERT_NE(mpNode->GetBackpack(), nullptr);
    EXPECT_TRUE(mpNode->GetBackpack()->isVisible());
    Puzzle* tile = mWorld.Tile(1);
    Chain(tile, true, false);
    ASSERT_NE(mpNode->GetResourceCounter(mpWheat), nullptr);
    EXPECT_TRUE(mpNode->GetCountersHolder()->isVisible());
    EXPECT_FALSE(mpNode->GetBackpack()->isVisible());
    EXPECT_EQ(mpNode->GetResourceCounter(mpWheat)->GetLabel()->getString(), "1/10");
    // Taking the same tile out again brings the count from 1 back to 0, and the counter is removed
    // instead of showing "0/10".
    Chain(tile, false, true);
    EXPECT_EQ(mpNode->GetResourceCounter(mpWheat), nullptr) << "back at its reset: no counter";
}

// Wheat needs 10 for one resource. From 9, a tile worth 1 lands exactly on 10: the label reads
// "0/10" and the sound plays once. A tile worth 2 reaches 11: the label reads "1/10" and no sound
// is expected, though the resource count rises to 4 in both cases.
TEST_F(InfoNode, ACountedTileThatFillsAResourcePlaysOnceAndMovesTheBadge) {
    struct Case {
        const char* name;
        int before;
        int weight;
        int sounds;
        std::string label;
    };
    const Case cases[] = {{"9 of 10 plus one", 9, 1, 1, "0/10"}, {"9 of 10 plus a double tile", 9, 2, 0, "1/10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sounds are cleared and the node is sent back to the backpack in every round, so one
        // case's sounds and counters do not leak into the next.
        mvSounds.clear();
        mpVillage->SetCollectibleQuantity(1, c.before);
        mpVillage->SetResourceQuantity(2, 3, false, false);
        sendEvent(new VRNEventChangeInventoryNodeToBackpack());
        Chain(mWorld.Tile(1), true, false);
        ASSERT_NE(mpNode->GetResourceCounter(mpWheat), nullptr);
        // The chain event has already projected 1, so just the rest of the weight is added here: 0
        // for the single tile, 1 for the double one. The last argument is true for a projected
        // change and false for a counted one.
        mpNode->ChangeCollectibleCount(mpWheat, c.weight - 1, true);  // the double tile's projection
        // The scene credits the village as the tile arrives; the counter then rests on those values.
        mpVillage->SetCollectibleQuantity(1, (c.before + c.weight) % 10);
        mpVillage->SetResourceQuantity(2, 4, false, false);
        // The village must hold its new values before this call, because the counter is expected
        // to end on them: 9 + 2 leaves 1 collectible and 4 resources.
        mpNode->ChangeCollectibleCount(mpWheat, c.weight, false);
        const auto& values = mpNode->GetCounterValues().at(mpWheat);
        EXPECT_EQ(values.resources, 4);
        EXPECT_EQ(mpNode->GetResourceCounter(mpWheat)->GetLabel()->getString(), c.label);
        EXPECT_EQ(Filled(), c.sounds);
    }
}

TEST_F(InfoNode, ACancelledChainBringsTheBackpackBackAfterHalfASecond) {
    Chain(mWorld.Tile(1), true, false);
    Chain(mWorld.Tile(1), true, true);
    // Two chained tiles project 2 before anything is collected, which gives the cancel something
    // to drop.
    ASSERT_EQ(mpNode->GetCounterValues().at(mpWheat).projected, 2);
    sendEvent(new VRNEventCollectCancelled());
    EXPECT_EQ(mpNode->GetCounterValues().at(mpWheat).projected, mpNode->GetCounterValues().at(mpWheat).collected)
        << "the projection is dropped at once";
    // 0.4 s and then 0.2 s more fall on either side of the half second, so a delay that became
    // much shorter or longer fails one of the checks.
    mWorld.Harness().runFor(0.4f);
    EXPECT_FALSE(mpNode->GetBackpack()->isVisible());
    mWorld.Harness().runFor(0.2f);
    EXPECT_TRUE(mpNode->GetBackpack()->isVisible());
    EXPECT_FALSE(mpNode->GetCountersHolder()->isVisible());
}

// The profile is not touched here; the badge has to react to the puzzle ID carried by the event.
// ID 2 must leave wheat's badge hidden and ID 1 must show it.
TEST_F(InfoNode, AnUnlockedTileShowsItsResourcesBadgeInTheBackpack) {
    engine::Node* counter = mpNode->GetBackpack()->GetResourceCounterByResourceID(mpWheat->GetResource());
    ASSERT_NE(counter, nullptr);
    engine::Node* badge = counter->getChildByTag(VillageInventoryInfoNode::PseudoBackpack::kBadgeTag);
    ASSERT_NE(badge, nullptr);
    ASSERT_FALSE(badge->isVisible()) << "grain is not unlocked yet";
    sendEvent(new VRNEvent("other", kVRNEventPuzzleWasUnlocked, new VRNEventData<PUZZLE_ID>(2)));
    EXPECT_FALSE(badge->isVisible()) << "another tile's unlock leaves grain locked";
    sendEvent(new VRNEvent("unlocked", kVRNEventPuzzleWasUnlocked, new VRNEventData<PUZZLE_ID>(1)));
    EXPECT_TRUE(badge->isVisible());
}

// Two kinds of tile fit side by side as counters. The third one clears both and returns to the
// backpack at once, without any time passing.
TEST_F(InfoNode, AThirdKindBringsTheBackpackBack) {
    Chain(mWorld.Tile(1), true, false);
    Chain(mWorld.Tile(2), true, true);
    EXPECT_EQ(mpNode->GetCounterValues().size(), 2u);
    EXPECT_TRUE(mpNode->GetCountersHolder()->isVisible());
    Chain(mWorld.Tile(3), true, true);
    EXPECT_TRUE(mpNode->GetCounterValues().empty());
    EXPECT_TRUE(mpNode->GetBackpack()->isVisible());
}

TEST_F(InfoNode, WhileTheBoardIsBlockedTheBlockedTextStays) {
    sendEvent(new VRNEventBoardBlocked());
    EXPECT_TRUE(mpNode->GetDescriptionHolder()->isVisible());
    bool hint = false;
    // The hint may be shown as the raw key or as its translated text; either one counts, so the
    // check does not depend on which strings are loaded.
    for (engine::Node* child : mpNode->GetDescriptionHolder()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child))
            hint = hint || label->getString() == "p_blocked_3" ||
                   label->getString() == LocalisationManager::GetInstance()->GetValue("p_blocked_3");
    EXPECT_TRUE(hint);
    // The same event is sent twice in this test. While the board is blocked it must not bring the
    // backpack back, even after 0.6 s, which is longer than the usual delay; after the block is
    // resolved it must.
    sendEvent(new VRNEventAllFlyingPuzzlesDestroyed());
    mWorld.Harness().runFor(0.6f);
    EXPECT_TRUE(mpNode->GetDescriptionHolder()->isVisible());
    EXPECT_FALSE(mpNode->GetBackpack()->isVisible());
    // Once resolved, the flying tiles bring the backpack back after 0.5 s.
    sendEvent(new VRNEvent("resolved", kVRNEventBoardBlockResolved));
    sendEvent(new VRNEventAllFlyingPuzzlesDestroyed());
    mWorld.Harness().runFor(0.3f);
    EXPECT_FALSE(mpNode->GetBackpack()->isVisible());
    mWorld.Harness().runFor(0.3f);
    EXPECT_TRUE(mpNode->GetBackpack()->isVisible());
}

}  // namespace

#include "data/CastleEntityDefinition.h"
#include "data/EntityDefinition.h"
#include "village/buildings/EntityDescriptionTextField.h"
#include "village/buildings/PuzzleDescriptionTextField.h"

namespace {

// Returns the text of the last label in the description holder, or an empty string if there is
// none. It relies on the hint being added after the other labels.
std::string HintOf(VillageInventoryInfoNode* node) {
    std::string hint;
    for (engine::Node* child : node->GetDescriptionHolder()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) hint = label->getString();
    return hint;
}

// Walks through the hints in order of precedence. A tool waiting for its target offers to cancel,
// even though it is also held and usable. With none held, the price decides: 5 offers a purchase
// and -1 says it cannot be bought. A held tool then depends on whether it has an action it can
// perform.
TEST_F(InfoNode, AToolsDescriptionSaysWhatATouchOnItDoesNow) {
    Config* config = Config::GetInstance();
    EntityDefinition* tool = config->GetToolDefinition(1039);
    ASSERT_NE(tool, nullptr);
    Profile* profile = Profile::GetInstance();
    LocalisationManager* texts = LocalisationManager::GetInstance();
    struct Case {
        const char* name;
        int held;
        int price;
        bool actions;
        bool awaiting;
        const char* hint;
    };
    const Case cases[] = {
        {"awaiting its target", 1, 5, true, true, "t_tap_to_cancel"},
        {"none held", 0, 5, true, false, "TOUCH_TO_BUY"},
        {"none held, not for sale", 0, -1, true, false, "touch_blocked_unique"},
        {"refused now", 1, 5, false, false, "TOUCH_BLOCKED"},
        {"usable", 1, 5, true, false, "TOUCH_TO_USE"},
    };
    // The board is given the address of this local, so the awaiting action is cancelled before the
    // test ends and pick goes out of scope.
    ActionDesc pick{60, 0.f, 0.f};  // a switch, which waits for two picks
    int built = 0;
    VRNEventListenerFunctional counter([&](VRNEventListenerFunctional*, const VRNEvent*) {
        ++built;
        return false;
    });
    registerListener(&counter, kVRNEventInventoryInfoNodeChangedIntoToolDescription);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile->SetToolQuantity(1039, c.held);
        tool->miBuyNowPrice = c.price;
        // The actions are cleared first because the definition is shared by the rounds, and an
        // action added for one case would otherwise still be there for the "refused now" case.
        tool->mvActions.clear();
        if (c.actions) tool->AddAction(ActionDesc{58, 1.f, 0.f});
        if (c.awaiting)
            mpScene->GetBoard()->SetAwaitingAction(&pick);
        else
            mpScene->GetBoard()->CancelAwaitingAction();
        // The description is asked for with a delay of 0.2 s. The checks come at 0.1 s, when it
        // must not be there yet, and at 0.25 s, when it must.
        sendEvent(new VRNEventChangeInventoryNodeToToolDescription(tool, 0.2f));
        mWorld.Harness().runFor(0.1f);
        // This works because neighbouring cases expect different hints: a text left over from the
        // previous round still differs from the one awaited now. Keep that in mind when adding or
        // reordering cases.
        EXPECT_NE(HintOf(mpNode), texts->GetValue(c.hint)) << "not before its delay";
        mWorld.Harness().runFor(0.15f);
        EXPECT_TRUE(mpNode->GetDescriptionHolder()->isVisible());
        EXPECT_EQ(HintOf(mpNode), texts->GetValue(c.hint));
        sendEvent(new VRNEventChangeInventoryNodeToBackpack());
    }
    mpScene->GetBoard()->CancelAwaitingAction();
    // One event per case: a description that was built twice, or not at all, would change the
    // total.
    EXPECT_EQ(built, 5);
}

TEST_F(InfoNode, DescriptionFieldsBuildTheirContentOnlyForAThingAndOnlyOnAChange) {
    Config* config = Config::GetInstance();
    EntityDescriptionTextField* empty = EntityDescriptionTextField::create(nullptr, engine::Size(300.f, 90.f), true);
    ASSERT_NE(empty, nullptr);
    // Without a definition the field still returns a content node, but one with no children, so
    // callers need no null check on it.
    EXPECT_TRUE(empty->createContent()->getChildren().empty());
    EntityDefinition* tool = config->GetToolDefinition(1039);
    EntityDescriptionTextField* field = EntityDescriptionTextField::create(tool, engine::Size(300.f, 90.f), true);
    engine::Node* content = field->createContent();
    std::vector<std::string> texts;
    for (engine::Node* child : content->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    // The order matters for the next check: the description comes first and the title second.
    ASSERT_EQ(texts.size(), 2u) << "the tool's description and its title";
    EXPECT_EQ(texts[1], LocalisationManager::GetInstance()->GetValue("entity_name_1039"));
    const engine::Size before = field->GetMeasuredContentSize();
    // Setting the definition it already has must not disturb the measured size.
    field->SetEntityDefinition(tool);
    EXPECT_EQ(field->GetMeasuredContentSize(), before);
    // A building with experience gets its experience line below the description.
    EntityDefinition* cottage = config->GetEntityDefinition(4);
    ASSERT_NE(cottage, nullptr);
    // The building must give experience, or the "+N" line searched for below would have no reason
    // to exist.
    ASSERT_GT(cottage->GetExperienceGained(), 0);
    EntityDescriptionTextField* building =
        EntityDescriptionTextField::create(cottage, engine::Size(300.f, 90.f), false);
    bool experience = false;
    for (engine::Node* child : building->createContent()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child))
            experience = experience || label->getString() == "+" + std::to_string(cottage->GetExperienceGained());
    EXPECT_TRUE(experience);
    PuzzleDescriptionTextField* tile = PuzzleDescriptionTextField::create(nullptr, engine::Size(300.f, 90.f));
    EXPECT_TRUE(tile->createContent()->getChildren().empty());
    // The same field goes from empty to two children once it gets a definition, so the content has
    // to be rebuilt on a change and not kept from the first call.
    tile->SetPuzzleDefinition(mpWheat);
    EXPECT_EQ(tile->createContent()->getChildren().size(), 2u);
}

}  // namespace

#include "harness/InputHelper.h"
#include "ui/PuzzleToResourceBubble.h"

namespace {

// Follows one touch from down to up: a locked resource opens nothing, an unlocked one opens a
// bubble that lives until the finger is lifted. The second half moves the node up to the window's
// top edge to test the vertical limit.
TEST_F(InfoNode, ATouchedUnlockedResourceOpensItsBubbleAboveTheFinger) {
    mpScene->SetInputEnabled(true);  // the case's board was not started
    mWorld.Harness().step();
    ASSERT_TRUE(mpNode->IsInputEnabled());
    ASSERT_TRUE(mpNode->GetBackpack()->isVisible());
    const engine::Vec2 grain = mpNode->GetBackpack()->GetResourceWorldPosition(2);
    int appeared = 0;
    VRNEventListenerFunctional counter([&](VRNEventListenerFunctional*, const VRNEvent*) {
        ++appeared;
        return false;
    });
    registerListener(&counter, kVRNEventPuzzleToResourceBubbleAppeared);
    // Still locked: no bubble.
    testsupport::touchDown(grain);
    EXPECT_EQ(mpNode->GetResourceBubble(), nullptr);
    testsupport::touchUp(grain);
    // The touch is judged by the profile's unlocked puzzles, so the same point that did nothing
    // before now gives wheat.
    Profile::GetInstance()->AddUnlockedPuzzle(1, false);
    ASSERT_TRUE(Profile::GetInstance()->IsPuzzleUnlocked(1));
    ASSERT_EQ(mpNode->GetBackpack()->GetPuzzleRelatedToTouchedResource(grain), mpWheat);
    testsupport::touchDown(grain);
    PuzzleToResourceBubble* bubble = mpNode->GetResourceBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(appeared, 1);
    EXPECT_EQ(bubble->getLocalZOrder(), 32);
    EXPECT_EQ(bubble->getParent(), mpScene);
    // Near the left edge it is shifted right so that it starts at x 0; it stands 38 above the finger.
    const float half = bubble->getContentSize().width / 2.f;
    // With a bubble 120 wide and a finger at x 40, half is 60 and the shift 20, so the centre
    // stands at 60 and the left edge at 0. A finger at x 60 or further right gives no shift.
    const float shift = std::max(0.f, half - grain.x);
    EXPECT_FLOAT_EQ(bubble->getPositionX(), grain.x + shift);
    EXPECT_NEAR(bubble->getPositionY(), grain.y + 38.f, 0.5f);
    // The arrow moves back by the shift, so that it still points at the finger.
    PuzzleToResourceBubble* plain = PuzzleToResourceBubble::create(mpWheat);
    // An unplaced bubble for the same tile serves as the reference: its arrow shows where the
    // arrow stands before any shift.
    ASSERT_NE(plain, nullptr);
    // The arrow may not slide off the bubble: it stops 10 past half its own width from the left
    // edge, so with a large shift it no longer reaches the finger.
    const float arrowMin = plain->GetArrow()->getContentSize().width / 2.f + 10.f;
    EXPECT_FLOAT_EQ(bubble->GetArrow()->getPositionX(), std::max(plain->GetArrow()->getPositionX() - shift, arrowMin));
    // The height is read now because the bubble is gone after the touch ends, and the pointer must
    // not be used from then on.
    const float height = bubble->getContentSize().height;
    testsupport::touchUp(grain);
    EXPECT_EQ(mpNode->GetResourceBubble(), nullptr);

    // Near the top of the window it is lowered so that its top stays inside.
    const float top = engine::Director::getInstance()->getWinSize().height;
    // Moves the whole node by the gap between the resource and a point 10 below the top. At the
    // normal 38 above the finger, the bubble would start 28 beyond the window's edge, so it has to
    // be lowered.
    mpNode->setPositionY(mpNode->getPositionY() + (top - 10.f - grain.y));
    const engine::Vec2 high = mpNode->GetBackpack()->GetResourceWorldPosition(2);
    ASSERT_NEAR(high.y, top - 10.f, 0.5f);
    testsupport::touchDown(high);
    bubble = mpNode->GetResourceBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_NEAR(bubble->getPositionY() + height, top, 0.5f);
    EXPECT_LT(bubble->getPositionY(), high.y + 38.f);
    testsupport::touchUp(high);
}

TEST_F(InfoNode, AMapShuffleChainCountsTowardTheNextLevelTile) {
    // Golden wheat (group 120) grows on this board too, so wheat has a next-level tile here.
    GameRuleset* ruleset = mpVillage->GetGameRuleset();
    // The new entry must be in the preset before the active puzzles are taken from it; otherwise
    // the board would not know the next-level tile and no counter would appear.
    ruleset->GetBoardPresetForBoardMode(kBoardModeField)->insert(Entry(40, 0.1f));
    ruleset->SetActivePuzzlesFromPreset();
    sendEvent(new VRNEvent("shuffle", kVRNEventSeaBoardMapShuffleChainStarted));
    Puzzle* tile = mWorld.Tile(1);
    Chain(tile, true, false);
    VillageInventoryInfoNode::NextPuzzleCounter* counter = mpNode->GetNextPuzzleCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(mpNode->GetNextPuzzleHolder()->isVisible());
    EXPECT_FALSE(mpNode->GetBackpack()->isVisible());
    EXPECT_TRUE(mpNode->GetCounterValues().empty()) << "no resource counters in this mode";
    // One tile from the first chain event and three more here make 4 of the 6 needed, so the
    // shaded bar stands at about 66.7 percent. The shaded bar follows the chained tiles, while the
    // main bar follows the counted ones.
    for (int i = 0; i < 3; ++i) Chain(tile, true, true);
    EXPECT_EQ(counter->GetLabel()->getString(), "4/6");
    EXPECT_FLOAT_EQ(counter->GetShadedBar()->getPercentage(), 4.f * 100.f / 6.f);
    EXPECT_FALSE(counter->GetBadge()->isVisible()) << "nothing made yet";
    for (int i = 0; i < 2; ++i) mpNode->ChangeCollectibleCount(mpWheat, 1, false);
    EXPECT_FLOAT_EQ(counter->GetMainBar()->getPercentage(), 2.f * 100.f / 6.f);
    auto picture = testsupport::screenshotRunningScene("board_info_next_tile");
    const engine::Color4B fill = modestest::FrameCentre("progress_bar_07.png");
    auto* bar = counter->GetMainBar();
    // The sample is taken at a tenth of the bar's width, well inside the third that two counted
    // tiles of six fill, and at half its height.
    const engine::Vec2 left =
        bar->convertToWorldSpace(engine::Vec2(bar->getContentSize().width * 0.1f, bar->getContentSize().height / 2.f));
    EXPECT_TRUE(modestest::Near(picture->readPixel(static_cast<int>(left.x), static_cast<int>(left.y)), fill, 40))
        << "the counted part of the bar is filled";

    // Six counted make one golden wheat; the made badge appears.
    for (int i = 0; i < 4; ++i) Chain(tile, true, true);
    for (int i = 0; i < 6; ++i) mpNode->ChangeCollectibleCount(mpWheat, 1, false);
    EXPECT_EQ(mpNode->GetNextPuzzleValues().made, 1);
    EXPECT_EQ(mpNode->GetNextPuzzleValues().collected, 2);
    EXPECT_EQ(counter->GetLabel()->getString(), "2/6");
    EXPECT_TRUE(counter->GetBadge()->isVisible());
    EXPECT_EQ(counter->GetBadge()->GetValue(), 1);

    // A cancelled chain zeroes the counter; a tool selection ends the mode.
    sendEvent(new VRNEventCollectCancelled());
    EXPECT_EQ(mpNode->GetNextPuzzleValues().made, 0);
    EXPECT_EQ(counter->GetLabel()->getString(), "0/6");
    // After the tool selection, the same chain event gives the ordinary resource counter again,
    // which shows that the shuffle mode has really ended.
    sendEvent(new VRNEvent("tool", kVRNEventPuzzleSelectedForTool));
    Chain(tile, true, false);
    EXPECT_EQ(mpNode->GetNextPuzzleCounter(), nullptr);
    EXPECT_NE(mpNode->GetResourceCounter(mpWheat), nullptr);
}

// The mode is on, but the next-level tile is not part of this board. The node then shows no
// counter and also ignores counted tiles, so no hidden progress builds up.
TEST_F(InfoNode, AKindWithoutANextLevelTileOnThisBoardShowsNoNextCounter) {
    sendEvent(new VRNEvent("shuffle", kVRNEventSeaBoardMapShuffleChainStarted));
    Chain(mWorld.Tile(1), true, false);  // group 120 does not grow here
    EXPECT_EQ(mpNode->GetNextPuzzleCounter(), nullptr);
    mpNode->ChangeCollectibleCount(mpWheat, 1, false);
    EXPECT_EQ(mpNode->GetNextPuzzleValues().collected, 0) << "no shown tile: nothing counted";
}

// A popup that carries little more than its type, which is what the destroyed event's receiver has
// to tell apart. It is built on the stack and its address travels in the event, so it must outlive
// the sendEvent call.
class StubPopup : public SRPopup {
public:
    explicit StubPopup(SRPopupType type) : SRPopup(nullptr, type) {}
    void SetInputEnabled(bool) override {}
};

TEST_F(InfoNode, ResourcesFoundInAChestReachTheBackpackWhenItsPopupIsGone) {
    // The village starts with 3, so the first find of 4 is kept as the total to show, 7. The
    // second find of the same resource does not change it, and ID 999, which matches no tile, adds
    // no entry.
    mpVillage->SetResourceQuantity(2, 3, false, false);
    sendEvent(new VRNEventResourceFound(new ResourceFoundData(2, 4)));
    sendEvent(new VRNEventResourceFound(new ResourceFoundData(2, 9)));
    sendEvent(new VRNEventResourceFound(new ResourceFoundData(999, 1)));
    ASSERT_EQ(mpNode->GetFoundResources().size(), 1u);
    EXPECT_EQ(mpNode->GetFoundResources().at(mpWheat), 7) << "the first find stands";
    auto* badge = dynamic_cast<SRCounter*>(mpNode->GetBackpack()->GetResourceCounterByResourceID(2)->getChildByTag(
        VillageInventoryInfoNode::PseudoBackpack::kBadgeTag));
    ASSERT_NE(badge, nullptr);
    StubPopup other(kSRPopupTypePuzzleDiscovery);
    sendEvent(new VRNEvent("gone", kVRNEventPopupDestroyed, new VRNEventData<SRPopup*>(&other)));
    EXPECT_EQ(mpNode->GetFoundResources().size(), 1u) << "another popup leaves them waiting";
    StubPopup chest(kSRPopupTypeChestOpened);
    sendEvent(new VRNEvent("gone", kVRNEventPopupDestroyed, new VRNEventData<SRPopup*>(&chest)));
    EXPECT_TRUE(mpNode->GetFoundResources().empty());
    // The badge takes the stored total of 7, although the village itself was not credited in this
    // test.
    EXPECT_EQ(badge->GetValue(), 7);
}

TEST_F(InfoNode, ARefreshForToolsRebuildsTheShownToolsDescriptionAfterItsDelay) {
    sendEvent(new VRNEvent("refresh", kVRNEventRefreshInventoryTools, new VRNEventData<float>(0.2f)));
    mWorld.Harness().runFor(0.3f);
    EXPECT_TRUE(mpNode->GetBackpack()->isVisible()) << "no tool shown: nothing to refresh";
    EntityDefinition* tool = Config::GetInstance()->GetToolDefinition(1039);
    ASSERT_NE(tool, nullptr);
    mpNode->ChangeToToolDescription(tool);
    // Emptying the holder by hand makes the refresh visible: children can be there again only if
    // the description was rebuilt.
    mpNode->GetDescriptionHolder()->removeAllChildren();
    sendEvent(new VRNEvent("refresh", kVRNEventRefreshInventoryTools, new VRNEventData<float>(0.2f)));
    mWorld.Harness().runFor(0.1f);
    EXPECT_TRUE(mpNode->GetDescriptionHolder()->getChildren().empty()) << "still waiting";
    mWorld.Harness().runFor(0.2f);
    EXPECT_FALSE(mpNode->GetDescriptionHolder()->getChildren().empty());
    EXPECT_TRUE(mpNode->GetDescriptionHolder()->isVisible());
}

// The suggestion is remembered apart from the finger node. Leaving the backpack removes the finger
// but keeps the resource ID, so returning brings it back; stopping resets the ID to -1, and the
// next return shows nothing.
TEST_F(InfoNode, ASuggestedResourceGetsAFingerThatComesBackWithTheBackpack) {
    BoardInventoryNode* panel = mpScene->GetInventory();
    // Taken before the suggestion, so that the later comparison sees just what the finger adds.
    auto before = testsupport::screenshotRunningScene("board_info_finger_before");
    mpNode->SuggestTouchingResource(2);
    engine::Node* finger = panel->getChildByTag(1132);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->getLocalZOrder(), std::numeric_limits<int>::max());
    const engine::Vec2 grain = mpNode->GetBackpack()->GetResourceWorldPosition(2);
    // The finger is a child of the panel and not of the info node, so its position has to be
    // converted from the panel's space before it can be compared with a world position.
    EXPECT_EQ(panel->convertToWorldSpace(finger->getPosition()), grain);
    EXPECT_EQ(finger->getOpacity(), 0) << "it fades in";
    mWorld.Harness().runFor(0.4f);
    EXPECT_EQ(finger->getOpacity(), 255);
    auto after = testsupport::screenshotRunningScene("board_info_finger");
    int changed = 0;
    // Compares a square of 81 by 81 pixels, 6561 in total, around the resource. The tolerance of 8
    // ignores small colour differences, and more than 100 changed pixels are needed to count as a
    // drawn hand.
    for (int dy = -40; dy <= 40; ++dy)
        for (int dx = -40; dx <= 40; ++dx) {
            const int x = static_cast<int>(grain.x) + dx, y = static_cast<int>(grain.y) + dy;
            changed += !modestest::Near(before->readPixel(x, y), after->readPixel(x, y), 8);
        }
    EXPECT_GT(changed, 100) << "the hand is drawn by the resource";

    // A repeated suggestion must replace or keep the finger, not add a second one with the same
    // tag, since getChildByTag would find just one of them.
    mpNode->SuggestTouchingResource(2);
    int fingers = 0;
    for (engine::Node* child : panel->getChildren()) fingers += child->getTag() == 1132;
    EXPECT_EQ(fingers, 1);
    Chain(mWorld.Tile(1), true, false);
    EXPECT_EQ(panel->getChildByTag(1132), nullptr) << "a chain takes it away";
    sendEvent(new VRNEventChangeInventoryNodeToBackpack());
    EXPECT_NE(panel->getChildByTag(1132), nullptr) << "and the backpack brings it back";
    mpNode->StopSuggestingTouchingResource();
    EXPECT_EQ(panel->getChildByTag(1132), nullptr);
    sendEvent(new VRNEventChangeInventoryNodeToBackpack());
    EXPECT_EQ(panel->getChildByTag(1132), nullptr);
    EXPECT_EQ(mpNode->GetSuggestedResourceID(), -1);
}

TEST_F(InfoNode, AWorkersDescriptionShowsWhatItMakesNow) {
    Config* config = Config::GetInstance();
    auto labels = [](engine::Node* content) {
        std::vector<std::string> texts;
        for (engine::Node* child : content->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
        return texts;
    };
    // Like labels, this looks at direct children alone and keeps their order, so front() is the
    // counter that was added first.
    auto counters = [](engine::Node* content) {
        std::vector<int> values;
        for (engine::Node* child : content->getChildren())
            if (auto* counter = dynamic_cast<SRCounter*>(child)) values.push_back(counter->GetValue());
        return values;
    };
    const std::string now = LocalisationManager::GetInstance()->GetValue("worker_now");
    // The builder: its description alone.
    auto* builder =
        EntityDescriptionTextField::create(config->GetEntityDefinition(2012), engine::Size(300.f, 90.f), false);
    EXPECT_EQ(labels(builder->createContent()).size(), 1u);
    // Worker 2116 turns group 142's tiles into their resource: "Makes now:", the tile, "=", the resource.
    EntityDefinition* fisher = config->GetEntityDefinition(2116);
    ASSERT_NE(fisher, nullptr);
    auto* field = EntityDescriptionTextField::create(fisher, engine::Size(300.f, 90.f), false);
    engine::Node* content = field->createContent();
    const std::vector<std::string> texts = labels(content);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], now);
    EXPECT_EQ(texts[2], "=");
    // Gives the definition of the first puzzle in a group, or null if the group does not exist or
    // is empty.
    auto first = [config](int group) {
        PuzzleGroup* found = config->GetPuzzleGroupByID(group);
        return found && !found->GetPuzzles().empty() ? config->GetGlobalPuzzleDefinition(*found->GetPuzzles().begin())
                                                     : nullptr;
    };
    const PuzzleDefinition* tile = first(142);
    ASSERT_NE(tile, nullptr);
    ASSERT_FALSE(counters(content).empty());
    // The first counter belongs to the tile on the left of the "=" and tells how many of them make
    // one resource.
    EXPECT_EQ(counters(content).front(), tile->GetResourceCount());
    // Finds the lowest bottom edge among the children. A child at y 20 with anchor 0.5, height 40
    // and scale 1 has its edge at 20 - 0.5 * 40 = 0. The huge starting value makes the first child
    // win.
    float lowest = 1e9f;
    for (engine::Node* child : content->getChildren())
        lowest = std::min(lowest, child->getPositionY() -
                                      child->getAnchorPoint().y * child->getContentSize().height * child->getScaleY());
    EXPECT_NEAR(lowest, 0.f, 0.01f) << "the block starts at 0";
    auto picture = testsupport::screenshotNode(content, 300, static_cast<int>(content->getContentSize().height) + 4,
                                               "board_info_worker", engine::Color4B(232, 220, 200, 255));
    EXPECT_GT(content->getContentSize().height, 66.f);
    // Worker 96 turns wheat into the next tile: the arrow between them, a "1" under the result.
    auto* miller =
        EntityDescriptionTextField::create(config->GetEntityDefinition(96), engine::Size(300.f, 90.f), false);
    engine::Node* next = miller->createContent();
    // This worker has one label fewer than the fisher because an arrow stands where the "=" label
    // would be.
    EXPECT_EQ(labels(next).size(), 2u) << "description and \"Makes now:\"";
    const std::vector<int> values = counters(next);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), first(100)->GetNextPuzzleCount());
    // A castle building off the kingdom: its description alone.
    auto* castle =
        EntityDescriptionTextField::create(config->GetCastleDefinitionByID(1), engine::Size(300.f, 90.f), false);
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(labels(castle->createContent()).size(), 1u);
    // The texts a player reads are the content's, not their keys (a missing key reads as itself, lowered).
    LocalisationManager* strings = LocalisationManager::GetInstance();
    // The keys are copied into std::string so that they can be lowered in place. A missing key
    // comes back in lower case, so the comparison has to be made with the lowered key; with
    // "TOUCH_TO_USE" as written, a missing text would go unnoticed.
    for (std::string key : {"entity_name_2116_DESC", "entity_name_1041_DESC", "entity_name_1039_altdesc",
                            "puzzle_name_1_desc", "puzzle_name_1_collect", "worker_now", "new_castle_hours",
                            "info_swap", "sq_collected", "TOUCH_TO_USE", "TOUCH_TO_BUY", "TOUCH_BLOCKED"}) {
        // The parameter is an unsigned char because std::tolower is undefined for negative values,
        // which a plain char can hold.
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_NE(strings->GetValue(key), key) << key;
    }
}

}  // namespace
