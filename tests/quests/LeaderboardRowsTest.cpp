// The friends leaderboard's rows: the invite row's bonus, texts and button; a kingdom row's panels,
// rank bar, coat, name, title, level and score; its gift controls for the player and for a friend in
// each state of the present exchange (against the loopback game server); the hit tests and the touch
// looks; the receive button's grant; the tutorial hand. Rendered as leaderboard_rows.png.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/helpers/StringHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/TableView.h"
#include "harness/InputHelper.h"
#include "harness/SampleGameData.h"
#include "harness/Screenshot.h"
#include "harness/SocialServices.h"
#include "kingdom/CoatOfArms.h"
#include "kingdom/KingdomLevelDefinition.h"
#include "online/ServerDataFixture.h"
#include "online/ServerKingdomData.h"
#include "online/ServerPresentData.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "quests/GiftMessengerCounter.h"
#include "quests/GiftMessengerManager.h"
#include "quests/InviteTableRow.h"
#include "quests/LeaderboardTableRow.h"
#include "ui/FingerPointer.h"
#include "ui/RewardData.h"
#include "ui/SRButton.h"
#include "ui/SRRewardButton.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"

namespace {

using engine::Vec2;

// SetUp makes this the one tool in the profile, so the tests can expect exactly this id on the
// receive button and count it before and after a grant.
constexpr int kDynamite = 1002;

// Builds a record with enough set for a row to fill its texts, bars and coat. KingdomLevel stays 1
// whatever the player's level is, so the title tests can look up the definition of kingdom level
// 1. Callers change single fields afterwards, such as IsMale or KingdomName.
ServerKingdomData Kingdom(const std::string& id, const std::string& name, int level, int score) {
    ServerKingdomData kingdom;
    kingdom.UserID = id;
    kingdom.Name = name;
    kingdom.IsMale = true;
    kingdom.Level = level;
    kingdom.KingdomLevel = 1;
    kingdom.Score = score;
    kingdom.KingdomName = "Fernhollow";
    // The first colour ends up on the left half of the coat and the last on the right: "200,40,40"
    // is expected back as Color3B(200, 40, 40) from GetLeftColor.
    kingdom.CrestDescription = {"200,40,40", "coat_srlogo.png", "40,40,200"};
    return kingdom;
}

// Gives each test a loopback server with the player and three friends, the sample game data, fresh
// time and gift messenger managers, and a running scene. Rows made through Row and Invite go into
// that scene and are taken out again in TearDown.
class LeaderboardRows : public onlinetest::ServerDataTest {
protected:
    // The order matters. The base fixture comes first because the server, store and cache used
    // below belong to it. The time store is installed before TimeManager is created, the saved
    // messenger document is dropped before GiftMessengerManager is created, and the cache knows
    // the player's id by then.
    void SetUp() override {
        ServerDataTest::SetUp();
        mpConfig = testsupport::LoadSampleGameData({"Atlases/gui.plist", "Atlases/coatOfArms.plist",
                                                    "Atlases/tools.plist", "Atlases/Animations_Village.plist"});
        // Three messengers in all. The counter texts rest on this number: with two of them out the
        // player's row reads "1/3".
        mpConfig->miAmbasadors = 3;
        mpConfig->miAmbasadorTimer = 3600;
        Profile::GetInstance()->Tools = {kDynamite};
        Profile::GetInstance()->CanShowLeaderboardsIcon = true;
        mTimeStore.install();
        TimeManager::Create();
        // Dropped here and again in TearDown, so that messengers sent out in one test are not
        // still out in the next.
        store()->removeCache(GiftMessengerManager::kDocumentName, true);
        // The server hands out the ids. mvFriends keeps them in the order of the names: 0 is
        // Aldous, 1 is Brienne, 2 is Cadoc.
        mMe = mServer.addUser("", "", "g-me", "Me");
        for (const char* name : {"Aldous", "Brienne", "Cadoc"})
            mvFriends.push_back(mServer.addUser("", "", std::string("g-") + name, name));
        // From here on a record with the id mMe counts as the player's own, and records with other
        // ids as friends.
        cache()->setUserID(mMe);
        GiftMessengerManager::Create();
        mHarness.runScene(engine::Scene::create());
    }
    // Takes things down in the reverse direction: rows first, then the scene, then the managers
    // and the sample data, so that no row is still on screen when what it was built from goes
    // away.
    void TearDown() override {
        // mvAdded holds plain pointers. The scene owns the nodes, so they are still alive here as
        // long as a test has not removed them itself.
        for (engine::Node* node : mvAdded) node->removeFromParent();
        mvAdded.clear();
        // An empty scene replaces the test's scene, and one step is run with it before the
        // managers are cleaned up.
        mHarness.runScene(engine::Scene::create());
        mHarness.step();
        GiftMessengerManager::Cleanup();
        store()->removeCache(GiftMessengerManager::kDocumentName, true);
        TimeManager::Cleanup();
        // mTimeStore is a member and dies with the fixture, so no document store is left set
        // beyond its life.
        TimeManager::SetDocumentStore({});
        testsupport::UnloadSampleGameData();
        ServerDataTest::TearDown();
    }
    // The social network is supported while the in-process VM is attached.
    testsupport::SocialServices mSocial{false};
    static GiftMessengerManager* gifts() { return GiftMessengerManager::GetInstance(); }
    static engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }

    /// A present from the friend waits on the server, and the player's cache knows it.
    void presentFrom(const std::string& sender) {
        // The present goes to the server directly through the client, not through the player's
        // cache. The cache therefore has to be refreshed afterwards, and the requests have to
        // settle before a row is filled, or the row would not find the present.
        answerTo(
            [&](const ServerManager::ResponseCallback& cb) { client()->querySendPresent(sender, mMe, false, cb); });
        cache()->refreshDataUserPresents(true, nullptr);
        quiet();
    }
    /// The player's present to the friend accepted (a messenger left) and waiting in the cache's
    /// list, as the server lists the presents a player sent.
    void sendTo(const std::string& target) {
        // The callback writes to this local by reference, so it must have run before the function
        // returns. quiet() lets the request finish and the assertion below proves that it did. A
        // failing ASSERT leaves this helper only, not the test that called it.
        bool done = false;
        gifts()->sendPresent(target, [&](bool) { done = true; });
        quiet();
        ASSERT_TRUE(done);
        // Added by hand, so a later refresh of the presents may replace it. The tests that need
        // both directions call presentFrom first and sendTo second.
        cache()->mvPresents.push_back(ServerPresentData(mMe, target, false));
    }
    // Takes a reference but hands its address to the row, which keeps it (GetRecord returns the
    // same pointer). The record must therefore outlive the row's use of it, so pass a named
    // variable and not a temporary. The gift state is read while setData fills the row, so arrange
    // presents and messengers before calling this.
    LeaderboardTableRow* Row(const ServerKingdomData& record, int rank = 1) {
        LeaderboardTableRow* row = LeaderboardTableRow::create(0);
        if (!row) return nullptr;
        row->setData(rank, &record);
        scene()->addChild(row);
        mvAdded.push_back(row);
        return row;
    }
    // The row gets no data from its caller. Friend list, bonus, child protection mode and social
    // network support must be set before this call, and a change needs a new row, as the tests do.
    InviteTableRow* Invite() {
        InviteTableRow* row = InviteTableRow::create(0);
        if (!row) return nullptr;
        scene()->addChild(row);
        mvAdded.push_back(row);
        return row;
    }
    // The middle of the node in its parent's coordinates. For a row's child these are the row's
    // coordinates, which the hit tests expect. Going through the bounding box makes the result
    // independent of the node's anchor point.
    static Vec2 Centre(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return Vec2(box.getMidX(), box.getMidY());
    }

    Config* mpConfig = nullptr;
    timetest::MemoryStore mTimeStore;
    std::string mMe;
    std::vector<std::string> mvFriends;
    // Nodes added to the scene, not owned here. A node created outside Row and Invite must be
    // pushed by the test, as the table and the picture's board are.
    std::vector<engine::Node*> mvAdded;
};

// 5.0 drops its ".0" and becomes "+5%", while 2.5 keeps its decimal. 12.25 is exact in binary and
// lies halfway between 12.2 and 12.3; the expected text takes the even digit, "+12.2%".
TEST(InviteBonusText, WholeValuesLoseTheFractionOthersKeepOneDecimal) {
    const struct {
        double percent;
        const char* text;
    } cases[] = {{5.0, "+5%"}, {2.5, "+2.5%"}, {0.0, "+0%"}, {12.25, "+12.2%"}, {100.0, "+100%"}};
    for (const auto& c : cases) EXPECT_EQ(InviteTableRow::FormatBonus(c.percent), c.text) << c.percent;
    // A remote bonus of any size stays a bounded text.
    const std::string huge = InviteTableRow::FormatBonus(1.5e300);
    // Written out in full, 1.5e300 would take 301 digits before the decimal point. The result must
    // keep its sign and stay under 64 characters.
    EXPECT_EQ(huge.front(), '+');
    EXPECT_LT(huge.size(), 64u);
}

// The bonus is the number of friends times the bonus per friend: two friends at 2.5 give "+5%",
// and one friend, at the end, gives "+2.5%". The cases then vary child protection and the social
// network, which decide the text and whether there is a button at all.
TEST_F(LeaderboardRows, TheInviteRowShowsTheFriendsBonusAndItsButtonOnlyWhereInvitingIsAllowed) {
    Profile::GetInstance()->FriendList = {"a", "b"};
    mpConfig->mfFriendXpBonus = 2.5f;
    const struct {
        const char* name;
        int coppa;
        bool facebook;
        const char* textKey;
        // An upper limit for the text's width, not an exact value. Without a button beside it, the
        // child protection text may run wider, up to 640.
        float textWidth;
        bool button;
    } cases[] = {
        {"social network, terms accepted", 1, true, "invite_text", 420.f, true},
        {"no social network", 0, false, "invite_text", 420.f, false},
        {"child protection", 2, true, "invite_text_coppa", 640.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are set before the row is created, since the row chooses its text and its
        // button while it is being built.
        Settings::GetInstance()->meCoppaMode = c.coppa;
        mSocial.SetSupported(c.facebook);
        InviteTableRow* row = Invite();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getContentSize(), engine::Size(750.f, 130.f));
        ASSERT_TRUE(row->GetBonusLabel());
        EXPECT_EQ(row->GetBonusLabel()->getString(), "+5%");
        EXPECT_EQ(row->GetFriendsLabel()->getString(),
                  popupframe::Text("friends_number_left") + "2" + popupframe::Text("friends_number_right"));
        EXPECT_EQ(row->GetInviteLabel()->getString(), popupframe::Text(c.textKey));
        EXPECT_LE(row->GetInviteLabel()->getContentSize().width, c.textWidth);
        EXPECT_EQ(row->GetPanel()->getPosition(), Vec2(30.f, 30.f));
        EXPECT_EQ(row->GetDashes()->getPositionY(), 13.f);
        // Where inviting is not allowed the button is absent (null), not just hidden, so callers
        // must check the pointer before using it.
        EXPECT_EQ(row->GetInviteButton() != nullptr, c.button);
        if (c.button) {
            SRButton* button = row->GetInviteButton();
            EXPECT_EQ(button->GetColor(), kButtonBGColor2);
            EXPECT_FLOAT_EQ(button->getPositionY(), 80.f);
            // The button is placed from its right side, so a longer translation makes it grow to
            // the left: a width of 200 gives x = 700 - 20 - 100 = 580.
            EXPECT_FLOAT_EQ(button->getPositionX(), 700.f - 20.f - button->getContentSize().width / 2.f);
            EXPECT_TRUE(row->wasInviteClicked(button->getPosition()));
            // Touch began shrinks the button to 0.9 and touch ended brings it back to full size.
            // The hit test is a separate call and changes no look.
            row->onTouchBegan(button->getPosition());
            EXPECT_FLOAT_EQ(button->getScale(), 0.9f);
            row->onTouchEnded(button->getPosition());
            EXPECT_FLOAT_EQ(button->getScale(), 1.f);
            button->setEnabled(false);
            EXPECT_FALSE(row->wasInviteClicked(button->getPosition())) << "a disabled button";
        }
        // A point off the button misses. This also runs in the two cases without a button, where
        // the hit test must cope with the missing pointer.
        EXPECT_FALSE(row->wasInviteClicked(Vec2(40.f, 20.f)));
    }
    Profile::GetInstance()->FriendList = {"a"};
    InviteTableRow* half = Invite();
    ASSERT_TRUE(half && half->GetBonusLabel());
    EXPECT_EQ(half->GetBonusLabel()->getString(), "+2.5%");
}

// One row is filled twice, as a table does when it reuses a cell. The second filling has to undo
// what the first one set for the player: panel, rank colour, female title and messenger counter.
TEST_F(LeaderboardRows, AKingdomRowShowsTheRecordForTheSameRowReusedBetweenPlayerAndFriend) {
    ServerKingdomData own = Kingdom(mMe, "Me", 12, 340);
    // Makes the first title take the female form. The friend's record stays male and has the same
    // kingdom level, so the two titles differ in the gendered word alone.
    own.IsMale = false;
    ServerKingdomData other = Kingdom(mvFriends[0], "Aldous", 7, 90);
    LeaderboardTableRow* row = Row(own, 2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getContentSize(), engine::Size(750.f, 120.f));
    EXPECT_TRUE(row->IsOwnRecord());
    EXPECT_TRUE(row->GetOwnBackground()->isVisible());
    EXPECT_FALSE(row->GetFriendBackground()->isVisible());
    EXPECT_EQ(row->GetRankBar()->getColor(), LeaderboardTableRow::kOwnRankColor);
    EXPECT_EQ(row->GetRankLabel()->getString(), "2");
    EXPECT_EQ(row->GetNameLabel()->getString(), "Me");
    // The title comes from the kingdom level (1), not from the player's level (12), which has a
    // label of its own.
    const KingdomLevelDefinition* level = mpConfig->GetKingdomLevelDefinitionForKingdomLevel(1);
    ASSERT_NE(level, nullptr);
    LocalisationManager* texts = LocalisationManager::GetInstance();
    EXPECT_EQ(row->GetTitleLabel()->getString(),
              texts->GetFemaleValue(level->msTitleKey) + " " + texts->GetValue("hq_of") + " Fernhollow");
    EXPECT_EQ(row->GetLevelLabel()->getString(), "12");
    EXPECT_EQ(row->GetScoreLabel()->getString(), "340");
    EXPECT_EQ(row->GetCoatOfArms()->GetLeftColor(), engine::Color3B(200, 40, 40));
    EXPECT_EQ(row->GetCoatOfArms()->GetRightColor(), engine::Color3B(40, 40, 200));

    row->setData(3, &other);
    EXPECT_FALSE(row->IsOwnRecord());
    // Compares addresses: the row refers to the caller's record and holds no copy under this
    // getter.
    EXPECT_EQ(row->GetRecord(), &other);
    EXPECT_FALSE(row->GetOwnBackground()->isVisible());
    EXPECT_TRUE(row->GetFriendBackground()->isVisible());
    EXPECT_EQ(row->GetRankBar()->getColor(), LeaderboardTableRow::kFriendRankColor);
    EXPECT_EQ(row->GetRankLabel()->getString(), "3");
    EXPECT_EQ(row->GetTitleLabel()->getString(),
              texts->GetMaleValue(level->msTitleKey) + " " + texts->GetValue("hq_of") + " Fernhollow");
    EXPECT_FALSE(row->GetMessengerCounter()->isVisible());
    // In this test no present goes either way, so the friend's row offers the send button.
    EXPECT_TRUE(row->GetSendButton()->isVisible());
}

// The name is cut to fit a width of 325 and ends in three dots, while the title keeps its whole
// text and is scaled down to 325. Both have to return to normal when the row gets a short record.
TEST_F(LeaderboardRows, ALongNameIsCutAtAWholeCharacterAndALongTitleShrinks) {
    std::string name;
    // Each round adds three characters but five bytes in UTF-8, as Æ and ø take two bytes each.
    // That makes 150 bytes in all, with many places where a cut by bytes would split a character.
    for (int i = 0; i < 30; ++i) name += "Ærø";
    ServerKingdomData record = Kingdom(mvFriends[0], name, 5, 1);
    record.KingdomName = "The Exceedingly Long And Winding Vale Of Everlasting Mist";
    LeaderboardTableRow* row = Row(record);
    ASSERT_NE(row, nullptr);
    const std::string shown = row->GetNameLabel()->getString();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    const std::string kept = shown.substr(0, shown.size() - 3);
    EXPECT_EQ(name.compare(0, kept.size(), kept), 0) << "a prefix of the name";
    ASSERT_LT(kept.size(), name.size());
    // Looks at the first byte that was dropped. UTF-8 continuation bytes have the form 10xxxxxx,
    // so masked with 0xC0 they give 0x80. Æ is C3 86: a cut before C3 gives 0xC0 and passes, a cut
    // before 86 gives 0x80 and fails.
    EXPECT_NE(static_cast<unsigned char>(name[kept.size()]) & 0xC0, 0x80) << "cut before a character's first byte";
    EXPECT_LT(row->GetNameLabel()->getContentSize().width, 325.f);
    // One more character would not have fitted.
    const int next = StringHelper::CalculateNextCharacterPosition(name, static_cast<int>(kept.size()),
                                                                  static_cast<int>(name.size()));
    engine::Label* longer =
        LocalisationManager::GetInstance()->CreateLabel(name.substr(0, next) + "...", kFontConfigBold24);
    // Together with the check that the shown name is narrower than 325, this proves that the cut
    // is the longest possible one and not merely some prefix that fits.
    EXPECT_GE(longer->getContentSize().width, 325.f);

    // The content size ignores the node's own scale and the bounding box includes it. A title 650
    // wide would get a scale of 0.5 and a box of 325.
    const float titleWidth = row->GetTitleLabel()->getContentSize().width;
    ASSERT_GT(titleWidth, 325.f);
    EXPECT_FLOAT_EQ(row->GetTitleLabel()->getScale(), 325.f / titleWidth);
    EXPECT_FLOAT_EQ(row->GetTitleLabel()->getBoundingBox().size.width, 325.f);

    // The same row with a short record: the whole name, the title at full scale.
    const ServerKingdomData brief = Kingdom(mvFriends[1], "Bo", 5, 1);
    // Fills the same row again, so a scale left over from the long title would show up here.
    row->setData(1, &brief);
    EXPECT_EQ(row->GetNameLabel()->getString(), "Bo");
    EXPECT_FLOAT_EQ(row->GetTitleLabel()->getScale(), 1.f);
}

// The change comes with the third digit: 99 still has the large font, 100 already has the smaller
// one. All levels go through one row, so the font must be chosen anew at each filling.
TEST_F(LeaderboardRows, LevelsFromAHundredTakeTheSmallerFont) {
    const struct {
        int level;
        float size;
    } cases[] = {{1, 30.f}, {99, 30.f}, {100, 24.f}, {250, 24.f}};
    // The sizes to compare with are measured on labels made from the two font settings. The 30 and
    // 24 in the table merely select which of them is expected.
    const float bold30 = LocalisationManager::GetInstance()->CreateLabel("1", kFontConfigBold30)->getSystemFontSize();
    const float bold24 = LocalisationManager::GetInstance()->CreateLabel("1", kFontConfigBold24)->getSystemFontSize();
    ServerKingdomData record = Kingdom(mvFriends[0], "Aldous", 1, 0);
    LeaderboardTableRow* row = Row(record);
    ASSERT_NE(row, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The record changes behind the same pointer. The row shows the new level after setData,
        // which must not skip its work because the address is one it already has.
        record.Level = c.level;
        row->setData(1, &record);
        EXPECT_EQ(row->GetLevelLabel()->getString(), std::to_string(c.level));
        EXPECT_EQ(row->GetLevelLabel()->getSystemFontSize(), c.size == 30.f ? bold30 : bold24);
    }
}

/// What a friend's row shows of the present exchange.
struct GiftLook {
    bool send;
    // Compared only when send is true; otherwise the value is a filler.
    ButtonBGColor sendColor;
    bool courier;
    bool messenger;
    // The animation section, compared only when messenger is true: "01" for a messenger on its
    // way, "02" for one at home.
    const char* section;
    bool moving;
    bool receive;
};

// For friends' rows only: the messenger counter is expected to be hidden in each state, while the
// player's own row shows it.
void ExpectLook(LeaderboardTableRow* row, const GiftLook& look) {
    EXPECT_FALSE(row->GetMessengerCounter()->isVisible());
    EXPECT_EQ(row->GetSendButton()->isVisible(), look.send);
    if (look.send) {
        EXPECT_EQ(row->GetSendButton()->GetColor(), look.sendColor);
    }
    EXPECT_EQ(row->GetDisabledCourier()->isVisible(), look.courier);
    EXPECT_EQ(row->GetMessengerAnimation()->isVisible(), look.messenger);
    if (look.messenger) {
        EXPECT_EQ(row->GetMessengerAnimation()->getCurrentSectionName(), look.section);
        EXPECT_TRUE(row->GetMessengerAnimation()->isLooping());
        EXPECT_EQ(row->GetMessengerAnimation()->isPaused(), !look.moving) << "only a messenger on its way moves";
    }
    // A row that has had no present yet has no receive button at all, while a reused one may have
    // a hidden one. Both count as not shown.
    EXPECT_EQ(row->GetReceiveButton() && row->GetReceiveButton()->isVisible(), look.receive);
}

// Each friend stands for one state: the first has sent a present, the second has been sent one,
// the third neither. The third is shown twice, before and after the last messengers leave.
TEST_F(LeaderboardRows, AFriendsRowShowsEachStateOfThePresentExchange) {
    presentFrom(mvFriends[0]);
    sendTo(mvFriends[1]);
    const ServerKingdomData giver = Kingdom(mvFriends[0], "Aldous", 5, 1);
    const ServerKingdomData taker = Kingdom(mvFriends[1], "Brienne", 5, 1);
    const ServerKingdomData idle = Kingdom(mvFriends[2], "Cadoc", 5, 1);
    {
        SCOPED_TRACE("a present waits");
        LeaderboardTableRow* row = Row(giver);
        // A waiting present takes the place of the other controls: no send button, no courier and
        // no messenger.
        ExpectLook(row, {false, kButtonBGColor2, false, false, "", false, true});
        SRRewardButton* receive = row->GetReceiveButton();
        ASSERT_NE(receive, nullptr);
        EXPECT_EQ(receive->getPosition(), Vec2(595.f, 54.f));
        EXPECT_EQ(receive->GetColor(), kButtonBGColor2);
        ASSERT_EQ(receive->GetRewards().size(), 1u);
        EXPECT_EQ(receive->GetRewards()[0]->miId, kDynamite) << "the friend's tool";
        EXPECT_TRUE(row->wasReceiveGiftButtonClicked(receive->getPosition()));
        // Send and receive share the spot (595, 54), so visibility decides which of them answers
        // there.
        EXPECT_FALSE(row->wasSendGiftButtonClicked(Vec2(595.f, 54.f))) << "the hidden send button";
    }
    {
        SCOPED_TRACE("the player's present is on its way");
        ExpectLook(Row(taker), {false, kButtonBGColor2, false, true, "01", true, false});
    }
    {
        SCOPED_TRACE("neither, a messenger at home");
        LeaderboardTableRow* row = Row(idle);
        ExpectLook(row, {true, kButtonBGColor2, false, true, "02", false, false});
        EXPECT_TRUE(row->wasSendGiftButtonClicked(Vec2(595.f, 54.f)));
    }
    {
        SCOPED_TRACE("neither, every messenger out");
        // One of the three messengers left with sendTo. The loop sends out the others and ends
        // when the manager refuses. The row below is created afterwards so that it is filled in
        // this state.
        while (gifts()->scheduleNewAmbassador()) {
        }
        LeaderboardTableRow* row = Row(idle);
        // The send button stays in view but in colour 9, and the courier picture takes the
        // messenger's place.
        ExpectLook(row, {true, kButtonBGColor9, true, false, "", false, false});
        EXPECT_EQ(row->GetDisabledCourier()->getPosition(), Vec2(523.f, 60.f));
        EXPECT_FALSE(row->wasSendGiftButtonClicked(Vec2(595.f, 54.f))) << "colour 9 takes no touch";
        row->onTouchBegan(Vec2(595.f, 54.f));
        EXPECT_FLOAT_EQ(row->GetSendButton()->getScale(), 1.f) << "no pressed look either";
    }
}

// Without a tool in the profile canGetGift is false, so the waiting present must not bring up a
// receive button. The row then falls through to the next state that holds: "01" where the player
// has sent a present, else the send button with a messenger at home.
TEST_F(LeaderboardRows, APresentThePlayerCannotTakeYetShowsTheSentOrSendState) {
    presentFrom(mvFriends[0]);
    presentFrom(mvFriends[1]);
    sendTo(mvFriends[1]);
    Profile::GetInstance()->Tools.clear();
    ASSERT_FALSE(gifts()->canGetGift());
    const ServerKingdomData giver = Kingdom(mvFriends[0], "Aldous", 5, 1);
    const ServerKingdomData both = Kingdom(mvFriends[1], "Brienne", 5, 1);
    ExpectLook(Row(giver), {true, kButtonBGColor2, false, true, "02", false, false});
    ExpectLook(Row(both), {false, kButtonBGColor2, false, true, "01", true, false});
}

// Filling a row without a present hides the old receive button but leaves it in place. The next
// present gets a button of its own, and the old one leaves the row.
TEST_F(LeaderboardRows, ARowReusedWithoutAPresentKeepsItsReceiveButtonHiddenAndMakesANewOneLater) {
    presentFrom(mvFriends[0]);
    const ServerKingdomData giver = Kingdom(mvFriends[0], "Aldous", 5, 1);
    const ServerKingdomData idle = Kingdom(mvFriends[2], "Cadoc", 5, 1);
    LeaderboardTableRow* row = Row(giver);
    ASSERT_TRUE(row->GetReceiveButton());
    row->setData(2, &idle);
    ASSERT_TRUE(row->GetReceiveButton());
    EXPECT_FALSE(row->GetReceiveButton()->isVisible());
    EXPECT_FALSE(row->wasReceiveGiftButtonClicked(Vec2(595.f, 54.f)));
    SRRewardButton* before = row->GetReceiveButton();
    // Keeps the replaced button alive. Without this reference it could be freed on removal, its
    // address could be given to the new button, and the checks on before would compare or read
    // dead memory.
    engine::RefPtr<SRRewardButton> keep(before);
    row->setData(1, &giver);
    EXPECT_NE(row->GetReceiveButton(), before) << "replaced";
    EXPECT_EQ(before->getParent(), nullptr);
    // Counting the children shows that the old button is really gone from the row and does not lie
    // beneath the new one.
    int receiveButtons = 0;
    for (engine::Node* child : row->getChildren()) receiveButtons += dynamic_cast<SRRewardButton*>(child) != nullptr;
    EXPECT_EQ(receiveButtons, 1);
}

// Clicking twice in a row must pay once: the second call comes before any time has passed and may
// not add another tool.
TEST_F(LeaderboardRows, TheReceiveButtonGrantsItsToolOnce) {
    presentFrom(mvFriends[0]);
    const ServerKingdomData giver = Kingdom(mvFriends[0], "Aldous", 5, 1);
    LeaderboardTableRow* row = Row(giver);
    ASSERT_TRUE(row->GetReceiveButton());
    const int before = Profile::GetInstance()->GetToolQuantity(kDynamite);
    row->onReceiveGiftButtonClicked();
    row->onReceiveGiftButtonClicked();
    // Gives the payment time to run to its end, so that a late second grant would be counted too.
    mHarness.runFor(2.f);
    EXPECT_EQ(Profile::GetInstance()->GetToolQuantity(kDynamite), before + 1);
    EXPECT_TRUE(row->GetReceiveButton()->IsPaid());
    // A row without a receive button does nothing.
    const ServerKingdomData idle = Kingdom(mvFriends[2], "Cadoc", 5, 1);
    LeaderboardTableRow* plain = Row(idle);
    plain->onReceiveGiftButtonClicked();
    EXPECT_EQ(Profile::GetInstance()->GetToolQuantity(kDynamite), before + 1);
}

// Two of three messengers are out, which leaves "1/3". The player's own row has no gift buttons,
// so the spot where a friend's row has them answers to neither hit test.
TEST_F(LeaderboardRows, ThePlayersRowShowsTheCounterAndAMessengerAtHome) {
    ASSERT_TRUE(gifts()->scheduleNewAmbassador());
    ASSERT_TRUE(gifts()->scheduleNewAmbassador());
    const ServerKingdomData own = Kingdom(mMe, "Me", 5, 1);
    LeaderboardTableRow* row = Row(own);
    EXPECT_TRUE(row->GetMessengerCounter()->isVisible());
    EXPECT_EQ(row->GetMessengerCounter()->GetCountsLabel()->getString(), "1/3");
    EXPECT_FALSE(row->GetSendButton()->isVisible());
    EXPECT_FALSE(row->GetDisabledCourier()->isVisible());
    EXPECT_TRUE(row->GetMessengerAnimation()->isVisible());
    EXPECT_EQ(row->GetMessengerAnimation()->getCurrentSectionName(), "02");
    EXPECT_TRUE(row->GetMessengerAnimation()->isPaused()) << "only a messenger on its way moves";
    EXPECT_FALSE(row->wasSendGiftButtonClicked(Vec2(595.f, 54.f)));
    EXPECT_FALSE(row->wasReceiveGiftButtonClicked(Vec2(595.f, 54.f)));
}

/// Rows in a table of their own, to touch through the table as the tab does.
class RowsSource : public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    // Keeps a pointer to the test's vector, and the rows get pointers to its elements. The vector
    // must outlive the table's use of it and must not grow once rows are filled, since growing
    // could move the elements.
    explicit RowsSource(const std::vector<ServerKingdomData>* records) : mpRecords(records) {}
    engine::Size tableCellSizeForIndex(engine::TableView*, int) override { return engine::Size(750.f, 120.f); }
    int numberOfCellsInTableView(engine::TableView*) override { return static_cast<int>(mpRecords->size()); }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int index) override {
        // dequeueCell may have nothing to offer, and the cast then gives null too, so one check
        // covers both cases and a new row is made.
        auto* row = dynamic_cast<LeaderboardTableRow*>(table->dequeueCell());
        if (!row) row = LeaderboardTableRow::create(static_cast<unsigned>(index));
        row->setIdx(index);
        // Ranks start at 1 and indices at 0. A reused row still shows its former record until this
        // call.
        row->setData(index + 1, &(*mpRecords)[static_cast<size_t>(index)]);
        return row;
    }
    void tableCellHighlight(engine::TableView*, engine::TableViewCell* cell, Vec2 point) override {
        if (auto* row = dynamic_cast<LeaderboardTableRow*>(cell)) row->onTouchBegan(point);
    }
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell* cell, Vec2 point) override {
        if (auto* row = dynamic_cast<LeaderboardTableRow*>(cell)) row->onTouchEnded(point);
    }
    // Notes the touched record and the first control that claims the point, for example "Idle 4
    // send". "none" means that the row was touched but no control was hit.
    void tableCellTouched(engine::TableView*, engine::TableViewCell* cell, Vec2 point) override {
        auto* row = dynamic_cast<LeaderboardTableRow*>(cell);
        if (!row) return;
        std::string hit = row->wasAlamanacClicked(point)            ? "almanac"
                          : row->wasSendGiftButtonClicked(point)    ? "send"
                          : row->wasReceiveGiftButtonClicked(point) ? "receive"
                                                                    : "none";
        mvTouched.push_back(row->GetRecord()->Name + " " + hit);
    }
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    std::vector<std::string> mvTouched;

private:
    const std::vector<ServerKingdomData>* mpRecords;
};

// Real touches travel through the input, the table and the delegate to the row, so this also tests
// the conversion from screen to row coordinates in a table that is both moved and scrolled.
TEST_F(LeaderboardRows, EachButtonsBoxAnswersThroughAScrolledTable) {
    presentFrom(mvFriends[0]);
    std::vector<ServerKingdomData> records;
    // All eight rows belong to the same friend, who has no present, and differ by name. Row 5 is
    // then replaced by the friend whose present waits.
    for (int i = 0; i < 8; ++i) records.push_back(Kingdom(mvFriends[2], "Idle " + std::to_string(i), 5, i));
    records[5] = Kingdom(mvFriends[0], "Giver", 5, 1);
    RowsSource source(&records);
    engine::TableView* table = engine::TableView::create(&source, engine::Size(750.f, 360.f));
    ASSERT_NE(table, nullptr);
    table->setDelegate(&source);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    table->setPosition(100.f, 100.f);
    scene()->addChild(table);
    mvAdded.push_back(table);
    table->reloadData();
    // Scrolled so that row 5 (the giver) is the middle one of three.
    table->setContentOffset(
        Vec2(0.f, table->getViewSize().height - table->getContainer()->getContentSize().height + 4.f * 120.f), false);
    // The offset works out as 360 - 960 + 480 = -120. The view then shows the container from 120
    // to 480: row 4 at the top (360 to 480), row 5 in the middle (240 to 360) and row 6 at the
    // bottom.
    mHarness.step();
    // Rows outside the view may have no cell, so the test takes two that the scrolling has brought
    // in.
    auto* giver = dynamic_cast<LeaderboardTableRow*>(table->cellAtIndex(5));
    auto* idle = dynamic_cast<LeaderboardTableRow*>(table->cellAtIndex(4));
    ASSERT_TRUE(giver && idle);
    ASSERT_TRUE(giver->GetReceiveButton());
    // The shift is in the row's coordinates and is added before the conversion to world space. The
    // result is the latest noted touch, or an empty text if none has been noted so far.
    auto tapAt = [&](LeaderboardTableRow* row, const engine::Node* node, Vec2 shift = Vec2(0.f, 0.f)) {
        const Vec2 world = row->convertToWorldSpace(Centre(node) + shift);
        testsupport::tap(world);
        mHarness.step();
        return source.mvTouched.empty() ? std::string() : source.mvTouched.back();
    };
    EXPECT_EQ(tapAt(giver, giver->GetReceiveButton()), "Giver receive");
    EXPECT_EQ(tapAt(giver, giver->GetAlmanacIcon()), "Giver almanac");
    EXPECT_EQ(tapAt(idle, idle->GetSendButton()), "Idle 4 send");
    EXPECT_EQ(tapAt(idle, idle->GetAlmanacIcon()), "Idle 4 almanac");
    const engine::Rect send = idle->GetSendButton()->getBoundingBox();
    // Half the button's height leads from its centre to its upper edge, and 4 more lead just past
    // it.
    EXPECT_EQ(tapAt(idle, idle->GetSendButton(), Vec2(0.f, send.size.height / 2.f + 4.f)), "Idle 4 none")
        << "just above the button";
    EXPECT_EQ(tapAt(idle, idle->GetCoatOfArms()), "Idle 4 none");

    // The pressed looks while a touch rests on the button, and back when it ends.
    const Vec2 almanac = idle->convertToWorldSpace(Centre(idle->GetAlmanacIcon()));
    // The press is held for a step before it is released, because a tap would be over before the
    // pressed picture could be checked.
    testsupport::touchDown(almanac);
    mHarness.step();
    EXPECT_EQ(idle->GetAlmanacIcon()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("almanac_ico_02.png"));
    testsupport::touchUp(almanac);
    mHarness.step();
    EXPECT_EQ(idle->GetAlmanacIcon()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("almanac_ico_01.png"));
    const Vec2 receive = giver->convertToWorldSpace(Centre(giver->GetReceiveButton()));
    testsupport::touchDown(receive);
    mHarness.step();
    EXPECT_FLOAT_EQ(giver->GetReceiveButton()->getScale(), 0.9f);
    testsupport::touchUp(receive);
    mHarness.step();
    EXPECT_FLOAT_EQ(giver->GetReceiveButton()->getScale(), 1.f);
    // The source is a local of this test, but the table stays in the scene until TearDown. Both
    // links are cut so that the table does not call into a destroyed object.
    table->setDelegate(nullptr);
    table->setDataSource(nullptr);
}

// The hint belongs to one friend's row. As rows are reused, filling the row again must remove the
// hand, or it would point at the almanac of another friend.
TEST_F(LeaderboardRows, TheTutorialHandPointsAtTheAlmanacUntilTheRowIsFilledAgain) {
    const ServerKingdomData other = Kingdom(mvFriends[0], "Aldous", 5, 1);
    LeaderboardTableRow* row = Row(other);
    row->TutorialSuggestOpeningFriendsAlmanac();
    FingerPointer* finger = row->GetTutorialFinger();
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(row->IsSuggesting());
    EXPECT_EQ(finger->getParent(), row);
    EXPECT_EQ(finger->getPosition(), Vec2(690.f, 57.f));
    // The highest possible order, so the hand is drawn above the row's other children.
    EXPECT_EQ(finger->getLocalZOrder(), INT_MAX);
    // The hand starts invisible and must be fully opaque 0.4 later.
    EXPECT_EQ(finger->getOpacity(), 0);
    mHarness.runFor(0.4f);
    EXPECT_EQ(finger->getOpacity(), 255) << "faded in";
    row->setData(1, &other);
    EXPECT_EQ(row->GetTutorialFinger(), nullptr);
    EXPECT_FALSE(row->IsSuggesting());
    int fingers = 0;
    for (engine::Node* child : row->getChildren()) fingers += dynamic_cast<FingerPointer*>(child) != nullptr;
    EXPECT_EQ(fingers, 0);
}

// Compares channel by channel and ignores alpha. The channels become int before the subtraction,
// so 40 - 200 gives -160 and counts as 160. A difference equal to the tolerance still passes.
bool Near(const engine::Color4B& pixel, const engine::Color3B& colour, int tolerance) {
    return std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
           std::abs(pixel.b - colour.b) <= tolerance;
}

// Draws one invite row and five kingdom rows into a single picture and reads pixels back, which
// shows what is really drawn and not just which nodes are visible.
TEST_F(LeaderboardRows, ThePictureShowsTheInviteRowThePlayerAndAFriendInEachCase) {
    Profile::GetInstance()->FriendList = {"a", "b"};
    mpConfig->mfFriendXpBonus = 2.5f;
    mSocial.SetSupported(true);
    Settings::GetInstance()->meCoppaMode = 1;
    presentFrom(mvFriends[0]);
    sendTo(mvFriends[1]);
    // sendTo has used one messenger and this is the second, so one of three is left while the
    // first four rows are filled.
    ASSERT_TRUE(gifts()->scheduleNewAmbassador());
    // The last two records are equal on purpose: the same friend is shown once with a messenger at
    // home and once with all of them out.
    const std::vector<ServerKingdomData> records = {
        Kingdom(mMe, "Me", 12, 340), Kingdom(mvFriends[0], "Aldous", 8, 120), Kingdom(mvFriends[1], "Brienne", 7, 90),
        Kingdom(mvFriends[2], "Cadoc", 100, 40), Kingdom(mvFriends[2], "Cadoc", 100, 40)};
    engine::Node* board = engine::Node::create();
    board->setContentSize(engine::Size(750.f, 130.f + 5 * 120.f));
    scene()->addChild(board);
    mvAdded.push_back(board);
    InviteTableRow* invite = InviteTableRow::create(0);
    // The invite row lies on top, from 600 to 730. Below it the first record gets y = 480 and the
    // fifth y = 0, so the picture reads from top to bottom.
    invite->setPosition(0.f, 5 * 120.f);
    board->addChild(invite);
    std::vector<LeaderboardTableRow*> rows;
    for (size_t i = 0; i < records.size(); ++i) {
        // The remaining messengers leave just before the fifth row is filled. The rows before it
        // keep the look of their own filling, and the player's counter is still expected to read
        // "1/3".
        if (i == 4)
            while (gifts()->scheduleNewAmbassador()) {
            }
        LeaderboardTableRow* row = LeaderboardTableRow::create(static_cast<unsigned>(i + 1));
        row->setData(static_cast<int>(i + 1), &records[i]);
        row->setPosition(0.f, (4.f - static_cast<float>(i)) * 120.f);
        board->addChild(row);
        rows.push_back(row);
    }
    mHarness.runFor(0.1f);
    auto renderer = testsupport::screenshotNode(board, 750, 730, "leaderboard_rows", {232, 218, 190, 255});
    ASSERT_TRUE(renderer);
    // Takes a point in a row's coordinates. Adding the row's position is enough, as the rows are
    // direct children of the board and unscaled.
    auto pixel = [&](const engine::Node* row, float x, float y) {
        const Vec2 at = row->getPosition() + Vec2(x, y);
        return renderer->readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    // The rank bars: the player's darker than the friends'.
    EXPECT_TRUE(Near(pixel(rows[0], 3.f, 42.f), LeaderboardTableRow::kOwnRankColor, 14));
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(Near(pixel(rows[i], 3.f, 42.f), LeaderboardTableRow::kFriendRankColor, 14)) << i;
    // The send button's bar beside its arrow, in colour 2 with a messenger home, else in 9.
    const engine::Color4B free = pixel(rows[3], 622.f, 54.f);
    const engine::Color4B none = pixel(rows[4], 622.f, 54.f);
    EXPECT_TRUE(testsupport::showsFrame(free, "button_02_02.png")) << "colour 2";
    EXPECT_TRUE(testsupport::showsFrame(none, "button_12_02.png")) << "colour 9";
    EXPECT_FALSE(free == none);
    EXPECT_TRUE(testsupport::showsFrame(pixel(rows[3], 595.f, 54.f), "arrow_button.png"));
    // The courier, only where no messenger is home.
    EXPECT_TRUE(testsupport::showsFrame(pixel(rows[4], 523.f, 60.f), "gui_courier_disable.png"));
    EXPECT_FALSE(testsupport::showsFrame(pixel(rows[3], 523.f, 60.f), "gui_courier_disable.png"));
    // The counter's "1/3" in the player's row, in its green.
    GiftMessengerCounter* counter = rows[0]->GetMessengerCounter();
    EXPECT_EQ(counter->GetCountsLabel()->getString(), "1/3");
    int green = 0;
    const engine::Rect counts = counter->GetCountsLabel()->getBoundingBox();
    // The label's box is in the counter's coordinates, and the counter is itself scaled within the
    // row. Each point is therefore multiplied by the counter's scale and added to the counter's
    // lower left corner.
    for (float x = counts.getMinX(); x < counts.getMaxX(); x += 1.f)
        for (float y = counts.getMinY(); y < counts.getMaxY(); y += 1.f) {
            const engine::Color4B c = pixel(rows[0], counter->getBoundingBox().getMinX() + x * counter->getScale(),
                                            counter->getBoundingBox().getMinY() + y * counter->getScale());
            // A range and not one exact colour, since the edges of the letters blend with the
            // background. The check below asks for more than 20 such pixels.
            if (c.g > 120 && c.b < 90 && c.r > 80) ++green;
        }
    EXPECT_GT(green, 20);
    // The receive button's tool.
    SRRewardButton* receive = rows[1]->GetReceiveButton();
    ASSERT_TRUE(receive);
    engine::Node* tool = receive->GetRewardIcon(kRewardDataEntity);
    ASSERT_TRUE(tool);
    // The icon sits inside the button, not directly on the board, so its centre goes through world
    // space to reach the board's coordinates.
    const Vec2 toolCentre = board->convertToNodeSpace(
        tool->convertToWorldSpace(Vec2(tool->getContentSize().width / 2.f, tool->getContentSize().height / 2.f)));
    bool dynamite = false;
    // Tries a grid of 9 by 9 points, 3 apart, around the icon's centre and stops at the first
    // match. The exact centre alone might fall on a part of the picture that cannot be told apart.
    for (int dx = -12; dx <= 12 && !dynamite; dx += 3)
        for (int dy = -12; dy <= 12 && !dynamite; dy += 3)
            dynamite = testsupport::showsFrame(
                renderer->readPixel(static_cast<int>(toolCentre.x) + dx, static_cast<int>(toolCentre.y) + dy),
                "tool_dynamite.png");
    EXPECT_TRUE(dynamite) << "the friend's tool on the receive button";
    // The bonus in its olive, as text pixels.
    const engine::Rect bonus = invite->GetBonusLabel()->getBoundingBox();
    // Counts the pixels close to the bonus colour within the label's box. As the glyphs cover just
    // part of the box and have soft edges, more than 15 are enough.
    int olive = 0;
    for (float x = bonus.getMinX(); x < bonus.getMaxX(); x += 1.f)
        for (float y = bonus.getMinY(); y < bonus.getMaxY(); y += 1.f)
            if (Near(pixel(invite, x, y), engine::Color3B(150, 165, 21), 30)) ++olive;
    EXPECT_GT(olive, 15);
}

}  // namespace
