// The start of play: which scene the dissolving clouds build from the player's whereabouts, what
// goToGame turns on, and the additional atlases loaded once.

#include "harness/LogCapture.h"
#include "kingdom/KingdomScene.h"
#include "menus/DebugMenu.h"
#include "menus/MenuTestSupport.h"
#include "modes/scene/BoardScene.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "village/scene/VillageScene.h"

namespace {

using menutest::MenuTest;

// Checks the start of play on two levels: the rule that picks the first scene, and the whole way
// from the main menu to a running scene. Build calls the builder's function at once, so the
// profile's flags must be set before it. The menu tests instead go through MainMenuScene and step
// until a play scene runs, then read Loading's static flag and the captured log. A separate test
// at the end shows that DebugMenu keeps nothing it is given.
class StartOfPlayTest : public MenuTest {
protected:
    // The first scene the builder makes for the profile as it stands, with the whereabouts given.
    engine::Node* Build(int village, int board) {
        engine::Node* scene = MainMenuScene::CreateFirstSceneBuilder(village, board)();
        // These scenes are not handed to the director, so this reference keeps them alive while a
        // test looks at them. A null result is passed on and not kept.
        if (scene) mKept.emplace_back(scene);
        return scene;
    }
    std::vector<engine::RefPtr<engine::Node>> mKept;
};

TEST_F(StartOfPlayTest, TheFirstRuleThatHoldsPicksTheScene) {
    Profile* profile = LoadPlayer(6, "Riverhold");
    struct Case {
        bool caravan;
        bool onKingdom;
        int village;
        int board;
        const char* expected;
    };
    const Case cases[] = {
        {true, true, 2, 1, "board"},       // the caravan beats the kingdom flag
        {false, true, 2, 1, "kingdom"},    // the kingdom flag beats a board in progress
        {false, false, -1, 1, "kingdom"},  // no village, a board set: still the kingdom
        {false, false, 2, -1, "village"}, {false, false, 2, 1, "board"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected + std::string(" village ") + std::to_string(c.village));
        profile->PlayerOnCaravan = c.caravan;
        profile->PlayerOnKingdom = c.onKingdom;
        // The caravan id is valid in every case, so it is the flag and not the id that decides.
        profile->ActiveCaravan = 2;
        engine::Node* scene = Build(c.village, c.board);
        ASSERT_NE(scene, nullptr);
        const std::string kind = dynamic_cast<BoardScene*>(scene)     ? "board"
                                 : dynamic_cast<KingdomScene*>(scene) ? "kingdom"
                                 : dynamic_cast<VillageScene*>(scene) ? "village"
                                                                      : "other";
        EXPECT_EQ(kind, c.expected);
        if (auto* village = dynamic_cast<VillageScene*>(scene)) {
            EXPECT_EQ(village->GetVillageID(), 2);
            EXPECT_EQ(village->GetComingFrom(), kSceneTypeMainMenu);
        }
        // A caravan board is left out, since these two expectations are about the board of a
        // village.
        if (auto* board = dynamic_cast<BoardScene*>(scene); board && !c.caravan) {
            EXPECT_EQ(board->GetSaveID(), 2) << "the board of village 2";
            EXPECT_NE(board->GetCurrentVillageDefinition(), nullptr);
        }
    }
}

TEST_F(StartOfPlayTest, AnIdWithoutADefinitionGoesToTheKingdomWithOneLine) {
    Profile* profile = LoadPlayer(6, "Riverhold");
    struct Case {
        bool caravan;
        int village;
        int board;
        const char* line;
    };
    // The caravan case names village 2, which exists, so its way to the kingdom comes from the
    // caravan id alone. In the other two the caravan id is just as unknown but the flag is off,
    // and the line must be about the village.
    const Case cases[] = {
        {true, 2, 1, "no caravan 777"}, {false, 4242, -1, "no village 4242"}, {false, 4242, 1, "no village 4242"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        profile->PlayerOnCaravan = c.caravan;
        profile->PlayerOnKingdom = false;
        profile->ActiveCaravan = 777;
        // A new capture for each case, so a line logged by an earlier case cannot satisfy this
        // one.
        testsupport::LogCapture log;
        EXPECT_NE(dynamic_cast<KingdomScene*>(Build(c.village, c.board)), nullptr);
        EXPECT_TRUE(log.contains(c.line)) << log.all();
    }
}

TEST_F(StartOfPlayTest, AFreshStartOpensVillageOneWithItsSoundWhateverTheProfileHolds) {
    Profile* profile = LoadPlayer();
    // The profile points to village 3, so ending up in village 1 shows that a fresh start does not
    // follow it.
    profile->CurrentVillage = 3;
    profile->CurrentBoard = -1;
    MainMenuScene* menu = ShowMenu();
    // The flag is static and would outlive a scene. Checking it here makes the true value at the
    // end the work of this start.
    EXPECT_FALSE(Loading::sbAdditionalAtlasesLoaded);
    testsupport::LogCapture log;
    menu->goToGame();
    EXPECT_TRUE(IsPlaying("sfx_148"));
    EXPECT_TRUE(log.contains("CloudSaveManager::enableSaveDumping")) << "saves are written from now on";
    // Without an SDK session the query waits in the queue.
    EXPECT_EQ(Fuseboxx::GetInstance()->GetAdQueryQueue(),
              (std::map<std::string, bool>{{FuseboxxHelper::AD_ZONE_SORCERESS_RANDOM, true}}));
    auto* village = dynamic_cast<VillageScene*>(StepUntilPlay());
    ASSERT_NE(village, nullptr);
    EXPECT_EQ(village->GetVillageID(), 1);
    EXPECT_TRUE(Loading::sbAdditionalAtlasesLoaded);
}

TEST_F(StartOfPlayTest, TheAdditionalAtlasesAreLoadedOnceOverTwoVisits) {
    LoadPlayer(6, "Riverhold");
    // One capture spans both visits, because the loads are counted over the two together.
    testsupport::LogCapture log;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        MainMenuScene* menu = MainMenuScene::create(false);
        engine::Director::getInstance()->replaceScene(menu);
        mHarness->runFor(1.f);
        menu->onStartClick();
        // This player already has a name and progress, so the sound of a fresh start must stay
        // out.
        EXPECT_FALSE(IsPlaying("sfx_148")) << "no fresh start";
        ASSERT_NE(dynamic_cast<VillageScene*>(StepUntilPlay()), nullptr);
    }
    int loads = 0;
    // The loader writes one timing line per run, so counting those lines counts the loads.
    for (const std::string& line : log.lines())
        if (line.find("Loading::LoadAdditionalAtlases  time:") != std::string::npos) ++loads;
    EXPECT_EQ(loads, 1);
}

TEST(DebugMenuTest, AttachAndRefreshChangeNothing) {
    DebugMenu* menu = DebugMenu::getInstance();
    ASSERT_NE(menu, nullptr);
    engine::RefPtr<engine::Node> first = engine::Node::create();
    engine::RefPtr<engine::Node> second = engine::Node::create();
    // Taken before any attach: a reference kept by the menu would raise the count above this.
    const unsigned firstCount = first->getReferenceCount();
    // Going back and forth between two nodes over several rounds would bring out anything that is
    // stored or piles up.
    for (int round = 0; round < 3; ++round) {
        menu->attach(first.get());
        menu->attach(second.get());
        menu->refreshBoardDebugInfo();
    }
    EXPECT_EQ(DebugMenu::getInstance(), menu);
    EXPECT_EQ(menu->getRootNode(), nullptr);
    EXPECT_EQ(first->getReferenceCount(), firstCount) << "nothing kept";
    EXPECT_EQ(first->getChildrenCount(), 0u);
}

}  // namespace
