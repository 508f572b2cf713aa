#pragma once
// What the conductor's friends refresh asks of the layers above: the user ids of the friends'
// kingdoms the server sent (online/) and the presents new friends bring (quests/). Start-up, and
// the programs that run without it, register them; with none, the refresh finds no friends.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/helpers/Registered.h"

struct FriendsServices : Registered<FriendsServices> {
    /// The ids in the server's order, as it sent them; none while there is no server client.
    std::function<std::optional<std::vector<std::string>>()> friendIds;
    /// Friends seen for the first time, in order.
    std::function<void(const std::vector<std::string>& fresh)> spawnPresents;
};
