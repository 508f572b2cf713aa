// One frame (`mainLoop(1/60)`, headless) of village 1 with 20 walkers on the paths and the port's
// three ships on three trails, the labor office's bubble check due in every frame, beside a floor:
// the same scene with the office's movers taken off the map and as many plain sprites in their
// place in the same tree shape, running the same engine actions directly (per walker a loop of
// the path's Bezier moves and the legs and hands frame animations, per ship a loop of its trail's
// Bezier moves and the same ship animation). The village without any movers is timed as well and
// taken off both, so that the nodes both sides share do not dilute the movers' ratio.
// Goal: the movers alone within 1.5x.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchGameSupport.h"
#include "BenchReporter.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"
#include "village/paths/MapPath.h"
#include "village/paths/PathMovers.h"
#include "village/paths/PathWalker.h"
#include "village/paths/TrailShip.h"
#include "village/paths/WalkerLaborOffice.h"
#include "village/scene/VillageScene.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kWalkers = 20;
constexpr int kShips = 3;
constexpr const char* kLayout = "Frame.json";
// The office's own key for its check: scheduling it again under that key only changes the interval.
constexpr const char* kCheckKey = "WalkerLaborOffice::challengeBubbleCheck";
constexpr const char* kShipFiles[kShips] = {"Animations/trade_port_ship_01.sam", "Animations/trade_port_ship_02.sam",
                                            "Animations/trade_port_ship_03.sam"};

/// Village 1's own layout with three long enabled trails over the sea, one edge list each, so that
/// the ships sail all the way and only pause at the end.
std::string FrameLayout() {
    std::ifstream in(std::string(SR2_SOURCE_DIR) + "/assets/Villages/Village_1.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document layout;
    layout.Parse(text.str().c_str());
    if (layout.HasParseError() || !layout.IsObject()) return {};
    auto& a = layout.GetAllocator();
    rapidjson::Value trails(rapidjson::kArrayType);
    for (int id = 1; id <= kShips; ++id) {
        const float y = 160.f + 60.f * static_cast<float>(id);
        rapidjson::Value edges(rapidjson::kArrayType);
        for (int e = 0; e < 4; ++e) {
            const float x = 200.f + 400.f * static_cast<float>(e);
            rapidjson::Value edge(rapidjson::kArrayType);
            for (const auto& [px, py] : {std::pair{x, y}, std::pair{x + 200.f, y + 30.f}, std::pair{x + 400.f, y}}) {
                rapidjson::Value point(rapidjson::kObjectType);
                point.AddMember("x", px, a);
                point.AddMember("y", py, a);
                edge.PushBack(point, a);
            }
            edges.PushBack(edge, a);
        }
        rapidjson::Value lists(rapidjson::kArrayType);
        lists.PushBack(edges, a);
        rapidjson::Value lane(rapidjson::kObjectType);
        lane.AddMember("id", id, a);
        lane.AddMember("enabled", true, a);
        lane.AddMember("paths", lists, a);
        trails.PushBack(lane, a);
    }
    layout.RemoveMember("trails");
    layout.AddMember("trails", trails, a);
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    layout.Accept(writer);
    return out.GetString();
}

/// What runs beside the village's own nodes: the office's movers, plain copies of them, or nothing.
enum class Movers { Office, PlainCopies, None };

/// The launched game in village 1 with 100 free workers (20 walkers, the most the office employs),
/// past the scene's entry; the office's movers stay, give way to plain copies, or leave.
struct Village : gamebench::LaunchedGame {
    VillageScene* scene = nullptr;
    std::string layoutBefore;
    int walkers = 0;
    int ships = 0;
    int mirrors = 0;
    int nodes = 0;

    static int Count(const engine::Node* node) {
        int count = 1;
        for (const engine::Node* child : node->getChildren()) count += Count(child);
        return count;
    }

    explicit Village(Movers movers) : LaunchedGame("village-frame") {
        engine::setLogLevel(engine::LogLevel::Warning);
        srand48(1);
        const std::string layouts = writable + "/layouts/";
        std::filesystem::create_directories(layouts + "Villages");
        std::ofstream(layouts + "Villages/" + kLayout) << FrameLayout();
        engine::FileUtils::getInstance()->addSearchPath(layouts, true);
        VillageDefinition* village = Config::GetInstance()->GetVillageDefinition(1);
        layoutBefore = village->msDescriptionFile;
        village->msDescriptionFile = kLayout;
        Profile::GetInstance()->FreeWorkers = 100;
        Loading::LoadAdditionalAtlases();  // the walkers' and workers' frames, as before the first village
        village->PreprocessEntities();
        scene = VillageScene::create(village, false, kSceneTypeMainMenu, nullptr);
        scene->retain();
        auto* director = engine::Director::getInstance();
        director->runWithScene(scene);
        for (int i = 0; i < 120; ++i) director->mainLoop(kFrame);  // entered, the entry tweens done
        WalkerLaborOffice* office = scene->GetWalkerLaborOffice();
        if (!office) return;
        walkers = static_cast<int>(office->GetEmployed().size());
        ships = static_cast<int>(office->GetShipsOnTrails().size());
        if (movers == Movers::PlainCopies)
            Mirror(office, true);
        else if (movers == Movers::None)
            Mirror(office, false);
        else
            office->schedule([office](float dt) { office->challengeBubbleCheck(dt); }, 0.f, kCheckKey);
        nodes = Count(scene);
    }
    ~Village() {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        engine::Director::getInstance()->mainLoop(kFrame);
        engine::Director::getInstance()->mainLoop(kFrame);
        scene->release();
        PathWalker::cleanupStatics();
        Loading::UnloadAdditionalAtlases();
        Config::GetInstance()->GetVillageDefinition(1)->msDescriptionFile = layoutBefore;
    }

    /// Every employed walker and sailing ship leaves the map; with `copies` a plain copy of its tree
    /// takes its place and runs the engine actions the mover's job runs, without the office or the
    /// movers' position setters.
    void Mirror(WalkerLaborOffice* office, bool copies) {
        office->unschedule(kCheckKey);
        engine::Node* map = scene->GetMapSprite();
        const std::vector<MapPath*>& paths = scene->GetEnabledPaths();
        auto* cache = engine::SpriteFrameCache::getInstance();
        std::vector<engine::SpriteFrame*> legs, hands;
        char name[32];
        for (int i = 1; i <= PathWalker::kLimbFrameCount; ++i) {
            std::snprintf(name, sizeof(name), "legs_%04d.png", i);
            if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) legs.push_back(frame);
            std::snprintf(name, sizeof(name), "hands_%04d.png", i);
            if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) hands.push_back(frame);
        }
        int index = 0;
        for (const WalkerLaborOffice::Queuable& traveller : office->GetEmployed()) {
            PathWalker* walker = traveller.mpWalker;
            if (!walker || paths.empty()) continue;
            if (!copies) {
                walker->removeFromParentAndCleanup(true);
                continue;
            }
            const MapPath& path = *paths[static_cast<size_t>(index++) % paths.size()];
            const float speed = PathWalker::WALKING_SPEED_BASE + PathWalker::WALKING_SPEED_RANGE * 0.5f;
            const float delay = PathWalker::WALKING_SPEED_ANIMATION_RATE / speed;
            engine::Node* copy = engine::Node::create();
            engine::Node* body = engine::Node::create();
            body->setScale(walker->GetScale());
            copy->addChild(body);
            engine::Sprite* legsSprite = engine::Sprite::create();
            legsSprite->setPosition(engine::Vec2(0.f, 7.f));
            body->addChild(legsSprite, 0);
            engine::Sprite* handsSprite = engine::Sprite::create();
            handsSprite->setPosition(engine::Vec2(0.f, 15.f));
            body->addChild(handsSprite, 2);
            engine::Sprite* bodySprite =
                engine::Sprite::createWithSpriteFrame(walker->GetBodySprite()->getSpriteFrame());
            bodySprite->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            bodySprite->setPosition(engine::Vec2(0.f, 10.f));
            body->addChild(bodySprite, 1);
            legsSprite->runAction(engine::RepeatForever::create(
                engine::Animate::create(engine::Animation::createWithSpriteFrames(legs, delay))));
            handsSprite->runAction(engine::RepeatForever::create(
                engine::Animate::create(engine::Animation::createWithSpriteFrames(hands, delay))));
            copy->setPosition(path.mvEdges.front().mStartPoint);
            copy->runAction(engine::RepeatForever::create(engine::Sequence::create(Moves(path, speed, 0.f))));
            map->addChild(copy, walker->getLocalZOrder());
            walker->removeFromParentAndCleanup(true);
            ++mirrors;
        }
        int file = 0;
        for (const auto& [trail, ship] : office->GetShipsOnTrails()) {
            (void)trail;
            const MapPath* path = ship->GetPath();
            if (!path) continue;
            if (!copies) {
                ship->removeFromParentAndCleanup(true);
                continue;
            }
            engine::Node* copy = engine::Node::create();
            auto* animation = engine::AnimationNode::create(
                engine::FileUtils::getInstance()->fullPathForFilename(kShipFiles[file++ % kShips]));
            if (animation) {
                animation->setAnchorPoint(engine::Vec2(0.5f, 0.f));
                animation->playSection("01", true);
                copy->addChild(animation);
            }
            const float speed = TrailShip::MOVEMENT_SPEED_BASE + TrailShip::MOVEMENT_SPEED_RANGE * 0.5f;
            copy->setPosition(path->mvEdges.front().mStartPoint);
            copy->runAction(
                engine::RepeatForever::create(engine::Sequence::create(Moves(*path, speed, TrailShip::kEndPause))));
            map->addChild(copy, ship->getLocalZOrder());
            ship->removeFromParentAndCleanup(true);
            ++mirrors;
        }
    }

    /// The path's Bezier moves from its first edge, back to the start, and an optional pause.
    static std::vector<engine::FiniteTimeAction*> Moves(const MapPath& path, float speed, float pause) {
        std::vector<engine::FiniteTimeAction*> moves;
        for (const MapPathEdge& edge : path.mvEdges) moves.push_back(movers::EdgeMove(edge, speed));
        if (pause > 0.f) moves.push_back(engine::DelayTime::create(pause));
        moves.push_back(engine::Place::create(path.mvEdges.front().mStartPoint));
        return moves;
    }
};

int gWalkers = 0;
int gShips = 0;
int gMirrors = 0;
int gSceneNodes = 0;
int gFloorNodes = 0;

void BM_VillageFrame(benchmark::State& state) {
    Village village(Movers::Office);
    if (village.walkers != kWalkers || village.ships != kShips) {
        state.SkipWithError("the office does not employ 20 walkers and 3 ships");
        return;
    }
    auto* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrame);
    gSceneNodes = village.nodes;
    gWalkers = static_cast<int>(village.scene->GetWalkerLaborOffice()->GetEmployed().size());
    gShips = static_cast<int>(village.scene->GetWalkerLaborOffice()->GetShipsOnTrails().size());
}
BENCHMARK(BM_VillageFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(7);

void BM_FloorFrame(benchmark::State& state) {
    Village village(Movers::PlainCopies);
    if (village.mirrors != kWalkers + kShips) {
        state.SkipWithError("the floor does not mirror 20 walkers and 3 ships");
        return;
    }
    auto* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrame);
    gMirrors = village.mirrors;
    gFloorNodes = village.nodes;
}
BENCHMARK(BM_FloorFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(7);

/// The village without any movers: what both sides share, taken off them for the movers' own ratio.
void BM_BareFrame(benchmark::State& state) {
    Village village(Movers::None);
    auto* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrame);
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return 1;
    const double frame = reporter.time("BM_VillageFrame");
    const double floor = reporter.time("BM_FloorFrame");
    if (frame > 0 && floor > 0) {
        std::printf("\nvillage 1 frame: %.1f us (%d nodes; %d walkers, %d ships employed at the end)\n", frame,
                    gSceneNodes, gWalkers, gShips);
        std::printf("floor:           %.1f us (%d nodes; %d plain copies running the same actions)\n", floor,
                    gFloorNodes, gMirrors);
        std::printf("whole frames: ratio %.2f\n", frame / floor);
        const double bare = reporter.time("BM_BareFrame");
        if (bare > 0 && floor > bare) {
            std::printf("without movers: %.1f us; the walkers and ships alone: %.1f us against %.1f us\n", bare,
                        frame - bare, floor - bare);
            std::printf("ratio %.2f of the movers alone (goal: within 1.5x)\n", (frame - bare) / (floor - bare));
        }
    }
    return 0;
}
