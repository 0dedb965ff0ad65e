#pragma once
// Switches of the game template: logging, frame meter, focus-loss saving, loading view target.

// The advert-source enumeration is the SDK facade's (a header-only type).
#include "services/Ad_Type.h"

namespace nl {

/// Template switches with their defaults.
struct TemplateSettings {
    bool open_db = true;                    ///< not read
    bool isLog = true;                      ///< maker's logger on at boot
    bool showAnalysis = true;               ///< frame-rate meter on the game manager
    bool canOpenLoseFocusSave = false;      ///< save both records when the app loses focus
    float loading_targetPercentage = 0.9f;  ///< where the loading view's connecting bar waits (0..1)
    Ad_Type sdkAdvert = Ad_Type::TestAd;    ///< not read
};

}  // namespace nl
