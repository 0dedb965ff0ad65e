#pragma once
// A queue in one block of memory: push at the back, pop at the front, index from the front.
// It grows (doubling) only when full, so a queue whose length levels off (a trail's points)
// stops allocating once it has seen its longest length.

#include <cstddef>
#include <utility>
#include <vector>

namespace nl {

template <class T>
class RingBuffer {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return items_.size(); }

    /// i-th item from the front (0 = oldest); i < size().
    T& operator[](size_t i) { return items_[(head_ + i) % items_.size()]; }
    const T& operator[](size_t i) const { return items_[(head_ + i) % items_.size()]; }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }

    void push_back(T item) {
        if (size_ == items_.size()) Grow();
        items_[(head_ + size_) % items_.size()] = std::move(item);
        ++size_;
    }
    void pop_front() {
        head_ = (head_ + 1) % items_.size();
        --size_;
    }
    /// Empties the queue and keeps its memory.
    void clear() {
        head_ = 0;
        size_ = 0;
    }

private:
    void Grow() {
        std::vector<T> bigger(items_.empty() ? 16 : items_.size() * 2);
        for (size_t i = 0; i < size_; ++i) bigger[i] = std::move((*this)[i]);
        items_.swap(bigger);
        head_ = 0;
    }

    std::vector<T> items_;
    size_t head_ = 0;
    size_t size_ = 0;
};

}  // namespace nl
