/*
 * Drives the web request manager against an HTTP server on the loopback address and checks what
 * reaches the callbacks, the log and the disk. Answers are awaited by stepping frames through Run
 * until a condition holds; several tests then step a little longer to catch a call too many. Some
 * request kinds call back on failure as well, others only log it, and each wait is built on
 * whichever sign that kind gives. The server handlers share the hit count and the blob map with
 * the test through one mutex.
 */
#include "content/VexaWebRequestManager.h"

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <mutex>

#include "content/WebTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer.h"
#include "platform/net/TempDir.h"

namespace nl {
namespace {

using test::TempDir;

// A 3x2 RGBA picture with a distinct colour per pixel, encoded as PNG or JPEG.
std::string EncodeImage(bool png) {
    // Pixels are laid out row by row, so (x, y) is number y * 3 + x. The colour formula stays
    // within a byte for these six: pixel 5 has red 40 * 5 = 200 and green 255 - 200 = 55.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 6; ++i) {
        rgba.insert(rgba.end(), {uint8_t(40 * i), uint8_t(255 - 40 * i), uint8_t(i * 7), 255});
    }
    std::string out;
    // The encoder may deliver its output in several pieces, so the sink appends. It captures
    // nothing, which lets it convert to the plain function pointer the library takes; the target
    // string travels in ctx instead.
    auto sink = [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); };
    // The last argument differs in meaning: for PNG it is the row length in bytes, 3 pixels of 4
    // bytes, for JPEG the quality.
    if (png) stbi_write_png_to_func(sink, &out, 3, 2, 4, rgba.data(), 3 * 4);
    else stbi_write_jpg_to_func(sink, &out, 3, 2, 4, rgba.data(), 95);
    return out;
}

// A 16-bit PCM WAV file.
std::string EncodeWav(int rate, int channels, const std::vector<int16_t>& samples) {
    // These copy the number in the byte order of the host. WAV fields are little-endian, so the
    // file comes out right only on a little-endian machine.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    std::string pcm(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples. Six samples are 12 bytes, so the field holds
    // 48. For 22050 Hz stereo the byte rate is 22050 * 2 * 2 = 88200 and one frame takes 4 bytes.
    return "RIFF" + u32(uint32_t(36 + pcm.size())) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(uint16_t(channels)) +
           u32(uint32_t(rate)) + u32(uint32_t(rate * channels * 2)) + u16(uint16_t(channels * 2)) + u16(16) + "data" +
           u32(uint32_t(pcm.size())) + pcm;
}

// Looks below NL_SOURCE_DIR, or below the working directory when that is not set. A file that
// cannot be opened gives an empty string, so the caller has to check for that.
std::string ReadFixture(const std::string& name) {
    const char* root = std::getenv("NL_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/tests/content/data/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a fresh harness and server with a small set of routes. Every handler counts its
// request through Hit first, so Hits tells how many requests really arrived, whatever the answer
// was.
class VexaWebRequestManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.http;
        s.Get("/text", [this](const httplib::Request&, httplib::Response& res) {
            Hit();
            res.set_content("你好 web", "text/plain");
        });
        s.Get("/missing", [this](const httplib::Request&, httplib::Response& res) {
            Hit();
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        // Holds back the answer long enough for a test to run out of time or cancel while the
        // request is still open.
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            Hit();
            server.Nap(3.0);
            res.set_content("late", "text/plain");
        });
        s.Get(R"(/blob/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            // Hit takes the same mutex and releases it on return, so it has to come before the
            // lock below. Calling it with the lock held would lock a non-recursive mutex twice on
            // one thread.
            Hit();
            std::lock_guard lock(mutex);
            auto it = blobs.find(req.matches[1]);
            if (it == blobs.end()) res.status = 404;
            else res.set_content(it->second, "application/octet-stream");
        });
        // Echoes each part as name=content(filename,type); so that a test can compare the whole
        // form as one string. A request without parts gets 400, which serves as the failure case.
        s.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            Hit();
            std::string out;
            for (auto& [name, file] : req.files) out += name + "=" + file.content + "(" + file.filename + "," + file.content_type + ");";
            res.status = req.files.empty() ? 400 : 200;
            res.set_content(out, "text/plain");
        });
        server.Start();
        mgr = VexaWebRequestManager::Instance();
    }
    void Hit() {
        std::lock_guard lock(mutex);
        ++hits;
    }
    int Hits() {
        std::lock_guard lock(mutex);
        return hits;
    }
    // Keeps the default limit of 20 s of real time. A false result means the condition never came
    // true, so callers assert on it.
    bool Run(const std::function<bool()>& done) { return test::RunFramesUntil(h, done); }

    Harness h;
    test::LoopbackServer server;
    VexaWebRequestManager* mgr = nullptr;
    std::mutex mutex;
    // Tests fill this without taking the mutex, so it must be complete before the first request
    // goes out.
    std::map<std::string, std::string> blobs;
    int hits = 0;
};

TEST_F(VexaWebRequestManagerTest, GetCallsBackOnSuccessOnly) {
    std::string body;
    int calls = 0;
    mgr->Get(server.Url("/text"), [&](const VexaWebRequest* r) {
        ++calls;
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->Succeeded());
        EXPECT_EQ(r->responseCode, 200);
        body = r->text();
    });
    // The callback must not run inside Get itself; it comes with a later frame.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(Run([&] { return calls == 1; }));
    EXPECT_EQ(body, "你好 web");

    LogCapture log;
    mgr->Get(server.Url("/missing"), [&](const VexaWebRequest*) { ++calls; });
    // A failed Get gives no callback to wait for, so the log line marks its end. The extra frames
    // after it would expose a callback that came late.
    ASSERT_TRUE(Run([&] { return log.Contains(VexaWebRequestManager::kFailureLog); }));
    test::RunFramesUntil(h, [] { return false; }, 0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("HTTP error 404"));
}

TEST_F(VexaWebRequestManagerTest, RequestGetYieldsTheTextToARoutine) {
    struct Caller : Behaviour {
        // The start value differs from an empty text, so the wait below can tell an unfinished
        // request from one that received nothing.
        std::string got = "unset", failed = "unset";
        // The addresses are taken by value because the coroutine keeps running after the caller's
        // temporary strings are gone; reference parameters would dangle after the first
        // suspension.
        Routine Fetch(std::string ok, std::string bad) {
            WebTextRequest a = VexaWebRequestManager::RequestGet(ok);
            co_await a;
            got = a.text();
            WebTextRequest b = VexaWebRequestManager::RequestGet(bad);
            co_await b;
            failed = b.text();
        }
    };
    auto* caller = GameObject::Create("caller")->AddComponent<Caller>();
    LogCapture log;
    caller->StartCoroutine(caller->Fetch(server.Url("/text"), server.Url("/missing")));
    ASSERT_TRUE(Run([&] { return caller->failed != "unset"; }));
    EXPECT_EQ(caller->got, "你好 web");
    EXPECT_EQ(caller->failed, "nope");  // the received text of a failed request
    EXPECT_TRUE(log.Contains("Form upload complete!"));
    EXPECT_TRUE(log.Contains("HTTP error 404 Not Found"));
}

TEST_F(VexaWebRequestManagerTest, DownloadFileWritesOnlyCompleteDownloads) {
    TempDir dir;
    std::string target = dir.File("saved.txt");
    TempDir::Write(target, "old");
    LogCapture log;
    int calls = 0;
    // A marker that is neither null nor a real request, so a callback that passes null can be told
    // from one that never ran. The pointer is only compared and must not be followed.
    const VexaWebRequest* seen = reinterpret_cast<const VexaWebRequest*>(1);
    mgr->DownloadFile(server.Url("/text"), target, [&](const VexaWebRequest* r) { ++calls, seen = r; });
    ASSERT_TRUE(Run([&] { return calls == 1; }));
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(TempDir::Read(target), "你好 web");
    EXPECT_TRUE(log.Contains(server.Url("/text") + "==" + target));

    // A time-limited download that runs out of time reports null and keeps the file.
    mgr->DownloadFile(server.Url("/slow"), target, 1, [&](const VexaWebRequest* r) { ++calls, seen = r; });
    // The handler is still napping when the limit runs out, so the call ends by time and not by an
    // answer.
    ASSERT_TRUE(Run([&] { return calls == 2; }));
    EXPECT_EQ(seen, nullptr);
    EXPECT_TRUE(log.Contains("Request timeout"));
    EXPECT_EQ(TempDir::Read(target), "你好 web");
    // With the folder holding just the target, no partial download is left beside it.
    EXPECT_EQ(dir.List(), std::vector<std::string>{"saved.txt"});
}

TEST_F(VexaWebRequestManagerTest, DownloadFileAgainRetriesOneSecondApartThenGivesUp) {
    TempDir dir;
    // The port has no server of this test behind it, so each attempt fails without an HTTP answer.
    std::string url = "http://127.0.0.1:" + std::to_string(test::LoopbackServer::FreePort()) + "/f";
    std::vector<std::pair<std::string, float>> lines;  // log text and unscaled time
    // Retries show only in the log, so each line is stored with its time, and the spacing is
    // worked out afterwards.
    int id = Log::AddListener([&](LogLevel, const std::string& text) { lines.emplace_back(text, Time::unscaledTime()); });
    int calls = 0;
    const VexaWebRequest* seen = reinterpret_cast<const VexaWebRequest*>(1);
    mgr->DownloadFileAgain(url, dir.File("f"), 3, [&](const VexaWebRequest* r) { ++calls, seen = r; });
    bool finished = Run([&] { return calls > 0; });
    // Removed before the assertion, because a failed ASSERT leaves the function at once and the
    // listener would go on writing to the destroyed local vector.
    Log::RemoveListener(id);
    ASSERT_TRUE(finished);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, nullptr);

    std::vector<float> attempts, failures, retries;
    std::vector<std::string> retryTexts;
    for (auto& [text, at] : lines) {
        // Three kinds of line matter: the start of an attempt (address==path), its failure, and
        // the retry notice with the number of attempts left.
        if (text == url + "==" + dir.File("f")) attempts.push_back(at);
        if (text.starts_with(VexaWebRequestManager::kFailureLog)) failures.push_back(at);
        if (text.starts_with("尝试重新下==")) retries.push_back(at), retryTexts.push_back(text);
    }
    ASSERT_EQ(attempts.size(), 3u);
    ASSERT_EQ(failures.size(), 3u);
    // The countdown reaches 0, so the last failure also gets its wait and its notice before the
    // final message.
    EXPECT_EQ(retryTexts, (std::vector<std::string>{"尝试重新下==2", "尝试重新下==1", "尝试重新下==0"}));
    for (size_t i = 0; i < 3; ++i) {
        // One second after each failure (to the frame), whatever the network took.
        EXPECT_GE(retries[i] - failures[i], 0.99f);
        // The upper bound leaves room for three frames of 1/60 s, or 0.05 s.
        EXPECT_LE(retries[i] - failures[i], 1.05f);
        if (i > 0) {
            EXPECT_GE(attempts[i] - attempts[i - 1], 1.0f);
        }
    }
    EXPECT_EQ(lines.back().first, "达到最大重试次数，下载失败。");
    EXPECT_TRUE(dir.List().empty());

    // No attempts at all: null at once, without a request.
    int before = Hits();
    calls = 0;
    LogCapture log;
    mgr->DownloadFileAgain(server.Url("/text"), dir.File("g"), 0, [&](const VexaWebRequest* r) { ++calls, seen = r; });
    // Checked before a frame is stepped: with zero attempts the callback runs inside the call
    // itself.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, nullptr);
    EXPECT_TRUE(log.Contains("达到最大重试次数，下载失败。"));
    test::RunFramesUntil(h, [] { return false; }, 0.05);
    EXPECT_EQ(Hits(), before);
}

TEST_F(VexaWebRequestManagerTest, DownloadFileAgainStopsAtTheFirstSuccess) {
    TempDir dir;
    int calls = 0;
    std::string text;
    mgr->DownloadFileAgain(server.Url("/text"), dir.File("t"), 3, [&](const VexaWebRequest* r) {
        ++calls;
        // The callback gets null once the attempts are used up, so the pointer is tested before
        // its text is read.
        if (r) text = r->text();
    });
    ASSERT_TRUE(Run([&] { return calls > 0; }));
    test::RunFramesUntil(h, [] { return false; }, 0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(text, "你好 web");
    EXPECT_EQ(Hits(), 1);
}

TEST_F(VexaWebRequestManagerTest, TexturesDecodePngAndJpegAndAlwaysCallBack) {
    blobs["a.png"] = EncodeImage(true);
    blobs["a.jpg"] = EncodeImage(false);
    // The signature at the start is that of a real PNG, so a check of the first bytes alone would
    // let it through; the decoding has to fail.
    blobs["bad.png"] = "\x89PNG\r\n\x1a\n but not really";
    std::map<std::string, std::shared_ptr<CpuImage>> got;
    // The callback copies the name pointer, since the loop has moved on by the time it runs.
    // Failures arrive as null entries, so four map keys mean that all four requests answered.
    for (const char* name : {"a.png", "a.jpg", "bad.png", "none.png"})
        mgr->GetTexture(server.Url(std::string("/blob/") + name), [&got, name](std::shared_ptr<CpuImage> img) { got[name] = img; });
    ASSERT_TRUE(Run([&] { return got.size() == 4; }));
    ASSERT_NE(got["a.png"], nullptr);
    EXPECT_EQ(got["a.png"]->width(), 3);
    EXPECT_EQ(got["a.png"]->height(), 2);
    // Pixels are packed with red in the top byte and alpha in the lowest. Pixel 0 is red 0, green
    // 255, blue 0, alpha 255.
    EXPECT_EQ(got["a.png"]->PixelAt(0, 0), 0x00FF00FFu);
    EXPECT_EQ(got["a.png"]->PixelAt(2, 1), 0xC83723FFu);  // pixel 5: 200, 55, 35
    // JPEG is lossy, so exact colours cannot be expected and only the size is looked at.
    ASSERT_NE(got["a.jpg"], nullptr);
    EXPECT_EQ(got["a.jpg"]->width(), 3);
    EXPECT_EQ(got["bad.png"], nullptr);
    EXPECT_EQ(got["none.png"], nullptr);
}

TEST_F(VexaWebRequestManagerTest, AudioClipsDecodeWavAndOgg) {
    blobs["tone.wav"] = EncodeWav(22050, 2, {0, 1000, -1000, 32767, -32768, 5});
    blobs["tone.ogg"] = ReadFixture("tone.ogg");
    ASSERT_FALSE(blobs["tone.ogg"].empty()) << "tests/content/data/tone.ogg is missing";
    blobs["noise.wav"] = "RIFF....WAVEjunk";
    std::map<std::string, std::shared_ptr<PcmAudioClip>> got;
    // The name is copied into the callback, because the argument is a temporary that ends with the
    // call to fetch.
    auto fetch = [&](const std::string& name, AudioType type) {
        mgr->GetAudioClip(server.Url("/blob/" + name), [&got, name](std::shared_ptr<PcmAudioClip> c) { got[name] = c; }, type);
    };
    LogCapture log;
    fetch("tone.wav", AudioType::WAV);
    fetch("tone.ogg", AudioType::OGGVORBIS);
    fetch("noise.wav", AudioType::WAV);
    // Uses the same map key as the good Ogg request, so the map size could not reveal a wrong
    // success; the count of two failure lines does.
    fetch("tone.ogg", AudioType::WAV);  // not what was asked for
    ASSERT_TRUE(Run([&] { return got.size() == 2 && log.Count(VexaWebRequestManager::kFailureLog) == 2; }));
    test::RunFramesUntil(h, [] { return false; }, 0.05);
    EXPECT_EQ(got.size(), 2u);  // failures do not call back
    auto wav = got["tone.wav"];
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->frequency, 22050);
    EXPECT_EQ(wav->channels, 2);
    // Samples stay interleaved: six values in two channels are three frames, and the extremes of
    // the 16-bit range come through unchanged.
    EXPECT_EQ(wav->samples, (std::vector<int16_t>{0, 1000, -1000, 32767, -32768, 5}));
    auto ogg = got["tone.ogg"];
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(ogg->frequency, 8000);
    EXPECT_EQ(ogg->channels, 1);
    EXPECT_NEAR(ogg->length(), 0.25f, 0.01f);
}

TEST_F(VexaWebRequestManagerTest, ContentPackagesAreCheckedBeforeTheyArePassedOn) {
    // One good package is followed by three bad ones: a file path that climbs out of the package,
    // an entry whose file is not in the file table, and text that is not JSON. The bad ones are
    // logged and never reach the callback, hence one call and three failure lines.
    blobs["cars.pkg"] = R"({"entries":[{"address":"Assets/QR7740/Cars/Car7.prefab","file":"Cars/Car7.prefab",
        "type":"GameObject","labels":["cars"]}],"files":{"Cars/Car7.prefab":"{\"name\":\"Car7\"}"}})";
    blobs["evil.pkg"] = R"({"entries":[],"files":{"../../etc/x":"boom"}})";
    blobs["broken.pkg"] = R"({"entries":[{"address":"A","file":"missing","type":"TextAsset"}],"files":{}})";
    blobs["junk.pkg"] = "not json";
    std::shared_ptr<ContentPackage> cars;
    int calls = 0;
    LogCapture log;
    for (const char* name : {"cars.pkg", "evil.pkg", "broken.pkg", "junk.pkg"})
        mgr->GetContentPackage(server.Url(std::string("/blob/") + name), [&](std::shared_ptr<ContentPackage> p) {
            ++calls;
            cars = p;
        });
    ASSERT_TRUE(Run([&] { return log.Count(VexaWebRequestManager::kFailureLog) == 3 && calls == 1; }));
    ASSERT_NE(cars, nullptr);
    const ContentPackage::Entry* car = cars->Find("Assets/QR7740/Cars/Car7.prefab");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->type, "GameObject");
    EXPECT_EQ(car->labels, std::vector<std::string>{"cars"});
    ASSERT_NE(cars->FileText(car->file), nullptr);
    // The file is JSON text inside a JSON string, so reading the package removes exactly one level
    // of escaping.
    EXPECT_EQ(*cars->FileText(car->file), R"({"name":"Car7"})");
    EXPECT_TRUE(log.Contains("is not a relative path inside the package"));
    EXPECT_TRUE(log.Contains("names the missing file"));
}

TEST_F(VexaWebRequestManagerTest, PostSendsAMultipartFormAndAlwaysCallsBack) {
    // The content of the second part holds a zero byte, a line break and two dashes, which
    // resemble the framing of a multipart body. The explicit length of 12 keeps the text from
    // ending at the zero byte.
    std::vector<MultipartFormSection> form{
        {"level", "12", "", ""},
        {"save", std::string("bin\0ary\r\n--x", 12), "save.dat", "application/octet-stream"},
    };
    std::vector<std::pair<long, std::string>> answers;
    mgr->Post(server.Url("/form"), form, [&](const VexaWebRequest* r) { answers.emplace_back(r->responseCode, r->text()); });
    mgr->Post(server.Url("/form"), {}, [&](const VexaWebRequest* r) { answers.emplace_back(r->responseCode, r->error); });
    ASSERT_TRUE(Run([&] { return answers.size() == 2; }));
    // The two answers may arrive in either order; sorting by status puts 200 in front of 400.
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers[0].first, 200);
    EXPECT_EQ(answers[0].second, "level=12(,);save=" + std::string("bin\0ary\r\n--x", 12) + "(save.dat,application/octet-stream);");
    EXPECT_EQ(answers[1].first, 400);  // a failure still calls back
    EXPECT_EQ(answers[1].second, "HTTP error 400 Bad Request");
}

TEST_F(VexaWebRequestManagerTest, DestroyingTheManagerCancelsItsRequests) {
    int calls = 0;
    mgr->Get(server.Url("/slow"), [&](const VexaWebRequest*) { ++calls; });
    // Two frames let the request get under way, so that destroying the manager has something to
    // cancel.
    h.Step(2);
    Destroy(&mgr->gameObject());
    h.Step(1);
    EXPECT_EQ(VexaWebRequestManager::InstanceIfAny(), nullptr);
    test::RunFramesUntil(h, [] { return false; }, 0.2);
    EXPECT_EQ(calls, 0);
    // The /slow handler would still be napping by now, so an empty client means the request was
    // dropped and not that it finished.
    EXPECT_EQ(HttpClient::Shared().ActiveCount(), 0u);
}

}  // namespace
}  // namespace nl
