/*
 * Builds a talking head with a speech bubble and plays its entrance and exit. Two factories, one
 * for a dialog part and one for an ad reward, differ in how they make the bubble's contents and
 * then share Build, which fixes the edge, the start position, the slide vector and the bubble's
 * full scale. Show and Hide replay those stored values forwards and backwards. The closed flag and
 * the base's busy state together decide when a touch or a call may hide the notice, and
 * OnHideFinish runs the end callback before the base finishes the notice.
 */
#include "notifications/DialogNotification.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "data/DialogDefinition.h"
#include "data/EntityDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "notifications/TutorialManager.h"
#include "ui/SRButton.h"
#include "village/buildings/EntityGraphicalRepresentation.h"

using engine::Size;
using engine::Vec2;

// Shared by all notices, so the choice made by one enemy line carries over to the next; the first
// one uses entry 0.
int32_t DialogNotification::miCurrentEnemySoundIndex = 0;

namespace {
constexpr const char* kTag = "DialogNotification";
constexpr int kBubbleTextWidth = 270;
constexpr float kBubbleOffset = 20.f;
constexpr float kPictureGap = 10.f;
constexpr float kHiddenBubbleScale = 0.1f;
constexpr float kSlideInSeconds = 0.4f;
constexpr float kBubbleDelaySeconds = 0.2f;
constexpr float kBubbleGrowSeconds = 0.3f;
constexpr float kBubbleShrinkSeconds = 0.2f;
constexpr float kSlideOutSeconds = 0.3f;
constexpr int kDialogSound = 104;
const engine::Color3B kDarkText(113, 92, 38);
const engine::Color3B kLightText(222, 213, 207);

void PlaySound(int sound) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(sound));
}

engine::Node* Container(float width, float height) {
    engine::Node* container = engine::Node::create();
    container->setAnchorPoint(0.5f, 0.5f);
    container->setContentSize(Size(width, height));
    // Opacity and colour set on the container reach the label and picture inside it.
    container->setCascadeOpacityEnabled(true);
    container->setCascadeColorEnabled(true);
    return container;
}

}  // namespace

// ---- construction ------------------------------------------------------------------------------------

DialogNotification* DialogNotification::createWithDialogDefinition(DialogDefinition* dialog, int partIndex,
                                                                   std::function<void()> callback) {
    auto* notification = new DialogNotification(kNotificationTypeDialog);
    return engine::autoreleasedOrNull(notification,
                                      notification->initWithDialogDefinition(dialog, partIndex, std::move(callback)));
}

DialogNotification* DialogNotification::createWithAdRewardContent(CurrencyType currency, int position, int amount,
                                                                  std::function<void()> callback) {
    auto* notification = new DialogNotification(kNotificationTypeAdRewardDialog);
    return engine::autoreleasedOrNull(
        notification, notification->initWithAdRewardContent(currency, position, amount, std::move(callback)));
}

DialogNotification::~DialogNotification() {
    // Left with its scene before it hid: nobody else tells the tutorial manager.
    if (mbHidden || !mpDialog) return;
    if (TutorialManager* tutorials = TutorialManager::GetInstance())
        tutorials->ForgetQueuedDialogPart(mpDialog->GetID(), miPartIndex);
}

Vec2 DialogNotification::GetDialogPosition(int position) {
    switch (position) {
        case 1:
            return Vec2(0.f, 0.3f);
        case 2:
            return Vec2(0.2f, 0.f);
        case 3:
            return Vec2(0.8f, 0.f);
        case 4:
            return Vec2(1.f, 0.3f);
        default:
            return Vec2(0.f, 0.f);
    }
}

// The fraction picks the edge and the bubble goes towards the middle of the screen. Position 2,
// (0.2, 0), gives a head at the bottom with the bubble on its right; position 4, (1, 0.3), gives a
// head at the right with the bubble on its left. The exact float comparisons work because the
// fractions come from literals, not from arithmetic.
void DialogNotification::initHeadAndBubblePositions(const Vec2& fraction, Position* head, Position* bubble) {
    const bool top = fraction.y == 1.f;
    if (fraction.x == 0.f)
        *head = top ? kPositionTopLeft : kPositionLeft;
    else if (fraction.x == 1.f)
        *head = top ? kPositionTopRight : kPositionRight;
    else
        *head = top ? kPositionTop : kPositionBottom;
    *bubble = fraction.x < 0.5f ? kPositionRight : kPositionLeft;
}

bool DialogNotification::initWithDialogDefinition(DialogDefinition* dialog, int partIndex,
                                                  std::function<void()> callback) {
    if (!Notification::init()) return false;
    mEndCallback = std::move(callback);
    // Once this is set, destruction before the hide has finished reports the part to the tutorial
    // manager, even when the range check below refuses it.
    mpDialog = dialog;
    miPartIndex = partIndex;
    // Speaker later indexes the parts without a check of its own and relies on this one.
    if (!dialog || partIndex < 0 || partIndex >= static_cast<int>(dialog->GetParts().size())) return false;
    const DialogDefinition::DialogPart& part = dialog->GetParts()[static_cast<size_t>(partIndex)];
    meBubbleType = part.mbLightBubble ? kSpeechBubbleTypeDialog : kSpeechBubbleTypeTutorial;
    const LocalisationManager* texts = LocalisationManager::GetInstance();
    const std::string text = texts ? texts->GetValue(part.msTextKey) : part.msTextKey;
    return Build(part.miSpeaker, part.miPosition,
                 createSpeechBubbleContents(text, part.msPicture, part.mfPictureScale, kBubbleTextWidth, meBubbleType));
}

bool DialogNotification::initWithAdRewardContent(CurrencyType currency, int position, int amount,
                                                 std::function<void()> callback) {
    if (!Notification::init()) return false;
    mEndCallback = std::move(callback);
    meBubbleType = kSpeechBubbleTypeTutorial;
    // No dialog is set on this path; a null mpDialog is what marks the ad variant in Speaker,
    // Show, OnHideFinish and the destructor.
    return Build(kAdRewardWorker, position, createAdRewardContent(currency, amount));
}

bool DialogNotification::Build(int speaker, int position, engine::Node* contents) {
    if (!contents) return false;
    const Vec2 fraction = GetDialogPosition(position);
    // Both values must be known before the head and the bubble are made, as they decide the
    // mirroring.
    initHeadAndBubblePositions(fraction, &meHeadPosition, &meBubbleSide);

    const Config* config = Config::GetInstance();
    const EntityDefinition* worker = config ? config->GetWorkerDefinition(speaker) : nullptr;
    mpTalkingHead = worker ? CreateTalkingHead(worker->msGraphicName + ".png", meHeadPosition) : nullptr;
    if (!mpTalkingHead) {
        // The text still reaches the player, and what waits for the part goes on.
        ENGINE_ERROR(kTag, "no head for worker %d; the bubble shows alone", speaker);
        // An empty node stands in, so that the slide computations and addChild below still have a
        // head to work on.
        mpTalkingHead = engine::Node::create();
    }
    createSpeechBubble(contents);
    // createSpeechBubble returns nothing; a null member is its sign of failure.
    if (!mpSpeechBubble) return false;
    addChild(mpTalkingHead, 0);
    addChild(mpSpeechBubble, 1);

    mSlideVector = SlideVectorForHead(mpTalkingHead);
    const Vec2 start = StartPosition(fraction, mSlideVector);
    // The correction needs the start position, which itself comes from the uncorrected vector,
    // hence the two steps. From here on the vector must not change: Show moves by it and Hide by
    // its negative.
    mSlideVector = SlideKeepingHeadInView(mpTalkingHead, start, mSlideVector);
    // Keeps the mirroring signs along with the size. A bubble on the left has (-1, 1), so its
    // hidden scale is (-0.1, 0.1) and it grows without turning over. It has to be read before the
    // shrinking below.
    mFullBubbleScale = Vec2(mpSpeechBubble->getScaleX(), mpSpeechBubble->getScaleY());
    setPosition(start);

    mpSpeechBubble->setVisible(false);
    mpSpeechBubble->setScale(mFullBubbleScale.x * kHiddenBubbleScale, mFullBubbleScale.y * kHiddenBubbleScale);
    return true;
}

// Stacks the text over an optional picture, both centred. With a label of 200 x 60 and a picture
// of 120 x 80 after scaling, the container is 200 wide and 10 + 60 + 80 = 150 high; the picture
// stands at y 0 and the label at y 90, so its top meets the container's.
engine::Node* DialogNotification::createSpeechBubbleContents(const std::string& text, const std::string& picture,
                                                             float pictureScale, int width, SpeechBubbleType type) {
    engine::Node* image = nullptr;
    if (!picture.empty()) {
        image = EntityGraphicalRepresentation::create(picture);
        if (image) {
            image->setAnchorPoint(0.5f, 0.f);
            image->setScale(pictureScale);
        } else {
            ENGINE_ERROR(kTag, "no picture \"%s\"; the text shows alone", picture.c_str());
        }
    }
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label =
        texts ? texts->CreateLabel(text, kFontConfigRegular20, engine::TextHAlignment::LEFT, width) : nullptr;
    // A missing picture is tolerated, a missing label is not: null contents make Build refuse the
    // notice.
    if (!label) return nullptr;
    label->setColor(type == kSpeechBubbleTypeDialog ? kLightText : kDarkText);
    label->setAnchorPoint(0.5f, 0.f);

    const Size labelSize = label->getContentSize();
    // The content size does not include the node's scale, so it is multiplied in by hand.
    const Size imageSize =
        image ? Size(image->getContentSize().width * pictureScale, image->getContentSize().height * pictureScale)
              : Size();
    const float W = std::max(labelSize.width, imageSize.width);
    const float gap = image ? kPictureGap : 0.f;
    engine::Node* container = Container(W, gap + labelSize.height + imageSize.height);
    if (image) {
        image->setPosition(Vec2(W / 2.f, 0.f));
        container->addChild(image);
    }
    label->setPosition(Vec2(W / 2.f, image ? imageSize.height + kPictureGap : 0.f));
    container->addChild(label);
    return container;
}

// Makes a title above a row of amount and currency icon. Like the dialog contents, it returns null
// when a label cannot be made, and the notice is then refused.
engine::Node* DialogNotification::createAdRewardContent(CurrencyType currency, int amount) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (!texts) return nullptr;
    engine::Label* title = texts->CreateLabel(texts->GetValue("fuseboxx_reward"), kFontConfigRegular20,
                                              engine::TextHAlignment::LEFT, kBubbleTextWidth);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%i", amount);
    engine::Label* count = texts->CreateLabel(digits, kFontConfigBold24);
    if (!title || !count) return nullptr;
    title->setColor(kDarkText);
    title->setAnchorPoint(0.5f, 0.f);
    count->setColor(kDarkText);
    count->setAnchorPoint(1.f, 0.5f);
    engine::Node* icon = engine::Sprite::createWithSpriteFrameName(SRButton::GetBigIconForCurrency(currency));
    // An empty node of zero size keeps the row's sums valid when the icon has no frame.
    if (!icon) icon = engine::Node::create();
    icon->setAnchorPoint(0.f, 0.5f);

    const Size iconSize = icon->getContentSize();
    const Size countSize = count->getContentSize();
    const float rowWidth = iconSize.width + countSize.width + 5.f;
    const float rowHeight = std::max(iconSize.height, countSize.height);
    engine::Node* row = engine::Node::create();
    row->setAnchorPoint(0.5f, 0.5f);
    row->setContentSize(Size(rowWidth, rowHeight));
    // The amount is anchored by its right edge and the icon by its left, so they keep 5 points
    // between them whatever their widths. In a row 80 wide the amount ends at 17.5 and the icon
    // starts at 22.5.
    count->setPosition(Vec2(rowWidth * 0.25f - 2.5f, 0.f));
    icon->setPosition(Vec2(rowWidth * 0.25f + 2.5f, 0.f));
    row->addChild(count);
    row->addChild(icon);

    const float W = std::max(title->getContentSize().width, iconSize.width + countSize.width);
    row->setPosition(Vec2(W / 2.f, rowHeight / 2.f + 15.f));
    title->setPosition(Vec2(W / 2.f, row->getPosition().y + rowHeight / 2.f - 15.f));
    engine::Node* container = Container(W, title->getContentSize().height + rowHeight - 15.f);
    container->addChild(title);
    container->addChild(row);
    return container;
}

// Makes the bubble for contents of a known size and flips it towards the head. It reads the bubble
// type, head position and bubble side, so those must be set first.
void DialogNotification::createSpeechBubble(engine::Node* contents) {
    mpBubbleContents = contents;
    mpSpeechBubble = SpeechBubble::createWithContentSize(contents->getContentSize(), meBubbleType);
    if (!mpSpeechBubble) return;
    // Scaling works about the anchor, so the bubble grows out of its corner beside the head, and a
    // negative x scale makes it extend to the left from there.
    mpSpeechBubble->setAnchorPoint(0.f, 0.f);
    float scaleX = 1.f;
    if (meBubbleSide == kPositionLeft) {
        // Mirrored to the head's left; the contents are turned back so that the text reads.
        mpSpeechBubble->setPosition(Vec2(-kBubbleOffset, 0.f));
        scaleX = -1.f;
    } else {
        mpSpeechBubble->setPosition(Vec2(kBubbleOffset, 0.f));
    }
    // A head at the top flips the bubble vertically. The test is on bits, so it relies on the top
    // corner values carrying the bit of kPositionTop.
    const float scaleY = (meHeadPosition & kPositionTop) ? -1.f : 1.f;
    mpSpeechBubble->setScale(scaleX, scaleY);
    // The same signs on parent and child cancel out: -1 times -1 leaves the text upright and
    // readable.
    contents->setScale(scaleX, scaleY);
    contents->setPosition(mpSpeechBubble->getContentCenter());
    mpSpeechBubble->addChild(contents);
}

// ---- showing and hiding ------------------------------------------------------------------------------

int DialogNotification::Speaker() const {
    if (!mpDialog) return kAdRewardWorker;
    return mpDialog->GetParts()[static_cast<size_t>(miPartIndex)].miSpeaker;
}

void DialogNotification::Show(SRScene* scene) {
    // The flag stays true through the whole entrance and turns false in OnShowFinish, which is why
    // Hide and touches have no effect until then.
    if (!mbClosed) return;
    Notification::Show(scene);
    SetInputEnabled(true);
    if (mpDialog && Speaker() == kEnemyWorker) {
        const Config* config = Config::GetInstance();
        const std::vector<int> sounds = config ? config->mvEnemySounds : std::vector<int>();
        // Plays the entry chosen by the previous enemy line, then draws the next one. The index
        // outlives this list, so it is checked against the present size; with three sounds the
        // draw gives 0 to 2, and an empty list skips the draw, which would otherwise divide by
        // zero.
        if (miCurrentEnemySoundIndex >= 0 && miCurrentEnemySoundIndex < static_cast<int>(sounds.size()))
            PlaySound(sounds[static_cast<size_t>(miCurrentEnemySoundIndex)]);
        if (!sounds.empty()) miCurrentEnemySoundIndex = static_cast<int32_t>(lrand48() % sounds.size());
    } else {
        PlaySound(kDialogSound);
    }
    runAction(engine::EaseBackOut::create(engine::MoveBy::create(kSlideInSeconds, mSlideVector)));
    // The bubble waits 0.2 s and grows for 0.3 s, ending 0.1 s after the 0.4 s slide. The finish
    // callback therefore hangs on the bubble, the later of the two.
    mpSpeechBubble->runAction(engine::Sequence::create(engine::DelayTime::create(kBubbleDelaySeconds),
                                                       engine::Show::create(),
                                                       engine::EaseBackOut::create(engine::ScaleTo::create(
                                                           kBubbleGrowSeconds, mFullBubbleScale.x, mFullBubbleScale.y)),
                                                       engine::CallFunc::create([this] { OnShowFinish(); })));
}

void DialogNotification::OnShowFinish() {
    Notification::OnShowFinish();
    mbClosed = false;
}

bool DialogNotification::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    if (!mbClosed && !IsBusy()) Hide();
    // The touch is claimed even when it hides nothing, as during an animation.
    return true;
}

void DialogNotification::Hide() {
    // The closed flag covers the time before the entrance has ended. During the exit it is still
    // false, and there the busy state turns a second call away.
    if (mbClosed || IsBusy()) return;
    Notification::Hide();
    mpSpeechBubble->runAction(engine::Sequence::create(
        engine::EaseBackIn::create(engine::ScaleTo::create(
            kBubbleShrinkSeconds, mFullBubbleScale.x * kHiddenBubbleScale, mFullBubbleScale.y * kHiddenBubbleScale)),
        engine::Hide::create()));
    // The slide out takes 0.3 s against 0.2 s for the shrinking bubble, so here the finish
    // callback hangs on the slide.
    runAction(
        engine::Sequence::create(engine::EaseBackIn::create(engine::MoveBy::create(kSlideOutSeconds, -mSlideVector)),
                                 engine::CallFunc::create([this] { OnHideFinish(); })));
}

void DialogNotification::OnHideFinish() {
    // Set first, so that the destructor no longer asks the tutorial manager to forget this part.
    mbHidden = true;
    // Runs while the notice is still on the scene, before the manager hears of its end.
    if (mEndCallback) {
        // Moved into a local and cleared before the call, so that it cannot run twice and stays
        // alive while it executes, whatever it does to this notice. The explicit null is needed
        // because a moved-from function is not guaranteed to be empty.
        std::function<void()> callback = std::move(mEndCallback);
        mEndCallback = nullptr;
        callback();
    }
    // The base call takes the notice off its scene, which may drop the last other reference. This
    // one keeps the object alive for the flag and for the event below, which carries a raw pointer
    // to it; the release must stay last.
    retain();
    Notification::OnHideFinish();
    mbClosed = true;
    if (!mpDialog) sendEvent(new VRNEventLastDialogNotificationFromSectionHidden(this));
    release();
}
