#pragma once
// Kinds of trigger markers along the track.

namespace nl {

/// Only Finish and GripZone act on cars; the platform sizes are labels for designers.
enum class StuntType : int {
    Finish = 0,
    OffsetZone = 1,
    GripZone = 2,
    Platform_s = 3,
    Platform_m = 4,
    Platform_l = 5,
    Platform_xl = 6,
};

}  // namespace nl
