#pragma once
// The tutorial scripts' fixture: the real tutorial manager and notification queue over the sample
// world, with its village and board scenes run by the harness.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/GameRuleset.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/SeaData.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "modes/scene/BoardScene.h"
#include "notifications/TutorialManager.h"
#include "profile/Profile.h"
#include "tests/village/RunningVillageSupport.h"
#include "ui/FingerPointer.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace tutorialtest {

/// Whether the picture shows the finger's hand where the finger stands.
inline ::testing::AssertionResult ShowsHand(const engine::SoftwareRenderer& picture, const FingerPointer& finger) {
    const engine::Vec2 hand = finger.GetHand()->getParent()->convertToWorldSpace(finger.GetHand()->getPosition());
    return testsupport::showsFrame(picture.readPixel(static_cast<int>(hand.x), static_cast<int>(hand.y)),
                                   "tutorial_hand.png")
           << " (the hand at " << hand.x << ", " << hand.y << ")";
}

class TutorialScriptsTest : public villagetest::RunningVillageTest {
protected:
    TutorialScriptsTest() {
        // The finger's hand and the popups' frames.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
        mpTutorials = TutorialManager::Create();
    }
    ~TutorialScriptsTest() override {
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        TutorialManager::Cleanup();
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("Atlases/gui.plist");
    }
    /// A new manager whose document is `text`.
    void Played(const std::string& text) {
        TutorialManager::Cleanup();
        villagetest::VillageWorld::Store(TutorialManager::kDocumentName, text);
        mpTutorials = TutorialManager::Create();
    }
    static void SceneChanging() { sendEvent(new VRNEvent("changing", kVRNEventSceneChanging)); }
    /// The running scene let go, as the director lets it go; the caller lets its own handle go.
    void Leave() {
        SceneChanging();
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
    }
    /// A scene of village `id` in place of the running one, run for a while.
    engine::RefPtr<VillageScene> Enter(int id, float seconds = 1.5f) {
        Leave();
        auto scene = world.Open(id);
        harness.runScene(scene.get());
        harness.runFor(seconds);
        return scene;
    }
    /// A board of village `village` in place of the running scene, past its entry.
    BoardScene* Board(BoardMode mode = kBoardModeField, int village = 1) {
        Leave();
        // Every kind known already: no discovery popup holds the board's dialogs back.
        for (int id = 1; id < 300; ++id)
            if (Config::GetInstance()->GetGlobalPuzzleDefinition(id))
                Profile::GetInstance()->UnlockedPuzzles.insert(id);
        BoardScene* board = BoardScene::sceneWithVillage(mode, kSceneTypeVillage, world.Village(village), -1);
        harness.runScene(board);
        harness.runFor(2.5f);
        return board;
    }
    /// Village 3's sea board entered with the moves its cargo gives, as the sea entry popup leaves
    /// them in the village's sea data (restored afterwards).
    BoardScene* SeaBoardWithCargo(int shipMoves, int islandMoves) {
        SeaData* data = world.Village(3)->GetGameRuleset()->mpSeaData;
        if (!data) return nullptr;
        const int ship = data->miShipMoves, island = data->miIslandMoves;
        data->miShipMoves = shipMoves;
        data->miIslandMoves = islandMoves;
        BoardScene* board = Board(kBoardModeSea, 3);
        data->miShipMoves = ship;
        data->miIslandMoves = island;
        return board;
    }
    static EntityGraphicalRepresentation* Building(const VillageScene& scene, int entity) {
        for (const auto& [id, slot] : scene.GetSlotsByID())
            if (slot->HasBuilding() && slot->GetCurrentEntityID() == entity) return slot->mpBuilding;
        return nullptr;
    }
    static engine::Node* Finger(const VillageScene& scene) {
        return scene.GetMapSprite()->getChildByTag(VillageScene::kTutorialFingerTag);
    }
    bool queued(TutorialType type) const {
        const auto& queue = mpTutorials->GetQueue();
        return std::find(queue.begin(), queue.end(), type) != queue.end();
    }
    TutorialType current() const { return mpTutorials->GetCurrentTutorial(); }
    bool played(TutorialType type) const { return mpTutorials->wasTutorialAlreadyPlayed(type); }
    bool run(TutorialType type, SRScene* scene, BoardScene* board = nullptr, VillageScene* village = nullptr) {
        return TutorialManager::Scripts()[type](*mpTutorials, {scene, village, board, nullptr});
    }

    TutorialManager* mpTutorials = nullptr;
};

}  // namespace tutorialtest
