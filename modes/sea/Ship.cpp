/*
 * Builds a board ship from a definition and a picture name, keeps its z-order in step with its
 * touch state, and stores actions to be run later. The factory settles the picture before it
 * constructs the ship, so the stored name is the one the ship was built with. The ship holds one
 * reference on each stored action, given back after the run or in the destructor.
 */
#include "modes/sea/Ship.h"

#include "data/PuzzleDefinition.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/SpriteFrameCache.h"

Ship* Ship::CreateWithDefinition(PuzzleDefinition* definition, const std::string& imageName) {
    if (!definition) return nullptr;
    std::string image = imageName;
    // A name without a dot gets the extension: "boat" turns into "boat.png".
    if (!image.empty() && image.find('.') == std::string::npos) image += ".png";
    // A ship picture the atlases do not list falls back to the kind's own.
    if (image.empty() || !engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(image))
        image = definition->GetPngName();
    auto* ship = new Ship(definition, image);
    if (!ship->initWithPng(image, definition)) {
        delete ship;
        return nullptr;
    }
    ship->autorelease();
    return ship;
}

Ship::Ship(PuzzleDefinition* definition, std::string imageName)
    : Puzzle(definition), msImageName(std::move(imageName)) {}

Ship::~Ship() {
    for (engine::FiniteTimeAction* action : mvDelayedActions) action->release();
    mvDelayedActions.clear();
}

void Ship::SetTouchState(PuzzleTouchState state) {
    Puzzle::SetTouchState(state);
    if (GetTouchState() == kTouchStateNormal) PlaceInSelectableZOrder();
}

bool Ship::IsInSelectableZOrder() const { return getLocalZOrder() >= 55 && getLocalZOrder() <= 61; }

bool Ship::IsInNonSelectableZOrder() const { return getLocalZOrder() >= 0 && getLocalZOrder() <= 6; }

void Ship::AddDelayedAction(engine::FiniteTimeAction* action) {
    if (!action) return;
    action->retain();
    mvDelayedActions.push_back(action);
}

void Ship::RunDelayedActions() {
    if (mvDelayedActions.empty()) return;
    // The sequence is built from the list before the references go, or an action could die first.
    runAction(engine::Sequence::create(mvDelayedActions));
    for (engine::FiniteTimeAction* action : mvDelayedActions) action->release();
    mvDelayedActions.clear();
}
