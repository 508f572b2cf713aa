// The research herald's touch over the almanac's scene: a touch on it switches an open book to the
// tile pages without a second book, or opens the book there; a touch beside it only closes it; an
// unknown tile shows an empty content and asks the pages to select nothing.

#include <gtest/gtest.h>

#include <vector>

#include "almanac/AlmanacEvents.h"
#include "challenges/ResearchCompleteNotification.h"
#include "core/events/VRNEventManager.h"
#include "data/PuzzleDefinition.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/InputHelper.h"
#include "tests/almanac/AlmanacTestSupport.h"

namespace {

using engine::Vec2;

// A tile the config knows. The switch test looks its definition up again through mpConfig and
// compares pointers, so the pages must be handed that very object.
constexpr PUZZLE_ID kTile = 40;
// Run after Show and before IsReady is asked. A herald not ready by then makes ShowReady return
// null, which stops the test at its first assertion.
constexpr float kEntranceSeconds = 0.85f;

// Shows a herald over the almanac scene and records each request to select a tile in mvSelected. A
// test calls ShowReady, taps, then reads the book, the profile and that record.
class ResearchHeraldTest : public almanactest::AlmanacTest {
protected:
    void SetUp() override {
        AlmanacTest::SetUp();
        for (const char* atlas : kAtlases) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        Unlock({kAlmanacModeEncyclopedia, kAlmanacModeChallenges});
        // Starts on another mode than the tile pages, so that a switch to them shows and a touch
        // beside the herald can be seen to leave it alone.
        profile()->LastAlmanacMode = kAlmanacModeChallenges;
        profile()->CurrentVillageDefinition = village();
        // An event without data and one carrying a null definition are both recorded as a null
        // entry, so a request to select nothing still counts as one request.
        mpSelected = runOnEvent(kVRNEventSelectPuzzleInPuzzlepedia, [this](const VRNEvent* event) {
            const auto* data = event->GetDataAs<VRNEventData<PuzzleDefinition*>>();
            mvSelected.push_back(data ? data->value : nullptr);
            return false;
        });
    }
    // The order matters: the listener captures this fixture and goes first, the popups go while
    // the scene still exists, and the herald's reference is dropped before the base class tears
    // down. The listener is deleted only once removeListener has confirmed it.
    void TearDown() override {
        if (mpSelected && removeListener(mpSelected)) delete mpSelected;
        profile()->CurrentVillageDefinition = nullptr;
        scene()->RemoveAllPopups();
        mHerald.reset();
        AlmanacTest::TearDown();
        for (const char* atlas : kAtlases) engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(atlas);
    }
    static constexpr const char* kAtlases[] = {"Atlases/Animations_Village.plist", "Atlases/puzzles.plist"};

    /// Placed and shown as the notification manager does, and ready.
    ResearchCompleteNotification* ShowReady(PUZZLE_ID tile) {
        // The fixture holds its own reference, so the tests can still ask for GetContent after the
        // touch has made the herald leave.
        mHerald = engine::RefPtr<ResearchCompleteNotification>(ResearchCompleteNotification::create(tile));
        if (!mHerald) return nullptr;
        mHerald->setAnchorPoint(0.f, 0.f);
        mHerald->setPosition(0.f, 0.f);
        mHerald->setTag(PNManager::GetNotificationTag());
        scene()->addChild(mHerald.get());
        mHerald->Show(scene());
        harness().runFor(kEntranceSeconds);
        return mHerald->IsReady() ? mHerald.get() : nullptr;
    }
    // Half the width across and 20 up from the lower edge. Anchor and position are both zero in
    // ShowReady, so a point in the herald's own space also serves as the touch point.
    Vec2 Inside() const { return Vec2(mHerald->getContentSize().width / 2.f, 20.f); }
    // Counts by type over the whole stack, so a second book under another popup would be noticed
    // too.
    int Books() const {
        int books = 0;
        for (const SRPopup* popup : scene()->GetPopupStack()) books += dynamic_cast<const Almanac*>(popup) ? 1 : 0;
        return books;
    }

    engine::RefPtr<ResearchCompleteNotification> mHerald;
    VRNEventListenerFunctional* mpSelected = nullptr;
    std::vector<PuzzleDefinition*> mvSelected;
};

TEST_F(ResearchHeraldTest, ATouchOnItSwitchesAnOpenBookToTheTilePages) {
    Almanac* book = OpenOwn();
    ASSERT_TRUE(book);
    ASSERT_EQ(book->meCurrentMode, kAlmanacModeChallenges);
    ASSERT_TRUE(ShowReady(kTile));
    testsupport::tap(Inside());
    EXPECT_EQ(book->meCurrentMode, kAlmanacModeEncyclopedia);
    EXPECT_EQ(Books(), 1) << "no second book";
    EXPECT_EQ(scene()->GetTopmostPopup(), book);
    // Comparing the whole vector also proves that the request was sent once and not repeated.
    EXPECT_EQ(mvSelected, std::vector<PuzzleDefinition*>{mpConfig->GetGlobalPuzzleDefinition(kTile)});
    EXPECT_EQ(mHerald->GetContent(), nullptr) << "and the herald leaves";
}

// Without a book, the popups go and the book opens at the tile pages for the current village.
TEST_F(ResearchHeraldTest, ATouchOnItOpensTheBookAtTheTilePages) {
    // Some popup other than the book must be open first, or its absence after the touch would
    // prove nothing.
    mpFixture->Push(kSRPopupTypeRateGame);
    ASSERT_TRUE(ShowReady(kTile));
    testsupport::tap(Inside());
    harness().runFor(0.5f);
    EXPECT_EQ(profile()->LastAlmanacMode, kAlmanacModeEncyclopedia);
    EXPECT_EQ(scene()->GetPopupFromStack(kSRPopupTypeRateGame), nullptr) << "the popups went";
    auto* book = dynamic_cast<Almanac*>(scene()->GetPopupFromStack(kSRPopupTypeAlmanac));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->meCurrentMode, kAlmanacModeEncyclopedia);
    EXPECT_EQ(book->GetVillage(), village());
    EXPECT_EQ(mvSelected.size(), 1u);
}

TEST_F(ResearchHeraldTest, ATouchBesideItOnlyClosesIt) {
    ASSERT_TRUE(ShowReady(kTile));
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The far corner, 20 in from the right and top edges, away from the herald at the origin.
    testsupport::tap(Vec2(window.width - 20.f, window.height - 20.f));
    EXPECT_EQ(mHerald->GetContent(), nullptr);
    // Gives a wrongly opened book time to appear before the stack is counted.
    harness().runFor(0.5f);
    EXPECT_EQ(Books(), 0);
    EXPECT_EQ(profile()->LastAlmanacMode, kAlmanacModeChallenges);
    EXPECT_TRUE(mvSelected.empty());
}

// An id the data do not know: an empty content, and 231 with no record.
TEST_F(ResearchHeraldTest, AnUnknownTileShowsNothingAndSelectsNothing) {
    ResearchCompleteNotification* herald = ShowReady(987654);
    ASSERT_TRUE(herald);
    EXPECT_EQ(herald->GetPuzzleID(), 987654);
    ASSERT_TRUE(herald->GetContent());
    EXPECT_TRUE(herald->GetContent()->getChildren().empty());
    EXPECT_EQ(herald->GetContent()->getContentSize(), engine::Size());
    testsupport::tap(Inside());
    // The braces make a vector of one null pointer, not an empty one: the request is sent once and
    // names no tile.
    EXPECT_EQ(mvSelected, std::vector<PuzzleDefinition*>{nullptr});
}

}  // namespace
