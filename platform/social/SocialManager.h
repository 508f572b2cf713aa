#pragma once
// Coordinates the sign-ins to the social network, the games service and the game server. A pass signs in every
// usable network that is not fully signed in, then tells the server client the social state changed, and ends by
// handing one combined status to every registered callback. Child-protection mode (the settings' `meCoppaMode` 2)
// makes both networks unusable.
//
// The bridges deliver their answers on the main thread, where every caller lives. A completion acts only for the
// instance and the pass that started it: the social network's log-in slot calls its callback again on every later
// host report, and an answer may come after `Cleanup` or a new `Create`.
//
// Authentication callbacks are kept per owner (an address, compared as one) so that a popup that registered some
// can drop all of them from its destructor; owners are called in ascending address order.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

/// The combined state a pass reports: which of server, social network and secondary network are signed in.
enum SocialStatus : int {
    kSocialStatusAll = 0,
    kSocialStatusServerAndSocial = 1,
    kSocialStatusServerAndSecondary = 2,
    kSocialStatusSocialAndSecondary = 3,
    kSocialStatusSocialOnly = 4,
    kSocialStatusSecondaryOnly = 5,
    /// No network, whether or not the server is signed in.
    kSocialStatusNoNetwork = 6,
};

/// The secondary network a pass may sign in.
enum SecondarySocialType : int {
    /// Whichever is supported, the other platform's games service first.
    kSecondarySocialAny = 0,
    kSecondarySocialGameCenter = 1,
    kSecondarySocialPlayGames = 2,
};

class SocialManager {
public:
    using AuthenticationCallback = std::function<void(SocialStatus)>;

    /// The existing instance, or a new idle one.
    static SocialManager* Create();
    /// Null before Create.
    static SocialManager* GetInstance();
    /// Destroys the callbacks without calling them; answers still on their way are ignored.
    static void Cleanup();

    static bool IsFacebookSupported();
    static bool IsPlayGamesSupported();
    /// The other platform's games service: never on this one.
    static bool IsGameCenterSupported();
    static bool IsSecondarySocialSupported();
    static bool IsAnySocialSupported();

    /// A social-network session is logged in (child-protection mode not looked at).
    static bool isFacebookAuthenticated();
    static bool isFacebookFullyAuthenticated();
    /// The games service is supported and its player signed in.
    static bool isPlayGamesAuthenticated();
    static bool isPlayGamesFullyAuthenticated();
    static bool isGameCenterAuthenticated();
    static bool isGameCenterFullyAuthenticated();
    static bool isSecondarySocialAuthenticated();
    static bool isSecondarySocialFullyAuthenticated();
    /// A usable network is logged in.
    static bool isAnySocialFrameworkAuthenticated();
    static bool isAnySocialFrameworkFullyAuthenticated();
    /// Computed now from the server client and the bridges.
    static SocialStatus getCurrentSocialStatus();
    /// The table's value for these three states.
    static SocialStatus StatusOf(bool server, bool social, bool secondary);

    /// An empty callback is ignored; an owner may hold several, called in the order added.
    void addAuthenticationCallback(const void* owner, AuthenticationCallback callback);
    /// Every callback of the owner, also of a delivery under way; nothing for an owner without callbacks.
    void removeAuthenticationCallback(const void* owner);
    bool hasAuthenticationCallbacks(const void* owner) const { return mAuthenticationCallbacks.count(owner) > 0; }
    /// Hands the status to every callback registered so far; those added meanwhile wait for the next pass.
    void notifyAuthenticationCallbacks();

    // Passes: false when one is already running and nothing was started.
    /// The social network, the secondary network, then the server.
    bool performSocialServerAuthentication(bool silentSocial, bool silentSecondary, SecondarySocialType type);
    bool performFacebookServerAuthentication(bool silent);
    bool performSecondarySocialServerAuthentication(bool silent, SecondarySocialType type);
    /// Both networks without the server step; always false.
    bool performSocialAuthentication(bool silentSocial, bool silentSecondary, SecondarySocialType type);

    /// Logs out of the social network and tells the server client.
    void deauthenticateFacebook();
    /// Logs out of the games service, tells the server client, sends 311, and with cloud storage chosen switches
    /// the storage back to the device, which restarts the game behind the clouds.
    void deauthenticatePlayGames();

    bool mbAuthenticationInProgress = false;
    bool mbFacebookLoginPending = false;
    bool mbSecondaryLoginPending = false;

private:
    /// What a completion holds to find out whether it still belongs to the running pass.
    struct PassTicket {
        const SocialManager* manager;
        uint64_t generation;
        uint64_t pass;
    };
    /// The callbacks being delivered, so that an owner removed meanwhile is skipped.
    struct Delivery;
    /// How each network's completion carries the pass on.
    enum class Continuation { kServerWhenOtherDone, kServer, kEndWhenOtherDone };

    SocialManager() = default;
    ~SocialManager();
    bool beginPass();
    PassTicket ticket() const { return {this, mGeneration, mPass}; }
    /// The manager the ticket was issued by while its pass still runs, else null.
    static SocialManager* Holder(const PassTicket& ticket);
    /// A network's answer for this pass: clears its pending flag once and carries the pass on.
    std::function<void(bool)> completion(bool SocialManager::*pending, bool SocialManager::*other,
                                         Continuation then) const;
    void startFacebookStep(bool silent, Continuation then);
    void startSecondaryStep(bool silent, SecondarySocialType type, Continuation then);
    void onNetworkAnswered(bool otherPending, Continuation then);
    void startServerStep();
    void endPass();
    /// Starts the pass's sign-ins; with nothing pending after them, the server step or the end at once.
    bool runPass(bool withServer, const std::function<void()>& startSteps);

    static SocialManager* spInstance;
    static uint64_t sGeneration;
    std::map<const void*, std::vector<AuthenticationCallback>> mAuthenticationCallbacks;
    uint64_t mGeneration = 0;
    uint64_t mPass = 0;
    Delivery* mpDelivery = nullptr;
    bool mbStartingSteps = false;
    bool mbAnsweredWhileStarting = false;
};
