#pragma once
// A board of the sample world for tests: the engine harness, the sample data and atlases, the event
// bus, and a ruleset whose presets name the sample tiles, with a board scene around the board.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/GameRuleset.h"
#include "board/PuzzleInfo.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/FarmData.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "modes/scene/BoardScene.h"
#include "profile/CloudSaveManager.h"

namespace boardtest {

/// A preset entry for one kind with a base probability.
inline PuzzleInfo* Entry(PUZZLE_ID id, float probability, int minGroup = 3, bool active = true) {
    auto* entry = new PuzzleInfo();
    entry->miPuzzleID = id;
    PuzzleDefinition* kind = Config::GetInstance()->GetGlobalPuzzleDefinition(id);
    entry->miGroupID = kind ? kind->GetGroup() : 0;
    for (float& p : entry->mfProbability) p = probability;
    entry->miMinGroup = minGroup;
    entry->mbActive = active;
    return entry;
}

/// How often a recording audio manager's log shows a sound played.
inline size_t CountPlayed(const std::vector<std::string>& played, int sound) {
    char name[32];
    std::snprintf(name, sizeof name, "sound sfx_%03d", sound);
    return static_cast<size_t>(std::count_if(played.begin(), played.end(), [&](const std::string& entry) {
        return entry.compare(0, std::strlen(name), name) == 0;
    }));
}

class SampleWorld;

/// Runs a board scene while the cases drive its board themselves: the scene's own start after its
/// entry is called off, and the field's calendar has flown in.
void RunBoardScene(SampleWorld& world, BoardScene* scene);

class SampleWorld {
public:
    /// On a harness of that frame and design size (the tall 4:3 design unless given).
    explicit SampleWorld(engine::Size frame = {2048.f, 1536.f}, engine::Size design = {1024.f, 768.f})
        : mHarness(frame, design) {
        srand48(1234);
        VRNEventManager::Create();
        CustomShaderManager::Create();
        mpConfig = Config::Create();
        mpConfig->LoadStaticConfigs();
        mpConfig->LoadDynamicConfigs();
        for (const char* atlas : {"Atlases/puzzles.plist", "Atlases/background.plist", "Atlases/gui.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        mpRuleset = std::make_unique<GameRuleset>(nullptr, kRulesetVillage);
        mFarm.miColumns = 6;
        mFarm.miRows = 6;
        for (int& length : mFarm.miSeasonLength) length = 5;
        mpRuleset->mpFarmData = &mFarm;
        auto* farm = mpRuleset->GetBoardPresetForBoardMode(kBoardModeField);
        for (PUZZLE_ID id : {1, 2, 3, 4, 5}) farm->insert(Entry(id, 0.2f));
        auto* mine = mpRuleset->GetBoardPresetForBoardMode(kBoardModeMine);
        for (PUZZLE_ID id : {6, 7, 8, 9, 10}) mine->insert(Entry(id, 0.2f));
        auto* sea = mpRuleset->GetBoardPresetForBoardMode(kBoardModeSea);
        for (PUZZLE_ID id : {23, 28}) sea->insert(Entry(id, 0.5f));
        mpRuleset->SetActivePuzzlesFromPreset();
    }
    ~SampleWorld() {
        // Boards go before the bus and the data they report to.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        mHarness.step();
        mHarness.step();
        for (engine::Node* node : mvKept) node->release();
        mpRuleset.reset();
        CustomShaderManager::Cleanup();
        Config::Cleanup();
        VRNEventManager::Cleanup();
    }
    GameRuleset* Ruleset() const { return mpRuleset.get(); }
    /// A loose tile of a kind, kept alive until the world goes.
    Puzzle* Tile(PUZZLE_ID id) {
        Puzzle* puzzle = Puzzle::PuzzleWithDefinition(Config::GetInstance()->GetGlobalPuzzleDefinition(id));
        if (!puzzle) return nullptr;
        puzzle->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        puzzle->retain();
        mvKept.push_back(puzzle);
        return puzzle;
    }
    testsupport::EngineHarness& Harness() { return mHarness; }

private:
    testsupport::EngineHarness mHarness;
    Config* mpConfig = nullptr;
    std::unique_ptr<GameRuleset> mpRuleset;
    std::vector<engine::Node*> mvKept;

public:
    FarmData mFarm;
};

/// Replaces the board scene with an empty one and drops the board saves it left in the process's
/// save store, so that the next case starts without them.
inline void LeaveBoardScene(SampleWorld& world) {
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    world.Harness().step();
    world.Harness().step();
    if (CloudSaveManager* saves = CloudSaveManager::GetInstance())
        for (const char* name : {"Board/currBoard.vrn", "Board/prevBoard.vrn"}) saves->removeSave(name, false);
}

inline void RunBoardScene(SampleWorld& world, BoardScene* scene) {
    world.Harness().runScene(scene);
    if (!scene || !scene->GetBoard()) return;
    scene->GetBoard()->stopActionByTag(Board::kStateChangeActionTag);
    // The calendar lands before the cases look at the board.
    world.Harness().runFor(1.f);
}

}  // namespace boardtest
