/*
 * Checks that Log's listener list may change, and that Log may be called again, while a line is
 * being delivered. Each test adds listeners that append to heard, then compares the order in which
 * they were called. Listeners are global to Log, so the fixture takes them out after each test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace nl {
namespace {

// Listeners that change the listener list while a line is delivered.
class LogListenersTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override {
        // The listeners hold references to the test's locals and to the fixture, so none may
        // outlive the test. Some ids were already removed by the test itself and are passed to
        // RemoveListener a second time here.
        for (int id : ids) Log::RemoveListener(id);
        Log::SetEcho(true);
    }
    int Add(Log::Listener fn) {
        ids.push_back(Log::AddListener(std::move(fn)));
        return ids.back();
    }
    std::vector<int> ids;
    std::vector<std::string> heard;
};

TEST_F(LogListenersTest, AListenerThatRemovesItselfHearsNoMoreAndTheOthersGoOn) {
    // Captured by reference, because the id is known only once Add has returned.
    int self = 0;
    Add([&](LogLevel, const std::string& t) { heard.push_back("a:" + t); });
    self = Add([&](LogLevel, const std::string& t) {
        heard.push_back("b:" + t);
        Log::RemoveListener(self);  // its own function is still running
    });
    Add([&](LogLevel, const std::string& t) { heard.push_back("c:" + t); });
    Log::Info("one");
    Log::Info("two");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:one", "b:one", "c:one", "a:two", "c:two"}));
}

TEST_F(LogListenersTest, AListenerRemovedOrAddedDuringALineCountsFromThenOn) {
    int later = 0;
    bool added = false;
    Add([&](LogLevel, const std::string& t) {
        heard.push_back("a:" + t);
        if (t != "one") return;
        Log::RemoveListener(later);  // not yet called for this line: it is not called at all
        if (!added) {
            added = true;
            // Added while "one" is being delivered, so it must not hear that line; "two" is its
            // first.
            Add([&](LogLevel, const std::string& u) { heard.push_back("new:" + u); });
        }
    });
    later = Add([&](LogLevel, const std::string& t) { heard.push_back("later:" + t); });
    Log::Info("one");
    Log::Info("two");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:one", "a:two", "new:two"}));
}

TEST_F(LogListenersTest, AListenerMayWriteLinesOfItsOwn) {
    Add([&](LogLevel level, const std::string& t) {
        heard.push_back(t);
        // The level check ends the recursion, since the inner line is Info. That line reaches both
        // listeners before the second one gets the warning, hence "2nd because of w" ahead of "2nd
        // w".
        if (level == LogLevel::Warning) Log::Info("because of " + t);
    });
    Add([&](LogLevel, const std::string& t) { heard.push_back("2nd " + t); });
    Log::Warning("w");
    EXPECT_EQ(heard, (std::vector<std::string>{"w", "because of w", "2nd because of w", "2nd w"}));
}

}  // namespace
}  // namespace nl
