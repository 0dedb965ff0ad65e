/*
 * Shows one picture notice. Init sets the sprite and starts the fade and the pop-in, and after a
 * hold its sequence calls RemoveMe, which shrinks the image and disables it. The object itself
 * stays, so Init can show another sprite later.
 */
#include "ui/TipsShow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace nl {

NL_REGISTER_COMPONENT(TipsShow, "TipsShow", .Field("img", &TipsShow::img).Field("sprs", &TipsShow::sprs));

void TipsShow::Awake() {
    if (!img) img = GetComponent<Image>();
}

void TipsShow::Init(int sprIndex) {
    Image* image = img.get();
    if (!image) return;
    // A bad index is logged and leaves the notice as it was; with three sprites, 0 to 2 are valid.
    if (sprIndex < 0 || sprIndex >= int(sprs.size())) {
        Log::Warning("TipsShow " + name() + ": no sprite " + std::to_string(sprIndex));
        return;
    }
    image->SetSprite(sprs[size_t(sprIndex)]);
    image->SetNativeSize();
    transform().SetAsLastSibling();
    Transform& t = image->transform();
    // Ends tweens held on this transform, such as the shrink started by RemoveMe, before the scale
    // is reset.
    DOTween::Kill(static_cast<const void*>(&t));
    t.SetLocalScale(Vec3(0));
    // RemoveMe leaves the image disabled, so it has to be switched on for the next notice.
    image->SetEnabled(true);
    DOFade(*image, 1, 0.4f);
    ObjRef<TipsShow> self(this);
    auto seq = DOTween::Sequence();
    seq->Append(DOScale(t, Vec3(1, 1, 0), 0.6f)->SetEase(Ease::OutBack));
    seq->AppendInterval(0.5f);
    seq->AppendCallback([self] {
        if (TipsShow* s = self.get()) s->RemoveMe();
    });
    seq->SetLink(&gameObject());
}

void TipsShow::RemoveMe() {
    Image* image = img.get();
    if (!image) return;
    ObjRef<Image> imageRef(image);
    DOScale(image->transform(), Vec3(0.75f, 0.75f, 0), 0.3f)->OnComplete([imageRef] {
        if (Image* i = imageRef.get()) i->SetEnabled(false);
    });
}

}  // namespace nl
