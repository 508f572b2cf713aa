/*
 * Builds one bubble row in a single pass: init lays out the bubble, then the icon inside it, then
 * a label in the width left beside the icon. The text comes from GetDescriptionString, which works
 * from the challenge's type and counts at the moment it is called. UpdateCountersValues runs it
 * again to refresh the label, while GetIconWorldPosition reads the laid-out icon. The challenge is
 * held as a bare pointer, so it must outlive the row.
 */
#include "challenges/ChallengeRepresentationNode.h"

#include <algorithm>
#include <cstdio>

#include "challenges/ChallengeManager.h"
#include "data/ChallengeDefinition.h"
#include "engine/scene/Label.h"
#include "ui/GUINodes.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kTextColor(97, 62, 34);
constexpr float kBubbleHeight = 68.f;
constexpr float kIconHeight = 64.f;
constexpr ChallengeMode kRoyalQuest = 4;

std::string Number(int value) {
    char text[24];
    std::snprintf(text, sizeof text, " %i ", value);
    return text;
}
}  // namespace

ChallengeRepresentationNode* ChallengeRepresentationNode::create(const ChallengeDefinition* challenge, float width,
                                                                 int shownCurrentCount, bool withRemainingCount) {
    auto* node = new ChallengeRepresentationNode();
    if (!node->init(challenge, width, shownCurrentCount, withRemainingCount)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool ChallengeRepresentationNode::init(const ChallengeDefinition* challenge, float width, int shownCurrentCount,
                                       bool withRemainingCount) {
    if (!challenge || !engine::Node::init()) return false;
    // These three are set before the label is made, because GetDescriptionString reads them.
    mpChallenge = challenge;
    miShownCurrentCount = shownCurrentCount;
    mbWithRemainingCount = withRemainingCount;
    mpBubble = GUINodes::CreateSpeechBubble(width, false, kBubbleHeight);
    if (!mpBubble) return false;
    mpBubble->setAnchorPoint(engine::Vec2(1.f, 1.f));
    addChild(mpBubble);
    const engine::Size bubble = mpBubble->getContentSize();
    setContentSize(bubble);
    mpBubble->setPosition(bubble.width, bubble.height);

    mpIcon = challenge->GetSpriteForThisTask();
    if (!mpIcon) return false;
    const float iconHeight = mpIcon->getContentSize().height;
    // Shrinks a tall icon but never enlarges a small one: 128 high gives scale 0.5, 40 high stays
    // at 1.
    if (iconHeight > 0.f) mpIcon->setScale(std::min(kIconHeight / iconHeight, 1.f));
    mpIcon->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    mpIcon->setPosition(0.05f * bubble.width, 0.5f * bubble.height);
    mpBubble->addChild(mpIcon, 1);

    const float iconWidth = mpIcon->getContentSize().width * mpIcon->getScaleX();
    // With a bubble 300 wide and an icon 64 wide the text gets 270 - 64 = 206. A very narrow
    // bubble could make this zero or negative, hence the floor of 1 below.
    const int maxWidth = static_cast<int>(0.9f * bubble.width - iconWidth);
    mpLabel = popupframe::CreateText(GetDescriptionString(mbWithRemainingCount), kFontConfigRegular18,
                                     engine::TextHAlignment::LEFT, kTextColor, std::max(maxWidth, 1));
    if (!mpLabel) return false;
    mpBubble->addChild(mpLabel, 1);
    const float x = mpIcon->getPositionX() + iconWidth + 4.f;
    // Long descriptions sit centred; one or two lines hang from the top.
    if (mpLabel->getContentSize().height > 2.f * static_cast<int>(mpLabel->getLineHeight())) {
        mpLabel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        mpLabel->setPosition(x, 0.5f * bubble.height);
    } else {
        mpLabel->setAnchorPoint(engine::Vec2(0.f, 1.f));
        mpLabel->setPosition(x, 0.8f * bubble.height);
    }
    return true;
}

std::string ChallengeRepresentationNode::GetDescriptionString(bool withRemainingCount) const {
    if (!mpChallenge) return {};
    const ChallengeType type = mpChallenge->meChallengeType;
    if (type < 0 || type > 25) return {};
    const std::string key = popupframe::Text(mpChallenge->msTextKey);
    // These types show their text alone, without a count.
    if (type == 4 || type == 11 || type == 18) return key;
    const int objective = mpChallenge->miObjectiveCount;
    std::string text = key + Number(objective);
    // Types 1 and 16 stop after the objective count even when the remaining count is asked for.
    if (type == 16 || !withRemainingCount || type == 1) return text;
    int current = mpChallenge->miCurrentCount;
    if (miShownCurrentCount != -1) {
        current = miShownCurrentCount;
    } else if (mpChallenge->meChallengeMode == kRoyalQuest) {
        const ChallengeManager* manager = ChallengeManager::GetInstance();
        current = manager ? manager->GetChallengeProgress(mpChallenge->miID) : 0;
    }
    // An objective of 10 with 7 done leaves 3, put between the two "ch_left" texts; 10 or more
    // done gives "ch_done" instead.
    const int left = objective - current;
    if (left < 1) return text + popupframe::Text("ch_done");
    return text + popupframe::Text("ch_left_1") + std::to_string(left) + popupframe::Text("ch_left_2");
}

void ChallengeRepresentationNode::UpdateCountersValues() {
    // Changes the string only: the choice between centred and top-hung text stays as init made it.
    if (mpLabel) mpLabel->setString(GetDescriptionString(mbWithRemainingCount));
}

engine::Vec2 ChallengeRepresentationNode::GetIconWorldPosition() const {
    if (!mpIcon || !mpIcon->getParent()) return engine::Vec2(0.f, 0.f);
    const engine::Vec2 anchor = mpIcon->getAnchorPoint();
    const float w = mpIcon->getContentSize().width * mpIcon->getScaleX();
    const float h = mpIcon->getContentSize().height * mpIcon->getScaleY();
    const engine::Vec2 at = mpIcon->getPosition();
    // Steps from the anchor to the lower left corner, then half the scaled size in. With anchor
    // (0, 0.5), position (15, 34) and a width of 64 this gives (47, 34) in the bubble.
    return mpIcon->getParent()->convertToWorldSpace(
        engine::Vec2(at.x - anchor.x * w + w / 2.f, at.y - anchor.y * h + h / 2.f));
}
