#pragma once
// Holds the configuration root for the whole run, loaded by address at boot.

#include <functional>
#include <memory>

#include "data/SOCoreSource.h"

namespace nl {

class ExcelMgr {
public:
    /// Address of the configuration root.
    static constexpr const char* kCoreSourceAddress = "Assets/QR7740/SORes/SOassets/SOCoreSource.asset";
    /// The loaded root; null until Initialize has completed.
    static inline std::shared_ptr<SOCoreSource> soCore;

    /// Loads the root by address as SOCoreSource; when it arrives stores it in `soCore` and calls
    /// `_cb` (if given). When it never arrives `_cb` is never called (the loader logs the failure).
    static void Initialize(std::function<void()> _cb);
    /// The template settings (`soCore.comConstant.templateSettings`); the defaults before loading.
    static const TemplateSettings& ComConstantTemplateSet();
};

}  // namespace nl
