/*
 * Carries one request through libcurl, from setup to a final response. Prepare builds the easy
 * handle and opens the temporary file; libcurl then calls OnWrite, OnHeader and OnProgress on the
 * thread driving the transfer. Afterwards either Finish or FinishCancelled settles the response,
 * and PostCompletion delivers it on the main thread. Atomics carry the byte counts and the cancel
 * and done flags between the threads, while the response itself is left alone by the worker once
 * the completion is posted.
 */
#include "platform/net/HttpTransfer.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/core/MainThreadQueue.h"
#include "platform/net/Md5.h"

namespace nl {
namespace {

// Builds a name beside the target, so the later rename stays within one directory. The counter
// separates downloads of this process and the salt makes a clash with another process unlikely:
// salt 1234567 and counter 0 turn "a.zip" into "a.zip.34567-0.part".
std::string TempPathFor(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    return target + "." + std::to_string(salt % 100000) + "-" + std::to_string(counter.fetch_add(1)) + ".part";
}

// Header lines arrive with their line ending, so CR and LF are cut at the back: " text/html\r\n"
// gives "text/html". Input of blanks only gives an empty string.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}

// Hex digits differ only in letter case, so the header name comparison serves here too; digests of
// different lengths never match.
bool SameHex(std::string_view a, std::string_view b) { return HttpHeaders::NamesEqual(a, b); }

// Rounds to the nearest millisecond but never turns a positive limit into 0, which libcurl reads
// as "no limit" or "use the default": 15 gives 15000, 0.0001 gives 1, and 0 or less gives 0.
long MillisOf(double seconds) { return seconds > 0 ? std::max(1L, long(seconds * 1000.0 + 0.5)) : 0L; }

}  // namespace

HttpTransfer::HttpTransfer(HttpRequest request, HttpClient::Completion done, HttpClient::ProgressFn progress)
    : request_(std::move(request)), done_(std::move(done)), progress_(std::move(progress)) {}

HttpTransfer::~HttpTransfer() {
    // The easy handle goes first because it still points to the header list and to this object.
    if (easy_) curl_easy_cleanup(easy_);
    if (headerList_) curl_slist_free_all(headerList_);
    CloseAndDropTemp();
}

// Closes before removing, since some platforms refuse to delete an open file. Both members are
// reset, so a second call does nothing, and a removal error is ignored.
void HttpTransfer::CloseAndDropTemp() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!tempPath_.empty()) {
        std::error_code ec;
        std::filesystem::remove(tempPath_, ec);
        tempPath_.clear();
    }
}

// Call once, before the transfer is driven. On false the response already holds the error, so the
// caller goes straight to delivering it without Finish.
bool HttpTransfer::Prepare() {
    easy_ = curl_easy_init();
    if (!easy_) {
        response_.result = HttpResult::ConnectionError;
        response_.error = "Cannot start request: libcurl could not create a handle";
        return false;
    }
    if (!request_.downloadPath.empty()) {
        tempPath_ = TempPathFor(request_.downloadPath);
        file_ = std::fopen(tempPath_.c_str(), "wb");
        if (!file_) {
            response_.result = HttpResult::DataError;
            response_.error = "Cannot create download file " + tempPath_ + ": " + std::strerror(errno);
            // The file was never opened, so the cleanup must not try to remove that path.
            tempPath_.clear();
            return false;
        }
    }
    curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str());
    // Lets the worker get from a finished easy handle back to its transfer.
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    // Keeps libcurl from using signals for timeouts, which does not work well with several
    // threads.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "NitroLoop");
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnWrite);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    // Without this libcurl never calls OnProgress, and both the stall limit and cancelling while
    // no data arrives depend on it.
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, MillisOf(request_.timeoutSeconds));
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, MillisOf(request_.connectTimeoutSeconds));
    // The stall clock starts here, so connecting and waiting for the first byte count towards the
    // limit.
    lastChange_ = std::chrono::steady_clock::now();

    for (auto& [name, value] : request_.headers) {
        // "Name;" is libcurl's way to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    if (request_.method == "GET") {
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    } else {
        if (request_.method == "POST") {
            curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        } else {
            // Replaces only the method word; the body options below still apply, so a PUT sends
            // its body as well.
            curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, request_.method.c_str());
        }
        // The explicit size lets the body contain zero bytes. libcurl keeps the pointer without
        // copying, so request_ must stay unchanged until the transfer ends.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request_.body.size()));
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body.data());
        // No "100 continue" round trip: the servers we talk to take the body at once.
        headerList_ = curl_slist_append(headerList_, "Expect:");
    }
    // libcurl does not copy the list either; it is freed in the destructor, after the handle.
    if (headerList_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
    return true;
}

// Returning fewer bytes than given makes libcurl end with CURLE_WRITE_ERROR. Finish then tells a
// cancel from a failed write by the cancelled flag.
size_t HttpTransfer::OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    size_t n = size * count;
    if (t->cancelled.load()) return 0;
    if (t->file_) {
        if (std::fwrite(data, 1, n, t->file_) != n) {
            t->writeFailed_ = true;
            t->writeError_ = std::strerror(errno);
            return 0;
        }
    } else {
        t->response_.body.append(data, n);
    }
    t->received.fetch_add(int64_t(n));
    t->QueueProgress();
    return n;
}

// Called once per header line, which is not null-terminated, hence the view with an explicit
// length. Lines without a colon, such as the blank one that ends the headers, are accepted and
// skipped.
size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        // A new response begins (after a redirect or a 100 Continue): only the last one counts.
        t->response_.headers.Clear();
        t->reason_.clear();
        // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the reason is "Not Found". A
        // status line without a second space leaves it empty.
        size_t sp1 = line.find(' ');
        size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
        if (sp2 != std::string_view::npos) t->reason_ = Trim(line.substr(sp2 + 1));
        return n;
    }
    size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
        t->response_.headers.Add(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    return n;
}

// libcurl calls this regularly even when no data moves; a nonzero return ends the transfer with
// CURLE_ABORTED_BY_CALLBACK. dlTotal is 0 while the size is unknown, so total keeps its earlier
// value until then.
int HttpTransfer::OnProgress(void* self, curl_off_t dlTotal, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<HttpTransfer*>(self);
    if (dlTotal > 0 && t->total.load() != int64_t(dlTotal)) {
        t->total.store(int64_t(dlTotal));
        t->QueueProgress();
    }
    // A server that stops sending ends the transfer after the stall limit.
    const auto now = std::chrono::steady_clock::now();
    const int64_t got = t->received.load();
    // Any new byte restarts the stall clock. With a limit of 30 s, 29 s of silence continues and
    // 31 s aborts.
    if (got != t->lastReceived_) {
        t->lastReceived_ = got;
        t->lastChange_ = now;
    } else if (t->request_.stallSeconds > 0 &&
               std::chrono::duration<double>(now - t->lastChange_).count() > t->request_.stallSeconds) {
        t->stalled_ = true;
        return 1;
    }
    return t->cancelled.load() ? 1 : 0;
}

// Keeps at most one report waiting: further chunks find the flag set and return, and the queued
// report reads the newest count when it runs. The captured pointer keeps the transfer alive until
// then.
void HttpTransfer::QueueProgress() {
    if (!progress_ || progressQueued_.exchange(true)) return;
    MainThreadQueue::Post([self = shared_from_this()] {
        // Cleared before the count is read, so a chunk arriving afterwards queues a new report
        // instead of being missed.
        self->progressQueued_.store(false);
        if (self->done.load() || !self->progress_) return;
        int64_t now = self->received.load();
        // Skips a count already reported, except 0, so that a total learned before the first byte
        // still gets through.
        if (now == self->progressReported_ && now != 0) return;
        self->progressReported_ = now;
        self->progress_(now, self->total.load());
    });
}

// Turns the curl result into the final response. It must run after the transfer has ended, on the
// thread that drove it, because it closes the file and reads the easy handle.
void HttpTransfer::Finish(CURLcode code) {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // The length is -1 when the server gave none; a total learned earlier then stays.
    if (length >= 0) total.store(int64_t(length));
    response_.status = status;
    response_.bytesReceived = received.load();

    bool closedOk = true;
    if (file_) {
        // Buffered bytes may fail to reach the disk only now, so the flush counts as part of the
        // download. fclose stands first in the next condition so that the file is closed even
        // after a failed flush.
        closedOk = std::fflush(file_) == 0;
        if (!closedOk && !writeFailed_) writeError_ = std::strerror(errno);
        closedOk = (std::fclose(file_) == 0) && closedOk;
        file_ = nullptr;
    }

    // libcurl does not fill the buffer for every error; the generic text for the code stands in.
    std::string detail = errorBuffer_[0] ? std::string(errorBuffer_) : std::string(curl_easy_strerror(code));
    switch (code) {
        case CURLE_OK:
            if (status >= 400) {
                response_.result = HttpResult::HttpError;
                response_.error = "HTTP error " + std::to_string(status) + (reason_.empty() ? "" : " " + reason_);
            } else if (!closedOk) {
                response_.result = HttpResult::DataError;
                response_.error = "Cannot write download file " + request_.downloadPath + ": " + writeError_;
            } else {
                response_.result = HttpResult::Success;
            }
            break;
        case CURLE_OPERATION_TIMEDOUT:
            response_.result = HttpResult::Timeout;
            response_.error = "Request timeout: " + detail;
            break;
        case CURLE_COULDNT_CONNECT:
            response_.result = HttpResult::ConnectionError;
            response_.error = "Cannot connect to destination host: " + detail;
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            response_.result = HttpResult::ConnectionError;
            response_.error = "Cannot resolve destination host: " + detail;
            break;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
            response_.result = HttpResult::ConnectionError;
            response_.error = "Connection lost during transfer: " + detail;
            break;
        case CURLE_FILE_COULDNT_READ_FILE:
            response_.result = HttpResult::ConnectionError;
            response_.error = "Cannot read file: " + detail;
            break;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            response_.result = HttpResult::ConnectionError;
            response_.error = "Bad URL: " + detail;
            break;
        case CURLE_WRITE_ERROR:
        case CURLE_ABORTED_BY_CALLBACK:
            // Both callbacks can end a transfer, so the flags decide: a cancel wins over a stall,
            // and with neither set the write itself failed.
            if (stalled_ && !cancelled.load()) {
                response_.result = HttpResult::Timeout;
                response_.error = "Download stalled: nothing received for " + std::to_string(int(request_.stallSeconds)) + " s";
            } else if (cancelled.load()) {
                response_.result = HttpResult::Cancelled;
                response_.error = "Request cancelled";
            } else {
                response_.result = HttpResult::DataError;
                response_.error = "Cannot write download file " + request_.downloadPath + ": " + writeError_;
            }
            break;
        default:
            response_.result = HttpResult::ConnectionError;
            response_.error = "Request failed: " + detail;
            break;
    }

    // The file is closed by now, so the digest covers all its bytes. A mismatch or an unreadable
    // file changes the result, which also skips the rename below.
    if (response_.result == HttpResult::Success && !request_.expectedMd5.empty()) {
        std::optional<std::string> digest = tempPath_.empty() ? Md5::OfBytes(response_.body) : Md5::OfFile(tempPath_);
        if (!digest || !SameHex(*digest, request_.expectedMd5)) {
            response_.result = HttpResult::DataError;
            response_.error = "MD5 mismatch: expected " + request_.expectedMd5 + ", received " + digest.value_or("(unreadable)");
        }
    }
    if (response_.result == HttpResult::Success && !tempPath_.empty()) {
        std::error_code ec;
        std::filesystem::rename(tempPath_, request_.downloadPath, ec);
        if (ec) {
            response_.result = HttpResult::DataError;
            response_.error = "Cannot move download into place at " + request_.downloadPath + ": " + ec.message();
        } else {
            // The file now belongs to the target name, so the cleanup has nothing left to remove.
            // After a failed rename the path stays set and the temporary file is deleted.
            tempPath_.clear();
            response_.downloadPath = request_.downloadPath;
        }
    }
    CloseAndDropTemp();
}

// For a transfer that is not, or no longer, in the multi handle. One cancelled before Prepare has
// no easy handle, so its status is left as it was.
void HttpTransfer::FinishCancelled() {
    response_.result = HttpResult::Cancelled;
    response_.error = "Request cancelled";
    response_.bytesReceived = received.load();
    if (easy_) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &response_.status);
    CloseAndDropTemp();
}

void HttpTransfer::PostCompletion() {
    MainThreadQueue::Post([self = shared_from_this()] {
        // Moving the callbacks out releases what they captured when this task ends; a callback
        // holding a handle to its own request would otherwise keep both alive. Since a moved-from
        // function has no defined content, the members are then set to null.
        auto doneFn = std::move(self->done_);
        auto progressFn = std::move(self->progress_);
        self->done_ = nullptr;
        self->progress_ = nullptr;
        int64_t final = self->response_.bytesReceived;
        // Reports the last bytes when the latest progress call came before them, so a successful
        // download's progress ends at the full count.
        if (progressFn && self->response_.Ok() && final != self->progressReported_) {
            self->progressReported_ = final;
            progressFn(final, self->total.load());
        }
        // Set before the callback so that IsDone and Response already work inside it; progress
        // tasks still queued see the flag and return.
        self->done.store(true);
        if (doneFn) doneFn(self->response_);
    });
}

}  // namespace nl
