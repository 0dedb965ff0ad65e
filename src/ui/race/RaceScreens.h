#pragma once
// The race scene's screens: a canvas "Canvas" (reference 1080×1920, width matched, under the
// view manager's canvas) holding the main view, the settlement view and the nitro offer, made
// from "view2d/MainView.prefab", "view2d/SettlementView.prefab" and "view2d/U_Nos.prefab" as
// the level scene is built. The settlement view and the nitro offer start hidden; the race
// controller finds all three on the canvas by name.

namespace nl {

class GameObject;

class RaceScreens {
public:
    /// The view prefabs, in the order they are made (later ones draw over earlier ones).
    static constexpr const char* kViews[] = {"MainView", "SettlementView", "U_Nos"};

    /// Lets every level scene built from now on carry the screens.
    static void Install();
    /// Makes the canvas and the views beside `hud` (under its parent).
    static void Build(GameObject& hud);
};

}  // namespace nl
