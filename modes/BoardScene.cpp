/*
 * Sets up the scene around a board, keeps the tallies the board reports and leads back out of it.
 * The factories all end in initWithRuleset, which creates the board and centres it. During play
 * the board's credits are added to maps and counters that the getters read. Finish replaces the
 * scene with the village or, failing that, the kingdom.
 */
#include "modes/BoardScene.h"

#include "board/Board.h"
#include "board/Puzzle.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "kingdom/KingdomScene.h"
#include "menus/DebugMenu.h"
#include "modes/NextCollectibleBubble.h"
#include "village/VillageDefinition.h"
#include "village/VillageScene.h"

BoardScene* BoardScene::sceneWithRuleset(BoardMode mode, GameRuleset* ruleset, int saveId) {
    // Only the mine and sea modes have scene types of their own; every other mode counts as a
    // field board.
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

BoardScene* BoardScene::sceneWithRuleset(BoardMode mode, SceneType, GameRuleset* ruleset, int) {
    // Neither the scene type nor the last number is passed on, so the save id takes its default of
    // 999999999.
    return sceneWithRuleset(mode, ruleset);
}

BoardScene* BoardScene::sceneWithVillage(BoardMode mode, SceneType, VillageDefinition* village, int) {
    if (!village) return nullptr;
    BoardScene* scene = sceneWithRuleset(mode, village->GetGameRuleset(), village->GetVillageID());
    // Set only after the init has run: while the board is being created,
    // GetCurrentVillageDefinition still returns null.
    if (scene) scene->mpVillageDefinition = village;
    return scene;
}

BoardScene::~BoardScene() = default;

void BoardScene::Finish(bool, int, bool) {
    // Only the first call starts a transition; later ones return at once.
    if (mbFinishing) return;
    mbFinishing = true;
    // Copied to a local so that the lambda does not capture this: it may run when this scene is
    // already gone.
    VillageDefinition* village = mpVillageDefinition;
    engine::Director::getInstance()->replaceScene(
        TransitionDefferedFade::create(0.6f, engine::Color3B::BLACK, [village]() -> engine::Node* {
            engine::Node* scene =
                village
                    ? static_cast<engine::Node*>(VillageScene::create(village, false, kSceneTypeFieldBoard, nullptr))
                    : nullptr;
            // The kingdom is the fallback both for a board without a village and for a village
            // scene that could not be created.
            return scene ? scene : static_cast<engine::Node*>(KingdomScene::create());
        }));
}

bool BoardScene::initWithRuleset(BoardMode mode, GameRuleset* ruleset, int saveId) {
    if (!SRScene::init()) return false;
    DebugMenu::getInstance()->attach(this);
    meMode = mode;
    mpRuleset = ruleset;
    miSaveId = saveId;
    mpBoard = Board::createWithRuleset(this, mode, ruleset);
    // A missing board does not fail the init; the scene is then returned with a null board node.
    if (mpBoard) {
        // The bars and the inventory that frame the board come with the full scene; until then the
        // board's 6 x 6 area stands in the middle of the window.
        engine::Size window = engine::Director::getInstance()->getWinSize();
        // Half of what the 600 x 600 area leaves free goes on each side: a 1024 x 768 window gives
        // (212, 84).
        mpBoard->setPosition(engine::Vec2((window.width - 600.f) * 0.5f, (window.height - 600.f) * 0.5f));
        addChild(mpBoard, 1);
    }
    mpBoardNode = mpBoard;
    return true;
}

void BoardScene::AddCollectible(PUZZLE_ID id, int count, const engine::Vec2&, float) {
    mmCollectibles[id] += count;
    miPuzzlesCollected += count;
    Config* config = Config::GetInstance();
    PuzzleDefinition* kind = config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
    // The resource counter grows by the number of tiles: 3 tiles of a kind with resource 2 add 3
    // to entry 2. Kinds with resource 0 or less, or without a definition, count only as tiles.
    if (kind && kind->GetResource() > 0) mmResources[kind->GetResource()] += count;
}

void BoardScene::PresentBoardFinishedPopup() {
    ++miBoardFinishedRequests;
    engine::log("BoardScene", engine::LogLevel::Info, "the board has finished");
}

void BoardScene::PuzzleReadyForRemovalCallback(Puzzle* puzzle) {
    sendEvent(new VRNEvent("Puzzle destroyed", kVRNEventPuzzleDestroyed, new VRNEventData<Puzzle*>(puzzle)));
}

void BoardScene::SpawnExpirienceDrop(int points, const engine::Vec2&) {
    // Counts drops, not points: 50 points add one, and 0 points add none.
    if (points > 0) ++miExperienceDrops;
}

void BoardScene::AddNewNextCollectibleBubble(NextCollectibleBubble* bubble, const engine::Vec2& worldPosition) {
    // Removing the old bubble first keeps at most one on the scene; passing null therefore just
    // clears it.
    RemoveCurrentNextCollectibleBubble();
    if (!bubble) return;
    mpBubble = bubble;
    // Above the finger, so that the finger does not hide it.
    mpBubble->setPosition(convertToNodeSpace(worldPosition) + engine::Vec2(0.f, 38.f));
    addChild(mpBubble, 120);
}

void BoardScene::SetPositionForNextCollectibleBubble(const engine::Vec2& worldPosition) {
    if (mpBubble) mpBubble->setPosition(convertToNodeSpace(worldPosition) + engine::Vec2(0.f, 38.f));
}

void BoardScene::RemoveCurrentNextCollectibleBubble() {
    if (!mpBubble) return;
    mpBubble->removeFromParentAndCleanup(true);
    // Removal may free the bubble, so the pointer must not outlive it; the other bubble methods
    // test it for null.
    mpBubble = nullptr;
}

int BoardScene::GetCollectibleQuantity(PUZZLE_ID id) const {
    // Looked up with find because operator[] would insert an entry for a missing id and cannot be
    // used in a const method.
    auto found = mmCollectibles.find(id);
    return found == mmCollectibles.end() ? 0 : found->second;
}

int BoardScene::GetResourceQuantity(int resource) const {
    auto found = mmResources.find(resource);
    return found == mmResources.end() ? 0 : found->second;
}
