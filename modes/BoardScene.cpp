#include "modes/BoardScene.h"

#include "board/Board.h"
#include "board/Puzzle.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"

BoardScene* BoardScene::sceneWithRuleset(BoardMode mode, GameRuleset* ruleset, int saveId) {
    SceneType type = mode == kBoardModeMine  ? kSceneTypeMineBoard
                     : mode == kBoardModeSea ? kSceneTypeSeaBoard
                                             : kSceneTypeFieldBoard;
    auto* scene = new BoardScene(type);
    if (!scene->initWithRuleset(mode, ruleset, saveId)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

BoardScene::~BoardScene() = default;

bool BoardScene::initWithRuleset(BoardMode mode, GameRuleset* ruleset, int saveId) {
    if (!SRScene::init()) return false;
    meMode = mode;
    mpRuleset = ruleset;
    miSaveId = saveId;
    mpBoard = Board::createWithRuleset(this, mode, ruleset);
    if (mpBoard) addChild(mpBoard, 1);
    mpBoardNode = mpBoard;
    return true;
}

void BoardScene::AddCollectible(PUZZLE_ID id, int count, const engine::Vec2&, float) {
    mmCollectibles[id] += count;
    Config* config = Config::GetInstance();
    PuzzleDefinition* kind = config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
    if (kind && kind->GetResource() > 0) mmResources[kind->GetResource()] += count;
}

void BoardScene::PuzzleReadyForRemovalCallback(Puzzle* puzzle) {
    sendEvent(new VRNEvent("Puzzle destroyed", kVRNEventPuzzleDestroyed, new VRNEventData<Puzzle*>(puzzle)));
}

void BoardScene::SpawnExpirienceDrop(int points, const engine::Vec2&) {
    if (points > 0) ++miExperienceDrops;
}

int BoardScene::GetCollectibleQuantity(PUZZLE_ID id) const {
    auto found = mmCollectibles.find(id);
    return found == mmCollectibles.end() ? 0 : found->second;
}

int BoardScene::GetResourceQuantity(int resource) const {
    auto found = mmResources.find(resource);
    return found == mmResources.end() ? 0 : found->second;
}
