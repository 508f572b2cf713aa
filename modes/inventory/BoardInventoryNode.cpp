/*
 * Shows the tools a ruleset offers beside a board as a scrolling table, two cells to a row, under
 * an info panel. The ruleset's tools are filtered by board mode into mvTools, from which the table
 * builds its cells; a reload replaces the cells, so selection is kept as an index as well as a
 * cell pointer. A press selects a tool and asks the info panel, by event, to describe it; a short
 * tap then buys it if needed and hands it to the scene. Bus events trigger refreshes, and a finger
 * pointer can be attached to one suggested tool.
 */
#include "modes/inventory/BoardInventoryNode.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/GameRuleset.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "modes/inventory/VillageInventoryInfoNode.h"
#include "modes/scene/BoardScene.h"
#include "profile/Profile.h"
#include "shop/EntityTableCell.h"
#include "ui/FingerPointer.h"
#include "ui/SRScale9Node.h"
#include "village/definition/VillageDefinition.h"

namespace {

constexpr float kWatermarkWidth = 219.f;
constexpr int kShipFireZOrder = 111;
// The largest int, so that the finger is drawn above everything else in its cell.
constexpr int kFingerZOrder = 2147483647;

void PlaySound(int sound) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(sound));
}

// A null tool is refused here, so the list built with this test holds no null entries.
bool Listed(const EntityDefinition* tool, BoardMode mode) {
    return tool && (tool->meBoardMode == kBoardModeAny || tool->meBoardMode == mode);
}

}  // namespace

// The ruleset comes from the village; with a null village the node is still built, but with no
// ruleset and so an empty tool list.
BoardInventoryNode* BoardInventoryNode::createWithVillage(BoardScene* scene, const engine::Size& size,
                                                          VillageDefinition* village) {
    auto* node = new BoardInventoryNode();
    if (!node->init(scene, size, village ? village->GetGameRuleset() : nullptr, village)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

BoardInventoryNode* BoardInventoryNode::createWithRuleset(BoardScene* scene, const engine::Size& size,
                                                          GameRuleset* ruleset) {
    auto* node = new BoardInventoryNode();
    if (!node->init(scene, size, ruleset, nullptr)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

BoardInventoryNode::~BoardInventoryNode() {
    if (mSuggestionCallback) {
        // A suggestion still open is reported as not followed. The callback is moved out and the
        // member emptied first, so code run by it that comes back to this node finds no callback
        // to run again.
        auto callback = std::move(mSuggestionCallback);
        mSuggestionCallback = nullptr;
        callback(false);
    }
    // Suggest retained the finger, so taking it off its cell is not enough; the release gives up
    // this node's own reference.
    if (mpFinger) {
        mpFinger->removeFromParentAndCleanup(true);
        mpFinger->release();
        mpFinger = nullptr;
    }
    // Cells still held by the table's queue or the autorelease pool die after this node.
    mpSelectedCell = nullptr;
    for (EntityTableCell* cell : mvLiveCells) cell->ClearDestructionListener();
    if (mpToolList) {
        // The table can outlive this node if something else holds it, so it must not keep calling
        // back for rows or touches.
        mpToolList->setDataSource(nullptr);
        mpToolList->setDelegate(nullptr);
    }
}

bool BoardInventoryNode::init(BoardScene* scene, const engine::Size& size, GameRuleset* ruleset,
                              VillageDefinition* village) {
    if (!engine::Node::init()) return false;
    mpRuleset = ruleset;
    mpVillage = village;
    mpScene = scene;
    setContentSize(size);

    mpFramePanel = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", size);
    // If a panel can't be created its contents go one level up: the frame falls back to this node
    // and the list to the frame.
    engine::Node* frame = mpFramePanel ? static_cast<engine::Node*>(mpFramePanel) : this;
    if (mpFramePanel) addChild(mpFramePanel);

    const engine::Size inner(size.width - 20.f, size.height - 150.f);
    mpInnerPanel = SRScale9Node::create("popup_bg_01.png", "popup_bg_02.png", "popup_bg_03.png", inner);
    engine::Node* list = mpInnerPanel ? static_cast<engine::Node*>(mpInnerPanel) : frame;
    if (mpInnerPanel) {
        mpInnerPanel->setPosition(10.f, 10.f);
        frame->addChild(mpInnerPanel, 2);
        if (engine::Sprite* watermark = engine::Sprite::createWithSpriteFrameName("watermark.png")) {
            const float width = watermark->getContentSize().width;
            if (width > 0.f) watermark->setScale(kWatermarkWidth / width);
            watermark->setPosition(inner.width / 2.f, inner.height / 2.f);
            mpInnerPanel->addChild(watermark, 1);
        }
    }
    if (SRScale9Node* innerFrame = SRScale9Node::create("popup_bg_04.png", "popup_bg_05.png", "", inner)) {
        innerFrame->setPosition(10.f, 10.f);
        frame->addChild(innerFrame, 3);
    }

    mpInfoNode =
        VillageInventoryInfoNode::create(this, village, ruleset, engine::Size(size.width - 20.f, kInfoNodeHeight));
    if (mpInfoNode) {
        mpInfoNode->setPosition(10.f, size.height - 10.f - mpInfoNode->getContentSize().height);
        frame->addChild(mpInfoNode);
    }

    // The list has to be ready before the table exists, because the table takes its row count from
    // mvTools.
    BuildToolList();

    mpToolList = engine::TableView::create(this, engine::Size(size.width - 46.f, size.height - 150.f));
    if (mpToolList) {
        mpToolList->setDelegate(this);
        mpToolList->setDirection(engine::ScrollView::Direction::VERTICAL);
        mpToolList->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
        mpToolList->setPosition(13.f, 0.f);
        list->addChild(mpToolList, 2);
    }

    // Picks the info panel's first view: the backpack for a village, the active challenges for a
    // board that has only a ruleset.
    if (mpInfoNode) {
        if (village)
            sendEvent(new VRNEventChangeInventoryNodeToBackpack());
        else
            sendEvent(new VRNEventChangeInventoryNodeToActiveChallenges());
    }

    RefreshList();
    RegisterEvents();
    scheduleUpdate();
    // No press is under way yet, so this puts the update just scheduled straight to idle.
    ClockPress();
    if (mpToolList) mpToolList->setTouchEnabled(true);
    mbInputEnabled = true;
    if (mpInfoNode) mpInfoNode->SetInputEnabled(true);
    return true;
}

// Filters the offered tools by the scene's board mode, keeping their order. Indices into mvTools
// are used for rows, selection and descriptions, so a rebuild can change which tool an index
// means.
void BoardInventoryNode::BuildToolList() {
    mvTools.clear();
    if (!mpRuleset) return;
    const BoardMode mode = mpScene ? mpScene->GetBoardMode() : kBoardModeNone;
    for (EntityDefinition* tool : mpRuleset->GetOfferedTools())
        if (Listed(tool, mode)) mvTools.push_back(tool);
}

void BoardInventoryNode::RefreshList() {
    if (!mpToolList) return;
    // Compares the full offer with the filtered list. When the filter leaves something out, say 6
    // offered and 5 listed, the sizes differ and the list is rebuilt on each refresh.
    if (mpRuleset && mpRuleset->GetOfferedTools().size() != mvTools.size()) BuildToolList();
    const bool hadTools = !mvTools.empty();
    // Read before the reload and put back after it, so that a refresh during play doesn't move the
    // list under the player's finger.
    const engine::Vec2 offset = mpToolList->getContentOffset();
    engine::log("BoardInventoryNode", engine::LogLevel::Debug, "Refreshing list");
    mpToolList->reloadData();
    if (hadTools) mpToolList->setContentOffset(offset, false);
}

void BoardInventoryNode::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    if (mpToolList) mpToolList->setTouchEnabled(enabled);
    if (mpInfoNode) mpInfoNode->SetInputEnabled(enabled);
}

// Returns false for an index past the end, which happens on the empty half of an odd last row:
// with 5 tools, row 2 column 1 gives index 5. Only the index is stored here; marking the cell is
// left to the caller.
bool BoardInventoryNode::SelectItemByIndex(unsigned index) {
    if (index >= mvTools.size()) return false;
    miSelectedIndex = static_cast<int>(index);
    if (mpInfoNode) sendEvent(new VRNEventChangeInventoryNodeToToolDescription(mvTools[index], kDescriptionDelay));
    return true;
}

// Both records are cleared. If the index stayed, the next reload would mark the tool as selected
// again in tableCellAtIndex.
void BoardInventoryNode::DeselectActiveTool() {
    if (mpSelectedCell) mpSelectedCell->SetSelected(false);
    mpSelectedCell = nullptr;
    miSelectedIndex = kNoSelection;
}

engine::Vec2 BoardInventoryNode::GetResourcePositionFromInfoNode(int resourceId) const {
    return mpInfoNode ? mpInfoNode->GetResourceIconPosition(resourceId) : engine::Vec2::ZERO;
}

// ---- rows ----------------------------------------------------------------------------------------

int BoardInventoryNode::numberOfCellsInTableView(engine::TableView*) {
    // Rounds up so that an odd last tool gets its own row: 5 tools give 3 rows, 0 tools give none.
    return static_cast<int>((mvTools.size() + 1) / 2);
}

engine::Size BoardInventoryNode::cellSizeForTable(engine::TableView*) { return engine::Size(kRowWidth, kRowHeight); }

// Fills a row with the tools 2 * idx and 2 * idx + 1. Rows are reused but their cells are not: the
// old ones are removed and new ones made, so lockers, coins and selection always come from the
// present state.
engine::TableViewCell* BoardInventoryNode::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* row = table->dequeueCell();
    if (row) {
        row->removeAllChildrenWithCleanup(true);
    } else {
        row = engine::TableViewCell::create();
    }
    row->setIdx(idx);
    Profile* profile = Profile::GetInstance();
    for (int i = 0; i < 2; ++i) {
        const size_t k = static_cast<size_t>(2 * idx + i);
        if (k >= mvTools.size() || !mvTools[k]) continue;
        EntityDefinition* tool = mvTools[k];
        EntityTableCell* cell = EntityTableCell::createForBoard(mpRuleset, engine::Size(kCellSide, kCellSide), this);
        if (!cell) continue;
        // Recorded so that the destructor can detach cells that outlive this node;
        // HandleEntityTableCellDestruction takes the entry out again when a cell dies.
        mvLiveCells.push_back(cell);
        cell->SetEntityDefinition(tool);
        // Leaves a margin of 3 on both sides of a cell: the first starts at 3, the second at
        // kCellSide + 9.
        cell->setPosition(kCellSide * static_cast<float>(i) + 3.f * static_cast<float>(2 * i + 1), 3.f);
        // The tag carries the column, which is how CellAt and tableCellHighlight find the cell
        // again from a touch.
        row->addChild(cell, -i, kFirstCellTag + i);
        // The finger follows the suggested tool onto whichever cell now shows it. It is moved
        // without cleanup so that its running fade goes on; the reference held by this node keeps
        // it alive between parents.
        if (mpFinger && miSuggestedTool != -1 && tool->miID == miSuggestedTool) {
            if (mpFinger->getParent() != cell) {
                if (mpFinger->getParent()) mpFinger->removeFromParentAndCleanup(false);
                cell->addChild(mpFinger, kFingerZOrder);
            }
            mpFinger->setPosition(kCellSide / 2.f, kCellSide / 2.f);
        }
        const bool usable = mpScene && mpScene->CanUseTool(tool, false);
        if (!usable) {
            cell->AddLocker();
            // The coin stays on a locked tool only if the profile owns at least one; without a
            // profile it is removed.
            if (!profile || profile->GetToolQuantity(tool->miID) < 1) cell->RemoveCoin();
        }
        if (tool->miID == kDynamiteToolId)
            engine::log("BoardInventoryNode", engine::LogLevel::Info, "%s",
                        usable ? "Can use dynamite" : "Cannot use dynamite");
        // The cells are new after a reload, so the selection is restored from the index and
        // mpSelectedCell is pointed at the new cell.
        if (static_cast<int>(k) == miSelectedIndex) {
            cell->SetSelected(true);
            mpSelectedCell = cell;
        }
    }
    // Rows further up are drawn over the ones below them.
    row->setLocalZOrder(-idx);
    return row;
}

EntityTableCell* BoardInventoryNode::CellAt(engine::TableViewCell* row, const engine::Vec2& point) {
    // A negative x has to be refused explicitly: the integer division below truncates toward zero,
    // so -5 would count as column 0.
    if (!row || point.x < 0.f) return nullptr;
    const int column = static_cast<int>(point.x) / static_cast<int>(kRowHeight);
    return dynamic_cast<EntityTableCell*>(row->getChildByTag(kFirstCellTag + column));
}

// ---- touches -------------------------------------------------------------------------------------

void BoardInventoryNode::tableCellHighlight(engine::TableView*, engine::TableViewCell* row, engine::Vec2 point) {
    Board* board = mpScene ? mpScene->GetBoard() : nullptr;
    // While the board waits for a target for a tool, the selection must stay on that tool.
    if (board && board->GetState() == BOARD_STATE_WAITING_FOR_INPUT_FOR_TOOL) return;
    if (!row || point.x > kRowWidth || point.x < 0.f) return;
    const int column = static_cast<int>(point.x) / static_cast<int>(kRowHeight);
    const int index = 2 * row->getIdx() + column;
    if (index >= 0 && SelectItemByIndex(static_cast<unsigned>(index))) {
        if (mpSelectedCell) mpSelectedCell->SetSelected(false);
        mpSelectedCell = dynamic_cast<EntityTableCell*>(row->getChildByTag(kFirstCellTag + column));
        if (mpSelectedCell) mpSelectedCell->SetSelected(true);
        mbPressTracking = true;
        ClockPress();
    } else {
        // A press on an empty place leaves no selected cell, so tableCellTouched stops at its
        // first check.
        if (mpSelectedCell) mpSelectedCell->SetSelected(false);
        mpSelectedCell = nullptr;
    }
}

// Times the press and marks it long once it reaches kLongPressSeconds. From then on it stops
// counting until the touch ends.
void BoardInventoryNode::update(float dt) {
    if (!mbPressTracking || mbLongPress) return;
    mfPressTime += dt;
    if (mfPressTime >= kLongPressSeconds) {
        mfPressTime = 0.f;
        mbLongPress = true;
        ClockPress();
    }
}

// Has to be called after every change to mbPressTracking or mbLongPress; otherwise the update
// would stay idle during a new press or keep running with nothing to time.
void BoardInventoryNode::ClockPress() {
    // Idle between presses: the update only times a press until it turns long.
    getScheduler()->setUpdateIdle(this, !mbPressTracking || mbLongPress);
}

// Resets the press for the next touch. It clears the flag by which tableCellTouched tells a long
// press, so running it before that check would turn a long press into a use of the tool.
void BoardInventoryNode::viewHandledOnTouchEndedEvent() {
    mfPressTime = 0.f;
    mbLongPress = false;
    mbPressTracking = false;
    ClockPress();
}

// Uses the selected tool on a short tap. In order: refuse if the scene doesn't allow it, buy one
// if none is owned, use it, report to a pending suggestion, and refresh.
void BoardInventoryNode::tableCellTouched(engine::TableView*, engine::TableViewCell* row, engine::Vec2 point) {
    if (!mpSelectedCell || mbLongPress) return;
    EntityDefinition* tool = mpSelectedCell->GetEntityDefinition();
    if (!tool) return;
    if (!mpScene) {
        PlaySound(kRefusedSound);
        return;
    }
    Board* board = mpScene->GetBoard();
    const BoardState state = board ? board->GetState() : BOARD_STATE_NONE;
    if (!mpScene->CanUseTool(tool, true)) {
        if (state == BOARD_STATE_WAITING_FOR_INPUT_FOR_TOOL) {
            // Tapping the tool that is already waiting for its target cancels it. The board can't
            // be null here, since this state was read from it.
            EntityTableCell* under = CellAt(row, point);
            if (under && under->GetEntityDefinition() && under->GetEntityDefinition() == mpScene->GetCurrentTool())
                board->CancelAwaitingAction();
            if (mpInfoNode) sendEvent(new VRNEventChangeInventoryNodeToToolDescription(tool, 0.f));
        } else {
            PlaySound(kRefusedSound);
        }
        return;
    }
    // The scene may allow a tool while the board is in some other state; nothing is charged or
    // used until it waits for input.
    if (state != BOARD_STATE_WAITING_FOR_INPUT) return;

    Config* config = Config::GetInstance();
    const float factor = config ? config->mfBoardToolPriceMultiplier : 1.f;
    // Rounded up to whole units, so a price of 10 with a factor of 0.25 costs 3 and not 2.
    const int price = static_cast<int>(std::ceil(static_cast<float>(tool->GetBuyNowPrice()) * factor));
    Profile* profile = Profile::GetInstance();
    bool bought = false;
    // Only a tool that has a currency and isn't owned is bought; an owned one goes straight to
    // use.
    if (profile && tool->meCurrency != kCurrencyNone && profile->GetToolQuantity(tool->miID) < 1) {
        // If the charge fails, the player is offered more currency and the tap ends here, with no
        // tool added and none used.
        if (!profile->ChargeCurrencyForEntityPurchase(tool, price, "board tool")) {
            mpScene->ShowPopupForMoreCurrency(tool->meCurrency, "tools board");
            return;
        }
        sendEvent(new VRNEventToolBoughtInstant(tool, true));
        // The bought tool is entered in the profile, and the step-back mark set on the board,
        // before UseTool runs, so both are in place when the tool is used.
        profile->ChangeToolQuantity(tool->miID, 1);
        bought = true;
        if (tool->miID == kStepBackToolId && board) board->mbStepBackBought = true;
    }

    // The touch point is relative to the row, while the scene and the effect below need it in
    // world space.
    const engine::Vec2 world = row ? row->convertToWorldSpace(point) : point;
    if (tool->miID == kShipCannonToolId) {
        const std::string file = engine::FileUtils::getInstance()->fullPathForFilename("Animations/ship_fire.sam");
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        // Played in the running scene rather than in this node, above the panel; it removes itself
        // when the section ends.
        if (engine::AnimationNode* fire = running ? engine::AnimationNode::create(file) : nullptr) {
            fire->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            fire->setPosition(running->convertToNodeSpace(world));
            fire->setScale(2.f);
            running->addChild(fire, kShipFireZOrder);
            fire->playSectionAndRemove("01");
        }
    }
    mpScene->UseTool(tool, world);
    if (miSuggestedTool != -1 && mSuggestionCallback) mSuggestionCallback(true);
    // Comes last because the reload replaces the cells, including the one just tapped. It is
    // needed after a purchase, as the owned quantity has changed.
    if (bought) RefreshList();
}

// ---- bus -----------------------------------------------------------------------------------------

void BoardInventoryNode::RegisterEvents() {
    registerListener(this, kVRNEventRefreshToolsUsability);
    registerListener(this, kVRNEventPuzzlesCollected);
    registerListener(this, kVRNEventPuzzleDestroyed);
    registerListener(this, kVRNEventInAppBought);
}

// Returns false for every event, handled or not.
bool BoardInventoryNode::HandleEvent(const VRNEvent* event) {
    switch (event->GetType()) {
        case kVRNEventPuzzlesCollected:
            if (const auto* data = event->GetDataAs<PuzzlesCollectedData>()) {
                // A new collection overwrites the count of an earlier one; the two are not added
                // together.
                mbFlyingTracking = true;
                // A traced chain hands over after its first tile; a tool's collection after its last.
                miFlyingCount = data->mbChainCollection ? 0 : static_cast<int>(data->mvPuzzles.size());
            }
            break;
        case kVRNEventPuzzleDestroyed:
            // Tiles destroyed outside a tracked collection must not end a selection.
            if (!mbFlyingTracking) {
                miFlyingCount = 0;
                break;
            }
            // For a tool that collected 3 tiles the count goes 2, 1, 0 and the third one ends
            // tracking. A chain starts at 0, so its first tile brings it to -1 and ends tracking
            // at once.
            if (--miFlyingCount <= 0) {
                miSelectedIndex = kNoSelection;
                if (mpInfoNode) sendEvent(new VRNEventAllFlyingPuzzlesDestroyed());
                mbFlyingTracking = false;
                miFlyingCount = 0;
            }
            break;
        case kVRNEventRefreshToolsUsability:
            RefreshList();
            break;
        case kVRNEventInAppBought:
            if (mpRuleset) {
                // The ruleset prepares its tools again before the refresh, so that the rebuilt
                // cells show the result.
                mpRuleset->PreprocessToolsEntities();
                RefreshList();
            }
            break;
        default:
            break;
    }
    return false;
}

// ---- suggestions ---------------------------------------------------------------------------------

void BoardInventoryNode::SuggestUsingTool(int toolId, std::function<void(bool)> done) {
    Suggest(toolId, std::move(done), FingerPointer::kAnimationTap);
}

void BoardInventoryNode::SuggestSeeingToolsDescription(int toolId, std::function<void(bool)> done) {
    Suggest(toolId, std::move(done), FingerPointer::kAnimationTouchAndHold);
}

// Shared by both kinds of suggestion, which differ only in the finger's animation. A new
// suggestion replaces the previous one, and the earlier callback is dropped without being run.
void BoardInventoryNode::Suggest(int toolId, std::function<void(bool)> done, int fingerType) {
    miSuggestedTool = toolId;
    mSuggestionCallback = std::move(done);
    if (mpFinger) {
        mpFinger->removeFromParentAndCleanup(true);
        mpFinger->release();
    }
    mpFinger = FingerPointer::create(-50.f, static_cast<FingerPointer::AnimationType>(fingerType));
    if (mpFinger) {
        // The finger has no parent yet and later moves from cell to cell, so this node holds its
        // own reference. Each place that drops the finger for good must release it.
        mpFinger->retain();
        mpFinger->setOpacity(0);
        mpFinger->runAction(engine::EaseSineInOut::create(engine::FadeIn::create(0.3f)));
    }
    // This is what puts the finger on screen: the reload rebuilds the visible cells, and
    // tableCellAtIndex attaches it to the one with the suggested tool.
    RefreshList();
}

// Ends a suggestion silently. The callback gets true when a tool is used and false when the node
// is destroyed, but nothing from here.
void BoardInventoryNode::StopSuggesting() {
    if (miSuggestedTool == -1) return;
    miSuggestedTool = -1;
    mSuggestionCallback = nullptr;
    if (mpFinger) {
        mpFinger->removeFromParentAndCleanup(true);
        mpFinger->release();
        mpFinger = nullptr;
    }
}

// Called by a dying cell so that no pointer to it remains in the live list or the selection.
void BoardInventoryNode::HandleEntityTableCellDestruction(TableCell* cell) {
    mvLiveCells.erase(std::remove(mvLiveCells.begin(), mvLiveCells.end(), cell), mvLiveCells.end());
    if (cell == mpSelectedCell) mpSelectedCell = nullptr;
    // Detached without cleanup, so the finger outlives its cell with its actions intact and can be
    // attached to the cell that replaces it.
    if (mpFinger && mpFinger->getParent() == cell) mpFinger->removeFromParentAndCleanup(false);
}
