#pragma once
// The info node at the top of the board's inventory panel (128 high). It learns everything from the
// bus and shows one view at a time: between chains the village's backpack; while a chain is traced
// one counter per resource its tiles produce (a third kind brings the backpack back), counting the
// tiles in as they arrive; and the no-more-moves text while the board is blocked. Delayed changes
// replace each other, and every immediate change cancels the pending one.
// On caravan and royal-quest boards the active challenges stand in for the backpack.
// During a sea map-shuffle chain one counter shows the progress toward the next-level tile (or,
// from a treasure map, toward the chest).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "data/BoardMode.h"
#include "data/PuzzleDefinition.h"
#include "engine/scene/Node.h"

class BoardInventoryNode;
class ChallengeDefinition;
class ChallengeRepresentationNode;
class NoChallengesTextField;
class Puzzle;
class EntityDefinition;
class GameRuleset;
class PuzzleToResourceBubble;
class ResourceDefinition;
class SRCounter;
class VillageDefinition;

namespace engine {
class Action;
class ClippingNode;
class Event;
class EventListenerTouchOneByOne;
class Touch;
class Label;
class ProgressTimer;
class Sprite;
}  // namespace engine

class VillageInventoryInfoNode : public engine::Node, public VRNEventListener {
public:
    /// One resource's chain counter: tiles toward the next whole resource, and the whole ones.
    struct ResourceCounterValues {
        int32_t collected = 0;
        int32_t projected = 0;
        int32_t resources = 0;
        int32_t resourcesAtReset = 0;
        int32_t resourcesAtResetAgain = 0;
        int32_t collectedAtReset = 0;
    };
    /// Tiles toward one next-level tile, and the next-level tiles the chain made.
    struct NextPuzzleCounterValues {
        int32_t collected = 0;
        int32_t projected = 0;
        int32_t made = 0;
    };

    /// The village's resources of a board mode, in rows of up to five (13 apart), icons at 0.52
    /// with their quantity; a resource not yet unlocked is drawn shaded without its badge.
    class PseudoBackpack : public engine::Node {
    public:
        static constexpr int kIconTag = 1156;
        static constexpr int kBadgeTag = 1155;
        static constexpr int kRowLength = 5;
        static constexpr float kGap = 13.f;
        static PseudoBackpack* create(VillageDefinition* village, BoardMode mode);
        engine::Node* CreateResourceCounter(ResourceDefinition* resource);
        /// (0, 0) for a resource without a producing tile or counter.
        engine::Vec2 GetResourceWorldPosition(int resourceId) const;
        PuzzleDefinition* GetPuzzleRelatedToTouchedResource(const engine::Vec2& worldPoint) const;
        engine::Node* GetResourceCounterByResourceID(int resourceId) const;
        void HandlePuzzleUnlocked(PuzzleDefinition* tile);
        void SetCounterValue(PuzzleDefinition* tile, int value);
        void ChangeCollectibleCount(PuzzleDefinition*, int, bool) {}
        const std::map<PuzzleDefinition*, engine::Node*, ByPuzzleID>& GetCounters() const { return mmCounters; }

    private:
        PseudoBackpack() = default;
        bool init(VillageDefinition* village, BoardMode mode);
        VillageDefinition* mpVillageDefinition = nullptr;
        BoardMode meBoardMode = kBoardModeNone;
        std::map<PuzzleDefinition*, engine::Node*, ByPuzzleID> mmCounters;
    };

    /// The board's active challenges, one at a time; a tap slides the next one in (0.25 s).
    class ActiveChallengesNode : public engine::Node {
    public:
        static constexpr int kReloadTag = 12121;
        static ActiveChallengesNode* create(int mode, const engine::Size& size, int villageId);
        void Reset(int index, bool reload);
        void SwapChallenges();
        void HandleTouch(const engine::Vec2& point);
        void HandlePuzzleChained(const PuzzleDefinition* tile);
        void HandlePuzzlesCollected(const std::vector<Puzzle*>& tiles);
        void HandleChallengeCompleted(ChallengeDefinition*);
        void UpdateActiveChallengesDescriptions();
        /// The list size when no challenge aims at the tile; 0 for an empty list.
        int GetChallengeIndexByPuzzleDef(const PuzzleDefinition* tile) const;
        engine::Vec2 GetResourceWorldPosition(int resourceId) const;
        const std::vector<ChallengeDefinition*>& GetChallenges() const { return mvChallenges; }
        ChallengeRepresentationNode* GetView() const { return mpView; }
        NoChallengesTextField* GetNoChallengesText() const { return mpNoChallenges; }
        engine::Label* GetPageLabel() const { return mpPageLabel; }
        engine::Label* GetHintLabel() const { return mpHintLabel; }
        engine::Label* GetProgressLabel() const { return mpProgressLabel; }
        int GetIndex() const { return miIndex; }
        /// The royal-quest progress label's text: the localised "sq_collected", a blank and the share of
        /// `objectiveCount` that `progress` is, rounded up, with a percent sign; 0 % for an objective below 1.
        static std::string RoyalQuestProgressText(int progress, int objectiveCount);
        bool IsSwapping() const { return mbSwapping; }

    private:
        ActiveChallengesNode() = default;
        bool init(int mode, const engine::Size& size, int villageId);
        void initWhenHaveChallenges();
        void initWhenDontHaveChallenges();
        ChallengeRepresentationNode* CreateView(int index) const;
        std::string ProgressText(const ChallengeDefinition* challenge) const;
        int meMode = 5;
        int miVillageId = -1;
        engine::Size mSize;
        std::vector<ChallengeDefinition*> mvChallenges;
        engine::ClippingNode* mpContainer = nullptr;
        ChallengeRepresentationNode* mpView = nullptr;
        ChallengeRepresentationNode* mpIncomingView = nullptr;
        NoChallengesTextField* mpNoChallenges = nullptr;
        engine::Label* mpPageLabel = nullptr;
        engine::Label* mpHintLabel = nullptr;
        engine::Label* mpProgressLabel = nullptr;
        int miIndex = 0;
        bool mbSwapping = false;
    };

    /// One resource's progress while a chain is traced: a bar of the counted tiles over a lighter
    /// one of the projected tiles, "projected/n", the resource's icon and its whole count.
    class ResourceCounter : public engine::Node {
    public:
        static ResourceCounter* create(const std::string& iconName);
        void Resize(const engine::Size& size);
        void SetCounter(int a, int b);
        void SetResourceCount(int count);
        void SetMainBarPercentage(float percent);
        void SetShadedBarPercentage(float percent);
        /// A count per resource below 1 fills nothing.
        void RefreshAllValues(const ResourceCounterValues& values, int tilesPerResource);
        float GetResourceIconOriginalScale() const;
        engine::Label* GetLabel() const { return mpLabel; }
        engine::Sprite* GetIcon() const { return mpIcon; }
        engine::Sprite* GetFrame() const { return mpFrame; }
        engine::ProgressTimer* GetMainBar() const { return mpMainBar; }
        engine::ProgressTimer* GetShadedBar() const { return mpShadedBar; }
        SRCounter* GetBadge() const { return mpBadge; }

    private:
        ResourceCounter() = default;
        bool init(const std::string& iconName);
        std::string msIconName;
        engine::Size mSize;
        engine::Sprite* mpFrame = nullptr;
        engine::Sprite* mpIcon = nullptr;
        engine::Label* mpLabel = nullptr;
        engine::ProgressTimer* mpShadedBar = nullptr;
        engine::ProgressTimer* mpMainBar = nullptr;
        SRCounter* mpBadge = nullptr;
    };

    /// Progress toward a next-level tile: the tile, the bars, the next tile and the made count.
    class NextPuzzleCounter : public engine::Node {
    public:
        static NextPuzzleCounter* create(const std::string& tileIcon, const std::string& nextIcon);
        void Resize(const engine::Size& size);
        /// A target below 1 fills nothing; the badge shows only from one made tile on.
        void RefreshAllValues(const NextPuzzleCounterValues& values, int target);
        engine::Label* GetLabel() const { return mpLabel; }
        engine::ProgressTimer* GetMainBar() const { return mpMainBar; }
        engine::ProgressTimer* GetShadedBar() const { return mpShadedBar; }
        SRCounter* GetBadge() const { return mpBadge; }

    private:
        NextPuzzleCounter() = default;
        bool init(const std::string& tileIcon, const std::string& nextIcon);
        std::string msTileIcon;
        std::string msNextIcon;
        engine::Size mSize;
        engine::Sprite* mpTileIcon = nullptr;
        engine::Sprite* mpNextIcon = nullptr;
        engine::Sprite* mpFrame = nullptr;
        engine::ProgressTimer* mpMainBar = nullptr;
        engine::ProgressTimer* mpShadedBar = nullptr;
        engine::Label* mpLabel = nullptr;
        SRCounter* mpBadge = nullptr;
    };

    /// Null only when the engine node fails to initialise.
    static VillageInventoryInfoNode* create(BoardInventoryNode* inventory, VillageDefinition* village,
                                            GameRuleset* ruleset, const engine::Size& size);

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;
    ~VillageInventoryInfoNode() override;
    /// Leaving the scene for good: the node's delay goes with its actions, and the bus stops reaching it.
    void cleanup() override;
    /// A one-by-one touch listener of the node that does not swallow.
    void SetInputEnabled(bool enabled);
    bool IsInputEnabled() const { return mbInputEnabled; }
    /// A touch on an unlocked resource of the backpack opens its tile-to-resource bubble (281).
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    PuzzleToResourceBubble* GetResourceBubble() const { return mpResourceBubble; }
    /// The world position of the resource's icon: in the backpack, else in a chain counter of a
    /// tile producing it, else the counters' holder.
    engine::Vec2 GetResourceIconPosition(int resourceId) const;

    void ChangeToBackpack();
    /// A tutorial points at a backpack resource (tag 1132 on the panel) until told to stop; the
    /// finger comes back with the backpack.
    void SuggestTouchingResource(int resourceId);
    void StopSuggestingTouchingResource();
    void TryToSpawnFingerOnSuggestedResource();
    void RemoveFingerPointingResource();
    int GetSuggestedResourceID() const { return miSuggestedResourceID; }
    /// Progress toward the tile's next-level tile; a tile without one shows nothing.
    void ChangeToNextPuzzleCounter(PuzzleDefinition* tile);
    void ResetNextPuzzleCounter();
    void RefreshNextPuzzleCounter();
    NextPuzzleCounter* GetNextPuzzleCounter() const { return mpNextPuzzleCounter; }
    const NextPuzzleCounterValues& GetNextPuzzleValues() const { return mNextPuzzleValues; }
    engine::Node* GetNextPuzzleHolder() const { return mpNextPuzzleHolder; }
    /// Without a challenges node every view ends hidden.
    void ChangeToActiveChallenges();
    void ChangeToActiveChallengesWithDelay(float seconds);
    void ChangeToNoMoreMovesDescription();
    /// The tile's description (for kinds that yield no resource); the same tile changes nothing.
    void ChangeToSpecialPuzzleDescription(PuzzleDefinition* tile);
    /// The tool's title, description and what a touch on it does now; sends 283.
    void ChangeToToolDescription(EntityDefinition* tool);
    void ChangeToToolDescriptionWithDelay(EntityDefinition* tool, float seconds);
    /// The shown tool's description built again (what a touch on it does may have changed).
    void RefreshForTools();
    void RefreshForToolsWithDelay(float seconds);
    /// Replaces the pending delayed change.
    void ChangeToTargetWithDelay(const std::function<void()>& change, float seconds);
    /// A chain counter for the tile's resource; the flag deselects the panel's tool.
    void AddPuzzleResourceCounter(PuzzleDefinition* tile, bool deselect);
    void RemovePuzzleResourceCounter(PuzzleDefinition* tile);
    /// Does nothing while the board is blocked.
    void ChangeToBackpackWithDelay(float seconds);
    void CancelDelayAction();
    /// A tile's weight of tiles counted (or, with the flag, only projected).
    void ChangeCollectibleCount(PuzzleDefinition* tile, int delta, bool projectedOnly);
    void ResetResourceCounter(PuzzleDefinition* tile);
    void ResetAllResourceCounters();
    void RefreshResourceCounter(PuzzleDefinition* tile);
    bool IsCollectibleCountChanged(PuzzleDefinition* tile) const;

    PseudoBackpack* GetBackpack() const { return mpBackpack; }
    ActiveChallengesNode* GetActiveChallenges() const { return mpActiveChallenges; }
    engine::Node* GetDescriptionHolder() const { return mpDescriptionHolder; }
    engine::Node* GetCountersHolder() const { return mpCountersHolder; }
    const std::map<PuzzleDefinition*, int, ByPuzzleID>& GetFoundResources() const { return mmFoundResources; }
    const std::map<PuzzleDefinition*, ResourceCounterValues, ByPuzzleID>& GetCounterValues() const {
        return mmCounterValues;
    }
    ResourceCounter* GetResourceCounter(PuzzleDefinition* tile) const;
    bool IsBoardBlocked() const { return mbBoardBlocked; }

private:
    VillageInventoryInfoNode() = default;
    bool init(BoardInventoryNode* inventory, GameRuleset* ruleset, const engine::Size& size,
              VillageDefinition* village);
    /// One of the views visible, the others hidden.
    void Show(engine::Node* view);
    void ClearResourceCounters();
    void ClearNextPuzzleCounters();
    /// Tiles per next-level tile of the shown tile; for a map chain, the chest's chain base.
    int NextPuzzleTarget() const;
    void LayOutCounters();
    void RemoveFinger();
    /// The description holder rebuilt with a field and the hint line under it.
    void FillDescription(engine::Node* field, const std::string& hint);
    int Weight(const PuzzleDefinition* tile) const;
    int TilesPerResource(const PuzzleDefinition* tile) const;

    bool mbBoardBlocked = false;
    BoardMode meBoardMode = kBoardModeNone;
    VillageDefinition* mpVillageDefinition = nullptr;
    GameRuleset* mpRuleset = nullptr;
    BoardInventoryNode* mpBoardInventoryNode = nullptr;
    bool mbNextPuzzleMode = false;
    bool mbMapChain = false;
    engine::Node* mpBackground = nullptr;
    engine::Node* mpDescriptionHolder = nullptr;
    engine::Node* mpCountersHolder = nullptr;
    engine::Node* mpNextPuzzleHolder = nullptr;
    PseudoBackpack* mpBackpack = nullptr;
    ActiveChallengesNode* mpActiveChallenges = nullptr;
    bool mbHasActiveChallenges = false;
    EntityDefinition* mpShownTool = nullptr;
    PuzzleDefinition* mpShownPuzzle = nullptr;
    std::map<PuzzleDefinition*, ResourceCounterValues, ByPuzzleID> mmCounterValues;
    std::vector<std::pair<PuzzleDefinition*, ResourceCounter*>> mvResourceCounters;
    int miPendingTiles = 0;
    NextPuzzleCounter* mpNextPuzzleCounter = nullptr;
    NextPuzzleCounterValues mNextPuzzleValues;
    PuzzleDefinition* mpChainFirstPuzzle = nullptr;
    engine::Action* mpDelayAction = nullptr;
    /// Resource quantities found in a chest, shown when its popup is gone.
    std::map<PuzzleDefinition*, int, ByPuzzleID> mmFoundResources;
    int miSuggestedResourceID = -1;
    bool mbCoinsCollected = false;
    bool mbRunesCollected = false;
    bool mbInputEnabled = false;
    engine::EventListenerTouchOneByOne* mpTouchListener = nullptr;
    PuzzleToResourceBubble* mpResourceBubble = nullptr;
};
