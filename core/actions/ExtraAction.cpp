/*
 * Hands out autoreleased no-op actions; a caller keeping one must retain it.
 */
#include "core/actions/ExtraAction.h"

ExtraAction* ExtraAction::create() {
    auto* action = new ExtraAction();
    action->autorelease();
    return action;
}
