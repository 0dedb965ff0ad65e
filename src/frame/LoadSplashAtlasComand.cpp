/*
 * Registers the asset type before requesting the atlas source, since the load is typed on it. The
 * loaded source goes to AtlasMgr first; a routine on RoutineMgr then delays completion.
 */
#include "frame/LoadSplashAtlasComand.h"

#include "content/AALoadMgr.h"
#include "frame/RoutineMgr.h"
#include "ui/AtlasMgr.h"
#include "ui/SOAtlasSource.h"

namespace nl {

void LoadSplashAtlasComand::OnExecute() {
    SetLoadingText("Game resources loading ......2");
    SOAtlasSource::RegisterAssetType();
    // The load callback and the routine share ownership, which keeps the command alive until
    // NoticeComplete.
    auto self = std::static_pointer_cast<LoadSplashAtlasComand>(shared_from_this());
    AALoadMgr::Instance().LoadAssetAsync<SOAtlasSource>(
        kAtlasSourceAddress, std::function<void(std::shared_ptr<SOAtlasSource>)>([self](std::shared_ptr<SOAtlasSource> source) {
            AtlasMgr::Instance().SetAtlasSource(std::move(source));
            SetLoadingProcess(1);
            RoutineMgr::Instance().StartCoroutine(FinishAfterPause(self));
        }));
}

Routine LoadSplashAtlasComand::FinishAfterPause(std::shared_ptr<LoadSplashAtlasComand> self) {
    co_await Seconds{0.25f};
    self->NoticeComplete();
}

}  // namespace nl
