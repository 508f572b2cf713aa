// The sample atlases' families of placeholders tell apart at a glance. Each frame is painted at
// 48 x 48 pixels with its look; two members differ when their shape masks (alpha of half or more)
// differ in at least a tenth of the pixels either covers, or when the colours of their masks (the
// median of each channel, so that the mark and the shading do not count) lie at least 40 apart
// (Euclidean distance of 0..255 RGB).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"

using engine::PlaceholderArt;

namespace {

constexpr int kSide = 48;
constexpr double kMaskShare = 0.1;
constexpr double kColourDistance = 40.0;

struct Picture {
    std::string name;
    std::vector<uint8_t> mask;
    double r = 0, g = 0, b = 0;
};

Picture paint(const std::string& name) {
    Picture picture;
    picture.name = name;
    const engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    if (!frame) return picture;
    const engine::Texture2D* texture = frame->getTexture();
    std::vector<uint8_t> pixels;
    PlaceholderArt::paint(texture->getPlaceholderLook(), engine::Texture2D::placeholderFillColor(name), kSide, kSide,
                          pixels);
    picture.mask.resize(kSide * kSide);
    std::vector<double> channels[3];
    for (size_t i = 0; i < picture.mask.size(); ++i) {
        const uint8_t* p = &pixels[i * 4];
        picture.mask[i] = p[3] >= 128;
        if (!picture.mask[i]) continue;
        for (int c = 0; c < 3; ++c) channels[c].push_back(p[c] * 255.0 / p[3]);
    }
    double* out[3] = {&picture.r, &picture.g, &picture.b};
    for (int c = 0; c < 3; ++c) {
        if (channels[c].empty()) continue;
        auto middle = channels[c].begin() + static_cast<std::ptrdiff_t>(channels[c].size() / 2);
        std::nth_element(channels[c].begin(), middle, channels[c].end());
        *out[c] = *middle;
    }
    return picture;
}

/// Empty when every pair differs; else the pairs that look alike.
std::string alike(const std::vector<std::string>& family) {
    std::vector<Picture> pictures;
    for (const std::string& name : family) pictures.push_back(paint(name));
    std::string out;
    for (size_t i = 0; i < pictures.size(); ++i) {
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            const Picture &a = pictures[i], &b = pictures[j];
            if (a.mask.empty() || b.mask.empty()) {
                out += " missing:" + (a.mask.empty() ? a.name : b.name);
                continue;
            }
            int either = 0, one = 0;
            for (size_t k = 0; k < a.mask.size(); ++k) {
                either += a.mask[k] || b.mask[k];
                one += a.mask[k] != b.mask[k];
            }
            const double share = either ? static_cast<double>(one) / either : 0.0;
            const double distance =
                std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
            if (share < kMaskShare && distance < kColourDistance)
                out += " " + a.name + "~" + b.name + "(mask " + std::to_string(share) + ", colour " +
                       std::to_string(distance) + ")";
        }
    }
    return out;
}

std::vector<std::string> withPng(std::initializer_list<const char*> stems) {
    std::vector<std::string> out;
    for (const char* s : stems) out.push_back(std::string(s) + ".png");
    return out;
}

}  // namespace

TEST(PlaceholderFamilies, EveryPairOfAFamilyDiffersInShapeOrColourAt48Pixels) {
    testsupport::EngineHarness harness;
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : {"puzzles", "tools", "resources", "gui", "buildings", "land_01", "collections_field",
                              "collections_mine", "collections_sea"})
        ASSERT_TRUE(cache->addSpriteFramesWithFile(std::string("Atlases/") + atlas + ".plist")) << atlas;

    struct Family {
        const char* name;
        std::vector<std::string> members;
    };
    const Family families[] = {
        {"field tiles",
         withPng({"grass",        "grass_2", "grass_3",  "wheat",    "wheat_1", "wheat_2", "wheat_3", "wheat_4",
                  "wheat_golden", "flower",  "flower_2", "flower_3", "berry",   "berry_2", "sapling", "sapling_2",
                  "sapling_3",    "bushes",  "thorn",    "weed",     "boar",    "wolf",    "crow",    "rat",
                  "chest_01",     "map_01",  "present",  "coin",     "rune",    "heart"})},
        {"mine tiles", withPng({"stone",  "stone_2", "stone_3", "clay",   "clay_2",          "clay_3",           "coal",
                                "coal_2", "coal_3",  "iron",    "iron_2", "crystal",         "crystal_2",        "lava",
                                "dirt",   "rock",    "rubble",  "mole",   "mine_puzzle_gas", "mine_puzzle_mole", "coin",
                                "rune"})},
        {"sea tiles",
         withPng({"shallow_water", "deep_water", "fish", "crab", "dolphin", "octopus", "shrimp", "starfish", "pearl",
                  "driftwood", "whirl", "swamp", "pirate_1", "pirate_2", "pirate_3", "ship", "coin", "rune"})},
        {"tools", withPng({"tool_rake", "tool_dynamite", "tool_watering_can", "tool_hourglass", "tool_ship_cannon",
                           "tool_doubler", "tool_map", "tool_key"})},
        {"resources", withPng({"resource_hay", "resource_grain", "resource_flowers", "resource_wood",
                               "resource_berries", "resource_stone", "resource_clay", "resource_coal", "resource_iron",
                               "resource_crystal", "resource_fish", "resource_pearls"})},
        {"currencies", withPng({"gui_coins", "gui_rune", "gui_influence", "gui_exp_star_01"})},
        {"buildings",
         withPng({"building_cottage", "building_portal", "building_settlement", "building_windmill",
                  "building_lighthouse", "building_bakery", "building_signpost", "building_harbour",
                  "building_magic_field", "building_mine_entrance", "building_old_signpost", "building_sorceress_hut",
                  "building_portal_ruins", "building_old_stump", "building_flower_bed"})},
        {"old buildings", {"building_mill", "building_signpost"}},
        {"map icons", withPng({"icon_farm", "icon_mine", "icon_sea", "icon_settlement", "icon_port", "portal_gui",
                               "booster_gui", "sea_puzzle_pirate_01", "map_marker_build", "map_marker_upgrade"})},
        {"kingdom villages",
         withPng({"land_village_01", "land_village_02", "land_village_04", "land_village_05", "land_village_01_active",
                  "land_village_02_active", "land_village_04_active", "land_village_05_active"})},
        {"tabs", withPng({"menu_ico_castle_01", "menu_ico_buildings_01", "menu_ico_workers_01", "menu_ico_tools_01",
                          "menu_ico_market_01", "menu_ico_store_01", "menu_ico_share_01", "almanac_ico_01"})},
        {"shop icons", withPng({"store_badge_ico_01", "t_x2_sack", "gui_package_01", "daily_reward_runes_01"})},
        {"collections",
         withPng({"collection_farm_tools_1", "collection_farm_tools_2", "collection_farm_tools_3",
                  "collection_farm_tools_4", "collection_farm_tools_5", "collection_harvest_1", "collection_harvest_2",
                  "collection_harvest_3", "collection_harvest_4", "collection_harvest_5"})},
    };
    for (const Family& family : families) EXPECT_EQ(alike(family.members), "") << family.name;
}
