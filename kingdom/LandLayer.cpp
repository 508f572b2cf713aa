#include "kingdom/LandLayer.h"

LandLayer* LandLayer::create(int32_t landId) {
    auto* layer = new LandLayer();
    if (!layer->initWithLand(landId)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LandLayer::initWithLand(int32_t landId) {
    if (!engine::Layer::init()) return false;
    miLandID = landId;
    if (TimeManager* time = TimeManager::getInstance()) {
        time->addCallback(
            this, [this](TimeManager::TimeEvent event, bool forced) { return onTimeEvent(event, forced); }, true);
    }
    return true;
}

LandLayer::~LandLayer() {
    if (TimeManager* time = TimeManager::getInstance()) time->removeCallback(this);
}

uint32_t LandLayer::GetVillageParameter(int32_t landId, int32_t spot) {
    return (static_cast<uint32_t>(landId & 0xFFFF) << 16) | static_cast<uint32_t>(spot & 0xFFFF);
}

bool LandLayer::ScheduleVillageBonusDrop(int32_t spot, long seconds) {
    TimeManager* time = TimeManager::getInstance();
    if (!time) return false;
    const uint32_t parameter = GetVillageParameter(miLandID, spot);
    if (time->wasEventScheduled(makeTimeEventTag(kTimeEventVillageBonusDrop, parameter))) return false;
    time->scheduleDeltaTimeEvent(seconds, makeTimeEventTag(kTimeEventVillageBonusDrop, parameter), false);
    // The taxes come with the bonus drop; taxes still waiting for the village to collect stay as they are.
    const unsigned long long taxes = makeTimeEventTag(kTimeEventVillageTaxes, parameter);
    if (!time->wasEventScheduled(taxes)) time->scheduleDeltaTimeEvent(seconds, taxes, false);
    time->Save(false);
    return true;
}

bool LandLayer::ScheduleCastleBonusDrop(long seconds) {
    TimeManager* time = TimeManager::getInstance();
    if (!time) return false;
    const auto parameter = static_cast<uint32_t>(miLandID);
    if (time->wasEventScheduled(makeTimeEventTag(kTimeEventCastleBonusDrop, parameter))) return false;
    time->scheduleDeltaTimeEvent(seconds, makeTimeEventTag(kTimeEventCastleBonusDrop, parameter), false);
    const unsigned long long taxes = makeTimeEventTag(kTimeEventCastleTaxes, parameter);
    if (!time->wasEventScheduled(taxes)) time->scheduleDeltaTimeEvent(seconds, taxes, false);
    time->Save(false);
    return true;
}

bool LandLayer::onTimeEvent(TimeManager::TimeEvent event, bool) {
    const uint32_t parameter = getEventParameter(event.tag);
    switch (getEventType(event.tag)) {
        case kTimeEventVillageBonusDrop:
            if (static_cast<int32_t>(parameter >> 16) != (miLandID & 0xFFFF)) return false;
            msVillageBonusMarks.insert(static_cast<int32_t>(parameter & 0xFFFFu));
            return true;
        case kTimeEventCastleBonusDrop:
            if (static_cast<int32_t>(parameter) != miLandID) return false;
            mbCastleBonusMark = true;
            return true;
        default:
            return false;
    }
}
