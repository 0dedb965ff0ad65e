#pragma once
// The outcome of one request.

#include <cstdint>
#include <string>

#include "platform/net/HttpHeaders.h"

namespace nl {

/// How a request ended.
enum class HttpResult {
    Success,          ///< transfer complete, status below 400 (or a non-HTTP URL such as file://)
    ConnectionError,  ///< no connection, host unknown, connection lost mid-transfer, file not readable
    Timeout,          ///< the total or the connect time limit ran out
    HttpError,        ///< the server answered with a status of 400 or above
    DataError,        ///< the body could not be stored (file not writable) or failed its MD5 check
    Cancelled,        ///< HttpRequestHandle::Cancel was called
};

/// Short English name of a result ("Success", "ConnectionError", ...).
const char* HttpResultName(HttpResult result);

struct HttpResponse {
    HttpResult result = HttpResult::ConnectionError;
    /// HTTP status code of the final response; 0 when no response arrived or for file:// URLs.
    long status = 0;
    /// Headers of the final response (after redirects).
    HttpHeaders headers;
    /// Body bytes when the request had no download path (kept for error statuses too).
    std::string body;
    /// Empty on success, otherwise a readable reason, e.g. "HTTP error 404 Not Found".
    std::string error;
    /// Bytes of body received.
    int64_t bytesReceived = 0;
    /// The file the body was written to (only set when a download succeeded).
    std::string downloadPath;

    bool Ok() const { return result == HttpResult::Success; }
};

}  // namespace nl
