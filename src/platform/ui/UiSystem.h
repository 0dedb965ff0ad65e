#pragma once
// The UI's per-frame pass (a Render-phase hook that runs just before the renderer draws):
//  1. every enabled root canvas takes its size and scale from the screen (and its CanvasScaler);
//  2. each canvas tree is walked in hierarchy order, top-down: rect transforms apply their
//     placement, layout groups place their children, canvas groups multiply alpha and switch
//     raycasts off, rect masks narrow the clip rectangle;
//  3. every visible graphic maps its kept triangles to the screen and becomes a draw item;
//     raycast targets are listed in the same order for the pointer dispatch of the next frame;
//  4. the batcher orders the items so that ones with the same texture and clip sit together
//     wherever no item of another texture drawn in between overlaps them (each item's depth is
//     one more than the deepest earlier overlapping item of another texture, or equal to it for
//     the same texture), and appends them to the UI draw list, which makes one draw call per run
//     of one texture and clip.
// Items fully outside their clip rectangle are dropped. Nothing is allocated once the buffers
// have grown to the screen's needs, and a graphic's triangles are only rebuilt when it changed.

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/UiDrawList.h"

namespace nl {

class Canvas;
class Graphic;
class Texture;

class UiSystem {
public:
    /// A graphic that catches pointers, as last drawn.
    struct RaycastTarget {
        Graphic* graphic = nullptr;  ///< null once the graphic was disabled or destroyed
        Vec2 corners[4];             ///< screen px: lower-left, lower-right, upper-right, upper-left
        bool clipped = false;
        Rect clip;                   ///< px, when clipped
    };
    /// What the last pass did.
    struct Stats {
        int canvases = 0;
        int graphics = 0;     ///< graphics drawn
        int items = 0;        ///< draw items after culling
        int batches = 0;      ///< draw calls the UI takes
        int meshBuilds = 0;   ///< graphics whose triangles were built again
        int vertices = 0;
    };

    /// Adds the per-frame pass (Render phase, before the renderer) and the pointer dispatch
    /// (idempotent; canvases do it when enabled).
    static void Install();
    /// Runs the pass now (the hook does it every frame).
    static void Run();
    /// Graphics that catch pointers in drawing order (the pointer dispatch walks it backwards).
    static const std::vector<RaycastTarget>& raycastTargets();
    /// Drops a graphic from the raycast list (it was disabled).
    static void Forget(const Graphic* graphic);
    static const Stats& stats();
    /// Reordering of draw items into batches (on by default; off draws strictly in hierarchy order).
    static void SetBatchReordering(bool on);
};

}  // namespace nl
