package org.hostlayer;

import java.util.ArrayList;
import java.util.List;

/**
 * The share sheet of our host layer. Every picture handed to it is recorded with its text and kept
 * until the host takes it (takeSharedPictures), so the demo device can copy the pictures it was
 * given. Answers: "share.result" ("true", "false" or "never": no answer), "share.delay" (seconds,
 * 0.5), "share.fail" ("true": the share throws).
 */
public final class ShareAppLifecycleListener {
    private static final ShareAppLifecycleListener instance = new ShareAppLifecycleListener();
    private static final List<String> pictures = new ArrayList<>();

    public static Object getInstance() {
        return HostRecord.listener("ShareAppLifecycleListener", instance);
    }

    static synchronized void reset() {
        pictures.clear();
    }

    public void shareIntentWithPicture(String picture, String text) {
        HostRecord.record("ShareAppLifecycleListener.shareIntentWithPicture(" + picture + ", " + text + ")");
        if ("true".equals(HostRecord.answer("share.fail", "false")))
            throw new IllegalStateException("no share sheet");
        synchronized (ShareAppLifecycleListener.class) {
            pictures.add(picture);
        }
        String answer = HostRecord.answer("share.result", "true");
        if ("never".equals(answer)) return;
        final boolean shared = "true".equals(answer);
        HostClock.runLater(HostRecord.number("share.delay", 0.5), () -> shareCallback(shared));
    }

    /** The pictures shared since the last call, oldest first. */
    public static synchronized String[] takeSharedPictures() {
        String[] taken = pictures.toArray(new String[0]);
        pictures.clear();
        return taken;
    }

    public static native void shareCallback(boolean shared);
}
