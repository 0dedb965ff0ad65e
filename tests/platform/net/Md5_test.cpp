/*
 * Checks MD5 digests given as lower-case hex text, first against known values, then with the
 * one-shot result as the reference for streamed updates and for reading a file.
 */
#include "platform/net/Md5.h"

#include <gtest/gtest.h>

#include "platform/net/TempDir.h"

namespace nl {
namespace {

TEST(Md5, KnownDigests) {
    struct Case { const char* text; const char* digest; };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (auto& c : cases) EXPECT_EQ(Md5::OfBytes(c.text), c.digest) << '"' << c.text << '"';
}

TEST(Md5, BytesWithZerosAndStreamedUpdatesMatchOneShot) {
    // The explicit length keeps the embedded zeros; without it the string would end after "a".
    std::string data("a\0b\0c", 5);
    for (int i = 0; i < 100000; ++i) data.push_back(char(i * 31));
    Md5 streamed;
    // Thirteen updates, the last of 6681 bytes. 7777 is not a multiple of MD5's 64-byte block, so
    // partial blocks must carry over between calls.
    for (size_t i = 0; i < data.size(); i += 7777) streamed.Update(std::string_view(data).substr(i, 7777));
    std::string whole = Md5::OfBytes(data);
    EXPECT_EQ(streamed.FinalHex(), whole);
    // After FinalHex the object starts over.
    EXPECT_EQ(streamed.FinalHex(), "d41d8cd98f00b204e9800998ecf8427e");
    // Dropping the last byte must change the digest.
    EXPECT_NE(whole, Md5::OfBytes(data.substr(0, data.size() - 1)));
}

TEST(Md5, OfFileReadsTheBytesAndReportsMissingFiles) {
    test::TempDir dir;
    auto path = dir.File("quick.bin");
    std::string big(300000, 'q');
    big += "The quick brown fox";
    test::TempDir::Write(path, big);
    EXPECT_EQ(Md5::OfFile(path), Md5::OfBytes(big));
    EXPECT_EQ(Md5::OfFile(dir.File("missing.bin")), std::nullopt);
    EXPECT_EQ(Md5::OfFile(dir.Path()), std::nullopt);  // a folder is not a readable file
}

}  // namespace
}  // namespace nl
