#pragma once
// The sea board of a village, endless preset, caravan or royal quest: its preset, cargo slots, moves,
// the ship's range and which ship sails.

#include <string>

struct SeaData {
    /// The ship's number and its picture: "sea_puzzle_ship_0%i" below 10, else "sea_puzzle_ship_%i".
    void SetupActiveShip(int ship);

    int miPresetID = -1;
    int miSaveSeaPrice = 0;
    // Set by scripted actions.
    bool mbSpecialOption = false;
    bool mbEntryIconHidden = false;
    int miShipSlots = -1;
    int miIslandSlots = -1;
    /// The moves the sea is entered with when the village loads no cargo.
    int miDefaultShipMoves = -1;
    int miDefaultIslandMoves = -1;
    /// Written by the sea entry popup from the loaded cargo.
    int miShipMoves = 0;
    int miIslandMoves = 0;
    /// Stored twice; the board and the scripted actions read the first.
    int miShipRange[2] = {-1, -1};
    int miActiveShip = 1;
    std::string msShipImage;
};
