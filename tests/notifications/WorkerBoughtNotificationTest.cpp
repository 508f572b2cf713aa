// The bought worker's notice: its timeline from the slide to the jump, the badge's change, the taps
// it lets through, the back key it outlasts, the icons and sound it falls back to, the free
// worker's hire text, and the picture of its three forms.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "harness/SampleGameData.h"
#include "harness/Screenshot.h"
#include "notifications/WorkerBoughtNotification.h"
#include "tests/core/SceneTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/SRCounter.h"
#include "ui/SpeechBubble.h"

namespace {

using engine::Vec2;

// These ids must exist in the sample data. The farmer is used for notices with a conversion row,
// the builder for those with the hire text, and id 99999 in the tests below stands for something
// that does not exist.
constexpr int kFarmer = 96;
constexpr int kBuilder = 2012;
constexpr int kHayGroup = 100;

// Only direct children are searched, and their order is kept. The tests rely on it: in a
// conversion row the first badge holds the changing count and the second the other side's value.
std::vector<SRCounter*> Badges(engine::Node* content) {
    std::vector<SRCounter*> badges;
    for (engine::Node* child : content->getChildren())
        if (auto* badge = dynamic_cast<SRCounter*>(child)) badges.push_back(badge);
    return badges;
}

/// Whether a point near the centre (the mark's text covers the centre itself) shows the frame.
bool ShowsFrameNear(const engine::SoftwareRenderer& renderer, const Vec2& centre, const std::string& frame) {
    // One matching pixel is enough. For a centre at (380, 200) the points read are (380, 186),
    // (380, 189), (380, 213) and (372, 188), above and below the text.
    for (const Vec2& offset : {Vec2(0.f, -14.f), Vec2(0.f, -11.f), Vec2(0.f, 13.f), Vec2(-8.f, -12.f)})
        if (testsupport::showsFrame(
                renderer.readPixel(static_cast<int>(centre.x + offset.x), static_cast<int>(centre.y + offset.y)),
                frame))
            return true;
    return false;
}

// The search goes depth first, starts with the node itself and returns the first label found, or
// null when the tree has none.
engine::Label* LabelIn(engine::Node* node) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) return label;
    for (engine::Node* child : node->getChildren())
        if (engine::Label* label = LabelIn(child)) return label;
    return nullptr;
}

// Builds the sample data, the recording audio and a village scene for each test, and takes them
// down again in an order that lets the notices go first.
class WorkerNoticeTest : public ::testing::Test {
protected:
    WorkerNoticeTest() {
        mpConfig = testsupport::LoadSampleGameData(
            {"Atlases/gui.plist", "Atlases/workers.plist", "Atlases/resources.plist", "Atlases/puzzles.plist"});
        // The audio keeps a pointer to mvSounds and writes what it plays there. This is in order
        // because members exist before the constructor's body runs, and the destructor's body
        // calls Cleanup before they are destroyed.
        AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&mvSounds), 1.f, 1.f);
        // Each sound is registered under its own number as its name, so sound 12 is recorded as
        // "sound 12.aac", the form that played() looks for.
        for (int id = 1; id <= 174; ++id)
            AudioManager::GetInstance()->AddSoundToDictionary(id, std::to_string(id), 100.f);
        // A village would pick the groups' active tiles: the lowest of each here.
        for (const auto& [id, group] : mpConfig->GetPuzzleGroups())
            if (!group->GetPuzzles().empty()) group->SetActivePuzzle(*group->GetPuzzles().begin());
    }
    ~WorkerNoticeTest() override {
        // The loop runs over a copy of the child list, because removeFromParent changes the real
        // one while it is being walked. The notices leave here, while the audio and the game data
        // still exist.
        for (engine::Node* child : std::vector<engine::Node*>(scene()->getChildren()))
            if (dynamic_cast<WorkerBoughtNotification*>(child)) child->removeFromParent();
        AudioManager::Cleanup();
        testsupport::UnloadSampleGameData();
    }
    scenetest::TestScene* scene() { return mFixture.scene(); }
    void run(float seconds) { mFixture.harness().runFor(seconds); }
    // A null notice is passed through, so a test can wrap the factory call in show() and check the
    // result afterwards. The notice is added to the scene before Show starts its timeline.
    WorkerBoughtNotification* show(WorkerBoughtNotification* notice) {
        if (!notice) return nullptr;
        scene()->addChild(notice);
        notice->SetInputEnabled(true);
        notice->Show(scene());
        return notice;
    }
    // Whole entries are compared, so asking for sound 1 does not also count sound 11.
    int played(int sound) const {
        return static_cast<int>(
            std::count(mvSounds.begin(), mvSounds.end(), "sound " + std::to_string(sound) + ".aac"));
    }

    // Declared first and so destroyed last: the scene and the harness outlive the other members.
    scenetest::SceneFixture mFixture{kSceneTypeVillage};
    Config* mpConfig = nullptr;
    std::vector<std::string> mvSounds;
};

TEST_F(WorkerNoticeTest, SlidesPopsInWaitsThenHandsItsHeadOverAndLeaves) {
    engine::Sprite* handed = nullptr;
    engine::Node* handedParent = nullptr;
    int calls = 0;
    // The test holds its own reference, so the notice can still be asked for its state after it
    // has left the scene at the end.
    engine::RefPtr<WorkerBoughtNotification> notice(WorkerBoughtNotification::CreateForWorkerForHire(kBuilder));
    ASSERT_NE(notice.get(), nullptr);
    // The parent is read inside the callback, because the sprite is taken out of the head straight
    // afterwards and the answer would then be different.
    notice->SetSpriteCallback([&](engine::Sprite* sprite) {
        ++calls;
        handed = sprite;
        handedParent = sprite ? sprite->getParent() : nullptr;
    });
    EXPECT_EQ(notice->GetState(), WorkerBoughtNotification::kStateWaiting);
    EXPECT_EQ(notice->GetHeadPosition(), Notification::kPositionBottom);
    EXPECT_EQ(notice->GetBubblePosition(), Notification::kPositionLeft);
    // The head is not turned: the slide goes straight up, from 0.53 of 1.2 head heights below 0.8 of
    // the width, until the whole head stands above the bottom edge.
    const float height = 1.2f * notice->GetHead()->getContentSize().height;
    EXPECT_NEAR(notice->GetSlideVector().x, 0.f, 0.01f);
    const float reach = notice->GetSlideVector().y;
    const Vec2 start = notice->getPosition();
    EXPECT_NEAR(start.x, 0.8f * 1024.f, 0.01f);
    // With a head 100 units high, height is 120 and the start lies at -63.6. The x is 0.8 of 1024,
    // which is 819.2.
    EXPECT_NEAR(start.y, -0.53f * height, 0.01f);
    // The head's box is measured inside the notice, so start, slide and the box's lower edge add
    // up to where the head's bottom ends in the scene: on the screen's edge.
    EXPECT_NEAR(start.y + reach + notice->GetHead()->getBoundingBox().getMinY(), 0.f, 0.01f);
    show(notice.get());
    engine::Node* head = notice->GetHead();
    // Fetched before the handover, since afterwards the tag no longer finds it. Later it is only
    // compared with the pointer the callback received.
    engine::Node* sprite = head->getChildByTag(Notification::kTalkingHeadSpriteTag);
    ASSERT_NE(sprite, nullptr);

    // The run times add up, and the totals stand at some of the steps below. They sit on either
    // side of each expected change, here 0.15 s and then 0.25 s around the 0.2 s wait, so the
    // checks do not depend on one exact frame.
    run(0.15f);
    EXPECT_FALSE(notice->GetBubble()->isVisible()) << "the pop-ins wait 0.2 s";
    EXPECT_FALSE(notice->GetContent()->isVisible());
    run(0.1f);
    EXPECT_TRUE(notice->GetBubble()->isVisible());
    EXPECT_TRUE(notice->GetContent()->isVisible());
    EXPECT_TRUE(notice->IsBusy());
    run(0.2f);
    EXPECT_NEAR(notice->getPosition().y, start.y + reach, 0.5f) << "the slide ends at 0.4 s";
    EXPECT_EQ(notice->GetState(), WorkerBoughtNotification::kStateWaiting) << "the bubble still grows";
    run(0.1f);  // 0.55 s
    EXPECT_EQ(notice->GetState(), WorkerBoughtNotification::kStateShown);
    EXPECT_FALSE(notice->IsBusy());
    // The jump is scheduled as a tagged action as soon as the notice counts as shown, well before
    // it happens.
    EXPECT_NE(notice->getActionByTag(WorkerBoughtNotification::kJumpActionTag), nullptr);
    run(0.4f);  // 0.95 s
    EXPECT_EQ(notice->GetState(), WorkerBoughtNotification::kStateShown) << "shown for 0.5 s";
    run(0.1f);  // 1.05 s
    EXPECT_EQ(notice->GetState(), WorkerBoughtNotification::kStateClosing);
    EXPECT_EQ(calls, 0) << "the jump comes 0.2 s after the bubble starts to shrink";
    // The bubble starts to shrink at about 1.0 s, so the jump comes at about 1.2 s and the notice
    // leaves at about 1.6 s. The totals of 1.25, 1.55 and 1.7 s are chosen around these moments.
    run(0.2f);  // 1.25 s
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handed, sprite);
    EXPECT_EQ(handedParent, head) << "handed over while still in place";
    EXPECT_EQ(head->getChildByTag(Notification::kTalkingHeadSpriteTag), nullptr) << "then taken out";
    EXPECT_FALSE(notice->GetBubble()->isVisible());
    run(0.3f);  // 1.55 s
    EXPECT_NE(notice->getParent(), nullptr) << "0.4 s after the jump it leaves";
    run(0.15f);  // 1.7 s
    EXPECT_EQ(notice->getParent(), nullptr);
    // On leaving, the state goes back to waiting, and the callback has still been called only
    // once.
    EXPECT_EQ(notice->GetState(), WorkerBoughtNotification::kStateWaiting);
    EXPECT_EQ(calls, 1);
}

TEST_F(WorkerNoticeTest, ANoticeThatLeavesWithItsSceneDropsTheCallbackUncalled) {
    // The village's callback holds the scene, which holds the notice: the cycle ends with the scene.
    auto village = std::make_shared<int>(0);
    int calls = 0;
    engine::RefPtr<WorkerBoughtNotification> notice(WorkerBoughtNotification::CreateForWorkerForHire(kBuilder));
    ASSERT_NE(notice.get(), nullptr);
    notice->SetSpriteCallback([village, &calls](engine::Sprite*) { ++calls; });
    show(notice.get());
    run(0.3f);
    // Two owners are expected: the local pointer and the copy captured by the callback. A third
    // would mean that the callback was copied and kept somewhere else.
    EXPECT_EQ(village.use_count(), 2);
    notice->removeFromParent();
    // The callback must go with the removal itself, before any more time is played. Otherwise the
    // scene and the notice would keep each other alive.
    EXPECT_EQ(village.use_count(), 1);
    // Two seconds are longer than the whole timeline of about 1.6 s, so a jump still scheduled
    // would have happened by now.
    run(2.f);
    EXPECT_EQ(calls, 0);
}

TEST_F(WorkerNoticeTest, TheCountBadgeTakesTheChange0Point7SecondsAfterEnteringWithTheGroupsSound) {
    const PuzzleGroup* group = mpConfig->GetPuzzleGroupByID(kHayGroup);
    ASSERT_NE(group, nullptr);
    ASSERT_FALSE(group->GetPuzzles().empty());
    // The fixture made the lowest tile of each group its active one, so the group's sound is
    // expected to be the sound of that first tile.
    const int sound = mpConfig->GetGlobalPuzzleDefinition(*group->GetPuzzles().begin())->GetSoundName();
    EXPECT_EQ(WorkerBoughtNotification::SoundForGroup(kHayGroup), sound);
    engine::RefPtr<WorkerBoughtNotification> notice(
        WorkerBoughtNotification::createForPuzzlesChanged(kFarmer, kHayGroup, 6, -1));
    ASSERT_NE(notice.get(), nullptr);
    const std::vector<SRCounter*> badges = Badges(notice->GetContent());
    ASSERT_EQ(badges.size(), 2u);
    // A full second goes by before the notice is shown. The badge must not change yet, although
    // this is longer than its 0.7 s delay.
    run(1.f);
    EXPECT_EQ(badges[0]->GetValue(), 6) << "paused until the notice enters the scene";
    const int before = played(sound);
    show(notice.get());
    // The totals of 0.65 s and 0.75 s lie on either side of the 0.7 s change. Only the first badge
    // moves, from 6 by -1 to 5, and the second stays at 1.
    run(0.65f);
    EXPECT_EQ(badges[0]->GetValue(), 6);
    EXPECT_EQ(badges[1]->GetValue(), 1);
    run(0.1f);
    EXPECT_EQ(badges[0]->GetValue(), 5) << "old count plus change";
    EXPECT_EQ(badges[1]->GetValue(), 1);
    // Sound 0 means no sound, so there is nothing to count when the sample data gives the group
    // none.
    if (sound != 0) {
        EXPECT_EQ(played(sound), before + 1);
    }
}

TEST_F(WorkerNoticeTest, TapsReachTheSceneAndTheBackKeyDoesNotEndItEarly) {
    int sceneTouches = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The scene's listener counts the touches that get through to it. A notice that swallowed a
    // tap would leave the count below 2.
    listener->onTouchBegan = [&sceneTouches](engine::Touch*, engine::Event*) {
        ++sceneTouches;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene());
    engine::RefPtr<WorkerBoughtNotification> notice(show(WorkerBoughtNotification::CreateForWorkerForHire(kBuilder)));
    ASSERT_NE(notice.get(), nullptr);
    EXPECT_TRUE(notice->IsInputEnabled());
    // After 0.6 s the notice is fully shown, so the first tap lands on a bubble that is really
    // there.
    run(0.6f);
    const engine::Rect box = notice->GetBubble()->getBoundingBox();
    // The bubble's box is given in the notice's coordinates, so it is the notice that turns its
    // middle into a world point.
    const Vec2 onBubble = notice->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    testsupport::tap(onBubble);
    testsupport::tap(Vec2(512.f, 384.f));
    EXPECT_EQ(sceneTouches, 2) << "even a tap on the bubble";
    // Close() is the request the back key makes. It changes nothing: at 0.9 s the notice is still
    // shown, as it would be without it, and by 1.8 s it has left on its own timer.
    notice->Close();
    EXPECT_TRUE(notice->IsBusy());
    run(0.3f);  // 0.9 s
    EXPECT_EQ(notice->GetState(), WorkerBoughtNotification::kStateShown) << "the timer decides";
    EXPECT_NE(notice->getParent(), nullptr);
    run(0.9f);
    EXPECT_EQ(notice->getParent(), nullptr);
    // The listener refers to sceneTouches, a local variable, so it must be gone before the test
    // returns.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(WorkerNoticeTest, IconsFallBackToTheDefaultGraphicAndAMissingGroupGivesSound0) {
    const PuzzleDefinition* hay = mpConfig->GetGlobalPuzzleDefinitionFromGroup(kHayGroup);
    ASSERT_NE(hay, nullptr);
    EXPECT_EQ(WorkerBoughtNotification::TileIconForGroup(kHayGroup), "puzzle_group_100_2.png");
    // Taking the group's own frame out of the cache forces the fallback. The name must then come
    // from the active tile's default graphic.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("puzzle_group_100_2.png");
    EXPECT_EQ(WorkerBoughtNotification::TileIconForGroup(kHayGroup), hay->GetPngNameForDefaultGraphic());
    EXPECT_EQ(WorkerBoughtNotification::TileIconForGroup(99999), "") << "neither frame nor tile";
    EXPECT_EQ(WorkerBoughtNotification::SoundForGroup(99999), kSoundNone);
    // A row for a group that does not exist still shows, silent.
    engine::RefPtr<WorkerBoughtNotification> notice(
        show(WorkerBoughtNotification::createForPuzzlesChanged(kFarmer, 99999, 3, 1)));
    ASSERT_NE(notice.get(), nullptr);
    // The count is taken after show(), so anything played on entering is left out. The 0.75 s that
    // follow include the badge's change at 0.7 s, where 3 plus 1 gives 4 without a sound.
    const size_t sounds = mvSounds.size();
    run(0.75f);
    EXPECT_EQ(mvSounds.size(), sounds) << "sound 0 plays nothing";
    EXPECT_EQ(Badges(notice->GetContent())[0]->GetValue(), 4);
}

TEST_F(WorkerNoticeTest, AFreeWorkerGetsTheHireTextAndAnUnknownWorkerNoNotice) {
    engine::RefPtr<WorkerBoughtNotification> notice(WorkerBoughtNotification::CreateForWorkerForHire(kBuilder));
    ASSERT_NE(notice.get(), nullptr);
    EXPECT_TRUE(Badges(notice->GetContent()).empty()) << "no conversion row";
    engine::Label* label = LabelIn(notice->GetContent());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), LocalisationManager::GetInstance()->GetValue("hired_text"));
    EXPECT_EQ(label->getColor(), engine::Color3B(99, 63, 39));
    // The capture is created before the two failing calls, so that it can catch what they log.
    // Both factories give null for an unknown worker instead of an empty notice.
    testsupport::LogCapture log;
    EXPECT_EQ(WorkerBoughtNotification::CreateForWorkerForHire(99999), nullptr);
    EXPECT_EQ(WorkerBoughtNotification::createForResourcesChanged(99999, 2, 10, -1), nullptr);
    EXPECT_TRUE(log.contains("no head for worker 99999"));
}

TEST_F(WorkerNoticeTest, PictureTheThreeFormsWithTheirContentUnmirrored) {
    const ResourceDefinition* grain = mpConfig->GetResourceDefinition(2);
    ASSERT_NE(grain, nullptr);
    const PuzzleDefinition* grainTile = mpConfig->GetGlobalPuzzleDefinition(grain->GetMyPuzzleID());
    const PuzzleDefinition* hay = mpConfig->GetGlobalPuzzleDefinitionFromGroup(kHayGroup);
    ASSERT_NE(grainTile, nullptr);
    ASSERT_NE(hay, nullptr);
    // The expected frames share their index with the first two notices. The third has no row, and
    // the loop leaves through continue before it would read past the end of these arrays.
    const std::string tileFrames[] = {WorkerBoughtNotification::TileIconForGroup(grainTile->GetGroup()),
                                      "puzzle_group_100_2.png"};
    const std::string targetFrames[] = {grain->msIconName,
                                        WorkerBoughtNotification::TileIconForGroup(hay->GetNextGroup())};
    std::vector<WorkerBoughtNotification*> notices = {
        WorkerBoughtNotification::createForResourcesChanged(kFarmer, 2, 10, -2),
        WorkerBoughtNotification::createForPuzzlesChanged(kFarmer, kHayGroup, 6, -1),
        WorkerBoughtNotification::CreateForWorkerForHire(kBuilder)};
    // The three notices would otherwise stand in the same place. Only x is changed, which leaves
    // the upward slide alone.
    const float xs[] = {380.f, 700.f, 980.f};
    for (size_t i = 0; i < notices.size(); ++i) {
        ASSERT_NE(notices[i], nullptr) << i;
        show(notices[i]);
        notices[i]->setPositionX(xs[i]);
    }
    // At 0.65 s the notices are fully shown, the badges have not changed yet (0.7 s) and nothing
    // has begun to close (about 1.0 s). One picture can therefore serve all the checks below.
    run(0.65f);
    auto renderer = testsupport::screenshotRunningScene("worker_bought_forms");
    for (size_t i = 0; i < notices.size(); ++i) {
        SCOPED_TRACE(i);
        WorkerBoughtNotification* notice = notices[i];
        SpeechBubble* bubble = notice->GetBubble();
        engine::Node* content = notice->GetContent();
        // The bubble is turned to the left by a negative scale. The content must keep a positive
        // one, otherwise its text and icons would appear reversed.
        EXPECT_LT(bubble->getScaleX(), 0.f) << "the bubble opens to the left";
        EXPECT_GT(content->getScaleX(), 0.f) << "the content is never mirrored";
        // Both centres are compared as world points, because the bubble's own coordinates run
        // backwards under its negative scale.
        const Vec2 centre = bubble->convertToWorldSpace(bubble->getContentCenter());
        const Vec2 contentCentre = content->convertToWorldSpace(
            Vec2(content->getContentSize().width / 2.f, content->getContentSize().height / 2.f));
        EXPECT_NEAR(contentCentre.x, centre.x, 1.f);
        EXPECT_NEAR(contentCentre.y, centre.y, 1.f);
        engine::Node* head = notice->GetHead()->getChildByTag(Notification::kTalkingHeadSpriteTag);
        EXPECT_LT(centre.x, head->convertToWorldSpace(Vec2(0.f, 0.f)).x + 20.f) << "left of the head";
        if (i == 2) {
            engine::Label* label = LabelIn(content);
            ASSERT_NE(label, nullptr);
            // In a mirrored label the local left edge would land to the right of the local right
            // edge, so comparing the two world points shows the reading direction.
            EXPECT_LT(label->convertToWorldSpace(Vec2(0.f, 0.f)).x,
                      label->convertToWorldSpace(Vec2(label->getContentSize().width, 0.f)).x)
                << "the text reads left to right";
            continue;
        }
        // Tile icon, sign, target icon left to right; both badges on the row's bottom edge.
        const std::vector<engine::Node*>& parts = content->getChildren();
        // A row has at least five children: the tile icon's holder, the sign, the target icon and
        // the two badges. The first three are read by position, so a change in the order they are
        // added breaks this test.
        ASSERT_GE(parts.size(), 5u);
        engine::Node* holder = parts[0];
        engine::Node* sign = parts[1];
        engine::Node* target = parts[2];
        const auto worldMidX = [](engine::Node* node) {
            return node->convertToWorldSpace(Vec2(node->getContentSize().width / 2.f, 0.f)).x;
        };
        EXPECT_LT(worldMidX(holder), worldMidX(sign));
        EXPECT_LT(worldMidX(sign), worldMidX(target));
        const float bottom = content->convertToWorldSpace(Vec2(0.f, 0.f)).y;
        for (SRCounter* badge : Badges(content))
            EXPECT_NEAR(badge->getParent()->convertToWorldSpace(badge->getPosition()).y, bottom, 0.5f);
        // The pixel is looked up at the icon's centre in world coordinates, and ShowsFrameNear
        // then steps aside from the mark that covers that centre.
        const Vec2 iconCentre = holder->convertToWorldSpace(
            Vec2(holder->getContentSize().width / 2.f, holder->getContentSize().height / 2.f));
        EXPECT_TRUE(ShowsFrameNear(*renderer, iconCentre, tileFrames[i])) << tileFrames[i];
        const Vec2 targetCentre = target->convertToWorldSpace(
            Vec2(target->getContentSize().width / 2.f, target->getContentSize().height / 2.f));
        EXPECT_TRUE(ShowsFrameNear(*renderer, targetCentre, targetFrames[i])) << targetFrames[i];
    }
}

}  // namespace
