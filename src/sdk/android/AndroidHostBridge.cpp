#include "sdk/android/AndroidHostBridge.h"

#include "platform/android/EnginePlayer.h"
#include "platform/android/JniLocalFrame.h"
#include "platform/android/JniRuntime.h"
#include "platform/core/Log.h"
#include "sdk/android/AndroidActivityHost.h"
#include "sdk/android/AndroidAdBridgeHost.h"
#include "sdk/google/HostMessages.h"
#include "sdk/google/QLMGoogleHost.h"
#include "sdk/google/QLMGoogleSdk.h"

namespace Nimbo {
namespace {

void JNICALL NativeSendMessage(JNIEnv* env, jclass, jstring objectName, jstring methodName, jstring message) {
    AndroidHostBridge::SendMessage(env, objectName, methodName, message);
}

}  // namespace

jint AndroidHostBridge::OnLoad(JavaVM* vm) {
    nl::JniRuntime::OnLoad(vm);
    JNIEnv* env = nl::JniRuntime::Env();
    if (!env) return JNI_ERR;
    nl::JniLocalFrame frame(env);
    // Looked up here, while the class loader of the app that loaded us is the one JNI uses.
    jclass player = nl::JniRuntime::FindClass(env, nl::EnginePlayer::kClass);
    if (!player) {
        nl::Log::Error("[AndroidHostBridge] no engine player class: host messages cannot reach the game");
        return JNI_VERSION_1_6;
    }
    const JNINativeMethod natives[] = {
        {const_cast<char*>("sendMessage"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&NativeSendMessage)},
    };
    if (env->RegisterNatives(player, natives, 1) != JNI_OK)
        nl::JniRuntime::TakeException(env, "[AndroidHostBridge] EnginePlayer.sendMessage not registered");
    // The ad bridge is looked up now too, for the same class loader.
    nl::JniRuntime::FindClass(env, AndroidAdBridgeHost::kBridgeClass);
    return JNI_VERSION_1_6;
}

bool AndroidHostBridge::Install() {
    auto activity = AndroidActivityHost::FromEnginePlayer();
    if (!activity) return false;
    auto adBridge = AndroidAdBridgeHost::FromInstance();
    QLMGoogleHost::Install(std::move(activity), std::move(adBridge));
    QLMGoogleSdk::Register();
    return true;
}

void AndroidHostBridge::SendMessage(JNIEnv* env, jstring objectName, jstring methodName, jstring message) {
    auto object = nl::JniRuntime::ToUtf8(env, objectName);
    auto method = nl::JniRuntime::ToUtf8(env, methodName);
    if (!object || !method || object->empty() || method->empty()) {
        nl::Log::Error("[AndroidHostBridge] host message dropped: it names no " +
                       std::string(!object || object->empty() ? "object" : "method") +
                       (method ? " (method " + *method + ")" : std::string()));
        return;
    }
    HostMessages::Send(*object, *method, nl::JniRuntime::ToUtf8(env, message).value_or(""));
}

}  // namespace Nimbo

// The entry the VM calls when System.loadLibrary("main") loads the game.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) { return Nimbo::AndroidHostBridge::OnLoad(vm); }
