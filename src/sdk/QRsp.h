#pragma once
// A server response record: "ret" is "ok" on success, "error" says why not.

#include <string>

namespace Nimbo {

struct QRsp {
    std::string ret;    ///< "ok" on success
    std::string error;  ///< the reason of a failure
    /// True exactly when `ret` is "ok".
    bool IsOK() const { return ret == "ok"; }
};

/// A response with a typed result.
template <class T>
struct QRspOf : QRsp {
    T result{};
};

/// Answer of a channel's initialisation.
struct InitSdkRsp : QRsp {};

/// Answer of a payment.
struct PayRsp : QRsp {
    bool success = false;
    std::string productId;
    std::string orderId;
};

}  // namespace Nimbo
