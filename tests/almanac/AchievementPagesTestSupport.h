#pragma once
// The achievement and badge pages' set-up on top of the almanac suites': records added to the
// sample world's achievement manager, a counter of the pages' bus events, and pixel helpers.

#include <cmath>
#include <map>
#include <memory>

#include "AlmanacTestSupport.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/VRNEventManager.h"
#include "engine/render/GLProgramState.h"

namespace almanactest {

class AchievementPagesTest : public AlmanacTest {
protected:
    void SetUp() override {
        AlmanacTest::SetUp();
        CustomShaderManager::Create();
        // The sample world's records, as the game loads them.
        AchievementManager::Create();
        mpConfig->LoadAchievementsDefinitions();
        manager()->PostprocessAchievements();
        mpEvents = std::make_unique<VRNEventListenerFunctional>([this](VRNEventListenerFunctional*, const VRNEvent* e) {
            ++mmEvents[e->GetType()];
            if (auto* data = e->GetDataAs<VRNEventData<AchievementDefinition*>>())
                mmLastRecord[e->GetType()] = data->value;
            return false;
        });
        for (VRNEventType type :
             {kVRNEventAchievementSelect, kVRNEventAchievementRewardCollected, kVRNEventBadgeRewardCollected})
            registerListener(mpEvents.get(), type);
    }
    void TearDown() override {
        mpEvents.reset();
        AlmanacTest::TearDown();
        CustomShaderManager::Cleanup();
    }

    static AchievementManager* manager() { return AchievementManager::GetInstance(); }

    /// An achievement (not a badge) of the level with the best score, owned by the manager.
    static AchievementDefinition* AddAchievement(int id, int level, int best, int target, bool done = false,
                                                 bool taken = false) {
        auto* record = new AchievementDefinition(id, "achievement_name_1", "achievement_text_1", level, 1, 25, false,
                                                 target, 0, -1, id, "", false);
        record->miBestScore = record->miCurrentScore = best;
        record->mbIsDone = done;
        record->mbRewardTaken = taken;
        manager()->AddAchievement(record);
        return record;
    }
    /// A badge tier of the group, owned by the manager.
    static AchievementDefinition* AddBadge(int id, int group, int tier, int best, int target, bool done = false,
                                           bool taken = false) {
        auto* record = new AchievementDefinition(id, "achievement_name_8", "achievement_text_8", tier, 1, 40, false,
                                                 target, 0, -1, group, "", true);
        record->miBestScore = record->miCurrentScore = best;
        record->mbIsDone = done;
        record->mbRewardTaken = taken;
        manager()->AddAchievement(record);
        return record;
    }
    static std::string ProgramOf(const engine::Node* node) {
        return node && node->getGLProgramState() ? node->getGLProgramState()->getProgramName() : std::string();
    }
    static int Distance(const engine::Color4B& a, const engine::Color3B& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    std::unique_ptr<VRNEventListenerFunctional> mpEvents;
    std::map<int, int> mmEvents;
    std::map<int, AchievementDefinition*> mmLastRecord;
};

}  // namespace almanactest
