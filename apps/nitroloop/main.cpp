// Nitro Loop: the game executable.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "DesktopBoot.h"
#include "GameApp.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = nl::CommandLine::Parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "nitroloop: %s\n%s", error.c_str(), nl::CommandLine::Usage());
        return 2;
    }
    if (cl->help) {
        std::fputs(nl::CommandLine::Usage(), stdout);
        return 0;
    }
    nl::GameApp app(*cl, [](const nl::CommandLine& options) {
        // Adverts are drawn unless headless, and close by themselves when nobody is there to
        // close them.
        nl::DesktopBoot::Adverts adverts;
        adverts.draw = !options.headless;
        adverts.autoClose = options.headless || options.autopilot;
        return nl::DesktopBoot::Run(options.dataDir, options.contentDir, adverts);
    });
    return app.Run();
}
