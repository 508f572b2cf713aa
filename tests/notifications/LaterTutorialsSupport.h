#pragma once
// The later tutorials' fixture: the real manager, notification queue and book over the sample world,
// its villages and kingdom map run by the harness, with village 1's first tutorials behind the player.

#include <gtest/gtest.h>

#include "almanac/Almanac.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/PopupData.h"
#include "data/Config.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/DialogTaps.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "menus/BottomMenuBar.h"
#include "tests/notifications/TutorialScriptsSupport.h"
#include "ui/popups/SRPopup.h"

namespace tutorialtest {

inline constexpr const char* kPastVillageOne =
    "{\"mmTutorialPlaysCounts\": [[1, 1], [2, 1], [5, 1], [12, 1], [23, 1], [24, 1]]}";

inline void Send(VRNEventType type, IVRNEventData* data = nullptr) { sendEvent(new VRNEvent("test", type, data)); }

// A popup of a type the tests need only as an event's payload.
struct StandIn : SRPopup {
    StandIn(SRScene* scene, int type) : SRPopup(scene, static_cast<SRPopupType>(type)) {}
    void SetInputEnabled(bool) override {}
};

class LaterTutorialsTest : public TutorialScriptsTest {
protected:
    LaterTutorialsTest() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/land_01.plist");
        Played(kPastVillageOne);
        // Only the tiles a test unlocks count.
        Profile::GetInstance()->UnlockedPuzzles.clear();
    }
    ~LaterTutorialsTest() override {
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("Atlases/land_01.plist");
    }
    /// Village `id` with its notifications answered, its popups closed and nothing current.
    engine::RefPtr<VillageScene> QuietVillage(int id = 1) {
        auto scene = Enter(id);
        Quiet(scene.get());
        return scene;
    }
    void Quiet(SRScene* scene) {
        testsupport::answerDialogs(harness, scene);
        for (int most = 10; scene->GetTopmostPopup() && most > 0; --most) {
            scene->TryToDestroyPopup(scene->GetTopmostPopup()->mePopupType);
            harness.runFor(0.5f);
        }
        if (current() != kTutorialNone) mpTutorials->cancelPlayingCurrentTutorial();
    }
    /// The kingdom map in place of the running scene, past its entry.
    engine::RefPtr<KingdomScene> Kingdom() {
        Leave();
        engine::RefPtr<KingdomScene> scene(KingdomScene::create());
        harness.runScene(scene.get());
        harness.runFor(1.5f);
        return scene;
    }
    static LandSave* Land() { return Config::GetInstance()->GetLandDefinition(1)->GetLandSave(); }
    /// The player's book over the scene, at `mode`; null when it did not open.
    Almanac* OpenBook(SRScene* scene, AlmanacMode mode = kAlmanacModeEncyclopedia) {
        Profile* profile = Profile::GetInstance();
        for (AlmanacMode tab : {kAlmanacModeEncyclopedia, kAlmanacModeBadges, kAlmanacModeAchievements})
            profile->SetAlmanacTabAs(tab, kAlmanacFlagUnlocked, true, false);
        profile->LastAlmanacMode = mode;
        scene->TryToAddPopup(kSRPopupTypeAlmanac, new AlmanacPopupData(nullptr, scene->GetCurrentVillageDefinition()),
                             false);
        harness.runFor(0.6f);
        return dynamic_cast<Almanac*>(scene->GetPopupFromStack(kSRPopupTypeAlmanac));
    }
    void CloseBook(SRScene* scene) {
        scene->TryToDestroyPopup(kSRPopupTypeAlmanac);
        harness.runFor(0.6f);
    }
    /// Whether the bottom bar forces a tap on its almanac button.
    static bool Forced() {
        const BottomMenuBar* bar = BottomMenuBar::spInstance;
        return bar && bar->GetForcingListener();
    }
};

}  // namespace tutorialtest
