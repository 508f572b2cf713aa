/*
 * Replaces the running scene with one that is built only after the old one is covered, exited and
 * released. Entering a change leads through Begin to a subclass's hideOutScene, which ends in
 * onHideOutSceneFinished; that builds the new scene, waits for an ad if one is shown, and calls
 * showInScene, which ends in onShowInSceneFinished. Subclasses supply just the covering and
 * uncovering, and must end both steps with those two calls, or the change stops there. Touch input
 * is off from entry until the new scene goes to the director. A change entered during another
 * waits, linked through mpFollower, and leaves the scene the earlier one has shown.
 */
#include "core/transitions/TransitionDeferredLoad.h"

#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"

namespace {
constexpr const char* kTag = "TransitionDeferredLoad";
constexpr const char* kAdTimeoutKey = "TransitionDeferredLoad.adTimeout";
constexpr const char* kBeginKey = "TransitionDeferredLoad.begin";

template <typename T, typename... Args>
T* Make(Args&&... args) {
    auto* transition = new T();
    // Initialisation runs after construction, so that the override of T is the one called. A
    // failed object is not yet in the autorelease pool and is deleted directly.
    if (!transition->initWithFactory(std::forward<Args>(args)...)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

engine::EventDispatcher* Dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }
}  // namespace

// ---- the deferred load --------------------------------------------------------------------------

TransitionDeferredLoad::~TransitionDeferredLoad() {
    // The earlier change holds a plain pointer to its follower and would later schedule Begin on
    // freed memory. The comparison leaves the link alone when a later change has already taken
    // this one's place.
    auto* prior = dynamic_cast<TransitionDeferredLoad*>(mOutScene);
    if (prior && prior->mpFollower == this) prior->mpFollower = nullptr;
    UnregisterEvents();
}

bool TransitionDeferredLoad::initWithFactory(Factory factory) {
    if (!engine::Scene::init()) return false;
    mFactory = std::move(factory);
    RegisterEvents();
    mOutScene = engine::Director::getInstance()->getRunningScene();
    // With no scene running yet an empty one stands in, so subclasses that animate the old scene
    // have something to work on.
    if (!mOutScene) mOutScene = engine::Scene::create();
    if (!mOutScene) return false;
    // This reference keeps the old scene alive and drawable after the director has moved on to the
    // change. It is given up in onHideOutSceneFinished, in Begin, or when a later change replaces
    // this one.
    mOutScene->retain();
    // Known from the start, so that the running change does not hand its scene to the director
    // over this one before the director has switched to it.
    if (TransitionDeferredLoad* prior = UnfinishedPrior()) prior->mpFollower = this;
    return true;
}

TransitionDeferredLoad* TransitionDeferredLoad::UnfinishedPrior() const {
    auto* prior = dynamic_cast<TransitionDeferredLoad*>(mOutScene);
    return prior && !prior->IsFinished() ? prior : nullptr;
}

SceneType TransitionDeferredLoad::KindOf(engine::Node* scene) {
    // A null scene, a plain engine scene and another change all give kSceneTypeNone.
    auto* game = dynamic_cast<SRScene*>(scene);
    return game ? game->GetSceneType() : kSceneTypeNone;
}

void TransitionDeferredLoad::RegisterEvents() { registerListener(this, kVRNEventAdClosed); }

// Called again by the destructor after the ad path has already called it, so a repeated call must
// stay harmless.
void TransitionDeferredLoad::UnregisterEvents() { unregisterListener(this, kVRNEventAdClosed); }

void TransitionDeferredLoad::onEnter() {
    engine::Scene::onEnter();  // a plain node's entry: the scenes are ours to deliver
    Dispatcher()->setEnabled(false);
    // Freeing a running change would free it under its own callbacks. A change that is itself still
    // waiting is superseded: this one waits in its place.
    for (auto* waiting = dynamic_cast<TransitionDeferredLoad*>(mOutScene); waiting && waiting->IsWaiting();
         waiting = dynamic_cast<TransitionDeferredLoad*>(mOutScene)) {
        engine::log(kTag, engine::LogLevel::Info,
                    "TransitionDeferredLoad: a later scene change replaces the one still waiting");
        // Say A runs, B waits for A, and C enters over B. C takes over B's reference to A without
        // a retain, and B's factory is never called.
        mOutScene = waiting->mOutScene;
        // Emptied so that B no longer refers to a scene whose reference now belongs to this
        // change.
        waiting->mOutScene = nullptr;
        // Must precede the release below: A still names B as its follower, and B's destructor can
        // no longer clear that link.
        if (auto* prior = dynamic_cast<TransitionDeferredLoad*>(mOutScene)) prior->mpFollower = this;
        waiting->onExit();
        waiting->cleanup();
        waiting->release();
    }
    if (TransitionDeferredLoad* prior = UnfinishedPrior()) {
        engine::log(kTag, engine::LogLevel::Info,
                    "TransitionDeferredLoad: a scene change asked for during another waits for it to finish");
        // Nothing is hidden yet. The earlier change goes on running, drawn through this one's
        // visit, and its onShowInSceneFinished schedules Begin here.
        meStage = Stage::Waiting;
        prior->mpFollower = this;
        return;
    }
    Begin();
}

void TransitionDeferredLoad::Begin() {
    // Begin can be reached twice, from onEnter and from the call scheduled by the earlier change,
    // when that one finishes before this one is entered. The stage check and the unschedule make
    // sure the hiding starts once.
    if (meStage == Stage::Running || meStage == Stage::Finished) return;
    unschedule(kBeginKey);
    auto* prior = dynamic_cast<TransitionDeferredLoad*>(mOutScene);
    if (prior && prior->mbHandedOver) {
        // The change waited for has shown its scene, which is the one this change leaves.
        engine::Scene* shown = prior->mInScene;
        // Retained before the earlier change is let go, since that release may destroy it.
        shown->retain();
        mOutScene = shown;
        // mOutScene no longer points at the earlier change, so the destructor here could not clear
        // this link later.
        prior->mpFollower = nullptr;
        prior->onExit();
        prior->cleanup();
        prior->release();
    }
    meStage = Stage::Running;
    // The first half of the old scene's farewell; its onExit follows in onHideOutSceneFinished,
    // once it is covered.
    if (mOutScene) mOutScene->onExitTransitionDidStart();
    hideOutScene();
}

// Neither held scene is told of this exit; they get their own calls at the steps where the change
// drops or hands them over.
void TransitionDeferredLoad::onExit() { engine::Scene::onExit(); }

void TransitionDeferredLoad::cleanup() { engine::Scene::cleanup(); }

void TransitionDeferredLoad::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
                                   bool parentDirty) {
    // The scenes are drawn first and the change's own children, clouds or colour layer, on top.
    // When mOutScene is itself a change, this draws that whole change, which keeps it visible
    // while this one waits.
    if (mOutScene) mOutScene->visit(renderer, parentTransform, parentDirty);
    if (mInScene) mInScene->visit(renderer, parentTransform, parentDirty);
    // The clouds or the colour hide the scenes on purpose.
    if (renderer) renderer->markCover(getGlobalZOrder());
    engine::Scene::visit(renderer, parentTransform, parentDirty);
}

void TransitionDeferredLoad::onHideOutSceneFinished() {
    // Read before the old scene is released below; the ad zone depends on both the old and the new
    // kind.
    if (Fuseboxx::IsSupported()) meOldKind = KindOf(mOutScene);
    if (mOutScene) {
        engine::Scene* old = mOutScene;
        // Cleared before the exit calls, so nothing reached from them finds a scene that is on its
        // way out.
        mOutScene = nullptr;
        old->onExit();
        if (engine::Director::getInstance()->isSendCleanupToScene()) old->cleanup();
        old->release();
    }
    // Runs after the old scene's release, so this change does not hold both scenes at once. An
    // empty factory gives null and ends in the fallback below.
    engine::Node* built = mFactory ? mFactory() : nullptr;
    mInScene = dynamic_cast<engine::Scene*>(built);
    if (!mInScene) {
        // Callers always build a scene; an empty one keeps the game going if one does not.
        engine::log(kTag, engine::LogLevel::Error, "TransitionDeferredLoad: the factory built no scene");
        mInScene = engine::Scene::create();
    }
    mInScene->retain();
    // The new scene is entered while still covered; its onEnterTransitionDidFinish waits until it
    // is fully shown.
    mInScene->onEnter();

    if (!Fuseboxx::IsSupported()) {
        showInScene();
        return;
    }
    meNewKind = KindOf(mInScene);
    FuseboxxHelper* helper = FuseboxxHelper::GetInstance();
    Fuseboxx* fuseboxx = Fuseboxx::GetInstance();
    const std::string zone = helper ? helper->GetAdZoneIDForSceneTransition(meOldKind, meNewKind) : std::string();
    // Without a helper the zone is empty, so the first test also guards the helper call.
    if (!zone.empty() && fuseboxx && helper->IsAdAvailableForZone(zone)) {
        // Set before the ad is shown, because HandleEvent ignores a close while the zone is empty,
        // and the close could arrive during the call.
        msAdZone = zone;
        fuseboxx->ShowAdForZone(zone);
        // With input off, an ad that never reports its close would freeze the game.
        scheduleOnce(
            [this](float) {
                // An empty zone means the close has already led to showInScene, which must not run
                // a second time.
                if (msAdZone.empty()) return;
                engine::log(kTag, engine::LogLevel::Warning,
                            "TransitionDeferredLoad: no ad close for zone %s after %.0f s, going on", msAdZone.c_str(),
                            static_cast<double>(kAdWaitTimeout));
                msAdZone.clear();
                UnregisterEvents();
                showInScene();
            },
            kAdWaitTimeout, kAdTimeoutKey);
        return;
    }
    showInScene();
}

bool TransitionDeferredLoad::HandleEvent(const VRNEvent* event) {
    if (event->GetType() != kVRNEventAdClosed || msAdZone.empty()) return false;
    // The close and the timeout compete, and whichever empties msAdZone first carries the change
    // on.
    msAdZone.clear();
    unschedule(kAdTimeoutKey);
    UnregisterEvents();
    showInScene();
    return false;
}

void TransitionDeferredLoad::onShowInSceneFinished() {
    meStage = Stage::Finished;
    engine::Scene* next = mInScene;
    if (TransitionDeferredLoad* follower = mpFollower) {
        // Input stays off and the director keeps the follower, which leaves the new scene on the next
        // frame, outside the callback that called this.
        mbHandedOver = true;
        // The key lets Begin cancel this call if the follower's own onEnter gets there first.
        follower->scheduleOnce([follower](float) { follower->Begin(); }, 0.f, kBeginKey);
        // The new scene gets its full entry even though the follower is about to leave it, so the
        // exit calls that follow find it completely entered.
        next->onEnterTransitionDidFinish();
        return;
    }
    Dispatcher()->setEnabled(true);
    engine::Director::getInstance()->replaceScene(next);
    next->onEnterTransitionDidFinish();
}

// ---- clouds -------------------------------------------------------------------------------------

bool TransitionCloudsBase::initWithFactory(Factory factory) {
    if (!TransitionDeferredLoad::initWithFactory(std::move(factory))) return false;
    // A missing animation fails the creation, and create then returns null. As a child of the
    // change, the clouds are drawn over both scenes.
    mpClouds = engine::AnimationNode::create(engine::FileUtils::getInstance()->fullPathForFilename(kCloudAnimation), 0,
                                             nullptr);
    if (!mpClouds) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    mpClouds->setAnchorPoint(0.5f, 0.5f);
    mpClouds->setPosition(win.width / 2.f, win.height / 2.f);
    addChild(mpClouds);
    return true;
}

void TransitionCloudsBase::PlayCloudSound() {
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(kCloudSound), false, 0.f, 1.f);
}

void TransitionCloudsBase::PlayOpeningAndFinish() {
    // The frame may have been long because the factory has just built a scene; counting it would
    // skip the start of the opening.
    mpClouds->setIgnoreNextFrameTime(true);
    mpClouds->playSection("02", false, [this] { onShowInSceneFinished(); });
}

TransitionClouds* TransitionClouds::create(Factory factory) { return Make<TransitionClouds>(std::move(factory)); }

void TransitionClouds::hideOutScene() {
    PlayCloudSound();
    mpClouds->playSection("01", false, [this] { onHideOutSceneFinished(); });
}

void TransitionClouds::showInScene() { PlayOpeningAndFinish(); }

TransitionDissolveClouds* TransitionDissolveClouds::create(Factory factory) {
    return Make<TransitionDissolveClouds>(std::move(factory));
}

void TransitionDissolveClouds::hideOutScene() {
    // The first frame of "02" covers the whole screen.
    mpClouds->playSection("02", false);
    mpClouds->pause();
    // Called directly, so the factory runs within Begin, and without an ad the opening starts
    // there too.
    onHideOutSceneFinished();
}

void TransitionDissolveClouds::showInScene() {
    PlayCloudSound();
    PlayOpeningAndFinish();
}

TransitionBottomClouds* TransitionBottomClouds::create(Factory factory) {
    return Make<TransitionBottomClouds>(std::move(factory));
}

bool TransitionBottomClouds::initWithFactory(Factory factory) {
    if (!TransitionCloudsBase::initWithFactory(std::move(factory))) return false;
    // The covering frame is set at creation rather than in hideOutScene, so these clouds cover the
    // screen from the first draw, even while the change waits for another.
    mpClouds->playSection("02", false);
    mpClouds->pause();
    return true;
}

void TransitionBottomClouds::hideOutScene() {
    // The delay moves the building of the new scene out of the entry call to a later step.
    runAction(engine::Sequence::create(engine::DelayTime::create(kHideDelay),
                                       engine::CallFunc::create([this] { onHideOutSceneFinished(); })));
}

void TransitionBottomClouds::showInScene() { PlayOpeningAndFinish(); }

// ---- zooms --------------------------------------------------------------------------------------

TransitionCloudsZoomIn* TransitionCloudsZoomIn::create(Factory factory, const engine::Vec2& focus, float zoom) {
    auto* transition = Make<TransitionCloudsZoomIn>(std::move(factory));
    if (transition) {
        // Setting these after initialisation is early enough: they are first read in hideOutScene,
        // which runs no sooner than onEnter.
        transition->mFocus = focus;
        transition->mfZoom = zoom;
    }
    return transition;
}

void TransitionCloudsZoomIn::hideOutScene() {
    PlayCloudSound();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The shift that brings the focus to the centre when the scene scales about the centre. With a
    // 1000 wide window, focus x 700 and zoom 2, scaling takes the focus to 500 + 200 x 2 = 900,
    // and d.x = (500 - 700) x 2 = -400 brings it to 500.
    const engine::Vec2 d((win.width / 2.f - mFocus.x) * mfZoom, (win.height / 2.f - mFocus.y) * mfZoom);
    engine::Scene* old = mOutScene;
    old->runAction(engine::Spawn::create(
        engine::EaseInOut::create(engine::MoveBy::create(kZoomTime, d), kEaseRate),
        engine::EaseInOut::create(engine::ScaleBy::create(kZoomTime, mfZoom), kEaseRate),
        engine::Sequence::create(engine::DelayTime::create(kCloudDelay), engine::CallFunc::create([this] {
                                     mpClouds->playSection("01", false, [this] { onHideOutSceneFinished(); });
                                 }))));
    // The clouds start from an action on the old scene. Were that scene paused, the action would
    // not advance and the change would never go on.
    old->resume();
}

void TransitionCloudsZoomIn::showInScene() { PlayOpeningAndFinish(); }

TransitionCloudsZoomOut* TransitionCloudsZoomOut::create(Factory factory, const engine::Vec2& focus, float zoom) {
    auto* transition = Make<TransitionCloudsZoomOut>(std::move(factory));
    if (transition) {
        transition->mFocus = focus;
        transition->mfZoom = zoom;
    }
    return transition;
}

void TransitionCloudsZoomOut::hideOutScene() {
    PlayCloudSound();
    // Focus and zoom play no part in hiding here; they shape how the new scene appears.
    mpClouds->playSection("01", false, [this] { onHideOutSceneFinished(); });
}

void TransitionCloudsZoomOut::showInScene() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 d((win.width / 2.f - mFocus.x) * mfZoom, (win.height / 2.f - mFocus.y) * mfZoom);
    engine::Scene* next = mInScene;
    // The new scene starts enlarged and shifted, and the actions undo both: with zoom 2 the scale
    // goes from 1 to 2 and back by a factor of 1/2, and the position returns by -d. The zoom must
    // not be 0.
    next->setScale(next->getScale() * mfZoom);
    next->setPosition(next->getPosition() + d);
    // The zoom runs on the new scene itself, while the end of the cloud opening, not of the zoom,
    // finishes the change.
    next->runAction(engine::Spawn::create(
        engine::EaseInOut::create(engine::MoveBy::create(kZoomTime, engine::Vec2(-d.x, -d.y)), kEaseRate),
        engine::EaseInOut::create(engine::ScaleBy::create(kZoomTime, 1.f / mfZoom), kEaseRate),
        engine::Sequence::create(engine::DelayTime::create(kCloudDelay),
                                 engine::CallFunc::create([this] { PlayOpeningAndFinish(); }))));
}

// ---- fade ---------------------------------------------------------------------------------------

TransitionDefferedFade* TransitionDefferedFade::create(float duration, const engine::Color3B& color, Factory factory) {
    auto* transition = new TransitionDefferedFade();
    transition->mfDuration = duration;
    transition->mColor = engine::Color4B(color.r, color.g, color.b, 255);
    if (!transition->initWithFactory(std::move(factory))) {
        delete transition;
        return nullptr;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Added after initialisation, yet in time for hideOutScene. The colour is opaque and the layer
    // starts at opacity 0, so the old scene stays visible until the fade begins.
    transition->mpLayer = engine::LayerColor::create(transition->mColor, win.width, win.height);
    transition->mpLayer->setOpacity(0);
    transition->mpLayer->setAnchorPoint(0.f, 0.f);
    transition->mpLayer->setPosition(0.f, 0.f);
    transition->addChild(transition->mpLayer);
    transition->autorelease();
    return transition;
}

void TransitionDefferedFade::hideOutScene() {
    // Half the duration covers and half uncovers: 1 s gives 0.5 s each way. Building the scene and
    // waiting for an ad come on top of that.
    mpLayer->runAction(engine::Sequence::create(engine::FadeTo::create(mfDuration / 2.f, 255),
                                                engine::CallFunc::create([this] { onHideOutSceneFinished(); })));
}

void TransitionDefferedFade::showInScene() {
    mpLayer->runAction(engine::Sequence::create(engine::FadeTo::create(mfDuration / 2.f, 0),
                                                engine::CallFunc::create([this] { onShowInSceneFinished(); })));
}
