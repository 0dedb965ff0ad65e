#pragma once
// GPU objects whose owners were destroyed are queued here and deleted by the renderer at the next
// frame, on the thread that owns the GL context (and ignored when there is none).

#include <vector>

namespace nl {

class GpuGarbage {
public:
    /// Queues a vertex array, buffers or a texture for deletion (0 handles are skipped).
    static void QueueVertexArray(unsigned vao);
    static void QueueBuffer(unsigned buffer);
    static void QueueTexture(unsigned texture);
    /// Deletes everything queued (the renderer, with its context current).
    static void Collect();
    /// True while a renderer owns a live GL context.
    static bool contextAlive();
    static void SetContextAlive(bool alive);
    /// Counts GL contexts made so far: handles made under an older one are stale and re-created.
    static unsigned generation();
};

}  // namespace nl
