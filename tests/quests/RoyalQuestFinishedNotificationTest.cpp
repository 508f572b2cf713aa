// The finished-quest herald on the kingdom, in a village and on a board: shown, it marks its quest
// as announced and saves that; a touch inside it leads to the quests as the scene allows (272 with
// the id from the kingdom, 253 with the id and 0 in a village, nothing on a board), a touch beside
// it sends nothing, and either closes it; its line and the picture of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "harness/TestNotification.h"
#include "modes/scene/BoardSceneEvents.h"
#include "notifications/PNManager.h"
#include "quests/RoyalQuestFinishedNotification.h"
#include "quests/RoyalQuestsManager.h"
#include "tests/challenges/ChallengeScreenFixture.h"
#include "ui/popups/PopupFrame.h"

namespace {

using engine::Vec2;

/// A section of 18 frames at 24 fps.
constexpr float kSectionSeconds = 0.75f;
constexpr const char* kQuest = "quest-17";
/// The herald's scroll, 130 high, stands centred 60 up.
constexpr int kScrollTop = 124;

/// What the herald's touch asks for: 272 and 253, each with its name and payload.
struct Asked : VRNEventListener {
    Asked() { RegisterEvents(); }
    bool HandleEvent(const VRNEvent* event) override {
        std::string line = event->GetName();
        if (const auto* text = event->GetDataAs<VRNEventData<std::string>>()) line += " " + text->value;
        if (const auto* pair = event->GetDataAs<ActionStringIntData>())
            line += " " + pair->msText + " " + std::to_string(pair->miValue);
        mvLines.push_back(line);
        return false;
    }
    void RegisterEvents() override {
        registerListener(this, kVRNEventEnterLastActiveVillageOnRoyalQuests);
        registerListener(this, kVRNEventOpenRoyalQuests);
    }
    std::vector<std::string> mvLines;
};

// The parameter's base first: the fixture's base reads the scene type while it is built.
class RoyalQuestHeraldTest : public ::testing::WithParamInterface<SceneType>,
                             public challengetest::ChallengeScreenTest {
protected:
    RoyalQuestHeraldTest() : ChallengeScreenTest(GetParam(), {44}) {
        CloudSaveManager::GetInstance()->removeCache(RoyalQuestsManager::kDocumentName, true);
        mpQuests = mpHub->GetRoyalQuestsManager();
    }
    ~RoyalQuestHeraldTest() override {
        CloudSaveManager::GetInstance()->removeCache(RoyalQuestsManager::kDocumentName, true);
    }
    /// Placed and shown as the notification queue does: at the scene's bottom-left corner.
    engine::RefPtr<RoyalQuestFinishedNotification> Show() {
        engine::RefPtr<RoyalQuestFinishedNotification> herald(RoyalQuestFinishedNotification::create(kQuest));
        if (herald) testsupport::ShowAtOrigin(scene(), herald.get());
        return herald;
    }
    static std::string Saved() { return CloudSaveManager::GetInstance()->readCache(RoyalQuestsManager::kDocumentName); }
    std::vector<std::string> Expected() const {
        switch (GetParam()) {
            case kSceneTypeKingdom:
                return {std::string("EnterLastVillageFromKingdom ") + kQuest};
            case kSceneTypeVillage:
                return {std::string("open royal quests ") + kQuest + " 0"};
            default:
                return {};
        }
    }

    RoyalQuestsManager* mpQuests = nullptr;
};

// Shown, the quest is marked as announced and the mark saved; a touch inside, once the herald is
// ready, asks what the scene allows and closes the herald.
TEST_P(RoyalQuestHeraldTest, ShowMarksTheQuestSeenAndATouchInsideLeadsToTheQuests) {
    ASSERT_FALSE(mpQuests->WasQuestNotificationSeen(kQuest));
    engine::RefPtr<RoyalQuestFinishedNotification> herald = Show();
    ASSERT_TRUE(herald);
    EXPECT_EQ(herald->GetType(), kNotificationTypeRoyalQuestFinished);
    EXPECT_EQ(herald->GetNotificationName(), "Royal Quest Finished");
    EXPECT_EQ(herald->GetQuestID(), kQuest);
    EXPECT_TRUE(mpQuests->WasQuestNotificationSeen(kQuest)) << "never announced twice";
    const std::string saved = Saved();
    EXPECT_NE(saved.find("SeenQuestsNotifications"), std::string::npos) << saved;
    EXPECT_NE(saved.find(kQuest), std::string::npos) << saved;
    // The saved mark survives a reload.
    ASSERT_EQ(mpHub->LoadRoyalQuests(), 0);
    EXPECT_TRUE(mpQuests->WasQuestNotificationSeen(kQuest));

    Run(kSectionSeconds + 0.3f);
    ASSERT_TRUE(herald->IsReady());
    Asked asked;
    const engine::Size size = herald->getContentSize();
    testsupport::tap(Vec2(size.width / 2.f, size.height / 2.f));
    EXPECT_EQ(asked.mvLines, Expected());
    EXPECT_EQ(herald->GetContent(), nullptr) << "closing";
    Run(kSectionSeconds + 0.3f);
    EXPECT_EQ(herald->getParent(), nullptr);
}

// A touch beside the herald sends nothing and still closes it.
TEST_P(RoyalQuestHeraldTest, ATouchBesideOnlyClosesIt) {
    engine::RefPtr<RoyalQuestFinishedNotification> herald = Show();
    ASSERT_TRUE(herald);
    Run(kSectionSeconds + 0.3f);
    ASSERT_TRUE(herald->IsReady());
    Asked asked;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    testsupport::tap(Vec2(window.width - 20.f, window.height - 20.f));
    EXPECT_TRUE(asked.mvLines.empty());
    EXPECT_EQ(herald->GetContent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scenes, RoyalQuestHeraldTest,
                         ::testing::Values(kSceneTypeKingdom, kSceneTypeVillage, kSceneTypeFieldBoard),
                         [](const ::testing::TestParamInfo<SceneType>& info) {
                             return info.param == kSceneTypeKingdom   ? std::string("Kingdom")
                                    : info.param == kSceneTypeVillage ? std::string("Village")
                                                                      : std::string("Board");
                         });

class RoyalQuestHeraldPictureTest : public challengetest::ChallengeScreenTest {
protected:
    RoyalQuestHeraldPictureTest() : ChallengeScreenTest(kSceneTypeKingdom, {44}) {}
};

// The herald's one line, in (91, 60, 12) at most 203 wide, centred 60 points above the herald's
// bottom on his scroll.
TEST_F(RoyalQuestHeraldPictureTest, TheLineStandsCentredSixtyPointsUp) {
    engine::RefPtr<RoyalQuestFinishedNotification> herald(RoyalQuestFinishedNotification::create(kQuest));
    ASSERT_TRUE(herald);
    testsupport::ShowAtOrigin(scene(), herald.get());
    Run(kSectionSeconds + 0.3f);
    engine::Node* content = herald->GetContent();
    ASSERT_TRUE(content);
    ASSERT_EQ(content->getChildrenCount(), 1u);
    auto* line = dynamic_cast<engine::Label*>(content->getChildren().front());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->getString(), popupframe::Text("herold_social_quest"));
    EXPECT_EQ(line->getColor(), RoyalQuestFinishedNotification::TEXT_COLOR);
    EXPECT_LE(line->getContentSize().width, 203.5f);
    EXPECT_EQ(content->getContentSize(), line->getContentSize());
    const engine::Size size = herald->getContentSize();
    EXPECT_EQ(content->getPosition(), Vec2(size.width / 2.f, 60.f));
    EXPECT_EQ(content->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(content->getOpacity(), 255) << "faded in";

    auto picture = testsupport::screenshotRunningScene("royal_quest_herald");
    ASSERT_TRUE(picture);
    const engine::Size text = content->getContentSize();
    // The brown text pixels on the scroll (the trumpet's rim above it is brownish too): their extent is
    // the line's box, balanced about the centre line.
    const float x0 = size.width / 2.f - text.width / 2.f;
    const float y0 = 60.f - text.height / 2.f;
    int left = 0;
    int right = 0;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int y = 0; y < kScrollTop; ++y)
        for (int x = 0; x < static_cast<int>(size.width); ++x) {
            const engine::Color4B p = picture->readPixel(x, y);
            if (std::abs(p.r - 91) >= 25 || std::abs(p.g - 60) >= 25 || std::abs(p.b - 12) >= 25) continue;
            (x < size.width / 2.f ? left : right) += 1;
            minX = std::min(minX, static_cast<float>(x));
            maxX = std::max(maxX, static_cast<float>(x));
            minY = std::min(minY, static_cast<float>(y));
            maxY = std::max(maxY, static_cast<float>(y));
        }
    EXPECT_GT(left, 20);
    EXPECT_GT(right, 20);
    EXPECT_NEAR((minX + maxX) / 2.f, size.width / 2.f, 4.f) << minX << " " << maxX;
    EXPECT_NEAR((minY + maxY) / 2.f, 60.f, 6.f) << minY << " " << maxY;
    EXPECT_GE(minX, x0 - 1.f);
    EXPECT_LE(maxX, x0 + text.width + 1.f);
    EXPECT_GE(minY, y0 - 1.f);
    EXPECT_LE(maxY, y0 + text.height + 1.f);
    EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(static_cast<int>(x0) - 4, 60), "herold_scroll_280x130.png"))
        << "the scroll behind the line";
}

}  // namespace
