// What the scripted tutorials ask the village to point at. The village only carries out these
// requests: each shows its hint, watches for the action that ends it and tells the tutorial.

#include <climits>
#include <cmath>
#include <memory>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "data/EntityDefinition.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "menus/BottomMenuBar.h"
#include "notifications/PNManager.h"
#include "shop/ShopMode.h"
#include "ui/FingerPointer.h"
#include "village/EntityGraphicalRepresentation.h"
#include "village/MapSlotDefinition.h"
#include "village/VillageScene.h"

namespace {
constexpr float kFingerRotation = -40.f;
constexpr float kDragDistance = 20.f;

// One building-tap watcher at a time: its touch listener and whether the touch began on the building.
engine::EventListenerTouchOneByOne* sTutorialTouchListener = nullptr;
bool sTouchBeganOnBuilding = false;
// The map was dragged during the touch: it moved more than the scroll layer's drag distance.
bool sTouchDragged = false;

// Clearing the pointer makes repeated calls harmless. This matters because a new suggestion, a
// successful tap and a scene change all call it.
void ForgetTutorialTouchListener() {
    if (!sTutorialTouchListener) return;
    if (engine::Director* director = engine::Director::getInstance())
        director->getEventDispatcher()->removeEventListener(sTutorialTouchListener);
    sTutorialTouchListener = nullptr;
}

/// The entity of a purchase or build event, whichever payload it carries.
int EntityOfEvent(const VRNEvent* event) {
    // The two payload types are tried in turn. A null entity or another payload gives -1, which
    // the purchase watcher treats as a different entity.
    if (const auto* data = event->GetDataAs<VRNEventData<EntityDefinition*>>())
        return data->value ? data->value->miID : -1;
    if (const auto* data = event->GetDataAs<VRNEventData<BaseEntity*>>()) return data->value ? data->value->miID : -1;
    return -1;
}

// The map must be the node in whose space the building's box lies. The box is a cheap first test;
// a point inside it but on a transparent part of the picture still fails the pixel test, so taps
// beside the building's outline do not count.
bool OnColouredPixel(EntityGraphicalRepresentation* building, engine::Node* map, const engine::Vec2& world) {
    const engine::Vec2 inMap = map->convertToNodeSpace(world);
    if (!building->getBoundingBox().containsPoint(inMap)) return false;
    return building->IsPixelColoured(building->convertToNodeSpace(world));
}
}  // namespace

void VillageScene::TutorialSuggestClickingOnEntity(int entityId, const std::function<void(bool)>& callback) {
    // Holds a reference to the scene, because the notifications may finish only after everything
    // else has let go of it.
    engine::RefPtr<VillageScene> self(this);
    RunWhenNotificationsFinish([self, entityId, callback] {
        VillageScene* scene = self.get();
        // A scene that is being replaced shows nothing and never calls back.
        if (SRScene::GetRunningSRScene() != scene) return;
        EntityGraphicalRepresentation* building = nullptr;
        for (const auto& [id, slot] : scene->mmSlotsByID) {
            (void)id;
            // Only the newest entry of the history counts: a slot with history {4, 7} matches
            // entity 7 and not 4. An empty history gives -1.
            const int last = slot->mvBuildingHistory.empty() ? -1 : slot->mvBuildingHistory.back();
            if (last == entityId && slot->mpBuilding) {
                building = slot->mpBuilding;
                break;
            }
        }
        if (!building || !scene->mpMapSprite) {
            ENGINE_WARN("VillageScene", "no building of entity %d was found for the tutorial", entityId);
            if (callback) callback(false);
            return;
        }
        FingerPointer* finger = FingerPointer::create(kFingerRotation, FingerPointer::kAnimationTap);
        // The finger is only a hint; if it could not be created, the tap is watched all the same.
        if (finger) {
            const engine::Size size = building->getContentSize();
            const engine::Vec2 anchor = building->getAnchorPoint();
            // Finds the building's centre whatever its anchor. With position (300, 400), anchor
            // (0.5, 0) and size 200 x 100, the offset is (0, -50) and the finger stands at (300,
            // 450).
            finger->setPosition(building->getPosition() -
                                engine::Vec2((anchor.x - 0.5f) * size.width, (anchor.y - 0.5f) * size.height));
            finger->setTag(kTutorialFingerTag);
            finger->setOpacity(0);
            // As a child of the map sprite the finger shares the building's coordinates and moves
            // with the map when it is scrolled.
            scene->mpMapSprite->addChild(finger, INT_MAX);
            finger->runAction(engine::EaseSineInOut::create(engine::FadeIn::create(0.3f)));
        }
        engine::Node* map = scene->mpMapSprite;
        // These references keep the finger and the building valid for the touch handlers, even if
        // the map drops them while the tutorial waits.
        engine::RefPtr<FingerPointer> pointer(finger);
        engine::RefPtr<EntityGraphicalRepresentation> target(building);
        // The listener and the touch flags are shared by the whole file, so an earlier watcher has
        // to go before a new one is set up.
        ForgetTutorialTouchListener();
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The touch goes on to the map and the building, so the tap also does its normal work
        // there.
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [target, map](engine::Touch* touch, engine::Event*) {
            const engine::Vec2 inMap = map->convertToNodeSpace(touch->getLocation());
            if (!target->getBoundingBox().containsPoint(inMap)) {
                sTouchBeganOnBuilding = false;
                return false;
            }
            // A touch inside the box but on a transparent pixel is still followed; the flag then
            // stops it from counting when it ends.
            sTouchBeganOnBuilding = OnColouredPixel(target.get(), map, touch->getLocation());
            sTouchDragged = false;
            return true;
        };
        listener->onTouchMoved = [](engine::Touch* touch, engine::Event*) {
            const engine::Vec2 moved = touch->getLocation() - touch->getStartLocation();
            // Each axis is tested alone and must exceed 20: a move of (20, 20) is still a tap,
            // (21, 0) is a drag. Moving back does not clear the flag within the same touch.
            if (std::abs(moved.x) > kDragDistance || std::abs(moved.y) > kDragDistance) sTouchDragged = true;
        };
        listener->onTouchEnded = [target, map, pointer, callback](engine::Touch* touch, engine::Event*) {
            if (!sTouchBeganOnBuilding || sTouchDragged || !OnColouredPixel(target.get(), map, touch->getLocation()))
                return;
            if (pointer) pointer->removeFromParent();
            // Done before the callback, so that a suggestion started from there does not lose its
            // new listener to this call.
            ForgetTutorialTouchListener();
            if (callback) callback(true);
        };
        // A fixed-priority listener belongs to no node and does not disappear with the scene, so
        // its pointer is kept for ForgetTutorialTouchListener.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        sTutorialTouchListener = listener;
        auto* leaving = new VRNEventListenerFunctional([callback](VRNEventListenerFunctional* self, const VRNEvent*) {
            // The listener owns itself: it is unregistered first and deleted last. The callback
            // lives in the lambda's captures, so nothing captured may be used after the delete.
            removeListener(self);
            if (callback) callback(false);
            ForgetTutorialTouchListener();
            delete self;
            return false;
        });
        registerListener(leaving, kVRNEventSceneChanging);
    });
}

void VillageScene::TutorialSuggestCollectingBonusDrop(const std::function<void()>& callback) {
    if (mBonusDrops.empty() && callback) callback();
}

void VillageScene::TutorialSuggestBuyingEntity(int entityId, const std::function<void()>& callback) {
    if (BottomMenuBar::spInstance) BottomMenuBar::spInstance->SuggestBuyingEntity(entityId);
    // A single watcher serves all the event types registered below. It ends on a purchase or
    // finished build of this entity, or on a scene change, and the callback is not told which of
    // these it was.
    auto* watcher =
        new VRNEventListenerFunctional([entityId, callback](VRNEventListenerFunctional* self, const VRNEvent* event) {
            switch (event->GetType()) {
                case kVRNEventSceneChanging:
                    break;
                case kVRNEventWorkerBoughtResources:
                case kVRNEventToolBought:
                case kVRNEventWorkerBoughtGold:
                case kVRNEventToolBoughtGold:
                case kVRNEventBuildModeEnded:
                    // While waiting for entity 12, an event for entity 7 leaves the watcher
                    // registered and the suggestion showing.
                    if (EntityOfEvent(event) != entityId) return false;
                    break;
                default:
                    return false;  // the requests to buy a building (107, 110) end nothing
            }
            // Must come before the delete, or the event manager would keep a pointer to a
            // destroyed listener.
            removeListener(self);
            // The bar is looked up again because it may have gone or been replaced since the
            // suggestion began.
            if (BottomMenuBar::spInstance) BottomMenuBar::spInstance->StopSuggesting();
            if (callback) callback();
            delete self;
            return false;
        });
    for (VRNEventType type : {kVRNEventBuildingBoughtGold, kVRNEventRequestedBuyingBuildingForResources,
                              kVRNEventBuildModeEnded, kVRNEventWorkerBoughtResources, kVRNEventWorkerBoughtGold,
                              kVRNEventToolBought, kVRNEventToolBoughtGold, kVRNEventSceneChanging})
        registerListener(watcher, type);
}

void VillageScene::TutorialSuggestOpeningMarket(const std::function<void()>& callback) {
    if (BottomMenuBar::spInstance) BottomMenuBar::spInstance->SuggestOpeningMarket();
    // The lambda needs a place for its own listener's address, which is known only once runOnEvent
    // returns, hence the shared pointer. Null in it means that nothing is waiting any more.
    auto opened = std::make_shared<VRNEventListenerFunctional*>(nullptr);
    *opened = runOnEvent(kVRNEventChangedShopMode, [callback, opened](const VRNEvent* event) {
        const auto* mode = event->GetDataAs<VRNEventData<ShopMode>>();
        const auto* number = event->GetDataAs<VRNEventData<int>>();
        // The shop mode may arrive as a ShopMode or as a plain int; with neither payload the value
        // is -1.
        const int value = mode ? static_cast<int>(mode->value) : number ? number->value : -1;
        if (value != kShopModeMarket) return false;
        *opened = nullptr;
        if (BottomMenuBar::spInstance) BottomMenuBar::spInstance->StopSuggesting();
        if (callback) callback();
        return true;
    });
    runOnEvent(kVRNEventSceneChanging, [opened](const VRNEvent*) {
        // If the market was opened earlier, the pointer is null and nothing happens here.
        // Otherwise the waiting listener is dropped without calling the callback, and it is
        // deleted only if removeListener reports success.
        if (*opened && removeListener(*opened)) {
            if (BottomMenuBar::spInstance) BottomMenuBar::spInstance->StopSuggesting();
            delete *opened;
            *opened = nullptr;
        }
        return true;
    });
}

void VillageScene::TutorialSetCanShowCaravan(bool show) {
    mbCanShowCaravan = show;
    // Allowing the caravan also asks for it at once; passing false only stores the flag.
    if (show) SpawnEndVillageCaravan();
}
