// Content files read a piece at a time: from disk, and from a source that can only read whole
// files (its stream holds the bytes); both read, seek and stop at the end alike.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/DiskFileSource.h"
#include "platform/net/TempDir.h"

namespace nl {
namespace {

// A source without a stream of its own: the base class reads the file whole into one.
class WholeFileSource : public FileSource {
public:
    bool Read(const std::string& path, std::string& bytes, std::string& error) override { return disk.Read(path, bytes, error); }
    bool Exists(const std::string& path) override { return disk.Exists(path); }
    DiskFileSource disk;
};

TEST(FileStreamTest, PiecesSeeksAndTheEndFromDiskAndFromMemory) {
    test::TempDir dir;
    std::string payload(70000, '\0');
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = char(i * 13 % 241);
    test::TempDir::Write(dir.File("track.bin"), payload);
    DiskFileSource disk;
    WholeFileSource whole;
    for (FileSource* source : {static_cast<FileSource*>(&disk), static_cast<FileSource*>(&whole)}) {
        std::string error;
        std::unique_ptr<FileStream> s = source->Open(dir.File("track.bin"), error);
        ASSERT_NE(s, nullptr) << error;
        EXPECT_EQ(s->Size(), 70000);
        std::string piece(500, '\0');
        EXPECT_EQ(s->Read(piece.data(), 500), 500u);
        EXPECT_EQ(piece, payload.substr(0, 500));
        ASSERT_TRUE(s->Seek(65536));
        EXPECT_EQ(s->Tell(), 65536);
        EXPECT_EQ(s->Read(piece.data(), 500), 500u);
        EXPECT_EQ(piece, payload.substr(65536, 500));
        ASSERT_TRUE(s->Seek(69990));
        EXPECT_EQ(s->Read(piece.data(), 500), 10u) << "a read stops at the end";
        EXPECT_EQ(s->Read(piece.data(), 500), 0u);
        EXPECT_FALSE(s->Seek(70001));
        EXPECT_FALSE(s->Seek(-1));

        EXPECT_EQ(source->Open(dir.File("none.bin"), error), nullptr);
        EXPECT_NE(error.find("none.bin"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace nl
