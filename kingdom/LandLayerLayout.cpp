// The land layer's reading of its layout file into the map node and the object maps.

#include <rapidjson/document.h>

#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/helpers/JSONHelper.h"
#include "core/helpers/StringHelper.h"
#include "data/Config.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "kingdom/LandBarrier.h"
#include "kingdom/LandDecorSpot.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandMapEntry.h"
#include "kingdom/LandSpot.h"
#include "kingdom/LandSpotDefinition.h"
#include "kingdom/LandSpotLabel.h"
#include "kingdom/LandVillage.h"
#include "profile/Profile.h"
#include "village/paths/MapPath.h"

namespace {

constexpr const char* kTag = "LandLayer";

using Value = rapidjson::Value;

const Value& EmptyArray() {
    static const Value kEmpty(rapidjson::kArrayType);
    return kEmpty;
}

const Value& ArrayOf(const Value& document, const char* key) {
    // rapidjson allows FindMember on objects only, so other kinds are turned away first. A missing
    // key and a value that is not an array both give the empty array, which lets loadFromJson loop
    // over a section without checking that it exists.
    if (!document.IsObject()) return EmptyArray();
    auto found = document.FindMember(key);
    return found != document.MemberEnd() && found->value.IsArray() ? found->value : EmptyArray();
}

// The "x" and "y" of an entry's transformation.
engine::Vec2 PlaceOf(const Value& entry) {
    const Value* transformation = landentry::Object(entry, "transformation");
    // An entry without a transformation gets the default vector rather than being rejected.
    if (!transformation) return {};
    return {landentry::Number(*transformation, "x"), landentry::Number(*transformation, "y")};
}

template <typename Object>
Object* AddTransparent(engine::Node* parent, Object* object) {
    // A null object passes straight through, so the caller can create, add and test in one
    // expression. The template hands back the concrete type because callers then read its id.
    if (!object) return nullptr;
    object->setOpacity(0);
    parent->addChild(object);
    return object;
}

// "wagon" absent or the literal true: the caravan walks the path with its wagon.
bool ReadWagon(const Value& entry) {
    if (!entry.IsObject()) return true;
    auto found = entry.FindMember("wagon");
    if (found == entry.MemberEnd()) return true;
    // Only a JSON boolean counts: a number such as 1 or the string "true" gives false, although
    // leaving the key out gives true.
    return found->value.IsBool() && found->value.GetBool();
}

}  // namespace

// Builds the node tree that the entries are added to. It has to run before the sections are read,
// because villages are handed the marks layer and labels go into the labels layer.
void LandLayer::CreateMapNodes(const engine::Size& size) {
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    mpMapNode = engine::Node::create();
    mpMapNode->setContentSize(size);
    // The anchor is the middle of the left edge, placed at the middle of the screen's left edge.
    // The map therefore starts flush left and any extra height is split evenly: a map 1000 high on
    // a screen 800 high overhangs by 100 at the top and 100 at the bottom.
    mpMapNode->setAnchorPoint(0.f, 0.5f);
    mpMapNode->setPosition(origin.x, origin.y + visible.height * 0.5f);
    addChild(mpMapNode, 0);
    // These layers share the map's size and origin, so a position taken from a spot can be used in
    // them unchanged. The z argument fixes the stacking: labels at 2 lie under padlocks at 5, and
    // the icons menu at 10 is on top.
    auto subLayer = [this, &size](int z) {
        engine::Node* layer = engine::Node::create();
        layer->setAnchorPoint(0.f, 0.f);
        layer->setPosition(0.f, 0.f);
        layer->setContentSize(size);
        mpMapNode->addChild(layer, z);
        return layer;
    };
    mpLabelsLayer = subLayer(2);
    mpSpotlightsLayer = subLayer(4);
    mpPadlocksLayer = subLayer(5);
    mpMarksLayer = subLayer(6);
    mpBannersLayer = subLayer(7);
    mpBonusDropsLayer = subLayer(8);
    mpDecorMarkersLayer = subLayer(9);
    mpIconsMenu = engine::Menu::create();
    mpIconsMenu->setAnchorPoint(0.f, 0.f);
    mpIconsMenu->setPosition(0.f, 0.f);
    mpIconsMenu->setContentSize(size);
    mpMapNode->addChild(mpIconsMenu, 10);
}

// Reads the layout once, section by section. A file that is missing, broken or not an object is
// replaced with an empty object, so the map node and its layers still exist and the loops simply
// find nothing.
void LandLayer::loadFromJson(const std::string& name) {
    // The map node doubles as the "already loaded" flag; a second call would otherwise build a
    // second tree and fill the maps again.
    if (mpMapNode) return;
    const std::string file = "Land/" + name + ".json";
    const std::string text = StringHelper::StringWithContentsOfFile(file);
    rapidjson::Document document;
    if (text.empty()) {
        ENGINE_ERROR(kTag, "LandLayer::loadFromJson %s is missing or empty; the land is empty", file.c_str());
        document.SetObject();
    } else if (!JSONHelper::ParseDocument(document, text, file)) {
        document.SetObject();
    } else if (!document.IsObject()) {
        ENGINE_ERROR(kTag, "LandLayer::loadFromJson %s: the layout is not an object; the land is empty", file.c_str());
        document.SetObject();
    }

    CreateMapNodes(engine::Size(landentry::Number(document, "width"), landentry::Number(document, "height")));

    for (const Value& entry : ArrayOf(document, "spots").GetArray()) {
        LandSpot* spot = AddTransparent(mpMapNode, LandSpot::createWithJsonObject(entry));
        if (spot) mSpots.emplace(spot->id, spot);
    }
    for (const Value& entry : ArrayOf(document, "spotsCaravans").GetArray())
        mCaravanPlaces[landentry::Int(entry, "spotId")] = PlaceOf(entry);
    for (const Value& entry : ArrayOf(document, "villages").GetArray()) {
        LandVillage* village = AddTransparent(mpMapNode, LandVillage::createWithJsonObject(entry, mpMarksLayer));
        if (village) mVillages.emplace(village->id, village);
    }
    for (const Value& entry : ArrayOf(document, "barriers").GetArray()) {
        LandBarrier* barrier = AddTransparent(mpMapNode, LandBarrier::createWithJsonObject(entry));
        if (barrier) mBarriers.emplace(barrier->id, barrier);
    }
    // Items are plain scenery: they are added at their own opacity and kept in no map, so nothing
    // here can look them up later.
    for (const Value& entry : ArrayOf(document, "items").GetArray()) {
        engine::Node* item = landentry::CreateImage(landentry::Text(entry, "imageName"));
        if (!item) continue;
        landentry::ApplyTransformation(item, entry);
        mpMapNode->addChild(item);
    }
    for (const Value& entry : ArrayOf(document, "particles").GetArray()) {
        VRNParticle* particle = VRNParticleGenerator::GetInstance()->GetParticleWithFile(
            "Particles/" + landentry::Text(entry, "imageName"));
        if (!particle) continue;
        if (const Value* transformation = landentry::Object(entry, "transformation"))
            JSONHelper::setupParticleTransformation(particle, *transformation);
        mpMapNode->addChild(particle);
        const int decorSpot = landentry::Int(entry, "removedByDecorSpotId");
        // The value -1 means that nothing removes the particle. One particle may be filed under
        // both a decor spot and an obstacle, and several may share a key, which SetHideables then
        // fades together.
        if (decorSpot != -1) mHiddenUnderDecor.emplace(decorSpot, particle);
        const int obstacle = landentry::Int(entry, "removedByPathId");
        if (obstacle != -1) mHiddenUnderObstacle.emplace(obstacle, particle);
    }
    for (const Value& entry : ArrayOf(document, "roads").GetArray()) {
        LandRoad* road = AddTransparent(mpMapNode, LandRoad::createWithJsonObject(entry));
        if (road) mRoads.emplace(road->id, road);
    }
    for (const Value& entry : ArrayOf(document, "paths").GetArray()) {
        const int obstacle = landentry::Int(entry, "obstacleId");
        // The first path for an obstacle wins. Checking before the allocation matters, since
        // emplace would refuse the duplicate and leave the new MapPath without an owner.
        if (mPaths.count(obstacle)) continue;
        // Stays null when the entry has no "path". Otherwise it points into the document, which is
        // destroyed when this function returns.
        const Value* edges = nullptr;
        if (entry.IsObject()) {
            auto found = entry.FindMember("path");
            if (found != entry.MemberEnd()) edges = &found->value;
        }
        mPaths.emplace(obstacle, new MapPath(edges, -1, false));
        mPathWagons.emplace(obstacle, ReadWagon(entry));
    }
    for (const Value& entry : ArrayOf(document, "decors").GetArray()) {
        LandDecorSpot* spot = LandDecorSpot::createWithJsonObject(entry);
        // Decor spots are not added to the map node. They are indexed twice: by id, and by type so
        // that markers and the main castle can be found by group.
        mDecorSpots.emplace(spot->id, spot);
        mDecorSpotsByType.emplace(spot->type, spot);
    }

    const Config* config = Config::GetInstance();
    const Profile* profile = Profile::GetInstance();
    // Labels come after the villages because their place is worked out from a village's size,
    // scale and anchor.
    for (const auto& [spotId, village] : mVillages) {
        LandSpotLabel* label = LandSpotLabel::create(spotId);
        if (!label) continue;
        label->setAnchorPoint(0.5f, 0.5f);
        const engine::Vec2 anchor = village->getAnchorPoint();
        const float width = village->getContentSize().width * village->getScaleX();
        const float height = village->getContentSize().height * village->getScaleY();
        // Gives the middle of the village's bottom edge for whatever anchor it has. A village at
        // (300, 200) with anchor (0.5, 0.5) and a scaled size of 80 by 60 puts its label at (300,
        // 170).
        label->setPosition(village->getPositionX() - (anchor.x - 0.5f) * width,
                           village->getPositionY() - anchor.y * height);
        const LandSpotDefinition* definition = config ? config->GetLandSpotDefinitionForSpot(spotId) : nullptr;
        // Without a config, definition or profile the label is still created, with empty text, so
        // refreshVillagesNamesLabels can fill it in later.
        label->setText(definition && profile ? profile->GetVillageName(definition->miVillageID) : std::string());
        label->setOpacity(0);
        mpLabelsLayer->addChild(label);
        mSpotLabels.emplace(spotId, label);
    }
    // Explicit places override the computed ones, so this pass must follow the loop that creates
    // the labels. An entry for a spot that has no label is ignored.
    for (const Value& entry : ArrayOf(document, "villagesLabels").GetArray()) {
        auto found = mSpotLabels.find(landentry::Int(entry, "spotId"));
        if (found != mSpotLabels.end()) found->second->setPosition(PlaceOf(entry));
    }
}
