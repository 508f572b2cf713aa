#pragma once
// Registers the board modes' popups with the scene's popup table: the entry popups (3, 4, 5, 8),
// the sea's cargo popup (9), the tile choice (15), the board's end (7) and the opened chest (19).

void RegisterModesPopups();
