#pragma once
// Registers the flight of a reward button's paid rewards (ui/RewardFlights.h): a picture-only bonus
// drop flying to the top bar's counter, or to the bottom bar for an entity.

void RegisterBonusDropFlights();
