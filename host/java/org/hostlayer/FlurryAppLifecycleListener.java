package org.hostlayer;

/** The analytics SDK's start of our host layer. */
public final class FlurryAppLifecycleListener {
    private static final FlurryAppLifecycleListener instance = new FlurryAppLifecycleListener();

    public static Object getJniInstance() {
        return HostRecord.listener("FlurryAppLifecycleListener", instance);
    }

    public void initializeFlurry() {
        HostRecord.record("FlurryAppLifecycleListener.initializeFlurry()");
    }
}
