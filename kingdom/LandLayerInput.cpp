// The kingdom map's touches and clicks, its bus events, and leaving the kingdom.

#include <cmath>
#include <memory>

#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeNotification.h"
#include "core/actions/PlaySoundAction.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventDisplayDialog.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "core/time/TimeManager.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "kingdom/CastleEvents.h"
#include "kingdom/LandBarrier.h"
#include "kingdom/LandDecorSpot.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandLayerSupport.h"
#include "kingdom/LandSpot.h"
#include "kingdom/LandSpotDefinition.h"
#include "kingdom/LandVillage.h"
#include "kingdom/PathCaravan.h"
#include "menus/TopBar.h"
#include "modes/scene/BoardSceneEvents.h"
#include "notifications/Notification.h"
#include "notifications/NotificationBar.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/EntityBubble.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/MessagePopup.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"
#include "village/scene/VillageScene.h"

using landlayer::FindIn;
using landlayer::PlaySound;

namespace {

constexpr int kLongPressActionTag = 0x4C50;  // "LP"
// A long press this close under the screen's top shows its bubble below the finger.
constexpr float kBubbleNearTop = 150.f;
constexpr float kVillageZoom = 5.f;
constexpr int kSoundJourney = 88;
constexpr int kSoundNewVillage = 105;
constexpr int kCaravanChallengeMode = 3;

// Two states count as finished, so a test against one of them alone would miss spots in the other.
bool IsFinished(int state) { return state == kLandSpotStateFinishedLastStart || state == kLandSpotStateFinished; }

// Gives null without a config, without a definition for the spot, or when the village ID is -1, so
// callers need a single null test.
const VillageDefinition* VillageOfSpot(int spot) {
    const Config* config = Config::GetInstance();
    const LandSpotDefinition* definition = config ? config->GetLandSpotDefinitionForSpot(spot) : nullptr;
    return definition && definition->miVillageID != -1 ? config->GetVillageDefinition(definition->miVillageID)
                                                       : nullptr;
}

// Events bound for a village scene that does not exist yet.
struct QueuedEvents {
    // Takes ownership of the events moved in; from here on the holder deletes whatever has not
    // been handed over.
    explicit QueuedEvents(std::vector<VRNEvent*> queued) : events(std::move(queued)) {}
    // enterVillage clears the vector once the village scene has the events, so what is still
    // listed here was not delivered and is freed exactly once.
    ~QueuedEvents() {
        for (VRNEvent* event : events) delete event;
    }
    // A copy would hold the same raw pointers and delete them a second time, so the holder is
    // passed around by shared pointer instead.
    QueuedEvents(const QueuedEvents&) = delete;
    QueuedEvents& operator=(const QueuedEvents&) = delete;
    std::vector<VRNEvent*> events;
};

}  // namespace

// Gives a node's rectangle in map coordinates, the space in which HitTest and the release tests
// compare points. A missing node or map, or a node with neither size nor children, gives an empty
// rectangle.
engine::Rect LandLayer::MapRectOf(const engine::Node* node) const {
    if (!node || !mpMapNode) return {};
    const engine::Size size = node->getContentSize();
    // A sized direct child of the map already has its bounding box in map coordinates, so the
    // conversion is skipped. A sized node deeper in the tree goes on with its own area, starting
    // at 0,0.
    if (size.width > 0.f && size.height > 0.f) {
        if (node->getParent() == mpMapNode) return node->getBoundingBox();
    }
    // Villages and spots carry their picture as a child: its box is what the player sees.
    engine::Rect box{0.f, 0.f, size.width, size.height};
    if (size.width <= 0.f || size.height <= 0.f) {
        if (node->getChildren().empty()) return {};
        box = node->getChildren().front()->getBoundingBox();
    }
    // Both corners go through world space, so the scale and position of the parents in between are
    // counted.
    const engine::Vec2 low = mpMapNode->convertToNodeSpace(node->convertToWorldSpace({box.getMinX(), box.getMinY()}));
    const engine::Vec2 high = mpMapNode->convertToNodeSpace(node->convertToWorldSpace({box.getMaxX(), box.getMaxY()}));
    // A mirrored parent can swap the corners, so the lower value becomes the origin and the size
    // is made positive: corners at x 80 and 50 give an origin of 50 and a width of 30.
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x), std::fabs(high.y - low.y)};
}

// Returns the first match in a fixed order: barriers, caravan, castle, villages, spots, then built
// decorations. Where pictures overlap, the earlier kind gets the touch, so moving a block changes
// what the player can reach. The point must be in map coordinates, and null means open ground.
engine::Node* LandLayer::HitTest(const engine::Vec2& point) const {
    // Opacity must be exactly 255, so a node that is fading in or out does not answer yet.
    auto opaqueHit = [&](const engine::Node* node) {
        return node && node->getOpacity() == 255 && node->isVisible() && MapRectOf(node).containsPoint(point);
    };
    if (meMode != 0) {
        // Build mode: only the markers, by their spot's touch rectangle.
        for (const auto& [id, marker] : mDecorMarkers) {
            LandDecorSpot* spot = FindIn(mDecorSpots, id);
            if (spot && spot->getTouchRect().containsPoint(point)) return marker;
        }
        return nullptr;
    }
    for (const auto& [spot, barrier] : mBarriers)
        if (opaqueHit(barrier)) return barrier;
    // A walking caravan is passed over, and the touch goes on to whatever lies beneath it.
    if (mpCaravan && mpCaravan->meState != PathCaravan::kStateWalking && MapRectOf(mpCaravan).containsPoint(point))
        return mpCaravan;
    // The castle is made of several parts, but a hit on any of them answers with the main castle
    // node, which the touch methods compare against.
    for (EntityGraphicalRepresentation* part : mCastleParts) {
        if (part && MapRectOf(part).containsPoint(point)) return static_cast<engine::Node*>(MainCastle());
    }
    for (const auto& [spot, village] : mVillages)
        if (opaqueHit(village)) return village;
    for (const auto& [spot, node] : mSpots)
        if (opaqueHit(node)) return node;
    // A built decoration answers with its picture; the click finds its spot again.
    for (const auto& [id, decorSpot] : mDecorSpots) {
        auto built = mDecorsBuilt.find(id);
        if (built != mDecorsBuilt.end() && MapRectOf(built->second).containsPoint(point)) return built->second;
    }
    return nullptr;
}

// Touch handling is cancelled while the flag is still true, because onTouchCancelled returns at
// once when input is disabled. In the other order the long press timer and the bubble would be
// left behind.
void LandLayer::setInputEnabled(bool enabled) {
    if (enabled == mbInputEnabled) return;
    if (!enabled) onTouchCancelled(nullptr, nullptr);
    mbInputEnabled = enabled;
}

// Remembers what lies under the finger and starts the long press timer. The click itself waits for
// onTouchEnded, unless onTouchLong comes first and clears the remembered object. Returning false
// declines the touch.
bool LandLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!mbInputEnabled || !touch) return false;
    // A second touch replaces a timer still running from the first, so two long presses cannot be
    // pending at once.
    stopActionByTag(kLongPressActionTag);
    auto* longPress =
        engine::Sequence::create(engine::DelayTime::create(kLongPressSeconds),
                                 engine::CallFunc::create([this, touch, event] { onTouchLong(touch, event); }));
    longPress->setTag(kLongPressActionTag);
    runAction(longPress);
    mpLongPressAction = longPress;
    // Stored in map coordinates, because the bubbles placed at this point are children of the map
    // node.
    mTouchStart = mpMapNode ? mpMapNode->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    mpTouchedObject = HitTest(mTouchStart);
    return true;
}

// Moving further than kLongPressSlop from the start ends the long press but keeps mpTouchedObject,
// so the release can still count as a click here.
void LandLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!mbInputEnabled || !touch || !mpLongPressAction) return;
    if (touch->getStartLocation().distance(touch->getLocation()) > kLongPressSlop) {
        stopActionByTag(kLongPressActionTag);
        // A null pointer marks the long press as over, so later moves of the same touch return
        // early.
        mpLongPressAction = nullptr;
    }
}

// Runs from the timer while the finger is still down. Villages show their remaining tax time; the
// castle gets the same handling as a tap, which includes paying out a finished bonus.
void LandLayer::onTouchLong(engine::Touch*, engine::Event*) {
    if (!mbInputEnabled) return;
    if (mpBubble) {
        mpBubble->fadeOutAndCleanup(true);
        mpBubble = nullptr;
    }
    mpLongPressAction = nullptr;
    if (auto* village = dynamic_cast<LandVillage*>(mpTouchedObject)) {
        onVillageLongPressed(village);
    } else if (mpTouchedObject && mpTouchedObject == static_cast<engine::Node*>(MainCastle())) {
        onCastleClicked();
    }
    // With the object cleared, lifting the finger does not also click the village or castle; in
    // normal mode the release goes to onOtherClicked.
    mpTouchedObject = nullptr;
}

// Turns the release into a click on the object found at the start of the touch. The old bubble is
// faded first, so a bubble opened by a long press closes with the release, while one opened by a
// castle tap below stays until a later touch.
void LandLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!mbInputEnabled) return;
    if (mpBubble) {
        mpBubble->fadeOutAndCleanup(true);
        mpBubble = nullptr;
    }
    // Without a touch or a map node the start point stands in, so the release tests below still
    // have a valid point.
    const engine::Vec2 end = touch && mpMapNode ? mpMapNode->convertToNodeSpace(touch->getLocation()) : mTouchStart;
    // The pointer is copied and the member cleared before any handler runs, so a handler that
    // changes scene or input state does not find a stale object.
    engine::Node* touched = mpTouchedObject;
    mpTouchedObject = nullptr;
    stopActionByTag(kLongPressActionTag);
    mpLongPressAction = nullptr;
    // In build mode a decoration marker is clicked when the touch both began and ended inside its
    // spot's rectangle. Nothing else reacts.
    if (meMode != 0) {
        for (const auto& [id, marker] : mDecorMarkers) {
            if (marker != touched) continue;
            LandDecorSpot* spot = FindIn(mDecorSpots, id);
            if (spot && spot->getTouchRect().containsPoint(end)) onDecorSpotClicked(spot);
            break;
        }
        return;
    }
    // The type of the touched node picks the handler. The castle and the built decorations have no
    // class of their own to test for here, so they are recognised by pointer comparison at the
    // end.
    if (!touched) {
        onOtherClicked();
    } else if (auto* barrier = dynamic_cast<LandBarrier*>(touched)) {
        onBarrierClicked(barrier);
    } else if (auto* caravan = dynamic_cast<PathCaravan*>(touched)) {
        onCaravanClicked(caravan);
    } else if (auto* village = dynamic_cast<LandVillage*>(touched)) {
        // Village clicks are ignored until the caravan's arrival is finished; finishBarrierSetup
        // is one place that clears the flag.
        if (!mbArrivalInProgress) onVillageClicked(village);
    } else if (auto* spot = dynamic_cast<LandSpot*>(touched)) {
        onSpotClicked(spot);
    } else if (touched == static_cast<engine::Node*>(MainCastle())) {
        // The finger may have slid since the touch began, so the release must still lie on some
        // part of the castle, not necessarily the one first touched.
        for (EntityGraphicalRepresentation* part : mCastleParts) {
            if (part && MapRectOf(part).containsPoint(end)) {
                onCastleClicked();
                break;
            }
        }
    } else {
        // HitTest returned the decoration's picture, so its map key is searched here to get back
        // to the spot. The release must still be inside the picture.
        for (const auto& [id, built] : mDecorsBuilt) {
            if (built != touched) continue;
            if (MapRectOf(built).containsPoint(end)) onDecorSpotClicked(FindIn(mDecorSpots, id));
            break;
        }
    }
}

// Ends the touch without a click. It is also called with null arguments by setInputEnabled and
// changeScene, so it must not use its parameters.
void LandLayer::onTouchCancelled(engine::Touch*, engine::Event*) {
    if (!mbInputEnabled) return;
    if (mpBubble) {
        mpBubble->fadeOutAndCleanup(true);
        mpBubble = nullptr;
    }
    stopActionByTag(kLongPressActionTag);
    mpLongPressAction = nullptr;
    mpTouchedObject = nullptr;
}

void LandLayer::onOtherClicked() {
    hideNotification();
    showKingdomName();
}

// Answers a click on a barrier whose spot is active and ignores it in any other state. An
// impassable barrier gets a message; a passable one gets a popup with the price in runes and the
// two callbacks below.
void LandLayer::onBarrierClicked(LandBarrier* barrier) {
    if (!barrier || !mpLandSave || !mpScene) return;
    const int spot = barrier->id;
    if (mpLandSave->getSpotState(spot) != kLandSpotStateActive) return;
    const Config* config = Config::GetInstance();
    const LandSpotDefinition* definition = config ? config->GetLandSpotDefinitionForSpot(spot) : nullptr;
    if (!definition) return;
    if (!definition->mbBarrierPassable) {
        mpScene->TryToAddPopup(kSRPopupTypeBarrier, new MessagePopupData(nullptr), true);
        return;
    }
    LocalisationManager* texts = LocalisationManager::GetInstance();
    const int price = definition->miBarrierPrice;
    // The spot and price are captured by value, because this runs long after onBarrierClicked has
    // returned.
    auto confirm = [this, spot, price] {
        // The popup's buttons stay live while it hides: a second tap must not pay again.
        if (!mpLandSave || mpLandSave->getSpotState(spot) != kLandSpotStateActive) return;
        Profile* profile = Profile::GetInstance();
        if (!profile) return;
        // With too few runes the spot stays active and nothing is charged, so the player can try
        // again: a price of 50 with 49 runes ends here, while exactly 50 passes.
        if (profile->GetCurrencyValue(kCurrencyRunes) < price) {
            mpScene->ShowPopupForMoreCurrency(kCurrencyRunes, "pass barrier popup");
            return;
        }
        profile->IncreaseRunesBy(-price, "pass barrier popup");
        if (TopBar* bar = TopBar::spInstance) bar->UpdateParts(32, true);
        mpScene->TryToDestroyPopup(kSRPopupTypePassBarrierConfirmation);
        // The spot is finished before the save, so that the payment and the opened way are written
        // in the same transaction. A payment stored alone would cost the runes and leave the
        // barrier standing.
        finishSpot(spot);
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        store->startTransaction();
        Save();
        profile->SaveProfile();
        store->finishTransaction();
        if (mpCaravan) {
            SetCaravanPulsating(false);
            if (mpCaravanArrow) mpCaravanArrow->removeFromParent();
            // The arrow pointer is cleared along with the node, since the node may be gone after
            // leaving its parent.
            mpCaravanArrow = nullptr;
        }
        refreshLandVisuals(true);
    };
    auto cancel = [this] { mpScene->TryToDestroyPopup(kSRPopupTypePassBarrierConfirmation); };
    mpScene->TryToAddPopup(
        kSRPopupTypePassBarrierConfirmation,
        new PassBarrierConfirmationPopupData(texts ? texts->GetValue("pass_barrier_h") : "",
                                             texts ? texts->GetValue("pass_barrier_t") : "", price, confirm, cancel),
        true);
}

// A spot being travelled to passes the click on to the caravan. An open spot starts a journey or
// shows how many puzzles are missing, after its dialog if it has one. Other states do nothing.
void LandLayer::onSpotClicked(LandSpot* spot) {
    if (!spot || !mpLandSave) return;
    const int state = mpLandSave->getSpotState(spot->id);
    if (state == kLandSpotStateTravelling) {
        onCaravanClicked(mpCaravan);
        return;
    }
    if (state != kLandSpotStateOpen) return;
    // One journey at a time: a single spot in any of these three states blocks the start of
    // another.
    if (getSpotStateCount(kLandSpotStateTravelling) + getSpotStateCount(kLandSpotStateArrived) +
            getSpotStateCount(kLandSpotStateActive) >
        0)
        return;
    const int id = spot->id;
    // The choice is made now but carried out later, so the action keeps the spot's ID and not the
    // node, which could be gone once the dialog ends.
    std::function<void()> action;
    if (hasAllRequiredPuzzlesUnlocked(id)) {
        action = [this, id] {
            if (AudioManager* audio = AudioManager::GetInstance())
                audio->PlaySoundFile(static_cast<SoundName>(kSoundJourney));
            startTravellingToSpot(id);
        };
    } else {
        action = [this, id] { spawnUnlockedPuzzlesDialog(id); };
    }
    Config* config = Config::GetInstance();
    const LandSpotDefinition* definition = config ? config->GetLandSpotDefinitionForSpot(id) : nullptr;
    DialogDefinition* dialog =
        definition && definition->miDialogID != -1 ? config->GetDialogDefinition(definition->miDialogID) : nullptr;
    if (dialog) {
        // The dialog player calls one of the two when the dialog is over or was shown before.
        sendEvent(new VRNEventDisplayDialog(dialog, -1, action, action));
    } else {
        // Without a dialog nobody else would call the action, so it runs directly.
        action();
    }
}

// Final step of arriving at a barrier. The state becomes active first, because onBarrierClicked
// ignores spots in any other state.
void LandLayer::finishBarrierSetup(int spot) {
    if (!mpLandSave) return;
    mpLandSave->setSpotState(spot, kLandSpotStateActive);
    const Config* config = Config::GetInstance();
    const LandSpotDefinition* definition = config ? config->GetLandSpotDefinitionForSpot(spot) : nullptr;
    if (definition && definition->mbBarrierPassable) ArrowCheck();
    refreshLandVisuals(true);
    // Opens the barrier's popup straight away, as if the player had tapped it.
    if (LandBarrier* barrier = getLandBarrier(spot)) onBarrierClicked(barrier);
    Save();
    // Cleared last, so village clicks stay blocked while the steps above run.
    mbArrivalInProgress = false;
}

// The lookup comes before the sound, so a spot without a village node stays silent.
void LandLayer::enterNewVillage(int spot) {
    LandVillage* village = FindIn(mVillages, spot);
    if (!village) return;
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(kSoundNewVillage));
    enterVillage(village);
}

// Shrinks the dialog for 0.1 seconds, then hides and removes it. Does nothing when no dialog is
// shown.
void LandLayer::removeUnlockedPuzzlesDialog() {
    engine::Node* dialog = mpUnlockedTilesDialog;
    if (!dialog) return;
    // The member is cleared at once while the node is still shrinking, so a new dialog can take
    // its place and a repeated call does not start the removal again.
    mpUnlockedTilesDialog = nullptr;
    // Stops the opening sequence too; otherwise its last step could close a newer dialog through
    // the shared member.
    dialog->stopAllActions();
    dialog->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.5f), engine::Hide::create(),
                                               engine::RemoveSelf::create()));
}

// Builds the tooltip that tells how many puzzles a spot still requires and shows it beside the
// spot. One dialog exists at a time, and it removes itself after about two seconds.
void LandLayer::spawnUnlockedPuzzlesDialog(int spotId) {
    const bool replacing = mpUnlockedTilesDialog != nullptr;
    removeUnlockedPuzzlesDialog();
    LandSpot* spot = FindIn(mSpots, spotId);
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (!spot || !spot->getParent() || !texts || !mpMapNode) return;
    engine::Director* director = engine::Director::getInstance();
    // The top edge of the visible screen is brought into the spot's parent space so it can be
    // compared with the spot's position. At a distance below 150 the dialog hangs under the spot
    // instead of standing above it: an edge at 1000 and a spot at 900 leave 100, so it goes below.
    const engine::Vec2 top = spot->getParent()->convertToNodeSpace(
        {director->getVisibleOrigin().x, director->getVisibleOrigin().y + director->getVisibleSize().height});
    const bool nearTop = top.y - spot->getPositionY() < kBubbleNearTop;

    auto* text = engine::Node::create();
    float width = 0.f, height = 0.f;
    // Three labels are set side by side so that the number can have its own colour: text, number,
    // text.
    const std::pair<std::string, engine::Color3B> parts[] = {
        {texts->GetValue("village_locked_1"), {112, 91, 38}},
        {std::to_string(getRequiredPuzzlesToUnlock(spotId)), {229, 112, 12}},
        {texts->GetValue("village_locked_2"), {112, 91, 38}}};
    for (const auto& [words, colour] : parts) {
        engine::Label* label = texts->CreateLabel(words, static_cast<FontConfigType>(3));
        if (!label) continue;
        label->setColor(colour);
        label->setAnchorPoint(0.f, 0.f);
        label->setPosition(width, 0.f);
        text->addChild(label);
        // The running width is the next label's left edge: widths of 80, 20 and 100 put the labels
        // at 0, 80 and 100 and give 200 in total. A label that could not be made takes no room.
        width += label->getContentSize().width;
        // The address comparison picks out the middle entry, so the line height comes from the
        // number's label; without that label it stays 0.
        if (&words == &parts[1].first) height = label->getContentSize().height;
    }
    text->setContentSize({width, height});

    // Text of 200 by 30 gives a background of 225 by 55, and the holder adds 20 for the pointer,
    // making it 75 high.
    const engine::Size backgroundSize{width + 25.f, height + 25.f};
    SRScale9Node* background = SRScale9Node::create(
        "bonustime_tooltip_01.png", "bonustime_tooltip_05.png", "bonustime_tooltip_03.png", "bonustime_tooltip_02.png",
        "bonustime_tooltip_06.png", "bonustime_tooltip_04.png", backgroundSize);
    auto* holder = engine::Node::create();
    holder->setContentSize({backgroundSize.width, backgroundSize.height + 20.f});
    holder->setAnchorPoint(0.f, 0.f);
    holder->setPosition(0.f, 0.f);
    if (background) {
        background->setAnchorPoint(0.f, 0.f);
        // The 20 units for the pointer lie under the background when the dialog stands above the
        // spot, and over it when the dialog hangs below.
        background->setPosition(0.f, nearTop ? 0.f : 20.f);
        holder->addChild(background, 0);
    }
    if (engine::Sprite* pointer = engine::Sprite::createWithSpriteFrameName("bonustime_tooltip_07.png")) {
        pointer->setFlippedY(nearTop);
        pointer->setAnchorPoint(0.5f, 0.f);
        const float pointerHeight = pointer->getContentSize().height;
        // When the dialog hangs below, the flipped pointer's top meets the holder's top: with a
        // background height of 55 and a pointer height of 30 it starts at 45 and ends at 75.
        // Otherwise it starts at the bottom edge.
        pointer->setPosition(backgroundSize.width / 2.f,
                             nearTop ? backgroundSize.height - (pointerHeight - 20.f) : 0.f);
        holder->addChild(pointer, 1);
    }
    text->setAnchorPoint(0.5f, 0.5f);
    // The text is centred on the background, not on the holder, so it needs the same shift of 20:
    // for a height of 55 its centre is at 47.5, or at 27.5 when the dialog hangs below.
    text->setPosition(backgroundSize.width / 2.f, (nearTop ? 0.f : 20.f) + backgroundSize.height / 2.f);

    auto* dialog = engine::Node::create();
    dialog->setContentSize(holder->getContentSize());
    dialog->addChild(holder, 0);
    dialog->addChild(text, 1);
    // The anchor sits on the edge that faces the spot, so the dialog grows out from the pointer's
    // side when it is scaled.
    dialog->setAnchorPoint(0.5f, nearTop ? 1.f : 0.f);
    dialog->setPosition(spot->getPositionX(), spot->getPositionY() + (nearTop ? -20.f : 30.f));
    dialog->setScale(0.5f);
    dialog->setVisible(false);
    mpMapNode->addChild(dialog, 2147483647);
    mpUnlockedTilesDialog = dialog;
    std::vector<engine::FiniteTimeAction*> steps;
    // Waits out the 0.1 seconds that the previous dialog needs to shrink, so the two are not shown
    // on top of each other.
    if (replacing) steps.push_back(engine::DelayTime::create(0.1f));
    steps.push_back(engine::Show::create());
    steps.push_back(PlaySoundAction::create(static_cast<SoundName>(121), false, 0.f, 1.f));
    // Pops from half size to slightly over full size and back to 1, then stays for two seconds.
    steps.push_back(engine::ScaleTo::create(0.1f, 1.05f));
    steps.push_back(engine::ScaleTo::create(0.1f, 1.f));
    steps.push_back(engine::DelayTime::create(2.f));
    steps.push_back(engine::CallFunc::create([this] { removeUnlockedPuzzlesDialog(); }));
    dialog->runAction(engine::Sequence::create(steps));
}

// A finished village with an exclamation mark pays its taxes and is not entered by this click.
// Without the mark, an active or finished village is entered.
void LandLayer::onVillageClicked(LandVillage* village) {
    if (!village || !mpLandSave) return;
    const int spot = village->id;
    const int state = mpLandSave->getSpotState(spot);
    if (IsFinished(state) && village->HasExclamationMark()) {
        if (const VillageDefinition* taxed = VillageOfSpot(spot); taxed && Fuseboxx::IsSupported()) {
            if (Fuseboxx* analytics = Fuseboxx::GetInstance()) {
                int amounts[FuseboxxCurrencyGainedData::kSourceCount] = {};
                amounts[FuseboxxCurrencyGainedData::kVillagesSource] = taxed->miTaxesValue;
                analytics->SendFuseboxxEvent(new FuseboxxEventCurrencyGained(
                    FuseboxxHelper::ConvertCurrencyTypeToString(taxed->meTaxesCurrency), amounts));
            }
        }
        // The old timers are cleared before scheduleBonusDrop sets new ones further down. Both use
        // the same tags, so unscheduling later would wipe out the new timers.
        spawnBonusDrop(spot);
        unscheduleBonusDrop(spot);
        village->RemoveMarks();
        const Config* config = Config::GetInstance();
        const LandSpotDefinition* definition = config ? config->GetLandSpotDefinitionForSpot(spot) : nullptr;
        const VillageDefinition* villageDefinition =
            definition && config ? config->GetVillageDefinition(definition->miVillageID) : nullptr;
        if (definition && mbQuestionMarksAllowed) {
            ChallengeManager* challenges = ChallengeManager::GetInstance();
            const auto* endless = challenges ? challenges->GetActiveChallenges(2, definition->miVillageID) : nullptr;
            // A question mark appears when no challenge list comes back or the list is empty. It
            // follows RemoveMarks, which would otherwise take it away again.
            if (!endless || endless->empty()) village->SpawnQuestionMark();
        }
        // The test here is stricter than in scheduleBonusDrop: a tax time of zero does not restart
        // the timer.
        if (villageDefinition && villageDefinition->miTaxTime > 0) scheduleBonusDrop(spot, true);
        ArrowCheck();
        Save();
        return;
    }
    if (state == kLandSpotStateActive || IsFinished(state)) enterVillage(village);
}

// Shows the village's taxes and the time left in a bubble at the finger. A negative time left
// means there is nothing to count down to, so no bubble is made.
void LandLayer::onVillageLongPressed(LandVillage* village) {
    TimeManager* time = TimeManager::getInstance();
    const Config* config = Config::GetInstance();
    if (!village || !time || !config || !mpMapNode) return;
    const float left =
        time->getSecondsLeft(makeTimeEventTag(kTimeEventVillageBonusDrop, GetVillageParameter(LandID(), village->id)));
    if (left < 0.f) return;
    const LandSpotDefinition* definition = config->GetLandSpotDefinitionForSpot(village->id);
    const VillageDefinition* villageDefinition =
        definition ? config->GetVillageDefinition(definition->miVillageID) : nullptr;
    if (!villageDefinition) return;
    const float screenTop = engine::Director::getInstance()->getVisibleSize().height;
    const float topInMap = mpMapNode->convertToNodeSpace({0.f, screenTop}).y;
    // Both heights are in map coordinates: a screen top at 900 and a touch at 800 are 100 apart,
    // under the limit of 150, so the bubble is told that it is near the top.
    const bool nearTop = topInMap - mTouchStart.y < kBubbleNearTop;
    EntityBubble* bubble = EntityBubble::createForBonusDrop(villageDefinition->meTaxesCurrency,
                                                            villageDefinition->miTaxesValue, left, nearTop);
    if (!bubble) return;
    bubble->setPosition(mTouchStart);
    bubble->fadeIn();
    // The highest possible order value draws the bubble above the rest of the map's children.
    mpMapNode->addChild(bubble, 2147483647);
    // Kept so that the release or cancel of this touch can fade it out.
    mpBubble = bubble;
}

// Every path returns false, also for events that were handled here. Data is checked before use, so
// an event carrying the wrong type or no data changes little or nothing.
bool LandLayer::HandleEvent(const VRNEvent* event) {
    if (!event) return false;
    switch (event->GetType()) {
        case kVRNEventVillageNameChanged:
            refreshVillagesNamesLabels();
            break;
        case kVRNEventPopupDestroyed:
            resumeSpotArrival();
            break;
        case kVRNEventCastleBoughtInstant:
            if (auto* entity = event->GetDataAs<VRNEventData<CastleEntityDefinition*>>()) startBuildMode(entity->value);
            break;
        case kVRNEventBuildingPainted:
            if (auto* painted = dynamic_cast<const VRNEventBuildingPainted*>(event))
                paintCastle(painted->mRoof, painted->mWalls);
            break;
        case kVRNEventEnterCaravanBoardRequest:
            enterCaravanBoardCallback();
            break;
        case kVRNEventNotificationHidden: {
            auto* hidden = event->GetDataAs<VRNEventData<Notification*>>();
            auto* notification = hidden ? dynamic_cast<ChallengeNotification*>(hidden->value) : nullptr;
            // Travel goes on when the notice of a completed caravan challenge has disappeared, not
            // when the challenge itself completes. Other notifications leave the caravan where it
            // is.
            if (!notification || notification->GetType() != ChallengeNotification::kTypeCompleted) break;
            ChallengeManager* challenges = ChallengeManager::GetInstance();
            const ChallengeDefinition* challenge =
                challenges ? challenges->GetChallenge(notification->GetDefinitionID()) : nullptr;
            if (!challenge || challenge->meChallengeMode != kCaravanChallengeMode) break;
            if (!dynamic_cast<SRScene*>(engine::Director::getInstance()->getRunningScene())) break;
            // The price is used before it is reset. Left standing, it would be passed along again
            // with the next obstacle, even one that was not skipped.
            startTravellingToNextObstacle(miSkipPrice, true);
            miSkipPrice = 0;
            mbSkipRequested = false;
            break;
        }
        case kVRNEventEnterLastActiveVillageOnRoyalQuests:
            if (auto* quest = event->GetDataAs<VRNEventData<std::string>>())
                ForceEnterLastActiveOnRoyalQuests(quest->value);
            break;
        case kVRNEventSkipCaravanObstacleRequest:
            // Just records the price and the request. The journey itself starts in the
            // kVRNEventNotificationHidden case above.
            if (auto* price = event->GetDataAs<VRNEventData<int>>()) miSkipPrice = price->value;
            mbSkipRequested = true;
            break;
        default:
            break;
    }
    return false;
}

// This list must match the cases in HandleEvent: a type handled there but not registered here
// would not reach it through the bus.
void LandLayer::RegisterEvents() {
    for (VRNEventType type :
         {kVRNEventVillageNameChanged, kVRNEventEnterCaravanBoardRequest, kVRNEventSkipCaravanObstacleRequest,
          kVRNEventNotificationHidden, kVRNEventPopupDestroyed, kVRNEventCastleBoughtInstant, kVRNEventBuildingPainted,
          kVRNEventEnterLastActiveVillageOnRoyalQuests})
        registerListener(this, type);
}

// Rebuilds the uncollected drops from the land save once the transition is over, with the same
// callback, anchor and bouncing state that SpawnDrop gives a new drop. The records are in the save
// already, so they are not added again.
void LandLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (!mpLandSave || mpLandSave->getBonusDrops().empty()) return;
    // A copy, because the loop may take records out of the saved list while it walks over them.
    const auto records = mpLandSave->getBonusDrops();
    for (BonusDropData* record : records) {
        // The node frees the record from now on, also when it cannot be made.
        mpLandSave->releaseBonusDrop(record);
        BonusDrop* drop = BonusDrop::create(nullptr, record, true);
        if (!drop) {
            mpLandSave->removeBonusDrop(record);
            continue;
        }
        drop->mOnKilled = [this](BonusDrop* collected) { onBonusDropCollected(collected); };
        drop->setAnchorPoint(0.5f, 0.f);
        drop->setPosition(record->mMapPosition);
        mpBonusDropsLayer->addChild(drop);
        drop->SetState(kBonusDropStateBouncing);
    }
    if (VRNEventManager* bus = VRNEventManager::Manager())
        bus->SendEvent(
            new VRNEvent("VRNEventType::kVRNEventBonusesSpawnedFromVillage", kVRNEventBonusesSpawnedFromVillage));
}

// The one way out of the map in this code: input goes off, the remaining drops are collected, both
// saves are written, and then the factory makes the next scene. Calls after the first are ignored,
// so two quick taps cannot replace the scene twice.
void LandLayer::changeScene(const std::function<engine::Scene*()>& factory) {
    if (mbLeaving) return;
    if (mpScene) mpScene->SetCanShowNotifications(false);
    if (mbInputEnabled) {
        // Runs before the flag is cleared, since onTouchCancelled does nothing once input is
        // disabled.
        onTouchCancelled(nullptr, nullptr);
        mbInputEnabled = false;
    }
    mbLeaving = true;
    // The factory is captured by value because this may run after the collecting delay, when the
    // caller's function object is gone.
    collectAllBonusDrops([this, factory] {
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        store->startTransaction();
        if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
        Save();
        store->finishTransaction();
        // The saving above happens even without a factory. If the factory returns null, the
        // current scene stays in place.
        if (!factory) return;
        if (engine::Scene* next = factory()) engine::Director::getInstance()->replaceScene(next);
    });
}

void LandLayer::enterVillage(LandVillage* village) { enterVillage(village, {}); }

// Takes ownership of the events, also on failure: when the village has no definition they are
// deleted here, so the caller must not touch them after the call.
void LandLayer::enterVillage(LandVillage* village, std::vector<VRNEvent*> events) {
    const Config* config = Config::GetInstance();
    const LandSpotDefinition* definition =
        village && config ? config->GetLandSpotDefinitionForSpot(village->id) : nullptr;
    VillageDefinition* villageDefinition = definition ? config->GetVillageDefinition(definition->miVillageID) : nullptr;
    if (!villageDefinition) {
        for (VRNEvent* event : events) delete event;
        return;
    }
    // The zoom target is turned into world coordinates now, while the map node is known to be
    // there; the lambdas run later and keep just the point.
    const engine::Vec2 point =
        mpMapNode ? mpMapNode->convertToWorldSpace(village->getPosition()) : village->getPosition();
    // The events wait in a shared holder until the village scene takes them; a factory or loader
    // that never runs frees them unsent.
    auto pending = std::make_shared<QueuedEvents>(std::move(events));
    // The lambdas are stored as copyable functions, so they share the holder through a shared
    // pointer; it lives until the last copy is gone.
    changeScene([villageDefinition, point, pending]() -> engine::Scene* {
        return TransitionCloudsZoomIn::create(
            [villageDefinition, point, pending]() -> engine::Node* {
                engine::log("LandLayer", engine::LogLevel::Info, "%f %f", point.x, point.y);
                // The definition's entities are prepared before the scene is created from that
                // same definition.
                villageDefinition->PreprocessEntities();
                VillageScene* scene = VillageScene::create(villageDefinition, true, kSceneTypeKingdom, nullptr);
                if (!scene) return nullptr;
                if (!scene->IsVillageJustClosed())
                    scene->DelayEvent(new VRNEvent("VRNEventType::kVRNEventShowEndlessChallenges",
                                                   kVRNEventShowEndlessChallenges,
                                                   new VRNEventData<int>(villageDefinition->GetVillageID())));
                for (VRNEvent* event : pending->events) scene->DelayEvent(event);
                // Ownership has passed to the scene, so the list is emptied before the holder's
                // destructor could delete the events again.
                pending->events.clear();
                return scene;
            },
            point, kVillageZoom);
    });
}

// Picks a village, enters it and has it open the given quest. The player's history is asked first;
// the map's spots are searched if it has no match. Without a village or its node on this map
// nothing happens.
void LandLayer::ForceEnterLastActiveOnRoyalQuests(const std::string& questId) {
    Profile* profile = Profile::GetInstance();
    const Config* config = Config::GetInstance();
    if (!profile || !config || !mpLandSave) return;
    int villageId = -1;
    // The order is a ranking: the search stops at the first state with a match, so a village in
    // state 1 wins over one in state 3 or 4.
    for (int state : {1, 3, 4}) {
        villageId = profile->GetLastVillageFromHistoryWithState(state);
        if (villageId != -1) break;
    }
    if (villageId == -1) {
        for (const auto& [spot, node] : mSpots) {
            const int state = mpLandSave->getSpotState(spot);
            if (state != kLandSpotStateActive && !IsFinished(state)) continue;
            const LandSpotDefinition* definition = config->GetLandSpotDefinitionForSpot(spot);
            const int id = definition ? definition->miVillageID : -1;
            // Village 1 is passed over and later spots overwrite earlier ones. If village 1 is the
            // sole candidate, the ID stays -1 and the call ends without entering.
            if (id != 1) villageId = id;
        }
    }
    const LandSpotDefinition* definition =
        villageId == -1 ? nullptr : config->GetLandSpotDefinitionForVillage(villageId);
    LandVillage* village = definition ? FindIn(mVillages, definition->miSpotID) : nullptr;
    if (!village) return;
    // enterVillage now owns the event and delivers it once the village scene exists.
    enterVillage(village, {new VRNEventOpenRoyalQuests(questId, false)});
}
