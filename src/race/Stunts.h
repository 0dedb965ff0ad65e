#pragma once
// A trigger marker of the track (finish line, grip-zone entry or exit, platform labels); the car
// that enters or leaves it decides what happens (CarMover's trigger handlers).

#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"
#include "race/StuntType.h"

namespace nl {

class Stunts : public Behaviour {
public:
    /// What the marker is.
    StuntType stuntType = StuntType::Finish;
    /// Designer reference; no behaviour.
    ObjRef<Transform> tr;
    /// Designer value; no behaviour.
    float value = 0;
    /// GripZone: true switches grip on when entered, false switches it off when left.
    bool bol = false;
};

}  // namespace nl
