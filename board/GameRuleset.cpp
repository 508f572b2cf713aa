#include "board/GameRuleset.h"

#include "board/ConnectionInfo.h"
#include "board/PuzzleInfo.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"

GameRuleset::GameRuleset(VillageDefinition* village, RulesetType type) : mpVillage(village), meType(type) {}

GameRuleset::~GameRuleset() {
    ClearPreset(msFarmPreset);
    ClearPreset(msMinePreset);
    ClearPreset(msSeaPreset);
    for (TreasureDynamicInfo* entry : msTreasurePreset) delete entry;
    msTreasurePreset.clear();
}

void GameRuleset::ClearPreset(std::set<PuzzleInfo*>& preset) {
    for (PuzzleInfo* entry : preset) delete entry;
    preset.clear();
}

bool GameRuleset::IsNextSpawnUnlockedForMode(BoardMode mode) const {
    if (mbNextSpawnAlways) return true;
    auto found = mmNextSpawnUnlocks.find(mode);
    return found != mmNextSpawnUnlocks.end() && found->second;
}

std::set<PuzzleInfo*>* GameRuleset::GetBoardPresetForBoardMode(BoardMode mode) {
    switch (mode) {
        case kBoardModeField:
            return &msFarmPreset;
        case kBoardModeMine:
            return &msMinePreset;
        case kBoardModeSea:
            return &msSeaPreset;
        default:
            return nullptr;
    }
}

void GameRuleset::PreparePuzzleDefinitionsForPreset() {
    Config* config = Config::GetInstance();
    if (!config) return;
    config->ResetAllPuzzleProbabilitiesAndConnections();
    for (std::set<PuzzleInfo*>* preset : {&msFarmPreset, &msMinePreset, &msSeaPreset}) {
        for (const PuzzleInfo* entry : *preset) {
            PuzzleDefinition* kind = config->GetGlobalPuzzleDefinition(entry->miPuzzleID);
            if (!kind) continue;
            for (int season = 1; season <= 4; ++season)
                kind->SetSeasonProbability(season, entry->mfProbability[season - 1]);
            kind->SetMinGroup(entry->miMinGroup);
            kind->SetJumpProbability(entry->mfJumpProbability);
            kind->SetFreeCollections(entry->miFreeCollections);
            kind->SetGold(entry->miGold);
            kind->AddConnectionToPuzzle(entry->msPuzzleConnections);
            kind->AddConnectionToGroup(entry->msGroupConnections);
        }
    }
}

void GameRuleset::SetActivePuzzlesFromPreset() {
    Config* config = Config::GetInstance();
    if (!config) return;
    for (std::set<PuzzleInfo*>* preset : {&msFarmPreset, &msMinePreset, &msSeaPreset}) {
        for (const PuzzleInfo* entry : *preset) {
            if (!entry->mbActive) continue;
            PuzzleDefinition* kind = config->GetGlobalPuzzleDefinition(entry->miPuzzleID);
            PuzzleGroup* group = config->GetPuzzleGroupByID(kind ? kind->GetGroup() : entry->miGroupID);
            if (group) group->SetActivePuzzle(entry->miPuzzleID);
        }
    }
}

std::map<PUZZLE_ID, PuzzleDefinition*> GameRuleset::GetActivePuzzleDefinitionsForMode(BoardMode mode) const {
    std::map<PUZZLE_ID, PuzzleDefinition*> active;
    const std::set<PuzzleInfo*>* preset = const_cast<GameRuleset*>(this)->GetBoardPresetForBoardMode(mode);
    Config* config = Config::GetInstance();
    if (!preset || !config) return active;
    for (const PuzzleInfo* entry : *preset) {
        PuzzleDefinition* kind = config->GetGlobalPuzzleDefinition(entry->miPuzzleID);
        if (!kind) continue;
        PuzzleDefinition* member = config->GetGlobalPuzzleDefinitionFromGroup(kind->GetGroup());
        if (member) active.emplace(member->GetPuzzleID(), member);
    }
    return active;
}
