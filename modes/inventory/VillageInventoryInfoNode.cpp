/*
 * Keeps one view of the info panel visible at a time: backpack, active challenges, a description,
 * the resource counters or the next-tile counter. Bus events reach HandleEvent, which calls the
 * ChangeTo methods at once or through a single delayed action, so a newer request replaces the
 * pending one. While a chain grows, tiles move only the projected counts; as they are destroyed,
 * the collected counts follow and fill up resources. mpShownPuzzle and mpShownTool remember what
 * is on view, and several methods return early when asked for the same tile again, so whoever
 * empties a view has to clear them too. RegisterEvents runs in init, and cleanup takes the
 * listener off the bus again.
 */
#include "modes/inventory/VillageInventoryInfoNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/GameRuleset.h"
#include "board/Puzzle.h"
#include "challenges/ChallengeManager.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "modes/inventory/BoardInventoryNode.h"
#include "modes/scene/BoardScene.h"
#include "profile/Profile.h"
#include "ui/FingerPointer.h"
#include "ui/GenericDescriptionTextField.h"
#include "ui/PuzzleToResourceBubble.h"
#include "ui/SRCounter.h"
#include "ui/SRGUIBackground.h"
#include "ui/popups/SRPopup.h"
#include "village/buildings/EntityDescriptionTextField.h"
#include "village/buildings/PuzzleDescriptionTextField.h"
#include "village/definition/VillageDefinition.h"

namespace {

// RemoveFinger finds the pointing finger by this tag among the children of the inventory node, not
// of this node.
constexpr int kFingerTag = 1132;
constexpr int kResourceBubbleZOrder = 32;
constexpr int kFilledSound = 46;
constexpr int kTopBarCoins = 1;
constexpr int kTopBarRunes = 32;
// Seconds between the end of a collection, or its cancelling, and the return to the resting view.
constexpr float kBackToBackpack = 0.5f;
// One more kind than this sends the panel back to the backpack, see AddPuzzleResourceCounter.
constexpr int kMaxCounters = 2;
const engine::Color4B kHintColor(183, 167, 152, 255);

// Without a localisation manager the key itself is shown.
std::string Text(const std::string& key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

// Null for a null tile or before the config exists, so callers can test the result alone.
ResourceDefinition* ResourceOf(const PuzzleDefinition* tile) {
    Config* config = Config::GetInstance();
    return tile && config ? config->GetResourceDefinition(tile->GetResource()) : nullptr;
}

}  // namespace

// The node comes back autoreleased: the caller must add it to a parent or retain it. A failed init
// deletes it and gives null.
VillageInventoryInfoNode* VillageInventoryInfoNode::create(BoardInventoryNode* inventory, VillageDefinition* village,
                                                           GameRuleset* ruleset, const engine::Size& size) {
    auto* node = new VillageInventoryInfoNode();
    if (!node->init(inventory, ruleset, size, village)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool VillageInventoryInfoNode::init(BoardInventoryNode* inventory, GameRuleset* ruleset, const engine::Size& size,
                                    VillageDefinition* village) {
    if (!engine::Node::init()) return false;
    mpVillageDefinition = village;
    mpRuleset = ruleset;
    mpBoardInventoryNode = inventory;
    setContentSize(size);
    // Read before the backpack is built below, because the backpack takes the board mode as an
    // argument.
    if (BoardScene* scene = inventory ? inventory->GetScene() : nullptr) meBoardMode = scene->GetBoardMode();
    mpBackground = SRGUIBackground::create(size, false);
    // A plain node stands in when the background can't be built, so the holders still get a
    // parent; GetResourceIconPosition relies on that parent.
    if (!mpBackground) mpBackground = engine::Node::create();
    addChild(mpBackground);
    mpDescriptionHolder = engine::Node::create();
    mpCountersHolder = engine::Node::create();
    mpNextPuzzleHolder = engine::Node::create();
    for (engine::Node* holder : {mpDescriptionHolder, mpCountersHolder, mpNextPuzzleHolder})
        mpBackground->addChild(holder);
    // The panel's resting view is chosen once, here: the backpack when the ruleset uses village
    // resources and a village is given, otherwise the active challenges. The other pointer stays
    // null, which is why the rest of the code tests both.
    if (ruleset && ruleset->mbVillageResources && village) {
        mpBackpack = PseudoBackpack::create(village, meBoardMode);
        if (mpBackpack) {
            mpBackpack->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            mpBackpack->setPosition(size.width / 2.f, size.height / 2.f);
            mpBackground->addChild(mpBackpack);
        }
    } else {
        const RulesetType kind = ruleset ? ruleset->GetRulesetType() : kRulesetVillage;
        // Caravan and royal quest pass their own type value on as the mode; other kinds pass 5,
        // and so does a missing ruleset, which counts as the village kind.
        const int mode = kind == kRulesetCaravan || kind == kRulesetRoyalQuest ? static_cast<int>(kind) : 5;
        mpActiveChallenges =
            ActiveChallengesNode::create(mode, engine::Size(size.width - 12.f, size.height - 12.f), -1);
    }
    if (mpActiveChallenges) {
        // Set only once the node really exists. HandleEvent branches on this flag to leave out the
        // resource counters altogether.
        mbHasActiveChallenges = true;
        mpActiveChallenges->setPosition(4.f, size.height - mpActiveChallenges->getContentSize().height - 4.f);
        mpBackground->addChild(mpActiveChallenges);
    }
    RegisterEvents();
    return true;
}

VillageInventoryInfoNode::~VillageInventoryInfoNode() {
    // Takes the touch listener off the dispatcher, since its callbacks hold a bare pointer to this
    // node.
    SetInputEnabled(false);
    // The bubble is a child of the running scene, so it doesn't go away with this node's own
    // children.
    if (mpResourceBubble) mpResourceBubble->removeFromParentAndCleanup(true);
}

// From here on the node hears no events until RegisterEvents is called again. The action pointer
// is only forgotten, as the base cleanup stops the node's actions itself.
void VillageInventoryInfoNode::cleanup() {
    removeListener(this);
    mpDelayAction = nullptr;
    engine::Node::cleanup();
}

// ---- touches -------------------------------------------------------------------------------------

void VillageInventoryInfoNode::SetInputEnabled(bool enabled) {
    // Can be called repeatedly with the same value: a second enabling finds the listener in place
    // and returns, a second disabling finds none.
    mbInputEnabled = enabled;
    engine::EventDispatcher* dispatcher = mEventDispatcher;
    if (enabled) {
        if (mpTouchListener || !dispatcher) return;
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
            return onTouchBegan(touch, event);
        };
        listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
        // Touches go on to the nodes below as well, so this panel doesn't take them from the rest
        // of the scene.
        listener->setSwallowTouches(false);
        // This reference belongs to mpTouchListener and is given back by the release at the end of
        // this method. Without it the pointer could outlive the listener once the dispatcher lets
        // go.
        listener->retain();
        mpTouchListener = listener;
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        return;
    }
    if (!mpTouchListener) return;
    // The dispatcher may have dropped the listener already, so it is asked to remove it only while
    // it is still registered.
    if (dispatcher && mpTouchListener->isRegistered()) dispatcher->removeEventListener(mpTouchListener);
    mpTouchListener->release();
    mpTouchListener = nullptr;
}

// Returning true claims the touch, and only a claimed touch reaches onTouchEnded. With active
// challenges the touch is claimed wherever it falls, and its end position is what HandleTouch
// gets; with the backpack it must hit the resource of an unlocked tile.
bool VillageInventoryInfoNode::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (mbHasActiveChallenges && mpActiveChallenges) return true;
    if (!mpBackpack || !mpBackpack->isVisible() || !touch) return false;
    const engine::Vec2 point = touch->getLocation();
    PuzzleDefinition* tile = mpBackpack->GetPuzzleRelatedToTouchedResource(point);
    Profile* profile = Profile::GetInstance();
    if (!tile || !profile || !profile->IsPuzzleUnlocked(tile->GetPuzzleID())) return false;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // A second finger may come down while the first still holds a bubble open, so the old one goes
    // before its pointer is overwritten.
    if (mpResourceBubble) mpResourceBubble->removeFromParentAndCleanup(true);
    mpResourceBubble = running ? PuzzleToResourceBubble::create(tile) : nullptr;
    // Also covers a missing running scene, so the scene pointer can be used freely below.
    if (!mpResourceBubble) return false;
    // Anchored at the middle of its bottom edge, the bubble's position is the point its arrow
    // starts from; the clamping below counts on this.
    mpResourceBubble->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    mpResourceBubble->Refresh(mpVillageDefinition ? mpVillageDefinition->GetCollectibleQuantity(tile->GetPuzzleID())
                                                  : 0);
    running->addChild(mpResourceBubble, kResourceBubbleZOrder);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size bubble = mpResourceBubble->getContentSize();
    Config* config = Config::GetInstance();
    const float offset = config ? config->GetFingerYOffset() : 38.f;
    // Kept inside the window: shifted right off the left edge, lowered below the top.
    const float shift = std::max(0.f, bubble.width / 2.f - point.x);
    // With a window 640 high, a touch at y 500, an offset of 38 and a bubble 150 high, the top
    // would be at 688. The min gives -48, so the bubble sits at 490 and ends exactly at 640.
    const float y = point.y + offset + std::min(0.f, window.height - (point.y + offset + bubble.height));
    mpResourceBubble->setPosition(point.x + shift, y);
    // The arrow moves back by as much as the bubble moved, so it still points at the finger. A
    // bubble 200 wide touched at x 60 shifts by 40 to centre 100, and the arrow goes 40 to the
    // left, to 60 again.
    mpResourceBubble->MoveArrowIndicatorInX(-shift);
    sendEvent(new VRNEvent("puzzle to resource bubble appeared", kVRNEventPuzzleToResourceBubbleAppeared));
    return true;
}

// The bubble lives only as long as the touch: lifting the finger removes it. The pointer is
// cleared so that neither the next touch nor the destructor removes it a second time.
void VillageInventoryInfoNode::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (mpActiveChallenges && touch) mpActiveChallenges->HandleTouch(touch->getLocation());
    if (!mpResourceBubble) return;
    mpResourceBubble->removeFromParentAndCleanup(true);
    mpResourceBubble = nullptr;
}

// ---- views ---------------------------------------------------------------------------------------

void VillageInventoryInfoNode::Show(engine::Node* view) {
    // A null view matches none of the nodes and hides them all, so asking for a backpack or
    // challenges node that wasn't built leaves the panel empty. The casts give the list a single
    // element type.
    for (engine::Node* each : {mpDescriptionHolder, mpCountersHolder, mpNextPuzzleHolder,
                               static_cast<engine::Node*>(mpBackpack), static_cast<engine::Node*>(mpActiveChallenges)})
        if (each) each->setVisible(each == view);
}

void VillageInventoryInfoNode::RemoveFinger() {
    if (!mpBoardInventoryNode) return;
    // Loops until no child carries the tag, so that more than one finger would go as well.
    while (engine::Node* finger = mpBoardInventoryNode->getChildByTag(kFingerTag))
        finger->removeFromParentAndCleanup(true);
}

// Each direct change of view calls this first, so a change still waiting can't replace the new
// view a moment later.
void VillageInventoryInfoNode::CancelDelayAction() {
    if (mpDelayAction) stopAction(mpDelayAction);
    mpDelayAction = nullptr;
}

// The values and the counter pointers are dropped before the nodes they point to are destroyed.
// mpShownPuzzle is left alone: a caller that wants the same kind to get a counter again has to
// clear it itself.
void VillageInventoryInfoNode::ClearResourceCounters() {
    mmCounterValues.clear();
    mvResourceCounters.clear();
    mpCountersHolder->removeAllChildrenWithCleanup(true);
    miPendingTiles = 0;
}

void VillageInventoryInfoNode::ClearNextPuzzleCounters() {
    mpNextPuzzleHolder->removeAllChildrenWithCleanup(true);
    // The counter was a child of the holder and is gone by now, so the pointer must not stay.
    mpNextPuzzleCounter = nullptr;
    mNextPuzzleValues = NextPuzzleCounterValues();
}

int VillageInventoryInfoNode::NextPuzzleTarget() const {
    // A map chain counts towards the current chest, whatever tile is shown; any other chain counts
    // towards the shown tile's own next count. 0 means there is no target.
    if (mbMapChain) {
        BoardScene* scene = mpBoardInventoryNode ? mpBoardInventoryNode->GetScene() : nullptr;
        Board* board = scene ? scene->GetBoard() : Board::GetCurrentBoard();
        const ChestDefinition* chest = board ? board->GetCurrentChestDefinition() : nullptr;
        return chest ? chest->miChainExtra : 0;
    }
    return mpShownPuzzle ? mpShownPuzzle->GetNextPuzzleCount() : 0;
}

void VillageInventoryInfoNode::RefreshNextPuzzleCounter() {
    // Does nothing while no counter is up, so the values may change freely before one exists.
    if (mpNextPuzzleCounter) mpNextPuzzleCounter->RefreshAllValues(mNextPuzzleValues, NextPuzzleTarget());
}

void VillageInventoryInfoNode::ResetNextPuzzleCounter() {
    mNextPuzzleValues = NextPuzzleCounterValues();
    RefreshNextPuzzleCounter();
}

void VillageInventoryInfoNode::ChangeToNextPuzzleCounter(PuzzleDefinition* tile) {
    RemoveFinger();
    CancelDelayAction();
    // The chain has grown by another tile of the same kind: the counter and its values stay. The
    // finger and any delayed change have been dropped already.
    if (tile && tile == mpShownPuzzle) return;
    ClearResourceCounters();
    mpShownPuzzle = tile;
    Show(mpNextPuzzleHolder);
    if (!tile) return;
    Config* config = Config::GetInstance();
    PuzzleDefinition* next = nullptr;
    if (config) {
        // Tiles active in this board mode. A next group counts only if it is found among them;
        // without a ruleset the map is empty.
        const std::map<PUZZLE_ID, PuzzleDefinition*> active =
            mpRuleset ? mpRuleset->GetActivePuzzleDefinitionsForMode(meBoardMode)
                      : std::map<PUZZLE_ID, PuzzleDefinition*>();
        // The main next group is tried first and the alternative only if the main one gives no
        // tile. Negative groups mean there is none.
        for (int group : {tile->GetNextGroup(), tile->GetAltNextGroup()}) {
            if (group < 0 || !IsNextPuzzleGroupInPreset(group, active)) continue;
            next = config->GetGlobalPuzzleDefinitionFromGroup(group);
            if (next) break;
        }
        // In a map chain the result is the chest tied to the chain's first tile, and it overrides
        // whatever the groups gave.
        if (mbMapChain && mpChainFirstPuzzle)
            next = config->GetGlobalPuzzleDefinition(mpChainFirstPuzzle->GetAssociatedChestID());
    }
    if (!next) {
        // Forgetting the tile makes ChangeCollectibleCount ignore it in this mode and lets the
        // next call try again instead of returning early.
        mpShownPuzzle = nullptr;
        return;
    }
    mpNextPuzzleHolder->removeAllChildrenWithCleanup(true);
    mpNextPuzzleHolder->setContentSize(getContentSize());
    // The new counter shows no counts yet; HandleEvent calls ChangeCollectibleCount right after
    // this method, and that fills it in.
    mpNextPuzzleCounter =
        NextPuzzleCounter::create(tile->GetPngNameForDefaultGraphic(), next->GetPngNameForDefaultGraphic());
    if (!mpNextPuzzleCounter) return;
    mpNextPuzzleCounter->Resize(getContentSize());
    mpNextPuzzleHolder->addChild(mpNextPuzzleCounter);
}

// Emptying the counters also sets the pending tiles to 0. A suggestion still open gets its finger
// back each time the backpack returns.
void VillageInventoryInfoNode::ChangeToBackpack() {
    ClearResourceCounters();
    CancelDelayAction();
    mpShownPuzzle = nullptr;
    Show(mpBackpack);
    TryToSpawnFingerOnSuggestedResource();
}

void VillageInventoryInfoNode::SuggestTouchingResource(int resourceId) {
    // Remembered beyond this call, so the finger can come back after other views have removed it.
    // -1 stands for no suggestion.
    miSuggestedResourceID = resourceId;
    TryToSpawnFingerOnSuggestedResource();
}

void VillageInventoryInfoNode::StopSuggestingTouchingResource() {
    miSuggestedResourceID = -1;
    RemoveFinger();
}

// Takes away the finger only. The suggestion stays, so the next ChangeToBackpack points at the
// resource again; StopSuggestingTouchingResource ends it for good.
void VillageInventoryInfoNode::RemoveFingerPointingResource() { RemoveFinger(); }

void VillageInventoryInfoNode::TryToSpawnFingerOnSuggestedResource() {
    if (miSuggestedResourceID == -1 || !mpBackpack || !mpBoardInventoryNode) return;
    FingerPointer* finger = FingerPointer::create(-40.f, FingerPointer::kAnimationTouchAndHold);
    if (!finger) return;
    RemoveFinger();  // one finger, however often the backpack comes back
    // The backpack gives a world position, but the finger becomes a child of the inventory node,
    // so the point is converted into that node's space.
    finger->setPosition(
        mpBoardInventoryNode->convertToNodeSpace(mpBackpack->GetResourceWorldPosition(miSuggestedResourceID)));
    finger->setTag(kFingerTag);
    // The highest possible order keeps the finger above the tool list and the panel.
    mpBoardInventoryNode->addChild(finger, std::numeric_limits<int>::max());
    // Starts invisible, as the fade-in runs from 0 to full opacity in 0.3 s.
    finger->setOpacity(0);
    finger->runAction(engine::EaseSineInOut::create(engine::FadeIn::create(0.3f)));
}

void VillageInventoryInfoNode::ChangeToActiveChallenges() {
    RemoveFinger();
    CancelDelayAction();
    mpShownPuzzle = nullptr;
    Show(mpActiveChallenges);
}

void VillageInventoryInfoNode::ChangeToActiveChallengesWithDelay(float seconds) {
    ChangeToTargetWithDelay([this] { ChangeToActiveChallenges(); }, seconds);
}

// The blocked flag is tested when the change is asked for, not when the delay ends. That is
// enough, because ChangeToNoMoreMovesDescription cancels a change that is already waiting.
void VillageInventoryInfoNode::ChangeToBackpackWithDelay(float seconds) {
    if (mbBoardBlocked) return;  // the no-more-moves text stays
    ChangeToTargetWithDelay([this] { ChangeToBackpack(); }, seconds);
}

// Replaces the holder's content: the text field hangs from the top left corner and the hint stands
// at the bottom left. Either may be missing, the field when its creation gave null and the hint
// when there is no localisation manager.
void VillageInventoryInfoNode::FillDescription(engine::Node* field, const std::string& hint) {
    mpDescriptionHolder->removeAllChildrenWithCleanup(true);
    const engine::Size size = getContentSize();
    mpDescriptionHolder->setContentSize(size);
    if (field) {
        field->setAnchorPoint(engine::Vec2(0.f, 1.f));
        field->setPosition(16.f, size.height + 4.f);
        mpDescriptionHolder->addChild(field);
    }
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (engine::Label* label = texts ? texts->CreateLabel(hint, kFontConfigRegular20) : nullptr) {
        label->setTextColor(kHintColor);
        label->setAnchorPoint(engine::Vec2::ZERO);
        label->setPosition(16.f, 11.f);
        mpDescriptionHolder->addChild(label);
    }
}

void VillageInventoryInfoNode::ChangeToNoMoreMovesDescription() {
    RemoveFinger();
    CancelDelayAction();
    // With no tool remembered, a later RefreshForTools returns at once and can't replace this
    // text.
    mpShownTool = nullptr;
    mpShownPuzzle = nullptr;
    Show(mpDescriptionHolder);
    const engine::Size field(getContentSize().width - 32.f, 90.f);
    FillDescription(GenericDescriptionTextField::create(Text("p_blocked_1"), Text("p_blocked_2"), field),
                    Text(meBoardMode == kBoardModeSea ? "p_blocked_3sea" : "p_blocked_3"));
}

void VillageInventoryInfoNode::ChangeToSpecialPuzzleDescription(PuzzleDefinition* tile) {
    RemoveFinger();
    CancelDelayAction();
    // The same tile again keeps the text already built instead of creating it anew for each tile
    // chained.
    if (tile == mpShownPuzzle) return;
    mpShownTool = nullptr;
    mpShownPuzzle = tile;
    Show(mpDescriptionHolder);
    if (!tile) return;
    const engine::Size field(getContentSize().width - 32.f, 90.f);
    // The hint's key is made from the tile's name: a tile with a minimum group of 0 gets the name
    // plus "_cantcollect", one with 3 the name plus "_collect".
    FillDescription(PuzzleDescriptionTextField::create(tile, field),
                    Text(tile->GetName() + (tile->GetMinGroup() < 1 ? "_cantcollect" : "_collect")));
}

void VillageInventoryInfoNode::ChangeToToolDescription(EntityDefinition* tool) {
    RemoveFinger();
    CancelDelayAction();
    // Kept so that RefreshForTools can rebuild this description later, when the quantity or the
    // board's state has changed.
    mpShownTool = tool;
    ClearResourceCounters();
    Show(mpDescriptionHolder);
    if (!tool) return;
    BoardScene* scene = mpBoardInventoryNode ? mpBoardInventoryNode->GetScene() : nullptr;
    // A tool already started is waiting for its target on the board; tapping then cancels it,
    // which changes both the description and the hint.
    const bool awaiting = scene && scene->HasBoardAwaitingAction();
    std::string hint;
    Profile* profile = Profile::GetInstance();
    // A board with a village counts the village's tools, one without counts the profile's.
    const int held = mpVillageDefinition ? mpVillageDefinition->GetEntityQuantity(tool->miID)
                                         : (profile ? profile->GetToolQuantity(tool->miID) : 0);
    // The order decides which hint wins. A tool waiting for its target comes first, even if none
    // is held; then a tool the player lacks, where a price of -1 means it can't be bought here;
    // only a tool in hand is checked for use. None held at price 50 gives TOUCH_TO_BUY, at -1
    // touch_blocked_unique.
    if (awaiting)
        hint = "t_tap_to_cancel";
    else if (held < 1)
        hint = tool->miBuyNowPrice == -1 ? "touch_blocked_unique" : "TOUCH_TO_BUY";
    else
        hint = scene && scene->CanUseTool(tool, false) ? "TOUCH_TO_USE" : "TOUCH_BLOCKED";
    const engine::Size field(getContentSize().width - 32.f, 90.f);
    FillDescription(EntityDescriptionTextField::create(tool, field, true, awaiting ? "_altdesc" : "_DESC"), Text(hint));
    sendEvent(new VRNEvent("inventory info node changed into tool description",
                           kVRNEventInventoryInfoNodeChangedIntoToolDescription));
}

void VillageInventoryInfoNode::ChangeToToolDescriptionWithDelay(EntityDefinition* tool, float seconds) {
    // The callback keeps the bare pointer, so the definition has to outlive the delay.
    ChangeToTargetWithDelay([this, tool] { ChangeToToolDescription(tool); }, seconds);
}

// All delayed changes share one action. The last request wins: asking for a tool's description
// during the 0.5 s before the backpack returns drops the backpack.
void VillageInventoryInfoNode::ChangeToTargetWithDelay(const std::function<void()>& change, float seconds) {
    CancelDelayAction();
    mpDelayAction =
        runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create([this, change] {
                                               // Cleared before the change runs, because the change
                                               // calls CancelDelayAction, which would otherwise
                                               // stop the very sequence that is executing this
                                               // callback.
                                               mpDelayAction = nullptr;
                                               change();
                                           })));
}

// Builds the description again for the tool last shown, so its hint follows a purchase or a use.
// Without such a tool the current view stays.
void VillageInventoryInfoNode::RefreshForTools() {
    EntityDefinition* tool = mpShownTool;
    if (!tool) return;
    mpShownTool = nullptr;
    ChangeToToolDescription(tool);
}

void VillageInventoryInfoNode::RefreshForToolsWithDelay(float seconds) {
    ChangeToTargetWithDelay([this] { RefreshForTools(); }, seconds);
}

// Null also when the tile has values but its counter node couldn't be created, so callers test the
// result.
VillageInventoryInfoNode::ResourceCounter* VillageInventoryInfoNode::GetResourceCounter(PuzzleDefinition* tile) const {
    for (const auto& [each, counter] : mvResourceCounters)
        if (each == tile) return counter;
    return nullptr;
}

void VillageInventoryInfoNode::LayOutCounters() {
    // Also keeps the row height below from being divided by 0.
    if (mvResourceCounters.empty()) return;
    const engine::Size size = getContentSize();
    // The counters share the height equally, the first at the bottom. In a panel 128 high two
    // counters get 64 each and stand at y 3 and 67.
    const float rowHeight = size.height / static_cast<float>(mvResourceCounters.size());
    for (size_t i = 0; i < mvResourceCounters.size(); ++i) {
        ResourceCounter* counter = mvResourceCounters[i].second;
        counter->Resize(engine::Size(size.width, rowHeight));
        counter->setPosition(13.f, static_cast<float>(i) * rowHeight + 3.f);
    }
}

// Called for each tile of a chain or of a tool's collection. Only a chain passes deselect; a tool
// collecting tiles keeps its selection.
void VillageInventoryInfoNode::AddPuzzleResourceCounter(PuzzleDefinition* tile, bool deselect) {
    RemoveFinger();
    CancelDelayAction();
    // The same kind as the tile before already has its counter, so there is nothing to lay out.
    if (tile && tile == mpShownPuzzle) return;
    mpShownTool = nullptr;
    mpShownPuzzle = tile;
    if (deselect && mpBoardInventoryNode) mpBoardInventoryNode->DeselectActiveTool();
    if (!tile) return;
    // Must be worked out before the entry is created, since the subscript below inserts it and the
    // tile would then look known.
    const bool added = mmCounterValues.find(tile) == mmCounterValues.end();
    if (added) {
        ResourceCounterValues& values = mmCounterValues[tile];
        values.collected = mpVillageDefinition ? mpVillageDefinition->GetCollectibleQuantity(tile->GetPuzzleID()) : 0;
        values.resources = mpVillageDefinition ? mpVillageDefinition->GetResourceQuantity(tile->GetResource()) : 0;
        ResourceDefinition* resource = ResourceOf(tile);
        if (ResourceCounter* counter = ResourceCounter::create(resource ? resource->msIconName : std::string())) {
            mpCountersHolder->addChild(counter);
            mvResourceCounters.emplace_back(tile, counter);
        }
    }
    LayOutCounters();
    // Sets the projected count and the marks taken at reset too, so the new counter starts out as
    // unchanged.
    if (added) ResetResourceCounter(tile);
    // A third kind doesn't fit. ChangeToBackpack empties all the counters and forgets the tile, so
    // the ChangeCollectibleCount call that follows finds no entry and does nothing.
    if (mmCounterValues.size() > static_cast<size_t>(kMaxCounters)) {
        ChangeToBackpack();
        return;
    }
    Show(mpCountersHolder);
}

void VillageInventoryInfoNode::RemovePuzzleResourceCounter(PuzzleDefinition* tile) {
    auto found = mmCounterValues.find(tile);
    if (found == mmCounterValues.end()) return;
    // Lets the same kind get a counter again if the player chains it once more.
    mpShownPuzzle = nullptr;
    mmCounterValues.erase(found);
    for (auto it = mvResourceCounters.begin(); it != mvResourceCounters.end(); ++it)
        if (it->first == tile) {
            // The node goes first, while the iterator is still valid; erasing invalidates it,
            // hence the break.
            it->second->removeFromParentAndCleanup(true);
            mvResourceCounters.erase(it);
            break;
        }
    if (!mvResourceCounters.empty()) {
        // The counters left over grow to fill the free row.
        LayOutCounters();
        return;
    }
    mpCountersHolder->setVisible(false);
    mpDescriptionHolder->setVisible(true);
}

// ---- counting ------------------------------------------------------------------------------------

int VillageInventoryInfoNode::Weight(const PuzzleDefinition* tile) const {
    // Tiles with this property count as two, both in the projection and in the collection.
    return tile && tile->HasSpecialProperty(kSpecialProperty64) ? 2 : 1;
}

int VillageInventoryInfoNode::TilesPerResource(const PuzzleDefinition* tile) const {
    // 0 means tiles of this kind don't add up to a resource; ChangeCollectibleCount tests for it
    // before it divides the count up.
    return tile ? tile->GetResourceCount() : 0;
}

// Reads the stock from the village again and makes the running, projected and reset values equal,
// which drops any projection. Without a village they are all 0. The tile can't be null past the
// lookup, because AddPuzzleResourceCounter enters no null key.
void VillageInventoryInfoNode::ResetResourceCounter(PuzzleDefinition* tile) {
    auto found = mmCounterValues.find(tile);
    if (found == mmCounterValues.end()) return;
    ResourceCounterValues& values = found->second;
    const int collected = mpVillageDefinition ? mpVillageDefinition->GetCollectibleQuantity(tile->GetPuzzleID()) : 0;
    const int resources = mpVillageDefinition ? mpVillageDefinition->GetResourceQuantity(tile->GetResource()) : 0;
    values.collected = values.projected = values.collectedAtReset = collected;
    values.resources = values.resourcesAtReset = values.resourcesAtResetAgain = resources;
    RefreshResourceCounter(tile);
}

void VillageInventoryInfoNode::ResetAllResourceCounters() {
    // The reset changes values only and adds or removes no entries, so the loop's iterator stays
    // valid.
    for (auto& entry : mmCounterValues) ResetResourceCounter(entry.first);
}

void VillageInventoryInfoNode::RefreshResourceCounter(PuzzleDefinition* tile) {
    ResourceCounter* counter = GetResourceCounter(tile);
    auto found = mmCounterValues.find(tile);
    if (!counter || found == mmCounterValues.end()) return;
    counter->RefreshAllValues(found->second, TilesPerResource(tile));
}

bool VillageInventoryInfoNode::IsCollectibleCountChanged(PuzzleDefinition* tile) const {
    auto found = mmCounterValues.find(tile);
    if (found == mmCounterValues.end()) return false;
    const ResourceCounterValues& v = found->second;
    // Compares with the count at the last reset. From 4, chaining two tiles projects 6, which is a
    // change; taking both out gives 4 again, and HandleEvent then removes the counter.
    return !(v.collectedAtReset == v.projected && v.collectedAtReset == v.collected);
}

// With projectedOnly the tile is merely chained or announced and only the forecast moves; without
// it the tile has really been destroyed. In next-tile mode the village's resources aren't touched
// at all.
void VillageInventoryInfoNode::ChangeCollectibleCount(PuzzleDefinition* tile, int delta, bool projectedOnly) {
    if (mbNextPuzzleMode) {
        // There is just one next-tile counter, so tiles of a kind other than the shown one don't
        // count.
        if (!tile || tile != mpShownPuzzle) return;
        if (projectedOnly) {
            mNextPuzzleValues.projected += delta;
        } else {
            mNextPuzzleValues.collected += delta;
            const int n = tile->GetNextPuzzleCount();
            // Map chains count toward the chest; a kind without a next count (or 0) fills nothing.
            if (!mbMapChain && n >= 1) {
                if (mNextPuzzleValues.collected < 0) {
                    // Going below zero takes back one finished tile: with n = 4, a count of 0 less
                    // 1 becomes 3, and one fewer is made.
                    mNextPuzzleValues.collected = n - 1;
                    mNextPuzzleValues.made -= 1;
                } else {
                    // With n = 4, a count of 3 plus a tile of weight 2 makes 5: 1 is left over and
                    // one more is made. The projection drops by 4 as well, so both keep the same
                    // base.
                    while (mNextPuzzleValues.collected >= n) {
                        mNextPuzzleValues.collected -= n;
                        mNextPuzzleValues.projected -= n;
                        mNextPuzzleValues.made += 1;
                    }
                }
            }
        }
        RefreshNextPuzzleCounter();
        return;
    }
    auto found = mmCounterValues.find(tile);
    // A kind without a counter or a resource leaves before the pending tiles are touched.
    if (found == mmCounterValues.end() || !ResourceOf(tile)) return;
    ResourceCounterValues& values = found->second;
    if (projectedOnly) {
        // Announced tiles are summed here for all counters together; each destroyed tile takes one
        // off below.
        miPendingTiles += delta;
        values.projected += delta;
        RefreshResourceCounter(tile);
        return;
    }
    values.collected += delta;
    const int n = TilesPerResource(tile);
    // A kind without tiles per resource never fills a counter (nor divides by 0).
    if (n >= 1) {
        if (values.collected < 0) {
            values.collected = n - 1;
            values.resources -= 1;
        }
        if (values.collected >= n) {
            if (values.collected == n)
                if (AudioManager* audio = AudioManager::GetInstance())
                    audio->PlaySoundFile(static_cast<SoundName>(kFilledSound));
            // With n = 5, a count of 4 plus a tile of weight 2 makes 6: 1 stays, the resources go
            // up by one and the projection falls by 5.
            while (values.collected >= n) {
                values.collected -= n;
                values.resources += 1;
                values.projected -= n;
            }
            // The backpack is usually hidden now, but its number is already right when it comes
            // back.
            if (mpBackpack) mpBackpack->SetCounterValue(tile, values.resources);
        }
    }
    RefreshResourceCounter(tile);
    // Once no announced tiles remain, the counter takes the village's real stock in place of its
    // own sums.
    if (--miPendingTiles <= 0) ResetResourceCounter(tile);
    if (ResourceCounter* counter = GetResourceCounter(tile)) {
        engine::Sprite* icon = counter->GetIcon();
        // A pulse may still be running from the tile before. It is stopped, and the new one is
        // measured from the original scale rather than the current one, so quick hits don't make
        // the icon grow.
        icon->stopAllActions();
        const float s = counter->GetResourceIconOriginalScale();
        icon->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.3f * s), engine::ScaleTo::create(0.1f, s)));
    }
}

// ---- the bus -------------------------------------------------------------------------------------

void VillageInventoryInfoNode::RegisterEvents() {
    // An event type needs an entry here as well as a case in HandleEvent, or it won't arrive.
    for (VRNEventType type :
         {kVRNEventPuzzleChained, kVRNEventCollectCancelled, kVRNEventPuzzleDestroyed, kVRNEventPuzzlesCollected,
          kVRNEventSeaBoardMapShuffleChainStarted, kVRNEventSeaBoardShipMovementChainStarted, kVRNEventBoardBlocked,
          kVRNEventBoardBlockResolved, kVRNEventPuzzleSelectedForTool, kVRNEventPuzzleWasUnlocked,
          kVRNEventChangeInventoryNodeToBackpack, kVRNEventChangeInventoryNodeToToolDescription,
          kVRNEventRefreshInventoryTools, kVRNEventAllFlyingPuzzlesDestroyed,
          kVRNEventChangeInventoryNodeToActiveChallenges, kVRNEventChallengeCompleted, kVRNEventResourceFound,
          kVRNEventPopupDestroyed, kVRNEventCleanInfoNode})
        registerListener(this, type);
}

bool VillageInventoryInfoNode::HandleEvent(const VRNEvent* event) {
    Config* config = Config::GetInstance();
    switch (event->GetType()) {
        // A tool target or a ship movement chain counts resources; the map shuffle chain further
        // down switches to counting next tiles. The mode lasts until another of these events
        // comes.
        case kVRNEventPuzzleSelectedForTool:
        case kVRNEventSeaBoardShipMovementChainStarted:
            mbNextPuzzleMode = false;
            break;
        case kVRNEventSeaBoardMapShuffleChainStarted:
            mbNextPuzzleMode = true;
            break;
        case kVRNEventPuzzlesCollected: {
            // The no-more-moves text stays while the board is blocked.
            if (mbBoardBlocked) break;
            const auto* data = event->GetDataAs<PuzzlesCollectedData>();
            if (mbHasActiveChallenges) {
                ChangeToActiveChallenges();
                if (data && mpActiveChallenges) mpActiveChallenges->HandlePuzzlesCollected(data->mvPuzzles);
                break;
            }
            // A chain has set up its counters tile by tile through the chained events, so counting
            // it here would project it twice.
            if (!data || data->mbChainCollection) break;
            // Tiles a tool collected: their counters come up as the tiles fly.
            for (Puzzle* puzzle : data->mvPuzzles) {
                PuzzleDefinition* kind = puzzle ? puzzle->GetDefinition() : nullptr;
                if (!kind || kind->GetResource() == -1) continue;
                AddPuzzleResourceCounter(kind, false);
                // Only the forecast; the real count follows with each tile's destroyed event.
                ChangeCollectibleCount(kind, Weight(kind), true);
            }
            break;
        }
        case kVRNEventCollectCancelled:
            if (mbHasActiveChallenges) {
                ChangeToActiveChallengesWithDelay(kBackToBackpack);
                break;
            }
            // A cancelled chain destroys nothing, so its projections are thrown away at once,
            // though the counters stay on view until the delay is over.
            ResetAllResourceCounters();
            ResetNextPuzzleCounter();
            ChangeToBackpackWithDelay(kBackToBackpack);
            break;
        case kVRNEventPuzzleChained: {
            const auto* data = event->GetDataAs<PuzzleChainedData>();
            PuzzleDefinition* kind = data && data->mpPuzzle ? data->mpPuzzle->GetDefinition() : nullptr;
            if (!kind) break;
            if (mbHasActiveChallenges) {
                // An obstacle gets its description even here; chaining an ordinary tile brings the
                // challenges back.
                if (kind->IsObstacle()) {
                    ChangeToSpecialPuzzleDescription(kind);
                } else {
                    ChangeToActiveChallenges();
                    if (mpActiveChallenges) mpActiveChallenges->HandlePuzzleChained(kind);
                }
                break;
            }
            // A tile taken out of the chain again counts backwards, by 2 if its weight is 2.
            const int delta = data->mbAdded ? Weight(kind) : -Weight(kind);
            // The chain's first tile: whatever an earlier chain left is cleared, and this tile
            // decides whether the whole chain counts as a map chain.
            if (!data->mbLongerThanOne) {
                ClearResourceCounters();
                mpShownPuzzle = nullptr;
                ClearNextPuzzleCounters();
                mbMapChain = kind->IsMap();
                mpChainFirstPuzzle = kind;
            }
            if (mbNextPuzzleMode) {
                if (kind->GetNextGroup() == -1) {
                    ChangeToSpecialPuzzleDescription(kind);
                } else {
                    ChangeToNextPuzzleCounter(kind);
                    ChangeCollectibleCount(kind, delta, true);
                }
                break;
            }
            if (kind->GetResource() == -1) {
                ChangeToSpecialPuzzleDescription(kind);
                break;
            }
            AddPuzzleResourceCounter(kind, true);
            ChangeCollectibleCount(kind, delta, true);
            // Tested after the count has gone down: when the last tile of this kind has left the
            // chain, its counter leaves too, while that of another kind stays.
            if (delta < 0 && !IsCollectibleCountChanged(kind)) RemovePuzzleResourceCounter(kind);
            break;
        }
        case kVRNEventPuzzleDestroyed: {
            const auto* data = event->GetDataAs<VRNEventData<Puzzle*>>();
            Puzzle* puzzle = data ? data->value : nullptr;
            PuzzleDefinition* kind = puzzle ? puzzle->GetDefinition() : nullptr;
            if (!kind) break;
            if (mbHasActiveChallenges) {
                ChangeToActiveChallenges();
                if (mpActiveChallenges) mpActiveChallenges->UpdateActiveChallengesDescriptions();
                break;
            }
            // Does nothing for a kind without a counter on view. Coins and runes are still noted
            // below.
            ChangeCollectibleCount(kind, Weight(kind), false);
            if (kind->GetGold() > 0) mbCoinsCollected = true;
            if (kind->GetRunes() > 0) mbRunesCollected = true;
            break;
        }
        // The flag goes up before the text, so that events arriving later don't bring the backpack
        // back.
        case kVRNEventBoardBlocked:
            mbBoardBlocked = true;
            ChangeToNoMoreMovesDescription();
            break;
        case kVRNEventBoardBlockResolved:
            // Only the flag changes; the text stays until another event switches the view.
            mbBoardBlocked = false;
            break;
        case kVRNEventPuzzleWasUnlocked:
            if (const auto* data = event->GetDataAs<VRNEventData<PUZZLE_ID>>())
                if (mpBackpack && config)
                    mpBackpack->HandlePuzzleUnlocked(config->GetGlobalPuzzleDefinition(data->value));
            break;
        case kVRNEventChangeInventoryNodeToBackpack:
            ChangeToBackpack();
            break;
        case kVRNEventChangeInventoryNodeToToolDescription:
            if (const auto* data = event->GetDataAs<ChangeToolDescriptionData>())
                ChangeToToolDescriptionWithDelay(data->mpTool, data->mfDelay);
            break;
        case kVRNEventAllFlyingPuzzlesDestroyed:
            if (mbHasActiveChallenges) {
                ChangeToActiveChallengesWithDelay(kBackToBackpack);
                break;
            }
            ChangeToBackpackWithDelay(kBackToBackpack);
            // The top bar is updated only when the flying tiles are gone, once for the whole
            // collection however many of them carried coins; clearing the flag first ensures this.
            if (mbCoinsCollected) {
                mbCoinsCollected = false;
                sendEvent(new VRNEventUpdateTopBar(new UpdateTopBarData(kTopBarCoins, true)));
            }
            if (mbRunesCollected) {
                mbRunesCollected = false;
                sendEvent(new VRNEventUpdateTopBar(new UpdateTopBarData(kTopBarRunes, true)));
            }
            break;
        case kVRNEventRefreshInventoryTools:
            // The payload is the delay in seconds.
            if (const auto* data = event->GetDataAs<VRNEventData<float>>()) RefreshForToolsWithDelay(data->value);
            break;
        case kVRNEventResourceFound: {
            const auto* data = event->GetDataAs<ResourceFoundData>();
            ResourceDefinition* resource = data && config ? config->GetResourceDefinition(data->miResource) : nullptr;
            PuzzleDefinition* tile = resource ? config->GetGlobalPuzzleDefinition(resource->GetMyPuzzleID()) : nullptr;
            if (!mpBackpack || !tile) break;
            // The first find of a chest stands; the badge moves once the chest popup is gone.
            const int held = mpVillageDefinition ? mpVillageDefinition->GetResourceQuantity(data->miResource) : 0;
            // With 7 held and 3 found, 10 is kept for the badge.
            mmFoundResources.emplace(tile, held + data->miCount);
            break;
        }
        case kVRNEventPopupDestroyed: {
            const auto* data = event->GetDataAs<VRNEventData<SRPopup*>>();
            // Closing any other popup leaves the noted finds waiting.
            if (!mpBackpack || !data || !data->value || data->value->mePopupType != kSRPopupTypeChestOpened) break;
            for (const auto& [tile, quantity] : mmFoundResources) mpBackpack->SetCounterValue(tile, quantity);
            // Emptied so that the next chest's finds are entered anew; emplace wouldn't replace an
            // old entry.
            mmFoundResources.clear();
            break;
        }
        case kVRNEventChangeInventoryNodeToActiveChallenges:
            ChangeToActiveChallenges();
            break;
        case kVRNEventChallengeCompleted: {
            const auto* data = event->GetDataAs<VRNEventData<int>>();
            ChallengeManager* challenges = ChallengeManager::GetInstance();
            if (!mbHasActiveChallenges || !mpActiveChallenges || !data || !challenges) break;
            if (ChallengeDefinition* challenge = challenges->GetChallenge(data->value)) {
                mpActiveChallenges->UpdateActiveChallengesDescriptions();
                mpActiveChallenges->HandleChallengeCompleted(challenge);
            }
            break;
        }
        case kVRNEventCleanInfoNode:
            ClearResourceCounters();
            // Otherwise the next tile of the same kind would return early and get no counter.
            mpShownPuzzle = nullptr;
            break;
        default:
            break;
    }
    return false;
}

// Answers for whichever view is up: the challenges, the visible backpack, then a counter for this
// resource. If none has it, the counters' holder gives a position, so the caller gets a point on
// the panel in any case.
engine::Vec2 VillageInventoryInfoNode::GetResourceIconPosition(int resourceId) const {
    if (mbHasActiveChallenges && mpActiveChallenges) return mpActiveChallenges->GetResourceWorldPosition(resourceId);
    if (mpBackpack && mpBackpack->isVisible()) return mpBackpack->GetResourceWorldPosition(resourceId);
    for (const auto& [tile, counter] : mvResourceCounters)
        if (tile->GetResource() == resourceId && counter->GetIcon())
            return counter->convertToWorldSpace(counter->GetIcon()->getPosition());
    // The holder's position is relative to its parent, so the parent has to convert it.
    return mpCountersHolder->getParent()->convertToWorldSpace(mpCountersHolder->getPosition());
}
