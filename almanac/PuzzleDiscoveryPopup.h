#pragma once
// The tile-discovery popup (popup type 16): an appear animation with the tile inside, a turning ray,
// particles and the tile's name; then the tile floats until the player taps. The tap unlocks the
// tile, flies it to the almanac corner, marks it new in the almanac, reports 177 and saves.
//
// A popup that dies before its tap (a scene change) leaves a found tile (mode 0) locked, so it is
// presented again; a given tile (mode 1) is unlocked without the show, so it is never lost.

#include <cstdint>
#include <string>

#include "core/popups/PopupData.h"
#include "engine/base/Types.h"
#include "ui/popups/SRPopup.h"

class PuzzleDefinition;
class VillageDefinition;

namespace engine {
class AnimationNode;
class Label;
class Sprite;
}  // namespace engine

enum PuzzleDiscoveryPopupMode : int32_t {
    kPuzzleDiscoveryPopupModeFound = 0,  ///< a new kind met on a board or at a village's start
    kPuzzleDiscoveryPopupModeGiven = 1,  ///< a tile granted, bought or opened from a present
};

class PuzzleDiscoveryPopupData : public PopupData {
public:
    PuzzleDiscoveryPopupData(PuzzleDefinition* puzzle, PuzzleDiscoveryPopupMode mode, int32_t cost, std::string source)
        : mpPuzzle(puzzle), meMode(mode), miDiscoveryCost(cost), msSource(std::move(source)) {}
    PuzzleDefinition* mpPuzzle;
    PuzzleDiscoveryPopupMode meMode;
    int32_t miDiscoveryCost;
    std::string msSource;
};

class PuzzleDiscoveryPopup : public SRPopup {
public:
    enum State { kStateCreated = 0, kStatePlaying = 1, kStateWaiting = 2, kStateClosing = 3 };

    static constexpr float kParticlesAt = 2.15f;
    static constexpr float kNameDelay = 3.2f;
    static constexpr float kNameFade = 0.7f;
    static constexpr float kNameRise = 166.f;
    static constexpr float kFloatingScale = 1.6f;
    static constexpr float kCelebrationInterval = 0.5f;

    static PuzzleDiscoveryPopup* create(SRScene* scene, PuzzleDefinition* puzzle, PuzzleDiscoveryPopupMode mode,
                                        VillageDefinition* village);
    ~PuzzleDiscoveryPopup() override;

    /// A mode-1 tile whose popup or queued request dies before its tap: unlocked without the show,
    /// since nothing would grant it again. Mode 0 is left alone: the tile is presented again.
    static void UnlockUnshownTile(PuzzleDefinition* puzzle, PuzzleDiscoveryPopupMode mode, const char* why);

    void ShowPopup(float duration) override;
    void HidePopup(float duration, bool destroy) override;
    void SetInputEnabled(bool enabled) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void StartPlayingAnimation();
    void SpawnNextParticle();
    void InformAlmanac();
    void DestroyThisPopupInNextFrame();

    /// The tile the popup presents.
    PuzzleDefinition* GetPuzzle() const { return mpPuzzle; }
    PuzzleDiscoveryPopupMode GetMode() const { return meMode; }
    int GetState() const { return miState; }
    bool HasInformedAlmanac() const { return mbInformed; }
    engine::AnimationNode* GetAnimation() const { return mpAnimation; }
    engine::Label* GetNameLabel() const { return mpNameLabel; }
    engine::Sprite* GetFloatingTile() const { return mpFloatingTile; }
    engine::Sprite* GetRay() const { return mpRay; }
    VillageDefinition* GetVillage() const { return mpVillage; }

private:
    explicit PuzzleDiscoveryPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypePuzzleDiscovery) {}
    bool init(PuzzleDefinition* puzzle, PuzzleDiscoveryPopupMode mode);
    /// The end of section "01": input on, "02" looped, the tile floats and particles celebrate.
    void HandleAppeared();
    void AddParticle(const char* file, int z);

    engine::AnimationNode* mpAnimation = nullptr;
    PuzzleDefinition* mpPuzzle = nullptr;
    engine::Label* mpNameLabel = nullptr;
    VillageDefinition* mpVillage = nullptr;
    int miState = kStateCreated;
    PuzzleDiscoveryPopupMode meMode = kPuzzleDiscoveryPopupModeFound;
    bool mbInformed = false;
    engine::Vec2 mTileAnchor;
    engine::Sprite* mpFloatingTile = nullptr;
    engine::Sprite* mpRay = nullptr;
};
