#pragma once
// Blocks of memory for objects that come and go mid-race (routine frames, tweens): up to 2 KiB,
// kept by size in steps of 64 bytes. A block given back waits on the free list of its size for
// the next object of that size; new blocks are cut from 16 KiB slabs, so an object of a size
// not seen before takes no allocation of its own either, once the first slab is there. Memory
// given back stays with the pool. Not thread-safe: a pool belongs to one thread.
//
// The sanitizer build hands every block to the heap as it is, so that it sees each object.

#include <cstddef>
#include <new>

namespace nl {

class BlockPool {
public:
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kClasses = 32;  // blocks below kClasses * kGrain bytes
    static constexpr std::size_t kSlabBytes = 16 << 10;

    /// `size` bytes, aligned for any object (the heap's own block when it is too large to pool).
    void* Allocate(std::size_t size);
    /// Gives back a block from Allocate with the same size.
    void Free(void* block, std::size_t size) noexcept;
    /// Whether blocks of this size come from the pool (false: from the heap).
    static bool Pooled(std::size_t size);

    /// Blocks cut from slabs so far, and slabs taken from the heap (for tests and benchmarks).
    std::size_t blocksCut() const { return blocksCut_; }
    std::size_t slabs() const { return slabs_; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    FreeBlock* free_[kClasses] = {};
    char* slab_ = nullptr;  // the uncut rest of the current slab
    std::size_t left_ = 0;
    std::size_t blocksCut_ = 0, slabs_ = 0;
};

/// A standard allocator on a BlockPool, for std::allocate_shared and containers.
template <class T>
class BlockPoolAllocator {
public:
    using value_type = T;
    explicit BlockPoolAllocator(BlockPool& pool) noexcept : pool_(&pool) {}
    template <class U>
    BlockPoolAllocator(const BlockPoolAllocator<U>& other) noexcept : pool_(other.pool()) {}
    T* allocate(std::size_t n) { return static_cast<T*>(pool_->Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { pool_->Free(p, n * sizeof(T)); }
    BlockPool* pool() const noexcept { return pool_; }
    template <class U>
    bool operator==(const BlockPoolAllocator<U>& o) const noexcept { return pool_ == o.pool(); }

private:
    BlockPool* pool_;
};

}  // namespace nl
