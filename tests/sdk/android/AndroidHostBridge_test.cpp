// The JNI host bridge inside a real JVM (Debian's OpenJDK): BridgeTestMain loads this library
// (JNI_OnLoad runs), the host doubles (java/) record every call with its thread, and these cases
// drive the bridge from C++ and the host's messages from Java threads.

#include <jni.h>

#include <cstdarg>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/android/AndroidDeviceFacts.h"
#include "platform/android/JniLocalFrame.h"
#include "platform/android/JniRuntime.h"
#include "platform/audio/Vibration.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"
#include "sdk/AppConfig.h"
#include "sdk/AppConfigAsset.h"
#include "sdk/NimboSdk.h"
#include "sdk/android/AndroidHostBridge.h"
#include "sdk/google/QLMGoogleCallback.h"
#include "sdk/google/QLMGoogleHost.h"
#include "sdk/google/QLMGoogleSdk.h"

namespace Nimbo::test {
namespace {

// Slash-separated name, the form JNI lookups take. The helpers below find this class, its methods
// and its field by string, so a rename on the Java side still compiles here and fails only when a
// case runs.
constexpr const char* kCallLog = "com/nitroloop/bridgetest/CallLog";

// A JNIEnv is valid only on the thread it belongs to, so the helpers ask for it on each call
// instead of keeping one.
JNIEnv* Env() { return nl::JniRuntime::Env(); }

// Copies a Java String[] into C++ strings. A null array gives an empty vector, and an element
// without a value becomes "<null>", so later entries keep their index when whole lists are
// compared.
std::vector<std::string> StringArray(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    if (!array) return out;
    for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
        auto* s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        out.push_back(nl::JniRuntime::ToUtf8(env, s).value_or("<null>"));
        // Released inside the loop so that a long call log does not pile up one local reference
        // per element.
        env->DeleteLocalRef(s);
    }
    return out;
}

/// A static String[] method of CallLog.
std::vector<std::string> LogList(const char* method) {
    JNIEnv* env = Env();
    nl::JniLocalFrame frame(env);
    jclass cls = nl::JniRuntime::FindClass(env, kCallLog);
    jmethodID id = env->GetStaticMethodID(cls, method, "()[Ljava/lang/String;");
    auto* array = static_cast<jobjectArray>(env->CallStaticObjectMethod(cls, id));
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_FALSE(nl::JniRuntime::TakeException(env, method));
    return StringArray(env, array);
}

// Forwards its variable arguments to a static void method of the Java double. Nothing checks them
// against the signature text, so the two must be kept in step by hand. A failed ASSERT leaves only
// this helper; the calling code carries on.
void CallLogStatic(const char* method, const char* signature, ...) {
    JNIEnv* env = Env();
    nl::JniLocalFrame frame(env);
    jclass cls = nl::JniRuntime::FindClass(env, kCallLog);
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    va_list args;
    va_start(args, signature);
    env->CallStaticVoidMethodV(cls, id, args);
    va_end(args);
    ASSERT_FALSE(nl::JniRuntime::TakeException(env, method));
}

// Names the host method that is to throw. The name sits in a static Java field, so it outlasts
// this call and must be replaced before that method can be expected to work again.
void ThrowOn(const std::string& method) {
    JNIEnv* env = Env();
    nl::JniLocalFrame frame(env);
    jclass cls = nl::JniRuntime::FindClass(env, kCallLog);
    env->SetStaticObjectField(cls, env->GetStaticFieldID(cls, "throwOn", "Ljava/lang/String;"),
                              nl::JniRuntime::ToJava(env, method));
    EXPECT_FALSE(nl::JniRuntime::TakeException(env, "throwOn"));
}

// Asks the Java side for a thread by name. A native thread is visible there only while attached to
// the VM, which is how the worker case observes the detach.
bool JavaThreadAlive(const std::string& name) {
    JNIEnv* env = Env();
    nl::JniLocalFrame frame(env);
    jclass cls = nl::JniRuntime::FindClass(env, kCallLog);
    jmethodID id = env->GetStaticMethodID(cls, "threadAlive", "(Ljava/lang/String;)Z");
    const bool alive = env->CallStaticBooleanMethod(cls, id, nl::JniRuntime::ToJava(env, name)) == JNI_TRUE;
    EXPECT_FALSE(nl::JniRuntime::TakeException(env, "threadAlive"));
    return alive;
}

/// Sends a host message from a new Java thread (joined before this returns). A null text is
/// passed as Java's null.
void SendFromJava(const char* object, const char* method, const char* message) {
    JNIEnv* env = Env();
    nl::JniLocalFrame frame(env);
    jclass cls = nl::JniRuntime::FindClass(env, kCallLog);
    jmethodID id = env->GetStaticMethodID(cls, "sendFromJavaThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    // Keeps null apart from text: a null pointer reaches Java as null, which lets a case send a
    // message without an object name, method name or text.
    auto text = [&](const char* s) { return s ? nl::JniRuntime::ToJava(env, s) : nullptr; };
    env->CallStaticVoidMethod(cls, id, text(object), text(method), text(message));
    ASSERT_FALSE(nl::JniRuntime::TakeException(env, "sendFromJavaThread"));
}

// Puts the channel on top of the real bridge, with the Java doubles at the far end. A case calls
// the host or the SDK and then compares what CallLog recorded. Messages in the other direction
// wait for harness.Step before their handlers run. The harness is a member, so it exists before
// SetUp and outlives TearDown.
class AndroidHostBridgeTest : public ::testing::Test {
protected:
    nl::Harness harness;
    // Text of every log line above Info level since SetUp, warnings included; Logged searches it.
    std::vector<std::string> errors;
    int logListener = 0;

    void SetUp() override {
        nl::Log::SetEcho(false);
        // Registered before the bridge is installed, so problems reported during the install are
        // caught too.
        logListener = nl::Log::AddListener([this](nl::LogLevel level, const std::string& text) {
            if (level != nl::LogLevel::Info) errors.emplace_back(text);
        });
        // Drops what an earlier case left in the log, which lives in Java statics and so survives
        // from one fixture to the next.
        CallLogStatic("clear", "()V");
        NimboSdk::SetInstanceNull();
        AppConfigAsset asset;
        asset.CHANNEL = AppChannel::QLMGoogle;
        AppConfig::SetAsset(asset);
        // A fatal failure here makes GoogleTest skip the case body, so no case runs against a
        // bridge that did not install.
        ASSERT_TRUE(AndroidHostBridge::Install());
        CallLogStatic("clear", "()V");  // AdBridge.getInstance() of the install
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to go before the fixture is destroyed.
        nl::Log::RemoveListener(logListener);
        NimboSdk::SetInstanceNull();
        // Takes the Java-backed hosts out again, after the SDK instance that may use them has been
        // dropped.
        QLMGoogleHost::Install(nullptr, nullptr);
        AppConfig::Reload();
        nl::Vibration::SetMotor({});
        nl::Log::SetEcho(true);
    }
    // Matches any part of a line, so callers can leave out prefixes. Text logged at Info level is
    // never found.
    bool Logged(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(AndroidHostBridgeTest, JniOnLoadRanWhenTheVmLoadedTheLibrary) {
    // The other cases use the activity and ad bridge pointers without checking them, so a null
    // shows up here as a plain failure first.
    ASSERT_NE(nl::JniRuntime::Vm(), nullptr);
    ASSERT_NE(QLMGoogleHost::CurrentActivity(), nullptr);
    ASSERT_NE(QLMGoogleHost::AdBridgeInstance(), nullptr);
}

// Each row pairs a call with the text the Java double should record for it. The rows run in order
// and the whole log is compared, so a missing, extra, swapped or misrouted call fails, as does a
// changed argument.
TEST_F(AndroidHostBridgeTest, EveryActivityMethodCallsItsJavaMethodWithItsText) {
    auto host = QLMGoogleHost::CurrentActivity();
    // The emoji lies outside the 16-bit range: four bytes in UTF-8, but a six-byte surrogate pair
    // in JNI's modified UTF-8. Passing the bytes straight to NewStringUTF would therefore not
    // carry it correctly.
    const std::string pay = R"({"productId":"coins_1","productName":"金币 🚗","price":99,"currency":"CNY"})";
    struct Case {
        std::function<void()> call;
        std::string recorded;
    };
    // Filled by the lambdas through references, so they are declared before the table. Being
    // optional, they can tell Java's null from an empty text.
    std::optional<std::string> products, subs, network, device, pack;
    bool eu = false;
    const std::vector<Case> cases = {
        {[&] { host->login(); }, "login()"},
        {[&] { host->pay(pay); }, "pay(" + pay + ")"},
        {[&] { host->reqProductInfo(); }, "reqProductInfo()"},
        {[&] { products = host->getProductInfo(); }, "getProductInfo()"},
        {[&] { host->reqSubStatus(); }, "reqSubStatus()"},
        {[&] { subs = host->getAllSubInfo(); }, "getAllSubInfo()"},
        {[&] { host->showReviewAlert(); }, "showReviewAlert()"},
        {[&] { host->startAppStore(""); }, "startAppStore()"},
        {[&] { host->track(R"({"eventName":"level"})"); }, R"(track({"eventName":"level"}))"},
        {[&] { host->trackUserSet(R"({"vip":1})"); }, R"(trackUserSet({"vip":1}))"},
        {[&] { network = host->getNetworkType(); }, "getNetworkType()"},
        {[&] { host->reqRemoteConfig(); }, "reqRemoteConfig()"},
        {[&] { host->skipSub(); }, "skipSub()"},
        {[&] { host->openWifiSettings(); }, "openWifiSettings()"},
        {[&] { host->openPhoneSettings(); }, "openPhoneSettings()"},
        {[&] { host->loadSnapshot(); }, "loadSnapshot()"},
        {[&] { host->saveSnapshot(R"([{"key":"PLAYER"}])"); }, R"(saveSnapshot([{"key":"PLAYER"}]))"},
        {[&] { host->showPrivacyOptions(); }, "showPrivacyOptions()"},
        {[&] { eu = host->isEURegion(); }, "isEURegion()"},
        {[&] { device = host->getDeviceInfo(); }, "getDeviceInfo()"},
        {[&] { host->phoneVibrate("Pop"); }, "phoneVibrate(Pop)"},
        {[&] { host->requestAssetDelivery("level_pack"); }, "requestAssetDelivery(level_pack)"},
        {[&] { pack = host->getAssetPath("level_pack"); }, "getAssetPath(level_pack)"},
        {[&] { host->removePack("level_pack"); }, "removePack(level_pack)"},
        {[&] { host->cancelPack("level_pack"); }, "cancelPack(level_pack)"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        c.call();
        expected.push_back(c.recorded);
    }
    EXPECT_EQ(LogList("calls"), expected);
    EXPECT_EQ(products, R"([{"id":"coins_1","price":"$0.99"}])");
    EXPECT_EQ(subs, std::nullopt);  // Java's null is "none"
    EXPECT_EQ(network, "wifi");
    EXPECT_TRUE(eu);
    EXPECT_EQ(device, R"({"gaid":"g-1"})");
    EXPECT_EQ(pack, std::nullopt);
    // All on the thread that plays the game's main thread.
    for (const auto& t : LogList("threads")) EXPECT_EQ(t, "main");
}

// The expected flags alternate true, false, true, false, true, so a flag that returned its
// neighbour's answer would be noticed as well as a wrong entry in the log.
TEST_F(AndroidHostBridgeTest, EveryAdBridgeMethodCallsTheSingleton) {
    auto ads = QLMGoogleHost::AdBridgeInstance();
    ads->showBannerAd();
    ads->hideBannerAd();
    ads->showInterstitialAd("revive");
    const bool reward = ads->isRewardFlag();
    ads->showRewardAd("double_coins");
    const bool templ = ads->isTemplateFlag();
    ads->showTemplateAd("shop");
    ads->hideTemplateAd();
    const bool native = ads->isNativeFlag();
    ads->showNativeAd("garage");
    ads->hideNativeAd();
    const bool patch = ads->getPatchFlag();
    ads->showPatchAd(R"({"sceneId":"shop","posx":10})");
    ads->hidePatchAd();
    ads->showRewardInterstitialAd("bonus");
    const bool rewardInters = ads->isRewardIntersFlag();
    EXPECT_EQ(LogList("calls"), (std::vector<std::string>{
                                    "showBannerAd()", "hideBannerAd()", "showInterstitialAd(revive)", "isRewardFlag()",
                                    "showRewardAd(double_coins)", "isTemplateFlag()", "showTemplateAd(shop)",
                                    "hideTemplateAd()", "isNativeFlag()", "showNativeAd(garage)", "hideNativeAd()",
                                    "getPatchFlag()", R"(showPatchAd({"sceneId":"shop","posx":10}))", "hidePatchAd()",
                                    "showRewardInterstitialAd(bonus)", "isRewardIntersFlag()"}));
    EXPECT_TRUE(reward);
    EXPECT_FALSE(templ);
    EXPECT_TRUE(native);
    EXPECT_FALSE(patch);
    EXPECT_TRUE(rewardInters);
}

TEST_F(AndroidHostBridgeTest, AJavaExceptionIsLoggedClearedAndTheBridgeGoesOn) {
    auto host = QLMGoogleHost::CurrentActivity();
    ThrowOn("isEURegion");
    try {
        host->isEURegion();
        // Reached only if the call returns normally; without it a swallowed exception would pass
        // unnoticed.
        ADD_FAILURE() << "the host's exception must reach the caller";
    } catch (const nl::JavaError& e) {
        EXPECT_NE(std::string(e.what()).find("java.lang.IllegalStateException: host refuses isEURegion"), std::string::npos)
            << e.what();
    }
    // Most JNI calls are not allowed while a Java exception is pending, so the bridge has to clear
    // it before throwing its C++ counterpart.
    EXPECT_FALSE(Env()->ExceptionCheck());
    EXPECT_TRUE(Logged("host refuses isEURegion"));
    ThrowOn("");
    EXPECT_TRUE(host->isEURegion());  // the next call works

    // Through the channel the ad bridge's exception reads as false and is logged.
    ThrowOn("isRewardFlag");
    EXPECT_FALSE(NimboSdk::Instance()->GetVideoFlag());
    EXPECT_TRUE(Logged("[QLMAdBridge] isRewardFlag failed"));
    EXPECT_FALSE(Env()->ExceptionCheck());
}

TEST_F(AndroidHostBridgeTest, ANativeThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
    auto host = QLMGoogleHost::CurrentActivity();
    std::thread worker([&] {
        host->track(R"({"eventName":"from a worker"})");
        host->track(R"({"eventName":"again"})");
    });
    // The join waits for the thread's exit, including its thread-exit cleanup, so the check for a
    // detached thread below needs no polling.
    worker.join();
    EXPECT_EQ(LogList("threads"), (std::vector<std::string>{"NitroLoop native", "NitroLoop native"}));
    EXPECT_FALSE(JavaThreadAlive("NitroLoop native"));  // detached at the thread's end
}

// Thirteen messages are sent from Java threads. Two lack a name and one names an unknown method,
// so ten reach a handler, in the order sent, within a single frame.
TEST_F(AndroidHostBridgeTest, EveryHostMessageFromAJavaThreadReachesItsHandlerOnTheMainThread) {
    NimboSdk* sdk = NimboSdk::Instance();  // OnCreate makes "(unsdk_callback)"
    ASSERT_NE(sdk, nullptr);
    nl::GameObject* receiverObject = nl::GameObject::Find(QLMGoogleCallback::kObjectName);
    ASSERT_NE(receiverObject, nullptr);
    auto* receiver = receiverObject->GetComponent<QLMGoogleCallback>();
    ASSERT_NE(receiver, nullptr);

    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> heard;
    bool offMainThread = false;
    // Each handler reports through this. The flag is only ever set, never reset, so one call on a
    // wrong thread is enough to fail the case.
    auto note = [&](std::string what) {
        offMainThread |= std::this_thread::get_id() != mainThread;
        heard.push_back(std::move(what));
    };
    // Every handler notes a label and one parsed field, with "-" or -1 standing for a missing
    // result. The payment below carries "state":"true" as a string and must still be read as true,
    // giving "pay paid".
    receiver->Initialize([&](const std::optional<QLMLoginResult>& r) { note("login " + (r && r->uid ? *r->uid : "-")); },
                         [&](const std::optional<QLMLoginResult>& r) { note("google " + (r && r->name ? *r->name : "-")); },
                         [&](const std::optional<QLMPayResult>& r) { note(std::string("pay ") + (r && r->state ? "paid" : "-")); },
                         [&](const std::optional<QLMAdResult>& r) { note("ad " + (r && r->eventType ? *r->eventType : "-")); },
                         [&](const std::optional<QLMGameResult>& r) { note("archive " + std::to_string(r ? r->type : -1)); },
                         [&](const std::string& text) { note("remote " + text); },
                         [&](bool ok) { note(std::string("products ") + (ok ? "true" : "false")); },
                         [&](bool ok) { note(std::string("subs ") + (ok ? "true" : "false")); },
                         [&](const std::string& code, const std::string& data) { note("pad " + code + " " + data); });

    const char* object = QLMGoogleCallback::kObjectName;
    SendFromJava(object, "OnLoginSuc", R"({"userId":"u1","username":"Zoë","token":"t"})");
    SendFromJava(object, "OnLoginGoogleSuc", R"({"userId":"u1","username":"赛车手 🏁"})");
    SendFromJava(object, "OnPaySuc", R"({"state":"true","productId":"coins_1","cpOrderId":"o-7"})");
    SendFromJava(object, "OnAdResult", R"({"adType":"reward","eventType":"onAdReward","adId":"x"})");
    SendFromJava(object, "OnGameResult", R"({"type":2,"state":true,"data":"[]"})");
    SendFromJava(object, "OnRemoteResult", R"({"rc_version":"7"})");
    SendFromJava(object, "OnSubResult", "false");
    // Upper case on purpose: the text must be read as true whatever its case, giving "products
    // true".
    SendFromJava(object, "OnProductResult", "TRUE");
    SendFromJava(object, "OnPadResult", R"({"code":"4","data":"packName=level_pack"})");
    // Bad arguments: no object name, no method name, a null text, a text no UTF-8 can carry.
    SendFromJava(nullptr, "OnRemoteResult", "lost");
    SendFromJava(object, nullptr, "lost");
    // A null text is not dropped: it arrives as an empty one, which is the final "remote " entry
    // in the expected list.
    SendFromJava(object, "OnRemoteResult", nullptr);
    SendFromJava(object, "NoSuchMessage", "{}");
    // SendFromJava has joined its threads by now, so an empty list shows the messages are queued
    // and not merely late.
    EXPECT_TRUE(heard.empty()) << "delivered inside the Java call instead of on the main thread";

    harness.Step(1);
    EXPECT_FALSE(offMainThread);
    EXPECT_EQ(heard, (std::vector<std::string>{"login u1", "google 赛车手 🏁", "pay paid", "ad onAdReward", "archive 2",
                                               R"(remote {"rc_version":"7"})", "subs false", "products true",
                                               "pad 4 packName=level_pack", "remote "}));
    EXPECT_TRUE(Logged("host message dropped: it names no object"));
    EXPECT_TRUE(Logged("host message dropped: it names no method"));
    EXPECT_TRUE(Logged("NoSuchMessage dropped"));

    // A lone UTF-16 surrogate from Java arrives as U+FFFD, not as broken UTF-8.
    heard.clear();
    JNIEnv* env = Env();
    {
        nl::JniLocalFrame frame(env);
        jclass cls = nl::JniRuntime::FindClass(env, kCallLog);
        auto* odd = static_cast<jstring>(env->CallStaticObjectMethod(cls, env->GetStaticMethodID(cls, "loneSurrogate", "()Ljava/lang/String;")));
        ASSERT_FALSE(nl::JniRuntime::TakeException(env, "loneSurrogate"));
        // Calls the bridge directly because SendFromJava takes C strings, and a lone surrogate has
        // no valid UTF-8 form to pass in.
        AndroidHostBridge::SendMessage(env, nl::JniRuntime::ToJava(env, object), nl::JniRuntime::ToJava(env, "OnRemoteResult"), odd);
    }
    harness.Step(1);
    // The three bytes are U+FFFD in UTF-8. The literal is split before "b" because b is a hex
    // digit and would otherwise be read as part of the last escape.
    EXPECT_EQ(heard, (std::vector<std::string>{"remote a\xEF\xBF\xBD" "b"}));
}

TEST_F(AndroidHostBridgeTest, TheChannelsRewardedVideoRunsOverTheJavaHost) {
    int success = 0, fail = 0;
    NimboSdk::Instance()->ShowVideo("double_coins", [&] { ++success; }, [&] { ++fail; });
    EXPECT_EQ(LogList("calls").back(), "showRewardAd(double_coins)");
    for (const char* e : {"onAdShow", "onAdReward", "onAdClose"})
        SendFromJava(QLMGoogleCallback::kObjectName, "OnAdResult",
                     (std::string(R"({"adType":"reward","adId":"double_coins","eventType":")") + e + "\"}").c_str());
    // All three ad events have been sent, yet neither callback may run before the next frame.
    EXPECT_EQ(success + fail, 0);
    harness.Step(1);
    // Reward and close arrive in the same frame, and together they must give exactly one success
    // and no failure.
    EXPECT_EQ(success, 1);
    EXPECT_EQ(fail, 0);
}

TEST_F(AndroidHostBridgeTest, DeviceFactsComeFromTheActivity) {
    // Clears values set elsewhere, so what is read below comes from Apply.
    nl::DeviceInfo::ResetOverrides();
    nl::AndroidDeviceFacts::Apply();
    EXPECT_EQ(nl::DeviceInfo::Region(), "AR");
    EXPECT_EQ(nl::DeviceInfo::Language(), "es");
    EXPECT_EQ(nl::DeviceInfo::SystemMemorySize(), 3072);
    nl::Vibration::VibratePop();
    nl::Vibration::VibrateNope();
    // The numbers alternate wait and vibrate times in milliseconds, and -1 means no repeat. Pop is
    // one 50 ms pulse; Nope is three, with 50 ms pauses between them.
    EXPECT_EQ(LogList("calls"), (std::vector<std::string>{"vibrate(0,50 repeat -1)", "vibrate(0,50,50,50,50,50 repeat -1)"}));
    // A notch of 80 px at the top and a 24 px gesture bar at the bottom of a 1080×2340 screen.
    EXPECT_EQ(nl::AndroidDeviceFacts::CutoutInsets(), (nl::AndroidDeviceFacts::Insets{0, 80, 0, 24}));
    nl::DeviceInfo::SetScreenSize(1080, 2340);
    nl::AndroidDeviceFacts::ApplySafeArea(1080, 2340);
    // The area's origin is the bottom left corner, so y is the bottom inset, 24, while the top
    // inset only shortens the height: 2340 - 80 - 24 = 2236.
    EXPECT_EQ(nl::DeviceInfo::SafeArea(), (nl::DeviceInfo::Area{0, 24, 1080, 2340 - 80 - 24}));
    nl::DeviceInfo::ResetOverrides();
}

}  // namespace
}  // namespace Nimbo::test

// BridgeTestMain's native entry: the GoogleTest cases of this library, on the calling Java thread.
extern "C" JNIEXPORT jint JNICALL Java_com_nitroloop_bridgetest_BridgeTestMain_runTests(JNIEnv* env, jclass,
                                                                                       jobjectArray arguments) {
    // InitGoogleTest expects a program name in first place, which the Java arguments do not
    // include.
    std::vector<std::string> args{"nl_android_bridge_tests"};
    for (const auto& a : Nimbo::test::StringArray(env, arguments)) args.push_back(a);
    std::vector<char*> argv;
    // The pointers refer to the strings' own buffers, so args must not change or go away from here
    // on.
    for (auto& a : args) argv.push_back(a.data());
    // Ends the array with a null as main's argv does; argc comes from args and does not count it.
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    ::testing::InitGoogleTest(&argc, argv.data());
    // Gives 0 when every case passed and 1 otherwise, which the Java caller receives as the
    // result.
    return RUN_ALL_TESTS();
}
