/*
 * Sets up the kingdom map and routes what happens on it. init records the player's whereabouts in
 * the profile, then initLandAndBars creates the land layer and the bars and saves the profile, all
 * inside one storage transaction. After that the scene mostly delegates: input state, castle and
 * decoration queries and the final scene change go to the land layer, and the back key goes to the
 * top bar. The land layer pointer is checked at each use, so the queries also answer without one.
 */
#include "kingdom/KingdomScene.h"

#include "challenges/ChallengeEvents.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/InAppDefinition.h"
#include "engine/base/Director.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandLayer.h"
#include "menus/BottomMenuBar.h"
#include "menus/DebugMenu.h"
#include "menus/TopBar.h"
#include "notifications/PNManager.h"
#include "notifications/TutorialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "shop/SpecialOfferPopup.h"

namespace {

// The taxes of the villages and of the castle are told on the map itself.
constexpr NotificationType kTaxesReady = static_cast<NotificationType>(1005);
constexpr NotificationType kCastleTaxesReady = static_cast<NotificationType>(1006);

}  // namespace

KingdomScene* KingdomScene::create() {
    auto* scene = new KingdomScene();
    // Listening starts before init, so the scene's registrations are in place while init sends its
    // challenge manager event.
    scene->RegisterEvents();
    return engine::autoreleasedOrNull(scene, scene->init());
}

bool KingdomScene::init() {
    if (!SRScene::init()) return false;
    Config* config = Config::GetInstance();
    LandDefinition* land = config ? config->GetLandDefinition(kLandID) : nullptr;
    Profile* profile = Profile::GetInstance();
    if (profile) {
        // Set before initLandAndBars, whose last step saves the profile; set afterwards, these
        // values would miss that save.
        profile->PlayerOnCaravan = false;
        profile->PlayerOnKingdom = true;
        profile->CurrentBoard = -1;
        profile->SetCurrentLandPtr(land);
        profile->InAppsUnlocked = true;
        profile->SharingUnlocked = true;
    }
    // The land saves itself while it is set up and the profile follows: one container write for both.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    store->startTransaction();
    // The result is kept and tested only after the transaction is finished, so a failed setup does
    // not leave it open.
    const bool built = initLandAndBars(land);
    store->finishTransaction();
    if (!built) return false;
    if (config && config->mbWinterHolidaysMode) {
        if (VRNParticle* snow =
                VRNParticleGenerator::GetInstance()->GetParticleWithFile("Particles/village_snow_01.plist")) {
            const engine::Size size = getContentSize();
            // Centred and 15 above the upper edge: a scene of 1000 by 700 puts it at (500, 715),
            // so the flakes enter from outside the view.
            snow->setPosition(size.width * 0.5f, size.height + 15.f);
            addChild(snow, 29);
        }
    }
    DebugMenu::getInstance()->attach(this);
    return true;
}

// Only a missing land layer makes this fail, and it does so before any bar is added; each bar is
// optional.
bool KingdomScene::initLandAndBars(LandDefinition* land) {
    mpLandLayer = LandLayer::create(this, land);
    if (!mpLandLayer) return false;
    mpLandLayer->setAnchorPoint(0.f, 0.f);
    mpLandLayer->setPosition(0.f, 0.f);
    addChild(mpLandLayer, 0);
    AddTopBar(kTopBarModeKingdom, nullptr);
    if (TopBar* bar = GetTopBar()) bar->UpdateAllParts(false);
    if (BottomMenuBar* bar = AddBottomMenuBar(kBottomMenuBarModeKingdom, nullptr, land)) bar->RefreshButtonEnablity();
    Profile* profile = Profile::GetInstance();
    // An ActiveCaravan of -1 means none, so 0 already selects the caravan manager. Without a
    // profile the choice is none.
    const int manager = profile && profile->ActiveCaravan != -1 ? kChallengeManagerCaravan : kChallengeManagerNone;
    sendEvent(new VRNEventActivateGivenChallengeManager(manager));
    if (profile) profile->SaveProfile();
    return true;
}

void KingdomScene::SetInputEnabled(bool enabled) {
    // Repeating the current state stops here, so the land layer hears only of changes.
    if (enabled == mbInputEnabled) return;
    mbInputEnabled = enabled;
    if (mpLandLayer) mpLandLayer->setInputEnabled(enabled);
}

bool KingdomScene::CanShowNotification(NotificationType type) {
    return type != kTaxesReady && type != kCastleTaxesReady;
}

void KingdomScene::onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) {
    if (key != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    // The base class gets the key first. Its version is named explicitly because a plain call
    // would reach this class's override, which goes straight to the top bar.
    if (!SRScene::onBackButtonPressed(event)) onBackButtonPressed(event);
}

bool KingdomScene::onBackButtonPressed(engine::Event*) {
    if (TopBar* bar = GetTopBar()) bar->BackCallback(nullptr);
    return true;
}

void KingdomScene::onEnterTransitionDidFinishAfterAchievementCheck() {
    Profile* profile = Profile::GetInstance();
    if (profile) profile->DailyRewardCheck();
    if (TutorialManager* tutorials = TutorialManager::GetInstance()) {
        // An interrupted tutorial is resumed before new ones are tried.
        tutorials->resumeTutorial(this);
        tutorials->tryToPlayTutorial(this, kTutorialKingdomFirstVillageFinished);
        tutorials->tryToPlayTutorial(this, kTutorialKingdomChangeName);
    }
    // Offers start with the second village: a CurrentVillage of 1 shows none, 2 does.
    if (profile && profile->CurrentVillage > 1)
        for (InAppDefinition* offer : profile->ShowSpecialOffers())
            TryToAddPopup(kSRPopupTypeSpecialOffer, new SpecialOfferPopupData(offer), true);
}

bool KingdomScene::onTouchBegan(engine::Touch*, engine::Event*) { return mbInputEnabled; }

bool KingdomScene::IsCastleBuilt() const { return mpLandLayer && mpLandLayer->IsCastleBuilt(); }

int KingdomScene::GetTotalBonusTimeFromDecorations() const {
    return mpLandLayer ? mpLandLayer->miBonusTimeFromDecorations : 0;
}

int KingdomScene::GetBonusRunesFromDecorations() const {
    return mpLandLayer ? mpLandLayer->miBonusRunesFromDecorations : 0;
}

void KingdomScene::LeaveKingdomAndGoToAnotherScene(std::function<engine::Scene*()> factory) {
    if (mLeaveSceneFactory || !factory) return;
    SetCanShowNotifications(false);
    RemoveAllPopups();
    stopAllActions();
    SetInputEnabled(false);
    // The stored factory doubles as the leaving flag: IsLeaving reads it, and the test at the top
    // turns later requests away because of it. The change itself is left to the land layer.
    mLeaveSceneFactory = factory;
    if (mpLandLayer) mpLandLayer->changeScene(factory);
}
