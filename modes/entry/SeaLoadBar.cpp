/*
 * Builds the bar once in init and afterwards moves it from two running totals. AddShipMoves
 * changes mfShipMoves and derives the ship's place from that total, while update brings the
 * separate mfShownShipMoves up to it for the number. AddIslandMoves has no such second value and
 * writes its number at once. Pictures and labels may be missing and are checked before use, but
 * without the strip init fails and create returns null.
 */
#include "modes/entry/SeaLoadBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/localisation/LocalisationManager.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "modes/entry/EnterSeaPopup.h"
#include "modes/sea/SeaMovesBar.h"
#include "ui/SRRepetitiveBar.h"

namespace {

constexpr int kShipMoveActionTag = 1;

// A label is null when its icon or the label itself could not be made, so null is skipped. The 16
// characters hold any 32-bit int: the longest, -2147483648, takes 11 and a terminator.
void SetCount(engine::Label* label, int value) {
    if (!label) return;
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    label->setString(text);
}

engine::DrawNode* Rectangle(const engine::Size& size) {
    auto* stencil = engine::DrawNode::create();
    stencil->drawSolidRect(engine::Vec2(0.f, 0.f), engine::Vec2(size.width, size.height),
                           engine::Color4F(1.f, 1.f, 1.f, 1.f));
    return stencil;
}

}  // namespace

SeaLoadBar* SeaLoadBar::create(float width, int maxShipMoves) {
    auto* bar = new SeaLoadBar();
    if (!bar->init(width, maxShipMoves)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

SeaLoadBar::~SeaLoadBar() { unscheduleUpdate(); }

bool SeaLoadBar::init(float width, int maxShipMoves) {
    if (!engine::Node::init()) return false;
    miMaxShipMoves = maxShipMoves;
    engine::Sprite* palm = engine::Sprite::createWithSpriteFrameName("palm_map_bg.png");
    // A missing palm counts as zero wide, which leaves the whole width to the strip. With a width
    // of 600 and a palm of 100, the strip is asked for 500 and starts at x 100.
    const engine::Size palmSize = palm ? palm->getContentSize() : engine::Size(0.f, 0.f);
    mpStrip =
        SRRepetitiveBar::create("harbor_bar_01.png", "harbor_bar_02.png", "harbor_bar_03.png", width - palmSize.width);
    if (!mpStrip) return false;
    const engine::Size strip = mpStrip->getContentSize();
    if (palm) {
        palm->setPosition(palmSize.width / 2.f, strip.height / 2.f);
        addChild(palm);
    }
    const float palmX = palm ? palm->getPositionX() : 0.f;
    mpStrip->setPosition(palmX + palmSize.width / 2.f, 0.f);
    addChild(mpStrip);
    setContentSize(engine::Size(width, strip.height));

    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("palm_icon.png")) {
        icon->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        icon->setPosition(palmX + palmSize.width / 2.f - 2.f, strip.height / 2.f);
        addChild(icon, 1);
        mpIslandLabel = CreateCountLabel(EnterSeaPopup::PUZZLE_MOVES_COLOR);
        if (mpIslandLabel) {
            mpIslandLabel->setPosition(icon->getPositionX() - icon->getContentSize().width - 2.f, icon->getPositionY());
            addChild(mpIslandLabel, 1);
        }
    }
    if (engine::Sprite* helm = engine::Sprite::createWithSpriteFrameName("helm_icon.png")) {
        helm->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        helm->setPosition(strip.width - 4.f, strip.height / 2.f);
        mpStrip->addChild(helm, 2);
        mpShipLabel = CreateCountLabel(EnterSeaPopup::SHIP_MOVES_COLOR);
        if (mpShipLabel) {
            mpShipLabel->setPosition(helm->getPositionX() - helm->getContentSize().width - 2.f, helm->getPositionY());
            mpStrip->addChild(mpShipLabel, 2);
        }
    }

    // The ship's run: from 87 into the strip to 69 before its end, less the clip's own width.
    const engine::Size clipSize(strip.height, 200.f);
    // Taken after the strip is placed, as both ends build on its position. For a strip at x 100,
    // 500 wide and 40 high, the run goes from 187 to 100 + 500 - 69 - 40 = 491; a maximum of 16
    // moves then gives 304 / 16 = 19 per move.
    mRunStart = mpStrip->getPosition() + engine::Vec2(87.f, 1.f);
    mRunEnd = engine::Vec2(mpStrip->getPositionX() + strip.width - 69.f - clipSize.width, mRunStart.y);
    // A sea of no ship moves leaves the ship at the start rather than dividing by zero.
    mfDistancePerMove = maxShipMoves > 0 ? std::fabs(mRunEnd.x - mRunStart.x) / static_cast<float>(maxShipMoves) : 0.f;
    // AddShipMoves moves this clip, while the endless bobbing below moves the ship inside it, so
    // the two motions do not work on the same position.
    mpShipClip = engine::ClippingNode::create(Rectangle(clipSize));
    mpShipClip->setPosition(mRunStart);
    addChild(mpShipClip, 1);
    mpShip = engine::Sprite::createWithSpriteFrameName("sea_puzzle_story_ship_01.png");
    if (mpShip) {
        mpShip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        mpShip->setPosition(clipSize.width / 2.f + 1.f, mpShip->getContentSize().height / 2.f - 5.f);
        // Starting at -7.5, the turns of 15 and back rock the ship evenly between -7.5 and 7.5
        // degrees.
        mpShip->setRotation(-7.5f);
        mpShip->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::EaseSineInOut::create(engine::MoveBy::create(0.9f, engine::Vec2(0.f, 3.f))),
             engine::EaseSineInOut::create(engine::MoveBy::create(0.9f, engine::Vec2(0.f, -3.f)))})));
        mpShip->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::EaseSineInOut::create(engine::RotateBy::create(1.17f, 15.f)),
                                      engine::EaseSineInOut::create(engine::RotateBy::create(1.17f, -15.f))})));
        mpShipClip->addChild(mpShip, 1);
    }

    auto* waterClip = engine::ClippingNode::create(Rectangle(strip));
    waterClip->setPosition(mpStrip->getPosition());
    // Order 10 draws the water over the ship's clip, which has order 1.
    addChild(waterClip, 10);
    if (engine::Node* water = CreateSwayingWater(strip.width + 80.f)) {
        water->setPosition(0.f, -2.f);
        waterClip->addChild(water);
    }
    scheduleUpdate();
    return true;
}

engine::Node* SeaLoadBar::GetShipHolder() const { return mpShipClip; }

// Places the ship from the new total rather than from where it is now, so a sail stopped half way
// loses nothing. Only the lower end is limited; a total above the maximum takes the ship past
// mRunEnd.
void SeaLoadBar::AddShipMoves(int moves, bool animated) {
    if (moves == 0) return;
    mpShipClip->stopActionByTag(kShipMoveActionTag);
    // Unloading never takes the total below 0.
    mfShipMoves = std::max(0.f, mfShipMoves + static_cast<float>(moves));
    const engine::Vec2 place(mRunStart.x + mfShipMoves * mfDistancePerMove, mRunStart.y);
    if (animated) {
        // Twice the difference per second closes the gap in the 0.5 s the sail takes. From a shown
        // 3 to a total of 8 the rate is 10; an unfinished count goes on from the value shown, and
        // taking moves off gives a negative rate.
        mfCountRate = (mfShipMoves - mfShownShipMoves) * 2.f;
        engine::Action* sail = engine::EaseQuadraticActionInOut::create(engine::MoveTo::create(0.5f, place));
        sail->setTag(kShipMoveActionTag);
        mpShipClip->runAction(sail);
    } else {
        mpShipClip->setPosition(place);
        mfShownShipMoves = mfShipMoves;
        UpdateShipMovesLabel();
    }
}

void SeaLoadBar::AddIslandMoves(int moves, bool animated) {
    if (moves == 0) return;
    miIslandMoves = std::max(0, miIslandMoves + moves);
    SetCount(mpIslandLabel, miIslandMoves);
    if (animated && mpIslandLabel) {
        mpIslandLabel->stopAllActions();
        mpIslandLabel->setScale(1.f);
        mpIslandLabel->runAction(
            engine::Sequence::create({engine::ScaleTo::create(SeaMovesBar::kPulseSeconds, SeaMovesBar::kPulseScale),
                                      engine::ScaleTo::create(SeaMovesBar::kPulseSeconds, 1.f)}));
    }
}

void SeaLoadBar::SetShipFlippedX(bool flipped) {
    if (mpShip) mpShip->setFlippedX(flipped);
}

// The cast drops the fraction: 5.9 shows as 5, so counting up reaches the last number only on
// arrival.
void SeaLoadBar::UpdateShipMovesLabel() { SetCount(mpShipLabel, static_cast<int>(mfShownShipMoves)); }

void SeaLoadBar::update(float dt) {
    // Comparing floats for equality works here because the end of a count assigns the target
    // itself, not a sum close to it.
    if (mfShownShipMoves == mfShipMoves) return;
    const float before = mfShownShipMoves;
    mfShownShipMoves += mfCountRate * dt;
    // Reaching or passing the target in either direction stops the count there.
    if ((before < mfShipMoves && mfShownShipMoves >= mfShipMoves) ||
        (before > mfShipMoves && mfShownShipMoves <= mfShipMoves) || mfCountRate == 0.f)
        mfShownShipMoves = mfShipMoves;
    UpdateShipMovesLabel();
}
