// The heralds' touches over a real village: a taxes herald takes the player to the kingdom (1008
// after the village's shop lists are rebuilt) and stands until the village scene goes; the research
// herald closes the mine's entry popup through its own close before the book opens.

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "almanac/Almanac.h"
#include "challenges/ResearchCompleteNotification.h"
#include "data/EntityDefinition.h"
#include "engine/base/Director.h"
#include "engine/render/SoftwareRenderer.h"
#include "harness/InputHelper.h"
#include "kingdom/KingdomScene.h"
#include "modes/EntryPopupTestSupport.h"
#include "modes/entry/EnterMinePopup.h"
#include "notifications/TaxesNotification.h"

namespace {

using engine::Vec2;

constexpr float kEntranceSeconds = 0.85f;

class HeraldsOverAVillage : public entrytest::EntryWorld {
protected:
    VillageScene* Enter() {
        mpScene = world.Open(1);
        if (!mpScene) return nullptr;
        harness.runScene(mpScene.get());
        harness.runFor(0.5f);
        mpScene->TryToDestroyPopup(kSRPopupTypeLevelUp);
        harness.runFor(0.3f);
        return mpScene.get();
    }
    /// Placed and shown on the village as the notification manager does, and ready.
    template <class Herald>
    Herald* ShowReady(Herald* created) {
        if (!created) return nullptr;
        created->setAnchorPoint(0.f, 0.f);
        created->setPosition(0.f, 0.f);
        created->setTag(PNManager::GetNotificationTag());
        mpScene->addChild(created);
        created->Show(mpScene.get());
        harness.runFor(kEntranceSeconds);
        return created->IsReady() ? created : nullptr;
    }
    static Vec2 Inside(const engine::Node* herald) { return Vec2(herald->getContentSize().width / 2.f, 20.f); }
    std::vector<int> ShopBuildings() const {
        std::vector<int> ids;
        for (const EntityDefinition* entity : world.Village(1)->GetShopBuildings()) ids.push_back(entity->miID);
        return ids;
    }
};

// 1005 and 1006 leave for the kingdom as they are; 1008 rebuilds the shop lists first, and without
// a village definition goes on without. The herald stays ready until the scene is replaced.
TEST_F(HeraldsOverAVillage, ATouchOnTheTaxesHeraldLeavesForTheKingdom) {
    struct Case {
        NotificationType type;
        int village;
        bool rebuilds;
    };
    const Case cases[] = {{kNotificationTypeTaxesReady, 1, false},
                          {kNotificationTypeCastleTaxesReady, 1, false},
                          {kNotificationTypeBonusTaxesTimeEnded, 1, true},
                          {kNotificationTypeBonusTaxesTimeEnded, 999, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " village " + std::to_string(c.village));
        ASSERT_TRUE(Enter());
        const std::vector<int> before = ShopBuildings();
        ASSERT_GE(before.size(), 2u);
        // A rebuild would move the first building last.
        EntityDefinition* first = world.mpConfig->GetEntityDefinition(before.front());
        const int priority = first->miPriority;
        first->miPriority = INT_MAX;
        engine::RefPtr<TaxesNotification> herald(ShowReady(TaxesNotification::create(c.type, "taxes", c.village)));
        ASSERT_TRUE(herald);
        testsupport::tap(Inside(herald.get()));
        EXPECT_TRUE(mpScene->IsLeaving());
        EXPECT_TRUE(herald->IsReady()) << "the herald is not hidden";
        EXPECT_NE(herald->GetContent(), nullptr);
        harness.runFor(4.f);
        EXPECT_NE(dynamic_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
        EXPECT_EQ(herald->getParent() == mpScene.get() || herald->getParent() == nullptr, true);
        EXPECT_EQ(ShopBuildings().back() == before.front(), c.rebuilds);
        first->miPriority = priority;
        world.Village(1)->PreprocessEntities();
        LeaveVillage();
    }
}

// The mine's entry popup is closed through its own close, all popups go, and the book opens at the
// tile pages.
TEST_F(HeraldsOverAVillage, TheResearchHeraldClosesTheMineEntryFirst) {
    EnterMinePopup* mine = OpenPopup<EnterMinePopup>(kSRPopupTypeEnterMine, 1);
    ASSERT_TRUE(mine);
    Player()->LastAlmanacMode = kAlmanacModeChallenges;
    Player()->SetAlmanacTabAs(kAlmanacModeEncyclopedia, kAlmanacFlagUnlocked, true, false);
    ResearchCompleteNotification* herald = ShowReady(ResearchCompleteNotification::create(40));
    ASSERT_TRUE(herald);
    testsupport::tap(Inside(herald));
    EXPECT_EQ(herald->GetContent(), nullptr) << "the herald took the touch";
    EXPECT_TRUE(mine->mbHiddenForDestruction) << "closed by its close, which hides it for destruction";
    harness.runFor(1.5f);
    EXPECT_EQ(mpScene->GetPopupFromStack(kSRPopupTypeEnterMine), nullptr);
    EXPECT_EQ(Player()->LastAlmanacMode, kAlmanacModeEncyclopedia);
    auto* book = dynamic_cast<Almanac*>(mpScene->GetPopupFromStack(kSRPopupTypeAlmanac));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->meCurrentMode, kAlmanacModeEncyclopedia);
    EXPECT_EQ(mpScene->GetNumberOfActivePopups(), 1);
}

}  // namespace
