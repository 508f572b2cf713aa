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
    /// One pass of log-ins; with no social services there is nothing to start, so false.
    bool performSocialServerAuthentication(bool silentSocialNetwork, bool silentSecondary, int secondaryType);

private:
    SocialManager() = default;
    static SocialManager* spInstance;
};
