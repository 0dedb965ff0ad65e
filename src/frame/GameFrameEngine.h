#pragma once
// The boot object's component, placed in the start scene: when it comes to life it names the
// boot object, keeps its node as the persistent root of the game manager and the SDK manager,
// reads the install identifier, hands the boot over to the game manager (GameManager::InitAwake)
// and keeps itself across scene loads.

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"

namespace nl {

class GameFrameEngine : public Behaviour {
public:
    /// The boot body has run for this object.
    bool isDontAwake = false;
    /// The boot object's node: the persistent root of GameManager and SdkMgr.
    static inline ObjRef<Transform> Tr;
    /// The start scene, loaded by the platform's launcher.
    static constexpr const char* kStartScene = "Assets/QR7740/Scenes/Start.scene";

    /// The install identifier (8 characters, kept in the preference store).
    static const std::string& VersionRandomCode() { return versionRandomCode; }

    void Awake() override;

private:
    static inline std::string versionRandomCode;
};

NL_COMPONENT_ANCHOR(GameFrameEngine);

}  // namespace nl
