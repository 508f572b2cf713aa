#pragma once
// Registers the almanac's popups with the scene's popup table: the book (17, 18) and the discovery
// of a tile (16).

void RegisterAlmanacPopups();
