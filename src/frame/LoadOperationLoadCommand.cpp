/*
 * The config callback only sets `waiting`; the Creep routine polls it and reports completion, so
 * the step ends on the next 0.1 s tick after the answer.
 */
#include "frame/LoadOperationLoadCommand.h"

#include <random>

#include "frame/M_Operation.h"
#include "frame/RoutineMgr.h"
#include "services/Util.h"

namespace nl {

void LoadOperationLoadCommand::OnExecute() {
    // Cleared before Init, so a repeated run cannot finish on an earlier answer.
    waiting = false;
    SetLoadingText("Reading game data");
    // The routine and the callback both hold this pointer, keeping the command alive after the
    // queue drops its own.
    auto self = std::static_pointer_cast<LoadOperationLoadCommand>(shared_from_this());
    RoutineMgr::Instance().StartCoroutine(Creep(self));
    M_Operation::Instance().Init([self] { self->waiting = true; });
}

Routine LoadOperationLoadCommand::Creep(std::shared_ptr<LoadOperationLoadCommand> self) {
    float q = 0;
    std::uniform_real_distribution<float> step(0.01f, 0.02f);
    for (;;) {
        co_await Seconds{0.1f};
        q += step(Util::Random());
        SetLoadingProcess(q);
        if (self->waiting) {
            SetLoadingProcess(1);
            self->NoticeComplete();
            co_return;
        }
    }
}

}  // namespace nl
