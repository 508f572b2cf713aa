// Currencies, experience and levels: charges and credits with their bus events in order, influence
// and its deferral, the per-frame experience transfer, the level limits and the experience bonus.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ProfileSupport.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/EntityDefinition.h"
#include "harness/AnalyticsLines.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"

using profiletest::ProfileTest;

namespace {

using profiletest::EventRecorder;
using Events = EventRecorder::Events;

/// Every event of the kinds the currencies send, with its int payload or 0.
std::unique_ptr<EventRecorder> currencyEvents() {
    // A recorded 0 covers both an event without an int payload and a payload of 0. The rune total
    // event shows up as 0 in the lists below, so those lists prove that it was sent but not what
    // the balance was.
    return std::make_unique<EventRecorder>(
        std::initializer_list<VRNEventType>{kVRNEventAchievementEventNewMoneyValueIncreased,
                                            kVRNEventAchievementEventRunesValueIncreased, kVRNEventRuneTotalChanged,
                                            kVRNEventInfluenceChanged, kVRNEventGainedExperience,
                                            kVRNEventBonusExperienceValueChanged},
        [](const VRNEvent* event) {
            auto* data = event->GetDataAs<VRNEventData<int>>();
            return data ? data->value : 0;
        });
}

class ProfileCurrenciesTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        mpProfile = createProfile();
        mpEvents = currencyEvents();
    }
    void TearDown() override {
        mpEvents.reset();
        // The configuration is shared by the whole process. Dropping it here keeps a levels table
        // or bonus set by one test out of the next one.
        Config::Cleanup();
        ProfileTest::TearDown();
    }
    /// Levels 1 to 4 reached at 0, 100, 250 and 450 experience, each paying coins or runes.
    static void loadLevels() {
        // The experience column holds totals and not steps: level 3 starts at 250, which is 150
        // after level 2. The last step, 450 - 250 = 200, matters for levels past the table.
        DataFile file("Config/levels.csv",
                      "level,label,experience,reward,currency\n1,a,0,0,-1\n2,b,100,30,1\n3,c,250,7,2\n4,d,450,40,1\n",
                      CellRule::kCollapseRuns);
        Config::Create()->LoadLevelsData(file);
    }

    Profile* mpProfile = nullptr;
    std::unique_ptr<EventRecorder> mpEvents;
};

TEST_F(ProfileCurrenciesTest, ChargesTakeOnlyWhatTheBalanceCovers) {
    // With a staged change of -10 the 50 coins count as 40, so a charge of 45 is refused although
    // Gold alone would cover it. A refused charge must leave Gold as it was. An unknown type acts
    // like a balance of 0: asking for 0 succeeds and asking for 1 fails.
    struct Case {
        const char* what;
        int type, gold, pending, amount;
        bool charged;
        int goldAfter;
    } cases[] = {
        {"exactly the balance", 1, 50, 0, 50, true, 0},
        {"one more than the balance", 1, 50, 0, 51, false, 50},
        {"a staged change counts", 1, 50, -10, 45, false, 50},
        {"no currency, nothing asked", 9, 50, 0, 0, true, 50},
        {"no currency, something asked", 9, 50, 0, 1, false, 50},
    };
    for (const Case& c : cases) {
        // Both fields are set again for each case, so no case depends on what an earlier one
        // charged.
        mpProfile->Gold = c.gold;
        mpProfile->PendingGoldChange = c.pending;
        EXPECT_EQ(mpProfile->ChargeCurrency(c.type, c.amount, "shop"), c.charged) << c.what;
        EXPECT_EQ(mpProfile->Gold, c.goldAfter) << c.what;
    }
    mpProfile->PendingGoldChange = 0;

    mpProfile->Runes = 10;
    // Whatever the coin cases recorded is discarded, so the next check sees the rune charge alone.
    mpEvents->take();
    EXPECT_TRUE(mpProfile->ChargeCurrency(2, 4, "shop"));
    EXPECT_EQ(mpProfile->Runes, 6);
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventRuneTotalChanged, 0}})) << "a charge raises nothing";
    // Charging the full 9 is allowed and leaves 0. The influence event carries the signed change,
    // -9, unlike the rune event, which is recorded as 0.
    mpProfile->Influence = 9;
    EXPECT_TRUE(mpProfile->ChargeCurrency(3, 9, "shop"));
    EXPECT_EQ(mpProfile->Influence, 0u);
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventInfluenceChanged, -9}}));
}

TEST_F(ProfileCurrenciesTest, AnEntityIsPaidInTheCurrencyOfItsPrice) {
    EntityDefinition tower;
    // The price's currency picks the balance. With 8 runes and 100 coins a charge of 9 has to
    // fail; it would succeed if the coins were consulted by mistake.
    tower.meCurrency = kCurrencyRunes;
    mpProfile->Gold = 100;
    mpProfile->Runes = 8;
    EXPECT_EQ(mpProfile->GetCurrencyValueForEntity(&tower), 8);
    EXPECT_FALSE(mpProfile->ChargeCurrencyForEntityPurchase(&tower, 9, "shop"));
    EXPECT_TRUE(mpProfile->ChargeCurrencyForEntityPurchase(&tower, 8, "shop"));
    EXPECT_EQ(mpProfile->Runes, 0);
    EXPECT_EQ(mpProfile->Gold, 100);
    // A default-constructed definition names no currency and reads as a balance of 0, the same
    // answer as for a null pointer.
    EntityDefinition free;
    EXPECT_EQ(mpProfile->GetCurrencyValueForEntity(&free), 0) << "an entity without currency";
    EXPECT_EQ(mpProfile->GetCurrencyValueForEntity(nullptr), 0);
    EXPECT_FALSE(mpProfile->ChargeCurrencyForEntityPurchase(nullptr, 1, "shop"));
}

TEST_F(ProfileCurrenciesTest, CreditsSendTheirEventsInOrderAndUnlockTheCurrency) {
    // A credit of 0 must not unlock the currency either, since the mark stands for having received
    // some.
    mpProfile->IncreaseGoldBy(0, "nothing");
    EXPECT_TRUE(mpEvents->take().empty()) << "no coins, no event";
    EXPECT_FALSE(mpProfile->GoldUnlocked);
    // Each credit leaves its own trace in the list below. Coins send one event with the amount.
    // Runes send the amount and then the total. The zero rune credit still sends the total, which
    // is the second of the two equal entries. Type 4 sends nothing.
    mpProfile->IncreaseCurrencyBy(1, 25, "level up");
    mpProfile->IncreaseCurrencyBy(2, 3, "chest");
    mpProfile->IncreaseRunesBy(0, "nothing");
    mpProfile->IncreaseCurrencyBy(3, 7, "drop");
    mpProfile->IncreaseCurrencyBy(4, 99, "not a currency");
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventAchievementEventNewMoneyValueIncreased, 25},
                                        {kVRNEventAchievementEventRunesValueIncreased, 3},
                                        {kVRNEventRuneTotalChanged, 0},
                                        {kVRNEventRuneTotalChanged, 0},
                                        {kVRNEventInfluenceChanged, 7}}));
    EXPECT_EQ(mpProfile->GetCurrencyValue(1), 25);
    EXPECT_EQ(mpProfile->GetCurrencyValue(2), 3);
    EXPECT_EQ(mpProfile->GetCurrencyValue(3), 7);
    // Type 0 is not a currency and reads as 0.
    EXPECT_EQ(mpProfile->GetCurrencyValue(0), 0);
    EXPECT_TRUE(mpProfile->GoldUnlocked && mpProfile->RunesUnlocked && mpProfile->InfluenceUnlocked);

    // Spending everything keeps the marks.
    mpProfile->IncreaseGoldBy(-25, "shop");
    // The unlocked mark records that the currency was once received and does not follow the
    // balance, so it survives an empty purse.
    EXPECT_EQ(mpProfile->Gold, 0);
    EXPECT_TRUE(mpProfile->GoldUnlocked);
    mpProfile->SetGold(-3);
    EXPECT_EQ(mpProfile->Gold, -3) << "coins are not clamped at zero";
}

TEST_F(ProfileCurrenciesTest, BalancesStopAtTheEndsOfTheirTypes) {
    // Only 5 coins fit below the limit, so a credit of 100 must stop at INT32_MAX; wrapping round
    // would turn a rich player's balance negative.
    mpProfile->Gold = INT32_MAX - 5;
    mpProfile->IncreaseGoldBy(100, "bonus");
    EXPECT_EQ(mpProfile->Gold, INT32_MAX);
    // The staged 10 is added when the value is read, so that sum has to stop at the limit as well.
    mpProfile->PendingGoldChange = 10;
    EXPECT_EQ(mpProfile->GetCurrencyValue(1), INT32_MAX);
    // The same rule at the lower end: one step above INT32_MIN, less 10, stops at INT32_MIN.
    mpProfile->Runes = INT32_MIN + 1;
    mpProfile->IncreaseRunesBy(-10, "shop");
    EXPECT_EQ(mpProfile->Runes, INT32_MIN);
    // Influence is unsigned, so its upper end is UINT32_MAX and an overflow would otherwise come
    // out as a tiny balance.
    mpProfile->Influence = UINT32_MAX - 1;
    mpProfile->ChangeInfluencePoints(50, false, "drop");
    EXPECT_EQ(mpProfile->Influence, UINT32_MAX);
    mpProfile->ChangeInfluencePoints(-5, true, "later");
    EXPECT_EQ(mpProfile->DelayedInfluence, 0u) << "a deferred loss cannot wrap the delayed influence";
}

TEST_F(ProfileCurrenciesTest, InfluenceNeverGoesBelowZeroAndDeferredInfluenceArrivesAtOnce) {
    mpProfile->Influence = 4;
    mpProfile->MaxInfluence = 4;
    // Of the 10 asked for only 4 are there. The balance stops at 0, but the event still carries
    // the -10 that was requested. MaxInfluence keeps its peak of 4, since spending does not lower
    // it.
    mpProfile->ChangeInfluencePoints(-10, false, "castle");
    EXPECT_EQ(mpProfile->Influence, 0u);
    EXPECT_EQ(mpProfile->MaxInfluence, 4u);
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventInfluenceChanged, -10}}));

    // Deferred amounts add up apart from the balance: 6 + 5 = 11.
    mpProfile->ChangeInfluencePoints(6, true, "drop");
    mpProfile->ChangeInfluencePoints(5, true, "drop");
    EXPECT_TRUE(mpEvents->take().empty()) << "deferred influence sends nothing";
    EXPECT_EQ(mpProfile->Influence, 0u);
    // The whole 11 arrives in one step with one event, and the balance passes the old peak of 4,
    // so MaxInfluence rises with it. The pool is emptied, which is why the second call returns
    // false and sends nothing.
    EXPECT_TRUE(mpProfile->AddDelayedInfluencePoints());
    EXPECT_EQ(mpProfile->Influence, 11u);
    EXPECT_EQ(mpProfile->MaxInfluence, 11u);
    EXPECT_EQ(mpProfile->DelayedInfluence, 0u);
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventInfluenceChanged, 11}}));
    EXPECT_FALSE(mpProfile->AddDelayedInfluencePoints());
    EXPECT_TRUE(mpEvents->take().empty());
}

TEST_F(ProfileCurrenciesTest, ExperienceDrainsTenTimesThePoolPerSecondAndNeverSlowerThanAPointAFrame) {
    // The amount moved is pool * 10 * seconds, at least 1 and at most the pool. 5 * 10 * 0.001 is
    // 0.05 and becomes 1; 1000 * 10 * 0.05 is 500; 3 * 10 * 1 is 30 and is cut to 3. In the last
    // case ten times the pool is 40000000000, which does not fit in 32 bits, so the product must
    // not be formed in that width.
    struct Case {
        uint32_t pool;
        float seconds;
        uint32_t moved;
    } cases[] = {{5, 0.001f, 1},
                 {1000, 0.05f, 500},
                 {3, 1.f, 3},
                 {4000000000u, 1.f / 60.f, static_cast<uint32_t>(static_cast<float>(40000000000ull) * (1.f / 60.f))}};
    for (const Case& c : cases) {
        mpProfile->ExpPool = c.pool;
        mpProfile->ExpCurrent = 0;
        // A limit this high keeps level-ups out of the way, so the result depends on the transfer
        // rate alone.
        mpProfile->NextLevelExpLimit = UINT32_MAX;
        EXPECT_EQ(mpProfile->UpdateExp(c.seconds), kExpUpdateMoved) << c.pool;
        EXPECT_EQ(mpProfile->ExpCurrent, c.moved) << c.pool;
        EXPECT_EQ(mpProfile->ExpPool, c.pool - c.moved) << c.pool;
    }
    mpProfile->ExpPool = 0;
    EXPECT_EQ(mpProfile->UpdateExp(1.f), kExpUpdateNothingPending);

    // Without limits (before CalculateXP) no level is reached.
    mpProfile->NextLevelExpLimit = 0;
    // A next limit of 0 has to mean "no limit known". Taken literally, any experience would pass
    // it and raise the level.
    mpProfile->ExpPool = 500;
    EXPECT_EQ(mpProfile->UpdateExp(1.f), kExpUpdateMoved);
    EXPECT_EQ(mpProfile->Level, 1);
}

TEST_F(ProfileCurrenciesTest, OneLevelPerCallWithTheSurplusBackInThePoolAndTheLevelsReward) {
    loadLevels();
    // The limits come from the table and the current level, so this call must follow loadLevels().
    // Level 1 runs from 0 to 100.
    mpProfile->CalculateXP();
    EXPECT_EQ(mpProfile->LevelStartExpLimit, 0u);
    EXPECT_EQ(mpProfile->NextLevelExpLimit, 100u);
    // At this rate the whole pool would move: 95 + 40 = 135 is 35 past the limit of 100.
    // ExpCurrent stops at 100 and the 35 stay in the pool for later calls, so no experience is
    // lost at a level-up.
    mpProfile->ExpCurrent = 95;
    mpProfile->ExpPool = 40;
    mpEvents->take();
    EXPECT_EQ(mpProfile->UpdateExp(0.1f), kExpUpdateLevelUp);
    EXPECT_EQ(mpProfile->Level, 2);
    EXPECT_EQ(mpProfile->ExpCurrent, 100u);
    EXPECT_EQ(mpProfile->ExpPool, 35u);
    // The limits have already moved on to the range of level 2, so the next call can run without
    // another CalculateXP().
    EXPECT_EQ(mpProfile->LevelStartExpLimit, 100u);
    EXPECT_EQ(mpProfile->NextLevelExpLimit, 250u);
    // The reward belongs to the level reached, not to the one left behind.
    EXPECT_EQ(mpProfile->Gold, 30) << "level 2 pays 30 coins";
    EXPECT_EQ(mpEvents->take(), (Events{{kVRNEventAchievementEventNewMoneyValueIncreased, 30}}));

    // A pool far beyond the next limit still rises one level per call.
    mpProfile->ExpPool = 10000;
    // 100 + 10000 would pass every row of the table. The call stops at 250, pays the 7 runes of
    // level 3 and leaves 10100 - 250 = 9850 in the pool. A caller therefore sees each level-up
    // separately.
    EXPECT_EQ(mpProfile->UpdateExp(1.f), kExpUpdateLevelUp);
    EXPECT_EQ(mpProfile->Level, 3);
    EXPECT_EQ(mpProfile->Runes, 7);
    EXPECT_EQ(mpProfile->ExpCurrent, 250u);
    EXPECT_EQ(mpProfile->ExpPool, 10000u + 100u - 250u);
}

TEST_F(ProfileCurrenciesTest, PastTheTableTheLimitsFollowTheLevelAndStayPutWhenReckonedAgain) {
    loadLevels();
    // Past the last row the step of 200 is repeated: level 5 starts at 450 + 200 = 650 and level 7
    // at 450 + 3 * 200 = 1050. Level -3, and level 2 with an increase of 5, fall below the table
    // and get the limits of level 1. Level 6 with an increase of 3 gets 450 and 650, the limits of
    // level 4 without one.
    struct Case {
        int32_t level, increase;
        uint32_t start, next;
    } cases[] = {
        {1, 0, 0, 100},     {3, 0, 250, 450}, {4, 0, 450, 650}, {5, 0, 650, 850},
        {7, 0, 1050, 1250}, {6, 3, 450, 650}, {2, 5, 0, 100},   {-3, 0, 0, 100},
    };
    for (const Case& c : cases) {
        mpProfile->Level = c.level;
        mpProfile->ActiveVillageLevelIncrease = c.increase;
        // The limits must be derived afresh on each call. If a call built on the previous limits,
        // the second round would already be one step too high.
        for (int again = 0; again < 3; ++again) {
            mpProfile->CalculateXP();
            EXPECT_EQ(mpProfile->LevelStartExpLimit, c.start) << "level " << c.level << " call " << again;
            EXPECT_EQ(mpProfile->NextLevelExpLimit, c.next) << "level " << c.level << " call " << again;
        }
    }

    // Levelling on past the table moves one step per level.
    mpProfile->Level = 4;
    mpProfile->ActiveVillageLevelIncrease = 0;
    mpProfile->CalculateXP();
    // 450 + 400 = 850 passes 650, so the first call stops at level 5 with 650 and puts 200 back.
    // The second call reaches 650 + 200 = 850, exactly the next limit, and that is enough for
    // level 6.
    mpProfile->ExpCurrent = 450;
    mpProfile->ExpPool = 400;
    EXPECT_EQ(mpProfile->UpdateExp(1.f), kExpUpdateLevelUp);
    EXPECT_EQ(mpProfile->NextLevelExpLimit, 850u);
    EXPECT_EQ(mpProfile->UpdateExp(1.f), kExpUpdateLevelUp);
    EXPECT_EQ(mpProfile->Level, 6);
    EXPECT_EQ(mpProfile->NextLevelExpLimit, 1050u);
}

TEST_F(ProfileCurrenciesTest, ExperienceOutsideAVillageIsDroppedWhileThePoolStillDrains) {
    // The fixture sets no current village, so the gain is dropped from the pool and from the
    // running total alike, and no event is sent.
    mpProfile->IncreaseExp(40);
    EXPECT_EQ(mpProfile->ExpPool, 0u);
    EXPECT_EQ(mpProfile->ExpTotal, 0u);
    EXPECT_TRUE(mpEvents->take().empty());
    // The pool is filled directly, past that rule: 10 * 10 * 0.05 = 5 points still move, because
    // UpdateExp() does not depend on a village.
    mpProfile->ExpPool = 10;
    mpProfile->NextLevelExpLimit = 1000;
    EXPECT_EQ(mpProfile->UpdateExp(0.05f), kExpUpdateMoved);
    EXPECT_EQ(mpProfile->ExpPool, 5u);
}

TEST_F(ProfileCurrenciesTest, TheFriendsBonusCountsOnlyOnceGiftsAreUnlocked) {
    Config* config = Config::Create();
    // The value is percent per friend: 4 friends * 5 = 20 percent, or 0.2. The comparisons allow a
    // small error because a float setting goes into a double result.
    config->mfFriendXpBonus = 5.f;
    mpProfile->FriendList = {"a", "b", "c", "d"};
    // The friends' share can be read by itself at any time, but it enters the total only while
    // CanShowLeaderboardsIcon is set.
    EXPECT_DOUBLE_EQ(mpProfile->GetExpBonus(), 0.0);
    EXPECT_NEAR(mpProfile->GetXPBonusFromFriends(), 0.2, 1e-6);
    mpProfile->CanShowLeaderboardsIcon = true;
    EXPECT_NEAR(mpProfile->GetExpBonus(), 0.2, 1e-6);
    mpProfile->IncreaseExpBonus(0.1);
    EXPECT_NEAR(mpProfile->GetExpBonus(), 0.3, 1e-6);
    // An increase of 0 still sends the event. The payload is the whole bonus in percent, 20 + 10 =
    // 30, and not the amount added, so both entries read 30.
    mpProfile->IncreaseExpBonus(0);
    EXPECT_EQ(mpEvents->take(),
              (Events{{kVRNEventBonusExperienceValueChanged, 30}, {kVRNEventBonusExperienceValueChanged, 30}}));
}

TEST_F(ProfileCurrenciesTest, TheLocalLevelIsTheGlobalLevelLessTheVillagesOffset) {
    mpProfile->Level = 12;
    // 12 - 5 = 7. The offset is the part of the global level that does not count in this village.
    mpProfile->ActiveVillageLevelIncrease = 5;
    EXPECT_EQ(mpProfile->GetLocalLevel(), 7);
}

// ---- analytics of the changes -----------------------------------------------------------------------

class ProfileCurrencyAnalyticsTest : public ProfileCurrenciesTest {
protected:
    void SetUp() override {
        ProfileCurrenciesTest::SetUp();
        // It is noted whether the wrapper existed beforehand, so that TearDown removes it only if
        // this fixture created it.
        mbHadWrapper = Fuseboxx::GetInstance() != nullptr;
        Fuseboxx::Create()->SetImplementation(mpAnalytics = new FuseboxxImplementationTest());
        // This is the village id that appears in the reports below.
        mpProfile->CurrentVillage = 4;
    }
    void TearDown() override {
        // The test implementation is detached before the wrapper may be removed and before the
        // base class tears the profile down.
        Fuseboxx::GetInstance()->SetImplementation(nullptr);
        if (!mbHadWrapper) Fuseboxx::Cleanup();
        ProfileCurrenciesTest::TearDown();
    }
    /// The reports since the last call.
    std::vector<std::string> take() {
        // mTaken marks how many reports were already handed out. Reading starts there and the mark
        // then moves to the end, so each call returns just the newer reports. This is separate
        // from the bus events in mpEvents.
        std::vector<std::string> lines = testsupport::AnalyticsLines(*mpAnalytics, mTaken);
        mTaken = mpAnalytics->GetReports().size();
        return lines;
    }
    FuseboxxImplementationTest* mpAnalytics = nullptr;
    bool mbHadWrapper = false;
    size_t mTaken = 0;
};

TEST_F(ProfileCurrencyAnalyticsTest, EachChangeIsReportedByTheCurrentVillageThenByItsTargetArea) {
    // The cases run one after another on this one profile and their changes carry over. Coins go
    // 100, 70, 100, so the charge of 1000 at the end is still not covered.
    mpProfile->Gold = 100;
    mpProfile->Runes = 100;
    mpProfile->Influence = 100;
    using Lines = std::vector<std::string>;
    // Each real change gives two reports, first by village and then by target area. Amounts are
    // written without a sign; the direction shows in the report's own number and name, such as 50
    // for coins spent and 53 for coins gained.
    const struct {
        const char* name;
        std::function<void()> change;
        Lines lines;
    } cases[] = {
        {"gold spent",
         [this] { mpProfile->IncreaseGoldBy(-30, "buildings store"); },
         {"50 Gold spent / Village ID = 4; Currency spent 30",
          "50 Gold spent / Target area = buildings store; Currency spent 30"}},
        {"gold gained",
         [this] { mpProfile->IncreaseGoldBy(30, "chest reward"); },
         {"53 Gold gained / Village ID = 4; Currency gained 30",
          "53 Gold gained / Target area = chest reward; Currency gained 30"}},
        {"runes charged",
         [this] { EXPECT_TRUE(mpProfile->ChargeCurrency(2, 5, "skip challenges")); },
         {"51 Runes spent / Village ID = 4; Currency spent 5",
          "51 Runes spent / Target area = skip challenges; Currency spent 5"}},
        {"runes gained",
         [this] { mpProfile->IncreaseCurrencyBy(2, 6, "reward button - badge"); },
         {"54 Runes gained / Village ID = 4; Currency gained 6",
          "54 Runes gained / Target area = reward button - badge; Currency gained 6"}},
        {"influence spent",
         [this] { mpProfile->ChangeInfluencePoints(-7, false, "booster bought"); },
         {"52 Influence spent / Village ID = 4; Currency spent 7",
          "52 Influence spent / Target area = booster bought; Currency spent 7"}},
        {"influence gained",
         [this] { mpProfile->ChangeInfluencePoints(8, false, "Trade port"); },
         {"55 Influence gained / Village ID = 4; Currency gained 8",
          "55 Influence gained / Target area = Trade port; Currency gained 8"}},
        {"nothing changes",
         [this] {
             // A zero rune credit sends a bus event, as the credits test shows, but it must not
             // produce a report.
             mpProfile->IncreaseGoldBy(0, "x");
             mpProfile->IncreaseRunesBy(0, "x");
             mpProfile->ChangeInfluencePoints(0, false, "x");
         },
         {}},
        {"a charge the balance does not cover", [this] { EXPECT_FALSE(mpProfile->ChargeCurrency(1, 1000, "x")); }, {}},
    };
    // take() is called after each change, so a stray report is blamed on the case that caused it.
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(take(), c.lines) << c.name;
    }
}

TEST_F(ProfileCurrencyAnalyticsTest, DeferredInfluenceIsReportedWhenGrantedAndNotAgainWhenItArrives) {
    // The report is made when the influence is granted, although the balance has not changed yet.
    mpProfile->ChangeInfluencePoints(12, true, "end of village popup");
    EXPECT_EQ(take(), (std::vector<std::string>{
                          "55 Influence gained / Village ID = 4; Currency gained 12",
                          "55 Influence gained / Target area = end of village popup; Currency gained 12"}));
    // The balance is read after the grant, so the sum below proves that the 12 arrive on the
    // second step and are not counted twice.
    const unsigned influence = mpProfile->Influence;
    EXPECT_TRUE(mpProfile->AddDelayedInfluencePoints());
    EXPECT_EQ(mpProfile->Influence, influence + 12);
    EXPECT_TRUE(take().empty());
}

TEST_F(ProfileCurrencyAnalyticsTest, WithoutAnalyticsSupportNoChangeIsReported) {
    // Support is switched off after the fixture is set up, so it has to be asked at the time of
    // each change.
    mpAnalytics->SetSupported(false);
    mpProfile->IncreaseGoldBy(-3, "x");
    mpProfile->IncreaseRunesBy(3, "x");
    mpProfile->ChangeInfluencePoints(3, false, "x");
    EXPECT_TRUE(take().empty());
}

// The SDK's currency slots: 4 for a new profile, 1 the rune balance, 3 the coin balance.
TEST_F(ProfileCurrencyAnalyticsTest, TheBalancesReachTheSdksCurrencySlots) {
    using Slots = std::vector<std::pair<int, int>>;
    // The fixture's profile was created before the test implementation was installed, so its
    // report for slot 4 is not in the list. A second profile is created to observe it.
    Profile::Cleanup();
    mpProfile = createProfile();
    EXPECT_EQ(mpAnalytics->GetCurrencies(), (Slots{{4, 0}})) << "no profile document: a new profile";
    // Plain assignments to the members send nothing; only the two calls below reach the slots.
    // They pass the new balance and not the change: 10 + 5 = 15 and 50 - 20 = 30.
    mpProfile->Runes = 10;
    mpProfile->Gold = 50;
    mpProfile->IncreaseRunesBy(5, "x");
    mpProfile->IncreaseGoldBy(-20, "x");
    EXPECT_EQ(mpAnalytics->GetCurrencies(), (Slots{{4, 0}, {1, 15}, {3, 30}}));
    mpAnalytics->SetSupported(false);
    // Without support the setter still works on the profile, but the list must stay at its three
    // entries.
    mpProfile->SetRunes(1);
    EXPECT_EQ(mpAnalytics->GetCurrencies().size(), 3u) << "nothing without support";
}

}  // namespace
