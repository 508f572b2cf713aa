package org.hostlayer.probe;

import java.util.ArrayList;
import java.util.List;

/** Statics the JNI tests call: texts back as given, a null, a throw, and what arrived. */
public final class Probe {
    private static final Probe instance = new Probe();
    private static final List<String> received = new ArrayList<>();
    private static boolean listenerPresent = true;

    private Probe() {}

    public static Object getJniInstance() {
        return listenerPresent ? instance : null;
    }

    public static synchronized void setListenerPresent(boolean present) {
        listenerPresent = present;
    }

    public static String echo(String text) {
        remember(text);
        return text;
    }

    public static String[] echoList(String[] texts) {
        for (String text : texts) remember(text);
        return texts;
    }

    /** Characters as Java counts them: a pair of UTF-16 halves is one. */
    public static int codePoints(String text) {
        return text.codePointCount(0, text.length());
    }

    public static String threadName() {
        return Thread.currentThread().getName();
    }

    /** Whether the VM still counts a thread of that name among its live ones. */
    public static boolean threadAlive(String name) {
        for (Thread thread : Thread.getAllStackTraces().keySet())
            if (thread.getName().equals(name)) return true;
        return false;
    }

    public static String nothing() {
        return null;
    }

    public static int fail() {
        throw new IllegalStateException("probe failed on purpose");
    }

    public static int twice(int value) {
        return value * 2;
    }

    public String describe(String text) {
        remember(text);
        return "<" + text + ">";
    }

    public static synchronized String[] received() {
        return received.toArray(new String[0]);
    }

    public static synchronized void reset() {
        received.clear();
        listenerPresent = true;
    }

    private static synchronized void remember(String text) {
        received.add(text == null ? "(null)" : text);
    }
}
