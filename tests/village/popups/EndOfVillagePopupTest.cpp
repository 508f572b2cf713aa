// The end-of-village popup: the question and its close, the lists of tools and worker icons, the
// leaving sequence to the continue button and what continue grants; pictures of the question and of
// the sequence under way.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "board/GameRuleset.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/PopupData.h"
#include "data/EntityDefinition.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "menus/TopBar.h"
#include "tests/core/SceneTestSupport.h"
#include "tests/village/VillageSceneSupport.h"
#include "ui/SRButton.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"
#include "village/popups/EndOfVillagePopup.h"

namespace {

/// The ruleset's offered tools, which the village's rules fill, set by hand for a test.
struct OfferedTools : GameRuleset {
    // Names the list through the derived struct, which gives a pointer to a member of GameRuleset
    // itself. It can therefore be applied to any ruleset without a cast, and no OfferedTools
    // object is ever made. The result is the ruleset's own list, so changes to it take effect
    // there.
    static std::vector<EntityDefinition*>& Of(GameRuleset* rules) {
        std::vector<EntityDefinition*> GameRuleset::*list = &OfferedTools::mvOfferedTools;
        return rules->*list;
    }
};

// Notes the events that leaving or closing the popup might send, in the order they arrive, so a
// test can compare the whole list and also notice an event that should not have come.
class Recorder : public VRNEventListener {
public:
    // A virtual call in a constructor runs the class's own version, which is the one wanted here.
    Recorder() { RegisterEvents(); }
    void RegisterEvents() override {
        registerListener(this, kVRNEventEndOfVillageCancelled);
        registerListener(this, kVRNEventPuzzleSelected);
    }
    bool HandleEvent(const VRNEvent* event) override {
        const auto* id = event->GetDataAs<VRNEventData<int>>();
        // An event that carries no int is noted with -1, so a cancellation appears as its type
        // paired with -1.
        mvSeen.emplace_back(event->GetType(), id ? id->value : -1);
        return false;
    }
    std::vector<std::pair<VRNEventType, int>> mvSeen;
};

// Runs the popup on a plain test scene that can build just this one popup type. Tests fill the
// stock through Stock, open the popup through Open and then read its members. Two tests create the
// popup directly to check only its worker icons, and the last one uses a real village scene.
class EndOfVillagePopupTest : public ::testing::Test {
protected:
    EndOfVillagePopupTest() {
        // The atlas must be loaded before a popup is built from its pictures. The destructor
        // removes it only after an empty scene has replaced the one showing them.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
        mpScene = scenetest::TestScene::create(kSceneTypeVillage);
        harness.runScene(mpScene);
        harness.step(0.f);
        // The scene calls this when a popup of the type is asked for. It captures the fixture and
        // ignores the popup data, always building for village 1.
        mpScene->mmBuilders[kSRPopupTypeEndOfVillage] = [this](scenetest::TestScene* s, PopupData*) -> SRPopup* {
            return EndOfVillagePopup::create(s, world.Village(1));
        };
        mpVillage = world.Village(1);
        mpVillage->PreprocessEntities();
    }
    ~EndOfVillagePopupTest() override {
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("Atlases/gui.plist");
    }
    // Sends the popup through the scene's stack, as the game does, and gives it a second to finish
    // appearing. The result is null when the stack holds no popup of this type.
    EndOfVillagePopup* Open() {
        mpScene->TryToAddPopup(kSRPopupTypeEndOfVillage, new VillagePopupData(0, mpVillage, false), false);
        harness.runFor(1.f);
        return dynamic_cast<EndOfVillagePopup*>(mpScene->GetPopupFromStack(kSRPopupTypeEndOfVillage));
    }
    EntityDefinition* Entity(int id) const { return world.mpConfig->GetEntityDefinition(id); }
    /// Tools of the given ids on offer, one of each in stock; workers of the shop employed.
    void Stock(const std::vector<int>& tools, const std::vector<std::pair<int, int>>& employed, int freeWorkers) {
        // The list is the ruleset's own, so it is emptied first to keep tools from an earlier call
        // off the offer.
        std::vector<EntityDefinition*>& offered = OfferedTools::Of(mpVillage->GetGameRuleset());
        offered.clear();
        for (int id : tools) {
            offered.push_back(Entity(id));
            Profile::GetInstance()->SetToolQuantity(id, 1);
        }
        // This empties only the list of kinds in the shop. The numbers employed live in the
        // profile, and AddWorkers adds to them, so a second call for the same id would pile up
        // unless ClearWorkers runs in between.
        mpVillage->mvShopWorkers.clear();
        for (auto [id, count] : employed) {
            mpVillage->mvShopWorkers.push_back(Entity(id));
            Profile::GetInstance()->AddWorkers(id, count);
        }
        Profile::GetInstance()->FreeWorkers = freeWorkers;
    }
    // Brings both worker kinds used by these tests back to zero by adding the negative of what is
    // employed: with 30 employed it adds -30.
    static void ClearWorkers() {
        Profile* profile = Profile::GetInstance();
        for (int id : {2012, 2116}) profile->AddWorkers(id, -profile->GetNumberOfWorkersEmployed(id));
    }
    // Takes the first menu child that is not the close button. Once leaving has begun
    // mpCloseButton is null and excludes nothing, so the result then rests on the yes button being
    // first in the menu.
    static SRButton* YesButton(EndOfVillagePopup* popup) {
        for (engine::Node* child : popup->mpMenu->getChildren())
            if (child != popup->mpCloseButton) return dynamic_cast<SRButton*>(child);
        return nullptr;
    }
    /// Pixels of the colour within 12 of each channel inside the world rectangle.
    static int Count(const engine::SoftwareRenderer& r, engine::Rect box, engine::Color3B c) {
        // Fractions of the box are cut off and the far edges left out, so neighbouring boxes do
        // not share pixels.
        int n = 0;
        for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
            for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
                const engine::Color4B p = r.readPixel(x, y);
                // Each matching pixel adds one, since the comparison's true counts as 1. For a red
                // of 114 the values 102 to 126 pass; alpha is not looked at.
                n += std::abs(p.r - c.r) <= 12 && std::abs(p.g - c.g) <= 12 && std::abs(p.b - c.b) <= 12;
            }
        return n;
    }
    // Converts two opposite corners and orders them, so the size stays positive for a mirrored
    // node as well. Two corners describe the box fully only while the node is not tilted.
    static engine::Rect WorldBox(engine::Node* node) {
        const engine::Size s = node->getContentSize();
        const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0.f, 0.f));
        const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(s.width, s.height));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }

    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    villagetest::VillageWorld world;
    scenetest::TestScene* mpScene = nullptr;
    VillageDefinition* mpVillage = nullptr;
    // Declared last, so it is built after the world and the harness and destroyed before them. It
    // is already listening when the constructor's body sets up the scene.
    Recorder recorder;
};

TEST_F(EndOfVillagePopupTest, QuestionSitsAboveTheInfoBarAndCloseCancels) {
    EndOfVillagePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->mpFrame->getScale(), 1.f);
    // The info bar's top divides the background: the question belongs above it, and the checks
    // below measure against it.
    EXPECT_FLOAT_EQ(popup->mfInfoBarTop, 268.f);
    const engine::Size bg = popup->mpBackground->getContentSize();
    engine::Label* text = popup->mpTextLabel;
    EXPECT_EQ(text->getString(), popupframe::Text("t_leave_village"));
    const float top = text->getPositionY();
    // The label's y is its top edge, so the bottom is found by taking its height away.
    const float bottom = top - text->getContentSize().height;
    EXPECT_GE(bottom, popup->mfInfoBarTop);
    EXPECT_LE(top, bg.height);
    // The text is centred in the space between the info bar and the background's upper edge, and
    // both middles are compared.
    EXPECT_NEAR((top + bottom) / 2.f, (bg.height + popup->mfInfoBarTop) / 2.f, 0.5f);
    SRButton* yes = YesButton(popup);
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->getPosition(), engine::Vec2(bg.width / 2.f, 45.f));
    ASSERT_NE(popup->mpCloseButton, nullptr);

    auto picture = testsupport::screenshotRunningScene("end_of_village_confirm");
    EXPECT_GT(Count(*picture, WorldBox(text), engine::Color3B(114, 93, 39)), 50);
    const engine::Rect wagon = WorldBox(popup->mpWagonIcon);
    // Full alpha at the middle of the icon's box shows that something opaque was drawn there.
    EXPECT_EQ(picture->readPixel(static_cast<int>(wagon.getMidX()), static_cast<int>(wagon.getMidY())).a, 255);

    popup->CloseButtonClickedCallback();
    EXPECT_FALSE(popup->WasContinued());  // read before the hiding ends and frees it
    harness.runFor(0.5f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeEndOfVillage), nullptr);
    // Comparing the whole list shows that closing sends one cancellation and does not select a
    // puzzle.
    const std::vector<std::pair<VRNEventType, int>> cancelled{{kVRNEventEndOfVillageCancelled, -1}};
    EXPECT_EQ(recorder.mvSeen, cancelled);
}

TEST_F(EndOfVillagePopupTest, WorkerIconsStandForTheirShareAboveTwenty) {
    struct Case {
        std::vector<std::pair<int, int>> employed;
        int free;
        std::vector<int> icons;  // id, count pairs flattened by expansion below
    };
    auto repeat = [](std::vector<std::pair<int, int>> runs) {
        std::vector<int> out;
        for (auto [id, n] : runs) out.insert(out.end(), n, id);
        return out;
    };
    // Forty workers share twenty icons at two each: 10 free give 5 and 30 give 15. Seven workers
    // stay below the limit and keep one icon each. With 405, an icon stands for 20.25: 400 workers
    // give 19 after rounding down, and the 5 others would give none but keep one. Free workers
    // come first, under the id -1.
    const std::vector<Case> cases{
        {{{2012, 30}}, 10, repeat({{-1, 5}, {2012, 15}})},
        {{{2012, 4}}, 3, repeat({{-1, 3}, {2012, 4}})},
        {{{2012, 400}, {2116, 5}}, 0, repeat({{2012, 19}, {2116, 1}})},
    };
    for (const Case& c : cases) {
        // The profile keeps its workers between passes, so each case has to start from zero.
        ClearWorkers();
        Stock({}, c.employed, c.free);
        // Created without being put on the scene's stack; the icons are then worked out by calling
        // PreprocessWorkers by hand.
        EndOfVillagePopup* popup = EndOfVillagePopup::create(mpScene, mpVillage);
        ASSERT_NE(popup, nullptr);
        popup->PreprocessWorkers();
        EXPECT_EQ(popup->mvWorkerIcons, c.icons);
        int sum = c.free;
        for (auto [id, n] : c.employed) sum += n;
        EXPECT_FLOAT_EQ(popup->mfWorkersTotal, static_cast<float>(sum));
    }
}

// No workers, one of a kind, and many: at twenty every worker keeps its own icon, at twenty-one
// the icons stand for shares and a kind of one still keeps one.
TEST_F(EndOfVillagePopupTest, WorkerIconsForNoneOneAndManyWorkersAroundTwenty) {
    struct Case {
        std::vector<std::pair<int, int>> employed;
        int free;
        std::vector<std::pair<int, int>> icons;  // runs of id and count
    };
    // At 21 workers an icon stands for 21 / 20 = 1.05 of them. Twenty employed give 19 after
    // rounding down, and the single free worker, at 0.95, is lifted to one icon, which makes
    // twenty again. In the last case 19 / 1.05 is 18.1, so the kinds get 1, 1 and 18.
    const std::vector<Case> cases{
        {{}, 0, {}},
        {{}, 1, {{-1, 1}}},
        {{{2012, 1}}, 0, {{2012, 1}}},
        {{{2012, 1}}, 1, {{-1, 1}, {2012, 1}}},
        {{{2012, 20}}, 0, {{2012, 20}}},
        {{{2012, 19}}, 1, {{-1, 1}, {2012, 19}}},
        {{{2012, 20}}, 1, {{-1, 1}, {2012, 19}}},
        {{}, 21, {{-1, 20}}},
        {{{2012, 1}, {2116, 19}}, 1, {{-1, 1}, {2012, 1}, {2116, 18}}},
    };
    for (const Case& c : cases) {
        int sum = c.free;
        for (auto [id, n] : c.employed) sum += n;
        // Names the case in the message of any check that fails in this pass, as the numbers alone
        // do not tell which one it was.
        SCOPED_TRACE(testing::Message() << sum << " workers, " << c.free << " free");
        ClearWorkers();
        Stock({}, c.employed, c.free);
        EndOfVillagePopup* popup = EndOfVillagePopup::create(mpScene, mpVillage);
        ASSERT_NE(popup, nullptr);
        popup->PreprocessWorkers();
        std::vector<int> icons;
        for (auto [id, n] : c.icons) icons.insert(icons.end(), n, id);
        EXPECT_EQ(popup->mvWorkerIcons, icons);
        EXPECT_FLOAT_EQ(popup->mfWorkersTotal, static_cast<float>(sum));
        // With no icons the share is zero, and the test guards its own division in the same way.
        EXPECT_FLOAT_EQ(popup->mfWorkersPerIcon,
                        icons.empty() ? 0.f : static_cast<float>(sum) / static_cast<float>(icons.size()));
    }
}

TEST_F(EndOfVillagePopupTest, LeavingCountsInfluenceToolsAndWorkersThenContinueGrants) {
    // The ids are given out of order on purpose of the check below, which expects the tools by
    // rising id. Ten free and thirty employed make 40 workers, so each of the twenty icons stands
    // for two.
    Stock({1080, 1002, 1018}, {{2012, 30}}, 10);
    mpVillage->miFinishInfluence = 7;
    // "Village 1 finished": the achievement manager claims event 148, so only it hears the notice.
    AchievementManager* achievements = AchievementManager::GetInstance();
    auto* finished = new AchievementDefinition(900, "n", "t", 1, 1, 1, false, 1, 1, 1000, 0, "", false);
    achievements->AddAchievement(finished);
    // Tools used "in this village" start again when the player goes on.
    auto* tools = new AchievementDefinition(901, "n", "t", 1, 1, 1, false, 100, INT_MIN, 1006, 0, "", false);
    achievements->AddAchievement(tools);
    achievements->PostprocessAchievements();
    // Gives the second achievement a current score of 3 before the popup opens, so that the reset
    // on continuing has something to clear.
    achievements->NormalProgressAchievement(1006, INT_MIN, 3);
    EndOfVillagePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Taken before leaving starts, since the gain is checked as a difference and not as a fixed
    // total.
    const int influenceBefore = Profile::GetInstance()->GetCurrencyValue(kCurrencyInfluence);
    popup->InitializeLeaving(YesButton(popup));
    EXPECT_TRUE(popup->IsLeaving());
    EXPECT_FALSE(YesButton(popup)->isVisible());
    ASSERT_EQ(popup->mvTools.size(), 3u);
    EXPECT_EQ(popup->mvTools[0]->miID, 1002);
    EXPECT_EQ(popup->mvTools[1]->miID, 1018);
    EXPECT_EQ(popup->mvTools[2]->miID, 1080);
    EXPECT_EQ(popup->mpCloseButton, nullptr);
    EXPECT_EQ(popup->mpInfluenceLabel->getString(), "+0");

    // Frame by frame: when the count ends, each value the counter shows and when the button shows.
    float now = 0.f, countEnd = -1.f, buttonAt = -1.f;
    // Holds the counter's text together with the time it first appeared. An entry is added only
    // when the text changes, so a value shown for many frames is noted once.
    std::vector<std::pair<float, std::string>> shownCounts;
    bool pictured = false;
    // Stops when the button appears, or after eight seconds; in the second case buttonAt stays at
    // -1 and the timing check at the end fails.
    while (now < 8.f && buttonAt < 0.f) {
        harness.step(1.f / 60.f);
        now += 1.f / 60.f;
        if (countEnd < 0.f && popup->mpInfluenceLabel->getString() == "+7") countEnd = now;
        const std::string& text = popup->mpCounterLabel->getString();
        if (shownCounts.empty() || shownCounts.back().second != text) shownCounts.emplace_back(now, text);
        // The workers are counted in twos, so an odd "3" can only be the third tool. The picture
        // is therefore taken while the tools are being loaded, and only once.
        if (!pictured && text == "3") {
            pictured = true;
            auto picture = testsupport::screenshotRunningScene("end_of_village_leaving");
            EXPECT_GT(Count(*picture, WorldBox(popup->mpInfluenceLabel), engine::Color3B(255, 127, 0)), 20);
            EXPECT_GT(Count(*picture, WorldBox(popup->mpCounterLabel), engine::Color3B(114, 93, 39)), 10);
            const engine::Rect wagon = WorldBox(popup->mpWagonIcon);
            EXPECT_EQ(picture->readPixel(static_cast<int>(wagon.getMidX()), static_cast<int>(wagon.getMidY())).a, 255);
        }
        if (popup->mpContinueButton->isVisible()) buttonAt = now;
    }
    EXPECT_NEAR(countEnd, 1.f, 0.05f);
    std::vector<std::string> values;
    for (const auto& [at, text] : shownCounts) values.push_back(text);
    // The counter rests on dots before the tools and again before the workers. It then rises by
    // two for each of the twenty icons up to 40, which makes 25 entries in all; the indices used
    // below refer to this list.
    std::vector<std::string> expected{"...", "1", "2", "3", "..."};
    for (int n = 2; n <= 40; n += 2) expected.push_back(std::to_string(n));
    ASSERT_EQ(values, expected);
    // Entry 1 is the first tool: a pause of 0.25 seconds after the influence count, then 0.26
    // until its tick.
    EXPECT_NEAR(shownCounts[1].first, countEnd + 0.25f + 0.26f, 0.05f);
    // Three tools have two gaps of 0.1 seconds between them.
    EXPECT_NEAR(shownCounts[3].first - shownCounts[1].first, 0.2f, 0.04f);
    // The fade: 0.36 s after the last tool's start, then 1 s, then the first worker's tick.
    EXPECT_NEAR(shownCounts[5].first - shownCounts[3].first, 0.36f - 0.26f + 1.f + 0.26f, 0.05f);
    // Twenty worker icons have nineteen gaps of 0.1 seconds.
    EXPECT_NEAR(shownCounts.back().first - shownCounts[5].first, 1.9f, 0.05f);
    // The button follows 0.42 seconds after the last worker starts, and that worker's tick came
    // 0.26 after its start, so 0.16 remain.
    EXPECT_NEAR(buttonAt - shownCounts.back().first, 0.42f - 0.26f, 0.05f);
    EXPECT_FLOAT_EQ(popup->mfToolPitch, 4.f);
    EXPECT_FLOAT_EQ(popup->mfWorkerPitch, 4.f);
    EXPECT_TRUE(recorder.mvSeen.empty()) << "event 148 goes no further than the achievements";
    EXPECT_EQ(finished->miBestScore, 1);
    EXPECT_TRUE(finished->mbIsDone);
    testsupport::screenshotRunningScene("end_of_village_done");

    // Leaving alone has not touched the score. Only the continue callback sets it back to zero,
    // and the best score of 3 survives.
    EXPECT_EQ(tools->miCurrentScore, 3);
    popup->ContinueButtonClickedCallback(popup->mpContinueButton);
    EXPECT_TRUE(popup->WasContinued());  // read before the hiding ends and frees it
    EXPECT_EQ(tools->miCurrentScore, 0);
    EXPECT_EQ(tools->miBestScore, 3);
    harness.runFor(0.5f);
    // The influence is granted once, by continuing; the counting on screen only showed it.
    EXPECT_EQ(Profile::GetInstance()->GetCurrencyValue(kCurrencyInfluence), influenceBefore + 7);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeEndOfVillage), nullptr);
}

TEST_F(EndOfVillagePopupTest, NothingToCarryGoesStraightToTheButtonAndGrantsNothing) {
    ClearWorkers();
    Stock({}, {}, 0);
    mpVillage->miFinishInfluence = 0;
    EndOfVillagePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const int influenceBefore = Profile::GetInstance()->GetCurrencyValue(kCurrencyInfluence);
    popup->InitializeLeaving(YesButton(popup));
    EXPECT_EQ(popup->mpSubtitleLabel->getString(), popupframe::Text("end_village_workers"));
    // The count still takes its full second even with nothing to add. After it comes the pause of
    // 0.25, and 0.1 is spare; there is no loading phase for tools or workers.
    harness.runFor(1.f + 0.25f + 0.1f);
    EXPECT_EQ(popup->mpInfluenceLabel->getString(), "+0");
    EXPECT_TRUE(popup->mpContinueButton->isVisible());
    // The callback is given null in place of a button and must still go through; with a finish
    // influence of 0 the profile stays as it was.
    popup->ContinueButtonClickedCallback(nullptr);
    EXPECT_EQ(Profile::GetInstance()->GetCurrencyValue(kCurrencyInfluence), influenceBefore);
}

}  // namespace

// Village 1 may always send its caravan on: the popup lays its own bar over the top bar's, empties
// it in the count's time and starts the level's experience over; the continue finishes the village
// with the caravan on the map.
TEST_F(EndOfVillagePopupTest, InAVillageWhoseCaravanMayLeaveTheExperienceEmptiesAndContinueFinishes) {
    Stock({}, {}, 0);
    mpVillage->miFinishInfluence = 3;
    // A real village scene replaces the fixture's test scene here, because the popup needs a top
    // bar and a caravan to work with.
    auto scene = world.Open(1);
    ASSERT_TRUE(scene);
    harness.runScene(scene.get());
    harness.runFor(1.f);
    ASSERT_TRUE(scene->CanLeaveThisVillageWithCaravan());
    ASSERT_NE(TopBar::spInstance, nullptr);
    // The village is put into state 2 before its caravan is spawned; continuing moves it on to 3
    // at the end.
    mpVillage->SetVillageState(2);
    scene->SpawnEndVillageCaravan();
    ASSERT_NE(scene->GetCaravan(), nullptr);
    Profile* profile = Profile::GetInstance();
    // Both values start above zero so that the reset can be seen. The top bar is set to full by
    // hand, independently of these numbers, to give the emptying a known start.
    profile->ExpCurrent = 40;
    profile->ExpPool = 5;
    TopBar::spInstance->GetExperienceBar()->setPercentage(100.f);

    scene->TryToAddPopup(kSRPopupTypeEndOfVillage, new VillagePopupData(0, mpVillage, false), false);
    harness.runFor(1.f);
    auto* popup = dynamic_cast<EndOfVillagePopup*>(scene->GetPopupFromStack(kSRPopupTypeEndOfVillage));
    ASSERT_NE(popup, nullptr);
    popup->InitializeLeaving(YesButton(popup));
    harness.step(1.f / 60.f);
    ASSERT_NE(popup->mpXPBar, nullptr);
    EXPECT_TRUE(popup->mpXPBar->isVisible());
    // The popup's bar has its position in the popup's own space, so it is converted before being
    // compared with the top bar's place in the world.
    const engine::Vec2 bar = popup->convertToWorldSpace(popup->mpXPBar->getPosition());
    EXPECT_NEAR(bar.x, TopBar::spInstance->GetXPProgressBarWorldPosition().x, 0.5f);
    EXPECT_NEAR(bar.y, TopBar::spInstance->GetXPProgressBarWorldPosition().y, 0.5f);
    EXPECT_GT(popup->mpXPBar->getPercentage(), 80.f);  // from the top bar's 100 %

    // Starts at one frame because a step has already been made since leaving began.
    float now = 1.f / 60.f, countEnd = -1.f;
    while (now < 3.f && countEnd < 0.f) {
        harness.step(1.f / 60.f);
        now += 1.f / 60.f;
        if (popup->mpInfluenceLabel->getString() == "+3") countEnd = now;
    }
    EXPECT_NEAR(countEnd, 1.f, 0.05f);  // 100 % of a bar: one second
    EXPECT_FALSE(popup->mpXPBar->isVisible());
    EXPECT_EQ(profile->ExpCurrent, 0u);
    EXPECT_EQ(profile->ExpPool, 0u);

    // Covers the short pause before the button; no tools or workers follow, as the stock is empty.
    harness.runFor(1.f);
    ASSERT_TRUE(popup->mpContinueButton->isVisible());
    popup->ContinueButtonClickedCallback(popup->mpContinueButton);
    harness.runFor(1.f);
    EXPECT_EQ(scene->GetPopupFromStack(kSRPopupTypeEndOfVillage), nullptr);
    EXPECT_EQ(profile->GetVillageState(1), 3);
    // Takes the village scene off while the local reference and the fixture's members still exist,
    // before the fixture's destructor removes the atlas.
    harness.runScene(engine::Scene::create());
    harness.step(0.f);
}
