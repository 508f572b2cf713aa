#pragma once
// The moves bar above a field board: the year's moves as a strip of up to four season pictures
// (the seasons not reached shaded), a worker walking along it and a calendar at its right end that
// shows the moves left and drops a page for every move. A new season is announced with 98.

#include <vector>

#include "core/events/VRNEvent.h"
#include "modes/scene/TimeFlowBar.h"

namespace engine {
class AnimationNode;
class Label;
class Sprite;
}  // namespace engine

class VRNEventSeasonChanged : public VRNEvent {
public:
    VRNEventSeasonChanged() : VRNEvent("VRNEventType::kVRNEventSeasonChanged", kVRNEventSeasonChanged, nullptr) {}
};

class FarmTimeFlowBar : public TimeFlowBar {
public:
    static constexpr float kHeight = 40.f;
    static constexpr float kShadeAlpha = 200.f / 255.f;

    static FarmTimeFlowBar* create(BoardMode mode, float width);
    bool init(float width);

    void Reset(GameRuleset* ruleset) override;
    void Reset(int time, int maxTime, int maxMineMoves, int islandMoves, int maxIslandMoves, int multiplier,
               const std::vector<int>& lengths, const std::vector<int>& indices, int season) override;
    int GetCurrentSeason() const override { return miCurrentSeason; }
    std::vector<int> GetSeasonsLengths() const override { return mvSeasonLengths; }
    std::vector<int> GetSeasonsIndices() const override { return mvSeasonIndices; }
    int GetTime() const override { return miTime; }
    int GetMaxTime() const override { return miMaxTime; }
    int GetMovesMultiplier() const override { return miMovesMultiplier; }
    float GetMoveAnimationTime() const override { return 0.2f; }
    engine::Node* GetCalendarNode() const override;
    void BoingMovesValue() override;
    using TimeFlowBar::MoveIndicator;
    void MoveIndicator(int moves, float seconds) override;
    void PlayPuzzlesCollectedAnimation() override;

    /// Makes strip `index` the one drawn without shade.
    void SetShadedLayerActive(unsigned index, bool animated);
    void DropCalendarPage();
    void UpdateMovesLeftLabel();

    const std::vector<engine::Sprite*>& GetSeasonStrips() const { return mvStrips; }
    int GetClearStrip() const { return miClearStrip; }
    float GetTrackLength() const { return mfTrackLength; }
    engine::AnimationNode* GetWorker() const { return mpWorker; }
    engine::Label* GetCalendarLabel() const { return mpCalendarLabel; }

private:
    FarmTimeFlowBar() = default;
    void BuildStrips();

    engine::AnimationNode* mpWorker = nullptr;
    int miMaxTime = 0;
    int miTime = 0;
    float mfWidth = 0.f;
    float mfTrackLength = 0.f;
    std::vector<int> mvSeasonLengths;
    std::vector<int> mvSeasonIndices;
    std::vector<engine::Sprite*> mvStrips;
    int miCurrentSeason = -1;
    int miMovesMultiplier = 1;
    int miClearStrip = -1;
    engine::Sprite* mpCalendar = nullptr;
    engine::Label* mpCalendarLabel = nullptr;
};
