#pragma once
// Completions posted from worker threads, run on the main thread once per frame.

#include <functional>
#include <mutex>
#include <vector>

namespace nl {

class MainThreadQueue {
public:
    /// Any thread: queue `fn` to run on the main thread at the next drain.
    static void Post(std::function<void()> fn);
    /// Main thread (the frame loop calls it once per frame): runs what was queued before the call.
    /// Work posted while draining runs at the next drain. Returns how many ran.
    static int Drain();
    /// Number of queued callbacks (any thread).
    static size_t Pending();
    /// Drops everything queued (engine reset between tests).
    static void Clear();

    /// Worker threads count the jobs they have in hand: WorkStarted when a job is handed to a
    /// worker, WorkFinished once its completion has been posted (any thread).
    static void WorkStarted();
    static void WorkFinished();
    /// Jobs handed to workers whose completion is not posted yet.
    static int WorkInHand();
    /// Blocks until no worker has a job in hand (fixed-dt runs: Engine::SetWaitForWorkers).
    static void WaitForWorkers();
};

}  // namespace nl
