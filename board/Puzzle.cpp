/*
 * Runs a board tile as a scene node that also carries its game state: kind, counter, activity,
 * power and touch state. Creation goes through PuzzleWithDefinition, initWithPng, BuildImage and
 * Reset. A later change of kind reuses the same node through ChangeType and Reinit, so pointers to
 * the tile stay valid while its image is replaced. Touch states set scale, shader and z band
 * together. RemoveFromBoard moves the tile from the board to the scene, animates it and hands it
 * back through SetReadyForRemoval.
 */
#include "board/Puzzle.h"

#include <cmath>
#include <cstdio>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/ConnectionInfo.h"
#include "board/GameRuleset.h"
#include "board/LightSource.h"
#include "board/NavigablePuzzleComponent.h"
#include "core/audio/AudioManager.h"
#include "core/effects/CustomShaderManager.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/SpriteFrameCache.h"
#include "menus/TopBar.h"
#include "modes/scene/BoardScene.h"
#include "profile/Profile.h"

float Puzzle::sfPuzzlesScale = 1.f;

namespace {

// A seasonal name fits the season at the moment of the call, so it has to be asked for again
// whenever an image is built.
std::string ImageNameFor(const PuzzleDefinition* definition) {
    if (!definition->HasSeasonalGraphics()) return definition->GetPngName();
    return Puzzle::GetPngNameForCurrentSeason(definition->GetPngName(), definition->GetAnimation() != 0);
}

}  // namespace

// Gives null for a null definition or a failed init. The tile comes back autoreleased, so the
// caller must add it to a parent or retain it to keep it.
Puzzle* Puzzle::PuzzleWithDefinition(PuzzleDefinition* definition) {
    if (!definition) return nullptr;
    auto* tile = new Puzzle(definition);
    if (!tile->initWithPng(ImageNameFor(definition), definition)) {
        // Not yet in the autorelease pool, so it can be deleted directly.
        delete tile;
        return nullptr;
    }
    tile->autorelease();
    return tile;
}

Puzzle::Puzzle(PuzzleDefinition* definition) : mpDefinition(definition) { mvLights.reserve(kMaxLights); }

Puzzle::~Puzzle() {
    // Announced also here: tiles the light falls on must not keep a pointer past the tile.
    DestroyOwnLight();
    // The component is not a scene node, so no parent would free it.
    delete mpDirectionComponent;
}

// A side of 6 gives 1, a side of 7 gives 0.857. The value is shared by all tiles but read only
// when a holder's scale is set, so it should be calculated before the board's tiles are created.
float* Puzzle::CalculatePuzzlesScale(int largestSide) {
    sfPuzzlesScale = largestSide < 7 ? 1.f : 0.857f;
    return &sfPuzzlesScale;
}

// The order counts: the definition's fields come first because Reset chooses by miPuzzleId, the
// holder before BuildImage because the image is placed by the holder's width, and the badge before
// Reset because that sets the counter shown on it.
bool Puzzle::initWithPng(const std::string& name, PuzzleDefinition* definition) {
    if (!engine::Sprite::init()) return false;
    std::string imageName = name;
    // A navigable kind has no use for the plain name; the component, which starts facing up,
    // supplies the name for that direction.
    if (definition->IsNavigable()) {
        mpDirectionComponent = new NavigablePuzzleComponent(this, imageName);
        imageName = mpDirectionComponent->GetCurrentFilename();
    }
    mpDefinition = definition;
    miLevel = definition->GetLevel();
    miPuzzleId = definition->GetPuzzleID();
    msNameKey = definition->GetName();
    meBoardMode = definition->GetBoardMode();
    setContentSize(GetPuzzlePixelSize());

    mpImageHolder = engine::Node::create();
    mpImageHolder->setContentSize(GetPuzzlePixelSize());
    mpImageHolder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mpImageHolder->setPosition(engine::Vec2(50.f, 50.f));
    // The board scale sits on the holder and not on the tile, so scaling the tile itself, as the
    // removal animations do, multiplies with it.
    mpImageHolder->setScale(sfPuzzlesScale * mfScaleOverride);
    addChild(mpImageHolder);

    CreateCounterBadge();
    BuildImage(imageName);
    Reset();
    if (meBoardMode == kBoardModeMine) {
        AddBackground();
        if (!IsLowPerformanceDevice()) AddSpecialParticles();
    }
    if (miPuzzleId == 36) StartGasPulse();
    if (definition->IsPirate()) InitializePower();
    RefreshOwnLight();
    return true;
}

void Puzzle::BuildImage(const std::string& imageName) {
    if (mpDefinition && mpDefinition->GetAnimation() != 0)
        ChangeGraphicalRepresentationToAnimation(imageName);
    else
        ChangeGraphicalRepresentationToSprite(imageName);
    UpdateSpritesColor();
    // Standing on the bottom of the cell.
    mpImage->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // With the anchor in the middle, half the image's height as y puts its lower edge at 0: an
    // image 80 high is centred at 40.
    mpImage->setPosition(
        engine::Vec2(mpImageHolder->getContentSize().width * 0.5f, mpImage->getContentSize().height * 0.5f));
}

// Gives up the holder's reference along with the parent's, so the caller must not use the tile
// afterwards unless it holds a reference of its own.
void Puzzle::Remove() {
    // Leaving the parent drops the parent's reference, which could otherwise free the tile in the
    // middle of this method.
    retain();
    removeFromParentAndCleanup(true);
    removeAllChildrenWithCleanup(true);
    // The child nodes may be gone by now, so each pointer to them is cleared before anything can
    // follow it.
    SetImage(nullptr, nullptr);
    mpImageHolder = nullptr;
    mpCounterBadge = nullptr;
    mpOverlay = nullptr;
    mpEarthBackground = nullptr;
    mpSpecialBackgroundHolder = nullptr;
    mpBush = nullptr;
    mpPowerBadge = nullptr;
    release();  // the reference taken above
    release();  // the holder's reference
}

// The look changes only on a real transition. Repeating a state does nothing, except that the
// normal state puts a tile back into its z band if its z order was changed meanwhile.
void Puzzle::SetTouchState(PuzzleTouchState state) {
    if (state == meTouchState) {
        if (state == kTouchStateNormal && !IsInSelectableZOrder()) PlaceInSelectableZOrder();
        return;
    }
    PuzzleTouchState previous = meTouchState;
    meTouchState = state;
    float base = sfPuzzlesScale * mfScaleOverride;
    switch (state) {
        case kTouchStateNormal:
            if (meBoardMode == kBoardModeMine) AddBackground();
            // Leaving the chain head eases the scale back; from any other state it is set at once.
            // No z order is needed here, because becoming the head already placed the tile in the
            // selectable band.
            if (previous == kTouchStateChainHead) {
                ScaleImageHolderTo(base);
            } else {
                if (!IsInSelectableZOrder()) PlaceInSelectableZOrder();
                mpImageHolder->setScale(base);
                // The shine is a child of the tile, not of the holder, so it does not inherit the
                // holder's scale.
                if (engine::Node* shine = getChildByTag(BLIK_TAG)) shine->setScale(mpImageHolder->getScaleX());
            }
            break;
        case kTouchStateToolTarget:
            RemoveBackground(false);
            RemoveSpecialBackground();
            if (!IsInSelectableZOrder()) PlaceInSelectableZOrder();
            break;
        case kTouchStateChainHead:
            if (!IsInSelectableZOrder()) PlaceInSelectableZOrder();
            // The head shrinks to 80 percent of the base: 0.857 becomes about 0.686.
            ScaleImageHolderTo(base * 0.8f);
            RemoveBackground(true);
            break;
        case kTouchStateNotSelectable:
            if (!IsInNonSelectableZOrder()) PlaceInNonSelectableZOrder();
            break;
        // The chain neck ends up here: its look stays as it was, but GetRadius gives it the
        // smaller radius of the head.
        default:
            break;
    }
}

void Puzzle::ScaleImageHolderTo(float scale) {
    // The shine follows the image it shines on.
    for (engine::Node* node : {mpImageHolder, getChildByTag(BLIK_TAG)}) {
        if (!node) continue;
        // Stops the scaling still under way, so that quick changes between head and normal do not
        // leave two actions pulling at one node.
        node->stopActionByTag(kTouchScaleActionTag);
        // Created inside the loop because an action drives a single target.
        engine::Action* action = engine::ScaleTo::create(0.1f, scale);
        action->setTag(kTouchScaleActionTag);
        node->runAction(action);
    }
}

// A tile without a definition counts as collectable.
bool Puzzle::CanCollectAOE() const {
    if (!mpDefinition) return true;
    return !(mpDefinition->IsChest() || mpDefinition->IsMap() || mpDefinition->IsPirate() || mpDefinition->IsShip());
}

void Puzzle::SetShaderOnImage(bool dimmed) {
    if (!mpImage || !engine::GLProgramCache::hasInstance()) return;
    // Undimming puts the standard program back; there is no stored earlier state to return to.
    engine::GLProgramState* state = dimmed ? CustomShaderManager::CreateDimmedState()
                                           : engine::GLProgramState::getOrCreateWithGLProgramName(
                                                 engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    if (!state) return;
    // A dark-outline kind's silhouette keeps its shape program: the coloured sprite on it is dimmed.
    engine::Node* image = mpImage;
    if (mpDefinition && mpDefinition->DoesRequireDarkOutline() && dynamic_cast<engine::Sprite*>(mpImage))
        image = mpImage->getChildByTag(kOutlinedImageTag);
    for (engine::Node* node : {image, mpEarthBackground, mpCounterBadge, getChildByTag(BLIK_TAG)})
        if (node) node->setGLProgramState(state);
}

// The base chooses the band and the relative order the place in it: a morpher gets 57 in the
// selectable band and 2 in the other.
void Puzzle::PlaceInBand(int base) {
    int z = base + CalculateRelativeZOrder();
    setLocalZOrder(z);
    if (!mpPairedPuzzle || !mpDefinition || !mpPairedPuzzle->mpDefinition) return;
    // The pair is separated only when exactly one of the two is a background. With this tile at
    // 55, a background partner goes to 54; if this tile is the background, its partner goes to 56.
    bool pairedIsBackground = mpPairedPuzzle->mpDefinition->CanBeBackgroundPuzzle();
    bool selfIsBackground = mpDefinition->CanBeBackgroundPuzzle();
    if (pairedIsBackground && !selfIsBackground) mpPairedPuzzle->setLocalZOrder(z - 1);
    if (selfIsBackground && !pairedIsBackground) mpPairedPuzzle->setLocalZOrder(z + 1);
}

// Shader and z order change together, since the z order is what later tells whether a tile is
// selectable. IsInSelectableZOrder accepts 55 to 63, so the relative order must stay below 9.
void Puzzle::PlaceInSelectableZOrder() {
    SetShaderOnImage(false);
    PlaceInBand(55);
}

// The dimmed counterpart, recognised by z orders 0 to 8.
void Puzzle::PlaceInNonSelectableZOrder() {
    SetShaderOnImage(true);
    PlaceInBand(0);
}

int Puzzle::CalculateRelativeZOrder() const { return mpDefinition && mpDefinition->IsMorpher() ? 2 : 0; }

bool Puzzle::IsInSelectableZOrder() const { return getLocalZOrder() >= 55 && getLocalZOrder() < 64; }

bool Puzzle::IsInNonSelectableZOrder() const { return getLocalZOrder() >= 0 && getLocalZOrder() < 9; }

// Changes the kind in place. The shine, the special background and the particles are removed
// before the lookup, so an unknown id loses them too but leaves the kind as it was.
void Puzzle::ChangeType(PUZZLE_ID id) {
    // Becoming the kind held in miDissolveKind completes the dissolve, so its mark is cleared.
    if (id == miDissolveKind) {
        miDissolveKind = 0;
        mbDissolve = false;
    }
    removeChildByTag(BLIK_TAG, true);
    RemoveSpecialBackground();
    if (mpImage) mpImage->removeChildByTag(SPECIAL_PARTICLES_TAG, true);
    Config* config = Config::GetInstance();
    PuzzleDefinition* definition = config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
    if (!definition) return;
    mpDefinition = definition;
    // Has to come before the state is cleared: SetIsActive and Reset look at miPuzzleId, which
    // Reinit sets to the new kind.
    Reinit(ImageNameFor(definition), definition);
    SetIsActive(false);
    mbActivatedThisTurn = false;
    mbFired = false;
    mbTicked = false;
    mbGrouped = false;
    SetPower(0);
    Reset();
    auto* board = dynamic_cast<Board*>(getParent());
    Profile* profile = Profile::GetInstance();
    // Only rulesets restricted to unlocked kinds announce the new kind. A missing profile counts
    // as locked, so the event is sent then as well.
    if (board && board->GetRuleset() && board->GetRuleset()->mbUnlockedKindsOnly &&
        !(profile && profile->IsPuzzleUnlocked(id)))
        sendEvent(new VRNEventNewPuzzleAppearedOnBoard(this));
}

// Repeats the kind-dependent part of initWithPng on an existing tile and leaves holder and badge
// in place. mpDefinition must already be the new definition, as ChangeType arranges, because
// BuildImage and InitializePower read the member and not the parameter.
void Puzzle::Reinit(const std::string& name, PuzzleDefinition* definition) {
    std::string imageName = name;
    // The old component knows only the old kind's image names, and a kind that is not navigable
    // must end up without one.
    delete mpDirectionComponent;
    mpDirectionComponent = nullptr;
    if (definition->IsNavigable()) {
        mpDirectionComponent = new NavigablePuzzleComponent(this, imageName);
        imageName = mpDirectionComponent->GetCurrentFilename();
    }
    unscheduleUpdate();
    mbResultOfLongChain = false;
    if (mpImage) {
        // Before the new image takes over the old one's scale: a pulse stopped half-way would
        // leave the new kind shrunk.
        if (mpImage->getActionByTag(kGasPulseActionTag)) mpImage->setScale(1.f);
        mpImage->stopActionByTag(kGasShakeActionTag);
        mpImage->stopActionByTag(kGasPulseActionTag);
    }
    BuildImage(imageName);
    if (definition->GetPuzzleID() == 36) StartGasPulse();
    miLevel = definition->GetLevel();
    miPuzzleId = definition->GetPuzzleID();
    msNameKey = definition->GetName();
    if (definition->GetBoardMode() == kBoardModeMine) {
        RemoveBackground(false);
        RemoveSpecialBackground();
        AddBackground();
        if (!IsLowPerformanceDevice()) AddSpecialParticles();
    }
    if (definition->IsPirate()) InitializePower();
    UpdatePowerNode();
    RefreshOwnLight();
    // Clears the old kind's count. When ChangeType then calls Reset, a kind without a starting
    // number of its own keeps this 0.
    SetCounter(0);
}

void Puzzle::ChangeTypeWithAnimation(PUZZLE_ID id, float delay, std::function<void()> done) {
    engine::Node* image = mpImage;
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    image->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::EaseSineOut::create(engine::ScaleTo::create(0.13f, scaleX, 0.f)),
         engine::CallFunc::create([this, id, scaleX, scaleY, done]() {
             // The change replaces the image that is running this callback and may send an event,
             // so the tile holds itself until the end.
             retain();
             RemoveBackground(true);
             ChangeType(id);
             AddBackground();
             if (mpImage) {
                 // The new image starts flat, so the opening continues from where the old one
                 // closed.
                 mpImage->setScale(scaleX, 0.f);
                 engine::FiniteTimeAction* back =
                     engine::EaseSineOut::create(engine::ScaleTo::create(0.3f, scaleX, scaleY));
                 if (done)
                     mpImage->runAction(engine::Sequence::create({back, engine::CallFunc::create(done)}));
                 else
                     mpImage->runAction(back);
             }
             release();
         })}));
}

// The explosion node is added at once but plays only after `delay`, in the same callback that
// changes the kind, so the two coincide.
void Puzzle::ChangeTypeWithExplosionAnimation(PUZZLE_ID id, float delay) {
    engine::AnimationNode* explosion = engine::AnimationNode::create("Animations/explosion.sam");
    explosion->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    explosion->setPosition(
        engine::Vec2(mpImageHolder->getContentSize().width * 0.5f, mpImageHolder->getContentSize().height * 0.5f));
    mpImageHolder->addChild(explosion, kTopZOrder);
    if (id == 37) engine::log("Puzzle", engine::LogLevel::Info, "Changing type to RUBBLE with animation");
    // Runs on the holder, which survives ChangeType; the image does not.
    mpImageHolder->runAction(
        engine::Sequence::create({engine::DelayTime::create(delay), engine::CallFunc::create([this, id, explosion]() {
                                      explosion->playSectionAndRemove("01");
                                      RemoveBackground(false);
                                      ChangeType(id);
                                      AddBackground();
                                      // The new image takes over the old one's scale, which may
                                      // have been caught in the middle of an animation.
                                      if (mpImage) mpImage->setScale(1.f);
                                  })}));
}

// Returns about how long the change takes, so that a caller can time what follows: an animated
// image needs 0.15 + 0.466 seconds, given as 0.62, and a still one 0.16.
float Puzzle::ChangeMorpherIntoPuzzle(bool explode, PUZZLE_ID id) {
    const std::string section = explode ? "explode" : "off";
    AudioManager* audio = AudioManager::GetInstance();
    if (audio) audio->StopSoundFile(static_cast<SoundName>(108));
    auto sounds = [explode]() {
        // The manager is fetched again because the sounds play later than this call.
        if (AudioManager* player = AudioManager::GetInstance()) {
            player->PlaySoundFile(static_cast<SoundName>(107), false, 0.f, 1.f);
            if (explode) player->PlaySoundFile(static_cast<SoundName>(99), false, 0.f, 1.f);
        }
    };
    float seconds = 0.16f;
    auto* animated = dynamic_cast<engine::AnimationNode*>(mpImage);
    if (animated) {
        seconds = 0.62f;
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.15f), engine::CallFunc::create([this, sounds, section]() {
                 sounds();
                 // Looked up anew, since the image may have been replaced during the wait.
                 if (auto* image = dynamic_cast<engine::AnimationNode*>(mpImage)) image->playSection(section);
             }),
             engine::DelayTime::create(0.466f), engine::CallFunc::create([this, id]() { ChangeType(id); })}));
    } else {
        runAction(
            engine::Sequence::create({engine::DelayTime::create(0.16f), engine::CallFunc::create([this, sounds, id]() {
                                          sounds();
                                          ChangeType(id);
                                      })}));
    }
    if (mpImage) mpImage->removeChildByTag(SPECIAL_PARTICLES_TAG, true);
    if (explode)
        if (VRNParticleGenerator* particles = VRNParticleGenerator::GetInstance())
            if (VRNParticle* sparks = particles->GetParticleWithFile("Particles/mine_rune_02_particle.plist")) {
                sparks->setAutoRemoveOnFinish(true);
                addChild(sparks, kTopZOrder);
                // It follows the middle of the image, which the morph scales and replaces.
                auto follow = [this, sparks](float) {
                    if (!mpImage) return;
                    engine::Vec2 middle(mpImage->getContentSize().width * 0.5f,
                                        mpImage->getContentSize().height * 0.5f);
                    sparks->setPosition(convertToNodeSpace(mpImage->convertToWorldSpace(middle)));
                };
                // The direct call places the sparks before they are first drawn; the schedule then
                // keeps them there. It belongs to the sparks, so it ends when they remove
                // themselves.
                follow(0.f);
                sparks->schedule(follow, "follow image");
            }
    return seconds;
}

// Null means that there is no substitute, and RemoveFromBoard then lets the tile fly with its own
// image.
engine::SpriteFrame* Puzzle::GetSubstituteFlyResource() const {
    Config* config = Config::GetInstance();
    const ResourceDefinition* resource =
        config && mpDefinition ? config->GetResourceDefinition(mpDefinition->GetResource()) : nullptr;
    if (!resource) return nullptr;
    std::string name = resource->msGraphicName + ".png";
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return nullptr;
    // A graphic name "wood" becomes "wood_sub.png". Searching from the end keeps a dot inside the
    // name from being taken for the extension.
    name.insert(dot, "_sub");
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// Makes the tile inactive with its kind's starting count: 3, 1 or 0 for the ids listed, the
// present count for the rest. Ids 249 to 263 keep both activity and count if they are already
// active; the others are switched off regardless.
void Puzzle::Reset() {
    PUZZLE_ID id = miPuzzleId;
    auto makeInactive = [this](int counter) {
        // Inactive first, because SetCounter shows the badge on active tiles only.
        SetIsActive(false);
        SetCounter(counter);
    };
    if (id == 34 || id == 35 || id == 79 || id == 80 || id == 246) {
        makeInactive(3);
    } else if (id >= 254 && id <= 262) {
        if (!mbActive) makeInactive(3);
    } else if (id == 81 || id == 247 || id == 264) {
        makeInactive(1);
    } else if (id == 249 || id == 250 || id == 263 || (id >= 251 && id <= 253)) {
        if (!mbActive) makeInactive(0);
    } else {
        makeInactive(miObstacleCounter);
    }
}

// A negative count becomes 0, which hides the badge. On an inactive tile a positive count is
// stored without showing it; Tick shows the badge on activation.
void Puzzle::SetCounter(int counter) {
    miObstacleCounter = counter < 1 ? 0 : counter;
    if (!mpCounterBadge) return;
    if (miObstacleCounter == 0) {
        mpCounterBadge->setVisible(false);
        return;
    }
    if (mbActive) {
        mpCounterBadge->setVisible(true);
        // Only 1 to 3 have a section to play; a larger count shows the badge with its picture
        // unchanged.
        if (miObstacleCounter <= 3) PlayCounterBadgeSection(std::to_string(miObstacleCounter));
    }
}

void Puzzle::DecreaseCounter() {
    int old = miObstacleCounter;
    if (old <= 1) {
        miObstacleCounter = 0;
        if (mpCounterBadge) mpCounterBadge->setVisible(false);
        return;
    }
    miObstacleCounter = old - 1;
    if (mbActive && mpCounterBadge) mpCounterBadge->setVisible(true);
    // The section is named after the old count: going from 3 to 2 plays "3_down", while going from
    // 4 to 3 plays nothing.
    if (old == 2 || old == 3) PlayCounterBadgeSection(std::to_string(old) + "_down");
}

// True only when an active tile's count has reached 0. An inactive tile can at most become active
// in a call and starts counting in the next: a morpher at 3 is activated by the first call, drops
// to 2 and 1, and returns true on the fourth. Kind 36 takes no part.
bool Puzzle::Tick() {
    if (miPuzzleId == 36) return false;
    if (mbActive) {
        DecreaseCounter();
        return miObstacleCounter == 0;
    }
    bool activate = false;
    if (mpDefinition && mpDefinition->IsMorpher()) {
        // A morpher is always activated; other kinds draw against their jump probability. The test
        // above 0 keeps a draw of exactly 0 from activating a kind that has none.
        activate = true;
    } else if (mpDefinition && mpDefinition->GetJumpProbability() > 0.f) {
        activate = BoardRandom::Uniform() <= mpDefinition->GetJumpProbability();
    }
    if (activate) {
        SetIsActive(true);
        if (miObstacleCounter > 0 && mpCounterBadge) mpCounterBadge->setVisible(true);
    }
    return false;
}

// Stops at an unchanged value, so the gas look of kind 36 is set once per change and not on every
// call.
void Puzzle::SetIsActive(bool active) {
    if (mbActive == active) return;
    mbActive = active;
    if (miPuzzleId == 36) SetGasLook(active);
}

void Puzzle::SetPower(int power) {
    miPower = power < 1 ? 0 : power;
    UpdatePowerNode();
}

void Puzzle::InitializePower() {
    // For a pirate the jump probability holds the starting power, with any fraction cut off: 3.0
    // gives 3. Other kinds keep the power they have.
    if (mpDefinition && mpDefinition->IsPirate()) miPower = static_cast<int>(mpDefinition->GetJumpProbability());
    UpdatePowerNode();
}

int Puzzle::GetMinGroup() const { return mpDefinition ? mpDefinition->GetMinGroup() : 0; }

bool Puzzle::IsLegalPuzzle(const Puzzle* other) const {
    if (!other) return false;
    return IsLegalPuzzle(other->miPuzzleId);
}

// A tile's own kind is legal whatever its connections say. For others only this tile's connections
// count, so the answer may differ when the two tiles are swapped.
bool Puzzle::IsLegalPuzzle(PUZZLE_ID id) const {
    if (id == miPuzzleId) return true;
    return mpDefinition && mpDefinition->GetConnectionInfo()->IsPuzzleLegal(id);
}

// A fresh union of permanent and temporary tile connections. It leaves out the tile's own kind and
// kinds allowed only through a group, though IsLegalPuzzle accepts both.
std::set<PUZZLE_ID> Puzzle::GetLegalPuzzles() const {
    std::set<PUZZLE_ID> legal;
    if (!mpDefinition) return legal;
    const ConnectionInfo* info = mpDefinition->GetConnectionInfo();
    legal = info->GetPuzzleConnections();
    legal.insert(info->GetTemporaryPuzzleConnections().begin(), info->GetTemporaryPuzzleConnections().end());
    return legal;
}

std::set<int> Puzzle::GetLegalGroups() const {
    std::set<int> legal;
    if (!mpDefinition) return legal;
    const ConnectionInfo* info = mpDefinition->GetConnectionInfo();
    legal = info->GetGroupConnections();
    legal.insert(info->GetTemporaryGroupConnections().begin(), info->GetTemporaryGroupConnections().end());
    return legal;
}

// Has to run before a new path search, or a parent left from the last one could be followed into
// the old path.
void Puzzle::ResetNavigationParameters() {
    mpPathParent = nullptr;
    miPathCost = 0;
    miPathEstimate = 0;
}

// Tiles in a chain get a smaller radius: with a base of 50 and both scales at 1, the head has 30
// and an ordinary tile 42.5. A tile that is not selectable has 0.
float Puzzle::GetRadius() const {
    switch (meTouchState) {
        case kTouchStateNotSelectable:
            return 0.f;
        case kTouchStateChainNeck:
        case kTouchStateChainHead:
            return mfRadiusBase * getScaleX() * sfPuzzlesScale * 0.6f;
        default:
            return mfRadiusBase * getScaleX() * sfPuzzlesScale * 0.85f;
    }
}

// Takes the point in the parent's coordinates, like the tile's position. The anchor is worked out
// of the centre: with an anchor y of 0 and a height of 100, the centre lies 50 above the position.
// At radius 0 only the exact centre passes.
bool Puzzle::IsTouchInside(const engine::Vec2& point) const {
    const engine::Size& size = getContentSize();
    engine::Vec2 centre(getPositionX() + (0.5f - getAnchorPoint().x) * size.width,
                        getPositionY() + (0.5f - getAnchorPoint().y) * size.height);
    float dx = point.x - centre.x;
    float dy = point.y - centre.y;
    return std::sqrt(dx * dx + dy * dy) <= GetRadius();
}

// Gives the middle only for an unscaled tile anchored at its bottom centre; GetMiddlePoint takes
// both anchor and scale into account.
engine::Vec2 Puzzle::GetTruePosition() const {
    return engine::Vec2(getPositionX(), getPositionY() + getContentSize().height * 0.5f);
}

engine::Vec2 Puzzle::GetMiddlePoint() const {
    engine::Size size = getScaledContentSize();
    return engine::Vec2(getPositionX() + (0.5f - getAnchorPoint().x) * size.width,
                        getPositionY() + (0.5f - getAnchorPoint().y) * size.height);
}

void Puzzle::Select() {
    // A blink already running is left alone, so repeated calls do not stack up.
    if (!mpImage || mpImage->getActionByTag(kSelectBlinkActionTag)) return;
    engine::Action* blink = engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(1.f), engine::FadeIn::create(1.f)}));
    blink->setTag(kSelectBlinkActionTag);
    mpImage->runAction(blink);
}

void Puzzle::Deselect() {
    if (!mpImage) return;
    mpImage->stopActionByTag(kSelectBlinkActionTag);
    // The blink may stop half faded, so full opacity has to be put back.
    mpImage->setOpacity(255);
}

void Puzzle::PlayHitAnimation() {
    if (!mpImage) return;
    // Ends at white, so any other tint the image had is not restored.
    mpImage->runAction(engine::Sequence::create(
        {engine::TintTo::create(0.2f, 255, 0, 0), engine::TintTo::create(0.2f, 255, 255, 255)}));
}

// The override multiplies with the board scale: 0.5 on 0.857 gives about 0.43. It is stored even
// without a holder, because initWithPng and SetTouchState read it later.
void Puzzle::SetScaleOverride(float scale, float seconds) {
    mfScaleOverride = scale;
    if (!mpImageHolder) return;
    if (seconds <= 0.f) {
        mpImageHolder->setScale(sfPuzzlesScale * scale);
        return;
    }
    // A second call during the easing replaces the first, so the latest scale wins.
    mpImageHolder->stopActionByTag(SCALE_OVERRIDE_ACTION_TAG);
    engine::Action* ease = engine::EaseSineOut::create(engine::ScaleTo::create(seconds, sfPuzzlesScale * scale));
    ease->setTag(SCALE_OVERRIDE_ACTION_TAG);
    mpImageHolder->runAction(ease);
}

// Hides a tile standing above 90 percent of the window height and shows it again once it has come
// down to that line.
void Puzzle::StartVisibilityCheck() {
    float limit = engine::Director::getInstance()->getWinSize().height * 0.9f;
    if (getPositionY() <= limit) return;
    setVisible(false);
    schedule(
        [this, limit](float) {
            if (getPositionY() > limit) return;
            setVisible(true);
            unschedule("visibility");
        },
        "visibility");
}

void Puzzle::AddOverlay(const std::string& frameName) {
    // Keeps the tile to one overlay at a time. If the new frame cannot be found, the tile is left
    // without one.
    RemoveOverlay();
    mpOverlay = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!mpOverlay) return;
    mpOverlay->setPosition(engine::Vec2(getContentSize().width * 0.5f, getContentSize().height * 0.5f));
    addChild(mpOverlay, 20);
}

void Puzzle::RemoveOverlay() {
    if (mpOverlay) mpOverlay->removeFromParentAndCleanup(true);
    mpOverlay = nullptr;
}

// Takes the tile out of the board at once but keeps it on screen until its animation ends in
// SetReadyForRemoval. Unless its parent is a Board inside a BoardScene nothing happens, and
// nothing is credited.
void Puzzle::RemoveFromBoard(float delay, float duration, RemoveAnimation animation, bool removalMark, bool skipCredit,
                             bool spawnParticles, PUZZLE_ID particleKind) {
    auto* board = dynamic_cast<Board*>(getParent());
    auto* scene = board ? dynamic_cast<BoardScene*>(board->getParent()) : nullptr;
    if (!scene) return;
    // Must be read while the tile still hangs in the board; both its place in the scene and the
    // credit use it.
    engine::Vec2 world = board->convertToWorldSpace(getPosition());
    engine::Vec2 inScene = scene->convertToNodeSpace(world);
    RemoveBackground(false);
    // The reference bridges the moment without a parent, in which the tile could be freed. Passing
    // false below keeps its actions and schedules from being cleaned up.
    retain();
    removeFromParentAndCleanup(false);
    scene->addChild(this, 110);
    release();
    setPosition(inScene);
    if (spawnParticles) SpawnParticleEffect(inScene, 111, scene, particleKind);

    mfCreditDelay = delay + duration;
    engine::FiniteTimeAction* ready = engine::CallFunc::create([this]() { SetReadyForRemoval(); });
    switch (animation) {
        case kRemoveShrink:
            runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay), engine::ScaleTo::create(duration, 0.f), ready}));
            break;
        case kRemoveFly: {
            // Coins and runes fly to their top-bar counters; the resource icons come with the
            // board's inventory panel, until which a resource tile does not fly.
            int parts = mpDefinition && mpDefinition->IsCoin() ? 1 : (mpDefinition && mpDefinition->IsRune() ? 32 : 0);
            engine::Vec2 target(0.f, 0.f);
            if (TopBar::spInstance && parts != 0)
                target = scene->convertToNodeSpace(parts == 1 ? TopBar::spInstance->GetMoneyWorldPosition()
                                                              : TopBar::spInstance->GetRunesWorldPosition());
            std::vector<engine::FiniteTimeAction*> steps = {engine::DelayTime::create(delay)};
            // A target of (0, 0) stands for none: there is no flight, and the tile is ready as
            // soon as the delay is over.
            if (target.x != 0.f || target.y != 0.f) {
                float r = BoardRandom::Uniform();
                // The flight takes 0.5 to 0.8 seconds, drawn per tile; `duration` plays no part in
                // it.
                float d = 0.5f + 0.3f * r;
                // Maps a draw of 0 to 1 onto -1 to 1, for a sideways bend of up to a tenth of the
                // window's width.
                float o =
                    engine::Director::getInstance()->getWinSize().width * 0.1f * (2.f * BoardRandom::Uniform() - 1.f);
                std::vector<engine::FiniteTimeAction*> flight;
                if (engine::SpriteFrame* substitute = GetSubstituteFlyResource())
                    if (auto* sprite = dynamic_cast<engine::Sprite*>(mpImage))
                        flight.push_back(
                            engine::CallFunc::create([sprite, substitute]() { sprite->setSpriteFrame(substitute); }));
                engine::BezierConfig config;
                config.endPosition = engine::Vec2(target.x - 5.f, target.y - 15.f);
                config.controlPoint_1 = engine::Vec2(inScene.x + o, (inScene.y + target.y - 15.f) * 0.5f);
                // With both control points the same, the path bends toward one point halfway up.
                config.controlPoint_2 = config.controlPoint_1;
                flight.push_back(engine::ScaleTo::create(d, 0.3f));
                flight.push_back(engine::EaseSineInOut::create(engine::BezierTo::create(d, config)));
                // Shrinking and flying run side by side for the same time, so the step ends with
                // the landing.
                steps.push_back(engine::Spawn::create(flight));
                // Moves the credit to the landing, replacing the time set from `duration` above.
                mfCreditDelay = delay + d;
            }
            // Queued after the flight, so the top bar updates on arrival.
            if (parts != 0)
                steps.push_back(engine::CallFunc::create(
                    [parts]() { sendEvent(new VRNEventUpdateTopBar(new UpdateTopBarData(parts, true))); }));
            steps.push_back(ready);
            runAction(engine::Sequence::create(steps));
            break;
        }
        case kRemoveStretch:
            runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay),
                 engine::EaseSineIn::create(engine::ScaleTo::create(duration, 1.05f, 1.2f)), ready}));
            break;
        case kRemoveFlatten: {
            // Re-anchor at the middle without moving the tile.
            engine::Vec2 oldAnchor = getAnchorPoint();
            engine::Size size = getScaledContentSize();
            setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            // Makes up for the shift of the anchor: from (0.5, 0) at a height of 100 the position
            // rises by 50. The tile then flattens toward its middle instead of its lower edge.
            setPosition(getPosition() +
                        engine::Vec2((0.5f - oldAnchor.x) * size.width, (0.5f - oldAnchor.y) * size.height));
            runAction(engine::Sequence::create({engine::DelayTime::create(delay),
                                                engine::EaseSineIn::create(engine::ScaleTo::create(duration, 1.f, 0.f)),
                                                ready}));
            break;
        }
    }
    mbRemovalMark = removalMark;
    // Credits at the world position of the original cell, not where the animation ends.
    if (!skipCredit) scene->AddCollectible(miPuzzleId, 1, world, mfCreditDelay);
}

// By now the tile is a child of the scene, so its parent no longer leads to the board and the
// current board is asked instead. Without a scene the tile is only marked and hidden.
void Puzzle::SetReadyForRemoval() {
    mbReadyForRemoval = true;
    setVisible(false);
    Board* board = Board::GetCurrentBoard();
    auto* scene = board ? dynamic_cast<BoardScene*>(board->getParent()) : nullptr;
    if (scene) scene->PuzzleReadyForRemovalCallback(this);
}

void Puzzle::SpawnParticleEffect(const engine::Vec2&, int, engine::Node*, PUZZLE_ID) {
    // The particle systems of removed tiles come with the tile graphics; nothing to spawn yet.
}
