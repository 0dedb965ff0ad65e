#pragma once
// A red-dot badge: its first child shows while the game manager says so for its `redIndex`
// ("RedMonitor_Event_Show" / "RedMonitor_Event_Hide" with the index), heard while enabled.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"

namespace nl {

class CornerMarkerPrompt : public Behaviour {
public:
    /// The badge (the first child).
    ObjRef<Transform> tr;
    bool isShow = false;
    /// The badge's number.
    int redIndex = 0;

    void Show(int index);
    void Hide(int index);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
NL_COMPONENT_ANCHOR(CornerMarkerPrompt);

}  // namespace nl
