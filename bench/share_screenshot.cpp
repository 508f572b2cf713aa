// The share picture of the entered sample kingdom: ScreenshotGenerator::TakeScreenshot (the coat of
// arms on its glow and the level crest, the hide and restore bookkeeping, the 1137 x 768 render,
// the JPEG save), beside the same work done directly: the same coat, glow and crest texture added
// to the scene, the top bar's shown parts hidden as the game hides them, the scene rendered into a
// render texture of that size and saved with the engine's image saving.

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <vector>

#include "BenchReporter.h"
#include "BenchSaveSupport.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "kingdom/CoatOfArms.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "menus/TopBar.h"
#include "platform/share/ScreenshotGenerator.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"

namespace {

// Sets up a running kingdom scene once and times two ways of turning it into a saved picture. The
// first call of world() builds the World, both benchmarks share its scene, and main deletes it
// after the results are printed. Because of that sharing, each direct pass has to leave the scene
// as it found it: decorations removed, hidden parts shown again, position back at zero. The
// constructor creates the managers in a fixed order and the destructor cleans them up in reverse,
// after the director is gone.
struct World : savebench::WritableFolder {
    World() : WritableFolder("share-") {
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
        // The frames have to be in the cache before the scene and the benchmarks create sprites by
        // frame name.
        for (const char* atlas : {"Atlases/gui.plist", "Atlases/Animations_Village.plist", "Atlases/coatOfArms.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        Profile* profile = Profile::GetInstance();
        profile->SetVillageState(1, 3);
        profile->CoatLeftColor = engine::Color3B(180, 20, 20);
        profile->CoatRightColor = engine::Color3B(20, 20, 180);
        config->GetLandDefinition(1)->GetLandSave()->setSpotState(1, 8);
        // The transaction stays open for the whole life of the World; the destructor finishes it
        // once the director, and the scene with it, has been torn down.
        CloudSaveManager::GetInstance()->startTransaction();
        scene = KingdomScene::create();
        director->runWithScene(scene);
        // Ninety frames of 1/60 s advance the scene by 1.5 seconds, so work done on entering it is
        // not part of the timings.
        for (int i = 0; i < 90; ++i) director->mainLoop(1.f / 60.f);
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
    // A borrowed pointer: the World neither retains nor releases the scene, so it must not be used
    // once the director is destroyed.
    KingdomScene* scene = nullptr;
};

// A plain pointer rather than a static object, so that main decides when the teardown runs, and
// nothing is built if no benchmark asks for it.
World* gWorld = nullptr;
World& world() {
    if (!gWorld) gWorld = new World();
    return *gWorld;
}

void BM_TakeScreenshot(benchmark::State& state) {
    // Fetched before the loop, so building the World on the first call is not timed.
    KingdomScene* scene = world().scene;
    const engine::Size picture = ScreenshotGenerator::GetMaxScreenshotSize();
    for (auto _ : state) {
        ScreenshotGenerator::TakeScreenshot("share_bench.jpg", {1000.f, 1000.f}, scene, {}, {}, {}, {}, picture,
                                            {0.f, 0.f});
        engine::Director::getInstance()->mainLoop(0.f);  // the frame's pool takes the decorations
    }
}

void BM_DirectRender(benchmark::State& state) {
    KingdomScene* scene = world().scene;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // Where the game puts the scene in the picture: centred, then moved so that the bench's map
    // area (1000 wide from the origin) ends at the picture's right edge; the decorations stay put.
    const float margin = (1137.f - window.width) / 2.f;
    // With a window 1024 wide, margin is 113 / 2 = 56.5 and shift is 56.5 - (1000 - 1024) = 80.5.
    // The scene then sits at 56.5 + 80.5 = 137, and the map area ends at 137 + 1000 = 1137, the
    // picture's right edge.
    const float shift = margin - (1000.f - window.width);
    for (auto _ : state) {
        CoatOfArms* coat = CoatOfArms::createUsingProfileData(false);
        coat->setPosition(window.width / 2.f, 110.f);
        coat->setScale(1.5f);
        scene->addChild(coat, INT_MAX);
        engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName("stor_glow_01.png");
        glow->setPosition(coat->getPosition());
        glow->setScale(6.f);
        // One step below the coat's order, so the glow is drawn behind it.
        scene->addChild(glow, INT_MAX - 1);
        engine::Sprite* crest = TopBar::CreateLevelCrestNode();
        const engine::Size size = crest->getContentSize();
        engine::RenderTexture* crestTexture =
            engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
        // The texture is only as large as the crest, so the crest is centred in it; elsewhere part
        // of it would be cut off.
        crest->setPosition(size.width / 2.f, size.height / 2.f);
        crestTexture->beginWithClear(0.f, 0.f, 0.f, 0.f);
        crest->visit();
        crestTexture->end();
        engine::Sprite* crestSprite = crestTexture->getSprite();
        // Leaving its parent could drop the last reference to the sprite, so it is retained first.
        // The autorelease balances that retain, and addChild below takes over before the pool is
        // drained.
        crestSprite->retain();
        crestSprite->removeFromParentAndCleanup(false);
        crestSprite->autorelease();
        crestSprite->setPosition(window.width / 2.f, window.height - 120.f);
        scene->addChild(crestSprite, INT_MAX);
        // Lists just the parts visible now, so the loop that shows them again does not reveal
        // parts that were already hidden.
        const std::vector<engine::Node*> shown = scene->GetTopBar()->GetVisiblePartsOnly();
        for (engine::Node* part : shown) part->setVisible(false);

        // Cancels the scene's extra move for the decorations: the coat at 512 goes to 431.5, and
        // with the scene at 137 it appears at 568.5, the middle of 1137.
        for (engine::Node* decoration : std::vector<engine::Node*>{coat, glow, crestSprite})
            decoration->setPositionX(decoration->getPositionX() - shift);
        scene->setPositionX(margin + shift);

        engine::RenderTexture* texture = engine::RenderTexture::create(1137, 768);
        texture->beginWithClear(0.f, 0.f, 0.f, 0.f);
        // Between beginWithClear and end the visit draws into the texture, so the scene must
        // already be shifted and its top bar parts hidden.
        scene->visit();
        texture->end();
        scene->setPositionX(0.f);
        engine::Image* image = texture->newImage(true);
        image->saveToFile("direct_bench.jpg", true);
        // newImage hands over a reference that this code owns, so it is released by hand on every
        // pass.
        image->release();
        for (engine::Node* part : shown) part->setVisible(true);
        scene->removeChild(coat, true);
        scene->removeChild(glow, true);
        scene->removeChild(crestSprite, true);
        // The same zero-length frame as in the TakeScreenshot loop, so both timings carry its
        // cost. It also lets the pool free this pass's autoreleased textures and nodes before the
        // next one adds more.
        engine::Director::getInstance()->mainLoop(0.f);
    }
}

BENCHMARK(BM_TakeScreenshot)->Unit(benchmark::kMillisecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_DirectRender)->Unit(benchmark::kMillisecond)->Repetitions(9)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return 1;
    auto m = [&reporter](const char* name) { return reporter.time(name); };
    if (m("BM_TakeScreenshot") > 0 && m("BM_DirectRender") > 0) {
        std::printf(
            "\nshare screenshot: TakeScreenshot of the kingdom %.2f ms, floor (the same decorations added, the "
            "scene rendered at 1137 x 768 and saved as JPEG directly) %.2f ms: ratio %.2f\n",
            m("BM_TakeScreenshot"), m("BM_DirectRender"), m("BM_TakeScreenshot") / m("BM_DirectRender"));
        std::printf("goal: ratio within 1.2\n");
    }
    // If no benchmark built the World, the pointer is still null and the delete does nothing.
    delete gWorld;
    return 0;
}
