#pragma once
// A second, smaller holder of the current car: it places the model at a garage spot of its own,
// on layer 9 (drawn by a camera of its own).

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"

namespace nl {

class Camera;
class GarageCar;

class BuyCarGarage : public Behaviour {
public:
    /// Layer of the car on show here.
    static constexpr int kLayer = 9;

    /// A car has been asked for.
    bool activate = false;
    ObjRef<Transform> root;
    ObjRef<Transform> garageCamera;
    ObjRef<Transform> garageCarPos;
    ObjRef<GarageCar> currentGarageCar;

    /// Loads the current car's model under `garageCarPos`; on arrival it gets GarageCar, moves to
    /// layer 9 with its whole tree and sits at local position zero.
    void ActivateThisCar();
};

NL_COMPONENT_ANCHOR(BuyCarGarage);

}  // namespace nl
