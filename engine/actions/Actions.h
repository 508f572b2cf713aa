#pragma once
// Every built-in action: interval actions and composites, instant actions, eases.

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
