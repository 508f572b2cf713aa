#pragma once
// The context menu of a building on the village map: a label box (name, description and, while
// the building's bonus timer runs, its bonuses and the time left) pointing at the building with an
// arrow, and the swap and paint buttons centred on the tapped point. It lays itself out inside the
// free part of the screen (between the bottom bar and the top bar) and closes on the next touch
// that ends or is cancelled; the scene forgets it as soon as it hands it that touch.

#include <functional>
#include <string>

#include "engine/scene/Node.h"

class EntityDefinition;
class FingerPointer;
class SRButton;
class VillageDefinition;
struct BonusDesc;

namespace engine {
class Touch;
}

class VillageBuildingMenu : public engine::Node {
public:
    static constexpr float FADE_IN_DURATION = 0.2f;
    static constexpr float FADE_OUT_DURATION = 0.1f;
    static constexpr int LABEL_BOX_TAG = 100;
    /// Distance of the box from the point, and of the side-by-side buttons from the box.
    static constexpr float kBoxGap = 45.f;
    static constexpr float kButtonSpacing = 150.f;
    static constexpr float kMinDescriptionWidth = 217.f;

    /// Invisible until `fadeIn`; null when it cannot be built.
    static VillageBuildingMenu* create(const engine::Vec2& screenPoint, EntityDefinition* entity,
                                       VillageDefinition* village);
    ~VillageBuildingMenu() override;

    bool init(const engine::Vec2& screenPoint, EntityDefinition* entity, VillageDefinition* village);
    engine::Node* createLabelBox();
    void AddArrowToLabelBox(engine::Node* box, const engine::Vec2& anchor);
    engine::Node* createButtons(bool sideBySide);
    engine::Node* createBonusNode(const BonusDesc& desc);

    bool handleOnTouchBegan(engine::Touch* touch);
    void handleOnTouchMoved(engine::Touch* touch);
    /// True when the end point hit a visible button; the menu closes in every case.
    bool handleOnTouchEnded(engine::Touch* touch);
    void handleOnTouchCancelled(engine::Touch* touch);
    void onPaintButtonClicked();
    void onSwapButtonClicked();

    void fadeIn();
    void fadeOut() { fadeOutAndCleanup(true); }
    void fadeOutAndCleanup(bool cleanup);

    void setPaintButtonVisible(bool visible);
    void setSwapButtonVisible(bool visible);
    engine::Node* GetLabelNode() const { return getChildByTag(LABEL_BOX_TAG); }
    SRButton* GetPaintButtonNode() const { return mpPaintButton; }
    SRButton* GetSwapButtonNode() const { return mpSwapButton; }
    engine::Node* GetButtonsNode() const { return mpButtonsNode; }
    engine::Node* GetBonusRow() const { return mpBonusRow; }
    float GetBonusSecondsLeft() const { return mfBonusSecondsLeft; }
    float GetDescriptionWidth() const { return mfDescriptionWidth; }
    void SetSwapCallback(std::function<void()> callback) { mSwapCallback = std::move(callback); }
    void SetPaintCallback(std::function<void()> callback) { mPaintCallback = std::move(callback); }
    engine::Node* TutorialSuggestPainting();

private:
    VillageBuildingMenu() = default;
    bool ButtonHit(const SRButton* button, engine::Touch* touch) const;

    std::string msTitle;
    std::string msDescription;
    float mfBonusSecondsLeft = -1.f;
    engine::Node* mpLabelBox = nullptr;
    engine::Node* mpButtonsNode = nullptr;
    SRButton* mpPaintButton = nullptr;
    SRButton* mpSwapButton = nullptr;
    std::function<void()> mSwapCallback;
    std::function<void()> mPaintCallback;
    EntityDefinition* mpEntity = nullptr;
    VillageDefinition* mpVillageDefinition = nullptr;
    FingerPointer* mpFingerPointer = nullptr;
    engine::Node* mpBonusRow = nullptr;
    float mfDescriptionWidth = 0.f;
};
