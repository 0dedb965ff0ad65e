#pragma once
// Small records the SDK operations hand to their callers.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sdk/SdkEnums.h"

namespace Nimbo {

/// A store product as the host describes it (prices are display texts).
struct ProductInfo {
    std::string id, name, desc, price, originalPrice;
    std::vector<std::string> offerTags;
    std::string priceCurrencyCode;
    ProductInfoType type = ProductInfoType::InApp;
    ProductInfoType GetProductInfoType() const { return type; }
};

/// A subscription's state.
struct SubscribeState {
    std::string productId;
    int64_t expireTime = 0;  ///< ms since 1970-01-01 UTC
    bool expireVaild = false;
};

/// Device facts the SDK reports; GAID is the advertising id.
struct DeviceInfo {
    std::string GAID;
};

/// A screen rectangle in pixels.
struct SdkRect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// One key of the cloud archive with its version.
struct ArchiveKeyInfo {
    std::string key;
    int64_t version = 0;
};

struct CloudArchiveGetKeysResult {
    std::vector<ArchiveKeyInfo> KeyVersion;
};

struct CloudArchiveGetDateResult {
    std::string Key;
    int64_t Version = -1;
    std::string Content;
};

/// A game-club button; the default one does nothing.
class WeChatClubButton {
public:
    virtual ~WeChatClubButton() = default;
    virtual void Show() {}
    virtual void Hide() {}
    virtual void Destroy() {}
    virtual void SetShareStyle(const std::string& /*title*/, const std::string& /*imageUrl*/) {}
};

/// One requested kind of game-club data.
struct WeChatClubDataType {
    int64_t type = 0;
    std::string key;
};

/// One game-club data record.
struct WeChatClubDataRecord {
    int64_t type = 0;
    int64_t value = 0;
};

using ClubDataSuccess = std::function<void(const std::vector<WeChatClubDataRecord>&)>;

}  // namespace Nimbo
