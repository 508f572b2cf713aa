#pragma once
// The options suites' common set-up: a plain main menu with the game's atlases, texts, audio,
// settings and a profile; social services as a test sets them (none at the start); and helpers to
// reach the controls of the options popup's pages.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/startup/Loading.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "harness/EngineHarness.h"
#include "harness/SocialServices.h"
#include "menus/MainMenuScene.h"
#include "menus/OptionsPopup.h"
#include "platform/social/SocialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "ui/SRButton.h"
#include "ui/VRNToggle.h"

namespace optionstest {

class OptionsTest : public ::testing::Test {
protected:
    OptionsTest() {
        Loading::ResetFlags();
        Loading::StartupInitialization();
        Loading::sbSaveInitialized = true;
        Profile::Create();
        SocialManager::Create();
        mpMenu = MainMenuScene::create(false);
        mHarness->runScene(mpMenu);
    }
    ~OptionsTest() override {
        engine::Director::getInstance()->getScheduler()->removeAllFunctionsToBePerformedInMainThread();
        testsupport::TearDownLaunch();
        mHarness.reset();
    }

    OptionsPopup* open() {
        EXPECT_TRUE(mpMenu->TryToAddPopup(kSRPopupTypeOptions, nullptr, false));
        mHarness->runFor(0.5f);
        return dynamic_cast<OptionsPopup*>(mpMenu->GetPopupFromStack(kSRPopupTypeOptions));
    }
    void closeAll() {
        mpMenu->RemoveAllPopups();
        mHarness->runFor(0.5f);
    }

public:
    /// The settings document as the store holds it.
    static std::string storedSettings() {
        return CloudSaveManager::GetInstance()->readSettings(Settings::kDocumentName);
    }

    /// The items of the page menu of the given kind, in the order they were added.
    template <typename Item>
    static std::vector<Item*> itemsOf(const OptionsPopup* popup) {
        std::vector<Item*> items;
        if (!popup->GetPageMenu()) return items;
        for (engine::Node* child : popup->GetPageMenu()->getChildren())
            if (auto* item = dynamic_cast<Item*>(child)) items.push_back(item);
        return items;
    }
    /// The page button whose text is `text`, or null.
    static SRButton* buttonWithText(const OptionsPopup* popup, const std::string& text) {
        for (SRButton* button : itemsOf<SRButton>(popup))
            if (button->GetLabel() && button->GetLabel()->getString() == text) return button;
        return nullptr;
    }
    /// The labels that are direct children of `node` and show `text`.
    static std::vector<engine::Label*> labelsWithText(engine::Node* node, const std::string& text) {
        std::vector<engine::Label*> labels;
        for (engine::Node* child : node->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label && label->getString() == text) labels.push_back(label);
        }
        return labels;
    }
    /// Steps frames (at most 10 s) until the clouds of a storage switch have built the new main menu.
    MainMenuScene* stepUntilTheMenuRestarts() {
        for (int frame = 0; frame < 600; ++frame) {
            auto* clouds = dynamic_cast<TransitionDeferredLoad*>(engine::Director::getInstance()->getRunningScene());
            if (clouds && clouds->GetNewScene()) return dynamic_cast<MainMenuScene*>(clouds->GetNewScene());
            mHarness->step();
        }
        return nullptr;
    }
    static engine::Vec2 worldCentre(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
    }

protected:
    /// Unsupported until a test attaches the Java host layer.
    testsupport::SocialServices mSocial{false};
    std::unique_ptr<testsupport::EngineHarness> mHarness = std::make_unique<testsupport::EngineHarness>();
    MainMenuScene* mpMenu = nullptr;
};

}  // namespace optionstest
