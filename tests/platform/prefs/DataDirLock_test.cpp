/*
 * Checks that a data folder has one holder at a time, both across processes and between two lock
 * objects in one process. Forked children play the other process and report through an exit code
 * or a byte on a pipe, because a failed expectation in a child would not reach the parent's
 * result. Each test works in its own fresh temporary folder.
 */
#include "platform/prefs/DataDirLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace nl {
namespace {

TEST(DataDirLockTest, OneHolderPerFolderAndTheLockGoesWithItsProcess) {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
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
        // _exit skips destructors, so the child's inherited copy of `first` is never destroyed
        // here.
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
        // Sent only after Acquire returns, so the parent's blocking read cannot finish before the
        // attempt.
        [[maybe_unused]] auto n = write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_FALSE(first.Acquire(dir, error));
    // SIGKILL cannot be caught, so no destructor or Release runs; waiting for the child ensures it
    // is gone before the retry.
    kill(holder, SIGKILL);
    waitpid(holder, &status, 0);
    EXPECT_TRUE(first.Acquire(dir, error)) << error;
    close(ready[0]);
    close(ready[1]);
    std::filesystem::remove_all(dir);
}

TEST(DataDirLockTest, TheLockHoldsWhenItsFileIsDeletedAndAFolderThatCannotBeWrittenIsNoSecondGame) {
    char pattern[] = "/tmp/nl_lock_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    DataDirLock first;
    std::string error;
    ASSERT_TRUE(first.Acquire(dir, error)) << error;
    std::filesystem::remove(dir + "/nitroloop.lock");
    DataDirLock second;  // a lock of its own, as another process has
    EXPECT_FALSE(second.Acquire(dir, error));
    EXPECT_TRUE(second.inUse());
    EXPECT_NE(error.find("is in use by another Nitro Loop"), std::string::npos) << error;
    first.Release();
    EXPECT_TRUE(second.Acquire(dir, error)) << error;
    second.Release();

    DataDirLock missing;
    // Acquire also fails here, but inUse stays false: callers can tell an unopenable folder from a
    // held one.
    EXPECT_FALSE(missing.Acquire(dir + "/none", error));
    EXPECT_FALSE(missing.inUse()) << "no other game holds a folder that is not there";
    EXPECT_NE(error.find("cannot open the data folder"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nl
