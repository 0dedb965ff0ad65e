#pragma once
// The reward burst: the effect object's children are icons. Each grows from nothing while it
// scatters to a random point within `r` of the centre, waits its turn and flies into the
// currency bar (or to a given point); icon i leaves at delay1 + delay × (i + 1) s. When the last
// icon has arrived the callback runs and the effect removes itself 0.1 s later.

#include <functional>

#include "data/AssetsState.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace nl {

class FlyInAsset : public Behaviour {
public:
    /// Gap between two icons' departures, s.
    float delay = 0.05f;
    /// Scatter time, s.
    float delay1 = 0.2f;
    /// The next departure time, s (running).
    float delay2 = 0;
    /// Scatter radius, canvas units.
    float r = 100;
    /// Icons still flying.
    int num = 0;
    AssetsState assetsType = AssetsState::None;
    /// Runs once every icon has arrived.
    std::function<void()> cb;

    /// Flies into the bar of `_type` (coins to GameManager::coinTr, gems to gemTr, anything else
    /// to the world origin) with the sound "016_dududu".
    void Initialize(AssetsState _type, std::function<void()> _cb);
    /// Flies to `endPos` (anchored, in the effect's parent), silently.
    void Initialize(AssetsState _type, const Vec3& endPos, std::function<void()> _cb);

private:
    void Launch(AssetsState type, std::function<void()> done, bool toPoint, const Vec3& endPos);
    void Arrived(GameObject& icon);
};
NL_COMPONENT_ANCHOR(FlyInAsset);

}  // namespace nl
