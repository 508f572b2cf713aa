// The top bar's back button in each scene: the board asks first (a caravan board does not), village
// 1 while it is played goes to the main menu, other villages and a finished village 1 to the
// kingdom, and the kingdom to the main menu.

#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "engine/scene/Label.h"
#include "kingdom/KingdomScene.h"
#include "menus/MenuTestSupport.h"
#include "menus/TopBar.h"
#include "modes/scene/BoardScene.h"
#include "notifications/TutorialManager.h"
#include "profile/CloudSaveManager.h"
#include "ui/SRButton.h"
#include "ui/popups/ConfirmationPopup.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace {

using menutest::MenuTest;

class TopBarBackTest : public MenuTest {
protected:
    // Steps until a scene of the kind runs (at most 10 s); that scene or null.
    template <typename T>
    T* StepUntil() {
        for (int frame = 0; frame < 600; ++frame) {
            if (auto* scene = dynamic_cast<T*>(engine::Director::getInstance()->getRunningScene())) return scene;
            mHarness->step();
        }
        return nullptr;
    }
    void Run(engine::Scene* scene) {
        engine::Director::getInstance()->replaceScene(scene);
        mHarness->runFor(0.2f);
    }
};

TEST_F(TopBarBackTest, VillagesGoToTheMenuOrTheKingdomByVillageAndState) {
    Profile* profile = LoadPlayer(3, "Riverhold");
    struct Case {
        int village;
        int stateOfVillage1;
        bool toMenu;
    };
    const Case cases[] = {{1, 1, true}, {1, 2, true}, {1, 3, false}, {2, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.village * 10 + c.stateOfVillage1);
        profile->Villages[1] = c.stateOfVillage1;
        profile->Villages[c.village] = c.village == 1 ? c.stateOfVillage1 : 1;
        Run(VillageScene::create(Config::GetInstance()->GetVillageDefinition(c.village), false, kSceneTypeMainMenu,
                                 nullptr));
        ASSERT_NE(TopBar::spInstance, nullptr);
        TopBar::spInstance->BackCallback(nullptr);
        if (c.toMenu)
            EXPECT_NE(StepUntil<MainMenuScene>(), nullptr);
        else
            EXPECT_NE(StepUntil<KingdomScene>(), nullptr);
    }
}

TEST_F(TopBarBackTest, TheKingdomGoesToTheMenuOnce) {
    LoadPlayer(3, "Riverhold");
    Run(KingdomScene::create());
    TopBar* bar = TopBar::spInstance;
    ASSERT_NE(bar, nullptr);
    bar->BackCallback(nullptr);
    bar->BackCallback(nullptr);  // the leave runs once
    MainMenuScene* menu = StepUntil<MainMenuScene>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->GetLaunchFlag()) << "the menu alone, no start-up chain";
    EXPECT_EQ(TopBar::spInstance, nullptr) << "the kingdom's bar went with it";
}

TEST_F(TopBarBackTest, ABoardAsksFirstAndACaravanBoardLeavesAtOnce) {
    Profile* profile = LoadPlayer(3, "Riverhold");
    // The first field's message has been read: no popup of its own stands on the board.
    CloudSaveManager::GetInstance()->writeSave(TutorialManager::kDocumentName, "{\"mmTutorialPlaysCounts\": [[5, 1]]}",
                                               -1, false);
    ASSERT_NE(TutorialManager::GetInstance(), nullptr);
    TutorialManager::GetInstance()->Load();
    VillageDefinition* village = Config::GetInstance()->GetVillageDefinition(1);
    BoardScene* board = BoardScene::sceneWithVillage(kBoardModeField, kSceneTypeVillage, village, -1);
    Run(board);
    board->AddTopBar(kTopBarModeBoard, village);
    TopBar* bar = board->GetTopBar();
    bar->BackCallback(nullptr);
    mHarness->runFor(0.5f);
    auto* question = dynamic_cast<ConfirmationPopup*>(board->GetPopupFromStack(kSRPopupTypeConfirmation));
    ASSERT_NE(question, nullptr);
    LocalisationManager* texts = LocalisationManager::GetInstance();
    EXPECT_EQ(question->GetTitleLabel()->getString(), texts->GetValue("leave_board_h"));
    auto* text = dynamic_cast<engine::Label*>(question->GetContent());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), texts->GetValue("leave_board_t"));
    question->GetNoButton()->activate();  // stay
    mHarness->runFor(0.5f);
    EXPECT_FALSE(board->HasAnyActivePopups());
    EXPECT_FALSE(board->IsFinishing());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), board);

    profile->PlayerOnCaravan = true;
    bar->BackCallback(nullptr);
    EXPECT_TRUE(board->IsFinishing()) << "no question on a caravan board";
    EXPECT_FALSE(board->HasAnyActivePopups());
}

}  // namespace
