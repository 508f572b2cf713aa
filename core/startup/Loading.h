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

    /// Destroys the player-state managers and re-creates the event bus.
    static void CleanupAllDynamics();
    static void CleanupAllStatics();
    static void PrintStatus();

    /// The atlas files of each group, in loading order.
    static const char* const kGlobalAtlases[4];
    static const char* const kBackgroundAtlas;
    static const char* const kAdditionalAtlases[10];

    /// All nine flags back to false (a fresh process; tests that launch twice use it).
    static void ResetFlags();
};
