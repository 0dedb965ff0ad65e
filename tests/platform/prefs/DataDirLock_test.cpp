/*
 * Checks with real processes that a folder lock admits one holder and ends with it; forked
 * children report back by exit code or pipe.
 */
#include "platform/prefs/DataDirLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace nl {
namespace {

TEST(DataDirLockTest, OneHolderPerFolderAndTheLockGoesWithItsProcess) {
    char pattern[] = "/tmp/nl_lock_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    DataDirLock first;
    std::string error;
    ASSERT_TRUE(first.Acquire(dir, error)) << error;

    // Another process is refused while the first holds the folder, and told who holds it.
    const pid_t child = fork();
    if (child == 0) {
        DataDirLock second;
        std::string why;
        const bool got = second.Acquire(dir, why);
        const bool named = why.find("in use by another Nitro Loop (process " + std::to_string(getppid()) + ")") !=
                           std::string::npos;
        // _exit ends the child here, so it never runs on into the parent's remaining test.
        _exit(!got && named ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // A holder that is killed leaves no stale lock behind.
    first.Release();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        DataDirLock held;
        std::string why;
        held.Acquire(dir, why);
        char c = 1;
        [[maybe_unused]] auto n = write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has tried for the lock; otherwise the parent might take it first.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_FALSE(first.Acquire(dir, error));
    kill(holder, SIGKILL);
    // Waiting for the killed child ensures it is gone before the lock is tried again.
    waitpid(holder, &status, 0);
    EXPECT_TRUE(first.Acquire(dir, error)) << error;
    close(ready[0]);
    close(ready[1]);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nl
