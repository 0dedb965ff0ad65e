#include "frame/LoadSplashAtlasComand.h"

#include "content/AALoadMgr.h"
#include "frame/RoutineMgr.h"
#include "platform/content/ContentStore.h"
#include "platform/core/Log.h"
#include "ui/AtlasMgr.h"
#include "ui/SOAtlasSource.h"

namespace nl {

void LoadSplashAtlasComand::OnExecute() {
    SetLoadingText("Game resources loading ......2");
    SOAtlasSource::RegisterAssetType();
    auto self = std::static_pointer_cast<LoadSplashAtlasComand>(shared_from_this());
    // The screens can do without their sprites, not without the boot going on: a source that
    // does not load is said, and the queue goes on with plain pictures.
    ContentStore::LoadAssetAsync<SOAtlasSource>(kAtlasSourceAddress).Completed([self](const ContentHandle& h) {
        if (h.Status() == AsyncOperationStatus::Succeeded) {
            AtlasMgr::Instance().SetAtlasSource(h.Result<SOAtlasSource>());
        } else {
            Log::Warning(std::string(kAtlasSourceAddress) + " 资源加载失败");
            Log::Error(std::string("LoadSplashAtlasComand: ") + kAtlasSourceAddress + " cannot be loaded (" + h.OperationException() +
                       "); the screens go on without their sprite atlases");
        }
        SetLoadingProcess(1);
        RoutineMgr::Instance().StartCoroutine(FinishAfterPause(self));
    });
}

Routine LoadSplashAtlasComand::FinishAfterPause(std::shared_ptr<LoadSplashAtlasComand> self) {
    co_await Seconds{0.25f};
    self->NoticeComplete();
}

}  // namespace nl
