#pragma once
// Shows a short text through the SDK's toast (the channel's, or the SDK's own overlay).

#include <string>

namespace Nimbo {

class SdkToast {
public:
    /// Shows `text` for about `duration` / 2 seconds on the default overlay; returns the toast id.
    /// `blocksRaycasts` is passed to the channel (the default overlay ignores it).
    static int Toast(const std::string& text, bool blocksRaycasts = false, float duration = 1.5f);
};

}  // namespace Nimbo
