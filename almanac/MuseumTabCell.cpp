/*
 * Builds one row of the museum, from the player's profile or from a friend's record, and pays out
 * the reward of a finished collection. Both init overloads first settle the flags for the reward,
 * the completion and the found items, and initLayout then draws from those flags, so they must be
 * set before it runs. A row is not redrawn after that: a claim marks the profile, grants the
 * reward, saves and sends the refresh event, and new rows read the changed profile. A tile reward
 * goes through the discovery popup, which does the unlocking itself.
 */
#include "almanac/MuseumTabCell.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "almanac/PuzzleDiscoveryPopup.h"
#include "challenges/CollectionDefinition.h"
#include "core/effects/CustomShaderManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/CurrencyType.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "menus/TopBar.h"
#include "online/ServerKingdomData.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"
#include "ui/SRButton.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/PopupFrame.h"

namespace {
constexpr const char* kTag = "MuseumTabCell";
// Less than the museum's row height of 174: a centred panel leaves 12 above and below, room for
// the ornament that sits across its top edge.
constexpr float kPanelHeight = 150.f;
constexpr float kItemGap = 10.f;
constexpr float kRewardHeight = 46.f;
// Half of kRewardHeight; the two must change together or the amount and icon leave the middle of
// the node.
constexpr float kRewardMiddle = 23.f;
constexpr float kIconGap = 4.f;
const engine::Color3B kTextColour(97, 62, 34);
const engine::Color3B kSilhouetteColour(195, 171, 140);
const engine::Color3B kWhite(255, 255, 255);

// Null for a mode without an icon. initLayout stops there, so such a row keeps its panel and
// ornament but gets no name, reward or items.
const char* ModeIcon(BoardMode mode) {
    switch (mode) {
        case kBoardModeField:
            return "gui_museum_icon_farm.png";
        case kBoardModeMine:
            return "gui_museum_icon_mine.png";
        case kBoardModeSea:
            return "gui_museum_icon_sea.png";
        default:
            return nullptr;
    }
}

void SendRefresh() {
    if (VRNEventManager* bus = VRNEventManager::Manager())
        bus->SendEvent(new VRNEvent("Refresh museum screen", kVRNEventRefreshMuseum));
}
}  // namespace

MuseumTabCell* MuseumTabCell::create(ITableCellDestructionListener* listener, CollectionDefinition* collection,
                                     const engine::Size& size) {
    auto* cell = new MuseumTabCell(listener);
    if (!cell->init(collection, size)) {
        // The listener is detached before the delete, so that dropping a cell nobody received does
        // not involve it.
        cell->ClearDestructionListener();
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

MuseumTabCell* MuseumTabCell::create(ITableCellDestructionListener* listener, const ServerCollectionData* entry,
                                     const engine::Size& size) {
    auto* cell = new MuseumTabCell(listener);
    if (!cell->init(entry, size)) {
        cell->ClearDestructionListener();
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// Without a profile the flags keep their false defaults, and the row is drawn as an open
// collection with silhouettes. A picture missing during the layout does not fail the init; the row
// just shows less.
bool MuseumTabCell::init(CollectionDefinition* collection, const engine::Size& size) {
    if (!collection || !engine::Node::init()) return false;
    mpCollection = collection;
    if (const Profile* profile = Profile::GetInstance()) {
        // Two flags for one fact, because they part later: mbRewardTaken guards the claim and
        // changes with it, while mbTakenLook keeps the state the row was drawn in.
        mbRewardTaken = mbTakenLook = profile->IsCollectionRewardTaken(collection->miID);
        mbCompleted = profile->IsCollectionComplete(collection->miID);
        // mbItemFound has five slots, so a collection with more pictures is cut to five here;
        // IsItemFound answers false for the rest.
        const int items = std::min<int>(5, static_cast<int>(collection->mvItemPictures.size()));
        for (int i = 0; i < items; ++i) mbItemFound[i] = profile->IsCollectionItemFound(collection->miID, i);
    }
    initLayout(size);
    return true;
}

// The record holds just an id and the found items, so names and pictures come from the config's
// definition. The entry is kept by pointer and has to outlive the cell.
bool MuseumTabCell::init(const ServerCollectionData* entry, const engine::Size& size) {
    const Config* config = Config::GetInstance();
    if (!entry || !config) return false;
    mpCollection = config->GetCollectionDefinition(entry->CollectionID);
    if (!mpCollection || !engine::Node::init()) return false;
    mpFriendCollection = entry;
    // Set whatever the friend has claimed: it makes initLayout skip the reward and
    // ClaimRewardCallback return at once. mbTakenLook and mbCompleted stay false, so a friend's
    // row wears the plain panel even when he has found everything.
    mbRewardTaken = true;
    const size_t items = std::min<size_t>(5, entry->Items.size());
    // A nonzero entry counts as found; items beyond the end of the friend's list stay not found.
    for (size_t i = 0; i < items; ++i) mbItemFound[i] = entry->Items[i] != 0;
    initLayout(size);
    return true;
}

// Needs mpCollection and the flags in place. The taken look is tested before completion, because a
// claimed collection is normally complete as well.
void MuseumTabCell::initLayout(const engine::Size& size) {
    setContentSize(size);
    const float width = size.width;
    const char* ornamentFrame = "gui_museum_ornament_01.png";
    SRScale9Node* panel = nullptr;
    if (mbTakenLook) {
        panel = SRScale9Node::create("tile_border_13.png", "tile_border_14.png", "tile_border_15.png",
                                     engine::Size(width, kPanelHeight));
        ornamentFrame = "gui_museum_ornament_02.png";
    } else if (mbCompleted) {
        panel = SRScale9Node::create("tile_border_07.png", "tile_border_08.png", "tile_border_09.png",
                                     engine::Size(width, kPanelHeight));
        ornamentFrame = "gui_museum_ornament_02.png";
    } else {
        panel = SRScale9Node::create("tile_border_05.png", "tile_border_06.png", "", engine::Size(width, kPanelHeight));
    }
    if (!panel) return;
    mpPanel = panel;
    const engine::Size panelSize = panel->getContentSize();
    panel->setAnchorPoint(0.5f, 0.5f);
    panel->setPosition(size.width / 2.f, size.height / 2.f);
    // Drawn behind the reward and the claim menu, which are added to the cell itself at the
    // default order and not to the panel.
    addChild(panel, -2);
    engine::Sprite* ornament = engine::Sprite::createWithSpriteFrameName(ornamentFrame);
    if (ornament) {
        ornament->setPosition(panelSize.width / 2.f, panelSize.height);
        panel->addChild(ornament);
        char chest[40];
        // The zero is part of the format, so level 3 asks for gui_museum_chest_03.png. A level
        // without a picture leaves the ornament empty.
        std::snprintf(chest, sizeof(chest), "gui_museum_chest_0%i.png", mpCollection->miChestLevel);
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(chest)) {
            const engine::Size o = ornament->getContentSize();
            sprite->setPosition(o.width / 2.f, o.height / 2.f);
            ornament->addChild(sprite);
        }
    }
    const char* iconFrame = ModeIcon(mpCollection->meBoardMode);
    engine::Sprite* icon = iconFrame ? engine::Sprite::createWithSpriteFrameName(iconFrame) : nullptr;
    if (!icon) return;
    const engine::Size iconSize = icon->getContentSize();
    // Puts the icon's left edge at 2.5% of the panel's width and its top edge at 95% of the
    // height: on a 440 by 150 panel, 11 from the left and 7.5 below the top. The name and the
    // reward take their height from this point.
    const engine::Vec2 iconAt(0.025f * panelSize.width + iconSize.width / 2.f,
                              0.95f * panelSize.height - iconSize.height / 2.f);
    icon->setPosition(iconAt);
    panel->addChild(icon);

    if (engine::Label* name = popupframe::CreateText(popupframe::Text(mpCollection->msName), kFontConfigBold24,
                                                     engine::TextHAlignment::LEFT, kTextColour)) {
        name->setAnchorPoint(0.f, 0.5f);
        // Measured from the icon's centre: half its width reaches the edge and the other tenth is
        // the gap before the name.
        name->setPosition(iconAt.x + 0.6f * iconSize.width * icon->getScaleX(), iconAt.y);
        panel->addChild(name);
    }

    if (!mbRewardTaken) {
        if (mbCompleted) {
            // Two separate nodes, since the button shows one per state and a node can have only
            // one parent.
            engine::Node* normal = CreateRewardNode(true);
            engine::Node* pressed = CreateRewardNode(true);
            // A quarter of the reward's height, 11.5 for a node of 46. The unclaimed reward below
            // is raised by the same share, so both stand level.
            const float rise = normal ? normal->getContentSize().height / 4.f : 0.f;
            SRButton* button = normal && pressed
                                   ? SRButton::create(
                                         kButtonBGColor2, normal, pressed,
                                         [this](engine::Ref* sender) { ClaimRewardCallback(sender); }, 0.f)
                                   : nullptr;
            if (button) {
                button->setAnchorPoint(1.f, 0.5f);
                mpClaimMenu = engine::Menu::create();
                mpClaimMenu->addChild(button);
                mpClaimMenu->setAnchorPoint(1.f, 0.5f);
                mpClaimMenu->setPosition(1.02f * panelSize.width, iconAt.y + rise);
                button->setPosition(0.f, 0.f);
                addChild(mpClaimMenu);
            }
        } else if (engine::Node* reward = CreateRewardNode(false)) {
            reward->setAnchorPoint(1.f, 0.5f);
            reward->setPosition(0.98f * panelSize.width, iconAt.y + reward->getContentSize().height / 4.f);
            addChild(reward);
        }
    }

    engine::Node* items = engine::Node::create();
    const bool layered = mpCollection->mbStackedItems;
    float x = 0.f, previousWidth = 0.f, containerWidth = 0.f, containerHeight = 0.f;
    engine::GLProgramState* shape = nullptr;
    for (size_t i = 0; i < mpCollection->mvItemPictures.size(); ++i) {
        engine::Sprite* item = engine::Sprite::createWithSpriteFrameName(mpCollection->mvItemPictures[i]);
        // A missing picture takes no space, but i still advances, so the found flags and z orders
        // of the later items stay matched.
        if (!item) continue;
        const engine::Size itemSize = item->getContentSize();
        item->setAnchorPoint(0.5f, 0.f);
        // Layered items all start at the same left edge, drawn over one another by their z orders,
        // so x does not accumulate.
        if (layered) {
            x = itemSize.width / 2.f;
            containerWidth = itemSize.width + kItemGap;
        } else {
            // Tests the width so far and not the index, so the first picture that loads starts at
            // the left edge even when earlier ones were missing. Widths of 60 and 40 give centres
            // at 30 and 90: 30 + 30 + 20 + the gap of 10.
            x = containerWidth == 0.f ? itemSize.width / 2.f
                                      : x + previousWidth / 2.f + itemSize.width / 2.f + kItemGap;
            containerWidth += itemSize.width + kItemGap;
        }
        previousWidth = itemSize.width;
        containerHeight = std::max(containerHeight, itemSize.height);
        item->setPosition(x, 0.f);
        const int z = i < mpCollection->mvItemZOrders.size() ? mpCollection->mvItemZOrders[i] : 0;
        if (!IsItemFound(static_cast<int>(i))) {
            // Looked up at the first silhouette and shared by the others in the row. Without the
            // program the item is merely tinted.
            if (!shape) shape = engine::GLProgramState::getOrCreateWithGLProgramName(CustomShaderManager::SHAPE_SHADER);
            if (shape) item->setGLProgramState(shape);
            item->setColor(kSilhouetteColour);
        }
        items->addChild(item, z);
    }
    items->setAnchorPoint(0.5f, 0.5f);
    // Takes off the gap counted after the last item: 60 and 40 add up to 120 with gaps, and the
    // row is 110 wide. With no items the sum would be -10, hence the floor at zero.
    items->setContentSize(engine::Size(std::max(0.f, containerWidth - kItemGap), containerHeight));
    items->setPosition(panelSize.width / 2.f, 0.4f * panelSize.height);
    panel->addChild(items);
    mpItems = items;
}

// Returns a new node on every call, so the button can ask for two. The amount stands at the left
// and the icon after it; a reward type not listed here gives an empty text and no icon.
engine::Node* MuseumTabCell::CreateRewardNode(bool onButton) const {
    if (!mpCollection) return nullptr;
    engine::Node* node = engine::Node::create();
    // Cuts the fraction as the claim does for currency, so 2.5 shows as +2 and pays 2. The
    // experience bonus is a fraction itself and reads the uncut value.
    const int count = static_cast<int>(mpCollection->getRewardCount());
    char text[32] = "";
    std::string iconFrame;
    switch (mpCollection->meRewardType) {
        case kRewardCurrency:
            std::snprintf(text, sizeof(text), "+%i", count);
            iconFrame = SRButton::GetIconForCurrency(static_cast<CurrencyType>(mpCollection->miRewardID));
            break;
        case kRewardExperienceBonus:
            // A fraction read as 0.29 is stored a hair below it: the cut must not show 28.
            std::snprintf(text, sizeof(text), "+%i%%",
                          static_cast<int>(static_cast<double>(mpCollection->getRewardCount()) * 100.0 + 1e-3));
            iconFrame = "gui_exp_bonus_01.png";
            break;
        case kRewardPuzzle:
            std::snprintf(text, sizeof(text), "%i", count);
            iconFrame = "gui_package_01.png";
            break;
        default:
            break;
    }
    float width = 0.f;
    if (engine::Label* label = popupframe::CreateText(text, kFontConfigBold24, engine::TextHAlignment::LEFT,
                                                      onButton ? kWhite : kTextColour)) {
        label->setAnchorPoint(0.f, 0.5f);
        label->setPosition(0.f, kRewardMiddle);
        node->addChild(label);
        width = label->getContentSize().width;
    }
    const float labelWidth = width;
    // With a label 30 wide the icon starts at 34; an icon 40 wide brings the node to 78, a gap
    // after the icon included. Without an icon the width stays 34.
    width += kIconGap;
    if (engine::Sprite* icon = iconFrame.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(iconFrame)) {
        icon->setAnchorPoint(0.f, 0.5f);
        icon->setPosition(labelWidth + kIconGap, kRewardMiddle);
        node->addChild(icon);
        width += icon->getContentSize().width + kIconGap;
    }
    node->setContentSize(engine::Size(width, kRewardHeight));
    node->setAnchorPoint(0.5f, 0.5f);
    return node;
}

void MuseumTabCell::ClaimRewardCallback(engine::Ref*) {
    Profile* profile = Profile::GetInstance();
    // mbRewardTaken stops a second tap on a button that is still on screen, and any claim on a
    // friend's row.
    if (!profile || !mpCollection || mbRewardTaken) return;
    const int id = mpCollection->miID;
    const int rewardId = mpCollection->miRewardID;
    const float count = mpCollection->getRewardCount();
    PuzzleDefinition* tile = nullptr;
    if (mpCollection->meRewardType == kRewardPuzzle) {
        // Marking the reward taken first would lose it with a tile the data lacks.
        const Config* config = Config::GetInstance();
        tile = config ? config->GetGlobalPuzzleDefinition(rewardId) : nullptr;
        if (!tile) {
            engine::log(kTag, engine::LogLevel::Warning, "collection %d rewards tile %d, which is not in the data", id,
                        rewardId);
            return;
        }
    }
    // The event below rebuilds the rows: this cell may go with them.
    engine::RefPtr<MuseumTabCell> self(this);
    // Marked before granting, so a call that comes back here during the grant finds it done. The
    // mark also has to precede the refresh, because the rebuilt rows read it from the profile.
    mbRewardTaken = true;
    profile->SetCollectionRewardTaken(id, true);
    switch (mpCollection->meRewardType) {
        case kRewardPuzzle: {
            // Nothing is unlocked on this path yet: the popup adds the tile to the profile on the
            // player's tap, or in its destructor if it goes before that.
            auto* request = new PuzzleDiscoveryPopupData(tile, kPuzzleDiscoveryPopupModeGiven, 0, "Museum");
            if (SRScene* scene = SRScene::GetRunningSRScene()) {
                scene->TryToAddPopup(kSRPopupTypePuzzleDiscovery, request, true);
            } else {
                // With no scene to show the popup, the tile is unlocked directly, and the request,
                // which nobody took over, is deleted here.
                PuzzleDiscoveryPopup::UnlockUnshownTile(tile, kPuzzleDiscoveryPopupModeGiven,
                                                        "no scene showed its popup");
                delete request;
            }
            break;
        }
        case kRewardExperienceBonus:
            // Passed on as the fraction it is, 0.29 for a bonus shown as +29%.
            profile->IncreaseExpBonus(count);
            break;
        case kRewardCurrency: {
            const int whole = static_cast<int>(count);
            const auto currency = static_cast<CurrencyType>(rewardId);
            profile->IncreaseCurrencyBy(rewardId, whole, "Collectible reward");
            if (TopBar::spInstance) TopBar::spInstance->UpdatePartForCurrency(currency, true);
            if (Fuseboxx::IsSupported()) {
                if (Fuseboxx* analytics = Fuseboxx::GetInstance()) {
                    // One amount per source, zero except for the completed collection, so the
                    // event credits the whole gain to it.
                    int amounts[FuseboxxCurrencyGainedData::kSourceCount] = {};
                    amounts[FuseboxxCurrencyGainedData::kCollectionCompletedSource] = whole;
                    analytics->SendFuseboxxEvent(new FuseboxxEventCurrencyGained(
                        FuseboxxHelper::ConvertCurrencyTypeToString(currency), amounts));
                }
            }
            break;
        }
        default:
            break;
    }
    // One save after the switch covers the mark together with a bonus or currency granted above.
    profile->SaveProfile();
    SendRefresh();
}
