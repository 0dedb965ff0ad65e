#pragma once
// Device vibration. Phones buzz through the motor the platform installs (on Android the
// vibrator, through JNI); without one (the desktop) each request is logged and does nothing.

#include <functional>
#include <string>
#include <vector>

namespace nl {

class Vibration {
public:
    /// Prepares the vibration facility (once; later calls do nothing).
    static void Init();
    /// The platform's default vibration.
    static void Vibrate();
    /// A short 50 ms tap.
    static void VibratePop();
    /// A 100 ms tap.
    static void VibratePeek();
    /// Three short taps (the "nope" pattern: 50 ms on, 50 off, 50 on, 50 off, 50 on).
    static void VibrateNope();
    /// Drives a vibrator: `patternMs` alternates off and on times in ms, starting with an off
    /// time; answers false when the device did not vibrate.
    using Motor = std::function<bool(const std::vector<long long>& patternMs)>;
    /// Installs the device's motor (empty: none, requests are only logged).
    static void SetMotor(Motor motor);
    /// The off/on pattern of each request kind ("default", "pop", "peek", "nope").
    static std::vector<long long> PatternOf(const std::string& kind);

    /// Requests made so far and the last one's name ("default", "pop", "peek", "nope"), for tests.
    static int requestCount();
    static const std::string& lastRequest();
};

}  // namespace nl
