#pragma once
// A running (or finished) request started by HttpClient::Send. Copies share the same request;
// dropping every copy does not cancel it.

#include <cstdint>
#include <memory>

#include "platform/net/HttpResponse.h"

namespace nl {

class HttpTransfer;

class HttpRequestHandle {
public:
    HttpRequestHandle() = default;

    /// Any thread: stops the transfer. The completion still arrives once, on the main thread, with
    /// HttpResult::Cancelled (unless the request had already finished). A cancelled download leaves
    /// nothing under its target name.
    void Cancel();
    /// True once the completion has been delivered on the main thread.
    bool IsDone() const;
    /// Body bytes received so far (any thread).
    int64_t BytesReceived() const;
    /// Expected body size in bytes, or -1 while unknown (any thread).
    int64_t BytesTotal() const;
    /// 0..1 when the size is known, otherwise 0 until done and 1 after.
    float Progress() const;
    /// Main thread, once IsDone(): the outcome the completion saw.
    const HttpResponse& Response() const;
    /// False for a default-constructed handle.
    bool Valid() const { return transfer_ != nullptr; }

private:
    friend class HttpClient;
    explicit HttpRequestHandle(std::shared_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}
    std::shared_ptr<HttpTransfer> transfer_;
};

}  // namespace nl
