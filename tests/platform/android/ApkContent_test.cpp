// The game's content read the phone's way: every read goes through ContentFiles, here served
// from a zip laid out as an APK ("assets/content/..."), compressed entries and stored ones alike;
// and SDL's file access, which serves the assets on a phone, reading files and refusing folders.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "platform/android/ApkAssetSource.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/ContentStore.h"
#include "platform/content/TextAsset.h"
#include "platform/core/ContentFiles.h"
#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "platform/render/Font.h"
#include "platform/render/Texture.h"
#include "support/ApkArchive.h"
#include "support/Artifacts.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A 2×2 PNG: red, green / blue, white (top row first).
std::string CheckerPng(const std::string& folder) {
    const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const std::string file = folder + "/check.png";
    stbi_write_png(file.c_str(), 2, 2, 4, rgba, 8);
    return FileBytes(file);
}

class ApkContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // A folder per case: ctest runs the cases side by side, and each writes its own APK.
        folder = test::ArtifactDir(std::string("nl_android_tests/") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        test::ApkWriter apk;
        apk.Add("assets/content/catalog.json", R"({"entries": [
            {"address": "Assets/QR7740/Notes/hello.txt", "file": "Assets/QR7740/Notes/hello.txt", "type": "TextAsset",
             "labels": ["notes"]},
            {"address": "Assets/QR7740/Sounds/track.wav", "file": "Assets/QR7740/Sounds/track.wav", "type": "AudioClip",
             "labels": ["sounds"]}]})");
        apk.Add("assets/content/Assets/QR7740/Notes/hello.txt", "你好, racer 🏁");
        apk.Add("assets/content/Resources/greeting.txt", "from the built-in resources", true);
        apk.Add("assets/content/Textures/check.png", CheckerPng(folder), true);  // packagers store PNGs
        std::vector<int16_t> samples(441);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(i % 2 ? 8000 : -8000);
        apk.Add("assets/content/Sounds/beep.wav", AudioClip::EncodeWav(samples, 1, 44100));
        // A music track long enough to stream (at a low rate, to keep the APK small).
        track.resize(size_t(AudioClip::kStreamSeconds * 2000) + 500);
        for (size_t i = 0; i < track.size(); ++i) track[i] = int16_t(int((i * 977) % 20000) - 10000);
        apk.Add("assets/content/Assets/QR7740/Sounds/track.wav", AudioClip::EncodeWav(track, 1, 2000));
        const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (fs::exists(font)) apk.Add("assets/content/Fonts/DejaVuSans.ttf", FileBytes(font));
        apkPath = folder + "/game.apk";
        ASSERT_TRUE(apk.Write(apkPath));
        assets = std::make_shared<test::ApkAssetsInZip>(apkPath);
        ASSERT_TRUE(assets->ok());
        ContentFiles::SetSource(assets);
    }
    void TearDown() override {
        ContentFiles::SetSource(nullptr);
        ContentStore::Reset();
        Log::SetEcho(true);
    }

    Harness h;
    std::string folder, apkPath;
    std::shared_ptr<test::ApkAssetsInZip> assets;
    std::vector<int16_t> track;
};

TEST_F(ApkContentTest, CatalogAssetsResourcesTexturesSoundsAndFontsComeFromTheApk) {
    ASSERT_FALSE(fs::exists("content/catalog.json")) << "a content folder beside the test would hide where reads go";
    std::string error;
    ASSERT_TRUE(ContentStore::Initialize("content", &error)) << error;

    ContentHandle text = ContentStore::LoadAssetAsync<TextAsset>("Assets/QR7740/Notes/hello.txt");
    ASSERT_TRUE(h.WaitUntil([&] { return text.IsDone(); }));
    ASSERT_EQ(text.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(text.Result<TextAsset>()->text, "你好, racer 🏁");
    ContentStore::Release(text);

    auto resource = ContentStore::LoadResource<TextAsset>("greeting");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->text, "from the built-in resources");

    ContentHandle packages = ContentStore::DownloadDependenciesAsync("notes");
    ASSERT_TRUE(h.WaitUntil([&] { return packages.IsDone(); }));
    EXPECT_EQ(packages.Status(), AsyncOperationStatus::Succeeded);
    ContentStore::Release(packages);

    auto texture = Texture::Load("content/Textures/check.png");
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->width(), 2);
    ASSERT_EQ(texture->height(), 2);
    // Rows are kept bottom-up: the PNG's bottom row (blue, white) comes first.
    EXPECT_EQ(std::vector<uint8_t>(texture->pixels().begin(), texture->pixels().begin() + 4), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(std::vector<uint8_t>(texture->pixels().begin() + 8, texture->pixels().begin() + 12), (std::vector<uint8_t>{255, 0, 0, 255}));

    auto clip = AudioClip::Load("content/Sounds/beep.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples().size(), 441u);
    EXPECT_EQ(clip->frequency(), 44100);

    // The music track streams from the APK: the clip holds no samples and reads them from there.
    ContentHandle music = ContentStore::LoadAssetAsync<AudioClip>("Assets/QR7740/Sounds/track.wav");
    ASSERT_TRUE(h.WaitUntil([&] { return music.IsDone(); }));
    ASSERT_EQ(music.Status(), AsyncOperationStatus::Succeeded) << music.OperationException();
    auto streamed = music.Result<AudioClip>();
    ASSERT_TRUE(streamed->streamed());
    EXPECT_TRUE(streamed->samples().empty());
    std::vector<int16_t> tail(600);
    ASSERT_EQ(streamed->ReadFrames(track.size() - 400, 600, tail.data()), 400u);
    EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 400, track.end() - 400));
    ContentStore::Release(music);

    if (assets->Exists("content/Fonts/DejaVuSans.ttf")) {
        Font font;
        EXPECT_TRUE(font.Load("content/Fonts/DejaVuSans.ttf", "content/Fonts/DejaVuSans.ttf", {}));
    }

    const std::vector<std::string> reads = assets->reads();
    for (const char* path : {"content/catalog.json", "content/Assets/QR7740/Notes/hello.txt", "content/Resources/greeting.txt",
                             "content/Textures/check.png", "content/Sounds/beep.wav"})
        EXPECT_NE(std::find(reads.begin(), reads.end(), path), reads.end()) << path << " was not read from the APK";
}

TEST_F(ApkContentTest, MissingOrDamagedAssetsAreClearErrors) {
    EXPECT_EQ(Texture::Load("content/Textures/none.png"), nullptr);
    std::string bytes, error;
    EXPECT_FALSE(ContentFiles::Read("content/Textures/none.png", bytes, error));
    EXPECT_EQ(error, "content/Textures/none.png: not in the APK's assets");

    // A flipped byte in a compressed entry fails its checksum instead of giving wrong content.
    std::string zip = FileBytes(apkPath);
    const size_t at = zip.find("assets/content/Assets/QR7740/Notes/hello.txt");
    ASSERT_NE(at, std::string::npos);
    zip[at + 46] = char(zip[at + 46] ^ 0x5A);  // inside the entry's data, past its local header
    const std::string damaged = folder + "/damaged.apk";
    std::ofstream(damaged, std::ios::binary) << zip;
    test::ApkAssetsInZip broken(damaged);
    ASSERT_TRUE(broken.ok());
    EXPECT_FALSE(broken.Read("content/Assets/QR7740/Notes/hello.txt", bytes, error));
    EXPECT_EQ(error, "content/Assets/QR7740/Notes/hello.txt: damaged entry in the APK");
}

// On the desktop SDL's file access reads files: the same code reads the assets on a phone.
TEST(ApkAssetSourceTest, ReadsThroughSdlsFileAccess) {
    const std::string folder = test::ArtifactDir("nl_android_tests");
    const std::string file = folder + "/sdl-read.bin";
    std::string payload(200000, '\0');
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = char(i * 31 % 251);
    std::ofstream(file, std::ios::binary) << payload;
    ApkAssetSource source;
    std::string bytes, error;
    ASSERT_TRUE(source.Read(file, bytes, error)) << error;
    EXPECT_EQ(bytes, payload);
    EXPECT_TRUE(source.Exists(file));
    EXPECT_FALSE(source.Exists(folder + "/missing.bin"));
    EXPECT_FALSE(source.Read(folder + "/missing.bin", bytes, error));
    EXPECT_NE(error.find("missing.bin: not in the app's assets"), std::string::npos) << error;

    // Streamed: a piece at a time, from anywhere in the file.
    auto stream = source.Open(file, error);
    ASSERT_NE(stream, nullptr) << error;
    EXPECT_EQ(stream->Size(), int64_t(payload.size()));
    std::string piece(1000, '\0');
    ASSERT_TRUE(stream->Seek(150000));
    EXPECT_EQ(stream->Read(piece.data(), piece.size()), piece.size());
    EXPECT_EQ(piece, payload.substr(150000, 1000));
    EXPECT_EQ(stream->Tell(), 151000);
    ASSERT_TRUE(stream->Seek(int64_t(payload.size()) - 10));
    EXPECT_EQ(stream->Read(piece.data(), piece.size()), 10u);
    EXPECT_FALSE(stream->Seek(int64_t(payload.size()) + 1));
    EXPECT_EQ(source.Open(folder + "/missing.bin", error), nullptr);
}

}  // namespace
}  // namespace nl
