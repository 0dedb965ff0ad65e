/*
 * Checks and repairs the calling thread's rounding mode and its handling of denormals. Both public
 * calls rest on the same two tests, fegetround and FlushState; the register behind FlushState is
 * chosen per CPU at compile time, and an unlisted CPU stops the build.
 */
#include "platform/detmath/FloatEnvironment.h"

#include <cfenv>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace nl {

namespace {

#if defined(__x86_64__) || defined(__i386__)
constexpr uint32_t kFlushBits = 0x8040;  // MXCSR: flush-to-zero (bit 15), denormals-are-zero (bit 6)
uint32_t FlushState() { return _mm_getcsr() & kFlushBits; }
// Read, mask, write back: the rounding and exception-mask bits in the same register keep their
// values.
void ClearFlush() { _mm_setcsr(_mm_getcsr() & ~kFlushBits); }
#elif defined(__aarch64__)
constexpr uint64_t kFlushBits = uint64_t(1) << 24;  // FPCR.FZ
uint64_t ReadFpcr() {
    uint64_t v;
    __asm__ volatile("mrs %0, fpcr" : "=r"(v));
    return v;
}
uint64_t FlushState() { return ReadFpcr() & kFlushBits; }
void ClearFlush() {
    const uint64_t v = ReadFpcr() & ~kFlushBits;
    __asm__ volatile("msr fpcr, %0" : : "r"(v));
}
#else
#error "FloatEnvironment: no flush-to-zero control for this CPU"
#endif

}  // namespace

bool FloatEnvironment::IsDefault() { return std::fegetround() == FE_TONEAREST && FlushState() == 0; }

void FloatEnvironment::Restore() {
    if (std::fegetround() != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    if (FlushState() != 0) ClearFlush();
}

}  // namespace nl
