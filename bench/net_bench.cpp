// HTTP client and content package bookkeeping: MD5 throughput, compare-text parsing, and a
// request through the worker and the main-thread queue (file:// so no server is involved).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

#include "content/ABUpdateMgr.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Md5.h"

namespace {

void BM_Md5OneMiB(benchmark::State& state) {
    // 1 << 20 is 1,048,576 bytes, allocated once outside the timed loop.
    std::string data(1 << 20, 'x');
    for (auto _ : state) benchmark::DoNotOptimize(nl::Md5::OfBytes(data));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_Md5OneMiB);

void BM_ParseCompareText(benchmark::State& state) {
    std::string text;
    // Entries are name, size and MD5 split by spaces and joined by "|", with no bar before the
    // first: "pack_0.ab 123456 <md5>|pack_1.ab 123456 <md5>". The hash is taken of the index's
    // digits, so entries differ.
    for (int i = 0; i < state.range(0); ++i)
        text += (i ? "|" : "") + std::string("pack_") + std::to_string(i) + ".ab 123456 " + nl::Md5::OfBytes(std::to_string(i));
    std::map<std::string, nl::ABInfo> dic;
    for (auto _ : state) {
        bool ok = nl::ABUpdateMgr::GetRemoteABCompareFileInfo(text, dic);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ParseCompareText)->Arg(1000);

void BM_FileUrlRequest(benchmark::State& state) {
    std::string path = (std::filesystem::temp_directory_path() / "nl_net_bench.bin").string();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::string data(size_t(state.range(0)), 'b');
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }
    nl::HttpClient client;
    for (auto _ : state) {
        bool done = false;
        // The callback holds a reference to this iteration's done flag, so the iteration must not
        // end before it has run.
        client.Send(nl::HttpRequest::Get("file://" + path), [&](const nl::HttpResponse& r) {
            done = true;
            benchmark::DoNotOptimize(r.body.size());
        });
        // The response is delivered by Drain on this thread, which is why a plain bool is enough.
        // Yielding between polls lets the worker have the core.
        while (!done) {
            nl::MainThreadQueue::Drain();
            std::this_thread::yield();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    std::filesystem::remove(path);
}
// 1 KiB shows mostly the fixed cost of a round trip, 1 MiB adds the cost of moving the body.
BENCHMARK(BM_FileUrlRequest)->Arg(1024)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
