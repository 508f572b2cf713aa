/*
 * Builds the popup that sells entry to a village's farm board for coins, with an optional extra
 * that multiplies the moves. init() lays out the buttons and collects the farm's resources, and
 * CreateButtons() turns those into rows of tile buttons. A tile click opens the chooser, and
 * RefreshActiveButton() then swaps the remembered button for the new tile. The extra is only
 * reserved while the popup is open: runes are held or one tool is taken, BuyForMoneyCallback()
 * makes that final, and ReleaseHolds() gives it back on other ways out. The lists of initial and
 * current tiles exist so that the changes can be reported on entry.
 */
#include "modes/entry/EnterFieldPopup.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "board/GameRuleset.h"
#include "core/audio/AudioManager.h"
#include "core/effects/CustomShaderManager.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/MathHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/FarmData.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "modes/entry/BoardEntry.h"
#include "modes/entry/ChoosePuzzlePopup.h"
#include "notifications/TutorialManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"
#include "ui/FingerPointer.h"
#include "ui/GUINodes.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "village/definition/VillageDefinition.h"

namespace {
constexpr float kButtonWidth = 147.f;
constexpr float kButtonsY = 50.f;
// Right edge of the doubling button. With the enter button starting at 380 this leaves a gap of
// 93, where the badge and the x2 icon sit.
constexpr float kDoublingRight = 287.f;
constexpr float kEnterLeft = 380.f;
constexpr float kRowGap = 8.f;
constexpr float kRowSpacing = 10.f;
// The sound numbers are cast to SoundName in PlaySound(), so they must stay in step with that
// enum.
constexpr int kTileSound = 87;
constexpr int kToolSound = 99;
const engine::Color3B kTitleColor(243, 231, 217);
const engine::Color3B kMovesColor(110, 77, 56);
const engine::Color3B kSilhouetteColor(195, 171, 140);
constexpr const char* kResearchAnimation = "Animations/almanac_research_anim.sam";

// Falls back to the key itself when there is no localisation manager, so callers always have a
// string to show.
std::string Text(const std::string& key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

// Gives nullptr without a localisation manager, which is why callers test the label before they
// place it.
engine::Label* Label(const std::string& text, FontConfigType font) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->CreateLabel(text, font, engine::TextHAlignment::CENTER, 0) : nullptr;
}

// The format must take exactly one int. Longer results are cut to 31 characters; "puzzle_group_%i"
// needs at most 24, even for the lowest negative int.
std::string Number(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

void PlaySound(int id) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(id));
}

// A tile that cannot be researched counts as researched, even without a profile. One that can
// needs a profile and the finished status, so a tile still being researched gives false.
bool IsResearchedOrPlain(const Profile* profile, const PuzzleDefinition* tile) {
    return !tile->CanBeResearched() || (profile && profile->GetPuzzleResearchStatus(tile) == kResearchStatusResearched);
}

bool IsClosedVillage(const VillageDefinition* village) {
    return village && (village->GetVillageState() == 3 || village->GetVillageState() == 4);
}
}  // namespace

EnterFieldPopup::EnterFieldPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeEnterField) {
    registerListener(this, kVRNEventActivePuzzleChanged);
}

// The holds go back before the callback runs, so the callback sees the restored amounts. It gets
// false because a callback that is still set here means the player never entered.
EnterFieldPopup::~EnterFieldPopup() {
    ReleaseHolds();
    if (mTutorialCallback) {
        // Moved out and cleared before the call, so that the callback cannot be run a second time
        // from inside itself.
        auto done = std::move(mTutorialCallback);
        mTutorialCallback = nullptr;
        done(false);
    }
}

EnterFieldPopup* EnterFieldPopup::create(SRScene* scene, VillageDefinition* village, bool showFinger, int unused) {
    auto* popup = new EnterFieldPopup(scene);
    // A failed init() deletes the popup directly, since it has not been handed to the autorelease
    // pool yet. The destructor then finds no holds and no callback and has nothing to undo.
    if (!popup->init(village, showFinger, unused)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The farm of the village's ruleset wins over the village's own farm. Price, moves and the season
// choice all go through here, so they belong to the same farm.
FarmData* EnterFieldPopup::GetFarmData() const {
    if (!mpVillage) return nullptr;
    if (GameRuleset* ruleset = mpVillage->GetGameRuleset(); ruleset && ruleset->mpFarmData) return ruleset->mpFarmData;
    return mpVillage->GetFarmData();
}

int EnterFieldPopup::GetEntryPrice() const {
    const FarmData* farm = GetFarmData();
    // A negative price is raised to 0, so entering can never pay coins out; a missing farm also
    // costs 0.
    return farm ? std::max(0, farm->miEnterPrice) : 0;
}

// Lists the tiles of the group that the player could switch to, including the given one if it
// qualifies. CreateButtons() makes a tile changeable only when there are at least two. The list is
// empty without a tile, config or profile.
std::vector<PuzzleDefinition*> EnterFieldPopup::GetSelectableMembers(const PuzzleDefinition* tile) {
    std::vector<PuzzleDefinition*> members;
    Config* config = Config::GetInstance();
    const Profile* profile = Profile::GetInstance();
    if (!tile || !config || !profile) return members;
    // A tile needs to be unlocked and, if it can be researched, at least started. One still being
    // researched is therefore listed too.
    for (PuzzleDefinition* member : config->GetAllPuzzleDefinitionsFromGroup(tile->GetGroup()))
        if (member && profile->IsPuzzleUnlocked(member->GetPuzzleID()) &&
            (!member->CanBeResearched() || profile->GetPuzzleResearchStatus(member) != kResearchStatusNotStarted))
            members.push_back(member);
    return members;
}

bool EnterFieldPopup::init(VillageDefinition* village, bool showFinger, int) {
    if (!SRPopup::init()) return false;
    mpVillage = village;
    mbShowFinger = showFinger;
    setContentSize(engine::Size(kWidth, kHeight));
    Config* config = Config::GetInstance();
    Profile* profile = Profile::GetInstance();

    if (SRScale9Node* frame =
            SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", engine::Size(kWidth, kHeight)))
        addChild(frame, -5);
    // The panel is 40 smaller than the popup in both directions and centred, which leaves a border
    // of 20 on each side.
    mpPanel = SRGUIBackground::create(engine::Size(kWidth - 40.f, kHeight - 40.f), true);
    if (mpPanel) {
        mpPanel->setAnchorPoint(0.5f, 0.5f);
        mpPanel->setPosition(kWidth / 2.f, kHeight / 2.f);
        addChild(mpPanel, 1);
        if (engine::Label* title = Label(Text("FIELD_POPUP_H"), kFontConfigBold30)) {
            // The title is centred in the panel's top row, half that row's height below the upper
            // edge. Without a top row the height is 0 and the title sits on the edge itself.
            const float top = mpPanel->GetTopRow() ? mpPanel->GetTopRow()->getContentSize().height : 0.f;
            title->setColor(kTitleColor);
            title->setAnchorPoint(0.5f, 0.5f);
            title->setPosition(mpPanel->getContentSize().width / 2.f, mpPanel->getContentSize().height - top / 2.f);
            mpPanel->addChild(title, 2);
        }
    }

    constexpr int kMenuZ = 10;
    mpButtonMenu = BoardEntry::AddButtonMenu(
        this, kMenuZ, [this] { CloseCallback(); }, &mpCloseButton);

    // The price is written on the button once, while BuyForMoneyCallback() asks for it again when
    // pressed. Without this button the popup has no purpose, so init() fails.
    mpEnterButton = SRButton::create(
        kButtonBGColor3, "gui_coins_02.png", Number("%i", GetEntryPrice()).c_str(),
        [this](engine::Ref*) { BuyForMoneyCallback(); }, kButtonWidth);
    if (!mpEnterButton) return false;
    mpButtonMenu->addChild(mpEnterButton);
    const engine::Size enter = mpEnterButton->getContentSize();

    // Doubling is offered in a village that has the doubling entity, and in villages other than
    // number 1 even without it. A null village never offers it.
    const bool doubling =
        village && (village->GetEntityQuantity(kDoublingEntityID) > 0 || village->GetVillageID() != 1);
    const int tools = profile ? profile->GetToolQuantity(kDoublingToolID) : 0;
    if (doubling) {
        // An owned tool is used before runes: with one or more in stock the button spends a tool,
        // and the rune price appears only at zero.
        if (tools >= 1) {
            const std::string use = Text("use_button");
            float width = kButtonWidth;
            // This label is only measured and never added to the popup. A text 120 wide gives a
            // button of 190, while one 60 wide would need 130 and keeps the minimum of 147.
            if (engine::Label* measure = Label(use, kFontConfigBold24))
                width = std::max(kButtonWidth, measure->getContentSize().width + 70.f);
            mpDoublingButton = SRButton::create(
                kButtonBGColor2, "", use.c_str(), [this](engine::Ref*) { BuyForToolsCallback(); }, width);
        } else {
            const int cost = config ? config->GetMagicFieldsEnterCost() : 0;
            mpDoublingButton = SRButton::create(
                kButtonBGColor1, "gui_rune_02.png", Number("%i", cost).c_str(),
                [this](engine::Ref*) { BuyForRunesCallback(); }, kButtonWidth);
        }
    }
    if (mpDoublingButton) {
        mpButtonMenu->addChild(mpDoublingButton);
        const engine::Size size = mpDoublingButton->getContentSize();
        // Anchored at its right edge, so getPositionX() below is that edge and not the middle. For
        // a button 147 wide the badge and the icon go to 287 + 22.05 = 309.05, just outside the
        // button.
        mpDoublingButton->setAnchorPoint(1.f, 0.5f);
        mpDoublingButton->setPosition(kDoublingRight, size.height / 2.f + kButtonsY);
        mpEnterButton->setPosition(enter.width / 2.f + kEnterLeft, mpDoublingButton->getPositionY());
        mpBadge = engine::Sprite::createWithSpriteFrameName("store_badge_ico_01.png");
        if (mpBadge) {
            mpBadge->setAnchorPoint(0.5f, 0.5f);
            mpBadge->setPosition(mpDoublingButton->getPositionX() + 0.15f * size.width,
                                 mpDoublingButton->getPositionY());
            addChild(mpBadge, kMenuZ + 1);
        }
        mpX2Icon = engine::Sprite::createWithSpriteFrameName("t_x2_sack.png");
        if (mpX2Icon) {
            mpX2Icon->setAnchorPoint(0.5f, 0.5f);
            mpX2Icon->setPosition(mpDoublingButton->getPositionX() + 0.15f * size.width,
                                  mpDoublingButton->getPositionY());
            mpX2Icon->setScale(0.65f);
            // The icon is a child of the popup and not of the button, so it shares coordinates
            // with the calendar and can fly there in BuyMoreMoves().
            addChild(mpX2Icon, kMenuZ + 1);
        }
        if (tools >= 1 && mpX2Icon) {
            mpToolCounter = SRCounter::create(tools, SRCounter::kCounterBackgroundTile);
            if (mpToolCounter) {
                const engine::Size icon = mpX2Icon->getContentSize();
                mpToolCounter->setAnchorPoint(1.f, 0.f);
                mpToolCounter->setPosition(mpX2Icon->getPositionX() + 0.4f * icon.width,
                                           mpX2Icon->getPositionY() - 0.4f * icon.height);
                addChild(mpToolCounter, kMenuZ + 1);
            }
        }
    } else {
        // Without doubling the enter button stands alone, near the middle of the popup.
        mpEnterButton->setPosition(kWidth / 2.f - 2.5f, enter.height / 2.f + kButtonsY);
    }

    mpCalendar = engine::Node::create();
    mpCalendarSprite = engine::Sprite::createWithSpriteFrameName("gui_calendar_02.png");
    if (mpCalendarSprite) {
        const engine::Size size = mpCalendarSprite->getContentSize();
        // The node takes the unscaled sprite size although the sprite is drawn at 0.48, so the
        // sprite's centre is also the node's centre and the moves label can be placed against it.
        mpCalendar->setContentSize(size);
        mpCalendarSprite->setScale(0.48f);
        mpCalendarSprite->setAnchorPoint(0.5f, 0.5f);
        mpCalendarSprite->setPosition(size.width / 2.f, size.height / 2.f);
        mpCalendar->addChild(mpCalendarSprite);
    }
    mpCalendar->setAnchorPoint(0.5f, 0.5f);
    mpCalendar->setPosition(mpEnterButton->getPositionX() + enter.width / 2.f + 10.f, mpEnterButton->getPositionY());
    addChild(mpCalendar, kMenuZ + 1);
    const FarmData* farm = GetFarmData();
    // This label is also where the number of moves is kept: UpdateMoves() reads it back and
    // multiplies it. The spaces around the number do not disturb that.
    mpMovesLabel = Label(Number(" %i ", farm ? farm->GetYearTime() : 0), kFontConfigRegular30);
    if (mpMovesLabel) {
        mpMovesLabel->setColor(kMovesColor);
        mpMovesLabel->setAnchorPoint(0.5f, 0.5f);
        const engine::Vec2 middle = mpCalendarSprite ? mpCalendarSprite->getPosition() : engine::Vec2();
        mpMovesLabel->setPosition(middle.x, middle.y - 4.f);
        mpCalendar->addChild(mpMovesLabel, 1);
    }

    if (mbShowFinger) mpFinger = BoardEntry::AddFinger(this, mpEnterButton);

    // The farm's resources: the tile kinds 1-5, then 6-10, each through the active tile of its group.
    GameRuleset* ruleset = village ? village->GetGameRuleset() : nullptr;
    if (ruleset && config) {
        // Tiles whose group is not part of the ruleset's field preset are passed over below, so
        // the rows show only what this farm uses.
        const std::map<PUZZLE_ID, PuzzleDefinition*> preset =
            ruleset->GetActivePuzzleDefinitionsForMode(kBoardModeField);
        for (const PUZZLE_ID first : {1, 6}) {
            for (PUZZLE_ID kind = first; kind < first + 5; ++kind) {
                PuzzleGroup* group = config->GetPuzzleGroupForPuzzle(kind);
                // Ends only the current run of five. If kind 3 has no group, 4 and 5 are not
                // looked at, but 6 to 10 still are.
                if (!group) break;
                if (!IsNextPuzzleGroupInPreset(group->GetGroupID(), preset)) continue;
                PuzzleDefinition* active = config->GetGlobalPuzzleDefinitionFromGroup(group->GetGroupID());
                if (!active) break;
                // The resource comes from the group's active tile and not from the kind itself. It
                // is kept only if it belongs to the field mode.
                ResourceDefinition* resource = config->GetResourceDefinition(active->GetResource());
                if (resource && resource->meResourceMode == kBoardModeField) mvFarmResources.push_back(resource);
            }
        }
    }
    // Has to come last, because it lays out the resources gathered above.
    CreateButtons();
    return true;
}

// ---- tile rows ----------------------------------------------------------------------------------

void EnterFieldPopup::CreateButtons() {
    Config* config = Config::GetInstance();
    if (!mpPanel || !config) return;
    const float panelWidth = mpPanel->getContentSize().width;
    float y = kFirstRowY;
    engine::Node* row = nullptr;
    engine::Menu* menu = nullptr;
    float w = 0.f, h = 0.f;
    int inRow = 0;
    // A row is opened when the first tile needs it and closed by the look-ahead at the end of the
    // loop, so no empty row is left after the last resource.
    for (size_t i = 0; i < mvFarmResources.size(); ++i) {
        ResourceDefinition* resource = mvFarmResources[i];
        if (!row) {
            row = engine::Node::create();
            menu = engine::Menu::create();
            menu->setAnchorPoint(0.f, 0.f);
            menu->setPosition(0.f, 0.f);
            row->addChild(menu);
            mvRowMenus.push_back(menu);
            mpPanel->addChild(row, 2, kRowTag);
            w = h = 0.f;
            inRow = 0;
        }
        PuzzleDefinition* tile = config->GetGlobalPuzzleDefinition(resource->GetMyPuzzleID());
        if (tile) {
            // Both lists get the same tile at the same index. Later only mvCurrentActive is
            // changed, and the difference between them is what SendDataToFlurry() reports.
            mvInitialActive.push_back(tile->GetPuzzleID());
            mvCurrentActive.push_back(tile->GetPuzzleID());
            if (engine::MenuItemSprite* button = CreatePuzzleButton(tile, GetSelectableMembers(tile).size() > 1)) {
                // The tag is the row's index, 0 for the first row. PuzzleButtonClicked() uses it
                // to choose the side on which the chooser opens.
                button->setTag(static_cast<int>(mvRowMenus.size()) - 1);
                menu->addChild(button);
                const engine::Size size = button->getContentSize();
                h = std::max(h, size.height);
                button->setPosition(w + size.width / 2.f, h / 2.f);
                w += size.width;
                ++inRow;
            }
        }
        const bool next = i + 1 < mvFarmResources.size();
        // The row goes on while the order number rises and there is room. Orders 1, 2, 3, 1, 2
        // give a row of three and a row of two, because the step from 3 to 1 closes the first. The
        // gap is added only when another tile follows, so it does not widen the end of the row.
        if (next && mvFarmResources[i + 1]->miOrder > resource->miOrder && inRow < kRowLength) {
            w += kRowGap;
            continue;
        }
        // Buttons were placed against the row's height so far; a taller one later lifts none of them.
        row->setContentSize(engine::Size(w, h));
        // Anchored at the bottom centre: x centres the row in the panel and y is its lower edge.
        // The next row goes down by this row's height plus 10, so a row 80 high moves y by 90.
        row->setAnchorPoint(0.5f, 0.f);
        row->setPosition(panelWidth / 2.f, y);
        y -= h + kRowSpacing;
        row = nullptr;
    }
}

// Builds one tile button from a normal and a pressed image. What it shows depends on whether the
// resource is unlocked, whether the tile is being researched and whether there is another tile to
// change to.
engine::MenuItemSprite* EnterFieldPopup::CreatePuzzleButton(PuzzleDefinition* tile, bool canChange) {
    if (!tile) return nullptr;
    const Profile* profile = Profile::GetInstance();
    const bool unlocked = profile && profile->IsResourceUnlocked(tile->GetResource());
    const bool researching = profile && profile->GetPuzzleResearchStatus(tile) == kResearchStatusResearching;
    const engine::Size size(kTileButtonSize, kTileButtonSize);
    // Called once for each state, because a node can have only one parent and the two images
    // cannot share sprites. It captures by reference, which is fine as both calls happen before
    // this method returns.
    auto image = [&](float scale) -> engine::Node* {
        engine::Node* node = engine::Node::create();
        node->setContentSize(size);
        // The first frame marks a tile that can be changed now. A locked tile gets the plain one
        // even if its group has alternatives.
        SRScale9Node* frame =
            canChange && unlocked
                ? SRScale9Node::create("tile_border_28.png", "tile_border_29.png", "tile_border_30.png", size)
                : SRScale9Node::create("tile_border_31.png", "tile_border_32.png", "", size);
        if (frame) node->addChild(frame);
        if (engine::Sprite* sprite = tile->CreateThisPuzzleSprite(true, false, false)) {
            sprite->setAnchorPoint(0.5f, 0.5f);
            sprite->setPosition(size.width / 2.f, size.height / 2.f);
            // Multiplies the scale that the sprite came with, so the pressed image is 0.8 of its
            // normal size whatever that was.
            sprite->setScale(sprite->getScale() * scale);
            // A locked resource appears as a one-coloured silhouette. If the shader is not
            // available, the tint is still applied.
            if (!unlocked) {
                if (engine::GLProgramState* state =
                        engine::GLProgramState::getOrCreateWithGLProgramName(CustomShaderManager::SHAPE_SHADER))
                    sprite->setGLProgramState(state);
                sprite->setColor(kSilhouetteColor);
            }
            node->addChild(sprite, 1);
        }
        if (researching) {
            const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(kResearchAnimation);
            if (engine::AnimationNode* research = engine::AnimationNode::create(path)) {
                research->setAnchorPoint(0.5f, 0.5f);
                research->setPosition(size.width / 2.f, size.height / 2.f);
                research->playSection("01", true);
                node->addChild(research, 4);
            }
        }
        return node;
    };
    auto* button = engine::MenuItemSprite::create(
        image(1.f), image(0.8f), [this, tile](engine::Ref* sender) { PuzzleButtonClicked(tile, sender); });
    if (!button) return nullptr;
    button->setEnabled(unlocked && canChange);
    // The flag is stored as a pointer value, 0 or 1, and points at nothing. RefreshActiveButton()
    // reads it to give the replacement the same frame and enabled state; it must never be
    // dereferenced.
    button->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(canChange)));
    return button;
}

void EnterFieldPopup::PuzzleButtonClicked(PuzzleDefinition* tile, engine::Ref* sender) {
    PlaySound(kTileSound);
    auto* button = dynamic_cast<engine::MenuItemSprite*>(sender);
    if (!button || !mpScene) return;
    const engine::Size size = button->getContentSize();
    // The button's position is relative to its row menu, so it is turned into world coordinates
    // for the other popup.
    engine::Vec2 point =
        button->getParent() ? button->getParent()->convertToWorldSpace(button->getPosition()) : button->getPosition();
    // In the second row, tag 1, the chooser attaches to the button's upper edge, otherwise to the
    // lower one. For a button 80 high with its centre at y 200 that is 240 or 160.
    const bool above = button->getTag() == 1;
    point.y += above ? size.height / 2.f : -size.height / 2.f;
    // Set before the chooser opens, since RefreshActiveButton() has no other way to know which
    // button to replace.
    mpRememberedButton = button;
    mpScene->TryToAddPopup(kSRPopupTypeChoosePuzzle,
                           new ChoosePuzzlePopupData(this, tile, mpVillage, point.x, point.y, above), false);
}

// Swaps the remembered button for one showing the given tile. It does nothing when no button is
// remembered, as after HandleEvent() has rebuilt the rows.
void EnterFieldPopup::RefreshActiveButton(PuzzleDefinition* tile) {
    if (!mpRememberedButton || !tile) return;
    engine::MenuItemSprite* old = mpRememberedButton;
    engine::Node* parent = old->getParent();
    const bool canChange = old->getUserData() != nullptr;
    engine::MenuItemSprite* fresh = CreatePuzzleButton(tile, canChange);
    if (!fresh || !parent) return;
    fresh->setVisible(false);
    fresh->setPosition(old->getPosition());
    fresh->setScale(0.1f);
    // The same tag keeps the row index, so a later click on the new button still opens the chooser
    // on the right side.
    parent->addChild(fresh, old->getLocalZOrder(), old->getTag());
    // The two animations follow each other: the old button shrinks for 0.2 seconds and removes
    // itself, while the new one waits hidden for that time and then grows for another 0.2.
    old->runAction(engine::Sequence::create(engine::EaseSineIn::create(engine::ScaleTo::create(0.2f, 0.1f)),
                                            engine::RemoveSelf::create(), nullptr));
    fresh->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::Show::create(),
                                              engine::ScaleTo::create(0.2f, 1.f), nullptr));
    // The old button is about to be destroyed, so the pointer must move on to the new one now.
    mpRememberedButton = fresh;
    Config* config = Config::GetInstance();
    // Only the entry of the same group takes the new tile. mvInitialActive stays as it was, so the
    // change remains visible to SendDataToFlurry().
    for (PUZZLE_ID& id : mvCurrentActive) {
        const PuzzleDefinition* current = config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
        if (current && current->GetGroup() == tile->GetGroup()) id = tile->GetPuzzleID();
    }
}

// ---- doubling -----------------------------------------------------------------------------------

void EnterFieldPopup::BuyForRunesCallback() {
    Config* config = Config::GetInstance();
    const int price = config ? config->GetMagicFieldsEnterCost() : 0;
    if (!BoardEntry::CanPay(mpScene, kCurrencyRunes, price, "farm enter runes")) return;
    // The runes are only held here. BuyForMoneyCallback() charges exactly this amount, and
    // ReleaseHolds() drops it if the player leaves without entering.
    miHeldRunePrice = price;
    BoardEntry::Hold(kCurrencyRunes, price);
    BuyMoreMoves();
    // In the tutorial the enter button was disabled until the runes were used. Now it is enabled
    // again and the finger moves on to it.
    if (mbSuggestingRunes) {
        mbSuggestingRunes = false;
        RemoveFinger();
        mpFinger = BoardEntry::AddFinger(this, mpEnterButton);
        if (mpEnterButton) mpEnterButton->setEnabled(true);
    }
}

void EnterFieldPopup::BuyForToolsCallback() {
    // Unlike runes, the tool leaves the profile at once. The flag is what lets ReleaseHolds() put
    // it back and tells the analytics that no runes were paid.
    mbToolUsed = true;
    if (Profile* profile = Profile::GetInstance()) profile->ChangeToolQuantity(kDoublingToolID, -1);
    PlaySound(kToolSound);
    BuyMoreMoves();
}

// The shared second half of both ways to pay for doubling. The multiplier is set at once and the
// moves label follows when the icon lands, so entering during the flight still uses the multiplied
// moves.
void EnterFieldPopup::BuyMoreMoves() {
    Config* config = Config::GetInstance();
    miChosenMultiplier = config ? config->GetMagicFieldsMovesMultiplier() : 1;
    if (mpX2Icon && mpCalendar) {
        const engine::Vec2 start = mpX2Icon->getPosition();
        const engine::Vec2 end = mpCalendar->getPosition();
        // The icon flies in an arc through a point halfway across and 100 above the calendar. With
        // an enter button 147 wide it goes from x 309.05 to 537, with the top point at about 423.
        const engine::Vec2 middle((start.x + end.x) / 2.f, end.y + 100.f);
        engine::BezierConfig first, second;
        MathHelper::GetBezierConfigsForMoveThroughPoint(start, middle, end, first, second);
        auto* flight = engine::Spawn::create(engine::Sequence::create(engine::BezierTo::create(0.25f, first),
                                                                      engine::BezierTo::create(0.25f, second), nullptr),
                                             engine::Sequence::create(engine::ScaleTo::create(0.25f, 1.4f),
                                                                      engine::ScaleTo::create(0.25f, 1.f), nullptr),
                                             nullptr);
        // The flight takes 0.5 seconds, two curves of 0.25, while the icon swells to 1.4 and
        // shrinks to its full size. Only then is the label multiplied.
        mpX2Icon->runAction(engine::Sequence::create(engine::EaseQuadraticActionIn::create(flight),
                                                     engine::Hide::create(),
                                                     engine::CallFunc::create([this] { UpdateMoves(); }), nullptr));
    } else {
        UpdateMoves();
    }
    if (mpBadge)
        mpBadge->runAction(engine::Sequence::create(engine::FadeOut::create(0.15f), engine::Hide::create(), nullptr));
    if (mpToolCounter) mpToolCounter->setVisible(false);
    if (mpDoublingButton) {
        // Disabling the button keeps the doubling to one purchase: a second press would take
        // another tool or hold and multiply the label again.
        mpDoublingButton->setEnabled(false);
        mpDoublingButton->SetNewBGColor(kButtonBGColor5);
    }
}

void EnterFieldPopup::UpdateMoves() {
    if (mpMovesLabel) {
        // atoi skips the leading space and stops at the trailing one, so " 20 " reads as 20 and a
        // multiplier of 2 writes 40. Each call multiplies what is shown, so this must run once per
        // purchase.
        const int moves = std::atoi(mpMovesLabel->getString().c_str());
        mpMovesLabel->setString(Number("%i", moves * miChosenMultiplier));
    }
    if (!mpCalendar) return;
    mpCalendar->runAction(GUINodes::CreateGenericBoingAction(0.f, 1.f, 1.f));
    if (VRNParticleGenerator* generator = VRNParticleGenerator::GetInstance())
        if (VRNParticle* particle = generator->GetParticleWithFile("Particles/enter_field_particle.plist")) {
            particle->setAnchorPoint(0.5f, 0.5f);
            particle->setPosition(mpCalendar->getPosition());
            particle->setAutoRemoveOnFinish(true);
            // One layer below the calendar, so the particles appear behind it.
            addChild(particle, mpCalendar->getLocalZOrder() - 1);
        }
    if (mpBadge) {
        // The badge was faded out and hidden when the icon took off. Its old actions are stopped,
        // and both visibility and opacity are restored before it pops up where the icon landed.
        mpBadge->stopAllActions();
        mpBadge->setPosition(mpX2Icon ? mpX2Icon->getPosition() : mpCalendar->getPosition());
        mpBadge->setVisible(true);
        mpBadge->setOpacity(255);
        mpBadge->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                                    GUINodes::CreateGenericBoingAction(0.f, 1.f, 1.f), nullptr));
    }
}

// ---- entering and closing -----------------------------------------------------------------------

void EnterFieldPopup::BuyForMoneyCallback() {
    const int price = GetEntryPrice();
    // The coins are checked before anything changes, so a refused entry leaves the holds, the
    // village and the popup as they were.
    if (!BoardEntry::CanPay(mpScene, kCurrencyCoins, price, "farm enter coins")) return;
    if (mpVillage) mpVillage->StoreActivePuzzlesInVillage();
    BoardEntry::StopNotifications(this);
    BoardEntry::Charge(kCurrencyCoins, price, "farm enter coins");
    // Turns the held runes into a real charge; the amount is 0 when a tool or nothing was used.
    BoardEntry::Charge(kCurrencyRunes, miHeldRunePrice, "double fields");
    BoardEntry::RefreshTopBar(kCurrencyCoins);
    // Hands the multiplier over to the farm.
    if (FarmData* farm = GetFarmData()) farm->miSeasonChoice = miChosenMultiplier;
    // The tool and the runes are spent now; no later end of the popup gives them back.
    mbEntered = true;
    // Has to come after the charge, because it adds the rune cost back to the balance to report
    // what the player had before.
    SendDataToFlurry();
    if (mTutorialCallback) {
        // Cleared before the call, so the destructor will not report false after this true.
        auto done = std::move(mTutorialCallback);
        mTutorialCallback = nullptr;
        done(true);
    }
    // Kept until the frame ends: leaving may take the popup off its scene.
    retain();
    autorelease();
    BoardEntry::LeaveForBoard(this, kBoardModeField, mpVillage);
}

// Runs both on closing and in the destructor, so each branch clears its mark first and a second
// call does nothing. Only one branch can apply, since the doubling button works either with runes
// or with a tool.
void EnterFieldPopup::ReleaseHolds() {
    if (mbEntered) return;
    if (miHeldRunePrice > 0) {
        miHeldRunePrice = 0;
        BoardEntry::Hold(kCurrencyRunes, 0);
    } else if (mbToolUsed) {
        mbToolUsed = false;
        if (Profile* profile = Profile::GetInstance()) profile->ChangeToolQuantity(kDoublingToolID, 1);
    }
}

void EnterFieldPopup::CloseCallback() {
    // Tile choices are stored on closing as well, so changing tiles does not depend on paying for
    // entry.
    if (mpVillage) mpVillage->StoreActivePuzzlesInVillage();
    ReleaseHolds();
    SelfDestroy();
}

void EnterFieldPopup::SendDataToFlurry() {
    if (!Fuseboxx::IsSupported()) return;
    Fuseboxx* analytics = Fuseboxx::GetInstance();
    Profile* profile = Profile::GetInstance();
    Config* config = Config::GetInstance();
    if (!analytics || !profile || !config) return;
    const int villageId = mpVillage ? mpVillage->GetVillageID() : 0;
    const std::vector<int32_t>& previous = profile->PreviousActiveFarmPuzzles;
    // The lists are compared by index, so only the part that all three have is used. With no
    // earlier farm on record the count is 0 and no change is sent; the list saved at the end
    // serves the next entry.
    const size_t count = std::min({previous.size(), mvCurrentActive.size(), mvInitialActive.size()});
    for (size_t i = 0; i < count; ++i) {
        const PUZZLE_ID now = mvCurrentActive[i], before = mvInitialActive[i], last = previous[i];
        // True when the tile differs from the last entry but was already in place when the rows
        // were built. With 3 last time, 5 on opening and 5 now it is true; with 7 now it is false,
        // as the change was made in this popup.
        const bool inAlmanac = now == before && (mvCurrentActive.size() != mvInitialActive.size() || before != last);
        const PuzzleDefinition* tile = config->GetGlobalPuzzleDefinition(now);
        if (now == last || !tile) continue;
        const bool researched = IsResearchedOrPlain(profile, tile);
        analytics->SendFuseboxxEvent(
            new FuseboxxEventPuzzleChangedGroup(Number("puzzle_group_%i", tile->GetGroup()), researched, inAlmanac));
        analytics->SendFuseboxxEvent(new FuseboxxEventPuzzleChangedPuzzlename(tile->GetName(), researched, inAlmanac));
        analytics->SendFuseboxxEvent(new FuseboxxEventPuzzleChangedVillage(villageId, researched, inAlmanac));
        // The event for a first change is sent once per tile, because the profile is marked before
        // it goes out.
        if (!profile->WasPuzzleChanged(now)) {
            profile->SetPuzzleChanged(now);
            analytics->SendFuseboxxEvent(
                new FuseboxxEventPuzzleChangedFirst(tile->GetName(), researched, profile->Level));
        }
    }
    if (miChosenMultiplier > 1) {
        // The runes are already charged here, so adding the cost gives the earlier balance: 7 left
        // after paying 3 is reported as 10. With a tool the cost is 0 and the balance goes out
        // unchanged.
        const int cost = mbToolUsed ? 0 : config->GetMagicFieldsEnterCost();
        analytics->SendFuseboxxEvent(new FuseboxxEventFarmMovesDoubled(villageId, profile->Level, mbToolUsed, cost,
                                                                       cost + profile->GetCurrencyValue(kCurrencyRunes),
                                                                       IsClosedVillage(mpVillage)));
    }
    // Becomes the list that the next entry is compared with.
    profile->PreviousActiveFarmPuzzles.assign(mvCurrentActive.begin(), mvCurrentActive.end());
}

// ---- tutorials ----------------------------------------------------------------------------------

void EnterFieldPopup::CheckForTutorial() {
    TutorialManager* tutorials = TutorialManager::GetInstance();
    Profile* profile = Profile::GetInstance();
    Config* config = Config::GetInstance();
    if (!tutorials || !profile || !mpVillage) return;
    const int cost = config ? config->GetMagicFieldsEnterCost() : 0;
    // Needs the doubling entity itself, which is stricter than the condition for showing the
    // button, and enough runes to pay. Once this holds, the coin tutorials are not considered.
    if (mpVillage->GetEntityQuantity(kDoublingEntityID) > 0 && profile->GetCurrencyValue(kCurrencyRunes) >= cost) {
        tutorials->tryToPlayTutorial(mpScene, kTutorialVillageEnterFieldsForRune);
        return;
    }
    // -1 means that no tutorial is running. The coin tutorials below must not interrupt another
    // one.
    if (tutorials->GetCurrentTutorial() != -1 || !mpVillage->GetGameRuleset()) return;
    const int price = GetEntryPrice();
    if (profile->GetCurrencyValue(kCurrencyCoins) >= price) return;
    // Until this tutorial has been played the method stops here, even when the condition inside
    // fails. The one about the closed village can therefore only come after it.
    if (!tutorials->wasTutorialAlreadyPlayed(kTutorialNotEnoughCashToEnterPuzzles)) {
        if (BoardEntry::CashInReaches(mpVillage, price))
            tutorials->tryToPlayTutorial(mpScene, kTutorialNotEnoughCashToEnterPuzzles);
        return;
    }
    const int state = mpVillage->GetVillageState();
    // Only for the player's current village, from number 2 on, and only in states 1 and 2.
    if (!tutorials->wasTutorialAlreadyPlayed(kTutorialGoToClosedVillageToSell) && profile->CurrentVillage >= 2 &&
        profile->CurrentVillage == mpVillage->GetVillageID() && (state == 1 || state == 2))
        tutorials->tryToPlayTutorial(mpScene, kTutorialGoToClosedVillageToSell);
}

// The popup has one finger at a time, so the methods that point somewhere new call this first. The
// pointer is cleared because removal may destroy the node.
void EnterFieldPopup::RemoveFinger() {
    if (!mpFinger) return;
    mpFinger->removeFromParentAndCleanup(true);
    mpFinger = nullptr;
}

void EnterFieldPopup::SuggestEntering() {
    RemoveFinger();
    mpFinger = BoardEntry::AddFinger(this, mpEnterButton);
}

void EnterFieldPopup::SuggestClosing() {
    RemoveFinger();
    mpFinger = BoardEntry::AddFinger(this, mpCloseButton);
}

// The callback is kept until the popup ends: it gets true when the player enters and false if the
// popup is destroyed before that.
void EnterFieldPopup::SuggestUsingRunes(std::function<void(bool)> done) {
    mbSuggestingRunes = true;
    mTutorialCallback = std::move(done);
    RemoveFinger();
    mpFinger = BoardEntry::AddFinger(this, mpDoublingButton);
    // Leaves the rune button as the way forward; BuyForRunesCallback() enables this one again.
    if (mpEnterButton) mpEnterButton->setEnabled(false);
}

void EnterFieldPopup::StopSuggestingRunes() {
    mbSuggestingRunes = false;
    RemoveFinger();
}

// ---- SRPopup and the bus ------------------------------------------------------------------------

void EnterFieldPopup::SetInputEnabled(bool on) {
    mbInputEnabled = on;
    if (mpButtonMenu) mpButtonMenu->setEnabled(on);
    // The row menus are separate from the button menu and have to be switched one by one.
    // HandleEvent() empties this list before it removes the rows, so no destroyed menu is reached
    // here.
    for (engine::Menu* menu : mvRowMenus) menu->setEnabled(on);
    SetOnTouchEventsEnabled(on, 0);
}

void EnterFieldPopup::HandleShowAnimationFinished() {
    SRPopup::HandleShowAnimationFinished();
    // Waits until the popup has finished appearing, since a tutorial may point at its buttons.
    CheckForTutorial();
}

void EnterFieldPopup::RegisterEvents() { registerListener(this, kVRNEventActivePuzzleChanged); }

bool EnterFieldPopup::HandleEvent(const VRNEvent* event) {
    if (!event || event->GetType() != kVRNEventActivePuzzleChanged || !mpPanel) return false;
    // CreateButtons() appends to these lists and takes the row tags from the number of menus, so
    // they must be empty before the rebuild or the first row would not get tag 0. The initial list
    // restarts as well, so a change that triggers this counts as made outside the popup.
    mvRowMenus.clear();
    mvInitialActive.clear();
    mvCurrentActive.clear();
    // The button it points at goes away with its row.
    mpRememberedButton = nullptr;
    while (engine::Node* row = mpPanel->getChildByTag(kRowTag)) mpPanel->removeChild(row, true);
    CreateButtons();
    return false;
}
