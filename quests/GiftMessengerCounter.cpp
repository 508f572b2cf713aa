/*
 * Stacks three labels, the counts over the next-in text over a clock, and keeps them current from
 * the messenger manager's fields. init creates and places the labels; refreshUsingSaveData then
 * reads the manager, passes the numbers to setData and queues its own next run on this node.
 * setData switches between the full stack and the counts alone. Both work on the labels, so init
 * has to succeed before either is called.
 */
#include "quests/GiftMessengerCounter.h"

#include <string>

#include "core/localisation/LocalisationManager.h"
#include "core/time/TimeManager.h"
#include "engine/actions/Actions.h"
#include "quests/GiftMessengerManager.h"
#include "ui/TimerLabel.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kCountsColour(150, 165, 21);
const engine::Color3B kNextInColour(163, 136, 109);

/// A child's top-centre point in its parent's space.
engine::Vec2 TopCentre(const engine::Node* node) {
    // The box is in the parent's space and includes the node's scale, so a label must be scaled
    // and placed before the next one is stacked on it.
    const engine::Rect box = node->getBoundingBox();
    return engine::Vec2(box.getMidX(), box.getMaxY());
}
/// A label wider than the counter shrinks to its width (the clock's hours may grow, and some
/// languages' next-in text is long); others keep their size.
void FitWidth(engine::Label* label) {
    // setScale replaces the old scale and the content size is unscaled, so repeated calls do not
    // compound: a text 100 wide gets 85 / 100 = 0.85, and one 60 wide goes back to 1.
    const float width = label->getContentSize().width;
    label->setScale(width > GiftMessengerCounter::kWidth ? GiftMessengerCounter::kWidth / width : 1.f);
}
}  // namespace

GiftMessengerCounter* GiftMessengerCounter::create() {
    auto* counter = new GiftMessengerCounter();
    if (counter->init()) {
        counter->autorelease();
        return counter;
    }
    delete counter;
    return nullptr;
}

GiftMessengerCounter* GiftMessengerCounter::createUsingSaveData() {
    GiftMessengerCounter* counter = create();
    if (counter) counter->refreshUsingSaveData();
    return counter;
}

bool GiftMessengerCounter::initUsingSaveData() {
    if (!init()) return false;
    refreshUsingSaveData();
    return true;
}

bool GiftMessengerCounter::init() {
    if (!Node::init()) return false;
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (!texts) return false;
    mpCountsLabel = texts->CreateLabel("0/0", kFontConfigBold40, engine::TextHAlignment::LEFT, 0);
    mpCountsLabel->setColor(kCountsColour);
    // A bright amount on a pale row: readable only with a dark rim.
    popupframe::OutlineBrightAmount(mpCountsLabel);
    mpCountsLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    mpNextInLabel =
        texts->CreateLabel(texts->GetValue("hq_next_in"), kFontConfigBold24, engine::TextHAlignment::LEFT, 0);
    mpNextInLabel->setColor(kNextInColour);
    // The player's row is pale blue: its mid-tone text and the olive clock read only with the rim too.
    popupframe::OutlineBrightAmount(mpNextInLabel);
    mpNextInLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    mpTimerLabel = TimerLabel::create(kFontConfigBold24, 0.f, kTimerLabelModeClock, 0);
    mpTimerLabel->setColor(kCountsColour);
    popupframe::OutlineBrightAmount(mpTimerLabel);
    mpTimerLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    // The height is summed before the labels are fitted, so it stays at the unscaled total even
    // when a label is shrunk.
    setContentSize(engine::Size(kWidth, mpCountsLabel->getContentSize().height +
                                            mpNextInLabel->getContentSize().height +
                                            mpTimerLabel->getContentSize().height));
    FitWidth(mpNextInLabel);
    FitWidth(mpTimerLabel);
    addChild(mpTimerLabel);
    addChild(mpNextInLabel);
    addChild(mpCountsLabel);
    mpTimerLabel->setPosition(engine::Vec2(kWidth * 0.5f, 0.f));
    mpNextInLabel->setPosition(TopCentre(mpTimerLabel));
    mpCountsLabel->setPosition(TopCentre(mpNextInLabel));
    return true;
}

void GiftMessengerCounter::refreshUsingSaveData() {
    const GiftMessengerManager* gifts = GiftMessengerManager::GetInstance();
    // With no manager the labels keep what they show and no new run is queued.
    if (!gifts) return;
    const int32_t now = TimeManager::getTimestamp();
    // 64 bits: with every messenger home the next return is INT32_MAX and the wait practically endless.
    const int64_t left = static_cast<int64_t>(gifts->miNextReturnTime) - now;
    setData(static_cast<int>(left), gifts->miFreeMessengers, gifts->miMessengersCount);
    // Drops the run still waiting, so that repeated refreshes leave one pending; any other action
    // on this node stops as well. With the next return at 1600 and now at 1000, left is 600 and
    // the next run comes after 601 seconds.
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(left + 1)),
                                       engine::CallFunc::create([this] { refreshUsingSaveData(); })));
}

void GiftMessengerCounter::setData(int secondsLeft, int freeMessengers, int totalMessengers) {
    mpCountsLabel->setString(std::to_string(freeMessengers) + "/" + std::to_string(totalMessengers));
    FitWidth(mpCountsLabel);
    // Equal counts mean that nobody is out, 0 of 0 included: 5/5 stands alone in the middle, while
    // 3/5 goes back on top of the next-in text.
    if (freeMessengers == totalMessengers) {
        mpCountsLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        mpCountsLabel->setPosition(engine::Vec2(getContentSize().width * 0.5f, getContentSize().height * 0.5f));
        mpNextInLabel->setVisible(false);
        mpTimerLabel->setSeconds(0.f);
        mpTimerLabel->setVisible(false);
    } else {
        mpCountsLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
        mpCountsLabel->setPosition(TopCentre(mpNextInLabel));
        mpNextInLabel->setVisible(true);
        mpTimerLabel->setSeconds(static_cast<float>(secondsLeft));
        FitWidth(mpTimerLabel);
        mpTimerLabel->setVisible(true);
    }
}
