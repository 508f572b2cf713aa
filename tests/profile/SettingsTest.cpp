// Device settings: defaults, typed loading, the stored document and the performance level.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>

#include "SaveStoreSupport.h"
#include "profile/SetAside.h"
#include "profile/Settings.h"

using namespace savetest;
using testsupport::LogCapture;
using testsupport::LogTag;

namespace {

class SettingsTest : public StoreTest {
protected:
    // The performance query is static and would outlive the test, so it is cleared before the base
    // class removes the settings object and the file utilities.
    void TearDown() override {
        Settings::SetDevicePerformanceQuery(nullptr);
        StoreTest::TearDown();
    }
    // Stores raw text through the shared manager, past `Settings::Save`, so a test can plant
    // documents that `Save` would not produce. A failed assertion leaves only this helper; the
    // calling test continues.
    static void storeDocument(const std::string& json) {
        ASSERT_TRUE(CloudSaveManager::GetInstance()->writeSettings("settings.vrn", json.c_str(), -1));
    }
};

void expectDefaults(const Settings& s) {
    EXPECT_EQ(s.miCurrentLanguage, -1);
    EXPECT_FLOAT_EQ(s.mfSfxLevel, 0.8f);
    EXPECT_FLOAT_EQ(s.mfMusicLevel, 0.5f);
    EXPECT_FALSE(s.mbPictureShareEnabled);
    EXPECT_FALSE(s.mbCloudBeingTurnedOffBefore);
    EXPECT_EQ(s.meSelectedSaveStorage, 0);
    EXPECT_EQ(s.meBatteryMode, 0);
    EXPECT_EQ(s.meNotificationVillageBonusDrop, 0);
    EXPECT_EQ(s.meNotificationCastleBonusDrop, 0);
    EXPECT_EQ(s.meNotificationGiftMessengerRegenerated, 0);
    EXPECT_EQ(s.meNotificationPlayReminder, 0);
    EXPECT_EQ(s.meNotificationDailyReward, 0);
    EXPECT_EQ(s.meCoppaMode, 0);
    EXPECT_EQ(s.miPerformanceLevel, 3);
}

}  // namespace

TEST_F(SettingsTest, AFirstStartHasTheDefaultsAndNoDocument) {
    Settings* settings = Settings::Create();
    ASSERT_NE(settings, nullptr);
    expectDefaults(*settings);
    // `Load` reports its outcome as a number in these tests: 0 when a document was read, 1 when
    // there is none, and 3 when the document was refused.
    EXPECT_EQ(settings->Load(), 1);
    EXPECT_FALSE(fileExists(settingsPath())) << "reading creates nothing";
    EXPECT_EQ(Settings::GetInstance(), settings);
    Settings::Cleanup();
    EXPECT_EQ(Settings::GetInstance(), nullptr);
}

TEST_F(SettingsTest, CreateTwiceGivesTheSameObjectWithoutReloading) {
    Settings* first = Settings::Create();
    first->miCurrentLanguage = 4;
    // The stored document now says 7 while the object holds 4. If the second `Create` loaded
    // again, the last check would see 7.
    storeDocument("{\"miCurrentLanguage\": 7}");
    EXPECT_EQ(Settings::Create(), first);
    EXPECT_EQ(first->miCurrentLanguage, 4);
}

TEST_F(SettingsTest, TheDocumentIsTheFifteenMembersInOrderPrettyPrinted) {
    Settings* settings = Settings::Create();
    settings->mfSfxLevel = 0.f;
    settings->mfMusicLevel = 1.f;
    settings->meSelectedSaveStorage = 2;
    settings->mbPictureShareEnabled = true;
    // This value differs from the default but has no line in the expected text, which shows that
    // `Save` leaves the performance level out.
    settings->miPerformanceLevel = 2;
    EXPECT_EQ(settings->Save(), 0);
    const std::string stored = CloudSaveManager::GetInstance()->readSettings("settings.vrn");
    // The long fraction is the float 0.8f widened to a double, which exposes its rounding; 0.5 is
    // exact in binary and stays short. Both old levels keep their defaults although the current
    // levels were changed, so setting one does not touch the other.
    const std::string expected =
        "{\n"
        "    \"miCurrentLanguage\": -1,\n"
        "    \"mfSfxLevel\": 0.0,\n"
        "    \"mfOldSfxLevel\": 0.800000011920929,\n"
        "    \"mfMusicLevel\": 1.0,\n"
        "    \"mfOldMusicLevel\": 0.5,\n"
        "    \"mbPictureShareEnabled\": true,\n"
        "    \"meSelectedSaveStorage\": 2,\n"
        "    \"meBatteryMode\": 0,\n"
        "    \"meNotificationVillageBonusDrop\": 0,\n"
        "    \"meNotificationCastleBonusDrop\": 0,\n"
        "    \"meNotificationGiftMessengerRegenerated\": 0,\n"
        "    \"meNotificationPlayReminder\": 0,\n"
        "    \"meNotificationDailyReward\": 0,\n"
        "    \"meCoppaMode\": 0,\n"
        "    \"mbCloudBeingTurnedOffBefore\": false\n"
        "}";
    // The stored text ends with its NUL, and `readSettings` returns that byte too, so it has to be
    // added to the expected string.
    EXPECT_EQ(stored, expected + std::string(1, '\0'));
}

TEST_F(SettingsTest, EveryMemberSurvivesARoundTrip) {
    Settings* settings = Settings::Create();
    // Each value here differs from its default, so a member that is not saved or not loaded shows
    // up as its default after the round trip.
    settings->miCurrentLanguage = 5;
    settings->mfSfxLevel = 0.f;
    settings->mfOldSfxLevel = 0.35f;
    settings->mfMusicLevel = 0.25f;
    settings->mfOldMusicLevel = 0.75f;
    settings->mbPictureShareEnabled = true;
    settings->mbCloudBeingTurnedOffBefore = true;
    settings->meSelectedSaveStorage = 1;
    settings->meBatteryMode = 2;
    settings->meNotificationVillageBonusDrop = 1;
    settings->meNotificationCastleBonusDrop = 2;
    settings->meNotificationGiftMessengerRegenerated = 1;
    settings->meNotificationPlayReminder = 2;
    settings->meNotificationDailyReward = 1;
    settings->meCoppaMode = 2;
    settings->miPerformanceLevel = 4;
    settings->Save();
    // `Create` returns the existing object while there is one. Dropping it here forces the next
    // call to build a new object and fill it from the stored document.
    Settings::Cleanup();

    Settings* loaded = Settings::Create();
    EXPECT_EQ(loaded->miCurrentLanguage, 5);
    EXPECT_FLOAT_EQ(loaded->mfSfxLevel, 0.f);
    EXPECT_FLOAT_EQ(loaded->mfOldSfxLevel, 0.35f);
    EXPECT_FLOAT_EQ(loaded->mfMusicLevel, 0.25f);
    EXPECT_FLOAT_EQ(loaded->mfOldMusicLevel, 0.75f);
    EXPECT_TRUE(loaded->mbPictureShareEnabled);
    EXPECT_TRUE(loaded->mbCloudBeingTurnedOffBefore);
    EXPECT_EQ(loaded->meSelectedSaveStorage, 1);
    EXPECT_EQ(loaded->meBatteryMode, 2);
    EXPECT_EQ(loaded->meNotificationVillageBonusDrop, 1);
    EXPECT_EQ(loaded->meNotificationCastleBonusDrop, 2);
    EXPECT_EQ(loaded->meNotificationGiftMessengerRegenerated, 1);
    EXPECT_EQ(loaded->meNotificationPlayReminder, 2);
    EXPECT_EQ(loaded->meNotificationDailyReward, 1);
    EXPECT_EQ(loaded->meCoppaMode, 2);
    EXPECT_EQ(loaded->miPerformanceLevel, 3) << "the performance level is never stored";
}

TEST_F(SettingsTest, AMemberOfTheWrongTypeKeepsItsValue) {
    // One row holds the document, the result expected from `Load`, and a check on the object
    // afterwards.
    struct Case {
        const char* document;
        int result;
        std::function<void(const Settings&)> check;
    };
    // The type of a JSON number follows its spelling. An integer 1 leaves the sound level at 0.8,
    // while 1.0 sets it; 2.0 leaves the language at -1. 3000000000 is above 2147483647, the
    // largest signed 32-bit value, and is ignored too. A wrong type costs only that member and the
    // result stays 0, whereas text that does not parse, or whose root is an array, gives 3 and
    // changes nothing.
    const Case cases[] = {
        {"{\"mfSfxLevel\": 1}", 0, [](const Settings& s) { EXPECT_FLOAT_EQ(s.mfSfxLevel, 0.8f); }},
        {"{\"mfSfxLevel\": 1.0}", 0, [](const Settings& s) { EXPECT_FLOAT_EQ(s.mfSfxLevel, 1.f); }},
        {"{\"miCurrentLanguage\": 2.0}", 0, [](const Settings& s) { EXPECT_EQ(s.miCurrentLanguage, -1); }},
        {"{\"miCurrentLanguage\": \"2\"}", 0, [](const Settings& s) { EXPECT_EQ(s.miCurrentLanguage, -1); }},
        {"{\"miCurrentLanguage\": 3000000000}", 0, [](const Settings& s) { EXPECT_EQ(s.miCurrentLanguage, -1); }},
        {"{\"mbPictureShareEnabled\": 1}", 0, [](const Settings& s) { EXPECT_FALSE(s.mbPictureShareEnabled); }},
        {"{\"mbPictureShareEnabled\": true}", 0, [](const Settings& s) { EXPECT_TRUE(s.mbPictureShareEnabled); }},
        {"{\"meCoppaMode\": null, \"meBatteryMode\": 2}", 0,
         [](const Settings& s) {
             EXPECT_EQ(s.meCoppaMode, 0);
             // The member after the null still loads, so a refused member does not stop the rest
             // of the document.
             EXPECT_EQ(s.meBatteryMode, 2);
         }},
        {"{\"miCurrentLanguage\": 3, \"mfMusicLevel\": 0.1, \"meNotificationDailyReward\": 2}", 0,
         [](const Settings& s) {
             EXPECT_EQ(s.miCurrentLanguage, 3);
             EXPECT_FLOAT_EQ(s.mfMusicLevel, 0.1f);
             EXPECT_EQ(s.meNotificationDailyReward, 2);
             EXPECT_EQ(s.meCoppaMode, 0) << "absent";
         }},
        {"this is not json", 3, [](const Settings& s) { expectDefaults(s); }},
        {"{\"miCurrentLanguage\": 3,", 3, [](const Settings& s) { expectDefaults(s); }},
        {"[1, 2]", 3, [](const Settings& s) { expectDefaults(s); }},
    };
    for (const auto& c : cases) {
        // Created on an empty device, so that the load under test is the first to see the document.
        std::remove(settingsPath().c_str());
        Settings::Cleanup();
        Settings* settings = Settings::Create();
        storeDocument(c.document);
        EXPECT_EQ(settings->Load(), c.result) << c.document;
        c.check(*settings);
        Settings::Cleanup();
    }
}

TEST_F(SettingsTest, AnUnreadableDocumentIsLoggedSetAsideInItsContainerAndTheDefaultsStay) {
    const std::string deep = "{\"miCurrentLanguage\": " + std::string(200000, '[');
    const std::pair<std::string, const char*> cases[] = {
        {"{\n    \"miCurrentLanguage\": 3,\n    oops\n}", "settings.vrn line 3"},
        {deep, "settings.vrn line 1: nested deeper than 64 levels"},
    };
    for (const auto& [document, where] : cases) {
        std::remove(settingsPath().c_str());
        Settings::Cleanup();
        Settings* settings = Settings::Create();
        storeDocument(document);
        // The set-aside name can change with time, and `Load` picks its own somewhere between
        // these two samples. The name is therefore taken before and after the call, and the one
        // that exists in the store is used below. If the name changes just before `Load` picks it,
        // `before` is not found and `after` is taken.
        const std::string before = SetAside::SetAsideName(Settings::kDocumentName);
        LogCapture log(LogTag::Prefix);
        EXPECT_EQ(settings->Load(), 3) << where;
        const std::string after = SetAside::SetAsideName(Settings::kDocumentName);
        expectDefaults(*settings);
        EXPECT_TRUE(log.contains(where)) << log.all();
        EXPECT_TRUE(log.contains("settings.vrn in the settings container " + settingsPath())) << log.all();
        EXPECT_TRUE(log.contains("defaults are used")) << log.all();
        // The text is kept beside, with its NUL, and the next load finds no document.
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        const std::string aside = store->doesSettingExist(before) ? before : after;
        EXPECT_EQ(store->readSettings(aside), document + std::string(1, '\0')) << where;
        EXPECT_EQ(settings->Load(), 1) << where;
        // Saving after the failure has to create the document anew, so the following load returns
        // 0 again, with the set-aside entry still in the same container.
        settings->miCurrentLanguage = 4;
        settings->Save();
        EXPECT_EQ(settings->Load(), 0) << where;
        EXPECT_TRUE(store->doesSettingExist(aside)) << "a save keeps the set-aside text";
    }
}

TEST_F(SettingsTest, AContainerThatCannotBeReadIsSetAsideWithALineNamingItAndTheDefaultsStay) {
    Settings* settings = Settings::Create();
    settings->miCurrentLanguage = 4;
    settings->Save();
    // Damage the entry's data: the archive still opens, its entry no longer reads.
    Bytes bytes = readFile(settingsPath());
    ASSERT_GT(bytes.size(), 80u);
    // XOR with a nonzero value changes every one of the bytes 40 to 59 and keeps the file's
    // length. The size check above guarantees that this range lies inside the file.
    for (size_t i = 40; i < 60; ++i) bytes[i] ^= 0x5A;
    writeFile(settingsPath(), bytes);

    Settings::Cleanup();
    // The capture has to start before `Create`, because `Create` itself loads the document and
    // logs the failure.
    LogCapture log(LogTag::Prefix);
    settings = Settings::Create();
    expectDefaults(*settings);
    EXPECT_TRUE(log.contains("the settings container " + settingsPath() +
                             " cannot be read, so settings.vrn is not "
                             "loaded; defaults are used"))
        << log.all();
    EXPECT_FALSE(fileExists(settingsPath())) << "set aside";
    EXPECT_TRUE(log.contains("set aside as " + settingsPath() + ".unreadable-")) << log.all();

    // The next save starts a new container, and the one after reads back.
    settings->miCurrentLanguage = 2;
    settings->Save();
    Settings::Cleanup();
    // The value 2 is neither the default -1 nor the 4 saved before the damage, so it can only come
    // from the new container.
    EXPECT_EQ(Settings::Create()->miCurrentLanguage, 2);
}

TEST_F(SettingsTest, ThePerformanceLevelComesFromThePlatform) {
    Settings* settings = Settings::Create();
    EXPECT_EQ(settings->DetectLowPerformance(), 3) << "no platform answer: normal";
    // Each pair is the platform's answer and the resulting level. Answers 2, 3 and 4 are taken as
    // they are; 0 and 7 lie outside that range and fall back to 3.
    const std::pair<int32_t, int32_t> answers[] = {{2, 2}, {3, 3}, {4, 4}, {0, 3}, {7, 3}};
    for (const auto& [answer, level] : answers) {
        // The init-capture copies the number into the lambda, so the query does not depend on the
        // loop variable.
        Settings::SetDevicePerformanceQuery([answer = answer] { return answer; });
        EXPECT_EQ(settings->DetectLowPerformance(), level) << answer;
        // The level is stored in the object as well as returned, so both are compared.
        EXPECT_EQ(settings->miPerformanceLevel, level);
    }
}

TEST_F(SettingsTest, ALevelOutsideZeroToOneKeepsItsValueAndTheStorageChoiceStays) {
    struct Case {
        const char* level;
        float expected;
    } cases[] = {
        {"1e300", 0.8f},  // too large for a float: it would load as infinity
        {"-0.5", 0.8f},
        {"1.5", 0.8f},
        {"0.25", 0.25f},
        // Inside the range but too small for a float: it loads as zero.
        {"1e-300", 0.f},
    };
    for (const auto& c : cases) {
        std::remove(settingsPath().c_str());
        Settings::Cleanup();
        // The document is written before `Create`, so here the load inside `Create` is the one
        // under test. The storage choice follows the level in the text, and reading it as 2 shows
        // that a refused level does not end the load.
        storeDocument(std::string("{\"mfSfxLevel\": ") + c.level + ", \"meSelectedSaveStorage\": 2}");
        LogCapture log(LogTag::Prefix);
        Settings* settings = Settings::Create();
        EXPECT_FLOAT_EQ(settings->mfSfxLevel, c.expected) << c.level;
        EXPECT_EQ(settings->meSelectedSaveStorage, 2) << c.level;
        // What it saves loads again, the storage choice with it.
        ASSERT_EQ(settings->Save(), 0) << c.level;
        Settings::Cleanup();
        EXPECT_EQ(Settings::Create()->meSelectedSaveStorage, 2) << c.level << "\n" << log.all();
        EXPECT_FLOAT_EQ(Settings::GetInstance()->mfSfxLevel, c.expected) << c.level;
    }
}

TEST_F(SettingsTest, ALevelThatIsNoLevelIsNeverWrittenAndAFailedWriteKeepsTheStoredSettings) {
    Settings* settings = Settings::Create();
    settings->meSelectedSaveStorage = 2;
    ASSERT_EQ(settings->Save(), 0);
    // The members are assigned directly, so these values have not passed the range check made on
    // loading, and `Save` has to deal with them itself. JSON has no spelling for infinity or NaN.
    settings->mfMusicLevel = std::numeric_limits<float>::infinity();
    settings->mfOldSfxLevel = std::numeric_limits<float>::quiet_NaN();
    LogCapture log(LogTag::Prefix);
    ASSERT_EQ(settings->Save(), 0);
    EXPECT_TRUE(log.contains("is no level from 0 to 1")) << log.all();
    const std::string text = CloudSaveManager::GetInstance()->readSettings(Settings::kDocumentName);
    // A member written without a value would leave a colon followed directly by a comma.
    EXPECT_EQ(text.find(": ,"), std::string::npos) << text;
    Settings::Cleanup();
    settings = Settings::Create();
    EXPECT_EQ(settings->meSelectedSaveStorage, 2);
    // Both levels come back as their defaults, while the storage choice saved alongside them is
    // kept.
    EXPECT_FLOAT_EQ(settings->mfMusicLevel, Settings::kDefaultMusicLevel);
    EXPECT_FLOAT_EQ(settings->mfOldSfxLevel, Settings::kDefaultSfxLevel);

    // A store that cannot take the document: the result says so, and the stored one stays.
    const Bytes stored = readFile(settingsPath());
    // The stored choice is 2, so if this write got through, the container's bytes would differ
    // from the copy taken above.
    settings->meSelectedSaveStorage = 1;
    // Linux fails every write to `/dev/full` with "no space left on device". With the store's
    // temporary path linked to it, the new container cannot be written out, and the existing one
    // has to stay byte for byte the same.
    std::filesystem::create_symlink("/dev/full", CloudSaveManager::getTempPath());
    EXPECT_EQ(settings->Save(), 3);
    EXPECT_TRUE(log.contains("was not stored")) << log.all();
    EXPECT_EQ(readFile(settingsPath()), stored);
}
