#pragma once
// A running scene with the sample world's texts and atlases, recorded sounds, the analytics stand-in
// and the challenge hub over managers that count their claims: the world the challenge rows and the
// challenge summary are drawn and pressed in.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "challenges/CaravanChallengeManager.h"
#include "challenges/ChallengeManager.h"
#include "challenges/EndlessChallengeManager.h"
#include "challenges/VillageChallengeManager.h"
#include "core/audio/AudioManager.h"
#include "core/effects/VRNParticle.h"
#include "core/startup/Loading.h"
#include "data/ChallengeDefinition.h"
#include "engine/scene/Label.h"
#include "harness/SampleGameData.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "quests/RoyalQuestsManager.h"
#include "tests/core/SceneTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"

namespace challengetest {

/// Counts the claims and marks each claimed, as the village manager would.
class CountingVillage : public VillageChallengeManager {
public:
    void CollectChallengeReward(ChallengeDefinition* challenge) override {
        ++miClaims;
        challenge->miState = 4;
    }
    int miClaims = 0;
};

class CountingEndless : public EndlessChallengeManager {
public:
    void SetChallengeClaimed(ChallengeDefinition* challenge) override {
        ++miClaims;
        EndlessChallengeManager::SetChallengeClaimed(challenge);
    }
    int miClaims = 0;
};

class CountingCaravan : public CaravanChallengeManager {
public:
    void SetChallengeClaimed(ChallengeDefinition* challenge) override {
        ++miClaims;
        CaravanChallengeManager::SetChallengeClaimed(challenge);
    }
    int miClaims = 0;
};

inline void CollectTexts(engine::Node* node, std::vector<std::string>* texts) {
    if (!node) return;
    if (auto* label = dynamic_cast<engine::Label*>(node)) texts->push_back(label->getString());
    for (engine::Node* child : node->getChildren()) CollectTexts(child, texts);
}

inline engine::Vec2 WorldCentre(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
}

class ChallengeScreenTest : public ::testing::Test {
protected:
    /// The counting managers, for a fixture that needs no others.
    static ChallengeManager::Managers CountingManagers() {
        ChallengeManager::Managers managers;
        managers.village = std::make_unique<CountingVillage>();
        managers.endless = std::make_unique<CountingEndless>();
        managers.caravan = std::make_unique<CountingCaravan>();
        return managers;
    }
    /// The hub runs `managers`, whose village, endless and caravan managers count their claims;
    /// `sounds` are the sound ids put in the dictionary (as "sfx_N").
    explicit ChallengeScreenTest(SceneType type = kSceneTypeVillage,
                                 std::initializer_list<int> sounds = {1, 43, 151, 152, 153},
                                 ChallengeManager::Managers managers = CountingManagers())
        : mFixture(type) {
        Loading::sbSaveInitialized = true;
        CloudSaveManager::GetInstance()->deleteWholeSave();
        mpConfig = testsupport::LoadSampleGameData(
            {"Atlases/gui.plist", "Atlases/workers.plist", "Atlases/Animations_Village.plist"});
        AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&mvPlayed), 1.f, 1.f);
        for (int id : sounds) AudioManager::GetInstance()->AddSoundToDictionary(id, "sfx_" + std::to_string(id), 100.f);
        Fuseboxx::Create()->SetImplementation(mpAnalytics = new FuseboxxImplementationTest());
        mpVillageManager = static_cast<CountingVillage*>(managers.village.get());
        mpEndlessManager = static_cast<CountingEndless*>(managers.endless.get());
        mpCaravanManager = static_cast<CountingCaravan*>(managers.caravan.get());
        mpHub = ChallengeManager::Create(std::move(managers));
    }
    ~ChallengeScreenTest() override {
        if (Profile* profile = Profile::GetInstance()) profile->CurrentVillageDefinition = nullptr;
        mFixture.scene()->removeAllChildren();
        ChallengeManager::Cleanup();
        Fuseboxx::Cleanup();
        AudioManager::Cleanup();
        testsupport::UnloadSampleGameData();
        CloudSaveManager::GetInstance()->deleteWholeSave();
        Loading::sbSaveInitialized = false;
    }

    /// A challenge of the mode and type with "Shop" as its text: `current` of 5, 50 coins and 20
    /// experience; finished (state 3) when the count is reached.
    ChallengeDefinition* Add(int id, ChallengeMode mode, ChallengeType type, int current = 5) {
        auto* challenge = new ChallengeDefinition();
        challenge->miID = id;
        challenge->meChallengeMode = mode;
        challenge->meChallengeType = type;
        challenge->miObjectiveCount = 5;
        challenge->miCurrentCount = current;
        challenge->mvRewards = {{1, 50}, {0, 20}};
        challenge->miGiverEntityID = 2012;
        challenge->msTextKey = "shop_title";
        challenge->mbFinished = current >= 5;
        challenge->miState = current >= 5 ? 3 : 1;
        EXPECT_TRUE(mpHub->AddNewChallenge(challenge));
        return challenge;
    }
    void Run(float seconds) { mFixture.harness().runFor(seconds); }
    scenetest::TestScene* scene() { return mFixture.scene(); }
    /// The sounds played, as "sfx_N.aac".
    std::vector<std::string> Sounds() const {
        std::vector<std::string> sounds;
        for (const std::string& entry : mvPlayed)
            if (entry.rfind("sound sfx_", 0) == 0) sounds.push_back(entry.substr(6));
        return sounds;
    }
    std::set<VRNParticle*> Particles() {
        std::set<VRNParticle*> found;
        for (engine::Node* child : scene()->getChildren())
            if (auto* particle = dynamic_cast<VRNParticle*>(child)) found.insert(particle);
        return found;
    }

    scenetest::SceneFixture mFixture;
    Config* mpConfig = nullptr;
    std::vector<std::string> mvPlayed;
    FuseboxxImplementationTest* mpAnalytics = nullptr;
    ChallengeManager* mpHub = nullptr;
    CountingVillage* mpVillageManager = nullptr;
    CountingEndless* mpEndlessManager = nullptr;
    CountingCaravan* mpCaravanManager = nullptr;
};

}  // namespace challengetest
