package org.hostlayer.probe;

import java.lang.reflect.Method;

/**
 * Calls the store listener's natives as the host's store layer would, from threads of its own. The
 * listener is found by name: this jar is built apart from the host layer's.
 */
public final class StoreProbe {
    private static Thread asker;
    private static int consumable;
    private static int asked;

    private StoreProbe() {}

    private static Object call(String name, Class<?>[] types, Object... arguments) {
        try {
            Method method = Class.forName("org.hostlayer.InAppsLifecycleListener").getMethod(name, types);
            return method.invoke(null, arguments);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException(e);
        }
    }

    private static boolean isConsumable(String shopId) {
        return (Boolean) call("isSkuIDConsumable", new Class<?>[] {String.class}, shopId);
    }

    /** The natives of an early host, before the game asked anything, on a new thread; joined. */
    public static void answerEarly(final String shopId) throws InterruptedException {
        synchronized (StoreProbe.class) {
            consumable = 0;
            asked = 0;
        }
        Thread thread = new Thread(() -> {
            call("initializeProductCallback", new Class<?>[] {boolean.class}, true);
            call("fillInProductDetails", new Class<?>[] {String.class, String.class, String.class}, shopId, "3,49",
                    "early");
            call("makePaymentCallback",
                    new Class<?>[] {boolean.class, boolean.class, boolean.class, String.class, String.class,
                        String.class},
                    true, false, false, shopId, "", "early-order");
            remember(isConsumable(shopId));
        }, "store-early");
        thread.start();
        thread.join();
    }

    /** Starts asking `times` times whether the product is consumable, on a thread of its own. */
    public static synchronized void startAsking(final String shopId, final int times) {
        consumable = 0;
        asked = 0;
        asker = new Thread(() -> {
            for (int i = 0; i < times; ++i) remember(isConsumable(shopId));
        }, "store-asker");
        asker.start();
    }

    /** Waits for the asking thread; how many answers said consumable. */
    public static int finishAsking() throws InterruptedException {
        Thread thread;
        synchronized (StoreProbe.class) {
            thread = asker;
        }
        if (thread != null) thread.join();
        synchronized (StoreProbe.class) {
            return consumable;
        }
    }

    public static synchronized int asked() {
        return asked;
    }

    private static synchronized void remember(boolean answer) {
        ++asked;
        if (answer) ++consumable;
    }
}
