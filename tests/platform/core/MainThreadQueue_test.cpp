/*
 * Checks that work posted to the main thread waits for a frame step, runs there in the order
 * posted, and is not run in the same frame when posted by other queued work.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/headless/Harness.h"

using namespace nl;

TEST(MainThreadQueueTest, WorkerPostsRunOnTheMainThreadAtTheNextFrameInOrder) {
    Harness h;
    const auto mainId = std::this_thread::get_id();
    std::vector<int> order;
    // Atomic because a task that ran on the wrong thread would write it from there.
    std::atomic<bool> offMain{false};
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            MainThreadQueue::Post([&, i] {
                if (std::this_thread::get_id() != mainId) offMain = true;
                order.push_back(i);
            });
    });
    // After the join all 100 tasks are queued, so a single step must run them all.
    worker.join();
    EXPECT_TRUE(order.empty());  // nothing runs inside Post
    h.Step();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[size_t(i)], i);
    EXPECT_FALSE(offMain);
}

TEST(MainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    Harness h;
    int ran = 0;
    MainThreadQueue::Post([&] {
        ++ran;
        // Must not join the batch being drained, or ran would be 2 after the first step.
        MainThreadQueue::Post([&] { ++ran; });
    });
    h.Step();
    EXPECT_EQ(ran, 1);
    h.Step();
    EXPECT_EQ(ran, 2);
}
