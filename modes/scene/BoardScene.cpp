/*
 * Runs one stay on a puzzle board, from building the scene to leaving for the village or the
 * kingdom. A static factory stores the mode, village and ruleset through init, which then lays out
 * the side panel, the time-flow bar and the board in that order, since each takes its place from
 * the ones before, and restores or fills the tiles. Once the transition is over the board is put
 * in its started state, on a field after a short calendar animation. During play, bus events and
 * calls such as AddCollectible and AddMoves update the village, the profile and the tallies of
 * this stay. PresentBoardFinishedPopup opens the closing popup, HandlePopupClosed reads its
 * outcome, and Finish saves or clears the tiles and replaces the scene. The village may be null,
 * and then the stock it would hold is neither read nor written.
 */
#include "modes/scene/BoardScene.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "almanac/PuzzleDiscoveryPopup.h"
#include "board/AwaitingAction.h"
#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/GameRuleset.h"
#include "board/Puzzle.h"
#include "board/PuzzleFactory.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeSummaryPopup.h"
#include "core/actions/PlaySoundAction.h"
#include "core/audio/AudioManager.h"
#include "core/effects/ExperienceDrop.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/MathHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "data/BaseEntity.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "kingdom/KingdomScene.h"
#include "menus/BottomMenuBar.h"
#include "menus/DebugMenu.h"
#include "menus/TopBar.h"
#include "modes/inventory/BoardInventoryNode.h"
#include "modes/popups/BoardFinishedPopup.h"
#include "modes/scene/BoardSceneEvents.h"
#include "modes/scene/NextCollectibleBubble.h"
#include "modes/scene/TimeFlowBar.h"
#include "notifications/ToolNotification.h"
#include "notifications/TutorialManager.h"
#include "online/ServerQuestData.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/ProfileTypes.h"
#include "quests/RoyalQuestDefinition.h"
#include "quests/RoyalQuestProgressData.h"
#include "ui/GUINodes.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace {

const engine::Color3B kCalendarTextColour(95, 84, 56);
// GetCollectiblesQuantities and GetResourceCounters return references, so a board without a
// village needs maps that outlive the call. These two empty ones fill that role.
const std::map<PUZZLE_ID, int> kNoCollectibles;
const std::map<int, int> kNoResources;

// The design height whose room under the time-flow bar holds the board with its frame whole.
constexpr float kBoardRoomDesignHeight = 768.f;
constexpr int kSoundMovesWarning = 19;
constexpr int kSoundCalendar = 137;
constexpr int kBackKeyCode = 6;

// Reports a gain as coming wholly from puzzles: the empty braces set every source to zero and only
// the puzzles slot receives the amount. Nothing is sent where analytics is unsupported or has no
// instance.
void SendCurrencyGained(int currency, int amount) {
    if (!Fuseboxx::IsSupported()) return;
    Fuseboxx* analytics = Fuseboxx::GetInstance();
    if (!analytics) return;
    int amounts[FuseboxxCurrencyGainedData::kSourceCount] = {};
    amounts[FuseboxxCurrencyGainedData::kPuzzlesSource] = amount;
    analytics->SendFuseboxxEvent(new FuseboxxEventCurrencyGained(
        FuseboxxHelper::ConvertCurrencyTypeToString(static_cast<CurrencyType>(currency)), amounts));
}

}  // namespace

BoardScene::BoardScene(SceneType type) : SRScene(type) {
    // Subscribed once before the village is known; RegisterEvents in init repeats it harmlessly.
    BoardScene::RegisterEvents();
}

// Used twice in a stay: the factories pass the result to the constructor, and Finish hands it to
// the village scene to say which board the player comes from. A mode outside the four gives
// kSceneTypeNone.
SceneType BoardScene::SceneTypeForMode(BoardMode mode) {
    switch (mode) {
        case kBoardModeField:
            return kSceneTypeFieldBoard;
        case kBoardModeMine:
            return kSceneTypeMineBoard;
        case kBoardModeSea:
            return kSceneTypeSeaBoard;
        case kBoardModeVillage:
            return kSceneTypeVillage;
        default:
            return kSceneTypeNone;
    }
}

// Builds a board that belongs to a village and plays by that village's ruleset. A null village is
// accepted and leaves the ruleset null as well, which is why the rest of the class tests both
// before use. The result is autoreleased, so the caller has to run or retain it; nullptr means
// init failed.
BoardScene* BoardScene::sceneWithVillage(BoardMode mode, SceneType enteredFrom, VillageDefinition* village,
                                         int trailing) {
    // Sent before the scene is constructed, so the listener is already switched on while init
    // creates the board and its first tiles.
    if (mode == kBoardModeField) sendEvent(new VRNEventSetResearchListenerActive(true));
    auto* scene = new BoardScene(SceneTypeForMode(mode));
    scene->meEnteredFrom = enteredFrom;
    if (!scene->init(mode, village ? village->GetGameRuleset() : nullptr, village, trailing)) {
        // Deleted by hand because autorelease has not been called yet. After that call the pool
        // holds the reference, and a delete would release the scene twice.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// Builds a board that has a ruleset but no village. Passing null for the village to init is what
// later turns off village stock, visit counts and sell prices, and what makes Finish choose its
// destination by ruleset type.
BoardScene* BoardScene::sceneWithRuleset(BoardMode mode, SceneType enteredFrom, GameRuleset* ruleset, int trailing) {
    if (!ruleset) return nullptr;
    auto* scene = new BoardScene(SceneTypeForMode(mode));
    scene->meEnteredFrom = enteredFrom;
    // Has to come before init, which creates the board from this ruleset and may fill it at once,
    // so the active puzzles must already be chosen.
    ruleset->SetActivePuzzlesFromPreset();
    if (!scene->init(mode, ruleset, nullptr, trailing)) {
        delete scene;
        return nullptr;
    }
    scene->meRulesetKind = ruleset->GetRulesetType();
    scene->autorelease();
    return scene;
}

BoardScene::~BoardScene() {
    UnregisterEvents();
    // The next scene can be built while this one is still alive, and its bar may already have
    // taken over the static pointer. It is therefore cleared only if it still names this scene's
    // bar, and the comparison does not touch the bar itself.
    if (TimeFlowBar::mpInstance == mpTimeFlowBar) TimeFlowBar::mpInstance = nullptr;
}

// Walks every cell once to collect the facts the analytics events need. Empty cells are skipped
// and a null board returns the defaults. With tiles of level 2, 4 and 6, the 6 is passed over for
// the highest level and 4 beats 2, yet the level 6 tile still counts for the kind, map and chest
// flags.
BoardScene::BoardTileFacts BoardScene::ScanBoardTiles(Board* board, PUZZLE_ID first, PUZZLE_ID second) {
    BoardTileFacts facts;
    if (!board) return facts;
    for (int column = 0; column < board->GetColumnsCount(); ++column)
        for (int row = 0; row < board->GetRowsCount(); ++row) {
            Puzzle* tile = board->GetPuzzle(column, row);
            const PuzzleDefinition* kind = tile ? tile->GetDefinition() : nullptr;
            if (!kind) continue;
            // Levels above 5 are the special kinds' (coins, runes), not a grown tile's.
            if (kind->GetLevel() <= 5) facts.miHighestLevel = std::max(facts.miHighestLevel, kind->GetLevel());
            facts.mbFirstKind = facts.mbFirstKind || kind->GetPuzzleID() == first;
            facts.mbSecondKind = facts.mbSecondKind || kind->GetPuzzleID() == second;
            facts.mbMapOrChest = facts.mbMapOrChest || kind->IsMap() || kind->IsChest();
        }
    return facts;
}

// Called by Finish when the board is kept, and silent for modes other than field and sea. The two
// events take the same facts and differ only in type and in which of the ruleset's keeping prices
// goes into the balance.
void BoardScene::SendBoardSavedAnalytics(int price) {
    if (!mpBoard || (meMode != kBoardModeField && meMode != kBoardModeSea)) return;
    if (!Fuseboxx::IsSupported() || !Fuseboxx::GetInstance()) return;
    Profile* profile = Profile::GetInstance();
    const BoardTileFacts facts = ScanBoardTiles(mpBoard, 20, 21);
    const int village = mpVillage ? mpVillage->GetVillageID() : 0;
    const int level = profile ? profile->Level : 0;
    const int localLevel = profile ? profile->GetLocalLevel() : 0;
    const bool map = mpBoard->GetNumberOfMapsOnBoard() > 0;
    const int keepPrice =
        mpRuleset ? (meMode == kBoardModeSea ? mpRuleset->GetSaveSeaPrice() : mpRuleset->GetSavePuzzlesFromFarmPrice())
                  : 0;
    // Adds the ruleset's keeping price to the runes now in the profile: 12 runes and a price of 3
    // are reported as 15. Without a ruleset the price part is 0.
    const int balance = keepPrice + (profile ? profile->GetCurrencyValue(kCurrencyRunes) : 0);
    const int state = mpVillage ? mpVillage->GetVillageState() : 0;
    const bool closed = state == 3 || state == 4;
    if (meMode == kBoardModeField)
        Fuseboxx::GetInstance()->SendFuseboxxEvent(
            new FuseboxxEventFarmSaved(village, level, localLevel, facts.miHighestLevel, facts.mbFirstKind,
                                       facts.mbSecondKind, map, price, balance, closed));
    else
        Fuseboxx::GetInstance()->SendFuseboxxEvent(
            new FuseboxxEventSeaSaved(village, level, localLevel, facts.miHighestLevel, facts.mbFirstKind,
                                      facts.mbSecondKind, map, price, balance, closed));
}

// Ends the stay. keepBoard stores the tiles for the next year instead of clearing that save, price
// is used only for the analytics event, and leftEarly keeps the village from being told that the
// board was finished. The tiles are dealt with first, while the board still exists, and the scene
// is replaced last.
void BoardScene::Finish(bool keepBoard, int price, bool leftEarly) {
    // The back key during the fade or a popup closing twice must not leave the board twice.
    if (mbFinishing) return;
    mbFinishing = true;
    // Every write below waits in memory until the next scene has entered, then goes out together.
    if (CloudSaveManager* saves = CloudSaveManager::GetInstance()) saves->startSceneTransitionTransaction();
    // Taken before 230, which ends its playing: the next scene still learns which quest it was.
    ChallengeManager* hub = ChallengeManager::GetInstance();
    const RoyalQuestProgressData* progress = hub ? hub->GetCurrentPlayedRoyalQuestProgressData() : nullptr;
    const bool royalQuestProgress = progress != nullptr;
    const bool royalQuestCopy = progress && progress->ServerQuestData;
    // A copy, because the id is used later inside the scene factory and must not depend on the
    // progress record still being there.
    const std::string royalQuestId = royalQuestCopy ? progress->ServerQuestData->QuestID : std::string();
    sendEvent(new VRNEventPuzzleBoardExited());
    if (mpBoard) {
        if (keepBoard) {
            SendBoardSavedAnalytics(price);
            mpBoard->SaveCurrentStateForNextYear();
        } else {
            mpBoard->ClearNextYearSave();
        }
        // Dropped whether or not the tiles are kept. RestoreOrFill looks at the state save before
        // the next-year save, so one left behind could bring back the board that has just been
        // ended.
        mpBoard->ClearStatesSaves();
    }
    // These locals let the factories below capture plain values. Had they used the members, the
    // lambdas would capture this and could reach into a scene that the transition has already
    // released. The ruleset is still a bare pointer and has to outlive the fade.
    const SceneType sceneType = SceneTypeForMode(meMode);
    const RulesetType rulesetType = mpRuleset ? mpRuleset->GetRulesetType() : kRulesetVillage;
    const BoardMode mode = meMode;
    const GameRuleset* ruleset = mpRuleset;
    const auto fade = [](std::function<engine::Node*()> factory) {
        engine::Director::getInstance()->replaceScene(
            TransitionDefferedFade::create(0.6f, engine::Color3B::BLACK, std::move(factory)));
    };
    const auto villageFactory = [=](VillageDefinition* village, bool announce, bool openQuests) {
        return [=]() -> engine::Node* {
            // The events go through the new scene's DelayEvent and not onto the bus now, because
            // the village scene they are meant for does not exist until this factory runs. If
            // creation fails, null is returned and both events are dropped.
            VillageScene* scene = VillageScene::create(village, false, sceneType, ruleset);
            if (scene && announce)
                scene->DelayEvent(new VRNEventPuzzleBoardFinished(mode, static_cast<int>(rulesetType)));
            if (scene && openQuests) scene->DelayEvent(new VRNEventOpenRoyalQuests(royalQuestId, 0));
            return scene;
        };
    };
    // The village is tested before the ruleset type, so a board with a village returns there
    // whatever its ruleset says. The visit is counted before Save so that the saved village
    // includes it.
    if (mpVillage) {
        mpVillage->IncreaseBoardVists(meMode, 1);
        mpVillage->Save();
        fade(villageFactory(mpVillage, !leftEarly, false));
    } else if (rulesetType == kRulesetCaravan) {
        fade([]() -> engine::Node* { return KingdomScene::create(); });
    } else if (rulesetType == kRulesetRoyalQuest) {
        Profile* profile = Profile::GetInstance();
        Config* config = Config::GetInstance();
        VillageDefinition* current = profile ? profile->CurrentVillageDefinition : nullptr;
        // A royal quest board has no village of its own, so the player returns to the profile's
        // current one. If its definition is not set, it is looked up by the stored id.
        if (!current && profile && config) current = config->GetVillageDefinition(profile->CurrentVillage);
        // The finished event needs a quest that was in progress when Finish began and was not left
        // early. The quest list opens only when the progress carried server data, as otherwise
        // there is no id to open it with.
        fade(villageFactory(current, royalQuestProgress && !leftEarly, royalQuestCopy));
        if (hub) hub->SaveRoyalQuests();
    }
}

// The plain ending: nothing kept, nothing paid, and counted as played out, so a village is told
// that the board finished.
void BoardScene::DefaultFinish() { Finish(false, 0, false); }

// More than a query, since it also tries to store this stay's experience as the mode's new
// highscore. Only the village ruleset competes. A missing ruleset gives false here, although
// PresentBoardFinishedPopup treats that case as a village board.
bool BoardScene::HighscoreCheck() {
    if (!mpRuleset || mpRuleset->GetRulesetType() != kRulesetVillage) return false;
    Profile* profile = Profile::GetInstance();
    return profile && profile->TrySetHighscoreForBoard(meMode, miExpGained);
}

// Fails only when the base class does; a part that cannot be created is left null and skipped by
// the code that follows. The order matters: the panel's width gives the centre line, the bar's
// height places the banner and the board, and the tiles are restored before the profile fields are
// rewritten.
bool BoardScene::init(BoardMode mode, GameRuleset* ruleset, VillageDefinition* village, int trailing) {
    if (!SRScene::init()) return false;
    DebugMenu::getInstance()->attach(this);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    meMode = mode;
    miTrailing = trailing;
    mpVillage = village;
    mpRuleset = ruleset;
    if (mpRuleset) mpRuleset->PreprocessToolsEntities();

    // 3: the challenge manager of the ruleset's type.
    if (mpRuleset) {
        // Only a ruleset of one of these four types sends the event. Without a ruleset, or with
        // another type, nothing is sent from here.
        switch (mpRuleset->GetRulesetType()) {
            case kRulesetVillage:
                sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerVillage));
                break;
            case kRulesetEndless:
                sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerEndless));
                break;
            case kRulesetCaravan:
                sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerCaravan));
                break;
            case kRulesetRoyalQuest:
                sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerRoyalQuest));
                break;
        }
    }

    // The ground under everything: a board narrower than the room beside the side panel leaves
    // none of the screen undrawn, at any width.
    addChild(engine::LayerColor::create(kBoardGround, window.width, window.height), kGroundZOrder);

    // 4-5: the HUD bars in board mode and the almanac button's backing.
    AddTopBar(kTopBarModeBoard, village);
    mpBottomBar = AddBottomMenuBar(kBottomMenuBarModeBoard, village, nullptr);
    if (mpBottomBar) {
        mpBottomBar->setPosition(window.width / 2.f - mpBottomBar->getContentSize().width / 2.f, 0.f);
        mpBottomBar->RefreshButtonEnablity();
        if (engine::Sprite* backing = engine::Sprite::createWithSpriteFrameName("almanac_ico_bg.png")) {
            backing->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            backing->setPosition(mpBottomBar->GetAlmanacButtonWorldPosition() + engine::Vec2(16.f, 8.f));
            // Added beside the bar and one step below it in z-order, so it is drawn behind the
            // almanac button. As a child of the bar it would move in the bar's own coordinates,
            // and the world position taken above would no longer fit.
            mpBottomBar->getParent()->addChild(backing, mpBottomBar->getLocalZOrder() - 1);
        }
    }

    // 6-7: the inventory panel and the side bar behind it.
    const engine::Size panelSize(TopBar::kLeftSideWidth, window.height - 66.f - 6.f);
    mpInventory = village ? BoardInventoryNode::createWithVillage(this, panelSize, village)
                          : BoardInventoryNode::createWithRuleset(this, panelSize, ruleset);
    if (mpInventory) {
        mpInventory->setPosition(4.f, 4.f);
        addChild(mpInventory, kInventoryZOrder);
    }
    BuildSidebarBackground(panelSize);

    // 8-9: the time-flow bar over the board area's centre.
    const float panelWidth = mpInventory ? mpInventory->getContentSize().width : panelSize.width;
    // The middle of the area to the right of the panel, moved 2 points right. With a window 1024
    // wide and a panel of 200 the area's middle is 612 and the result 614. The bar and the board
    // share this line.
    const float centreX = (window.width + panelWidth) / 2.f + 2.f;
    BuildTimeFlowBar(panelWidth, centreX);

    // 10: the tool banner waits beyond the right edge.
    mpToolNotification = ToolNotification::create();
    if (mpToolNotification) {
        // The banner's position is its centre.
        const engine::Size banner = mpToolNotification->getContentSize();
        const float barY = mpTimeFlowBar ? mpTimeFlowBar->getPositionY() : window.height;
        mfBannerY = barY - 25.f - banner.height / 2.f;
        // Both resting places follow from the centre anchor. With a window of 1024 and a banner
        // 200 wide, the shown x is 924, flush with the right edge, and the waiting x is 1124,
        // where the banner's left edge just touches the screen's.
        mfBannerShownX = window.width - banner.width / 2.f;
        mpToolNotification->setPosition(window.width + banner.width / 2.f, mfBannerY);
        addChild(mpToolNotification, kSidebarZOrder);
    }

    // 11: the board, centred under the bar.
    mpBoard = Board::createWithRuleset(this, mode, ruleset);
    if (mpBoard) {
        const engine::Size board = mpBoard->getContentSize();
        const float barY = mpTimeFlowBar ? mpTimeFlowBar->getPositionY() : window.height;
        mpBoard->setPosition(centreX - board.width / 2.f, barY / 2.f - board.height / 2.f);
        // A shorter design (640 points on every screen wider than 1.4165) has less room under the
        // bar: the board and its frame shrink about the board's middle to fit it, rather than
        // losing the frame and the bottom row past the edges.
        const float room = kBoardRoomDesignHeight - (window.height - barY);
        // room is the height under the bar on a 768 point design. With a bar 68 high, a 640 point
        // window leaves 572 against 700, so the scale is about 0.82. On a window of 768 or more
        // the test fails and the board keeps its size; it is never enlarged.
        if (barY < room) mpBoard->setScale(barY / room);
        addChild(mpBoard, kBoardZOrder);
    }

    // 12: restore or fill.
    RestoreOrFill();

    // 13: the bus and the scene's own touch listener, which never claims a touch.
    RegisterEvents();
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    // 14-15.
    RefreshInventory();
    IncreaseResourceSellPrices();

    // 16: a new board starts the board-long achievements anew.
    if (!mbRestored)
        if (AchievementManager* achievements = AchievementManager::GetInstance())
            for (int type : {1010, 1012, 1013, 1043, 1041})
                achievements->ResetUnfinishedAchievementsOfType(type, INT_MIN, false);

    // 17: the board in progress, unless it is a royal quest's (those keep their own record).
    Profile* profile = Profile::GetInstance();
    const bool royalQuest = mpBoard && mpBoard->IsRoyalQuestBoard();
    if (profile && !royalQuest) {
        // Written only after RestoreOrFill has compared the old value with this mode. Set any
        // earlier, that comparison would match on every entry, and a state save would be restored
        // even when another board was the one in progress.
        profile->CurrentBoard = mode;
        profile->PlayerOnCaravan = mpRuleset && mpRuleset->GetRulesetType() == kRulesetCaravan;
        profile->CaravanJourneyInProgress = false;
    }
    // Remembers which caravan challenges were already finished on arrival.
    // CaravanChallengePlayedFor uses the list at the end to tell a challenge completed during this
    // stay from an older one.
    if (mpRuleset && mpRuleset->GetRulesetType() == kRulesetCaravan)
        if (ChallengeManager* challenges = ChallengeManager::GetInstance())
            if (const auto* active = challenges->GetActiveChallenges(3, -1))
                for (const ChallengeDefinition* challenge : *active)
                    if (challenge->mbFinished) mvCaravanFinishedAtEntry.push_back(challenge->miID);

    // 18.
    if (CloudSaveManager* saves = CloudSaveManager::GetInstance()) {
        // Comes after the profile fields above are set, so the save records the board just
        // entered. The profile and the royal quests are written inside one transaction, and
        // without a save manager neither is written here.
        saves->startTransaction();
        if (profile) profile->SaveProfile();
        if (ChallengeManager* challenges = ChallengeManager::GetInstance()) challenges->SaveRoyalQuests();
        saves->finishTransaction();
    }
    return true;
}

// Covers the left edge with one top piece hung from the screen's top and a second piece repeated
// from the bottom upwards. A batch draws its sprites from a single texture, here the top frame's,
// so both pictures have to be on the same sheet.
void BoardScene::BuildSidebarBackground(const engine::Size& panel) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::SpriteFrame* topFrame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("sidebar_background_01.png");
    if (!topFrame || !topFrame->getTexture()) return;
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(topFrame->getTexture(), 29);
    if (!batch) return;
    batch->setContentSize(panel);
    batch->setPosition(0.f, 0.f);
    addChild(batch, kSidebarZOrder);
    engine::Sprite* top = engine::Sprite::createWithSpriteFrame(topFrame);
    if (!top) return;
    top->setAnchorPoint(engine::Vec2(0.f, 1.f));
    top->setPosition(0.f, window.height);
    batch->addChild(top, 2);
    engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName("sidebar_background_02.png");
    // The probe is only measured and never added to the scene. A missing or flat picture ends the
    // method here, before its height is used as a divisor.
    const float step = probe ? probe->getContentSize().height : 0.f;
    if (step <= 0.f) return;
    // Rounded up so that no gap remains under the top piece. In a window of 768 with a top piece
    // of 300 and steps of 100, 4.68 becomes 5 pieces reaching up to 500. The 32 points of overlap
    // are hidden because the top piece has the higher z-order.
    const int count = static_cast<int>(std::ceil((window.height - top->getContentSize().height) / step));
    for (int i = 0; i < count; ++i) {
        engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName("sidebar_background_02.png");
        if (!piece) break;
        piece->setAnchorPoint(engine::Vec2(0.f, 0.f));
        piece->setPosition(0.f, static_cast<float>(i) * step);
        batch->addChild(piece, 1);
    }
}

// A sea bar stretches over all the free width, while the other modes use a fixed width and fill
// what is left on both sides with stretched covers. With a window of 1024 and a panel of 200 the
// sea bar is 818 wide.
void BoardScene::BuildTimeFlowBar(float panelWidth, float centreX) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float width = meMode == kBoardModeSea ? window.width - panelWidth - 6.f : kFieldBarWidth;
    mpTimeFlowBar = TimeFlowBar::create(meMode, width);
    if (!mpTimeFlowBar) return;
    const float barHeight = mpTimeFlowBar->getContentSize().height;
    const float y = window.height - barHeight;
    if (meMode != kBoardModeSea) {
        // Example for a window of 1024, a panel of 200, a bar of 600 and centreX 614: the gap is
        // 110, the bar runs from 314 to 914, and the left cover fills 204 to 314. With a calendar
        // 80 wide the right cover starts at 834 and is 190 wide, so it lies behind the calendar
        // and ends at the screen's edge.
        const float gap = (window.width - panelWidth - 4.f - width) / 2.f;
        engine::Node* calendar = mpTimeFlowBar->GetCalendarNode();
        const float calendarWidth = calendar ? calendar->getContentSize().width * calendar->getScaleX() : 0.f;
        if (engine::Sprite* left = engine::Sprite::createWithSpriteFrameName("timebar_cover.png")) {
            left->setAnchorPoint(engine::Vec2(1.f, 0.f));
            left->setPosition(centreX - width / 2.f, y);
            left->setScaleX(gap / left->getContentSize().width);
            addChild(left, kTimeFlowBarZOrder);
        }
        if (engine::Sprite* right = engine::Sprite::createWithSpriteFrameName("timebar_cover.png")) {
            right->setAnchorPoint(engine::Vec2(0.f, 0.f));
            right->setPosition(centreX + width / 2.f - calendarWidth, y);
            right->setScaleX((gap + calendarWidth) / right->getContentSize().width);
            addChild(right, kTimeFlowBarZOrder);
        }
    }
    mpTimeFlowBar->setPosition(centreX - width / 2.f, y);
    // The bar has the same z-order as its covers, so being added after them is what puts it in
    // front. Added first, it would have its calendar end painted over by the right cover.
    addChild(mpTimeFlowBar, kTimeFlowBarZOrder);
}

// Tries three sources in turn: the state save of an interrupted stay, the tiles kept for the next
// year, and a fresh fill. Only the first sets mbRestored and leaves the time-flow bar as the
// restore left it; the other two begin with a reset bar.
void BoardScene::RestoreOrFill() {
    if (!mpBoard) return;
    Profile* profile = Profile::GetInstance();
    // A state save counts only if the profile says this mode was the board in progress. Royal
    // quest boards are exempt, because init never writes CurrentBoard for them and the comparison
    // would say nothing about them.
    const bool currentIsThisMode = profile && profile->CurrentBoard == meMode;
    // The board's own ruleset says whether a quest is played, not any unfinished quest elsewhere.
    if (mpBoard->CanRestoreFromStateSave(nullptr) && (mpBoard->IsRoyalQuestBoard() || currentIsThisMode)) {
        mpBoard->RestoreFromStateSave(nullptr);
        mbRestored = true;
        return;
    }
    if (mpTimeFlowBar) mpTimeFlowBar->Reset(mpRuleset);
    // A next-year save that exists but fails to restore falls through to the fresh fill, so the
    // board gets its tiles either way.
    if (!(mpBoard->CanRestoreForNextYear() && mpBoard->RestoreForNextYear())) mpBoard->StartFillBoard();
}

// ---- SRScene slots ---------------------------------------------------------------------------------

void BoardScene::SetInputEnabled(bool enabled) {
    if (mpBoard) mpBoard->SetInputEnabled(enabled);
    if (mpInventory) mpInventory->SetInputEnabled(enabled);
}

// Two popups decide what happens to the board. Closing the challenge summary ends it, and closing
// the finished popup either goes on with the moves bought or ends it with the popup's choice to
// keep the tiles. Any other popup goes straight to the base class.
void BoardScene::HandlePopupClosed(SRPopup* popup) {
    if (popup && popup->mePopupType == kSRPopupTypeChallengeSummary) {
        // Early means that the bar has not reached its maximum: time 8 of 10 is early, 10 of 10 is
        // not. For a royal quest a goal at 30 of 30 overrides this, so the village still hears
        // that the board was finished.
        bool leftEarly = mpTimeFlowBar && mpTimeFlowBar->GetTime() != mpTimeFlowBar->GetMaxTime();
        // A royal quest's goal reached counts as played out, moves left or not.
        ChallengeManager* challenges = ChallengeManager::GetInstance();
        const RoyalQuestDefinition* quest = challenges ? challenges->GetCurrentlyPlayedRoyalQuest() : nullptr;
        if (leftEarly && quest && quest->mpGoalChallenge)
            leftEarly = challenges->GetChallengeProgress(quest->mpGoalChallenge->miID) <
                        quest->mpGoalChallenge->miObjectiveCount;
        Finish(false, 0, leftEarly);
    } else if (auto* finished = dynamic_cast<BoardFinishedPopup*>(popup)) {
        if (finished->HasBoughtMoves() && mpBoard) {
            // Moves were bought, so the scene stays. The flags are set before the state change, so
            // they already hold while the board enters its new state, and notifications are
            // allowed again afterwards.
            mpBoard->mbPopupOrResearchPending = true;
            mpBoard->SetCollectingFreePuzzles(false);
            mpBoard->ChangeState(BOARD_STATE_NO_MORE_MOVES);
            SetCanShowNotifications(true);
        } else {
            Finish(finished->GetKeepBoard(), finished->GetPrice(), false);
        }
    }
    SRScene::HandlePopupClosed(popup);
}

void BoardScene::RegisterEvents() {
    SRScene::RegisterEvents();
    for (VRNEventType type :
         {kVRNEventPuzzlesCollected, kVRNEvent3OrLessMovesLeft, kVRNEventBoardBlocked, kVRNEventPresentOpened,
          kVRNEventShowPuzzleDiscoveryPopup, kVRNEventCaravanChallengeClaimed, kVRNEventVillageChallengeClaimed,
          kVRNEventResourceHarvested})
        registerListener(this, type);
    // This subscription comes from the call in init, as the constructor's call runs before the
    // village has been assigned. A board without a village never asks for found resources, having
    // nowhere to put them.
    if (mpVillage) registerListener(this, kVRNEventResourceFound);
    if (Fuseboxx::IsSupported()) registerListener(this, kVRNEventToolBoughtGold);
}

void BoardScene::UnregisterEvents() { removeListener(this); }

// The base class goes first, and an event it claims is not looked at here. Everything handled
// below still returns false, so acting on an event does not claim it. Each payload is checked for
// null before it is read.
bool BoardScene::HandleEvent(const VRNEvent* event) {
    if (SRScene::HandleEvent(event)) return true;
    switch (event->GetType()) {
        case kVRNEventPuzzlesCollected:
            if (mpTimeFlowBar) mpTimeFlowBar->HideNextPuzzleInfo();
            break;
        case kVRNEventToolBoughtGold:
            if (const auto* data = event->GetDataAs<ToolBoughtData>()) {
                mbToolBoughtOnBoard = data->mbBoughtOnBoard;
                if (data->mpTool) {
                    Config* config = Config::GetInstance();
                    // Without a config the factor is 0 and the totals stay as they are. Each sum
                    // is cut to a whole number as it is stored, so two purchases at 7.5 make 7 and
                    // then 14, not 15. The totals go into the royal quest event at the end of the
                    // board.
                    const float factor = config ? config->mfBoardToolPriceMultiplier : 0.f;
                    const float price = static_cast<float>(data->mpTool->GetBuyNowPrice()) * factor;
                    if (data->mpTool->meCurrency == kCurrencyCoins)
                        miGoldSpentOnTools = static_cast<int>(static_cast<float>(miGoldSpentOnTools) + price);
                    else if (data->mpTool->meCurrency == kCurrencyRunes)
                        miRunesSpentOnTools = static_cast<int>(static_cast<float>(miRunesSpentOnTools) + price);
                }
            }
            break;
        case kVRNEvent3OrLessMovesLeft:
            if (mpTimeFlowBar) Show321(mpTimeFlowBar->GetTimeLeft());
            break;
        case kVRNEventBoardBlocked:
            ShowBoardBlocked();
            break;
        case kVRNEventResourceHarvested:
            // The first number is the resource and the second the units gained, in the order in
            // which AddCollectible sends them. That makes this scene a listener to its own
            // harvests; a count below 1 leaves the last resource unchanged.
            if (const auto* data = event->GetDataAs<ActionIntIntData>())
                if (data->miSecond >= 1) miLastHarvestedResource = data->miFirst;
            break;
        case kVRNEventResourceFound:
            if (const auto* data = event->GetDataAs<ResourceFoundData>())
                if (mpVillage) mpVillage->ChangeResourceQuantity(data->miResource, data->miCount, true);
            break;
        case kVRNEventPresentOpened:
            if (const auto* data = event->GetDataAs<VRNEventData<PUZZLE_ID>>()) {
                Config* config = Config::GetInstance();
                PuzzleDefinition* kind = config ? config->GetGlobalPuzzleDefinition(data->value) : nullptr;
                TryToAddPopup(kSRPopupTypePuzzleDiscovery,
                              new PuzzleDiscoveryPopupData(kind, kPuzzleDiscoveryPopupModeGiven, 0, "Package"), true);
            }
            break;
        case kVRNEventShowPuzzleDiscoveryPopup:
            if (const auto* data = event->GetDataAs<VRNEventData<PuzzleDefinition*>>())
                if (data->value)
                    TryToAddPopup(kSRPopupTypePuzzleDiscovery,
                                  new PuzzleDiscoveryPopupData(data->value, kPuzzleDiscoveryPopupModeFound, 0, "Bush"),
                                  true);
            break;
        case kVRNEventCaravanChallengeClaimed:
            if (mpRuleset && mpRuleset->GetRulesetType() == kRulesetCaravan && mpBoard) {
                // The request is set before FreePuzzlesCheck runs, so the check already finds it
                // in place. With the tier claimed there may be no challenge left to show, a case
                // PresentBoardFinishedPopup meets by ending the board at once.
                mpBoard->mbFinishRequested = true;
                mpBoard->FreePuzzlesCheck();
            }
            break;
        case kVRNEventVillageChallengeClaimed: {
            const auto* data = event->GetDataAs<VRNEventData<int>>();
            ChallengeManager* challenges = ChallengeManager::GetInstance();
            TutorialManager* tutorials = TutorialManager::GetInstance();
            if (!data || !challenges || !tutorials || !mpVillage) break;
            ChallengeDefinition* claimed = challenges->GetChallenge(data->value);
            ChallengeDefinition* third = challenges->GetChallenge(3);
            ChallengeDefinition* fourth = challenges->GetChallenge(4);
            // Plays once, for the second of challenges 3 and 4 to be claimed, in whichever order
            // that happens: claiming 3 while 4 is not yet in state 4 does nothing, and claiming 4
            // afterwards passes. It also needs a village with no farm visit counted so far; Finish
            // counts visits, so the first stay still qualifies.
            if (claimed && mpVillage->miFarmVisits == 0 &&
                !tutorials->wasTutorialAlreadyPlayed(kTutorialChallengeBothCompleted) &&
                (data->value == 3 || data->value == 4) && third && fourth && third->miState == 4 &&
                fourth->miState == 4)
                tutorials->tryToPlayTutorial(this, kTutorialChallengeBothCompleted);
            break;
        }
        default:
            break;
    }
    return false;
}

std::string BoardScene::GetActiveVillageDesc() const {
    // Any board without a village gets this text, whatever its ruleset. With a village the result
    // reads like "Village 3", or "Closed village 3" in state 4.
    if (!mpVillage) return "Caravan";
    char text[64];
    std::snprintf(text, sizeof(text), "%s %i", mpVillage->GetVillageState() == 4 ? "Closed village" : "Village",
                  mpVillage->GetVillageID());
    return text;
}

void BoardScene::onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) {
    if (static_cast<int>(key) != kBackKeyCode) return;
    // The base class has the first chance at the back key, and this class acts only if it was not
    // used there.
    if (!SRScene::onBackButtonPressed(event)) onBackButtonPressed(event);
}

// Goes through the top bar's own back callback, so the key and the bar share one path. It reports
// the press as handled even when there is no top bar.
bool BoardScene::onBackButtonPressed(engine::Event*) {
    if (TopBar::spInstance) TopBar::spInstance->BackCallback(nullptr);
    return true;
}

int32_t BoardScene::GetNextBackgroundMusicToBePlayed() const {
    switch (meMode) {
        case kBoardModeField:
            return 8;
        case kBoardModeMine:
            return 6;
        case kBoardModeSea:
            return 5;
        default:
            return 0;
    }
}

bool BoardScene::onTouchBegan(engine::Touch*, engine::Event*) { return false; }

// ---- entry -----------------------------------------------------------------------------------------

void BoardScene::onEnterTransitionDidFinishBeforeAchievementCheck() {
    Profile* profile = Profile::GetInstance();
    const bool caravanBoard = profile && profile->PlayerOnCaravan;
    // Announces only entries that came from the village screen. The caravan flag is the one init
    // stored; init leaves it alone for royal quests, so those are ruled out by their ruleset type.
    if (!caravanBoard && mpRuleset && mpRuleset->GetRulesetType() != kRulesetRoyalQuest &&
        meEnteredFrom == kSceneTypeVillage)
        sendEvent(new VRNEventEnteredPuzzleBoard(meMode));
    if (!mpBoard) return;
    if (meMode == kBoardModeField && mpTimeFlowBar && mpTimeFlowBar->GetCalendarNode()) {
        PlayCalendarFlyIn();
        // The board starts 0.7 seconds later, so the calendar has the screen to itself first. The
        // early return also skips the start below, which would otherwise begin play at once.
        mpBoard->ChangeStateWithDelay(BOARD_STATE_STARTED, 0.7f);
        return;
    }
    if (mpTimeFlowBar && mpTimeFlowBar->GetMovesMultiplier() != 1) mpTimeFlowBar->BoingMovesValue();
    mpBoard->ChangeState(BOARD_STATE_STARTED);
}

// Sends a copy of the calendar from the board's middle to its place in the bar. The caller has
// already checked the board, the bar and the calendar node, which are used here without tests. The
// running flag holds back the tutorials and the daily reward until PostCalendarAnimation clears
// it.
void BoardScene::PlayCalendarFlyIn() {
    engine::Node* calendar = mpTimeFlowBar->GetCalendarNode();
    mbCalendarAnimationRunning = true;
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("gui_calendar_02.png");
    auto* flyer = engine::Node::create();
    // If the picture is missing, the flyer takes the real calendar's size, so the later division
    // by its width still has something to work with and the number flies alone.
    const engine::Size size = picture ? picture->getContentSize() : calendar->getContentSize();
    flyer->setContentSize(size);
    flyer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size board = mpBoard->getContentSize();
    const engine::Vec2 start = mpBoard->getPosition() + engine::Vec2(board.width / 2.f, board.height / 2.f);
    flyer->setPosition(start);
    if (picture) {
        picture->setPosition(size.width / 2.f, size.height / 2.f);
        flyer->addChild(picture);
    }
    if (LocalisationManager* texts = LocalisationManager::GetInstance())
        if (engine::Label* label =
                texts->CreateLabel(std::to_string(mpTimeFlowBar->GetTimeLeft()), kFontConfigRegular40)) {
            label->setScale(1.9f);
            label->setColor(kCalendarTextColour);
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            label->setPosition(0.5f * size.width, 0.45f * size.height);
            flyer->addChild(label);
        }
    addChild(flyer, mpTimeFlowBar->getLocalZOrder() + 1);

    const engine::Vec2 anchorOffset(calendar->getAnchorPoint().x * calendar->getContentSize().width,
                                    calendar->getAnchorPoint().y * calendar->getContentSize().height);
    // The calendar lives inside the bar while the flyer is a child of the scene, so the point is
    // taken through world coordinates. The calendar's raw position would be read in the wrong
    // space.
    const engine::Vec2 target =
        convertToNodeSpace(calendar->getParent()->convertToWorldSpace(calendar->getPosition() - anchorOffset));
    // The bend of the path: 90 percent across the board and 30 percent of the way up. For a board
    // at x 300 that is 500 wide, a start y of 300 and a target y of 700, this is the point (750,
    // 420).
    const engine::Vec2 through(mpBoard->getPositionX() + 0.9f * board.width, start.y + 0.3f * (target.y - start.y));
    engine::BezierConfig first;
    engine::BezierConfig second;
    MathHelper::GetBezierConfigsForMoveThroughPoint(start, through, target, first, second);
    const float endScale = calendar->getContentSize().width / size.width;
    // The sound and the bounce come first, then the flight, where two curves of 0.15 seconds each
    // run beside a 0.3 second scaling, so the flyer arrives at the calendar's width. Only then is
    // the real calendar shown and the flyer removed, and the last step resumes the entry work.
    flyer->runAction(engine::Sequence::create(
        PlaySoundAction::create(static_cast<SoundName>(kSoundCalendar)),
        GUINodes::CreateGenericBoingAction(0.f, flyer->getScale(), 0.7f),
        engine::Spawn::create(
            engine::Sequence::create(engine::BezierTo::create(0.15f, first), engine::BezierTo::create(0.15f, second)),
            engine::ScaleTo::create(0.3f, endScale)),
        engine::Spawn::create(engine::CallFunc::create([calendar]() {
                                  calendar->runAction(
                                      GUINodes::CreateGenericBoingAction(0.f, calendar->getScale(), 0.75f));
                                  calendar->setVisible(true);
                              }),
                              engine::RemoveSelf::create()),
        engine::CallFunc::create([this]() { PostCalendarAnimation(); })));
}

void BoardScene::PostCalendarAnimation() {
    // Cleared before the call below, which returns at once while the flag is set.
    mbCalendarAnimationRunning = false;
    onEnterTransitionDidFinishAfterAchievementCheck();
}

void BoardScene::onEnterTransitionDidFinishAfterAchievementCheck() {
    // During the calendar animation this leaves without doing anything, and PostCalendarAnimation
    // makes the call again when the flight is over. Without the test, tutorials and the daily
    // reward could appear over the flying calendar.
    if (mbCalendarAnimationRunning) return;
    Profile* profile = Profile::GetInstance();
    if (profile && !(mpBoard && mpBoard->GetState() == BOARD_STATE_FINISHED)) profile->DailyRewardCheck();
    TutorialManager* tutorials = TutorialManager::GetInstance();
    if (tutorials) {
        tutorials->resumeTutorial(this);
        auto tryTutorial = [this, tutorials](TutorialType type) { tutorials->tryToPlayTutorial(this, type); };
        if (meMode == kBoardModeField) {
            tryTutorial(kTutorialBoardFields);
            if (mpRuleset) {
                const auto& tools = mpRuleset->GetOfferedTools();
                // The rake tutorial is tried only if the tool with id 1003 is among those this
                // ruleset offers. Null entries in the list are skipped.
                if (std::any_of(tools.begin(), tools.end(),
                                [](const EntityDefinition* tool) { return tool && tool->miID == 1003; }))
                    tryTutorial(kTutorialBoardRake);
                if (mpRuleset->IsNextSpawnUnlockedForMode(meMode)) tryTutorial(kTutorialBoardLongChains);
            }
        } else if (meMode == kBoardModeSea) {
            // One entry tries at most one of the two sea tutorials. The ship moves wait until the
            // island moves have been played, so they come on a later entry.
            if (tutorials->wasTutorialAlreadyPlayed(kTutorialBoardSeaIslandMoves)) {
                if (!tutorials->wasTutorialAlreadyPlayed(kTutorialBoardSeaShipMoves))
                    tryTutorial(kTutorialBoardSeaShipMoves);
            } else {
                tryTutorial(kTutorialBoardSeaIslandMoves);
            }
        }
    }
    // The second test keeps this to a single change: once the tab is marked unlocked, later
    // entries neither set it again nor save the profile.
    if (profile && profile->IsPuzzleUnlocked(2) &&
        !profile->IsAlmanacTabSetAs(kAlmanacModeEncyclopedia, kAlmanacFlagUnlocked)) {
        profile->SetAlmanacTabAs(kAlmanacModeEncyclopedia, kAlmanacFlagUnlocked, true, true);
        profile->SaveProfile();
    }
}

// ---- crediting ---------------------------------------------------------------------------------------

void BoardScene::AddCollectible(PUZZLE_ID id, int count, const engine::Vec2& worldPosition, float delay) {
    // Credits count tiles of one kind in two stages. Experience, coins and runes go to the player
    // first; then the tiles are added to those waiting for a full unit of the kind's resource, and
    // full units go to the village or are announced for the caravan.
    Config* config = Config::GetInstance();
    PuzzleDefinition* kind = config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
    ResourceDefinition* resource = kind && config ? config->GetResourceDefinition(kind->GetResource()) : nullptr;
    // Counted before the kind is checked, so tiles with an unknown id still enter the total though
    // they earn nothing else.
    miPuzzlesCollected += count;
    if (!kind) return;
    const bool experience = mpRuleset && mpRuleset->mbGrantsExperience;
    if (experience && kind->GetExp() > 0) {
        IncreaseExpGained(count * kind->GetExp());
        SpawnExpirienceDrop(count * kind->GetExp(), worldPosition);
    }
    Profile* profile = Profile::GetInstance();
    // Coins and runes once per call: each removed tile makes its own call.
    if (kind->GetGold() > 0) {
        if (profile) profile->IncreaseGoldBy(kind->GetGold(), "collectible added");
        SendCurrencyGained(kCurrencyCoins, kind->GetGold());
    }
    if (kind->GetRunes() > 0) {
        if (profile) profile->IncreaseRunesBy(kind->GetRunes(), "collectible added");
        SendCurrencyGained(kCurrencyRunes, kind->GetRunes());
    }
    if (!resource || !mpRuleset) return;
    // A caravan board has no village to stock: its harvests only count for the caravan's
    // challenges, the part tiles of an unfilled unit kept for this stay alone.
    const bool caravan = !mpVillage && mpRuleset->GetRulesetType() == kRulesetCaravan;
    // Past this point there is either a caravan tally or a village that may receive resources, so
    // the code below can use mpVillage without another test whenever caravan is false.
    if (!caravan && (!mpVillage || !mpRuleset->mbVillageResources)) return;

    int collected = caravan ? mCaravanCollected[id] : mpVillage->GetCollectibleQuantity(id);
    PuzzleDefinition* producer = config->GetGlobalPuzzleDefinition(resource->GetMyPuzzleID());
    // A producer with this property makes each tile count double, so 3 tiles add 6. Without a
    // producer the tiles are still stored, but no unit can be filled.
    collected += count * (producer && producer->HasSpecialProperty(kSpecialProperty64) ? 2 : 1);
    int gained = 0;
    if (producer && producer->GetResourceCount() <= 0) {
        // A producer without a unit size would never fill one.
        engine::log("BoardScene", engine::LogLevel::Warning,
                    "tile kind %d produces resource %d but needs %d tiles a unit; no unit is gained",
                    producer->GetPuzzleID(), resource->miResourceID, producer->GetResourceCount());
    } else if (producer) {
        // Example: 5 tiles waiting and 8 new ones make 13; at 6 tiles a unit that gains 2 units
        // and leaves 1 tile for next time. The loop ends only because the branch above has kept
        // out sizes of zero or less, from which nothing would ever be subtracted.
        while (collected >= producer->GetResourceCount()) {
            collected -= producer->GetResourceCount();
            ++gained;
        }
    }
    if (caravan) {
        mCaravanCollected[id] = collected;
        if (gained >= 1) sendEvent(new VRNEventResourceHarvested(resource->miResourceID, gained));
        return;
    }
    const int units = mpVillage->GetResourceQuantity(resource->miResourceID);
    // Stored before the early return, so tiles that do not fill a unit are not lost. The unit
    // count is written before the events go out, so that listeners asking the village find the new
    // stock.
    mpVillage->SetCollectibleQuantity(id, collected);
    if (gained < 1) return;
    mpVillage->SetResourceQuantity(resource->miResourceID, units + gained, true, true);
    sendEvent(new VRNEventResourceHarvested(resource->miResourceID, gained));
    sendEvent(new VRNEventResourceGathered(resource->miResourceID, gained));
    if (experience) {
        const int points = resource->GetExp() * gained;
        IncreaseExpGained(points);
        const int resourceId = resource->miResourceID;
        // The points are credited at once and only the visible drop waits, for half the given
        // delay: 1.2 gives 0.6 seconds. The action belongs to this scene, and the lambda carries
        // copies of the id and the points.
        runAction(engine::Sequence::create(engine::DelayTime::create(delay * 0.5f),
                                           engine::CallFunc::create([this, resourceId, points]() {
                                               SpawnExperienceDropOnResource(resourceId, points);
                                           })));
    }
}

void BoardScene::PuzzleReadyForRemovalCallback(Puzzle* puzzle) { sendEvent(new VRNEventPuzzleDestroyed(puzzle)); }

void BoardScene::IncreaseExpGained(int experience) {
    // The profile takes an unsigned amount, and a negative one would wrap to a huge number, so it
    // is held at 0. The stay's own total and the event still receive the value as given.
    if (Profile* profile = Profile::GetInstance()) profile->IncreaseExp(static_cast<uint32_t>(std::max(experience, 0)));
    miExpGained += experience;
    sendEvent(new VRNEventGainedExperienceOnBoard(experience, meMode));
}

void BoardScene::SpawnExpirienceDrop(int points, const engine::Vec2& position) {
    ExperienceDrop* drop = ExperienceDrop::createWithPoints(points, kDropTypeExperience, 2.5f);
    if (!drop) return;
    // The position comes in world coordinates and the drop becomes a child of the scene, hence the
    // conversion.
    drop->setPosition(convertToNodeSpace(position));
    addChild(drop, 1000);
}

void BoardScene::SpawnExperienceDropOnResource(int resourceId, int points) {
    if (points < 1) return;
    // The drop appears 50 points below the resource's place in the panel: a resource at y 400
    // gives 350. Without a panel the origin stands in for that place.
    engine::Vec2 at = mpInventory ? mpInventory->GetResourcePositionFromInfoNode(resourceId) : engine::Vec2::ZERO;
    SpawnExpirienceDrop(points, at - engine::Vec2(0.f, 50.f));
}

// ---- moves -------------------------------------------------------------------------------------------

void BoardScene::AddMoves(int moves, int price) {
    TimeFlowBar* bar = mpTimeFlowBar ? mpTimeFlowBar : TimeFlowBar::mpInstance;
    // Moves are given back by turning the bar's indicator backwards, but never past its start:
    // with time 3, a gift of 5 moves turns it back by 3.
    if (bar) bar->MoveIndicator(-std::min(moves, bar->GetTime()), false);
    // A paid extension makes the next one dearer and lets a sea board go on with island moves.
    if (price != 0) ++miMovesExtensions;
    // Free moves end here, without counting as an extension or being reported. For paid ones the
    // balance in the event adds the price to the runes now held, so 20 runes and a price of 5 are
    // reported as 25.
    if (price == 0 || !Fuseboxx::IsSupported() || !Fuseboxx::GetInstance()) return;
    Profile* profile = Profile::GetInstance();
    const BoardTileFacts facts = ScanBoardTiles(mpBoard, 82, 83);
    const int state = mpVillage ? mpVillage->GetVillageState() : 0;
    Fuseboxx::GetInstance()->SendFuseboxxEvent(new FuseboxxEventMineExtra(
        mpVillage ? mpVillage->GetVillageID() : 0, profile ? profile->Level : 0,
        profile ? std::max(profile->GetLocalLevel(), 0) : 0, facts.miHighestLevel, facts.mbFirstKind,
        facts.mbSecondKind, facts.mbMapOrChest, price, moves,
        (profile ? profile->GetCurrencyValue(kCurrencyRunes) : 0) + price, state == 3 || state == 4));
}

bool BoardScene::CanContinueGameWithIslandMoves() const {
    // The sea board can go on only after at least one paid extension, which AddMoves counts, and
    // while island moves remain: 4 of 5 used allows it, 5 of 5 does not.
    if (meMode != kBoardModeSea || miMovesExtensions < 1 || !mpTimeFlowBar) return false;
    return mpTimeFlowBar->GetIslandMoves() < mpTimeFlowBar->GetMaxIslandMoves();
}

// ---- bubble ------------------------------------------------------------------------------------------

void BoardScene::AddNewNextCollectibleBubble(NextCollectibleBubble* bubble, const engine::Vec2& touchPoint) {
    // Only one bubble is shown at a time. Another one takes the current bubble's place, null just
    // removes it, and passing the same bubble again keeps it and moves it to the new touch point.
    if (mpBubble && mpBubble != bubble) RemoveCurrentNextCollectibleBubble();
    if (!bubble) return;
    mpBubble = bubble;
    if (!mpBubble->getParent()) addChild(mpBubble, INT_MAX);
    mpBubble->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    SetPositionForNextCollectibleBubble(touchPoint);
}

void BoardScene::SetPositionForNextCollectibleBubble(const engine::Vec2& touchPoint) {
    if (!mpBubble) return;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size size = mpBubble->getContentSize();
    Config* config = Config::GetInstance();
    const float offset = config ? config->GetFingerYOffset() : 38.f;
    const float y = touchPoint.y + offset + size.height / 2.f;
    const float low = size.width / 2.f + 1.f;
    const float high = window.width - size.width / 2.f - 1.f;
    // Keeps the bubble a point inside the screen while its arrow still points at the finger. For a
    // bubble 200 wide in a window of 1024, x stays between 101 and 923; a touch at 40 puts the
    // bubble at 101 and shifts the arrow by -61.
    const float x = std::max(low, std::min(touchPoint.x, high));
    mpBubble->SetArrowIndicatorXModifier(touchPoint.x - x);
    mpBubble->setPosition(x, y);
}

void BoardScene::RemoveCurrentNextCollectibleBubble() {
    if (!mpBubble) return;
    mpBubble->removeFromParentAndCleanup(true);
    // Removal drops the scene's reference, so the pointer must not be kept: the next call would
    // otherwise use a bubble that may already be gone.
    mpBubble = nullptr;
}

// ---- end ---------------------------------------------------------------------------------------------

ChallengeDefinition* BoardScene::CaravanChallengePlayedFor(const std::vector<ChallengeDefinition*>& active) const {
    // The tier's first challenge would read "Try again" beside one just completed here: the one
    // this stay completed comes first, then the first still open, then the first of all.
    for (ChallengeDefinition* challenge : active)
        if (challenge->mbFinished && std::find(mvCaravanFinishedAtEntry.begin(), mvCaravanFinishedAtEntry.end(),
                                               challenge->miID) == mvCaravanFinishedAtEntry.end())
            return challenge;
    for (ChallengeDefinition* challenge : active)
        if (!challenge->mbFinished) return challenge;
    // An empty list gives null, which the caller takes as having no summary to show.
    return active.empty() ? nullptr : active.front();
}

// Chooses how the board closes. Caravan and royal quest boards show a summary of one challenge,
// the others the finished popup with the number of paid extensions and a possible highscore. A
// missing ruleset counts as a village board.
void BoardScene::PresentBoardFinishedPopup() {
    ++miBoardFinishedRequests;
    const RulesetType type = mpRuleset ? mpRuleset->GetRulesetType() : kRulesetVillage;
    bool highscore = false;
    if (type == kRulesetCaravan || type == kRulesetRoyalQuest) {
        // A second request while the summary is already on top is ignored, so it is not opened
        // twice for the same ending.
        if (SRPopup* top = GetTopmostPopup(); top && top->mePopupType == kSRPopupTypeChallengeSummary) return;
        ChallengeManager* challenges = ChallengeManager::GetInstance();
        ChallengeDefinition* challenge = nullptr;
        RoyalQuestDefinition* quest = nullptr;
        if (challenges && type == kRulesetCaravan) {
            if (const auto* active = challenges->GetActiveChallenges(3, -1))
                challenge = CaravanChallengePlayedFor(*active);
        } else if (challenges) {
            quest = challenges->GetCurrentlyPlayedRoyalQuest();
            if (quest) challenge = quest->mpGoalChallenge;
        }
        // Without a challenge (the caravan's tier was claimed on the board) there is no summary to
        // show: the board ends at once.
        if (!challenge) {
            DefaultFinish();
            return;
        }
        auto* summary = new ChallengeSummaryPopupData(challenge, type == kRulesetRoyalQuest);
        // Asked before the popup is added, because a false from TryToAddPopup alone does not tell
        // a refusal from a failure to build. A refused summary leaves the board as it is.
        const bool admitted = CanAddPopup(kSRPopupTypeChallengeSummary, summary);
        // A summary admitted but not built would leave the board waiting for a popup that never
        // closes: the board ends at once, as without a challenge.
        if (!TryToAddPopup(kSRPopupTypeChallengeSummary, summary, true) && admitted) DefaultFinish();
        if (quest && Fuseboxx::GetInstance())
            Fuseboxx::GetInstance()->SendFuseboxxEvent(
                new FuseboxxEventRoyalQuestPlayed(quest->miID, miGoldSpentOnTools, miRunesSpentOnTools));
        return;
    }
    if (type == kRulesetVillage) highscore = HighscoreCheck();
    TryToAddPopup(kSRPopupTypeBoardFinished, new BoardFinishedData(this, mpRuleset, miMovesExtensions, highscore),
                  true);
}

// ---- warnings ----------------------------------------------------------------------------------------

engine::Vec2 BoardScene::GetBoardCentre() const {
    if (!mpBoard) return engine::Vec2::ZERO;
    const engine::Size size = mpBoard->getContentSize();
    // Uses the unscaled size and is still right for a board that init has shrunk, since shrinking
    // about the middle does not move the middle.
    return mpBoard->getPosition() + engine::Vec2(size.width / 2.f, size.height / 2.f);
}

// Shows a node over the board's centre and hands it to the scene. It grows with an elastic
// overshoot for 0.7 seconds while it swings upright in the first 0.12, and then removes itself, so
// callers must not keep the pointer.
void BoardScene::PopWarning(engine::Node* node, float scale) {
    node->setPosition(GetBoardCentre());
    node->setRotation(-15.f);
    node->setScale(0.f);
    addChild(node, kWarningZOrder);
    node->runAction(engine::Spawn::create(
        engine::Sequence::create(engine::EaseElasticOut::create(engine::ScaleTo::create(0.7f, scale)),
                                 engine::RemoveSelf::create()),
        engine::RotateTo::create(0.12f, 0.f)));
}

void BoardScene::Show321(int movesLeft) {
    // The picture's name is built from the number, 2 giving "end_farm2.png", so only 1 to 3 are
    // let through. The sound plays even if the picture cannot be loaded.
    if (movesLeft < 1 || movesLeft > 3) return;
    engine::Sprite* warning =
        engine::Sprite::createWithSpriteFrameName("end_farm" + std::to_string(movesLeft) + ".png");
    if (warning) PopWarning(warning, 1.1f);
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(kSoundMovesWarning));
}

void BoardScene::ShowBoardBlocked() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    auto* node = engine::Node::create();
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The label may wrap at half the free width, leaving room for the 1.5 scale it is shown at.
    // With a window of 1024 and a panel of 200 that is 412 points, at most 618 on screen out of
    // 824.
    const float panelWidth = mpInventory ? mpInventory->getContentSize().width : TopBar::kLeftSideWidth;
    if (LocalisationManager* texts = LocalisationManager::GetInstance())
        if (engine::Label* label = texts->CreateLabel(texts->GetValue("t_board_blocked"), kFontConfigBold65,
                                                      engine::TextHAlignment::CENTER,
                                                      static_cast<int>((window.width - panelWidth) / 2.f))) {
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            node->addChild(label);
        }
    PopWarning(node, 1.5f);
}

// ---- getters -----------------------------------------------------------------------------------------

void BoardScene::RefreshInventory() {
    if (mpInventory) mpInventory->RefreshAll();
}

bool BoardScene::HasBoardAwaitingAction() const { return mpBoard && mpBoard->GetAwaitingAction(); }

PUZZLE_ID BoardScene::GetNextSpawnPuzzleID() const {
    PuzzleFactory* factory = mpBoard ? mpBoard->GetFactory() : nullptr;
    // 0 stands for no known next tile: there is no board or factory, or tiles are spawned at
    // random and the next one cannot be told beforehand.
    if (!factory || factory->GetSpawningMode() == SPAWNING_MODE_RANDOM) return 0;
    return factory->GetCurrentPuzzleID();
}

engine::Node* BoardScene::GetBoardNode() const { return mpBoard; }

// Boards without a village have no id of their own and all share this one value.
int BoardScene::GetSaveID() const { return mpVillage ? mpVillage->GetVillageID() : kNoVillageSaveId; }

std::string BoardScene::GetBoardName() const {
    switch (static_cast<int>(meMode)) {
        case 0:
            return "any";
        case 1:
            return "Farm";
        case 2:
            return "Mine";
        case 3:
            return "Sea";
        case 4:
            return "invalid";
        default:
            return "none";
    }
}

// Called from init, so each entry raises the prices once, a restored board included. It covers
// every resource listed by the village that the config knows, whatever the amount held, even zero.
void BoardScene::IncreaseResourceSellPrices() {
    Config* config = Config::GetInstance();
    if (!mpVillage || !config) return;
    for (const auto& [id, amount] : mpVillage->GetResourcesQuantities())
        if (ResourceDefinition* resource = config->GetResourceDefinition(id)) resource->IncreaseSellValue();
}

void BoardScene::DebugToggleBoardAutoplay() {
    if (mpBoard) mpBoard->mbAutoplay = !mpBoard->mbAutoplay;
}

const std::map<PUZZLE_ID, int>& BoardScene::GetCollectiblesQuantities() const {
    return mpVillage ? mpVillage->GetCollectiblesQuantities() : kNoCollectibles;
}

const std::map<int, int>& BoardScene::GetResourceCounters() const {
    return mpVillage ? mpVillage->GetResourcesQuantities() : kNoResources;
}

void BoardScene::SetCollectiblesQuantities(const std::map<PUZZLE_ID, int>& quantities) {
    // Without a village the new values are dropped, in keeping with the empty map the getter
    // returns in that case.
    if (mpVillage) mpVillage->SetCollectiblesQuantities(quantities);
}

void BoardScene::SetResourcesQuantities(const std::map<int, int>& quantities) {
    if (mpVillage) mpVillage->SetResourcesQuantities(quantities);
}
