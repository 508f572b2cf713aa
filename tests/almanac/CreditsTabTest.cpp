// The credits page: the rune the first visit always shows and later ones by a seeded chance, the
// special thanks up to the first missing text, the touch on the rune and beside it, the profile
// saved once the rune is credited, the endless pass, and the picture of the page.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "AlmanacTestSupport.h"
#include "almanac/CreditsContentsNode.h"
#include "almanac/CreditsTab.h"
#include "engine/base/FileUtils.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "harness/EngineHarness.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "village/drops/BonusDrop.h"

namespace almanactest {
namespace {

// Builds the credits page in the running scene and checks its rune, its special thanks and its
// timed pass against profile values set in each test. The helpers reach the rune through the
// page's contents and its holder, and turn a world point into the touch the page receives. Chance
// is pinned by seeding the generator before a roll or a page uses it. The thanks test puts a small
// text table in front of the real one and restores the search paths and the texts afterwards,
// since both are shared singletons.
constexpr float kWidth = 314.205f;
constexpr float kHeight = 560.f;

class CreditsTabTest : public AlmanacTest {
protected:
    void SetUp() override {
        AlmanacTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/workers.plist");
    }
    CreditsTab* Page() {
        CreditsTab* page = CreditsTab::create(kWidth, kHeight);
        if (!page) return nullptr;
        page->setPosition(480.f, 320.f);
        scene()->addChild(page);
        return page;
    }
    // Null stands for two cases: there is no holder, or the holder has no child with the rune's
    // tag.
    static engine::Node* Rune(const CreditsTab* page) {
        engine::Sprite* holder = page->GetContents()->GetRuneHolder();
        return holder ? holder->getChildByTag(CreditsContentsNode::kRuneTag) : nullptr;
    }
    /// A touch at `world`, as the dispatcher hands it over.
    static bool TouchAt(CreditsTab* page, engine::Vec2 world) {
        engine::Touch touch;
        // The touch takes frame coordinates, so the world point is converted first. The touch
        // lives on the stack and is gone once the call returns.
        const engine::Vec2 view = testsupport::toFramePoint(world);
        touch.setTouchInfo(0, view.x, view.y);
        return page->onTouchBegan(&touch, nullptr);
    }
    // Call this while a rune is shown. The bounding box is in the space of the rune's parent, so
    // the holder, not the rune, converts the middle to world space.
    static engine::Vec2 RuneCentre(const CreditsTab* page) {
        engine::Node* rune = Rune(page);
        const engine::Rect box = rune->getBoundingBox();
        return page->GetContents()->GetRuneHolder()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
    }
    // Counts direct children; a label nested deeper is not seen.
    static int Labels(const engine::Node* node) {
        int count = 0;
        for (engine::Node* child : node->getChildren()) count += dynamic_cast<engine::Label*>(child) != nullptr;
        return count;
    }
};

}  // namespace

TEST_F(CreditsTabTest, TheFirstVisitShowsTheRuneAndLaterOnesAboutOneInTwenty) {
    profile()->MandatoryRuneCollected = false;
    CreditsTab* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(Rune(page), nullptr);
    EXPECT_FALSE(page->GetContents()->GetPictures().empty());

    // Once collected, the roll of the seeded generator decides, the same way for the same seed.
    profile()->MandatoryRuneCollected = true;
    // At one in twenty, 2000 rolls give about 100 runes, so the limits of 60 and 150 below leave
    // wide room for the spread of chance.
    auto count = [&](long seed) {
        srand48(seed);
        int shown = 0;
        CreditsContentsNode* contents = page->GetContents();
        for (int i = 0; i < 2000; ++i) {
            // Taking the previous rune away first makes a holder found after the roll the result
            // of this round.
            contents->OnRuneCollected();
            contents->AddRune(false);
            shown += contents->GetRuneHolder() != nullptr;
        }
        contents->OnRuneCollected();
        return shown;
    };
    const int shown = count(7);
    EXPECT_GT(shown, 60);
    EXPECT_LT(shown, 150);
    EXPECT_EQ(count(7), shown);
}

TEST_F(CreditsTabTest, SpecialThanksStopAtTheFirstMissingText) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        int thanks;
    };
    const char* header = "key|en|en_f|de|de_f|pl|pl_f|ko|ko_f|fr|fr_f|zh|zh_f|zht|zht_f|ru|ru_f|es|es_f|it|it_f\n";
    const std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    // The keys are read upward from 2 and the first gap ends the list: with 2, 3 and 5 present, 4
    // is missing, so 5 is never reached. Without 2 nothing is shown, though 3 and 4 exist.
    for (const Case& c : {Case{"2 and 3, not 4", {2, 3, 5}, 2}, Case{"no 2", {3, 4}, 0}, Case{"none", {}, 0}}) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(dir.path() + "Config");
        std::string texts = header;
        for (int n : c.keys) {
            std::string line = "credits_10_" + std::to_string(n) + "_n";
            // Twenty cells match the header's ten languages with two columns each: even cells hold
            // the name, odd ones stay empty. The text is there whichever language is current.
            for (int i = 0; i < 20; ++i) line += i % 2 == 0 ? "|Name" : "|";
            texts += line + "\n";
        }
        ASSERT_TRUE(files->writeStringToFile(texts, dir.path() + "Config/stringdb.csv"));
        std::vector<std::string> ours = paths;
        // The first search path wins, so the small table is found before the real one.
        ours.insert(ours.begin(), dir.path());
        files->setSearchPaths(ours);
        // The texts are loaded anew so that they come from the changed search paths; the same pair
        // of calls after the paths are restored brings the real texts back.
        LocalisationManager::Cleanup();
        LocalisationManager::Create();
        CreditsContentsNode* contents = CreditsContentsNode::create(kWidth);
        contents->AddSpecialThanks();
        EXPECT_EQ(Labels(contents), c.thanks);
        files->setSearchPaths(paths);
        LocalisationManager::Cleanup();
        LocalisationManager::Create();
    }
}

TEST_F(CreditsTabTest, OnlyATouchOnTheRuneTakesItAndTheProfileKeepsItPaidAtOnce) {
    profile()->MandatoryRuneCollected = false;
    profile()->Runes = 3;
    CreditsTab* page = Page();
    ASSERT_NE(page, nullptr);
    harness().runFor(5.f);
    ASSERT_NE(Rune(page), nullptr);
    // Taken after the run, because the contents move while time passes. No time runs until the
    // touches are done, so the point stays right for all of them.
    const engine::Vec2 centre = RuneCentre(page);
    const float size = Rune(page)->getBoundingBox().size.width;
    // A full width from the centre lies half a width beyond the rune's edge.
    EXPECT_FALSE(TouchAt(page, centre + engine::Vec2(size, 0.f)));
    EXPECT_FALSE(TouchAt(page, centre - engine::Vec2(0.f, size)));
    EXPECT_NE(Rune(page), nullptr);
    EXPECT_FALSE(profile()->MandatoryRuneCollected);

    EXPECT_TRUE(TouchAt(page, centre));
    // The rune leaves at once; a second touch finds nothing.
    EXPECT_EQ(Rune(page), nullptr);
    EXPECT_EQ(page->GetContents()->GetRuneHolder(), nullptr);
    EXPECT_FALSE(TouchAt(page, centre));
    EXPECT_TRUE(profile()->MandatoryRuneCollected);
    BonusDrop* drop = nullptr;
    // The drop hangs on the scene, not on the page that the touched rune belonged to.
    for (engine::Node* child : scene()->getChildren())
        if (auto* found = dynamic_cast<BonusDrop*>(child)) drop = found;
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->GetType(), kBonusDropTypeRunes);
    EXPECT_EQ(drop->GetCount(), 1);
    EXPECT_EQ(drop->GetData()->msOrigin, "Credits rune");
    EXPECT_TRUE(drop->IsPictureOnly());
    // The rune and the mark that it was taken are saved together at the touch, before it arrives.
    EXPECT_EQ(profile()->Runes, 4);
    // Read before any more time runs, so the save must come from the touch itself.
    std::string saved = CloudSaveManager::GetInstance()->readSave(Profile::kDocumentName);
    EXPECT_NE(saved.find("\"MandatoryRuneCollected\": true"), std::string::npos);
    EXPECT_NE(saved.find("\"Runes\": 4"), std::string::npos);
    harness().runFor(2.f);
    // A drop that credited its rune on arrival would make this 5.
    EXPECT_EQ(profile()->Runes, 4) << "the drop only shows the rune";
    saved = CloudSaveManager::GetInstance()->readSave(Profile::kDocumentName);
    EXPECT_NE(saved.find("\"Runes\": 4"), std::string::npos);
    // A restart after collecting shows no forced rune: a first draw of 91 % shows none, one of 4 % one.
    page->removeFromParent();
    for (auto [seed, shown] : {std::pair{2L, false}, {1L, true}}) {
        // Seeding comes right before the page is built, because building it makes the draw.
        srand48(seed);
        CreditsTab* again = Page();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Rune(again) != nullptr, shown) << seed;
        again->removeFromParent();
    }
}

TEST_F(CreditsTabTest, ThePassRunsSixtyFiveSecondsAndStartsAgain) {
    CreditsTab* page = Page();
    ASSERT_NE(page, nullptr);
    CreditsContentsNode* contents = page->GetContents();
    // One pass covers the window's height plus the contents' own height.
    const float distance = page->GetVisibleHeight() + contents->getContentSize().height;
    EXPECT_FLOAT_EQ(contents->getPositionY(), 0.f);
    // Half of 65 seconds, so half the distance, within one percent of it.
    harness().runFor(32.5f);
    EXPECT_NEAR(contents->getPositionY(), distance / 2.f, distance / 100.f);
    // This makes 65.5 seconds in all: half a second into the second pass, under one percent of the
    // way.
    harness().runFor(33.f);
    EXPECT_LT(contents->getPositionY(), distance / 10.f);
    // Entries run from the top edge down to 15 above the bottom edge.
    float lowest = 1e9f, highest = -1e9f;
    // The boxes are in the contents' own space, so how far the pass has run does not change them.
    for (engine::Node* child : contents->getChildren()) {
        const engine::Rect box = child->getBoundingBox();
        lowest = std::min(lowest, box.getMinY());
        highest = std::max(highest, box.getMaxY());
    }
    EXPECT_NEAR(highest, contents->getContentSize().height, 0.5f);
    EXPECT_NEAR(lowest, 15.f, 0.5f);
}

}  // namespace almanactest
