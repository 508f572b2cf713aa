/*
 * Checks that damaged data is moved out of the way without being lost, first for whole files and
 * then for single documents inside a store. Both calls return the new name, or an empty string
 * when there was nothing to move, and the tests use that name to read the bytes back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SaveStoreSupport.h"
#include "profile/SetAside.h"

namespace {

using savetest::StoreTest;

class SetAsideTest : public StoreTest {};

TEST_F(SetAsideTest, AFileIsMovedBesideItselfUnderAUniqueNameAndOneLineNamesBoth) {
    const std::string path = dir() + "broken.vrnsave";
    savetest::writeFile(path, savetest::toBytes("damaged"));
    testsupport::LogCapture log;
    const std::string first = SetAside::SetAsideFile(path, "unreadable");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.rfind(path + ".unreadable-", 0), 0u) << first;
    EXPECT_FALSE(savetest::fileExists(path));
    EXPECT_EQ(savetest::readFile(first), savetest::toBytes("damaged"));
    // The new path has to appear in the log exactly once, so a second message with it would fail
    // here.
    EXPECT_EQ(log.count(first), 1u) << log.all();

    // A second one within the same second does not overwrite the first.
    savetest::writeFile(path, savetest::toBytes("again"));
    const std::string second = SetAside::SetAsideFile(path, "unreadable");
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, first);
    EXPECT_EQ(savetest::readFile(first), savetest::toBytes("damaged"));
    EXPECT_EQ(savetest::readFile(second), savetest::toBytes("again"));
}

TEST_F(SetAsideTest, AMissingFileIsReportedAndNothingIsCreated) {
    testsupport::LogCapture log;
    EXPECT_EQ(SetAside::SetAsideFile(dir() + "absent", "unreadable"), "");
    EXPECT_TRUE(log.contains("could not be set aside")) << log.all();
}

TEST_F(SetAsideTest, ADocumentKeepsItsBytesUnderTheNewEntryAndLeavesItsOldName) {
    auto store = newStore();
    store->enableSaveDumping();
    // The text is malformed JSON, so the move has to work on raw bytes and not on a parsed
    // document.
    ASSERT_TRUE(put(*store, "profile.vrn", "{\"Profile\": [[[}"));
    const std::string moved = SetAside::SetAsideDocument(*store, "profile.vrn", false, "does not parse");
    ASSERT_FALSE(moved.empty());
    EXPECT_FALSE(store->doesSaveExist("profile.vrn"));
    EXPECT_EQ(text(store->readSave(moved)), "{\"Profile\": [[[}");

    // It survives a restart of the store.
    store.reset();
    // The first store is destroyed before this one is made, so the entry has to come from what was
    // written to disk.
    auto again = newStore();
    EXPECT_EQ(text(again->readSave(moved)), "{\"Profile\": [[[}");
    EXPECT_EQ(SetAside::SetAsideDocument(*again, "profile.vrn", false, "absent"), "");
}

}  // namespace
