// The share picture: 1137 x 768 JPEG of a node, its visible map area fitted to the picture's width
// while the decorations and kept nodes stay put, only visible nodes hidden and shown again, the
// node and its children left as they were; and the demo kingdom's picture with coat, glow and
// crest in place of the top bar.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "harness/Screenshot.h"
#include "kingdom/KingdomScene.h"
#include "menus/TopBar.h"
#include "notifications/PNManager.h"
#include "platform/share/ScreenshotGenerator.h"
#include "tests/core/TimeTestSupport.h"
#include "tests/kingdom/CoatTestSupport.h"

namespace {

// Takes pictures with ScreenshotGenerator, reads the written JPEG back and compares single pixels
// with known colours. The first tests use plain coloured layers, so the edges in the picture can
// be worked out by hand; the last one builds a kingdom scene and uses two window screenshots, with
// and without the top bar, as its reference. JPEG changes colours a little, so pixels are compared
// with a tolerance and a few pixels away from an edge. Along the way the tests check which nodes
// get back their place, visibility and parent.
constexpr int kPictureWidth = 1137;
constexpr int kPictureHeight = 768;
const engine::Color4B kMapRed(200, 30, 30, 255);
const engine::Color4B kKeptGreen(30, 200, 30, 255);

/// The written picture, read back; pixels counted from the bottom-left as the engine places nodes.
class Picture {
public:
    // Looks in the engine's writable folder, where the generator is expected to put its file. The
    // size and the pixels mean something only when loaded() is true, so tests assert that first.
    explicit Picture(const std::string& fileName) {
        mbLoaded = mImage.initWithImageFile(engine::FileUtils::getInstance()->getWritablePath() + fileName);
    }
    bool loaded() const { return mbLoaded; }
    int width() const { return mImage.getWidth(); }
    int height() const { return mImage.getHeight(); }
    // Image rows are stored from the top, so the row is turned over: in a picture 768 high,
    // yFromBottom 0 reads row 767. A pixel takes four bytes, and its alpha is replaced by 255. The
    // caller keeps x and yFromBottom inside the picture.
    engine::Color4B at(int x, int yFromBottom) const {
        const int row = mImage.getHeight() - 1 - yFromBottom;
        const uint8_t* p = &mImage.getData()[(static_cast<size_t>(row) * mImage.getWidth() + x) * 4];
        return engine::Color4B(p[0], p[1], p[2], 255);
    }
    // Leaves a PNG in the test output folder for a person to look at; no check here reads it.
    void save(const std::string& name) const {
        mImage.saveToFile(testsupport::testOutputDir() + name, engine::Image::Format::PNG, true);
    }

private:
    engine::Image mImage;
    bool mbLoaded = false;
};

// Adds up the differences in red, green and blue and ignores alpha. With the default limit, (200,
// 30, 30) and (190, 40, 45) match, as 10 + 10 + 15 = 35 is below 60, while the red and green above
// are 170 + 170 = 340 apart.
bool near(const engine::Color4B& a, const engine::Color4B& b, int within = 60) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < within;
}

class ScreenshotGeneratorTest : public kingdomtest::CoatTest {};

struct FitCase {
    const char* name;
    float nodeWidth;
    float mapWidth;
    float mapX;
    int mapLeftInPicture;   ///< 0: the map reaches the picture's left edge
    int mapRightInPicture;  ///< kPictureWidth: the map reaches the picture's right edge
    int keptX;              ///< where the kept node's left edge lands in the picture
};

TEST_F(ScreenshotGeneratorTest, TheMapAreaIsFittedToThePictureWhileKeptNodesStayPut) {
    // Window 1024 wide: margins of 56.5 either side of it in the picture.
    const FitCase cases[] = {
        {"past the right edge, short of the left margin", 1024.f, 1600.f, -20.f, 0, kPictureWidth, 356},
        {"short of the right edge: its right edge meets the picture's", 1024.f, 1100.f, -50.f, 37, kPictureWidth, 356},
        {"inside the window", 1024.f, 800.f, 100.f, 337, kPictureWidth, 356},
        {"past both margins: left as it is", 1024.f, 1600.f, -300.f, 0, kPictureWidth, 356},
        // No margins: the node starts 81.5 left of the picture, and its map's left edge with it.
        {"a node wider than the picture", 1300.f, 1200.f, 100.f, 0, 1118, 218},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* node = engine::Node::create();
        node->setContentSize({c.nodeWidth, 768.f});
        auto* map = engine::LayerColor::create(kMapRed, c.mapWidth, 768.f);
        map->setPosition(c.mapX, 0.f);
        node->addChild(map);
        auto* kept = engine::LayerColor::create(kKeptGreen, 20.f, 20.f);
        // It covers the heights 440 to 460, so the checks at 450 meet it and the map checks at 480
        // pass above it.
        kept->setPosition(300.f, 440.f);
        node->addChild(kept, 5);

        // The three lists are the nodes to hide, the nodes to add for the picture and the nodes to
        // keep in place. After them come the callback, empty here, and the map's size and its
        // position in the node.
        ScreenshotGenerator::TakeScreenshot("fit.jpg", {1000.f, 1000.f}, node, {}, {}, {kept}, {}, {c.mapWidth, 768.f},
                                            {c.mapX, 0.f});
        Picture picture("fit.jpg");
        ASSERT_TRUE(picture.loaded());
        EXPECT_EQ(picture.width(), kPictureWidth);
        EXPECT_EQ(picture.height(), kPictureHeight);
        // c is a reference into the array, so &c - cases is the index of the case and each one
        // gets its own file name.
        picture.save(std::string("share_fit_") + std::to_string(&c - cases) + ".png");

        const int row = 480;  // clear of the coat, its glow and the crest
        // An edge inside the picture is checked 4 pixels to either side, map colour within and
        // black beyond, which allows for half pixels and JPEG blur. Where the map reaches the
        // border there is only an inner side to check.
        if (c.mapRightInPicture == kPictureWidth) {
            EXPECT_TRUE(near(picture.at(kPictureWidth - 3, row), kMapRed)) << "the map reaches the right edge";
        } else {
            EXPECT_TRUE(near(picture.at(c.mapRightInPicture - 4, row), kMapRed));
            EXPECT_TRUE(near(picture.at(c.mapRightInPicture + 4, row), engine::Color4B(0, 0, 0, 255)));
        }
        if (c.mapLeftInPicture == 0) {
            EXPECT_TRUE(near(picture.at(2, row), kMapRed)) << "the map reaches the left edge";
        } else {
            EXPECT_TRUE(near(picture.at(c.mapLeftInPicture - 4, row), engine::Color4B(0, 0, 0, 255)));
            EXPECT_TRUE(near(picture.at(c.mapLeftInPicture + 4, row), kMapRed));
        }
        EXPECT_TRUE(near(picture.at(c.keptX + 10, 450), kKeptGreen)) << "the kept node in its place";
        // Green at 10 pixels inside and not at 6 pixels outside fixes the node's left edge to
        // within a few pixels.
        EXPECT_FALSE(near(picture.at(c.keptX - 6, 450), kKeptGreen));
        EXPECT_EQ(kept->getPosition(), engine::Vec2(300.f, 440.f)) << "and back where it stood";
        EXPECT_EQ(map->getPosition(), engine::Vec2(c.mapX, 0.f));
    }
}

TEST_F(ScreenshotGeneratorTest, OnlyVisibleNodesAreHiddenAndTheNodeIsLeftAsItWasFound) {
    auto* node = engine::Node::create();
    node->setContentSize({1024.f, 768.f});
    // Both values are away from zero, so resetting them to zero after the capture would not pass
    // for restoring them.
    node->setPosition(5.f, 7.f);
    node->setAnchorPoint(0.5f, 0.5f);
    auto* shown = engine::LayerColor::create(kKeptGreen, 100.f, 100.f);
    auto* hidden = engine::LayerColor::create(kKeptGreen, 100.f, 100.f);
    hidden->setVisible(false);
    node->addChild(shown);
    node->addChild(hidden);
    // Gives extra a parent of its own, from which the generator has to take it before it can be
    // drawn under node.
    auto* elsewhere = engine::Node::create();
    auto* extra = engine::LayerColor::create(kMapRed, 10.f, 10.f);
    elsewhere->addChild(extra);
    const size_t children = node->getChildrenCount();

    struct Seen {
        bool capturing;
        bool shownVisible;
        bool hiddenVisible;
        bool extraInNode;
        size_t children;
    };
    // Filled from inside the callback, because the hidden and added nodes are in their capture
    // state only while TakeScreenshot runs; afterwards it can no longer be observed.
    std::vector<Seen> seen;
    // The null entries in the lists have to be skipped without disturbing the nodes next to them.
    ScreenshotGenerator::TakeScreenshot("restore.jpg", {1000.f, 1000.f}, node, {nullptr, shown, hidden},
                                        {extra, nullptr}, {nullptr},
                                        [&](bool done) {
                                            seen.push_back({done, shown->isVisible(), hidden->isVisible(),
                                                            extra->getParent() == node, node->getChildrenCount()});
                                        },
                                        {1024.f, 768.f}, {0.f, 0.f});

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].capturing) << "false first: the capture is about to start";
    EXPECT_FALSE(seen[0].shownVisible);
    EXPECT_FALSE(seen[0].hiddenVisible);
    EXPECT_TRUE(seen[0].extraInNode);
    EXPECT_GE(seen[0].children, children + 4) << "the extra node, the coat, its glow and the crest";
    EXPECT_TRUE(seen[1].capturing);
    EXPECT_TRUE(seen[1].shownVisible);
    EXPECT_FALSE(seen[1].hiddenVisible) << "a node that was hidden stays hidden";
    EXPECT_FALSE(seen[1].extraInNode);
    EXPECT_EQ(seen[1].children, children) << "no decoration left";

    EXPECT_EQ(node->getPosition(), engine::Vec2(5.f, 7.f));
    EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(extra->getParent(), nullptr) << "an extra node taken from its parent is not given back";
    EXPECT_EQ(elsewhere->getChildrenCount(), 0u);
    Picture picture("restore.jpg");
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(picture.width(), kPictureWidth);
}

TEST_F(ScreenshotGeneratorTest, ChangingParentsMovesOnlyWhatItShould) {
    auto* parent = engine::Node::create();
    auto* other = engine::Node::create();
    auto* moved = engine::Node::create();
    auto* loose = engine::Node::create();
    other->addChild(moved);
    // With true the nodes go under parent, out of another parent if they have one. With false only
    // those that are children of parent are taken out, and the rest stay where they are.
    ScreenshotGenerator::ChangeNodesParenting(parent, {moved, nullptr, loose}, true);
    EXPECT_EQ(moved->getParent(), parent);
    EXPECT_EQ(loose->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    auto* stranger = engine::Node::create();
    other->addChild(stranger);
    ScreenshotGenerator::ChangeNodesParenting(parent, {moved, stranger}, false);
    EXPECT_EQ(moved->getParent(), nullptr);
    EXPECT_EQ(stranger->getParent(), other) << "a node of another parent is left there";
    EXPECT_EQ(loose->getParent(), parent);

    ScreenshotGenerator::SetNodesVisibility({loose, nullptr, stranger}, false);
    EXPECT_FALSE(loose->isVisible());
    EXPECT_FALSE(stranger->isVisible());
}

class KingdomPictureTest : public kingdomtest::CoatTest {
protected:
    void SetUp() override {
        CoatTest::SetUp();
        PNManager::Create();
    }
    void TearDown() override {
        // The order matters: this drops the fixture's own reference, an empty scene then replaces
        // the kingdom, and a step of zero seconds lets the change take effect. Only after that are
        // PNManager and the base's state taken down, so the scene does not outlive them.
        mpScene = nullptr;
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        PNManager::Cleanup();
        CoatTest::TearDown();
    }
    // Declared before mpScene and therefore destroyed after it.
    timetest::ManagedTime time;
    engine::RefPtr<KingdomScene> mpScene;
};

TEST_F(KingdomPictureTest, TheKingdomPictureShowsCoatAndCrestAndTheMapWhereTheTopBarStood) {
    save()->setSpotState(1, 8);
    profile()->KingdomName = "Ashmere";
    profile()->Level = 7;
    profile()->CoatLeftColor = engine::Color3B(180, 20, 20);
    profile()->CoatRightColor = engine::Color3B(20, 20, 180);
    mpScene = KingdomScene::create();
    ASSERT_TRUE(mpScene);
    harness.runScene(mpScene.get());
    harness.runFor(1.f);
    TopBar* bar = mpScene->GetTopBar();
    ASSERT_NE(bar, nullptr);
    // Holds only the parts that are visible now, so switching them all on again below cannot show
    // one that was hidden before.
    const std::vector<engine::Node*> parts = bar->GetVisiblePartsOnly();
    ASSERT_FALSE(parts.empty());
    // The pair of screenshots tells later where the bar drew: at the pixels where the two differ.
    auto withBar = testsupport::screenshotRunningScene("kingdom_share_with_bar");
    for (engine::Node* part : parts) part->setVisible(false);
    auto withoutBar = testsupport::screenshotRunningScene("kingdom_share_without_bar");
    for (engine::Node* part : parts) part->setVisible(true);

    ASSERT_EQ(mpScene->PrepareSceneScreenshot(), "kingdomSceneScreenshot.jpg");
    for (engine::Node* part : parts) EXPECT_TRUE(part->isVisible());
    Picture picture("kingdomSceneScreenshot.jpg");
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), kPictureWidth);
    ASSERT_EQ(picture.height(), kPictureHeight);
    picture.save("kingdom_share_picture.png");

    auto window = [](const engine::SoftwareRenderer& r, int x, int y) {
        const engine::Color4B c = r.readPixel(x, y);
        return engine::Color4B(c.r, c.g, c.b, 255);
    };
    // Where the window's map lands in the picture: the shift that matches a band of plain map.
    int best = 0, bestMatches = -1;
    // Compares 86 points of row 400, x from 200 to 795 in steps of 7, for each shift. The count
    // starts at -1, so the first shift is taken even with no match, and on a tie the earlier shift
    // stays. More than 70 of the 86 must match, or the shift cannot be relied on for the checks
    // below.
    for (int dx = -120; dx <= 120; ++dx) {
        int matches = 0;
        for (int x = 200; x < 800; x += 7)
            if (x + dx >= 0 && x + dx < kPictureWidth)
                matches += near(picture.at(x + dx, 400), window(*withoutBar, x, 400), 30);
        if (matches > bestMatches) bestMatches = matches, best = dx;
    }
    ASSERT_GT(bestMatches, 70) << "the map is in the picture";

    // Wherever the bar's parts drew, the picture shows the map beneath them.
    int samples = 0, map = 0, barLike = 0;
    for (int y = 0; y < 768; y += 3)
        for (int x = 0; x < 1024; x += 3) {
            const int px = x + best;
            if (px < 0 || px >= kPictureWidth) continue;
            const engine::Color4B barColour = window(*withBar, x, y);
            const engine::Color4B ground = window(*withoutBar, x, y);
            // Where the bar has nearly the colour of the map beneath it, the pixel cannot tell the
            // two apart, so it is not counted as a sample.
            if (near(barColour, ground, 60)) continue;
            ++samples;
            map += near(picture.at(px, y), ground, 60);
            barLike += near(picture.at(px, y), barColour, 30);
        }
    ASSERT_GT(samples, 100) << "the bar drew something";
    // A share of more than 80 percent in whole numbers: of 200 samples, more than 160 must show
    // the map. The next check allows the bar's colours in fewer than 10 percent, so below 20 of
    // 200.
    EXPECT_GT(map * 10, samples * 8) << "map where the bar stood";
    EXPECT_LT(barLike * 10, samples) << "no bar colours";

    // The coat of arms near (568.5, 110) and the crest near (568.5, 648), the coat over what the map shows.
    auto covered = [&](int cx, int cy) {
        // Takes 41 x 41 = 1681 points in a square around the centre and answers true if more than
        // half differ from the map. Here x - best leads from the picture back to the window, the
        // reverse of x + best above.
        int differs = 0, samples = 0;
        for (int x = cx - 60; x <= cx + 60; x += 3)
            for (int y = cy - 60; y <= cy + 60; y += 3) {
                ++samples;
                differs += !near(picture.at(x, y), window(*withoutBar, x - best, y), 40);
            }
        return differs * 2 > samples;
    };
    EXPECT_TRUE(covered(568, 110)) << "the coat of arms";
    // A control: with a wrong shift, covered could be true everywhere, and then the check of the
    // coat would prove nothing.
    EXPECT_FALSE(covered(150, 400)) << "plain map away from them";
    // Counts the pixels in a square of 41 x 41 around the crest that match the star's frame; more
    // than 40 of the 1681 are enough.
    int crest = 0;
    for (int x = 548; x <= 588; ++x)
        for (int y = 628; y <= 668; ++y) crest += testsupport::showsFrame(picture.at(x, y), "exp_bar_star.png", 30);
    EXPECT_GT(crest, 40) << "the level crest";
}

}  // namespace
