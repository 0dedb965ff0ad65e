/*
 * Runs the game behind a pipe and tracks it by pid. Start must come first; ReadLine then cuts the
 * piped bytes into lines, and Kill or Wait reaps the process and resets the pid. The pipe stays
 * open until the destructor, so output left in it can still be read after the game has ended.
 */
#include "ChildGame.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace nl::stress {

ChildGame::~ChildGame() {
    if (pid_ > 0) Kill();
    if (out_ >= 0) ::close(out_);
}

bool ChildGame::Start(const std::string& game, const std::vector<std::string>& args) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return false;
    std::vector<std::string> all = {game, "--headless", "--autopilot", "--fixed-dt"};
    all.insert(all.end(), args.begin(), args.end());
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // The pointers refer into `all`, which lives until execv replaces the process; execv needs
        // the closing null.
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(game.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // Our copy of the write end is closed by now; otherwise ReadLine would never see the end of
    // the output.
    out_ = pipeFds[0];
    return true;
}

bool ChildGame::ReadLine(std::string& line, int timeoutMs) {
    timedOut_ = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Buffered lines go out before the clock is checked, as one read may bring several.
        const size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return true;
        }
        // The deadline spans the whole call, not each read. Without a timeout, read simply blocks.
        if (timeoutMs > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) == 0) {
                timedOut_ = true;
                return false;
            }
        }
        char chunk[4096];
        const ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer_.append(chunk, size_t(n));
    }
}

void ChildGame::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    Wait();
}

int ChildGame::Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Forgets the reaped pid, so a later Kill or the destructor cannot signal a process that has
    // reused it.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long ChildGame::ResidentKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        // Skips the rest of the line, so the next word read is a key.
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

}  // namespace nl::stress
