package org.hostlayer;

import java.util.HashMap;
import java.util.Map;
import java.util.TreeMap;

/**
 * The ads and analytics SDK of our host layer, as static methods, with the natives through which
 * it answers. Every answer comes later from a Java thread. Answers: "fuse.delay" (seconds, 0.2)
 * before each answer; "fuse.session" ("never": no session start); "fuse.config" ("true": a remote
 * configuration arrives after the session starts); "fuse.available.<zone>" ("true": the zone has
 * an ad; none has by default); "fuse.show" ("close", "fail" or "never") and "fuse.reward"
 * ("text1;text2;kind;amount", sent before the close); "fuse.value.<key>" (a remote value; none by
 * default); "fuse.internet" ("false"); "fuse.keepOnly" ("true": registerEvent only keeps the map).
 * Each registerEvent shows in the log as "analytics: group; parameter=value; n variables".
 */
public final class FuseAppLifecycleListener {
    private static final String NAME = "FuseAppLifecycleListener.";
    private static HashMap<String, Integer> lastVariables = null;

    private FuseAppLifecycleListener() {}

    private static double delay() {
        return HostRecord.number("fuse.delay", 0.2);
    }

    private static boolean available(String zone) {
        return "true".equals(HostRecord.answer("fuse.available." + zone, "false"));
    }

    public static void startSession(String appId) {
        HostRecord.record(NAME + "startSession(" + appId + ")");
        if ("never".equals(HostRecord.answer("fuse.session", ""))) return;
        final boolean config = "true".equals(HostRecord.answer("fuse.config", "false"));
        HostClock.runLater(delay(), () -> {
            jniSessionStartReceived();
            if (config) jniGameConfigurationReceived();
        });
    }

    public static boolean isAdAvailableForZoneID(String zone) {
        HostRecord.record(NAME + "isAdAvailableForZoneID(" + zone + ")");
        return available(zone);
    }

    public static void preloadAdForZoneID(String zone) {
        HostRecord.record(NAME + "preloadAdForZoneID(" + zone + ")");
        final boolean answer = available(zone);
        HostClock.runLater(delay(), () -> jniAdAvailabilityResponse(answer));
    }

    public static void showAd(String zone) {
        HostRecord.record(NAME + "showAd(" + zone + ")");
        final String show = HostRecord.answer("fuse.show", "close");
        if ("never".equals(show)) return;
        final String[] reward = HostRecord.answer("fuse.reward", "").split(";", -1);
        HostClock.runLater(delay(), () -> {
            if ("fail".equals(show)) {
                jniAdFailedToDisplay();
                return;
            }
            if (reward.length == 4) {
                int amount;
                try {
                    amount = Integer.parseInt(reward[3]);
                } catch (NumberFormatException e) {
                    amount = 0;
                }
                jniRewardedAdCompleteWithObject(reward[0], reward[1], reward[2], amount);
            }
            jniAdWillClose();
        });
    }

    public static boolean hasInternetConnection() {
        HostRecord.record(NAME + "hasInternetConnection()");
        return !"false".equals(HostRecord.answer("fuse.internet", "true"));
    }

    public static String getConfigValue(String key) {
        HostRecord.record(NAME + "getConfigValue(" + key + ")");
        return HostRecord.answer("fuse.value." + key, "");
    }

    public static void printConfigValues() {
        HostRecord.record(NAME + "printConfigValues()");
    }

    public static String getFuseboxxLibraryVersion() {
        HostRecord.record(NAME + "getFuseboxxLibraryVersion()");
        return HostRecord.answer("fuse.version", "hostlayer-1");
    }

    public static boolean registerCurrency(int slot, int value) {
        HostRecord.record(NAME + "registerCurrency(" + slot + ", " + value + ")");
        return true;
    }

    public static void registerLevel(int level) {
        HostRecord.record(NAME + "registerLevel(" + level + ")");
    }

    public static void registerEvent(String group, String parameter, String value, HashMap<String, Integer> variables) {
        synchronized (FuseAppLifecycleListener.class) {
            lastVariables = variables;
        }
        if ("true".equals(HostRecord.answer("fuse.keepOnly", "false"))) return;
        // Name order, so that the record does not depend on the map's own order.
        StringBuilder call = new StringBuilder(NAME + "registerEvent(" + group + ", " + parameter + ", " + value + ", {");
        boolean first = true;
        for (Map.Entry<String, Integer> entry : new TreeMap<>(variables).entrySet()) {
            if (!first) call.append(", ");
            call.append(entry.getKey()).append('=').append(entry.getValue());
            first = false;
        }
        call.append("})");
        HostRecord.record(call.toString(),
                          "analytics: " + group + "; " + parameter + "=" + value + "; " + variables.size() + " variables");
    }

    /** How many variables the last registerEvent carried; -1 before any. */
    public static synchronized int lastVariableCount() {
        return lastVariables == null ? -1 : lastVariables.size();
    }

    static synchronized void reset() {
        lastVariables = null;
    }

    public static native void jniSessionStartReceived();

    public static native void jniAdAvailabilityResponse(boolean available);

    public static native void jniRewardedAdCompleteWithObject(String text1, String text2, String kind, int amount);

    public static native void jniAdWillClose();

    public static native void jniAdFailedToDisplay();

    public static native void jniGameConfigurationReceived();
}
