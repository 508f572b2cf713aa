#pragma once
// The field board of a village, endless preset, caravan or royal quest: its preset, prices, board
// size and the lengths of its four seasons.

struct FarmData {
    /// The length of a whole year: the four seasons together.
    int GetYearTime() const { return miSeasonLength[0] + miSeasonLength[1] + miSeasonLength[2] + miSeasonLength[3]; }

    int miPresetID = -1;
    int miSaveFieldsPrice = 0;
    // Set by scripted actions.
    bool mbSpecialOption = false;
    bool mbEntryIconHidden = false;
    int miEnterPrice = -1;
    int miColumns = 6;
    int miRows = 6;
    int miSeasonLength[4] = {-1, -1, -1, -1};
    /// Set by the field entry popup; the field's time-flow bar multiplies the season lengths by it.
    int miSeasonChoice = 1;
};
