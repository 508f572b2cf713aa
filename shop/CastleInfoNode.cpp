/*
 * Fills the shop's information pane for a castle entity: title, description, picture, buy button,
 * a message with a rune, and the requirements still unmet. init creates the lasting labels once,
 * and SetEntity stores the entity and calls Refresh, which replaces the parts that depend on it.
 * Refresh has a fixed order, since PlaceMessage creates the rune that the badge is attached to.
 * The pane reuses widgets of its InfoNode base, hiding or repositioning them, and checks most of
 * them for null before use.
 */
#include "shop/CastleInfoNode.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/localisation/LocalisationManager.h"
#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "profile/Profile.h"
#include "shop/ShopCellParts.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"
#include "village/buildings/EntityDescriptionTextField.h"
#include "village/buildings/EntityGraphicalRepresentation.h"

using engine::Size;
using engine::Vec2;

namespace {
const engine::Color3B kCaptionColor(99, 63, 39);
const engine::Color3B kMissingColor(255, 42, 0);
constexpr float kDecorationGap = 16.f;
constexpr float kRuneBottom = 15.f;

// Without a localisation manager the key itself is shown.
std::string Text(const std::string& key) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : key;
}

// Measures by really setting the text, so the label keeps it afterwards and the caller must set
// the final text once measuring is done.
float Width(engine::Label* measure, const std::string& text) {
    measure->setString(text);
    return measure->getContentSize().width;
}
}  // namespace

CastleInfoNode* CastleInfoNode::create(LandDefinition* land, const Size& size, std::function<void()> buy) {
    auto* pane = new CastleInfoNode();
    if (!pane->init(land, size, std::move(buy))) {
        delete pane;
        return nullptr;
    }
    pane->autorelease();
    return pane;
}

// Fails if one of the three requirement labels cannot be made, while a missing description is
// tolerated.
bool CastleInfoNode::init(LandDefinition* land, const Size& size, std::function<void()> buy) {
    if (!InfoNode::init(size)) return false;
    mpLand = land;
    mBuyCallback = std::move(buy);
    mpDescription = EntityDescriptionTextField::create(nullptr, Size(250.f, 115.f), false, "_DESC");
    if (mpDescription) {
        mpDescription->setAnchorPoint(Vec2::ZERO);
        mpDescription->setPosition(135.f, 292.f);
        addChild(mpDescription, 2);
    }
    mpCaption = ShopCellParts::CreateRequirementLabel(Text("SH_REQUIRED"), kCaptionColor, 0);
    if (!mpCaption) return false;
    mpCaption->setPosition(kRequirementsX, kRequirementsY);
    addChild(mpCaption, 3);
    // The first line begins where the caption ends and gets only the width the caption leaves, so
    // its place follows the length of the translated caption.
    const float captionWidth = mpCaption->getContentSize().width;
    // One letter gives the first line one line's height to place the overflow under.
    mpFirstLine =
        ShopCellParts::CreateRequirementLabel("I", kMissingColor, static_cast<int>(kRequirementsWidth - captionWidth));
    if (!mpFirstLine) return false;
    mpFirstLine->setPosition(captionWidth + kRequirementsX, kRequirementsY);
    addChild(mpFirstLine, 3);
    mpOverflowLine = ShopCellParts::CreateRequirementLabel("", kMissingColor, static_cast<int>(kRequirementsWidth));
    if (!mpOverflowLine) return false;
    mpOverflowLine->setPosition(kRequirementsX, kRequirementsY - mpFirstLine->getContentSize().height);
    addChild(mpOverflowLine, 4);
    if (mpPointerTriangle) mpPointerTriangle->setVisible(false);
    if (mpBuildButton) {
        // The button is hidden but not removed, because RebuildBuyButton takes its position and
        // size as a guide.
        mpBuildButton->setEnabled(false);
        mpBuildButton->setVisible(false);
    }
    return true;
}

void CastleInfoNode::SetEntity(BaseEntity* entity) {
    // An entity of another type becomes null here, and Refresh does nothing for null.
    auto* castle = dynamic_cast<CastleEntityDefinition*>(entity);
    if (castle == mpCastle) return;
    mpCastle = castle;
    mpEntity = castle;
    Refresh();
}

void CastleInfoNode::Refresh() {
    CastleEntityDefinition* castle = mpCastle;
    if (!castle) return;
    if (mpTitle) mpTitle->setString(Text(castle->msName));
    if (mpDescription) mpDescription->SetEntityDefinition(castle);

    // PlaceMessage and the picture code create new nodes on every refresh, so the old ones must go
    // first or they would pile up. The rune's badge is its child and leaves with it, so only its
    // pointer needs clearing.
    for (engine::Node* node :
         {mpPicture, static_cast<engine::Node*>(mpRune), static_cast<engine::Node*>(mpLeftDecoration),
          static_cast<engine::Node*>(mpRightDecoration)})
        if (node) node->removeFromParentAndCleanup(true);
    mpPicture = nullptr;
    mpRune = nullptr;
    mpRuneBadge = nullptr;
    mpLeftDecoration = mpRightDecoration = nullptr;

    if (EntityGraphicalRepresentation* picture = EntityGraphicalRepresentation::create(castle)) {
        // Without a picture frame the size falls back to 116 by 116, and the picture is added to
        // the pane itself.
        const Size frame = mpPictureFrame ? mpPictureFrame->getContentSize() : Size(116.f, 116.f);
        picture->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        ShopCellParts::FitScale(picture, frame);
        picture->setPosition(frame.width * 0.5f, frame.height * 0.5f);
        if (mpPictureFrame)
            mpPictureFrame->addChild(picture, 2);
        else
            addChild(picture, 2);
        mpPicture = picture;
    }

    RebuildBuyButton();
    PlaceMessage();

    // The rune total comes from the running kingdom scene, so in other scenes the rune stays
    // without a badge.
    if (mpRune && dynamic_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene())) {
        auto* kingdom = static_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene());
        // The badge adds this entity's bonus to the scene's: 4 runes and a bonus of 2 show 6.
        mpRuneBadge = SRCounter::create(kingdom->GetBonusRunesFromDecorations() + castle->GetRuneBonus(),
                                        SRCounter::kCounterBackgroundTile);
        if (mpRuneBadge) {
            mpRuneBadge->setAnchorPoint(Vec2::ZERO);
            // Puts the badge at the rune's lower right corner, 3 points beyond both edges. With a
            // rune 60 wide and a badge 24 wide, x is 39 and the badge ends at 63.
            mpRuneBadge->setPosition(mpRune->getContentSize().width - mpRuneBadge->getContentSize().width + 3.f, -3.f);
            mpRune->addChild(mpRuneBadge, 1, kRuneBadgeTag);
        }
    }
    CheckLevelAndBuildingsRequirements();
}

// Colour and content depend on the entity, so the button is made anew each time and the old one is
// removed first.
void CastleInfoNode::RebuildBuyButton() {
    if (!mpMenu || !mpBuildButton) return;
    if (mpBuyButton) mpBuyButton->removeFromParentAndCleanup(true);
    // The content is prepared twice because the normal and the pressed state each need their own
    // node; a node can have only one parent.
    mpBuyButton = SRButton::create(
        SRButton::GetButtonColorForCurrency(mpCastle->meCurrency), PrepareBuyButtonContent(), PrepareBuyButtonContent(),
        [this](engine::Ref* sender) { BuyClicked(sender); }, kButtonWidth);
    if (!mpBuyButton) return;
    // Mirrors the build button to the right side, 6 points further in. In a pane 700 wide with a
    // build button centred at 150 and 200 wide, the left edge is 50; a buy button 180 wide then
    // gets x = 700 - 56 - 90 = 554 and ends 56 from the right edge.
    const float buildLeft = mpBuildButton->getPositionX() - mpBuildButton->getContentSize().width * 0.5f;
    mpBuyButton->setPosition(getContentSize().width - (buildLeft + 6.f) - mpBuyButton->getContentSize().width * 0.5f,
                             mpBuildButton->getPositionY());
    LandSave* save = mpLand ? mpLand->GetLandSave() : nullptr;
    // Hidden when there is no save or the land cannot take the entity. The balance is not compared
    // with the price here.
    mpBuyButton->setVisible(save && save->canBuildEntity(mpCastle));
    mpMenu->addChild(mpBuyButton);
}

// Turns the base pane's lock overlay into a message panel: the lock icon and cell grid are hidden,
// the frame is resized, and the text and rune are arranged around the frame's position, which is
// taken as its centre.
void CastleInfoNode::PlaceMessage() {
    if (!mpLockOverlay) return;
    mpLockOverlay->setVisible(true);
    if (mpLockIcon) mpLockIcon->setVisible(false);
    if (mpCellGrid) mpCellGrid->setVisible(false);
    if (!mpLockFrame) return;
    mpLockFrame->SetSize(Size(kMessageWidth, kMessageHeight));
    const Vec2 panel = mpLockFrame->getPosition();
    if (mpLockText) mpLockText->setString(Text(mpCastle->mbCastle ? "sh_castle_t" : "sh_decoration_land_t"));

    mpRune = engine::Sprite::createWithSpriteFrameName("gui_rune.png");
    if (!mpRune) return;
    const Size rune = mpRune->getContentSize();
    // Places the rune so that its lower edge is kRuneBottom above the panel's lower edge.
    mpRune->setPosition(panel.x, panel.y - kMessageHeight * 0.5f + kRuneBottom + rune.height * 0.5f);
    mpLockOverlay->addChild(mpRune, 1);
    mpLeftDecoration = engine::Sprite::createWithSpriteFrameName("text_decoration.png");
    mpRightDecoration = engine::Sprite::createWithSpriteFrameName("text_decoration.png");
    if (mpLeftDecoration && mpRightDecoration) {
        // Half a decoration's width is added to the gap because positions refer to centres; this
        // leaves 16 points between the edges on both sides of the rune.
        const float half = mpLeftDecoration->getContentSize().width * 0.5f;
        mpLeftDecoration->setPosition(mpRune->getPositionX() - rune.width * 0.5f - kDecorationGap - half,
                                      mpRune->getPositionY());
        mpRightDecoration->setFlippedX(true);
        mpRightDecoration->setPosition(mpRune->getPositionX() + rune.width * 0.5f + kDecorationGap + half,
                                       mpRune->getPositionY());
        mpLockOverlay->addChild(mpLeftDecoration, 1);
        mpLockOverlay->addChild(mpRightDecoration, 1);
    }
    // Centres the text in the space above the rune, then lowers it by 3. With a height of 200 and
    // a rune 65 high, 120 points remain, so the text lies 63 below the top.
    if (mpLockText)
        mpLockText->setPosition(
            panel.x, panel.y + kMessageHeight * 0.5f - (kMessageHeight - rune.height - kRuneBottom) * 0.5f - 3.f);
}

// Hides the three labels first, so nothing stays from the previous entity, and returns with them
// hidden when all conditions are met. Otherwise it collects the missing items in the order level,
// required entities, bases, and splits them over two lines.
void CastleInfoNode::CheckLevelAndBuildingsRequirements() {
    for (engine::Label* label : {mpCaption, mpFirstLine, mpOverflowLine})
        if (label) label->setVisible(false);
    CastleEntityDefinition* castle = mpCastle;
    if (!castle || !mpCaption || !mpFirstLine || !mpOverflowLine) return;
    LandSave* save = mpLand ? mpLand->GetLandSave() : nullptr;
    const Config* config = Config::GetInstance();
    const Profile* profile = Profile::GetInstance();

    const bool levelMet = profile && profile->Level >= castle->miRequiredLevel;
    const bool requiredMet = save && save->areAllRequiredEntitiesBuilt(castle);
    // One of the bases is enough, unlike the required entities, and an empty list means no base is
    // needed. Without a save, a list that is not empty counts as unmet.
    const bool baseMet = castle->mvBuildOnIDs.empty() ||
                         (save && std::any_of(castle->mvBuildOnIDs.begin(), castle->mvBuildOnIDs.end(),
                                              [save](int id) { return save->isEntityBuiltLastOnAnySpot(id); }));
    if (levelMet && requiredMet && baseMet) return;

    std::vector<std::string> texts;
    if (!levelMet) texts.push_back(Text("id_lvl") + " " + std::to_string(castle->miRequiredLevel));
    std::vector<int> named;
    if (!requiredMet) {
        for (int id : castle->mvRequiredEntities) {
            CastleEntityDefinition* required = config ? config->GetCastleDefinitionByID(id) : nullptr;
            // Lists only what has not been built yet; without a save every required entity with a
            // known definition is listed.
            if (!required || (save && save->getEntityCount(id) > 0)) continue;
            texts.push_back(Text(required->msName));
            named.push_back(id);
        }
    }
    if (!baseMet) {
        for (int id : castle->mvBuildOnIDs) {
            CastleEntityDefinition* base = config ? config->GetCastleDefinitionByID(id) : nullptr;
            // An entity already named as required is not repeated as a base.
            if (!base || std::find(named.begin(), named.end(), id) != named.end()) continue;
            if (save && save->isEntityBuiltLastOnAnySpot(id)) continue;
            texts.push_back(Text(base->msName));
        }
    }
    // Commas are added before measuring so that their width counts. The last text gets none, and
    // writing i + 1 keeps the test correct for an empty list.
    for (size_t i = 0; i + 1 < texts.size(); ++i) texts[i] += ", ";

    // The overflow label measures: texts join the first line while it stays within its width.
    const float firstWidth = kRequirementsWidth - mpCaption->getContentSize().width;
    std::string first;
    size_t fitting = 0;
    // Stops at the first text that does not fit, so the order is kept and a shorter later text is
    // not pulled up. With a width of 200 and texts of 120, 90 and 60, the first stays and the
    // other two go to the overflow line.
    while (fitting < texts.size() && Width(mpOverflowLine, first + texts[fitting]) <= firstWidth)
        first += texts[fitting++];
    std::string rest;
    for (size_t i = fitting; i < texts.size(); ++i) rest += texts[i];
    mpFirstLine->setString(first);
    // Has to follow the loop, as it also replaces the text left in this label by measuring.
    mpOverflowLine->setString(rest);
    mpCaption->setVisible(true);
    mpFirstLine->setVisible(true);
    mpOverflowLine->setVisible(!rest.empty());
}

void CastleInfoNode::onBuyClicked() {
    // The callback may be empty, in which case a click does nothing.
    if (mBuyCallback) mBuyCallback();
}
