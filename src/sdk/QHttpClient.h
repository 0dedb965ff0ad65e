#pragma once
// The SDK's own web request runner: a scene object "QHttpClient" that survives scene changes,
// created on first use. Requests run on the engine's HTTP worker and answer on the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "sdk/SdkCallbacks.h"

namespace Nimbo {

/// A successful GET.
struct HttpGetSuccessResult {
    std::string Data;     ///< body text
    StringMap Header;     ///< response headers (a repeated name keeps its first value)
    int64_t StatusCode = 0;
};

/// A successful POST.
struct HttpPostSuccessResult {
    std::string Data;     ///< body text
    StringMap Header;     ///< response headers (a repeated name keeps its first value)
    int64_t StateCode = 0;
};

class QHttpClient : public nl::Behaviour {
public:
    /// The runner, created (and kept across scene changes) on first use.
    static QHttpClient* Instance();

    /// GET `url` with the `header` pairs; a time limit of `timeOut` seconds only when it is ≥ 1.
    /// Network errors and HTTP error statuses call `fail` with the error text.
    void Get(const std::string& url, std::function<void(const HttpGetSuccessResult&)> success, ActionString fail,
             const StringMap* header, int timeOut);
    /// POST the UTF-8 `data` to `url`, otherwise as Get.
    void Post(const std::string& url, const std::string& data,
              std::function<void(const HttpPostSuccessResult&)> success, ActionString fail, const StringMap* header,
              int timeOut);

    void OnDestroy() override;

private:
    static inline nl::ObjRef<QHttpClient> instance_;
};

}  // namespace Nimbo
