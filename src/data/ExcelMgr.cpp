/*
 * Requests the configuration root from the asset loader and shares it through a static pointer.
 * Until it arrives, callers asking for template settings get a default set.
 */
#include "data/ExcelMgr.h"

#include "content/AALoadMgr.h"

namespace nl {

void ExcelMgr::Initialize(std::function<void()> _cb) {
    SOCoreSource::RegisterAssetType();
    AALoadMgr::Instance().LoadAssetAsync<SOCoreSource>(kCoreSourceAddress,
                                                       std::function<void(std::shared_ptr<SOCoreSource>)>(
                                                           [_cb](std::shared_ptr<SOCoreSource> root) {
                                                               // The root is stored before the callback runs, so
                                                               // _cb can already use soCore.
                                                               soCore = std::move(root);
                                                               if (_cb) _cb();
                                                           }));
}

const TemplateSettings& ExcelMgr::ComConstantTemplateSet() {
    static const TemplateSettings defaults;
    return soCore ? soCore->comConstant.templateSettings : defaults;
}

}  // namespace nl
