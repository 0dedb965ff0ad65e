/*
 * Eases the frame time behind FPS() up from 0, so early readings run high.
 */
#include "services/Analysis.h"

#include "platform/core/Time.h"

namespace nl {

void Analysis::Update() {
    if (Time::frameCount() % 60 != 0) return;
    // From 0, a first sample of 0.02 s gives 0.002, so FPS() reads 500.
    smoothedDeltaTime += (Time::unscaledDeltaTime() - smoothedDeltaTime) * 0.1f;
}

}  // namespace nl
