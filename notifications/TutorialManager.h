#pragma once
// The player of scripted tutorials, as far as the loading steps and the boards need it: its life
// cycle and the queries and requests of the scenes. Its creation would load "tutorialManager.vrn";
// the tutorials come with their own screens, and until then none plays: a request is recorded, and
// nothing counts as played.

#include <vector>

class SRScene;

class TutorialManager {
public:
    static constexpr const char* kDocumentName = "tutorialManager.vrn";

    /// Makes the instance when there is none; returns it.
    static TutorialManager* Create();
    /// Null before Create and after Cleanup.
    static TutorialManager* GetInstance() { return spInstance; }
    static void Cleanup();

    /// The tutorial playing, -1 when none.
    int GetCurrentTutorial() const { return -1; }
    bool wasTutorialAlreadyPlayed(int /*type*/) const { return false; }
    void tryToPlayTutorial(SRScene* /*scene*/, int type) { mvRequested.push_back(type); }
    void resumeTutorial(SRScene* /*scene*/) {}
    /// The requests so far, in order.
    const std::vector<int>& GetRequestedTutorials() const { return mvRequested; }

private:
    TutorialManager() = default;
    static TutorialManager* spInstance;
    std::vector<int> mvRequested;
};
