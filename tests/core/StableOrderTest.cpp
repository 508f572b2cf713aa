#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <vector>

#include "board/PuzzleInfo.h"
#include "core/helpers/StableOrder.h"

namespace {

struct Keyed {
    int miID = 0;
};

// Slots made from the last down: each record made later lies lower in memory, so a set ordered by
// address would iterate the other way round.
template <class T, size_t N>
void makeFromTheTop(std::array<std::optional<T>, N>& slots) {
    for (size_t i = N; i-- > 0;) slots[i].emplace();
}

}  // namespace

// Two rows of one tile are both kept, and the set walks them in the order they were made.
TEST(StableOrder, APresetIteratesInTheOrderItsEntriesWereMadeWhateverTheirAddresses) {
    std::array<std::optional<PuzzleInfo>, 4> slots;
    makeFromTheTop(slots);
    PuzzlePreset preset;
    for (auto& slot : slots) {
        slot->miPuzzleID = 7;
        preset.insert(&*slot);
    }
    ASSERT_EQ(preset.size(), slots.size());
    std::vector<const PuzzleInfo*> walked(preset.begin(), preset.end());
    EXPECT_EQ(walked, (std::vector<const PuzzleInfo*>{&*slots[3], &*slots[2], &*slots[1], &*slots[0]}));

    // A copy takes its original's place, so a copied preset walks as its source did.
    PuzzleInfo copy = *slots[1];
    preset.insert(&copy);
    EXPECT_EQ(preset.size(), slots.size() + 1);
    PuzzlePreset copies;
    for (const PuzzleInfo* entry : preset) copies.insert(new PuzzleInfo(*entry));
    std::vector<uint64_t> numbers;
    for (const PuzzleInfo* entry : copies) numbers.push_back(entry->mCreation.Get());
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    for (PuzzleInfo* entry : copies) delete entry;
}

TEST(StableOrder, ByKeyWalksIdsInOrderKeepsRecordsOfOneIdAndPutsNullFirst) {
    std::array<std::optional<Keyed>, 3> slots;
    makeFromTheTop(slots);
    slots[0]->miID = 30;
    slots[1]->miID = 10;
    slots[2]->miID = 10;
    std::set<const Keyed*, ByKey<&Keyed::miID>> keyed;
    for (auto& slot : slots) keyed.insert(&*slot);
    keyed.insert(nullptr);
    ASSERT_EQ(keyed.size(), 4u);
    std::vector<int> ids;
    for (const Keyed* record : keyed) ids.push_back(record ? record->miID : -1);
    EXPECT_EQ(ids, (std::vector<int>{-1, 10, 10, 30}));
    EXPECT_EQ(keyed.count(&*slots[2]), 1u);
    EXPECT_EQ(keyed.count(nullptr), 1u);
}
