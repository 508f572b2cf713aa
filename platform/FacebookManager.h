#pragma once
// The social network's session as the game reads it. This desktop build has no social network: the
// session is logged in when SocialManager's stand-in state says so, and its ids, name and friends
// are what a host or a test put in the members.

#include <string>
#include <vector>

class FacebookManager {
public:
    /// Created on first use and never destroyed.
    static FacebookManager* GetInstance();

    /// Logged in with the permissions the game asked for.
    bool isFullyAuthenticated() const;
    /// Empty when none.
    const std::string& getUserID() const { return msUserID; }
    const std::string& getUserName() const { return msUserName; }
    /// The friends' ids as the platform delivered them at full authentication.
    const std::vector<std::string>& getUserFriendsIDs() const { return mvFriendsIDs; }

    std::string msUserID;
    std::string msUserName;
    std::vector<std::string> mvFriendsIDs;

private:
    FacebookManager() = default;
};
