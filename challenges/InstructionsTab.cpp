/*
 * Sets up what the instruction pages share: it sizes the page, centres the title and hangs the
 * herald below it. Derived pages call init with their text.
 */
#include "challenges/InstructionsTab.h"

#include "challenges/HeroldInstructions.h"
#include "ui/SRDecoratedLabel.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kTitleColour(97, 62, 34);
constexpr float kHeraldDrop = 38.f;
constexpr float kHeraldMargin = 12.f;
}  // namespace

bool InstructionsTab::init(std::string text, float width, float height) {
    if (!engine::Node::init()) return false;
    // The text is moved away here, so the code below must read the member.
    msInstructions = std::move(text);
    setContentSize(engine::Size(width, height));
    const float titleY = height - kTitleDrop;
    mpTitle = SRDecoratedLabel::create("text_decoration.png", popupframe::Text("alm_legend"), kTitleColour,
                                       kFontConfigBold24, 8.f);
    if (mpTitle) {
        mpTitle->setAnchorPoint(0.5f, 0.5f);
        mpTitle->setPosition(width / 2.f, titleY);
        addChild(mpTitle);
    }
    if (!msInstructions.empty()) {
        mpHerald = HeroldInstructions::create(msInstructions, width - kHeraldMargin);
        if (mpHerald) {
            mpHerald->setAnchorPoint(0.5f, 0.5f);
            // Half the herald's height is taken off so that his top stays 38 under the title's
            // centre: a page 500 high has them at 420 and 458.
            mpHerald->setPosition(width / 2.f, titleY - kHeraldDrop - mpHerald->getContentSize().height / 2.f);
            addChild(mpHerald, 1);
        }
    }
    return true;
}
