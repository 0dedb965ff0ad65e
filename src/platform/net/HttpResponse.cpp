/*
 * Maps each result to a string literal, so the returned pointer stays valid and must not be freed.
 */
#include "platform/net/HttpResponse.h"

namespace nl {

const char* HttpResultName(HttpResult result) {
    switch (result) {
        case HttpResult::Success: return "Success";
        case HttpResult::ConnectionError: return "ConnectionError";
        case HttpResult::Timeout: return "Timeout";
        case HttpResult::HttpError: return "HttpError";
        case HttpResult::DataError: return "DataError";
        case HttpResult::Cancelled: return "Cancelled";
    }
    // Reached only by a value that matches none of the enumerators.
    return "?";
}

}  // namespace nl
