/*
 * Keeps the sorted list for ids outside the words' range and answers the questions that need a
 * pass over the whole set. The header's inline methods handle the words and turn to the helpers
 * here only for the list. Those helpers use binary search, so each change must leave mvOthers
 * sorted and without repeats.
 */
#include "data/KindBits.h"

#include <algorithm>
#include <iterator>

void KindBits::AddOthers(const KindBits& other) {
    for (int id : other.mvOthers) SetOther(id);
}

void KindBits::IntersectOthers(const KindBits& other) {
    std::erase_if(mvOthers, [&other](int id) { return !other.TestOther(id); });
}

bool KindBits::Empty() const {
    return mvOthers.empty() && std::all_of(mvWords.begin(), mvWords.end(), [](uint64_t word) { return word == 0; });
}

size_t KindBits::Count() const {
    size_t count = mvOthers.size();
    for (uint64_t word : mvWords) count += static_cast<size_t>(std::popcount(word));
    return count;
}

std::set<int> KindBits::ToSet() const {
    std::set<int> ids;
    // The list's negative ids sort first, then the words, then the list's large ids.
    auto large = std::lower_bound(mvOthers.begin(), mvOthers.end(), 0);
    ids.insert(mvOthers.begin(), large);
    // Each turn takes the lowest set bit and clears it: word 1 holding binary 101 gives 64, then
    // 66. Ids therefore rise, which makes the end hint right.
    for (size_t w = 0; w < mvWords.size(); ++w)
        for (uint64_t bits = mvWords[w]; bits != 0; bits &= bits - 1)
            ids.insert(ids.end(), static_cast<int>(w * 64) + std::countr_zero(bits));
    for (auto it = large; it != mvOthers.end(); ++it) ids.insert(ids.end(), *it);
    return ids;
}

bool KindBits::TestOther(int id) const { return std::binary_search(mvOthers.begin(), mvOthers.end(), id); }

void KindBits::SetOther(int id) {
    auto at = std::lower_bound(mvOthers.begin(), mvOthers.end(), id);
    if (at == mvOthers.end() || *at != id) mvOthers.insert(at, id);
}

void KindBits::ResetOther(int id) {
    auto at = std::lower_bound(mvOthers.begin(), mvOthers.end(), id);
    if (at != mvOthers.end() && *at == id) mvOthers.erase(at);
}
