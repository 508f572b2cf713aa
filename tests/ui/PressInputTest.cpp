// Widgets that take touches of their own: the long-press item, the toggle and the popup tab, all
// driven by real touches through the engine's dispatcher.

#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "harness/InputHelper.h"
#include "ui/PopupTab.h"
#include "ui/SRLongPressMenuItemSprite.h"
#include "ui/VRNToggle.h"
#include "ui/WidgetTestSupport.h"

using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

class PressInputTest : public widgettest::WidgetTest {
protected:
    /// A long-press item at the window's centre whose calls are written into `record`.
    SRLongPressMenuItemSprite* longPressItem(float holdTime) {
        // The callbacks capture the fixture and stamp each call with the current frame number, so
        // one record shows both the order and the timing of the calls.
        auto* item = SRLongPressMenuItemSprite::create(
            Sprite::createWithSpriteFrameName("tile_01_01.png"), Sprite::createWithSpriteFrameName("tile_01_01.png"),
            [this](engine::Ref*) { record.push_back("start@" + std::to_string(frameNumber)); },
            [this](engine::Ref*) { record.push_back("long@" + std::to_string(frameNumber)); },
            [this](engine::Ref*) { record.push_back("tap@" + std::to_string(frameNumber)); }, holdTime);
        // The item gets its touches through a menu, so it has to sit in one. The argument list of
        // create ends with a null pointer.
        scene->addChild(engine::Menu::create(item, nullptr));
        // This frame is not counted: the press that follows still belongs to frame 0, which is why
        // tests expect "start@0".
        frame();
        return item;
    }
    void countedFrames(int count) {
        for (int i = 0; i < count; ++i) {
            // The number goes up before the frame runs, so a callback fired during the first
            // counted frame is stamped 1, not 0.
            ++frameNumber;
            frame();
        }
    }
    Vec2 centreOf(engine::Node* node) const {
        return node->convertToWorldSpace(Vec2(node->getContentSize().width / 2.f, node->getContentSize().height / 2.f));
    }
    // Searching backwards from position 0 can only match at the start of the line, which makes
    // rfind a prefix test.
    std::vector<std::string> calls(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : record)
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }

    const Vec2 kCentre{512.f, 384.f};
    int frameNumber = 0;
};

// --- long press ----------------------------------------------------------------------------------

TEST_F(PressInputTest, LongPressRepeatsEveryFrameAfterTheHoldTime) {
    SRLongPressMenuItemSprite* item = longPressItem(0.3f);
    // The start callback comes from the touch itself, before any frame has passed.
    testsupport::touchDown(kCentre);
    EXPECT_EQ(record, std::vector<std::string>{"start@0"});
    // At 60 frames a second, 18 frames make up the 0.3 s. The press counts as active during this
    // wait, yet the first long call comes only on frame 19 and then repeats on each frame.
    countedFrames(18);  // 0.3 s held
    EXPECT_TRUE(calls("long").empty());
    EXPECT_TRUE(item->IsLongPressActive());
    countedFrames(3);
    EXPECT_EQ(calls("long"), (std::vector<std::string>{"long@19", "long@20", "long@21"}));
    testsupport::touchUp(kCentre);
    EXPECT_EQ(record.back(), "tap@21");  // a release on the item always taps
    EXPECT_FALSE(item->IsLongPressActive());
    // Further frames after the release show that the repeating has really ended.
    countedFrames(3);
    EXPECT_EQ(calls("long").size(), 3u);
}

TEST_F(PressInputTest, LongPressWithHoldZeroStartsOnTheSecondFrame) {
    longPressItem(0.f);
    testsupport::touchDown(kCentre);
    // A hold time of zero still lets one frame pass without a call, so neither the touch nor the
    // first frame triggers the long press.
    countedFrames(1);
    EXPECT_TRUE(calls("long").empty());
    countedFrames(2);
    EXPECT_EQ(calls("long"), (std::vector<std::string>{"long@2", "long@3"}));
    testsupport::touchUp(kCentre);
}

TEST_F(PressInputTest, ShortTapNeverLongPresses) {
    longPressItem(0.3f);
    testsupport::touchDown(kCentre);
    // Ten frames are about 0.17 s, short of the hold time. The 30 frames after the release would
    // carry a count that was still running well past 0.3 s, so the exact record proves that the
    // release stopped it.
    countedFrames(10);
    testsupport::touchUp(kCentre);
    countedFrames(30);
    EXPECT_EQ(record, (std::vector<std::string>{"start@0", "tap@10"}));
}

TEST_F(PressInputTest, SlidingOffStopsTheLongPressWithoutATap) {
    longPressItem(0.1f);
    testsupport::touchDown(kCentre);
    countedFrames(10);
    // The hold of 0.1 s takes about 6 frames, so some long calls have happened by frame 10. Their
    // number is only remembered here, to show that it stops growing once the finger has left.
    const size_t longCalls = calls("long").size();
    EXPECT_GT(longCalls, 0u);
    // The finger moves 200 to the right, far beyond the small tile, and stays down. The long calls
    // must stop at the move and not wait for the release.
    testsupport::touchMove(kCentre + Vec2(200.f, 0.f));
    countedFrames(10);
    testsupport::touchUp(kCentre + Vec2(200.f, 0.f));
    EXPECT_EQ(calls("long").size(), longCalls);
    EXPECT_TRUE(calls("tap").empty());
}

TEST_F(PressInputTest, DisabledItemIsInertAndEnablingRestartsTheCount) {
    SRLongPressMenuItemSprite* item = longPressItem(0.2f);
    item->setEnabled(false);
    testsupport::touchDown(kCentre);
    countedFrames(20);
    testsupport::touchUp(kCentre);
    // Not even the start callback may run while the item is disabled.
    EXPECT_TRUE(record.empty());

    item->setEnabled(true);
    EXPECT_FLOAT_EQ(item->GetElapsed(), 0.f);
    testsupport::touchDown(kCentre);
    // Six frames at 60 a second give 0.1 s, half of the hold time, so the press is caught in the
    // middle of its count. The sum is built from float steps, hence the tolerance.
    countedFrames(6);
    EXPECT_NEAR(item->GetElapsed(), 0.1f, 1e-5f);
    // Disabled in the middle of a press: the count stands still.
    item->setEnabled(false);
    countedFrames(6);
    EXPECT_NEAR(item->GetElapsed(), 0.1f, 1e-5f);
    // Enabling sets the count back to zero although the finger has never left the item, so the 0.1
    // s from before is not carried over.
    item->setEnabled(true);
    EXPECT_FLOAT_EQ(item->GetElapsed(), 0.f);
    testsupport::touchUp(kCentre);
}

// --- toggle --------------------------------------------------------------------------------------

TEST_F(PressInputTest, ToggleTapFlipsTheStateBeforeItsCallback) {
    Sprite* off = Sprite::createWithSpriteFrameName("options_uncheck_icon.png");
    Sprite* on = Sprite::createWithSpriteFrameName("options_check_icon.png");
    // Declared before create because the lambda captures the variable by reference. It is null
    // while the toggle is being built and is set by the time a tap runs the callback.
    VRNToggle* toggle = nullptr;
    std::vector<bool> seen;
    toggle = VRNToggle::create(off, on, [&](engine::Ref* sender) {
        EXPECT_EQ(sender, toggle);
        // Stores true only if the state and both pictures have already changed when the callback
        // runs. A callback made before the flip would store false.
        seen.push_back(toggle->isOn() && on->isVisible() && !off->isVisible());
    });
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(off->isVisible());
    EXPECT_FALSE(on->isVisible());
    scene->addChild(engine::Menu::create(toggle, nullptr));
    frame();

    Vec2 centre = centreOf(toggle);
    testsupport::touchDown(centre);
    // The press shrinks the inner container to 0.9, and the release restores it.
    EXPECT_FLOAT_EQ(toggle->getContainer()->getScale(), 0.9f);
    testsupport::touchUp(centre);
    EXPECT_FLOAT_EQ(toggle->getContainer()->getScale(), 1.f);
    EXPECT_EQ(seen, std::vector<bool>{true});

    // The count of two below also covers this call: one entry comes from the first tap and one
    // from the next, so setting a state that already holds calls nothing.
    toggle->setOn(true);  // already on: a tap turns it off
    testsupport::tap(centre);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(off->isVisible());
    EXPECT_EQ(seen.size(), 2u);

    toggle->setOn(true);  // no callback from setOn
    EXPECT_TRUE(on->isVisible());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PressInputTest, ToggleOverlayFormNeverHidesItsBase) {
    engine::Node* base = Sprite::createWithSpriteFrameName("tile_01_01.png");
    engine::Node* overlay = Sprite::createWithSpriteFrameName("tile_border_01.png");
    // The toggle measures its base from the base's origin, so the anchor has to be set before
    // create.
    base->setAnchorPoint(Vec2::ZERO);
    VRNToggle* toggle = VRNToggle::createWithOverlay(base, overlay, nullptr);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getContentSize(), Size(18.f, 18.f));  // the whole base: its anchor is (0, 0)
    EXPECT_EQ(base->getPosition(), Vec2::ZERO);
    // Goes through both directions of the switch, since a base hidden on the way off would show
    // only in the second round.
    for (bool on : {true, false, true}) {
        toggle->setOn(on);
        EXPECT_TRUE(base->isVisible());
        EXPECT_EQ(overlay->isVisible(), on);
    }
    // A centred first node counts only the part right of and above its origin.
    VRNToggle* centred = VRNToggle::create(Sprite::createWithSpriteFrameName("tile_01_01.png"),
                                           Sprite::createWithSpriteFrameName("tile_01_01.png"), nullptr);
    // A picture 18 wide and anchored in its middle reaches from -9 to 9, and only the positive
    // half counts. The container sits at the centre of that size, 4.5, and its middle anchor lets
    // the press scale around it.
    EXPECT_EQ(centred->getContentSize(), Size(9.f, 9.f));
    EXPECT_EQ(centred->getContainer()->getPosition(), Vec2(4.5f, 4.5f));
    EXPECT_EQ(centred->getContainer()->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
}

TEST_F(PressInputTest, ToggleFromSpritesTakesTheFirstSizeAndCentresTheSecond) {
    Sprite* base = Sprite::createWithSpriteFrameName("book_tab_04.png");
    Sprite* check = Sprite::createWithSpriteFrameName("options_check_icon.png");
    VRNToggle* toggle = VRNToggle::createWithSprites(base, check, nullptr);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getContentSize(), Size(100.f, 72.f));
    // Both sprites are moved to the centre of the first one's size, 100 / 2 and 72 / 2, whatever
    // the size of the check mark.
    EXPECT_EQ(base->getPosition(), Vec2(50.f, 36.f));
    EXPECT_EQ(check->getPosition(), Vec2(50.f, 36.f));
    EXPECT_FALSE(check->isVisible());
    toggle->setOn(true);
    EXPECT_TRUE(check->isVisible());
    // The base stays visible when the toggle is on, unlike the off picture of a toggle made with
    // create.
    EXPECT_TRUE(base->isVisible());
}

// --- popup tab -----------------------------------------------------------------------------------

class PopupTabTest : public PressInputTest {
protected:
    // Input is not switched on here, so each test that taps has to enable it first. The mode 7
    // returns through the callback and shows up in the record as "mode 7".
    PopupTab* addTab() {
        PopupTab* tab = PopupTab::createWithSpriteFrameName("book_tab_04.png");
        tab->setPosition(300.f, 300.f);
        tab->miMode = 7;
        tab->mCallback = [this](int mode) { record.push_back("mode " + std::to_string(mode)); };
        scene->addChild(tab);
        return tab;
    }
};

TEST_F(PopupTabTest, IconShiftsWhileActive) {
    PopupTab* tab = addTab();
    // The icon positions below are tied to this picture's size, so the test stops here if the
    // width differs.
    ASSERT_EQ(tab->getContentSize().width, 100.f);
    tab->SetIcon("book_tab_icon_08.png");
    ASSERT_NE(tab->GetIcon(), nullptr);
    EXPECT_EQ(tab->GetIcon()->getPosition(), Vec2(32.f, 36.f));
    tab->SetActive(true);
    EXPECT_FLOAT_EQ(tab->GetIcon()->getPositionX(), 40.f);
    // Moving the icon by hand to a place the tab would not choose reveals any write by the next
    // call.
    tab->GetIcon()->setPositionX(1.f);
    tab->SetActive(true);  // the same state moves nothing
    EXPECT_FLOAT_EQ(tab->GetIcon()->getPositionX(), 1.f);

    tab->SetIcon("book_tab_icon_08.png");  // a new icon starts inactive, even on an active tab
    EXPECT_FLOAT_EQ(tab->GetIcon()->getPositionX(), 32.f);
    EXPECT_EQ(tab->getChildrenCount(), 1u);
    // The icon has to stay at 32. Simply undoing the active shift of 8 would move a fresh icon to
    // 24.
    tab->SetActive(false);
    EXPECT_FLOAT_EQ(tab->GetIcon()->getPositionX(), 32.f);

    // An unknown frame name removes the old icon and leaves none in its place, so GetIcon may give
    // null after SetIcon.
    tab->SetIcon("no_such_tab_icon.png");
    EXPECT_EQ(tab->GetIcon(), nullptr);
    EXPECT_EQ(tab->getChildrenCount(), 0u);
}

TEST_F(PopupTabTest, TouchStartedOnTheTabClicksWhereverItEnds) {
    PopupTab* tab = addTab();
    tab->SetInputEnabled(true);
    frame();
    testsupport::touchDown(Vec2(310.f, 300.f));
    testsupport::touchUp(Vec2(900.f, 700.f));
    // The whole record is compared, which fixes the order as well: the click sound comes before
    // the callback.
    EXPECT_EQ(record, (std::vector<std::string>{widgettest::kClick, "mode 7"}));

    record.clear();
    testsupport::tap(Vec2(100.f, 100.f));  // begins outside: not claimed
    EXPECT_TRUE(record.empty());

    tab->mCallback = nullptr;  // no callback, no sound
    testsupport::tap(Vec2(300.f, 300.f));
    EXPECT_TRUE(record.empty());
}

TEST_F(PopupTabTest, InputSwitchesOnceAndDoesNotSwallow) {
    PopupTab* tab = addTab();
    tab->SetInputEnabled(true);
    engine::EventListenerTouchOneByOne* listener = tab->GetTouchListener();
    // Enabling twice must keep the same listener. A second one would make a single tap run the
    // callback twice.
    tab->SetInputEnabled(true);
    EXPECT_EQ(tab->GetTouchListener(), listener);
    EXPECT_FALSE(listener->isSwallowTouches());

    // A listener under the tab still hears the touch.
    auto* below = engine::EventListenerTouchOneByOne::create();
    int heard = 0;
    // Returning true claims the touch for this listener too, and only the beginnings are counted.
    below->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++heard;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
    frame();
    testsupport::tap(Vec2(300.f, 300.f));
    EXPECT_EQ(heard, 1);
    // The click and the mode call show that the tab handled the same touch that the other listener
    // heard.
    EXPECT_EQ(record.size(), 2u);

    tab->SetInputEnabled(false);
    // The second call finds no listener left to remove and must change nothing.
    tab->SetInputEnabled(false);
    EXPECT_EQ(tab->GetTouchListener(), nullptr);
    record.clear();
    testsupport::tap(Vec2(300.f, 300.f));
    EXPECT_TRUE(record.empty());
    // This listener was added with a fixed priority and belongs to no node, so no node takes it
    // along when it goes. Its callback refers to the local counter, so it must be removed before
    // the test ends.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(below);
}

TEST_F(PopupTabTest, TurningInputOffAfterTheEngineDroppedTheListenerIsSafe) {
    PopupTab* tab = addTab();
    // The scene's reference goes with the removal below, so this one keeps the tab alive for the
    // calls that follow.
    engine::RefPtr<PopupTab> keep(tab);
    tab->SetInputEnabled(true);
    tab->removeFromParentAndCleanup(true);  // the engine drops the tab's listeners here
    frame();
    // The dispatcher has already let go of the listener, so switching off must cope with that and
    // still leave the tab's pointer null.
    tab->SetInputEnabled(false);
    EXPECT_EQ(tab->GetTouchListener(), nullptr);
}

}  // namespace
