#pragma once
// The floating rank label over a car ("disCounter"): the car's progress along the track and its
// place in the race, redrawn as "1st", "2nd", "3rd", "4th"…. While shown it is drawn over its
// object on the screen (near enough to the camera to read; nothing without a renderer).

#include <string>

#include "platform/core/Component.h"

namespace nl {

class DistanceCounter : public Behaviour {
public:
    /// The label's text as drawn.
    std::string text;
    /// Progress along the track, fraction 0..1 (written by the car every frame).
    float distance = 0;
    /// 1-based place.
    int rank = 0;

    /// Writes the rank's ordinal into `text`.
    void Redraw();
    /// Label drawn within this distance of the camera, m.
    float drawDistance = 160;
    /// The place in the current language ("1st", "2º", "ที่ 3"; English without a text table).
    static std::string Ordinal(int rank);

    void LateUpdate() override;
};

}  // namespace nl
