/*
 * Builds a paged grid of tile buttons and turns a tap into the group's new active tile. Everything
 * rests on the index of a tile in mvTiles: init filters and sorts that list once, then lays the
 * buttons out in the same order, so page, row and column all follow by division. The pages lie
 * side by side on one strip behind a clipping window; paging slides the strip and moves
 * miFirstShown, which in turn decides whether a tapped button counts as shown. A choice is written
 * to the group before the opener is told, and then the popup closes.
 */
#include "modes/entry/ChoosePuzzlePopup.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "modes/entry/EnterFieldPopup.h"
#include "profile/Profile.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"

namespace {
constexpr int kTileSound = 87;
constexpr float kShiftInset = 11.f;
constexpr const char* kResearchAnimation = "Animations/almanac_research_anim.sam";
}  // namespace

ChoosePuzzlePopup* ChoosePuzzlePopup::create(SRScene* scene, EnterFieldPopup* opener, PuzzleDefinition* tile,
                                             VillageDefinition* village) {
    // The object is deleted by hand if init fails, as it joins the autorelease pool only after
    // success.
    auto* popup = new ChoosePuzzlePopup(scene);
    if (!popup->init(opener, tile, village)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool ChoosePuzzlePopup::init(EnterFieldPopup* opener, PuzzleDefinition* tile, VillageDefinition* village) {
    if (!SRPopup::init()) return false;
    mpOpener = opener;
    mpCurrentTile = tile;
    mpVillage = village;
    Config* config = Config::GetInstance();
    const Profile* profile = Profile::GetInstance();

    // A tile still being researched is listed too, since only the not-started status excludes it.
    // If the tile, config or profile is missing, the list stays empty and the popup still opens
    // with a small bare panel.
    if (tile && config && profile)
        for (PuzzleDefinition* member : config->GetAllPuzzleDefinitionsFromGroup(tile->GetGroup()))
            if (member && profile->IsPuzzleUnlocked(member->GetPuzzleID()) &&
                (!member->CanBeResearched() || profile->GetPuzzleResearchStatus(member) != kResearchStatusNotStarted))
                mvTiles.push_back(member);
    // This order fixes each tile's page, row and column, so the list must not change once the
    // buttons exist.
    std::stable_sort(mvTiles.begin(), mvTiles.end(), [](const PuzzleDefinition* a, const PuzzleDefinition* b) {
        return a->GetAlmanacOrder() < b->GetAlmanacOrder();
    });

    const int n = static_cast<int>(mvTiles.size());
    engine::Size tileSize;
    // The sprite is never added to the scene; it only lends its size, and the current tile's size
    // then stands for the whole grid.
    if (engine::Sprite* measure = tile ? tile->CreateThisPuzzleSprite(false, false, false) : nullptr)
        tileSize = measure->getContentSize();
    // With tiles of 80 by 80, 3 tiles give 3 columns and 1 row: 4 * 14 + 240 = 296 wide and 80 +
    // 20 = 100 high. With 7 tiles there are 5 columns and 2 rows: 6 * 14 + 400 = 484 wide and 160
    // + 14 + 20 = 194 high. More tiles add pages, not size.
    const int columns = n >= kRowLength ? kRowLength : n;
    const int rows = std::min(2, (n + kRowLength - 1) / kRowLength);
    const engine::Size content((columns + 1) * kGap + columns * tileSize.width,
                               rows * tileSize.height + (rows / 2) * kGap + 20.f);
    mpContentPanel = SRGUIBackground::create(content, false);
    mpFramePanel = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png",
                                        engine::Size(content.width + 40.f, content.height + 40.f));
    if (!mpContentPanel || !mpFramePanel) return false;
    addChild(mpFramePanel, -5);
    const engine::Size frame = mpFramePanel->getContentSize();
    setContentSize(frame);
    mpContentPanel->setAnchorPoint(0.5f, 0.5f);
    mpContentPanel->setPosition(frame.width / 2.f, frame.height / 2.f);
    mpFramePanel->addChild(mpContentPanel, 1);

    mpShiftMenu = engine::Menu::create();
    mpShiftMenu->setAnchorPoint(0.f, 0.f);
    mpShiftMenu->setPosition(0.f, 0.f);
    mpFramePanel->addChild(mpShiftMenu, 5);
    mpLeftButton = CreateShiftButton(false);
    mpRightButton = CreateShiftButton(true);
    if (mpLeftButton) {
        mpLeftButton->setPosition(kShiftInset, frame.height / 2.f);
        mpShiftMenu->addChild(mpLeftButton);
    }
    if (mpRightButton) {
        mpRightButton->setPosition(frame.width - kShiftInset, frame.height / 2.f);
        mpShiftMenu->addChild(mpRightButton);
    }
    SetOnTouchEventsEnabled(true, kTouchPriority);

    // The stencil has the size of one page, so the neighbouring pages on the strip stay hidden.
    engine::LayerColor* stencil =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), content.width, content.height);
    mpClippingNode = engine::ClippingNode::create(stencil);
    mpClippingNode->setPosition(0.f, 0.f);
    mpContentPanel->addChild(mpClippingNode, 2);
    mpPageStrip = engine::Node::create();
    mpClippingNode->addChild(mpPageStrip);
    // The tick is a child of the strip, not of the window, so it slides along with its tile; its z
    // of 5 keeps it above the rows at 2.
    mpTick = engine::Sprite::createWithSpriteFrameName("options_check_icon.png");
    if (mpTick) mpPageStrip->addChild(mpTick, 5);

    // Pages of two rows of five, side by side on the strip.
    const float y0 = content.height - kTopRowOffset;
    float pageX = 0.f, rowY = y0;
    int rowOnPage = 0;
    engine::Node* row = nullptr;
    engine::Menu* menu = nullptr;
    float width = 0.f, tallest = 0.f;
    int inRow = 0;
    int current = -1;
    for (int i = 0; i < n; ++i) {
        // A new row with its own menu starts whenever the previous one was closed, so mvRowMenus
        // gets one entry for every five tiles, the last one possibly shorter.
        if (!row) {
            row = engine::Node::create();
            menu = engine::Menu::create();
            menu->setAnchorPoint(0.f, 0.f);
            menu->setPosition(0.f, 0.f);
            row->addChild(menu);
            mvRowMenus.push_back(menu);
            mpPageStrip->addChild(row, 2);
            width = tallest = 0.f;
            inRow = 0;
        }
        if (engine::MenuItemSprite* button = CreatePuzzleButton(mvTiles[i])) {
            const engine::Size size = button->getContentSize();
            tallest = std::max(tallest, size.height);
            button->setPosition(width + size.width / 2.f, tallest / 2.f);
            menu->addChild(button);
            width += size.width;
            // The gap goes between buttons but not after the fifth: five buttons of 80 make a row
            // 5 * 80 + 4 * 14 = 456 wide.
            if (inRow + 1 < kRowLength) width += kGap;
        }
        ++inRow;
        if (mvTiles[i] == mpCurrentTile) current = i;
        if (inRow == kRowLength || i + 1 == n) {
            row->setContentSize(engine::Size(width, tallest));
            row->setAnchorPoint(0.f, 0.f);
            row->setPosition(pageX + kGap, rowY);
            // After a page's first row the next goes below it; after the second, the layout moves
            // to the top of the next page.
            if (rowOnPage == 0) {
                rowY -= kGap + tallest;
                rowOnPage = 1;
            } else {
                // A full row of 456 plus two gaps of 14 is 484, the same as the content width for
                // such tiles. Pages must be exactly that far apart, because the strip is moved by
                // whole content widths.
                pageX += width + 2.f * kGap;
                rowY = y0;
                rowOnPage = 0;
            }
            row = nullptr;
        }
    }
    // A current tile that is not listed opens the first page rather than an empty one past the last.
    const int k = current >= 0 ? current : 0;
    // Integer division finds the page: the tile at index 13 is on page 1, so miFirstShown becomes
    // 10 and the strip starts one content width to the left.
    miFirstShown = (k / kPageSize) * kPageSize;
    mpPageStrip->setPositionX(-static_cast<float>(k / kPageSize) * content.width);
    if (current >= 0)
        if (engine::MenuItemSprite* button = GetButtonFor(mvTiles[current])) PlaceTickOnButton(button);
    if (mpTick) mpTick->setVisible(current >= 0);
    RefreshShiftButtons();
    return true;
}

engine::MenuItemSprite* ChoosePuzzlePopup::GetButtonFor(const PuzzleDefinition* tile) const {
    const auto found = std::find(mvTiles.begin(), mvTiles.end(), tile);
    if (found == mvTiles.end()) return nullptr;
    // Reverses the layout of init: index 13 is row menu 2, column 3. An unlisted tile gives null.
    const size_t index = static_cast<size_t>(found - mvTiles.begin());
    const size_t rowIndex = index / kRowLength;
    if (rowIndex >= mvRowMenus.size()) return nullptr;
    const auto& buttons = mvRowMenus[rowIndex]->getChildren();
    const size_t column = index % kRowLength;
    return column < buttons.size() ? dynamic_cast<engine::MenuItemSprite*>(buttons[column]) : nullptr;
}

engine::MenuItemSprite* ChoosePuzzlePopup::CreatePuzzleButton(PuzzleDefinition* tile) {
    if (!tile) return nullptr;
    const Profile* profile = Profile::GetInstance();
    Config* config = Config::GetInstance();
    // Without a profile the tile counts as not researched, so a researchable one gets neither the
    // worker mark nor the animation.
    const ResearchStatus status = profile ? profile->GetPuzzleResearchStatus(tile) : kResearchStatusNotStarted;
    const PuzzleGroup* group = config ? config->GetPuzzleGroupByID(tile->GetGroup()) : nullptr;
    const bool worker =
        group && group->GetWorkerChangedMark() && (status == kResearchStatusResearched || !tile->CanBeResearched());
    // Called twice, because the normal and the pressed image are separate nodes and a node can
    // have only one parent. The mark and the animation are children of the sprite, so they shrink
    // with it when pressed.
    auto image = [&](float scale) -> engine::Node* {
        engine::Sprite* sprite = tile->CreateThisPuzzleSprite(true, false, false);
        if (!sprite) return nullptr;
        sprite->setScale(scale);
        const engine::Size size = sprite->getContentSize();
        if (worker)
            if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("puzzle_worker.png")) {
                const engine::Size own = mark->getContentSize();
                mark->setPosition(own.width / 2.f - 10.f, own.height / 2.f);
                sprite->addChild(mark, 2);
            }
        if (status == kResearchStatusResearching) {
            const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(kResearchAnimation);
            if (engine::AnimationNode* research = engine::AnimationNode::create(path)) {
                research->setAnchorPoint(0.5f, 0.5f);
                research->setPosition(size.width / 2.f, size.height / 2.f);
                research->setScale(1.f);
                research->playSection("01", true);
                sprite->addChild(research, 4);
            }
        }
        return sprite;
    };
    engine::Node* normal = image(1.f);
    engine::Node* selected = image(0.8f);
    // If either image is missing there is no button; init tests for that and leaves the place
    // empty.
    if (!normal || !selected) return nullptr;
    return engine::MenuItemSprite::create(normal, selected,
                                          [this, tile](engine::Ref* sender) { PuzzleButtonClicked(sender, tile); });
}

engine::MenuItemSprite* ChoosePuzzlePopup::CreateShiftButton(bool right) {
    float w = 0.f;
    // The bar is made as wide as its frame is tall; if the frame is not in the cache, the width
    // stays 0.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("button_07_01.png"))
        w = frame->getOriginalSize().height;
    SRScaleBar* bars[2] = {SRScaleBar::create("button_07_01.png", "button_07_02.png", w),
                           SRScaleBar::create("button_07_01.png", "button_07_02.png", w)};
    for (SRScaleBar* bar : bars) {
        if (!bar) return nullptr;
        bar->setAnchorPoint(0.5f, 0.5f);
        if (engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("arrow_01.png")) {
            const engine::Size size = bar->getContentSize();
            arrow->setPosition(size.width / 2.f + (right ? 1.f : -1.f), size.height / 2.f);
            // One picture serves both directions: the left button mirrors it and shifts it 1 unit
            // to the other side.
            arrow->setFlippedX(!right);
            bar->addChild(arrow, 2);
        }
    }
    bars[1]->setScale(0.9f);
    auto* item = engine::MenuItemSprite::create(bars[0], bars[1], [this, right](engine::Ref*) { ShiftPuzzles(right); });
    return item;
}

void ChoosePuzzlePopup::PlaceTickOnButton(engine::Node* button) {
    if (!mpTick || !button || !button->getParent() || !mpTick->getParent()) return;
    const engine::Size size = button->getContentSize();
    // Button and tick have different parents, so the point goes through world space. The offset is
    // a third of the button's size to the right and down, 30 and -30 for a button of 90 by 90.
    const engine::Vec2 world = button->getParent()->convertToWorldSpace(button->getPosition()) +
                               engine::Vec2(size.width / 3.f, -size.height / 3.f);
    mpTick->setPosition(mpTick->getParent()->convertToNodeSpace(world));
    mpTick->setVisible(true);
}

void ChoosePuzzlePopup::AddArrow(const engine::Vec2& point, bool above) {
    if (!mpFramePanel) return;
    mpArrow = engine::Sprite::createWithSpriteFrameName("popup_triangle.png");
    if (!mpArrow) return;
    mpFramePanel->addChild(mpArrow, 2);
    // Only x follows the given point; y is fixed just outside the panel's edge. The conversion
    // happens once, so the popup must already stand at its final position.
    const engine::Vec2 local = mpFramePanel->convertToNodeSpace(point);
    if (above) {
        mpArrow->setPosition(local.x, -4.f);
    } else {
        mpArrow->setFlippedY(true);
        mpArrow->setPosition(local.x, mpFramePanel->getContentSize().height + 4.f);
    }
}

bool ChoosePuzzlePopup::CanShift(bool right) const {
    // With 23 tiles and the page at 10 showing, right leads to 20 and left to 0, both allowed. At
    // 20, right would be 30 and is refused; at 0, left would be -10 and is refused.
    const int next = CalculateNextIndex(right);
    return right ? next < static_cast<int>(mvTiles.size()) : next >= 0;
}

int ChoosePuzzlePopup::CalculateNextIndex(bool right) const { return miFirstShown + (right ? kPageSize : -kPageSize); }

void ChoosePuzzlePopup::RefreshShiftButtons() {
    // A button with no page to go to is hidden rather than greyed out.
    if (mpRightButton) mpRightButton->setVisible(CanShift(true));
    if (mpLeftButton) mpLeftButton->setVisible(CanShift(false));
}

void ChoosePuzzlePopup::ShiftPuzzles(bool right) {
    // Taps during a slide are dropped, so index and strip advance together, one page at a time.
    if (mbShifting || !CanShift(right) || !mpContentPanel || !mpPageStrip) return;
    const float width = mpContentPanel->getContentSize().width;
    if (width == 0.f) return;
    // The index moves before the slide ends, so the arrows and the check in PuzzleButtonClicked
    // already follow the new page while it is still arriving.
    miFirstShown = CalculateNextIndex(right);
    RefreshShiftButtons();
    mbShifting = true;
    // Later tiles lie to the right, so paging right moves the strip left. The final step of the
    // sequence unlocks paging again.
    mpPageStrip->runAction(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::MoveBy::create(kPageSeconds, engine::Vec2(right ? -width : width, 0.f))),
        engine::CallFunc::create([this] { mbShifting = false; }), nullptr));
}

void ChoosePuzzlePopup::PuzzleButtonClicked(engine::Ref* sender, PuzzleDefinition* tile) {
    // Buttons of the other pages lie outside the window but are still in their menus: a tap that
    // reaches one was a tap outside the tiles shown.
    const auto found = std::find(mvTiles.begin(), mvTiles.end(), tile);
    // An unlisted tile gets -1, which is always below miFirstShown, and so ends in a plain close.
    const int index = found == mvTiles.end() ? -1 : static_cast<int>(found - mvTiles.begin());
    if (index < miFirstShown || index >= miFirstShown + kPageSize) {
        Close();
        return;
    }
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(kTileSound));
    // Tapping the tile that is already ticked plays the sound and closes without touching the
    // group or the opener.
    if (tile && tile != mpCurrentTile) {
        PlaceTickOnButton(dynamic_cast<engine::Node*>(sender));
        mpCurrentTile = tile;
        // The group is updated first, so it already names the new tile when the opener refreshes
        // its button.
        if (Config* config = Config::GetInstance())
            if (PuzzleGroup* group = config->GetPuzzleGroupByID(tile->GetGroup()))
                group->SetActivePuzzle(tile->GetPuzzleID());
        // The field popup is told only while it is still open beneath.
        if (mpOpener && mpScene && mpScene->IsPopupOnStack(mpOpener)) mpOpener->RefreshActiveButton(tile);
        // Input goes off before closing, so a further tap cannot choose another tile while the
        // popup is still on screen.
        SetInputEnabled(false);
    }
    Close();
}

void ChoosePuzzlePopup::Close() {
    if (mpScene) mpScene->TryToDestroyPopup(kSRPopupTypeChoosePuzzle);
}

void ChoosePuzzlePopup::SetInputEnabled(bool on) {
    mbInputEnabled = on;
    SetOnTouchEventsEnabled(on, kTouchPriority);
    for (engine::Menu* menu : mvRowMenus) menu->setEnabled(on);
}

// Claiming the touch here is what makes the matching onTouchEnded arrive, and that is where the
// popup closes.
bool ChoosePuzzlePopup::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void ChoosePuzzlePopup::onTouchEnded(engine::Touch*, engine::Event*) { Close(); }
