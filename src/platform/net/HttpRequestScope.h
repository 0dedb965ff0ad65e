#pragma once
// Owns a request for the length of a scope (typically a routine): if the scope ends before the
// request finished (the routine was stopped with its object), the request is cancelled.
//
//   HttpRequestScope req(HttpClient::Shared().Send(HttpRequest::Get(url), nullptr));
//   co_await req.handle();
//   const HttpResponse& r = req.handle().Response();

#include "platform/net/HttpRequestHandle.h"

namespace nl {

class HttpRequestScope {
public:
    explicit HttpRequestScope(HttpRequestHandle handle) : handle_(std::move(handle)) {}
    ~HttpRequestScope() {
        if (!handle_.IsDone()) handle_.Cancel();
    }
    HttpRequestScope(const HttpRequestScope&) = delete;
    HttpRequestScope& operator=(const HttpRequestScope&) = delete;

    /// The request (copyable; a routine can co_await it since it has IsDone()).
    const HttpRequestHandle& handle() const { return handle_; }

private:
    HttpRequestHandle handle_;
};

}  // namespace nl
