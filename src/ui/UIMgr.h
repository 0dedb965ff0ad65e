#pragma once
// The game's one screen-space canvas ("ZOZCanvas", kept across scene loads) and what is placed on
// it at run time: the four layer nodes, the views opened by type, the toasts and the flying
// reward icons.
//
// A view type goes: not loaded -> loading (its name in `loadingUIs`; more opens are dropped)
// -> registered and shown -> hidden (inactive, still registered) -> shown again (the same
// instance) ... -> destroyed (unregistered; the next open loads a new one). Views load from
// "view2d/" + type name + ".prefab".
//
// Toasts: at most one starts per 0.5 s of unscaled time; messages in between are dropped.

#include <any>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "content/AALoadMgr.h"
#include "data/AssetsState.h"
#include "frame/SingtonMgr.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ObjRef.h"
#include "ui/UI_Node_Layer.h"
#include "ui/ViewBase.h"

namespace nl {

class Camera;
class Canvas;
class ObjectsPool;
class RectTransform;

class UIMgr : public SingtonMgr<UIMgr> {
public:
    static constexpr const char* PREFAB_PATH = "view2d/";
    /// The object-template suffix of view addresses.
    static constexpr const char* kPrefabSuffix = ".prefab";

    ObjRef<Canvas> ui_canvas;
    ObjRef<RectTransform> ui_canvas_tr;
    /// Registered views by type name.
    std::map<std::string, ObjRef<ViewBase>> uiDic;
    /// Type names whose view is loading.
    std::set<std::string> loadingUIs;
    /// A camera that draws the UI (the game assigns none: the canvas draws over the picture).
    ObjRef<Camera> uiCamera;
    /// 1 / ((refX × H) / (refY × W)), worked out at creation; nothing reads it.
    float canvasMacth = 0;
    ObjRef<GameObject> goldenFingerBtn;
    ObjRef<ObjectsPool> MessageToastPools;
    ObjRef<ObjectsPool> SingleJBPools;
    ObjRef<Transform> bot, mid, top, system;
    /// Unscaled time before which a new toast is dropped, s.
    float toastInterval = 0;
    /// The toast template is loading.
    bool toastLoading = false;
    /// The loading screen shown between scenes (made on first use).
    ObjRef<GameObject> loadingView;

    Transform* Bot() const { return bot.get(); }
    Transform* Mid() const { return mid.get(); }
    Transform* Top() const { return top.get(); }
    Transform* System() const { return system.get(); }

    /// Shows the view of kind T under the layer's node, loading it on first use; `_cb` gets the
    /// view (not for an open dropped while it loads or of a view already shown).
    template <class T>
    void OpenUI(std::function<void(T*)> _cb = nullptr, UI_Node_Layer _layer = UI_Node_Layer::Mid,
                std::vector<std::any> args = {}) {
        const std::string name = TypeName<T>();
        OpenByName(name, _layer, std::move(args), [_cb](ViewBase* view) {
            if (_cb) _cb(dynamic_cast<T*>(view));
        });
    }
    /// Hides the registered view of kind T, or destroys it with `_destroy`.
    template <class T>
    void CloseUI(bool _destroy = false) {
        auto it = uiDic.find(TypeName<T>());
        if (it != uiDic.end())
            if (ViewBase* view = it->second.get()) view->CloseUI(_destroy);
    }
    /// The registered view of kind T, or null.
    template <class T>
    T* GetUI() const {
        auto it = uiDic.find(TypeName<T>());
        return it == uiDic.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    /// Drops the registration under `_name` (a view destroying itself).
    void RemoveUI(const std::string& _name);
    /// Top, Mid, Bot, System -> their node; anything else -> the canvas.
    Transform* GetNodeLayerRoot(UI_Node_Layer _layer) const;
    /// Shows the loading screen (view2d/LoadingView.prefab, on the SYSTEM layer over every scene)
    /// while the game loads its next scene; it hides itself once its bar has run to the end after
    /// "progressComplete_Event". False, with an error line, when it cannot be made.
    bool ShowLoadingView();
    /// Registers every view already under the canvas (the first of a type wins).
    void Initializenit();
    /// Puts `uiCamera` on `cam`'s overlay stack (once); with no camera makes `uiCamera` a base
    /// camera. Nothing without a `uiCamera`.
    void AddOverlayCameraStack(Camera* cam);
    /// Shows `goldenFingerBtn`.
    void ShowGoldenFinger();
    /// A burst of reward icons flying into the currency bar, from a local position on the canvas.
    void FlyAssets(AssetsState _type, const Vec3& _startPos, std::function<void()> _cb);
    /// The same between two local positions.
    void FlyAssets(AssetsState _type, const Vec2& _startPos, const Vec2& _endPos, std::function<void()> _cb);
    /// One icon from one world point to another (spinning with `_rot`).
    void FlySingleJB(AssetsState _type, const Vec3& _startPos, const Vec3& _endPos, bool _rot, std::function<void()> _cb);
    /// A short message rising over the screen.
    void Toast(const std::string& desc);
    /// Does nothing (the queued form is not used).
    void Toast(const std::string& desc, bool isQueue);

    /// The registered component type name of T (its content name).
    template <class T>
    static std::string TypeName() {
        const auto* e = ComponentRegistry::FindByType(typeid(T));
        return e ? e->typeName : std::string(typeid(T).name());
    }
    /// Forgets everything and finds or makes the canvas again (after an engine reset: tests).
    void ResetState();

private:
    friend class SingtonMgr<UIMgr>;
    UIMgr();
    void Create();
    void OpenByName(const std::string& name, UI_Node_Layer layer, std::vector<std::any> args,
                    std::function<void(ViewBase*)> cb);
    void StartToast(const std::string& desc);
};

}  // namespace nl
