/*
 * Builds the coat-of-arms editor and carries a choice from a touch to the profile. init assembles
 * the panel, the header with its live coat, three tables stacked in one place and the buttons,
 * then opens the icon tab. createColorList seeds one data source per table from the profile;
 * touches and randomize then write to a source and show the same value on the header coat.
 * onDoneButtonClicked reads only the sources, so a new way of changing the choice has to update
 * both source and coat. The popup owns the sources and is the tables' delegate, which fixes the
 * order of work in its destructor.
 */
#include "kingdom/CoatOfArmsPopup.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "core/scene/SceneEvents.h"
#include "data/ColorDefinition.h"
#include "data/Config.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "kingdom/CoatOfArms.h"
#include "kingdom/IconDataSource.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"
#include "ui/FingerPointer.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/VRNToggle.h"
#include "ui/popups/PopupFrame.h"
#include "village/buildings/ColorDataSource.h"

namespace {
const engine::Color3B kTitleColor(243, 231, 217);
constexpr int kPanelZ = 1;
constexpr int kBackdropZ = 2;
constexpr int kHeaderZ = 2;
constexpr int kTablesZ = 3;
constexpr int kCloseMenuZ = 10;
constexpr float kHeaderCoatGap = 10.f;
constexpr float kHeaderAboveList = 47.f;
constexpr float kRandomizeRightMargin = 20.f;
constexpr float kFingerRotation = -40.f;
// Share of the randomize button's size by which the finger moves left and up from the middle of
// the button's right edge. For a 100 by 50 button that is 40 left and 20 up: 10 right of its
// centre and 5 below its top.
constexpr float kFingerShift = 0.4f;

// The first visible cell of `cells` whose box holds `point`, or null.
template <typename Cell>
Cell* CellAt(const std::vector<Cell*>& cells, const engine::Vec2& point) {
    // Bounding boxes are in the parent's space, so the point must be in the coordinates of the row
    // that holds the cells.
    for (Cell* cell : cells)
        if (cell->isVisible() && cell->getBoundingBox().containsPoint(point)) return cell;
    return nullptr;
}
}  // namespace

CoatOfArmsPopup::CoatOfArmsPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeCoatOfArms) {
    // The count is static and is read whenever a row is built or filled, so it has to be set
    // before init creates the tables and must not change while they live: a row keeps the number
    // of cells it was built with.
    ColorTableRow::CELL_COUNT = kCellCount;
}

CoatOfArmsPopup* CoatOfArmsPopup::create(SRScene* scene) {
    auto* popup = new CoatOfArmsPopup(scene);
    popup->RegisterEvents();
    if (!popup->init()) {
        // init can stop at any step. The destructor copes with that because the table and source
        // pointers start as null.
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

CoatOfArmsPopup::~CoatOfArmsPopup() {
    // The tables are children and may outlive this body; they must not reach the sources or this.
    for (engine::TableView* table : {mpLeftColorTable, mpRightColorTable, mpIconTable}) {
        // A table is null when init failed before or inside createColorList.
        if (!table) continue;
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    // The popup owns the sources; the tables only point at them. Deleting comes after the
    // detaching above, so no table is left with a dangling source.
    delete mpLeftColorSource;
    delete mpRightColorSource;
    delete mpIconSource;
}

void CoatOfArmsPopup::RegisterEvents() { registerListener(this, kVRNEventInAppBought); }

bool CoatOfArmsPopup::init() {
    if (!SRPopup::init()) return false;
    const engine::Size size(kPopupWidth, kPopupHeight);
    const engine::Size panelSize(kPopupWidth - kPanelInset, kPopupHeight - kPanelInset);
    setContentSize(size);

    SRScale9Node* frame = popupframe::CreateFrame(size);
    SRGUIBackground* panel = SRGUIBackground::create(panelSize, true);
    engine::Sprite* backdrop = engine::Sprite::createWithSpriteFrameName("tile_03_03.png");
    engine::Label* title = popupframe::CreateText(popupframe::Text("coat_of_arms_h"), kFontConfigBold30,
                                                  engine::TextHAlignment::CENTER, kTitleColor);
    if (!frame || !panel || !backdrop || !title) return false;
    mpPanel = panel;

    frame->setAnchorPoint(0.f, 0.f);
    frame->setPosition(0.f, 0.f);
    addChild(frame);

    panel->setAnchorPoint(0.f, 0.f);
    // Half the inset on each side: the 479 by 505 panel sits 19 in from every edge of the 517 by
    // 543 popup.
    panel->setPosition(kPanelInset / 2.f, kPanelInset / 2.f);
    addChild(panel, kPanelZ);

    // Shared by the backdrop and the tables so that they coincide. It lies 90 above the panel's
    // bottom, which leaves a strip for the done and randomize buttons.
    const engine::Vec2 listOrigin(panel->getPositionX(), panel->getPositionY() + kListRaise);
    const engine::Size backdropSize = backdrop->getContentSize();
    backdrop->setAnchorPoint(0.f, 0.f);
    // Each axis is stretched on its own to fill the 473 by 217 list area, so a tile 100 wide gets
    // a horizontal scale of 4.73. A tile without size gets scale 0 instead of a division by zero.
    backdrop->setScale(backdropSize.width > 0.f ? kListWidth / backdropSize.width : 0.f,
                       backdropSize.height > 0.f ? kListHeight / backdropSize.height : 0.f);
    backdrop->setPosition(listOrigin);
    addChild(backdrop, kBackdropZ);

    SRScaleBar* top = panel->GetTopRow();
    title->setAnchorPoint(0.5f, 0.5f);
    title->setPosition(top->getContentSize().width / 2.f, top->getContentSize().height / 2.f);
    top->addChild(title);

    engine::Node* header = createHeader();
    if (!header) return false;
    SRScaleBar* middle = panel->GetMiddleRow();
    // The row's height is multiplied by its own vertical scale, so a stretched row still gives its
    // drawn top edge.
    const float middleTop = middle->getPositionY() + middle->getContentSize().height * middle->getScaleY();
    header->setAnchorPoint(0.5f, 0.5f);
    header->setPosition(panel->getPositionX() + (panelSize.width - 6.f) / 2.f, middleTop - kHeaderAboveList);
    addChild(header, kHeaderZ);

    engine::Node* tables = createColorList(engine::Size(kListWidth, kListHeight));
    if (!tables) return false;
    tables->setPosition(listOrigin);
    addChild(tables, kTablesZ);

    auto* menu = engine::Menu::create();
    mpDoneButton = SRButton::create(
        kButtonBGColor2, "", popupframe::Text("lm_done").c_str(), [this](engine::Ref*) { onDoneButtonClicked(); }, 0.f);
    mpRandomizeButton = SRButton::create(
        kButtonBGColor2, "random_ico.png", "", [this](engine::Ref*) { randomizeButtonClicked(); }, 0.f);
    if (!menu || !mpDoneButton || !mpRandomizeButton) return false;
    // With the menu at the panel's origin, button positions are also panel positions.
    // SuggestClickingRandomize relies on this when it adds only the panel's and the button's
    // positions.
    menu->setAnchorPoint(0.f, 0.f);
    menu->setPosition(0.f, 0.f);
    mpDoneButton->setAnchorPoint(0.5f, 0.5f);
    mpDoneButton->setPosition(panelSize.width / 2.f, kButtonsY);
    mpRandomizeButton->setAnchorPoint(1.f, 0.5f);
    mpRandomizeButton->setPosition(panelSize.width - kRandomizeRightMargin, kButtonsY);
    menu->addChild(mpDoneButton);
    menu->addChild(mpRandomizeButton);
    // INT_MAX keeps the buttons over the panel's other children. Depth counts among siblings only,
    // so this does not lift them over the close menu, which is a child of the popup itself.
    panel->addChild(menu, INT_MAX);

    auto* closeMenu = engine::Menu::create();
    SRButton* close = CreateStandardCloseButton();
    if (!closeMenu || !close) return false;
    close->SetCallback([this](engine::Ref*) { onCloseButtonClicked(); });
    closeMenu->setPosition(0.f, 0.f);
    closeMenu->addChild(close);
    addChild(closeMenu, kCloseMenuZ);

    // Opening goes through the same path as a tap on the icon tab: it sets the toggles and the
    // table visibility, and it also plays the tab sound.
    onIconButtonClicked();
    return true;
}

engine::Node* CoatOfArmsPopup::createHeader() {
    engine::Node* header = engine::Node::create();
    SRScale9Node* coatFrame = SRScale9Node::create("tile_01_01.png", "tile_01_02.png", "tile_01_03.png",
                                                   engine::Size(kCoatFrameSize, kCoatFrameSize));
    SRScale9Node* tabFrame = SRScale9Node::create("tile_02_01.png", "tile_02_02.png", "tile_02_03.png",
                                                  engine::Size(kTabFrameWidth, kCoatFrameSize));
    mpIconTab = popupframe::CreateTileTab("coat_icon_01.png", CoatOfArmsPopup::kTabButtonSize,
                                          [this](engine::Ref*) { onIconButtonClicked(); });
    mpLeftColorTab = popupframe::CreateTileTab("coat_icon_02.png", CoatOfArmsPopup::kTabButtonSize,
                                               [this](engine::Ref*) { onLeftColorButtonClicked(); });
    mpRightColorTab = popupframe::CreateTileTab("coat_icon_03.png", CoatOfArmsPopup::kTabButtonSize,
                                                [this](engine::Ref*) { onRightColorButtonClicked(); });
    auto* tabs = engine::Menu::create();
    // Created from the profile, as the sources are in createColorList, so the header and the
    // marked cells start from the same saved choice.
    mpCoat = CoatOfArms::createUsingProfileData(true);
    if (!header || !coatFrame || !tabFrame || !mpIconTab || !mpLeftColorTab || !mpRightColorTab || !tabs || !mpCoat)
        return nullptr;

    header->setContentSize(engine::Size(kCoatFrameSize + kHeaderCoatGap + kTabFrameWidth, kCoatFrameSize));
    coatFrame->setAnchorPoint(0.f, 0.f);
    coatFrame->setPosition(0.f, 0.f);
    header->addChild(coatFrame);
    tabFrame->setAnchorPoint(0.f, 0.f);
    tabFrame->setPosition(kCoatFrameSize + kHeaderCoatGap, 0.f);
    header->addChild(tabFrame);

    mpIconTab->setPosition(0.f, 0.f);
    // The row is 3 * 95 + 20 = 305 wide, so the tabs start at 0, 105 and 210 with gaps of 10
    // between them.
    mpLeftColorTab->setPosition(kTabRowWidth - 2.f * kTabButtonSize - 10.f, 0.f);
    mpRightColorTab->setPosition(kTabRowWidth - kTabButtonSize, 0.f);
    tabs->setAnchorPoint(0.f, 0.5f);
    // Centres the tab row in its frame: the frame starts at 125 and the spare width is 324 - 305 =
    // 19, so the row starts at 134.5.
    tabs->setPosition(tabFrame->getPositionX() + (kTabFrameWidth - kTabRowWidth) / 2.f,
                      tabFrame->getPositionY() + kCoatFrameSize / 2.f);
    tabs->addChild(mpIconTab);
    tabs->addChild(mpLeftColorTab);
    tabs->addChild(mpRightColorTab);
    header->addChild(tabs, 1);

    mpCoat->setAnchorPoint(0.5f, 0.5f);
    mpCoat->setPosition(kCoatFrameSize / 2.f, kCoatFrameSize / 2.f);
    header->addChild(mpCoat, 1);
    return header;
}

// Builds one of the three tables. They all get the same position and size, and visibility alone
// decides which one shows. The source stays the popup's to delete.
engine::TableView* CoatOfArmsPopup::createTable(engine::TableViewDataSource* source, const engine::Size& size,
                                                bool visible) {
    engine::TableView* table = engine::TableView::create(source, size);
    if (!table) return nullptr;
    table->setDirection(engine::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(this);
    table->setAnchorPoint(0.f, 0.f);
    table->setPosition(0.f, 0.f);
    table->setVisible(visible);
    return table;
}

engine::Node* CoatOfArmsPopup::createColorList(const engine::Size& size) {
    Config* config = Config::GetInstance();
    Profile* profile = Profile::GetInstance();
    const std::vector<ColorDefinition*> colours =
        config ? config->GetUnlockedCoatColors() : std::vector<ColorDefinition*>();
    // Left and right have separate sources because each holds its own selection. They are stored
    // in members at once, so the destructor frees them even if a table cannot be created below.
    mpLeftColorSource = new ColorDataSource(colours, true);
    mpRightColorSource = new ColorDataSource(colours, true);
    mpIconSource = new IconDataSource(IconDataSource::CreateCatalogue(profile));
    // Selections are set before the tables exist, because a row gets its selection mark while it
    // is being filled. Without a profile the sources keep their initial selection.
    if (profile) {
        mpLeftColorSource->SetSelectedColor(profile->CoatLeftColor);
        mpRightColorSource->SetSelectedColor(profile->CoatRightColor);
        mpIconSource->SetSelectedName(profile->CoatIconName);
    }
    mpLeftColorTable = createTable(mpLeftColorSource, size, false);
    mpRightColorTable = createTable(mpRightColorSource, size, false);
    mpIconTable = createTable(mpIconSource, size, true);
    engine::Node* node = engine::Node::create();
    if (!mpLeftColorTable || !mpRightColorTable || !mpIconTable || !node) return nullptr;
    node->setContentSize(size);
    node->addChild(mpLeftColorTable);
    node->addChild(mpRightColorTable);
    node->addChild(mpIconTable);
    return node;
}

void CoatOfArmsPopup::PlayTabSound() {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(kTabSound));
}

// Sets the state of all three tabs and tables instead of only the old and new ones, so it needs no
// record of the open tab. Tapping the open tab again sets the same state and still plays the
// sound.
void CoatOfArmsPopup::ShowTab(VRNToggle* tab, engine::TableView* table) {
    for (VRNToggle* each : {mpIconTab, mpLeftColorTab, mpRightColorTab})
        if (each) each->setOn(each == tab);
    for (engine::TableView* each : {mpIconTable, mpLeftColorTable, mpRightColorTable})
        if (each) each->setVisible(each == table);
    PlayTabSound();
}

void CoatOfArmsPopup::onIconButtonClicked() { ShowTab(mpIconTab, mpIconTable); }
void CoatOfArmsPopup::onLeftColorButtonClicked() { ShowTab(mpLeftColorTab, mpLeftColorTable); }
void CoatOfArmsPopup::onRightColorButtonClicked() { ShowTab(mpRightColorTab, mpRightColorTable); }

void CoatOfArmsPopup::tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) {
    // The row's type, not the table, decides how a cell is highlighted. An icon grows through its
    // inner container, which leaves the cell's own box, and so the hit area, unchanged.
    if (auto* row = dynamic_cast<IconTableRow*>(cell)) {
        for (IconTableCell* each : row->GetCells())
            if (each->isVisible() && each->getBoundingBox().containsPoint(point))
                each->GetContainer()->setScale(IconTableCell::kHighlightScale);
    } else if (auto* colours = dynamic_cast<ColorTableRow*>(cell)) {
        for (ColorTableCell* each : colours->GetCells())
            if (each->isVisible() && each->getBoundingBox().containsPoint(point)) each->setHighlighted(true);
    }
    (void)table;
}

void CoatOfArmsPopup::tableCellUnhighlight(engine::TableView*, engine::TableViewCell* cell, engine::Vec2) {
    // Resets the whole row without looking at the point, since the finger may have left the cell
    // that was highlighted.
    if (auto* row = dynamic_cast<IconTableRow*>(cell)) {
        for (IconTableCell* each : row->GetCells()) each->GetContainer()->setScale(1.f);
    } else if (auto* colours = dynamic_cast<ColorTableRow*>(cell)) {
        for (ColorTableCell* each : colours->GetCells()) each->setHighlighted(false);
    }
}

void CoatOfArmsPopup::tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) {
    if (table == mpIconTable)
        IconCellTouched(table, cell, point);
    else if (table == mpLeftColorTable || table == mpRightColorTable)
        ColorCellTouched(table, cell, point);
}

void CoatOfArmsPopup::ColorCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) {
    auto* row = dynamic_cast<ColorTableRow*>(cell);
    if (!row) return;
    // Hidden cells are the empty slots of the last row (rows are reused, so they may still hold a colour).
    ColorTableCell* touched = CellAt(row->GetCells(), point);
    if (!touched) return;
    // Leaves before any mark is cleared, so the chosen colour stays selected while the player
    // looks at the offer.
    if (touched->IsBuyMore()) {
        onBuyMoreIAP();
        PlayTabSound();
        return;
    }
    // Reached only once a colour was hit, so a touch that misses keeps the old mark. Only the rows
    // in use are cleared; the lasting choice is the one in the source.
    for (engine::TableViewCell* shown : table->getCellsUsed())
        if (auto* each = dynamic_cast<ColorTableRow*>(shown)) each->deactivateAllCells();
    touched->SetSelected(true);
    const bool left = table == mpLeftColorTable;
    ColorDataSource* source = left ? mpLeftColorSource : mpRightColorSource;
    source->SetSelectedColor(touched->getColor());
    TintCoat(left, touched->getColor());
    PlayTabSound();
}

// Colours the sprite directly. The coat's own GetLeftColor and GetRightColor do not follow, so
// read the sources for the colours being edited.
void CoatOfArmsPopup::TintCoat(bool left, const engine::Color3B& colour) {
    if (!mpCoat) return;
    engine::Sprite* backdrop = left ? mpCoat->GetLeftBackdrop() : mpCoat->GetRightBackdrop();
    if (backdrop) backdrop->setColor(colour);
}

void CoatOfArmsPopup::IconCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) {
    // Marks are cleared before it is known whether the touch hit an icon, so the marked cell is
    // noted and gets its mark back on a miss. If the selected icon is scrolled out of view there
    // may be nothing to note; the source still has its name and marks it when its row is filled
    // again.
    IconTableCell* noted = nullptr;
    for (engine::TableViewCell* shown : table->getCellsUsed()) {
        auto* each = dynamic_cast<IconTableRow*>(shown);
        if (!each) continue;
        for (IconTableCell* iconCell : each->GetCells()) {
            if (iconCell->IsSelected() && !noted) noted = iconCell;
            iconCell->SetSelected(false);
        }
    }
    auto* row = dynamic_cast<IconTableRow*>(cell);
    IconTableCell* touched = row ? CellAt(row->GetCells(), point) : nullptr;
    if (!touched) {
        if (noted) noted->SetSelected(true);
        return;
    }
    touched->SetSelected(true);
    mpIconSource->SetSelectedName(touched->GetName());
    if (mpCoat) mpCoat->setCustomIcon(touched->GetName());
    PlayTabSound();
}

// With a count of 5, u = 0.1 gives floor(0.9) = 0 and u = 0.9 gives floor(4.1) = 4. Index 0 covers
// u below 0.125, index 4 covers u from 0.875, and the three between cover 0.25 each. As u stays
// below 1, the result never reaches count; a count of 1 gives 0.
int CoatOfArmsPopup::RandomIndex(int count) {
    if (count <= 0) return -1;
    const double u = static_cast<double>(lrand48()) / 2147483648.0;
    return static_cast<int>(std::floor(u * static_cast<double>(count - 1) + 0.5));
}

// Draws the icon and both colours independently, so the two sides may get the same colour and a
// draw may repeat the current choice. The event at the end is sent in every case.
void CoatOfArmsPopup::randomizeButtonClicked() {
    const std::vector<PuzzleSprite*>& icons = mpIconSource->GetCatalogue();
    const int icon = RandomIndex(static_cast<int>(icons.size()));
    if (icon >= 0) {
        mpIconSource->SetSelectedName(icons[icon]->msName);
        // Marks are set while rows are filled, so the table is reloaded to move the mark to the
        // drawn icon, whose cell may not be on screen.
        if (mpIconTable) mpIconTable->reloadData();
        if (mpCoat) mpCoat->setCustomIcon(icons[icon]->msName);
    }
    for (bool left : {true, false}) {
        ColorDataSource* source = left ? mpLeftColorSource : mpRightColorSource;
        const std::vector<ColorDefinition*>& colours = source->GetColors();
        const int pick = RandomIndex(static_cast<int>(colours.size()));
        // An empty list or a null entry leaves this side's colour as it was.
        if (pick < 0 || !colours[pick]) continue;
        source->SetSelectedColor(colours[pick]->GetColor());
        if (engine::TableView* table = left ? mpLeftColorTable : mpRightColorTable) table->reloadData();
        TintCoat(left, colours[pick]->GetColor());
    }
    sendEvent(new VRNEventChangedCoatOfArms());
}

void CoatOfArmsPopup::onDoneButtonClicked() {
    Profile* profile = Profile::GetInstance();
    if (profile) {
        const std::string& icon = mpIconSource->GetSelectedName();
        const engine::Color3B left = mpLeftColorSource->GetSelectedColor();
        const engine::Color3B right = mpRightColorSource->GetSelectedColor();
        Fuseboxx* analytics = Fuseboxx::GetInstance();
        // This has to run before the profile is written, because it compares the new choice with
        // the saved one. Only a changed icon sends the event; a change of colours alone sends
        // nothing and otherwise travels as a flag.
        if (analytics && Fuseboxx::IsSupported() && icon != profile->CoatIconName) {
            const bool coloursChanged = !(profile->CoatLeftColor == left) || !(profile->CoatRightColor == right);
            analytics->SendFuseboxxEvent(
                new FuseboxxEventCoatChanged(icon, profile->Level, profile->GetStartedVillagesCount(), coloursChanged));
        }
        profile->CoatLeftColor = left;
        profile->CoatRightColor = right;
        profile->CoatIconName = icon;
        profile->SaveProfile();
    }
    // Kept last, since the popup may be destroyed by this call and no member may be used after it.
    // Without a profile the popup just closes.
    if (mpScene) mpScene->TryToDestroyPopup(kSRPopupTypeCoatOfArms);
}

void CoatOfArmsPopup::onCloseButtonClicked() {
    if (mpScene) mpScene->TryToDestroyPopup(kSRPopupTypeCoatOfArms);
}

void CoatOfArmsPopup::onBuyMoreIAP() {
    sendEvent(new VRNEventBuyMoreButtonPressed(ColorDataSource::BuyMoreOfferID(), kBuyMoreSource));
}

// Looks only at the event's type, so any in-app purchase reloads both colour tables, whatever was
// bought. The result is false even when the event was acted on.
bool CoatOfArmsPopup::HandleEvent(const VRNEvent* event) {
    if (event->GetType() != kVRNEventInAppBought) return false;
    for (bool left : {true, false}) {
        engine::TableView* table = left ? mpLeftColorTable : mpRightColorTable;
        ColorDataSource* source = left ? mpLeftColorSource : mpRightColorSource;
        // create registers the listener before init builds the tables and sources, so both are
        // checked.
        if (table && source) source->ReloadUnlockedColors(table);
    }
    return false;
}

void CoatOfArmsPopup::SuggestClickingRandomize() {
    // The pointer is created once and kept: StopSuggesting only fades it out, and a later
    // suggestion fades the same one in again.
    if (mpFingerPointer) {
        mpFingerPointer->fadeIn();
        return;
    }
    if (!mpRandomizeButton || !mpPanel) return;
    mpFingerPointer = FingerPointer::create(kFingerRotation, FingerPointer::kAnimationTap);
    if (!mpFingerPointer) return;
    const engine::Size button = mpRandomizeButton->getContentSize();
    const engine::Vec2 position = mpPanel->getPosition() + mpRandomizeButton->getPosition();
    mpFingerPointer->setPosition(position.x - kFingerShift * button.width, position.y + kFingerShift * button.height);
    addChild(mpFingerPointer, INT_MAX);
}

void CoatOfArmsPopup::StopSuggesting() {
    if (mpFingerPointer) mpFingerPointer->fadeOut();
}
