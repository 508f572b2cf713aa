/*
 * Announces one researched tile and leads a touch on the notice to that tile in the almanac. The
 * tile's id is kept from init on, and its definition is looked up again both when the content is
 * built and when the touch ends. A touch first goes through the base class; if it counts as a hit,
 * the book is switched or requested before the event that selects the tile is sent.
 */
#include "challenges/ResearchCompleteNotification.h"

#include <algorithm>

#include "almanac/Almanac.h"
#include "almanac/AlmanacEvents.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "modes/entry/EnterMinePopup.h"
#include "modes/entry/EnterSeaPopup.h"
#include "profile/Profile.h"

namespace {
PuzzleDefinition* KindOf(PUZZLE_ID puzzle) {
    const Config* config = Config::GetInstance();
    return config ? config->GetGlobalPuzzleDefinition(puzzle) : nullptr;
}
}  // namespace

ResearchCompleteNotification* ResearchCompleteNotification::create(PUZZLE_ID puzzle) {
    auto* notification = new ResearchCompleteNotification();
    if (!notification->init(puzzle)) {
        delete notification;
        return nullptr;
    }
    notification->autorelease();
    return notification;
}

bool ResearchCompleteNotification::init(PUZZLE_ID puzzle) {
    if (!HeroldNotification::Initialize()) return false;
    // PrepareContent reads this id, so it is stored before the herald is set up; until then it is
    // INT_MIN.
    mePuzzle = puzzle;
    SetUpHerald();
    return true;
}

engine::Node* ResearchCompleteNotification::PrepareContent() {
    engine::Node* content = engine::Node::create();
    content->setCascadeOpacityEnabled(true);
    const PuzzleDefinition* kind = KindOf(mePuzzle);
    // With no definition the caller still gets a node, just an empty one.
    if (!kind) return content;
    engine::Label* title = CreateLine(Localised("puzzle_info_researched"), engine::TextHAlignment::CENTER,
                                      static_cast<int>(kTitleWidth), TEXT_COLOR);
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(kind->GetPngNameForDefaultGraphic());
    engine::Label* name = CreateLine(Localised(kind->GetName()), engine::TextHAlignment::LEFT, 0, TEXT_COLOR);
    const engine::Size pictureSize = picture ? picture->getContentSize() : engine::Size();
    const engine::Size titleSize = title ? title->getContentSize() : engine::Size();
    const float nameWidth = name ? name->getContentSize().width : 0.f;
    const float sw = pictureSize.width;
    // These are the unscaled sizes: a picture 100 wide is drawn 30 wide in the middle of its 100,
    // and the name starts at 102.
    const float sh = pictureSize.height;
    if (picture) {
        picture->setScale(kPictureScale);
        picture->setPosition(sw / 2.f, sh / 2.f);
        content->addChild(picture);
    }
    if (name) {
        name->setPosition(sw / 2.f + sw / 2.f + kNameGap + nameWidth / 2.f, sh / 2.f);
        content->addChild(name);
    }
    // The wider of the two lines wins: a title of 203 over a picture of 100 and a name of 60 gives
    // max(203, 162) = 203, with the title centred at 101.5.
    const float width = std::max(titleSize.width, sw + kNameGap + nameWidth);
    if (title) {
        title->setPosition(width / 2.f, sh / 2.f + sh / 2.f + titleSize.height / 2.f);
        content->addChild(title);
    }
    content->setContentSize(engine::Size(width, titleSize.height + sh));
    return content;
}

// Claiming the touch is what makes the engine deliver onTouchEnded.
bool ResearchCompleteNotification::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return true; }

void ResearchCompleteNotification::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    HeroldNotification::onTouchEnded(touch, event);
    auto* scene = dynamic_cast<SRScene*>(getParent());
    if (!scene || !getBoundingBox().containsPoint(convertTouchToNodeSpace(touch))) return;
    if (auto* book = dynamic_cast<Almanac*>(scene->GetTopmostPopup())) {
        book->ChangeMode(kAlmanacModeEncyclopedia);
    } else {
        if (scene->HasAnyActivePopups()) {
            // The mine and sea popups go through their own CloseCallback first, before the whole
            // stack is removed.
            if (auto* mine = dynamic_cast<EnterMinePopup*>(scene->GetPopupFromStack(kSRPopupTypeEnterMine)))
                mine->CloseCallback(nullptr);
            if (auto* sea = dynamic_cast<EnterSeaPopup*>(scene->GetPopupFromStack(kSRPopupTypeEnterSea)))
                sea->CloseCallback(nullptr);
            scene->RemoveAllPopups();
        }
        if (Profile* profile = Profile::GetInstance()) {
            // Set before the popup is requested, so the mode is already in the profile when the
            // book is built.
            profile->LastAlmanacMode = kAlmanacModeEncyclopedia;
            scene->TryToAddPopup(kSRPopupTypeAlmanac, new AlmanacPopupData(nullptr, profile->CurrentVillageDefinition),
                                 true);
        }
    }
    // Sent last and on both paths, so that a book is there to react to it.
    sendEvent(new VRNEventSelectPuzzleInPuzzlepedia(KindOf(mePuzzle)));
}
