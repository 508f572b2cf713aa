#pragma once
// The base of every scene but the splash: its popup stack and queue with the admission rules and
// the popup factory, the shared shadow overlay, the HUD bars, the gate for in-game notifications,
// the background music and looped sound, and the back key. It announces scene changes on the bus
// (188 when leaving, 187 and 274 when entered) and brackets them with the save store's
// scene-transition transaction.
//
// Rules a caller must know:
// - Popups are only built here: ask the running scene with TryToAddPopup(type, payload, queue).
//   The scene owns the payload from the call on and deletes it exactly once. Each type's builder
//   comes from the popup table its owner fills (core/scene/PopupTable.h).
// - Only the topmost popup takes input; while any popup is stacked the scene's own input is off.
// - The queue only ever retries its front entry (on events 102 and 189).

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "core/popups/SRPopupType.h"
#include "core/scene/SceneType.h"
#include "engine/input/Event.h"
#include "engine/scene/Scene.h"

class BottomMenuBar;
class LandDefinition;
class PopupData;
class SRPopup;
class TopBar;
class VillageDefinition;

namespace engine {
class EventListenerKeyboard;
class LayerColor;
}  // namespace engine

enum TopBarMode : int32_t;
enum BottomMenuBarMode : int32_t;
enum NotificationType : int32_t;
enum CurrencyType : int32_t;

class SRScene : public engine::Scene, public VRNEventListener {
public:
    // ---- fixed values -----------------------------------------------------------------------------
    static constexpr int kPopupTag = 773;
    static constexpr int kPopupBaseZOrder = 40;
    static constexpr int kPopupZOrderStep = 3;
    static constexpr int kShadowOverlayZOrder = 20;
    static constexpr uint8_t kShadowOverlayOpacity = 128;
    static constexpr int kBarZOrder = 30;
    static constexpr int kTopBarTag = 774;
    /// The 32-bit string hash of "shadowlayer"; an extra layer's tag is this plus its z-order.
    static constexpr uint32_t kShadowLayerTagBase = 2775402117u;
    /// Below this settings performance level a device halts village animations under popups.
    static constexpr int32_t kLowPerformanceBelow = 3;

    explicit SRScene(SceneType type);
    ~SRScene() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    /// Left for good: the scene and every node on it hear no more of the bus, however long what
    /// holds them keeps them.
    void cleanup() override;

    // ---- virtual slots ----------------------------------------------------------------------------
    virtual VillageDefinition* GetCurrentVillageDefinition() const = 0;
    /// The scene's own touch handling and menus.
    virtual void SetInputEnabled(bool enabled) = 0;
    virtual void HandlePopupOpened(SRPopup* popup);
    virtual void HandlePopupClosed(SRPopup* popup);
    virtual void HandlePopupBeingHidden(SRPopup* popup);
    virtual void HandlePopupBeingShown(SRPopup* popup);
    bool HandleEvent(const VRNEvent* event) override;
    /// Hides and destroys the first popup of the type; false when there is none.
    virtual bool TryToDestroyPopup(SRPopupType type);
    /// 102, 246, 189, 254, 294, 308. Derived scenes call it themselves.
    void RegisterEvents() override;
    virtual bool CanShowPopups() { return true; }
    virtual bool CanShowNotifications() { return mbCanShowNotifications; }
    virtual bool CanShowNotification(NotificationType) { return true; }
    virtual std::string GetActiveVillageDesc() const { return "Unknown village"; }
    virtual std::string PrepareSceneScreenshot() { return std::string(); }
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) = 0;
    /// True when the key was consumed: a scene never acts on the back key while a popup is shown.
    virtual bool onBackButtonPressed(engine::Event* event);
    virtual bool CanOpenPopup(SRPopupType) { return true; }
    virtual void onEnterTransitionDidFinishBeforeAchievementCheck() {}
    virtual void onEnterTransitionDidFinishAfterAchievementCheck() {}
    virtual int32_t GetNextBackgroundMusicToBePlayed() const { return 0; }
    virtual void MoveToNextMusicName() {}
    virtual int32_t GetLoopedBackgroundSoundToBePlayed() const { return 0; }

    // ---- bars and popups parent -------------------------------------------------------------------
    void AddTopBar(TopBarMode mode, VillageDefinition* village);
    BottomMenuBar* AddBottomMenuBar(BottomMenuBarMode mode, VillageDefinition* village, LandDefinition* land);
    void RemoveTopBar();
    void SetPopupsParent(engine::Node* node);
    TopBar* GetTopBar() const { return mpTopBar; }
    BottomMenuBar* GetBottomMenuBar() const { return mpBottomMenuBar; }
    engine::Node* GetPopupsParent() const { return mpPopupsParent; }

    // ---- notification gate, music, names ----------------------------------------------------------
    void SetCanShowNotifications(bool canShow);
    /// The gate as it stands, and set without the retry SetCanShowNotifications makes (popup builders
    /// close it while their popup shows and put it back when nothing was built).
    bool GetNotificationGate() const { return mbCanShowNotifications; }
    void SetNotificationGate(bool open) { mbCanShowNotifications = open; }
    bool onEnterNotificationCheck();
    void PlayNextMusic();
    void PlayBackgroundSound();
    void StopBackgroundSound();
    std::string GetSceneName() const;
    void ShowPopupForMoreCurrency(CurrencyType currency, const std::string& source);
    void DisplayWhatsNewPopup();
    /// The news of the id and every older one count as seen.
    void MarkWhatsNewSeen(int shownId);
    /// The completion of the social network's friend invitation.
    void DisplayInvitationConfirmationPopup(bool sent);

    // ---- admission, factory, queue ----------------------------------------------------------------
    /// True when a popup was built and shown (type 1 with a shop open: whether its mode changed).
    bool TryToAddPopup(SRPopupType type, PopupData* payload, bool queueIfRefused);
    /// The admission rules; no side effects.
    bool CanAddPopup(SRPopupType type, PopupData* payload);
    /// Retries the front of the queue.
    bool TryToDisplayNextPopup();
    bool HasPopupInQueue(SRPopupType type) const;
    /// The front entry's type, 0 for an empty queue.
    SRPopupType GetTopFromPopupQueue() const;
    bool HasAnyPopupInQueue() const { return !mPopupQueue.empty(); }
    size_t GetPopupQueueSize() const { return mPopupQueue.size(); }
    const std::deque<std::pair<SRPopupType, PopupData*>>& GetPopupQueue() const { return mPopupQueue; }

    // ---- the stack --------------------------------------------------------------------------------
    void AddPopupToStack(SRPopup* popup);
    void RemovePopupFromStack(SRPopup* popup);
    bool TryToDestroyPopup(SRPopup* popup);
    void RemoveAllPopups();
    SRPopup* GetPopupFromStack(SRPopupType type) const;
    SRPopup* GetTopmostPopup() const;
    int GetPopupIndexOnStack(SRPopupType type) const;
    int GetNumberOfActivePopups() const { return static_cast<int>(mvPopupStack.size()); }
    bool HasAnyActivePopups() const { return !mvPopupStack.empty(); }
    bool HasAnyBlockingPopups() const;
    bool IsPopupOnStack(const SRPopup* popup) const;
    const std::vector<SRPopup*>& GetPopupStack() const { return mvPopupStack; }

    /// On the director's running scene; false or null when it is not an SRScene.
    static bool IsPopupOnCurrentSceneStack(SRPopupType type);
    static bool IsPopupOnCurrentSceneStack(SRPopup* popup);
    static SRPopup* GetPopupFromCurrentSceneStack(SRPopupType type);
    /// The director's running scene when it is an SRScene, else null.
    static SRScene* GetRunningSRScene();

    // ---- shadow overlay and extra layers ----------------------------------------------------------
    void ShowShadowOverlay(uint8_t opacity);
    void ShowShadowOverlay(float time, uint8_t opacity);
    void HideShadowOverlay();
    void HideShadowOverlay(float time);
    void TryToHideShadowOverlay(float time);
    bool IsShadowOverlayVisible() const;
    void SetShadowOverlayVisible(bool visible);
    engine::LayerColor* GetShadowOverlay() const { return mpShadowOverlay; }
    int GetShadowUsers() const { return miShadowUsers; }
    void AddShadowLayer(uint8_t opacity, int zOrder, float time);
    void RemoveShadowLayer(int zOrder, float time);
    /// 2775402117 + z, wrapped to 32 bits and read as a signed value.
    static int GetShadowLayerTag(int zOrder);

    SceneType GetSceneType() const { return meSceneType; }

    // ---- members (read and written by the notification queue and the board scenes) ----------------
    int32_t meRulesetKind = 0;
    bool mbDialogNotificationOnScreen = false;

protected:
    /// The factory: the popup of one admitted request, built, placed and with the type's options set,
    /// or null when nothing is built. `answer` is set when the request's answer is not "a popup was
    /// built" (a shop that changed its mode instead). The payload stays owned by the caller.
    virtual SRPopup* BuildPopup(SRPopupType type, PopupData* payload, std::optional<bool>& answer);

    engine::EventListenerKeyboard* mpKeyboardListener = nullptr;
    TopBar* mpTopBar = nullptr;
    /// The top bar as the node it is (menus/ builds it; see SceneBars.h).
    engine::Node* mpTopBarNode = nullptr;
    BottomMenuBar* mpBottomMenuBar = nullptr;
    engine::Node* mpPopupsParent;
    std::vector<SRPopup*> mvPopupStack;
    std::deque<std::pair<SRPopupType, PopupData*>> mPopupQueue;
    engine::LayerColor* mpShadowOverlay = nullptr;
    int miShadowUsers = 0;
    bool mbCanShowNotifications = false;
    int miPopupsBeingRemoved = 0;
    SceneType meSceneType;

private:
    bool IsLowPerformanceDevice() const;
    bool IsStackClear() const;
    bool IsNotificationOnScreen() const;
    bool PayloadInQueue(const PopupData* payload) const;
    /// Builds, stacks and shows an admitted request, then deletes its payload.
    bool AddAdmittedPopup(SRPopupType type, PopupData* payload);

    // The queue pump may run from inside a build (a popup's destructor or a callback sending 102);
    // a nested pump would admit a second request in the middle of the first.
    bool mbPumpingQueue = false;
    bool mbPumpRequested = false;
};
