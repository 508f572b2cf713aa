package org.hostlayer.older;

/** An activity of an older host: the version name only, and none of the other helpers. */
public final class AppActivity {
    private AppActivity() {}

    public static String jni_getVersion() {
        return "1.3.9";
    }
}
