// Nitro Loop: the game executable.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "GameApp.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
    // The program name is skipped.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = nl::CommandLine::Parse(args, error);
    // A bad command line explains itself on stderr and exits with 2, while requested help goes to
    // stdout and exits with 0.
    if (!cl) {
        std::fprintf(stderr, "nitroloop: %s\n%s", error.c_str(), nl::CommandLine::Usage());
        return 2;
    }
    if (cl->help) {
        std::fputs(nl::CommandLine::Usage(), stdout);
        return 0;
    }
    nl::GameApp app(*cl);
    // Run's result becomes the exit code.
    return app.Run();
}
