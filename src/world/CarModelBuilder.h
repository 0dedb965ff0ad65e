#pragma once
// Builds a car model with the race's composition: root CarRace; child 0 S_Path (projector and
// steering target); child 1 CarMover with VehiclePhysics, Rigidbody, the body collider on layer 10
// tagged "Car", two engine sources, wind lines and the named children "disCounter", "Trail",
// "Trail_1", "Car_explode_ball", "nitrogenFX" (flames "Car_speedup_chehen_L"/"_R"), "smoke",
// "WheelsMesh" (four wheels) and "WheelColliders".

#include "platform/core/GameObject.h"
#include "world/CarRecipe.h"

namespace nl {

class CarModelBuilder {
public:
    /// Builds the model under `parent` (or as a root); the tree wakes when it is complete.
    static GameObject* Build(const CarRecipe& recipe, Transform* parent = nullptr);
    /// Builds the model onto `root` (an existing object, active or not).
    static void BuildInto(GameObject& root, const CarRecipe& recipe);
    /// The nitro offer's preview car ("UI_Car"): the same look without physics.
    static GameObject* BuildPreview(const CarRecipe& recipe, Transform* parent = nullptr);
};

}  // namespace nl
