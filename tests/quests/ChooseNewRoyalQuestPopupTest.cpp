// The choice of a new royal quest and its small offer cells, in a village scene with the sample
// world's three quest definitions: the roll when nothing is offered and none when something is, the
// stacking in roll order at the widest width, a definition without a goal left out, the price
// button's two answers and its silence with input off, the close button, and the popup's picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "challenges/ChallengeRepresentationNode.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventChangeChallangeTier.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SceneEvents.h"
#include "data/ChallengeDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "profile/Profile.h"
#include "quests/ChooseNewRoyalQuestPopup.h"
#include "quests/RoyalQuestCellSmall.h"
#include "quests/RoyalQuestDefinition.h"
#include "quests/RoyalQuestsManager.h"
#include "tests/challenges/ChallengeScreenFixture.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"

namespace {

using engine::Vec2;

/// Each heard 246 and 249, with the currency and source or the definition id.
struct Heard : VRNEventListener {
    Heard() { RegisterEvents(); }
    bool HandleEvent(const VRNEvent* event) override {
        if (const auto* currency = event->GetDataAs<ShowPopupForCurrencyData>())
            mvCurrency.push_back(std::to_string(currency->meCurrency) + " " + currency->msSource);
        if (event->GetType() == kVRNEventStartNewRoyalQuest) {
            const auto* id = event->GetDataAs<VRNEventData<int>>();
            mvStarted.push_back(id ? id->value : -1);
            mvNames.push_back(event->GetName());
        }
        return false;
    }
    void RegisterEvents() override {
        registerListener(this, kVRNEventShowPopupForCurrency);
        registerListener(this, kVRNEventStartNewRoyalQuest);
    }
    std::vector<std::string> mvCurrency;
    std::vector<int> mvStarted;
    std::vector<std::string> mvNames;
};

// Sample definitions: 1 (tier 1001, 1 rune), 2 (tier 1002, 300 coins), 3 (tier 1003, 8 runes).
class ChooseNewRoyalQuestPopupTest : public challengetest::ChallengeScreenTest {
protected:
    ChooseNewRoyalQuestPopupTest() : ChallengeScreenTest(kSceneTypeVillage, {1, 44, 143}) {
        mpQuests = mpHub->GetRoyalQuestsManager();
        // Goals with one, two and two wide rewards: the offers come out of three widths.
        Goal(901, 1001, {{2, 6}});
        Goal(902, 1002, {{2, 6}, {1, 300}});
        Goal(903, 1003, {{1, 12000}, {2, 60}});
        CloudSaveManager::GetInstance()->removeCache(RoyalQuestsManager::kDocumentName, true);
    }
    ~ChooseNewRoyalQuestPopupTest() override {
        CloudSaveManager::GetInstance()->removeCache(RoyalQuestsManager::kDocumentName, true);
    }

    ChallengeDefinition* Goal(int id, int tier, std::vector<std::pair<int, int>> rewards) {
        auto* goal = new ChallengeDefinition();
        goal->miID = id;
        goal->miTier = tier;
        goal->meChallengeMode = 4;
        goal->meChallengeType = 2;
        goal->miObjectiveCount = 40;
        goal->mvRewards = std::move(rewards);
        goal->msTextKey = "shop_title";
        EXPECT_TRUE(mpHub->AddNewChallenge(goal));
        return goal;
    }
    RoyalQuestDefinition* Definition(int id) const { return mpConfig->GetRoyalQuestDefinitionByID(id); }
    /// The offers as a saved state holds them, loaded into the manager.
    void Offer(const std::string& ids) {
        const std::string document = R"({"RoyalQuests": {"RolledQuestsToBeStarted": [)" + ids + "]}}";
        CloudSaveManager::GetInstance()->writeCache(RoyalQuestsManager::kDocumentName, document.c_str(),
                                                    static_cast<int64_t>(document.size()), false);
        ASSERT_EQ(mpHub->LoadRoyalQuests(), 0);
    }
    std::vector<int> Rolled() const {
        std::vector<int> ids;
        for (const RoyalQuestDefinition* quest : mpQuests->GetRolledQuestsToBeStarted()) ids.push_back(quest->miID);
        return ids;
    }
    static std::string Saved() { return CloudSaveManager::GetInstance()->readCache(RoyalQuestsManager::kDocumentName); }
    /// Popup 33 through the scene's factory, its show animation over.
    ChooseNewRoyalQuestPopup* Open() {
        EXPECT_TRUE(scene()->TryToAddPopup(kSRPopupTypeChooseNewRoyalQuest, nullptr, false));
        Run(0.4f);
        return dynamic_cast<ChooseNewRoyalQuestPopup*>(scene()->GetPopupFromStack(kSRPopupTypeChooseNewRoyalQuest));
    }
    static std::vector<int> Ids(const ChooseNewRoyalQuestPopup* popup) {
        std::vector<int> ids;
        for (const RoyalQuestCellSmall* cell : popup->GetCells()) ids.push_back(cell->GetDefinition()->miID);
        return ids;
    }
    static Vec2 WorldCentreOf(engine::Node* node) { return challengetest::WorldCentre(node); }
    static int Played(const std::vector<std::string>& sounds, const std::string& sound) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    RoyalQuestsManager* mpQuests = nullptr;
};

// Nothing offered: the popup rolls three from the enabled definitions and saves them; opened again it
// shows the same offers without a roll.
TEST_F(ChooseNewRoyalQuestPopupTest, RollsAndSavesOnlyWhenNothingIsOffered) {
    for (int tier : {1001, 1002, 1003}) sendEvent(new VRNEventChangeChallangeTier(static_cast<float>(tier), 1.f));
    ASSERT_TRUE(Rolled().empty());
    ChooseNewRoyalQuestPopup* popup = Open();
    ASSERT_TRUE(popup);
    const std::vector<int> rolled = Rolled();
    ASSERT_EQ(rolled.size(), 3u);
    EXPECT_EQ(Ids(popup), rolled) << "one cell per offer, in roll order from the top";
    const std::string saved = Saved();
    EXPECT_NE(saved.find("RolledQuestsToBeStarted"), std::string::npos) << "the roll is saved";
    ASSERT_TRUE(scene()->TryToDestroyPopup(kSRPopupTypeChooseNewRoyalQuest));
    Run(0.3f);

    CloudSaveManager::GetInstance()->removeCache(RoyalQuestsManager::kDocumentName, true);
    popup = Open();
    ASSERT_TRUE(popup);
    EXPECT_EQ(Rolled(), rolled) << "no reroll";
    EXPECT_EQ(Ids(popup), rolled);
    EXPECT_TRUE(Saved().empty()) << "nothing saved when nothing was rolled";
}

// No offers and no enabled definitions: the popup still opens, empty.
TEST_F(ChooseNewRoyalQuestPopupTest, OpensEmptyWhenNothingCanBeRolled) {
    ChooseNewRoyalQuestPopup* popup = Open();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->GetCells().empty());
    EXPECT_EQ(popup->GetCellsContainer()->getContentSize(), engine::Size(0.f, 0.f));
    EXPECT_EQ(popup->GetPanel()->getContentSize(), engine::Size(16.f, 75.f));
}

// Offers 2, 1, 3: the cells stand top-down in that order 5 apart, all as wide as the widest, and the
// panels grow round them by the fixed margins; the popup stands at the scene's centre.
TEST_F(ChooseNewRoyalQuestPopupTest, StacksTheOffersInRollOrderAtTheWidestWidth) {
    std::vector<float> natural;
    for (int id : {2, 1, 3}) {
        RoyalQuestCellSmall* alone = RoyalQuestCellSmall::create(Definition(id));
        ASSERT_TRUE(alone);
        natural.push_back(alone->getContentSize().width);
    }
    ASSERT_NE(natural[0], natural[1]);
    ASSERT_NE(natural[1], natural[2]);
    ASSERT_NE(natural[0], natural[2]);
    const float widest = *std::max_element(natural.begin(), natural.end());

    Offer("2, 1, 3");
    ChooseNewRoyalQuestPopup* popup = Open();
    ASSERT_TRUE(popup);
    EXPECT_EQ(Rolled(), (std::vector<int>{2, 1, 3})) << "no reroll";
    ASSERT_EQ(Ids(popup), (std::vector<int>{2, 1, 3}));
    const std::vector<RoyalQuestCellSmall*>& cells = popup->GetCells();
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(cells[i]->getContentSize().width, widest);
        EXPECT_FLOAT_EQ(cells[i]->getContentSize().height, 90.f);
        EXPECT_FLOAT_EQ(cells[i]->GetBackground()->getContentSize().width, widest);
        EXPECT_FLOAT_EQ(cells[i]->getPositionX(), 0.f);
        EXPECT_FLOAT_EQ(cells[i]->getPositionY(), (90.f + 5.f) * static_cast<float>(cells.size() - 1 - i));
        // Each side 12 from its edge after the widening.
        const engine::Node* goal = cells[i]->GetGoalNode();
        const engine::Node* right = cells[i]->GetRightContainer();
        EXPECT_FLOAT_EQ(goal->getPositionX() - goal->getContentSize().width / 2.f, 12.f);
        EXPECT_FLOAT_EQ(right->getPositionX() + right->getContentSize().width / 2.f, widest - 12.f);
        EXPECT_FLOAT_EQ(goal->getPositionY(), 45.f);
        EXPECT_FLOAT_EQ(right->getPositionY(), 45.f);
    }
    const engine::Size container = popup->GetCellsContainer()->getContentSize();
    EXPECT_FLOAT_EQ(container.width, widest);
    EXPECT_FLOAT_EQ(container.height, 3 * 90.f + 2 * 5.f);
    EXPECT_EQ(popup->GetCellsContainer()->getPosition(), Vec2(8.f, 8.f));
    EXPECT_EQ(popup->GetPanel()->getContentSize(), engine::Size(widest + 16.f, container.height + 75.f));
    EXPECT_EQ(popup->GetPanel()->getPosition(), Vec2(13.f, 13.f));
    EXPECT_EQ(popup->getContentSize(), engine::Size(widest + 42.f, container.height + 101.f));
    EXPECT_EQ(popup->GetFrame()->getContentSize(), popup->getContentSize());
    ASSERT_TRUE(popup->GetTitle());
    EXPECT_EQ(popup->GetTitle()->getString(), popupframe::Text("sq_new_quest_h"));
    EXPECT_EQ(popup->GetTitle()->getColor(), engine::Color3B(243, 231, 217));
    const SRScaleBar* top = popup->GetPanel()->GetTopRow();
    EXPECT_FLOAT_EQ(popup->GetTitle()->getPositionY(), top->getPositionY() + top->getContentSize().height / 2.f);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    EXPECT_EQ(popup->getPosition(), Vec2(window.width / 2.f, window.height / 2.f));
}

// A rolled definition whose goal never came is left out with a log line; the others still show.
TEST_F(ChooseNewRoyalQuestPopupTest, LeavesOutAnOfferWithoutAGoal) {
    RoyalQuestDefinition* goalless = Definition(3);
    ChallengeDefinition* goal = goalless->mpGoalChallenge;
    goalless->mpGoalChallenge = nullptr;
    Offer("3, 1");
    testsupport::LogCapture log;
    ChooseNewRoyalQuestPopup* popup = Open();
    goalless->mpGoalChallenge = goal;
    ASSERT_TRUE(popup);
    EXPECT_EQ(Ids(popup), std::vector<int>{1});
    EXPECT_EQ(log.count("royal quest 3 has no goal challenge"), 1u) << log.all();
    EXPECT_EQ(RoyalQuestCellSmall::create(nullptr), nullptr);
}

// The price button: a balance equal to the price starts the quest once (sound 143, the button off,
// 249 with the definition id); one less asks for the currency with "Start royal quest" and the
// button stays on. Coins and runes alike.
TEST_F(ChooseNewRoyalQuestPopupTest, ThePriceButtonStartsTheQuestOrAsksForTheCurrency) {
    struct Case {
        int definition;
        CurrencyType currency;
    };
    for (const Case& c : {Case{1, kCurrencyRunes}, Case{2, kCurrencyCoins}}) {
        SCOPED_TRACE(c.definition);
        ASSERT_TRUE(Definition(c.definition));
        const int price = Definition(c.definition)->miPrice;
        ASSERT_GT(price, 0);
        Profile* profile = Profile::GetInstance();
        RoyalQuestCellSmall* cell = RoyalQuestCellSmall::create(Definition(c.definition));
        ASSERT_TRUE(cell);
        scene()->addChild(cell);
        ASSERT_TRUE(cell->GetPriceButton());
        EXPECT_EQ(cell->GetPriceButton()->GetColor(), SRButton::GetButtonColorForCurrency(c.currency));
        const auto balance = [&](int value) {
            if (c.currency == kCurrencyRunes)
                profile->SetRunes(value);
            else
                profile->SetGold(value);
        };
        Heard heard;
        mvPlayed.clear();
        balance(price - 1);
        cell->FireStartQuestCallback();
        EXPECT_EQ(heard.mvCurrency, std::vector<std::string>{std::to_string(c.currency) + " Start royal quest"});
        EXPECT_TRUE(heard.mvStarted.empty());
        EXPECT_TRUE(cell->GetPriceButton()->isEnabled()) << "the button stays on";
        EXPECT_EQ(Played(Sounds(), "sfx_143.aac"), 0);

        balance(price);
        cell->FireStartQuestCallback();
        EXPECT_EQ(heard.mvStarted, std::vector<int>{c.definition});
        EXPECT_EQ(heard.mvNames, std::vector<std::string>{"Start new royal quest"});
        EXPECT_EQ(heard.mvCurrency.size(), 1u);
        EXPECT_FALSE(cell->GetPriceButton()->isEnabled()) << "the request goes once";
        EXPECT_EQ(Played(Sounds(), "sfx_143.aac"), 1);
        EXPECT_EQ(profile->GetCurrencyValue(c.currency), price) << "nothing charged before the server answers";
        cell->removeFromParent();
    }
}

// Tapped in the open popup the price button starts the quest; with the popup's input off the same
// tap does nothing; the close button destroys the popup.
TEST_F(ChooseNewRoyalQuestPopupTest, TapsReachTheButtonsOnlyWithInputOn) {
    Offer("1, 2");
    Profile::GetInstance()->SetRunes(5);
    ChooseNewRoyalQuestPopup* popup = Open();
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->GetCells().size(), 2u);
    SRButton* price = popup->GetCells()[0]->GetPriceButton();
    Heard heard;
    popup->SetInputEnabled(false);
    testsupport::tap(WorldCentreOf(price));
    EXPECT_TRUE(heard.mvStarted.empty());
    EXPECT_TRUE(heard.mvCurrency.empty());
    EXPECT_TRUE(price->isEnabled());
    popup->SetInputEnabled(true);
    testsupport::tap(WorldCentreOf(price));
    EXPECT_EQ(heard.mvStarted, std::vector<int>{1});
    testsupport::tap(WorldCentreOf(price));
    EXPECT_EQ(heard.mvStarted, std::vector<int>{1}) << "once";

    engine::Menu* menu = popup->GetMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->getChildren().size(), 1u);
    testsupport::tap(WorldCentreOf(menu->getChildren().front()));
    Run(0.3f);
    EXPECT_EQ(scene()->GetPopupFromStack(kSRPopupTypeChooseNewRoyalQuest), nullptr);
}

// Three offers stacked in roll order from the top, each of the widest width on its amber border,
// the title in the top row, each price button in its currency's colour.
TEST_F(ChooseNewRoyalQuestPopupTest, PictureOfThreeOffers) {
    Offer("2, 1, 3");
    ChooseNewRoyalQuestPopup* popup = Open();
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->GetCells().size(), 3u);
    auto picture = testsupport::screenshotRunningScene("choose_royal_quest");
    ASSERT_TRUE(picture);
    const auto at = [&picture](const Vec2& point) {
        return picture->readPixel(static_cast<int>(point.x), static_cast<int>(point.y));
    };
    float lastTop = 1e9f;
    for (RoyalQuestCellSmall* cell : popup->GetCells()) {
        SCOPED_TRACE(cell->GetDefinition()->miID);
        const Vec2 origin = cell->convertToWorldSpace(Vec2(0.f, 0.f));
        const Vec2 corner = cell->convertToWorldSpace(Vec2(cell->getContentSize().width, 0.f));
        EXPECT_LT(origin.y, lastTop) << "below the one before";
        lastTop = origin.y;
        EXPECT_TRUE(testsupport::showsFrame(at(origin + Vec2(3.f, 45.f)), "tile_border_03.png"))
            << "the left edge of the border";
        EXPECT_TRUE(testsupport::showsFrame(at(corner + Vec2(-3.f, 45.f)), "tile_border_04.png") ||
                    testsupport::showsFrame(at(corner + Vec2(-3.f, 45.f)), "tile_border_03.png"))
            << "the right edge at the widest width";
        // The bar's end piece, a few points in from the button's left edge.
        SRButton* price = cell->GetPriceButton();
        const bool coins = cell->GetDefinition()->meCurrencyType == kCurrencyCoins;
        int own = 0;
        int other = 0;
        for (float x = 2.f; x <= 12.f; x += 1.f) {
            const auto pixel = at(price->convertToWorldSpace(Vec2(x, price->getContentSize().height / 2.f)));
            own += testsupport::showsFrame(pixel, coins ? "button_03_01.png" : "button_06_01.png") ? 1 : 0;
            other += testsupport::showsFrame(pixel, coins ? "button_06_01.png" : "button_03_01.png") ? 1 : 0;
        }
        EXPECT_GT(own, 0) << "the price bar in the currency's colour";
        EXPECT_EQ(other, 0);
    }
    // The title's pale letters in the top row.
    engine::Label* title = popup->GetTitle();
    ASSERT_TRUE(title);
    const Vec2 low = title->convertToWorldSpace(Vec2(0.f, 0.f));
    const engine::Size size = title->getContentSize();
    int pale = 0;
    for (int y = static_cast<int>(low.y); y < static_cast<int>(low.y + size.height); ++y)
        for (int x = static_cast<int>(low.x); x < static_cast<int>(low.x + size.width); ++x) {
            const engine::Color4B p = picture->readPixel(x, y);
            if (p.r > 220 && p.g > 210 && p.b > 195) ++pale;
        }
    EXPECT_GT(pale, 40) << "the title's letters";
    EXPECT_GT(low.y, popup->GetCells().front()->convertToWorldSpace(Vec2(0.f, 90.f)).y) << "above the first offer";
}

}  // namespace
