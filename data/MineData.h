#pragma once
// The mine board of a village, endless preset, caravan or royal quest: its preset, moves, prices and
// its four tiers with their lengths and locks.

struct MineData {
    /// Tier 0 to 3. Unlocking a tier shorter than 1 is ignored; locking always holds.
    void SetTierUnlocked(int tier, bool unlocked) {
        if (tier < 0 || tier > 3) return;
        if (unlocked && miTierLength[tier] < 1) return;
        mbTierUnlocked[tier] = unlocked ? 1 : 0;
    }

    int miPresetID = -1;
    int miMoreMovesPrice = 0;
    // Set by scripted actions.
    bool mbSpecialOption = false;
    bool mbEntryIconHidden = false;
    int miMoves = -1;
    int miTutorialValue = -1;
    int miEnterPrice = 0;
    int miChangeTierPrice = 0;
    /// Written by the mine entry popup: the moves the bar divides among the tiers, the first tier shown.
    int miEntryMoves = 0;
    int miStartingTier = 0;
    int miTierLength[4] = {0, 0, 0, 0};
    int mbTierUnlocked[4] = {1, 0, 0, 0};
};
