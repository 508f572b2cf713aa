// The kingdom's picture for sharing: written under the writable path at 1137 x 768, without the
// bars and the transient marks, with the name banner; the map looks as before afterwards.

#include <gtest/gtest.h>

#include "KingdomTestSupport.h"
#include "core/TimeTestSupport.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "harness/Screenshot.h"
#include "kingdom/KingdomLabel.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandVillage.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "notifications/PNManager.h"
#include "ui/RibbonLabel.h"

namespace {

using kingdomtest::KingdomTest;

class KingdomScreenshotTest : public KingdomTest {
protected:
    void SetUp() override {
        KingdomTest::SetUp();
        PNManager::Create();
    }
    void TearDown() override {
        mpScene = nullptr;
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        PNManager::Cleanup();
        KingdomTest::TearDown();
    }
    timetest::ManagedTime time;
    engine::RefPtr<KingdomScene> mpScene;
};

TEST_F(KingdomScreenshotTest, ThePictureLeavesOutTheHudAndTheMarksAndRestoresThem) {
    save()->setSpotState(1, 8);
    save()->setSpotState(2, 2);
    profile()->KingdomName = "Ashmere";
    mpScene = KingdomScene::create();
    ASSERT_TRUE(mpScene);
    harness.runScene(mpScene.get());
    harness.runFor(1.f);
    LandLayer* l = mpScene->GetLandLayer();
    LandVillage* village = l->getLandVillage(1);
    village->SpawnExclamationMark();
    harness.runFor(0.5f);
    ASSERT_TRUE(village->HasExclamationMarkVisible());
    const size_t children = mpScene->getChildrenCount();
    auto before = testsupport::screenshotRunningScene("kingdom_before_share");

    EXPECT_EQ(mpScene->PrepareSceneScreenshot(), "kingdomSceneScreenshot.jpg");
    EXPECT_EQ(mpScene->getChildrenCount(), children) << "no banner or label left";
    EXPECT_TRUE(village->HasExclamationMarkVisible()) << "the mark shows again";
    if (TopBar* bar = mpScene->GetTopBar()) {
        EXPECT_TRUE(bar->isVisible());
    }
    if (BottomMenuBar* bar = mpScene->GetBottomMenuBar()) {
        EXPECT_TRUE(bar->isVisible());
    }

    engine::Image picture;
    ASSERT_TRUE(
        picture.initWithImageFile(engine::FileUtils::getInstance()->getWritablePath() + "kingdomSceneScreenshot.jpg"));
    ASSERT_EQ(picture.getWidth(), 1137);
    ASSERT_EQ(picture.getHeight(), 768);
    picture.saveToFile(testsupport::testOutputDir() + "kingdom_share.png", engine::Image::Format::PNG, true);
    auto at = [&](int x, int y) {
        const uint8_t* p = &picture.getData()[(static_cast<size_t>(y) * picture.getWidth() + x) * 4];
        return engine::Color4B(p[0], p[1], p[2], 255);
    };
    auto shown = [&](int x, int y) {  // the same point of the window picture, top-down
        const engine::Color4B c = before->readPixel(x, static_cast<int>(before->getHeight()) - 1 - y);
        return engine::Color4B(c.r, c.g, c.b, 255);
    };
    auto near = [](engine::Color4B a, engine::Color4B b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 40;
    };
    const int dx = 0;  // the map from its left edge on
    // The map's plain ground is the same in both; the bottom bar's band is plain ground here.
    const engine::Color4B ground = shown(500, 300);
    EXPECT_TRUE(near(at(500 + dx, 300), ground));
    int barPixels = 0;
    for (int x = 250; x < 800; x += 10)
        barPixels += near(at(x + dx, 740), shown(x, 740)) && !near(shown(x, 740), ground);
    EXPECT_EQ(barPixels, 0) << "no bottom-bar colour in its band";
    // The name banner stands at the picture's top, 85 points below its edge.
    int bannerPixels = 0;
    for (int x = 480; x < 660; x += 5)
        for (int y = 60; y < 110; y += 5) bannerPixels += !near(at(x, y), ground);
    EXPECT_GT(bannerPixels, 40) << "the banner with the name";
}

}  // namespace
