#pragma once
// Doubles for the base scene's tests: a scene whose factory can be handed builders per popup type,
// a popup that records its input and touches, payloads that count their deletion, and a bus
// recorder of popup events.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/PopupData.h"
#include "core/scene/SRScene.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "harness/EngineHarness.h"
#include "notifications/PNManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Settings.h"
#include "ui/popups/SRPopup.h"

namespace scenetest {

/// A popup of any type: a framed panel of 400 x 300 points that counts the touches it receives.
class TestPopup : public SRPopup {
public:
    static TestPopup* create(SRScene* scene, SRPopupType type, engine::Size size = {400.f, 300.f}) {
        auto* popup = new TestPopup(scene, type);
        popup->init();
        popup->setContentSize(size);
        popup->autorelease();
        return popup;
    }
    void SetInputEnabled(bool enabled) override {
        mbInputEnabled = enabled;
        SetOnTouchEventsEnabled(enabled, 0);
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        ++miTouches;
        return true;
    }
    int miTouches = 0;

protected:
    TestPopup(SRScene* scene, SRPopupType type) : SRPopup(scene, type) {}
};

/// A scene whose factory answers chosen types with the given builders and leaves the rest to the
/// real factory.
class TestScene : public SRScene {
public:
    using Builder = std::function<SRPopup*(TestScene*, PopupData*)>;

    static TestScene* create(SceneType type = kSceneTypeKingdom) { return Started(new TestScene(type)); }

    VillageDefinition* GetCurrentVillageDefinition() const override { return nullptr; }
    void SetInputEnabled(bool enabled) override {
        mbInputEnabled = enabled;
        mvInputChanges.push_back(enabled);
    }
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override {
        if (key != engine::EventKeyboard::KeyCode::KEY_BACK) return;
        mvBackAnswers.push_back(onBackButtonPressed(event));
    }

    bool CanShowNotification(NotificationType type) override { return msRefusedNotifications.count(type) == 0; }
    /// The notification types this scene does not take, as the kingdom refuses the taxes notices.
    std::set<int> msRefusedNotifications;

    /// Builds a TestPopup for the type with the factory's shadow choice.
    void BuildTestPopupsFor(std::initializer_list<SRPopupType> types, bool shadow = false) {
        for (SRPopupType type : types)
            mmBuilders[type] = [type, shadow](TestScene* scene, PopupData*) {
                SRPopup* popup = TestPopup::create(scene, type);
                popup->mbUsesShadow = shadow;
                return popup;
            };
    }

    std::map<SRPopupType, Builder> mmBuilders;
    bool mbInputEnabled = true;
    std::vector<bool> mvInputChanges;
    std::vector<bool> mvBackAnswers;
    using SRScene::mbCanShowNotifications;
    using SRScene::miShadowUsers;

protected:
    explicit TestScene(SceneType type) : SRScene(type) {}
    /// A new scene of this class or one derived from it, initialised, listening and autoreleased;
    /// nullptr if it fails to initialise.
    template <class Scene>
    static Scene* Started(Scene* scene) {
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->RegisterEvents();
        scene->autorelease();
        return scene;
    }
    SRPopup* BuildPopup(SRPopupType type, PopupData* payload, std::optional<bool>& answer) override {
        auto it = mmBuilders.find(type);
        if (it == mmBuilders.end()) return SRScene::BuildPopup(type, payload, answer);
        SRPopup* popup = it->second(this, payload);
        if (popup) {
            const engine::Size win = engine::Director::getInstance()->getWinSize();
            popup->setAnchorPoint(0.5f, 0.5f);
            popup->setPosition(win.width / 2.f, win.height / 2.f);
            SetInputEnabled(false);
        }
        return popup;
    }
};

/// Puts the popup on the scene's stack by hand, as the factory does, and shows it at once.
inline void PushShown(SRScene* scene, SRPopup* popup) {
    scene->GetPopupsParent()->addChild(
        popup, SRScene::kPopupBaseZOrder + SRScene::kPopupZOrderStep * scene->GetNumberOfActivePopups(),
        SRScene::kPopupTag);
    scene->AddPopupToStack(popup);
    popup->ShowPopup(0.f);
}

/// Counts how often payloads of this class were deleted.
class CountingPayload : public PopupData {
public:
    explicit CountingPayload(int* deletions) : mpDeletions(deletions) {}
    ~CountingPayload() override { ++*mpDeletions; }
    int* mpDeletions;
};

class CountingVillagePayload : public VillagePopupData {
public:
    CountingVillagePayload(int* deletions, VillageDefinition* village)
        : VillagePopupData(0, village, false), mpDeletions(deletions) {}
    ~CountingVillagePayload() override { ++*mpDeletions; }
    int* mpDeletions;
};

/// Records the bus events of the given kinds: the kind and, for popup events, the popup's type.
class EventRecorder : public VRNEventListener {
public:
    struct Entry {
        VRNEventType type;
        SRPopupType popupType;
        SRPopup* popup;
    };
    explicit EventRecorder(std::vector<VRNEventType> types) : mvTypes(std::move(types)) { RegisterEvents(); }
    bool HandleEvent(const VRNEvent* event) override {
        SRPopup* popup = nullptr;
        if (auto* data = event->GetDataAs<VRNEventData<SRPopup*>>()) popup = data->value;
        mvEntries.push_back({event->GetType(), popup ? popup->mePopupType : kSRPopupTypeNone, popup});
        return false;
    }
    void RegisterEvents() override {
        for (VRNEventType type : mvTypes) registerListener(this, type);
    }
    size_t count(VRNEventType type) const {
        size_t n = 0;
        for (const Entry& e : mvEntries) n += e.type == type ? 1 : 0;
        return n;
    }
    std::vector<VRNEventType> types() const {
        std::vector<VRNEventType> out;
        for (const Entry& e : mvEntries) out.push_back(e.type);
        return out;
    }
    std::vector<VRNEventType> mvTypes;
    std::vector<Entry> mvEntries;
};

/// The engine, the bus, the settings and an empty notification queue, with a running TestScene.
class SceneFixture {
public:
    explicit SceneFixture(SceneType type = kSceneTypeKingdom) {
        VRNEventManager::Create();
        Settings::Create();
        PNManager::Create();
        mpScene = TestScene::create(type);
        mHarness->runScene(mpScene);
    }
    ~SceneFixture() {
        // Leaving the scene opens the save store's scene-transition transaction; it must not stay
        // open for the next test.
        mHarness.reset();
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        if (store->isSceneTransitionTransactionInProgress()) store->finishSceneTransitionTransaction();
        PNManager::Cleanup();
        Settings::Cleanup();
        VRNEventManager::Cleanup();
    }
    TestScene* scene() const { return mpScene; }
    testsupport::EngineHarness& harness() { return *mHarness; }

    /// Pushes a TestPopup of the type by hand, as the factory does, and shows it at once.
    TestPopup* Push(SRPopupType type) {
        TestPopup* popup = TestPopup::create(mpScene, type);
        PushShown(mpScene, popup);
        return popup;
    }

private:
    std::unique_ptr<testsupport::EngineHarness> mHarness = std::make_unique<testsupport::EngineHarness>();
    TestScene* mpScene = nullptr;
};

}  // namespace scenetest
