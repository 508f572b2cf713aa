// The bonus drop: which drops can be made, the hop that stays on screen, the flight to the counter
// it feeds, the credit on arrival, and a picture of landed and flying drops.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/effects/ExperienceDrop.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "data/ResourceDefinition.h"
#include "engine/base/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "profile/Profile.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/village/VillageTestSupport.h"
#include "ui/FingerPointer.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"

namespace {

using engine::Vec2;
using villagetest::BusLog;
using villagetest::Heard;

// Puts drops on a map layer under a real top bar and bottom bar, because a collected drop flies to
// a position that one of those bars reports. Tests move a drop along with SetState and the clock,
// then read the profile, the village, the events and the recorded sounds.
class BonusDropTest : public widgettest::WidgetTest {
protected:
    BonusDropTest() {
        VRNEventManager::Create();
        mpConfig = Config::Create();
        mpConfig->LoadStaticConfigs();
        mpConfig->LoadDynamicConfigs();
        // Free workers as a resource of their own, as the full data has them.
        DataFile workers("Config/resource_def.csv", "header\n31,1,Workers,resource_hay.png,-,-,0,0,0,99,0,0,0,0,0\n",
                         CellRule::kCollapseRuns);
        // Loaded after the regular configs and before PrepareResourceMap, so resource 31 is
        // already defined when the village's resource map is made.
        mpConfig->LoadResourceDefinitions(workers);
        Profile::Create();
        // The drops' pictures are looked up by frame name, so the atlases have to be in the cache
        // before the first drop is created.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/tools.plist");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/resources.plist");
        mpVillage = mpConfig->GetVillageDefinition(1);
        mpVillage->PrepareResourceMap();
        Profile::GetInstance()->CurrentVillageDefinition = mpVillage;
        // Takes the first listed resource with an id below 31, which leaves out the free workers.
        // It stays at -1 if the village has none, and the first test asserts that this did not
        // happen.
        for (const auto& entry : mpVillage->GetResourcesQuantities())
            if (entry.first < 31 && miResource < 0) miResource = entry.first;

        win = engine::Director::getInstance()->getWinSize();
        // The map lies at order 0 and both bars at 30, so a drop that stays a child of the map is
        // drawn beneath the bars.
        mpMap = engine::LayerColor::create(engine::Color4B(40, 90, 50, 255), 2048.f, 1536.f);
        scene->addChild(mpMap, 0);
        mpTop = TopBar::create(nullptr, nullptr, kTopBarModeVillage);
        scene->addChild(mpTop, 30);
        mpBottom = BottomMenuBar::create(nullptr, nullptr, nullptr, kBottomMenuBarModeVillage);
        mpBottom->setPosition((win.width - mpBottom->getContentSize().width) / 2.f, 0.f);
        scene->addChild(mpBottom, 30);
        frame();
    }
    ~BonusDropTest() override {
        // The nodes go first, while the profile, the config and the event manager still exist, and
        // a frame is run before those are cleaned up.
        scene->removeAllChildren();
        frame();
        Profile::Cleanup();
        Config::Cleanup();
        VRNParticleGenerator::Cleanup();
        VRNEventManager::Cleanup();
    }
    BonusDrop* Drop(BonusDropType type, int count, int parameter = -1, bool label = false, Vec2 at = {300, 300}) {
        BonusDrop* drop =
            BonusDrop::create(mpVillage, new BonusDropData(type, count, at, "test", parameter, false), label);
        if (drop) {
            drop->setPosition(at);
            mpMap->addChild(drop, 5);
        }
        return drop;
    }
    // Goes through the current parent, so it stays right when a collected drop moves from the map
    // to the scene. The drop must have a parent; after it is killed there is none.
    Vec2 World(BonusDrop* drop) const { return drop->getParent()->convertToWorldSpace(drop->getPosition()); }
    size_t Played(const std::string& name) const {
        size_t n = 0;
        // Compares the whole recorded line, so other records and sounds with longer names are not
        // counted.
        for (const std::string& line : record) n += line == "sound " + name + ".aac" ? 1 : 0;
        return n;
    }

    Config* mpConfig = nullptr;
    VillageDefinition* mpVillage = nullptr;
    engine::LayerColor* mpMap = nullptr;
    TopBar* mpTop = nullptr;
    BottomMenuBar* mpBottom = nullptr;
    engine::Size win;
    int miResource = -1;
};

TEST_F(BonusDropTest, OnlyDropsWithWhatTheyNeedAreMade) {
    ASSERT_GT(miResource, 0);
    // The case with entity 66 below relies on the village not offering it, so this is checked
    // first.
    ASSERT_EQ(mpVillage->GetEntityAvailabilityCount(66), 0);
    struct Case {
        const char* name;
        BonusDropType type;
        int parameter;
        bool village;
    };
    for (const Case& c : {Case{"a resource the village lacks", kBonusDropTypeResource, 12, true},
                          Case{"a resource without a village", kBonusDropTypeResource, miResource, false},
                          Case{"an entity the village does not offer", kBonusDropTypeEntity, 66, true},
                          Case{"an unknown entity", kBonusDropTypeEntity, 99999, true},
                          Case{"a tool without a village", kBonusDropTypeEntity, 1003, false},
                          Case{"type 7", static_cast<BonusDropType>(7), -1, true},
                          Case{"type -1", static_cast<BonusDropType>(-1), -1, true}}) {
        // Removes resource 12 from the village's map so that it is really lacking there, whatever
        // the data lists.
        if (c.parameter == 12) mpVillage->mmResourcesQuantities.erase(12);
        auto* data = new BonusDropData(c.type, 1, Vec2(), "", c.parameter, false);
        EXPECT_EQ(BonusDrop::create(c.village ? mpVillage : nullptr, data, false), nullptr) << c.name;
    }
    // Types 0 to 6 are the valid ones, and 7 and -1 above lie just outside. Type 0 needs a
    // resource the village has and type 1 an entity, here tool 1003; the others take -1.
    for (int type = 0; type <= 6; ++type) {
        const int parameter = type == 0 ? miResource : type == 1 ? 1003 : -1;
        BonusDrop* drop = Drop(static_cast<BonusDropType>(type), 1, parameter);
        ASSERT_NE(drop, nullptr) << type;
        EXPECT_EQ(drop->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    }
    // Coins and runes need no village (the kingdom's drops).
    EXPECT_NE(BonusDrop::create(nullptr, new BonusDropData(kBonusDropTypeRunes, 1, Vec2(), "", -1, false), false),
              nullptr);
}

TEST_F(BonusDropTest, TheFlightArrivesAfterPointEightSecondsAndCreditsOnce) {
    Profile* profile = Profile::GetInstance();
    const int before = profile->GetCurrencyValue(kCurrencyCoins);
    BonusDrop* drop = Drop(kBonusDropTypeCoins, 50);
    int killed = 0;
    drop->mOnKilled = [&](BonusDrop*) { ++killed; };
    drop->SetState(kBonusDropStateBouncing);
    frame();
    // Collecting cuts the hop short. The hop had planned its own switch to collecting, and the end
    // of this test checks that this switch no longer has an effect.
    drop->SetState(kBonusDropStateCollecting);  // a tap while it hops
    EXPECT_EQ(drop->GetState(), kBonusDropStateCollecting);
    // The drop leaves the map for the bar's own parent. Local order counts only among siblings, so
    // without this move its higher order would not lift it over the bar.
    EXPECT_EQ(drop->getParent(), mpTop->getParent());  // above the top bar
    EXPECT_GT(drop->getLocalZOrder(), mpTop->getLocalZOrder());
    EXPECT_FLOAT_EQ(drop->GetCollectTimeLeft(), 0.8f);
    // Asking for the state it is already in must not restart the flight or play the sound again.
    drop->SetState(kBonusDropStateCollecting);
    EXPECT_EQ(Played("sfx_040"), 1u);
    // At 0.75 of 0.8 seconds the drop is still flying, so nothing may be credited. The clock
    // advances in frames, hence the tolerance around the remaining 0.05.
    harness.runFor(0.75f);
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyCoins), before);
    EXPECT_NEAR(drop->GetCollectTimeLeft(), 0.05f, 0.02f);
    // On arrival the drop is removed from its parent, which would free it. This reference keeps it
    // alive for the checks below.
    engine::RefPtr<BonusDrop> keep(drop);
    // 0.75 + 0.1 = 0.85 seconds, just past the arrival at 0.8.
    harness.runFor(0.1f);
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyCoins), before + 50);
    EXPECT_EQ(drop->GetState(), kBonusDropStateKilled);
    EXPECT_EQ(drop->getParent(), nullptr);
    EXPECT_EQ(killed, 1);
    // The hop's own switch to collecting, long after, changes nothing.
    harness.runFor(1.5f);
    EXPECT_EQ(Played("sfx_040"), 1u);
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyCoins), before + 50);
}

TEST_F(BonusDropTest, KillingCreditsNothingAndEndingCreditsAtOnce) {
    Profile* profile = Profile::GetInstance();
    const int before = profile->GetCurrencyValue(kCurrencyRunes);
    BonusDrop* killed = Drop(kBonusDropTypeRunes, 5);
    killed->SetState(kBonusDropStateBouncing);
    // Killing ends the drop from the middle of its hop without paying; only arriving or ending
    // pays.
    killed->SetState(kBonusDropStateKilled);
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyRunes), before);
    EXPECT_TRUE(mpMap->getChildren().empty() || killed->getParent() == nullptr);

    int ends = 0;
    BonusDrop* ended = Drop(kBonusDropTypeRunes, 5);
    ended->mOnKilled = [&](BonusDrop*) { ++ends; };
    engine::RefPtr<BonusDrop> keep(ended);
    // Ending skips the flight: the runes are credited and the drop removed within this call, with
    // no frame run in between.
    ended->SetState(kBonusDropStateEnding);
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyRunes), before + 5);
    EXPECT_EQ(ended->getParent(), nullptr);
    // A finished drop ignores further states. If it did not, the second Ending would pay another 5
    // runes and call mOnKilled again.
    ended->SetState(kBonusDropStateKilled);
    ended->SetState(kBonusDropStateEnding);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(profile->GetCurrencyValue(kCurrencyRunes), before + 5);
}

TEST_F(BonusDropTest, AHopLandsAndCollectsItself) {
    BonusDrop* drop = Drop(kBonusDropTypeInfluence, 2);
    drop->SetState(kBonusDropStateBouncing);
    // The drop stays hidden when the hop is started and shows up within the first 0.15 seconds.
    EXPECT_FALSE(drop->isVisible());
    harness.runFor(0.15f);
    EXPECT_TRUE(drop->isVisible());
    EXPECT_EQ(Played("sfx_039"), 1u);
    // Nobody taps here. After 0.15 + 1.3 = 1.45 seconds the hop is over and has switched to
    // collecting by itself.
    harness.runFor(1.3f);
    EXPECT_EQ(drop->GetState(), kBonusDropStateCollecting);
}

TEST_F(BonusDropTest, HopsNearAnEdgeStayOnScreen) {
    for (bool right : {true, false}) {
        int towardTheMiddle = 0;
        for (long seed = 1; seed <= 30; ++seed) {
            // Fixes the random sequence of the hop, so a failure reported with its seed can be
            // repeated exactly.
            srand48(seed);
            BonusDrop* drop = Drop(kBonusDropTypeCoins, 1);
            const float w = drop->getContentSize().width;
            // Starts a quarter of the drop's width from the edge, so a hop outwards would soon
            // leave the screen.
            const float start = right ? win.width - w / 4.f : w / 4.f;
            // The start is given in screen coordinates, like the limits checked below, while the
            // drop's position is in the map's.
            drop->setPosition(mpMap->convertToNodeSpace(Vec2(start, 300.f)));
            engine::RefPtr<BonusDrop> keep(drop);
            drop->SetState(kBonusDropStateBouncing);
            float last = start;
            // Runs until the hop switches to collecting by itself and checks the position after
            // every frame, not just where it lands. The reference taken above keeps the drop valid
            // to read.
            while (drop->GetState() == kBonusDropStateBouncing) {
                frame();
                last = World(drop).x;
                ASSERT_GE(last, 0.f) << seed;
                ASSERT_LE(last, win.width) << seed;
            }
            towardTheMiddle += right ? (last < start) : (last > start);
            drop->SetState(kBonusDropStateKilled);
        }
        // More than 20 of the 30 hops on each side must end nearer the middle than they began. The
        // few others are allowed as long as they stay on screen.
        EXPECT_GT(towardTheMiddle, 20) << (right ? "right" : "left");
    }
}

TEST_F(BonusDropTest, EachKindIsCreditedWithItsEventsAndTopBarPart) {
    Profile* profile = Profile::GetInstance();
    // Only these six events are recorded, and the log keeps their order.
    BusLog bus({kVRNEventResourceCollectedFromBonus, kVRNEventResourceGathered, kVRNEventMoneyCollectedFromBonus,
                kVRNEventRunesCollectedFromBonus, kVRNEventInfluenceCollectedFromBonus, kVRNEventUpdateTopBar});
    struct Case {
        const char* name;
        BonusDropType type;
        int count, parameter;
        // Reads the value this kind of drop feeds, once before and once after, so the check works
        // on the difference and does not depend on starting amounts.
        std::function<int()> value;
        std::vector<Heard> heard;
    };
    const int resource = miResource;
    // Each expected list is complete and in order. Free workers, resource 31, go to the profile
    // instead of the village and need a top bar update on top of the two resource events; an
    // ordinary resource sends no such update, and a tool sends none of the six.
    const std::vector<Case> cases = {
        {"coins",
         kBonusDropTypeCoins,
         50,
         -1,
         [&] { return profile->GetCurrencyValue(kCurrencyCoins); },
         {{kVRNEventMoneyCollectedFromBonus}, {kVRNEventUpdateTopBar, 1, 1}}},
        {"runes",
         kBonusDropTypeRunes,
         7,
         -1,
         [&] { return profile->GetCurrencyValue(kCurrencyRunes); },
         {{kVRNEventRunesCollectedFromBonus}, {kVRNEventUpdateTopBar, 32, 1}}},
        {"experience",
         kBonusDropTypeExperience,
         30,
         -1,
         [&] { return static_cast<int>(profile->ExpPool); },
         {{kVRNEventUpdateTopBar, 128, 1}}},
        {"influence",
         kBonusDropTypeInfluence,
         4,
         -1,
         [&] { return static_cast<int>(profile->Influence); },
         {{kVRNEventInfluenceCollectedFromBonus}, {kVRNEventUpdateTopBar, 64, 1}}},
        {"a resource",
         kBonusDropTypeResource,
         3,
         resource,
         [&] { return mpVillage->GetResourceQuantity(resource); },
         {{kVRNEventResourceCollectedFromBonus}, {kVRNEventResourceGathered, resource, 3}}},
        {"free workers",
         kBonusDropTypeResource,
         2,
         31,
         [&] { return profile->FreeWorkers; },
         {{kVRNEventResourceCollectedFromBonus}, {kVRNEventResourceGathered, 31, 2}, {kVRNEventUpdateTopBar, 8, 1}}},
        {"a tool", kBonusDropTypeEntity, 1, 1003, [&] { return profile->GetToolQuantity(1003); }, {}},
    };
    for (const Case& c : cases) {
        bus.clear();
        const int before = c.value();
        BonusDrop* drop = Drop(c.type, c.count, c.parameter);
        ASSERT_NE(drop, nullptr) << c.name;
        // Lists the drop's data with the village as a saved drop, so that the last check of the
        // loop can show that crediting takes it off the list.
        mpVillage->AddBonusDropData(drop->GetData());
        drop->SetState(kBonusDropStateEnding);
        EXPECT_EQ(c.value(), before + c.count) << c.name;
        EXPECT_EQ(bus.mvHeard, c.heard) << c.name;
        EXPECT_TRUE(mpVillage->GetSavedBonusDropsData().empty()) << c.name;  // unlisted before it is freed
    }
    // A package hands its tile to the profile's discovery (a popup on a game scene); nothing else.
    bus.clear();
    BonusDrop* package = Drop(kBonusDropTypePackage, 215);
    // Ending removes the drop from its parent, so a reference is needed to ask for the parent
    // afterwards.
    engine::RefPtr<BonusDrop> keep(package);
    package->SetState(kBonusDropStateEnding);
    EXPECT_EQ(package->getParent(), nullptr);
    EXPECT_TRUE(bus.mvHeard.empty());
}

TEST_F(BonusDropTest, WorkersFlyToTheirCounterAndOthersToTheMarket) {
    Vec2 landed;
    // mOnKilled is called while the drop still has its parent, so its last position can be taken
    // here; once the flight has run it would be too late.
    auto arrive = [&](BonusDrop* drop) { landed = World(drop); };
    BonusDrop* workers = Drop(kBonusDropTypeResource, 2, 31);
    workers->mOnKilled = arrive;
    workers->SetState(kBonusDropStateCollecting);
    EXPECT_EQ(Played("sfx_103"), 1u);
    EXPECT_EQ(Played("sfx_040"), 0u);
    // 0.85 seconds is just longer than the flight of 0.8, so the drop has arrived and the callback
    // has set the position.
    harness.runFor(0.85f);
    EXPECT_LT(landed.distance(mpTop->GetWorkerWorldPosition()), 1.f);
    BonusDrop* resource = Drop(kBonusDropTypeResource, 2, miResource);
    resource->mOnKilled = arrive;
    resource->SetState(kBonusDropStateCollecting);
    // Still 1 in total, because the workers used a different sound and did not add to this count.
    EXPECT_EQ(Played("sfx_040"), 1u);
    harness.runFor(0.85f);
    EXPECT_LT(landed.distance(mpBottom->GetMarketWorldPosition()), 1.f);
    BonusDrop* tool = Drop(kBonusDropTypeEntity, 1, 1003);
    tool->mOnKilled = arrive;
    tool->SetState(kBonusDropStateCollecting);
    harness.runFor(0.85f);
    EXPECT_LT(landed.distance(mpBottom->GetToolsShopWorldPosition(Vec2::ANCHOR_MIDDLE_BOTTOM)), 1.f);
}

TEST_F(BonusDropTest, OnlyTheExperienceLabelCarriesTheStar) {
    auto stars = [](ExperienceDrop* label) {
        int n = 0;
        for (engine::Node* child : label->GetContainer()->getChildren())
            n += dynamic_cast<engine::Sprite*>(child) ? 1 : 0;
        return n;
    };
    // The label is a child of the map and stays there when its drop moves up to the bars, so it is
    // looked for among the map's children.
    auto labelOf = [this] {
        ExperienceDrop* found = nullptr;
        for (engine::Node* child : mpMap->getChildren())
            if (auto* label = dynamic_cast<ExperienceDrop*>(child)) found = label;
        return found;
    };
    Drop(kBonusDropTypeExperience, 30, -1, true)->SetState(kBonusDropStateCollecting);
    ASSERT_NE(labelOf(), nullptr);
    EXPECT_EQ(stars(labelOf()), 1);
    // Taken away so that the next search can find only the label of the coins.
    labelOf()->removeFromParent();
    Drop(kBonusDropTypeCoins, 30, -1, true)->SetState(kBonusDropStateCollecting);
    ASSERT_NE(labelOf(), nullptr);
    EXPECT_EQ(stars(labelOf()), 0);
    Drop(kBonusDropTypeRunes, 30, -1, false)->SetState(kBonusDropStateCollecting);
}

TEST_F(BonusDropTest, PictureOfLandedAndFlyingDrops) {
    struct Landed {
        BonusDropType type;
        int parameter;
        std::string frame;
        BonusDrop* drop = nullptr;
    };
    std::vector<Landed> landed = {
        {kBonusDropTypeCoins, -1, "gui_coins.png"},
        {kBonusDropTypeRunes, -1, "gui_rune.png"},
        {kBonusDropTypeExperience, -1, "gui_exp_star_01.png"},
        {kBonusDropTypeInfluence, -1, "gui_influence.png"},
        {kBonusDropTypePackage, -1, "gui_package_01.png"},
        {kBonusDropTypeResource, miResource, mpConfig->GetResourceDefinition(miResource)->msIconName}};
    for (size_t i = 0; i < landed.size(); ++i) {
        // The six drops lie 130 apart in one row, at x = 200, 330 and so on up to 850, so their
        // glows can be measured one by one.
        landed[i].drop = Drop(landed[i].type, 10, landed[i].parameter, false, Vec2(200.f + 130.f * i, 300.f));
        ASSERT_NE(landed[i].drop, nullptr) << landed[i].frame;
    }
    const Vec2 start(150.f, 150.f);
    BonusDrop* flying = Drop(kBonusDropTypeCoins, 50, -1, true, start);
    flying->SetState(kBonusDropStateCollecting);
    // Halfway through the 0.8 seconds, where the drop is well away from both its start and its
    // counter.
    harness.runFor(0.4f);
    auto picture = testsupport::screenshotRunningScene("village_bonus_drops");
    // Takes a point in world coordinates and cuts it to whole pixels.
    auto at = [&picture](Vec2 p) { return picture->readPixel(static_cast<int>(p.x), static_cast<int>(p.y)); };

    // The bytes are added as ints, so the sum can reach 765 without overflowing.
    auto sum = [](const engine::Color4B& c) { return c.r + c.g + c.b; };
    for (const Landed& l : landed) {
        const Vec2 centre = World(l.drop);
        EXPECT_TRUE(testsupport::showsFrame(at(centre), l.frame)) << l.frame;
        // Beside the picture the glow lights the ground, fading out towards its edge.
        EXPECT_GT(sum(at(centre + Vec2(0.f, 30.f))), sum(at(centre + Vec2(0.f, 52.f))) + 30) << l.frame;
    }
    // The flying coin: its picture where it is, well off the straight line to its counter.
    const Vec2 now = World(flying);
    EXPECT_TRUE(testsupport::showsFrame(at(now), "gui_coins.png"));
    const Vec2 target = mpTop->GetMoneyWorldPosition();
    const Vec2 line = (target - start).getNormalized();
    const Vec2 off = now - start;
    // The cross product with a unit vector is the distance from the straight line. With line (0,
    // 1) and offset (50, 80) it is |50 * 1 - 80 * 0| = 50. More than 40 proves that the path is
    // curved.
    EXPECT_GT(std::abs(off.x * line.y - off.y * line.x), 40.f);
    // Its "+50" rises from where it started.
    ExperienceDrop* label = nullptr;
    for (engine::Node* child : mpMap->getChildren())
        if (auto* found = dynamic_cast<ExperienceDrop*>(child)) label = found;
    ASSERT_NE(label, nullptr);
    bool fifty = false;
    for (engine::Node* child : label->GetContainer()->getChildren())
        if (auto* text = dynamic_cast<engine::Label*>(child)) fifty = fifty || text->getString() == "+50";
    EXPECT_TRUE(fifty);
    // Taken as the colour of the bare map, away from the drops, to compare the label's pixels
    // with.
    const engine::Color4B ground = at(Vec2(60.f, 60.f));
    int drawn = 0;
    const Vec2 labelAt = label->getParent()->convertToWorldSpace(label->getPosition());
    // Samples 26 rows of 41 points around the label, 1066 in all. More than 20 must differ from
    // the ground, which shows that the text is really drawn and not just present as a node.
    for (int dy = -10; dy <= 40; dy += 2)
        for (int dx = -40; dx <= 40; dx += 2) drawn += at(labelAt + Vec2(dx, dy)) != ground ? 1 : 0;
    EXPECT_GT(drawn, 20);
}

TEST_F(BonusDropTest, AFingerPointerFadesInOverTheDropAndOutAgain) {
    BonusDrop* drop = Drop(kBonusDropTypeCoins, 1);
    // Searches again on each call, so it gives null once the hand has been removed and no old
    // pointer is kept.
    auto finger = [drop]() -> FingerPointer* {
        for (engine::Node* child : drop->getChildren())
            if (auto* found = dynamic_cast<FingerPointer*>(child)) return found;
        return nullptr;
    };
    drop->SpawnFingerPointer();
    drop->SpawnFingerPointer();  // one hand at most
    ASSERT_NE(finger(), nullptr);
    EXPECT_EQ(finger()->getLocalZOrder(), 2);
    EXPECT_EQ(finger()->getPosition(), Vec2(drop->getContentSize().width / 2.f, drop->getContentSize().height / 2.f));
    // No frame has run yet, so the hand is there but still fully transparent.
    EXPECT_EQ(finger()->getOpacity(), 0);
    harness.runFor(0.45f);
    EXPECT_EQ(finger()->getOpacity(), 255);
    drop->RemoveFingerPointer();
    // The hand fades out first and is removed afterwards, so it is gone only after some time has
    // passed.
    harness.runFor(0.25f);
    EXPECT_EQ(finger(), nullptr);
    // With no hand left, another call must simply do nothing.
    drop->RemoveFingerPointer();
}

}  // namespace
