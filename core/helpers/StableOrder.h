#pragma once
// Orders for sets and maps keyed by pointers. Addresses change from run to run and with the heap's
// history, so a container ordered by them iterates differently each time; where that iteration
// feeds a random draw, a saved document or what the player sees, the container orders by what its
// records carry instead, and a seeded run repeats.

#include <atomic>
#include <cstdint>
#include <functional>

/// The number a record takes when it is made, rising through the process, so records made in the
/// same order hold numbers in the same order on every run (for a loaded table, the order of its
/// rows). A copy keeps its original's number, and so its place.
class CreationNumber {
public:
    CreationNumber() : miValue(soNext.fetch_add(1, std::memory_order_relaxed)) {}
    uint64_t Get() const { return miValue; }

private:
    static inline std::atomic<uint64_t> soNext{1};
    uint64_t miValue;
};

/// Pointers by their records' `mCreation`, the order in which the records were made. Two records of
/// one number (a copy beside its original) stay apart, by address; a null pointer comes first.
struct ByCreation {
    template <class T>
    bool operator()(const T* a, const T* b) const {
        if (!a || !b) return !a && b;
        if (a->mCreation.Get() != b->mCreation.Get()) return a->mCreation.Get() < b->mCreation.Get();
        return std::less<const T*>()(a, b);
    }
};

/// Pointers by a key their records carry (`Key` a data member or a getter): ids that a table keeps
/// unique. Records of one key stay apart, by address; a null pointer comes first.
template <auto Key>
struct ByKey {
    template <class T>
    bool operator()(const T* a, const T* b) const {
        if (!a || !b) return !a && b;
        const auto left = std::invoke(Key, *a);
        const auto right = std::invoke(Key, *b);
        if (left != right) return left < right;
        return std::less<const T*>()(a, b);
    }
};
