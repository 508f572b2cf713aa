/*
 * Builds a clipped window below a heading, fills it with the credits and moves them through it in
 * an endless loop of passes. The contents are complete, lifted into place and given their rune
 * before the first pass, since RestartScrolling reads their final height. A touch is claimed when
 * it hits the rune, and the reward, the taken mark and the save then follow in one go. The touch
 * listener is shared between init, SetInputEnabled and the destructor, which gives back the
 * reference init took.
 */
#include "almanac/CreditsTab.h"

#include <climits>
#include <vector>

#include "almanac/CreditsContentsNode.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/popups/PopupFrame.h"
#include "village/drops/BonusDrop.h"

namespace {
const engine::Color3B kHeadingColour(97, 62, 34);
const engine::Color3B kUnderlineColour(167, 138, 140);
constexpr const char* kUnderline = ". . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . .";
constexpr float kWindowTopMargin = 37.f;

/// A person of the credits: the key of the name and a picture (none: the credits table's).
struct Person {
    const char* key;
    const char* picture = "";
};

/// An entry of the credits: a title and its people, or the special thanks.
struct Entry {
    const char* title;
    std::vector<Person> people;
    bool specialThanks = false;
};
}  // namespace

CreditsTab* CreditsTab::create(float width, float height) {
    auto* page = new CreditsTab();
    if (!page->init(width, height)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

// The listener's callback holds a pointer to this object, so it is taken out of the dispatcher
// before the object goes; the release balances the retain in init.
CreditsTab::~CreditsTab() {
    if (mpTouchListener) {
        if (mEventDispatcher) mEventDispatcher->removeEventListener(mpTouchListener);
        mpTouchListener->release();
    }
}

bool CreditsTab::init(float width, float height) {
    if (!engine::Node::init()) return false;
    mfWidth = width;
    engine::Label* heading = popupframe::CreateText(popupframe::Text("credits_00"), kFontConfigBold30,
                                                    engine::TextHAlignment::CENTER, kHeadingColour);
    if (!heading) return false;
    heading->setPosition(width / 2.f, kHeadingY);
    addChild(heading);
    engine::Label* underline =
        popupframe::CreateText(kUnderline, kFontConfigBold18, engine::TextHAlignment::CENTER, kUnderlineColour);
    if (!underline) return false;
    underline->setPosition(width / 2.f, heading->getPositionY() - heading->getContentSize().height / 2.f);
    // Our font's dots run wider than the page: they stay over it.
    const float dots = underline->getContentSize().width;
    if (dots > width) underline->setScaleX(width / dots);
    addChild(underline);
    // The window's top edge in the page's coordinates, so the window's own height is this less
    // kWindowBottom: 480 would give 480 - 52 = 428.
    mfVisibleHeight = underline->getPositionY() + underline->getContentSize().height - kWindowTopMargin;
    setContentSize(engine::Size(width, height));
    setAnchorPoint(0.5f, 0.5f);

    engine::LayerColor* stencil =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), width, mfVisibleHeight - kWindowBottom);
    stencil->setAnchorPoint(0.f, 0.f);
    engine::ClippingNode* window = engine::ClippingNode::create(stencil);
    if (!window) return false;
    window->setPositionY(kWindowBottom);
    addChild(window);

    mpContents = CreditsContentsNode::create(width);
    if (!mpContents) return false;
    const Entry entries[] = {
        {"credits_01_1_h", {{"credits_01_2_n"}}},
        {"credits_02_1_h", {{"credits_02_2_n"}, {"credits_02_3_n"}, {"credits_02_4_n"}}},
        {"credits_03_1_h", {{"credits_03_5_n"}, {"credits_03_2_n"}, {"credits_03_3_n"}}},
        {"credits_03_4_h", {{"credits_03_4_n"}, {"credits_03_6_n"}}},
        {"credits_04_1_h", {{"credits_04_2_n"}}},
        {"credits_04_3_h", {{"credits_04_4_n"}, {"credits_04_5_n"}, {"credits_04_6_n"}}},
        {"credits_05_1_h", {{"credits_05_2_n"}, {"credits_05_3_n"}}},
        {"credits_06_1_h", {{"credits_06_2_n"}}},
        {"credits_061_1_h", {{"credits_061_2_n"}, {"credits_061_3_n"}}},
        {"credits_062_1_h", {{"credits_062_2_n"}, {"credits_062_3_n"}, {"credits_062_4_n"}}},
        {"credits_07_1_h", {{"credits_07_2_n"}, {"credits_07_3_n"}, {"credits_07_4_n"}}},
        {"credits_08_1_h", {{"credits_08_2_n"}}},
        // Always a picture, so that there is one to carry the rune.
        {"credits_09_1_h", {{"credits_09_2_n", "worker_trader_26_fish"}}},
        {"credits_10_1_h", {}, true},
        {"credits_11_1_h", {{"credits_11_2_n"}}},
    };
    for (const Entry& entry : entries) {
        mpContents->AddTitle(entry.title);
        for (const Person& person : entry.people) mpContents->AddPerson(person.key, person.picture);
        if (entry.specialThanks) mpContents->AddSpecialThanks();
    }
    mpContents->RecalculatePositions();
    const Profile* profile = Profile::GetInstance();
    // Forced until the profile records a collected rune, and also when there is no profile; after
    // that chance decides.
    mpContents->AddRune(!(profile && profile->MandatoryRuneCollected));
    // With the anchor at the top edge, y 0 puts the whole node just below the window, where the
    // stencil hides it.
    mpContents->setAnchorPoint(0.5f, 1.f);
    mpContents->setPositionX(width / 2.f);
    window->addChild(mpContents);
    RestartScrolling();

    mpTouchListener = engine::EventListenerTouchOneByOne::create();
    mpTouchListener->retain();
    // Swallowing applies to touches for which onTouchBegan returns true; others go on to the nodes
    // behind.
    mpTouchListener->setSwallowTouches(true);
    mpTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    mEventDispatcher->addEventListenerWithSceneGraphPriority(mpTouchListener, this);
    SetInputEnabled(true);
    return true;
}

// Stops the running pass first so that two never move the contents together. With a visible height
// of 480 and contents 2000 high the move is 2480; as the window is then 428 high, the last line
// ends 52 above its top. The time is fixed, so longer contents roll faster.
void CreditsTab::RestartScrolling() {
    if (!mpContents) return;
    mpContents->stopAllActions();
    mpContents->setPositionY(0.f);
    const float distance = mfVisibleHeight + mpContents->getContentSize().height;
    mpContents->runAction(engine::Sequence::create({engine::MoveBy::create(kPassSeconds, engine::Vec2(0.f, distance)),
                                                    engine::CallFunc::create([this] { RestartScrolling(); })}));
}

bool CreditsTab::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Once the rune is taken the holder is null, so later touches are not claimed.
    engine::Sprite* holder = mpContents ? mpContents->GetRuneHolder() : nullptr;
    engine::Node* rune = holder ? holder->getChildByTag(CreditsContentsNode::kRuneTag) : nullptr;
    if (!rune || !touch) return false;
    // The rune's box is in its parent's coordinates, so the touch is brought into the holder's
    // space, which also follows the scrolling.
    if (!rune->getBoundingBox().containsPoint(holder->convertTouchToNodeSpace(touch))) return false;
    auto* data = new BonusDropData(kBonusDropTypeRunes, 1, rune->getPosition(), "Credits rune", -1, false);
    BonusDrop* drop = BonusDrop::create(nullptr, data, true);  // frees the data when it makes none
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Leaving here happens before anything is credited, so the rune stays on its picture and can
    // be touched again.
    if (!drop || !scene) return false;
    // The drop belongs to the scene, so the rune's place is carried over through world space and
    // no longer moves with the credits.
    drop->setPosition(scene->convertToNodeSpace(holder->convertToWorldSpace(rune->getPosition())));
    drop->setAnchorPoint(0.5f, 0.f);
    // The rune and the mark that it was taken commit together at the touch; the drop only shows it.
    drop->SetPictureOnly(true);
    scene->addChild(drop, INT_MAX);
    drop->SetState(kBonusDropStateCollecting);
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // The bracket encloses the added rune, the taken mark and the save. Without a store the same
    // steps run unbracketed.
    if (store) store->startTransaction();
    Profile* profile = Profile::GetInstance();
    if (profile) profile->IncreaseRunesBy(data->miCount, data->msOrigin);
    // Comes before SaveProfile, so that the saved profile holds the mark as well as the rune.
    mpContents->OnRuneCollected();
    if (profile) profile->SaveProfile();
    if (store) store->finishTransaction();
    return true;
}

void CreditsTab::SetInputEnabled(bool enabled) {
    if (mpTouchListener) mpTouchListener->setEnabled(enabled);
}
