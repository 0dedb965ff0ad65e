/*
 * Stages the garage scene, where the player's car is shown and later exchanged behind a door.
 * Start sets the camera and spawns a car that heads from a2Point to a1Point. UpInGrade runs the
 * exchange as a chain of callbacks: the car goes to a3Point, the door closes, Swap replaces the
 * model, the door opens and the new car moves out. The steps share currentCar and look the garage
 * up again through an ObjRef, as it may be gone by then. The model follows the player data at
 * spawn time, so a new choice must be stored there before Swap runs.
 */
#include "race/UpCarGarage.h"

#include "content/AALoadMgr.h"
#include "data/DataMgr.h"
#include "data/Player_Data.h"
#include "frame/GameManager.h"
#include "frame/RepairStation_SceneCtrl.h"  // with the other components of the station scene
#include "platform/anim/Animator.h"
#include "platform/content/PrefabAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Canvas.h"
#include "race/BuyCarGarage.h"
#include "race/CarRace.h"
#include "race/GarageCar.h"
#include "race/RaceTuning.h"
#include "services/Debugger.h"

namespace nl {

NL_REGISTER_COMPONENT(UpCarGarage, "UpCarGarage",
                      .Field("a1Point", &UpCarGarage::a1Point)
                      .Field("a2Point", &UpCarGarage::a2Point)
                      .Field("a3Point", &UpCarGarage::a3Point)
                      .Field("cam1", &UpCarGarage::cam1)
                      .Field("cam2", &UpCarGarage::cam2)
                      .Field("cam", &UpCarGarage::cam)
                      .Field("upFx", &UpCarGarage::upFx)
                      .Field("door1", &UpCarGarage::door1)
                      .Field("anim1", &UpCarGarage::anim1)
                      .Field("anim2", &UpCarGarage::anim2)
                      .Field("ui_canvas", &UpCarGarage::ui_canvas));

namespace {

constexpr const char* kCelebrate = "celebrate";

// A missing point leaves the car where it was spawned.
void PlaceAt(Transform& car, const Transform* point, bool withRotation) {
    if (!point) return;
    car.SetPosition(point->position());
    if (withRotation) car.SetRotation(point->rotation());
}

}  // namespace

void UpCarGarage::Awake() {
    // A view already assigned is kept, and without a canvas none is made; Start treats only a
    // canvas without a view as a failure.
    if (u_GarageUp || !ui_canvas) return;
    if (GameObject* view = AALoadMgr::Instance().Instantiate(kViewAddress, &ui_canvas->transform()))
        u_GarageUp = view->GetComponent<Behaviour>();
}

void UpCarGarage::Start() {
    if (!u_GarageUp && ui_canvas) {
        // Without its view nobody could leave the garage: the next level comes at once.
        Log::Error(std::string("UpCarGarage: ") + kViewAddress + " cannot be made or holds no view (see the lines above); going on to the next level");
        if (GameManager* gm = GameManager::InstanceIfAny()) {
            gm->currentState = IngameState::Ingame_None;
            Release();
            gm->Loading();
        }
        return;
    }
    ShowCar(0);
}

void UpCarGarage::ShowCar(int camPosIndex) {
    // Index 0 selects cam1 and any other value cam2; if that pose is missing the camera stays put.
    if (Camera* c = cam.get())
        if (const Transform* pose = camPosIndex == 0 ? cam1.get() : cam2.get()) {
            c->transform().SetPosition(pose->position());
            c->transform().SetRotation(pose->rotation());
        }
    ObjRef<UpCarGarage> self(this);
    SpawnCar([self] {
        UpCarGarage* g = self.get();
        GarageCar* car = g ? g->currentCar.get() : nullptr;
        // The callback also runs when no car could be spawned, so currentCar has to be checked.
        if (!car) return;
        PlaceAt(car->transform(), g->a2Point.get(), true);
        if (g->a1Point) car->MoveTo(g->a1Point->position());
    });
}

// Spawns the model of the player's current car, or the table's first car when that one is unknown.
// cb runs after currentCar is set, but also when there is no row or the load fails, so callers
// must test currentCar. It is not run if the garage has gone or the model is null when the load
// completes.
void UpCarGarage::SpawnCar(std::function<void()> cb) {
    ZOZ::Debugger::Log("SpawnCar==========");
    const Player_Data* player = DataMgr::Instance().playerData.get();
    const CarsExcelItem* row = player ? RaceTuning::Car(player->currentCar) : nullptr;
    if (!row) {
        Log::Error("UpCarGarage: the current car " + std::to_string(player ? player->currentCar : -1) +
                   " is not in the car table; the first car is shown");
        row = RaceTuning::FirstCar();
    }
    // Still no row after the fallback means the table offers no first car.
    if (!row) {
        if (cb) cb();
        return;
    }
    ObjRef<UpCarGarage> self(this);
    AALoadMgr::Instance().InstantiateAsync(
        row->prefab3d, &transform(),
        [self, cb](GameObject* model) {
            UpCarGarage* g = self.get();
            if (!g || !model) return;
            if (CarRace* race = model->GetComponent<CarRace>()) race->GarageCar();
            model->transform().SetLocalPosition(Vec3(0));
            // Must be set before cb, whose callers read the new car from here.
            g->currentCar = model->AddComponent<GarageCar>();
            if (cb) cb();
        },
        [address = row->prefab3d, cb] {
            // Without a car on show the staging still ends, so the screen does not stay locked.
            Log::Error("UpCarGarage: the car model " + address + " could not be loaded");
            if (cb) cb();
        });
}

void UpCarGarage::UpInGrade(std::function<void()> cb) {
    if (GameObject* fx = upFx.get()) fx->SetActive(false);
    GarageCar* car = currentCar.get();
    // With no car or no grading point there is nothing to stage, so the caller is told at once.
    if (!car || !a3Point) {
        if (cb) cb();
        return;
    }
    ObjRef<UpCarGarage> self(this);
    car->MoveInGrade(*a3Point, [self, cb] {
        UpCarGarage* g = self.get();
        if (!g) return;
        if (Transform* door = g->door1.get())
            DOMoveY(*door, kDoorClosedY, 0.5f)->SetLink(&door->gameObject())->OnComplete([self, cb] {
                if (UpCarGarage* s = self.get()) s->Swap(cb);
            });
        else
            g->Swap(cb);
    });
}

void UpCarGarage::Swap(std::function<void()> cb) {
    // The old model is released through currentCar, so the reset comes after. The reset matters if
    // the next spawn fails: the callback then finds no car and finishes, instead of using the
    // released one.
    if (GarageCar* old = currentCar.get()) AALoadMgr::Instance().ReleaseInstance(&old->gameObject());
    currentCar.reset();
    ObjRef<UpCarGarage> self(this);
    SpawnCar([self, cb] {
        UpCarGarage* g = self.get();
        if (!g) return;
        GarageCar* car = g->currentCar.get();
        if (!car) {
            if (cb) cb();
            return;
        }
        // The new car is put at a3Point before the door starts to open.
        PlaceAt(car->transform(), g->a3Point.get(), true);
        // Shared by the paths with and without a door. It hands cb to the car's move, or runs it
        // directly if the car or a1Point is missing, so the caller still hears the end.
        auto driveOut = [self, cb] {
            UpCarGarage* s = self.get();
            GarageCar* c = s ? s->currentCar.get() : nullptr;
            if (!c || !s->a1Point) {
                if (cb) cb();
                return;
            }
            c->MoveOutGrade(*s->a1Point, cb);
        };
        // With a door the car starts out about 1 s after it is placed, 0.5 s of pause and 0.5 s of
        // opening; without one it starts after the pause. The pause is linked to the garage's
        // object and the opening to the door's.
        DOTween::DelayedCall(0.5f, [self, driveOut] {
            UpCarGarage* s = self.get();
            if (!s) return;
            if (Transform* door = s->door1.get())
                DOMoveY(*door, kDoorOpenY, 0.5f)->SetLink(&door->gameObject())->OnComplete(driveOut);
            else
                driveOut();
        })->SetLink(&g->gameObject());
    });
}

void UpCarGarage::ShowUpFx() {
    GameObject* fx = upFx.get();
    if (!fx) return;
    // Switching off first makes an effect that is still active start again.
    fx->SetActive(false);
    fx->SetActive(true);
    // An animator already in the celebrate state is not triggered a second time.
    for (Animator* a : {anim1.get(), anim2.get()})
        if (a && !a->IsInState(kCelebrate)) a->SetTrigger(kCelebrate);
}

void UpCarGarage::Release() { AALoadMgr::Instance().Release<PrefabAsset>("Toast"); }

}  // namespace nl
