#pragma once
// The abstract base of the shop's detail panes: the inner panel with a title, a strip of two rows of
// five cells for requirements, a frame for the item's picture, a lock overlay for items not yet
// available, and two buttons (build, and buy at once for the buy-now price). Subclasses fill the
// title, cells and lock text, decide what the buttons do and refresh the pane. The grid, the lock
// overlay and the locked marker start hidden.

#include <vector>

#include "engine/scene/Node.h"

class BaseEntity;
class SRButton;
class SRScale9Node;
class SRScaleBar;

namespace engine {
class Label;
class Menu;
class Ref;
class Sprite;
}  // namespace engine

class InfoNode : public engine::Node {
public:
    static constexpr float kStripHeight = 170.f;
    static constexpr float kStripY = 98.f;
    static constexpr float kCellWidth = 78.f;
    static constexpr float kCellHeight = 85.f;
    static constexpr float kButtonWidth = 147.f;

    InfoNode() = default;
    ~InfoNode() override;

    virtual void SetEntity(BaseEntity* /*entity*/) {}
    virtual void SetInputEnabled(bool enabled) = 0;
    virtual void Refresh() = 0;
    virtual bool init(const engine::Size& size);
    virtual void onBuildClicked() = 0;
    virtual void onBuyClicked() = 0;
    /// The entity's buy-now price followed by its currency icon; empty without an entity.
    virtual engine::Node* PrepareBuyButtonContent();

    void BuildClicked(engine::Ref* sender);
    void BuyClicked(engine::Ref* sender);

    /// Lower-left corners of the ten cells, top row first, left to right.
    const std::vector<engine::Vec2>& GetCellPositions() const { return mvCellPositions; }
    SRScaleBar* GetStrip() const { return mpStrip; }
    engine::Label* GetTitle() const { return mpTitle; }
    SRButton* GetBuildButton() const { return mpBuildButton; }
    SRButton* GetBuyButton() const { return mpBuyButton; }
    engine::Sprite* GetPointerTriangle() const { return mpPointerTriangle; }
    SRScale9Node* GetPictureFrame() const { return mpPictureFrame; }
    engine::Sprite* GetLockedMarker() const { return mpLockedMarker; }
    engine::Node* GetCellGrid() const { return mpCellGrid; }
    engine::Node* GetLockOverlay() const { return mpLockOverlay; }
    engine::Label* GetLockText() const { return mpLockText; }
    SRScale9Node* GetLockFrame() const { return mpLockFrame; }
    engine::Sprite* GetLockIcon() const { return mpLockIcon; }

protected:
    BaseEntity* mpEntity = nullptr;
    SRScaleBar* mpStrip = nullptr;
    engine::Label* mpTitle = nullptr;
    std::vector<engine::Node*> mvCellContents;
    std::vector<engine::Vec2> mvCellPositions;
    engine::Menu* mpMenu = nullptr;
    SRButton* mpBuildButton = nullptr;
    SRButton* mpBuyButton = nullptr;
    engine::Sprite* mpPointerTriangle = nullptr;
    SRScale9Node* mpPictureFrame = nullptr;
    engine::Sprite* mpLockedMarker = nullptr;
    engine::Sprite* mpLockIcon = nullptr;
    engine::Sprite* mpExtraSprite = nullptr;
    engine::Node* mpCellGrid = nullptr;
    engine::Node* mpLockOverlay = nullptr;
    engine::Label* mpLockText = nullptr;
    SRScale9Node* mpLockFrame = nullptr;
};
