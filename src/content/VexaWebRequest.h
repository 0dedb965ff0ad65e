#pragma once
// What a VexaWebRequestManager call hands to its callback: the URL, how the request ended, the
// error text and the received bytes. It lives only for the duration of the callback.

#include <string>

#include "platform/net/HttpResponse.h"

namespace nl {

struct VexaWebRequest {
    std::string url;
    /// Success or the kind of failure.
    HttpResult result = HttpResult::ConnectionError;
    /// HTTP status (0 when no answer arrived).
    long responseCode = 0;
    /// Empty on success, otherwise why it failed.
    std::string error;
    /// Response headers.
    HttpHeaders headers;
    /// The received bytes.
    std::string data;

    /// The received bytes read as text.
    const std::string& text() const { return data; }
    bool Succeeded() const { return result == HttpResult::Success; }

    static VexaWebRequest From(const std::string& url, const HttpResponse& r) {
        return VexaWebRequest{url, r.result, r.status, r.error, r.headers, r.body};
    }
};

}  // namespace nl
