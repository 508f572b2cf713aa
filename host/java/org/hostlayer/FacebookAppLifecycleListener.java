package org.hostlayer;

/**
 * The social network of our host layer. Answers: "facebook.silent" (the silent sign-in, "false"),
 * "facebook.ui" (the sign-in screen, "true"), "facebook.invite" ("true"), each "true", "false" or
 * "never" (no answer); "facebook.delay" (seconds, 0.5); "facebook.answers" (how many times the
 * session native is called, 1); the player as "facebook.name", "facebook.id" and "facebook.friends"
 * (ids joined by commas; all empty by default). A sign-in that answers true reports full
 * authentication with the player first, then the log-in state. "facebook.authenticated" and
 * "facebook.loggedIn" override the queries' answers.
 */
public final class FacebookAppLifecycleListener {
    private static final FacebookAppLifecycleListener instance = new FacebookAppLifecycleListener();
    private static boolean loggedIn = false;

    public static Object getJniInstance() {
        return HostRecord.listener("FacebookAppLifecycleListener", instance);
    }

    static synchronized void reset() {
        loggedIn = false;
    }

    private static synchronized void setLoggedIn(boolean on) {
        loggedIn = on;
    }

    private static synchronized boolean loggedIn() {
        return loggedIn;
    }

    public void silentLogin() {
        HostRecord.record("FacebookAppLifecycleListener.silentLogin()");
        answerSignIn(HostRecord.answer("facebook.silent", "false"));
    }

    public void loginWithUI() {
        HostRecord.record("FacebookAppLifecycleListener.loginWithUI()");
        answerSignIn(HostRecord.answer("facebook.ui", "true"));
    }

    private static void answerSignIn(String answer) {
        if ("never".equals(answer)) return;
        final boolean ok = "true".equals(answer);
        final int times = (int) HostRecord.number("facebook.answers", 1);
        final String name = HostRecord.answer("facebook.name", "");
        final String id = HostRecord.answer("facebook.id", "");
        final String friends = HostRecord.answer("facebook.friends", "");
        HostClock.runLater(HostRecord.number("facebook.delay", 0.5), () -> {
            setLoggedIn(ok);
            // The player comes with the full authentication, before the log-in state: what the game
            // does on a sign-in (the server's) sends his id.
            if (ok) fullyAuthenticated(name, id, friends.isEmpty() ? new String[0] : friends.split(","));
            for (int i = 0; i < times; ++i) sessionStatusCallback(ok);
        });
    }

    public void logOut() {
        HostRecord.record("FacebookAppLifecycleListener.logOut()");
        setLoggedIn(false);
    }

    public void inviteFriend() {
        HostRecord.record("FacebookAppLifecycleListener.inviteFriend()");
        String answer = HostRecord.answer("facebook.invite", "true");
        if ("never".equals(answer)) return;
        final boolean sent = "true".equals(answer);
        HostClock.runLater(HostRecord.number("facebook.delay", 0.5), () -> inviteFriendCallback(sent));
    }

    public boolean isFullyAuthenticated() {
        HostRecord.record("FacebookAppLifecycleListener.isFullyAuthenticated()");
        return "true".equals(HostRecord.answer("facebook.authenticated", Boolean.toString(loggedIn())));
    }

    public static boolean isUserLoggedIn() {
        HostRecord.record("FacebookAppLifecycleListener.isUserLoggedIn()");
        return "true".equals(HostRecord.answer("facebook.loggedIn", Boolean.toString(loggedIn())));
    }

    public static native void sessionStatusCallback(boolean loggedIn);

    public static native void inviteFriendCallback(boolean sent);

    public static native void fullyAuthenticated(String userName, String userId, String[] friendIds);
}
