/*
 * Only posts text and progress when executed; completion comes from a later outside call.
 */
#include "frame/RequestOperationCommand.h"

namespace nl {

void RequestOperationCommand::OnExecute() {
    SetLoadingText("Game Operation Initialization...");
    SetLoadingProcess(0.7f);
}

void RequestOperationCommand::OnRequestRemoteConfigCompleted(const std::string&) { NoticeComplete(); }

}  // namespace nl
