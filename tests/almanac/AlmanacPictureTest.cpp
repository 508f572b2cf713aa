// The almanac book as the player sees it: its frame, spine and close button, the tab strip with
// the open tab over the frame, a badge mark and a pulsing tab, and six icons told apart by colour.

#include <cmath>
#include <vector>

#include "AlmanacTestSupport.h"
#include "harness/Screenshot.h"
#include "ui/SRScale9Node.h"

namespace almanactest {
namespace {

int Distance(const engine::Color4B& a, const engine::Color4B& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace

TEST_F(AlmanacTest, PictureOfTheBookWithABadgeMarkAndAPulsingTab) {
    Unlock({kAlmanacModeEncyclopedia, kAlmanacModeBadges, kAlmanacModeChallenges, kAlmanacModeAchievements,
            kAlmanacModeMuseum, kAlmanacModeOptions});
    Set(kAlmanacModeMuseum, kAlmanacFlagNew);
    profile()->SetRetainCountForAlmanacMode(kAlmanacModeAchievements, 2, -1);
    profile()->LastAlmanacMode = kAlmanacModeBadges;
    Almanac* book = OpenOwn();
    ASSERT_NE(book, nullptr);
    harness().runFor(0.3f);
    auto picture = testsupport::screenshotRunningScene("almanac_book");
    ASSERT_NE(picture, nullptr);
    auto at = [&](float x, float y) {
        const engine::Vec2 p = book->convertToWorldSpace(engine::Vec2(x, y));
        return picture->readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };

    // The frame fills the book's 895 x 560, the page pale inside it.
    EXPECT_EQ(book->getContentSize(), engine::Size(895.f, 560.f));
    SRScale9Node* frame = nullptr;
    for (engine::Node* child : book->getChildren())
        if (auto* panel = dynamic_cast<SRScale9Node*>(child)) frame = panel;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize(), engine::Size(895.f, 560.f));
    EXPECT_EQ(frame->getPosition(), engine::Vec2::ZERO);
    EXPECT_TRUE(testsupport::showsFrame(at(300.f, 280.f), "gui_book_09.png"));
    // The spine down the middle at x 555.795, caps at both ends.
    EXPECT_TRUE(testsupport::showsFrame(at(555.795f, 150.f), "gui_book_08.png"));
    EXPECT_TRUE(testsupport::showsFrame(at(555.795f, 555.f), "gui_book_03.png"));
    EXPECT_TRUE(testsupport::showsFrame(at(555.795f, 5.f), "gui_book_03.png"));
    // The close button in the top right corner.
    EXPECT_TRUE(testsupport::showsFrame(at(868.f, 536.f), "x_icon.png"));

    // The tabs: the open kingdom tab lies over the frame, a closed one under it.
    AlmanacTab* kingdom = book->GetTab(kAlmanacModeBadges);
    AlmanacTab* tiles = book->GetTab(kAlmanacModeEncyclopedia);
    const float w = kingdom->getContentSize().width;
    const float h = kingdom->getContentSize().height;
    EXPECT_FLOAT_EQ(kingdom->getPositionX(), 0.52f * w);
    EXPECT_FLOAT_EQ(kingdom->getPositionY(), 492.8f - 2.f * 0.97f * h);
    EXPECT_TRUE(testsupport::showsFrame(at(0.4f * w, kingdom->getPositionY()), "book_tab_03.png"));
    EXPECT_FALSE(testsupport::showsFrame(at(0.3f * w, tiles->getPositionY()), "book_tab_02.png"));
    EXPECT_TRUE(testsupport::showsFrame(at(-0.4f * w, tiles->getPositionY() - 0.3f * h), "book_tab_02.png"));

    // The achievements tab carries the badge mark at (0.15 w, 0.78 h); the museum tab pulses.
    AlmanacTab* achievements = book->GetTab(kAlmanacModeAchievements);
    engine::Node* mark = achievements->getChildByTag(Almanac::kBadgeMarkTag);
    ASSERT_NE(mark, nullptr);
    const engine::Vec2 markAt = achievements->convertToWorldSpace(engine::Vec2(0.15f * w, 0.78f * h));
    EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(static_cast<int>(markAt.x), static_cast<int>(markAt.y)),
                                        "gui_almanac_notification_01.png", 40));
    EXPECT_TRUE(book->GetTab(kAlmanacModeMuseum)->IsPulsating());
    EXPECT_FALSE(achievements->IsPulsating());

    // Six icons, each its own colour at its centre.
    std::vector<engine::Color4B> centres;
    for (AlmanacTab* tab : book->GetTabs()) {
        ASSERT_NE(tab->GetIcon(), nullptr);
        const engine::Vec2 c = tab->convertToWorldSpace(tab->GetIcon()->getPosition());
        centres.push_back(picture->readPixel(static_cast<int>(c.x), static_cast<int>(c.y)));
    }
    ASSERT_EQ(centres.size(), 6u);
    for (size_t i = 0; i < centres.size(); ++i)
        for (size_t j = i + 1; j < centres.size(); ++j)
            EXPECT_GT(Distance(centres[i], centres[j]), 60) << i << " " << j;
}

}  // namespace almanactest
