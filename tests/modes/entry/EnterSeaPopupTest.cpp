// The sea entry popup and its cargo popup over a real village: what a slot's load adds to the
// bar, going to sea, the stock check, the suggestions, the cargo list with its free counts, locks
// and the forced first resource, and pictures of both.

#include <gtest/gtest.h>

#include "board/GameRuleset.h"
#include "core/SceneTestSupport.h"
#include "core/events/ActionIntIntData.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "data/SeaData.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "harness/Screenshot.h"
#include "modes/EntryPopupTestSupport.h"
#include "modes/entry/EnterSeaPopup.h"
#include "modes/entry/EnterSeaResourceLoadPopup.h"
#include "modes/entry/SeaLoadBar.h"
#include "modes/scene/BoardScene.h"
#include "ui/FingerPointer.h"
#include "ui/GUINodes.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"

namespace {

using entrytest::WorldBox;
using entrytest::WorldCentre;

// Ids 1 to 5 turn up in a farm slot's cargo list and 6 in a mine slot's. The tests write 5 and 7
// as plain numbers.
constexpr int kHay = 1, kGrain = 2, kFlowers = 3, kWood = 4, kStone = 6;
constexpr int kVillage = 3;

/// The last 181's resource and the last 180's two totals.
class SeaEvents : public VRNEventListener {
public:
    // Listening starts at construction, so the place where a test declares its recorder decides
    // what is recorded. The tests below build it after their Load() calls, just before the action
    // whose events they compare.
    SeaEvents() { RegisterEvents(); }
    bool HandleEvent(const VRNEvent* event) override {
        if (event->GetType() == kVRNEventSeaResourcePicked) {
            auto* data = event->GetDataAs<VRNEventData<ResourceDefinition*>>();
            // A picked event without data and one carrying a null resource both end up as nullptr
            // in the list. The unloading test relies on that entry to see a slot being emptied.
            mvPicked.push_back(data ? data->value : nullptr);
        } else if (auto* data = event->GetDataAs<ActionIntIntData>()) {
            // The totals event is recognised by its payload, not by its type. An event whose data
            // does not come back as ActionIntIntData is dropped.
            mvMoves.emplace_back(data->miFirst, data->miSecond);
        }
        return false;
    }
    void RegisterEvents() override {
        registerListener(this, kVRNEventSeaResourcePicked);
        registerListener(this, kVRNEventSeaMovesSet);
    }
    std::vector<ResourceDefinition*> mvPicked;
    std::vector<std::pair<int, int>> mvMoves;
};

class SeaEntry : public entrytest::EntryWorld {
protected:
    SeaEntry() {
        // Each listed group gets its own base puzzle as the active one. This runs in the
        // constructor, so it is done before a test body opens the village.
        for (int group : {100, 101, 102, 103, 104, 110, 111, 112, 113, 114})
            world.mpConfig->GetPuzzleGroupByID(group)->SetActivePuzzle(PuzzleGroup::GetBasePuzzleID(group));
        // Unlocks ids 1 to 7 in one go. The cargo tests depend on it: a farm slot is expected to
        // list exactly five resources, which are ids 1 to 5 of these.
        for (int id : {kHay, kGrain, kFlowers, kWood, 5, kStone, 7}) Player()->AddUnlockedResource(id, false);
    }
    /// The village's start actions, run as it opens, give it a unit of hay and of stone: the stock a
    /// test set before is put back.
    EnterSeaPopup* Open() {
        // Both amounts have to be read before the popup opens. With 2 hay set by a test, the
        // opening makes it 3 and the write below returns it to 2. Other resources, such as grain,
        // are not put back.
        const int hay = Village()->GetResourceQuantity(kHay), stone = Village()->GetResourceQuantity(kStone);
        auto* popup = OpenPopup<EnterSeaPopup>(kSRPopupTypeEnterSea, kVillage);
        Village()->SetResourceQuantity(kHay, hay, false, false);
        Village()->SetResourceQuantity(kStone, stone, false, false);
        // The result may be null, which each caller checks before going on. Stock that a test
        // changes after this point is left as it is.
        return popup;
    }
    ResourceDefinition* Resource(int id) const { return world.mpConfig->GetResourceDefinition(id); }
    VillageDefinition* Village() const { return world.Village(kVillage); }
    SeaData* Sea() const { return Village()->GetGameRuleset()->mpSeaData; }
    // Gives null when no cargo popup is on the stack, because a dynamic_cast of null is null.
    // Tests use that both to find the popup and to show that it has closed.
    EnterSeaResourceLoadPopup* Cargo() const {
        return dynamic_cast<EnterSeaResourceLoadPopup*>(mpScene->GetPopupFromStack(kSRPopupTypeEnterSeaResourceLoad));
    }
    /// Opens the slot's cargo popup, loads the resource as the cargo popup does, closes the cargo.
    void Load(EnterSeaPopup* popup, engine::MenuItemSprite* slot, ResourceDefinition* resource) {
        // The click comes first because it makes this slot the current one, which the next call
        // fills. No cargo item is tapped, so a resource can be loaded even with no stock, and a
        // null resource empties the slot. The run at the end gives the cargo popup time to leave
        // before the next slot is clicked.
        popup->SlotClickedCallback(slot);
        popup->SetResourceInCurrentSlot(resource);
        mpScene->TryToDestroyPopup(kSRPopupTypeEnterSeaResourceLoad);
        harness.runFor(0.3f);
    }
    /// The cargo popup of a slot, open and shown.
    EnterSeaResourceLoadPopup* OpenCargo(EnterSeaPopup* popup, engine::MenuItemSprite* slot) {
        // Unlike Load(), this leaves the slot's contents alone and the cargo popup open. If the
        // slot refuses to open, the result is null, so callers assert on it.
        popup->SlotClickedCallback(slot);
        harness.runFor(0.4f);
        return Cargo();
    }
    // Matches by the address of the definition held as the item's user data. Locked and disabled
    // items are found as well; null means that the resource is not listed.
    static engine::MenuItemSprite* ItemOf(EnterSeaResourceLoadPopup* cargo, const ResourceDefinition* resource) {
        for (engine::MenuItemSprite* item : cargo->GetResourceItems())
            if (item->getUserData() == resource) return item;
        return nullptr;
    }
    // Returns -1 when the item has no counter, which keeps a missing counter apart from one that
    // shows 0.
    static int Counter(engine::MenuItemSprite* item) {
        auto* counter = dynamic_cast<SRCounter*>(item->getNormalImage()->getChildByTag(GUINodes::kResourceCounterTag));
        return counter ? counter->GetValue() : -1;
    }
    // False covers two cases: the label is missing, or it is there but hidden.
    static bool TapToLoadShows(engine::MenuItemSprite* slot) {
        engine::Node* label = slot->getNormalImage()->getChildByTag(EnterSeaPopup::TAP_TO_LOAD_TAG);
        return label && label->isVisible();
    }
};

TEST_F(SeaEntry, ASlotsLoadAddsItsSeaMovesAndReplacingOrEmptyingTakesThemOff) {
    // Fixed values make the expected totals plain. Hay gives 3; replacing it with wood must give 5
    // and not 8, because the old load is taken off first; emptying the slot returns the bar to 0.
    Resource(kHay)->miSeaMoves = 3;
    Resource(kWood)->miSeaMoves = 5;
    EnterSeaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetSlots(kBoardModeField).size(), 4u);
    ASSERT_EQ(popup->GetSlots(kBoardModeMine).size(), 3u);
    engine::MenuItemSprite* slot = popup->GetSlots(kBoardModeField)[0];
    // Levels differ from slot to slot: the first farm slot is level 2 and the last mine slot level
    // 4. The level decides which resources the cargo popup offers.
    EXPECT_EQ(popup->GetSlotData(slot)->miLevel, 2);
    EXPECT_EQ(popup->GetSlotData(popup->GetSlots(kBoardModeMine)[2])->miLevel, 4);
    EXPECT_TRUE(TapToLoadShows(slot));
    Load(popup, slot, Resource(kHay));
    EXPECT_FLOAT_EQ(popup->GetLoadBar()->GetShipMoves(), 3.f);
    EXPECT_FALSE(TapToLoadShows(slot));
    // The resource's picture is a direct child of the slot, found by its tag, whereas the tap
    // label sits inside the slot's normal image.
    EXPECT_NE(slot->getChildByTag(EnterSeaPopup::kResourceOnSlotTag), nullptr);
    Load(popup, slot, Resource(kWood));
    EXPECT_FLOAT_EQ(popup->GetLoadBar()->GetShipMoves(), 5.f);
    Load(popup, slot, nullptr);
    EXPECT_FLOAT_EQ(popup->GetLoadBar()->GetShipMoves(), 0.f);
    EXPECT_TRUE(TapToLoadShows(slot));
    EXPECT_EQ(slot->getChildByTag(EnterSeaPopup::kResourceOnSlotTag), nullptr);
    // Farm cargo counts towards the ship total, so loading and emptying a farm slot must leave the
    // island total at 0.
    EXPECT_EQ(popup->GetLoadBar()->GetIslandMoves(), 0);
}

TEST_F(SeaEntry, GoingToSeaTakesOneUnitOfEachLoadAndWritesBothTotals) {
    // Stocks of 2, 1 and 1 tell "one unit taken" from "everything taken": after sailing they must
    // read 1, 0 and 0.
    Village()->SetResourceQuantity(kHay, 2, false, false);
    Village()->SetResourceQuantity(kGrain, 1, false, false);
    Village()->SetResourceQuantity(kStone, 1, false, false);
    EnterSeaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Load(popup, popup->GetSlots(kBoardModeField)[0], Resource(kHay));
    Load(popup, popup->GetSlots(kBoardModeField)[1], Resource(kGrain));
    // Only farm cargo: no island moves, no going.
    EXPECT_FALSE(popup->GetGoButton()->isEnabled());
    // The button shows its state by colour as well as by being enabled, so both are checked before
    // and after the mine slot is filled.
    EXPECT_EQ(popup->GetGoButton()->GetColor(), kButtonBGColor5);
    Load(popup, popup->GetSlots(kBoardModeMine)[0], Resource(kStone));
    EXPECT_TRUE(popup->GetGoButton()->isEnabled());
    EXPECT_EQ(popup->GetGoButton()->GetColor(), kButtonBGColor2);
    // The expected totals come from the definitions, not from fixed numbers: the farm loads add up
    // to the ship moves, and the single mine load makes the island moves.
    const int ship = Resource(kHay)->miSeaMoves + Resource(kGrain)->miSeaMoves;
    const int island = Resource(kStone)->miSeaMoves;
    SeaEvents events;
    popup->GoToSeaCallback(nullptr);
    EXPECT_EQ(Village()->GetResourceQuantity(kHay), 1);
    EXPECT_EQ(Village()->GetResourceQuantity(kGrain), 0);
    EXPECT_EQ(Village()->GetResourceQuantity(kStone), 0);
    EXPECT_EQ(Sea()->miShipMoves, ship);
    EXPECT_EQ(Sea()->miIslandMoves, island);
    // Comparing the whole list also proves that the totals are announced exactly once, with the
    // ship moves first and the island moves second.
    EXPECT_EQ(events.mvMoves, (std::vector<std::pair<int, int>>{{ship, island}}));
    // Leaving the village takes time. After two seconds the running scene must be a board in sea
    // mode, otherwise the cast below gives null.
    harness.runFor(2.f);
    auto* board = dynamic_cast<BoardScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetBoardMode(), kBoardModeSea);
}

TEST_F(SeaEntry, GoingToSeaNeverTakesAStockBelowZero) {
    // The first pass has one unit of hay for two slots, so the second slot finds nothing left. The
    // second pass starts at 0 hay with empty-stock loading allowed. Both must end at 0, not at -1
    // or -2.
    for (bool allowEmpty : {false, true}) {
        SCOPED_TRACE(allowEmpty);
        Village()->SetResourceQuantity(kHay, allowEmpty ? 0 : 1, false, false);
        Village()->SetResourceQuantity(kStone, 0, false, false);
        EnterSeaPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        popup->TutorialSetAllowSelectingResourcesWhenNoneAvailable(allowEmpty);
        // Two slots carry the one unit of hay, and the stone is not there at all.
        Load(popup, popup->GetSlots(kBoardModeField)[0], Resource(kHay));
        Load(popup, popup->GetSlots(kBoardModeField)[1], Resource(kHay));
        Load(popup, popup->GetSlots(kBoardModeMine)[0], Resource(kStone));
        popup->GoToSeaCallback(nullptr);
        EXPECT_EQ(Village()->GetResourceQuantity(kHay), 0);
        EXPECT_EQ(Village()->GetResourceQuantity(kStone), 0);
        harness.runFor(2.f);
        // Leaves the village so that the next pass starts with a newly opened popup, new slots and
        // its own stock.
        LeaveVillage();
    }
}

TEST_F(SeaEntry, AStockGoneUnderAnotherPopupEmptiesItsSlots) {
    Village()->SetResourceQuantity(kHay, 1, false, false);
    EnterSeaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    engine::MenuItemSprite* slot = popup->GetSlots(kBoardModeField)[0];
    Load(popup, slot, Resource(kHay));
    // Changing the stock does not empty the slot by itself: in the first pass below, the slot is
    // still expected to hold its hay.
    Village()->SetResourceQuantity(kHay, 0, false, false);
    // A cargo popup going leaves the slots alone; any other popup's end checks the stock.
    for (SRPopupType type : {kSRPopupTypeEnterSeaResourceLoad, kSRPopupTypeConfirmation}) {
        // The stand-alone popup supplies just a type for the event and is held by the RefPtr while
        // the event is handled. The cargo type has to come first; once the slot had been emptied,
        // that pass could no longer show that it is left alone.
        engine::RefPtr<SRPopup> other(scenetest::TestPopup::create(mpScene.get(), type));
        sendEvent(new VRNEvent("PopupDestroyed", kVRNEventPopupDestroyed, new VRNEventData<SRPopup*>(other.get())));
        // One comparison serves both passes: the slot must be empty exactly when the closed popup
        // is the confirmation one.
        EXPECT_EQ(popup->GetSlotData(slot)->mpResource == nullptr, type == kSRPopupTypeConfirmation) << type;
    }
    EXPECT_FLOAT_EQ(popup->GetLoadBar()->GetShipMoves(), 0.f);
    EXPECT_TRUE(TapToLoadShows(slot));
}

TEST_F(SeaEntry, DuringASuggestionOnlyTheSlotWithTheFingerOpens) {
    EnterSeaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    int done = 0;
    // The suggestion puts the finger on the first farm slot and keeps the callback until a fitting
    // resource is picked. The counter shows both whether it ran and how often.
    popup->SuggestSelectingFarmResourcesSlot([&done] { ++done; });
    engine::MenuItemSprite* first = popup->GetSlots(kBoardModeField)[0];
    ASSERT_NE(first->getChildByTag(EnterSeaPopup::kFingerTag), nullptr);
    // One other slot from each row is tried. Both clicks must be ignored, so there is still no
    // cargo popup on the stack.
    popup->SlotClickedCallback(popup->GetSlots(kBoardModeField)[1]);
    popup->SlotClickedCallback(popup->GetSlots(kBoardModeMine)[0]);
    EXPECT_EQ(Cargo(), nullptr);
    popup->SlotClickedCallback(first);
    ASSERT_NE(Cargo(), nullptr);
    harness.runFor(0.4f);
    // A mine resource picked does not end the farm suggestion; a farm one does.
    sendEvent(new VRNEvent("SeaResourcePicked", kVRNEventSeaResourcePicked,
                           new VRNEventData<ResourceDefinition*>(Resource(kStone))));
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(popup->IsSuggestedSlotOnly());
    // This goes through the cargo popup's own callback, so it checks the real route from a tap to
    // the picked event and on to the end of the suggestion.
    Cargo()->ResourceClickedCallback(ItemOf(Cargo(), Resource(kHay)));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(popup->IsSuggestedSlotOnly());
    // The slot restriction ends at once, but the finger is given half a second to go.
    harness.runFor(0.5f);
    EXPECT_EQ(first->getChildByTag(EnterSeaPopup::kFingerTag), nullptr);
}

TEST_F(SeaEntry, ClosingTheSeaPopupUnderItsCargoPopupHidesBoth) {
    EnterSeaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(OpenCargo(popup, popup->GetSlots(kBoardModeField)[0]), nullptr);
    EXPECT_TRUE(popup->GetButtonMenu()->isEnabled());  // closing stays possible under the cargo
    // The sea popup is closed while its cargo popup is still open above it. The cargo popup must
    // not stay behind on the stack without its owner.
    popup->CloseCallback(nullptr);
    harness.runFor(0.5f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeEnterSea), nullptr);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeEnterSeaResourceLoad), nullptr);
}

// ---- the cargo popup -----------------------------------------------------------------------------

TEST_F(SeaEntry, UnitsLoadedInOtherSlotsAreNotFree) {
    Village()->SetResourceQuantity(kHay, 2, false, false);
    Village()->SetResourceQuantity(kGrain, 1, false, false);
    EnterSeaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Both units of hay are placed in other slots, so the cargo popup opened from the still empty
    // fourth slot must count 2 - 2 = 0 free. Grain is loaded nowhere and keeps its 1.
    Load(popup, popup->GetSlots(kBoardModeField)[0], Resource(kHay));
    Load(popup, popup->GetSlots(kBoardModeField)[1], Resource(kHay));
    EnterSeaResourceLoadPopup* cargo = OpenCargo(popup, popup->GetSlots(kBoardModeField)[3]);
    ASSERT_NE(cargo, nullptr);
    engine::MenuItemSprite* hay = ItemOf(cargo, Resource(kHay));
    engine::MenuItemSprite* grain = ItemOf(cargo, Resource(kGrain));
    ASSERT_TRUE(hay && grain);
    EXPECT_EQ(Counter(hay), 0);
    EXPECT_FALSE(hay->isEnabled());
    // A resource with no free unit loses its value bar as well as its enabled state, though it is
    // still listed.
    EXPECT_EQ(cargo->GetValueBar(kHay), nullptr);
    EXPECT_EQ(Counter(grain), 1);
    EXPECT_TRUE(grain->isEnabled());
    EXPECT_NE(cargo->GetValueBar(kGrain), nullptr);
    // Farm resources only, by their order.
    ASSERT_EQ(cargo->GetResourceItems().size(), 5u);
    EXPECT_EQ(cargo->GetResourceItems()[0]->getUserData(), Resource(kHay));
}

TEST_F(SeaEntry, TheLoadedResourceIsFramedAndTappingItEmptiesTheSlot) {
    Village()->SetResourceQuantity(kHay, 1, false, false);
    EnterSeaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    engine::MenuItemSprite* slot = popup->GetSlots(kBoardModeField)[0];
    Load(popup, slot, Resource(kHay));
    SeaEvents events;
    EnterSeaResourceLoadPopup* cargo = OpenCargo(popup, slot);
    ASSERT_NE(cargo, nullptr);
    engine::MenuItemSprite* hay = ItemOf(cargo, Resource(kHay));
    ASSERT_NE(hay, nullptr);
    // No unit is free (this slot holds it), yet it stays tappable so that it can be unloaded.
    EXPECT_EQ(Counter(hay), 0);
    EXPECT_TRUE(hay->isEnabled());
    // The border frame marks the resource that this slot holds. Grain is looked at too, to show
    // that the frame is not simply on every tile.
    EXPECT_TRUE(entrytest::Shows(hay->getNormalImage(), "tile_border_01.png"));
    EXPECT_FALSE(entrytest::Shows(ItemOf(cargo, Resource(kGrain))->getNormalImage(), "tile_border_01.png"));
    // Tapping the framed resource unloads it: the slot is emptied and the picked event carries
    // null. The cargo popup then closes by itself.
    cargo->ResourceClickedCallback(hay);
    EXPECT_EQ(popup->GetSlotData(slot)->mpResource, nullptr);
    EXPECT_EQ(events.mvPicked, std::vector<ResourceDefinition*>{nullptr});
    harness.runFor(0.4f);
    EXPECT_EQ(Cargo(), nullptr);
}

TEST_F(SeaEntry, ALevelTwoSlotLocksTheResourcesAboveItWithoutBars) {
    // Three units of each rule out missing stock as the reason for a disabled item, so what
    // remains is the slot's level.
    for (int id : {kHay, kGrain, kFlowers, kWood, 5}) Village()->SetResourceQuantity(id, 3, false, false);
    EnterSeaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EnterSeaResourceLoadPopup* cargo = OpenCargo(popup, popup->GetSlots(kBoardModeField)[0]);
    ASSERT_NE(cargo, nullptr);
    for (int id : {kHay, kGrain, kFlowers, kWood, 5}) {
        SCOPED_TRACE(id);
        // A resource is locked when its order is above the slot's level. Wood, for example, has
        // order 4, and 4 > 2 locks it here.
        const bool locked = Resource(id)->miOrder > 2;
        engine::MenuItemSprite* item = ItemOf(cargo, Resource(id));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), !locked);
        EXPECT_EQ(cargo->GetValueBar(id) == nullptr, locked);
    }
}

TEST_F(SeaEntry, WithoutStockTheTutorialForcesTheFirstResource) {
    EnterSeaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The permission is given to the sea popup before the slot is opened, and the cargo popup has
    // to take it over from there.
    popup->TutorialSetAllowSelectingResourcesWhenNoneAvailable(true);
    EnterSeaResourceLoadPopup* cargo = OpenCargo(popup, popup->GetSlots(kBoardModeField)[3]);
    ASSERT_NE(cargo, nullptr);
    engine::MenuItemSprite* first = cargo->GetResourceItems()[0];
    // The village holds no hay, yet the first resource must show 1, be enabled and have its value
    // bar. The second item stays disabled, so the exception covers the first entry and not the
    // whole list.
    EXPECT_EQ(Counter(first), 1);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_NE(cargo->GetValueBar(kHay), nullptr);
    EXPECT_FALSE(cargo->GetResourceItems()[1]->isEnabled());
}

TEST_F(SeaEntry, ClosingUnchangedAnnouncesTheSlotsResource) {
    Village()->SetResourceQuantity(kStone, 1, false, false);
    EnterSeaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    engine::MenuItemSprite* slot = popup->GetSlots(kBoardModeMine)[0];
    Load(popup, slot, Resource(kStone));
    SeaEvents events;
    EnterSeaResourceLoadPopup* cargo = OpenCargo(popup, slot);
    ASSERT_NE(cargo, nullptr);
    // The mine row lists the mine cargo only.
    for (engine::MenuItemSprite* item : cargo->GetResourceItems())
        EXPECT_EQ(static_cast<ResourceDefinition*>(item->getUserData())->meResourceMode, kBoardModeMine);
    // Closing without a choice still sends a picked event, now with the resource that the slot
    // already holds. Null here would mean that the slot was emptied, so listeners can tell the two
    // apart.
    cargo->CloseCallback(nullptr);
    EXPECT_EQ(events.mvPicked, std::vector<ResourceDefinition*>{Resource(kStone)});
    EXPECT_EQ(popup->GetSlotData(slot)->mpResource, Resource(kStone));
}

TEST_F(SeaEntry, PicturesOfTheSeaPopupAndItsCargo) {
    Village()->SetResourceQuantity(kHay, 2, false, false);
    EnterSeaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // One loaded and one empty slot from the same row are kept side by side, so the pixel checks
    // below can compare them within one picture.
    engine::MenuItemSprite* loaded = popup->GetSlots(kBoardModeField)[0];
    engine::MenuItemSprite* empty = popup->GetSlots(kBoardModeField)[1];
    Load(popup, loaded, Resource(kHay));
    harness.runFor(0.5f);
    auto picture = testsupport::screenshotRunningScene("sea_entry_popup");
    ASSERT_TRUE(picture);
    // Both rows of box slots lie on the ship bar, the farm row below the mine row.
    const engine::Rect ship = WorldBox(popup->GetShipBar());
    for (BoardMode mode : {kBoardModeField, kBoardModeMine})
        for (engine::MenuItemSprite* slot : popup->GetSlots(mode)) {
            const engine::Rect box = WorldBox(slot);
            // Two opposite corners are enough: if both lie within the ship bar's rectangle, so
            // does the whole slot box.
            EXPECT_TRUE(ship.containsPoint(engine::Vec2(box.getMinX(), box.getMinY())));
            EXPECT_TRUE(ship.containsPoint(engine::Vec2(box.getMaxX(), box.getMaxY())));
        }
    // World y grows upwards, so the smaller value is the lower row.
    EXPECT_LT(WorldCentre(popup->GetSlots(kBoardModeField)[0]).y, WorldCentre(popup->GetSlots(kBoardModeMine)[0]).y);
    // "Tap to load" shows in the empty slot, not in the loaded one.
    const engine::Color3B tap = EnterSeaPopup::TAP_TO_LOAD_COLOR;
    // Counts the pixels within 30 of the label's colour: more than 20 prove that the text is
    // drawn, while the loaded slot may have 4 at the most.
    EXPECT_GT(entrytest::CountNear(*picture, WorldBox(empty), tap, 30), 20);
    // The loaded slot shows its resource: at most a few pixels of its outline near the text's colour.
    EXPECT_LE(entrytest::CountNear(*picture, WorldBox(loaded), tap, 30), 4);

    // The cargo popup 20 points below the sea popup; the locked resources shaded.
    Village()->SetResourceQuantity(kFlowers, 3, false, false);
    EnterSeaResourceLoadPopup* cargo = OpenCargo(popup, empty);
    ASSERT_NE(cargo, nullptr);
    harness.runFor(0.3f);
    auto second = testsupport::screenshotRunningScene("sea_cargo_popup");
    ASSERT_TRUE(second);
    // World y grows upwards, so lying below the sea popup means a smaller y. Both centres may be
    // off by up to half a point.
    EXPECT_NEAR(WorldCentre(cargo).y, WorldCentre(popup).y - 20.f, 0.5f);
    EXPECT_NEAR(WorldCentre(cargo).x, WorldCentre(popup).x, 0.5f);
    engine::MenuItemSprite* open = ItemOf(cargo, Resource(kHay));
    // The second slot has level 3: wood (order 4) is locked.
    engine::MenuItemSprite* lockedWood = ItemOf(cargo, Resource(kWood));
    ASSERT_TRUE(open && lockedWood);
    EXPECT_FALSE(lockedWood->isEnabled());
    // A square of 30 points around the item's centre, which is where the icon is drawn.
    auto iconBox = [](engine::MenuItemSprite* item) {
        const engine::Vec2 centre = WorldCentre(item);
        return engine::Rect(centre.x - 15.f, centre.y - 15.f, 30.f, 30.f);
    };
    // Shaded: the locked icon is darker than the plain part of its own tile (the two tiles differ in
    // colour, so the open one is no measure).
    auto tileBox = [](engine::MenuItemSprite* item) {
        const engine::Vec2 centre = WorldCentre(item);
        // This patch runs from 50 to 35 points left of the centre and from 25 to 40 above it. The
        // icon box reaches 15 points each way, so the two do not overlap.
        return engine::Rect(centre.x - 50.f, centre.y + 25.f, 15.f, 15.f);
    };
    // The factor asks for a clear difference: the icon must have less than 80 percent of its
    // tile's brightness, so a slight variation does not pass as shading.
    EXPECT_LT(entrytest::Brightness(*second, iconBox(lockedWood)),
              entrytest::Brightness(*second, tileBox(lockedWood)) * 0.8f);
}

// ---- the sample village ----------------------------------------------------------------------------

class SampleSeaEntry : public entrytest::EntryWorld {};

// Opens the popup directly instead of through Open(), so the unit of hay and of stone from the
// village's start actions is kept. That is the whole cargo of this trip.
TEST_F(SampleSeaEntry, VillageThreesStartingStockLoadsAFarmAndAMineSlotAndSetsSail) {
    auto* popup = OpenPopup<EnterSeaPopup>(kSRPopupTypeEnterSea, kVillage);
    ASSERT_NE(popup, nullptr);
    VillageDefinition* village = world.Village(kVillage);
    EXPECT_FALSE(popup->GetGoButton()->isEnabled());
    // Each row's first slot: the first listed resource is in stock and open to a level-2 slot.
    const std::pair<BoardMode, int> rows[] = {{kBoardModeField, kHay}, {kBoardModeMine, kStone}};
    for (const auto& [mode, expected] : rows) {
        SCOPED_TRACE(mode);
        // at() throws if a row has no slots, so an empty row ends the test instead of reading past
        // the end.
        engine::MenuItemSprite* slot = popup->GetSlots(mode).at(0);
        popup->SlotClickedCallback(slot);
        harness.runFor(0.4f);
        auto* cargo =
            dynamic_cast<EnterSeaResourceLoadPopup*>(mpScene->GetPopupFromStack(kSRPopupTypeEnterSeaResourceLoad));
        ASSERT_NE(cargo, nullptr);
        ASSERT_FALSE(cargo->GetResourceItems().empty());
        engine::MenuItemSprite* first = cargo->GetResourceItems().front();
        auto* resource = static_cast<ResourceDefinition*>(first->getUserData());
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->miResourceID, expected);
        // The single unit comes from the start actions. It is checked here with the cargo popup
        // open, and it leaves the stock when the ship sails.
        EXPECT_EQ(village->GetResourceQuantity(expected), 1);
        EXPECT_TRUE(first->isEnabled());
        EXPECT_NE(cargo->GetValueBar(expected), nullptr);
        // Here the load goes through the item's own callback, as a tap would, and not through the
        // shortcut of the other fixture's Load().
        cargo->ResourceClickedCallback(first);
        harness.runFor(0.4f);
        EXPECT_EQ(popup->GetSlotData(slot)->mpResource, resource);
    }
    ASSERT_TRUE(popup->GetGoButton()->isEnabled());
    popup->GoToSeaCallback(nullptr);
    const SeaData* sea = village->GetGameRuleset()->mpSeaData;
    // One slot is loaded in each row, so each total equals the sea moves of a single resource,
    // with no sum involved.
    EXPECT_EQ(sea->miShipMoves, world.mpConfig->GetResourceDefinition(kHay)->miSeaMoves);
    EXPECT_EQ(sea->miIslandMoves, world.mpConfig->GetResourceDefinition(kStone)->miSeaMoves);
    EXPECT_EQ(village->GetResourceQuantity(kHay), 0);
    EXPECT_EQ(village->GetResourceQuantity(kStone), 0);
    harness.runFor(2.f);
    auto* board = dynamic_cast<BoardScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetBoardMode(), kBoardModeSea);
}

}  // namespace
