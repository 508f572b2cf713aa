#pragma once
// Pixel facts and a sample village shared by the board-mode picture and panel tests.

#include <cstdlib>
#include <string>

#include "board/BoardTestSupport.h"
#include "board/GameRuleset.h"
#include "data/CurrencyType.h"
#include "data/FarmData.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "village/VillageDefinition.h"

namespace modestest {

/// The colour a frame's placeholder picture has at its centre (its fill).
inline engine::Color4B FrameCentre(const std::string& name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame || !frame->getTexture()) return engine::Color4B::TRANSPARENT;
    engine::Texture2D* texture = frame->getTexture();
    return texture->getPixel(texture->getPixelsWide() / 2, texture->getPixelsHigh() / 2);
}

inline bool Near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

/// Village 1 of the sample world whose field grows tiles 1 to 5; the caller deletes it.
inline VillageDefinition* SampleVillage() {
    auto* village = new VillageDefinition(1, 1, "", "", kCurrencyCoins, 0, 0, 1, {}, {}, 0, {}, {}, {}, 0);
    auto* farm = new FarmData();
    for (int& length : farm->miSeasonLength) length = 5;
    village->InitializeBoardDefinitions(farm, nullptr, nullptr);
    GameRuleset* ruleset = village->GetGameRuleset();
    auto* preset = ruleset->GetBoardPresetForBoardMode(kBoardModeField);
    for (PUZZLE_ID id : {1, 2, 3, 4, 5}) preset->insert(boardtest::Entry(id, 0.2f));
    ruleset->SetActivePuzzlesFromPreset();
    return village;
}

}  // namespace modestest
