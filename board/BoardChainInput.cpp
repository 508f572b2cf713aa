// Chain input: touches to cells, starting, extending and stepping back a chain, greying what
// cannot join, lifting tiles off their background tiles, and handing the chain to the collection.

#include <algorithm>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/ChalkLine.h"
#include "board/ConnectionInfo.h"
#include "board/GameRuleset.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/VRNEventManager.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "modes/scene/BoardScene.h"
#include "profile/Profile.h"

namespace {

bool IsBackgroundKind(const Puzzle* puzzle) {
    return puzzle && puzzle->GetDefinition() && puzzle->GetDefinition()->CanBeBackgroundPuzzle();
}

ConnectionInfo* ConnectionsOf(const Puzzle* puzzle) {
    return puzzle && puzzle->GetDefinition() ? puzzle->GetDefinition()->GetConnectionInfo() : nullptr;
}

void SendChained(Puzzle* puzzle, bool added, bool longerThanOne) {
    sendEvent(new VRNEventPuzzleChained(new PuzzleChainedData(puzzle, added, longerThanOne)));
}

StarPoint CentreOf(const Puzzle* puzzle) {
    engine::Vec2 centre = puzzle->GetTruePosition();
    StarPoint point;
    point.x = centre.x;
    point.y = centre.y;
    return point;
}

}  // namespace

bool Board::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    mvChain.clear();
    if (!mbMovesAllowed) return false;
    engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    Puzzle* touched = GetTouchedPuzzle(point);
    if (!touched) return false;
    mbGasChain = mbMapChain = mbMorpherChain = false;
    if (meState == BOARD_STATE_WAITING_FOR_INPUT_FOR_TOOL) {
        // A touch here picks a tool target or nothing; it never starts a chain.
        if (touched->GetTouchState() == kTouchStateToolTarget) {
            if (mpScene) mpScene->SetToolTargetPoint(touch->getLocation());
            SelectPuzzleForTool(touched);
        }
        return false;
    }
    return onTouchBeganImplementation(touch, event);
}

bool Board::onTouchBeganImplementation(engine::Touch* touch, engine::Event*) {
    if (mpChalkLine) mpChalkLine->mbStarsEnabled = CanSpawnNextLevelPuzzles();
    mmGestureFreeMoves.clear();
    mvTouchPoint = convertToNodeSpace(touch->getLocation());
    StartTimerForNextCollectibleRequirements();
    bool chained = ChainPuzzleAtPoint(mvTouchPoint);
    if (chained) SetBackgroundShading(true);
    return chained;
}

void Board::onTouchMoved(engine::Touch* touch, engine::Event*) {
    mvTouchPoint = convertToNodeSpace(touch->getLocation());
    ChainPuzzleAtPoint(mvTouchPoint);
}

void Board::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    MoveEnded(touch, event);
    sendEvent(new VRNEventResetOneMoveChallenges());
    mbGasChain = false;
    mbMapChain = false;
    if (Profile* profile = Profile::GetInstance()) profile->SendDistanceToGamecenter();
}

void Board::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    MoveEnded(touch, event);
    sendEvent(new VRNEventResetOneMoveChallenges());
    if (Profile* profile = Profile::GetInstance()) profile->SendDistanceToGamecenter();
}

Puzzle* Board::GetTouchedPuzzle(const engine::Vec2& point) const {
    Puzzle* found = nullptr;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row))
                if (puzzle->IsTouchInside(point)) found = puzzle;
    return found;
}

Puzzle* Board::GetPuzzleAtPoint(const engine::Vec2& point) const {
    engine::Size tile = Puzzle::GetPuzzlePixelSize();
    float offsetX = 0.f;
    float offsetY = 0.f;
    if (meMode == kBoardModeField) {
        offsetX = static_cast<float>(6 - GetColumnsCount()) * tile.width * 0.5f;
        offsetY = static_cast<float>(6 - GetRowsCount()) * tile.height * 0.5f;
    }
    float x = point.x - offsetX;
    float y = point.y - offsetY;
    if (x < 0.f || y < 0.f) return nullptr;
    int column = static_cast<int>(x / tile.width);
    int row = static_cast<int>(y / tile.height);
    if (column > GetColumnsCount() - 1 || row > GetRowsCount() - 1) return nullptr;
    Puzzle* puzzle = GetPuzzle(column, row);
    if (!puzzle) return nullptr;
    engine::Vec2 centre = puzzle->GetTruePosition();
    centre.x -= offsetX;
    centre.y -= offsetY;
    float radius = puzzle->GetRadius();
    if (std::fabs(x - centre.x) > radius || std::fabs(y - centre.y) > radius) return nullptr;
    return puzzle;
}

bool Board::ChainPuzzleAtPoint(const engine::Vec2& point) {
    Puzzle* touched = GetPuzzleAtPoint(point);
    if (mpScene && mpScene->GetCurrentNextCollectibleBubble())
        mpScene->SetPositionForNextCollectibleBubble(convertToWorldSpace(point));
    if (!touched) return false;
    PuzzleTouchState state = touched->GetTouchState();

    if (state == kTouchStateChainNeck) {
        size_t n = mvChain.size();
        if (n < 2) return true;
        int steps = 0;
        if (mvChain[n - 2] == touched || touched == mpReplacedFirstPuzzle)
            steps = 1;
        else if (n >= 3 && mvChain[n - 3] == touched)
            steps = 2;
        if (steps > 0) {
            if (mpReplacedFirstPuzzle && mvChain.size() == static_cast<size_t>(steps + 1)) {
                mvChain[0]->SetTouchState(kTouchStateChainHead);
                mvChain[0] = mpReplacedFirstPuzzle;
                mpReplacedFirstPuzzle = nullptr;
            }
            for (int i = 0; i < steps; ++i) {
                Puzzle* removed = mvChain.back();
                bool longer = mvChain.size() > 1;
                removed->SetTouchState(kTouchStateNormal);
                mvChain.pop_back();
                SendChained(removed, false, longer);
            }
            mvChain.back()->SetTouchState(kTouchStateChainHead);
            if (mvChain.size() == 1) {
                Puzzle* first = mvChain.front();
                if (!IsBackgroundKind(first) && first->mpPairedPuzzle) {
                    ConnectionsOf(first)->AddTemporaryPuzzleConnection(first->mpPairedPuzzle->GetPuzzleID());
                } else {
                    Puzzle* inCell = GetPuzzle(first->GetColumn(), first->GetRow());
                    if (IsBackgroundKind(inCell) && inCell->mpPairedPuzzle)
                        ConnectionsOf(first)->AddTemporaryPuzzleConnection(inCell->mpPairedPuzzle->GetPuzzleID());
                }
                if (!IsBackgroundKind(first)) SwitchBackgroundPuzzles(nullptr);
            }
            SetSelectableStateWithPuzzle(mvChain.front());
            if (mbMorpherChain)
                mbMorpherChain = std::any_of(mvChain.begin(), mvChain.end(), [](const Puzzle* p) {
                    return p->GetDefinition() && p->GetDefinition()->IsMorpher();
                });
            size_t m = mvChain.size();
            if (m >= 2) mvChain[m - 2]->SetTouchState(kTouchStateChainNeck);
            if (m >= 3) mvChain[m - 3]->SetTouchState(kTouchStateChainNeck);
            TryToRemoveNextCollectibleRequirements();
            StartTimerForNextCollectibleRequirements();
            if (mpChalkLine) {
                mpChalkLine->miMinimumLength = GetMinGroupForChain(mvChain);
                for (int i = 0; i < steps; ++i) mpChalkLine->RemoveLastPoint();
                mpChalkLine->SetStarsSpaceBetween(GetNextPuzzleForChain());
            }
        }
        ManageNextPuzzleBubble(point);
        if (mvChain.size() == 1 && !mbChainCutBackToStart && mvChain.front()->GetTouchState() == kTouchStateChainNeck)
            mbChainCutBackToStart = true;
        CheckPuzzleValidity();
        return true;
    }

    if (state != kTouchStateNormal) return true;

    if (mvChain.empty()) {
        mbMinGroupBubble = false;
        if (meMode == kBoardModeField && mpBorder) mpBorder->setLocalZOrder(55);
        if (meMode == kBoardModeSea && mpBorder) mpBorder->setLocalZOrder(0);
        if (meMode == kBoardModeMine && mpBackground) mpBackground->setLocalZOrder(110);
        if (!IsBackgroundKind(touched) && touched->mpPairedPuzzle)
            ConnectionsOf(touched)->AddTemporaryPuzzleConnection(touched->mpPairedPuzzle->GetPuzzleID());
        SwitchBackgroundPuzzles(touched);
        Puzzle* head = GetPuzzle(touched->GetColumn(), touched->GetRow());
        if (!head) head = touched;
        mvChain.push_back(head);
        head->SetTouchState(kTouchStateChainHead);
        SetSelectableStateWithPuzzle(head);
        SendChained(head, true, false);
        const PuzzleDefinition* kind = touched->GetDefinition();
        mbGasChain = kind && kind->IsGas();
        mbMapChain = kind && kind->IsMap();
        mbMorpherChain = kind && kind->IsMorpher();
        if (mpChalkLine) {
            mpChalkLine->meMapLook = mbMapChain ? 1 : 0;
            mpChalkLine->miStarLimit = -1;
            mpChalkLine->miMinimumLength = GetMinGroupForChain(mvChain);
            mpChalkLine->AddPoint(CentreOf(touched));
            mpChalkLine->SetStarsSpaceBetween(GetNextPuzzleForChain());
        }
        ManageNextPuzzleBubble(point);
        return true;
    }

    Puzzle* first = mvChain.front();
    if (!IsBackgroundKind(first) && first->mpPairedPuzzle) {
        Puzzle* background = first->mpPairedPuzzle;
        if (mvChain.size() == 1 && background->GetPuzzleID() == touched->GetPuzzleID()) {
            mpReplacedFirstPuzzle = first;
            first->SetTouchState(kTouchStateChainNeck);
            mvChain[0] = background;
            background->SetTouchState(kTouchStateChainNeck);
        }
        ConnectionsOf(first)->RemoveTemporaryPuzzleConnection(background->GetPuzzleID());
    }
    SwitchBackgroundPuzzles(touched);
    Puzzle* head = mvChain.back();
    if (std::abs(touched->GetColumn() - head->GetColumn()) > 1 || std::abs(touched->GetRow() - head->GetRow()) > 1) {
        StartTimerForNextCollectibleRequirements();
        return false;
    }
    const PuzzleDefinition* kind = touched->GetDefinition();
    if (!mbGasChain) mbGasChain = kind && kind->IsGas();
    if (!mbMorpherChain) mbMorpherChain = kind && kind->IsMorpher();
    if (mvChain.size() >= 3) mvChain[mvChain.size() - 3]->SetTouchState(kTouchStateChainBack);
    head->SetTouchState(kTouchStateChainNeck);
    Puzzle* appended = GetPuzzle(touched->GetColumn(), touched->GetRow());
    if (!appended) appended = touched;
    appended->SetTouchState(kTouchStateChainHead);
    mvChain.push_back(appended);
    SetSelectableStateWithPuzzle(appended);
    SendChained(appended, true, true);
    if (mpChalkLine) {
        mpChalkLine->miMinimumLength = GetMinGroupForChain(mvChain);
        mpChalkLine->AddPoint(CentreOf(touched));
        mpChalkLine->SetStarsSpaceBetween(GetNextPuzzleForChain());
    }
    TryToRemoveNextCollectibleRequirements();
    StartTimerForNextCollectibleRequirements();
    mbChainCutBackToStart = false;
    ManageNextPuzzleBubble(point);
    return true;
}

void Board::SetSelectableStateWithPuzzle(Puzzle* head) {
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* puzzle = GetPuzzle(column, row);
            if (!puzzle) continue;
            const PuzzleDefinition* kind = puzzle->GetDefinition();
            bool collectible = kind && kind->IsCollectibleAtBoardFinish();
            if (!head) {
                if (mbCollectingFreePuzzles)
                    puzzle->SetTouchState(collectible ? kTouchStateNormal : kTouchStateNotSelectable);
                else if (std::find(mvChain.begin(), mvChain.end(), puzzle) == mvChain.end())
                    puzzle->SetTouchState(kTouchStateNormal);
                continue;
            }
            if (puzzle == head || puzzle->GetTouchState() != kTouchStateNormal) continue;
            if (mbCollectingFreePuzzles) {
                puzzle->SetTouchState(collectible ? kTouchStateNormal : kTouchStateNotSelectable);
            } else if (mbMapPresent && !mvChain.empty() && mvChain.front()->GetDefinition() &&
                       mvChain.front()->GetDefinition()->IsMap()) {
                bool accepted = mpChest ? mpChest->isLegalPuzzle(kind) : (kind && kind->IsChest());
                puzzle->SetTouchState(accepted ? kTouchStateNormal : kTouchStateNotSelectable);
            } else {
                puzzle->SetTouchState(head->IsLegalPuzzle(puzzle) ? kTouchStateNormal : kTouchStateNotSelectable);
            }
        }
}

void Board::SwitchBackgroundPuzzles(const Puzzle* puzzle) {
    if (!puzzle) {
        for (Puzzle* lifted : mvLiftedPuzzles) {
            int column = lifted->GetColumn();
            int row = lifted->GetRow();
            Puzzle* background = GetPuzzle(column, row);
            if (background && background != lifted) {
                background->SetTouchState(kTouchStateNormal);
                background->mpPairedPuzzle = nullptr;
                lifted->mpPairedPuzzle = background;
                background->retain();
                SetPuzzle(column, row, lifted);
                background->SetCell(column, row);
                background->release();
            }
        }
        mvLiftedPuzzles.clear();
        return;
    }
    if (!mvLiftedPuzzles.empty() || !IsBackgroundKind(puzzle)) return;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* upper = GetPuzzle(column, row);
            if (!upper || IsBackgroundKind(upper) || !upper->mpPairedPuzzle) continue;
            Puzzle* background = upper->mpPairedPuzzle;
            if (!IsBackgroundKind(background)) continue;
            background->mpPairedPuzzle = upper;
            upper->mpPairedPuzzle = nullptr;
            // The lifted tile keeps its cell number; the list holds it while the background tile
            // occupies the cell.
            upper->retain();
            SetPuzzle(column, row, background);
            upper->SetCell(column, row);
            mvLiftedPuzzles.push_back(upper);
            upper->release();
        }
}

void Board::SetBackgroundShading(bool on) {
    mbBackgroundShaded = on;
    if (!mpBackground || !engine::GLProgramCache::hasInstance()) return;
    engine::GLProgramState* state = on ? CustomShaderManager::CreateDimmedState()
                                       : engine::GLProgramState::getOrCreateWithGLProgramName(
                                             engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    if (!state) return;
    mpBackground->setGLProgramState(state);
    if (meMode == kBoardModeSea && mpBorder)
        for (engine::Node* piece : mpBorder->getChildren())
            if (piece->getTag() == 1253) piece->setGLProgramState(state);
}

void Board::MoveEnded(engine::Touch*, engine::Event*) {
    if (!mbCollectingFreePuzzles) SetBackgroundShading(false);
    int raised = GetColumnsCount() * GetRowsCount() + 60;
    if (meMode == kBoardModeField && mpBorder) mpBorder->setLocalZOrder(raised);
    if (meMode == kBoardModeMine && mpBackground) mpBackground->setLocalZOrder(raised);
    if (meMode == kBoardModeSea && mpBorder) mpBorder->setLocalZOrder(0);
    SwitchBackgroundPuzzles(nullptr);
    if (mpReplacedFirstPuzzle) {
        mpReplacedFirstPuzzle->SetTouchState(kTouchStateNormal);
        mpReplacedFirstPuzzle = nullptr;
    }
    if (!mvChain.empty()) {
        if (ConnectionInfo* info = ConnectionsOf(mvChain.front())) info->ClearTemporaryConnections();
        CollectChain();
        SetSelectableStateWithPuzzle(nullptr);
        if (mpChalkLine) mpChalkLine->ClearLine();
    }
    mbChainCutBackToStart = false;
    StopTimerForNextCollectibleRequirements();
    if (mpScene) mpScene->RemoveCurrentNextCollectibleBubble();
}

int Board::GetNextPuzzleForChain() {
    if (!mpRuleset || !mpRuleset->IsNextSpawnUnlockedForMode(meMode) || mvChain.empty()) return -1;
    const PuzzleDefinition* first = mvChain.front()->GetDefinition();
    if (!first) return -1;
    auto active = mpRuleset->GetActivePuzzleDefinitionsForMode(meMode);
    if (!IsNextPuzzleGroupInPreset(first->GetNextGroup(), active) &&
        !IsNextPuzzleGroupInPreset(first->GetAltNextGroup(), active))
        return -1;
    for (const Puzzle* puzzle : mvChain)
        if (puzzle->GetPuzzleID() != mvChain.front()->GetPuzzleID()) return -1;
    return GetNextPuzzleCountForPuzzle(first->GetPuzzleID());
}

PUZZLE_ID Board::GetChainType(const std::vector<Puzzle*>& chain) const {
    if (chain.empty()) return 0;
    const PuzzleDefinition* first = chain.front()->GetDefinition();
    if (first && (first->IsMap() || first->IsChest())) return first->GetPuzzleID();
    PUZZLE_ID kind = chain.front()->GetPuzzleID();
    for (const Puzzle* puzzle : chain)
        if (puzzle->GetPuzzleID() != kind) return 0;
    return kind;
}

void Board::AddConnectionBetweenPuzzles(PUZZLE_ID a, PUZZLE_ID b) {
    Config* config = Config::GetInstance();
    if (!config) return;
    if (PuzzleDefinition* first = config->GetGlobalPuzzleDefinition(a)) first->AddConnectionToPuzzle(b);
    if (PuzzleDefinition* second = config->GetGlobalPuzzleDefinition(b)) second->AddConnectionToPuzzle(a);
}
