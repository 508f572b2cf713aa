package org.hostlayer;

/**
 * The activity's helpers of our host layer. Answers: "performance" (the device class, 2),
 * "version.name" and "version.build" (the application's version name and build number).
 */
public final class AppActivity {
    private static boolean finishRequested = false;

    private AppActivity() {}

    public static int getSystemPerformance() {
        HostRecord.record("AppActivity.getSystemPerformance()");
        return (int) HostRecord.number("performance", 2);
    }

    public static void showToastMessage(String text) {
        HostRecord.record("AppActivity.showToastMessage(" + text + ")");
    }

    public static void finishApplication() {
        HostRecord.record("AppActivity.finishApplication()");
        synchronized (AppActivity.class) {
            finishRequested = true;
        }
    }

    public static String jni_getVersion() {
        HostRecord.record("AppActivity.jni_getVersion()");
        return HostRecord.answer("version.name", "1.0.0");
    }

    public static String jni_getVersionNumber() {
        HostRecord.record("AppActivity.jni_getVersionNumber()");
        return HostRecord.answer("version.build", "1");
    }

    /** Whether the game asked to close since the last question; the desktop host then ends its run. */
    public static synchronized boolean takeFinishRequest() {
        boolean requested = finishRequested;
        finishRequested = false;
        return requested;
    }
}
