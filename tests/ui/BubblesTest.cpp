// Tooltip bubbles (geometry, fades on the stepped clock, the castle buttons' popup requests), the
// tile-to-resource bubble and its progress, the speech cloud's sizes, and a picture of each variant.

#include <gtest/gtest.h>

#include <optional>

#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Director.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "notifications/PNManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Settings.h"
#include "shop/ShopPopup.h"
#include "ui/EntityBubble.h"
#include "ui/PuzzleToResourceBubble.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"
#include "ui/SpeechBubble.h"
#include "ui/TimerLabel.h"
#include "ui/WidgetTestSupport.h"
#include "village/popups/PaintPopup.h"

using engine::Size;
using engine::Vec2;

namespace {

/// A game scene whose factory records what it is asked to build and builds nothing.
class RecordingScene : public widgettest::GameScene {
public:
    // One popup request, copied out of its payload so that a test can compare plain values. A shop
    // payload fills shopMode and suggested, a paint payload fills painted and roof, and whatever
    // does not apply keeps these defaults.
    struct Request {
        SRPopupType type;
        int shopMode = -1;
        int suggested = 0;
        BaseEntity* painted = nullptr;
        engine::Color3B roof;
    };
    std::vector<Request> requests;

protected:
    // Stores the payload's fields and returns null, so no popup is made however often a button is
    // pressed. The casts yield null for a payload of another kind or for no payload at all, and
    // the request is still recorded then, with its type and the defaults.
    SRPopup* BuildPopup(SRPopupType type, PopupData* payload, std::optional<bool>&) override {
        Request request{type, -1, 0, nullptr, engine::Color3B()};
        if (auto* shop = dynamic_cast<VillageShopPopupData*>(payload)) {
            request.shopMode = shop->meMode;
            request.suggested = shop->miSuggestedEntityId;
        }
        if (auto* paint = dynamic_cast<PaintPopupData*>(payload)) {
            request.painted = paint->mpEntity;
            request.roof = paint->mRoofColor;
        }
        requests.push_back(request);
        return nullptr;
    }
};

// The helpers reach into the label box by child index: 0 is the box, 1 the arrow, 2 the contents.
// If EntityBubble adds these children in another order, the indices here must follow.
class BubblesTest : public widgettest::WidgetTest {
protected:
    static engine::Node* boxOf(EntityBubble* bubble) { return bubble->GetLabelBox()->getChildren()[0]; }
    // Null when the child at index 1 is not a sprite, so a changed child order shows up here
    // first.
    static engine::Sprite* arrowOf(EntityBubble* bubble) {
        return dynamic_cast<engine::Sprite*>(bubble->GetLabelBox()->getChildren()[1]);
    }
    static engine::Node* contentsOf(EntityBubble* bubble) { return bubble->GetLabelBox()->getChildren()[2]; }
};

// --- entity bubble ---------------------------------------------------------------------------------

TEST_F(BubblesTest, AboveItsPointTheArrowPointsDownTwentyFiveAbove) {
    EntityBubble* bubble = EntityBubble::create("Stone mill", "Grinds grain into flour for the bakery.", false);
    ASSERT_NE(bubble, nullptr);
    // A new bubble stays hidden until fadeIn, and its own size is zero: the node is just the point
    // that the label box is placed around.
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_EQ(bubble->getContentSize(), Size::ZERO);
    engine::Node* box = boxOf(bubble);
    engine::Node* contents = contentsOf(bubble);
    engine::Sprite* arrow = arrowOf(bubble);
    ASSERT_NE(arrow, nullptr);
    // The box is the contents plus 30 across and 20 up. Contents of 100 x 40 give a box of 130 x
    // 60.
    EXPECT_EQ(box->getContentSize(), contents->getContentSize() + Size(30, 20));
    // The box is raised by 20 to leave a strip for the arrow underneath it. The label box counts
    // that strip in its height, so a 130 x 60 box gives a label box of 130 x 80.
    EXPECT_EQ(box->getPosition(), Vec2(0, 20));
    EXPECT_FALSE(arrow->isFlippedY());
    // With the anchor on the lower edge, the arrow's y of 0 is the height of its tip.
    EXPECT_EQ(arrow->getAnchorPoint(), Vec2(0.5f, 0.f));
    EXPECT_FLOAT_EQ(arrow->getPositionY(), 0.f);
    EXPECT_FLOAT_EQ(arrow->getPositionX(), box->getContentSize().width / 2.f);
    engine::Node* labelBox = bubble->GetLabelBox();
    // Anchored at the middle of its lower edge, the label box grows upwards and to both sides, so
    // longer texts never move the arrow's tip.
    EXPECT_EQ(labelBox->getAnchorPoint(), Vec2(0.5f, 0.f));
    EXPECT_EQ(labelBox->getPosition(), Vec2(0, 25));
    EXPECT_EQ(labelBox->getContentSize(), box->getContentSize() + Size(0, 20));
    // The arrow's tip, the bottom of the label box, lies 25 above the bubble's point.
    Vec2 tip = bubble->convertToNodeSpace(labelBox->convertToWorldSpace(Vec2(arrow->getPositionX(), 0)));
    EXPECT_NEAR(tip.x, 0.f, 1e-4f);
    EXPECT_NEAR(tip.y, 25.f, 1e-4f);
}

TEST_F(BubblesTest, BelowItsPointTheArrowIsFlippedOnTopSixtyBelow) {
    EntityBubble* bubble = EntityBubble::create("Title", "Text", true);
    engine::Node* box = boxOf(bubble);
    engine::Sprite* arrow = arrowOf(bubble);
    const float arrowHeight = arrow->getContentSize().height;
    // With the arrow on top, the box needs no strip below it and starts at the label box's origin.
    EXPECT_EQ(box->getPosition(), Vec2::ZERO);
    EXPECT_TRUE(arrow->isFlippedY());
    // The y depends on the arrow's own height. A box 60 high with an arrow 28 high gives 52, and
    // 28 more reaches 80, which is 20 above the top of the box.
    EXPECT_FLOAT_EQ(arrow->getPositionY(), box->getContentSize().height - arrowHeight + 20.f);
    // The anchor moves to the upper edge, so the label box hangs down from 60 below the point and
    // grows away from it.
    EXPECT_EQ(bubble->GetLabelBox()->getAnchorPoint(), Vec2(0.5f, 1.f));
    EXPECT_EQ(bubble->GetLabelBox()->getPosition(), Vec2(0, -60));
}

TEST_F(BubblesTest, TitleStacksOverTheContentAndLongTextsWrapAt300) {
    // The checks below count this sprite as 64 x 64.
    engine::Node* content = engine::Sprite::createWithSpriteFrameName("gui_coins.png");
    engine::Node* stacked = EntityBubble::createContents("A", content);
    ASSERT_EQ(stacked->getChildrenCount(), 2u);
    auto* title = dynamic_cast<engine::Label*>(stacked->getChildren()[0]);
    ASSERT_NE(title, nullptr);
    const float titleHeight = title->getContentSize().height;
    // The wider of the two parts sets the width and the heights add up with no gap. A title of 12
    // x 24 over the 64 x 64 sprite gives 64 x 88.
    EXPECT_EQ(stacked->getContentSize(), Size(std::max(64.f, title->getContentSize().width), titleHeight + 64.f));
    // The content sits on the lower edge and the title starts right on top of it at 64. Both are
    // placed at half the common width, so the narrower one is centred too.
    EXPECT_EQ(content->getPosition(), Vec2(stacked->getContentSize().width / 2.f, 0));
    EXPECT_EQ(title->getPosition(), Vec2(stacked->getContentSize().width / 2.f, 64.f));
    EXPECT_EQ(title->getColor(), engine::Color3B(97, 62, 34));

    EntityBubble* wrapped = EntityBubble::create(
        "", "A text long enough to need more than one line at three hundred points of width in this font.", false);
    engine::Node* contents = contentsOf(wrapped);
    // 300 is a limit and not a fixed width: a wrapped line may end earlier. The small tolerance
    // absorbs float rounding.
    EXPECT_LE(contents->getContentSize().width, 300.f + 1e-3f);
    auto* empty = dynamic_cast<engine::Label*>(contents->getChildren()[0]);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getString(), "");  // an empty title still stacks its label
}

TEST_F(BubblesTest, FadesPopInAndShrinkAway) {
    EntityBubble* bubble = EntityBubble::create("Title", "Text", false);
    // The bubble has to be in the running scene, or stepping frames would not advance its actions.
    scene->addChild(bubble);
    bubble->fadeIn();
    EXPECT_TRUE(bubble->isVisible());
    // fadeIn sets the starting scale itself, before the first frame is stepped.
    EXPECT_FLOAT_EQ(bubble->getScale(), 0.5f);
    float peak = 0.f;
    // A frame is a sixtieth of a second, so 14 of them cover about 0.23 s. The scale overshoots to
    // about 1.05 on the way and then settles at 1, which is why the peak is collected frame by
    // frame instead of being read at the end.
    for (int i = 0; i < 14; ++i) {
        frame();
        peak = std::max(peak, bubble->getScale());
    }
    // Frames sample the curve at fixed moments and can miss its exact top, so the peak gets a
    // wider tolerance than the final scale.
    EXPECT_NEAR(peak, 1.05f, 0.01f);
    EXPECT_FLOAT_EQ(bubble->getScale(), 1.f);

    // A fade-in during the shrink does nothing; the bubble ends hidden and stays in its parent.
    bubble->fadeOutAndCleanup(false);
    // Two frames leave the shrink under way, so the fadeIn that follows meets a bubble that is
    // still closing. Eight more frames bring the shrink to its end.
    frames(2);
    bubble->fadeIn();
    frames(8);
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_EQ(bubble->getParent(), scene);
    bubble->fadeOutAndCleanup(false);  // hidden: nothing to do
    EXPECT_EQ(bubble->getNumberOfRunningActions(), 0u);

    // Shown again, then faded out for good.
    bubble->fadeIn();
    frames(14);
    // Leaving the parent drops the parent's reference. Without this one the bubble could be
    // destroyed, and getParent below would read freed memory.
    engine::RefPtr<EntityBubble> keep(bubble);
    // Unlike fadeOutAndCleanup(false), which only hides the bubble, fadeOut also takes it out of
    // its parent when the shrink ends.
    bubble->fadeOut();
    frames(8);
    EXPECT_EQ(bubble->getParent(), nullptr);

    // A hidden bubble is removed at once, without animation.
    EntityBubble* hidden = EntityBubble::create("Title", "Text", false);
    scene->addChild(hidden);
    engine::RefPtr<EntityBubble> keepHidden(hidden);
    // This bubble was never faded in, so there is nothing to shrink. The single frame below would
    // be too short for the animation, which shows that it was skipped.
    hidden->fadeOutAndCleanup(true);
    frame();
    EXPECT_EQ(hidden->getParent(), nullptr);
}

TEST_F(BubblesTest, BonusDropContentsShowIconBadgeTextAndCountdown) {
    // 3725 s is one hour (3600), two minutes (120) and 5 s, hence the 01:02:05 expected below.
    EntityBubble* bubble = EntityBubble::createForBonusDrop(kCurrencyRunes, 15, 3725.f, false);
    ASSERT_NE(bubble, nullptr);
    engine::Node* contents = contentsOf(bubble);
    ASSERT_EQ(contents->getChildrenCount(), 4u);
    auto* icon = dynamic_cast<engine::Sprite*>(contents->getChildren()[0]);
    auto* badge = dynamic_cast<SRCounter*>(contents->getChildren()[1]);
    auto* text = dynamic_cast<engine::Label*>(contents->getChildren()[2]);
    auto* countdown = dynamic_cast<TimerLabel*>(contents->getChildren()[3]);
    // The casts also pin the order of the children, since each index must hold the expected type.
    // Stopping here keeps the checks below from using a null pointer.
    ASSERT_TRUE(icon && badge && text && countdown);
    EXPECT_EQ(text->getString(), "Next bonus in ");
    EXPECT_EQ(countdown->getString(), "01:02:05");
    EXPECT_EQ(countdown->getColor(), engine::Color3B(229, 112, 15));
    EXPECT_EQ(badge->GetLabel()->getString(), "15");
    const float iconWidth = icon->getContentSize().width;
    // The badge adds nothing to the width because it lies over the icon. An icon of 64, a text of
    // 120 and a countdown of 80 give 274: the text starts at 74, the countdown at 194, and it ends
    // at 274.
    EXPECT_FLOAT_EQ(contents->getContentSize().width,
                    iconWidth + text->getContentSize().width + countdown->getContentSize().width + 10.f);
    EXPECT_FLOAT_EQ(text->getPositionX(), iconWidth + 10.f);
    EXPECT_FLOAT_EQ(countdown->getPositionX(), text->getPositionX() + text->getContentSize().width);
    // The badge's lower-right corner on the icon's.
    EXPECT_EQ(badge->getPosition(), Vec2(iconWidth, 0));
}

TEST_F(BubblesTest, CastleButtonsStandEitherSideOfThePoint) {
    // The upgrade flag and the castle pointer each account for one button, independently of each
    // other.
    struct Case {
        bool upgrade;
        bool castle;
        size_t buttons;
    };
    // The pointer really refers to this fixture. The test holds only while createForCastle passes
    // the definition on without reading through it.
    CastleEntityDefinition* castle = reinterpret_cast<CastleEntityDefinition*>(this);  // only handed on
    for (const Case& c : {Case{true, true, 2}, Case{false, true, 1}, Case{true, false, 1}, Case{false, false, 0}}) {
        // Numbers the cases in a failure message: upgrade counts 2 and castle 1, so an upgrade
        // without a castle prints 2.
        SCOPED_TRACE(c.upgrade * 2 + c.castle);
        EntityBubble* bubble =
            EntityBubble::createForCastle(c.castle ? castle : nullptr, engine::Color3B::RED, engine::Color3B::BLUE,
                                          c.upgrade, kCurrencyCoins, 100, 60.f, false);
        ASSERT_NE(bubble, nullptr);
        engine::Menu* menu = bubble->GetButtons();
        // The menu exists even in the case without buttons. It is empty then, not null.
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->getChildrenCount(), c.buttons);
        for (engine::Node* child : menu->getChildren()) {
            auto* button = dynamic_cast<SRButton*>(child);
            ASSERT_NE(button, nullptr);
            // A button's position is relative to the menu, so it goes through world space to be
            // measured from the bubble's point.
            const Vec2 centre = bubble->convertToNodeSpace(menu->convertToWorldSpace(button->getPosition()));
            // The upgrade button comes first in the menu. In the castle-only case the first child
            // is the paint button, so the flag has to be checked as well as the place in the list.
            const bool isUpgrade = button->GetSprite() && c.upgrade && child == menu->getChildren().front();
            // Each button keeps its side when the other is absent: a lone paint button stays at
            // +75 and does not move to the middle.
            EXPECT_NEAR(centre.x, isUpgrade ? -75.f : 75.f, 1e-3f);
            EXPECT_NEAR(centre.y, 0.f, 1e-3f);
            EXPECT_FLOAT_EQ(button->getContentSize().width, 68.f);
        }
    }
}

TEST_F(BubblesTest, CastleButtonsAskTheSceneForTheShopAndThePaintPopup) {
    // These singletons serve this test alone and are cleaned up at its end in the reverse order.
    VRNEventManager::Create();
    Settings::Create();
    PNManager::Create();
    RecordingScene* game = widgettest::GameScene::create<RecordingScene>();
    // From here on the recording scene is the running one, so the bubble is added to it and not to
    // the fixture's scene.
    harness.runScene(game);
    auto* castle = reinterpret_cast<CastleEntityDefinition*>(this);
    EntityBubble* bubble = EntityBubble::createForCastle(castle, engine::Color3B(200, 10, 10), engine::Color3B::BLUE,
                                                         true, kCurrencyCoins, 100, 60.f, false);
    bubble->setPosition(512, 384);
    game->addChild(bubble);
    bubble->fadeIn();
    // The taps aim at the final layout. During the pop-in the scale starts at 0.5, where a button
    // stands 37.5 from the point instead of 75.
    frames(14);
    // The upgrade button on the left is pressed first, so the shop request has index 0 and the
    // paint request index 1.
    testsupport::tap(Vec2(512 - 75, 384));
    testsupport::tap(Vec2(512 + 75, 384));
    ASSERT_EQ(game->requests.size(), 2u);
    EXPECT_EQ(game->requests[0].type, kSRPopupTypeVillageShop);
    // Both shop values differ from the defaults in Request (-1 and 0), so they can only have come
    // from a shop payload.
    EXPECT_EQ(game->requests[0].shopMode, 5);
    EXPECT_EQ(game->requests[0].suggested, -1);
    EXPECT_EQ(game->requests[1].type, kSRPopupTypePaint);
    // The castle went in under one type and comes back under another, so the check compares the
    // bare address.
    EXPECT_EQ(game->requests[1].painted, reinterpret_cast<BaseEntity*>(castle));
    // The roof is the first of the two colours given to createForCastle. The second is blue, so
    // mixing them up would fail here.
    EXPECT_EQ(game->requests[1].roof, engine::Color3B(200, 10, 10));
    EXPECT_EQ(bubble->getParent(), game);  // the handlers do not close the bubble
    EXPECT_EQ(record.size(), 2u);          // each press clicked

    // The director swaps scenes when it is next stepped. A step of zero length does that without
    // moving the clock, and the game scene is replaced while the managers still exist.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    harness.step(0.f);
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // Running and replacing scenes may leave this transaction open. It is closed here so that it
    // does not carry over into the next test, and only if it is open.
    if (store->isSceneTransitionTransactionInProgress()) store->finishSceneTransitionTransaction();
    PNManager::Cleanup();
    Settings::Cleanup();
    VRNEventManager::Cleanup();
}

// --- tile-to-resource bubble -----------------------------------------------------------------------

class ResourceBubbleTest : public BubblesTest {
protected:
    // Runs before each test of this fixture. The sprite frames of both atlases are registered here
    // because the bubbles look up their pictures by frame name.
    ResourceBubbleTest() {
        config = Config::Create();
        config->LoadStaticConfigs();
        config->LoadDynamicConfigs();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/puzzles.plist");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/resources.plist");
    }
    // Config goes away after each test, so a test may change a definition, as the first one below
    // does with its resource count.
    ~ResourceBubbleTest() override { Config::Cleanup(); }
    /// A tile kind of the sample world that yields a known resource.
    PuzzleDefinition* tileWithResource(bool yields = true) const {
        // Takes the first tile whose resource lookup succeeds or fails as asked. With yields false
        // it finds a tile whose resource has no definition, and the result is null when no tile
        // fits.
        for (const auto& entry : config->GetPuzzleDefinitions())
            if ((config->GetResourceDefinition(entry.second->GetResource()) != nullptr) == yields) return entry.second;
        return nullptr;
    }
    Config* config = nullptr;
};

TEST_F(ResourceBubbleTest, RefreshShowsTheCountAndFillsTheBar) {
    PuzzleDefinition* tile = tileWithResource();
    ASSERT_NE(tile, nullptr);
    // A known count keeps the expected text and percentage independent of the sample data.
    tile->SetResourceCount(10);
    PuzzleToResourceBubble* bubble = PuzzleToResourceBubble::create(tile);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getContentSize(), Size(267, 97));
    ASSERT_NE(bubble->GetProgressBar(), nullptr);
    // The bar starts empty; only Refresh fills it.
    EXPECT_FLOAT_EQ(bubble->GetProgressBar()->getPercentage(), 0.f);
    // Read back from the tile, so the checks follow the count that the definition really holds.
    // With 10 needed, Refresh(3) shows "3/10" and fills the bar to 300 / 10 = 30 percent.
    const int needed = tile->GetResourceCount();
    bubble->Refresh(3);
    EXPECT_EQ(bubble->GetProgressLabel()->getString(), "3/" + std::to_string(needed));
    EXPECT_FLOAT_EQ(bubble->GetProgressBar()->getPercentage(), 300.f / static_cast<float>(needed));
    // A midpoint on the left edge and a change rate along x alone make the bar grow from left to
    // right at full height.
    EXPECT_EQ(bubble->GetProgressBar()->getMidpoint(), Vec2(0, 0.5f));
    EXPECT_EQ(bubble->GetProgressBar()->getBarChangeRate(), Vec2(1, 0));
    // Centred on the 267 wide panel at 133.5, and 4 below its lower edge.
    EXPECT_EQ(bubble->GetArrow()->getPosition(), Vec2(267.f / 2.f, -4.f));
}

TEST_F(ResourceBubbleTest, TileWithoutAResourceHasPanelAndArrowOnly) {
    PuzzleDefinition* orphan = tileWithResource(false);  // a special tile yields none
    ASSERT_NE(orphan, nullptr);
    PuzzleToResourceBubble* bubble = PuzzleToResourceBubble::create(orphan);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getChildrenCount(), 1u);
    // The bar is missing altogether, not merely empty, so Refresh has to check for null before it
    // touches it.
    EXPECT_EQ(bubble->GetProgressBar(), nullptr);
    bubble->Refresh(3);  // there is no bar or text to touch
    // Without a tile there is no bubble at all, so callers have to check the result.
    EXPECT_EQ(PuzzleToResourceBubble::create(nullptr), nullptr);
}

TEST_F(BubblesTest, TextFormAndTheArrowsLeftStop) {
    // Two empty texts leave nothing to show, and the factory returns null.
    EXPECT_EQ(PuzzleToResourceBubble::create(std::string(), std::string()), nullptr);
    PuzzleToResourceBubble* bubble = PuzzleToResourceBubble::create("hold_t", "");
    ASSERT_NE(bubble, nullptr);
    bubble->Refresh(5);  // ignored
    EXPECT_EQ(bubble->GetProgressLabel(), nullptr);
    engine::Sprite* arrow = bubble->GetArrow();
    const float start = arrow->getPositionX();
    // The argument is an offset from the arrow's present place, not a position.
    bubble->MoveArrowIndicatorInX(40.f);
    EXPECT_FLOAT_EQ(arrow->getPositionX(), start + 40.f);
    bubble->MoveArrowIndicatorInX(-10000.f);
    // The left stop is half the arrow's width plus 10, so an arrow 30 wide stops at x = 25.
    EXPECT_FLOAT_EQ(arrow->getPositionX(), arrow->getContentSize().width / 2.f + 10.f);
    bubble->MoveArrowIndicatorInX(10000.f);
    // There is no stop on the right: from 25 the arrow goes on to 10025. The move also starts at
    // the stop, so the part of the earlier offset that was cut off is not remembered.
    EXPECT_FLOAT_EQ(arrow->getPositionX(), arrow->getContentSize().width / 2.f + 10.f + 10000.f);
}

// --- speech cloud ----------------------------------------------------------------------------------

TEST_F(BubblesTest, SpeechCloudSizes) {
    // Corner 24 x 24, edge 16 x 24, middle 16 x 16, tail corner 40 x 44.
    SpeechBubble* smallest = SpeechBubble::create(Size(0, 0), kSpeechBubbleTypeTutorial);
    ASSERT_NE(smallest, nullptr);
    // A size of zero is raised to the least the pieces allow: one corner, the tail corner and a
    // single middle piece, which makes 80 x 84.
    EXPECT_EQ(smallest->getContentSize(), Size(24 + 40 + 16, 24 + 44 + 16));
    // At the least size the gap is exactly one piece of 16, so nothing is stretched.
    EXPECT_FLOAT_EQ(smallest->GetTop()->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(smallest->GetMiddle()->getScaleY(), 1.f);

    SpeechBubble* fitted = SpeechBubble::createWithContentSize(Size(300, 100), kSpeechBubbleTypeDialog);
    ASSERT_NE(fitted, nullptr);
    // The cloud adds 73 to the content's width and 56 to its height.
    EXPECT_EQ(fitted->getContentSize(), Size(373, 156));
    // The edge fills what the corners leave free: 373 - 40 - 24 = 309, and 309 / 16 gives a scale
    // of 19.3125.
    EXPECT_FLOAT_EQ(fitted->GetTop()->getScaleX(), (373.f - 40.f - 24.f) / 16.f);
    // The left side is the edge piece turned by 90 degrees, so its x scale covers the height: 156
    // - 44 - 24 = 88, and 88 / 16 = 5.5.
    EXPECT_FLOAT_EQ(fitted->GetLeft()->getScaleX(), (156.f - 44.f - 24.f) / 16.f);
    EXPECT_FLOAT_EQ(fitted->GetLeft()->getRotation(), -90.f);
    EXPECT_EQ(fitted->GetLeft()->getPosition(), Vec2(16, 44));
    const Vec2 centre = fitted->getContentCenter();
    // The centre is that of the area between the corners, not of the whole cloud. Here it is
    // (194.5, 88), while half the size would be (186.5, 78), because the tail corner is larger
    // than the others.
    EXPECT_NEAR(centre.x, 40.f + (373.f - 64.f) / 2.f, 1e-3f);
    EXPECT_NEAR(centre.y, 44.f + (156.f - 68.f) / 2.f, 1e-3f);

    // The factory turns down a type it does not know and returns null, even though the size is
    // valid.
    EXPECT_EQ(SpeechBubble::create(Size(100, 100), static_cast<SpeechBubbleType>(0)), nullptr);
    EXPECT_EQ(SpeechBubble::create(Size(100, 100), static_cast<SpeechBubbleType>(3)), nullptr);
}

// --- pictures --------------------------------------------------------------------------------------

TEST_F(BubblesTest, PictureOfEveryVariant) {
    engine::Node* root = engine::Node::create();
    // Entity bubbles start hidden, and no fadeIn runs here. Making them visible directly draws
    // them at full scale without stepping any frames.
    auto place = [&](engine::Node* node, float x, float y) {
        node->setPosition(x, y);
        root->addChild(node);
        if (auto* bubble = dynamic_cast<EntityBubble*>(node)) bubble->setVisible(true);
    };
    // Kept in a variable because its box is probed in the finished picture.
    EntityBubble* above = EntityBubble::create(
        "Stone mill", "Grinds the grain of the fields into flour for the bakery, two sacks at a time.", false);
    place(above, 180, 560);
    place(EntityBubble::create("Coins", engine::Sprite::createWithSpriteFrameName("gui_coins.png"), true), 520, 740);
    place(EntityBubble::createForBonusDrop(kCurrencyCoins, 120, 95.f, false), 820, 560);
    place(EntityBubble::createForCastle(reinterpret_cast<CastleEntityDefinition*>(this), engine::Color3B::RED,
                                        engine::Color3B::BLUE, true, kCurrencyRunes, 3, 3600.f, false),
          200, 250);
    PuzzleToResourceBubble* text = PuzzleToResourceBubble::create("hold_t", "t_bonus_village");
    place(text, 460, 200);
    SpeechBubble* cloud = SpeechBubble::createWithContentSize(Size(220, 80), kSpeechBubbleTypeTutorial);
    place(cloud, 700, 120);
    auto renderer = testsupport::screenshotNode(root, 1024, 768, "ui_bubbles", engine::Color4B(30, 40, 60, 255));
    // The first bubble's box shows its light centre fill in its middle.
    const Vec2 boxCentre = root->convertToNodeSpace(boxOf(above)->convertToWorldSpace(
        Vec2(boxOf(above)->getContentSize().width / 2.f, boxOf(above)->getContentSize().height / 2.f)));
    EXPECT_TRUE(
        testsupport::showsFrame(renderer->readPixel(int(boxCentre.x), int(boxCentre.y)), "bonustime_tooltip_04.png"));
    // The cloud's middle fill at its content centre.
    const Vec2 middle = cloud->getContentCenter() + cloud->getPosition();
    // The cloud hangs directly under the root, so adding its position to its content centre is
    // enough. The box above lies deeper in the tree and had to go through world space.
    EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(int(middle.x), int(middle.y)), "tutorial_cloud_03.png", 0));
}

}  // namespace
