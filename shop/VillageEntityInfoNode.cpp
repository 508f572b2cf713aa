/*
 * Runs the shop pane that details one entity: picture, owned count, price tiles, unmet
 * requirements and the buttons to build, buy or get more. SetEntity draws what depends on the
 * entity, then RefreshElements redoes what depends on village and profile. There PrepareResources
 * must run before CheckLevelAndBuildingsRequirements, which reads its mbEnoughResources to set the
 * build button. The pane carries out no purchase: its buttons run the callbacks given to init or
 * send an event. A touch on a price tile raises a bubble, which belongs to the running scene and
 * is taken down when the touch ends.
 */
#include "shop/VillageEntityInfoNode.h"

#include <algorithm>
#include <string>

#include "challenges/CollectionDefinition.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SceneEvents.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/InAppDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/social/SocialManager.h"
#include "profile/Profile.h"
#include "shop/ShopCellParts.h"
#include "ui/EntityBubble.h"
#include "ui/FingerPointer.h"
#include "ui/GUINodes.h"
#include "ui/PuzzleToResourceBubble.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "village/buildings/EntityDescriptionTextField.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

using engine::Size;
using engine::Vec2;

const engine::Color3B VillageEntityInfoNode::kMissingColor(255, 42, 0);
const engine::Color3B VillageEntityInfoNode::kCaptionColor(99, 63, 39);

namespace {
constexpr int kCaravanAction = 19;
constexpr float kPriceNodeSide = 78.f;
constexpr float kFingerRotation = -40.f;

// Without a LocalisationManager the key itself is shown, so callers get some text either way.
std::string Text(const std::string& key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

// Creates a label just to read its width. Without a LocalisationManager the result is 0, and the
// line breaking in CheckLevelAndBuildingsRequirements then takes each name as fitting.
float MeasuredWidth(const std::string& text) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel(text, kFontConfigRegular20) : nullptr;
    return label ? label->getContentSize().width : 0.f;
}

}  // namespace

VillageEntityInfoNode* VillageEntityInfoNode::create(VillageDefinition* village, EntityDefinition* entity,
                                                     std::function<void()> build, std::function<void()> buy,
                                                     const Size& size) {
    auto* pane = new VillageEntityInfoNode();
    if (!pane->init(village, entity, std::move(build), std::move(buy), size)) {
        delete pane;
        return nullptr;
    }
    pane->autorelease();
    return pane;
}

VillageEntityInfoNode::~VillageEntityInfoNode() {
    // The bubble is a child of the running scene, not of this pane, so it would stay on screen if
    // it were not removed here.
    RemoveBubble();
    if (mpTouchListener) {
        // The listener's callbacks hold a raw pointer to this pane, so it has to leave the
        // dispatcher before the pane is gone.
        if (mEventDispatcher) mEventDispatcher->removeEventListener(mpTouchListener);
        mpTouchListener->release();
    }
}

bool VillageEntityInfoNode::init(VillageDefinition* village, EntityDefinition* entity, std::function<void()> build,
                                 std::function<void()> buy, const Size& size) {
    if (!InfoNode::init(size)) return false;
    mpDescription = EntityDescriptionTextField::create(nullptr, Size(250.f, 115.f), false, "_DESC");
    if (mpDescription) {
        mpDescription->setAnchorPoint(Vec2::ZERO);
        mpDescription->setPosition(135.f, 292.f);
        addChild(mpDescription, 2);
    }
    mBuildCallback = std::move(build);
    mBuyCallback = std::move(buy);
    mpVillage = village;
    RegisterEvents();
    // The entity is set before input is turned on, because SetInputEnabled reads the
    // mbEnoughResources that SetEntity works out.
    SetEntity(entity);
    SetInputEnabled(true);
    return true;
}

void VillageEntityInfoNode::RegisterEvents() {
    registerListener(this, kVRNEventToolBought);
    registerListener(this, kVRNEventToolBoughtGold);
}

// Remembers how the last tool was paid for. Nothing moves here; PlaceBuyMoreButton uses the flag
// the next time it runs.
bool VillageEntityInfoNode::HandleEvent(const VRNEvent* event) {
    if (event->GetType() == kVRNEventToolBoughtGold) mbToolPaidWithResources = false;
    if (event->GetType() == kVRNEventToolBought) mbToolPaidWithResources = true;
    return false;
}

void VillageEntityInfoNode::SetEntity(BaseEntity* entity) {
    mpEntity = entity;
    mpEntityDefinition = dynamic_cast<EntityDefinition*>(entity);
    if (mpDescription) mpDescription->SetEntityDefinition(entity);
    // For null, or for an entity that is not an EntityDefinition, the price tiles and requirement
    // labels are cleared, while title, picture and count stay as they were.
    if (!mpEntityDefinition) {
        RefreshElements();
        return;
    }
    EntityDefinition* shown = mpEntityDefinition;
    // The button is made when the first tool is shown and then kept for later ones. It starts
    // hidden and disabled; CheckLevelAndBuildingsRequirements decides when it appears.
    if (shown->meEntityType == kEntityTypeTool && !mpBuyMoreButton && mpMenu) {
        mpBuyMoreButton = SRButton::create(
            kButtonBGColor2, "", Text("buy_more_button").c_str(), [this](engine::Ref*) { onBuyMoreIAP(); }, 0.f);
        if (mpBuyMoreButton) {
            mpBuyMoreButton->setVisible(false);
            mpBuyMoreButton->setEnabled(false);
            mpMenu->addChild(mpBuyMoreButton, (mpBuyButton ? mpBuyButton->getLocalZOrder() : 0) + 1);
            PlaceBuyMoreButton();
        }
    }
    if (mpTitle) mpTitle->setString(Text(shown->msName));

    // The old picture goes even if no new one can be made, so the frame does not show the previous
    // entity.
    if (mpPicture) mpPicture->removeFromParentAndCleanup(true);
    mpPicture = nullptr;
    Config* config = Config::GetInstance();
    if (EntityGraphicalRepresentation* picture = config ? config->GenerateBuildingFromStruct(shown, false) : nullptr) {
        const Size frame = mpPictureFrame ? mpPictureFrame->getContentSize() : Size(116.f, 116.f);
        picture->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        picture->setPosition(frame.width * 0.5f, frame.height * 0.5f);
        if (shown->meEntityType == kEntityTypeTool)
            ShopCellParts::FillScale(picture, frame);
        else
            ShopCellParts::FitScale(picture, frame);
        if (mpPictureFrame)
            mpPictureFrame->addChild(picture, 2);
        else
            addChild(picture, 2);
        mpPicture = picture;
    }

    // The caravan sprites are found by tag, as no field keeps them. Removing them first clears the
    // mark when the next entity has no caravan action.
    removeChildByTag(kCaravanTag);
    removeChildByTag(kCaravanArrowTag);
    const bool caravan = std::any_of(shown->mvActions.begin(), shown->mvActions.end(),
                                     [](const ActionDesc& action) { return action.miType == kCaravanAction; });
    if (caravan) {
        engine::Sprite* wagon = engine::Sprite::createWithSpriteFrameName("travel_caravan.png");
        engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("travel_caravan_arrow.png");
        if (wagon && arrow) {
            const Size wagonSize = wagon->getContentSize();
            const Size arrowSize = arrow->getContentSize();
            // Both sprites are placed by their bottom right corner: the arrow ends 15 from the
            // pane's edge and the wagon ends where the arrow begins. A wagon 60 tall and an arrow
            // 20 tall put the arrow at y 290, centred on the wagon.
            arrow->setAnchorPoint(Vec2(1.f, 0.f));
            arrow->setPosition(getContentSize().width - 15.f, (wagonSize.height - arrowSize.height) * 0.5f + 270.f);
            addChild(arrow, 5, kCaravanArrowTag);
            wagon->setAnchorPoint(Vec2(1.f, 0.f));
            wagon->setPosition(arrow->getPositionX() - arrowSize.width, 270.f);
            addChild(wagon, 5, kCaravanTag);
        }
    }

    // For these entities a message replaces the price grid. The overlay must be switched before
    // RefreshElements, because PrepareResources hides its tiles by looking at the overlay's
    // visibility.
    const bool message = shown->IsUniqueTool() || shown->IsDecoration();
    if (mpCellGrid) mpCellGrid->setVisible(!message);
    if (mpLockOverlay) mpLockOverlay->setVisible(message);
    if (message) {
        if (mpLockText) mpLockText->setString(Text(shown->IsUniqueTool() ? "tool_unique_t" : "sh_decoration_t"));
        if (mpLockIcon) mpLockIcon->setVisible(!shown->IsDecoration());
    }
    RefreshElements();
}

void VillageEntityInfoNode::Refresh() {
    // Copied first, because SetEntity(nullptr) overwrites mpEntity.
    BaseEntity* shown = mpEntity;
    SetEntity(nullptr);
    SetEntity(shown);
}

void VillageEntityInfoNode::RefreshElements() {
    if (mpEntityDefinition && mpMenu && mpBuildButton) {
        // The button is rebuilt because its colour and content depend on the entity. The new one
        // takes over the old one's visibility until the requirement check below sets it afresh.
        const bool visible = mpBuyButton ? mpBuyButton->isVisible() : true;
        if (mpBuyButton) mpBuyButton->removeFromParentAndCleanup(true);
        mpBuyButton = SRButton::create(
            SRButton::GetButtonColorForCurrency(mpEntityDefinition->meCurrency), PrepareBuyButtonContent(),
            PrepareBuyButtonContent(), [this](engine::Ref* sender) { BuyClicked(sender); }, kButtonWidth);
        if (mpBuyButton) {
            // Mirrors the build button on the other side, 6 further in. In a pane 400 wide, a
            // build button centred at 90 and 140 wide has its left edge at 20, so the buy button's
            // right edge lands at 374 and, if it is 140 wide too, its centre at 304.
            const float buildLeft = mpBuildButton->getPositionX() - mpBuildButton->getContentSize().width * 0.5f;
            mpBuyButton->setPosition(
                getContentSize().width - (buildLeft + 6.f) - mpBuyButton->getContentSize().width * 0.5f,
                mpBuildButton->getPositionY());
            mpBuyButton->setVisible(visible);
            // A fresh button has to take on the current input state, or a refresh while input is
            // off would leave it usable.
            mpBuyButton->setEnabled(mbInputEnabled);
            mpMenu->addChild(mpBuyButton);
        }
        const EntityType type = mpEntityDefinition->meEntityType;
        mpBuildButton->SetString(Text(type == kEntityTypeTool     ? "sh_craft"
                                      : type == kEntityTypeWorker ? "sh_hire"
                                                                  : "sh_build"));
    }
    PrepareResources();
    CheckLevelAndBuildingsRequirements();
    RefreshCounter();
}

void VillageEntityInfoNode::RefreshCounter() {
    if (!mpEntityDefinition || !mpVillage) return;
    if (mpCountBar) mpCountBar->removeFromParentAndCleanup(true);
    mpCountBar = nullptr;
    const int id = mpEntityDefinition->miID;
    const int owned = mpVillage->GetEntityQuantity(id);
    const int limit = mpVillage->GetEntityAvailabilityCount(id);
    // A unique tool shows just the number owned; anything else shows owned and limit, such as 2/5.
    const std::string text = mpEntityDefinition->IsUniqueTool() ? std::to_string(owned)
                                                                : std::to_string(owned) + "/" + std::to_string(limit);
    const Size frame = mpPictureFrame ? mpPictureFrame->getContentSize() : Size(116.f, 116.f);
    mpCountBar = ShopCellParts::CreateCountBar(
        text, owned == limit ? ShopCellParts::kCountAtLimitColor : ShopCellParts::kCountColor, owned == 0, frame);
    if (!mpCountBar) return;
    if (mpPictureFrame)
        mpPictureFrame->addChild(mpCountBar, 3);
    else
        addChild(mpCountBar, 3);
}

void VillageEntityInfoNode::PrepareResources() {
    for (engine::Node* node : mvPriceNodes) node->removeFromParentAndCleanup(true);
    mvPriceNodes.clear();
    // Set before the early return, so that without an entity or a village nothing counts as
    // lacking.
    mbEnoughResources = true;
    if (!mpEntityDefinition || !mpVillage) return;
    Config* config = Config::GetInstance();
    std::vector<ResourceDefinition*> resources;
    // A price whose resource Config does not know gets no tile. The check for enough resources
    // does not use this list; it asks the village about the entity as a whole.
    for (const auto& [id, amount] : mpEntityDefinition->mmPrices)
        if (ResourceDefinition* resource = config ? config->GetResourceDefinition(id) : nullptr)
            resources.push_back(resource);
    // The stable sort leaves resources that compare as equal in the order of mmPrices, so tiles do
    // not swap places between refreshes.
    std::stable_sort(resources.begin(), resources.end(), ResourceDefinition::CompareResources);
    mbEnoughResources = mpVillage->CheckIfHaveEnoughResourcesForEntity(mpEntityDefinition);
    const bool message = mpLockOverlay && mpLockOverlay->isVisible();
    // Prices beyond the number of cell positions are not drawn, but mbEnoughResources is worked
    // out without regard to that.
    for (size_t i = 0; i < resources.size() && i < mvCellPositions.size(); ++i) {
        ResourceDefinition* resource = resources[i];
        const int id = resource->miResourceID;
        engine::Node* node = engine::Node::create();
        node->setContentSize(Size(kPriceNodeSide, kPriceNodeSide));
        // onTouchBegan reads this pointer back to learn which resource was touched.
        node->setUserData(resource);
        node->setPosition(mvCellPositions[i]);
        node->setVisible(!message);
        if (engine::Sprite* icon = GUINodes::CreateResourceIcon(resource)) {
            icon->setPosition(kPriceNodeSide * 0.5f, kPriceNodeSide * 0.5f);
            if (id == VillageDefinition::kResourceInfluence)
                icon->setPositionY(icon->getPositionY() + 10.f);
            else
                icon->setScale(0.55f);
            node->addChild(icon);
        }
        const int required = mpVillage->GetRequiredResourceCountForEntity(id, mpEntityDefinition);
        const int held = mpVillage->GetResourceQuantity(id);
        // Influence shows just the required number, other resources held and required, such as
        // 3/10. In both cases a shortfall switches the counter's background.
        const std::string text = id == VillageDefinition::kResourceInfluence
                                     ? std::to_string(required)
                                     : std::to_string(held) + "/" + std::to_string(required);
        if (SRCounter* counter = SRCounter::create(
                text, held < required ? SRCounter::kCounterBackground2 : SRCounter::kCounterBackground1)) {
            counter->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            counter->setPosition(kPriceNodeSide * 0.5f, 18.f);
            node->addChild(counter, 1);
        }
        addChild(node, 2);
        mvPriceNodes.push_back(node);
    }
}

// The fields are cleared along with the labels, because the requirement check tests them to find
// the label that the influence mark follows; an old pointer would send it to a removed node.
void VillageEntityInfoNode::RemoveRequirementLabels() {
    for (engine::Node* node : {static_cast<engine::Node*>(mpCaption), static_cast<engine::Node*>(mpFirstLine),
                               static_cast<engine::Node*>(mpOverflowLine), mpInfluenceNode})
        if (node) node->removeFromParentAndCleanup(true);
    mpCaption = nullptr;
    mpFirstLine = nullptr;
    mpOverflowLine = nullptr;
    mpInfluenceNode = nullptr;
}

// Works out six conditions, lists what is missing and sets the buttons. Each flag starts out true
// and is cleared by its own test; apart from influence, a failed test also adds a text to the
// missing list.
void VillageEntityInfoNode::CheckLevelAndBuildingsRequirements() {
    RemoveRequirementLabels();
    mbLevelMet = mbBuildingsMet = mbCollectionsMet = mbBaseBuildingsMet = mbInfluenceMet = mbSlotAvailable = true;
    EntityDefinition* entity = mpEntityDefinition;
    if (!entity || !mpVillage) return;
    Config* config = Config::GetInstance();
    Profile* profile = Profile::GetInstance();
    const int owned = mpVillage->GetEntityQuantity(entity->miID);
    const bool maxed = owned >= mpVillage->GetEntityAvailabilityCount(entity->miID);

    // A unique tool gets no buttons and no requirement text, so the method ends here with the
    // flags still true.
    if (entity->IsUniqueTool()) {
        if (mpBuyMoreButton) {
            mpBuyMoreButton->setVisible(false);
            mpBuyMoreButton->setEnabled(false);
        }
        for (engine::Node* node :
             {static_cast<engine::Node*>(mpBuyButton), static_cast<engine::Node*>(mpBuildButton),
              static_cast<engine::Node*>(mpPointerTriangle), static_cast<engine::Node*>(mpLockedMarker)})
            if (node) node->setVisible(false);
        return;
    }

    std::vector<std::string> missing;
    const int level = mpVillage->GetLevelRequiredForEntityWithOffset(entity);
    // Without a profile the level counts as not reached.
    if (!profile || profile->Level < level) {
        mbLevelMet = false;
        missing.push_back(Text("id_lvl") + " " + std::to_string(level));
    }
    for (int id : entity->mvRequiredEntities) {
        EntityDefinition* required = config ? config->GetEntityDefinition(id) : nullptr;
        // A required building that the village cannot have at all, with an availability of 0, is
        // skipped; otherwise the entity could not be unlocked there.
        if (!required || mpVillage->GetEntityAvailabilityCount(id) == 0 || mpVillage->GetEntityQuantity(id) > 0)
            continue;
        mbBuildingsMet = false;
        missing.push_back(Text(required->msName));
    }
    for (int id : entity->mvRequiredCollections) {
        CollectionDefinition* collection = config ? config->GetCollectionDefinition(id) : nullptr;
        if (!collection || (profile && profile->IsCollectionComplete(id))) continue;
        mbCollectionsMet = false;
        missing.push_back(Text(collection->msName));
    }
    // Compared with the profile's MaxInfluence. A shortfall is not added to the missing list,
    // because it is drawn further down as a number with an icon.
    mbInfluenceMet = profile && entity->mfRequiredInfluence <= static_cast<float>(profile->MaxInfluence);
    // Each copy needs its own base: with 2 owned, a third needs 3 bases. The first base the
    // village may have decides and ends the loop; if it may have none of them, the condition
    // counts as met.
    for (int id : entity->mvBuildOnIDs) {
        EntityDefinition* base = config ? config->GetEntityDefinition(id) : nullptr;
        if (!base || mpVillage->GetEntityAvailabilityCount(id) < 1) continue;
        if (mpVillage->GetEntityQuantity(id) < owned + 1) {
            mbBaseBuildingsMet = false;
            missing.push_back(Text(base->msName));
        }
        break;
    }
    engine::Director* director = engine::Director::getInstance();
    // The spot is checked only while the village scene is running; in another scene it counts as
    // available.
    if (auto* village = dynamic_cast<VillageScene*>(director ? director->getRunningScene() : nullptr)) {
        if (EntityDefinition* needed = village->GetSomeEntityNeededToUnlockSpotForEntity(entity)) {
            mbSlotAvailable = false;
            missing.push_back(Text(needed->msName));
        }
    }

    const bool allMet =
        mbLevelMet && mbBuildingsMet && mbCollectionsMet && mbBaseBuildingsMet && mbInfluenceMet && mbSlotAvailable;
    if (!allMet) {
        // The separators become part of the names, so the measured widths include them. Writing
        // the test as i + 1 keeps an empty list from wrapping around.
        for (size_t i = 0; i + 1 < missing.size(); ++i) missing[i] += ", ";
        mpCaption = ShopCellParts::CreateRequirementLabel(Text("SH_REQUIRED"), kCaptionColor, 0);
        if (mpCaption) {
            mpCaption->setPosition(kRequirementsX, kRequirementsY);
            addChild(mpCaption, 3);
        }
        const float captionWidth = mpCaption ? mpCaption->getContentSize().width : 0.f;
        const float firstWidth = kRequirementsWidth - captionWidth;
        std::string first;
        size_t fitting = 0;
        // Adds whole names until the next one would pass the width left beside the caption. With
        // 200 left and texts of about 80, 70 and 60, the first two fit at 150 and the third goes
        // to the next line. The first misfit ends the loop, so the order holds even if a later
        // name is shorter.
        while (fitting < missing.size() && MeasuredWidth(first + missing[fitting]) <= firstWidth)
            first += missing[fitting++];
        mpFirstLine = ShopCellParts::CreateRequirementLabel(first, kMissingColor, static_cast<int>(firstWidth));
        if (mpFirstLine) {
            mpFirstLine->setPosition(captionWidth + kRequirementsX, kRequirementsY);
            addChild(mpFirstLine, 3);
        }
        if (fitting < missing.size()) {
            std::string rest;
            for (size_t i = fitting; i < missing.size(); ++i) rest += missing[i];
            mpOverflowLine =
                ShopCellParts::CreateRequirementLabel(rest, kMissingColor, static_cast<int>(kRequirementsWidth));
            if (mpOverflowLine) {
                // Nothing may fit beside the caption; the empty first line still takes the caption's line.
                const float firstHeight = std::max(mpFirstLine ? mpFirstLine->getContentSize().height : 0.f,
                                                   mpCaption ? mpCaption->getContentSize().height : 0.f);
                mpOverflowLine->setPosition(kRequirementsX, kRequirementsY - firstHeight);
                addChild(mpOverflowLine, 4);
            }
        }
    }
    if (!mbInfluenceMet) {
        const int threshold = static_cast<int>(entity->mfRequiredInfluence);
        // When influence alone is missing the list is empty, and the number follows the caption
        // without a comma.
        const std::string text = missing.empty() ? std::to_string(threshold) : ", " + std::to_string(threshold);
        engine::Label* label = ShopCellParts::CreateRequirementLabel(text, kMissingColor, 0);
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("gui_influence_02.png");
        // Picks the last label that holds text: the overflow line, else a first line that is not
        // empty, else the caption.
        engine::Node* after = mpOverflowLine ? mpOverflowLine
                              : (mpFirstLine && !mpFirstLine->getString().empty())
                                  ? mpFirstLine
                                  : static_cast<engine::Label*>(mpCaption);
        if (label && after) {
            mpInfluenceNode = ShopCellParts::CreateLabelWithIcon(label, icon);
            mpInfluenceNode->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            const Size nodeSize = mpInfluenceNode->getContentSize();
            const Size afterSize = after->getContentSize();
            // The sum takes the label's position as its top left corner and the mark's as its
            // centre. After a label at 100, 80 that measures 60 by 20, a mark 40 wide goes to 180,
            // 70.
            mpInfluenceNode->setPosition(after->getPositionX() + afterSize.width + nodeSize.width * 0.5f,
                                         after->getPositionY() - afterSize.height * 0.5f);
            addChild(mpInfluenceNode, 4);
        }
    }

    const int price = entity->GetBuyNowPrice();
    const bool onlyCurrency = entity->CanBeBoughtOnlyForCurrency();
    const bool goldAllowed = profile && profile->IsBuyWithGoldUnlocked();
    bool buyShown = false;
    // At the limit, or before buying with gold is unlocked, there is no buy button. A building
    // sold only for currency is spared just the base test, while other types sold that way need
    // only the level and a spot. A price above 0 is required only if the entity can be had with
    // resources too.
    if (!maxed && goldAllowed) {
        if (entity->meEntityType == kEntityTypeBuilding)
            buyShown = mbLevelMet && mbBuildingsMet && mbCollectionsMet && mbInfluenceMet && mbSlotAvailable &&
                       (onlyCurrency || (price > 0 && mbBaseBuildingsMet));
        else
            buyShown = mbLevelMet && mbSlotAvailable &&
                       (onlyCurrency ||
                        (price > 0 && mbBuildingsMet && mbCollectionsMet && mbBaseBuildingsMet && mbInfluenceMet));
    }
    if (mpBuyButton) mpBuyButton->setVisible(buyShown);

    const bool buildShown = allMet && !maxed && !onlyCurrency;
    if (mpBuildButton) {
        // If only resources are lacking, the build button stays visible but disabled, and the
        // locked marker appears with it.
        mpBuildButton->setEnabled(mbEnoughResources && mbInputEnabled);
        mpBuildButton->setVisible(buildShown);
    }

    if (mpBuyMoreButton && entity->meEntityType == kEntityTypeTool) {
        if (!maxed) {
            mpBuyMoreButton->setVisible(false);
            mpBuyMoreButton->setEnabled(false);
        } else if (profile && profile->EntityAvailabilityMultiplier == 1) {
            mpBuyMoreButton->setVisible(profile->InAppsUnlocked);
            mpBuyMoreButton->setEnabled(profile->InAppsUnlocked);
            PlaceBuyMoreButton();
        }
    }
    if (mpPointerTriangle) mpPointerTriangle->setVisible(buildShown);
    if (mpLockedMarker) mpLockedMarker->setVisible(buildShown && !mbEnoughResources);
}

// Puts the button over the place of the one used last: the buy button after a payment with
// resources by the flag's name, else the build button. Both are hidden once the tool is at its
// limit, so the space is free. Over a buy button whose right edge is 374, a button 100 wide is
// centred at 324.
void VillageEntityInfoNode::PlaceBuyMoreButton() {
    if (!mpBuyMoreButton) return;
    const float width = mpBuyMoreButton->getContentSize().width;
    if (mbToolPaidWithResources && mpBuyButton) {
        // Middle-right on the buy button's middle-right point.
        const float right = mpBuyButton->getPositionX() + mpBuyButton->getContentSize().width * 0.5f;
        mpBuyMoreButton->setPosition(right - width * 0.5f, mpBuyButton->getPositionY());
    } else if (mpBuildButton) {
        const float left = mpBuildButton->getPositionX() - mpBuildButton->getContentSize().width * 0.5f;
        mpBuyMoreButton->setPosition(left + width * 0.5f, mpBuildButton->getPositionY());
    }
}

void VillageEntityInfoNode::SetInputEnabled(bool enabled) {
    // Without this test a second call to enable would create another listener and lose the pointer
    // to the first, which could then no longer be removed.
    if (enabled == mbInputEnabled) return;
    mbInputEnabled = enabled;
    if (enabled) {
        mpTouchListener = ShopCellParts::CreateTouchListener(
            [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); },
            [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); });
        if (mEventDispatcher) mEventDispatcher->addEventListenerWithSceneGraphPriority(mpTouchListener, this);
    } else if (mpTouchListener) {
        if (mEventDispatcher) mEventDispatcher->removeEventListener(mpTouchListener);
        // Gives up this pane's reference; clearing the field afterwards keeps the destructor from
        // releasing it a second time.
        mpTouchListener->release();
        mpTouchListener = nullptr;
    }
    // The shop builds with resources on the build button's word alone, so input coming back keeps
    // the button off while the village lacks what it costs.
    if (mpBuildButton) mpBuildButton->setEnabled(enabled && mbEnoughResources);
    // Unlike the build button, this one does not depend on the village's resources.
    if (mpBuyButton) mpBuyButton->setEnabled(enabled);
}

void VillageEntityInfoNode::SuggestBuying() { SuggestBuying(this); }

// Points the finger at the build button if that is visible, else at the buy button. The finger
// becomes the button's child, so it moves with it and goes when RefreshElements replaces the buy
// button.
void VillageEntityInfoNode::SuggestBuying(InfoNode* pane) {
    if (!pane) return;
    SRButton* target =
        pane->GetBuildButton() && pane->GetBuildButton()->isVisible() ? pane->GetBuildButton() : pane->GetBuyButton();
    if (!target) return;
    FingerPointer* finger = FingerPointer::create(kFingerRotation, FingerPointer::kAnimationTap);
    if (!finger) return;
    const Size size = target->getContentSize();
    finger->setPosition(size.width * 0.5f, size.height * 0.5f);
    // Starts out transparent so that the fade over 0.3 seconds has something to bring in.
    finger->setOpacity(0);
    target->addChild(finger, 1, kFingerTag);
    finger->runAction(engine::EaseSineInOut::create(engine::FadeIn::create(0.3f)));
}

void VillageEntityInfoNode::onBuildClicked() {
    // The pointer leaves whichever button it pointed at.
    for (SRButton* button : {mpBuildButton, mpBuyButton})
        if (button) button->removeChildByTag(kFingerTag);
    // The callback is the last step, so nothing here touches the pane after it has run.
    if (mBuildCallback) mBuildCallback();
}

void VillageEntityInfoNode::onBuyClicked() {
    for (SRButton* button : {mpBuildButton, mpBuyButton})
        if (button) button->removeChildByTag(kFingerTag);
    if (mBuyCallback) mBuyCallback();
}

void VillageEntityInfoNode::onBuyMoreIAP() {
    Config* config = Config::GetInstance();
    const InAppDefinition* offer = config ? config->GetInAppsDefinition(kBuyMoreOffer) : nullptr;
    // An offer that is unknown or not active is replaced by the fallback, so the event carries a
    // usable id either way.
    const int id = offer && offer->GetActive() ? kBuyMoreOffer : kBuyMoreFallbackOffer;
    sendEvent(new VRNEventBuyMoreButtonPressed(id, "tool shop"));
}

// Returns true only after a bubble was passed to ShowBubble, which onTouchEnded later takes down.
// Tiles hidden behind the message are skipped, so they do not react.
bool VillageEntityInfoNode::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const Vec2 point = touch->getLocation();
    for (engine::Node* node : mvPriceNodes) {
        if (!node->isVisible() || !ShopCellParts::WorldBox(node).containsPoint(point)) continue;
        auto* resource = static_cast<ResourceDefinition*>(node->getUserData());
        if (!resource) return false;
        if (resource->miResourceID == VillageDefinition::kResourceInfluence) {
            Profile* profile = Profile::GetInstance();
            // Village 1 has its own text, which wins over the others. Elsewhere the text depends
            // on gifts being unlocked and a social service being supported; if either is missing,
            // the default stays.
            std::string key = "no_influence_t2";
            if (mpVillage && mpVillage->GetVillageID() == 1)
                key = "no_influence_t1";
            else if (profile && profile->IsReceivingGiftsUnlocked() && SocialManager::IsAnySocialSupported())
                key = "no_influence_t";
            EntityBubble* bubble = EntityBubble::create(Text("no_influence_h1"), Text(key), false);
            if (!bubble) return false;
            bubble->setAnchorPoint(Vec2(0.5f, 0.f));
            bubble->setPosition(point);
            ShowBubble(bubble);
            bubble->fadeIn();
            return true;
        }
        engine::Node* bubble = ShopCellParts::CreateTileBubble(resource, mpVillage, point);
        if (!bubble) return false;
        ShowBubble(bubble);
        return true;
    }
    return false;
}

void VillageEntityInfoNode::onTouchEnded(engine::Touch*, engine::Event*) { RemoveBubble(); }

void VillageEntityInfoNode::ShowBubble(engine::Node* bubble) {
    // One bubble at a time: the old one goes first, since its pointer is about to be replaced.
    RemoveBubble();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    mpBubble = bubble;
    // The pane keeps its own reference, so mpBubble stays valid even if the scene drops its
    // children before RemoveBubble runs.
    mpBubble->retain();
    scene->addChild(mpBubble, kBubbleZOrder);
}

// Does nothing without a bubble, so the destructor, ShowBubble and onTouchEnded can call it
// without checking first.
void VillageEntityInfoNode::RemoveBubble() {
    if (!mpBubble) return;
    mpBubble->removeFromParentAndCleanup(true);
    mpBubble->release();
    mpBubble = nullptr;
}
