#pragma once
// The kingdom map scene (scene type 1): the land layer of land 1 with the top and bottom bars in
// their kingdom modes above it. The scene adds the glue to the base scene: the player's whereabouts,
// the input gate, the back key, the music, what follows the entering transition, the notification
// filter, the one leave operation and the castle queries other parts ask.
//
// Rules a caller must know:
// - The kingdom always shows land 1, whatever land the profile held.
// - LeaveKingdomAndGoToAnotherScene runs once; later requests and empty factories are ignored.

#include <functional>

#include "core/scene/SRScene.h"

class LandDefinition;
class LandLayer;

class KingdomScene : public SRScene {
public:
    static constexpr int kLandID = 1;
    static constexpr int kMusic = 1;

    static KingdomScene* create();

    bool init() override;
    VillageDefinition* GetCurrentVillageDefinition() const override { return nullptr; }
    void SetInputEnabled(bool enabled) override;
    bool CanShowNotification(NotificationType type) override;
    std::string GetActiveVillageDesc() const override { return "Kingdom"; }
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;
    bool onBackButtonPressed(engine::Event* event) override;
    void onEnterTransitionDidFinishAfterAchievementCheck() override;
    static constexpr const char* kScreenshotFile = "kingdomSceneScreenshot.jpg";
    /// The map without its HUD, popups and transient marks, with the kingdom's name on its banner,
    /// written for sharing; the map looks unchanged afterwards. Returns the file's name.
    std::string PrepareSceneScreenshot() override;
    int32_t GetNextBackgroundMusicToBePlayed() const override { return kMusic; }
    /// The map's touches go to the land layer; the scene only answers its gate.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch*, engine::Event*) {}
    void onTouchEnded(engine::Touch*, engine::Event*) {}
    void onTouchCancelled(engine::Touch*, engine::Event*) {}

    bool IsCastleBuilt() const;
    int GetTotalBonusTimeFromDecorations() const;
    int GetBonusRunesFromDecorations() const;
    void LeaveKingdomAndGoToAnotherScene(std::function<engine::Scene*()> factory);

    LandLayer* GetLandLayer() const { return mpLandLayer; }

    // --- the tutorials' hooks: each shows a hint, waits, cleans up and calls its continuation ---
    /// A finger on the spot until it is tapped (touch begun and ended on it), after the queue of
    /// notifications; a spot the land lacks continues at once. Leaving continues too, once.
    void TutorialSuggestClickingOnSpot(int spot, std::function<void()> continuation);
    void TutorialEnableCastleShop();
    /// The bottom bar suggests the castle until the rating popup (continues) or leaving (does not).
    void TutorialSuggestBuyingCastle(int castleEntity, std::function<void()> continuation);
    void TutorialForceOnCaravanArrivedToObstacle(int obstacle, std::function<void()> continuation);
    /// A finger on the kingdom's name, faded while popups cover it, until the name changes.
    void TutorialSuggestChangingKingdomName(std::function<void()> continuation);
    bool IsInputEnabled() const { return mbInputEnabled; }
    bool IsLeaving() const { return static_cast<bool>(mLeaveSceneFactory); }

protected:
    KingdomScene() : SRScene(kSceneTypeKingdom) {}

private:
    /// The land layer, both bars, the challenge manager's event and the profile's save.
    bool initLandAndBars(LandDefinition* land);

    LandLayer* mpLandLayer = nullptr;
    bool mbInputEnabled = true;
    std::function<engine::Scene*()> mLeaveSceneFactory;
};
