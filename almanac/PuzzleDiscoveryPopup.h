#pragma once
// The tile-discovery popup (popup type 16) and its payload. Declared for the base scene's popup
// factory; building it comes with the almanac, and until then `create` builds nothing.

#include <cstdint>
#include <string>

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class PuzzleDefinition;
class VillageDefinition;
enum PuzzleDiscoveryPopupMode : int32_t;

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
    static PuzzleDiscoveryPopup* create(SRScene*, PuzzleDefinition*, PuzzleDiscoveryPopupMode, VillageDefinition*) {
        return nullptr;
    }
    void SetInputEnabled(bool) override {}
    /// The tile the popup presents.
    PuzzleDefinition* GetPuzzle() const { return mpPuzzle; }

private:
    PuzzleDefinition* mpPuzzle = nullptr;
    explicit PuzzleDiscoveryPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypePuzzleDiscovery) {}
};
