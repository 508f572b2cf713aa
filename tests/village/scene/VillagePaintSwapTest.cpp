// The building context menu (placement, buttons, touches), swap mode (prices, the 2.8 s swap, the
// shortage) and painting (the popup's lists and paint button, the slot's colours), with pictures
// of the menus, the paint popup and the swap preview.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "data/ColorDefinition.h"
#include "data/EntityDefinition.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/TableView.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "notifications/TutorialManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "tests/village/VillageSceneSupport.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"
#include "village/buildings/ColorDataSource.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/buildings/VillageBuildingMenu.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/popups/PaintPopup.h"

namespace {

using engine::Vec2;

// Records the type of each event it hears in order, and the colours of the latest paint job. The
// fixture owns one, so counts run over a whole test and start at 0 with the next.
class Counter : public VRNEventListener {
public:
    Counter() { RegisterEvents(); }
    bool HandleEvent(const VRNEvent* event) override {
        seen.push_back(event->GetType());
        // The other three events carry no colours, so roof and walls keep the values of the last
        // painted event.
        if (const auto* painted = dynamic_cast<const VRNEventBuildingPainted*>(event)) {
            roof = painted->GetRoofColor();
            walls = painted->GetWallColor();
        }
        return false;
    }
    void RegisterEvents() override {
        // Count can answer for these four types alone; a type missing from this list would count
        // as 0 even if it were sent.
        for (VRNEventType type : {kVRNEventSwapModeStarted, kVRNEventSwapModeEnded, kVRNEventBuildingPainted,
                                  kVRNEventVillageBuildingMenuFadedIn})
            registerListener(this, type);
    }
    int Count(VRNEventType type) const { return static_cast<int>(std::count(seen.begin(), seen.end(), type)); }
    std::vector<VRNEventType> seen;
    engine::Color3B roof, walls;
};

// Opens village 1 with cottages on chosen slots. Tests then drive the menu, swap mode or the popup
// directly and step time with the harness, comparing the state on both sides of a delay.
class VillagePaintSwapTest : public ::testing::Test {
protected:
    VillagePaintSwapTest() {
        TutorialManager::Create();
        // The menu's and the popup's frames, which the game loads at start.
        auto* frames = engine::SpriteFrameCache::getInstance();
        // Remembers whether the frames were already there. The destructor takes out what this
        // fixture loaded itself, and leaves frames that someone else had loaded before it.
        mbLoadedGui = !frames->isSpriteFramesWithFileLoaded(kGui);
        if (mbLoadedGui) frames->addSpriteFramesWithFile(kGui);
    }
    ~VillagePaintSwapTest() override {
        // The empty scene replaces the village before TutorialManager and the gui frames go.
        // mScene still holds the village at this point and lets go of it when the members are
        // destroyed, before the world and the harness.
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        TutorialManager::Cleanup();
        if (mbLoadedGui) engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kGui);
    }
    static constexpr const char* kGui = "Atlases/gui.plist";
    bool mbLoadedGui = false;
    /// Village 1 on screen with cottages on the given slots.
    VillageScene* Enter(std::initializer_list<int> cottageSlots) {
        mScene = world.Open(1);
        if (!mScene) return nullptr;
        harness.runScene(mScene.get());
        harness.step();
        for (int id : cottageSlots) mScene->BuildEntity(mScene->GetSlot(id), Cottage(), true, false);
        harness.step();
        return mScene.get();
    }
    // Entity 4, the building used throughout; tests compare GetCurrentEntityID with the same
    // number.
    EntityDefinition* Cottage() const { return world.mpConfig->GetEntityDefinition(4); }
    Profile* profile() const { return Profile::GetInstance(); }
    Vec2 OnScreen(Vec2 mapPoint) const { return mScene->GetMapSprite()->convertToWorldSpace(mapPoint); }
    // The bounding box is in the parent's coordinates, so the parent converts it. The node must
    // therefore be in a tree when this is called.
    static Vec2 Centre(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    }

    // The harness is built first and destroyed last. The scene is declared last, so it is released
    // before the event counter, the world and the clock.
    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    villagetest::VillageWorld world;
    Counter events;
    engine::RefPtr<VillageScene> mScene;
};

// ---- the menu ------------------------------------------------------------------------------

TEST_F(VillagePaintSwapTest, TheBoxGoesWhereTheScreenHasRoomAndItsArrowPointsBack) {
    ASSERT_TRUE(Enter({}));
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The anchor tells on which side of the point the box lies, the rotation which way its arrow
    // is turned.
    struct Case {
        const char* name;
        Vec2 point;
        Vec2 anchor;
        float rotation;
    };
    // Mid-map, the anchor (0.5, 0) puts the box above the point with the arrow unturned. Near the
    // top there is no room above, so the box hangs below and the arrow is turned by 180. At the
    // left and right edges the box goes to the inner side, with the arrow at 90 and -90.
    const Case cases[] = {
        {"mid-map", Vec2(window.width / 2.f, 250.f), Vec2(0.5f, 0.f), 0.f},
        {"top", Vec2(window.width / 2.f, window.height - 80.f), Vec2(0.5f, 1.f), 180.f},
        {"left", Vec2(20.f, 350.f), Vec2(0.f, 0.5f), 90.f},
        {"right", Vec2(window.width - 20.f, 350.f), Vec2(1.f, 0.5f), -90.f},
    };
    engine::Node* canvas = engine::Node::create();
    canvas->setContentSize(window);
    std::vector<VillageBuildingMenu*> menus;
    for (const Case& c : cases) {
        VillageBuildingMenu* menu = VillageBuildingMenu::create(c.point, Cottage(), world.Village(1));
        ASSERT_NE(menu, nullptr) << c.name;
        // A new menu is hidden until it is faded in or shown, so this test makes it visible by
        // hand before the picture.
        EXPECT_FALSE(menu->isVisible()) << c.name;
        engine::Node* box = menu->GetLabelNode();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getAnchorPoint(), c.anchor) << c.name;
        EXPECT_EQ(menu->GetBonusRow(), nullptr) << c.name;  // no bonus timer runs
        EXPECT_FLOAT_EQ(menu->GetDescriptionWidth(), 217.f) << c.name;
        const engine::Sprite* arrow = nullptr;
        // The arrow is recognised by its z-order 1 among the children of the box.
        for (engine::Node* child : box->getChildren())
            if (child->getLocalZOrder() == 1) arrow = dynamic_cast<engine::Sprite*>(child);
        ASSERT_NE(arrow, nullptr) << c.name;
        EXPECT_FLOAT_EQ(arrow->getRotation(), c.rotation) << c.name;
        menu->setPosition(c.point);
        menu->setVisible(true);
        canvas->addChild(menu);
        menus.push_back(menu);
    }
    // The left menu's whole sticks out nowhere, so its buttons stay stacked on the point.
    auto picture = testsupport::screenshotNode(canvas, static_cast<int>(window.width), static_cast<int>(window.height),
                                               "village_context_menu");
    const engine::Color4B background(0, 0, 0, 255);
    for (size_t i = 0; i < menus.size(); ++i) {
        engine::Node* box = menus[i]->GetLabelNode();
        const engine::Rect local = box->getBoundingBox();
        const Vec2 centre = menus[i]->convertToWorldSpace(Vec2(local.getMidX(), local.getMidY()));
        // The panel is drawn on the side the rule gave, the box lies inside the screen.
        EXPECT_NE(picture->readPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), background)
            << cases[i].name;
        // The box must fit between the left and the right edge of the window: its lower left
        // corner in world space, plus its width, may not pass the window's width.
        const Vec2 low = menus[i]->convertToWorldSpace(local.origin);
        EXPECT_GE(low.x, 0.f) << cases[i].name;
        EXPECT_LE(low.x + local.size.width, window.width) << cases[i].name;
        const Vec2 toBox = centre - cases[i].point;
        // Turns the anchor into the direction in which the box should lie. For "top" the anchor
        // (0.5, 1) gives (0, -1): the box's centre is below the point, toBox.y is negative and the
        // product is positive. For "right" the anchor (1, 0.5) gives (-1, 0).
        const Vec2 expected(cases[i].anchor.x == 0.5f ? 0.f : (cases[i].anchor.x == 0.f ? 1.f : -1.f),
                            cases[i].anchor.x != 0.5f ? 0.f : (cases[i].anchor.y == 0.f ? 1.f : -1.f));
        // A component of 0 says nothing about that axis, so it is skipped; the product would be 0
        // there and could not be greater than 0.
        if (expected.x != 0.f) {
            EXPECT_GT(toBox.x * expected.x, 0.f) << cases[i].name;
        }
        if (expected.y != 0.f) {
            EXPECT_GT(toBox.y * expected.y, 0.f) << cases[i].name;
        }
    }
}

TEST_F(VillagePaintSwapTest, ATouchEndingOnAButtonRunsThatButtonsCallbackOnly) {
    ASSERT_TRUE(Enter({}));
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::Node* layer = engine::Node::create();
    // The layer holds the menu and nothing else, so its number of children tells whether the menu
    // is still there.
    mScene->addChild(layer, 1000);
    VillageBuildingMenu* menu = VillageBuildingMenu::create(Vec2(window.width / 2.f, 300.f), Cottage(), nullptr);
    ASSERT_NE(menu, nullptr);
    menu->setPosition(window.width / 2.f, 300.f);
    layer->addChild(menu);
    menu->fadeIn();
    // The fade-in has to finish before its event is counted and the buttons are located.
    harness.runFor(0.3f);
    EXPECT_EQ(events.Count(kVRNEventVillageBuildingMenuFadedIn), 1);
    int paints = 0, swaps = 0;
    menu->SetPaintCallback([&] { ++paints; });
    menu->SetSwapCallback([&] { ++swaps; });
    const Vec2 paint = Centre(menu->GetPaintButtonNode());
    const Vec2 swap = Centre(menu->GetSwapButtonNode());
    engine::Touch began, ended;
    // Touches carry UI coordinates, whose y axis runs the other way from that of the scene, so the
    // world points are converted first.
    const Vec2 paintUi = engine::Director::getInstance()->convertToUI(paint);
    const Vec2 swapUi = engine::Director::getInstance()->convertToUI(swap);
    began.setTouchInfo(0, paintUi.x, paintUi.y);
    ended.setTouchInfo(0, swapUi.x, swapUi.y);
    // The touch starts on the paint button and ends on the swap button. The place where it ends
    // decides: one swap and no paint.
    EXPECT_TRUE(menu->handleOnTouchBegan(&began));
    EXPECT_TRUE(menu->handleOnTouchEnded(&ended));
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(paints, 0);
    harness.runFor(0.3f);
    EXPECT_EQ(layer->getChildrenCount(), 0u) << "the menu removes itself after the touch";

    VillageBuildingMenu* second = VillageBuildingMenu::create(Vec2(window.width / 2.f, 300.f), Cottage(), nullptr);
    layer->addChild(second);
    engine::Touch outside;
    const Vec2 outsideUi = engine::Director::getInstance()->convertToUI(Vec2(5.f, 5.f));
    outside.setTouchInfo(0, outsideUi.x, outsideUi.y);
    // A touch beside the menu is reported as not handled, both at its beginning and at its end,
    // which leaves it to whatever lies below. The menu goes away all the same.
    EXPECT_FALSE(second->handleOnTouchBegan(&outside));
    EXPECT_FALSE(second->handleOnTouchEnded(&outside));
    harness.runFor(0.3f);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(VillagePaintSwapTest, TheSceneOpensTheMenuWithItsButtonsByTheVillagesFlags) {
    VillageScene* scene = Enter({2});
    ASSERT_TRUE(scene);
    VillageDefinition* village = world.Village(1);
    // The flags are set before the menu is asked for. For the second half of the test they are
    // changed and a new menu is opened, rather than an open one being expected to follow them.
    village->mbPaintingEnabled = true;
    village->mbSwappingEnabled = true;
    MapSlotDefinition* slot = scene->GetSlot(2);
    ASSERT_TRUE(slot->mpBuilding);
    scene->SpawnBuildingContextMenu(slot, slot->mPosition);
    auto* menu = dynamic_cast<VillageBuildingMenu*>(scene->GetBuildingMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->GetPaintButtonNode()->isVisible());  // the cottage's roof and walls take colours
    EXPECT_TRUE(menu->GetSwapButtonNode()->isVisible());   // six slots of its type
    harness.runFor(0.3f);
    // A tap elsewhere closes it and goes on to the map.
    testsupport::tap(Vec2(5.f, 300.f));
    // The scene forgets the menu as soon as the tap is over, before any more time has run.
    EXPECT_EQ(scene->GetBuildingMenu(), nullptr);
    harness.runFor(0.3f);

    village->mbSwappingEnabled = false;
    village->mbPaintingEnabled = false;
    scene->SpawnBuildingContextMenu(slot, slot->mPosition);
    menu = dynamic_cast<VillageBuildingMenu*>(scene->GetBuildingMenu());
    ASSERT_NE(menu, nullptr);
    // The same cottage on the same slot, so the hidden buttons come from the flags alone.
    EXPECT_FALSE(menu->GetPaintButtonNode()->isVisible());
    EXPECT_FALSE(menu->GetSwapButtonNode()->isVisible());
}

// ---- swap mode -------------------------------------------------------------------------------

TEST_F(VillagePaintSwapTest, SwappingWithItselfIsFreeAndEndsTheModeAfterTwoPointEightSeconds) {
    VillageScene* scene = Enter({2});
    ASSERT_TRUE(scene);
    MapSlotDefinition* source = scene->GetSlot(2);
    // Any charge would show against these 5 coins; the balance is the same at the end.
    profile()->SetGold(5);
    scene->StartSwapMode(source);
    ASSERT_EQ(scene->GetMode(), kVillageSceneModeSwap);
    EXPECT_EQ(events.Count(kVRNEventSwapModeStarted), 1);
    // The ghost starts on the source itself, which takes the place of the building there, hidden
    // for as long as the mode lasts.
    EXPECT_EQ(scene->GetGhostSlot(), source);
    EXPECT_FALSE(source->mpBuilding->isVisible());
    scene->onMapSlotClicked(source);  // the ghost stands on the source: the second tap
    EXPECT_FALSE(scene->IsInputEnabled());
    // 1.9 s lies before the end of the swap and 1.9 + 1.0 = 2.9 s lies after the 2.8 s, so the two
    // mode checks close in on the moment from both sides.
    harness.runFor(1.9f);
    EXPECT_EQ(scene->GetMode(), kVillageSceneModeSwap);
    harness.runFor(1.f);
    EXPECT_EQ(scene->GetMode(), kVillageSceneModeNormal);
    EXPECT_TRUE(scene->IsInputEnabled());
    EXPECT_EQ(profile()->Gold, 5);
    EXPECT_EQ(source->GetCurrentEntityID(), 4);
    // The building hidden at the start of the mode has to come back even though it went nowhere.
    EXPECT_TRUE(source->mpBuilding->isVisible());
    EXPECT_EQ(events.Count(kVRNEventSwapModeEnded), 1);
}

TEST_F(VillagePaintSwapTest, ASwapChargesThePriceAndTheColoursTravelWithTheBuildings) {
    VillageScene* scene = Enter({2, 3});
    ASSERT_TRUE(scene);
    MapSlotDefinition* source = scene->GetSlot(2);
    MapSlotDefinition* target = scene->GetSlot(3);
    const engine::Color3B blue(60, 90, 160), green(70, 130, 60);
    source->mRoofColor = blue;
    target->mRoofColor = green;
    // The pointer is kept to show that the building object itself changes slots, and is not built
    // anew on the target.
    EntityGraphicalRepresentation* moving = source->mpBuilding;
    const int price = world.mpConfig->miSwapBuildingsPrice;
    ASSERT_GT(price, 0);

    // One coin short of the price, the largest balance that must still be refused.
    profile()->SetGold(price - 1);
    scene->StartSwapMode(source);
    // The first tap on another slot moves the ghost there and shows the price. A second tap on the
    // same slot is what confirms and pays.
    scene->onMapSlotClicked(target);  // the preview
    EXPECT_EQ(scene->GetGhostSlot(), target);
    ASSERT_NE(scene->GetSwapPriceNode(), nullptr);
    EXPECT_TRUE(scene->GetSwapPriceNode()->isVisible());
    // The target's building stands on the source meanwhile.
    EXPECT_EQ(target->mpBuilding->getPosition(), source->mPosition + target->mpBuilding->mPositionOffset);
    scene->onMapSlotClicked(target);  // one coin short: nothing happens but the store's offer
    EXPECT_NE(scene->GetPopupFromStack(kSRPopupTypeInApps), nullptr);
    scene->TryToDestroyPopup(kSRPopupTypeInApps);
    harness.runFor(0.3f);
    // The refusal leaves everything as it was, including the preview. That is why a single tap is
    // enough to confirm after the coins are topped up.
    EXPECT_TRUE(scene->IsInputEnabled());
    EXPECT_EQ(scene->GetMode(), kVillageSceneModeSwap);
    EXPECT_EQ(profile()->Gold, price - 1);

    profile()->SetGold(price);
    scene->onMapSlotClicked(target);
    // The price is taken at the confirming tap, before the swap has run.
    EXPECT_EQ(profile()->Gold, 0);
    // After 2.1 s buildings and colours have changed places, yet the mode is still on. A further
    // 0.8 s makes 2.9 s, just past the 2.8 s at which it ends.
    harness.runFor(2.1f);
    EXPECT_EQ(target->mpBuilding, moving);
    EXPECT_EQ(target->mRoofColor, blue);
    EXPECT_EQ(source->mRoofColor, green);
    EXPECT_EQ(moving->getPosition(), target->mPosition + moving->mPositionOffset);
    EXPECT_EQ(scene->GetMode(), kVillageSceneModeSwap);
    harness.runFor(0.8f);
    EXPECT_EQ(scene->GetMode(), kVillageSceneModeNormal);
    EXPECT_EQ(scene->GetSwapPriceNode(), nullptr);
}

TEST_F(VillagePaintSwapTest, MovingOntoAnEmptySlotLeavesTheSourceEmpty) {
    VillageScene* scene = Enter({3});
    ASSERT_TRUE(scene);
    MapSlotDefinition* source = scene->GetSlot(3);
    MapSlotDefinition* target = scene->GetSlot(2);  // removes group 1's items while built on
    profile()->SetGold(1000);
    scene->StartSwapMode(source);
    // The first tap previews the empty slot, the second confirms. With 1000 coins the price is not
    // in the way here.
    scene->onMapSlotClicked(target);
    scene->onMapSlotClicked(target);
    harness.runFor(3.f);
    EXPECT_FALSE(source->HasBuilding());
    EXPECT_EQ(target->GetCurrentEntityID(), 4);
    // Several nodes can belong to one remove group, so the whole range for the target's group is
    // checked: they stay hidden now that the slot has a building.
    auto range = scene->GetRemoveGroupNodes().equal_range(target->miRemoveGroupID);
    for (auto it = range.first; it != range.second; ++it) EXPECT_FALSE(it->second->isVisible());
}

// A paid move is reported once with the balances before the charge, "Swapped" only when a
// building stood on the target; a building moved onto its own slot is free and not reported.
TEST_F(VillagePaintSwapTest, APaidMoveIsReportedWithTheBalancesBeforeItAndWhetherItSwapped) {
    // The pointer is kept to read the reports, and the test stops using it before
    // Fuseboxx::Cleanup at the end.
    auto* sdk = new FuseboxxImplementationTest();
    Fuseboxx::Create()->SetImplementation(sdk);
    const int price = world.mpConfig->miSwapBuildingsPrice;
    ASSERT_GT(price, 0);
    const struct {
        const char* name;
        int target;  // slot 3 holds a cottage, slot 2 is empty
        bool reported, swapped;
    } cases[] = {{"onto another building", 3, true, true},
                 {"onto an empty slot", 2, true, false},
                 {"onto its own slot", 4, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The source is slot 4 in each case. The village is opened anew for each, so that a move
        // in one case does not change which slots are taken in the next.
        VillageScene* scene = Enter({3, 4});
        ASSERT_TRUE(scene);
        // Ten coins more than the price tell the two balances apart: price + 10 before the charge,
        // 10 after it. The report must show the first.
        profile()->SetGold(price + 10);
        profile()->Runes = 7;
        const std::string level = std::to_string(profile()->Level);
        // Reports pile up in the same object over the three cases, so each case reads from the
        // number it started with.
        const size_t first = sdk->GetReports().size();
        scene->StartSwapMode(scene->GetSlot(4));
        scene->onMapSlotClicked(scene->GetSlot(c.target));
        // For the first two targets this tap confirms the preview. On the building's own slot the
        // tap before it has already confirmed, since the ghost starts there, and this one must
        // change nothing.
        scene->onMapSlotClicked(scene->GetSlot(c.target));
        harness.runFor(3.f);
        std::vector<std::string> moved;
        for (size_t i = first; i < sdk->GetReports().size(); ++i) {
            const auto& report = sdk->GetReports()[i];
            // Reports of type 3 are the ones compared; others sent meanwhile are passed over.
            if (report.miType != 3) continue;
            std::string line = report.msGroup + " / " + report.msParameterName + " = " + report.msParameterValue;
            // The variables are joined in the order the map yields them, and the expected text
            // lists them in that order: Coins balance, Cost, Level, Runes balance, Swapped.
            for (const auto& [name, value] : report.mmVariables) line += "; " + name + " " + std::to_string(value);
            moved.push_back(line);
        }
        if (c.reported)
            EXPECT_EQ(moved, std::vector<std::string>{"Building moved / Village ID = 1; Coins balance " +
                                                      std::to_string(price + 10) + "; Cost " + std::to_string(price) +
                                                      "; Level " + level + "; Runes balance 7; Swapped " +
                                                      (c.swapped ? "1" : "0")});
        else
            EXPECT_TRUE(moved.empty());
        // The fixture's own reference goes first and the empty scene then replaces the running
        // one, so the old village is out of the way before Enter opens the next.
        mScene = nullptr;
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
    }
    Fuseboxx::Cleanup();
}

TEST_F(VillagePaintSwapTest, PictureOfTheSwapPreview) {
    VillageScene* scene = Enter({2, 3});
    ASSERT_TRUE(scene);
    MapSlotDefinition* source = scene->GetSlot(2);
    MapSlotDefinition* target = scene->GetSlot(3);
    scene->StartSwapMode(source);
    harness.runFor(0.5f);
    scene->onMapSlotClicked(target);
    // Time for the preview to settle before the picture; the swap has not been confirmed, so
    // nothing runs towards its end.
    harness.runFor(0.6f);
    auto picture = testsupport::screenshotRunningScene("village_swap_preview");
    engine::Node* badge = scene->GetSwapPriceNode();
    ASSERT_NE(badge, nullptr);
    auto* counter = dynamic_cast<SRCounter*>(badge);
    ASSERT_NE(counter, nullptr);
    const Vec2 badgeCentre = Centre(badge);
    const Vec2 targetScreen = OnScreen(target->mPosition);
    // Compared in x alone: the badge hangs over the target and its height above it is not fixed by
    // this test.
    EXPECT_NEAR(badgeCentre.x, targetScreen.x, 1.f);  // over the target's marker
    EXPECT_NE(picture->readPixel(static_cast<int>(badgeCentre.x), static_cast<int>(badgeCentre.y)),
              engine::Color4B(0, 0, 0, 0));
    // The ghost on the target, the target's cottage on the source.
    ASSERT_NE(scene->GetGhostSprite(), nullptr);
    EXPECT_TRUE(scene->GetGhostSprite()->isVisible());
    EXPECT_EQ(scene->GetGhostSprite()->getPosition().x,
              target->mPosition.x + scene->GetGhostSprite()->getPositionX() - scene->GetGhostSprite()->getPositionX());
    // The target's cottage has moved to the source for the preview, with its own offset added to
    // the source's position.
    EXPECT_FLOAT_EQ(target->mpBuilding->getPositionX(), source->mPosition.x + target->mpBuilding->mPositionOffset.x);
}

// ---- painting --------------------------------------------------------------------------------

TEST_F(VillagePaintSwapTest, ThePaintButtonShowsOnlyForChangedColoursAndPaintingChargesAndSends) {
    VillageScene* scene = Enter({2});
    ASSERT_TRUE(scene);
    MapSlotDefinition* slot = scene->GetSlot(2);
    // The colours the popup opens with. The button and the price appear only when the choice
    // differs from these.
    const engine::Color3B roof = slot->mRoofColor, walls = slot->mWallsColor;
    scene->TryToAddPopup(kSRPopupTypePaint, new PaintPopupData(Cottage(), roof, walls), false);
    harness.runFor(0.6f);  // the popup takes input once it has come in
    auto* popup = dynamic_cast<PaintPopup*>(scene->GetTopmostPopup());
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetRoofList(), nullptr);
    ASSERT_NE(popup->GetWallsList(), nullptr);
    EXPECT_EQ(ColorTableRow::CELL_COUNT, 5);
    EXPECT_FALSE(popup->GetPaintButton()->isVisible());
    EXPECT_FALSE(popup->GetPriceLabel()->isVisible());

    engine::TableView* list = popup->GetRoofList();
    engine::TableViewCell* row = list->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    // The middle of cell k in the row's coordinates: a margin of 15, 70 per cell and 35 to its
    // centre. Cell 0 is at x = 50 and cell 2 at 15 + 140 + 35 = 190, both at y = 37.5.
    auto cellPoint = [](int k) { return Vec2(15.f + 70.f * k + 35.f, 2.5f + 35.f); };
    // Calls the popup's table handler directly, with the point that a real touch on the cell would
    // give; the handler works out the cell from it.
    popup->tableCellTouched(list, row, cellPoint(2));
    const engine::Color3B chosen = popup->GetRoofSource()->GetSelectedColor();
    EXPECT_NE(chosen, roof);
    EXPECT_TRUE(popup->GetPaintButton()->isVisible());
    EXPECT_TRUE(popup->GetPriceLabel()->isVisible());
    EXPECT_EQ(popup->GetPreview()->getRoofColor(), chosen);

    // The picture: the preview in the chosen roof, the frame around the chosen cell.
    harness.step();
    auto picture = testsupport::screenshotRunningScene("paint_popup");
    auto* cells = dynamic_cast<ColorTableRow*>(row);
    ASSERT_NE(cells, nullptr);
    // One cell is marked at a time: choosing the third leaves the first unmarked.
    EXPECT_TRUE(cells->GetCells()[2]->IsSelected());
    EXPECT_FALSE(cells->GetCells()[0]->IsSelected());
    const Vec2 tile = Centre(cells->GetCells()[2]->GetTile());
    const engine::Color4B tilePixel = picture->readPixel(static_cast<int>(tile.x), static_cast<int>(tile.y));
    // The tile is the chosen colour over a light placeholder: its channels keep the colour's order.
    EXPECT_GT(tilePixel.b, tilePixel.g);
    EXPECT_GT(tilePixel.g, tilePixel.r);
    // The same order, blue over green over red, is checked on the colour itself, so the comparison
    // with the drawn tile rests on something.
    EXPECT_GT(chosen.b, chosen.g);
    EXPECT_GT(chosen.g, chosen.r);
    const Vec2 preview = Centre(popup->GetPreview());
    EXPECT_NE(picture->readPixel(static_cast<int>(preview.x), static_cast<int>(preview.y)),
              engine::Color4B(0, 0, 0, 255));

    popup->tableCellTouched(list, row, cellPoint(0));  // back to the opening colour
    // The first cell need not hold the opening colour, so the button is checked as hidden only if
    // it does. The tap after this picks cell 2 again for the painting.
    if (popup->GetRoofSource()->GetSelectedColor() == roof) {
        EXPECT_FALSE(popup->GetPaintButton()->isVisible());
    }
    popup->tableCellTouched(list, row, cellPoint(2));

    const int price = world.mpConfig->miPaintPrice;
    // Exactly the price, so the balance of 0 shows that it was charged once and in full.
    profile()->SetGold(price);
    popup->onPaintButtonClicked();
    EXPECT_EQ(profile()->Gold, 0);
    EXPECT_EQ(events.Count(kVRNEventBuildingPainted), 1);
    EXPECT_EQ(events.roof, chosen);
    // The walls were not touched, and their opening colour is sent along with the new roof.
    EXPECT_EQ(events.walls, walls);
    harness.runFor(0.6f);
    EXPECT_EQ(scene->GetTopmostPopup(), nullptr);
    // Opened without a building menu: no slot was chosen, so none is painted.
    EXPECT_EQ(slot->mRoofColor, roof);
}

// The paint job is reported after the popup charged it, with the coins the player had before.
TEST_F(VillagePaintSwapTest, APaintJobIsReportedWithTheCoinsBeforeItsCharge) {
    auto* sdk = new FuseboxxImplementationTest();
    Fuseboxx::Create()->SetImplementation(sdk);
    VillageScene* scene = Enter({2});
    ASSERT_TRUE(scene);
    const int price = world.mpConfig->miPaintPrice;
    // Paint is called without the popup and takes no coins itself. The 25 stand for what is left
    // after the charge, and the report adds the price back: price + 25.
    profile()->SetGold(25);  // left after the charge
    profile()->Runes = 7;
    const std::string level = std::to_string(profile()->Level);
    scene->Paint(scene->GetSlot(2), engine::Color3B(60, 90, 160), engine::Color3B(70, 130, 60));
    std::vector<std::string> painted;
    for (const auto& report : sdk->GetReports()) {
        // Paint jobs are reported with type 2, moves with type 3, so this filter keeps the paint
        // job's report alone.
        if (report.miType != 2) continue;
        std::string line = report.msGroup + " / " + report.msParameterName + " = " + report.msParameterValue;
        for (const auto& [name, value] : report.mmVariables) line += "; " + name + " " + std::to_string(value);
        painted.push_back(line);
    }
    EXPECT_EQ(painted, std::vector<std::string>{"Building painted / Village ID = 1; Coins balance " +
                                                std::to_string(price + 25) + "; Cost " + std::to_string(price) +
                                                "; Level " + level + "; Runes balance 7"});
    Fuseboxx::Cleanup();
}

TEST_F(VillagePaintSwapTest, PaintStoresTheColoursAtOnceAndRecoloursAfterOnePointFiveSeconds) {
    VillageScene* scene = Enter({2});
    ASSERT_TRUE(scene);
    MapSlotDefinition* slot = scene->GetSlot(2);
    const engine::Color3B blue(60, 90, 160), green(70, 130, 60);
    // The colour drawn before the job, needed because the slot and its building differ for a
    // while: the slot takes the new colours at once, the building later.
    const engine::Color3B before = slot->mpBuilding->getRoofColor();
    scene->Paint(slot, blue, green);
    EXPECT_EQ(slot->mRoofColor, blue);
    EXPECT_EQ(slot->mWallsColor, green);
    // 1.4 s is just short of the 1.5 s and the 0.2 s below make 1.6 s, so the recolouring is held
    // to that span.
    harness.runFor(1.4f);
    EXPECT_EQ(slot->mpBuilding->getRoofColor(), before);
    harness.runFor(0.2f);
    EXPECT_EQ(slot->mpBuilding->getRoofColor(), blue);
    EXPECT_EQ(slot->mpBuilding->getWallsColor(), green);
    // Painting an empty slot must not put a building there, and a null slot, tried last, is
    // accepted and does nothing that the test would notice.
    scene->Paint(scene->GetSlot(5), blue, green);  // an empty slot: nothing
    EXPECT_FALSE(scene->GetSlot(5)->HasBuilding());
    scene->Paint(nullptr, blue, green);
}

}  // namespace
