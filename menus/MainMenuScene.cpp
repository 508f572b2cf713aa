#include "menus/MainMenuScene.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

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
    engine::log("MainMenuScene", engine::LogLevel::Info, "MainMenuScene::init startupChain=%d",
                runStartupChain ? 1 : 0);
    return true;
}

void MainMenuScene::onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) {
    if (key != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    SRScene::onBackButtonPressed(event);
}
