#pragma once
// The player of scripted tutorials, as far as the loading steps and the HUD need it: its life cycle
// and the requests to play. Its creation would load "tutorialManager.vrn"; the tutorials come with
// their own screens, and until then a request is only recorded and nothing counts as played. A
// dialog asked for through event 65 counts as shown before: its second function runs at once, so
// whatever waits for the dialog goes on.

#include <cstdint>
#include <map>
#include <vector>

#include "core/events/VRNEventListener.h"

enum TutorialType : int32_t {
    kTutorialSecondVillageLevel = 44,  ///< "Village second level gained"
    kTutorialFirstInfluence = 46,
};

class SRScene;

class TutorialManager : public VRNEventListener {
public:
    static constexpr const char* kDocumentName = "tutorialManager.vrn";

    /// Makes the instance when there is none; returns it.
    static TutorialManager* Create();
    /// Null before Create and after Cleanup.
    static TutorialManager* GetInstance() { return spInstance; }
    static void Cleanup();

    /// The tutorial playing, -1 when none.
    int GetCurrentTutorial() const { return -1; }
    /// True once the tutorial's play count is above 0.
    bool wasTutorialAlreadyPlayed(int type) const;
    /// The play count, 0 when absent.
    int getTutorialTypePlayedCount(int type) const;
    /// Plays the tutorial when none plays, else queues it; here the request is recorded, unless
    /// the tutorial was already played.
    void tryToPlayTutorial(SRScene* scene, int type);
    const std::vector<int>& GetRequests() const { return mvRequests; }
    /// Resumes an interrupted tutorial; none can be interrupted yet.
    void resumeTutorial(SRScene* scene) { (void)scene; }

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

private:
    TutorialManager() = default;
    static TutorialManager* spInstance;
    std::vector<int> mvRequests;

public:
    /// Completed plays per type; nothing plays here, so only a loaded or scripted count raises one.
    std::map<int, int> mmTutorialPlaysCounts;
};
