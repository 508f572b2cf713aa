#pragma once
// The game's tooltip bubble: a light box with a pointer arrow, hung above or below a point of
// interest, that pops in and shrinks away. Four variants: a title over a wrapped text; a title over
// any node; the bonus-drop bubble (currency icon with its badge, a text and a countdown); and the
// castle bubble, the bonus-drop box plus upgrade and paint buttons on the castle itself.
//
// The bubble node has content size zero and is its point of interest; it starts hidden. Above its
// point the arrow's tip lies 25 above it, below its point 60 below it. The box is always 30 wider and
// 20 taller than its contents. Creators place it, add it, then fadeIn and later fadeOut.

#include <functional>
#include <string>

#include "data/CurrencyType.h"
#include "engine/scene/Node.h"

class CastleEntityDefinition;

namespace engine {
class Menu;
}

class EntityBubble : public engine::Node {
public:
    static constexpr float kTextWidth = 300.f;
    /// Popping in (to 1.05 and back, half each) and shrinking away.
    static constexpr float FADE_IN_DURATION = 0.2f;
    static constexpr float FADE_OUT_DURATION = 0.1f;

    static EntityBubble* create(std::string title, std::string text, bool below);
    static EntityBubble* create(std::string title, engine::Node* content, bool below);
    /// Coins or runes; another currency shows no icon.
    static EntityBubble* createForBonusDrop(CurrencyType currency, int amount, float seconds, bool below);
    /// The upgrade button exists when `upgrade` is set, the paint button when a castle is given.
    static EntityBubble* createForCastle(CastleEntityDefinition* castle, engine::Color3B roof, engine::Color3B walls,
                                         bool upgrade, CurrencyType currency, int amount, float seconds, bool below);
    ~EntityBubble() override;

    void fadeIn();
    void fadeOut() { fadeOutAndCleanup(true); }
    /// Shrinks and hides a shown bubble; with `remove`, then takes it from its parent.
    void fadeOutAndCleanup(bool remove);

    static engine::Node* createLabelBox(engine::Node* contents, bool below);
    static engine::Node* createContents(std::string title, std::string text);
    static engine::Node* createContents(std::string title, engine::Node* content);
    static engine::Node* createContentsForBonusDrop(CurrencyType currency, int amount, float seconds);
    /// An empty function means no such button.
    static engine::Menu* createCastleButtons(const std::function<void()>& upgrade, const std::function<void()>& paint);

    /// Ask the running game scene for the castle shop (popup 1) and the paint popup (12).
    void onUpgradeClicked();
    void onPaintClicked();

    engine::Node* GetLabelBox() const { return mpLabelBox; }
    engine::Menu* GetButtons() const { return mpButtons; }
    bool IsBelow() const { return mbBelow; }

protected:
    EntityBubble() = default;
    bool init(std::string title, std::string text, bool below);
    bool init(std::string title, engine::Node* content, bool below);
    bool initForBonusDrop(CurrencyType currency, int amount, float seconds, bool below);
    bool initForCastle(CastleEntityDefinition* castle, engine::Color3B roof, engine::Color3B walls, bool upgrade,
                       CurrencyType currency, int amount, float seconds, bool below);

private:
    bool Finish(engine::Node* contents, bool below);

    CastleEntityDefinition* mpCastleDefinition = nullptr;
    engine::Color3B mRoofColor{0, 0, 0};
    engine::Color3B mWallsColor{0, 0, 0};
    CurrencyType meCurrency = kCurrencyNone;
    int miAmount = 0;
    float mfSeconds = 0.f;
    bool mbBelow = false;
    engine::Node* mpLabelBox = nullptr;
    engine::Menu* mpButtons = nullptr;
};
