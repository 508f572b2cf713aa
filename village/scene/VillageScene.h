#pragma once
// The scene of one village: the map of its layout, scrolled by the player, on whose slots the
// buildings stand, with the layout's items and particles, paths, streams and trails, markers and
// a ghost for placing and moving buildings, and the document of what stands where.
//
// Rules a caller must know:
// - Buildings stand at their slot point plus the node's mPositionOffset, at z-order miZOrderBase
//   minus the slot's y, so that lower buildings are drawn in front.
// - A slot has a building when its history is not empty; the last id stands there.
// - Save writes the scene document and then the village definition's; callers that also save
//   the profile or the time manager open a save transaction around them.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/helpers/StableOrder.h"
#include "core/persistence/ISerializable.h"
#include "core/scene/SRScene.h"
#include "core/time/TimeManager.h"
#include "engine/base/Types.h"
#include "village/definition/MapSlotDefinition.h"

class BonusDrop;
class BonusDropData;
class EntityDefinition;
class EntityGraphicalRepresentation;
class GameRuleset;
class MapPath;
class ScrollLayer;
class TradeOfferData;
class TradeOfferDefinition;
class SRPopup;
class VRNEvent;
class WalkerLaborOffice;

namespace engine {
class Label;
class Menu;
class EventListenerTouchOneByOne;
class MenuItem;
class Sprite;
class Touch;
}  // namespace engine

enum VillageSceneMode : int32_t {
    kVillageSceneModeNormal = 0,
    kVillageSceneModeBuild = 1,
    kVillageSceneModeSwap = 2,
};

enum VillageMarkerType : int32_t {
    kVillageMarkerBuild = 0,
    kVillageMarkerUpgrade = 1,
    kVillageMarkerAny = 2,
    kVillageMarkerSwap = 3,
};

class VillageScene : public SRScene, public ISerializable {
public:
    static constexpr int EXCLAMATION_MARK_TAG = 160;
    static constexpr int ROTATING_RAY_TAG = 148;
    static constexpr int SETTLEMENT_ICON_TAG = 202;
    static constexpr int FIELD_ICON_TAG = 77;
    static constexpr int MINE_ICON_TAG = 82;
    static constexpr int SEA_ICON_TAG = 66;
    static constexpr int PORTAL_ICON_TAG = 151;
    static constexpr int TRADE_PORT_ICON_TAG = 152;
    /// The signpost entity, and the one that stands in where the sample data has no 121.
    static constexpr int kSignpostEntityID = 121;
    static constexpr int kOldSignpostEntityID = 169;
    static constexpr int kPortalEntityID = 17;
    static constexpr int kPortalRuinsEntityID = 182;
    static constexpr int kSorceressEntityID = 170;
    static constexpr int kWipeoutEntityID = 183;
    static constexpr int kPortalWorkerEntityID = 2012;
    /// The trade port's spot type.
    static constexpr int kTradePortSpotType = 505;

    static int siEntrancesFromPuzzlesCount;

    /// Null when the scene cannot be built (no village).
    static VillageScene* create(VillageDefinition* village, bool enteredFromKingdom, SceneType previousScene,
                                const GameRuleset* ruleset);
    ~VillageScene() override;
    bool init() override;

    /// The tag of a building's bonus: entity id in the high 16 bits of the parameter, village id in the low.
    static unsigned long long GetBuildingBonusTag(int32_t entityId, int32_t villageId);
    /// The document entry of a village's map.
    static std::string GetDocumentName(int villageId);

    /// Sends the event once the scene has entered (events sent before would reach a village that is
    /// not on screen yet); the scene owns it until then.
    void DelayEvent(VRNEvent* event);
    const std::vector<VRNEvent*>& GetDelayedEvents() const { return mvDelayedEvents; }

    // ---- SRScene: lifecycle hooks, events, keys, music ----------------------------------------
    void onEnterTransitionDidFinishBeforeAchievementCheck() override;
    void onEnterTransitionDidFinishAfterAchievementCheck() override;
    VillageDefinition* GetCurrentVillageDefinition() const override { return mpVillageDefinition; }
    void SetInputEnabled(bool enabled) override;
    bool IsInputEnabled() const { return mbInputEnabled; }
    /// Never consumes an event: false after every reaction.
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;
    std::string GetActiveVillageDesc() const override;
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;
    bool onBackButtonPressed(engine::Event* event) override;
    void HandlePopupOpened(SRPopup* popup) override;
    void HandlePopupClosed(SRPopup* popup) override;
    using SRScene::TryToDestroyPopup;
    bool TryToDestroyPopup(SRPopupType type) override;
    int32_t GetNextBackgroundMusicToBePlayed() const override;
    void MoveToNextMusicName() override;
    int32_t GetLoopedBackgroundSoundToBePlayed() const override;
    void ShowInterface();
    void HideInterface();
    void FocusViewOnMapElement(engine::Node* node);
    void FocusViewOnBestMapElement(const std::vector<engine::Node*>& nodes);
    bool IsSceneReady() const { return mbSceneReady; }

    // ---- build mode --------------------------------------------------------------------------
    void StartBuildMode(EntityDefinition* entity, bool forGold);
    /// A tap on a slot in build or swap mode, or on a slot with a building in normal mode.
    void onMapSlotClicked(MapSlotDefinition* slot);
    void EndBuildMode(bool cancelled);
    bool IsBuildingExempted(int entityId) const;
    /// Whether the player can pay for the entity now, the way it was bought.
    bool CanPayForEntity(const EntityDefinition* entity, bool forGold) const;
    bool DebugConstructNextBuilding(bool focus);
    void DebugConstructVillage();
    EntityDefinition* GetEntityToBuild() const { return mpEntityToBuild; }
    MapSlotDefinition* GetSelectedSlot() const { return mpSelectedSlot; }
    bool IsBuildForGold() const { return mbBuildForGold; }
    /// True while a build or swap sequence runs; the back key waits for its end, as touches do.
    bool IsBuildSequenceRunning() const { return mbBuildSequenceRunning; }
    /// The build sequence's length, and when it puts the building on its slot.
    static constexpr float kBuildSequenceSeconds = 2.8f;
    static constexpr float kBuildPlaceSeconds = 2.0f;
    static constexpr const char* kBuildAnimationFile = "Animations/build_animation.sam";
    static constexpr int kBuildAnimationTag = 4101;

    // ---- touches -----------------------------------------------------------------------------
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    bool onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// The lowest-standing candidate whose picture is drawn under the touch, or null.
    MapSlotDefinition* GetActualTouchedBuilding(std::vector<MapSlotDefinition*>& candidates,
                                                engine::Touch* touch) const;
    bool IsBuildingActuallyTouched(const MapSlotDefinition* slot, engine::Touch* touch) const;
    void onBuildingClicked(MapSlotDefinition* slot);
    void onCaravanClicked();
    bool GetVillageInteractionsEnabled() const { return mbVillageInteractionsEnabled; }
    void SetVillageInteractionsEnabled(bool enabled);
    engine::Ref* GetTouchedObject() const { return mpTouchedObject; }
    MapSlotDefinition* GetContextMenuSlot() const { return mpContextMenuSlot; }
    void SetCaravan(engine::Node* caravan) { mpCaravan = caravan; }
    engine::Node* GetCaravan() const { return mpCaravan; }

    // ---- menus, modes, drops, marks, walkers, the caravan and the end (VillageSceneSwap, ...Drops,
    // ...Walkers, ...TradeOffers, ...Leave)
    void SpawnBuildingContextMenu(MapSlotDefinition* slot, const engine::Vec2& position);
    void StartSwapMode(MapSlotDefinition* slot);
    void EndSwapMode(bool swapped);
    void Paint(MapSlotDefinition* slot, const engine::Color3B& roof, const engine::Color3B& walls);
    void SpawnBonusDropsForEntity(EntityDefinition* entity, const engine::Vec2& position, bool fromTimeManager);
    void SpawnRestoredBonuses();
    void HaltAllIconAnimations();
    void ResumeAllIconAnimations();
    bool CanLeaveThisVillageWithCaravan() const;
    void SendCaravanToAnotherVillage();
    void CreateBonusDropOnMap(BonusDropData* data);
    void CollectAllBonusDrops(const std::function<void()>& continuation);
    void SendFuseboxxEventForBonusDrops(EntityDefinition* entity);
    void ShowExclamationMarks();
    void HideExclamationMarks();
    void RemoveExclamationMark(int entityId);
    void SpawnExclamationMark(int entityId);
    void SpawnSpecialExclamationMark(int entityId);
    void SpawnBonusesFromAllExclamations();
    void EnableAllIcons();
    void FinishVillage();
    void EnterRoyalQuestBoard(const std::string& questId, int value);
    void StartWipeout(bool first);
    void SpawnWorker(EntityDefinition* worker);
    void HaltAllVillageAnimations();
    void ResumeAllVillageAnimations();
    void HandleNewTradeOffer(const TradeOfferData* data);
    /// After a return from a farm, mine or sea board (not a royal quest's): a royal quest the
    /// player could help with goes to the notification queue (297), every help period-th time
    /// the help is sent.
    void TryToShowSocialQuestHelpNotification();
    /// Hands the finished village challenges to the notification queue, then moves all pending
    /// experience into the top bar.
    void ShowCompletedChallenges();
    // ---- walkers and their office ----
    /// StartWipeout with the interface hidden, for the debug menu.
    void DebugWipeout() { StartWipeout(true); }
    WalkerLaborOffice* GetWalkerLaborOffice() const { return mpWalkerLaborOffice; }
    engine::Node* GetTradeOfferLayer() const { return mpTradeOfferLayer; }
    bool IsWipeoutRunning() const { return mbWipeoutRunning; }
    /// The hint bar carries `content`, with its close button when `closeButton`, and slides in.
    void ShowNotification(engine::Node* content, bool closeButton);
    void HideNotification();
    engine::Node* GetNotificationBar() const { return mpNotificationBar; }
    engine::Node* GetSwapSpotNotification() const { return mpSwapSpotNotification; }
    engine::Node* GetSwapConfirmNotification() const { return mpSwapConfirmNotification; }
    engine::Node* GetBuildSpotNotification() const { return mpBuildSpotNotification; }
    engine::Node* GetBuildConfirmNotification() const { return mpBuildConfirmNotification; }
    /// Pops the oldest queued trade offer out of the port building, 3.2 s, then the next.
    void ShowNewTradeOffer();
    engine::Node* GetTradeOfferNode() const { return mpTradeOfferNode; }
    size_t GetQueuedTradeOfferCount() const { return mqTradeOffers.size(); }
    // ---- end of walkers ----
    engine::Sprite* RenderSceneToSprite();
    /// The node of the first slot, in id order, whose building history ends with the entity.
    EntityGraphicalRepresentation* GetBuildingNodeOfEntity(int entityId) const;
    static constexpr int kHaltPictureTag = 8584893;
    bool AreAnimationsHalted() const { return mbAnimationsHalted; }
    bool IsSorceressAdAvailable() const { return mbSorceressAdAvailable; }
    const std::vector<MapPath*>& GetEnabledPaths() const { return mvEnabledPaths; }
    const std::vector<MapPath*>& GetEnabledStreams() const { return mvEnabledStreams; }
    const std::vector<MapPath*>& GetEnabledTrails() const { return mvEnabledTrails; }
    bool AreExclamationMarksHidden() const { return mbExclamationMarksHidden; }

    // ---- swap mode and painting (VillageSceneSwap.cpp) ----------------------------------------
    /// A tap in swap mode: the first on a slot previews the swap, the second on it pays and swaps.
    void onSwapSlotClicked(MapSlotDefinition* slot);
    /// The animated exchange of the source's and the selected slot's buildings, then the end.
    void SwapSlot();
    void SwapStep(MapSlotDefinition* source, MapSlotDefinition* target);
    void ShowSwapPriceBadge(MapSlotDefinition* slot);
    void RemoveSwapPriceBadge();
    MapSlotDefinition* GetSwapSourceSlot() const { return mpSwapSourceSlot; }
    engine::Node* GetSwapPriceNode() const { return mpSwapPriceNode; }
    engine::Node* GetBuildingMenu() const { return mpBuildingMenu; }
    /// The slot whose menu opened the paint popup; event 132 paints it.
    MapSlotDefinition* GetPaintSlot() const { return mpPaintSlot; }

    // ---- the scene document ------------------------------------------------------------------
    int Save() override;
    /// 0 read, 1 no document (first visit), 3 unreadable (set aside; the slots stay empty).
    int Load() override;
    void SaveVillage() { Save(); }

    // ---- construction ------------------------------------------------------------------------
    void ParseVillageDescriptionJSON(const std::string& layoutFile, const std::string& atlasFile);
    void PreprocessUnlockGroups();
    void SetupEndlessPreset();
    void PlaceInitialBuildings();
    void InitSignpostNode();
    void SetSignpostText(const std::string& text);

    // ---- queries -----------------------------------------------------------------------------
    std::string GetPngNameOfCurrentBuildingOnSpot(int spotType) const;
    bool HasMineIcon() const;
    bool HasPortalIcon() const;
    bool HasLeaderboardIcon() const;
    bool CanShowPortalInThisVillage() const;
    int32_t GetVillageID() const;
    MapPath* GetPath(int id, bool opposite) const;
    MapPath* GetEnabledPath(int id) const;
    MapPath* GetStream(int id) const;
    MapPath* GetEnabledStream(int id) const;
    MapPath* GetTrail(int id) const;
    MapPath* GetEnabledTrail(int id) const;

    // ---- spots, markers and ghost ------------------------------------------------------------
    bool IsSpotAvailableForEntity(MapSlotDefinition* slot, EntityDefinition* entity, VillageMarkerType type) const;
    std::vector<MapSlotDefinition*> GetSpotsForEntity(EntityDefinition* entity, VillageMarkerType type) const;
    MapSlotDefinition* GetSomeSpotForEntity(EntityDefinition* entity, VillageMarkerType type) const;
    int SpotMarkersCount(int spotType) const;
    /// An entity whose building would open a slot for the given one, or null.
    EntityDefinition* GetSomeEntityNeededToUnlockSpotForEntity(const EntityDefinition* entity) const;
    bool SpawnSpotsMakersForEntity(EntityDefinition* entity, VillageMarkerType type, bool animated);
    void RemoveSpotsMarkers(bool animated);
    engine::Sprite* CreateGhost(engine::Node* node);
    void ShowGhostEntity(bool noPrice);
    void HideGhostEntity();
    void RemoveGhostEntity();
    void ShowUnlockGroupItemsUnderSlot(MapSlotDefinition* slot, bool animated);
    void HideUnlockGroupItemsUnderSlot(MapSlotDefinition* slot, bool animated);
    void ShowRemoveGroupItemsUnderSlot(MapSlotDefinition* slot, bool animated);
    void HideRemoveGroupItemsUnderSlot(MapSlotDefinition* slot, bool animated);
    void HideInterfaceForSwapAndBuildMode();
    void ShowInterfaceForSwapAndBuildMode();

    // ---- building ----------------------------------------------------------------------------
    /// Places the entity on the slot; this build runs the game's own placement (placed by the
    /// game, not animated).
    void BuildEntity(MapSlotDefinition* slot, EntityDefinition* entity, bool placedByGame, bool animated);

    // ---- bonus drops, marks, icons, time events ---------------------------------------------
    void SetDelayBonusDrops(bool delay);
    bool GetDelayBonusDrops() const { return mbDelayBonusDrops; }
    void PrepareUngatheredBonusDrops();
    void initBonusDrops();
    /// Whether the entity's bonus list pays anything under the village's payout.
    bool ValidateBonusDropAvailabilityForEntity(EntityDefinition* entity);
    /// The village is active, or the last one the player made active: everything pays.
    bool IsNormalPayout() const;
    void onBonusDropClicked(BonusDrop* drop);
    void HandleBonusDropKilled(BonusDrop* drop);
    void DebugCollectAllBonusDrops();
    const std::set<BonusDrop*, ByCreation>& GetBonusDrops() const { return mBonusDrops; }
    const std::vector<BonusDropData*>& GetUngatheredBonusDrops() const { return mvUngatheredBonusDrops; }
    void CalculateCaravanSpawnEdge();
    void SpawnEndVillageCaravan();
    void RefreshAndShowBuildingIcons();
    void CheckForSorceressAds();
    void initNotifications();
    /// True for the time events the village answers (kinds 1 of this village, 2, 5, 7 and 11).
    bool onTimeEvent(TimeManager::TimeEvent event, bool forced);
    /// Entity ids of the buildings that show an exclamation mark.
    std::set<int32_t> GetBonusMarks() const;
    std::vector<engine::MenuItem*> GetAllIcons() const;
    void DisableIconsUnderneathNode(engine::Node* node);
    void HideBuildingsIcons();
    void HaltAllExclamationMarks();
    void ResumeAllExclamationMarks();
    const std::vector<engine::Node*>& GetExclamationMarks() const { return mvExclamationMarks; }
    engine::Menu* GetIconsMenu() const { return mpIconsMenu; }
    bool IsCaravanOnRoad() const { return mbCaravanOnRoad; }
    int GetCaravanPathIndex() const { return miCaravanPathIndex; }
    int GetCaravanEdgeIndex() const { return miCaravanEdgeIndex; }
    float GetCaravanEdgeProgress() const { return mfCaravanEdgeProgress; }
    void SetCanShowCaravan(bool show) { mbCanShowCaravan = show; }

    // ---- leaving ----------------------------------------------------------------------------
    /// The one way out to another scene: once only (a second call, or an empty factory, does
    /// nothing); stops notifications, popups and input, collects every drop on the map, then
    /// replaces the scene with what the factory returns and saves the village.
    void LeaveVillageAndGoToAnotherScene(const std::function<engine::Node*()>& factory);
    bool IsLeaving() const { return static_cast<bool>(mNextSceneFactory); }
    /// At once, without collecting: what lies on the map stays listed for the next entry.
    void GoToMainMenu();
    void GoToFarm();
    void GoToMine();
    void GoToSea();
    void OpenPortalShop();
    void OpenLeaderboards();
    void OpenTradePort();
    /// The clouds zooming out of the village's point on the kingdom map to a new kingdom scene.
    static engine::Node* PrepareKingdomSceneForTransition();

    // ---- what tests and the host read --------------------------------------------------------
    const std::map<int, MapSlotDefinition*>& GetSlotsByID() const { return mmSlotsByID; }
    MapSlotDefinition* GetSlot(int id) const;
    engine::Sprite* GetMapSprite() const { return mpMapSprite; }
    engine::Node* GetMarkersLayer() const { return mpMarkersLayer; }
    ScrollLayer* GetScrollLayer() const { return mpScrollLayer; }
    engine::Node* GetSignpostNode() const { return mpSignpostNode; }
    engine::Label* GetSignpostLabel() const { return mpSignpostLabel; }
    engine::Sprite* GetGhostSprite() const { return mpGhostSprite; }
    const std::map<MapSlotDefinition*, engine::Node*, BySlotID>& GetSpotMarkers() const { return mmSpotMarkers; }
    const std::multimap<int, engine::Node*>& GetRemoveGroupNodes() const { return mmRemoveGroupNodes; }
    const std::multimap<int, engine::Node*>& GetUnlockGroupNodes() const { return mmUnlockGroupNodes; }
    const engine::Vec2& GetCaravanPosition() const { return mCaravanPosition; }
    bool IsVillageJustClosed() const { return mbVillageJustClosed; }
    bool IsEnteredFromKingdom() const { return mbEnteredFromKingdom; }
    /// The kind of scene the player came from (-1 none).
    SceneType GetComingFrom() const { return mePreviousSceneType; }
    int GetMode() const { return meMode; }
    void SetMode(VillageSceneMode mode) { meMode = mode; }
    void SetGhostEntity(EntityGraphicalRepresentation* ghost);
    void SetSelectedSlot(MapSlotDefinition* slot) { mpSelectedSlot = slot; }
    void SetSwapSourceSlot(MapSlotDefinition* slot) { mpSwapSourceSlot = slot; }
    MapSlotDefinition* GetGhostSlot() const { return mpGhostSlot; }
    /// The build or swap mode the map is in (0 while it is played).
    int GetEditMode() const { return meMode; }

protected:
    VillageScene(VillageDefinition* village, bool enteredFromKingdom, SceneType previousScene,
                 const GameRuleset* ruleset);

    void PlaceStep(MapSlotDefinition* slot, EntityDefinition* entity, EntityGraphicalRepresentation* building,
                   bool animated);
    void BonusStep(MapSlotDefinition* slot, EntityDefinition* entity, bool placedByGame);
    void FinishStep(MapSlotDefinition* slot, EntityDefinition* entity, bool placedByGame);
    void CountStep(EntityDefinition* entity, bool placedByGame);
    void PlayBuildAnimation(MapSlotDefinition* slot, EntityGraphicalRepresentation* building);
    /// Takes the price in the entity's currency (`forGold`) or in its resources; false when it
    /// could not be taken, and then nothing was taken.
    bool PayForEntity(EntityDefinition* entity, bool forGold, int price, const char* store);
    void WorkerBought(EntityDefinition* worker, bool forGold);
    /// Type 34 for a hired worker; the runes it cost when it was paid in runes.
    void ReportWorkerSummoned(const EntityDefinition* worker, bool forGold, int price) const;
    void ToolsBoosterBought(int boosterId);
    void TradeOfferBought(const TradeOfferData* data);
    void MarketTrade(int resourceId, bool buy);
    /// The profile and this village in one write: an action that changed both commits at once.
    void SaveProfileAndVillage();
    void SwitchLane(std::vector<MapPath*>& all, std::vector<MapPath*>& enabled, int id, bool enabled_);
    void SwitchPath(int id, bool enabled);
    void HaltAnimations();
    void ResumeAnimations();
    void SorceressAdState(const VRNEvent* event);
    void SpawnAdReward(int currency, int amount);
    /// The building tap that collects a finished bonus or opens the menu.
    void DefaultBuildingAction(MapSlotDefinition* slot);
    void GiveInputBack();
    /// The exclamation mark of every building.
    void SetBuildingMarksVisible(bool visible);
    /// The notification bar's content and close button, or its hiding; nothing without a bar.
    void ShowBarContent(engine::Node* content);
    void HideBar();
    /// Places one drop and hands it the scene's callbacks; null when it cannot be made (then its
    /// record is gone and unlisted).
    BonusDrop* PlaceBonusDrop(BonusDropData* data);
    /// Now, or once the scene has entered.
    void SendOrQueue(VRNEvent* event);
    /// One mark over the entity's building, unless it has one.
    engine::Node* AddMark(int entityId, const char* file);
    engine::MenuItem* MakeIcon(int tag, const char* picture, const std::function<void()>& onTap);
    /// At the slot point plus the offset (in icon widths and heights, and points) and half a slot up.
    void PlaceIcon(engine::Node* icon, const MapSlotDefinition& slot, float widths, float heights, float points = 0.f);
    /// Copies of the map drops' records stay listed with the definition.
    void KeepMapDropsWithDefinition();
    void TryToIncreaseBuildingCount(EntityDefinition* entity, bool placedByGame);
    /// The signpost's label on `node`: the village's name, fit to the board.
    void AttachSignpostLabel(engine::Node* node, const std::string& text);
    /// Shows or hides the nodes of one group, faded or at once.
    static void FadeGroupNodes(const std::multimap<int, engine::Node*>& nodes, int group, bool show, bool animated);
    /// The map's nodes and scroll layer when the layout gave none.
    void EnsureMap();

    int meMode = kVillageSceneModeNormal;
    bool mbInputEnabled = true;
    engine::Ref* mpTouchedObject = nullptr;
    MapSlotDefinition* mpContextMenuSlot = nullptr;
    engine::Vec2 mTouchBeganPosition;
    engine::Node* mpBuildingMenu = nullptr;
    engine::Node* mpSignpostNode = nullptr;
    engine::Label* mpSignpostLabel = nullptr;
    VillageDefinition* mpVillageDefinition = nullptr;
    WalkerLaborOffice* mpWalkerLaborOffice = nullptr;
    engine::Sprite* mpMapSprite = nullptr;
    engine::Node* mpMarkersLayer = nullptr;
    engine::Node* mpBonusDropLayer = nullptr;
    engine::Node* mpContextMenuLayer = nullptr;
    engine::Menu* mpIconsMenu = nullptr;
    engine::Node* mpTradeOfferLayer = nullptr;
    ScrollLayer* mpScrollLayer = nullptr;
    BottomMenuBar* mpVillageBottomMenuBar = nullptr;
    engine::Node* mpNotificationBar = nullptr;
    std::vector<BonusDropData*> mvUngatheredBonusDrops;
    std::map<MapSlotDefinition*, engine::Node*, BySlotID> mmSpotMarkers;
    std::map<int, MapSlotDefinition*> mmSlotsByID;
    std::multimap<int, MapSlotDefinition*> mmSlotsByType;
    std::set<BonusDrop*, ByCreation> mBonusDrops;
    std::vector<MapPath*> mvPaths, mvEnabledPaths;
    std::vector<MapPath*> mvStreams, mvEnabledStreams;
    std::vector<MapPath*> mvTrails, mvEnabledTrails;
    std::multimap<int, engine::Node*> mmRemoveGroupNodes;
    std::multimap<int, MapSlotDefinition*> mmRemoveGroupSlots;
    std::multimap<int, engine::Node*> mmUnlockGroupNodes;
    std::multimap<int, MapSlotDefinition*> mmUnlockGroupSlots;
    std::map<int, MapSlotDefinition*> mmUnlockingSlots;
    EntityDefinition* mpEntityToBuild = nullptr;
    MapSlotDefinition* mpSwapSourceSlot = nullptr;
    MapSlotDefinition* mpSelectedSlot = nullptr;
    bool mbBuildForGold = false;
    bool mbBuildSequenceRunning = false;
    EntityGraphicalRepresentation* mpGhostEntity = nullptr;
    engine::Sprite* mpGhostSprite = nullptr;
    MapSlotDefinition* mpGhostSlot = nullptr;
    engine::Vec2 mGhostOffset;
    int miGhostZOrderBase = 0;
    engine::Node* mpCaravan = nullptr;
    engine::Vec2 mCaravanPosition;
    bool mbCaravanOnRoad = true;
    int miCaravanPathIndex = 0;
    int miCaravanEdgeIndex = 0;
    float mfCaravanEdgeProgress = 0.f;
    std::function<engine::Node*()> mNextSceneFactory;
    std::vector<engine::Node*> mvExclamationMarks;
    bool mbCanShowCaravan = true;
    bool mbSceneReady = false;
    bool mbVillageInteractionsEnabled = true;
    bool mbWipeoutRunning = false;
    bool mbDelayBonusDrops = false;
    bool mbExclamationMarksHidden = false;
    bool mbVillageJustClosed = false;
    bool mbSorceressAdAvailable = false;
    bool mbEnteredFromKingdom = false;
    std::vector<VRNEvent*> mvDelayedEvents;
    std::deque<const TradeOfferDefinition*> mqTradeOffers;
    bool mbAnimationsHalted = false;
    SceneType mePreviousSceneType = kSceneTypeNone;
    const GameRuleset* mpRuleset = nullptr;
    engine::Node* mpTradeOfferNode = nullptr;

    std::string msAtlasFile;
    engine::Node* mpBuildSpotNotification = nullptr;
    engine::Node* mpUpgradeSpotNotification = nullptr;
    engine::Node* mpBuildConfirmNotification = nullptr;
    engine::EventListenerTouchOneByOne* mpTouchListener = nullptr;
    // swap mode and painting
    engine::Node* mpSwapSpotNotification = nullptr;
    engine::Node* mpSwapConfirmNotification = nullptr;
    engine::Node* mpSwapPriceNode = nullptr;
    MapSlotDefinition* mpPaintSlot = nullptr;

    // ---- the picture for sharing and the developer's interface switch ------------------------------
public:
    static constexpr const char* kScreenshotFile = "villageSceneScreenshot.jpg";
    /// Writes the map without the interface, under the kingdom-name ribbon; returns the file name.
    std::string PrepareSceneScreenshot() override;
    void DebugHideUI();
    void DebugShowUI();

    // ---- what the scripted tutorials ask the village to point at --------------------------------
public:
    static constexpr int kTutorialFingerTag = 310;
    /// Points at the first building of the entity; calls back true on a tap on it, false when
    /// there is none and at every later scene change.
    void TutorialSuggestClickingOnEntity(int entityId, const std::function<void(bool)>& callback);
    /// Calls back at once when no drop lies on the map, else never.
    void TutorialSuggestCollectingBonusDrop(const std::function<void()>& callback);
    void TutorialSuggestBuyingEntity(int entityId, const std::function<void()>& callback);
    void TutorialSuggestOpeningMarket(const std::function<void()>& callback);
    void TutorialSetCanShowCaravan(bool show);
    void TutorialSuggestOpeningEnterSeaPopup();
    /// `endsOnMineClose`: closing the mine popup removes the hint for good.
    void TutorialSuggestOpeningEnterMinePopup(bool endsOnMineClose);
    void TutorialSuggestOpeningPortalPopup();
    void TutorialSuggestOpeningLeaderboardsPopup();
    /// Points at the farm icon while nothing can be built or bought; calls back at the scene change.
    void TutorialSuggestEnteringFields(const std::function<void()>& callback);
    /// A swipe over the window's centre until a slot is chosen, the map scrolls, build mode is
    /// cancelled or the scene changes; then calls back.
    void TutorialSuggestSwipe(const std::function<void()>& callback);

private:
    /// The pointer over a map icon, with the icon's tap action replaced by a request for the popup;
    /// null when the icon is missing.
    engine::Node* PointAtIcon(int iconTag, const std::function<void()>& action);
};
