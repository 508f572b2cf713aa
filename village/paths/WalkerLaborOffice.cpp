/*
 * Circulates travellers between a waiting queue and a set of employed ones, and ships between a
 * queue and a map keyed by trail. giveEmployment moves them out; onJobFinished files the one
 * coming back and calls giveEmployment again, so the traffic feeds itself once init has started
 * it. The office holds a reference to its walkers and ships from creation until they leave or the
 * office is destroyed. The challenge bubble runs beside this: refresh settles which challenge to
 * show, events raise and clear the blocking flags, and a periodic check puts the bubble on another
 * walker when the old one is lost.
 */
#include "village/paths/WalkerLaborOffice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "almanac/Almanac.h"
#include "challenges/ChallengeManager.h"
#include "core/actions/TimeFlowSequence.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/ChallengeDefinition.h"
#include "data/EntityDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "notifications/PNManager.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"
#include "village/paths/MapPath.h"
#include "village/paths/PathMovers.h"
#include "village/paths/PathSurfer.h"
#include "village/paths/PathWalker.h"
#include "village/paths/TrailShip.h"
#include "village/scene/VillageScene.h"

namespace {
constexpr const char* kTag = "WalkerLaborOffice";
constexpr const char* kCheckKey = "WalkerLaborOffice::challengeBubbleCheck";
constexpr int kFreeWorkerResource = 31;
// queueShips makes one ship per entry, so the length of this list is the size of the fleet.
constexpr const char* kShipFiles[3] = {"Animations/trade_port_ship_01.sam", "Animations/trade_port_ship_02.sam",
                                       "Animations/trade_port_ship_03.sam"};

/// r mod n for the generator's next value; n must be above 0.
size_t RandomIndex(size_t n) { return static_cast<size_t>(movers::RandomValue()) % n; }
}  // namespace

WalkerLaborOffice* WalkerLaborOffice::create(VillageScene* scene) {
    auto* office = new WalkerLaborOffice();
    // Set before init, which reads the village through the scene and hangs the walkers on its map
    // sprite.
    office->mpScene = scene;
    if (!office->init()) {
        delete office;
        return nullptr;
    }
    office->autorelease();
    return office;
}

// Gives back the references taken by retain in createTraveller and createShip. A traveller is
// either queued or employed, and a ship either idle or on a trail, so each is released once.
WalkerLaborOffice::~WalkerLaborOffice() {
    unschedule(kCheckKey);
    // Pairs with the onEnter that init calls by hand, since no parent node does either for the
    // office.
    onExit();
    for (Queuable& traveller : mqTravellers) {
        if (traveller.mpWalker) traveller.mpWalker->release();
        if (traveller.mpSurfer) traveller.mpSurfer->release();
    }
    for (const Queuable& traveller : mEmployed) {
        if (traveller.mpWalker) traveller.mpWalker->release();
        if (traveller.mpSurfer) traveller.mpSurfer->release();
    }
    for (TrailShip* ship : mqShips) ship->release();
    for (auto& [trail, ship] : mmShipsOnTrails) {
        (void)trail;
        ship->release();
    }
}

// Rounds up, so a last partial group still gets a walker: 11 free workers give (11 + 4) / 5 = 3,
// and 5 give 1. No village, or a count of zero or less, gives 0.
int WalkerLaborOffice::WantedFreeWorkerWalkers() const {
    VillageDefinition* village = mpScene ? mpScene->GetCurrentVillageDefinition() : nullptr;
    const int free = village ? village->GetResourceQuantity(kFreeWorkerResource) : 0;
    return free <= 0 ? 0 : (free + kFreeWorkersPerWalker - 1) / kFreeWorkersPerWalker;
}

bool WalkerLaborOffice::init() {
    if (!Node::init()) return false;
    // A null worker stands for a free worker and gets the base picture.
    for (int i = WantedFreeWorkerWalkers(); i > 0; --i) queueNewTraveller(nullptr);
    VillageDefinition* village = mpScene ? mpScene->GetCurrentVillageDefinition() : nullptr;
    const Profile* profile = Profile::GetInstance();
    // One walker per hired kind, however many of that kind are employed: seven of one kind still
    // add a single walker.
    if (village && profile)
        for (EntityDefinition* worker : village->GetShopWorkers())
            if (worker && profile->GetNumberOfWorkersEmployed(worker->miID) > 0) queueNewTraveller(worker);
    queueShips();
    RegisterEvents();
    // Fetched before the check is scheduled. No bubble appears yet even so, because the bubble
    // starts out disabled until setChallengeBubbleEnabled turns it on.
    mpCurrentChallenge = getCurrentChallenge();
    schedule([this](float dt) { challengeBubbleCheck(dt); }, kBubbleCheckInterval, kCheckKey);
    onEnter();
    // Last, once the queues are filled. The random start spreads everyone along the routes instead
    // of having them all set off from the first edge.
    giveEmployment(true);
    return true;
}

// A walker that could not be created comes back as an entry with a null key and is dropped here,
// so the queue holds real travellers only.
void WalkerLaborOffice::queueNewTraveller(EntityDefinition* worker) {
    Queuable traveller = createTraveller(worker);
    if (traveller.key()) mqTravellers.push_back(traveller);
}

void WalkerLaborOffice::queueShips() {
    for (const char* file : kShipFiles)
        if (TrailShip* ship = createShip(file)) mqShips.push_back(ship);
}

WalkerLaborOffice::Queuable WalkerLaborOffice::createTraveller(EntityDefinition* worker) {
    Queuable traveller;
    PathWalker* walker = worker ? PathWalker::create(worker->msGraphicName, worker->mbSkirtWalker)
                                : PathWalker::create(BASE_WORKER_NAME, false);
    if (!walker) return traveller;
    // The walker is captured as a plain pointer; a counted reference inside its own callback would
    // keep it alive for ever.
    walker->setJobFinishedCallback([this, walker] { onJobFinished(walker); });
    // This is the office's own reference. Code that drops a traveller for good must release it, as
    // refresh, onJobFinished and the destructor do.
    walker->retain();
    if (mpScene && mpScene->GetMapSprite()) mpScene->GetMapSprite()->addChild(walker);
    traveller.mpWalker = walker;
    return traveller;
}

// Same ownership as for walkers, but ships have no way to leave: they go back and forth between
// the idle queue and the trails until the destructor releases them.
TrailShip* WalkerLaborOffice::createShip(const std::string& animationFile) {
    TrailShip* ship = TrailShip::create(animationFile);
    if (!ship) return nullptr;
    ship->setJobFinishedCallback([this, ship] { onJobFinished(ship); });
    ship->retain();
    if (mpScene && mpScene->GetMapSprite()) mpScene->GetMapSprite()->addChild(ship);
    return ship;
}

// Fills the free places in queue order. employNewTraveller can push the number of employed past
// the limit, in which case nobody is taken from the queue until enough jobs have ended.
void WalkerLaborOffice::giveEmployment(bool randomStart) {
    if (!mpScene) return;
    const std::vector<MapPath*>& paths = mpScene->GetEnabledPaths();
    const std::vector<MapPath*>& streams = mpScene->GetEnabledStreams();
    while (static_cast<int>(mEmployed.size()) < MAX_EMPLOYED && !mqTravellers.empty()) {
        // A copy, because pop_front below destroys the element.
        const Queuable traveller = mqTravellers.front();
        const std::vector<MapPath*>& routes = traveller.mpWalker ? paths : streams;
        // Without a route the travellers wait in the queue.
        if (routes.empty()) break;
        mqTravellers.pop_front();
        // Entered in the set before giveJob, so onJobFinished finds the traveller there however
        // soon the job ends.
        mEmployed.insert(traveller);
        MapPath* route = routes[RandomIndex(routes.size())];
        int edge = 0;
        // RandomIndex divides by the count, so an empty edge list must not reach it.
        if (randomStart && !route->mvEdges.empty()) edge = static_cast<int>(RandomIndex(route->mvEdges.size()));
        // A route without edges is handed on as null, so an edge index is not paired with a route
        // that lacks that edge.
        if (route->mvEdges.empty()) route = nullptr;
        if (traveller.mpWalker) traveller.mpWalker->giveJob(route, edge);
        if (traveller.mpSurfer) traveller.mpSurfer->giveJob(route, edge);
    }
    // At most one ship per trail, with the trail's miIndex as the key. With three idle ships and
    // two open trails, the third ship stays queued until a later call finds a trail free.
    for (MapPath* trail : mpScene->GetEnabledTrails()) {
        if (mqShips.empty()) break;
        if (mmShipsOnTrails.count(trail->miIndex) || trail->mvEdges.empty()) continue;
        TrailShip* ship = mqShips.front();
        mqShips.pop_front();
        mmShipsOnTrails[trail->miIndex] = ship;
        const int edge = randomStart ? static_cast<int>(RandomIndex(trail->mvEdges.size())) : 0;
        ship->giveJob(trail, edge);
    }
}

void WalkerLaborOffice::employNewTraveller(EntityDefinition* worker, int pathIndex, int edgeIndex) {
    if (!mpScene) return;
    const std::vector<MapPath*>& paths = mpScene->GetEnabledPaths();
    Queuable traveller = createTraveller(worker);
    if (!traveller.key()) return;
    if (paths.empty()) {
        // Nowhere to walk yet: it waits with the others.
        mqTravellers.push_back(traveller);
        return;
    }
    mEmployed.insert(traveller);
    // pathIndex counts within the enabled paths. Any value outside that range, not just -1, leads
    // to a random pick, while an edge outside the chosen path falls back to edge 0.
    const size_t index = pathIndex >= 0 && static_cast<size_t>(pathIndex) < paths.size()
                             ? static_cast<size_t>(pathIndex)
                             : RandomIndex(paths.size());
    MapPath* path = paths[index];
    if (edgeIndex < 0 || static_cast<size_t>(edgeIndex) >= path->mvEdges.size()) edgeIndex = 0;
    traveller.mpWalker->giveJob(path->mvEdges.empty() ? nullptr : path, edgeIndex);
}

// Counts the base walkers in both the queue and the employed set, then trims or adds. With 12 free
// workers 3 are wanted; if 5 exist, the surplus is 2.
void WalkerLaborOffice::refresh() {
    const int wanted = WantedFreeWorkerWalkers();
    int base = 0;
    for (const Queuable& traveller : mqTravellers)
        if (traveller.mpWalker && traveller.mpWalker->IsBaseWorker()) ++base;
    for (const Queuable& traveller : mEmployed)
        if (traveller.mpWalker && traveller.mpWalker->IsBaseWorker()) ++base;
    if (wanted < base) {
        int surplus = base - wanted;
        // Waiting walkers go first, since they can be taken off the map at once without breaking
        // off a job.
        for (auto it = mqTravellers.begin(); it != mqTravellers.end() && surplus > 0;) {
            PathWalker* walker = it->mpWalker;
            if (walker && walker->IsBaseWorker()) {
                // erase invalidates the iterator, which is why the walker was read out beforehand
                // and the loop continues from the returned position.
                it = mqTravellers.erase(it);
                walker->removeFromParentAndCleanup(true);
                // After the removal from the parent, so the office's reference keeps the walker
                // alive through that call.
                walker->release();
                --surplus;
            } else {
                ++it;
            }
        }
        for (const Queuable& traveller : mEmployed) {
            if (surplus <= 0) break;
            PathWalker* walker = traveller.mpWalker;
            if (walker && walker->IsBaseWorker() && !walker->mbLeaveAfterJob) {
                // A working walker finishes its route and is let go in onJobFinished. The flag
                // lives in the walker, not in the set's entry, so the order of the set is
                // untouched.
                walker->mbLeaveAfterJob = true;
                --surplus;
            }
        }
    } else {
        for (int i = base; i < wanted; ++i) employNewTraveller(nullptr, -1, 0);
    }
    // The stored challenge is kept current only while the bubble is enabled. When it changes, the
    // old bubble comes down and the next check puts up the new one.
    if (mbChallengeBubbleEnabled) {
        ChallengeDefinition* current = getCurrentChallenge();
        if (current != mpCurrentChallenge) {
            mpCurrentChallenge = current;
            stopDisplayingChallenge();
        }
    }
}

// Null means there is nothing to show, and startDisplayingChallenge then does nothing. Village
// states other than 1 and 4 end that way, as does a missing village, manager or profile.
ChallengeDefinition* WalkerLaborOffice::getCurrentChallenge() const {
    VillageDefinition* village = mpScene ? mpScene->GetCurrentVillageDefinition() : nullptr;
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    const Profile* profile = Profile::GetInstance();
    if (!village || !challenges || !profile) return nullptr;
    const int id = village->GetVillageID();
    const int state = profile->GetVillageState(id);
    if (state == 4) return challenges->GetChallenge(0, 2, id);
    if (state != 1) return nullptr;
    // Tells a shop with nothing but decorations from one whose buildings are all above the
    // player's level; the two lead to different challenges below.
    bool anyBuilding = false;
    for (const EntityDefinition* building : village->GetShopBuildings()) {
        if (!building || building->IsDecoration()) continue;
        anyBuilding = true;
        if (profile->GetLocalLevel() >= village->GetLevelRequiredForEntityWithOffset(building))
            return challenges->GetChallenge(0, 1, id);
    }
    if (!anyBuilding) return challenges->GetChallenge(0, 1, id);
    // No building within reach: point at experience, which unlocks them.
    for (int index = 0;; ++index) {
        // A null challenge marks the end of the list and is the loop's only bound.
        ChallengeDefinition* challenge = challenges->GetChallenge(index, 0, id);
        if (!challenge) return nullptr;
        for (const auto& [kind, value] : challenge->mvRewards)
            if (kind == 0 && value >= 1) return challenge;
    }
}

// The point must be in world space. The margins are 100 at the sides and 50 at top and bottom: a
// visible area of 960 by 640 at the origin allows x from 100 to 860 and y from 50 to 590.
bool WalkerLaborOffice::isBubbleWalkerInsideAllowedScreenRect(const engine::Vec2& point) const {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    return engine::Rect(origin.x + 100.f, origin.y + 50.f, size.width - 200.f, size.height - 100.f)
        .containsPoint(point);
}

// A walker that has left the allowed area loses the bubble, and the same tick looks for another.
// While a bubble stays up, startDisplayingChallenge returns at its first test.
void WalkerLaborOffice::challengeBubbleCheck(float) {
    if (mpBubbleWalker) {
        engine::Node* parent = mpBubbleWalker->getParent();
        const engine::Vec2 world =
            parent ? parent->convertToWorldSpace(mpBubbleWalker->getPosition()) : mpBubbleWalker->getPosition();
        if (!isBubbleWalkerInsideAllowedScreenRect(world)) stopDisplayingChallenge();
    }
    startDisplayingChallenge();
}

void WalkerLaborOffice::startDisplayingChallenge() {
    if (!mbChallengeBubbleEnabled || mbBlockedByPopups || mbBlockedByMode || mpBubbleWalker || !mpCurrentChallenge ||
        mEmployed.empty() || !mpScene)
        return;
    std::vector<PathWalker*> candidates;
    for (const Queuable& traveller : mEmployed) {
        PathWalker* walker = traveller.mpWalker;
        if (!walker || !walker->getParent()) continue;
        if (isBubbleWalkerInsideAllowedScreenRect(walker->getParent()->convertToWorldSpace(walker->getPosition())))
            candidates.push_back(walker);
    }
    if (candidates.empty()) return;
    // Least progress first, so the bubble goes to the visible walker that has come the least far
    // on its walk.
    std::sort(candidates.begin(), candidates.end(),
              [](PathWalker* a, PathWalker* b) { return a->GetWalkProgress() < b->GetWalkProgress(); });
    std::vector<engine::Rect> obstacles;
    if (engine::Menu* icons = mpScene->GetIconsMenu())
        for (engine::Node* icon : icons->getChildren()) obstacles.push_back(icon->getBoundingBox());
    mpBubbleWalker = candidates.front();
    // The bubble's action captures the scene rather than the office, so it does not need the
    // office when it runs.
    VillageScene* scene = mpScene;
    mpBubbleWalker->showQuestBubble(
        scene->GetTradeOfferLayer(), mpCurrentChallenge,
        [scene] {
            if (Profile* profile = Profile::GetInstance()) profile->LastAlmanacMode = kAlmanacModeChallenges;
            scene->TryToAddPopup(kSRPopupTypeAlmanac,
                                 new AlmanacPopupData(nullptr, scene->GetCurrentVillageDefinition()), false);
        },
        obstacles);
}

// Does nothing without a bubble, so callers need not check. It leaves the challenge in place, and
// the periodic check may start a new bubble unless a flag forbids it.
void WalkerLaborOffice::stopDisplayingChallenge() {
    if (!mpBubbleWalker) return;
    ENGINE_LOG(kTag, "stopDisplayingChallenge");
    mpBubbleWalker->hideQuestBubble();
    mpBubbleWalker = nullptr;
}

void WalkerLaborOffice::setChallengeBubbleEnabled(bool enabled) {
    // Set first, because refresh updates the challenge and startDisplayingChallenge acts only
    // while this is true.
    mbChallengeBubbleEnabled = enabled;
    if (enabled) {
        refresh();
        startDisplayingChallenge();
    } else {
        stopDisplayingChallenge();
    }
}

// Hides or shows the bubble without giving up its walker, unlike stopDisplayingChallenge.
void WalkerLaborOffice::setChallengeBubbleVisible(bool visible) {
    if (mpBubbleWalker) mpBubbleWalker->setBubbleVisible(visible);
}

// Covers idle ships as well as sailing ones, so a ship sent out while the fleet is hidden is
// transparent too. Only the opacity changes; jobs are left alone.
void WalkerLaborOffice::fadeShips(uint8_t opacity) {
    auto fade = [opacity](TrailShip* ship) {
        ship->runAction(engine::EaseSineInOut::create(engine::FadeTo::create(0.2f, opacity)));
    };
    for (TrailShip* ship : mqShips) fade(ship);
    for (auto& [trail, ship] : mmShipsOnTrails) {
        (void)trail;
        fade(ship);
    }
}

void WalkerLaborOffice::hideShips() { fadeShips(0); }

void WalkerLaborOffice::showShips() { fadeShips(255); }

void WalkerLaborOffice::forEachEmployedWalker(const std::function<void(PathWalker*)>& action) const {
    // A copy: the action may end a job.
    const std::set<Queuable> employed = mEmployed;
    for (const Queuable& traveller : employed)
        if (traveller.mpWalker) action(traveller.mpWalker);
}

void WalkerLaborOffice::haltAllWorkers() {
    forEachEmployedWalker([](PathWalker* walker) { walker->Halt(); });
}

void WalkerLaborOffice::resumeAllWorkers() {
    forEachEmployedWalker([](PathWalker* walker) { walker->Resume(); });
}

// The surfer stands outside the office's bookkeeping: it is in neither the queue nor the employed
// set, and takes no place from the limit. True says only that the show has begun.
bool WalkerLaborOffice::wipeout(std::function<void()> onDone) {
    if (!mpScene || mpScene->GetEnabledStreams().empty() || !mpScene->GetMapSprite()) return false;
    PathSurfer* surfer = PathSurfer::create();
    if (!surfer) return false;
    mpScene->GetMapSprite()->addChild(surfer);
    const std::vector<MapPath*>& streams = mpScene->GetEnabledStreams();
    surfer->giveJob(streams[RandomIndex(streams.size())], 0);
    forEachEmployedWalker([](PathWalker* walker) { walker->wipeout(); });
    // A cycle of 2.88 seconds: walkers go down, get up after 1.44, and go down again after another
    // 1.44. The employed set is read anew at each step, so walkers sent out during the show join
    // in.
    surfer->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([this] { forEachEmployedWalker([](PathWalker* walker) { walker->wipeout(); }); }),
        engine::DelayTime::create(1.44f),
        engine::CallFunc::create([this] { forEachEmployedWalker([](PathWalker* walker) { walker->resumeChores(); }); }),
        engine::DelayTime::create(1.44f))));
    surfer->setJobFinishedCallback([this, surfer, onDone] {
        surfer->removeFromParentAndCleanup(true);
        forEachEmployedWalker([](PathWalker* walker) { walker->resumeChores(); });
        if (onDone) onDone();
    });
    return true;
}

void WalkerLaborOffice::onJobFinished(PathWalker* walker) {
    // The set orders entries by pointer, so a fresh entry with the same walker is enough to find
    // the stored one.
    Queuable traveller;
    traveller.mpWalker = walker;
    mEmployed.erase(traveller);
    // Before the walker may be released, or mpBubbleWalker would be left pointing at it.
    if (walker == mpBubbleWalker) stopDisplayingChallenge();
    if (walker->mbLeaveAfterJob) {
        walker->removeFromParentAndCleanup(true);
        walker->release();
    } else {
        // At the back, so those already waiting go first: with 23 travellers and 20 places, the
        // three in the queue are served before this one.
        mqTravellers.push_back(traveller);
    }
    giveEmployment(false);
}

void WalkerLaborOffice::onJobFinished(PathSurfer* surfer) {
    Queuable traveller;
    traveller.mpSurfer = surfer;
    mEmployed.erase(traveller);
    if (surfer->mbLeaveAfterJob) {
        surfer->removeFromParentAndCleanup(true);
        surfer->release();
    } else {
        mqTravellers.push_back(traveller);
    }
    giveEmployment(false);
}

void WalkerLaborOffice::onJobFinished(TrailShip* ship) {
    mqShips.push_back(ship);
    // The map is keyed by trail, so the ship has to be searched for by value. The entry must be
    // gone before giveEmployment, which passes over trails that still have one.
    for (auto it = mmShipsOnTrails.begin(); it != mmShipsOnTrails.end(); ++it)
        if (it->second == ship) {
            mmShipsOnTrails.erase(it);
            break;
        }
    giveEmployment(false);
}

// This list has to match the cases in HandleEvent: a type added there but not here is not
// registered for the office.
void WalkerLaborOffice::RegisterEvents() {
    for (VRNEventType type :
         {kVRNEventChallengeCompleted, kVRNEventNewChallenge, kVRNEventChangeChallangeTier,
          kVRNEventRefreshStoryChallenges, kVRNEventRefreshGenericChallenges, kVRNEventPlayerLeveledUp,
          kVRNEventNotificationsBeingShown, kVRNEventPopupWillOpen, kVRNEventNoMoreNotifications,
          kVRNEventPopupDestroyed, kVRNEventBuildModeStarted, kVRNEventSwapModeStarted, kVRNEventBuildModeEnded,
          kVRNEventBuildModeCancelled, kVRNEventSwapModeEnded, kVRNEventHaltAnimations, kVRNEventResumeAnimations})
        registerListener(this, type);
}

// Returns false for every event, handled or not.
bool WalkerLaborOffice::HandleEvent(const VRNEvent* event) {
    if (!event) return false;
    switch (event->GetType()) {
        case kVRNEventChangeChallangeTier:
        case kVRNEventPlayerLeveledUp:
        case kVRNEventChallengeCompleted:
        case kVRNEventRefreshStoryChallenges:
        case kVRNEventRefreshGenericChallenges:
        case kVRNEventNewChallenge:
            refresh();
            break;
        case kVRNEventPopupWillOpen:
        case kVRNEventNotificationsBeingShown:
            mbBlockedByPopups = true;
            stopDisplayingChallenge();
            break;
        case kVRNEventPopupDestroyed:
        case kVRNEventNoMoreNotifications: {
            const PNManager* notifications = PNManager::GetInstance();
            // Popups and notifications share one flag, so the end of one kind must not lift a
            // block the other still needs. The bubble is not restarted here; the periodic check
            // does it within half a second.
            if ((!mpScene || !mpScene->GetTopmostPopup()) &&
                (!notifications || notifications->IsNotificationQueueFinished()))
                mbBlockedByPopups = false;
            break;
        }
        case kVRNEventSwapModeStarted:
        case kVRNEventBuildModeStarted:
            // Kept apart from the popup flag, so a popup closing during build or swap mode does
            // not bring the bubble back.
            mbBlockedByMode = true;
            stopDisplayingChallenge();
            hideShips();
            break;
        case kVRNEventSwapModeEnded:
        case kVRNEventBuildModeEnded:
        case kVRNEventBuildModeCancelled:
            mbBlockedByMode = false;
            showShips();
            break;
        case kVRNEventHaltAnimations:
            haltAllWorkers();
            break;
        case kVRNEventResumeAnimations:
            resumeAllWorkers();
            break;
        default:
            break;
    }
    return false;
}
