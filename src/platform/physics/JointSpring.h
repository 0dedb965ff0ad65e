#pragma once

namespace nl {

/// A wheel's suspension spring.
struct JointSpring {
    /// Spring rate, N/m.
    float spring = 35000.0f;
    /// Damper rate, N·s/m.
    float damper = 4500.0f;
    /// Rest point along the suspension travel: 0 fully extended, 1 fully compressed.
    float targetPosition = 0.5f;
};

}  // namespace nl
