// The top bar's tooltips: which touches open, replace and close a panel and which reach the scene,
// where the panel goes beside the finger, its size from its texts, event 293, a panel whose scene
// let it go, and the picture of panels below, left of and shifted back at the screen's edge.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "harness/InputHelper.h"
#include "harness/SampleGameData.h"
#include "harness/Screenshot.h"
#include "notifications/TooltipsManager.h"
#include "notifications/VRNEventTooltipShowed.h"
#include "tests/core/SceneTestSupport.h"
#include "ui/SRScale9Node.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;
using TooltipNode = TooltipsManager::TooltipNode;

// Sends taps through a running scene, and calls TooltipsManager directly, to check which touches
// it claims, which panel it holds and where a panel goes. A positioning names the panel's edge
// that faces the finger and carries the arrow: Top puts the panel below the finger, Right puts it
// to the left. This order therefore tries below, left, right and above. add() registers a source
// with its box, a tap in the box opens or closes its panel, and run() lets the pop-in or the
// shrinking finish.
const std::vector<TooltipPositioning> kTopBarOrder = {kTooltipPositioningTop, kTooltipPositioningRight,
                                                      kTooltipPositioningLeft, kTooltipPositioningBottom};

/// The source types of the tooltips shown, in order.
class ShownTooltips : public VRNEventListener {
public:
    // RegisterEvents() is virtual, but during construction the call reaches this class's own
    // version; an override in a class derived from this one would not run.
    ShownTooltips() { RegisterEvents(); }
    bool HandleEvent(const VRNEvent* event) override {
        mvTypes.push_back(VRNEventTooltipShowed::SourceTypeOf(event));
        return false;
    }
    void RegisterEvents() override { registerListener(this, kVRNEventTooltipShowed); }
    std::vector<TooltipSourceType> mvTypes;
};

// The lambda keeps its own copy of the text, since the parameter is gone once Says() has returned
// and the callback is used after that.
TooltipsManager::Text Says(std::string text) {
    return [text] { return text; };
}

class TooltipsManagerTest : public ::testing::Test {
protected:
    TooltipsManagerTest() {
        testsupport::LoadSampleGameData({"Atlases/gui.plist"});
        // Cleared first, so that the test gets a new manager without sources left from an earlier
        // one.
        TooltipsManager::Cleanup();
        mpManager = TooltipsManager::GetInstance();
        // The scene's own touches, counted behind the manager's listener.
        mpSceneListener = engine::EventListenerTouchOneByOne::create();
        mpSceneListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++miSceneTouches;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mpSceneListener,
                                                                                                      scene());
    }
    ~TooltipsManagerTest() override {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(mpSceneListener);
        // The manager goes while the scene and the atlas still exist: the atlas is unloaded next,
        // and mFixture is destroyed only after this body.
        TooltipsManager::Cleanup();
        testsupport::UnloadSampleGameData();
    }
    scenetest::TestScene* scene() { return mFixture.scene(); }
    void run(float seconds) { mFixture.harness().runFor(seconds); }
    // The two lines are the same for each source added here, so the tests tell panels apart by
    // source type or header.
    void add(TooltipSourceType type, const Rect& box, std::vector<TooltipPositioning> order = kTopBarOrder,
             const std::string& header = "Workers") {
        mpManager->AddTooltip(type, Says(header), Says("Free workers ready."), Says("Houses bring more."), box,
                              std::move(order));
    }
    static Vec2 centreOf(const Rect& box) {
        return Vec2(box.origin.x + box.size.width / 2.f, box.origin.y + box.size.height / 2.f);
    }
    // Includes a panel that is still shrinking, which GetCurrentTooltip() no longer returns.
    std::vector<TooltipNode*> panels() {
        std::vector<TooltipNode*> out;
        for (engine::Node* child : scene()->getChildren())
            if (auto* panel = dynamic_cast<TooltipNode*>(child)) out.push_back(panel);
        return out;
    }

    scenetest::SceneFixture mFixture{kSceneTypeVillage};
    TooltipsManager* mpManager = nullptr;
    engine::EventListenerTouchOneByOne* mpSceneListener = nullptr;
    int miSceneTouches = 0;
};

// The two boxes span 100 to 220 and 400 to 520 across, so a tap on one centre, (160, 705) or (460,
// 705), cannot hit the other box.
const Rect kWorkersBox(100.f, 680.f, 120.f, 50.f);
const Rect kInfluenceBox(400.f, 680.f, 120.f, 50.f);

TEST_F(TooltipsManagerTest, TheSamePartTwiceOpensThenClosesAndBothTouchesAreClaimed) {
    ShownTooltips shown;
    add(kTooltipSourceWorkers, kWorkersBox);
    testsupport::tap(centreOf(kWorkersBox));
    TooltipNode* panel = mpManager->GetCurrentTooltip();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), scene());
    EXPECT_EQ(panel->getLocalZOrder(), TooltipsManager::kTooltipZOrder);
    EXPECT_EQ(shown.mvTypes, std::vector<TooltipSourceType>{kTooltipSourceWorkers}) << "293 carries the type";
    run(0.3f);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.f);
    EXPECT_FALSE(panel->IsOpening());
    // Keeps the panel alive for the last checks: after the second tap the manager no longer holds
    // it, and the scene drops it once it has shrunk.
    engine::RefPtr<TooltipNode> first = panel;
    testsupport::tap(centreOf(kWorkersBox));
    // The manager forgets the panel at the tap itself, while the node stays in the scene until the
    // shrinking has ended.
    EXPECT_EQ(mpManager->GetCurrentTooltip(), nullptr);
    EXPECT_TRUE(first->IsClosing());
    EXPECT_EQ(shown.mvTypes.size(), 1u) << "no second panel";
    run(0.2f);
    EXPECT_EQ(first->getParent(), nullptr) << "shrunk away";
    EXPECT_EQ(miSceneTouches, 0);
}

TEST_F(TooltipsManagerTest, AnotherPartReplacesThePanelAndTheOldShrinksAtOnce) {
    add(kTooltipSourceWorkers, kWorkersBox);
    add(kTooltipSourceInfluence, kInfluenceBox, kTopBarOrder, "Influence");
    testsupport::tap(centreOf(kWorkersBox));
    engine::RefPtr<TooltipNode> workers = mpManager->GetCurrentTooltip();
    ASSERT_TRUE(workers);
    run(0.05f);  // still popping in
    testsupport::tap(centreOf(kInfluenceBox));
    TooltipNode* influence = mpManager->GetCurrentTooltip();
    ASSERT_NE(influence, nullptr);
    EXPECT_EQ(influence->GetSourceType(), kTooltipSourceInfluence);
    EXPECT_TRUE(influence->isVisible());
    EXPECT_TRUE(workers->IsClosing());
    EXPECT_EQ(panels().size(), 2u) << "for a moment both";
    // The old panel was caught 0.05 seconds into its pop-in and must be gone 0.15 seconds after
    // the second tap: closing does not wait for the opening to end.
    run(0.15f);
    EXPECT_EQ(workers->getParent(), nullptr);
    EXPECT_EQ(panels(), std::vector<TooltipNode*>{influence});
    EXPECT_EQ(miSceneTouches, 0);
}

TEST_F(TooltipsManagerTest, ATouchElsewhereClosesThePanelAndReachesTheScene) {
    add(kTooltipSourceWorkers, kWorkersBox);
    testsupport::tap(Vec2(600.f, 300.f));
    EXPECT_EQ(miSceneTouches, 1) << "no panel open: the touch goes on";
    testsupport::tap(centreOf(kWorkersBox));
    engine::RefPtr<TooltipNode> panel = mpManager->GetCurrentTooltip();
    ASSERT_TRUE(panel);
    // Closing the panel does not claim the touch, so the scene counts its second one. The tap on
    // the box in between was claimed and is missing from the count.
    testsupport::tap(Vec2(600.f, 300.f));
    EXPECT_EQ(miSceneTouches, 2);
    EXPECT_EQ(mpManager->GetCurrentTooltip(), nullptr);
    EXPECT_TRUE(panel->IsClosing());
    // A removed source opens nothing; the touch reaches the scene.
    mpManager->RemoveTooltip(kTooltipSourceWorkers);
    // Removing a type that is already gone must do nothing.
    mpManager->RemoveTooltip(kTooltipSourceWorkers);
    testsupport::tap(centreOf(kWorkersBox));
    EXPECT_EQ(miSceneTouches, 3);
    // An unregistered type gives null instead of a panel, so callers have to check the result.
    EXPECT_EQ(mpManager->ShowTooltip(kTooltipSourceWorkers, Vec2(10.f, 10.f)), nullptr);
}

TEST_F(TooltipsManagerTest, ASceneThatIsNotRunningDeclinesTheTouch) {
    add(kTooltipSourceWorkers, kWorkersBox);
    engine::Touch touch;
    // onTouchBegan() is called without the dispatcher, so the touch is built by hand.
    // setTouchInfo() takes frame coordinates, hence the conversion.
    const Vec2 frame = testsupport::toFramePoint(centreOf(kWorkersBox));
    touch.setTouchInfo(0, frame.x, frame.y);
    // Stops the scene without replacing it. The source stays registered, and after onEnter() the
    // very same touch opens its panel, so the stopped scene must have been the reason for the
    // refusal.
    scene()->onExit();
    EXPECT_FALSE(mpManager->onTouchBegan(&touch, nullptr));
    EXPECT_EQ(mpManager->GetCurrentTooltip(), nullptr);
    scene()->onEnter();
    EXPECT_TRUE(mpManager->onTouchBegan(&touch, nullptr));
    EXPECT_NE(mpManager->GetCurrentTooltip(), nullptr);
}

TEST_F(TooltipsManagerTest, APanelWhoseSceneLetItGoIsOnlyReleased) {
    add(kTooltipSourceWorkers, kWorkersBox);
    testsupport::tap(centreOf(kWorkersBox));
    TooltipNode* panel = mpManager->GetCurrentTooltip();
    ASSERT_NE(panel, nullptr);
    // As a scene change does: the panel leaves with its scene, the manager still holds it.
    panel->removeFromParentAndCleanup(true);
    run(0.1f);
    // The manager's own reference keeps the panel alive outside the scene, so the plain pointer
    // can still be compared.
    EXPECT_EQ(mpManager->GetCurrentTooltip(), panel);
    testsupport::tap(Vec2(600.f, 300.f));
    // Off the scene there is nothing left to shrink; the tap just ends the manager's hold. The
    // panel may be freed by now, so the pointer must not be read again.
    EXPECT_EQ(mpManager->GetCurrentTooltip(), nullptr);
    EXPECT_EQ(miSceneTouches, 1);
}

TEST_F(TooltipsManagerTest, RegisteringATypeTwiceKeepsTheFirstTextsAndBox) {
    add(kTooltipSourceWorkers, kWorkersBox, kTopBarOrder, "First");
    // Ignored as a whole, header and box alike: (460, 705) then finds no source, and (160, 705)
    // opens a panel that says "First".
    add(kTooltipSourceWorkers, kInfluenceBox, kTopBarOrder, "Second");
    EXPECT_TRUE(mpManager->IsTooltipAdded(kTooltipSourceWorkers));
    EXPECT_FALSE(mpManager->IsTooltipAdded(kTooltipSourceInfluence));
    testsupport::tap(centreOf(kInfluenceBox));
    EXPECT_EQ(mpManager->GetCurrentTooltip(), nullptr) << "the second box was not taken";
    testsupport::tap(centreOf(kWorkersBox));
    TooltipNode* panel = mpManager->GetCurrentTooltip();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(static_cast<engine::Label*>(panel->GetHeaderLabel())->getString(), "First");
}

TEST_F(TooltipsManagerTest, EmptyCallbacksGiveEmptyTexts) {
    // A null callback is allowed and stands for an empty text. Its label is still created, which
    // is why the checks below can read it.
    mpManager->AddTooltip(kTooltipSourceExperience, nullptr, Says("Level"), nullptr, kWorkersBox, kTopBarOrder);
    testsupport::tap(centreOf(kWorkersBox));
    TooltipNode* panel = mpManager->GetCurrentTooltip();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(static_cast<engine::Label*>(panel->GetHeaderLabel())->getString(), "");
    EXPECT_EQ(static_cast<engine::Label*>(panel->GetLine2Label())->getString(), "");
}

// The first position in the order that fits on the screen is taken. If none fits, each is moved
// back onto the screen and the one moved least is taken. An empty order means above the finger.
TEST(TooltipPlacement, FirstFitElseShortestShiftEarlierOnATie) {
    const Size screen(1024.f, 768.f);
    const Size panel(200.f, 100.f);
    struct Row {
        const char* what;
        Vec2 point;
        Size size;
        std::vector<TooltipPositioning> order;
        Vec2 centre;
        TooltipPositioning chosen;
    };
    // The gap to the finger is 38, and half the usual panel is 100 by 50. First row: 400 - 38 - 50
    // = 312. Second row: below would put the centre at 60 - 88 = -28, off the screen, so Right is
    // taken and gives 500 - 138 = 362.
    const std::vector<Row> rows = {
        {"fits below: top edge 38 under the finger",
         {500.f, 400.f},
         panel,
         kTopBarOrder,
         {500.f, 312.f},
         kTooltipPositioningTop},
        {"below leaves the screen, left fits",
         {500.f, 60.f},
         panel,
         kTopBarOrder,
         {500.f - 38.f - 100.f, 60.f},
         kTooltipPositioningRight},
        {"none fits: the shortest shift, moved back",
         {1000.f, 20.f},
         panel,
         {kTooltipPositioningTop, kTooltipPositioningLeft},
         {924.f, 50.f},
         kTooltipPositioningTop},
        {"a tie: the earlier",
         {512.f, 384.f},
         {2000.f, 100.f},
         {kTooltipPositioningLeft, kTooltipPositioningRight},
         {24.f, 384.f},
         kTooltipPositioningLeft},
        {"no preference: above", {500.f, 400.f}, panel, {}, {500.f, 488.f}, kTooltipPositioningBottom},
        {"no preference near the top: above, shifted down",
         {500.f, 700.f},
         panel,
         {},
         {500.f, 718.f},
         kTooltipPositioningBottom},
    };
    // Third row: Top moves from (1000, -68) to (924, 50), 76 across and 118 up; Left would move
    // from (1138, 20), 214 across and 30 up, so Top is taken. Fourth row: the panel is wider than
    // the screen, and Left goes from 1550 to 24 while Right would go from -526 to 1000, 1526 each,
    // so the order decides.
    for (const Row& row : rows) {
        TooltipPositioning chosen = kTooltipPositioningBottom;
        // Last row: above gives 700 + 88 = 788 with the top edge at 838, so the panel moves down
        // 70 to 718. Bottom is still the answer, although the panel now covers the point.
        const Vec2 centre = TooltipsManager::ChooseCentre(row.point, row.size, screen, row.order, &chosen);
        EXPECT_NEAR(centre.x, row.centre.x, 0.01f) << row.what;
        EXPECT_NEAR(centre.y, row.centre.y, 0.01f) << row.what;
        EXPECT_EQ(chosen, row.chosen) << row.what;
    }
}

// Needs no scene: the panels are created and measured on their own, so the RefPtrs are what keeps
// them alive.
class TooltipPanelTest : public ::testing::Test {
protected:
    TooltipPanelTest() { testsupport::LoadSampleGameData({"Atlases/gui.plist"}); }
    ~TooltipPanelTest() override { testsupport::UnloadSampleGameData(); }
    static float height(engine::Node* node) { return node->getContentSize().height; }
    static float width(engine::Node* node) { return node->getContentSize().width; }
    testsupport::EngineHarness mHarness;
};

TEST_F(TooltipPanelTest, WidthFollowsTheTwoLinesOnlyAndALongerHeaderWraps) {
    engine::RefPtr<TooltipNode> panel = TooltipNode::create(
        kTooltipSourceWorkers, "A header far longer than either of the two lines below it", "Short one.", "Short two!");
    ASSERT_TRUE(panel);
    const float lines = std::max(width(panel->GetLine1Label()), width(panel->GetLine2Label()));
    // The wider of the two lines plus 24. The header has no say in the width; it is wrapped to fit
    // the lines.
    EXPECT_NEAR(width(panel.get()), lines + 24.f, 0.5f);
    EXPECT_LE(width(panel->GetHeaderLabel()), lines + 0.5f);
    engine::RefPtr<TooltipNode> single = TooltipNode::create(kTooltipSourceWorkers, "A", "Short one.", "Short two!");
    // The one-letter header gives the height of a single line, so more than 1.5 times that means
    // at least two lines.
    EXPECT_GT(height(panel->GetHeaderLabel()), height(single->GetHeaderLabel()) * 1.5f) << "wrapped";
    // The three texts stacked, plus 40 in all for the space around and between them.
    EXPECT_NEAR(
        height(panel.get()),
        height(panel->GetHeaderLabel()) + height(panel->GetLine1Label()) + height(panel->GetLine2Label()) + 40.f, 0.5f);
    EXPECT_EQ(panel->GetBackground()->getContentSize(), panel->getContentSize());
    EXPECT_FALSE(panel->isVisible()) << "starts hidden";
    // A line longer than 470 wraps to it.
    engine::RefPtr<TooltipNode> wide = TooltipNode::create(
        kTooltipSourceWorkers, "H",
        "This first line runs on and on, far longer than any panel beside a finger should ever be allowed to be",
        "Two");
    // 470 limits the line, not the panel: the 24 come on top and make 494.
    EXPECT_NEAR(width(wide.get()), 470.f + 24.f, 0.5f);
    EXPECT_LE(width(wide->GetLine1Label()), 470.5f);
}

TEST_F(TooltipPanelTest, TheArrowSitsOnTheEdgeTowardsThePoint) {
    engine::RefPtr<TooltipNode> panel = TooltipNode::create(kTooltipSourceWorkers, "H", "One", "Two");
    const Size size = panel->getContentSize();
    struct Row {
        TooltipPositioning positioning;
        Vec2 at;
        float rotation;
        bool flipped;
    };
    for (const Row& row :
         std::vector<Row>{{kTooltipPositioningBottom, {size.width / 2.f, -4.f}, 0.f, false},
                          {kTooltipPositioningLeft, {-4.f, size.height / 2.f}, 90.f, false},
                          {kTooltipPositioningTop, {size.width / 2.f, size.height + 4.f}, 0.f, true},
                          {kTooltipPositioningRight, {size.width + 4.f, size.height / 2.f}, -90.f, false}}) {
        // The same panel takes all four in turn, so each call has to replace the arrow before it.
        // The arrow sits 4 outside the edge. Top flips the picture used for Bottom, while the two
        // sides turn it by a quarter.
        panel->SetArrow(row.positioning);
        engine::Sprite* arrow = panel->GetArrow();
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->getPosition(), row.at) << row.positioning;
        EXPECT_EQ(arrow->getRotation(), row.rotation) << row.positioning;
        EXPECT_EQ(arrow->isFlippedY(), row.flipped) << row.positioning;
        EXPECT_EQ(arrow->getLocalZOrder(), 2);
    }
    int arrows = 0;
    for (engine::Node* child : panel->getChildren()) arrows += child == panel->GetArrow() ? 1 : 0;
    EXPECT_EQ(arrows, 1);
    // The labels are not direct children of the panel, so a forgotten arrow would show up here as
    // a third child.
    EXPECT_EQ(panel->getChildrenCount(), 2u) << "the box and one arrow";
}

TEST_F(TooltipsManagerTest, PictureBelowLeftOfAndShiftedBackAtTheEdge) {
    engine::LayerColor* white = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), 1024.f, 768.f);
    scene()->addChild(white, 0);
    // Each source gets a single positioning, so no other can be chosen. The boxes play no part,
    // because the points go straight to ShowTooltip(); that is why two sources can share one.
    add(kTooltipSourceWorkers, kWorkersBox, {kTooltipPositioningTop});
    add(kTooltipSourceInfluence, kInfluenceBox, {kTooltipPositioningRight}, "Influence");
    add(kTooltipSourceExperience, kInfluenceBox, {kTooltipPositioningTop}, "Experience");
    const Vec2 below(200.f, 600.f), left(700.f, 300.f), edge(1000.f, 600.f);
    // ShowTooltip() leaves earlier panels open, so all three are there for the picture. The
    // replacing seen with taps belongs to the touch handling.
    TooltipNode* first = mpManager->ShowTooltip(kTooltipSourceWorkers, below);
    TooltipNode* second = mpManager->ShowTooltip(kTooltipSourceInfluence, left);
    TooltipNode* third = mpManager->ShowTooltip(kTooltipSourceExperience, edge);
    ASSERT_TRUE(first && second && third);
    // Long enough for the pop-in to end, so the boxes and pixels are measured at full size.
    run(0.4f);
    auto canvas = testsupport::screenshotRunningScene("tooltip_panels");
    // Below: the top edge 38 under the touch point, the arrow on it.
    const Rect box = first->getBoundingBox();
    EXPECT_NEAR(box.origin.y + box.size.height, below.y - 38.f, 0.5f);
    const int top = static_cast<int>(below.y - 38.f);
    // Reading 30 in from the left corner stays clear of the arrow in the middle. The edge is at
    // 600 - 38 = 562: 3 below it is panel, 3 above it is still the white layer.
    EXPECT_TRUE(testsupport::showsFrame(canvas->readPixel(static_cast<int>(box.origin.x) + 30, top - 3),
                                        "bonustime_tooltip_02.png"));
    EXPECT_EQ(canvas->readPixel(static_cast<int>(box.origin.x) + 30, top + 3).r, 255) << "nothing above the edge";
    EXPECT_TRUE(
        testsupport::showsFrame(canvas->readPixel(static_cast<int>(below.x), top + 4), "bonustime_tooltip_07.png"));
    // Left: the right edge 38 left of the point, the arrow on it.
    const Rect leftBox = second->getBoundingBox();
    EXPECT_NEAR(leftBox.origin.x + leftBox.size.width, left.x - 38.f, 0.5f);
    EXPECT_NEAR(leftBox.origin.y + leftBox.size.height / 2.f, left.y, 0.5f);
    // The panel's right edge is at 700 - 38 = 662, and the arrow reaches past it, so the pixel at
    // 666 shows the arrow.
    EXPECT_TRUE(testsupport::showsFrame(canvas->readPixel(static_cast<int>(left.x - 38.f + 4.f), left.y),
                                        "bonustime_tooltip_07.png"));
    // Shifted back: its right edge on the screen's edge.
    const Rect edgeBox = third->getBoundingBox();
    EXPECT_NEAR(edgeBox.origin.x + edgeBox.size.width, 1024.f, 0.5f);
    // Only x was shifted: the top edge stays 38 under the point, and the panel's middle is half
    // its height lower. The layer behind is pure white, so a blue value other than 255 means that
    // the panel covers this pixel.
    EXPECT_NE(canvas->readPixel(1022, static_cast<int>(edge.y - 38.f - edgeBox.size.height / 2.f)).b, 255);
    // Its texts are dark on the light panel.
    int dark = 0;
    for (int y = static_cast<int>(box.origin.y); y < static_cast<int>(box.origin.y + box.size.height); ++y)
        for (int x = static_cast<int>(box.origin.x); x < static_cast<int>(box.origin.x + box.size.width); ++x)
            dark += canvas->readPixel(x, y).r < 130 ? 1 : 0;
    EXPECT_GT(dark, 50);
    white->removeFromParent();
}

}  // namespace
