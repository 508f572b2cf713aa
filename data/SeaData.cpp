/*
 * Stores the ship's number and builds its picture name: 3 gives "sea_puzzle_ship_03".
 */
#include "data/SeaData.h"

#include <cstdio>

void SeaData::SetupActiveShip(int ship) {
    miActiveShip = ship;
    char name[40];
    std::snprintf(name, sizeof name, ship < 10 ? "sea_puzzle_ship_0%i" : "sea_puzzle_ship_%i", ship);
    msShipImage = name;
}
