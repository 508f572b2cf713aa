#pragma once
// Which other tile kinds may be chained next to a tile of one kind. The relation is directed: these
// sets say what may follow a tile of the owning kind, nothing about what the other kind accepts.
// Permanent entries come from the tile data and the board's preset; temporary ones live for one touch
// and survive ClearConnection.

#include <set>

#include "data/KindBits.h"
#include "data/PuzzleID.h"

class ConnectionInfo {
public:
    ConnectionInfo() = default;
    ConnectionInfo(const ConnectionInfo&) = default;
    ConnectionInfo& operator=(const ConnectionInfo&) = default;

    void AddPuzzleConnection(PUZZLE_ID id) {
        msPuzzles.insert(id);
        RefreshBits();
    }
    void AddPuzzleConnections(const std::set<PUZZLE_ID>& ids) {
        msPuzzles.insert(ids.begin(), ids.end());
        RefreshBits();
    }
    void RemovePuzzleConnection(PUZZLE_ID id) {
        msPuzzles.erase(id);
        RefreshBits();
    }

    void AddGroupConnection(int group) {
        msGroups.insert(group);
        RefreshBits();
    }
    void AddGroupConnections(const std::set<int>& groups) {
        msGroups.insert(groups.begin(), groups.end());
        RefreshBits();
    }
    void RemoveGroupConnection(int group) {
        msGroups.erase(group);
        RefreshBits();
    }

    /// Empties the two permanent sets; the temporary ones stay.
    void ClearConnection();

    void AddTemporaryPuzzleConnection(PUZZLE_ID id) {
        msTemporaryPuzzles.insert(id);
        RefreshBits();
    }
    void RemoveTemporaryPuzzleConnection(PUZZLE_ID id) {
        msTemporaryPuzzles.erase(id);
        RefreshBits();
    }
    void AddTemporaryGroupConnection(int group) {
        msTemporaryGroups.insert(group);
        RefreshBits();
    }
    void RemoveTemporaryGroupConnection(int group) {
        msTemporaryGroups.erase(group);
        RefreshBits();
    }
    void ClearTemporaryConnections();

    /// Permanent tiles, then the kind's group among the permanent groups, then the temporary sets.
    /// An id without a tile kind has no group and passes only through the tile sets.
    bool IsPuzzleLegal(PUZZLE_ID id) const;

    const std::set<PUZZLE_ID>& GetPuzzleConnections() const { return msPuzzles; }
    const std::set<int>& GetGroupConnections() const { return msGroups; }
    const std::set<PUZZLE_ID>& GetTemporaryPuzzleConnections() const { return msTemporaryPuzzles; }
    const std::set<int>& GetTemporaryGroupConnections() const { return msTemporaryGroups; }

    // The same sets as bits, kept ready for the checks of every touch move: the permanent tiles and
    // groups, and each with the temporary ones added.
    const KindBits& GetPuzzleConnectionBits() const { return mPuzzleBits; }
    const KindBits& GetGroupConnectionBits() const { return mGroupBits; }
    const KindBits& GetLegalPuzzleBits() const { return mLegalPuzzleBits; }
    const KindBits& GetLegalGroupBits() const { return mLegalGroupBits; }

private:
    void RefreshBits();

    std::set<PUZZLE_ID> msPuzzles;
    std::set<int> msGroups;
    std::set<PUZZLE_ID> msTemporaryPuzzles;
    std::set<int> msTemporaryGroups;
    KindBits mPuzzleBits;
    KindBits mGroupBits;
    KindBits mLegalPuzzleBits;
    KindBits mLegalGroupBits;
};
