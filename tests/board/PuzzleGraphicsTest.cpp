// How tiles look: seasonal names, sprite and animation images, dark outlines, the sections each
// animation mode plays, backgrounds, badges, the bush, the gas look, lights and direction images.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardEvents.h"
#include "board/BoardTestSupport.h"
#include "board/LightSource.h"
#include "board/NavigablePuzzleComponent.h"
#include "board/Puzzle.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventListener.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/anim/AnimationNode.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrame.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "modes/scene/TimeFlowBar.h"
#include "profile/Settings.h"
#include "ui/WidgetTestSupport.h"

namespace {

using boardtest::SampleWorld;
using engine::AnimationNode;
using engine::Sprite;
using engine::Vec2;

class SeasonBar : public TimeFlowBar {
public:
    explicit SeasonBar(int season) : miSeason(season) { mpInstance = this; }
    int GetTime() const override { return 0; }
    int GetMaxTime() const override { return 10; }
    int GetCurrentSeason() const override { return miSeason; }
    // Left public and mutable so that a test can move to another season without building a second
    // bar.
    int miSeason;
};

// Every light-destroyed event, in order.
class LightWatcher : public VRNEventListener {
public:
    // Registration is for this one event kind, which is what lets HandleEvent cast the payload
    // without checking the event's type.
    LightWatcher() { registerListener(this, kVRNEventLightDestroyed); }
    ~LightWatcher() override { removeListener(this); }
    bool HandleEvent(const VRNEvent* event) override {
        // Only the address is kept. The light may be gone once the event has been sent, so tests
        // compare these pointers and must not dereference them.
        mvDestroyed.push_back(static_cast<VRNEventData<LightSource*>*>(event->GetData())->value);
        return false;
    }
    // Empty because the constructor has already registered the watcher.
    void RegisterEvents() override {}
    std::vector<LightSource*> mvDestroyed;
};

// False for a null node, for a node that is not a sprite and for a frame missing from the cache,
// so an EXPECT_TRUE on it covers all three. It reads the frame cache, hence the atlas must be
// loaded first.
bool Shows(engine::Node* node, const std::string& frame) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    return sprite && wanted && sprite->isFrameDisplayed(wanted);
}

// An empty string stands for "no node" or "no program state". An EXPECT_NE against a shader name
// therefore also passes for a node that has no program at all.
std::string ProgramOf(const engine::Node* node) {
    return node && node->getGLProgramState() ? node->getGLProgramState()->getProgramName() : std::string();
}

// The sample world with the animation atlas, a running scene for tiles to act in, and the audio
// manager recording what the tiles play.
class TileLooks : public ::testing::Test {
protected:
    // The audio manager comes first, so it is in place before any tile exists. Its recorder writes
    // into mvPlayed through the address passed here, which is why that vector has to outlive the
    // manager.
    TileLooks() {
        AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&mvPlayed), 1.f, 1.f);
        mpWorld = std::make_unique<SampleWorld>();
        // The animation and shine frames are added on top of what the sample world loads, before
        // any test can build a tile that asks for them.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/Animations_Puzzles.plist");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/Animations_Shine.plist");
        mpScene = engine::Scene::create();
        mpWorld->Harness().runScene(mpScene);
    }
    // Teardown order matters: the world goes while the audio manager is still there, then the
    // manager that writes into mvPlayed. Clearing mpInstance keeps one test's season out of the
    // next.
    ~TileLooks() override {
        mpWorld.reset();
        AudioManager::Cleanup();
        TimeFlowBar::mpInstance = nullptr;
    }
    // Puts a tile of the given kind into the running scene, so its actions advance when the
    // harness steps. Returns null, with nothing added, when the world has no such tile; most
    // callers use the result unchecked because their kinds are known to exist.
    Puzzle* Place(PUZZLE_ID id, float x = 200.f, float y = 200.f) {
        Puzzle* tile = mpWorld->Tile(id);
        if (!tile) return nullptr;
        tile->setPosition(Vec2(x, y));
        mpScene->addChild(tile);
        return tile;
    }
    testsupport::EngineHarness& Harness() { return mpWorld->Harness(); }
    // Counts the recorded entries that start with "sound " plus the prefix. As it matches
    // prefixes, asking for "sfx_15" would count "sfx_150" as well.
    size_t Played(const std::string& prefix) const {
        const std::string wanted = "sound " + prefix;
        return static_cast<size_t>(std::count_if(mvPlayed.begin(), mvPlayed.end(), [&](const std::string& entry) {
            return entry.compare(0, wanted.size(), wanted) == 0;
        }));
    }

    // Declared ahead of the other members, so it is built before the constructor body takes its
    // address and is destroyed after them.
    std::vector<std::string> mvPlayed;
    std::unique_ptr<SampleWorld> mpWorld;
    engine::Scene* mpScene = nullptr;
};

// A low-performance device for the life of the object.
class LowPerformanceDevice {
public:
    // Works by scope: tiles built or refreshed before this object is declared see the ordinary
    // device, later ones the slow one. The destructor drops the whole Settings singleton, not just
    // the level.
    LowPerformanceDevice() { Settings::Create()->miPerformanceLevel = 2; }
    ~LowPerformanceDevice() { Settings::Cleanup(); }
};

// ---- image --------------------------------------------------------------------------------------

TEST_F(TileLooks, SeasonalNames) {
    // Has to run before the bar below is declared, since the bar installs itself on construction.
    EXPECT_EQ(Puzzle::GetPngNameForCurrentSeason("wheat.png", false), "wheat.png") << "no bar";
    SeasonBar bar(3);
    // The base is cut at the first dot, then "_", the season and ".png" are added. With season 3,
    // "wheat.small.png" gives "wheat" and so "wheat_3.png". If that frame is missing and the kind
    // is not animated, the name comes back unchanged.
    struct Case {
        const char* name;
        bool animated;
        const char* expected;
    };
    const Case cases[] = {
        {"wheat.png", false, "wheat_3.png"},  // the season's frame exists
        {"berry.png", false, "berry.png"},    // it does not
        {"berry.png", true, "berry_3.png"},   // animated kinds take it regardless
        {"wheat", false, "wheat_3.png"},      // no dot: the whole name is the base
        {"wheat.small.png", false, "wheat_3.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Puzzle::GetPngNameForCurrentSeason(c.name, c.animated), c.expected);
    }
    // A seasonal kind shows the season's frame; others keep their own.
    bar.miSeason = 2;
    // The season is changed before the tile is placed because the frame is chosen while the tile
    // is being built.
    EXPECT_TRUE(Shows(Place(1)->GetImage(), "wheat_2.png"));
    EXPECT_TRUE(Shows(Place(2)->GetImage(), "grass.png"));
}

TEST_F(TileLooks, RepresentationKeepsPlacementAcrossSpriteAndAnimation) {
    Puzzle* tile = Place(1);
    // Every property gets a distinct, non-default value, so one that is dropped or mixed up with
    // another during the swap shows in the checks.
    engine::Node* old = tile->GetImage();
    old->setLocalZOrder(7);
    old->setTag(9);
    old->setPosition(Vec2(33.f, 44.f));
    old->setAnchorPoint(Vec2(0.2f, 0.3f));
    old->setScale(0.6f);
    auto expectPlacement = [](engine::Node* image) {
        EXPECT_EQ(image->getLocalZOrder(), 7);
        EXPECT_EQ(image->getTag(), 9);
        EXPECT_EQ(image->getPosition(), Vec2(33.f, 44.f));
        EXPECT_EQ(image->getAnchorPoint(), Vec2(0.2f, 0.3f));
        EXPECT_FLOAT_EQ(image->getScaleX(), 0.6f);
    };

    // The image node is replaced, not altered, so "old" must not be used from here on.
    tile->ChangeGraphicalRepresentationToAnimation("dolphin_05.png");
    auto* animation = dynamic_cast<AnimationNode*>(tile->GetImage());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getParent(), tile->GetImageHolder());
    // The tag was copied to the new node. Finding any other node under tag 9 would mean the old
    // image had stayed in the holder.
    EXPECT_EQ(tile->GetImageHolder()->getChildByTag(9), animation) << "the old image is gone";
    expectPlacement(animation);

    tile->ChangeGraphicalRepresentationToSprite("berry.png");
    EXPECT_TRUE(Shows(tile->GetImage(), "berry.png"));
    expectPlacement(tile->GetImage());

    // No such animation: the sprite instead; no such frame either: a valid empty image, one log line.
    testsupport::LogCapture log;
    // A failed request for an animation must leave the tile with a usable sprite, here the one it
    // already showed.
    tile->ChangeGraphicalRepresentationToAnimation("no_such_tile.png");
    EXPECT_TRUE(Shows(tile->GetImage(), "berry.png"));
    // Back to an animation first, so that the failing sprite request below really has to build a
    // new Sprite and cannot pass by leaving the earlier one in place.
    tile->ChangeGraphicalRepresentationToAnimation("dolphin_05.png");
    tile->ChangeGraphicalRepresentationToSprite("no_such_tile.png");
    ASSERT_NE(dynamic_cast<Sprite*>(tile->GetImage()), nullptr);
    // Even the empty fallback image must take over the placement; otherwise a later, successful
    // change would inherit the wrong one.
    expectPlacement(tile->GetImage());
    // The capture covers both failing requests, and the name may turn up once in total.
    EXPECT_EQ(log.count("no_such_tile.png"), 1u) << log.all();
    Harness().step();
}

TEST_F(TileLooks, DarkOutlineIsASilhouetteUnderTheColouredSprite) {
    Puzzle* tile = Place(12);
    // For an outlined kind GetImage() is the silhouette, and the coloured picture is its child
    // under kOutlinedImageTag. Code that wants to tint or shade the visible picture has to go to
    // the child.
    auto* silhouette = dynamic_cast<Sprite*>(tile->GetImage());
    ASSERT_NE(silhouette, nullptr);
    EXPECT_TRUE(Shows(silhouette, "stone_2.png"));
    EXPECT_EQ(ProgramOf(silhouette), "ShapeShader");
    EXPECT_EQ(silhouette->getColor(), engine::Color3B(0, 0, 0));
    // Opacity 40 of 255 is about 16 percent black. The child is checked for 255 further down
    // because the parent's faint opacity must not pass on to it.
    EXPECT_EQ(silhouette->getOpacity(), 40);
    auto* top = dynamic_cast<Sprite*>(silhouette->getChildByTag(Puzzle::kOutlinedImageTag));
    ASSERT_NE(top, nullptr);
    // Slightly smaller than its parent, the coloured sprite leaves a thin rim of the silhouette
    // bare, and that rim is the outline.
    EXPECT_FLOAT_EQ(top->getScale(), 0.95f);
    EXPECT_EQ(top->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(top->getOpacity(), 255);
    EXPECT_EQ(top->getPosition(), Vec2(40.f, 40.f));
    // The bands dim the coloured sprite; the silhouette keeps its shape program.
    tile->PlaceInNonSelectableZOrder();
    EXPECT_EQ(ProgramOf(top), "OverlayPuzzleShader");
    tile->PlaceInSelectableZOrder();
    EXPECT_EQ(ProgramOf(silhouette), "ShapeShader");
    // The normal program's name is not pinned down; what counts is that the dimming shader is
    // gone.
    EXPECT_NE(ProgramOf(top), "OverlayPuzzleShader");
    // A plain kind: white, full opacity, default program.
    Puzzle* plain = Place(6);
    EXPECT_EQ(plain->GetImage()->getOpacity(), 255);
    // Without an outline the image has no tagged child, so callers must be ready for a null from
    // this lookup.
    EXPECT_EQ(plain->GetImage()->getChildByTag(Puzzle::kOutlinedImageTag), nullptr);
    // Rebuilt as another outlined kind, the same sprite gets the new picture on its silhouette.
    tile->ChangeType(13);
    EXPECT_TRUE(Shows(tile->GetImage(), "clay_2.png"));
    // Silhouette and child hold the frame separately. Updating one alone would leave an outline in
    // the shape of the former kind.
    EXPECT_TRUE(Shows(tile->GetImage()->getChildByTag(Puzzle::kOutlinedImageTag), "clay_2.png"));
    // The rebuild must not reset the silhouette to full opacity, which would turn the rim solid
    // black.
    EXPECT_EQ(tile->GetImage()->getOpacity(), 40);
}

// ---- sections -----------------------------------------------------------------------------------

TEST_F(TileLooks, SectionsByAnimationMode) {
    // Mode 1: "01" looped, started at a random point of its first second.
    srand48(77);
    // Will hold the first draw after seeding, scaled to the range from 0 up to but not including
    // 1: lrand48 yields values below 2^31, the divisor.
    double r = 0.;
    // The random draws the tile makes before the section's: none for a crystal.
    r = static_cast<double>(lrand48()) / 2147483648.0;
    // Seeding again rewinds the generator, so the tile's first draw equals r. A further random
    // draw added to the tile's construction ahead of the section start would shift the sequence
    // and fail the frame check.
    srand48(77);
    Puzzle* crystal = Place(10);
    auto* loop = dynamic_cast<AnimationNode*>(crystal->GetImage());
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->getCurrentSectionName(), "01");
    EXPECT_TRUE(loop->isLooping());
    // The section runs at 24 frames a second, so r = 0.5 starts at frame 12. As r stays below 1,
    // the result lies between 0 and 23.
    EXPECT_EQ(loop->getCurrentFrameIndex(), static_cast<int>(std::floor(r * 24.0)) % 24);

    // Mode 2: "02" once, then "03" every 10 to 20 s, rescheduled at its end.
    Puzzle* wolf = Place(35);
    auto* idle = dynamic_cast<AnimationNode*>(wolf->GetImage());
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->getCurrentSectionName(), "02");
    EXPECT_FALSE(idle->isLooping());
    // The waiting time is an action on the image node itself, so it goes when the node is replaced
    // and can be found or stopped by its tag.
    ASSERT_NE(idle->getActionByTag(Puzzle::kPeriodicAnimationActionTag), nullptr);
    std::vector<std::string> ended;
    // Other sections may end here too, which is why the counts below look for "03" alone.
    idle->setSectionEndCallback([&ended](AnimationNode*, const std::string& section) { ended.push_back(section); });
    Harness().runFor(9.9f);
    EXPECT_EQ(std::count(ended.begin(), ended.end(), "03"), 0) << "not before 10 s";
    // 9.9 + 11.2 makes 21.1 s. Even the latest start, at 20 s, leaves 1.1 s for the section to
    // reach its end and be counted.
    Harness().runFor(11.2f);
    EXPECT_EQ(std::count(ended.begin(), ended.end(), "03"), 1);
    EXPECT_NE(idle->getActionByTag(Puzzle::kPeriodicAnimationActionTag), nullptr) << "scheduled again";

    // Mode 0 on an animation (a turned direction image): "02" once.
    Puzzle* dolphin = Place(25);
    // Turning swaps the dolphin's sprite for an animation while its kind keeps mode 0, which is
    // how a mode 0 animation comes about here.
    dolphin->GetDirectionComponent()->TurnTowardDirection(kDirectionRight);
    auto* turned = dynamic_cast<AnimationNode*>(dolphin->GetImage());
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->getCurrentSectionName(), "02");
    EXPECT_FALSE(turned->isLooping());
    // Mode 0 leaves no timer behind, so the image rests after "02".
    EXPECT_EQ(turned->getActionByTag(Puzzle::kPeriodicAnimationActionTag), nullptr);
}

TEST_F(TileLooks, MoveSectionsOnlyWhereTheAnimationHasThem) {
    Puzzle* wolf = Place(35);
    auto* animation = dynamic_cast<AnimationNode*>(wolf->GetImage());
    ASSERT_NE(animation, nullptr);
    wolf->PlayMoveAnimation();
    EXPECT_EQ(animation->getCurrentSectionName(), "move");
    // A periodic "03" that came due in mid-move would cut the move section short, so its timer is
    // taken off first.
    EXPECT_EQ(animation->getActionByTag(Puzzle::kPeriodicAnimationActionTag), nullptr) << "periodic stopped";
    // Long enough for "move" to end, after which the tile itself goes back to the sections of its
    // mode and sets a new timer.
    Harness().runFor(0.6f);
    EXPECT_EQ(animation->getCurrentSectionName(), "02") << "back to its own sections";
    EXPECT_NE(animation->getActionByTag(Puzzle::kPeriodicAnimationActionTag), nullptr);

    // A baseline: the move section alone must not have played the arrival sound.
    EXPECT_EQ(Played("sfx_150"), 0u);
    wolf->PlayMoveFinishedAnimation();
    EXPECT_EQ(animation->getCurrentSectionName(), "04");
    EXPECT_EQ(Played("sfx_150"), 1u);

    // The crystal has "move" but no "04"; a sprite kind has neither.
    Puzzle* crystal = Place(10);
    auto* loop = dynamic_cast<AnimationNode*>(crystal->GetImage());
    // With no "04" in the animation the call has to be harmless: the loop goes on, and the total
    // at the end shows that no sound was played either.
    crystal->PlayMoveFinishedAnimation();
    EXPECT_EQ(loop->getCurrentSectionName(), "01");
    crystal->PlayMoveAnimation();
    EXPECT_EQ(loop->getCurrentSectionName(), "move");
    Harness().runFor(0.6f);
    EXPECT_EQ(loop->getCurrentSectionName(), "01");
    EXPECT_TRUE(loop->isLooping());
    Puzzle* plain = Place(1);
    engine::Node* image = plain->GetImage();
    plain->PlayMoveAnimation();
    plain->PlayMoveFinishedAnimation();
    // The same pointer proves that a sprite kind was not turned into an animation on the way.
    EXPECT_EQ(plain->GetImage(), image);
    // Still 1 from the wolf, so neither the crystal nor the sprite kind added a sound.
    EXPECT_EQ(Played("sfx_150"), 1u);
}

TEST_F(TileLooks, OreShineShowsAfterItsDelayAndGoes) {
    Puzzle* ore = Place(14);
    ore->Glitter(0.5f);
    // The shine hangs on the tile itself, not on its image. It is added at once but kept hidden
    // until the delay has run out.
    auto* shine = dynamic_cast<AnimationNode*>(ore->getChildByTag(Puzzle::BLIK_TAG));
    ASSERT_NE(shine, nullptr);
    EXPECT_TRUE(shine->isLoaded());
    EXPECT_EQ(shine->getLocalZOrder(), 2);
    EXPECT_FALSE(shine->isVisible());
    // Just past the 0.5 s delay, while the section is still playing.
    Harness().runFor(0.55f);
    EXPECT_TRUE(shine->isVisible());
    EXPECT_EQ(shine->getCurrentSectionName(), "01");
    Harness().runFor(1.f);
    // The shine removes itself when done, so the "shine" pointer is dead here and the tile is
    // asked by tag instead.
    EXPECT_EQ(ore->getChildByTag(Puzzle::BLIK_TAG), nullptr);
    Puzzle* field = Place(1);
    field->Glitter(0.f);
    EXPECT_EQ(field->getChildByTag(Puzzle::BLIK_TAG), nullptr) << "only the six ores shine";
}

// Each ore shines with its own animation; the kinds just outside the ores do not shine.
TEST_F(TileLooks, EachOreShinesWithItsOwnAnimation) {
    const std::pair<PUZZLE_ID, const char*> ores[] = {{14, "diamond"}, {15, "crystal"}, {16, "iron"},
                                                      {17, "silver"},  {18, "gold"},    {19, "beryl"}};
    for (const auto& [id, name] : ores) {
        SCOPED_TRACE(id);
        Puzzle* ore = Place(id);
        ore->Glitter(0.f);
        auto* shine = dynamic_cast<AnimationNode*>(ore->getChildByTag(Puzzle::BLIK_TAG));
        ASSERT_NE(shine, nullptr);
        EXPECT_TRUE(shine->isLoaded());
        const std::string file = shine->getFilePath();
        const std::string wanted = std::string("Animations/") + name + "_shine.sam";
        // Guards the substr below: both sizes are unsigned, so a path shorter than the wanted tail
        // would wrap round to a huge offset.
        ASSERT_GE(file.size(), wanted.size());
        // Only the tail is compared, so any folder in front of "Animations/" does not matter.
        EXPECT_EQ(file.substr(file.size() - wanted.size()), wanted);
    }
    for (PUZZLE_ID id : {13, 20}) {
        Puzzle* other = Place(id);
        // The sample world need not have a tile for both neighbours, so a missing one is skipped.
        if (!other) continue;
        other->Glitter(0.f);
        EXPECT_EQ(other->getChildByTag(Puzzle::BLIK_TAG), nullptr) << id;
    }
}

TEST_F(TileLooks, ChangeTypeRebuildsTheLook) {
    // Stone to gas: the gas frame, its pulse, its shadow and no light while inactive.
    Puzzle* tile = Place(6);
    tile->ChangeType(36);
    EXPECT_TRUE(Shows(tile->GetImage(), "mine_puzzle_gas.png"));
    EXPECT_NE(tile->GetImage()->getActionByTag(Puzzle::kGasPulseActionTag), nullptr);
    EXPECT_NE(tile->GetSpecialBackgroundHolder()->getChildByTag(36), nullptr);
    EXPECT_EQ(tile->GetOwnLight(), nullptr);
    ASSERT_NE(tile->GetEarthBackground(), nullptr);
    tile->SetIsActive(true);
    // Gives the pulse and the shake time to move the image off its resting scale and position.
    // Without it the checks for scale 1 and (50, 50) would prove nothing.
    Harness().runFor(0.3f);
    // Active gas to a looping crystal: an animation, no pulse or shake left, whole and in place,
    // the shadow gone, the crystal's light on.
    tile->ChangeType(10);
    auto* animation = dynamic_cast<AnimationNode*>(tile->GetImage());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getCurrentSectionName(), "01");
    EXPECT_EQ(animation->getActionByTag(Puzzle::kGasPulseActionTag), nullptr);
    EXPECT_EQ(animation->getActionByTag(Puzzle::kGasShakeActionTag), nullptr);
    // A change of representation carries the placement over, so a scale caught in mid-pulse or an
    // offset caught in mid-shake would be inherited unless the gas look is undone before the swap.
    EXPECT_FLOAT_EQ(animation->getScaleX(), 1.f);
    EXPECT_EQ(animation->getPosition(), Vec2(50.f, 50.f));
    EXPECT_EQ(tile->GetSpecialBackgroundHolder()->getChildrenCount(), 0u);
    EXPECT_NE(tile->GetOwnLight(), nullptr);
    // The tile was active as gas; the new kind must start out inactive.
    EXPECT_FALSE(tile->IsActive());
    // Crystal to a plain sprite kind: a sprite again, in the animation's place, standing on the cell's bottom.
    tile->ChangeType(7);
    EXPECT_TRUE(Shows(tile->GetImage(), "clay.png"));
    // The resting place depends on the new kind: the crystal stood at (50, 50), a plain sprite at
    // (50, 40). It has to be set anew, not carried over.
    EXPECT_EQ(tile->GetImage()->getPosition(), Vec2(50.f, 40.f));
    EXPECT_EQ(tile->GetImage()->getLocalZOrder(), 1);
    EXPECT_EQ(tile->GetOwnLight(), nullptr);
    Harness().step();
}

// ---- decorations --------------------------------------------------------------------------------

TEST_F(TileLooks, EarthAndSpecialBackgrounds) {
    Puzzle* stone = Place(6);
    engine::Node* earth = stone->GetEarthBackground();
    ASSERT_NE(earth, nullptr);
    EXPECT_TRUE(Shows(earth, "mine_earth3.png"));
    // Drawing order from the back: earth at -2, the special background at -1, then the image.
    EXPECT_EQ(earth->getLocalZOrder(), -2);
    EXPECT_EQ(earth->getPosition(), Vec2(50.f, 50.f));
    ASSERT_NE(stone->GetSpecialBackgroundHolder(), nullptr);
    // The holder exists even with nothing in it, so "no special background" means an empty holder
    // here, not a null one.
    EXPECT_EQ(stone->GetSpecialBackgroundHolder()->getChildrenCount(), 0u);
    EXPECT_EQ(Place(1)->GetEarthBackground(), nullptr) << "field kinds stand on no earth";

    Puzzle* gas = Place(36);
    ASSERT_NE(gas->GetSpecialBackgroundHolder(), nullptr);
    EXPECT_EQ(gas->GetSpecialBackgroundHolder()->getLocalZOrder(), -1);
    // The background is tagged with the kind's number, which is how a repeated call can tell that
    // it is already there.
    EXPECT_TRUE(Shows(gas->GetSpecialBackgroundHolder()->getChildByTag(36), "methane_shadow.png"));
    gas->AddBackground();
    EXPECT_EQ(gas->GetSpecialBackgroundHolder()->getChildrenCount(), 1u) << "added once";
    Puzzle* whirl = Place(81);
    whirl->AddSpecialBackground(0);
    EXPECT_TRUE(Shows(whirl->GetSpecialBackgroundHolder()->getChildByTag(81), "mine_puzzle_mole_background.png"));
    whirl->RemoveSpecialBackground();
    // Removal drops the holder along with its content, so callers must expect null afterwards.
    EXPECT_EQ(whirl->GetSpecialBackgroundHolder(), nullptr);

    // The chain head knocks the earth off in a burst above the tile; back to normal it returns.
    size_t before = mpScene->getChildrenCount();
    stone->SetTouchState(kTouchStateChainHead);
    EXPECT_EQ(stone->GetEarthBackground(), nullptr);
    // Asserted before the next line, which takes the scene's last child to be the burst.
    ASSERT_EQ(mpScene->getChildrenCount(), before + 1);
    engine::Node* burst = mpScene->getChildren().back();
    EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(burst), nullptr);
    EXPECT_EQ(burst->getLocalZOrder(), 111);
    // A tile's position is the middle of its bottom edge, so (200, 250) is the centre of the
    // 100-point cell placed at (200, 200).
    EXPECT_EQ(burst->getPosition(), Vec2(200.f, 250.f));
    stone->SetTouchState(kTouchStateNormal);
    ASSERT_NE(stone->GetEarthBackground(), nullptr);
    // The returned earth is a new node, and shading must reach it like the first one.
    stone->ForceBackgroundShading(true);
    EXPECT_EQ(ProgramOf(stone->GetEarthBackground()), "OverlayPuzzleShader");
    stone->ForceBackgroundShading(false);
    EXPECT_NE(ProgramOf(stone->GetEarthBackground()), "OverlayPuzzleShader");
    // A tool's target loses both, without a burst.
    before = mpScene->getChildrenCount();
    // Both backgrounds exist just before this, the earth having come back with the normal state,
    // so the null checks below test the removal itself.
    stone->SetTouchState(kTouchStateToolTarget);
    EXPECT_EQ(stone->GetEarthBackground(), nullptr);
    EXPECT_EQ(stone->GetSpecialBackgroundHolder(), nullptr);
    EXPECT_EQ(mpScene->getChildrenCount(), before);
}

TEST_F(TileLooks, SpecialParticlesOfMorphersAndLava) {
    Puzzle* morpher = Place(254);
    ASSERT_NE(morpher->GetSpecialParticles(), nullptr);
    // The particles hang on the image, not the tile, so they move with it and are lost when it is
    // replaced.
    EXPECT_EQ(morpher->GetSpecialParticles()->getParent(), morpher->GetImage());
    Puzzle* lava = Place(264);
    lava->AddSpecialParticles();
    ASSERT_NE(lava->GetSpecialParticles(), nullptr);
    EXPECT_FLOAT_EQ(lava->GetSpecialParticles()->getStartSize(), 23.f);
    lava->AddSpecialParticles();
    EXPECT_EQ(lava->GetImage()->getChildrenCount(), 1u) << "the old system is replaced";
    Puzzle* stone = Place(6);
    EXPECT_EQ(stone->GetSpecialParticles(), nullptr);
    // Changing kind drops them.
    morpher->ChangeType(6);
    EXPECT_EQ(morpher->GetSpecialParticles(), nullptr);

    LowPerformanceDevice low;
    EXPECT_EQ(Place(254)->GetSpecialParticles(), nullptr);
    // The lava still has its system from before the level changed. The call must take that one
    // away and then add none, so a refresh also strips what an earlier setting allowed.
    lava->AddSpecialParticles();
    EXPECT_EQ(lava->GetSpecialParticles(), nullptr);
}

TEST_F(TileLooks, CounterAndPowerBadges) {
    Puzzle* rat = Place(34);
    auto* counter = dynamic_cast<AnimationNode*>(rat->GetCounterBadge());
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->isLoaded());
    EXPECT_FLOAT_EQ(counter->getScale(), 0.8f);
    EXPECT_EQ(counter->getLocalZOrder(), 5);
    EXPECT_EQ(counter->getPosition(), Vec2(100.f - 16.f, 16.f)) << "bottom-right of the cell";
    // The badge is made with the tile but stays hidden until a counter is shown.
    EXPECT_FALSE(counter->isVisible());
    rat->SetIsActive(true);
    rat->SetCounter(3);
    EXPECT_TRUE(counter->isVisible());
    // Sections are named after the number on show.
    EXPECT_EQ(counter->getCurrentSectionName(), "3");
    rat->DecreaseCounter();
    // The falling section takes its name from the old value: going from 3 to 2 plays "3_down".
    EXPECT_EQ(counter->getCurrentSectionName(), "3_down");

    // Set up before the pirate is placed, because its power badge, label included, is built
    // together with the tile.
    LocalisationManager::Create();
    Puzzle* pirate = Place(251);
    engine::Node* power = pirate->GetPowerBadge();
    ASSERT_NE(power, nullptr) << "a pirate starts with its power";
    EXPECT_EQ(power->getLocalZOrder(), 10);
    EXPECT_EQ(power->getPosition(), Vec2(0.f, 0.f));
    pirate->SetPower(3);
    // Later changes rewrite the label in the existing badge, so a second one can't pile up on the
    // tile.
    EXPECT_EQ(pirate->GetPowerBadge(), power) << "made once";
    auto* label = dynamic_cast<engine::Label*>(power->getChildByTag(Puzzle::kPowerLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "3");
    pirate->SetPower(0);
    // Zero power removes the badge, so the getter's null also means "no power".
    EXPECT_EQ(pirate->GetPowerBadge(), nullptr);
    EXPECT_EQ(pirate->GetImageHolder()->getChildrenCount(), 2u) << "image and counter badge";
    LocalisationManager::Cleanup();
}

TEST_F(TileLooks, BushCoverAndReveal) {
    Puzzle* tile = Place(2);
    tile->ChangeFromBushToPuzzle();
    EXPECT_FALSE(tile->mbJustRevealed) << "not behind a bush";
    // The second call must find the tile already covered and do nothing; the child count below
    // would show a second bush.
    tile->HidePuzzleBehindUnlockBush();
    tile->HidePuzzleBehindUnlockBush();
    ASSERT_NE(tile->GetBush(), nullptr);
    EXPECT_TRUE(Shows(tile->GetBush(), "bushes.png"));
    EXPECT_EQ(tile->GetBush()->getLocalZOrder(), tile->GetImage()->getLocalZOrder());
    EXPECT_EQ(tile->GetImageHolder()->getChildrenCount(), 3u) << "one bush";
    // The image is hidden, not removed, so the reveal can bring back the same node.
    EXPECT_FALSE(tile->GetImage()->isVisible());

    tile->ChangeFromBushToPuzzle();
    // Both flags flip at once, before the reveal has been played, so game code need not wait for
    // the picture.
    EXPECT_FALSE(tile->mbBushHidden);
    EXPECT_TRUE(tile->mbJustRevealed);
    EXPECT_TRUE(tile->GetImage()->isVisible());
    // Visible but at scale zero, ready to grow once the bush is out of the way.
    EXPECT_FLOAT_EQ(tile->GetImage()->getScale(), 0.f);
    // The reveal has two phases in a row, bush out and then image in, and each fits within 0.16 s.
    Harness().runFor(0.16f);
    EXPECT_FALSE(tile->GetBush()->isVisible());
    EXPECT_FLOAT_EQ(tile->GetImage()->getScale(), 0.f) << "the image waits for the bush";
    Harness().runFor(0.16f);
    EXPECT_FLOAT_EQ(tile->GetImage()->getScale(), 1.f);
    // Hidden again: the same bush, whole.
    tile->HidePuzzleBehindUnlockBush();
    // The bush was merely hidden after the reveal, so covering the tile again must restore both
    // its visibility and its scale.
    EXPECT_TRUE(tile->GetBush()->isVisible());
    EXPECT_FLOAT_EQ(tile->GetBush()->getScale(), 1.f);
}

TEST_F(TileLooks, GasLookAndLight) {
    Puzzle* gas = Place(36);
    engine::Node* image = gas->GetImage();
    EXPECT_TRUE(Shows(image, "mine_puzzle_gas.png"));
    EXPECT_EQ(gas->GetOwnLight(), nullptr) << "inactive gas does not shine";
    ASSERT_NE(image->getActionByTag(Puzzle::kGasPulseActionTag), nullptr);

    gas->SetIsActive(true);
    EXPECT_TRUE(Shows(gas->GetImage(), "mine_puzzle_gasx.png"));
    // The frame is changed inside the same node. The pulse is an action on that node, and
    // replacing it would end the pulse.
    EXPECT_EQ(gas->GetImage(), image) << "the pulse keeps its node";
    EXPECT_NE(image->getActionByTag(Puzzle::kGasShakeActionTag), nullptr);
    ASSERT_NE(gas->GetOwnLight(), nullptr);
    // The shake stays within its two-point square.
    for (int i = 0; i < 20; ++i) {
        Harness().step();
        EXPECT_LE(std::fabs(image->getPositionX() - 50.f), 4.01f);
        EXPECT_LE(std::fabs(image->getPositionY() - 50.f), 4.01f);
    }
    gas->SetIsActive(false);
    EXPECT_TRUE(Shows(image, "mine_puzzle_gas.png"));
    EXPECT_EQ(image->getActionByTag(Puzzle::kGasShakeActionTag), nullptr);
    // Stopping the shake has to put the image back by hand; an action stopped halfway leaves the
    // node wherever it was.
    EXPECT_EQ(image->getPosition(), Vec2(50.f, 50.f));
    EXPECT_EQ(gas->GetOwnLight(), nullptr);

    // The pulse: 0.87 and back over two seconds, forever.
    float low = 2.f, high = 0.f;
    for (int i = 0; i < 240; ++i) {
        Harness().step();
        // The starting values, 2 and 0, lie outside the pulse, so the first frame replaces both.
        low = std::min(low, image->getScaleX());
        high = std::max(high, image->getScaleX());
    }
    EXPECT_NEAR(low, 0.87f, 0.002f);
    EXPECT_NEAR(high, 1.f, 0.002f);
    // Tighter than the check above: the scale may dip below 0.87 by no more than rounding error.
    EXPECT_GE(low, 0.87f - 1e-4f);

    LowPerformanceDevice device;
    gas->SetIsActive(true);
    // Activating normally switches the light on, so a null here comes from the performance level.
    EXPECT_EQ(gas->GetOwnLight(), nullptr) << "no lights on a low-performance device";
    EXPECT_EQ(Place(10)->GetOwnLight(), nullptr);
}

// ---- lights -------------------------------------------------------------------------------------

TEST(LightSourceBrightness, IsClamped) {
    // Pairs of input and expected result; the range is 0 to 1.5 with both ends allowed.
    const float cases[][2] = {{2.f, 1.5f}, {-1.f, 0.f}, {0.7f, 0.7f}, {1.5f, 1.5f}};
    for (const auto& c : cases) {
        LightSource light;
        light.SetBrightness(c[0]);
        EXPECT_FLOAT_EQ(light.GetBrightness(), c[1]) << c[0];
    }
    // The constructor must clamp as well, not just the setter.
    EXPECT_FLOAT_EQ(LightSource(1.f, 1.f, 1.f, 1.f, 9.f).GetBrightness(), 1.5f);
}

TEST_F(TileLooks, LightsFallingOnATile) {
    Puzzle* tile = Place(1);
    // Sized once and not grown afterwards: the tile holds pointers to the elements, and a
    // reallocation would leave them dangling.
    std::vector<LightSource> lights(11);
    for (LightSource& light : lights) tile->AddLightSource(&light);
    // A tile takes ten lights at most. The eleventh is dropped and does not push out an older one.
    ASSERT_EQ(tile->GetLightSources().size(), 10u);
    EXPECT_EQ(std::count(tile->GetLightSources().begin(), tile->GetLightSources().end(), &lights[10]), 0);
    // Makes room first, so that the repeat below is turned away for being a repeat and not because
    // the list is full.
    tile->RemoveLightSource(&lights[3]);
    tile->AddLightSource(&lights[0]);
    EXPECT_EQ(tile->GetLightSources().size(), 9u) << "a repeat is ignored";
    tile->AddLightSource(&lights[10]);
    // There is room again, so the light refused earlier now goes to the end of the list.
    EXPECT_EQ(tile->GetLightSources().back(), &lights[10]);
    tile->ClearLightSources();
    EXPECT_TRUE(tile->GetLightSources().empty());
}

TEST_F(TileLooks, OwnLightFollowsTheTileAndItsKindsRule) {
    // Colour from the kind's light row; placed where the tile is in the world.
    Puzzle* crystal = Place(10, 300.f, 120.f);
    LightSource* light = crystal->GetOwnLight();
    ASSERT_NE(light, nullptr);
    EXPECT_NEAR(light->mfRed, 120.f / 255.f, 1e-5f);
    EXPECT_NEAR(light->mfBlue, 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(light->GetBrightness(), 1.f);
    // The light takes up the tile's position during update(), so the coordinates are checked after
    // one.
    crystal->update(0.1f);
    EXPECT_FLOAT_EQ(light->GetX(), 300.f);
    EXPECT_FLOAT_EQ(light->GetY(), 120.f);
    EXPECT_FLOAT_EQ(crystal->GetLightTime(), 0.1f);
    EXPECT_EQ(Place(1)->GetOwnLight(), nullptr) << "a kind without a light row";

    // Gas: min(1.2, s^10 + 0.2) of the image's scale s.
    Puzzle* gas = Place(36);
    gas->SetIsActive(true);
    // The pulse would otherwise set the scale itself and overwrite the values tried below.
    gas->GetImage()->stopActionByTag(Puzzle::kGasPulseActionTag);
    for (float s : {1.f, 0.95f, 0.87f}) {
        gas->GetImage()->setScale(s);
        gas->update(0.f);
        // Worked out: s = 1 gives 1.2, s = 0.95 about 0.80, s = 0.87 about 0.45. The high power
        // turns a small change in size into a clear flicker.
        EXPECT_NEAR(gas->GetOwnLight()->GetBrightness(), std::min(1.2f, std::pow(s, 10.f) + 0.2f), 1e-5f) << s;
    }

    // Morpher: rises over one 30-frame half of its loop, falls over the next.
    Puzzle* morpher = Place(254);
    auto* animation = dynamic_cast<AnimationNode*>(morpher->GetImage());
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(morpher->GetOwnLight(), nullptr);
    // Chosen to include the first and last frame of both halves, where an error of one would show.
    for (int frame : {0, 10, 29, 30, 45, 59}) {
        animation->playSection("01", true);
        // Half a frame is added so that rounding can't land on a neighbour: frame 10 becomes 10.5
        // / 24 = 0.4375 s. Playing the section anew beforehand makes the time count from zero.
        animation->update((static_cast<float>(frame) + 0.5f) / 24.f);
        ASSERT_EQ(animation->getCurrentFrameIndex(), frame);
        morpher->update(0.f);
        float k = static_cast<float>(frame % 30 + 1);
        float g = (1.f - std::cos(k / 30.f * static_cast<float>(M_PI) / 2.f)) * 1.2f;
        // Frame 29 has k = 30, so g = 1.2 and the brightness peaks at 1.5. Frame 30 has k = 1 and
        // gives about 1.498, so the halves join without a jump. Frame 59 comes down to 0.3.
        float expected = (frame / 30) % 2 == 1 ? 1.5f - g : g + 0.3f;
        EXPECT_NEAR(morpher->GetOwnLight()->GetBrightness(), expected, 1e-5f) << frame;
    }

    // Runes (level 7) and lava swing about the tile: (20 sin 2t, 20 sin t).
    for (PUZZLE_ID id : {39, 264}) {
        SCOPED_TRACE(id);
        Puzzle* swinging = Place(id, 400.f, 100.f);
        ASSERT_NE(swinging->GetOwnLight(), nullptr);
        swinging->update(0.25f);
        // The first update leaves the light on the tile: the swing uses the time from before this
        // step, which is still 0.
        EXPECT_FLOAT_EQ(swinging->GetOwnLight()->GetX(), 400.f);
        swinging->update(0.25f);
        // The second update works with t = 0.25: x is off by 20 sin 0.5, about 9.6, and y by 20
        // sin 0.25, about 4.9.
        EXPECT_NEAR(swinging->GetOwnLight()->GetX(), 400.f + 20.f * std::sin(0.5f), 1e-3f);
        EXPECT_NEAR(swinging->GetOwnLight()->GetY(), 100.f + 20.f * std::sin(0.25f), 1e-3f);
    }
}

// Every kind with a light row shines in that row's colour; the rows meant for fast devices only
// give no light on this one, and kinds without a row none at all.
TEST_F(TileLooks, EachKindsOwnLightHasItsRowsColour) {
    struct Case {
        PUZZLE_ID id;
        int red, green, blue;
    } lit[] = {{10, 120, 200, 255}, {16, 140, 220, 255},  {36, 120, 255, 90},
               {39, 255, 200, 60},  {254, 200, 120, 255}, {264, 255, 120, 40}};
    for (const Case& c : lit) {
        SCOPED_TRACE(c.id);
        Puzzle* tile = Place(c.id);
        ASSERT_NE(tile, nullptr);
        if (c.id == 36) {
            EXPECT_EQ(tile->GetOwnLight(), nullptr) << "gas lights up only when active";
            // Gas has to be activated before its row can be checked, hence the special case within
            // an otherwise uniform loop.
            tile->SetIsActive(true);
            tile->UpdateLightInfo();
        }
        LightSource* light = tile->GetOwnLight();
        ASSERT_NE(light, nullptr);
        EXPECT_NEAR(light->mfRed, c.red / 255.f, 1e-5f);
        EXPECT_NEAR(light->mfGreen, c.green / 255.f, 1e-5f);
        EXPECT_NEAR(light->mfBlue, c.blue / 255.f, 1e-5f);
    }
    // The kinds below are dark at this level only; at level 4 the rows for fast devices would
    // apply and the loop would fail. Absent settings count as level 0.
    ASSERT_NE(Settings::GetInstance() ? Settings::GetInstance()->miPerformanceLevel : 0, 4);
    for (PUZZLE_ID id : {80, 255, 1, 14, 38}) {
        Puzzle* tile = Place(id);
        ASSERT_NE(tile, nullptr) << id;
        EXPECT_EQ(tile->GetOwnLight(), nullptr) << id;
    }
}

TEST_F(TileLooks, EveryLightThatGoesIsAnnounced) {
    LightWatcher watcher;
    Puzzle* crystal = Place(10);
    LightSource* first = crystal->GetOwnLight();
    // Refreshing builds a new light even though the kind is unchanged, so the old one must be
    // announced; whoever holds its pointer has to let go.
    crystal->UpdateLightInfo();
    ASSERT_EQ(watcher.mvDestroyed.size(), 1u);
    // The light behind "first" is gone, so just the address is compared. The new light is not
    // compared with it, since an allocator may hand out the same address again.
    EXPECT_EQ(watcher.mvDestroyed[0], first);
    ASSERT_NE(crystal->GetOwnLight(), nullptr);

    // A kind without light loses it; a tile removed from play takes its light along.
    crystal->ChangeType(6);
    EXPECT_EQ(watcher.mvDestroyed.size(), 2u);
    EXPECT_EQ(crystal->GetOwnLight(), nullptr);
    // Built straight from its definition and not through the sample world's helper, so its
    // lifetime can be followed here from creation to removal.
    Puzzle* lit = Puzzle::PuzzleWithDefinition(Config::GetInstance()->GetGlobalPuzzleDefinition(16));
    ASSERT_NE(lit, nullptr);
    // Read before the removal, as the tile must not be touched after the step below.
    LightSource* own = lit->GetOwnLight();
    ASSERT_NE(own, nullptr);
    lit->retain();
    mpScene->addChild(lit);
    lit->Remove();
    Harness().step();  // the pool lets go of the tile
    ASSERT_EQ(watcher.mvDestroyed.size(), 3u);
    // Index 2, because the watcher keeps the two earlier events in its list.
    EXPECT_EQ(watcher.mvDestroyed[2], own);
}

// ---- direction images ---------------------------------------------------------------------------

TEST_F(TileLooks, DirectionImages) {
    Puzzle* dolphin = Place(25);
    NavigablePuzzleComponent* component = dolphin->GetDirectionComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetCurrentDirection(), kDirectionUp);
    EXPECT_EQ(component->GetCurrentFilename(), "dolphin_01.png");
    EXPECT_TRUE(Shows(dolphin->GetImage(), "dolphin_01.png"));
    // The component exists just for kinds with direction images, so the getter may return null.
    EXPECT_EQ(Place(24)->GetDirectionComponent(), nullptr);

    engine::Node* image = dolphin->GetImage();
    component->TurnTowardDirection(kDirectionUp);
    // Turning to the current direction must not rebuild the image, which would restart whatever it
    // is playing.
    EXPECT_EQ(dolphin->GetImage(), image) << "already facing up";
    const std::pair<Direction, const char*> turns[] = {
        {kDirectionRight, "dolphin_03.png"}, {kDirectionUpLeft, "dolphin_08.png"}, {kDirectionLeft, "dolphin_07.png"}};
    for (const auto& [direction, file] : turns) {
        // The turns follow one another on the same tile: the first goes from sprite to animation,
        // the others from one animation to the next.
        component->TurnTowardDirection(direction);
        EXPECT_EQ(component->GetCurrentDirection(), direction);
        EXPECT_EQ(component->GetCurrentFilename(), file);
        auto* animation = dynamic_cast<AnimationNode*>(dolphin->GetImage());
        ASSERT_NE(animation, nullptr);
        // The first ten characters drop the extension: "dolphin_03.png" becomes "dolphin_03", and
        // the animation of that name is expected.
        EXPECT_NE(animation->getFilePath().find(std::string(file).substr(0, 10) + ".sam"), std::string::npos);
        EXPECT_EQ(animation->getPosition(), Vec2(50.f, 40.f)) << "in the sprite's place";
    }
    // A direction without an image changes only the direction.
    image = dolphin->GetImage();
    component->TurnTowardDirection(static_cast<Direction>(9));
    EXPECT_EQ(dolphin->GetImage(), image);
    EXPECT_EQ(component->GetCurrentDirection(), 9);
    // The file name goes empty while the old picture stays, so the name can't be used to tell what
    // is on screen in this case.
    EXPECT_EQ(component->GetCurrentFilename(), "");
}

// ---- picture ------------------------------------------------------------------------------------

namespace pictures {

// Fully opaque, so a spot where nothing was drawn reads as this plain colour.
const engine::Color4B kBackdrop(90, 96, 110, 255);

// Whole-number weights adding up to 10, so white gives 2550. The result is good for comparing two
// colours, not as a value from 0 to 255.
int Luminance(const engine::Color4B& c) { return c.r * 3 + c.g * 6 + c.b; }

TEST_F(TileLooks, EveryLookOnOneSheet) {
    LocalisationManager::Create();
    // Just this node is captured, so whatever else is in the scene stays out of the picture.
    engine::Node* root = engine::Node::create();
    root->setContentSize(engine::Size(300.f, 300.f));
    mpScene->addChild(root);
    // Cell (column, row) of the 100-point grid, row 0 at the bottom.
    auto cell = [&](PUZZLE_ID id, int column, int row) {
        Puzzle* tile = mpWorld->Tile(id);
        // A tile is placed by the middle of its bottom edge, hence 50 across and nothing upwards:
        // column 1, row 2 gives (150, 200).
        tile->setPosition(Vec2(column * 100.f + 50.f, row * 100.f));
        root->addChild(tile);
        return tile;
    };
    cell(1, 0, 2);
    cell(12, 1, 2);
    cell(2, 2, 2)->HidePuzzleBehindUnlockBush();
    cell(36, 0, 1);
    cell(36, 1, 1)->SetIsActive(true);
    cell(251, 2, 1)->SetPower(3);
    Puzzle* rat = cell(34, 0, 0);
    // Activated before the counter is set, the order in which the badge is known to become
    // visible.
    rat->SetIsActive(true);
    rat->SetCounter(3);
    cell(6, 1, 0);
    cell(81, 2, 0)->AddSpecialBackground(0);
    // Lets the images and badges settle. The gas goes on pulsing, so its cells are sampled in the
    // middle, where the size makes no difference.
    Harness().runFor(1.f);

    auto picture = testsupport::screenshotNode(root, 300, 300, "board_tile_looks", kBackdrop);
    // Takes a point within a cell, counted from its lower left corner: at(2, 1, 5, 35) reads pixel
    // (205, 135).
    auto at = [&](int column, int row, int x, int y) { return picture->readPixel(column * 100 + x, row * 100 + y); };

    EXPECT_TRUE(testsupport::showsFrame(at(0, 2, 50, 40), "wheat.png"));
    // The outlined ore stands on earth: its silhouette's ring is the earth darkened by black at
    // opacity 40, around the coloured sprite.
    engine::Color4B earth = at(1, 2, 5, 20);
    // Makes sure the reference pixel really is bare earth, since every ring comparison below is
    // measured against it.
    EXPECT_TRUE(testsupport::showsFrame(earth, "mine_earth3.png"));
    // The ring follows the ore's outline (looked at below the ore's mark). Both edges are soft and
    // meet, so within eight pixels of where the earth first darkens the ring's darkness is seen
    // give or take the blend of the two edges.
    int ringX = 6;
    while (ringX < 50 && Luminance(at(1, 2, ringX, 20)) >= Luminance(earth)) ++ringX;
    // The scan gives up at 50, the middle of the cell, so without any darker pixel this holds the
    // colour found there.
    engine::Color4B ring = at(1, 2, ringX, 20);
    // Distance from the ideal ring colour, summed over the channels. Black at opacity 40 leaves
    // 215/255 of the earth, so a channel of 200 should read 168; a perfect match gives 0.
    auto offRing = [&](const engine::Color4B& c) {
        return std::abs(c.r - earth.r * 215 / 255) + std::abs(c.g - earth.g * 215 / 255) +
               std::abs(c.b - earth.b * 215 / 255);
    };
    for (int x = ringX; x < ringX + 8; ++x)
        if (offRing(at(1, 2, x, 20)) < offRing(ring)) ring = at(1, 2, x, 20);
    // Needed beside the tolerance below, which is wide enough to accept undarkened earth where a
    // channel is low.
    EXPECT_LT(Luminance(ring), Luminance(earth));
    for (auto [shown, under] : {std::pair{ring.r, earth.r}, std::pair{ring.g, earth.g}, std::pair{ring.b, earth.b}})
        EXPECT_NEAR(shown, under * (255 - 40) / 255, 20);
    EXPECT_TRUE(testsupport::showsFrame(at(1, 2, 50, 40), "stone_2.png"));
    EXPECT_TRUE(testsupport::showsFrame(at(2, 2, 50, 50), "bushes.png"));
    EXPECT_TRUE(testsupport::showsFrame(at(0, 1, 50, 50), "mine_puzzle_gas.png"));
    EXPECT_TRUE(testsupport::showsFrame(at(1, 1, 50, 50), "mine_puzzle_gasx.png"));
    EXPECT_TRUE(testsupport::showsFrame(at(2, 1, 5, 35), "heart.png")) << "power badge at the bottom-left";
    // This point is 13 left of and 13 above the badge's centre at (84, 16), near its corner and
    // off the number.
    EXPECT_TRUE(testsupport::showsFrame(at(0, 0, 71, 29), "counter_bubble_40x40.png"))
        << "counter badge at the bottom-right";
    // High in the cell, above the stone's picture, where the earth behind it shows.
    EXPECT_TRUE(testsupport::showsFrame(at(1, 0, 50, 92), "mine_earth3.png")) << "earth around the mine tile";
    EXPECT_TRUE(testsupport::showsFrame(at(1, 0, 50, 40), "stone.png"));
    EXPECT_TRUE(testsupport::showsFrame(at(2, 0, 50, 92), "mine_puzzle_mole_background.png"));
    LocalisationManager::Cleanup();
}

}  // namespace pictures

}  // namespace
