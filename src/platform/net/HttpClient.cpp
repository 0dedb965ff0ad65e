/*
 * Runs HTTP transfers on one worker thread around a curl multi handle. Send puts a transfer into a
 * mutex-guarded list and wakes the worker, which takes the list over, prepares each transfer,
 * drives it and hands its outcome to PostCompletion. Cancelling and shutting down only set flags
 * and wake the worker, so the multi handle's transfers are added, driven and removed on that
 * thread alone. Fetch bypasses all of this and performs the transfer on the caller's thread.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/HttpTransfer.h"

namespace nl {
namespace {

void GlobalInit() {
    // Fetch can be the first call on any thread, so the global setup of libcurl runs once, and
    // concurrent callers wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<std::shared_ptr<HttpTransfer>> incoming;  // guarded by mutex
    bool stopping = false;                                // guarded by mutex
    std::atomic<size_t> active{0};
    std::thread worker;

    ~Impl() {
        if (multi) curl_multi_cleanup(multi);
    }

    void Wake() { curl_multi_wakeup(multi); }

    // Call once per counted transfer, after its response is final. The count drops when the
    // completion is posted, so ActiveCount can be 0 before the callback has run.
    void End(const std::shared_ptr<HttpTransfer>& t) {
        t->PostCompletion();
        active.fetch_sub(1);
    }

    // The worker: adds new transfers, drives all of them, and posts each completion as it ends.
    void Run() {
        std::vector<std::shared_ptr<HttpTransfer>> running;
        auto detach = [&](HttpTransfer* raw) {
            auto it = std::find_if(running.begin(), running.end(), [&](auto& p) { return p.get() == raw; });
            // The raw pointer must be in running, as the result of the search is not checked. This
            // copy keeps the transfer alive once the list entry is erased.
            std::shared_ptr<HttpTransfer> t = *it;
            running.erase(it);
            curl_multi_remove_handle(multi, raw->Easy());
            return t;
        };
        for (;;) {
            std::vector<std::shared_ptr<HttpTransfer>> fresh;
            bool stop;
            {
                std::lock_guard lock(mutex);
                fresh.swap(incoming);
                stop = stopping;
            }
            for (auto& t : fresh) {
                if (t->cancelled.load()) {
                    t->FinishCancelled();
                    End(t);
                } else if (!t->Prepare()) {
                    End(t);
                } else {
                    curl_multi_add_handle(multi, t->Easy());
                    running.push_back(t);
                }
            }
            if (stop) {
                // Walks a copy because detach erases from running. Transfers queued before the
                // stop were added just above, so they get their completion here too.
                for (auto& t : std::vector(running)) {
                    detach(t.get());
                    t->cancelled.store(true);
                    t->FinishCancelled();
                    End(t);
                }
                return;
            }
            for (auto& t : std::vector(running)) {
                if (!t->cancelled.load()) continue;
                detach(t.get());
                t->FinishCancelled();
                End(t);
            }
            int still = 0;
            curl_multi_perform(multi, &still);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                // Read the result and the owner before detach: removing the easy handle from the
                // multi handle invalidates msg.
                CURLcode code = msg->data.result;
                char* owner = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
                auto t = detach(reinterpret_cast<HttpTransfer*>(owner));
                t->Finish(code);
                End(t);
            }
            // Sleeps until there is socket activity, a wakeup or the time limit: 100 ms with
            // transfers running, 1000 ms when idle.
            curl_multi_poll(multi, nullptr, 0, running.empty() ? 1000 : 100, nullptr);
        }
    }
};

HttpClient::HttpClient() : impl_(std::make_shared<Impl>()) {
    GlobalInit();
    // The multi handle must exist before the thread starts, since Run uses it at once.
    impl_->multi = curl_multi_init();
    impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->Wake();
    impl_->worker.join();
}

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

HttpRequestHandle HttpClient::Send(HttpRequest request, Completion done, ProgressFn progress) {
    auto t = std::make_shared<HttpTransfer>(std::move(request), std::move(done), std::move(progress));
    std::weak_ptr<Impl> weak = impl_;
    t->wake = [weak] {
        if (auto impl = weak.lock()) impl->Wake();
    };
    // Counted before the worker can see the transfer; otherwise a quick End could take the
    // unsigned count below 0.
    impl_->active.fetch_add(1);
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopping) {
            impl_->active.fetch_sub(1);
            t->FinishCancelled();
            t->PostCompletion();
            return HttpRequestHandle(t);
        }
        impl_->incoming.push_back(t);
    }
    impl_->Wake();
    return HttpRequestHandle(t);
}

HttpResponse HttpClient::Fetch(const HttpRequest& request) {
    GlobalInit();
    // With no callbacks and no PostCompletion, nothing reaches the main thread queue; the response
    // is taken straight from the transfer.
    auto t = std::make_shared<HttpTransfer>(request, nullptr, nullptr);
    if (!t->Prepare()) return t->TakeResponse();
    CURLcode code = curl_easy_perform(t->Easy());
    t->Finish(code);
    return t->TakeResponse();
}

size_t HttpClient::ActiveCount() const { return impl_->active.load(); }

}  // namespace nl
