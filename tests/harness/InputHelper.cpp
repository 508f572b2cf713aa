/*
 * Turns design points and key codes into the raw calls the engine's event dispatcher takes. The
 * four touch functions all pass through send, which converts the point and picks the dispatcher
 * entry for its phase, while tap and drag are built from those functions. Nothing is remembered
 * between calls, so a test has to keep the order itself: down, then moves, then up or cancel, with
 * the same id throughout.
 */
#include "harness/InputHelper.h"

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"

namespace testsupport {

namespace {
enum class Phase { Begin, Move, End, Cancel };

void send(Phase phase, const engine::Vec2& glPoint, int id) {
    auto* director = engine::Director::getInstance();
    engine::Vec2 frame = toFramePoint(glPoint);
    // The dispatcher takes parallel arrays of ids and coordinates, so one touch goes as three
    // arrays of length one.
    const int ids[1] = {id};
    const float xs[1] = {frame.x};
    const float ys[1] = {frame.y};
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    switch (phase) {
        case Phase::Begin:
            dispatcher->handleTouchesBegin(1, ids, xs, ys);
            break;
        case Phase::Move:
            dispatcher->handleTouchesMove(1, ids, xs, ys);
            break;
        case Phase::End:
            dispatcher->handleTouchesEnd(1, ids, xs, ys);
            break;
        case Phase::Cancel:
            dispatcher->handleTouchesCancel(1, ids, xs, ys);
            break;
    }
}
}  // namespace

engine::Vec2 toFramePoint(const engine::Vec2& glPoint) { return engine::Director::getInstance()->convertToUI(glPoint); }

void touchDown(const engine::Vec2& glPoint, int id) { send(Phase::Begin, glPoint, id); }
void touchMove(const engine::Vec2& glPoint, int id) { send(Phase::Move, glPoint, id); }
void touchUp(const engine::Vec2& glPoint, int id) { send(Phase::End, glPoint, id); }
void touchCancel(const engine::Vec2& glPoint, int id) { send(Phase::Cancel, glPoint, id); }

void tap(const engine::Vec2& glPoint, int id) {
    touchDown(glPoint, id);
    touchUp(glPoint, id);
}

void drag(const engine::Vec2& from, const engine::Vec2& to, int steps, int id) {
    touchDown(from, id);
    // With 4 steps the moves land at 0.25, 0.5, 0.75 and 1, so the last one is already at `to`
    // before the release. The cast keeps 1 / 4 from being cut to 0. Zero steps leave just the down
    // and the up.
    for (int i = 1; i <= steps; ++i) touchMove(engine::Vec2::lerp(from, to, static_cast<float>(i) / steps), id);
    touchUp(to, id);
}

void pressKey(engine::EventKeyboard::KeyCode key) {
    engine::Director::getInstance()->getEventDispatcher()->handleKeyEvent(key, true);
}

void releaseKey(engine::EventKeyboard::KeyCode key) {
    engine::Director::getInstance()->getEventDispatcher()->handleKeyEvent(key, false);
}

void pressBack() {
    pressKey(engine::EventKeyboard::KeyCode::KEY_BACK);
    releaseKey(engine::EventKeyboard::KeyCode::KEY_BACK);
}

}  // namespace testsupport
