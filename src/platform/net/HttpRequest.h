#pragma once
// What to send: method, URL, headers, body, time limits and where the body goes.

#include <string>
#include <utility>
#include <vector>

namespace nl {

struct HttpRequest {
    /// "GET" or "POST" (any other method name is passed to the server as written).
    std::string method = "GET";
    /// Absolute URL; http://, https:// and file:// are allowed.
    std::string url;
    /// Request headers in the order sent, e.g. {"Content-Type", "application/json"}.
    std::vector<std::pair<std::string, std::string>> headers;
    /// Request body (bytes), sent for POST.
    std::string body;
    /// Limit for the whole transfer in seconds; 0 means no limit.
    double timeoutSeconds = 0;
    /// Limit for establishing the connection in seconds; 0 means libcurl's default (300 s).
    double connectTimeoutSeconds = 15;
    /// A transfer that receives nothing for this many seconds (waiting for the answer included)
    /// ends as a Timeout ("Download stalled: ..."); 0 means no stall limit.
    double stallSeconds = 30;
    /// When not empty the body is written to this file instead of memory. It is written to a
    /// temporary file beside it and renamed over it only when the transfer succeeded.
    std::string downloadPath;
    /// When not empty, the body must have this MD5 digest (hex, any case): a download is moved
    /// into place only when it matches, and a mismatch ends the request with HttpResult::DataError.
    /// The digest is computed on the worker thread.
    std::string expectedMd5;

    static HttpRequest Get(std::string url) {
        HttpRequest r;
        r.url = std::move(url);
        return r;
    }
    static HttpRequest Post(std::string url, std::string body, std::string contentType) {
        HttpRequest r;
        r.method = "POST";
        r.url = std::move(url);
        r.body = std::move(body);
        if (!contentType.empty()) r.headers.emplace_back("Content-Type", std::move(contentType));
        return r;
    }
};

}  // namespace nl
