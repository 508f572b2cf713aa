#pragma once
// The challenge summary (popup type 36) and its payload. Declared for the base scene's popup
// factory; building it comes with the challenges, and until then `create` builds nothing.

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class ChallengeDefinition;

class ChallengeSummaryPopupData : public PopupData {
public:
    ChallengeSummaryPopupData(ChallengeDefinition* challenge, bool royalQuest)
        : mpChallenge(challenge), mbRoyalQuest(royalQuest) {}
    ChallengeDefinition* mpChallenge;
    bool mbRoyalQuest;
};

class ChallengeSummaryPopup : public SRPopup {
public:
    static ChallengeSummaryPopup* create(SRScene*, ChallengeDefinition*, bool) { return nullptr; }
    void SetInputEnabled(bool) override {}

private:
    explicit ChallengeSummaryPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeChallengeSummary) {}
};
