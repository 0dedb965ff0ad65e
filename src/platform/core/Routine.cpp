/*
 * Runs coroutines in steps across frames. Start takes over a routine's frame, lists it as an Entry
 * and steps it to its first wait; each Tick then steps the entries whose wait has ended. The
 * await_transform overloads record a wait in the promise, Ready judges it, and Step resumes the
 * innermost routine of a nested chain and then its parents. Stopping only marks an entry, and
 * Compact destroys and erases it once no step is in progress. The list is shared without a lock,
 * so calls belong on one thread.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace nl {

namespace {

struct Entry {
    uint64_t id = 0;
    const Behaviour* owner = nullptr;
    Routine::Handle root;
    bool stopped = false;
    // Set while the routine's own code may be on the call stack, when its frame must not be
    // destroyed.
    bool running = false;
};

struct SchedulerState {
    // Room for the routines of a busy scene from the start, so that starting one mid-race does
    // not grow the list.
    SchedulerState() { entries.reserve(256); }
    std::vector<Entry> entries;
    // Starts at 1 because id 0 is the empty handle.
    uint64_t nextId = 1;
    // Depth of Tick and Start calls in progress; above zero, Compact leaves the list alone so
    // indices stay valid.
    int ticking = 0;
};

SchedulerState& S() {
    static SchedulerState s;
    return s;
}

bool Ready(Routine::promise_type& p) {
    using K = Routine::WaitKind;
    if (p.kind == K::None) return true;
    if (p.kind == K::Child) return !p.child || p.child.promise().done;
    // A wait begun in frame 10 cannot end before frame 11, even Seconds{0}; predicates are not
    // called earlier either.
    if (Time::frameCount() <= p.frame) return false;
    switch (p.kind) {
        case K::Frame: return true;
        case K::Scaled: return Time::timeAsDouble() >= p.until;
        case K::Real: return Time::realtimeAsDouble() >= p.until;
        // Until (predWhile false) is ready when pred gives true, While (predWhile true) when it
        // gives false.
        case K::Pred: return p.pred() != p.predWhile;
        default: return true;
    }
}

// Resumes the innermost routine of a chain if its wait is over, then lets parents whose child
// just finished continue in the same frame.
void Step(Routine::Handle root) {
    Routine::Handle leaf = root;
    while (leaf.promise().kind == Routine::WaitKind::Child && leaf.promise().child && !leaf.promise().child.promise().done)
        leaf = leaf.promise().child;
    if (!Ready(leaf.promise())) return;
    for (;;) {
        auto& p = leaf.promise();
        p.kind = Routine::WaitKind::None;
        p.pred = nullptr;
        leaf.resume();
        // Stop climbing when this routine has begun a new wait or has no parent.
        if (!leaf.promise().done || !leaf.promise().parent) break;
        leaf = leaf.promise().parent;
    }
}

void DestroyEntry(Entry& e) {
    // Destroying the root is enough: each waiting parent's frame holds the ChildAwaiter whose
    // destructor destroys the nested frame.
    if (e.root) e.root.destroy();
    e.root = {};
}

void Compact() {
    auto& s = S();
    if (s.ticking) return;
    std::erase_if(s.entries, [](Entry& e) {
        if (!e.stopped && !(e.root && e.root.promise().done)) return false;
        if (!e.running) DestroyEntry(e);
        return !e.running;
    });
}

// The pointer is into the vector, so it holds only until an entry is added or erased.
Entry* FindEntry(uint64_t id) {
    for (auto& e : S().entries)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    child.promise().parent = parent;
    child.resume();
    // The child finished without waiting, so returning false lets the parent carry on at once,
    // within the same frame.
    if (child.promise().done) return false;
    auto& p = parent.promise();
    p.kind = WaitKind::Child;
    p.child = child;
    return true;
}

Routine::ChildAwaiter::~ChildAwaiter() {
    if (child) child.destroy();
}

namespace {

// Routine frames come from a pool per thread (frames are made where routines are started).
BlockPool& Frames() {
    thread_local BlockPool pool;
    return pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return Frames().Allocate(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { Frames().Free(frame, size); }

// Logs the exception and lets the coroutine reach final_suspend, which sets done. A parent waiting
// on a failed child therefore continues as if the child had ended normally.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an error: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown error");
    }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    kind = WaitKind::Frame;
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds s) {
    kind = WaitKind::Scaled;
    frame = Time::frameCount();
    until = Time::timeAsDouble() + s.value;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RealSeconds s) {
    kind = WaitKind::Real;
    frame = Time::frameCount();
    until = Time::realtimeAsDouble() + s.value;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Until u) {
    kind = WaitKind::Pred;
    frame = Time::frameCount();
    pred = std::move(u.pred);
    predWhile = false;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(While w) {
    kind = WaitKind::Pred;
    frame = Time::frameCount();
    pred = std::move(w.pred);
    predWhile = true;
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool RoutineHandle::IsRunning() const { return RoutineScheduler::IsRunning(*this); }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    auto& s = S();
    // From here the list owns the frame; the `routine` parameter's destructor no longer destroys
    // it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint64_t id = s.nextId++;
    s.entries.push_back(Entry{id, owner, h, false, true});
    // Keeps Compact from erasing entries while the first step runs, so the new entry can be found
    // again below.
    ++s.ticking;
    Step(h);
    --s.ticking;
    // The vector may have grown while the routine ran.
    Entry* e = FindEntry(id);
    e->running = false;
    if (e->stopped || h.promise().done) {
        e->stopped = true;
        // Does nothing when Start was called from inside a Tick; that Tick compacts at its end.
        Compact();
    }
    return RoutineHandle{id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    if (Entry* e = FindEntry(handle.id)) {
        // A routine that stops itself is only marked here: its code runs on until it suspends, and
        // later ticks skip it.
        e->stopped = true;
        Compact();
    }
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    bool any = false;
    for (auto& e : S().entries)
        if (e.owner == owner && !e.stopped) {
            e.stopped = true;
            any = true;
        }
    if (any) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    if (!handle) return false;
    Entry* e = FindEntry(handle.id);
    return e && !e->stopped && e->root && !e->root.promise().done;
}

void RoutineScheduler::Tick() {
    auto& s = S();
    ++s.ticking;
    // Routines started during this pass have already had their first step in Start, so the pass
    // stops at the old length.
    size_t count = s.entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = s.entries[i];
        if (e.stopped || !e.root || e.root.promise().done) continue;
        Routine::Handle root = e.root;
        e.running = true;
        Step(root);
        // Entries may have been appended (and the vector moved) while it ran.
        s.entries[i].running = false;
    }
    --s.ticking;
    Compact();
}

size_t RoutineScheduler::Count() {
    size_t n = 0;
    for (auto& e : S().entries)
        if (!e.stopped && e.root && !e.root.promise().done) ++n;
    return n;
}

void RoutineScheduler::Clear() {
    auto& s = S();
    for (auto& e : s.entries) {
        e.running = false;
        DestroyEntry(e);
    }
    // nextId is not reset, so handles from before the clear never match a later routine.
    s.entries.clear();
}

}  // namespace nl
