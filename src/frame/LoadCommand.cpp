/*
 * Stores the completion before OnExecute runs, so work that finishes at once can still report it.
 */
#include "frame/LoadCommand.h"

#include <utility>

namespace nl {

void LoadCommand::Execute(std::function<void()> complete) {
    _complete = std::move(complete);
    OnExecute();
}

void LoadCommand::NoticeComplete() {
    std::function<void()> complete = std::move(_complete);
    _complete = nullptr;
    if (complete) complete();
}

}  // namespace nl
