/*
 * Serves reads from the held bytes; the position never passes their size, so the subtraction in
 * Read cannot wrap.
 */
#include "platform/core/MemoryFileStream.h"

#include <algorithm>
#include <cstring>

namespace nl {

size_t MemoryFileStream::Read(void* into, size_t size) {
    const size_t n = std::min(size, bytes_.size() - at_);
    if (n > 0) std::memcpy(into, bytes_.data() + at_, n);
    at_ += n;
    return n;
}

bool MemoryFileStream::Seek(int64_t offset) {
    // The size itself is accepted: reads there return 0.
    if (offset < 0 || size_t(offset) > bytes_.size()) return false;
    at_ = size_t(offset);
    return true;
}

}  // namespace nl
