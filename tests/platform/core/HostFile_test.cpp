// The bounded reader of host files: what it reads, what it refuses, and that a refusal costs no
// wait and no memory.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "platform/core/HostFile.h"
#include "platform/net/TempDir.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

// On Linux ru_maxrss is the peak resident size in kilobytes. It is a high-water mark that does not
// fall when memory is freed, so the difference of two calls shows growth past the earlier peak.
long PeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

TEST(HostFile, ReadsARegularFileWholeUpToItsLimit) {
    test::TempDir dir;
    // The explicit length 12 (7 bytes of JSON, the zero byte, 4 of "tail") keeps the text after
    // the zero, where a plain C string would end.
    test::TempDir::Write(dir.File("a.json"), std::string("{\"a\":1}\0tail", 12));
    HostFile::Result r = HostFile::Read(dir.File("a.json"));
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.text, std::string("{\"a\":1}\0tail", 12));

    test::TempDir::Write(dir.File("edge"), std::string(100, 'x'));
    EXPECT_TRUE(HostFile::Read(dir.File("edge"), 100)) << "exactly at the limit is read";
    const HostFile::Result over = HostFile::Read(dir.File("edge"), 99);
    EXPECT_EQ(over.status, HostFile::Status::TooLarge);
    EXPECT_NE(over.error.find("100 bytes, over the limit of 99 bytes"), std::string::npos) << over.error;

    // An empty file counts as a success, so empty text alone does not mean failure.
    test::TempDir::Write(dir.File("empty"), "");
    EXPECT_TRUE(HostFile::Read(dir.File("empty")));
}

TEST(HostFile, RefusesWhatIsNotARegularFileAtOnceAndWithoutMemory) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    fs::create_directories(dir.File("folder"));
    // The refusal expected below names the character device, so the link is judged by its target.
    fs::create_symlink("/dev/zero", dir.File("zero"));
    // A 100 MB file (sparse: it takes no disk, but reading it whole would take 100 MB).
    { std::ofstream(dir.File("big")); }
    // 100 << 20 is 104857600, the size the error text must quote.
    fs::resize_file(dir.File("big"), 100u << 20);

    struct Case {
        const char* name;
        HostFile::Status status;
        const char* said;
    };
    // Read gets no limit here, so "big" meets the default one, 1048576 bytes.
    const Case cases[] = {
        {"none", HostFile::Status::Missing, "does not exist"},
        {"fifo", HostFile::Status::NotRegular, "is a FIFO, not a regular file"},       // no writer: would block
        {"folder", HostFile::Status::NotRegular, "is a folder, not a regular file"},
        {"zero", HostFile::Status::NotRegular, "is a character device, not a regular file"},  // never ends
        {"big", HostFile::Status::TooLarge, "is 104857600 bytes, over the limit of 1048576 bytes"},
    };
    // Taken after the files are set up, so the growth measured is that of the reads, including
    // buffers freed before Read returns.
    const long before = PeakKb();
    const auto start = std::chrono::steady_clock::now();
    for (const Case& c : cases) {
        const HostFile::Result r = HostFile::Read(dir.File(c.name));
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_NE(r.error.find(dir.File(c.name)), std::string::npos) << "the line names the file: " << r.error;
        EXPECT_NE(r.error.find(c.said), std::string::npos) << r.error;
        EXPECT_TRUE(r.text.empty());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_LT(PeakKb() - before, 10 * 1024) << "peak memory grew by more than 10 MB";
}

}  // namespace
}  // namespace nl
