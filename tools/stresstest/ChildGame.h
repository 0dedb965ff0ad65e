#pragma once
// The game executable started as a child process, headless with the autopilot, its log lines
// read through a pipe.

#include <sys/types.h>

#include <string>
#include <vector>

namespace nl::stress {

class ChildGame {
public:
    ChildGame() = default;
    ~ChildGame();
    ChildGame(const ChildGame&) = delete;
    ChildGame& operator=(const ChildGame&) = delete;

    /// Starts `game` --headless --autopilot --fixed-dt with `args`; false when it cannot start.
    bool Start(const std::string& game, const std::vector<std::string>& args);
    /// The next line the game wrote (stdout and stderr); false at its end, or when `timeoutMs`
    /// (when above 0) passes without a whole line (`TimedOut` then says so).
    bool ReadLine(std::string& line, int timeoutMs = 0);
    bool TimedOut() const { return timedOut_; }
    /// SIGKILL, then waits for it.
    void Kill();
    /// Waits for the game to end; its exit code (-1 when killed by a signal).
    int Wait();
    pid_t pid() const { return pid_; }
    /// Resident memory of the running game in KiB (0 when unknown).
    long ResidentKiB() const;

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
    bool timedOut_ = false;
};

}  // namespace nl::stress
