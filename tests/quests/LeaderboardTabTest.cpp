// The friends leaderboard tab against the loopback game server: the ranked list (validity, order,
// the own record, the scroll position kept by refreshes), the tutorial hint's row, the rows' touches
// (a friend's almanac, sending and taking presents, inviting through our Java host layer), the gift
// requests' countdown, loading popup, blocked input, ignored refreshes and retry, and the tab's end
// during a request. Rendered as leaderboard_tab.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "almanac/Almanac.h"
#include "core/SceneTestSupport.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/startup/Loading.h"
#include "engine/base/Director.h"
#include "engine/base/JniEnvironment.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "harness/InputHelper.h"
#include "harness/JavaHost.h"
#include "harness/SampleGameData.h"
#include "harness/Screenshot.h"
#include "notifications/PNManager.h"
#include "notifications/TutorialManager.h"
#include "online/ServerDataFixture.h"
#include "online/ServerPresentData.h"
#include "platform/social/FacebookImplementationAndroid.h"
#include "platform/social/LoginToFacebookPopup.h"
#include "quests/GiftMessengerCounter.h"
#include "quests/GiftMessengerManager.h"
#include "quests/InviteTableRow.h"
#include "quests/LeaderboardDataSource.h"
#include "quests/LeaderboardTab.h"
#include "quests/LeaderboardTableRow.h"
#include "ui/SRButton.h"
#include "ui/SRRewardButton.h"
#include "ui/WidgetTestSupport.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/LoadingPopup.h"
#include "ui/popups/PopupFrame.h"

namespace {

using engine::Vec2;

// SetUp makes this the profile's only tool, so the tests measure a granted present as this tool's
// quantity going up by one.
constexpr int kDynamite = 1002;

/// What the scene was asked to show, one entry per popup built.
struct Asked {
    SRPopupType type;
    std::string text;  ///< the loading text, the almanac's friend, the confirmation's text
    // Holds mbHourglass of a loading payload or mbFlag of an IntBoolData payload, and stays false
    // for the other payloads.
    bool flag = false;
};

/// The friends book on the scene's stack, taking no touch itself.
class BookPopup : public scenetest::TestPopup {
public:
    // Gives the popup a size of its own and hands it to autorelease, so the caller takes no
    // ownership.
    static BookPopup* create(SRScene* scene) {
        auto* popup = new BookPopup(scene);
        popup->init();
        popup->setContentSize(engine::Size(10.f, 10.f));
        popup->autorelease();
        return popup;
    }
    // Calls that switch the popup's input on or off end here without effect.
    void SetInputEnabled(bool) override {}

private:
    explicit BookPopup(SRScene* scene) : TestPopup(scene, kSRPopupTypeLeaderboard) {}
};

// Each test adds friends with Friend(), fetches them with RefreshLeaderboards(), builds the tab
// with Tab(), taps rows and then reads mvAsked, the server's counts or the profile. SetUp leaves
// building the tab to the tests, because its first filling depends on what the cache holds at that
// moment.
class LeaderboardTabTest : public onlinetest::ServerDataTest {
protected:
    void SetUp() override {
        ServerDataTest::SetUp();
        AchievementManager::Create();
        mpConfig = testsupport::LoadSampleGameData({"Atlases/gui.plist", "Atlases/coatOfArms.plist",
                                                    "Atlases/tools.plist", "Atlases/Animations_Village.plist"});
        // Three messengers in all: after one present is sent, the tests expect 2 free and the
        // counter text "2/3".
        mpConfig->miAmbasadors = 3;
        mpConfig->miAmbasadorTimer = 3600;
        Profile* profile = Profile::GetInstance();
        profile->Tools = {kDynamite};
        profile->CanShowLeaderboardsIcon = true;
        profile->KingdomName = "Myrtlemoor";
        // The player's level decides his place among the friends: with 6 he stands under a friend
        // of level 9 and above one of level 4. Tests that need another order change it and refresh
        // the tab.
        profile->Level = 6;
        profile->KingdomLevel = 1;
        // The manager is created only when none exists yet, and TearDown cleans up only the one
        // created here, so an instance owned elsewhere survives the test.
        mOwnPN = !PNManager::GetInstance();
        if (mOwnPN) PNManager::Create();
        AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&mvSounds), 1.f, 1.f);
        // With the sound registered, a tap's click reaches RecordingAudio and shows up in mvSounds
        // as "sound click.aac".
        AudioManager::GetInstance()->AddSoundToDictionary(1, "click", 100.f);
        // The memory store goes in before TimeManager is created, and TearDown resets the store
        // only after the manager's Cleanup, so the manager never outlives its store.
        mTimeStore.install();
        TimeManager::Create();
        // The messengers' document goes before the manager is created, so no messenger sent out in
        // an earlier test is still counted as away. TearDown removes it again after Cleanup.
        store()->removeCache(GiftMessengerManager::kDocumentName, true);
        GiftMessengerManager::Create();
        mMe = mServer.addUser("", "", "g-me", "Me");
        // The cache's user id ties the own record to the user just added on the server. Tests
        // clear it to make that record invalid, then put mMe back.
        cache()->setUserID(mMe);
        cache()->setUserName("Me");
        mpScene = scenetest::TestScene::create();
        // These popup types get a plain test popup instead of their real one. The payload is
        // recorded first, so a test can check what was asked and later call the callbacks it
        // carried.
        for (SRPopupType type : {kSRPopupTypeAlmanacFromLeaderboard, kSRPopupTypeConfirmation, kSRPopupTypeLoading,
                                 kSRPopupTypeLoginToFacebook, kSRPopupTypeInvitationConfirmation})
            mpScene->mmBuilders[type] = [this, type](scenetest::TestScene* scene, PopupData* payload) {
                Record(type, payload);
                return scenetest::TestPopup::create(scene, type);
            };
        mHarness.runScene(mpScene);
        mHarness.step();
        // The friends book the tab lives in, on the stack; the tab's own popups stack on it.
        scenetest::PushShown(mpScene, BookPopup::create(mpScene));
        mHarness.step();
    }
    void TearDown() override {
        // The tab goes first, while the managers it works with still exist. A test that has
        // removed the tab itself must set mpTab to null, or this line would use a dead pointer.
        if (mpTab) mpTab->removeFromParent();
        mpTab = nullptr;
        // An empty scene takes the place of mpScene, and one step lets the change happen before
        // the managers are cleaned up.
        mHarness.runScene(engine::Scene::create());
        mHarness.step();
        CloudSaveManager* saves = CloudSaveManager::GetInstance();
        // A transaction still open at the end of a test is finished here, so the next test doesn't
        // start inside it.
        if (saves->isSceneTransitionTransactionInProgress()) saves->finishSceneTransitionTransaction();
        // The dispatcher belongs to the shared Director. A test that stops at a failed ASSERT
        // during a request leaves input blocked, and without this line the following tests' taps
        // would reach nothing.
        engine::Director::getInstance()->getEventDispatcher()->setEnabled(true);
        GiftMessengerManager::Cleanup();
        store()->removeCache(GiftMessengerManager::kDocumentName, true);
        TimeManager::Cleanup();
        TimeManager::SetDocumentStore({});
        AudioManager::Cleanup();
        if (mOwnPN) PNManager::Cleanup();
        testsupport::UnloadSampleGameData();
        ServerDataTest::TearDown();
    }

    // The payload's class decides what is noted. A payload of another class, or a null one, passes
    // through every cast and leaves an entry with the type alone.
    void Record(SRPopupType type, PopupData* payload) {
        Asked asked{type, ""};
        if (auto* loading = dynamic_cast<LoadingPopupData*>(payload)) {
            asked.text = loading->msText;
            asked.flag = loading->mbHourglass;
        } else if (auto* almanac = dynamic_cast<AlmanacPopupData*>(payload)) {
            // An almanac asked for without friend data is noted as "<own>". The player's row is
            // expected to pass its record too, so its entry reads "Me".
            asked.text = almanac->mpFriendKingdomData ? almanac->mpFriendKingdomData->Name : "<own>";
        } else if (auto* confirm = dynamic_cast<ConfirmationPopupData*>(payload)) {
            asked.text = confirm->msTitle + "|" + confirm->msText + "|" + confirm->msYesText;
            // Only the latest confirmation's callbacks are kept. After a second warning, mConfirm
            // and mDecline belong to that one.
            mConfirm = confirm->mYesCallback;
            mDecline = confirm->mNoCallback;
        } else if (auto* login = dynamic_cast<LoginToFacebookPopupData*>(payload)) {
            mSignedIn = login->mResultCallback;
        } else if (auto* result = dynamic_cast<IntBoolData*>(payload)) {
            asked.flag = result->mbFlag;
        }
        mvAsked.push_back(asked);
    }
    // The types in the order they were asked for. Tests compare the whole list, so a popup too
    // many fails them just as a missing one does.
    std::vector<SRPopupType> AskedTypes() const {
        std::vector<SRPopupType> types;
        for (const Asked& asked : mvAsked) types.push_back(asked.type);
        return types;
    }

    /// A friend's kingdom on the server, and the friend in the cache's friend list.
    std::string Friend(const std::string& name, int level, int kingdomLevel, int score, const char* id = nullptr) {
        // A given id is used as it stands and no server user is added for it, which lets a test
        // fix the ids that break a tie. Without one, the server hands out the id.
        const std::string user = id ? std::string(id) : mServer.addUser("", "", "g-" + name, name);
        ServerKingdomData kingdom;
        kingdom.UserID = user;
        kingdom.Name = name;
        kingdom.IsMale = true;
        kingdom.Level = level;
        kingdom.KingdomLevel = kingdomLevel;
        kingdom.Score = score;
        kingdom.KingdomName = name + "dale";
        kingdom.CrestDescription = {"200,40,40", "coat_srlogo.png", "40,40,200"};
        answerTo([&](const ServerManager::ResponseCallback& cb) { client()->queryUpdateKingdomData(kingdom, cb); });
        // Only the id enters the cache here. The kingdom itself is known to the cache after the
        // next RefreshLeaderboards(), and the tab lists it from then on.
        cache()->mvFriendsIDs.push_back(user);
        return user;
    }
    /// The leaderboards fetched again from the server (event 240 follows).
    void RefreshLeaderboards() {
        // No callback is passed: an open tab learns of the new data through the event alone, as
        // the tests intend.
        cache()->refreshDataLeaderboards(true, nullptr);
        quiet();
    }
    LeaderboardTab* Tab() {
        mpTab = LeaderboardTab::create(750.f, 540.f);
        if (!mpTab) return nullptr;
        // Away from the origin, a row's coordinates differ from the world's, so taps have to be
        // converted to world space.
        mpTab->setPosition(100.f, 60.f);
        mpScene->addChild(mpTab);
        mHarness.step();
        return mpTab;
    }
    // The ranked list leaves out the invite row, which is cell 0 of the table. Names()[0] is
    // therefore shown by Row(1), and a row's index equals its rank.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const ServerKingdomData& kingdom : mpTab->GetKingdoms()) names.push_back(kingdom.Name);
        return names;
    }
    // Null when the table has no cell at the index or the cell is of another class. Tests ask
    // again after a refresh instead of relying on an old pointer, since a reload may give a cell
    // another record.
    LeaderboardTableRow* Row(int index) const {
        return dynamic_cast<LeaderboardTableRow*>(mpTab->GetTableView()->cellAtIndex(index));
    }
    /// Taps the middle of a node of a row through the table, as the player does.
    void TapOn(engine::TableViewCell* row, const engine::Node* node) {
        // A bounding box is in the coordinates of the node's parent. Converting it through the row
        // hits the right spot for nodes placed directly in the row.
        const engine::Rect box = node->getBoundingBox();
        testsupport::tap(row->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY())));
        mHarness.step();
    }
    /// Frames with the wall clock passing, until `done` or the limit.
    void Run(float seconds) {
        // Sixty steps count as one second of game time, whatever the wall clock says: Run(0.5f)
        // makes 30 steps but sleeps only about 6 ms in all. Delays set on the server run on the
        // wall clock, so a reply delayed by seconds is still outstanding after a short Run.
        const int frames = static_cast<int>(seconds * 60.f);
        for (int i = 0; i < frames; ++i) {
            mHarness.step();
            // The short sleep gives the threads that carry requests and answers a chance to run
            // between frames.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    static bool InputOn() { return engine::Director::getInstance()->getEventDispatcher()->isEnabled(); }
    /// A present from the friend waits on the server and in the cache.
    void PresentFrom(const std::string& sender) {
        // The present goes to the server first and is then fetched into the cache. Call this
        // before Tab(), so that the friend's row is built with its receive button.
        answerTo(
            [&](const ServerManager::ResponseCallback& cb) { client()->querySendPresent(sender, mMe, false, cb); });
        cache()->refreshDataUserPresents(true, nullptr);
        quiet();
    }

    Config* mpConfig = nullptr;
    timetest::MemoryStore mTimeStore;
    std::string mMe;
    scenetest::TestScene* mpScene = nullptr;
    // The scene holds the tab as its child; this is only a plain pointer to it.
    LeaderboardTab* mpTab = nullptr;
    std::vector<std::string> mvSounds;
    std::vector<Asked> mvAsked;
    // Copies of the payload's callbacks, which the tests call in place of pressing the popup's
    // buttons.
    std::function<void()> mConfirm, mDecline;
    std::function<void(bool)> mSignedIn;
    bool mOwnPN = false;
};

TEST_F(LeaderboardTabTest, WithoutValidFriendsTheTableHoldsTheInviteRowAndThePlayer) {
    LeaderboardTab* tab = Tab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(Names(), std::vector<std::string>{"Me"});
    // One cell for the invite row and one for the player's record. The invite row's height of 130
    // differs from the 120 of a record's row.
    EXPECT_EQ(tab->GetDataSource()->numberOfCellsInTableView(tab->GetTableView()), 2);
    EXPECT_NE(dynamic_cast<InviteTableRow*>(tab->GetTableView()->cellAtIndex(0)), nullptr);
    ASSERT_NE(Row(1), nullptr);
    EXPECT_TRUE(Row(1)->IsOwnRecord());
    EXPECT_EQ(Row(1)->GetRank(), 1);
    EXPECT_EQ(tab->GetDataSource()->tableCellSizeForIndex(tab->GetTableView(), 0), engine::Size(750.f, 130.f));
    EXPECT_EQ(tab->GetDataSource()->tableCellSizeForIndex(tab->GetTableView(), 1), engine::Size(750.f, 120.f));
}

// The four keys are compared in turn: level, kingdom level, score, id. Ansel's score of 10 beats
// Berit's 1, yet he comes after her because kingdom level 3 beats 2 first. Eluned's kingdom level
// 9 and score 999 don't help her, since level 4 is the lowest of all.
TEST_F(LeaderboardTabTest, InvalidRecordsAreLeftOutAndTheRestRankGreaterFirst) {
    Friend("Ansel", 9, 2, 10);
    Friend("Berit", 9, 3, 1);
    Friend("Corwin", 9, 3, 1, "u-zz");  // the same level, kingdom level and score: the greater id first
    Friend("Dagny", 9, 3, 1, "u-aa");
    Friend("Eluned", 4, 9, 999);
    const std::string broken = Friend("Fenwick", 20, 1, 1);
    // Fenwick's record loses its kingdom name on the server: not valid.
    ServerKingdomData nameless;
    // At level 20 Fenwick would lead the list if his record counted, so his absence can't be a
    // matter of rank.
    nameless.UserID = broken;
    nameless.Name = "Fenwick";
    nameless.Level = 20;
    nameless.KingdomLevel = 1;
    nameless.CrestDescription = {"1,1,1", "coat_srlogo.png", "1,1,1"};
    answerTo([&](const ServerManager::ResponseCallback& cb) { client()->queryUpdateKingdomData(nameless, cb); });
    RefreshLeaderboards();
    // The player's own record needs the user id (the profile always gives a kingdom name, its
    // placeholder when the player chose none): without one it is not valid.
    cache()->setUserID("");
    LeaderboardTab* tab = Tab();
    ASSERT_NE(tab, nullptr);
    // The cache still holds all six friends, Fenwick among them, so it is the tab that leaves him
    // out.
    ASSERT_GE(cache()->getFriendsKingdomData(false).size(), 6u);
    // Berit's server id "u<n>" is greater than "u-zz", which is greater than "u-aa".
    EXPECT_EQ(Names(), (std::vector<std::string>{"Berit", "Corwin", "Dagny", "Ansel", "Eluned"}))
        << "no Fenwick, and no own record without a user id";
    ASSERT_NE(Row(3), nullptr);
    EXPECT_EQ(Row(3)->GetRecord()->Name, "Dagny");
    EXPECT_EQ(Row(3)->GetRank(), 3);
    // The draw order is the negative row index, so a row is drawn over the one below it.
    EXPECT_EQ(Row(3)->getLocalZOrder(), -3);
    // Signed in, the player's record is in, by its level.
    cache()->setUserID(mMe);
    // The list is rebuilt only by a refresh, so the restored user id has no effect before this
    // call. Level 6 puts the player between Ansel's 9 and Eluned's 4.
    tab->refresh(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Berit", "Corwin", "Dagny", "Ansel", "Me", "Eluned"}));
}

TEST_F(LeaderboardTabTest, AnEventsRefreshKeepsTheScrollPositionTheFirstFillingDoesNot) {
    for (int i = 0; i < 8; ++i) Friend("Friend" + std::to_string(i), 10 + i, 1, i);
    LeaderboardTab* tab = Tab();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->GetKingdoms().size(), 1u) << "the cache knows no kingdom yet";
    engine::TableView* table = tab->GetTableView();
    // The vertical offset is counted from the bottom, so the list shows its top when the offset is
    // the view's height less the content's. The value is worked out anew on each call, because it
    // falls as rows are added: one more record of 120 lowers it by 120.
    auto top = [&] { return table->getViewSize().height - table->getContainer()->getContentSize().height; };
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top());
    // Keeping the old offset as a bare number would be wrong here, because the top's offset has
    // moved with the content's height.
    RefreshLeaderboards();  // 240: the list grows from one entry to nine
    ASSERT_EQ(tab->GetKingdoms().size(), 9u);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top()) << "still showing its top, not its end";
    // Scrolled down by 240, the height of two record rows. The checks below look for this distance
    // from the top, not for a fixed offset.
    table->setContentOffset(Vec2(0.f, top() + 240.f), false);
    for (VRNEventType type : {kVRNEventGiftMessengerRegenerated, kVRNEventFriendXPBonusRefreshed}) {
        sendEvent(new VRNEvent("refresh", type));
        EXPECT_FLOAT_EQ(table->getContentOffset().y, top() + 240.f) << type;
    }
    sendEvent(new VRNEvent("VRNEventPresentsRefreshed", kVRNEventPresentsRefreshed, new VRNEventData<bool>(true)));
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top() + 240.f);
    // A failed refresh reloads nothing.
    Friend("Late", 99, 1, 1);
    // The new friend makes the content one row higher, so the raw offset has to drop by 120 for
    // the distance of 240 to stay the same.
    cache()->refreshDataLeaderboards(true, nullptr);
    quiet();
    EXPECT_EQ(tab->GetKingdoms().size(), 10u) << "a successful one takes the new friend";
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top() + 240.f) << "the same distance from the top";
    // The cache is made one kingdom shorter on purpose: had the failed event reloaded the list, it
    // would now hold 9 entries instead of 10.
    cache()->mvFriendsKingdomData.pop_back();
    sendEvent(
        new VRNEvent("VRNEventLeaderboardsRefreshed", kVRNEventLeaderboardsRefreshed, new VRNEventData<bool>(false)));
    EXPECT_EQ(tab->GetKingdoms().size(), 10u) << "a failed one changes nothing";
    // Emptied (signed out, no friends), then filled: the filling shows the top.
    cache()->mvFriendsKingdomData.clear();
    cache()->setUserID("");
    tab->refresh(true);
    ASSERT_TRUE(tab->GetKingdoms().empty());
    cache()->setUserID(mMe);
    // The position scrolled to earlier must not return: going from empty to filled counts as a
    // first filling.
    RefreshLeaderboards();
    EXPECT_EQ(tab->GetKingdoms().size(), 10u);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top());
}

// The hint has to land on a friend, never on the player's own row. The suggested row is a table
// index, so the first entry of the list is row 1, and -1 stands for no row.
TEST_F(LeaderboardTabTest, TheHintMarksTheFirstFriendsRow) {
    Friend("Low", 1, 1, 1);
    Friend("High", 50, 1, 1);
    RefreshLeaderboards();
    LeaderboardTab* tab = Tab();
    ASSERT_EQ(Names(), (std::vector<std::string>{"High", "Me", "Low"}));
    tab->TutorialSuggestOpeningFriendsAlmanac();
    EXPECT_EQ(tab->GetDataSource()->GetSuggestedRow(), 1) << "a friend first";
    EXPECT_NE(Row(1)->GetTutorialFinger(), nullptr);
    EXPECT_EQ(Row(2)->GetTutorialFinger(), nullptr);
    tab->StopSuggesting();
    EXPECT_EQ(tab->GetDataSource()->GetSuggestedRow(), -1);
    EXPECT_EQ(Row(1)->GetTutorialFinger(), nullptr);

    // Level 80 lifts the player over High's 50. The first friend is then the second entry, and the
    // hint has to move to row 2.
    Profile::GetInstance()->Level = 80;
    tab->refresh(true);
    ASSERT_EQ(Names(), (std::vector<std::string>{"Me", "High", "Low"}));
    tab->TutorialSuggestOpeningFriendsAlmanac();
    EXPECT_EQ(tab->GetDataSource()->GetSuggestedRow(), 2) << "the player first";
    EXPECT_EQ(Row(1)->GetTutorialFinger(), nullptr);
    EXPECT_NE(Row(2)->GetTutorialFinger(), nullptr);
    tab->StopSuggesting();

    // No entry at all: no row.
    Profile::GetInstance()->KingdomName.clear();
    cache()->mvFriendsKingdomData.clear();
    tab->refresh(false);
    tab->TutorialSuggestOpeningFriendsAlmanac();
    EXPECT_EQ(tab->GetDataSource()->GetSuggestedRow(), -1);
}

// Opening the almanac blocks the table's touches, so no second row can be opened beneath it. Only
// the end of the almanac popup itself lifts the block.
TEST_F(LeaderboardTabTest, TheAlmanacOpensWithTheRowsRecordAndTheTableWaitsForItsEnd) {
    Friend("Ansel", 9, 2, 10);
    RefreshLeaderboards();
    LeaderboardTab* tab = Tab();
    LeaderboardTableRow* ansel = Row(1);
    ASSERT_TRUE(ansel && ansel->GetRecord()->Name == "Ansel");
    TapOn(ansel, ansel->GetAlmanacIcon());
    EXPECT_EQ(mvSounds, std::vector<std::string>{"sound click.aac"});
    ASSERT_EQ(AskedTypes(), std::vector<SRPopupType>{kSRPopupTypeAlmanacFromLeaderboard});
    EXPECT_EQ(mvAsked[0].text, "Ansel");
    EXPECT_FALSE(tab->GetTableView()->isTouchEnabled());
    // Another popup's end changes nothing; the almanac's lets the table take touches again.
    sendEvent(new VRNEvent("destroyed", kVRNEventPopupDestroyed, new VRNEventData<SRPopup*>(nullptr)));
    EXPECT_FALSE(tab->GetTableView()->isTouchEnabled());
    mpScene->TryToDestroyPopup(kSRPopupTypeAlmanacFromLeaderboard);
    // Half a second of frames lets the popup finish closing and its event reach the tab.
    Run(0.5f);
    EXPECT_TRUE(tab->GetTableView()->isTouchEnabled());
    // The player's own row opens his own record the same way.
    LeaderboardTableRow* own = Row(2);
    // Ansel's level 9 stands above the player's 6, which puts the own record in row 2.
    ASSERT_TRUE(own && own->IsOwnRecord());
    TapOn(own, own->GetAlmanacIcon());
    ASSERT_EQ(mvAsked.size(), 2u);
    EXPECT_EQ(mvAsked[1].text, "Me");
    mpScene->TryToDestroyPopup(kSRPopupTypeAlmanacFromLeaderboard);
    Run(0.5f);
}

// The loading popup waits for a second of game time. A reply before that stops the countdown, so
// the popup must not turn up later either; a slower one has to close the popup it finds.
TEST_F(LeaderboardTabTest, AQuickReplyShowsNoLoadingPopupASlowOneShowsItUntilTheReply) {
    const std::string ansel = Friend("Ansel", 9, 2, 10);
    const std::string berit = Friend("Berit", 8, 2, 10);
    RefreshLeaderboards();
    LeaderboardTab* tab = Tab();
    {
        SCOPED_TRACE("quick");
        LeaderboardTableRow* row = Row(1);
        TapOn(row, row->GetSendButton());
        EXPECT_FALSE(InputOn()) << "no input while the request runs";
        EXPECT_FALSE(tab->IsIdle());
        quiet();
        EXPECT_TRUE(InputOn());
        EXPECT_TRUE(tab->IsIdle());
        EXPECT_FALSE(tab->IsCountingDown());
        // Runs well past the one-second mark, so a countdown left going after the reply would show
        // its popup here.
        Run(1.5f);
        EXPECT_TRUE(AskedTypes().empty()) << "a reply within a second shows no popup";
        EXPECT_EQ(mServer.presentCount(), 1u);
        EXPECT_EQ(GiftMessengerManager::GetInstance()->miFreeMessengers, 2);
    }
    {
        SCOPED_TRACE("slow");
        testsupport::GameServerFault slow;
        // Four seconds of wall clock, while the Runs below cover their game time in a fraction of
        // that. The reply is thus still outstanding when the loading popup falls due.
        slow.delay = std::chrono::milliseconds(4000);
        mServer.setFault("/v1/user/sendpresent", slow);
        // The server and the cache's friend ids know Late, but the cache holds no kingdom for him
        // yet.
        Friend("Late", 99, 1, 1);  // on the server, for the refreshes below
        LeaderboardTableRow* row = Row(2);
        ASSERT_EQ(row->GetRecord()->UserID, berit);
        // The point is kept because the second tap below must hit the same button while the
        // request runs.
        const Vec2 send = row->convertToWorldSpace(row->GetSendButton()->getPosition());
        testsupport::tap(send);
        mHarness.step();
        ASSERT_FALSE(InputOn());
        // Counted while the first request is still held back, so the check at the end expects one
        // more: two more would mean the second tap had got through.
        const size_t presents = mServer.presentCount();
        // Touches and keys reach nothing meanwhile; refreshes are ignored.
        testsupport::tap(send);
        testsupport::pressBack();
        const auto before = tab->GetKingdoms();
        for (VRNEventType type : {kVRNEventGiftMessengerRegenerated, kVRNEventFriendXPBonusRefreshed})
            sendEvent(new VRNEvent("refresh", type));
        for (VRNEventType type : {kVRNEventLeaderboardsRefreshed, kVRNEventPresentsRefreshed})
            sendEvent(new VRNEvent("refresh", type, new VRNEventData<bool>(true)));
        EXPECT_EQ(tab->GetKingdoms().size(), before.size()) << "the list stays as it was";
        // 54 frames stay short of the one-second mark, and the 12 that follow carry the count past
        // 60, so the popup is caught appearing between the two.
        Run(0.9f);
        EXPECT_TRUE(AskedTypes().empty()) << "not before a second";
        Run(0.2f);
        ASSERT_EQ(AskedTypes(), std::vector<SRPopupType>{kSRPopupTypeLoading});
        EXPECT_EQ(mvAsked[0].text, popupframe::Text("sq_sending_present"));
        EXPECT_FALSE(mvAsked[0].flag) << "no hourglass";
        EXPECT_TRUE(SRScene::IsPopupOnCurrentSceneStack(kSRPopupTypeLoading));
        // The reply follows the wall clock, so this waits for it directly, with a limit of twice
        // the server's delay.
        stepUntil([&] { return InputOn(); }, std::chrono::seconds(8));
        EXPECT_TRUE(InputOn());
        quiet();
        Run(0.3f);
        EXPECT_FALSE(SRScene::IsPopupOnCurrentSceneStack(kSRPopupTypeLoading)) << "closed at the reply";
        EXPECT_EQ(mServer.presentCount(), presents + 1) << "one present, the second tap reached nothing";
        EXPECT_TRUE(mpScene->mvBackAnswers.empty()) << "nor did the back key";
        EXPECT_EQ(AskedTypes(), std::vector<SRPopupType>{kSRPopupTypeLoading});
    }
    (void)ansel;
}

// The first warning comes from a present missing in the cache, the second from an error answer of
// the server. Both have to give input back and leave the tab idle, and the retry must find the
// friend by id even if the rows have moved.
TEST_F(LeaderboardTabTest, AFailedRequestWarnsAndItsRetryRunsANewRequestByTheFriendsId) {
    const std::string ansel = Friend("Ansel", 9, 2, 10);
    Friend("Berit", 8, 2, 10);
    RefreshLeaderboards();
    PresentFrom(ansel);
    LeaderboardTab* tab = Tab();
    LeaderboardTableRow* row = Row(1);
    ASSERT_TRUE(row->GetReceiveButton());
    // The cache loses the present before the tap: the request fails without an answer to wait for.
    const std::vector<ServerPresentData> presents = cache()->mvPresents;
    cache()->mvPresents.clear();
    const int before = Profile::GetInstance()->GetToolQuantity(kDynamite);
    TapOn(row, row->GetReceiveButton());
    quiet();
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(tab->IsIdle());
    ASSERT_EQ(AskedTypes(), std::vector<SRPopupType>{kSRPopupTypeConfirmation});
    EXPECT_EQ(mvAsked[0].text, popupframe::Text("sq_warning") + "|" +
                                   popupframe::Text("sq_server_communication_problem") + "|" +
                                   popupframe::Text("sq_retry"));
    EXPECT_EQ(Profile::GetInstance()->GetToolQuantity(kDynamite), before);
    // Meanwhile a reload gives the row to another player: the retry still takes Ansel's present.
    Profile::GetInstance()->Level = 99;
    cache()->mvPresents = presents;
    tab->refresh(true);
    ASSERT_EQ(Row(1)->GetRecord()->Name, "Me");
    ASSERT_EQ(Row(2)->GetRecord()->Name, "Ansel");
    ASSERT_TRUE(mConfirm);
    mConfirm();
    EXPECT_FALSE(InputOn()) << "a new request with its countdown";
    EXPECT_TRUE(tab->IsCountingDown());
    quiet();
    Run(0.3f);
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(SRScene::IsPopupOnCurrentSceneStack(kSRPopupTypeConfirmation)) << "closed by its button";
    EXPECT_EQ(mServer.presentCount(), 0u) << "Ansel's present taken";
    // Two seconds of frames let any reward still under way arrive, so a tool granted a second time
    // would show in the count.
    Run(2.f);
    EXPECT_EQ(Profile::GetInstance()->GetToolQuantity(kDynamite), before + 1) << "granted once";
    EXPECT_FALSE(GiftMessengerManager::GetInstance()->didReceivePresentFromFriend(ansel));
    EXPECT_EQ(AskedTypes(), std::vector<SRPopupType>{kSRPopupTypeConfirmation});

    // Declining closes the warning and asks nothing more.
    Friend("Cadoc", 50, 1, 1);
    RefreshLeaderboards();
    // Status 500 is a real answer that reports failure, unlike the first case, where the present
    // was missing from the cache.
    mServer.setFault("/v1/user/sendpresent", onlinetest::withStatus(500));
    // Cadoc's level 50 lies between the player's 99 and Ansel's 9, hence row 2.
    LeaderboardTableRow* cadoc = Row(2);
    ASSERT_TRUE(cadoc && cadoc->GetRecord()->Name == "Cadoc");
    TapOn(cadoc, cadoc->GetSendButton());
    quiet();
    ASSERT_EQ(mvAsked.size(), 2u);
    EXPECT_EQ(mvAsked[1].type, kSRPopupTypeConfirmation);
    Run(0.2f);
    ASSERT_TRUE(mDecline);
    mDecline();
    Run(0.3f);
    EXPECT_FALSE(SRScene::IsPopupOnCurrentSceneStack(kSRPopupTypeConfirmation));
    EXPECT_EQ(mvAsked.size(), 2u);
    EXPECT_TRUE(InputOn());
}

TEST_F(LeaderboardTabTest, AReceiveGrantsTheRowsToolOnce) {
    // The grant is also read back from the stored save here. The flag is shared by the whole
    // process, so the test sets it back to false at its end.
    Loading::sbSaveInitialized = true;
    const std::string ansel = Friend("Ansel", 9, 2, 10);
    RefreshLeaderboards();
    PresentFrom(ansel);
    LeaderboardTab* tab = Tab();
    LeaderboardTableRow* row = Row(1);
    ASSERT_TRUE(row->GetReceiveButton());
    SRRewardButton* button = row->GetReceiveButton();
    // The refresh after the reply may drop the row's button. This reference keeps it alive,
    // because IsPaid() is asked of it afterwards.
    engine::RefPtr<SRRewardButton> keep(button);
    const int before = Profile::GetInstance()->GetToolQuantity(kDynamite);
    TapOn(row, button);
    quiet();
    // The server's answer came: the tool is in the stored profile, whatever flies on screen.
    EXPECT_EQ(Profile::GetInstance()->GetToolQuantity(kDynamite), before + 1);
    std::string saved = CloudSaveManager::GetInstance()->readSave(Profile::kDocumentName);
    // Spaces and line breaks are taken out, so the search doesn't depend on how the save is laid
    // out. With none owned before, it looks for {"ToolID":1002,"Count":1}.
    saved.erase(std::remove_if(saved.begin(), saved.end(), [](char c) { return c == ' ' || c == '\n'; }), saved.end());
    EXPECT_NE(saved.find("{\"ToolID\":" + std::to_string(kDynamite) + ",\"Count\":" + std::to_string(before + 1) + "}"),
              std::string::npos)
        << saved.substr(0, 200);
    // The tool is already counted before these frames. Checking the quantity again after them
    // shows that the button's own animation doesn't add a second one.
    Run(2.f);
    EXPECT_TRUE(button->IsPaid()) << "through the row's button";
    EXPECT_EQ(Profile::GetInstance()->GetToolQuantity(kDynamite), before + 1);
    // Either outcome will do: the row has no receive button any more, or it has one that is
    // hidden.
    EXPECT_FALSE(Row(1)->GetReceiveButton() && Row(1)->GetReceiveButton()->isVisible()) << "refreshed: nothing waits";
    EXPECT_TRUE(Row(1)->GetSendButton()->isVisible());
    (void)tab;
    // Removes the save written by this test, so that later tests don't read its tools.
    CloudSaveManager::GetInstance()->deleteWholeSave();
    Loading::sbSaveInitialized = false;
}

TEST_F(LeaderboardTabTest, ATabGoneDuringARequestGivesInputBackAndStillGrantsTheTakenTool) {
    const std::string ansel = Friend("Ansel", 9, 2, 10);
    RefreshLeaderboards();
    PresentFrom(ansel);
    testsupport::GameServerFault slow;
    // 300 ms of wall clock keep the request unanswered while the tab is removed.
    slow.delay = std::chrono::milliseconds(300);
    mServer.setFault("/v1/user/present/", slow);
    Tab();
    LeaderboardTableRow* row = Row(1);
    const int before = Profile::GetInstance()->GetToolQuantity(kDynamite);
    TapOn(row, row->GetReceiveButton());
    ASSERT_FALSE(InputOn());
    // The tab leaves the scene in the middle of its request, which must release the input it
    // blocked. Clearing mpTab afterwards keeps TearDown from touching it.
    mpTab->removeFromParent();
    mpTab = nullptr;
    mHarness.step();
    EXPECT_TRUE(InputOn()) << "the game keeps its input";
    // The reply arrives with no tab to receive it, and the tool still has to reach the profile.
    quiet();
    Run(1.5f);
    EXPECT_TRUE(AskedTypes().empty()) << "no loading popup from a gone tab";
    EXPECT_EQ(Profile::GetInstance()->GetToolQuantity(kDynamite), before + 1) << "the present taken is not lost";
}

TEST_F(LeaderboardTabTest, InvitingSignedInAsksTheHostAndShowsItsAnswerSignedOutSignsInFirst) {
    // The invitation goes through the Java host, so without a Java VM the test is skipped, not
    // failed.
    if (!testsupport::JavaHost::Attach()) GTEST_SKIP() << "no Java VM";
    FacebookImplementationAndroid::ResetSharedState();
    ASSERT_TRUE(FacebookImplementationAndroid::BindNatives());
    testsupport::JavaHost::SetAnswer("facebook.delay", "0");
    Settings::GetInstance()->meCoppaMode = 1;
    LeaderboardTab* tab = Tab();
    auto* invite = dynamic_cast<InviteTableRow*>(tab->GetTableView()->cellAtIndex(0));
    ASSERT_TRUE(invite && invite->GetInviteButton());
    {
        SCOPED_TRACE("logged in");
        testsupport::JavaHost::SetAnswer("facebook.loggedIn", "true");
        testsupport::JavaHost::SetAnswer("facebook.invite", "true");
        TapOn(invite, invite->GetInviteButton());
        // The host's answer doesn't come within the tap itself. The test waits for it and then
        // steps one frame, in which the game handles it and asks for the popup.
        ASSERT_TRUE(testsupport::JavaHost::AwaitAnswers());
        mHarness.step();
        ASSERT_EQ(AskedTypes(), std::vector<SRPopupType>{kSRPopupTypeInvitationConfirmation});
        EXPECT_TRUE(mvAsked[0].flag) << "sent";
        const std::vector<std::string> calls = testsupport::JavaHost::Calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "FacebookAppLifecycleListener.inviteFriend()"), calls.end());
        mpScene->TryToDestroyPopup(kSRPopupTypeInvitationConfirmation);
        Run(0.3f);
    }
    {
        SCOPED_TRACE("not logged in");
        // Starts the record anew, so the checks below see only what the signed-out tap asks for.
        mvAsked.clear();
        testsupport::JavaHost::SetAnswer("facebook.loggedIn", "false");
        // The host now answers that nothing was sent, so the popup's flag differs from the first
        // case and shows that the answer is passed on.
        testsupport::JavaHost::SetAnswer("facebook.invite", "false");
        invite = dynamic_cast<InviteTableRow*>(tab->GetTableView()->cellAtIndex(0));
        TapOn(invite, invite->GetInviteButton());
        ASSERT_EQ(AskedTypes(), std::vector<SRPopupType>{kSRPopupTypeLoginToFacebook});
        ASSERT_TRUE(mSignedIn);
        // A refused sign-in must end the matter. Waiting for answers and stepping a frame gives a
        // wrongly sent invitation the chance to show up in the list.
        mSignedIn(false);
        ASSERT_TRUE(testsupport::JavaHost::AwaitAnswers());
        mHarness.step();
        EXPECT_EQ(AskedTypes(), std::vector<SRPopupType>{kSRPopupTypeLoginToFacebook}) << "no sign-in, no invitation";
        // The same callback with true goes on to the invitation without another tap on the row.
        mSignedIn(true);
        ASSERT_TRUE(testsupport::JavaHost::AwaitAnswers());
        mHarness.step();
        ASSERT_EQ(AskedTypes(),
                  (std::vector<SRPopupType>{kSRPopupTypeLoginToFacebook, kSRPopupTypeInvitationConfirmation}));
        EXPECT_FALSE(mvAsked[1].flag) << "the host's answer: not sent";
    }
    // The shared state is cleared while the host is still attached, and only then is the host let
    // go.
    FacebookImplementationAndroid::ResetSharedState();
    testsupport::JavaHost::Detach();
}

TEST_F(LeaderboardTabTest, ASuccessfulLeaderboardsRefreshAsksForTheFriendsAlmanacTutorial) {
    // SetUp creates no TutorialManager, so this test makes one and cleans it up itself. It is
    // never started, so a tutorial asked for stays in the queue, where it can be read.
    TutorialManager* tutorials = TutorialManager::Create();
    Friend("Ansel", 9, 2, 10);
    LeaderboardTab* tab = Tab();
    ASSERT_NE(tab, nullptr);
    // The event's false reports a failed refresh, which must not ask for the tutorial.
    sendEvent(
        new VRNEvent("VRNEventLeaderboardsRefreshed", kVRNEventLeaderboardsRefreshed, new VRNEventData<bool>(false)));
    EXPECT_TRUE(tutorials->GetQueue().empty()) << "not after a failed refresh";
    RefreshLeaderboards();
    EXPECT_EQ(tab->GetKingdoms().size(), 2u);
    EXPECT_EQ(tutorials->GetQueue(), std::vector<TutorialType>{kTutorialVillageLeaderboardsFriendsAlmanac})
        << "asked of the running scene; the manager, not started, keeps it waiting";
    TutorialManager::Cleanup();
}

TEST_F(LeaderboardTabTest, ThePictureShowsTheHeaderTheInviteRowAndTheRankedRows) {
    Friend("Ansel", 9, 2, 10);
    Friend("Berit", 3, 1, 4);
    Friend("Corwin", 12, 2, 80);
    RefreshLeaderboards();
    // Sends one of the three messengers out, which gives the "2/3" checked on the player's row at
    // the end.
    ASSERT_TRUE(GiftMessengerManager::GetInstance()->scheduleNewAmbassador());
    LeaderboardTab* tab = Tab();
    ASSERT_EQ(Names(), (std::vector<std::string>{"Corwin", "Ansel", "Me", "Berit"}));
    // At the origin, world coordinates match the picture's pixels, so converted points can be read
    // from the picture directly.
    tab->setPosition(0.f, 0.f);
    Run(0.2f);
    auto renderer = testsupport::screenshotNode(tab, 750, 540, "leaderboard_tab", {236, 222, 196, 255});
    ASSERT_TRUE(renderer);
    engine::Node* header = tab->GetHeader();
    EXPECT_EQ(header->getAnchorPoint(), Vec2(0.5f, 1.f));
    // The header is centred over the table's width, which starts at x = 15: (750 - 15) / 2 + 15 =
    // 382.5. Its top edge lies 10 below the tab's height of 540.
    EXPECT_FLOAT_EQ(header->getPositionX(), (750.f - 15.f) / 2.f + 15.f);
    EXPECT_FLOAT_EQ(header->getPositionY(), 530.f);
    std::vector<engine::Node*> ornaments;
    // The header's children that are not labels are its two ornaments; the pixel in the middle of
    // each has to show the decoration's frame.
    for (engine::Node* child : header->getChildren())
        if (!dynamic_cast<engine::Label*>(child)) ornaments.push_back(child);
    ASSERT_EQ(ornaments.size(), 2u);
    for (engine::Node* ornament : ornaments) {
        const engine::Rect box = ornament->getBoundingBox();
        const Vec2 at = header->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
        EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(static_cast<int>(at.x), static_cast<int>(at.y)),
                                            "text_decoration.png"));
    }
    engine::TableView* table = tab->GetTableView();
    EXPECT_EQ(table->getPosition(), Vec2(15.f, 12.f));
    auto* invite = dynamic_cast<InviteTableRow*>(table->cellAtIndex(0));
    ASSERT_NE(invite, nullptr);
    // World y grows upwards, so the greater value is the higher row.
    EXPECT_GT(invite->convertToWorldSpace(Vec2(0.f, 0.f)).y, Row(1)->convertToWorldSpace(Vec2(0.f, 0.f)).y)
        << "the invite row on top";
    // White rank digits on each visible row's bar.
    for (int index = 1; index <= 3; ++index) {
        SCOPED_TRACE(index);
        LeaderboardTableRow* row = Row(index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetRankLabel()->getString(), std::to_string(index));
        const engine::Rect digits = row->GetRankLabel()->getBoundingBox();
        int white = 0;
        // Walks the label's box pixel by pixel and converts each point from the row to the
        // picture.
        for (float x = digits.getMinX(); x < digits.getMaxX(); x += 1.f)
            for (float y = digits.getMinY(); y < digits.getMaxY(); y += 1.f) {
                const Vec2 at = row->convertToWorldSpace(Vec2(x, y));
                const engine::Color4B c = renderer->readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
                // All three channels must be above 235. The picture's background has red 236 but
                // green 222 and blue 196, so it is never counted as a white digit.
                if (c.r > 235 && c.g > 235 && c.b > 235) ++white;
            }
        // More than ten white pixels are enough to show that the digits were drawn, without tying
        // the test to the font's exact shape.
        EXPECT_GT(white, 10);
    }
    // The player's counter, one messenger out.
    LeaderboardTableRow* own = Row(3);
    ASSERT_TRUE(own->IsOwnRecord());
    EXPECT_TRUE(own->GetMessengerCounter()->isVisible());
    EXPECT_EQ(own->GetMessengerCounter()->GetCountsLabel()->getString(), "2/3");
}

}  // namespace
