/*
 * Runs the popup where a player gathers moves for a mine and then leaves for its board. Moves come
 * from coins and, when the ruleset uses village resources, from food; runes raise the tier. Until
 * entering, all of this is provisional: coins and runes are held in the profile and the food left
 * is counted in mmAvailableFood, while the village's stock stays untouched. GoToMineCallback
 * commits everything in one go, and ReleaseHolds serves the other ways out. Reset throws the
 * content away and runs init again, so init must be able to build the popup more than once.
 */
#include "modes/entry/EnterMinePopup.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "board/GameRuleset.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/MineData.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "modes/entry/BoardEntry.h"
#include "modes/entry/MineMovesBar.h"
#include "notifications/TutorialManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"
#include "ui/FingerPointer.h"
#include "ui/GUINodes.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRLongPressMenuItemSprite.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "village/definition/VillageDefinition.h"

namespace {
constexpr int kFoodSound = 87;
const engine::Color3B kBarColor(99, 63, 39);
const engine::Color3B kTextColor(97, 62, 34);

// Falls back to the key itself when there is no localisation manager, so a button still gets a
// caption.
std::string Text(const std::string& key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

// 32 characters hold any int: the longest, -2147483648, takes 11 and the terminator.
std::string Number(int value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%i", value);
    return text;
}

// True for village states 3 and 4, false for a null village. The result goes into the two
// analytics events and steers nothing in the popup.
bool IsClosedVillage(const VillageDefinition* village) {
    return village && (village->GetVillageState() == 3 || village->GetVillageState() == 4);
}
}  // namespace

EnterMinePopup::EnterMinePopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeEnterMine) {
    registerListener(this, kVRNEventPopupWillHide);
}

// Covers the ends that bypass CloseCallback, such as the scene being replaced. After entering, the
// holds have been charged, so they are left alone here.
EnterMinePopup::~EnterMinePopup() {
    if (!mbEntered) ReleaseHolds();
}

// A popup that fails init is deleted directly because it has not been handed to the autorelease
// pool yet. A successful one is autoreleased, so the caller must add it to a parent or retain it
// to keep it.
EnterMinePopup* EnterMinePopup::create(SRScene* scene, VillageDefinition* village) {
    auto* popup = new EnterMinePopup(scene);
    if (!popup->init(village)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The ruleset's mine data wins over the village's own. Price lookup and entering both go through
// here, so the price is read from the same object that receives the entry moves.
MineData* EnterMinePopup::GetMineData() const {
    if (!mpVillage) return nullptr;
    if (GameRuleset* ruleset = mpVillage->GetGameRuleset(); ruleset && ruleset->mpMineData) return ruleset->mpMineData;
    return mpVillage->GetMineData();
}

// A negative configured price counts as 0, and so does missing mine data, which makes the moves
// free rather than paying the player.
int EnterMinePopup::GetTenMovesPrice() const {
    const MineData* mine = GetMineData();
    return mine ? std::max(0, mine->miEnterPrice) : 0;
}

// Decides between the two layouts in init and, on entering, whether food counts are written back
// to the village. A missing village or ruleset means no food.
bool EnterMinePopup::HasFood() const {
    const GameRuleset* ruleset = mpVillage ? mpVillage->GetGameRuleset() : nullptr;
    return ruleset && ruleset->mbVillageResources;
}

// Builds the small strip with a number and a shovel, used under the coin button and under food
// items. It is laid out from the right: the icon ends 6 units before the edge and the label,
// anchored at its right end, stops 5 units before the icon, so longer numbers grow to the left.
// Without the icon the label starts from the same 6 unit margin. The caller owns placing it and
// must accept null.
engine::Node* EnterMinePopup::CreateWhiteBar(int value) const {
    SRScaleBar* bar = SRScaleBar::create("counter_bg_03.png", "counter_bg_04.png", 62.f);
    if (!bar) return nullptr;
    const engine::Size size = bar->getContentSize();
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("shovel_icon.png");
    float left = size.width - 6.f;
    if (icon) {
        const float w = icon->getContentSize().width;
        icon->setPosition(size.width - w / 2.f - 6.f, size.height / 2.f);
        icon->setColor(kBarColor);
        bar->addChild(icon, 1);
        left = icon->getPositionX() - w / 2.f;
    }
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (engine::Label* label = texts ? texts->CreateLabel(Number(value), kFontConfigBold24) : nullptr) {
        label->setColor(kBarColor);
        label->setAnchorPoint(1.f, 0.5f);
        label->setPosition(left - 5.f, size.height / 2.f);
        bar->addChild(label, 1);
    }
    return bar;
}

// Besides building the content, this sets miTierChangePrice, the amount ChangeTierCallback charges
// next, so price shown and price taken stay equal. Callers invoke it twice because the button's
// two states need separate nodes: a node can have one parent. The second call computes the same
// price again.
engine::Node* EnterMinePopup::PrepareChangeButtonContent() {
    const int tier = mpMovesBar ? mpMovesBar->GetChosenTier() : 0;
    const GameRuleset* ruleset = mpVillage ? mpVillage->GetGameRuleset() : nullptr;
    // The cost grows with the chosen tier: with a base cost of 4, tier 0 asks 4 runes, tier 1 asks
    // 8 and tier 2 asks 12. No ruleset gives 0.
    miTierChangePrice = (ruleset ? ruleset->GetChangeTierCost() : 0) * (tier + 1);
    engine::Node* node = engine::Node::create();
    // The sprite names the tier being bought, counted from 1: at chosen tier 0 the file is
    // progress_bar_resource_02.png.
    engine::Sprite* tierSprite =
        engine::Sprite::createWithSpriteFrameName("progress_bar_resource_0" + std::to_string(tier + 2) + ".png");
    engine::Sprite* rune = engine::Sprite::createWithSpriteFrameName("gui_rune_02.png");
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* price = texts ? texts->CreateLabel(Number(miTierChangePrice), kFontConfigBold30) : nullptr;
    if (price) price->enableShadow(SRButton::GetShadowColorForCurrency(kCurrencyRunes), engine::Size(2.f, -2.f));
    // The initial 10 pays for the two gaps of 5 between three parts. Widths of 40, 30 and 20 give
    // a node 100 wide, with the parts at x 0, 45 and 80.
    float width = 10.f, height = 0.f;
    for (engine::Node* part : std::initializer_list<engine::Node*>{tierSprite, price, rune}) {
        if (!part) continue;
        width += part->getContentSize().width;
        height = std::max(height, part->getContentSize().height);
    }
    node->setContentSize(engine::Size(width, height));
    float x = 0.f;
    for (engine::Node* part : std::initializer_list<engine::Node*>{tierSprite, price, rune}) {
        if (!part) continue;
        part->setAnchorPoint(0.f, 0.5f);
        part->setPosition(x, height / 2.f);
        node->addChild(part);
        x += part->getContentSize().width + 5.f;
    }
    return node;
}

// Builds the whole content for the given village. Order matters: the food counts are filled before
// the food buttons read them, and the moves bar exists before the enter and tier buttons, whose
// state and price come from it. It expects the members to be empty, which holds for a new popup
// and after Reset.
bool EnterMinePopup::init(VillageDefinition* village) {
    if (!SRPopup::init()) return false;
    mpVillage = village;
    const bool food = HasFood();
    const engine::Size size = food ? engine::Size(678.f, 521.f) : engine::Size(593.f, 303.f);
    SRScale9Node* frame = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", size);
    if (frame) addChild(frame, -5);
    setContentSize(size);
    mpButtonMenu = BoardEntry::AddButtonMenu(this, 1, [this] { CloseCallback(nullptr); });
    Profile* profile = Profile::GetInstance();
    LocalisationManager* texts = LocalisationManager::GetInstance();

    if (food) {
        const engine::Size panel(654.f, 330.f);
        mpFoodPanel = BoardEntry::AddInnerPanel(this, panel, engine::Vec2(size.width / 2.f - 327.f, 106.f));
        if (mpFoodPanel) {
            // The food kinds: the resources of the groups' active tiles that feed the mine.
            const std::vector<ResourceDefinition*> kinds =
                BoardEntry::ActiveTileResources([](const ResourceDefinition* r) { return r->miMineValue > 0; });
            for (const ResourceDefinition* resource : kinds)
                mmAvailableFood[resource->miResourceID] =
                    village ? village->GetResourceQuantity(resource->miResourceID) : 0;
            // The menu sits at the panel's origin, so item positions are also panel positions.
            // PlaceWhiteBar relies on that: it adds bars to the panel using the item's
            // coordinates.
            mpFoodMenu = engine::Menu::create();
            mpFoodMenu->setAnchorPoint(0.f, 0.f);
            mpFoodMenu->setPosition(0.f, 0.f);
            mpFoodPanel->addChild(mpFoodMenu, 2);
            const float panelHeight = mpFoodPanel->getContentSize().height;
            for (size_t k = 0; k < kinds.size(); ++k) {
                ResourceDefinition* resource = kinds[k];
                const int n = GetPossibleResourceCount(resource->miResourceID);
                auto feed = [this](engine::Ref* sender) { BuyMineMovesCallback(sender); };
                SRLongPressMenuItemSprite* item = GUINodes::CreateResourceMenuItemLongPress(
                    resource, n, {}, feed, feed, engine::Size(kFoodSize, kFoodSize), false, n < 1, false);
                if (!item) continue;
                // Kinds the village has none of still get a button, greyed and disabled, so the
                // grid keeps its places.
                if (n < 1) item->setEnabled(false);
                const engine::Size own = item->getContentSize();
                // Items fill row by row, rows going down. With 5 columns, for example, k = 7 would
                // land in column 2 of row 1, both counted from 0.
                const int c = static_cast<int>(k) % kFoodColumns, r = static_cast<int>(k) / kFoodColumns;
                item->setPosition(18.f + kFoodSpacing * c + own.width / 2.f,
                                  (panelHeight - 140.f) - kFoodSpacing * r + own.height / 2.f);
                // The resource id is the item's tag. BuyMineMovesCallback, UpdateResourceButton
                // and the finger code find the resource through it, so it must not be changed
                // while the button is live.
                mpFoodMenu->addChild(item, 0, resource->miResourceID);
                mvFoodButtons.push_back(item);
                if (n > 0 && profile && profile->IsResourceUnlocked(resource->miResourceID))
                    PlaceWhiteBar(item, resource);
            }
        }
    } else if (SRGUIBackground* panel = SRGUIBackground::create(engine::Size(570.f, 122.f), false)) {
        panel->setPosition((size.width - 570.f) / 2.f + 3.f, 94.f);
        addChild(panel, 0);
        if (engine::Label* label = texts ? texts->CreateLabel(Text("mine_entry2_t"), kFontConfigRegular20,
                                                              engine::TextHAlignment::LEFT, 530)
                                         : nullptr) {
            label->setColor(kTextColor);
            label->setAnchorPoint(0.f, 0.f);
            // The label is anchored at its lower left corner, so its wrapped height is subtracted
            // to keep the top 17 units below the panel's top, however many lines a translation
            // needs.
            label->setPosition(21.f, panel->getContentSize().height - label->getContentSize().height - 17.f);
            panel->addChild(label, 1);
        }
    }

    if (SRGUIBackground* barPanel = SRGUIBackground::create(engine::Size(food ? 654.f : 570.f, 70.f), false)) {
        barPanel->setPosition(14.f, size.height - 81.f);
        addChild(barPanel, 1);
        mpMovesBar = MineMovesBar::create(village ? village->GetGameRuleset() : nullptr, food ? 613.f : 529.f);
        if (mpMovesBar) {
            mpMovesBar->setPosition(16.f, 23.f);
            barPanel->addChild(mpMovesBar, 1);
        }
    }

    mpTenMovesButton = SRButton::create(
        kButtonBGColor3, "gui_coins_02.png", Number(GetTenMovesPrice()).c_str(),
        [this](engine::Ref* sender) { Add10MovesCallback(sender); }, 145.f);
    // The other two buttons and the white bar are placed relative to this one, so without it the
    // popup cannot be built and init fails.
    if (!mpTenMovesButton) return false;
    mpTenMovesButton->setPosition(size.width / 2.f, 62.f);
    mpButtonMenu->addChild(mpTenMovesButton);
    const engine::Size ten = mpTenMovesButton->getContentSize();
    if (engine::Node* bar = CreateWhiteBar(kMovesToEnter)) {
        bar->setAnchorPoint(0.5f, 0.5f);
        bar->setPosition(mpTenMovesButton->getPositionX(), mpTenMovesButton->getPositionY() - ten.height / 2.f);
        addChild(bar, mpButtonMenu->getLocalZOrder() + 1);
    }

    mpEnterButton = SRButton::create(
        kButtonBGColor2, "", Text("GO_TO_MINE").c_str(), [this](engine::Ref* sender) { GoToMineCallback(sender); },
        197.f);
    if (mpEnterButton) {
        mpEnterButton->setPosition(
            mpTenMovesButton->getPositionX() + ten.width / 2.f + 18.f + mpEnterButton->getContentSize().width / 2.f,
            mpTenMovesButton->getPositionY());
        mpButtonMenu->addChild(mpEnterButton);
    }
    // A first call is needed here because the button is created in its ready colour, whatever the
    // bar holds.
    UpdateEnterMineButton();

    mpTierButton = SRButton::create(
        kButtonBGColor1, PrepareChangeButtonContent(), PrepareChangeButtonContent(),
        [this](engine::Ref* sender) { ChangeTierCallback(sender); }, 197.f);
    if (mpTierButton) {
        mpTierButton->setPosition(
            mpTenMovesButton->getPositionX() - ten.width / 2.f - 18.f - mpTierButton->getContentSize().width / 2.f,
            mpTenMovesButton->getPositionY());
        // Hidden, not left out, when no higher tier can be chosen.
        mpTierButton->setVisible(mpMovesBar && mpMovesBar->CanChangeToNextTier());
        mpButtonMenu->addChild(mpTierButton);
    }
    return true;
}

// Hangs a strip with the moves one piece gives below a food item, overlapping it by 3 units. With
// the item centred at y 200 and 100 high, a bar 30 high is centred at 138: its top is at 153, the
// item's lower edge at 150. The tag, resource id plus an offset, lets UpdateResourceButton find
// the bar again.
void EnterMinePopup::PlaceWhiteBar(engine::MenuItemSprite* item, ResourceDefinition* resource) {
    if (!mpFoodPanel || !item || !resource) return;
    engine::Node* bar = CreateWhiteBar(resource->miMineValue);
    if (!bar) return;
    bar->setAnchorPoint(0.5f, 0.5f);
    const float h = bar->getContentSize().height;
    bar->setPosition(item->getPositionX(), item->getPositionY() - item->getContentSize().height / 2.f - h / 2.f + 3.f);
    mpFoodPanel->addChild(bar, (mpFoodMenu ? mpFoodMenu->getLocalZOrder() : 0) + 1,
                          resource->miResourceID + kWhiteBarTagOffset);
}

// Must run after each change of the bar's moves. GoToMineCallback checks the same threshold
// itself, so the disabled state is not the sole guard.
void EnterMinePopup::UpdateEnterMineButton() {
    if (!mpEnterButton) return;
    const bool ready = mpMovesBar && mpMovesBar->GetMoves() >= kMovesToEnter;
    mpEnterButton->SetNewBGColor(ready ? kButtonBGColor2 : kButtonBGColor5);
    mpEnterButton->setEnabled(ready);
}

// Switches feeding off and never on again; enabled buttons come back when UpdateResourceButton or
// init creates new ones. Does nothing while the bar has room.
void EnterMinePopup::DisableFeedingWhenFull() {
    if (!mpMovesBar || !mpMovesBar->IsFull()) return;
    for (engine::MenuItemSprite* button : mvFoodButtons) button->setEnabled(false);
    if (mpTenMovesButton) {
        mpTenMovesButton->setEnabled(false);
        mpTenMovesButton->SetNewBGColor(kButtonBGColor5);
    }
}

// ---- moves, food and tiers ----------------------------------------------------------------------

void EnterMinePopup::Add10MovesCallback(engine::Ref*) {
    const int price = GetTenMovesPrice();
    // Payment is checked before the bar is touched; the other way round, a player short of coins
    // would already have the moves.
    if (!BoardEntry::CanPay(mpScene, kCurrencyCoins, price, "mine enter moves")) return;
    if (!mpMovesBar || !mpMovesBar->TryToAddMoves(kMovesToEnter)) return;
    miCoinsHeld += price;
    // Hold receives the running total, not this press's price: at 50 coins a press, the second
    // call passes 100.
    BoardEntry::Hold(kCurrencyCoins, miCoinsHeld);
    UpdateEnterMineButton();
    DisableFeedingWhenFull();
    if (mbSuggestingFood && mpMovesBar->GetMoves() > 9) {
        RemoveFinger();
        mbSuggestingFood = false;
    }
    if (Fuseboxx::IsSupported())
        if (Fuseboxx* analytics = Fuseboxx::GetInstance())
            if (Profile* profile = Profile::GetInstance())
                analytics->SendFuseboxxEvent(new FuseboxxEventMineEntryMoves(
                    mpVillage ? mpVillage->GetVillageID() : 0, profile->Level, std::max(0, profile->GetLocalLevel()),
                    price, price + profile->GetCurrencyValue(kCurrencyCoins), IsClosedVillage(mpVillage)));
}

// Serves both the tap and the long press of a food item. One piece is taken per call, after the
// bar has accepted its moves: with 2 pieces worth 3 moves each, a call asks the bar for 3 and
// leaves 1 piece. The count changes in mmAvailableFood alone, so closing the popup gives the food
// back without further work.
void EnterMinePopup::BuyMineMovesCallback(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItemSprite*>(sender);
    Config* config = Config::GetInstance();
    ResourceDefinition* resource = item && config ? config->GetResourceDefinition(item->getTag()) : nullptr;
    if (!resource || !mpMovesBar) return;
    const int id = resource->miResourceID;
    const int available = GetPossibleResourceCount(id);
    // A long press keeps calling while the finger stays; an empty kind feeds nothing.
    if (available < 1) return;
    if (!mpMovesBar->TryToAddMoves(resource->miMineValue)) return;
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(kFoodSound));
    msUsedFood.insert(id);
    UpdateEnterMineButton();
    // The new count must be stored before UpdateResourceButton, which reads it to choose between
    // refreshing the counter and replacing the button.
    SetPossibleResourceCount(id, available - 1);
    UpdateResourceButton(item);
    if (mbSuggestingFood) {
        // available is the count before this feeding, so 1 means the last piece is gone and the
        // finger needs another button. MoveFingerToLowestClickableResource also ends the
        // suggestion when there are moves enough.
        if (available <= 1) {
            MoveFingerToLowestClickableResource();
        } else if (mpMovesBar->GetMoves() > 9) {
            RemoveFinger();
            mbSuggestingFood = false;
        }
    }
}

// A resource that is not among the mine's food kinds counts as 0, without adding an entry to the
// map.
int EnterMinePopup::GetPossibleResourceCount(int resourceId) const {
    const auto found = mmAvailableFood.find(resourceId);
    return found == mmAvailableFood.end() ? 0 : found->second;
}

void EnterMinePopup::SetPossibleResourceCount(int resourceId, int count) { mmAvailableFood[resourceId] = count; }

// An id without a button gives null, which the other overload ignores.
void EnterMinePopup::UpdateResourceButton(int resourceId) {
    if (!mpFoodMenu) return;
    UpdateResourceButton(dynamic_cast<engine::MenuItemSprite*>(mpFoodMenu->getChildByTag(resourceId)));
}

// Brings a food button in line with its stored count. Going from 3 to 2 just rewrites the counters
// on both images. Reaching 0, or having stock again on a disabled item, replaces the button with a
// fresh one at the same place and tag, since the greyed look is fixed at creation.
void EnterMinePopup::UpdateResourceButton(engine::MenuItemSprite* item) {
    Config* config = Config::GetInstance();
    if (!item || !config || !mpFoodMenu) return;
    ResourceDefinition* resource = config->GetResourceDefinition(item->getTag());
    if (!resource) return;
    const int a = GetPossibleResourceCount(resource->miResourceID);
    for (engine::Node* image : {item->getNormalImage(), item->getSelectedImage()})
        if (auto* counter =
                image ? dynamic_cast<SRCounter*>(image->getChildByTag(GUINodes::kResourceCounterTag)) : nullptr)
            counter->SetValue(a, SRCounter::kCounterBackgroundPlain);
    if (a == 0 || (a > 0 && !item->isEnabled())) {
        auto feed = [this](engine::Ref* sender) { BuyMineMovesCallback(sender); };
        SRLongPressMenuItemSprite* fresh = GUINodes::CreateResourceMenuItemLongPress(
            resource, a, {}, feed, feed, engine::Size(kFoodSize, kFoodSize), false, a < 1, false);
        if (fresh) {
            fresh->setEnabled(a >= 1);
            fresh->setUserData(resource);
            fresh->setPosition(item->getPosition());
            mpFoodMenu->addChild(fresh, item->getLocalZOrder(), item->getTag());
            const int barTag = resource->miResourceID + kWhiteBarTagOffset;
            if (a < 1) {
                // At 0 the bar is merely hidden; when stock returns, the old bar is removed first
                // so that PlaceWhiteBar does not leave two under one tag.
                if (engine::Node* bar = mpFoodPanel ? mpFoodPanel->getChildByTag(barTag) : nullptr)
                    bar->setVisible(false);
            } else {
                if (engine::Node* bar = mpFoodPanel ? mpFoodPanel->getChildByTag(barTag) : nullptr)
                    bar->removeFromParentAndCleanup(true);
                PlaceWhiteBar(fresh, resource);
            }
            // Keeps the list free of a pointer to the item about to be removed, and keeps its
            // order, which the finger uses to choose a button.
            std::replace(mvFoodButtons.begin(), mvFoodButtons.end(), item, static_cast<engine::MenuItemSprite*>(fresh));
            // The old item may be the one whose press is running: it goes on the next frame.
            item->setVisible(false);
            item->setEnabled(false);
            // With the tag cleared, a lookup by resource id finds the fresh button during the
            // frame both are children of the menu. This has to follow the addChild above, which
            // copies the tag.
            item->setTag(-1);
            item->runAction(
                engine::Sequence::create(engine::DelayTime::create(0.f), engine::RemoveSelf::create(), nullptr));
        }
    }
    // Comes last because a fresh button may have just been enabled although the bar is full.
    DisableFeedingWhenFull();
}

// Holds the price of one tier step and prepares the button for the next. The price must be added
// and recorded before PrepareChangeButtonContent overwrites it: with a base cost of 4, going from
// tier 0 to 1 and on to 2 holds 4, then 12 in total.
void EnterMinePopup::ChangeTierCallback(engine::Ref*) {
    if (!mpMovesBar) return;
    if (!BoardEntry::CanPay(mpScene, kCurrencyRunes, miTierChangePrice, "mine enter tier")) return;
    if (!mpMovesBar->TryToChangeToNextTier()) return;
    miRunesHeld += miTierChangePrice;
    mvTierChanges.emplace_back(mpMovesBar->GetReachedTier() + 1, miTierChangePrice);
    BoardEntry::Hold(kCurrencyRunes, miRunesHeld);
    if (mpTierButton) {
        if (mpMovesBar->CanChangeToNextTier())
            mpTierButton->SetNewContent(PrepareChangeButtonContent(), PrepareChangeButtonContent());
        else
            mpTierButton->setVisible(false);
    }
    RemoveFinger();
}

// ---- entering, closing, reset -------------------------------------------------------------------

void EnterMinePopup::GoToMineCallback(engine::Ref*) {
    if (!mpMovesBar || mpMovesBar->GetMoves() < kMovesToEnter) return;
    BoardEntry::StopNotifications(this);
    const int moves = static_cast<int>(mpMovesBar->GetMoves());
    if (MineData* mine = GetMineData()) {
        mine->miEntryMoves = moves;
        mine->miStartingTier = mpMovesBar->GetChosenTier();
    }
    // The map holds what is left, not what was eaten, so the quantities are set outright. Kinds
    // that were not fed are written too, with the count read when the content was built.
    if (HasFood() && mpVillage)
        for (const auto& [id, count] : mmAvailableFood) mpVillage->SetResourceQuantity(id, count, true, true);
    BoardEntry::Charge(kCurrencyCoins, miCoinsHeld, "enter mine");
    BoardEntry::Charge(kCurrencyRunes, miRunesHeld, "mine tier");
    // From here the destructor no longer clears the profile's pending amounts.
    mbEntered = true;
    // msUsedFood is a set of resource ids, so feeding one kind repeatedly counts once.
    if (HasFood() && static_cast<int>(msUsedFood.size()) == kAllFoodKinds)
        sendEvent(new VRNEvent("UsedAllTypesOfFoodWhenEnteringMine", kVRNEventUsedAllTypesOfFoodWhenEnteringMine));
    sendEvent(new VRNEvent("MineMovesSet", kVRNEventMineMovesSet, new VRNEventData<int>(moves)));
    // Tiers count from 0 in the bar and from 1 in the event: tier 0 is sent as 1.
    sendEvent(new VRNEvent("ReachedMineTier", kVRNEventReachedMineTier,
                           new VRNEventData<int>(mpMovesBar->GetReachedTier() + 1)));
    if (Fuseboxx::IsSupported() && !mvTierChanges.empty())
        if (Fuseboxx* analytics = Fuseboxx::GetInstance())
            if (Profile* profile = Profile::GetInstance())
                analytics->SendFuseboxxEvent(new FuseboxxEventMineEntryTier(
                    mpVillage ? mpVillage->GetVillageID() : 0, profile->Level, profile->GetLocalLevel(),
                    miTierChangePrice, miTierChangePrice + profile->GetCurrencyValue(kCurrencyRunes),
                    mvTierChanges.back().first, IsClosedVillage(mpVillage)));
    // Kept until the frame ends: leaving may take the popup off its scene.
    retain();
    autorelease();
    BoardEntry::LeaveForBoard(this, kBoardModeMine, mpVillage);
}

// Sets both pending amounts in the profile to zero, then refreshes the top bar for the currencies
// this popup held, so it is redrawn from cleared values. The held sums are zeroed last because the
// checks read them. A second call, as when the destructor follows CloseCallback, refreshes
// nothing.
void EnterMinePopup::ReleaseHolds() {
    Profile* profile = Profile::GetInstance();
    if (profile) {
        profile->PendingGoldChange = 0;
        profile->PendingRunesChange = 0;
    }
    if (miCoinsHeld > 0) BoardEntry::RefreshTopBar(kCurrencyCoins);
    if (miRunesHeld > 0) BoardEntry::RefreshTopBar(kCurrencyRunes);
    miCoinsHeld = miRunesHeld = 0;
}

void EnterMinePopup::RestoreMoneyAndResources() {
    // Nothing was charged: the balances stay, and the holds go.
    ReleaseHolds();
}

void EnterMinePopup::CloseCallback(engine::Ref*) {
    if (!mpScene) return;
    RestoreMoneyAndResources();
    SelfDestroy();
}

// Starts the popup over for the same village: moves, tiers and feeding chosen so far are dropped,
// the holds released and the stock read anew. The finger goes first, while its node still exists.
// The raw pointers to removed children must be cleared before init, as some are set again only in
// the food layout.
void EnterMinePopup::Reset() {
    RemoveFinger();
    removeAllChildrenWithCleanup(true);
    mmAvailableFood.clear();
    mvFoodButtons.clear();
    mvTierChanges.clear();
    msUsedFood.clear();
    ReleaseHolds();
    mpMovesBar = nullptr;
    mpFoodMenu = mpButtonMenu = nullptr;
    mpTierButton = mpTenMovesButton = mpEnterButton = nullptr;
    mpFoodPanel = nullptr;
    init(mpVillage);
    // The menus are new, so the input state last asked for has to be applied to them again.
    SetInputEnabled(mbInputEnabled);
}

// When the in-app or almanac popup hides, the content is rebuilt, since its counts were read from
// the village when it was built. Other popups, and this one hiding itself, are ignored.
bool EnterMinePopup::HandleEvent(const VRNEvent* event) {
    if (!event || event->GetType() != kVRNEventPopupWillHide) return false;
    auto* data = event->GetDataAs<VRNEventData<SRPopup*>>();
    const SRPopup* popup = data ? data->value : nullptr;
    if (popup && popup != this &&
        (popup->mePopupType == kSRPopupTypeInApps || popup->mePopupType == kSRPopupTypeAlmanac))
        Reset();
    return false;
}

void EnterMinePopup::RegisterEvents() { registerListener(this, kVRNEventPopupWillHide); }

void EnterMinePopup::ShowPopup(float duration) {
    SRPopup::ShowPopup(duration);
    if (TutorialManager* tutorials = TutorialManager::GetInstance())
        if (!tutorials->wasTutorialAlreadyPlayed(kTutorialEnterMineUsingFood))
            tutorials->tryToPlayTutorial(mpScene, kTutorialEnterMineUsingFood);
}

// Remembers the state for Reset. The food menu is null in the layout without food.
void EnterMinePopup::SetInputEnabled(bool on) {
    mbInputEnabled = on;
    if (mpButtonMenu) mpButtonMenu->setEnabled(on);
    if (mpFoodMenu) mpFoodMenu->setEnabled(on);
}

// ---- tutorials ----------------------------------------------------------------------------------

void EnterMinePopup::RemoveFinger() {
    if (!mpFinger) return;
    mpFinger->removeFromParentAndCleanup(true);
    mpFinger = nullptr;
}

// Replaces any finger already shown, then fades a new one in above all other children. If there is
// nothing to feed or the moves suffice, the call at the end removes it at once.
void EnterMinePopup::SuggestUsingResources(std::function<void()>) {
    mbSuggestingFood = true;
    RemoveFinger();
    mpFinger = FingerPointer::create(-100.f, FingerPointer::kAnimationTap);
    if (mpFinger) {
        mpFinger->setOpacity(0);
        addChild(mpFinger, INT_MAX);
        mpFinger->runAction(engine::EaseSineInOut::create(engine::FadeIn::create(0.3f)));
    }
    MoveFingerToLowestClickableResource();
}

// Picks the first button in creation order that still has stock, as long as the bar shows 9 moves
// or fewer; otherwise the suggestion ends. The button lives in a nested menu and the finger
// directly in the popup, hence the detour through world coordinates.
void EnterMinePopup::MoveFingerToLowestClickableResource() {
    if (!mpFinger || !mpVillage) return;
    if (mpMovesBar && mpMovesBar->GetMoves() <= 9)
        for (engine::MenuItemSprite* button : mvFoodButtons)
            if (GetPossibleResourceCount(button->getTag()) > 0 && button->getParent()) {
                mpFinger->setPosition(
                    convertToNodeSpace(button->getParent()->convertToWorldSpace(button->getPosition())));
                return;
            }
    RemoveFinger();
    mbSuggestingFood = false;
}

// Points at the tier button; a successful tier change in ChangeTierCallback takes the finger away.
void EnterMinePopup::SuggestUsingRunes() {
    RemoveFinger();
    mpFinger = BoardEntry::AddFinger(this, mpTierButton);
}

void EnterMinePopup::StopSuggesting() { RemoveFinger(); }
