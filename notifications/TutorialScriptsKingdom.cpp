// The kingdom map's tutorials: the first finished village points at the next spot, the caravan
// stopped at the second obstacle suggests the castle and then moves on, and the caravan's popup of
// that obstacle suggests skipping it. A step after a dialog acts only on the kingdom scene that is
// still running: the scene the script started in may have gone meanwhile.

#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "notifications/TutorialScripts.h"

namespace tutorialscripts {
namespace {
constexpr int kFirstVillageDialog = 21;
constexpr int kSecondObstacleDialog = 122;
constexpr int kSkipObstacleDialog = 123;
constexpr int kLand = 1;
constexpr int kFirstSpot = 1;
constexpr int kNextSpot = 2;
constexpr int kSpotFinished = 7;
constexpr int kCastleEntity = 1;
constexpr int kSecondObstacle = 2;

KingdomScene* RunningKingdom() { return dynamic_cast<KingdomScene*>(SRScene::GetRunningSRScene()); }

bool FirstVillageFinished(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    const Config* config = Config::GetInstance();
    const LandDefinition* land = config ? config->GetLandDefinition(kLand) : nullptr;
    const LandSave* save = land ? land->GetLandSave() : nullptr;
    if (!scenes.kingdom || !save || save->getSpotState(kFirstSpot) != kSpotFinished) return false;
    return manager.PlayDialogThen(kFirstVillageDialog, [] {
        KingdomScene* kingdom = RunningKingdom();
        if (!kingdom) return;
        // The hint waits for the notifications; a scene left meanwhile gets none.
        TutorialManager::WhenNotificationsFinish(kingdom, [](SRScene* scene) {
            static_cast<KingdomScene*>(scene)->TutorialSuggestClickingOnSpot(
                kNextSpot, [] { FinishIfCurrent(kTutorialKingdomFirstVillageFinished); });
        });
    });
}

bool ArrivedAtSecondObstacle(TutorialManager& manager, const TutorialManager::Scenes& scenes) {
    if (!scenes.kingdom || scenes.kingdom->IsCastleBuilt()) return false;
    return manager.PlayDialogThen(kSecondObstacleDialog, [] {
        KingdomScene* kingdom = RunningKingdom();
        if (!kingdom) return;
        kingdom->TutorialEnableCastleShop();
        // Only the rating popup continues; leaving the map keeps the tutorial current.
        kingdom->TutorialSuggestBuyingCastle(kCastleEntity, [] {
            if (KingdomScene* running = RunningKingdom())
                running->TutorialForceOnCaravanArrivedToObstacle(
                    kSecondObstacle, [] { FinishIfCurrent(kTutorialKingdomArrivedAtSecondObstacle); });
        });
    });
}

bool SuggestSkippingSecondObstacle(TutorialManager& manager, const TutorialManager::Scenes&) {
    return manager.PlayDialogThen(kSkipObstacleDialog,
                                  [] { FinishIfCurrent(kTutorialKingdomSuggestSkippingSecondObstacle); });
}
}  // namespace

void AddKingdomScripts(Table& table) {
    table[kTutorialKingdomFirstVillageFinished] = &FirstVillageFinished;
    table[kTutorialKingdomArrivedAtSecondObstacle] = &ArrivedAtSecondObstacle;
    table[kTutorialKingdomSuggestSkippingSecondObstacle] = &SuggestSkippingSecondObstacle;
}
}  // namespace tutorialscripts
