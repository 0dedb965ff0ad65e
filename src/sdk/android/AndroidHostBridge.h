#pragma once
// The phone's side of the host bridge. JNI_OnLoad (defined here, in the game's libmain.so; SDL
// keeps its own in libSDL2.so) keeps the VM and registers the native entry of the engine's Android
// player class:
//
//     package com.nitroloop.engine;
//     public class EnginePlayer {
//         public static android.app.Activity currentActivity;
//         public static native void sendMessage(String objectName, String methodName, String message);
//     }
//
// The host SDK's Java calls sendMessage from any thread; the three texts are handed to
// HostMessages::Send, which delivers them on the game's main thread in a later frame. A null
// object or method name is logged and dropped; a null message is delivered as "".
//
// Install() puts the JNI host objects in place of the desktop host and registers the channel.

#include <jni.h>

#include <string>

namespace Nimbo {

class AndroidHostBridge {
public:
    /// What JNI_OnLoad does: keeps `vm`, registers EnginePlayer.sendMessage. Answers the JNI
    /// version the library needs.
    static jint OnLoad(JavaVM* vm);
    /// Main thread, before the SDK's first use: the host activity from EnginePlayer.currentActivity
    /// and the ad bridge from AdBridge.getInstance() become the Google channel's host objects,
    /// and the channel is registered. False (logged) when the activity is not reachable; the ad
    /// bridge may be missing (adverts then fail as the channel's rules say).
    static bool Install();
    /// The native side of EnginePlayer.sendMessage (any thread).
    static void SendMessage(JNIEnv* env, jstring objectName, jstring methodName, jstring message);
};

}  // namespace Nimbo
