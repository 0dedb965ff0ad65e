/*
 * Reads the atomic fields of the shared transfer, so polling takes no lock; an empty handle
 * reports nothing received, an unknown total and an empty response.
 */
#include "platform/net/HttpRequestHandle.h"

#include "platform/net/HttpTransfer.h"

namespace nl {

void HttpRequestHandle::Cancel() {
    if (!transfer_ || transfer_->done.load()) return;
    // The flag must be set before the wake, or the worker could look, find nothing and go back to
    // sleep.
    transfer_->cancelled.store(true);
    if (transfer_->wake) transfer_->wake();
}

bool HttpRequestHandle::IsDone() const { return transfer_ && transfer_->done.load(); }

int64_t HttpRequestHandle::BytesReceived() const { return transfer_ ? transfer_->received.load() : 0; }

int64_t HttpRequestHandle::BytesTotal() const { return transfer_ ? transfer_->total.load() : -1; }

const HttpResponse& HttpRequestHandle::Response() const {
    static const HttpResponse none;
    return transfer_ && transfer_->done.load() ? transfer_->Response() : none;
}

float HttpRequestHandle::Progress() const {
    if (!transfer_) return 0.f;
    if (transfer_->done.load()) return 1.f;
    int64_t total = transfer_->total.load();
    // An unknown size (-1) or 0 cannot be divided by; 50 of 200 bytes gives 0.25.
    if (total <= 0) return 0.f;
    return std::min(1.f, float(double(transfer_->received.load()) / double(total)));
}

}  // namespace nl
