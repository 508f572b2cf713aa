/*
 * Fills a herald with one or two centred lines about taxes, plays a sound when it appears and
 * turns a touch on it into a trip to the kingdom. The type picks the text and the extra work
 * before the trip, while the village id picks the name and the shop lists. Creation stores that id
 * before setting up the herald, since the content is built from it.
 */
#include "notifications/TaxesNotification.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace {
constexpr SoundName kTaxesSound = static_cast<SoundName>(21);

engine::Label* Line(const std::string& text) {
    return HeroldNotification::CreateLine(text, engine::TextHAlignment::CENTER, TaxesNotification::MAX_TEXT_WIDTH,
                                          TaxesNotification::TEXT_COLOR);
}

engine::Size SizeOf(const engine::Node* node) { return node ? node->getContentSize() : engine::Size(); }
}  // namespace

TaxesNotification* TaxesNotification::create(NotificationType type, const std::string& name, int villageId) {
    auto* notification = new TaxesNotification(type, name);
    // The object is handed to the autorelease pool only after it has initialised, so a failed one
    // can be deleted directly here.
    if (!notification->Initialize(villageId)) {
        delete notification;
        return nullptr;
    }
    notification->autorelease();
    return notification;
}

bool TaxesNotification::Initialize(int villageId) {
    if (!HeroldNotification::Initialize()) return false;
    miVillageId = villageId;
    SetUpHerald();
    return true;
}

void TaxesNotification::Show(SRScene* scene) {
    HeroldNotification::Show(scene);
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(kTaxesSound, false, 0.f, 1.f);
}

// Claiming every touch is what brings the matching onTouchEnded, where the decision is made.
bool TaxesNotification::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return true; }

void TaxesNotification::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (!getBoundingBox().containsPoint(convertTouchToNodeSpace(touch))) {
        HeroldNotification::onTouchEnded(touch, event);
        return;
    }
    auto* village = dynamic_cast<VillageScene*>(SRScene::GetRunningSRScene());
    if (!village) return;
    // The herald stays: it is the village scene's child and goes with it.
    const NotificationType type = GetType();
    const int villageId = miVillageId;
    // The type and the id are captured by value, not through `this`, so the function does not
    // depend on the herald still existing when it is run.
    village->LeaveVillageAndGoToAnotherScene([type, villageId]() -> engine::Node* {
        if (type == kNotificationTypeBonusTaxesTimeEnded) {
            const Config* config = Config::GetInstance();
            // Without a config or a definition only the preprocessing is skipped; the kingdom
            // scene is prepared either way.
            if (VillageDefinition* definition = config ? config->GetVillageDefinition(villageId) : nullptr)
                definition->PreprocessEntities();
        }
        return VillageScene::PrepareKingdomSceneForTransition();
    });
}

// Castle taxes have a single line and use no village name. The other types stack two, the village
// name above the message.
engine::Node* TaxesNotification::PrepareContent() {
    engine::Node* content = engine::Node::create();
    // Lets a fade applied to the content reach its labels.
    content->setCascadeOpacityEnabled(true);
    if (GetType() == kNotificationTypeCastleTaxesReady) {
        engine::Label* line = Line(Localised("herold_runes"));
        if (!line) return content;
        const engine::Size size = line->getContentSize();
        line->setPosition(size.width / 2.f, size.height / 2.f);
        content->addChild(line);
        content->setContentSize(size);
        return content;
    }
    const Profile* profile = Profile::GetInstance();
    const std::string key = GetType() == kNotificationTypeTaxesReady            ? "herold_taxes"
                            : GetType() == kNotificationTypeBonusTaxesTimeEnded ? "herold_help"
                                                                                : "";
    engine::Label* first = Line(profile ? profile->GetVillageName(miVillageId) : std::string());
    engine::Label* second = Line(key.empty() ? std::string() : Localised(key));
    // A label that could not be created counts as 0 by 0, so the other one still gets a correct
    // place and size.
    const engine::Size firstSize = SizeOf(first);
    const engine::Size secondSize = SizeOf(second);
    // Both lines are centred on the wider one, and the second lies at the bottom. A name of 120 by
    // 24 over a message of 200 by 30 gives a width of 200, the message at (100, 15), the name at
    // (100, 42) and a content of 200 by 54.
    const float width = std::max(firstSize.width, secondSize.width);
    if (second) {
        second->setPosition(width / 2.f, secondSize.height / 2.f);
        content->addChild(second);
    }
    if (first) {
        first->setPosition(width / 2.f, secondSize.height + firstSize.height / 2.f);
        content->addChild(first);
    }
    content->setContentSize(engine::Size(width, firstSize.height + secondSize.height));
    return content;
}
