package org.hostlayer;

/** The attribution SDK of our host layer: its start and the server log-ins it is told of. */
public final class MATAppLifecycleListener {
    private static final MATAppLifecycleListener instance = new MATAppLifecycleListener();

    public static Object getJniInstance() {
        return HostRecord.listener("MATAppLifecycleListener", instance);
    }

    public void initializeMobileAppTracker() {
        HostRecord.record("MATAppLifecycleListener.initializeMobileAppTracker()");
    }

    public void logServerLogin(String serverUserId, String socialUserId) {
        HostRecord.record("MATAppLifecycleListener.logServerLogin(" + serverUserId + ", " + socialUserId + ")");
    }
}
