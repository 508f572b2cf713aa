// The village's pictures: the map for sharing without the interface and under the kingdom-name
// ribbon, what it leaves as it was, the frozen map of a halt and the developer's interface switch.

#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "harness/Screenshot.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "notifications/PNManager.h"
#include "tests/village/RunningVillageSupport.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"

namespace {

class VillageScreenshotTest : public villagetest::RunningVillageTest {
protected:
    // Walks every slot and fails on the first building whose mark node exists but is invisible.
    // Slots without a building and buildings without a mark are skipped, so a village with no
    // marks at all also yields true.
    static bool MarksShown(const VillageScene& scene) {
        for (const auto& [id, slot] : scene.GetSlotsByID()) {
            if (!slot->mpBuilding) continue;
            engine::Node* mark = slot->mpBuilding->getChildByTag(VillageScene::EXCLAMATION_MARK_TAG);
            if (mark && !mark->isVisible()) return false;
        }
        return true;
    }
};

TEST_F(VillageScreenshotTest, ThePictureLeavesOutTheInterfaceAndRestoresIt) {
    Profile::GetInstance()->KingdomName = "Ashmere";
    auto scene = Run();
    ASSERT_TRUE(scene);
    // The overlay is switched on and the marks are hidden on purpose: the overlay must come back
    // as it was, while the marks must end up shown even though they were hidden before the call.
    scene->SetShadowOverlayVisible(true);
    scene->HideExclamationMarks();
    // Counted after the setup and before the picture, so any node the call adds to the scene and
    // leaves there changes the number.
    const size_t children = scene->getChildrenCount();
    // Captured while the interface is still on screen; the bottom bar's colour is read from it at
    // the end of the test.
    auto before = testsupport::screenshotRunningScene("village_before_share");

    EXPECT_EQ(scene->PrepareSceneScreenshot(), "villageSceneScreenshot.jpg");
    EXPECT_EQ(scene->getChildrenCount(), children) << "no ribbon or label left";
    EXPECT_TRUE(scene->IsShadowOverlayVisible());
    EXPECT_FALSE(scene->AreExclamationMarksHidden());
    EXPECT_TRUE(MarksShown(*scene));
    if (BottomMenuBar* bar = BottomMenuBar::spInstance) {
        EXPECT_TRUE(bar->isVisible());
    }

    engine::Image picture;
    // These are assertions rather than expectations because the pixel lookups below index straight
    // into the decoded data and rely on this exact size.
    ASSERT_TRUE(
        picture.initWithImageFile(engine::FileUtils::getInstance()->getWritablePath() + "villageSceneScreenshot.jpg"));
    ASSERT_EQ(picture.getWidth(), 1137);
    ASSERT_EQ(picture.getHeight(), 768);
    picture.saveToFile(testsupport::testOutputDir() + "village_share.png", engine::Image::Format::PNG, true);
    // The index assumes four bytes per pixel and rows running downwards: at(2, 1) starts at byte
    // (1137 + 2) * 4 = 4556. Coordinates are not range checked, and alpha is always reported as
    // 255.
    auto at = [&](int x, int y) {  // from the top
        const uint8_t* p = &picture.getData()[(static_cast<size_t>(y) * picture.getWidth() + x) * 4];
        return engine::Color4B(p[0], p[1], p[2], 255);
    };
    // Sums the three channel differences and ignores alpha. With a limit of 60, (235, 235, 236)
    // still counts as white, since 20 + 20 + 19 = 59.
    auto near = [](engine::Color4B a, engine::Color4B b, int within) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < within;
    };
    // The ribbon label stands at the window's centre + (49, 274), carried into the wider picture.
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The window size cancels out: x is 568.5 + 49, cut to 617, and y is 768 - (384 + 274) = 110
    // once flipped to count from the top.
    const int lx = static_cast<int>((1137.f - window.width) / 2.f + window.width / 2.f + 49.f);
    const int ly = static_cast<int>(768.f - ((768.f - window.height) / 2.f + window.height / 2.f + 274.f));
    int labelPixels = 0;
    // Scans 120 by 30 pixels around the label; each pixel adds at most one, whichever of the two
    // colours it matches.
    for (int x = lx - 60; x < lx + 60; ++x)
        for (int y = ly - 15; y < ly + 15; ++y)
            labelPixels += near(at(x, y), engine::Color4B(255, 255, 255, 255), 60) ||
                           near(at(x, y), engine::Color4B(218, 103, 16, 255), 60);
    EXPECT_GT(labelPixels, 30) << "the name in white with its orange shadow";
    // The bottom bar's band shows none of the bar's colours.
    BottomMenuBar* bar = BottomMenuBar::spInstance;
    ASSERT_NE(bar, nullptr);
    const engine::Vec2 barCentre =
        bar->convertToWorldSpace(engine::Vec2(bar->getContentSize().width / 2.f, bar->getContentSize().height / 2.f));
    const engine::Color4B barColour = before->readPixel(static_cast<int>(barCentre.x), static_cast<int>(barCentre.y));
    // Shifts the bar's centre by half the extra width and height, then flips y. In a 1024 by 768
    // window, a centre of (512, 40) lands on (568, 728).
    const int px = static_cast<int>(barCentre.x + (1137.f - window.width) / 2.f);
    const int py = static_cast<int>(768.f - ((768.f - window.height) / 2.f + barCentre.y));
    EXPECT_FALSE(near(at(px, py), engine::Color4B(barColour.r, barColour.g, barColour.b, 255), 20));
}

TEST_F(VillageScreenshotTest, AHiddenOverlayStaysHiddenAndAMissingNameShowsThePlaceholder) {
    // Empties the stored field only; the last check needs GetKingdomName() to supply a non-empty
    // name regardless.
    Profile::GetInstance()->KingdomName.clear();
    auto scene = Run();
    ASSERT_TRUE(scene);
    scene->SetShadowOverlayVisible(false);
    scene->PrepareSceneScreenshot();
    EXPECT_FALSE(scene->IsShadowOverlayVisible());
    EXPECT_FALSE(Profile::GetInstance()->GetKingdomName().empty());
}

TEST_F(VillageScreenshotTest, HaltPictureAndDeveloperSwitch) {
    auto scene = Run();
    ASSERT_TRUE(scene);
    engine::Sprite* frozen = scene->RenderSceneToSprite();
    ASSERT_NE(frozen, nullptr);
    // The sprite comes back attached to nothing, so the caller has to add it to a scene. It has
    // the window's size, unlike the 1137 by 768 shared picture.
    EXPECT_EQ(frozen->getParent(), nullptr);
    EXPECT_EQ(frozen->getContentSize(), engine::Director::getInstance()->getWinSize());

    scene->DebugHideUI();
    EXPECT_TRUE(scene->AreExclamationMarksHidden());
    if (TopBar* top = scene->GetTopBar()) {
        EXPECT_FALSE(top->isVisible());
    }
    if (BottomMenuBar::spInstance) {
        EXPECT_FALSE(BottomMenuBar::spInstance->isVisible());
    }
    EXPECT_FALSE(scene->GetMarkersLayer()->isVisible());
    scene->DebugShowUI();
    EXPECT_FALSE(scene->AreExclamationMarksHidden());
    // The flag and the mark nodes are checked separately, because the flag alone would not prove
    // that the nodes are visible again.
    EXPECT_TRUE(MarksShown(*scene));
    if (TopBar* top = scene->GetTopBar()) {
        EXPECT_TRUE(top->isVisible());
    }
    EXPECT_TRUE(scene->GetMarkersLayer()->isVisible());
}

}  // namespace
