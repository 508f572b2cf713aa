#pragma once
// The small number badge on tiles, resources, buttons and bubbles: a number (or a short text) on a
// pill-shaped background that widens with the text, at least as wide as its two end pieces. The
// background frames come from the kind given at the first build; later kinds are ignored. A
// change can pop the badge, or pop it and float the difference away above it.

#include <climits>
#include <cstdint>
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class SRCounter : public engine::Node {
public:
    enum CounterBackground : int32_t {
        kCounterBackgroundPlain = 0,  ///< "counter_bg_01.png", "counter_bg_02.png"
        kCounterBackground1 = 1,      ///< "counter_bg_09.png", "counter_bg_10.png"
        kCounterBackground2 = 2,      ///< "counter_bg_11.png", "counter_bg_12.png"
        kCounterBackgroundTile = 3,   ///< "tile_counter_01.png", "tile_counter_02.png"
    };
    enum AnimationType : int32_t {
        kAnimationPopAndFloat = 0,  ///< pop, and float the difference above the badge
        kAnimationPop = 1,
        kAnimationNone = 2,  ///< any value but 0 and 1
    };

    static SRCounter* create(int value, CounterBackground background);
    static SRCounter* create(std::string text, CounterBackground background);
    ~SRCounter() override;

    /// A new number; the same number changes nothing.
    void SetValue(int value, CounterBackground background);
    /// Stores the text and lays the badge out again; only a text badge shows it.
    void SetValue(std::string text, CounterBackground background);
    /// A new number shown at once, then animated; the same number runs nothing.
    void SetValueWithAnimation(int value, AnimationType animation, CounterBackground background);
    /// Text badges do not animate.
    void SetValueWithAnimation(std::string /*text*/) {}
    void RecalculateBackground(CounterBackground background);

    int GetValue() const { return miValue; }
    const std::string& GetText() const { return msValue; }
    bool IsText() const { return mbIsText; }
    engine::Node* GetContainer() const { return mpContainer; }
    engine::Label* GetLabel() const { return mpLabel; }
    engine::Sprite* GetLeft() const { return mpLeft; }
    engine::Sprite* GetMiddle() const { return mpMiddle; }
    engine::Sprite* GetRight() const { return mpRight; }

protected:
    SRCounter() = default;
    bool initWithValue(int value, CounterBackground background);
    bool initWithText(const std::string& text, CounterBackground background);

private:
    engine::Node* mpContainer = nullptr;
    engine::Sprite* mpLeft = nullptr;
    engine::Sprite* mpMiddle = nullptr;
    engine::Sprite* mpRight = nullptr;
    engine::Label* mpLabel = nullptr;
    int miValue = INT_MIN;
    std::string msValue;
    bool mbIsText = false;
};
