#pragma once
// The small popup (type 15) in which the player picks which member of a tile group the field
// grows. It opens above or below the field popup's tile button with a triangle pointing at it,
// lists the members the player may choose (unlocked, and not researchable or with research
// begun), ten to a page in two rows of five, with arrows to page, and ticks the current member.
// Tapping a member makes it the group's active tile, tells the field popup and closes; a tap
// anywhere else closes it unchanged.

#include <vector>

#include "core/popups/PopupData.h"
#include "engine/base/Types.h"
#include "ui/popups/SRPopup.h"

class EnterFieldPopup;
class PuzzleDefinition;
class SRGUIBackground;
class SRScale9Node;
class VillageDefinition;
namespace engine {
class ClippingNode;
class Menu;
class MenuItemSprite;
class Node;
class Ref;
class Sprite;
}  // namespace engine

class ChoosePuzzlePopupData : public PopupData {
public:
    ChoosePuzzlePopupData(EnterFieldPopup* entry, PuzzleDefinition* puzzle, VillageDefinition* village, float x,
                          float y, bool above)
        : mpEntryPopup(entry),
          mpPuzzle(puzzle),
          mpVillageDefinition(village),
          mfArrowX(x),
          mfArrowY(y),
          mbAbove(above) {}
    EnterFieldPopup* mpEntryPopup;
    PuzzleDefinition* mpPuzzle;
    VillageDefinition* mpVillageDefinition;
    /// The anchor point in world space: the tapped button's centre moved half its height.
    float mfArrowX;
    float mfArrowY;
    bool mbAbove;
};

class ChoosePuzzlePopup : public SRPopup {
public:
    static constexpr int kPageSize = 10;
    static constexpr int kRowLength = 5;
    static constexpr float kGap = 14.f;
    static constexpr float kTopRowOffset = 102.f;
    static constexpr float kPageSeconds = 0.3f;
    static constexpr int kTouchPriority = 2;

    static ChoosePuzzlePopup* create(SRScene* scene, EnterFieldPopup* opener, PuzzleDefinition* tile,
                                     VillageDefinition* village);
    bool init(EnterFieldPopup* opener, PuzzleDefinition* tile, VillageDefinition* village);

    /// The pointing triangle at a world point: under the panel when the popup opens above it.
    void AddArrow(const engine::Vec2& point, bool above);
    engine::MenuItemSprite* CreateShiftButton(bool right);
    engine::MenuItemSprite* CreatePuzzleButton(PuzzleDefinition* tile);
    void PlaceTickOnButton(engine::Node* button);

    void PuzzleButtonClicked(engine::Ref* sender, PuzzleDefinition* tile);
    void ShiftPuzzles(bool right);
    bool CanShift(bool right) const;
    int CalculateNextIndex(bool right) const;
    void RefreshShiftButtons();
    void Close();

    void SetInputEnabled(bool on) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // ---- what tests read -----------------------------------------------------------------------
    const std::vector<PuzzleDefinition*>& GetTiles() const { return mvTiles; }
    const std::vector<engine::Menu*>& GetRowMenus() const { return mvRowMenus; }
    PuzzleDefinition* GetCurrentTile() const { return mpCurrentTile; }
    int GetFirstShown() const { return miFirstShown; }
    bool IsShifting() const { return mbShifting; }
    engine::MenuItemSprite* GetLeftButton() const { return mpLeftButton; }
    engine::MenuItemSprite* GetRightButton() const { return mpRightButton; }
    engine::Sprite* GetTick() const { return mpTick; }
    engine::Sprite* GetArrow() const { return mpArrow; }
    engine::Node* GetPageStrip() const { return mpPageStrip; }
    SRScale9Node* GetFramePanel() const { return mpFramePanel; }
    SRGUIBackground* GetContentPanel() const { return mpContentPanel; }
    /// The button of a listed tile, or null.
    engine::MenuItemSprite* GetButtonFor(const PuzzleDefinition* tile) const;

private:
    explicit ChoosePuzzlePopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeChoosePuzzle) {}

    VillageDefinition* mpVillage = nullptr;
    PuzzleDefinition* mpCurrentTile = nullptr;
    std::vector<engine::Menu*> mvRowMenus;
    std::vector<PuzzleDefinition*> mvTiles;
    EnterFieldPopup* mpOpener = nullptr;
    SRScale9Node* mpFramePanel = nullptr;
    SRGUIBackground* mpContentPanel = nullptr;
    engine::Menu* mpShiftMenu = nullptr;
    engine::MenuItemSprite* mpLeftButton = nullptr;
    engine::MenuItemSprite* mpRightButton = nullptr;
    engine::Sprite* mpTick = nullptr;
    engine::ClippingNode* mpClippingNode = nullptr;
    engine::Node* mpPageStrip = nullptr;
    engine::Sprite* mpArrow = nullptr;
    int miFirstShown = 0;
    bool mbShifting = false;
};
