/*
 * Shows a gem reward and pays it out when it is claimed. Awake finds the parts, connects the claim
 * button to GetReward and styles the title and icon; SetReward stores the amount that GetReward
 * later pays. The gems are added in the callback handed to the flight effect, not by the click
 * itself.
 */
#include "ui/Pop1.h"

#include <string>

#include "data/DataMgr.h"
#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/SoundMgr.h"
#include "services/Util.h"
#include "ui/AtlasMgr.h"
#include "ui/UIMgr.h"

namespace nl {

NL_REGISTER_COMPONENT(Pop1, "Pop1", NL_VIEW_BASE_FIELDS(Pop1)
    .Field("reward", &Pop1::reward)
    .Field("multiple", &Pop1::multiple)
    .Field("claimBtn", &Pop1::claimBtn));

void Pop1::Awake() {
    ViewBase::Awake();
    if (Transform* r = transform().Find("root")) root = dynamic_cast<RectTransform*>(r);
    title = GetUIComponent<Text>("title");
    txt1 = GetUIComponent<Text>("txt1");
    img = GetUIComponent<Image>("img");
    if (Button* claim = claimBtn.get()) claim->onClick.AddListener([this] {
        SoundMgr::Instance().PlaySoundFX("011_click");
        GetReward();
    });
    Initialize();
}

void Pop1::Initialize() {
    if (Text* t = title.get()) t->color = Util::ParseHtmlString("#FFFF00");
    if (Image* i = img.get()) {
        // When the atlas returns no sprite, the image keeps the one it has.
        if (auto s2 = AtlasMgr::Instance().GetSprite(AtlasName::atlas_status, "s2")) i->sprite = s2;
        i->SetNativeSize();
        if (auto* rt = dynamic_cast<RectTransform*>(&i->transform())) Util::SetSprite(*rt, "W", 250);
    }
}

void Pop1::SetReward(int r) {
    reward = r;
    if (Text* t = txt1.get()) t->text = std::to_string(r);
}

void Pop1::OpenUI(const std::vector<std::any>& args) {
    ViewBase::OpenUI(args);
    SoundMgr::Instance().PlaySoundFX("PopupOpen");
    // Done on each opening, because a sibling added since the last one would be drawn above this
    // view.
    transform().SetAsLastSibling();
}

void Pop1::GetReward() {
    // The callbacks capture the amount and not the view, which may be closed before they run.
    const int gems = reward;
    // A multiple of 0 or 1 pays the plain reward; from 2 up it is multiplied, so 50 gems with a
    // multiple of 3 pay 150.
    if (multiple < 2) {
        const Vec3 to = GameManager::gemTr ? GameManager::gemTr->position() : Vec3(0);
        UIMgr::Instance().FlySingleJB(AssetsState::Gem, Vec3(0), to, false, [gems] {
            if (Player_Data* p = DataMgr::Instance().playerData.get()) p->AddGem(gems, false);
        });
        // Closes without waiting for the callback, which needs nothing from the view.
        CloseUI(true);
        return;
    }
    const int total = gems * multiple;
    UIMgr::Instance().FlyAssets(AssetsState::Gem, Vec3(0), [total] {
        if (Player_Data* p = DataMgr::Instance().playerData.get()) p->AddGem(total, true);
    });
}

void Pop1::OnClickBUt(const std::string& btnName) {
    // Other names are ignored; the claim button works through its own listener from Awake.
    if (btnName != "closeBtn") return;
    SoundMgr::Instance().PlaySoundFX("PopupCloseButton");
    CloseUI(true);
}

}  // namespace nl
