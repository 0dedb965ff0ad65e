#pragma once
// A handle on one content operation (load, instantiate, scene load, download): whether it is
// done, its status, its result and its failure text; completion callbacks run on the main thread.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace nl {

/// State of a content operation.
enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

/// Shared state of one operation (the store fills it on the main thread).
struct ContentOperation {
    std::string key;                           ///< address, label or key list the operation is for
    AsyncOperationStatus status = AsyncOperationStatus::None;
    std::string error;                         ///< failure text, "" on success
    std::shared_ptr<void> result;              ///< the single result
    std::type_index resultType = typeid(void);
    std::vector<std::shared_ptr<void>> results;  ///< list loads, in catalog order
    std::vector<std::function<void()>> completed;  ///< waiting callbacks
    std::function<void()> waitHook;            ///< finishes the operation on the spot (WaitForCompletion)
    std::function<void()> releaseHook;         ///< what Release gives back
    bool released = false;
    float percent = 0;                         ///< 0..1
};

/// Value handle on a ContentOperation; copies share the operation. A default handle is invalid.
class ContentHandle {
public:
    ContentHandle() = default;
    explicit ContentHandle(std::shared_ptr<ContentOperation> op) : op_(std::move(op)) {}

    /// True when the handle refers to an operation that was not released.
    bool IsValid() const { return op_ && !op_->released; }
    /// True once the operation finished, successfully or not (usable with co_await).
    bool IsDone() const { return op_ && op_->status != AsyncOperationStatus::None; }
    /// In progress (None), Succeeded or Failed.
    AsyncOperationStatus Status() const { return op_ ? op_->status : AsyncOperationStatus::Failed; }
    /// Failure text ("" on success or while running).
    std::string OperationException() const { return op_ ? op_->error : std::string("invalid handle"); }
    /// Progress 0..1.
    float PercentComplete() const { return op_ ? op_->percent : 0.0f; }
    /// The key the operation was started with.
    std::string Key() const { return op_ ? op_->key : std::string(); }

    /// The result as a T, or null while running, after a failure or for another type.
    template <class T>
    std::shared_ptr<T> Result() const {
        if (!op_ || op_->status != AsyncOperationStatus::Succeeded || op_->resultType != typeid(T)) return nullptr;
        return std::static_pointer_cast<T>(op_->result);
    }
    /// The results of a list load as T (empty for another type).
    template <class T>
    std::vector<std::shared_ptr<T>> Results() const {
        std::vector<std::shared_ptr<T>> out;
        if (!op_ || op_->resultType != typeid(T)) return out;
        for (auto& r : op_->results) out.push_back(std::static_pointer_cast<T>(r));
        return out;
    }

    /// Calls `callback` when the operation is done: at once when it already is, else on the
    /// main thread when it completes.
    void Completed(std::function<void(const ContentHandle&)> callback) const {
        if (!op_ || !callback) return;
        if (IsDone()) {
            callback(*this);
            return;
        }
        // Weak: a waiting callback must not keep its own operation alive.
        std::weak_ptr<ContentOperation> weak = op_;
        op_->completed.push_back([weak, cb = std::move(callback)] {
            if (auto op = weak.lock()) cb(ContentHandle(op));
        });
    }
    /// Blocks until the operation is done and runs its completion now (main thread only).
    void WaitForCompletion() const {
        if (!op_ || IsDone() || !op_->waitHook) return;
        auto hook = op_->waitHook;  // completing clears the operation's own copy
        hook();
    }

    bool operator==(const ContentHandle& o) const { return op_ == o.op_; }
    /// The shared operation (the store's bookkeeping).
    const std::shared_ptr<ContentOperation>& operation() const { return op_; }

private:
    std::shared_ptr<ContentOperation> op_;
};

}  // namespace nl
