// The host's messages as the receiver parses them: field rules, the bool and int rules with their
// error prefixes, unreadable messages (logged by name, the handler hears the failure), and the
// main-thread delivery of messages sent from another thread.

#include <atomic>
#include <thread>

#include "platform/core/GameObject.h"
#include "sdk/google/ScriptedHost.h"

namespace Nimbo::test {
namespace {

// Drives the receiver without the channel behind it. Each handler appends what it hears to its own
// vector, so a test can check the number and order of calls as well as the values. An entry
// without a value is the failure answer, which differs from no entry at all.
class QLMGoogleCallbackTest : public ::testing::Test {
protected:
    nl::Harness harness;
    QLMGoogleCallback* cb = nullptr;
    std::vector<std::optional<QLMLoginResult>> logins, googleLogins;
    std::vector<std::optional<QLMPayResult>> pays;
    std::vector<std::optional<QLMAdResult>> adverts;
    std::vector<std::optional<QLMGameResult>> games;
    std::vector<std::string> remote;
    std::vector<bool> products, subscriptions;
    std::vector<std::pair<std::string, std::string>> pads;
    std::vector<std::string> lines;
    int listener = 0;

    void SetUp() override {
        nl::Log::SetEcho(false);
        NimboSdk::LOG_MODE = true;
        // The listener captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        listener = nl::Log::AddListener([this](nl::LogLevel, const std::string& t) { lines.push_back(t); });
        // HostMessages::Send finds its receiver by object name, so the object must be created
        // under kObjectName for queued messages to arrive.
        cb = nl::GameObject::Create(QLMGoogleCallback::kObjectName)->AddComponent<QLMGoogleCallback>();
        // Handlers are told apart by position only. The two sign-in handlers accept the same
        // argument, as do the product and subscription ones, so a swapped pair would still compile
        // and fill the wrong vector.
        cb->Initialize([this](const auto& r) { logins.push_back(r); }, [this](const auto& r) { googleLogins.push_back(r); },
                       [this](const auto& r) { pays.push_back(r); }, [this](const auto& r) { adverts.push_back(r); },
                       [this](const auto& r) { games.push_back(r); }, [this](const std::string& t) { remote.push_back(t); },
                       [this](bool b) { products.push_back(b); }, [this](bool b) { subscriptions.push_back(b); },
                       [this](const std::string& c, const std::string& d) { pads.emplace_back(c, d); });
    }
    void TearDown() override {
        nl::Log::RemoveListener(listener);
        NimboSdk::LOG_MODE = false;
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(QLMGoogleCallbackTest, LoginMessagesGiveRecordsOrTheFailedSignIn) {
    cb->OnLoginSuc("");
    // A numeric id is taken over as its text, 42 becoming "42", while the absent username and
    // token stay without a value.
    cb->OnLoginSuc(R"({"userId": 42})");
    cb->OnLoginSuc(R"({"userId":"u1","username":"Ann","token":"secret-token"})");
    cb->OnLoginSuc("{broken");
    cb->OnLoginGoogleSuc(R"({"userId":"u1","username":"Ann","token":"t"})");
    ASSERT_EQ(logins.size(), 4u);
    EXPECT_FALSE(logins[0]);  // empty text: the failure path
    ASSERT_TRUE(logins[1]);
    EXPECT_EQ(logins[1]->uid, "42");
    EXPECT_FALSE(logins[1]->name);
    EXPECT_FALSE(logins[1]->token);
    EXPECT_EQ(logins[2]->token, "secret-token");
    EXPECT_FALSE(logins[3]);  // unreadable: a failed sign-in
    ASSERT_EQ(googleLogins.size(), 1u);
    EXPECT_FALSE(googleLogins[0]->token);  // the Google sign-in carries no token
    // The sign-in token never reaches the log.
    EXPECT_FALSE(Logged("secret-token"));
    // Proves that the message was logged at all. Without it, the check for the token above would
    // also pass if nothing had been written.
    EXPECT_TRUE(Logged("OnLoginSuc "));
}

TEST_F(QLMGoogleCallbackTest, PayStateFollowsTheTextRule) {
    // All five rows parse. A state other than true is a refused payment inside a valid record, not
    // the empty answer that an unreadable message gives.
    struct Case {
        const char* json;
        bool state;
    } cases[] = {
        {R"({"state":"TRUE","productId":"p"})", true},  // any case of "true"
        {R"({"state":true})", true},                    // a JSON boolean reads "True"
        {R"({"state":1})", false},                      // a number is not "true"
        {R"({"productId":"p"})", false},                // missing
        {R"({"state":"yes"})", false},                  // any other text
    };
    for (const Case& c : cases) cb->OnPaySuc(c.json);
    // Stops the test before the loop below indexes pays with the row number.
    ASSERT_EQ(pays.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(pays[i]) << cases[i].json;
        EXPECT_EQ(pays[i]->state, cases[i].state) << cases[i].json;
    }
    EXPECT_EQ(pays[0]->productId, "p");
    EXPECT_FALSE(pays[0]->cpOrderId);
}

// Goes through ReceiveHostMessage, which picks the method by name and returns true even if the
// text does not parse: the result says that the method is known, not that the message was good.
TEST_F(QLMGoogleCallbackTest, UnreadableMessagesAreLoggedByNameAndTheirHandlerHearsTheFailure) {
    // The prefixes differ in spacing between methods and are matched exactly. "yes" as a state is
    // an error for a game result, although a payment reads it as false. 4294967296 is 2^32: cut to
    // 32 bits it would become 0, the same as a missing type.
    struct Case {
        const char* method;
        const char* text;
        const char* prefix;
    } cases[] = {
        {"OnPaySuc", "not json", "OnPaySuc  error :"},
        {"OnPaySuc", R"({"productId":null})", "OnPaySuc  error :"},  // null is an error
        {"OnAdResult", "[1,2]", "OnAdResult  error :"},
        {"OnGameResult", R"({"type":2,"state":"yes"})", "OnGameResult error: "},
        {"OnGameResult", R"({"type":"two","state":true})", "OnGameResult error: "},
        {"OnGameResult", R"({"type":4294967296,"state":true})", "OnGameResult error: "},  // beyond 32 bits
        {"OnPadResult", "{", "OnPadResult error: "},
    };
    for (const Case& c : cases) {
        // Each row must find its own log lines, not those of an earlier row with the same prefix.
        lines.clear();
        ASSERT_TRUE(cb->ReceiveHostMessage(c.method, c.text));
        EXPECT_TRUE(Logged(c.prefix)) << c.method << " " << c.text;
        EXPECT_TRUE(Logged(std::string("host message ") + c.method + " does not parse")) << c.text;
    }
    // The seven rows split into two payments, one advert, three game results and one pack message,
    // each heard exactly once.
    ASSERT_EQ(pays.size(), 2u);
    EXPECT_FALSE(pays[0]);
    EXPECT_FALSE(pays[1]);
    ASSERT_EQ(adverts.size(), 1u);
    EXPECT_FALSE(adverts[0]);
    ASSERT_EQ(games.size(), 3u);
    for (const auto& g : games) EXPECT_FALSE(g);
    ASSERT_EQ(pads.size(), 1u);
    // The pack handler takes two plain strings and has no empty form, so a reserved code tells it
    // about the failure.
    EXPECT_EQ(pads[0].first, QLMGoogleCallback::kUnreadablePadCode);
}

TEST_F(QLMGoogleCallbackTest, GameResultRules) {
    // Spaces around the type and state are ignored, and so is the case of the state: " 2 " reads 2
    // and " False " reads false.
    cb->OnGameResult(R"({"type":" 2 ","state":" False ","data":"[]"})");
    cb->OnGameResult(R"({"state":"true"})");
    cb->OnGameResult(R"({"type":1,"state":true,"data":{"a":1}})");
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0]->type, 2);
    EXPECT_FALSE(games[0]->state);
    EXPECT_EQ(games[0]->data, "[]");
    EXPECT_EQ(games[1]->type, 0);  // no type: 0, which the channel logs as unknown
    EXPECT_TRUE(games[1]->state);
    EXPECT_FALSE(games[1]->data);
    EXPECT_EQ(games[2]->data, R"({"a":1})");  // nested JSON as its text
}

TEST_F(QLMGoogleCallbackTest, TextMessages) {
    cb->OnSubResult("True");
    // Subscription and product answers are bare text, not JSON. "1" is no error here, it just
    // reads false.
    cb->OnSubResult("1");
    cb->OnProductResult("true");
    cb->OnProductResult("false");
    // The receiver passes remote config on unparsed, so text that is not JSON arrives unchanged.
    cb->OnRemoteResult("not json at all");
    // The numeric code reaches the handler as the text "4". The data is not JSON inside and is
    // handed over as it came.
    cb->OnPadResult(R"({"code":4,"data":"{packName=base, status=4}"})");
    EXPECT_EQ(subscriptions, (std::vector<bool>{true, false}));
    EXPECT_EQ(products, (std::vector<bool>{true, false}));
    EXPECT_EQ(remote, std::vector<std::string>{"not json at all"});
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads[0].first, "4");
    EXPECT_EQ(pads[0].second, "{packName=base, status=4}");
    EXPECT_TRUE(Logged("OnSubResult json: True"));
}

TEST_F(QLMGoogleCallbackTest, MessagesFromAnyThreadArriveOnTheMainThreadInOrder) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::thread::id> seenOn;
    // Replaces the handler given in SetUp with one that also notes the thread it runs on.
    cb->_remoteConfigResult = [&](const std::string& t) {
        remote.push_back(t);
        seenOn.push_back(std::this_thread::get_id());
    };
    std::thread host([] {
        for (int i = 0; i < 3; ++i) HostMessages::Send(QLMGoogleCallback::kObjectName, "OnRemoteResult", std::to_string(i));
    });
    // Joining first means that all three messages are queued before the checks, so the empty
    // vector below shows deferred delivery and not a slow thread.
    host.join();
    EXPECT_TRUE(remote.empty());  // nothing arrives inside the sending call
    // One step delivers the whole queue, not one message per step.
    harness.Step(1);
    EXPECT_EQ(remote, (std::vector<std::string>{"0", "1", "2"}));
    for (auto id : seenOn) EXPECT_EQ(id, main);
}

TEST_F(QLMGoogleCallbackTest, UnknownMessagesAndObjectsAreDropped) {
    HostMessages::Send(QLMGoogleCallback::kObjectName, "OnNothing", "x");
    // The method name is valid here and only the object is unknown. The empty remote list shows
    // that the message does not fall back to the existing receiver.
    HostMessages::Send("(nobody)", "OnRemoteResult", "x");
    harness.Step(1);
    EXPECT_TRUE(remote.empty());
    EXPECT_TRUE(Logged("host message OnNothing dropped"));
    EXPECT_TRUE(Logged("no object '(nobody)'"));
}

}  // namespace
}  // namespace Nimbo::test
