#include "almanac/MuseumTutorialTab.h"

#include <algorithm>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kTextColour(98, 61, 34);
constexpr float kTitleWidth = 290.f;
constexpr float kTitleShift = 15.f;
constexpr float kTitleMargin = 20.f;
// The page reaches under the book's right edge by this much: the texts wrap short of it.
constexpr float kEdgeOverhang = 23.f;
constexpr float kTextMargin = 6.f;

/// A title narrowed to the page's column when wider, and to what the page holds either side of
/// its centre at `x` less the spine's overhang (a narrow page would let it run under the spine).
engine::Label* Title(const char* key, float x) {
    engine::Label* title =
        popupframe::CreateText(popupframe::Text(key), kFontConfigBold24, engine::TextHAlignment::LEFT, kTextColour);
    if (!title) return nullptr;
    title->setAnchorPoint(0.5f, 1.f);
    const float width = title->getContentSize().width;
    const float room = std::min(kTitleWidth, 2.f * (x - kTitleMargin));
    if (width > room && room > 0.f) title->setScale(room / width);
    return title;
}

float ScaledHeight(const engine::Node* node) { return node ? node->getContentSize().height * node->getScaleY() : 0.f; }
}  // namespace

MuseumTutorialTab* MuseumTutorialTab::create(float width, float height) {
    auto* page = new MuseumTutorialTab();
    if (!page->init(width, height)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool MuseumTutorialTab::init(float width, float height) {
    if (!engine::Node::init()) return false;
    const float x = width / 2.f - kTitleShift;
    float y = 0.95f * height;
    // Each half: a title, its picture under it and a text from the picture's lower left corner.
    struct Half {
        const char* title;
        const char* picture;
        const char* text;
        float gap;
    };
    const Half halves[] = {{"museum_tut_1", "treasure_tutorial_01.png", "museum_tut_2", 2.f},
                           {"museum_tut_3", "treasure_tutorial_02.png", "museum_tut_4", 10.f}};
    for (const Half& half : halves) {
        engine::Label* title = Title(half.title, x);
        if (title) {
            title->setPosition(x, y);
            addChild(title);
        }
        y -= ScaledHeight(title) + half.gap;
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(half.picture);
        float left = x;
        if (picture) {
            picture->setAnchorPoint(0.5f, 1.f);
            picture->setPosition(x, y);
            addChild(picture);
            left = x - picture->getContentSize().width / 2.f;
            y -= picture->getContentSize().height;
        }
        engine::Label* text = popupframe::CreateText(
            popupframe::Text(half.text), kFontConfigRegular20, engine::TextHAlignment::LEFT, kTextColour,
            static_cast<int>(std::max(1.f, width - kEdgeOverhang - kTextMargin - (left + 7.f))));
        if (text) {
            text->setAnchorPoint(0.f, 1.f);
            text->setPosition(left + 7.f, y);
            addChild(text);
        }
        y -= ScaledHeight(text) + 10.f;
    }
    setContentSize(engine::Size(width, height));
    setAnchorPoint(0.5f, 0.5f);
    return true;
}
