// The map's hint bar: its four states and one move per show, the close button, contents fading in
// and out (a live node going live only when still the bar's own), and its picture over a white scene.

#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "harness/InputHelper.h"
#include "harness/SampleGameData.h"
#include "harness/Screenshot.h"
#include "notifications/NotificationBar.h"
#include "tests/core/SceneTestSupport.h"
#include "ui/ButtonBGColor.h"
#include "ui/SRButton.h"

namespace {

using engine::Vec2;

// Tests one upward-moving bar per test, 87 high, parked just below the scene's bottom edge.
// mFixture is initialised before the constructor body, which already needs scene(). The bar stays
// in the scene until the destructor, so it outlives the locals of a test; the atlas is unloaded
// only after the bar has been removed.
class NotificationBarTest : public ::testing::Test {
protected:
    NotificationBarTest() {
        testsupport::LoadSampleGameData({"Atlases/gui.plist"});
        mpBar = NotificationBar::create(true);
        mpBar->setHeight(87.f);
        // With the top-left anchor at (0, 0) the hidden bar spans y from -87 to 0. Showing it adds
        // its height to y, so it then spans 0 to 87 and its own coordinates match the scene's.
        mpBar->setAnchorPoint(Vec2(0.f, 1.f));
        mpBar->setPosition(Vec2(0.f, 0.f));
        scene()->addChild(mpBar, 200);
    }
    ~NotificationBarTest() override {
        mpBar->removeFromParent();
        testsupport::UnloadSampleGameData();
    }
    scenetest::TestScene* scene() { return mFixture.scene(); }
    void run(float seconds) { mFixture.harness().runFor(seconds); }
    /// The bar's bottom edge in the scene.
    float bottom() const { return mpBar->getPositionY() - 87.f; }
    /// A live content: one button that counts its presses.
    engine::Node* buttonContent(int* presses) {
        // The button sits at the menu's origin, so when the bar places the menu at its middle, a
        // tap on that point hits the button. The callback writes through `presses`, which must
        // outlive the button.
        SRButton* button = SRButton::create(
            kButtonBGColor2, "", "go", [presses](engine::Ref*) { ++*presses; }, 120.f);
        engine::Menu* menu = engine::Menu::create();
        menu->setAnchorPoint(Vec2(0.f, 0.f));
        menu->setPosition(Vec2(0.f, 0.f));
        menu->addChild(button);
        return menu;
    }

    scenetest::SceneFixture mFixture{kSceneTypeVillage};
    NotificationBar* mpBar = nullptr;
};

// Walks the bar through hidden, showing, shown, hiding and hidden again, with a redundant call at
// several stages. If both opening show() calls started a move, the bar would end at 174 instead of
// 87.
TEST_F(NotificationBarTest, StatesMoveOncePerShowAndIgnoreAHideDuringTheShow) {
    EXPECT_EQ(mpBar->getState(), NotificationBar::kStateHidden);
    EXPECT_FALSE(mpBar->isVisible());
    mpBar->show();
    mpBar->show();
    EXPECT_EQ(mpBar->getState(), NotificationBar::kStateShowing);
    EXPECT_TRUE(mpBar->isVisible());
    run(0.1f);
    // The call is dropped, not kept for later: half a second on, the bar is still shown.
    mpBar->hide();  // during the move: ignored
    run(0.5f);
    EXPECT_EQ(mpBar->getState(), NotificationBar::kStateShown);
    EXPECT_NEAR(mpBar->getPositionY(), 87.f, 0.01f) << "moved by its height once";
    mpBar->show();  // shown: ignored
    mpBar->hide();
    EXPECT_EQ(mpBar->getState(), NotificationBar::kStateHiding);
    mpBar->hide();
    run(0.5f);
    EXPECT_EQ(mpBar->getState(), NotificationBar::kStateHidden);
    EXPECT_FALSE(mpBar->isVisible());
    EXPECT_NEAR(mpBar->getPositionY(), 0.f, 0.01f);
    EXPECT_EQ(mpBar->getBackground()->getOpacity(), 0) << "faded out with the hide";
    // The hide left the background at opacity 0, so a second show has to bring it back to its full
    // value.
    mpBar->show();
    run(0.5f);
    EXPECT_EQ(mpBar->getBackground()->getOpacity(), NotificationBar::kBackgroundAlpha);
}

// A bar created with false goes down to show and up to hide. No height is set here, so it travels
// its initial 100, from 768 to 668.
TEST_F(NotificationBarTest, DownwardBarMovesTheOtherWay) {
    NotificationBar* bar = NotificationBar::create(false);
    scene()->addChild(bar);
    bar->setPosition(Vec2(0.f, 768.f));
    bar->show();
    run(0.5f);
    EXPECT_NEAR(bar->getPositionY(), 768.f - 100.f, 0.01f);
    bar->hide();
    run(0.5f);
    EXPECT_NEAR(bar->getPositionY(), 768.f, 0.01f);
    bar->removeFromParent();
}

TEST_F(NotificationBarTest, SetHeightLaysOutOnlyOnAChange) {
    mpBar->setText("a hint");
    engine::Label* label = mpBar->getTextLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), Vec2(512.f, 43.5f));
    // Moves the label to a spot no layout would choose, as a marker: if it is still there after
    // setHeight, no layout ran.
    label->setPosition(Vec2(1.f, 1.f));
    mpBar->setHeight(87.f);
    EXPECT_EQ(label->getPosition(), Vec2(1.f, 1.f)) << "the same height: nothing";
    mpBar->setHeight(120.f);
    EXPECT_EQ(label->getPosition(), Vec2(512.f, 60.f));
    EXPECT_EQ(mpBar->getContentSize(), engine::Size(1024.f, 120.f));
    EXPECT_EQ(mpBar->getBackground()->getContentSize(), engine::Size(1024.f, 120.f));
    SRButton* close = mpBar->getCloseButton();
    ASSERT_NE(close, nullptr);
    // The button's x is the bar's width less the button's own, so one 40 wide would stand at 984;
    // its y is half the new height.
    EXPECT_EQ(close->getPosition(), Vec2(1024.f - close->getContentSize().width, 60.f));
}

TEST_F(NotificationBarTest, TheCloseButtonRunsTheOwnersFunctionOnce) {
    int closed = 0;
    mpBar->mCloseFunction = [&closed] { ++closed; };
    mpBar->setCloseButtonVisible(true);
    mpBar->show();
    run(0.5f);
    SRButton* close = mpBar->getCloseButton();
    ASSERT_NE(close, nullptr);
    // Worked out after the slide, because the button travels with the bar. The same point is
    // tapped again once the button is hidden.
    const Vec2 centre =
        close->convertToWorldSpace(Vec2(close->getContentSize().width / 2.f, close->getContentSize().height / 2.f));
    testsupport::tap(centre);
    run(0.1f);
    EXPECT_EQ(closed, 1);
    mpBar->setCloseButtonVisible(false);
    testsupport::tap(centre);
    run(0.1f);
    EXPECT_EQ(closed, 1) << "a hidden button takes no tap";
    // The function captures the local `closed` by reference while the bar lives on after the test
    // body, so it is cleared here.
    mpBar->mCloseFunction = nullptr;
    mpBar->onCloseClicked();  // no function: nothing
}

TEST_F(NotificationBarTest, OldContentFadesOutInAFifthWhileTheNewFadesIn) {
    mpBar->setText("first");
    run(0.5f);
    engine::RefPtr<engine::Label> text = mpBar->getTextLabel();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getOpacity(), 255);
    engine::Node* still = engine::Sprite::createWithSpriteFrameName("gui_coins.png");
    mpBar->setContent(still);
    EXPECT_EQ(mpBar->getTextLabel(), nullptr) << "forgotten at once";
    EXPECT_EQ(still->getParent(), nullptr) << "only its picture is shown";
    // Held by reference so that its parent can still be read after the bar has dropped it.
    engine::RefPtr<engine::Sprite> snapshot = mpBar->getSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(snapshot->isOpacityModifyRGB());
    // Halfway through the 0.2 s fade-out, so the old text and the new picture must both be
    // present.
    run(0.1f);
    EXPECT_EQ(text->getParent(), mpBar) << "both show for a while";
    EXPECT_GT(snapshot->getOpacity(), 0);
    EXPECT_LT(snapshot->getOpacity(), 255);
    run(0.15f);
    EXPECT_EQ(text->getParent(), nullptr);
    int presses = 0;
    engine::RefPtr<engine::Node> live = buttonContent(&presses);
    mpBar->setInteractiveContent(live.get());
    EXPECT_EQ(mpBar->getSnapshot() != snapshot.get(), true);
    run(0.25f);
    EXPECT_EQ(snapshot->getParent(), nullptr) << "the still picture gone in 0.2 s";
    // Comes while the live content is still only a fading picture. The pending switch to the real
    // node must notice that the content has changed, which is why its parent is checked twice, the
    // second time well after that fade would have ended.
    mpBar->setText("last");
    run(0.25f);
    EXPECT_EQ(live->getParent(), nullptr) << "replaced before its picture had faded in: never live";
    run(0.5f);
    EXPECT_EQ(live->getParent(), nullptr);
}

TEST_F(NotificationBarTest, LiveContentGoesLiveAfterItsFadeAndLeavesWithTheHide) {
    int presses = 0;
    engine::RefPtr<engine::Node> live = buttonContent(&presses);
    mpBar->show();
    mpBar->setInteractiveContent(live.get());
    EXPECT_EQ(mpBar->getInteractiveContent(), live.get());
    // The middle of the shown bar, where the content's button will be.
    const Vec2 centre(512.f, 87.f / 2.f);
    run(0.2f);
    testsupport::tap(centre);
    EXPECT_EQ(presses, 0) << "a picture until the fade ends";
    EXPECT_EQ(live->getParent(), nullptr);
    run(0.3f);
    ASSERT_EQ(live->getParent(), mpBar);
    EXPECT_EQ(live->getPosition(), Vec2(512.f, 43.5f));
    EXPECT_FALSE(mpBar->getSnapshot()->isVisible());
    testsupport::tap(centre);
    run(0.1f);
    EXPECT_EQ(presses, 1) << "its button works once live";
    // Hiding detaches the live node immediately and puts its position back to (0, 0), so the same
    // node can be handed in again, as happens next while the bar is hidden.
    mpBar->hide();
    EXPECT_EQ(live->getParent(), nullptr) << "taken out at once";
    EXPECT_EQ(live->getPosition(), Vec2(0.f, 0.f));
    EXPECT_EQ(mpBar->getInteractiveContent(), nullptr);
    run(0.5f);
    mpBar->setInteractiveContent(live.get());
    mpBar->show();
    run(0.5f);
    EXPECT_EQ(live->getParent(), mpBar) << "given again after the hide";
    // The same content given twice goes live once, from the second picture.
    mpBar->setInteractiveContent(live.get());
    // Giving the node that is already live takes it out and starts over with a new picture, so its
    // button is out of reach until the second fade ends.
    EXPECT_EQ(live->getParent(), nullptr);
    run(0.5f);
    EXPECT_EQ(live->getParent(), mpBar);
    // The button's callback points at the local `presses` and the bar outlives this body, so the
    // content is told to leave first.
    mpBar->fadeOutContent();
}

TEST_F(NotificationBarTest, PictureOverAWhiteScene) {
    engine::LayerColor* white = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), 1024.f, 768.f);
    scene()->addChild(white, 0);
    mpBar->setCloseButtonVisible(true);
    mpBar->setText("Choose a spot");
    mpBar->show();
    // Long enough for both the slide and the text's fade, so the pixels below are final values.
    run(1.f);
    auto canvas = testsupport::screenshotRunningScene("notification_bar");
    // The bar's 87 rows darkened to half, nothing of it above.
    for (int x : {20, 300, 700}) {
        EXPECT_NEAR(canvas->readPixel(x, 5).r, 127, 2) << x;
        EXPECT_NEAR(canvas->readPixel(x, 85).r, 127, 2) << x;
        EXPECT_EQ(canvas->readPixel(x, 88).r, 255) << x;
    }
    // The light text in the middle, none in the left quarter.
    int middle = 0, left = 0;
    // The darkened background is near 127, so a threshold of 200 counts only the light text. The
    // rows lie around the bar's middle at 43.5, and the middle columns reach 100 to either side of
    // 512.
    for (int y = 25; y < 62; ++y) {
        for (int x = 412; x < 612; ++x) middle += canvas->readPixel(x, y).r > 200 ? 1 : 0;
        for (int x = 10; x < 250; ++x) left += canvas->readPixel(x, y).r > 200 ? 1 : 0;
    }
    EXPECT_GT(middle, 50);
    EXPECT_EQ(left, 0);
    // The close button's bar at the right end, in colour 4.
    const char* end = nullptr;
    const char* centreFrame = nullptr;
    ASSERT_TRUE(GetButtonBGColorFrames(kButtonBGColor4, &end, &centreFrame));
    SRButton* close = mpBar->getCloseButton();
    const float closeX = 1024.f - close->getContentSize().width;
    // 22 to the right of the button's position is clear of the icon, and there either the centre
    // piece or the end cap may show, so both are accepted.
    EXPECT_TRUE(testsupport::showsFrame(canvas->readPixel(static_cast<int>(closeX) + 22, 43), centreFrame) ||
                testsupport::showsFrame(canvas->readPixel(static_cast<int>(closeX) + 22, 43), end));
    EXPECT_TRUE(testsupport::showsFrame(canvas->readPixel(static_cast<int>(closeX), 43), "x_icon.png"));
    white->removeFromParent();
}

}  // namespace
