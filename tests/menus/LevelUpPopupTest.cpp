// The level-up popup: its letters and their timing, the reward row, input held until the show
// ends, the continue button's report, and what a player sees at 0.9 s.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/SceneTestSupport.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "harness/EventLog.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "menus/LevelUpPopup.h"
#include "menus/MenuTestSupport.h"
#include "ui/SRScale9Node.h"

namespace {

using engine::Rect;
using engine::Vec2;

// Each test loads a level 3 profile, runs an empty kingdom scene and opens the popup through the
// scene's own stack, so showing, input and closing go through the same calls as in play. Time
// moves only when the harness steps, which lets the tests ask for the state at an exact moment.
// The box, colour and letter helpers turn nodes into screen areas and text that can be compared
// with a screenshot.
class LevelUpPopupTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        mpProfile = LoadPlayer(3, "Riverhold");
        mpScene = scenetest::TestScene::create(kSceneTypeKingdom);
        mHarness->runScene(mpScene);
        mHarness->runFor(0.1f);
    }
    // The level reaches the popup through the profile, so it is set before the popup is added. The
    // popup is then looked up in the stack; the result is null when it was not added, so callers
    // check it first.
    LevelUpPopup* Open(int level) {
        mpProfile->Level = level;
        VillageDefinition* village = Config::GetInstance()->GetVillageDefinition(1);
        mpScene->TryToAddPopup(kSRPopupTypeLevelUp, new VillagePopupData(0, village, false), false);
        return dynamic_cast<LevelUpPopup*>(mpScene->GetPopupFromStack(kSRPopupTypeLevelUp));
    }
    // Converts two opposite corners and sorts them, so a mirrored node still gives a positive
    // size: corners at (300, 10) and (200, 60) become a box at (200, 10) of 100 by 50.
    static Rect WorldBox(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace(Vec2(0.f, 0.f));
        const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    // Box edges are cut to whole pixels and the far edge is left out: 10.7 to 20.9 covers pixels
    // 10 to 19. World points serve directly as pixel coordinates, so the picture must have one
    // pixel per point.
    static int CountColour(const engine::SoftwareRenderer& picture, const Rect& box, engine::Color3B colour) {
        int count = 0;
        for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
            for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
                const engine::Color4B p = picture.readPixel(x, y);
                // The three channel differences are added up. Against (255, 210, 0), a pixel of
                // (240, 200, 10) differs by 35 and counts; (235, 200, 10) differs by 40 and does
                // not.
                if (std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) < 40) ++count;
            }
        return count;
    }
    // Looks at direct children only and takes the first label; a letter without one reads as an
    // empty string, which matches no expected letter.
    static std::string Text(engine::Node* letter) {
        for (engine::Node* child : letter->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        return {};
    }

    Profile* mpProfile = nullptr;
    scenetest::TestScene* mpScene = nullptr;
};

TEST_F(LevelUpPopupTest, LettersSpellLevelThenTheNumberAfterAGap) {
    struct Case {
        int level;
        std::vector<std::string> letters;
    };
    for (const Case& c :
         {Case{7, {"L", "E", "V", "E", "L", "7"}}, Case{123, {"L", "E", "V", "E", "L", "1", "2", "3"}}}) {
        LevelUpPopup* popup = Open(c.level);
        ASSERT_NE(popup, nullptr) << c.level;
        const auto& letters = popup->GetLetters();
        ASSERT_EQ(letters.size(), c.letters.size());
        for (size_t i = 0; i < letters.size(); ++i) EXPECT_EQ(Text(letters[i]), c.letters[i]) << c.level;
        // Index 4 is the final L of LEVEL and index 5 the first digit. Positions are taken as
        // centres, so half a width on each side gives the bare gap between the two.
        const float lEnd = letters[4]->getPositionX() + letters[4]->getContentSize().width / 2.f;
        const float firstDigit = letters[5]->getPositionX() - letters[5]->getContentSize().width / 2.f;
        EXPECT_FLOAT_EQ(firstDigit - lEnd, 20.f);
        // Clears the stack before the next round, so that the lookup in Open finds the new popup
        // and not this one.
        mpScene->RemoveAllPopups();
        mHarness->runFor(0.3f);
    }
}

TEST_F(LevelUpPopupTest, TheLastLetterOfLevel123DropsAt036AndInputWaitsFor083) {
    LevelUpPopup* popup = Open(123);
    ASSERT_NE(popup, nullptr);
    // The time each letter shows, frame by frame.
    std::vector<float> shown(popup->GetLetters().size(), -1.f);
    const float frame = 1.f / 60.f;
    float time = 0.f;
    EXPECT_FALSE(popup->GetMenu()->isEnabled());
    while (time < 0.5f) {
        mHarness->step();
        time += frame;
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] < 0.f && popup->GetLetters()[i]->isVisible()) shown[i] = time;
    }
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << i;
    EXPECT_NEAR(shown.front(), 0.15f, 2 * frame);
    // Eight letters have seven gaps, so 0.15 to 0.36 fits a step of 0.03 s per letter. Two frames
    // of tolerance accept about 0.327 to 0.393.
    EXPECT_NEAR(shown.back(), 0.36f, 2 * frame);
    mHarness->runFor(0.3f);  // 0.80 s
    EXPECT_FALSE(popup->GetMenu()->isEnabled());
    // The row may already be visible while it is still animating; only a visible row at rest would
    // mean that the show ended early.
    EXPECT_FALSE(popup->GetRewardRow()->isVisible() && popup->GetRewardRow()->getNumberOfRunningActions() == 0);
    mHarness->runFor(0.06f);
    EXPECT_TRUE(popup->GetMenu()->isEnabled());
    EXPECT_TRUE(popup->GetRewardRow()->isVisible());
}

TEST_F(LevelUpPopupTest, ContinueReportsTheLevelOnceAndTheBackKeyNothing) {
    EventLog recorder{kVRNEventPlayerLeveledUp};
    LevelUpPopup* popup = Open(7);
    ASSERT_NE(popup, nullptr);
    mHarness->runFor(0.9f);
    // Two clicks with no frame between them, before the popup can leave the stack: the second must
    // not report again.
    popup->ContinueButtonClickedCallback(nullptr);
    popup->ContinueButtonClickedCallback(nullptr);
    mHarness->runFor(0.3f);
    EXPECT_EQ(recorder.ints(), std::vector<int>{7});
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeLevelUp), nullptr);

    // A different level from the first, so a report caused by the back key would appear as an
    // extra 8.
    ASSERT_NE(Open(8), nullptr);
    mHarness->runFor(0.9f);
    testsupport::pressBack();
    mHarness->runFor(0.3f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeLevelUp), nullptr);
    EXPECT_EQ(recorder.ints(), std::vector<int>{7});
}

TEST_F(LevelUpPopupTest, ShowsGoldLettersTheAmountBeforeItsIconAndTheGlow) {
    LevelUpPopup* popup = Open(7);
    ASSERT_NE(popup, nullptr);
    mHarness->runFor(0.9f);
    auto picture = testsupport::screenshotRunningScene("level_up_popup");
    ASSERT_NE(picture, nullptr);
    const Rect title = WorldBox(popup->GetTitle());
    // The face colour across the title: in each letter's box.
    for (engine::Node* letter : popup->GetLetters())
        EXPECT_GT(CountColour(*picture, WorldBox(letter), {255, 210, 0}), 5) << Text(letter);
    EXPECT_GT(title.size.width, 150.f);
    const Rect amount = WorldBox(popup->GetRewardAmount());
    const Rect icon = WorldBox(popup->GetRewardIcon());
    EXPECT_GT(CountColour(*picture, amount, {229, 112, 15}), 5);
    // The amount stands left of the icon, with less than one point of overlap allowed: an icon
    // starting at 400 needs the amount to end before 401.
    EXPECT_LT(amount.getMaxX(), icon.getMinX() + 1.f);
    EXPECT_EQ(popup->GetRewardAmount()->getString(),
              "+" + std::to_string(Config::GetInstance()->GetCurrencyValueForLevel(7)));
    // The glow shows around the panel.
    const Rect panel = WorldBox(popup->GetPanel());
    // The glow's yellow (under the scene's shadow) all around the panel.
    for (const Vec2& point :
         {Vec2(panel.getMinX() - 80.f, panel.getMidY()), Vec2(panel.getMaxX() + 80.f, panel.getMidY()),
          Vec2(panel.getMidX(), panel.getMinY() - 40.f), Vec2(panel.getMidX(), panel.getMaxY() + 40.f)}) {
        const engine::Color4B p = picture->readPixel(static_cast<int>(point.x), static_cast<int>(point.y));
        EXPECT_GT(p.r, 100) << point.x << "," << point.y;
        // Red above green with almost no blue keeps the test on the hue, since the shadow changes
        // the brightness.
        EXPECT_GT(p.r, p.g);
        EXPECT_LT(p.b, 30);
    }
    // The glow fades out towards its edge: at the screen's corners what is behind it shows, far
    // less yellow than beside the panel.
    const engine::Color4B beside =
        picture->readPixel(static_cast<int>(panel.getMinX() - 80.f), static_cast<int>(panel.getMidY()));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Two opposite corners, a little inside the picture: with a width of 1024 the last column is
    // 1023 and the one read is 1021.
    for (const Vec2& corner : {Vec2(2.f, 2.f), Vec2(win.width - 3.f, win.height - 3.f)}) {
        const engine::Color4B p = picture->readPixel(static_cast<int>(corner.x), static_cast<int>(corner.y));
        // The corner's red must be more than 40 below the red beside the panel: with 150 there, at
        // most 109 passes.
        EXPECT_LT(p.r + 40, beside.r) << corner.x << "," << corner.y;
    }
}

TEST_F(LevelUpPopupTest, ARibbonFileWithoutItsNodeLeavesTheRestOfTheShow) {
    // A ribbon end with no part and no section to play, and a file that is no animation at all.
    const std::vector<std::string> files = {
        R"({"size": [60, 100], "fps": 24, "parts": [], "tracks": [], "sections": []})", "not an animation"};
    engine::FileUtils* paths = engine::FileUtils::getInstance();
    const std::vector<std::string> saved = paths->getSearchPaths();
    EventLog recorder{kVRNEventPlayerLeveledUp};
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        const std::filesystem::path root =
            std::filesystem::path(testing::TempDir()) / ("ribbon_case_" + std::to_string(i));
        std::filesystem::create_directories(root / "Animations");
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before the popup loads it.
        std::ofstream(root / "Animations" / "ribbon_01.sam") << files[i];
        // The test relies on this folder being searched ahead of the usual ones, so that its
        // ribbon file replaces the bundled one.
        paths->addSearchPath(root.string() + "/", true);
        LevelUpPopup* popup = Open(7);
        // Restored before the assertion, which would leave the test on failure and hand the
        // changed paths to later tests. The ribbon file therefore has to be loaded during Open.
        paths->setSearchPaths(saved);
        ASSERT_NE(popup, nullptr);
        mHarness->runFor(0.9f);
        for (engine::Node* letter : popup->GetLetters()) EXPECT_TRUE(letter->isVisible());
        EXPECT_TRUE(popup->GetRewardRow()->isVisible());
        EXPECT_TRUE(popup->GetMenu()->isEnabled());
        // Either end may be null when its file could not be loaded, so only those that exist are
        // checked.
        for (engine::AnimationNode* end : {popup->GetLeftRibbon(), popup->GetRightRibbon()})
            if (end) {
                EXPECT_TRUE(end->isVisible()) << "an end that loads still shows";
            }
        popup->ContinueButtonClickedCallback(nullptr);
        mHarness->runFor(0.3f);
        EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeLevelUp), nullptr);
        std::filesystem::remove_all(root);
    }
    // One report per round, as the recorder outlives the loop. The parentheses keep the macro from
    // splitting its argument at the comma inside the braces.
    EXPECT_EQ(recorder.ints(), (std::vector<int>{7, 7}));
}

}  // namespace
