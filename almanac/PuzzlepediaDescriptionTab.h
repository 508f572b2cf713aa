#pragma once
// The right page of the almanac's tiles mode: the selected tile (event 168) with its name, picture,
// research state and description lines. A discovered tile offers its research (paid in village
// resources) or, while it runs, its speed-up in runes, and in a village its group's active-tile
// toggle; an undiscovered one shows how it unlocks or an offer to buy it, cheaper with every long
// chain of its source. The page is rebuilt whole after every change.
//
// The description lines are built by two statics that other screens share (the daily calendar's
// tooltip).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "almanac/AlmanacPages.h"
#include "almanac/AlmanacRightTab.h"
#include "core/events/VRNEventListener.h"
#include "data/PuzzleDefinition.h"
#include "ui/ScrollableTextField.h"

class EntityBubble;
class PuzzleDefinition;
class PuzzleToResourceBubble;
class VillageDefinition;
class VRNToggle;

namespace engine {
class EventListenerTouchOneByOne;
class Menu;
class Ref;
class Sprite;
class Touch;
class Event;
}  // namespace engine

class PuzzlepediaDescriptionTab : public AlmanacRightTab, public VRNEventListener {
public:
    enum DescriptionLines : int32_t {
        kDescriptionLineWorkers = 0,     ///< all or no workers
        kDescriptionLineUnlocks = 1,     ///< the tile it unlocks (a frame name)
        kDescriptionLineExperience = 2,  ///< the experience (a number)
        kDescriptionLineUnlockedBy = 3,  ///< unlocked by long chains of (a frame name)
        kDescriptionLineText = 4,        ///< a localisation key
    };

    /// A research price entry: resource id (99 for a hidden one) and amount.
    using PriceEntry = std::pair<int, int>;

    /// Orders price entries by their resources' order in the page's village; never without one.
    struct VectorResearchSort {
        VillageDefinition* mpVillage = nullptr;
        bool operator()(const PriceEntry& a, const PriceEntry& b) const;
    };

    /// The lines of one tile, stacked upward in a scrollable field; the tile is not owned.
    class PuzzlepediaDescriptionTextField : public ScrollableTextField {
    public:
        static PuzzlepediaDescriptionTextField* create(PuzzleDefinition* tile, const engine::Size& size);
        engine::Node* createContent() override;
        PuzzleDefinition* GetPuzzle() const { return mpTile; }

    private:
        PuzzlepediaDescriptionTextField() = default;
        PuzzleDefinition* mpTile = nullptr;
    };

    static constexpr int kResourcePlaceholder = 99;
    static constexpr float kPriceFirstX = 43.f;
    static constexpr float kPriceStepX = 74.f;

    static PuzzlepediaDescriptionTab* create(VillageDefinition* village, float width, float height);
    ~PuzzlepediaDescriptionTab() override;

    // ---- lines ----------------------------------------------------------------------------------
    /// One bulleted line anchored at its centre; `flag` says whether the tile's texts may show.
    static engine::Node* CreateDescriptionLine(DescriptionLines kind, float width, std::string text, bool flag);
    static std::string GetStringFromProperty(SpecialProperty property);
    /// Whether a tile's texts may show: discovered, of unlock kind 7, or priced with a known source.
    static bool AreTextsKnown(const PuzzleDefinition* tile);
    /// The first unlocking tile that is discovered and researched or not researchable; null for none.
    static PuzzleDefinition* GetSource(const PuzzleDefinition* tile);
    /// The speed-up's rune price at the tile's progress; never below 1.
    static int GetSpeedUpCost(const PuzzleDefinition* tile, int progress);

    // ---- the page -------------------------------------------------------------------------------
    void SetInputEnabled(bool enabled) override;
    void PrepareForDestruction() override;
    bool HandleEvent(const VRNEvent* event) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void RegisterEvents() override;

    /// Rebuilds the page for the tile; nothing for none.
    void FillWithPuzzle(PuzzleDefinition* tile);
    void UnlockPuzzleCallback(int price);
    void ResearchCallback(engine::Ref* sender);
    void SpeedUpResearchCallback(engine::Ref* sender);
    void OnPuzzleActive();

    engine::Node* CreateResearchNode();
    engine::Node* CreateSpeedUpButtonNode();
    engine::Node* CreateResearchProgressNode();
    /// Null for a kind without a description.
    engine::Node* CreateUnlockDescription();
    void SpawnPuzzleDiscoveryBubble(PuzzleDefinition* source, engine::Vec2 position);

    void SuggestResearchingPuzzleId(int tile);
    void SuggestActivatingPuzzleId(int tile);
    void StopSuggesting();

    /// Undiscovered and purchasable now with the page's village.
    bool IsBuyableNow(const PuzzleDefinition* tile) const;
    /// The price entries in display order.
    std::vector<PriceEntry> GetSortedPriceEntries() const;
    /// Whether a bought tile's discovery popup waits in the running scene's queue or is shown.
    static bool IsDiscoveryPending(const PuzzleDefinition* tile);

    VillageDefinition* GetVillage() const { return mpVillage; }
    PuzzleDefinition* GetPuzzle() const { return mpPuzzle; }
    engine::Sprite* GetPuzzleSprite() const { return mpPuzzleSprite; }
    engine::Sprite* GetResearchIcon() const { return mpResearchIcon; }
    engine::Menu* GetButtonMenu() const { return mpButtonMenu; }
    VRNToggle* GetActiveToggle() const { return mpActiveToggle; }
    const std::vector<engine::Node*>& GetPriceCounters() const { return mvPriceCounters; }
    EntityBubble* GetResearchBubble() const { return mpResearchBubble; }
    EntityBubble* GetUnlockBubble() const { return mpUnlockBubble; }
    PuzzleToResourceBubble* GetResourceBubble() const { return mpResourceBubble; }
    bool IsInputEnabled() const { return mbInputEnabled; }

    /// The tiles hinted at, -1 none.
    int miSuggestedResearchingPuzzleId = -1;
    int miSuggestedActivatingPuzzleId = -1;

protected:
    PuzzlepediaDescriptionTab() = default;

private:
    bool init(VillageDefinition* village, float width, float height);
    void CloseResearchBubble();
    void CloseUnlockBubble();
    void CloseResourceBubble();
    /// Shows a bubble on the running scene above the point; it closes itself after 3 s.
    EntityBubble* ShowTimedBubble(EntityBubble* bubble, engine::Vec2 point);
    void AddHeader(float w, float h);
    void AddResearchIcon(int status);
    void AddActiveToggle();
    void AddOffer(float w);
    void AddTextField(float height);
    engine::Node* CreatePercentageFill(engine::Sprite* over, const std::string& frame, float percentage);
    void RefreshAfterResearchChange(bool refreshAlmanac);

    VillageDefinition* mpVillage = nullptr;
    PuzzleDefinition* mpPuzzle = nullptr;
    engine::Sprite* mpPuzzleSprite = nullptr;
    engine::Sprite* mpResearchIcon = nullptr;
    engine::Menu* mpButtonMenu = nullptr;
    VRNToggle* mpActiveToggle = nullptr;
    bool mbInputEnabled = false;
    // False while a research price is short: the book's input does not enable the menu then.
    bool mbButtonsUsable = true;
    engine::EventListenerTouchOneByOne* mpTouchListener = nullptr;
    std::vector<engine::Node*> mvPriceCounters;
    // The bubbles live on the running scene; the page holds a reference to each while it is shown.
    PuzzleToResourceBubble* mpResourceBubble = nullptr;
    EntityBubble* mpResearchBubble = nullptr;
    EntityBubble* mpUnlockBubble = nullptr;
};
