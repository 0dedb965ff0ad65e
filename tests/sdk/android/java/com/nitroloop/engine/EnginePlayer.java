package com.nitroloop.engine;

/** The engine's Android player class, as the app ships it (android/ holds the same class). */
public class EnginePlayer {
    public static android.app.Activity currentActivity;

    public static native void sendMessage(String objectName, String methodName, String message);
}
