#pragma once
// The choice of a tile for a field board (popup type 15) and its payload. Declared for the base
// scene's popup factory; building it comes with the field mode, and until then `create` builds
// nothing.

#include "core/popups/PopupData.h"
#include "engine/base/Types.h"
#include "ui/popups/SRPopup.h"

class EnterFieldPopup;
class PuzzleDefinition;
class VillageDefinition;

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
    float mfArrowX;
    float mfArrowY;
    bool mbAbove;
};

class ChoosePuzzlePopup : public SRPopup {
public:
    static ChoosePuzzlePopup* create(SRScene*, EnterFieldPopup*, PuzzleDefinition*, VillageDefinition*) {
        return nullptr;
    }
    /// The pointer triangle at a point, pointing down, or up when the popup lies above the point.
    void AddArrow(const engine::Vec2& point, bool above) {
        mArrowPoint = point;
        mbArrowAbove = above;
    }
    void SetInputEnabled(bool) override {}

    engine::Vec2 mArrowPoint;
    bool mbArrowAbove = false;

private:
    explicit ChoosePuzzlePopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeChoosePuzzle) {}
};
