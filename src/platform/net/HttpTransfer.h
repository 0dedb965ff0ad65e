#pragma once
// One libcurl transfer: its easy handle, where the body goes, and the callbacks to post.
// Internal to the HTTP client; game code uses HttpClient and HttpRequestHandle.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <curl/curl.h>

#include "platform/net/HttpClient.h"

namespace nl {

class HttpTransfer : public std::enable_shared_from_this<HttpTransfer> {
public:
    HttpTransfer(HttpRequest request, HttpClient::Completion done, HttpClient::ProgressFn progress);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    /// Worker: builds the easy handle and opens the temporary download file. False when the request
    /// cannot start; the response then holds the reason.
    bool Prepare();
    CURL* Easy() const { return easy_; }
    /// Worker: turns libcurl's result into the response, then moves or removes the download file.
    void Finish(CURLcode code);
    /// Worker: ends the request as cancelled without a libcurl result.
    void FinishCancelled();
    /// Worker: posts the completion to the main thread (the post keeps the transfer alive).
    void PostCompletion();

    const HttpResponse& Response() const { return response_; }
    HttpResponse TakeResponse() { return std::move(response_); }
    const HttpRequest& Request() const { return request_; }

    /// Set by the client so Cancel can wake its worker.
    std::function<void()> wake;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> total{-1};

private:
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);
    void QueueProgress();
    void CloseAndDropTemp();

    HttpRequest request_;
    HttpResponse response_;
    HttpClient::Completion done_;
    HttpClient::ProgressFn progress_;
    std::atomic<bool> progressQueued_{false};
    // Worker only: the stall watch of the progress callback.
    int64_t lastReceived_ = 0;
    std::chrono::steady_clock::time_point lastChange_;
    bool stalled_ = false;
    int64_t progressReported_ = 0;  // main thread only

    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    std::string reason_;  // reason phrase of the last status line
    std::FILE* file_ = nullptr;
    std::string tempPath_;
    bool writeFailed_ = false;
    std::string writeError_;

    friend class HttpClient;
};

}  // namespace nl
