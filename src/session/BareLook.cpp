/*
 * Turns a race that is already set up into a plain one by editing its live scene objects. Apply
 * needs the level and does nothing without it; cars, camera rig and finish marker are each
 * optional. It hides the dressing, swaps meshes and materials on tagged obstacles, adds finish
 * posts, boxes the player's and rivals' cars, and last resets lighting and sky colours.
 */
#include "session/BareLook.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/Game_SceneCtrl.h"
#include "race/Level.h"
#include "race/RacerCamera.h"

namespace nl {

namespace {

// Each call makes a new material, so recolouring one renderer leaves others that shared its old
// material unchanged.
void Plain(MeshRenderer& r, std::shared_ptr<Mesh> mesh, const Color& c) {
    r.mesh = std::move(mesh);
    r.material = std::make_shared<Material>(c);
}

void BoxCar(CarRace& car) {
    CarMover* mover = car.carMover.get();
    Transform* body = mover ? mover->carBody.get() : nullptr;
    if (!body) return;
    if (auto* r = body->gameObject().GetComponent<MeshRenderer>()) {
        // The paint is read before Plain replaces the material, so cars keep their own colours;
        // white stands in when there is none.
        const Color paint = r->material ? r->material->color : Color::White();
        Plain(*r, Mesh::Box({1.85f, 0.75f, 4.0f}), paint);
    }
    // Existing children are hidden before the cabin is created, or the cabin would be switched off
    // with them.
    for (int i = 0; i < body->childCount(); ++i) body->GetChild(i)->gameObject().SetActive(false);
    GameObject* cabin = GameObject::Create("Cabin", body);
    Plain(*cabin->AddComponent<MeshRenderer>(), Mesh::Box({1.5f, 0.5f, 1.9f}), Color(0.15f, 0.2f, 0.3f, 1));
    cabin->transform().SetLocalPosition({0, 0.62f, -0.2f});
}

}  // namespace

void BareLook::Apply(Game_SceneCtrl& ctrl) {
    Level* level = ctrl.currentLevel.get();
    if (!level) return;
    Transform& root = level->transform();
    for (const char* n : {"Scenery", "RoadDressing"})
        if (Transform* t = root.Find(n)) t->gameObject().SetActive(false);
    // The loop walks its own list, so changes to the scene while it runs cannot disturb the
    // iteration.
    const std::vector<MeshRenderer*> all(MeshRenderer::All());
    for (MeshRenderer* r : all) {
        GameObject& go = r->gameObject();
        const std::string& n = go.name();
        // Names are tested before tags, so a listed object is hidden even if it is also tagged.
        if (n == "StartGate" || n == "FinishArch" || n == "SaveArch" || n == "GripOnBand" || n == "GripOffBand" || n == "Warning")
            go.SetActive(false);
        else if (go.CompareTag("Impact"))
            Plain(*r, Mesh::Box({2, 2, 2}), Color(0.9f, 0.15f, 0.1f, 1));
        else if (go.CompareTag("Obstacle"))
            Plain(*r, Mesh::Box({1.2f, 1.2f, 1.2f}), Color(1.0f, 0.55f, 0.1f, 1));
    }
    // Yellow posts for the finish, as the finish gate was.
    if (Transform* finish = root.Find("Finish"))
        for (float side : {-1.0f, 1.0f}) {
            GameObject* post = GameObject::Create("GatePost", &root);
            Plain(*post->AddComponent<MeshRenderer>(), Mesh::Box({0.6f, 7, 0.6f}), Color(1.0f, 0.85f, 0.1f, 1));
            // The posts stand 8.6 to either side along the finish's own right axis, 17.2 apart,
            // and turn with it.
            post->transform().SetPositionAndRotation(finish->position() + finish->right() * (side * 8.6f) + finish->up() * 0.5f,
                                                     finish->rotation());
        }
    if (ctrl.player) BoxCar(*ctrl.player);
    for (auto& ai : ctrl.ais)
        if (ai) BoxCar(*ai);
    RenderSettings::Reset();
    RenderSettings::SetAmbientLight(Color(0.46f, 0.52f, 0.62f, 1));
    if (RacerCamera* rig = ctrl.raceCam.get())
        if (Camera* cam = rig->_mainCam.get()) {
            // A default-constructed camera supplies the sky colours, so they follow the Camera
            // defaults.
            const Camera plain;
            cam->skyTopColor = plain.skyTopColor;
            cam->skyHorizonColor = plain.skyHorizonColor;
        }
}

}  // namespace nl
