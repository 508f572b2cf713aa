#pragma once
// The mine board: a 6 x 6 board whose tiles fall by gravity, whose tiers are the seasons of the
// mine's moves bar, which may hold one morpher per visit (drawn once per board, armed per tier and
// placed with a chance that rises through the tier), whose lit tiles light their neighbours, and
// whose ores glitter every 4 s.
//
// Lights: a tile that carries a light of its own lights the tiles of its own and the two
// neighbouring columns whose heights differ from it by at most 150 points. At performance level 2
// the mine keeps no lights at all: no events, no recalculation, no per-frame update.

#include <string>
#include <vector>

#include "board/Board.h"

struct MorpherDefinition;

class MineBoard : public Board {
public:
    static constexpr float kGlitterInterval = 4.f;
    static constexpr float kLightReach = 150.f;
    static constexpr float kDropSeconds = 0.45f;
    static constexpr float kRefillLightWindow = 0.6f;
    static constexpr int kDropActionTag = 118;
    static constexpr int kLightWindowActionTag = 119;

    MineBoard();
    ~MineBoard() override;

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;
    void StartFillBoard() override;
    void ActualCollection(std::vector<Puzzle*>* chain, int moves, bool chainCollection) override;
    void RestoreFromStateSave(BoardSave* save) override;
    bool init(BoardScene* scene, BoardMode mode, GameRuleset* ruleset) override;
    void SpawnNewPuzzle(Puzzle* puzzle, float seconds) override;
    float FillBoard() override;
    void FixNoMoreMovesImplementation() override;
    void SpawnPuzzlesAtTopOfColumn(int count, int column) override;
    void ColorizeGas(bool animate) override;

    void GlitterTiles(float dt);
    /// Whether a morpher is to be placed now (at most one per board, none on a restored board).
    bool TryToSpawnMorpher();
    /// The definitions whose morpher kind the board's preset holds, in their order.
    std::vector<MorpherDefinition*> RemoveIllegalMorphers(std::vector<MorpherDefinition*> definitions) const;
    /// The first registration of a kind wins.
    void RegisterMorpher(PUZZLE_ID kind, MorpherDefinition* definition);
    void RecalculateLights();
    void CheckLightForPuzzle(Puzzle* puzzle);
    void LightUpdate(float dt);
    void UnscheduleLightUpdate();
    bool IsLightUpdateScheduled() const;

    // Tier arithmetic over the bar's tier list.
    int ConvertTimeToTierTime(int time, int tier) const;
    int CurrentTierIndex(int tier) const;
    int CalculateRealTierLength(int tier, int lastTier) const;
    bool TryToSpawnMorpherForTier(int tier, int lastTier);
    bool TryToSpawnMorpherForMove(int tierTime, int tierLength);

    bool AreMorphersAllowed() const { return mbMorphersAllowed; }
    bool IsMorpherArmed() const { return mbMorpherArmed; }
    const std::vector<std::string>& GetNormalMapTextureNames() const { return mvNormalMapTextureNames; }

    /// The ores that glitter, in the order they are listed.
    static const std::vector<PUZZLE_ID>& GlitteringOres();
    /// Performance level 2 keeps no lights.
    static bool AreLightsEnabled();

protected:
    /// r of every draw the mine makes: the 48-bit generator's result / 2^31.
    virtual float DrawFraction();
    /// floor(r x (n - 1) + 0.5): the first and the last of n get half the chance of the others.
    int RoundedPick(int n);
    /// The tier's morpher definition by the tutorial flag or a rounded pick; null when none is legal.
    MorpherDefinition* ChooseMorpherDefinition();

private:
    void StartLightWindow(float seconds, bool recalculateAtEnd);

    bool mbMorphersAllowed = false;
    bool mbMorpherArmed = false;
    std::vector<std::string> mvNormalMapTextureNames;
};
