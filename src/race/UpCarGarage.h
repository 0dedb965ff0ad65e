#pragma once
// The repair station's showroom: it spawns the player's current car model on show, drives it in
// when the station opens, stages the star-up (into the workshop, door down, a fresh model of the
// new star, door up, out again) and fires the celebration after an upgrade. One per repair station
// scene; its points, camera poses, door, characters and effect are set in the scene.
//
//   created -> camera at cam1 -> car spawned at a2Point -> driving to a1Point -> idle
//   star-up: idle -> into the workshop -> door closing -> swap -> door opening (after 0.5 s)
//            -> out to a1Point -> idle

#include <functional>

#include "frame/SingtonObjMgr.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"

namespace nl {

class Animator;
class Camera;
class Canvas;
class GarageCar;

class UpCarGarage : public SingtonObjMgr<UpCarGarage> {
public:
    /// Address of the upgrade view made on `ui_canvas` when the scene sets none.
    static constexpr const char* kViewAddress = "view2d/U_GarageUp.prefab";
    /// World heights of the workshop door, m.
    static constexpr float kDoorClosedY = 0.0f;
    static constexpr float kDoorOpenY = 3.8f;

    ObjRef<Transform> a1Point;  ///< the display spot in front of the camera
    ObjRef<Transform> a2Point;  ///< where the car stands before driving in
    ObjRef<Transform> a3Point;  ///< the spot inside the workshop (its rotation is the car's there)
    ObjRef<Transform> cam1, cam2;  ///< the two camera poses
    ObjRef<Camera> cam;            ///< the station camera
    ObjRef<GarageCar> currentCar;  ///< the car on show
    ObjRef<GameObject> upFx;       ///< the upgrade effect
    ObjRef<Transform> door1;       ///< the workshop door, moved vertically
    ObjRef<Animator> anim1, anim2; ///< the two characters ("celebrate" state and trigger)
    ObjRef<Behaviour> u_GarageUp;  ///< the garage upgrade view
    ObjRef<Canvas> ui_canvas;      ///< the station's canvas

    /// Camera to `cam1` (0) or `cam2` (any other), spawn the car, drive it from `a2Point` to `a1Point`.
    void ShowCar(int camPosIndex);
    /// Loads the current car's model by address under the station, strips it for show, adds
    /// GarageCar, makes it `currentCar` and calls `cb` (also when the model cannot be loaded, with
    /// no car on show, so a staging waiting on it ends). Logs "SpawnCar==========".
    void SpawnCar(std::function<void()> cb);
    /// The star-up staging, then `cb`.
    void UpInGrade(std::function<void()> cb);
    /// Restarts the upgrade effect and has each character celebrate (unless it already does).
    void ShowUpFx();
    /// Gives back the loaded "Toast" asset.
    void Release();

    /// Makes the upgrade view on the canvas when the scene has none.
    void Awake() override;
    /// ShowCar(0).
    void Start() override;

private:
    void Swap(std::function<void()> cb);
};

NL_COMPONENT_ANCHOR(UpCarGarage);

}  // namespace nl
