/*
 * Turns each vibration call into a named request, records it, and passes its pattern to the
 * installed motor, or only logs it when there is none.
 */
#include "platform/audio/Vibration.h"

#include "platform/core/Log.h"

namespace nl {
namespace {
bool gInit = false;
int gCount = 0;
std::string gLast;
Vibration::Motor gMotor;

void Request(const char* kind, const char* what) {
    // Counted before the motor runs, so a request that fails or finds no motor still shows up.
    ++gCount;
    gLast = kind;
    if (gMotor) {
        if (!gMotor(Vibration::PatternOf(kind))) Log::Warning(std::string("Vibration: ") + what + " did not reach the vibrator");
        return;
    }
    Log::Info(std::string("Vibration: ") + what + " (no vibrator on this device)");
}
}  // namespace

void Vibration::Init() {
    if (gInit) return;
    gInit = true;
}
void Vibration::Vibrate() { Request("default", "default vibration"); }
void Vibration::VibratePop() { Request("pop", "50 ms"); }
void Vibration::VibratePeek() { Request("peek", "100 ms"); }
void Vibration::VibrateNope() { Request("nope", "pattern 50-50-50-50-50 ms"); }
void Vibration::SetMotor(Motor motor) { gMotor = std::move(motor); }

std::vector<long long> Vibration::PatternOf(const std::string& kind) {
    if (kind == "pop") return {0, 50};
    if (kind == "peek") return {0, 100};
    // Starts at once (0 off), then three taps with two gaps, 250 ms in all.
    if (kind == "nope") return {0, 50, 50, 50, 50, 50};
    // Unknown names also end up here, so the pattern is never empty.
    return {0, 300};  // the default buzz
}

int Vibration::requestCount() { return gCount; }
const std::string& Vibration::lastRequest() { return gLast; }

}  // namespace nl
