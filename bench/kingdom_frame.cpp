// One frame of the entered sample kingdom (land 1 with its objects, a spotlight and a padlock over
// the open spot, the finished village's mark, a banner, the castle and its mark, the name banner
// with its part listener, both bars), timed per Director::mainLoop(1/60), beside a flat loop doing
// that frame's work on plain structs: the same action steps, the same animation frame lookups and
// part transforms, the same local and world transform math for every node the scene moves (and
// their children), and the ribbon's quads.
// Every 300th frame (5 s of game time) the time manager stores its document; the floor stores the
// same text through the same store call, since the save's encrypted archive has no plainer form and
// the store has its own benchmark. Headless, as the game runs between screenshots.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BenchSaveSupport.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "engine/anim/AnimationDefinition.h"
#include "engine/anim/AnimationDefinitionManager.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrameCache.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct World : savebench::WritableFolder {
    World() : WritableFolder("kingdom-") {
        auto* director = engine::Director::getInstance();
        auto* view = engine::GLView::createWithRect("bench", engine::Rect(0.f, 0.f, 1024.f, 768.f));
        view->setDesignResolutionSize(1024.f, 768.f, engine::ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
        VRNEventManager::Create();
        LocalisationManager::Create();
        Config* config = Config::Create();
        config->LoadStaticConfigs();
        config->LoadDynamicConfigs();
        Profile::Create();
        TimeManager::Create();
        for (const char* atlas : {"Atlases/gui.plist", "Atlases/Animations_Village.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        // Village 1 finished, spot 2 open, the castle built; the caravan on its way to spot 4.
        Profile* profile = Profile::GetInstance();
        profile->SetVillageState(1, 3);
        LandSave* save = config->GetLandDefinition(1)->GetLandSave();
        save->setSpotState(1, 8);
        save->setSpotState(2, 2);
        save->setSpotState(4, 4);
        save->SetTravellingToSpot(4);
        save->SetCurrentObstacleIndex(0);
        save->addDecorToSpotHistory(1, 1);
        CloudSaveManager::GetInstance()->startTransaction();
        director->runWithScene(KingdomScene::create());
        // Entered, and past the name's rise and every fade.
        for (int i = 0; i < 90; ++i) director->mainLoop(kFrame);
    }
    ~World() {
        engine::Director::destroyInstance();
        CloudSaveManager::GetInstance()->finishTransaction();
        TimeManager::Cleanup();
        Profile::Cleanup();
        Config::Cleanup();
        LocalisationManager::Cleanup();
        VRNEventManager::Cleanup();
    }
};

World* gWorld = nullptr;
World& world() {
    if (!gWorld) gWorld = new World();
    return *gWorld;
}

// The frame's work on plain structs, sized from the entered scene.
struct FlatNode {
    int parent;
    float x, y, scaleX, scaleY, rotation, anchorX, anchorY;
    engine::AffineTransform world;
    float cachedRotation = NAN, cosR = 1.f, sinR = 0.f;
    bool moves = false;    ///< its transform changes from frame to frame in the scene
    bool changed = false;  ///< recomputed this frame: its children's world transforms follow
};

struct FlatAnimation {
    std::shared_ptr<const engine::AnimationDefinition> definition;
    float time = 0.f;
    std::vector<engine::AffineTransform> parts;
};

// One particle as the emitter advances it in gravity mode.
struct FlatParticle {
    engine::Vec2 pos, dir;
    float color[4], startColor[4], endColor[4];
    float size, startSize, endSize, timeToLive, life;
};

struct FlatFrame {
    std::vector<FlatNode> nodes;
    std::vector<FlatParticle> particles;
    std::vector<FlatAnimation> animations;
    size_t actions = 0;
    std::vector<float> actionTimes;
    engine::Vec2 quads[8];
};

void Collect(engine::Node* node, int parent, FlatFrame& frame, std::vector<engine::Node*>& collected) {
    const int index = static_cast<int>(frame.nodes.size());
    collected.push_back(node);
    const engine::Vec2 anchor = node->getAnchorPointInPoints();
    frame.nodes.push_back({parent,
                           node->getPositionX(),
                           node->getPositionY(),
                           node->getScaleX(),
                           node->getScaleY(),
                           node->getRotation(),
                           anchor.x,
                           anchor.y,
                           {}});
    frame.actions += node->getNumberOfRunningActions();
    if (auto* emitter = dynamic_cast<engine::ParticleSystem*>(node)) {
        for (int i = 0; i < emitter->getParticleCount(); ++i)
            frame.particles.push_back({{1.f, 2.f},
                                       {0.f, 8.f},
                                       {},
                                       {0.7f, 0.6f, 1.f, 0.7f},
                                       {0.5f, 0.4f, 1.f, 0.f},
                                       0.f,
                                       18.f,
                                       28.f,
                                       1.f + 0.01f * static_cast<float>(i),
                                       2.f});
    }
    if (auto* animation = dynamic_cast<engine::AnimationNode*>(node))
        frame.animations.push_back(
            {engine::AnimationDefinitionManager::getInstance()->getDefinition(animation->getFilePath()), 0.f, {}});
    for (engine::Node* child : node->getChildren()) Collect(child, index, frame, collected);
}

/// Marks the nodes whose transform the scene changes, watched over `frames` frames: those are the
/// ones the floor recomputes, as the engine recomputes only changed nodes.
void MarkMoving(FlatFrame& frame, const std::vector<engine::Node*>& nodes, int frames) {
    auto* director = engine::Director::getInstance();
    std::vector<engine::AffineTransform> last;
    for (engine::Node* node : nodes) last.push_back(node->nodeToParentTransform());
    for (int f = 0; f < frames; ++f) {
        director->mainLoop(kFrame);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const engine::AffineTransform now = nodes[i]->nodeToParentTransform();
            if (!(now == last[i])) frame.nodes[i].moves = true;
            last[i] = now;
        }
    }
    // The first frame computes every transform.
    for (FlatNode& n : frame.nodes) n.changed = true;
}

void BM_KingdomFrame(benchmark::State& state) {
    world();
    auto* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrame);
}

void BM_FlatFrame(benchmark::State& state) {
    world();
    FlatFrame frame;
    std::vector<engine::Node*> collected;
    Collect(engine::Director::getInstance()->getRunningScene(), -1, frame, collected);
    MarkMoving(frame, collected, 120);
    bool first = true;
    frame.actionTimes.assign(frame.actions, 0.f);
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    const std::string timeDocument = store->readSave(TimeManager::kDocumentName);
    const int framesPerSave = static_cast<int>(std::lround(TimeManager::kSaveInterval / kFrame));
    int framesToSave = framesPerSave;
    for (auto _ : state) {
        if (--framesToSave == 0) {
            framesToSave = framesPerSave;
            store->writeSave(TimeManager::kDocumentName, timeDocument.data(), static_cast<int64_t>(timeDocument.size()),
                             true);
        }
        // Actions: one eased step each.
        for (float& t : frame.actionTimes) {
            t = std::fmod(t + kFrame, 1.f);
            benchmark::DoNotOptimize(0.5f - 0.5f * std::cos(t * 3.14159265f));
        }
        // Particles: life, colour, size and motion of each.
        for (FlatParticle& p : frame.particles) {
            p.timeToLive -= kFrame;
            if (p.timeToLive <= 0.f) p.timeToLive += p.life;
            const float t = (p.life - p.timeToLive) / p.life;
            for (int i = 0; i < 4; ++i) p.color[i] = p.startColor[i] + (p.endColor[i] - p.startColor[i]) * t;
            p.size = p.startSize + (p.endSize - p.startSize) * t;
            const float length = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
            const engine::Vec2 radial =
                length > 0.f ? engine::Vec2(p.pos.x / length, p.pos.y / length) : engine::Vec2();
            p.dir = p.dir + (radial * 0.f + engine::Vec2(0.f, 10.f)) * kFrame;
            p.pos = p.pos + p.dir * kFrame;
        }
        benchmark::DoNotOptimize(frame.particles.data());
        // Animations: the frame at the time, each placement's transform.
        for (FlatAnimation& a : frame.animations) {
            if (!a.definition || a.definition->getFrameCount() == 0) continue;
            a.time += kFrame;
            const int index = static_cast<int>(a.time * 24.f) % a.definition->getFrameCount();
            size_t count = 0;
            const engine::AnimationDefinition::Placement* placements = a.definition->getPlacements(index, &count);
            a.parts.resize(count);
            for (size_t i = 0; i < count; ++i) {
                const float radians = -placements[i].rotation * 3.14159265f / 180.f;
                const float c = std::cos(radians), s = std::sin(radians);
                a.parts[i] = {c * placements[i].scaleX, s * placements[i].scaleX, -s * placements[i].scaleY,
                              c * placements[i].scaleY, placements[i].position.x, placements[i].position.y};
            }
        }
        // The local and world transform of every node that moved or whose parent did, the
        // rotation's sine and cosine cached.
        for (FlatNode& n : frame.nodes) {
            n.changed = first || n.moves || (n.parent >= 0 && frame.nodes[static_cast<size_t>(n.parent)].changed);
            if (!n.changed) continue;
            if (n.rotation != n.cachedRotation) {
                const float radians = -n.rotation * 3.14159265f / 180.f;
                n.cosR = std::cos(radians);
                n.sinR = std::sin(radians);
                n.cachedRotation = n.rotation;
            }
            const float a = n.cosR * n.scaleX, b = n.sinR * n.scaleX, c = -n.sinR * n.scaleY, d = n.cosR * n.scaleY;
            const engine::AffineTransform local{
                a, b, c, d, n.x - (a * n.anchorX + c * n.anchorY), n.y - (b * n.anchorX + d * n.anchorY)};
            n.world = n.parent < 0 ? local : frame.nodes[static_cast<size_t>(n.parent)].world * local;
        }
        first = false;
        // The name's ribbon over the banner's two halves.
        for (int i = 0; i < 4; ++i) {
            frame.quads[i] = {frame.nodes[0].world.tx + static_cast<float>(i), frame.nodes[0].world.ty + 4.f};
            frame.quads[i + 4] = {(frame.quads[i].x + 309.f) * 0.5f, (frame.quads[i].y + 103.f) * 0.5f};
        }
        benchmark::DoNotOptimize(frame.quads);
        benchmark::DoNotOptimize(frame.nodes.back().world);
    }
    state.counters["nodes"] = static_cast<double>(frame.nodes.size());
    state.counters["moving"] = static_cast<double>(
        std::count_if(frame.nodes.begin(), frame.nodes.end(), [](const FlatNode& n) { return n.moves; }));
    state.counters["actions"] = static_cast<double>(frame.actions);
    state.counters["animations"] = static_cast<double>(frame.animations.size());
    state.counters["particles"] = static_cast<double>(frame.particles.size());
}

BENCHMARK(BM_KingdomFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_FlatFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return 1;
    auto m = [&reporter](const char* name) { return reporter.time(name); };
    if (m("BM_KingdomFrame") > 0 && m("BM_FlatFrame") > 0) {
        std::printf(
            "\nkingdom frame: mainLoop(1/60) %.2f us, floor (the same steps and transforms on plain structs) "
            "%.2f us: ratio %.2f\n",
            m("BM_KingdomFrame"), m("BM_FlatFrame"), m("BM_KingdomFrame") / m("BM_FlatFrame"));
        std::printf("goal: ratio within 1.5\n");
    }
    delete gWorld;
    return 0;
}
