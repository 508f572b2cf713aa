// The scene's side of tool use as far as the inventory panel needs it until the tools' actions
// are read and run on the board: a tool is offered while it names any action and the board can
// take it, and using one only makes it the current tool.

#include "board/Board.h"
#include "data/EntityDefinition.h"
#include "modes/BoardScene.h"
#include "profile/Profile.h"

bool BoardScene::CanUseTool(EntityDefinition* tool, bool withStateCheck) const {
    if (!tool || !mpBoard) return false;
    if (withStateCheck) {
        const BoardState state = mpBoard->GetState();
        if (state != BOARD_STATE_WAITING_FOR_INPUT && state != BOARD_STATE_USING_TOOL &&
            state != BOARD_STATE_TOOL_FIRING)
            return false;
    }
    return !tool->mvActions.empty();
}

void BoardScene::UseTool(EntityDefinition* tool, const engine::Vec2& point) {
    if (!tool || !mpBoard || mpBoard->GetState() != BOARD_STATE_WAITING_FOR_INPUT) return;
    Profile* profile = Profile::GetInstance();
    if (!profile || profile->GetToolQuantity(tool->miID) < 1) return;
    mpCurrentTool = tool;
    mvToolTargetPoint = point;
}

void Board::CancelAwaitingAction() {
    if (!mpAwaitingAction) return;
    DestroyAwaitingActionAndToolGraphics();
    ChangeState(BOARD_STATE_WAITING_FOR_INPUT);
}
