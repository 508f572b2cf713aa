package org.hostlayer;

/** The engine's support class: the statics the engine's host layer calls. */
public final class EngineSupport {
    private EngineSupport() {}

    public static void gameStopped() {
        HostRecord.record("EngineSupport.gameStopped()");
    }

    public static void gameResumed() {
        HostRecord.record("EngineSupport.gameResumed()");
    }

    public static void finishApplication() {
        HostRecord.record("EngineSupport.finishApplication()");
    }

    /** The device's music player fades over to the track; here only recorded. */
    public static void playBackgroundMusicWithCrossfade(String path, boolean loop) {
        HostRecord.record("EngineSupport.playBackgroundMusicWithCrossfade(" + path + ", " + loop + ")");
    }
}
