/*
 * Counts each request, keeps its short name and logs it: the four vibrate methods pass through one
 * helper, and the count and name are process-wide, unlocked state that no method resets, Init
 * included.
 */
#include "platform/audio/Vibration.h"

#include "platform/core/Log.h"

namespace nl {
namespace {
bool gInit = false;
int gCount = 0;
std::string gLast;

void Request(const char* kind, const char* what) {
    ++gCount;
    gLast = kind;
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
int Vibration::requestCount() { return gCount; }
const std::string& Vibration::lastRequest() { return gLast; }

}  // namespace nl
