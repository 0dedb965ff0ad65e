/*
 * Serves small blocks from per-size free lists, then from the current slab, and passes larger ones
 * to the heap. Free picks the list from the size it is given, so that must match the allocation.
 */
#include "platform/core/BlockPool.h"

namespace nl {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPool = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPool = false;
#else
constexpr bool kPool = true;
#endif
#else
constexpr bool kPool = true;
#endif

std::size_t ClassOf(std::size_t size) { return (size + BlockPool::kGrain - 1) / BlockPool::kGrain; }

}  // namespace

// Class 31 is the last pooled one: 1984 bytes are pooled, 1985 round up to class 32 and go to the
// heap.
bool BlockPool::Pooled(std::size_t size) { return kPool && ClassOf(size) < kClasses; }

void* BlockPool::Allocate(std::size_t size) {
    if (!Pooled(size)) return ::operator new(size);
    // Size 0 would give class 0 and a block of no bytes, so it counts as 1.
    const std::size_t k = ClassOf(size ? size : 1);
    if (FreeBlock* f = free_[k]) {
        free_[k] = f->next;
        return f;
    }
    const std::size_t bytes = k * kGrain;
    if (left_ < bytes) {
        // What is left of the slab becomes a free block of its own size.
        if (left_ >= kGrain) Free(slab_, left_);
        slab_ = static_cast<char*>(::operator new(kSlabBytes));
        left_ = kSlabBytes;
        ++slabs_;
    }
    void* block = slab_;
    slab_ += bytes;
    left_ -= bytes;
    ++blocksCut_;
    return block;
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!Pooled(size)) return ::operator delete(block);
    const std::size_t k = ClassOf(size ? size : 1);
    auto* f = static_cast<FreeBlock*>(block);
    f->next = free_[k];
    free_[k] = f;
}

}  // namespace nl
