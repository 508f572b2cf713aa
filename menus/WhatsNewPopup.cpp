/*
 * Builds and runs a popup whose contents come from localisation keys under one entry's prefix.
 * Create calls Initialize, which makes the wrapped labels first, because the widest of them
 * decides the popup's width. It then places nodes inward from the top and bottom edges and centres
 * the bullet list in the space left between them. A press on the play button ends in PlayClicked,
 * which passes a rune drop to the scene and closes the popup. LacksTexts counts the same key
 * series as Initialize, so a caller can learn beforehand that an entry would be refused.
 */
#include "menus/WhatsNewPopup.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/WhatsNewDefinition.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "platform/ads/FuseboxxHelper.h"
#include "profile/Profile.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"
#include "village/drops/BonusDrop.h"

namespace {
constexpr const char* kTag = "WhatsNewPopup";
const engine::Color3B kTitleColor(243, 231, 217);
const engine::Color3B kTextColor(97, 62, 34);
constexpr float kLineGrowth = 10.f;
constexpr float kMaxLineHeights = 2.2f;
constexpr float kGap = 8.f;
constexpr float kBulletGap = 16.f;
constexpr float kPlayBottom = 32.f;
constexpr float kPlayNarrowWidth = 173.f;
constexpr float kPlayTextLimit = 125.f;
constexpr float kPlayTextPadding = 48.f;
constexpr float kRuneAboveText = 16.f;
constexpr float kDecorationGap = 16.f;
constexpr float kListX = 64.f;

// The key is taken by value because it is lowercased in place before the lookup; the caller's
// string keeps its case. Without a localisation manager no key exists, so every series comes out
// empty.
bool KeyExists(std::string key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return texts && texts->ValueExists(key);
}

// The texts of a series "<prefix>_updatepopup_<letter><i>", i = 1, 2, ... up to the first missing key.
std::vector<std::string> Series(const std::string& prefix, char letter) {
    std::vector<std::string> keys;
    // The numbering must have no gaps: with t1, t2 and t4 present the search stops at t3 and
    // returns two keys.
    for (int i = 1;; ++i) {
        const std::string key = prefix + "_updatepopup_" + letter + std::to_string(i);
        if (!KeyExists(key)) return keys;
        keys.push_back(key);
    }
}

// A label that takes at most two lines: its line width grows in steps until it does.
engine::Label* CreateWrapped(const std::string& key, engine::TextHAlignment alignment, float lineHeight,
                             float& widest) {
    // Each label starts again from the base width of 431, whatever earlier labels needed.
    float width = WhatsNewPopup::kInnerWidth;
    engine::Label* label = popupframe::CreateText(popupframe::Text(key), kFontConfigRegular20, alignment, kTextColor,
                                                  static_cast<int>(width));
    if (!label) return nullptr;
    // The limit of 2.2 line heights leaves some slack above two lines but stays below three. With
    // a line height of 24 the limit is 52.8: a label 48 high passes, while one 72 high is widened
    // to 441, then 451, until it fits.
    while (label->getContentSize().height > kMaxLineHeights * lineHeight) {
        width += kLineGrowth;
        label->setMaxLineWidth(width);
    }
    // Carried from call to call by the caller, so in the end it holds the maximum over all the
    // labels.
    widest = std::max(widest, label->getContentSize().width);
    return label;
}
}  // namespace

bool WhatsNewPopup::LacksTexts(const WhatsNewDefinition* entry) {
    // Without a localisation manager the answer is false, although the series would be empty:
    // texts that are not loaded must not count as texts that are lacking. A null entry also gives
    // false.
    return entry && LocalisationManager::GetInstance() && Series(entry->GetTextPrefix(), 't').size() < 3;
}

WhatsNewPopup* WhatsNewPopup::Create(SRScene* scene, WhatsNewDefinition* entry) {
    auto* popup = new WhatsNewPopup(scene);
    // A popup that fails at any step has not been given to the autorelease pool yet, so it is
    // deleted here directly; after autorelease that would release it twice.
    if (!popup->Initialize(entry)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool WhatsNewPopup::Initialize(WhatsNewDefinition* entry) {
    if (!SRPopup::init() || !entry) return false;
    const std::string& prefix = entry->GetTextPrefix();
    const std::vector<std::string> textKeys = Series(prefix, 't');
    // The layout below indexes mvTexts[0] to mvTexts[2] without further checks and relies on this
    // test.
    if (textKeys.size() < 3) {
        // Laid out without t1 to t3 the popup has nothing to stand on; the entry stays seen.
        ENGINE_ERROR(kTag, "what's-new entry %d (\"%s\") has %zu of the three texts it needs; not shown",
                     entry->GetID(), prefix.c_str(), textKeys.size());
        return false;
    }

    // Never added to the popup; it is only measured. Its height stands for one line of text, both
    // in the wrapping limit and in the placing of the bullets.
    engine::Label* probe = popupframe::CreateText(popupframe::Text("ok_button"), kFontConfigRegular20,
                                                  engine::TextHAlignment::LEFT, kTextColor);
    engine::Label* title = popupframe::CreateText(popupframe::Text(prefix + "_updatepopup_h1"), kFontConfigBold30,
                                                  engine::TextHAlignment::CENTER, kTitleColor);
    if (!probe || !title) return false;
    const float lineHeight = probe->getContentSize().height;

    // Starting at the inner width means that short texts never make the popup narrower than its
    // standard size.
    float widest = kInnerWidth;
    for (const std::string& key : textKeys) {
        engine::Label* text = CreateWrapped(key, engine::TextHAlignment::CENTER, lineHeight, widest);
        if (!text) return false;
        mvTexts.push_back(text);
    }
    for (const std::string& key : Series(prefix, 'l')) {
        engine::Label* line = CreateWrapped(key, engine::TextHAlignment::LEFT, lineHeight, widest);
        if (!line) return false;
        mvLines.push_back(line);
    }

    // Whatever the widest label has beyond the inner width is added to the popup. With no widening
    // the width is 431 - 431 + 495 + 32 = 527; a label 451 wide makes it 547. The height is fixed
    // and already includes the margins.
    const engine::Size size(widest - kInnerWidth + kPopupWidth + 2 * kMargin, kPopupHeight);
    setContentSize(size);
    SRScale9Node* panel = popupframe::CreateFrame(size);
    SRGUIBackground* background =
        SRGUIBackground::create(engine::Size(size.width - 2 * kMargin, size.height - 2 * kMargin), true);
    if (!panel || !background) return false;
    panel->setAnchorPoint(0.f, 0.f);
    panel->setPosition(0.f, 0.f);
    background->setAnchorPoint(0.5f, 0.5f);
    background->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(panel);
    addChild(background);
    SRScaleBar* top = background->GetTopRow();
    const engine::Size topSize = top->getContentSize();
    title->setAnchorPoint(0.5f, 0.5f);
    title->setPosition(topSize.width / 2.f, topSize.height / 2.f + 4.f);
    top->addChild(title);

    engine::Label* t1 = mvTexts[0];
    engine::Label* t2 = mvTexts[1];
    engine::Label* t3 = mvTexts[2];
    // Anchored at its top edge, so a second line extends the text downward and not into the top
    // row.
    t1->setAnchorPoint(0.5f, 1.f);
    t1->setPosition(size.width / 2.f, size.height - 32.f - topSize.height);
    addChild(t1);

    // Stacked upward from the last line, so the first is on top.
    mpBulletList = engine::Node::create();
    if (!mpBulletList) return false;
    float y = 0.f;
    float listWidth = 0.f;
    for (auto it = mvLines.rbegin(); it != mvLines.rend(); ++it) {
        engine::Label* line = *it;
        engine::Sprite* bullet = engine::Sprite::createWithSpriteFrameName("gui_text_dot.png");
        if (!bullet) return false;
        line->setAnchorPoint(0.f, 0.f);
        line->setPosition(0.f, y);
        const engine::Size lineSize = line->getContentSize();
        const float bulletWidth = bullet->getContentSize().width;
        bullet->setAnchorPoint(0.5f, 0.5f);
        // Level with the first row of a wrapped line, not with its middle: a line at y 24 that is
        // 48 high, with a line height of 24, gets its bullet at 24 + 48 - 12 = 60. The negative x
        // puts the bullet left of the list's origin, so the texts themselves start at x 0.
        bullet->setPosition(-(kBulletGap + bulletWidth / 2.f), y + lineSize.height - lineHeight / 2.f);
        mpBulletList->addChild(line);
        mpBulletList->addChild(bullet);
        // Inserted at the front because the loop runs backwards; mvBullets[i] then belongs to
        // mvLines[i].
        mvBullets.insert(mvBullets.begin(), bullet);
        listWidth = std::max(listWidth, bulletWidth + kBulletGap + lineSize.width);
        y += lineSize.height;
    }
    mpBulletList->setContentSize(engine::Size(listWidth, y));
    // With the anchor at mid-height, the y set at the end of the layout is the list's vertical
    // centre.
    mpBulletList->setAnchorPoint(0.f, 0.5f);

    mpMenu = engine::Menu::create();
    // This label serves only to measure the text before the button is made. Up to 125 the button
    // is 173 wide; beyond that it is the text plus 48, so 130 gives 178. Since 125 + 48 is 173,
    // there is no jump at the limit.
    engine::Label* playText = SRButton::CreateButtonLabel(popupframe::Text("updatepopup_b").c_str());
    const float textWidth = playText ? playText->getContentSize().width : 0.f;
    SRButton* play = SRButton::create(
        kButtonBGColor2, "", popupframe::Text("updatepopup_b").c_str(), [this](engine::Ref*) { PlayClicked(); },
        textWidth > kPlayTextLimit ? textWidth + kPlayTextPadding : kPlayNarrowWidth);
    mpRuneIcon = engine::Sprite::createWithSpriteFrameName("gui_rune.png");
    if (!mpMenu || !play || !mpRuneIcon) return false;
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    play->setAnchorPoint(0.5f, 0.f);
    play->setPosition(size.width / 2.f, kPlayBottom);
    mpMenu->addChild(play);
    mpPlayButton = play;
    addChild(mpMenu);

    // From here the lower part is stacked upward: button, third text, rune, second text. Each
    // position uses the one before it, so the order of these steps matters.
    const float playTop = kPlayBottom + play->getContentSize().height;
    t3->setAnchorPoint(0.5f, 0.f);
    t3->setPosition(size.width / 2.f, playTop + kGap);
    addChild(t3);

    const engine::Size runeSize = mpRuneIcon->getContentSize();
    const float t3Height = t3->getContentSize().height;
    mpRuneIcon->setAnchorPoint(0.5f, 0.5f);
    // The height is counted from the middle of the third text: the rune's lower edge lies 16 above
    // that middle.
    mpRuneIcon->setPosition(play->getPositionX(),
                            t3->getPositionY() + t3Height / 2.f + kRuneAboveText + runeSize.height / 2.f);
    addChild(mpRuneIcon);
    // The offset is between centres and leaves 16 between the edges: a rune 40 wide and a
    // decoration 60 wide give 16 + 50 = 66. The same image is used on both sides, turned half
    // round on the right.
    for (int side : {-1, 1}) {
        engine::Sprite* decoration = engine::Sprite::createWithSpriteFrameName("text_decoration.png");
        if (!decoration) return false;
        const float offset = kDecorationGap + (runeSize.width + decoration->getContentSize().width) / 2.f;
        decoration->setAnchorPoint(0.5f, 0.5f);
        decoration->setPosition(mpRuneIcon->getPositionX() + side * offset, mpRuneIcon->getPositionY());
        if (side > 0) decoration->setRotation(180.f);
        addChild(decoration);
        mvDecorations.push_back(decoration);
    }

    t2->setAnchorPoint(0.5f, 0.f);
    t2->setPosition(size.width / 2.f, mpRuneIcon->getPositionY() + runeSize.height / 2.f + kGap);
    addChild(t2);

    // The list comes last because its place depends on both neighbours: with the second text's top
    // at 200 and the first text's bottom at 400, its centre goes to 300.
    const float t2Top = t2->getPositionY() + t2->getContentSize().height;
    const float t1Bottom = t1->getPositionY() - t1->getContentSize().height;
    mpBulletList->setPosition(kListX, (t2Top + t1Bottom) / 2.f);
    addChild(mpBulletList);
    return true;
}

void WhatsNewPopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    // The menu is null until Initialize has created it; a call before that only records the flag.
    if (mpMenu) mpMenu->setEnabled(enabled);
}

void WhatsNewPopup::PlayClicked() {
    // The flag is set before anything else happens, so a second press while the popup is closing
    // cannot drop a second rune.
    if (mbPlayed) return;
    mbPlayed = true;
    // The middle of the rune icon's lower edge, in the popup's coordinates. The drop is anchored
    // at the same point of its own box, so it appears where the icon was.
    const engine::Vec2 origin(mpRuneIcon->getPositionX(),
                              mpRuneIcon->getPositionY() - mpRuneIcon->getContentSize().height / 2.f);
    auto* data = new BonusDropData(kBonusDropTypeRunes, 1, origin, FuseboxxHelper::TARGET_AREA_UPDATE_POPUP, -1, false);
    Profile* profile = Profile::GetInstance();
    BonusDrop* drop = BonusDrop::create(profile ? profile->CurrentVillageDefinition : nullptr, data, false);
    if (drop && mpScene) {
        // The drop becomes a child of the scene, not of the popup, so that it outlives the popup.
        // Its position therefore has to go from popup to world to scene coordinates.
        const engine::Vec2 point = mpScene->convertToNodeSpace(convertToWorldSpace(origin));
        drop->setAnchorPoint(0.5f, 0.f);
        drop->setPosition(point);
        mpScene->addChild(drop, INT_MAX);
        drop->SetState(kBonusDropStateCollecting);
    }
    // Reached even when no drop could be made or there is no scene: the popup closes in either
    // case.
    mpRuneIcon->setVisible(false);
    SelfDestroy();
}
