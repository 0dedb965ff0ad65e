/*
 * Collects handles of dead GL objects in three lists until Collect deletes them in one batch per
 * kind; with no live context, handles are ignored and the lists stay empty.
 */
#include "platform/render/GpuGarbage.h"

#include <epoxy/gl.h>

namespace nl {
namespace {
std::vector<unsigned> gVaos, gBuffers, gTextures;
bool gAlive = false;
unsigned gGeneration = 0;
}  // namespace

void GpuGarbage::QueueVertexArray(unsigned vao) {
    if (vao != 0 && gAlive) gVaos.push_back(vao);
}
void GpuGarbage::QueueBuffer(unsigned buffer) {
    if (buffer != 0 && gAlive) gBuffers.push_back(buffer);
}
void GpuGarbage::QueueTexture(unsigned texture) {
    if (texture != 0 && gAlive) gTextures.push_back(texture);
}
void GpuGarbage::Collect() {
    if (!gAlive) return;
    if (!gVaos.empty()) glDeleteVertexArrays(GLsizei(gVaos.size()), gVaos.data());
    if (!gBuffers.empty()) glDeleteBuffers(GLsizei(gBuffers.size()), gBuffers.data());
    if (!gTextures.empty()) glDeleteTextures(GLsizei(gTextures.size()), gTextures.data());
    gVaos.clear();
    gBuffers.clear();
    gTextures.clear();
}
unsigned GpuGarbage::generation() { return gGeneration; }
bool GpuGarbage::contextAlive() { return gAlive; }
void GpuGarbage::SetContextAlive(bool alive) {
    gAlive = alive;
    // Each new context gets its own number, so a handle stored with generation 1 is known to be
    // stale once this reads 2.
    if (alive) ++gGeneration;
    if (!alive) {
        // These handles died with their context; deleted later, they could hit unrelated objects
        // of the next one that reuse the same numbers.
        gVaos.clear();
        gBuffers.clear();
        gTextures.clear();
    }
}

}  // namespace nl
