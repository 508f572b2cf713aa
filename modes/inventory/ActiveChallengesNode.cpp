// The info node's active-challenges view.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/Puzzle.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeRepresentationNode.h"
#include "challenges/NoChallengesTextField.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "modes/inventory/VillageInventoryInfoNode.h"
#include "ui/popups/PopupFrame.h"

namespace {

using Node = VillageInventoryInfoNode::ActiveChallengesNode;

constexpr int kFinished = 3;
constexpr ChallengeMode kRoyalQuest = 4;
constexpr float kSwapSeconds = 0.25f;
constexpr float kReloadDelay = 1.f;
// The info panel's dark bottom row ends this high in the node (the node stands 4 above it): the
// light swap hint reads on it, the dark progress text on the pale middle above it.
constexpr float kFooterBandTop = 22.f;

// The index counts from 0 and the label from 1, so index 0 of 3 reads "1/3".
std::string Page(int index, int count) {
    char text[32];
    std::snprintf(text, sizeof text, "%i/%i", index + 1, count);
    return text;
}

}  // namespace

Node* Node::create(int mode, const engine::Size& size, int villageId) {
    auto* node = new ActiveChallengesNode();
    if (!node->init(mode, size, villageId)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// Size, mode and village id are stored before Reset, which reads all three while it fetches the
// challenges and lays out the view.
bool Node::init(int mode, const engine::Size& size, int villageId) {
    if (!engine::Node::init()) return false;
    meMode = mode;
    miVillageId = villageId;
    mSize = size;
    setContentSize(size);
    Reset(0, true);
    return true;
}

// Rebuilds the whole view from nothing. With reload the challenge list is fetched again from the
// manager; without it the stored list stays and only the shown index changes, which is how the
// tile handlers jump to a challenge.
void Node::Reset(int index, bool reload) {
    // Every member pointer below refers to a child removed here, so they are all nulled before
    // anything is rebuilt. Clearing mbSwapping belongs to this too: the slide that would have
    // cleared it goes with its view, and a flag left set would block later swaps.
    removeAllChildrenWithCleanup(true);
    mpContainer = nullptr;
    mpView = mpIncomingView = nullptr;
    mpNoChallenges = nullptr;
    mpPageLabel = mpHintLabel = mpProgressLabel = nullptr;
    mbSwapping = false;
    miIndex = index;
    if (reload) {
        mvChallenges.clear();
        const ChallengeManager* manager = ChallengeManager::GetInstance();
        if (const auto* active = manager ? manager->GetActiveChallenges(meMode, miVillageId) : nullptr)
            for (ChallengeDefinition* challenge : *active)
                if (challenge && challenge->miState != kFinished) mvChallenges.push_back(challenge);
    }
    // A reload has already dropped finished challenges, but a stored list can hold ones that
    // finished since it was fetched. When all of them have finished, or the index lies outside the
    // list, the empty view is shown instead.
    bool open = false;
    for (const ChallengeDefinition* challenge : mvChallenges) open = open || challenge->miState != kFinished;
    if (open && miIndex >= 0 && miIndex < static_cast<int>(mvChallenges.size()))
        initWhenHaveChallenges();
    else
        initWhenDontHaveChallenges();
}

// The index is not checked here; callers pass one that lies inside mvChallenges.
ChallengeRepresentationNode* Node::CreateView(int index) const {
    return ChallengeRepresentationNode::create(mvChallenges[index], mSize.width, -1, true);
}

// The share is rounded up, so any progress shows at least 1%: 1 of 3 gives 34%, 1 of 1000 gives
// 1%. Multiplying by 100.0 keeps the division in floating point.
std::string Node::RoyalQuestProgressText(int progress, int objectiveCount) {
    // An objective of 0 (or less) shows nothing done rather than dividing by it.
    const int percent = objectiveCount > 0 ? static_cast<int>(std::ceil(100.0 * progress / objectiveCount)) : 0;
    char text[160];
    std::snprintf(text, sizeof text, "%s %i%%", popupframe::Text("sq_collected").c_str(), percent);
    return text;
}

std::string Node::ProgressText(const ChallengeDefinition* challenge) const {
    const ChallengeManager* manager = ChallengeManager::GetInstance();
    const int progress = manager ? manager->GetCurrentlyPlayerRoyalQuestRelativeProgress() : 0;
    return RoyalQuestProgressText(progress, challenge->miObjectiveCount);
}

// Expects miIndex to be a valid index, as Reset has checked. If the view can't be created the node
// stays blank with mpView null, and the touch and tile handlers do nothing in that state.
void Node::initWhenHaveChallenges() {
    mpView = CreateView(miIndex);
    if (!mpView) return;
    const engine::Size view = mpView->getContentSize();
    // The clip has exactly the size of the view, so during a swap the incoming view is hidden
    // until it slides in and the outgoing one disappears at the edge.
    engine::DrawNode* stencil = engine::DrawNode::create();
    stencil->drawSolidRect(engine::Vec2(0.f, 0.f), engine::Vec2(view.width, view.height),
                           engine::Color4F(1.f, 1.f, 1.f, 1.f));
    mpContainer = engine::ClippingNode::create(stencil);
    mpContainer->addChild(mpView);
    const int count = static_cast<int>(mvChallenges.size());
    // A single challenge has nothing to swap to, so it gets neither page number nor hint.
    if (count >= 2) {
        mpPageLabel = popupframe::CreateText(Page(miIndex, count), kFontConfigBold20, engine::TextHAlignment::CENTER,
                                             engine::Color3B(128, 101, 82));
        mpHintLabel = popupframe::CreateText(popupframe::Text("info_swap"), kFontConfigRegular18,
                                             engine::TextHAlignment::CENTER, engine::Color3B(186, 170, 155));
    }
    const ChallengeDefinition* challenge = mvChallenges[miIndex];
    if (challenge->meChallengeMode == kRoyalQuest)
        mpProgressLabel = popupframe::CreateText(ProgressText(challenge), kFontConfigRegular18,
                                                 engine::TextHAlignment::CENTER, engine::Color3B(97, 62, 34));
    // Puts the view against the top of the node; what is left below it, containerY high, holds the
    // labels.
    const float containerY = mSize.height - view.height;
    mpContainer->setPosition(0.f, containerY);
    addChild(mpContainer);
    if (mpHintLabel) {
        mpHintLabel->setPosition(mSize.width / 2.f, kFooterBandTop / 2.f - 2.f);
        addChild(mpHintLabel);
    }
    if (mpProgressLabel) {
        // Right-aligned 12 from the edge, and centred in height between the footer band and the
        // lower edge of the view: with containerY at 60 the text sits at 41.
        mpProgressLabel->setPosition(mSize.width - 12.f - mpProgressLabel->getContentSize().width / 2.f,
                                     std::max(containerY / 2.f - 2.f, (kFooterBandTop + containerY) / 2.f));
        addChild(mpProgressLabel);
    }
    if (mpPageLabel) {
        const engine::Size page = mpPageLabel->getContentSize();
        mpPageLabel->setPosition(mSize.width - 6.f - page.width / 2.f, page.height / 2.f + 2.f);
        addChild(mpPageLabel);
    }
}

void Node::initWhenDontHaveChallenges() {
    // The text field hangs from its top left corner, while the hint below stands on its bottom
    // left corner, so the two keep to opposite ends of the node whatever its height.
    mpNoChallenges = NoChallengesTextField::create(engine::Size(mSize.width, 90.f));
    if (mpNoChallenges) {
        mpNoChallenges->setAnchorPoint(engine::Vec2(0.f, 1.f));
        mpNoChallenges->setPosition(13.f, mSize.height + 9.f);
        addChild(mpNoChallenges);
    }
    mpHintLabel = popupframe::CreateText(popupframe::Text("info_missions_t2"), kFontConfigRegular20,
                                         engine::TextHAlignment::LEFT, engine::Color3B(183, 167, 152));
    if (mpHintLabel) {
        mpHintLabel->setAnchorPoint(engine::Vec2(0.f, 0.f));
        mpHintLabel->setPosition(13.f, 1.f);
        addChild(mpHintLabel);
    }
}

// Slides the next challenge in from the right while the current one leaves to the left. Ignored
// during a running slide or with fewer than two challenges.
void Node::SwapChallenges() {
    const int count = static_cast<int>(mvChallenges.size());
    if (mbSwapping || count < 2 || !mpView || !mpContainer) return;
    // Wraps around at the end: of 3 challenges, index 2 is followed by index 0.
    const int next = (miIndex + 1) % count;
    ChallengeRepresentationNode* incoming = CreateView(next);
    if (!incoming) return;
    incoming->setPosition(mpView->getPositionX() + mpView->getContentSize().width, mpView->getPositionY());
    mpContainer->addChild(incoming);
    const engine::Vec2 by(-mSize.width, 0.f);
    // The outgoing view removes itself from the container once it has left; no member refers to it
    // by then, since mpView already points to the incoming one.
    mpView->runAction(engine::Sequence::create(
        {engine::EaseSineOut::create(engine::MoveBy::create(kSwapSeconds, by)), engine::RemoveSelf::create()}));
    incoming->runAction(engine::Sequence::create(
        {engine::EaseSineOut::create(engine::MoveBy::create(kSwapSeconds, by)), engine::CallFunc::create([this] {
             mbSwapping = false;
             mpIncomingView = nullptr;
         })}));
    // Index and view change at the start of the slide, not at its end, so counter updates and icon
    // positions asked for meanwhile refer to the incoming challenge.
    miIndex = next;
    mpView = incoming;
    mpIncomingView = incoming;
    if (mpPageLabel) mpPageLabel->setString(Page(next, count));
    mbSwapping = true;
}

void Node::HandleTouch(const engine::Vec2& point) {
    engine::Node* parent = getParent();
    // The bounding box is expressed in the parent's space, so the world point has to be converted
    // there and not into this node's own space.
    const engine::Vec2 local = parent ? parent->convertToNodeSpace(point) : point;
    if (getBoundingBox().containsPoint(local)) SwapChallenges();
}

// Returns the list size, not -1, when the tile is null or belongs to no challenge; callers test
// against the size. If two challenges want the same tile, the first one wins.
int Node::GetChallengeIndexByPuzzleDef(const PuzzleDefinition* tile) const {
    const int count = static_cast<int>(mvChallenges.size());
    if (!tile) return count;
    for (int i = 0; i < count; ++i)
        if (mvChallenges[i]->miObjectiveID == tile->GetPuzzleID()) return i;
    return count;
}

void Node::HandlePuzzleChained(const PuzzleDefinition* tile) {
    if (!mpView || !tile) return;
    const int index = GetChallengeIndexByPuzzleDef(tile);
    // Switches at once without a slide, and ends any slide in progress. A tile of the challenge
    // already on view changes nothing, which avoids a rebuild for every chained tile.
    if (index < static_cast<int>(mvChallenges.size()) && index != miIndex) Reset(index, false);
}

void Node::HandlePuzzlesCollected(const std::vector<Puzzle*>& tiles) {
    if (!mpView) return;
    for (Puzzle* puzzle : tiles) {
        const PuzzleDefinition* kind = puzzle ? puzzle->GetDefinition() : nullptr;
        if (!kind) continue;
        const int index = GetChallengeIndexByPuzzleDef(kind);
        // Tiles of the shown challenge are passed over, so a later tile in the batch can still
        // switch the view. The first tile belonging to another challenge decides, and the rest are
        // not looked at.
        if (index < static_cast<int>(mvChallenges.size()) && index != miIndex) {
            Reset(index, false);
            return;
        }
    }
}

void Node::HandleChallengeCompleted(ChallengeDefinition*) {
    // Completions within a second of each other give one reload.
    stopActionByTag(kReloadTag);
    // The wait runs on this node and not on a child, so a Reset in the meantime doesn't cancel it.
    // The reload starts again at index 0 because the old index may no longer fit the new list.
    engine::Action* wait = engine::Sequence::create(
        {engine::DelayTime::create(kReloadDelay), engine::CallFunc::create([this] { Reset(0, true); })});
    wait->setTag(kReloadTag);
    runAction(wait);
}

// Refreshes texts in place, without rebuilding the view; the progress label is touched only while
// the shown challenge is of the kRoyalQuest mode.
void Node::UpdateActiveChallengesDescriptions() {
    if (mpView) mpView->UpdateCountersValues();
    if (mpProgressLabel && miIndex >= 0 && miIndex < static_cast<int>(mvChallenges.size()) &&
        mvChallenges[miIndex]->meChallengeMode == kRoyalQuest)
        mpProgressLabel->setString(ProgressText(mvChallenges[miIndex]));
}

// Gives the icon's world position if the shown challenge wants this resource, and (0, 0) if it
// doesn't or nothing is shown. Callers have to treat (0, 0) as no target.
engine::Vec2 Node::GetResourceWorldPosition(int resourceId) const {
    if (!mpView || miIndex < 0 || miIndex >= static_cast<int>(mvChallenges.size())) return engine::Vec2(0.f, 0.f);
    const ChallengeDefinition* challenge = mvChallenges[miIndex];
    // An objective id of -1 names no particular tile, so any resource is accepted.
    if (challenge->miObjectiveID == -1) return mpView->GetIconWorldPosition();
    const Config* config = Config::GetInstance();
    const PuzzleDefinition* tile = config ? config->GetGlobalPuzzleDefinition(challenge->miObjectiveID) : nullptr;
    if (tile && tile->GetResource() == resourceId) return mpView->GetIconWorldPosition();
    return engine::Vec2(0.f, 0.f);
}
