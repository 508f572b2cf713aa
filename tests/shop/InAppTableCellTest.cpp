// The store rows: the price button's content by store state, the sale and best looks, the
// description fitting, the one-time offer's sizes, the reward bubbles and the confirmation layout.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "data/InAppDefinition.h"
#include "engine/anim/AnimationNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/LogCapture.h"
#include "shop/InAppEvents.h"
#include "shop/InAppTableCell.h"
#include "shop/ShopTestSupport.h"
#include "ui/EntityBubble.h"
#include "ui/SRScaleBar.h"

namespace {

using engine::Size;
using engine::Vec2;
using namespace shoptest;

// The expected positions below repeat this 366 by 144 as literals, so a change here has to be
// carried into them. The button's middle, for example, is expected at 366 - 8 - 91 = 267.
constexpr Size kCell(366.f, 144.f);

/// Every label's text under the node, depth first.
void CollectTexts(engine::Node* node, std::vector<std::string>* texts) {
    // A label's own text comes before those of its children, and siblings follow the order of
    // getChildren(). The tests that compare whole text lists therefore also pin the order in which
    // labels were added.
    if (auto* label = dynamic_cast<engine::Label*>(node)) texts->push_back(label->getString());
    for (engine::Node* child : node->getChildren()) CollectTexts(child, texts);
}
// A null node gives an empty list, the same answer as a node without labels. Where a test expects
// no texts, it has to establish by another check that the node exists.
std::vector<std::string> Texts(engine::Node* node) {
    std::vector<std::string> texts;
    if (node) CollectTexts(node, &texts);
    return texts;
}
// A label has to match as a whole: "1" is not found in a row that only shows "1000".
bool Shows(engine::Node* node, const std::string& text) {
    for (const std::string& t : Texts(node))
        if (t == text) return true;
    return false;
}
// Searches depth first and returns the first node of type T, the start node included. Null in
// gives null out, so a missing node reads as "not found".
template <typename T>
T* Find(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (engine::Node* child : node->getChildren())
        if (T* found = Find<T>(child)) return found;
    return nullptr;
}
// Compares the sprite's frame with the one the cache holds under the name. A null node or one that
// is not a sprite fails the cast and counts as false.
bool IsFrame(engine::Node* node, const char* frame) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
}

// Fixture for the row tests. Rows go on a scene at a fixed offset, so a handler that mixes up row
// space and scene space misses its target. The point helpers turn positions inside a row into the
// points that the touch handlers are given.
class InAppRows : public ShopTest {
protected:
    void SetUp() override {
        // The base has to run first, because the unlock on the next line works on the config
        // inherited from it.
        ShopTest::SetUp();
        mpConfig->UnlockInAppsForVillageID(3);  // village 3 has every sample offer, the coin sale too
    }
    // Hands out the config's own entry, not a copy. A test that writes to it changes what rows
    // made later in the same test will show, which the sale test uses.
    InAppDefinition* Entry(int id) const { return mpConfig->GetInAppsDefinition(id); }
    /// Added to the scene at (100, 100): touches are given in the scene's space.
    template <typename Cell>
    Cell* Add(Cell* cell) {
        // A refused row is passed on as null, so that the calling test reports it through its own
        // assertion and does not crash here.
        if (!cell) return nullptr;
        cell->setPosition(100.f, 100.f);
        mpScene->addChild(cell);
        return cell;
    }
    // Builds the plain row variant; tests of the bundle, non-reward and one-time offer rows call
    // their own create().
    InAppTableCell* Row(int id, InAppStoreState state) {
        return Add(InAppTableCell::create(Entry(id), kCell, state, 1.f, kFontConfigRegular30, nullptr));
    }
    /// The middle of a reward picture in the scene's space.
    Vec2 RewardPoint(InAppTableCell* cell, int index) const {
        // Rewards are found by tag, REWARD_TAG for the first and counting up from there. There is
        // no null check, so the index has to be one that the row really made.
        engine::Node* reward = cell->GetRewardsContainer()->getChildByTag(InAppTableCell::REWARD_TAG + index);
        const Size size = reward->getContentSize();
        return reward->convertToWorldSpace(Vec2(size.width / 2.f, size.height / 2.f));
    }
    // The button's position is in the row's space, so the row itself has to do the conversion.
    Vec2 ButtonPoint(InAppTableCell* cell) const { return cell->convertToWorldSpace(cell->GetButton()->getPosition()); }
};

// Builds a new row for each case and reads back colour, content position, texts and icon.
TEST_F(InAppRows, TheButtonShowsWhatTheStoreStateAllows) {
    struct Case {
        int id;
        InAppStoreState state;
        const char* text;  ///< null: the loading animation; "": no content
        ButtonBGColor color;
        bool runeIcon;
    };
    // Entry 1 runs through four states: animation while connecting, "Buy" after a failure, and the
    // price in the ready and available states. Its colour stays the same throughout, as does that
    // of entry 3, so the colour follows the entry and not the store state.
    const Case cases[] = {
        {1, kInAppStoreStateConnecting, nullptr, kButtonBGColor2, false},
        {3, kInAppStoreStateConnecting, nullptr, kButtonBGColor1, false},  // no store product
        {1, kInAppStoreStateFailed, "Buy", kButtonBGColor2, false},
        {1, kInAppStoreStateReady, "0.99 $", kButtonBGColor2, false},
        {1, kInAppStoreStateAvailable, "0.99 $", kButtonBGColor2, false},
        {3, kInAppStoreStateReady, "10", kButtonBGColor1, true},
        {22, kInAppStoreStateReady, "Free", kButtonBGColor6, false},  // kinds 5 to 9 localise the price
        {21, kInAppStoreStateReady, "0", kButtonBGColor10, false},
        {20, kInAppStoreStateReady, "0", kButtonBGColor2, false},
        {36, kInAppStoreStateReady, "1.49 $", kButtonBGColor3, false},
        {2, kInAppStoreStateReady, "4.99 $", kButtonBGColor8, false},
    };
    for (const Case& c : cases) {
        // Checked before the row is made, since create() answers a null entry with null and the
        // failure would then look like a fault of the row.
        ASSERT_NE(Entry(c.id), nullptr) << c.id;
        InAppTableCell* cell = Row(c.id, c.state);
        ASSERT_NE(cell, nullptr) << c.id;
        EXPECT_EQ(cell->GetButtonColor(), c.color) << c.id;
        engine::Node* content = cell->GetButtonContent();
        ASSERT_NE(content, nullptr) << c.id;
        // The content is centred across the button at height 31 whether it is an animation, a text
        // or a price with an icon.
        EXPECT_EQ(content->getPosition(), Vec2(InAppTableCell::BUTTON_SIZE.width / 2.f, 31.f)) << c.id;
        auto* loading = Find<engine::AnimationNode>(content);
        // The loading case ends here, as the checks after this block are about text and a rune
        // icon. The section name and the looping flag are checked too, since a still or wrong
        // section would pass a test for the file alone.
        if (!c.text) {
            ASSERT_NE(loading, nullptr) << c.id;
            EXPECT_NE(loading->getFilePath().find("loading_01.sam"), std::string::npos);
            EXPECT_EQ(loading->getCurrentSectionName(), "01");
            EXPECT_TRUE(loading->isLooping());
            EXPECT_TRUE(Texts(content).empty());
            continue;
        }
        EXPECT_EQ(loading, nullptr) << c.id;
        // Comparing the whole list also catches a stray second label, for instance one left from
        // another state.
        EXPECT_EQ(Texts(content), std::vector<std::string>{c.text}) << c.id;
        bool rune = false;
        // Only direct children of the content are looked at, so the icon has to sit beside the
        // label and not inside it.
        for (engine::Node* child : content->getChildren()) rune = rune || IsFrame(child, "gui_rune_02.png");
        EXPECT_EQ(rune, c.runeIcon) << c.id;
    }
    // The confirmation layout has no button at all.
    InAppTableCell* confirmation = Row(1, kInAppStoreStateConfirmation);
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->GetButton(), nullptr);
    // The point is where the button's middle would be in a normal row: 366 - 8 - 91 = 267 across
    // and 31 + 8 = 39 up, plus the row's offset of 100, which gives (367, 139).
    EXPECT_FALSE(confirmation->IsButtonClicked(Vec2(100.f + 366.f - 99.f, 139.f)));
    EXPECT_FALSE(confirmation->onTouchBegan(Vec2(100.f + 366.f - 99.f, 139.f)));
}

TEST_F(InAppRows, ABoughtNonConsumableCannotBeBoughtAgain) {
    // The unbought pass has to come first: the purchase is registered in the profile and nothing
    // in the loop takes it back.
    for (bool bought : {false, true}) {
        if (bought) Profile::GetInstance()->RegisterNonConsumableIAPPurchase(10);
        // The row is made after the registration, so it shows what a shop opened after the
        // purchase would show. The row of the first pass stays on the scene, but touches are
        // handed straight to one cell, so the overlap does no harm.
        auto* cell = Add(InAppTableNonRewardCell::create(Entry(10), kCell, kInAppStoreStateReady, 1.f,
                                                         kFontConfigRegular30, nullptr));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->IsBoughtNonConsumable(), bought);
        EXPECT_EQ(cell->GetButtonColor(), bought ? kButtonBGColor5 : kButtonBGColor2);
        EXPECT_EQ(Texts(cell->GetButtonContent()), std::vector<std::string>{bought ? "Bought" : "1.99 $"});
        const Vec2 button = ButtonPoint(cell);
        // The hit test still answers true for a bought item. It is onTouchBegan that refuses the
        // press, so the two answers must not be taken for one another.
        EXPECT_TRUE(cell->IsButtonClicked(button));
        EXPECT_EQ(cell->onTouchBegan(button), !bought);
        // An accepted press shrinks the button to 0.9 and the release brings it back to 1. A
        // refused press must leave the scale alone, or the button would look pressed.
        EXPECT_FLOAT_EQ(cell->GetButton()->getScale(), bought ? 1.f : 0.9f);
        EXPECT_EQ(cell->onTouchEnded(button), !bought);
        EXPECT_FLOAT_EQ(cell->GetButton()->getScale(), 1.f);
        // Next to the button: no press.
        EXPECT_FALSE(cell->onTouchBegan(button + Vec2(0.f, 40.f)));
        EXPECT_FALSE(cell->onTouchEnded(button + Vec2(0.f, 40.f)));
    }
}

TEST_F(InAppRows, ASaleShowsItsPercentAndTheFormerPriceOnceTheStoreIsReady) {
    // The badge and the price drop node are expected in all four states; the starting state
    // decides only whether the drop is visible.
    for (InAppStoreState state :
         {kInAppStoreStateReady, kInAppStoreStateAvailable, kInAppStoreStateConnecting, kInAppStoreStateFailed}) {
        InAppTableCell* cell = Row(36, state);
        ASSERT_NE(cell, nullptr);
        engine::Node* badge = cell->GetBadge();
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(IsFrame(badge, "store_badge_ico_01.png"));
        EXPECT_EQ(Texts(badge), (std::vector<std::string>{"30%", "SALE"}));
        const Size badgeSize = badge->getContentSize();
        // Measured from the badge's middle, its left edge lies 12 outside the row and its top 16
        // above it, at 144 + 16 = 160.
        EXPECT_EQ(badge->getPosition(), Vec2(badgeSize.width / 2.f - 12.f, 144.f - badgeSize.height / 2.f + 16.f));
        engine::Node* drop = cell->GetPriceDrop();
        ASSERT_NE(drop, nullptr);
        EXPECT_FLOAT_EQ(drop->getRotation(), -12.f);
        EXPECT_TRUE(Shows(drop, "1.99 $")) << "the price of entry 23";
        const bool ready = state == kInAppStoreStateReady || state == kInAppStoreStateAvailable;
        EXPECT_EQ(cell->IsPriceDropShown(), ready);
        // Position plus width is always 366 - 8 - 182 + 25 = 201. The button's left edge is at
        // 176, so the drop reaches 25 over it however wide the price text is.
        EXPECT_EQ(drop->getPosition(), Vec2(366.f - 8.f - 182.f + 25.f - drop->getContentSize().width, 39.f - 34.f));
        // From here on the same row is switched instead of built anew. Reaching the ready state
        // must reveal a drop that started hidden and replace the content by the price.
        cell->ChangeCellState(kInAppStoreStateReady);
        EXPECT_TRUE(cell->IsPriceDropShown());
        EXPECT_EQ(Texts(cell->GetButtonContent()), std::vector<std::string>{"1.49 $"});
        cell->ChangeCellState(kInAppStoreStateConnecting);
        EXPECT_TRUE(cell->IsPriceDropShown()) << "once shown it stays";
        EXPECT_NE(Find<engine::AnimationNode>(cell->GetButtonContent()), nullptr);
        // Two state changes have happened by now. Had a change added its content without removing
        // the old one, the count would have grown past 2.
        EXPECT_EQ(cell->GetButton()->getChildren().size(), 2u) << "one content besides the bar's batch";
    }
    // A former entry that does not exist: no price drop, and a line that names both.
    testsupport::LogCapture log;
    // Written into the shared entry after the loop, so the rows above still saw the real former
    // price. The row has to be created after this line to pick up 999.
    Entry(36)->miOriginalPrice = 999;
    InAppTableCell* orphan = Row(36, kInAppStoreStateReady);
    // A bad former entry costs the row its price drop, not its existence.
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->GetPriceDrop(), nullptr);
    EXPECT_TRUE(log.contains("in-app 36 on sale names no former entry 999")) << log.all();
}

// The two looks exclude one another here: entry 3 has a badge and no best node, entry 2 a best
// node and no badge.
TEST_F(InAppRows, PopularAndBestOffersHaveTheirOwnLooks) {
    InAppTableCell* popular = Row(3, kInAppStoreStateReady);
    ASSERT_NE(popular, nullptr);
    EXPECT_TRUE(IsFrame(popular->GetBadge(), "store_badge_ico_02.png"));
    // The popular badge is a picture alone, unlike the sale badge with its two labels.
    EXPECT_TRUE(Texts(popular->GetBadge()).empty());
    EXPECT_EQ(popular->GetPriceDrop(), nullptr);
    EXPECT_EQ(popular->GetBestNode(), nullptr);
    InAppTableCell* best = Row(2, kInAppStoreStateReady);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->GetBadge(), nullptr);
    ASSERT_NE(best->GetBestNode(), nullptr);
    EXPECT_EQ(best->GetBestNode()->getPosition(), Vec2(0.f, 0.f));
    // Glow and texts over the button.
    ASSERT_NE(best->GetGlow(), nullptr);
    // The glow shares the button's column at x = 267 and sits at 0.66 of the row's height, 95.04
    // for 144.
    EXPECT_EQ(best->GetGlow()->getPosition(), Vec2(366.f - 8.f - 91.f, 0.66f * 144.f));
    EXPECT_FLOAT_EQ(best->GetGlow()->getScale(), 4.f);
    // An opacity of 178 out of 255 is about 70 percent.
    EXPECT_EQ(best->GetGlow()->getOpacity(), 178);
    EXPECT_EQ(best->GetAmountLabel()->getString(), "60");
    EXPECT_EQ(best->GetDescriptionLabel()->getString(), "A pouch of runes");
    EXPECT_EQ(best->GetButton()->getPosition(), Vec2(366.f - 8.f - 91.f, 31.f + 8.f));
    // Children in drawing order: frame, glow, amount, description, rewards, best node, button.
    const auto& children = best->getChildren();
    // Guards the indexing below, whose highest index is 6. The order matters because later
    // children are drawn over earlier ones: the glow must stay behind the amount and the
    // description, and the button in front of the best node.
    ASSERT_GE(children.size(), 7u);
    EXPECT_EQ(children[1], best->GetGlow());
    EXPECT_EQ(children[2], best->GetAmountLabel());
    EXPECT_EQ(children[3], best->GetDescriptionLabel());
    EXPECT_EQ(children[4], best->GetRewardsContainer());
    EXPECT_EQ(children[5], best->GetBestNode());
    EXPECT_EQ(children[6], best->GetButton());
}

TEST_F(InAppRows, ALongDescriptionStepsItsFontDownAndStopsAtTheSmallest) {
    const std::string text =
        "a long description of an offer that goes on and on about coins, runes, tools and time, far longer "
        "than a store row was ever meant to hold";
    // Measures the text wrapped at the button's width, the same width the row is expected to wrap
    // at. The cases are thus built from real font metrics and not from fixed numbers.
    auto heightIn = [&](FontConfigType font) {
        engine::Label* label = LocalisationManager::GetInstance()->CreateLabel(
            text, font, engine::TextHAlignment::CENTER, static_cast<int>(InAppTableCell::BUTTON_SIZE.width));
        return label->getContentSize().height;
    };
    const float button = InAppTableCell::BUTTON_SIZE.height;
    struct Case {
        float room;
        FontConfigType reached;
        bool logged;
    };
    // Each of the first four rooms is one unit higher than the text in the named font, so that
    // font is the first to fit on the way down from 30. The last room is one unit too low even for
    // the smallest, which is then kept and logged.
    const Case cases[] = {
        {heightIn(kFontConfigRegular30) + 1.f, kFontConfigRegular30, false},
        {heightIn(kFontConfigRegular24) + 1.f, kFontConfigRegular24, false},
        {heightIn(kFontConfigRegular20) + 1.f, kFontConfigRegular20, false},
        {heightIn(kFontConfigRegular18) + 1.f, kFontConfigRegular18, false},
        {heightIn(kFontConfigRegular18) - 1.f, kFontConfigRegular18, true},
    };
    // The table needs strictly falling heights. If two fonts measured the same, the text would
    // already fit in the larger one and the case for the smaller could never be reached.
    ASSERT_GT(heightIn(kFontConfigRegular30), heightIn(kFontConfigRegular24));
    ASSERT_GT(heightIn(kFontConfigRegular24), heightIn(kFontConfigRegular20));
    ASSERT_GT(heightIn(kFontConfigRegular20), heightIn(kFontConfigRegular18));
    for (const Case& c : cases) {
        InAppDefinition offer(77, kInAppModeNonConsumable, 0, {}, 0, {{1, 1, 1}}, "1.99 $", -1, "", true, true, false,
                              false, text, {"gui_package_01.png"}, {}, "", "", "");
        testsupport::LogCapture log;
        // The row is made as high as the button plus the wanted room, because the description gets
        // what the button leaves over. The capture is set up before this call, as the fitting and
        // its log line happen during creation.
        InAppTableCell* cell = InAppTableCell::create(&offer, Size(366.f, button + c.room), kInAppStoreStateReady, 1.f,
                                                      kFontConfigRegular30, nullptr);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetDescriptionFont(), c.reached) << c.room;
        // Checked in both directions: the line has to appear when nothing fits and must stay away
        // when some font does.
        EXPECT_EQ(log.contains("the description of in-app 77 is too large even in font 0"), c.logged) << log.all();
    }
}

TEST_F(InAppRows, TheOneTimeOfferSizesItselfByItsPictures) {
    struct Case {
        int id;
        Size size;
        int rewards;
    };
    // The reward count takes in main pictures and free tools, since both are tagged in one run:
    // entry 202 has one picture and two tools, so tags 0, 1 and 2.
    const Case cases[] = {
        {202, {376.f, 350.f}, 3},  // one picture, two free tools
        {203, {475.f, 350.f}, 4},  // one picture, three free tools
        {201, {475.f, 350.f}, 2},  // two pictures
    };
    for (const Case& c : cases) {
        auto* cell = Add(
            InAppTablePrivateOfferCell::create(Entry(c.id), kInAppStoreStateReady, 1.f, kFontConfigRegular30, nullptr));
        ASSERT_NE(cell, nullptr) << c.id;
        EXPECT_EQ(cell->getContentSize(), c.size) << c.id;
        engine::Node* rewards = cell->GetRewardsContainer();
        for (int i = 0; i < c.rewards; ++i)
            EXPECT_NE(rewards->getChildByTag(InAppTableCell::REWARD_TAG + i), nullptr) << c.id << " " << i;
        // The tag after the last must be free, which makes the count exact and not just a minimum.
        EXPECT_EQ(rewards->getChildByTag(InAppTableCell::REWARD_TAG + c.rewards), nullptr) << c.id;
        const bool tools = !Entry(c.id)->mvBonusPng.empty();
        EXPECT_EQ(Shows(rewards, "Free tools"), tools) << c.id;
        engine::Node* main = rewards->getChildByTag(InAppTableCell::REWARD_TAG);
        // The main band sits over the tools' band, the button on its level.
        if (tools) {
            // In the entries with tools there is one main picture, so tag 1 is the first tool.
            engine::Node* tool = rewards->getChildByTag(InAppTableCell::REWARD_TAG + 1);
            EXPECT_FLOAT_EQ(tool->getPositionY(), 17.f);
            // The tools' band starts at 17. The main band has to begin above its top by more than
            // 12, so the two never touch.
            EXPECT_GT(main->getPositionY(), 17.f + tool->getContentSize().height + 12.f);
        } else {
            EXPECT_FLOAT_EQ(main->getPositionY(), 17.f);
        }
        EXPECT_FLOAT_EQ(cell->GetButton()->getPositionY(), main->getPositionY() + 31.f) << c.id;
        // The first picture has to end before the button's column. At a width of 376 that leaves
        // 376 - 8 - 182 = 186.
        EXPECT_LE(main->getPositionX() + main->getContentSize().width, c.size.width - 8.f - 182.f) << c.id;
        // For the width of 376 this is x = 277 and y = 0.86 * 350 = 301.
        EXPECT_EQ(cell->GetDescriptionLabel()->getPosition(), Vec2(c.size.width - 8.f - 91.f, 0.86f * 350.f));
    }
}

TEST_F(InAppRows, ARowWithoutWhatItsVariantNeedsIsNotMade) {
    // Builds entries that differ only in kind, bonuses and pictures, so a refusal can only come
    // from one of these three.
    auto entry = [](InAppMode mode, std::vector<BonusDesc> bonuses, std::vector<std::string> pictures) {
        return InAppDefinition(5, mode, 0, {}, 0, std::move(bonuses), "1", -1, "", true, true, false, false, "d",
                               std::move(pictures), {}, "", "", "");
    };
    InAppDefinition noBonus = entry(kInAppModeCurrencyPack, {}, {"gui_coins.png"});
    InAppDefinition noPicture = entry(kInAppModeCurrencyPack, {{1, 5, 1}}, {});
    InAppDefinition bundle = entry(kInAppModeDailyBundle, {{1, 5, 1}}, {});
    InAppDefinition offer = entry(kInAppModeBundlePurchase, {{1, 5, 1}}, {});
    InAppDefinition unlock = entry(kInAppModeNonConsumable, {}, {});
    // Both layouts are tried, because missing data has to refuse the row whether or not it would
    // get a button.
    for (InAppStoreState state : {kInAppStoreStateReady, kInAppStoreStateConfirmation}) {
        EXPECT_EQ(InAppTableCell::create(&noBonus, kCell, state, 1.f, kFontConfigRegular30, nullptr), nullptr);
        EXPECT_EQ(InAppTableCell::create(&noPicture, kCell, state, 1.f, kFontConfigRegular30, nullptr), nullptr);
        EXPECT_EQ(InAppTableBundleCell::create(&bundle, kCell, state, 1.f, kFontConfigRegular30, nullptr), nullptr);
        EXPECT_EQ(InAppTablePrivateOfferCell::create(&offer, state, 1.f, kFontConfigRegular30, nullptr), nullptr);
        EXPECT_EQ(InAppTableNonRewardCell::create(&unlock, kCell, state, 1.f, kFontConfigRegular30, nullptr), nullptr);
    }
    // A null entry is refused in the same way as an incomplete one, with null and no crash.
    EXPECT_EQ(InAppTableCell::create(nullptr, kCell, kInAppStoreStateReady, 1.f, kFontConfigRegular30, nullptr),
              nullptr);
    // A non-reward row needs a picture but no bonus.
    InAppDefinition picture = entry(kInAppModeNonConsumable, {}, {"gui_package_01.png"});
    EXPECT_NE(
        InAppTableNonRewardCell::create(&picture, kCell, kInAppStoreStateReady, 1.f, kFontConfigRegular30, nullptr),
        nullptr);
}

TEST_F(InAppRows, ARewardTouchOpensItsBubbleOnTopAndANewOneOrTheTimeClosesIt) {
    // Counts the hide events. Opening a bubble sends one, and that is how a bubble already open
    // elsewhere gets closed.
    Heard heard({kVRNEventHideInAppBubbles});
    auto* offer =
        Add(InAppTablePrivateOfferCell::create(Entry(202), kInAppStoreStateReady, 1.f, kFontConfigRegular30, nullptr));
    ASSERT_NE(offer, nullptr);
    EntityDefinition* rake = Entity(1003);
    ASSERT_NE(rake, nullptr);
    struct Case {
        int reward;
        std::string name;
        std::string text;
    };
    LocalisationManager* texts = LocalisationManager::GetInstance();
    const Case cases[] = {
        {0, texts->GetValue("p_rune"), texts->GetValue("p_rune_desc")},
        {1, texts->GetValue(rake->msName), texts->GetValue(rake->msName + "_desc")},
    };
    EntityBubble* previous = nullptr;
    for (const Case& c : cases) {
        const int before = heard.Count(kVRNEventHideInAppBubbles);
        // The answer is false because no button was pressed; the bubble opens all the same, so
        // callers must not read false as "nothing happened".
        EXPECT_FALSE(offer->onTouchEnded(RewardPoint(offer, c.reward)));
        EntityBubble* bubble = offer->GetBubble();
        ASSERT_NE(bubble, nullptr) << c.reward;
        EXPECT_EQ(heard.Count(kVRNEventHideInAppBubbles), before + 1);
        // The bubble hangs on the scene and not on the row, with the highest possible z-order, so
        // that no neighbouring row can cover it. The price is that the row has to remove it
        // itself.
        EXPECT_EQ(bubble->getParent(), mpScene);
        EXPECT_EQ(bubble->getLocalZOrder(), INT_MAX);
        EXPECT_EQ(bubble->getPosition(), RewardPoint(offer, c.reward));
        EXPECT_EQ(Texts(bubble), (std::vector<std::string>{c.name, c.text})) << c.reward;
        EXPECT_NE(bubble, previous);
        previous = bubble;
    }
    EXPECT_EQ(texts->GetValue("p_rune"), "Runes");
    // The bubble before was closed: only the newest is on the scene once the fade ends.
    harness.runFor(0.5f);
    // Counted over the scene's children, since the offer only knows its newest bubble and would
    // not reveal an old one left behind.
    int bubbles = 0;
    for (engine::Node* child : mpScene->getChildren()) bubbles += dynamic_cast<EntityBubble*>(child) != nullptr;
    EXPECT_EQ(bubbles, 1);
    // Together with the half second above this makes 3.2 s, just past the bubble's 3 s. The offer
    // forgets the bubble when its time is up, while the node may still be fading, hence another
    // half second before the scene is searched.
    harness.runFor(2.7f);
    EXPECT_EQ(offer->GetBubble(), nullptr) << "gone after 3 s";
    harness.runFor(0.5f);
    for (engine::Node* child : mpScene->getChildren()) EXPECT_EQ(dynamic_cast<EntityBubble*>(child), nullptr);

    // 264 from anywhere closes it.
    offer->onTouchEnded(RewardPoint(offer, 2));
    ASSERT_NE(offer->GetBubble(), nullptr);
    // The event works at once: the offer lets go of its bubble without a frame in between.
    sendEvent(new VRNEventHideInAppBubbles());
    EXPECT_EQ(offer->GetBubble(), nullptr);
}

TEST_F(InAppRows, ARowThatGoesTakesItsBubbleAlong) {
    InAppTableCell* row = Row(1, kInAppStoreStateReady);
    ASSERT_NE(row, nullptr);
    row->onTouchEnded(RewardPoint(row, 0));
    EntityBubble* bubble = row->GetBubble();
    ASSERT_NE(bubble, nullptr);
    // Keeps the node alive after it leaves the scene, so its final state can be read below. It is
    // paired with the release() at the end of this part.
    bubble->retain();
    row->removeFromParentAndCleanup(true);
    EXPECT_EQ(row->GetBubble(), nullptr);
    harness.runFor(0.5f);
    // Half a second is enough for the closing fade. Afterwards the bubble has to be hidden and
    // without a parent, even though the row that opened it is gone.
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_EQ(bubble->getParent(), nullptr);
    bubble->release();
    // A scene that goes with a row and its open bubble in it.
    InAppTableCell* other = Row(1, kInAppStoreStateReady);
    ASSERT_NE(other, nullptr);
    other->onTouchEnded(RewardPoint(other, 0));
    ASSERT_NE(other->GetBubble(), nullptr);
    // Here row and bubble go down together with their scene, in whatever order it drops its
    // children. Nothing is asserted: the case passes if the following frames run through.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    harness.step();
    harness.step();
}

TEST_F(InAppRows, CoinsAndRewardsBeyondTheBonusesOpenNoBubble) {
    Heard heard({kVRNEventHideInAppBubbles});
    InAppTableCell* coins = Row(23, kInAppStoreStateReady);
    ASSERT_NE(coins, nullptr);
    // Entry 23 has a reward picture, but its bonus is coins, which have no bubble.
    coins->onTouchEnded(RewardPoint(coins, 0));
    EXPECT_EQ(coins->GetBubble(), nullptr);
    // Two pictures, one bonus: the second picture has nothing to tell.
    InAppDefinition bundle(8, kInAppModeDailyBundle, 0, {}, 0, {{2, 5, 1}}, "1", -1, "", true, true, false, false, "d",
                           {"gui_runes_pack_01.png", "tool_rake.png"}, {}, "", "", "");
    auto* cell = Add(InAppTableBundleCell::create(&bundle, Size(739.f, 144.f), kInAppStoreStateReady, 1.f,
                                                  kFontConfigRegular30, nullptr));
    ASSERT_NE(cell, nullptr);
    // Index 1 is past the end of a bonus list with one element, so the lookup has to stop before
    // reading it.
    cell->onTouchEnded(RewardPoint(cell, 1));
    EXPECT_EQ(cell->GetBubble(), nullptr);
    // The touches without an answer must not send the hide event either, or they would close a
    // bubble opened by another row.
    EXPECT_EQ(heard.Count(kVRNEventHideInAppBubbles), 0);
    // The first picture of the same row does open one, which shows that the refusal above came
    // from the missing bonus and not from the row.
    cell->onTouchEnded(RewardPoint(cell, 0));
    EXPECT_NE(cell->GetBubble(), nullptr);
    // A touch between the rewards opens none.
    sendEvent(new VRNEventHideInAppBubbles());
    // The bubble from before is closed first, otherwise GetBubble() would still return it. The
    // point (5, 5) lies in the row's corner, outside the pictures.
    cell->onTouchEnded(cell->convertToWorldSpace(Vec2(5.f, 5.f)));
    EXPECT_EQ(cell->GetBubble(), nullptr);
}

TEST_F(InAppRows, ADescribedBonusNamesItselfByTheEntrysDescription) {
    InAppTableCell* chest = Row(33, kInAppStoreStateReady);
    ASSERT_NE(chest, nullptr);
    chest->onTouchEnded(RewardPoint(chest, 0));
    ASSERT_NE(chest->GetBubble(), nullptr);
    // Title and text come from the shop entry here, whereas a free tool takes both from its
    // entity's name.
    EXPECT_EQ(Texts(chest->GetBubble()),
              (std::vector<std::string>{"Tool chest", "Your tool shelf holds twice as many tools."}));
}

TEST_F(InAppRows, BundlesListEveryPictureWithItsAmount) {
    auto* bundle = Add(InAppTableBundleCell::create(Entry(40), Size(739.f, 144.f), kInAppStoreStateReady, 1.f,
                                                    kFontConfigRegular30, nullptr));
    ASSERT_NE(bundle, nullptr);
    engine::Node* rewards = bundle->GetRewardsContainer();
    const char* amounts[] = {"1000", "2", "1"};
    // Runs along with the layout: every picture starts where the one before ended plus a gap of 6,
    // beginning at 0 in the container, which itself stands 17 into the row.
    float x = 0.f;
    for (int i = 0; i < 3; ++i) {
        engine::Node* reward = rewards->getChildByTag(InAppTableCell::REWARD_TAG + i);
        ASSERT_NE(reward, nullptr);
        EXPECT_FLOAT_EQ(reward->getPositionX(), x);
        x += reward->getContentSize().width + 6.f;
        EXPECT_TRUE(Shows(reward, amounts[i])) << i;
    }
    EXPECT_FLOAT_EQ(rewards->getPositionX(), 17.f);
    // The label exists but is hidden, since every picture carries its own amount.
    EXPECT_FALSE(bundle->GetAmountLabel()->isVisible());
    EXPECT_EQ(bundle->GetDescriptionLabel()->getString(), "Farmer's bundle");
    // The right edge is what is fixed, at 739 - 8 = 731; the left edge moves with the length of
    // the text.
    EXPECT_FLOAT_EQ(bundle->GetDescriptionLabel()->getBoundingBox().getMaxX(), 739.f - 8.f);
}

TEST_F(InAppRows, TheConfirmationLayoutHasNoButtonButItsRewardsAnswer) {
    // As the purchase confirmation builds it, on a node of its own.
    engine::Node* popup = engine::Node::create();
    popup->setPosition(40.f, 30.f);
    mpScene->addChild(popup);
    auto* cell = InAppTablePrivateOfferCell::create(Entry(202), kInAppStoreStateConfirmation, 1.f, kFontConfigRegular30,
                                                    nullptr);
    ASSERT_NE(cell, nullptr);
    // The anchor at the bottom middle and the popup's own offset make row, parent and scene space
    // all different, so a conversion left out would show.
    cell->setAnchorPoint(0.5f, 0.f);
    cell->setPosition(300.f, 20.f);
    popup->addChild(cell);
    EXPECT_TRUE(cell->IsConfirmationLayout());
    EXPECT_EQ(cell->GetButton(), nullptr);
    EXPECT_EQ(cell->GetPriceDrop(), nullptr);
    // The description sits lower than in the normal layout: 0.75 * 350 = 262.5 instead of 301.
    EXPECT_EQ(cell->GetDescriptionLabel()->getPosition(), Vec2(376.f - 8.f - 91.f, 0.75f * 350.f));
    const Vec2 rune = RewardPoint(cell, 0);
    // The touch is handed over in the space of the row's parent. For the rows put directly on the
    // scene that is the scene's space, so the difference only shows up here.
    EXPECT_FALSE(cell->onTouchEnded(cell->getParent()->convertToNodeSpace(rune)));
    ASSERT_NE(cell->GetBubble(), nullptr);
    EXPECT_EQ(Texts(cell->GetBubble()).front(), "Runes");

    // A currency pack: the amount over the description beside the glow.
    InAppTableCell* pack = Row(1, kInAppStoreStateConfirmation);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->GetButton(), nullptr);
    EXPECT_EQ(pack->GetAmountLabel()->getString(), "10");
    EXPECT_TRUE(pack->GetAmountLabel()->isVisible());
    // The amount has to stand higher than the description, both being placed without a button
    // below them.
    EXPECT_GT(pack->GetAmountLabel()->getPositionY(), pack->GetDescriptionLabel()->getPositionY());
    EXPECT_FLOAT_EQ(pack->GetAmountLabel()->getPositionX(), pack->GetGlow()->getPositionX());
}

}  // namespace
