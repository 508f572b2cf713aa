#pragma once
// The caravan popup of the kingdom map (popup type 25): the road from the start to the new village
// as a row of dots with its obstacles, the caravan challenge of the current obstacle, a button into
// the caravan board and, while the challenge is not complete, one that skips it for runes. It only
// sends requests (216, 217, 218); the land layer carries them out. Without an active caravan
// challenge there is nothing to skip: the enter button stands alone.

#include <cstdint>

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class CaravanDefinition;
class ChallengeDefinition;
class SRGUIBackground;
namespace engine {
class Menu;
class Node;
}  // namespace engine

class CaravanPopupData : public PopupData {
public:
    CaravanPopupData(int32_t current, int32_t count, bool wagon, CaravanDefinition* caravan)
        : miCurrentObstacle(current), miObstacleCount(count), mbWagon(wagon), mpCaravan(caravan) {}
    int32_t miCurrentObstacle;
    int32_t miObstacleCount;
    bool mbWagon;
    /// Not owned.
    CaravanDefinition* mpCaravan;
};

class CaravanPopup : public SRPopup {
public:
    static constexpr float kMinWidth = 505.f;
    static constexpr float kHeight = 466.f;
    static constexpr float kRowWidth = 444.f;
    static constexpr float kButtonsY = 55.f;
    static constexpr float kOrGap = 20.f;
    static constexpr float kEnterExtra = 13.f;
    static constexpr int kSecondCaravan = 2;

    static CaravanPopup* create(SRScene* scene, const CaravanDefinition* caravan, int currentObstacle,
                                int obstacleCount, bool wagon);
    bool init() override;
    void SetInputEnabled(bool enabled) override;
    void HandleShowAnimationFinished() override;

    void CalculateButtonsSectionWidth();
    engine::Node* createPathRepresentation(float width);
    /// Dots laid left to right with the gap between them, as many as the length holds.
    static engine::Node* CreateSmallDotsNode(float length, float gap, bool passed);
    void initChallengeRepresentation();
    void initButtons();
    void CloseCallback();
    void EnterButtonCallback();
    void SkipButtonCallback();

    int miCurrentObstacle = 0;
    int miObstacleCount = 0;
    bool mbWagon = true;
    SRGUIBackground* mpBackground = nullptr;
    engine::Menu* mpCloseMenu = nullptr;
    engine::Menu* mpButtonsMenu = nullptr;
    float mfProgress = 0.f;
    int miSkipPrice = 0;
    const CaravanDefinition* mpCaravanDefinition = nullptr;
    ChallengeDefinition* mpChallenge = nullptr;
    float mfEnterWidth = 0.f;
    float mfSkipWidth = 0.f;
    float mfButtonsWidth = 0.f;
    // What the tests and the layout read back.
    engine::Node* mpEnterButton = nullptr;
    engine::Node* mpSkipButton = nullptr;
    engine::Node* mpOrLabel = nullptr;
    engine::Node* mpBadge = nullptr;
    engine::Node* mpTooltip = nullptr;
    engine::Node* mpPathRow = nullptr;

private:
    explicit CaravanPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeCaravan) {}
};
