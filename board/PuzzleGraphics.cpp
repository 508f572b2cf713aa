// How a tile looks: its image (seasonal names, sprite or frame animation, dark outline), the
// sections it plays, the decorations around it (earth, special backgrounds, particles, badges,
// bush, gas), and the light it emits.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/LightSource.h"
#include "board/NavigablePuzzleComponent.h"
#include "board/Puzzle.h"
#include "core/audio/AudioManager.h"
#include "core/effects/CustomShaderManager.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "data/LightInfo.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "modes/scene/TimeFlowBar.h"
#include "profile/Settings.h"

namespace {

// On a silhouette 100 units wide, a top sprite of the same size shrinks to 95 and leaves a rim of
// 2.5 on each side.
constexpr float kOutlinedImageScale = 0.95f;
constexpr uint8_t kSilhouetteOpacity = 40;
constexpr float kGasPulseScale = 0.87f;
constexpr float kGasShakeStep = 100.f * 0.02f;
constexpr PUZZLE_ID kGasKind = 36;
constexpr PUZZLE_ID kMoleKind = 81;
constexpr PUZZLE_ID kLavaKind = 264;
constexpr int kRuneLevel = 7;

// Cuts at the first dot, so "a.b.png" gives "a"; a name without a dot comes back whole.
std::string BaseName(const std::string& name) { return name.substr(0, name.find('.')); }

// A failed lookup returns the name as given, so the loader that receives it is the one to fail.
std::string FullPath(const std::string& file) {
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(file);
    return path.empty() ? file : path;
}

// Does nothing without a node, a program cache or a matching state, so callers can pass null and
// the node keeps the program it had.
void SetProgram(engine::Node* node, const char* program) {
    if (!node || !engine::GLProgramCache::hasInstance()) return;
    if (engine::GLProgramState* state = engine::GLProgramState::getOrCreateWithGLProgramName(program))
        node->setGLProgramState(state);
}

const char* DefaultProgram() { return engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP; }

// The dimmed look of a tile that cannot be selected, or the plain one.
void SetDimmed(engine::Node* node, bool dimmed) {
    if (!dimmed) {
        SetProgram(node, DefaultProgram());
        return;
    }
    if (!node) return;
    if (engine::GLProgramState* state = CustomShaderManager::CreateDimmedState()) node->setGLProgramState(state);
}

// A copy of a particle template, removed from its parent when it has run out.
VRNParticle* Particles(const std::string& file) {
    VRNParticle* particles = VRNParticleGenerator::GetInstance()->GetParticleWithFile(file);
    if (particles) particles->setAutoRemoveOnFinish(true);
    return particles;
}

// Null means that the kind is not an ore, which Glitter takes as the sign to do nothing.
const char* OreName(PUZZLE_ID id) {
    switch (id) {
        case 14:
            return "diamond";
        case 15:
            return "crystal";
        case 16:
            return "iron";
        case 17:
            return "silver";
        case 18:
            return "gold";
        case 19:
            return "beryl";
        default:
            return nullptr;
    }
}

// Runs `action` from a random point of its first second, so that neighbours do not move in step.
void RunFromRandomPoint(engine::Node* node, engine::Action* action) {
    node->runAction(action);
    // The zero step comes first so that the random step lands on an action that has already
    // started.
    action->step(0.f);
    action->step(BoardRandom::Uniform());
}

}  // namespace

// ---- image --------------------------------------------------------------------------------------

std::string Puzzle::GetPngNameForCurrentSeason(const std::string& name, bool animated) {
    TimeFlowBar* bar = TimeFlowBar::mpInstance;
    if (!bar) return name;
    // In season 2 "tree.png" becomes "tree_2.png". For animations the name is returned without
    // looking for a sprite frame, because the caller needs only its base to find a .sam file. For
    // sprites a missing seasonal frame falls back to the plain name.
    std::string candidate = BaseName(name) + "_" + std::to_string(bar->GetCurrentSeason()) + ".png";
    if (animated || engine::SpriteFrameCache::getInstance()->hasSpriteFrame(candidate)) return candidate;
    return name;
}

engine::AnimationNode* Puzzle::CreateAnimationFromSpriteFrameName(const std::string& name) {
    engine::AnimationNode* animation = engine::AnimationNode::create(FullPath("Animations/" + BaseName(name) + ".sam"));
    // A node whose file did not load is treated like no node, so callers need to test only for
    // null.
    return animation && animation->isLoaded() ? animation : nullptr;
}

void Puzzle::SetImage(engine::Node* image, engine::AnimationNode* animation) {
    // The two pointers change together: for an animation both name the same node, for a sprite the
    // second is null. Setting just one could leave the other pointing at a node that has been
    // removed.
    mpImage = image;
    mpImageAnimation = animation;
}

void Puzzle::ChangeGraphicalRepresentationToAnimation(const std::string& name) {
    if (!mpImageHolder) return;
    engine::AnimationNode* animation = CreateAnimationFromSpriteFrameName(name);
    if (!animation) {
        // Without a loadable animation the tile is shown as a sprite under the same name, and the
        // current image is left for that method to replace or reuse.
        ChangeGraphicalRepresentationToSprite(name);
        return;
    }
    int zOrder = 1;
    int tag = 0;
    if (mpImage) {
        // The old image's geometry, order and tag are copied before it is removed, because removal
        // may destroy it. The new node thus appears exactly where the old one stood.
        animation->setAnchorPoint(mpImage->getAnchorPoint());
        animation->setScale(mpImage->getScaleX(), mpImage->getScaleY());
        animation->setPosition(mpImage->getPosition());
        zOrder = mpImage->getLocalZOrder();
        tag = mpImage->getTag();
        mpImage->removeFromParentAndCleanup(true);
    }
    mpImageHolder->addChild(animation, zOrder, tag);
    SetImage(animation, animation);
    // Must follow SetImage, since the section is started on whatever animation the tile currently
    // holds.
    PlayAppropriateAnimations();
}

void Puzzle::ChangeGraphicalRepresentationToSprite(const std::string& name) {
    if (!mpImageHolder) return;
    bool outlined = mpDefinition && mpDefinition->DoesRequireDarkOutline();
    // The coloured sprite on the silhouette, at a little less than its own scale so the outline shows.
    auto makeTop = [&name]() -> engine::Sprite* {
        engine::Sprite* top = engine::Sprite::createWithSpriteFrameName(name);
        if (top) top->setScale(top->getScaleX() * kOutlinedImageScale);
        return top;
    };
    auto attachTop = [](engine::Sprite* silhouette, engine::Sprite* top) {
        const engine::Size& size = silhouette->getContentSize();
        top->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        silhouette->addChild(top, 0, kOutlinedImageTag);
    };

    if (auto* sprite = dynamic_cast<engine::Sprite*>(mpImage)) {
        // An existing sprite is reused, which keeps its scale, position and running actions. All
        // its children go, including the old coloured top and any special particles, so
        // AddSpecialParticles has to run again if they are still wanted.
        sprite->removeAllChildrenWithCleanup(true);
        if (outlined) {
            // The silhouette takes the definition's own image, while the top takes the requested
            // name, so a seasonal name changes only the coloured part.
            sprite->setSpriteFrame(mpDefinition->GetPngName());
            SetProgram(sprite, CustomShaderManager::SHAPE_SHADER);
            if (engine::Sprite* top = makeTop()) attachTop(sprite, top);
        } else {
            // The sprite may still carry the silhouette shader from an outlined kind, so the
            // default program is restored.
            SetProgram(sprite, DefaultProgram());
            sprite->setSpriteFrame(name);
        }
        return;
    }

    int zOrder = 1;
    int tag = 0;
    float scale = 1.f;
    engine::Vec2 position;
    engine::Vec2 anchor;
    if (mpImage) {
        zOrder = mpImage->getLocalZOrder();
        tag = mpImage->getTag();
        position = mpImage->getPosition();
        // Only the horizontal scale is carried over and it is later applied to both axes, so the
        // image is expected to be scaled uniformly.
        scale = mpImage->getScaleX();
        anchor = mpImage->getAnchorPoint();
        mpImage->removeFromParentAndCleanup(true);
        SetImage(nullptr, nullptr);
    }
    engine::Sprite* image = nullptr;
    if (outlined) {
        engine::Sprite* silhouette = engine::Sprite::createWithSpriteFrameName(mpDefinition->GetPngName());
        engine::Sprite* top = makeTop();
        // Both layers are needed. If either frame is missing, image stays null and the empty
        // sprite below takes its place.
        if (silhouette && top) {
            SetProgram(silhouette, CustomShaderManager::SHAPE_SHADER);
            attachTop(silhouette, top);
            image = silhouette;
        }
    } else {
        image = engine::Sprite::createWithSpriteFrameName(name);
    }
    // A missing frame (logged by the frame cache) still leaves an image: an empty sprite of the
    // cell's size, so the tile keeps its geometry and every later step has a node to work on.
    if (!image) {
        image = engine::Sprite::create();
        image->setContentSize(GetPuzzlePixelSize());
    }
    mpImageHolder->addChild(image, zOrder, tag);
    SetImage(image, nullptr);
    image->setScale(scale);
    image->setPosition(position);
    image->setAnchorPoint(anchor);
}

void Puzzle::UpdateSpritesColor() {
    auto* sprite = dynamic_cast<engine::Sprite*>(mpImage);
    if (!sprite) return;
    // For an outlined kind mpImage is the silhouette, so it is tinted black at 40 of 255, about 16
    // percent opacity. Other sprites are put back to full white, which clears a tint left by an
    // earlier kind.
    if (mpDefinition && mpDefinition->DoesRequireDarkOutline()) {
        sprite->setColor(engine::Color3B(0, 0, 0));
        sprite->setOpacity(kSilhouetteOpacity);
    } else {
        sprite->setColor(engine::Color3B(255, 255, 255));
        sprite->setOpacity(255);
    }
}

void Puzzle::setFlippedX(bool flipped) {
    if (engine::AnimationNode* animation = GetImageAnimation())
        animation->setFlippedX(flipped);
    else if (auto* sprite = dynamic_cast<engine::Sprite*>(mpImage))
        sprite->setFlippedX(flipped);
}

// ---- sections -----------------------------------------------------------------------------------

void Puzzle::PlayAppropriateAnimations() {
    engine::AnimationNode* animation = GetImageAnimation();
    if (!animation || !mpDefinition) return;
    // A callback left from a move or periodic section would otherwise fire when the new section
    // ends and restart the choice made here.
    animation->clearSectionEndCallback();
    switch (mpDefinition->GetAnimation()) {
        // Type 1 loops and is advanced by a random time so that equal neighbours do not move in
        // step. Type 2 rests in "02" and breaks the rest with "03" now and then. Other types just
        // play "02" once.
        case 1:
            animation->playSection("01", true);
            animation->update(BoardRandom::Uniform());
            break;
        case 2:
            animation->playSection("02", false);
            SchedulePeriodicAnimation();
            break;
        default:
            animation->playSection("02", false);
            break;
    }
}

void Puzzle::SchedulePeriodicAnimation() {
    engine::AnimationNode* animation = GetImageAnimation();
    if (!animation) return;
    // Cancels a wait that is still pending, so that repeated calls never leave two timers running
    // on the same animation.
    animation->stopActionByTag(kPeriodicAnimationActionTag);
    // The wait lies between one and two times the base. When it ends "03" plays, and the end of
    // that section schedules the next wait, which keeps the cycle going. The action runs on the
    // animation node itself, so removing that node with cleanup also ends the wait.
    float wait = PERIODIC_ANIMATION_COOLDOWN_BASE + PERIODIC_ANIMATION_COOLDOWN_BASE * BoardRandom::Uniform();
    engine::Action* periodic =
        engine::Sequence::create({engine::DelayTime::create(wait), engine::CallFunc::create([this, animation]() {
                                      animation->playSection("03", false, [this]() { SchedulePeriodicAnimation(); });
                                  })});
    periodic->setTag(kPeriodicAnimationActionTag);
    animation->runAction(periodic);
}

void Puzzle::PlayMoveAnimation() {
    engine::AnimationNode* animation = GetImageAnimation();
    if (!animation || !mpDefinition || mpDefinition->GetAnimation() == 0 || !animation->hasSection("move")) return;
    // The periodic timer must stop, or "03" could cut into the move. When the move ends,
    // PlayAppropriateAnimations returns the tile to rest and, for type 2, starts the timer again.
    animation->stopActionByTag(kPeriodicAnimationActionTag);
    animation->playSection("move", false, [this]() { PlayAppropriateAnimations(); });
}

void Puzzle::PlayMoveFinishedAnimation() {
    engine::AnimationNode* animation = GetImageAnimation();
    if (!animation || !mpDefinition || mpDefinition->GetAnimation() == 0 || !animation->hasSection("04")) return;
    // Follows the same pattern as PlayMoveAnimation: stop the timer, play once, then return to
    // rest. The sound for kind 35 comes after the checks above, so it is heard only when the
    // section really plays.
    animation->stopActionByTag(kPeriodicAnimationActionTag);
    if (miPuzzleId == 35)
        if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(150));
    animation->playSection("04", false, [this]() { PlayAppropriateAnimations(); });
}

void Puzzle::Glitter(float delay) {
    const char* ore = OreName(miPuzzleId);
    if (!ore || !mpImage || !mpImageHolder) return;
    engine::AnimationNode* shine =
        engine::AnimationNode::create(FullPath(std::string("Animations/") + ore + "_shine.sam"));
    if (!shine) return;
    // The previous shine is removed only once the new one has loaded, so a tile shows at most one
    // at a time.
    removeChildByTag(BLIK_TAG, true);
    // At the image's middle as the holder shows it in the cell.
    engine::Vec2 middle(mpImage->getContentSize().width * 0.5f, mpImage->getContentSize().height * 0.5f);
    shine->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The shine is a child of the tile, not of the image, so the point goes through world space to
    // account for every scale and offset in between. For the same reason the holder's scale is
    // copied by hand below.
    shine->setPosition(convertToNodeSpace(mpImage->convertToWorldSpace(middle)));
    shine->setVisible(false);
    shine->setScale(mpImageHolder->getScaleX());
    if (IsInNonSelectableZOrder()) SetDimmed(shine, true);
    addChild(shine, 2, BLIK_TAG);
    // The shine stays hidden until the delay has passed, then plays once and removes itself, so
    // nobody has to keep a pointer to it.
    shine->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::Show::create(), engine::CallFunc::create([shine]() {
             shine->playSection("01", false, [shine]() {
                 shine->setVisible(false);
                 shine->removeFromParentAndCleanup(true);
             });
         })}));
}

// ---- decorations --------------------------------------------------------------------------------

void Puzzle::AddBackground() {
    // The earth lies at order -2, under the special backgrounds at -1. The pointer check makes
    // repeated calls harmless.
    if (meBoardMode == kBoardModeMine && !mpEarthBackground) {
        mpEarthBackground = engine::Sprite::createWithSpriteFrameName("mine_earth3.png");
        if (mpEarthBackground) {
            mpEarthBackground->setPosition(engine::Vec2(getContentSize().width * 0.5f, getContentSize().height * 0.5f));
            addChild(mpEarthBackground, -2);
        }
    }
    AddSpecialBackground(0);
}

void Puzzle::AddSpecialBackground(PUZZLE_ID id) {
    // Zero stands for the tile's own kind; another id adds that kind's background to this tile.
    if (id == 0) id = miPuzzleId;
    if (!mpSpecialBackgroundHolder) {
        mpSpecialBackgroundHolder = engine::Node::create();
        mpSpecialBackgroundHolder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        mpSpecialBackgroundHolder->setPosition(
            engine::Vec2(getContentSize().width * 0.5f, getContentSize().height * 0.5f));
        addChild(mpSpecialBackgroundHolder, -1);
    }
    const char* frame =
        id == kGasKind ? "methane_shadow.png" : (id == kMoleKind ? "mine_puzzle_mole_background.png" : nullptr);
    // The id doubles as the child's tag, so one kind's background is added once, while backgrounds
    // of different ids can lie side by side in the holder.
    if (!frame || mpSpecialBackgroundHolder->getChildByTag(id)) return;
    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(frame))
        mpSpecialBackgroundHolder->addChild(background, 0, id);
}

void Puzzle::RemoveSpecialBackground() {
    if (mpSpecialBackgroundHolder) mpSpecialBackgroundHolder->removeFromParentAndCleanup(true);
    // Clearing the pointer lets the next AddSpecialBackground build a fresh holder.
    mpSpecialBackgroundHolder = nullptr;
}

void Puzzle::RemoveBackground(bool withParticles) {
    // Once the earth is gone the method returns here, so the burst of particles plays at most once
    // per background.
    if (meBoardMode != kBoardModeMine || !mpEarthBackground) return;
    mpEarthBackground->removeFromParentAndCleanup(true);
    mpEarthBackground = nullptr;
    if (!withParticles || !getParent()) return;
    if (VRNParticle* particles = Particles("Particles/Earth.plist")) {
        // The burst is attached to the parent and placed in its coordinates, 50 units above the
        // tile's position, so it goes on even if this tile is removed.
        particles->setPosition(getPosition() + engine::Vec2(0.f, 50.f));
        getParent()->addChild(particles, 111);
    }
}

void Puzzle::ForceBackgroundShading(bool shaded) { SetDimmed(mpEarthBackground, shaded); }

void Puzzle::AddSpecialParticles() {
    if (!mpImage) return;
    // Old particles go before any check, so a tile that has changed kind loses them even when it
    // gets no new ones.
    mpImage->removeChildByTag(SPECIAL_PARTICLES_TAG, true);
    if (IsLowPerformanceDevice() || !mpDefinition) return;
    VRNParticle* particles = nullptr;
    if (mpDefinition->IsMorpher()) {
        particles = Particles("Particles/mine_rune_01_particle.plist");
    } else if (miPuzzleId == kLavaKind) {
        particles = Particles("Particles/lava_02_particle.plist");
        if (particles) particles->setStartSize(SPECIAL_LAVA_PARTICLES_START_SIZE);
    }
    if (!particles) return;
    particles->setPosition(mpImage->getPosition());
    mpImage->addChild(particles, kTopZOrder, SPECIAL_PARTICLES_TAG);
}

engine::ParticleSystem* Puzzle::GetSpecialParticles() const {
    return mpImage ? dynamic_cast<engine::ParticleSystem*>(mpImage->getChildByTag(SPECIAL_PARTICLES_TAG)) : nullptr;
}

// The image holder must exist before this is called. The badge starts hidden.
void Puzzle::CreateCounterBadge() {
    engine::AnimationNode* badge = engine::AnimationNode::create(FullPath("Animations/counter.sam"));
    badge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    badge->setScale(0.8f);
    // The position refers to the badge's centre, so half of its scaled size is used to keep its
    // edges on the corner. A badge 50 units square scales to 40 and sits at (80, 20), with its
    // right edge at 100 and its lower edge at 0.
    engine::Size scaled = badge->getContentSize() * 0.8f;
    badge->setPosition(engine::Vec2(100.f - scaled.width * 0.5f, scaled.height * 0.5f));
    badge->setVisible(false);
    mpImageHolder->addChild(badge, 5);
    mpCounterBadge = badge;
}

void Puzzle::PlayCounterBadgeSection(const std::string& section) {
    // The section is remembered even when there is no badge to play it.
    msBadgeSection = section;
    if (auto* badge = dynamic_cast<engine::AnimationNode*>(mpCounterBadge)) badge->playSection(section, false);
}

void Puzzle::UpdatePowerNode() {
    if (!mpImageHolder) return;
    // Zero or negative power removes the badge, and the cleared pointer makes a later positive
    // power build it anew.
    if (miPower <= 0) {
        if (mpPowerBadge) mpPowerBadge->removeFromParentAndCleanup(true);
        mpPowerBadge = nullptr;
        return;
    }
    if (!mpPowerBadge) {
        // Built once, on the first positive power; later calls only rewrite the number. If no
        // label can be made, the heart is shown without a number.
        mpPowerBadge = engine::Node::create();
        engine::Sprite* heart = engine::Sprite::createWithSpriteFrameName("heart.png");
        if (heart) mpPowerBadge->setContentSize(heart->getContentSize());
        engine::Vec2 middle(mpPowerBadge->getContentSize().width * 0.5f, mpPowerBadge->getContentSize().height * 0.5f);
        if (heart) {
            heart->setPosition(middle);
            mpPowerBadge->addChild(heart, 0);
        }
        if (LocalisationManager* localisation = LocalisationManager::GetInstance()) {
            engine::Label* label = localisation->CreateLabel("", kFontConfigBold24, engine::TextHAlignment::CENTER);
            if (label) {
                label->setPosition(middle);
                mpPowerBadge->addChild(label, 1, kPowerLabelTag);
            }
        }
        mpPowerBadge->setPosition(engine::Vec2(0.f, 0.f));
        mpImageHolder->addChild(mpPowerBadge, 10);
    }
    if (auto* label = dynamic_cast<engine::Label*>(mpPowerBadge->getChildByTag(kPowerLabelTag)))
        label->setString(std::to_string(miPower));
}

void Puzzle::HidePuzzleBehindUnlockBush() {
    if (mbBushHidden || !mpImageHolder) return;
    mbBushHidden = true;
    // The bush takes the image's order in the holder, or 1 when there is no image.
    int zOrder = mpImage ? mpImage->getLocalZOrder() : 1;
    if (mpBush) {
        // An earlier reveal leaves the bush at scale 0 and invisible, or still shrinking. Its
        // actions must stop first, because the visibility toggle at their end would otherwise hide
        // the bush again.
        mpBush->stopAllActions();
        mpBush->setScale(1.f);
        mpBush->setVisible(true);
    } else {
        mpBush = engine::Sprite::createWithSpriteFrameName("bushes.png");
        if (mpBush) {
            mpBush->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            mpBush->setPosition(engine::Vec2(mpImageHolder->getContentSize().width * 0.5f,
                                             mpImageHolder->getContentSize().height * 0.5f));
            mpImageHolder->addChild(mpBush, zOrder);
        }
    }
    if (mpImage) mpImage->setVisible(false);
}

void Puzzle::ChangeFromBushToPuzzle() {
    if (!mbBushHidden) return;
    mbBushHidden = false;
    mbJustRevealed = true;
    // The bush shrinks for 0.15 seconds while the image waits, then the image grows for another
    // 0.15. The bush is hidden but kept, so that it can be used again.
    if (mpBush)
        mpBush->runAction(engine::Sequence::create(
            {engine::EaseSineIn::create(engine::ScaleTo::create(0.15f, 0.f)), engine::ToggleVisibility::create()}));
    if (mpImage) {
        // The scale must be read before it is set to 0, since it is the size the image grows back
        // to.
        float scale = mpImage->getScaleX();
        mpImage->setVisible(true);
        mpImage->setScale(0.f);
        mpImage->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.15f), engine::EaseSineOut::create(engine::ScaleTo::create(0.15f, scale))}));
    }
}

void Puzzle::StartGasPulse() {
    if (!mpImage) return;
    // Stopping the old pulse keeps two scale actions from competing for the same image. One cycle
    // takes two seconds, from full size to 0.87 and back, and update turns that scale into the
    // brightness of the gas light.
    mpImage->stopActionByTag(kGasPulseActionTag);
    engine::Action* pulse = engine::RepeatForever::create(
        engine::Sequence::create({engine::EaseSineInOut::create(engine::ScaleTo::create(1.f, kGasPulseScale)),
                                  engine::EaseSineInOut::create(engine::ScaleTo::create(1.f, 1.f))}));
    pulse->setTag(kGasPulseActionTag);
    RunFromRandomPoint(mpImage, pulse);
}

void Puzzle::SetGasLook(bool active) {
    if (active) {
        // The sprite is changed first because that may replace mpImage, and the shake has to run
        // on the node that stays.
        ChangeGraphicalRepresentationToSprite("mine_puzzle_gasx.png");
        if (mpImage) {
            mpImage->stopActionByTag(kGasShakeActionTag);
            // With d = 2 the image passes through (2, -2), (0, -4) and (-2, -2) and returns to (0,
            // 0) in 0.16 seconds. The moves must cancel out, or the endless repeat would carry the
            // image away.
            const float d = kGasShakeStep;
            engine::Action* shake = engine::RepeatForever::create(
                engine::Sequence::create({engine::MoveBy::create(0.04f, engine::Vec2(d, -d)),
                                          engine::MoveBy::create(0.04f, engine::Vec2(-d, -d)),
                                          engine::MoveBy::create(0.04f, engine::Vec2(-d, d)),
                                          engine::MoveBy::create(0.04f, engine::Vec2(d, d))}));
            shake->setTag(kGasShakeActionTag);
            RunFromRandomPoint(mpImage, shake);
        }
    } else {
        ChangeGraphicalRepresentationToSprite("mine_puzzle_gas.png");
        if (mpImage) {
            mpImage->stopActionByTag(kGasShakeActionTag);
            // The shake may be stopped halfway through its path, so the image is put back at the
            // centre of the holder.
            mpImage->setPosition(engine::Vec2(mpImageHolder->getContentSize().width * 0.5f,
                                              mpImageHolder->getContentSize().height * 0.5f));
            mpImage->setRotation(0.f);
        }
    }
    // Gas shines only while it is active.
    RefreshOwnLight();
}

// ---- lights -------------------------------------------------------------------------------------

bool Puzzle::IsLowPerformanceDevice() const {
    Settings* settings = Settings::GetInstance();
    // Level 2 is the low setting; without settings the device counts as fast enough for particles
    // and lights.
    return settings && settings->miPerformanceLevel == 2;
}

void Puzzle::RefreshOwnLight() {
    // On a slow device this does nothing at all, so it does not remove a light that already exists
    // either.
    if (!IsLowPerformanceDevice()) UpdateLightInfo();
}

void Puzzle::DestroyOwnLight() {
    if (!mpOwnLight) return;
    // The tiles this light falls on keep pointers to it: they drop them on this event.
    sendEvent(new VRNEventLightDestroyed(mpOwnLight));
    delete mpOwnLight;
    // The null pointer makes a second call harmless. Frame updates serve only the light, so they
    // stop with it.
    mpOwnLight = nullptr;
    unscheduleUpdate();
}

void Puzzle::UpdateLightInfo() {
    // The old light goes first in every case, so a kind with no light info and gas that is not
    // active both end up dark.
    DestroyOwnLight();
    Config* config = Config::GetInstance();
    LightInfo* info = config ? config->GetLightInfoForPuzzle(miPuzzleId) : nullptr;
    if (!info || (miPuzzleId == kGasKind && !mbActive)) return;
    mpOwnLight = new LightSource(info->mfRed, info->mfGreen, info->mfBlue, info->mfAlpha, 1.f);
    scheduleUpdate();
}

void Puzzle::update(float dt) {
    if (!mpOwnLight) return;
    // Lights are placed in world coordinates, so the tile's position is converted through its
    // parent if it has one.
    engine::Vec2 world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    if (miPuzzleId == kGasKind && mpImage) {
        // The tenth power exaggerates the small pulse: scale 1 gives 1.2, while 0.87 gives about
        // 0.45. The cap holds the light at 1.2 if the image is ever larger than its normal size.
        mpOwnLight->SetBrightness(std::min(1.2f, std::pow(mpImage->getScaleX(), 10.f) + 0.2f));
    } else if (mpDefinition && mpDefinition->IsMorpher()) {
        if (engine::AnimationNode* animation = GetImageAnimation()) {
            // The brightness follows the animation in a cycle of 60 frames. During frames 0 to 29
            // g grows from almost 0 to 1.2, so the light rises from 0.3 to 1.5. During frames 30
            // to 59 the same curve is subtracted from 1.5 and the light falls back to 0.3, so
            // neither join shows a jump.
            int frame = animation->getCurrentFrameIndex();
            float k = static_cast<float>(frame % 30 + 1);
            float g = (1.f - std::cos(k / 30.f * static_cast<float>(M_PI) * 0.5f)) * 1.2f;
            mpOwnLight->SetBrightness((frame / 30) % 2 == 1 ? 1.5f - g : g + 0.3f);
        }
    }
    // The light sways around the tile by up to 20 units. Its horizontal swing is twice as fast as
    // the vertical one, which draws a figure of eight about every 6.3 seconds.
    if (miLevel == kRuneLevel || miPuzzleId == kLavaKind)
        world += engine::Vec2(20.f * std::sin(2.f * mfLightTime), 20.f * std::sin(mfLightTime));
    mpOwnLight->SetPosition(world.x, world.y);
    mfLightTime += dt;
}

void Puzzle::AddLightSource(LightSource* light) {
    // Null, a duplicate or a light beyond kMaxLights is dropped without notice, so the earliest
    // lights keep their places. The tile only refers to these lights and does not own them.
    if (!light || mvLights.size() >= kMaxLights) return;
    if (std::find(mvLights.begin(), mvLights.end(), light) != mvLights.end()) return;
    mvLights.push_back(light);
}

void Puzzle::RemoveLightSource(LightSource* light) {
    // Only the pointer is forgotten and the light itself is not deleted. A light that is not in
    // the list is ignored.
    auto found = std::find(mvLights.begin(), mvLights.end(), light);
    if (found != mvLights.end()) mvLights.erase(found);
}

// Leaves the tile's own light alone, since that one is held separately in mpOwnLight.
void Puzzle::ClearLightSources() { mvLights.clear(); }
