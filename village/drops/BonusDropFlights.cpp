/*
 * Fills a RewardFlights table with three callbacks and registers it, so that reward buttons can
 * use bonus drops through that table. One callback tells whether a kind has a counter to fly to,
 * one builds the drop and starts its flight, and one attaches the landing handler to the returned
 * drop.
 */
#include "village/drops/BonusDropFlights.h"

#include <climits>

#include "core/scene/SRScene.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "profile/Profile.h"
#include "ui/RewardData.h"
#include "ui/RewardFlights.h"
#include "village/drops/BonusDrop.h"

using engine::Vec2;

namespace {
BonusDropType dropTypeFor(int kind) {
    switch (kind) {
        case kRewardDataExperience:
            return kBonusDropTypeExperience;
        case kRewardDataCoins:
            return kBonusDropTypeCoins;
        case kRewardDataRunes:
            return kBonusDropTypeRunes;
        case kRewardDataInfluence:
            return kBonusDropTypeInfluence;
        default:
            // Entities land here, and so would puzzles, which hasTarget turns down.
            return kBonusDropTypeEntity;
    }
}
}  // namespace

void RegisterBonusDropFlights() {
    RewardFlights flights;
    flights.hasTarget = [](int kind) {
        if (kind == kRewardDataEntity) return BottomMenuBar::spInstance != nullptr;
        if (kind == kRewardDataPuzzle || !TopBar::spInstance) return false;
        TopBar* bar = TopBar::spInstance;
        Vec2 target = kind == kRewardDataExperience ? bar->GetXPProgressBarWorldPosition()
                      : kind == kRewardDataCoins    ? bar->GetMoneyWorldPosition()
                      : kind == kRewardDataRunes    ? bar->GetRunesWorldPosition()
                                                    : bar->GetInfluenceWorldPosition();
        // A zero position counts as no target.
        return target != Vec2::ZERO;
    };
    flights.launch = [](SRScene* scene, int kind, int paid, const Vec2& iconPosition, const std::string& targetArea,
                        int id, bool forced, const Vec2& inScene) -> BonusDrop* {
        auto* data = new BonusDropData(dropTypeFor(kind), paid, iconPosition, targetArea, id, forced);
        Profile* profile = Profile::GetInstance();
        // create takes over data even when it fails, so the null path below has nothing to free.
        // Without a profile the village is null, which an entity drop does not accept.
        BonusDrop* drop = BonusDrop::create(profile ? profile->CurrentVillageDefinition : nullptr, data, false);
        if (!drop) return nullptr;
        drop->SetPictureOnly(true);
        drop->setAnchorPoint(0.5f, 0.f);
        drop->setPosition(inScene);
        // The drop needs its parent before SetState, because Collect converts the flight's points
        // through it. Starting with the collecting state skips the hop.
        scene->addChild(drop, INT_MAX);
        drop->SetState(kBonusDropStateCollecting);
        return drop;
    };
    flights.whenLanded = [](BonusDrop* drop, std::function<void(BonusDrop*)> landed) {
        // Kill calls this however the drop ends, so it also fires for one removed before it lands.
        drop->mOnKilled = std::move(landed);
    };
    RewardFlights::Register(std::move(flights));
}
