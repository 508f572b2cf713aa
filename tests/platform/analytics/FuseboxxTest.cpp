// The ads and analytics wrapper through the test SDK: the ad-query queue and the session, showing
// an ad with the sound muted and its close, support, forwarding and the remote configuration flag.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/audio/AudioManagerImpl.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "harness/LogCapture.h"
#include "platform/ads/VRNEventAdsAvailable.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"

namespace {

/// The bus's ad events as (type, zone, available).
struct AdEvent {
    VRNEventType type;
    std::string zone;
    bool available;
    // Memberwise equality lets the tests compare whole vectors, so a missing, extra or reordered
    // event fails as surely as a wrong field.
    bool operator==(const AdEvent&) const = default;
};

// Joins the three sides each test looks at: the wrapper under test, the test SDK that records
// calls and plays back callbacks, and a bus listener that stores what the wrapper announces. Tests
// call mpFuseboxx, answer through mpSdk, then read mvEvents and mvNames.
class FuseboxxTest : public ::testing::Test {
protected:
    // The event manager comes first because the listener registers with it, and the listener is in
    // place before the wrapper exists, so no ad event can be missed.
    void SetUp() override {
        VRNEventManager::Create();
        mpListener =
            std::make_unique<VRNEventListenerFunctional>([this](VRNEventListenerFunctional*, const VRNEvent* e) {
                // The two ad events carry different payloads. Availability brings a zone and a
                // flag; a close brings only the zone string, so its `available` is recorded as a
                // plain false filler.
                if (const auto* data = e->GetDataAs<AdAvailabilityData>())
                    mvEvents.push_back({e->GetType(), data->msZoneID, data->mbAvailable});
                else if (const auto* zone = e->GetDataAs<VRNEventData<std::string>>())
                    mvEvents.push_back({e->GetType(), zone->value, false});
                // Names are stored even when neither payload type matched, so mvNames can grow
                // without mvEvents.
                mvNames.push_back(e->GetName());
                return false;
            });
        registerListener(mpListener.get(), kVRNEventAdsAvailable);
        registerListener(mpListener.get(), kVRNEventAdClosed);
        mpFuseboxx = Fuseboxx::Create();
        mpSdk = new FuseboxxImplementationTest();
        // The fixture keeps a plain pointer for driving callbacks and never deletes it. Tests that
        // call SetImplementation(nullptr) don't touch mpSdk afterwards.
        mpFuseboxx->SetImplementation(mpSdk);
    }
    // Undoes SetUp in reverse: the wrapper first, then the listener, whose callback writes into
    // this fixture, and the bus last.
    void TearDown() override {
        Fuseboxx::Cleanup();
        mpListener.reset();
        VRNEventManager::Cleanup();
    }
    /// The zones still queued, in order.
    std::vector<std::string> queued() const {
        std::vector<std::string> zones;
        // The queue is a map keyed by zone, so this is alphabetical order, not the order of the
        // QueryForAds calls.
        for (const auto& [zone, preload] : mpFuseboxx->GetAdQueryQueue()) zones.push_back(zone);
        return zones;
    }

    Fuseboxx* mpFuseboxx = nullptr;
    FuseboxxImplementationTest* mpSdk = nullptr;
    std::unique_ptr<VRNEventListenerFunctional> mpListener;
    std::vector<AdEvent> mvEvents;
    std::vector<std::string> mvNames;
};

using Query = FuseboxxImplementationTest::Query;

// The second call asks for true, yet the entry stays false: queueing must insert only when the
// zone is absent, not overwrite.
TEST_F(FuseboxxTest, AZoneQueuedTwiceKeepsItsFirstFlag) {
    mpFuseboxx->QueryForAds("b1", false);
    mpFuseboxx->QueryForAds("b1", true);
    EXPECT_EQ(mpFuseboxx->GetAdQueryQueue(), (std::map<std::string, bool>{{"b1", false}}));
}

TEST_F(FuseboxxTest, QueriesWaitForTheSessionThenGoOutOneAtATimeSmallestFirst) {
    // Queued out of order on purpose, so that a1 going out first proves the choice is by key and
    // not by arrival.
    for (const char* zone : {"c3", "a1", "b2"}) mpFuseboxx->QueryForAds(zone, true);
    EXPECT_TRUE(mpSdk->GetQueries().empty()) << "nothing before the session";
    EXPECT_FALSE(mpFuseboxx->IsAdQueryInProgress());

    testsupport::LogCapture log;
    mpSdk->SessionStartReceived();
    EXPECT_EQ(mpSdk->GetQueries(), (std::vector<Query>{{"a1", true}}));
    EXPECT_TRUE(log.contains("Fuseboxx::RefreshAdQueryQueue preloading=a1"));
    EXPECT_EQ(queued(), (std::vector<std::string>{"a1", "b2", "c3"})) << "a zone stays queued until its answer";
    // a0 sorts before a1, which is still in flight. It must not interrupt that query, but it does
    // become the first key of the queue.
    mpFuseboxx->QueryForAds("a0", true);
    EXPECT_EQ(mpSdk->GetQueries().size(), 1u) << "one query at a time";

    // The answer names no zone, so the wrapper has to remember which one it asked about. Taking
    // the first key would wrongly report a0 here; the event must say a1.
    mpSdk->AdAvailabilityResponse(true);
    EXPECT_EQ(mvEvents, (std::vector<AdEvent>{{kVRNEventAdsAvailable, "a1", true}}));
    EXPECT_EQ(mvNames, (std::vector<std::string>{"Ads Available"}));
    EXPECT_TRUE(log.contains("Fuseboxx::AdCheck zone=a1, available=1"));
    EXPECT_EQ(mpSdk->GetQueries().back(), (Query{"a0", true})) << "the next after the answer";
    // A negative answer is announced too and moves the queue on just like a positive one, here
    // from a0 to b2.
    mpSdk->AdAvailabilityResponse(false);
    EXPECT_EQ(mpSdk->GetQueries().back(), (Query{"b2", true}));
    EXPECT_EQ(mvEvents.back(), (AdEvent{kVRNEventAdsAvailable, "a0", false}));
}

TEST_F(FuseboxxTest, AnAnswerAtOnceDrainsTheQueueInOneCall) {
    // With this set, the test SDK answers inside the query call itself. Zones not given a value,
    // z1 and z3, are answered false.
    mpSdk->SetAdAvailable("z2", true);
    for (const char* zone : {"z3", "z1", "z2"}) mpFuseboxx->QueryForAds(zone, false);
    testsupport::LogCapture log;
    mpSdk->SessionStartReceived();
    EXPECT_EQ(mpSdk->GetQueries(), (std::vector<Query>{{"z1", false}, {"z2", false}, {"z3", false}}));
    // The log wording follows the flag: false gives "querying", true gives "preloading".
    EXPECT_TRUE(log.contains("Fuseboxx::RefreshAdQueryQueue querying=z1"));
    EXPECT_EQ(mvEvents, (std::vector<AdEvent>{{kVRNEventAdsAvailable, "z1", false},
                                              {kVRNEventAdsAvailable, "z2", true},
                                              {kVRNEventAdsAvailable, "z3", false}}));
    EXPECT_TRUE(queued().empty());
    // Each answer arrives nested in the call that sent the query, so this checks that the busy
    // flag isn't left set after the last one.
    EXPECT_FALSE(mpFuseboxx->IsAdQueryInProgress());
}

// Adds the audio manager and an open session, which the show and close tests need. The queue is
// empty when the session starts, so no query is recorded before a test makes one.
class FuseboxxAdTest : public FuseboxxTest {
protected:
    void SetUp() override {
        FuseboxxTest::SetUp();
        AudioManager::Create(nullptr, 1.f, 1.f);
        mpSdk->SessionStartReceived();
    }
    void TearDown() override {
        AudioManager::Cleanup();
        FuseboxxTest::TearDown();
    }
    static void SetLevels(float music, float sound) {
        AudioManager::GetInstance()->SetGlobalMusicVolumeModifier(music);
        AudioManager::GetInstance()->SetGlobalSoundVolumeModifier(sound);
    }
    static std::pair<float, float> Levels() {
        return {AudioManager::GetInstance()->GetGlobalMusicVolumeModifier(),
                AudioManager::GetInstance()->GetGlobalSoundVolumeModifier()};
    }
};

TEST_F(FuseboxxAdTest, AnAdShowsMutedOnceAndItsCloseRestoresTheSoundAndPreloadsTheZone) {
    // Two different levels, so that restoring music and sound the wrong way round would show.
    SetLevels(0.6f, 0.8f);
    testsupport::LogCapture log;
    mpFuseboxx->ShowAdForZone("e1");
    // By now both levels are 0. If this ignored call saved them again, the close would restore
    // silence instead of 0.6 and 0.8.
    mpFuseboxx->ShowAdForZone("e2");
    EXPECT_EQ(mpSdk->GetShownZones(), (std::vector<std::string>{"e1"})) << "one show";
    EXPECT_EQ(log.count("Fuseboxx::ShowAdForZone zoneID="), 2u) << "the ignored call is logged too";
    EXPECT_EQ(Levels(), std::make_pair(0.f, 0.f));
    EXPECT_EQ(mpFuseboxx->GetCurrentAdZone(), "e1");

    mpSdk->AdWillClose();
    EXPECT_EQ(Levels(), std::make_pair(0.6f, 0.8f));
    EXPECT_FALSE(mpFuseboxx->IsAdShowing());
    EXPECT_EQ(mpFuseboxx->GetCurrentAdZone(), "e1") << "kept after the close";
    EXPECT_EQ(mvEvents, (std::vector<AdEvent>{{kVRNEventAdClosed, "e1", false}}));
    EXPECT_EQ(mvNames, (std::vector<std::string>{"AdClosed"}));
    EXPECT_EQ(mpSdk->GetQueries(), (std::vector<Query>{{"e1", true}})) << "preloaded again";

    // A close with no ad showing changes nothing.
    SetLevels(0.5f, 0.5f);
    // The levels were changed to 0.5 after the first close, so a second restore would show up as
    // 0.6 and 0.8.
    mpSdk->AdWillClose();
    EXPECT_EQ(Levels(), std::make_pair(0.5f, 0.5f));
    EXPECT_EQ(mvEvents.size(), 1u);
}

TEST_F(FuseboxxAdTest, MusicOffStaysOffAndAFailureToDisplayActsAsAClose) {
    // Music starts at 0 and must return to 0: the close restores the saved level, not a default.
    SetLevels(0.f, 0.7f);
    mpFuseboxx->ShowAdForZone("f1");
    mpSdk->AdFailedToDisplay();
    EXPECT_EQ(Levels(), std::make_pair(0.f, 0.7f));
    EXPECT_FALSE(mpFuseboxx->IsAdShowing());
    EXPECT_EQ(mvEvents, (std::vector<AdEvent>{{kVRNEventAdClosed, "f1", false}}));
}

TEST_F(FuseboxxAdTest, QueriesWaitWhileAnAdShowsAndAnAnswerDuringItIsAnnounced) {
    // The session is open, so q1 goes out at once and is still unanswered when the ad starts.
    mpFuseboxx->QueryForAds("q1", true);
    mpFuseboxx->ShowAdForZone("s1");
    mpFuseboxx->QueryForAds("q0", true);
    mpSdk->AdAvailabilityResponse(true);
    EXPECT_EQ(mvEvents, (std::vector<AdEvent>{{kVRNEventAdsAvailable, "q1", true}}));
    EXPECT_EQ(mpSdk->GetQueries().size(), 1u) << "the next waits for the close";
    mpSdk->AdWillClose();
    // The close also queues s1 for preloading, but q0 sorts before it and goes first; s1 then
    // waits for the answer.
    EXPECT_EQ(mpSdk->GetQueries().back(), (Query{"q0", true}));
}

TEST_F(FuseboxxAdTest, AShowTheHostCannotTakeIsClosedFromInsideTheShow) {
    SetLevels(0.3f, 0.6f);
    // The failure now arrives while ShowAdForZone is still running. The zone and the saved levels
    // must therefore be stored before the SDK is called, or the close would have nothing to
    // announce or restore.
    mpSdk->SetFailToDisplay(true);
    mpFuseboxx->ShowAdForZone("h1");
    EXPECT_FALSE(mpFuseboxx->IsAdShowing());
    EXPECT_EQ(Levels(), std::make_pair(0.3f, 0.6f));
    EXPECT_EQ(mvEvents, (std::vector<AdEvent>{{kVRNEventAdClosed, "h1", false}}));
    EXPECT_EQ(mpSdk->GetQueries(), (std::vector<Query>{{"h1", true}})) << "preloaded again";
}

TEST_F(FuseboxxAdTest, AShowWithoutABridgeClosesAtOnce) {
    SetLevels(0.4f, 0.9f);
    // No SDK is left to call back, so the wrapper has to run the close itself; otherwise the sound
    // would stay muted and the ad would count as showing.
    mpFuseboxx->SetImplementation(nullptr);
    mpFuseboxx->ShowAdForZone("n1");
    EXPECT_FALSE(mpFuseboxx->IsAdShowing()) << "nothing can show it: closed at once";
    EXPECT_EQ(Levels(), std::make_pair(0.4f, 0.9f));
    EXPECT_EQ(mvEvents, (std::vector<AdEvent>{{kVRNEventAdClosed, "n1", false}}));
}

// ---- support and configuration ---------------------------------------------------------------------

TEST_F(FuseboxxTest, SupportedWithAnSdkAndForwardedToIt) {
    EXPECT_TRUE(Fuseboxx::IsSupported());
    mpSdk->SetConfigValue("refreshDelay", "30");
    EXPECT_EQ(Fuseboxx::GetFuseboxxConfigValue("refreshDelay"), "30");
    mpFuseboxx->SetFuseboxxCurrency(1, 45);
    mpFuseboxx->SetFuseboxxLevel(7);
    // The argument type picks the record: an int lands in GetCustomEvents, a string in
    // GetCustomTexts. The first number of each expected pair is the event's enum value, 2 and 1.
    mpFuseboxx->RegisterCustomFuseboxxEvent(kCustomFuseboxxEventInviteResult, 1);
    mpFuseboxx->RegisterCustomFuseboxxEvent(kCustomFuseboxxEventFriendsCount, std::string("3"));
    EXPECT_EQ(mpSdk->GetCurrencies(), (std::vector<std::pair<int, int>>{{1, 45}}));
    EXPECT_EQ(mpSdk->GetLevels(), std::vector<int>{7});
    EXPECT_EQ(mpSdk->GetCustomEvents(), (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(mpSdk->GetCustomTexts(), (std::vector<std::pair<int, std::string>>{{1, "3"}}));
    // This only passes the request to the SDK. The queue is released by the separate
    // SessionStartReceived callback.
    mpFuseboxx->StartSession();
    EXPECT_EQ(mpSdk->GetSessionStarts(), 1);

    // Having an implementation isn't enough: IsSupported also depends on what that implementation
    // reports.
    mpSdk->SetSupported(false);
    EXPECT_FALSE(Fuseboxx::IsSupported()) << "the test SDK plays a device without the SDK";
    mpFuseboxx->SetImplementation(nullptr);
    EXPECT_FALSE(Fuseboxx::IsSupported()) << "no bridge without a VM";
    EXPECT_EQ(Fuseboxx::GetFuseboxxConfigValue("refreshDelay"), "");
    EXPECT_FALSE(mpFuseboxx->HasReceivedNewConfig());
}

TEST_F(FuseboxxTest, ANewConfigurationIsFlaggedUntilApplied) {
    EXPECT_FALSE(mpFuseboxx->HasReceivedNewConfig());
    // The SDK callback raises the flag on the wrapper, and ConfigApplied lowers it once the caller
    // has taken the new values.
    mpSdk->GameConfigurationReceived();
    EXPECT_TRUE(mpFuseboxx->HasReceivedNewConfig());
    mpFuseboxx->ConfigApplied();
    EXPECT_FALSE(mpFuseboxx->HasReceivedNewConfig());
}

}  // namespace
