#pragma once
// The road's physics layer: the track builder snaps to it and path points take their normals
// from it (the same layer the cars measure their height against).

#include <cstdint>

namespace nl {

inline constexpr int kRoadLayer = 6;
/// Ray mask of the road layer (64).
inline constexpr uint32_t kRoadMask = 1u << kRoadLayer;

}  // namespace nl
