// The ads and analytics SDK bridge over our Java host layer: analytics events and currencies as the
// Java side receives them, the SDK's answers from Java threads reaching the main thread at the next
// frame, the wrapper's query queue over the bridge, a host without the listener class, and the
// local references of many events.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "engine/base/JniEnvironment.h"
#include "harness/EngineHarness.h"
#include "harness/JavaHost.h"
#include "harness/LogCapture.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/ads/VRNEventAdsAvailable.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxAndroid.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/jni/JavaHostClasses.h"

using engine::JniEnvironment;
using testsupport::JavaHost;
using testsupport::LogCapture;

namespace {

// Runs the analytics and ads wrapper, with its Android bridge behind it, against a scripted Java
// host and checks both directions of traffic. Calls on the wrapper or the bridge reach the Java
// listener, where they are recorded as text; answers set beforehand under string keys come back
// from Java threads. Such an answer changes nothing until mHarness.step() runs a frame on the main
// thread, so the tests wait with AwaitAnswers, check that the old state still stands, step, and
// then check the result. JavaHost's answers, calls and warnings, the wrapper and the bridge's
// static instance are shared state, which the fixture sets up and clears around each test.
constexpr const char* kListener = "org/hostlayer/FuseAppLifecycleListener";

class FuseboxxBridgeTest : public testsupport::JavaHostTest {
protected:
    // The event manager has to exist before a listener can register with it, and the listener is
    // in place before the wrapper is created, so an availability event the wrapper sends is heard
    // from the start.
    void SetUp() override {
        JavaHostTest::SetUp();
        JavaHost::SetAnswer("fuse.delay", "0");
        VRNEventManager::Create();
        mpListener =
            std::make_unique<VRNEventListenerFunctional>([this](VRNEventListenerFunctional*, const VRNEvent* e) {
                // GetDataAs gives null for an event with other data, which is then passed over. A
                // zone "b2" with an ad is noted as "b2 ready", one without as "b2 none".
                if (const auto* data = e->GetDataAs<AdAvailabilityData>())
                    mvAnswers.push_back(data->msZoneID + (data->mbAvailable ? " ready" : " none"));
                return false;
            });
        registerListener(mpListener.get(), kVRNEventAdsAvailable);
        mpFuseboxx = Fuseboxx::Create();
    }
    // Takes things down in the reverse order of SetUp: the wrapper goes while the listener and the
    // manager still exist, then the listener, then the manager. For a test that has already called
    // Fuseboxx::Cleanup this is a second call, so Cleanup has to accept that no wrapper is left.
    void TearDown() override {
        Fuseboxx::Cleanup();
        mpListener.reset();
        VRNEventManager::Cleanup();
        JavaHostTest::TearDown();
    }
    // The cast gives null when the wrapper has no implementation or one of another kind.
    // mpFuseboxx itself is dereferenced, so this can't be called once a test has set it to null.
    FuseboxxAndroid* bridge() const { return dynamic_cast<FuseboxxAndroid*>(mpFuseboxx->GetImplementation()); }
    /// The Java threads' answers are in, then one frame runs them.
    void answerAndStep() {
        // A failed ASSERT returns from this helper only: the step is skipped, but the test that
        // called it goes on.
        ASSERT_TRUE(JavaHost::AwaitAnswers());
        mHarness.step();
    }
    /// The Java side's calls of the listener, without its class name.
    static std::vector<std::string> listenerCalls() {
        std::vector<std::string> calls;
        const std::string prefix = "FuseAppLifecycleListener.";
        // rfind with position 0 looks at the start of the text alone, so it works as a "starts
        // with" check. "FuseAppLifecycleListener.showAd(z7)" is returned as "showAd(z7)", and
        // calls of other classes are left out.
        for (const std::string& call : JavaHost::Calls())
            if (call.rfind(prefix, 0) == 0) calls.push_back(call.substr(prefix.size()));
        return calls;
    }

    // Built with the fixture object, before SetUp, and destroyed after TearDown, so it outlives
    // the wrapper.
    testsupport::EngineHarness mHarness;
    // Not owned here: Create hands it out and Cleanup ends it. A test that cleans up midway must
    // assign it again or set it to null.
    Fuseboxx* mpFuseboxx = nullptr;
    std::unique_ptr<VRNEventListenerFunctional> mpListener;
    // Answers in the order their events arrived, so the tests can check the order as well as the
    // content.
    std::vector<std::string> mvAnswers;
};

/// A "Currency gained" event with sixteen variables of distinct values.
FuseboxxEvent* CurrencyGained(int base) {
    int amounts[FuseboxxCurrencyGainedData::kSourceCount];
    // A step of 7 keeps the amounts apart: base 100 gives 80, 87, 94 and so on up to 185 for the
    // sixteenth. With a small base the first ones are negative, which sends signed values through
    // the bridge too.
    for (int i = 0; i < FuseboxxCurrencyGainedData::kSourceCount; ++i) amounts[i] = base + i * 7 - 20;
    // The caller owns the raw pointer. SendFuseboxxEvent takes it over and deletes it; a test that
    // only reads the event holds it in a unique_ptr.
    return new FuseboxxEventCurrencyGained("Gold", amounts);
}

}  // namespace

TEST_F(FuseboxxBridgeTest, TheDeviceBridgeComesWithTheVm) {
    ASSERT_NE(bridge(), nullptr);
    EXPECT_EQ(FuseboxxAndroid::getInstance(), bridge());
    EXPECT_TRUE(Fuseboxx::IsSupported());
    // Cleaning up the wrapper must also clear the bridge's static instance, or getInstance would
    // return a pointer to a bridge that is gone.
    Fuseboxx::Cleanup();
    EXPECT_EQ(FuseboxxAndroid::getInstance(), nullptr);
    JavaVM* vm = JniEnvironment::GetJavaVM();
    // With the VM pointer removed, Create has nothing to build a bridge on. The pointer is kept in
    // vm, and the check below is an EXPECT, so a failure still reaches the line that puts the VM
    // back for the teardown.
    JniEnvironment::SetJavaVM(nullptr);
    mpFuseboxx = Fuseboxx::Create();
    EXPECT_EQ(mpFuseboxx->GetImplementation(), nullptr) << "no VM, no bridge";
    JniEnvironment::SetJavaVM(vm);
}

TEST_F(FuseboxxBridgeTest, EventsAndCurrenciesReachTheHostAsTheyStand) {
    std::unique_ptr<FuseboxxEvent> probe(CurrencyGained(100));
    std::string variables;
    // The expected text is built with the same helper that fills the event's map, so this test
    // checks the way to Java and leaves the keys and values to the catalogue tests. The map gives
    // its entries in key order, joined as "name=value, name=value".
    for (const auto& [name, value] : FuseboxxHelper::GetVariableDataMapForEvent(probe.get()))
        variables += (variables.empty() ? "" : ", ") + name + "=" + std::to_string(value);
    ASSERT_EQ(FuseboxxHelper::GetVariableDataMapForEvent(probe.get()).size(), 16u);

    mpFuseboxx->SendFuseboxxEvent(CurrencyGained(100));
    mpFuseboxx->SendFuseboxxEvent(new FuseboxxEvent("", "Village ID", "3", kFuseboxxEventLevelUp, nullptr));
    // The accented letters take two bytes in UTF-8 and the mushroom takes four, which Java holds
    // as two UTF-16 units. JNI's own modified UTF-8 encodes such a character differently, so text
    // handed over without conversion would not come back equal.
    mpFuseboxx->SendFuseboxxEvent(
        new FuseboxxEvent("Zoë's group", "Name", "Ünïcode 🍄", kFuseboxxEventLevelUp, nullptr));
    mpFuseboxx->SetFuseboxxCurrency(3, 250);
    // A negative amount goes through as it is; nothing clamps it at zero.
    mpFuseboxx->SetFuseboxxCurrency(1, -4);
    mpFuseboxx->SetFuseboxxLevel(12);
    // Comparing the whole list checks the order and also that no further call was made.
    EXPECT_EQ(listenerCalls(), (std::vector<std::string>{
                                   "registerEvent(Currency gained, Currency type, Gold, {" + variables + "})",
                                   "registerEvent(Zoë's group, Name, Ünïcode 🍄, {})",
                                   "registerCurrency(3, 250)",
                                   "registerCurrency(1, -4)",
                                   "registerLevel(12)",
                               }))
        << "the empty group sent nothing";
}

TEST_F(FuseboxxBridgeTest, TheLookupsAnswerTheHostsValues) {
    // The answer's key is "fuse.value." followed by the name looked up. The second name below has
    // no such answer and so yields an empty string.
    JavaHost::SetAnswer("fuse.value.refreshDelay", "45");
    JavaHost::SetAnswer("fuse.internet", "false");
    EXPECT_EQ(Fuseboxx::GetFuseboxxConfigValue("refreshDelay"), "45");
    EXPECT_EQ(Fuseboxx::GetFuseboxxConfigValue("village-3-tax_time"), "") << "no remote value";
    EXPECT_FALSE(mpFuseboxx->HasInternetConnection());
    EXPECT_EQ(mpFuseboxx->GetFuseboxxLibraryVersion(), "hostlayer-1");
    LogCapture log;
    // The argument's type picks the overload: 4 goes to the int version, "1" to the string
    // version. Each writes its own log line and makes no Java call.
    mpFuseboxx->RegisterCustomFuseboxxEvent(kCustomFuseboxxEventFriendsCount, 4);
    mpFuseboxx->RegisterCustomFuseboxxEvent(kCustomFuseboxxEventInviteResult, "1");
    EXPECT_EQ(log.count("FuseboxxAndroid::RegisterCustomFuseboxxEvent int"), 1u);
    EXPECT_EQ(log.count("FuseboxxAndroid::RegisterCustomFuseboxxEvent string"), 1u);
    EXPECT_EQ(listenerCalls(),
              (std::vector<std::string>{"getConfigValue(refreshDelay)", "getConfigValue(village-3-tax_time)",
                                        "hasInternetConnection()", "getFuseboxxLibraryVersion()"}))
        << "custom events only log";
}

TEST_F(FuseboxxBridgeTest, AnswersFromJavaThreadsArriveOnTheMainThreadAtTheNextFrame) {
    FuseboxxAndroid* sdk = bridge();
    ASSERT_NE(sdk, nullptr);
    std::vector<std::string> heard;
    const std::thread::id main = std::this_thread::get_id();
    // Marks a callback that ran on another thread in the text itself, so the plain comparison of
    // heard with the expected list also checks the thread.
    auto note = [&heard, main](const std::string& what) {
        heard.push_back(what + (std::this_thread::get_id() == main ? "" : " off the main thread"));
    };
    auto onAvailable = [&note](bool available, const std::string& zone) {
        note(zone + (available ? " ready" : " none"));
    };
    auto onClose = [&note] { note("closed"); };
    auto onReward = [&note](FuseboxxReward r) {
        note(r.msText1 + "|" + r.msText2 + "|" + r.msRewardType + "|" + std::to_string(r.miRewardAmount));
    };
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> answers;
        // The lambdas capture the test's locals by reference, so the cases can only be run inside
        // this test.
        std::function<void()> ask;
        std::vector<std::string> heard;
    };
    // An unanswered availability key counts as no ad, hence "z2 none". A failed show is reported
    // through onClose, the same as a normal close. The reward text is split at its semicolons into
    // two texts, a type and a number, and the reward comes before the close within the same frame.
    const Case cases[] = {
        {"availability", {{"fuse.available.z1", "true"}}, [&] { sdk->PreloadAd(onAvailable, "z1"); }, {"z1 ready"}},
        {"no ad", {}, [&] { sdk->PreloadAd(onAvailable, "z2"); }, {"z2 none"}},
        {"close", {}, [&] { sdk->ShowAd(onClose, onReward, "z1"); }, {"closed"}},
        {"failure", {{"fuse.show", "fail"}}, [&] { sdk->ShowAd(onClose, onReward, "z1"); }, {"closed"}},
        {"reward",
         {{"fuse.reward", "first;second;Runes;100"}},
         [&] { sdk->ShowAd(onClose, onReward, "z1"); },
         {"first|second|Runes|100", "closed"}},
    };
    for (const Case& c : cases) {
        // Attaching again starts the host afresh, so one case's answers don't carry over to the
        // next; the delay has to be set again for the same reason.
        JavaHost::Attach();
        JavaHost::SetAnswer("fuse.delay", "0");
        for (const auto& [key, value] : c.answers) JavaHost::SetAnswer(key, value);
        heard.clear();
        c.ask();
        ASSERT_TRUE(JavaHost::AwaitAnswers()) << c.name;
        EXPECT_TRUE(heard.empty()) << c.name << ": not before the next frame";
        mHarness.step();
        EXPECT_EQ(heard, c.heard) << c.name;
        // A second frame must not run the callbacks again: an answer is used up by the frame that
        // delivers it.
        mHarness.step();
        EXPECT_EQ(heard, c.heard) << c.name << ": once";
    }
}

TEST_F(FuseboxxBridgeTest, AShownAdClosesInTheWrapperAtTheNextFrameAlsoWhenItFailed) {
    for (const char* show : {"close", "fail"}) {
        JavaHost::SetAnswer("fuse.show", show);
        mpFuseboxx->ShowAdForZone("z7");
        ASSERT_TRUE(JavaHost::AwaitAnswers());
        EXPECT_TRUE(mpFuseboxx->IsAdShowing()) << show << ": not before the next frame";
        mHarness.step();
        EXPECT_FALSE(mpFuseboxx->IsAdShowing()) << show;
        // No session has started, so the zone stays queued with its preload flag set. The second
        // round closes the same zone, and the map still holds a single entry for it.
        EXPECT_EQ(mpFuseboxx->GetAdQueryQueue(), (std::map<std::string, bool>{{"z7", true}}))
            << show << ": the zone waits for the session to be preloaded again";
    }
    EXPECT_EQ(listenerCalls(), (std::vector<std::string>{"showAd(z7)", "showAd(z7)"}));
}

TEST_F(FuseboxxBridgeTest, TheSessionAndTheConfigurationArriveAtTheNextFrame) {
    JavaHost::SetAnswer("fuse.config", "true");
    mpFuseboxx->QueryForAds("b2", true);
    mpFuseboxx->StartSession();
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    EXPECT_FALSE(bridge()->mbSessionStarted);
    EXPECT_FALSE(mpFuseboxx->HasReceivedNewConfig());
    // The queued zone "b2" is held back: at this point the start of the session is the only call
    // Java has received.
    EXPECT_EQ(listenerCalls(), (std::vector<std::string>{std::string("startSession(") + FuseboxxHelper::APP_ID + ")"}));
    mHarness.step();
    EXPECT_TRUE(bridge()->mbSessionStarted);
    EXPECT_TRUE(mpFuseboxx->HasReceivedNewConfig());
    EXPECT_EQ(listenerCalls().back(), "preloadAdForZoneID(b2)") << "the session start sent the queue";
}

TEST_F(FuseboxxBridgeTest, APreloadAnsweredLaterSendsTheNextZone) {
    JavaHost::SetAnswer("fuse.available.b2", "true");
    // Asked for in the order c3, a1, b2 but sent as a1, b2, c3: the queue is a map sorted by zone
    // name, and one query is under way at a time.
    for (const char* zone : {"c3", "a1", "b2"}) mpFuseboxx->QueryForAds(zone, true);
    mpFuseboxx->StartSession();
    answerAndStep();  // the session
    EXPECT_EQ(listenerCalls().back(), "preloadAdForZoneID(a1)");
    EXPECT_TRUE(mpFuseboxx->IsAdQueryInProgress());
    for (const char* next : {"preloadAdForZoneID(b2)", "preloadAdForZoneID(c3)"}) {
        // The size taken before the wait shows that the arriving answer alone sends nothing; the
        // frame that handles it also sends the next zone.
        const size_t before = listenerCalls().size();
        ASSERT_TRUE(JavaHost::AwaitAnswers());
        EXPECT_EQ(listenerCalls().size(), before) << "the next waits for the frame";
        mHarness.step();
        EXPECT_EQ(listenerCalls().back(), next);
    }
    answerAndStep();
    // Only b2 was given an answer, so the other two zones report none.
    EXPECT_EQ(mvAnswers, (std::vector<std::string>{"a1 none", "b2 ready", "c3 none"}));
    EXPECT_TRUE(mpFuseboxx->GetAdQueryQueue().empty());
    EXPECT_FALSE(mpFuseboxx->IsAdQueryInProgress());
}

TEST_F(FuseboxxBridgeTest, ASecondPreloadBeforeTheFirstAnswerIsNamedInTheAnswer) {
    std::vector<std::string> heard;
    auto onAvailable = [&heard](bool, const std::string& zone) { heard.push_back(zone); };
    bridge()->PreloadAd(onAvailable, "A");
    // Asking the bridge directly goes around the wrapper's one-at-a-time queue. The Java answer
    // carries just a boolean, and the zone comes from msPreloadZone, which this call overwrites,
    // so both answers name "B".
    bridge()->PreloadAd(onAvailable, "B");
    answerAndStep();
    EXPECT_EQ(heard, (std::vector<std::string>{"B", "B"}));
    EXPECT_EQ(bridge()->msPreloadZone, "B");
}

TEST_F(FuseboxxBridgeTest, AnAnswerWithoutABridgeOrACallbackDoesNothing) {
    // No preload asked yet: the answer only logs.
    LogCapture log;
    // "(Z)V" is the JNI signature of a method that takes one boolean and returns nothing. The
    // listener is called directly, without a request before it.
    ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod(kListener, "jniAdAvailabilityResponse", "(Z)V", {true}));
    mHarness.step();
    EXPECT_EQ(log.count("FuseboxxAndroid::AdAvailabilityResponse"), 1u);
    EXPECT_TRUE(mvAnswers.empty());
    Fuseboxx::Cleanup();
    mpFuseboxx = nullptr;
    // Clears the line counted above, so the last check sees only what the calls after Cleanup
    // write.
    log.clear();
    ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod(kListener, "jniAdWillClose", "()V"));
    ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod(kListener, "jniSessionStartReceived", "()V"));
    mHarness.step();
    EXPECT_EQ(log.count("FuseboxxAndroid::"), 0u) << log.all();
}

TEST_F(FuseboxxBridgeTest, AMissingListenerClassFailsEachOperationOnceAndLeavesNothingPending) {
    // Class names are now built from a package that holds no listener, so the lookup behind each
    // operation fails although the VM is still there.
    JavaHostClasses::SetPackage("org/hostlayer/older/");
    FuseboxxAndroid* sdk = bridge();
    // With the flag set, QueryForAds goes straight to the bridge; without it the zones would wait
    // in the queue and no Java call would be tried.
    sdk->mbSessionStarted = true;  // a session the host reported before it went
    struct Case {
        const char* method;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"startSession", [&] { mpFuseboxx->StartSession(); }},
        {"isAdAvailableForZoneID", [&] { mpFuseboxx->QueryForAds("q1", false); }},
        {"preloadAdForZoneID", [&] { mpFuseboxx->QueryForAds("p1", true); }},
        {"showAd", [&] { mpFuseboxx->ShowAdForZone("s1"); }},
        {"hasInternetConnection", [&] { EXPECT_FALSE(mpFuseboxx->HasInternetConnection()); }},
        {"getConfigValue", [&] { EXPECT_EQ(Fuseboxx::GetFuseboxxConfigValue("refreshDelay"), ""); }},
        {"printConfigValues", [&] { mpFuseboxx->PrintConfigValues(); }},
        {"getFuseboxxLibraryVersion", [&] { EXPECT_EQ(mpFuseboxx->GetFuseboxxLibraryVersion(), ""); }},
        {"registerCurrency", [&] { mpFuseboxx->SetFuseboxxCurrency(3, 10); }},
        {"registerLevel", [&] { mpFuseboxx->SetFuseboxxLevel(2); }},
        {"registerEvent", [&] { mpFuseboxx->SendFuseboxxEvent(CurrencyGained(1)); }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        c.call();
        // The count is tied to the method's name. A failed showAd also leads to a failed preload
        // of zone s1, but that is logged under the preload's own name and leaves this count at
        // one.
        EXPECT_EQ(log.count(std::string(c.method) + " jni call failure"), 1u) << c.method << "\n" << log.all();
        EXPECT_FALSE(mpFuseboxx->IsAdQueryInProgress()) << c.method;
        EXPECT_FALSE(mpFuseboxx->IsAdShowing()) << c.method;
        EXPECT_TRUE(mpFuseboxx->GetAdQueryQueue().empty()) << c.method;
    }
    EXPECT_EQ(mvAnswers, (std::vector<std::string>{"q1 none", "p1 none", "s1 none"}))
        << "each query answered unavailable at once; the closed ad's zone preloaded again";
    mHarness.step();
    EXPECT_TRUE(JavaHost::Calls().empty());
}

TEST_F(FuseboxxBridgeTest, ManyEventsLeaveNoLocalReference) {
    // The VM's checks warn when a thread holds more local references than its frame planned for:
    // a leak in a frame of its own shows it, and the frame frees them again.
    JNIEnv* env = JniEnvironment::GetEnv();
    // PushLocalFrame returns 0 on success and reserves room for one reference, so the hundred
    // strings below go far past the plan.
    ASSERT_EQ(env->PushLocalFrame(1), 0);
    for (int i = 0; i < 100; ++i) env->NewStringUTF("leaked");
    EXPECT_FALSE(JavaHost::Warnings().empty()) << "the check sees a leak";
    // Passing null means no reference is carried out of the frame; all those made inside it are
    // freed.
    env->PopLocalFrame(nullptr);
    ASSERT_TRUE(JavaHost::Attach());  // those warnings forgotten

    // One reference left behind per event would pass the limit many times over.
    JavaHost::SetAnswer("fuse.keepOnly", "true");
    for (int i = 0; i < 1000; ++i) mpFuseboxx->SendFuseboxxEvent(CurrencyGained(i));
    // The streamed text is evaluated only when the expectation fails, and then the list has a
    // first entry, so front() is not called on an empty list.
    EXPECT_TRUE(JavaHost::Warnings().empty()) << JavaHost::Warnings().front();
    // The Java side kept the last map: the variables of the last event.
    EXPECT_EQ(JniEnvironment::CallStaticIntMethod(kListener, "lastVariableCount", "()I", -1), 16);
}

TEST_F(FuseboxxBridgeTest, TheExportedLinks) {
    JNIEnv* env = JniEnvironment::GetEnv();
    ASSERT_NE(env, nullptr);
    // Zero, a negative number and the largest 32-bit int cover the sign and the longest positive
    // text.
    for (int value : {0, -42, 2147483647}) {
        jstring text = FuseJniLink_iToS(env, value);
        EXPECT_EQ(JniEnvironment::ToUtf8(env, text), std::to_string(value));
        // The string is a local reference owned by the caller, and no return to Java frees it in
        // the middle of a test.
        env->DeleteLocalRef(text);
    }
    // A null event is accepted and sends nothing, as the single entry in the list below shows.
    FuseJniLink_registerEvent(nullptr);
    std::unique_ptr<FuseboxxEvent> event(new FuseboxxEvent("Level up", "Level", "5", kFuseboxxEventLevelUp, nullptr));
    // This link leaves the event with its caller, so the unique_ptr still deletes it;
    // SendFuseboxxEvent, by contrast, takes the event over.
    FuseJniLink_registerEvent(event.get());
    EXPECT_EQ(listenerCalls(), (std::vector<std::string>{"registerEvent(Level up, Level, 5, {})"}));
}
