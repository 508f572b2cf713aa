#pragma once
// The games service's views. The desktop build has no games service: opening its leaderboards is
// logged and counted, nothing is shown.

class PlayGamesManager {
public:
    /// Opens the games service's leaderboard view.
    static void showPlayGames();
    static int GetShowCount();
    static void ResetShowCount();
};
