// Kind id sets as bits hold what a std::set of the same ids holds: ids across word edges, ids
// below zero and past the words' range, and the set operations the touch checks use.

#include <gtest/gtest.h>

#include <set>

#include "data/KindBits.h"

namespace {

const std::set<int> kIds = {-7, 0, 63, 64, 127, 266, KindBits::kWordsRange - 1, KindBits::kWordsRange, 90000};

KindBits Of(const std::set<int>& ids) {
    KindBits bits;
    bits.SetAll(ids);
    return bits;
}

TEST(KindBitsTest, HoldsTheIdsOfTheSetAndGivesThemBackInOrder) {
    const KindBits bits = Of(kIds);
    for (int id : kIds) EXPECT_TRUE(bits.Test(id)) << id;
    for (int id : {-8, 1, 62, 65, 265, 4097, 89999}) EXPECT_FALSE(bits.Test(id)) << id;
    EXPECT_EQ(bits.ToSet(), kIds);
    EXPECT_EQ(bits.Count(), kIds.size());
    EXPECT_FALSE(bits.Empty());
}

TEST(KindBitsTest, ResetAndClearLeaveNothingBehind) {
    KindBits bits = Of(kIds);
    bits.Reset(-7);
    bits.Reset(64);
    bits.Reset(90000);
    bits.Reset(5);  // not held
    EXPECT_EQ(bits.ToSet(), (std::set<int>{0, 63, 127, 266, KindBits::kWordsRange - 1, KindBits::kWordsRange}));
    bits.Clear();
    EXPECT_TRUE(bits.Empty());
    EXPECT_TRUE(bits.ToSet().empty());
    EXPECT_FALSE(bits.Test(0));
}

TEST(KindBitsTest, AddIntersectAndRemoveIfMatchTheSetOperations) {
    const std::set<int> other = {-7, 1, 64, 300, 90000, 100000};
    KindBits sum = Of(kIds);
    sum.Add(Of(other));
    std::set<int> union_ = kIds;
    union_.insert(other.begin(), other.end());
    EXPECT_EQ(sum.ToSet(), union_);

    KindBits both = Of(kIds);
    both.Intersect(Of(other));
    EXPECT_EQ(both.ToSet(), (std::set<int>{-7, 64, 90000}));
    KindBits shortOther = Of({0, 266});
    KindBits wide = Of(kIds);
    wide.Intersect(Of({0}));  // fewer words than the set it narrows
    EXPECT_EQ(wide.ToSet(), std::set<int>{0});
    shortOther.Intersect(Of(kIds));
    EXPECT_EQ(shortOther.ToSet(), (std::set<int>{0, 266}));

    KindBits odd = Of(kIds);
    odd.RemoveIf([](int id) { return id % 2 == 0; });
    EXPECT_EQ(odd.ToSet(), (std::set<int>{-7, 63, 127, KindBits::kWordsRange - 1}));

    KindBits copy;
    copy.Set(5);
    copy.Assign(Of(other));
    EXPECT_EQ(copy.ToSet(), other);
}

}  // namespace
