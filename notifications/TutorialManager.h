#pragma once
// The player of scripted tutorials, as far as the loading steps need it: its life cycle. Its
// creation would load "tutorialManager.vrn"; the tutorials come with their own screens, and until
// then the manager holds no state.

class TutorialManager {
public:
    static constexpr const char* kDocumentName = "tutorialManager.vrn";

    /// Makes the instance when there is none; returns it.
    static TutorialManager* Create();
    /// Null before Create and after Cleanup.
    static TutorialManager* GetInstance() { return spInstance; }
    static void Cleanup();

private:
    TutorialManager() = default;
    static TutorialManager* spInstance;
};
