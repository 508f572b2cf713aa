#include "core/time/TimeManager.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <climits>
#include <ctime>

#include "core/helpers/JSONHelper.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Node.h"
#include "profile/CloudSaveManager.h"
#include "profile/SetAside.h"

namespace {

constexpr const char* kTag = "TimeManager";

TimeManager::WallClock& wallClock() {
    static TimeManager::WallClock clock;
    return clock;
}

// The game's save store, unless a test hands in another.
TimeManager::DocumentStore saveStore() {
    return {[](const std::string& name) { return CloudSaveManager::GetInstance()->readSave(name); },
            [](const std::string& name, const char* text, int64_t length, bool defer) {
                return CloudSaveManager::GetInstance()->writeSave(name, text, length, defer);
            },
            [](const std::string& name, const std::string& reason) {
                SetAside::SetAsideDocument(*CloudSaveManager::GetInstance(), name, false, reason);
            }};
}

TimeManager::DocumentStore& documentStore() {
    static TimeManager::DocumentStore store = saveStore();
    return store;
}

// Lengths and timestamps are 32-bit in the document; anything further out saturates rather than wraps.
int32_t saturate(long long value) { return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX)); }

bool isInt32(const rapidjson::Value& object, const char* key, bool allowNegative, int32_t& out) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsInt()) return false;
    int value = it->value.GetInt();
    if (!allowNegative && value < 0) return false;
    out = value;
    return true;
}

// An element of the document that has every member with its type. The delta may be negative: events
// scheduled for a past moment (the ad reward, the bonus-time change) wait as finished events until
// their owner comes, and must survive a restart like any other.
bool readEvent(const rapidjson::Value& element, TimeManager::TimeEvent& event) {
    if (!element.IsObject()) return false;
    auto tag = element.FindMember("tag");
    if (tag == element.MemberEnd() || !tag->value.IsUint64()) return false;
    auto repeat = element.FindMember("repeat");
    if (repeat == element.MemberEnd() || !repeat->value.IsBool()) return false;
    if (!isInt32(element, "start", false, event.start) || !isInt32(element, "delta", true, event.delta) ||
        !isInt32(element, "end", false, event.end)) {
        return false;
    }
    event.tag = tag->value.GetUint64();
    event.repeat = repeat->value.GetBool();
    return true;
}

// Events in due order, so that the document and every walk over a set come out the same each time.
std::vector<TimeManager::TimeEvent> sortedEvents(
    const std::unordered_map<unsigned long long, TimeManager::TimeEvent>& events) {
    std::vector<TimeManager::TimeEvent> sorted;
    sorted.reserve(events.size());
    for (const auto& entry : events) sorted.push_back(entry.second);
    std::sort(sorted.begin(), sorted.end(), TimeManager::IsDueBefore);
    return sorted;
}

void writeEvents(rapidjson::PrettyWriter<rapidjson::StringBuffer>& writer, const char* key,
                 const std::unordered_map<unsigned long long, TimeManager::TimeEvent>& events) {
    writer.Key(key);
    writer.StartArray();
    for (const TimeManager::TimeEvent& event : sortedEvents(events)) {
        writer.StartObject();
        writer.Key("tag");
        writer.Uint64(event.tag);
        writer.Key("start");
        writer.Int(event.start);
        writer.Key("delta");
        writer.Int(event.delta);
        writer.Key("end");
        writer.Int(event.end);
        writer.Key("repeat");
        writer.Bool(event.repeat);
        writer.EndObject();
    }
    writer.EndArray();
}

}  // namespace

TimeManager* TimeManager::spInstance = nullptr;

TimeManager* TimeManager::Create() {
    if (!spInstance) spInstance = new TimeManager();
    return spInstance;
}

void TimeManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

int32_t TimeManager::getTimestamp() {
    const WallClock& clock = wallClock();
    return clock ? clock() : saturate(static_cast<long long>(std::time(nullptr)));
}

void TimeManager::SetWallClock(WallClock clock) { wallClock() = std::move(clock); }

void TimeManager::SetDocumentStore(DocumentStore store) {
    documentStore() = store.read && store.write ? std::move(store) : saveStore();
}

TimeManager::TimeManager() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->scheduleUpdate(this, 0, false, [this](float dt) { update(dt); });
    scheduler->schedule([this](float dt) { updateElapsedTime(dt); }, this, kSaveInterval, false, kElapsedTimeKey);
    miNow = getTimestamp();
    Load();
    // What fell due while the game was closed is processed now; no owner is registered yet, so the
    // finished events wait for their owners.
    update(0.f);
}

TimeManager::~TimeManager() {
    if (engine::Director::hasInstance()) {
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        scheduler->unscheduleUpdate(this);
        scheduler->unschedule(kElapsedTimeKey, this);
    }
    if (mpActionHost) {
        mpActionHost->removeAllChildrenWithCleanup(true);
        mpActionHost->onExit();
        mpActionHost->cleanup();
        engine::safeRelease(mpActionHost);
    }
    mmActions.clear();
}

// --- events ----------------------------------------------------------------------------------------

void TimeManager::InsertIntoDueQueue(const TimeEvent& event) {
    auto at = std::upper_bound(mvDueQueue.begin(), mvDueQueue.end(), event, IsDueBefore);
    mvDueQueue.insert(at, event);
}

void TimeManager::RemoveFromDueQueue(unsigned long long tag) {
    std::erase_if(mvDueQueue, [tag](const TimeEvent& queued) { return queued.tag == tag; });
}

void TimeManager::addTimeEvent(TimeEvent event) {
    // A tag scheduled again replaces its earlier queue entry too (also one a force-finish left):
    // left there, it would fall due at the old end with the old values while every query reports
    // the new ones.
    RemoveFromDueQueue(event.tag);
    mmRunningEvents[event.tag] = event;
    InsertIntoDueQueue(event);
}

void TimeManager::scheduleDeltaTimeEvent(long delta, unsigned long long tag, bool repeat) {
    TimeEvent event;
    event.tag = tag;
    event.repeat = repeat;
    event.delta = saturate(delta);
    event.start = miNow;
    event.end = saturate(static_cast<long long>(miNow) + event.delta);
    addTimeEvent(event);
}

void TimeManager::scheduleTimeEvent(long timestamp, unsigned long long tag) {
    TimeEvent event;
    event.tag = tag;
    event.repeat = false;
    event.start = miNow;
    event.end = saturate(timestamp);
    event.delta = saturate(static_cast<long long>(event.end) - miNow);
    addTimeEvent(event);
}

void TimeManager::unschedule(unsigned long long tag) {
    mmRunningEvents.erase(tag);
    mmFinishedEvents.erase(tag);
    RemoveFromDueQueue(tag);
}

void TimeManager::forceFinishTimeEvent(unsigned long long tag) {
    auto it = mmRunningEvents.find(tag);
    if (it == mmRunningEvents.end()) return;
    TimeEvent event = it->second;
    mmFinishedEvents.emplace(tag, event);
    mmRunningEvents.erase(it);
    // Its queue entry stays; the update drops it when it falls due.
    NotifyOwners(event, true, true);
}

float TimeManager::getSecondsLeft(unsigned long long tag) const {
    auto it = mmRunningEvents.find(tag);
    if (it == mmRunningEvents.end()) return -1.f;
    return static_cast<float>(static_cast<long long>(it->second.end) - miNow);
}

int32_t TimeManager::getFinishTimestamp(unsigned long long tag) const {
    auto it = mmRunningEvents.find(tag);
    return it == mmRunningEvents.end() ? kNoTimestamp : it->second.end;
}

int32_t TimeManager::getEventCyclesCompleted(unsigned long long tag) const {
    auto it = mmRunningEvents.find(tag);
    if (it == mmRunningEvents.end() || it->second.delta == 0) return 0;
    long long passed = static_cast<long long>(miNow) - it->second.start;
    return saturate(passed / it->second.delta);
}

// --- owners ----------------------------------------------------------------------------------------

void TimeManager::addCallback(void* owner, Callback callback, bool fireFinished) {
    bool added = false;
    if (mmCallbacks.count(owner) == 0 && callback) {
        mmCallbacks.emplace(owner, Registration{++miRegistrations, std::make_shared<const Callback>(callback)});
        added = true;
    }
    if (fireFinished && callback) {
        // The owner takes events out while it is told of them: walk a copy, and skip an event that
        // an earlier call took out.
        for (const TimeEvent& event : sortedEvents(mmFinishedEvents)) {
            if (mmFinishedEvents.count(event.tag) == 0) continue;
            callback(event, false);
        }
    }
    engine::log(kTag, engine::LogLevel::Debug, "TimeManager::addCallback wasAdded: %s, listenersCount: %lu",
                added ? "TRUE" : "FALSE", static_cast<unsigned long>(mmCallbacks.size()));
}

void TimeManager::removeCallback(void* owner) {
    int removed = static_cast<int>(mmCallbacks.erase(owner));
    engine::log(kTag, engine::LogLevel::Debug, "TimeManager::removeCallback removedCount: %d, listenersLeft: %lu",
                removed, static_cast<unsigned long>(mmCallbacks.size()));
}

void TimeManager::NotifyOwners(const TimeEvent& event, bool forced, bool all) {
    if (mmCallbacks.empty()) return;
    // Owners add and remove callbacks from inside their own: the walk is over the owners registered
    // when it began, each looked up again before its call, and holds the function it calls.
    std::vector<std::pair<uint64_t, void*>> owners;
    owners.reserve(mmCallbacks.size());
    for (const auto& [owner, registration] : mmCallbacks) owners.emplace_back(registration.order, owner);
    std::sort(owners.begin(), owners.end());
    for (const auto& entry : owners) {
        auto it = mmCallbacks.find(entry.second);
        if (it == mmCallbacks.end()) continue;
        SharedCallback callback = it->second.callback;
        bool handled = (*callback)(event, forced);
        if (handled && !all) break;
    }
}

// --- the frame -------------------------------------------------------------------------------------

void TimeManager::update(float dt) {
    miNow = getTimestamp();
    mfElapsedTime += dt;
    if (mvDueQueue.empty() || static_cast<long long>(mvDueQueue.front().end) - miNow > 0) return;

    std::vector<TimeEvent> requeue;
    std::vector<TimeEvent> notify;
    requeue.swap(mvRequeue);
    notify.swap(mvNotify);
    requeue.clear();
    notify.clear();
    const bool anyOwner = !mmCallbacks.empty();

    while (!mvDueQueue.empty()) {
        TimeEvent event = mvDueQueue.front();
        if (static_cast<long long>(event.end) - miNow > 0) break;
        mvDueQueue.pop_front();
        auto running = mmRunningEvents.find(event.tag);
        // A force-finished event left its entry behind; it goes now, and the rest waits a frame.
        if (running == mmRunningEvents.end()) break;
        if (event.repeat) {
            // It starts over once from now, however many ends it missed; the start stays, so the
            // cycles completed still count from it. The running record follows, or queries and the
            // document would keep the old end.
            event.end = saturate(static_cast<long long>(miNow) + event.delta);
            running->second.end = event.end;
            requeue.push_back(event);
        } else {
            mmFinishedEvents.emplace(event.tag, event);
            mmRunningEvents.erase(running);
        }
        if (anyOwner) notify.push_back(event);
    }

    std::sort(requeue.begin(), requeue.end(), IsDueBefore);
    for (const TimeEvent& event : requeue) InsertIntoDueQueue(event);
    std::stable_sort(notify.begin(), notify.end(), IsDueBefore);
    for (const TimeEvent& event : notify) NotifyOwners(event, false, false);

    requeue.clear();
    notify.clear();
    if (mvRequeue.capacity() < requeue.capacity()) mvRequeue.swap(requeue);
    if (mvNotify.capacity() < notify.capacity()) mvNotify.swap(notify);
}

void TimeManager::updateElapsedTime(float) { Save(true); }

void TimeManager::appWillEnterForeground() { miNow = getTimestamp(); }

// --- the document ----------------------------------------------------------------------------------

std::string TimeManager::BuildDocument() const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    writer.StartObject();
    writeEvents(writer, "RunningEvents", mmRunningEvents);
    writeEvents(writer, "FinishedEvents", mmFinishedEvents);
    writer.Key("ElapsedTime");
    writer.Double(mfElapsedTime);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

int TimeManager::Save(bool defer) {
    std::string text = BuildDocument();
    const DocumentStore& store = documentStore();
    bool stored = store.write(kDocumentName, text.c_str(), -1, defer);
    // Logged when saving starts failing, not every 5 s while it goes on failing.
    if (!stored && !mbLastSaveFailed) {
        engine::log(kTag, engine::LogLevel::Error, "TimeManager::Save %s was not stored", kDocumentName);
    }
    mbLastSaveFailed = !stored;
    return stored ? 0 : 1;
}

void TimeManager::SetAsideUnreadable(const std::string& text, const std::string& reason) {
    engine::log(kTag, engine::LogLevel::Error, "TimeManager::Load %s; no time events are restored", reason.c_str());
    const DocumentStore& store = documentStore();
    if (store.setAside) {
        store.setAside(kDocumentName, reason);
        return;
    }
    // A store without its own way keeps a copy under the set-aside name; the next save replaces the original.
    const std::string copy = SetAside::SetAsideName(kDocumentName);
    if (store.write(copy, text.data(), static_cast<int64_t>(text.size()), true))
        engine::log(kTag, engine::LogLevel::Error, "TimeManager::Load %s set aside as %s", kDocumentName, copy.c_str());
}

int TimeManager::Load() {
    const DocumentStore& store = documentStore();
    std::string text = store.read(kDocumentName);
    // The store keeps the terminating zero it was handed.
    while (!text.empty() && text.back() == '\0') text.pop_back();
    if (text.empty()) return 1;

    rapidjson::Document document;
    std::string error;
    if (!JSONHelper::ParseDocument(document, text, kDocumentName, &error)) {
        SetAsideUnreadable(text, error);
        return 3;
    }
    if (!document.IsObject()) {
        SetAsideUnreadable(text, std::string(kDocumentName) + " line 1: not a JSON object");
        return 3;
    }

    // Read through a const view: its member iterators compare without ambiguity.
    const rapidjson::Value& root = document;
    auto running = root.FindMember("RunningEvents");
    if (running != root.MemberEnd() && running->value.IsArray()) {
        rapidjson::SizeType index = 0;
        for (const rapidjson::Value& element : running->value.GetArray()) {
            TimeEvent event;
            if (readEvent(element, event))
                addTimeEvent(event);
            else
                engine::log(kTag, engine::LogLevel::Warning, "TimeManager::Load %s: RunningEvents[%u] skipped",
                            kDocumentName, index);
            ++index;
        }
    }
    auto finished = root.FindMember("FinishedEvents");
    if (finished != root.MemberEnd() && finished->value.IsArray()) {
        rapidjson::SizeType index = 0;
        for (const rapidjson::Value& element : finished->value.GetArray()) {
            TimeEvent event;
            if (readEvent(element, event))
                mmFinishedEvents.emplace(event.tag, event);
            else
                engine::log(kTag, engine::LogLevel::Warning, "TimeManager::Load %s: FinishedEvents[%u] skipped",
                            kDocumentName, index);
            ++index;
        }
    }
    auto elapsed = root.FindMember("ElapsedTime");
    if (elapsed != root.MemberEnd() && elapsed->value.IsNumber()) mfElapsedTime = elapsed->value.GetDouble();
    return 0;
}

// --- actions that are not saved --------------------------------------------------------------------

void TimeManager::ScheduleNonPersistentAction(int id, float delay, std::function<void()> function) {
    if (!mpActionHost) {
        // Belongs to no scene: entered by hand so that its children's actions run.
        mpActionHost = engine::Node::create();
        mpActionHost->retain();
        mpActionHost->onEnter();
    }
    UnscheduleNonPersistentAction(id);
    if (!function) return;

    engine::Node* node = engine::Node::create();
    mpActionHost->addChild(node);
    auto fire = engine::CallFunc::create([this, id, node, function]() {
        auto it = mmActions.find(id);
        if (it != mmActions.end() && it->second == node) mmActions.erase(it);
        function();
    });
    node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), fire, engine::RemoveSelf::create()));
    mmActions[id] = node;
}

void TimeManager::UnscheduleNonPersistentAction(int id) {
    auto it = mmActions.find(id);
    if (it == mmActions.end()) return;
    engine::Node* node = it->second;
    mmActions.erase(it);
    if (mpActionHost && node->getParent() == mpActionHost) mpActionHost->removeChild(node, true);
}
