#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/BlockPool.h"

namespace nl {
namespace {

TEST(BlockPoolTest, BlocksComeBackBySizeAndNewSizesAreCutFromTheSlab) {
    if (!BlockPool::Pooled(64)) GTEST_SKIP() << "the sanitizer build hands blocks to the heap";
    BlockPool pool;
    void* a = pool.Allocate(100);  // 128-byte class
    void* b = pool.Allocate(40);   // 64-byte class
    EXPECT_EQ(pool.slabs(), 1u);
    pool.Free(a, 100);
    EXPECT_EQ(pool.Allocate(128), a);  // same class: the block given back
    EXPECT_NE(pool.Allocate(65), a);   // the free list is empty again: a new block
    pool.Free(b, 40);
    EXPECT_NE(pool.Allocate(200), b);  // another class does not take it
    EXPECT_EQ(pool.Allocate(1), b);
    // Sizes never seen before come from the same slab while it lasts.
    for (std::size_t size = 64; size < BlockPool::kClasses * BlockPool::kGrain; size += 512) pool.Allocate(size);
    EXPECT_EQ(pool.slabs(), 1u);
    // Too large to pool: the heap's.
    EXPECT_FALSE(BlockPool::Pooled(BlockPool::kClasses * BlockPool::kGrain));
    void* big = pool.Allocate(4096);
    pool.Free(big, 4096);
    EXPECT_EQ(pool.slabs(), 1u);
}

TEST(BlockPoolTest, BlocksDoNotOverlapAcrossSlabsAndTheSlabsRestIsUsed) {
    if (!BlockPool::Pooled(64)) GTEST_SKIP() << "the sanitizer build hands blocks to the heap";
    BlockPool pool;
    struct Held {
        unsigned char* p;
        std::size_t size;
    };
    std::vector<Held> held;
    // Large blocks until a second slab starts: the first one's rest (under 31 grains) becomes a
    // free block of its own size.
    const std::size_t large = (BlockPool::kClasses - 1) * BlockPool::kGrain;
    while (pool.slabs() < 2) held.push_back({static_cast<unsigned char*>(pool.Allocate(large)), large});
    const std::size_t rest = BlockPool::kSlabBytes % large;
    ASSERT_GT(rest, 0u);
    const std::size_t cut = pool.blocksCut();
    held.push_back({static_cast<unsigned char*>(pool.Allocate(rest)), rest});
    EXPECT_EQ(pool.blocksCut(), cut);  // the rest, not a new cut
    for (std::size_t i = 0; i < 50; ++i) held.push_back({static_cast<unsigned char*>(pool.Allocate(64 + i * 7)), 64 + i * 7});
    for (std::size_t i = 0; i < held.size(); ++i) std::memset(held[i].p, int(i & 0xff), held[i].size);
    for (std::size_t i = 0; i < held.size(); ++i)
        for (std::size_t k = 0; k < held[i].size; ++k) ASSERT_EQ(held[i].p[k], (unsigned char)(i & 0xff)) << i;
    for (auto& h : held) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h.p) % alignof(std::max_align_t), 0u);
}

}  // namespace
}  // namespace nl
