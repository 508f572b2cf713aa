#include "menus/MainMenuScene.h"

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "ui/popups/LoadingPopup.h"
#include "ui/popups/SRPopup.h"

MainMenuScene* MainMenuScene::create(bool runStartupChain) {
    auto* scene = new MainMenuScene();
    if (scene->init(runStartupChain)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool MainMenuScene::init(bool runStartupChain) {
    if (!SRScene::init()) return false;
    mbRunStartupChain = runStartupChain;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    addChild(engine::LayerColor::create(engine::Color4B(96, 142, 88, 255), win.width, win.height));
    auto* title = engine::Label::createWithSystemFont("Stonerill 2", "bold", 64.f);
    title->setPosition(win.width / 2.f, win.height * 0.62f);
    title->setTextColor(engine::Color4B(255, 246, 222, 255));
    addChild(title, 1);
    mpMenuContent = title;
    engine::log("MainMenuScene", engine::LogLevel::Info, "MainMenuScene::init startupChain=%d",
                runStartupChain ? 1 : 0);
    if (runStartupChain)
        StartStartupChain();
    else
        ShowMenu();
    return true;
}

void MainMenuScene::StartStartupChain() {
    mpMenuContent->setVisible(false);
    LocalisationManager* texts = LocalisationManager::GetInstance();
    const std::string text = texts ? texts->GetValue("mm_loading") : std::string("mm_loading");
    if (!TryToAddPopup(kSRPopupTypeLoading, new LoadingPopupData(text, nullptr, false, false), false)) {
        // No loading popup to wait for: the steps run at once and the menu shows.
        engine::log("MainMenuScene", engine::LogLevel::Error, "MainMenuScene: no loading popup, loading at once");
        Loading::InitializeSave([] {
            Loading::InitializeTerms([] {
                Loading::InitializeTracking();
                Loading::InitializeSocial();
                Loading::InitializeDynamicConfig();
                Loading::InitializeNotifications();
            });
        });
        ShowMenu();
        return;
    }
    // The scene listens itself (its listener leaves the bus with it): 104 starts the steps, 105 shows the menu.
    mpLoadingPopup = GetTopmostPopup();
    registerListener(this, kVRNEventPopupOpened);
    registerListener(this, kVRNEventPopupClosed);
}

bool MainMenuScene::HandleEvent(const VRNEvent* event) {
    auto* data = event->GetDataAs<VRNEventData<SRPopup*>>();
    const bool ours = mpLoadingPopup && data && data->value == mpLoadingPopup;
    if (ours && event->GetType() == kVRNEventPopupOpened) {
        unregisterListener(this, kVRNEventPopupOpened);
        // The steps may wait (a message, a sign-in): the popup is closed on whatever menu runs then.
        Loading::InitializeSave([] {
            Loading::InitializeTerms([] {
                Loading::InitializeTracking();
                Loading::InitializeSocial();
                Loading::InitializeDynamicConfig();
                Loading::InitializeNotifications();
                if (auto* menu = dynamic_cast<MainMenuScene*>(SRScene::GetRunningSRScene()))
                    menu->TryToDestroyPopup(kSRPopupTypeLoading);
            });
        });
        return false;
    }
    if (ours && event->GetType() == kVRNEventPopupClosed) {
        unregisterListener(this, kVRNEventPopupClosed);
        mpLoadingPopup = nullptr;
        ShowMenu();
        return false;
    }
    return SRScene::HandleEvent(event);
}

void MainMenuScene::ShowMenu() {
    mbMenuShown = true;
    if (mpMenuContent) mpMenuContent->setVisible(true);
}

void MainMenuScene::onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) {
    if (key != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    SRScene::onBackButtonPressed(event);
}
