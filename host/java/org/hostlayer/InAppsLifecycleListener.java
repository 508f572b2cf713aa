package org.hostlayer;

import java.util.ArrayList;
import java.util.List;

/**
 * The in-app store of our host layer. Records the product ids announced, the payments and the
 * restores. Answers, after "inapps.delay" seconds (0.5): "inapps.ready" ("true", "false" or "never")
 * for the details request, which first reports each announced product's price, "inapps.price.<id>"
 * (else "inapps.price", "1,99 \u20ac"), and second text, "inapps.detail.<id>" (else empty);
 * "inapps.payment" for a purchase: "refused" (the demo device: nothing is spent), "bought",
 * "bought-twice" (one order reported twice), "bought-without-order" or "never"; the order id of a
 * purchase is "inapps.order" (else "order-<n>"). "inapps.restored" lists the ids a restore reports
 * (joined by commas, none by default), each with the order id "restored-<id>". A bought or restored
 * product is consumed when the game answers that it is consumable, recorded as
 * "InAppsLifecycleListener.consume(<id>)" or "InAppsLifecycleListener.keep(<id>)".
 */
public final class InAppsLifecycleListener {
    private static final InAppsLifecycleListener instance = new InAppsLifecycleListener();
    private static final List<String> shopIds = new ArrayList<>();
    private static int orders = 0;

    public static Object getInstance() {
        return HostRecord.listener("InAppsLifecycleListener", instance);
    }

    static synchronized void reset() {
        shopIds.clear();
        orders = 0;
    }

    private static synchronized String[] announced() {
        return shopIds.toArray(new String[0]);
    }

    private static synchronized String nextOrder() {
        ++orders;
        return HostRecord.answer("inapps.order", "order-" + orders);
    }

    public void addShopID(String shopId) {
        HostRecord.record("InAppsLifecycleListener.addShopID(" + shopId + ")");
        synchronized (InAppsLifecycleListener.class) {
            shopIds.add(shopId);
        }
    }

    public void updateSKUInfo() {
        HostRecord.record("InAppsLifecycleListener.updateSKUInfo()");
        String answer = HostRecord.answer("inapps.ready", "true");
        if ("never".equals(answer)) return;
        final boolean ready = "true".equals(answer);
        final String[] ids = announced();
        final String defaultPrice = HostRecord.answer("inapps.price", "1,99 \u20ac");
        final String[][] details = new String[ids.length][];
        for (int i = 0; i < ids.length; ++i)
            details[i] = new String[] {ids[i], HostRecord.answer("inapps.price." + ids[i], defaultPrice),
                HostRecord.answer("inapps.detail." + ids[i], "")};
        HostClock.runLater(delay(), () -> {
            if (ready)
                for (String[] detail : details) fillInProductDetails(detail[0], detail[1], detail[2]);
            initializeProductCallback(ready);
        });
    }

    public void deinitializeProducts() {
        HostRecord.record("InAppsLifecycleListener.deinitializeProducts()");
        synchronized (InAppsLifecycleListener.class) {
            shopIds.clear();
        }
    }

    public void makePayment(final String shopId) {
        HostRecord.record("InAppsLifecycleListener.makePayment(" + shopId + ")");
        final String answer = HostRecord.answer("inapps.payment", "refused");
        if ("never".equals(answer)) return;
        final boolean bought = answer.startsWith("bought");
        final String order = bought && !"bought-without-order".equals(answer) ? nextOrder() : "";
        final int reports = "bought-twice".equals(answer) ? 2 : 1;
        HostClock.runLater(delay(), () -> {
            for (int i = 0; i < reports; ++i) makePaymentCallback(bought, false, false, shopId, "", order);
            if (bought) consumeIfConsumable(shopId);
        });
    }

    public void restorePurchases() {
        HostRecord.record("InAppsLifecycleListener.restorePurchases()");
        final String restored = HostRecord.answer("inapps.restored", "");
        HostClock.runLater(delay(), () -> {
            if (restored.isEmpty()) return;
            for (String shopId : restored.split(",")) {
                makePaymentCallback(true, true, false, shopId, "", "restored-" + shopId);
                consumeIfConsumable(shopId);
            }
        });
    }

    private static void consumeIfConsumable(String shopId) {
        boolean consumable = isSkuIDConsumable(shopId);
        HostRecord.record("InAppsLifecycleListener." + (consumable ? "consume(" : "keep(") + shopId + ")");
    }

    private static double delay() {
        return HostRecord.number("inapps.delay", 0.5);
    }

    public static native void initializeProductCallback(boolean ready);

    public static native void fillInProductDetails(String shopId, String price, String text);

    public static native void makePaymentCallback(
            boolean succeeded, boolean restored, boolean third, String shopId, String text, String orderId);

    public static native boolean isSkuIDConsumable(String shopId);
}
