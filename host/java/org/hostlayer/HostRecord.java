package org.hostlayer;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * What the game asked of our host layer, in order, and the answers scripted for it. The listener
 * classes record every call here ("Class.method(arguments)") and read their answers by key; a test
 * or the demo device sets the answers, and reset() returns every class to the demo device's ways.
 */
public final class HostRecord {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static boolean echo = false;

    private HostRecord() {}

    public static synchronized void record(String call) {
        record(call, "java-host: " + call);
    }

    /** A call whose echo in the log is a line of its own. */
    public static synchronized void record(String call, String echoLine) {
        calls.add(call);
        if (echo) System.err.println(echoLine);
    }

    public static synchronized String[] calls() {
        return calls.toArray(new String[0]);
    }

    public static synchronized void setAnswer(String key, String value) {
        answers.put(key, value);
    }

    public static synchronized String answer(String key, String fallback) {
        String value = answers.get(key);
        return value != null ? value : fallback;
    }

    static double number(String key, double fallback) {
        try {
            return Double.parseDouble(answer(key, Double.toString(fallback)));
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    /** The listener object, or null when the answer "missing.<Class>" is "true". */
    static Object listener(String className, Object instance) {
        return "true".equals(answer("missing." + className, "false")) ? null : instance;
    }

    /** Every call also goes to standard error, as the demo device's log shows it. */
    public static synchronized void setEcho(boolean on) {
        echo = on;
    }

    public static void reset() {
        synchronized (HostRecord.class) {
            calls.clear();
            answers.clear();
            echo = false;
        }
        HostClock.reset();
        AppActivity.takeFinishRequest();
        NotificationLifecycleListener.reset();
        FuseAppLifecycleListener.reset();
        FacebookAppLifecycleListener.reset();
        PlayGamesLifecycleListener.reset();
        InAppsLifecycleListener.reset();
        ShareAppLifecycleListener.reset();
    }
}
