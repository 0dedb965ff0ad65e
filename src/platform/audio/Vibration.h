#pragma once
// Device vibration. Phones buzz; the desktop build logs each request and does nothing.

#include <string>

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
    /// Requests made so far and the last one's name ("default", "pop", "peek", "nope"), for tests.
    static int requestCount();
    static const std::string& lastRequest();
};

}  // namespace nl
