#pragma once
// The almanac's right page while a caravan waits at an obstacle: the caravan's instructions, the
// road picture, and while its challenge is unfinished a button that finishes it for runes (less as
// the challenge advances). Without an active caravan challenge only the no-challenges view shows.

#include "challenges/InstructionsTab.h"

class CaravanDefinition;
class ChallengeDefinition;
class SRButton;

namespace engine {
class Menu;
}

class CaravanChallengesInstructionsTab : public InstructionsTab {
public:
    static CaravanChallengesInstructionsTab* create(const CaravanDefinition* caravan, float width, float height);
    bool init(float width, float height);
    void SetInputEnabled(bool) override {}

    void CreateNoMoreChallenges();
    void SkipButtonCallback();
    /// ceil((1 - current / objective) x the caravan's price), in floats; 0 for a reached (or empty)
    /// objective.
    static int SkipPriceFor(const ChallengeDefinition* challenge, int fullPrice);

    int GetSkipPrice() const { return miSkipPrice; }
    ChallengeDefinition* GetChallenge() const { return mpChallenge; }
    SRButton* GetSkipButton() const { return mpSkipButton; }

private:
    explicit CaravanChallengesInstructionsTab(const CaravanDefinition* caravan) : mpCaravan(caravan) {}
    void AddRoadPicture(float captionY, float* obstacleBottom);
    void AddSkipButton(float obstacleBottom);

    const CaravanDefinition* mpCaravan = nullptr;
    engine::Size mSize;
    int miSkipPrice = 0;
    ChallengeDefinition* mpChallenge = nullptr;
    SRButton* mpSkipButton = nullptr;
    bool mbSkipped = false;
};
