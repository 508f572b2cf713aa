#pragma once
// The kingdom map: one layer that reads a land's layout, holds every map object, restores and shows
// the saved state of the land, and answers the time events of its villages' and castle's bonuses.
// Its state lives in the land's LandSave, which outlives the layer; marks, drops and the caravan
// live only as long as the layer and are rebuilt from the save each time.
//
// Rules a caller must know:
// - The layout "Land/<land name>.json" (loadFromJson) places every map object in the map node,
//   whose left edge is the screen's left and which is centred vertically; the map node's
//   sub-layers hold labels (z 2), spotlights (4), padlocks (5), marks (6), banners (7), bonus drops
//   (8), decoration markers (9) and the icons menu (10); the map objects take their layout depth.
//   A layout that is missing, empty or not valid JSON reads as an empty land with one log line.
// - Spot states change only through the save; refreshLandVisuals makes every object follow them.
//   finishSpot does not save: its callers do.
// - Time events: kinds 4 (village bonus) and 7 (village taxes) carry land id << 16 | spot id, kinds
//   9 and 11 (castle) the land id. The layer answers 4 and 9 of its own land only.
// - The layer owns its paths and decoration spots and frees its atlas's frames when it goes; every
//   other object belongs to the node tree.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "core/persistence/ISerializable.h"
#include "core/time/TimeManager.h"
#include "engine/scene/Layer.h"
#include "kingdom/LandSave.h"

class BonusDrop;
class BottomMenuBar;
class CastleEntityDefinition;
class EntityBubble;
class EntityGraphicalRepresentation;
class KingdomLabel;
class LandBarrier;
class LandDecorSpot;
class LandDefinition;
class LandRoad;
class LandSpot;
class LandSpotLabel;
class LandVillage;
class MapPath;
class NotificationBar;
class PathCaravan;
class SRScene;
class VRNEvent;
namespace engine {
class Action;
class Menu;
class Sprite;
class Touch;
class Event;
}  // namespace engine

class LandLayer : public engine::Layer, public ISerializable, public VRNEventListener {
public:
    static constexpr int CASTLE_DECOR_SPOT_GROUP_ID = 1;
    static constexpr int EXCLAMATION_MARK_TAG = 160;
    static constexpr float kFadeSeconds = 0.2f;

    static LandLayer* create(SRScene* scene, LandDefinition* land);
    ~LandLayer() override;
    bool init(SRScene* scene, LandDefinition* land);

    // --- set-up -------------------------------------------------------------------------------
    /// Reads "Land/" + name + ".json" into the map node and the object maps (once per layer).
    void loadFromJson(const std::string& name);
    void initNotifications();
    void initKingdomLabel();
    void initSpots();
    void initDecorsAndDecorsBonusDrops();
    void initCaravans();
    void initVillagesBonusDrops();
    /// Every spot, village, label, barrier and road as its saved state says.
    void refreshLandVisuals(bool animated);
    void refreshBuildingsIcons() {}
    /// Kinds 4 and 9 of this land.
    bool onTimeEvent(TimeManager::TimeEvent event);
    /// Village events: land id in the high 16 bits of the parameter, spot in the low.
    static uint32_t GetVillageParameter(int32_t landId, int32_t spot);

    // --- ISerializable and the bus ------------------------------------------------------------
    /// The land save's Save.
    int Save() override;
    /// 0 at once when the land save is loaded already, else its Load.
    int Load() override;
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // --- touches -------------------------------------------------------------------------------
    // A touch hits, first match wins: a barrier, the resting caravan, the castle, a village, a spot
    // (barriers, villages and spots only at full opacity); in build mode only the decoration
    // markers. Barriers, spots and villages click where the touch began; the castle must also hold
    // the end point. Holding 0.5 s without moving more than 10 points is a long press.
    static constexpr float kLongPressSeconds = 0.5f;
    static constexpr float kLongPressSlop = 10.f;
    /// Disabling cancels the touch in progress.
    void setInputEnabled(bool enabled);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void onTouchLong(engine::Touch* touch, engine::Event* event);
    void onBarrierClicked(LandBarrier* barrier);
    void onSpotClicked(LandSpot* spot);
    /// A due tax mark: collects; else an active or finished village is entered.
    void onVillageClicked(LandVillage* village);
    /// The bubble with the seconds left of the village's taxes.
    void onVillageLongPressed(LandVillage* village);
    /// Hides a shown notification bar and shows the kingdom name.
    void onOtherClicked();
    /// What the touch would hit at a point of the map node; null for the empty map.
    engine::Node* HitTest(const engine::Vec2& mapPoint) const;
    /// The object's rectangle in the map node's space (its picture's, for a node without a size).
    engine::Rect MapRectOf(const engine::Node* node) const;

    // --- leaving ---------------------------------------------------------------------------------
    /// Stops input and notifications for good, collects every drop, saves profile and land in one
    /// transaction, then replaces the scene with what the factory builds (an empty one: none).
    void changeScene(const std::function<engine::Scene*()>& factory);
    void enterVillage(LandVillage* village);
    /// The events are handed to the village scene, which sends them once it has entered; they are
    /// freed unsent when the village has no definition.
    void enterVillage(LandVillage* village, std::vector<VRNEvent*> events);
    /// Event 272: into the village the player most likely plays, where the royal quest opens.
    void ForceEnterLastActiveOnRoyalQuests(const std::string& questId);

    // --- spot states ----------------------------------------------------------------------------
    /// The spot becomes 7 and opens the spots behind it.
    void finishSpot(int spot);
    bool canStartAnotherVillage() const;
    bool isSpotABarrier(int spot) const;
    bool hasAllRequiredPuzzlesUnlocked(int spot) const;
    /// May be negative.
    int getRequiredPuzzlesToUnlock(int spot) const;
    int getSpotStateCount(int state) const;
    LandVillage* getLandVillage(int spot) const;
    LandBarrier* getLandBarrier(int spot) const;
    bool IsCastleBuilt() const;
    engine::Rect getCastleRect() const;

    // --- marks ----------------------------------------------------------------------------------
    void spawnBanner(int spot, bool animated);
    void removeBanner(int spot, bool animated);
    void removeBanners(bool animated);
    bool spawnSpotlight(int spot, bool animated);
    void removeSpotlights(bool animated);
    void spawnPadlock(int spot, bool animated);
    void removePadlocks(bool animated);
    void hideHideableUnderObstacle(int obstacle, bool animated);
    void showHideableUnderObstacle(int obstacle, bool animated);
    void hideHideableUnderDecor(int decorSpot, bool animated);
    void showHideableUnderDecor(int decorSpot, bool animated);
    bool spawnDecorationSpotsMarkers(CastleEntityDefinition* entity, bool upgrade, bool animated);
    void removeDecorationSpotsMarkers(bool animated);
    void hideDecorationMarker(LandDecorSpot* spot);
    void showDecorationMarker(LandDecorSpot* spot);
    void spawnCastleExclamationMark();
    void removeCastleExclamationMark();
    void showCastleExclamationMark();
    void hideCastleExclamationMark();
    bool IsCastleExclamationMarkVisible() const;
    void spawnExclamationMark(int spot);
    void spawnQuestionMark(int spot);
    void removeMarks(int spot);
    bool hasExclamationMark(int spot) const;
    bool hasQuestionMark(int spot) const;
    void hideAllMarks();
    void showAllMarks();
    std::vector<LandVillage*> GetAllLandVillagesWithActiveMarks() const;
    void refreshVillagesNamesLabels();
    void hideBuildingsIcons();
    void showKingdomName();
    void hideKingdomName();
    void showNotification(engine::Node* content);
    void hideNotification();

    // --- bonus drops, caravan and build mode (answered with their own parts of the map) --------
    static constexpr float kCollectAllSeconds = 0.90000004f;
    static constexpr const char* kDropOrigin = "bonus drop - kingdom";
    /// The village's tax interval (kinds 4 and 7) and its local notification.
    void scheduleBonusDrop(int spot, bool askUser);
    void unscheduleBonusDrop(int spot);
    /// The village's taxes drop at the village.
    void spawnBonusDrop(int spot);
    void onBonusDropCollected(BonusDrop* drop);
    /// Every drop flies to its counter and is credited; with a continuation, input stays off for
    /// kCollectAllSeconds and the continuation follows.
    void collectAllBonusDrops(const std::function<void()>& continuation);
    /// A drop node of the given kind at a map point, bouncing, its record in the land save; null
    /// when no node can be made.
    BonusDrop* SpawnDrop(int type, int count, const engine::Vec2& position);
    /// A tap or long press on the castle: a due castle bonus drops, else the castle bubble shows.
    void onCastleClicked();
    /// The castle's rune bonus drops at the main castle (at the touch without one).
    void spawnCastleBonusDrop();
    /// After a castle entity is built: its bonus joins the sums, the new total drops at once and
    /// the castle's time starts again.
    void restartCastleBonusAfterBuild(const CastleEntityDefinition* built);
    // --- the caravan's journey ------------------------------------------------------------------
    static constexpr float kLegSeconds = 2.f;
    static constexpr float kKeepCaravanDistance = 3.f;
    static constexpr int kCaravanArrowTag = 433;
    static constexpr int kCaravanArrowZ = 31;
    /// Asks for confirmation (popup 20), then sets out towards the spot.
    void startTravellingToSpot(int spot);
    /// Walks the leg that ends at the current obstacle, or at the destination after the last one.
    void spawnWalkingCaravanToCurrentObstacle();
    void onCaravanArrivedToObstacle(int caravanId);
    void tryToBuildVillageOnSpot(LandSpot* spot);
    void tryToSetupAtBarrier(LandSpot* spot);
    void removeCaravan(bool animated);
    void AddCaravanArrow();
    void SetCaravanArrowVisible(bool visible);
    bool IsCaravanPulsating() const;
    bool IsCaravanVisible() const;
    bool IsCaravanArrowVisible() const;
    /// A tooltip over the spot with the number of tiles still to unlock; it pops up and goes 2 s later.
    void spawnUnlockedPuzzlesDialog(int spot);
    void removeUnlockedPuzzlesDialog();
    /// The caravan popup at an obstacle; with no journey or every caravan challenge complete, the
    /// barrier waiting in state 6.
    void onCaravanClicked(PathCaravan* caravan);
    /// The last step of the caravan's set-up at a barrier spot: the spot becomes 6, the payment
    /// is offered at once, and villages take taps again.
    void finishBarrierSetup(int spot);
    /// What the village-name popup runs when it closes: sound 105 and into the new village.
    void enterNewVillage(int spot);
    /// A pending arrival that a popup refused goes on.
    void resumeSpotArrival();
    void enterCaravanBoardCallback();
    void SetCaravanPulsating(bool pulsating);
    /// The guidance arrow: on the caravan, on the current village, or none while a mark waits.
    void ArrowCheck();
    void onCaravanTravelFinished();
    void spawnWaitingCaravanOnCurrentObstacle(bool checkArrow);
    /// The analytics and, at once or 1.0 s later, the step to the next obstacle.
    void startTravellingToNextObstacle(int runesPaid, bool delayed);
    void spawnWaitingCaravanOnCurrentTravellingSpot();
    void spawnArrivedCaravanOnSpot(int spot);
    void onCaravanArrivedToSpot(int spot);
    void spawnWaitingCaravanOnBarrier(int spot);
    void spawnWaitingCaravanOnVillage(int spot);
    // --- the castle's build mode and painting ----------------------------------------------------
    static constexpr float kBuildAnimationSeconds = 2.f;
    static constexpr float kPlacedSeconds = 0.8f;
    static constexpr float kRepaintSeconds = 1.5f;
    /// Markers where the entity can go; none: the mode ends at once. Ignored while a mode runs.
    void startBuildMode(CastleEntityDefinition* entity);
    /// A pulsating snapshot of the representation, hidden.
    engine::Sprite* createGhost(engine::Node* representation);
    /// Normal mode: the newest entity's sound. Build mode: first tap shows the ghost, second builds.
    void onDecorSpotClicked(LandDecorSpot* spot);
    void showGhostOnSelectedSpot();
    void hideGhost();
    /// Charges, records, animates, places and ends the mode; nothing is built when the charge fails.
    void buildDecor(bool animated);
    void endBuildMode(bool cancelled);
    /// The colours saved at once; the castle's parts take them 1.5 s after the paint animation starts.
    void paintCastle(const engine::Color3B& roof, const engine::Color3B& walls);

    // --- members, in the order the map's parts rely on ------------------------------------------
    SRScene* mpScene = nullptr;
    LandSave* mpLandSave = nullptr;
    LandDefinition* mpLandDefinition = nullptr;
    std::string mAtlasPath;
    int meMode = 0;
    bool mbLeaving = false;
    int miPendingArrivalSpot = -1;
    int miDropsBeingCollected = 0;
    int miSkipPrice = 0;
    bool mbSkipRequested = false;
    bool mbRateAfterNextDrop = false;
    bool mbQuestionMarksAllowed = false;
    CastleEntityDefinition* mpBuildEntity = nullptr;
    engine::Sprite* mpGhost = nullptr;
    engine::Vec2 mGhostOffset;
    int miGhostDepthOffset = 0;
    LandDecorSpot* mpSelectedDecorSpot = nullptr;
    LandDecorSpot* mpGhostDecorSpot = nullptr;
    /// Set once the build mode has built its entity.
    bool mbBuiltInThisMode = false;
    int miBonusRunesFromDecorations = 0;
    int miBonusTimeFromDecorations = 0;
    std::map<int, engine::Sprite*> mDecorMarkers;
    std::map<int, EntityGraphicalRepresentation*> mDecorsBuilt;
    std::vector<EntityGraphicalRepresentation*> mCastleParts;
    bool mbInputEnabled = true;
    bool mbArrivalInProgress = false;
    engine::Vec2 mTouchStart;
    engine::Node* mpTouchedObject = nullptr;
    engine::Action* mpLongPressAction = nullptr;
    NotificationBar* mpNotificationBar = nullptr;
    engine::Node* mpChooseDecorContent = nullptr;
    engine::Node* mpUpgradeDecorContent = nullptr;
    engine::Node* mpConfirmDecorContent = nullptr;
    EntityBubble* mpBubble = nullptr;
    engine::Node* mpMapNode = nullptr;
    engine::Node* mpLabelsLayer = nullptr;
    engine::Node* mpSpotlightsLayer = nullptr;
    engine::Node* mpPadlocksLayer = nullptr;
    engine::Node* mpBannersLayer = nullptr;
    engine::Node* mpUnlockedTilesDialog = nullptr;
    engine::Node* mpBonusDropsLayer = nullptr;
    engine::Node* mpDecorMarkersLayer = nullptr;
    engine::Node* mpMarksLayer = nullptr;
    engine::Menu* mpIconsMenu = nullptr;
    PathCaravan* mpCaravan = nullptr;
    KingdomLabel* mpKingdomLabel = nullptr;
    engine::Node* mpCaravanArrow = nullptr;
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

private:
    /// The map node and its sub-layers, all of the land's size.
    void CreateMapNodes(const engine::Size& size);
    /// The spot's state on opening: 3 behind a barrier, else 2.
    int OpenStateFor(int spot) const;
    int LandID() const;
    /// The bottom bar of the layer's own scene, or null.
    BottomMenuBar* OwnBottomMenuBar() const;
    EntityGraphicalRepresentation* MainCastle() const;
    /// The castle's notification and its kinds 9 and 11 cancelled, then started again after the
    /// summed bonus time when both sums are above 0.
    void RescheduleCastleBonus(bool askUser);
    /// A caravan of the kind at the point: the current one when it is within `keepDistance` (a
    /// negative distance: exactly there) and of that kind, else a new one, the old one removed at
    /// once or, with `animateOld`, shrinking away.
    PathCaravan* CaravanAt(const engine::Vec2& point, bool wagon, float keepDistance, bool animateOld);
    /// The wagon flag of an obstacle's path; no path counts as a ship.
    bool IsWagonPath(int obstacle) const;
    /// The destination's last obstacle's wagon flag; a road without obstacles is a wagon's.
    bool LastObstacleIsWagon(int spot) const;
    void RemoveCaravanArrow();
    void SetHideables(std::multimap<int, engine::Node*>& items, int key, bool shown, bool animated);
};
