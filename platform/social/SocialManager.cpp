/*
 * Runs sign-in passes over Facebook, a secondary network and the game server, one at a time, and
 * reports the combined status to the registered callbacks. `runPass` starts the network steps;
 * their answers lead through `onNetworkAnswered` to the server step or straight to `endPass`,
 * which delivers. Answers may come late, twice or after `Cleanup`, so those of Facebook, Play
 * Games and the server carry a ticket that `Holder` checks. A delivery keeps its state on the
 * stack, because a callback may remove owners or destroy the manager.
 */
#include "platform/social/SocialManager.h"

#include <utility>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "engine/base/Log.h"
#include "online/ServerManager.h"
#include "platform/games/GameCenterManager.h"
#include "platform/games/PlayGamesManager.h"
#include "platform/social/FacebookManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Settings.h"

SocialManager* SocialManager::spInstance = nullptr;
// Counts the managers made, so a ticket from a deleted manager fails even when a new one lands at
// the same address.
uint64_t SocialManager::sGeneration = 0;

// The state of one running `notifyAuthenticationCallbacks`. `outer` links to the delivery it was
// started within, so a removal or the destructor reaches all that are running.
struct SocialManager::Delivery {
    std::map<const void*, std::vector<AuthenticationCallback>> callbacks;
    const void* owner = nullptr;
    bool ownerRemoved = false;
    bool managerGone = false;
    Delivery* outer = nullptr;
};

namespace {

constexpr const char* kTag = "SocialManager";

// Missing settings count as unprotected. Mode 2 turns off Facebook and Play Games support here,
// but not Game Center's.
bool ChildProtected() {
    const Settings* settings = Settings::GetInstance();
    return settings && settings->meCoppaMode == 2;
}

bool ServerSignedIn() { return ServerManager::GetInstance()->mbAuthenticated; }

}  // namespace

// --- Life of the singleton ---

SocialManager* SocialManager::Create() {
    if (!spInstance) {
        spInstance = new SocialManager();
        spInstance->mGeneration = ++sGeneration;
    }
    return spInstance;
}

SocialManager* SocialManager::GetInstance() { return spInstance; }

void SocialManager::Cleanup() {
    SocialManager* instance = spInstance;
    // Cleared before the delete, so code reached from the destructor finds no instance instead of
    // a dying one.
    spInstance = nullptr;
    delete instance;
}

SocialManager::~SocialManager() {
    // A callback that cleaned up the manager: the rest of its delivery goes uncalled.
    for (Delivery* delivery = mpDelivery; delivery; delivery = delivery->outer) {
        // The flag stops the current owner's callbacks and keeps the delivery from writing to the
        // freed manager; the emptied map ends its outer loop.
        delivery->managerGone = true;
        delivery->callbacks.clear();
    }
}

// --- What is usable and who is signed in ---

bool SocialManager::IsFacebookSupported() { return FacebookManager::IsSupported() && !ChildProtected(); }

bool SocialManager::IsPlayGamesSupported() { return PlayGamesManager::IsSupported() && !ChildProtected(); }

bool SocialManager::IsGameCenterSupported() { return GameCenterManager::IsSupported(); }

bool SocialManager::IsSecondarySocialSupported() { return IsGameCenterSupported() || IsPlayGamesSupported(); }

bool SocialManager::IsAnySocialSupported() { return IsSecondarySocialSupported() || IsFacebookSupported(); }

bool SocialManager::isFacebookAuthenticated() { return FacebookManager::GetInstance()->isUserLoggedIn(); }

bool SocialManager::isFacebookFullyAuthenticated() { return FacebookManager::GetInstance()->isFullyAuthenticated(); }

bool SocialManager::isPlayGamesAuthenticated() {
    return PlayGamesManager::IsSupported() && PlayGamesManager::GetInstance()->isPlayerLoggedIn();
}

bool SocialManager::isPlayGamesFullyAuthenticated() {
    return PlayGamesManager::IsSupported() && PlayGamesManager::GetInstance()->isFullyAuthenticated();
}

bool SocialManager::isGameCenterAuthenticated() {
    return IsGameCenterSupported() && GameCenterManager::GetInstance()->isPlayerLoggedIn();
}

bool SocialManager::isGameCenterFullyAuthenticated() {
    return IsGameCenterSupported() && GameCenterManager::GetInstance()->isFullyAuthenticated();
}

bool SocialManager::isSecondarySocialAuthenticated() {
    if (isGameCenterAuthenticated()) return true;
    return PlayGamesManager::IsSupported() && isPlayGamesAuthenticated();
}

bool SocialManager::isSecondarySocialFullyAuthenticated() {
    if (isGameCenterFullyAuthenticated()) return true;
    return PlayGamesManager::IsSupported() && isPlayGamesFullyAuthenticated();
}

bool SocialManager::isAnySocialFrameworkAuthenticated() {
    return (IsFacebookSupported() && isFacebookAuthenticated()) || isGameCenterAuthenticated() ||
           isPlayGamesAuthenticated();
}

bool SocialManager::isAnySocialFrameworkFullyAuthenticated() {
    return (IsFacebookSupported() && isFacebookFullyAuthenticated()) || isGameCenterFullyAuthenticated() ||
           isPlayGamesFullyAuthenticated();
}

// The server alone counts for nothing: signed in there without a network gives
// `kSocialStatusNoNetwork`. Server and secondary without Facebook give
// `kSocialStatusServerAndSecondary`.
SocialStatus SocialManager::StatusOf(bool server, bool social, bool secondary) {
    if (!social && !secondary) return kSocialStatusNoNetwork;
    if (server) {
        if (social && secondary) return kSocialStatusAll;
        return social ? kSocialStatusServerAndSocial : kSocialStatusServerAndSecondary;
    }
    if (social && secondary) return kSocialStatusSocialAndSecondary;
    return social ? kSocialStatusSocialOnly : kSocialStatusSecondaryOnly;
}

SocialStatus SocialManager::getCurrentSocialStatus() {
    const bool secondary = IsGameCenterSupported() ? isGameCenterFullyAuthenticated() : isPlayGamesFullyAuthenticated();
    return StatusOf(ServerSignedIn(), isFacebookFullyAuthenticated(), secondary);
}

// --- Callbacks ---

void SocialManager::addAuthenticationCallback(const void* owner, AuthenticationCallback callback) {
    if (!callback) return;
    // An owner may hold several callbacks, called in the order added. One added during a delivery
    // waits for the next, as the running delivery has taken the earlier ones with it.
    mAuthenticationCallbacks[owner].push_back(std::move(callback));
}

void SocialManager::removeAuthenticationCallback(const void* owner) {
    mAuthenticationCallbacks.erase(owner);
    for (Delivery* delivery = mpDelivery; delivery; delivery = delivery->outer) {
        delivery->callbacks.erase(owner);
        // The owner being served has already left the map, so this flag is what stops its
        // remaining callbacks.
        if (delivery->owner == owner) delivery->ownerRemoved = true;
    }
}

void SocialManager::notifyAuthenticationCallbacks() {
    Delivery delivery;
    delivery.callbacks = std::move(mAuthenticationCallbacks);
    mAuthenticationCallbacks.clear();
    delivery.outer = mpDelivery;
    mpDelivery = &delivery;
    // Read once, so every callback of this delivery gets the same status even if an earlier one
    // signs out.
    const SocialStatus status = getCurrentSocialStatus();
    // Only the delivery on the stack is read from here: a callback may destroy an owner, or the manager.
    while (!delivery.callbacks.empty()) {
        // Extracting the node keeps the running function alive when its owner is removed during
        // the call.
        auto node = delivery.callbacks.extract(delivery.callbacks.begin());
        delivery.owner = node.key();
        delivery.ownerRemoved = false;
        for (const AuthenticationCallback& callback : node.mapped()) {
            if (delivery.ownerRemoved || delivery.managerGone) break;
            callback(status);
        }
    }
    if (!delivery.managerGone) mpDelivery = delivery.outer;
}

// --- Passes ---

SocialManager* SocialManager::Holder(const PassTicket& ticket) {
    SocialManager* self = spInstance;
    // An answer to pass 3 arriving in pass 4 fails on the number. The number stays the same after
    // a pass ends, so the in-progress flag rejects answers that come between passes.
    if (self != ticket.manager || self->mGeneration != ticket.generation || self->mPass != ticket.pass ||
        !self->mbAuthenticationInProgress)
        return nullptr;
    return self;
}

// A second pass is refused, not queued. The raised number makes tickets of earlier passes stop
// matching.
bool SocialManager::beginPass() {
    if (mbAuthenticationInProgress) return false;
    mbAuthenticationInProgress = true;
    mbFacebookLoginPending = false;
    mbSecondaryLoginPending = false;
    ++mPass;
    return true;
}

// The answer's bool is ignored: a refusal moves the pass on like a success, and the final status
// is read from the networks. The ticket is captured instead of `this`, which a log-in slot may
// outlive.
std::function<void(bool)> SocialManager::completion(bool SocialManager::*pending, bool SocialManager::*other,
                                                    Continuation then) const {
    return [passTicket = ticket(), pending, other, then](bool) {
        SocialManager* self = Holder(passTicket);
        if (!self || !(self->*pending)) return;  // an old log-in slot called again
        self->*pending = false;
        self->onNetworkAnswered(self->*other, then);
    };
}

void SocialManager::startFacebookStep(bool silent, Continuation then) {
    if (!IsFacebookSupported()) return;
    FacebookManager* facebook = FacebookManager::GetInstance();
    if (facebook->isUserLoggedIn() && facebook->isFullyAuthenticated()) return;
    // Set before the call, as an unreachable host answers inside it and an answer whose flag is
    // down is dropped. The returns above leave it down, so the pass does not wait for Facebook.
    mbFacebookLoginPending = true;
    auto done = completion(&SocialManager::mbFacebookLoginPending, &SocialManager::mbSecondaryLoginPending, then);
    if (silent)
        facebook->silentLogIn(done);
    else
        facebook->logInWithUI(done);
}

void SocialManager::startSecondaryStep(bool silent, SecondarySocialType type, Continuation then) {
    // `kSecondarySocialAny` means Game Center where supported and Play Games otherwise, not both;
    // a request for Game Center does not fall through to Play Games.
    if ((type == kSecondarySocialAny || type == kSecondarySocialGameCenter) && IsGameCenterSupported()) {
        // The other platform's service never answers here; kept so a pass behaves alike on both.
        GameCenterManager* gameCenter = GameCenterManager::GetInstance();
        if (gameCenter->isPlayerLoggedIn() && gameCenter->isFullyAuthenticated()) return;
        mbSecondaryLoginPending = true;
        if (silent)
            gameCenter->silentLogIn([](bool) {});
        else
            gameCenter->logInWithUI([](bool) {});
        return;
    }
    if (!IsPlayGamesSupported() || type == kSecondarySocialGameCenter) return;
    PlayGamesManager* playGames = PlayGamesManager::GetInstance();
    if (playGames->isPlayerLoggedIn() && playGames->isFullyAuthenticated()) return;
    mbSecondaryLoginPending = true;
    auto done = completion(&SocialManager::mbSecondaryLoginPending, &SocialManager::mbFacebookLoginPending, then);
    if (silent)
        playGames->silentLogIn(done);
    else
        playGames->logIn(done);
}

void SocialManager::onNetworkAnswered(bool otherPending, Continuation then) {
    // An unreachable host answers while the pass is still starting its sign-ins: the pass carries itself on.
    if (mbStartingSteps) {
        mbAnsweredWhileStarting = true;
        return;
    }
    // In a joint pass with the server, Facebook's answer does nothing here while Play Games is
    // pending; the Play Games answer then starts the server step. `kServer` goes on without
    // looking at the other flag.
    if (then == Continuation::kServer || !otherPending) {
        if (then == Continuation::kEndWhenOtherDone)
            endPass();
        else
            startServerStep();
    }
}

void SocialManager::startServerStep() {
    // The server's verdict is not used: a failed sign-in ends the pass too and shows in the
    // status.
    ServerManager::GetInstance()->onSocialFrameworkStatusChanged([passTicket = ticket()](bool) {
        if (SocialManager* self = Holder(passTicket)) self->endPass();
    });
}

void SocialManager::endPass() {
    // Lowered before the delivery, so a callback can start the next pass. No member may be used
    // after the delivery, since a callback may have deleted the manager.
    mbAuthenticationInProgress = false;
    notifyAuthenticationCallbacks();
}

bool SocialManager::runPass(bool withServer, const std::function<void()>& startSteps) {
    if (!beginPass()) return false;
    mbStartingSteps = true;
    mbAnsweredWhileStarting = false;
    startSteps();
    mbStartingSteps = false;
    if (mbFacebookLoginPending || mbSecondaryLoginPending) return true;
    // With the server signed in and no network having answered, nothing has changed: the pass ends
    // at once, and its callbacks run before this returns.
    if (withServer && (mbAnsweredWhileStarting || !ServerSignedIn()))
        startServerStep();
    else
        endPass();
    return true;
}

bool SocialManager::performSocialServerAuthentication(bool silentSocial, bool silentSecondary,
                                                      SecondarySocialType type) {
    return runPass(true, [&] {
        startFacebookStep(silentSocial, Continuation::kServerWhenOtherDone);
        startSecondaryStep(silentSecondary, type, Continuation::kServerWhenOtherDone);
    });
}

bool SocialManager::performFacebookServerAuthentication(bool silent) {
    return runPass(true, [&] { startFacebookStep(silent, Continuation::kServer); });
}

bool SocialManager::performSecondarySocialServerAuthentication(bool silent, SecondarySocialType type) {
    return runPass(true, [&] { startSecondaryStep(silent, type, Continuation::kServer); });
}

// Leaves the server alone: the pass ends once no network is pending, and the status reports the
// server's sign-in as it stands.
bool SocialManager::performSocialAuthentication(bool silentSocial, bool silentSecondary, SecondarySocialType type) {
    runPass(false, [&] {
        startFacebookStep(silentSocial, Continuation::kEndWhenOtherDone);
        startSecondaryStep(silentSecondary, type, Continuation::kEndWhenOtherDone);
    });
    return false;
}

// --- Sign-outs ---

void SocialManager::deauthenticateFacebook() {
    FacebookManager::GetInstance()->logOut();
    ServerManager::GetInstance()->onSocialFrameworkStatusChanged(ServerManager::AuthenticationCallback());
}

void SocialManager::deauthenticatePlayGames() {
    PlayGamesManager::GetInstance()->logOut();
    ServerManager::GetInstance()->onSocialFrameworkStatusChanged(ServerManager::AuthenticationCallback());
    ENGINE_LOG(kTag, "Deauthenticated play games");
    sendEvent(new VRNEvent("", kVRNEventPlayGamesDeauthenticated));
    const Settings* settings = Settings::GetInstance();
    // Only a storage of 2 toggles the save source, after the log-out and event calls; other values
    // or missing settings leave it alone.
    if (settings && settings->meSelectedSaveStorage == 2) {
        if (CloudSaveManager* store = CloudSaveManager::GetInstance()) store->toggleSaveSource(true);
    }
}
