/*
 * Stacks text and pictures downwards from a cursor that starts at 0, growing the node by the
 * height of each piece. The pieces therefore sit at negative heights until RecalculatePositions
 * lifts them, which has to happen once, after the last one is added. Pictures are remembered as
 * they are placed, and AddRune picks the rune's carrier from them, so it needs the people in place
 * first.
 */
#include "almanac/CreditsContentsNode.h"

#include <algorithm>
#include <cstdio>

#include "board/BoardRandom.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "profile/Profile.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kTextColour(97, 62, 34);
constexpr float kNameGap = 2.f;
constexpr float kPersonGap = 15.f;
constexpr float kRuneScale = 0.5f;
}  // namespace

CreditsContentsNode* CreditsContentsNode::create(float width) {
    auto* node = new CreditsContentsNode();
    if (!node->init(width)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CreditsContentsNode::init(float width) {
    if (!engine::Node::init()) return false;
    mfWidth = width;
    setContentSize(engine::Size(width, 0.f));
    setAnchorPoint(0.5f, 0.5f);
    return true;
}

// Height and cursor move by the same amount, so the cursor equals minus the height: pieces of 30
// and 50 leave them at 80 and -80.
void CreditsContentsNode::Grow(float height) {
    setContentSize(engine::Size(mfWidth, getContentSize().height + height));
    mfCursor -= height;
}

void CreditsContentsNode::AddTitle(const std::string& key) {
    engine::Label* title = popupframe::CreateText(popupframe::Text(key), kFontConfigRegular20,
                                                  engine::TextHAlignment::CENTER, kTextColour);
    if (!title) return;
    title->setAnchorPoint(0.5f, 1.f);
    title->setPosition(mfWidth / 2.f, mfCursor);
    addChild(title);
    Grow(title->getContentSize().height);
}

void CreditsContentsNode::AddPerson(const std::string& key, const std::string& picture) {
    if (engine::Label* name = popupframe::CreateText(popupframe::Text(key), kFontConfigBold24,
                                                     engine::TextHAlignment::CENTER, kTextColour)) {
        name->setAnchorPoint(0.5f, 1.f);
        name->setPosition(mfWidth / 2.f, mfCursor);
        addChild(name);
        Grow(name->getContentSize().height + kNameGap);
    }
    std::string frame = picture;
    if (frame.empty()) {
        const Config* config = Config::GetInstance();
        frame = config ? config->GetWorkerNameForCredits(key) : std::string();
    }
    if (!frame.empty()) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame + ".png")) {
            sprite->setAnchorPoint(0.5f, 1.f);
            sprite->setPosition(mfWidth / 2.f, mfCursor);
            addChild(sprite);
            mvPictures.push_back(sprite);
            Grow(sprite->getContentSize().height);
        }
    }
    // Added even when the name or the picture could not be made.
    Grow(kPersonGap);
}

void CreditsContentsNode::AddSpecialThanks() {
    const LocalisationManager* texts = LocalisationManager::GetInstance();
    if (!texts) return;
    for (int n = 2;; ++n) {
        char key[32];
        std::snprintf(key, sizeof(key), "credits_10_%i_n", n);
        if (!texts->ValueExists(key)) break;
        AddPerson(key, "");
    }
}

// The lowest edge stands at minus the height, so lifting by the height brings it to 0 and the
// first entry's top to the height. A second call would lift the entries again.
void CreditsContentsNode::RecalculatePositions() {
    const float height = getContentSize().height;
    for (engine::Node* child : getChildren()) child->setPositionY(child->getPositionY() + height);
}

void CreditsContentsNode::AddRune(bool forced) {
    if (mvPictures.empty()) return;
    if (!forced && BoardRandom::UnitFromDraw(lrand48()) * 100.f > kRuneChance) return;
    // A copy is shuffled, so mvPictures keeps the order of the page.
    std::vector<engine::Sprite*> pictures = mvPictures;
    std::shuffle(pictures.begin(), pictures.end(), BoardRandom::Twister());
    engine::Sprite* rune = engine::Sprite::createWithSpriteFrameName("puzzle_rune.png");
    if (!rune) return;
    // Set once the rune sprite exists, so a holder implies a picture that carries a rune.
    mpRuneHolder = pictures.front();
    rune->setScale(kRuneScale);
    rune->setAnchorPoint(1.f, 0.f);
    rune->setPosition(mpRuneHolder->getContentSize().width, 0.f);
    mpRuneHolder->addChild(rune, 0, kRuneTag);
}

// Clearing the holder makes a second call do nothing. The flag is set but not saved here; the
// caller saves the profile.
void CreditsContentsNode::OnRuneCollected() {
    if (!mpRuneHolder) return;
    if (Profile* profile = Profile::GetInstance()) profile->MandatoryRuneCollected = true;
    mpRuneHolder->removeChildByTag(kRuneTag, true);
    mpRuneHolder = nullptr;
}
