#pragma once
// The land layer of the kingdom map, as far as the game frame needs it: it schedules the bonus drops
// and taxes of its villages and castle, and owns the bonus-drop time events. A finished bonus drop
// becomes a mark on its village or castle; the event stays finished until the drop is collected.

#include <cstdint>
#include <set>
#include <utility>

#include "core/time/TimeManager.h"
#include "engine/scene/Layer.h"

class LandLayer : public engine::Layer {
public:
    static LandLayer* create(int32_t landId);
    bool initWithLand(int32_t landId);
    ~LandLayer() override;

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

protected:
    LandLayer() = default;

    int32_t miLandID = -1;
    std::set<int32_t> msVillageBonusMarks;
    bool mbCastleBonusMark = false;
};
