#pragma once
// Reused vectors for short-lived lists, such as the snapshots the tree walks take of child and
// component lists (callbacks may change those while they run). Lists taken while others are out
// (a walk inside a walk) each get their own vector; given back, a vector keeps its memory for
// the next, so walks allocate nothing once the pool has grown to their depth. A new pool starts
// with two lists of room for 32 and room for 8 given back, so the first walks of a race (a
// crash's dropped parts) find one ready. Main thread only.

#include <utility>
#include <vector>

namespace nl {

template <class T>
class VectorPool {
public:
    VectorPool() {
        free_.reserve(8);
        for (int i = 0; i < 2; ++i) free_.emplace_back().reserve(32);
    }

    /// A vector of the pool, empty, for as long as this lives.
    class Lease {
    public:
        explicit Lease(VectorPool& pool) : pool_(pool) {
            if (!pool_.free_.empty()) {
                list_ = std::move(pool_.free_.back());
                pool_.free_.pop_back();
            }
        }
        ~Lease() {
            list_.clear();
            pool_.free_.push_back(std::move(list_));
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() { return list_; }
        std::vector<T>* operator->() { return &list_; }

    private:
        VectorPool& pool_;
        std::vector<T> list_;
    };

private:
    std::vector<std::vector<T>> free_;
};

}  // namespace nl
