// The top bar: its parts by mode, the refreshes and reveals, the lift above popups, the back and plus
// buttons and the tooltip sources.

#include <gtest/gtest.h>

#include <memory>

#include "board/BoardEvents.h"
#include "board/GameRuleset.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/popups/PopupData.h"
#include "core/startup/Loading.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "menus/TopBar.h"
#include "notifications/TooltipsManager.h"
#include "profile/Profile.h"
#include "shop/InAppsPopup.h"
#include "tests/core/SceneTestSupport.h"
#include "ui/FingerPointer.h"
#include "ui/SRScaleBar.h"
#include "village/definition/VillageDefinition.h"

namespace {

using engine::Vec2;

// Builds top bars on a test scene and checks their parts, figures, stacking order and tooltips,
// partly through getters and partly on rendered pictures. The constructor prepares what a bar
// draws on: the atlas, the static config, a profile and a hand-made village 1. Tests write
// balances and unlock flags into the profile, then call UpdateParts with a bit mask or send an
// event, and read the result from the bar. A bar reached through AddBar belongs to the scene,
// while TopBar::create is used directly where several bars stand side by side. TopBar::spInstance
// and the tooltip manager are shared by all bars, so order of creation and clean-up matter.
class TopBarTest : public ::testing::Test {
protected:
    TopBarTest() {
        // The fixture member is initialised before this body runs, so the harness is already up
        // when the atlas is loaded.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
        Loading::InitializeStaticConfig();  // texts, the sound table, the static data
        Profile::Create();
        // The manager is a singleton. It is emptied before and after each test so that sources
        // from an earlier bar are not taken for those of the new one.
        TooltipsManager::GetInstance()->RemoveAll();
        mpVillage = std::make_unique<VillageDefinition>(1, 1, "", "", kCurrencyCoins, 0, 0, 1, std::vector<int>{},
                                                        std::vector<int>{}, 0, std::vector<ActionDesc>{},
                                                        std::vector<ActionDesc>{}, std::vector<MusicName>{}, 0);
        mpVillage->GetGameRuleset()->mbGrantsExperience = true;
    }
    ~TopBarTest() override {
        TooltipsManager::GetInstance()->RemoveAll();
        // Released by hand because members are destroyed only after this body. By then the profile
        // and the static data are gone, and the scene with its bars should go before them.
        mFixture.reset();
        Profile::Cleanup();
        Loading::CleanupAllStatics();
        Loading::ResetFlags();
    }
    Profile& player() { return *Profile::GetInstance(); }
    scenetest::TestScene* scene() { return mFixture->scene(); }
    TopBar* AddBar(TopBarMode mode, VillageDefinition* village) {
        scene()->AddTopBar(mode, village);
        return scene()->GetTopBar();
    }
    // A running total of started effects. Tests compare two readings to learn whether a refresh
    // played a sound.
    static int Effects() { return engine::AudioEngine::getInstance()->getStartedEffectCount(); }

    std::unique_ptr<scenetest::SceneFixture> mFixture = std::make_unique<scenetest::SceneFixture>();
    std::unique_ptr<VillageDefinition> mpVillage;
};

TEST_F(TopBarTest, EachModeHasItsPartsAndTheBoardBarAnswersZeroForWhatItLacks) {
    TopBar* board = TopBar::create(scene(), mpVillage.get(), kTopBarModeBoard);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetInfluenceGroup(), nullptr);
    EXPECT_EQ(board->GetLevelGroup(), nullptr);
    EXPECT_EQ(board->GetWorkersGroup(), nullptr);
    // The board bar has no such parts, so callers asking for their position get the origin and
    // need no check of their own.
    EXPECT_EQ(board->GetInfluenceWorldPosition(), Vec2(0, 0));
    EXPECT_EQ(board->GetWorkerWorldPosition(), Vec2(0, 0));
    EXPECT_EQ(board->GetXPProgressBarWorldPosition(), Vec2(0, 0));
    const int effects = Effects();
    // The mask is 222: every bit up to 128 except 1, which is the coins, and 32. Even with the
    // reveal asked for, bits of missing parts must pass without a sound.
    board->UpdateParts(2 | 4 | 8 | 16 | 64 | 128, true);
    EXPECT_EQ(Effects(), effects) << "nothing of those parts on a board";
    EXPECT_FLOAT_EQ(board->GetLeftSideWidth(), 351.f);

    TopBar* kingdom = TopBar::create(scene(), nullptr, kTopBarModeKingdom);
    EXPECT_NE(kingdom->GetInfluenceGroup(), nullptr);
    EXPECT_NE(kingdom->GetLevelGroup(), nullptr);
    EXPECT_EQ(kingdom->GetWorkersGroup(), nullptr);
    EXPECT_EQ(kingdom->GetExperienceBar(), nullptr);
    // The level bar exists in the kingdom as well but is fully transparent, so code that asks for
    // it still gets a node.
    EXPECT_EQ(kingdom->GetLevelBar()->getOpacity(), 0) << "only the crest shows";

    TopBar* village = TopBar::create(scene(), mpVillage.get(), kTopBarModeVillage);
    EXPECT_NE(village->GetWorkersGroup(), nullptr);
    EXPECT_NE(village->GetExperienceBar(), nullptr);
    // All three bars are alive here; the static pointer follows the one created last.
    EXPECT_EQ(TopBar::spInstance, village) << "the latest bar";
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    EXPECT_EQ(village->GetBackButton()->getPosition(), Vec2(33.f, win.height - 33.f));
    EXPECT_EQ(village->GetLevelBar()->getPosition(), Vec2(win.width - 33.f, win.height - 33.f));
    // Because the groups hang beside the bar and not under it, each can be given its own order
    // among the scene's children, which is how they are lifted above popups.
    EXPECT_EQ(village->getChildrenCount(), 0u) << "the groups are siblings, not children";
}

TEST_F(TopBarTest, RefreshesRevealsAndPlusButtons) {
    // Both locks are closed before the bar is built, so it starts with its coins hidden and no
    // plus button.
    player().GoldUnlocked = false;
    player().InAppsUnlocked = false;
    TopBar* bar = AddBar(kTopBarModeVillage, mpVillage.get());
    int effects = Effects();
    // An empty mask does nothing, even with the reveal asked for.
    bar->UpdateParts(0, true);
    EXPECT_EQ(Effects(), effects);
    // The reveal of bit 128 may add particles to the crest. Without the reveal the number of
    // children must not change.
    const size_t crestChildren = bar->GetCrest()->getChildrenCount();
    bar->UpdateParts(128, false);
    EXPECT_EQ(bar->GetCrest()->getChildrenCount(), crestChildren);
    bar->UpdateParts(128, true);
    EXPECT_EQ(Effects(), effects) << "particles, no sound";

    player().Gold = 321;
    // The counter is written even while its group is hidden, so the figure is right once the group
    // appears.
    bar->UpdateParts(1, false);
    EXPECT_EQ(bar->GetCoinsCounter()->getString(), "321") << "written while hidden";
    EXPECT_FALSE(bar->GetCoinsGroup()->isVisible());
    EXPECT_FALSE(bar->GetCoinsPlusButton()->isVisible());
    EXPECT_FALSE(bar->GetCoinsPlusButton()->isEnabled());
    player().GoldUnlocked = true;
    player().InAppsUnlocked = true;
    // The same bit now reveals the group, because the profile has been unlocked in between. The
    // sound comes with the reveal.
    bar->UpdateParts(1, true);
    EXPECT_TRUE(bar->GetCoinsGroup()->isVisible());
    EXPECT_TRUE(bar->GetCoinsPlusButton()->isVisible());
    EXPECT_GT(Effects(), effects) << "the coins sound";

    // 150 in a level from 100 to 200.
    player().ExpCurrent = 150;
    player().LevelStartExpLimit = 100;
    player().NextLevelExpLimit = 200;
    // Both figures count from the start of the level: 150 - 100 of 200 - 100 gives 50 percent and
    // the text "50/100".
    bar->UpdateParts(2 | 4, false);
    EXPECT_FLOAT_EQ(bar->GetXPProgressBarPercentage(), 50.f);
    EXPECT_EQ(bar->GetExperienceText()->getString(), "50/100");
    // The "/needed" part is kept within a span and written anew when the span changes.
    struct Span {
        uint32_t current, start, next;
    };
    // The first span equals the one just shown, so its kept part is reused. 1000 to 3500 writes a
    // new one for 0 of 2500, and the next case reuses that for 234 of 2500. 4000000000 fits
    // uint32_t but not a signed 32-bit int. The last case returns to the first span and must not
    // show a leftover.
    for (const Span span : {Span{160, 100, 200}, Span{1000, 1000, 3500}, Span{1234, 1000, 3500},
                            Span{5u, 0u, 4000000000u}, Span{160, 100, 200}}) {
        player().ExpCurrent = span.current;
        player().LevelStartExpLimit = span.start;
        player().NextLevelExpLimit = span.next;
        bar->UpdateParts(4, false);
        // The expected text is built from scratch by the static function, so a stale kept part
        // would show as a difference.
        EXPECT_EQ(bar->GetExperienceText()->getString(),
                  TopBar::ExperienceText(span.current - span.start, span.next - span.start))
            << span.current << " in " << span.start << "-" << span.next;
    }
    const std::string level = bar->GetLevelNumber()->getString();
    player().Level += 1;
    bar->UpdateParts(16, false);
    EXPECT_NE(bar->GetLevelNumber()->getString(), level);
}

TEST_F(TopBarTest, PopupsLiftTheirGroupsAndTheirClosingRestoresExactly) {
    TopBar* bar = AddBar(kTopBarModeVillage, mpVillage.get());
    const TopBarPartsVisibility start = bar->GetPartsVisibility();
    scenetest::TestPopup* almanac = mFixture->Push(kSRPopupTypeAlmanac);
    // The lifted groups go one above the popup: with the almanac at 100 they stand at 101. The
    // first value stays at 30, which keeps the back button under the popup.
    const int z = almanac->getLocalZOrder() + 1;
    EXPECT_EQ(bar->GetPartsVisibility(), (TopBarPartsVisibility{30, z, z, z, z, z}));
    EXPECT_EQ(bar->GetCoinsGroup()->getLocalZOrder(), z);
    EXPECT_FALSE(bar->GetBackButtonGroup()->isEnabled());

    scenetest::TestPopup* other = mFixture->Push(kSRPopupTypeConfirmation);  // unlisted: EMPTY
    EXPECT_EQ(bar->GetPartsVisibility(), (TopBarPartsVisibility{30, z, z, z, z, z}));
    // The unlisted popup changes no order but still takes its place on the stack, so that its
    // closing has an entry of its own to remove.
    EXPECT_EQ(bar->GetPartsVisibilityDepth(), 2u);
    scene()->TryToDestroyPopup(other);
    mFixture->harness().runFor(0.3f);
    EXPECT_EQ(bar->GetPartsVisibility(), (TopBarPartsVisibility{30, z, z, z, z, z})) << "the almanac's lift stays";
    EXPECT_FALSE(bar->GetBackButtonGroup()->isEnabled()) << "a popup is left";

    // A popup that never announced its opening takes nothing back.
    scenetest::TestPopup* silent = scenetest::TestPopup::create(scene(), kSRPopupTypeBarrier);
    // The event is sent by hand for a popup that was never pushed. The depth must stay at 1, or
    // the almanac would lose its lift while still open.
    sendEvent(new VRNEvent("destroyed", kVRNEventPopupDestroyed, new VRNEventData<SRPopup*>(silent)));
    EXPECT_EQ(bar->GetPartsVisibilityDepth(), 1u);

    scene()->TryToDestroyPopup(almanac);
    mFixture->harness().runFor(0.3f);
    EXPECT_EQ(bar->GetPartsVisibility(), start);
    EXPECT_TRUE(bar->GetBackButtonGroup()->isEnabled());
    // With no popup left there is nothing to take off, and the starting order must survive the
    // call.
    bar->PopPartsVisibility();
    EXPECT_EQ(bar->GetPartsVisibility(), start) << "an empty stack changes nothing";
}

TEST_F(TopBarTest, TheBottomPopupClosingFirstLeavesTheTopOnesLift) {
    TopBar* bar = AddBar(kTopBarModeVillage, mpVillage.get());
    scenetest::TestPopup* entry = mFixture->Push(kSRPopupTypeEnterField);
    const int low = entry->getLocalZOrder() + 1;
    scenetest::TestPopup* store = mFixture->Push(kSRPopupTypeInApps);
    const int high = store->getLocalZOrder() + 1;
    // With two popups open the coins follow the upper one.
    EXPECT_EQ(bar->GetPartsVisibility().miCoins, high);
    EXPECT_FALSE(bar->GetCoinsPlusButton()->isEnabled());
    // The lower popup goes first, so the bar has to remove the entry that belongs to the closing
    // popup. Taking off the top entry would drop the store's lift while the store is open.
    scene()->TryToDestroyPopup(entry);
    mFixture->harness().runFor(0.3f);
    EXPECT_EQ(bar->GetPartsVisibility().miCoins, high) << "the store is still open";
    scene()->TryToDestroyPopup(store);
    mFixture->harness().runFor(0.3f);
    EXPECT_EQ(bar->GetPartsVisibility(), TopBarPartsVisibility::DEFAULT);
    (void)low;
}

TEST_F(TopBarTest, PlusButtonsAskForTheStoreOnTheirTab) {
    TopBar* bar = AddBar(kTopBarModeKingdom, nullptr);
    std::vector<std::pair<int, std::string>> asked;
    // Replaces the scene's way of building the store with one that notes the tab and the source it
    // was asked for. A request without store data would not be noted and would fail the count
    // below.
    scene()->mmBuilders[kSRPopupTypeInApps] = [&asked](scenetest::TestScene* s, PopupData* data) -> SRPopup* {
        if (auto* store = dynamic_cast<InAppPopupData*>(data)) asked.emplace_back(store->meTab, store->msSource);
        return scenetest::TestPopup::create(s, kSRPopupTypeInApps);
    };
    bar->AddMoneyCallback(nullptr);
    // The first store is taken away and given time to close, so the second request does not meet a
    // popup that is still open.
    scene()->RemoveAllPopups();
    mFixture->harness().runFor(0.3f);
    bar->AddRunesCallback(nullptr);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_pair(2, std::string("top bar coins")));
    EXPECT_EQ(asked[1], std::make_pair(1, std::string("top bar runes")));
}

TEST_F(TopBarTest, TooltipSourcesComeAndGoWithPopups) {
    // Set before the bar is created, because creating it already registers the tooltip sources.
    player().InfluenceUnlocked = true;
    TopBar* bar = AddBar(kTopBarModeVillage, mpVillage.get());
    TooltipsManager* tooltips = TooltipsManager::GetInstance();
    EXPECT_TRUE(tooltips->IsTooltipAdded(kTooltipSourceInfluence));
    EXPECT_TRUE(tooltips->IsTooltipAdded(kTooltipSourceWorkers));
    EXPECT_TRUE(tooltips->IsTooltipAdded(kTooltipSourceExperience)) << "village 1 not yet finished";
    const TooltipsManager::Source* before = tooltips->GetTooltip(kTooltipSourceWorkers);
    bar->PrepareTooltips();
    // The same address means that the second call left the existing source in place and did not
    // register a fresh one.
    EXPECT_EQ(tooltips->GetTooltip(kTooltipSourceWorkers), before) << "nothing new";
    EXPECT_EQ(before->preferences,
              (std::vector<TooltipPositioning>{kTooltipPositioningTop, kTooltipPositioningRight,
                                               kTooltipPositioningLeft, kTooltipPositioningBottom}));
    scenetest::TestPopup* popup = mFixture->Push(kSRPopupTypeConfirmation);
    // An open popup takes the sources away, and its closing has to bring them back.
    EXPECT_FALSE(tooltips->IsTooltipAdded(kTooltipSourceInfluence));
    scene()->TryToDestroyPopup(popup);
    mFixture->harness().runFor(0.3f);
    EXPECT_TRUE(tooltips->IsTooltipAdded(kTooltipSourceInfluence));
    player().Villages[1] = 3;  // finished
    // The sources are emptied first so that the next call starts from nothing. Otherwise an
    // experience source from before village 1 was finished could still be there.
    tooltips->RemoveAll();
    bar->PrepareTooltips();
    EXPECT_FALSE(tooltips->IsTooltipAdded(kTooltipSourceExperience));
}

TEST_F(TopBarTest, ATapOnTheWorkersCounterShowsItsTooltipBelowIt) {
    AddBar(kTopBarModeVillage, mpVillage.get());
    TooltipsManager* tooltips = TooltipsManager::GetInstance();
    const TooltipsManager::Source* workers = tooltips->GetTooltip(kTooltipSourceWorkers);
    ASSERT_NE(workers, nullptr);
    const engine::Rect box = workers->rect;
    // The tap goes to the middle of the registered rectangle, so the test follows the counter
    // wherever the bar puts it.
    const Vec2 point(box.origin.x + box.size.width / 2.f, box.origin.y + box.size.height / 2.f);
    testsupport::tap(point);
    TooltipsManager::TooltipNode* panel = tooltips->GetCurrentTooltip();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetSourceType(), kTooltipSourceWorkers);
    EXPECT_EQ(static_cast<engine::Label*>(panel->GetHeaderLabel())->getString(),
              LocalisationManager::GetInstance()->GetValue("tooltip_workers_h"));
    // Gives the panel time to reach its final size and place before it is measured.
    mFixture->harness().runFor(0.3f);
    const engine::Rect shown = panel->getBoundingBox();
    // y grows upwards, so origin plus height is the panel's top edge. For a tap at 600 it should
    // lie at 562, within half a point.
    EXPECT_NEAR(shown.origin.y + shown.size.height, point.y - 38.f, 0.5f) << "below the counter";
    // A second tap on the same spot closes the tooltip.
    testsupport::tap(point);
    EXPECT_EQ(tooltips->GetCurrentTooltip(), nullptr);
}

TEST_F(TopBarTest, TheCrestWritesLevelsFrom100Smaller) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    // The two levels on either side of the limit: 99 still uses the 30 font, 100 already the 24
    // one.
    for (int level : {99, 100}) {
        player().Level = level;
        engine::Sprite* crest = TopBar::CreateLevelCrestNode();
        // The label is found by its tag, so other children of the crest do not get in the way.
        auto* label = dynamic_cast<engine::Label*>(crest->getChildByTag(TopBar::kCrestLabelTag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(level));
        const FontConfigType font = level < 100 ? kFontConfigBold30 : kFontConfigBold24;
        EXPECT_FLOAT_EQ(label->getSystemFontSize(), static_cast<float>(texts->GetFontConfig(font).miSize)) << level;
    }
}

TEST_F(TopBarTest, EventsTheFingerAndTheLatestBar) {
    player().InfluenceUnlocked = true;
    TopBar* bar = AddBar(kTopBarModeVillage, mpVillage.get());
    player().Gold = 77;
    player().Runes = 5;
    // Bit 1 stands for the coins alone. The runes have changed in the profile too, but their
    // counter must keep its old figure until something refreshes it.
    sendEvent(new VRNEventUpdateTopBar(new UpdateTopBarData(1, false)));
    EXPECT_EQ(bar->GetCoinsCounter()->getString(), "77");
    EXPECT_EQ(bar->GetRunesCounter()->getString(), "0") << "only the bits asked for";
    player().InAppsUnlocked = false;
    // The event carries no data, so the profile's lock is set before it is sent. The refresh it
    // causes also writes the runes figure that was held back above.
    sendEvent(new VRNEvent("lock", kVRNEventLockInAppButton));
    EXPECT_EQ(bar->GetRunesCounter()->getString(), "5");
    EXPECT_FALSE(bar->GetRunesPlusButton()->isVisible());

    bar->TutorialSuggestClickingOnInfluence();
    ASSERT_TRUE(bar->IsSuggestingClickingOnInfluence());
    auto* finger = dynamic_cast<FingerPointer*>(scene()->getChildByTag(TopBar::kInfluenceFingerTag));
    ASSERT_NE(finger, nullptr);
    // The finger stands 5 points left of the influence position: 200 gives 195.
    EXPECT_EQ(finger->getPosition(), bar->GetInfluenceWorldPosition() - Vec2(5.f, 0.f));
    bar->StopSuggesting();
    EXPECT_FALSE(bar->IsSuggestingClickingOnInfluence());

    // A newer bar is the one reached; the older one going leaves it so, and the newer one going
    // leaves none.
    engine::RefPtr<TopBar> older = TopBar::create(scene(), nullptr, kTopBarModeKingdom);
    engine::RefPtr<TopBar> newer = TopBar::create(scene(), nullptr, kTopBarModeKingdom);
    EXPECT_EQ(TopBar::spInstance, newer.get());
    // A step of no duration lets go of the references that creation left pending. Without it,
    // clearing the pointers below would not destroy the bars.
    mFixture->harness().step(0.f);  // only the pointers hold them now
    // A bar that goes must clear the static pointer only if the pointer is its own.
    older = nullptr;
    EXPECT_EQ(TopBar::spInstance, newer.get());
    newer = nullptr;
    // The scene's bar is still alive, yet the pointer does not fall back to it.
    EXPECT_EQ(TopBar::spInstance, nullptr);
    EXPECT_EQ(bar->GetVisiblePartsOnly().front(), bar->GetBackButton());
}

// Pictures of the three bars and of a bar over a popup's shadow, on a plain ground.
class TopBarPictureTest : public TopBarTest {
protected:
    // Runs after the base constructor, so the profile and the scene are ready. Everything is
    // unlocked here, before a bar exists, so that its groups are visible in the pictures.
    TopBarPictureTest() {
        player().GoldUnlocked = player().RunesUnlocked = player().InfluenceUnlocked = player().InAppsUnlocked = true;
        player().ExpCurrent = 150;
        player().LevelStartExpLimit = 100;
        player().NextLevelExpLimit = 200;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        // The ground lies at -1, behind the bar's pieces, so a pixel in its colour means that
        // nothing was drawn there.
        scene()->addChild(engine::LayerColor::create(kGround, win.width, win.height), -1);
    }
    std::unique_ptr<engine::SoftwareRenderer> Shot(const char* name) {
        auto picture = testsupport::screenshotRunningScene(name);
        EXPECT_NE(picture, nullptr);
        return picture;
    }
    static engine::Vec2 World(engine::Node* node, const engine::Vec2& point) {
        return node->convertToWorldSpace(point);
    }
    // An exact match. A pixel tinted by even a faint or half-transparent piece no longer counts as
    // ground.
    static bool IsGround(const engine::Color4B& p) { return p.r == kGround.r && p.g == kGround.g && p.b == kGround.b; }
    static engine::Color4B At(const engine::SoftwareRenderer& picture, const engine::Vec2& point) {
        return picture.readPixel(static_cast<int>(point.x), static_cast<int>(point.y));
    }
    static constexpr engine::Color4B kGround{40, 90, 40, 255};
    float W() const { return engine::Director::getInstance()->getWinSize().width; }
    float H() const { return engine::Director::getInstance()->getWinSize().height; }
};

TEST_F(TopBarPictureTest, Village) {
    TopBar* bar = AddBar(kTopBarModeVillage, mpVillage.get());
    bar->UpdateAllParts(false);
    auto picture = Shot("top_bar_village");
    EXPECT_FALSE(IsGround(At(*picture, {33.f, H() - 33.f}))) << "the back button at (33, H - 33)";
    // The bar's end frames at both ends of each bar.
    for (SRScaleBar* piece : {bar->GetCoinsBar(), bar->GetRunesBar(), bar->GetLevelBar(), bar->GetWorkersBar()}) {
        const engine::Size size = piece->getContentSize();
        // Three points in from either end lies within the end frames, so a bar that is missing or
        // drawn too short would show the ground there.
        EXPECT_FALSE(IsGround(At(*picture, World(piece, {3.f, size.height / 2.f}))));
        EXPECT_FALSE(IsGround(At(*picture, World(piece, {size.width - 3.f, size.height / 2.f}))));
    }
    // The crest at 0.95 of the level bar; the fill left of the bar's middle at 50 %, not right of it.
    const engine::Vec2 crest =
        World(bar->GetLevelBar(), {240.f * 0.95f, bar->GetLevelBar()->getContentSize().height / 2.f - 5.f});
    EXPECT_EQ(bar->GetCrest()->getParent()->convertToWorldSpace(bar->GetCrest()->getPosition()), crest);
    engine::ProgressTimer* fill = bar->GetExperienceBar();
    const engine::Vec2 middle = fill->getParent()->convertToWorldSpace(fill->getPosition());
    // At 50 percent the fill ends in the middle. A quarter of the width to either side falls well
    // inside the filled and the empty half, so the two colours must differ.
    const float quarter = fill->getContentSize().width / 4.f;
    EXPECT_NE(At(*picture, {middle.x - quarter, middle.y + 6.f}), At(*picture, {middle.x + quarter, middle.y + 6.f}));
}

TEST_F(TopBarPictureTest, KingdomHasNoLevelBarOnlyTheCrest) {
    TopBar* bar = AddBar(kTopBarModeKingdom, nullptr);
    bar->UpdateAllParts(false);
    auto picture = Shot("top_bar_kingdom");
    SRScaleBar* level = bar->GetLevelBar();
    // The bar is there but transparent in the kingdom. 40 points in from its left end the ground
    // must show through unchanged.
    EXPECT_TRUE(IsGround(At(*picture, World(level, {40.f, level->getContentSize().height / 2.f}))));
    const engine::Vec2 crest = bar->GetCrest()->getParent()->convertToWorldSpace(bar->GetCrest()->getPosition());
    EXPECT_FALSE(IsGround(At(*picture, crest)));
    EXPECT_FALSE(IsGround(At(*picture, bar->GetInfluenceWorldPosition())));
}

TEST_F(TopBarPictureTest, BoardHasNothingRightOfTheRunes) {
    TopBar* bar = AddBar(kTopBarModeBoard, mpVillage.get());
    bar->UpdateAllParts(false);
    auto picture = Shot("top_bar_board");
    const engine::Vec2 rune = bar->GetRunesWorldPosition();
    // The scan starts 2 points past the icon's right edge, taking the rune position as the icon's
    // middle.
    const float right = rune.x + bar->GetRuneIcon()->getContentSize().width / 2.f + 2.f;
    // Samples every 7 points up to the right edge of the window at three heights. The first drawn
    // pixel stops the test and names its place.
    for (float x = right; x < W(); x += 7.f)
        for (float y : {H() - 15.f, H() - 33.f, H() - 50.f})
            ASSERT_TRUE(IsGround(At(*picture, {x, y}))) << x << "," << y;
}

TEST_F(TopBarPictureTest, OverAnAlmanacItsCountersStayBrightAndTheBackButtonDarkens) {
    TopBar* bar = AddBar(kTopBarModeVillage, mpVillage.get());
    bar->UpdateAllParts(false);
    // Taken before the popup opens, as the reference for the comparison with the shadow.
    auto alone = Shot("top_bar_alone");
    // This builder gives the popup a shadow and a size of 600 by 400. It is set before the popup
    // is asked for, since the scene calls it at that moment.
    scene()->mmBuilders[kSRPopupTypeAlmanac] = [](scenetest::TestScene* s, PopupData*) -> SRPopup* {
        SRPopup* popup = scenetest::TestPopup::create(s, kSRPopupTypeAlmanac, {600.f, 400.f});
        popup->mbUsesShadow = true;
        return popup;
    };
    ASSERT_TRUE(scene()->TryToAddPopup(kSRPopupTypeAlmanac, nullptr, false));
    mFixture->harness().runFor(0.5f);
    auto over = Shot("top_bar_over_popup");
    for (const engine::Vec2& icon : {bar->GetMoneyWorldPosition(), bar->GetInfluenceWorldPosition()})
        EXPECT_EQ(At(*over, icon), At(*alone, icon)) << "lifted above the shadow";
    const engine::Color4B before = At(*alone, {33.f, H() - 33.f});
    const engine::Color4B after = At(*over, {33.f, H() - 33.f});
    // Compares brightness as the sum of the channels: the shadow lies over the back button and
    // darkens it.
    EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b) << "the back button stays under it";
}

}  // namespace

// A charge refreshes its currency's counter on the running scene's bar at once, in a village, on a
// board and on the kingdom map (a board's bar has no influence).
TEST_F(TopBarTest, AChargeRefreshesItsCurrencyOnTheRunningScenesBar) {
    struct Place {
        const char* name;
        SceneType scene;
        TopBarMode mode;
    };
    struct Currency {
        int type;
        // A pointer to the getter lets one loop read all three counters. The getter returns null
        // where the bar has no such counter.
        engine::Label* (TopBar::*counter)() const;
    };
    const Place places[] = {{"village", kSceneTypeVillage, kTopBarModeVillage},
                            {"board", kSceneTypeFieldBoard, kTopBarModeBoard},
                            {"kingdom", kSceneTypeKingdom, kTopBarModeKingdom}};
    const Currency currencies[] = {
        {1, &TopBar::GetCoinsCounter}, {2, &TopBar::GetRunesCounter}, {3, &TopBar::GetInfluenceCounter}};
    for (const Place& place : places) {
        // The old scene is torn down before the new one is built. With the assignment alone, the
        // new fixture would be constructed while the old one was still alive.
        mFixture.reset();
        mFixture = std::make_unique<scenetest::SceneFixture>(place.scene);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");  // a new harness
        TopBar* bar = AddBar(place.mode, mpVillage.get());
        ASSERT_NE(bar, nullptr) << place.name;
        // The balances cover a charge of 5 but not one of 1000, so each currency goes through both
        // outcomes.
        player().Gold = 180;
        player().Runes = 40;
        player().Influence = 30;
        bar->UpdateAllParts(false);
        for (const Currency& currency : currencies) {
            engine::Label* counter = (bar->*currency.counter)();
            if (!counter) {
                EXPECT_EQ(currency.type, 3) << place.name << ": only the board lacks a counter, of influence";
                continue;
            }
            // No refresh is called between the charge and the reading, so the charge itself must
            // reach the bar. Coins go from 180 to 175, and the refused 1000 leaves them at 175.
            const int balance = player().GetCurrencyValue(currency.type);
            ASSERT_TRUE(player().ChargeCurrency(currency.type, 5, "test")) << place.name;
            EXPECT_EQ(counter->getString(), std::to_string(balance - 5)) << place.name << " " << currency.type;
            // A charge refused changes nothing.
            EXPECT_FALSE(player().ChargeCurrency(currency.type, 1000, "test"));
            EXPECT_EQ(counter->getString(), std::to_string(balance - 5)) << place.name << " " << currency.type;
        }
    }
}
