#pragma once
// The twelve background colours of buttons and scale bars. Each names an end frame (the left end,
// mirrored for the right one) and a stretched middle frame; a value outside 0 to 11 is no colour.

#include <cstdint>

enum ButtonBGColor : int32_t {
    kButtonBGColor0 = 0,
    kButtonBGColor1 = 1,  ///< rune prices, prize buttons
    kButtonBGColor2 = 2,  ///< most text buttons, reward buttons
    kButtonBGColor3 = 3,  ///< coin prices
    kButtonBGColor4 = 4,  ///< close buttons, prices in no currency
    kButtonBGColor5 = 5,  ///< an action that is not available
    kButtonBGColor6 = 6,
    kButtonBGColor7 = 7,  ///< influence prices
    kButtonBGColor8 = 8,
    kButtonBGColor9 = 9,
    kButtonBGColor10 = 10,
    kButtonBGColor11 = 11,
    kButtonBGColorCount = 12,
};

/// The colour's end and middle frame names; false (both left untouched) for a value that is no colour.
bool GetButtonBGColorFrames(ButtonBGColor color, const char** endFrame, const char** middleFrame);
