#pragma once
// The attribution tracker. This build has none: a reported game-server log-in is only counted, with
// the ids it carried, so hosts and tests can see it happened.

#include <string>

class MATManager {
public:
    /// Created on first use and never destroyed.
    static MATManager* GetInstance();

    /// A successful game-server log-in, with the server user id and the social network's id.
    void MATServerLogin(const std::string& serverUserId, const std::string& facebookId);

    int miServerLogins = 0;
    std::string msLastServerUserId;
    std::string msLastFacebookId;

private:
    MATManager() = default;
};
