// The two sign-in popups over a plain main menu: their layout and pictures, the sign-in button's wait for the
// next popup, the pass behind the waiting popup (our Java host layer answers the networks, the loopback game
// server the server step), the close button, and the games service's cloud branches.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/base/JniEnvironment.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "harness/InputHelper.h"
#include "harness/JavaHost.h"
#include "harness/LogCapture.h"
#include "harness/LoopbackGameServer.h"
#include "harness/Screenshot.h"
#include "menus/OptionsTestSupport.h"
#include "online/ServerDataManager.h"
#include "online/ServerManager.h"
#include "platform/cloud/CloudSaveImplementationDirectory.h"
#include "platform/cloud/CloudSaveImplementationLocal.h"
#include "platform/social/FacebookImplementationAndroid.h"
#include "platform/social/LoginToFacebookPopup.h"
#include "platform/social/LoginToPlayGamesPopup.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/LoadingPopup.h"

using engine::JniEnvironment;
using testsupport::JavaHost;

namespace {

// Expected headings are looked up by key, so the picture test compares against the loaded language
// table and not against fixed wording.
std::string text(const std::string& key) { return LocalisationManager::GetInstance()->GetValue(key); }

/// What the popup reported.
struct Outcome {
    // One entry for each call of the result callback, so comparing with a one-element vector
    // checks both the value and that the callback ran exactly once.
    std::vector<bool> results;
    int cancels = 0;
};

// Wires a popup to a scripted Java host and a loopback game server. Tests open a popup through
// openSocial() or openGamesService(), drive it with taps or direct calls, and read what its two
// callbacks left in mOutcome. The server address and the cloud implementation are process-wide, so
// the destructor puts both back for the tests that follow.
class LoginPopupsTest : public optionstest::OptionsTest {
protected:
    LoginPopupsTest() {
        mSocial.SetSupported(true);
        FacebookImplementationAndroid::ResetSharedState();
        JavaHost::SetAnswer("facebook.delay", "0");
        JavaHost::SetAnswer("playgames.delay", "0");
        // Has to be read before the next line replaces it; the destructor restores this value.
        mSavedAddress = ServerManager::GetServerAddress();
        // EXPECT and not ASSERT, because googletest's fatal assertions return from the function
        // and cannot be used in a constructor.
        EXPECT_TRUE(ServerManager::SetServerAddress(mServer.baseUrl()));
    }
    ~LoginPopupsTest() override {
        // The managers go while mServer is still alive, since members are destroyed only after
        // this body ends. The address is put back after the server manager is gone.
        SocialManager::Cleanup();
        ServerManager::Cleanup();
        ServerDataManager::Cleanup();
        ServerManager::SetServerAddress(mSavedAddress);
        CloudSaveManager::GetInstance()->setCloudSave(new CloudSaveImplementationLocal());
    }

    // Opens one popup and returns it, or null when the stack holds none of that type or the object
    // is of another class, so callers assert on the result before using it. Both lambdas capture
    // the fixture, which therefore has to outlive the popup.
    template <typename Popup, typename Data>
    Popup* openLogin(SRPopupType type) {
        EXPECT_TRUE(mpMenu->TryToAddPopup(
            type,
            new Data([this](bool signedIn) { mOutcome.results.push_back(signedIn); }, [this] { ++mOutcome.cancels; }),
            false));
        // Gives the popup 0.6 seconds of frames to finish opening before a test taps it or
        // measures it.
        mHarness->runFor(0.6f);
        return dynamic_cast<Popup*>(mpMenu->GetPopupFromStack(type));
    }
    LoginToFacebookPopup* openSocial() {
        return openLogin<LoginToFacebookPopup, LoginToFacebookPopupData>(kSRPopupTypeLoginToFacebook);
    }
    LoginToPlayGamesPopup* openGamesService() {
        return openLogin<LoginToPlayGamesPopup, LoginToPlayGamesPopupData>(kSRPopupTypeLoginToPlayGames);
    }
    /// Frames with wall time between them, until `done` or ten seconds.
    void stepUntil(const std::function<bool()>& done) {
        // The deadline is only a ceiling: running into it reports nothing, so callers check their
        // condition again afterwards. The condition is tested before the first frame, so one that
        // already holds costs no step.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            mHarness->step();
            // The frame loop can run faster than real time, so this leaves some real time for
            // answers that come from outside it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static int count(const std::string& call) {
        int n = 0;
        // The comparison yields 0 or 1, which is added up. The match is on the whole string, so
        // callers spell out class, method and parentheses.
        for (const std::string& seen : JavaHost::Calls()) n += seen == call;
        return n;
    }
    /// A cloud that is a directory, signed in; `withSave` puts a save container in it.
    CloudSaveImplementationDirectory* cloud(bool withSave) {
        auto* directory = new CloudSaveImplementationDirectory(mHarness->writablePath() + "cloud");
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        // The directory has to be installed before the sign-in on the next line, or that sign-in
        // would reach the previous implementation.
        store->setCloudSave(directory);
        store->authenticateCloud([](bool) {});
        if (withSave) {
            // fopen creates the file but not its folders, so the parent path has to exist first.
            std::filesystem::create_directories(std::filesystem::path(directory->GetCloudSavePath()).parent_path());
            if (FILE* file = std::fopen(directory->GetCloudSavePath().c_str(), "wb")) {
                std::fputs("save", file);
                std::fclose(file);
            }
        }
        // Checks the setup in both directions: a save that could not be written and a leftover
        // from earlier both fail here and not later in a puzzling place.
        EXPECT_EQ(store->isAnySaveAlreadyInCloud(), withSave);
        // The caller gets the same object that the manager now uses, to set its answer delay and
        // move its clock; it must not delete it.
        return directory;
    }

    testsupport::LoopbackGameServer mServer;
    Outcome mOutcome;

private:
    std::string mSavedAddress;
};

/// Pixels of `box` (world points) that differ from `reference` by more than a little.
int inkIn(const engine::SoftwareRenderer& picture, const engine::Rect& box, const engine::Color4B& reference) {
    // World points are used directly as pixel coordinates. The bounds are truncated and the upper
    // ones excluded, so a box from 10.5 to 20.5 covers pixels 10 to 19, and an empty box gives 0.
    int ink = 0;
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
            const engine::Color4B p = picture.readPixel(x, y);
            // Sums the differences of the three colour channels and ignores alpha. Against a
            // reference of 200, 200, 200 a pixel of 180, 170, 160 differs by 20 + 30 + 40 = 90 and
            // is not counted; one step more in a channel is.
            if (std::abs(p.r - reference.r) + std::abs(p.g - reference.g) + std::abs(p.b - reference.b) > 90) ++ink;
        }
    return ink;
}

// Maps two opposite corners into the world, so the scale and position of the parents are included.
// For a rotated node the result would not be its bounding box.
engine::Rect worldBox(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2(0.f, 0.f));
    const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

TEST_F(LoginPopupsTest, PicturesOfBothPopups) {
    struct Case {
        SRPopupType type;
        const char* picture;
        ButtonBGColor color;
        const char* heading;
    };
    for (const Case& c : {Case{kSRPopupTypeLoginToFacebook, "login_social", kButtonBGColor6, "fb_login_h"},
                          Case{kSRPopupTypeLoginToPlayGames, "login_games_service", kButtonBGColor4, "gpgs_login_h"}}) {
        SCOPED_TRACE(c.picture);
        // The two openers return unrelated pointer types as far as the conditional operator is
        // concerned; the casts give both branches the common base.
        SRPopup* popup = c.type == kSRPopupTypeLoginToFacebook ? static_cast<SRPopup*>(openSocial())
                                                               : static_cast<SRPopup*>(openGamesService());
        ASSERT_NE(popup, nullptr);
        const LoginPopupNodes& nodes = c.type == kSRPopupTypeLoginToFacebook
                                           ? static_cast<LoginToFacebookPopup*>(popup)->GetNodes()
                                           : static_cast<LoginToPlayGamesPopup*>(popup)->GetNodes();
        const engine::Size content = nodes.mpContent->getContentSize();
        const engine::Size size = popup->getContentSize();
        // The frame adds 60 to the width and 115 to the height of the content. With a content
        // height of 300 the popup is 415 high and the content sits at y = (415 - 55) / 2 = 180,
        // below the middle, which leaves room for the title row.
        EXPECT_FLOAT_EQ(size.width, content.width + 60.f);
        EXPECT_FLOAT_EQ(size.height, content.height + 115.f);
        EXPECT_EQ(nodes.mpContent->getPosition(), engine::Vec2(size.width / 2.f, (size.height - 55.f) / 2.f));
        EXPECT_FLOAT_EQ(nodes.mpLoginButton->getContentSize().width, 348.f);
        EXPECT_EQ(nodes.mpLoginButton->GetColor(), c.color);
        // The explanation may be as wide as the button, with one point of tolerance.
        EXPECT_LE(nodes.mpTextLabel->getContentSize().width, 348.f + 1.f);
        EXPECT_EQ(nodes.mpHeadingLabel->getString(), text(c.heading));
        EXPECT_EQ(nodes.mpHeadingLabel->getParent(), nodes.mpBackground->GetTopRow());
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        EXPECT_EQ(worldCentre(popup), engine::Vec2(win.width / 2.f, win.height / 2.f));

        auto picture = testsupport::screenshotRunningScene(c.picture);
        ASSERT_NE(picture, nullptr);
        // The heading's letters on the title row, the bar's colour at the button's centre line, the
        // explanation's letters above the button.
        SRScaleBar* row = nodes.mpBackground->GetTopRow();
        const engine::Rect rowBox = worldBox(row);
        // The reference colour is taken 30 points in from the row's left edge at half height, a
        // spot that has to stay free of letters for the count below to mean anything.
        const engine::Color4B rowColour =
            picture->readPixel(static_cast<int>(rowBox.getMinX() + 30.f), static_cast<int>(rowBox.getMidY()));
        EXPECT_GT(inkIn(*picture, worldBox(nodes.mpHeadingLabel), rowColour), 30);
        const engine::Rect button = worldBox(nodes.mpLoginButton);
        const char* end = nullptr;
        const char* middle = nullptr;
        // Fatal on failure, because the frame name filled in here is handed to showsFrame next and
        // would still be null.
        ASSERT_TRUE(GetButtonBGColorFrames(c.color, &end, &middle));
        // Halfway across and 6 points above the lower edge, the sample falls on the bar's middle
        // frame and not on an end piece.
        EXPECT_TRUE(testsupport::showsFrame(
            picture->readPixel(static_cast<int>(button.getMidX()), static_cast<int>(button.getMinY() + 6.f)), middle));
        const engine::Rect textBox = worldBox(nodes.mpTextLabel);
        // World y grows upwards, so the text's lower edge has to lie above the button's upper
        // edge.
        EXPECT_GT(textBox.getMinY(), button.getMaxY());
        // Samples the background 4 pixels left of the text box, outside the letters themselves.
        const engine::Color4B paper =
            picture->readPixel(static_cast<int>(textBox.getMinX()) - 4, static_cast<int>(textBox.getMidY()));
        EXPECT_GT(inkIn(*picture, textBox, paper), 100);
        // The next case needs an empty stack, or its screenshot would show both popups.
        closeAll();
    }
}

TEST_F(LoginPopupsTest, TheSocialSignInRunsBehindTheWaitingPopupAndReportsTheLogIn) {
    JavaHost::SetAnswer("facebook.id", "fb-1");
    JavaHost::SetAnswer("facebook.name", "Fay");
    // The host records the request but does not answer it, so the test decides when the sign-in
    // ends by making the callbacks itself further down.
    JavaHost::SetAnswer("facebook.ui", "never");
    LoginToFacebookPopup* popup = openSocial();
    ASSERT_NE(popup, nullptr);
    const LoginPopupNodes& nodes = popup->GetNodes();
    testsupport::tap(worldCentre(nodes.mpLoginButton));
    EXPECT_FALSE(nodes.mpLoginMenu->isEnabled());
    EXPECT_FALSE(nodes.mpCloseMenu->isEnabled());
    // The click only arms a wait; the request goes out when the next popup reports that it has
    // opened.
    EXPECT_EQ(count("FacebookAppLifecycleListener.loginWithUI()"), 0) << "not before the next popup opened";
    mHarness->runFor(0.6f);
    auto* waiting = dynamic_cast<LoadingPopup*>(mpMenu->GetPopupFromStack(kSRPopupTypeLoading));
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(count("FacebookAppLifecycleListener.loginWithUI()"), 1);

    // Both buttons ignore touches while the pass runs.
    testsupport::tap(worldCentre(nodes.mpCloseButton));
    testsupport::tap(worldCentre(nodes.mpLoginButton));
    mHarness->runFor(0.6f);
    EXPECT_EQ(mOutcome.cancels, 0);
    EXPECT_EQ(count("FacebookAppLifecycleListener.loginWithUI()"), 1);
    EXPECT_EQ(mpMenu->GetPopupFromStack(kSRPopupTypeLoginToFacebook), popup);

    // The host grants the sign-in; the server step signs in with the delivered id.
    JavaHost::SetAnswer("facebook.loggedIn", "true");
    JavaHost::SetAnswer("facebook.authenticated", "true");
    // Delivers name, id and an empty list before the session report, so the id is known by the
    // time the server step starts.
    ASSERT_TRUE(
        JniEnvironment::CallStaticVoidMethod("org/hostlayer/FacebookAppLifecycleListener", "fullyAuthenticated",
                                             "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)V",
                                             {std::string("Fay"), std::string("fb-1"), std::vector<std::string>{}}));
    ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod("org/hostlayer/FacebookAppLifecycleListener",
                                                     "sessionStatusCallback", "(Z)V", {true}));
    stepUntil([&] { return !mOutcome.results.empty(); });
    EXPECT_EQ(mOutcome.results, std::vector<bool>{true});
    EXPECT_EQ(mOutcome.cancels, 0);
    EXPECT_TRUE(ServerManager::GetInstance()->mbAuthenticated);
    const auto received = mServer.received();
    // Fatal, because the next lines index the first request.
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received[0].target, "/v1/user");
    EXPECT_NE(received[0].body.find("fb-1"), std::string::npos) << received[0].body;
    mHarness->runFor(0.6f);
    EXPECT_EQ(mpMenu->GetPopupFromStack(kSRPopupTypeLoginToFacebook), nullptr);
    EXPECT_EQ(mpMenu->GetPopupFromStack(kSRPopupTypeLoading), nullptr);
}

TEST_F(LoginPopupsTest, AnotherPopupOpeningFirstStartsThePassJustTheSame) {
    JavaHost::SetAnswer("facebook.ui", "never");
    LoginToFacebookPopup* popup = openSocial();
    ASSERT_NE(popup, nullptr);
    // Called directly and not tapped, so the event on the next line is the first opening after the
    // click.
    popup->onLoginClicked();
    sendEvent(new VRNEvent("VRNEventType::kVRNEventPopupOpened", kVRNEventPopupOpened));
    EXPECT_EQ(count("FacebookAppLifecycleListener.loginWithUI()"), 1);
    // The popup registers itself as the owner of its callback, which is what allows its
    // destruction to withdraw it.
    EXPECT_TRUE(SocialManager::GetInstance()->hasAuthenticationCallbacks(popup));
    mHarness->runFor(0.6f);  // the waiting popup's own opening
    EXPECT_EQ(count("FacebookAppLifecycleListener.loginWithUI()"), 1) << "the wait ended at the first popup";
}

TEST_F(LoginPopupsTest, TheCloseButtonFirstReportsOnlyTheCancel) {
    for (SRPopupType type : {kSRPopupTypeLoginToFacebook, kSRPopupTypeLoginToPlayGames}) {
        SCOPED_TRACE(type);
        // Both rounds share the fixture's record, so the first round's cancel must not count in
        // the second.
        mOutcome = Outcome();
        SRPopup* popup = type == kSRPopupTypeLoginToFacebook ? static_cast<SRPopup*>(openSocial())
                                                             : static_cast<SRPopup*>(openGamesService());
        ASSERT_NE(popup, nullptr);
        // The tap goes to the position the popup computes for its close button, converted from
        // popup to world coordinates.
        testsupport::tap(popup->convertToWorldSpace(popup->CalculateStandardCloseButtonPosition()));
        mHarness->runFor(0.6f);
        EXPECT_EQ(mOutcome.cancels, 1);
        EXPECT_TRUE(mOutcome.results.empty());
        EXPECT_EQ(mpMenu->GetPopupFromStack(type), nullptr);
        // The sum over both networks is zero only if neither was asked.
        EXPECT_EQ(
            count("FacebookAppLifecycleListener.loginWithUI()") + count("PlayGamesLifecycleListener.loginWithUI()"), 0);
    }
}

TEST_F(LoginPopupsTest, APopupDestroyedBeforeTheEndOfItsPassOrItsWaitHearsNothing) {
    JavaHost::SetAnswer("facebook.ui", "never");
    // Gone while the pass runs: the pass ends without it.
    LoginToFacebookPopup* popup = openSocial();
    ASSERT_NE(popup, nullptr);
    popup->onLoginClicked();
    mHarness->runFor(0.6f);
    ASSERT_EQ(count("FacebookAppLifecycleListener.loginWithUI()"), 1);
    // Destroys the popup while the host still owes its answer; the pointer is dead from here until
    // it is assigned again below.
    closeAll();
    ASSERT_TRUE(JniEnvironment::CallStaticVoidMethod("org/hostlayer/FacebookAppLifecycleListener",
                                                     "sessionStatusCallback", "(Z)V", {false}));
    stepUntil([&] { return !SocialManager::GetInstance()->mbAuthenticationInProgress; });
    // Needed because stepUntil gives up silently after its deadline.
    EXPECT_FALSE(SocialManager::GetInstance()->mbAuthenticationInProgress);
    EXPECT_TRUE(mOutcome.results.empty());

    // Gone before the next popup opened: its wait went with it.
    popup = openSocial();
    ASSERT_NE(popup, nullptr);
    popup->onLoginClicked();
    // No frame has run since the click, so the waiting popup has not finished opening and the wait
    // is still armed when its owner goes.
    mpMenu->RemoveAllPopups();
    mHarness->runFor(0.6f);
    sendEvent(new VRNEvent("VRNEventType::kVRNEventPopupOpened", kVRNEventPopupOpened));
    openSocial();  // another popup opens
    // Still the one call from the first half, after both a hand-made event and a real opening.
    EXPECT_EQ(count("FacebookAppLifecycleListener.loginWithUI()"), 1);
    EXPECT_TRUE(mOutcome.results.empty());
}

/// One games-service sign-in from the popup and where the save ends up.
struct StorageCase {
    // The play() calls below fill these fields by position, so their order matters.
    bool signedIn;
    bool freshStart;
    bool cloudSave;
    int storageBefore;
    bool restarts;
    int storageAfter;
};

class GamesServiceStorageTest : public LoginPopupsTest {
protected:
    // Scripts the host, the cloud and the settings first, then clicks and follows the sign-in to
    // its end. A failed ASSERT leaves only this function, which is enough because each test does
    // nothing after calling it.
    void play(const StorageCase& c) {
        JavaHost::SetAnswer("playgames.ui", c.signedIn ? "true" : "false");
        JavaHost::SetAnswer("playgames.id", "g-1");
        CloudSaveImplementationDirectory* directory = cloud(c.cloudSave);
        // Holds the cloud's answer back so that the popup can be observed while it waits;
        // Advance(2.f) below releases it.
        directory->SetAnswerDelay(2.f);
        Profile::GetInstance()->IsFreshStart = c.freshStart;
        Settings::GetInstance()->meSelectedSaveStorage = c.storageBefore;
        LoginToPlayGamesPopup* popup = openGamesService();
        ASSERT_NE(popup, nullptr);
        // Capturing starts just before the click, so messages from the setup cannot satisfy the
        // checks below.
        testsupport::LogCapture log;
        popup->onLoginClicked();
        mHarness->runFor(0.6f);
        ASSERT_EQ(count("PlayGamesLifecycleListener.loginWithUI()"), 1);
        ASSERT_TRUE(JavaHost::AwaitAnswers());
        // Only this combination waits for the cloud; in the others the result follows from the
        // sign-in alone.
        if (c.signedIn && c.freshStart && c.cloudSave) {
            // Once this message is logged the sign-in has been handled, so a result that is still
            // missing can only be waiting for the cloud.
            stepUntil([&] { return log.contains("IsGPSAuthenticated 1"); });
            mHarness->runFor(1.f);
            EXPECT_TRUE(mOutcome.results.empty()) << "the result waits for the cloud";
            EXPECT_EQ(mpMenu->GetPopupFromStack(kSRPopupTypeLoginToPlayGames), popup);
            directory->Advance(2.f);
        }
        stepUntil([&] { return !mOutcome.results.empty(); });
        EXPECT_EQ(mOutcome.results, std::vector<bool>{c.signedIn});
        EXPECT_TRUE(log.contains(std::string("IsFreshStart ") + (c.freshStart ? "1" : "0")));
        EXPECT_TRUE(log.contains(std::string("IsGPSAuthenticated ") + (c.signedIn ? "1" : "0")));
        if (c.restarts) {
            // After a restart another menu scene is running, so this branch checks the new scene
            // and leaves mpMenu alone.
            MainMenuScene* restarted = stepUntilTheMenuRestarts();
            ASSERT_NE(restarted, nullptr);
            EXPECT_TRUE(restarted->GetLaunchFlag());
        } else {
            mHarness->runFor(0.6f);
            EXPECT_EQ(mpMenu->GetPopupFromStack(kSRPopupTypeLoginToPlayGames), nullptr);
            EXPECT_EQ(mpMenu->GetPopupFromStack(kSRPopupTypeLoading), nullptr);
            EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), mpMenu) << "no restart";
        }
        EXPECT_EQ(Settings::GetInstance()->meSelectedSaveStorage, c.storageAfter);
    }
};

// Fresh start and cloud save would both favour the cloud, so only the refused sign-in explains
// that the storage stays 0.
TEST_F(GamesServiceStorageTest, NotSignedInReportsFalseAndLeavesTheStorage) { play({false, true, true, 0, false, 0}); }

TEST_F(GamesServiceStorageTest, AFreshStartWithACloudSaveWaitsForTheSyncThenRestartsOnTheCloud) {
    play({true, true, true, 0, true, 2});
}

TEST_F(GamesServiceStorageTest, ProgressOnTheDeviceWithACloudSaveStaysOnTheDevice) {
    // The same cloud save as in the test above, but without a fresh start: the storage goes from 0
    // to 1 and the menu keeps running.
    play({true, false, true, 0, false, 1});
}

// With no save in the cloud there is nothing to wait for: the storage goes from 1 to 2 and the
// menu restarts.
TEST_F(GamesServiceStorageTest, NoCloudSaveRestartsWithTheStorageSwitched) { play({true, false, false, 1, true, 2}); }

}  // namespace
