// The sub-nodes that draw the board's info node: the backpack, a resource's chain counter and the
// next-tile counter.

#include <algorithm>
#include <cstdio>

#include "board/GameRuleset.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "modes/inventory/VillageInventoryInfoNode.h"
#include "profile/Profile.h"
#include "ui/SRCounter.h"
#include "village/definition/VillageDefinition.h"

namespace {

// Opacity runs from 0 to 255, so the projected bar draws at about 39 percent. Both counters use
// the same image for their two bars, and this value is all that tells them apart.
constexpr uint8_t kShadedBarOpacity = 100;
constexpr float kBackpackIconScale = 0.52f;
// A badge of its full size is as wide and as tall as the scaled icon and would hide it: it keeps to
// the icon's lower-right corner.
constexpr float kBackpackBadgeScale = 0.6f;

/// A bar that fills from the left, anchored at its centre.
engine::ProgressTimer* Bar(const char* frame, uint8_t opacity) {
    // A missing sprite frame ends in a null bar instead of a failure, so callers must check the
    // result before they add or fill it.
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    engine::ProgressTimer* bar = sprite ? engine::ProgressTimer::create(sprite) : nullptr;
    if (!bar) return nullptr;
    bar->setType(engine::ProgressTimer::Type::BAR);
    // The midpoint at x = 0 pins the left edge, and the change rate (1, 0) lets only the width
    // follow the percentage. At 25 percent the left quarter of the image shows at full height.
    bar->setMidpoint(engine::Vec2(0.f, 0.5f));
    bar->setBarChangeRate(engine::Vec2(1.f, 0.f));
    bar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    bar->setOpacity(opacity);
    bar->setPercentage(0.f);
    return bar;
}

// Returns null without a localisation manager, which is why every use of the label is guarded. The
// text starts empty and is filled by the first refresh.
engine::Label* CounterLabel() {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel("", kFontConfigRegular30) : nullptr;
    if (label) label->setTextColor(engine::Color4B(255, 255, 255, 255));
    return label;
}

std::string Fraction(int a, int b) {
    // Two 32-bit numbers take at most 11 characters each, so with the slash and the terminator 24
    // bytes are enough.
    char text[32];
    std::snprintf(text, sizeof text, "%i/%i", a, b);
    return text;
}

float Percent(int part, int whole) {
    // A whole below 1 gives 0 and so avoids the division by zero. The cast comes before the
    // division to keep the fraction: 3 of 8 gives 37.5. Nothing is clamped here, so 10 of 8 gives
    // 125.
    return whole < 1 ? 0.f : static_cast<float>(part) * 100.f / static_cast<float>(whole);
}

}  // namespace

// ---- the backpack --------------------------------------------------------------------------------

VillageInventoryInfoNode::PseudoBackpack* VillageInventoryInfoNode::PseudoBackpack::create(VillageDefinition* village,
                                                                                           BoardMode mode) {
    auto* node = new PseudoBackpack();
    if (!node->init(village, mode)) {
        delete node;
        return nullptr;
    }
    // The node is handed to the autorelease pool, so the caller must add it to a parent or retain
    // it to keep it.
    node->autorelease();
    return node;
}

// Builds the whole layout once: gather the resources of the mode's active tiles, sort them, fill
// rows from the left, then stack the rows. Later changes touch only the badges and the shading,
// never the layout. Without a village, ruleset or config the list stays empty and the node
// succeeds with size zero.
bool VillageInventoryInfoNode::PseudoBackpack::init(VillageDefinition* village, BoardMode mode) {
    if (!engine::Node::init()) return false;
    mpVillageDefinition = village;
    meBoardMode = mode;
    Config* config = Config::GetInstance();
    GameRuleset* ruleset = village ? village->GetGameRuleset() : nullptr;
    std::vector<ResourceDefinition*> resources;
    if (ruleset && config)
        for (const auto& [id, tile] : ruleset->GetActivePuzzleDefinitionsForMode(mode))
            if (ResourceDefinition* resource = tile ? config->GetResourceDefinition(tile->GetResource()) : nullptr)
                resources.push_back(resource);
    // The sort is stable, so resources with an equal miOrder keep the order in which the ruleset
    // listed their tiles.
    std::stable_sort(resources.begin(), resources.end(),
                     [](const ResourceDefinition* a, const ResourceDefinition* b) { return a->miOrder < b->miOrder; });

    std::vector<engine::Node*> rows;
    engine::Node* row = nullptr;
    float rowWidth = 0.f, rowHeight = 0.f, width = 0.f, height = 0.f;
    int inRow = 0;
    for (ResourceDefinition* resource : resources) {
        // A row is created only when a resource needs one, so exactly five resources leave no
        // empty second row.
        if (!row) {
            row = engine::Node::create();
            addChild(row, 2);
            rows.push_back(row);
            rowWidth = rowHeight = 0.f;
            inRow = 0;
        }
        engine::Node* counter = CreateResourceCounter(resource);
        row->addChild(counter);
        // The config needs no check here, because the list has entries only when it was found. A
        // resource whose tile the config does not know is still drawn, but stays out of the map
        // and so gets no touches, value changes or unlocking.
        if (PuzzleDefinition* tile = config->GetGlobalPuzzleDefinition(resource->GetMyPuzzleID()))
            mmCounters.emplace(tile, counter);
        const engine::Size size = counter->getContentSize();
        counter->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        rowHeight = std::max(rowHeight, size.height);
        // rowWidth is the left edge of the next counter, and half the width is added because the
        // anchor is the centre. With counters 50 wide the centres fall at 25, 88, 151, 214 and
        // 277.
        counter->setPosition(rowWidth + size.width / 2.f, rowHeight / 2.f);
        rowWidth += size.width;
        width = std::max(width, rowWidth);
        // The gap is added only while the row has room for more, so a full row of counters 50 wide
        // measures 5 * 50 + 4 * 13 = 302.
        if (++inRow < kRowLength) {
            rowWidth += kGap;
            width = std::max(width, rowWidth);
        } else {
            row->setContentSize(engine::Size(rowWidth, rowHeight));
            row->setAnchorPoint(engine::Vec2::ZERO);
            height += rowHeight;
            // Clearing the pointer makes the next resource open a new row, and also keeps the
            // block after the loop from adding this row's height twice.
            row = nullptr;
        }
    }
    // A last row with fewer than five counters never reached the closing branch, so it gets its
    // size and its share of the height here.
    if (row) {
        row->setContentSize(engine::Size(rowWidth, rowHeight));
        row->setAnchorPoint(engine::Vec2::ZERO);
        height += rowHeight;
    }
    setContentSize(engine::Size(width, height));
    // The y axis points up, so the first row can be placed only once the total height is known.
    // Two rows 60 high give a height of 120, with the first row at y = 60 and the second at 0.
    float top = height;
    for (engine::Node* each : rows) {
        top -= each->getContentSize().height;
        each->setPosition(0.f, top);
    }
    return true;
}

// Returns a node in every case, empty for a null resource, and leaves attaching it to the caller.
// Icon and badge carry fixed tags, by which the unlock and value methods find them again.
engine::Node* VillageInventoryInfoNode::PseudoBackpack::CreateResourceCounter(ResourceDefinition* resource) {
    auto* node = engine::Node::create();
    if (!resource) return node;
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(resource->msIconName);
    if (icon) {
        icon->setScale(kBackpackIconScale);
        // Scaling a sprite leaves its content size unchanged, so the node takes the scaled size
        // explicitly. An icon 100 wide gives a node 52 wide, and the row layout and the touch test
        // both rely on that size.
        const engine::Size size(icon->getContentSize().width * kBackpackIconScale,
                                icon->getContentSize().height * kBackpackIconScale);
        node->setContentSize(size);
        icon->setPosition(size.width / 2.f, size.height / 2.f);
        node->addChild(icon, 0, kIconTag);
    }
    const int quantity = mpVillageDefinition ? mpVillageDefinition->GetResourceQuantity(resource->miResourceID) : 0;
    SRCounter* badge = SRCounter::create(quantity, SRCounter::kCounterBackgroundPlain);
    if (badge) {
        badge->setScale(kBackpackBadgeScale);
        // The badge also reports its unscaled size, hence the factor. For a node 52 wide and a
        // badge 40 wide, x is 52 - 24 - 3 = 25.
        badge->setPosition(node->getContentSize().width - badge->getContentSize().width * kBackpackBadgeScale - 3.f,
                           0.f);
        node->addChild(badge, 1, kBadgeTag);
    }
    Profile* profile = Profile::GetInstance();
    // Without a profile the resource counts as locked. The badge is hidden rather than left out,
    // so that unlocking only has to show it.
    if (!profile || !profile->IsResourceUnlocked(resource->miResourceID)) {
        if (icon) icon->SetIsShaded(true);
        if (badge) badge->setVisible(false);
    }
    return node;
}

// The map is keyed by tile, so the id is resolved first to its resource and then to the tile that
// resource names. A gap at any step gives null.
engine::Node* VillageInventoryInfoNode::PseudoBackpack::GetResourceCounterByResourceID(int resourceId) const {
    Config* config = Config::GetInstance();
    ResourceDefinition* resource = config ? config->GetResourceDefinition(resourceId) : nullptr;
    PuzzleDefinition* tile = resource ? config->GetGlobalPuzzleDefinition(resource->GetMyPuzzleID()) : nullptr;
    auto found = tile ? mmCounters.find(tile) : mmCounters.end();
    return found == mmCounters.end() ? nullptr : found->second;
}

engine::Vec2 VillageInventoryInfoNode::PseudoBackpack::GetResourceWorldPosition(int resourceId) const {
    engine::Node* counter = GetResourceCounterByResourceID(resourceId);
    if (!counter || !counter->getParent()) return engine::Vec2::ZERO;
    // The counter's position is relative to its row, so the row does the conversion. With the
    // centre anchor set during layout, the result is the middle of the counter.
    return counter->getParent()->convertToWorldSpace(counter->getPosition());
}

// Finds the tile by testing the point against each counter's box. Locked resources are returned
// too, so a caller that cares must check the lock itself. A point in a gap between counters gives
// null.
PuzzleDefinition* VillageInventoryInfoNode::PseudoBackpack::GetPuzzleRelatedToTouchedResource(
    const engine::Vec2& worldPoint) const {
    for (const auto& [tile, counter] : mmCounters) {
        if (!counter->getParent()) continue;
        // The bounding box is in the row's coordinates, and rows differ in position, so the point
        // is converted anew for each counter.
        const engine::Vec2 local = counter->getParent()->convertToNodeSpace(worldPoint);
        if (counter->getBoundingBox().containsPoint(local)) return tile;
    }
    return nullptr;
}

// Undoes the locked look made at creation. A tile without a counter here is ignored. The quantity
// is not read again, so the badge shows the last value it was given.
void VillageInventoryInfoNode::PseudoBackpack::HandlePuzzleUnlocked(PuzzleDefinition* tile) {
    auto found = mmCounters.find(tile);
    if (found == mmCounters.end()) return;
    if (auto* icon = dynamic_cast<engine::Sprite*>(found->second->getChildByTag(kIconTag))) icon->SetIsShaded(false);
    if (engine::Node* badge = found->second->getChildByTag(kBadgeTag)) badge->setVisible(true);
}

// The value is the new total, not a difference. It also reaches the hidden badge of a locked
// resource, so the number is in place when the badge is shown.
void VillageInventoryInfoNode::PseudoBackpack::SetCounterValue(PuzzleDefinition* tile, int value) {
    auto found = mmCounters.find(tile);
    if (found == mmCounters.end()) return;
    if (auto* badge = dynamic_cast<SRCounter*>(found->second->getChildByTag(kBadgeTag)))
        badge->SetValueWithAnimation(value, SRCounter::kAnimationPop, SRCounter::kCounterBackgroundPlain);
}

// ---- a resource's chain counter ------------------------------------------------------------------

VillageInventoryInfoNode::ResourceCounter* VillageInventoryInfoNode::ResourceCounter::create(
    const std::string& iconName) {
    auto* node = new ResourceCounter();
    if (!node->init(iconName)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool VillageInventoryInfoNode::ResourceCounter::init(const std::string& iconName) {
    if (!engine::Node::init()) return false;
    msIconName = iconName;
    mpLabel = CounterLabel();
    mpFrame = engine::Sprite::createWithSpriteFrameName("progress_bar_01.png");
    // An empty sprite stands in for a missing image, because the code below and Resize use the
    // frame and the icon without a null check. Bars, label and badge may stay null and are checked
    // instead.
    if (!mpFrame) mpFrame = engine::Sprite::create();
    addChild(mpFrame, 2);
    mpShadedBar = Bar("progress_bar_02.png", kShadedBarOpacity);
    mpMainBar = Bar("progress_bar_02.png", 255);
    // Within the frame the faint bar lies lowest, the full bar covers it and the label is on top.
    // As children of the frame they also take on its scale.
    if (mpShadedBar) mpFrame->addChild(mpShadedBar, 0);
    if (mpMainBar) mpFrame->addChild(mpMainBar, 1);
    if (mpLabel) mpFrame->addChild(mpLabel, 2);
    mpIcon = engine::Sprite::createWithSpriteFrameName(iconName);
    if (!mpIcon) mpIcon = engine::Sprite::create();
    addChild(mpIcon, 0);
    mpBadge = SRCounter::create(0, SRCounter::kCounterBackgroundPlain);
    if (mpBadge) {
        // Anchored at its lower right corner, so Resize can set it straight onto the icon's lower
        // right corner.
        mpBadge->setAnchorPoint(engine::Vec2(1.f, 0.f));
        addChild(mpBadge, 3);
    }
    return true;
}

// The icon fills 90 percent of the counter's height, but its scale never exceeds 0.8. At a height
// of 128, an icon 160 high gets 0.72, and one 100 high would get 1.152 and is held to 0.8. It
// depends on the size stored by Resize: before that, an icon with a height gets 0.
float VillageInventoryInfoNode::ResourceCounter::GetResourceIconOriginalScale() const {
    const float height = mpIcon ? mpIcon->getContentSize().height : 0.f;
    return height > 0.f ? std::min(0.9f * mSize.height / height, 0.8f) : 0.8f;
}

void VillageInventoryInfoNode::ResourceCounter::Resize(const engine::Size& size) {
    // All child positions are set below this check, so a new counter needs one call with a size
    // other than zero before it is laid out.
    if (size == mSize) return;
    mSize = size;
    setContentSize(size);
    const engine::Size frame = mpFrame->getContentSize();
    // The frame is only ever squeezed, never stretched: 80 high in a space of 60 gives 0.75, while
    // 40 high stays at 1.
    const float f = frame.height > 0.f ? std::min(size.height / frame.height, 1.f) : 1.f;
    mpFrame->setScaleY(f);
    // The label already inherits the frame's vertical squeeze, so the same factor on its width
    // keeps the letters in proportion.
    if (mpLabel) mpLabel->setScaleX(f);
    // The frame keeps its full width, and adding half of it puts its left edge at x = 28.
    mpFrame->setPosition(frame.width / 2.f + 28.f, size.height / 2.f);
    // Children of the frame are placed in its own unscaled coordinates, so the centre is taken
    // without the factor.
    const engine::Vec2 centre(frame.width / 2.f, frame.height / 2.f);
    for (engine::Node* inFrame : {static_cast<engine::Node*>(mpShadedBar), static_cast<engine::Node*>(mpMainBar),
                                  static_cast<engine::Node*>(mpLabel)})
        if (inFrame) inFrame->setPosition(centre);
    const float s = GetResourceIconOriginalScale();
    mpIcon->setScale(s);
    const engine::Size icon = mpIcon->getContentSize();
    mpIcon->setPosition(mpFrame->getPositionX() + frame.width / 2.f + icon.width / 2.f * getScale(),
                        mpFrame->getPositionY());
    if (mpBadge)
        mpBadge->setPosition(mpIcon->getPositionX() + icon.width / 2.f * s,
                             mpIcon->getPositionY() - icon.height / 2.f * s);
}

void VillageInventoryInfoNode::ResourceCounter::SetCounter(int a, int b) {
    if (mpLabel) mpLabel->setString(Fraction(a, b));
}

void VillageInventoryInfoNode::ResourceCounter::SetResourceCount(int count) {
    if (mpBadge) mpBadge->SetValue(count, SRCounter::kCounterBackgroundPlain);
}

void VillageInventoryInfoNode::ResourceCounter::SetMainBarPercentage(float percent) {
    if (mpMainBar) mpMainBar->setPercentage(percent);
}

void VillageInventoryInfoNode::ResourceCounter::SetShadedBarPercentage(float percent) {
    if (mpShadedBar) mpShadedBar->setPercentage(percent);
}

// The label and the faint bar follow the projected tiles, the full bar the collected ones. With 2
// collected, 5 projected and 8 tiles per resource, the label reads 5/8 and the bars stand at 25
// and 62.5 percent, so the faint bar shows between the two.
void VillageInventoryInfoNode::ResourceCounter::RefreshAllValues(const ResourceCounterValues& values,
                                                                 int tilesPerResource) {
    SetCounter(values.projected, tilesPerResource);
    SetResourceCount(values.resources);
    SetMainBarPercentage(Percent(values.collected, tilesPerResource));
    SetShadedBarPercentage(Percent(values.projected, tilesPerResource));
}

// ---- the next-tile counter -----------------------------------------------------------------------

VillageInventoryInfoNode::NextPuzzleCounter* VillageInventoryInfoNode::NextPuzzleCounter::create(
    const std::string& tileIcon, const std::string& nextIcon) {
    auto* node = new NextPuzzleCounter();
    if (!node->init(tileIcon, nextIcon)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool VillageInventoryInfoNode::NextPuzzleCounter::init(const std::string& tileIcon, const std::string& nextIcon) {
    if (!engine::Node::init()) return false;
    msTileIcon = tileIcon;
    msNextIcon = nextIcon;
    mpTileIcon = engine::Sprite::createWithSpriteFrameName(tileIcon);
    if (!mpTileIcon) mpTileIcon = engine::Sprite::create();
    // The two icons are anchored at their outer edges, so whatever their width they extend inward
    // from the positions set in Resize.
    mpTileIcon->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    addChild(mpTileIcon, 0);
    mpNextIcon = engine::Sprite::createWithSpriteFrameName(nextIcon);
    if (!mpNextIcon) mpNextIcon = engine::Sprite::create();
    mpNextIcon->setAnchorPoint(engine::Vec2(1.f, 0.5f));
    addChild(mpNextIcon, 0);
    mpBadge = SRCounter::create(0, SRCounter::kCounterBackgroundPlain);
    if (mpBadge) {
        mpBadge->setAnchorPoint(engine::Vec2(1.f, 0.f));
        // Hidden until a refresh reports a made tile, so no zero is shown at the start.
        mpBadge->setVisible(false);
        addChild(mpBadge, 1);
    }
    mpFrame = engine::Sprite::createWithSpriteFrameName("progress_bar_05.png");
    if (!mpFrame) mpFrame = engine::Sprite::create();
    addChild(mpFrame, 1);
    mpShadedBar = Bar("progress_bar_07.png", kShadedBarOpacity);
    mpMainBar = Bar("progress_bar_07.png", 255);
    mpLabel = CounterLabel();
    if (mpShadedBar) mpFrame->addChild(mpShadedBar, 0);
    if (mpMainBar) mpFrame->addChild(mpMainBar, 1);
    if (mpLabel) mpFrame->addChild(mpLabel, 2);
    return true;
}

// Places everything from the given size, and must run once before the counter is shown properly.
// Repeating the same size does nothing.
void VillageInventoryInfoNode::NextPuzzleCounter::Resize(const engine::Size& size) {
    if (size == mSize) return;
    mSize = size;
    setContentSize(size);
    constexpr float kIconScale = 0.76f;
    mpTileIcon->setScale(kIconScale);
    mpTileIcon->setPosition(42.f, mpTileIcon->getContentSize().height / 2.f + 9.f);
    mpNextIcon->setScale(kIconScale);
    mpNextIcon->setPosition(size.width - 24.f, mpNextIcon->getContentSize().height / 2.f + 9.f);
    if (mpBadge) {
        const engine::Vec2 anchor = mpNextIcon->getAnchorPoint();
        mpBadge->setPosition(mpNextIcon->getPosition() + engine::Vec2((1.f - anchor.x) * size.width * kIconScale,
                                                                      (0.f - anchor.y) * size.height * kIconScale));
    }
    mpFrame->setScale(0.82f);
    // Centres the bar between the outer edges of the two icons. At a width of 400 those are 42 and
    // 376, which puts the centre at 209.
    mpFrame->setPosition((mpTileIcon->getPositionX() + mpNextIcon->getPositionX()) / 2.f, size.height / 2.f);
    const engine::Size frame = mpFrame->getContentSize();
    const engine::Vec2 centre(frame.width / 2.f, frame.height / 2.f);
    for (engine::Node* inFrame : {static_cast<engine::Node*>(mpShadedBar), static_cast<engine::Node*>(mpMainBar),
                                  static_cast<engine::Node*>(mpLabel)})
        if (inFrame) inFrame->setPosition(centre);
}

// Writes the complete state each time, so values set back to zero empty both bars and hide the
// badge again. With a target of 0 the label still shows the projected count over 0.
void VillageInventoryInfoNode::NextPuzzleCounter::RefreshAllValues(const NextPuzzleCounterValues& values, int target) {
    if (mpLabel) mpLabel->setString(Fraction(values.projected, target));
    if (mpShadedBar) mpShadedBar->setPercentage(Percent(values.projected, target));
    if (mpMainBar) mpMainBar->setPercentage(Percent(values.collected, target));
    if (mpBadge) {
        mpBadge->SetValue(values.made, SRCounter::kCounterBackgroundPlain);
        mpBadge->setVisible(values.made > 0);
    }
}
