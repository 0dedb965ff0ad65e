#pragma once
// Fetches the remote operation config once per boot through the SDK and keeps the values in force.
//
// Init resets `configs` to the defaults, raises `yk_loading` and asks the SDK for the remote config
// with an 8 s time-out; the SDK answers exactly once (the empty text when it has none or the
// time-out came first). The answer is parsed field by field: array fields are texts of whole
// numbers separated by "|", `rc_version` a whole number; absent keys keep their defaults. An
// answer that is "{}", empty, blank or not a JSON object counts as no remote config.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/OperationConfig.h"
#include "frame/SingtonMgr.h"

namespace nl {

class M_Operation : public SingtonMgr<M_Operation> {
public:
    /// 1 when a non-empty remote config has been applied, else 0.
    static inline int isOperation = 0;
    /// True from the request until its answer has been processed.
    static inline bool yk_loading = false;
    /// Time-out of the remote config request in seconds of scaled game time.
    static constexpr float kRequestTimeOut = 8.0f;

    /// The values in force.
    OperationConfig configs;
    /// The completion callback given to Init (may be empty).
    std::function<void()> cb;

    /// Keeps `callback`, resets `configs`, sets `yk_loading` and requests the remote config.
    void Init(std::function<void()> callback);
    /// The answer handler.
    void OnRequestRemoteConfigCompleted(const std::string& config);

    /// A value text "2|x|5" as an int array: none when empty or without "|"; otherwise one
    /// element per piece, and from the first piece that is not a whole number on, 0.
    static std::optional<std::vector<int>> ParseIntArray(const std::string& text);
};

}  // namespace nl
