// The friends' social notice: its type table, the help kinds' taps (the royal-quest view, the
// analytics with the inside flag), the presents marked seen when it has left, the taps it swallows
// while it moves, the narrowing of the owner's text, the records without participants, and the
// picture of a presents notice and a help notice.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "harness/InputHelper.h"
#include "harness/SampleGameData.h"
#include "harness/Screenshot.h"
#include "kingdom/CoatOfArms.h"
#include "modes/scene/BoardSceneEvents.h"
#include "notifications/SocialNotification.h"
#include "online/ServerQuestData.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "platform/analytics/IFuseboxx.h"
#include "profile/CloudSaveManager.h"
#include "quests/GiftMessengerManager.h"
#include "tests/core/SceneTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/SRButton.h"
#include "ui/SpeechBubble.h"

namespace {

using engine::Vec2;
using Type = SocialNotification::SocialNotificationType;

// Drives SocialNotification in a running test scene and checks what reaches the outside:
// royal-quest events, analytics reports, seen presents and touches. Kingdom and Quest build the
// record that a help notice takes by pointer. The fixture sets up the managers, catches events and
// reports in vectors, and counts the touches that get past a notice to the scene. show() puts a
// notice on the scene; run() must then move time on, because a notice obeys a tap only after its
// entrance (0.6 seconds are given) and leaves the scene only after its exit (0.4).
ServerKingdomData Kingdom(const std::string& name, bool male, std::vector<std::string> crest) {
    ServerKingdomData kingdom;
    kingdom.UserID = "owner";
    kingdom.Name = name;
    kingdom.IsMale = male;
    kingdom.KingdomLevel = 0;
    kingdom.CrestDescription = std::move(crest);
    return kingdom;
}

// The helper comes first, so a lookup of the owner that simply took the first participant would be
// caught. The owner's participant ID equals the UserID set in Kingdom(). The tests expect a tap to
// open this quest as the pair "quest-7" and 1.
ServerQuestData Quest(const ServerKingdomData& owner) {
    return ServerQuestData("quest-7", 1, kServerQuestStateRunning,
                           {ServerQuestParticipantData("helper", false, 0, false, false, ServerKingdomData()),
                            ServerQuestParticipantData("owner", true, 0, false, false, owner)});
}

/// Keeps what each royal-quest report carries: its type name and the inside flag of its payload.
class RecordingAnalytics {
public:
    // Copies of the event's values, because the event is only lent to Record() and the tests read
    // the report after the send has returned.
    struct Report {
        int type;
        std::string group;
        std::string parameter;
        std::string value;
        bool inside;
    };
    void Record(const FuseboxxEvent& event) {
        // The cast gives null for an event without a payload or with one of another kind; inside
        // is then false and the report is still kept.
        const auto* data = dynamic_cast<const FuseboxxRoyalQuestNotificationData*>(event.GetVariableData());
        mvReports.push_back({event.GetType(), event.GetName(), event.GetParameterName(), event.GetParameterValue(),
                             data && data->mbFlag});
    }
    std::vector<Report> mvReports;
};

// Looks at direct children only and returns the first of type T, or null, so the result has to be
// asserted before use.
template <typename T>
T* ChildOf(engine::Node* node) {
    for (engine::Node* child : node->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

// Direct children only: a label inside a button is not counted, which lets the picture test expect
// exactly two labels in the help content.
std::vector<engine::Label*> Labels(engine::Node* node) {
    std::vector<engine::Label*> labels;
    for (engine::Node* child : node->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
    return labels;
}

// mFixture is a member, so it is built before the constructor's body and destroyed after the
// destructor's: the scene exists during all of the setting up and taking down. The managers come
// and go in the bodies, because what is handed to them points at other members.
class SocialNoticeTest : public ::testing::Test {
protected:
    SocialNoticeTest() {
        mpConfig = testsupport::LoadSampleGameData({"Atlases/gui.plist", "Atlases/coatOfArms.plist"});
        // RecordingAudio gets a pointer to mvSounds, so AudioManager::Cleanup() has to run before
        // that vector is destroyed; the destructor's body sees to it.
        AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&mvSounds), 1.f, 1.f);
        AudioManager::GetInstance()->AddSoundToDictionary(104, "104", 100.f);
        GiftMessengerManager::Create();
        mpAnalytics = std::make_unique<RecordingAnalytics>();
        auto* sdk = new FuseboxxImplementationTest();
        // The callback holds a plain pointer to the recorder. Fuseboxx::Cleanup() runs in the
        // destructor's body, while mpAnalytics still owns a live one.
        sdk->SetOnSend([analytics = mpAnalytics.get()](const FuseboxxEvent& event) { analytics->Record(event); });
        Fuseboxx::Create()->SetImplementation(sdk);
        // Captures this, so the listener has to be taken off before the fixture goes. An event
        // without the expected string and number is not stored, and a test then finds mvOpened
        // empty.
        mOpened = runOnEvent(kVRNEventOpenRoyalQuests, [this](const VRNEvent* event) {
            if (const auto* data = event->GetDataAs<ActionStringIntData>())
                mvOpened.emplace_back(data->msText, data->miValue);
            return false;
        });
        // Listens with the scene's own priority, behind the nodes drawn on top of it. A touch that
        // a notice swallows does not arrive here, so the count tells swallowed taps from passed
        // ones.
        mpSceneTouches = engine::EventListenerTouchOneByOne::create();
        mpSceneTouches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++miSceneTouches;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mpSceneTouches,
                                                                                                      scene());
    }
    ~SocialNoticeTest() override {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(mpSceneTouches);
        // Loops over a copy, because removeFromParent() changes the scene's child list. Notices
        // left over from a test go first, while the gift, audio and analytics managers still
        // exist.
        for (engine::Node* child : std::vector<engine::Node*>(scene()->getChildren()))
            if (dynamic_cast<SocialNotification*>(child)) child->removeFromParent();
        // Deleted only when removeListener() returns true; the callback uses this and mvOpened, so
        // it must not outlive them.
        if (mOpened && removeListener(mOpened)) delete mOpened;
        Fuseboxx::Cleanup();
        GiftMessengerManager::Cleanup();
        // Dropped after the manager itself, so that the gift document cached in one test does not
        // carry over: the presents test expects a start with no sender marked.
        CloudSaveManager::GetInstance()->removeCache(GiftMessengerManager::kDocumentName, true);
        AudioManager::Cleanup();
        testsupport::UnloadSampleGameData();
    }
    scenetest::TestScene* scene() { return mFixture.scene(); }
    void run(float seconds) { mFixture.harness().runFor(seconds); }
    // Returns null when create() does. The notice is added to the scene before Show() runs. The
    // caller does not own the result: a notice leaves the scene at the end of its exit, so a test
    // that reads it afterwards has to hold it in a RefPtr.
    SocialNotification* show(Type type, const ServerQuestData* quest, std::vector<std::string> senders = {}) {
        SocialNotification* notice = SocialNotification::create(type, quest, std::move(senders));
        if (!notice) return nullptr;
        scene()->addChild(notice);
        notice->Show(scene());
        return notice;
    }
    // The bounding box is in the notice's coordinates and is turned into world coordinates for
    // tap(). The result holds for this moment only; while the notice slides it has to be asked for
    // again before each tap.
    Vec2 bubbleCentre(SocialNotification* notice) {
        const engine::Rect box = notice->GetBubble()->getBoundingBox();
        return notice->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    }

    // The type says village, but the object is a TestScene; the presents test relies on a tap
    // opening no leaderboard popup here.
    scenetest::SceneFixture mFixture{kSceneTypeVillage};
    Config* mpConfig = nullptr;
    std::vector<std::string> mvSounds;
    std::unique_ptr<RecordingAnalytics> mpAnalytics;
    VRNEventListenerFunctional* mOpened = nullptr;
    std::vector<std::pair<std::string, int>> mvOpened;
    engine::EventListenerTouchOneByOne* mpSceneTouches = nullptr;
    // Not reset by the helpers, so it adds up over all the taps of one test.
    int miSceneTouches = 0;
};

TEST(SocialNotificationTable, NamesTextKeysAndAnalyticsNames) {
    struct Row {
        int type;
        const char* name;
        const char* key;
        const char* analytics;
    };
    // Values 4 and -1 lie just outside the four kinds and must give empty texts and "undefined".
    // Kind 0, the presents, has a name and a text key but no analytics name of its own, which
    // matches the presents test, where no report is sent.
    const Row rows[] = {{0, "Gift notification", "gift_received", "undefined"},
                        {1, "Royal Quest Notification Last Chance", "sq_notif_almostdone", "last_chance"},
                        {2, "Royal Quest Notification Last Slot", "sq_notif_lastplace", "last_slot"},
                        {3, "Royal Quest Notification New Quest", "sq_notif_newquest", "new_quest"},
                        {4, "", "", "undefined"},
                        {-1, "", "", "undefined"}};
    for (const Row& row : rows) {
        const auto type = static_cast<Type>(row.type);
        EXPECT_EQ(SocialNotification::GetNotificationName(type), row.name) << row.type;
        EXPECT_EQ(SocialNotification::GetNotificationText(type), row.key) << row.type;
        EXPECT_EQ(SocialNotification::GetAnalyticsTypeName(type), row.analytics) << row.type;
    }
}

// A missing participant comes back as null and not as an empty record, so callers have to check
// before they read. An empty ID gets no special treatment either.
TEST(SocialNotificationRecords, AQuestWithoutParticipantsHasNoOwnerAndNoParticipant) {
    const ServerQuestData empty("q", 1, kServerQuestStateRunning, {});
    EXPECT_EQ(empty.GetOwnerData(), nullptr);
    EXPECT_EQ(empty.GetParticipantData(""), nullptr);
    EXPECT_EQ(empty.GetParticipantData("owner"), nullptr);
    const ServerQuestData quest = Quest(Kingdom("Ottilie", false, {}));
    ASSERT_NE(quest.GetOwnerData(), nullptr);
    EXPECT_EQ(quest.GetOwnerData()->UserID, "owner");
    ASSERT_NE(quest.GetParticipantData("helper"), nullptr);
    EXPECT_FALSE(quest.GetParticipantData("helper")->IsOwner);
}

TEST_F(SocialNoticeTest, HelpKindsOpenTheQuestInsideCloseOutsideAndReportTheInsideFlag) {
    const ServerQuestData quest = Quest(Kingdom("Ottilie", false, {"200,40,40", "coat_srlogo.png", "40,40,200"}));
    struct Case {
        Type type;
        bool inside;
        const char* analytics;
    };
    // The last two rows use the same kind, once inside and once outside: the analytics value stays
    // "new_quest" and only the flag changes. A tap outside still closes and still reports, but
    // opens no quest.
    const Case cases[] = {{SocialNotification::kSocialQuestAlmostFinished, true, "last_chance"},
                          {SocialNotification::kSocialQuestOneSpotLeft, false, "last_slot"},
                          {SocialNotification::kSocialQuestNotSeenOnTheList, true, "new_quest"},
                          {SocialNotification::kSocialQuestNotSeenOnTheList, false, "new_quest"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.analytics) + (c.inside ? " inside" : " outside"));
        mvOpened.clear();
        // Reports pile up over the cases, so each case compares with the count it started from:
        // the third starts at 2 and must end at 3.
        const size_t reports = mpAnalytics->mvReports.size();
        // Keeps the notice alive past its exit, when the scene has let it go and the last checks
        // of the loop still read it.
        engine::RefPtr<SocialNotification> notice(show(c.type, &quest));
        ASSERT_NE(notice.get(), nullptr);
        // The entrance has to end first; a tap during it would change nothing and the case would
        // get no report.
        run(0.6f);
        EXPECT_FALSE(notice->IsIdle());
        // (1000, 700) is near the upper right corner of the screen, far from a notice that comes
        // in low at the left edge.
        testsupport::tap(c.inside ? bubbleCentre(notice.get()) : Vec2(1000.f, 700.f));
        EXPECT_EQ(miSceneTouches, 0) << "swallowed";
        if (c.inside)
            EXPECT_EQ(mvOpened, (std::vector<std::pair<std::string, int>>{{"quest-7", 1}}));
        else
            EXPECT_TRUE(mvOpened.empty());
        // No time has passed since the tap, so the opening and the report must both come at the
        // tap itself and not at the end of the exit.
        ASSERT_EQ(mpAnalytics->mvReports.size(), reports + 1);
        const RecordingAnalytics::Report& report = mpAnalytics->mvReports.back();
        EXPECT_EQ(report.type, kFuseboxxEventRoyalQuestNotification);
        EXPECT_EQ(report.group, "Royal Quest Notification");
        EXPECT_EQ(report.parameter, "Type");
        EXPECT_EQ(report.value, c.analytics);
        EXPECT_EQ(report.inside, c.inside);
        EXPECT_TRUE(notice->IsBusy()) << "leaving";
        run(0.4f);
        EXPECT_EQ(notice->getParent(), nullptr);
        // Idle here means gone: a notice that stands still and waits for a tap is not idle, as the
        // check after the entrance shows.
        EXPECT_TRUE(notice->IsIdle());
    }
}

TEST_F(SocialNoticeTest, TapsWhileItMovesAreSwallowedAndChangeNothing) {
    const ServerQuestData quest = Quest(Kingdom("Ottilie", true, {"200,40,40", "coat_srlogo.png", "40,40,200"}));
    engine::RefPtr<SocialNotification> notice(show(SocialNotification::kSocialQuestNotSeenOnTheList, &quest));
    ASSERT_NE(notice.get(), nullptr);
    EXPECT_EQ(notice->getAnchorPoint(), Vec2(0.f, 0.f));
    EXPECT_FLOAT_EQ(notice->GetHead()->getRotation(), 30.f);
    const Vec2 start = notice->getPosition();
    // The start is 0.3 of the 768 high screen, less 0.53 of the notice's own slide: a slide of 100
    // up would give 230.4 - 53 = 177.4.
    EXPECT_NEAR(start.y, 0.3f * 768.f - 0.53f * notice->GetSlideVector().y, 0.01f);
    // Half of the time given to the entrance, so the notice is still on its way when it is tapped.
    run(0.3f);
    testsupport::tap(bubbleCentre(notice.get()));
    EXPECT_EQ(miSceneTouches, 0);
    EXPECT_TRUE(mvOpened.empty());
    EXPECT_TRUE(mpAnalytics->mvReports.empty());
    run(0.3f);
    // The early tap neither stopped nor restarted the slide: after 0.6 seconds in all, the notice
    // is one full slide vector from its start.
    EXPECT_NEAR(notice->getPosition().x, start.x + notice->GetSlideVector().x, 0.5f);
    notice->Close();
    // A quarter of the time given to the exit. The bubble has moved since the last tap, so its
    // centre is worked out again.
    run(0.1f);
    testsupport::tap(bubbleCentre(notice.get()));
    EXPECT_EQ(miSceneTouches, 0);
    EXPECT_TRUE(mvOpened.empty()) << "the exit takes no tap";
    run(0.3f);
    EXPECT_EQ(notice->getParent(), nullptr);
    // The RefPtr still keeps the notice alive, yet it must take no touches once it is off the
    // scene.
    testsupport::tap(Vec2(512.f, 384.f));
    EXPECT_EQ(miSceneTouches, 1) << "gone: taps reach the scene again";
}

TEST_F(SocialNoticeTest, PresentsAreMarkedSeenOnlyWhenTheExitHasEndedAndOutsideAVillageATapOnlyCloses) {
    GiftMessengerManager* gifts = GiftMessengerManager::GetInstance();
    // Presents need no quest record, so null is passed. The senders are given as b, a; the set
    // compared at the end sorts them, so their order does not matter.
    engine::RefPtr<SocialNotification> notice(
        show(SocialNotification::kSocialPresentsReceived, nullptr, {"friend-b", "friend-a"}));
    ASSERT_NE(notice.get(), nullptr);
    // For presents the bubble's content is the label itself; the help kinds have a node there with
    // coat, name, text and button as children.
    engine::Label* label = dynamic_cast<engine::Label*>(notice->GetBubbleContent());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), LocalisationManager::GetInstance()->GetValue("gift_received"));
    EXPECT_LE(label->getContentSize().width, 270.f);
    run(0.6f);
    testsupport::tap(bubbleCentre(notice.get()));
    EXPECT_TRUE(mpAnalytics->mvReports.empty()) << "no analytics for presents";
    EXPECT_TRUE(mvOpened.empty());
    EXPECT_EQ(scene()->GetPopupFromStack(kSRPopupTypeLeaderboard), nullptr) << "not a village scene";
    // Marking belongs to the end of the exit, not to the tap: 0.2 seconds after the tap the set is
    // still empty, and 0.4 seconds after it the notice is gone and both senders are in it.
    run(0.2f);
    EXPECT_TRUE(gifts->msFriendsIDsWithSeenPresents.empty()) << "still leaving";
    run(0.2f);
    EXPECT_EQ(notice->getParent(), nullptr);
    EXPECT_EQ(gifts->msFriendsIDsWithSeenPresents, (std::set<std::string>{"friend-a", "friend-b"}));
}

TEST_F(SocialNoticeTest, TheOwnersTextIsNarrowedTowardTheSpaceBesideTheCoat) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    const auto label = [texts](const std::string& text) {
        return texts->CreateLabel(text, kFontConfigRegular20, engine::TextHAlignment::LEFT);
    };
    const std::string text = "Help with the royal quest";
    engine::Label* exact = label(text);
    const float width = exact->getContentSize().width;
    // The label already fits, so its dimensions stay 0, which means that no wrapping width was
    // set.
    SocialNotification::NarrowLabel(exact, width);
    EXPECT_EQ(exact->getDimensions().width, 0.f) << "an exact fit is not narrowed";
    engine::Label* wider = label(text);
    SocialNotification::NarrowLabel(wider, width - 1.f);
    EXPECT_GT(wider->getDimensions().width, 0.f) << "one point wider is narrowed";
    EXPECT_LE(wider->getDimensions().width, width) << "to 10 points wider than the first width that fits";
    // Too little room even for two lines: the text keeps its last two-line width.
    engine::Label* tight = label("He has started a new royal quest and asks for your help");
    // Nothing near 40 can hold this text in two lines. The width goes down in steps of 10 and
    // stops before a third line appears: if 250 gave two lines and 240 three, the label would keep
    // 250, although that is far more than the 40 asked for.
    SocialNotification::NarrowLabel(tight, 40.f);
    EXPECT_EQ(tight->getStringNumLines(), 2u);
    EXPECT_GT(tight->getDimensions().width, 40.f);
    // Takes the one step that NarrowLabel() refused, to show that it did not stop too early.
    tight->setDimensions(tight->getDimensions().width - 10.f, tight->getDimensions().height);
    EXPECT_GE(tight->getStringNumLines(), 3u) << "one step narrower is three lines";
}

TEST_F(SocialNoticeTest, AShortTextGivesContent372WideALongOneWiderAndAMissingOwnerNone) {
    const ServerQuestData quest = Quest(Kingdom("Ottilie", true, {"200,40,40", "coat_srlogo.png", "40,40,200"}));
    engine::RefPtr<SocialNotification> notice(
        SocialNotification::create(SocialNotification::kSocialQuestNotSeenOnTheList, &quest, {}));
    ASSERT_NE(notice.get(), nullptr);
    // The content is built directly from a text key, without showing the notice. The new node has
    // no parent, so the RefPtr is what keeps it alive.
    engine::RefPtr<engine::Node> shortText(notice->createSpeechBubbleContents("sq_help_button", 270.f));
    EXPECT_FLOAT_EQ(shortText->getContentSize().width, 372.f);
    // Longer than two lines beside the coat: wider than 372.
    engine::RefPtr<engine::Node> longText(notice->createSpeechBubbleContents("gift_received", 270.f));
    EXPECT_GT(longText->getContentSize().width, 372.f);
    // No owner: an empty bubble that still opens the quest.
    const ServerQuestData ownerless("quest-9", 1, kServerQuestStateRunning, {});
    for (const ServerQuestData* record : {&ownerless}) {
        mvOpened.clear();
        engine::RefPtr<SocialNotification> empty(show(SocialNotification::kSocialQuestOneSpotLeft, record));
        ASSERT_NE(empty.get(), nullptr);
        // The content node exists even without an owner, but holds no coat, name, text or button.
        EXPECT_EQ(empty->GetBubbleContent()->getChildrenCount(), 0u);
        run(0.6f);
        testsupport::tap(bubbleCentre(empty.get()));
        // The quest is known by its own record and not by its owner, so the tap still sends
        // "quest-9" and 1.
        EXPECT_EQ(mvOpened, (std::vector<std::pair<std::string, int>>{{record->QuestID, 1}}));
        run(0.4f);
    }
}

TEST_F(SocialNoticeTest, ABrokenCrestDrawsTheDefaultCoatAndIcon) {
    // In turn: no parts at all, too few parts, a left colour that cannot be read, and an icon that
    // does not exist. A coat must be drawn for each of them.
    const std::vector<std::vector<std::string>> crests = {
        {}, {"1,2,3"}, {"red", "coat_srlogo.png", "1,2,3"}, {"1,2,3", "no_such_icon.png", "4,5,6"}};
    for (const std::vector<std::string>& crest : crests) {
        const ServerQuestData quest = Quest(Kingdom("Ottilie", false, crest));
        engine::RefPtr<SocialNotification> notice(
            SocialNotification::create(SocialNotification::kSocialQuestAlmostFinished, &quest, {}));
        ASSERT_NE(notice.get(), nullptr);
        auto* coat = ChildOf<CoatOfArms>(notice->GetBubbleContent());
        ASSERT_NE(coat, nullptr) << crest.size();
        // The size is tested first, because an empty crest has no element 1 to read. The third row
        // has a real icon and skips this check.
        if (crest.size() < 3 || crest[1] == "no_such_icon.png") {
            EXPECT_EQ(coat->GetIconName(), CoatOfArms::kDefaultIcon);
        }
        // {"1,2,3"} starts with a readable colour, yet the default is expected: a crest of fewer
        // than three parts is not used in part.
        if (crest.size() < 3 || crest[0] == "red") {
            EXPECT_EQ(coat->GetLeftColor(), CoatOfArms::DefaultCoatColor());
        }
    }
}

TEST_F(SocialNoticeTest, PictureAPresentsNoticeAndAHelpNotice) {
    const ServerQuestData quest = Quest(Kingdom("Ottilie", false, {"200,40,40", "coat_srlogo.png", "40,40,200"}));
    SocialNotification* presents = show(SocialNotification::kSocialPresentsReceived, nullptr, {"friend-a"});
    SocialNotification* help = show(SocialNotification::kSocialQuestNotSeenOnTheList, &quest);
    ASSERT_NE(presents, nullptr);
    ASSERT_NE(help, nullptr);
    // Lifted before any time has passed, so that the two notices stand apart in the picture. Only
    // y changes; the checks on head and bubble positions below compare x.
    presents->setPositionY(presents->getPositionY() + 330.f);
    run(0.7f);
    auto renderer = testsupport::screenshotRunningScene("social_notices");
    for (SocialNotification* notice : {presents, help}) {
        engine::Node* head = notice->GetHead()->getChildByTag(Notification::kTalkingHeadSpriteTag);
        // The sprite sits inside a head node turned by 30 degrees. convertToWorldSpace() includes
        // that turn, which adding up positions would miss.
        const Vec2 headCentre =
            head->convertToWorldSpace(Vec2(head->getContentSize().width / 2.f, head->getContentSize().height / 2.f));
        EXPECT_LT(headCentre.x, 120.f) << "at the left edge";
        EXPECT_FLOAT_EQ(notice->GetHead()->getRotation(), 30.f);
        EXPECT_TRUE(testsupport::showsFrame(
            renderer->readPixel(static_cast<int>(headCentre.x), static_cast<int>(headCentre.y) - 20),
            SocialNotification::kHeadFrame));
        EXPECT_FLOAT_EQ(notice->GetBubble()->getPositionX(), 20.f) << "20 right of the head";
        EXPECT_FLOAT_EQ(notice->GetBubble()->getScaleX(), 1.f) << "not mirrored";
        EXPECT_GT(bubbleCentre(notice).x, headCentre.x);
    }
    engine::Node* content = help->GetBubbleContent();
    auto* coat = ChildOf<CoatOfArms>(content);
    auto* button = ChildOf<SRButton>(content);
    const std::vector<engine::Label*> labels = Labels(content);
    ASSERT_NE(coat, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(labels.size(), 2u);
    // The child order decides which label is which: the name comes before the text.
    engine::Label* name = labels[0];
    engine::Label* text = labels[1];
    EXPECT_EQ(name->getString(), "Ottilie");
    // The kingdom was built with IsMale false, so the female wording must be chosen.
    EXPECT_EQ(text->getString(), LocalisationManager::GetInstance()->GetFemaleValue("sq_notif_newquest"));
    // Point (0, 0) of a node is its lower left corner whatever its anchor, so lower edges are
    // compared in one common space.
    const auto worldY = [](engine::Node* node) { return node->convertToWorldSpace(Vec2(0.f, 0.f)).y; };
    EXPECT_GT(worldY(name), worldY(text)) << "the name above the text";
    EXPECT_GT(worldY(text), worldY(button)) << "the help button below";
    const engine::Rect bubble = help->GetBubble()->getBoundingBox();
    const Vec2 coatCentre = coat->convertToWorldSpace(Vec2(0.f, 0.f));
    // The bubble's box is in the notice's space, hence the notice and not the bubble converts its
    // corners.
    const Vec2 low = help->convertToWorldSpace(Vec2(bubble.getMinX(), bubble.getMinY()));
    const Vec2 high = help->convertToWorldSpace(Vec2(bubble.getMaxX(), bubble.getMaxY()));
    EXPECT_GT(coatCentre.x, low.x);
    EXPECT_LT(coatCentre.x, high.x);
    EXPECT_GT(coatCentre.y, low.y);
    EXPECT_LT(coatCentre.y, high.y) << "the coat of arms inside the bubble";
    EXPECT_LT(coatCentre.x, name->convertToWorldSpace(Vec2(0.f, 0.f)).x) << "left of the name";
}

}  // namespace
