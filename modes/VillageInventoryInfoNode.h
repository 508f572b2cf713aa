#pragma once
// The info node at the top of the board's inventory panel. So far its node and the sub-nodes that
// draw its views (the backpack, a resource's chain counter and the next-tile counter); switching
// between the views on the bus comes with the node itself, and until then resources report the
// node's centre as their icon's position.

#include <cstdint>
#include <map>
#include <string>

#include "data/BoardMode.h"
#include "engine/scene/Node.h"

class BoardInventoryNode;
class GameRuleset;
class PuzzleDefinition;
class ResourceDefinition;
class SRCounter;
class VillageDefinition;

namespace engine {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace engine

class VillageInventoryInfoNode : public engine::Node {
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
        const std::map<PuzzleDefinition*, engine::Node*>& GetCounters() const { return mmCounters; }

    private:
        PseudoBackpack() = default;
        bool init(VillageDefinition* village, BoardMode mode);
        VillageDefinition* mpVillageDefinition = nullptr;
        BoardMode meBoardMode = kBoardModeNone;
        std::map<PuzzleDefinition*, engine::Node*> mmCounters;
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

    void SetInputEnabled(bool enabled) { mbInputEnabled = enabled; }
    bool IsInputEnabled() const { return mbInputEnabled; }
    /// The world position of the resource's icon.
    engine::Vec2 GetResourceIconPosition(int resourceId) const;

private:
    VillageInventoryInfoNode() = default;
    bool init(BoardInventoryNode* inventory, VillageDefinition* village, GameRuleset* ruleset,
              const engine::Size& size);

    BoardInventoryNode* mpInventory = nullptr;
    VillageDefinition* mpVillage = nullptr;
    GameRuleset* mpRuleset = nullptr;
    bool mbInputEnabled = false;
};
