#pragma once
// The floating rank label over a car ("disCounter"): the car's progress along the track and its
// place in the race, redrawn as "1st", "2nd", "3rd", "4th"…. While shown it is drawn over its
// object on the screen (near enough to the camera to read; nothing without a renderer). Labels
// keep out of each other's way and out of the HUD: a label whose box would cover a nearer label's
// (or any rival's, for the player's own) is left out that frame, and so is one that would reach
// into the HUD's top or bottom band. Labels show only while the race runs (the game's state
// says so; without a game manager, in tools, always).

#include <string>

#include "platform/core/Component.h"
#include "platform/render/Rect.h"

namespace nl {

class Camera;

class DistanceCounter : public Behaviour {
public:
    /// The label's text as drawn.
    std::string text;
    /// Progress along the track, fraction 0..1 (written by the car every frame).
    float distance = 0;
    /// 1-based place.
    int rank = 0;
    /// The car has crossed the finish: `rank` is its finishing place and no longer changes.
    bool finished = false;
    /// The player's own label: the HUD shows the same place, so it gives way to any rival's
    /// label it would cover.
    bool givesWay = false;

    /// Writes the rank's ordinal into `text`.
    void Redraw();
    /// Label drawn within this distance of the camera, m.
    float drawDistance = 160;
    /// The place in the current language ("1st", "2º", "ที่ 3"; English without a text table).
    static std::string Ordinal(int rank);

    /// Where the label is drawn this frame on a `w`×`h` screen: its box (px, origin bottom-left)
    /// and its distance from the camera (m). False when it is not drawn: no text, behind the
    /// camera or too far, reaching into a HUD band, or over a nearer shown label.
    bool LabelBox(const Camera& cam, float w, float h, Rect& box, float& depth) const;
    /// Share of the screen height at the top and at the bottom that the HUD keeps for itself.
    static constexpr float kHudTop = 0.17f, kHudBottom = 0.25f;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    float FontSize(float depth, float h) const;
    bool ScreenBox(const Camera& cam, float w, float h, Rect& box, float& depth) const;
};

}  // namespace nl
