#pragma once
// One offer of the choose-quest popup: the quest's goal in a speech bubble on the left, its reward
// strip and a price button in the quest's currency on the right, on a 90-point panel. The price
// button asks to start the quest (249) once, or, when the player is short of the currency, asks
// the scene for more of it (246) and stays usable.
//
// The popup widens every cell to the widest: SetWidth moves the two sides apart, their distances
// to the edges stay 12 points.

#include "engine/scene/Node.h"

class ChallengeRepresentationNode;
class RoyalQuestDefinition;
class SRButton;
class SRScale9Node;

namespace engine {
class Menu;
}

class RoyalQuestCellSmall : public engine::Node {
public:
    static constexpr float kGoalWidth = 330.f;
    static constexpr float kHeight = 90.f;
    static constexpr float kEdgeGap = 12.f;
    static constexpr float kMiddleGap = 21.f;
    static constexpr float kRewardButtonGap = 20.f;
    static constexpr int kStartQuestSound = 143;
    static constexpr const char* kCurrencySource = "Start royal quest";

    /// Null without the definition or its goal challenge.
    static RoyalQuestCellSmall* create(RoyalQuestDefinition* definition);

    /// Nothing when the width is the current one.
    void SetWidth(float width);
    void SetInputEnabled(bool enabled);
    void FireStartQuestCallback();

    RoyalQuestDefinition* GetDefinition() const { return mpDefinition; }
    SRButton* GetPriceButton() const { return mpPriceButton; }
    SRScale9Node* GetBackground() const { return mpBackground; }
    ChallengeRepresentationNode* GetGoalNode() const { return mpGoalNode; }
    engine::Node* GetRightContainer() const { return mpRightContainer; }
    engine::Menu* GetMenu() const { return mpMenu; }
    float GetWidth() const { return mfWidth; }

private:
    RoyalQuestCellSmall() = default;
    bool init(RoyalQuestDefinition* definition);
    /// The two sides by the rule of the current width.
    void PlaceSides();

    engine::Menu* mpMenu = nullptr;
    SRScale9Node* mpBackground = nullptr;
    ChallengeRepresentationNode* mpGoalNode = nullptr;
    engine::Node* mpRightContainer = nullptr;
    /// Not owned.
    RoyalQuestDefinition* mpDefinition = nullptr;
    float mfWidth = -1.f;
    SRButton* mpPriceButton = nullptr;
};
