// The changer step: animals and plants are eaten, the dragon flies, water creatures swallow their
// neighbours, whirls drift toward the ship, pirates sail, lava flows down and the converter
// spreads. Obstacles created during the step act from the next move on.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/PuzzleFactory.h"
#include "core/audio/AudioManager.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "modes/sea/SeaBoard.h"
#include "profile/Settings.h"

namespace {

constexpr int kActionTag = 500;
constexpr float kStep = 0.5f;
constexpr PUZZLE_ID kDragon = 80;
constexpr PUZZLE_ID kWhirl = 247;
constexpr PUZZLE_ID kLava = 264;
constexpr PUZZLE_ID kConverter = 265;
constexpr PUZZLE_ID kDirt = 11;
constexpr PUZZLE_ID kBurnt = 37;
constexpr PUZZLE_ID kShallowWater = 23;
constexpr PUZZLE_ID kDeepWater = 28;
constexpr int kLavaPulseTag = 501;

bool LowPerformance() {
    Settings* settings = Settings::GetInstance();
    return settings && settings->miPerformanceLevel == 2;
}

void PlayNow(int sound) {
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(sound), false, 0.f, 1.f);
}

// The active kind of the group of a given kind, or the kind itself without a group.
PUZZLE_ID ActiveKindOfGroupOf(PUZZLE_ID id) {
    Config* config = Config::GetInstance();
    PuzzleDefinition* kind = config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
    PuzzleDefinition* active = kind ? config->GetGlobalPuzzleDefinitionFromGroup(kind->GetGroup()) : nullptr;
    return active ? active->GetPuzzleID() : id;
}

bool Poisons(const Puzzle* target) {
    return target->GetDefinition() && target->GetDefinition()->HasSpecialProperty(kSpecialProperty16);
}

void AddParticlesAt(engine::Node* board, const char* file, const engine::Vec2& at) {
    VRNParticleGenerator* particles = VRNParticleGenerator::GetInstance();
    VRNParticle* burst = particles ? particles->GetParticleWithFile(file) : nullptr;
    if (!burst) return;
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(at);
    board->addChild(burst, std::numeric_limits<int>::max());
}

// The overlay the lava leaves on its old cell waits, fades and goes.
void FadeLavaOverlay(Puzzle* fill) {
    engine::Sprite* overlay = fill->GetOverlay();
    if (!overlay) return;
    overlay->runAction(engine::Sequence::create({engine::DelayTime::create(0.125f), engine::FadeOut::create(0.375f),
                                                 engine::CallFunc::create([fill]() { fill->RemoveOverlay(); })}));
}

}  // namespace

Puzzle* Board::MakeFillTile(PUZZLE_ID kind, int column, int row, int zOrder) {
    Config* config = Config::GetInstance();
    Puzzle* fill = Puzzle::PuzzleWithDefinition(config ? config->GetGlobalPuzzleDefinition(kind) : nullptr);
    if (!fill) {
        engine::log("Board", engine::LogLevel::Error, "no tile of kind %d for the cell an obstacle leaves", kind);
        return nullptr;
    }
    fill->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    fill->mbBusy = true;
    AddNewPuzzle(fill, column, row);
    fill->setPosition(GetPositionForPuzzle(column, row));
    fill->setLocalZOrder(zOrder);
    SetPuzzle(column, row, fill);
    return fill;
}

void Board::MoveObstacleOnto(Puzzle* obstacle, Puzzle* target, Puzzle* fill) {
    int column = target->GetColumn();
    int row = target->GetRow();
    // The grid's reference to the obstacle goes with its old cell; it is held until it takes the new one.
    obstacle->retain();
    if (!fill) SetNullAtColumnRow(obstacle->GetColumn(), obstacle->GetRow());
    TryToRemoveObstacle(target);
    TryToRemoveMorpher(target);
    ForgetPuzzle(target);
    obstacle->setLocalZOrder(65);
    SetPuzzle(column, row, obstacle);
    obstacle->release();
    engine::Action* move =
        engine::Sequence::create({engine::MoveTo::create(kStep, GetPositionForPuzzle(column, row)),
                                  engine::CallFunc::create([this, obstacle]() { ObstacleMovedCallback(obstacle); })});
    move->setTag(kActionTag);
    obstacle->runAction(move);
    target->runAction(engine::Sequence::create({engine::DelayTime::create(kStep), engine::RemoveSelf::create()}));
}

bool Board::JumpOntoTarget(Puzzle* obstacle, std::set<int>& sounds) {
    PUZZLE_ID id = obstacle->GetPuzzleID();
    Puzzle* target = nullptr;
    PUZZLE_ID fillKind = 0;
    int sound = 0;
    if (id == 34) {
        target = GetRandomPuzzleOfTypeForObstacle(static_cast<PuzzleType>(4), 8, 2);
        fillKind = ActiveKindOfGroupOf(6);
        sound = 62;
    } else if (id == 35) {
        target = GetRandomPuzzleOfTypeForObstacle(static_cast<PuzzleType>(3), 4, 1);
        fillKind = ActiveKindOfGroupOf(1);
        sound = 61;
    } else {
        target = GetRandomPuzzleOfTypeForObstacle(static_cast<PuzzleType>(3), 0, 0);
        fillKind = 246;
        sound = 95;
    }
    if (!target) {
        obstacle->Reset();
        return false;
    }
    target->mbBusy = true;
    Puzzle* fill = MakeFillTile(fillKind, obstacle->GetColumn(), obstacle->GetRow(), target->getLocalZOrder());
    bool animal = id == 34 || id == 35;
    if (animal && fill && obstacle->mpPairedPuzzle) {
        Puzzle* swamp = obstacle->mpPairedPuzzle;
        PrepareBackgroundPuzzleForRemoval(swamp);
        obstacle->mpPairedPuzzle = nullptr;
        ProcessBackgroundPuzzle(swamp, fill, 0.f);
    }
    Puzzle* targetSwamp = animal ? target->mpPairedPuzzle : nullptr;
    if (targetSwamp) target->mpPairedPuzzle = nullptr;
    if (animal) obstacle->mbMoved = true;
    MoveObstacleOnto(obstacle, target, fill);
    sounds.insert(sound);
    sendEvent(new VRNAchievementEventObstacleFired(id));
    if (targetSwamp) {
        PrepareBackgroundPuzzleForRemoval(targetSwamp);
        ProcessBackgroundPuzzle(targetSwamp, obstacle, 0.f);
    }
    if (Poisons(target)) obstacle->mbPoisoned = true;
    return true;
}

bool Board::FlyDragon(Puzzle* dragon) {
    Puzzle* destination = GetRandomPuzzleForDragonDestination(dragon);
    if (!destination) {
        dragon->Reset();
        return false;
    }
    Puzzle* fill =
        MakeFillTile(ActiveKindOfGroupOf(1), dragon->GetColumn(), dragon->GetRow(), destination->getLocalZOrder());
    MoveObstacleOnto(dragon, destination, fill);
    sendEvent(new VRNAchievementEventObstacleFired(kDragon));
    return true;
}

bool Board::Swallow(Puzzle* obstacle, std::set<int>& sounds) {
    bool small = obstacle->GetPuzzleID() == 249;
    std::vector<Puzzle*> around =
        GetNeighbouringPuzzlesOfTypeForObstacle(obstacle, static_cast<PuzzleType>(small ? 11 : 10));
    if (around.empty())
        around = GetNeighbouringPuzzlesOfTypeForObstacle(obstacle, static_cast<PuzzleType>(small ? 9 : 8));
    std::shuffle(around.begin(), around.end(), BoardRandom::Twister());
    Puzzle* target = nullptr;
    for (Puzzle* tile : around)
        if (!target || tile->GetDefinition()->GetLevel() > target->GetDefinition()->GetLevel()) target = tile;
    PUZZLE_ID water = small ? kShallowWater : kDeepWater;
    if (!target) {
        obstacle->mbDissolve = true;
        obstacle->miDissolveKind = water;
        return false;
    }
    target->mbBusy = true;
    Puzzle* fill = MakeFillTile(water, obstacle->GetColumn(), obstacle->GetRow(), target->getLocalZOrder());
    MoveObstacleOnto(obstacle, target, fill);
    if (!small) sounds.insert(116);
    sendEvent(new VRNAchievementEventObstacleFired(obstacle->GetPuzzleID()));
    if (Poisons(target)) obstacle->mbPoisoned = true;
    return true;
}

void Board::SwapWhirlWithPuzzle(Puzzle* whirl, Puzzle* other, float seconds) {
    int whirlColumn = whirl->GetColumn();
    int whirlRow = whirl->GetRow();
    int otherColumn = other->GetColumn();
    int otherRow = other->GetRow();
    whirl->stopActionByTag(kActionTag);
    other->stopActionByTag(kActionTag);
    Puzzle* whirlCopy = Puzzle::PuzzleWithDefinition(whirl->GetDefinition());
    Puzzle* otherCopy = Puzzle::PuzzleWithDefinition(other->GetDefinition());

    // Both keep a reference while the grid exchanges them.
    whirl->retain();
    other->retain();
    SetPuzzle(whirlColumn, whirlRow, other);
    SetPuzzle(otherColumn, otherRow, whirl);
    whirl->setPosition(GetPositionForPuzzle(otherColumn, otherRow));
    other->setPosition(GetPositionForPuzzle(whirlColumn, whirlRow));
    auto ease = [](engine::ActionInterval* action) {
        engine::Action* eased = engine::EaseSineOut::create(action);
        eased->setTag(kActionTag);
        return eased;
    };
    if (engine::Node* image = whirl->GetImage()) {
        image->setScale(0.f);
        image->runAction(ease(engine::ScaleTo::create(seconds, 1.f)));
    }
    if (engine::Node* image = other->GetImage()) {
        image->setScale(0.f);
        image->setRotation(180.f);
        image->runAction(ease(
            engine::Spawn::create({engine::RotateBy::create(seconds, 180.f), engine::ScaleTo::create(seconds, 1.f)})));
    }
    auto fadeCopy = [&](Puzzle* copy, int column, int row, int zOrder, bool rotate) {
        if (!copy) return;
        copy->mbBusy = true;
        copy->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        copy->setPosition(GetPositionForPuzzle(column, row));
        addChild(copy, zOrder);
        if (engine::Node* image = copy->GetImage()) {
            engine::ActionInterval* shrink = engine::ScaleTo::create(seconds, 0.f);
            if (rotate) shrink = engine::Spawn::create({engine::RotateBy::create(seconds, 180.f), shrink});
            image->runAction(ease(shrink));
        }
        copy->runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::RemoveSelf::create()}));
    };
    fadeCopy(whirlCopy, whirlColumn, whirlRow, other->getLocalZOrder() + 1, false);
    fadeCopy(otherCopy, otherColumn, otherRow, whirl->getLocalZOrder() + 1, true);
    whirl->release();
    other->release();
}

bool Board::DriftWhirl(Puzzle* whirl, Puzzle* ship) {
    if (!ship || whirl->mbBusy) return false;
    auto clamp = [](int d) { return std::max(-1, std::min(1, d)); };
    int dx = clamp(ship->GetColumn() - whirl->GetColumn());
    int dy = clamp(ship->GetRow() - whirl->GetRow());
    Puzzle* step = GetPuzzle(whirl->GetColumn() + dx, whirl->GetRow() + dy);
    if (!step || step == whirl || step->mbBusy) return false;
    if (step == ship) {
        whirl->mbBusy = true;
        ship->mbBusy = true;
        int column = whirl->GetColumn();
        int row = whirl->GetRow();
        whirl->retain();
        MakeFillTile(kDeepWater, column, row, ship->getLocalZOrder());
        TryToRemoveObstacle(whirl);
        ForgetPuzzle(whirl);
        whirl->setLocalZOrder(ship->getLocalZOrder());
        ship->setLocalZOrder(ship->getLocalZOrder() + 1);
        engine::Action* move = engine::Sequence::create(
            {engine::MoveTo::create(kStep, GetPositionForPuzzle(ship->GetColumn(), ship->GetRow())),
             engine::RemoveSelf::create()});
        move->setTag(kActionTag);
        whirl->runAction(move);
        whirl->release();
        ship->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kStep), engine::CallFunc::create([ship]() { ship->ResetZOrder(); })}));
        sendEvent(new VRNAchievementEventObstacleFired(kWhirl));
        SetCaughtShip(ship);
        return true;
    }
    if (step->GetPuzzleID() == kWhirl) {
        Puzzle* across = GetPuzzle(whirl->GetColumn() + dx, whirl->GetRow());
        Puzzle* upDown = GetPuzzle(whirl->GetColumn(), whirl->GetRow() + dy);
        auto distance = [ship](const Puzzle* tile) {
            return tile ? std::hypot(float(tile->GetColumn() - ship->GetColumn()),
                                     float(tile->GetRow() - ship->GetRow()))
                        : std::numeric_limits<float>::max();
        };
        float dAcross = distance(across);
        float dUpDown = distance(upDown);
        std::vector<Puzzle*> candidates;
        auto offer = [&](Puzzle* tile) {
            if (tile && tile != whirl && !tile->mbBusy && tile->GetPuzzleID() != kWhirl) candidates.push_back(tile);
        };
        if (dAcross >= dUpDown) offer(upDown);
        if (dAcross <= dUpDown) offer(across);
        if (candidates.empty()) return false;
        whirl->mbBusy = true;
        const float u = BoardRandom::Uniform();
        Puzzle* chosen =
            candidates[static_cast<size_t>(BoardRandom::RoundedIndex(u, static_cast<int>(candidates.size())))];
        chosen->mbBusy = true;
        SwapWhirlWithPuzzle(whirl, chosen, kStep);
        return true;
    }
    whirl->mbBusy = true;
    step->mbBusy = true;
    SwapWhirlWithPuzzle(whirl, step, kStep);
    engine::Action* done = engine::CallFunc::create([this, whirl]() { ObstacleMovedCallback(whirl); });
    done->setTag(kActionTag);
    whirl->runAction(done);
    return true;
}

bool Board::FlowLava(Puzzle* lava) {
    PlayNow(140);
    bool low = LowPerformance();
    auto burn = [&](Puzzle* side) {
        const PuzzleDefinition* kind = side ? side->GetDefinition() : nullptr;
        if (!kind || !kind->IsChangableByLava()) return;
        if (kind->IsGas()) {
            if (!side->mbGrouped) {
                mvLavaGasGroups.emplace_back();
                AddGasToGroup(side, mvLavaGasGroups.back());
            }
            return;
        }
        bool treasure = kind->IsMap() || kind->IsChest();
        side->runAction(engine::CallFunc::create([side]() { side->ChangeTypeWithExplosionAnimation(kBurnt, 0.f); }));
        if (!low) {
            engine::Vec2 centre = side->GetTruePosition();
            AddParticlesAt(this, "Particles/lava_01_particle.plist", centre);
            AddParticlesAt(this, "Particles/lava_03_particle.plist", centre);
        }
        if (treasure) DestroyMapsAndChests(side);
    };
    burn(GetPuzzle(lava->GetColumn() + 1, lava->GetRow()));
    burn(GetPuzzle(lava->GetColumn() - 1, lava->GetRow()));
    if (!low) sendEvent(new VRNEventUpdateLights(0.5f));

    int column = lava->GetColumn();
    int row = lava->GetRow();
    Puzzle* below = row > 0 ? GetPuzzle(column, row - 1) : nullptr;
    bool moved = false;
    if (below && below->GetPuzzleID() == kLava) {
        // Lava above lava only burns.
    } else if (below) {
        below->mbBusy = true;
        const PuzzleDefinition* kind = below->GetDefinition();
        if (kind && kind->IsGas() && !below->mbGrouped) {
            mvLavaGasGroups.emplace_back();
            AddGasToGroup(below, mvLavaGasGroups.back());
        }
        if (kind && (kind->IsMap() || kind->IsChest())) DestroyMapsAndChests(below);
        Puzzle* fill = MakeFillTile(kDirt, column, row, below->getLocalZOrder());
        if (fill) fill->AddOverlay("mine_puzzle_dirt_lava.png");
        lava->RemoveBackground(false);
        MoveObstacleOnto(lava, below, fill);
        lava->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kStep), engine::CallFunc::create([lava]() { lava->AddBackground(); })}));
        if (fill) FadeLavaOverlay(fill);
        moved = true;
    } else {
        lava->retain();
        Puzzle* fill = MakeFillTile(kDirt, column, row, lava->getLocalZOrder());
        if (fill) {
            fill->AddOverlay("mine_puzzle_dirt_lava.png");
            FadeLavaOverlay(fill);
        } else {
            SetNullAtColumnRow(column, row);
        }
        lava->setLocalZOrder(65);
        TryToRemoveObstacle(lava);
        ForgetPuzzle(lava);
        lava->RemoveBackground(true);
        engine::Action* leave = engine::Sequence::create(
            {engine::MoveTo::create(kStep, GetPositionForPuzzle(column, row - 1)), engine::RemoveSelf::create()});
        leave->setTag(kActionTag);
        lava->runAction(leave);
        lava->release();
        moved = true;
    }

    engine::ParticleSystem* glow = low ? nullptr : lava->GetSpecialParticles();
    float rate = glow ? glow->getEmissionRate() : 0.f;
    // A rate of 200 or more has no pulse down to it.
    // The pulse runs on the effect itself, so that it ends with the effect when the lava goes.
    if (glow && rate < 200.f) {
        glow->setEmissionRate(200.f);
        engine::Action* lower = engine::RepeatForever::create(engine::Sequence::create(
            {engine::DelayTime::create(5.f / (200.f - rate)),
             engine::CallFunc::create([glow]() { glow->setEmissionRate(glow->getEmissionRate() - 10.f); })}));
        lower->setTag(kLavaPulseTag);
        glow->runAction(lower);
        glow->runAction(
            engine::Sequence::create({engine::DelayTime::create(kStep), engine::CallFunc::create([glow, rate]() {
                                          glow->stopActionByTag(kLavaPulseTag);
                                          glow->setEmissionRate(rate);
                                      })}));
    }
    return moved;
}

void Board::Convert(Puzzle* converter) {
    std::set<Puzzle*> around = GetPuzzlesAroundPuzzle(converter, false, true);
    std::vector<Puzzle*> candidates;
    for (Puzzle* tile : around)
        if (tile->GetPuzzleID() == 1) candidates.push_back(tile);
    // The set's own order is by address; the cells give the candidates a stable one.
    std::sort(candidates.begin(), candidates.end(), [](const Puzzle* a, const Puzzle* b) {
        return a->GetColumn() != b->GetColumn() ? a->GetColumn() < b->GetColumn() : a->GetRow() < b->GetRow();
    });
    if (!candidates.empty()) {
        const float u = BoardRandom::Uniform();
        Puzzle* chosen =
            candidates[static_cast<size_t>(BoardRandom::RoundedIndex(u, static_cast<int>(candidates.size())))];
        chosen->ChangeType(kConverter);
        chosen->mbBusy = true;
    }
    converter->mbBusy = true;
}

void Board::UpdateObstacles_Changers() {
    std::vector<Puzzle*> obstacles = mvActiveObstacles;
    auto* sea = dynamic_cast<SeaBoard*>(this);
    Puzzle* ship = sea ? sea->GetShip() : nullptr;
    std::set<int> sounds;
    float t = 0.f;
    for (Puzzle* obstacle : obstacles) {
        const PuzzleDefinition* kind = obstacle->GetDefinition();
        if (!kind || !kind->IsObstacle_Changer() || kind->IsGas()) continue;
        // Earlier obstacles of the step may have taken this one off the board.
        if (obstacle->getParent() != this) continue;
        float a = std::max(t, kStep);
        PUZZLE_ID id = kind->GetPuzzleID();
        if (id == kDragon && obstacle->mbFired) {
            if (FlyDragon(obstacle)) t = a;
        } else if (!obstacle->mbTicked && obstacle->Tick()) {
            obstacle->mbFired = true;
            if (id == 34 || id == 35 || id == 246) {
                if (JumpOntoTarget(obstacle, sounds)) t = a;
            } else if (id == 249 || id == 250) {
                if (Swallow(obstacle, sounds)) t = a;
            } else if (id == kWhirl) {
                if (ship && DriftWhirl(obstacle, ship)) t = a;
            } else if (id == kLava) {
                if (FlowLava(obstacle)) t = a;
            } else if (id == kConverter) {
                Convert(obstacle);
            } else if (kind->IsPirate()) {
                if (ship) t = std::max(t, MovePirate(obstacle, ship, sounds));
            }
        }
        obstacle->mbTicked = true;
    }
    for (auto& group : mvLavaGasGroups) ExplodeGasGroup(group);
    mvLavaGasGroups.clear();
    for (int sound : sounds) PlayNow(sound);

    std::vector<Puzzle*> dissolving;
    for (Puzzle* obstacle : mvActiveObstacles)
        if (obstacle->mbDissolve && obstacle->miDissolveKind != 0) dissolving.push_back(obstacle);
    for (Puzzle* obstacle : dissolving) {
        int column = obstacle->GetColumn();
        int row = obstacle->GetRow();
        CreatePuzzles(1, obstacle->miDissolveKind, false);
        RemovePuzzle(obstacle, false, true, 0.2f, 0.f, true, 0);
        if (!mpFactory || mpFactory->GetPool().empty()) continue;
        Puzzle* water = mpFactory->GetPool().front();
        mpFactory->TakeFromPool(water);
        water->setVisible(false);
        water->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        AddNewPuzzle(water, column, row);
        water->setPosition(GetPositionForPuzzle(column, row));
        if (!GetPuzzle(column, row)) SetPuzzle(column, row, water);
        water->release();
        SpawnNewPuzzle(water, 0.09f);
        water->runAction(engine::Show::create());
    }
    if (t != 0.f)
        ChangeStateWithDelay(BOARD_STATE_CLEANUP_OBSTACLES, t + 0.1f);
    else
        ChangeState(BOARD_STATE_CLEANUP_OBSTACLES);
}
