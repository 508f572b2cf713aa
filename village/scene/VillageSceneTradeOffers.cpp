// The bubble that pops out of the trade port when a new offer arrives.

#include "core/audio/AudioManager.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "data/TradeOfferDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "ui/SRScale9Node.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/scene/VillageScene.h"
#include "village/trade/TradePort.h"

namespace {
// Slightly longer than the bubble's own animation of 0.3 + 2.5 + 0.3 = 3.1 seconds, so the bubble
// has finished shrinking before it is removed. Change the two together.
constexpr float kOfferShownTime = 3.2f;
constexpr int kOfferSound = 172;
constexpr int kOfferItemCurrency = 1;
constexpr int kOfferItemResource = 2;
constexpr int kOfferItemTool = 3;
constexpr int kCurrencyRunes = 2;
constexpr int kCurrencyInfluence = 3;
const engine::Vec2 kBubbleShift(-70.f, 20.f);

// Null without a config or for a resource it does not know; callers then leave the picture out.
engine::Sprite* ResourceIcon(int resource) {
    const Config* config = Config::GetInstance();
    const ResourceDefinition* definition = config ? config->GetResourceDefinition(resource) : nullptr;
    return definition ? engine::Sprite::createWithSpriteFrameName(definition->msIconName) : nullptr;
}

/// The received item's picture and its scale; null for a type without one.
engine::Sprite* ReceivedPicture(const BonusDesc& item, float& scale, float& shift) {
    // Both outputs are set before any return, so the caller can use them even when no picture
    // comes back.
    scale = 0.6f;
    shift = 0.f;
    switch (item.miKind) {
        case kOfferItemCurrency:
            if (item.miValue == kCurrencyRunes) return engine::Sprite::createWithSpriteFrameName("puzzle_rune.png");
            if (item.miValue == kCurrencyInfluence) {
                scale = 0.9f;
                return engine::Sprite::createWithSpriteFrameName("gui_influence.png");
            }
            // Any currency other than the two tested above gets the coin picture.
            return engine::Sprite::createWithSpriteFrameName("puzzle_coin.png");
        case kOfferItemResource:
            return ResourceIcon(item.miValue);
        case kOfferItemTool: {
            const Config* config = Config::GetInstance();
            const EntityDefinition* tool = config ? config->GetEntityDefinition(item.miValue) : nullptr;
            // Tools alone are moved, 12 units to the left and thus closer to the arrow. Their
            // picture's frame name is the entity's name with the extension added.
            shift = -12.f;
            return tool ? engine::Sprite::createWithSpriteFrameName(tool->msName + ".png") : nullptr;
        }
        default:
            return nullptr;
    }
}
}  // namespace

// Takes in offers for this village only. While the trade offers popup is in the stack, a new offer
// is dropped and not queued.
void VillageScene::HandleNewTradeOffer(const TradeOfferData* data) {
    if (!data || !data->mpOffer || data->miVillageID != GetVillageID()) return;
    if (GetPopupFromStack(kSRPopupTypeTradeOffers)) return;
    // Offers that arrive before the scene is ready are not shown later.
    if (mbSceneReady) mqTradeOffers.push_back(data->mpOffer);
    // If a bubble is already up, the offer just waits: that bubble's timer calls ShowNewTradeOffer
    // when its time is over. With nothing queued the call returns at once.
    if (!mpTradeOfferNode) ShowNewTradeOffer();
}

// Takes one offer from the queue, builds its bubble and sets a timer that calls this method again,
// so waiting offers appear one after another until the queue is empty.
void VillageScene::ShowNewTradeOffer() {
    if (mqTradeOffers.empty()) return;
    // The queue holds plain pointers, so an offer must stay alive while it waits for its turn.
    const TradeOfferDefinition* offer = mqTradeOffers.front();
    mqTradeOffers.pop_front();
    if (mpTradeOfferNode) mpTradeOfferNode->removeFromParent();
    mpTradeOfferNode = nullptr;

    engine::Node* content = engine::Node::create();
    engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("resource_tooltip_05.png");
    // Half the arrow plus a gap of 5: the distance from the middle to each picture. With an arrow
    // 40 wide it is 25, so the given item ends at -25 and the received one begins at 25.
    const float c = (arrow ? arrow->getContentSize().width * 0.5f : 0.f) + 5.f;
    if (arrow) {
        arrow->setPosition(engine::Vec2(0.f, -10.f));
        content->addChild(arrow);
    }
    engine::Size given;
    // The given side is drawn only for resources. For anything else the size keeps its default and
    // the bubble is measured without a picture.
    if (offer->mSoldByPlayer.miKind == kOfferItemResource)
        if (engine::Sprite* icon = ResourceIcon(offer->mSoldByPlayer.miValue)) {
            icon->setAnchorPoint(engine::Vec2(1.f, 0.5f));
            icon->setScale(0.6f);
            icon->setPosition(engine::Vec2(-c, 0.f));
            content->addChild(icon);
            // The content size does not include the node's scale, so it is applied by hand: an
            // icon of 100 by 80 takes up 60 by 48.
            given = engine::Size(icon->getContentSize().width * 0.6f, icon->getContentSize().height * 0.6f);
        }
    float scale = 0.6f;
    float shift = 0.f;
    if (engine::Sprite* received = ReceivedPicture(offer->mBoughtByPlayer, scale, shift)) {
        received->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        received->setScale(scale);
        received->setPosition(engine::Vec2(c + shift, 0.f));
        content->addChild(received);
    }
    // The given picture's width is counted twice to keep the arrow in the middle; the received
    // picture is not measured. With 25 from the arrow and a picture of 60 by 48, the size is 50 +
    // 120 + 20 = 190 by 68.
    const engine::Size size(2.f * c + 2.f * given.width + 20.f, given.height + 20.f);
    content->setContentSize(size);
    // With this anchor, the content has to be placed half a bubble beyond the background's centre
    // for its origin to land on that centre. For 190 by 68 the background is at (95, 34) and the
    // content at (190, 68), which puts its lower left corner at (95, 34).
    content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    engine::Node* background =
        SRScale9Node::create("tile_border_33.png", "tile_border_34.png", "tile_border_35.png", size);
    if (!background) background = engine::Node::create();
    background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size backgroundSize = background->getContentSize();
    background->setPosition(engine::Vec2(backgroundSize.width * 0.5f, backgroundSize.height * 0.5f));
    // The content's origin, around which its pictures sit, on the background's centre.
    content->setPosition(background->getPosition() +
                         engine::Vec2(backgroundSize.width * 0.5f, backgroundSize.height * 0.5f));
    engine::Sprite* tail = engine::Sprite::createWithSpriteFrameName("text_bubble_tail_04.png");
    if (!tail) tail = engine::Sprite::create();
    // Mirrored, because the tail is on the bubble's right side.
    tail->setScale(-1.f, 1.f);
    const float tailWidth = tail->getContentSize().width;
    // The tail overlaps the bubble by 8 units so that no gap shows. With a bubble 190 wide and a
    // tail of 20, its middle is at 192 and it reaches from 182 to 202.
    tail->setPosition(
        engine::Vec2(background->getPosition().x + backgroundSize.width * 0.5f + tailWidth * 0.5f - 8.f, 15.f));

    mpTradeOfferNode = engine::Node::create();
    mpTradeOfferNode->setContentSize(
        engine::Size(backgroundSize.width + tailWidth, std::max(backgroundSize.height, tail->getContentSize().height)));
    // The lower right corner, on the tail's side, is the fixed point: the bubble is placed by it
    // and grows out of it towards the upper left.
    mpTradeOfferNode->setAnchorPoint(engine::Vec2(1.f, 0.f));
    mpTradeOfferNode->addChild(tail, 2);
    mpTradeOfferNode->addChild(background);
    mpTradeOfferNode->addChild(content, 3);

    // The new node has no parent to keep it alive, so the pointer must not be kept. No timer is
    // started either; offers still queued wait until HandleNewTradeOffer is called again.
    if (!mpTradeOfferLayer) {
        mpTradeOfferNode = nullptr;
        return;
    }
    bool shown = false;
    for (const auto& [id, slot] : mmSlotsByID) {
        (void)id;
        if (slot->miSpotType != kTradePortSpotType) continue;
        EntityGraphicalRepresentation* building = slot->mpBuilding;
        // Ends the search instead of trying the next slot: the first slot of this type decides,
        // and without a building on it the bubble stays hidden.
        if (!building || !building->getParent()) break;
        shown = true;
        const engine::Size buildingSize = building->getContentSize();
        // The building is on the map and the bubble on its own layer, so the point goes through
        // world space. It is worked out once, when the bubble is made.
        const engine::Vec2 world = building->getParent()->convertToWorldSpace(
            building->getPosition() + engine::Vec2(buildingSize.width * 0.5f, buildingSize.height * 0.5f));
        mpTradeOfferNode->setPosition(mpTradeOfferLayer->convertToNodeSpace(world) + kBubbleShift);
        mpTradeOfferNode->setScale(0.1f);
        // Starts from a tenth of the size set above, with the sound as the first step so that it
        // is heard as the bubble begins to grow.
        mpTradeOfferNode->runAction(engine::Sequence::create(
            engine::CallFunc::create([] {
                if (AudioManager* audio = AudioManager::GetInstance())
                    audio->PlaySoundFile(static_cast<SoundName>(kOfferSound));
            }),
            engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, 1.f)), engine::DelayTime::create(2.5f),
            engine::EaseBackIn::create(engine::ScaleTo::create(0.3f, 0.1f))));
        break;
    }
    // Without a port the bubble is built but never seen.
    mpTradeOfferNode->setVisible(shown);
    mpTradeOfferLayer->addChild(mpTradeOfferNode);
    // The timer runs on the scene, not on the bubble, because it has to outlive the node it
    // removes. It is started for a hidden bubble too, so the queue moves on without a port.
    runAction(engine::Sequence::create(engine::DelayTime::create(kOfferShownTime), engine::CallFunc::create([this] {
                                           if (mpTradeOfferNode) mpTradeOfferNode->removeFromParent();
                                           // Cleared before the next call, so that
                                           // HandleNewTradeOffer finds no bubble if the queue
                                           // turns out to be empty.
                                           mpTradeOfferNode = nullptr;
                                           ShowNewTradeOffer();
                                       })));
}
