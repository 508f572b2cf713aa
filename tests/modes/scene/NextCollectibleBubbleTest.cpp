/*
 * Tests the bubbles that announce a next tile, a chest, a morpher and similar goals, on a running
 * board scene. The fixture sets up a small world in which kind 1 grows into kind 40, records
 * sounds instead of playing them, and opens a scene in the mode a test asks for. The tests then
 * build bubbles through the create overloads, change some of them by counter, padlock or arrow
 * calls, and check values, sprite frames or drawn pixels. A scene has to be open before a bubble
 * is created, and is left before the managers are cleaned up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardTestSupport.h"
#include "board/ConnectionInfo.h"
#include "board/GameRuleset.h"
#include "core/audio/AudioManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "data/MorpherDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/SeaData.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "modes/ModesPixelSupport.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/NextCollectibleBubble.h"
#include "profile/Profile.h"
#include "ui/SRCounter.h"
#include "ui/WidgetTestSupport.h"

namespace {

using modestest::FrameCentre;

using modestest::Near;

using boardtest::Entry;
using boardtest::SampleWorld;

class Bubble : public ::testing::Test {
protected:
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        Profile::Create();
        LocalisationManager::Create();
        // The recorder writes into mvSounds through this pointer, so the vector has to outlive the
        // audio manager; TearDown drops the manager while the fixture is still alive.
        AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&mvSounds), 1.f, 1.f);
        // Gongs matches recorded lines by the short name given here, so the two strings have to
        // change together.
        AudioManager::GetInstance()->AddSoundToDictionary(NextCollectibleBubble::kGongSound, "gong", 100.f);
        GameRuleset* ruleset = mWorld.Ruleset();
        ruleset->SetIsNextSpawnUnlockedAlways(true);
        // Wheat (1) grows into 40 on the field and at sea.
        for (BoardMode mode : {kBoardModeField, kBoardModeSea}) {
            // Both modes get the same two kinds, so a test can ask for the tile after 1 in either.
            // Kind 40 has no successor, which the factory test needs for its null results.
            ruleset->GetBoardPresetForBoardMode(mode)->insert(Entry(40, 0.f));
            ruleset->GetBoardPresetForBoardMode(mode)->insert(Entry(1, 0.f));
        }
        ruleset->SetActivePuzzlesFromPreset();
        mSea.miActiveShip = 1;
        // The ruleset keeps a plain pointer to a member of the fixture, so TearDown clears it
        // before mSea is destroyed.
        ruleset->mpSeaData = &mSea;
    }
    // The scene is left while the sea data and the managers are still in place; the managers then
    // go in the reverse of their creation order.
    void TearDown() override {
        boardtest::LeaveBoardScene(mWorld);
        mWorld.Ruleset()->mpSeaData = nullptr;
        AudioManager::Cleanup();
        LocalisationManager::Cleanup();
        Profile::Cleanup();
        Loading::sbSaveInitialized = false;
    }
    // Keeps the scene in mpScene, which the create calls take. A test that opens two scenes leaves
    // the first before opening the next.
    BoardScene* Open(BoardMode mode) {
        mpScene = BoardScene::sceneWithRuleset(mode, kSceneTypeNone, mWorld.Ruleset(), -1);
        boardtest::RunBoardScene(mWorld, mpScene);
        return mpScene;
    }
    // Searching backwards from position 0 can match only at the start of a line, so a line with
    // the words further in adds nothing.
    int Gongs() const {
        int n = 0;
        for (const std::string& sound : mvSounds) n += sound.rfind("sound gong", 0) == 0;
        return n;
    }
    /// The sprite children (deep) drawn from a frame.
    static int Shows(engine::Node* node, const std::string& frame) {
        engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        int n = 0;
        for (engine::Node* child : node->getChildren()) {
            // The check on wanted keeps a failed lookup from matching sprites that have no frame.
            // Visibility is read from the sprite alone, so a shown sprite under a hidden parent
            // still counts.
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
                n += wanted && sprite->getSpriteFrame() == wanted && sprite->isVisible();
            n += Shows(child, frame);
        }
        return n;
    }
    MorpherDefinition* AMorpher() const {
        const auto& morphers = Config::GetInstance()->GetMorpherDefinitions();
        return morphers.empty() ? nullptr : morphers.begin()->second;
    }

    SampleWorld mWorld;
    SeaData mSea;
    BoardScene* mpScene = nullptr;
    std::vector<std::string> mvSounds;
};

TEST_F(Bubble, EachFactoryBuildsOnlyItsOwnTypes) {
    Open(kBoardModeField);
    ChestDefinition chest(99, 1, kBoardModeField, 100, 1);
    MorpherDefinition* morpher = AMorpher();
    ASSERT_NE(morpher, nullptr);
    // Each type number goes through all four create overloads. 0, 1, 4 and 8 belong to the tile
    // overload, 2 and 3 to the chest, 5 and 6 to the morpher, and 7 to the one without a subject,
    // so each number is built by exactly one overload and gives null from the other three.
    for (int t = 0; t <= 8; ++t) {
        const auto type = static_cast<NextCollectibleBubbleType>(t);
        const bool kindType = t == 0 || t == 1 || t == 4 || t == 8;
        EXPECT_EQ(NextCollectibleBubble::create(mpScene, 1, type) != nullptr, kindType) << t;
        EXPECT_EQ(NextCollectibleBubble::create(mpScene, &chest, 85, type) != nullptr, t == 2 || t == 3) << t;
        EXPECT_EQ(NextCollectibleBubble::create(mpScene, morpher, morpher->miMorpherPuzzle, type) != nullptr,
                  t == 5 || t == 6)
            << t;
        EXPECT_EQ(NextCollectibleBubble::create(mpScene, type) != nullptr, t == 7) << t;
    }
    // Without a next kind the tile bubbles are not built; the minimum one is.
    for (int t : {0, 1, 4})
        EXPECT_EQ(NextCollectibleBubble::create(mpScene, 40, static_cast<NextCollectibleBubbleType>(t)), nullptr) << t;
    EXPECT_NE(NextCollectibleBubble::create(mpScene, 40, kBubbleMinimumGroup), nullptr);
    NextCollectibleBubble* next = NextCollectibleBubble::create(mpScene, 1, kBubbleNextLevel);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetNextDefinition()->GetPuzzleID(), 40);
}

TEST_F(Bubble, ATelescopeOnAPirateShowsThePirateWithoutACounter) {
    Open(kBoardModeSea);
    NextCollectibleBubble* pirate = NextCollectibleBubble::create(mpScene, 251, kBubbleTelescope);
    ASSERT_NE(pirate, nullptr);
    EXPECT_EQ(pirate->GetNextDefinition()->GetPuzzleID(), 251);
    // The counter object exists even while hidden, so the two cases are told apart by visibility
    // and not by a null pointer.
    ASSERT_NE(pirate->GetCounter(), nullptr);
    EXPECT_FALSE(pirate->GetCounter()->isVisible());
    EXPECT_EQ(pirate->GetTargetBackgroundWidth(), 232.f);
    EXPECT_EQ(Shows(pirate, "sea_puzzle_telescope_01.png"), 1);
}

TEST_F(Bubble, TheSeasChestRequirementShowsTheShipOrTheGroupTimesTheLength) {
    Open(kBoardModeSea);
    // One chest serves both bubbles, so the differences come from the kind passed beside it: 103
    // gives the ship picture and a hidden counter, 85 gives a dashed line and a counter of 5.
    ChestDefinition chest(99, 1, kBoardModeSea, 100, 3);
    NextCollectibleBubble* toChest = NextCollectibleBubble::create(mpScene, &chest, 103, kBubbleChestRequirements);
    ASSERT_NE(toChest, nullptr);
    EXPECT_EQ(Shows(toChest, "sea_puzzle_ship_01_04.png"), 1);
    ASSERT_NE(toChest->GetCounter(), nullptr);
    EXPECT_FALSE(toChest->GetCounter()->isVisible());
    NextCollectibleBubble* fromMap = NextCollectibleBubble::create(mpScene, &chest, 85, kBubbleChestRequirements);
    ASSERT_NE(fromMap, nullptr);
    EXPECT_EQ(Shows(fromMap, "sea_puzzle_ship_01_04.png"), 0);
    ASSERT_NE(fromMap->GetCounter(), nullptr);
    EXPECT_TRUE(fromMap->GetCounter()->isVisible());
    EXPECT_EQ(fromMap->GetCounter()->GetValue(), 5);
    EXPECT_EQ(Shows(fromMap, "popup_dashed_line.png"), 1);
}

TEST_F(Bubble, ARisingCounterGongsOnlyAtSea) {
    for (BoardMode mode : {kBoardModeField, kBoardModeSea}) {
        SCOPED_TRACE(mode);
        mvSounds.clear();
        Open(mode);
        const NextCollectibleBubbleType type = mode == kBoardModeSea ? kBubbleTelescope : kBubbleNextLevel;
        NextCollectibleBubble* bubble = NextCollectibleBubble::create(mpScene, 1, type);
        ASSERT_NE(bubble, nullptr);
        // The sequence 1, 2, 2, 1 holds two rises, a repeat and a fall. At sea the two expected
        // gongs belong to the rises to 1 and 2; on the field no gong sounds at all.
        bubble->SetNextCollectibleCounter(1);
        bubble->SetNextCollectibleCounter(2);
        bubble->SetNextCollectibleCounter(2);
        bubble->SetNextCollectibleCounter(1);
        EXPECT_EQ(bubble->GetCounter()->GetValue(), 1);
        EXPECT_EQ(Gongs(), mode == kBoardModeSea ? 2 : 0);
        // The next pass opens a new scene on the same world, so this one has to be left first.
        boardtest::LeaveBoardScene(mWorld);
    }
}

TEST_F(Bubble, AMorpherNeverCountsBelowZeroAndTheArrowStaysOnTheBar) {
    Open(kBoardModeField);
    MorpherDefinition* morpher = AMorpher();
    NextCollectibleBubble* bubble =
        NextCollectibleBubble::create(mpScene, morpher, morpher->miMorpherPuzzle, kBubbleMorpher);
    ASSERT_NE(bubble, nullptr);
    bubble->SetNextCollectibleCounter(-3);
    EXPECT_EQ(bubble->GetNextCollectibleCounter(), 0);
    if (bubble->GetCounter()) {
        EXPECT_EQ(bubble->GetCounter()->GetValue(), 0);
    }
    NextCollectibleBubble* narrow = NextCollectibleBubble::create(mpScene, 1, kBubbleNextLevel);
    ASSERT_NE(narrow, nullptr);
    ASSERT_EQ(narrow->GetArrow()->getContentSize().width, 40.f);
    EXPECT_EQ(narrow->GetBackground()->getContentSize().width, 91.f);
    // Pairs of modifier and resulting arrow x. The modifier is added to the bar's middle, 91 / 2 =
    // 45.5, and the sum is kept between 30 and 91 - 30 = 61. So -10 gives 35.5, -100 would give
    // -54.5 and stops at 30, and 100 would give 145.5 and stops at 61.
    const float cases[][2] = {{-100.f, 30.f}, {100.f, 61.f}, {0.f, 45.5f}, {-10.f, 35.5f}};
    for (const auto& c : cases) {
        narrow->SetArrowIndicatorXModifier(c[0]);
        EXPECT_FLOAT_EQ(narrow->GetArrow()->getPositionX(), c[1]) << c[0];
    }
    // The chest bubble swaps its marks and its counter.
    ChestDefinition chest(99, 1, kBoardModeField, 100, 1);
    NextCollectibleBubble* chestBubble = NextCollectibleBubble::create(mpScene, &chest, 85, kBubbleChest);
    ASSERT_NE(chestBubble, nullptr);
    // Padlock and counter exclude each other: showing the padlock hides the counter, and setting a
    // count removes the padlock and shows the counter again.
    chestBubble->ShowPadlock();
    EXPECT_TRUE(chestBubble->IsShowingPadlock());
    EXPECT_FALSE(chestBubble->GetCounter()->isVisible());
    chestBubble->SetNextCollectibleCounter(2);
    EXPECT_FALSE(chestBubble->IsShowingPadlock());
    EXPECT_TRUE(chestBubble->GetCounter()->isVisible());
}

TEST_F(Bubble, TheNineBubblesSideBySide) {
    Open(kBoardModeField);
    ChestDefinition chest(99, 1, kBoardModeField, 100, 2);
    MorpherDefinition* morpher = AMorpher();
    ASSERT_NE(morpher, nullptr);
    // The morpher chains with wheat's group (and a later one): its bubbles show the smallest.
    Config* config = Config::GetInstance();
    ConnectionInfo* connections = config->GetGlobalPuzzleDefinition(morpher->miMorpherPuzzle)->GetConnectionInfo();
    // Wheat's group goes in last, so a bubble that simply took the first connection added would
    // not show it.
    connections->AddGroupConnection(config->GetGlobalPuzzleDefinition(40)->GetGroup());
    connections->AddGroupConnection(config->GetGlobalPuzzleDefinition(1)->GetGroup());
    // Positions in this vector serve as fixed indices below, for example 2 for the chest and 4 for
    // the telescope, so a new entry belongs at the end.
    std::vector<NextCollectibleBubble*> bubbles = {
        NextCollectibleBubble::create(mpScene, 1, kBubbleNextLevel),
        NextCollectibleBubble::create(mpScene, 1, kBubbleNextLevelRequirements),
        NextCollectibleBubble::create(mpScene, &chest, 85, kBubbleChest),
        NextCollectibleBubble::create(mpScene, &chest, 85, kBubbleChestRequirements),
        NextCollectibleBubble::create(mpScene, 1, kBubbleTelescope),
        NextCollectibleBubble::create(mpScene, morpher, morpher->miMorpherPuzzle, kBubbleMorpher),
        NextCollectibleBubble::create(mpScene, morpher, morpher->miMorpherPuzzle, kBubbleMorpherReady),
        NextCollectibleBubble::create(mpScene, kBubbleNoIslandMoves),
        NextCollectibleBubble::create(mpScene, 1, kBubbleMinimumGroup)};
    auto* strip = engine::Node::create();
    float x = 10.f;
    const float y = 40.f;
    std::vector<float> lefts;
    for (size_t i = 0; i < bubbles.size(); ++i) {
        ASSERT_NE(bubbles[i], nullptr) << i;
        bubbles[i]->setPosition(x, y);
        strip->addChild(bubbles[i]);
        lefts.push_back(x);
        x += bubbles[i]->getContentSize().width + 20.f;
    }
    bubbles[0]->SetNextCollectibleCounter(3);
    bubbles[2]->ShowPadlock();
    bubbles[4]->SetNextCollectibleCounter(2);
    bubbles[5]->SetNextCollectibleCounter(4);
    bubbles[6]->SetNextCollectibleCounter(1);
    const engine::Color4B ground(20, 20, 20, 255);
    auto picture = testsupport::screenshotNode(strip, static_cast<int>(x), 260, "board_bubbles", ground);
    auto at = [&](float px, float py) { return picture->readPixel(static_cast<int>(px), static_cast<int>(py)); };

    // The bars' widths by their drawn columns, 4 points above their bottom edge.
    for (size_t i = 0; i < bubbles.size(); ++i) {
        SCOPED_TRACE(i);
        // The telescope is measured by its content width and across the middle of its height,
        // because it has its own picture instead of a bar.
        const float expected = i == 4 ? bubbles[4]->getContentSize().width : bubbles[i]->GetTargetBackgroundWidth();
        const float row = i == 4 ? y + bubbles[4]->getContentSize().height / 2.f : y + 4.f;
        int drawn = 0;
        // Counts the columns that differ from the ground, starting 10 before the bar and ending 10
        // after it, so that a bar drawn too wide is noticed as well. Adding 0.5 samples the middle
        // of a column.
        for (float px = lefts[i] - 10.f; px < lefts[i] + expected + 10.f; px += 1.f)
            drawn += !Near(at(px + 0.5f, row), ground, 0);
        EXPECT_NEAR(drawn, expected, 1.f);
    }
    EXPECT_EQ(bubbles[4]->getContentSize().width, 170.f) << "the telescope's own picture";
    // The padlock over the chest bubble's row, the dashed line in 3, 5 and 6.
    engine::Sprite* padlock = nullptr;
    // A std::function lets the lambda call itself by name. If several sprites use the lock frame,
    // the last one visited is kept.
    std::function<void(engine::Node*)> find = [&](engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getSpriteFrame() ==
                              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("gui_lock.png"))
                padlock = sprite;
            find(child);
        }
    };
    find(bubbles[2]);
    ASSERT_NE(padlock, nullptr);
    const engine::Vec2 lock = padlock->convertToWorldSpace(
        engine::Vec2(padlock->getContentSize().width / 2.f, padlock->getContentSize().height / 2.f));
    EXPECT_TRUE(testsupport::showsFrame(at(lock.x, lock.y), "gui_lock.png"));
    for (size_t i : {3u, 5u, 6u}) {
        EXPECT_EQ(Shows(bubbles[i], "popup_dashed_line.png"), 1) << i;
    }
    // The counter's text on the next-tile bubble.
    EXPECT_EQ(bubbles[0]->GetCounter()->GetValue(), 3);
}

}  // namespace
