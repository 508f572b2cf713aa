#pragma once
// The end-of-board popup (popup type 7) and its payload. Declared for the base scene's popup
// factory; building it comes with the board modes, and until then `create` builds nothing.

#include <cstdint>

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class BoardScene;
class GameRuleset;

class BoardFinishedData : public PopupData {
public:
    BoardFinishedData(BoardScene* scene, GameRuleset* ruleset, int32_t extensions, bool highscore)
        : mpBoardScene(scene), mpRuleset(ruleset), miMoveExtensionsBought(extensions), mbNewHighscore(highscore) {}
    BoardScene* mpBoardScene;
    GameRuleset* mpRuleset;
    int32_t miMoveExtensionsBought;
    bool mbNewHighscore;
};

class BoardFinishedPopup : public SRPopup {
public:
    static BoardFinishedPopup* create(BoardScene*, GameRuleset*, int, bool) { return nullptr; }
    void SetInputEnabled(bool) override {}
    bool HasBoughtMoves() const { return mbMovesBought; }
    bool GetKeepBoard() const { return mbKeepBoard; }
    int GetPrice() const { return miPrice; }

private:
    explicit BoardFinishedPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeBoardFinished) {}
    int miPrice = 0;
    bool mbMovesBought = false;
    bool mbKeepBoard = false;
};
