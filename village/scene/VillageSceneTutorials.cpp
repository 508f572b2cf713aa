// What the scripted tutorials ask the village to point at. The village only carries out these
// requests: each shows its hint, watches for the action that ends it and tells the tutorial.

#include <climits>
#include <cmath>
#include <memory>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/PopupData.h"
#include "core/popups/ShopMode.h"
#include "data/EntityDefinition.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "menus/BottomMenuBar.h"
#include "notifications/PNManager.h"
#include "ui/FingerPointer.h"
#include "ui/popups/SRPopup.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace {
constexpr float kFingerRotation = -40.f;
constexpr float kDragDistance = 20.f;

// One building-tap watcher at a time: its touch listener and whether the touch began on the building.
engine::EventListenerTouchOneByOne* sTutorialTouchListener = nullptr;
bool sTouchBeganOnBuilding = false;
// The map was dragged during the touch: it moved more than the scroll layer's drag distance.
bool sTouchDragged = false;

// Can be called repeatedly, since the pointer is cleared with the removal. A tap, a scene change
// and the start of a new watcher all come through here.
void ForgetTutorialTouchListener() {
    if (!sTutorialTouchListener) return;
    if (engine::Director* director = engine::Director::getInstance())
        director->getEventDispatcher()->removeEventListener(sTutorialTouchListener);
    sTutorialTouchListener = nullptr;
}

/// The entity of a purchase or build event, whichever payload it carries.
int EntityOfEvent(const VRNEvent* event) {
    // The same kind of event may carry either of two payload types, so both are tried. A null
    // entity or another payload gives -1, which the caller compares with the id it is waiting for.
    if (const auto* data = event->GetDataAs<VRNEventData<EntityDefinition*>>())
        return data->value ? data->value->miID : -1;
    if (const auto* data = event->GetDataAs<VRNEventData<BaseEntity*>>()) return data->value ? data->value->miID : -1;
    return -1;
}

// The box is tested first, in the map's space, and the pixel only for points inside it, in the
// building's own space. Transparent corners of the picture therefore do not count. The building
// must be a direct child of the map for the box to fit.
bool OnColouredPixel(EntityGraphicalRepresentation* building, engine::Node* map, const engine::Vec2& world) {
    const engine::Vec2 inMap = map->convertToNodeSpace(world);
    if (!building->getBoundingBox().containsPoint(inMap)) return false;
    return building->IsPixelColoured(building->convertToNodeSpace(world));
}
// The scene the notifications go to: a scene being replaced is no longer it.
bool IsNotificationScene(const SRScene* scene) {
    // Without a notification manager the running scene is compared instead.
    const PNManager* notifications = PNManager::GetInstance();
    return (notifications ? notifications->mpCurrentScene : SRScene::GetRunningSRScene()) == scene;
}
}  // namespace

// Puts a finger on the building and waits for a real tap on it. The callback gets true for the
// tap, and false if the building is not found or the scene changes, so a caller must be ready to
// hear from it more than once.
void VillageScene::TutorialSuggestClickingOnEntity(int entityId, const std::function<void(bool)>& callback) {
    RunWhenNotificationsFinish(this, [scene = this, entityId, callback] {
        // A scene that is being replaced shows nothing and never calls back.
        if (!IsNotificationScene(scene)) return;
        EntityGraphicalRepresentation* building = nullptr;
        for (const auto& [id, slot] : scene->mmSlotsByID) {
            (void)id;
            // Only the newest entry of the history counts: a slot with the history 3, 7 matches
            // entity 7 and not 3. The first match that also has a graphic is taken.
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
        if (finger) {
            const engine::Size size = building->getContentSize();
            const engine::Vec2 anchor = building->getAnchorPoint();
            // Gives the building's middle whatever its anchor. At (300, 200) with a size of 100 by
            // 80 and the anchor (0.5, 0), the finger goes to (300, 240).
            finger->setPosition(building->getPosition() -
                                engine::Vec2((anchor.x - 0.5f) * size.width, (anchor.y - 0.5f) * size.height));
            finger->setTag(kTutorialFingerTag);
            finger->setOpacity(0);
            scene->mpMapSprite->addChild(finger, INT_MAX);
            finger->runAction(engine::EaseSineInOut::create(engine::FadeIn::create(0.3f)));
        }
        engine::Node* map = scene->mpMapSprite;
        // The listener can outlast the nodes' place in the scene, so these references keep the
        // finger and the building alive for its handlers. The finger can be null here; the tap is
        // watched all the same.
        engine::RefPtr<FingerPointer> pointer(finger);
        engine::RefPtr<EntityGraphicalRepresentation> target(building);
        // The listener and its two flags are shared by the whole file, so an earlier watcher has
        // to go before this one takes over.
        ForgetTutorialTouchListener();
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The touch also goes on to other listeners, so the building's normal reaction to a tap
        // still takes place.
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [target, map](engine::Touch* touch, engine::Event*) {
            const engine::Vec2 inMap = map->convertToNodeSpace(touch->getLocation());
            if (!target->getBoundingBox().containsPoint(inMap)) {
                sTouchBeganOnBuilding = false;
                return false;
            }
            // A touch inside the box but on a transparent pixel is followed too; this flag then
            // makes the end handler ignore it. Only touches outside the box are refused straight
            // away.
            sTouchBeganOnBuilding = OnColouredPixel(target.get(), map, touch->getLocation());
            sTouchDragged = false;
            return true;
        };
        listener->onTouchMoved = [](engine::Touch* touch, engine::Event*) {
            const engine::Vec2 moved = touch->getLocation() - touch->getStartLocation();
            // Measured from where the touch began, on each axis: moving by (15, 18) is still a
            // tap, by (21, 0) a drag. Once set, the flag stays until the next touch, even if the
            // finger returns to its start.
            if (std::abs(moved.x) > kDragDistance || std::abs(moved.y) > kDragDistance) sTouchDragged = true;
        };
        listener->onTouchEnded = [target, map, pointer, callback](engine::Touch* touch, engine::Event*) {
            if (!sTouchBeganOnBuilding || sTouchDragged || !OnColouredPixel(target.get(), map, touch->getLocation()))
                return;
            if (pointer) pointer->removeFromParent();
            ForgetTutorialTouchListener();
            if (callback) callback(true);
        };
        // No node is given along with the listener, so it does not depend on one for its removal;
        // ForgetTutorialTouchListener takes it out.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        sTutorialTouchListener = listener;
        // It stays after a tap: the next scene change calls back false too. Never heard, it goes
        // with the bus.
        runOnEvent(kVRNEventSceneChanging, [callback](const VRNEvent*) {
            if (callback) callback(false);
            ForgetTutorialTouchListener();
            return true;
        });
    });
}

void VillageScene::TutorialSuggestCollectingBonusDrop(const std::function<void()>& callback) {
    if (mBonusDrops.empty() && callback) callback();
}

// Has the bottom bar point at the entity and ends the hint on its purchase, on the end of build
// mode for it, or on a scene change. The callback gets no argument, so it cannot tell these
// endings apart.
void VillageScene::TutorialSuggestBuyingEntity(int entityId, const std::function<void()>& callback) {
    if (BottomMenuBar::spInstance) BottomMenuBar::spInstance->SuggestBuyingEntity(entityId);
    auto* watcher =
        new VRNEventListenerFunctional([entityId, callback](VRNEventListenerFunctional* self, const VRNEvent* event) {
            switch (event->GetType()) {
                case kVRNEventSceneChanging:
                    // Leaves the switch without an id check: a scene change ends the hint whatever
                    // was or was not bought.
                    break;
                case kVRNEventWorkerBoughtResources:
                case kVRNEventToolBought:
                case kVRNEventWorkerBoughtGold:
                case kVRNEventToolBoughtGold:
                case kVRNEventBuildModeEnded:
                    // Buying something else keeps the hint alive: while waiting for entity 12, an
                    // event for 15 or one without an entity changes nothing.
                    if (EntityOfEvent(event) != entityId) return false;
                    break;
                default:
                    return false;  // the requests to buy a building (107, 110) end nothing
            }
            // The watcher is taken off before the callback, so events sent from there do not reach
            // it again. It is deleted last because the callback is held in its own function;
            // nothing captured may be used after that.
            removeListener(self);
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
    // Both handlers share this pointer to the market listener. It is null once the market has been
    // opened, which tells the scene change handler that there is nothing left to clean up.
    auto opened = std::make_shared<VRNEventListenerFunctional*>(nullptr);
    *opened = runOnEvent(kVRNEventChangedShopMode, [callback, opened](const VRNEvent* event) {
        const auto* mode = event->GetDataAs<VRNEventData<ShopMode>>();
        const auto* number = event->GetDataAs<VRNEventData<int>>();
        // The mode can arrive as a ShopMode or as a plain number; with neither payload the value
        // is -1.
        const int value = mode ? static_cast<int>(mode->value) : number ? number->value : -1;
        // Returning false keeps the listener waiting, so opening another part of the shop does not
        // end the hint.
        if (value != kShopModeMarket) return false;
        *opened = nullptr;
        if (BottomMenuBar::spInstance) BottomMenuBar::spInstance->StopSuggesting();
        if (callback) callback();
        return true;
    });
    runOnEvent(kVRNEventSceneChanging, [opened](const VRNEvent*) {
        // The market was not opened in this scene, so its listener did not finish by itself. It is
        // deleted by hand, and only if the removal really found it. The tutorial's callback is not
        // called on this way out.
        if (*opened && removeListener(*opened)) {
            if (BottomMenuBar::spInstance) BottomMenuBar::spInstance->StopSuggesting();
            delete *opened;
            *opened = nullptr;
        }
        return true;
    });
}

void VillageScene::TutorialSetCanShowCaravan(bool show) {
    // With false just the flag changes; a caravan already on the map is not touched here.
    mbCanShowCaravan = show;
    if (show) SpawnEndVillageCaravan();
}

// Gives the icon a new action and lays a tapping finger over it. Null means no icon, map or
// finger; in the last case the icon already has its new action. That action also stays on the icon
// after the finger is gone.
engine::Node* VillageScene::PointAtIcon(int iconTag, const std::function<void()>& action) {
    auto* icon = mpIconsMenu ? dynamic_cast<engine::MenuItem*>(mpIconsMenu->getChildByTag(iconTag)) : nullptr;
    if (!icon || !mpMapSprite) return nullptr;
    icon->setCallback([action](engine::Ref*) {
        if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(1));
        action();
    });
    FingerPointer* finger = FingerPointer::create(kFingerRotation, FingerPointer::kAnimationTap);
    if (!finger) return nullptr;
    // The icon's position is in its own parent's space and the finger is added to the map, so the
    // point is converted through world space. As a child of the map, the finger moves along when
    // the map scrolls.
    finger->setPosition(mpMapSprite->convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition())));
    finger->setTag(kTutorialFingerTag);
    finger->setOpacity(0);
    mpMapSprite->addChild(finger, INT_MAX);
    finger->fadeIn();
    return finger;
}

namespace {
/// The watcher of an icon hint: the popup rule on 102 and 103, `extra` for the other kinds (true
/// removes the pointer for good), and its own removal on 188.
void WatchIconHint(VillageScene* scene, FingerPointer* finger, std::vector<VRNEventType> kinds,
                   std::function<bool(const VRNEvent*)> extra) {
    // Keeps the finger alive as long as the watcher, so the watcher can still ask for its parent
    // after something else has removed it. A null parent means the finger is no longer shown.
    engine::RefPtr<FingerPointer> pointer(finger);
    auto* watcher = new VRNEventListenerFunctional(
        [scene, pointer, extra](VRNEventListenerFunctional* self, const VRNEvent* event) {
            const bool alive = pointer->getParent() != nullptr;
            switch (event->GetType()) {
                case kVRNEventSceneChanging:
                    removeListener(self);
                    delete self;
                    return false;
                case kVRNEventPopupWillOpen:
                    // The finger is merely faded and stays on the map, since it may have to come
                    // back when the popups are gone.
                    if (alive) pointer->fadeOut();
                    return false;
                default:
                    break;
            }
            // Asked only after scene changes and opening popups have been dealt with, so `extra`
            // does not see those two kinds. It comes before the rule that brings the finger back,
            // so an event that ends the hint cannot show it once more.
            if (extra && extra(event)) {
                pointer->stopAllActions();
                pointer->removeFromParent();
                removeListener(self);
                delete self;
                return false;
            }
            if (event->GetType() == kVRNEventPopupDestroyed || event->GetType() == kVRNEventPopupClosed) {
                // Waits for the last popup: if two are open and one closes, the count is still 1
                // and the finger stays hidden.
                if (alive && scene->GetNumberOfActivePopups() == 0) pointer->fadeIn();
            }
            return false;
        });
    // These three kinds are added for every hint, so callers list just the further ones they need.
    // A closed popup, for example, is heard only if the caller asks for it.
    kinds.insert(kinds.end(), {kVRNEventPopupDestroyed, kVRNEventPopupWillOpen, kVRNEventSceneChanging});
    for (VRNEventType kind : kinds) registerListener(watcher, kind);
}

/// The popup of a destroyed or closed popup event.
SRPopupType PopupOfEvent(const VRNEvent* event) {
    // A missing payload or a null popup gives the type for none, which matches no particular
    // popup.
    const auto* data = event->GetDataAs<VRNEventData<SRPopup*>>();
    return data && data->value ? data->value->mePopupType : kSRPopupTypeNone;
}

/// Runs the hint once the notifications are done, while the scene is still the running one.
void WhenStillRunning(VillageScene* scene, std::function<void(VillageScene*)> work) {
    // The notifications may take a while, and the scene can be replaced in the meantime, so it is
    // checked when the work is due and not when it is requested.
    RunWhenNotificationsFinish(scene, [scene, work] {
        if (IsNotificationScene(scene)) work(scene);
    });
}
}  // namespace

void VillageScene::TutorialSuggestOpeningEnterSeaPopup() {
    WhenStillRunning(this, [](VillageScene* scene) {
        auto* finger = static_cast<FingerPointer*>(scene->PointAtIcon(SEA_ICON_TAG, [scene] {
            scene->TryToAddPopup(kSRPopupTypeEnterSea, new VillagePopupData(0, scene->mpVillageDefinition, true),
                                 false);
        }));
        // Without an `extra` the hint has no ending of its own: the finger fades out and in around
        // popups, and the watcher leaves at the scene change.
        if (finger) WatchIconHint(scene, finger, {}, nullptr);
    });
}

// With endsOnMineClose the finger goes for good once the mine popup closes. Without it the hint
// lasts until the scene changes, as the one for the sea does.
void VillageScene::TutorialSuggestOpeningEnterMinePopup(bool endsOnMineClose) {
    WhenStillRunning(this, [endsOnMineClose](VillageScene* scene) {
        auto* finger = static_cast<FingerPointer*>(scene->PointAtIcon(MINE_ICON_TAG, [scene] {
            // Decided at the tap, not when the hint appears: a quantity of 0 for entity 4 opens
            // the cave popup, 1 or more the mine popup. A missing village definition counts as 0.
            const bool mine = scene->mpVillageDefinition && scene->mpVillageDefinition->GetEntityQuantity(4) >= 1;
            scene->TryToAddPopup(mine ? kSRPopupTypeEnterMine : kSRPopupTypeEnterCave,
                                 new VillagePopupData(0, scene->mpVillageDefinition, false), false);
        }));
        if (!finger) return;
        WatchIconHint(scene, finger, {kVRNEventPopupClosed}, [endsOnMineClose](const VRNEvent* event) {
            return endsOnMineClose && event->GetType() == kVRNEventPopupClosed &&
                   PopupOfEvent(event) == kSRPopupTypeEnterMine;
        });
    });
}

void VillageScene::TutorialSuggestOpeningPortalPopup() {
    WhenStillRunning(this, [](VillageScene* scene) {
        auto* finger = static_cast<FingerPointer*>(scene->PointAtIcon(PORTAL_ICON_TAG, [scene] {
            scene->TryToAddPopup(kSRPopupTypePortal, new VillagePopupData(0, scene->mpVillageDefinition, false), true);
        }));
        if (!finger) return;
        // Opening and closing the portal popup only fades the finger out and in; the purchase of a
        // booster is what ends the hint.
        WatchIconHint(scene, finger, {kVRNEventToolsBoosterBought},
                      [](const VRNEvent* event) { return event->GetType() == kVRNEventToolsBoosterBought; });
    });
}

void VillageScene::TutorialSuggestOpeningLeaderboardsPopup() {
    WhenStillRunning(this, [](VillageScene* scene) {
        auto* finger = static_cast<FingerPointer*>(scene->PointAtIcon(
            SETTLEMENT_ICON_TAG, [scene] { scene->TryToAddPopup(kSRPopupTypeLeaderboard, nullptr, true); }));
        if (!finger) return;
        // Ends when the leaderboard popup itself is destroyed; other popups just hide the finger
        // for as long as they are open.
        WatchIconHint(scene, finger, {}, [](const VRNEvent* event) {
            return event->GetType() == kVRNEventPopupDestroyed && PopupOfEvent(event) == kSRPopupTypeLeaderboard;
        });
    });
}

// Uses a watcher of its own because the finger here also depends on what can be built, and because
// the callback has to run when the scene changes.
void VillageScene::TutorialSuggestEnteringFields(const std::function<void()>& callback) {
    WhenStillRunning(this, [callback](VillageScene* scene) {
        auto* finger = static_cast<FingerPointer*>(scene->PointAtIcon(FIELD_ICON_TAG, [scene] {
            scene->TryToAddPopup(kSRPopupTypeEnterField, new VillagePopupData(0, scene->mpVillageDefinition, true),
                                 false);
        }));
        if (!finger) return;
        // The fields are the hint only while the village has nothing left to build or buy.
        auto nothingToBuy = [scene] {
            // A missing village definition counts as nothing left, so the finger is shown in that
            // case.
            return !scene->mpVillageDefinition ||
                   scene->mpVillageDefinition->GetNumberOfANYEntitiesThatCanBeBuilt() == 0;
        };
        if (!nothingToBuy()) {
            // PointAtIcon has already started the fade-in. It must be stopped first, or it would
            // go on raising the opacity after it is set to 0.
            finger->stopAllActions();
            finger->setOpacity(0);
        }
        engine::RefPtr<FingerPointer> pointer(finger);
        // Shared, so the watcher can change it from one event to the next. Buying a worker clears
        // it, and the end of the notifications sets it again.
        auto mayShow = std::make_shared<bool>(true);
        auto* watcher = new VRNEventListenerFunctional([scene, pointer, callback, mayShow, nothingToBuy](
                                                           VRNEventListenerFunctional* self, const VRNEvent* event) {
            const bool alive = pointer->getParent() != nullptr;
            switch (event->GetType()) {
                case kVRNEventSceneChanging:
                    if (alive) pointer->fadeOut();
                    removeListener(self);
                    // The callback runs on any scene change, whether or not it leads to the
                    // fields, and before the delete, since the watcher holds it.
                    if (callback) callback();
                    delete self;
                    return false;
                case kVRNEventPlayerLeveledUp: {
                    const bool canBuild =
                        scene->mpVillageDefinition &&
                        scene->mpVillageDefinition->GetNumberOfEntitiesThanCanBeBuild(kEntityTypeBuilding, nullptr) > 0;
                    // A new level can unlock buildings: with a count of 2 the finger goes and
                    // building comes first, with 0 it is shown.
                    if (alive) canBuild ? pointer->fadeOut() : pointer->fadeIn();
                    return false;
                }
                case kVRNEventPopupDestroyed:
                    // All four conditions are needed. After a worker has been bought, closing the
                    // last popup does not bring the finger back yet; that waits for the end of the
                    // notifications.
                    if (alive && *mayShow && scene->GetNumberOfActivePopups() == 0 && nothingToBuy()) pointer->fadeIn();
                    return false;
                case kVRNEventPopupWillOpen:
                    if (alive) pointer->fadeOut();
                    return false;
                case kVRNEventWorkerBoughtResources:
                case kVRNEventWorkerBoughtGold:
                    *mayShow = false;
                    return false;
                case kVRNEventNoMoreNotifications:
                    *mayShow = true;
                    if (alive && nothingToBuy()) pointer->fadeIn();
                    return false;
                default:
                    return false;
            }
        });
        for (VRNEventType kind :
             {kVRNEventSceneChanging, kVRNEventPlayerLeveledUp, kVRNEventPopupDestroyed, kVRNEventPopupWillOpen,
              kVRNEventWorkerBoughtResources, kVRNEventWorkerBoughtGold, kVRNEventNoMoreNotifications})
            registerListener(watcher, kind);
    });
}

// Shows a swiping finger until the first of four events: a slot is selected, the scene changes,
// the map starts to scroll or build mode is cancelled. Each of them calls the callback, once in
// all.
void VillageScene::TutorialSuggestSwipe(const std::function<void()>& callback) {
    WhenStillRunning(this, [callback](VillageScene* scene) {
        FingerPointer* finger = FingerPointer::create(kFingerRotation, FingerPointer::kAnimationSwipe);
        if (!finger) return;
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        finger->setPosition(window.width / 2.f, window.height / 2.f);
        // Added to the scene and not to the map, so the finger stays in the middle of the window:
        // (500, 300) for a window of 1000 by 600.
        scene->addChild(finger, INT_MAX);
        engine::RefPtr<FingerPointer> pointer(finger);
        auto* watcher =
            new VRNEventListenerFunctional([pointer, callback](VRNEventListenerFunctional* self, const VRNEvent*) {
                // Taken off first, so that an event sent by the callback cannot run this a second
                // time.
                removeListener(self);
                if (callback) callback();
                // The held reference keeps the finger valid, but it may have left the scene
                // already; then there is nothing to fade out.
                if (pointer->getParent()) pointer->fadeOutAndRemove();
                delete self;
                return false;
            });
        for (VRNEventType kind : {kVRNEventSelectedBuildingSlot, kVRNEventSceneChanging, kVRNEventVillageScrollStarted,
                                  kVRNEventBuildModeCancelled})
            registerListener(watcher, kind);
    });
}
