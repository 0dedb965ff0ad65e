/*
 * Gives each view its widget index and its opening and closing animation. Awake files the widgets
 * and OnEnable puts the root in its start pose; OpenUI, and CloseUI when it has an animation, then
 * go through TweenAnim, TweenViewAnim and TweenAinmComplete. These share one callback slot, so the
 * latest animation decides what happens at the end. Hiding or releasing the view is the closing
 * callback, run when the tween ends or at once when there is nothing to animate. Derived views
 * receive clicks and toggle changes through virtual methods.
 */
#include "ui/ViewBase.h"

#include "content/AALoadMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/SoundMgr.h"
#include "ui/UIMgr.h"
#include "platform/ui/UiTweens.h"

namespace nl {

NL_REGISTER_COMPONENT(ViewBase, "ViewBase", NL_VIEW_BASE_FIELDS(ViewBase));

// Runs before OnEnable, which looks the backdrop up in the index. The order of the passes is the
// order inside a key: an object "#Close" with a Button and an Image gives "Close" -> Button,
// Image.
void ViewBase::Awake() {
    FindChildrenComponent<Button>();
    FindChildrenComponent<Image>();
    FindChildrenComponent<Text>();
    FindChildrenComponent<Toggle>();
    FindChildrenComponent<Slider>();
    FindChildrenComponent<ScrollRect>();
    FindChildrenComponent<InputField>();
}

void ViewBase::FileWidget(Component& c) {
    const std::string& objectName = c.gameObject().name();
    if (objectName.empty() || objectName[0] != '#') return;
    const std::string key = objectName.substr(1);
    if (auto* button = dynamic_cast<Button*>(&c)) {
        button->onClick.AddListener([this, key] {
            SoundMgr::Instance().PlaySoundFX("011_click");
            OnClickBUt(key);
        });
    } else if (auto* toggle = dynamic_cast<Toggle*>(&c)) {
        toggle->onValueChanged.AddListener([this, key](bool isOn) { OnValueChanged(key, isOn); });
    }
    uiComponentsDic[key].emplace_back(&c);
}

void ViewBase::Print_UIComponentsDic() const {
    for (const auto& [key, list] : uiComponentsDic) {
        std::string value;
        for (const auto& c : list) {
            if (!value.empty()) value += ",";
            const ComponentRegistry::Entry* e = nullptr;
            // A destroyed widget and an unregistered type both print as "?".
            if (c) {
                const auto& component = *c;
                e = ComponentRegistry::FindByType(typeid(component));
            }
            value += e ? e->typeName : std::string("?");
        }
        Log::Debug("KEY: " + key + ",VALUE: " + value);
    }
}

// OnEnable and OpenUI ask this before GetUIComponent, so a view without a backdrop does not log an
// unknown name each time it opens.
GameObject* ViewBase::Backdrop() const {
    Transform* bg = transform().Find("#ZOZ_BG");
    return bg ? &bg->gameObject() : nullptr;
}

Vec2 ViewBase::CanvasSize() const {
    if (Canvas* canvas = Canvas::Of(transform()))
        if (RectTransform* rt = canvas->rectTransform()) return Vec2(rt->rect().width, rt->rect().height);
    return Vec2(float(DeviceInfo::ScreenWidth()), float(DeviceInfo::ScreenHeight()));
}

void ViewBase::OnEnable() {
    // TweenAnimInit: the start pose of the opening animation.
    if (Backdrop())
        if (Image* bg = GetUIComponent<Image>("ZOZ_BG")) bg->color = Color(0, 0, 0, 0);
    RectTransform* r = root.get();
    if (!r) return;
    const Vec2 screen = CanvasSize();
    switch (animType_In) {
        case View_DGAnimation::Center_Pop: r->SetLocalScale(Vec3(0)); break;
        case View_DGAnimation::Left_Slider: r->SetAnchoredPosition(Vec2(-screen.x, 0)); break;
        case View_DGAnimation::Right_Slider: r->SetAnchoredPosition(Vec2(screen.x, 0)); break;
        case View_DGAnimation::Top_Slider: r->SetAnchoredPosition(Vec2(0, screen.y)); break;
        case View_DGAnimation::Down_Slider: r->SetAnchoredPosition(Vec2(0, -screen.y)); break;
        case View_DGAnimation::Alpha_Gradual:
        case View_DGAnimation::None: break;
    }
}

void ViewBase::OpenUI(const std::vector<std::any>& args) {
    (void)args;
    // SetUpdate(true) runs the fade on unscaled time, so it also works at time scale 0.
    if (Backdrop())
        if (Image* bg = GetUIComponent<Image>("ZOZ_BG")) DOFade(*bg, 0.75f, 0.2f)->SetUpdate(true);
    TweenAnim(true, nullptr);
}

void ViewBase::CloseUI(bool _destroy) {
    // A reference rather than this, as the view may be destroyed before the closing tween ends.
    ObjRef<ViewBase> self(this);
    auto finish = [self, _destroy] {
        ViewBase* view = self.get();
        if (!view) return;
        if (!_destroy) {
            view->gameObject().SetActive(false);
            return;
        }
        // Unregistered while the view is alive, since objName is read from it.
        UIMgr::Instance().RemoveUI(view->objName);
        AALoadMgr::Instance().ReleaseInstance(&view->gameObject());
    };
    if (root && animType_Out != View_DGAnimation::None) {
        TweenAnim(false, finish);
    } else {
        finish();
    }
}

void ViewBase::SetUI_Node_Layer(UI_Node_Layer _layer, bool setAsLastSibling) {
    transform().SetParent(UIMgr::Instance().GetNodeLayerRoot(_layer));
    if (setAsLastSibling) transform().SetAsLastSibling();
}

// The callback is stored before the animation starts, because None finishes inside the call.
// Storing replaces the earlier one: an open during a close sets null, and the pending hide or
// release no longer happens.
void ViewBase::TweenAnim(bool _open, std::function<void()> _cb) {
    tweenAinmComplete_cb = std::move(_cb);
    if (root) {
        TweenViewAnim(_open);
    } else {
        TweenAinmComplete();
    }
}

// The slot stays filled after the call, until the next TweenAnim. Calling a copy keeps the running
// function alive if it sets the slot again.
void ViewBase::TweenAinmComplete() {
    if (tweenAinmComplete_cb) {
        auto cb = tweenAinmComplete_cb;  // the action may open or close the view again
        cb();
    }
}

void ViewBase::TweenViewAnim(bool _open) {
    RectTransform* r = root.get();
    if (!r) return;
    // A new animation takes over from one still running (a close caught by a quick re-open).
    DOTween::Kill(static_cast<const void*>(static_cast<Transform*>(r)));
    ObjRef<ViewBase> self(this);
    auto done = [self] {
        if (ViewBase* v = self.get()) v->TweenAinmComplete();
    };
    const View_DGAnimation kind = _open ? animType_In : animType_Out;
    const Vec2 screen = CanvasSize();
    switch (kind) {
        case View_DGAnimation::Center_Pop:
            // The start pose is set again because a killed tween may have left the root halfway,
            // with no new OnEnable.
            if (_open) {
                r->SetLocalScale(Vec3(0));
                DOScale(*r, 1.0f, 0.25f)->SetEase(Ease::OutBack)->SetUpdate(true)->OnComplete(done);
            } else {
                DOScale(*r, Vec3(0.75f, 0.75f, 1), 0.2f)->SetUpdate(true)->OnComplete(done);
            }
            break;
        case View_DGAnimation::Left_Slider:
        case View_DGAnimation::Right_Slider: {
            // For a canvas 1080 wide, Left_Slider gives -1080 and Right_Slider 1080: the place the
            // root comes from when opening and goes to when closing.
            const float side = kind == View_DGAnimation::Left_Slider ? -screen.x : screen.x;
            if (_open) {
                r->SetAnchoredPosition(Vec2(side, 0));
                // Without SetUpdate(true) the slide follows scaled time, unlike Center_Pop.
                DOAnchorPosX(*r, 0, 0.25f)->SetEase(Ease::OutBack)->OnComplete(done);
            } else {
                DOAnchorPosX(*r, side, 0.25f)->OnComplete(done);
            }
            break;
        }
        case View_DGAnimation::Top_Slider:
        case View_DGAnimation::Down_Slider: {
            const float side = kind == View_DGAnimation::Top_Slider ? screen.y : -screen.y;
            if (_open) {
                r->SetAnchoredPosition(Vec2(0, side));
                DOAnchorPosY(*r, 0, 0.25f)->SetEase(Ease::OutBack)->OnComplete(done);
            } else {
                DOAnchorPosY(*r, side, 0.25f)->OnComplete(done);
            }
            break;
        }
        case View_DGAnimation::Alpha_Gradual: {
            CanvasGroup* group = r->gameObject().GetComponent<CanvasGroup>();
            if (!group) {
                Log::Warning("View " + name() + ": Alpha_Gradual needs a canvas group on its root");
                // Completing at once lets a close still hide or release the view.
                done();
                break;
            }
            DOFade(*group, _open ? 1.0f : 0.0f, _open ? 0.25f : 0.5f)->OnComplete(done);
            break;
        }
        case View_DGAnimation::None:
            r->SetLocalScale(Vec3(1));
            done();
            break;
    }
}

void ViewBase::OnDestroy() {
    // Tweens are keyed by the Transform address; a RectTransform pointer turned straight into
    // void* need not be the same address. Killed tweens do not call done.
    if (RectTransform* r = root.get()) DOTween::Kill(static_cast<const void*>(static_cast<Transform*>(r)));
}

}  // namespace nl
