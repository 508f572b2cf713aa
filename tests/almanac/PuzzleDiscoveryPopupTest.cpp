// The tile-discovery popup through the scene's factory: its states and touches, the unlock at the
// tap, the almanac told once, the saves, what is kept when it dies untapped, and its picture.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "AlmanacTestSupport.h"
#include "almanac/PuzzleDiscoveryPopup.h"
#include "core/events/VRNEventType.h"
#include "data/PuzzleDefinition.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "harness/ContainerWrites.h"
#include "harness/EventLog.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"

namespace almanactest {
namespace {

constexpr int kGivenTile = 3;   // flower
constexpr int kFoundTile = 12;  // stone

// Adds the tile frames to the almanac's set-up and drives the popup by time and touches. A test
// asks for the popup with Request, reads it back with Shown, lets 1.6 s pass so that the first
// section has ended, and then calls Tap. Within a second of that tap the flight and the closing
// section are over and the popup is gone, so the pointer from Shown must not be used after that.
class PuzzleDiscoveryPopupTest : public AlmanacTest {
protected:
    void SetUp() override {
        AlmanacTest::SetUp();
        auto* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("Atlases/Animations_Puzzles.plist");
        frames->addSpriteFramesWithFile("Atlases/puzzles.plist");
    }
    // Popups keep a pointer to this same definition, so comparing pointers is enough to tell which
    // tile one shows.
    PuzzleDefinition* Tile(int id) const { return mpConfig->GetGlobalPuzzleDefinition(id); }
    void Request(SRScene* on, int id, PuzzleDiscoveryPopupMode mode) {
        // The cost of 0 and the source are fillers; the analytics test, which checks both, builds
        // its own request.
        on->TryToAddPopup(kSRPopupTypePuzzleDiscovery, new PuzzleDiscoveryPopupData(Tile(id), mode, 0, "Test"), true);
    }
    static PuzzleDiscoveryPopup* Shown(SRScene* on) {
        // Null when no discovery popup is on the stack. Ask again after a popup closes, because
        // the next queued request gets a popup of its own.
        return dynamic_cast<PuzzleDiscoveryPopup*>(on->GetPopupFromStack(kSRPopupTypePuzzleDiscovery));
    }
    static void Tap(PuzzleDiscoveryPopup* popup) {
        // The touch has to be taken in whatever state the popup is, including while it plays or
        // closes. Both calls pass null, so these handlers must work without reading the touch or
        // the event.
        EXPECT_TRUE(popup->onTouchBegan(nullptr, nullptr));
        popup->onTouchEnded(nullptr, nullptr);
    }
};

TEST_F(PuzzleDiscoveryPopupTest, OnlyTheFirstTapWhileTheTileFloatsUnlocksItAndTheAlmanacHearsOnce) {
    // Listening starts before the request, so an early or repeated message would be counted as
    // well.
    EventLog bus{kVRNEventPuzzleDiscoveryPopupClosed, kVRNEventPopupDestroyed};
    ASSERT_FALSE(profile()->IsPuzzleUnlocked(kGivenTile));
    Request(scene(), kGivenTile, kPuzzleDiscoveryPopupModeGiven);
    PuzzleDiscoveryPopup* popup = Shown(scene());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetState(), PuzzleDiscoveryPopup::kStatePlaying);
    Tap(popup);  // state 1: swallowed
    harness().runFor(1.f);
    // At 1.0 s the first section is still running, so this tap is swallowed too. If it were kept
    // for later, the popup would not be found waiting at 1.6 s.
    Tap(popup);
    EXPECT_EQ(popup->GetState(), PuzzleDiscoveryPopup::kStatePlaying);
    EXPECT_EQ(popup->GetFloatingTile(), nullptr);
    EXPECT_FALSE(profile()->IsPuzzleUnlocked(kGivenTile)) << "not unlocked when the popup opens";

    harness().runFor(0.6f);  // "01" has ended
    ASSERT_EQ(popup->GetState(), PuzzleDiscoveryPopup::kStateWaiting);
    ASSERT_NE(popup->GetFloatingTile(), nullptr);
    EXPECT_FLOAT_EQ(popup->GetFloatingTile()->getScale(), 1.6f);
    EXPECT_EQ(popup->GetAnimation()->getCurrentSectionName(), "02");
    EXPECT_TRUE(popup->GetAnimation()->isLooping());
    EXPECT_FALSE(profile()->IsPuzzleUnlocked(kGivenTile));

    // One tap unlocks the tile, removes the ray and starts section "03" at once. The message to
    // the almanac is not part of it and follows when the flight ends.
    Tap(popup);
    EXPECT_EQ(popup->GetState(), PuzzleDiscoveryPopup::kStateClosing);
    EXPECT_TRUE(profile()->IsPuzzleUnlocked(kGivenTile)) << "unlocked at the tap";
    EXPECT_EQ(popup->GetRay(), nullptr);
    EXPECT_EQ(popup->GetAnimation()->getCurrentSectionName(), "03");
    Tap(popup);  // a second tap changes nothing
    EXPECT_EQ(popup->GetAnimation()->getCurrentSectionName(), "03");
    EXPECT_EQ(bus.count(kVRNEventPuzzleDiscoveryPopupClosed), 0);

    // The flight (0.4 s) informs first, "03" (0.5 s) again: one 177.
    harness().runFor(0.42f);
    // 0.42 s lies between the two ends at 0.4 and 0.5, so the single message counted here can only
    // come from the flight.
    EXPECT_TRUE(popup->HasInformedAlmanac());
    EXPECT_EQ(bus.count(kVRNEventPuzzleDiscoveryPopupClosed), 1);
    EXPECT_TRUE(profile()->IsObjectNewlyUnlocked(kAlmanacModeEncyclopedia, kGivenTile, -1));
    // By 0.92 s after the tap the closing section has ended as well; a count of 2 below would mean
    // that it had told the almanac a second time.
    harness().runFor(0.5f);
    EXPECT_EQ(Shown(scene()), nullptr);
    EXPECT_EQ(bus.count(kVRNEventPuzzleDiscoveryPopupClosed), 1);
    EXPECT_EQ(bus.count(kVRNEventPopupDestroyed), 1);
    EXPECT_EQ(bus.kinds().back(), kVRNEventPopupDestroyed);
}

TEST_F(PuzzleDiscoveryPopupTest, TheTapSavesTheProfileAndTheSceneVillageInOneContainerWrite) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    store->enableSaveDumping();
    VillageDefinition* played = village();
    const std::string document = VillageDefinition::GetDocumentName(played->GetVillageID());
    struct Case {
        const char* name;
        // Chooses between the plain test scene, which gives the popup no village, and a village
        // scene, whose village is saved along with the profile.
        bool withVillage;
    };
    for (const Case& c : {Case{"no village", false}, Case{"a village", true}}) {
        SCOPED_TRACE(c.name);
        // Each pass starts from an empty store; otherwise a document left by an earlier write
        // could satisfy the readSave checks.
        store->deleteWholeSave();
        SRScene* on = scene();
        if (c.withVillage) {
            on = VillageTestScene::create(played);
            ASSERT_NE(on, nullptr);
            harness().runScene(on);
            harness().runFor(0.1f);
            // The scene change may leave a transaction open. It is finished here so that the write
            // counted below belongs to the tap.
            if (store->isSceneTransitionTransactionInProgress()) store->finishSceneTransitionTransaction();
        }
        testsupport::ContainerWrites writes;
        ASSERT_TRUE(writes.Works());
        Request(on, kGivenTile, kPuzzleDiscoveryPopupModeGiven);
        PuzzleDiscoveryPopup* popup = Shown(on);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetVillage(), c.withVillage ? played : nullptr);
        harness().runFor(1.6f);
        // The result is dropped on purpose: it clears the writes made up to now, so that the next
        // Take counts from the tap on.
        writes.Take();
        Tap(popup);
        harness().runFor(1.f);
        // The village pass stores two documents and the other pass one, yet both must make a
        // single write. The second that has passed covers the flight and the closing, so neither
        // of those may save again.
        EXPECT_EQ(writes.Take(), 1);
        EXPECT_FALSE(store->readSave(Profile::kDocumentName).empty());
        EXPECT_EQ(store->readSave(document).empty(), !c.withVillage);
        // Locks the tile again, because the next pass needs an undiscovered one.
        profile()->UnlockedPuzzles.erase(kGivenTile);
    }
}

TEST_F(PuzzleDiscoveryPopupTest, AnUntappedPopupLeavesAFoundTileLockedAndUnlocksAGivenOne) {
    struct Case {
        PuzzleDiscoveryPopupMode mode;
        int tile;
        bool unlocked;
    };
    for (const Case& c : {Case{kPuzzleDiscoveryPopupModeFound, kFoundTile, false},
                          Case{kPuzzleDiscoveryPopupModeGiven, kGivenTile, true}}) {
        SCOPED_TRACE(c.mode);
        ASSERT_FALSE(profile()->IsPuzzleUnlocked(c.tile));
        EventLog bus{kVRNEventPuzzleDiscoveryPopupClosed};
        // Made inside the loop, so that each pass searches its own log lines.
        testsupport::LogCapture log;
        Request(scene(), c.tile, c.mode);
        ASSERT_NE(Shown(scene()), nullptr);
        harness().runFor(1.6f);
        // After 1.6 s the popup is waiting, so it is removed with its tile floating and untapped.
        scene()->RemoveAllPopups();  // as a scene change does
        harness().runFor(0.3f);
        EXPECT_EQ(Shown(scene()), nullptr);
        EXPECT_EQ(profile()->IsPuzzleUnlocked(c.tile), c.unlocked);
        EXPECT_EQ(log.contains("unlocked without its discovery"), c.unlocked) << log.all();
        // This unlock is a quiet one: the almanac gets no message and the tile no new mark, unlike
        // after a tap.
        EXPECT_EQ(bus.total(), 0);
        EXPECT_FALSE(profile()->IsObjectNewlyUnlocked(kAlmanacModeEncyclopedia, c.tile, -1));
    }
}

TEST_F(PuzzleDiscoveryPopupTest, AQueuedGivenTileDroppedWithItsSceneIsUnlockedAndAFoundOneIsNot) {
    // The first popup holds the queue; the scene leaves with both requests still waiting.
    Request(scene(), kFoundTile, kPuzzleDiscoveryPopupModeFound);
    ASSERT_NE(Shown(scene()), nullptr);
    Request(scene(), kGivenTile, kPuzzleDiscoveryPopupModeGiven);
    Request(scene(), 11, kPuzzleDiscoveryPopupModeFound);
    // Three requests were made and one of them is showing, which leaves two in the queue.
    EXPECT_EQ(scene()->GetPopupQueueSize(), 2u);
    testsupport::LogCapture log;
    scenetest::TestScene* next = scenetest::TestScene::create();
    // The shown popup and the queue go together with the old scene. The checks below cover a
    // queued given tile, the shown found tile and a queued found one, tile 11.
    harness().runScene(next);
    harness().runFor(0.3f);
    EXPECT_TRUE(profile()->IsPuzzleUnlocked(kGivenTile));
    EXPECT_FALSE(profile()->IsPuzzleUnlocked(kFoundTile));
    EXPECT_FALSE(profile()->IsPuzzleUnlocked(11));
    EXPECT_TRUE(log.contains("queued request left with the scene")) << log.all();
}

TEST_F(PuzzleDiscoveryPopupTest, AnOpenedPopupReportsTheTileItsSourceAndTheVillage) {
    auto* analytics = new FuseboxxImplementationTest();
    Fuseboxx::Create()->SetImplementation(analytics);
    profile()->Level = 4;
    profile()->CurrentVillage = 1;
    scene()->TryToAddPopup(kSRPopupTypePuzzleDiscovery,
                           new PuzzleDiscoveryPopupData(Tile(kGivenTile), kPuzzleDiscoveryPopupModeGiven, 7, "Package"),
                           true);
    ASSERT_NE(Shown(scene()), nullptr);
    const auto& reports = analytics->GetReports();
    // This must stop the test on any other count, because the loop below uses the report's index
    // on a table of three rows.
    ASSERT_EQ(reports.size(), 3u);
    const std::string name = Tile(kGivenTile)->GetName();
    const struct {
        int type;
        const char* parameter;
        std::string value;
    } expected[] = {{15, "Puzzle Name", name}, {15, "Source", "Package"}, {16, "Village ID", "1"}};
    for (size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reports[i].miType, expected[i].type);
        EXPECT_EQ(reports[i].msGroup, "Puzzle discovered");
        EXPECT_EQ(reports[i].msParameterName, expected[i].parameter);
        EXPECT_EQ(reports[i].msParameterValue, expected[i].value);
    }
    // The whole map is compared, so an extra or a missing variable fails too. The 7 comes from the
    // request and the 4 from the profile's level set above.
    const std::map<std::string, int32_t> named{{"Discovery cost", 7}, {"For runes", 1}, {"Level", 4}, {"Rare", 0}};
    EXPECT_EQ(reports[0].mmVariables, named);
    Fuseboxx::Cleanup();
}

TEST_F(PuzzleDiscoveryPopupTest, TwoDiscoveriesInARowShowOneAfterTheOther) {
    Request(scene(), kGivenTile, kPuzzleDiscoveryPopupModeGiven);
    Request(scene(), kFoundTile, kPuzzleDiscoveryPopupModeFound);
    PuzzleDiscoveryPopup* first = Shown(scene());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPuzzle(), Tile(kGivenTile));
    EXPECT_EQ(scene()->GetPopupQueueSize(), 1u);
    harness().runFor(1.6f);
    Tap(first);
    harness().runFor(1.f);
    // The first popup closes about half a second after its tap. The second has then had too little
    // time to finish its first section, hence the playing state expected below.
    PuzzleDiscoveryPopup* second = Shown(scene());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPuzzle(), Tile(kFoundTile));
    EXPECT_EQ(second->GetMode(), kPuzzleDiscoveryPopupModeFound);
    EXPECT_EQ(second->GetState(), PuzzleDiscoveryPopup::kStatePlaying);
}

TEST_F(PuzzleDiscoveryPopupTest, AChallengeTileFromTheProfileIsUnlockedAtTheTap) {
    // With this tile the call does not unlock anything yet: it opens the popup in the given mode,
    // and the tile enters the profile at the tap.
    profile()->UnlockPuzzle(kGivenTile);
    PuzzleDiscoveryPopup* popup = Shown(scene());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMode(), kPuzzleDiscoveryPopupModeGiven);
    harness().runFor(1.6f);
    EXPECT_FALSE(profile()->IsPuzzleUnlocked(kGivenTile));
    Tap(popup);
    EXPECT_TRUE(profile()->IsPuzzleUnlocked(kGivenTile));
}

TEST_F(PuzzleDiscoveryPopupTest, PictureOfTheFloatingTileOverTheRayWithItsName) {
    Request(scene(), kGivenTile, kPuzzleDiscoveryPopupModeGiven);
    PuzzleDiscoveryPopup* popup = Shown(scene());
    ASSERT_NE(popup, nullptr);
    harness().runFor(4.f);
    ASSERT_EQ(popup->GetState(), PuzzleDiscoveryPopup::kStateWaiting);
    auto picture = testsupport::screenshotRunningScene("discovery_waiting");
    ASSERT_NE(picture, nullptr);

    // Off the board the popup stands at the window's centre.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Node positions are relative to the popup, so they are converted to world space before they
    // are compared with the window or used to read a pixel.
    const engine::Vec2 centre = popup->convertToWorldSpace(popup->GetAnimation()->getPosition());
    EXPECT_NEAR(centre.x, win.width / 2.f, 1.f);
    EXPECT_NEAR(centre.y, win.height / 2.f, 1.f);

    engine::Sprite* tile = popup->GetFloatingTile();
    ASSERT_NE(tile, nullptr);
    EXPECT_FLOAT_EQ(tile->getScale(), 1.6f);
    const engine::Vec2 tileAt = popup->convertToWorldSpace(tile->getPosition());
    EXPECT_NEAR(tileAt.x, centre.x, 2.f);
    EXPECT_NEAR(tileAt.y, centre.y, 8.f);
    // Reads the pixel in the middle of the tile, where its own graphic has to cover the ray.
    EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(static_cast<int>(tileAt.x), static_cast<int>(tileAt.y)),
                                        Tile(kGivenTile)->GetPngNameForDefaultGraphic(), 40));

    // The ray's tint shows well outside the tile.
    engine::Sprite* ray = popup->GetRay();
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(ray->getColor(), engine::Color3B(244, 190, 0));
    EXPECT_LT(ray->getLocalZOrder(), 0);
    // The probes lie 150 to either side and 120 below the centre. Under the tint red exceeds green
    // and green exceeds blue by more than 40; a grey or white backdrop has equal channels and
    // would fail.
    for (const engine::Vec2 offset : {engine::Vec2(-150.f, -120.f), engine::Vec2(150.f, -120.f)}) {
        const engine::Color4B p =
            picture->readPixel(static_cast<int>(centre.x + offset.x), static_cast<int>(centre.y + offset.y));
        EXPECT_GT(p.r, 120) << offset.x;
        EXPECT_GT(p.r, p.g) << offset.x;
        EXPECT_GT(p.g, p.b + 40) << offset.x;
    }

    // The name: (255, 255, 198) on its shadow, 166 above the animation's centre.
    engine::Label* name = popup->GetNameLabel();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getColor(), engine::Color3B(255, 255, 198));
    EXPECT_EQ(name->getOpacity(), 255);
    EXPECT_EQ(name->getShadowColor(), engine::Color4B(218, 103, 16, 255));
    const engine::Vec2 nameAt = popup->convertToWorldSpace(name->getPosition());
    EXPECT_NEAR(nameAt.y - centre.y, 166.f, 0.5f);
    const engine::Size box = name->getContentSize();
    // Counts the pixels of the face colour inside the label's box. The shadow's red of 218 misses
    // the limit of 240, so a shadow without its text cannot pass; blue may lie from 179 to 217.
    int face = 0;
    for (int y = static_cast<int>(nameAt.y - box.height / 2); y < static_cast<int>(nameAt.y + box.height / 2); ++y)
        for (int x = static_cast<int>(nameAt.x - box.width / 2); x < static_cast<int>(nameAt.x + box.width / 2); ++x) {
            const engine::Color4B p = picture->readPixel(x, y);
            if (p.r > 240 && p.g > 240 && std::abs(p.b - 198) < 20) ++face;
        }
    EXPECT_GT(face, 20);
}

}  // namespace
}  // namespace almanactest
