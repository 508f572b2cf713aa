// The herald notices on a running scene with the sample world's texts, atlases and herald: the
// states of entrance, readiness and exit (touches, the back key, the content, event 189), the taxes
// herald's touch on a board, its lines by type, a herald file without its exit section, and the
// pictures of the taxes and research heralds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "challenges/ResearchCompleteNotification.h"
#include "core/audio/AudioManager.h"
#include "core/localisation/LocalisationManager.h"
#include "data/PuzzleDefinition.h"
#include "engine/anim/AnimationDefinitionManager.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "harness/EventLog.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "harness/SampleGameData.h"
#include "harness/Screenshot.h"
#include "harness/TestNotification.h"
#include "notifications/NotificationData.h"
#include "notifications/TaxesNotification.h"
#include "profile/Profile.h"
#include "quests/RoyalQuestFinishedNotification.h"
#include "tests/core/SceneTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"

namespace {

using engine::Vec2;

// Step length of the exit loop in EntranceReadinessAndExit, which advances the scene by hand so
// that the end of the exit section and the removal can be told apart by frame number. 120 such
// steps cap that wait at two seconds.
constexpr float kFrame = 1.f / 60.f;
/// A section of 18 frames at 24 fps.
constexpr float kSectionSeconds = 0.75f;

// Collects direct children only, in child order, which need not be their order on screen. A null
// node gives an empty list.
std::vector<engine::Label*> LabelsOf(engine::Node* node) {
    std::vector<engine::Label*> labels;
    if (!node) return labels;
    for (engine::Node* child : node->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
    return labels;
}

// Runs each test on its own scene with the sample data, an audio recorder and a touch counter
// under the notices. mFixture is declared first, so it is built before the constructor body calls
// scene() and destroyed after everything else. The recorder writes through a pointer to mvPlayed,
// which is why the audio manager is cleaned up in the destructor body, while that vector still
// exists.
class HeroldTest : public ::testing::Test {
protected:
    explicit HeroldTest(SceneType type = kSceneTypeFieldBoard) : mFixture(type) {
        mpConfig = testsupport::LoadSampleGameData({"Atlases/Animations_Village.plist", "Atlases/puzzles.plist"});
        AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&mvPlayed), 1.f, 1.f);
        // The names carry the "sfx_" prefix that Sounds() filters on. The entrance test relies on
        // both ids and expects 44 before 21.
        for (int id : {21, 44})
            AudioManager::GetInstance()->AddSoundToDictionary(id, "sfx_" + std::to_string(id), 100.f);
        // A plain node under the notices that counts the touches reaching the scene.
        mpBelow = engine::EventListenerTouchOneByOne::create();
        mpBelow->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++miTouchesBelow;
            return true;
        };
        mpBelowNode = engine::Node::create();
        // Order -1 puts the counter beneath the notices. With scene-graph priority its listener
        // gets a touch only after theirs had the chance to claim it, so miTouchesBelow rises
        // exactly when no notice took the touch.
        scene()->addChild(mpBelowNode, -1);
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mpBelow,
                                                                                                      mpBelowNode);
    }
    // Takes things down against the order of their setup: the listener and nodes go first, then
    // the audio, and last the game data that the heralds' sprites and texts came from.
    ~HeroldTest() override {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(mpBelow);
        scene()->removeAllChildren();
        AudioManager::Cleanup();
        testsupport::UnloadSampleGameData();
    }

    scenetest::TestScene* scene() { return mFixture.scene(); }
    /// Placed and shown as the notification manager does.
    template <class Herald>
    engine::RefPtr<Herald> Show(Herald* created) {
        // The reference keeps the herald alive after it leaves the scene, so tests can still read
        // getParent() and its state. A null from create() is passed on without being shown, and
        // the caller's ASSERT_TRUE reports it.
        engine::RefPtr<Herald> herald(created);
        if (herald) testsupport::ShowAtOrigin(scene(), herald.get());
        return herald;
    }
    engine::RefPtr<TaxesNotification> ShowTaxes(NotificationType type, int value) {
        return Show(TaxesNotification::create(type, "taxes", value));
    }
    void Run(float seconds) { mFixture.harness().runFor(seconds); }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> sounds;
        for (const std::string& entry : mvPlayed)
            if (entry.rfind("sound sfx_", 0) == 0) sounds.push_back(entry.substr(6));
        return sounds;
    }
    /// A point of the scene away from the herald's box.
    Vec2 Beside() const {
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        // Heralds stand at the scene's origin, so the opposite corner is clear of them: a window
        // of 1024 by 768 gives (984, 728).
        return Vec2(window.width - 40.f, window.height - 40.f);
    }

    scenetest::SceneFixture mFixture;
    Config* mpConfig = nullptr;
    std::vector<std::string> mvPlayed;
    engine::EventListenerTouchOneByOne* mpBelow = nullptr;
    engine::Node* mpBelowNode = nullptr;
    int miTouchesBelow = 0;
};

// Entering: touches reach the scene and the back key does nothing; ready: a touch anywhere is the
// herald's and closes it; the content goes at once, before the exit section plays; the removal and
// 189 come on a later frame than the end of the exit.
TEST_F(HeroldTest, EntranceReadinessAndExit) {
    // The log has to exist before the herald is shown, so that its count covers the whole life of
    // the notice.
    EventLog hidden({kVRNEventNotificationHidden});
    engine::RefPtr<TaxesNotification> herald = ShowTaxes(kNotificationTypeCastleTaxesReady, 5);
    ASSERT_TRUE(herald);
    ASSERT_TRUE(herald->GetHerold());
    EXPECT_TRUE(herald->GetHerold()->isLoaded());
    EXPECT_EQ(herald->getContentSize(), herald->GetHerold()->getContentSize());
    EXPECT_EQ(herald->GetHerold()->getCurrentSectionName(), "01");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"sfx_44.aac", "sfx_21.aac"})) << "the herald's, then the taxes'";
    ASSERT_TRUE(herald->GetContent());
    // The content exists from the start but is invisible. The 255 expected further down is read
    // 1.2 s after the showing, well past the 0.75 s entrance.
    EXPECT_EQ(herald->GetContent()->getOpacity(), 0);
    EXPECT_EQ(herald->GetContent()->getPosition(), Vec2(herald->getContentSize().width / 2.f, 60.f));

    // 0.3 s lies inside the 0.75 s entrance section, so the herald is still walking in and must
    // take no input.
    Run(0.3f);
    EXPECT_TRUE(herald->IsBusy());
    EXPECT_FALSE(herald->IsInputEnabled());
    // This point is within the herald's own box at the origin, so its arrival below shows that an
    // entering herald claims not even the touches on itself.
    testsupport::tap(Vec2(40.f, 40.f));
    EXPECT_EQ(miTouchesBelow, 1) << "entering: the touch reaches the scene";
    herald->Close();
    EXPECT_FALSE(herald->IsReady());
    EXPECT_EQ(herald->GetHerold()->getCurrentSectionName(), "01") << "the back key is ignored";

    // Brings the total to 1.05 s, which is 0.3 s past the end of the entrance and so leaves room
    // for frame rounding.
    Run(kSectionSeconds);
    EXPECT_TRUE(herald->IsReady());
    EXPECT_FALSE(herald->IsBusy());
    EXPECT_TRUE(herald->IsInputEnabled());
    Run(0.15f);
    EXPECT_EQ(herald->GetContent()->getOpacity(), 255) << "faded in";

    // The exit section's end and event 189, by frame.
    int frame = 0;
    // -1 stands for "has not happened". The callback fires during a step and hiddenAt is set right
    // after the same step, so both are stamped with the same value of frame and can be compared
    // directly.
    int exitEndedAt = -1;
    int hiddenAt = -1;
    herald->GetHerold()->setSectionEndCallback([&](engine::AnimationNode*, const std::string& section) {
        if (section == "02") exitEndedAt = frame;
    });
    testsupport::tap(Beside());
    EXPECT_EQ(miTouchesBelow, 1) << "ready: the touch reaches nothing below";
    EXPECT_EQ(herald->GetContent(), nullptr) << "the content goes at once";
    EXPECT_TRUE(LabelsOf(herald.get()).empty());
    EXPECT_EQ(herald->GetHerold()->getCurrentSectionName(), "02");
    EXPECT_FALSE(herald->IsInputEnabled());
    // A second Close() while the herald is leaving must not start another exit or send a second
    // event; the count of exactly 1 at the end depends on it.
    herald->Close();
    testsupport::tap(Beside());
    EXPECT_EQ(miTouchesBelow, 2) << "leaving: touches reach the scene again";
    // Stops as soon as the herald has left its parent. The exit takes 0.75 s, about 45 steps, so
    // 120 are ample, and a herald that never leaves ends the loop with hiddenAt still at -1.
    for (; frame < 120 && herald->getParent(); ++frame) {
        mFixture.harness().step(kFrame);
        if (!herald->getParent() && hiddenAt < 0) hiddenAt = frame;
    }
    // Needed before the comparison: had the exit section never ended, exitEndedAt would be -1 and
    // a removal at frame 3, say, would pass as later.
    ASSERT_GE(exitEndedAt, 0);
    EXPECT_GT(hiddenAt, exitEndedAt);
    EXPECT_EQ(hidden.count(kVRNEventNotificationHidden), 1);
    EXPECT_FALSE(herald->IsBusy());
}

// The royal-quest herald walks in with its one line and a touch beside it, once it is ready, closes it.
TEST_F(HeroldTest, TheRoyalQuestHeraldShowsItsLineAndClosesOnATouch) {
    EventLog hidden({kVRNEventNotificationHidden});
    engine::RefPtr<RoyalQuestFinishedNotification> herald = Show(RoyalQuestFinishedNotification::create("quest-3"));
    ASSERT_TRUE(herald);
    EXPECT_EQ(herald->GetType(), kNotificationTypeRoyalQuestFinished);
    EXPECT_EQ(herald->GetQuestID(), "quest-3");
    ASSERT_TRUE(herald->GetHerold());
    ASSERT_TRUE(herald->GetContent());
    EXPECT_EQ(LabelsOf(herald->GetContent()).size(), 1u);
    // 0.75 s of entrance plus 0.3 s of slack. The same span after the tap covers the exit section
    // and the removal that follows it.
    Run(kSectionSeconds + 0.3f);
    EXPECT_TRUE(herald->IsReady());
    testsupport::tap(Beside());
    Run(kSectionSeconds + 0.3f);
    EXPECT_EQ(herald->getParent(), nullptr);
    EXPECT_EQ(hidden.count(kVRNEventNotificationHidden), 1);
}

// On a board a touch inside the taxes herald leaves it standing; one beside it closes it.
TEST_F(HeroldTest, TheTaxesHeraldStaysOnATouchInsideOutsideAVillage) {
    engine::RefPtr<TaxesNotification> herald = ShowTaxes(kNotificationTypeTaxesReady, 1);
    ASSERT_TRUE(herald);
    Run(kSectionSeconds + 0.1f);
    ASSERT_TRUE(herald->IsReady());
    // The herald stands at the origin, so the middle of its box in its own coordinates is also the
    // scene point to tap.
    const Vec2 inside(herald->getContentSize().width / 2.f, herald->getContentSize().height / 2.f);
    testsupport::tap(inside);
    EXPECT_TRUE(herald->IsReady());
    EXPECT_FALSE(herald->IsBusy());
    EXPECT_NE(herald->GetContent(), nullptr);
    // The herald ignores the touch for closing but still claims it: nothing gets through to the
    // board.
    EXPECT_EQ(miTouchesBelow, 0);
    testsupport::tap(Beside());
    EXPECT_EQ(herald->GetContent(), nullptr);
    // 0.1 s beyond the exit section, about six frames, is enough for the removal, which comes on a
    // later frame than the section's end.
    Run(kSectionSeconds + 0.1f);
    EXPECT_EQ(herald->getParent(), nullptr);
}

// 1005 and 1008: the village's name over the type's line; without a name the first line is empty,
// the second keeps its place and the content is as wide as it. 1006: one line whatever its integer.
TEST_F(HeroldTest, TheTaxesContentByType) {
    const LocalisationManager* texts = LocalisationManager::GetInstance();
    // Only village 1 is given a name, so the case with value 2 runs the path of the missing name.
    Profile::GetInstance()->SetVillageName(1, "Oakvale");
    struct Case {
        NotificationType type;
        int value;
        std::vector<std::string> lines;  // bottom to top
    };
    const Case cases[] = {
        {kNotificationTypeTaxesReady, 1, {texts->GetValue("herold_taxes"), "Oakvale"}},
        {kNotificationTypeTaxesReady, 2, {texts->GetValue("herold_taxes"), ""}},
        {kNotificationTypeBonusTaxesTimeEnded, 1, {texts->GetValue("herold_help"), "Oakvale"}},
        {kNotificationTypeCastleTaxesReady, 1, {texts->GetValue("herold_runes")}},
        {kNotificationTypeCastleTaxesReady, -77, {texts->GetValue("herold_runes")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.value));
        // The herald is created but never shown: the content and its layout must be complete after
        // create(), without a running entrance.
        engine::RefPtr<TaxesNotification> herald(TaxesNotification::create(c.type, "taxes", c.value));
        ASSERT_TRUE(herald);
        EXPECT_EQ(herald->GetValue(), c.value);
        engine::Node* content = herald->GetContent();
        ASSERT_TRUE(content);
        // The fade is applied to the content node, and the labels follow it only while opacity
        // cascades to children.
        EXPECT_TRUE(content->isCascadeOpacityEnabled());
        std::vector<engine::Label*> labels = LabelsOf(content);
        // Sorting by height on the screen makes index i match c.lines[i], whatever order the
        // labels were added in.
        std::sort(labels.begin(), labels.end(),
                  [](engine::Label* a, engine::Label* b) { return a->getPositionY() < b->getPositionY(); });
        // Has to stop the test on a mismatch, since the loop below indexes c.lines with the
        // labels' count.
        ASSERT_EQ(labels.size(), c.lines.size());
        float height = 0.f;
        float width = 0.f;
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i]->getString(), c.lines[i]);
            EXPECT_EQ(labels[i]->getColor(), TaxesNotification::TEXT_COLOR);
            EXPECT_LE(labels[i]->getContentSize().width, TaxesNotification::MAX_TEXT_WIDTH + 0.5f);
            // Lines are stacked from 0 upwards without gaps, each placed by its middle. With
            // heights of 30 and 20 they sit at 15 and 40, and the content is 50 high.
            EXPECT_FLOAT_EQ(labels[i]->getPositionY(), height + labels[i]->getContentSize().height / 2.f);
            height += labels[i]->getContentSize().height;
            width = std::max(width, labels[i]->getContentSize().width);
        }
        EXPECT_FLOAT_EQ(content->getContentSize().width, width);
        EXPECT_FLOAT_EQ(content->getContentSize().height, height);
        for (engine::Label* label : labels) EXPECT_FLOAT_EQ(label->getPositionX(), width / 2.f);
        // An empty name still takes up its line's height in the sum above but adds nothing to the
        // width, so the bottom line alone decides it.
        if (c.lines.size() == 2 && c.lines[1].empty()) {
            EXPECT_FLOAT_EQ(content->getContentSize().width, labels[0]->getContentSize().width);
        }
    }
}

// A herald file without its exit section: the herald enters, shows its text, and on a touch leaves
// within a few frames, with one log line, so the queue goes on.
TEST_F(HeroldTest, AHeraldFileWithoutItsExitSectionStillLeaves) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(engine::FileUtils::getInstance()->getWritablePath()) / "herold_override";
    fs::create_directories(root / "Animations");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before anything loads it. Its one section runs to frame 5 at 24 fps, about 0.2 s, and its
    // 300 by 200 size lets the test recognise that this file was used.
    std::ofstream(root / "Animations" / "herold.sam")
        << R"({ "size": [300, 200], "fps": 24, "parts": [ { "sprite": "herold_body_140x220.png" } ],
               "tracks": [ { "part": "herold_body_140x220.png", "keys": [ { "frame": 0, "x": 150, "y": 100 } ] } ],
               "sections": [ { "name": "01", "from": 0, "to": 5 } ] })";
    // Kept so that the search order can be put back exactly once the override is no longer wanted.
    const std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->addSearchPath(root.string(), true);
    // A definition loaded earlier would hide the override, so the cache is emptied here. It is
    // emptied again at the end, so that later tests do not get the cut-down herald.
    engine::AnimationDefinitionManager::getInstance()->removeAllDefinitions();
    {
        testsupport::LogCapture log;
        EventLog hidden({kVRNEventNotificationHidden});
        PNManager* queue = PNManager::GetInstance();
        queue->AddNotification({kNotificationTypeTaxesReady, new IntData(1)});
        // The second notice waits behind the first; it shows whether the queue moves on after a
        // herald that has no exit to play.
        queue->AddNotification({kNotificationTypeTaxesReady, new IntData(2)});
        // A plain pointer that holds no reference, so it is used only up to Close(). After that
        // the checks go through the queue and the event log.
        auto* herald = dynamic_cast<TaxesNotification*>(queue->GetCurrentNotification());
        ASSERT_TRUE(herald);
        EXPECT_EQ(herald->getContentSize(), engine::Size(300.f, 200.f));
        Run(0.5f);
        EXPECT_TRUE(herald->IsReady());
        EXPECT_NE(herald->GetContent(), nullptr);
        herald->Close();
        // About six frames, far less than the 0.75 s of a normal exit: the herald must not wait
        // for a section that cannot end.
        Run(0.1f);
        EXPECT_EQ(hidden.count(kVRNEventNotificationHidden), 1);
        EXPECT_NE(queue->GetCurrentNotification(), nullptr) << "the next one shows";
        EXPECT_EQ(log.count("herold.sam"), 2u) << log.all();  // once per herald built
    }
    engine::FileUtils::getInstance()->setSearchPaths(paths);
    engine::AnimationDefinitionManager::getInstance()->removeAllDefinitions();
    fs::remove_all(root);
}

// The taxes herald: its box at the scene's bottom-left, the violet herald and his pale scroll, the
// two lines centred 60 above the bottom in brown. The research herald: the title over the tile's
// picture at 0.3 and its name beside it.
TEST_F(HeroldTest, PicturesOfTheTaxesAndResearchHeralds) {
    Profile::GetInstance()->SetVillageName(1, "Oakvale");
    // Counts the pixels whose channels each lie within 30 of (91, 60, 12). (100, 70, 20) counts,
    // while (130, 60, 12) is 39 off in red and does not. The box's lower edges are included and
    // its upper ones left out.
    const auto brownAround = [](const engine::SoftwareRenderer& picture, const engine::Rect& box) {
        int brown = 0;
        for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
            for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
                const engine::Color4B p = picture.readPixel(x, y);
                if (std::abs(p.r - 91) < 30 && std::abs(p.g - 60) < 30 && std::abs(p.b - 12) < 30) ++brown;
            }
        return brown;
    };
    {
        engine::RefPtr<TaxesNotification> herald = ShowTaxes(kNotificationTypeTaxesReady, 1);
        ASSERT_TRUE(herald);
        Run(kSectionSeconds + 0.3f);
        auto picture = testsupport::screenshotRunningScene("taxes_herald");
        ASSERT_TRUE(picture);
        const engine::Size size = herald->getContentSize();
        engine::Node* content = herald->GetContent();
        const engine::Size text = content->getContentSize();
        // The content is centred on (width / 2, 60) of a herald at the origin, so this rectangle
        // is already in scene coordinates.
        const engine::Rect box(size.width / 2.f - text.width / 2.f, 60.f - text.height / 2.f, text.width, text.height);
        EXPECT_GT(brownAround(*picture, box), 20) << "the lines in (91, 60, 12)";
        EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(static_cast<int>(size.width / 2.f - 120.f), 60),
                                            "herold_scroll_280x130.png"))
            << "the scroll behind the text";
        EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(150, 200), "herold_body_140x220.png"));
        EXPECT_FALSE(testsupport::showsFrame(picture->readPixel(static_cast<int>(size.width) + 40, 60),
                                             "herold_scroll_280x130.png"))
            << "nothing right of the herald's box";
        // Taken out directly, without an exit, so that the second picture shows the research
        // herald alone.
        herald->removeFromParent();
    }
    {
        engine::RefPtr<ResearchCompleteNotification> herald = Show(ResearchCompleteNotification::create(40));
        ASSERT_TRUE(herald);
        Run(kSectionSeconds + 0.3f);
        auto picture = testsupport::screenshotRunningScene("research_herald");
        ASSERT_TRUE(picture);
        engine::Node* content = herald->GetContent();
        ASSERT_TRUE(content);
        // The content's bottom-left corner in the scene; every sample below is measured from it.
        const Vec2 origin = content->convertToWorldSpace(Vec2(0.f, 0.f));
        const std::string tile = mpConfig->GetGlobalPuzzleDefinition(40)->GetPngNameForDefaultGraphic();
        // This sprite never enters the scene. It only supplies the tile's unscaled size, which is
        // the size of the box the content keeps for the picture.
        engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(tile);
        ASSERT_TRUE(frame);
        const float sw = frame->getContentSize().width;
        const float sh = frame->getContentSize().height;
        EXPECT_TRUE(testsupport::showsFrame(
            picture->readPixel(static_cast<int>(origin.x + sw / 2.f), static_cast<int>(origin.y + sh / 2.f)), tile))
            << "the tile at the middle of its box";
        // At 0.3 a tile 100 wide covers only 35 to 65 of its box, so a point 2 in from the corner
        // must not show it.
        EXPECT_FALSE(testsupport::showsFrame(
            picture->readPixel(static_cast<int>(origin.x + 2.f), static_cast<int>(origin.y + 2.f)), tile))
            << "scaled to 0.3: its box's corner is empty";
        // The tile's box fills the bottom of the content, so whatever height remains above it
        // belongs to the title.
        const float titleHeight = content->getContentSize().height - sh;
        EXPECT_GT(
            brownAround(*picture, engine::Rect(origin.x, origin.y + sh, content->getContentSize().width, titleHeight)),
            20)
            << "the title above the picture";
        // Starts 2 to the right of the tile's box, which keeps brown pixels of the picture itself
        // out of the count.
        EXPECT_GT(brownAround(*picture,
                              engine::Rect(origin.x + sw + 2.f, origin.y, content->getContentSize().width - sw, sh)),
                  10)
            << "the name right of it";
    }
}

}  // namespace
