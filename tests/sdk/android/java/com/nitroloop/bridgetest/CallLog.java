package com.nitroloop.bridgetest;

import java.util.ArrayList;
import java.util.List;

/**
 * What the host doubles were asked, in order: "method(argument)" (no parentheses' content for
 * methods without argument, "null" for a null argument) and the Java thread of each call. A method
 * named in throwOn raises instead of answering.
 */
public final class CallLog {
    private static final List<String> calls = new ArrayList<>();
    private static final List<String> threads = new ArrayList<>();
    public static volatile String throwOn = "";

    public static synchronized void record(String method, String argument) {
        calls.add(method + "(" + (argument == null ? "" : argument) + ")");
        threads.add(Thread.currentThread().getName());
        if (method.equals(throwOn)) throw new IllegalStateException("host refuses " + method);
    }

    public static synchronized String[] calls() { return calls.toArray(new String[0]); }

    public static synchronized String[] threads() { return threads.toArray(new String[0]); }

    public static synchronized void clear() {
        calls.clear();
        threads.clear();
        throwOn = "";
    }

    /** Whether a live thread carries this name. */
    public static boolean threadAlive(String name) {
        for (Thread t : Thread.getAllStackTraces().keySet())
            if (t.getName().equals(name) && t.isAlive()) return true;
        return false;
    }

    /** Sends a host message from a new Java thread, as the host SDK's callbacks do, and waits for it. */
    public static void sendFromJavaThread(String objectName, String methodName, String message) throws InterruptedException {
        Thread t = new Thread(() -> com.nitroloop.engine.EnginePlayer.sendMessage(objectName, methodName, message), "host-callback");
        t.start();
        t.join();
    }

    /** A text with a lone surrogate, which no UTF-8 text can carry. */
    public static String loneSurrogate() { return "a\uD800b"; }
}
