/*
 * Runs what the game's scenes have in common: popup shadow, bars, music and looped sound, the save
 * transaction around a scene change, and the answers to shared events. Control follows the
 * engine's callbacks: init builds the overlay and the key listener, entering schedules the music,
 * the end of the entry transition asks for news and announces the scene, and the start of the exit
 * transition stops the sound and opens the save transaction. Overlay and bars hang under
 * mpPopupsParent, which is the scene itself until SetPopupsParent names another node.
 */
#include "core/scene/SRScene.h"

#include <tuple>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/popups/InAppConfirmationPopupData.h"
#include "core/popups/PopupData.h"
#include "core/popups/StorePopupData.h"
#include "core/popups/WhatsNewPopupData.h"
#include "core/scene/PopupTable.h"
#include "core/scene/SceneBars.h"
#include "core/scene/SceneEvents.h"
#include "core/scene/SceneNotifications.h"
#include "data/Config.h"
#include "data/WhatsNewDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/SRPopup.h"

SRScene::SRScene(SceneType type) : mpPopupsParent(this), meSceneType(type) {}

SRScene::~SRScene() {
    if (ISceneNotifications* notifications = ISceneNotifications::Get()) notifications->ForgetScene(this);
    // Popups released after the scene must not reach back into it.
    for (SRPopup* popup : mvPopupStack)
        if (popup) popup->mbRemoveFromStackOnDestroy = false;
    // The queue owns the payloads of waiting requests. The dropped hook runs before the delete so
    // that it can still read the payload; it should accept null, since the daily reward request
    // carries none.
    for (auto& entry : mPopupQueue) {
        if (const PopupTableEntry* owner = PopupTable::Find(entry.first); owner && owner->dropped)
            owner->dropped(entry.second);
        delete entry.second;
    }
    mPopupQueue.clear();
    mvPopupStack.clear();
}

bool SRScene::init() {
    if (!engine::Scene::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    mpShadowOverlay =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, kShadowOverlayOpacity), win.width, win.height);
    mpPopupsParent->addChild(mpShadowOverlay, kShadowOverlayZOrder);
    mpShadowOverlay->setVisible(false);

    mpKeyboardListener = engine::EventListenerKeyboard::create();
    mpKeyboardListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mpKeyboardListener,
                                                                                                  this);

    if (Fuseboxx::IsSupported()) {
        if (FuseboxxHelper* helper = FuseboxxHelper::GetInstance()) helper->CheckAdsForScene(meSceneType);
        Fuseboxx* fuseboxx = Fuseboxx::GetInstance();
        Config* config = Config::GetInstance();
        // The conditions run left to right, so a config is applied only when a new one has
        // arrived, and ConfigApplied is reported only after the apply succeeded.
        if (fuseboxx && config && fuseboxx->HasReceivedNewConfig() && config->ApplyNewFuseboxxConfig())
            fuseboxx->ConfigApplied();
    }
    return true;
}

void SRScene::onEnter() {
    engine::Scene::onEnter();
    // The zero delay hands the start of the music to the action update, so it runs after onEnter,
    // a subclass's override included, has returned.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.f),
                                       engine::CallFunc::create([this] { PlayNextMusic(); })));
}

// The news request comes before the notification check, which looks at the topmost popup. Each
// scene event follows one of the two subclass hooks, so a listener finds that hook's work done.
// CloudSaveManager must exist by this time.
void SRScene::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    DisplayWhatsNewPopup();
    // Sets the flag directly, because SetCanShowNotifications would also try to display a
    // notification at once. A failed check leaves the flag as it was.
    if (onEnterNotificationCheck()) mbCanShowNotifications = true;
    onEnterTransitionDidFinishBeforeAchievementCheck();
    sendEvent(new VRNEventSceneChanged(this));
    onEnterTransitionDidFinishAfterAchievementCheck();
    PlayBackgroundSound();
    sendEvent(new VRNEventSceneChangedAfterAchievementCheck(this));
    // Closes the transaction that the scene being left opened in onExitTransitionDidStart. A first
    // scene has no predecessor, so there may be none to finish.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store->isSceneTransitionTransactionInProgress()) store->finishSceneTransitionTransaction();
}

void SRScene::onExitTransitionDidStart() {
    engine::Scene::onExitTransitionDidStart();
    StopBackgroundSound();
    // At shutdown the scene is taken down, not changed: the bus and the save step are gone by then.
    if (engine::Director::getInstance()->isPurging()) return;
    sendEvent(new VRNEventSceneChanging());
    CloudSaveManager::GetInstance()->startSceneTransitionTransaction();
}

namespace {
// Visits the node and all its descendants; the cast finds those that are also event listeners. A
// node that something still retains after the scene's cleanup then gets no more events.
void StopHearingTheBus(engine::Node* node) {
    if (auto* listener = dynamic_cast<VRNEventListener*>(node)) removeListener(listener);
    for (engine::Node* child : node->getChildren()) StopHearingTheBus(child);
}
}  // namespace

void SRScene::cleanup() {
    engine::Scene::cleanup();
    StopHearingTheBus(this);
}

// ---- bars and popups parent ---------------------------------------------------------------------

void SRScene::AddTopBar(TopBarMode mode, VillageDefinition* village) {
    // A bar that exists is kept, so a later call with another mode or village changes nothing
    // unless RemoveTopBar came first.
    if (mpTopBar) return;
    const SceneBarMakers& makers = SceneBarMakers::Get();
    if (!makers.topBar) return;
    std::tie(mpTopBar, mpTopBarNode) = makers.topBar(this, village, mode);
    if (!mpTopBar) return;
    mpTopBarNode->setPosition(0.f, 0.f);
    mpPopupsParent->addChild(mpTopBarNode, kBarZOrder, kTopBarTag);
    if (makers.topBarAdded) makers.topBarAdded(mpTopBar);
}

BottomMenuBar* SRScene::AddBottomMenuBar(BottomMenuBarMode mode, VillageDefinition* village, LandDefinition* land) {
    if (mpBottomMenuBar) return mpBottomMenuBar;
    const SceneBarMakers& makers = SceneBarMakers::Get();
    if (!makers.bottomBar) return nullptr;
    engine::Node* node = nullptr;
    std::tie(mpBottomMenuBar, node) = makers.bottomBar(this, village, land, mode);
    if (!mpBottomMenuBar) return nullptr;
    const float winWidth = engine::Director::getInstance()->getWinSize().width;
    // Centres the bar: a window 1024 wide and a bar 800 wide give x = 112. A bar wider than the
    // window gets a negative x.
    node->setPosition((winWidth - node->getContentSize().width) / 2.f, 0.f);
    mpPopupsParent->addChild(node, kBarZOrder);
    return mpBottomMenuBar;
}

void SRScene::RemoveTopBar() {
    if (!mpTopBar) return;
    mpTopBarNode->removeFromParent();
    mpTopBar = nullptr;
    mpTopBarNode = nullptr;
}

// Moves the shadow overlay and the top bar, and makes the node the parent of bars added from now
// on. A bottom bar added earlier stays under its old parent.
void SRScene::SetPopupsParent(engine::Node* node) {
    if (!node || node == mpPopupsParent) return;
    mpPopupsParent = node;
    for (engine::Node* moved : {static_cast<engine::Node*>(mpShadowOverlay), mpTopBarNode}) {
        if (!moved) continue;
        // The old parent may hold the last reference, so the extra retain keeps the node alive
        // between removal and adding. Removing without cleanup keeps its running actions, and
        // z-order and tag are carried over to the new parent.
        moved->retain();
        const int z = moved->getLocalZOrder();
        const int tag = moved->getTag();
        moved->removeFromParentAndCleanup(false);
        node->addChild(moved, z, tag);
        moved->release();
    }
}

// ---- notification gate, music, names ------------------------------------------------------------

void SRScene::SetCanShowNotifications(bool canShow) {
    mbCanShowNotifications = canShow;
    if (canShow)
        if (ISceneNotifications* notifications = ISceneNotifications::Get()) notifications->TryToDisplayNotification();
}

bool SRScene::onEnterNotificationCheck() {
    SRPopup* top = GetTopmostPopup();
    return !(top && (top->mePopupType == kSRPopupTypeLevelUp || top->mePopupType == kSRPopupTypePuzzleDiscovery));
}

// 0 stands for no music and leaves the sequence where it is. Otherwise the scene moves on to the
// next name even without an AudioManager.
void SRScene::PlayNextMusic() {
    const int32_t music = GetNextBackgroundMusicToBePlayed();
    if (music == 0) return;
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlayMusicFile(static_cast<MusicName>(music), true, true);
    MoveToNextMusicName();
}

void SRScene::PlayBackgroundSound() {
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(GetLoopedBackgroundSoundToBePlayed()), true, 0.f, 1.f);
}

// Asks for the sound again instead of remembering it, so a subclass must answer the same sound as
// when PlayBackgroundSound ran, or the loop goes on playing.
void SRScene::StopBackgroundSound() {
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->StopSoundFile(static_cast<SoundName>(GetLoopedBackgroundSoundToBePlayed()));
}

// The ruleset is tested before the scene type: kind 4 on a field board is "Royal Quest", not
// "Farm".
std::string SRScene::GetSceneName() const {
    if (meRulesetKind == 4) return "Royal Quest";
    if (meRulesetKind == 3) return "Caravan";
    switch (meSceneType) {
        case kSceneTypeMainMenu:
            return "Main Menu";
        case kSceneTypeKingdom:
            return "Kingdom";
        case kSceneTypeVillage:
            return "Village";
        case kSceneTypeFieldBoard:
            return "Farm";
        case kSceneTypeMineBoard:
            return "Mine";
        case kSceneTypeSeaBoard:
            return "Sea";
        default:
            return "UNKNOWN_SCENE";
    }
}

// ---- what's new, currency, invitation -----------------------------------------------------------

void SRScene::DisplayWhatsNewPopup() {
    if (meSceneType == kSceneTypeMainMenu || meSceneType == kSceneTypeNone) return;
    Profile* profile = Profile::GetInstance();
    Config* config = Config::GetInstance();
    if (!profile || !config || !profile->UpdatePopupPending) return;
    WhatsNewDefinition* chosen = nullptr;
    // Does not stop at the first match, so the last active and unseen entry wins: with keys 3, 5
    // and 7, of which 7 is seen, 5 is chosen.
    for (const auto& [key, definition] : config->GetWhatsNewDefinitions())
        if (definition && definition->IsActive() && !profile->WasUpdatePopupSeen(key)) chosen = definition;
    if (!chosen) return;
    // Marked seen once the popup is shown (AddAdmittedPopup), not here: a request that is refused and
    // dropped, or whose build fails, must not cost the player the news.
    TryToAddPopup(kSRPopupTypeWhatsNew, new WhatsNewPopupData(chosen), true);
}

// Marks shownId and the lower keys, active or not. The break relies on ascending keys: showing 5
// out of 3, 5 and 7 marks 5 and 3 and leaves 7 as it was.
void SRScene::MarkWhatsNewSeen(int shownId) {
    Profile* profile = Profile::GetInstance();
    Config* config = Config::GetInstance();
    if (!profile || !config) return;
    profile->MarkUpdatePopupAsSeen(shownId);
    // Only the newest news is shown; the older unseen ones go with it.
    for (const auto& [key, definition] : config->GetWhatsNewDefinitions()) {
        if (key >= shownId) break;
        profile->MarkUpdatePopupAsSeen(key);
    }
}

// Coins lead straight to the store tab, runes ask for a confirmation first, and other currencies
// than the three handled do nothing. Without a LocalisationManager the keys themselves serve as
// texts.
void SRScene::ShowPopupForMoreCurrency(CurrencyType currency, const std::string& source) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    auto text = [texts](const char* key) { return texts ? texts->GetValue(key) : std::string(key); };
    switch (currency) {
        case kCurrencyCoins:
            TryToAddPopup(kSRPopupTypeInApps, new InAppPopupData(kInAppTabCoins, source), false);
            break;
        case kCurrencyRunes: {
            // Runs when the button is pressed, after this call has returned, so it holds its own
            // copy of source and looks up the running scene afresh instead of keeping a pointer to
            // this one.
            auto confirm = [source] {
                SRScene* scene = GetRunningSRScene();
                if (!scene) return;
                scene->TryToDestroyPopup(kSRPopupTypeConfirmation);
                // An open store is switched to the runes tab instead of being requested again. The
                // zero delay sends the event from the action update, after this callback has
                // returned.
                if (scene->GetPopupFromStack(kSRPopupTypeInApps)) {
                    scene->runAction(engine::Sequence::create(
                        engine::DelayTime::create(0.f),
                        engine::CallFunc::create([] { sendEvent(new VRNEventChangeInAppTab(kInAppTabRunes)); })));
                    return;
                }
                scene->TryToAddPopup(kSRPopupTypeInApps, new InAppPopupData(kInAppTabRunes, source), false);
            };
            auto cancel = [] {
                if (SRScene* scene = GetRunningSRScene()) scene->TryToDestroyPopup(kSRPopupTypeConfirmation);
            };
            TryToAddPopup(kSRPopupTypeConfirmation,
                          new ConfirmationPopupData(text("no_runes_h"), text("no_runes_t"), confirm, cancel,
                                                    text("buy_button"), true, text("cancel_button")),
                          false);
            break;
        }
        // Influence has no way to the store from here: confirming only closes the popup.
        case kCurrencyInfluence: {
            auto confirm = [] {
                if (SRScene* scene = GetRunningSRScene()) scene->TryToDestroyPopup(kSRPopupTypeConfirmation);
            };
            TryToAddPopup(kSRPopupTypeConfirmation,
                          new ConfirmationPopupData(text("no_influence_h"), text("no_influence_t"), confirm,
                                                    std::function<void()>(), text("ok_button"), true, std::string()),
                          false);
            break;
        }
        default:
            break;
    }
}

void SRScene::DisplayInvitationConfirmationPopup(bool sent) {
    if (Fuseboxx::IsSupported())
        if (Fuseboxx* fuseboxx = Fuseboxx::GetInstance())
            fuseboxx->RegisterCustomFuseboxxEvent(kCustomFuseboxxEventInviteResult, sent ? 1 : 0);
    TryToAddPopup(kSRPopupTypeInvitationConfirmation, new IntBoolData(0, sent), false);
}

// ---- back key and events ------------------------------------------------------------------------

bool SRScene::onBackButtonPressed(engine::Event*) {
    // A notification takes the press first, then the topmost popup. A popup that the back key may
    // not close still answers true, so the caller sees the press as handled; false is left for a
    // scene with neither.
    if (ISceneNotifications* notifications = ISceneNotifications::Get())
        if (notifications->CloseCurrentNotification()) return true;
    SRPopup* top = GetTopmostPopup();
    if (!top) return false;
    if (top->mePopupType == kSRPopupTypeInAppConfirmation) {
        if (auto* confirmation = dynamic_cast<ConfirmationPopup*>(top)) {
            confirmation->CloseConfirmationPopup();
            return true;
        }
    }
    if (SRPopup::CanPopupBeClosedByBackButton(top->mePopupType)) top->HidePopup(SRPopup::kHideTime, true);
    return true;
}

// The list has to match the cases of HandleEvent: a type missing here would not be delivered
// there. The scene's cleanup takes the registration back.
void SRScene::RegisterEvents() {
    for (VRNEventType type :
         {kVRNEventPopupDestroyed, kVRNEventShowPopupForCurrency, kVRNEventNotificationHidden,
          kVRNEventShowInAppConfirmation, kVRNEventBuyMoreButtonPressed, kVRNEventShowDailyRewardPopup})
        registerListener(this, type);
}

// Turns shared events into popup requests and answers false in every case. When a popup or a
// notification has gone, the next waiting popup gets its turn. An event whose GetDataAs gives null
// is ignored.
bool SRScene::HandleEvent(const VRNEvent* event) {
    switch (event->GetType()) {
        case kVRNEventPopupDestroyed:
        case kVRNEventNotificationHidden:
            TryToDisplayNextPopup();
            break;
        case kVRNEventShowPopupForCurrency:
            if (auto* data = event->GetDataAs<ShowPopupForCurrencyData>())
                ShowPopupForMoreCurrency(data->meCurrency, data->msSource);
            break;
        case kVRNEventShowInAppConfirmation:
            if (auto* data = event->GetDataAs<ShowInAppConfirmationData>())
                TryToAddPopup(
                    kSRPopupTypeInAppConfirmation,
                    new InAppConfirmationPopupData(data->msTitle, data->msText, data->mbProductCell, data->mpDefinition,
                                                   data->mConfirmCallback, data->msButtonText, data->mbShadow),
                    false);
            break;
        case kVRNEventBuyMoreButtonPressed:
            if (auto* data = event->GetDataAs<ActionIntStringData>()) {
                Config* config = Config::GetInstance();
                InAppDefinition* definition = config ? config->GetInAppsDefinition(data->miValue) : nullptr;
                if (!definition) break;
                if (Fuseboxx* analytics = Fuseboxx::IsSupported() ? Fuseboxx::GetInstance() : nullptr)
                    analytics->SendFuseboxxEvent(new FuseboxxEventNonConsumableOfferClicked(data->msText));
                TryToAddPopup(kSRPopupTypeSpecialOffer, new SpecialOfferPopupData(definition), false);
            }
            break;
        case kVRNEventShowDailyRewardPopup:
            TryToAddPopup(kSRPopupTypeDailyReward, nullptr, true);
            break;
        default:
            break;
    }
    return false;
}

// Null when no scene runs or the running one is of another class, so callers have to test the
// result.
SRScene* SRScene::GetRunningSRScene() {
    return dynamic_cast<SRScene*>(engine::Director::getInstance()->getRunningScene());
}

bool SRScene::IsLowPerformanceDevice() const {
    Settings* settings = Settings::GetInstance();
    // Strictly below the limit; without Settings the device does not count as slow.
    return settings && settings->miPerformanceLevel < kLowPerformanceBelow;
}
