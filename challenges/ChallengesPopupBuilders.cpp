/*
 * Maps the summary popup type to a builder that unpacks its payload.
 */
#include "challenges/ChallengesPopupBuilders.h"

#include "challenges/ChallengeSummaryPopup.h"
#include "core/scene/PopupTable.h"
#include "core/scene/SRScene.h"

void RegisterChallengesPopups() {
    PopupTableEntry summary;
    summary.build = [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) -> SRPopup* {
        SRPopup* popup = nullptr;
        // A payload of another type, or none, fails the cast and leaves the popup null; the shadow
        // flag is set either way.
        if (auto* data = dynamic_cast<ChallengeSummaryPopupData*>(payload))
            popup = ChallengeSummaryPopup::create(&scene, data->mpChallenge, data->mbRoyalQuest);
        place.shadow = true;
        return popup;
    };
    PopupTable::Register(kSRPopupTypeChallengeSummary, std::move(summary));
}
