/*
 * Builds a light whose brightness is clamped from the start, because the constructor goes through
 * SetBrightness too.
 */
#include "board/LightSource.h"

#include <algorithm>

LightSource::LightSource(float red, float green, float blue, float alpha, float brightness)
    : mfRed(red), mfGreen(green), mfBlue(blue), mfAlpha(alpha) {
    SetBrightness(brightness);
}

void LightSource::SetBrightness(float brightness) { mfBrightness = std::clamp(brightness, 0.f, kMaxBrightness); }
