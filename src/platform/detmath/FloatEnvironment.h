#pragma once
// The floating-point environment the simulation is written for: round to nearest, denormals kept
// (no flush-to-zero, no denormals-are-zero). Those are the C defaults on x86-64 and ARM64, but a
// library loaded into the process (a graphics driver, code built with -ffast-math) may change
// them, and the same race would then come out differently. The engine restores them every frame.

namespace nl {

class FloatEnvironment {
public:
    /// True when rounding is to nearest and denormals are neither flushed nor treated as zero.
    static bool IsDefault();
    /// Sets rounding to nearest and clears flush-to-zero / denormals-are-zero. Cheap when already so.
    static void Restore();
};

}  // namespace nl
