#pragma once
// One part of a scripted dialog (1007), or the reward dialog of a watched ad (1011): a speaker's
// head looking in from a screen edge with a speech bubble beside it. It slides in by its slide
// vector while the bubble grows; the first touch after that hides it again. Touches during either
// animation do nothing. On hiding it runs its end callback while still on the scene, then leaves
// and sends 189; the tutorial manager answers the last part of a dialog with 276. The ad's dialog
// has no dialog to answer for, so it ends its own section with 276 after its 189: nothing else
// would clear the scene's dialog flag for it.
//
// A part whose notice leaves its scene without hiding is forgotten by the tutorial manager, so that
// it can be queued again.

#include <cstdint>
#include <functional>
#include <string>

#include "core/events/VRNEvent.h"
#include "data/CurrencyType.h"
#include "notifications/Notification.h"
#include "ui/SpeechBubble.h"

class DialogDefinition;

class DialogNotification : public Notification {
public:
    /// None for a negative part, or one the dialog does not have.
    static DialogNotification* createWithDialogDefinition(DialogDefinition* dialog, int partIndex,
                                                          std::function<void()> callback);
    static DialogNotification* createWithAdRewardContent(CurrencyType currency, int position, int amount,
                                                         std::function<void()> callback);
    ~DialogNotification() override;

    /// A part's screen position (1 to 4) as fractions of the visible screen; (0, 0) for any other.
    static engine::Vec2 GetDialogPosition(int position);
    /// The edge the head looks in from and the bubble's side of the head, from the fraction.
    static void initHeadAndBubblePositions(const engine::Vec2& fraction, Position* head, Position* bubble);

    /// Which of the configured enemy sounds plays next.
    static int32_t miCurrentEnemySoundIndex;

    void Show(SRScene* scene) override;
    void Hide() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnShowFinish() override;
    void OnHideFinish() override;

    /// Null for the ad's dialog.
    DialogDefinition* GetDialogDefinition() const { return mpDialog; }
    int GetPartIndex() const { return miPartIndex; }
    bool IsClosed() const { return mbClosed; }
    Position GetHeadPosition() const { return meHeadPosition; }
    Position GetBubbleSide() const { return meBubbleSide; }
    SpeechBubble* GetSpeechBubble() const { return mpSpeechBubble; }
    engine::Node* GetBubbleContents() const { return mpBubbleContents; }
    engine::Node* GetTalkingHead() const { return mpTalkingHead; }
    SpeechBubbleType GetBubbleType() const { return meBubbleType; }
    const engine::Vec2& GetSlideVector() const { return mSlideVector; }

    static constexpr int kEnemyWorker = 2116;
    static constexpr int kAdRewardWorker = 2261;

private:
    explicit DialogNotification(NotificationType type) : Notification(type, "Dialog notification") {}
    bool initWithDialogDefinition(DialogDefinition* dialog, int partIndex, std::function<void()> callback);
    bool initWithAdRewardContent(CurrencyType currency, int position, int amount, std::function<void()> callback);
    /// The head, bubble and slide shared by both variants.
    bool Build(int speaker, int position, engine::Node* contents);
    static engine::Node* createSpeechBubbleContents(const std::string& text, const std::string& picture,
                                                    float pictureScale, int width, SpeechBubbleType type);
    static engine::Node* createAdRewardContent(CurrencyType currency, int amount);
    void createSpeechBubble(engine::Node* contents);
    int Speaker() const;

    DialogDefinition* mpDialog = nullptr;
    int32_t miPartIndex = -1;
    std::function<void()> mEndCallback;
    bool mbClosed = true;
    Position meHeadPosition = kPositionLeft;
    Position meBubbleSide = kPositionRight;
    SpeechBubble* mpSpeechBubble = nullptr;
    engine::Node* mpBubbleContents = nullptr;
    engine::Node* mpTalkingHead = nullptr;
    SpeechBubbleType meBubbleType = kSpeechBubbleTypeTutorial;
    engine::Vec2 mSlideVector;
    engine::Vec2 mFullBubbleScale{1.f, 1.f};
    /// Its hiding ran to the end: the tutorial manager has heard of the part.
    bool mbHidden = false;
};

/// 276: the notice whose hiding completed its dialog (or the ad's dialog); alive during the dispatch.
class VRNEventLastDialogNotificationFromSectionHidden : public VRNEvent {
public:
    explicit VRNEventLastDialogNotificationFromSectionHidden(Notification* notification)
        : VRNEvent("Notification hidden", kVRNEventLastDialogNotificationFromSectionHidden,
                   new VRNEventData<Notification*>(notification)) {}
};
