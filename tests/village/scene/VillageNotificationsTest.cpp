// What the village hands the notification queue (the royal-quest help after a board, the completed
// challenges, the payloads of its notification events) and the trade-offer bubble at a port.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "board/GameRuleset.h"
#include "challenges/ChallengeManager.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/CurrencyType.h"
#include "data/EntityDefinition.h"
#include "data/TradeOfferDefinition.h"
#include "engine/base/Director.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "harness/SocialServices.h"
#include "menus/TopBar.h"
#include "notifications/NotificationBar.h"
#include "notifications/NotificationEvents.h"
#include "notifications/PNManager.h"
#include "notifications/SocialNotification.h"
#include "online/ServerDataManager.h"
#include "online/ServerQuestData.h"
#include "platform/social/SocialManager.h"
#include "quests/RoyalQuestsManager.h"
#include "tests/core/SceneTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/village/FrameColours.h"
#include "tests/village/VillageSceneSupport.h"
#include "ui/SpeechBubble.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/paths/PathWalker.h"
#include "village/trade/TradePort.h"

namespace {

/// The help notices the village sent: the quest and the reason of each.
class HelpLog : public VRNEventListener {
public:
    // Listening starts in the constructor, so a log hears the notices sent after it is built. The
    // tests therefore create it after QuestsToHelpWith and before the first Return.
    HelpLog() { RegisterEvents(); }
    // Copies what the event carries at the moment it arrives. An event without data, or with data
    // but no quest, still adds an entry, with an empty id; the reason is 0 when the data itself is
    // missing. The size of mvSent thus counts events, whatever their payload.
    bool HandleEvent(const VRNEvent* event) override {
        const auto* data = event->GetDataAs<FriendsRequiresHelpWithRoyalQuestData>();
        // The quest lives in the manager's list only until it is rebuilt: its id is what stays.
        mvSent.push_back({data && data->mpQuest ? data->mpQuest->QuestID : std::string(), data ? data->meReason : 0,
                          event->GetName()});
        return false;
    }
    void RegisterEvents() override { registerListener(this, kVRNEventFriendsRequiresHelpWithRoyalQuest); }
    // Plain copies with no pointer back into the event or the quest, so entries can be read after
    // the scene that sent them has been replaced by the next Return.
    struct Sent {
        std::string quest;
        int reason;
        std::string name;
    };
    std::vector<Sent> mvSent;
};

// Shared set-up for the village's notices. A typical test calls QuestsToHelpWith to make a help
// notice due, starts a HelpLog, enters the village with Return and then compares the log with the
// static entrance counter.
class VillageNotificationsTest : public ::testing::Test {
protected:
    VillageNotificationsTest() {
        PNManager::Create();
        // The counter is a static of VillageScene and outlives each scene. QuestsToHelpWith sets
        // it to 0, so its value is kept here and put back in the destructor for tests that run
        // later in the same process.
        mSavedCount = VillageScene::siEntrancesFromPuzzlesCount;
    }
    ~VillageNotificationsTest() override {
        // An empty scene takes the village's place and one step of no time runs before the statics
        // and managers go, so the village is no longer the running scene when they are cleaned up.
        // The members, among them the harness and the world, are destroyed after this body.
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        PathWalker::cleanupStatics();
        ServerDataManager::Cleanup();
        VillageScene::siEntrancesFromPuzzlesCount = mSavedCount;
        PNManager::Cleanup();
    }

    /// A day on which a friend's quest could use the player: social network, leaderboards icon,
    /// two joins left and the friends' quests of the picks asked for: one almost finished, one
    /// with a spot left, one neither (none seen on the list yet).
    void QuestsToHelpWith(int period, bool almostFinished = true, bool oneSpotLeft = true, bool notSeen = true) {
        mSocial.SetSupported(true);
        Profile::GetInstance()->CanShowLeaderboardsIcon = true;
        world.mpConfig->miSocialQuestsMax = 2;
        RoyalQuestsManager* quests = RoyalQuestsManager::GetInstance();
        // Without this reset the joins counted by one table case, up to 5 in the tests below,
        // would still be used up in the next.
        quests->ResetQuestsJoinedDailyCount(false);
        // A reference to the manager's own list, not a copy: clearing and filling it here is what
        // the village sees. The clear keeps quests of an earlier call from piling up.
        std::vector<ServerQuestData>& friends = *quests->GetFriendsQuestsData();
        friends.clear();
        // Quest 1's goal is challenge 7: 200 tiles.
        const auto quest = [](const char* id, std::vector<int32_t> progress) {
            std::vector<ServerQuestParticipantData> participants;
            for (size_t i = 0; i < progress.size(); ++i)
                participants.emplace_back(std::string(id) + "-f" + std::to_string(i), i == 0, progress[i], true, false,
                                          nullptr);
            return ServerQuestData(id, 1, kServerQuestStateRunning, participants);
        };
        // 90 + 80 makes 170 of the 200 tiles, so 30 are missing. It has just two participants,
        // which keeps it from also counting as the quest with one spot left.
        if (almostFinished) friends.push_back(quest(kAlmostFinished, {90, 80}));
        // Four participants with 10 tiles each make 40 of 200: nearly full of people but far from
        // finished, so it can match by its free spot and not by its progress.
        if (oneSpotLeft) friends.push_back(quest(kOneSpotLeft, {10, 10, 10, 10}));
        // Two participants and 30 of 200 tiles match neither of the kinds above, which leaves the
        // third reason, a quest not yet seen on the list.
        if (notSeen) friends.push_back(quest(kNotSeen, {10, 20}));
        // The period is the setting the help tests vary: 1 asks on each return, 2 and 3 ask once,
        // 0 and -1 switch the notice off.
        world.mpConfig->miCheckRq = period;
        VillageScene::siEntrancesFromPuzzlesCount = 0;
    }
    /// Village 1 entered from `from` under `ruleset`, run until its entrance is over.
    engine::RefPtr<VillageScene> Return(SceneType from, const GameRuleset* ruleset) {
        VillageDefinition* village = world.Village(1);
        village->PreprocessEntities();
        engine::RefPtr<VillageScene> scene(VillageScene::create(village, false, from, ruleset));
        harness.runScene(scene.get());
        // One second is enough to finish the entrance. A scene that has been created but not run
        // is not ready yet, as the test of early offers at the end of TradeOfferBubbleTest checks.
        harness.runFor(1.f);
        return scene;
    }

    // Members are built in this order and destroyed in reverse, so the harness exists before the
    // world and the social services and outlives them.
    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    villagetest::VillageWorld world;
    static constexpr const char* kAlmostFinished = "almost";
    static constexpr const char* kOneSpotLeft = "spot";
    static constexpr const char* kNotSeen = "unseen";
    // Starts with false; QuestsToHelpWith switches support on, and the table of refusals switches
    // it off again for one case.
    testsupport::SocialServices mSocial{false};
    int mSavedCount = 0;
};

TEST_F(VillageNotificationsTest, HelpPeriodOneAsksAfterEveryReturnFromAFarmMineOrSeaBoard) {
    QuestsToHelpWith(1);
    GameRuleset rules(world.Village(1), kRulesetVillage);
    HelpLog log;
    // Four returns through three kinds of board, the field twice. With period 1 each of them sends
    // a notice, and the counter ends at 4 because it rises with each notice sent.
    for (SceneType board : {kSceneTypeFieldBoard, kSceneTypeMineBoard, kSceneTypeSeaBoard, kSceneTypeFieldBoard})
        Return(board, &rules);
    ASSERT_EQ(log.mvSent.size(), 4u);
    for (const auto& sent : log.mvSent) {
        // All three kinds of quest are on the list for each visit and nothing removes the first,
        // so the almost finished one is picked four times over, with reason 1.
        EXPECT_EQ(sent.quest, kAlmostFinished);
        EXPECT_EQ(sent.reason, 1);
        EXPECT_EQ(sent.name, "VRNEventFriendsRequiresHelpWithRoyalQuest");
    }
    EXPECT_EQ(VillageScene::siEntrancesFromPuzzlesCount, 4);
}

TEST_F(VillageNotificationsTest, TheHelpPicksTheFirstKindOfQuestThereIsAndCountsOnlyWhatItSends) {
    GameRuleset rules(world.Village(1), kRulesetVillage);
    // A null expected id stands for no notice at all; it doubles as the condition for the expected
    // number of events and for the counter.
    struct Case {
        const char* name;
        bool almostFinished, oneSpotLeft, notSeen;
        const char* expected;
        int reason;
    };
    // Each row takes away the kind that won the row before, which shows the order of preference:
    // almost finished (1), one spot left (2), not seen (3). With none left nothing is sent and the
    // counter stays at 0.
    const Case cases[] = {
        {"almost finished first", true, true, true, kAlmostFinished, 1},
        {"then one spot left", false, true, true, kOneSpotLeft, 2},
        {"then not seen on the list", false, false, true, kNotSeen, 3},
        {"none: nothing, not counted", false, false, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        // Resets the counter too, so each row expects 1 or 0 and not a running total.
        QuestsToHelpWith(1, c.almostFinished, c.oneSpotLeft, c.notSeen);
        HelpLog log;
        Return(kSceneTypeMineBoard, &rules);
        // This has to stop the test on failure, because the checks below read mvSent[0].
        ASSERT_EQ(log.mvSent.size(), c.expected ? 1u : 0u) << c.name;
        EXPECT_EQ(VillageScene::siEntrancesFromPuzzlesCount, c.expected ? 1 : 0) << c.name;
        if (!c.expected) continue;
        EXPECT_EQ(log.mvSent[0].quest, std::string(c.expected)) << c.name;
        EXPECT_EQ(log.mvSent[0].reason, c.reason) << c.name;
    }
}

TEST_F(VillageNotificationsTest, NoHelpFromOtherScenesRoyalQuestBoardsOrWithoutSocialIconOrJoinsLeft) {
    GameRuleset village(world.Village(1), kRulesetVillage);
    GameRuleset royal(world.Village(1), kRulesetRoyalQuest);
    struct Case {
        const char* name;
        SceneType from;
        const GameRuleset* ruleset;
        bool social, icon;
        int maximum, joined;
    };
    // Each row breaks one condition of an otherwise complete set-up, so a notice that slips
    // through points at the condition that was ignored. The last two rows test the joins at the
    // limit (2 of 2) and past it (5 of 2).
    const Case cases[] = {
        {"from the kingdom", kSceneTypeKingdom, &village, true, true, 2, 0},
        {"from the main menu", kSceneTypeMainMenu, &village, true, true, 2, 0},
        {"no ruleset", kSceneTypeFieldBoard, nullptr, true, true, 2, 0},
        {"a royal quest's board", kSceneTypeSeaBoard, &royal, true, true, 2, 0},
        {"no social service", kSceneTypeFieldBoard, &village, false, true, 2, 0},
        {"no leaderboards icon", kSceneTypeFieldBoard, &village, true, false, 2, 0},
        {"no joins left today", kSceneTypeFieldBoard, &village, true, true, 2, 2},
        {"joined more than the maximum", kSceneTypeFieldBoard, &village, true, true, 2, 5},
    };
    for (const Case& c : cases) {
        // First everything is made right with period 1, then the lines below put the row's values
        // over it. The other way round this call would undo them.
        QuestsToHelpWith(1);
        mSocial.SetSupported(c.social);
        Profile::GetInstance()->CanShowLeaderboardsIcon = c.icon;
        world.mpConfig->miSocialQuestsMax = c.maximum;
        for (int i = 0; i < c.joined; ++i) RoyalQuestsManager::GetInstance()->IncreaseQuestsJoinedDailyCount();
        HelpLog log;
        Return(c.from, c.ruleset);
        EXPECT_TRUE(log.mvSent.empty()) << c.name;
        // A refused visit does not move the counter either, so it does not use up a turn of the
        // period.
        EXPECT_EQ(VillageScene::siEntrancesFromPuzzlesCount, 0) << c.name;
    }
    // Reads what the last row left behind: 5 joins against a maximum of 2 would give -3 without
    // the lower bound. The row with 5 joins must stay last for this check to mean anything.
    EXPECT_EQ(ChallengeManager::GetInstance()->GetQuestsLeftToJoinThisDayCount(), 0);  // never below 0
}

TEST_F(VillageNotificationsTest, HelpPeriodsAboveOneAskOnceAProcessAndZeroOrLessNever) {
    GameRuleset rules(world.Village(1), kRulesetVillage);
    // QuestsToHelpWith sets the counter to 0 for each period, which stands in for a freshly
    // started process.
    for (int period : {2, 3}) {
        QuestsToHelpWith(period);
        HelpLog log;
        // Five visits for period 2 and seven for period 3. Counting visits, that would leave room
        // for three notices: visits 1, 3 and 5, or 1, 4 and 7. One comes, because the counter
        // rises with notices and not with visits: it goes to 1 at the first and stays there.
        for (int visit = 0; visit < 2 * period + 1; ++visit) Return(kSceneTypeFieldBoard, &rules);
        EXPECT_EQ(log.mvSent.size(), 1u) << period;
        EXPECT_EQ(VillageScene::siEntrancesFromPuzzlesCount, 1) << period;
    }
    // A period of 0 or below turns the notice off, although every other condition is met: three
    // visits send nothing and leave the counter at 0.
    for (int period : {0, -1}) {
        QuestsToHelpWith(period);
        HelpLog log;
        for (int visit = 0; visit < 3; ++visit) Return(kSceneTypeFieldBoard, &rules);
        EXPECT_TRUE(log.mvSent.empty()) << period;
        EXPECT_EQ(VillageScene::siEntrancesFromPuzzlesCount, 0) << period;
    }
}

TEST_F(VillageNotificationsTest, CompletedChallengesEndWithAllExperienceMovingIntoTheTopBar) {
    engine::RefPtr<VillageScene> scene = Return(kSceneTypeKingdom, nullptr);
    TopBar* bar = scene->GetTopBar();
    ASSERT_NE(bar, nullptr);
    // Checked before the call as well, so that the true below can be put down to
    // ShowCompletedChallenges and not to the village's entrance.
    ASSERT_FALSE(bar->IsFinishingVillage());
    scene->ShowCompletedChallenges();
    EXPECT_TRUE(bar->IsFinishingVillage());
    bar->Reset();
}

TEST_F(VillageNotificationsTest, NotificationEventsCarryTheirNumbersNamesAndPayloads) {
    int pictures = 0;
    // The four numbers come back as maValues in the order given here, and the callback travels in
    // the same payload.
    VRNEventCreateWorkerBoughtNotification worker(kWorkerBoughtResource, 27, 2, 10, 3,
                                                  [&pictures](engine::Sprite*) { ++pictures; });
    EXPECT_EQ(worker.GetType(), 193);
    EXPECT_EQ(worker.GetName(), "Creating worker bought notification");
    const auto* bought = worker.GetDataAs<WorkerBoughtData>();
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->meType, kWorkerBoughtResource);
    EXPECT_EQ(bought->maValues, (std::array<int, 4>{27, 2, 10, 3}));
    // The lambda counts calls and ignores its sprite, so null will do. The count proves that the
    // payload holds the callable it was given.
    bought->mCallback(nullptr);
    EXPECT_EQ(pictures, 1);

    int rewards = 0;
    VRNEventDisplayAdRewardDialog dialog(kCurrencyInfluence, 15, 1, [&rewards] { ++rewards; });
    EXPECT_EQ(dialog.GetType(), 269);
    EXPECT_EQ(dialog.GetName(), "DisplayAdRewardDialog");
    const auto* reward = dialog.GetDataAs<DisplayAdRewardDialogData>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->meCurrency, kCurrencyInfluence);
    EXPECT_EQ(reward->miAmount, 15);
    EXPECT_EQ(reward->miScreenPosition, 1);
    // Running the stored callback by hand shows that it reaches the payload; building the event
    // does not run it, since the count is 1 afterwards.
    reward->mOnClosed();
    EXPECT_EQ(rewards, 1);

    // Declared before the event, so it is destroyed after it. The payload keeps the address of
    // this object rather than a copy, as the comparison with &quest below shows.
    ServerQuestData quest;
    VRNEventFriendsRequiresHelpWithRoyalQuest help(
        new FriendsRequiresHelpWithRoyalQuestData(&quest, kRoyalQuestHelpOneSpotLeft));
    EXPECT_EQ(help.GetType(), 297);
    const auto* asked = help.GetDataAs<FriendsRequiresHelpWithRoyalQuestData>();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->mpQuest, &quest);
    // The named reason equals the 2 that the table of help picks expects for the quest with one
    // spot left.
    EXPECT_EQ(asked->meReason, 2);
}

TEST_F(VillageNotificationsTest, ABoughtWorkersNoticeIsAskedForWithItsValues) {
    engine::RefPtr<VillageScene> scene = Return(kSceneTypeKingdom, nullptr);
    // Copies of the payload's values, so that they can be compared after SpawnWorker has returned
    // and the event is gone.
    struct Heard {
        std::string name;
        WorkerBoughtType type;
        std::array<int, 4> values;
    };
    std::vector<Heard> heard;
    // Captures the vector by reference, so heard is declared first and outlives the listener. An
    // event whose data is not a WorkerBoughtData adds nothing and would show up as a wrong size.
    VRNEventListenerFunctional listener([&heard](VRNEventListenerFunctional*, const VRNEvent* event) {
        if (const auto* data = event->GetDataAs<WorkerBoughtData>())
            heard.push_back({event->GetName(), data->meType, data->maValues});
        return false;
    });
    // Registered after the entrance has finished, so what is heard comes from the SpawnWorker
    // calls below.
    registerListener(&listener, kVRNEventCreateWorkerBoughtNotification);
    for (int id : {96, 2012, 2116, 2121, 2261}) {
        EntityDefinition* worker = world.mpConfig->GetEntityDefinition(id);
        ASSERT_NE(worker, nullptr) << id;
        // A first value of -1 means the worker changes no such number. The resource is asked first
        // and the tile only if there is none, so a worker that had both would be expected as a
        // resource worker.
        const bool resource = world.mpConfig->GetPuzzleResourceNumberModifiedByWorker(id).first != -1;
        const bool tile = !resource && world.mpConfig->GetPuzzleNumberModifiedByWorker(id).first != -1;
        heard.clear();
        scene->SpawnWorker(worker);
        ASSERT_EQ(heard.size(), 1u) << id;
        EXPECT_EQ(heard[0].name, "Creating worker bought notification") << id;
        EXPECT_EQ(heard[0].type, resource ? kWorkerBoughtResource
                                 : tile   ? kWorkerBoughtTile
                                          : kWorkerBoughtFreeWorker)
            << id;
        EXPECT_EQ(heard[0].values[0], id);
        // A free worker has no numbers to show: its id comes first and the other three values are
        // 0.
        if (!resource && !tile) {
            EXPECT_EQ(heard[0].values, (std::array<int, 4>{id, 0, 0, 0}));
        }
        harness.runFor(0.5f);
    }
}

// A port (spot type 505) beside a cottage's spot, on the village's background.
const char* const kPortLayout = R"({
  "spots": [{"id": 1, "spotType": 1, "removeGroupId": -1, "transformation": {"x": 300, "y": 300}},
            {"id": 2, "spotType": 505, "removeGroupId": -1, "transformation": {"x": 600, "y": 250}}],
  "items": [{"transformation": {"x": 1024, "y": 768, "scaleX": 1, "scaleY": 1, "anchorX": 0.5, "anchorY": 0.5,
                                 "width": 2048, "height": 1536},
             "imageName": "village_1_bg.png", "removeGroupId": -1}],
  "particles": [], "paths": [], "trails": [],
  "bounds": [{"transformation": {"x": 512, "y": 384, "width": 1024, "height": 768}}]
})";

// Adds a port to the fixture. The layout above has the cottage's spot with id 1 and the port with
// id 2; the tests open that village, hand the scene an offer and examine the bubble node the scene
// then holds.
class TradeOfferBubbleTest : public VillageNotificationsTest {
protected:
    /// The port village, entered from the kingdom, with a building on the port's spot.
    engine::RefPtr<VillageScene> OpenPort() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");  // offer pictures
        // The layout must be in use before Return, which preprocesses the definition and creates
        // the scene from it.
        layouts.Use(world.Village(1), kPortLayout);
        engine::RefPtr<VillageScene> scene = Return(kSceneTypeKingdom, nullptr);
        // Slot 2 is the port's spot. If the layout gave no such slot the scene comes back without
        // a building, and the picture test's own assertions on the slot and the building report
        // it.
        if (MapSlotDefinition* port = scene->GetSlot(2))
            scene->BuildEntity(port, world.mpConfig->GetEntityDefinition(4), true, false);
        return scene;
    }
    void Offer(VillageScene& scene, const TradeOfferDefinition& offer) {
        // The data object lives for this call alone, while the offer it points to belongs to the
        // caller. The tests keep their offers alive for as long as the bubble may be on screen.
        TradeOfferData data(1, &offer);
        scene.HandleNewTradeOffer(&data);
    }
    /// The received item's picture: the content's (z-order 3) last child.
    static engine::Sprite* Received(engine::Node* bubble) {
        // Finds the content by its z-order, skipping nodes there that have no children. The result
        // is null if there is no content or if its last child is not a sprite, so callers assert
        // it first.
        for (engine::Node* child : bubble->getChildren())
            if (child->getLocalZOrder() == 3 && !child->getChildren().empty())
                return dynamic_cast<engine::Sprite*>(child->getChildren().back());
        return nullptr;
    }

    // A member of the derived fixture: built after the harness it takes, and destroyed before the
    // base destructor puts the empty scene up.
    villagetest::TestLayouts layouts{harness};
};

TEST_F(TradeOfferBubbleTest, PictureTheOfferBubbleOverThePortBuildingWithTheHintBar) {
    engine::RefPtr<VillageScene> scene = OpenPort();
    MapSlotDefinition* port = scene->GetSlot(2);
    ASSERT_NE(port, nullptr);
    EntityGraphicalRepresentation* building = port->mpBuilding;
    ASSERT_NE(building, nullptr);
    // In a BonusDesc the last number picks the kind, 2 for a resource and 1 for a currency, and
    // the first picks which one: resource 2 is drawn as grain, currency 1 as the coin.
    const TradeOfferDefinition grainForCoins(1, 1, 100, 1, BonusDesc{2, 10, 2}, BonusDesc{1, 50, 1});
    Offer(*scene, grainForCoins);
    engine::Node* bubble = scene->GetTradeOfferNode();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->getParent(), scene->GetTradeOfferLayer());
    // Read before any time has passed, so this is the start of the pop-out. Half a second later
    // the scale is 1.
    EXPECT_FLOAT_EQ(bubble->getScale(), 0.1f);
    // Its bottom-right corner at the building's middle, moved by (-70, 20).
    const engine::Size size = building->getContentSize();
    // The building and the bubble hang under different parents, so the middle goes from the
    // building's parent to world space and from there into the offer layer's space, where the
    // offset is added.
    const engine::Vec2 middle = building->getParent()->convertToWorldSpace(
        building->getPosition() + engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    const engine::Vec2 expected = scene->GetTradeOfferLayer()->convertToNodeSpace(middle) + engine::Vec2(-70.f, 20.f);
    EXPECT_NEAR(bubble->getPositionX(), expected.x, 0.01f);
    EXPECT_NEAR(bubble->getPositionY(), expected.y, 0.01f);
    EXPECT_EQ(bubble->getAnchorPoint(), engine::Vec2(1.f, 0.f));

    // As build mode shows it: the bars slid away, the hint at the bottom.
    scene->HideInterfaceForSwapAndBuildMode();
    scene->ShowNotification(scene->GetBuildSpotNotification(), true);
    harness.runFor(0.5f);  // popped out to full size
    EXPECT_FLOAT_EQ(bubble->getScale(), 1.f);
    auto canvas = testsupport::screenshotRunningScene("village_trade_offer");
    // Takes a point in the node's own coordinates, so the checks below hold wherever the bubble or
    // the hint stands on the screen. World coordinates are cut to whole pixels.
    auto pixel = [&canvas](engine::Node* node, engine::Vec2 point) {
        const engine::Vec2 world = node->convertToWorldSpace(point);
        return canvas->readPixel(static_cast<int>(world.x), static_cast<int>(world.y));
    };
    // The panel: corner and edge frames at its rim, the light centre inside, the tail at its right.
    engine::Node* panel = nullptr;
    engine::Node* content = nullptr;
    engine::Node* tail = nullptr;
    // The parts have no accessors, so they are told apart by z-order: 0 is the panel, 2 the tail,
    // 3 the content with the pictures.
    for (engine::Node* child : bubble->getChildren()) {
        if (child->getLocalZOrder() == 2) tail = child;
        if (child->getLocalZOrder() == 3) content = child;
        if (child->getLocalZOrder() == 0) panel = child;
    }
    ASSERT_TRUE(panel && content && tail);
    const engine::Size panelSize = panel->getContentSize();
    // The y axis points up, so height - 6 is six units below the top. At x = 6 that hits the
    // corner frame, at half the width the edge frame, and at 17 below the top the point is past
    // the border and in the centre frame.
    EXPECT_TRUE(villagetest::Near(pixel(panel, engine::Vec2(6.f, panelSize.height - 6.f)),
                                  villagetest::FrameColour("tile_border_33.png")));
    EXPECT_TRUE(villagetest::Near(pixel(panel, engine::Vec2(panelSize.width * 0.5f, panelSize.height - 6.f)),
                                  villagetest::FrameColour("tile_border_34.png")));
    EXPECT_TRUE(villagetest::Near(pixel(panel, engine::Vec2(panelSize.width * 0.5f, panelSize.height - 17.f)),
                                  villagetest::FrameColour("tile_border_35.png")));
    EXPECT_TRUE(
        villagetest::Near(pixel(tail, engine::Vec2(9.f, 10.f)), villagetest::FrameColour("text_bubble_tail_04.png")));
    // The arrow on the panel's middle, grain to its left and the coin to its right.
    EXPECT_TRUE(villagetest::Near(pixel(content, engine::Vec2(0.f, -10.f)),
                                  villagetest::FrameColour("resource_tooltip_05.png")));
    // The grain picture mirrors the received one: centre at -25, scale 0.6. A point 28 of its own
    // units left of the centre is 0.6 * 28 = 16.8 on the content, so x is -41.8.
    EXPECT_TRUE(villagetest::Near(pixel(content, engine::Vec2(-25.f - 0.6f * 28.f, 0.f)),
                                  villagetest::FrameColour("resource_grain.png")));
    engine::Sprite* coin = Received(bubble);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("puzzle_coin.png"));
    EXPECT_TRUE(villagetest::Near(pixel(coin, engine::Vec2(36.f, 36.f)), villagetest::FrameColour("puzzle_coin.png")));

    // The hint bar's texts in their light colour, and the build marker between them.
    engine::Node* hint = scene->GetBuildSpotNotification();
    // The order matters below: child 1 is the marker, children 0 and 2 are the texts beside it.
    ASSERT_EQ(hint->getChildrenCount(), 3u);
    engine::Node* marker = hint->getChildren()[1];
    const engine::Size markerSize = marker->getContentSize();
    EXPECT_TRUE(villagetest::Near(pixel(marker, engine::Vec2(markerSize.width * 0.5f, markerSize.height * 0.5f)),
                                  villagetest::FrameColour("map_marker_build.png")));
    for (size_t i : {size_t{0}, size_t{2}}) {
        engine::Node* text = hint->getChildren()[i];
        const engine::Size textSize = text->getContentSize();
        // Where the strokes of a glyph fall depends on the font, so no single pixel is compared.
        // The whole box of the text is scanned and more than 20 pixels of the light colour are
        // enough.
        int light = 0;
        for (float x = 0.f; x < textSize.width; x += 1.f)
            for (float y = 0.f; y < textSize.height; y += 1.f) {
                const engine::Color4B p = pixel(text, engine::Vec2(x, y));
                if (p.r > 220 && p.g > 210 && p.b > 195) ++light;
            }
        EXPECT_GT(light, 20) << i;
    }
}

TEST_F(TradeOfferBubbleTest, PicturesAndScalesOfTheReceivedItem) {
    engine::RefPtr<VillageScene> scene = OpenPort();
    struct Case {
        const char* name;
        BonusDesc received;
        const char* picture;
        float scale;
        float x;
    };
    // Currency 3 and resource 3 share their first number and differ in the last, which is what
    // tells influence from flowers. A currency without a picture of its own, here 7, falls back to
    // the coin. Influence alone is drawn at 0.9 instead of 0.6.
    const Case cases[] = {
        {"coins", BonusDesc{1, 50, 1}, "puzzle_coin.png", 0.6f, 25.f},
        {"runes", BonusDesc{2, 5, 1}, "puzzle_rune.png", 0.6f, 25.f},
        {"influence", BonusDesc{3, 5, 1}, "gui_influence.png", 0.9f, 25.f},
        {"another currency", BonusDesc{7, 5, 1}, "puzzle_coin.png", 0.6f, 25.f},
        {"a resource", BonusDesc{3, 5, 2}, "resource_flowers.png", 0.6f, 25.f},
    };
    for (const Case& c : cases) {
        const TradeOfferDefinition offer(1, 1, 100, 1, BonusDesc{2, 10, 2}, c.received);
        Offer(*scene, offer);
        engine::Node* bubble = scene->GetTradeOfferNode();
        ASSERT_NE(bubble, nullptr) << c.name;
        engine::Sprite* picture = Received(bubble);
        ASSERT_NE(picture, nullptr) << c.name;
        EXPECT_EQ(picture->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.picture))
            << c.name;
        EXPECT_FLOAT_EQ(picture->getScaleX(), c.scale) << c.name;
        EXPECT_FLOAT_EQ(picture->getPositionX(), c.x) << c.name;
        // The bubble leaves by itself within this time. The null check after it makes sure that
        // the next row looks at a new bubble and not at the one of this row.
        harness.runFor(3.3f);  // gone before the next
        EXPECT_EQ(scene->GetTradeOfferNode(), nullptr) << c.name;
    }
}

TEST_F(TradeOfferBubbleTest, OffersWhileTheOffersPopupIsOpenOrBeforeTheSceneIsReadyAreNeverShown) {
    const TradeOfferDefinition offer(1, 1, 100, 1, BonusDesc{2, 10, 2}, BonusDesc{1, 50, 1});
    {
        // Built, not yet entered: the offer is dropped, not kept for later.
        layouts.Use(world.Village(1), kPortLayout);
        VillageDefinition* village = world.Village(1);
        village->PreprocessEntities();
        engine::RefPtr<VillageScene> early(VillageScene::create(village, false, kSceneTypeKingdom, nullptr));
        ASSERT_TRUE(early);
        // Created but not yet run as a scene, which is the state an offer can arrive in while the
        // village is still being opened.
        ASSERT_FALSE(early->IsSceneReady());
        Offer(*early, offer);
        EXPECT_EQ(early->GetQueuedTradeOfferCount(), 0u);
        EXPECT_EQ(early->GetTradeOfferNode(), nullptr);
        harness.runScene(early.get());
        // Running the entrance to its end shows that the offer was really dropped: neither the
        // queue nor the bubble brings it back once the scene is ready.
        harness.runFor(1.f);
        ASSERT_TRUE(early->IsSceneReady());
        EXPECT_EQ(early->GetTradeOfferNode(), nullptr);
    }
    engine::RefPtr<VillageScene> scene = OpenPort();
    // A test popup with the type of the offers popup is enough, because the scene looks its popups
    // up by type.
    scenetest::PushShown(scene.get(), scenetest::TestPopup::create(scene.get(), kSRPopupTypeTradeOffers));
    ASSERT_NE(scene->GetPopupFromStack(kSRPopupTypeTradeOffers), nullptr);
    Offer(*scene, offer);
    EXPECT_EQ(scene->GetQueuedTradeOfferCount(), 0u);
    EXPECT_EQ(scene->GetTradeOfferNode(), nullptr);
    scene->TryToDestroyPopup(kSRPopupTypeTradeOffers);
    // Gives the popup time to go before the same offer is sent again. This time it is shown, so
    // the open popup was what held it back.
    harness.runFor(0.5f);
    Offer(*scene, offer);  // closed again: shown
    EXPECT_NE(scene->GetTradeOfferNode(), nullptr);
}

}  // namespace

namespace {
/// A friends' presents notice shown on the village and tapped on its bubble once it is in.
void TapPresentsNotice(testsupport::EngineHarness& harness, VillageScene* scene) {
    // The reference held here keeps the notice alive after it has taken itself off the scene, so
    // its parent can still be read at the end.
    engine::RefPtr<SocialNotification> notice(
        SocialNotification::create(SocialNotification::kSocialPresentsReceived, nullptr, {"friend"}));
    ASSERT_NE(notice.get(), nullptr);
    scene->addChild(notice.get());
    notice->Show(scene);
    // The tap has to wait until the notice has come in; the bubble's box is read after that, at
    // its final place.
    harness.runFor(0.6f);
    const engine::Rect box = notice->GetBubble()->getBoundingBox();
    // The bubble's bounding box is in the coordinates of its parent, the notice, so it is the
    // notice that converts the middle to world space.
    testsupport::tap(notice->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY())));
    harness.runFor(0.4f);
    EXPECT_EQ(notice->getParent(), nullptr);
}
}  // namespace

TEST_F(VillageNotificationsTest, APresentsNoticeTappedOnItsBubbleOpensTheLeaderboards) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");  // the bubble
    // The recording audio writes into this vector through its address. It must outlive the audio
    // manager, which is why the test ends with AudioManager::Cleanup.
    std::vector<std::string> sounds;
    AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&sounds), 1.f, 1.f);
    // Sound 1 is registered as "click", which the recorder notes as "sound click.aac", the text
    // counted below.
    AudioManager::GetInstance()->AddSoundToDictionary(1, "click", 100.f);
    GameRuleset rules(world.Village(1), kRulesetVillage);
    engine::RefPtr<VillageScene> scene = Return(kSceneTypeFieldBoard, &rules);
    scene->SetCanShowNotifications(false);
    const auto clicks = [&sounds] { return std::count(sounds.begin(), sounds.end(), "sound click.aac"); };
    // Coming in from the board made no click, so the counts 1 and 2 below belong to the two taps.
    ASSERT_EQ(clicks(), 0);
    // VillageScene::OpenLeaderboards clicks, then asks for popup 31: the friends book opens.
    TapPresentsNotice(harness, scene.get());
    EXPECT_EQ(clicks(), 1);
    EXPECT_NE(scene->GetPopupFromStack(kSRPopupTypeLeaderboard), nullptr);
    // The first tap's popup has to go before the second notice, so that the tap lands on the
    // village again. The second round shows that opening the book once does not keep it from
    // opening again.
    scene->RemoveAllPopups();
    harness.runFor(0.3f);
    TapPresentsNotice(harness, scene.get());
    EXPECT_EQ(clicks(), 2);
    AudioManager::Cleanup();
}
