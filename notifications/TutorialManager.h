#pragma once
// The player of scripted tutorials, as far as the loading steps need it: its life cycle. Its
// creation would load "tutorialManager.vrn"; the tutorials come with their own screens, and until
// then the manager holds no state.

class SRScene;

class TutorialManager {
public:
    static constexpr const char* kDocumentName = "tutorialManager.vrn";

    /// Makes the instance when there is none; returns it.
    static TutorialManager* Create();
    /// Null before Create and after Cleanup.
    static TutorialManager* GetInstance() { return spInstance; }
    static void Cleanup();

    /// Nothing is played yet, so no tutorial was.
    bool wasTutorialAlreadyPlayed(int type) const {
        (void)type;
        return false;
    }
    /// Plays the tutorial when none plays, else queues it; the tutorials come with their screens.
    void tryToPlayTutorial(SRScene* scene, int type) {
        (void)scene;
        (void)type;
    }
    /// Resumes an interrupted tutorial; none can be interrupted yet.
    void resumeTutorial(SRScene* scene) { (void)scene; }

private:
    TutorialManager() = default;
    static TutorialManager* spInstance;
};
