/*
 * Checks the event bus by subscribing callbacks under a name, posting to that name and comparing
 * the order and payload of the calls received. The first subscription fixes the argument types of
 * a name, and later posts, additions and removals must match them until Clear. Removal finds a
 * callback by identity, such as object plus method, and a running post keeps to the listeners it
 * began with. Apart from the singleton test, each test works on its own bus and call list.
 */
#include "frame/MPI.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace nl {
namespace {

// The values are explicit because OnAsset writes them as numbers into the expected strings.
enum class Asset { None = 0, Gem = 1, Coin = 2 };

// A listener that records what it receives, tagged with its name so call order is visible.
struct Listener {
    // The call list is borrowed, not owned, and must outlive the listener; several listeners share
    // one list so that their relative order shows.
    explicit Listener(std::string name, std::vector<std::string>* calls) : name(std::move(name)), calls(calls) {}
    void OnEvent() { calls->push_back(name); }
    void OnOther() { calls->push_back(name + ".other"); }
    void OnInt(int v) { calls->push_back(name + ":" + std::to_string(v)); }
    // A const method, so subscribing it also covers binding to const member functions.
    void OnText(const std::string& s) const { calls->push_back(name + ":" + s); }
    void OnAsset(float amount, bool animate, Asset kind) {
        calls->push_back(name + ":" + std::to_string(int(amount)) + (animate ? ",anim," : ",still,") +
                         std::to_string(int(kind)));
    }
    std::string name;
    std::vector<std::string>* calls;
};

// A free function can capture nothing, so it finds the list through this pointer, which SetUp aims
// at the current test's list.
std::vector<std::string>* freeCalls = nullptr;
void FreeOnInt(int v) { freeCalls->push_back("free:" + std::to_string(v)); }

class MPITest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the errors that some tests provoke on purpose out of the output; TearDown turns
        // the echo back on.
        Log::SetEcho(false);
        freeCalls = &calls;
    }
    void TearDown() override { Log::SetEcho(true); }

    MPI bus;
    std::vector<std::string> calls;
    Listener a{"a", &calls};
    Listener b{"b", &calls};
};

TEST_F(MPITest, SingletonIsCreatedOnceOnFirstUse) {
    MPI& first = MPI::Instance();
    EXPECT_EQ(&first, &MPI::Instance());
}

TEST_F(MPITest, PostBeforeAnySubscriberIsLost) {
    // A post is not stored for later, so only the 20 arrives.
    bus.DisPatch("KMH_Event", 10);
    bus.AddEventListener<int>("KMH_Event", &a, &Listener::OnInt);
    EXPECT_TRUE(calls.empty());
    bus.DisPatch("KMH_Event", 20);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:20"}));
}

TEST_F(MPITest, AllFourAritiesDeliverTheirPayload) {
    bus.AddEventListener("progressComplete_Event", &a, &Listener::OnEvent);
    bus.AddEventListener<int>("KMH_Event", &a, &Listener::OnInt);
    bus.AddEventListener<std::string>("progressLoadingTxt_Event", &a, &Listener::OnText);
    // Two arguments are shown through a lambda: 0.5 becomes 50 and the place follows, giving
    // progress:50,3.
    bus.AddEventListener<float, int>("LevelProgress_Event", [&](float p, int place) {
        calls.push_back("progress:" + std::to_string(int(p * 100)) + "," + std::to_string(place));
    });
    bus.AddEventListener<float, bool, Asset>("updateAsset_Event", &a, &Listener::OnAsset);

    bus.DisPatch("progressComplete_Event");
    bus.DisPatch("KMH_Event", 88);
    bus.DisPatch("progressLoadingTxt_Event", "Game Launch...");  // a literal posts as std::string
    bus.DisPatch("LevelProgress_Event", 0.5f, 3);
    bus.DisPatch("updateAsset_Event", 250.0f, true, Asset::Coin);
    // The explicit type is needed for a float payload, as the literal 1 would otherwise be posted
    // as an int.
    bus.DisPatch<float>("progressUpdate_Event", 1);  // no entry: silent
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a:88", "a:Game Launch...", "progress:50,3", "a:250,anim,2"}));
}

// Subscriptions form a list, not a set, so each addition needs its own removal.
TEST_F(MPITest, DuplicateSubscriptionRunsTwiceAndOneRemoveLeavesOne) {
    bus.AddEventListener<int>("KMH_Event", &a, &Listener::OnInt);
    bus.AddEventListener<int>("KMH_Event", &a, &Listener::OnInt);
    bus.DisPatch("KMH_Event", 1);
    EXPECT_EQ(calls.size(), 2u);

    calls.clear();
    bus.RemoveEventListener<int>("KMH_Event", &a, &Listener::OnInt);
    bus.DisPatch("KMH_Event", 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2"}));
}

TEST_F(MPITest, RemoveTakesTheLastEqualOccurrence) {
    bus.AddEventListener("E", &a, &Listener::OnEvent);
    bus.AddEventListener("E", &b, &Listener::OnEvent);
    bus.AddEventListener("E", &a, &Listener::OnEvent);
    // The list is a, b, a; taking the last match leaves a, b.
    bus.RemoveEventListener("E", &a, &Listener::OnEvent);
    bus.DisPatch("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));  // removing the first would give b, a
}

TEST_F(MPITest, EqualityIsByObjectAndMethod) {
    bus.AddEventListener("E", &a, &Listener::OnEvent);
    bus.AddEventListener("E", &a, &Listener::OnOther);
    bus.AddEventListener("E", &b, &Listener::OnEvent);

    bus.RemoveEventListener("E", &b, &Listener::OnOther);  // never added: no change, no error
    bus.RemoveEventListener("Unknown", &b, &Listener::OnOther);
    // b is subscribed, but with another method, so the first removal matches nothing, and neither
    // does the one under an unknown name.
    EXPECT_EQ(bus.ListenerCount("E"), 3u);

    // A callback made afresh for the same object and method removes the earlier one only.
    EventAction<> fresh(&a, &Listener::OnEvent);
    // Of the three entries only a with OnEvent matches; the same object with another method and
    // the same method on another object both stay.
    bus.RemoveEventListener("E", fresh);
    bus.DisPatch("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.other", "b"}));
}

TEST_F(MPITest, LambdasAndFreeFunctionsHaveIdentity) {
    // A lambda cannot be compared by its body, so the callback object is kept and its identity
    // serves for the later removal.
    EventAction<int> kept([&](int v) { calls.push_back("kept:" + std::to_string(v)); });
    bus.AddEventListener("KMH_Event", kept);
    bus.AddEventListener<int>("KMH_Event", [&](int v) { calls.push_back("other:" + std::to_string(v)); });
    bus.AddEventListener<int>("KMH_Event", &FreeOnInt);
    bus.AddEventListener("KMH_Event",
                         EventAction<int>::Keyed(&a, 7, [&](int v) { calls.push_back("keyed:" + std::to_string(v)); }));

    // A separately written lambda with the same body is another callback.
    bus.RemoveEventListener("KMH_Event", EventAction<int>([&](int v) { calls.push_back("kept:" + std::to_string(v)); }));
    // All four are still there, since the lambda just passed has an identity of its own.
    EXPECT_EQ(bus.ListenerCount("KMH_Event"), 4u);

    // A copy keeps the identity of its source, so either can be used to remove the entry.
    EventAction<int> copy = kept;
    bus.RemoveEventListener("KMH_Event", copy);
    bus.RemoveEventListener<int>("KMH_Event", &FreeOnInt);
    // A keyed callback is matched by owner and key, here a and 7, so the body given for the
    // removal can be empty.
    bus.RemoveEventListener("KMH_Event", EventAction<int>::Keyed(&a, 7, [](int) {}));
    bus.DisPatch("KMH_Event", 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"other:5"}));
}

TEST_F(MPITest, EmptiedEntryStaysAndKeepsItsSignature) {
    bus.AddEventListener<int>("KMH_Event", &a, &Listener::OnInt);
    bus.RemoveEventListener<int>("KMH_Event", &a, &Listener::OnInt);
    EXPECT_TRUE(bus.HasEntry("KMH_Event"));
    bus.DisPatch("KMH_Event", 3);
    EXPECT_TRUE(calls.empty());
    // The name still carries int although nobody listens, so a float post raises instead of
    // passing silently.
    EXPECT_THROW(bus.DisPatch("KMH_Event", 3.0f), EventSignatureError);
}

TEST_F(MPITest, SignatureMismatchRaisesAndChangesNothing) {
    LogCapture log;
    bus.AddEventListener<int>("KMH_Event", &a, &Listener::OnInt);

    // The types are checked before the first listener is called, and no conversion from float to
    // int is tried.
    EXPECT_THROW(bus.DisPatch("KMH_Event", 1.5f), EventSignatureError);
    EXPECT_TRUE(calls.empty());  // no listener ran
    EXPECT_THROW(bus.DisPatch("KMH_Event"), EventSignatureError);
    // The number of arguments is part of the signature, as well as their types.
    EXPECT_THROW(bus.DisPatch("KMH_Event", 1, 2), EventSignatureError);
    EXPECT_THROW(bus.AddEventListener<float>("KMH_Event", [](float) {}), EventSignatureError);
    // Removal is checked too, even though this callback was not subscribed and nothing could have
    // been removed.
    EXPECT_THROW(bus.RemoveEventListener<std::string>("KMH_Event", &a, &Listener::OnText), EventSignatureError);
    EXPECT_EQ(bus.ListenerCount("KMH_Event"), 1u);
    EXPECT_TRUE(log.Contains("\"KMH_Event\" carries (int) but was used with (float)"));

    bus.DisPatch("KMH_Event", 9);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:9"}));
}

TEST_F(MPITest, ChangesDuringAPostTakeEffectFromTheNextPost) {
    // The first listener subscribes b and removes the third listener while the post runs.
    bus.AddEventListener("E", EventAction<>([&] {
        calls.push_back("first");
        // b joins the list but is not called in this post.
        bus.AddEventListener("E", &b, &Listener::OnEvent);
        // a is removed before its turn, yet it still runs, because the post works through the
        // listeners present when it began.
        bus.RemoveEventListener("E", &a, &Listener::OnEvent);
    }));
    bus.AddEventListener("E", &a, &Listener::OnEvent);
    bus.DisPatch("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "a"}));

    calls.clear();
    bus.DisPatch("E");
    // This post starts with first and b. The first listener adds b once more and finds no a to
    // remove, and the extra b would show only in a third post.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "b"}));
}

TEST_F(MPITest, ClearDuringAPostFinishesThatPost) {
    // The listener empties the bus that is calling it, so the running post must keep its callbacks
    // alive by itself.
    bus.AddEventListener("E", EventAction<>([&] { bus.Clear(); }));
    bus.AddEventListener("E", &a, &Listener::OnEvent);
    bus.DisPatch("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(bus.HasEntry("E"));

    // After Clear a name may take another signature.
    bus.AddEventListener<int>("E", &a, &Listener::OnInt);
    bus.DisPatch("E", 4);
    // Only the last entry is compared because the list still holds the call from before Clear.
    EXPECT_EQ(calls.back(), "a:4");
}

TEST_F(MPITest, AThrowingListenerEndsThePostAndReachesThePoster) {
    bus.AddEventListener<int>("KMH_Event", &a, &Listener::OnInt);
    bus.AddEventListener<int>("KMH_Event", [](int v) {
        if (v < 0) throw std::runtime_error("negative speed");
    });
    bus.AddEventListener<int>("KMH_Event", &b, &Listener::OnInt);

    // The exception keeps its own type on the way to the poster, and b, which comes after the
    // throwing listener, is skipped.
    EXPECT_THROW(bus.DisPatch("KMH_Event", -1), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:-1"}));

    calls.clear();
    // The throwing listener is still subscribed but accepts 2, so both neighbours are called
    // again.
    bus.DisPatch("KMH_Event", 2);  // the bus is intact
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "b:2"}));
}

}  // namespace
}  // namespace nl
