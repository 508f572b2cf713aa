#pragma once
// A fixture for suites that run village 1 as the director's scene, with an empty notification
// queue; the scene is replaced by a bare one before the data goes.

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "notifications/PNManager.h"
#include "tests/village/VillageSceneSupport.h"

namespace villagetest {

class RunningVillageTest : public ::testing::Test {
protected:
    RunningVillageTest() { PNManager::Create(); }
    ~RunningVillageTest() override {
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        PNManager::Cleanup();
    }
    /// Village 1 running for a second.
    engine::RefPtr<VillageScene> Run() {
        auto scene = world.Open(1);
        if (!scene) return scene;
        harness.runScene(scene.get());
        harness.runFor(1.f);
        return scene;
    }

    testsupport::EngineHarness harness;
    timetest::ManagedTime time;
    VillageWorld world;
};

}  // namespace villagetest
