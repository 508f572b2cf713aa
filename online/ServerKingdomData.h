#pragma once
// A player's public kingdom summary as the server knows it, as far as the game frame reads it: the
// player's user id. The record with its kingdom fields comes with the online client.

#include <string>

class ServerKingdomData {
public:
    std::string UserID;
};
