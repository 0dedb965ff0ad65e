/*
 * Reads the static activity field of the engine's Java player class and wraps it for use from C++.
 * The field is read afresh at each call, so the result is the activity stored at that moment.
 */
#include "platform/android/EnginePlayer.h"

#include "platform/android/JniLocalFrame.h"
#include "platform/core/Log.h"

namespace nl {

std::unique_ptr<JavaObject> EnginePlayer::CurrentActivity() {
    JNIEnv* env = JniRuntime::Env();
    if (!env) {
        Log::Error("EnginePlayer: no Java VM, so no activity");
        return nullptr;
    }
    JniLocalFrame frame(env);
    jclass player = JniRuntime::FindClass(env, kClass);
    if (!player) return nullptr;
    jfieldID field = env->GetStaticFieldID(player, kCurrentActivityField, kActivitySignature);
    // A missing field leaves a Java exception pending; it is taken here so the caller gets null
    // instead of a JavaError.
    if (JniRuntime::TakeException(env, "EnginePlayer.currentActivity")) return nullptr;
    jobject activity = env->GetStaticObjectField(player, field);
    if (!activity) {
        Log::Error("EnginePlayer.currentActivity is null: no activity yet");
        return nullptr;
    }
    // The wrapper makes its own global reference before the frame ends and frees the local one.
    return std::make_unique<JavaObject>(env, activity);
}

}  // namespace nl
