package org.hostlayer;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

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
 *
 * Under "inapps.root" (the host's writable folder) the store keeps its own record of the purchases
 * it reported, "store/purchases" (a line "<order id> <product id> <0|1>" each), as a store's
 * server does: the order ids go on across runs, and at its first details answer of a run the store
 * reports once more every purchase of an earlier run that it has not reported again yet, as a
 * store does with a purchase whose app may have died before it kept it (a non-consumable as
 * restored).
 */
public final class InAppsLifecycleListener {
    private static final InAppsLifecycleListener instance = new InAppsLifecycleListener();
    private static final List<String> shopIds = new ArrayList<>();
    private static final Set<String> reportedThisRun = new HashSet<>();
    private static int orders = 0;
    private static boolean pendingReported = false;

    public static Object getInstance() {
        return HostRecord.listener("InAppsLifecycleListener", instance);
    }

    static synchronized void reset() {
        shopIds.clear();
        reportedThisRun.clear();
        orders = 0;
        pendingReported = false;
    }

    private static File purchasesFile() {
        String root = HostRecord.answer("inapps.root", "");
        return root.isEmpty() ? null : new File(new File(root, "store"), "purchases");
    }

    private static synchronized List<String[]> purchases() {
        List<String[]> out = new ArrayList<>();
        File file = purchasesFile();
        if (file == null || !file.isFile()) return out;
        try {
            for (String line : Files.readAllLines(file.toPath(), StandardCharsets.UTF_8)) {
                String[] fields = line.trim().split(" ");
                if (fields.length == 3) out.add(fields);
            }
        } catch (IOException e) {
            System.err.println("java-host: InAppsLifecycleListener cannot read " + file + ": " + e);
        }
        return out;
    }

    private static synchronized void writePurchases(List<String[]> list) {
        File file = purchasesFile();
        if (file == null) return;
        StringBuilder text = new StringBuilder();
        for (String[] fields : list) text.append(String.join(" ", fields)).append('\n');
        try {
            file.getParentFile().mkdirs();
            File temporary = new File(file.getPath() + ".new");
            Files.write(temporary.toPath(), text.toString().getBytes(StandardCharsets.UTF_8));
            Files.move(temporary.toPath(), file.toPath(), java.nio.file.StandardCopyOption.REPLACE_EXISTING,
                    java.nio.file.StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            System.err.println("java-host: InAppsLifecycleListener cannot write " + file + ": " + e);
        }
    }

    /** A purchase the store reported, kept before the game hears of it. */
    private static synchronized void keepPurchase(String order, String shopId) {
        if (purchasesFile() == null || order.isEmpty()) return;
        reportedThisRun.add(order);
        List<String[]> list = purchases();
        list.add(new String[] {order, shopId, "0"});
        writePurchases(list);
    }

    /** The purchases of earlier runs not reported again yet, now marked as reported again. */
    private static synchronized List<String[]> takePending() {
        List<String[]> pending = new ArrayList<>();
        if (pendingReported) return pending;
        pendingReported = true;
        List<String[]> list = purchases();
        for (String[] fields : list)
            if ("0".equals(fields[2]) && !reportedThisRun.contains(fields[0])) {
                pending.add(fields.clone());
                fields[2] = "1";
            }
        if (!pending.isEmpty()) writePurchases(list);
        return pending;
    }

    private static synchronized String[] announced() {
        return shopIds.toArray(new String[0]);
    }

    private static synchronized String nextOrder() {
        // With its record kept, the store numbers on from the orders of earlier runs.
        orders = Math.max(orders, purchases().size()) + 1;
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
            if (!ready) return;
            for (String[] purchase : takePending()) {
                final String shopId = purchase[1];
                HostRecord.record("InAppsLifecycleListener.reportAgain(" + purchase[0] + ", " + shopId + ")");
                boolean consumable = isSkuIDConsumable(shopId);
                makePaymentCallback(true, !consumable, false, shopId, "", purchase[0]);
                consumeIfConsumable(shopId);
            }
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
        if (bought) keepPurchase(order, shopId);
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
