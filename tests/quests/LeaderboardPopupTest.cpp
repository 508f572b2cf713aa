// The friends book against the loopback game server, with our Java host layer's social network and
// games service answering the sign-ins: the modes and their tabs, the quest focused once, 284 at every
// entry into the royal quests, the sign-in statuses and what each page shows, the ping, the social
// network's sign-in offered once per run or at every opening, the callbacks of a book that left the
// stack or was destroyed, the input while the sign-in popup is up, the hints and the close button.
// Rendered as friends_book_leaderboard.png, friends_book_quests.png and friends_book_pages.png.

#include <chrono>
#include <thread>

#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/scene/Menu.h"
#include "harness/JavaHost.h"
#include "harness/SocialServices.h"
#include "platform/social/LoginToFacebookPopup.h"
#include "profile/Settings.h"
#include "quests/GiftMessengerManager.h"
#include "quests/LeaderboardDataSource.h"
#include "quests/LeaderboardPopup.h"
#include "quests/LeaderboardTab.h"
#include "tests/quests/RoyalQuestsTabFixture.h"
#include "ui/PopupTab.h"

namespace {

using namespace royalquesttest;

/// Counts the 284 events.
class EnteredQuests : public VRNEventListener {
public:
    // Counting starts at construction, so a test declares this before it opens the book whose
    // events it wants to count.
    EnteredQuests() { RegisterEvents(); }
    bool HandleEvent(const VRNEvent* event) override {
        if (event->GetType() == kVRNEventEnteredRoyalQuestsTab) {
            ++miCount;
            msName = event->GetName();
        }
        return false;
    }
    void RegisterEvents() override { registerListener(this, kVRNEventEnteredRoyalQuestsTab); }
    int miCount = 0;
    std::string msName;
};

// Opens books through the scene's own factory while a test popup takes the place of the sign-in
// popup. The callbacks the book hands to that popup are caught in mResult and mCancel, so a test
// plays the player's answer by calling them. The mode and the offered flag are static and outlive
// a book, so the fixture saves them and puts them back.
class LeaderboardPopupTest : public RoyalQuestsTabTest {
protected:
    LeaderboardPopupTest() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/tools.plist");
        mSavedMode = LeaderboardPopup::sePreviouslyActiveMode;
        // The flag has to be read before the reset below clears it; the destructor needs the
        // earlier value.
        mSavedOffered = LeaderboardPopup::WasSignInOffered();
        LeaderboardPopup::ResetSignInOffered();
        TimeManager::Create();
        GiftMessengerManager::Create();
        // Stands in for the real sign-in popup. The count goes up for every build, even if the
        // payload is of another type, while the callbacks are taken only from a sign-in payload.
        scene()->mmBuilders[kSRPopupTypeLoginToFacebook] = [this](scenetest::TestScene* s, PopupData* payload) {
            if (auto* login = dynamic_cast<LoginToFacebookPopupData*>(payload)) {
                mResult = login->mResultCallback;
                mCancel = login->mCancelCallback;
            }
            ++miSignInOffers;
            return scenetest::TestPopup::create(s, kSRPopupTypeLoginToFacebook);
        };
        scene()->BuildTestPopupsFor({kSRPopupTypeLoading});
    }
    ~LeaderboardPopupTest() override {
        // The books go first and get 0.2 s to leave, while the managers they may still call exist.
        // The managers are then cleaned up in the reverse of their order of use.
        scene()->RemoveAllPopups();
        Run(0.2f);
        SocialManager::Cleanup();
        GiftMessengerManager::Cleanup();
        TimeManager::Cleanup();
        LeaderboardPopup::sePreviouslyActiveMode = mSavedMode;
        // A flag that was clear at the start is cleared again, so an offer made in one test does
        // not suppress the offer in a later one.
        if (!mSavedOffered) LeaderboardPopup::ResetSignInOffered();
    }

    /// The book through the scene's factory, shown; null when none was built.
    LeaderboardPopup* Open(const std::string& questId = "", bool flag = false) {
        // Without a quest id there is no payload at all, and the flag is dropped with it. With
        // one, the flag travels as the number 1 or 0 beside the id.
        PopupData* payload = questId.empty() ? nullptr : new StringIntData(questId, flag ? 1 : 0);
        scene()->TryToAddPopup(kSRPopupTypeLeaderboard, payload, false);
        auto* book = dynamic_cast<LeaderboardPopup*>(scene()->GetPopupFromStack(kSRPopupTypeLeaderboard));
        Run(0.3f);
        return book;
    }
    /// The book on the stack with the page it shows once signed in, without a sign-in attempt.
    LeaderboardPopup* Signed(const std::string& questId = "", bool flag = false) {
        LeaderboardPopup* book = Open(questId, flag);
        // The book's own attempt could still answer later and replace the page, so its callback is
        // taken away before the status is given by hand. Some tests run without a SocialManager,
        // hence the null check.
        if (SocialManager* social = SocialManager::GetInstance()) social->removeAuthenticationCallback(book);
        if (book) book->HandleSocialStatus(kSocialStatusAll);
        return book;
    }
    static std::string PageText(LeaderboardPopup* book) {
        std::vector<std::string> texts;
        challengetest::CollectTexts(book->GetContent(), &texts);
        // The text counts only if it is the page's single one. No text or several give an empty
        // string, so a comparison with a real message fails instead of matching by chance.
        return texts.size() == 1 ? texts.front() : std::string();
    }
    static bool ShowsHourglass(LeaderboardPopup* book) {
        engine::Node* page = book ? book->GetContent() : nullptr;
        // The loading page is recognised by its shape: one child, an animation, at (375, 270),
        // which is the middle of the 750 by 540 page.
        if (!page || page->getChildrenCount() != 1) return false;
        auto* glass = dynamic_cast<engine::AnimationNode*>(page->getChildren().front());
        return glass && glass->getPosition() == Vec2(375.f, 270.f);
    }

    int mSavedMode = 1;
    bool mSavedOffered = false;
    std::function<void(bool)> mResult;
    std::function<void()> mCancel;
    int miSignInOffers = 0;
};

// ---- modes and tabs ------------------------------------------------------------------------------

TEST_F(LeaderboardPopupTest, TheBookOpensAtTheRememberedModeAndAQuestIdOpensTheRoyalQuests) {
    EnteredQuests entered;
    LeaderboardPopup::sePreviouslyActiveMode = LeaderboardPopup::kModeFriendsLeaderboard;
    LeaderboardPopup* book = Open();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetCurrentMode(), LeaderboardPopup::kModeFriendsLeaderboard);
    // Opening at the friends' page sends no 284, so the count of 1 after ChangeMode comes from the
    // change alone.
    EXPECT_EQ(entered.miCount, 0);
    ASSERT_TRUE(book->ChangeMode(LeaderboardPopup::kModeRoyalQuests));
    EXPECT_EQ(LeaderboardPopup::sePreviouslyActiveMode, LeaderboardPopup::kModeRoyalQuests) << "stored at the change";
    EXPECT_EQ(entered.miCount, 1);
    EXPECT_EQ(entered.msName, "EnteredRoyalQuestsTab");
    scene()->RemoveAllPopups();
    Run(0.2f);

    book = Open();
    EXPECT_EQ(book->GetCurrentMode(), LeaderboardPopup::kModeRoyalQuests) << "the mode shown last";
    // Sets the remembered mode back to the friends' page, so that the next book can open at the
    // royal quests only because of its quest id.
    book->ChangeMode(LeaderboardPopup::kModeFriendsLeaderboard);
    scene()->RemoveAllPopups();
    Run(0.2f);
    book = Open("q-1");
    EXPECT_EQ(book->GetCurrentMode(), LeaderboardPopup::kModeRoyalQuests) << "a quest id, whatever was last";
    EXPECT_EQ(LeaderboardPopup::sePreviouslyActiveMode, LeaderboardPopup::kModeRoyalQuests);
}

TEST_F(LeaderboardPopupTest, TheActiveTabAgainChangesNothingAndTheTabsMoveAndStackByTheirState) {
    EnteredQuests entered;
    LeaderboardPopup::sePreviouslyActiveMode = LeaderboardPopup::kModeFriendsLeaderboard;
    LeaderboardPopup* book = Open();
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->GetTabs().size(), 2u);
    PopupTab* friends = book->GetTabs()[0];
    PopupTab* quests = book->GetTabs()[1];
    EXPECT_EQ(friends->miMode, LeaderboardPopup::kModeFriendsLeaderboard);
    EXPECT_EQ(quests->miMode, LeaderboardPopup::kModeRoyalQuests);
    // The expected places are fractions of the tab's own size, so they hold for a tab picture of
    // another size.
    const float w = friends->getContentSize().width;
    const float h = friends->getContentSize().height;
    EXPECT_FLOAT_EQ(book->GetTabOffset(), 0.65f * w);
    EXPECT_FLOAT_EQ(friends->getPositionY(), 489.28f);
    // The second tab hangs 0.97 of a height below the first, so the two overlap slightly: with a
    // height of 100 it sits at 392.28.
    EXPECT_FLOAT_EQ(quests->getPositionY(), 489.28f - 0.97f * h);
    struct State {
        PopupTab* tab;
        bool active;
    };
    // Checks the three things that must change together: the active tab stands further in, at
    // -0.48 of its width, and above the book at order 1; the other stands at -0.65 and behind it
    // at order -1. With a width of 100 that is -48 and -65.
    auto check = [&](std::initializer_list<State> states) {
        for (const State& s : states) {
            SCOPED_TRACE(s.tab->miMode);
            EXPECT_EQ(s.tab->IsActive(), s.active);
            EXPECT_FLOAT_EQ(s.tab->getPositionX(), (s.active ? -0.48f : -0.65f) * w);
            EXPECT_EQ(s.tab->getLocalZOrder(), s.active ? 1 : -1);
        }
    };
    check({{friends, true}, {quests, false}});
    engine::Node* page = book->GetContent();
    // False means that no change took place. The same page pointer afterwards shows that the page
    // was not rebuilt either.
    EXPECT_FALSE(book->ChangeMode(LeaderboardPopup::kModeFriendsLeaderboard));
    EXPECT_EQ(book->GetContent(), page) << "the page stays";
    check({{friends, true}, {quests, false}});
    // The player's tap on the other tab.
    quests->mCallback(quests->miMode);
    // The tap goes through the tab's callback with the tab's own mode, so this also proves that
    // the book connected its tabs to the mode change.
    EXPECT_EQ(book->GetCurrentMode(), LeaderboardPopup::kModeRoyalQuests);
    check({{friends, false}, {quests, true}});
    EXPECT_EQ(entered.miCount, 1);
    // The mode stays the same here, yet the page is built anew, and it is the building that sends
    // 284.
    book->RefreshWithCurrentMode();
    EXPECT_EQ(entered.miCount, 2) << "a rebuild enters the royal quests again";
    check({{friends, false}, {quests, true}});
}

TEST_F(LeaderboardPopupTest, TheQuestIsFocusedOnceWhenItsTabIsFirstBuilt) {
    std::string id;
    // Only the quest's id is wanted; the tab that came with it is removed so that the book's own
    // tab is the one looked at.
    TabOverALeadersQuest(&id)->removeFromParent();
    // The same quest is opened twice, in two books. The second must focus it again, since the
    // focus is used up per book and not per quest.
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        LeaderboardPopup* book = Signed(id, flag);
        ASSERT_NE(book, nullptr);
        RoyalQuestsTab* tab = book->GetRoyalQuestsTab();
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->GetLastQuestId(), id);
        // The book gives up the id once the tab has it. That is why the rebuild below makes a tab
        // with no quest to focus.
        EXPECT_TRUE(book->GetQuestId().empty()) << "cleared";
        // The hint is looked for only after a second of scene time and the server's answers, so
        // that its absence without the flag is not just a matter of being early.
        Run(1.f);
        Settle();
        EXPECT_EQ(tab->GetHelpBubble() != nullptr, flag) << "the help hint only with the flag";
        book->RefreshWithCurrentMode();
        ASSERT_NE(book->GetRoyalQuestsTab(), nullptr);
        EXPECT_TRUE(book->GetRoyalQuestsTab()->GetLastQuestId().empty()) << "never again in this book";
        book->onCloseClicked();
        Run(0.3f);
        EXPECT_EQ(scene()->GetPopupFromStack(kSRPopupTypeLeaderboard), nullptr);
    }
}

// ---- the sign-in statuses ------------------------------------------------------------------------

TEST_F(LeaderboardPopupTest, EachStatusShowsItsPageOrOffersTheSignIn) {
    testsupport::SocialServices social;
    SocialManager::Create();
    const std::string notResponding = T("hq_servernotresponding");
    struct Case {
        SocialStatus status;
        LeaderboardPopup::ContentState state;
        bool offered;
    };
    // The order of the rows matters. The third offers the sign-in and sets the run's flag, so the
    // fourth, with the same status, goes straight to the tab. The last is a value without a page
    // of its own: the book keeps its hourglass.
    const Case cases[] = {
        {kSocialStatusAll, LeaderboardPopup::kContentTab, false},
        {kSocialStatusServerAndSocial, LeaderboardPopup::kContentTab, false},
        {kSocialStatusServerAndSecondary, LeaderboardPopup::kContentLoading, true},
        {kSocialStatusServerAndSecondary, LeaderboardPopup::kContentTab, false},
        {kSocialStatusSocialAndSecondary, LeaderboardPopup::kContentServerNotResponding, false},
        {kSocialStatusSocialOnly, LeaderboardPopup::kContentServerNotResponding, false},
        {kSocialStatusSecondaryOnly, LeaderboardPopup::kContentServerNotResponding, false},
        {static_cast<SocialStatus>(7), LeaderboardPopup::kContentLoading, false},
    };
    LeaderboardPopup::sePreviouslyActiveMode = LeaderboardPopup::kModeFriendsLeaderboard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The count starts anew for each row, but the offered flag is left alone on purpose, since
        // the fourth row depends on what the third one set.
        miSignInOffers = 0;
        LeaderboardPopup* book = Open();
        ASSERT_NE(book, nullptr);
        // From here on the status given by hand is the only one that reaches the book; its own
        // sign-in attempt can no longer report.
        SocialManager::GetInstance()->removeAuthenticationCallback(book);
        book->HandleSocialStatus(c.status);
        EXPECT_EQ(book->GetContentState(), c.state);
        EXPECT_EQ(miSignInOffers, c.offered ? 1 : 0);
        if (c.state == LeaderboardPopup::kContentLoading) {
            EXPECT_TRUE(ShowsHourglass(book)) << "the page stays";
        }
        if (c.state == LeaderboardPopup::kContentTab) {
            EXPECT_NE(book->GetLeaderboardTab(), nullptr);
        }
        if (c.state == LeaderboardPopup::kContentServerNotResponding) {
            EXPECT_EQ(PageText(book), notResponding);
        }
        scene()->RemoveAllPopups();
        Run(0.2f);
    }
    // Set by the third row and still set after five more books, so the flag belongs to the run and
    // not to a book.
    EXPECT_TRUE(LeaderboardPopup::WasSignInOffered());
}

TEST_F(LeaderboardPopupTest, WithoutTheSocialNetworkStatusTwoGoesStraightToTheTab) {
    // With false the social network is not there to sign in to. The status that offers the sign-in
    // in the test above must then show the tab, and must leave the flag unset.
    testsupport::SocialServices social(false);
    SocialManager::Create();
    LeaderboardPopup* book = Open();
    ASSERT_NE(book, nullptr);
    SocialManager::GetInstance()->removeAuthenticationCallback(book);
    book->HandleSocialStatus(kSocialStatusServerAndSecondary);
    EXPECT_EQ(miSignInOffers, 0);
    EXPECT_EQ(book->GetContentState(), LeaderboardPopup::kContentTab);
    EXPECT_FALSE(LeaderboardPopup::WasSignInOffered());
}

TEST_F(LeaderboardPopupTest, StatusSixPingsAndTheAnswerDecidesThePage) {
    testsupport::SocialServices social;
    SocialManager::Create();
    struct Case {
        const char* what;
        bool serverUp;
        int coppa;
        LeaderboardPopup::ContentState state;
        bool offered;
        const char* text;
    };
    // The first two rows are equal on purpose: the offer after a ping comes at every opening. Mode
    // 2 gets a text instead of the offer although the server answers, and without an answer the
    // offer is not made at all.
    const Case cases[] = {
        {"answered", true, 1, LeaderboardPopup::kContentLoading, true, nullptr},
        {"answered again: offered at every opening", true, 1, LeaderboardPopup::kContentLoading, true, nullptr},
        {"child protection", true, 2, LeaderboardPopup::kContentSignInMissing, false, "hq_nosocialframework_nofb"},
        {"no answer", false, 1, LeaderboardPopup::kContentServerNotResponding, false, "hq_servernotresponding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        miSignInOffers = 0;
        Settings::GetInstance()->meCoppaMode = c.coppa;
        // For the last row the address points at a local port where the test server does not
        // listen, so the ping fails.
        ASSERT_TRUE(ServerManager::SetServerAddress(c.serverUp ? mServer.baseUrl() : "http://127.0.0.1:1"));
        LeaderboardPopup* book = Open();
        ASSERT_NE(book, nullptr);
        SocialManager::GetInstance()->removeAuthenticationCallback(book);
        // Taken after the opening and right before the status, so the requests made while the book
        // opened do not pass for the ping.
        const size_t pings = mServer.receivedCount();
        book->HandleSocialStatus(kSocialStatusNoNetwork);
        Settle();
        Run(0.1f);
        if (c.serverUp) {
            EXPECT_GT(mServer.receivedCount(), pings) << "a forced ping";
        }
        EXPECT_EQ(book->GetContentState(), c.state);
        EXPECT_EQ(miSignInOffers, c.offered ? 1 : 0);
        if (c.text) {
            EXPECT_EQ(PageText(book), T(c.text));
        }
        if (c.offered) {
            // The tabs and the book have separate input switches, and both must be off while the
            // sign-in popup is up.
            EXPECT_FALSE(book->IsTabsInputEnabled());
            EXPECT_FALSE(book->mbInputEnabled);
        }
        scene()->RemoveAllPopups();
        Run(0.2f);
    }
    EXPECT_FALSE(LeaderboardPopup::WasSignInOffered()) << "the ping's offer neither reads nor sets the flag";
    // The settings outlive this test, so the last row's mode is put back to 0.
    Settings::GetInstance()->meCoppaMode = 0;
}

TEST_F(LeaderboardPopupTest, TheSignInPopupsAnswersGiveInputBackAndPickThePage) {
    testsupport::SocialServices social;
    SocialManager::Create();
    struct Case {
        const char* what;
        bool cancel;
        bool facebook;
        int coppa;
        LeaderboardPopup::ContentState state;
        const char* text;
    };
    // Declining and cancelling lead to the same choice: the tab if a network is signed in,
    // otherwise a text. The mode picks the text, so "cancelled, none" gives the first one at 0 and
    // the other at 2.
    const Case cases[] = {
        {"declined, a network signed in", false, true, 0, LeaderboardPopup::kContentTab, nullptr},
        {"declined, none", false, false, 0, LeaderboardPopup::kContentSignInMissing, "hq_nosocialframework_gpgs"},
        {"cancelled, none", true, false, 0, LeaderboardPopup::kContentSignInMissing, "hq_nosocialframework_gpgs"},
        {"cancelled, none, protected", true, false, 2, LeaderboardPopup::kContentSignInMissing,
         "hq_nosocialframework_nofb"},
        {"cancelled, a network", true, true, 0, LeaderboardPopup::kContentTab, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the offer of the first row would stand for the whole run: the second row
        // would go straight to the tab and no callback would be caught.
        LeaderboardPopup::ResetSignInOffered();
        // Cleared so that the assertion below proves that this row's book handed out both
        // callbacks, not an earlier one.
        mResult = nullptr;
        mCancel = nullptr;
        testsupport::SocialServices::SetFacebookSignedIn(c.facebook);
        LeaderboardPopup* book = Open();
        ASSERT_NE(book, nullptr);
        SocialManager::GetInstance()->removeAuthenticationCallback(book);
        book->HandleSocialStatus(kSocialStatusServerAndSecondary);
        ASSERT_TRUE(mResult && mCancel);
        EXPECT_FALSE(book->GetCloseMenu()->isEnabled()) << "no input while the sign-in popup is up";
        // Set only when the popup is already up, so the mode can affect nothing but the page that
        // the answer picks.
        Settings::GetInstance()->meCoppaMode = c.coppa;
        // The popup leaves the stack before its callback runs, the same order as in the sign-in
        // played further down.
        scene()->TryToDestroyPopup(kSRPopupTypeLoginToFacebook);
        Run(0.2f);
        if (c.cancel)
            mCancel();
        else
            mResult(false);
        EXPECT_TRUE(book->mbInputEnabled);
        EXPECT_TRUE(book->GetCloseMenu()->isEnabled());
        EXPECT_EQ(book->GetContentState(), c.state);
        if (c.text) {
            EXPECT_EQ(PageText(book), T(c.text));
        }
        Settings::GetInstance()->meCoppaMode = 0;
        scene()->RemoveAllPopups();
        Run(0.2f);
    }
    testsupport::SocialServices::SetFacebookSignedIn(false);
}

TEST_F(LeaderboardPopupTest, CallbacksOfABookOffTheStackDoNothingAndADestroyedBookIsNeverReached) {
    testsupport::SocialServices social;
    SocialManager::Create();
    // Alive but on no stack: nothing, not even the page.
    LeaderboardPopup* loose = LeaderboardPopup::create(scene(), "", false);
    ASSERT_NE(loose, nullptr);
    // No stack and no parent holds this book, so the test keeps a reference of its own until the
    // release below.
    loose->retain();
    for (SocialStatus status : {kSocialStatusAll, kSocialStatusServerAndSecondary, kSocialStatusSocialOnly})
        loose->HandleSocialStatus(status);
    // Each handler is called in turn on the same book. On the stack they would pick a page, offer
    // the sign-in or set the flag; here the book must still be loading, with no offer and the flag
    // clear.
    loose->HandlePingAnswer(false);
    loose->HandlePingAnswer(true);
    loose->HandleSignInCancel();
    loose->HandleSignInResult(false);
    EXPECT_EQ(loose->GetContentState(), LeaderboardPopup::kContentLoading);
    EXPECT_EQ(miSignInOffers, 0);
    EXPECT_FALSE(LeaderboardPopup::WasSignInOffered());
    loose->release();

    // Destroyed: the callbacks it handed out reach nothing.
    LeaderboardPopup* book = Open();
    ASSERT_NE(book, nullptr);
    SocialManager::GetInstance()->removeAuthenticationCallback(book);
    book->HandleSocialStatus(kSocialStatusServerAndSecondary);
    // The fixture keeps both callbacks longer than the book lives, which is what makes the calls
    // after its removal possible.
    ASSERT_TRUE(mResult && mCancel);
    scene()->RemoveAllPopups();
    Run(0.2f);
    ASSERT_EQ(scene()->GetPopupFromStack(kSRPopupTypeLeaderboard), nullptr);
    // Nothing is compared after these calls. The check is that they return without touching the
    // destroyed book.
    mResult(false);
    mResult(true);
    mCancel();
    Settle();

    // A book destroyed during its own sign-in attempt leaves no callback behind.
    testsupport::JavaHost::SetAnswer("facebook.silent", "never");
    // The silent sign-in is set never to answer, so the attempt is still open when the book is
    // removed and its callback must be taken back by the book itself.
    book = Open();
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(SocialManager::GetInstance()->hasAuthenticationCallbacks(book));
    // Kept as a plain address because the book is gone by the last check; there it serves as a key
    // to look up and is not followed.
    const void* address = book;
    scene()->RemoveAllPopups();
    Run(0.2f);
    EXPECT_FALSE(SocialManager::GetInstance()->hasAuthenticationCallbacks(address));
}

TEST_F(LeaderboardPopupTest, AFreshPlayerSignsInNowhereTheServerAnswersAndTheBookOffersTheSocialNetwork) {
    testsupport::SocialServices social;
    // With no delay on either service, the wait below is for the threads alone.
    testsupport::JavaHost::SetAnswer("facebook.delay", "0");
    testsupport::JavaHost::SetAnswer("playgames.delay", "0");
    SocialManager::Create();
    LeaderboardPopup* book = Open();
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(ShowsHourglass(book)) << "loading while the attempt runs";
    // The social networks answer on the JVM's threads: each step leaves them real time to do so, as
    // a loaded machine may need.
    for (int i = 0; i < 50 && miSignInOffers == 0; ++i) {
        // At most 50 rounds, so at least one second of real time and 5 seconds of scene time
        // before giving up; the first offer ends the loop early.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Settle();
        Run(0.1f);
    }
    EXPECT_EQ(miSignInOffers, 1);
    // An offer with the flag still clear is the one made after a ping. The offer at status two
    // would have set it.
    EXPECT_FALSE(LeaderboardPopup::WasSignInOffered());
    EXPECT_FALSE(book->IsTabsInputEnabled());
}

// The book's own sign-in popup, as the player taps it for the first time: the social network
// answers through the real bridge, the one sign-in reaches the loopback server with the network's
// id, and the book shows its tab. A second sign-in sends nothing again.
TEST_F(LeaderboardPopupTest, TheFirstSignInFromTheBookReachesTheServerOnceAndShowsTheTab) {
    testsupport::SocialServices social;
    for (const char* key : {"facebook.delay", "playgames.delay"}) testsupport::JavaHost::SetAnswer(key, "0");
    // This id is looked for again in the body of the sign-in request, which ties the request to
    // the network's answer.
    testsupport::JavaHost::SetAnswer("facebook.id", "fb-book");
    testsupport::JavaHost::SetAnswer("facebook.name", "Bea");
    testsupport::JavaHost::SetAnswer("facebook.friends", "fb-f1,fb-f2");
    // An empty id makes this a player the server does not know yet. The check after the sign-in
    // expects it to be filled.
    mpCache->setUserID(std::string());
    SocialManager::Create();
    LeaderboardPopup* book = Open();
    ASSERT_NE(book, nullptr);
    // Waits for a condition and not for a fixed time, but gives up after 50 rounds, so a missing
    // answer fails the assertion that follows instead of hanging the test.
    const auto settleHost = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 50 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Settle();
            Run(0.1f);
        }
    };
    settleHost([&] { return miSignInOffers > 0; });
    ASSERT_EQ(miSignInOffers, 1);
    ASSERT_TRUE(mResult);
    // What the sign-in popup does at its button's tap.
    const auto signIn = [&] {
        // Its address is the key under which the callback is registered, so it is distinct from
        // the book's key and the two can be removed separately.
        int token = 0;
        bool answered = false;
        // Registered before the sign-in starts, so that even an immediate answer is not missed.
        SocialManager::GetInstance()->addAuthenticationCallback(&token, [&](SocialStatus) {
            answered = true;
            scene()->TryToDestroyPopup(kSRPopupTypeLoginToFacebook);
            if (mResult) mResult(SocialManager::isFacebookAuthenticated());
        });
        SocialManager::GetInstance()->performFacebookServerAuthentication(false);
        settleHost([&] { return answered; });
        // The callback refers to locals of this function. It has to go before the return, also
        // when the wait ended without an answer.
        SocialManager::GetInstance()->removeAuthenticationCallback(&token);
        Settle();
        return answered;
    };
    // A sign-in names no server id yet; an update of a signed-in player does.
    const auto signInRequests = [&](size_t from) {
        // Looks only at requests from the given index on. With 7 received before the sign-in, the
        // scan starts at index 7 and the traffic of the opening stays out.
        std::vector<std::string> bodies;
        const std::vector<testsupport::HttpExchange> received = mServer.received();
        for (size_t i = from; i < received.size(); ++i)
            if (received[i].target == "/v1/user" && received[i].body.find("\"UserID\"") == std::string::npos)
                bodies.push_back(received[i].body);
        return bodies;
    };
    size_t before = mServer.receivedCount();
    ASSERT_TRUE(signIn());
    const std::vector<std::string> first = signInRequests(before);
    ASSERT_EQ(first.size(), 1u) << "one sign-in";
    EXPECT_NE(first[0].find("fb-book"), std::string::npos) << first[0];
    EXPECT_FALSE(mpCache->getUserID().empty()) << "signed in on the server";
    EXPECT_EQ(book->GetContentState(), LeaderboardPopup::kContentTab);

    before = mServer.receivedCount();
    // Whether this one is answered is not checked: what matters is that no further sign-in request
    // leaves and that the page stays.
    signIn();
    EXPECT_TRUE(signInRequests(before).empty()) << "nothing sent twice";
    EXPECT_EQ(book->GetContentState(), LeaderboardPopup::kContentTab);
}

// ---- closing and hints ---------------------------------------------------------------------------

TEST_F(LeaderboardPopupTest, HintsReachOnlyThePageOfTheirModeThatIsThere) {
    // The almanac hint needs a row to point at. So a user is added on the server, given a kingdom,
    // made the only friend and fetched into the leaderboard, with a Settle after each request
    // because the next step builds on its answer.
    ServerKingdomData kingdom;
    kingdom.UserID = mServer.addUser("", "", "g-ansel", "Ansel");
    kingdom.Name = "Ansel";
    kingdom.Level = 9;
    kingdom.KingdomLevel = 2;
    kingdom.Score = 10;
    kingdom.KingdomName = "Anseldale";
    kingdom.CrestDescription = {"200,40,40", "coat_srlogo.png", "40,40,200"};
    ServerManager::GetInstance()->queryUpdateKingdomData(kingdom, [](ServerResponseData*) {});
    Settle();
    mpCache->mvFriendsIDs = {kingdom.UserID};
    mpCache->refreshDataLeaderboards(true, nullptr);
    Settle();
    LeaderboardPopup::sePreviouslyActiveMode = LeaderboardPopup::kModeFriendsLeaderboard;
    LeaderboardPopup* book = Open();
    ASSERT_NE(book, nullptr);
    book->TutorialSuggestOpeningFriendsAlmanac();  // the hourglass: nothing to hint at
    book->StopSuggesting();
    // With the manager gone no sign-in answer can replace the page during the checks, and the book
    // must show its tab for this status without it.
    SocialManager::Cleanup();
    book->HandleSocialStatus(kSocialStatusAll);
    LeaderboardTab* friends = book->GetLeaderboardTab();
    ASSERT_NE(friends, nullptr);
    book->TutorialSuggestStartingRoyalQuest();
    // The value -1 stands for no suggested row. The royal quests' hint must not reach the friends'
    // page, though the call itself is allowed there.
    EXPECT_EQ(friends->GetDataSource()->GetSuggestedRow(), -1) << "not the royal quests' hint";
    book->TutorialSuggestOpeningFriendsAlmanac();
    EXPECT_NE(friends->GetDataSource()->GetSuggestedRow(), -1);
    book->StopSuggesting();
    EXPECT_EQ(friends->GetDataSource()->GetSuggestedRow(), -1);
    book->TutorialSuggestOpeningFriendsAlmanac();
    book->RefreshWithCurrentMode();
    // The tab is asked for again because the rebuild replaced the page; the earlier friends
    // pointer belongs to the old one.
    EXPECT_EQ(book->GetLeaderboardTab()->GetDataSource()->GetSuggestedRow(), -1) << "a new page starts without it";
}

TEST_F(LeaderboardPopupTest, TheCloseButtonEndsTheBookAndTheEventsItHeard) {
    LeaderboardPopup* book = Open();
    ASSERT_NE(book, nullptr);
    // A null event must be tolerated and answered with false.
    EXPECT_FALSE(book->HandleEvent(nullptr));
    // The ping is answered before the book closes, so the close is tested on a book that has
    // already used the server.
    book->Ping();
    Settle();
    book->onCloseClicked();
    Run(0.3f);
    EXPECT_EQ(scene()->GetPopupFromStack(kSRPopupTypeLeaderboard), nullptr);
    // Sent when the book is already gone. If it were still registered as a listener, the event
    // would reach a destroyed object.
    sendEvent(new VRNEvent("VRNEventServerTimeRefreshed", kVRNEventServerTimeRefreshed, new VRNEventData<bool>(true)));
}

// ---- pictures ------------------------------------------------------------------------------------

TEST_F(LeaderboardPopupTest, ThePicturesShowTheBookWhereTheSceneCentresItWithTheActiveTabOut) {
    FriendsQuests(1);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    for (auto [mode, name] : {std::pair{LeaderboardPopup::kModeFriendsLeaderboard, "friends_book_leaderboard"},
                              std::pair{LeaderboardPopup::kModeRoyalQuests, "friends_book_quests"}}) {
        SCOPED_TRACE(name);
        LeaderboardPopup::sePreviouslyActiveMode = mode;
        LeaderboardPopup* book = Signed();
        ASSERT_NE(book, nullptr);
        Settle();
        Run(0.5f);
        const float o = book->GetTabOffset();
        EXPECT_EQ(book->getAnchorPoint(), Vec2(0.5f, 0.5f));
        // The active and inactive tabs stick out on the left, so the book is moved right by half
        // the tab offset, and down by as much. In a window 1000 wide with an offset of 60 its
        // centre is at x = 530.
        EXPECT_EQ(book->getPosition(), Vec2(win.width / 2.f + o / 2.f, win.height / 2.f - o / 2.f));
        EXPECT_EQ(book->getContentSize(), engine::Size(816.f, 556.f));
        ASSERT_NE(book->GetContent(), nullptr);
        EXPECT_EQ(book->GetContent()->getPosition(), Vec2(30.f, 12.f));
        EXPECT_EQ(book->GetContent()->getContentSize(), engine::Size(750.f, 540.f));
        auto renderer = testsupport::screenshotRunningScene(name);
        ASSERT_TRUE(renderer);
        for (PopupTab* tab : book->GetTabs()) {
            SCOPED_TRACE(tab->miMode);
            const bool active = tab->miMode == mode;
            EXPECT_FLOAT_EQ(tab->getPositionX(), (active ? -0.48f : -0.65f) * tab->getContentSize().width);
            // The tab's icon shows its own colour out of the book.
            const engine::Rect box = tab->GetIcon()->getBoundingBox();
            // Each mode has its own icon frame. Taking the wrong one would make the pixel count
            // below fail even if the tabs stood in the right places.
            const char* frame =
                tab->miMode == LeaderboardPopup::kModeRoyalQuests ? "book_tab_icon_07.png" : "book_tab_icon_08.png";
            int shown = 0;
            // Walks the icon's box in steps of one unit. The box is in the tab's coordinates, so
            // each point is turned into world coordinates before the picture is read there. More
            // than 100 matching pixels are enough, since parts may be covered or blended.
            for (float x = box.getMinX(); x < box.getMaxX(); x += 1.f)
                for (float y = box.getMinY(); y < box.getMaxY(); y += 1.f) {
                    const Vec2 at = tab->convertToWorldSpace(Vec2(x, y));
                    shown += testsupport::showsFrame(
                                 renderer->readPixel(static_cast<int>(at.x), static_cast<int>(at.y)), frame)
                                 ? 1
                                 : 0;
                }
            EXPECT_GT(shown, 100);
        }
        // The book's left edge lies right of the inactive tab's left end.
        const Vec2 corner = book->convertToWorldSpace(Vec2(0.f, 0.f));
        // 408 is half the book's width of 816, and the book is anchored at its centre. With the
        // window 1000 wide and an offset of 60, the left edge is at 530 - 408 = 122.
        EXPECT_NEAR(corner.x, win.width / 2.f + o / 2.f - 408.f, 0.5f);
        scene()->RemoveAllPopups();
        Run(0.2f);
    }
}

TEST_F(LeaderboardPopupTest, ThePagesPictureShowsTheThreeTextsAndTheHourglass) {
    testsupport::SocialServices social;
    SocialManager::Create();
    struct Page {
        const char* key;
        int coppa;
        LeaderboardPopup::ContentState state;
    };
    // The row with a null key is left as created, which gives the hourglass. The others are
    // brought to their page through the same handlers that the callbacks use.
    const Page pages[] = {
        {"hq_nosocialframework_gpgs", 0, LeaderboardPopup::kContentSignInMissing},
        {"hq_nosocialframework_nofb", 2, LeaderboardPopup::kContentSignInMissing},
        {"hq_servernotresponding", 0, LeaderboardPopup::kContentServerNotResponding},
        {nullptr, 0, LeaderboardPopup::kContentLoading},
    };
    // Four pages side by side in one picture, each in a book of its own.
    engine::Node* sheet = engine::Node::create();
    // Each slot is 760 wide for a page of 750, which leaves a gap of 10 between neighbours.
    sheet->setContentSize(engine::Size(4.f * 760.f, 560.f));
    scene()->addChild(sheet, 100);
    std::vector<LeaderboardPopup*> books;
    for (const Page& page : pages) {
        Settings::GetInstance()->meCoppaMode = page.coppa;
        LeaderboardPopup* book = LeaderboardPopup::create(scene(), "", false);
        ASSERT_NE(book, nullptr);
        books.push_back(book);
        // What the callbacks would set, on a book that is not on a stack.
        if (page.state == LeaderboardPopup::kContentServerNotResponding) {
            // The handlers do nothing for a book off the stack, so it has to be pushed before the
            // status is given.
            scenetest::PushShown(scene(), book);
            SocialManager::GetInstance()->removeAuthenticationCallback(book);
            book->HandleSocialStatus(kSocialStatusSocialOnly);
        } else if (page.key) {
            scenetest::PushShown(scene(), book);
            SocialManager::GetInstance()->removeAuthenticationCallback(book);
            // No network is signed in here, so cancelling leads to the sign-in text, and the mode
            // set above picks which of the two.
            book->HandleSignInCancel();
        }
        ASSERT_EQ(book->GetContentState(), page.state);
        if (page.key) {
            EXPECT_EQ(PageText(book), T(page.key));
        }
        engine::Node* content = book->GetContent();
        ASSERT_NE(content, nullptr);
        // Held across the move: removing the page from the book drops the book's reference, and
        // without this one the page could be destroyed before the sheet takes it.
        content->retain();
        content->removeFromParent();
        // The book was already added to the list, so its size less one is the slot: the pages
        // stand at 0, 760, 1520 and 2280.
        content->setPosition(static_cast<float>(books.size() - 1) * 760.f, 10.f);
        sheet->addChild(content);
        content->release();
        // The page now belongs to the sheet and outlasts its book. From here the list serves only
        // for its size; its pointers are not used again.
        scene()->RemoveAllPopups();
        Run(0.1f);
    }
    Settings::GetInstance()->meCoppaMode = 0;
    Run(0.3f);
    // The background colour is passed in here and compared again below, where a pixel that differs
    // from it counts as drawn. The two places must agree.
    auto renderer = testsupport::screenshotNode(sheet, 4 * 760, 560, "friends_book_pages", {236, 222, 196, 255});
    ASSERT_TRUE(renderer);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        engine::Node* content = sheet->getChildren()[i];
        // Taking away the sheet's own origin turns the page's centre from world coordinates into
        // those of the picture, which begins at the sheet's corner.
        const Vec2 centre = challengetest::WorldCentre(content) - sheet->convertToWorldSpace(Vec2(0.f, 0.f));
        int text = 0, other = 0;
        // Reads a window of 301 by 41 pixels around the centre. The text colour has to match
        // exactly, so softened letter edges do not count, and more than 20 full pixels are enough.
        // The hourglass has no single colour, so there everything unlike the background counts.
        for (int dx = -150; dx <= 150; ++dx)
            for (int dy = -20; dy <= 20; ++dy) {
                const engine::Color4B p =
                    renderer->readPixel(static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy);
                if (p.r == 110 && p.g == 77 && p.b == 56) ++text;
                if (p.r != 236 || p.g != 222 || p.b != 196) ++other;
            }
        if (pages[i].key)
            EXPECT_GT(text, 20) << "the page's text in its colour at the centre";
        else
            EXPECT_GT(other, 100) << "the hourglass at the centre";
    }
    sheet->removeFromParent();
}

}  // namespace
