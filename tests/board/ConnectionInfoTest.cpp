/*
 * Checks which kinds a ConnectionInfo accepts through direct entries and through group entries,
 * lasting and temporary, against definitions that the fixture loads before each test and drops
 * after it, since a group entry is matched through the kind's definition.
 */
#include <gtest/gtest.h>

#include "board/ConnectionInfo.h"
#include "data/Config.h"
#include "data/DataFile.h"

namespace {

// Three kinds: 1 and 2 of group 100, 5 of group 200.
class Connections : public ::testing::Test {
protected:
    void SetUp() override {
        Config* config = Config::Create();
        DataFile file("Config/puzzle_def.csv", "h\n1,1,100\n2,1,100\n5,1,200\n", CellRule::kCollapseRuns);
        config->NewLoadPuzzleDefinitions(file);
    }
    void TearDown() override { Config::Cleanup(); }
};

TEST_F(Connections, DirectedTileAndGroupEntries) {
    ConnectionInfo a;
    EXPECT_FALSE(a.IsPuzzleLegal(5));
    a.AddPuzzleConnection(5);
    a.AddPuzzleConnection(5);
    EXPECT_TRUE(a.IsPuzzleLegal(5));
    EXPECT_EQ(a.GetPuzzleConnections().size(), 1u);
    ConnectionInfo b;  // B's own sets decide what B accepts
    EXPECT_FALSE(b.IsPuzzleLegal(1));
    b.AddGroupConnection(100);
    EXPECT_TRUE(b.IsPuzzleLegal(1));
    EXPECT_TRUE(b.IsPuzzleLegal(2));
    EXPECT_FALSE(b.IsPuzzleLegal(5));
    EXPECT_FALSE(b.IsPuzzleLegal(999));  // no kind, no group
    b.RemoveGroupConnection(100);
    // Removing a group that is already gone must be harmless.
    b.RemoveGroupConnection(100);
    EXPECT_FALSE(b.IsPuzzleLegal(1));
}

TEST_F(Connections, TemporaryEntriesSurviveClearConnection) {
    ConnectionInfo info;
    info.AddPuzzleConnections({5});
    info.AddGroupConnections({100});
    // 999 has no definition, so its direct entry alone can make it legal.
    info.AddTemporaryPuzzleConnection(999);
    info.AddTemporaryGroupConnection(200);
    info.ClearConnection();
    EXPECT_TRUE(info.GetPuzzleConnections().empty());
    EXPECT_TRUE(info.GetGroupConnections().empty());
    EXPECT_TRUE(info.IsPuzzleLegal(999));
    EXPECT_TRUE(info.IsPuzzleLegal(5));  // through the temporary group
    EXPECT_FALSE(info.IsPuzzleLegal(1));
    // Copied while the temporary entries still exist: the copy must take them along and keep them
    // when the original drops its own.
    ConnectionInfo copy(info);
    info.ClearTemporaryConnections();
    EXPECT_FALSE(info.IsPuzzleLegal(5));
    EXPECT_TRUE(copy.IsPuzzleLegal(5));
}

}  // namespace
