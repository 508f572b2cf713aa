// The hint bar of the build and swap modes, the royal-quest help notice and the completed challenges.

#include <initializer_list>

#include "board/GameRuleset.h"
#include "challenges/ChallengeManager.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "menus/TopBar.h"
#include "notifications/NotificationBar.h"
#include "notifications/NotificationEvents.h"
#include "notifications/PNManager.h"
#include "platform/social/SocialManager.h"
#include "profile/Profile.h"
#include "village/scene/VillageScene.h"

namespace {
// Prepares the hints for the build and swap modes and handles two notices about quests and
// challenges. initNotifications makes one bar and five ready contents; ShowNotification puts a
// content into the bar and raises it, HideNotification lowers it. The royal quest notice and the
// completed challenges do not use that bar: the first goes out as an event, the second through
// PNManager.
constexpr float kHintBarHeight = 87.f;
constexpr int kHintBarZOrder = 200;
constexpr float kHintGap = 10.f;
constexpr FontConfigType kHintFont = static_cast<FontConfigType>(7);
const engine::Color3B kHintColour(243, 231, 217);

/// A row of texts (keys) and pictures (names ending in ".png"), 10 apart, centred on its origin.
engine::Node* HintContent(std::initializer_list<const char*> parts) {
    engine::Node* content = engine::Node::create();
    content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    LocalisationManager* texts = LocalisationManager::GetInstance();
    float x = 0.f;
    for (const char* part : parts) {
        const std::string name = part;
        engine::Node* child = nullptr;
        // "map_marker_build.png" has 20 characters and is compared from position 16, so it becomes
        // a picture; "spot_confirm" becomes a localised text.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
            child = engine::Sprite::createWithSpriteFrameName(name);
        } else if (texts) {
            engine::Label* label = texts->CreateLabel(texts->GetValue(name), kHintFont);
            if (label) label->setColor(kHintColour);
            child = label;
        }
        // A part that could not be made leaves neither a hole nor a gap.
        if (!child) continue;
        // The gap goes only between parts. Widths 80, 40 and 60 start at 0, 90 and 140 and give a
        // row 200 wide.
        if (x > 0.f) x += kHintGap;
        child->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        child->setPosition(engine::Vec2(x, 0.f));
        content->addChild(child);
        x += child->getContentSize().width * child->getScaleX();
    }
    // Set last, because the centred anchor needs the full width. A height of 0 suits children that
    // are centred vertically on y 0.
    content->setContentSize(engine::Size(x, 0.f));
    // The row has no parent until it is shown, so this extra reference keeps it alive; whoever
    // holds the node has to release it.
    content->retain();
    return content;
}
}  // namespace

void VillageScene::initNotifications() {
    NotificationBar* bar = NotificationBar::create(true);
    if (bar) {
        bar->setHeight(kHintBarHeight);
        // Anchored by its top edge: placed at the visible origin, the bar covers the 87 units
        // below it.
        bar->setAnchorPoint(engine::Vec2(0.f, 1.f));
        // Hidden just below the bottom edge; shown, it rises into the room the hidden bottom bar
        // leaves, clear of the top bar.
        bar->setPosition(engine::Director::getInstance()->getVisibleOrigin());
        // Modes are compared by number, 2 for swap and 1 for build, so reordering the mode enum
        // would break the close button. The scene is captured without a reference, since it owns
        // the bar and a reference back would keep both alive.
        bar->mCloseFunction = [this] {
            if (meMode == 2)
                EndSwapMode(false);
            else if (meMode == 1)
                EndBuildMode(true);
        };
        addChild(bar, kHintBarZOrder);
        mpNotificationBar = bar;
    }
    mpBuildSpotNotification = HintContent({"spot_choose_1", "map_marker_build.png", "spot_choose_2"});
    mpUpgradeSpotNotification = HintContent({"spot_upgrade_1", "map_marker_upgrade.png", "spot_upgrade_2"});
    mpSwapSpotNotification = HintContent({"spot_swap_1", "map_marker_swap.png", "spot_swap_2"});
    mpBuildConfirmNotification = HintContent({"spot_confirm"});
    mpSwapConfirmNotification = HintContent({"spot_swap_confirm"});
}

void VillageScene::ShowNotification(engine::Node* content, bool closeButton) {
    // Without a bar the cast gives null and the call does nothing, so callers need no test.
    auto* bar = dynamic_cast<NotificationBar*>(mpNotificationBar);
    if (!bar || !content) return;
    bar->setInteractiveContent(content);
    bar->setCloseButtonVisible(closeButton);
    bar->show();
}

void VillageScene::HideNotification() {
    if (auto* bar = dynamic_cast<NotificationBar*>(mpNotificationBar)) bar->hide();
}

// Runs only after a return from a field, mine or sea board, and leaves at the first condition that
// fails. The event goes out only when a quest was found.
void VillageScene::TryToShowSocialQuestHelpNotification() {
    if (mePreviousSceneType != kSceneTypeFieldBoard && mePreviousSceneType != kSceneTypeMineBoard &&
        mePreviousSceneType != kSceneTypeSeaBoard)
        return;
    if (!mpRuleset || mpRuleset->GetRulesetType() == kRulesetRoyalQuest) return;
    const Profile* profile = Profile::GetInstance();
    if (!profile || !profile->CanShowLeaderboardsIcon || !SocialManager::IsAnySocialSupported()) return;
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    if (!challenges || challenges->GetQuestsLeftToJoinThisDayCount() <= 0) return;
    // The counter only rises when the help is sent, so a period of 0 would never pass: never send.
    const Config* config = Config::GetInstance();
    const int period = config ? config->miCheckRq : 0;
    // The test for 0 stands before the remainder, which would otherwise divide by zero. With a
    // period of 3, counts 0, 3 and 6 pass.
    if (period <= 0 || siEntrancesFromPuzzlesCount % period != 0) return;
    challenges->ProcessQuestsAvailableForUser();
    // Three kinds of quest are tried in turn: almost finished, one spot left, not yet seen. The
    // reason changes before each new search, so it always matches the quest sent.
    RoyalQuestHelpReason reason = kRoyalQuestHelpAlmostFinished;
    ServerQuestData* quest = challenges->GetRandomQuestAlmostFinished();
    if (!quest) {
        reason = kRoyalQuestHelpOneSpotLeft;
        quest = challenges->GetRandomQuestOneSpotLeft();
    }
    if (!quest) {
        reason = kRoyalQuestHelpNotSeenOnTheList;
        quest = challenges->GetRandomQuestNotSeenOnTheList();
    }
    if (!quest) return;
    sendEvent(new VRNEventFriendsRequiresHelpWithRoyalQuest(new FriendsRequiresHelpWithRoyalQuestData(quest, reason)));
    ++siEntrancesFromPuzzlesCount;
}

void VillageScene::ShowCompletedChallenges() {
    PNManager* notifications = PNManager::GetInstance();
    if (!notifications) return;
    // The callback may come late, so it holds a reference that keeps the scene alive until then.
    // PNManager is fetched again inside for the same reason.
    engine::RefPtr<VillageScene> self(this);
    notifications->AutoshowCompletedChallenges([self] {
        if (TopBar* bar = self->GetTopBar()) bar->AddAllXPToFinishVillage();
        if (PNManager* queue = PNManager::GetInstance()) queue->OnAutoshowEnd();
    });
}
