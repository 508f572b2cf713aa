/*
 * Checks the popup that shows what a chest held: how a reward is split into counting steps, which
 * icon, amount and sound stand for it, how touches skip or close it, and how it looks when drawn.
 * Its tests open it through the scene's popup factory and advance it frame by frame, following its
 * states from opening through counting to done. The step calculation is tested alone, without a
 * scene. Where a test opens several popups in turn, each is destroyed and given half a second to
 * leave before the next, since the lookup goes by popup type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/GameRuleset.h"
#include "challenges/CollectionDefinition.h"
#include "core/effects/RotatingRay.h"
#include "data/CurrencyType.h"
#include "data/TreasureDefinition.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "modes/BoardInventoryTestSupport.h"
#include "modes/ModesPixelSupport.h"
#include "modes/popups/ChestOpenedPopup.h"
#include "ui/SRCounter.h"

namespace {

using inventorytest::InventoryFixture;

// Extends the inventory fixture, whose scene, world and recorded sounds the helpers below use,
// with a way to open a chest and follow its counter.
class Chest : public InventoryFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first; the atlases are then added to the shared frame cache,
        // where the icon checks look their frames up by name.
        InventoryFixture::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/collections_field.plist");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/Animations_Puzzles.plist");
    }
    /// Opens the popup of a treasure on the field, through the scene's popup factory.
    ChestOpenedPopup* Open(RewardType type, int id, int count, int item = -1,
                           CollectionDefinition* collection = nullptr) {
        // Opens a field only when the test has none, so a test can prepare its own board first and
        // several popups can share one scene.
        if (!mpScene) OpenField({1039});
        // The popup's data takes a plain pointer to the treasure. Keeping the treasures in the
        // fixture makes them outlive the popup, and holding them by unique_ptr keeps their
        // addresses stable as the vector grows.
        mvTreasures.push_back(std::make_unique<TreasureDefinition>(1, 1, kBoardModeField, type, id, count, 1.f));
        mpScene->TryToAddPopup(
            kSRPopupTypeChestOpened,
            new ChestOpenedPopupData(mvTreasures.back().get(), collection, item, mWorld.Ruleset()->GetRulesetType()),
            false);
        // The result of adding is not looked at: a popup that was refused is missing from the
        // stack, so the caller gets null.
        return dynamic_cast<ChestOpenedPopup*>(mpScene->GetPopupFromStack(kSRPopupTypeChestOpened));
    }
    /// Steps until the popup is done (or gone), keeping each new value of its counter.
    std::vector<int> CountThrough(ChestOpenedPopup* popup, float seconds = 8.f) {
        std::vector<int> shown;
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) {
            mWorld.Harness().step();
            // The counter is read only while counting or done, so whatever it holds during the
            // opening does not enter the list.
            if (popup->GetState() == ChestOpenedPopup::kStateCounting ||
                popup->GetState() == ChestOpenedPopup::kStateDone) {
                const int value = popup->GetCounter()->GetValue();
                // Records a value when it differs from the last one, which turns hundreds of
                // frames into the list of steps.
                if (shown.empty() || shown.back() != value) shown.push_back(value);
            }
            // Goes on past the done state until 4 seconds have been played, so a late change of
            // the counter would still be recorded.
            if (popup->GetState() == ChestOpenedPopup::kStateDone && t > 4.f) break;
        }
        return shown;
    }
    std::vector<float> Pitches(int sound) const {
        std::vector<float> pitches;
        // The dot closes the number, so that asking for sound 12 does not also match sound 123.
        const std::string name = "sound_" + std::to_string(sound) + ".";
        for (const auto& played : mvSounds)
            if (played.msName.rfind(name, 0) == 0) pitches.push_back(played.mfPitch);
        return pitches;
    }
    std::vector<std::unique_ptr<TreasureDefinition>> mvTreasures;
};

TEST(ChestSteps, ARewardCountsInStepsOfAPowerOfTen) {
    struct Case {
        int reward, step, count;
    };
    // The rows fit one rule: take the smallest power of ten that goes into the reward at most 15
    // times, and count in one go if it goes in only once or twice. So 159 gives 15 steps of 10,
    // while 160 would need 16 and falls to a single step. The count is rounded down, as 57 in tens
    // gives 5, and a reward of 0 still gets one step.
    const Case cases[] = {{5, 1, 5},     {2, 2, 1},     {15, 1, 15},   {16, 16, 1},   {20, 20, 1}, {57, 10, 5},
                          {200, 200, 1}, {500, 100, 5}, {159, 10, 15}, {160, 160, 1}, {0, 0, 1}};
    for (const Case& c : cases) {
        int step = 0;
        int count = 0;
        ChestOpenedPopup::StepsFor(c.reward, step, count);
        EXPECT_EQ(step, c.step) << c.reward;
        EXPECT_EQ(count, c.count) << c.reward;
    }
}

TEST_F(Chest, TheCounterRisesStepByStepWithOneFlyingCopyPerStep) {
    struct Case {
        int coins;
        std::vector<int> shown;
    };
    // The last step shows the full reward and takes up the remainder: 57 goes from 40 straight to
    // 57, not to 50.
    const Case cases[] = {
        {5, {1, 2, 3, 4, 5}}, {57, {10, 20, 30, 40, 57}}, {500, {100, 200, 300, 400, 500}}, {2, {2}}, {20, {20}},
        {200, {200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // Emptied for each case, because the sound counts below are meant for one popup.
        mvSounds.clear();
        ChestOpenedPopup* popup = Open(kRewardCurrency, kCurrencyCoins, c.coins);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetState(), ChestOpenedPopup::kStateOpening);
        EXPECT_EQ(popup->GetCopies().size(), 0u);
        EXPECT_EQ(CountThrough(popup), c.shown);
        // The treasure's own arrival makes the first step, so five steps need four copies and a
        // single step needs none.
        EXPECT_EQ(popup->GetCopies().size(), c.shown.size() - 1);
        EXPECT_EQ(popup->GetState(), ChestOpenedPopup::kStateDone);
        // One counting sound as the treasure arrives, then one per copy, rising in pitch.
        const std::vector<float> pitches = Pitches(123);
        ASSERT_EQ(pitches.size(), c.shown.size());
        // Starts at the third sound, so only the copies are compared with one another; the
        // arrival's sound is not held to the rising order.
        for (size_t i = 2; i < pitches.size(); ++i) EXPECT_GT(pitches[i], pitches[i - 1]);
        EXPECT_EQ(Plays(117), 1);
        EXPECT_EQ(Plays(122), 1);
        mpScene->TryToDestroyPopup(kSRPopupTypeChestOpened);
        mWorld.Harness().runFor(0.5f);
        ASSERT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeChestOpened), nullptr);
    }
}

TEST_F(Chest, WhereTheRulesetGrantsNeitherResourcesNorExperienceTheCoinsAreShown) {
    OpenField({1039});
    GameRuleset* ruleset = mWorld.Ruleset();
    struct Case {
        const char* name;
        bool resources, experience;
        RewardType type;
        int count;
        const char* icon;
        int shown;
    };
    // With both grants off, experience and resources turn into coins with their own amounts: 100
    // experience becomes 10 coins, and 7 of a resource become 50. With the grants on, the amount
    // is shown unchanged.
    const Case cases[] = {
        {"royal quest experience", false, false, kRewardExperience, 100, "puzzle_coin.png", 10},
        {"royal quest resource", false, false, kRewardResource, 7, "puzzle_coin.png", 50},
        {"village experience", true, true, kRewardExperience, 100, "experience.png", 100},
        {"village resource", true, true, kRewardResource, 7, "", 7},
        {"runes", true, true, kRewardCurrency, 3, "puzzle_rune.png", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ruleset->mbVillageResources = c.resources;
        ruleset->mbGrantsExperience = c.experience;
        ChestOpenedPopup* popup = Open(c.type, c.type == kRewardCurrency ? kCurrencyRunes : 2, c.count);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetRewardShown(), c.shown);
        if (*c.icon) {
            EXPECT_EQ(popup->GetIcon()->getSpriteFrame(),
                      engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.icon));
        }
        // The sound follows the kind of reward, not the icon: coins shown in place of experience
        // keep 119, while a real coin reward counts with 123 in the test above.
        EXPECT_EQ(popup->GetCountSoundForCurrentTreasure(), c.type == kRewardCurrency ? 124 : 119);
        mpScene->TryToDestroyPopup(kSRPopupTypeChestOpened);
        mWorld.Harness().runFor(0.5f);
        ASSERT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeChestOpened), nullptr);
    }
}

TEST_F(Chest, ATouchWhileCountingSkipsToTheEndAndTheNextCloses) {
    // Five coins count in steps of one, which gives four copies and leaves enough of them waiting
    // when the touch comes.
    ChestOpenedPopup* popup = Open(kRewardCurrency, kCurrencyCoins, 5);
    ASSERT_NE(popup, nullptr);
    // Touches while it opens do nothing.
    popup->onTouchEnded(nullptr, nullptr);
    EXPECT_EQ(popup->GetState(), ChestOpenedPopup::kStateOpening);
    while (popup->GetState() != ChestOpenedPopup::kStateCounting) mWorld.Harness().step();
    mWorld.Harness().runFor(0.1f);  // the first copy is on its way
    EXPECT_EQ(popup->GetCounter()->GetValue(), 1);
    popup->onTouchEnded(nullptr, nullptr);
    // The state changes at once with the touch, but the number follows only when the copy already
    // in flight lands; it then jumps from 1 to 5.
    EXPECT_EQ(popup->GetState(), ChestOpenedPopup::kStateDone);
    mWorld.Harness().runFor(0.2f);
    EXPECT_EQ(popup->GetCounter()->GetValue(), 5) << "the copy on its way shows the whole reward";
    mWorld.Harness().runFor(1.f);
    EXPECT_EQ(popup->GetCounter()->GetValue(), 5);
    int waiting = 0;
    // A copy's entry becomes null once it has flown, so the count of the others is 4 - 1 = 3.
    for (engine::Sprite* copy : popup->GetCopies()) waiting += copy != nullptr;
    EXPECT_EQ(waiting, 3) << "the copies that had not flown stay over the chest";
    const int closes = Plays(89);
    popup->onTouchEnded(nullptr, nullptr);
    EXPECT_EQ(Plays(89), closes + 1);
    mWorld.Harness().runFor(0.5f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeChestOpened), nullptr);
}

TEST_F(Chest, ACollectionItemRocksShowsItsCollectionAndClosesOnTheFirstTouchAfter) {
    OpenField({1039});
    CollectionDefinition* collection = Config::GetInstance()->GetCollectionDefinition(1);
    ASSERT_NE(collection, nullptr);
    // Marks items 0 and 2 as found, which gives the 2 in the label's "2/5".
    Profile::GetInstance()->SetCollectionItemFound(1, 0, true);
    Profile::GetInstance()->SetCollectionItemFound(1, 2, true);
    // Items are numbered 0 to 4, so -1 and 5 lie just outside on either side, and no popup may
    // open for them.
    for (int bad : {-1, 5}) {
        testsupport::LogCapture logs;
        EXPECT_EQ(Open(kRewardCollectionItem, 0, 1, bad, collection), nullptr) << bad;
    }
    ChestOpenedPopup* popup = Open(kRewardCollectionItem, 0, 1, 2, collection);
    ASSERT_NE(popup, nullptr);
    // The item's index counts from 0 and the picture's name from 1, so item 2 shows the frame
    // ending in 3.
    EXPECT_EQ(popup->GetIcon()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("collection_farm_tools_3.png"));
    ASSERT_NE(popup->GetCollectionLabel(), nullptr);
    std::vector<std::string> texts;
    for (engine::Node* child : popup->GetCollectionLabel()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    EXPECT_EQ(texts, std::vector<std::string>({"Farm tools 2/5", "Collection"}));
    mWorld.Harness().runFor(0.5f);
    EXPECT_NE(popup->GetIcon()->getRotation(), 6.f) << "the item rocks";
    mWorld.Harness().runFor(3.f);
    EXPECT_EQ(popup->GetState(), ChestOpenedPopup::kStateDone);
    EXPECT_EQ(popup->GetCollectionLabel()->getOpacity(), 255);
    EXPECT_EQ(Plays(118), 1);
    popup->onTouchEnded(nullptr, nullptr);
    mWorld.Harness().runFor(0.5f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeChestOpened), nullptr);
}

TEST_F(Chest, ThePictureShowsTheRayTheRisenIconAndTheCounterOverTheShadedBoard) {
    OpenField({1039});
    // Taken before the popup opens, as the measure of the unshaded board for the comparison at the
    // end.
    auto before = testsupport::screenshotRunningScene("chest_before");
    ChestOpenedPopup* popup = Open(kRewardCurrency, kCurrencyCoins, 57);
    ASSERT_NE(popup, nullptr);
    mWorld.Harness().runFor(2.2f);  // opened, risen, counting
    ASSERT_EQ(popup->GetState(), ChestOpenedPopup::kStateCounting);
    testsupport::screenshotRunningScene("chest_counting");
    mWorld.Harness().runFor(3.f);
    ASSERT_EQ(popup->GetState(), ChestOpenedPopup::kStateDone);
    auto picture = testsupport::screenshotRunningScene("chest_opened");
    auto at = [&](const engine::Vec2& p) { return picture->readPixel(static_cast<int>(p.x), static_cast<int>(p.y)); };

    const engine::Vec2 chest = popup->convertToWorldSpace(
        engine::Vec2(popup->getContentSize().width / 2.f, popup->getContentSize().height / 2.f));
    // The ray: a glow tinted (244, 190, 0), beside the chest: yellow over the shaded board, and
    // brighter nearer the chest, as a glow fades out from its middle.
    const engine::Color4B nearer = at(chest + engine::Vec2(-100.f, 0.f)),
                          farther = at(chest + engine::Vec2(-150.f, 0.f));
    EXPECT_GT(farther.r, farther.b + 40) << int(farther.r) << " " << int(farther.b);
    EXPECT_GT(nearer.r + nearer.g, farther.r + farther.g);
    // The icon 200 points above where it started, 30 below the chest's centre (bobbing by 10).
    const engine::Vec2 icon = popup->GetRewardNode()->convertToWorldSpace(popup->GetIcon()->getPosition());
    // The icon is expected at 170 above the chest's middle; the tolerance of 10.5 covers the
    // bobbing of 10 plus rounding.
    EXPECT_NEAR(icon.y, chest.y - 30.f + 200.f, 10.5f);
    EXPECT_FLOAT_EQ(icon.x, chest.x);
    EXPECT_TRUE(testsupport::showsFrame(at(icon), "puzzle_coin.png"));
    // The counter's text, drawn.
    EXPECT_EQ(popup->GetCounter()->GetLabel()->getString(), "57");
    EXPECT_EQ(popup->GetCounter()->getOpacity(), 255);
    // Outside the ray the board lies in the shadow (opacity 191): about a quarter of its light left.
    for (const engine::Vec2& point : {engine::Vec2(2.f, 2.f), engine::Vec2(1000.f, 20.f), engine::Vec2(200.f, 400.f)}) {
        const engine::Color4B plain = before->readPixel(static_cast<int>(point.x), static_cast<int>(point.y));
        const engine::Color4B shaded = at(point);
        const int light = plain.r + plain.g + plain.b;
        const int left = shaded.r + shaded.g + shaded.b;
        // A point that was nearly black before could not show whether it was shaded, so the
        // samples must have had some light.
        EXPECT_GT(light, 60);
        // Opacity 191 of 255 leaves about 64/255 of the light. For a sum of 300 that is about 75,
        // well within the accepted 57 to 123; the added 3 allows for rounding in the three
        // channels.
        EXPECT_LE(left, light * 2 / 5 + 3) << point.x << "," << point.y << ": " << light << " -> " << left;
        EXPECT_GE(left, light / 5 - 3) << point.x << "," << point.y << ": " << light << " -> " << left;
    }
}

}  // namespace
