package com.nitroloop.bridgetest;

/**
 * Starts the JNI bridge tests the way the phone starts the game: the VM loads the native library
 * (its JNI_OnLoad runs), the activity is in EnginePlayer.currentActivity, and the native side
 * then runs its GoogleTest cases on this thread, which plays the game's main thread.
 *   java -cp CLASSES com.nitroloop.bridgetest.BridgeTestMain LIBRARY [gtest arguments]
 */
public final class BridgeTestMain {
    private static native int runTests(String[] arguments);

    public static void main(String[] args) {
        com.nitroloop.engine.EnginePlayer.currentActivity = new HostActivity();
        System.load(args[0]);
        String[] rest = new String[args.length - 1];
        System.arraycopy(args, 1, rest, 0, rest.length);
        System.exit(runTests(rest));
    }
}
