package org.hostlayer;

import java.util.ArrayList;
import java.util.List;

/**
 * Delayed answers from a new Java thread, as the real host layer answers from its own threads.
 * Delays count in wall-clock time, or, for the demo device, in the host's game time: the host calls
 * advanceTo every frame, which releases the answers that are due and returns only after their
 * natives have run, so a seeded run sees each answer at the same frame every time.
 */
public final class HostClock {
    private static final class Firing {
        final double due;
        final long generation;

        Firing(double due, long generation) {
            this.due = due;
            this.generation = generation;
        }
    }

    private static final List<Firing> pending = new ArrayList<>();
    private static boolean gameTime = false;
    private static double now = 0.0;
    private static long generation = 0;

    private HostClock() {}

    public static synchronized void useGameTime(boolean on) {
        gameTime = on;
    }

    public static void runLater(double delaySeconds, Runnable action) {
        final Firing firing;
        final boolean onGameTime;
        synchronized (HostClock.class) {
            onGameTime = gameTime;
            firing = new Firing((onGameTime ? now : 0.0) + Math.max(0.0, delaySeconds), generation);
            pending.add(firing);
        }
        Thread thread = new Thread(() -> fire(firing, onGameTime, delaySeconds, action), "host-answer");
        thread.setDaemon(true);
        thread.start();
    }

    private static void fire(Firing firing, boolean onGameTime, double delaySeconds, Runnable action) {
        try {
            if (onGameTime) {
                synchronized (HostClock.class) {
                    while (now < firing.due && firing.generation == generation) HostClock.class.wait();
                }
            } else if (delaySeconds > 0.0) {
                Thread.sleep((long) (delaySeconds * 1000.0));
            }
            boolean current;
            synchronized (HostClock.class) {
                current = firing.generation == generation;
            }
            if (current) action.run();
        } catch (Throwable e) {
            e.printStackTrace();
        } finally {
            synchronized (HostClock.class) {
                pending.remove(firing);
                HostClock.class.notifyAll();
            }
        }
    }

    /** The host's game time; returns when every answer due by then has run. */
    public static synchronized void advanceTo(double seconds) throws InterruptedException {
        now = seconds;
        HostClock.class.notifyAll();
        while (hasDue()) HostClock.class.wait();
    }

    private static boolean hasDue() {
        for (Firing firing : pending)
            if (firing.due <= now && firing.generation == generation) return true;
        return false;
    }

    /** Waits (wall clock) until no answer is waiting; false when the time ran out first. */
    public static synchronized boolean awaitIdle(long timeoutMillis) throws InterruptedException {
        long end = System.currentTimeMillis() + timeoutMillis;
        while (!pending.isEmpty()) {
            long left = end - System.currentTimeMillis();
            if (left <= 0) return false;
            HostClock.class.wait(left);
        }
        return true;
    }

    static synchronized void reset() {
        ++generation;
        gameTime = false;
        now = 0.0;
        HostClock.class.notifyAll();
    }
}
