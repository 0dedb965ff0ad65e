#pragma once
// The engine's Android player class, com.nitroloop.engine.EnginePlayer: the app's activity
// subclass stores itself in its static field `currentActivity` when it is created, and the host
// SDK's Java sends the game its messages through its native `sendMessage` (sdk/android/).

#include <jni.h>

#include <memory>

#include "platform/android/JavaObject.h"

namespace nl {

class EnginePlayer {
public:
    static constexpr const char* kClass = "com/nitroloop/engine/EnginePlayer";
    static constexpr const char* kCurrentActivityField = "currentActivity";
    static constexpr const char* kActivitySignature = "Landroid/app/Activity;";

    /// EnginePlayer.currentActivity; null (logged) when there is no VM, no such class or field,
    /// or no activity yet.
    static std::unique_ptr<JavaObject> CurrentActivity();
};

}  // namespace nl
