// The shared widget factory: resource tiles and their items, prize and conversion rows, copies and
// ghosts, the wrapped label with icon at several widths, label autoscaling, the sign-in button, the
// speech-bubble tail and the shared actions on the stepped clock.

#include <gtest/gtest.h>

#include <memory>

#include "core/events/VRNEventManager.h"
#include "data/ResourceDefinition.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/GUINodes.h"
#include "ui/SRCounter.h"
#include "ui/SRLongPressMenuItemSprite.h"
#include "ui/SRScale9Node.h"
#include "ui/WidgetTestSupport.h"

using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

// Builds widgets through GUINodes and checks the node trees that come back: child order, z-order,
// tags, positions and sizes, with expected numbers derived from the frames' and labels' own
// measurements. The fixture sets up the event manager, the profile and the resource atlas, and
// offers one resource, hay, whose unlock state a test sets in the profile before it builds a tile.
// Layout tests read the returned nodes directly; the action tests put nodes in the scene first and
// step frames, since actions advance with the clock. BrokenLabelTest adds helpers that take a
// wrapped label apart and measure text in the same font.
class GUINodesTest : public widgettest::WidgetTest {
protected:
    GUINodesTest() {
        VRNEventManager::Create();
        Profile::Create();
        hay.miResourceID = 1;
        hay.msIconName = "resource_hay.png";
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/resources.plist");
    }
    // Takes things down in the reverse order of the constructor, with the event manager last. The
    // save is deleted in between, so that what one test stored cannot be loaded by the next.
    ~GUINodesTest() override {
        Profile::Cleanup();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        VRNEventManager::Cleanup();
    }
    // Compares textures, not frame objects, so it can tell two frames apart when they have
    // different textures. A null sprite or an unknown frame name gives false, which lets callers
    // pass the result of a failed dynamic_cast straight in.
    static bool shows(Sprite* sprite, const char* frame) {
        auto* found = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame);
        return sprite && found && sprite->getTexture() == found->getTexture();
    }
    // Finds the icon by its z-order of 2, the layer the factory gives it; a change of that layer
    // has to be made here too. The result is null if there is no such child or if it is not a
    // Sprite, so tests assert on it before use.
    static Sprite* iconOf(SRScale9Node* tile) {
        for (engine::Node* child : tile->getChildren())
            if (child->getLocalZOrder() == 2) return dynamic_cast<Sprite*>(child);
        return nullptr;
    }
    /// Steps until `node` has no running action, at most `limit` seconds; the seconds it took.
    float runUntilIdle(engine::Node* node, float limit) {
        float elapsed = 0.f;
        while (node->getNumberOfRunningActions() > 0 && elapsed < limit) {
            frame();
            elapsed += 1.f / 60.f;
        }
        return elapsed;
    }

    ResourceDefinition hay;
};

// --- resource tiles --------------------------------------------------------------------------------

TEST_F(GUINodesTest, ResourceTileFramesShadeAndBadgeFollowCountLockAndUnlock) {
    // Corner and shade follow different rules. A count of 0 or a lock selects tile_02_01.png,
    // while a resource that is not unlocked keeps tile_01_01.png. Shading comes from the lock or
    // the missing unlock, so the tile with count 0 is not shaded.
    struct Case {
        const char* name;
        int count;
        bool locked;
        bool unlocked;
        const char* corner;
        bool shaded;
    };
    const Case cases[] = {
        {"plain", 5, false, true, "tile_01_01.png", false},
        {"count 0", 0, false, true, "tile_02_01.png", false},
        {"locked", 5, true, true, "tile_02_01.png", true},
        {"not unlocked", 5, false, false, "tile_01_01.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile lives through the whole loop. Without the clear, the unlock inserted for an
        // earlier case would still be there in the last one and its icon would not be shaded.
        Profile::GetInstance()->UnlockedResources.clear();
        if (c.unlocked) Profile::GetInstance()->UnlockedResources.insert(1);
        SRScale9Node* tile = GUINodes::CreateResourceNode(&hay, c.count, Size(90, 90), false, false, c.locked);
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(shows(tile->GetTopLeft(), c.corner));
        Sprite* icon = iconOf(tile);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(shows(icon, "resource_hay.png"));
        EXPECT_EQ(icon->getPosition(), Vec2(45, 45));
        EXPECT_EQ(icon->IsShaded(), c.shaded);
        auto* badge = dynamic_cast<SRCounter*>(tile->getChildByTag(GUINodes::kResourceCounterTag));
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->GetLabel()->getString(), std::to_string(c.count));
        // On a shaded tile the badge is hidden, not left out: it still exists under its tag with
        // the right text. A count of 0 on an unlocked tile does show its 0.
        EXPECT_EQ(badge->isVisible(), !c.shaded);
        EXPECT_EQ(badge->getLocalZOrder(), 3);
        EXPECT_EQ(badge->getAnchorPoint(), Vec2(1, 0));
        // The badge is anchored at its lower-right corner, so (85, 5) leaves a margin of 5 to the
        // right and bottom edges of the 90 wide tile however many digits it holds.
        EXPECT_EQ(badge->getPosition(), Vec2(85, 5));
    }
}

TEST_F(GUINodesTest, ResourceTileBorderOverhangsAndFadedIconIsDim) {
    // The unlock keeps the icon unshaded, so the opacity of 100 below is the effect of the fade
    // flag alone.
    Profile::GetInstance()->UnlockedResources.insert(1);
    SRScale9Node* tile = GUINodes::CreateResourceNode(&hay, 3, Size(90, 80), true, true, false);
    SRScale9Node* border = nullptr;
    for (engine::Node* child : tile->getChildren())
        if (child->getLocalZOrder() == 5) border = dynamic_cast<SRScale9Node*>(child);
    ASSERT_NE(border, nullptr);
    // The border is 3 larger than the tile in both directions and shifted by half of that, so it
    // stands out 1.5 on every side: 90 x 80 becomes 93 x 83 at (-1.5, -1.5). Unequal sides would
    // reveal swapped axes.
    EXPECT_EQ(border->getContentSize(), Size(93, 83));
    EXPECT_EQ(border->getPosition(), Vec2(-1.5f, -1.5f));
    // The border lies at z-order 5, above the icon at 2 and the badge at 3. A centre piece would
    // cover them both, so it must have none.
    EXPECT_EQ(border->GetCenter(), nullptr);
    EXPECT_EQ(iconOf(tile)->getOpacity(), 100);
}

TEST_F(GUINodesTest, ResourceWithoutAnIconFrameShowsAPlaceholderAndLogsOnce) {
    // The capture has to exist before the first tile is made, as the message comes from that call.
    // The second tile for the same resource must add no further line, yet still get its
    // placeholder icon.
    testsupport::LogCapture log;
    ResourceDefinition odd;
    odd.miResourceID = 977;
    odd.msIconName = "resource_not_drawn_yet.png";
    SRScale9Node* first = GUINodes::CreateResourceNode(&odd, 1, Size(90, 90), false, false, false);
    SRScale9Node* second = GUINodes::CreateResourceNode(&odd, 1, Size(90, 90), false, false, false);
    ASSERT_NE(iconOf(first), nullptr);
    ASSERT_NE(iconOf(second), nullptr);
    EXPECT_EQ(log.count("resource 977 has no icon frame"), 1u);
}

TEST_F(GUINodesTest, ResourceItemsAreDisabledWithoutCountUnlessKeptEnabled) {
    struct Case {
        int count;
        bool locked;
        bool keep;
        bool enabled;
    };
    // The expected state is keep || (count >= 1 && !locked): the keep flag overrides both an empty
    // stock and a lock, as the third and fifth cases show.
    for (const Case& c : {Case{3, false, false, true}, Case{0, false, false, false}, Case{0, false, true, true},
                          Case{3, true, false, false}, Case{3, true, true, true}}) {
        // Packs a case into one number for the failure message: count 3, locked, not kept gives 30
        // + 2 + 0 = 32. The five cases give 30, 0, 1, 32 and 33, so the number identifies the
        // case.
        SCOPED_TRACE(c.count * 10 + c.locked * 2 + c.keep);
        engine::MenuItemSprite* item =
            GUINodes::CreateResourceMenuItem(&hay, c.count, nullptr, Size(80, 80), false, false, c.locked, c.keep);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), c.enabled);
        // The item carries the address of the definition itself, which lets a callback find out
        // what was tapped. The definition therefore has to outlive the item; here it is a member
        // of the fixture.
        EXPECT_EQ(item->getUserData(), &hay);
        EXPECT_FLOAT_EQ(item->getSelectedImage()->getScale(), 0.9f);
        EXPECT_EQ(item->getNormalImage()->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);

        // The long-press form has no keep-enabled flag.
        SRLongPressMenuItemSprite* held = GUINodes::CreateResourceMenuItemLongPress(
            &hay, c.count, nullptr, nullptr, nullptr, Size(80, 80), false, false, c.locked);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->isEnabled(), c.count >= 1 && !c.locked);
        EXPECT_EQ(held->getUserData(), &hay);
    }
}

// --- prize and conversion rows ---------------------------------------------------------------------

TEST_F(GUINodesTest, PrizeRowsPutTheAmountBeforeTheCurrencyIcon) {
    struct Case {
        bool big;
        CurrencyType currency;
        const char* icon;
        float scale;
        float gap;
        float fontSize;
    };
    // Influence shares the rune picture. The small row shrinks its icon by a factor that depends
    // on the currency, 0.7 or 0.5, while the big row uses full-size icons, a wider gap and a
    // larger font.
    for (const Case& c : {Case{false, kCurrencyCoins, "gui_coins_02.png", 0.7f, 5.f, 20.f},
                          Case{false, kCurrencyRunes, "gui_rune.png", 0.5f, 5.f, 20.f},
                          Case{false, kCurrencyInfluence, "gui_rune.png", 0.5f, 5.f, 20.f},
                          Case{true, kCurrencyCoins, "gui_coins.png", 1.f, 7.f, 30.f},
                          Case{true, kCurrencyInfluence, "gui_rune.png", 1.f, 7.f, 30.f}}) {
        SCOPED_TRACE(c.icon);
        engine::Node* row = c.big ? GUINodes::CreateBigPrizeContent(250, c.currency)
                                  : GUINodes::CreateSmallPrizeContent(250, c.currency);
        ASSERT_EQ(row->getChildrenCount(), 2u);
        // The order of the children is part of the check: index 0 must be the amount and index 1
        // the icon, or the casts give null.
        auto* label = dynamic_cast<engine::Label*>(row->getChildren()[0]);
        auto* icon = dynamic_cast<Sprite*>(row->getChildren()[1]);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(label->getString(), "250");
        EXPECT_FLOAT_EQ(label->getSystemFontSize(), c.fontSize);
        EXPECT_TRUE(shows(icon, c.icon));
        EXPECT_FLOAT_EQ(icon->getScale(), c.scale);
        const float labelWidth = label->getContentSize().width;
        // The row is laid out with the icon's size after scaling. For small coins, a 36 x 36 frame
        // at 0.7 is 25.2 high: the label sits at y = 12.6, and the row is the label's width + 5 +
        // 25.2 wide and 25.2 high.
        const Size iconSize = icon->getScaledContentSize();
        EXPECT_FLOAT_EQ(icon->getPositionX(), labelWidth + c.gap);
        EXPECT_FLOAT_EQ(label->getPositionY(), iconSize.height / 2.f);
        EXPECT_FLOAT_EQ(row->getContentSize().width, labelWidth + c.gap + iconSize.width);
        EXPECT_FLOAT_EQ(row->getContentSize().height, iconSize.height);
        EXPECT_EQ(row->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    }
}

TEST_F(GUINodesTest, ConversionRowPlacesBothHalvesAndTheMiddle) {
    Sprite* left = Sprite::createWithSpriteFrameName("resource_hay.png");  // 56 high: scale 75 / 56
    Sprite* right = Sprite::createWithSpriteFrameName("gui_coins.png");    // 64 high
    engine::Node* row = GUINodes::CreateConversionNode(left, 10, right, 4, Size(300, 120), GUINodes::kConversionArrow);
    // Both pictures are scaled to a height of 75, the small ones up as well. The 56 high hay grows
    // by about 1.34 and is then 75 wide, so its centre lies at x = 37.5 + 12 = 49.5 and y = 120 -
    // 10 - 37.5 = 72.5. The coins mirror this at x = 300 - 37.5 - 12 = 250.5.
    const float leftScale = 75.f / 56.f;
    EXPECT_FLOAT_EQ(left->getScale(), leftScale);
    EXPECT_NEAR(left->getPositionX(), 56.f * leftScale / 2.f + 12.f, 1e-4f);
    EXPECT_NEAR(left->getPositionY(), 120.f - 10.f - 37.5f, 1e-4f);
    EXPECT_NEAR(right->getPositionX(), 300.f - 64.f * (75.f / 64.f) / 2.f - 12.f, 1e-4f);
    auto* leftBadge = dynamic_cast<SRCounter*>(row->getChildByTag(GUINodes::kConversionLeftCounterTag));
    auto* rightBadge = dynamic_cast<SRCounter*>(row->getChildByTag(GUINodes::kConversionRightCounterTag));
    ASSERT_NE(leftBadge, nullptr);
    ASSERT_NE(rightBadge, nullptr);
    EXPECT_EQ(leftBadge->GetLabel()->getString(), "10");
    EXPECT_EQ(rightBadge->GetLabel()->getString(), "4");
    // Inside the sprite's lower-right corner.
    const Size badge = leftBadge->getContentSize();
    // Adding half the badge's width to its position gives its right edge, which must meet the
    // sprite's right edge at 49.5 + 37.5 = 87. The next check does the same for the bottom edges,
    // at 72.5 - 37.5 = 35.
    EXPECT_NEAR(leftBadge->getPositionX() + badge.width / 2.f, left->getPositionX() + 37.5f * 56.f / 56.f, 1e-3f);
    EXPECT_NEAR(leftBadge->getPositionY() - badge.height / 2.f, left->getPositionY() - 37.5f, 1e-3f);
    engine::Node* arrow = nullptr;
    for (engine::Node* child : row->getChildren())
        if (shows(dynamic_cast<Sprite*>(child), "resource_tooltip_05.png")) arrow = child;
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getPosition(), Vec2(150, 60));

    engine::Node* equals = GUINodes::CreateConversionNode(Sprite::createWithSpriteFrameName("resource_hay.png"), 1,
                                                          Sprite::createWithSpriteFrameName("resource_hay.png"), 1,
                                                          Size(300, 120), GUINodes::kConversionEquals);
    engine::Label* sign = nullptr;
    for (engine::Node* child : equals->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) sign = label;
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->getString(), "=");
    // The equals sign is scaled to a width of 32 whatever the font gives, and sits 8 above the
    // middle of the row, at 68 instead of the arrow's 60.
    EXPECT_NEAR(sign->getScaledContentSize().width, 32.f, 1e-3f);
    EXPECT_EQ(sign->getPosition(), Vec2(150, 68));
    // Null sprites are accepted: their halves are left out together with their badges, although
    // both counts are 1, and the row comes back as an empty node and not as null.
    EXPECT_EQ(GUINodes::CreateConversionNode(nullptr, 1, nullptr, 1, Size(10, 10), GUINodes::kConversionNone)
                  ->getChildrenCount(),
              0u);
}

// --- copies and ghosts -----------------------------------------------------------------------------

TEST_F(GUINodesTest, SpriteCopyTakesOneLevelBelowSprites) {
    engine::Node* source = engine::Node::create();
    source->setContentSize(Size(100, 60));
    source->setRotation(15.f);
    source->setAnchorPoint(Vec2(0.25f, 0.75f));
    Sprite* coin = Sprite::createWithSpriteFrameName("gui_coins.png");
    coin->setPosition(10, 20);
    coin->setRotation(30.f);
    coin->setScale(2.f);
    coin->addChild(Sprite::createWithSpriteFrameName("x_icon.png"));  // below a sprite: not copied
    source->addChild(coin, 4);
    engine::Node* group = engine::Node::create();
    group->setPosition(50, 5);
    group->addChild(Sprite::createWithSpriteFrameName("gui_rune.png"));
    source->addChild(group, 1);

    Sprite* copy = GUINodes::CreateSpriteCopy(source);
    EXPECT_FLOAT_EQ(copy->getRotation(), 15.f);
    EXPECT_EQ(copy->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(copy->getContentSize(), Size(100, 60));
    ASSERT_EQ(copy->getChildrenCount(), 2u);
    // The copies come in z-order, not in the order of adding: the group at 1 precedes the coin at
    // 4, although the coin was added first.
    auto* groupCopy = dynamic_cast<Sprite*>(copy->getChildren()[0]);
    auto* coinCopy = dynamic_cast<Sprite*>(copy->getChildren()[1]);
    ASSERT_NE(coinCopy, nullptr);
    EXPECT_EQ(coinCopy->getTexture(), coin->getTexture());
    EXPECT_EQ(coinCopy->getPosition(), Vec2(10, 20));
    EXPECT_FLOAT_EQ(coinCopy->getRotation(), 30.f);
    EXPECT_FLOAT_EQ(coinCopy->getScale(), 1.f);  // scale is not copied
    EXPECT_EQ(coinCopy->getLocalZOrder(), 4);
    EXPECT_EQ(coinCopy->getChildrenCount(), 0u);
    ASSERT_NE(groupCopy, nullptr);
    EXPECT_EQ(groupCopy->getPosition(), Vec2(50, 5));
    // The descent goes on below a plain node and stops at a sprite. The group therefore keeps its
    // rune, while the coin's copy has no child.
    EXPECT_EQ(groupCopy->getChildrenCount(), 1u);
}

TEST_F(GUINodesTest, GhostIsAFlatPictureOfTheNode) {
    SRScale9Node* panel = SRScale9Node::create("tile_01_01.png", "tile_01_02.png", "tile_01_03.png", Size(80, 60));
    // A scale other than 1 separates the two functions: CreateGhost ignores it and keeps the
    // panel's own 80 x 60, while CreateGhostScaled applies it and gives 40 x 30.
    panel->setScale(0.5f);
    Sprite* ghost = GUINodes::CreateGhost(panel);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->getParent(), nullptr);
    EXPECT_EQ(ghost->getContentSize(), Size(80, 60));
    // With this flag a change of opacity scales the colour along with the alpha, as a picture with
    // premultiplied alpha needs when it is faded.
    EXPECT_TRUE(ghost->isOpacityModifyRGB());
    Sprite* scaled = GUINodes::CreateGhostScaled(panel);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->getContentSize(), Size(40, 30));

    panel->setScale(1.f);
    Sprite* full = GUINodes::CreateGhost(panel);
    // Anchor and position at zero make a pixel of the picture equal to the same point of the
    // panel, so (40, 30) reads its centre piece and (6, 6) its corner piece.
    full->setAnchorPoint(Vec2::ZERO);
    full->setPosition(Vec2::ZERO);
    auto renderer = testsupport::screenshotNode(full, 80, 60, "ui_ghost");
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(40, 30), "tile_01_03.png"));
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(6, 6), "tile_01_01.png"));
}

// --- wrapped label with icon -----------------------------------------------------------------------

class BrokenLabelTest : public GUINodesTest {
protected:
    struct Parts {
        std::vector<engine::Label*> lines;
        Sprite* icon = nullptr;
    };
    // Sorts the children by type. The lines keep their child order, so the tests can take index 0
    // as the upper line and index 1 as the lower one; the icon stays null if no sprite is found.
    static Parts partsOf(engine::Node* node) {
        Parts parts;
        for (engine::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) parts.lines.push_back(label);
            if (auto* sprite = dynamic_cast<Sprite*>(child)) parts.icon = sprite;
        }
        return parts;
    }
    // Measures with the font the tests pass to the factory, so the width limits follow the real
    // glyph widths and the line breaks stay put if the font's metrics change.
    static float widthOf(const std::string& text) {
        return LocalisationManager::GetInstance()->CreateLabel(text, kFontConfigRegular20)->getContentSize().width;
    }
};

TEST_F(BrokenLabelTest, OneLineWithRoomPutsTheIconThreeAfterTheText) {
    for (int alignment : {0, 1, 2}) {
        SCOPED_TRACE(alignment);
        Sprite* icon = Sprite::createWithSpriteFrameName("gui_coins_02.png");  // 36 x 36
        engine::Node* node = GUINodes::CreateBrokenLabelWithIcon("Gold coins", kFontConfigRegular20, alignment,
                                                                 engine::Color3B(99, 63, 39), icon, 400);
        Parts parts = partsOf(node);
        ASSERT_EQ(parts.lines.size(), 1u);
        engine::Label* line = parts.lines[0];
        EXPECT_EQ(line->getString(), "Gold coins");
        EXPECT_EQ(line->getColor(), engine::Color3B(99, 63, 39));
        const Size text = line->getContentSize();
        const Size size = node->getContentSize();
        // The 400 is a limit and not a size: the block shrinks to its content. Text 100 wide gives
        // 100 + 36 + 3 = 139.
        EXPECT_FLOAT_EQ(size.width, text.width + 36.f + 3.f);
        EXPECT_FLOAT_EQ(size.height, text.height);
        EXPECT_FLOAT_EQ(line->getPositionY(), 0.f);  // the block spans 0 to its height
        EXPECT_FLOAT_EQ(icon->getPositionX(), line->getPositionX() + text.width + 3.f);
        if (alignment == 2) {
            EXPECT_FLOAT_EQ(icon->getPositionY(), line->getPositionY());  // bottoms aligned
        } else {
            EXPECT_FLOAT_EQ(icon->getPositionY() + 18.f, line->getPositionY() + text.height / 2.f);  // centred
        }
    }
}

TEST_F(BrokenLabelTest, WordsBeyondTheWidthGoOnASecondLineNeverAThird) {
    const std::string text = "one two three four five six seven eight nine ten";
    // The added 1 makes up for the cast to int at the call, which cuts off the fraction. A
    // measured 100.6 becomes 101.6 and then 101, which still holds the three words; without it the
    // limit would be 100 and the third word would wrap.
    const float limit = widthOf("one two three ") + 1.f;  // measured with the space after
    Sprite* icon = Sprite::createWithSpriteFrameName("gui_coins_02.png");
    engine::Node* node =
        GUINodes::CreateBrokenLabelWithIcon(text, kFontConfigRegular20, 0, engine::Color3B::WHITE, icon, int(limit));
    Parts parts = partsOf(node);
    ASSERT_EQ(parts.lines.size(), 2u);
    EXPECT_EQ(parts.lines[0]->getString(), "one two three");
    // All remaining words stay on this line, even though it is far wider than the limit. Its
    // trailing space belongs to the string, whereas the first line has had its own removed.
    EXPECT_EQ(parts.lines[1]->getString(), "four five six seven eight nine ten ");  // ends with a space
    // The icon does not fit after the long second line: it gets a line of its own.
    EXPECT_FLOAT_EQ(icon->getPositionX(), 0.f);
    // The icon's own line adds its full height of 36 to the two text lines, with no gap between.
    // The icon is at the bottom of the block, y = 0, with the text above it.
    EXPECT_FLOAT_EQ(node->getContentSize().height,
                    parts.lines[0]->getContentSize().height + parts.lines[1]->getContentSize().height + 36.f);
    EXPECT_FLOAT_EQ(icon->getPositionY(), 0.f);
    EXPECT_GT(parts.lines[1]->getPositionY(), icon->getPositionY());
}

TEST_F(BrokenLabelTest, AFirstWordWiderThanTheWidthLeavesTheFirstLineEmpty) {
    engine::Node* node =
        GUINodes::CreateBrokenLabelWithIcon("Extraordinarily long", kFontConfigRegular20, 1, engine::Color3B::WHITE,
                                            Sprite::createWithSpriteFrameName("x_icon.png"), 20);
    Parts parts = partsOf(node);
    // The wrap happens before the first word, as that alone exceeds the limit of 20. The empty
    // first line is still created as a label, so callers find two labels here too.
    ASSERT_EQ(parts.lines.size(), 2u);
    EXPECT_EQ(parts.lines[0]->getString(), "");
    EXPECT_EQ(parts.lines[1]->getString(), "Extraordinarily long ");
    // Centred on its own line by the icon's unscaled width.
    EXPECT_FLOAT_EQ(parts.icon->getPositionX(), (node->getContentSize().width - 34.f) / 2.f);
}

TEST_F(BrokenLabelTest, TwoLinesWithRoomLowerTheIconByThree) {
    const float limit = widthOf("alpha beta ") + 1.f;
    Sprite* icon = Sprite::createWithSpriteFrameName("x_icon.png");  // 34 x 34
    engine::Node* node = GUINodes::CreateBrokenLabelWithIcon("alpha beta go", kFontConfigRegular20, 0,
                                                             engine::Color3B::WHITE, icon, int(limit));
    Parts parts = partsOf(node);
    ASSERT_EQ(parts.lines.size(), 2u);
    EXPECT_EQ(parts.lines[0]->getString(), "alpha beta");
    EXPECT_EQ(parts.lines[1]->getString(), "go ");
    engine::Label* second = parts.lines[1];
    const Size line = second->getContentSize();
    // Guards the checks below: they hold when the icon fits beside "go ". If a font change broke
    // that, the icon would go to a line of its own, and this line would name the cause.
    ASSERT_LE(line.width + 3.f + 34.f, limit);
    EXPECT_FLOAT_EQ(icon->getPositionX(), line.width + 3.f);
    EXPECT_FLOAT_EQ(icon->getPositionY(), second->getPositionY() + line.height / 2.f - 17.f - 3.f);
    EXPECT_FLOAT_EQ(node->getContentSize().height, parts.lines[0]->getContentSize().height + line.height + 3.f);
}

TEST_F(GUINodesTest, AutoscaleOnlyShrinks) {
    engine::Label* label = LocalisationManager::GetInstance()->CreateLabel("Some text", kFontConfigBold30);
    const Size own = label->getContentSize();
    GUINodes::AutoscaleLabel(label, Size(own.width * 2.f, own.height * 2.f));
    EXPECT_FLOAT_EQ(label->getScale(), 1.f);
    GUINodes::AutoscaleLabel(label, Size(own.width / 2.f, own.height));
    EXPECT_FLOAT_EQ(label->getScale(), 0.5f);
    // The scale is worked out afresh from the unscaled size and the tighter of the two ratios
    // wins. Width gives 1 and height 1/4, so the result is 0.25; building on the 0.5 left by the
    // previous call would give 0.125.
    GUINodes::AutoscaleLabel(label, Size(own.width, own.height / 4.f));
    EXPECT_FLOAT_EQ(label->getScale(), 0.25f);
    // A null label is ignored; reaching the end of the test is the check.
    GUINodes::AutoscaleLabel(nullptr, Size(1, 1));
}

// --- sign-in button and speech bubble --------------------------------------------------------------

TEST_F(GUINodesTest, SignInButtonSizesItsBarToItsText) {
    engine::MenuItemSprite* item = GUINodes::CreatePlayGameButton(true, nullptr);
    ASSERT_NE(item, nullptr);
    engine::Node* look = item->getNormalImage();
    engine::Label* caption = nullptr;
    for (engine::Node* child : look->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) caption = label;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "Sign in to the games service");
    const float text = caption->getContentSize().width;
    // The bar is 40 at the left, then 10, the text, and 10 again. A caption 200 wide gives a bar
    // of 260 and a caption centre at 40 + 10 + 100 = 150, so its right edge at 250 leaves the last
    // 10 free.
    EXPECT_FLOAT_EQ(look->getContentSize().width, text + 20.f + 40.f);
    EXPECT_FLOAT_EQ(look->getContentSize().height, 56.f);
    EXPECT_FLOAT_EQ(caption->getPositionX(), 40.f + 10.f + text / 2.f);
    EXPECT_TRUE(look->isCascadeOpacityEnabled());
    EXPECT_FLOAT_EQ(item->getSelectedImage()->getScale(), 0.9f);
}

TEST_F(GUINodesTest, SpeechBubbleTailHangsOutOfTheLeftSide) {
    SRScale9Node* bubble = GUINodes::CreateSpeechBubble(300.f, true, 120.f);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(shows(bubble->GetTopLeft(), "tile_04_01.png"));
    Sprite* tail = nullptr;
    for (engine::Node* child : bubble->getChildren())
        if (shows(dynamic_cast<Sprite*>(child), "text_bubble_tail.png")) tail = dynamic_cast<Sprite*>(child);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->getAnchorPoint(), Vec2(1, 1));
    // The anchor is the tail's upper-right corner. At x = 4 it overlaps the bubble by 4, and the
    // rest hangs out to the left; its top is 35 below the bubble's top, at 85.
    EXPECT_EQ(tail->getPosition(), Vec2(4, 120 - 35));
    // On a node anchored at its middle the tail moves by the anchor in points.
    engine::Node* centred = engine::Node::create();
    centred->setContentSize(Size(200, 100));
    centred->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    GUINodes::AddTailToNode(centred);
    // The anchor in points is (200 * 0.5, 100 * 0.5) = (100, 50). Taking it from the usual (4, 65)
    // leaves (-96, 15).
    EXPECT_EQ(centred->getChildren()[0]->getPosition(), Vec2(4 - 100, 100 - 35 - 50));
    // Without the tail flag, the batch that holds the bubble's pieces is its parent's one child.
    // The tail would be a sibling of that batch, so a count of 1 shows there is none.
    EXPECT_EQ(GUINodes::CreateSpeechBubble(300.f, false, 120.f)->GetBatch()->getParent()->getChildrenCount(), 1u);
}

// --- shared actions --------------------------------------------------------------------------------

TEST_F(GUINodesTest, BoingLastsItsLengthAndEndsAtTheBaseScale) {
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    auto* boing = GUINodes::CreateGenericBoingAction(0.f, 1.f, 1.f);
    EXPECT_NEAR(boing->getDuration(), 0.76f, 1e-5f);
    node->runAction(boing);
    float peak = 0.f;
    int frames = 0;
    // The limit of 60 frames ends the loop even if the action never does; frames would then be 60,
    // outside the accepted 45.6 plus or minus 1.5, and the test would fail instead of hanging.
    for (; frames < 60 && node->getNumberOfRunningActions() > 0; ++frames) {
        frame();
        peak = std::max(peak, node->getScale());
    }
    EXPECT_NEAR(frames, 0.76f * 60.f, 1.5f);
    EXPECT_GT(peak, 1.2f);  // the 0.06 s rise to 1.3 falls between frames
    EXPECT_LE(peak, 1.3f);
    EXPECT_FLOAT_EQ(node->getScale(), 1.f);
    // The first argument is a delay that is added unscaled, while the 0.76 s doubles with the
    // factors of 2: 0.5 + 1.52 = 2.02 s.
    EXPECT_NEAR(GUINodes::CreateGenericBoingAction(0.5f, 2.f, 2.f)->getDuration(), 0.5f + 1.52f, 1e-5f);
    EXPECT_NEAR(GUINodes::CreateLongerPulsatingAction(1.f)->getDuration(), 0.8f, 1e-5f);
}

TEST_F(GUINodesTest, PulsesAndShakesStayWithinTheirBounds) {
    engine::Node* pulsing = engine::Node::create();
    engine::Node* shaking = engine::Node::create();
    engine::Node* flashing = engine::Node::create();
    engine::Node* longer = engine::Node::create();
    for (engine::Node* node : {pulsing, shaking, flashing, longer}) scene->addChild(node);
    pulsing->runAction(GUINodes::CreatePulsatingAction(1.f, 0.1f, 0.5f));
    shaking->runAction(GUINodes::CreatePaparazzoShakingAction());
    // The node starts at the same scale that the action is given as its base. Left at 1, it would
    // fail the lower bound of 2 checked in the loop.
    flashing->setScale(2.f);
    flashing->runAction(GUINodes::CreatePaparazzoScalingAction(2.f));
    longer->runAction(GUINodes::CreateLongerPulsatingAction(1.f));
    // The starting values lie outside what the actions can reach, on the far side, so the first
    // frame replaces them. A start of 0 for turnLow, say, would look like a real reading.
    float low = 9.f, high = 0.f, turnLow = 9.f, turnHigh = -9.f, flashHigh = 0.f;
    for (int i = 0; i < 96; ++i) {  // 1.6 s: five shake cycles of 0.32 s
        frame();
        low = std::min(low, pulsing->getScale());
        high = std::max(high, pulsing->getScale());
        turnLow = std::min(turnLow, shaking->getRotation());
        turnHigh = std::max(turnHigh, shaking->getRotation());
        flashHigh = std::max(flashHigh, flashing->getScale());
        // Checked in every frame, because the flash must grow from its base and never dip under
        // it; the peak of 2.16 is the base of 2 times 1.08.
        EXPECT_GE(flashing->getScale(), 2.f - 1e-4f);
    }
    EXPECT_NEAR(low, 0.9f, 0.01f);
    EXPECT_NEAR(high, 1.1f, 0.01f);
    EXPECT_NEAR(turnLow, -3.f, 0.01f);
    // The shake goes to one side: it swings between 0 and -3 degrees and does not pass to a
    // positive angle.
    EXPECT_LE(turnHigh, 0.01f);
    EXPECT_NEAR(shaking->getRotation(), 0.f, 0.01f);  // back where it started after whole cycles
    EXPECT_NEAR(flashHigh, 2.16f, 0.01f);
    EXPECT_NEAR(longer->getScale(), 0.72f, 1e-4f);  // the longer pulse ends below its base
    EXPECT_NE(GUINodes::CreateNotificationPulseAction(), nullptr);
}

}  // namespace
