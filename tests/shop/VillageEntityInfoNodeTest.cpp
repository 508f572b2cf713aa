// The village entity pane: the missing requirements and where their labels go, which purchase
// buttons show and when building can be pressed, the tools' buy-more button, the price bubbles and
// the suggestion pointer.

#include <gtest/gtest.h>

#include <string>

#include "core/events/ActionIntStringData.h"
#include "core/localisation/LocalisationManager.h"
#include "data/DataFile.h"
#include "data/InAppDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "harness/InputHelper.h"
#include "harness/SocialServices.h"
#include "platform/social/SocialManager.h"
#include "shop/ShopCellParts.h"
#include "shop/ShopTestSupport.h"
#include "shop/VillageEntityInfoNode.h"
#include "ui/EntityBubble.h"
#include "ui/PuzzleToResourceBubble.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "village/buildings/EntityDescriptionTextField.h"

namespace {

using engine::Size;
using engine::Vec2;
using namespace shoptest;

// Expected strings are read from the same localisation table the game uses, so a reworded text
// does not break a test; a wrong key in the pane does.
std::string T(const std::string& key) { return LocalisationManager::GetInstance()->GetValue(key); }

// Measures a string by building a label in kFontConfigRegular20. The line-break expectations below
// rest on the pane's requirement lines having this same font.
float Width(const std::string& text) {
    return LocalisationManager::GetInstance()->CreateLabel(text, kFontConfigRegular20)->getContentSize().width;
}

/// Every label text below a node, depth first.
void Texts(engine::Node* node, std::vector<std::string>* out) {
    // The node itself counts as well as its descendants, and visibility is not looked at, so text
    // in a hidden part is collected too.
    if (auto* label = dynamic_cast<engine::Label*>(node)) out->push_back(label->getString());
    for (engine::Node* child : node->getChildren()) Texts(child, out);
}

// Matches a label's whole string, not a part of it: "40" does not find a label reading ", 40". The
// requirement tests use this to tell the two forms of the influence label apart.
bool HasText(engine::Node* node, const std::string& text) {
    std::vector<std::string> texts;
    Texts(node, &texts);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Fixture for a single pane in the scene. Its two callbacks do nothing but count, so a test can
// tell which button reached the shop.
class EntityPane : public ShopTest {
protected:
    // Builds a pane for whatever mpVillage is at that moment, so a test that swaps the village or
    // edits a definition does so before this call, or calls Refresh or SetEntity afterwards. An
    // earlier pane is not taken out of the scene; loops remove it themselves before the next
    // round.
    VillageEntityInfoNode* Pane(int id) {
        mpPane = VillageEntityInfoNode::create(
            mpVillage, nullptr, [this] { ++miBuilds; }, [this] { ++miBuys; }, Size(398.f, 464.f));
        mpPane->setPosition(462.f, 150.f);
        mpScene->addChild(mpPane);
        mpPane->SetEntity(Entity(id));
        harness.step();
        return mpPane;
    }
    bool BuyShown() const { return mpPane->GetBuyButton()->isVisible(); }
    bool BuildShown() const { return mpPane->GetBuildButton()->isVisible(); }
    /// Requires up to three sample buildings, renamed (a name no text table has shows as it is).
    void RequireBuildings(EntityDefinition* entity, std::initializer_list<const char*> names) {
        // Names pair with these ids by position, so a fourth name would index past the array. The
        // new names are written into the shared definitions, and the ids are appended to what the
        // entity already requires.
        const int ids[] = {kBarn, 66, 75};
        size_t i = 0;
        for (const char* name : names) {
            Plain(ids[i])->msName = name;
            entity->mvRequiredEntities.push_back(ids[i++]);
        }
    }

    VillageEntityInfoNode* mpPane = nullptr;
    int miBuilds = 0;
    int miBuys = 0;
};

TEST_F(EntityPane, ShowsTheEntityInItsParts) {
    Own(kCottage, 1);
    VillageEntityInfoNode* pane = Pane(kCottage);
    EXPECT_EQ(pane->GetTitle()->getString(), T("entity_name_4"));
    EXPECT_EQ(pane->GetDescription()->getPosition(), Vec2(135.f, 292.f));
    EXPECT_EQ(pane->GetDescription()->getContentSize(), Size(250.f, 115.f));
    EXPECT_EQ(pane->GetBuildButton()->GetLabel()->getString(), T("sh_build"));
    ASSERT_NE(pane->GetPicture(), nullptr);
    EXPECT_EQ(pane->GetPicture()->getParent(), pane->GetPictureFrame());
    EXPECT_EQ(pane->GetPicture()->getPosition(), Vec2(58.f, 58.f));
    engine::Label* count = ShopCellParts::GetCountLabel(pane->GetCountBar());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "1/3");
    EXPECT_EQ(count->getColor(), ShopCellParts::kCountColor);
    // The bar is right-aligned in the 116-wide picture frame with a margin of 10, so it grows to
    // the left as the count gets longer: a bar 40 wide starts at x = 66.
    EXPECT_EQ(pane->GetCountBar()->getPosition(),
              Vec2(116.f - 10.f - pane->GetCountBar()->getContentSize().width, 10.f));
    // One price: wood, in the first slot, with what the village holds over what it costs.
    ASSERT_EQ(pane->GetPriceNodes().size(), 1u);
    engine::Node* wood = pane->GetPriceNodes()[0];
    EXPECT_EQ(wood->getPosition(), pane->GetCellPositions()[0]);
    EXPECT_EQ(wood->getContentSize(), Size(78.f, 78.f));
    EXPECT_TRUE(HasText(wood, "0/1"));
    EXPECT_TRUE(pane->GetCellGrid()->isVisible());
    EXPECT_FALSE(pane->GetLockOverlay()->isVisible());

    // The same pane is now given other entities, which shows that SetEntity replaces the button's
    // caption rather than keeping the one from the first entity.
    Plain(kWorker);
    pane->SetEntity(Entity(kWorker));
    EXPECT_EQ(pane->GetBuildButton()->GetLabel()->getString(), T("sh_hire"));
    pane->SetEntity(Entity(kTool));
    EXPECT_EQ(pane->GetBuildButton()->GetLabel()->getString(), T("sh_craft"));
    // The larger of the two ratios is expected, so the picture covers the frame instead of fitting
    // inside it. A 100 by 200 picture gives 1.276 and 0.638; at 1.276 it is 127.6 wide and 255.2
    // high, a tenth over the frame on its shorter side.
    const Size tool = pane->GetPicture()->getContentSize();
    EXPECT_FLOAT_EQ(pane->GetPicture()->getScale(), std::max(1.1f * 116.f / tool.width, 1.1f * 116.f / tool.height));
}

// With no building name to show, the influence node takes the place where the names would have
// started, and the missing influence alone is enough to hide both buttons.
TEST_F(EntityPane, OnlyInfluenceMissingPutsTheThresholdRightAfterTheCaption) {
    Entity(kCottage)->mfRequiredInfluence = 40.f;
    VillageEntityInfoNode* pane = Pane(kCottage);
    engine::Label* caption = pane->GetCaption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), T("SH_REQUIRED"));
    EXPECT_EQ(caption->getPosition(), Vec2(17.f, 80.f));
    EXPECT_EQ(caption->getColor(), VillageEntityInfoNode::kCaptionColor);
    // The names' label exists but is empty here, unlike the case with nothing missing at all,
    // where it is null. Code that reads it has to allow for both.
    EXPECT_EQ(pane->GetFirstLine()->getString(), "");
    EXPECT_EQ(pane->GetOverflowLine(), nullptr);
    engine::Node* influence = pane->GetInfluenceNode();
    ASSERT_NE(influence, nullptr);
    EXPECT_TRUE(HasText(influence, "40"));
    const Size node = influence->getContentSize();
    // The influence node is placed by its centre, the labels by their top left corner, hence the
    // halves. With a caption 90 wide and a node 40 wide, x is 17 + 90 + 20 = 127.
    EXPECT_FLOAT_EQ(influence->getPositionX(), 17.f + caption->getContentSize().width + node.width / 2.f);
    EXPECT_FLOAT_EQ(influence->getPositionY(), 80.f - caption->getContentSize().height / 2.f);
    EXPECT_FALSE(BuildShown());
    EXPECT_FALSE(BuyShown());
}

// Checks the break between the two requirement lines by working it out again from measured widths,
// so the expectation holds for whatever size the font gives the names.
TEST_F(EntityPane, RequirementsThatOverflowGoToASecondLineAndTheInfluenceFollowsIt) {
    EntityDefinition* cottage = Entity(kCottage);
    cottage->mfRequiredInfluence = 40.f;
    RequireBuildings(cottage, {"the old barn", "the great hall of the guild", "the tall watch tower"});
    VillageEntityInfoNode* pane = Pane(kCottage);
    const float caption = pane->GetCaption()->getContentSize().width;
    // As many names as fit beside the caption, each but the last with its comma.
    const std::vector<std::string> texts = {"the old barn, ", "the great hall of the guild, ", "the tall watch tower"};
    // Greedy fill: the joined string is measured each time, trailing comma and space included,
    // against 335 less the caption. With a caption of 95 there is room for 240; if the first name
    // takes 120 and the first two together 380, fitting ends at 1. Filling stops at the first name
    // that does not fit, so a shorter one after it is not pulled up.
    std::string first;
    size_t fitting = 0;
    while (fitting < texts.size() && Width(first + texts[fitting]) <= 335.f - caption) first += texts[fitting++];
    // If all three names fitted, there would be no second line and the checks below would have
    // nothing to test, so the case stops here instead.
    ASSERT_LT(fitting, texts.size()) << "the case needs names that overflow";
    EXPECT_EQ(pane->GetFirstLine()->getString(), first);
    EXPECT_EQ(pane->GetFirstLine()->getPosition(), Vec2(17.f + caption, 80.f));
    EXPECT_EQ(pane->GetFirstLine()->getColor(), VillageEntityInfoNode::kMissingColor);
    std::string rest;
    for (size_t i = fitting; i < texts.size(); ++i) rest += texts[i];
    engine::Label* overflow = pane->GetOverflowLine();
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(overflow->getString(), rest);
    // The second line starts under the caption, not under the first name, and lies one first-line
    // height lower.
    EXPECT_EQ(overflow->getPosition(), Vec2(17.f, 80.f - pane->GetFirstLine()->getContentSize().height));
    engine::Node* influence = pane->GetInfluenceNode();
    ASSERT_NE(influence, nullptr);
    // After names the threshold carries its own separator; standing alone it is plain "40".
    EXPECT_TRUE(HasText(influence, ", 40"));
    // The node now follows the end of the second line and is centred on that line's height, not on
    // the caption's.
    EXPECT_FLOAT_EQ(influence->getPositionX(),
                    17.f + overflow->getContentSize().width + influence->getContentSize().width / 2.f);
    EXPECT_FLOAT_EQ(influence->getPositionY(), overflow->getPositionY() - overflow->getContentSize().height / 2.f);
}

// When not even the first name fits beside the caption, the first line stays empty and so cannot
// supply the height for the step down; the caption's height is used in its place.
TEST_F(EntityPane, ANameTooLongForTheCaptionsLineStartsTheLineBelowIt) {
    EntityDefinition* cottage = Entity(kCottage);
    RequireBuildings(cottage, {"the great hall of the guild of the stone masons"});
    VillageEntityInfoNode* pane = Pane(kCottage);
    // Guards the premise: the name must be wider than the room left beside the caption, or the
    // pane would rightly keep it on the first line.
    ASSERT_GT(Width("the great hall of the guild of the stone masons"),
              335.f - pane->GetCaption()->getContentSize().width);
    EXPECT_EQ(pane->GetFirstLine()->getString(), "");
    ASSERT_NE(pane->GetOverflowLine(), nullptr);
    // Not over the caption: one caption's height down.
    EXPECT_EQ(pane->GetOverflowLine()->getPosition(), Vec2(17.f, 80.f - pane->GetCaption()->getContentSize().height));
}

// A required building counts as missing only if the player could get it here. The barn has an
// availability count of 0 and 999999 is not offered either, so both are passed over and the entity
// can be bought as if it required nothing.
TEST_F(EntityPane, WhatTheVillageDoesNotOfferIsNoRequirement) {
    EntityDefinition* cottage = Entity(kCottage);
    cottage->mvRequiredEntities = {kBarn, 999999};
    mpVillage->SetEntityAvailabilityCount(kBarn, 0);
    VillageEntityInfoNode* pane = Pane(kCottage);
    // With nothing missing, neither label is created; null, not an empty string, is the sign for
    // it.
    EXPECT_EQ(pane->GetCaption(), nullptr);
    EXPECT_EQ(pane->GetFirstLine(), nullptr);
    EXPECT_TRUE(BuildShown());
    EXPECT_TRUE(BuyShown());
}

// Each upgrade uses up one base, so the pane asks for more bases than there are upgrades already.
// The first two ids in the list are not available in this village, which leaves the cottage as the
// base that is counted and named.
TEST_F(EntityPane, AnUpgradeNeedsOneMoreOfTheFirstBaseTheVillageAllows) {
    EntityDefinition* barn = Entity(kBarn);
    barn->mvBuildOnIDs = {999999, kWorker, kCottage};
    mpVillage->SetEntityAvailabilityCount(kWorker, 0);
    struct Case {
        int barns;
        int cottages;
        bool missing;
    };
    // Missing means cottages < barns + 1. One barn on one cottage gives 1 < 2, so another cottage
    // is asked for; with two cottages, 2 < 2 is false and nothing is shown.
    const Case cases[] = {{0, 0, true}, {0, 1, false}, {1, 1, true}, {1, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.barns << " barns on " << c.cottages << " cottages");
        Own(kBarn, c.barns);
        Own(kCottage, c.cottages);
        VillageEntityInfoNode* pane = Pane(kBarn);
        ASSERT_EQ(pane->GetFirstLine() != nullptr, c.missing);
        if (c.missing) {
            EXPECT_EQ(pane->GetFirstLine()->getString(), T("entity_name_4"));
        }
        // The next round creates its own pane, so this one leaves the scene first. mpPane is not
        // reset and must not be used until Pane() has run again.
        mpPane->removeFromParent();
    }
}

// The rows come down to two rules. The buy button shows when all is met, or when coins are the
// sole way to pay, even with a building or base missing. The build button needs everything met as
// well as a price in goods.
TEST_F(EntityPane, TheButtonsFollowWhatIsMetAndWhatItCosts) {
    struct Case {
        const char* name;
        int id;
        bool onlyCurrency;
        bool buildingMissing;
        bool baseMissing;
        bool buy;
        bool build;
    };
    const Case cases[] = {
        {"building in coins only, base missing", kCottage, true, false, true, true, false},
        {"building in coins or wood, base missing", kCottage, false, false, true, false, false},
        {"building in coins or wood", kCottage, false, false, false, true, true},
        {"worker, building missing, coins or goods", kWorker, false, true, false, false, false},
        {"worker, building missing, coins only", kWorker, true, true, false, true, false},
        {"worker, all met", kWorker, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several rows reuse one entity, and a row sets its requirement lists only when it wants
        // something missing. The expectations therefore rely on Plain handing the entity over
        // without the lists of the row before.
        EntityDefinition* entity = Plain(c.id);
        Plain(kBarn);
        entity->miBuyNowPrice = 100;
        // An empty price map is what makes an entity payable in coins only; the buy-now price
        // stays at 100 in each row.
        entity->mmPrices = c.onlyCurrency ? std::map<int, int>{} : std::map<int, int>{{kGrain, 1}};
        if (c.buildingMissing) entity->mvRequiredEntities = {kBarn};
        if (c.baseMissing) entity->mvBuildOnIDs = {kBarn};
        Pane(c.id);
        EXPECT_EQ(BuyShown(), c.buy);
        EXPECT_EQ(BuildShown(), c.build);
        // The triangle belongs to the build button: it is hidden with it, even in rows where the
        // buy button is still shown.
        EXPECT_EQ(mpPane->GetPointerTriangle()->isVisible(), c.build);
        mpPane->removeFromParent();
    }
}

// The limit overrides the price: owning 3 of 3 hides both buttons and the triangle, though no
// requirement is missing.
TEST_F(EntityPane, AtItsLimitNothingIsOfferedAndShowsItsCountInGold) {
    Own(kCottage, 3);
    VillageEntityInfoNode* pane = Pane(kCottage);
    EXPECT_FALSE(BuyShown());
    EXPECT_FALSE(BuildShown());
    EXPECT_FALSE(pane->GetPointerTriangle()->isVisible());
    engine::Label* count = ShopCellParts::GetCountLabel(pane->GetCountBar());
    EXPECT_EQ(count->getString(), "3/3");
    EXPECT_EQ(count->getColor(), ShopCellParts::kCountAtLimitColor);
}

// Locked coins take away the buy button alone; paying with resources stays possible.
TEST_F(EntityPane, WithCoinsLockedInTheFirstVillageThereIsNoBuyButton) {
    VillageDefinition* first = mpConfig->GetVillageDefinition(1);
    ASSERT_NE(first, nullptr);
    // The profile's current village and the fixture's mpVillage are changed together and before
    // Pane(), so that the pane and the profile speak of the same village.
    Profile::GetInstance()->CurrentVillageDefinition = first;
    ASSERT_FALSE(Profile::GetInstance()->IsBuyWithGoldUnlocked());
    mpVillage = first;
    Plain(kCottage);
    Pane(kCottage);
    EXPECT_FALSE(BuyShown());
    EXPECT_TRUE(BuildShown());
}

// Being short of resources differs from missing a requirement: the build button stays visible but
// is disabled and marked as locked, and the buy button still works.
TEST_F(EntityPane, ShortOfResourcesTheBuildButtonShowsLockedAndStaysOffWhenInputReturns) {
    Hold(kGrain, 0);
    VillageEntityInfoNode* pane = Pane(kCottage);
    EXPECT_TRUE(BuildShown());
    EXPECT_FALSE(pane->GetBuildButton()->isEnabled());
    EXPECT_TRUE(pane->GetLockedMarker()->isVisible());
    // The counter is found as the last child of the price node, so adding a child after it in the
    // pane would make this cast fail.
    auto* counter = dynamic_cast<SRCounter*>(pane->GetPriceNodes()[0]->getChildren().back());
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->IsText());
    EXPECT_EQ(counter->GetText(), "0/1");
    // The counter's background frames are those of kind 2.
    engine::SpriteFrame* short2 = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("counter_bg_11.png");
    EXPECT_TRUE(counter->GetLeft()->isFrameDisplayed(short2));
    // The shop builds on the button's word: input coming back must not open it.
    pane->SetInputEnabled(false);
    pane->SetInputEnabled(true);
    EXPECT_FALSE(pane->GetBuildButton()->isEnabled());
    EXPECT_TRUE(pane->GetBuyButton()->isEnabled());

    // Changing the stock does not reach the pane by itself; Refresh reads it again and then
    // updates button, marker and counter together.
    Hold(kGrain, 1);
    pane->Refresh();
    EXPECT_TRUE(pane->GetBuildButton()->isEnabled());
    EXPECT_FALSE(pane->GetLockedMarker()->isVisible());
    // Looked up again instead of reusing the earlier pointer, because Refresh may have put new
    // price nodes in place of the old ones.
    counter = dynamic_cast<SRCounter*>(pane->GetPriceNodes()[0]->getChildren().back());
    EXPECT_TRUE(counter->GetLeft()->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("counter_bg_09.png")));
    // Switching input off also disables a build button that can be afforded, so the button's state
    // depends on both input and stock.
    pane->SetInputEnabled(false);
    EXPECT_FALSE(pane->GetBuildButton()->isEnabled());
    EXPECT_FALSE(pane->GetBuyButton()->isEnabled());
}

// Colour and place of the buy button both depend on the entity: the cottage sells for coins, the
// tool for runes.
TEST_F(EntityPane, TheBuyButtonMirrorsTheBuildButtonInTheCurrencysColour) {
    Pane(kCottage);
    SRButton* build = mpPane->GetBuildButton();
    SRButton* buy = mpPane->GetBuyButton();
    EXPECT_EQ(buy->GetColor(), SRButton::GetButtonColorForCurrency(kCurrencyCoins));
    const float buildLeft = build->getPositionX() - build->getContentSize().width / 2.f;
    // The gap to the right of the buy button is the gap to the left of the build button plus 6. If
    // the build button starts at x = 20, the buy button ends at 398 - 26 = 372.
    EXPECT_FLOAT_EQ(398.f - (buy->getPositionX() + buy->getContentSize().width / 2.f), buildLeft + 6.f);
    EXPECT_FLOAT_EQ(buy->getPositionY(), build->getPositionY());
    EXPECT_TRUE(HasText(buy, "100"));
    mpPane->SetEntity(Entity(kTool));
    EXPECT_EQ(mpPane->GetBuyButton()->GetColor(), SRButton::GetButtonColorForCurrency(kCurrencyRunes));
}

// The buy-more button needs three things at once: in-app purchases unlocked, the tool at its
// limit, and a tool that is not unique. The steps below take these away one at a time.
TEST_F(EntityPane, AToolAtItsLimitOffersBuyingMoreBesideTheButtonItWasLastPaidWith) {
    Own(kTool, 3);
    Profile* profile = Profile::GetInstance();
    profile->InAppsUnlocked = true;
    VillageEntityInfoNode* pane = Pane(kTool);
    // This pointer is kept through every Refresh below, so the pane has to go on using one button
    // that it moves, shows and hides, not build a new one.
    SRButton* more = pane->GetBuyMoreButton();
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->isVisible());
    EXPECT_TRUE(more->isEnabled());
    const float half = more->getContentSize().width / 2.f;
    SRButton* buy = pane->GetBuyButton();
    EXPECT_FLOAT_EQ(more->getPositionX() + half, buy->getPositionX() + buy->getContentSize().width / 2.f)
        << "before any purchase: on the buy button's side";
    EXPECT_FLOAT_EQ(more->getPositionY(), buy->getPositionY());

    // The event for a purchase in currency is noted when it is sent, but the button moves on the
    // next Refresh. Edges are compared, not centres, because the buttons may differ in width.
    sendEvent(new VRNEvent("bought", kVRNEventToolBoughtGold, nullptr));
    pane->Refresh();
    SRButton* build = pane->GetBuildButton();
    EXPECT_FLOAT_EQ(more->getPositionX() - half, build->getPositionX() - build->getContentSize().width / 2.f)
        << "after a purchase in currency: on the build button's side";
    // The later event wins: a crafted tool brings the button back to the buy button's side, where
    // it also stands before any purchase.
    sendEvent(new VRNEvent("crafted", kVRNEventToolBought, nullptr));
    pane->Refresh();
    EXPECT_FLOAT_EQ(more->getPositionX() + half,
                    pane->GetBuyButton()->getPositionX() + pane->GetBuyButton()->getContentSize().width / 2.f);

    // With in-apps locked the button must be disabled as well as hidden, even though the tool is
    // still at its limit.
    profile->InAppsUnlocked = false;
    pane->Refresh();
    EXPECT_FALSE(more->isVisible());
    EXPECT_FALSE(more->isEnabled());
    profile->InAppsUnlocked = true;
    Own(kTool, 2);
    pane->Refresh();
    EXPECT_FALSE(more->isVisible()) << "below the limit";

    // A buy-now price of 0 is what marks a tool as unique. At its limit such a tool gets the lock
    // overlay with its own text in place of any button.
    Entity(kTool)->miBuyNowPrice = 0;  // unique now
    Own(kTool, 3);
    pane->Refresh();
    EXPECT_FALSE(more->isVisible());
    EXPECT_FALSE(pane->GetBuyButton()->isVisible());
    EXPECT_FALSE(pane->GetBuildButton()->isVisible());
    EXPECT_TRUE(pane->GetLockOverlay()->isVisible());
    EXPECT_EQ(pane->GetLockText()->getString(), T("tool_unique_t"));
    EXPECT_EQ(ShopCellParts::GetCountLabel(pane->GetCountBar())->getString(), "3")
        << "a unique tool has no limit shown";
}

// The offer is chosen at the moment of the press, not when the pane is built: the same pane first
// asks for 33 and, once that offer's promotion override is cleared, for 34.
TEST_F(EntityPane, BuyingMoreAsksForTheActiveOffer) {
    // Declared before the listener, which holds it by reference, so it is destroyed after the
    // listener.
    std::vector<int> asked;
    VRNEventListenerFunctional listener([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        const auto* data = event->GetDataAs<ActionIntStringData>();
        // An event without data is recorded as -1, so it shows up as a failed comparison at the
        // end instead of a null dereference here.
        asked.push_back(data ? data->miValue : -1);
        EXPECT_EQ(data ? data->msText : "", "tool shop");
        return false;
    });
    registerListener(&listener, kVRNEventBuyMoreButtonPressed);
    mpConfig->UnlockInAppsForVillageID(2);
    VillageEntityInfoNode* pane = Pane(kTool);
    pane->onBuyMoreIAP();
    InAppDefinition* offer = mpConfig->GetInAppsDefinition(33);
    ASSERT_NE(offer, nullptr);
    offer->miPromotionOverride = 0;
    pane->onBuyMoreIAP();
    EXPECT_EQ(asked, (std::vector<int>{33, 34}));
}

// An influence requirement that is met, 5 against a maximum of 10, leads to the overlay with the
// decoration text. It replaces the price grid, and the lock icon is hidden because nothing is
// locked.
TEST_F(EntityPane, ADecorationShowsItsMessageWithoutTheLock) {
    Entity(kCottage)->mfRequiredInfluence = 5.f;
    Profile::GetInstance()->MaxInfluence = 10;
    VillageEntityInfoNode* pane = Pane(kCottage);
    EXPECT_TRUE(pane->GetLockOverlay()->isVisible());
    EXPECT_FALSE(pane->GetCellGrid()->isVisible());
    EXPECT_FALSE(pane->GetLockIcon()->isVisible());
    EXPECT_EQ(pane->GetLockText()->getString(), T("sh_decoration_t"));
}

// The wagon and its arrow are children of the pane found by tag, and an action on the entity
// definition makes them appear.
TEST_F(EntityPane, TheCaravanMarkerComesAndGoesWithTheEntity) {
    Entity(kBarn)->AddAction(ActionDesc{19, 0.f, 0.f});
    VillageEntityInfoNode* pane = Pane(kBarn);
    engine::Node* wagon = pane->getChildByTag(VillageEntityInfoNode::kCaravanTag);
    engine::Node* arrow = pane->getChildByTag(VillageEntityInfoNode::kCaravanArrowTag);
    ASSERT_TRUE(wagon && arrow);
    // Both sprites are placed by their lower right corner: the arrow ends 15 from the pane's edge
    // at x = 383 and the wagon ends where the arrow begins. With a wagon 60 high and an arrow 20
    // high, the arrow's y is 20 + 270 = 290, which centres it on the wagon.
    EXPECT_EQ(arrow->getPosition(),
              Vec2(398.f - 15.f, (wagon->getContentSize().height - arrow->getContentSize().height) / 2.f + 270.f));
    EXPECT_EQ(wagon->getPosition(), Vec2(arrow->getPositionX() - arrow->getContentSize().width, 270.f));
    // The markers have to be removed, not just hidden, when the next entity lacks the action;
    // otherwise the tags would still find them.
    pane->SetEntity(Entity(kCottage));
    EXPECT_EQ(pane->getChildByTag(VillageEntityInfoNode::kCaravanTag), nullptr);
    EXPECT_EQ(pane->getChildByTag(VillageEntityInfoNode::kCaravanArrowTag), nullptr);
}

// The finger is a child of the button it points at, so it moves with that button. The click
// handlers are called directly, and each must remove the finger and call the shop's callback once.
TEST_F(EntityPane, ThePointerGoesOnTheShownButtonAndLeavesWithThePress) {
    VillageEntityInfoNode* pane = Pane(kCottage);
    pane->SuggestBuying();
    engine::Node* finger = pane->GetBuildButton()->getChildByTag(VillageEntityInfoNode::kFingerTag);
    ASSERT_NE(finger, nullptr);
    // The finger starts transparent and fades in; after 0.35 seconds the fade must be complete.
    EXPECT_EQ(finger->getOpacity(), 0);
    harness.runFor(0.35f);
    EXPECT_EQ(finger->getOpacity(), 255);
    pane->onBuildClicked();
    EXPECT_EQ(pane->GetBuildButton()->getChildByTag(VillageEntityInfoNode::kFingerTag), nullptr);
    EXPECT_EQ(miBuilds, 1);

    Entity(kCottage)->mmPrices.clear();  // coins only: no build button
    pane->Refresh();
    // The build button is preferred while it is shown; with it gone, the same call puts the finger
    // on the buy button.
    pane->SuggestBuying();
    EXPECT_NE(pane->GetBuyButton()->getChildByTag(VillageEntityInfoNode::kFingerTag), nullptr);
    pane->onBuyClicked();
    EXPECT_EQ(pane->GetBuyButton()->getChildByTag(VillageEntityInfoNode::kFingerTag), nullptr);
    EXPECT_EQ(miBuys, 1);
}

class PriceBubbles : public EntityPane {
protected:
    // Runs even when an ASSERT has ended a test early, so social support goes back to off
    // whichever case was the last to set it.
    void TearDown() override {
        mSocial.SetSupported(false);
        EntityPane::TearDown();
    }
    // 39 is half of the 78-wide price cell. The point is worked out afresh on each call, so it
    // stays right after the pane has been moved.
    Vec2 PriceCentre(size_t i) const {
        engine::Node* node = mpPane->GetPriceNodes()[i];
        return node->convertToWorldSpace(Vec2(39.f, 39.f));
    }
    testsupport::SocialServices mSocial{false};
};

// In village 1 the text is the one for the first village. In village 2 the text that goes with
// gifts needs both gifts and social support; if either is absent, the other text appears.
TEST_F(PriceBubbles, InfluenceIsExplainedByVillageGiftsAndSocialSupport) {
    // The sample world prices nothing in influence; the case gives it a definition of its own.
    DataFile influence("influence.csv", "id,mode,name,icon\n32,0,Influence,gui_influence_02.png\n",
                       CellRule::kCollapseRuns);
    mpConfig->LoadResourceDefinitions(influence);
    Entity(kCottage)->mmPrices = {{VillageDefinition::kResourceInfluence, 5}};
    struct Case {
        int village;
        bool gifts;
        bool social;
        const char* key;
    };
    const Case cases[] = {{1, true, true, "no_influence_t1"},
                          {2, true, true, "no_influence_t"},
                          {2, true, false, "no_influence_t2"},
                          {2, false, true, "no_influence_t2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        mpVillage = mpConfig->GetVillageDefinition(c.village);
        Profile::GetInstance()->CanShowLeaderboardsIcon = c.gifts;
        mSocial.SetSupported(c.social);
        Pane(kCottage);
        ASSERT_EQ(mpPane->GetPriceNodes().size(), 1u);
        testsupport::touchDown(PriceCentre(0));
        auto* bubble = dynamic_cast<EntityBubble*>(mpPane->GetBubble());
        ASSERT_NE(bubble, nullptr);
        // The bubble hangs on the scene, not on the pane, so that it can lie above the pane's
        // neighbours. It does not go away with the pane, which is why the touch is released before
        // the pane is removed.
        EXPECT_EQ(bubble->getParent(), mpScene);
        EXPECT_EQ(bubble->getLocalZOrder(), 42);
        EXPECT_EQ(bubble->getPosition(), PriceCentre(0));
        EXPECT_TRUE(HasText(bubble, T(c.key)));
        EXPECT_TRUE(HasText(bubble, T("no_influence_h1")));
        testsupport::touchUp(PriceCentre(0));
        EXPECT_EQ(mpPane->GetBubble(), nullptr);
        mpPane->removeFromParent();
    }
}

// Follows one resource price through three situations: a bubble with room, a bubble at the
// window's edge, and no bubble at all.
TEST_F(PriceBubbles, AResourceBubbleNeedsItsTileAndStaysInsideTheWindow) {
    mpVillage->SetActivePuzzlesFromPreset();  // each group's active tile is what makes its resource
    // Despite its name this is whichever resource comes first in the map with a tile that yields
    // it, so the test does not depend on one particular id.
    ResourceDefinition* wood = nullptr;
    for (const auto& [id, resource] : mpConfig->GetResourceDefinitions())
        if (!wood && mpConfig->GetGlobalPuzzleDefinition(resource->GetMyPuzzleID())) wood = resource;
    ASSERT_NE(wood, nullptr) << "some resource grows from a tile";
    PuzzleDefinition* tile = mpConfig->GetGlobalPuzzleDefinition(wood->GetMyPuzzleID());
    Entity(kCottage)->mmPrices = {{wood->miResourceID, 1}};
    mpVillage->SetCollectibleQuantity(tile->GetPuzzleID(), 3);
    Pane(kCottage);
    testsupport::touchDown(PriceCentre(0));
    auto* bubble = dynamic_cast<PuzzleToResourceBubble*>(mpPane->GetBubble());
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getAnchorPoint(), Vec2(0.5f, 0.f));
    // The bubble stands on its bottom centre, 38 above the middle of the cell, which puts its foot
    // 1 below the cell's top edge.
    EXPECT_EQ(bubble->getPosition(), PriceCentre(0) + Vec2(0.f, 38.f));
    // Just the held amount is checked; the number after the slash belongs to the tile chosen
    // above.
    EXPECT_EQ(bubble->GetProgressLabel()->getString().substr(0, 2), "3/");
    testsupport::touchUp(PriceCentre(0));

    // Near the right edge the bubble is pulled in and its arrow moves back by as much.
    mpPane->setPositionX(1024.f - 398.f + 300.f);
    // A new bubble that was not shifted gives the arrow's normal place, against which the shift is
    // measured.
    const float arrowBefore = PuzzleToResourceBubble::create(tile)->GetArrow()->getPositionX();
    testsupport::touchDown(PriceCentre(0));
    bubble = dynamic_cast<PuzzleToResourceBubble*>(mpPane->GetBubble());
    ASSERT_NE(bubble, nullptr);
    const float half = bubble->getContentSize().width / 2.f;
    // The bubble's right edge lies exactly on the window's edge at 1024.
    EXPECT_FLOAT_EQ(bubble->getPositionX(), 1024.f - half);
    // The arrow still points at the cell. For a cell centre at 980 and a bubble 200 wide, the
    // bubble's centre is held at 924 and the arrow moves 56 to the right.
    EXPECT_FLOAT_EQ(bubble->GetArrow()->getPositionX() - arrowBefore, PriceCentre(0).x - (1024.f - half));
    testsupport::touchUp(PriceCentre(0));

    // Without a tile that makes it there is nothing to explain, and the touch goes on.
    wood->miProducingGroup = -1;
    // The pane goes back to its usual place, so the refusal below is due to the missing tile and
    // not to the position at the edge.
    mpPane->setPositionX(462.f);
    const Vec2 view = testsupport::toFramePoint(PriceCentre(0));
    // The touch is built by hand because the return value of onTouchBegan is what counts here, and
    // the touch helpers do not hand it back. Being made with new, it has to be released at the
    // end.
    auto* touch = new engine::Touch();
    touch->setTouchInfo(0, view.x, view.y);
    EXPECT_FALSE(mpPane->onTouchBegan(touch, nullptr));
    touch->release();
    EXPECT_EQ(mpPane->GetBubble(), nullptr);
}

}  // namespace
