package com.nitroloop.engine;

import android.app.Activity;

/**
 * The engine's Android player class. The activity stores itself in currentActivity when it is
 * created; the host SDK's Java sends the game its answers through sendMessage, from any thread
 * (the game delivers them on its own thread in a later frame). libmain.so registers the native
 * method in its JNI_OnLoad.
 */
public final class EnginePlayer {
    public static Activity currentActivity;

    private EnginePlayer() {}

    public static native void sendMessage(String objectName, String methodName, String message);
}
