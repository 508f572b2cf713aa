// The daily-reward calendar through the scene's factory: the shown week and its day cells, the
// claim of a plain day and of a special prize, the next week sliding in, the special prize taken
// across cycles and a restart, the calendars it cannot show, the tooltip, and its pictures
// daily_reward.png and daily_reward_slide.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "almanac/PuzzleDiscoveryPopup.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "data/DailyRewardDefinition.h"
#include "data/DataFile.h"
#include "data/PuzzleDefinition.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/LogCapture.h"
#include "harness/SampleGameData.h"
#include "harness/Screenshot.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/CloudSaveManager.h"
#include "profile/DailyRewardsManager.h"
#include "profile/Profile.h"
#include "shop/DailyRewardPopup.h"
#include "tests/core/SceneTestSupport.h"
#include "ui/EntityBubble.h"
#include "ui/SRRewardButton.h"

namespace {

using engine::Vec2;

constexpr int kTile = 3;  // flower, a tile the sample world knows
// Column order for the rows that PlainCalendar writes and Calendar prepends this line to. An
// alternative of -1 stands for a day without a special prize.
constexpr const char* kHeader = "id,day,alternative,currency,amount,icon\n";

/// Days 1 to `days`, each paying 100 x its day number in coins; `special` (a day number) offers `tile`.
std::string PlainCalendar(int days, int special = -1, int tile = kTile) {
    // The day number goes into both the id and the day column, so a special prize's id equals its
    // day. PlainCalendar(10, 9) makes row nine "9,9,3,1,900,daily_reward_coins_01". The default
    // special of -1 matches no day, since days start at 1.
    std::string rows;
    for (int day = 1; day <= days; ++day)
        rows += std::to_string(day) + "," + std::to_string(day) + "," + std::to_string(day == special ? tile : -1) +
                ",1," + std::to_string(100 * day) + ",daily_reward_coins_01\n";
    return rows;
}

// Searches the node itself and then its subtree depth first, stopping at the first sprite that
// shows the frame. The node must not be null. A frame name the cache doesn't hold finds nothing,
// so the atlases have to be loaded first.
bool HasFrame(engine::Node* node, const char* frame) {
    engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node); sprite && wanted && sprite->isFrameDisplayed(wanted))
        return true;
    for (engine::Node* child : node->getChildren())
        if (HasFrame(child, frame)) return true;
    return false;
}

bool HasMenu(engine::Node* node) {
    if (dynamic_cast<engine::Menu*>(node)) return true;
    for (engine::Node* child : node->getChildren())
        if (HasMenu(child)) return true;
    return false;
}

/// A day cell's look: T today with its claim, L locked, C checked, t today without a claim.
char StateOf(engine::Node* cell) {
    // Today's cell has one of two backgrounds: daily_bg_05.png on a plain day, daily_bg_03.png on
    // a day whose special prize is still to be had.
    const bool today = HasFrame(cell, "daily_bg_05.png") || HasFrame(cell, "daily_bg_03.png");
    // The menu is looked for first because a claim button settles the answer by itself. The
    // background matters only for a checked cell, where it separates a claimed today from an
    // earlier day.
    if (HasMenu(cell)) return 'T';
    if (HasFrame(cell, "gui_lock.png")) return 'L';
    if (HasFrame(cell, "gui_almanac_check_sign.png")) return today ? 't' : 'C';
    return '?';
}

// What Read finds in a week node. Index i means the same day in all four members as long as the
// week holds one label for each cell. The cell pointers are borrowed from the scene, so a Week
// must not be used after its popup is gone.
struct Week {
    std::vector<engine::Node*> cells;
    std::vector<std::string> labels;
    std::vector<engine::Color3B> colours;
    std::string states;
};

Week Read(engine::Node* week) {
    Week out;
    // Walks direct children only: a label is a day's caption and anything else counts as a cell.
    // Labels inside a cell are therefore not mistaken for captions, and the order of the children
    // becomes the order of the days.
    for (engine::Node* child : week->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            out.labels.push_back(label->getString());
            out.colours.push_back(label->getColor());
        } else {
            out.cells.push_back(child);
            out.states += StateOf(child);
        }
    }
    return out;
}

// Builds a fresh scene, save, configuration and profile for a case. A test sets its calendar with
// Calendar, shows it with Open, and then drives the popup through Claim or Touch. Tests that loop
// over cases call TearDown and SetUp themselves where state would carry over.
class DailyRewardPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Loading::sbSaveInitialized = true;
        mpFixture = std::make_unique<scenetest::SceneFixture>();
        // The save must be gone before Profile::Create below, which takes up what is stored: a
        // special prize recorded by an earlier case would otherwise still count as taken.
        CloudSaveManager::GetInstance()->deleteWholeSave();
        LocalisationManager::Create();
        mpConfig = Config::Create();
        // The sample world without its calendar: each case loads its own.
        for (const Config::LoaderStep& step : Config::GetStaticLoadOrder())
            if (step.mpLoad && std::string(step.mpName) != "LoadDailyRewardDefinitions") (mpConfig->*step.mpLoad)();
        mpConfig->LoadDynamicConfigs();
        Profile::Create();
        auto* frames = engine::SpriteFrameCache::getInstance();
        for (const char* atlas : {"Atlases/gui.plist", "Atlases/puzzles.plist", "Atlases/Animations_Puzzles.plist"})
            frames->addSpriteFramesWithFile(atlas);
        // Starting from zero lets the claim tests compare Gold with the day's exact amount.
        profile()->Gold = 0;
    }
    void TearDown() override {
        // One last frame of zero length runs while the configuration, the profile and the scene
        // still exist. The game data goes next and the scene fixture after it.
        harness().step(0.f);
        testsupport::UnloadSampleGameData();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        mpFixture.reset();
        Loading::sbSaveInitialized = false;
    }

    static Profile* profile() { return Profile::GetInstance(); }
    static DailyRewardsManager& rewards() { return *profile()->DailyRewards; }
    scenetest::TestScene* scene() const { return mpFixture->scene(); }
    testsupport::EngineHarness& harness() { return mpFixture->harness(); }

    void Calendar(const std::string& rows) {
        // The rows go through the regular loader that SetUp left out, so a test has to call this
        // before Open.
        DataFile file("Config/daily_rewards.csv", kHeader + rows, CellRule::kCollapseRuns);
        mpConfig->LoadDailyRewardDefinitions(file);
    }
    /// The scene's answer to 308 on the given day, shown.
    DailyRewardPopup* Open(int todayIndex) {
        // The visible day counts from 0 while the calendar's day column counts from 1: Open(3)
        // shows Day 4, which pays 400 in a plain calendar.
        rewards().DailyRewardVisibleDay = todayIndex;
        // Raised so that a test can tell a claim, which clears it, from a calendar that could not
        // be shown, which leaves it up.
        rewards().DailyRewardReady = true;
        sendEvent(new VRNEvent("Show daily reward popup", kVRNEventShowDailyRewardPopup));
        // Half a second is enough for the book's pop-up animation, which has settled after 0.3 s.
        harness().runFor(0.5f);
        return Shown();
    }
    // Null when no daily-reward popup is on the scene's stack, which is how the tests recognise
    // that it has closed or was never built.
    DailyRewardPopup* Shown() const {
        return dynamic_cast<DailyRewardPopup*>(scene()->GetPopupFromStack(kSRPopupTypeDailyReward));
    }
    // Activates the button's menu item directly, with no touch involved. The ASSERT leaves only
    // this helper when there is no button; the calling test carries on.
    static void Claim(DailyRewardPopup* popup) {
        auto* claim = dynamic_cast<engine::MenuItem*>(popup->GetClaimButton());
        ASSERT_NE(claim, nullptr);
        claim->activate();
    }
    /// A touch at a world point, as the dispatcher hands it to the popup.
    static bool Touch(DailyRewardPopup* popup, Vec2 world) {
        engine::Touch touch;
        // A touch carries view coordinates, so the world point is converted first. The result
        // tells whether the popup swallowed the touch.
        const Vec2 view = engine::Director::getInstance()->convertToUI(world);
        touch.setTouchInfo(0, view.x, view.y);
        return popup->onTouchBegan(&touch, nullptr);
    }

    std::unique_ptr<scenetest::SceneFixture> mpFixture;
    // Borrowed from Config::Create and set anew by each SetUp; tests also reach the puzzle
    // definitions through it.
    Config* mpConfig = nullptr;
};

// ---- the shown week ---------------------------------------------------------------------------

struct WeekCase {
    // Becomes the suffix of the generated test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    int days;
    // Counted from 0, as Open takes it.
    int today;
    std::vector<std::string> labels;
    // One StateOf letter for each cell from left to right. The position of the T also tells the
    // test which cell must have today's colours and frames.
    const char* states;
};

// GoogleTest finds this by name and prints the case's name in its messages in place of the
// struct's raw bytes.
void PrintTo(const WeekCase& c, std::ostream* os) { *os << c.name; }

class DailyRewardWeekTest : public DailyRewardPopupTest, public ::testing::WithParamInterface<WeekCase> {};

TEST_P(DailyRewardWeekTest, ShowsFiveDaysFromTheWeekStartWithTodayHighlighted) {
    const WeekCase& c = GetParam();
    Calendar(PlainCalendar(c.days));
    DailyRewardPopup* popup = Open(c.today);
    ASSERT_NE(popup, nullptr);
    const Week week = Read(popup->GetWeekNode());
    EXPECT_EQ(week.labels, c.labels);
    EXPECT_EQ(week.states, c.states);
    for (size_t i = 0; i < week.labels.size(); ++i) {
        const bool today = c.states[i] == 'T';
        EXPECT_EQ(week.colours[i], today ? engine::Color3B(110, 77, 56) : engine::Color3B(140, 104, 78)) << i;
        EXPECT_EQ(HasFrame(week.cells[i], "daily_bg_05.png"), today) << i;
        EXPECT_EQ(HasFrame(week.cells[i], "daily_border_01.png"), !today) << i;
    }
    // Four steps of 162 and a last cell of 150 make 798, with no gap after the fifth cell.
    EXPECT_FLOAT_EQ(popup->GetWeekNode()->getContentSize().width, 798.f);
    for (size_t i = 0; i < week.cells.size(); ++i)
        EXPECT_FLOAT_EQ(week.cells[i]->getPositionX(), 162.f * static_cast<float>(i)) << i;
    EXPECT_EQ(popup->GetDayCount(), c.days);
    EXPECT_NE(popup->GetClaimMenu(), nullptr);
}

// Weeks start at every fifth index. Index 7 of ten gives 7 - 7 % 5 = 5, so the week opens with Day
// 6 and today is its third cell. Index 5 of seven also starts at Day 6, runs out after Day 7 and
// goes on with Days 1 to 3, which are checked because they lie before today.
INSTANTIATE_TEST_SUITE_P(
    Weeks, DailyRewardWeekTest,
    ::testing::Values(WeekCase{"first_day", 10, 0, {"Day 1", "Day 2", "Day 3", "Day 4", "Day 5"}, "TLLLL"},
                      WeekCase{"eighth_of_ten", 10, 7, {"Day 6", "Day 7", "Day 8", "Day 9", "Day 10"}, "CCTLL"},
                      WeekCase{"sixth_of_seven_wraps", 7, 5, {"Day 6", "Day 7", "Day 1", "Day 2", "Day 3"}, "TLCCC"}),
    [](const ::testing::TestParamInfo<WeekCase>& info) { return std::string(info.param.name); });

TEST_F(DailyRewardPopupTest, TheBookPopsUpFromASmallScaleAndTheRibbonEndsPlay) {
    Calendar(PlainCalendar(10));
    rewards().DailyRewardVisibleDay = 0;
    // Goes to the scene directly and not through Open, whose half second would run past the
    // animation this test has to watch.
    ASSERT_TRUE(scene()->TryToAddPopup(kSRPopupTypeDailyReward, nullptr, true));
    DailyRewardPopup* popup = Shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.f) << "the popup node keeps its scale";
    EXPECT_TRUE(popup->mbUsesShadow);
    // A frame of zero length comes first, so that the 0.1 s below are counted from a frame that
    // has already run.
    harness().step(0.f);
    harness().runFor(0.1f);
    // The book overshoots its full size before it settles, and the popup node around it stays at
    // 1. A check of the popup's own scale would miss the animation.
    EXPECT_GT(popup->GetBook()->getScale(), 1.f) << "past full size at 0.1 s";
    harness().runFor(0.2f);
    EXPECT_FLOAT_EQ(popup->GetBook()->getScale(), 1.f);
    ASSERT_NE(popup->GetLeftRibbon(), nullptr);
    EXPECT_TRUE(popup->GetLeftRibbon()->isVisible());
    EXPECT_TRUE(popup->GetRightRibbon()->isVisible());
    EXPECT_TRUE(popup->GetLeftRibbon()->isFlippedX());

    // Shown at once (no show action), the book stands at full size all the same.
    scene()->TryToDestroyPopup(kSRPopupTypeDailyReward);
    harness().runFor(0.3f);
    DailyRewardPopup* atOnce = DailyRewardPopup::create(scene());
    ASSERT_NE(atOnce, nullptr);
    scenetest::PushShown(scene(), atOnce);
    EXPECT_FLOAT_EQ(atOnce->GetBook()->getScale(), 1.f);
}

TEST_F(DailyRewardPopupTest, TheBookIsTallerOnlyWhileASpecialPrizeIsLeft) {
    struct Case {
        const char* name;
        bool taken;
        float height;
        bool line;
    };
    // The special prize is on Day 9 and today is Day 2, so the taller book depends on a prize left
    // in the calendar, not on today's reward.
    Calendar(PlainCalendar(10, 9));
    // The order matters: the taken id stays in the profile, so the case with the prize left has to
    // run first. The heights differ by 75, the band that holds the prize's line.
    for (const Case& c : {Case{"left", false, 557.f, true}, Case{"taken", true, 482.f, false}}) {
        SCOPED_TRACE(c.name);
        // Takes the reward's id, which PlainCalendar makes equal to its day.
        if (c.taken) rewards().AddTakenAlternativeRewardID(9);
        DailyRewardPopup* popup = Open(1);
        ASSERT_NE(popup, nullptr);
        EXPECT_FLOAT_EQ(popup->getContentSize().width, 857.f);
        EXPECT_FLOAT_EQ(popup->getContentSize().height, c.height);
        EXPECT_FLOAT_EQ(popup->GetBook()->getContentSize().height, c.height);
        ASSERT_EQ(popup->GetSpecialRewardLine() != nullptr, c.line);
        if (c.line) {
            EXPECT_EQ(popup->GetSpecialReward()->miID, 9);
            EXPECT_EQ(popup->GetSpecialRewardLine()->getPosition(), Vec2(857.f / 2.f, 76.f));
        }
        // The clip: 48 narrower than the book, its top 424 below the book's.
        EXPECT_EQ(popup->GetClippingNode()->getPosition(), Vec2(24.f, c.height - 424.f));
        // The old calendar must leave the stack before the next case opens one, or Shown could
        // return the popup with the wrong height.
        scene()->TryToDestroyPopup(kSRPopupTypeDailyReward);
        harness().step(0.f);
    }
}

// ---- claims -----------------------------------------------------------------------------------

TEST_F(DailyRewardPopupTest, APlainClaimInsideAWeekPaysAnnouncesSavesAndClosesAtOnce) {
    Calendar(PlainCalendar(10));
    scenetest::EventRecorder bus({kVRNEventDailyRewardCollected});
    DailyRewardPopup* popup = Open(3);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTodayReward()->miDay, 4);
    // Removes what was stored up to here, so a document found after the claim must have been
    // written by it.
    CloudSaveManager::GetInstance()->deleteWholeSave();
    Claim(popup);
    EXPECT_EQ(profile()->Gold, 400);
    EXPECT_EQ(bus.count(kVRNEventDailyRewardCollected), 1u);
    EXPECT_FALSE(rewards().DailyRewardReady) << "309 schedules the next reward";
    EXPECT_TRUE(CloudSaveManager::GetInstance()->doesSaveExist(Profile::kDocumentName));
    // Day 4 is not the last of its week, so no slide follows and a fifth of a second is enough for
    // the popup to go.
    harness().runFor(0.2f);
    EXPECT_EQ(Shown(), nullptr);
}

// The day's coins and the next window the claim schedules are in the store together before any
// frame runs; pressing again, the back key and frames after pay nothing more.
TEST_F(DailyRewardPopupTest, AClaimStoresItsCoinsWithTheNextWindowAndPaysOnce) {
    Calendar(PlainCalendar(10));
    DailyRewardPopup* popup = Open(3);
    ASSERT_NE(popup, nullptr);
    const int before = profile()->Gold;
    CloudSaveManager::GetInstance()->deleteWholeSave();
    // Keeps the popup alive after the scene lets go of it, since the second Claim below still
    // calls into it.
    engine::RefPtr<DailyRewardPopup> held(popup);
    Claim(popup);
    const int paid = profile()->Gold;
    EXPECT_GT(paid, before);
    ASSERT_FALSE(rewards().DailyRewardReady);
    // Read before any frame runs: coins that were stored without the next window would let the
    // same day be claimed again after a restart.
    std::string saved = CloudSaveManager::GetInstance()->readSave(Profile::kDocumentName);
    // The comma closes the number, so that 400 is not found at the start of a value such as 4000.
    EXPECT_NE(saved.find("\"Gold\": " + std::to_string(paid) + ","), std::string::npos) << saved.substr(0, 300);
    EXPECT_NE(saved.find("\"DailyRewardWindowStartTime\": " + std::to_string(rewards().DailyRewardWindowStartTime)),
              std::string::npos);
    // The same button is pressed again on the held popup; together with the back key and the later
    // frames it must leave Gold as it was.
    Claim(popup);
    scene()->onKeyReleased(engine::EventKeyboard::KeyCode::KEY_BACK, nullptr);
    harness().runFor(1.5f);
    EXPECT_EQ(profile()->Gold, paid);
}

TEST_F(DailyRewardPopupTest, APlainClaimReportsItsCurrencyAsADailyRewardAndASpecialPrizeNone) {
    // The pointer is kept so that the test can read the reports after Fuseboxx has been given the
    // implementation. It is not used after the Cleanup at the end.
    auto* analytics = new FuseboxxImplementationTest();
    Fuseboxx::Create()->SetImplementation(analytics);
    Calendar(PlainCalendar(10, 2));
    // Picks the currency reports that carry a "Daily reward" variable, so that other reports made
    // meanwhile don't count. It reads the list anew on each call.
    auto dailyReports = [&] {
        std::vector<FuseboxxImplementationTest::Report> found;
        for (const auto& report : analytics->GetReports())
            if (report.msGroup == "Currency gained" && report.mmVariables.count("Daily reward"))
                found.push_back(report);
        return found;
    };
    DailyRewardPopup* popup = Open(1);
    ASSERT_NE(popup, nullptr);
    Claim(popup);
    EXPECT_TRUE(dailyReports().empty()) << "a tile is no currency";
    // After a special prize the calendar stays until the discovery popup goes. Removing that one
    // lets the calendar close, and the second Open then starts from an empty stack.
    scene()->TryToDestroyPopup(kSRPopupTypePuzzleDiscovery);
    harness().runFor(0.3f);
    ASSERT_EQ(Shown(), nullptr);

    popup = Open(3);
    ASSERT_NE(popup, nullptr);
    Claim(popup);
    const auto reports = dailyReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].msParameterName, "Currency type");
    EXPECT_EQ(reports[0].msParameterValue, "Gold");
    EXPECT_EQ(reports[0].mmVariables.at("Daily reward"), 400);
    // The whole amount must be booked under the daily reward, so each other source in the same
    // report has to be zero.
    for (const auto& [name, value] : reports[0].mmVariables)
        if (name != "Daily reward") {
            EXPECT_EQ(value, 0) << name;
        }
    Fuseboxx::Cleanup();
}

TEST_F(DailyRewardPopupTest, AClaimOnAWeeksLastDaySlidesTheNextWeekInThenCloses) {
    struct Case {
        const char* name;
        int days;
        int today;
        std::vector<std::string> next;
        const char* states;
    };
    // Index 4 of ten is followed by the week at index 5, still locked. After index 9 the calendar
    // wraps to Day 1, and those days lie before today, so they are checked.
    for (const Case& c : {Case{"fifth_of_ten", 10, 4, {"Day 6", "Day 7", "Day 8", "Day 9", "Day 10"}, "LLLLL"},
                          Case{"tenth_of_ten", 10, 9, {"Day 1", "Day 2", "Day 3", "Day 4", "Day 5"}, "CCCCC"},
                          // Five days only: the week that slides in is this week again, today claimed, no second claim.
                          Case{"fifth_of_five", 5, 4, {"Day 1", "Day 2", "Day 3", "Day 4", "Day 5"}, "CCCCt"}}) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already run SetUp once. Each case takes that world down and builds
        // another, so that Gold, the calendar and the popup stack start afresh.
        TearDown();
        SetUp();
        Calendar(PlainCalendar(c.days));
        DailyRewardPopup* popup = Open(c.today);
        ASSERT_NE(popup, nullptr);
        engine::Menu* claimMenu = popup->GetClaimMenu();
        const float startX = popup->GetWeekNode()->getPositionX();
        Claim(popup);
        EXPECT_EQ(profile()->Gold, 100 * (c.today + 1));
        ASSERT_NE(popup->GetNextWeekNode(), nullptr);
        const Week next = Read(popup->GetNextWeekNode());
        EXPECT_EQ(next.labels, c.next);
        EXPECT_EQ(next.states, c.states);
        // The week sliding in brings no claim menu of its own: the popup still holds the old one,
        // now disabled, so a press during the slide cannot pay twice.
        EXPECT_EQ(popup->GetClaimMenu(), claimMenu);
        EXPECT_FALSE(claimMenu->isEnabled());
        // The next week is placed one week width of 798 plus a gap of 10 to the right, and both
        // weeks move left by the same 808.
        EXPECT_FLOAT_EQ(popup->GetNextWeekNode()->getPositionX(), startX + 808.f);

        // The delay is eased with the move: the weeks stand only for the first few frames.
        harness().runFor(0.02f);
        EXPECT_FLOAT_EQ(popup->GetWeekNode()->getPositionX(), startX);
        // With the 0.02 s before it this makes 1.45 s, by which time the slide is over and the
        // next week stands where the first one began.
        harness().runFor(1.43f);
        EXPECT_NEAR(popup->GetNextWeekNode()->getPositionX(), startX, 0.5f);
        EXPECT_NEAR(popup->GetWeekNode()->getPositionX(), startX - 808.f, 0.5f);
        // Looks every 0.05 s up to about 2.3 s to see that the new week stays on view for a while.
        // The popup must then be gone 0.2 s later, which puts the closing between roughly 2.3 and
        // 2.5 s after the claim.
        for (float t = 1.45f; t < 2.3f; t += 0.05f) {
            harness().runFor(0.05f);
            if (!Shown()) ADD_FAILURE() << "closed at " << t;
            // Stops after the first failure, so that one early closing is not reported again at
            // each later step.
            if (!Shown()) break;
        }
        harness().runFor(0.2f);
        EXPECT_EQ(Shown(), nullptr);
    }
}

TEST_F(DailyRewardPopupTest, ASpecialPrizeIsRecordedAtItsClaimAndTheCalendarWaitsForTheDiscovery) {
    // Day 3 offers the tile and Open(2) makes it today, so the prize is in the week's third cell,
    // cells[2].
    Calendar(PlainCalendar(10, 3));
    scenetest::EventRecorder bus({kVRNEventDailyRewardCollected});
    DailyRewardPopup* popup = Open(2);
    ASSERT_NE(popup, nullptr);
    const Week week = Read(popup->GetWeekNode());
    EXPECT_TRUE(HasFrame(week.cells[2], "daily_bg_03.png"));
    EXPECT_TRUE(HasFrame(week.cells[2], "yellow_ray.png"));
    EXPECT_EQ(popup->GetRewardButton()->GetRewards().at(0)->meType, kRewardDataPuzzle);
    // For a puzzle reward the amount field holds the tile's id, not a quantity.
    EXPECT_EQ(popup->GetRewardButton()->GetRewards().at(0)->miAmount, kTile);
    Claim(popup);
    EXPECT_EQ(bus.count(kVRNEventDailyRewardCollected), 1u);
    // The prize counts as taken from the claim on, while the discovery popup is still open, so
    // closing the game at that point cannot offer it a second time.
    EXPECT_TRUE(profile()->IsAlternativeDailyRewardTaken(3));
    EXPECT_EQ(profile()->Gold, 0) << "the tile instead of the day's coins";
    EXPECT_TRUE(popup->IsWaitingForDiscovery());
    ASSERT_NE(scene()->GetPopupFromStack(kSRPopupTypePuzzleDiscovery), nullptr);
    // Three seconds is longer than even the sliding calendar needs to close, so a popup still
    // there is really waiting and not just slow.
    harness().runFor(3.f);
    EXPECT_EQ(Shown(), popup) << "waits for the discovery popup";
    scene()->TryToDestroyPopup(kSRPopupTypePuzzleDiscovery);
    harness().runFor(0.3f);
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(DailyRewardPopupTest, ADiscoveryPopupGoingBeforeTheClaimLeavesTheCalendarOpen) {
    Calendar(PlainCalendar(10, 3));
    DailyRewardPopup* popup = Open(2);
    ASSERT_NE(popup, nullptr);
    // Opens a discovery popup for another tile, with no claim made. Its going must not close the
    // calendar, which reacts to it only while it waits after a claim.
    scene()->TryToAddPopup(kSRPopupTypePuzzleDiscovery,
                           new PuzzleDiscoveryPopupData(mpConfig->GetGlobalPuzzleDefinition(12),
                                                        kPuzzleDiscoveryPopupModeFound, 0, "Test"),
                           true);
    ASSERT_NE(scene()->GetPopupFromStack(kSRPopupTypePuzzleDiscovery), nullptr);
    scene()->TryToDestroyPopup(kSRPopupTypePuzzleDiscovery);
    harness().runFor(0.5f);
    EXPECT_EQ(Shown(), popup);
    EXPECT_FALSE(profile()->IsAlternativeDailyRewardTaken(3));
}

TEST_F(DailyRewardPopupTest, TheBackKeyLeavesTheCalendarOpen) {
    Calendar(PlainCalendar(10));
    DailyRewardPopup* popup = Open(0);
    ASSERT_NE(popup, nullptr);
    // An unclaimed calendar must not be dismissed by the back key, so it has to be both on the
    // stack and visible afterwards.
    scene()->onKeyReleased(engine::EventKeyboard::KeyCode::KEY_BACK, nullptr);
    harness().runFor(0.5f);
    EXPECT_EQ(Shown(), popup);
    EXPECT_TRUE(popup->isVisible());
}

// ---- cycles -----------------------------------------------------------------------------------

TEST_F(DailyRewardPopupTest, ATakenSpecialPrizeIsAPlainDayInTheNextCycleAlsoAfterARestart) {
    // The first pass keeps the profile in memory. The second drops it and creates it again, so the
    // taken prize can then come only from the save that the claim wrote.
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "same run");
        TearDown();
        SetUp();
        Calendar(PlainCalendar(7, 3));
        DailyRewardPopup* popup = Open(2);
        ASSERT_NE(popup, nullptr);
        Claim(popup);
        scene()->TryToDestroyPopup(kSRPopupTypePuzzleDiscovery);
        harness().runFor(0.3f);
        ASSERT_EQ(Shown(), nullptr);
        if (restart) {
            Profile::Cleanup();
            Profile::Create();
            // The coin check below expects exactly Day 3's 300, so the recreated profile must
            // start at zero as well. In the other pass Gold is still 0, because the tile was given
            // in place of coins.
            profile()->Gold = 0;
        }
        ASSERT_TRUE(profile()->IsAlternativeDailyRewardTaken(3));

        // The same day comes round again. With the prize taken it has the plain background, the
        // book is the lower one without the special line, and the claim pays coins.
        popup = Open(2);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetSpecialRewardLine(), nullptr);
        EXPECT_FLOAT_EQ(popup->getContentSize().height, 482.f);
        EXPECT_TRUE(HasFrame(Read(popup->GetWeekNode()).cells[2], "daily_bg_05.png"));
        Claim(popup);
        EXPECT_EQ(profile()->Gold, 300);
        EXPECT_EQ(scene()->GetPopupFromStack(kSRPopupTypePuzzleDiscovery), nullptr);
        harness().runFor(0.2f);
        EXPECT_EQ(Shown(), nullptr);
    }
}

// ---- calendars it cannot show -----------------------------------------------------------------

TEST_F(DailyRewardPopupTest, NoCalendarOrNoRowForTodayBuildsNothingAndTheRewardStaysPending) {
    struct Case {
        const char* name;
        std::string rows;
        int today;
        // A part of the message that must be logged when the calendar cannot be shown.
        const char* logged;
    };
    // Index 7 asks for day 8, which a calendar of five does not have. The gap case has rows for
    // days 1 and 3 only, so index 1 asks for the missing day 2: rows are found by their day value,
    // not by their position.
    for (const Case& c :
         {Case{"empty", "", 0, "holds no days"}, Case{"no row", PlainCalendar(5), 7, "no row for day 8"},
          Case{"gap", "1,1,-1,1,100,a\n3,3,-1,1,300,a\n", 1, "no row for day 2"}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Calendar(c.rows);
        // Created after the set-up and the loading of the calendar, so that it catches only what
        // Open logs.
        testsupport::LogCapture log;
        EXPECT_EQ(Open(c.today), nullptr);
        EXPECT_TRUE(log.contains(c.logged)) << log.all();
        // The reward is not used up by a popup that was never built, so it can still be shown once
        // the calendar has a row for the day.
        EXPECT_TRUE(rewards().DailyRewardReady);
        EXPECT_EQ(scene()->GetNumberOfActivePopups(), 0);
    }
}

TEST_F(DailyRewardPopupTest, ASpecialPrizeOfAnUnknownTileIsShownAndPaidAsAPlainDay) {
    // The row does name a special prize, but the sample world has no tile 99999. The popup has to
    // fall back to the day's coins in its layout, its reward button and its payment alike.
    Calendar(PlainCalendar(10, 3, 99999));
    DailyRewardPopup* popup = Open(2);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetSpecialRewardLine(), nullptr);
    EXPECT_FLOAT_EQ(popup->getContentSize().height, 482.f) << "no empty band for a line it cannot draw";
    EXPECT_FALSE(Touch(popup, Vec2(512.f, 100.f))) << "no tile to touch: touches pass";
    const Week week = Read(popup->GetWeekNode());
    EXPECT_TRUE(HasFrame(week.cells[2], "daily_bg_05.png"));
    EXPECT_EQ(popup->GetRewardButton()->GetRewards().at(0)->meType, kRewardDataCoins);
    Claim(popup);
    EXPECT_EQ(profile()->Gold, 300);
    // No tile was handed out, so none may be recorded as taken.
    EXPECT_FALSE(profile()->IsAlternativeDailyRewardTaken(3));
    harness().runFor(0.2f);
    EXPECT_EQ(Shown(), nullptr);
}

// ---- the tooltip ------------------------------------------------------------------------------

TEST_F(DailyRewardPopupTest, TheSpecialPrizesTileOpensItsTooltipAndAnyTouchClosesIt) {
    // Today is Day 1 and the prize is due on Day 9: its tile stands in the line under the week and
    // can be looked at long before its day.
    Calendar(PlainCalendar(10, 9));
    DailyRewardPopup* popup = Open(0);
    ASSERT_NE(popup, nullptr);
    harness().runFor(0.5f);
    engine::Sprite* tile = popup->GetSpecialRewardSprite();
    ASSERT_NE(tile, nullptr);
    // A node's position is given in its parent's space, so the parent does the conversion to world
    // coordinates.
    const Vec2 onTile = tile->getParent()->convertToWorldSpace(tile->getPosition());
    EXPECT_TRUE(Touch(popup, onTile));
    EntityBubble* bubble = popup->GetTooltip();
    ASSERT_NE(bubble, nullptr);
    // The bubble is a child of the scene and not of the popup, so the popup has to close it
    // itself.
    EXPECT_EQ(bubble->getParent(), scene());
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_TRUE(Touch(popup, Vec2(100.f, 700.f))) << "swallowed";
    // The popup forgets the bubble at the touch itself, before any frame runs, so the next touch
    // on the tile can open a new one.
    EXPECT_EQ(popup->GetTooltip(), nullptr);
    harness().runFor(0.3f);
    EXPECT_TRUE(Touch(popup, onTile));
    EXPECT_NE(popup->GetTooltip(), nullptr);
    // An unknown tile gives no bubble, so callers have to check for null.
    EXPECT_EQ(DailyRewardPopup::CreatePuzzleTooltip(99999), nullptr);
}

TEST_F(DailyRewardPopupTest, TheTooltipListsThePropertiesThenTheDescriptionsFirstOnTop) {
    // This changes the loaded definition itself, not a copy. The change lasts until TearDown
    // unloads the game data.
    PuzzleDefinition* flower = mpConfig->GetGlobalPuzzleDefinition(kTile);
    flower->SetSpecialProperties(kSpecialProperty32 | WolfAttractor);
    flower->AddDescription("dailyreward_claim");
    EntityBubble* bubble = DailyRewardPopup::CreatePuzzleTooltip(kTile);
    ASSERT_NE(bubble, nullptr);
    // The bubble is made without a popup here, so the test adds it to the scene to have it run and
    // takes it out again at the end.
    scene()->addChild(bubble);
    bubble->fadeIn();
    harness().runFor(0.3f);
    std::vector<std::pair<float, std::string>> texts;
    // Gathers each label under the bubble with its height on the screen. It is a std::function
    // because the lambda has to call itself.
    std::function<void(engine::Node*)> collect = [&](engine::Node* node) {
        if (auto* label = dynamic_cast<engine::Label*>(node))
            texts.emplace_back(label->convertToWorldSpace(Vec2::ZERO).y, label->getString());
        for (engine::Node* child : node->getChildren()) collect(child);
    };
    collect(bubble);
    // World y grows upwards, so sorting from high to low gives the lines in reading order,
    // whatever order the bubble added them in.
    std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> read;
    for (const auto& [y, text] : texts) read.push_back(text);
    LocalisationManager* strings = LocalisationManager::GetInstance();
    // The tile's name heads the list, the texts of the special properties follow, and the
    // descriptions close it, the one added above among them.
    std::vector<std::string> expected{strings->GetValue(flower->GetName())};
    for (const char* key : {"pf_2", "pf_57"}) expected.push_back(strings->GetValue(key));
    for (const std::string& key : flower->GetDescriptions()) expected.push_back(strings->GetValue(key));
    EXPECT_EQ(read, expected);
    bubble->removeFromParent();
}

// ---- pictures ---------------------------------------------------------------------------------

TEST_F(DailyRewardPopupTest, DailyRewardPictureShowsTodayTheLocksTheChecksAndTheSpecialPrize) {
    // Index 7 of ten shows Days 6 to 10: two checked days, today in the middle, a locked Day 9,
    // and the special prize on a locked Day 10. One picture so covers each kind of cell.
    Calendar(PlainCalendar(10, 10));
    DailyRewardPopup* popup = Open(7);
    ASSERT_NE(popup, nullptr);
    harness().runFor(1.f);
    auto picture = testsupport::screenshotRunningScene("daily_reward");
    ASSERT_NE(picture, nullptr);
    const Week week = Read(popup->GetWeekNode());
    ASSERT_EQ(week.states, "CCTLL");
    // Turns a point in a node's own space into a pixel of the picture, which is read at world
    // coordinates.
    auto pixel = [&](engine::Node* node, Vec2 local) {
        const Vec2 world = node->convertToWorldSpace(local);
        return picture->readPixel(static_cast<int>(world.x), static_cast<int>(world.y));
    };
    for (size_t i = 0; i < 5; ++i) {
        engine::Node* cell = week.cells[i];
        // The upper box's left side, 2 points in: today's gold double line, the others' brown one.
        const engine::Color4B side = pixel(cell, Vec2(1.5f, 150.f));
        // The third cell is today and the fifth holds the special prize, each with a border of its
        // own; the other three share the brown one.
        const char* border = i == 2 ? "daily_bg_06.png" : i == 4 ? "daily_bg_04.png" : "daily_border_02.png";
        EXPECT_TRUE(testsupport::showsFrame(side, border)) << i;
        // The check's green disc above its tick, the lock's body below its middle.
        if (i < 2) {
            EXPECT_TRUE(testsupport::showsFrame(pixel(cell, Vec2(75.f, 54.f)), "gui_almanac_check_sign.png"));
        }
        if (i == 3) {
            EXPECT_TRUE(testsupport::showsFrame(pixel(cell, Vec2(75.f, 33.f)), "gui_lock.png"));
        }
    }
    // Today's claim button sits at (75, 40) of its cell, its text white on the button.
    engine::Node* claim = popup->GetClaimButton();
    const Vec2 claimAt = claim->getParent()->convertToWorldSpace(claim->getPosition());
    EXPECT_EQ(claimAt, week.cells[2]->convertToWorldSpace(Vec2(75.f, 40.f)));
    int white = 0;
    // Scans the button's middle row from 40 points left of its centre to 40 right. Glyphs cover
    // only part of that row, so a handful of nearly white pixels is enough to show that the text
    // was drawn.
    for (int dx = -40; dx <= 40; ++dx) {
        const engine::Color4B p = picture->readPixel(static_cast<int>(claimAt.x) + dx, static_cast<int>(claimAt.y));
        white += p.r > 230 && p.g > 230 && p.b > 230 ? 1 : 0;
    }
    EXPECT_GT(white, 5);
    // The special prize's line at (w / 2, 76) of the book, ending in the prize's tile.
    engine::Node* line = popup->GetSpecialRewardLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getPosition(), Vec2(857.f / 2.f, 76.f));
    engine::Sprite* tile = popup->GetSpecialRewardSprite();
    const PuzzleDefinition* flower = mpConfig->GetGlobalPuzzleDefinition(kTile);
    EXPECT_TRUE(testsupport::showsFrame(
        pixel(tile, Vec2(tile->getContentSize().width / 2.f, tile->getContentSize().height / 2.f)),
        flower->GetPngNameForDefaultGraphic()));
}

TEST_F(DailyRewardPopupTest, DailyRewardSlidePictureShowsBothWeeksInsideTheClip) {
    Calendar(PlainCalendar(10));
    // Index 4 is Day 5, the last of its week, so the claim starts the slide.
    DailyRewardPopup* popup = Open(4);
    ASSERT_NE(popup, nullptr);
    harness().runFor(0.5f);
    Claim(popup);
    // 0.45 s after the claim the weeks are part of the way across. The two ASSERTs on the edges
    // below confirm it, so a changed timing fails there and not at a pixel.
    harness().runFor(0.3f + 0.15f);
    auto picture = testsupport::screenshotRunningScene("daily_reward_slide");
    ASSERT_NE(picture, nullptr);
    engine::Node* week = popup->GetWeekNode();
    engine::Node* next = popup->GetNextWeekNode();
    ASSERT_NE(next, nullptr);
    engine::ClippingNode* clip = popup->GetClippingNode();
    // The edges are compared in world coordinates because the clip stands still while the weeks
    // move inside it.
    const float clipLeft = clip->convertToWorldSpace(Vec2::ZERO).x;
    const float clipRight = clip->convertToWorldSpace(Vec2(clip->getContentSize().width, 0.f)).x;
    const float weekRight = week->convertToWorldSpace(Vec2(week->getContentSize().width, 0.f)).x;
    const float nextLeft = next->convertToWorldSpace(Vec2::ZERO).x;
    ASSERT_GT(weekRight, clipLeft + 20.f) << "the current week still shows";
    // The margin of 20 also puts the point sampled below, 1.5 to the right of the next week's left
    // edge, well inside the clip.
    ASSERT_LT(nextLeft, clipRight - 20.f) << "the next week already shows";
    // A locked day of the next week inside the clip; beyond the clip's right edge nothing of it.
    const Week days = Read(next);
    engine::Node* firstNext = days.cells[0];
    const Vec2 side = firstNext->convertToWorldSpace(Vec2(1.5f, 150.f));
    EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(static_cast<int>(side.x), static_cast<int>(side.y)),
                                        "daily_border_02.png"));
    // Six points past the clip's right edge, at the height where the day's border was just found:
    // if the clip did not cut, the next week would be drawn over this area.
    const Vec2 outside(clipRight + 6.f, side.y);
    EXPECT_FALSE(testsupport::showsFrame(picture->readPixel(static_cast<int>(outside.x), static_cast<int>(outside.y)),
                                         "daily_border_02.png", 4));
}

}  // namespace
