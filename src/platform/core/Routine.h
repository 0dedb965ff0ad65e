#pragma once
// Routines: C++20 coroutines started on a Behaviour (or on the persistent routine host for plain
// objects). A routine runs at once up to its first wait, then the engine resumes it in the
// routines phase of the frame (after Update, before LateUpdate) once its wait is over:
//
//   Routine Blink() {
//       co_await Seconds{0.5f};          // scaled game time (stands still at timeScale 0)
//       co_await RealSeconds{0.5f};      // unscaled time
//       co_await NextFrame{};
//       co_await Until{[&] { return ready; }};
//       co_await someOperation;          // anything with IsDone()
//       co_await OtherRoutine();         // runs the other routine to its end
//   }
//
// Every wait but a nested routine lasts at least until the next frame. A routine stops when its
// behaviour's object is deactivated or destroyed, or when stopped by handle.

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace nl {

class Behaviour;

/// Wait for the next frame.
struct NextFrame {};
/// Wait `value` seconds of scaled game time.
struct Seconds { float value = 0; };
/// Wait `value` seconds of unscaled (real) time.
struct RealSeconds { float value = 0; };
/// Wait until the predicate is true (checked once per frame).
struct Until { std::function<bool()> pred; };
/// Wait while the predicate is true (checked once per frame).
struct While { std::function<bool()> pred; };

/// An asynchronous operation a routine can wait for.
template <class T>
concept AsyncOperation = requires(const T& op) {
    { op.IsDone() } -> std::convertible_to<bool>;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, Scaled, Real, Pred, Child };

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.promise().done; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
        ~ChildAwaiter();
        ChildAwaiter(Handle h) : child(h) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
    };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        int frame = 0;             // frame the wait began
        double until = 0;          // scaled or real clock value to reach
        std::function<bool()> pred;
        bool predWhile = false;    // wait while pred is true instead of until
        Handle child;              // nested routine being waited for
        Handle parent;             // routine waiting for this one
        bool done = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
        // Frames come from a block pool (free lists by size, cut from slabs), so a routine
        // started on a crash or a rebirth allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(Seconds s);
        std::suspend_always await_transform(RealSeconds s);
        std::suspend_always await_transform(Until u);
        std::suspend_always await_transform(While w);
        ChildAwaiter await_transform(Routine&& r) { return ChildAwaiter(r.Release()); }
        template <AsyncOperation Op>
        std::suspend_always await_transform(Op op) {
            return await_transform(Until{[op = std::move(op)] { return bool(op.IsDone()); }});
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// True when the routine has run to its end (or holds nothing).
    bool Done() const { return !handle_ || handle_.promise().done; }
    /// Gives up ownership of the coroutine frame.
    Handle Release() { return std::exchange(handle_, {}); }
    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

/// Identifies a started routine; empty when starting failed.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
    /// True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
};

/// The engine's list of running routines. Game code starts routines through Behaviour.
class RoutineScheduler {
public:
    /// Starts `routine` owned by `owner` (may be null for engine-owned routines): runs it to its
    /// first wait and, unless it already finished, keeps it for later frames.
    static RoutineHandle Start(Behaviour* owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(const Behaviour* owner);
    static bool IsRunning(RoutineHandle handle);
    /// Frame loop: resumes every routine whose wait is over.
    static void Tick();
    /// Number of routines kept for later frames.
    static size_t Count();
    /// Destroys every routine (engine reset).
    static void Clear();
};

}  // namespace nl
