/*
 * Shows a herald message about one quest, remembers that it was shown, and leads a tap on it to
 * the royal quests. The quest id given to create is the thread through it all: Show records it as
 * seen, and onTouchEnded passes it on in the event that fits the running scene.
 */
#include "quests/RoyalQuestFinishedNotification.h"

#include "challenges/ChallengeManager.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "modes/scene/BoardSceneEvents.h"

const engine::Color3B RoyalQuestFinishedNotification::TEXT_COLOR(91, 60, 12);

RoyalQuestFinishedNotification* RoyalQuestFinishedNotification::create(const std::string& questId) {
    auto* notification = new RoyalQuestFinishedNotification(questId);
    return engine::autoreleasedOrNull(notification, notification->init());
}

bool RoyalQuestFinishedNotification::init() {
    if (!Initialize()) return false;
    SetUpHerald();
    return true;
}

// Without a text line the container is still returned, empty, so the result is not null. Cascading
// opacity makes a fade of the container reach the label.
engine::Node* RoyalQuestFinishedNotification::PrepareContent() {
    engine::Node* content = engine::Node::create();
    content->setCascadeOpacityEnabled(true);
    engine::Label* line =
        CreateLine(Localised("herold_social_quest"), engine::TextHAlignment::CENTER, kTextWidth, TEXT_COLOR);
    if (!line) return content;
    const engine::Size size = line->getContentSize();
    line->setPosition(size.width / 2.f, size.height / 2.f);
    content->addChild(line);
    content->setContentSize(size);
    return content;
}

void RoyalQuestFinishedNotification::Show(SRScene* scene) {
    HeroldNotification::Show(scene);
    // Marking comes before saving, so the saved state already includes this quest.
    if (ChallengeManager* hub = ChallengeManager::GetInstance()) {
        hub->AddSeenQuestNotification(msQuestID);
        hub->SaveRoyalQuests();
    }
}

// Claims the touch wherever it lands, since an unclaimed touch would get no onTouchEnded; the
// position is tested there.
bool RoyalQuestFinishedNotification::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return true; }

void RoyalQuestFinishedNotification::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    const engine::Size size = getContentSize();
    const bool inside =
        touch && engine::Rect(0.f, 0.f, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
    SRScene* scene = SRScene::GetRunningSRScene();
    if (inside && scene) {
        // In other scene types a tap sends no event and only the base handling below runs.
        if (scene->GetSceneType() == kSceneTypeKingdom)
            sendEvent(new VRNEventEnterLastActiveVillageOnRoyalQuests(msQuestID));
        else if (scene->GetSceneType() == kSceneTypeVillage)
            sendEvent(new VRNEventOpenRoyalQuests(msQuestID, 0));
    }
    HeroldNotification::onTouchEnded(touch, event);
}
