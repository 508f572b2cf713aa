#pragma once
// The daily-reward calendar (popup type 48). Declared for the base scene's popup factory; building it comes with its
// own screen, and until then `create` builds nothing.

#include "ui/popups/SRPopup.h"

class DailyRewardPopup : public SRPopup {
public:
    static DailyRewardPopup* create(SRScene*) { return nullptr; }

    void SetInputEnabled(bool) override {}

private:
    explicit DailyRewardPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeDailyReward) {}
};
