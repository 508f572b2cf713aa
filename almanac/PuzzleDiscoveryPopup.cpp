/*
 * Shows a tile being discovered and hands it to the player on a tap. ShowPopup starts the
 * animation a frame later; section "01" brings the tile in, HandleAppeared loops "02" and opens
 * the popup to taps, and onTouchEnded unlocks the tile, sends it flying to the almanac's corner
 * and plays "03", after which the popup destroys itself. miState keeps these steps in order and
 * tells the destructor whether a given tile still has to be unlocked. InformAlmanac does the
 * saving and the closing event once, whichever of its two callers comes first.
 */
#include "almanac/PuzzleDiscoveryPopup.h"

#include "almanac/AlmanacEvents.h"
#include "board/BoardRandom.h"
#include "core/audio/AudioManager.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/MathHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/popups/PopupFrame.h"
#include "village/definition/VillageDefinition.h"

namespace {
constexpr const char* kTag = "PuzzleDiscoveryPopup";

struct ModeLooks {
    const char* animation;
    SoundName startSound;
    const char* placeholder;
    const char* particles[3];  // the first two at z 1, the last at z 0; null for none
};

// Any mode other than given gets the found look. The looks are static, so the returned reference
// stays valid for callbacks that run later.
const ModeLooks& LooksOf(PuzzleDiscoveryPopupMode mode) {
    static const ModeLooks kFound{
        "Animations/puzzle_appear.sam",
        SoundName(55),
        "puzzle_appear_100x100.png",
        {"Particles/puzzle_appear_01_particle.plist", nullptr, "Particles/puzzle_appear_04_particle.plist"}};
    static const ModeLooks kGiven{
        "Animations/puzzle_appear_2.sam",
        SoundName(100),
        "puzzle_appear_2_100x100.png",
        {"Particles/puzzle_appear_02_particle.plist", "Particles/puzzle_appear_03_particle.plist",
         "Particles/puzzle_appear_04_particle.plist"}};
    return mode == kPuzzleDiscoveryPopupModeGiven ? kGiven : kFound;
}

const engine::Color3B kNameColor(255, 255, 198);
const engine::Color4B kNameShadow(218, 103, 16, 255);
const engine::Color3B kRayColor(244, 190, 0);
constexpr SoundName kFlightSound = SoundName(89);
// In world coordinates; the tap converts it into the popup's own space before the flight.
const engine::Vec2 kAlmanacCorner(46.f, 47.f);
constexpr float kFlightBend = 300.f;
constexpr float kFlightLeg = 0.2f;
constexpr float kFloatRange = 6.f;
// Lets the tap stop the celebration alone, leaving the popup's other actions running.
constexpr int kCelebrationTag = 0x16c;

void PlaySound(SoundName sound) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(sound);
}

// Puts a call off until the actions are next updated, outside the current call stack. The action
// runs on the popup, so the call is dropped if the popup is gone by then.
engine::ActionInterval* InNextFrame(const std::function<void()>& call) {
    return engine::Sequence::create(engine::DelayTime::create(0.f), engine::CallFunc::create(call));
}
}  // namespace

PuzzleDiscoveryPopup* PuzzleDiscoveryPopup::create(SRScene* scene, PuzzleDefinition* puzzle,
                                                   PuzzleDiscoveryPopupMode mode, VillageDefinition* village) {
    auto* popup = new PuzzleDiscoveryPopup(scene);
    if (!popup->init(puzzle, mode)) {
        // Not a loss: the factory's caller decides what an unbuilt popup means for the tile.
        popup->miState = kStateClosing;
        delete popup;
        return nullptr;
    }
    // Set after init, which does not need it. It may be null; it is used just for the save in
    // InformAlmanac.
    popup->mpVillage = village;
    popup->autorelease();
    return popup;
}

// Any state but closing means the tap never came, for example when the scene went away first. The
// tap sets closing before it unlocks, so the tile is not added twice.
PuzzleDiscoveryPopup::~PuzzleDiscoveryPopup() {
    if (miState != kStateClosing) UnlockUnshownTile(mpPuzzle, meMode, "its popup closed before the tap");
}

void PuzzleDiscoveryPopup::UnlockUnshownTile(PuzzleDefinition* puzzle, PuzzleDiscoveryPopupMode mode, const char* why) {
    // A given tile has already been paid for by whoever asked for the popup, a claimed collection
    // for instance, so it must not be lost. A found tile is left as it is.
    if (!puzzle || mode != kPuzzleDiscoveryPopupModeGiven) return;
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    engine::log(kTag, engine::LogLevel::Warning, "tile %d unlocked without its discovery: %s", puzzle->GetPuzzleID(),
                why);
    profile->AddUnlockedPuzzle(puzzle->GetPuzzleID(), true);
    // Saved at once, because InformAlmanac, which saves after a normal discovery, does not run on
    // this path.
    profile->SaveProfile();
}

// False means that no popup can be shown; create then deletes the object. Mode and tile are stored
// before the checks on the picture and the animation.
bool PuzzleDiscoveryPopup::init(PuzzleDefinition* puzzle, PuzzleDiscoveryPopupMode mode) {
    if (!SRPopup::init() || !puzzle) return false;
    meMode = mode;
    mpPuzzle = puzzle;
    // A tile without its picture, or a missing animation, would show an empty popup to tap.
    const std::string picture = puzzle->GetPngNameForDefaultGraphic();
    if (!engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture)) {
        engine::log(kTag, engine::LogLevel::Warning, "tile %d has no picture \"%s\"", puzzle->GetPuzzleID(),
                    picture.c_str());
        return false;
    }
    const std::string file = engine::FileUtils::getInstance()->fullPathForFilename(LooksOf(mode).animation);
    mpAnimation = engine::AnimationNode::create(file, 0, nullptr);
    if (!mpAnimation || !mpAnimation->isLoaded()) return false;
    setContentSize(mpAnimation->getContentSize());
    mpAnimation->setAnchorPoint(0.5f, 0.5f);
    mpAnimation->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    addChild(mpAnimation, 0);
    // A fallback at the animation's centre, used if the draw listener has reported no placement by
    // the time the tile appears.
    mTileAnchor = mpAnimation->getPosition();
    return true;
}

// The time argument is ignored. Taps stay off until HandleAppeared, so the player cannot close the
// popup before the tile is there.
void PuzzleDiscoveryPopup::ShowPopup(float) {
    engine::log(kTag, engine::LogLevel::Info, "showing tile %d (mode %d)", mpPuzzle->GetPuzzleID(),
                static_cast<int>(meMode));
    setVisible(true);
    if (mpScene) mpScene->HandlePopupBeingShown(this);
    miState = kStatePlaying;
    SetInputEnabled(false);

    mpNameLabel = popupframe::CreateText(popupframe::Text(mpPuzzle->GetName()), kFontConfigBold40,
                                         engine::TextHAlignment::CENTER, kNameColor);
    if (mpNameLabel) {
        mpNameLabel->setAnchorPoint(0.5f, 0.5f);
        mpNameLabel->enableShadow(kNameShadow, engine::Size(2.f, -2.f), 0);
        // The pale name reads on the glow behind it only with a dark rim.
        popupframe::OutlineBrightAmount(mpNameLabel);
        mpNameLabel->setPosition(mpAnimation->getPosition() + engine::Vec2(0.f, kNameRise));
        // Starts invisible; StartPlayingAnimation fades it in after kNameDelay.
        mpNameLabel->setOpacity(0);
        addChild(mpNameLabel, 1);
    }
    runAction(InNextFrame([this] { StartPlayingAnimation(); }));
}

// The time passed in is ignored and the popup hides at once; the visible farewell is section "03".
void PuzzleDiscoveryPopup::HidePopup(float, bool destroy) { SRPopup::HidePopup(0.f, destroy); }

void PuzzleDiscoveryPopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    SetOnTouchEventsEnabled(enabled, 0);
}

// Claims every touch, since onTouchEnded is not called for a touch that was not claimed here.
bool PuzzleDiscoveryPopup::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void PuzzleDiscoveryPopup::onTouchEnded(engine::Touch*, engine::Event*) {
    // Changing the state straight away makes a second tap fall through here and tells the
    // destructor that the tile is taken care of.
    if (miState != kStateWaiting) return;
    miState = kStateClosing;
    mpPuzzle->PlayPuzzleSound();
    // Changes the profile in memory; the save follows in InformAlmanac, when the tile lands or
    // section "03" ends.
    if (Profile* profile = Profile::GetInstance()) profile->AddUnlockedPuzzle(mpPuzzle->GetPuzzleID(), true);

    if (mpRay) {
        mpRay->stopAllActions();
        mpRay->runAction(engine::Sequence::create(engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
        // The ray removes itself after the fade, so the pointer is dropped now.
        mpRay = nullptr;
    }
    PlaySound(kFlightSound);

    if (mpFloatingTile) {
        const engine::Vec2 start = mpFloatingTile->getPosition();
        const engine::Vec2 end = convertToNodeSpace(kAlmanacCorner);
        const engine::Vec2 toEnd = end - start;
        engine::Vec2 normal(-toEnd.y, toEnd.x);
        const float length = normal.length();
        // A tile already at the corner gives a zero vector, which must not be divided by its
        // length.
        if (length > 0.f) normal = normal * (1.f / length);
        // The path bows out by 300 at right angles, 60% of the way along. From (0, 0) to (-300,
        // -400) the unit normal is (0.8, -0.6), and the tile passes through (-180, -240) + (240,
        // -180) = (60, -420).
        const engine::Vec2 through = start + toEnd * 0.6f + normal * kFlightBend;
        engine::BezierConfig first, second;
        MathHelper::GetBezierConfigsForMoveThroughPoint(start, through, end, first, second);
        engine::Sprite* tile = mpFloatingTile;
        // Ends the floating, which would otherwise go on moving the tile during the flight.
        tile->stopAllActions();
        // Two legs of 0.2 seconds; on landing the tile hides, the almanac is told and the sprite
        // removes itself. The scaling below runs beside it for the same 0.4 seconds, up to 2.4 at
        // the bend and down to 0.4 at the corner.
        tile->runAction(engine::EaseSineInOut::create(engine::Sequence::create(
            {engine::BezierTo::create(kFlightLeg, first), engine::BezierTo::create(kFlightLeg, second),
             engine::Hide::create(), engine::CallFunc::create([this] { InformAlmanac(); }),
             engine::RemoveSelf::create()})));
        tile->runAction(engine::EaseSineInOut::create(engine::Sequence::create(
            engine::ScaleTo::create(kFlightLeg, 2.4f), engine::ScaleTo::create(kFlightLeg, 0.4f))));
        mpFloatingTile = nullptr;
    }
    if (mpNameLabel) {
        mpNameLabel->stopAllActions();
        mpNameLabel->runAction(engine::FadeOut::create(0.2f));
    }
    if (mpScene) mpScene->TryToHideShadowOverlay(0.4f);
    // The celebration stops with the tap.
    stopActionByTag(kCelebrationTag);
    // Calls InformAlmanac too, so the save and the event still happen when no tile sprite was
    // there to fly. The destruction waits a frame because this callback comes from the popup's own
    // animation.
    mpAnimation->playSection("03", false, [this] {
        InformAlmanac();
        DestroyThisPopupInNextFrame();
    });
}

void PuzzleDiscoveryPopup::StartPlayingAnimation() {
    const ModeLooks& looks = LooksOf(meMode);
    PlaySound(looks.startSound);
    mpAnimation->playSection("01", false, [this] { HandleAppeared(); });
    // Waits kParticlesAt so that the effects meet the animation, and skips the empty slot in the
    // found look.
    runAction(engine::Sequence::create(engine::DelayTime::create(kParticlesAt), engine::CallFunc::create([this] {
                                           const ModeLooks& particles = LooksOf(meMode);
                                           for (int i = 0; i < 3; ++i)
                                               if (particles.particles[i])
                                                   AddParticle(particles.particles[i], i < 2 ? 1 : 0);
                                       })));
    if (mpNameLabel)
        mpNameLabel->runAction(
            engine::Sequence::create(engine::DelayTime::create(kNameDelay), engine::FadeIn::create(kNameFade)));

    // The animation is drawn with a placeholder picture; this puts the tile's own picture in its
    // place.
    mpAnimation->replaceSprite(looks.placeholder, mpPuzzle->GetPngNameForDefaultGraphic());
    mpAnimation->setPartDrawListener(
        looks.placeholder, [this](const std::string&, const std::vector<engine::AnimationPartPlacement>& placements) {
            if (placements.empty()) return;
            const engine::AnimationPartPlacement& placement = placements.front();
            const engine::Vec2 inAnimation(placement.position.x + placement.size.width * 0.5f,
                                           placement.position.y + placement.size.height * 0.5f);
            const engine::Size box = mpAnimation->getContentSize();
            // Placements count from the animation's lower left corner, while its position is its
            // centre, hence half the box taken off. In a 400 by 300 box centred at (200, 150), a
            // part at (100, 80) sized 100 by 100 gives the anchor (150, 130).
            mTileAnchor = mpAnimation->getPosition() + inAnimation - engine::Vec2(box.width * 0.5f, box.height * 0.5f);
        });

    if (engine::Sprite* ray = engine::Sprite::createWithSpriteFrameName("yellow_ray.png")) {
        ray->setColor(kRayColor);
        ray->setPosition(mpAnimation->getPosition());
        ray->setScale(4.f);
        ray->setOpacity(0);
        ray->runAction(engine::FadeIn::create(0.15f));
        ray->runAction(engine::RepeatForever::create(engine::RotateBy::create(12.f, 360.f)));
        // Below the animation at 0 and above the celebration bursts at -2.
        addChild(ray, -1);
        mpRay = ray;
    }
}

void PuzzleDiscoveryPopup::HandleAppeared() {
    SetInputEnabled(true);
    mpAnimation->playSection("02", true);
    // Keeps a second call from adding another tile and another celebration.
    if (!mpFloatingTile) {
        if (engine::Sprite* tile = mpPuzzle->CreateThisPuzzleSprite(false, false, false)) {
            tile->setPosition(mTileAnchor);
            tile->setScale(kFloatingScale);
            addChild(tile, mpAnimation->getLocalZOrder() + 1);
            const float y = mTileAnchor.y;
            const float x = mTileAnchor.x;
            // Rises 6 in half a second, then swings between 6 below and 6 above: from 300 to 306,
            // 294, 306 and so on. The loop starts where the first rise ends, so there is no jump,
            // and its absolute targets keep the tile from drifting.
            tile->runAction(engine::Sequence::create(
                engine::EaseSineInOut::create(engine::MoveBy::create(0.5f, engine::Vec2(0.f, kFloatRange))),
                engine::RepeatForever::create(engine::Sequence::create(
                    engine::EaseSineInOut::create(engine::MoveTo::create(1.f, engine::Vec2(x, y - kFloatRange))),
                    engine::EaseSineInOut::create(engine::MoveTo::create(1.f, engine::Vec2(x, y + kFloatRange)))))));
            mpFloatingTile = tile;
        }
        // The first burst comes at once and the next after each interval, until the tap stops it
        // by its tag.
        engine::Action* celebration = engine::RepeatForever::create(
            engine::Sequence::create(engine::CallFunc::create([this] { SpawnNextParticle(); }),
                                     engine::DelayTime::create(kCelebrationInterval)));
        celebration->setTag(kCelebrationTag);
        runAction(celebration);
    }
    // From here a tap counts; onTouchEnded ignores touches in any other state.
    miState = kStateWaiting;
}

void PuzzleDiscoveryPopup::AddParticle(const char* file, int z) {
    VRNParticle* particle = VRNParticleGenerator::GetInstance()->GetParticleWithFile(file);
    if (!particle) return;
    particle->setAutoRemoveOnFinish(true);
    particle->setPosition(mpAnimation->getPosition());
    addChild(particle, z);
}

void PuzzleDiscoveryPopup::SpawnNextParticle() {
    VRNParticle* particle = VRNParticleGenerator::GetInstance()->GetParticleWithFile("Particles/LevelUp.plist");
    if (!particle) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float u = BoardRandom::Uniform();
    const float v = BoardRandom::Uniform();
    particle->setAutoRemoveOnFinish(true);
    // Maps each random number to an offset from the centre: in a window 1000 wide, u = 0.5 gives 0
    // and u = 0.75 gives (1.5 - 1) * 0.4 * 1000 = 200 to the right.
    particle->setPosition(mpAnimation->getPosition() +
                          engine::Vec2((2.f * u - 1.f) * 0.4f * win.width, (2.f * v - 1.f) * 0.4f * win.height));
    addChild(particle, -2);
}

void PuzzleDiscoveryPopup::InformAlmanac() {
    // Reached from the landing tile and from the end of section "03"; the second call must not
    // mark, send or save again.
    if (mbInformed) return;
    mbInformed = true;
    Profile* profile = Profile::GetInstance();
    // Noted before the event goes out, so that a listener reading the profile already finds the
    // tile among the new ones.
    if (profile) profile->AddNewlyUnlockedObjectToMap(kAlmanacModeEncyclopedia, mpPuzzle->GetPuzzleID(), true, -1);
    sendEvent(new VRNEventPuzzleDiscoveryPopupClosed());
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // Profile and village are saved inside one transaction, so the store handles the two as one
    // change. Without a store both are still saved.
    if (store) store->startTransaction();
    if (profile) profile->SaveProfile();
    if (mpVillage) mpVillage->Save();
    if (store) store->finishTransaction();
}

void PuzzleDiscoveryPopup::DestroyThisPopupInNextFrame() {
    runAction(InNextFrame([this] { SelfDestroy(); }));
}
