#pragma once
// Touch and key input for tests, through the same dispatcher entry points the host uses.
// Points are design (GL) points, y up; they go to the dispatcher as frame pixels, y down.

#include "engine/base/Types.h"
#include "engine/input/Event.h"

namespace testsupport {

/// The frame pixel that the view maps onto `glPoint`.
engine::Vec2 toFramePoint(const engine::Vec2& glPoint);

void touchDown(const engine::Vec2& glPoint, int id = 0);
void touchMove(const engine::Vec2& glPoint, int id = 0);
void touchUp(const engine::Vec2& glPoint, int id = 0);
void touchCancel(const engine::Vec2& glPoint, int id = 0);
/// Down and up at one point.
void tap(const engine::Vec2& glPoint, int id = 0);
/// Down at `from`, `steps` moves along the line, up at `to`.
void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 4, int id = 0);

void pressKey(engine::EventKeyboard::KeyCode key);
void releaseKey(engine::EventKeyboard::KeyCode key);
/// Press and release of the back key.
void pressBack();

}  // namespace testsupport
