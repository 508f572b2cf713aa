// The admission rules of every popup type, the payloads' single release, the queue, and the
// factory's placement and z-order.

#include <gtest/gtest.h>

#include <set>

#include "challenges/ChallengeSummaryPopup.h"
#include "core/popups/PopupData.h"
#include "core/scene/SRScene.h"
#include "data/ChallengeDefinition.h"
#include "harness/LogCapture.h"
#include "harness/TestNotification.h"
#include "modes/entry/EnterSeaResourceLoadPopup.h"
#include "modes/popups/BoardFinishedPopup.h"
#include "platform/share/SharePopupData.h"
#include "profile/Settings.h"
#include "shop/ShopPopup.h"
#include "tests/core/SceneTestSupport.h"

using scenetest::CountingPayload;
using scenetest::CountingVillagePayload;
using scenetest::SceneFixture;
using scenetest::TestPopup;
using scenetest::TestScene;

namespace {

// A shop in a mode the test picks. Rows of type 1 over a stacked shop depend on the mode of both,
// so Arrangement stacks a real ShopPopup for type 1. The constructor is private, which leaves
// create as the one way to make one.
class TestShop : public ShopPopup {
public:
    // The returned shop belongs to the autorelease pool, so the caller has to give it a parent or
    // retain it before the pool is drained. Arrangement does so with addChild straight after the
    // call.
    static TestShop* create(SRScene* scene, ShopMode mode) {
        auto* shop = new TestShop(scene, mode);
        shop->init();
        shop->autorelease();
        return shop;
    }

private:
    TestShop(SRScene* scene, ShopMode mode) : ShopPopup(scene, mode) {}
};

// Stand-ins for definitions the rules only test for presence.
int gVillageStandIn = 0;
// This pointer and the one below aim at the same int and may only be compared with null. A rule or
// builder that reads a field through either would read memory that holds no such object, so popups
// that get these payloads are built by test builders.
VillageDefinition* const kVillage = reinterpret_cast<VillageDefinition*>(&gVillageStandIn);
GameRuleset* const kRuleset = reinterpret_cast<GameRuleset*>(&gVillageStandIn);

// Names the kind of payload and holds no object, because the rows are static while every run needs
// a fresh payload that it can delete.
enum class Payload { None, Village, VillageWithoutDefinition, Other, ShopMode2, ShopMode1, Cargo, Finished };
// OnScreen and Queued set up the notification manager, whereas DialogOnScreen is a flag on the
// scene itself. They are kept apart because a type may heed one and not the other: type 6 is
// refused for OnScreen but admitted for Queued.
enum class Notes { None, OnScreen, Queued, DialogOnScreen };

// One question to CanAddPopup and its expected answer. The type is a plain int so that rows can
// also ask about values outside the valid range, such as -3 or one past the last type.
struct Row {
    int type;
    std::vector<int> stack;  // bottom first; 1 is a shop in mode 1
    Payload payload;
    Notes notes;
    bool admitted;
};

// Returns a new object that the caller owns and must delete, or null for None, which is equally
// fine to delete.
PopupData* MakePayload(Payload kind) {
    switch (kind) {
        case Payload::None:
            return nullptr;
        case Payload::Village:
            return new VillagePopupData(0, kVillage, false);
        case Payload::VillageWithoutDefinition:
            return new VillagePopupData(0, nullptr, false);
        case Payload::Other:
            return new IntData(1);
        case Payload::ShopMode2:
            return new VillageShopPopupData(kShopModeWorkers, -1);
        // Arrangement stacks its shop in this same mode. ShopMode1 over a stacked shop therefore
        // asks for the mode already open and is refused, while ShopMode2 asks for another mode and
        // is admitted.
        case Payload::ShopMode1:
            return new VillageShopPopupData(kShopModeBuildings, -1);
        case Payload::Cargo:
            return new EnterSeaResourceLoadPopupData(nullptr, kVillage, static_cast<BoardMode>(3), nullptr, 1, false);
        case Payload::Finished:
            return new BoardFinishedData(nullptr, kRuleset, 0, false);
    }
    // Each enumerator returns inside the switch, so only a value cast from outside the enum gets
    // here. Without this line such a value would run off the end of a function that must return
    // something.
    return nullptr;
}

// The hand-written part of the table, built on the first call and shared afterwards. It is
// returned as const, so the test copies it before adding its generated rows.
const std::vector<Row>& AdmissionRows() {
    using P = Payload;
    using N = Notes;
    // Rows of one type mostly differ in a single field, so that a failure points at one condition.
    // Type 9 shows how to read them: over {8} it is admitted, over an empty stack it is refused,
    // and over {8, 24} it is refused again because 24 lies above the 8.
    static const std::vector<Row> rows = {
        {0, {}, P::None, N::None, false},
        {kSRPopupTypeLast + 1, {}, P::None, N::None, false},
        {-3, {}, P::None, N::None, false},
        {1, {}, P::ShopMode1, N::None, true},
        {1, {1}, P::ShopMode2, N::None, true},
        {1, {1}, P::ShopMode1, N::None, false},
        {1, {20}, P::ShopMode1, N::None, false},
        {1, {2}, P::ShopMode1, N::None, true},
        {2, {}, P::Village, N::None, true},
        {2, {1}, P::Village, N::None, true},
        {2, {20}, P::Village, N::None, false},
        {2, {}, P::Other, N::None, false},  // a payload of another class names no definition
        {2, {}, P::VillageWithoutDefinition, N::None, false},
        {3, {}, P::Village, N::None, true},
        {3, {}, P::Village, N::Queued, false},
        {3, {}, P::Village, N::OnScreen, false},
        {3, {}, P::VillageWithoutDefinition, N::None, false},
        {4, {}, P::Village, N::None, true},
        {4, {20}, P::Village, N::None, false},
        {5, {}, P::Village, N::None, true},
        {5, {}, P::Other, N::None, false},
        {6, {}, P::Village, N::None, true},
        {6, {}, P::Village, N::OnScreen, false},
        {6, {}, P::Village, N::Queued, true},
        {6, {24}, P::Village, N::None, false},
        {7, {}, P::Finished, N::None, true},
        {7, {}, P::Finished, N::DialogOnScreen, false},
        {7, {}, P::Village, N::None, false},  // the definition of a finished board is its ruleset
        {8, {}, P::Village, N::None, true},
        {8, {24}, P::Village, N::None, false},
        {9, {8}, P::Cargo, N::None, true},
        {9, {}, P::Cargo, N::None, false},
        {9, {8, 24}, P::Cargo, N::None, false},
        {10, {}, P::None, N::None, true},
        {10, {10}, P::None, N::None, false},
        {10, {20}, P::None, N::None, true},
        {11, {}, P::Village, N::None, true},
        {11, {}, P::None, N::None, false},
        {15, {3}, P::None, N::None, true},
        {15, {}, P::None, N::None, false},
        {16, {}, P::None, N::None, true},
        {16, {20}, P::None, N::None, true},
        {16, {}, P::None, N::OnScreen, false},
        {16, {16}, P::None, N::None, false},
        {17, {}, P::None, N::None, true},
        {17, {3}, P::None, N::None, true},
        {17, {8}, P::None, N::None, true},
        {17, {20}, P::None, N::None, false},
        {18, {31}, P::None, N::None, true},
        {18, {}, P::None, N::None, false},
        {20, {}, P::None, N::None, true},
        {20, {20}, P::None, N::None, false},
        {20, {10}, P::None, N::None, true},
        {23, {}, P::None, N::None, true},
        {23, {17}, P::None, N::None, true},
        {23, {20}, P::None, N::None, false},
        {31, {}, P::None, N::None, true},
        {31, {31}, P::None, N::None, false},
        {38, {}, P::None, N::None, true},
        {38, {20}, P::None, N::None, true},
        {38, {}, P::None, N::OnScreen, false},
        {38, {}, P::None, N::DialogOnScreen, false},
        {38, {6}, P::None, N::None, false},
        {38, {16}, P::None, N::None, false},
        {38, {38}, P::None, N::None, false},
        {38, {39}, P::None, N::None, false},
        {38, {46}, P::None, N::None, false},
        {39, {}, P::None, N::None, true},
        {39, {38}, P::None, N::None, false},
        {39, {20}, P::None, N::None, true},
        {40, {}, P::None, N::None, true},
        {40, {}, P::None, N::Queued, false},
        {41, {20}, P::None, N::None, false},
        {44, {}, P::None, N::None, false},
        {48, {}, P::None, N::None, true},
        {48, {}, P::None, N::OnScreen, false},
        {48, {20}, P::None, N::None, false},
    };
    return rows;
}

// Types whose only rule is a clear stack, and those that are always admitted.
const std::vector<int> kClearStackTypes = {12, 13, 14, 19, 26, 27, 28, 29, 36};
// A new popup type has to go into this list, the one above or the table of rows, or the coverage
// check in EveryTypeFollowsItsRule fails for it.
const std::vector<int> kAlwaysTypes = {21, 22, 24, 25, 30, 32, 33, 34, 35, 37, 42, 43, 45, 46, 47, 49, 50};

// Stacks the row's popups by hand, sets the notification state, and takes it all away again.
class Arrangement {
public:
    // Sets up one row for as long as the object lives. The popups go onto the stack without
    // passing through TryToAddPopup, so the rules under test have no say in which stacks can be
    // arranged.
    Arrangement(SceneFixture& fixture, const Row& row) : mFixture(fixture) {
        for (int type : row.stack) {
            SRPopup* popup = nullptr;
            if (type == 1) {
                // Push hands back a TestPopup, so a shop takes this separate path and is parented
                // and stacked here instead.
                popup = TestShop::create(fixture.scene(), kShopModeBuildings);
                fixture.scene()->addChild(popup);
                fixture.scene()->AddPopupToStack(popup);
            } else {
                popup = fixture.Push(static_cast<SRPopupType>(type));
            }
            // Kept in stacking order, bottom first, so that the destructor can walk back from the
            // top.
            mvPushed.push_back(popup);
        }
        PNManager* notifications = PNManager::GetInstance();
        if (row.notes == Notes::OnScreen) {
            // On the scene with its tag, as the queue shows it.
            mNotification->setTag(PNManager::GetNotificationTag());
            fixture.scene()->addChild(mNotification.get());
            // The manager gets a bare pointer. It stays valid because mNotification holds a
            // reference until after the destructor's body, where the pointer is set back to null.
            notifications->mpCurrentNotification = mNotification.get();
        }
        if (row.notes == Notes::Queued) {
            // Queued only: with the scene unbound the entry cannot show.
            SRScene* bound = notifications->mpCurrentScene;
            notifications->mpCurrentScene = nullptr;
            notifications->AddNotification({kNotificationTypeTaxesReady, new IntData(1)});
            // Bound again before the row is judged, so only the queue entry differs from the other
            // rows.
            notifications->mpCurrentScene = bound;
        }
        // Written for every row, true or false, so the flag never depends on what the row before
        // left behind.
        fixture.scene()->mbDialogNotificationOnScreen = row.notes == Notes::DialogOnScreen;
    }
    // Undoes every kind of setup whatever the row's notes were, so each step must also be harmless
    // when there is nothing to undo. The rows share one scene and one notification manager, and
    // anything left here would change the answers of the rows that follow.
    ~Arrangement() {
        PNManager* notifications = PNManager::GetInstance();
        mNotification->removeFromParent();
        notifications->mpCurrentNotification = nullptr;
        notifications->RemoveNotificationFromQueue(kNotificationTypeTaxesReady, 0);
        mFixture.scene()->mbDialogNotificationOnScreen = false;
        // Goes from the top of the stack down. Each popup leaves the stack first, then has its
        // flag cleared, and leaves its parent last, because that step can drop the final reference
        // and the popup must not be touched afterwards.
        for (auto it = mvPushed.rbegin(); it != mvPushed.rend(); ++it) {
            mFixture.scene()->RemovePopupFromStack(*it);
            (*it)->mbRemoveFromStackOnDestroy = false;
            (*it)->removeFromParent();
        }
    }

private:
    // The fixture must outlive the arrangement, since the destructor still works on its scene.
    SceneFixture& mFixture;
    // Not owned here: the popups live through their parent until the destructor detaches them.
    std::vector<SRPopup*> mvPushed;
    // Created for every row, shown or not, before the constructor's body runs. The reference held
    // here keeps it alive when the destructor takes it off the scene.
    engine::RefPtr<TestNotification> mNotification{TestNotification::create()};
};

// Labels a failed row with bare numbers. The row for type 9 over {8, 24} with Cargo reads "type 9
// over [8 24 ] payload 6 notes 0", where 6 and 0 are the positions in the Payload and Notes enums,
// so reordering those changes the text.
std::string Describe(const Row& row) {
    std::string text = "type " + std::to_string(row.type) + " over [";
    for (int t : row.stack) text += std::to_string(t) + " ";
    return text + "] payload " + std::to_string(static_cast<int>(row.payload)) + " notes " +
           std::to_string(static_cast<int>(row.notes));
}

}  // namespace

// Runs the hand-written rows plus generated ones: three for each of the 9 clear-stack types and
// two for each of the 17 always-admitted types, 61 in all.
TEST(SRSceneAdmission, EveryTypeFollowsItsRule) {
    std::vector<Row> rows = AdmissionRows();
    for (int type : kClearStackTypes) {
        // The three rows mark out what counts as clear. An empty stack does, and so does one
        // holding only type 2, but type 24 blocks.
        rows.push_back({type, {}, Payload::None, Notes::None, true});
        rows.push_back({type, {2}, Payload::None, Notes::None, true});
        rows.push_back({type, {24}, Payload::None, Notes::None, false});
    }
    for (int type : kAlwaysTypes) {
        rows.push_back({type, {}, Payload::None, Notes::None, true});
        // Puts two popups and a notification in the way at once, so a type that had gained any of
        // these conditions would be refused and show up here.
        rows.push_back({type, {20, 30}, Payload::None, Notes::OnScreen, true});
    }
    // Every type from 1 to the last is covered by at least one row.
    std::set<int> covered;
    for (const Row& row : rows) covered.insert(row.type);
    // Uses EXPECT, not ASSERT, so that one run names every type without a row.
    for (int type = 1; type <= kSRPopupTypeLast; ++type) EXPECT_TRUE(covered.count(type)) << "no row for type " << type;

    SceneFixture fixture;
    for (const Row& row : rows) {
        // Lives for one pass of the loop, so the scene is cleared again before the next row is set
        // up.
        Arrangement arrangement(fixture, row);
        PopupData* payload = MakePayload(row.payload);
        EXPECT_EQ(fixture.scene()->CanAddPopup(static_cast<SRPopupType>(row.type), payload), row.admitted)
            << Describe(row);
        // CanAddPopup only answers and leaves the payload with its caller. TryToAddPopup, used by
        // the tests below, takes the payload over, and deleting it there as well would free it
        // twice.
        delete payload;
    }
    // Checks the arrangements themselves: a popup left on the stack would have falsified the rows
    // after it.
    EXPECT_EQ(fixture.scene()->GetNumberOfActivePopups(), 0);
}

// Each path has a counter of its own, so a count of 0 means the payload is still held and 2 would
// mean a double release. The last argument of TryToAddPopup decides whether a refused request is
// queued.
TEST(SRSceneAdmission, PayloadIsReleasedExactlyOnceOnEveryPath) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    scene->BuildTestPopupsFor({kSRPopupTypeOptions});
    // Answers null to stand for a build that fails after the request was admitted, a path that
    // returns false just as a refusal does.
    scene->mmBuilders[kSRPopupTypeCoatOfArms] = [](scenetest::TestScene*, PopupData*) { return nullptr; };

    int shown = 0;
    EXPECT_TRUE(scene->TryToAddPopup(kSRPopupTypeOptions, new CountingPayload(&shown), false));
    EXPECT_EQ(shown, 1) << "admitted and built";

    int failed = 0;
    scene->TryToDestroyPopup(kSRPopupTypeOptions);
    fixture.harness().runFor(0.2f);
    // Must hold before going on. With a popup still stacked, the next request might be refused
    // instead of failing in its build, and both return false, so the test could pass without
    // reaching the path it is about.
    ASSERT_FALSE(scene->HasAnyActivePopups());
    EXPECT_FALSE(scene->TryToAddPopup(kSRPopupTypeCoatOfArms, new CountingPayload(&failed), false));
    EXPECT_EQ(failed, 1) << "admitted, build failed";

    // With one confirmation on the stack a second is refused, which serves both the dropped and
    // the queued case below.
    fixture.Push(kSRPopupTypeConfirmation);
    int dropped = 0;
    EXPECT_FALSE(scene->TryToAddPopup(kSRPopupTypeConfirmation, new CountingPayload(&dropped), false));
    EXPECT_EQ(dropped, 1) << "refused and not queued";

    int queued = 0;
    EXPECT_FALSE(scene->TryToAddPopup(kSRPopupTypeConfirmation, new CountingPayload(&queued), true));
    EXPECT_EQ(queued, 0) << "queued payloads stay with the queue";
    EXPECT_FALSE(scene->TryToDisplayNextPopup());
    EXPECT_EQ(queued, 0) << "a refused retry keeps it queued";
    EXPECT_EQ(scene->GetTopFromPopupQueue(), kSRPopupTypeConfirmation);

    int admittedFromQueue = 0;
    scene->RemoveAllPopups();
    fixture.harness().runFor(0.2f);
    // The 102 of the destroyed confirmation pumped the queue: the queued confirmation was admitted,
    // its build failed (no confirmation popup yet) and its payload went with it.
    EXPECT_EQ(queued, 1);
    EXPECT_FALSE(scene->HasAnyPopupInQueue());
    (void)admittedFromQueue;
}

// The counter stands outside the inner block because the payloads raise it while the fixture is
// being destroyed. The stacked confirmation makes the scene refuse both requests, so they are
// still queued at that point.
TEST(SRSceneAdmission, QueuedPayloadsAreReleasedWithTheirScene) {
    int deletions = 0;
    {
        SceneFixture fixture;
        fixture.Push(kSRPopupTypeConfirmation);
        fixture.scene()->TryToAddPopup(kSRPopupTypeLevelUp, new CountingVillagePayload(&deletions, kVillage), true);
        fixture.scene()->TryToAddPopup(kSRPopupTypeEndOfVillage, new CountingVillagePayload(&deletions, kVillage),
                                       true);
        EXPECT_EQ(fixture.scene()->GetPopupQueueSize(), 2u);
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 2);
}

TEST(SRSceneAdmission, OnlyTheFrontOfTheQueueIsTriedOnEachPump) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    // The queued requests need working builders, since an admitted entry whose build fails leaves
    // the queue without opening anything.
    scene->BuildTestPopupsFor({kSRPopupTypeConfirmation, kSRPopupTypeInApps});
    fixture.Push(kSRPopupTypeConfirmation);
    EXPECT_FALSE(scene->TryToAddPopup(kSRPopupTypeConfirmation, nullptr, true));
    TestPopup* store = fixture.Push(kSRPopupTypeInApps);
    EXPECT_FALSE(scene->TryToAddPopup(kSRPopupTypeInApps, nullptr, true));
    ASSERT_EQ(scene->GetPopupQueueSize(), 2u);

    // The store leaves: the pump finds the confirmation at the front still refused (a confirmation
    // is on top), so the store request behind it waits although its own rule would admit it.
    scene->TryToDestroyPopup(store);
    fixture.harness().runFor(0.2f);
    EXPECT_EQ(scene->GetNumberOfActivePopups(), 1);
    EXPECT_EQ(scene->GetPopupQueueSize(), 2u);
    EXPECT_EQ(scene->GetTopFromPopupQueue(), kSRPopupTypeConfirmation);

    // The confirmation leaves: the front opens; one pump, one entry.
    scene->TryToDestroyPopup(kSRPopupTypeConfirmation);
    // Long enough for the old popup to hide and the queued one to open. The count of active popups
    // is 1 before and after, so it is the queue having lost its confirmation that proves this is
    // the second one.
    fixture.harness().runFor(0.3f);
    ASSERT_EQ(scene->GetNumberOfActivePopups(), 1);
    EXPECT_EQ(scene->GetTopmostPopup()->mePopupType, kSRPopupTypeConfirmation);
    EXPECT_TRUE(scene->HasPopupInQueue(kSRPopupTypeInApps));
    EXPECT_FALSE(scene->HasPopupInQueue(kSRPopupTypeConfirmation));

    scene->TryToDestroyPopup(kSRPopupTypeConfirmation);
    fixture.harness().runFor(0.3f);
    ASSERT_EQ(scene->GetNumberOfActivePopups(), 1);
    EXPECT_EQ(scene->GetTopmostPopup()->mePopupType, kSRPopupTypeInApps);
    EXPECT_FALSE(scene->HasAnyPopupInQueue());
    EXPECT_EQ(scene->GetTopFromPopupQueue(), kSRPopupTypeNone);
}

// Shows that the event and the condition are separate. The first event tries the queue while the
// manager still has a current notification and opens nothing; the second comes after the pointer
// is cleared and opens the popup.
TEST(SRSceneAdmission, LevelUpQueuedBehindANotificationOpensOnTheFirstPumpThatAdmitsIt) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    scene->BuildTestPopupsFor({kSRPopupTypeLevelUp});
    engine::RefPtr<TestNotification> notification(TestNotification::create());
    // The pointer alone closes the gate here, as the notification is never added to the scene. The
    // RefPtr above keeps it alive meanwhile.
    PNManager::GetInstance()->mpCurrentNotification = notification.get();
    EXPECT_FALSE(scene->TryToAddPopup(kSRPopupTypeLevelUp, new VillagePopupData(0, kVillage, false), true));
    EXPECT_TRUE(scene->HasPopupInQueue(kSRPopupTypeLevelUp));

    sendEvent(new VRNEvent("hidden", kVRNEventNotificationHidden));
    EXPECT_FALSE(scene->HasAnyActivePopups()) << "still on screen";
    PNManager::GetInstance()->mpCurrentNotification = nullptr;
    // The retry happens inside this call: the checks below follow without a step of the clock.
    sendEvent(new VRNEvent("hidden", kVRNEventNotificationHidden));
    ASSERT_TRUE(scene->HasAnyActivePopups());
    EXPECT_EQ(scene->GetTopmostPopup()->mePopupType, kSRPopupTypeLevelUp);
    EXPECT_FALSE(scene->HasAnyPopupInQueue());
}

// With three popups the orders are 40, 43 and 46. The gap leaves a free place directly below each
// popup, which the shadow overlay uses, for example 42 under the second. All popups share one tag,
// so the tag cannot tell them apart.
TEST(SRSceneAdmission, PopupsStackAtZOrderFortyPlusThreePerPopupWithTheirTag) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    scene->BuildTestPopupsFor({kSRPopupTypeOptions, kSRPopupTypeConfirmation, kSRPopupTypeInApps});
    ASSERT_TRUE(scene->TryToAddPopup(kSRPopupTypeOptions, nullptr, false));
    ASSERT_TRUE(scene->TryToAddPopup(kSRPopupTypeConfirmation, nullptr, false));
    ASSERT_TRUE(scene->TryToAddPopup(kSRPopupTypeInApps, nullptr, false));
    const std::vector<SRPopup*>& stack = scene->GetPopupStack();
    ASSERT_EQ(stack.size(), 3u);
    for (size_t i = 0; i < stack.size(); ++i) {
        EXPECT_EQ(stack[i]->getLocalZOrder(), 40 + 3 * static_cast<int>(i));
        EXPECT_EQ(stack[i]->getTag(), 773);
        EXPECT_EQ(stack[i]->getParent(), scene);
        EXPECT_EQ(stack[i]->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    }
    EXPECT_EQ(stack[2]->getLocalZOrder(), 46);
    EXPECT_FALSE(scene->mbInputEnabled) << "the scene's own input is off while popups are stacked";
}

// Each request returns false for a different reason, and none may leave a trace. A scene that
// switched its input off before knowing that a popup exists would have nothing to switch it on
// again.
TEST(SRSceneAdmission, RequestsThatBuildNothingChangeNothing) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    scenetest::EventRecorder events({kVRNEventPopupDestroyed, kVRNEventPopupWillOpen});
    // Types 2 and 44 never build; a confirmation without its payload class builds nothing; a
    // share request with sharing enabled shares at once.
    EXPECT_FALSE(scene->TryToAddPopup(kSRPopupTypeNonBlocking, new VillagePopupData(0, kVillage, false), false));
    EXPECT_FALSE(scene->TryToAddPopup(kSRPopupTypePictureShareConfirmation, nullptr, false));
    EXPECT_FALSE(scene->TryToAddPopup(kSRPopupTypeConfirmation, new IntData(3), false));
    EXPECT_FALSE(scene->TryToAddPopup(kSRPopupTypeChestOpened, nullptr, false)) << "not a board scene";
    EXPECT_FALSE(scene->HasAnyActivePopups());
    EXPECT_TRUE(events.mvEntries.empty());
    EXPECT_TRUE(scene->mvInputChanges.empty()) << "input untouched when nothing opened";
}

TEST(SRSceneAdmission, AFailedBuildThatFreesItsPopupDoesNotPumpTheQueue) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    scenetest::EventRecorder events({kVRNEventPopupDestroyed});
    // The build makes a popup and lets it go before answering null, as a failing init does.
    scene->mmBuilders[kSRPopupTypeOptions] = [](scenetest::TestScene* s, PopupData*) -> SRPopup* {
        TestPopup* doomed = TestPopup::create(s, kSRPopupTypeOptions);
        // The pair leaves the reference count as it was, so the popup dies only when the pool is
        // drained. That is after TryToAddPopup has returned, which is why the test steps once
        // before it counts events.
        doomed->retain();
        doomed->release();
        return nullptr;
    };
    fixture.Push(kSRPopupTypeConfirmation);
    int deletions = 0;
    scene->TryToAddPopup(kSRPopupTypeConfirmation, new CountingPayload(&deletions), true);
    EXPECT_FALSE(scene->TryToAddPopup(kSRPopupTypeOptions, nullptr, false));
    fixture.harness().step();  // the doomed popup leaves the autorelease pool
    EXPECT_EQ(events.count(kVRNEventPopupDestroyed), 0u) << "a popup that was never pushed sends no 102";
    EXPECT_EQ(scene->GetPopupQueueSize(), 1u);
    EXPECT_EQ(deletions, 0);
}

TEST(SRSceneAdmission, APopupThatIsNotBuiltLogsItsTypeOnce) {
    SceneFixture fixture;
    TestScene* scene = fixture.scene();
    testsupport::LogCapture log;
    // The challenge summary's popup is not built in this build: its create answers null.
    ChallengeDefinition challenge;
    EXPECT_FALSE(
        scene->TryToAddPopup(kSRPopupTypeChallengeSummary, new ChallengeSummaryPopupData(&challenge, false), false));
    // Matches the whole line with the type number, and exactly once, so a second report of the
    // same failure would be caught too.
    EXPECT_EQ(log.count("SRScene::TryToAddPopup - popup type 36 was not built"), 1u) << log.all();
    EXPECT_TRUE(scene->mvInputChanges.empty()) << "input untouched when nothing opened";

    // The same line for a request retried from the queue; the entry leaves the queue as before.
    fixture.Push(kSRPopupTypeConfirmation);
    scene->TryToAddPopup(kSRPopupTypeChallengeSummary, new ChallengeSummaryPopupData(&challenge, false), true);
    // Type 36 is one of the clear-stack types, so the confirmation keeps this request waiting
    // until RemoveAllPopups empties the stack.
    EXPECT_EQ(scene->GetPopupQueueSize(), 1u);
    scene->RemoveAllPopups();
    fixture.harness().runFor(0.3f);
    EXPECT_EQ(scene->GetPopupQueueSize(), 0u);
    // The log was not cleared in between: one line from the direct request and one from the retry
    // make 2.
    EXPECT_EQ(log.count("popup type 36 was not built"), 2u) << log.all();

    // What builds nothing by design says nothing: type 2, and a share done at once.
    log.clear();
    // With sharing enabled the request is carried out at once and needs no popup, so its false is
    // not a failed build.
    Settings::GetInstance()->mbPictureShareEnabled = true;
    EXPECT_FALSE(scene->TryToAddPopup(kSRPopupTypeNonBlocking, new VillagePopupData(0, kVillage, false), false));
    EXPECT_FALSE(scene->TryToAddPopup(kSRPopupTypeShare, new SharePopupData(kSharePopupTypeScene), false));
    EXPECT_EQ(log.count("was not built"), 0u) << log.all();
}
