/*
 * Checks that a log file with a size limit is moved to a single ".1" file when the next line would
 * not fit, first on RotatingFile directly and then through Log. Each test works in a fresh
 * temporary directory and removes it at the end.
 */
#include "platform/core/RotatingFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

// Opens the file anew at each call, so a line shows up here only if Append has already passed it
// on to the file.
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(RotatingFileTest, AFullFileBecomesTheOneOldFileAndANewOneStarts) {
    // A writable array, since mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/nl_rotate_XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    const fs::path path = dir / "log.txt";
    {
        std::ofstream(path) << std::string(60, 'o') << "\n";  // left by an earlier run
        RotatingFile f;
        // What is already in the file is kept and counts towards the limit of 100.
        ASSERT_TRUE(f.Open(path.string(), 100));
        EXPECT_TRUE(f.Append(std::string(30, 'a') + "\n"));  // 61 + 31 fits
        EXPECT_TRUE(f.Append(std::string(30, 'b') + "\n"));  // would pass 100: rotates first
        EXPECT_EQ(Read(path), std::string(30, 'b') + "\n");
        EXPECT_EQ(Read(dir / "log.txt.1"), std::string(60, 'o') + "\n" + std::string(30, 'a') + "\n");
        // Lines are 31 bytes, so three fit (93) and a fourth would make 124. The file rotates many
        // times here, each time replacing the old one.
        for (int i = 0; i < 50; ++i) f.Append(std::string(30, 'c') + "\n");
    }
    // However much is written, two files of at most the limit.
    EXPECT_LE(fs::file_size(path), 100u);
    EXPECT_LE(fs::file_size(dir / "log.txt.1"), 100u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    fs::remove_all(dir);
}

TEST(RotatingFileTest, TheLogFileStopsAtItsLimit) {
    char pattern[] = "/tmp/nl_rotate_XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    Log::SetEcho(false);
    Log::SetFile((dir / "log.txt").string());
    const std::string line(1000, 'x');
    for (int i = 0; i < 10000; ++i) Log::Info(line);  // 10 MB of lines
    Log::SetFile("");
    EXPECT_LE(fs::file_size(dir / "log.txt"), 4u << 20);
    EXPECT_LE(fs::file_size(dir / "log.txt.1"), 4u << 20);
    // Rotation waits until a line no longer fits, so the old file must be nearly full.
    EXPECT_GT(fs::file_size(dir / "log.txt.1"), 3u << 20);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace nl
