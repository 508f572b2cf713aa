#pragma once
// The widget suites' common set-up: a running scene in the harness with the bundled interface
// atlas, the text tables, and an audio manager whose platform side writes each play into a list
// that the tests' callbacks write into too, so that the order of a sound and a callback shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/audio/AudioManagerImpl.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"

namespace widgettest {

/// What the record holds for one play of sound 1.
inline const std::string kClick = "sound click.aac";

/// Every play is written as "sound <file>" into the shared list.
class RecordingAudio : public AudioManagerImpl {
public:
    explicit RecordingAudio(std::vector<std::string>* record) : mpRecord(record) {}
    int PlaySoundFile(AudioData* data, bool, bool, float, float) override {
        mpRecord->push_back("sound " + data->GetFileName());
        return static_cast<int>(mpRecord->size());
    }
    void PlayMusicFile(AudioData*, bool, bool, bool) override {}
    void StopSoundFile(AudioData*) override {}
    void StopSoundFile(int) override {}
    void StopAllSounds() override {}
    void StopMusicFile(AudioData*) override {}
    void StopAllMusic() override {}
    int GetMusicDuration(AudioData*) override { return 0; }
    void UpdateMusicVolume() override {}
    void UpdateSoundVolume() override {}
    bool IsSoundPlaying(AudioData*) override { return false; }
    void ResumeCurrentMusic() override {}
    void PauseCurrentMusic() override {}
    void PauseLoopedSounds() override {}
    void ResumeLoopedSounds() override {}

private:
    std::vector<std::string>* mpRecord;
};

/// A game scene with no village and no input of its own; tests derive from it to watch its factory.
class GameScene : public SRScene {
public:
    template <typename Scene = GameScene>
    static Scene* create() {
        auto* scene = new Scene();
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }
    VillageDefinition* GetCurrentVillageDefinition() const override { return nullptr; }
    void SetInputEnabled(bool) override {}
    void onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) override {}

protected:
    GameScene() : SRScene(kSceneTypeKingdom) {}
};

class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
        LocalisationManager::Create();
        AudioManager::Create(std::make_unique<RecordingAudio>(&record), 1.f, 1.f);
        // Sound 1 is the click of every button.
        AudioManager::GetInstance()->AddSoundToDictionary(1, "click", 100.f);
        scene = engine::Scene::create();
        harness.runScene(scene);
    }
    ~WidgetTest() override {
        AudioManager::Cleanup();
        LocalisationManager::Cleanup();
    }

    /// One frame, so that new nodes are visited and take touches.
    void frame(float dt = 1.f / 60.f) { harness.step(dt); }
    void frames(int count, float dt = 1.f / 60.f) {
        for (int i = 0; i < count; ++i) harness.step(dt);
    }

    testsupport::EngineHarness harness;
    engine::Scene* scene = nullptr;
    std::vector<std::string> record;
};

}  // namespace widgettest
