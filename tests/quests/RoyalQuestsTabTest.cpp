// The royal-quests tab against the loopback game server: the rows from the manager's list, the
// refreshes the tab asks for and what their replies re-check, the touch routing to the actions, the
// participant's share bubble, the help hint, the focus on a quest, and the tab's picture.

#include <gtest/gtest.h>

#include "tests/quests/RoyalQuestsTabFixture.h"

namespace {

using namespace royalquesttest;
using engine::Vec2;

// 0, 1 and 2 entries give 0, 1 and 3 rows, the separator at row 1 and each row drawn above the next.
TEST_F(RoyalQuestsTabTest, TheRowsFollowTheEntries) {
    {
        SCOPED_TRACE("signed out");
        mpCache->setUserID("");
        RoyalQuestsTab* tab = Tab();
        ASSERT_TRUE(tab);
        Settle();
        EXPECT_TRUE(tab->GetQuests().empty());
        EXPECT_EQ(tab->GetTableView()->getNumberOfCells(), 0);
        ASSERT_TRUE(tab->GetInfoLabel());
        EXPECT_TRUE(tab->GetInfoLabel()->isVisible());
        EXPECT_EQ(tab->GetInfoLabel()->getString(), T("sq_no_connection"));
        tab->removeFromParent();
        mpCache->setUserID(kPlayer);
    }
    {
        SCOPED_TRACE("the own entry alone");
        RefreshManager({});
        RoyalQuestsTab* tab = Tab();
        ASSERT_TRUE(tab);
        Settle();
        ASSERT_EQ(tab->GetQuests().size(), 1u);
        EXPECT_EQ(tab->GetTableView()->getNumberOfCells(), 1);
        EXPECT_FALSE(tab->GetInfoLabel()->isVisible());
        ASSERT_TRUE(Row(tab, 0));
        EXPECT_TRUE(Row(tab, 0)->GetQuest());
        tab->removeFromParent();
    }
    {
        SCOPED_TRACE("the own entry and a friend's quest");
        FriendsQuests(1);
        RoyalQuestsTab* tab = Tab();
        ASSERT_TRUE(tab);
        Settle();
        ASSERT_EQ(tab->GetQuests().size(), 2u);
        EXPECT_EQ(tab->GetTableView()->getNumberOfCells(), 3);
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            RoyalQuestCellFull* cell = Row(tab, row);
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->getLocalZOrder(), -row);
            EXPECT_EQ(cell->GetQuest() == nullptr, row == 1);
            const engine::Size size = tab->GetDataSource()->tableCellSizeForIndex(tab->GetTableView(), row);
            EXPECT_EQ(size.height, row == 1 ? 20.f : 154.f);
            EXPECT_EQ(size.width, 721.f);
        }
        EXPECT_EQ(Row(tab, 2)->GetQuest(), &tab->GetQuests()[1]);
        tab->removeFromParent();
    }
}

// The tab asks for the own quest, the friends' quests and the time, forced, in that order.
TEST_F(RoyalQuestsTabTest, BuildingAsksTheServerForFreshData) {
    mpCache->mvFriendsIDs = {"f0"};
    const size_t before = mServer.receivedCount();
    RoyalQuestsTab* tab = Tab();
    ASSERT_TRUE(tab);
    Settle();
    std::vector<std::string> targets;
    const auto received = mServer.received();
    for (size_t i = before; i < received.size(); ++i) targets.push_back(received[i].target);
    EXPECT_EQ(targets,
              (std::vector<std::string>{"/v1/quest/started-by-player", "/v1/quest/started-by-friends", "/v1/ping"}));
    EXPECT_FALSE(tab->IsReloadFromManager());
    // The header between its two ornaments, over the table.
    ASSERT_TRUE(tab->GetHeader());
    EXPECT_EQ(tab->GetHeader()->GetLabel()->getString(), T("sq_header"));
    EXPECT_TRUE(tab->GetHeader()->GetLeftOrnament());
    EXPECT_TRUE(tab->GetHeader()->GetRightOrnament());
    EXPECT_GT(tab->GetHeader()->getBoundingBox().getMinY(), tab->GetTableView()->getBoundingBox().getMaxY());
}

// An own quest joined and not played yet asks for the force-enter confirmation when the tab is built
// and again at each reply of the refreshes it asked for.
TEST_F(RoyalQuestsTabTest, AnUnplayedQuestAsksToEnterAtEachRefresh) {
    const std::string id = Quest({{kPlayer, true, 0, false, false}, {"f0", false, 4, true, false}});
    RefreshManager({"f0"});
    testsupport::LogCapture log(testsupport::LogTag::Prefix);
    RoyalQuestsTab* tab = Tab();
    ASSERT_TRUE(tab);
    EXPECT_EQ(log.count("ShowForceEnterBoardPopup " + id), 1u);
    Settle();
    // 242 and 241.
    EXPECT_EQ(log.count("ShowForceEnterBoardPopup " + id), 3u) << log.all();
    sendEvent(new VRNEvent("test", kVRNEventUserRoyalQuestRefreshed, new VRNEventData<bool>(false)));
    Run(0.f);
    EXPECT_EQ(log.count("ShowForceEnterBoardPopup " + id), 4u) << "a failed refresh re-checks the list held";
}

// Finished quests of the player's with the reward waiting count as their notification seen; the
// shown rows are marked seen on the list, and a row built later is marked then.
TEST_F(RoyalQuestsTabTest, BuiltRowsAreMarkedSeen) {
    const std::vector<std::string> ids = FriendsQuests(4);
    RoyalQuestsTab* tab = Tab(400.f);
    ASSERT_TRUE(tab);
    Settle();
    ASSERT_EQ(tab->GetQuests().size(), 5u);
    std::vector<bool> seen;
    for (size_t i = 1; i < tab->GetQuests().size(); ++i)
        seen.push_back(mpQuests->WasQuestSeenOnTheList(tab->GetQuests()[i].QuestID));
    // Rows 2 and 3 are on show, rows 4 and 5 below the view.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false, false}));
    tab->GetTableView()->setContentOffset(Vec2(0.f, 0.f));
    Run(0.f);
    for (size_t i = 1; i < tab->GetQuests().size(); ++i)
        EXPECT_TRUE(mpQuests->WasQuestSeenOnTheList(tab->GetQuests()[i].QuestID)) << i;
}

// GoToQuest brings the quest's row to the top of the view, never past the end of the content.
TEST_F(RoyalQuestsTabTest, GoToQuestScrollsItsRowToTheTop) {
    FriendsQuests(4);
    RoyalQuestsTab* tab = Tab(400.f);
    ASSERT_TRUE(tab);
    Settle();
    engine::TableView* table = tab->GetTableView();
    const float minimum = table->minContainerOffset().y;
    ASSERT_LT(minimum, -200.f) << "the content is longer than the view";
    const auto& quests = tab->GetQuests();
    struct Case {
        size_t entry;
        float expected;
    };
    const float afterOwn = 154.f + 20.f;
    const Case cases[] = {
        {0, minimum},
        {1, std::min(0.f, minimum + afterOwn) == 0.f ? 0.f : minimum + afterOwn},
        {4, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        table->setContentOffset(Vec2(0.f, -37.f));
        tab->GoToQuest(quests[c.entry].QuestID);
        EXPECT_EQ(tab->GetLastQuestId(), quests[c.entry].QuestID);
        EXPECT_FLOAT_EQ(table->getContentOffset().y, c.expected);
        EXPECT_FLOAT_EQ(table->getContentOffset().x, 0.f);
    }
    table->setContentOffset(Vec2(0.f, -37.f));
    tab->GoToQuest("no such quest");
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -37.f);
}

TEST_F(RoyalQuestsTabTest, GoToQuestKeepsTheOffsetWhenEveryRowFits) {
    const std::vector<std::string> ids = FriendsQuests(1);
    RoyalQuestsTab* tab = Tab();
    ASSERT_TRUE(tab);
    Settle();
    const Vec2 before = tab->GetTableView()->getContentOffset();
    tab->GoToQuest(ids[0]);
    EXPECT_EQ(tab->GetLastQuestId(), ids[0]);
    EXPECT_EQ(tab->GetTableView()->getContentOffset(), before);
}

// The day's joins reset: the rows are built again where the player had scrolled.
TEST_F(RoyalQuestsTabTest, AJoinResetRebuildsTheRowsAndKeepsTheOffset) {
    FriendsQuests(4);
    RoyalQuestsTab* tab = Tab(400.f);
    ASSERT_TRUE(tab);
    Settle();
    engine::TableView* table = tab->GetTableView();
    table->setContentOffset(Vec2(0.f, -120.f));
    Run(0.f);
    ASSERT_FALSE(table->getCellsUsed().empty());
    const int row = table->getCellsUsed().back()->getIdx();
    ASSERT_GT(row, 1);
    const ServerQuestData* shown = Row(tab, row)->GetQuest();
    sendEvent(new VRNEvent("test", kVRNEventResetedQuestsJoinedDaily));
    Run(0.f);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -120.f);
    ASSERT_TRUE(Row(tab, row));
    EXPECT_EQ(Row(tab, row)->GetQuest(), shown);
}

// Each button gives its action once, the first hit in routing order deciding.
TEST_F(RoyalQuestsTabTest, EachButtonGivesItsAction) {
    struct Case {
        const char* action;  ///< followed by the quest's id when the action takes the cell
        std::vector<ServerParticipant> quest;
        int state;
        int row;
        bool withId;
        bool joinsUsed;
    };
    const Case cases[] = {
        {"OnStartNewQuestButtonClicked", {}, 1, 0, false, false},
        {"OnBuyMoreQuestsButtonClicked", {}, 1, 0, false, true},
        {"OnJoinFriendsQuestButtonClicked",
         {{"f0", true, 5, true, false}, {"f2", false, 1, true, false}},
         1,
         2,
         true,
         false},
        {"OnRewardButtonClicked",
         {{"f0", true, 70, true, false}, {kPlayer, false, 10, true, false}},
         2,
         2,
         true,
         false},
        {"OnAbandonQuestButtonClicked",
         {{kPlayer, true, 0, true, false}, {"f1", false, 2, true, false}},
         1,
         0,
         true,
         false},
    };
    auto button = [](RoyalQuestCellFull* cell, const std::string& action) -> engine::Node* {
        if (action == "OnStartNewQuestButtonClicked") return cell->GetStartButton();
        if (action == "OnBuyMoreQuestsButtonClicked") return cell->GetBuyMoreQuestsButton();
        if (action == "OnJoinFriendsQuestButtonClicked") return cell->GetJoinButton();
        if (action == "OnRewardButtonClicked") return cell->GetCollectRewardButton();
        return cell->GetAbandonButton();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        mpQuests->ResetQuestsJoinedDailyCount(false);
        if (c.joinsUsed)
            while (mpQuests->CanJoinQuestToday()) mpQuests->IncreaseQuestsJoinedDailyCount();
        const std::string id = c.quest.empty() ? std::string() : Quest(c.quest, c.state);
        RefreshManager({"f0"});
        RoyalQuestsTab* tab = Tab();
        ASSERT_TRUE(tab);
        Settle();
        RoyalQuestCellFull* cell = Row(tab, c.row);
        ASSERT_TRUE(cell);
        engine::Node* pressed = button(cell, c.action);
        ASSERT_TRUE(pressed);
        testsupport::LogCapture log(testsupport::LogTag::Prefix);
        tab->tableCellTouched(tab->GetTableView(), cell, InCell(cell, pressed));
        EXPECT_EQ(Actions(log), std::vector<std::string>{std::string(c.action) + (c.withId ? " " + id : "")});
        tab->removeFromParent();
    }
}

// A touch on a separator, while input is off or on no button and no slot gives no action.
TEST_F(RoyalQuestsTabTest, SomeTouchesGiveNoAction) {
    const std::vector<std::string> ids = FriendsQuests(1);
    RoyalQuestsTab* tab = Tab();
    ASSERT_TRUE(tab);
    Settle();
    RoyalQuestCellFull* friendCell = Row(tab, 2);
    ASSERT_TRUE(friendCell && friendCell->GetJoinButton());
    testsupport::LogCapture log(testsupport::LogTag::Prefix);
    tab->tableCellTouched(tab->GetTableView(), Row(tab, 1), Vec2(300.f, 10.f));
    tab->SetInputEnabled(false);
    EXPECT_FALSE(tab->GetTableView()->isTouchEnabled());
    tab->tableCellTouched(tab->GetTableView(), friendCell, InCell(friendCell, friendCell->GetJoinButton()));
    tab->SetInputEnabled(true);
    tab->tableCellTouched(tab->GetTableView(), friendCell, Vec2(360.f, 5.f));
    EXPECT_TRUE(Actions(log).empty()) << log.all();
    EXPECT_TRUE(Bubbles().empty());
    tab->tableCellTouched(tab->GetTableView(), friendCell, InCell(friendCell, friendCell->GetJoinButton()));
    EXPECT_EQ(Actions(log), std::vector<std::string>{"OnJoinFriendsQuestButtonClicked " + ids[0]});
}

// Real touches through the table: the press on a coat opens the bubble, the next touch's start takes
// it away, and a tap on the join button reaches its action with the point in the cell's space.
TEST_F(RoyalQuestsTabTest, TouchesThroughTheTable) {
    std::string id;
    RoyalQuestsTab* tab = TabOverALeadersQuest(&id);
    ASSERT_TRUE(tab);
    RoyalQuestCellFull* cell = Row(tab, 2);
    ASSERT_TRUE(cell && cell->GetJoinButton());
    const RoyalQuestCellFull::ParticipantCellData* slot = cell->GetParticipantCellData("f1");
    ASSERT_TRUE(slot && slot->mpNode);
    testsupport::LogCapture log(testsupport::LogTag::Prefix);
    testsupport::tap(challengetest::WorldCentre(slot->mpNode));
    Run(0.f);
    ASSERT_TRUE(tab->GetParticipantBubble());
    testsupport::touchDown(challengetest::WorldCentre(cell->GetJoinButton()));
    EXPECT_FALSE(tab->GetParticipantBubble());
    testsupport::touchUp(challengetest::WorldCentre(cell->GetJoinButton()));
    Run(0.f);
    EXPECT_EQ(Actions(log), std::vector<std::string>{"OnJoinFriendsQuestButtonClicked " + id});
}

// Events 249 and 250 with a payload start and join; without one, nothing.
TEST_F(RoyalQuestsTabTest, StartAndJoinEventsReachTheActions) {
    const std::vector<std::string> ids = FriendsQuests(1);
    RoyalQuestsTab* tab = Tab();
    ASSERT_TRUE(tab);
    Settle();
    testsupport::LogCapture log(testsupport::LogTag::Prefix);
    sendEvent(new VRNEvent("test", kVRNEventStartNewRoyalQuest, new VRNEventData<int>(3)));
    sendEvent(new VRNEvent("test", kVRNEventStartNewRoyalQuest));
    sendEvent(
        new VRNEvent("test", kVRNEventJoinRoyalQuest, new VRNEventData<const ServerQuestData*>(&tab->GetQuests()[1])));
    sendEvent(new VRNEvent("test", kVRNEventJoinRoyalQuest));
    Run(0.f);
    EXPECT_EQ(Actions(log), (std::vector<std::string>{"StartNewQuest 3", "JoinFriendsQuest " + ids[0]}));
}

// A coat touched: the share rounded up, the prize row for the first place of a running quest, gone
// after 3 s or at the next touch; a failed quest's first place gets the plain bubble.
TEST_F(RoyalQuestsTabTest, TheParticipantBubble) {
    RoyalQuestsTab* tab = TabOverALeadersQuest();
    ASSERT_TRUE(tab);
    RoyalQuestCellFull* cell = Row(tab, 2);
    ASSERT_TRUE(cell);
    const RoyalQuestCellFull::ParticipantCellData* first = cell->GetParticipantCellData("f1");
    const RoyalQuestCellFull::ParticipantCellData* second = cell->GetParticipantCellData("f0");
    ASSERT_TRUE(first && first->mpNode);
    tab->tableCellTouched(tab->GetTableView(), cell, InCell(cell, first->mpNode));
    ASSERT_EQ(Bubbles().size(), 1u);
    EntityBubble* bubble = tab->GetParticipantBubble();
    ASSERT_EQ(bubble, Bubbles()[0]);
    EXPECT_EQ(bubble->getLocalZOrder(), 2147483647);
    // 13 of 60: 21.7 % shown as 22.
    EXPECT_TRUE(Shows(bubble, T("sq_collected") + " 22%"));
    EXPECT_TRUE(Shows(bubble, T("sq_firstplace")));
    EXPECT_TRUE(Shows(bubble, "+50"));
    EXPECT_TRUE(Shows(bubble, "Lady f1"));
    Run(3.5f);
    EXPECT_FALSE(tab->GetParticipantBubble());
    EXPECT_TRUE(Bubbles().empty());

    // Second place: no prize row; the next touch start removes it.
    if (second && second->mpNode) {
        tab->tableCellTouched(tab->GetTableView(), cell, InCell(cell, second->mpNode));
        ASSERT_TRUE(tab->GetParticipantBubble());
        EXPECT_TRUE(Shows(tab->GetParticipantBubble(), T("sq_collected") + " 12%"));
        EXPECT_FALSE(Shows(tab->GetParticipantBubble(), T("sq_firstplace")));
    } else {
        tab->tableCellTouched(tab->GetTableView(), cell, InCell(cell, first->mpNode));
    }
    ASSERT_TRUE(tab->GetParticipantBubble());
    tab->tableCellHighlight(tab->GetTableView(), Row(tab, 1), Vec2(10.f, 10.f));
    EXPECT_FALSE(tab->GetParticipantBubble());
    Run(0.5f);
    EXPECT_TRUE(Bubbles().empty());

    // A goal of no count: no share, no bubble.
    mpGoal->miObjectiveCount = 0;
    tab->tableCellTouched(tab->GetTableView(), cell, InCell(cell, first->mpNode));
    EXPECT_FALSE(tab->GetParticipantBubble());
    EXPECT_TRUE(Bubbles().empty());
}

TEST_F(RoyalQuestsTabTest, AFailedQuestsFirstPlaceGetsThePlainBubble) {
    Kingdom("f0", "200,40,40", "40,40,200");
    Quest({{kPlayer, true, 5, true, false}, {"f0", false, 6, true, false}}, 2);
    RefreshManager({});
    RoyalQuestsTab* tab = Tab();
    ASSERT_TRUE(tab);
    Settle();
    RoyalQuestCellFull* cell = Row(tab, 0);
    ASSERT_TRUE(cell && cell->GetQuest());
    const RoyalQuestCellFull::ParticipantCellData* first = cell->GetParticipantCellData("f0");
    ASSERT_TRUE(first && first->mpNode);
    tab->tableCellTouched(tab->GetTableView(), cell, InCell(cell, first->mpNode));
    ASSERT_TRUE(tab->GetParticipantBubble());
    EXPECT_TRUE(Shows(tab->GetParticipantBubble(), T("sq_collected") + " 10%"));
    EXPECT_FALSE(Shows(tab->GetParticipantBubble(), T("sq_firstplace")));
}

// The help hint appears at the join button after half a second and goes 3 s later; the tab's end
// takes every bubble with it.
TEST_F(RoyalQuestsTabTest, TheHelpHintAndTheTabsEnd) {
    const std::vector<std::string> ids = FriendsQuests(1);
    RoyalQuestsTab* tab = Tab();
    ASSERT_TRUE(tab);
    Settle();
    tab->ShowHelpTooltipOnQuest("no such quest");
    Run(1.f);
    EXPECT_TRUE(Bubbles().empty());
    tab->ShowHelpTooltipOnQuest(ids[0]);
    Run(0.3f);
    EXPECT_FALSE(tab->GetHelpBubble());
    Run(0.4f);
    EntityBubble* help = tab->GetHelpBubble();
    ASSERT_TRUE(help);
    EXPECT_TRUE(Shows(help, T("sq_help_bubble")));
    const Vec2 button = Row(tab, 2)->GetJoinButtonWorldPosition();
    EXPECT_NEAR(help->getPositionX(), button.x, 0.5f);
    EXPECT_NEAR(help->getPositionY(), button.y, 0.5f);
    Run(3.2f);
    EXPECT_FALSE(tab->GetHelpBubble());
    EXPECT_TRUE(Bubbles().empty());

    tab->ShowHelpTooltipOnQuest(ids[0]);
    Run(0.7f);
    ASSERT_TRUE(tab->GetHelpBubble());
    tab->removeFromParent();
    Run(0.5f);
    EXPECT_TRUE(Bubbles().empty());
}

// Half a second after it is asked, the first-place prize of the quest's row bounces; an unknown id
// bounces nothing.
TEST_F(RoyalQuestsTabTest, TheFirstPlacePrizeBoing) {
    std::string id;
    RoyalQuestsTab* tab = TabOverALeadersQuest(&id);
    ASSERT_TRUE(tab);
    RoyalQuestCellFull* cell = Row(tab, 2);
    ASSERT_TRUE(cell);
    engine::Node* prize = nullptr;
    for (const auto& slot : cell->GetParticipantSlots())
        if (!prize && slot.mpNode->getParent())
            prize = slot.mpNode->getParent()->getChildByTag(RoyalQuestCellFull::kFirstPlacePrizeTag);
    ASSERT_TRUE(prize);
    tab->BoingFirstPlacePrize("no such quest");
    Run(0.6f);
    EXPECT_EQ(prize->getNumberOfRunningActions(), 0u);
    tab->BoingFirstPlacePrize(id);
    Run(0.3f);
    EXPECT_EQ(prize->getNumberOfRunningActions(), 0u);
    Run(0.25f);
    EXPECT_GT(prize->getNumberOfRunningActions(), 0u);
}

// A finished quest of the player's whose reward waits counts as its notification seen.
TEST_F(RoyalQuestsTabTest, AWaitingRewardCountsAsItsNotificationSeen) {
    const std::string won = Quest({{"f0", true, 70, true, false}, {kPlayer, false, 10, true, false}}, 2);
    const std::string collected = Quest({{"f1", true, 70, true, false}, {kPlayer, false, 10, true, true}}, 2);
    RefreshManager({"f0", "f1"});
    EXPECT_FALSE(mpQuests->WasQuestNotificationSeen(won));
    RoyalQuestsTab* tab = Tab();
    ASSERT_TRUE(tab);
    EXPECT_TRUE(mpQuests->WasQuestNotificationSeen(won));
    EXPECT_FALSE(mpQuests->WasQuestNotificationSeen(collected));
}

// A bubble already taken off the scene when the tab goes is let go at once, not kept by a paused
// shrinking.
TEST_F(RoyalQuestsTabTest, ABubbleOffTheSceneIsLetGoWithTheTab) {
    RoyalQuestsTab* tab = TabOverALeadersQuest();
    ASSERT_TRUE(tab);
    RoyalQuestCellFull* cell = Row(tab, 2);
    ASSERT_TRUE(cell && cell->GetParticipantCellData("f1"));
    tab->tableCellTouched(tab->GetTableView(), cell, InCell(cell, cell->GetParticipantCellData("f1")->mpNode));
    EntityBubble* bubble = tab->GetParticipantBubble();
    ASSERT_TRUE(bubble);
    bubble->retain();
    bubble->removeFromParent();
    tab->removeFromParent();
    Run(0.5f);
    EXPECT_EQ(bubble->getReferenceCount(), 1u);
    EXPECT_EQ(bubble->getNumberOfRunningActions(), 0u);
    bubble->release();
}

// The tutorial hand on row 0 comes and goes with the table's rebuild.
TEST_F(RoyalQuestsTabTest, TheTutorialHandOnTheStartButton) {
    FriendsQuests(1);
    RoyalQuestsTab* tab = Tab();
    ASSERT_TRUE(tab);
    Settle();
    ASSERT_TRUE(Row(tab, 0) && Row(tab, 0)->GetStartButton());
    EXPECT_FALSE(Row(tab, 0)->GetTutorialPointer());
    tab->TutorialSuggestStartingRoyalQuest();
    EXPECT_TRUE(Row(tab, 0)->GetTutorialPointer());
    EXPECT_FALSE(Row(tab, 2)->GetTutorialPointer());
    tab->StopSuggesting();
    EXPECT_FALSE(Row(tab, 0)->GetTutorialPointer());
}

// The header with its ornaments, the own row on top, the separator's dashes and a friend's row with
// its join button; then the participant bubble over a touched coat.
TEST_F(RoyalQuestsTabTest, Pictures) {
    Kingdom(kPlayer, "190,60,30", "230,200,60");
    Kingdom("f0", "200,40,40", "40,40,200");
    Kingdom("f1", "40,160,40", "230,200,60");
    Quest({{kPlayer, true, 12, true, false}, {"f1", false, 5, true, false}});
    Quest({{"f0", true, 9, true, false}, {"f1", false, 20, true, false}});
    mpCache->setUserName("Ysolde");
    RefreshManager({"f0"});
    scene()->addChild(engine::LayerColor::create(engine::Color4B(236, 222, 196, 255)), 5);
    RoyalQuestsTab* tab = Tab();
    ASSERT_TRUE(tab);
    Settle();
    Run(0.1f);
    ASSERT_EQ(tab->GetTableView()->getNumberOfCells(), 3);
    auto renderer = testsupport::screenshotRunningScene("royal_quests_tab");
    ASSERT_TRUE(renderer);
    auto at = [&](const Vec2& world) {
        return renderer->readPixel(static_cast<int>(world.x), static_cast<int>(world.y));
    };
    SRDecoratedLabel* header = tab->GetHeader();
    for (engine::Sprite* ornament : {header->GetLeftOrnament(), header->GetRightOrnament()})
        EXPECT_TRUE(testsupport::showsFrame(at(challengetest::WorldCentre(ornament)), "text_decoration.png"));
    // Header text is dark on the pale page.
    const engine::Rect box = header->GetLabel()->getBoundingBox();
    int dark = 0;
    for (float x = box.getMinX(); x < box.getMaxX(); x += 1.f)
        for (float y = box.getMinY(); y < box.getMaxY(); y += 1.f) {
            const engine::Color4B c = at(header->GetLabel()->getParent()->convertToWorldSpace(Vec2(x, y)));
            if (c.r < 140 && c.g < 110 && c.b < 90) ++dark;
        }
    EXPECT_GT(dark, 20);
    RoyalQuestCellFull* own = Row(tab, 0);
    RoyalQuestCellFull* separator = Row(tab, 1);
    RoyalQuestCellFull* friends = Row(tab, 2);
    ASSERT_TRUE(own && separator && friends);
    // The own row on top, the friend's below it.
    EXPECT_GT(challengetest::WorldCentre(own).y, challengetest::WorldCentre(friends).y);
    EXPECT_TRUE(
        testsupport::showsFrame(at(own->GetPanel()->convertToWorldSpace(Vec2(2.f, 74.f))), "tile_border_26.png"));
    EXPECT_TRUE(
        testsupport::showsFrame(at(friends->GetPanel()->convertToWorldSpace(Vec2(2.f, 74.f))), "tile_border_06.png"));
    engine::Node* dashes = separator->getChildren()[0];
    bool dash = false;
    for (engine::Node* child : dashes->getChildren())
        dash |= testsupport::showsFrame(at(dashes->convertToWorldSpace(child->getPosition())), "gui_dash.png");
    EXPECT_TRUE(dash);
    ASSERT_TRUE(friends->GetJoinButton());
    const engine::Color4B join = at(challengetest::WorldCentre(friends->GetJoinButton()));
    EXPECT_FALSE(join.r > 225 && join.g > 210 && join.b > 185) << "the join button is drawn";

    const RoyalQuestCellFull::ParticipantCellData* first = friends->GetParticipantCellData("f1");
    ASSERT_TRUE(first && first->mpNode);
    tab->tableCellTouched(tab->GetTableView(), friends, InCell(friends, first->mpNode));
    Run(0.3f);
    EntityBubble* bubble = tab->GetParticipantBubble();
    ASSERT_TRUE(bubble);
    auto picture = testsupport::screenshotRunningScene("royal_quest_bubble");
    ASSERT_TRUE(picture);
    engine::Node* box2 = bubble->GetLabelBox();
    ASSERT_TRUE(box2);
    EXPECT_GT(challengetest::WorldCentre(box2).y, challengetest::WorldCentre(first->mpNode).y) << "above the coat";
    // The rune icon of the prize row.
    bool rune = false;
    std::vector<engine::Node*> stack{bubble};
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        for (engine::Node* child : node->getChildren()) stack.push_back(child);
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
            if (sprite->getScaleY() != 1.f && sprite->getContentSize().height > 0.f)
                rune |= testsupport::showsFrame(
                    picture->readPixel(static_cast<int>(challengetest::WorldCentre(sprite).x),
                                       static_cast<int>(challengetest::WorldCentre(sprite).y)),
                    SRButton::GetIconForCurrency(RoyalQuestsTab::FIRST_PLACE_IN_ROYAL_QUEST_CURRENCY_TYPE));
    }
    EXPECT_TRUE(rune);
}

}  // namespace
