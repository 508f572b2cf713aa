// The almanac's challenge pages on a running scene: the generic list (order, the information line
// and its buttons, the list giving way to buy-more, the reroll's charge and report, the waiting
// row's speed-up), the story list (its mode, empty state, marks, claims), the instruction pages
// (the caravan skip's price and press, the endless finished panel, the herald's bubble), and their
// pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "almanac/Almanac.h"
#include "challenges/CaravanChallengesInstructionsTab.h"
#include "challenges/EndlessChallengesInstructionsTab.h"
#include "challenges/GenericChallengeCell.h"
#include "challenges/GenericChallengesTab.h"
#include "challenges/HeroldInstructions.h"
#include "challenges/StoryChallengeCell.h"
#include "challenges/StoryChallengesTab.h"
#include "core/events/ActionIntStringData.h"
#include "core/time/TimeManager.h"
#include "data/CaravanDefinition.h"
#include "data/Config.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableView.h"
#include "harness/ContainerWrites.h"
#include "harness/EventLog.h"
#include "harness/Screenshot.h"
#include "kingdom/CaravanEvents.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "tests/challenges/ChallengeScreenFixture.h"
#include "ui/SRButton.h"
#include "ui/SRDecoratedLabel.h"
#include "ui/SRRewardButton.h"
#include "ui/SRScale9Node.h"
#include "ui/TimerLabel.h"
#include "ui/popups/PopupFrame.h"
#include "village/definition/VillageDefinition.h"

namespace {

using challengetest::ChallengeScreenTest;
using challengetest::CollectTexts;

/// Lists the tests fill by hand, in place of the managers' own drawing.
class ListVillage : public challengetest::CountingVillage {
public:
    // Mode 0 reads the generic list and every other mode the story list. An index below zero or
    // past the end yields null, so a page that asks for one row too many gets nothing instead of a
    // bad read.
    ChallengeDefinition* GetChallenge(int index, ChallengeMode mode, int) const override {
        const auto& list = mode == 0 ? mvGeneric : mvStory;
        return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
    }
    // Splits the modes just as GetChallenge does, so each index below this count reaches an entry
    // of the same list.
    int GetActiveChallengesCount(ChallengeMode mode) const override {
        return static_cast<int>((mode == 0 ? mvGeneric : mvStory).size());
    }
    // Filters on state 3 at each call and keeps the list's order, so a test changes the answer by
    // setting miState alone; the current count plays no part here.
    std::vector<ChallengeDefinition*> GetCompletedGenericChallengesButNotCollected() const override {
        std::vector<ChallengeDefinition*> done;
        for (ChallengeDefinition* c : mvGeneric)
            if (c->miState == 3) done.push_back(c);
        return done;
    }
    // The pool is a plain number with no tie to mvGeneric: a test can list one challenge and still
    // claim two more in the queue.
    int GetGenericChallengesPoolSize() const override { return miPool; }
    // Borrowed pointers: clearing or erasing here takes a row off the list but frees no challenge.
    std::vector<ChallengeDefinition*> mvGeneric, mvStory;
    int miPool = 0;
};

// A caravan manager with one list for all modes and villages; the arguments of its getters are
// ignored.
class ListCaravan : public challengetest::CountingCaravan {
public:
    int GetActiveChallengesCount() const override { return static_cast<int>(mvActive.size()); }
    ChallengeDefinition* GetChallenge(int index, ChallengeMode, int) const override {
        return index >= 0 && index < static_cast<int>(mvActive.size()) ? mvActive[index] : nullptr;
    }
    // Hands out the list itself, not a copy, so a caller sees later changes to mvActive and could
    // also alter it.
    std::vector<ChallengeDefinition*>* GetActiveChallenges(ChallengeMode, int) override { return &mvActive; }
    CaravanDefinition* GetActiveCaravan() const override { return mpCaravan; }
    std::vector<ChallengeDefinition*> mvActive;
    // Not owned: the fixture makes and deletes the definition. Null stands for no active caravan.
    CaravanDefinition* mpCaravan = nullptr;
};

// The endless counterpart, again with a single list whatever village or mode is asked for. The
// claimed flag answers for every tier at once and is independent of the list, so a claimed tier
// may still have an active challenge.
class ListEndless : public challengetest::CountingEndless {
public:
    int GetActiveChallengesCountForVillage(int) const override { return static_cast<int>(mvActive.size()); }
    ChallengeDefinition* GetChallenge(int index, ChallengeMode, int) const override {
        return index >= 0 && index < static_cast<int>(mvActive.size()) ? mvActive[index] : nullptr;
    }
    bool IsTierClaimed(int) const override { return mbClaimed; }
    std::vector<ChallengeDefinition*> mvActive;
    bool mbClaimed = false;
};

// Ownership goes to the fixture's base class along with the struct. The call is an argument of the
// base constructor, so it runs before any member of ChallengeTabsTest exists and must not touch
// one.
ChallengeManager::Managers ListManagers() {
    ChallengeManager::Managers managers;
    managers.village = std::make_unique<ListVillage>();
    managers.endless = std::make_unique<ListEndless>();
    managers.caravan = std::make_unique<ListCaravan>();
    return managers;
}

class ChallengeTabsTest : public ChallengeScreenTest {
protected:
    // The static_casts are unchecked and hold because ListManagers builds exactly these three
    // types; replace a type there and the cast and member here must follow.
    ChallengeTabsTest() : ChallengeScreenTest(kSceneTypeVillage, {1, 43, 151, 152, 153}, ListManagers()) {
        mpVillage = static_cast<ListVillage*>(mpVillageManager);
        mpEndless = static_cast<ListEndless*>(mpEndlessManager);
        mpCaravan = static_cast<ListCaravan*>(mpCaravanManager);
        mpVillageDefinition = mpConfig->GetVillageDefinition(1);
        profile()->CurrentVillage = 1;
        profile()->CurrentVillageDefinition = mpVillageDefinition;
        // The prices behind the numbers in the tests: a reroll takes 10 of currency 2, so 25
        // becomes 15, and at 60 seconds per rune a wait of 600 seconds costs 10 runes.
        mpConfig->miReshufflePrice = 10;
        mpConfig->miReshuffleCurrency = 2;
        mpConfig->mfSpeedUpSecondsPerRune = 60.f;
    }
    // The nodes go first, because caravan pages were created with the definition that is deleted
    // next; the delete does nothing in tests that made no caravan. The profile is a singleton, so
    // its caravan and kingdom fields are put back here lest a later test start out on the map.
    ~ChallengeTabsTest() override {
        scene()->removeAllChildren();
        delete mpCaravanDefinition;
        profile()->PlayerOnCaravan = profile()->PlayerOnKingdom = false;
        profile()->ActiveCaravan = -1;
    }
    static Profile* profile() { return Profile::GetInstance(); }
    // Writes to the definition that the config handed out, so the state holds for every page
    // created afterwards in the test, not only for the next one.
    void SetState(VillageState state) { mpVillageDefinition->meVillageState = state; }
    // Adds a mode 0 challenge and lists it, so call order is the manager's order. The tests use a
    // current of 5 for a finished challenge and less for one in progress.
    ChallengeDefinition* Generic(int id, int current) {
        ChallengeDefinition* c = Add(id, 0, 0, current);
        mpVillage->mvGeneric.push_back(c);
        return c;
    }
    // Takes and returns the concrete tab type, so a create call can be wrapped and its getters
    // used at once. The check is an EXPECT because gtest's ASSERT cannot be used in a function
    // that returns a value. The tab stays on the scene until it is removed, and the short run lets
    // the scene step before anything is checked.
    template <class Tab>
    Tab* Show(Tab* tab) {
        EXPECT_TRUE(tab);
        if (tab) scene()->addChild(tab, 10);
        Run(0.05f);
        return tab;
    }
    GenericChallengesTab* ShowGeneric() {
        return Show(GenericChallengesTab::create(mpVillageDefinition, 314.205f, 560.f));
    }
    // Stores the definition both for the manager to answer with and for the destructor to delete.
    // An earlier definition is not freed, so a test that calls this more than once must delete the
    // old one first, as the map and board test does.
    CaravanDefinition* MakeCaravan(int skipPrice) {
        mpCaravanDefinition = new CaravanDefinition(1, OutsideBoardValues{}, skipPrice, 1, "alm_caravan", -1);
        mpCaravan->mpCaravan = mpCaravanDefinition;
        return mpCaravanDefinition;
    }
    static std::vector<std::string> Texts(engine::Node* node) {
        std::vector<std::string> texts;
        CollectTexts(node, &texts);
        return texts;
    }
    // Compares whole strings: a label that merely contains the key's text does not count as a
    // match.
    static bool Has(engine::Node* node, const std::string& key) {
        const std::vector<std::string> texts = Texts(node);
        return std::find(texts.begin(), texts.end(), popupframe::Text(key)) != texts.end();
    }

    // These three point into managers owned by the base class and are never deleted here, unlike
    // mpCaravanDefinition below, which belongs to this fixture.
    ListVillage* mpVillage = nullptr;
    ListEndless* mpEndless = nullptr;
    ListCaravan* mpCaravan = nullptr;
    VillageDefinition* mpVillageDefinition = nullptr;
    CaravanDefinition* mpCaravanDefinition = nullptr;
};

// ---- the generic page ----------------------------------------------------------------------------

TEST_F(ChallengeTabsTest, FinishedRowsFirstInTheManagersOrder) {
    // Challenges 2 and 4 are finished, 1 and 3 are not. The sort must move the finished pair
    // forward without disturbing the order inside either group, which gives 2, 4, 1, 3.
    Generic(1, 2);
    Generic(2, 5);
    Generic(3, 1);
    Generic(4, 5);
    GenericChallengesTab* tab = ShowGeneric();
    std::vector<int> ids;
    for (ChallengeDefinition* c : tab->GetChallenges()) ids.push_back(c->miID);
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 1, 3}));
    // The comparator has to answer for a null instead of reading through it, and a null never
    // sorts ahead of a real challenge.
    EXPECT_FALSE(SortChallengesByDoneStatus(nullptr, tab->GetChallenges()[2]));
}

TEST_F(ChallengeTabsTest, InformationLineByTheSituation) {
    // The first row also has a pool and runes, so it shows that collecting outranks the reroll.
    // The next three differ from one another in a single condition: the reroll needs both a pool
    // above 0 and unlocked runes. The last row has no challenge at all and gets a text of its own.
    struct Case {
        bool finished;
        int pool;
        bool runes;
        bool active;
        const char* key;
        bool reroll;
    } cases[] = {
        {true, 3, true, true, "t_collect_challenges", false},
        {false, 3, true, true, "t_skip_challenges", true},
        {false, 3, false, true, "t_no_challenges_in_queue", false},
        {false, 0, true, true, "t_no_challenges_in_queue", false},
        {false, 0, true, false, "t_no_challenges", false},
    };
    // Each case takes a fresh id, so no challenge is added twice under the same one.
    int nextId = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        mpVillage->mvGeneric.clear();
        if (c.active) Generic(nextId++, c.finished ? 5 : 1);
        mpVillage->miPool = c.pool;
        profile()->RunesUnlocked = c.runes;
        GenericChallengesTab* tab = ShowGeneric();
        EXPECT_EQ(tab->GetInformationLabel()->getString(), popupframe::Text(c.key));
        EXPECT_EQ(tab->GetRerollButton()->isVisible(), c.reroll);
        // The place matters only while the button shows. Half its own width plus 5 beyond the
        // page's middle means that, with a centred anchor, its left edge lies 5 to the right of
        // the middle.
        if (c.reroll) {
            const float w = tab->getContentSize().width;
            EXPECT_FLOAT_EQ(tab->GetRerollButton()->getPositionX(),
                            w / 2.f + tab->GetRerollButton()->getContentSize().width / 2.f + 5.f);
            EXPECT_FLOAT_EQ(tab->GetRerollButton()->getPositionY(), 53.f);
        }
        // Taken off so that the next case's page does not share the scene with this one.
        tab->removeFromParent();
    }
}

TEST_F(ChallengeTabsTest, BuyMoreMovesTheListAndBack) {
    Generic(1, 1);
    mpVillage->miPool = 2;
    profile()->RunesUnlocked = true;
    GenericChallengesTab* tab = ShowGeneric();
    engine::TableView* table = tab->GetTableView();
    ASSERT_TRUE(tab->GetBuyMoreButton()->isVisible());
    // The full list is 397 high and starts at 93. With the buy-more button it gives up 75 at the
    // bottom: 322 high, starting at 168. The top edge is 490 either way.
    const float fullHeight = 560.f - 70.f - 93.f;
    EXPECT_FLOAT_EQ(table->getViewSize().height, fullHeight - 75.f);
    EXPECT_FLOAT_EQ(table->getPositionY(), 93.f + 75.f);
    // One extra slot is enough to withdraw the offer. The slot is a bare profile field, so the
    // page is told to lay itself out again through the refresh call.
    profile()->ExtraGenericChallengeSlots = 1;
    tab->RefreshShuffleButtonVisibility();
    EXPECT_FALSE(tab->GetBuyMoreButton()->isVisible());
    EXPECT_FLOAT_EQ(table->getViewSize().height, fullHeight);
    EXPECT_FLOAT_EQ(table->getPositionY(), 93.f);
    profile()->ExtraGenericChallengeSlots = 0;

    // The log is created after the layout checks, so it counts only the offer raised by the direct
    // call below.
    EventLog offers({kVRNEventBuyMoreButtonPressed});
    tab->RefreshShuffleButtonVisibility();
    tab->onBuyMoreIAP();
    ASSERT_EQ(offers.total(), 1);
}

TEST_F(ChallengeTabsTest, RerollChargesAndReportsTheBalanceBefore) {
    Generic(1, 1);
    Generic(2, 2);
    mpVillage->miPool = 2;
    profile()->RunesUnlocked = true;
    // IncreaseRunesBy takes a difference, so passing the target minus the present balance sets it
    // to exactly 25, whatever it was before. The same form appears wherever a test needs a given
    // balance, and the difference may be negative.
    profile()->IncreaseRunesBy(25 - profile()->GetCurrencyValue(2), "test");
    GenericChallengesTab* tab = ShowGeneric();
    EventLog rerolls({kVRNEventRerollAllGenericChallenges});
    // Remembers how many reports exist already, so that only those made by the press are examined.
    const size_t before = mpAnalytics->GetReports().size();
    tab->ReshuffleButtonCallback();
    EXPECT_EQ(rerolls.total(), 1);
    EXPECT_EQ(profile()->GetCurrencyValue(2), 15);
    int redraws = 0;
    for (size_t i = before; i < mpAnalytics->GetReports().size(); ++i) {
        const auto& report = mpAnalytics->GetReports()[i];
        // Other kinds of report are passed over, since the test is about the redraw report and how
        // often it is sent.
        if (report.miType != kFuseboxxEventChallengeRedraw) continue;
        ++redraws;
        // The report carries 25 although the profile already holds 15 by now: the balance has to
        // be taken before the charge.
        EXPECT_EQ(report.mmVariables.at("Rune balance"), 25);
        EXPECT_EQ(report.mmVariables.at("Cost runes"), 10);
        EXPECT_EQ(report.mmVariables.at("Number of challenges"), 2);
    }
    EXPECT_EQ(redraws, 1);

    // Short of runes: the offer only.
    profile()->IncreaseRunesBy(5 - profile()->GetCurrencyValue(2), "test");
    // With 5 runes against a price of 10 the press raises no second reroll and takes nothing, so
    // the count stays at the 1 from the first press.
    tab->ReshuffleButtonCallback();
    EXPECT_EQ(rerolls.total(), 1);
    EXPECT_EQ(profile()->GetCurrencyValue(2), 5);
}

TEST_F(ChallengeTabsTest, WaitingRowPricedAtThePress) {
    int now = 1000;
    // The clock reads the local variable by reference, so adding to now later moves time without
    // waiting. It is set before the manager is created so that the event is scheduled against it.
    TimeManager::SetWallClock([&now] { return now; });
    TimeManager* time = TimeManager::Create();
    ChallengeDefinition* waiting = Generic(77, 1);
    // State 2 and the scheduled event are both in place before the row is created, because the row
    // is checked for its timer, tag and price right after creation.
    waiting->miState = 2;
    // Built from 3 and the challenge's id. The row has to arrive at the same tag on its own, or it
    // would watch and end some other event.
    const unsigned long long tag = makeTimeEventTag(3, 77);
    // 600 seconds at 60 per rune make the price of 10 that the button shows.
    time->scheduleDeltaTimeEvent(600, tag, false);
    GenericChallengeCell* row = GenericChallengeCell::create(nullptr, {298.f, 160.f}, waiting);
    ASSERT_TRUE(row && row->GetTimerLabel() && row->GetSpeedUpButton());
    EXPECT_EQ(row->GetTimerTag(), tag);
    EXPECT_EQ(Texts(row->GetSpeedUpButton()).front(), "10");
    EXPECT_EQ(row->GetTimerLabel()->getColor(), engine::Color3B(246, 241, 232));
    scene()->addChild(engine::LayerColor::create(engine::Color4B(236, 222, 196, 255)), 5);
    row->setPosition(330.f, 300.f);
    scene()->addChild(row, 10);
    Run(0.1f);
    auto renderer = testsupport::screenshotRunningScene("challenge_rows_waiting");
    ASSERT_TRUE(renderer);
    // The countdown's digits are drawn in their light colour.
    TimerLabel* timer = row->GetTimerLabel();
    // Two opposite corners of the label are turned into world positions, and every pixel between
    // them is looked at.
    const engine::Vec2 low = timer->convertToWorldSpace(engine::Vec2(0.f, 0.f));
    const engine::Vec2 high =
        timer->convertToWorldSpace(engine::Vec2(timer->getContentSize().width, timer->getContentSize().height));
    // A pixel counts if each channel is within 5 of the label's colour. The backdrop of 236, 222,
    // 196 is off by 10, 19 and 36, so it cannot be mistaken for a digit.
    int lit = 0;
    for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x)
        for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
            const engine::Color4B pixel = renderer->readPixel(x, y);
            if (std::abs(pixel.r - 246) < 6 && std::abs(pixel.g - 241) < 6 && std::abs(pixel.b - 232) < 6) ++lit;
        }
    EXPECT_GT(lit, 20);

    now += 300;  // five minutes pass: five runes left to pay
    // A zero delta: the five minutes come from the wall clock alone.
    time->update(0.f);
    // 3 runes are short of the 5 now due, so the press must leave both the timer and the balance
    // alone.
    profile()->IncreaseRunesBy(3 - profile()->GetCurrencyValue(2), "test");
    row->SpeedUpCallback(nullptr);
    EXPECT_TRUE(time->isEventRunning(tag));
    EXPECT_EQ(profile()->GetCurrencyValue(2), 3);
    profile()->IncreaseRunesBy(20 - profile()->GetCurrencyValue(2), "test");
    CloudSaveManager::GetInstance()->enableSaveDumping();
    testsupport::ContainerWrites writes;
    ASSERT_TRUE(writes.Works());
    // Discards the writes made so far, leaving the next Take to count those of the press alone.
    writes.Take();
    row->SpeedUpCallback(nullptr);
    EXPECT_EQ(writes.Take(), 1) << "the charge and the ended timer in one write";
    row->SpeedUpCallback(nullptr);  // once per row
    // 20 less 5 is 15. Charging the 10 printed when the row was created would leave 10, and so
    // would charging the second press.
    EXPECT_EQ(profile()->GetCurrencyValue(2), 15);
    EXPECT_FALSE(time->isEventRunning(tag));
    // The row goes before the time manager whose event it shows, and the clock is reset last
    // because it refers to a variable of this test.
    scene()->removeAllChildren();
    TimeManager::Cleanup();
    TimeManager::SetWallClock({});
}

// ---- the story page ------------------------------------------------------------------------------

TEST_F(ChallengeTabsTest, StoryModeByWhereThePlayerIs) {
    SetState(1);
    EXPECT_EQ(Show(StoryChallengesTab::create(500.795f, 560.f))->GetShownMode(), 1);
    SetState(4);
    EXPECT_EQ(Show(StoryChallengesTab::create(500.795f, 560.f))->GetShownMode(), 2);
    // The village is still in state 4, yet the caravan under way on the kingdom map wins over it
    // and the mode is 3 instead of 2.
    profile()->PlayerOnKingdom = true;
    profile()->ActiveCaravan = 1;
    StoryChallengesTab* caravan = Show(StoryChallengesTab::create(500.795f, 560.f));
    EXPECT_EQ(caravan->GetShownMode(), 3);
    EXPECT_TRUE(caravan->GetTableView()) << "a caravan under way gets a table even when empty";
    profile()->PlayerOnKingdom = false;
    // ActiveCaravan is still 1 here, so the number alone does not select the caravan mode once the
    // player is off the map. With no village definition either, mode 5 with its empty state is
    // left.
    profile()->CurrentVillageDefinition = nullptr;
    StoryChallengesTab* none = Show(StoryChallengesTab::create(500.795f, 560.f));
    EXPECT_EQ(none->GetShownMode(), 5);
    EXPECT_FALSE(none->GetTableView());
    EXPECT_TRUE(none->getChildByTag(StoryChallengesTab::kEmptyStateTag));
}

TEST_F(ChallengeTabsTest, ClaimedEndlessTierShowsTheEmptyStateWithoutMarks) {
    SetState(4);
    ChallengeDefinition* endless = Add(40, 2, 0, 1);
    mpEndless->mvActive = {endless};
    // The profile does hold a mark for challenge 40, so the missing badge shows that an endless
    // row leaves it out. The touch below must not use the mark up either.
    profile()->AddNewlyUnlockedObjectToMap(kAlmanacModeChallenges, 40, true, -1);
    StoryChallengesTab* listed = Show(StoryChallengesTab::create(500.795f, 560.f));
    ASSERT_TRUE(listed->GetTableView());
    engine::TableViewCell* cell = listed->GetTableView()->cellAtIndex(0);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->getChildByTag(2344));
    listed->tableCellTouched(listed->GetTableView(), cell, {});
    EXPECT_TRUE(profile()->IsObjectNewlyUnlocked(kAlmanacModeChallenges, 40, -1));

    // The active challenge stays in the list and only the claimed flag changes, so the flag by
    // itself is enough to empty the page.
    mpEndless->mbClaimed = true;
    StoryChallengesTab* empty = Show(StoryChallengesTab::create(500.795f, 560.f));
    EXPECT_FALSE(empty->GetTableView());
    EXPECT_TRUE(Has(empty, "quests_after_h"));
    EXPECT_TRUE(Has(empty, "quests_after_t"));
}

TEST_F(ChallengeTabsTest, StoryRowsMarksAndTheKeptTop) {
    SetState(1);
    // Six rows with ids 10 to 15. Only 10 is finished and it is already in front, so sorting
    // changes nothing and the marked id 11 sits at index 1.
    for (int id = 10; id < 16; ++id) mpVillage->mvStory.push_back(Add(id, 1, 0, id == 10 ? 5 : 1));
    profile()->AddNewlyUnlockedObjectToMap(kAlmanacModeChallenges, 11, true, -1);
    StoryChallengesTab* tab = Show(StoryChallengesTab::create(500.795f, 560.f));
    engine::TableView* table = tab->GetTableView();
    ASSERT_TRUE(table);
    engine::TableViewCell* marked = table->cellAtIndex(1);
    ASSERT_TRUE(marked && marked->getChildByTag(2344));
    engine::Node* mark = marked->getChildByTag(2344);
    // In a row of 440 by 160 the mark's left edge is at 22, which puts its centre half its width
    // further on, at a height of 144.
    EXPECT_FLOAT_EQ(mark->getPositionX(), 0.05f * 440.f + mark->getContentSize().width / 2.f);
    EXPECT_FLOAT_EQ(mark->getPositionY(), 0.9f * 160.f);
    scene()->addChild(engine::LayerColor::create(engine::Color4B(236, 222, 196, 255)), 5);
    tab->setPosition(180.f, 40.f);
    Run(0.1f);
    auto renderer = testsupport::screenshotRunningScene("story_tab");
    ASSERT_TRUE(renderer);
    // A node's position is given in its parent's space, so it is the parent that converts it.
    const engine::Vec2 at = mark->getParent()->convertToWorldSpace(mark->getPosition());
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(static_cast<int>(at.x), static_cast<int>(at.y)),
                                        "gui_almanac_notification_01.png", 40));

    // The touch clears the mark in both places, the badge on the row and the entry in the profile;
    // otherwise the badge would be back on the next page built.
    tab->tableCellTouched(table, marked, {});
    EXPECT_FALSE(marked->getChildByTag(2344));
    EXPECT_FALSE(profile()->IsObjectNewlyUnlocked(kAlmanacModeChallenges, 11, -1));

    // Scrolled down by 100, the first row dropped: the top stays where it was.
    const float height = table->getContainer()->getContentSize().height;
    table->setContentOffset(engine::Vec2(0.f, table->getContentOffset().y + 100.f), false);
    // The offset is measured from the bottom of the content, so height plus offset tells how far
    // the view is from the top. When a dropped row makes the content shorter by some amount, the
    // offset must rise by that amount for the sum to hold.
    const float fromTop = height + table->getContentOffset().y;
    mpVillage->mvStory.erase(mpVillage->mvStory.begin());
    tab->RefreshList();
    EXPECT_FLOAT_EQ(table->getContainer()->getContentSize().height + table->getContentOffset().y, fromTop);
}

TEST_F(ChallengeTabsTest, StoryEmptyStatePicture) {
    SetState(1);
    StoryChallengesTab* tab = Show(StoryChallengesTab::create(500.795f, 560.f));
    ASSERT_FALSE(tab->GetTableView());
    // Drawn into a picture of its own; 501 is the page's width of 500.795 rounded up to whole
    // pixels.
    auto renderer = testsupport::screenshotNode(tab, 501, 560, "story_tab_empty", {236, 222, 196, 255});
    ASSERT_TRUE(renderer);
    engine::Node* holder = tab->getChildByTag(StoryChallengesTab::kEmptyStateTag);
    // The herald stands left of the panel; the panel holds the heading.
    const engine::Vec2 herald = holder->convertToWorldSpace(engine::Vec2(0.11f * 440.f, 0.1f * 160.f + 20.f));
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(static_cast<int>(herald.x), static_cast<int>(herald.y)),
                                        "worker_herold.png", 40));
    // The sampled point is 423.2 by 97.6 in the holder: 8 in from the panel's right side at 431.2
    // and 56 below 153.6.
    const engine::Vec2 panel = holder->convertToWorldSpace(engine::Vec2(0.98f * 440.f - 8.f, 0.96f * 160.f - 56.f));
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(static_cast<int>(panel.x), static_cast<int>(panel.y)),
                                        "tile_04_02.png", 40));
}

TEST_F(ChallengeTabsTest, CaravanClaimClosesTheBookStoryClaimKeepsIt) {
    for (ChallengeMode mode : {1, 3}) {
        SCOPED_TRACE(mode);
        profile()->SetAlmanacTabAs(kAlmanacModeChallenges, kAlmanacFlagUnlocked, true, false);
        scene()->TryToAddPopup(kSRPopupTypeAlmanac, new AlmanacPopupData(nullptr, mpVillageDefinition), false);
        Run(0.6f);
        ASSERT_TRUE(scene()->GetPopupFromStack(kSRPopupTypeAlmanac));
        ChallengeDefinition* done = Add(60 + mode, mode, 0, 5);
        // The row is put on the scene beside the book, not inside it, so in mode 3 the claim has
        // to reach the book's popup by itself.
        StoryChallengeCell* row = StoryChallengeCell::create(nullptr, {440.f, 160.f}, done, true, true);
        ASSERT_TRUE(row && row->GetRewardButton());
        scene()->addChild(row, 10);
        row->GetRewardButton()->activate();
        Run(1.f);
        // One comparison covers both modes: the popup must be gone for 3 and still be there for 1.
        EXPECT_EQ(scene()->GetPopupFromStack(kSRPopupTypeAlmanac) == nullptr, mode == 3);
        scene()->TryToDestroyPopup(kSRPopupTypeAlmanac);
        Run(1.f);
    }
}

// ---- the instruction pages -----------------------------------------------------------------------

TEST_F(ChallengeTabsTest, SkipPriceByProgress) {
    ChallengeDefinition challenge;
    challenge.miObjectiveCount = 4;
    // The price is the share still to do. With 1 of 4 done, three quarters of 10 are 7.5, which
    // comes out as 8; with all 4 done nothing is left to pay.
    for (auto [done, price] : {std::pair{0, 10}, {1, 8}, {4, 0}}) {
        challenge.miCurrentCount = done;
        EXPECT_EQ(CaravanChallengesInstructionsTab::SkipPriceFor(&challenge, 10), price) << done;
    }
    // An objective of 0 has no share to work out, so the price is 0 and nothing is divided by it.
    challenge.miObjectiveCount = 0;
    EXPECT_EQ(CaravanChallengesInstructionsTab::SkipPriceFor(&challenge, 10), 0);

    MakeCaravan(10);
    ChallengeDefinition* active = Add(90, 3, 0, 1);
    active->miObjectiveCount = 4;
    active->mbFinished = false;
    active->miState = 1;
    mpCaravan->mvActive = {active};
    CaravanChallengesInstructionsTab* tab =
        Show(CaravanChallengesInstructionsTab::create(mpCaravanDefinition, 314.205f, 560.f));
    EXPECT_EQ(tab->GetSkipPrice(), 8);
    ASSERT_TRUE(tab->GetSkipButton());
    EXPECT_TRUE(Has(tab, "caravan_or"));
    // Progress is changed on the shared challenge and a second page is created, because the price
    // is checked as it stands at creation. A price of 0 takes away both the button and the word
    // that leads to it.
    active->miCurrentCount = 4;
    CaravanChallengesInstructionsTab* done =
        Show(CaravanChallengesInstructionsTab::create(mpCaravanDefinition, 314.205f, 560.f));
    EXPECT_FALSE(done->GetSkipButton());
    EXPECT_FALSE(Has(done, "caravan_or"));
}

TEST_F(ChallengeTabsTest, SkipPressInTheBook) {
    MakeCaravan(10);
    ChallengeDefinition* active = Add(91, 3, 0, 0);
    active->miObjectiveCount = 4;
    mpCaravan->mvActive = {active};
    // These profile fields decide what the book opens on: the player on the caravan, the
    // challenges tab unlocked, and that tab as the last one used. The caravan page is then its
    // right tab.
    profile()->PlayerOnCaravan = true;
    profile()->SetAlmanacTabAs(kAlmanacModeChallenges, kAlmanacFlagUnlocked, true, false);
    profile()->LastAlmanacMode = kAlmanacModeChallenges;
    scene()->TryToAddPopup(kSRPopupTypeAlmanac, new AlmanacPopupData(nullptr, mpVillageDefinition), false);
    Run(0.6f);
    auto* book = dynamic_cast<Almanac*>(scene()->GetPopupFromStack(kSRPopupTypeAlmanac));
    ASSERT_TRUE(book);
    auto* tab = dynamic_cast<CaravanChallengesInstructionsTab*>(book->GetRightTab());
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->GetSkipPrice(), 10);

    EventLog heard({kVRNEventForceCaravanChallengeFinish, kVRNEventSkipCaravanObstacleRequest});
    // One rune short of the full price of 10: no event, no charge, and the book stays open.
    profile()->IncreaseRunesBy(9 - profile()->GetCurrencyValue(2), "test");
    tab->SkipButtonCallback();
    EXPECT_EQ(heard.total(), 0);
    EXPECT_EQ(profile()->GetCurrencyValue(2), 9);
    EXPECT_EQ(scene()->GetPopupFromStack(kSRPopupTypeAlmanac), book);

    profile()->IncreaseRunesBy(12 - profile()->GetCurrencyValue(2), "test");
    CloudSaveManager::GetInstance()->enableSaveDumping();
    testsupport::ContainerWrites writes;
    ASSERT_TRUE(writes.Works());
    writes.Take();
    tab->SkipButtonCallback();
    EXPECT_EQ(writes.Take(), 1) << "the charge and the finished challenge in one write";
    tab->SkipButtonCallback();  // once per page
    // The order counts as well as the number: the challenge is finished first and the obstacle
    // skip is requested after it. The second press adds neither.
    EXPECT_EQ(heard.kinds(),
              (std::vector<VRNEventType>{kVRNEventForceCaravanChallengeFinish, kVRNEventSkipCaravanObstacleRequest}));
    EXPECT_EQ(profile()->GetCurrencyValue(2), 2);
    // The closing takes time, so the scene runs on before the popup is looked for.
    Run(1.f);
    EXPECT_FALSE(scene()->GetPopupFromStack(kSRPopupTypeAlmanac));
}

// The caravan's page is the player's while a caravan is on its road: on the kingdom map with the
// caravan waiting at an obstacle and on its board the book keeps its challenges tab, whose page is
// the caravan's, with its skip; on the map without a caravan on its road the tab stays hidden.
TEST_F(ChallengeTabsTest, TheCaravanPageIsReachableOnTheMapAndOnTheCaravansBoard) {
    const struct {
        const char* name;
        bool onBoard;
        bool caravanWaiting;
        bool tabShown;
    } cases[] = {
        {"the kingdom map, a caravan waiting", false, true, true},
        {"the caravan's board", true, true, true},
        {"the kingdom map, no caravan on its road", false, false, false},
    };
    profile()->SetAlmanacTabAs(kAlmanacModeChallenges, kAlmanacFlagUnlocked, true, false);
    // One unfinished challenge serves all three cases and stays listed even when no caravan is
    // waiting, so in the last case it is the missing caravan that hides the tab, not an empty
    // list.
    ChallengeDefinition* active = Add(92, 3, 0, 0);
    active->miObjectiveCount = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The definition of the previous case is freed here because MakeCaravan would only
        // overwrite the pointer. Both copies are set to null, so that a case without a caravan
        // does not hand out a deleted one and the destructor does not delete it again.
        delete mpCaravanDefinition;
        mpCaravanDefinition = nullptr;
        mpCaravan->mpCaravan = nullptr;
        if (c.caravanWaiting) MakeCaravan(10);
        mpCaravan->mvActive = {active};
        profile()->PlayerOnKingdom = true;
        profile()->PlayerOnCaravan = c.onBoard;
        profile()->ActiveCaravan = c.caravanWaiting ? 1 : -1;
        profile()->LastAlmanacMode = kAlmanacModeChallenges;
        scene()->TryToAddPopup(kSRPopupTypeAlmanac, new AlmanacPopupData(nullptr, nullptr), false);
        Run(0.6f);
        auto* book = dynamic_cast<Almanac*>(scene()->GetPopupFromStack(kSRPopupTypeAlmanac));
        ASSERT_TRUE(book);
        // The tab strip and the page are checked apart: the strip must list the challenges mode,
        // and the right tab must be the caravan's own page, in the same cases.
        const auto tabs = book->GetTabDefinitions();
        const bool shown = std::any_of(tabs.begin(), tabs.end(), [](const Almanac::TabDefinition& tab) {
            return tab.meMode == kAlmanacModeChallenges;
        });
        EXPECT_EQ(shown, c.tabShown);
        auto* page = dynamic_cast<CaravanChallengesInstructionsTab*>(book->GetRightTab());
        EXPECT_EQ(page != nullptr, c.tabShown);
        if (page) {
            EXPECT_EQ(page->GetSkipPrice(), 10);
            // Set anew in each case, as the previous one spent 10. From 12, two presses must leave
            // 2 and raise a single event.
            profile()->IncreaseRunesBy(12 - profile()->GetCurrencyValue(2), "test");
            EventLog heard({kVRNEventForceCaravanChallengeFinish});
            page->SkipButtonCallback();
            page->SkipButtonCallback();
            EXPECT_EQ(heard.total(), 1);
            EXPECT_EQ(profile()->GetCurrencyValue(2), 2);
        }
        scene()->TryToDestroyPopup(kSRPopupTypeAlmanac);
        Run(1.f);
    }
}

TEST_F(ChallengeTabsTest, NoActiveCaravanChallengeShowsOnlyTheNoChallengesView) {
    // There is a caravan but its list of active challenges is empty, so the page has nothing to
    // describe and leaves out the title and the herald.
    MakeCaravan(10);
    CaravanChallengesInstructionsTab* tab =
        Show(CaravanChallengesInstructionsTab::create(mpCaravanDefinition, 314.205f, 560.f));
    EXPECT_FALSE(tab->GetTitle());
    EXPECT_FALSE(tab->GetHerald());
    EXPECT_TRUE(Has(tab, "info_missions_t2"));
    EXPECT_TRUE(Has(tab, "info_missions_h"));
}

TEST_F(ChallengeTabsTest, InstructionPagesPicture) {
    MakeCaravan(10);
    ChallengeDefinition* active = Add(92, 3, 0, 0);
    active->miObjectiveCount = 4;
    mpCaravan->mvActive = {active};
    CaravanChallengesInstructionsTab* caravan =
        CaravanChallengesInstructionsTab::create(mpCaravanDefinition, 314.205f, 560.f);
    // The endless list is left empty in state 4, which gives the finished panel in place of the
    // herald while the title stays.
    SetState(4);
    EndlessChallengesInstructionsTab* endless =
        EndlessChallengesInstructionsTab::create(mpVillageDefinition, 314.205f, 560.f);
    ASSERT_TRUE(caravan && endless && caravan->GetHerald() && caravan->GetSkipButton());
    EXPECT_FALSE(endless->GetHerald());
    ASSERT_TRUE(endless->GetFinishedPanel());
    EXPECT_TRUE(Has(endless, "alm_finished_text"));
    EXPECT_TRUE(endless->GetTitle());
    scene()->addChild(engine::LayerColor::create(engine::Color4B(236, 222, 196, 255)), 5);
    caravan->setPosition(100.f, 40.f);
    endless->setPosition(500.f, 40.f);
    scene()->addChild(caravan, 10);
    scene()->addChild(endless, 10);
    Run(0.1f);
    auto renderer = testsupport::screenshotRunningScene("instruction_tabs");
    ASSERT_TRUE(renderer);
    // The road picture reads top-down: caravan, obstacle, then the skip button at 73.
    std::vector<float> ys;
    // Only direct children that are sprites count, in the order the page holds them: index 0 is
    // the caravan and index 2 the obstacle, so adding a sprite between them would shift what is
    // compared.
    for (engine::Node* child : caravan->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) ys.push_back(sprite->getPositionY());
    ASSERT_GE(ys.size(), 3u);
    EXPECT_GT(ys[0], ys[2]) << "the caravan above the obstacle";
    EXPECT_GT(ys[2], 73.f);
    const engine::Vec2 button =
        caravan->GetSkipButton()->getParent()->convertToWorldSpace(caravan->GetSkipButton()->getPosition());
    EXPECT_FLOAT_EQ(button.y, 40.f + 73.f);
    // Sampled 12 above the button's position; any colour other than the backdrop's proves that
    // something is drawn there.
    EXPECT_NE(renderer->readPixel(static_cast<int>(button.x), static_cast<int>(button.y) + 12),
              engine::Color4B(236, 222, 196, 255));
    // The point is 19 by 471 in the page, so with the page at 500 by 40 it is read at 519 by 511.
    // Either of the two tile pictures is accepted there.
    const engine::Vec2 panel = endless->convertToWorldSpace(engine::Vec2(15.f + 4.f, 560.f - 69.f - 20.f));
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(static_cast<int>(panel.x), static_cast<int>(panel.y)),
                                        "tile_04_02.png", 40) ||
                testsupport::showsFrame(renderer->readPixel(static_cast<int>(panel.x), static_cast<int>(panel.y)),
                                        "tile_04_01.png", 40));
}

TEST_F(ChallengeTabsTest, OneLineHeraldGetsTheLeastBubble) {
    HeroldInstructions* herald = HeroldInstructions::create("Go.", 302.f);
    ASSERT_TRUE(herald && herald->GetBubble());
    EXPECT_FLOAT_EQ(herald->GetBubble()->getContentSize().height, HeroldInstructions::kMinBubbleHeight);
    // Far too much text for a width of 302, so the bubble has to grow past the least height that
    // the short text is held to.
    HeroldInstructions* tall = HeroldInstructions::create(std::string(400, 'w') + " a b c d e f g h", 302.f);
    ASSERT_TRUE(tall);
    EXPECT_GT(tall->GetBubble()->getContentSize().height, HeroldInstructions::kMinBubbleHeight);
}

}  // namespace
