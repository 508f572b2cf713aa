/*
 * Shows two logos in turn on a white layer, then hands over to the main menu. Each stage schedules
 * the next as a delayed call on the scene itself, not on the logo, so removing a sprite leaves the
 * chain running. mpLogo follows the current sprite, which the scene holds as a child.
 */
#include "core/startup/SplashScreenScene.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "menus/MainMenuScene.h"

using namespace engine;

SplashScreenScene* SplashScreenScene::create() {
    auto* scene = new SplashScreenScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    // Not yet autoreleased at this point, so it is deleted directly.
    delete scene;
    return nullptr;
}

bool SplashScreenScene::init() {
    if (!Scene::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    addChild(LayerColor::create(Color4B(255, 255, 255, 255), win.width, win.height));

    mpLogo = Sprite::create(kPublisherLogo);
    if (!mpLogo) return false;
    mpLogo->setPosition(win.width / 2.f, win.height / 2.f);
    addChild(mpLogo);
    // The fade ends at 0.7 + 0.3 = 1.0 s, just when ChangeTexture is due.
    mpLogo->runAction(
        Spawn::create(ScaleTo::create(1.0f, 1.2f), Sequence::create(DelayTime::create(0.7f), FadeOut::create(0.3f))));

    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { ChangeTexture(); })));
    return true;
}

void SplashScreenScene::ChangeTexture() {
    if (mpLogo) {
        mpLogo->removeFromParentAndCleanup(true);
        mpLogo = nullptr;
    }
    Size win = Director::getInstance()->getWinSize();
    mpLogo = Sprite::create(kMakerLogo);
    // Without this logo the white layer stays bare, and the menu is still scheduled below.
    if (mpLogo) {
        mpLogo->setPosition(win.width / 2.f, win.height / 2.f);
        mpLogo->setOpacity(0);
        addChild(mpLogo);
        // The fades take 0.24 + 0.72 + 0.36 = 1.32 s, inside the 1.4 s before ChangeScene.
        mpLogo->runAction(
            Spawn::create(ScaleTo::create(1.2f, 1.2f),
                          Sequence::create(FadeIn::create(0.24f), DelayTime::create(0.72f), FadeOut::create(0.36f))));
    }
    runAction(Sequence::create(DelayTime::create(1.4f), CallFunc::create([this] { ChangeScene(); })));
}

void SplashScreenScene::ChangeScene() {
    MainMenuScene* menu = MainMenuScene::create(true);
    if (!menu) {
        log("SplashScreenScene", LogLevel::Error,
            "SplashScreenScene::ChangeScene - the main menu could not be created");
        return;
    }
    Director::getInstance()->replaceScene(menu);
}
