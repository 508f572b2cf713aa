#pragma once
// One tile on a board: a sprite node without texture of its own (everything visible is a child)
// that shows one tile kind, sits in one grid cell, reacts to the chain input through its touch
// state, carries the per-tile obstacle state and leaves the board with a removal animation that
// credits it to the board scene.
//
// Geometry: the tile's content is the 100 x 100 cell; the factory anchors tiles at their middle-
// bottom point, so the position is the bottom centre of the cell. Ownership: the grid and the
// factory's pool retain tiles explicitly; a removed tile lives on in the scene until its animation
// has finished and the board calls Remove().

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/BoardMode.h"
#include "data/PuzzleID.h"
#include "engine/scene/Sprite.h"

class LightSource;
class NavigablePuzzleComponent;
class PuzzleDefinition;

namespace engine {
class AnimationNode;
class ParticleSystem;
}  // namespace engine

/// 0 normal, 1 target of a tool, 2 in the chain behind its head, 3 chain head, 4 not selectable,
/// 5 in the chain further back.
enum PuzzleTouchState : int {
    kTouchStateNormal = 0,
    kTouchStateToolTarget = 1,
    kTouchStateChainNeck = 2,
    kTouchStateChainHead = 3,
    kTouchStateNotSelectable = 4,
    kTouchStateChainBack = 5
};

class Puzzle : public engine::Sprite {
public:
    enum RemoveAnimation : int { kRemoveShrink = 0, kRemoveFly = 1, kRemoveStretch = 2, kRemoveFlatten = 3 };

    static float sfPuzzlesScale;
    static constexpr int BLIK_TAG = 126;
    static constexpr int SPECIAL_PARTICLES_TAG = 128;
    // Above everything else the tile or its holder draws.
    static constexpr int kTopZOrder = 2147483647;
    static constexpr int SCALE_OVERRIDE_ACTION_TAG = 129;
    static constexpr int kTouchScaleActionTag = 785492;
    static constexpr int kSelectBlinkActionTag = 654;
    static constexpr float PERIODIC_ANIMATION_COOLDOWN_BASE = 10.f;
    static constexpr float SPECIAL_LAVA_PARTICLES_START_SIZE = 23.f;
    static constexpr int kGasShakeActionTag = 123;
    static constexpr int kGasPulseActionTag = 124;
    static constexpr int kPeriodicAnimationActionTag = 125;
    /// The coloured sprite on a dark-outline kind's silhouette.
    static constexpr int kOutlinedImageTag = 131;
    static constexpr int kPowerLabelTag = 222;
    static constexpr size_t kMaxLights = 10;

    /// Engine-owned (autoreleased); null when the kind has no definition or the sprite fails.
    static Puzzle* PuzzleWithDefinition(PuzzleDefinition* definition);
    explicit Puzzle(PuzzleDefinition* definition);
    ~Puzzle() override;

    /// 1.0 below 7, else 0.857; returns the shared value.
    static float* CalculatePuzzlesScale(int largestSide);
    static engine::Size GetPuzzlePixelSize() { return engine::Size(100.f, 100.f); }

    // ---- virtual interface, in slot order --------------------------------------------------------
    void setFlippedX(bool flipped) override;
    virtual void SetTouchState(PuzzleTouchState state);
    virtual bool CanCollectAOE() const;
    virtual void PlaceInSelectableZOrder();
    virtual void PlaceInNonSelectableZOrder();
    virtual int CalculateRelativeZOrder() const;
    virtual bool initWithPng(const std::string& imageName, PuzzleDefinition* definition);
    virtual bool IsInSelectableZOrder() const;
    virtual bool IsInNonSelectableZOrder() const;

    /// The tile has no texture of its own: only its children draw. A tile standing still may
    /// therefore settle, and headless frames skip its visit.
    void draw(engine::Renderer*, const engine::AffineTransform&) override { markDrawIdle(); }
    /// Per frame while the tile emits a light: moves and dims the light.
    void update(float dt) override;

    /// Detaches from the parent with cleanup, drops the children and releases the tile.
    void Remove();

    // ---- kind and state ------------------------------------------------------------------------
    void ChangeType(PUZZLE_ID id);
    void ChangeTypeWithAnimation(PUZZLE_ID id, float delay, std::function<void()> done);
    void ChangeTypeWithExplosionAnimation(PUZZLE_ID id, float delay);
    /// A morpher turns into `id`, exploding or switching off; the seconds until the change.
    float ChangeMorpherIntoPuzzle(bool explode, PUZZLE_ID id);
    /// The resource's "_sub" frame a flying tile shows, or null.
    engine::SpriteFrame* GetSubstituteFlyResource() const;

    void Reset();
    void SetCounter(int counter);
    void DecreaseCounter();
    /// One obstacle step; true only when an active tile's counter has just reached 0.
    bool Tick();
    void SetIsActive(bool active);
    void SetPower(int power);
    void InitializePower();

    PuzzleTouchState GetTouchState() const { return meTouchState; }
    int GetMinGroup() const;
    bool IsShip() const { return miPuzzleId == 38; }

    bool IsLegalPuzzle(const Puzzle* other) const;
    bool IsLegalPuzzle(PUZZLE_ID id) const;
    std::set<PUZZLE_ID> GetLegalPuzzles() const;
    std::set<int> GetLegalGroups() const;
    void ResetNavigationParameters();

    // ---- geometry ------------------------------------------------------------------------------
    float GetRadius() const;
    bool IsTouchInside(const engine::Vec2& point) const;
    engine::Vec2 GetTruePosition() const;
    engine::Vec2 GetMiddlePoint() const;
    void ResetZOrder() { PlaceInSelectableZOrder(); }

    void Select();
    void Deselect();
    void PlayHitAnimation();
    void SetScaleOverride(float scale, float seconds);
    void StartVisibilityCheck();
    void AddOverlay(const std::string& frameName);
    void RemoveOverlay();

    // ---- removal -------------------------------------------------------------------------------
    void RemoveFromBoard(float delay, float duration, RemoveAnimation animation, bool removalMark, bool skipCredit,
                         bool spawnParticles, PUZZLE_ID particleKind);
    void SetReadyForRemoval();
    bool IsReadyForRemoval() const { return mbReadyForRemoval; }
    void SpawnParticleEffect(const engine::Vec2& position, int zOrder, engine::Node* parent, PUZZLE_ID kind);

    // ---- presentation (PuzzleGraphics.cpp) -----------------------------------------------------
    /// "x_<season>.png" for "x.png" while a board bar gives the season and the frame exists (or
    /// the kind is animated); otherwise `name` unchanged.
    static std::string GetPngNameForCurrentSeason(const std::string& name, bool animated);
    /// The node of "Animations/<name before its first dot>.sam"; null when it cannot be loaded.
    static engine::AnimationNode* CreateAnimationFromSpriteFrameName(const std::string& name);
    /// Both take over the old image's anchor, scale, position, z-order and tag.
    void ChangeGraphicalRepresentationToAnimation(const std::string& name);
    void ChangeGraphicalRepresentationToSprite(const std::string& name);
    void UpdateSpritesColor();

    void PlayAppropriateAnimations();
    void SchedulePeriodicAnimation();
    void PlayMoveAnimation();
    void PlayMoveFinishedAnimation();
    /// The ore's shine after `delay` seconds (mine ores 14 to 19 only).
    void Glitter(float delay);

    void AddBackground();
    /// 0: the tile's own kind.
    void AddSpecialBackground(PUZZLE_ID id);
    void RemoveSpecialBackground();
    void RemoveBackground(bool withParticles);
    void ForceBackgroundShading(bool shaded);
    void AddSpecialParticles();
    engine::ParticleSystem* GetSpecialParticles() const;

    void UpdatePowerNode();
    void HidePuzzleBehindUnlockBush();
    void ChangeFromBushToPuzzle();

    /// Rebuilds the light this tile emits; the old one is announced (event 296) and deleted.
    void UpdateLightInfo();
    /// Ignored when ten lights fall on the tile already or this one does.
    void AddLightSource(LightSource* light);
    void RemoveLightSource(LightSource* light);
    void ClearLightSources();
    LightSource* GetOwnLight() const { return mpOwnLight; }
    const std::vector<LightSource*>& GetLightSources() const { return mvLights; }
    float GetLightTime() const { return mfLightTime; }
    NavigablePuzzleComponent* GetDirectionComponent() const { return mpDirectionComponent; }

    // ---- fields the board and its steps read and write -----------------------------------------
    PuzzleDefinition* GetDefinition() const { return mpDefinition; }
    PUZZLE_ID GetPuzzleID() const { return miPuzzleId; }
    const std::string& GetNameKey() const { return msNameKey; }
    BoardMode GetBoardMode() const { return meBoardMode; }
    int GetLevel() const { return miLevel; }
    int GetColumn() const { return miColumn; }
    int GetRow() const { return miRow; }
    void SetCell(int column, int row) {
        miColumn = column;
        miRow = row;
    }
    int GetCounter() const { return miObstacleCounter; }
    bool IsActive() const { return mbActive; }
    int GetPower() const { return miPower; }
    engine::Node* GetImageHolder() const { return mpImageHolder; }
    engine::Node* GetImage() const { return mpImage; }
    engine::Sprite* GetOverlay() const { return mpOverlay; }
    engine::Node* GetCounterBadge() const { return mpCounterBadge; }
    engine::Node* GetEarthBackground() const { return mpEarthBackground; }
    engine::Node* GetSpecialBackgroundHolder() const { return mpSpecialBackgroundHolder; }
    engine::Node* GetPowerBadge() const { return mpPowerBadge; }
    engine::Sprite* GetBush() const { return mpBush; }
    /// The badge section last played ("3", "2_down", ...), empty when none.
    const std::string& GetCounterBadgeSection() const { return msBadgeSection; }
    float GetCreditDelay() const { return mfCreditDelay; }
    float GetScaleOverride() const { return mfScaleOverride; }

    bool mbLastPuzzle = false;
    bool mbRemovalMark = false;
    bool mbBusy = false;
    bool mbNextLevelMark = false;
    bool mbTicked = false;
    bool mbFired = false;
    bool mbGrouped = false;
    bool mbActivatedThisTurn = true;
    bool mbResultOfLongChain = false;
    bool mbPoisoned = false;
    bool mbDissolve = false;
    bool mbMoved = false;
    bool mbMorphPending = false;
    PUZZLE_ID miDissolveKind = 0;
    bool mbBushHidden = false;
    bool mbJustRevealed = false;
    Puzzle* mpPathParent = nullptr;
    int miPathCost = 0;
    int miPathEstimate = 0;
    Puzzle* mpPairedPuzzle = nullptr;

protected:
    // Replaces the image for the kind now stored and copies the kind's values.
    void Reinit(const std::string& imageName, PuzzleDefinition* definition);
    void BuildImage(const std::string& imageName);
    /// The image as an animation node, or null when it is a sprite.
    engine::AnimationNode* GetImageAnimation() const { return mpImageAnimation; }
    /// `animation` is `image` when the image is an animation node, else null.
    void SetImage(engine::Node* image, engine::AnimationNode* animation);
    void CreateCounterBadge();
    void PlayCounterBadgeSection(const std::string& section);
    void StartGasPulse();
    void SetGasLook(bool active);
    /// The own light unless the device is a low-performance one.
    void RefreshOwnLight();
    void DestroyOwnLight();
    bool IsLowPerformanceDevice() const;
    void SetShaderOnImage(bool dimmed);
    void PlaceInBand(int base);
    /// The touch-state scaling of the image holder and the shine (tag 785492).
    void ScaleImageHolderTo(float scale);

    // What the touch checks read of every tile on every move, side by side.
    PuzzleDefinition* mpDefinition = nullptr;
    PUZZLE_ID miPuzzleId = 0;
    PuzzleTouchState meTouchState = kTouchStateNormal;
    BoardMode meBoardMode = kBoardModeAny;
    int miColumn = -1;
    int miRow = -1;
    int miLevel = -1;
    std::string msNameKey;
    engine::Node* mpImageHolder = nullptr;
    engine::Node* mpImage = nullptr;
    engine::AnimationNode* mpImageAnimation = nullptr;  // mpImage when it is an animation (read per frame)
    engine::Sprite* mpOverlay = nullptr;
    engine::Node* mpCounterBadge = nullptr;
    std::string msBadgeSection;
    float mfRadiusBase = 50.f;
    int miObstacleCounter = 0;
    bool mbActive = false;
    bool mbReadyForRemoval = false;
    int miPower = 0;
    float mfScaleOverride = 1.f;
    float mfCreditDelay = 0.f;
    engine::Node* mpEarthBackground = nullptr;
    engine::Node* mpSpecialBackgroundHolder = nullptr;
    engine::Sprite* mpBush = nullptr;
    engine::Node* mpPowerBadge = nullptr;
    LightSource* mpOwnLight = nullptr;
    std::vector<LightSource*> mvLights;
    float mfLightTime = 0.f;
    NavigablePuzzleComponent* mpDirectionComponent = nullptr;
};
