#pragma once
// The light colour a tile kind casts on the mine's dark board; channels in 0..1, alpha always 1.

struct LightInfo {
    float mfRed = 0.f;
    float mfGreen = 0.f;
    float mfBlue = 0.f;
    float mfAlpha = 1.f;
};
