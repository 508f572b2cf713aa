#pragma once
// The bottom bar suites' set-up: a running test scene (bus, settings, notification queue), the
// sample world's data, a fresh profile with village 1 current, the texts, the atlases the bar
// draws, and builders that stand in for the shop, store and almanac popups.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/startup/Loading.h"
#include "data/Config.h"
#include "harness/SampleGameData.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "menus/BottomBarButtonSprite.h"
#include "menus/BottomMenuBar.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "shop/ShopPopup.h"
#include "tests/core/SceneTestSupport.h"
#include "village/definition/VillageDefinition.h"

namespace bottombartest {

/// A shop that changes its tab as the real one does: a request for the shown tab is refused.
class TestShop : public ShopPopup {
public:
    static TestShop* create(SRScene* scene, ShopMode mode) {
        auto* shop = new TestShop(scene, mode);
        shop->init();
        shop->setContentSize(engine::Size(400.f, 300.f));
        shop->autorelease();
        return shop;
    }

private:
    TestShop(SRScene* scene, ShopMode mode) : ShopPopup(scene, mode) {}
};

/// The test scene whose shop requests, while a shop is open, go to the real factory, which
/// changes the open shop's tab.
class BarScene : public scenetest::TestScene {
public:
    static BarScene* create(SceneType type) { return Started(new BarScene(type)); }

protected:
    explicit BarScene(SceneType type) : TestScene(type) {}
    SRPopup* BuildPopup(SRPopupType type, PopupData* payload, std::optional<bool>& answer) override {
        if (type == kSRPopupTypeVillageShop && GetPopupFromStack(kSRPopupTypeVillageShop))
            return SRScene::BuildPopup(type, payload, answer);
        return TestScene::BuildPopup(type, payload, answer);
    }
};

/// Pulse announcements: each entry is +value for 225 and -value for 226.
class PulseLog : public VRNEventListener {
public:
    PulseLog() { RegisterEvents(); }
    bool HandleEvent(const VRNEvent* event) override {
        auto* data = event->GetDataAs<VRNEventData<int>>();
        const int value = data ? data->value : 0;
        mvHeard.push_back(event->GetType() == kVRNEventBottomBarButtonStartedPulsating ? value : -value);
        return false;
    }
    void RegisterEvents() override {
        registerListener(this, kVRNEventBottomBarButtonStartedPulsating);
        registerListener(this, kVRNEventBottomBarButtonStoppedPulsating);
    }
    std::vector<int> take() {
        std::vector<int> out;
        out.swap(mvHeard);
        return out;
    }
    std::vector<int> mvHeard;
};

class BottomBarTest : public ::testing::Test {
protected:
    explicit BottomBarTest(SceneType type = kSceneTypeVillage) {
        // The fixture's bus, settings and queue, with this scene in place of its own.
        mpScene = BarScene::create(type);
        harness().runScene(mpScene);
        Loading::sbSaveInitialized = true;
        mpConfig = testsupport::LoadSampleGameData({"Atlases/gui.plist", "Atlases/Animations_Village.plist"});
        mpVillage = mpConfig->GetVillageDefinition(1);
        mpVillage->PrepareResourceMap();
        profile()->CurrentVillage = 1;
        profile()->CurrentVillageDefinition = mpVillage;
        profile()->InAppsUnlocked = true;
        profile()->SharingUnlocked = true;
        scene()->mmBuilders[kSRPopupTypeVillageShop] = [this](scenetest::TestScene* s, PopupData* data) -> SRPopup* {
            ++miShopRequests;
            auto* request = dynamic_cast<VillageShopPopupData*>(data);
            if (!request || mbRefuseShop) return nullptr;
            miLastSuggestion = request->miSuggestedEntityId;
            return TestShop::create(s, request->meMode);
        };
        for (SRPopupType type : {kSRPopupTypeInApps, kSRPopupTypeAlmanac})
            scene()->mmBuilders[type] = [type](scenetest::TestScene* s, PopupData*) -> SRPopup* {
                return scenetest::TestPopup::create(s, type);
            };
    }
    ~BottomBarTest() override {
        BottomMenuBar::svPrevPossibleBuildings.clear();
        BottomMenuBar::svPrevPossibleTools.clear();
        BottomMenuBar::svPrevPossibleWorkers.clear();
        BottomMenuBar::svPrevPuzzlesThatCanBeResearched.clear();
        testsupport::UnloadSampleGameData();
        Loading::sbSaveInitialized = false;
    }

    BarScene* scene() const { return mpScene; }
    testsupport::EngineHarness& harness() { return mFixture.harness(); }
    static Profile* profile() { return Profile::GetInstance(); }
    LandDefinition* land() const { return mpConfig->GetLandDefinition(1); }

    BottomMenuBar* AddBar(BottomMenuBarMode mode, int coppa = 1) {
        Settings::GetInstance()->meCoppaMode = coppa;
        VillageDefinition* village = mode == kBottomMenuBarModeKingdom ? nullptr : mpVillage;
        LandDefinition* l = mode == kBottomMenuBarModeKingdom ? land() : nullptr;
        BottomMenuBar* bar = scene()->AddBottomMenuBar(mode, village, l);
        harness().step();
        return bar;
    }
    /// A tap on the button as a player gives it: the menu's press and release.
    static void Tap(BottomBarButtonSprite* button) {
        ASSERT_NE(button, nullptr);
        button->activate();
    }
    /// The shop's shown tab through the shop the test scene built, or 0 without one.
    int ShownShopTab() const {
        auto* shop = dynamic_cast<ShopPopup*>(scene()->GetPopupFromStack(kSRPopupTypeVillageShop));
        return shop ? shop->GetMode() : 0;
    }
    /// A test popup pushed and shown at once as the factory does, past the admission rules.
    SRPopup* Push(SRPopupType type, bool disablesBeneath = true, bool shadow = false) {
        scenetest::TestPopup* popup = scenetest::TestPopup::create(mpScene, type);
        popup->mbDisablesPopupBeneath = disablesBeneath;
        popup->mbUsesShadow = shadow;
        scenetest::PushShown(mpScene, popup);
        return popup;
    }
    void Settle(float seconds = 0.5f) { harness().runFor(seconds); }

    scenetest::SceneFixture mFixture;
    BarScene* mpScene = nullptr;
    Config* mpConfig = nullptr;
    VillageDefinition* mpVillage = nullptr;
    int miShopRequests = 0;
    int miLastSuggestion = -2;
    bool mbRefuseShop = false;
};

}  // namespace bottombartest
