#pragma once
// The physics layer of the obstacle zones' pushable props. The cars' wheels do not stand on it:
// a prop is a loose 40 kg box that the car's body knocks away. A wheel's suspension that took a
// prop's face for the road would push the car off it with a force only the road can take (the
// prop does not push back), and a prop knocked down under the car would throw the car in the air.

#include <cstdint>

namespace nl {

inline constexpr int kPropLayer = 11;
/// Ray mask of the props' layer (2048).
inline constexpr uint32_t kPropMask = 1u << kPropLayer;

}  // namespace nl
