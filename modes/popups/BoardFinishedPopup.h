#pragma once
// The end-of-board popup (popup type 7) and its payload: the mode's title (or the new-highscore
// title), the tile kinds still on the board with their counts, the tiles collected and the
// experience gained, and either a continue button or the mode's last offer (keep the field or the
// sea for next year, or buy more mine moves) with a skip button and a rune price. The popup only
// records the player's choice; the board scene reads it once the popup has closed.

#include <cstdint>
#include <map>
#include <string>

#include "core/popups/PopupData.h"
#include "data/BoardMode.h"
#include "data/PuzzleID.h"
#include "ui/popups/SRPopup.h"

class BoardScene;
class GameRuleset;
class SRGUIBackground;
class SRScale9Node;
namespace engine {
class AnimationNode;
class Label;
class Menu;
class Node;
class Ref;
}  // namespace engine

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
    static constexpr float kContentWidth = 374.f;
    static constexpr float kPopupWidth = 416.f;
    static constexpr float kButtonGap = 30.f;
    static constexpr int kMaxKinds = 4;
    static constexpr int kIconsPerRow = 5;

    /// Null when the scene is not a board scene.
    static BoardFinishedPopup* create(BoardScene* scene, GameRuleset* ruleset, int moveExtensions, bool newHighscore);
    bool init(GameRuleset* ruleset, int moveExtensions, bool newHighscore);

    /// Whether the mode's last offer is shown (sets the flag).
    bool CheckIfFullfilledConditions();
    /// The offer's rune price, stored; 0 without an offer.
    int CalculateSpecialOptionPrice();
    engine::Size GetPopupSize() const { return engine::Size(kPopupWidth, 450.f); }
    std::string GetHeaderString() const;
    std::string GetQuestionString() const;
    std::string GetSummaryString() const;
    /// A tile icon with its count badge at the bottom-right; null for a kind without a definition.
    engine::Node* PreparePuzzleIcon(PUZZLE_ID kind, int count) const;

    void DoNothingAndCloseCallback(engine::Ref* sender);
    void TryToBuySpecialOptionCallback(engine::Ref* sender);

    void ShowPopup(float time) override;
    void SetInputEnabled(bool on) override;
    void HandleHideAnimationFinished() override { SRPopup::HandleHideAnimationFinished(); }
    void SpawnNextParticle();
    void PlaySmallRibbonAnimations(engine::Node* node);

    bool HasBoughtMoves() const { return mbMovesBought; }
    bool GetKeepBoard() const { return mbKeepBoard; }
    int GetPrice() const { return miPrice; }
    bool IsOfferShown() const { return mbOfferShown; }
    BoardMode GetMode() const { return meMode; }
    engine::Menu* GetMenu() const { return mpMenu; }
    SRScale9Node* GetFramePanel() const { return mpFramePanel; }
    SRGUIBackground* GetContentPanel() const { return mpContentPanel; }
    engine::Label* GetTitleLabel() const { return mpTitleLabel; }
    /// The kinds listed, highest level first, at most four.
    const std::vector<PUZZLE_ID>& GetListedKinds() const { return mvListedKinds; }
    engine::Label* GetCollectedLabel() const { return mpCollectedLabel; }
    engine::Label* GetExperienceLabel() const { return mpExperienceLabel; }

private:
    explicit BoardFinishedPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeBoardFinished) {}
    BoardScene* Scene() const;

    GameRuleset* mpRuleset = nullptr;
    engine::Menu* mpMenu = nullptr;
    BoardMode meMode = kBoardModeNone;
    bool mbOfferShown = false;
    SRScale9Node* mpFramePanel = nullptr;
    SRGUIBackground* mpContentPanel = nullptr;
    std::map<PUZZLE_ID, int> mmBoardPuzzles;
    engine::Label* mpTitleLabel = nullptr;
    int miPrice = 0;
    int miMoveExtensions = 0;
    bool mbMovesBought = false;
    bool mbKeepBoard = false;
    bool mbNewHighscore = true;
    engine::AnimationNode* mpRibbonRight = nullptr;
    engine::AnimationNode* mpRibbonLeft = nullptr;

    std::vector<PUZZLE_ID> mvListedKinds;
    engine::Label* mpCollectedLabel = nullptr;
    engine::Label* mpExperienceLabel = nullptr;
};
