/*
 * Finds or makes the game's one canvas and places views, toasts, reward icons and the loading
 * screen on it. Create fills the canvas and layer references the other methods read, so it runs
 * from the constructor and again at the end of ResetState. OpenByName takes a view's name through
 * loadingUIs into uiDic, and RemoveUI drops it when the view is destroyed on closing. Toasts and
 * single icons come from object pools built under the canvas on first use. Objects are held
 * through ObjRef, which reads as null once the object is destroyed, so a lost pool or view is made
 * anew.
 */
#include "ui/UIMgr.h"

#include <cmath>

#include "content/AALoadMgr.h"
#include "data/FixedMult.h"
#include "frame/BaseSceneCtrl.h"
#include "platform/content/ContentStore.h"
#include "platform/content/PrefabAsset.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ObjectsPool.h"
// Every component the canvas, view and effect assets name, so that each program using the
// manager knows them all.
#include "ui/AdjustTextSizeByText.h"
#include "ui/AutoScroll.h"
#include "ui/BannerSafeArea.h"
#include "ui/BtnClickEvent.h"
#include "ui/CanvasMgr.h"
#include "ui/CornerMarkerPrompt.h"
#include "ui/CustomBtn.h"
#include "ui/FlyInAsset.h"
#include "ui/Flytxt.h"
#include "ui/InexactEnunciation.h"
#include "ui/LoadingView.h"
#include "ui/Pop1.h"
#include "ui/SettingView.h"
#include "ui/SingleFly.h"
#include "ui/StatusBar.h"
#include "ui/TipSlider.h"
#include "ui/TipsShow.h"
#include "ui/Toast.h"
#include "ui/WaitingView.h"
#include "ui/TweenEffects.h"
#include "ui/VirtualListComponent.h"

namespace nl {

UIMgr::UIMgr() {
    // The scene controllers hand their cameras over from now on.
    BaseSceneCtrl::cameraRegistrar = [](GameObject* camera) {
        // An object without a Camera ends up as null here too, and AddOverlayCameraStack then
        // turns uiCamera into a base camera.
        UIMgr::Instance().AddOverlayCameraStack(camera ? camera->GetComponent<Camera>() : nullptr);
    };
    // Localised labels and money amounts write into the label's text.
    FixedMult::textSetter = [](GameObject& go, const std::string& text) {
        Text* label = go.GetComponent<Text>();
        if (label) label->text = text;
        return label != nullptr;
    };
    Create();
}

// Drops the references without destroying the objects, so a canvas that still exists under its
// name is picked up again by Create. The references must be cleared first, because Create leaves
// goldenFingerBtn as it was when the canvas has no such child.
void UIMgr::ResetState() {
    uiDic.clear();
    loadingUIs.clear();
    ui_canvas.reset();
    ui_canvas_tr.reset();
    uiCamera.reset();
    goldenFingerBtn.reset();
    MessageToastPools.reset();
    SingleJBPools.reset();
    bot.reset();
    mid.reset();
    top.reset();
    system.reset();
    toastInterval = 0;
    toastLoading = false;
    loadingView.reset();
    Create();
}

void UIMgr::Create() {
    GameObject* canvasObject = GameObject::Find("ZOZCanvas");
    if (!canvasObject) {
        canvasObject = AALoadMgr::Instance().Instantiate("ZOZCanvas", nullptr);
        // The Find above goes by this name, so a later Create meets this instance instead of
        // making a second canvas.
        if (canvasObject) canvasObject->SetName("ZOZCanvas");
    }
    if (canvasObject && !canvasObject->GetComponent<Canvas>()) {
        Log::Error("UIMgr: the canvas \"ZOZCanvas\" has no Canvas component (its file is damaged)");
        Destroy(canvasObject);
        canvasObject = nullptr;
    }
    if (!canvasObject) {
        // The screens need a canvas to go on: a plain one made here, as the content's one is
        // laid out (four full-screen layers on a 1080×1920 reference).
        Log::Error("UIMgr: no usable canvas \"ZOZCanvas\" in the scene or the content; the screens use a plain built-in one");
        canvasObject = GameObject::CreateWith<RectTransform>("ZOZCanvas");
        canvasObject->AddComponent<Canvas>()->sortingOrder = 10;
        auto* scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = Vec2(1080, 1920);
        scaler->matchWidthOrHeight = 0;
        canvasObject->AddComponent<CanvasMgr>();
        // The names must match the lookups further down, and creation order is sibling order,
        // which leaves SYSTEM last.
        for (const char* layer : {"BOTTOM", "MIDDLE", "TOP", "SYSTEM"}) {
            GameObject* go = GameObject::CreateWith<RectTransform>(layer, &canvasObject->transform());
            auto* rect = static_cast<RectTransform*>(&go->transform());
            rect->SetAnchors(Vec2(0), Vec2(1));
            rect->SetSizeDelta(Vec2(0));
        }
    }
    ui_canvas = canvasObject->GetComponent<Canvas>();
    DontDestroyOnLoad(canvasObject);
    Transform& ct = canvasObject->transform();
    bot = ct.Find("BOTTOM");
    mid = ct.Find("MIDDLE");
    top = ct.Find("TOP");
    system = ct.Find("SYSTEM");
    if (Transform* golden = ct.Find("goldenFingerBtn")) goldenFingerBtn = &golden->gameObject();
    ui_canvas_tr = dynamic_cast<RectTransform*>(&ct);
    if (const CanvasScaler* scaler = canvasObject->GetComponent<CanvasScaler>()) {
        const float refX = scaler->referenceResolution.x, refY = scaler->referenceResolution.y;
        const float w = float(DeviceInfo::ScreenWidth()), h = float(DeviceInfo::ScreenHeight());
        // With a 1080×1920 reference and a 1080×2400 screen this is 1 / (2592000 / 2073600) = 0.8;
        // a screen of the reference's shape gives 1. The tests keep zero sizes out of both
        // divisions, and the field then keeps its earlier value.
        if (refY > 0 && w > 0 && refX * h > 0) canvasMacth = 1.0f / ((refX * h) / (refY * w));
    }
}

void UIMgr::RemoveUI(const std::string& _name) { uiDic.erase(_name); }

// The instance is kept in loadingView and reused by later calls. A failed attempt leaves that
// reference empty, so the next call tries again.
bool UIMgr::ShowLoadingView() {
    if (!loadingView) {
        const std::string address = std::string(PREFAB_PATH) + "LoadingView" + kPrefabSuffix;
        GameObject* go = AALoadMgr::Instance().Instantiate(address, GetNodeLayerRoot(UI_Node_Layer::System));
        if (!go || !go->GetComponent<LoadingView>()) {
            Log::Error("UIMgr: the loading screen " + address + " cannot be made; scenes load without it");
            if (go) Destroy(go);
            return false;
        }
        go->SetName("LoadingView");
        loadingView = go;
    }
    loadingView->transform().SetAsLastSibling();
    loadingView->SetActive(true);
    return true;
}

Transform* UIMgr::GetNodeLayerRoot(UI_Node_Layer _layer) const {
    switch (_layer) {
        case UI_Node_Layer::Top: return top.get();
        case UI_Node_Layer::Mid: return mid.get();
        case UI_Node_Layer::Bot: return bot.get();
        case UI_Node_Layer::System: return system.get();
        case UI_Node_Layer::None: break;
    }
    return ui_canvas ? &ui_canvas->transform() : nullptr;
}

// Three cases: a live registered view is shown again, a name still loading drops the call together
// with its cb, and otherwise the asset is loaded. The args reach the view only on the open that
// loads it.
void UIMgr::OpenByName(const std::string& name, UI_Node_Layer layer, std::vector<std::any> args,
                       std::function<void(ViewBase*)> cb) {
    Transform* parent = GetNodeLayerRoot(layer);
    auto it = uiDic.find(name);
    ViewBase* registered = it != uiDic.end() ? it->second.get() : nullptr;
    if (it != uiDic.end() && !registered) uiDic.erase(it);  // destroyed behind our back: load again
    if (!registered) {
        if (loadingUIs.count(name)) return;
        // Marked before the request, so that a callback running at once would still find the mark
        // to clear.
        loadingUIs.insert(name);
        ObjRef<Transform> parentRef(parent);
        AALoadMgr::Instance().InstantiateAsync(
            PREFAB_PATH + name + kPrefabSuffix, parent,
            [this, name, args, cb](GameObject* go) {
                go->SetName(name);
                go->transform().SetLocalScale(Vec3(1));
                go->transform().SetAsLastSibling();
                ViewBase* view = go->GetComponent<ViewBase>();
                if (!view) {
                    Log::Error("UIMgr: the view asset \"" + name + "\" has no view component");
                    loadingUIs.erase(name);
                    return;
                }
                // CloseUI hands objName to RemoveUI, so it has to equal the uiDic key.
                view->objName = name;
                view->OpenUI(args);
                // Registered only after OpenUI, so GetUI does not find the view from inside its
                // own first OpenUI. Until then the loading mark is what drops a nested open of the
                // same name.
                uiDic[name] = view;
                if (cb) cb(view);
                loadingUIs.erase(name);
            },
            [this, name] {
                // A failed load must not block the next try.
                loadingUIs.erase(name);
            });
        return;
    }
    if (registered->gameObject().activeInHierarchy()) return;
    // Activation comes first: it runs ViewBase::OnEnable, which sets the start pose that the
    // animation of OpenUI then leaves from.
    registered->gameObject().SetActive(true);
    registered->OpenUI({});
    registered->transform().SetParent(parent, true);
    registered->transform().SetAsLastSibling();
    if (cb) cb(registered);
}

// Lets views laid out in the canvas beforehand be found by OpenUI and GetUI, by filing them under
// the same registry name TypeName gives. Views are collected first, then renamed and registered in
// the order found.
void UIMgr::Initializenit() {
    Canvas* canvas = ui_canvas.get();
    if (!canvas) return;
    // Pre-order: each child, then its own subtree, before the next child; inactive ones included.
    std::vector<ViewBase*> found;
    // A std::function, because the lambda calls itself by name. The walk looks at children only,
    // so a view on the canvas object itself is not collected.
    std::function<void(Transform&)> walk = [&](Transform& t) {
        for (int i = 0; i < t.childCount(); ++i) {
            Transform* child = t.GetChild(i);
            for (ViewBase* v : child->gameObject().GetComponents<ViewBase>()) found.push_back(v);
            walk(*child);
        }
    };
    walk(canvas->transform());
    for (ViewBase* view : found) {
        const auto* e = ComponentRegistry::FindByType(typeid(*view));
        const std::string typeName = e ? e->typeName : std::string("ViewBase");
        if (view->gameObject().name() != typeName) view->gameObject().SetName(typeName);
        // An entry whose view was destroyed reads as null and is replaced. Of two live views of
        // one type, the later is renamed but gets neither an entry nor an objName here.
        if (uiDic.count(typeName) && uiDic[typeName]) continue;
        view->objName = typeName;
        uiDic[typeName] = view;
    }
}

void UIMgr::AddOverlayCameraStack(Camera* cam) {
    Camera* ui = uiCamera.get();
    if (!ui) return;
    if (cam) {
        for (const auto& c : cam->cameraStack)
            if (c.get() == ui) return;
        cam->cameraStack.emplace_back(ui);
    } else {
        ui->renderType = CameraRenderType::Base;
    }
}

void UIMgr::ShowGoldenFinger() {
    if (GameObject* golden = goldenFingerBtn.get()) golden->SetActive(true);
}

// The reward effect is decoration: when it cannot be made, whatever waits for its end goes on at once.
static void FlyWithout(const std::function<void()>& cb, const std::string& why) {
    Log::Error("UIMgr: the reward effect FlyInAsset " + why + "; the reward is shown without it");
    if (cb) cb();
}

// Each way of failing ends in FlyWithout, so _cb still runs when there is no canvas, no asset or
// no FlyInAsset component; otherwise the effect receives it.
void UIMgr::FlyAssets(AssetsState _type, const Vec3& _startPos, std::function<void()> _cb) {
    if (!ui_canvas) return FlyWithout(_cb, "has no canvas");
    AALoadMgr::Instance().InstantiateAsync(
        "FlyInAsset", &ui_canvas->transform(),
        [_type, _startPos, _cb](GameObject* go) {
            // Initialize is not given the start point; the object's position carries it, so it is
            // set first.
            go->transform().SetLocalPosition(_startPos);
            if (FlyInAsset* fly = go->GetComponent<FlyInAsset>()) return fly->Initialize(_type, _cb);
            Destroy(go);
            FlyWithout(_cb, "has no FlyInAsset component");
        },
        [_cb] { FlyWithout(_cb, "cannot be made"); });
}

void UIMgr::FlyAssets(AssetsState _type, const Vec2& _startPos, const Vec2& _endPos, std::function<void()> _cb) {
    if (!ui_canvas) return FlyWithout(_cb, "has no canvas");
    AALoadMgr::Instance().InstantiateAsync(
        "FlyInAsset", &ui_canvas->transform(),
        [_type, _startPos, _endPos, _cb](GameObject* go) {
            go->transform().SetLocalPosition(Vec3(_startPos, 0));
            if (FlyInAsset* fly = go->GetComponent<FlyInAsset>()) return fly->Initialize(_type, Vec3(_endPos, 0), _cb);
            Destroy(go);
            FlyWithout(_cb, "has no FlyInAsset component");
        },
        [_cb] { FlyWithout(_cb, "cannot be made"); });
}

// The pool is built on the first call, and again if its holder was destroyed. _cb goes to the
// SingleFly alone and is not run on the early returns.
void UIMgr::FlySingleJB(AssetsState _type, const Vec3& _startPos, const Vec3& _endPos, bool _rot, std::function<void()> _cb) {
    if (!ui_canvas) return;
    if (!SingleJBPools) {
        GameObject* holder = GameObject::CreateWith<RectTransform>("SingleJBPools", &ui_canvas->transform());
        holder->transform().SetLocalScale(Vec3(1));
        ObjectsPool* pool = holder->AddComponent<ObjectsPool>();
        auto tmpl = ContentStore::LoadResource<PrefabAsset>("SingleFly");
        if (!tmpl) Log::Error("UIMgr: the built-in resource \"SingleFly\" is missing");
        pool->SetInit(tmpl, 2);
        pool->Initialize();
        SingleJBPools = pool;
    }
    GameObject* item = SingleJBPools->GetObject();
    if (!item) return;
    item->transform().SetParent(&SingleJBPools->transform());
    // World position, set after the parent so that the move under the pool cannot shift it; a
    // reused item would otherwise start where it last stood.
    item->transform().SetPosition(_startPos);
    if (SingleFly* fly = item->GetComponent<SingleFly>()) fly->Init(_type, _endPos, _rot, _cb);
}

// A message at 10.0 s sets the limit to 10.5: one at 10.3 is dropped without moving the limit, one
// at 10.5 passes. The limit is taken before the pool is checked, so a message dropped during
// loading uses it up too.
void UIMgr::Toast(const std::string& desc) {
    const float now = Time::unscaledTime();
    if (now < toastInterval) return;
    toastInterval = now + 0.5f;
    if (MessageToastPools) {
        StartToast(desc);
        return;
    }
    if (toastLoading || !ui_canvas) return;
    toastLoading = true;
    GameObject* holder = GameObject::CreateWith<RectTransform>("MessageToastPools", &ui_canvas->transform());
    holder->transform().SetLocalPosition(Vec3(0));
    holder->transform().SetLocalScale(Vec3(1));
    ObjectsPool* pool = holder->AddComponent<ObjectsPool>();
    // The holder may be destroyed while the template loads, so the callback checks a reference
    // instead of keeping the raw pointer. MessageToastPools is set only after Initialize, which
    // keeps toasts off an unfinished pool.
    ObjRef<ObjectsPool> poolRef(pool);
    ContentStore::LoadAssetAsync<PrefabAsset>("Toast").Completed([this, poolRef, desc](const ContentHandle& h) {
        // Cleared before any return, or one failed load would block all later toasts.
        toastLoading = false;
        auto asset = h.Result<PrefabAsset>();
        if (h.Status() != AsyncOperationStatus::Succeeded || !asset) {
            // Logged, and the next toast tries again.
            Log::Warning("Toast 资源加载失败: " + h.OperationException());
            if (ObjectsPool* p = poolRef.get()) Destroy(&p->gameObject());
            return;
        }
        ObjectsPool* p = poolRef.get();
        if (!p) return;
        p->SetInit(std::shared_ptr<const PrefabAsset>(asset), 2);
        p->Initialize();
        MessageToastPools = p;
        StartToast(desc);
    });
}

void UIMgr::Toast(const std::string& desc, bool isQueue) {
    (void)desc;
    (void)isQueue;
}

void UIMgr::StartToast(const std::string& desc) {
    ObjectsPool* pool = MessageToastPools.get();
    if (!pool) return;
    GameObject* item = pool->GetObject();
    if (!item) return;
    item->transform().SetParent(&pool->transform(), false);
    // The class needs its namespace here, since inside UIMgr the plain name Toast means the member
    // function.
    if (nl::Toast* toast = item->GetComponent<nl::Toast>()) toast->Init(desc, pool);
}

}  // namespace nl
