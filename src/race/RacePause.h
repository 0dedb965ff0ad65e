#pragma once
// The race's pause: Escape (or a controller's Start) stops the race — game time stands still,
// so the race clock, the cars and the physics wait — and shows a small menu over the picture
// with Resume and Quit. Losing the window's focus or going to the background pauses the same
// way, and coming back resumes unless the player paused by hand. While paused the touch surface
// and the driving keys take nothing, the throttle is let go and the playing sounds wait.
//   resume   Escape, Return or Space; a controller's Start or A; the Resume button
//   quit     Q; a controller's B or Back; the Quit button (the SDK layer's exit)
// The menu is drawn straight into the UI draw list until the game's screens can carry it.

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/render/Rect.h"
#include "race/UIEventSystems.h"

namespace nl {

class RacePause : public Behaviour {
public:
    /// Why the race is paused.
    enum class Reason { None, Player, Focus };

    /// True while the active race scene is paused, and in the frame it resumed (the press that
    /// resumed is not a driving press).
    static bool BlocksInput();
    /// The pause of the race scene, if one is up.
    static RacePause* Active();

    bool paused() const { return reason_ != Reason::None; }
    Reason reason() const { return reason_; }
    /// Stops game time and shows the menu (ignored when already paused).
    void Pause(Reason why);
    /// Back to the race at the time scale it had.
    void Resume();
    /// Leaves the game through the SDK layer's exit.
    void Quit();

    /// The menu's panel and buttons on a screen of `width`×`height` px (origin bottom-left).
    struct Layout {
        Rect panel, resume, quit;
    };
    static Layout MenuLayout(float width, float height);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pause) override;

private:
    void Draw() const;
    Reason reason_ = Reason::None;
    bool quitting_ = false;
    int focus_ = 0;  // the menu's focused button: 0 Resume, 1 Quit
    float scaleBefore_ = 1;
    int resumedFrame_ = -1;
    int pointerListener_ = -1;
    int drawHook_ = -1;  // draws the menu over the screens' canvases
    std::vector<ObjRef<UIEventSystems>> muted_;  // touch surfaces switched off by the pause
    std::vector<ObjRef<AudioSource>> hushed_;    // sounds paused with the race
};

}  // namespace nl
