/*
 * Builds a tooltip in one of two forms on the same panel with an arrow under it: a tile form with
 * picture, progress bar and resource icon, or a text form with a title above a second line. Both
 * init methods go through AddPanel, which sets the content size that the other children are laid
 * out against. The tile form starts with an empty bar and an empty label, so the counts appear
 * once Refresh has been called. The stored tile pointer also tells the forms apart, since the text
 * form leaves it null.
 */
#include "ui/PuzzleToResourceBubble.h"

#include <algorithm>
#include <cstdio>

#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "ui/GUINodes.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"
#include "ui/WidgetCreate.h"

using engine::Size;
using engine::Vec2;

namespace {

const engine::Color3B kTextColor(97, 62, 34);

}  // namespace

PuzzleToResourceBubble* PuzzleToResourceBubble::create(PuzzleDefinition* tile) {
    if (!tile) return nullptr;
    auto* bubble = new PuzzleToResourceBubble();
    return FinishCreate(bubble, [&] { return bubble->initWithTile(tile); });
}

PuzzleToResourceBubble* PuzzleToResourceBubble::create(std::string titleKey, std::string textKey) {
    if (titleKey.empty() && textKey.empty()) return nullptr;
    auto* bubble = new PuzzleToResourceBubble();
    return FinishCreate(bubble, [&] { return bubble->initWithTexts(titleKey, textKey); });
}

PuzzleToResourceBubble::~PuzzleToResourceBubble() = default;

// Has to run before the children are placed, because the bubble takes its size from the finished
// panel here. A missing panel fails the whole creation, while a missing arrow is tolerated and
// MoveArrowIndicatorInX checks for it.
bool PuzzleToResourceBubble::AddPanel(const Size& size) {
    SRScale9Node* panel =
        SRScale9Node::create("bonustime_tooltip_01.png", "bonustime_tooltip_02.png", "bonustime_tooltip_04.png", size);
    if (!panel) return false;
    // The low z keeps the panel behind picture, icon, bar and labels, which are added at the
    // default z.
    addChild(panel, -3);
    setContentSize(panel->getContentSize());
    mpArrow = engine::Sprite::createWithSpriteFrameName("bonustime_tooltip_07.png");
    if (mpArrow) {
        // The arrow is a child of the panel, so this is panel space: on a panel 267 wide it starts
        // at x 133.5, just under the bottom edge.
        mpArrow->setPosition(getContentSize().width / 2.f, -4.f);
        panel->addChild(mpArrow);
    }
    return true;
}

bool PuzzleToResourceBubble::initWithTile(PuzzleDefinition* tile) {
    if (!tile || !Node::init()) return false;
    mpPuzzleDefinition = tile;
    if (!AddPanel(Size(kWidth, kHeight))) return false;
    const float W = getContentSize().width;
    const float H = getContentSize().height;

    Config* config = Config::GetInstance();
    ResourceDefinition* resource = config ? config->GetResourceDefinition(tile->GetResource()) : nullptr;
    // A tile whose resource is not found still gives a valid bubble of panel and arrow. Refresh
    // then finds neither bar nor label and changes nothing.
    if (!resource) return true;

    engine::Sprite* picture = tile->CreateThisPuzzleSprite(false, false, false);
    if (picture) {
        picture->setAnchorPoint(0.f, 0.5f);
        picture->setScale(0.7f);
        picture->setPosition(10.f, H / 2.f);
    }
    engine::Sprite* icon = GUINodes::CreateResourceIcon(resource);
    icon->setAnchorPoint(1.f, 0.5f);
    icon->setScale(0.7f);
    icon->setPosition(W - 10.f, H / 2.f);
    SRCounter* badge = SRCounter::create(1, SRCounter::kCounterBackgroundPlain);
    if (badge) {
        badge->setAnchorPoint(1.f, 0.f);
        // The height here is the icon's own, before its scale of 0.7. With an icon 100 high in a
        // panel 97 high, the badge's bottom stands at 48.5 - 50 + 15 = 13.5.
        badge->setPosition(icon->getPositionX(), icon->getPositionY() - icon->getContentSize().height / 2.f + 15.f);
    }
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("progress_bar_01.png");
    engine::Sprite* fill = engine::Sprite::createWithSpriteFrameName("progress_bar_02.png");
    if (background) {
        background->setScale(0.6f);
        background->setPosition(W / 2.f, H / 2.f);
        // Bar and label become children of the background, so they are centred in its unscaled
        // size and shrink with its 0.6.
        const Size& own = background->getContentSize();
        if (fill) {
            mpProgressBar = engine::ProgressTimer::create(fill);
            mpProgressBar->setType(engine::ProgressTimer::Type::BAR);
            mpProgressBar->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            mpProgressBar->setBarChangeRate(Vec2(1.f, 0.f));
            // Together with a change rate of 1 in x and 0 in y, a midpoint at the left edge makes
            // the bar grow from left to right at full height.
            mpProgressBar->setMidpoint(Vec2(0.f, 0.5f));
            mpProgressBar->setPercentage(0.f);
            mpProgressBar->setPosition(own.width / 2.f, own.height / 2.f);
            background->addChild(mpProgressBar);
        }
        if (LocalisationManager* texts = LocalisationManager::GetInstance()) {
            mpProgressLabel = texts->CreateLabel("", kFontConfigRegular30, engine::TextHAlignment::LEFT, 0);
            mpProgressLabel->setColor(engine::Color3B::WHITE);
            mpProgressLabel->setPosition(own.width / 2.f, own.height / 2.f);
            background->addChild(mpProgressLabel);
        }
    }
    if (picture) addChild(picture);
    addChild(icon);
    if (badge) addChild(badge);
    if (background) addChild(background);
    return true;
}

bool PuzzleToResourceBubble::initWithTexts(const std::string& titleKey, const std::string& textKey) {
    if ((titleKey.empty() && textKey.empty()) || !Node::init()) return false;
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (!texts) return false;
    engine::Label* title =
        texts->CreateLabel(texts->GetValue(titleKey), kFontConfigBold24, engine::TextHAlignment::LEFT, 0);
    engine::Label* text =
        texts->CreateLabel(texts->GetValue(textKey), kFontConfigRegular20, engine::TextHAlignment::LEFT, 0);
    for (engine::Label* label : {title, text}) {
        label->setAnchorPoint(0.5f, 0.f);
        label->setColor(kTextColor);
    }
    // The labels are built before the panel because its size comes from theirs. A title of 120 x
    // 24 over a text of 200 x 20 gives a panel of 216 x 68, with the text at y 8 and the title at
    // y 36.
    const Size& head = title->getContentSize();
    const Size& body = text->getContentSize();
    if (!AddPanel(Size(std::max(head.width, body.width) + 16.f, head.height + 24.f + body.height))) return false;
    const float W = getContentSize().width;
    title->setPosition(W / 2.f, body.height + 16.f);
    text->setPosition(W / 2.f, 8.f);
    addChild(title);
    addChild(text);
    return true;
}

void PuzzleToResourceBubble::Refresh(int collected) {
    // The text form has neither bar nor text: nothing to show.
    if (!mpPuzzleDefinition) return;
    const int needed = mpPuzzleDefinition->GetResourceCount();
    if (mpProgressLabel) {
        // Two 32-bit numbers with signs, the slash and the terminator need at most 24 bytes.
        char text[32];
        std::snprintf(text, sizeof text, "%i/%i", collected, needed);
        mpProgressLabel->setString(text);
    }
    // A tile that needs nothing shows an empty bar instead of dividing by zero; 3 of 4 gives 75.
    if (mpProgressBar)
        mpProgressBar->setPercentage(needed != 0 ? static_cast<float>(collected) / static_cast<float>(needed) * 100.f
                                                 : 0.f);
}

void PuzzleToResourceBubble::MoveArrowIndicatorInX(float dx) {
    if (!mpArrow) return;
    // The shift is relative to the arrow's present place, so repeated calls add up. An arrow 40
    // wide at 133.5, moved by -120, would reach 13.5 and is held at 30.
    mpArrow->setPositionX(std::max(mpArrow->getPositionX() + dx, mpArrow->getContentSize().width / 2.f + 10.f));
}
