/*
 * Builds a popup in which the player picks roof and wall colours for one building, sees them on a
 * preview and pays coins to apply them. The preview decides which parts can be painted; each such
 * part gets a toggle, and each toggle gets its own colour list and data source. Taps on a list
 * store the choice in that source, and the preview, the paint row and the final purchase read it
 * back from there. The building itself is not recoloured here: paying sends an event that carries
 * both colours. Construction therefore runs in a fixed order: preview, toggles, lists, paint row,
 * then the first tab.
 */
#include "village/popups/PaintPopup.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "core/scene/SceneEvents.h"
#include "data/CastleEntityDefinition.h"
#include "data/ColorDefinition.h"
#include "data/Config.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "menus/TopBar.h"
#include "profile/Profile.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/VRNToggle.h"
#include "ui/popups/PopupFrame.h"
#include "village/buildings/ColorDataSource.h"
#include "village/buildings/EntityGraphicalRepresentation.h"

namespace {
const engine::Color3B kTextColor(97, 62, 34);
// These two apply only when a part has no colour list and the config has no default colour for it
// either.
const engine::Color3B kFallbackRoof(169, 40, 8);
const engine::Color3B kFallbackWalls(255, 213, 179);
constexpr float kHeaderGap = 10.f;
// Horizontal space between the preview tile and the toggle tile.
constexpr float kHeaderBelowTop = 72.5f;
// Part index handed to the top bar so that it refreshes after the coins are spent.
constexpr int kTopBarCoins = 1;

engine::Color3B DefaultColour(ColorDefinition* definition, const engine::Color3B& fallback) {
    return definition ? definition->GetColor() : fallback;
}
}  // namespace

// The cell count is shared by the whole row class, not held per table, so it has to be set before
// init fills the tables with rows.
PaintPopup::PaintPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypePaint) { ColorTableRow::CELL_COUNT = kCellCount; }

// Returns null when init fails. The popup is deleted directly in that case, because autorelease is
// called only after init succeeds; on success the caller gets an autoreleased object and must
// retain it or add it to a parent to keep it.
PaintPopup* PaintPopup::create(SRScene* scene, BaseEntity* entity, const engine::Color3B& roof,
                               const engine::Color3B& wall) {
    auto* popup = new PaintPopup(scene);
    popup->RegisterEvents();
    if (!popup->init(entity, roof, wall)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

PaintPopup::~PaintPopup() {
    // The tables are child nodes and can still exist after this body has run, while the sources
    // are plain heap objects owned by this popup. Both links are cut first, so that no table is
    // left pointing at a deleted source or at a delegate that is being destroyed.
    for (engine::TableView* table : {mpRoofList, mpWallsList}) {
        if (!table) continue;
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    delete mpRoofSource;
    delete mpWallsSource;
}

void PaintPopup::RegisterEvents() { registerListener(this, kVRNEventInAppBought); }

// The two colours are the building's starting colours: they seed the preview and both lists, and
// UpdatePaintNodeVisibility later compares the choices with them. The entity is only borrowed. A
// false return can leave the popup half built, and create then deletes it.
bool PaintPopup::init(BaseEntity* entity, const engine::Color3B& roof, const engine::Color3B& wall) {
    if (!SRPopup::init()) return false;
    mpEntity = entity;
    mRoofColor = roof;
    mWallColor = wall;
    const engine::Size size(kPopupWidth, kPopupHeight);
    const engine::Size panelSize(kPopupWidth - kPanelInset, kPopupHeight - kPanelInset);
    setContentSize(size);

    SRScale9Node* frame = SRScale9Node::create("popup_01.png", "popup_02.png", "popup_03.png", size);
    SRGUIBackground* panel = SRGUIBackground::create(panelSize, false);
    engine::Sprite* backdrop = engine::Sprite::createWithSpriteFrameName("tile_03_03.png");
    if (!frame || !panel || !backdrop) return false;
    mpPanel = panel;
    frame->setAnchorPoint(0.f, 0.f);
    addChild(frame);
    panel->setAnchorPoint(0.f, 0.f);
    panel->setPosition(kPanelInset / 2.f, kPanelInset / 2.f);
    addChild(panel, 1);

    const engine::Vec2 listOrigin(panel->getPositionX(), panel->getPositionY() + kListRaise);
    const engine::Size backdropSize = backdrop->getContentSize();
    backdrop->setAnchorPoint(0.f, 0.f);
    // Stretches the tile to exactly the list area, with separate factors for width and height. An
    // empty sprite size gives a factor of 0 instead of a division by zero.
    backdrop->setScale(backdropSize.width > 0.f ? kListWidth / backdropSize.width : 0.f,
                       backdropSize.height > 0.f ? kListHeight / backdropSize.height : 0.f);
    backdrop->setPosition(listOrigin);
    addChild(backdrop, 2);

    // Must come before createColorList, which makes a list only for a part whose toggle exists.
    engine::Node* header = createHeader();
    if (!header) return false;
    header->setAnchorPoint(0.5f, 0.5f);
    header->setPosition(panel->getPositionX() + (panelSize.width - 6.f) / 2.f,
                        panel->getPositionY() + panelSize.height - kHeaderBelowTop);
    addChild(header, 2);

    engine::Node* lists = createColorList(engine::Size(kListWidth, kListHeight));
    if (!lists) return false;
    lists->setPosition(listOrigin);
    addChild(lists, 3);

    const Config* config = Config::GetInstance();
    const int price = config ? config->miPaintPrice : 0;
    auto* menu = engine::Menu::create();
    mpPaintButton = SRButton::create(
        static_cast<ButtonBGColor>(3), "gui_coins_02.png", std::to_string(price).c_str(),
        [this](engine::Ref*) { onPaintButtonClicked(); }, 0.f);
    mpPriceLabel = popupframe::CreateText(popupframe::Text("t_paint"), kFontConfigBold30,
                                          engine::TextHAlignment::CENTER, kTextColor);
    if (!menu || !mpPaintButton || !mpPriceLabel) return false;
    menu->setAnchorPoint(0.f, 0.f);
    menu->setPosition(0.f, 0.f);
    const float labelWidth = mpPriceLabel->getContentSize().width;
    const float buttonWidth = mpPaintButton->getContentSize().width;
    // Centres label, gap and button as one group on the panel. With a label of 100, a gap of 20
    // and a button of 180, half is 150: the button's centre lands 60 right of the middle and the
    // label's 100 left of it, so the group spans from -150 to +150 around the middle.
    const float half = (labelWidth + kPaintRowGap + buttonWidth) / 2.f;
    mpPaintButton->setAnchorPoint(0.5f, 0.5f);
    mpPaintButton->setPosition(half + panelSize.width / 2.f - buttonWidth / 2.f, kPaintRowY);
    mpPriceLabel->setAnchorPoint(0.5f, 0.5f);
    mpPriceLabel->setPosition(panelSize.width / 2.f - half + labelWidth / 2.f, kPaintRowY);
    menu->addChild(mpPaintButton);
    panel->addChild(menu, INT_MAX);
    panel->addChild(mpPriceLabel, 2);

    auto* closeMenu = engine::Menu::create();
    SRButton* close = CreateStandardCloseButton();
    if (!closeMenu || !close) return false;
    close->SetCallback([this](engine::Ref*) { onCloseButtonClicked(); });
    closeMenu->setPosition(0.f, 0.f);
    closeMenu->addChild(close);
    addChild(closeMenu, INT_MAX);

    // Opens on the roof tab when there is one, otherwise on the walls. This waits until lists and
    // paint row exist, since the handlers change the visibility of both.
    if (mpRoofToggle)
        onRoofButtonClicked();
    else if (mpWallsToggle)
        onWallsButtonClicked();
    UpdatePaintNodeVisibility();
    // Set last so that the tab selection just above makes no sound.
    mbInitialised = true;
    return true;
}

// Places the preview tile on the left and the toggle tile on the right. It returns null if a basic
// node can't be made, but a missing toggle or icon is tolerated.
engine::Node* PaintPopup::createHeader() {
    engine::Node* header = engine::Node::create();
    SRScale9Node* previewPanel = SRScale9Node::create("tile_01_01.png", "tile_01_02.png", "tile_01_03.png",
                                                      engine::Size(kPreviewSize, kPreviewSize));
    SRScale9Node* togglePanel = SRScale9Node::create("tile_02_01.png", "tile_02_02.png", "tile_02_03.png",
                                                     engine::Size(kTogglePanelWidth, kPreviewSize));
    auto* toggles = engine::Menu::create();
    if (!header || !previewPanel || !togglePanel || !toggles) return nullptr;
    previewPanel->setAnchorPoint(0.f, 0.f);
    header->addChild(previewPanel);
    mpPreviewPanel = previewPanel;
    togglePanel->setAnchorPoint(0.f, 0.f);
    togglePanel->setPosition(kPreviewSize + kHeaderGap, 0.f);
    header->addChild(togglePanel);
    // Has to run before the checks below, which ask the preview what can be painted. Without a
    // preview both halves get the "none" mark and no toggle is made.
    createGraphicalRepresentation();

    // The fraction is a share of the toggle tile's width: 0.25 is the middle of its left half, for
    // the roof, and 0.75 the middle of its right half, for the walls.
    auto none = [togglePanel](float fraction) {
        if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("none_icon.png")) {
            mark->setPosition(kTogglePanelWidth * fraction, kPreviewSize / 2.f);
            togglePanel->addChild(mark, 1);
        }
    };
    if (mpPreview && mpPreview->isRoofPaintable()) {
        mpRoofToggle =
            popupframe::CreateTileTab("roof_icon.png", kToggleSize, [this](engine::Ref*) { onRoofButtonClicked(); });
        if (mpRoofToggle) {
            mpRoofToggle->setPosition(0.f, 0.f);
            toggles->addChild(mpRoofToggle);
        }
    } else {
        none(0.25f);
    }
    if (mpPreview && mpPreview->areWallsPaintable()) {
        // For a castle the wall colour is presented as the banner, so only the icon differs; the
        // toggle and the list behind it are the same.
        const char* icon = dynamic_cast<CastleEntityDefinition*>(mpEntity) ? "banner_icon.png" : "wall_icon.png";
        mpWallsToggle = popupframe::CreateTileTab(icon, kToggleSize, [this](engine::Ref*) { onWallsButtonClicked(); });
        if (mpWallsToggle) {
            mpWallsToggle->setPosition(kTogglesWidth - mpWallsToggle->getContentSize().width, 0.f);
            toggles->addChild(mpWallsToggle);
        }
    } else {
        none(0.75f);
    }
    toggles->setAnchorPoint(0.f, 0.5f);
    toggles->setPosition(togglePanel->getPositionX() + (kTogglePanelWidth - kTogglesWidth) / 2.f,
                         togglePanel->getPositionY() + kPreviewSize / 2.f);
    header->addChild(toggles, 1);
    // A plain node starts with no size. init centres the header by its middle anchor, which works
    // only once this size is set.
    header->setContentSize(engine::Size(togglePanel->getPositionX() + kTogglePanelWidth, kPreviewSize));
    return header;
}

// Replaces any earlier preview, and leaves mpPreview null when the config, entity or tile is
// missing or no building can be generated. The new preview starts from the colours given to init,
// not from a later choice in the lists.
void PaintPopup::createGraphicalRepresentation() {
    if (mpPreview) mpPreview->removeFromParentAndCleanup(true);
    mpPreview = nullptr;
    const Config* config = Config::GetInstance();
    if (!config || !mpEntity || !mpPreviewPanel) return;
    mpPreview = config->GenerateBuildingFromStruct(mpEntity, false);
    if (!mpPreview) return;
    mpPreview->setRoofColor(mRoofColor);
    mpPreview->setWallsColor(mWallColor);
    const engine::Size size = mpPreview->getContentSize();
    // Starting from 1, the scale can only shrink the building, and the smaller ratio wins so that
    // it fits both ways undistorted. A building twice as wide and 1.25 times as tall as the tile
    // gets min(0.5, 0.8) = 0.5. A zero dimension is ignored.
    float scale = 1.f;
    if (size.width > 0.f) scale = std::min(scale, kPreviewSize / size.width);
    if (size.height > 0.f) scale = std::min(scale, kPreviewSize / size.height);
    mpPreview->setAnchorPoint(0.5f, 0.5f);
    mpPreview->setScale(scale);
    mpPreview->setPosition(kPreviewSize / 2.f, kPreviewSize / 2.f);
    mpPreviewPanel->addChild(mpPreview, 1);
}

// Direction, fill order and delegate are set before reloadData, so the first layout already uses
// them. The source must outlive the table's use of it, which the destructor takes care of.
engine::TableView* PaintPopup::createTable(ColorDataSource* source, const engine::Size& size, bool visible) {
    engine::TableView* table = engine::TableView::create(source, size);
    if (!table) return nullptr;
    table->setDirection(engine::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(this);
    table->setAnchorPoint(0.f, 0.f);
    table->setPosition(0.f, 0.f);
    table->setVisible(visible);
    table->reloadData();
    return table;
}

engine::Node* PaintPopup::createColorList(const engine::Size& size) {
    engine::Node* node = engine::Node::create();
    const Config* config = Config::GetInstance();
    if (!node || !config) return nullptr;
    node->setContentSize(size);
    const std::vector<ColorDefinition*>& colours = config->GetUnlockedBuildingColors();
    // A part without a toggle keeps a null source and list, and the other methods test for that.
    if (mpRoofToggle) {
        mpRoofSource = new ColorDataSource(colours, false);
        // The starting colour is selected before createTable, whose reloadData builds the first
        // rows from this source.
        mpRoofSource->SetSelectedColor(mRoofColor);
        mpRoofList = createTable(mpRoofSource, size, true);
        if (!mpRoofList) return nullptr;
        node->addChild(mpRoofList);
    }
    if (mpWallsToggle) {
        mpWallsSource = new ColorDataSource(colours, false);
        mpWallsSource->SetSelectedColor(mWallColor);
        // Starts hidden because both lists occupy the same place. If only the walls can be
        // painted, init shows this list through onWallsButtonClicked.
        mpWallsList = createTable(mpWallsSource, size, false);
        if (!mpWallsList) return nullptr;
        node->addChild(mpWallsList);
    }
    return node;
}

void PaintPopup::PlayTabSound() const {
    if (!mbInitialised) return;
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(kTabSound));
}

// Sets both toggles and both lists outright instead of flipping them, so pressing the tab that is
// already open leaves it open. onWallsButtonClicked is the mirror image.
void PaintPopup::onRoofButtonClicked() {
    if (mpRoofToggle) mpRoofToggle->setOn(true);
    if (mpRoofList) mpRoofList->setVisible(true);
    if (mpWallsToggle) mpWallsToggle->setOn(false);
    if (mpWallsList) mpWallsList->setVisible(false);
    PlayTabSound();
    UpdatePaintNodeVisibility();
}

void PaintPopup::onWallsButtonClicked() {
    if (mpWallsToggle) mpWallsToggle->setOn(true);
    if (mpWallsList) mpWallsList->setVisible(true);
    if (mpRoofToggle) mpRoofToggle->setOn(false);
    if (mpRoofList) mpRoofList->setVisible(false);
    PlayTabSound();
    UpdatePaintNodeVisibility();
}

// Rows are the table's cells, so the touch point is tested against each colour cell inside the
// row. Hidden cells are skipped.
void PaintPopup::tableCellHighlight(engine::TableView*, engine::TableViewCell* cell, engine::Vec2 point) {
    if (auto* row = dynamic_cast<ColorTableRow*>(cell))
        for (ColorTableCell* each : row->GetCells())
            if (each->isVisible() && each->getBoundingBox().containsPoint(point)) each->setHighlighted(true);
}

// Clears the whole row and ignores the point, since the finger may have moved off the cell that
// was highlighted.
void PaintPopup::tableCellUnhighlight(engine::TableView*, engine::TableViewCell* cell, engine::Vec2) {
    if (auto* row = dynamic_cast<ColorTableRow*>(cell))
        for (ColorTableCell* each : row->GetCells()) each->setHighlighted(false);
}

// Finds the touched colour in the row and makes it the selection of its list, or starts a purchase
// if it is the buy-more cell. A touch between cells, or on a hidden one, does nothing, not even a
// sound.
void PaintPopup::tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) {
    if (!mbInputEnabled) return;
    auto* row = dynamic_cast<ColorTableRow*>(cell);
    if (!row) return;
    ColorTableCell* touched = nullptr;
    for (ColorTableCell* each : row->GetCells())
        if (each->isVisible() && each->getBoundingBox().containsPoint(point)) {
            touched = each;
            break;
        }
    if (!touched) return;
    if (touched->IsBuyMore()) {
        onBuyMoreIAP();
    } else {
        // The old selection may sit in another row, so all rows in use are cleared before the new
        // cell is marked. The choice itself is kept in the source, which is what the preview and
        // the purchase read.
        for (engine::TableViewCell* shown : table->getCellsUsed())
            if (auto* each = dynamic_cast<ColorTableRow*>(shown)) each->deactivateAllCells();
        touched->SetSelected(true);
        ColorDataSource* source = table == mpRoofList ? mpRoofSource : mpWallsSource;
        if (source) source->SetSelectedColor(touched->getColor());
    }
    PlayTabSound();
    // Both parts are refreshed from their sources whichever list was touched. After a buy-more tap
    // the selections are unchanged, so the preview looks the same.
    if (mpPreview) {
        if (mpRoofSource) mpPreview->setRoofColor(mpRoofSource->GetSelectedColor());
        if (mpWallsSource) mpPreview->setWallsColor(mpWallsSource->GetSelectedColor());
    }
    UpdatePaintNodeVisibility();
}

// The paint row is hidden only when both lists exist and both choices equal the starting colours.
// Going back to those colours by hand hides it again.
void PaintPopup::UpdatePaintNodeVisibility() {
    const bool unchanged = mpRoofSource && mpWallsSource && mpRoofSource->GetSelectedColor() == mRoofColor &&
                           mpWallsSource->GetSelectedColor() == mWallColor;
    if (mpPaintButton) mpPaintButton->setVisible(!unchanged);
    if (mpPriceLabel) mpPriceLabel->setVisible(!unchanged);
}

void PaintPopup::onPaintButtonClicked() {
    if (!mbInputEnabled) return;
    const Config* config = Config::GetInstance();
    Profile* profile = Profile::GetInstance();
    if (!config || !profile) return;
    const int price = config->miPaintPrice;
    // A balance equal to the price is enough: with a price of 50, 50 coins pass and 49 open the
    // popup for more currency. Nothing has been charged or sent at that point, and this popup
    // stays open.
    if (profile->GetCurrencyValue(kCurrencyCoins) < price) {
        if (mpScene) mpScene->ShowPopupForMoreCurrency(kCurrencyCoins, "building painting");
        return;
    }
    profile->IncreaseGoldBy(-price, "paint building");
    if (TopBar* bar = mpScene ? mpScene->GetTopBar() : nullptr) bar->UpdateParts(kTopBarCoins, true);
    // A part without a list is sent with the config's default colour, or the fixed fallback, not
    // with the colour that was given to init.
    const engine::Color3B roof =
        mpRoofSource ? mpRoofSource->GetSelectedColor() : DefaultColour(config->GetDefaultRoofColor(), kFallbackRoof);
    const engine::Color3B walls = mpWallsSource ? mpWallsSource->GetSelectedColor()
                                                : DefaultColour(config->GetDefaultWallsColor(), kFallbackWalls);
    sendEvent(new VRNEventBuildingPainted(roof, walls));
    // Comes last because it may destroy this popup; no member is used afterwards.
    if (mpScene) mpScene->TryToDestroyPopup(kSRPopupTypePaint);
}

void PaintPopup::onCloseButtonClicked() {
    if (mpScene) mpScene->TryToDestroyPopup(kSRPopupTypePaint);
}

void PaintPopup::onBuyMoreIAP() {
    sendEvent(new VRNEventBuyMoreButtonPressed(ColorDataSource::BuyMoreOfferID(), "Paint popup"));
}

// A purchase may have unlocked colours, so each list that exists reloads them, including the one
// on the hidden tab. The result is false even when the event was handled here.
bool PaintPopup::HandleEvent(const VRNEvent* event) {
    if (event->GetType() != kVRNEventInAppBought) return false;
    for (bool roof : {true, false}) {
        engine::TableView* table = roof ? mpRoofList : mpWallsList;
        ColorDataSource* source = roof ? mpRoofSource : mpWallsSource;
        if (table && source) source->ReloadUnlockedColors(table);
    }
    return false;
}

// The flag is needed besides the disabled controls: tableCellTouched and onPaintButtonClicked
// check it themselves. The tab handlers have no such check and rely on their toggles being
// disabled.
void PaintPopup::SetInputEnabled(bool enabled) {
    mbInputEnabled = enabled;
    for (engine::TableView* table : {mpRoofList, mpWallsList})
        if (table) table->setTouchEnabled(enabled);
    for (VRNToggle* toggle : {mpRoofToggle, mpWallsToggle})
        if (toggle) toggle->setEnabled(enabled);
    if (mpPaintButton) mpPaintButton->setEnabled(enabled);
}
