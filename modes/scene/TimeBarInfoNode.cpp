/*
 * Shows short notices one at a time, each as a panel that slides into place. Both entry points
 * append an element to the queue and call ShowNext, which does nothing while a bubble is up. The
 * element on screen stays at the front of the queue until ResetNode deletes it and starts the
 * following one. A free-moves bubble ends its own action sequence with that reset, while a
 * next-tile bubble waits for RemoveNextPuzzleInfo. The node owns the queued elements and frees
 * those left over when it is destroyed.
 */
#include "modes/scene/TimeBarInfoNode.h"

#include <string>

#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/SRScale9Node.h"

namespace {

const engine::Color3B kTextColour(97, 62, 37);
const engine::Color3B kCountColour(85, 125, 5);
constexpr float kRowHeight = 35.f;
constexpr float kTileScale = 0.28f;

// Adds nothing when no label can be made, so the row holds no null entries; RebuildContent
// dereferences its children without a check.
void AddLabel(std::vector<engine::Node*>& row, const std::string& text, FontConfigType font,
              const engine::Color3B& colour) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel(text, font) : nullptr;
    if (!label) return;
    label->setColor(colour);
    row.push_back(label);
}

// Without a localisation manager the key itself becomes the text.
std::string Text(const char* key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : std::string(key);
}

// The definition must not be null; both callers in RebuildContent test it first.
void AddTile(std::vector<engine::Node*>& row, const PuzzleDefinition* definition) {
    engine::Sprite* sprite = definition->CreateThisPuzzleSprite(false, false, false);
    if (!sprite) return;
    sprite->setScale(kTileScale);
    row.push_back(sprite);
}

}  // namespace

// The returned node is autoreleased, so the caller has to add it to a parent or retain it to keep
// it.
TimeBarInfoNode* TimeBarInfoNode::create() {
    auto* node = new TimeBarInfoNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

TimeBarInfoNode::~TimeBarInfoNode() {
    for (TimeBarInfoQueElement* element : mvQueue) delete element;
}

void TimeBarInfoNode::ShowFreeMove(const std::map<PUZZLE_ID, int>& freeMoves) {
    mvQueue.push_back(new TimeBarInfoQueElement{true, freeMoves});
    ShowNext();
}

void TimeBarInfoNode::ShowNextPuzzle(PUZZLE_ID kind) {
    mvQueue.push_back(new TimeBarInfoQueElement{false, {{kind, 0}}});
    ShowNext();
}

void TimeBarInfoNode::ShowNext() {
    if (mbShowing || mvQueue.empty()) return;
    TimeBarInfoQueElement* element = mvQueue.front();
    engine::Node* content = RebuildContent(element);
    SRScale9Node* bubble = RebuildBackground(element, content);
    // Without a panel mbShowing stays false and the element keeps its place at the front, so the
    // next call tries the same element again.
    if (!bubble) return;
    mpCurrentBubble = bubble;
    // The bubble starts at half its height and slides to y 0: a panel 70 high starts at 35.
    // RemoveNextPuzzleInfo uses the same distance to slide it back.
    const float hidden = bubble->getContentSize().height / 2.f;
    bubble->setAnchorPoint(engine::Vec2(0.5f, 0.25f));
    addChild(bubble);
    bubble->setPosition(0.f, hidden);
    mbShowing = true;
    auto* slideIn = engine::EaseSineOut::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0.f, 0.f)));
    // A next-tile bubble gets no reset of its own and so holds up the queue until it is hidden. A
    // free-moves bubble takes 0.2 + 1.0 + 0.2 = 1.4 seconds before the queue moves on.
    if (!element->mbFreeMove) {
        bubble->runAction(slideIn);
        return;
    }
    bubble->runAction(engine::Sequence::create(
        slideIn, engine::DelayTime::create(kFreeMoveHoldSeconds),
        engine::EaseSineIn::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0.f, hidden))),
        engine::CallFunc::create([this] { ResetNode(); })));
}

void TimeBarInfoNode::ResetNode() {
    // Must be false before ShowNext is called below, which otherwise returns at once.
    mbShowing = false;
    // The bubble's own sequence may be the caller: let it finish before the bubble goes.
    if (mpCurrentBubble) mpCurrentBubble->retain();
    engine::Node* bubble = mpCurrentBubble;
    removeAllChildrenWithCleanup(true);
    mpCurrentBubble = nullptr;
    // The front element is the one that was on screen; it goes before ShowNext looks at the queue,
    // or the same notice would come up again.
    if (!mvQueue.empty()) {
        delete mvQueue.front();
        mvQueue.erase(mvQueue.begin());
    }
    if (bubble) bubble->autorelease();
    ShowNext();
}

void TimeBarInfoNode::RemoveNextPuzzleInfo() {
    if (!mbShowing || !mpCurrentBubble || mvQueue.empty() || mvQueue.front()->mbFreeMove) return;
    const float hidden = mpCurrentBubble->getContentSize().height / 2.f;
    // Stops a slide-in that may still be running, so that two moves do not pull at the bubble. A
    // repeated call also drops the earlier slide-out with its pending reset, so the queue loses
    // one element and not two.
    mpCurrentBubble->stopAllActions();
    mpCurrentBubble->runAction(engine::Sequence::create(
        engine::EaseSineIn::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0.f, hidden))),
        engine::CallFunc::create([this] { ResetNode(); })));
}

engine::Node* TimeBarInfoNode::RebuildContent(const TimeBarInfoQueElement* element) const {
    if (!element) return nullptr;
    Config* config = Config::GetInstance();
    std::vector<engine::Node*> row;
    if (element->mbFreeMove) {
        AddLabel(row, Text("free_move_txt"), kFontConfigBold20, kTextColour);
        // The map gives the tiles in ascending id order. A count of -1 adds the picture alone; any
        // other count adds the two text parts with the number between them.
        for (const auto& [id, count] : element->mmPuzzles) {
            const PuzzleDefinition* definition = config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
            if (!definition) continue;
            AddTile(row, definition);
            if (count == -1) continue;
            AddLabel(row, Text("free_move_left1"), kFontConfigBold20, kTextColour);
            AddLabel(row, std::to_string(count), kFontConfigBold24, kCountColour);
            AddLabel(row, Text("free_move_left2"), kFontConfigBold20, kTextColour);
        }
    } else {
        AddLabel(row, Text("next_puzzle"), kFontConfigBold20, kTextColour);
        if (!element->mmPuzzles.empty())
            if (const PuzzleDefinition* definition =
                    config ? config->GetGlobalPuzzleDefinition(element->mmPuzzles.begin()->first) : nullptr)
                AddTile(row, definition);
    }
    engine::Node* content = engine::Node::create();
    float x = 0.f;
    for (engine::Node* child : row) {
        child->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        child->setPosition(x, kRowHeight / 2.f);
        content->addChild(child);
        // Scaling leaves the content size unchanged, so the width is multiplied by the scale: a
        // tile picture 100 wide advances x by 28.
        x += child->getContentSize().width * child->getScaleX();
    }
    // RebuildBackground reads this width to size the panel, so it has to be set by hand after the
    // row is laid out.
    content->setContentSize(engine::Size(x, kRowHeight));
    content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return content;
}

SRScale9Node* TimeBarInfoNode::RebuildBackground(const TimeBarInfoQueElement* element, engine::Node* content) const {
    if (!element) return nullptr;
    // The panel is 20 wider than the row, so a row of 180 gives a panel of 200 by 70.
    const float width = content ? content->getContentSize().width : 0.f;
    SRScale9Node* panel = SRScale9Node::create(
        "bonustime_tooltip_01.png", "bonustime_tooltip_05.png", "bonustime_tooltip_03.png", "bonustime_tooltip_02.png",
        "bonustime_tooltip_06.png", "bonustime_tooltip_04.png", engine::Size(width + 20.f, 70.f));
    if (!panel) return nullptr;
    if (content) {
        const engine::Size size = panel->getContentSize();
        content->setPosition(size.width * panel->getScaleX() / 2.f, size.height * 0.3f);
        panel->addChild(content, 1);
    }
    return panel;
}
