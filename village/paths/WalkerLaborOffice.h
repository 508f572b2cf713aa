#pragma once
// Keeps the village map busy: sends the walkers of the player's free and hired workers along the
// enabled paths and the port's three ships along the trails, takes each back when its job ends and
// sends it out again, shows the current challenge over one walker, and runs the wipe-out show.
// A node that is never added to the scene graph: it enters itself so that its check runs.

#include <deque>
#include <functional>
#include <map>
#include <set>

#include "core/events/VRNEventListener.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class ChallengeDefinition;
class EntityDefinition;
class PathSurfer;
class PathWalker;
class TrailShip;
class VillageScene;

class WalkerLaborOffice : public engine::Node, public VRNEventListener {
public:
    /// A waiting or working traveller: exactly one of the two is set.
    struct Queuable {
        PathWalker* mpWalker = nullptr;
        PathSurfer* mpSurfer = nullptr;
        const void* key() const { return mpWalker ? static_cast<const void*>(mpWalker) : mpSurfer; }
        bool operator<(const Queuable& other) const { return key() < other.key(); }
    };

    /// The most travellers giveEmployment keeps on jobs.
    static constexpr int MAX_EMPLOYED = 20;
    static constexpr const char* BASE_WORKER_NAME = "worker_base";
    /// Free workers a free-worker walker stands for.
    static constexpr int kFreeWorkersPerWalker = 5;
    static constexpr float kBubbleCheckInterval = 0.5f;

    static WalkerLaborOffice* create(VillageScene* scene);
    ~WalkerLaborOffice() override;
    bool init() override;

    void queueNewTraveller(EntityDefinition* worker);
    void queueShips();
    Queuable createTraveller(EntityDefinition* worker);
    TrailShip* createShip(const std::string& animationFile);
    void giveEmployment(bool randomStart);
    /// Straight onto a path, past the queue and the limit; pathIndex -1 picks one at random.
    void employNewTraveller(EntityDefinition* worker, int pathIndex, int edgeIndex);
    /// Brings the free-worker walkers in step with the free workers, and the bubble's challenge.
    void refresh();
    ChallengeDefinition* getCurrentChallenge() const;
    void challengeBubbleCheck(float dt);
    void startDisplayingChallenge();
    void stopDisplayingChallenge();
    void setChallengeBubbleEnabled(bool enabled);
    void setChallengeBubbleVisible(bool visible);
    bool isBubbleWalkerInsideAllowedScreenRect(const engine::Vec2& point) const;
    void hideShips();
    void showShips();
    void haltAllWorkers();
    void resumeAllWorkers();
    /// Starts the show; false (nothing done) without an enabled stream.
    bool wipeout(std::function<void()> onDone);
    void onJobFinished(PathWalker* walker);
    void onJobFinished(PathSurfer* surfer);
    void onJobFinished(TrailShip* ship);

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    VillageScene* GetScene() const { return mpScene; }
    /// The free-worker walkers the profile's free workers call for.
    int WantedFreeWorkerWalkers() const;
    const std::deque<Queuable>& GetTravellers() const { return mqTravellers; }
    const std::set<Queuable>& GetEmployed() const { return mEmployed; }
    const std::deque<TrailShip*>& GetIdleShips() const { return mqShips; }
    const std::map<int, TrailShip*>& GetShipsOnTrails() const { return mmShipsOnTrails; }
    PathWalker* GetBubbleWalker() const { return mpBubbleWalker; }
    bool IsBlockedByPopups() const { return mbBlockedByPopups; }
    bool IsBlockedByMode() const { return mbBlockedByMode; }

private:
    WalkerLaborOffice() = default;
    void forEachEmployedWalker(const std::function<void(PathWalker*)>& action) const;
    void fadeShips(uint8_t opacity);

    VillageScene* mpScene = nullptr;
    bool mbChallengeBubbleEnabled = false;
    bool mbBlockedByPopups = false;
    bool mbBlockedByMode = false;
    PathWalker* mpBubbleWalker = nullptr;
    ChallengeDefinition* mpCurrentChallenge = nullptr;
    std::deque<Queuable> mqTravellers;
    std::set<Queuable> mEmployed;
    std::deque<TrailShip*> mqShips;
    std::map<int, TrailShip*> mmShipsOnTrails;
};
