// The device's services in play through our Java host layer. The store granting (--store grants): a
// rune pack bought from the store popup of a new game's first village is paid once per order id,
// whether the game quits after it or is killed between its grant and its save, and whatever the
// store reports again at the next starts; the demo's refusing store pays nothing and answers with
// its failure popup. The games service signing in (--games-service signs-in): the game saves to its
// cloud, and a new device holding only the cloud's copy continues that game.

#include <gtest/gtest.h>
#include <jni.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/EngineHarness.h"
#include "tests/host/HostChild.h"

namespace {

// A new game into village 1, its store popup on the runes tab, the small pack's price tapped.
constexpr const char* kToTheStore =
    "5.0 tap text mm_start\n"
    "5.6 expect popup 32\n"
    "6.0 tap text sex_choice_male\n"
    "10.5 tap text _skip\n"
    "14.0 expect scene 2\n"
    "15.5 popup 10\n"
    "16.5 tap 97 501\n";
constexpr const char* kBuy = "17.3 tap 446 457\n";
// The purchase's confirmation closed, then a clean quit.
constexpr const char* kConfirmAndQuit =
    "18.3 expect popup 21\n"
    "18.5 tap text ok_button\n"
    "19.0 quit\n";
// The saved game continued at the next start, the confirmation of a purchase the store reported
// again and paid now closed first.
constexpr const char* kContinuePaid =
    "4.8 expect popup 21\n"
    "4.9 tap text ok_button\n"
    "5.5 tap text _continue\n"
    "9.5 expect scene 2\n"
    "10.0 quit\n";
// The saved game continued into its village, then a clean quit.
constexpr const char* kContinue =
    "5.0 tap text _continue\n"
    "9.0 expect scene 2\n"
    "10.0 quit\n";

// The runes the next start reads; -1 without a profile.
int storedRunes(const std::string& writable) {
    rapidjson::Document document;
    document.Parse(hosttest::storedProfile(writable).c_str());
    if (!document.IsObject() || !document.HasMember("ProfileInfo") || !document["ProfileInfo"].IsObject()) return -1;
    const auto& info = document["ProfileInfo"];
    return info.HasMember("Runes") && info["Runes"].IsInt() ? info["Runes"].GetInt() : -1;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// A child of a process with a Java VM cannot start its own.
bool ProcessHasAJavaVM() {
    JavaVM* existing = nullptr;
    jsize vms = 0;
    return JNI_GetCreatedJavaVMs(&existing, 1, &vms) == JNI_OK && vms > 0;
}

TEST(HostDeviceServices, APurchaseInPlayIsPaidOncePerOrderIdAcrossAKillAndTheStoresReportAgain) {
    if (ProcessHasAJavaVM()) GTEST_SKIP() << "a Java VM runs in this process (ctest runs each test alone)";
    testsupport::TempDir dir;
    int run = 0;
    // One start of the game on `writable` with `script`; the child's status.
    auto play = [&](const std::string& writable, const std::string& script, const std::string& store,
                    std::vector<std::string> killAt = {}) {
        const std::string base = dir.path() + std::to_string(++run);
        std::ofstream(base + ".script") << script;
        // The analytics line the kill waits for is a debug line.
        return hosttest::runHostInChild(
            {"--java-host", "--store", store, "--writable", writable, "--out", base + "out", "--seed", "1", "--script",
             base + ".script", "--seconds", "20", "--log-level", "debug"},
            std::move(killAt));
    };

    // Without a purchase: the new game's runes.
    const std::string plain = dir.path() + "plain";
    ASSERT_EQ(play(plain, std::string(kToTheStore) + "19.0 quit\n", "grants"), 0);
    const int start = storedRunes(plain);
    ASSERT_GE(start, 0);

    {
        SCOPED_TRACE("the demo's refusing store");
        const std::string writable = dir.path() + "refused";
        EXPECT_EQ(play(writable, std::string(kToTheStore) + kBuy + kConfirmAndQuit, "refuses"), 0)
            << "the failure popup answered";
        EXPECT_EQ(storedRunes(writable), start) << "nothing paid";
        EXPECT_EQ(fileText(writable + "/store/purchases"), "") << "no purchase kept";
    }
    {
        SCOPED_TRACE("granted, then a quit");
        const std::string writable = dir.path() + "quit";
        ASSERT_EQ(play(writable, std::string(kToTheStore) + kBuy + kConfirmAndQuit, "grants"), 0);
        EXPECT_EQ(storedRunes(writable), start + 10);
        EXPECT_EQ(fileText(writable + "/store/purchases"), "order-1 sr2_runes_small 0\n");
        // The next start: the store reports order-1 again, which was paid already.
        ASSERT_EQ(play(writable, kContinue, "grants"), 0);
        EXPECT_EQ(storedRunes(writable), start + 10);
        EXPECT_EQ(fileText(writable + "/store/purchases"), "order-1 sr2_runes_small 1\n");
    }
    {
        SCOPED_TRACE("killed between the grant and its save");
        const std::string writable = dir.path() + "killed";
        // The grant's currency report comes inside the purchase's save transaction.
        EXPECT_EQ(play(writable, std::string(kToTheStore) + kBuy + kConfirmAndQuit, "grants",
                       {"t=17.30 ", "FuseboxxAndroid::SetFuseboxxCurrency"}),
                  -SIGKILL);
        EXPECT_EQ(storedRunes(writable), start) << "the grant was not stored";
        // The next start: the store reports the purchase again and it is paid now, once.
        ASSERT_EQ(play(writable, kContinuePaid, "grants"), 0);
        EXPECT_EQ(storedRunes(writable), start + 10);
        ASSERT_EQ(play(writable, kContinue, "grants"), 0);
        EXPECT_EQ(storedRunes(writable), start + 10) << "reported again once only";
    }
}

TEST(HostDeviceServices, WithTheGamesServiceSignedInTheGameIsSavedToItsCloudAndContinuedFromIt) {
    if (ProcessHasAJavaVM()) GTEST_SKIP() << "a Java VM runs in this process (ctest runs each test alone)";
    testsupport::TempDir dir;
    int run = 0;
    auto play = [&](const std::string& writable, const std::string& script) {
        const std::string base = dir.path() + std::to_string(++run);
        std::ofstream(base + ".script") << script;
        return hosttest::runHostInChild({"--java-host", "--games-service", "signs-in", "--writable", writable, "--out",
                                         base + "out", "--seed", "1", "--script", base + ".script", "--seconds", "20"},
                                        {});
    };
    // The games service's welcome holds the menu back until about 9 s.
    const std::string first = dir.path() + "first/";
    ASSERT_EQ(play(first,
                   "9.0 tap text mm_start\n9.6 expect popup 32\n10.0 tap text sex_choice_male\n"
                   "14.5 tap text _skip\n18.0 expect scene 2\n19.0 quit\n"),
              0);
    const std::string upload = first + "cloud/sr2.vrnsave";
    ASSERT_TRUE(std::filesystem::is_regular_file(upload)) << "the quit saved to the cloud";

    const std::string continueScript = "9.0 tap text _continue\n13.0 expect scene 2\n14.0 quit\n";
    const std::string fresh = dir.path() + "fresh/";
    EXPECT_EQ(play(fresh, continueScript), 1) << "a device without a save has no game to continue";
    // A new device: only the service's copy.
    const std::string second = dir.path() + "second/";
    std::filesystem::create_directories(second + "cloud");
    std::filesystem::copy_file(upload, second + "cloud/sr2.vrnsave");
    EXPECT_EQ(play(second, continueScript), 0) << "the game continued from the cloud's copy";
    EXPECT_TRUE(std::filesystem::is_regular_file(second + "cloudcopy/sr2.vrnsave")) << "downloaded through the bridge";
}
