#pragma once
// Coordinates the social network, the games service and the server sign-in. Until the platform bridges exist this
// desktop build has no such service: it reports itself unsupported.

class SocialManager {
public:
    static SocialManager* Create();
    /// Null before Create.
    static SocialManager* GetInstance();
    static void Cleanup();

    static bool IsPlayGamesSupported() { return false; }
    /// The games service or the social network can be used; neither can here.
    static bool IsAnySocialSupported() { return false; }
    /// No games-service session is ever logged in here.
    static bool isPlayGamesAuthenticated() { return false; }
    /// One pass of log-ins; with no social services there is nothing to start, so false.
    bool performSocialServerAuthentication(bool silentSocialNetwork, bool silentSecondary, int secondaryType);

private:
    SocialManager() = default;
    static SocialManager* spInstance;
};
