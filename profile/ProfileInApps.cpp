// The profile's in-app offers, daily bundles and purchases: which offers are in force at the current
// village and local level, the daily-bundle cycle, and the granting of bought goods.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "board/BoardEvents.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/SRPopupType.h"
#include "core/scene/SRScene.h"
#include "core/scene/SceneEvents.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "data/InAppDefinition.h"
#include "data/InAppPromoDefinition.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "shop/InApp.h"
#include "shop/InAppsPopup.h"
#include "shop/SpecialOfferPopup.h"
#include "ui/popups/PopupFrame.h"

namespace {

constexpr const char* kTag = "Profile";
constexpr int kTopBarCoins = 1;
constexpr int kTopBarRunes = 32;
constexpr InAppTabs kInAppTabBundles = static_cast<InAppTabs>(3);
constexpr const char* kFacebookApp = "fb://page/stonerill2";
constexpr const char* kFacebookPage = "https://www.facebook.com/stonerill2";
constexpr const char* kTwitterPage = "https://twitter.com/stonerill2";
constexpr const char* kStorePage = "market://details?id=com.stonerill.two";
constexpr const char* kPromotedGamePage = "market://details?id=com.stonerill.one";

bool contains(const std::vector<int32_t>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Erases one match at most. That is enough for the seen-offer list because MarkSpecialOfferAsSeen
// checks for an id before appending it; an id that is absent changes nothing.
void removeFirst(std::vector<int32_t>& list, int id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) list.erase(it);
}

/// A promotion list counts only when it is not empty and does not start with -1.
bool counts(const std::vector<int>& list) { return !list.empty() && list.front() != -1; }

// A plain lookup by id that doesn't check whether the in-app is in force. It gives null without a
// Config, and callers also test the result for unknown ids.
InAppDefinition* availableInApp(int id) {
    Config* config = Config::GetInstance();
    return config ? config->GetInAppsDefinition(id) : nullptr;
}

/// Events queued for later, built when they are sent so that the queue can be copied freely.
using EventQueue = std::vector<std::function<VRNEvent*()>>;

// A maker may return null, as an owned() event does the second time it is asked, and is then
// skipped.
void sendAll(const EventQueue& queue) {
    for (const auto& make : queue)
        if (VRNEvent* event = make()) sendEvent(event);
}

// Captures only the number, so each call builds a fresh event and a copied queue can be sent
// without sharing pointers.
std::function<VRNEvent*()> topBar(int parts) {
    return [parts] { return new VRNEventUpdateTopBar(new UpdateTopBarData(parts, true)); };
}
std::function<VRNEvent*()> inAppBought(int id) {
    return [id] { return new VRNEvent("InAppBought", kVRNEventInAppBought, new VRNEventData<int>(id)); };
}
std::function<VRNEvent*()> changeTab() {
    return [] { return new VRNEventChangeInAppTab(kInAppTabBundles); };
}
std::function<VRNEvent*()> plain(const char* name, VRNEventType type) {
    return [name, type] { return new VRNEvent(name, type); };
}
/// Takes over an event built elsewhere; it is sent at most once.
std::function<VRNEvent*()> owned(VRNEvent* event) {
    // std::function needs a copyable callable, which a lambda holding a unique_ptr is not. The
    // shared_ptr lets all copies of the queue share one holder: the first call releases the event,
    // later calls yield null, and an event never sent is deleted with the last copy.
    auto held = std::make_shared<std::unique_ptr<VRNEvent>>(event);
    return [held] { return held->release(); };
}

// The modes paid at most once per transaction id: HandleInAppTransaction checks these ids before
// granting and records them afterwards. A new repeatable purchase mode has to be added here to get
// that protection.
bool consumable(InAppMode mode) {
    return mode == kInAppModeCurrencyPack || mode == kInAppModeSecondPack || mode == kInAppModeDailyBundle ||
           mode == kInAppModeBundlePurchase;
}

// Compares position by position, so the same bonuses in another order count as different, while
// two empty lists count as equal. RegisterNonConsumableIAPPurchase uses this to find in-apps that
// give the same goods.
bool sameBonuses(const InAppDefinition* a, const InAppDefinition* b) {
    if (a->mvParam1.size() != b->mvParam1.size()) return false;
    for (size_t i = 0; i < a->mvParam1.size(); ++i) {
        const BonusDesc& x = a->mvParam1[i];
        const BonusDesc& y = b->mvParam1[i];
        if (x.miValue != y.miValue || x.miAmount != y.miAmount || x.miKind != y.miKind) return false;
    }
    return true;
}

}  // namespace

// Returns 0 when the text has no digits, so a caller can't tell a missing price from a free one.
// The same parser reads store prices and the rune cost of an exchange.
double Profile::ParseInAppPrice(const std::string& text) {
    // Store prices come localised ("$4.99", "4,99 €", "1,299.00"): skip what comes before the first
    // digit, then a separator followed by one or two digits at the end of the number is the decimal one.
    size_t begin = 0;
    while (begin < text.size() && !std::isdigit(static_cast<unsigned char>(text[begin]))) ++begin;
    // Only a minus directly in front of the first digit makes the price 0: "-5" gives 0.
    if (begin > 0 && text[begin - 1] == '-') return 0.0;
    std::string whole;
    std::string fraction;
    size_t i = begin;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            whole += c;
            ++i;
            continue;
        }
        // Anything but a digit, point or comma ends the number, so the space and currency sign in
        // "4,99 €" are never read.
        if (c != '.' && c != ',') break;
        size_t digits = 0;
        while (i + 1 + digits < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1 + digits]))) ++digits;
        // A separator with no digit after it is punctuation, not part of the number: "5." gives 5.
        if (digits == 0) break;
        // In "4.99" the point is followed by two digits, so whole is "4", fraction is "99" and the
        // scan stops with 4.99.
        if (digits <= 2) {
            fraction = text.substr(i + 1, digits);
            break;
        }
        // In "1,299.00" three digits follow the comma, so it is skipped and whole grows to "1299";
        // the point then has two digits after it and supplies the fraction.
        ++i;  // a thousands separator
    }
    if (whole.empty()) return 0.0;
    // A very long digit string overflows to infinity here, which is why the spending total in
    // HandleInAppTransaction is tested with isfinite.
    return std::strtod((whole + (fraction.empty() ? "" : "." + fraction)).c_str(), nullptr);
}

bool Profile::WasInAppTransactionGranted(const std::string& transactionId) const {
    return std::find(GrantedInAppTransactions.begin(), GrantedInAppTransactions.end(), transactionId) !=
           GrantedInAppTransactions.end();
}

// Empty ids are never stored, so purchases reported without an id can't block one another. The
// list is only changed in memory; the caller saves the profile.
void Profile::RecordInAppTransaction(const std::string& transactionId) {
    if (transactionId.empty() || WasInAppTransactionGranted(transactionId)) return;
    GrantedInAppTransactions.push_back(transactionId);
    // The oldest ids go first, so the list stays bounded and a transaction is remembered until
    // enough newer ones have pushed it out.
    while (GrantedInAppTransactions.size() > kMaxGrantedInAppTransactions)
        GrantedInAppTransactions.erase(GrantedInAppTransactions.begin());
}

// ---- offers in force --------------------------------------------------------------------------------

std::vector<InAppDefinition*> Profile::GetInAppsForVillageAndLevel() {
    // Starts from the available in-apps, takes out those the current promotion switches off, then
    // adds those it switches on. The result points at the shared definitions, and
    // miPromotionOverride is written on them along the way, so this call is more than a query.
    std::vector<InAppDefinition*> result;
    Config* config = Config::GetInstance();
    if (!config) return result;
    InAppPromoDefinition* promo = config->GetPromoDefinitionForVillageAndLevel(LastActiveVillageID, GetLocalLevel());
    const bool offCounts = promo && counts(promo->mvOff);
    for (const auto& [id, inApp] : config->GetAvailableInAppDefinitions()) {
        // An id in both lists is dropped here but put back by the loop over mvOn, which also sets
        // its override to 1: switching on wins.
        if (offCounts && std::find(promo->mvOff.begin(), promo->mvOff.end(), id) != promo->mvOff.end()) {
            inApp->miPromotionOverride = 0;
            continue;
        }
        result.push_back(inApp);
    }
    if (promo && counts(promo->mvOn)) {
        for (int id : promo->mvOn) {
            InAppDefinition* inApp = config->GetInAppsDefinition(id);
            // mvOn may name an in-app that is not among the available ones, which is how a
            // promotion brings in extra offers; ids without a definition are skipped.
            if (!inApp) continue;
            inApp->miPromotionOverride = 1;
            // An in-app that was already available only gets its override changed, so no
            // definition is listed twice.
            if (std::find(result.begin(), result.end(), inApp) == result.end()) result.push_back(inApp);
        }
    }
    return result;
}

// The in-apps in force that are downloadable, with daily bundles thinned out by store product.
std::vector<InAppDefinition*> Profile::GetCurrentInApps() {
    std::vector<InAppDefinition*> result;
    for (InAppDefinition* inApp : GetInAppsForVillageAndLevel()) {
        if (!inApp->mbDownloadable) continue;
        // Several daily bundles can share one shop id. A bundle is left out when an entry already
        // in the result has the same id, so the first in order wins.
        if (inApp->GetMode() == kInAppModeDailyBundle &&
            std::any_of(result.begin(), result.end(),
                        [inApp](const InAppDefinition* d) { return d->GetShopID() == inApp->GetShopID(); }))
            continue;
        result.push_back(inApp);
    }
    return result;
}

// Collects discounted offers and, while doing so, forgets the seen mark of those that no longer
// qualify, so an offer that returns on sale later counts as new. The seen list is changed without
// being saved here.
std::vector<InAppDefinition*> Profile::GetSpecialOffers() {
    std::vector<InAppDefinition*> result;
    const std::vector<InAppDefinition*> inForce = GetInAppsForVillageAndLevel();
    for (InAppDefinition* inApp : inForce) {
        const InAppMode mode = inApp->GetMode();
        // Daily bundles are represented by CurrentDailyBundle further down, and bundle purchases
        // are listed by GetPrivateOffers instead.
        if (mode == kInAppModeDailyBundle || mode == kInAppModeBundlePurchase) continue;
        if (inApp->GetActive() && inApp->miSale > 0 && !IsNonConsumableIAPPurchased(inApp->GetID()))
            result.push_back(inApp);
        else
            RemoveSeenSpecialOffer(inApp->GetID());
    }
    if (CurrentDailyBundle && CurrentDailyBundle->miSale >= 1) {
        result.push_back(CurrentDailyBundle);
    } else {
        // With no discounted daily bundle on show, the other daily bundles in force lose their
        // seen marks; the current one keeps its own.
        for (InAppDefinition* inApp : inForce)
            if (inApp->GetMode() == kInAppModeDailyBundle && inApp != CurrentDailyBundle)
                RemoveSeenSpecialOffer(inApp->GetID());
    }
    return result;
}

// Returns unseen special offers once for each time SpecialOfferPending is set, which
// ApplyLevelUpPromotion does. The offers are not marked as seen here.
std::vector<InAppDefinition*> Profile::ShowSpecialOffers() {
    std::vector<InAppDefinition*> offers = GetSpecialOffers();
    offers.erase(std::remove_if(offers.begin(), offers.end(),
                                [this](const InAppDefinition* d) { return WasSpecialOfferSeen(d->GetID()); }),
                 offers.end());
    // Tested before the pending flag is cleared: when there is nothing unseen to show, the flag
    // survives for a later call.
    if (offers.empty()) return {};
    if (!SpecialOfferPending) return {};
    SpecialOfferPending = false;
    return offers;
}

std::vector<InAppDefinition*> Profile::GetPrivateOffers() {
    std::vector<InAppDefinition*> result;
    for (InAppDefinition* inApp : GetInAppsForVillageAndLevel())
        if (inApp->GetActive() && inApp->GetMode() == kInAppModeBundlePurchase) result.push_back(inApp);
    return result;
}

// Unlike ShowSpecialOffers this has no pending flag, so the same offers come back on each call
// until MarkSpecialOfferAsSeen is called for them.
std::vector<InAppDefinition*> Profile::ShowPrivateOffers() {
    std::vector<InAppDefinition*> offers = GetPrivateOffers();
    offers.erase(std::remove_if(offers.begin(), offers.end(),
                                [this](const InAppDefinition* d) { return WasSpecialOfferSeen(d->GetID()); }),
                 offers.end());
    return offers;
}

// Goes through GetSpecialOffers, so asking for notifications also prunes outdated seen marks.
bool Profile::HasSpecialOfferNotifications() {
    for (InAppDefinition* offer : GetSpecialOffers()) {
        InAppDefinition* inApp = availableInApp(offer->GetID());
        if (inApp && inApp->miSale > 0 && !WasSpecialOfferSeen(offer->GetID())) return true;
    }
    return false;
}

// Looks only at the sale value and the seen mark of this id; it does not ask whether the offer is
// active or in force.
bool Profile::HasSpecialOfferNotification(int id) {
    InAppDefinition* inApp = availableInApp(id);
    return inApp && inApp->miSale > 0 && !WasSpecialOfferSeen(id);
}

// Saves only when the id is new, so repeated calls for the same offer cost no write.
void Profile::MarkSpecialOfferAsSeen(int id) {
    if (WasSpecialOfferSeen(id)) return;
    AlreadySeenSpecialOffers.push_back(id);
    SaveProfile();
}

bool Profile::WasSpecialOfferSeen(int id) const { return contains(AlreadySeenSpecialOffers, id); }

// Changes the list in memory only; the removal reaches storage with the next SaveProfile.
void Profile::RemoveSeenSpecialOffer(int id) { removeFirst(AlreadySeenSpecialOffers, id); }

// ---- daily bundles ----------------------------------------------------------------------------------

void Profile::ReloadDailyIAPBundles(bool resetUsed) {
    // Copied before ResetBundles, which empties UsedBundleIndeces. With resetUsed the copy is
    // empty and bought bundles come back into the cycle.
    const std::vector<int32_t> kept = resetUsed ? std::vector<int32_t>{} : UsedBundleIndeces;
    ResetBundles();
    std::vector<int32_t> cycle;
    for (InAppDefinition* inApp : GetInAppsForVillageAndLevel()) {
        if (inApp->GetMode() != kInAppModeDailyBundle || !inApp->GetActive()) continue;
        cycle.push_back(inApp->GetID());
        // Passes false because the new cycle is not set yet: initialising now would find
        // CurrentBundleIndeces empty, start a fresh cycle and clear the used ids being restored.
        // Used ids that are no longer in force are dropped.
        if (contains(kept, inApp->GetID())) AddUsedBundleIndex(inApp->GetID(), false);
    }
    SetCurrentBundleIndeces(cycle);
    InitializeDailyIAPBundle(true);
}

// Picks CurrentDailyBundle from the active daily bundles not yet used, best discount first, with
// DailyIAPIndex as the position in that list. The advance argument allows a step to the next
// position when the day has changed; without it the position stays.
void Profile::InitializeDailyIAPBundle(bool advance) {
    std::vector<InAppDefinition*> candidates;
    for (InAppDefinition* inApp : GetInAppsForVillageAndLevel())
        if (inApp->GetActive() && inApp->GetMode() == kInAppModeDailyBundle) candidates.push_back(inApp);
    if (candidates.empty()) return;

    // Both lists are kept sorted, so plain equality means that every bundle of the cycle has been
    // used. A new cycle then starts from the bundles active now.
    if (CurrentBundleIndeces.empty() || (!UsedBundleIndeces.empty() && UsedBundleIndeces == CurrentBundleIndeces)) {
        DailyIAPIndex = -1;
        DailyIAPDay = -1;
        UsedBundleIndeces.clear();
        std::vector<int32_t> ids;
        for (const InAppDefinition* inApp : candidates) ids.push_back(inApp->GetID());
        SetCurrentBundleIndeces(ids);
        // The index was just set to -1, so it has to advance or the new cycle would have no
        // current bundle.
        advance = true;
    }
    // Used bundles leave the list, but the index stays. With discounts 50, 30 and 20 and index 0,
    // buying the first leaves 30 and 20, so index 0 now means the 30 bundle.
    candidates.erase(
        std::remove_if(candidates.begin(), candidates.end(),
                       [this](const InAppDefinition* d) { return contains(UsedBundleIndeces, d->GetID()); }),
        candidates.end());
    // The sort is stable so that bundles with equal discounts keep their order from one call to
    // the next and the index keeps its meaning.
    std::stable_sort(candidates.begin(), candidates.end(), CompareBundlesInApps);

    const long long days = static_cast<long long>(TimeManager::getTimestamp()) / 86400;
    // The divisor can't be zero: an empty cycle was filled above from a non-empty candidate list.
    // Day number 20000 in a cycle of three gives 20000 % 3 = 2.
    const int day = static_cast<int>(days % static_cast<long long>(CurrentBundleIndeces.size()));
    // DailyIAPDay remembers the last day value that caused a step, so further calls on the same
    // day leave the index alone. The step is one position, however many days have passed.
    if (advance && day != DailyIAPDay) {
        DailyIAPDay = day;
        ++DailyIAPIndex;
    }
    // The index is still -1 when no step has been made since the reset; the current bundle is then
    // left unchanged.
    if (DailyIAPIndex < 0) return;
    if (static_cast<size_t>(DailyIAPIndex) < candidates.size()) {
        CurrentDailyBundle = candidates[static_cast<size_t>(DailyIAPIndex)];
        return;
    }
    // The index has run past the remaining bundles, for example index 2 with two left. The reset
    // empties the cycle, so the nested call rebuilds it with nothing used and index 0, which fits
    // because there is at least one candidate; the recursion goes no deeper.
    ResetBundles();
    InitializeDailyIAPBundle(true);
}

// With reinitialize set, the next unused bundle takes the place of this one at once, without
// waiting for the day to change. An id already in the list does nothing, not even send the refresh
// event.
void Profile::AddUsedBundleIndex(int id, bool reinitialize) {
    if (contains(UsedBundleIndeces, id)) return;
    UsedBundleIndeces.push_back(id);
    // Must stay sorted: InitializeDailyIAPBundle compares this list with the sorted
    // CurrentBundleIndeces to see that a cycle is finished.
    std::sort(UsedBundleIndeces.begin(), UsedBundleIndeces.end());
    if (reinitialize) InitializeDailyIAPBundle(false);
    sendEvent(new VRNEvent("RefreshInAppButton", kVRNEventRefreshInAppButton));
}

void Profile::ResetBundles() {
    // -1 is below any index or day value in use, so the next advancing call moves to index 0.
    DailyIAPIndex = -1;
    DailyIAPDay = -1;
    CurrentBundleIndeces.clear();
    UsedBundleIndeces.clear();
}

void Profile::SetCurrentBundleIndeces(const std::vector<int32_t>& indices) {
    CurrentBundleIndeces = indices;
    // Sorted for the same comparison with UsedBundleIndeces; the order of the cycle ids does not
    // decide the order in which bundles are shown.
    std::sort(CurrentBundleIndeces.begin(), CurrentBundleIndeces.end());
}

// Larger discounts sort first. Equal values return false both ways, as std::stable_sort requires
// of its comparison.
bool Profile::CompareBundlesInApps(const InAppDefinition* a, const InAppDefinition* b) {
    return a && b && a->miSale > b->miSale;
}

// Two empty lists do not count as equal, and neither does a null pointer.
bool Profile::CompareIntVectors(const std::vector<int32_t>* a, const std::vector<int32_t>* b) {
    return a && b && !a->empty() && *a == *b;
}

// ---- level-up -----------------------------------------------------------------------------------------

void Profile::ApplyLevelUpPromotion() {
    Config* config = Config::GetInstance();
    if (!config) return;
    // Done before the bundles are reloaded below, because that reload calls
    // GetInAppsForVillageAndLevel, which writes the new promotion's overrides onto these same
    // definitions.
    for (const auto& [id, inApp] : config->GetAllInAppDefinitions()) inApp->Reset();
    InAppPromoDefinition* promo = config->GetPromoDefinitionForVillageAndLevel(LastActiveVillageID, GetLocalLevel());
    // The follow-up work needs a previous and a new promotion that differ; when either is null,
    // only the pointer is stored at the end.
    if (PreviousLevelPromo && promo && !InAppPromoDefinition::CompareInAppPromoDefinitions(PreviousLevelPromo, promo)) {
        // Gathers the ids of both promotions, on and off, since an offer that disappears is as
        // much a change as one that appears.
        std::vector<int> ids = promo->mvOn;
        ids.insert(ids.end(), promo->mvOff.begin(), promo->mvOff.end());
        ids.insert(ids.end(), PreviousLevelPromo->mvOn.begin(), PreviousLevelPromo->mvOn.end());
        ids.insert(ids.end(), PreviousLevelPromo->mvOff.begin(), PreviousLevelPromo->mvOff.end());
        auto anyOfMode = [&ids](InAppMode mode) {
            return std::any_of(ids.begin(), ids.end(), [mode](int id) {
                const InAppDefinition* inApp = availableInApp(id);
                return inApp && inApp->GetMode() == mode;
            });
        };
        if (anyOfMode(kInAppModeDailyBundle)) {
            // True forgets the used bundles as well: a changed set of daily bundles starts a whole
            // new cycle.
            ReloadDailyIAPBundles(true);
            sendEvent(new VRNEvent("RefreshInAppButton", kVRNEventRefreshInAppButton));
        }
        if (anyOfMode(kInAppModeBundlePurchase)) {
            for (int id : ids) {
                const InAppDefinition* inApp = availableInApp(id);
                // Bundle purchases touched by either promotion count as unseen again, so
                // ShowPrivateOffers can return them once more. An id that occurs twice is
                // harmless, since the second removal finds nothing.
                if (inApp && inApp->GetMode() == kInAppModeBundlePurchase) RemoveSeenSpecialOffer(id);
            }
        }
        // Only offers the new promotion switches on matter here, and at least one must be
        // discounted, for ShowSpecialOffers to be armed.
        if (std::any_of(promo->mvOn.begin(), promo->mvOn.end(), [](int id) {
                const InAppDefinition* inApp = availableInApp(id);
                return inApp && inApp->miSale > 0;
            }))
            SpecialOfferPending = true;
    }
    // Keeps the pointer and not a copy, so the promotion definition must still be alive at the
    // next level-up.
    PreviousLevelPromo = promo;
}

// ---- purchases ----------------------------------------------------------------------------------------

void Profile::HandleInAppTransaction(bool succeeded, bool restored, bool reapplied, InAppDefinition* definition,
                                     const std::string& text) {
    // Passes an empty id, which RecordInAppTransaction never stores, so purchases reported this
    // way are not checked for repeats.
    HandleInAppTransaction(succeeded, restored, reapplied, definition, text, std::string());
}

// Works in two stages. First the goods are granted and saved inside one store transaction; then
// the interface events collected in queue are sent, either when the player confirms the popup or
// through an action on the running scene. granted says whether the goods were paid, confirm
// whether a popup appears.
void Profile::HandleInAppTransaction(bool succeeded, bool restored, bool reapplied, InAppDefinition* definition,
                                     const std::string& text, const std::string& transactionId) {
    (void)text;  // the platform's own words about the purchase; nothing here depends on them
    // The goods, the record of the transaction and the offers' flags reach the container together: a
    // kill in between must not leave goods whose transaction would pay again.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store) store->startTransaction();
    EventQueue queue;
    bool granted = succeeded;
    bool confirm = false;
    // What this sale credits, by currency, and whether it is one to report: restores, re-applications
    // and repeated transactions are no sale.
    std::array<int, 4> credited{};
    bool sale = !restored && !reapplied;
    // Read before anything is granted, because the grant itself raises the sum or extends the
    // purchased list and would make a first-time buyer look like a returning one.
    const bool previousSpender = InappsValueSum > 0.0 || !PurchasedNonConsumableIAPs.empty();
    auto credit = [this, &credited](int currency, int amount, const char* source) {
        IncreaseCurrencyBy(currency, amount, source);
        // Indexes a four-slot array, hence the range test; slot 0 stays unused. Several bonuses in
        // one currency add up: 500 and 250 coins are reported as 750.
        if (currency >= 1 && currency <= 3) credited[static_cast<size_t>(currency)] += amount;
    };

    // The goods of a bundle come from the reported product; a saved CurrentInApp is only trusted when
    // it names a bundle of that same store product (several bundles can share one).
    auto pickBundle = [this, definition](InAppMode mode) {
        InAppDefinition* bundle = definition;
        if (definition->GetID() == CurrentInApp) return bundle;
        InAppDefinition* current = availableInApp(CurrentInApp);
        if (current && current->GetMode() == mode && current->GetShopID() == definition->GetShopID()) bundle = current;
        return bundle;
    };
    // Pays each entry of a bundle by its kind: 3 is a tool and 1 a currency, and other kinds are
    // ignored. A tool without an entity definition is skipped and the rest of the bundle is still
    // paid.
    auto grantBundle = [this, &queue, &credit](InAppDefinition* bundle) {
        Config* config = Config::GetInstance();
        bool coins = false, runes = false, tools = false;
        for (const BonusDesc& bonus : bundle->mvParam1) {
            if (bonus.miKind == 3 && config && config->GetEntityDefinition(bonus.miValue)) {
                UnlockTool(bonus.miValue);
                ChangeToolQuantity(bonus.miValue, bonus.miAmount);
                tools = true;
            } else if (bonus.miKind == 1) {
                credit(bonus.miValue, bonus.miAmount, "in app bundle purchase");
                coins = coins || bonus.miValue == 1;
                runes = runes || bonus.miValue == 2;
            }
        }
        // The flags limit this to one event per currency, however many entries paid it. The
        // collected event goes out at once, while the top bar waits in the queue.
        if (coins) {
            sendEvent(new VRNEvent("MoneyCollectedFromBonus", kVRNEventMoneyCollectedFromBonus));
            queue.push_back(topBar(kTopBarCoins));
        }
        if (runes) {
            sendEvent(new VRNEvent("RunesCollectedFromBonus", kVRNEventRunesCollectedFromBonus));
            queue.push_back(topBar(kTopBarRunes));
        }
        if (tools) sendEvent(new VRNEvent("ToolCollectedFromBonus", kVRNEventToolCollectedFromBonus));
    };
    // Only the first entry of mvParam1 is paid for these modes; an empty list pays nothing.
    auto creditFirst = [&credit](const InAppDefinition* inApp, const char* source) {
        if (!inApp->mvParam1.empty()) credit(inApp->mvParam1.front().miValue, inApp->mvParam1.front().miAmount, source);
    };

    if (!definition) {
        // A result without a product can be the end of a restore. The flag is cleared so that only
        // the first such report shows a popup; a mismatch between the flag and restored falls
        // through both branches and stays without one.
        if (RestoreInProgress && restored) {
            RestoreInProgress = false;
            if (succeeded) queue.push_back(plain("RefreshInAppTab", kVRNEventRefreshInAppTab));
            confirm = true;
        } else if (!RestoreInProgress && !restored) {
            // A result for no current product grants nothing: it is reported as the failure it is.
            granted = false;
            confirm = true;
        }
    } else if (!succeeded) {
        granted = false;
        confirm = true;
    } else if (consumable(definition->GetMode()) && !reapplied && WasInAppTransactionGranted(transactionId)) {
        // A consumable is granted once per transaction: a restore or a repeated report of one that
        // was already paid out gives nothing again, also after a restart.
        ENGINE_WARN(kTag, "In-app transaction %s for in-app %d was already granted; refused", transactionId.c_str(),
                    definition->GetID());
        // confirm stays false, so a repeated report ends without a popup, but the loading popup is
        // still removed below.
        granted = false;
    } else {
        // Said once the goods are paid: an exchange refused for want of runes pays nothing.
        auto warnWithoutTransaction = [&] {
            if (consumable(definition->GetMode()) && !reapplied && transactionId.empty())
                ENGINE_WARN(kTag,
                            "In-app purchase of in-app %d came without a transaction id; paid for this report only, "
                            "a repeated report cannot be told apart",
                            definition->GetID());
        };
        // A rune exchange gives this warning later, after the price check has passed.
        if (definition->GetMode() != kInAppModeSecondPack) warnWithoutTransaction();
        const bool quiet = restored || reapplied;
        switch (definition->GetMode()) {
            case kInAppModeCurrencyPack:
                creditFirst(definition, "in app purchase");
                // An infinite price would spoil the running total for good, so the old sum is kept
                // in that case.
                if (const double sum = InappsValueSum + ParseInAppPrice(definition->msParam2); std::isfinite(sum))
                    InappsValueSum = sum;
                SaveProfile();
                if (!quiet) {
                    queue.push_back(inAppBought(definition->GetID()));
                    queue.push_back(topBar(kTopBarRunes));
                    confirm = true;
                }
                break;
            case kInAppModeSecondPack: {
                // For an exchange msParam2 holds the cost in runes and any fraction is cut off:
                // "1,200" becomes 1200.
                const int price = static_cast<int>(ParseInAppPrice(definition->msParam2));
                if (GetCurrencyValue(2) < price) {
                    ENGINE_WARN(kTag, "Rune exchange of in-app %d refused: it costs %d runes, the player has %d",
                                definition->GetID(), price, GetCurrencyValue(2));
                    if (SRScene* scene = SRScene::GetRunningSRScene())
                        scene->ShowPopupForMoreCurrency(kCurrencyRunes, "buy coins");
                    // Clearing granted keeps the transaction id from being recorded and the sale
                    // from being reported. The popup for more runes replaces the confirmation.
                    granted = false;
                    break;
                }
                warnWithoutTransaction();
                creditFirst(definition, "in app purchase");
                // Goes past the credit helper on purpose of the figures: the runes spent must not
                // appear among the currencies gained.
                IncreaseRunesBy(-price, "buy coins");
                SaveProfile();
                if (!quiet) {
                    queue.push_back(inAppBought(definition->GetID()));
                    queue.push_back(topBar(kTopBarCoins));
                    queue.push_back(topBar(kTopBarRunes));
                    confirm = true;
                }
                break;
            }
            case kInAppModeNonConsumable:
                // A re-applied purchase does nothing here, whereas a restored one gets its bonuses
                // back but sends no bought event.
                if (!reapplied) {
                    // The returned events are raw pointers owned by this caller; owned() takes
                    // them over, so they are freed even if the queue is never sent.
                    for (VRNEvent* event : ProcessNonConsumableIAP(definition)) queue.push_back(owned(event));
                    if (!restored) {
                        queue.push_back(inAppBought(definition->GetID()));
                        queue.push_back(changeTab());
                    }
                }
                confirm = !quiet;
                break;
            case kInAppModeDailyBundle:
            case kInAppModeBundlePurchase: {
                InAppDefinition* bundle = pickBundle(definition->GetMode());
                grantBundle(bundle);
                if (definition->GetMode() == kInAppModeBundlePurchase) {
                    queue.push_back(inAppBought(bundle->GetID()));
                    confirm = true;
                } else if (!quiet) {
                    // Marks the bundle as used and moves the daily offer on to the next one
                    // straight away.
                    AddUsedBundleIndex(bundle->GetID(), true);
                    queue.push_back(changeTab());
                    queue.push_back(inAppBought(bundle->GetID()));
                    queue.push_back(changeTab());
                    confirm = true;
                }
                // From here on the record, the analytics and the popup refer to the bundle that
                // was paid, which may differ from the reported product. Its mode is the same, so
                // the consumable test below is not affected.
                definition = bundle;
                break;
            }
            case kInAppModeSocialLike:
            case kInAppModeSocialFollow: {
                const bool like = definition->GetMode() == kInAppModeSocialLike;
                if (!quiet) {
                    engine::Application* app = engine::Application::getInstance();
                    // Tries the app link first and opens the web page only if that fails.
                    if (app && like && !app->openURL(kFacebookApp)) app->openURL(kFacebookPage);
                    if (app && !like) app->openURL(kTwitterPage);
                }
                // A one-time offer pays once; the page opens again at every tap. A board that stepped
                // back over the payment takes it again: that is no second tap.
                bool& paid = InAppOneTimeOffers[like ? kOneTimeOfferLike : kOneTimeOfferFollow];
                // Already paid: the tap only opens the page, and sale is cleared so that it isn't
                // reported.
                if (paid && !reapplied) {
                    if (!quiet) queue.push_back(changeTab());
                    sale = false;
                    break;
                }
                paid = true;
                creditFirst(definition, like ? "facebook like" : "twitter follow");
                if (!quiet) {
                    queue.push_back(changeTab());
                    queue.push_back(inAppBought(definition->GetID()));
                    queue.push_back(topBar(kTopBarRunes));
                    confirm = true;
                }
                break;
            }
            case kInAppModeRateGame:
            case kInAppModeCrossPromotion:
                if (!quiet) {
                    const bool rate = definition->GetMode() == kInAppModeRateGame;
                    if (engine::Application* app = engine::Application::getInstance())
                        app->openURL(rate ? kStorePage : kPromotedGamePage);
                    // Set as soon as the page is opened; no goods are paid for these two modes.
                    InAppOneTimeOffers[rate ? kOneTimeOfferRate : kOneTimeOfferCrossPromotion] = true;
                    queue.push_back(changeTab());
                }
                break;
            case kInAppModeWithoutCell:
                // This entry sells nothing: it starts a restore, whose closing report arrives
                // without a definition and is handled by the first branch above.
                if (!reapplied && InApp::IsSupported() && InApp::GetInstance()->CanRestorePurchases()) {
                    InApp::GetInstance()->RestorePurchases();
                    RestoreInProgress = true;
                }
                sale = false;
                break;
            default:
                break;
        }
        // Recorded only after a successful grant, so a refused exchange does not use up its
        // transaction id. It has to come before the save below, which stores goods and id
        // together.
        if (granted && consumable(definition->GetMode()) && !reapplied) RecordInAppTransaction(transactionId);
        if (granted && sale) SendInAppPurchaseFuseboxxEvent(definition, credited, previousSpender);
    }

    SaveProfile();
    if (store) store->finishTransaction();
    // Reached on every outcome, failures and refusals included, so the loading popup can't stay
    // up.
    if (SRScene* scene = SRScene::GetRunningSRScene()) scene->TryToDestroyPopup(kSRPopupTypeLoading);

    if (confirm) {
        const InAppMode mode = definition ? definition->GetMode() : kInAppModeCurrencyPack;
        std::string title = "inapp_purchase_failed_h";
        // A range test on the enum: it relies on the free interaction modes lying next to each
        // other between these two values.
        if (granted && definition && mode >= kInAppModeSocialLike && mode <= kInAppModeWithoutCell)
            title = "inapp_rate_ok_h";
        else if (granted && (definition || restored))
            title = "inapp_purchase_ok_h";
        std::string body = "inapp_purchase_failed_t";
        if (restored) body = granted ? "restore_success" : "restore_fail";
        // Runs long after this method has returned, so the queue is captured by value; the profile
        // itself must outlive the popup.
        auto onConfirm = [this, queue] {
            sendAll(queue);
            if (SRScene* scene = SRScene::GetRunningSRScene()) scene->TryToDestroyPopup(kSRPopupTypeInAppConfirmation);
            InAppsUnlocked = true;
            sendEvent(new VRNEvent("LockInAppButton", kVRNEventLockInAppButton, new VRNEventData<bool>(true)));
        };
        sendEvent(new VRNEventShowInAppConfirmation(popupframe::Text(title), popupframe::Text(body), granted,
                                                    definition, onConfirm, popupframe::Text("ok_button"), true));
        // Sent at once and not queued. After a successful restore the definition in it is null, so
        // receivers must allow for that.
        if (granted)
            sendEvent(new VRNEvent("HideSpecialOffer", kVRNEventHideSpecialOffer,
                                   new VRNEventData<InAppDefinition*>(definition)));
        // The queue now belongs to the confirmation; going on would send the events a second time.
        return;
    }

    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Without a running scene the queued interface events are dropped; the goods were already
    // saved above.
    if (!running) return;
    // A zero delay hands the events to the scene's own action processing instead of sending them
    // inside the purchase report.
    running->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.f), engine::CallFunc::create([this, queue] {
            sendAll(queue);
            SRScene* scene = SRScene::GetRunningSRScene();
            if (!scene) return;
            // The shop popup may have been closed by now or be of another type; the cast then
            // gives null and there is no input to switch back on.
            if (auto* store = dynamic_cast<InAppsPopup*>(SRScene::GetPopupFromCurrentSceneStack(kSRPopupTypeInApps)))
                store->SetInputEnabled(true);
            InAppsUnlocked = true;
            sendEvent(new VRNEvent("LockInAppButton", kVRNEventLockInAppButton, new VRNEventData<bool>(true)));
        })));
}

// Called after the grant, so the balances it reads already include the purchase, while
// previousSpender describes the state before it.
void Profile::SendInAppPurchaseFuseboxxEvent(const InAppDefinition* definition, const std::array<int, 4>& credited,
                                             bool previousSpender) {
    Fuseboxx* analytics = Fuseboxx::IsSupported() ? Fuseboxx::GetInstance() : nullptr;
    if (!definition || !analytics) return;
    const SRScene* running = SRScene::GetRunningSRScene();
    const std::string scene = running ? running->GetSceneName() : std::string();
    const int started = GetStartedVillagesCount();
    const int runes = GetCurrencyValue(kCurrencyRunes);
    const bool specialOffer = definition->miSale > 0;
    const InAppMode mode = definition->GetMode();
    // Exchanging runes for coins has its own events; the purchase events in the other branch are
    // for downloadable products only, so free interactions skip both.
    if (mode == kInAppModeSecondPack) {
        const int coins = GetCurrencyValue(kCurrencyCoins);
        char product[512];
        // Long descriptions are cut to fit the buffer, and the result always ends with a zero
        // byte.
        std::snprintf(product, sizeof product, "%s %i", definition->msDesc.c_str(), definition->GetID());
        analytics->SendFuseboxxEvent(
            new FuseboxxEventCoinsBoughtScene(scene, started, runes, coins, Level, previousSpender));
        analytics->SendFuseboxxEvent(
            new FuseboxxEventCoinsBoughtProduct(product, started, runes, coins, Level, previousSpender));
        analytics->SendFuseboxxEvent(
            new FuseboxxEventCoinsBoughtSource(InAppShopSource, started, runes, coins, Level, previousSpender));
    } else if (definition->mbDownloadable) {
        analytics->SendFuseboxxEvent(new FuseboxxEventIAPBoughtProduct(definition->GetID(), started, runes, Level,
                                                                       previousSpender, specialOffer));
        analytics->SendFuseboxxEvent(
            new FuseboxxEventIAPBoughtScene(scene, started, runes, Level, previousSpender, specialOffer));
        analytics->SendFuseboxxEvent(
            new FuseboxxEventIAPBoughtSource(InAppShopSource, started, runes, Level, previousSpender));
        if (!previousSpender)
            analytics->SendFuseboxxEvent(
                new FuseboxxEventIAPBoughtFirstTime(definition->GetID(), started, runes, Level, specialOffer));
    }
    // A free interaction is reported under the amount its goods field holds.
    if (mode == kInAppModeSocialLike || mode == kInAppModeSocialFollow || mode == kInAppModeCrossPromotion)
        analytics->SendFuseboxxEvent(new FuseboxxEventSocialInteractions(
            definition->mvParam1.empty() ? std::string() : std::to_string(definition->mvParam1.front().miAmount),
            Level));
    if (mode == kInAppModeRateGame)
        analytics->SendFuseboxxEvent(
            new FuseboxxEventRateGame(InAppShopSource == SpecialOfferPopup::SPECIAL_OFFER ? "popup" : "store", Level));
    // One event for each currency credited. The loop indexes credited directly, so its bounds must
    // stay inside the four slots.
    for (int currency = kCurrencyCoins; currency <= kCurrencyInfluence; ++currency) {
        if (credited[static_cast<size_t>(currency)] == 0) continue;
        int amounts[FuseboxxCurrencyGainedData::kSourceCount] = {};
        amounts[FuseboxxCurrencyGainedData::kInappSource] = credited[static_cast<size_t>(currency)];
        analytics->SendFuseboxxEvent(new FuseboxxEventCurrencyGained(
            FuseboxxHelper::ConvertCurrencyTypeToString(static_cast<CurrencyType>(currency)), amounts));
    }
}

// Applies the entries of kind 4, where miValue selects the effect and miAmount is its strength.
// Values are assigned, not added, so running it again for the same in-app does not pile them up.
// The caller owns the returned events.
std::vector<VRNEvent*> Profile::ProcessNonConsumableIAP(InAppDefinition* definition) {
    std::vector<VRNEvent*> events;
    if (!definition) return events;
    Config* config = Config::GetInstance();
    for (const BonusDesc& bonus : definition->mvParam1) {
        if (bonus.miKind != 4) continue;
        const int v = bonus.miAmount;
        switch (bonus.miValue) {
            case 1:
                if (config) {
                    config->UnlockBuildingsColorGroup(v);
                    config->UnlockCoatOfArmsColorGroup(v);
                }
                break;
            case 2:
                BonusDropsMultiplier = v;
                // Only the first purchase schedules the time event. This works because
                // registration comes after the loop; registering earlier would make the in-app
                // look bought already.
                if (!IsNonConsumableIAPPurchased(definition->GetID())) {
                    if (TimeManager* time = TimeManager::getInstance()) {
                        time->scheduleTimeEvent(0, 5);
                        time->Save(false);
                    }
                }
                break;
            case 3:
                EntityAvailabilityMultiplier = v;
                break;
            case 4:
                ExtraGenericChallengeSlots = v;
                events.push_back(new VRNEvent("ValidateGenericChallenges", kVRNEventValidateGenericChallenges,
                                              new VRNEventData<bool>(true)));
                break;
            default:
                break;
        }
    }
    // Registers the in-app even when none of its bonuses had an effect.
    RegisterNonConsumableIAPPurchase(definition->GetID());
    return events;
}

// Also marks other non-consumables with identical bonuses as bought, so the same goods at another
// price aren't offered again: if in-apps 10 and 11 share a bonus list, buying 10 adds both.
void Profile::RegisterNonConsumableIAPPurchase(int id) {
    if (IsNonConsumableIAPPurchased(id)) return;
    // Added before the definition is looked up, so an id without one is still remembered as
    // bought.
    PurchasedNonConsumableIAPs.push_back(id);
    const InAppDefinition* bought = availableInApp(id);
    Config* config = Config::GetInstance();
    if (!bought || !config) return;
    for (const auto& [otherId, other] : config->GetAllInAppDefinitions()) {
        if (otherId == id || other->GetMode() != kInAppModeNonConsumable) continue;
        if (sameBonuses(bought, other) && !IsNonConsumableIAPPurchased(otherId))
            PurchasedNonConsumableIAPs.push_back(otherId);
    }
}

bool Profile::IsNonConsumableIAPPurchased(int id) const { return contains(PurchasedNonConsumableIAPs, id); }

// Puts the effects of the bought in-apps back in place. Their ids are already listed, so
// registration returns at once and the time event of the drop bonus is not scheduled again.
void Profile::CheckPurchasedNonConsumableIAPs() {
    // Loops by index because ProcessNonConsumableIAP can reach code that appends to this same
    // list, which would invalidate iterators.
    for (size_t i = 0; i < PurchasedNonConsumableIAPs.size(); ++i) {
        InAppDefinition* inApp = availableInApp(PurchasedNonConsumableIAPs[i]);
        if (!inApp) continue;
        // Only the effects on the profile and the Config are wanted, so the events are deleted
        // unsent.
        for (VRNEvent* event : ProcessNonConsumableIAP(inApp)) delete event;
    }
}

void Profile::UnlockInAppDefinitions() {
    Config* config = Config::GetInstance();
    if (!config) return;
    // Village 0 is included whatever its state, and the loop leaves it out to avoid a second
    // entry. With states 0:0, 1:2, 2:0 and 3:1 the list holds villages 0, 1 and 3.
    std::vector<int> villages{0};
    for (const auto& [village, state] : Villages)
        if (state >= 1 && village != 0) villages.push_back(village);
    config->UnlockInAppsForVillageIDs(villages);
}
