#pragma once
// A land's castle, or one of its decorations on the kingdom map, with the runes its bonus timer pays.
// A decoration's price rises with every decoration already built in its land.

#include <string>

#include "core/audio/AudioManager.h"
#include "data/BaseEntity.h"

class CastleEntityDefinition : public BaseEntity {
public:
    /// The castle's own price; a decoration's price plus land_deco_price_rise for each decoration
    /// already built in its land.
    int GetBuyNowPrice() const override;
    /// Also sets msIDKey, the id as text of at least three digits.
    void SetID(int id) override;
    float GetBonusTime(int divisor) const override { return BaseEntity::GetBonusTime(divisor); }
    int GetRuneBonus() const { return miRuneBonus; }

    int miLandID = -1;
    int miRuneBonus = 0;
    /// What building it adds to the player's kingdom level; no data file gives it yet.
    int miKingdomLevelPoints = 0;
    bool mbCastle = false;
    std::string msIDKey;
    SoundName meClickSound = kSoundNone;
};
