#pragma once
// The shop's detail pane of a castle building or decoration of the land: its name, picture,
// description, the runes its bonus pays (with the runes the decorations would give once it is built,
// in the kingdom only), what is still missing to build it, and the buy button, shown only while the
// land allows building it. The pane charges nothing: the buy callback is the shop's.

#include <functional>

#include "ui/InfoNode.h"

class CastleEntityDefinition;
class EntityDescriptionTextField;
class LandDefinition;
class SRCounter;

class CastleInfoNode : public InfoNode {
public:
    static constexpr float kRequirementsWidth = 335.f;
    static constexpr float kRequirementsX = 17.f;
    static constexpr float kRequirementsY = 80.f;
    static constexpr float kMessageWidth = 350.f;
    static constexpr float kMessageHeight = 150.f;
    static constexpr int kRuneBadgeTag = 1;

    static CastleInfoNode* create(LandDefinition* land, const engine::Size& size, std::function<void()> buy);
    bool init(LandDefinition* land, const engine::Size& size, std::function<void()> buy);
    using InfoNode::init;

    /// The entity already shown changes nothing.
    void SetEntity(BaseEntity* entity) override;
    void Refresh() override;
    void CheckLevelAndBuildingsRequirements();
    void SetInputEnabled(bool) override {}
    void onBuildClicked() override {}
    void onBuyClicked() override;

    CastleEntityDefinition* GetCastle() const { return mpCastle; }
    EntityDescriptionTextField* GetDescription() const { return mpDescription; }
    engine::Node* GetPicture() const { return mpPicture; }
    engine::Label* GetCaption() const { return mpCaption; }
    engine::Label* GetFirstLine() const { return mpFirstLine; }
    engine::Label* GetOverflowLine() const { return mpOverflowLine; }
    engine::Sprite* GetRune() const { return mpRune; }
    SRCounter* GetRuneBadge() const { return mpRuneBadge; }
    engine::Sprite* GetLeftDecoration() const { return mpLeftDecoration; }
    engine::Sprite* GetRightDecoration() const { return mpRightDecoration; }

private:
    CastleInfoNode() = default;
    void RebuildBuyButton();
    void PlaceMessage();

    LandDefinition* mpLand = nullptr;
    CastleEntityDefinition* mpCastle = nullptr;
    std::function<void()> mBuyCallback;
    EntityDescriptionTextField* mpDescription = nullptr;
    engine::Label* mpCaption = nullptr;
    engine::Label* mpFirstLine = nullptr;
    engine::Label* mpOverflowLine = nullptr;
    engine::Node* mpPicture = nullptr;
    engine::Sprite* mpRune = nullptr;
    SRCounter* mpRuneBadge = nullptr;
    engine::Sprite* mpLeftDecoration = nullptr;
    engine::Sprite* mpRightDecoration = nullptr;
};
