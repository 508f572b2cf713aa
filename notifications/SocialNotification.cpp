/*
 * Builds a two-part notice, a head and a speech bubble, and drives it from entrance to exit. The
 * static tables turn the kind into a name, a text key and an analytics word; init then assembles
 * head and bubble and parks them out of sight. Control afterwards runs through Show, OnShowFinish,
 * a touch, Hide and OnHideFinish, with mbIdle and the base's busy state deciding which step may
 * act. mbIdle is true before the entrance ends and again after the exit, so Show needs it true
 * while Hide and touches need it false.
 */
#include "notifications/SocialNotification.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/popups/SRPopupType.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "kingdom/CoatOfArms.h"
#include "modes/scene/BoardSceneEvents.h"
#include "online/ServerQuestData.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "quests/GiftMessengerManager.h"
#include "ui/SRButton.h"
#include "ui/SpeechBubble.h"
#include "village/scene/VillageScene.h"

using engine::Size;
using engine::Vec2;

namespace {
constexpr const char* kTag = "SocialNotification";
constexpr SoundName kShowSound = static_cast<SoundName>(104);
constexpr float kBubbleOffset = 20.f;
constexpr float kHiddenScale = 0.1f;
// The two finish callbacks hang on the longer animation of each pair. On entry the bubble waits
// 0.2 s and pops for 0.3 s, ending at 0.5 s, after the 0.4 s slide; on exit the 0.3 s slide
// outlasts the 0.2 s shrink. Keep that order when changing a duration, or a notice finishes while
// part of it still moves.
constexpr float kSlideInSeconds = 0.4f;
constexpr float kPopDelaySeconds = 0.2f;
constexpr float kPopSeconds = 0.3f;
constexpr float kShrinkSeconds = 0.2f;
constexpr float kSlideOutSeconds = 0.3f;
constexpr float kHeightFraction = 0.3f;
constexpr float kNarrowStep = 10.f;
constexpr float kCoatGap = 14.f;
constexpr float kLineGap = 5.f;
const engine::Color3B kGiftTextColor(113, 92, 38);
const engine::Color3B kQuestTextColor(97, 62, 34);

struct TypeRow {
    const char* name;
    const char* key;
    const char* analytics;
};

// The enum value is the row index, so the rows must stay in the order of SocialNotificationType,
// and a new kind needs both a row and a wider range check. Out-of-range values give null, which
// the three getters turn into their own defaults.
const TypeRow* RowOf(SocialNotification::SocialNotificationType type) {
    static const TypeRow rows[] = {
        {"Gift notification", "gift_received", "undefined"},
        {"Royal Quest Notification Last Chance", "sq_notif_almostdone", "last_chance"},
        {"Royal Quest Notification Last Slot", "sq_notif_lastplace", "last_slot"},
        {"Royal Quest Notification New Quest", "sq_notif_newquest", "new_quest"},
    };
    if (type < 0 || type > 3) return nullptr;
    return &rows[type];
}
}  // namespace

// ---- construction ------------------------------------------------------------------------------------

std::string SocialNotification::GetNotificationName(SocialNotificationType type) {
    const TypeRow* row = RowOf(type);
    return row ? row->name : "";
}

std::string SocialNotification::GetNotificationText(SocialNotificationType type) {
    const TypeRow* row = RowOf(type);
    return row ? row->key : "";
}

std::string SocialNotification::GetAnalyticsTypeName(SocialNotificationType type) {
    const TypeRow* row = RowOf(type);
    return row ? row->analytics : "undefined";
}

// The senders matter only to the presents kind, whose gifts are marked as seen on closing. The
// quest pointer is kept as it is and read again on a touch, so the quest must stay alive as long
// as the notice can be tapped.
SocialNotification* SocialNotification::create(SocialNotificationType type, const ServerQuestData* quest,
                                               std::vector<std::string> senderIds) {
    auto* notification = new SocialNotification(type, quest, std::move(senderIds));
    return engine::autoreleasedOrNull(notification, notification->init(GetNotificationText(type)));
}

bool SocialNotification::IsQuestType() const { return meSocialType >= 1 && meSocialType <= 3; }

bool SocialNotification::init(const std::string& textKey) {
    // The anchor stays at the origin: the manager adds the notice where this places it.
    if (!engine::Node::init()) return false;
    mpHead = CreateTalkingHead(kHeadFrame, meHeadPosition);
    if (!mpHead) {
        ENGINE_ERROR(kTag, "no frame \"%s\"; the bubble shows alone", kHeadFrame);
        mpHead = engine::Node::create();
    }
    createSpeechBubble(createSpeechBubbleContents(textKey, kMaxTextWidth), meHeadPosition, meBubblePosition);
    if (!mpBubble) {
        mpHead->cleanup();
        return false;
    }
    addChild(mpHead, 0);
    addChild(mpBubble, 1);

    // The order counts here: the start position comes from the unadjusted slide, and only then is
    // the slide corrected for that start. Show moves by the corrected vector and Hide by its
    // negative, so the notice leaves along the path it came.
    mSlideVector = SlideVectorForHead(mpHead);
    const Vec2 start = StartPosition(Vec2(0.f, kHeightFraction), mSlideVector);
    mSlideVector = SlideKeepingHeadInView(mpHead, start, mSlideVector);
    // Taken before the shrink below, and with its sign: a mirrored bubble has a scale of -1, hides
    // at -0.1 and pops back to -1 without turning over on the way.
    mBubbleScale = Vec2(mpBubble->getScaleX(), mpBubble->getScaleY());
    setPosition(start);

    mpBubble->setVisible(false);
    mpBubble->setScale(mBubbleScale.x * kHiddenScale, mBubbleScale.y * kHiddenScale);
    return true;
}

// Each growth in height counts as one more line, and the loop stops at the second growth or once
// the width fits. For a label 300 wide and 275 available, with at most one growth, it tries 290,
// 280 and 270, then settles on 280. Null labels and labels that already fit are left untouched.
void SocialNotification::NarrowLabel(engine::Label* label, float available) {
    if (!label || label->getContentSize().width <= available) return;
    const float heightSetting = label->getDimensions().height;
    float tried = label->getContentSize().width;
    float before = tried;
    float height = label->getContentSize().height;
    int lines = 1;
    while (tried > available && lines < 3) {
        before = tried;
        tried -= kNarrowStep;
        label->setDimensions(tried, heightSetting);
        if (label->getContentSize().height > height) {
            height = label->getContentSize().height;
            ++lines;
        }
    }
    // Either the last two-line width or one step wider than the first width that fits.
    label->setDimensions(before, heightSetting);
}

// Never returns null: whatever is missing, the caller gets an empty node, because
// createSpeechBubble reads the content's size without a check.
engine::Node* SocialNotification::createSpeechBubbleContents(const std::string& textKey, float maxWidth) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (meSocialType == kSocialPresentsReceived) {
        engine::Label* label = texts ? texts->CreateLabel(texts->GetValue(textKey), kFontConfigRegular20,
                                                          engine::TextHAlignment::LEFT, static_cast<int>(maxWidth))
                                     : nullptr;
        if (!label) return engine::Node::create();
        label->setColor(kGiftTextColor);
        label->setAnchorPoint(0.5f, 0.5f);
        return label;
    }

    // The owner's record only supplies the user id; the kingdom shown comes from the participant
    // entry with that id. Without a quest, an owner or such an entry the bubble stays empty.
    const ServerQuestParticipantData* owner = IsQuestType() && mpQuest ? mpQuest->GetOwnerData() : nullptr;
    const ServerQuestParticipantData* participant = owner ? mpQuest->GetParticipantData(owner->UserID) : nullptr;
    const Config* config = Config::GetInstance();
    if (!participant || !texts || !config) return engine::Node::create();
    const ServerKingdomData kingdom = participant->KingdomData;
    if (!config->GetKingdomLevelDefinitionForKingdomLevel(kingdom.KingdomLevel)) {
        ENGINE_WARN(kTag, "no kingdom level %d for quest '%s'; the bubble stays empty", kingdom.KingdomLevel,
                    mpQuest->QuestID.c_str());
        return engine::Node::create();
    }

    CoatOfArms* coat = CoatOfArms::create();
    coat->setData(kingdom, true);
    coat->setScale(kCoatScale);
    const Size coatBox = coat->GetRealBoundingBox().size;
    const float aw = coatBox.width * kCoatScale, ah = coatBox.height * kCoatScale;

    engine::Label* name = texts->CreateLabel(kingdom.Name, kFontConfigBold24, engine::TextHAlignment::LEFT);
    engine::Label* text =
        texts->CreateLabel(kingdom.IsMale ? texts->GetMaleValue(textKey) : texts->GetFemaleValue(textKey),
                           kFontConfigRegular20, engine::TextHAlignment::LEFT);
    const std::string help = texts->GetValue("sq_help_button");
    // Nothing here gives the button an action of its own: onTouchBegan tests the whole bubble, so
    // a tap beside the button but inside the bubble counts as well.
    SRButton* button = SRButton::create(kButtonBGColor2, nullptr, help.c_str(), nullptr, 0.f);
    if (!name || !text || !button) return engine::Node::create();
    for (engine::Label* label : {name, text}) {
        label->setColor(kQuestTextColor);
        label->setAnchorPoint(0.f, 0.f);
    }
    // The text shares the row with the coat and the gap of 14, so a coat 60 wide leaves it 372 -
    // 60 - 14 = 298.
    NarrowLabel(text, kQuestContentWidth - aw - kCoatGap);

    const Size buttonSize = button->getContentSize();
    const Size textSize = text->getContentSize();
    const Size nameSize = name->getContentSize();
    // K is the height of the stacked parts and H, 30 less, is the height reported to the bubble,
    // so the stack sticks out at both ends. With a button of 50, a text of 25 and a name of 30, K
    // is 117 and H is 87: the button's centre is at 10 and its bottom at -15, the text starts at
    // 40, the name at 70 and ends at 100, 13 above H.
    const float K = buttonSize.height + textSize.height + nameSize.height + 12.f;
    // NarrowLabel may leave the text wider than asked, so the content grows with it instead of
    // staying at 372.
    const float W = std::max(textSize.width + aw + kCoatGap, kQuestContentWidth);
    const float H = K - 30.f;
    button->setAnchorPoint(0.5f, 0.5f);
    button->setPosition(Vec2(W / 2.f, H / 2.f - K / 2.f + buttonSize.height / 2.f));
    text->setPosition(Vec2(aw + kCoatGap, button->getPositionY() + buttonSize.height / 2.f + kLineGap));
    name->setPosition(Vec2(aw + kCoatGap, text->getPositionY() + textSize.height + kLineGap));
    coat->setPosition(Vec2(aw / 2.f, name->getPositionY() + nameSize.height - ah / 2.f + 2.f));

    engine::Node* content = engine::Node::create();
    content->setContentSize(Size(W, H));
    content->setAnchorPoint(0.5f, 0.5f);
    content->addChild(coat);
    content->addChild(name);
    content->addChild(text);
    content->addChild(button);
    return content;
}

// The content must not be null. Bubble and content get the same signs, so a flip of the bubble is
// cancelled for its content, on the vertical axis too when the head is at the top.
void SocialNotification::createSpeechBubble(engine::Node* content, Position head, Position bubble) {
    mpBubbleContent = content;
    mpBubble = SpeechBubble::createWithContentSize(content->getContentSize(), kSpeechBubbleTypeTutorial);
    if (!mpBubble) return;
    mpBubble->setAnchorPoint(0.f, 0.f);
    float scaleX = 1.f;
    if (bubble == kPositionLeft) {
        // Mirrored with its content turned back, so that the text reads.
        mpBubble->setPosition(Vec2(-kBubbleOffset, 0.f));
        scaleX = -1.f;
    } else {
        mpBubble->setPosition(Vec2(kBubbleOffset, 0.f));
    }
    const float scaleY = (head & kPositionTop) ? -1.f : 1.f;
    mpBubble->setScale(scaleX, scaleY);
    content->setScale(scaleX, scaleY);
    content->setPosition(mpBubble->getContentCenter());
    mpBubble->addChild(content);
}

// ---- showing, touches and hiding -----------------------------------------------------------------------

void SocialNotification::Show(SRScene* scene) {
    if (!mbIdle || IsBusy()) return;
    Notification::Show(scene);
    SetInputEnabled(true);
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(kShowSound);
    runAction(engine::EaseBackOut::create(engine::MoveBy::create(kSlideInSeconds, mSlideVector)));
    mpBubble->runAction(engine::Sequence::create(
        engine::DelayTime::create(kPopDelaySeconds), engine::Show::create(),
        engine::EaseBackOut::create(engine::ScaleTo::create(kPopSeconds, mBubbleScale.x, mBubbleScale.y)),
        engine::CallFunc::create([this] { OnShowFinish(); })));
}

// Runs at the end of the bubble's sequence, about 0.5 s after Show; from here on touches and Hide
// take effect.
void SocialNotification::OnShowFinish() {
    Notification::OnShowFinish();
    mbIdle = false;
}

// Returns true in every case, so the touch is claimed even while the notice is moving and ignores
// it.
bool SocialNotification::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (mbIdle || IsBusy()) return true;
    // The bubble's box is in the coordinates of its parent, this node, so the touch is converted
    // to the same space before the test.
    const bool inside = mpBubble->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch));
    if (inside && IsQuestType() && mpQuest) sendEvent(new VRNEventOpenRoyalQuests(mpQuest->QuestID, 1));
    if (inside && meSocialType == kSocialPresentsReceived) {
        auto* village = dynamic_cast<VillageScene*>(SRScene::GetRunningSRScene());
        // A leaderboard already open or waiting is not requested again; the notice closes all the
        // same.
        if (village && !village->GetPopupFromStack(kSRPopupTypeLeaderboard) &&
            !village->HasPopupInQueue(kSRPopupTypeLeaderboard))
            village->OpenLeaderboards();
    }
    // Sent for taps beside the bubble too; `inside` tells the two apart.
    if (IsQuestType() && Fuseboxx::IsSupported())
        if (Fuseboxx* analytics = Fuseboxx::GetInstance())
            analytics->SendFuseboxxEvent(
                new FuseboxxEventRoyalQuestNotification(GetAnalyticsTypeName(meSocialType), inside));
    Hide();
    return true;
}

// A call before the entrance has finished is ignored rather than postponed, and so is a second one
// during the exit.
void SocialNotification::Hide() {
    if (mbIdle || IsBusy()) return;
    Notification::Hide();
    mpBubble->runAction(
        engine::Sequence::create(engine::EaseBackIn::create(engine::ScaleTo::create(
                                     kShrinkSeconds, mBubbleScale.x * kHiddenScale, mBubbleScale.y * kHiddenScale)),
                                 engine::Hide::create()));
    runAction(
        engine::Sequence::create(engine::EaseBackIn::create(engine::MoveBy::create(kSlideOutSeconds, -mSlideVector)),
                                 engine::CallFunc::create([this] { OnHideFinish(); })));
}

// Presents are marked as seen only now, when the exit has run to its end; showing the notice alone
// does not mark them.
void SocialNotification::OnHideFinish() {
    if (meSocialType == kSocialPresentsReceived)
        if (GiftMessengerManager* gifts = GiftMessengerManager::GetInstance())
            for (const std::string& id : mvSenderIds) gifts->setPresentAsSeen(id);
    mbIdle = true;
    Notification::OnHideFinish();
}
