// BottomMenuBar: the steady pulses, the bounces, the tutorial finger, the almanac-only touch filter
// and the share spinner.

#include "challenges/ChallengeManager.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/BaseEntity.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "menus/BottomBarButtonSprite.h"
#include "menus/BottomMenuBar.h"
#include "profile/Profile.h"
#include "ui/FingerPointer.h"
#include "ui/GUINodes.h"
#include "village/definition/VillageDefinition.h"

namespace {
constexpr int kVillageOne = 1;
constexpr float kFingerRotation = -130.f;
constexpr char kAlmanacParticles[] = "Particles/almanac_boing_particle.plist";

// The value is one bit of Buttons, so a listener can tell which button changed. The name is picked
// to match the type.
void Announce(VRNEventType type, int32_t value) {
    const char* name = type == kVRNEventBottomBarButtonStartedPulsating ? "VRNEventBottomBarButtonStartedPulsating"
                                                                        : "VRNEventBottomBarButtonStoppedPulsating";
    sendEvent(new VRNEvent(name, type, new VRNEventData<int>(value)));
}

/// More entries than the baseline, or any id that differs.
template <typename Set>
bool ListChanged(const Set& now, const Set& baseline) {
    // A list that shrank counts as changed too: baseline {3, 5} against now {3} gives true, and
    // only an identical set gives false.
    return now.size() > baseline.size() || now != baseline;
}

/// The badge or marker stops pulsing on the next frame while its button pulses.
void StopChildPulseSoon(engine::Node* button) {
    // A button without a badge or marker is fine: there is nothing to stop.
    engine::Node* child = button->getChildByTag(BottomMenuBar::kMarkerTag);
    if (!child) return;
    // A child inherits its parent's scale, so a pulse of its own would multiply with the button's.
    // The sequence runs on the child, so the node handed to the lambda is the child and the
    // button's pulse is left alone.
    child->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.f),
        engine::CallFuncN::create([](engine::Node* n) { n->stopActionByTag(BottomMenuBar::kPulseTag); })));
}
}  // namespace

// ---- pulses -------------------------------------------------------------------------------------

engine::ActionInterval* BottomMenuBar::Pulse() {
    engine::ActionInterval* pulse = GUINodes::CreatePulsatingAction(1.f, 0.1f, 0.8f);
    // The tag is what RunsPulse looks for and what the stopActionByTag calls remove. An untagged
    // pulse would count as not running and could not be stopped by them.
    pulse->setTag(kPulseTag);
    return pulse;
}

// No flag records the pulse: the tagged action on the node is itself the state. A null button
// counts as not pulsing.
bool BottomMenuBar::RunsPulse(const engine::Node* node) { return node && node->getActionByTag(kPulseTag); }

void BottomMenuBar::StartPulse(BottomBarButtonSprite* button, int32_t value) {
    // A second start would stack another scale action and send another event, so a button that
    // already pulses is left as it is. This lets TryToPulsateButtons run as often as needed.
    if (!button || RunsPulse(button)) return;
    button->runAction(Pulse());
    Announce(kVRNEventBottomBarButtonStartedPulsating, value);
}

void BottomMenuBar::StopPulse(BottomBarButtonSprite* button, int32_t value) {
    // The stopped event goes out only when a pulse was really running, so repeated calls stay
    // silent.
    if (!button || !RunsPulse(button)) return;
    button->stopActionByTag(kPulseTag);
    Announce(kVRNEventBottomBarButtonStoppedPulsating, value);
}

// Brings the pulses into line with what the player can do now. Each button is either started or
// stopped, and events are sent only where the state changes.
void BottomMenuBar::TryToPulsateButtons() {
    if (mpCastleButton) {
        LandSave* save = mpLand ? mpLand->GetLandSave() : nullptr;
        // The save is refreshed before it is asked what can be built. Without a land or a save the
        // castle counts as having nothing to build, and its pulse stops.
        if (save) save->Refresh();
        if (mpCastleButton->isEnabled() && save && save->canAnyEntityBeBuilt(true))
            StartPulse(mpCastleButton, kCastle);
        else
            StopPulse(mpCastleButton, kCastle);
    }
    // Shop buttons pulse only in the village with id 1. In any other village, or without one, the
    // loop below stops them even when something can be built.
    const bool villageOne = mpVillage && mpVillage->GetVillageID() == kVillageOne;
    struct Shop {
        BottomBarButtonSprite* button;
        EntityType type;
        int32_t value;
    };
    const Shop shops[] = {{mpBuildingsButton, kEntityTypeBuilding, kBuildings},
                          {mpWorkersButton, kEntityTypeWorker, kWorkers},
                          {mpToolsButton, kEntityTypeTool, kTools}};
    for (const Shop& shop : shops) {
        if (!shop.button) continue;
        // Only the count matters here, so no set is passed; BoingAllButtons passes one because it
        // compares ids.
        if (villageOne && shop.button->isEnabled() &&
            mpVillage->GetNumberOfEntitiesThanCanBeBuild(shop.type, nullptr) >= 1)
            StartPulse(shop.button, shop.value);
        else
            StopPulse(shop.button, shop.value);
    }
    if (mpAlmanacButton) {
        if (mpAlmanacButton->isEnabled() && ShouldAlmanacPulsate()) {
            // Leaves the whole method, which is harmless only because the almanac comes last. A
            // step added after this block would be skipped while the almanac pulses.
            if (RunsPulse(mpAlmanacButton)) return;
            mpAlmanacButton->runAction(Pulse());
            // Done only when the pulse has just started, which is why StartPulse is not used for
            // this button.
            StopChildPulseSoon(mpAlmanacButton);
            Announce(kVRNEventBottomBarButtonStartedPulsating, kAlmanac);
        } else {
            StopPulse(mpAlmanacButton, kAlmanac);
        }
    }
}

// Takes a single bit, not a mask: kCastle | kTools is 5, matches no case and gives false. The
// almanac's pulse is not reported here, nor by IsAnyButtonPulsating.
bool BottomMenuBar::IsButtonPulsating(int32_t button) const {
    switch (button) {
        case kCastle:
            return RunsPulse(mpCastleButton);
        case kBuildings:
            return RunsPulse(mpBuildingsButton);
        case kTools:
            return RunsPulse(mpToolsButton);
        case kWorkers:
            return RunsPulse(mpWorkersButton);
        default:
            return false;
    }
}

bool BottomMenuBar::IsAnyButtonPulsating() const {
    return RunsPulse(mpCastleButton) || RunsPulse(mpBuildingsButton) || RunsPulse(mpToolsButton) ||
           RunsPulse(mpWorkersButton);
}

bool BottomMenuBar::ShouldAlmanacPulsate() const {
    const Profile* profile = Profile::GetInstance();
    if (!profile) return false;
    if (profile->PlayerOnKingdom) {
        for (const auto& [mode, flags] : profile->UnlockedAlmanacTabs) {
            // On the kingdom these three tabs never cause a pulse, whatever their flags; one
            // flagged tab among the others is enough.
            if (mode == kAlmanacModeEncyclopedia || mode == kAlmanacModeChallenges || mode == kAlmanacModeMuseum)
                continue;
            if (flags[kAlmanacFlagNew] || flags[kAlmanacFlagToCollect]) return true;
        }
        return false;
    }
    if (mpVillage) {
        auto it = profile->UnlockedAlmanacTabs.find(kAlmanacModeChallenges);
        // In a village without a challenges entry the answer is no at once, and the check of all
        // tabs at the end is not reached.
        if (it == profile->UnlockedAlmanacTabs.end()) return false;
        // With something to collect, the completed challenges alone decide. In state 3 with none
        // completed for this village the result is false, even if another tab is marked new.
        if (it->second[kAlmanacFlagToCollect]) {
            const ChallengeManager* challenges = ChallengeManager::GetInstance();
            if (!challenges) return false;
            const VillageState state = mpVillage->GetVillageState();
            if (state <= 2)
                return challenges->GetCompletedChallengesCount(1, -1) > 0 ||
                       challenges->GetCompletedChallengesCount(0, -1) > 0;
            if (state == 3 || state == 4)
                return challenges->GetCompletedChallengesCount(2, mpVillage->GetVillageID()) > 0;
            return false;
        }
    }
    // Reached without a village, or when the village's challenges tab has nothing to collect.
    return profile->IsAnyAlmanacTabMarkedAs(kAlmanacFlagNew) || profile->IsAnyAlmanacTabMarkedAs(kAlmanacFlagToCollect);
}

// Not a pure query: it can change the bounce flag and the puzzle baseline. With baseline {A} and
// now {A, B} the first call gives true and stores {A, B}, so a second call gives false.
bool BottomMenuBar::ShouldAlmanacBoing(bool fallback) {
    Profile* profile = Profile::GetInstance();
    if (!profile) return false;
    if (profile->PlayerOnKingdom) return fallback && ShouldAlmanacPulsate();
    std::set<PUZZLE_ID> now;
    const int count = mpVillage ? mpVillage->GetNumberOfPuzzlesThatCanBeResearched(&now) : 0;
    // With no puzzle to research the bounce flag is cleared but the baseline is kept. If {A}
    // disappears and later returns as {A}, it does not count as a change.
    if (count < 1) {
        profile->SetAlmanacTabAs(kAlmanacModeEncyclopedia, kAlmanacFlagBounce, false, false);
        return fallback && ShouldAlmanacPulsate();
    }
    // The comparison must come before the baseline is overwritten, or nothing would ever differ.
    // On this path the fallback is not consulted.
    const bool changed = ListChanged(now, svPrevPuzzlesThatCanBeResearched);
    if (changed) profile->SetAlmanacTabAs(kAlmanacModeEncyclopedia, kAlmanacFlagBounce, true, false);
    svPrevPuzzlesThatCanBeResearched = now;
    return changed;
}

// ---- bounces ------------------------------------------------------------------------------------

void BottomMenuBar::RunBounce(BottomBarButtonSprite* button, bool pulseAfter) {
    // Pulse and bounce both drive the scale, so the pulse has to go first. No event is sent for
    // it. The button must not be null.
    button->stopActionByTag(kPulseTag);
    auto scale = [](float duration, float to) { return engine::ScaleTo::create(duration, to); };
    // The swing around 1 shrinks from 0.6 to 0.04 over 0.06 + 6 × 0.1 = 0.66 seconds.
    button->runAction(engine::Sequence::create(
        scale(0.06f, 1.6f), scale(0.1f, 0.72f), scale(0.1f, 1.28f), scale(0.1f, 0.84f), scale(0.1f, 1.12f),
        scale(0.1f, 0.92f), scale(0.1f, 1.04f), engine::CallFuncN::create([pulseAfter](engine::Node* node) {
            if (!pulseAfter) return;
            node->runAction(Pulse());
            // The button carries its badge along again from here, so the badge's own pulse stops.
            if (engine::Node* child = node->getChildByTag(kMarkerTag)) child->stopActionByTag(kPulseTag);
        })));
}

// A shop bounces when its flag is set, its button is enabled, something can be built, and the list
// changed or force is set. Force does not override the other conditions.
void BottomMenuBar::BoingAllButtons(bool force, bool buildings, bool workers, bool tools, bool almanac, bool fallback) {
    const bool villageOne = mpVillage && mpVillage->GetVillageID() == kVillageOne;
    struct Shop {
        BottomBarButtonSprite* button;
        EntityType type;
        std::set<int>* baseline;
        bool flag;
    };
    const Shop shops[] = {{mpBuildingsButton, kEntityTypeBuilding, &svPrevPossibleBuildings, buildings},
                          {mpToolsButton, kEntityTypeTool, &svPrevPossibleTools, tools},
                          {mpWorkersButton, kEntityTypeWorker, &svPrevPossibleWorkers, workers}};
    // Every shop's baseline is rewritten, bounced or not. With baseline {1}, now {1, 2} and the
    // flag off, {1, 2} is stored, so a later call with the flag on stays still unless forced.
    // Without a village the baselines become empty.
    for (const Shop& shop : shops) {
        std::set<int> now;
        bool changed = false;
        if (mpVillage) {
            mpVillage->GetNumberOfEntitiesThanCanBeBuild(shop.type, &now);
            changed = ListChanged(now, *shop.baseline);
        }
        if (shop.flag && !now.empty() && (force || changed) && shop.button && shop.button->isEnabled())
            RunBounce(shop.button, villageOne);
        *shop.baseline = now;
    }
    // ShouldAlmanacBoing stands last on purpose: it overwrites the puzzle baseline, so it must not
    // run when the button could not bounce anyway.
    if (almanac && mpAlmanacButton && mpAlmanacButton->isEnabled() && ShouldAlmanacBoing(fallback))
        RunBounce(mpAlmanacButton, ShouldAlmanacPulsate());
}

void BottomMenuBar::BoingAlmanacButton() {
    if (!mpAlmanacButton) return;
    mpAlmanacButton->runAction(GUINodes::CreateGenericBoingAction(0.f, 1.f, 1.f));
    VRNParticle* particles = VRNParticleGenerator::GetInstance()->GetParticleWithFile(kAlmanacParticles);
    if (!particles) return;
    // The effect removes itself when finished; otherwise each call would leave another child on
    // the button.
    particles->setAutoRemoveOnFinish(true);
    particles->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    const engine::Size& size = mpAlmanacButton->getContentSize();
    // A child's position is in its parent's content space, so half the size is the button's
    // centre.
    particles->setPosition(size.width * 0.5f, size.height * 0.5f);
    mpAlmanacButton->addChild(particles);
}

// ---- the finger ---------------------------------------------------------------------------------

void BottomMenuBar::ShowFingerOnButton(engine::Node* node) {
    if (!node) return;
    // At most one finger is held, so the old one goes before the new one is made. A null node
    // returns earlier and leaves the old finger in place.
    if (mpFinger) {
        mpFinger->removeFromParentAndCleanup(true);
        mpFinger = nullptr;
    }
    FingerPointer* finger = FingerPointer::create(kFingerRotation, FingerPointer::kAnimationTap);
    if (!finger) return;
    const engine::Size& size = node->getContentSize();
    finger->setPosition(size.width * 0.5f, size.height * 0.5f);
    node->addChild(finger, 6, kFingerTag);
    // Starts invisible and fades in only if no popup is on top. Under a popup the finger is
    // attached but stays at opacity 0.
    finger->setOpacity(0);
    mpFinger = finger;
    SRScene* scene = RunningScene();
    if (!scene || !scene->GetTopmostPopup())
        finger->runAction(engine::EaseSineInOut::create(engine::FadeTo::create(0.3f, 255)));
}

void BottomMenuBar::ShowFingerOnAlmanac() { ShowFingerOnButton(mpAlmanacButton); }

void BottomMenuBar::SuggestBuyingEntity(int entityId) {
    // Stored before the lookup, so GetSuggestedEntity reports the id even when it is unknown or
    // its type has no button and no finger appears.
    miSuggestedEntity = entityId;
    const Config* config = Config::GetInstance();
    const EntityDefinition* entity = config ? config->GetEntityDefinition(entityId) : nullptr;
    if (!entity) return;
    switch (entity->meEntityType) {
        case kEntityTypeBuilding:
            ShowFingerOnButton(mpBuildingsButton);
            break;
        case kEntityTypeWorker:
            ShowFingerOnButton(mpWorkersButton);
            break;
        case kEntityTypeTool:
            ShowFingerOnButton(mpToolsButton);
            break;
        default:
            break;
    }
}

void BottomMenuBar::SuggestBuyingCastle(int castleId) {
    miSuggestedEntity = castleId;
    ShowFingerOnButton(mpCastleButton);
}

void BottomMenuBar::SuggestOpeningMarket() {
    // A hidden market button gets no finger. The suggested entity is not touched.
    if (mpMarketButton && mpMarketButton->isVisible()) ShowFingerOnButton(mpMarketButton);
}

void BottomMenuBar::StopSuggesting() {
    if (mpFinger) {
        mpFinger->runAction(engine::Sequence::create(engine::EaseSineInOut::create(engine::FadeTo::create(0.f, 0)),
                                                     engine::RemoveSelf::create(true)));
        // The node removes itself through its action, so the pointer is dropped right away and a
        // new finger can be shown without waiting.
        mpFinger = nullptr;
    }
    miSuggestedEntity = -1;
    if (mpForcingListener) {
        if (mpForcingListener->isRegistered()) mEventDispatcher->removeEventListener(mpForcingListener);
        // Balances the retain in ForceClickingOnAlmanac. Clearing the pointer afterwards makes a
        // second call harmless.
        mpForcingListener->release();
        mpForcingListener = nullptr;
    }
}

void BottomMenuBar::ForceClickingOnAlmanac() {
    if (!mpAlmanacButton || !mpAlmanacMenu) return;
    ShowFingerOnButton(mpAlmanacButton);
    // An earlier filter is removed and released first, so that only one is ever held.
    if (mpForcingListener) {
        if (mpForcingListener->isRegistered()) mEventDispatcher->removeEventListener(mpForcingListener);
        mpForcingListener->release();
        mpForcingListener = nullptr;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The lambdas hold a plain pointer to the almanac menu, so the listener must not stay
    // registered longer than that menu lives.
    engine::Menu* menu = mpAlmanacMenu;
    listener->onTouchBegan = [menu](engine::Touch* touch, engine::Event* event) {
        menu->onTouchBegan(touch, event);
        // Claims the touch whatever the menu answered. Together with swallowing, this keeps
        // touches outside the almanac from reaching listeners further back.
        return true;
    };
    listener->onTouchMoved = [menu](engine::Touch* touch, engine::Event* event) { menu->onTouchMoved(touch, event); };
    listener->onTouchEnded = [menu](engine::Touch* touch, engine::Event* event) { menu->onTouchEnded(touch, event); };
    listener->onTouchCancelled = [menu](engine::Touch* touch, engine::Event* event) {
        menu->onTouchCancelled(touch, event);
    };
    // create returns an autoreleased object; the bar keeps its own reference so that
    // mpForcingListener stays valid until it is released.
    listener->retain();
    mpForcingListener = listener;
    // A negative fixed priority is served before the listeners tied to scene nodes, and so before
    // ordinary menus.
    mEventDispatcher->addEventListenerWithFixedPriority(listener, -1);
    SRScene* scene = RunningScene();
    // While a popup is open the filter is switched off, or it would swallow the touches meant for
    // the popup.
    if (scene && scene->HasAnyActivePopups()) listener->setEnabled(false);
}

// ---- share spinner ------------------------------------------------------------------------------

void BottomMenuBar::ShowShareButtonAnimation() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // The tag on the running scene marks a spinner already shown, so a second call does nothing.
    if (!mpShareButton || !mpShareButton->isVisible() || !running || running->getChildByTag(kShareAnimationTag)) return;
    engine::Sprite* spinner = engine::Sprite::createWithSpriteFrameName("share_load.png");
    if (!spinner) return;
    // Hidden only once the sprite exists, so a missing frame leaves the button on screen.
    mpShareButton->setVisible(false);
    // The spinner is a child of the scene, not of the bar, so the button's position is converted
    // to world space.
    spinner->setPosition(convertToWorldSpace(mpShareButton->getPosition()));
    running->addChild(spinner, mpShareButton->getLocalZOrder(), kShareAnimationTag);
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.2f, 360.f)));
}

void BottomMenuBar::HideShareButtonAnimation() {
    if (!mpShareButton) return;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    engine::Node* spinner = running ? running->getChildByTag(kShareAnimationTag) : nullptr;
    // Without a spinner the button's visibility is left alone, so a button hidden for another
    // reason does not reappear.
    if (!spinner) return;
    spinner->removeFromParentAndCleanup(true);
    mpShareButton->setVisible(true);
}

engine::Node* BottomMenuBar::GetShareAnimationNode() const {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Looked up by tag on each call instead of being stored, so no pointer can outlive the scene
    // that owns the spinner.
    return running ? running->getChildByTag(kShareAnimationTag) : nullptr;
}
