#pragma once
// A light a tile emits: colour, world position and brightness. The tile that emits it owns it;
// tiles it falls on only point at it and drop the pointer when the light-destroyed event (296)
// names it, which the owner sends before every deletion.

class LightSource {
public:
    static constexpr float kMaxBrightness = 1.5f;

    LightSource() = default;
    LightSource(float red, float green, float blue, float alpha, float brightness);

    /// Stored clamped to [0, 1.5].
    void SetBrightness(float brightness);
    float GetBrightness() const { return mfBrightness; }

    void SetPosition(float x, float y) {
        mfX = x;
        mfY = y;
    }
    float GetX() const { return mfX; }
    float GetY() const { return mfY; }

    float mfRed = 1.f;
    float mfGreen = 1.f;
    float mfBlue = 1.f;
    float mfAlpha = 1.f;

private:
    float mfX = 0.f;
    float mfY = 0.f;
    float mfBrightness = 1.f;
};
