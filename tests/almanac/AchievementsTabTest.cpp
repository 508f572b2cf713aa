// The achievement pages: the list's layout of levels and rows, the trophies' looks by progress,
// selection and its event, the updates on score changes and taken rewards, the description page's
// reward and games-service button, and the picture of both pages.

#include <string>

#include "AchievementPagesTestSupport.h"
#include "almanac/AchievementDescriptionTab.h"
#include "almanac/AchievementPageEvents.h"
#include "almanac/AchievementsTab.h"
#include "challenges/AchievementEvents.h"
#include "core/effects/CustomShaderManager.h"
#include "engine/actions/Action.h"
#include "engine/render/GLProgram.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "harness/SocialServices.h"
#include "platform/social/LoginToPlayGamesPopup.h"
#include "platform/social/SocialManager.h"
#include "ui/SRRewardButton.h"
#include "ui/popups/PopupFrame.h"

namespace almanactest {
namespace {

// Opens the almanac at its achievement pages in the sample world and checks what the list and the
// description page show. A test adds records to the manager and calls Open, which fills the two
// page pointers; the helpers depend on them, so they come after it. Touches are handed straight to
// the list, while score changes are written into a record and then announced by an event, as the
// pages learn of them that way. The base fixture's listener counts the events the pages send, and
// the tests compare those counts after a step.
class AchievementsTabTest : public AchievementPagesTest {
protected:
    void SetUp() override {
        AchievementPagesTest::SetUp();
        // The mode has to be unlocked and be the profile's last one before the book opens: Open
        // casts the left and right tabs to the achievement pages and fails if another mode is
        // showing.
        Unlock({kAlmanacModeAchievements});
        profile()->LastAlmanacMode = kAlmanacModeAchievements;
    }
    void TearDown() override { AchievementPagesTest::TearDown(); }

    // Returns null unless the book opened and both tabs are the achievement pages, so a test
    // asserts on the result before using mpList or mpDescription.
    Almanac* Open() {
        // SetUp has already postprocessed the loaded records, but a test adds its own afterwards.
        // The second run takes these in before the book builds its list.
        manager()->PostprocessAchievements();
        Almanac* book = OpenOwn();
        if (!book) return nullptr;
        mpList = dynamic_cast<AchievementsTab*>(book->GetLeftTab());
        mpDescription = dynamic_cast<AchievementDescriptionTab*>(book->GetRightTab());
        return mpList && mpDescription ? book : nullptr;
    }
    /// A touch on the trophy as the table reports it, in the cell's space.
    void Touch(const engine::Sprite* trophy) {
        // Calls the table's handler directly, so the trophy need not be scrolled into view. The
        // trophy is a child of the cell, which makes its own position the touch point; it must not
        // be null.
        mpList->tableCellTouched(mpList->GetTableView(), static_cast<engine::TableViewCell*>(mpList->GetCell()),
                                 trophy->getPosition());
    }
    std::string CountOf(int level) const {
        auto* label =
            dynamic_cast<engine::Label*>(mpList->GetCell()->getChildByTag(AchievementsTab::kCountTag + level));
        return label ? label->getString() : "<none>";
    }
    // Null when the trophy has no fill, which is the expected answer for a score of 0 and for a
    // done trophy; callers that read the fill assert on it first.
    static engine::ProgressTimer* FillOf(const engine::Node* trophy) {
        return dynamic_cast<engine::ProgressTimer*>(trophy->getChildByTag(AchievementsTab::kFillTag));
    }
    static engine::Label* PercentOf(const engine::Node* trophy) {
        return dynamic_cast<engine::Label*>(trophy->getChildByTag(AchievementsTab::kPercentTag));
    }
    /// The labels of the description page.
    std::vector<std::string> DescriptionTexts() const {
        std::vector<std::string> texts;
        // Looks at direct children only, so a label nested inside a menu or button is not
        // collected.
        for (engine::Node* child : mpDescription->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
        return texts;
    }
    // Compares whole strings: a label that merely contains the text does not count.
    bool DescriptionShows(const std::string& text) const {
        for (const std::string& shown : DescriptionTexts())
            if (shown == text) return true;
        return false;
    }

    // The games-service button is decided while the description page is being filled, so a test
    // that looks at it calls SetSupported before that. As a fixture member this exists before
    // SetUp and lasts until after TearDown.
    testsupport::SocialServices mSocial{false};
    // Both pages belong to the open book; these pointers are null until Open has succeeded.
    AchievementsTab* mpList = nullptr;
    AchievementDescriptionTab* mpDescription = nullptr;
};

// A level takes 40 plus 100 for each row of up to five trophies, and an empty level still counts
// one row. Ten trophies give 2 rows and 240, eleven give 3 rows and 340, and an empty level gives
// 140.
TEST_F(AchievementsTabTest, LevelsTakeOneRowPerFiveTrophiesAndAnEmptyLevelOneRow) {
    for (int i = 0; i < 10; ++i) AddAchievement(300 + i, 5, 0, 10, i < 3);
    ASSERT_NE(Open(), nullptr);
    // The sample world: three trophies in level 1, two in level 2, eleven in level 4; nothing in
    // levels 3 and 6.
    EXPECT_FLOAT_EQ(AchievementsTab::CellHeight(), 5.f + 140.f + 140.f + 140.f + 340.f + 240.f + 140.f);
    EXPECT_FLOAT_EQ(mpList->GetTableView()->getContainer()->getContentSize().height, AchievementsTab::CellHeight());

    // Collects the distinct heights per level, so the size of a set is the number of rows. This
    // relies on trophies of one row having exactly the same y.
    std::map<int, std::set<float>> rows;
    std::map<int, int> trophies;
    for (engine::Node* child : mpList->GetCell()->getChildren()) {
        if (child->getTag() != AchievementsTab::kTrophyTag) continue;
        auto* record = static_cast<AchievementDefinition*>(child->getUserData());
        ASSERT_NE(record, nullptr);
        // The done trophies here have untaken rewards and so carry the pulse; the resting scale is
        // checked on the others.
        if (!record->mbIsDone) {
            EXPECT_FLOAT_EQ(child->getScaleX(), 0.75f);
        }
        rows[record->miTrophyLevel].insert(child->getPositionY());
        ++trophies[record->miTrophyLevel];
    }
    EXPECT_EQ(trophies[5], 10);
    EXPECT_EQ(rows[5].size(), 2u);
    EXPECT_EQ(trophies[4], 11);
    ASSERT_EQ(rows[4].size(), 3u);
    // The set is sorted, so this is the distance from the lowest row to the highest: three rows
    // lie two steps of 100 apart.
    EXPECT_FLOAT_EQ(*rows[4].rbegin() - *rows[4].begin(), 200.f);
    EXPECT_EQ(CountOf(4), "0/11");
    EXPECT_EQ(CountOf(5), "3/10");
    EXPECT_EQ(CountOf(6), "0/0");
    EXPECT_EQ(CountOf(3), "0/0");
    // Within a level the first trophy is drawn above the next.
    const engine::Sprite* first = mpList->FindTrophy(manager()->GetAchievementDefinitionByID(300));
    const engine::Sprite* next = mpList->FindTrophy(manager()->GetAchievementDefinitionByID(301));
    EXPECT_GT(first->getLocalZOrder(), next->getLocalZOrder());
    // The list opens at the first waiting reward: the first done trophy of level 5.
    ASSERT_NE(mpList->GetScrollTarget(), nullptr);
    EXPECT_EQ(static_cast<AchievementDefinition*>(mpList->GetScrollTarget()->getUserData())->miID, 300);
    EXPECT_LE(mpList->GetTableView()->getContentOffset().y, 0.f);
}

// Covers the five states of a trophy: no score, part of the target, above the target, done with
// the reward waiting, and done with the reward taken. A score of 4 out of 10 shows 40%, while 15
// out of 10 would be 150% and is held at 100%.
TEST_F(AchievementsTabTest, TrophiesShowTheirStateAndProgressUpToAHundredPercent) {
    AchievementDefinition* bare = AddAchievement(300, 3, 0, 10);
    AchievementDefinition* part = AddAchievement(301, 3, 4, 10);
    AchievementDefinition* over = AddAchievement(302, 3, 15, 10);
    AchievementDefinition* waiting = AddAchievement(303, 3, 10, 10, true);
    AchievementDefinition* taken = AddAchievement(304, 3, 10, 10, true, true);
    ASSERT_NE(Open(), nullptr);

    engine::Sprite* trophy = mpList->FindTrophy(bare);
    ASSERT_NE(trophy, nullptr);
    EXPECT_EQ(ProgramOf(trophy), CustomShaderManager::SHAPE_SHADER);
    EXPECT_EQ(trophy->getColor(), engine::Color3B(195, 171, 140));
    EXPECT_EQ(FillOf(trophy), nullptr);
    EXPECT_EQ(PercentOf(trophy), nullptr);

    struct Case {
        AchievementDefinition* record;
        float percent;
        const char* label;
    };
    for (const Case& c : {Case{part, 40.f, "40%"}, Case{over, 100.f, "100%"}}) {
        SCOPED_TRACE(c.label);
        trophy = mpList->FindTrophy(c.record);
        ASSERT_NE(FillOf(trophy), nullptr);
        EXPECT_FLOAT_EQ(FillOf(trophy)->getPercentage(), c.percent);
        EXPECT_EQ(FillOf(trophy)->getColor(), engine::Color3B(163, 136, 109));
        // The fill is a progress timer and uses the MVP variant of the shape shader, unlike the
        // trophy sprite beneath it, which uses the plain one.
        EXPECT_EQ(ProgramOf(FillOf(trophy)), CustomShaderManager::SHAPE_SHADER_MVP);
        // A midpoint with y 0 makes the bar grow from the bottom edge upwards.
        EXPECT_EQ(FillOf(trophy)->getMidpoint(), engine::Vec2(0.5f, 0.f));
        ASSERT_NE(PercentOf(trophy), nullptr);
        EXPECT_EQ(PercentOf(trophy)->getString(), c.label);
    }
    trophy = mpList->FindTrophy(waiting);
    EXPECT_NE(trophy->getActionByTag(AchievementsTab::kPulseTag), nullptr);
    EXPECT_NE(ProgramOf(trophy), CustomShaderManager::SHAPE_SHADER);
    EXPECT_EQ(mpList->GetScrollTarget(), trophy);
    trophy = mpList->FindTrophy(taken);
    EXPECT_EQ(trophy->getActionByTag(AchievementsTab::kPulseTag), nullptr);
    EXPECT_EQ(FillOf(trophy), nullptr);
    // Waiting and taken trophies both count as done, which gives 2 of the 5 in this level.
    EXPECT_EQ(CountOf(3), "2/5");
}

// A repeated touch on the selected trophy must send nothing, so the expected event count rises
// only on a new selection or after the list has forgotten the old one.
TEST_F(AchievementsTabTest, ASelectionIsAnnouncedOnceUntilAScoreChangeOrARebuild) {
    AchievementDefinition* first = AddAchievement(300, 3, 2, 10);
    AchievementDefinition* second = AddAchievement(301, 3, 0, 10);
    ASSERT_NE(Open(), nullptr);
    engine::Sprite* a = mpList->FindTrophy(first);
    engine::Sprite* b = mpList->FindTrophy(second);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(mpList->GetArrow()->isVisible());

    Touch(a);
    EXPECT_EQ(mmEvents[kVRNEventAchievementSelect], 1);
    EXPECT_EQ(mmLastRecord[kVRNEventAchievementSelect], first);
    EXPECT_EQ(mpList->GetSelectedTrophy(), a);
    EXPECT_FLOAT_EQ(a->getScaleX(), 0.7f);
    EXPECT_TRUE(mpList->GetArrow()->isVisible());
    EXPECT_FLOAT_EQ(mpList->GetArrow()->getPositionX(), a->getPositionX());
    // The arrow stands 20 above the top edge of the shrunken trophy. For a trophy 100 high that is
    // 100 * 0.7 / 2 + 20 = 55 above its position.
    EXPECT_FLOAT_EQ(mpList->GetArrow()->getPositionY(),
                    a->getPositionY() + a->getContentSize().height * 0.7f / 2.f + 20.f);
    // The description page follows the selection.
    EXPECT_EQ(mpDescription->GetShownAchievement(), first);

    Touch(a);
    EXPECT_EQ(mmEvents[kVRNEventAchievementSelect], 1);
    Touch(b);
    EXPECT_EQ(mmEvents[kVRNEventAchievementSelect], 2);
    // The trophy that loses the selection goes to 0.8, not back to the 0.75 an unfinished trophy
    // has in a fresh list.
    EXPECT_FLOAT_EQ(a->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(b->getScaleX(), 0.7f);

    // A score change forgets the selection: the same trophy is selected and announced again.
    sendEvent(new VRNEventAchievementOrBadgeChanged(first));
    // The event named the first record while the second was selected, so a change to another
    // record drops the selection too.
    Touch(b);
    EXPECT_EQ(mmEvents[kVRNEventAchievementSelect], 3);
    // So does a rebuild, which also hides the arrow.
    mpList->RefreshList();
    EXPECT_EQ(mpList->GetSelectedTrophy(), nullptr);
    EXPECT_FALSE(mpList->GetArrow()->isVisible());
    // Looked up again instead of reusing b, because a rebuild may replace the sprites.
    Touch(mpList->FindTrophy(second));
    EXPECT_EQ(mmEvents[kVRNEventAchievementSelect], 4);
    // A touch beside every trophy selects nothing.
    mpList->tableCellTouched(mpList->GetTableView(), static_cast<engine::TableViewCell*>(mpList->GetCell()),
                             engine::Vec2(390.f, 2.f));
    EXPECT_EQ(mmEvents[kVRNEventAchievementSelect], 4);
}

// Each record starts in a different state and is changed by writing its fields directly. Nothing
// on the page moves until the matching event is sent, so the order is always record first, event
// second.
TEST_F(AchievementsTabTest, ScoreChangesUpdateTrophiesAndTakenRewardsStopThePulse) {
    AchievementDefinition* filled = AddAchievement(300, 3, 5, 10);
    AchievementDefinition* bare = AddAchievement(301, 3, 0, 10);
    AchievementDefinition* growing = AddAchievement(302, 3, 2, 10);
    AchievementDefinition* taken = AddAchievement(303, 3, 5, 10);
    AchievementDefinition* waiting = AddAchievement(304, 3, 10, 10, true);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(CountOf(3), "1/5");

    // Done with a fill: plain colours, no fill or label, a pulse, the count one up.
    filled->miBestScore = 10;
    filled->mbIsDone = true;
    sendEvent(new VRNEventAchievementOrBadgeChanged(filled));
    engine::Sprite* trophy = mpList->FindTrophy(filled);
    EXPECT_EQ(ProgramOf(trophy), engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    EXPECT_EQ(trophy->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(FillOf(trophy), nullptr);
    EXPECT_EQ(PercentOf(trophy), nullptr);
    EXPECT_NE(trophy->getActionByTag(AchievementsTab::kPulseTag), nullptr);
    EXPECT_EQ(CountOf(3), "2/5");

    // Done without a fill: unchanged until the rebuild of 159.
    bare->miBestScore = 10;
    bare->mbIsDone = true;
    sendEvent(new VRNEventAchievementOrBadgeChanged(bare));
    trophy = mpList->FindTrophy(bare);
    EXPECT_EQ(ProgramOf(trophy), CustomShaderManager::SHAPE_SHADER);
    EXPECT_EQ(trophy->getActionByTag(AchievementsTab::kPulseTag), nullptr);
    sendEvent(new VRNEventRefreshAchievements());
    trophy = mpList->FindTrophy(bare);
    EXPECT_NE(trophy->getActionByTag(AchievementsTab::kPulseTag), nullptr);
    // The waiting trophy, the filled one and now the bare one are done: 3 of 5. The earlier change
    // to the bare record had not been drawn on its trophy.
    EXPECT_EQ(CountOf(3), "3/5");

    // Not done above 0: a bare trophy gains its fill, a filled one follows the score.
    AchievementDefinition* zero = AddAchievement(305, 3, 0, 10);
    // A record added while the book is open reaches the list only through another postprocessing
    // and a rebuild; without them there would be no trophy for the event to update.
    manager()->PostprocessAchievements();
    mpList->RefreshList();
    zero->miBestScore = 3;
    sendEvent(new VRNEventAchievementOrBadgeChanged(zero));
    ASSERT_NE(FillOf(mpList->FindTrophy(zero)), nullptr);
    EXPECT_FLOAT_EQ(FillOf(mpList->FindTrophy(zero))->getPercentage(), 30.f);
    EXPECT_EQ(PercentOf(mpList->FindTrophy(zero))->getString(), "30%");
    growing->miBestScore = 7;
    sendEvent(new VRNEventAchievementOrBadgeChanged(growing));
    EXPECT_FLOAT_EQ(FillOf(mpList->FindTrophy(growing))->getPercentage(), 70.f);
    EXPECT_EQ(PercentOf(mpList->FindTrophy(growing))->getString(), "70%");

    // A reward already taken: nothing changes.
    taken->mbRewardTaken = true;
    taken->miBestScore = 9;
    sendEvent(new VRNEventAchievementOrBadgeChanged(taken));
    // The fill keeps the 50% of the old score 5, although 9 out of 10 would now be 90%: the taken
    // flag is looked at before the score.
    EXPECT_FLOAT_EQ(FillOf(mpList->FindTrophy(taken))->getPercentage(), 50.f);

    // 171: the pulse stops and the trophy settles at 0.75 over 0.15 s.
    trophy = mpList->FindTrophy(waiting);
    // Puts the trophy at a size the pulse could have left it in. Starting from 0.75, the settling
    // could not be seen.
    trophy->setScale(0.82f);
    sendEvent(new VRNEventAchievementRewardCollected(waiting));
    EXPECT_EQ(trophy->getActionByTag(AchievementsTab::kPulseTag), nullptr);
    // After 0.05 s the settling is still under way; the next 0.15 s bring the total to 0.2 s, past
    // its end.
    harness().runFor(0.05f);
    EXPECT_GT(trophy->getScaleX(), 0.75f);
    harness().runFor(0.15f);
    EXPECT_FLOAT_EQ(trophy->getScaleX(), 0.75f);
}

// Uses the sample world's record 1 instead of an added one, as the test reads its description and
// its separate done text. The reward must be marked and paid at once, announced once, and saved
// together with the profile.
TEST_F(AchievementsTabTest, TakingARewardMarksAnnouncesSavesAndShowsTheDoneText) {
    mSocial.SetSupported(false);
    AchievementDefinition* done = AchievementManager::GetInstance()->GetAchievementDefinitionByID(1);
    ASSERT_NE(done, nullptr);
    done->miBestScore = done->miTargetScore;
    done->mbIsDone = true;
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(mpDescription->GetShownAchievement(), nullptr);
    EXPECT_EQ(mpDescription->getChildrenCount(), 0u);
    Almanac* book = dynamic_cast<Almanac*>(scene()->GetPopupFromStack(kSRPopupTypeAlmanac));
    // Suggested before the touch, so the page puts the finger on the reward when it is filled with
    // this achievement.
    book->SuggestCollectingAchievementReward(1);
    Touch(mpList->FindTrophy(done));
    ASSERT_EQ(mpDescription->GetShownAchievement(), done);
    ASSERT_NE(mpDescription->GetRewardMenu(), nullptr);
    EXPECT_NE(mpDescription->getChildByTag(AchievementDescriptionTab::kFingerTag), nullptr);
    EXPECT_EQ(mpDescription->GetGamesServiceMenu(), nullptr);
    EXPECT_TRUE(DescriptionShows(popupframe::Text("sr_reward")));
    EXPECT_TRUE(DescriptionShows(popupframe::Text("achievement_text_1")));
    const int coins = profile()->GetCurrencyValue(1);

    // Capturing starts just before the reward is collected, so the save count below leaves out
    // saves made while the book was opening.
    testsupport::LogCapture log;
    auto* button = dynamic_cast<SRRewardButton*>(mpDescription->GetRewardMenu()->getChildren().front());
    ASSERT_NE(button, nullptr);
    button->CollectReward();
    // Taken and paid in the store before any frame: the drop only shows the coins.
    EXPECT_TRUE(done->mbRewardTaken);
    EXPECT_EQ(profile()->GetCurrencyValue(1), coins + done->miRewardAmount);
    // Searches the stored text, not the profile in memory. The closing comma makes the number
    // match in full: without it, 125 would also be found in 1250.
    EXPECT_NE(CloudSaveManager::GetInstance()
                  ->readSave(Profile::kDocumentName)
                  .find("\"Gold\": " + std::to_string(coins + done->miRewardAmount) + ","),
              std::string::npos);
    harness().runFor(2.f);
    EXPECT_TRUE(done->mbRewardTaken);
    EXPECT_EQ(mmEvents[kVRNEventAchievementRewardCollected], 1);
    EXPECT_EQ(mmLastRecord[kVRNEventAchievementRewardCollected], done);
    // The balance is compared again after the drop has played, so a second payment by the
    // animation would show here.
    EXPECT_EQ(profile()->GetCurrencyValue(1), coins + done->miRewardAmount);
    // Still shown: without caption, button or finger, with the text of the done key.
    EXPECT_EQ(mpDescription->GetShownAchievement(), done);
    EXPECT_EQ(mpDescription->GetRewardMenu(), nullptr);
    EXPECT_EQ(mpDescription->getChildByTag(AchievementDescriptionTab::kFingerTag), nullptr);
    EXPECT_EQ(mpDescription->miSuggestedAchievementId, -1);
    EXPECT_FALSE(DescriptionShows(popupframe::Text("sr_reward")));
    EXPECT_TRUE(DescriptionShows(popupframe::Text("achievement_text_1_done")));
    // The profile and the achievements in one write, the taken flag kept in the document.
    EXPECT_EQ(log.count("finishSaveTransaction"), 1u) << log.all();
    EXPECT_TRUE(log.contains("received 2 save calls inside transaction")) << log.all();
    // Clears the flag in memory only. If it is set again after loading, it must have come from the
    // saved document.
    done->mbRewardTaken = false;
    ASSERT_EQ(manager()->LoadAchievementsProgress(), 0);
    EXPECT_TRUE(manager()->GetAchievementDefinitionByID(1)->mbRewardTaken);

    // A callback without a shown achievement changes nothing.
    AchievementDescriptionTab* empty = AchievementDescriptionTab::create(314.205f, 522.f);
    empty->RewardCallback(nullptr);
    EXPECT_EQ(mmEvents[kVRNEventAchievementRewardCollected], 1);
    empty->FillWithAchievement(nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}

// Walks the button through its three cases: signed out, where the login popup is asked for; signed
// in, where the achievements view opens; and unsupported, where there is no button.
TEST_F(AchievementsTabTest, TheGamesServiceButtonOpensTheViewOrAsksToSignIn) {
    AchievementDefinition* record = AddAchievement(300, 3, 2, 10);
    mSocial.SetSupported(true);
    testsupport::SocialServices::SetPlayGamesSignedIn(false);
    std::function<void(bool)> result;
    std::function<void()> cancel;
    // Stands in for the login popup and keeps its two callbacks, so the test can answer for the
    // player. The lambda refers to the local variables result and cancel, so it must not run after
    // this test body has ended.
    scene()->mmBuilders[kSRPopupTypeLoginToPlayGames] = [&](scenetest::TestScene* s, PopupData* data) -> SRPopup* {
        if (auto* login = dynamic_cast<LoginToPlayGamesPopupData*>(data)) {
            result = login->mResultCallback;
            cancel = login->mCancelCallback;
        }
        return scenetest::TestPopup::create(s, kSRPopupTypeLoginToPlayGames);
    };
    ASSERT_NE(Open(), nullptr);
    mpDescription->FillWithAchievement(record);
    ASSERT_NE(mpDescription->GetGamesServiceMenu(), nullptr);

    testsupport::LogCapture log;
    mpDescription->GamesServiceCallback();
    harness().runFor(0.5f);
    EXPECT_TRUE(scene()->GetPopupFromStack(kSRPopupTypeLoginToPlayGames) ||
                scene()->HasPopupInQueue(kSRPopupTypeLoginToPlayGames));
    EXPECT_FALSE(log.contains("PlayGamesManager::showAchievements"));
    // An empty result means the popup has not been built yet, because the book still holds the
    // screen. Closing the book and asking for the next popup builds it and fills both callbacks.
    if (!result) {
        // Queued behind the book: shown once the book is gone.
        scene()->GetPopupFromStack(kSRPopupTypeAlmanac)->HidePopup(0.f, true);
        harness().runFor(0.5f);
        scene()->TryToDisplayNextPopup();
        harness().runFor(0.5f);
    }
    ASSERT_TRUE(result && cancel);
    cancel();
    EXPECT_TRUE(log.contains("OptionsPopup - PlayGames login canceled."));
    // Cleared so that the entries checked below come from the finished login alone; its last input
    // change has to be true.
    scene()->mvInputChanges.clear();
    result(true);
    EXPECT_TRUE(log.contains("OptionsPopup - PlayGames login finished. success=1"));
    ASSERT_FALSE(scene()->mvInputChanges.empty());
    EXPECT_TRUE(scene()->mvInputChanges.back());

    testsupport::SocialServices::SetPlayGamesSignedIn(true);
    mpDescription->GamesServiceCallback();
    EXPECT_TRUE(log.contains("PlayGamesManager::showAchievements"));

    // Unusable (not supported): no button.
    mSocial.SetSupported(false);
    // Filling the page again with the same record is what makes it decide about the button anew.
    mpDescription->FillWithAchievement(record);
    EXPECT_EQ(mpDescription->GetGamesServiceMenu(), nullptr);
}

// Compares single pixels of a rendered frame, so everything sampled has to stand still and be in
// view. The five added trophies share one row.
TEST_F(AchievementsTabTest, PictureOfTheAchievementPages) {
    mSocial.SetSupported(true);
    AddAchievement(300, 3, 6, 10);
    AchievementDefinition* selected = AddAchievement(301, 3, 3, 10);
    AddAchievement(302, 3, 10, 10, true);
    AddAchievement(303, 3, 10, 10, true, true);
    AddAchievement(304, 3, 0, 10);
    ASSERT_NE(Open(), nullptr);
    Touch(mpList->FindTrophy(selected));
    // The arrow's actions are stopped so that it is sampled at its resting place.
    mpList->GetArrow()->stopAllActions();
    // Opened with the waiting trophy's row at the top: down a little, the arrow over it shows.
    mpList->GetTableView()->setContentOffset(mpList->GetTableView()->getContentOffset() - engine::Vec2(0.f, 60.f),
                                             false);
    harness().runFor(0.2f);
    auto picture = testsupport::screenshotRunningScene("almanac_achievements");
    ASSERT_NE(picture, nullptr);
    // Takes a point in the node's own space and reads the pixel at its world position, so scale
    // and scrolling are accounted for.
    auto at = [&](const engine::Node* node, float x, float y) {
        const engine::Vec2 p = node->convertToWorldSpace(engine::Vec2(x, y));
        return picture->readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };

    // The 60 % trophy: the fill colour low in the star, the silhouette above the fill.
    engine::Sprite* trophy = mpList->FindTrophy(manager()->GetAchievementDefinitionByID(300));
    const engine::Size size = trophy->getContentSize();
    // The fill reaches 60% of the height, so 0.3 lies inside it and 0.88 above it. The two colours
    // differ by 32 + 35 + 31 = 98 in sum, so a pixel within 30 of one cannot pass for the other.
    EXPECT_LT(Distance(at(trophy, size.width / 2.f, 0.3f * size.height), engine::Color3B(163, 136, 109)), 30);
    EXPECT_LT(Distance(at(trophy, size.width / 2.f, 0.88f * size.height), engine::Color3B(195, 171, 140)), 30);
    // The bare trophy: all silhouette.
    engine::Sprite* bare = mpList->FindTrophy(manager()->GetAchievementDefinitionByID(304));
    EXPECT_LT(Distance(at(bare, size.width / 2.f, 0.3f * size.height), engine::Color3B(195, 171, 140)), 30);
    // A done trophy in its own colours.
    engine::Sprite* done = mpList->FindTrophy(manager()->GetAchievementDefinitionByID(303));
    EXPECT_TRUE(testsupport::showsFrame(at(done, size.width / 2.f, 0.3f * size.height), "achiev_trophy_03.png", 40));
    // The arrow over the selected trophy.
    engine::Sprite* arrow = mpList->GetArrow();
    const engine::Size a = arrow->getContentSize();
    EXPECT_TRUE(testsupport::showsFrame(at(arrow, a.width / 2.f, 0.6f * a.height), "gui_almanac_select.png", 40));
    EXPECT_GT(arrow->getPositionY(), trophy->getPositionY());
    // The description page: the selected trophy in its frame, the games-service button in the corner.
    ASSERT_EQ(mpDescription->GetShownAchievement(), selected);
    ASSERT_NE(mpDescription->GetGamesServiceMenu(), nullptr);
    // The menu's position is in the page's space, so it is converted from the page and not from
    // the menu itself.
    const engine::Vec2 corner = mpDescription->GetGamesServiceMenu()->getPosition();
    EXPECT_TRUE(testsupport::showsFrame(at(mpDescription, corner.x, corner.y), "android_achiev_icon.png", 40));
}

}  // namespace
}  // namespace almanactest
