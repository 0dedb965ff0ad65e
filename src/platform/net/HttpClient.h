#pragma once
// HTTP on libcurl. Requests run on one worker thread that drives all transfers at once (a curl
// multi handle); their progress and completion callbacks are posted to MainThreadQueue, so they
// arrive on the main thread at the next drain and never inside Send.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpRequestHandle.h"
#include "platform/net/HttpResponse.h"

namespace nl {

class HttpClient {
public:
    /// Called once per request on the main thread.
    using Completion = std::function<void(const HttpResponse&)>;
    /// Called on the main thread while the body arrives: bytes received, total bytes (-1 if unknown).
    using ProgressFn = std::function<void(int64_t received, int64_t total)>;

    HttpClient();
    /// Stops every transfer still running (their completions are posted as Cancelled) and joins the worker.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The client the game shares; created on first use.
    static HttpClient& Shared();

    /// Starts a request. `done` (may be empty) and `progress` (may be empty) run on the main thread.
    HttpRequestHandle Send(HttpRequest request, Completion done, ProgressFn progress = {});

    /// Runs a request on the calling thread and returns when it ends (for tools and worker code;
    /// never call it from the frame loop).
    static HttpResponse Fetch(const HttpRequest& request);

    /// Number of requests started and not yet finished on the worker.
    size_t ActiveCount() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace nl
