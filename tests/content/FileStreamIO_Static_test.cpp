/*
 * Checks the static file helpers against real folders on disk. Content goes in through WriteData,
 * given either a folder and a name or a full path, and comes back through ReadData and
 * ReadAllLines, or through TempDir::Read as an independent witness. The delete test nests its
 * folder inside another one, so a name that climbs out would reach a known file whose text is
 * checked afterwards.
 */
#include "content/FileStreamIO_Static.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/net/TempDir.h"

namespace nl {
namespace {

using Files = FileStreamIO_Static;
using test::TempDir;

TEST(FileStreamIO_Static, TextAndBytesRoundTripAndOverwrite) {
    TempDir dir;
    EXPECT_EQ(Files::ReadData(dir.Path(), "a.txt"), std::nullopt);
    EXPECT_FALSE(Files::IsExistsFlie(dir.Path(), "a.txt"));

    // The text mixes \r\n, \n and a lone \r. ReadData must return it unchanged, while ReadAllLines
    // takes each of the three as one line end: four lines, with no empty one between \r and \n.
    ASSERT_TRUE(Files::WriteData(dir.Path(), "a.txt", std::string("第一行\r\nsecond\nthird\rlast")));
    EXPECT_TRUE(Files::IsExistsFlie(dir.Path(), "a.txt"));
    EXPECT_EQ(Files::ReadData(dir.Path(), "a.txt"), "第一行\r\nsecond\nthird\rlast");
    EXPECT_EQ(Files::ReadAllLines(dir.File("a.txt")), (std::vector<std::string>{"第一行", "second", "third", "last"}));
    EXPECT_EQ(Files::ReadAllLines(dir.File("none.txt")), std::nullopt);

    // Four bytes replace a longer text, so any rest of the old content would show. The expected
    // strings carry an explicit length because the first byte is zero.
    std::vector<uint8_t> bytes{0, 1, 2, 255};
    ASSERT_TRUE(Files::WriteData(dir.Path(), "a.txt", &bytes));
    EXPECT_EQ(Files::ReadData(dir.Path(), "a.txt"), std::string("\0\1\2\xff", 4));
    ASSERT_TRUE(Files::WriteData(dir.File("b.bin"), &bytes));
    EXPECT_EQ(TempDir::Read(dir.File("b.bin")), std::string("\0\1\2\xff", 4));

    // Null data writes nothing; no temporary file is left behind by any write.
    EXPECT_FALSE(Files::WriteData(dir.Path(), "c.bin", nullptr));
    EXPECT_FALSE(Files::WriteData(dir.File("c.bin"), nullptr));
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"a.txt", "b.bin"}));

    // A byte order mark is not part of the text.
    TempDir::Write(dir.File("bom.txt"), "\xEF\xBB\xBFhello");
    EXPECT_EQ(Files::ReadData(dir.Path(), "bom.txt"), "hello");
}

TEST(FileStreamIO_Static, CreateKeepsAnExistingFileAndFoldersAreNotFiles) {
    TempDir dir;
    ASSERT_TRUE(Files::CreateFileData(dir.Path(), "e.txt"));
    EXPECT_EQ(Files::ReadData(dir.Path(), "e.txt"), "");
    // Written past the helper, so a create that truncated the file would read back as empty.
    TempDir::Write(dir.File("e.txt"), "kept");
    ASSERT_TRUE(Files::CreateFileData(dir.Path(), "e.txt"));
    EXPECT_EQ(Files::ReadData(dir.Path(), "e.txt"), "kept");

    std::filesystem::create_directory(dir.File("sub"));
    EXPECT_FALSE(Files::IsExistsFlie(dir.Path(), "sub"));
    EXPECT_EQ(Files::ReadData(dir.Path(), "sub"), std::nullopt);
    LogCapture log;
    // The parent folder is not created on demand: the write fails and logs.
    EXPECT_FALSE(Files::WriteData(dir.Path(), "missing/x.txt", std::string("x")));
    EXPECT_TRUE(log.Contains("cannot write"));
}

TEST(FileStreamIO_Static, DeleteRefusesNamesThatLeaveTheFolder) {
    TempDir outer;
    std::string inner = outer.File("data");
    std::filesystem::create_directory(inner);
    TempDir::Write(outer.File("victim"), "keep me");
    TempDir::Write(inner + "/pack", "p");

    LogCapture log;
    // Eight names, each logging one refusal, give the count of 8 below, so a name added here
    // changes that number too.
    for (const char* name : {"../victim", "..", "", "/etc/victim", "a/b", "a\\b", "C:victim", "bad\x01name"}) {
        EXPECT_FALSE(Files::IsPlainFileName(name)) << name;
        EXPECT_FALSE(Files::DeleteData(inner, name)) << name;
    }
    EXPECT_EQ(log.Count("refusing to delete"), 8);
    EXPECT_TRUE(log.Contains("\"bad\\x01name\""));  // control characters are escaped in the log
    EXPECT_EQ(TempDir::Read(outer.File("victim")), "keep me");

    // Dots inside or in front of a name and non-ASCII letters are allowed.
    for (const char* name : {"pack", "a.b", "ui_main.ab", "名字", ".hidden"}) EXPECT_TRUE(Files::IsPlainFileName(name)) << name;
    EXPECT_TRUE(Files::DeleteData(inner, "pack"));
    EXPECT_FALSE(Files::IsExistsFlie(inner, "pack"));
    EXPECT_FALSE(Files::DeleteData(inner, "pack"));  // already gone
}

}  // namespace
}  // namespace nl
