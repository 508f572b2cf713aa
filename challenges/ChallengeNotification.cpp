/*
 * Announces a completed challenge in a notice that rises from the bottom of the screen, and pays
 * its reward. init builds the head, reward row, task panel and bubble; Show animates them in and,
 * in the automatic modes, schedules the claim. A tap, Close and the scheduled claim press the
 * reward button, which ends in ClaimRewardCallback; that hands the challenge to the hub and hides
 * the notice. mbClaimed, mbHiding and mbAutohideWaiting keep these overlapping routes to one claim
 * and one end. A notice for a new challenge builds none of these parts and only passes through the
 * show and hide steps.
 */
#include "challenges/ChallengeNotification.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

#include "challenges/ChallengeCell.h"
#include "challenges/ChallengeEvents.h"
#include "challenges/ChallengeManager.h"
#include "core/audio/AudioManager.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/SRRewardButton.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/PopupFrame.h"
#include "village/definition/VillageDefinition.h"

using engine::Vec2;

// Shared by all notices, so that successive ones take the worker sounds in turn instead of each
// starting with the first.
int32_t ChallengeNotification::siWorkerSoundIndex = 0;

namespace {

constexpr const char* kTag = "ChallengeNotification";
// Stands in both for a challenge that names no giver and for a giver whose head cannot be drawn.
constexpr int kDefaultGiver = 2012;
constexpr SoundName kShowSound = static_cast<SoundName>(44);
constexpr int kWorkerSounds[] = {96, 97, 98};
const engine::Color3B kTitleColor(150, 165, 21);
const engine::Color3B kTaskColor(97, 62, 34);
constexpr float kRiseSeconds = 0.3f;
constexpr float kSettleSeconds = 0.15f;
// Where the notice's top settles, in its heights: the whole of it in view, its head's drawn rows on
// the bottom edge; it rises a twentieth past that first, and again before it drops.
constexpr float kSettledTop = 1.f;
constexpr float kRisenTop = 1.05f;
constexpr float kShadowSeconds = 0.225f;
constexpr uint8_t kShadowOpacity = 48;
constexpr float kPanelMinWidth = 324.f;
constexpr float kPanelHeight = 68.f;
constexpr float kIconHeight = 64.f;
constexpr ChallengeMode kGenericMode = 0;
constexpr ChallengeMode kStoryMode = 1;
constexpr ChallengeMode kEndlessMode = 2;
constexpr ChallengeMode kCaravanMode = 3;
constexpr ChallengeMode kRoyalQuestMode = 4;
constexpr int kClaimedState = 4;
constexpr ChallengeType kUnlockTileType = 4;
// Lets Hide stop the rise alone, without touching the notice's other actions.
constexpr int kRiseActionTag = 126;

// Without a localisation manager the key itself is shown, so callers get a text in either case.
std::string Localised(const std::string& key) {
    const LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

// Null when there is no localisation manager, which is why each caller tests the label before
// placing it.
engine::Label* MakeLabel(const std::string& text, FontConfigType font, const engine::Color3B& color, int maxWidth = 0) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel(text, font, engine::TextHAlignment::LEFT, maxWidth) : nullptr;
    if (label) label->setColor(color);
    return label;
}

// The format must take exactly one int. The longest use, " %i " with an eleven-character negative
// number, needs 14 bytes with the terminator; snprintf would cut anything beyond 32.
std::string Number(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool IsBoard(SceneType type) {
    return type == kSceneTypeFieldBoard || type == kSceneTypeMineBoard || type == kSceneTypeSeaBoard;
}

}  // namespace

// ---- building -------------------------------------------------------------------------------------

ChallengeNotification* ChallengeNotification::create(ChallengeNotificationMode mode, ChallengeDefinition* challenge,
                                                     RewardCollectionMode rewardMode) {
    if (!challenge || (mode != kChallengeNotificationCompleted && mode != kChallengeNotificationNew)) return nullptr;
    auto* notification = new ChallengeNotification(mode == kChallengeNotificationCompleted ? kTypeCompleted : kTypeNew,
                                                   mode, challenge, rewardMode);
    // The notice is not in the autorelease pool yet when init fails, so it has to be deleted here;
    // after autorelease a delete would free it twice.
    if (!notification->init()) {
        delete notification;
        return nullptr;
    }
    notification->autorelease();
    return notification;
}

int ChallengeNotification::GetDefinitionID() const { return mpChallenge ? mpChallenge->miID : -1; }

bool ChallengeNotification::init() {
    if (!mpChallenge || !Notification::init()) return false;
    // A notice for a new challenge stops after the base init: it gets no head, bubble or button,
    // and Show and Hide take a separate short path for it.
    if (meMode != kChallengeNotificationCompleted) return true;
    // Paid already (a second notice for one challenge): nothing to announce, nothing to pay.
    if (mpChallenge->miState == kClaimedState) {
        ENGINE_LOG(kTag, "challenge %d is claimed already; no notice", mpChallenge->miID);
        return false;
    }
    mvWorkerSounds.assign(std::begin(kWorkerSounds), std::end(kWorkerSounds));

    // Both stay 0 when no head can be made, and the bubble then stands on the notice's lower edge.
    float headHeight = 0.f, headBottom = 0.f;
    mpHead = CreateHead(&headHeight, &headBottom);
    // The reward row comes first because the panel is made at least as wide as it, and the
    // bubble's width follows from both.
    engine::Node* reward = CreateReward();
    engine::Node* content = CreateContent(reward->getContentSize().width);
    // Leaves 20 on either side of the wider part. With a reward row 200 wide the panel takes its
    // minimum of 324, so 364 is asked for; CreateBubble may still raise that to its own minimum.
    const float width =
        std::max(reward->getContentSize().width + 40.f, content ? content->getContentSize().width + 40.f : 0.f);
    mpBubble = CreateBubble(width);
    const engine::Size bubble = mpBubble->getContentSize();

    mpBubble->setAnchorPoint(0.5f, 0.f);
    mpBubble->setPosition(bubble.width * 0.5f, headHeight);
    addChild(mpBubble, 1);
    if (mpHead) {
        // Shifts the head down by the empty rows under its drawing. If the drawn part starts 12
        // above the frame's lower edge and is 90 high, the head goes to y -12, its lowest drawn
        // row lies at 0 and the bubble starts at 90, right on top of it.
        mpHead->setPosition(mpBubble->getPositionX(), -headBottom);
        addChild(mpHead, 0);
    }

    // Without a title the panel moves up into its place. With a title 30 high the panel's top is
    // 40 below the bubble's: 5 above the title, the title itself and 5 below it.
    float contentTop = bubble.height - 5.f;
    if (engine::Label* title = MakeLabel(Localised("ch_popup_completed"), kFontConfigBold30, kTitleColor)) {
        popupframe::OutlineBrightAmount(title);
        title->setAnchorPoint(0.5f, 1.f);
        title->setPosition(bubble.width * 0.5f, bubble.height - 5.f);
        mpBubble->addChild(title, 5);
        contentTop = title->getPositionY() - title->getContentSize().height - 5.f;
    }
    if (content) {
        content->setAnchorPoint(0.5f, 1.f);
        content->setPosition(bubble.width * 0.5f, contentTop);
        mpBubble->addChild(content, 5);
    }
    const engine::Size rewardSize = reward->getContentSize();
    // The row's children are centred on its y 0, so this y is the button's middle and not its
    // lower edge. A button 60 high is centred at 68 and covers 38 to 98 of the bubble.
    reward->setPosition((bubble.width - rewardSize.width) * 0.5f, rewardSize.height + 8.f);
    mpBubble->addChild(reward, 4);

    setAnchorPoint(0.5f, 0.5f);
    // Head and bubble together. Show and Hide measure their movements in this height, so it has to
    // cover all that must come into view, and it stays the same after the bubble is dropped.
    setContentSize(engine::Size(bubble.width, bubble.height + headHeight));
    return true;
}

// Finds the giver's frame, or the default worker's, and returns the talking head made from it. The
// two outputs are written only on success; on null the caller's values stay as they were.
engine::Node* ChallengeNotification::CreateHead(float* drawnHeight, float* drawnBottom) {
    const Config* config = Config::GetInstance();
    const int giver = mpChallenge->miGiverEntityID == -1 ? kDefaultGiver : mpChallenge->miGiverEntityID;
    const EntityDefinition* worker = config ? config->GetWorkerDefinition(giver) : nullptr;
    std::string frame = worker ? worker->msGraphicName + ".png" : std::string();
    // This sprite is never added to the notice: it shows whether the frame exists and gives the
    // drawn rectangle, while the visible head comes from the base class.
    engine::Sprite* measure = frame.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frame);
    if (!measure) {
        ENGINE_WARN(kTag, "challenge %d: giver %d has no head; showing worker %d's", mpChallenge->miID, giver,
                    kDefaultGiver);
        const EntityDefinition* fallback = config ? config->GetWorkerDefinition(kDefaultGiver) : nullptr;
        frame = fallback ? fallback->msGraphicName + ".png" : std::string();
        measure = frame.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frame);
    }
    if (!measure) return nullptr;
    // Only the drawn pixels stand on the bubble and on the screen's edge.
    const engine::Rect drawn = measure->getTrimmedRect();
    engine::Node* head = Notification::CreateTalkingHead(frame, kPositionBottom);
    if (!head) return nullptr;
    head->setAnchorPoint(0.5f, 0.f);
    *drawnHeight = drawn.size.height;
    *drawnBottom = drawn.origin.y;
    return head;
}

// Builds the row with the label on the left and the button on the right. The button goes in first,
// as its size sets the row's height, but it can be placed only when the label's width is known.
engine::Node* ChallengeNotification::CreateReward() {
    engine::Node* reward = engine::Node::create();
    mpMenu = engine::Menu::create();
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    reward->addChild(mpMenu);

    mpRewardButton = SRRewardButton::create(
        kButtonBGColor2, mpChallenge, [this](engine::Ref* sender) { ClaimRewardCallback(sender); },
        ChallengeCell::TargetAreaFor(mpChallenge->meChallengeMode), 0.f, 1.f, false);
    float buttonWidth = 0.f, height = 0.f;
    if (mpRewardButton) {
        // The callback holds its own copy of the rewards and does not capture the notice, so it
        // can still report them if the drop finishes after the notice is gone.
        const std::vector<std::pair<int, int>> rewards = mpChallenge->mvRewards;
        mpRewardButton->mDropFinishedCallback = [rewards](BonusDrop*) { ChallengeCell::ReportRewards(rewards); };
        mpRewardButton->SetButtonVisibility(true);
        mpRewardButton->setAnchorPoint(0.5f, 0.5f);
        mpMenu->addChild(mpRewardButton);
        buttonWidth = mpRewardButton->getContentSize().width;
        height = mpRewardButton->getContentSize().height;
    }
    float labelWidth = 0.f;
    if (engine::Label* label = MakeLabel(Localised("ch_reward"), kFontConfigBold24, kTitleColor)) {
        popupframe::OutlineBrightAmount(label);
        label->setAnchorPoint(0.f, 0.5f);
        label->setPosition(0.f, 0.f);
        reward->addChild(label);
        labelWidth = label->getContentSize().width;
    }
    // Label, a gap of 8, then the button. A label 70 wide and a button 120 wide give 198; the
    // button's centre goes to 138, so it covers 78 to 198.
    const float width = buttonWidth + labelWidth + 8.f;
    reward->setContentSize(engine::Size(width, height));
    if (mpRewardButton) mpRewardButton->setPosition(width - buttonWidth * 0.5f, 0.f);

    // Done while the notice is being built, so the challenge leaves the newly unlocked entries
    // even if the reward is never pressed.
    if (Profile* profile = Profile::GetInstance())
        profile->RemoveNewlyUnlockedObjectFromMap(kAlmanacModeChallenges, mpChallenge->miID, true, -1);
    return reward;
}

// Puts the task together from the localised text, the required count and what is left. For 12
// required and 9 done it gives the task, " 12 ", then ch_left_1, "3" and ch_left_2; with 12 done
// the count is followed by ch_done. A type outside the known range gives an empty text.
std::string ChallengeNotification::GetTaskText() const {
    const ChallengeType type = mpChallenge->meChallengeType;
    if (type < 0 || type >= ChallengeDefinition::kTypeNone) return {};
    const std::string task = Localised(mpChallenge->msTextKey);
    // These types show the task without any number.
    if (type == 4 || type == 10 || type == 11 || type == 18) return task;
    const int required = mpChallenge->miObjectiveCount;
    std::string text = task + Number(" %i ", required);
    // These show the required number but no remaining one.
    if (type == 1 || type == 16) return text;
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    // Royal-quest progress is counted by its manager, so it is asked for through the hub; without
    // a hub the record's own count is used.
    const int current = mpChallenge->meChallengeMode == kRoyalQuestMode && challenges
                            ? challenges->GetChallengeProgress(mpChallenge->miID)
                            : mpChallenge->miCurrentCount;
    const int remaining = required - current;
    if (remaining < 1) return text + Localised("ch_done");
    return text + Localised("ch_left_1") + Number("%i", remaining) + Localised("ch_left_2");
}

// The panel is never narrower than the reward row or the minimum width. Null is returned only when
// the panel cannot be made, and init then leaves the task out.
engine::Node* ChallengeNotification::CreateContent(float rewardWidth) {
    const engine::Size size(std::max(rewardWidth, kPanelMinWidth), kPanelHeight);
    SRScale9Node* panel = SRScale9Node::create("tile_04_01.png", "tile_04_02.png", "tile_04_03.png", size);
    if (!panel) return nullptr;
    panel->setAnchorPoint(0.f, 0.f);
    engine::Node* content = engine::Node::create();
    content->setContentSize(size);
    content->setAnchorPoint(0.5f, 0.5f);
    content->addChild(panel);

    const ChallengeType type = mpChallenge->meChallengeType;
    // The empty panel is still returned, so the notice keeps its layout when there is no task to
    // write.
    if (type < 0 || type >= ChallengeDefinition::kTypeNone) {
        ENGINE_WARN(kTag, "challenge %d: type %d has no task to show", mpChallenge->miID, type);
        return content;
    }
    float textX = 0.05f * size.width, iconWidth = 0.f;
    if (engine::Node* icon = mpChallenge->GetSpriteForThisTask()) {
        const float height = icon->getContentSize().height;
        // Only ever shrinks: an icon 128 high is halved to 64, one 32 high keeps its size. The
        // test keeps a zero height out of the division.
        if (height > 0.f) icon->setScale(std::min(1.f, kIconHeight / height));
        icon->setAnchorPoint(0.f, 0.5f);
        icon->setPosition(0.05f * size.width, size.height * 0.5f);
        panel->addChild(icon, 1);
        // The scaled width, because the content size does not change with the scale. On a panel
        // 324 wide the icon starts at 16.2; if it is drawn 64 wide, the text starts at 84.2.
        iconWidth = icon->getContentSize().width * icon->getScaleX();
        textX = icon->getPositionX() + iconWidth + 4.f;
    }
    // The text and the icon share nine tenths of the panel: with 324 and an icon 64 wide, 227
    // remain. The lower limit of 1 covers an icon that takes up all the room.
    const int maxWidth = std::max(1, static_cast<int>(0.9f * size.width - iconWidth));
    if (engine::Label* text = MakeLabel(GetTaskText(), kFontConfigRegular18, kTaskColor, maxWidth)) {
        text->setAnchorPoint(0.f, 1.f);
        text->setPosition(textX, 0.8f * size.height);
        panel->addChild(text, 1);
    }
    return content;
}

// Assembles the cloud from a tail, one corner and one edge picture each used four times, and a
// stretched centre. The height is fixed; only the width follows the content. A missing picture
// leaves its part out and the bubble is still returned.
engine::Node* ChallengeNotification::CreateBubble(float width) {
    const engine::Size size(std::max(kMinBubbleWidth, width), kBubbleHeight);
    engine::Node* bubble = engine::Node::create();
    bubble->setContentSize(size);
    bubble->setAnchorPoint(0.5f, 0.5f);

    engine::Sprite* tail = engine::Sprite::createWithSpriteFrameName("challanges_cloud_05.png");
    const float tailHeight = tail ? tail->getContentSize().height : 0.f;
    if (tail) {
        tail->setAnchorPoint(0.5f, 0.f);
        tail->setPosition(size.width * 0.5f, 0.f);
        bubble->addChild(tail, 2);
    }

    // The cloud's body begins below the middle of the tail, so the two overlap. With a tail 40
    // high the body starts at 14 and the tail's upper 26 are drawn over it.
    const float bottom = tailHeight * 0.5f - 6.f;
    // Read only for its size, from which the edges and the centre are worked out; a missing corner
    // counts as size 0.
    engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName("challanges_cloud_01.png");
    const engine::Size corner = probe ? probe->getContentSize() : engine::Size(0.f, 0.f);
    const float left = 0.f, right = size.width, top = size.height;
    // What lies between the corners, held at 0 when they are wider than the bubble. A width of 400
    // with corners of 40 leaves 320; the edges and the centre add one corner width, 360, and so
    // run from 20 to 380, the middles of the corners.
    const float innerWidth = std::max(0.f, size.width - 2.f * corner.width);
    const float innerHeight = std::max(0.f, top - bottom - 2.f * corner.height);

    // The corners lie under the edges and the centre, which reach to the corners' middles: only
    // each corner's outer quarter shows, which is what rounds the cloud.
    const std::pair<float, Vec2> corners[] = {
        {270.f, Vec2(left + corner.width * 0.5f, bottom + corner.height * 0.5f)},
        {180.f, Vec2(right - corner.width * 0.5f, bottom + corner.height * 0.5f)},
        {0.f, Vec2(left + corner.width * 0.5f, top - corner.height * 0.5f)},
        {90.f, Vec2(right - corner.width * 0.5f, top - corner.height * 0.5f)},
    };
    for (const auto& [rotation, at] : corners) {
        engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName("challanges_cloud_01.png");
        if (!piece) break;
        piece->setRotation(rotation);
        piece->setPosition(at);
        bubble->addChild(piece, 0);
    }

    struct Edge {
        float rotation;
        Vec2 at;
        float length;
    };
    // Each length is measured along the picture's own width, before rotation. That is why the two
    // upright edges, turned by 270 and 90 degrees, take theirs from the inner height.
    const Edge edges[] = {
        {0.f, Vec2(size.width * 0.5f, top - corner.height * 0.5f), innerWidth + corner.width},
        {180.f, Vec2(size.width * 0.5f, bottom + corner.height * 0.5f), innerWidth + corner.width},
        {270.f, Vec2(left + corner.width * 0.5f, bottom + (top - bottom) * 0.5f), innerHeight + corner.height},
        {90.f, Vec2(right - corner.width * 0.5f, bottom + (top - bottom) * 0.5f), innerHeight + corner.height},
    };
    for (const Edge& edge : edges) {
        engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName("challanges_cloud_02.png");
        if (!piece) break;
        const float own = piece->getContentSize().width;
        // Stretches the picture to the wanted length; a picture without width keeps its scale, as
        // there is nothing to divide by.
        if (own > 0.f) piece->setScaleX(edge.length / own);
        piece->setRotation(edge.rotation);
        piece->setPosition(edge.at);
        bubble->addChild(piece, 1);
    }

    if (engine::Sprite* centre = engine::Sprite::createWithSpriteFrameName("challanges_cloud_03.png")) {
        const engine::Size own = centre->getContentSize();
        if (own.width > 0.f && own.height > 0.f)
            centre->setScale((innerWidth + corner.width) / own.width, (innerHeight + corner.height) / own.height);
        centre->setPosition(size.width * 0.5f, bottom + (top - bottom) * 0.5f);
        bubble->addChild(centre, 1);
    }
    return bubble;
}

// ---- showing and hiding ---------------------------------------------------------------------------

float ChallengeNotification::GetAutoCollectWaitTime() const {
    // The wait counts from the end of the first rise of 0.3 seconds. The first mode is due at
    // 0.45, just when the settling ends; the second at 1.6, which leaves the notice standing for
    // 1.15 seconds.
    if (meRewardCollectionMode == kRewardCollectAutomatically) return 0.15f;
    if (meRewardCollectionMode == kRewardFinishAutomatically) return 1.3f;
    return 0.f;
}

void ChallengeNotification::TryToPlayWorkerSound() {
    if (mvWorkerSounds.empty()) return;
    const size_t count = mvWorkerSounds.size();
    // Brings the shared index into the range of the list, even from a negative value: with three
    // sounds 2 stays 2, and -1 becomes 2 as well.
    const int index = static_cast<int>(((siWorkerSoundIndex % static_cast<int32_t>(count)) + count) % count);
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(mvWorkerSounds[static_cast<size_t>(index)]), false, 0.f, 1.f);
    // Moves on even when there is no audio manager to play the sound. After index 2 of three the
    // next notice starts again at 0.
    siWorkerSoundIndex = static_cast<int32_t>((index + 1) % static_cast<int>(count));
}

void ChallengeNotification::Show(SRScene* scene) {
    // Nothing is animated here, yet showing and hiding still run as actions, one after the other,
    // so both finish steps happen after Show has returned and in their usual order.
    if (meMode != kChallengeNotificationCompleted) {
        runAction(engine::Sequence::create(
            engine::DelayTime::create(0.f), engine::CallFunc::create([this] { OnShowFinish(); }),
            engine::DelayTime::create(0.f), engine::CallFunc::create([this] { Hide(); })));
        return;
    }
    TryToPlayWorkerSound();
    Notification::Show(scene);
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(kShowSound, false, 0.f, 1.f);
    // The bubble waits out the head's rise and then springs open, so it reaches full size 0.6
    // seconds after the start, a little after the notice has settled.
    if (mpBubble) {
        mpBubble->setScale(0.f);
        mpBubble->runAction(
            engine::Sequence::create(engine::DelayTime::create(kRiseSeconds),
                                     engine::EaseBackOut::create(engine::ScaleTo::create(kRiseSeconds, 1.f))));
    }
    SetInputEnabled(true);
    // The shadow lies one level below the notice. Hide removes it by the same level, so the local
    // z order must not change in between.
    if (scene) scene->AddShadowLayer(kShadowOpacity, getLocalZOrder() - 1, kShadowSeconds);

    // A notice 300 high rises to 315 in 0.3 seconds and sinks back to 300 in another 0.15; x stays
    // as the base class left it.
    const float height = getContentSize().height;
    const float x = getPositionX();
    auto* rise = engine::Sequence::create(
        engine::EaseSineOut::create(engine::MoveTo::create(kRiseSeconds, Vec2(x, kRisenTop * height))),
        engine::EaseSineInOut::create(engine::MoveTo::create(kSettleSeconds, Vec2(x, kSettledTop * height))),
        engine::CallFunc::create([this] { OnShowFinish(); }));
    rise->setTag(kRiseActionTag);
    runAction(rise);

    if (meRewardCollectionMode == kRewardCollectAutomatically || meRewardCollectionMode == kRewardFinishAutomatically) {
        auto* claim = engine::Sequence::create(engine::DelayTime::create(kRiseSeconds + GetAutoCollectWaitTime()),
                                               engine::CallFunc::create([this] {
                                                   // Due as the rise of collection mode 1 ends: whichever
                                                   // the engine steps first, the claim must not be lost.
                                                   if (IsBusy() && !mbHiding)
                                                       mbAutohideWaiting = true;
                                                   else
                                                       Autohide();
                                               }));
        // The tag lets ClaimRewardCallback cancel this action when the player claims first.
        claim->setTag(kAutoCollectActionTag);
        runAction(claim);
    }
}

// The base call goes first because Autohide does nothing while IsBusy holds. The waiting flag is
// cleared before the postponed claim runs, so that claim is taken up once.
void ChallengeNotification::OnShowFinish() {
    Notification::OnShowFinish();
    if (!mbAutohideWaiting) return;
    mbAutohideWaiting = false;
    Autohide();
}

// Ends the notice without losing an unclaimed reward: it presses the button, whose callback does
// the hiding. With no button, or once claimed, it hides directly.
void ChallengeNotification::Autohide() {
    if (IsBusy()) return;
    if (meMode == kChallengeNotificationCompleted && mpRewardButton && !mbClaimed) {
        mpRewardButton->CollectReward();
        return;
    }
    Hide();
}

// Closing from outside counts as a claim too, and during a movement the request is dropped rather
// than kept for later.
void ChallengeNotification::Close() {
    if (IsBusy()) return;
    Autohide();
}

bool ChallengeNotification::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // After the claim the notice gives up its touches, while it is still on its way down.
    if (mbClaimed) return false;
    // The touch is taken but does nothing, so it neither interrupts a movement nor gets ahead of a
    // claim that is already scheduled.
    if (IsBusy() || meRewardCollectionMode == kRewardCollectAutomatically) return true;
    if (meMode == kChallengeNotificationCompleted && mpRewardButton)
        mpRewardButton->CollectReward();
    else
        Hide();
    return true;
}

void ChallengeNotification::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void ChallengeNotification::ClaimRewardCallback(engine::Ref* /*sender*/) {
    // The button pays once but calls again on a second press; the automatic claim and a tap both
    // end here too.
    if (mbClaimed) return;
    // Holds the notice until the method returns, since the hub, the events and Hide below could
    // lead to its last other reference being released.
    engine::RefPtr<ChallengeNotification> self(this);
    stopActionByTag(kAutoCollectActionTag);
    mbAutohideWaiting = false;
    // Set before the hub is called and the events are sent, so a call that comes back here during
    // them returns at once.
    mbClaimed = true;

    SRScene* scene = dynamic_cast<SRScene*>(getScene());
    VRNParticleGenerator* particles = VRNParticleGenerator::GetInstance();
    VRNParticle* burst = particles ? particles->GetParticleWithFile("Particles/challenge_big_particle.plist") : nullptr;
    // The burst belongs to the scene and not to the bubble, because the bubble is removed at the
    // end of this method. Its position is therefore carried from the bubble's middle through world
    // coordinates into the scene's.
    if (burst && scene && mpBubble) {
        burst->setAutoRemoveOnFinish(true);
        burst->setAnchorPoint(0.5f, 0.5f);
        const engine::Size size = mpBubble->getContentSize();
        const Vec2 world = mpBubble->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
        burst->setPosition(scene->convertToNodeSpace(world));
        scene->addChild(burst, INT_MAX);
    }

    // The claim comes before the refresh events and the counts below, so that listeners and the
    // almanac flag work from the state after it.
    if (ChallengeManager* challenges = ChallengeManager::GetInstance()) challenges->CollectChallenge(mpChallenge);
    Profile* profile = Profile::GetInstance();
    if (profile && mpChallenge->meChallengeType == kUnlockTileType)
        profile->AddCompletedUnlockPuzzleChallenge(mpChallenge->miObjectiveID);
    if (mpChallenge->meChallengeMode == kStoryMode)
        sendEvent(new VRNeventRefreshStoryChallenges());
    else
        sendEvent(new VRNEventRefreshGenericChallenges());

    // Clears the almanac's flag for rewards to collect when the village has none left. States 0 to
    // 2 count the challenges with kModeNone, states 3 and 4 the endless ones; any other state
    // counts nothing and clears the flag.
    VillageDefinition* village = profile ? profile->CurrentVillageDefinition : nullptr;
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    if (village && challenges) {
        const VillageState state = village->GetVillageState();
        const int id = village->GetVillageID();
        bool nothingLeft = true;
        if (state >= 0 && state <= 2)
            nothingLeft = challenges->GetCompletedChallengesCount(ChallengeDefinition::kModeNone, id) == 0;
        else if (state == 3 || state == 4)
            nothingLeft = challenges->GetCompletedChallengesCount(kEndlessMode, id) == 0;
        if (nothingLeft) profile->SetAlmanacTabAs(kAlmanacModeChallenges, kAlmanacFlagToCollect, false, true);
    }

    // Hide drops the bubble as well, for notices that end without a claim; after this call its own
    // finds nothing to do.
    DropBubble();
    Hide();
}

void ChallengeNotification::DropBubble() {
    if (!mpBubble) return;
    // The reward button inside may be the one calling: it goes with the frame, not now.
    mpBubble->retain();
    mpBubble->autorelease();
    mpBubble->removeFromParent();
    // The button and the menu live inside the bubble, so their pointers are cleared together with
    // it; the touch and claim code tests mpRewardButton before using it.
    mpBubble = nullptr;
    mpRewardButton = nullptr;
    mpMenu = nullptr;
}

void ChallengeNotification::Hide() {
    // A tap and the automatic claim may both ask; one end, one event 189.
    if (mbHiding) return;
    mbHiding = true;
    mbAutohideWaiting = false;
    // A claim from the button while the notice still rises sinks it from where it is.
    stopActionByTag(kRiseActionTag);
    Notification::Hide();
    // There is no shadow, bubble or movement to undo in this mode, so the end follows at once.
    if (meMode != kChallengeNotificationCompleted) {
        OnHideFinish();
        return;
    }
    if (SRScene* scene = SRScene::GetRunningSRScene()) scene->RemoveShadowLayer(getLocalZOrder() - 1, kShadowSeconds);
    DropBubble();
    // Show's movement backwards: a notice 300 high lifts to 315 in 0.15 seconds, then sinks to 0
    // in 0.3. Only when it is down does OnHideFinish run.
    const float height = getContentSize().height;
    const float x = getPositionX();
    runAction(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::MoveTo::create(kSettleSeconds, Vec2(x, kRisenTop * height))),
        engine::EaseSineOut::create(engine::MoveTo::create(kRiseSeconds, Vec2(x, 0.f))),
        engine::CallFunc::create([this] { OnHideFinish(); })));
}

void ChallengeNotification::OnHideFinish() {
    const SRScene* scene = SRScene::GetRunningSRScene();
    // Caravan and royal-quest boards run without a village: nothing to report, nothing to move on.
    if (scene && IsBoard(scene->GetSceneType()) && !scene->GetCurrentVillageDefinition()) {
        Notification::OnHideFinish();
        return;
    }
    if (meMode == kChallengeNotificationCompleted) {
        const Profile* profile = Profile::GetInstance();
        const VillageDefinition* village = profile ? profile->CurrentVillageDefinition : nullptr;
        Fuseboxx* analytics = Fuseboxx::IsSupported() ? Fuseboxx::GetInstance() : nullptr;
        // Needs a current village to report on, and leaves out notices that collected by
        // themselves without waiting for the player. mbClaimed tells the event whether the reward
        // was taken through the button.
        if (analytics && village && meRewardCollectionMode != kRewardCollectAutomatically) {
            const VillageState state = village->GetVillageState();
            analytics->SendFuseboxxEvent(new FuseboxxEventChallengeCompleted(
                village->GetVillageID(), mpChallenge->meChallengeMode == kStoryMode,
                mpChallenge->meChallengeMode == kGenericMode, mbClaimed, state == 3 || state == 4));
        }
        if (mpChallenge->meChallengeMode == kCaravanMode)
            if (ChallengeManager* challenges = ChallengeManager::GetInstance())
                challenges->CollectChallenge(mpChallenge);
    }
    // Comes last, after the final use of the challenge and the notice's own fields.
    Notification::OnHideFinish();
}
