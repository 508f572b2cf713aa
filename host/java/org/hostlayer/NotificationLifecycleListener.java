package org.hostlayer;

import java.util.HashMap;
import java.util.Map;

/**
 * Local and push notifications of our host layer. Every schedule and cancel is recorded, tags as
 * unsigned numbers. Answers: "notifications.remote" ("true": the push registration succeeds),
 * "notifications.remote.delay" (seconds; above 0 the registration completes later on a host
 * thread, so the first query still answers false), "notifications.token" (the push token,
 * "demo-push-token"; "null" answers a null string), "notifications.fail" ("true": scheduling throws).
 */
public final class NotificationLifecycleListener {
    private static final NotificationLifecycleListener instance = new NotificationLifecycleListener();

    // Written from the host's answer threads as well as the game's: guarded by the instance.
    private final Map<Long, String> scheduled = new HashMap<>();
    private boolean remoteRegistered = false;

    public static Object getInstance() {
        return HostRecord.listener("NotificationLifecycleListener", instance);
    }

    static void reset() {
        synchronized (instance) {
            instance.scheduled.clear();
            instance.remoteRegistered = false;
        }
    }

    public void registerForRemoteNotification() {
        HostRecord.record("NotificationLifecycleListener.registerForRemoteNotification()");
        if (!"true".equals(HostRecord.answer("notifications.remote", "true"))) return;
        double delay = HostRecord.number("notifications.remote.delay", 0.0);
        if (delay <= 0.0) {
            setRemoteRegistered();
        } else {
            HostClock.runLater(delay, this::setRemoteRegistered);
        }
    }

    private synchronized void setRemoteRegistered() {
        remoteRegistered = true;
    }

    public synchronized boolean isRemoteNotificationRegistered() {
        return remoteRegistered;
    }

    public String getGCMID() {
        synchronized (this) {
            if (!remoteRegistered) return null;
        }
        String token = HostRecord.answer("notifications.token", "demo-push-token");
        return "null".equals(token) ? null : token;
    }

    public void scheduleLocalNotification(long time, long tag, String title, String body, String sound, int value,
                                          boolean delay) {
        HostRecord.record("NotificationLifecycleListener.scheduleLocalNotification(" + time + ", "
                          + Long.toUnsignedString(tag) + ", " + title + ", " + body + ", " + sound + ", " + value
                          + ", " + delay + ")");
        if ("true".equals(HostRecord.answer("notifications.fail", "false")))
            throw new IllegalStateException("the notification could not be scheduled");
        synchronized (this) {
            scheduled.put(tag, body);
        }
    }

    public boolean cancelLocalNotification(long tag) {
        HostRecord.record("NotificationLifecycleListener.cancelLocalNotification(" + Long.toUnsignedString(tag) + ")");
        synchronized (this) {
            return scheduled.remove(tag) != null;
        }
    }

    public void cancelAllLocalNotifications() {
        HostRecord.record("NotificationLifecycleListener.cancelAllLocalNotifications()");
        synchronized (this) {
            scheduled.clear();
        }
    }

    public synchronized boolean isLocalNotificationRegistered(long tag) {
        return scheduled.containsKey(tag);
    }
}
