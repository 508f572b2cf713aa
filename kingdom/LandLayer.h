#pragma once
// The land layer of the kingdom map, as far as it is built: it reads the land's layout into its map
// objects, schedules the bonus drops and taxes of its villages and castle, and owns the bonus-drop
// time events. A finished bonus drop becomes a mark on its village or castle; the event stays
// finished until the drop is collected.
//
// The layout "Land/<land name>.json" (loadFromJson) places every map object in the map node, whose
// left edge is the screen's left and which is centred vertically; the map node's sub-layers hold
// labels (z 2), spotlights (4), padlocks (5), marks (6), banners (7), bonus drops (8), decoration
// markers (9) and the icons menu (10); the map objects take their layout depth. Spots, villages,
// barriers, roads and labels start fully transparent. A layout that is missing, empty or not valid
// JSON reads as an empty land (0 x 0) with one log line. The layer owns its paths and decoration
// spots; every other object belongs to the node tree.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/time/TimeManager.h"
#include "engine/scene/Layer.h"

class LandBarrier;
class LandDecorSpot;
class LandRoad;
class LandSpot;
class LandSpotLabel;
class LandVillage;
class MapPath;
namespace engine {
class Menu;
}

class LandLayer : public engine::Layer {
public:
    static constexpr int CASTLE_DECOR_SPOT_GROUP_ID = 1;

    static LandLayer* create(int32_t landId);
    bool initWithLand(int32_t landId);
    ~LandLayer() override;

    /// Reads "Land/" + name + ".json" into the map node and the object maps (once per layer).
    void loadFromJson(const std::string& name);

    /// Village events (kinds 4 and 7): land id in the high 16 bits of the parameter, spot in the low.
    static uint32_t GetVillageParameter(int32_t landId, int32_t spot);

    /// Schedules a village's bonus drop and its taxes with one length, each unless already
    /// scheduled; saves. True when the bonus drop was scheduled.
    bool ScheduleVillageBonusDrop(int32_t spot, long seconds);
    /// Schedules the castle's bonus drop and its taxes to end together, each unless already
    /// scheduled; saves. True when the bonus drop was scheduled.
    bool ScheduleCastleBonusDrop(long seconds);

    /// True for a bonus drop of this land (kinds 4 and 9), which it marks.
    bool onTimeEvent(TimeManager::TimeEvent event, bool forced);

    int32_t GetLandID() const { return miLandID; }
    /// Spots whose village shows a bonus mark.
    const std::set<int32_t>& GetVillageBonusMarks() const { return msVillageBonusMarks; }
    bool HasCastleBonusMark() const { return mbCastleBonusMark; }

    engine::Node* mpMapNode = nullptr;
    engine::Node* mpLabelsLayer = nullptr;
    engine::Node* mpSpotlightsLayer = nullptr;
    engine::Node* mpPadlocksLayer = nullptr;
    engine::Node* mpBannersLayer = nullptr;
    engine::Node* mpBonusDropsLayer = nullptr;
    engine::Node* mpDecorMarkersLayer = nullptr;
    engine::Node* mpMarksLayer = nullptr;
    engine::Menu* mpIconsMenu = nullptr;

    std::map<int, LandSpot*> mSpots;
    std::map<int, LandVillage*> mVillages;
    std::map<int, LandBarrier*> mBarriers;
    std::map<int, LandSpotLabel*> mSpotLabels;
    std::map<int, engine::Vec2> mCaravanPlaces;
    std::map<int, LandRoad*> mRoads;
    std::map<int, MapPath*> mPaths;
    std::map<int, bool> mPathWagons;
    std::map<int, LandDecorSpot*> mDecorSpots;
    std::multimap<int, LandDecorSpot*> mDecorSpotsByType;
    std::multimap<int, engine::Node*> mHiddenUnderDecor;
    std::multimap<int, engine::Node*> mHiddenUnderObstacle;

protected:
    LandLayer() = default;

    int32_t miLandID = -1;
    std::set<int32_t> msVillageBonusMarks;
    bool mbCastleBonusMark = false;

private:
    /// The map node and its sub-layers, all of the land's size.
    void CreateMapNodes(const engine::Size& size);
};
