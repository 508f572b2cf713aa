// The trade port: offers drawn by tier and weight, kept as kind-6 time events, replaced when they
// run out, are completed or rerolled, and rebuilt from the time manager when the village loads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "core/TimeTestSupport.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/TradeOfferDefinition.h"
#include "harness/EngineHarness.h"
#include "tests/village/VillageTestSupport.h"
#include "village/trade/TradePort.h"

namespace {

using villagetest::BusLog;
using villagetest::Heard;

// Fixture that gives each test a fresh event manager, a small offer table and a time manager the
// test moves by hand. Tests build their ports as locals, so a port is gone before the destructor
// takes the config and the event manager away. Most ports serve village 2; other village numbers
// are used to show that ports do not mix.
class TradePortTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the harness and the managed time already
    // exist here. In a row the last three cells are running time, tier and weight: offer 3 runs
    // 300, is of tier 1 and has weight 1.
    TradePortTest() {
        VRNEventManager::Create();
        mpConfig = Config::Create();
        // Tier 1: offers 1-3; tier 2: 4-6; tier 3: offer 7 of weight 0; tier 4: offer 8.
        DataFile offers("Config/trade_port.csv",
                        "header\n"
                        "1,2;2;10,1;1;150,100,1,1\n"
                        "2,2;2;10,1;1;150,200,1,1\n"
                        "3,2;2;10,1;1;150,300,1,1\n"
                        "4,2;2;10,1;1;150,100,2,1\n"
                        "5,2;2;10,1;1;150,100,2,1\n"
                        "6,2;2;10,1;1;150,100,2,1\n"
                        "7,2;2;10,1;1;150,100,3,0\n"
                        "8,2;2;10,1;1;150,100,4,1\n",
                        CellRule::kCollapseRuns);
        mpConfig->LoadTradeOfferDefinitions(offers);
        srand48(5);
    }
    ~TradePortTest() override {
        Config::Cleanup();
        VRNEventManager::Cleanup();
    }
    // A set hides order and folds duplicates, so a size check on it also proves that no offer was
    // drawn twice.
    static std::set<int> Ids(const TradePort& port) {
        std::set<int> ids;
        for (const TradeOfferDefinition* offer : port.mvCurrentOffers) ids.insert(offer->miID);
        return ids;
    }
    // Keeps the port's own order, for the checks that the offer with the most time left stands
    // first.
    static std::vector<int> Order(const TradePort& port) {
        std::vector<int> ids;
        for (const TradeOfferDefinition* offer : port.mvCurrentOffers) ids.push_back(offer->miID);
        return ids;
    }
    // Action 74 with a last argument of 1 adds a tier and action 75 raises the number of offers;
    // both only set the port up, and drawing waits for Initialize.
    static void Configure(TradePort& port, std::vector<int> tiers, int offers) {
        for (int tier : tiers) port.RunAction(static_cast<VRNEventType>(74), static_cast<float>(tier), 1);
        port.RunAction(static_cast<VRNEventType>(75), static_cast<float>(offers), 0);
    }
    // The tag holds offer and village, so the same offer can run in two villages as two separate
    // events.
    bool Running(int offer, int village = 2) const {
        return time.manager->isEventRunning(TradePort::GetOfferTag(offer, village));
    }

    testsupport::EngineHarness harness;
    // Declared after the harness, so it is built after it and destroyed before it.
    timetest::ManagedTime time;
    Config* mpConfig = nullptr;
};

TEST_F(TradePortTest, InitializeStartsTheOffersAndAnnouncesThem) {
    BusLog bus({kVRNEventNewTradeOffer, kVRNEventRefreshTradeOfferList});
    TradePort port(2);
    // Three places for the three offers of tier 1: the result is the same whatever the draw.
    Configure(port, {1}, 3);
    EXPECT_TRUE(port.mvCurrentOffers.empty());  // configuring draws nothing by itself
    EXPECT_FALSE(time.manager->hasCallback(&port));
    port.Initialize();
    EXPECT_TRUE(port.IsInitialized());
    EXPECT_TRUE(time.manager->hasCallback(&port));
    EXPECT_EQ(Ids(port), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(Order(port), std::vector<int>({3, 2, 1}));  // most time left first
    for (int offer : {1, 2, 3}) EXPECT_TRUE(Running(offer)) << offer;
    EXPECT_EQ(bus.count(kVRNEventNewTradeOffer), 3u);
    EXPECT_EQ(bus.of(kVRNEventRefreshTradeOfferList), (std::vector<Heard>{{kVRNEventRefreshTradeOfferList, 2}}));
    // The last value the store recorded must be false, so that no deferral of writes stays on
    // after Initialize.
    EXPECT_EQ(time.store.writeDefers.back(), false);
}

TEST_F(TradePortTest, CompletingTheOnlyOfferLeftBringsItBack) {
    TradePort port(2);
    // With all three offers of the only tier running, the completed one is the sole candidate for
    // its own place.
    Configure(port, {1}, 3);
    port.Initialize();
    // Created after Initialize, so it hears only the replacement and not the first three offers.
    BusLog bus({kVRNEventNewTradeOffer});
    const TradeOfferDefinition* second = mpConfig->GetTradeOfferDefinitionByID(2);
    sendEvent(new VRNEvent("", kVRNEventFinishTradeOffer, new TradeOfferData(2, second)));
    EXPECT_EQ(Ids(port), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(bus.mvHeard, (std::vector<Heard>{{kVRNEventNewTradeOffer, 2, 2}}));
    EXPECT_TRUE(Running(2));
    EXPECT_FALSE(time.manager->isEventFinished(TradePort::GetOfferTag(2, 2)));
}

TEST_F(TradePortTest, ARunOutOfferIsReplacedByAnother) {
    TradePort port(2);
    Configure(port, {1, 2}, 2);
    // Two of six offers run, the longest for 300, so advancing by 1000 ends both whichever were
    // drawn.
    port.Initialize();
    const std::set<int> before = Ids(port);
    time.advance(1000);  // both run out
    const std::set<int> after = Ids(port);
    ASSERT_EQ(after.size(), 2u);
    for (int offer : after) {
        EXPECT_TRUE(Running(offer));
        EXPECT_FALSE(time.manager->isEventFinished(TradePort::GetOfferTag(offer, 2)));
    }
    // The old tags must not stay marked as finished, whether or not the offer was drawn again.
    for (int offer : before) EXPECT_FALSE(time.manager->isEventFinished(TradePort::GetOfferTag(offer, 2)));
}

TEST_F(TradePortTest, RerollAvoidsTheOffersThatWereRunning) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        srand48(seed);
        {
            TradePort port(2);
            // Six offers for three places: the reroll sets the running three aside and exactly the
            // other three remain. If 1, 4 and 5 run, the first reroll gives 2, 3 and 6, and the
            // second can only give 1, 4 and 5 again.
            Configure(port, {1, 2}, 3);
            port.Initialize();
            std::set<int> first = Ids(port);
            sendEvent(new VRNEvent("", kVRNEventRerollAllTradeOffers, new VRNEventData<int>(2)));
            std::set<int> second = Ids(port);
            ASSERT_EQ(second.size(), 3u);
            for (int offer : second) EXPECT_FALSE(first.count(offer)) << offer;
            for (int offer : first) EXPECT_FALSE(Running(offer)) << offer;
            port.RerollCurrentOffers();  // and back to the first three
            EXPECT_EQ(Ids(port), first);
        }
        // A port takes over events that still run for its village, so each seed has to start with
        // no tag left from the one before.
        for (int offer = 1; offer <= 8; ++offer) time.manager->unschedule(TradePort::GetOfferTag(offer, 2));
    }
    // Among four offers only one is new, so one offer runs until the next refill.
    TradePort port(2);
    // The candidates are 1, 2, 3 and 8. If 1, 2 and 8 run, only 3 is left, and the list stays at
    // one offer instead of being filled up with those just dropped.
    Configure(port, {1, 4}, 3);
    port.Initialize();
    const std::set<int> first = Ids(port);
    port.RerollCurrentOffers();
    ASSERT_EQ(port.mvCurrentOffers.size(), 1u);
    EXPECT_FALSE(first.count(port.mvCurrentOffers[0]->miID));
}

TEST_F(TradePortTest, AnOfferOfWeightZeroIsNeverDrawn) {
    BusLog bus({kVRNEventNewTradeOffer, kVRNEventRefreshTradeOfferList});
    TradePort port(2);
    Configure(port, {3}, 1);
    port.Initialize();
    EXPECT_TRUE(port.mvCurrentOffers.empty());
    // Without a drawn offer there is neither an announcement nor a refresh of the list.
    EXPECT_TRUE(bus.mvHeard.empty());
    EXPECT_FALSE(Running(7));
    for (int round = 0; round < 50; ++round) {
        TradePort mixed(3);
        // Offer 8 takes one of the two places and the other stays empty, since offer 7 may not
        // fill it even as the last candidate.
        Configure(mixed, {3, 4}, 2);
        mixed.Initialize();
        EXPECT_EQ(Ids(mixed), (std::set<int>{8}));
        // Otherwise the next round would take over the running offer 8 and draw nothing.
        time.manager->unschedule(TradePort::GetOfferTag(8, 3));
    }
}

TEST_F(TradePortTest, InitializeRebuildsRunningOffersAndReplacesThoseThatRanOut) {
    // After the restart by 20, offer 4 has 30 left, offer 5 has 480 and offer 1, which had 10, is
    // over.
    time.manager->scheduleDeltaTimeEvent(50, TradePort::GetOfferTag(4, 2), false);
    time.manager->scheduleDeltaTimeEvent(500, TradePort::GetOfferTag(5, 2), false);
    time.manager->scheduleDeltaTimeEvent(10, TradePort::GetOfferTag(1, 2), false);
    time.restart(20);  // offer 1 ran out while the game was closed
    BusLog bus({kVRNEventNewTradeOffer});
    TradePort port(2);
    Configure(port, {1, 2}, 3);
    port.Initialize();
    // The tag of the expired offer is dropped altogether, not just started again.
    EXPECT_FALSE(time.manager->wasEventScheduled(TradePort::GetOfferTag(1, 2)));
    EXPECT_EQ(port.mvCurrentOffers.size(), 3u);
    EXPECT_EQ(bus.count(kVRNEventNewTradeOffer), 1u);  // only the replacement is new
    EXPECT_TRUE(Ids(port).count(4));
    EXPECT_TRUE(Ids(port).count(5));
    EXPECT_FALSE(Ids(port).count(1));
    // Offer 5 still has 480, more than the 300 of the longest possible replacement, so it leads
    // whatever is drawn.
    EXPECT_EQ(Order(port)[0], 5);
}

TEST_F(TradePortTest, AnotherVillagesEventsAndEndsAreNotItsOwn) {
    TradePort port(2);
    Configure(port, {1}, 1);
    port.Initialize();
    const std::set<int> before = Ids(port);
    const TradeOfferDefinition* running = port.mvCurrentOffers[0];
    sendEvent(new VRNEvent("", kVRNEventRerollAllTradeOffers, new VRNEventData<int>(3)));
    // The offer really runs in village 2, so only the village number in the event keeps this port
    // from replacing it.
    sendEvent(new VRNEvent("", kVRNEventFinishTradeOffer, new TradeOfferData(3, running)));
    // The right village but no offer: the port must ignore it.
    sendEvent(new VRNEvent("", kVRNEventFinishTradeOffer, new TradeOfferData(2, nullptr)));
    EXPECT_EQ(Ids(port), before);
    EXPECT_TRUE(Running(running->miID));
    // An offer of village 3 running out stays for village 3's port.
    time.manager->scheduleDeltaTimeEvent(5, TradePort::GetOfferTag(2, 3), false);
    time.advance(5);
    // The finished mark must survive, because village 3's port finds expired offers by it when it
    // is initialized.
    EXPECT_TRUE(time.manager->isEventFinished(TradePort::GetOfferTag(2, 3)));
    EXPECT_EQ(Ids(port), before);
}

TEST_F(TradePortTest, TierAndOfferActions) {
    TradePort port(2);
    // Adding 4, 2 and 4 again leaves 2 and 4: the tiers are kept sorted and without duplicates.
    // Removing tier 3, which is not there, changes nothing and still counts as handled.
    EXPECT_TRUE(port.RunAction(static_cast<VRNEventType>(74), 4, 1));
    EXPECT_TRUE(port.RunAction(static_cast<VRNEventType>(74), 2, 1));
    EXPECT_TRUE(port.RunAction(static_cast<VRNEventType>(74), 4, 1));
    EXPECT_TRUE(port.RunAction(static_cast<VRNEventType>(74), 3, 0));
    EXPECT_EQ(port.mvTiers, std::vector<int>({2, 4}));
    EXPECT_TRUE(port.RunAction(static_cast<VRNEventType>(74), 4, 0));
    EXPECT_EQ(port.mvTiers, std::vector<int>({2}));
    EXPECT_TRUE(port.RunAction(static_cast<VRNEventType>(75), 2.7f, 0));
    EXPECT_TRUE(port.RunAction(static_cast<VRNEventType>(75), 1, 0));
    // The second call does not replace the first, which would leave 1, and the fraction does not
    // carry over into a rounded 4.
    EXPECT_EQ(port.miMaxOffers, 3);
    EXPECT_FALSE(port.RunAction(static_cast<VRNEventType>(76), 1, 1));
    // The offer stands above the lower 16 bits and the village in them: offer 7 in village 2 gives
    // 458754.
    EXPECT_EQ(TradePort::GetOfferTag(7, 2), makeTimeEventTag(kTimeEventTradeOffer, (7u << 16) | 2u));
}

TEST_F(TradePortTest, TheDestructorLeavesTheTimeManager) {
    void* owner = nullptr;
    {
        TradePort port(2);
        // Even a port without tiers or places registers its callback.
        port.Initialize();
        // Only the address is kept, to be compared after the port is gone and never followed. A
        // callback left behind would reach a destroyed port.
        owner = &port;
        EXPECT_TRUE(time.manager->hasCallback(owner));
    }
    EXPECT_FALSE(time.manager->hasCallback(owner));
}

}  // namespace
