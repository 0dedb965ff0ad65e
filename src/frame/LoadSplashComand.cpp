/*
 * Runs a timed progress bar as a routine on RoutineMgr; the routine owns a shared pointer to the
 * command, so it survives every wait.
 */
#include "frame/LoadSplashComand.h"

#include <cmath>
#include <limits>
#include <random>

#include "frame/RoutineMgr.h"
#include "services/Util.h"

namespace nl {

void LoadSplashComand::OnExecute() {
    SetLoadingText("Game resources loading ......1");
    RoutineMgr::Instance().StartCoroutine(Run(std::static_pointer_cast<LoadSplashComand>(shared_from_this())));
}

Routine LoadSplashComand::Run(std::shared_ptr<LoadSplashComand> self) {
    SetLoadingProcess(self->jindu);
    // Both ends of the step can be drawn.
    std::uniform_real_distribution<float> step(0.05f, std::nextafter(0.15f, std::numeric_limits<float>::max()));
    // A value of exactly 0.6 still takes another step, so the last posted progress is above 0.6.
    while (self->jindu <= 0.6f) {
        co_await Seconds{0.1f};
        self->jindu += step(Util::Random());
        SetLoadingProcess(self->jindu);
    }
    self->NoticeComplete();
}

}  // namespace nl
