// The portal popup: which offers it shows, where, at what price, what a purchase sends and what a
// shortage opens; and a picture of both panels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/PopupData.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "shop/InAppsPopup.h"
#include "tests/core/SceneTestSupport.h"
#include "tests/village/VillageSceneSupport.h"
#include "ui/FingerPointer.h"
#include "ui/SRButton.h"
#include "village/popups/PortalPopup.h"

namespace {

// Drives a real PortalPopup inside a test scene, whose builders make each popup by type when it is
// asked for. The store and the booster popup are plain test popups that note the data they were
// opened with, while this listener notes the purchase events sent on the bus. A test therefore
// first sets the profile and village 1's rolled booster, then opens the popup, presses its
// callbacks and compares what was noted. Because the popup is built on opening, state that decides
// the offers has to be set before it.
class Recorder : public VRNEventListener {
public:
    // Registering in the constructor makes the recorder listen as soon as the fixture holds it, so
    // no event sent during a test is missed.
    Recorder() { RegisterEvents(); }
    void RegisterEvents() override {
        registerListener(this, kVRNEventWorkerBoughtGold);
        registerListener(this, kVRNEventToolsBoosterBought);
    }
    // The payload's type picks the branch, not the event's. A worker event with a null definition
    // is noted as -1, and an event with neither payload leaves no entry.
    bool HandleEvent(const VRNEvent* event) override {
        if (auto* worker = event->GetDataAs<VRNEventData<EntityDefinition*>>())
            mvSeen.emplace_back(event->GetType(), worker->value ? worker->value->miID : -1);
        else if (auto* id = event->GetDataAs<VRNEventData<int>>())
            mvSeen.emplace_back(event->GetType(), id->value);
        return false;
    }
    std::vector<std::pair<VRNEventType, int>> mvSeen;
};

class PortalPopupTest : public ::testing::Test {
protected:
    // The atlas is loaded before the scene exists and the builders are set before anything opens,
    // so the first popup of a test finds both its pictures and its builder.
    PortalPopupTest() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
        mpScene = scenetest::TestScene::create(kSceneTypeVillage);
        harness.runScene(mpScene);
        harness.step(0.f);
        // Ignores the popup data and builds for village 1 whatever is asked, so tests must prepare
        // that village.
        mpScene->mmBuilders[kSRPopupTypePortal] = [this](scenetest::TestScene* s, PopupData*) -> SRPopup* {
            return PortalPopup::create(s, world.Village(1));
        };
        // Notes which offer sent the player to the store. The test popup goes on the stack under
        // the store's own type, so that a test can take it down by that type.
        mpScene->mmBuilders[kSRPopupTypeInApps] = [this](scenetest::TestScene* s, PopupData* data) -> SRPopup* {
            if (auto* store = dynamic_cast<InAppPopupData*>(data)) mvStoreSources.push_back(store->msSource);
            return scenetest::TestPopup::create(s, kSRPopupTypeInApps);
        };
        mpScene->mmBuilders[kSRPopupTypeBoosterBought] = [this](scenetest::TestScene* s, PopupData* data) -> SRPopup* {
            if (auto* id = dynamic_cast<IntData*>(data)) mvBoosterPopups.push_back(id->miData);
            return scenetest::TestPopup::create(s, kSRPopupTypeBoosterBought);
        };
        // The confirmation needs no noted data, since the tests only ask whether it is on the
        // stack.
        mpScene->BuildTestPopupsFor({kSRPopupTypeConfirmation});
    }
    // The body runs before the members are destroyed, so the popup's scene is swapped for an empty
    // one while the world and the clock still exist. The frames are taken out only after that.
    ~PortalPopupTest() override {
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("Atlases/gui.plist");
    }
    // Gives the opening half a second before looking it up. The result is null when no portal
    // popup is on the stack, so callers assert it first.
    PortalPopup* Open() {
        mpScene->TryToAddPopup(kSRPopupTypePortal, nullptr, false);
        harness.runFor(0.5f);
        return dynamic_cast<PortalPopup*>(mpScene->GetPopupFromStack(kSRPopupTypePortal));
    }
    /// Every label's text under the node, depth first.
    static void Texts(engine::Node* node, std::vector<std::string>& out) {
        if (auto* label = dynamic_cast<engine::Label*>(node)) out.push_back(label->getString());
        for (engine::Node* child : node->getChildren()) Texts(child, out);
    }
    // Compares whole labels, so looking for "150" does not match a label such as "1500".
    static bool Has(engine::Node* node, const std::string& text) {
        std::vector<std::string> all;
        Texts(node, all);
        for (const std::string& t : all)
            if (t == text) return true;
        return false;
    }

    // The order of these members matters: the harness is built first and destroyed last, so the
    // clock, the world and the recorder live entirely within it.
    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    villagetest::VillageWorld world;
    scenetest::TestScene* mpScene = nullptr;
    Recorder recorder;
    std::vector<std::string> mvStoreSources;
    std::vector<int> mvBoosterPopups;
};

TEST_F(PortalPopupTest, OffersFollowTheLimitAndTheRolledBooster) {
    Profile* profile = Profile::GetInstance();
    VillageDefinition* village = world.Village(1);

    // A count equal to the target leaves no worker to offer and -1 means no booster, so the popup
    // comes up without panels but can still be closed.
    profile->WorkersFromPortalCount = world.mpConfig->miPortalTarget;
    village->miRolledToolsBoosterID = -1;
    PortalPopup* none = Open();
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->GetParts().empty());
    EXPECT_EQ(none->GetOfferButton(), nullptr);
    EXPECT_NE(none->GetCloseMenu(), nullptr);
    // The empty popup has to be gone before the next Open, because the lookup goes by type and
    // must find the new one.
    none->CloseCallback();
    harness.runFor(0.5f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypePortal), nullptr);

    profile->WorkersFromPortalCount = 0;
    // Fixes the booster to 70, so that its price below is known.
    village->OverrideNextToolsBooster(70);
    PortalPopup* both = Open();
    ASSERT_NE(both, nullptr);
    ASSERT_EQ(both->GetParts().size(), 2u);
    // A panel is 248 wide and the gap 8, so the second starts 256 after the first.
    EXPECT_FLOAT_EQ(both->GetParts()[1]->getPositionX() - both->GetParts()[0]->getPositionX(), 256.f);
    // Two panels with the one gap between them take 256 * 2 - 8 = 504; with 20 and 26 added the
    // width is 550. The height is 324 + 77 + 26 = 427.
    EXPECT_EQ(both->getContentSize().width, (248.f + 8.f) * 2.f - 8.f + 20.f + 26.f);
    EXPECT_EQ(both->getContentSize().height, 324.f + 77.f + 26.f);
    ASSERT_EQ(both->GetPartMenus().size(), 2u);
    // With both offers shown, the offer button is the one in the second panel, which is the
    // booster's.
    EXPECT_EQ(both->GetOfferButton()->getParent(), both->GetPartMenus()[1]);
    both->SuggestBuyingBooster();
    ASSERT_NE(both->GetFinger(), nullptr);
    // The button and the finger have different parents, so their positions can be compared only in
    // world space.
    const engine::Vec2 button =
        both->GetOfferButton()->getParent()->convertToWorldSpace(both->GetOfferButton()->getPosition());
    const engine::Vec2 finger = both->convertToWorldSpace(both->GetFinger()->getPosition());
    EXPECT_NEAR(button.x, finger.x, 0.5f);
    EXPECT_NEAR(button.y, finger.y, 0.5f);
    // The finger starts fully transparent and must be opaque 0.4 s later.
    EXPECT_EQ(both->GetFinger()->getOpacity(), 0);
    harness.runFor(0.4f);
    EXPECT_EQ(both->GetFinger()->getOpacity(), 255);

    // Switching input off has to reach each panel's own menu as well as the close menu, or an
    // offer could still be pressed.
    both->SetInputEnabled(false);
    EXPECT_FALSE(both->GetCloseMenu()->isEnabled());
    for (engine::Menu* menu : both->GetPartMenus()) EXPECT_FALSE(menu->isEnabled());
    both->SetInputEnabled(true);
    for (engine::Menu* menu : both->GetPartMenus()) EXPECT_TRUE(menu->isEnabled());

    // The worker's price is asked from the profile rather than written here, so a change in the
    // config does not break the check.
    EXPECT_TRUE(Has(both->GetPartMenus()[0], std::to_string(profile->GetCurrentPriceForWorkerFromPortal())));
    EXPECT_TRUE(Has(both->GetPartMenus()[1], "150"));
    EXPECT_TRUE(Has(both->GetParts()[0], "0/" + std::to_string(world.mpConfig->miPortalTarget)));

    // The scene's picture: both panels' borders are painted 256 apart, the popup's middle is opaque.
    auto renderer = testsupport::screenshotRunningScene("portal_popup");
    engine::Node* first = both->GetParts()[0];
    const engine::Vec2 origin = first->getParent()->convertToWorldSpace(first->getPosition());
    // Samples 150 above the panel's position and 2 to the right of it; the second sample is the
    // same spot one panel further on, hence the equal colours.
    const int y = static_cast<int>(origin.y) + 150;
    const engine::Color4B left = renderer->readPixel(static_cast<int>(origin.x) + 2, y);
    const engine::Color4B right = renderer->readPixel(static_cast<int>(origin.x) + 256 + 2, y);
    EXPECT_EQ(left.a, 255);
    EXPECT_EQ(left.r, right.r);
    EXPECT_EQ(left.g, right.g);
    EXPECT_EQ(left.b, right.b);
    const engine::Vec2 centre = both->convertToWorldSpace(
        engine::Vec2(both->getContentSize().width / 2.f, both->getContentSize().height / 2.f));
    EXPECT_EQ(renderer->readPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)).a, 255);
}

TEST_F(PortalPopupTest, WorkerPriceGrowsWithTheWorkersBought) {
    Profile* profile = Profile::GetInstance();
    const int step = world.mpConfig->miPortalWorkerPriceStep;
    // With a step of 0 both counts below would be the same, and the price could not differ between
    // them.
    ASSERT_GT(step, 0);
    profile->WorkersFromPortalCount = 0;
    const int first = profile->GetCurrentPriceForWorkerFromPortal();
    profile->WorkersFromPortalCount = step;
    // The price is compared at two counts, 0 and one full step, and must be exactly 1 higher at
    // the second.
    EXPECT_EQ(profile->GetCurrentPriceForWorkerFromPortal(), first + 1);
    world.Village(1)->miRolledToolsBoosterID = -1;
    PortalPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Only the worker's panel is left, as no booster is rolled. This needs a step smaller than the
    // target, for at the target that panel goes too.
    ASSERT_EQ(popup->GetParts().size(), 1u);
    EXPECT_TRUE(Has(popup->GetPartMenus()[0], std::to_string(first + 1)));
    EXPECT_TRUE(Has(popup->GetParts()[0], std::to_string(step) + "/" + std::to_string(world.mpConfig->miPortalTarget)));
}

TEST_F(PortalPopupTest, PurchasesSendTheirEventsAndShortagesOpenTheStore) {
    Profile* profile = Profile::GetInstance();
    VillageDefinition* village = world.Village(1);
    profile->WorkersFromPortalCount = 0;
    village->OverrideNextToolsBooster(70);

    // Short of both: each shortage names its offer, and the popup stays.
    profile->Gold = 0;
    // Both currencies are emptied, so each offer is short whichever of them it costs.
    profile->Runes = 0;
    PortalPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->BuyBoosterCallback();
    harness.runFor(0.5f);
    ASSERT_EQ(mvStoreSources.size(), 1u);
    EXPECT_EQ(mvStoreSources[0], "Portal Popup booster");
    // The store is taken down before the next press, so that what the worker's shortage opens is
    // seen on its own.
    mpScene->TryToDestroyPopup(kSRPopupTypeInApps);
    harness.runFor(0.5f);
    popup->BuyWorkerCallback();
    harness.runFor(0.5f);
    // A shortage for the worker leads to a confirmation first, unlike the booster's, which opens
    // the store at once.
    EXPECT_NE(mpScene->GetPopupFromStack(kSRPopupTypeConfirmation), nullptr);
    // Comparing pointers shows that the same popup stayed open, not that a new one took its place.
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypePortal), popup);
    EXPECT_TRUE(recorder.mvSeen.empty());
    mpScene->RemoveAllPopups();
    harness.runFor(0.5f);

    // Paid: the worker's event, the popup closed; the booster's popup and event.
    profile->Gold = 1000;
    profile->Runes = 1000;
    // Each paid purchase closes the popup, so it is opened again for the second one.
    popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->BuyWorkerCallback();
    harness.runFor(0.5f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypePortal), nullptr);
    popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->BuyBoosterCallback();
    harness.runFor(0.5f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypePortal), nullptr);
    EXPECT_EQ(mvBoosterPopups, std::vector<int>{70});
    // The whole list is compared in order, so a repeated, missing or swapped event fails. 2012 is
    // the ID of the worker definition that the first event carries.
    const std::vector<std::pair<VRNEventType, int>> expected{{kVRNEventWorkerBoughtGold, 2012},
                                                             {kVRNEventToolsBoosterBought, 70}};
    EXPECT_EQ(recorder.mvSeen, expected);
}

}  // namespace
