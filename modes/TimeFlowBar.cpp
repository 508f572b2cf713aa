#include "modes/TimeFlowBar.h"

TimeFlowBar* TimeFlowBar::mpInstance = nullptr;

TimeFlowBar::~TimeFlowBar() {
    if (mpInstance == this) mpInstance = nullptr;
}
