#pragma once
// The base of the views UIMgr opens. When created it indexes its own widgets: every button,
// image, text, toggle, slider, scroll view and input field whose object's name starts with "#"
// is filed under the rest of the name (one name can hold several components), buttons report
// their clicks to OnClickBUt(name) and toggles their changes to OnValueChanged(name, isOn).
// Opening and closing play the animation the view's asset chose on its `root`:
//
//   kind           opening                                       closing
//   Center_Pop     scale 0 -> 1 in 0.25 s, back-out, unscaled     -> (0.75, 0.75, 1) in 0.2 s, unscaled
//   Left_Slider    from (-width, 0), x -> 0 in 0.25 s, back-out   x -> -width in 0.25 s
//   Right_Slider   from (+width, 0)                               x -> +width
//   Top_Slider     from (0, +height), y -> 0                      y -> +height
//   Down_Slider    from (0, -height)                              y -> -height
//   Alpha_Gradual  the root's canvas group -> alpha 1 in 0.25 s   -> alpha 0 in 0.5 s
//   None           scale 1 at once                                scale 1 at once
//
// Widths and heights are the canvas's (the whole screen in canvas units). A view without a
// `root` opens and closes at once.

#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "services/Debugger.h"
#include "ui/View_DGAnimation.h"
#include "ui/UI_Node_Layer.h"

namespace nl {

class RectTransform;

class ViewBase : public Behaviour {
public:
    /// How the view comes in and goes out (set in the view's asset).
    View_DGAnimation animType_In = View_DGAnimation::None;
    View_DGAnimation animType_Out = View_DGAnimation::None;
    /// The name UIMgr registered the view under.
    std::string objName;
    /// Widget name (without "#") -> the UI components found under it, in collection order.
    std::map<std::string, std::vector<ObjRef<Component>>> uiComponentsDic;
    /// The part of the view that moves, scales or fades (set in the asset; optional).
    ObjRef<RectTransform> root;
    /// Runs when the current open or close animation ends.
    std::function<void()> tweenAinmComplete_cb;

    /// Collects the widgets.
    void Awake() override;
    /// TweenAnimInit: the start pose of the opening animation.
    void OnEnable() override;
    /// Fades "#ZOZ_BG" in and plays the opening animation.
    virtual void OpenUI(const std::vector<std::any>& args);
    /// Hides the view (it stays registered) or, with `_destroy`, unregisters and releases it;
    /// after the closing animation when there is one.
    virtual void CloseUI(bool _destroy);
    /// Moves the view under the layer node (the canvas for None), last among its siblings if asked.
    virtual void SetUI_Node_Layer(UI_Node_Layer _layer, bool setAsLastSibling);
    /// Stores `_cb` and plays the opening (`_open`) or closing animation, or runs `_cb` at once
    /// without a root.
    virtual void TweenAnim(bool _open, std::function<void()> _cb);
    virtual void AdvAssemblyDisplay() {}
    virtual void Initialize() {}
    /// A "#" button was clicked.
    virtual void OnClickBUt(const std::string& btnName) { (void)btnName; }
    /// A "#" toggle changed.
    virtual void OnValueChanged(const std::string& toggleName, bool value) {
        (void)toggleName;
        (void)value;
    }
    virtual void UIIphoneXRectLayout() {}
    /// Kills the root's tweens without completing them.
    void OnDestroy() override;

    /// The first component of kind T filed under `objNamer`; null (logged "对象不存在 " + name
    /// when the name is unknown) otherwise.
    template <class T>
    T* GetUIComponent(const std::string& objNamer) const {
        auto it = uiComponentsDic.find(objNamer);
        if (it == uiComponentsDic.end()) {
            ZOZ::Debugger::Log("对象不存在 " + objNamer);
            return nullptr;
        }
        for (const auto& c : it->second)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// Files every component of kind T under the view whose object's name starts with "#".
    template <class T>
    void FindChildrenComponent() {
        for (T* c : GetComponentsInChildren<T>(true)) FileWidget(*c);
    }
    /// Logs each entry as "KEY: {0},VALUE: {1}".
    void Print_UIComponentsDic() const;
    /// Runs `tweenAinmComplete_cb` if set.
    void TweenAinmComplete();
    /// Plays the opening or closing animation on `root`.
    void TweenViewAnim(bool _open);

protected:
    /// The view's own "#ZOZ_BG" backdrop child, or null.
    GameObject* Backdrop() const;

private:
    void FileWidget(Component& c);
    Vec2 CanvasSize() const;
};

/// The serialised fields every view shares, for the views' registrations:
/// NL_REGISTER_COMPONENT(SettingView, "SettingView", NL_VIEW_BASE_FIELDS(SettingView) .Field(...)).
#define NL_VIEW_BASE_FIELDS(Type)                                                                       \
    .Field("animType_In", &Type::animType_In).Field("animType_Out", &Type::animType_Out).Field("root", &Type::root)

NL_COMPONENT_ANCHOR(ViewBase);

}  // namespace nl
