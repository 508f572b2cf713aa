#pragma once
// Registers the profile's popup with the scene's popup table: the choice of the player's sex (32).

void RegisterProfilePopups();
