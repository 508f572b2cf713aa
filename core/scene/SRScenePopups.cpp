// SRScene: the admission rules, the popup factory and the popup queue.

#include <initializer_list>

#include "core/popups/PopupData.h"
#include "core/scene/PopupTable.h"
#include "core/scene/SRScene.h"
#include "core/scene/SceneNotifications.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "ui/popups/SRPopup.h"

namespace {
// Goes as the tag with the log lines of this scene code, such as the warning about a popup that
// was not built.
constexpr const char* kTag = "SRScene";

// The definition an admission rule asks for: what the type's owner names (the ruleset of a finished
// board, the village of a cargo slot), the village of the village payload for the others. Classes
// are tested: a payload of another class names no definition, so its request is refused rather
// than misread.
const void* PayloadDefinition(SRPopupType type, PopupData* payload) {
    // A type whose table entry has a definition function gets that function's answer as final,
    // even a null one. The village payload is tried only for types without such a function.
    if (const PopupTableEntry* entry = PopupTable::Find(type); entry && entry->definition)
        return entry->definition(payload);
    // The cast of a null payload gives null, so a request without payload has no definition.
    auto* village = dynamic_cast<VillagePopupData*>(payload);
    return village ? village->mpVillageDefinition : nullptr;
}

bool TypeIn(SRPopupType type, std::initializer_list<int> types) {
    for (int t : types)
        if (type == t) return true;
    return false;
}
}  // namespace

// ---- admission ----------------------------------------------------------------------------------

bool SRScene::IsStackClear() const {
    // A clear stack is not the same as an empty one: null entries and popups of the non-blocking
    // type are passed over. A stack that holds just one non-blocking popup is clear, while the
    // empty test in CanAddPopup fails for it.
    for (SRPopup* popup : mvPopupStack)
        if (popup && popup->mePopupType != kSRPopupTypeNonBlocking) return false;
    return true;
}

bool SRScene::IsNotificationOnScreen() const {
    ISceneNotifications* notifications = ISceneNotifications::Get();
    return notifications && notifications->HasNotificationOnScreen();
}

// Gives the answer only; the payload must outlive the call, because TryToAddPopup queues, frees or
// builds from it afterwards.
bool SRScene::CanAddPopup(SRPopupType type, PopupData* payload) {
    // The range test has to come before the switch, whose default case would admit an unknown
    // number.
    if (!CanOpenPopup(type) || type < 1 || type > kSRPopupTypeLast) return false;
    SRPopup* top = GetTopmostPopup();
    // With no popup open this is kSRPopupTypeNone, so the rules that ask for a certain popup on
    // top refuse.
    const SRPopupType topType = top ? top->mePopupType : kSRPopupTypeNone;
    const bool empty = mvPopupStack.empty();
    const bool clear = IsStackClear();
    const bool hasDefinition = PayloadDefinition(type, payload) != nullptr;
    ISceneNotifications* notifications = ISceneNotifications::Get();
    switch (type) {
        case kSRPopupTypeVillageShop: {
            if (empty) return true;
            SRPopup* open = GetPopupFromStack(kSRPopupTypeVillageShop);
            const PopupTableEntry* entry = PopupTable::Find(type);
            // The open shop may decide for itself whether it takes the request. With no shop open,
            // no such function in the table or no answer from it, the ordinary clear-stack rule
            // decides.
            const std::optional<bool> takes =
                open && entry && entry->takesRequest ? entry->takesRequest(*open, payload) : std::nullopt;
            return takes ? *takes : clear;
        }
        case kSRPopupTypeNonBlocking: {
            // This type reads the village payload directly, without the table's definition
            // function, and may also come while the shop is on top.
            auto* data = dynamic_cast<VillagePopupData*>(payload);
            return data && data->mpVillageDefinition && (clear || topType == kSRPopupTypeVillageShop);
        }
        case kSRPopupTypeEnterField:
        case kSRPopupTypeEnterCave:
        case kSRPopupTypeEnterMine:
            // With no notification queue registered nothing can be waiting, so a null pointer
            // counts as finished.
            return clear && (!notifications || notifications->IsNotificationQueueFinished()) && hasDefinition;
        case kSRPopupTypeLevelUp:
            return clear && !IsNotificationOnScreen() && hasDefinition;
        case kSRPopupTypeBoardFinished:
            return clear && !mbDialogNotificationOnScreen && hasDefinition;
        case kSRPopupTypeEnterSea:
        case kSRPopupTypeEndOfVillage:
            return clear && hasDefinition;
        case kSRPopupTypeEnterSeaResourceLoad:
            // Opens over the sea popup, so it must not ask for a clear stack: the popup it needs
            // below would make that test fail.
            return topType == kSRPopupTypeEnterSea && hasDefinition;
        case kSRPopupTypeInApps:
            // Just the top popup counts here; a popup of this type further down does not refuse
            // the request.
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
            // Searches the whole stack, not just its top, and does not need the stack to be clear.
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
            // Stricter than the on-screen test: an entry that waits is enough to refuse, even if
            // the current scene would not take it.
            return clear && !(notifications && notifications->HasNotificationsInQueue());
        case kSRPopupTypePictureShareConfirmation:
            return false;
        case kSRPopupTypeDailyReward:
            return clear && !IsNotificationOnScreen();
        default:  // 21, 22, 24, 25, 30, 32-35, 37, 42, 43, 45-47, 49, 50
            // Types without a rule of their own go on top of whatever is open once the checks
            // before the switch have passed.
            return true;
    }
}

// ---- requests and the queue ---------------------------------------------------------------------

bool SRScene::PayloadInQueue(const PopupData* payload) const {
    // Payloads are compared by address. A null one has no identity, so it never counts as queued,
    // and refused requests without payload each get their own entry.
    if (!payload) return false;
    for (const auto& entry : mPopupQueue)
        if (entry.second == payload) return true;
    return false;
}

// Takes over the payload whatever the outcome: it is queued, deleted or used up by the build.
// False can therefore also mean that the request now waits; callers that need to know ask
// HasPopupInQueue.
bool SRScene::TryToAddPopup(SRPopupType type, PopupData* payload, bool queueIfRefused) {
    if (!CanAddPopup(type, payload)) {
        if (queueIfRefused) {
            // The same payload must not wait twice, since each entry ends in AddAdmittedPopup,
            // which deletes it.
            if (!PayloadInQueue(payload)) mPopupQueue.emplace_back(type, payload);
        } else if (!PayloadInQueue(payload)) {
            // A payload that still waits belongs to its entry; deleting it here would leave that
            // entry with a dead pointer.
            delete payload;
        }
        return false;
    }
    if (PayloadInQueue(payload)) {
        // Admitted while its entry still waits: the entry leaves the queue, which owned it.
        for (auto it = mPopupQueue.begin(); it != mPopupQueue.end(); ++it)
            if (it->second == payload) {
                // The loop has to stop here, as erasing invalidates the iterator.
                mPopupQueue.erase(it);
                break;
            }
    }
    return AddAdmittedPopup(type, payload);
}

// Builds and shows without asking the admission rules again, so callers check CanAddPopup first. A
// builder may set the answer itself: with true and no popup the request still counts as met.
// Otherwise the result says whether a popup was built.
bool SRScene::AddAdmittedPopup(SRPopupType type, PopupData* payload) {
    std::optional<bool> answer;
    SRPopup* popup = BuildPopup(type, payload, answer);
    // Type 2 builds nothing by design; every other empty result is a popup that failed to build or
    // is not built yet, which would otherwise fail in silence.
    if (!popup && !answer && type != kSRPopupTypeNonBlocking)
        engine::log(kTag, engine::LogLevel::Warning, "SRScene::TryToAddPopup - popup type %d was not built",
                    static_cast<int>(type));
    if (popup) {
        // The stack size is read before the popup joins it: the first popup gets the base order,
        // and one opened over two others gets the base plus two steps.
        mpPopupsParent->addChild(popup, kPopupBaseZOrder + kPopupZOrderStep * static_cast<int>(mvPopupStack.size()),
                                 kPopupTag);
        AddPopupToStack(popup);
        popup->ShowPopup(SRPopup::kShowTime);
        // Runs before the payload is deleted, so the function can still read it.
        if (const PopupTableEntry* entry = PopupTable::Find(type); entry && entry->shown) entry->shown(*this, payload);
    }
    // Freed on each path, built or not; a popup that needs the data later must hold its own copy.
    delete payload;
    return answer.value_or(popup != nullptr);
}

// Tries the front entry only, so requests are served in order and a refused front keeps the later
// ones waiting.
bool SRScene::TryToDisplayNextPopup() {
    if (mbPumpingQueue) {
        // A popup died or a notification hid while the front entry was being built: try again
        // once that build is over.
        mbPumpRequested = true;
        return false;
    }
    if (mPopupQueue.empty()) return false;
    // A copy, not a reference, because the entry is popped before its values are used.
    const auto [type, payload] = mPopupQueue.front();
    if (!CanAddPopup(type, payload)) return false;
    // The entry leaves the queue before its build, so nothing the build sets off can retry it.
    mPopupQueue.pop_front();
    mbPumpingQueue = true;
    const bool shown = AddAdmittedPopup(type, payload);
    mbPumpingQueue = false;
    if (mbPumpRequested) {
        // Lowered before the call, so one request causes one further try. That call's result is
        // dropped: the return value speaks for the first entry.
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
    PopupPlacement placement;
    // The screen centre is the default, which the builder may replace through the placement.
    placement.position = engine::Vec2(win.width * 0.5f, win.height * 0.5f);
    // 2 and 44 have no builder: they build nothing.
    const PopupTableEntry* entry = PopupTable::Find(type);
    SRPopup* popup = entry && entry->build ? entry->build(*this, payload, placement, answer) : nullptr;
    if (!popup) return nullptr;
    popup->setAnchorPoint(0.5f, 0.5f);
    popup->setPosition(placement.position);
    if (placement.shadow) popup->mbUsesShadow = true;
    // Done only once a popup exists; a failed build returns earlier and leaves the input as it
    // was.
    if (placement.inputOff) SetInputEnabled(false);
    return popup;
}
