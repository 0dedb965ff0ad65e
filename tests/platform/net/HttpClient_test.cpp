/*
 * Runs an HTTP client against a cpp-httplib server in the same process and checks what a caller
 * sees: results, error texts, headers, progress, files on disk and timing. The fixture registers
 * its routes, then starts the server. A completion passed to Send waits in the process-wide
 * main-thread queue until the test drains it, so the cases wait with PumpUntil, directly or
 * through Run. In the limit and cancel cases the time bounds lie below the server's own delays (5
 * s for /slow, 20 s for /stall), which shows that the client ended the request and not the server.
 */
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequestScope.h"
#include "platform/net/Md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/net/LoopbackServer.h"
#include "platform/net/TempDir.h"

namespace nl {
namespace {

using test::LoopbackServer;
using test::PumpUntil;
using test::TempDir;

// A loopback server with the routes the cases below talk to.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is shared by the whole process. A case can end with a request pending whose
        // completion captures locals by reference, and running that completion in a later case
        // would write to dead variables.
        MainThreadQueue::Clear();
        auto& s = server.http;
        s.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // set_header adds an entry and does not replace the earlier one, so X-Multi goes out
            // as two separate header lines.
            res.set_header("X-Multi", "one");
            res.set_header("X-Multi", "two");
            res.set_content("token=" + req.get_header_value("X-Token"), "text/plain");
        });
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Nap gives up as soon as the server stops, so a case that abandons this request does
            // not hold up teardown for the full 5 s.
            server.Nap(5.0);
            res.set_content("late", "text/plain");
        });
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/file"); });
        s.Get("/file", [](const httplib::Request&, httplib::Response& res) { res.set_content(NewBytes(), "application/octet-stream"); });
        // Declares 100000 bytes, sends 40000 and closes the connection.
        s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100000, "application/octet-stream",
                                     [](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // The provider runs at offsets 0, 10000, 20000 and 30000,
                                         // sending 10000 bytes each time. At 40000 it returns
                                         // false, which makes httplib drop the connection 60000
                                         // bytes short of the declared length.
                                         if (offset >= 40000) return false;
                                         std::string chunk(std::min<size_t>(length, 10000), 'c');
                                         sink.write(chunk.data(), chunk.size());
                                         return true;
                                     });
        });
        // Sends 10000 of 100000 bytes, then nothing.
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100000, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first call has offset 0 and sends its chunk. The
                                         // second comes with offset 10000 and keeps the connection
                                         // open but silent, so the client sees neither data nor a
                                         // close.
                                         if (offset > 0) {
                                             server.Nap(20);
                                             return false;
                                         }
                                         std::string chunk(10000, 's');
                                         sink.write(chunk.data(), chunk.size());
                                         return true;
                                     });
        });
        // Trickles a known-size body so progress has several steps.
        s.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kBig, "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // The chunk is capped by what is left of the body, so the
                                         // declared length is met exactly: twelve chunks of 16384
                                         // make 196608 bytes and a thirteenth brings the last
                                         // 3392.
                                         std::string chunk(std::min<size_t>({length, kBig - offset, 16384}), 'b');
                                         sink.write(chunk.data(), chunk.size());
                                         server.Nap(0.002);
                                         return true;
                                     });
        });
        // Comes last because the server thread looks up routes as soon as it listens, and adding
        // one then would race with it.
        server.Start();
    }

    // 5003 bytes. The distinct tail makes a copy that lost its end differ in content as well as in
    // length.
    static std::string NewBytes() { return std::string(5000, 'n') + "end"; }
    static constexpr size_t kBig = 200000;

    // Sends and pumps until the completion; fails the test when it does not come.
    HttpResponse Run(HttpRequest request) {
        std::optional<HttpResponse> out;
        client.Send(std::move(request), [&](const HttpResponse& r) { out = r; });
        EXPECT_TRUE(PumpUntil([&] { return out.has_value(); }));
        // After a time-out the caller gets a default response, so its own checks still run and
        // report instead of reading an empty optional.
        return out.value_or(HttpResponse{});
    }

    // Declared before the client so that it is destroyed after it: requests still running are
    // cancelled while the server they talk to exists.
    LoopbackServer server;
    HttpClient client;
};

// The lookups use other letter case than the server sent, so they also pin down that header names
// are matched without regard to case.
TEST_F(HttpClientTest, GetSendsHeadersAndKeepsEveryResponseHeaderValue) {
    HttpRequest req = HttpRequest::Get(server.Url("/echo"));
    req.headers.emplace_back("X-Token", "abc123");
    std::optional<HttpResponse> out;
    std::thread::id calledOn;
    client.Send(req, [&](const HttpResponse& r) {
        out = r;
        calledOn = std::this_thread::get_id();
    });
    // Nothing has drained the queue yet, so this holds however fast the server answers.
    EXPECT_FALSE(out.has_value()) << "completion must not run inside Send";
    ASSERT_TRUE(PumpUntil([&] { return out.has_value(); }));
    // PumpUntil drains on the test's thread, so a completion called straight from a network thread
    // would show a different id here.
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_TRUE(out->Ok()) << out->error;
    EXPECT_EQ(out->status, 200);
    EXPECT_EQ(out->body, "token=abc123");
    EXPECT_EQ(out->error, "");
    EXPECT_EQ(out->headers.Get("content-type"), "text/plain");
    EXPECT_EQ(out->headers.Get("CONTENT-TYPE"), "text/plain");
    EXPECT_EQ(out->headers.GetAll("x-multi"), (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(out->headers.Has("X-Absent"));
}

TEST_F(HttpClientTest, PostSendsBodyAndContentType) {
    HttpResponse r = Run(HttpRequest::Post(server.Url("/echo"), R"({"a":1})", "application/json"));
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.body, R"(POST|application/json|{"a":1})");
}

// An error status still counts as an answer, so status and body are filled in. Without any answer
// the status stays 0 and the error text alone tells a refused connection from a URL that could not
// be used.
TEST_F(HttpClientTest, ErrorsAreReportedWithAClearText) {
    HttpResponse notFound = Run(HttpRequest::Get(server.Url("/missing")));
    EXPECT_EQ(notFound.result, HttpResult::HttpError);
    EXPECT_EQ(notFound.status, 404);
    EXPECT_EQ(notFound.error, "HTTP error 404 Not Found");
    EXPECT_EQ(notFound.body, "no such thing");

    // FreePort closes its socket before returning the number, so nothing listens there and the
    // connection is refused.
    HttpResponse refused = Run(HttpRequest::Get("http://127.0.0.1:" + std::to_string(LoopbackServer::FreePort()) + "/x"));
    EXPECT_EQ(refused.result, HttpResult::ConnectionError);
    EXPECT_EQ(refused.status, 0);
    EXPECT_TRUE(refused.error.starts_with("Cannot connect to destination host")) << refused.error;

    HttpResponse badScheme = Run(HttpRequest::Get("gopher://127.0.0.1/x"));
    EXPECT_EQ(badScheme.result, HttpResult::ConnectionError);
    EXPECT_TRUE(badScheme.error.starts_with("Bad URL")) << badScheme.error;
}

TEST_F(HttpClientTest, TotalTimeLimitEndsASlowRequest) {
    HttpRequest req = HttpRequest::Get(server.Url("/slow"));
    // Covers the whole request. The server would reply after 5 s, so ending below 4 s proves the
    // limit worked and leaves slack for a busy machine.
    req.timeoutSeconds = 0.3;
    auto start = std::chrono::steady_clock::now();
    HttpResponse r = Run(req);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.result, HttpResult::Timeout);
    EXPECT_TRUE(r.error.starts_with("Request timeout")) << r.error;
    EXPECT_LT(took, 4.0);  // well before the server would have answered
}

TEST_F(HttpClientTest, AServerThatStopsMidBodyEndsAtTheStallLimit) {
    const std::string target = (std::filesystem::temp_directory_path() / "nl_stall_download.bin").string();
    HttpRequest req = HttpRequest::Get(server.Url("/stall"));
    // The time without new data that is tolerated, as opposed to the total time. The first 10000
    // bytes arrive, then a second of silence ends the request as a time-out, and the partial
    // download must not appear under the target name.
    req.stallSeconds = 1;
    req.downloadPath = target;
    auto start = std::chrono::steady_clock::now();
    HttpResponse r = Run(req);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.result, HttpResult::Timeout);
    EXPECT_LT(took, 5.0);  // the server would keep the connection for 20 s
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(HttpClientTest, ASlowRequestDoesNotHoldBackOthers) {
    std::optional<HttpResponse> slow, fast;
    client.Send(HttpRequest::Get(server.Url("/slow")), [&](const HttpResponse& r) { slow = r; });
    client.Send(HttpRequest::Get(server.Url("/echo")), [&](const HttpResponse& r) { fast = r; });
    // The 3 s bound is shorter than the 5 s nap of /slow. If requests ran one after another, the
    // second could not finish in time.
    ASSERT_TRUE(PumpUntil([&] { return fast.has_value(); }, 3.0));
    EXPECT_TRUE(fast->Ok());
    EXPECT_FALSE(slow.has_value());
}

TEST_F(HttpClientTest, CancelEndsTheRequestOnceAsCancelled) {
    TempDir dir;
    HttpRequest req = HttpRequest::Get(server.Url("/slow"));
    req.downloadPath = dir.File("slow.bin");
    int calls = 0;
    HttpResponse last;
    HttpRequestHandle h = client.Send(req, [&](const HttpResponse& r) {
        ++calls;
        last = r;
    });
    // Gives the request time to reach the server, so that Cancel hits a running transfer and not
    // one that has yet to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    h.Cancel();
    ASSERT_TRUE(PumpUntil([&] { return calls > 0; }, 3.0));
    // The condition is false on purpose: the queue is drained for another 0.1 s so that a second
    // completion, if one were posted, would be counted.
    PumpUntil([] { return false; }, 0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(last.result, HttpResult::Cancelled);
    // The download path was set, so an empty folder shows that cancelling leaves neither the
    // target nor a partial file.
    EXPECT_TRUE(dir.List().empty());
}

TEST_F(HttpClientTest, HandleKeepsTheResponseAndAScopeCancelsWhatItLeavesUnfinished) {
    // A null completion is allowed. The handle alone then tells when the request is done and holds
    // its response.
    HttpRequestHandle ok = client.Send(HttpRequest::Get(server.Url("/echo")), nullptr);
    EXPECT_EQ(ok.Response().body, "");  // nothing before completion
    ASSERT_TRUE(PumpUntil([&] { return ok.IsDone(); }));
    EXPECT_EQ(ok.Response().body, "token=");

    HttpRequestHandle slow;
    {
        HttpRequestScope scope(client.Send(HttpRequest::Get(server.Url("/slow")), nullptr));
        // This copy of the handle outlives the scope, so the case can still see how the request
        // ended after the scope's destructor cancelled it.
        slow = scope.handle();
    }
    ASSERT_TRUE(PumpUntil([&] { return slow.IsDone(); }, 2.0));
    EXPECT_EQ(slow.Response().result, HttpResult::Cancelled);
}

TEST_F(HttpClientTest, ProgressCountsUpToTheTotal) {
    std::vector<std::pair<int64_t, int64_t>> steps;
    bool done = false;
    HttpRequestHandle h = client.Send(HttpRequest::Get(server.Url("/big")), [&](const HttpResponse& r) {
        EXPECT_EQ(r.body.size(), kBig);
        done = true;
    }, [&](int64_t received, int64_t total) { steps.emplace_back(received, total); });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    // Progress must have been delivered before the completion, since nothing is drained after done
    // is set. The received count may repeat between steps but must not fall, and the last step has
    // to be 200000 of 200000.
    ASSERT_GE(steps.size(), 2u);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i].first, steps[i - 1].first);
    EXPECT_EQ(steps.back(), (std::pair<int64_t, int64_t>(kBig, kBig)));
    EXPECT_EQ(h.BytesReceived(), int64_t(kBig));
    EXPECT_EQ(h.BytesTotal(), int64_t(kBig));
    EXPECT_FLOAT_EQ(h.Progress(), 1.f);
}

TEST_F(HttpClientTest, DownloadReplacesTheTargetOnlyOnSuccess) {
    TempDir dir;
    std::string target = dir.File("pack.bin");
    TempDir::Write(target, "old");

    HttpRequest req = HttpRequest::Get(server.Url("/redirect"));  // redirected to /file
    req.downloadPath = target;
    HttpResponse r = Run(req);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.downloadPath, target);
    // With a download path the bytes go to the file and the body stays empty.
    EXPECT_EQ(r.body, "");
    EXPECT_EQ(TempDir::Read(target), NewBytes());
    // The exact listing also catches a temporary file left beside the target.
    EXPECT_EQ(dir.List(), std::vector<std::string>{"pack.bin"});
}

// Each failure runs twice, with and without an earlier file at the target. An old file must keep
// its content, and where there was none the folder must stay empty. For the 404 this means that
// the error page is not saved as the download.
TEST_F(HttpClientTest, FailedDownloadsLeaveNothingUnderTheRealName) {
    struct Case { const char* what; std::string url; HttpResult result; };
    const Case cases[] = {
        {"server closes mid-body", server.Url("/cut"), HttpResult::ConnectionError},
        {"error status", server.Url("/missing"), HttpResult::HttpError},
        {"connection refused", "http://127.0.0.1:" + std::to_string(LoopbackServer::FreePort()) + "/f", HttpResult::ConnectionError},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool hadOld : {false, true}) {
            TempDir dir;
            std::string target = dir.File("pack.bin");
            if (hadOld) TempDir::Write(target, "old");
            HttpRequest req = HttpRequest::Get(c.url);
            req.downloadPath = target;
            HttpResponse r = Run(req);
            EXPECT_EQ(r.result, c.result) << r.error;
            EXPECT_FALSE(r.error.empty());
            // An empty path tells the caller that there is no new file, even when an old one still
            // lies at the target.
            EXPECT_EQ(r.downloadPath, "");
            if (hadOld) {
                EXPECT_EQ(dir.List(), std::vector<std::string>{"pack.bin"});
                EXPECT_EQ(TempDir::Read(target), "old");
            } else {
                EXPECT_TRUE(dir.List().empty());
            }
        }
    }
}

// The mismatch comes first, while the target still holds the old bytes. The same request with the
// right digest then replaces them, so the digest is what decides.
TEST_F(HttpClientTest, ExpectedMd5GuardsTheTarget) {
    TempDir dir;
    std::string target = dir.File("pack.bin");
    TempDir::Write(target, "old");
    HttpRequest req = HttpRequest::Get(server.Url("/file"));
    req.downloadPath = target;
    req.expectedMd5 = Md5::OfBytes("something else");
    HttpResponse bad = Run(req);
    EXPECT_EQ(bad.result, HttpResult::DataError);
    EXPECT_TRUE(bad.error.starts_with("MD5 mismatch")) << bad.error;
    EXPECT_EQ(TempDir::Read(target), "old");
    EXPECT_EQ(dir.List(), std::vector<std::string>{"pack.bin"});

    std::string digest = Md5::OfBytes(NewBytes());
    std::transform(digest.begin(), digest.end(), digest.begin(), ::toupper);  // any case matches
    req.expectedMd5 = digest;
    HttpResponse good = Run(req);
    ASSERT_TRUE(good.Ok()) << good.error;
    EXPECT_EQ(TempDir::Read(target), NewBytes());

    // The digest is checked for a response kept in memory too, not just for downloads.
    HttpRequest inMemory = HttpRequest::Get(server.Url("/file"));
    inMemory.expectedMd5 = Md5::OfBytes("x");
    EXPECT_EQ(Run(inMemory).result, HttpResult::DataError);
}

TEST_F(HttpClientTest, UnwritableDownloadFailsWithoutCallingBackInline) {
    TempDir dir;
    HttpRequest req = HttpRequest::Get(server.Url("/file"));
    req.downloadPath = dir.File("no/such/folder/pack.bin");
    std::optional<HttpResponse> out;
    client.Send(req, [&](const HttpResponse& r) { out = r; });
    // A missing folder could be noticed while Send is still running. Callers rely on the
    // completion coming later from the queue, so this failure has to take the same path as the
    // others.
    EXPECT_FALSE(out.has_value());
    ASSERT_TRUE(PumpUntil([&] { return out.has_value(); }));
    EXPECT_EQ(out->result, HttpResult::DataError);
    EXPECT_TRUE(out->error.starts_with("Cannot create download file")) << out->error;
}

TEST_F(HttpClientTest, FileUrlsReadLocalFiles) {
    TempDir dir;
    TempDir::Write(dir.File("a.txt"), "local text");
    HttpResponse r = Run(HttpRequest::Get("file://" + dir.File("a.txt")));
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.body, "local text");
    HttpResponse missing = Run(HttpRequest::Get("file://" + dir.File("b.txt")));
    // A local read has no HTTP status to report, so a missing file is classed with the connection
    // failures.
    EXPECT_EQ(missing.result, HttpResult::ConnectionError);
    EXPECT_TRUE(missing.error.starts_with("Cannot read file")) << missing.error;
}

TEST_F(HttpClientTest, BlockingFetchForTools) {
    HttpRequest req = HttpRequest::Get(server.Url("/echo"));
    req.headers.emplace_back("X-Token", "t");
    // Fetch returns the response itself, so a tool without a main loop can use it. Nothing here
    // drains the queue, and the check for zero pending entries shows that nothing was left in it.
    HttpResponse r = HttpClient::Fetch(req);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.body, "token=t");
    EXPECT_EQ(MainThreadQueue::Pending(), 0u);
    EXPECT_EQ(HttpClient::Fetch(HttpRequest::Get(server.Url("/missing"))).status, 404);
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWhatIsRunning) {
    // Declared outside the block because the completion runs after the client is gone and writes
    // to it.
    std::optional<HttpResponse> out;
    {
        HttpClient local;
        local.Send(HttpRequest::Get(server.Url("/slow")), [&](const HttpResponse& r) { out = r; });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One second is well below the 5 s nap, so the result comes from the destructor's cancel and
    // not from a late answer.
    ASSERT_TRUE(PumpUntil([&] { return out.has_value(); }, 1.0));
    EXPECT_EQ(out->result, HttpResult::Cancelled);
}

}  // namespace
}  // namespace nl
