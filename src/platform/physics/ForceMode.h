#pragma once

namespace nl {

/// How a force passed to Rigidbody::AddForce is applied over the next physics step.
enum class ForceMode {
    Force,           ///< newtons, integrated over the step (mass matters)
    Acceleration,    ///< m/s², integrated over the step (mass ignored)
    Impulse,         ///< N·s, applied at once (mass matters)
    VelocityChange,  ///< m/s, applied at once (mass ignored)
};

}  // namespace nl
