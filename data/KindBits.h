#pragma once
// A set of tile kind ids (or group ids) as bits, for the checks that run on every touch move: one
// word per 64 ids from 0 up, and a short sorted list for the rare id outside the words' range, so
// that any id the data names is held exactly as a std::set would hold it. Clearing keeps the
// storage, so a set kept as scratch allocates nothing once it has grown.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

class KindBits {
public:
    /// Ids from 0 below this live in the words; others in the sorted list.
    static constexpr int kWordsRange = 4096;

    bool Test(int id) const {
        if (id >= 0 && id < kWordsRange) {
            const size_t word = static_cast<size_t>(id) / 64;
            return word < mvWords.size() && (mvWords[word] >> (id % 64) & 1u) != 0;
        }
        return TestOther(id);
    }
    void Set(int id) {
        if (id >= 0 && id < kWordsRange) {
            const size_t word = static_cast<size_t>(id) / 64;
            if (word >= mvWords.size()) mvWords.resize(word + 1, 0);
            mvWords[word] |= uint64_t{1} << (id % 64);
            return;
        }
        SetOther(id);
    }
    template <class Ids>
    void SetAll(const Ids& ids) {
        for (int id : ids) Set(id);
    }
    void Reset(int id) {
        if (id >= 0 && id < kWordsRange) {
            const size_t word = static_cast<size_t>(id) / 64;
            if (word < mvWords.size()) mvWords[word] &= ~(uint64_t{1} << (id % 64));
            return;
        }
        ResetOther(id);
    }
    /// Empties the set; the storage stays.
    void Clear() {
        for (uint64_t& word : mvWords) word = 0;
        mvOthers.clear();
    }
    /// Becomes a copy of `other`, reusing the storage.
    void Assign(const KindBits& other) {
        mvWords.assign(other.mvWords.begin(), other.mvWords.end());
        mvOthers.assign(other.mvOthers.begin(), other.mvOthers.end());
    }
    /// Adds every id of `other`. Inline: a touch move adds a dozen short sets.
    void Add(const KindBits& other) {
        const size_t words = other.mvWords.size();
        if (words > mvWords.size()) mvWords.resize(words, 0);
        uint64_t* into = mvWords.data();
        const uint64_t* from = other.mvWords.data();
        for (size_t w = 0; w < words; ++w) into[w] |= from[w];
        if (!other.mvOthers.empty()) AddOthers(other);
    }
    /// Keeps only the ids `other` holds too.
    void Intersect(const KindBits& other) {
        const size_t shared = std::min(mvWords.size(), other.mvWords.size());
        uint64_t* into = mvWords.data();
        const uint64_t* from = other.mvWords.data();
        for (size_t w = 0; w < shared; ++w) into[w] &= from[w];
        for (size_t w = shared; w < mvWords.size(); ++w) into[w] = 0;
        if (!mvOthers.empty()) IntersectOthers(other);
    }
    /// Drops every id for which `drop(id)` holds, in increasing order of the words' ids.
    template <class Drop>
    void RemoveIf(Drop&& drop) {
        for (size_t w = 0; w < mvWords.size(); ++w)
            for (uint64_t bits = mvWords[w]; bits != 0; bits &= bits - 1) {
                const int id = static_cast<int>(w * 64) + std::countr_zero(bits);
                if (drop(id)) mvWords[w] &= ~(uint64_t{1} << (id % 64));
            }
        std::erase_if(mvOthers, [&drop](int id) { return static_cast<bool>(drop(id)); });
    }
    bool Empty() const;
    size_t Count() const;
    std::set<int> ToSet() const;

private:
    bool TestOther(int id) const;
    void AddOthers(const KindBits& other);
    void IntersectOthers(const KindBits& other);
    void SetOther(int id);
    void ResetOther(int id);

    std::vector<uint64_t> mvWords;
    std::vector<int> mvOthers;  // sorted, without repeats
};
