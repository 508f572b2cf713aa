#pragma once
// Registers what the royal quests give the base layers: their popups in the scene's popup table
// (the leaderboard book, 31, and the choice of a new quest, 33), and the friends the conductor's
// refresh asks for (core/gameactions/FriendsServices.h): the server's friends and their presents.

void RegisterQuestsPopups();
void RegisterFriendsServices();
