#pragma once
// The SDK's own text toast: an overlay object "NIMBO_TOAST_GUI" that shows one line of text over
// the background image "NimboVexaTool/NIMBO_VEXA_TOAST_BACKGROUND". A new toast replaces the one
// on screen. The playing time advances by twice the unscaled frame time per frame, so a toast
// stays for about half of its duration (0.75 s for 1.5). It is drawn over the game's canvas, in
// the lower third of the screen.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "sdk/SdkRecords.h"

namespace Nimbo {

class ToastGUI : public nl::Behaviour {
public:
    /// The overlay, created (and kept across scene changes) on first use.
    static ToastGUI* Instance();

    /// Shows `content` for about `duration` / 2 seconds; returns the new PopUpID.
    int ShowToast(const std::string& content, float duration);

    std::string TxtContent;    ///< the text shown
    float Duration = 0;        ///< s, as asked
    float PlayingTime = 0;     ///< s, advanced twice per frame
    bool IsPlaying = false;    ///< true while the toast is on screen
    int PopUpID = 0;           ///< id of the last toast shown
    SdkRect BackgroundRect;    ///< px, origin top left: where the background is drawn
    SdkRect TextRect;          ///< px, origin top left: where the text is drawn
    /// Resource of the background image.
    static constexpr const char* kBackgroundResource = "NimboVexaTool/NIMBO_VEXA_TOAST_BACKGROUND";

    void Update() override;
    void OnDestroy() override;

private:
    /// Draws the plate and the text while a toast plays (a Render-phase hook).
    static void Draw();
    static inline nl::ObjRef<ToastGUI> instance_;
};

}  // namespace Nimbo
