// SRScene: the admission rules, the popup factory and the popup queue.

#include "almanac/Almanac.h"
#include "almanac/PuzzleDiscoveryPopup.h"
#include "challenges/ChallengeSummaryPopup.h"
#include "core/popups/InAppConfirmationPopupData.h"
#include "core/popups/PopupData.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "data/WhatsNewDefinition.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "kingdom/CaravanPopup.h"
#include "kingdom/CoatOfArmsPopup.h"
#include "menus/LevelUpPopup.h"
#include "menus/OptionsPopup.h"
#include "menus/RateGamePopup.h"
#include "menus/WhatsNewPopup.h"
#include "modes/BoardFinishedPopup.h"
#include "modes/BoardScene.h"
#include "modes/ChestOpenedPopup.h"
#include "modes/ChoosePuzzlePopup.h"
#include "modes/EnterCavePopup.h"
#include "modes/EnterFieldPopup.h"
#include "modes/EnterMinePopup.h"
#include "modes/EnterSeaPopup.h"
#include "modes/EnterSeaResourceLoadPopup.h"
#include "notifications/PNManager.h"
#include "platform/Fuseboxx.h"
#include "platform/FuseboxxEvent.h"
#include "platform/LoginToFacebookPopup.h"
#include "platform/LoginToPlayGamesPopup.h"
#include "platform/ShareCommand.h"
#include "platform/SharePopupData.h"
#include "profile/ChooseSexPopup.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "quests/ChooseNewRoyalQuestPopup.h"
#include "quests/LeaderboardPopup.h"
#include "shop/BoosterBoughtPopup.h"
#include "shop/DailyRewardPopup.h"
#include "shop/InAppsPopup.h"
#include "shop/ShopPopup.h"
#include "shop/SpecialOfferPopup.h"
#include "shop/TradeOffersPopup.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/EnterKingdomNamePopup.h"
#include "ui/popups/EnterVillageNamePopup.h"
#include "ui/popups/LoadingPopup.h"
#include "ui/popups/MessagePopup.h"
#include "village/EndOfVillagePopup.h"
#include "village/PaintPopup.h"
#include "village/PortalPopup.h"
#include "village/VillageDefinition.h"

namespace {
constexpr const char* kTag = "SRScene";
constexpr uint8_t kDiscoveryShadowOpacity = 191;
constexpr float kDiscoveryShadowFadeTime = 0.33f;

// The definition an admission rule asks for: the ruleset of a finished board (7), the village of a
// cargo slot (9), the village of the village payload for the others. Classes are tested: a payload
// of another class names no definition, so its request is refused rather than misread.
const void* PayloadDefinition(SRPopupType type, PopupData* payload) {
    if (type == kSRPopupTypeBoardFinished) {
        auto* finished = dynamic_cast<BoardFinishedData*>(payload);
        return finished ? finished->mpRuleset : nullptr;
    }
    if (type == kSRPopupTypeEnterSeaResourceLoad) {
        auto* cargo = dynamic_cast<EnterSeaResourceLoadPopupData*>(payload);
        return cargo ? cargo->mpVillageDefinition : nullptr;
    }
    auto* village = dynamic_cast<VillagePopupData*>(payload);
    return village ? village->mpVillageDefinition : nullptr;
}

bool TypeIn(SRPopupType type, std::initializer_list<int> types) {
    for (int t : types)
        if (type == t) return true;
    return false;
}

void SendDiscoveryAnalytics(const PuzzleDiscoveryPopupData& data, bool boardWithoutVillage) {
    Fuseboxx* analytics = Fuseboxx::IsSupported() ? Fuseboxx::GetInstance() : nullptr;
    const Profile* profile = Profile::GetInstance();
    if (!analytics || !profile) return;
    const int village = boardWithoutVillage ? 0 : profile->CurrentVillage;
    const Config* config = Config::GetInstance();
    const VillageDefinition* definition = config ? config->GetVillageDefinition(village) : nullptr;
    const bool closed = definition && (definition->GetVillageState() == 3 || definition->GetVillageState() == 4);
    const bool rare = data.mpPuzzle->GetRare() != 0;
    const int level = profile->Level;
    analytics->SendFuseboxxEvent(
        new FuseboxxEventPuzzleDiscoveredName(data.mpPuzzle->GetName(), level, rare, data.miDiscoveryCost));
    analytics->SendFuseboxxEvent(new FuseboxxEventPuzzleDiscoveredSource(data.msSource, level, rare));
    analytics->SendFuseboxxEvent(new FuseboxxEventPuzzleDiscoveredVillage(village, level, rare, closed));
}

engine::Vec2 BoardCentre(engine::Node* board) {
    const engine::Size size = board->getContentSize();
    return board->getPosition() + engine::Vec2(size.width / 2.f, size.height / 2.f);
}
}  // namespace

// ---- admission ----------------------------------------------------------------------------------

bool SRScene::IsStackClear() const {
    for (SRPopup* popup : mvPopupStack)
        if (popup && popup->mePopupType != kSRPopupTypeNonBlocking) return false;
    return true;
}

bool SRScene::IsNotificationOnScreen() const {
    PNManager* manager = PNManager::GetInstance();
    return manager && manager->GetCurrentNotification();
}

bool SRScene::CanAddPopup(SRPopupType type, PopupData* payload) {
    if (!CanOpenPopup(type) || type < 1 || type > kSRPopupTypeLast) return false;
    SRPopup* top = GetTopmostPopup();
    const SRPopupType topType = top ? top->mePopupType : kSRPopupTypeNone;
    const bool empty = mvPopupStack.empty();
    const bool clear = IsStackClear();
    const bool hasDefinition = PayloadDefinition(type, payload) != nullptr;
    PNManager* notifications = PNManager::GetInstance();
    switch (type) {
        case kSRPopupTypeVillageShop: {
            if (empty) return true;
            auto* shop = dynamic_cast<ShopPopup*>(GetPopupFromStack(kSRPopupTypeVillageShop));
            if (!shop) return clear;
            auto* data = dynamic_cast<VillageShopPopupData*>(payload);
            return data && shop->CanChangeMode(data->meMode);
        }
        case kSRPopupTypeNonBlocking: {
            auto* data = dynamic_cast<VillagePopupData*>(payload);
            return data && data->mpVillageDefinition && (clear || topType == kSRPopupTypeVillageShop);
        }
        case kSRPopupTypeEnterField:
        case kSRPopupTypeEnterCave:
        case kSRPopupTypeEnterMine:
            return clear && (!notifications || notifications->IsNotificationQueueFinished()) && hasDefinition;
        case kSRPopupTypeLevelUp:
            return clear && !IsNotificationOnScreen() && hasDefinition;
        case kSRPopupTypeBoardFinished:
            return clear && !mbDialogNotificationOnScreen && hasDefinition;
        case kSRPopupTypeEnterSea:
        case kSRPopupTypeEndOfVillage:
            return clear && hasDefinition;
        case kSRPopupTypeEnterSeaResourceLoad:
            return topType == kSRPopupTypeEnterSea && hasDefinition;
        case kSRPopupTypeInApps:
            return empty || topType != kSRPopupTypeInApps;
        case kSRPopupTypePaint:
        case kSRPopupTypeEnterKingdomName:
        case kSRPopupTypeEnterVillageName:
        case kSRPopupTypeChestOpened:
        case kSRPopupTypeFieldTutorial:
        case kSRPopupTypeBarrier:
        case kSRPopupTypeLongChainsTutorial:
        case kSRPopupTypePortal:
        case kSRPopupTypeChallengeSummary:
            return clear;
        case kSRPopupTypeChoosePuzzle:
            return topType == kSRPopupTypeEnterField;
        case kSRPopupTypePuzzleDiscovery:
            return !IsNotificationOnScreen() && !GetPopupFromStack(kSRPopupTypePuzzleDiscovery);
        case kSRPopupTypeAlmanac:
            return empty || TypeIn(topType, {1, 2, 3, 4, 5, 8});
        case kSRPopupTypeAlmanacFromLeaderboard:
            return topType == kSRPopupTypeLeaderboard;
        case kSRPopupTypeConfirmation:
            return empty || topType != kSRPopupTypeConfirmation;
        case kSRPopupTypeCoatOfArms:
            return empty || topType == kSRPopupTypeAlmanac;
        case kSRPopupTypeLeaderboard:
            return empty || topType != kSRPopupTypeLeaderboard;
        case kSRPopupTypeSpecialOffer:
            return !IsNotificationOnScreen() && !mbDialogNotificationOnScreen &&
                   !TypeIn(topType, {kSRPopupTypeLevelUp, kSRPopupTypePuzzleDiscovery, kSRPopupTypeSpecialOffer,
                                     kSRPopupTypeRateGame, kSRPopupTypeWhatsNew});
        case kSRPopupTypeRateGame:
            return empty || topType != kSRPopupTypeSpecialOffer;
        case kSRPopupTypeSeaIslandMovesTutorial:
        case kSRPopupTypeSeaShipMovesTutorial:
            return clear && !(notifications && notifications->HasNotificationsInQueue());
        case kSRPopupTypePictureShareConfirmation:
            return false;
        case kSRPopupTypeDailyReward:
            return clear && !IsNotificationOnScreen();
        default:  // 21, 22, 24, 25, 30, 32-35, 37, 42, 43, 45-47, 49, 50
            return true;
    }
}

// ---- requests and the queue ---------------------------------------------------------------------

bool SRScene::PayloadInQueue(const PopupData* payload) const {
    if (!payload) return false;
    for (const auto& entry : mPopupQueue)
        if (entry.second == payload) return true;
    return false;
}

bool SRScene::TryToAddPopup(SRPopupType type, PopupData* payload, bool queueIfRefused) {
    if (!CanAddPopup(type, payload)) {
        if (queueIfRefused) {
            if (!PayloadInQueue(payload)) mPopupQueue.emplace_back(type, payload);
        } else if (!PayloadInQueue(payload)) {
            delete payload;
        }
        return false;
    }
    if (PayloadInQueue(payload)) {
        // Admitted while its entry still waits: the entry leaves the queue, which owned it.
        for (auto it = mPopupQueue.begin(); it != mPopupQueue.end(); ++it)
            if (it->second == payload) {
                mPopupQueue.erase(it);
                break;
            }
    }
    return AddAdmittedPopup(type, payload);
}

bool SRScene::AddAdmittedPopup(SRPopupType type, PopupData* payload) {
    std::optional<bool> answer;
    SRPopup* popup = BuildPopup(type, payload, answer);
    // Type 2 builds nothing by design; every other empty result is a popup that failed to build or
    // is not built yet, which would otherwise fail in silence.
    if (!popup && !answer && type != kSRPopupTypeNonBlocking)
        engine::log(kTag, engine::LogLevel::Warning, "SRScene::TryToAddPopup - popup type %d was not built",
                    static_cast<int>(type));
    if (popup) {
        mpPopupsParent->addChild(popup, kPopupBaseZOrder + kPopupZOrderStep * static_cast<int>(mvPopupStack.size()),
                                 kPopupTag);
        AddPopupToStack(popup);
        popup->ShowPopup(SRPopup::kShowTime);
        // The news counts as seen once it is on screen, not when it was asked for.
        if (type == kSRPopupTypeWhatsNew)
            if (auto* news = dynamic_cast<WhatsNewPopupData*>(payload); news && news->mpDefinition)
                MarkWhatsNewSeen(news->mpDefinition->GetID());
    }
    delete payload;
    return answer.value_or(popup != nullptr);
}

bool SRScene::TryToDisplayNextPopup() {
    if (mbPumpingQueue) {
        // A popup died or a notification hid while the front entry was being built: try again
        // once that build is over.
        mbPumpRequested = true;
        return false;
    }
    if (mPopupQueue.empty()) return false;
    const auto [type, payload] = mPopupQueue.front();
    if (!CanAddPopup(type, payload)) return false;
    // The entry leaves the queue before its build, so nothing the build sets off can retry it.
    mPopupQueue.pop_front();
    mbPumpingQueue = true;
    const bool shown = AddAdmittedPopup(type, payload);
    mbPumpingQueue = false;
    if (mbPumpRequested) {
        mbPumpRequested = false;
        TryToDisplayNextPopup();
    }
    return shown;
}

bool SRScene::HasPopupInQueue(SRPopupType type) const {
    for (const auto& entry : mPopupQueue)
        if (entry.first == type) return true;
    return false;
}

SRPopupType SRScene::GetTopFromPopupQueue() const {
    return mPopupQueue.empty() ? kSRPopupTypeNone : mPopupQueue.front().first;
}

// ---- the factory --------------------------------------------------------------------------------

SRPopup* SRScene::BuildPopup(SRPopupType type, PopupData* payload, std::optional<bool>& answer) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    auto* village = dynamic_cast<VillagePopupData*>(payload);
    SRPopup* popup = nullptr;
    engine::Vec2 position = centre;
    bool inputOff = true;
    bool shadow = false;

    switch (type) {
        case kSRPopupTypeVillageShop: {
            auto* data = dynamic_cast<VillageShopPopupData*>(payload);
            if (!data) break;
            if (auto* open = dynamic_cast<ShopPopup*>(GetPopupFromStack(kSRPopupTypeVillageShop))) {
                answer = open->ChangeMode(data->meMode);
                return nullptr;
            }
            popup = ShopPopup::create(this, data->meMode, data->miSuggestedEntityId);
            position = engine::Vec2(win.width * 0.5f, win.height * 0.52f);
            break;
        }
        case kSRPopupTypeEnterField:
            if (village) popup = EnterFieldPopup::create(this, village->mpVillageDefinition, village->mbFlag, -1);
            shadow = true;
            break;
        case kSRPopupTypeEnterCave:
            if (village) popup = EnterCavePopup::create(this, village->mpVillageDefinition, village->mbFlag);
            shadow = true;
            break;
        case kSRPopupTypeEnterMine:
            if (village) popup = EnterMinePopup::create(this, village->mpVillageDefinition);
            shadow = true;
            break;
        case kSRPopupTypeLevelUp:
            if (village) popup = LevelUpPopup::create(this, village->mpVillageDefinition);
            shadow = true;
            if (popup) mbCanShowNotifications = false;
            break;
        case kSRPopupTypeBoardFinished: {
            auto* data = dynamic_cast<BoardFinishedData*>(payload);
            if (!data) break;
            // A queued request may outlive the board scene it names; only a live one is used.
            if (data->mpBoardScene != this && data->mpBoardScene != GetRunningSRScene()) {
                engine::log(kTag, engine::LogLevel::Warning,
                            "SRScene::TryToAddPopup - board finished request names a scene that is gone");
                break;
            }
            popup = BoardFinishedPopup::create(data->mpBoardScene, data->mpRuleset, data->miMoveExtensionsBought,
                                               data->mbNewHighscore);
            shadow = true;
            break;
        }
        case kSRPopupTypeEnterSea:
            if (village) popup = EnterSeaPopup::create(this, village->mpVillageDefinition);
            shadow = true;
            break;
        case kSRPopupTypeEnterSeaResourceLoad: {
            auto* data = dynamic_cast<EnterSeaResourceLoadPopupData*>(payload);
            auto* entry = dynamic_cast<EnterSeaPopup*>(GetTopmostPopup());
            if (!data || !entry) break;
            popup = EnterSeaResourceLoadPopup::create(this, entry, data->mpVillageDefinition, data->meBoardMode,
                                                      data->mpResource, data->miCount, data->mbFlag);
            position = entry->getPosition() - engine::Vec2(0.f, 20.f);
            shadow = true;
            inputOff = false;
            break;
        }
        case kSRPopupTypeInApps: {
            auto* data = dynamic_cast<InAppPopupData*>(payload);
            if (Profile* profile = Profile::GetInstance()) profile->InAppShopSource = data ? data->msSource : "";
            InAppsPopup* store = InAppsPopup::create(this, data ? data->meTab : kInAppTabDefault);
            popup = store;
            const float o = store ? store->GetTabOffset() : 0.f;
            position = engine::Vec2(win.width * 0.5f + o * 0.5f, win.height * 0.5f - o * 0.5f);
            shadow = true;
            break;
        }
        case kSRPopupTypeEndOfVillage:
            if (village) popup = EndOfVillagePopup::create(this, village->mpVillageDefinition);
            shadow = true;
            break;
        case kSRPopupTypePaint: {
            auto* data = dynamic_cast<PaintPopupData*>(payload);
            if (!data) break;
            popup = PaintPopup::create(this, data->mpEntity, data->mRoofColor, data->mWallColor);
            auto* director = engine::Director::getInstance();
            const engine::Size visible = director->getVisibleSize();
            position = director->getVisibleOrigin() + engine::Vec2(visible.width / 2.f, visible.height / 2.f);
            break;
        }
        case kSRPopupTypeEnterKingdomName:
            popup = EnterKingdomNamePopup::create(this);
            shadow = true;
            break;
        case kSRPopupTypeEnterVillageName: {
            auto* data = dynamic_cast<EnterVillageNameData*>(payload);
            if (data) popup = EnterVillageNamePopup::create(this, data->miVillageID, data->mCloseCallback);
            shadow = true;
            break;
        }
        case kSRPopupTypeChoosePuzzle: {
            auto* data = dynamic_cast<ChoosePuzzlePopupData*>(payload);
            // The entry popup named by a waiting request may be gone: it must still be stacked.
            if (!data || !data->mpEntryPopup || !IsPopupOnStack(data->mpEntryPopup)) break;
            auto* choose =
                ChoosePuzzlePopup::create(this, data->mpEntryPopup, data->mpPuzzle, data->mpVillageDefinition);
            if (!choose) break;
            const engine::Vec2 arrow(data->mfArrowX, data->mfArrowY);
            const engine::Size size = choose->getContentSize();
            position = engine::Vec2(arrow.x, data->mbAbove ? arrow.y + size.height / 2.f : arrow.y - size.height / 2.f);
            SRPopup* entry = data->mpEntryPopup;
            const float entryLeft = entry->getPositionX() - entry->getContentSize().width / 2.f;
            const float entryRight = entry->getPositionX() + entry->getContentSize().width / 2.f;
            const float left = position.x - size.width / 2.f;
            const float right = position.x + size.width / 2.f;
            if (left < entryLeft)
                position.x += entryLeft - left;
            else if (right > entryRight)
                position.x -= right - entryRight;
            // The arrow is placed in the panel's space, so the popup stands where it will show first.
            choose->setAnchorPoint(0.5f, 0.5f);
            choose->setPosition(position);
            choose->AddArrow(arrow, data->mbAbove);
            popup = choose;
            shadow = true;
            break;
        }
        case kSRPopupTypePuzzleDiscovery: {
            auto* data = dynamic_cast<PuzzleDiscoveryPopupData*>(payload);
            if (!data || !data->mpPuzzle) break;
            const bool gate = mbCanShowNotifications;
            mbCanShowNotifications = false;
            SetInputEnabled(false);
            popup = PuzzleDiscoveryPopup::create(this, data->mpPuzzle, data->meMode, GetCurrentVillageDefinition());
            if (!popup) {
                // Nothing opened: the gate and the scene's input go back to how they were.
                mbCanShowNotifications = gate;
                SetInputEnabled(mvPopupStack.empty());
                PuzzleDiscoveryPopup::UnlockUnshownTile(data->mpPuzzle, data->meMode, "its popup was not built");
                break;
            }
            auto* board = dynamic_cast<BoardScene*>(this);
            if (board && board->GetBoardNode() && !GetPopupFromStack(kSRPopupTypeAlmanac))
                position = BoardCentre(board->GetBoardNode());
            popup->mbUsesShadow = true;
            popup->miShadowOpacity = kDiscoveryShadowOpacity;
            popup->mfShadowFadeTime = kDiscoveryShadowFadeTime;
            inputOff = false;
            SendDiscoveryAnalytics(*data, board != nullptr && !GetCurrentVillageDefinition());
            break;
        }
        case kSRPopupTypeAlmanac:
        case kSRPopupTypeAlmanacFromLeaderboard: {
            auto* data = dynamic_cast<AlmanacPopupData*>(payload);
            if (!data) break;
            Almanac* book = Almanac::create(this, data);
            popup = book;
            // The built strip's own reach: a friend's strip or a dropped tab changes it.
            const float o = book ? book->GetTabOffset() : 0.f;
            position = engine::Vec2(win.width * 0.5f + o * 0.5f, win.height * 0.5f - o * 0.5f);
            shadow = true;
            break;
        }
        case kSRPopupTypeChestOpened: {
            auto* data = dynamic_cast<ChestOpenedPopupData*>(payload);
            auto* board = dynamic_cast<BoardScene*>(this);
            // The chest shows only over a board.
            if (!data || !data->mpTreasure || !board) break;
            popup = ChestOpenedPopup::create(this, data->mpTreasure, data->mpCollection, data->miCount,
                                             data->meRulesetType);
            if (!popup) break;
            if (board->GetBoardNode()) position = BoardCentre(board->GetBoardNode()) - engine::Vec2(0.f, 30.f);
            popup->mbHidesOtherPopups = true;
            popup->mbUsesShadow = true;
            popup->miShadowOpacity = kDiscoveryShadowOpacity;
            popup->mfShadowFadeTime = kDiscoveryShadowFadeTime;
            break;
        }
        case kSRPopupTypeConfirmation: {
            auto* data = dynamic_cast<ConfirmationPopupData*>(payload);
            if (!data || dynamic_cast<InAppConfirmationPopupData*>(payload)) break;
            popup = ConfirmationPopup::create(this, data->msTitle, data->msText, data->mYesCallback, data->mNoCallback,
                                              data->msYesText, data->msNoText);
            if (popup) popup->mbUsesShadow = data->mbUsesShadow;
            break;
        }
        case kSRPopupTypeInAppConfirmation: {
            auto* data = dynamic_cast<InAppConfirmationPopupData*>(payload);
            if (!data) break;
            popup = ConfirmationPopup::createInAppConfirmation(this, data->msTitle, data->msText, data->mbProductCell,
                                                               data->mpDefinition, data->mYesCallback, data->msYesText);
            if (popup) popup->mbUsesShadow = data->mbUsesShadow;
            break;
        }
        case kSRPopupTypePassBarrierConfirmation: {
            auto* data = dynamic_cast<PassBarrierConfirmationPopupData*>(payload);
            if (!data) break;
            popup = ConfirmationPopup::createPassBarrierConfirmation(
                this, data->msTitle, data->msText, data->miRunePrice, data->mConfirmCallback, data->mCancelCallback);
            break;
        }
        case kSRPopupTypeCoatOfArms: {
            popup = CoatOfArmsPopup::create(this);
            auto* director = engine::Director::getInstance();
            const engine::Size visible = director->getVisibleSize();
            position = director->getVisibleOrigin() + engine::Vec2(visible.width / 2.f, visible.height / 2.f);
            shadow = true;
            break;
        }
        case kSRPopupTypeOptions:
            popup = OptionsPopup::create(this);
            break;
        case kSRPopupTypeCaravan: {
            auto* data = dynamic_cast<CaravanPopupData*>(payload);
            if (data)
                popup = CaravanPopup::create(this, data->mpCaravan, data->miCurrentObstacle, data->miObstacleCount,
                                             data->mbWagon);
            break;
        }
        case kSRPopupTypeFieldTutorial:
        case kSRPopupTypeBarrier:
        case kSRPopupTypeLongChainsTutorial:
        case kSRPopupTypeSeaIslandMovesTutorial:
        case kSRPopupTypeSeaShipMovesTutorial:
        case kSRPopupTypeUpdateGame:
        case kSRPopupTypeCloudTurnedOff:
        case kSRPopupTypeSavesNotWritten: {
            auto* data = dynamic_cast<MessagePopupData*>(payload);
            if (!data) break;
            using Factory = MessagePopup* (*)(SRScene*, const MessagePopup::Callback&);
            Factory factory = nullptr;
            switch (type) {
                case kSRPopupTypeFieldTutorial:
                    factory = &MessagePopup::createAsFieldTutorial;
                    break;
                case kSRPopupTypeBarrier:
                    factory = &MessagePopup::createAsBarrierPopup;
                    break;
                case kSRPopupTypeLongChainsTutorial:
                    factory = &MessagePopup::createAsLongChainsTutorial;
                    break;
                case kSRPopupTypeSeaIslandMovesTutorial:
                    factory = &MessagePopup::createAsSeaIslandMovesTutorial;
                    break;
                case kSRPopupTypeSeaShipMovesTutorial:
                    factory = &MessagePopup::createAsSeaShipMovesTutorial;
                    break;
                case kSRPopupTypeUpdateGame:
                    factory = &MessagePopup::createAsUpdateGamePopup;
                    break;
                case kSRPopupTypeSavesNotWritten:
                    factory = &MessagePopup::createAsSavesNotWrittenPopup;
                    break;
                default:
                    factory = &MessagePopup::createAsCloudTurnedOffPopup;
                    break;
            }
            popup = factory(this, data->mOkCallback);
            break;
        }
        case kSRPopupTypePortal:
            if (village) popup = PortalPopup::create(this, village->mpVillageDefinition);
            break;
        case kSRPopupTypeLoading: {
            auto* data = dynamic_cast<LoadingPopupData*>(payload);
            if (!data) break;
            popup = data->mpContent ? LoadingPopup::create(this, data->mpContent)
                                    : LoadingPopup::create(this, data->msText, data->mbHourglass);
            if (popup) popup->mbUsesShadow = data->mbShadow;
            break;
        }
        case kSRPopupTypeLeaderboard: {
            auto* data = dynamic_cast<StringIntData*>(payload);
            LeaderboardPopup* book =
                LeaderboardPopup::create(this, data ? data->msText : std::string(), data && data->miData != 0);
            popup = book;
            // The offset of the book just built: its tab strip is only measured once it has tabs.
            const float o = book ? book->GetTabOffset() : 0.f;
            position = engine::Vec2(win.width * 0.5f + o * 0.5f, win.height * 0.5f - o * 0.5f);
            shadow = true;
            break;
        }
        case kSRPopupTypeChooseSex:
            popup = ChooseSexPopup::create(this);
            break;
        case kSRPopupTypeChooseNewRoyalQuest:
            popup = ChooseNewRoyalQuestPopup::create(this);
            if (SRPopup* leaderboard = GetPopupFromStack(kSRPopupTypeLeaderboard))
                position = leaderboard->getPosition();
            shadow = true;
            break;
        case kSRPopupTypeLoginToFacebook: {
            auto* data = dynamic_cast<LoginToFacebookPopupData*>(payload);
            if (data) popup = LoginToFacebookPopup::create(this, data->mResultCallback, data->mCancelCallback);
            shadow = true;
            break;
        }
        case kSRPopupTypeLoginToPlayGames: {
            auto* data = dynamic_cast<LoginToPlayGamesPopupData*>(payload);
            if (data) popup = LoginToPlayGamesPopup::create(this, data->mResultCallback, data->mCancelCallback);
            shadow = true;
            break;
        }
        case kSRPopupTypeChallengeSummary: {
            auto* data = dynamic_cast<ChallengeSummaryPopupData*>(payload);
            if (data) popup = ChallengeSummaryPopup::create(this, data->mpChallenge, data->mbRoyalQuest);
            shadow = true;
            break;
        }
        case kSRPopupTypeBoosterBought:
            if (auto* booster = dynamic_cast<IntData*>(payload))
                popup = BoosterBoughtPopup::create(this, booster->miData);
            else if (auto* pack = dynamic_cast<SpecialOfferPopupData*>(payload))
                popup = BoosterBoughtPopup::create(this, pack->mpDefinition);
            shadow = true;
            break;
        case kSRPopupTypeSpecialOffer: {
            if (Profile* profile = Profile::GetInstance()) profile->InAppShopSource = SpecialOfferPopup::SPECIAL_OFFER;
            auto* data = dynamic_cast<SpecialOfferPopupData*>(payload);
            if (data) popup = SpecialOfferPopup::create(this, data->mpDefinition);
            shadow = true;
            break;
        }
        case kSRPopupTypeRateGame:
            if (Profile* profile = Profile::GetInstance()) profile->InAppShopSource = SpecialOfferPopup::SPECIAL_OFFER;
            popup = RateGamePopup::create(this);
            shadow = true;
            break;
        case kSRPopupTypeShare: {
            popup = BuildShare(payload);
            // Sharing at once is the request's whole work: no popup is wanted then.
            Settings* settings = Settings::GetInstance();
            if (!popup && dynamic_cast<SharePopupData*>(payload) && settings && settings->mbPictureShareEnabled)
                answer = false;
            shadow = true;
            break;
        }
        case kSRPopupTypeWhatsNew: {
            auto* data = dynamic_cast<WhatsNewPopupData*>(payload);
            if (!data || !data->mpDefinition) break;
            popup = WhatsNewPopup::Create(this, data->mpDefinition);
            // An entry without its texts can never be laid out: skipped for good, as if it had been shown.
            if (!popup && WhatsNewPopup::LacksTexts(data->mpDefinition)) MarkWhatsNewSeen(data->mpDefinition->GetID());
            shadow = true;
            break;
        }
        case kSRPopupTypeTradeOffers: {
            auto* data = dynamic_cast<TradeOffersPopupData*>(payload);
            if (data) popup = TradeOffersPopup::Create(this, data->mpTradePort, data->mpResources);
            position = engine::Vec2(win.width * 0.5f, win.height * 0.5f - 31.f);
            shadow = true;
            break;
        }
        case kSRPopupTypeDailyReward:
            popup = DailyRewardPopup::create(this);
            position = engine::Vec2(win.width * 0.5f, win.height * 0.5f - 25.f);
            shadow = true;
            break;
        case kSRPopupTypeInvitationConfirmation: {
            auto* data = dynamic_cast<IntBoolData*>(payload);
            if (!data) break;
            popup = ConfirmationPopup::createInvitationConfirmation(
                this, data->mbFlag, [this] { TryToDestroyPopup(kSRPopupTypeInvitationConfirmation); },
                std::function<void()>());
            shadow = true;
            break;
        }
        default:  // 2 and 44 build nothing
            break;
    }
    if (!popup) return nullptr;
    popup->setAnchorPoint(0.5f, 0.5f);
    popup->setPosition(position);
    if (shadow) popup->mbUsesShadow = true;
    if (inputOff) SetInputEnabled(false);
    return popup;
}

SRPopup* SRScene::BuildShare(PopupData* payload) {
    auto* data = dynamic_cast<SharePopupData*>(payload);
    if (!data) return nullptr;
    Settings* settings = Settings::GetInstance();
    if (settings && settings->mbPictureShareEnabled) {
        ShareCommand::SharePicture(meSceneType == kSceneTypeKingdom ? kSharePopupTypeKingdom : kSharePopupTypeScene,
                                   kShareTargetShareSheet, std::function<void(bool)>(), false);
        return nullptr;
    }
    const SharePopupType kind = data->meKind;
    auto share = [this, kind] {
        if (Settings* current = Settings::GetInstance()) {
            current->mbPictureShareEnabled = true;
            current->Save();
        }
        TryToDestroyPopup(kSRPopupTypePictureShareConfirmation);
        TryToAddPopup(kSRPopupTypeShare, new SharePopupData(kind), true);
    };
    auto cancel = [this] { TryToDestroyPopup(kSRPopupTypePictureShareConfirmation); };
    return ConfirmationPopup::createPictureShareConfirmation(this, share, cancel);
}
