package com.nitroloop.phonetest;

import com.nitroloop.bridgetest.CallLog;
import com.nitroloop.bridgetest.HostActivity;

/**
 * The Java side of the phone launcher, doing what SDL's activity does: the activity is put in
 * EnginePlayer.currentActivity (here a double of the host's), the game's library is loaded with
 * System.load (its JNI_OnLoad runs, with this app's class loader), and SDL_main runs on a Java
 * thread named "SDLThread" through a native entry, as SDLActivity.nativeRunMain does.
 */
public final class PhoneHost {
    static native int nativeRunMain(String library, String function, String[] arguments);

    public static int start(String library, String[] arguments) throws InterruptedException {
        com.nitroloop.engine.EnginePlayer.currentActivity = new HostActivity();
        System.load(library);
        final int[] code = {-1};
        Thread sdl = new Thread(() -> code[0] = nativeRunMain(library, "SDL_main", arguments), "SDLThread");
        sdl.start();
        sdl.join();
        return code[0];
    }

    /** Every host method the game called, in order, with its Java thread. */
    public static String calls() {
        String[] calls = CallLog.calls();
        String[] threads = CallLog.threads();
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < calls.length; ++i) text.append(calls[i]).append(" on ").append(threads[i]).append('\n');
        return text.toString();
    }
}
