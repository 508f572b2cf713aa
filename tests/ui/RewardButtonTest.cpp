// The reward button: its reward rows, which show what is paid; paying out at the press, inside
// the one save transaction of the owner's claim, with drops that fly as pictures when the top bar
// is on screen and floating text when it is not, on a scene that is not a game scene, once only,
// and the resource counter.

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "board/GameRuleset.h"
#include "challenges/AchievementDefinition.h"
#include "core/effects/ExperienceDrop.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "core/startup/Loading.h"
#include "data/ChallengeDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "notifications/PNManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "ui/ResourceCounter.h"
#include "ui/SRCounter.h"
#include "ui/SRRewardButton.h"
#include "ui/SRScaleBar.h"
#include "ui/WidgetTestSupport.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"

using engine::Size;
using engine::Vec2;

namespace {

// Tests pass the kind as a bare number: 0 is experience, 1 coins, 2 runes, 3 a tile and 5 an
// entity. An id of -1 means none, the same value the currency and challenge overloads of the
// button leave in their rewards.
RewardData* reward(int kind, int amount, int id = -1) {
    auto* data = new RewardData();
    data->meType = kind;
    data->miAmount = amount;
    data->miId = id;
    return data;
}

// Each test gets fresh singletons and a plain scene from the base fixture. A test that needs bars
// calls runGameScene first, then builds a button, puts it on screen with show and taps the point
// show returns.
class RewardButtonTest : public widgettest::WidgetTest {
protected:
    RewardButtonTest() {
        VRNEventManager::Create();
        Settings::Create();
        PNManager::Create();
        Profile::Create();
        // Registers the experience sound, which the payout test expects to find in the record as
        // "sound experience.aac".
        AudioManager::GetInstance()->AddSoundToDictionary(89, "experience", 100.f);
    }
    // Takes things down in dependency order: first the scene, then the profile, then the save,
    // then the managers in the reverse order of their creation. The village is a member, so it is
    // destroyed only after this body, when the scene and the profile that were given raw pointers
    // to it are gone.
    ~RewardButtonTest() override {
        // Leaving a game scene opens the save store's scene-transition transaction.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        // A frame of zero length lets the scene change happen, so the transaction it may open is
        // already visible to the check below.
        harness.step(0.f);
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        // Tests that stay on the plain scene may have no such transaction, hence the check before
        // finishing it.
        if (store->isSceneTransitionTransactionInProgress()) store->finishSceneTransitionTransaction();
        Profile::Cleanup();
        // Deleted once the profile is gone, so that coins and runes paid in one test are not the
        // starting balance of the next.
        store->deleteWholeSave();
        PNManager::Cleanup();
        Settings::Cleanup();
        VRNEventManager::Cleanup();
    }

    // Owned here because the top bar and the profile receive only a raw pointer. It stays null
    // until a test asks for the top bar or makes a village itself.
    std::unique_ptr<VillageDefinition> mpVillage;
    /// Runs a game scene, with the top bar when asked.
    widgettest::GameScene* runGameScene(bool topBar, bool bottomBar = false) {
        widgettest::GameScene* game = widgettest::GameScene::create();
        harness.runScene(game);
        // A village bar, whose experience bar is the experience's target.
        if (topBar) {
            mpVillage = std::make_unique<VillageDefinition>(7, 1, "", "", kCurrencyCoins, 0, 0, 1, std::vector<int>{},
                                                            std::vector<int>{}, 0, std::vector<ActionDesc>{},
                                                            std::vector<ActionDesc>{}, std::vector<MusicName>{}, 0);
            mpVillage->GetGameRuleset()->mbGrantsExperience = true;
            game->AddTopBar(kTopBarModeVillage, mpVillage.get());
        }
        if (bottomBar) game->AddBottomMenuBar(kBottomMenuBarModeKingdom, nullptr, nullptr);
        frame();
        // Repoints the base fixture's scene, so that inScene(scene) searches the game scene, where
        // the drops and floating texts are added.
        scene = game;
        return game;
    }
    /// The button in a menu in the middle of the running scene; the centre to tap.
    Vec2 show(SRRewardButton* button) {
        // The button is reached by touches through a menu, so each call wraps it in a new one,
        // which becomes the button's parent. It goes to the running scene, which works with or
        // without runGameScene.
        engine::Director::getInstance()->getRunningScene()->addChild(engine::Menu::create(button, nullptr));
        frame();
        // The point is half the content size in the button's own space, which starts at its lower
        // left corner, so the result does not depend on the anchor point.
        return button->convertToWorldSpace(
            Vec2(button->getContentSize().width / 2.f, button->getContentSize().height / 2.f));
    }
    template <typename T>
    static std::vector<T*> inScene(engine::Node* scene) {
        // Looks at direct children only and keeps their order, which the payout test relies on
        // when it indexes the drops.
        std::vector<T*> found;
        for (engine::Node* child : scene->getChildren())
            if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        return found;
    }
    static engine::Node* rowOf(SRRewardButton* button) {
        // Takes the row of the normal look, the same one whose icons GetRewardIcon returns.
        return button->GetNormalNode()->getChildByTag(SRButton::kContentTag);
    }
    static std::vector<engine::Label*> labelsOf(engine::Node* row) {
        // Picks the labels out from among the icons without changing their order, so label 0
        // belongs to the first reward that has a row.
        std::vector<engine::Label*> labels;
        for (engine::Node* child : row->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
        return labels;
    }
    int coins() const { return Profile::GetInstance()->GetCurrencyValue(kCurrencyCoins); }
    int runes() const { return Profile::GetInstance()->GetCurrencyValue(kCurrencyRunes); }
};

// --- the reward row --------------------------------------------------------------------------------

TEST_F(RewardButtonTest, RowShowsEachAmountBeforeItsIcon) {
    // The row keeps the order of the list, coins before experience, although experience has the
    // lower kind number. The 1.f is the multiplier and the last flag decides whether zero amounts
    // get a row.
    SRRewardButton* button = SRRewardButton::create(kButtonBGColor2, {reward(1, 50), reward(0, 120)}, nullptr, "test",
                                                    0.f, 1.f, false, false);
    ASSERT_NE(button, nullptr);
    engine::Node* row = rowOf(button);
    auto labels = labelsOf(row);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->getString(), "+50");
    EXPECT_EQ(labels[1]->getString(), "+120");
    EXPECT_TRUE(labels[0]->isShadowEnabled());
    EXPECT_EQ(labels[0]->getShadowColor(), engine::Color4B(131, 145, 9, 255));
    engine::Node* coin = button->GetRewardIcon(kRewardDataCoins);
    engine::Node* star = button->GetRewardIcon(kRewardDataExperience);
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(coin->getParent(), row);  // the normal look's icons stand for the kinds
    // Label widths depend on the font, so they are measured and the rest is derived. With labels
    // 40 and 50 wide, the coin stands at 44, the second label at 84 (after the 36 wide coin and a
    // gap of 4) and the star at 138. The star is 48 wide, so the row is 186 wide and the button
    // 216.
    const float first = labels[0]->getContentSize().width;
    EXPECT_EQ(labels[0]->getPosition(), Vec2(0, 23));
    EXPECT_EQ(coin->getPosition(), Vec2(first + 4.f, 23));
    EXPECT_FLOAT_EQ(labels[1]->getPositionX(), first + 4.f + 36.f + 4.f);
    const float second = labels[1]->getContentSize().width;
    EXPECT_FLOAT_EQ(star->getPositionX(), first + 4.f + 36.f + 4.f + second + 4.f);
    EXPECT_EQ(row->getContentSize(), Size(star->getPositionX() + 48.f, 46.f));
    EXPECT_EQ(row->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_FLOAT_EQ(button->getContentSize().width, row->getContentSize().width + 30.f);

    SRRewardButton* dark =
        SRRewardButton::create(kButtonBGColor0, {reward(2, 5)}, nullptr, "test", 0.f, 1.f, true, false);
    EXPECT_EQ(labelsOf(rowOf(dark))[0]->getColor(), engine::Color3B(97, 62, 34));
}

TEST_F(RewardButtonTest, RowShowsMultipliedAmountsAsPaidAndHidesZerosUnlessAsked) {
    SRRewardButton* button = SRRewardButton::create(kButtonBGColor2, {reward(1, 15), reward(2, 0)}, nullptr, "test",
                                                    0.f, 1.5f, false, false);
    auto labels = labelsOf(rowOf(button));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), "+22");                     // 15 x 1.5 truncated, as it is paid
    EXPECT_EQ(button->GetRewardIcon(kRewardDataRunes), nullptr);  // left out, and not paid

    // The same zero amount as above, now with the last flag set, so it gets a row.
    SRRewardButton* zeros =
        SRRewardButton::create(kButtonBGColor2, {reward(2, 0)}, nullptr, "test", 0.f, 1.f, false, true);
    ASSERT_EQ(labelsOf(rowOf(zeros)).size(), 1u);
    EXPECT_EQ(labelsOf(rowOf(zeros))[0]->getString(), "+0");

    // A tile shows +1 with the package, whatever its amount holds.
    SRRewardButton* tile =
        SRRewardButton::create(kButtonBGColor2, {reward(3, 245)}, nullptr, "test", 0.f, 2.f, false, false);
    // For a tile the amount field holds an id. Treated as a quantity, 245 with the multiplier of 2
    // would read "+490".
    EXPECT_EQ(labelsOf(rowOf(tile))[0]->getString(), "+1");
    EXPECT_NE(tile->GetRewardIcon(kRewardDataPuzzle), nullptr);
}

TEST_F(RewardButtonTest, EmptyListShowsTheCaravanAndPaysNothing) {
    runGameScene(true);
    int calls = 0;
    int finished = 0;
    SRRewardButton* button = SRRewardButton::create(
        kButtonBGColor2, {}, [&](engine::Ref*) { ++calls; }, "test", 0.f, 1.f, false, false);
    // With no drop to wait for, the finished callback receives null. The test runs no frames of
    // its own after the tap, so the call has to come with the press and not after a flight time.
    button->mDropFinishedCallback = [&](BonusDrop* drop) {
        EXPECT_EQ(drop, nullptr);
        ++finished;
    };
    engine::Node* row = rowOf(button);
    ASSERT_EQ(row->getChildrenCount(), 2u);
    // Two pictures, 72 and 36 wide, overlap by 5, which gives a row of 103. The second one is
    // centred half its width from the right end, at 103 - 18 = 85.
    EXPECT_EQ(row->getContentSize(), Size(72.f + 36.f - 5.f, 48.f));
    EXPECT_EQ(row->getChildren()[1]->getPosition(), Vec2(72.f + 36.f - 5.f - 18.f, 24.f));
    testsupport::tap(show(button));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(inScene<BonusDrop>(scene).empty());
}

TEST_F(RewardButtonTest, CurrencyKinds) {
    EXPECT_EQ(SRRewardButton::GetRewardDataTypeForCurrency(kCurrencyCoins), kRewardDataCoins);
    EXPECT_EQ(SRRewardButton::GetRewardDataTypeForCurrency(kCurrencyRunes), kRewardDataRunes);
    EXPECT_EQ(SRRewardButton::GetRewardDataTypeForCurrency(kCurrencyInfluence), kRewardDataInfluence);
    EXPECT_EQ(SRRewardButton::GetRewardDataTypeForCurrency(kCurrencyNone), kRewardDataNone);
    // A value outside the enum maps to no reward kind instead of being passed through as a number.
    EXPECT_EQ(SRRewardButton::GetRewardDataTypeForCurrency(static_cast<CurrencyType>(7)), kRewardDataNone);

    AchievementDefinition achievement(1, "a", "b", 1, kCurrencyRunes, 30, false, 10, 0, 0, 0, "", false);
    // This overload builds a list of one reward from a currency and an amount. The achievement's
    // currency field needs the cast to select it.
    SRRewardButton* button =
        SRRewardButton::create(kButtonBGColor1, static_cast<CurrencyType>(achievement.meRewardCurrency),
                               achievement.miRewardAmount, nullptr, "test", 0.f, 1.f, false);
    ASSERT_EQ(button->GetRewards().size(), 1u);
    EXPECT_EQ(button->GetRewards()[0]->meType, kRewardDataRunes);
    EXPECT_EQ(button->GetRewards()[0]->miAmount, 30);
    EXPECT_EQ(button->GetRewards()[0]->miId, -1);
}

TEST_F(RewardButtonTest, AChallengesRewardsWithTheExperienceBonusRoundedUp) {
    struct Case {
        int experience;
        double bonus;
        int shown;
    };
    // The bonus is added as a fraction and any remainder goes up: 3 with 0.5 gives 4.5 and shows
    // 5, and 1 with 0.01 gives 1.01 and shows 2. Whole results stay put, as 3 with 0.0 and 120
    // with 1.0 show. This differs from the button's multiplier, which truncates.
    const Case cases[] = {{3, 0.5, 5}, {3, 0.0, 3}, {10, 0.25, 13}, {7, 0.1, 8}, {120, 1.0, 240}, {1, 0.01, 2}};
    for (const Case& c : cases) {
        // Set before the button is created, since the labels are built with the bonus already in
        // them.
        Profile::GetInstance()->ExpBonus = c.bonus;
        ChallengeDefinition challenge;
        challenge.mvRewards = {{kRewardDataCoins, 50}, {kRewardDataExperience, c.experience}, {kRewardDataPuzzle, 17}};
        SRRewardButton* button = SRRewardButton::create(kButtonBGColor1, &challenge, nullptr, "test", 0.f, 1.f, false);
        ASSERT_NE(button, nullptr);
        const auto& rewards = button->GetRewards();
        ASSERT_EQ(rewards.size(), 3u);
        EXPECT_EQ(rewards[0]->meType, kRewardDataCoins);
        EXPECT_EQ(rewards[0]->miAmount, 50) << "the bonus is for experience only";
        EXPECT_EQ(rewards[1]->meType, kRewardDataExperience);
        EXPECT_EQ(rewards[1]->miAmount, c.shown) << c.experience << " with " << c.bonus;
        EXPECT_EQ(rewards[2]->miAmount, 17) << "a tile keeps its id";
        for (const RewardData* r : rewards) {
            EXPECT_EQ(r->miId, -1);
            EXPECT_FALSE(r->mbForced);
        }
        std::vector<engine::Label*> labels = labelsOf(rowOf(button));
        ASSERT_EQ(labels.size(), 3u);
        EXPECT_EQ(labels[1]->getString(), "+" + std::to_string(c.shown));
    }
    Profile::GetInstance()->ExpBonus = 0.0;
    // The cast picks the challenge overload, which a bare nullptr could not do. A null challenge
    // still yields a button, only with an empty reward list.
    EXPECT_TRUE(SRRewardButton::create(kButtonBGColor1, static_cast<ChallengeDefinition*>(nullptr), nullptr, "test",
                                       0.f, 1.f, false)
                    ->GetRewards()
                    .empty());
}

// --- paying out ------------------------------------------------------------------------------------

TEST_F(RewardButtonTest, WithTheTopBarRewardsArePaidAtThePressAndFlyAsPictures) {
    runGameScene(true);
    // A static flag, so it would carry over into later tests; it is put back at the end of this
    // one.
    Loading::sbSaveInitialized = true;
    const int before = coins();
    const int runesBefore = runes();
    BonusDrop* finishedWith = nullptr;
    int finished = 0;
    bool paidInsideTheOwnersTransaction = false;
    SRRewardButton* button = SRRewardButton::create(
        kButtonBGColor2, {reward(1, 50), reward(2, 7), reward(0, 120)},
        [&](engine::Ref*) {
            // Written to the same record as the sounds, which lets one comparison check the order
            // of click, sound and owner's function.
            record.push_back("callback");
            // The owner records its claim while the payment waits in the same open transaction.
            paidInsideTheOwnersTransaction =
                CloudSaveManager::GetInstance()->isAnyTransactionInProgress() && coins() == before + 50;
        },
        "test", 0.f, 1.f, false, false);
    button->mDropFinishedCallback = [&](BonusDrop* drop) {
        finishedWith = drop;
        ++finished;
    };
    testsupport::tap(show(button));
    // Click, the experience sound, then the owner's function; everything paid and saved already.
    EXPECT_EQ(record, (std::vector<std::string>{widgettest::kClick, "sound experience.aac", "callback"}));
    EXPECT_TRUE(paidInsideTheOwnersTransaction);
    // The transaction is closed by the time the tap returns, so the document read below is what
    // was stored and not a pending change.
    EXPECT_FALSE(CloudSaveManager::GetInstance()->isAnyTransactionInProgress());
    EXPECT_EQ(coins(), before + 50);
    EXPECT_EQ(runes(), runesBefore + 7);
    const std::string saved = CloudSaveManager::GetInstance()->readSave(Profile::kDocumentName);
    // Coins are stored under the key "Gold". On a failure the start of the document is printed.
    EXPECT_NE(saved.find("\"Gold\": " + std::to_string(before + 50)), std::string::npos) << saved.substr(0, 400);
    // Collected before any more frames run, so the drops are still at their starting points. The
    // list named coins, runes, experience, but the drops come sorted by kind.
    auto drops = inScene<BonusDrop>(scene);
    ASSERT_EQ(drops.size(), 3u);
    for (BonusDrop* drop : drops) {
        EXPECT_EQ(drop->getLocalZOrder(), INT_MAX);
        EXPECT_EQ(drop->GetState(), kBonusDropStateCollecting);
        EXPECT_EQ(drop->getAnchorPoint(), Vec2(0.5f, 0.f));
        // A picture-only drop carries no payment. Without this the amounts credited at the press
        // would be credited again on landing.
        EXPECT_TRUE(drop->IsPictureOnly());
    }
    // The drops leave from their icons, in kind order: experience, coins, runes.
    EXPECT_EQ(drops[0]->GetType(), kBonusDropTypeExperience);
    EXPECT_EQ(drops[1]->GetType(), kBonusDropTypeCoins);
    EXPECT_EQ(drops[2]->GetType(), kBonusDropTypeRunes);
    engine::Node* coin = button->GetRewardIcon(kRewardDataCoins);
    // The icon's position is relative to its row, so it goes through world space into the scene's
    // space before it can be compared with the drop's.
    EXPECT_EQ(drops[1]->getPosition(),
              scene->convertToNodeSpace(coin->getParent()->convertToWorldSpace(coin->getPosition())));
    EXPECT_TRUE(inScene<ExperienceDrop>(scene).empty());
    // Keeps the last drop alive after the scene removes it, so the pointer compared at the end
    // cannot belong to a freed object.
    engine::RefPtr<BonusDrop> last(drops[2]);

    // Long enough for all three flights to end, as the empty scene below confirms.
    harness.runFor(0.9f);
    EXPECT_EQ(coins(), before + 50) << "the landing drops pay nothing more";
    EXPECT_EQ(runes(), runesBefore + 7);
    EXPECT_TRUE(inScene<BonusDrop>(scene).empty());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(finishedWith, last.get());  // the last drop, once it ended
    Loading::sbSaveInitialized = false;
}

// The number on the button is the number the profile gains, for each kind and multiplier; with the
// top bar (the drops fly) and without it (paid with floating text).
TEST_F(RewardButtonTest, TheAmountShownIsTheAmountPaid) {
    for (const bool withTopBar : {true, false}) {
        runGameScene(withTopBar);
        // The pass without the top bar makes no village of its own. With this order of passes the
        // village of the first one is still held and is used again; the branch matters if the
        // order changes.
        if (!mpVillage)
            mpVillage = std::make_unique<VillageDefinition>(7, 1, "", "", kCurrencyCoins, 0, 0, 1, std::vector<int>{},
                                                            std::vector<int>{}, 0, std::vector<ActionDesc>{},
                                                            std::vector<ActionDesc>{}, std::vector<MusicName>{}, 0);
        mpVillage->GetGameRuleset()->mbGrantsExperience = true;
        Profile* profile = Profile::GetInstance();
        profile->CurrentVillageDefinition = mpVillage.get();
        for (const float multiplier : {0.1f, 0.5f, 1.f, 1.5f})
            for (const int amount : {1, 5, 100})
                for (const int kind : {kRewardDataRunes, kRewardDataCoins, kRewardDataExperience}) {
                    SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << amount << " x " << multiplier
                                                    << (withTopBar ? ", flying" : ", at once"));
                    // Reads the balance that the kind under test pays into, widened to one type so
                    // that the three branches agree.
                    const auto held = [&] {
                        return kind == kRewardDataRunes   ? static_cast<long long>(runes())
                               : kind == kRewardDataCoins ? static_cast<long long>(coins())
                                                          : static_cast<long long>(profile->ExpTotal);
                    };
                    // The last flag keeps a row for amounts that come to nothing: one coin x 0.1
                    // truncates to 0, and without "+0" there would be no label to read.
                    SRRewardButton* button = SRRewardButton::create(kButtonBGColor2, {reward(kind, amount)}, nullptr,
                                                                    "test", 0.f, multiplier, false, true);
                    auto labels = labelsOf(rowOf(button));
                    ASSERT_EQ(labels.size(), 1u);
                    // Cuts off the leading plus sign. The expected value comes from the label
                    // itself, so the check holds the display and the payment together whatever the
                    // rounding is.
                    const int shown = std::stoi(labels[0]->getString().substr(1));
                    const long long before = held();
                    testsupport::tap(show(button));
                    // Waits for a flying drop to land, so that a second payment on landing would
                    // show in the difference.
                    harness.runFor(0.9f);
                    EXPECT_EQ(held() - before, shown) << labels[0]->getString();
                    // Removes the menu made by show. Otherwise the old button would stay in the
                    // middle of the scene, where the next one is tapped.
                    button->getParent()->removeFromParent();
                }
        // The profile holds only a raw pointer to the fixture's village, so it is cleared before
        // the next pass or the end of the test.
        profile->CurrentVillageDefinition = nullptr;
    }
}

TEST_F(RewardButtonTest, WithoutTheTopBarRewardsRiseAsFloatingTextAndAreCreditedAtOnce) {
    runGameScene(false);
    const int before = coins();
    int finished = 0;
    SRRewardButton* button = SRRewardButton::create(kButtonBGColor2, {reward(1, 15), reward(3, 245)}, nullptr, "test",
                                                    0.f, 1.5f, false, false);
    button->mDropFinishedCallback = [&](BonusDrop* drop) {
        EXPECT_EQ(drop, nullptr);
        ++finished;
    };
    testsupport::tap(show(button));
    EXPECT_TRUE(inScene<BonusDrop>(scene).empty());
    auto floating = inScene<ExperienceDrop>(scene);
    ASSERT_EQ(floating.size(), 1u);  // the tile has none
    EXPECT_EQ(floating[0]->getLocalZOrder(), INT_MAX);
    bool showsTheCredit = false;
    for (engine::Label* label : labelsOf(floating[0]->GetContainer()))
        showsTheCredit = showsTheCredit || label->getString() == "+22";
    EXPECT_TRUE(showsTheCredit);      // what is credited: 15 x 1.5, truncated
    EXPECT_EQ(coins(), before + 22);  // as a drop would have carried, not the unmultiplied 15
    // One call for the whole payout, not one for each of the two rewards.
    EXPECT_EQ(finished, 1);
}

TEST_F(RewardButtonTest, AToolWithNoDropFallsBackToCreditingAtOnce) {
    testsupport::LogCapture log;
    // Both bars are present, so a missing bar cannot be the reason that no drop appears.
    runGameScene(true, true);
    SRRewardButton* button =
        SRRewardButton::create(kButtonBGColor2, {reward(5, 1, 99999)}, nullptr, "test", 0.f, 1.f, false, false);
    ASSERT_NE(button->GetRewardIcon(kRewardDataEntity), nullptr);  // a placeholder for an unknown entity
    EXPECT_EQ(log.count("no entity 99999"), 1u);
    testsupport::tap(show(button));
    EXPECT_TRUE(inScene<BonusDrop>(scene).empty());
    // The fallback shows floating text even though the top bar is on screen.
    EXPECT_EQ(inScene<ExperienceDrop>(scene).size(), 1u);
}

// Does not call runGameScene, so the button stands on the base fixture's plain scene. The payment
// still has to arrive, but neither drops nor floating text are made there.
TEST_F(RewardButtonTest, OnASceneThatIsNoGameSceneNothingFlies) {
    const int before = coins();
    SRRewardButton* button =
        SRRewardButton::create(kButtonBGColor2, {reward(1, 40)}, nullptr, "test", 0.f, 1.f, false, false);
    testsupport::tap(show(button));
    EXPECT_TRUE(button->IsPaid());
    EXPECT_EQ(coins(), before + 40);  // credited at once
    EXPECT_TRUE(inScene<BonusDrop>(scene).empty());
    EXPECT_TRUE(inScene<ExperienceDrop>(scene).empty());
}

TEST_F(RewardButtonTest, ASecondPressPaysNothingMore) {
    runGameScene(true);
    const int before = coins();
    int calls = 0;
    SRRewardButton* button = SRRewardButton::create(
        kButtonBGColor2, {reward(1, 50)}, [&](engine::Ref*) { ++calls; }, "test", 0.f, 1.f, false, false);
    Vec2 centre = show(button);
    testsupport::tap(centre);
    testsupport::tap(centre);
    // Calls the payout directly, past the touch handling, as a third attempt. It does not run the
    // owner's function, which is why the count below is 2, from the two taps.
    button->RewardButtonCallback();
    EXPECT_EQ(inScene<BonusDrop>(scene).size(), 1u);
    EXPECT_EQ(calls, 2);  // the owner's function still runs
    harness.runFor(0.9f);
    EXPECT_EQ(coins(), before + 50);
}

TEST_F(RewardButtonTest, ADisabledButtonCollectsNothing) {
    runGameScene(true);
    SRRewardButton* button =
        SRRewardButton::create(kButtonBGColor2, {reward(1, 50)}, nullptr, "test", 0.f, 1.f, false, false);
    Vec2 centre = show(button);
    // Disabling hides the two backgrounds but leaves the reward row in view.
    button->SetButtonVisibility(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->GetBackground()->isVisible());
    EXPECT_FALSE(button->GetPressedBackground()->isVisible());
    EXPECT_TRUE(rowOf(button)->isVisible());
    testsupport::tap(centre);
    // Goes round the touch handling to show that the method itself refuses while disabled. The
    // empty record below means that not even the click sounds.
    button->CollectReward();
    EXPECT_FALSE(button->IsPaid());
    EXPECT_TRUE(record.empty());

    button->SetButtonVisibility(true);
    button->CollectReward();  // as a tap: the click, then the paying out
    EXPECT_TRUE(button->IsPaid());
    EXPECT_EQ(record, std::vector<std::string>{widgettest::kClick});
    EXPECT_EQ(inScene<BonusDrop>(scene).size(), 1u);
}

// --- resource counter ------------------------------------------------------------------------------

TEST_F(RewardButtonTest, ResourceCounterBadgeStandsUnderTheIcon) {
    // The counter finds its icon by frame name, so the atlas has to be loaded before the first one
    // is created.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/resources.plist");
    ResourceDefinition wood;
    wood.miResourceID = 4;
    wood.msIconName = "resource_wood.png";  // 56 x 56
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        ResourceCounter* counter = ResourceCounter::create(&wood, 3, 10, flag);
        ASSERT_NE(counter, nullptr);
        SRCounter* badge = counter->GetBadge();
        EXPECT_EQ(badge->GetLabel()->getString(), "3/10");
        EXPECT_TRUE(badge->IsText());
        EXPECT_TRUE(badge->GetLeft()->getSpriteFrame() != nullptr);
        // The 56 wide icon at scale 0.55 is 30.8 wide, so the badge is centred at 15.4.
        const float iconSide = 56.f * 0.55f;
        EXPECT_FLOAT_EQ(counter->GetIcon()->getScale(), 0.55f);
        EXPECT_EQ(badge->getAnchorPoint(), Vec2(0.5f, 0.f));
        EXPECT_EQ(badge->getPosition(), Vec2(iconSide / 2.f, 0.f));
        EXPECT_EQ(badge->getLocalZOrder(), 2);
        // The icon's height follows the badge: with a badge 40 high it stands at 20 - 10 = 10.
        EXPECT_FLOAT_EQ(counter->GetIcon()->getPositionY(), badge->getContentSize().height / 2.f - 10.f);
        // The wider of the badge and the icon sets the width, while the height is the icon's
        // alone: a badge 50 wide gives 50 x 30.8.
        EXPECT_EQ(counter->getContentSize(), Size(std::max(badge->getContentSize().width, iconSide), iconSide));
        EXPECT_EQ(counter->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    }
    // The flag only switches the badge's background.
    ResourceCounter* with = ResourceCounter::create(&wood, 3, 10, true);
    ResourceCounter* without = ResourceCounter::create(&wood, 3, 10, false);
    EXPECT_NE(with->GetBadge()->GetLeft()->getTexture(), without->GetBadge()->GetLeft()->getTexture());
}

}  // namespace
