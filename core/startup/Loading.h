#pragma once
// The loading steps: static operations that bring the game's services up in a fixed order and
// take them down again. Each step records in a flag of its own that it ran.

#include <functional>

class Loading {
public:
    static bool sbGlobalAtlasesLoaded;
    static bool sbAdditionalAtlasesLoaded;
    static bool sbStaticConfigInitialized;
    static bool sbSaveInitialized;
    static bool sbDynamicConfigInitialized;
    static bool sbSocialInitialized;
    static bool sbNotificationsInitialized;
    static bool sbTermsInitialized;
    static bool sbTrackingInitialized;

    /// Launch: settings, global atlases, static configuration, shaders, event bus, platform managers.
    static void StartupInitialization();
    static void LoadGlobalAtlases();
    static void InitializeStaticConfig();
    static void LoadAdditionalAtlases();
    static void UnloadAdditionalAtlases();

    // The dynamic steps, chained by the main menu behind its loading popup. The save and terms steps
    // wait (for the platform or the player) and call their continuation when done.
    /// Storage choice, cloud sign-in and conflicts, then the save-version check: a save newer than
    /// the game stops the chain at the update message.
    static void InitializeSave(std::function<void()> continuation);
    /// Once per process; waits for the terms answer as long as it takes.
    static void InitializeTerms(std::function<void()> continuation);
    static void InitializeTracking();
    static void InitializeSocial();
    /// The player-state managers with their saved state, then the per-game data.
    static void InitializeDynamicConfig();
    static void InitializeNotifications();

    /// A cloud sign-in that gives no answer for this long (scheduler seconds) counts as failed.
    static constexpr float kCloudSignInTimeout = 30.f;
    /// The game's own page in the platform's app store, opened by the update message.
    static const char* const kGameStorePageURL;

    /// Destroys the player-state managers and re-creates the event bus.
    static void CleanupAllDynamics();
    static void CleanupAllStatics();
    static void PrintStatus();

    /// The atlas files of each group, in loading order.
    static const char* const kGlobalAtlases[4];
    static const char* const kBackgroundAtlas;
    static const char* const kAdditionalAtlases[11];

    /// All nine flags back to false (a fresh process; tests that launch twice use it).
    static void ResetFlags();
};
