#pragma once
// The folder where a test program keeps what it makes for a person to look at (pictures, logs).

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef NL_TEST_ARTIFACT_DIR
#error "NL_TEST_ARTIFACT_DIR names the build folder's artifacts/ (nl_test sets it)"
#endif

namespace nl::test {

/// Where a test program's pictures go: `$NL_ARTIFACT_DIR/<program>`, else `artifacts/<program>`
/// in the build folder (never the source tree). The folder is created.
inline std::string ArtifactDir(const std::string& program) {
    const char* env = std::getenv("NL_ARTIFACT_DIR");
    std::filesystem::path dir = env && *env ? std::filesystem::path(env) : std::filesystem::path(NL_TEST_ARTIFACT_DIR);
    dir /= program;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

}  // namespace nl::test
