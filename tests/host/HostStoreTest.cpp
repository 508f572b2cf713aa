// The device's store in play, our Java host layer granting (--store grants): a rune pack bought from
// the store popup of a new game's first village is paid once per order id, whether the game quits
// after it or is killed between its grant and its save, and whatever the store reports again at the
// next starts; the demo's refusing store pays nothing and answers with its failure popup.

#include <gtest/gtest.h>
#include <jni.h>
#include <rapidjson/document.h>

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

TEST(HostStore, APurchaseInPlayIsPaidOncePerOrderIdAcrossAKillAndTheStoresReportAgain) {
    JavaVM* existing = nullptr;
    jsize vms = 0;
    if (JNI_GetCreatedJavaVMs(&existing, 1, &vms) == JNI_OK && vms > 0)
        GTEST_SKIP() << "a Java VM runs in this process: its children cannot start their own (ctest runs each "
                        "test alone)";
    testsupport::TempDir dir;
    int run = 0;
    // One start of the game on `writable` with `script`; the child's status.
    auto play = [&](const std::string& writable, const std::string& script, const std::string& store,
                    std::vector<std::string> killAt = {}) {
        const std::string base = dir.path() + std::to_string(++run);
        std::ofstream(base + ".script") << script;
        return hosttest::runHostInChild({"--java-host", "--store", store, "--writable", writable, "--out", base + "out",
                                         "--seed", "1", "--script", base + ".script", "--seconds", "20"},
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
