// The museum and the credits as the player sees them: a claimable row's green frame, unfound
// items as flat silhouettes, a friend's rows, the empty museum's bubble, and the credits' heading
// over the window that clips them.

#include <cmath>
#include <cstdlib>

#include "MuseumTestSupport.h"
#include "almanac/CreditsContentsNode.h"
#include "almanac/CreditsTab.h"
#include "challenges/CollectionDefinition.h"
#include "harness/Screenshot.h"

namespace almanactest {
namespace {

int Distance(const engine::Color4B& a, const engine::Color3B& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class MuseumCreditsPictureTest : public MuseumTest {
protected:
    void SetUp() override {
        MuseumTest::SetUp();
        Unlock({kAlmanacModeBadges, kAlmanacModeMuseum, kAlmanacModeOptions});
    }
    static engine::Vec2 World(engine::Node* node, engine::Vec2 at) { return node->convertToWorldSpace(at); }
    static engine::Color4B At(const engine::SoftwareRenderer& picture, engine::Vec2 world) {
        return picture.readPixel(static_cast<int>(world.x), static_cast<int>(world.y));
    }
    /// The centre of item `i` of a row, in world space.
    static engine::Vec2 ItemCentre(MuseumTabCell* row, int i) {
        engine::Node* item = row->GetItems()->getChildren()[static_cast<size_t>(i)];
        const engine::Rect box = item->getBoundingBox();
        return World(row->GetItems(), engine::Vec2(box.getMidX(), box.getMidY()));
    }
};

}  // namespace

TEST_F(MuseumCreditsPictureTest, ThePlayersMuseumShowsTheClaimableFrameAndSilhouettes) {
    Give(1, 5);  // complete, waiting: the green frame and the claim button
    Give(3, 2);  // open: three silhouettes
    profile()->LastAlmanacMode = kAlmanacModeMuseum;
    Almanac* book = OpenOwn();
    ASSERT_NE(book, nullptr);
    harness().runFor(0.5f);
    auto* page = dynamic_cast<MuseumTab*>(book->GetLeftTab());
    ASSERT_NE(page, nullptr);
    auto picture = testsupport::screenshotRunningScene("almanac_museum");
    ASSERT_NE(picture, nullptr);
    MuseumTabCell* claimable = Row(page, 0);
    MuseumTabCell* open = Row(page, 1);
    ASSERT_NE(claimable, nullptr);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(claimable->GetClaimMenu(), nullptr);
    // The claimable row's frame along its left edge, the open row's in its own colours.
    engine::Node* frame = claimable->GetPanel();
    const float h = frame->getContentSize().height;
    EXPECT_TRUE(testsupport::showsFrame(At(*picture, World(frame, {3.f, h * 0.3f})), "tile_border_08.png"));
    EXPECT_FALSE(testsupport::showsFrame(At(*picture, World(open->GetPanel(), {3.f, h * 0.3f})), "tile_border_08.png"));
    // A found item drawn in its colours, an unfound one flat in the silhouette's tan.
    const engine::Color3B tan(195, 171, 140);
    EXPECT_LT(Distance(At(*picture, ItemCentre(open, 3)), tan), 40);
    EXPECT_GT(Distance(At(*picture, ItemCentre(open, 0)), tan), 40);
    EXPECT_GT(Distance(At(*picture, ItemCentre(claimable, 3)), tan), 40);
}

TEST_F(MuseumCreditsPictureTest, AFriendsMuseumShowsHisFindsAndSilhouettesWithoutRewards) {
    ServerKingdomData record;
    record.UserID = "f1";
    record.Name = "Bryn";
    record.Level = 9;
    record.KingdomName = "Bryn's March";
    record.CrestDescription = {"30,60,160", "grass.png", "240,200,60"};
    record.Collections = {ServerCollectionData(5, {1, 1, 1, 1, 1}), ServerCollectionData(3, {1, 0, 0, 1, 0})};
    Almanac* book = OpenFriend(record);
    ASSERT_NE(book, nullptr);
    book->ChangeMode(kAlmanacModeFriendMuseum);
    harness().runFor(0.3f);
    auto* page = dynamic_cast<MuseumTab*>(book->GetLeftTab());
    ASSERT_NE(page, nullptr);
    auto picture = testsupport::screenshotRunningScene("almanac_friend_museum");
    ASSERT_NE(picture, nullptr);
    // Rows 0, 1 = 5 (sort value 6), 3 (sort value 4): collection 3 reads first, at the top.
    MuseumTabCell* top = Row(page, 1);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetCollection()->miID, 3);
    const engine::Color3B tan(195, 171, 140);
    EXPECT_LT(Distance(At(*picture, ItemCentre(top, 1)), tan), 40);
    EXPECT_GT(Distance(At(*picture, ItemCentre(top, 0)), tan), 40);
    // A complete collection of a friend's still shows the open look and no claim button.
    MuseumTabCell* full = Row(page, 0);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetClaimMenu(), nullptr);
    EXPECT_FALSE(testsupport::showsFrame(At(*picture, World(full->GetPanel(), {3.f, 45.f})), "tile_border_08.png"));
}

TEST_F(MuseumCreditsPictureTest, AnEmptyMuseumShowsTheHeraldsBubble) {
    profile()->LastAlmanacMode = kAlmanacModeMuseum;
    Almanac* book = OpenOwn();
    ASSERT_NE(book, nullptr);
    harness().runFor(0.5f);
    auto* page = dynamic_cast<MuseumTab*>(book->GetLeftTab());
    ASSERT_NE(page, nullptr);
    engine::Node* bubble = page->getChildByTag(MuseumTab::kEmptyStateTag);
    ASSERT_NE(bubble, nullptr);
    auto picture = testsupport::screenshotRunningScene("almanac_museum_empty");
    ASSERT_NE(picture, nullptr);
    // The text's dark brown inside the speech panel's pale middle.
    const engine::Color3B brown(99, 65, 37);
    int dark = 0, pale = 0;
    for (float x = 0.3f * 440.f; x < 0.95f * 440.f; x += 1.f)
        for (float y = 0.4f * 174.f; y < 0.9f * 174.f; y += 2.f) {
            const engine::Color4B pixel = At(*picture, World(bubble, {x, y}));
            dark += Distance(pixel, brown) < 90;
            pale += pixel.r > 200 && pixel.g > 190;
        }
    EXPECT_GT(dark, 40);
    EXPECT_GT(pale, 2000);
}

TEST_F(MuseumCreditsPictureTest, TheCreditsHeadingStandsOverAWindowThatClipsTheCredits) {
    profile()->LastAlmanacMode = kAlmanacModeOptions;
    profile()->MandatoryRuneCollected = false;
    Almanac* book = OpenOwn();
    ASSERT_NE(book, nullptr);
    auto* page = dynamic_cast<CreditsTab*>(book->GetRightTab());
    ASSERT_NE(page, nullptr);
    // Far enough into the pass that the credits fill the window and run on above it.
    harness().runFor(20.f);
    auto picture = testsupport::screenshotRunningScene("almanac_credits");
    ASSERT_NE(picture, nullptr);
    const float w = page->getContentSize().width;
    const float top = page->GetVisibleHeight();
    // The heading's dark ink around (w / 2, 520).
    int ink = 0;
    for (float x = w / 2.f - 40.f; x < w / 2.f + 40.f; x += 1.f)
        for (float y = 512.f; y < 528.f; y += 1.f)
            ink += Distance(At(*picture, World(page, {x, y})), {97, 62, 34}) < 60;
    EXPECT_GT(ink, 30);
    // The credits reach beyond the window's top, yet nothing of them is drawn there.
    CreditsContentsNode* contents = page->GetContents();
    EXPECT_GT(contents->getPositionY() + CreditsTab::kWindowBottom, top);
    // Between the spine and the frame the strip over the window is bare paper.
    const engine::Color4B paper = At(*picture, World(page, {w / 2.f, top + 1.f}));
    EXPECT_TRUE(testsupport::showsFrame(paper, "gui_book_09.png"));
    for (float x = 30.f; x < w - 30.f; x += 1.f)
        for (float y = top + 1.f; y < top + 3.f; y += 1.f) {
            const engine::Color4B pixel = At(*picture, World(page, {x, y}));
            ASSERT_LT(Distance(pixel, {paper.r, paper.g, paper.b}), 10) << x << " " << y;
        }
    // Inside the window the credits are drawn.
    int drawn = 0;
    for (float x = 30.f; x < w - 30.f; x += 1.f)
        for (float y = 20.f; y < top - 20.f; y += 3.f)
            drawn += Distance(At(*picture, World(page, {x, y})), {paper.r, paper.g, paper.b}) > 60;
    EXPECT_GT(drawn, 200);
}

}  // namespace almanactest
