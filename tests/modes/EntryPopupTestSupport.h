#pragma once
// The board entry popups over a real village: the sample world, the launch's atlases, the shader
// programs and the tutorial recorder; a village scene opened and the popup asked for as the village
// asks for it; and the small pixel and frame helpers their pictures share.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/TimeTestSupport.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/PopupData.h"
#include "data/DataFile.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "notifications/TutorialManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "village/VillageSceneSupport.h"

namespace entrytest {

inline engine::Rect WorldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0.f, 0.f));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

inline engine::Vec2 WorldCentre(const engine::Node* node) {
    const engine::Rect box = WorldBox(node);
    return engine::Vec2(box.getMidX(), box.getMidY());
}

/// Pixels of the box within `tolerance` (sum of channel differences) of the colour.
inline int CountNear(const engine::SoftwareRenderer& picture, const engine::Rect& box, engine::Color3B colour,
                     int tolerance = 40) {
    int count = 0;
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
            const engine::Color4B p = picture.readPixel(x, y);
            if (std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) < tolerance) ++count;
        }
    return count;
}

/// The mean of r + g + b over the box.
inline float Brightness(const engine::SoftwareRenderer& picture, const engine::Rect& box) {
    double sum = 0.0;
    int count = 0;
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x, ++count) {
            const engine::Color4B p = picture.readPixel(x, y);
            sum += p.r + p.g + p.b;
        }
    return count ? static_cast<float>(sum / count) : 0.f;
}

inline bool ShowsFrame(const engine::Node* node, engine::SpriteFrame* frame) {
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node); sprite && sprite->isFrameDisplayed(frame))
        return true;
    for (const engine::Node* child : node->getChildren())
        if (ShowsFrame(child, frame)) return true;
    return false;
}

/// Whether a sprite under the node draws the frame.
inline bool Shows(const engine::Node* node, const std::string& frame) {
    engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    return node && wanted && ShowsFrame(node, wanted);
}

/// The bus events of the given types, in arrival order, with their int payloads (0 without one).
class EventLog : public VRNEventListener {
public:
    explicit EventLog(std::vector<VRNEventType> types) : mvTypes(std::move(types)) { RegisterEvents(); }
    bool HandleEvent(const VRNEvent* event) override {
        auto* value = event->GetDataAs<VRNEventData<int>>();
        mvEvents.emplace_back(event->GetType(), value ? value->value : 0);
        return false;
    }
    void RegisterEvents() override {
        for (VRNEventType type : mvTypes) registerListener(this, type);
    }
    std::vector<int> Types() const {
        std::vector<int> types;
        for (const auto& [type, value] : mvEvents) types.push_back(type);
        return types;
    }
    std::vector<VRNEventType> mvTypes;
    std::vector<std::pair<int, int>> mvEvents;
};

/// The sample puzzle table with one cell of some rows replaced: {tile id, cell, text}.
inline void ReloadPuzzlesWith(Config* config, const std::vector<std::tuple<int, size_t, std::string>>& changes) {
    std::ifstream in(testsupport::assetsDir() + "/Config/puzzle_def.csv");
    std::stringstream text;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream split(line);
        for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
        bool changed = false;
        for (const auto& [id, cell, value] : changes)
            if (!cells.empty() && cells[0] == std::to_string(id) && cell < cells.size()) {
                cells[cell] = value;
                changed = true;
            }
        if (changed) {
            line.clear();
            for (size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
        }
        text << line << "\n";
    }
    DataFile file("Config/puzzle_def.csv", text.str(), CellRule::kCollapseRuns);
    config->NewLoadPuzzleDefinitions(file);
}

class EntryWorld : public ::testing::Test {
protected:
    EntryWorld() {
        CustomShaderManager::Create();
        for (const char* atlas : kAtlases) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        TutorialManager::Create();
        Profile* profile = Profile::GetInstance();
        for (int id : {1, 2, 3, 4, 5, 49}) profile->AddUnlockedPuzzle(id, true);
    }
    ~EntryWorld() override {
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        mpScene.reset();
        harness.step(0.f);
        if (Fuseboxx::GetInstance()) Fuseboxx::Cleanup();
        TutorialManager::Cleanup();
        for (const char* atlas : kAtlases) engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(atlas);
        CustomShaderManager::Cleanup();
    }
    /// What the launch loads before any village (the village world loads the rest).
    static constexpr const char* kAtlases[] = {"Atlases/gui.plist", "Atlases/Animations_Shine.plist",
                                               "Atlases/Animations_Village.plist"};

    /// Village `id` on screen, with the entry popup of `type` asked for as the village does.
    template <class Popup>
    Popup* OpenPopup(SRPopupType type, int id, bool flag = false) {
        mpScene = world.Open(id);
        if (!mpScene) return nullptr;
        harness.runScene(mpScene.get());
        harness.runFor(0.5f);
        // The experience that the buildings the game placed throw at entry may reach a level: its
        // popup would hold the entry popup back.
        mpScene->TryToDestroyPopup(kSRPopupTypeLevelUp);
        harness.runFor(0.3f);
        return AskFor<Popup>(type, id, flag);
    }
    /// The popup asked for on the village scene already running.
    template <class Popup>
    Popup* AskFor(SRPopupType type, int id, bool flag = false) {
        mpScene->TryToAddPopup(type, new VillagePopupData(0, world.Village(id), flag), false);
        auto* popup = dynamic_cast<Popup*>(mpScene->GetPopupFromStack(type));
        harness.runFor(0.4f);
        return popup;
    }
    /// Back to an empty scene, the village let go.
    void LeaveVillage() {
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        mpScene.reset();
        harness.step(0.f);
    }
    static Profile* Player() { return Profile::GetInstance(); }

    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    villagetest::VillageWorld world;
    engine::RefPtr<VillageScene> mpScene;
};

}  // namespace entrytest
