#pragma once
// A race's frame-by-frame trace for comparing builds: one line per frame with the exact bits of
// every rigid body's position, rotation, velocity and angular velocity (hexadecimal floats), named
// by the body's object, so two builds' traces part at the first value that differs.
//
//     frame=96 t=0x1.99999ap+0 Player.pos.x=0x1.2p+3 Player.pos.y=... AI_1.vel.z=...

#include <cstdio>
#include <string>

namespace nl {

class FrameTrace {
public:
    /// Opens `path` for writing; false (with a log line) when it cannot.
    bool Open(const std::string& path);
    /// Appends the line of frame `frame` at race time `seconds`.
    void Write(int frame, double seconds);
    ~FrameTrace();

private:
    std::FILE* file_ = nullptr;
    std::string line_;
};

}  // namespace nl
