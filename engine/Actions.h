#pragma once
// Every built-in action: interval actions and composites, instant actions, eases.

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
