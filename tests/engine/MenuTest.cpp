/*
 * Drives menus and items with simulated touches on a running scene, then compares what happened
 * with an exact, ordered list of strings. RecordingItem writes an entry before it hands each call
 * to its base class, and its callback adds one more, all into the log owned by the fixture. A full
 * tap therefore reads selected, unselected, activate, callback, and an entry that is absent or out
 * of order fails the test. Tests that loop over cases clear the log and build fresh nodes each
 * round so that no state carries over. The layout, look, label and most toggle checks call the
 * methods directly, without touches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "harness/EngineHarness.h"
#include "harness/InputHelper.h"

using engine::Event;
using engine::Menu;
using engine::MenuItem;
using engine::MenuItemSprite;
using engine::Node;
using engine::Ref;
using engine::Size;
using engine::Touch;
using engine::Vec2;
using Strings = std::vector<std::string>;

namespace {

// A plain node with a size is enough for a look, since these tests check only size, position,
// visibility, parent and colour.
Node* box(float w, float h) {
    Node* node = Node::create();
    node->setContentSize(Size(w, h));
    return node;
}

/// Logs "name:selected", "name:unselected", "name:activate" and "name:callback" in call order.
class RecordingItem : public MenuItemSprite {
public:
    // The callback captures the log pointer and a copy of the name, not the item, so it holds no
    // reference back to its owner. The log is not owned and must exist for as long as the item can
    // be called. Normal and selected looks are two separate boxes, and there is no disabled look.
    static RecordingItem* create(Strings* log, const std::string& name, Size size = Size(100.f, 50.f)) {
        auto* item = new RecordingItem();
        item->mLog = log;
        item->mName = name;
        auto callback = [log, name](Ref*) { log->push_back(name + ":callback"); };
        if (!item->initWithNormalSprite(box(size.width, size.height), box(size.width, size.height), nullptr,
                                        callback)) {
            // The item has not been handed to autorelease yet, so a failed init has to delete it
            // here.
            delete item;
            return nullptr;
        }
        item->autorelease();
        return item;
    }
    // The entry goes in before the base call, so anything the base triggers is logged after it.
    void selected() override {
        mLog->push_back(mName + ":selected");
        MenuItemSprite::selected();
    }
    void unselected() override {
        mLog->push_back(mName + ":unselected");
        MenuItemSprite::unselected();
    }
    // Logs even when the item is disabled, because the enabled check happens in the base class.
    // "activate" without a following "callback" therefore means that the request arrived and was
    // refused.
    void activate() override {
        mLog->push_back(mName + ":activate");
        MenuItemSprite::activate();
    }

private:
    RecordingItem() = default;
    Strings* mLog = nullptr;
    std::string mName;
};

class MenuTest : public ::testing::Test {
protected:
    // The sink is set through a free function and is not tied to the fixture, so TearDown has to
    // take this silent one out again. It goes in first so that messages from starting the scene
    // are dropped too.
    void SetUp() override {
        engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
        scene = engine::Scene::create();
        harness.runScene(scene);
        dispatcher = engine::Director::getInstance()->getEventDispatcher();
    }
    void TearDown() override { engine::setLogSink(nullptr); }

    /// A menu at the origin with one 100 x 50 item centred at (200, 300): box x 150..250, y 275..325.
    RecordingItem* addMenuWithItem(const std::string& name = "item", Node* parent = nullptr) {
        RecordingItem* item = RecordingItem::create(&log, name);
        item->setPosition(200.f, 300.f);
        // Overwrites the fixture's menu pointer. A test that calls this and then needs a second
        // menu must keep the two apart in locals, as the forwarding test does.
        menu = Menu::create(item, nullptr);
        // A new menu sits at the centre of the screen, (512, 384). Moving it to the origin makes
        // item positions equal to world positions, so touch points can be written as plain
        // numbers. The z order of 1 leaves room for nodes underneath at 0.
        menu->setPosition(0.f, 0.f);
        (parent ? parent : scene)->addChild(menu, 1);
        harness.step();
        return item;
    }

    testsupport::EngineHarness harness;
    engine::Scene* scene = nullptr;
    engine::EventDispatcher* dispatcher = nullptr;
    Menu* menu = nullptr;
    Strings log;
};

// The centre of the item that addMenuWithItem builds; kOffItem is level with it but 150 to the
// right of its edge at x 250.
const Vec2 kOnItem(200.f, 300.f);
const Vec2 kOffItem(400.f, 300.f);

TEST_F(MenuTest, DragThatLeavesAndReentersReselectsAndActivatesOnceAtTheEnd) {
    RecordingItem* item = addMenuWithItem();
    auto* normal = item->getNormalImage();
    auto* pressed = item->getSelectedImage();

    testsupport::touchDown(kOnItem);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    testsupport::touchMove({220.f, 310.f});  // still on it: nothing new
    testsupport::touchMove(kOffItem);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(normal->isVisible());
    // One unit inside the right edge (250) and the bottom edge (275), so the hit test has to use
    // the whole box and not just the area around its centre.
    testsupport::touchMove({249.f, 276.f});
    EXPECT_TRUE(item->isSelected());
    testsupport::touchUp({249.f, 276.f});

    // Two presses but one activation. The last "unselected" comes from the lift, which releases
    // the item before activating it, so a callback finds the item already unpressed.
    EXPECT_EQ(log, (Strings{"item:selected", "item:unselected", "item:selected", "item:unselected", "item:activate",
                            "item:callback"}));
    EXPECT_FALSE(item->isSelected());
    // Back in the waiting state, the menu can take a new touch.
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
}

// In the second case no move is sent, so only the lift carries the new position. The menu has to
// test that point as well, or the item still selected from the touch down would be activated.
TEST_F(MenuTest, TouchEndingOffTheItemActivatesNothing) {
    struct Case {
        const char* name;
        bool moveOffFirst;
    };
    for (const Case& c : {Case{"moved off, then lifted", true}, Case{"lifted off without a move", false}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        addMenuWithItem();
        testsupport::touchDown(kOnItem);
        if (c.moveOffFirst) testsupport::touchMove(kOffItem);
        testsupport::touchUp(kOffItem);
        EXPECT_EQ(log, (Strings{"item:selected", "item:unselected"}));
        // Takes this round's menu off the scene so that the next round has a single menu under the
        // touch point.
        menu->removeFromParent();
    }
}

TEST_F(MenuTest, TouchBeginningOffTheItemIsNotClaimedAndDoesNotSelectOnTheWayIn) {
    RecordingItem* item = addMenuWithItem();
    int below = 0;
    auto* fallback = engine::EventListenerTouchOneByOne::create();
    fallback->onTouchBegan = [&](Touch*, Event*) {
        ++below;
        // Declining the touch keeps the later move and lift away from this listener, so the
        // counter sees one call for the whole drag.
        return false;
    };
    // A positive fixed priority is asked after the scene graph listeners, so this one is reached
    // only if the menu let the touch pass.
    dispatcher->addEventListenerWithFixedPriority(fallback, 1);
    testsupport::drag(kOffItem, kOnItem);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(below, 1) << "a touch the menu does not claim goes on";
}

TEST_F(MenuTest, MenuSwallowsOnlyTouchesThatBeginOnAnItem) {
    addMenuWithItem();
    Node* underneath = Node::create();
    scene->addChild(underneath, 0);  // drawn before the menu: asked after it
    harness.step();
    Strings seen;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        // Records the x of the touch as a whole number, which tells the two taps apart: 200 on the
        // item, 400 beside it. Only 400 may arrive here.
        seen.push_back(std::to_string(static_cast<int>(touch->getLocation().x)));
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, underneath);
    testsupport::tap(kOnItem);
    testsupport::tap(kOffItem);
    EXPECT_EQ(seen, (Strings{"400"}));
    EXPECT_EQ(log, (Strings{"item:selected", "item:unselected", "item:activate", "item:callback"}));
}

TEST_F(MenuTest, DisabledItemOrMenuIsInert) {
    struct Case {
        const char* name;
        bool disableItem;
    };
    for (const Case& c : {Case{"item disabled", true}, Case{"menu disabled", false}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        RecordingItem* item = addMenuWithItem();
        if (c.disableItem)
            item->setEnabled(false);
        else
            menu->setEnabled(false);
        // Both ends lie inside the item's box, so the touch would select the item if everything
        // were enabled.
        testsupport::drag(kOnItem, {210.f, 300.f});
        EXPECT_TRUE(log.empty());
        // Called from outside too.
        Touch touch;
        // setTouchInfo is given frame coordinates, so the world point is converted first.
        touch.setTouchInfo(9, testsupport::toFramePoint(kOnItem).x, testsupport::toFramePoint(kOnItem).y);
        // Bypasses the dispatcher, which shows that the menu itself refuses the touch.
        EXPECT_FALSE(menu->onTouchBegan(&touch, nullptr));
        // A disabled item still activates nothing when asked directly.
        item->activate();
        // Disabling the menu does not disable its items: a direct activate still reaches the
        // callback. Disabling the item stops at the "activate" entry.
        const Strings expected = c.disableItem ? Strings{"item:activate"} : Strings{"item:activate", "item:callback"};
        EXPECT_EQ(log, expected);
        menu->removeFromParent();
    }
}

// The log must show one release and no activation, whichever call does the releasing. The check
// runs after the lift, so it does not tell whether setEnabled or the touch end unselected the
// item.
TEST_F(MenuTest, DisablingWhilePressedReleasesTheItemWithoutActivating) {
    struct Case {
        const char* name;
        bool disableItem;
    };
    for (const Case& c : {Case{"item disabled", true}, Case{"menu disabled", false}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        RecordingItem* item = addMenuWithItem();
        testsupport::touchDown(kOnItem);
        if (c.disableItem)
            item->setEnabled(false);
        else
            menu->setEnabled(false);
        testsupport::touchUp(kOnItem);
        EXPECT_EQ(log, (Strings{"item:selected", "item:unselected"}));
        EXPECT_FALSE(item->isSelected());
        menu->removeFromParent();
    }
}

TEST_F(MenuTest, HiddenMenuAncestorOrItemTakesNoTouch) {
    struct Case {
        const char* name;
        int hide;  // 0 the menu, 1 its parent, 2 the item
    };
    for (const Case& c : {Case{"menu hidden", 0}, Case{"parent hidden", 1}, Case{"item hidden", 2}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        Node* parent = Node::create();
        // The parent stays at its default position, so kOnItem still lands on the item.
        scene->addChild(parent);
        RecordingItem* item = addMenuWithItem("item", parent);
        Node* hidden = c.hide == 0 ? static_cast<Node*>(menu) : c.hide == 1 ? parent : static_cast<Node*>(item);
        hidden->setVisible(false);
        testsupport::tap(kOnItem);
        Touch touch;
        touch.setTouchInfo(9, testsupport::toFramePoint(kOnItem).x, testsupport::toFramePoint(kOnItem).y);
        // Calling the menu directly shows that it checks visibility itself, including that of its
        // ancestors and of the item, and does not depend on the dispatcher to filter the touch.
        EXPECT_FALSE(menu->onTouchBegan(&touch, nullptr));
        EXPECT_TRUE(log.empty());
        hidden->setVisible(true);
        // Showing the node again must be enough to make the item work, so a refused touch may
        // leave nothing behind in the menu.
        testsupport::tap(kOnItem);
        EXPECT_EQ(log, (Strings{"item:selected", "item:unselected", "item:activate", "item:callback"}));
        parent->removeFromParent();
    }
}

TEST_F(MenuTest, MenuHiddenDuringATouchIsNotLeftBusy) {
    addMenuWithItem();
    testsupport::touchDown(kOnItem);
    menu->setVisible(false);
    testsupport::touchUp(kOnItem);  // the hidden menu's listener sees nothing
    menu->setVisible(true);
    // Drops the entry of the first press, whose end the menu never saw. The item is still selected
    // at this point.
    log.clear();
    testsupport::tap(kOnItem);
    // The leading "unselected" is the press left over from the lost touch. The log was cleared
    // after the menu was shown again, so that release happens during the new tap, before the item
    // is selected afresh.
    EXPECT_EQ(log, (Strings{"item:unselected", "item:selected", "item:unselected", "item:activate", "item:callback"}));
}

TEST_F(MenuTest, SecondFingerDoesNotStealTheTrackedTouch) {
    RecordingItem* first = addMenuWithItem("first");
    RecordingItem* second = RecordingItem::create(&log, "second");
    second->setPosition(500.f, 300.f);
    menu->addChild(second);
    testsupport::touchDown(kOnItem, 1);
    // The second finger lands squarely on the other item (x 450..550), yet no "second" entry may
    // appear: while one touch is tracked, others are ignored.
    testsupport::touchDown({500.f, 300.f}, 2);
    testsupport::touchUp({500.f, 300.f}, 2);
    EXPECT_TRUE(first->isSelected());
    testsupport::touchUp(kOnItem, 1);
    EXPECT_EQ(log, (Strings{"first:selected", "first:unselected", "first:activate", "first:callback"}));
}

TEST_F(MenuTest, MovingOntoAnotherItemSelectsThatItem) {
    addMenuWithItem("first");
    RecordingItem* second = RecordingItem::create(&log, "second");
    second->setPosition(500.f, 300.f);
    menu->addChild(second);
    // The old item is released before the new one is selected, so two items are never pressed
    // together. The lift activates the item under the finger, not the one where the touch began.
    testsupport::drag(kOnItem, {500.f, 300.f}, 1);
    EXPECT_EQ(log, (Strings{"first:selected", "first:unselected", "second:selected", "second:unselected",
                            "second:activate", "second:callback"}));
}

TEST_F(MenuTest, HitTestUsesTheItemsScaledBoxInTheMenusSpace) {
    RecordingItem* item = RecordingItem::create(&log, "item", Size(20.f, 20.f));
    item->setPosition(10.f, 10.f);
    item->setScale(0.5f);  // box 5..15 in the menu
    menu = Menu::create(item, nullptr);
    // With scale 2 about (512, 384), a menu point x maps to 600 + 512 + 2 * (x - 512) = 88 + 2x,
    // and y to 16 + 2y. The item's centre (10, 10) therefore appears at (108, 36), and a touch has
    // to be converted back before it is compared with the item's box.
    menu->setPosition(600.f, 400.f);
    menu->setScale(2.f);
    scene->addChild(menu);
    harness.step();
    // The menu ignores its anchor for position but scales about its centre (512, 384).
    auto world = [&](float x, float y) { return menu->convertToWorldSpace(Vec2(x, y)); };
    struct Case {
        Vec2 point;
        bool hits;
    };
    const std::vector<Case> cases = {
        {world(10.f, 10.f), true},   {world(5.5f, 14.5f), true}, {world(4.5f, 10.f), false},
        {world(10.f, 15.5f), false}, {world(18.f, 18.f), false},  // inside the unscaled box only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
        log.clear();
        testsupport::tap(c.point);
        // Only whether the item reacted matters here, so an empty log means a miss.
        EXPECT_EQ(!log.empty(), c.hits);
    }
}

TEST_F(MenuTest, TopmostItemWinsWhereItemsOverlap) {
    RecordingItem* below = RecordingItem::create(&log, "below");
    RecordingItem* above = RecordingItem::create(&log, "above");
    below->setPosition(200.f, 300.f);
    above->setPosition(220.f, 300.f);
    menu = Menu::create(above, below, nullptr);
    // The boxes span x 150..250 for the lower item and 170..270 for the upper one. The upper item
    // is passed to create first and raised afterwards, so the winner is not simply the last item
    // given. A tap at 210 is in both boxes, one at 155 only in the lower.
    above->setLocalZOrder(1);
    menu->setPosition(0.f, 0.f);
    scene->addChild(menu);
    harness.step();
    testsupport::tap({210.f, 300.f});
    EXPECT_EQ(log.front(), "above:selected");
    log.clear();
    testsupport::tap({155.f, 300.f});
    EXPECT_EQ(log.front(), "below:selected");
}

TEST_F(MenuTest, CallbackThatRemovesTheMenuIsSafe) {
    RecordingItem* item = addMenuWithItem();
    // Replaces the logging callback, so "item:callback" is not expected below.
    item->setCallback([this](Ref* sender) {
        // Has to run before the removal, since it reads the menu's children.
        log.push_back(sender == menu->getChildren().front() ? "sender is the item" : "wrong sender");
        menu->removeFromParent();  // the last reference: menu and item go now
        menu = nullptr;
    });
    testsupport::tap(kOnItem);
    EXPECT_EQ(log, (Strings{"item:selected", "item:unselected", "item:activate", "sender is the item"}));
    // The menu's touch listener must go with it; otherwise the next tap would be sent to a menu
    // that no longer exists.
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
    testsupport::tap(kOnItem);
}

TEST_F(MenuTest, ForwardingListenerDrivesOneMenuAndSwallowsTheRest) {
    RecordingItem* forced = addMenuWithItem("forced");
    // Keeps the first menu apart from the second; the listener's lambdas capture this copy by
    // value.
    Menu* forcedMenu = menu;
    RecordingItem* other = RecordingItem::create(&log, "other");
    other->setPosition(500.f, 300.f);
    Menu* otherMenu = Menu::create(other, nullptr);
    otherMenu->setPosition(0.f, 0.f);
    scene->addChild(otherMenu, 2);
    harness.step();
    (void)forced;

    auto* forcing = engine::EventListenerTouchOneByOne::create();
    forcing->setSwallowTouches(true);
    // Drops the menu's answer and claims every touch. With swallowing on, a touch that misses the
    // forced menu still goes no further.
    forcing->onTouchBegan = [forcedMenu](Touch* t, Event* e) {
        forcedMenu->onTouchBegan(t, e);
        return true;
    };
    forcing->onTouchMoved = [forcedMenu](Touch* t, Event* e) { forcedMenu->onTouchMoved(t, e); };
    forcing->onTouchEnded = [forcedMenu](Touch* t, Event* e) { forcedMenu->onTouchEnded(t, e); };
    forcing->onTouchCancelled = [forcedMenu](Touch* t, Event* e) { forcedMenu->onTouchCancelled(t, e); };
    // A negative fixed priority is asked before the scene graph listeners, so it comes ahead of
    // the other menu even though that one has the higher z order.
    dispatcher->addEventListenerWithFixedPriority(forcing, -1);

    // Lands on the other menu's item. The end of this touch is still forwarded to the forced menu,
    // which must ignore it because it never accepted the beginning.
    testsupport::tap({500.f, 300.f});
    EXPECT_TRUE(log.empty());
    testsupport::tap(kOnItem);
    EXPECT_EQ(log, (Strings{"forced:selected", "forced:unselected", "forced:activate", "forced:callback"}));
    log.clear();
    testsupport::touchDown(kOnItem);
    // A cancelled touch releases the item but does not activate it, even though the finger is
    // still on it.
    testsupport::touchCancel(kOnItem);
    EXPECT_EQ(log, (Strings{"forced:selected", "forced:unselected"}));
}

TEST_F(MenuTest, LeavingTheTreeWhilePressedUnselects) {
    RecordingItem* item = addMenuWithItem();
    testsupport::touchDown(kOnItem);
    // Removal drops the scene's reference, so this one keeps the menu alive until it is added
    // again.
    menu->retain();
    menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(item->isSelected());
    // Checked before the lift: leaving the tree alone must end the press, as the detached menu
    // cannot count on seeing the touch end.
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    testsupport::touchUp(kOnItem);
    EXPECT_EQ(log, (Strings{"item:selected", "item:unselected"}));
    scene->addChild(menu);
    // Balances the retain, and only after addChild, when the scene holds the menu again.
    menu->release();
    log.clear();
    testsupport::tap(kOnItem);
    EXPECT_EQ(log.back(), "item:callback");
}

TEST_F(MenuTest, RemovingThePressedItemForgetsIt) {
    RecordingItem* item = addMenuWithItem();
    testsupport::touchDown(kOnItem);
    item->removeFromParent();
    // Asks the menu and not the item, which may already be gone after the removal. A pointer kept
    // here would be used by the lift that follows.
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    testsupport::touchUp(kOnItem);
    EXPECT_EQ(log, (Strings{"item:selected", "item:unselected"}));
}

TEST_F(MenuTest, CreateFormsAndDefaultPlacement) {
    RecordingItem* a = RecordingItem::create(&log, "a");
    RecordingItem* b = RecordingItem::create(&log, "b");
    Menu* two = Menu::create(a, b, nullptr);
    EXPECT_EQ(two->getChildrenCount(), 2u);
    // Half of the 1024 x 768 content size. As the anchor is ignored for position, this places the
    // menu's own origin, and so item position (0, 0), at the middle of the screen.
    EXPECT_EQ(two->getPosition(), Vec2(512.f, 384.f));
    EXPECT_EQ(two->getContentSize(), Size(1024.f, 768.f));
    EXPECT_TRUE(two->isIgnoreAnchorPointForPosition());
    // The null entry is skipped and not counted.
    EXPECT_EQ(Menu::createWithArray({RecordingItem::create(&log, "c"), nullptr})->getChildrenCount(), 1u);
    EXPECT_EQ(Menu::create()->getChildrenCount(), 0u);
    // Non-item children are allowed and ignored by the hit test.
    two->addChild(box(2000.f, 2000.f), 10);
}

TEST_F(MenuTest, AlignItemsStacksScaledBoxesAroundTheOrigin) {
    // These menus are never added to the scene; alignment needs only the items' sizes, scales and
    // anchors.
    Menu* column = Menu::create();
    const float heights[] = {10.f, 20.f, 15.f};
    for (float h : heights) column->addChild(RecordingItem::create(&log, "i", Size(30.f, h)));
    column->getChildren()[2]->setScale(2.f);  // counts as 30 high
    // Stacks downwards from half the total, 35. The first centre is 35 - 10 / 2 = 30; the next box
    // starts at 35 - 10 - 5 = 20 and is centred at 10; the last starts at 20 - 20 - 5 = -5 and is
    // centred at -20.
    column->alignItemsVerticallyWithPadding(5.f);
    // Total 10 + 5 + 20 + 5 + 30 = 70: boxes 25..35, 0..20, -35..-5.
    EXPECT_EQ(column->getChildren()[0]->getPosition(), Vec2(0.f, 30.f));
    EXPECT_EQ(column->getChildren()[1]->getPosition(), Vec2(0.f, 10.f));
    EXPECT_EQ(column->getChildren()[2]->getPosition(), Vec2(0.f, -20.f));

    Menu* row = Menu::create();
    const float widths[] = {10.f, 20.f, 30.f};
    for (float w : widths) row->addChild(RecordingItem::create(&log, "i", Size(w, 8.f)));
    // With this anchor the position names the box's lower left corner. Alignment must allow for
    // that: x is the left edge, -35, and y is -4, which centres the height of 8 on the axis.
    row->getChildren()[0]->setAnchorPoint(0.f, 0.f);
    row->alignItemsHorizontallyWithPadding(5.f);
    // Total 70: boxes -35..-25, -20..0, 5..35; the first is anchored at its bottom-left.
    EXPECT_EQ(row->getChildren()[0]->getPosition(), Vec2(-35.f, -4.f));
    EXPECT_EQ(row->getChildren()[1]->getPosition(), Vec2(-10.f, 0.f));
    EXPECT_EQ(row->getChildren()[2]->getPosition(), Vec2(20.f, 0.f));

    // Aligning an already aligned row must give the same result, so the old positions may not
    // enter the sum.
    row->alignItemsHorizontally();  // default padding 5
    EXPECT_EQ(row->getChildren()[2]->getPosition(), Vec2(20.f, 0.f));
}

// --- items -----------------------------------------------------------------------------------

TEST_F(MenuTest, SpriteItemShowsTheLookOfItsState) {
    struct Case {
        bool withDisabled;
        bool enabled;
        bool selected;
        int shown;  // 0 normal, 1 selected, 2 disabled
    };
    // Enabled is decided before selected. A disabled item without a disabled look falls back to
    // the normal one even while pressed, as in the last case.
    const std::vector<Case> cases = {
        {true, true, false, 0},   {true, true, true, 1},  {true, false, false, 2},
        {false, false, false, 0}, {false, true, true, 1}, {false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.withDisabled) + std::to_string(c.enabled) + std::to_string(c.selected));
        Node* looks[3] = {box(80.f, 40.f), box(80.f, 40.f), c.withDisabled ? box(80.f, 40.f) : nullptr};
        MenuItemSprite* item = MenuItemSprite::create(looks[0], looks[1], looks[2]);
        item->setEnabled(c.enabled);
        if (c.selected) item->selected();
        for (int i = 0; i < 3; ++i)
            if (looks[i]) {
                EXPECT_EQ(looks[i]->isVisible(), i == c.shown) << "look " << i;
            }
        item->unselected();
        // A disabled item may go on showing its disabled look after the release, so the normal
        // look is required only for enabled ones.
        if (c.enabled) {
            EXPECT_TRUE(looks[0]->isVisible());
        }
    }
}

TEST_F(MenuTest, SpriteItemTakesTheNormalSizeAndKeepsTheLooksAnchors) {
    Node* normal = box(120.f, 60.f);
    normal->setAnchorPoint(0.5f, 0.5f);
    Node* pressed = box(120.f, 60.f);
    pressed->setAnchorPoint(0.5f, 0.5f);
    // At 0.9 the look measures 108 x 54. Centred on (60, 30) it covers x 6..114 and y 3..57, so
    // the middle of its box is the item's middle.
    pressed->setScale(0.9f);
    Node* layerLook = engine::Layer::create();  // ignores its anchor for position
    layerLook->setContentSize(Size(120.f, 60.f));
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, layerLook, [](Ref*) {});
    EXPECT_EQ(item->getContentSize(), Size(120.f, 60.f));
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(normal->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(normal->getPosition(), Vec2(60.f, 30.f));
    // Scaled about its centre, the pressed look stays centred on the item.
    EXPECT_FLOAT_EQ(pressed->getBoundingBox().getMidX(), 60.f);
    EXPECT_FLOAT_EQ(pressed->getBoundingBox().getMidY(), 30.f);
    // For a node that ignores its anchor, the position is its lower left corner. Placing it at
    // (60, 30) like the others would shift it by half its size.
    EXPECT_EQ(layerLook->getPosition(), Vec2(0.f, 0.f));

    // Replacing a look drops the old one; one node may serve as two looks.
    Node* bigger = box(200.f, 80.f);
    item->setNormalImage(bigger);
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(200.f, 80.f));
    item->setSelectedImage(bigger);
    EXPECT_EQ(pressed->getParent(), nullptr);
    EXPECT_EQ(bigger->getParent(), item);
    // With one node in both roles, hiding the normal look must not also hide the selected one.
    item->selected();
    EXPECT_TRUE(bigger->isVisible());
    // The node may be detached only when no other role still uses it.
    item->setSelectedImage(nullptr);
    EXPECT_EQ(bigger->getParent(), item) << "still the normal look";
}

TEST_F(MenuTest, LabelItemShowsTheDisabledColourAndRestoresItsOwn) {
    Node* label = box(64.f, 20.f);
    int calls = 0;
    auto* item = engine::MenuItemLabel::create(label, [&](Ref*) { ++calls; });
    EXPECT_EQ(item->getContentSize(), Size(64.f, 20.f));
    item->setColor(engine::Color3B(0, 0, 238));
    EXPECT_EQ(label->getDisplayedColor(), engine::Color3B(0, 0, 238));
    item->setEnabled(false);
    item->setEnabled(false);  // twice: the colour to restore is still the item's own
    EXPECT_EQ(label->getDisplayedColor(), engine::Color3B(126, 126, 126));
    item->activate();
    EXPECT_EQ(calls, 0);
    item->setEnabled(true);
    EXPECT_EQ(label->getDisplayedColor(), engine::Color3B(0, 0, 238));
    item->activate();
    EXPECT_EQ(calls, 1);

    label->setContentSize(Size(90.f, 20.f));
    // The label was resized after the item took its size, so the item is told to read it again: 64
    // wide becomes 90.
    item->updateSizeFromLabel();
    EXPECT_EQ(item->getContentSize(), Size(90.f, 20.f));
}

TEST_F(MenuTest, ToggleShowsTheNextSubItemBeforeItsCallback) {
    std::vector<unsigned int> seen;
    // Declared before creation because the callback captures it by reference and reads it on
    // activation, when it has been assigned.
    engine::MenuItemToggle* toggle = nullptr;
    MenuItem* off = MenuItemSprite::create(box(40.f, 40.f), box(40.f, 40.f));
    MenuItem* on = MenuItemSprite::create(box(60.f, 40.f), box(60.f, 40.f));
    toggle = engine::MenuItemToggle::createWithCallback([&](Ref*) { seen.push_back(toggle->getSelectedIndex()); }, off,
                                                        on, nullptr);
    ASSERT_EQ(toggle->getSubItems().size(), 2u);
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_EQ(off->getParent(), toggle);
    EXPECT_EQ(toggle->getContentSize(), Size(40.f, 40.f));

    toggle->selected();
    EXPECT_TRUE(off->isSelected());
    toggle->unselected();
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedItem(), on);
    // Only the sub-item on show is a child of the toggle; the other has no parent until its turn
    // comes.
    EXPECT_EQ(off->getParent(), nullptr);
    EXPECT_EQ(toggle->getContentSize(), Size(60.f, 40.f));
    toggle->activate();
    // The index moves before the callback runs, so the first activation reports 1, and the second
    // wraps round to 0.
    EXPECT_EQ(seen, (std::vector<unsigned int>{1, 0}));

    toggle->setSelectedIndex(7);  // out of range: ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    toggle->setEnabled(false);
    // Index 0 is on show, so this is the sub-item out of view: the toggle passes its enabled state
    // on to that one as well.
    EXPECT_FALSE(on->isEnabled());
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(MenuTest, ToggleInAMenuCyclesOnTaps) {
    std::vector<unsigned int> seen;
    engine::MenuItemToggle* toggle = engine::MenuItemToggle::createWithCallback(
        [&](Ref* sender) { seen.push_back(static_cast<engine::MenuItemToggle*>(sender)->getSelectedIndex()); },
        {MenuItemSprite::create(box(40.f, 40.f), box(40.f, 40.f)),
         MenuItemSprite::create(box(40.f, 40.f), box(40.f, 40.f)),
         MenuItemSprite::create(box(40.f, 40.f), box(40.f, 40.f))});
    toggle->setPosition(100.f, 100.f);
    menu = Menu::create(toggle, nullptr);
    menu->setPosition(0.f, 0.f);
    scene->addChild(menu);
    harness.step();
    for (int i = 0; i < 4; ++i) testsupport::tap({100.f, 100.f});
    // Three sub-items and four taps: from index 0 the toggle goes to 1, 2, back to 0, then 1. All
    // have the same size, so the tap point stays inside whichever is shown.
    EXPECT_EQ(seen, (std::vector<unsigned int>{1, 2, 0, 1}));
}

}  // namespace
