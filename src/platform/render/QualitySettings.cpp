/*
 * Keeps a fixed table of presets and picks the row for the level that DeviceInfo stores, clamping
 * it on both reading and writing.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>
#include <array>

#include "platform/device/DeviceInfo.h"

namespace nl {
namespace {
const std::array<QualityPreset, 3>& Presets() {
    // Rows fill QualityPreset by position, so its field order matters: Low's 0.5f is
    // resolutionScale, 0.35f farDetail.
    static const std::array<QualityPreset, 3> presets{{
        {"Low", false, 0, 32, false, 0.5f, 0.35f, true, 0.0f, false, 0.15f},
        {"Medium", false, 0, 256, true, 1.0f, 0.75f, false, 0.0f, false, 0.75f},
        {"High", true, 1024, 1024, true, 1.0f, 1.0f, false, 30.0f, true, 1.0f},
    }};
    return presets;
}
}  // namespace

int QualitySettings::Count() { return int(Presets().size()); }
// Clamping comes before the cast, as -1 would turn into a huge index; 7 gives High.
const QualityPreset& QualitySettings::Preset(int level) { return Presets()[size_t(std::clamp(level, 0, Count() - 1))]; }
const QualityPreset& QualitySettings::Current() { return Preset(GetQualityLevel()); }
int QualitySettings::GetQualityLevel() { return std::clamp(DeviceInfo::QualityLevel(), 0, Count() - 1); }
void QualitySettings::SetQualityLevel(int level) { DeviceInfo::SetQualityLevel(std::clamp(level, 0, Count() - 1)); }

}  // namespace nl
