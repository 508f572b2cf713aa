#pragma once
// Registers the village's popups with the scene's popup table: the end of a village (11), a
// building's paint popup (12) and the portal (29).

void RegisterVillagePopups();
