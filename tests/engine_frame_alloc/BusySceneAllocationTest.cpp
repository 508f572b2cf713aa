// A running frame of a busy scene (many sprites, each looping a move and a turn) allocates
// nothing: the actions step in place and the visit computes transforms without scratch memory; and
// a sprite with its actions takes few blocks, side by side.
// This binary replaces the global operator new and delete with ones that count while a test asks
// them to, and otherwise only forward to the C heap, so that the other suites keep the ordinary ones.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "harness/EngineHarness.h"

// The address sanitizer brings its own operator new and pairs every block with its allocator; a
// replacement beside it would mismatch, so the sanitized build counts nothing and skips.
#if defined(__SANITIZE_ADDRESS__)
#define SR2_COUNTING_NEW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SR2_COUNTING_NEW 0
#endif
#endif
#ifndef SR2_COUNTING_NEW
#define SR2_COUNTING_NEW 1
#endif

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
std::atomic<long> gFrees{0};

void* counted(void* block) {
    if (!block) std::abort();  // out of memory in a test: nothing sensible to go on with
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void freed(void* block) {
    if (block && gCounting.load(std::memory_order_relaxed)) gFrees.fetch_add(1, std::memory_order_relaxed);
    std::free(block);
}

/// Counts the allocations made while it lives; counting stops with it.
class AllocationCount {
public:
    AllocationCount() {
        gAllocations = 0;
        gFrees = 0;
        gCounting = true;
    }
    ~AllocationCount() { gCounting = false; }
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    long count() const { return gAllocations.load(); }
    /// Blocks made and not freed since the count began.
    long live() const { return gAllocations.load() - gFrees.load(); }
};

}  // namespace

#if SR2_COUNTING_NEW
void* operator new(std::size_t size) { return counted(std::malloc(size ? size : 1)); }
void* operator new[](std::size_t size) { return counted(std::malloc(size ? size : 1)); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    return counted(std::aligned_alloc(align, (size + align - 1) / align * align));
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void operator delete(void* block) noexcept { freed(block); }
void operator delete[](void* block) noexcept { freed(block); }
void operator delete(void* block, std::size_t) noexcept { freed(block); }
void operator delete[](void* block, std::size_t) noexcept { freed(block); }
void operator delete(void* block, std::align_val_t) noexcept { freed(block); }
void operator delete[](void* block, std::align_val_t) noexcept { freed(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { freed(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { freed(block); }
#endif

namespace {

using namespace engine;

constexpr float kFrame = 1.f / 60.f;

// Durations and distances differ from sprite to sprite, so that within the frames counted some
// sprites pass from their move to their turn and others start a new round of the loop.
Scene* makeBusyScene(int sprites) {
    Scene* scene = Scene::create();
    for (int i = 0; i < sprites; ++i) {
        Sprite* sprite = Sprite::create();
        sprite->setContentSize(Size(32.f, 32.f));
        sprite->setAnchorPoint(0.5f, 0.5f);
        sprite->setPosition(static_cast<float>(i % 20) * 10.f, static_cast<float>(i / 20) * 7.f);
        auto* move = MoveBy::create(0.2f + 0.05f * static_cast<float>(i % 7),
                                    Vec2(static_cast<float>(i % 11) - 5.f, static_cast<float>(i % 13) - 6.f));
        auto* turn =
            RotateBy::create(0.1f + 0.05f * static_cast<float>(i % 5), 15.f + static_cast<float>(i % 9) * 10.f);
        sprite->runAction(RepeatForever::create(Sequence::create(move, turn)));
        scene->addChild(sprite);
    }
    return scene;
}

// What a frame walks for a sprite lies in two stretches of memory: the sprite's own heap block, and
// one gapless stretch of the block pool holding its actions, the sequence's parts and its entry in
// the action manager (no lookup table, no list of its own on the heap). The pool is off under the
// address sanitizer (every block is its own heap object there), so the sanitized build skips.
TEST(BusySceneAllocation, ASpriteAndItsActionsTakeOneHeapBlockAndOneStretchOfThePool) {
    if (!SR2_COUNTING_NEW) GTEST_SKIP() << "the sanitizer's operator new counts nothing, and the pool is off";
    testsupport::EngineHarness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    struct Made {
        Sprite* sprite;
        std::uintptr_t move, turn, sequence, repeat;
    };
    auto make = [&](int i) {
        Sprite* sprite = Sprite::create();
        sprite->setPosition(static_cast<float>(i % 20) * 10.f, static_cast<float>(i / 20) * 7.f);
        auto* move = MoveBy::create(0.5f, Vec2(3.f, -2.f));
        auto* turn = RotateBy::create(0.4f, 45.f);
        auto* sequence = Sequence::create(move, turn);
        auto* repeat = RepeatForever::create(sequence);
        sprite->runAction(repeat);
        scene->addChild(sprite);
        auto at = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
        return Made{sprite, at(move), at(turn), at(sequence), at(repeat)};
    };
    auto pooled = [](size_t size) { return static_cast<std::uintptr_t>((size + 15) / 16 * 16); };
    const std::uintptr_t actions =
        pooled(sizeof(MoveBy)) + pooled(sizeof(RotateBy)) + pooled(sizeof(Sequence)) + pooled(sizeof(RepeatForever));
    // Besides its actions a sprite's stretch holds the sequence's two parts and its entry.
    const std::uintptr_t most = actions + 128 + pooled(sizeof(ActionEntry));
    // Whether `m`'s blocks lie side by side, up to `end`, where the next sprite's begin.
    auto gapless = [&](const Made& m, std::uintptr_t end) {
        return m.turn == m.move + pooled(sizeof(MoveBy)) && m.sequence == m.turn + pooled(sizeof(RotateBy)) &&
               m.repeat > m.sequence && end > m.repeat && end - m.move <= most;
    };
    // Blocks that earlier tests of this process gave back serve first, wherever they lie: sprites
    // are made until the pool's fresh memory serves them.
    Made previous = make(0);
    int run = 0;
    int drained = 1;
    for (; run < 16 && drained < 50000; ++drained) {
        Made next = make(drained);
        run = gapless(previous, next.move) ? run + 1 : 0;
        previous = next;
    }
    ASSERT_LT(drained, 50000) << "no sprite's blocks lay side by side";

    constexpr int kSprites = 200;
    std::vector<Made> made;
    long heapBlocks = 0;
    {
        AllocationCount count;
        for (int i = 0; i < kSprites; ++i) made.push_back(make(i));
        heapBlocks = count.live();
    }
    // One block a sprite, beside the pool's 64 KiB chunks and the growth of the scene's lists.
    EXPECT_LE(heapBlocks, kSprites + 4);
    EXPECT_GE(heapBlocks, kSprites);

    int broken = 0;
    for (size_t i = 0; i + 1 < made.size(); ++i)
        if (!gapless(made[i], made[i + 1].move)) ++broken;
    // A stretch that reaches the end of a chunk goes on in the next one: 200 sprites span two or three.
    EXPECT_LE(broken, 3);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(made.front().sprite), 1u);
}

TEST(BusySceneAllocation, RunningFramesAllocateNothing) {
    if (!SR2_COUNTING_NEW) GTEST_SKIP() << "the sanitizer's operator new counts nothing";
    testsupport::EngineHarness harness;
    Scene* scene = makeBusyScene(400);
    harness.runScene(scene);
    // Past the first frames, which start every action's clock and the first rounds.
    for (int i = 0; i < 30; ++i) harness.step(kFrame);
    const Node* probe = scene->getChildren().front();
    const Vec2 before = probe->getPosition();
    const float rotationBefore = probe->getRotation();

    long allocations = 0;
    {
        AllocationCount count;
        // Two seconds of frames: every sprite passes between its parts and restarts its loop.
        for (int i = 0; i < 120; ++i) harness.step(kFrame);
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0);
    // The frames did run the actions.
    EXPECT_TRUE(probe->getPosition() != before || probe->getRotation() != rotationBefore);
}

TEST(BusySceneAllocation, TheCountSeesAnAllocation) {
    if (!SR2_COUNTING_NEW) GTEST_SKIP() << "the sanitizer's operator new counts nothing";
    long allocations = 0;
    {
        AllocationCount count;
        // Through a volatile pointer, so that the compiler cannot drop the pair.
        int* volatile block = new int(7);
        allocations = count.count();
        delete block;
    }
    EXPECT_EQ(allocations, 1);
}

}  // namespace
