package org.hostlayer;

/**
 * The games service of our host layer. Answers: "playgames.silent" (the silent sign-in, "false"),
 * "playgames.ui" (the sign-in screen, "true"), each "true", "false" or "never" (no answer);
 * "playgames.delay" (seconds, 0.5); the player as "playgames.name", "playgames.id" and
 * "playgames.friends" (ids joined by commas; all empty by default). A sign-in that answers true
 * delivers the player, then the answer, then full authentication. "playgames.authenticated" and
 * "playgames.logged" override the queries' answers.
 */
public final class PlayGamesLifecycleListener {
    private static final PlayGamesLifecycleListener instance = new PlayGamesLifecycleListener();
    private static boolean signedIn = false;

    public static PlayGamesLifecycleListener getInstance() {
        return (PlayGamesLifecycleListener) HostRecord.listener("PlayGamesLifecycleListener", instance);
    }

    static synchronized void reset() {
        signedIn = false;
    }

    private static synchronized void setSignedIn(boolean on) {
        signedIn = on;
    }

    private static synchronized boolean signedIn() {
        return signedIn;
    }

    public void showLeaderboard() {
        HostRecord.record("PlayGamesLifecycleListener.showLeaderboard()");
    }

    public void showAchievementsView() {
        HostRecord.record("PlayGamesLifecycleListener.showAchievementsView()");
    }

    public void loginWithUI() {
        HostRecord.record("PlayGamesLifecycleListener.loginWithUI()");
        answerSignIn(HostRecord.answer("playgames.ui", "true"));
    }

    public void silentLogin() {
        HostRecord.record("PlayGamesLifecycleListener.silentLogin()");
        answerSignIn(HostRecord.answer("playgames.silent", "false"));
    }

    private static void answerSignIn(String answer) {
        if ("never".equals(answer)) return;
        final boolean ok = "true".equals(answer);
        final String name = HostRecord.answer("playgames.name", "");
        final String id = HostRecord.answer("playgames.id", "");
        final String friends = HostRecord.answer("playgames.friends", "");
        HostClock.runLater(HostRecord.number("playgames.delay", 0.5), () -> {
            setSignedIn(ok);
            if (ok) setUserData(name, id, friends.isEmpty() ? new String[0] : friends.split(","));
            loginCallback(ok);
            if (ok) fullAuthenticationCallback();
        });
    }

    public void logout() {
        HostRecord.record("PlayGamesLifecycleListener.logout()");
        setSignedIn(false);
    }

    public boolean isFullyAuthenticated() {
        HostRecord.record("PlayGamesLifecycleListener.isFullyAuthenticated()");
        return "true".equals(HostRecord.answer("playgames.authenticated", Boolean.toString(signedIn())));
    }

    public boolean isLogged() {
        HostRecord.record("PlayGamesLifecycleListener.isLogged()");
        return "true".equals(HostRecord.answer("playgames.logged", Boolean.toString(signedIn())));
    }

    public void reportAchievementProgress(String achievementId, float percent) {
        HostRecord.record("PlayGamesLifecycleListener.reportAchievementProgress(" + achievementId + ", " + percent + ")");
    }

    public void reportLeaderboardScore(String leaderboardId, long score) {
        HostRecord.record("PlayGamesLifecycleListener.reportLeaderboardScore(" + leaderboardId + ", " + score + ")");
    }

    /** The player signed out on the host's side, after a delay of "playgames.delay". */
    public static void signOutFromHost() {
        HostRecord.record("PlayGamesLifecycleListener.signOutFromHost()");
        HostClock.runLater(HostRecord.number("playgames.delay", 0.5), () -> {
            setSignedIn(false);
            deauthenticatePlayGames();
        });
    }

    public static native void loginCallback(boolean signedIn);

    public static native void fullAuthenticationCallback();

    public static native void setUserData(String userName, String userId, String[] friendIds);

    public static native void deauthenticatePlayGames();
}
