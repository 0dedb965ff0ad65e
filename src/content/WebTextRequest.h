#pragma once
// A GET whose result is the received text; a routine waits for it with `co_await op;` and then
// reads `op.text()`. Made by VexaWebRequestManager::RequestGet.

#include <memory>
#include <string>

namespace nl {

class WebTextRequest {
public:
    /// True once the answer (or the failure) arrived on the main thread.
    bool IsDone() const { return state_->done; }
    /// The received text (possibly empty after a failure); empty while running.
    const std::string& text() const { return state_->text; }
    /// True when the request succeeded.
    bool succeeded() const { return state_->ok; }

    struct State {
        bool done = false;
        bool ok = false;
        std::string text;
    };
    explicit WebTextRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

}  // namespace nl
