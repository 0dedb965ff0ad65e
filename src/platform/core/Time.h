#pragma once
// Game time as the frame loop advances it. Scaled time stands still at timeScale 0; unscaled
// and real time keep running. During FixedUpdate and the physics step, deltaTime reads the fixed
// step (0.02 s).

namespace nl {

class Time {
public:
    /// Scaled seconds since the start (of this frame).
    static float time();
    static double timeAsDouble();
    /// Unscaled seconds since the start (of this frame).
    static float unscaledTime();
    /// Seconds since start-up: the wall clock, or the sum of frame times with a manual clock.
    static float realtimeSinceStartup();
    static double realtimeAsDouble();
    /// Scaled seconds of this frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    /// Unscaled seconds of this frame.
    static float unscaledDeltaTime();
    /// The physics step, seconds (0.02).
    static float fixedDeltaTime();
    /// Scaled time of the latest physics step.
    static float fixedTime();
    /// Fraction of a fixed step that the accumulator holds, for render interpolation (0..1).
    static float fixedInterpolation();
    /// Multiplier of scaled time (0 pauses scaled time; negative values are taken as 0).
    static float timeScale();
    static void SetTimeScale(float scale);
    /// Frames completed since start (the current frame's number while it runs).
    static int frameCount();
    /// Most scaled seconds one frame may advance (caps the physics steps of a long frame).
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    /// True while FixedUpdate or the physics step runs.
    static bool inFixedTimeStep();

};

namespace detail {
/// The clock values the frame loop writes (only the engine touches them).
struct TimeData {
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, fixedDelta = 0.02f, fixedAlpha = 0;
    float timeScale = 1, maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixed = false;
};
TimeData& TimeState();
}  // namespace detail

}  // namespace nl
