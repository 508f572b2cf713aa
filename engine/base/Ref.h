#pragma once
// Reference counting with an autorelease pool that the director drains once per frame.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Ref {
public:
    virtual ~Ref();

    // Inline: every frame retains and releases each running action and many nodes.
    void retain() {
        assert(mReferenceCount > 0 && "retain of a released object");
        ++mReferenceCount;
    }
    /// Drops one reference; the object deletes itself at zero.
    void release() {
        assert(mReferenceCount > 0 && "release of a released object");
        if (--mReferenceCount == 0) delete this;
    }
    /// Hands one reference to the current autorelease pool, dropped when the pool drains.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return mReferenceCount; }

protected:
    Ref() = default;
    Ref(const Ref&) : Ref() {}
    Ref& operator=(const Ref&) { return *this; }

private:
    unsigned int mReferenceCount = 1;
};

/// The end of a create(): the new object handed to the autorelease pool when its init succeeded,
/// else deleted (nothing else holds it yet).
template <typename T>
T* autoreleasedOrNull(T* object, bool ok) {
    if (ok) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    void addObject(Ref* object);
    /// Releases every object added so far; objects added while clearing wait for the next drain.
    void clear();
    size_t size() const { return mObjects.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> mObjects;
    bool mClearing = false;
};

/// Stack of pools; the bottom one lives for the whole process and is drained per frame.
class PoolManager {
public:
    static PoolManager* getInstance();
    static void destroyInstance();
    AutoreleasePool* getCurrentPool() const { return mPools.back(); }
    void push(AutoreleasePool* pool) { mPools.push_back(pool); }
    void pop() { mPools.pop_back(); }

private:
    PoolManager();
    ~PoolManager();
    std::vector<AutoreleasePool*> mPools;
};

/// Drop-in helpers for intrusive ownership in game code.
template <typename T>
inline void safeRelease(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}
template <typename T>
inline void safeRetain(T* p) {
    if (p) p->retain();
}

/// Owning handle: retains on copy, releases on destruction.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : mPtr(p) { safeRetain(mPtr); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o.mPtr) {}
    RefPtr(RefPtr&& o) noexcept : mPtr(o.mPtr) { o.mPtr = nullptr; }
    ~RefPtr() { safeRelease(mPtr); }
    RefPtr& operator=(T* p) {
        safeRetain(p);
        safeRelease(mPtr);
        mPtr = p;
        return *this;
    }
    RefPtr& operator=(const RefPtr& o) { return *this = o.mPtr; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            safeRelease(mPtr);
            mPtr = o.mPtr;
            o.mPtr = nullptr;
        }
        return *this;
    }
    T* get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    void reset() { safeRelease(mPtr); }

private:
    T* mPtr = nullptr;
};

}  // namespace engine
