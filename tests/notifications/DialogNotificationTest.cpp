// The dialog notice: where a part's head and bubble stand, the slide and the taps it ignores, the end
// callback before 189, the enemy's sounds, the ad's reward and a part forgotten when its notice
// leaves unhidden; and the pictures of the four positions and of the ad's reward.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/DialogDefinition.h"
#include "data/EntityDefinition.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "harness/EventLog.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "harness/SampleGameData.h"
#include "harness/Screenshot.h"
#include "notifications/DialogNotification.h"
#include "notifications/NotificationEvents.h"
#include "notifications/TutorialManager.h"
#include "tests/core/SceneTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"

namespace {

using engine::Vec2;

// HasColourInside matches text colours to within 24 per channel, so this one accepts red 89 to
// 137, green 68 to 116 and blue 14 to 62. The light colour lies far outside those ranges, so one
// can't pass for the other.
const engine::Color3B kDarkText(113, 92, 38);
const engine::Color3B kLightText(222, 213, 207);

// Sets up the sample data, a recording audio backend and a scene. The destructor's body runs
// before the members go, so the scene and mvSounds are still alive while the notices and the
// managers are taken down.
class DialogNoticeTest : public ::testing::Test {
protected:
    DialogNoticeTest() {
        mpConfig = testsupport::LoadSampleGameData({"Atlases/gui.plist", "Atlases/workers.plist"});
        AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&mvSounds), 1.f, 1.f);
        // The text of the id is the sound's name, which is why a played 141 is recorded as "sound
        // 141.aac" and can be counted by number.
        for (int id : {104, 141, 142, 143})
            AudioManager::GetInstance()->AddSoundToDictionary(id, std::to_string(id), 100.f);
        // Three known ids replace the configured list, so the tests can tell an enemy's sound from
        // 104, the one other speakers make.
        mpConfig->mvEnemySounds = {141, 142, 143};
        // The index is static and outlives a test, so it is reset here and again in the
        // destructor. Otherwise the first enemy sound would depend on which test ran before.
        DialogNotification::miCurrentEnemySoundIndex = 0;
    }
    ~DialogNoticeTest() override {
        // Walks a copy of the child list, because removeFromParent changes the real one during the
        // loop. The notices go first, while the tutorial and audio managers still exist.
        for (engine::Node* child : std::vector<engine::Node*>(scene()->getChildren()))
            if (dynamic_cast<DialogNotification*>(child)) child->removeFromParent();
        DialogNotification::miCurrentEnemySoundIndex = 0;
        TutorialManager::Cleanup();
        AudioManager::Cleanup();
        testsupport::UnloadSampleGameData();
    }
    scenetest::TestScene* scene() { return mFixture.scene(); }
    void run(float seconds) { mFixture.harness().runFor(seconds); }
    /// A shown notice of the part, on the scene.
    DialogNotification* show(DialogDefinition& dialog, int part, std::function<void()> callback = nullptr) {
        // Gives null for a part the factory refuses. The returned pointer is plain and the scene
        // holds the notice, so a test that reads it after it has left the scene keeps its own
        // RefPtr.
        DialogNotification* notice = DialogNotification::createWithDialogDefinition(&dialog, part, std::move(callback));
        if (!notice) return nullptr;
        scene()->addChild(notice);
        notice->Show(scene());
        return notice;
    }
    int played(int sound) const {
        return static_cast<int>(
            std::count(mvSounds.begin(), mvSounds.end(), "sound " + std::to_string(sound) + ".aac"));
    }

    scenetest::SceneFixture mFixture{kSceneTypeVillage};
    Config* mpConfig = nullptr;
    // The recording backend writes through a pointer to this vector, so it has to outlive
    // AudioManager::Cleanup.
    std::vector<std::string> mvSounds;
};

TEST(DialogPositions, FractionsHeadEdgesAndBubbleSides) {
    struct Row {
        int position;
        Vec2 fraction;
        Notification::Position head;
        Notification::Position bubble;
    };
    // Positions 1 to 4 have their own rows; 0 and 5 check both sides of that range, which fall
    // back to the corner (0, 0). That corner touches two edges and the left one wins: the head is
    // left, while (0.2, 0) gives a bottom head.
    const Row rows[] = {{1, {0.f, 0.3f}, Notification::kPositionLeft, Notification::kPositionRight},
                        {2, {0.2f, 0.f}, Notification::kPositionBottom, Notification::kPositionRight},
                        {3, {0.8f, 0.f}, Notification::kPositionBottom, Notification::kPositionLeft},
                        {4, {1.f, 0.3f}, Notification::kPositionRight, Notification::kPositionLeft},
                        {0, {0.f, 0.f}, Notification::kPositionLeft, Notification::kPositionRight},
                        {5, {0.f, 0.f}, Notification::kPositionLeft, Notification::kPositionRight}};
    for (const Row& row : rows) {
        // Compared exactly, since the fractions are expected as the same constants and no
        // arithmetic lies between.
        EXPECT_EQ(DialogNotification::GetDialogPosition(row.position), row.fraction) << row.position;
        Notification::Position head, bubble;
        DialogNotification::initHeadAndBubblePositions(row.fraction, &head, &bubble);
        EXPECT_EQ(head, row.head) << row.position;
        EXPECT_EQ(bubble, row.bubble) << row.position;
    }
    // A fraction on the top edge turns the head into a top one, and so flips the bubble.
    const std::pair<Vec2, Notification::Position> tops[] = {{{0.f, 1.f}, Notification::kPositionTopLeft},
                                                            {{1.f, 1.f}, Notification::kPositionTopRight},
                                                            {{0.5f, 1.f}, Notification::kPositionTop}};
    for (const auto& [fraction, expected] : tops) {
        Notification::Position head, bubble;
        DialogNotification::initHeadAndBubblePositions(fraction, &head, &bubble);
        EXPECT_EQ(head, expected);
        // The position values are flags: a top-left or top-right head must still carry the top
        // bit, so code that masks with kPositionTop finds all three.
        EXPECT_TRUE(head & Notification::kPositionTop);
    }
}

TEST_F(DialogNoticeTest, EachPositionPlacesItsHeadBubbleAndSlide) {
    DialogDefinition dialog(900);
    // Positions count from 1 and part indices from 0, so part 2 below stands at position 3. That
    // part alone sets the last flag, which gives it the dialog bubble in place of the tutorial
    // one.
    for (int position = 1; position <= 4; ++position)
        dialog.addDialogPart(2012, position, "dialog_129_1", "", 1.f, false, position == 3);
    // With four parts the valid indices are 0 to 3, so -1 and 4 are the nearest misses on either
    // side. The factory answers both with null.
    EXPECT_EQ(DialogNotification::createWithDialogDefinition(&dialog, -1, nullptr), nullptr);
    EXPECT_EQ(DialogNotification::createWithDialogDefinition(&dialog, 4, nullptr), nullptr);
    const float rotations[] = {30.f, 0.f, 0.f, -30.f};
    for (int part = 0; part < 4; ++part) {
        SCOPED_TRACE(part + 1);
        // The notice is never added to the scene or shown, so the checks below read the state the
        // factory leaves. The RefPtr is what keeps it alive without a parent.
        engine::RefPtr<DialogNotification> notice(DialogNotification::createWithDialogDefinition(&dialog, part, {}));
        ASSERT_NE(notice.get(), nullptr);
        // True where the bubble stands left of the head, which is the case for the two right-hand
        // positions, 3 and 4.
        const bool left = part >= 2;
        EXPECT_FLOAT_EQ(notice->GetTalkingHead()->getRotation(), rotations[part]);
        EXPECT_EQ(notice->GetBubbleType(), part == 2 ? kSpeechBubbleTypeDialog : kSpeechBubbleTypeTutorial);
        SpeechBubble* bubble = notice->GetSpeechBubble();
        EXPECT_FLOAT_EQ(bubble->getPosition().x, left ? -20.f : 20.f);
        // A left-hand bubble is mirrored by a negative x scale, and its contents are mirrored
        // again to cancel that: -1 times -1 is 1, so the text stays readable.
        EXPECT_FLOAT_EQ(notice->GetBubbleContents()->getScaleX(), left ? -1.f : 1.f) << "turned back to read";
        EXPECT_FALSE(bubble->isVisible());
        // The bubble waits hidden at a tenth of its size, with the mirror's sign already in place,
        // and grows from there once the slide is over.
        EXPECT_FLOAT_EQ(bubble->getScaleX(), left ? -0.1f : 0.1f);
        EXPECT_FLOAT_EQ(bubble->getScaleY(), 0.1f);
        // Started 0.53 of 1.2 head heights along the head's turn back from the screen point; the
        // slide ends where the whole head stands in view, on the edges it came in from.
        const float reach = 1.2f * notice->GetTalkingHead()->getContentSize().height;
        const float turn = rotations[part] * 3.14159265f / 180.f;
        // The head's own up direction after a clockwise turn. For a head 100 high at 30 degrees,
        // reach is 120 and along is (60, 103.9), so position 1 starts at x = 0 - 31.8 and y =
        // 230.4 - 55.1 = 175.3. At -30 degrees x changes sign, and position 4 starts right of the
        // screen at 1055.8.
        const Vec2 along(reach * std::sin(turn), reach * std::cos(turn));
        const Vec2 fraction = DialogNotification::GetDialogPosition(part + 1);
        EXPECT_NEAR(notice->getPosition().x, fraction.x * 1024.f - 0.53f * along.x, 0.01f);
        EXPECT_NEAR(notice->getPosition().y, fraction.y * 768.f - 0.53f * along.y, 0.01f);
        engine::Rect head = notice->GetTalkingHead()->getBoundingBox();
        // Moving the box by the start point and then by the whole slide gives the head's final
        // place without running any animation.
        head.origin = head.origin + notice->getPosition() + notice->GetSlideVector();
        EXPECT_GE(head.getMinY(), -0.01f);
        // The two bottom heads must end resting on the bottom edge, neither cut off by it nor
        // floating above. The left and right heads get the same check against their own edges
        // below.
        if (part == 1 || part == 2) {
            EXPECT_NEAR(head.getMinY(), 0.f, 0.01f);
        }
        EXPECT_LE(head.getMaxY(), 768.f);
        if (part == 0) {
            EXPECT_NEAR(head.getMinX(), 0.f, 0.01f);
        }
        if (part == 3) {
            EXPECT_NEAR(head.getMaxX(), 1024.f, 0.01f);
        }
        EXPECT_GE(head.getMinX(), -0.01f);
        EXPECT_LE(head.getMaxX(), 1024.01f);
        // Bringing the whole head into view may lengthen the upward part of the slide but must not
        // shorten it.
        EXPECT_GE(notice->GetSlideVector().y, along.y - 0.01f) << "no shorter than the head's own slide";
    }
}

TEST_F(DialogNoticeTest, ASpeakerWithoutAHeadStillShowsItsBubble) {
    DialogDefinition dialog(906);
    // No sample worker has the id 99999, so the head can't be built, but the part itself is valid
    // and must still yield a notice.
    dialog.addDialogPart(99999, 1, "dialog_129_1", "", 1.f, false, false);
    // Has to exist before the notice is created, since the message is logged during creation.
    testsupport::LogCapture log;
    engine::RefPtr<DialogNotification> notice(DialogNotification::createWithDialogDefinition(&dialog, 0, {}));
    ASSERT_NE(notice.get(), nullptr);
    EXPECT_TRUE(log.contains("no head for worker 99999"));
    EXPECT_NE(notice->GetSpeechBubble(), nullptr);
    // The slide is measured by the head's height, so without a head there is nothing to slide and
    // the vector is exactly zero.
    EXPECT_EQ(notice->GetSlideVector(), Vec2(0.f, 0.f));
}

TEST_F(DialogNoticeTest, TapsDuringTheShowDoNothingAndTheFirstAfterItHides) {
    DialogDefinition dialog(901);
    dialog.addDialogPart(2012, 1, "dialog_129_1", "", 1.f, false, false);
    int callbacks = 0;
    // The RefPtr keeps the notice readable after it hides and leaves the scene, which the last
    // checks need.
    engine::RefPtr<DialogNotification> notice(show(dialog, 0, [&] { ++callbacks; }));
    ASSERT_NE(notice.get(), nullptr);
    // Input is switched on by hand, so a tap ignored below is ignored because the show is still
    // running and not because input was off.
    notice->SetInputEnabled(true);
    // No time has run since Show, so this is still the slide's starting point, which the end of
    // the show and the end of the hide are both measured from.
    const Vec2 start = notice->getPosition();
    // At 0.1 and 0.3 s it slides; at 0.45 s the slide is over but the bubble still grows.
    for (float step : {0.1f, 0.2f, 0.15f}) {
        run(step);
        testsupport::tap(Vec2(512.f, 384.f));
    }
    // A notice counts as closed until its show has finished, although it is already on the scene.
    // Code that needs to know whether it is there must look at the parent.
    EXPECT_TRUE(notice->IsClosed());
    EXPECT_NE(notice->getParent(), nullptr);
    EXPECT_EQ(callbacks, 0);
    // Brings the clock to 0.55 s, past the bubble's growth, and the notice now counts as open.
    run(0.1f);
    EXPECT_FALSE(notice->IsClosed());
    EXPECT_TRUE(notice->GetSpeechBubble()->isVisible());
    EXPECT_NEAR(notice->getPosition().x, start.x + notice->GetSlideVector().x, 0.01f);
    EXPECT_NEAR(notice->getPosition().y, start.y + notice->GetSlideVector().y, 0.01f);
    // The first tap after the show starts the hide and makes the notice busy, so the second lands
    // in the slide out and must not start another hide or run the callback again.
    testsupport::tap(Vec2(512.f, 384.f));
    EXPECT_TRUE(notice->IsBusy());
    testsupport::tap(Vec2(512.f, 384.f));
    run(0.4f);
    EXPECT_EQ(callbacks, 1) << "once, however many taps";
    EXPECT_EQ(notice->getParent(), nullptr);
    EXPECT_TRUE(notice->IsClosed());
    // The hide reverses the slide, so the notice ends at its starting point and not at its place
    // in view.
    EXPECT_NEAR(notice->getPosition().x, start.x, 0.01f) << "back where it came from";
}

TEST_F(DialogNoticeTest, TheEndCallbackRunsOnTheSceneBeforeTheHiddenEvent) {
    DialogDefinition dialog(902);
    dialog.addDialogPart(2012, 2, "dialog_129_1", "", 1.f, false, false);
    std::vector<std::string> order;
    VRNEventListenerFunctional* listener = runOnEvent(kVRNEventNotificationHidden, [&](const VRNEvent*) {
        order.push_back("189");
        return true;
    });
    // Declared before the call because the callback captures it by reference. It is still null
    // while show runs and is set by the time the hide calls back.
    DialogNotification* notice = nullptr;
    notice = show(dialog, 0, [&] { order.push_back(notice->getParent() ? "callback on the scene" : "callback off"); });
    // Longer than the whole show, so Hide acts on an open notice.
    run(0.6f);
    notice->Hide();
    run(0.4f);
    // The end callback can still use the notice's parent and scene, because removal comes after
    // it; listeners to the hidden event are told later.
    EXPECT_EQ(order, (std::vector<std::string>{"callback on the scene", "189"}));
    (void)listener;
}

TEST_F(DialogNoticeTest, EnemyPartsPlayTheListsFirstSoundThenRandomOnesAndOthersSound104) {
    DialogDefinition dialog(903);
    dialog.addDialogPart(2116, 4, "dialog_222_1", "", 1.f, false, false);
    dialog.addDialogPart(2012, 1, "dialog_129_1", "", 1.f, false, false);
    // A fixed seed makes draws from this generator family repeat on each run, so the check that
    // 141 didn't sound all six times doesn't depend on luck.
    srand48(11);
    for (int round = 0; round < 6; ++round) {
        // The sound plays as soon as Show is called, so each round can remove its notice without
        // running any time and still record one sound.
        engine::RefPtr<DialogNotification> notice(show(dialog, 0));
        notice->removeFromParent();
    }
    ASSERT_EQ(mvSounds.size(), 6u);
    EXPECT_EQ(mvSounds.front(), "sound 141.aac") << "the index starts at the list's first sound";
    // Six shows gave six sounds, and this sum proves that none came from outside the enemy list.
    EXPECT_EQ(played(141) + played(142) + played(143), 6);
    EXPECT_GE(std::max({played(141), played(142), played(143)}), 1);
    EXPECT_LT(played(141), 6) << "later ones are drawn at random";
    // Outside the list nothing plays, and the draw puts the index back into it.
    DialogNotification::miCurrentEnemySoundIndex = 7;
    mvSounds.clear();
    engine::RefPtr<DialogNotification> outside(show(dialog, 0));
    EXPECT_TRUE(mvSounds.empty());
    // The draw happens even when nothing could be played, so an index of 7 mends itself after one
    // silent notice and is again within 0 to 2.
    EXPECT_LT(DialogNotification::miCurrentEnemySoundIndex, 3);
    outside->removeFromParent();
    // The same dialog with another speaker: the sound depends on who speaks the part, not on the
    // dialog.
    engine::RefPtr<DialogNotification> builder(show(dialog, 1));
    EXPECT_EQ(mvSounds, std::vector<std::string>{"sound 104.aac"});
    builder->removeFromParent();
}

TEST_F(DialogNoticeTest, TheAdRewardIsPaidOnceWhenItsDialogHidesAndEndsItsSection) {
    int paid = 0;
    EventLog events({kVRNEventNotificationHidden, kVRNEventLastDialogNotificationFromSectionHidden});
    sendEvent(new VRNEventDisplayAdRewardDialog(kCurrencyCoins, 25, 1, [&] { ++paid; }));
    // The lookup follows the event with no time run between, so the notice must be created and put
    // on the scene while the event is being sent.
    auto* notice = dynamic_cast<DialogNotification*>(scene()->getChildByTag(PNManager::GetNotificationTag()));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetType(), kNotificationTypeAdRewardDialog);
    EXPECT_TRUE(scene()->mbDialogNotificationOnScreen);
    EXPECT_EQ(mvSounds, std::vector<std::string>{"sound 104.aac"});
    run(0.6f);
    // Showing the dialog pays nothing; the reward waits for the hide.
    EXPECT_EQ(paid, 0);
    testsupport::tap(Vec2(10.f, 10.f));
    // This tap falls into the slide out. If it started a second hide, the reward would be paid
    // twice.
    testsupport::tap(Vec2(10.f, 10.f));
    run(0.5f);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(scene()->mbDialogNotificationOnScreen);
    // The order matters as well as the content: the notice reports itself hidden first, and then
    // the section reports its end.
    EXPECT_EQ(events.kinds(), (std::vector<VRNEventType>{kVRNEventNotificationHidden,
                                                         kVRNEventLastDialogNotificationFromSectionHidden}));
}

TEST_F(DialogNoticeTest, APartWhoseNoticeLeavesUnhiddenCanBeQueuedAgain) {
    TutorialManager* tutorials = TutorialManager::Create();
    DialogDefinition dialog(904);
    dialog.addDialogPart(2012, 1, "dialog_129_1", "", 1.f, false, false);
    ASSERT_TRUE(tutorials->playDialog(&dialog, -1, true, nullptr, nullptr));
    // A part stays marked as queued while its notice is on the screen, which keeps the same part
    // from being queued twice.
    EXPECT_TRUE(tutorials->IsDialogPartQueued(904, 0));
    auto* notice = dynamic_cast<DialogNotification*>(scene()->getChildByTag(PNManager::GetNotificationTag()));
    ASSERT_NE(notice, nullptr);
    run(0.6f);
    // Taken off directly, without Hide, as happens when something else clears the scene. The mark
    // must go even so, or the part could never be played again.
    notice->removeFromParent();
    EXPECT_FALSE(tutorials->IsDialogPartQueued(904, 0));
    // Leaving unhidden doesn't count as played, so the count stays at 0 even though the show had
    // finished.
    EXPECT_EQ(tutorials->getDialogPlayedCount(904, 0), 0) << "not seen";
    EXPECT_TRUE(tutorials->playDialog(&dialog, -1, false, nullptr, nullptr));
}

// The queue's close (the back key's) while a part slides in, or while its bubble still grows, leaves
// it to finish its show and stay; once shown it hides, once however often it is pressed again while
// it slides out, and only then does the next part come.
TEST_F(DialogNoticeTest, TheQueueClosingAPartWhileItSlidesLeavesItOpenAndTheNextPartWaits) {
    struct Case {
        const char* name;
        // The waits add up: {0.6, 0.1} presses at 0.6 s, when the part is open, and at 0.7 s, when
        // it is sliding out.
        std::vector<float> pressesAfter;  // seconds before each close
        bool hides;
    };
    // Each row's dialog outlives the rows: what a row leaves queued is dropped, not shown.
    std::vector<std::unique_ptr<DialogDefinition>> dialogs;
    // Lives outside the loop because the dialogs' callbacks hold a reference to it, and a dialog
    // lasts longer than its row.
    int finished = 0;
    for (const Case& c : std::vector<Case>{{"sliding in", {0.1f}, false},
                                           {"its bubble growing", {0.45f}, false},
                                           {"shown, then again sliding out", {0.6f, 0.1f}, true}}) {
        SCOPED_TRACE(c.name);
        // A fresh manager for each row, together with the new dialog ids 906, 907 and 908, keeps
        // one row's queue marks and play counts out of the next.
        TutorialManager::Cleanup();
        TutorialManager* tutorials = TutorialManager::Create();
        DialogDefinition& dialog =
            *dialogs.emplace_back(std::make_unique<DialogDefinition>(906 + static_cast<int>(dialogs.size())));
        dialog.addDialogPart(2012, 1, "dialog_129_1", "", 1.f, false, false);
        dialog.addDialogPart(2012, 2, "dialog_129_1", "", 1.f, false, false);
        finished = 0;
        ASSERT_TRUE(tutorials->playDialog(
            &dialog, -1, true, [&] { ++finished; }, nullptr));
        engine::RefPtr<DialogNotification> first(
            dynamic_cast<DialogNotification*>(scene()->getChildByTag(PNManager::GetNotificationTag())));
        ASSERT_NE(first.get(), nullptr);
        ASSERT_EQ(first->GetPartIndex(), 0);
        const Vec2 start = first->getPosition();
        // Listening starts once the first part is up, so the count covers what the presses cause.
        EventLog hidden({kVRNEventNotificationHidden});
        for (float wait : c.pressesAfter) {
            run(wait);
            // The close is reported as handled even when the notice ignores it, so the result
            // doesn't tell whether anything is hiding.
            EXPECT_TRUE(PNManager::GetInstance()->CloseCurrentNotification());
        }
        // Long enough for an interrupted show to finish, or for the hide to end and the next part
        // to come up.
        run(1.f);
        EXPECT_EQ(hidden.count(kVRNEventNotificationHidden), c.hides ? 1 : 0);
        // Looked up again by tag, since by now it may be the first part or its successor.
        auto* shown = dynamic_cast<DialogNotification*>(scene()->getChildByTag(PNManager::GetNotificationTag()));
        ASSERT_NE(shown, nullptr);
        if (c.hides) {
            EXPECT_EQ(first->getParent(), nullptr);
            EXPECT_EQ(shown->GetPartIndex(), 1) << "the next part after the first has gone";
        } else {
            EXPECT_EQ(shown, first.get());
            EXPECT_FALSE(first->IsClosed()) << "its show finished";
            EXPECT_NEAR(first->getPosition().x, start.x + first->GetSlideVector().x, 0.01f);
            EXPECT_NEAR(first->getPosition().y, start.y + first->GetSlideVector().y, 0.01f);
        }
        // The callback belongs to the whole dialog. Even in the row that hides part 0, part 1 is
        // still showing, so the dialog isn't finished.
        EXPECT_EQ(finished, 0);
        // The queue is emptied before the shown notice is removed, so that its leaving can't bring
        // on the waiting part in the next row.
        PNManager::GetInstance()->RemoveNotificationFromQueue(kNotificationTypeDialog, 0);
        for (engine::Node* child : std::vector<engine::Node*>(scene()->getChildren()))
            if (dynamic_cast<DialogNotification*>(child)) child->removeFromParent();
        first = nullptr;
        run(0.1f);
    }
}

// ---- pictures ----------------------------------------------------------------------------------------

/// Any pixel in the node's world box within `tolerance` of `colour`.
bool HasColourInside(const engine::SoftwareRenderer& renderer, const engine::Node* node, const engine::Color3B& colour,
                     int tolerance = 24) {
    const engine::Size size = node->getContentSize();
    // Two opposite corners span the box. In a mirrored node they swap sides, hence the min and max
    // in the loops; without them such a box would be empty and nothing would match.
    Vec2 a = node->convertToWorldSpace(Vec2(0.f, 0.f));
    Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
    for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y)
        for (int x = static_cast<int>(std::min(a.x, b.x)); x < static_cast<int>(std::max(a.x, b.x)); ++x) {
            // A node may reach past the 1024 by 768 picture, and pixels outside it are skipped
            // before they are read.
            if (x < 0 || y < 0 || x >= 1024 || y >= 768) continue;
            const engine::Color4B pixel = renderer.readPixel(x, y);
            if (std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
                std::abs(pixel.b - colour.b) <= tolerance)
                return true;
        }
    return false;
}

// Searches depth first, starting with the node itself, and returns the first label found, or null
// if the tree has none.
engine::Label* LabelIn(engine::Node* node) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) return label;
    for (engine::Node* child : node->getChildren())
        if (engine::Label* label = LabelIn(child)) return label;
    return nullptr;
}

TEST_F(DialogNoticeTest, PicturePartsAtTheFourPositions) {
    DialogDefinition dialog(905);
    dialog.addDialogPart(2012, 1, "dialog_3_1", "", 1.f, false, false);
    dialog.addDialogPart(2261, 2, "dialog_140_2", "", 1.f, false, false);
    dialog.addDialogPart(2121, 3, "dialog_120_3", "", 1.f, false, true);
    dialog.addDialogPart(2116, 4, "dialog_222_1", "", 1.f, false, false);
    std::vector<DialogNotification*> notices;
    // All four stand on the scene together, so one picture shows every position.
    for (int part = 0; part < 4; ++part) notices.push_back(show(dialog, part));
    run(0.7f);
    auto renderer = testsupport::screenshotRunningScene("dialog_parts");
    const char* heads[] = {"worker_builder_01.png", "worker_herald_06.png", "worker_knight_08.png",
                           "worker_pirate_07.png"};
    for (int part = 0; part < 4; ++part) {
        SCOPED_TRACE(part + 1);
        DialogNotification* notice = notices[static_cast<size_t>(part)];
        engine::Node* head = notice->GetTalkingHead()->getChildByTag(Notification::kTalkingHeadSpriteTag);
        // Samples the middle of the head sprite a third of the way up. The point is converted
        // through the node, so it follows the head's turn of 30 degrees either way.
        const Vec2 headCentre =
            head->convertToWorldSpace(Vec2(head->getContentSize().width / 2.f, head->getContentSize().height / 3.f));
        // The head looks in from its edge: left, bottom, bottom, right.
        if (part == 0) {
            EXPECT_LT(headCentre.x, 120.f);
        }
        if (part == 1 || part == 2) {
            EXPECT_LT(headCentre.y, 120.f);
        }
        if (part == 3) {
            // 904 is 1024 - 120, the same margin as at the left and bottom edges.
            EXPECT_GT(headCentre.x, 904.f);
        }
        EXPECT_TRUE(testsupport::showsFrame(
            renderer->readPixel(static_cast<int>(headCentre.x), static_cast<int>(headCentre.y)), heads[part]));
        SpeechBubble* bubble = notice->GetSpeechBubble();
        // Centres are compared in world space, because the bubble's own coordinates are mirrored
        // for the last two parts.
        const Vec2 bubbleCentre = bubble->convertToWorldSpace(bubble->getContentCenter());
        if (part < 2)
            EXPECT_GT(bubbleCentre.x, headCentre.x) << "right of the head";
        else
            EXPECT_LT(bubbleCentre.x, headCentre.x) << "left of the head";
        engine::Label* label = LabelIn(notice->GetBubbleContents());
        ASSERT_NE(label, nullptr);
        // If the contents weren't turned back, the label's left end would lie to the right of its
        // right end on the screen.
        EXPECT_LT(label->convertToWorldSpace(Vec2(0.f, 0.f)).x,
                  label->convertToWorldSpace(Vec2(label->getContentSize().width, 0.f)).x)
            << "the text reads left to right";
        EXPECT_TRUE(HasColourInside(*renderer, label, part == 2 ? kLightText : kDarkText));
    }
}

TEST_F(DialogNoticeTest, PictureTheAdRewardShowsItsAmountLeftOfTheCurrency) {
    // Built directly and not through the event, with 40 as the amount that the label search below
    // looks for.
    DialogNotification* notice = DialogNotification::createWithAdRewardContent(kCurrencyRunes, 1, 40, nullptr);
    ASSERT_NE(notice, nullptr);
    scene()->addChild(notice);
    notice->Show(scene());
    run(0.7f);
    auto renderer = testsupport::screenshotRunningScene("ad_reward_dialog");
    engine::Node* head = notice->GetTalkingHead()->getChildByTag(Notification::kTalkingHeadSpriteTag);
    const Vec2 headCentre =
        head->convertToWorldSpace(Vec2(head->getContentSize().width / 2.f, head->getContentSize().height / 3.f));
    EXPECT_TRUE(testsupport::showsFrame(
        renderer->readPixel(static_cast<int>(headCentre.x), static_cast<int>(headCentre.y)), "worker_herald_06.png"));
    // The row: the amount, then the rune icon.
    engine::Label* amount = nullptr;
    engine::Node* icon = nullptr;
    // An explicit stack of nodes still to visit, so the row is found however deeply it is nested.
    // For the icon the last sprite met wins, and the frame check below confirms that it is the
    // rune.
    std::vector<engine::Node*> pending{notice->GetBubbleContents()};
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        if (auto* label = dynamic_cast<engine::Label*>(node); label && label->getString() == "40") amount = label;
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) icon = sprite;
        for (engine::Node* child : node->getChildren()) pending.push_back(child);
    }
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(icon, nullptr);
    const Vec2 amountCentre =
        amount->convertToWorldSpace(Vec2(amount->getContentSize().width / 2.f, amount->getContentSize().height / 2.f));
    const Vec2 iconCentre =
        icon->convertToWorldSpace(Vec2(icon->getContentSize().width / 2.f, icon->getContentSize().height / 2.f));
    // Both centres are in world space, so this is the order seen on the screen, whatever nesting
    // or scaling lies between.
    EXPECT_LT(amountCentre.x, iconCentre.x);
    EXPECT_TRUE(testsupport::showsFrame(
        renderer->readPixel(static_cast<int>(iconCentre.x), static_cast<int>(iconCentre.y)), "gui_rune.png"));
    EXPECT_TRUE(HasColourInside(*renderer, amount, kDarkText));
    notice->removeFromParent();
}

}  // namespace
