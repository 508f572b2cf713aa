// A royal-quest row built from quest records, with no server: the buttons of each state, the
// rewards of a won and a lost quest, the slots and podium badges, the daily text of the empty own
// record, the countdown and its refresh on 278, the hit tests through a scrolled table, the
// separator, and the pictures of five rows and of the empty own record.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "challenges/ChallengeRepresentationNode.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/TableView.h"
#include "harness/Screenshot.h"
#include "kingdom/CoatOfArms.h"
#include "online/ServerDataManager.h"
#include "online/ServerQuestData.h"
#include "quests/RoyalQuestCellFull.h"
#include "quests/RoyalQuestDefinition.h"
#include "quests/RoyalQuestsManager.h"
#include "tests/challenges/ChallengeScreenFixture.h"
#include "ui/FingerPointer.h"
#include "ui/SRButton.h"
#include "ui/SRRewardButton.h"
#include "ui/SRScale9Node.h"
#include "ui/TimerLabel.h"
#include "ui/popups/PopupFrame.h"

namespace {

using engine::Vec2;
using Participant = ServerQuestParticipantData;

// The constructor gives this id to the server manager as the signed-in user, so a participant
// carrying it is the player and every other id is a friend.
constexpr const char* kPlayer = "me";
// Definition 1 of the sample world: tier 1001, 5 runes to join, 50 runes for the first place.
constexpr int kDefinition = 1;

// The crest is three strings in a fixed order: left colour, icon frame, right colour. The colours
// are "r,g,b" text, and the picture test later looks for the left one in pixels, so swapping the
// two would break it.
ServerKingdomData Kingdom(const std::string& id, const std::string& name, const char* left, const char* right) {
    ServerKingdomData kingdom;
    kingdom.UserID = id;
    kingdom.Name = name;
    kingdom.KingdomLevel = 12;
    kingdom.CrestDescription = {left, "coat_srlogo.png", right};
    return kingdom;
}

// Gives every participant the same crest, red on the left and blue on the right, and a name made
// from the id: "a" becomes "Lady a". The fifth argument of the record stays false throughout these
// tests.
Participant P(const std::string& id, bool owner, int progress, bool played) {
    return Participant(id, owner, progress, played, false, Kingdom(id, "Lady " + id, "200,40,40", "40,40,200"));
}

// Rows are built from hand-made records while the managers behind them are real, so a test steers
// a row through three things: the record, the daily join count in mpQuests and the objective count
// of mpGoal. Both of the latter are read when SetNewData builds the row, so they have to be set
// before it.
class RoyalQuestCellTest : public challengetest::ChallengeScreenTest {
protected:
    RoyalQuestCellTest() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/coatOfArms.plist");
        // The player's own kingdom record depends on this manager. Without it
        // createKingdomDataForCurrentUser returns null, a state that one test below brings about
        // on purpose.
        AchievementManager::Create();
        CustomShaderManager::Create();
        Profile* profile = Profile::GetInstance();
        // The left colour is strongly red, like the crests made by Kingdom, so a check for a red
        // left half holds for the player's coat whichever of the two sources it is drawn from.
        profile->CoatLeftColor = engine::Color3B(190, 60, 30);
        profile->CoatRightColor = engine::Color3B(230, 200, 60);
        mpServer = ServerDataManager::GetInstance();
        // Has to equal the id used in the participant records, or the rows would treat the
        // player's own quests as a friend's.
        mpServer->setUserID(kPlayer);
        mpServer->setUserName("Ysolde");
        mpQuests = mpHub->GetRoyalQuestsManager();
        // The goal counts to 60. Quests are won or lost by the sum of their participants' progress
        // against it: 30 and 40 make 70 and win, although neither reaches 60 alone, while 10 and
        // 10 make 20 and lose.
        mpGoal = Goal(900, 1001, 60);
        mpDefinition = mpConfig->GetRoyalQuestDefinitionByID(kDefinition);
    }
    // A failed ASSERT leaves a test at once, possibly in the middle of a language loop, so English
    // is restored here as well and the next test does not inherit German or Russian texts.
    ~RoyalQuestCellTest() override {
        ServerDataManager::Cleanup();
        CustomShaderManager::Cleanup();
        if (LocalisationManager* texts = LocalisationManager::GetInstance()) texts->ChangeLanguage(kLanguageEnglish);
    }

    // Builds a goal by hand and adds it to the hub. The tier is what ties it to a quest definition
    // of the sample world; the first test asserts that definition 1 really points at the goal made
    // here.
    ChallengeDefinition* Goal(int id, int tier, int count) {
        auto* goal = new ChallengeDefinition();
        goal->miID = id;
        goal->miTier = tier;
        goal->meChallengeMode = 4;
        goal->meChallengeType = 2;
        goal->miObjectiveCount = count;
        // Pairs of reward type and amount: 6 runes and 300 coins. The amounts are chosen so that a
        // tenth of them differs in kind, 0.6 runes being cut to nothing and 30 coins staying
        // whole.
        goal->mvRewards = {{2, 6}, {1, 300}};
        goal->msTextKey = "shop_title";
        // A non-fatal check, because the fatal ASSERT macros can be used only in functions
        // returning void and this one returns the goal.
        EXPECT_TRUE(mpHub->AddNewChallenge(goal));
        return goal;
    }
    // The participants keep the order given, and the tests put the owner first. Passing another
    // definition number gives a quest whose definition is unknown or has no goal.
    ServerQuestData Quest(ServerQuestState state, std::vector<Participant> participants, int definition = kDefinition) {
        return ServerQuestData("q", definition, state, std::move(participants));
    }
    /// A cell showing the quest, in the scene at `at`.
    RoyalQuestCellFull* Cell(const ServerQuestData* quest, const Vec2& at = Vec2(100.f, 300.f)) {
        // A failed creation is handed back as null, so that the caller's ASSERT reports it instead
        // of the next line crashing. A null quest, by contrast, is valid input and makes the
        // separator.
        RoyalQuestCellFull* cell = RoyalQuestCellFull::create(0);
        if (!cell) return nullptr;
        cell->SetNewData(quest);
        cell->setPosition(at);
        // Order 10 leaves room for a plain backdrop at 5 beneath the rows in the picture tests.
        scene()->addChild(cell, 10);
        return cell;
    }
    // Joins until the manager refuses. Joins bought beforehand are used up too, so buying first
    // and then calling this leaves neither joins nor a purchase, while calling it alone leaves the
    // purchase open.
    void UseAllJoins() {
        while (mpQuests->CanJoinQuestToday()) mpQuests->IncreaseQuestsJoinedDailyCount();
    }
    static std::vector<std::string> Texts(engine::Node* node) {
        std::vector<std::string> texts;
        challengetest::CollectTexts(node, &texts);
        return texts;
    }
    // Compares whole strings, not parts of them: a label "+300" does not satisfy a search for
    // "+30", which the reward checks rely on.
    static bool Shows(engine::Node* node, const std::string& text) {
        const std::vector<std::string> texts = Texts(node);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    /// The panel's label showing that text, or null.
    static engine::Label* LabelOf(engine::Node* node, const std::string& text) {
        // Depth first, with the node itself tested before its children, so of several labels with
        // the same text the first one in child order is returned.
        if (auto* label = dynamic_cast<engine::Label*>(node))
            if (label->getString() == text) return label;
        for (engine::Node* child : node->getChildren())
            if (engine::Label* found = LabelOf(child, text)) return found;
        return nullptr;
    }
    // An unknown frame name gives false, and so does a sprite without a frame, so a mistyped name
    // makes a positive check fail but lets a check for absence pass.
    static bool Shows(engine::Sprite* sprite, const std::string& frame) {
        engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame);
        return wanted && sprite->getSpriteFrame() && sprite->getSpriteFrame()->getTexture() == wanted->getTexture();
    }
    /// The panel's children of the frame, in order.
    static std::vector<engine::Sprite*> SpritesOf(engine::Node* parent, const std::string& frame) {
        // Looks at direct children only. A sprite inside a slot is therefore found by passing the
        // slot as the parent, and the order of the result is the order in which the children are
        // kept.
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : parent->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
                if (Shows(sprite, frame)) found.push_back(sprite);
        return found;
    }
    // Looks the key up in the language current at the moment of the call, so after ChangeLanguage
    // both the expectation and the row have to be made anew.
    static std::string T(const std::string& key) { return popupframe::Text(key); }

    ServerDataManager* mpServer = nullptr;
    RoyalQuestsManager* mpQuests = nullptr;
    // Shared by all quests of definition 1. Tests change its objective count to move the line
    // between won and lost, and the change lasts until the end of the test.
    ChallengeDefinition* mpGoal = nullptr;
    RoyalQuestDefinition* mpDefinition = nullptr;
};

// Which buttons each state shows, and no other.
TEST_F(RoyalQuestCellTest, TheButtonsFollowTheStateAndTheOwner) {
    ASSERT_TRUE(mpDefinition);
    ASSERT_EQ(mpDefinition->mpGoalChallenge, mpGoal);
    // One record with the number of joins to leave, and the set of buttons expected from them. The
    // five flags follow the order abandon, join, start, buy more, reward; a null caption means
    // that none of the four state captions may appear.
    struct Case {
        const char* name;
        ServerQuestData quest;
        int joinsLeft;  ///< -1 all joins used and the extra ones bought
        bool abandon, join, start, buyMore, reward;
        const char* caption;
    };
    // The pairs to compare are neighbours: the same friend's quest offers a join with 2 joins left
    // and nothing with 0, whereas the owner's abandon button does not depend on the joins.
    // "finished" reaches 50 + 20 = 70 of 60, "own failed" only 5 + 2 = 7, and both still have a
    // reward button.
    const Case cases[] = {
        // The owner enters through the force-enter confirmation; a join of one's own quest is refused.
        {"own running, not played",
         Quest(kServerQuestStateRunning, {P(kPlayer, true, 0, false), P("a", false, 5, true)}), 2, true, false, false,
         false, false, nullptr},
        {"own running, played", Quest(kServerQuestStateRunning, {P(kPlayer, true, 4, true), P("a", false, 5, true)}), 2,
         true, false, false, false, false, "sq_waiting"},
        {"own running, no joins left", Quest(kServerQuestStateRunning, {P(kPlayer, true, 0, false)}), 0, true, false,
         false, false, false, nullptr},
        {"friend's running", Quest(kServerQuestStateRunning, {P("a", true, 5, true)}), 2, false, true, false, false,
         false, "sq_join"},
        {"friend's running, no joins left", Quest(kServerQuestStateRunning, {P("a", true, 5, true)}), 0, false, false,
         false, false, false, nullptr},
        {"friend's running, played",
         Quest(kServerQuestStateRunning, {P("a", true, 5, true), P(kPlayer, false, 2, true)}), 2, false, false, false,
         false, false, "sq_waiting"},
        {"empty own, joins left", ServerQuestData(), 2, false, false, true, false, false, nullptr},
        {"empty own, buying possible", ServerQuestData(), 0, false, false, false, true, false, nullptr},
        {"empty own, neither", ServerQuestData(), -1, false, false, false, false, false, nullptr},
        {"finished", Quest(kServerQuestStateFinished, {P("a", true, 50, true), P(kPlayer, false, 20, true)}), 2, false,
         false, false, false, true, nullptr},
        {"abandoned", Quest(kServerQuestStateAbandoned, {P("a", true, 5, true), P(kPlayer, false, 2, true)}), 2, false,
         false, false, false, true, "sq_quest_abandoned"},
        {"own failed", Quest(kServerQuestStateFinished, {P(kPlayer, true, 5, true), P("a", false, 2, true)}), 2, false,
         false, false, false, true, "sq_quest_failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh day, because the count lives in the manager and the joins
        // used by the case before would otherwise carry over.
        mpQuests->ResetQuestsJoinedDailyCount(false);
        if (c.joinsLeft < 0) {
            // Bought before the joins are used up, so that the extra ones are consumed as well.
            // The other way round some joins would be left and the start button would appear.
            mpQuests->BuyMoreQuestsPerDay();
            UseAllJoins();
        } else {
            // Can only lower the number of joins left, so a case can ask for no more than a fresh
            // day offers. The cases go up to 2, and the daily text test asserts that the maximum
            // is at least that.
            while (mpQuests->GetQuestsLeftToJoinThisDayCount() > c.joinsLeft)
                mpQuests->IncreaseQuestsJoinedDailyCount();
        }
        RoyalQuestCellFull* cell = Cell(&c.quest);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetContentKind(), 1);
        // A button that a state does not offer is null, not hidden, so comparing pointers with
        // null is the whole test.
        EXPECT_EQ(cell->GetAbandonButton() != nullptr, c.abandon);
        EXPECT_EQ(cell->GetJoinButton() != nullptr, c.join);
        EXPECT_EQ(cell->GetStartButton() != nullptr, c.start);
        EXPECT_EQ(cell->GetBuyMoreQuestsButton() != nullptr, c.buyMore);
        EXPECT_EQ(cell->GetCollectRewardButton() != nullptr, c.reward);
        if (c.caption) {
            EXPECT_TRUE(Shows(cell, T(c.caption)));
        }
        // The state captions exclude one another. The expected one is skipped by comparing string
        // contents; comparing the two char pointers would compare addresses.
        for (const char* other : {"sq_join", "sq_waiting", "sq_quest_abandoned", "sq_quest_failed"})
            if (!c.caption || std::string(other) != c.caption) {
                EXPECT_FALSE(Shows(cell, T(other))) << other;
            }
        // Taken out before the next case, so that rows do not pile up at the same place in one
        // scene.
        cell->removeFromParent();
    }
}

// The join button and its caption stand 10 apart, centred on the middle of the room right of the
// bubble, with the definition's price in its currency; the abandon cross sits on the bubble's corner.
TEST_F(RoyalQuestCellTest, TheJoinButtonAndCaptionAreCentredOnTheMiddle) {
    // Two rows are needed, since the join button belongs to a friend's quest and the abandon cross
    // to the player's own. They lie on top of each other, which does no harm because the boxes
    // compared are in coordinates of each row's own panel.
    const ServerQuestData quest = Quest(kServerQuestStateRunning, {P(kPlayer, true, 4, true)});
    const ServerQuestData friends = Quest(kServerQuestStateRunning, {P("a", true, 5, true)});
    RoyalQuestCellFull* cell = Cell(&friends);
    RoyalQuestCellFull* own = Cell(&quest);
    ASSERT_TRUE(cell && cell->GetJoinButton() && own && own->GetAbandonButton());
    SRButton* join = cell->GetJoinButton();
    engine::Label* caption = LabelOf(cell->GetPanel(), T("sq_join"));
    ASSERT_TRUE(caption);
    const engine::Rect bubble = cell->GetGoalBubble()->getBoundingBox();
    EXPECT_FLOAT_EQ(bubble.getMinX(), 103.f);
    EXPECT_FLOAT_EQ(bubble.getMaxY(), 142.f);
    // Halfway between the bubble's right edge and the row's width of 721. A bubble ending at 421,
    // for example, would give 571.
    const float middle = (bubble.getMaxX() + 721.f) / 2.f;
    const engine::Rect button = join->getBoundingBox();
    const engine::Rect text = caption->getBoundingBox();
    // The caption stands on the left and the button on the right: the gap runs from the caption's
    // right edge to the button's left edge, and the pair is centred by its two outer edges, not by
    // the middle of either part.
    EXPECT_NEAR(button.getMinX() - text.getMaxX(), 10.f, 0.01f);
    EXPECT_NEAR((text.getMinX() + button.getMaxX()) / 2.f, middle, 0.01f);
    EXPECT_FLOAT_EQ(caption->getPositionY(), join->getPositionY());
    EXPECT_FLOAT_EQ(button.getMinY(), 7.f);
    // Colour and number come from the definition, so the expectation follows the sample's price
    // and currency instead of repeating them.
    EXPECT_EQ(join->GetColor(), SRButton::GetButtonColorForCurrency(mpDefinition->meCurrencyType));
    EXPECT_TRUE(Shows(join, std::to_string(mpDefinition->miPrice)));
    // The owner's cross sits on the bubble's corner.
    const engine::Rect cross = own->GetAbandonButton()->getBoundingBox();
    // The cross reaches 2 points past the bubble at the top and at the right. The box already
    // includes the scale of 0.52, so a change of scale alone has to leave this corner where it is.
    EXPECT_NEAR(cross.getMaxX(), bubble.getMaxX() + 2.f, 0.01f);
    EXPECT_NEAR(cross.getMaxY(), bubble.getMaxY() + 2.f, 0.01f);
    EXPECT_NEAR(own->GetAbandonButton()->getScale(), 0.52f, 1e-6f);
    // The reward strip ends 4 before the bubble's right edge.
    EXPECT_TRUE(Shows(cell, T("ch_reward")));
    // The button's position is in panel space, so it has to be converted through the panel.
    // Without a join button the same call gives (0, 0), which the reward test checks.
    const Vec2 world = cell->GetJoinButtonWorldPosition();
    EXPECT_EQ(world, cell->GetPanel()->convertToWorldSpace(join->getPosition()));
}

// The state captions centred right of the bubble stay off the row's right rim: a long one shrinks to
// the room, a short one keeps its size.
TEST_F(RoyalQuestCellTest, TheStateCaptionsStayInsideTheRow) {
    struct Case {
        const char* name;
        ServerQuestData quest;
        const char* key;
    };
    const Case cases[] = {
        {"waiting", Quest(kServerQuestStateRunning, {P(kPlayer, true, 4, true), P("a", false, 5, true)}), "sq_waiting"},
        {"abandoned", Quest(kServerQuestStateAbandoned, {P("a", true, 5, true), P(kPlayer, false, 2, true)}),
         "sq_quest_abandoned"},
        {"failed", Quest(kServerQuestStateFinished, {P(kPlayer, true, 5, true), P("a", false, 2, true)}),
         "sq_quest_failed"},
    };
    // The same caption differs in length from language to language, which gives the shrinking
    // something to act on. The language is changed before the row is built, as the row's texts are
    // fetched while building.
    for (SupportedLanguage language : {kLanguageEnglish, kLanguageGerman, kLanguageRussian}) {
        LocalisationManager::GetInstance()->ChangeLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in language " + std::to_string(static_cast<int>(language)));
            RoyalQuestCellFull* cell = Cell(&c.quest);
            ASSERT_TRUE(cell);
            engine::Label* caption = LabelOf(cell->GetPanel(), T(c.key));
            ASSERT_TRUE(caption);
            const engine::Rect bubble = cell->GetGoalBubble()->getBoundingBox();
            const engine::Rect text = caption->getBoundingBox();
            EXPECT_GE(text.getMinX(), bubble.getMaxX() - 0.01f);
            // The right limit is 721 - 22 = 699; the hundredth added on both sides absorbs float
            // error.
            EXPECT_LE(text.getMaxX(), 721.f - 22.f + 0.01f);
            EXPECT_NEAR(text.getMidX(), (bubble.getMaxX() + 721.f) / 2.f, 0.01f);
            // A centred caption may grow only as far as the nearer limit allows on both sides.
            // With the bubble ending at 421 the middle is 571, the distance to 699 is 128 and the
            // room is 256.
            const float room = 2.f * (721.f - 22.f - (bubble.getMaxX() + 721.f) / 2.f);
            // The content size is the width before scaling, so this picks out the captions that
            // fit unshrunk and demands full size for them. The longer ones are held by the two
            // edge checks above.
            if (caption->getContentSize().width <= room) {
                EXPECT_FLOAT_EQ(caption->getScale(), 1.f);
            }
            cell->removeFromParent();
        }
    }
    LocalisationManager::GetInstance()->ChangeLanguage(kLanguageEnglish);
}

// A won quest with the player first pays the goal and the first place's runes at 1; a lost one the
// goal at 0.1; a quest whose definition is unknown, whose goal is missing or counts nothing shows
// the speech bubble and neither strip nor button.
TEST_F(RoyalQuestCellTest, TheRewardButtonPaysByTheOutcome) {
    // 30 + 40 = 70 passes the goal of 60, and the player's 40 is the highest progress, so both
    // parts of the reward are due.
    const ServerQuestData won = Quest(kServerQuestStateFinished, {P("a", true, 30, true), P(kPlayer, false, 40, true)});
    RoyalQuestCellFull* cell = Cell(&won);
    ASSERT_TRUE(cell && cell->GetCollectRewardButton());
    std::vector<std::pair<int, int>> paid;
    // The goal's runes and the first place's runes are expected as one entry, not two: 6 + 50 =
    // 56. The order matters as well, runes before coins.
    for (const RewardData* reward : cell->GetCollectRewardButton()->GetRewards())
        paid.push_back({reward->meType, reward->miAmount});
    EXPECT_EQ(paid, (std::vector<std::pair<int, int>>{{kRewardDataRunes, 6 + mpDefinition->miFirstPlaceReward},
                                                      {kRewardDataCoins, 300}}));
    EXPECT_TRUE(Shows(cell->GetCollectRewardButton(), "+" + std::to_string(6 + mpDefinition->miFirstPlaceReward)));
    EXPECT_FALSE(Shows(cell, T("sq_quest_failed")));
    // Pressing it pays out at once with no counter on screen; a second press pays nothing more.
    Profile* profile = Profile::GetInstance();
    // The balance is read before paying, so the check measures the difference and does not depend
    // on what the profile started with.
    const int runes = profile->GetCurrencyValue(kCurrencyRunes);
    cell->CollectReward();
    cell->CollectReward();
    EXPECT_TRUE(cell->GetCollectRewardButton()->IsPaid());
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyRunes), runes + 6 + mpDefinition->miFirstPlaceReward);
    EXPECT_EQ(cell->GetJoinButtonWorldPosition(), Vec2(0.f, 0.f)) << "no join button";

    // Won, the player second: the goal alone.
    const ServerQuestData second =
        Quest(kServerQuestStateFinished, {P("a", true, 50, true), P(kPlayer, false, 40, true)});
    // The same cell is given another quest after its reward was paid. The button fetched below is
    // a new one, so nothing of the paid state may carry over.
    cell->SetNewData(&second);
    ASSERT_TRUE(cell->GetCollectRewardButton());
    EXPECT_TRUE(Shows(cell->GetCollectRewardButton(), "+6"));
    EXPECT_TRUE(Shows(cell->GetCollectRewardButton(), "+300"));

    // 10 + 10 = 20 stays under 60, so the quest is lost even though the player shares the highest
    // progress. The coins become 300 * 0.1 = 30.
    const ServerQuestData lost =
        Quest(kServerQuestStateFinished, {P("a", true, 10, true), P(kPlayer, false, 10, true)});
    cell->SetNewData(&lost);
    ASSERT_TRUE(cell->GetCollectRewardButton());
    // What is shown is what is paid: 6 runes at 0.1 are none.
    EXPECT_TRUE(Shows(cell->GetCollectRewardButton(), "+0")) << "6 runes at 0.1, truncated";
    // Rounding 0.6 to the nearest whole number would show 1, so this tells truncation from
    // rounding.
    EXPECT_FALSE(Shows(cell->GetCollectRewardButton(), "+1"));
    EXPECT_TRUE(Shows(cell->GetCollectRewardButton(), "+30"));
    EXPECT_TRUE(Shows(cell, T("sq_quest_failed")));
    // Read again because the won quest has been paid in between. Collecting a reward of 0 runes
    // has to leave the balance as it is.
    const int runesBeforeTheLoss = profile->GetCurrencyValue(kCurrencyRunes);
    cell->CollectReward();
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyRunes), runesBeforeTheLoss);

    const ServerQuestData unknown =
        Quest(kServerQuestStateFinished, {P("a", true, 10, true), P(kPlayer, false, 10, true)}, 77);
    ChallengeDefinition* other = mpConfig->GetRoyalQuestDefinitionByID(2)->mpGoalChallenge;
    // A copy of the same lost quest with just the definition number changed, so the missing goal
    // is the one difference between the cases.
    ServerQuestData noGoal = unknown;
    noGoal.QuestDefinitionID = 2;
    struct Case {
        const char* name;
        const ServerQuestData* quest;
        // Run just before the row is rebuilt. The last case sets the shared goal's count to 0 and
        // never puts it back, which is why it stands at the end.
        std::function<void()> setUp;
    };
    const Case cases[] = {{"unknown definition", &unknown, [] {}},
                          {"no goal", &noGoal, [] {}},
                          {"a goal of no count", &lost, [this] { mpGoal->miObjectiveCount = 0; }}};
    // Checked before the loop, since the "no goal" case proves nothing if the sample's second
    // definition has a goal after all.
    EXPECT_EQ(other, nullptr) << "the sample's second definition has no goal here";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        cell->SetNewData(c.quest);
        EXPECT_EQ(cell->GetCollectRewardButton(), nullptr);
        // The bubble exists in either case and the type of its node tells which one was made, so
        // both casts are needed: one to exclude the goal's picture, the other to confirm the plain
        // bubble.
        EXPECT_EQ(dynamic_cast<ChallengeRepresentationNode*>(cell->GetGoalBubble()), nullptr);
        EXPECT_NE(dynamic_cast<SRScale9Node*>(cell->GetGoalBubble()), nullptr) << "the speech bubble";
        EXPECT_FALSE(Shows(cell, T("ch_reward")));
    }
}

// Slots: four while running (the others, then question marks), else only the others; an unplayed
// participant is a faded picture but keeps its badge; equal progress shares a place, and each first
// place gets the prize icon; a failed quest has no badges.
TEST_F(RoyalQuestCellTest, TheSlotsShowTheParticipantsAndThePodium) {
    const ServerQuestData running = Quest(kServerQuestStateRunning, {P("a", true, 5, true), P("b", false, 2, true)});
    RoyalQuestCellFull* cell = Cell(&running);
    ASSERT_TRUE(cell);
    SRScale9Node* panel = cell->GetPanel();
    // The slot list holds real participants and leaves out the question marks, so it has 2 entries
    // although four slots are drawn beside the owner.
    ASSERT_EQ(cell->GetParticipantSlots().size(), 2u) << "the owner, then one other";
    EXPECT_EQ(cell->GetParticipantSlots()[0].mpNode, cell->GetOwnerCoatOfArms());
    EXPECT_EQ(cell->GetOwnerCoatOfArms()->getPosition(), Vec2(60.f, 88.f));
    int coats = 0;
    int marks = 0;
    for (engine::Node* child : panel->getChildren()) {
        // The slots to the right share the order 100 and the owner's coat has another one. That is
        // why one coat is expected below although two participants have one.
        if (child->getLocalZOrder() != 100) continue;
        if (dynamic_cast<CoatOfArms*>(child)) ++coats;
        if (!SpritesOf(child, "question_mark_icon_02.png").empty()) {
            ++marks;
            EXPECT_NEAR(child->getScale(), RoyalQuestCellFull::kSlotScale, 1e-6f);
            // The mark is counted before it is checked, so the first is expected at 543, the
            // second at 613 and the third at 683. This relies on the children being kept from left
            // to right.
            EXPECT_FLOAT_EQ(child->getPositionX(), 473.f + 70.f * static_cast<float>(marks));
            EXPECT_FLOAT_EQ(child->getPositionY(), 110.f);
            const auto solid = SpritesOf(child, "coat_of_arms_solid.png");
            ASSERT_EQ(solid.size(), 1u);
            EXPECT_EQ(solid[0]->getColor(), RoyalQuestCellFull::kEmptySlotColor);
            // The tint needs both the colour and this shader, so the two are checked together on
            // the one solid sprite.
            EXPECT_EQ(solid[0]->getGLProgramState()->getProgramName(), CustomShaderManager::SHAPE_SHADER);
        }
    }
    EXPECT_EQ(coats, 1);
    EXPECT_EQ(marks, 3);
    EXPECT_EQ(SpritesOf(panel, "royal_quest_place_bg.png").size(), 2u);

    // 30 + 30 + 10 is exactly the 70 set on the next line, so the quest is won by reaching the
    // count without passing it. The 30 of "b" is needed for that, which shows that progress counts
    // even when the played flag is false.
    const ServerQuestData finished = Quest(
        kServerQuestStateFinished, {P("a", true, 30, true), P("b", false, 30, false), P(kPlayer, false, 10, true)});
    mpGoal->miObjectiveCount = 70;
    cell->SetNewData(&finished);
    // Fetched again because SetNewData rebuilds the content, and the panel held from the running
    // quest is no longer the row's.
    panel = cell->GetPanel();
    // Has to stay a reference: a check below compares the address of an entry with the pointer
    // returned by GetParticipantCellData, and a copy would have other addresses.
    const auto& slots = cell->GetParticipantSlots();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(std::count_if(panel->getChildren().begin(), panel->getChildren().end(),
                            [](engine::Node* n) { return n->getLocalZOrder() == 100; }),
              2)
        << "the two others, no question marks";
    EXPECT_EQ(dynamic_cast<CoatOfArms*>(slots[1].mpNode), nullptr) << "b has not played: a faded picture";
    ASSERT_FALSE(slots[1].mpNode->getChildren().empty());
    EXPECT_EQ(slots[1].mpNode->getChildren()[0]->getOpacity(), 100);
    // Places count from 0 and the badges show one more. After a tie the next place follows without
    // a gap: progress 30, 30, 10 gives 0, 0, 1 and the badges 1, 1, 2, not 1, 1, 3.
    const std::vector<int> places = {slots[0].miPlace, slots[1].miPlace, slots[2].miPlace};
    EXPECT_EQ(places, (std::vector<int>{0, 0, 1}));
    std::vector<std::string> badges;
    for (engine::Sprite* badge : SpritesOf(panel, "royal_quest_place_bg.png")) {
        const auto texts = Texts(badge);
        badges.push_back(texts.empty() ? "" : texts[0]);
    }
    EXPECT_EQ(badges, (std::vector<std::string>{"1", "1", "2"}));
    int prizes = 0;
    // Both prizes carry the same tag, and a lookup by tag returns a single child, so they have to
    // be counted by walking over the children.
    for (engine::Node* child : panel->getChildren())
        if (child->getTag() == RoyalQuestCellFull::kFirstPlacePrizeTag) {
            ++prizes;
            // The icon is scaled to a height of 31 whatever the size of its picture, hence the
            // product of content height and scale.
            EXPECT_NEAR(child->getContentSize().height * child->getScaleY(), 31.f, 0.01f);
        }
    EXPECT_EQ(prizes, 2);
    EXPECT_EQ(cell->GetParticipantCellData("b"), &slots[1]);
    EXPECT_EQ(cell->GetParticipantCellData("nobody"), nullptr);

    // The prize bounces from its own scale back to it.
    engine::Node* prize = panel->getChildByTag(RoyalQuestCellFull::kFirstPlacePrizeTag);
    // Remembered because the icon's resting scale comes from its fitted height and need not be 1.
    // A bounce ending at 1 would leave it at the wrong size.
    const float scale = prize->getScale();
    cell->TryToBoingFirstPlacePrize();
    EXPECT_GT(prize->getNumberOfRunningActions(), 0u);
    // Runs past the end of the bounce, so that the resting scale is compared and not a moment in
    // between.
    Run(1.2f);
    EXPECT_FLOAT_EQ(prize->getScale(), scale);

    // 3 + 3 = 6 is far below the 70 still set on the goal. Equal progress would otherwise have
    // given two first places.
    const ServerQuestData failed = Quest(kServerQuestStateFinished, {P("a", true, 3, true), P("b", false, 3, true)});
    cell->SetNewData(&failed);
    EXPECT_TRUE(SpritesOf(cell->GetPanel(), "royal_quest_place_bg.png").empty());
    EXPECT_EQ(cell->GetPanel()->getChildByTag(RoyalQuestCellFull::kFirstPlacePrizeTag), nullptr);
}

// The empty own record's daily text: the joins left, the "_2" keys once none is left but more can be
// bought, and "sq_max_3" last when neither.
TEST_F(RoyalQuestCellTest, TheDailyTextSaysWhatIsLeft) {
    const int maximum = mpQuests->GetMaximumQuestsPerDayCount();
    // The first case joins two fewer than the maximum, so a smaller maximum would ask for a
    // negative number of joins.
    ASSERT_GE(maximum, 2);
    const std::string m = std::to_string(maximum);
    const ServerQuestData empty;
    struct Case {
        const char* name;
        int joined;
        bool bought;
        std::string text;
    };
    // The text is one label compared as a whole, spaces and line breaks included. The line break
    // is there even when nothing follows it, as in the first two cases.
    const Case cases[] = {
        {"two left", maximum - 2, false,
         T("sq_max_1_a") + " " + m + " " + T("sq_max_1_b") + " " + T("ch_left_1") + "2" + T("ch_left_2") + "\n"},
        {"none left, buying possible", maximum, false, T("sq_max_2_a") + " " + m + " " + T("sq_max_2_b") + " \n"},
        {"neither", maximum, true, T("sq_max_1_a") + " " + m + " " + T("sq_max_1_b") + " \n" + T("sq_max_3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mpQuests->ResetQuestsJoinedDailyCount(false);
        // The purchase comes before the joins are counted up, in the same order as in the button
        // test.
        if (c.bought) mpQuests->BuyMoreQuestsPerDay();
        for (int i = 0; i < c.joined; ++i) mpQuests->IncreaseQuestsJoinedDailyCount();
        RoyalQuestCellFull* cell = Cell(&empty);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(Shows(cell, c.text)) << ::testing::PrintToString(Texts(cell));
        cell->removeFromParent();
    }
}

// The countdown: after the last line (3 points on) when it fits, else at the start of the next
// line; the offline text without a server time; 278 restarts it at the refresh time minus the
// server's time, 0 once that is not later.
TEST_F(RoyalQuestCellTest, TheCountdownFollowsTheTextAndTheServerTime) {
    const ServerQuestData empty;
    // The countdown appears in the empty own record once no start is possible, so the joins are
    // used up before the row is built.
    UseAllJoins();
    RoyalQuestCellFull* cell = Cell(&empty);
    ASSERT_TRUE(cell);
    // No server time has been set yet, so there is nothing to count from: no timer exists and the
    // offline text takes its place.
    EXPECT_EQ(cell->GetTimer(), nullptr);
    EXPECT_TRUE(Shows(cell, T("rq_no_join_without_internet")));

    // Ten o'clock on day 20000 in seconds, which is 1728036000. The assertion below puts the next
    // refresh 43200 seconds later, at 22:00 of the same day.
    const int64_t now = 20000LL * 86400 + 10 * 3600;
    mpServer->miServerTime = now;
    // Has to follow the change of the server's time, from which the next refresh is worked out.
    mpQuests->CalculateNextResetTime();
    const int64_t next = static_cast<int64_t>(mpQuests->GetNextRefreshTime());
    ASSERT_EQ(next - now, 12 * 3600);
    // Both layouts have to turn up among the four languages. Without these flags the test could
    // pass with one branch of the loop never entered.
    bool sawSameLine = false;
    bool sawNextLine = false;
    for (SupportedLanguage language :
         {kLanguageEnglish, kLanguageChineseSimplified, kLanguageGerman, kLanguageRussian}) {
        SCOPED_TRACE(language);
        LocalisationManager::GetInstance()->ChangeLanguage(language);
        // Rebuilds the row in the new language. The timer is rebuilt with it, so its pointer is
        // fetched anew in each round.
        cell->SetNewData(&empty);
        TimerLabel* timer = cell->GetTimer();
        ASSERT_TRUE(timer);
        EXPECT_FLOAT_EQ(timer->getSeconds(), static_cast<float>(next - now));
        EXPECT_EQ(timer->getString(), "12:00:00");
        EXPECT_EQ(timer->getColor(), RoyalQuestCellFull::kTextColor);
        // The text's lines: the labels of the bubble above the timer's z-order.
        engine::Node* bubble = cell->GetGoalBubble();
        std::vector<engine::Label*> lines;
        // Each line of text is a label of its own, and the timer is a label too and has to be left
        // out. The child order is taken as the order from top to bottom.
        for (engine::Node* child : bubble->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child))
                if (label != timer) lines.push_back(label);
        ASSERT_FALSE(lines.empty());
        std::string joined;
        // A line break swallows the space between two words, so one is put back after the first
        // line. Spaces at the end are cut, and the result can then be compared with the unwrapped
        // text.
        for (engine::Label* line : lines)
            joined += line->getString() + (line == lines[0] && lines.size() > 1 ? " " : "");
        while (!joined.empty() && joined.back() == ' ') joined.pop_back();
        EXPECT_EQ(joined, T("sq_next_quests"));
        engine::Label* last = lines.back();
        for (engine::Label* line : lines) {
            // Anchored at the top left, so a line's y is its upper edge and the line below starts
            // one line height lower.
            EXPECT_EQ(line->getAnchorPoint(), Vec2(0.f, 1.f));
            EXPECT_FLOAT_EQ(line->getPositionX(), 12.f);
        }
        EXPECT_FLOAT_EQ(lines[0]->getPositionY(), bubble->getContentSize().height - 12.f);
        // The right end of the last line in bubble coordinates, from which the timer either
        // follows or is moved down.
        const float end = 12.f + last->getContentSize().width;
        if (timer->getPositionY() == last->getPositionY()) {
            sawSameLine = true;
            EXPECT_GE(timer->getPositionX(), end + 3.f - 0.01f);
            // The fit is measured as 12 + end + 3 + timer width against 306. An end at 200 and a
            // timer 80 wide give 295 and stay on the line; an end at 220 gives 315 and the timer
            // moves down.
            EXPECT_LE(12.f + timer->getPositionX() + timer->getContentSize().width, 306.f);
        } else {
            sawNextLine = true;
            EXPECT_FLOAT_EQ(timer->getPositionX(), 12.f);
            EXPECT_FLOAT_EQ(timer->getPositionY(), last->getPositionY() - last->getContentSize().height);
            // The reverse of the fitting rule: a timer on a line of its own is right only if it
            // would not have fitted after the text.
            EXPECT_GT(12.f + end + 3.f + timer->getContentSize().width, 306.f);
        }
        for (engine::Label* line : lines) EXPECT_LE(line->getContentSize().width, 306.f + 12.f);
    }
    EXPECT_TRUE(sawSameLine);
    EXPECT_TRUE(sawNextLine);
    LocalisationManager::GetInstance()->ChangeLanguage(kLanguageEnglish);
    // The timer found in the loop belongs to the last language's build; this makes an English one
    // for the refresh checks that follow.
    cell->SetNewData(&empty);

    mpServer->miServerTime = now + 600;
    // The row is not rebuilt here, so the new value can come only from its handling of the event:
    // 43200 - 600 = 42600 seconds.
    sendEvent(new VRNEvent("VRNEventServerTimeRefreshed", kVRNEventServerTimeRefreshed, new VRNEventData<bool>(true)));
    EXPECT_FLOAT_EQ(cell->GetTimer()->getSeconds(), static_cast<float>(next - now - 600));
    // Five seconds past the refresh time the difference would be -5, and the countdown has to show
    // 0 instead. This time the refresh is called directly, without the event.
    mpServer->miServerTime = next + 5;
    cell->RefreshTimer();
    EXPECT_FLOAT_EQ(cell->GetTimer()->getSeconds(), 0.f);
}

// Without the player's kingdom record (no achievements yet) the own coat is drawn from an empty
// record: the lowest kingdom level's layers, the default icon and colour; the name is the server's.
TEST_F(RoyalQuestCellTest, TheOwnRecordWithoutAKingdomDrawsTheDefaultCoat) {
    AchievementManager::Cleanup();
    // Makes sure the situation is the intended one: with a kingdom record present the row would
    // draw the profile's coat and the default checks would mean nothing.
    ASSERT_EQ(mpServer->createKingdomDataForCurrentUser(), nullptr);
    const ServerQuestData empty;
    RoyalQuestCellFull* cell = Cell(&empty);
    ASSERT_TRUE(cell && cell->GetOwnerCoatOfArms());
    EXPECT_EQ(cell->GetOwnerCoatOfArms()->GetIconName(), CoatOfArms::kDefaultIcon);
    EXPECT_EQ(cell->GetOwnerCoatOfArms()->GetLeftColor(), CoatOfArms::DefaultCoatColor());
    EXPECT_TRUE(Shows(cell, "Ysolde"));
    EXPECT_TRUE(cell->GetStartButton());
    // Puts back the manager that the fixture's constructor had made, so that the teardown finds
    // the same state as after the other tests.
    AchievementManager::Create();
}

// The start text while joins are left, in the bubble's top left corner.
TEST_F(RoyalQuestCellTest, TheEmptyOwnRecordInvitesToStart) {
    const ServerQuestData empty;
    RoyalQuestCellFull* cell = Cell(&empty);
    ASSERT_TRUE(cell && cell->GetStartButton());
    // Searched from the bubble and not from the row, so the text has to be inside the bubble to be
    // found.
    engine::Label* text = LabelOf(cell->GetGoalBubble(), T("sq_start_quest"));
    ASSERT_TRUE(text);
    EXPECT_FLOAT_EQ(text->getPositionX(), 12.f);
    EXPECT_LE(text->getContentSize().width, 306.f);
    // With the kingdom record available the icon is the profile's own, in contrast to the default
    // icon of the test before.
    EXPECT_EQ(cell->GetOwnerCoatOfArms()->GetIconName(), Profile::GetInstance()->CoatIconName);
    EXPECT_TRUE(Shows(cell, "Ysolde"));
    // The tutorial hand points at the start button, mirrored, fading in.
    cell->TutorialSuggestStartingRoyalQuest();
    FingerPointer* hand = cell->GetTutorialPointer();
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->getParent(), cell);
    // The hand is a child of the cell and takes over the button's position values unchanged.
    EXPECT_EQ(hand->getPosition(), cell->GetStartButton()->getPosition());
    EXPECT_FLOAT_EQ(hand->GetRotation(), 50.f);
    EXPECT_TRUE(hand->GetHand()->isFlippedX());
    // Read before any time has passed; the fade has to start from nothing and be complete 0.4
    // seconds later.
    EXPECT_EQ(hand->getOpacity(), 0);
    Run(0.4f);
    EXPECT_EQ(hand->getOpacity(), 255);
    // A friend's row has no start button and no hand.
    const ServerQuestData friends = Quest(kServerQuestStateRunning, {P("a", true, 5, true)});
    // Rebuilding the row also has to drop the earlier hand. The call after it finds no start
    // button and adds no new one.
    cell->SetNewData(&friends);
    cell->TutorialSuggestStartingRoyalQuest();
    EXPECT_EQ(cell->GetTutorialPointer(), nullptr);
}

/// The rows of a table, as the tab's data source would give them.
class Rows : public engine::TableViewDataSource {
public:
    // Keeps pointers and does not own the records, so they have to live as long as the table asks
    // for rows. A null entry stands for a separator.
    explicit Rows(std::vector<const ServerQuestData*> quests) : mvQuests(std::move(quests)) {}
    engine::Size tableCellSizeForIndex(engine::TableView*, int idx) override {
        // Uses the same null test as SetNewData does for the content, so the room reserved for a
        // row and what is drawn in it agree.
        return mvQuests[idx] ? RoyalQuestCellFull::getQuestCellSize() : RoyalQuestCellFull::getSeparatorCellSize();
    }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override {
        // A recycled cell may have shown a row of the other kind. That works because SetNewData
        // rebuilds the content completely, and it is why the data is set on recycled and new cells
        // alike.
        auto* cell = static_cast<RoyalQuestCellFull*>(table->dequeueCell());
        if (!cell) cell = RoyalQuestCellFull::create(static_cast<unsigned>(idx));
        cell->SetNewData(mvQuests[idx]);
        return cell;
    }
    int numberOfCellsInTableView(engine::TableView*) override { return static_cast<int>(mvQuests.size()); }

private:
    std::vector<const ServerQuestData*> mvQuests;
};

// Each button's hit test answers inside its box and not beside it, through a scrolled table; a coat
// is hit only inside its coloured element; a separator answers no test.
TEST_F(RoyalQuestCellTest, TheHitTestsFindTheButtonsAndCoatsThroughAScrolledTable) {
    mpQuests->ResetQuestsJoinedDailyCount(false);
    const ServerQuestData empty;
    const ServerQuestData own = Quest(kServerQuestStateRunning, {P(kPlayer, true, 0, false), P("a", false, 5, true)});
    const ServerQuestData won = Quest(kServerQuestStateFinished, {P("a", true, 70, true), P(kPlayer, false, 3, true)});
    const ServerQuestData friends = Quest(kServerQuestStateRunning, {P("a", true, 5, true)});
    // The row numbers in the cases below are the places in this list: 0 the empty own record, 1
    // the separator, 2 the own quest, 3 the won one, 4 the friend's.
    Rows rows({&empty, nullptr, &own, &won, &friends});
    engine::TableView* table = engine::TableView::create(&rows, engine::Size(721.f, 560.f));
    ASSERT_TRUE(table);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    table->setPosition(150.f, 100.f);
    scene()->addChild(table, 10);
    table->reloadData();
    // Moves the content by 60 from where reloading left it, so that a hit test working with
    // unscrolled coordinates would miss its button.
    table->setContentOffset(Vec2(0.f, table->getContentOffset().y + 60.f));
    Run(0.05f);
    auto cellAt = [&](int idx) { return static_cast<RoyalQuestCellFull*>(table->cellAtIndex(idx)); };
    // A table gives null for a row it has not built, so all five have to be at least partly in
    // view after scrolling.
    ASSERT_TRUE(cellAt(0) && cellAt(1) && cellAt(2) && cellAt(3) && cellAt(4));
    using Test = bool (RoyalQuestCellFull::*)(const Vec2&) const;
    // The button's getter and the hit test are kept as pointers, which lets one loop body check
    // four different kinds of button.
    struct Case {
        const char* name;
        int row;
        SRButton* (*button)(RoyalQuestCellFull*);
        Test test;
    };
    // The reward case spells out its return type because its getter returns a derived button, and
    // the lambda has to convert to the common function pointer type.
    const Case cases[] = {
        {"start", 0, [](RoyalQuestCellFull* c) { return c->GetStartButton(); },
         &RoyalQuestCellFull::wasStartNewQuestClicked},
        {"join", 4, [](RoyalQuestCellFull* c) { return c->GetJoinButton(); },
         &RoyalQuestCellFull::wasJoinFriendsQuestClicked},
        {"abandon", 2, [](RoyalQuestCellFull* c) { return c->GetAbandonButton(); },
         &RoyalQuestCellFull::wasAbandonQuestClicked},
        {"reward", 3, [](RoyalQuestCellFull* c) -> SRButton* { return c->GetCollectRewardButton(); },
         &RoyalQuestCellFull::wasCollectRewardClicked},
    };
    const Test all[] = {&RoyalQuestCellFull::wasStartNewQuestClicked, &RoyalQuestCellFull::wasJoinFriendsQuestClicked,
                        &RoyalQuestCellFull::wasAbandonQuestClicked, &RoyalQuestCellFull::wasCollectRewardClicked,
                        &RoyalQuestCellFull::wasBuyMoreQuestsClicked};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoyalQuestCellFull* cell = cellAt(c.row);
        SRButton* button = c.button(cell);
        ASSERT_TRUE(button);
        // The box is in the coordinates of the button's parent while the hit tests take the
        // cell's, so each point goes through world space. One lies 2 points inside the left edge,
        // the other 2 points outside it.
        const engine::Rect box = button->getBoundingBox();
        engine::Node* parent = button->getParent();
        const Vec2 inside =
            cell->convertToNodeSpace(parent->convertToWorldSpace(Vec2(box.getMinX() + 2.f, box.getMidY())));
        const Vec2 beside =
            cell->convertToNodeSpace(parent->convertToWorldSpace(Vec2(box.getMinX() - 2.f, box.getMidY())));
        EXPECT_TRUE((cell->*c.test)(inside));
        EXPECT_FALSE((cell->*c.test)(beside));
        // Run on the same point, the other four tests have to refuse it. This also covers rows in
        // which the button belonging to a test does not exist.
        for (Test other : all)
            if (other != c.test) {
                EXPECT_FALSE((cell->*other)(inside));
            }
        // Pressed while touched, released at the end.
        cell->onTouchBegan(inside);
        EXPECT_TRUE(button->IsSwitchedOn());
        cell->onTouchEnded(inside);
        EXPECT_FALSE(button->IsSwitchedOn());
        // The point is given in cell coordinates, so it can be tried on the separator unchanged.
        // It has no buttons and has to answer false without failing on them.
        EXPECT_FALSE((cellAt(1)->*c.test)(inside)) << "the separator";
    }

    // The buy-more button of the empty own record once the day's joins are used.
    UseAllJoins();
    const ServerQuestData spent;
    RoyalQuestCellFull* buyMore = Cell(&spent, Vec2(40.f, 20.f));
    ASSERT_TRUE(buyMore && buyMore->GetBuyMoreQuestsButton());
    EXPECT_TRUE(Shows(buyMore->GetBuyMoreQuestsButton(), std::to_string(mpQuests->GetPriceForMoreQuestsPerDay())));
    const engine::Rect price = buyMore->GetBuyMoreQuestsButton()->getBoundingBox();
    // Two points below the upper edge and, in the next point, two above it, both at mid-width: the
    // same test of inside and outside as before, on the horizontal edge.
    const Vec2 onPrice = buyMore->convertToNodeSpace(
        buyMore->GetPanel()->convertToWorldSpace(Vec2(price.getMidX(), price.getMaxY() - 2.f)));
    const Vec2 abovePrice = buyMore->convertToNodeSpace(
        buyMore->GetPanel()->convertToWorldSpace(Vec2(price.getMidX(), price.getMaxY() + 2.f)));
    EXPECT_TRUE(buyMore->wasBuyMoreQuestsClicked(onPrice));
    EXPECT_FALSE(buyMore->wasBuyMoreQuestsClicked(abovePrice));
    EXPECT_FALSE(buyMore->wasStartNewQuestClicked(onPrice));

    // The friend's coat in the own quest's first slot: inside its coloured element it is hit, on its
    // decorations (inside its box, outside the element) not.
    RoyalQuestCellFull* cell = cellAt(2);
    const auto& slots = cell->GetParticipantSlots();
    ASSERT_EQ(slots.size(), 2u);
    auto* coat = dynamic_cast<CoatOfArms*>(slots[1].mpNode);
    ASSERT_TRUE(coat);
    // This rectangle is in the coat's own coordinates, whereas getBoundingBox below is in the
    // panel's. The two can be compared only after a conversion.
    const engine::Rect element = coat->GetRealBoundingBox();
    Vec2 world;
    const Vec2 centre = cell->convertToNodeSpace(coat->convertToWorldSpace(Vec2(element.getMidX(), element.getMidY())));
    // The call returns the participant and also writes the coat's world position into its second
    // argument, which the next line checks.
    EXPECT_EQ(cell->GetClickedParticipant(centre, world), slots[1].mpParticipant);
    EXPECT_EQ(world, cell->GetPanel()->convertToWorldSpace(coat->getPosition()));
    const engine::Rect box = coat->getBoundingBox();
    // Confirms that the chosen point, 1 inside the box, lies to the left of the coloured element.
    // If decorations and element were equally wide, the miss expected below would prove nothing.
    ASSERT_LT(
        coat->convertToNodeSpace(cell->GetPanel()->convertToWorldSpace(Vec2(box.getMinX() + 1.f, box.getMidY()))).x,
        element.getMinX())
        << "the coat's box is wider than its element";
    const Vec2 decoration =
        cell->convertToNodeSpace(cell->GetPanel()->convertToWorldSpace(Vec2(box.getMinX() + 1.f, box.getMidY())));
    EXPECT_EQ(cell->GetClickedParticipant(decoration, world), nullptr);
    // The owner's coat answers too.
    const Vec2 owner = cell->convertToNodeSpace(cell->GetPanel()->convertToWorldSpace(Vec2(60.f, 88.f)));
    EXPECT_EQ(cell->GetClickedParticipant(owner, world), slots[0].mpParticipant);
}

// The separator: whole dashes with 3 between, centred in a 721 x 20 cell.
TEST_F(RoyalQuestCellTest, TheSeparatorIsARowOfDashes) {
    RoyalQuestCellFull* cell = Cell(nullptr);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetContentKind(), 0);
    EXPECT_EQ(cell->getContentSize(), RoyalQuestCellFull::getSeparatorCellSize());
    ASSERT_EQ(cell->getChildren().size(), 1u);
    engine::Node* dashes = cell->getChildren()[0];
    const auto sprites = SpritesOf(dashes, "gui_dash.png");
    ASSERT_FALSE(sprites.empty());
    const float w = sprites[0]->getContentSize().width;
    // n dashes with 3 between them take n * w + (n - 1) * 3, which gives the division used here.
    // With dashes 20 wide, 724 / 23 is cut to 31; they take 710 of the 721, and a 32nd would need
    // 733.
    EXPECT_EQ(sprites.size(), static_cast<size_t>((721.f + 3.f) / (w + 3.f)));
    EXPECT_FLOAT_EQ(sprites[1]->getPositionX() - sprites[0]->getPositionX(), w + 3.f);
    EXPECT_EQ(dashes->getBoundingBox().getMidX(), 721.f / 2.f);
    EXPECT_EQ(dashes->getBoundingBox().getMidY(), 10.f);
    // The middle of the separator, where a dash or a gap lies, must count neither as a button nor
    // as a coat.
    EXPECT_FALSE(cell->wasStartNewQuestClicked(Vec2(360.f, 10.f)));
    Vec2 world;
    EXPECT_EQ(cell->GetClickedParticipant(Vec2(360.f, 10.f), world), nullptr);
    // A quest after it rebuilds the cell from nothing.
    const ServerQuestData quest = Quest(kServerQuestStateRunning, {P("a", true, 5, true)});
    cell->SetNewData(&quest);
    EXPECT_EQ(cell->GetContentKind(), 1);
    EXPECT_EQ(cell->getContentSize(), RoyalQuestCellFull::getQuestCellSize());
    EXPECT_TRUE(SpritesOf(cell, "gui_dash.png").empty());
    EXPECT_EQ(cell->GetPanel()->getPosition(), Vec2(0.f, 3.f));
}

// Five rows: the player's own running quest, the separator, a friend's running quest, a won quest
// with the player first and a failed one.
TEST_F(RoyalQuestCellTest, Picture) {
    mpQuests->ResetQuestsJoinedDailyCount(false);
    // An opaque light backdrop under the rows gives the pixel checks a known ground, well above
    // the thresholds that count as dark text.
    scene()->addChild(engine::LayerColor::create(engine::Color4B(236, 222, 196, 255)), 5);
    const ServerQuestData own = Quest(kServerQuestStateRunning, {P(kPlayer, true, 12, true), P("b", false, 5, true)});
    const ServerQuestData friends = Quest(kServerQuestStateRunning, {P("a", true, 5, true), P("c", false, 8, false)});
    // 20 + 45 = 65 passes 60 with the player in front; the failed quest below reaches 10 + 5 = 15.
    const ServerQuestData won = Quest(kServerQuestStateFinished, {P("a", true, 20, true), P(kPlayer, false, 45, true)});
    const ServerQuestData failed =
        Quest(kServerQuestStateFinished, {P("c", true, 10, true), P(kPlayer, false, 5, true)});
    const float x = 200.f;
    // Upper edges, not positions: 154 apart for quest rows and 20 for the separator.
    const float tops[] = {760.f, 606.f, 586.f, 432.f, 278.f};
    const ServerQuestData* quests[] = {&own, nullptr, &friends, &won, &failed};
    std::vector<RoyalQuestCellFull*> cells;
    for (int i = 0; i < 5; ++i) {
        RoyalQuestCellFull* cell = RoyalQuestCellFull::create(static_cast<unsigned>(i));
        ASSERT_TRUE(cell);
        cell->SetNewData(quests[i]);
        // The height depends on whether the cell shows a quest or a separator, so the position can
        // be worked out only after SetNewData.
        cell->setPosition(x, tops[i] - cell->getContentSize().height);
        scene()->addChild(cell, 10);
        cells.push_back(cell);
    }
    Run(0.1f);
    auto renderer = testsupport::screenshotRunningScene("royal_quest_rows");
    ASSERT_TRUE(renderer);
    // Takes panel coordinates, so a point stays valid wherever the row stands. It is used for the
    // quest rows alone; the dashes are read through their own node further down.
    auto pixel = [&](RoyalQuestCellFull* cell, float px, float py) {
        const Vec2 at = cell->GetPanel()->convertToWorldSpace(Vec2(px, py));
        return renderer->readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    // The frames at the left edge.
    EXPECT_TRUE(testsupport::showsFrame(pixel(cells[0], 2.f, 74.f), "tile_border_26.png"));
    // The frame follows the kind of row: the own running quest, a friend's running quest and the
    // won quest each have their own, and the failed one shares the frame of the friend's.
    EXPECT_TRUE(testsupport::showsFrame(pixel(cells[2], 2.f, 74.f), "tile_border_06.png"));
    EXPECT_TRUE(testsupport::showsFrame(pixel(cells[3], 2.f, 74.f), "tile_border_08.png"));
    EXPECT_TRUE(testsupport::showsFrame(pixel(cells[4], 2.f, 74.f), "tile_border_06.png"));
    for (int row : {0, 2, 3, 4}) {
        SCOPED_TRACE(row);
        RoyalQuestCellFull* cell = cells[row];
        // The coat's left half in the owner's left crest colour.
        const engine::Color4B coat = pixel(cell, 60.f - 25.f, 88.f);
        // Compares the two channels and not an exact colour, since the coat's drawing may shade
        // the tint. The crest's 200 against 40 leaves plenty of room above the 60 asked for.
        EXPECT_GT(coat.r, coat.b + 60) << "the red half of the owner's coat";
        // Text in the owner label's box.
        engine::Label* name = nullptr;
        // The owner's name is recognised by its place, the label to the left of 100 in the panel.
        for (engine::Node* child : cell->GetPanel()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child))
                if (label->getPositionX() < 100.f) name = label;
        ASSERT_TRUE(name);
        const engine::Rect box = name->getBoundingBox();
        int dark = 0;
        // Letters cover only part of their box, so the whole box is scanned and a minimum of dark
        // pixels is asked for.
        for (float px = box.getMinX(); px < box.getMaxX(); px += 1.f)
            for (float py = box.getMinY(); py < box.getMaxY(); py += 1.f) {
                const engine::Color4B c = pixel(cell, px, py);
                if (c.r < 140 && c.g < 110 && c.b < 90) ++dark;
            }
        EXPECT_GT(dark, 10) << "the owner's name is drawn";
    }
    // Question marks on tinted coats in the free slots of the running quests.
    for (int row : {0, 2}) {
        // Starts at 1 because the first place, at 473, belongs to the one other participant. The
        // free ones are at 543, 613 and 683.
        for (int k = 1; k < 4; ++k) {
            // 24 to the left of the centre, beside the question mark, where the tinted coat itself
            // shows.
            const engine::Color4B tint = pixel(cells[row], 473.f + 70.f * k - 24.f, 110.f);
            EXPECT_NEAR(tint.r, 195, 12);
            EXPECT_NEAR(tint.g, 171, 12);
            EXPECT_NEAR(tint.b, 140, 12);
            EXPECT_TRUE(
                testsupport::showsFrame(pixel(cells[row], 473.f + 70.f * k, 110.f), "question_mark_icon_02.png"));
        }
    }
    // Badges under the filled slots of the running and won quests, none on the failed one.
    for (int row : {0, 2, 3}) {
        for (const auto& slot : cells[row]->GetParticipantSlots()) {
            const auto badges = SpritesOf(cells[row]->GetPanel(), "royal_quest_place_bg.png");
            ASSERT_FALSE(badges.empty());
            bool under = false;
            // A badge belongs to a slot if it has the same x and lies lower. The exact comparison
            // of x demands that both are placed from the same value.
            for (engine::Sprite* badge : badges)
                under |= badge->getPositionX() == slot.mpNode->getPositionX() &&
                         badge->getPositionY() < slot.mpNode->getPositionY();
            EXPECT_TRUE(under);
        }
        engine::Sprite* badge = SpritesOf(cells[row]->GetPanel(), "royal_quest_place_bg.png")[0];
        // Read 12 to the left of the badge's centre, so that the place number drawn on the badge
        // is not hit.
        EXPECT_TRUE(testsupport::showsFrame(pixel(cells[row], badge->getPositionX() - 12.f, badge->getPositionY()),
                                            "royal_quest_place_bg.png"));
    }
    EXPECT_TRUE(SpritesOf(cells[4]->GetPanel(), "royal_quest_place_bg.png").empty());
    // The failure caption in its red.
    engine::Label* failure = LabelOf(cells[4]->GetPanel(), T("sq_quest_failed"));
    ASSERT_TRUE(failure);
    int red = 0;
    const engine::Rect box = failure->getBoundingBox();
    // Counts pixels within 16 of the colour (198, 32, 12) in each channel. Edge pixels blended
    // with the ground fall out, so a minimum is asked for and not a share of the box.
    for (float px = box.getMinX(); px < box.getMaxX(); px += 1.f)
        for (float py = box.getMinY(); py < box.getMaxY(); py += 1.f) {
            const engine::Color4B c = pixel(cells[4], px, py);
            if (std::abs(c.r - 198) < 16 && std::abs(c.g - 32) < 16 && std::abs(c.b - 12) < 16) ++red;
        }
    EXPECT_GT(red, 20);
    // The dashes of row 1: dash, gap, dash along its middle.
    engine::Node* dashes = cells[1]->getChildren()[0];
    const auto sprites = SpritesOf(dashes, "gui_dash.png");
    ASSERT_GE(sprites.size(), 2u);
    for (int i : {0, 1}) {
        const Vec2 at = dashes->convertToWorldSpace(sprites[i]->getPosition());
        EXPECT_TRUE(testsupport::showsFrame(renderer->readPixel(static_cast<int>(at.x), static_cast<int>(at.y)),
                                            "gui_dash.png"));
    }
    // Half a dash to the right of the first dash's centre is its edge, and 1.5 more is the middle
    // of the gap of 3.
    const Vec2 gap = dashes->convertToWorldSpace(sprites[0]->getPosition() +
                                                 Vec2(sprites[0]->getContentSize().width / 2.f + 1.5f, 0.f));
    EXPECT_FALSE(
        testsupport::showsFrame(renderer->readPixel(static_cast<int>(gap.x), static_cast<int>(gap.y)), "gui_dash.png"));
}

// The empty own record once the day's joins are used: the countdown's digits after the
// "sq_next_quests" text.
TEST_F(RoyalQuestCellTest, PictureOfTheEmptyOwnRecord) {
    // Buying first and then using everything up leaves no purchase, which adds the "sq_max_3" line
    // checked at the end.
    mpQuests->BuyMoreQuestsPerDay();
    UseAllJoins();
    // Set before the row is built; without a server time the row would show the offline text and
    // have no timer to look at.
    mpServer->miServerTime = 20000LL * 86400 + 10 * 3600;
    mpQuests->CalculateNextResetTime();
    scene()->addChild(engine::LayerColor::create(engine::Color4B(236, 222, 196, 255)), 5);
    const ServerQuestData empty;
    RoyalQuestCellFull* cell = Cell(&empty, Vec2(200.f, 400.f));
    ASSERT_TRUE(cell && cell->GetTimer());
    Run(0.1f);
    auto renderer = testsupport::screenshotRunningScene("royal_quest_empty_own");
    ASSERT_TRUE(renderer);
    TimerLabel* timer = cell->GetTimer();
    const engine::Rect box = timer->getBoundingBox();
    int dark = 0;
    for (float px = box.getMinX(); px < box.getMaxX(); px += 1.f)
        for (float py = box.getMinY(); py < box.getMaxY(); py += 1.f) {
            // The timer's box is in its parent's coordinates, so the conversion goes through the
            // parent and not through the timer.
            const Vec2 at = timer->getParent()->convertToWorldSpace(Vec2(px, py));
            const engine::Color4B c = renderer->readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
            if (c.r < 150 && c.g < 120 && c.b < 100) ++dark;
        }
    EXPECT_GT(dark, 20) << "the countdown's digits";
    const std::vector<std::string> texts = Texts(cell);
    // The closing line has to follow a line break within the same label, so a separate label
    // holding only that text does not satisfy the check.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
        return text.size() > T("sq_max_3").size() && text.ends_with("\n" + T("sq_max_3"));
    }));
}

}  // namespace
