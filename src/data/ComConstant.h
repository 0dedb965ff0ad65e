#pragma once
// Common constants: the template switches and the status bar's number roll time.

#include "data/TemplateSettings.h"

namespace nl {

/// Common constants of the configuration root.
struct ComConstant {
    TemplateSettings templateSettings;  ///< template switches
    float digitalGrowthTime = 1;        ///< s the status bar takes to roll its number to a new value
};

}  // namespace nl
