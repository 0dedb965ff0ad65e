// trackbuilder: runs one builder action of a DotPoint on a track content file.
//
//   trackbuilder CONTENT.json ACTION BUILDER [-o OUT.json]
//
// BUILDER is the object path of the object carrying the DotPoint ("Track" or "Level/Track").
// The content file (see track/TrackFile.h) holds splines, builder settings, markers and road
// slabs (box colliders on layer 6, which the snapping rays hit). The action's log lines are
// printed; a creating action writes the whole content, with the new objects, to OUT.json (or
// back to CONTENT.json). Nothing is written when loading fails or the action creates nothing.

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/headless/Harness.h"
#include "platform/spline/SplineComputer.h"
#include "track/DotPoint.h"
#include "track/TrackFile.h"

using namespace nl;

namespace {

// The caller picks the stream: stdout when help was asked for, stderr when the command line was
// wrong.
void Usage(FILE* to) {
    std::fprintf(to,
                 "usage: trackbuilder CONTENT.json ACTION BUILDER [-o OUT.json]\n"
                 "actions:\n"
                 "  GetSamples                print the builder's sampleCount samples of its spline\n"
                 "  CreatorWayPoint           marker objects r_0.. at the snapped samples\n"
                 "  CreatorSnappedSpline      a new builder with a Catmull-Rom spline through the snapped samples\n"
                 "  CreatorSplineCopy         a new builder with a copy of the spline\n"
                 "  CreatorSplineFromMarkers  a spline through the snapped children of waypoints\n"
                 "  CreatorOneSpline          one spline through the snapped samples of dotPointArr\n"
                 "  CreatorOneBSpline         one B-spline through the control points of sComputerArr\n"
                 "  GetSplineLength           print the summed length of dotPointArr's splines\n");
}

}  // namespace

// Works in stages: parse the arguments, load the content, find the builder, then run either a
// printing action, which returns before any save, or a creating one, which ends in a save. Returns
// 2 for a bad command line or unknown action, 1 when loading, the action or saving fails, and 0
// otherwise.
int main(int argc, char** argv) {
    std::string in, action, builderPath, out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            Usage(stdout);
            return 0;
        }
        // May stand anywhere among the positional arguments. It takes the next argument as it is,
        // so in "-o -h" the file name is "-h" and no help is shown.
        if (a == "-o") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "trackbuilder: -o needs a file name\n");
                return 2;
            }
            out = argv[++i];
        } else if (in.empty()) {
            in = a;
        } else if (action.empty()) {
            action = a;
        } else if (builderPath.empty()) {
            builderPath = a;
        } else {
            std::fprintf(stderr, "trackbuilder: unexpected argument \"%s\"\n", a.c_str());
            Usage(stderr);
            return 2;
        }
    }
    // The positional arguments are filled in a fixed order, so an empty builder path means that at
    // least one of the three was not given.
    if (builderPath.empty()) {
        Usage(stderr);
        return 2;
    }
    if (out.empty()) out = in;

    // The engine is set up before LoadFile creates any objects, and as a local of main it lives
    // until the tool returns.
    Harness engine;
    Log::SetEcho(false);
    // Info lines join the results on stdout and every other level goes to stderr, so redirected
    // output holds no warnings or errors. The listener is added before loading so that messages
    // from LoadFile are printed too.
    Log::AddListener([](LogLevel level, const std::string& text) {
        std::fprintf(level == LogLevel::Info ? stdout : stderr, "%s\n", text.c_str());
    });

    TrackFile::Result loaded = TrackFile::LoadFile(in);
    if (!loaded.ok) {
        std::fprintf(stderr, "trackbuilder: %s\n", loaded.error.c_str());
        return 1;
    }
    GameObject* go = TrackFile::Find(builderPath, loaded.roots);
    // A wrong path and an object without a DotPoint both end up as null here and share one error
    // message.
    DotPoint* builder = go ? go->GetComponent<DotPoint>() : nullptr;
    if (!builder) {
        std::fprintf(stderr, "trackbuilder: no object \"%s\" with a dotPoint in %s\n", builderPath.c_str(), in.c_str());
        return 1;
    }

    // The two printing actions are handled ahead of the creator table because they yield no
    // GameObject to report or save.
    if (action == "GetSplineLength") {
        if (builder->dotPointArr.empty()) {
            std::fprintf(stderr, "trackbuilder: %s has an empty dotPointArr\n", builderPath.c_str());
            return 1;
        }
        // Nothing is printed here: the length reaches the user through the log listener above.
        builder->GetSplineLength();
        return 0;
    }
    if (action == "GetSamples") {
        auto samples = DotPoint::GetSamples(builder->spline.get(), builder->sampleCount);
        if (samples.empty()) {
            // The raw sample count is the exclusive upper bound for sampleCount: with 100 raw
            // samples, 2 to 99 are accepted. A missing spline is reported as 0 raw samples.
            std::fprintf(stderr, "trackbuilder: no samples (needs a spline and 2 <= sampleCount < its %d raw samples)\n",
                         builder->spline ? builder->spline->sampleCount() : 0);
            return 1;
        }
        for (size_t i = 0; i < samples.size(); ++i) {
            // One tab-separated row per sample: index, percent, position, up vector. The three
            // numbers of a vector are separated by spaces within their column.
            const auto& s = samples[i];
            std::printf("%zu\t%.6f\t%.3f %.3f %.3f\tup %.3f %.3f %.3f\n", i, s.percent, s.position.x, s.position.y,
                        s.position.z, s.up.x, s.up.y, s.up.z);
        }
        return 0;
    }
    // Maps the action name to the builder method. Each entry returns the object it made, or null
    // when it made none, which is all the code below relies on. A new creating action needs an
    // entry here and a line in Usage.
    static const std::map<std::string, std::function<GameObject*(DotPoint&)>> kCreators = {
        {"CreatorWayPoint", [](DotPoint& b) { return b.CreatorWayPoint(); }},
        {"CreatorSnappedSpline", [](DotPoint& b) { return b.CreatorSnappedSpline(); }},
        {"CreatorSplineCopy", [](DotPoint& b) { return b.CreatorSplineCopy(); }},
        {"CreatorSplineFromMarkers", [](DotPoint& b) { return b.CreatorSplineFromMarkers(); }},
        {"CreatorOneSpline", [](DotPoint& b) { return b.CreatorOneSpline(); }},
        {"CreatorOneBSpline", [](DotPoint& b) { return b.CreatorOneBSpline(); }},
    };
    // The name is looked up only after the content is loaded and the builder found, so a bad file
    // or path is reported before a misspelt action.
    auto it = kCreators.find(action);
    if (it == kCreators.end()) {
        std::fprintf(stderr, "trackbuilder: unknown action \"%s\"\n", action.c_str());
        Usage(stderr);
        return 2;
    }
    GameObject* made = it->second(*builder);
    // Returning here, before the save, leaves the output file untouched when nothing was created.
    if (!made) {
        std::fprintf(stderr, "trackbuilder: %s created nothing: its input is missing or out of range\n", action.c_str());
        return 1;
    }
    std::string what = TrackFile::PathOf(*made);
    // The result itself decides the wording: with a SplineComputer it is reported by control
    // points and length, otherwise its children are counted as markers.
    if (auto* s = made->GetComponent<SplineComputer>())
        std::printf("%s: created \"%s\" with %d control points, %.3f m\n", action.c_str(), what.c_str(), s->pointCount(), s->length());
    else
        std::printf("%s: created \"%s\" with %d markers\n", action.c_str(), what.c_str(), made->transform().childCount());

    std::string error;
    // The roots are read from the active scene now, not taken from loaded.roots, which was filled
    // before the action ran and would lack a new root object. Without -o this overwrites the input
    // file.
    if (!TrackFile::SaveFile(out, SceneManager::GetActiveScene()->GetRootGameObjects(), error)) {
        std::fprintf(stderr, "trackbuilder: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s\n", out.c_str());
    return 0;
}
