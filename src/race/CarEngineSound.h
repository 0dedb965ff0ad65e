#pragma once
// A car's engine as the player hears it. The player's car plays three looping hums (low, mid,
// high) and fades between them with its speed against its top speed, so the engine seems to
// rise as the car gathers pace; the layers' volumes add up to one, so together they never take
// more of the mix than one hum. An opponent's car plays one lower hum that grows louder as it
// comes within kHearing m of the camera and sits left or right of the picture with where the
// car is, so a car passing on the left is heard on the left. The hums follow the sound-effects
// switch and volume, and die away when the race is over.

#include <array>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"

namespace nl {

class CarRace;

class CarEngineSound : public Behaviour {
public:
    /// Distance within which an opponent is heard, m.
    static constexpr float kHearing = 45.0f;
    /// The player's car (three layers) or an opponent's (one).
    bool isPlayer = false;

    /// The volumes of the low, mid and high layer at `ratio` = speed / top speed (sum 1).
    static std::array<float, 3> LayerWeights(float ratio);

    void Start() override;
    void Update() override;

private:
    ObjRef<CarRace> car_;
    std::array<ObjRef<AudioSource>, 3> layers_;
    float fade_ = 1.0f;  // 1 while racing, down to 0 after the finish
};

}  // namespace nl
