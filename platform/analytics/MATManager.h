#pragma once
// The attribution facade: tells the attribution SDK of each log-in the game server accepted.
// Created at first use and never destroyed.

#include <string>

class IMATImplementation;

class MATManager {
public:
    static MATManager* GetInstance();

    /// The server user id and the social network's user id of the accepted log-in.
    void MATServerLogin(const std::string& serverUserId, const std::string& socialUserId);

private:
    MATManager();
    static MATManager* mpInstance;
    IMATImplementation* mpImplementation;
};
