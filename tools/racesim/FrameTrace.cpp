/*
 * Writes the state of the scene's rigid bodies as one text line per frame. Open has to succeed
 * first, since Write does nothing without a file, and the destructor closes it. Write gathers the
 * whole line in line_ before a single output call.
 */
#include "FrameTrace.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace nl {

bool FrameTrace::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) Log::Error("FrameTrace: cannot write " + path);
    return file_ != nullptr;
}

FrameTrace::~FrameTrace() {
    if (file_) std::fclose(file_);
}

void FrameTrace::Write(int frame, double seconds) {
    if (!file_) return;
    char buf[96];
    std::snprintf(buf, sizeof buf, "frame=%d t=%a", frame, seconds);
    line_ = buf;
    auto add = [&](const std::string& name, const char* what, const char* axes, const float* v, int n) {
        for (int i = 0; i < n; ++i) {
            // Widening a float to double is exact and %a prints its bits in full, so different
            // values never print alike.
            std::snprintf(buf, sizeof buf, " %s.%s.%c=%a", name.c_str(), what, axes[i], double(v[i]));
            line_ += buf;
        }
    };
    int index = 0;
    for (Rigidbody* body : GameObject::FindObjectsOfType<Rigidbody>()) {
        // Names repeat (every opponent's car may share one), so the body's place in the scene joins it.
        const std::string name = body->gameObject().name() + "#" + std::to_string(index++);
        const Transform& t = body->transform();
        const Vec3 p = t.position(), v = body->velocity(), w = body->angularVelocity();
        const Quat q = t.rotation();
        const float qv[4] = {q.x, q.y, q.z, q.w};
        // add reads three floats from &p.x onwards, which needs x, y and z side by side in Vec3.
        add(name, "pos", "xyz", &p.x, 3);
        add(name, "rot", "xyzw", qv, 4);
        add(name, "vel", "xyz", &v.x, 3);
        add(name, "angvel", "xyz", &w.x, 3);
    }
    line_ += '\n';
    std::fputs(line_.c_str(), file_);
}

}  // namespace nl
