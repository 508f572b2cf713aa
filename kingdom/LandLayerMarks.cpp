// The land layer's spot states and the marks it draws over the map: banners, spotlights,
// padlocks, hideable items, decoration markers, the castle's and villages' marks, the labels, the
// kingdom name and the notification bar.

#include <climits>

#include "core/scene/SRScene.h"
#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "kingdom/KingdomLabel.h"
#include "kingdom/LandBarrier.h"
#include "kingdom/LandDecorSpot.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandSpot.h"
#include "kingdom/LandSpotDefinition.h"
#include "kingdom/LandSpotLabel.h"
#include "kingdom/LandVillage.h"
#include "menus/BottomMenuBar.h"
#include "notifications/NotificationBar.h"
#include "profile/Profile.h"
#include "village/buildings/EntityGraphicalRepresentation.h"

namespace {

using engine::Vec2;

engine::FiniteTimeAction* Sine(engine::ActionInterval* action) { return engine::EaseSineInOut::create(action); }

// Fades in from transparent, or shows at once.
void Appear(engine::Node* node, bool animated) {
    if (!animated) return;
    // The fade needs a transparent start, otherwise a fully opaque node would show no change.
    node->setOpacity(0);
    node->runAction(engine::FadeTo::create(LandLayer::kFadeSeconds, 255));
}

// Fades out and removes itself, or goes at once. A node on its way out loses its tag, so a new one
// can take its place meanwhile.
void Disappear(engine::Node* node, bool animated) {
    if (!animated) {
        node->removeFromParent();
        return;
    }
    // Without this, spawnBanner would find the fading banner by its tag and refuse to add a new
    // one for the same spot.
    node->setTag(-1);
    // The removal is the last step of the sequence, so the node stays in its layer until the fade
    // has finished.
    node->runAction(engine::Sequence::create(Sine(engine::FadeTo::create(LandLayer::kFadeSeconds, 0)),
                                             engine::RemoveSelf::create()));
}

void DisappearAll(engine::Node* layer, bool animated) {
    if (!layer) return;
    // Works on a copy because the unanimated Disappear takes nodes out of the very child list that
    // would otherwise be iterated.
    const std::vector<engine::Node*> children(layer->getChildren().begin(), layer->getChildren().end());
    for (engine::Node* child : children) Disappear(child, animated);
}

const LandSpotDefinition* DefinitionOf(int spot) {
    const Config* config = Config::GetInstance();
    // Null means either no config or no definition for the spot, and callers treat the two alike.
    return config ? config->GetLandSpotDefinitionForSpot(spot) : nullptr;
}

}  // namespace

// --- spot states ------------------------------------------------------------------------------------

int LandLayer::OpenStateFor(int spot) const {
    // A spot with a barrier on the map opens into its own state, which
    // getSpotStateCount(kLandSpotStateOpen) does not count. finishSpot relies on that difference.
    return isSpotABarrier(spot) ? kLandSpotStateOpenBehindBarrier : kLandSpotStateOpen;
}

// Marks the spot finished, opens its followers, makes sure something is left to play and then runs
// the village's end actions. A spot without a definition is still saved as finished, but opens
// nothing.
void LandLayer::finishSpot(int spot) {
    mpLandSave->setSpotState(spot, kLandSpotStateFinishedLastStart);
    scheduleBonusDrop(spot, false);
    const LandSpotDefinition* definition = DefinitionOf(spot);
    if (!definition) return;
    // Needs no null check: the definition above could only have come from an existing config.
    const Config* config = Config::GetInstance();
    for (int next : definition->msNextSpots) {
        const LandSpotDefinition* opened = config->GetLandSpotDefinition(next);
        if (!opened) continue;
        const int state = mpLandSave->getSpotState(opened->miSpotID);
        // Only untouched or locked spots are opened. A follower that is already travelling, active
        // or finished keeps its state, so reaching it by a second route does not reset progress.
        if (state == kLandSpotStateNone || state == kLandSpotStateLocked)
            mpLandSave->setSpotState(opened->miSpotID, OpenStateFor(opened->miSpotID));
    }
    // Must run after the followers are opened, as it counts their new states. Suppose the only
    // follower is barrier spot 5 and no other spot is open or waiting: 5 is first saved as open
    // behind its barrier, the count is 0, and 5 becomes plainly open. If spot 7 were already open,
    // 5 would keep waiting.
    if (getSpotStateCount(kLandSpotStateOpen) == 0) {
        for (const auto& [id, state] : mpLandSave->getSpotStates())
            if (state == kLandSpotStateOpenBehindBarrier) {
                mpLandSave->setSpotState(id, kLandSpotStateOpen);
                // One spot is enough; the other barrier spots stay as they are.
                break;
            }
    }
    // A village id of -1 marks a spot without a village. The end actions come last, when the new
    // spot states are already in the save.
    if (definition->miVillageID != -1) {
        if (VillageDefinition* village = config->GetVillageDefinition(definition->miVillageID))
            mpLandSave->runVillageEndActions(village);
    }
}

// One village at a time: a caravan on its way or just arrived blocks a new start as much as a
// village being played.
bool LandLayer::canStartAnotherVillage() const {
    for (const auto& [spot, state] : mpLandSave->getSpotStates())
        if (state == kLandSpotStateTravelling || state == kLandSpotStateArrived || state == kLandSpotStateActive)
            return false;
    return true;
}

bool LandLayer::isSpotABarrier(int spot) const { return mBarriers.count(spot) > 0; }

bool LandLayer::hasAllRequiredPuzzlesUnlocked(int spot) const {
    const LandSpotDefinition* definition = DefinitionOf(spot);
    // A spot without a definition has no requirement to fail, so it counts as satisfied.
    return !definition || definition->isEnoughPuzzlesUnlocked();
}

int LandLayer::getRequiredPuzzlesToUnlock(int spot) const {
    const LandSpotDefinition* definition = DefinitionOf(spot);
    const Profile* profile = Profile::GetInstance();
    if (!definition || !profile) return 0;
    // Animal and plant puzzles count towards one total. The result is not clamped: with 10 needed
    // and 7 plus 5 unlocked it is -2, so callers should treat zero or less as enough.
    return definition->miPuzzlesNeeded -
           (profile->GetUnlockedAnimalPuzzlesCount() + profile->GetUnlockedPlantPuzzlesCount());
}

int LandLayer::getSpotStateCount(int state) const {
    int count = 0;
    for (const auto& [spot, saved] : mpLandSave->getSpotStates())
        if (saved == state) ++count;
    return count;
}

LandVillage* LandLayer::getLandVillage(int spot) const {
    auto found = mVillages.find(spot);
    return found == mVillages.end() ? nullptr : found->second;
}

LandBarrier* LandLayer::getLandBarrier(int spot) const {
    auto found = mBarriers.find(spot);
    return found == mBarriers.end() ? nullptr : found->second;
}

// With no save loaded the castle counts as not built.
bool LandLayer::IsCastleBuilt() const { return mpLandSave && mpLandSave->isEntityBuilt(1); }

engine::Rect LandLayer::getCastleRect() const {
    engine::Rect rect;
    // The first box replaces the default rectangle instead of being united with it, which could
    // stretch the result to the map's origin. With no castle parts the default rectangle is
    // returned.
    bool first = true;
    for (const EntityGraphicalRepresentation* part : mCastleParts) {
        const engine::Rect box = part->getBoundingBox();
        rect = first ? box : rect.unionWithRect(box);
        first = false;
    }
    return rect;
}

// --- banners, spotlights, padlocks --------------------------------------------------------------------

void LandLayer::spawnBanner(int spot, bool animated) {
    auto found = mSpots.find(spot);
    // The spot id is the banner's tag, which limits a spot to one banner and lets removeBanner
    // find it. A spot that is not on the map gets none.
    if (found == mSpots.end() || mpBannersLayer->getChildByTag(spot)) return;
    engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("gui_banner.png");
    if (!banner) return;
    banner->setAnchorPoint(0.5f, 0.f);
    // The anchor is the bottom middle, and the banner sits 5% of its height below the spot's
    // position: 5 units for a banner 100 high.
    const Vec2 place = found->second->getPosition() - Vec2(0.f, 0.05f * banner->getContentSize().height);
    mpBannersLayer->addChild(banner, 0, spot);
    if (!animated) {
        banner->setPosition(place);
        return;
    }
    // The drop begins one screen height above the final place, with the banner drawn narrow and
    // tall as if stretched by its speed.
    banner->setPosition(place + Vec2(0.f, engine::Director::getInstance()->getVisibleSize().height));
    banner->setScale(0.8f, 1.35f);
    // The banner falls for 0.15 seconds and is squashed flat at the moment it lands, so the scale
    // change has to follow the move in the sequence.
    std::vector<engine::FiniteTimeAction*> steps = {
        engine::EaseOut::create(engine::MoveTo::create(0.15f, place), 4.f),
        engine::CallFunc::create([banner] { banner->setScale(1.35f, 0.8f); })};
    // Five swings of 0.1 seconds, each smaller than the one before. The last must be (1, 1), or
    // the banner would stay distorted.
    for (Vec2 scale : {Vec2(0.9f, 1.2f), Vec2(1.1f, 0.9f), Vec2(0.95f, 1.05f), Vec2(1.02f, 0.98f), Vec2(1.f, 1.f)})
        steps.push_back(Sine(engine::ScaleTo::create(0.1f, scale.x, scale.y)));
    banner->runAction(engine::Sequence::create(steps));
}

void LandLayer::removeBanner(int spot, bool animated) {
    // A banner already fading out has lost its tag, so a repeated call does not find it and start
    // a second fade.
    if (engine::Node* banner = mpBannersLayer->getChildByTag(spot)) Disappear(banner, animated);
}

void LandLayer::removeBanners(bool animated) { DisappearAll(mpBannersLayer, animated); }

// Returns whether the spot exists on the map. Spotlights carry no tag, so a repeated call adds
// another one, and removeSpotlights clears them together.
bool LandLayer::spawnSpotlight(int spot, bool animated) {
    auto found = mSpots.find(spot);
    if (found == mSpots.end()) return false;
    engine::AnimationNode* light = engine::AnimationNode::create("Animations/map_spot.sam");
    // Puts the point 16% up from the animation's bottom edge on the spot, so most of the light
    // rises above it.
    light->setAnchorPoint(0.5f, 0.16f);
    light->setPosition(found->second->getPosition());
    light->playSection("01", true);
    mpSpotlightsLayer->addChild(light);
    Appear(light, animated);
    return true;
}

void LandLayer::removeSpotlights(bool animated) { DisappearAll(mpSpotlightsLayer, animated); }

void LandLayer::spawnPadlock(int spot, bool animated) {
    auto found = mSpots.find(spot);
    if (found == mSpots.end()) return;
    engine::Sprite* padlock = engine::Sprite::createWithSpriteFrameName("gui_lock.png");
    if (!padlock) return;
    // A quarter of the padlock hangs below the spot's position and the rest stands above it.
    padlock->setAnchorPoint(0.5f, 0.25f);
    padlock->setScale(0.7f);
    padlock->setPosition(found->second->getPosition());
    mpPadlocksLayer->addChild(padlock);
    Appear(padlock, animated);
}

void LandLayer::removePadlocks(bool animated) { DisappearAll(mpPadlocksLayer, animated); }

// --- hideable items and decoration markers --------------------------------------------------------------

void LandLayer::SetHideables(std::multimap<int, engine::Node*>& items, int key, bool shown, bool animated) {
    // Hiding only changes opacity. The nodes stay on the map and in the multimap, which is why the
    // matching show call can bring them back.
    const uint8_t target = shown ? 255 : 0;
    auto [from, to] = items.equal_range(key);
    for (auto it = from; it != to; ++it) {
        engine::Node* item = it->second;
        if (!animated) {
            item->setOpacity(target);
        } else if (item->getOpacity() != target) {
            item->runAction(Sine(engine::FadeTo::create(kFadeSeconds, target)));
        }
    }
}

void LandLayer::hideHideableUnderObstacle(int obstacle, bool animated) {
    SetHideables(mHiddenUnderObstacle, obstacle, false, animated);
}

void LandLayer::showHideableUnderObstacle(int obstacle, bool animated) {
    SetHideables(mHiddenUnderObstacle, obstacle, true, animated);
}

void LandLayer::hideHideableUnderDecor(int decorSpot, bool animated) {
    SetHideables(mHiddenUnderDecor, decorSpot, false, animated);
}

void LandLayer::showHideableUnderDecor(int decorSpot, bool animated) {
    SetHideables(mHiddenUnderDecor, decorSpot, true, animated);
}

// Puts a marker on the decor spots of the entity's slot group where the save allows building it.
// Returns true only if a marker was added, so a call that finds them all in place returns false.
bool LandLayer::spawnDecorationSpotsMarkers(CastleEntityDefinition* entity, bool upgrade, bool animated) {
    if (!entity) return false;
    bool added = false;
    auto [from, to] = mDecorSpotsByType.equal_range(entity->miSlotGroup);
    for (auto it = from; it != to; ++it) {
        LandDecorSpot* spot = it->second;
        // A spot that already has a marker is skipped, even one hidden by hideDecorationMarker,
        // and keeps its current picture whatever the upgrade argument says.
        if (!mpLandSave->canBuildEntityOnSpot(entity, spot->id) || mDecorMarkers.count(spot->id)) continue;
        engine::Sprite* marker =
            engine::Sprite::createWithSpriteFrameName(upgrade ? "map_marker_upgrade.png" : "map_marker_build.png");
        if (!marker) continue;
        marker->setAnchorPoint(0.5f, 0.f);
        // The marker's bottom middle is set 20 units below the spot's position.
        marker->setPosition(spot->position - Vec2(0.f, 20.f));
        mpDecorMarkersLayer->addChild(marker);
        mDecorMarkers[spot->id] = marker;
        if (animated) {
            marker->setOpacity(0);
            marker->runAction(Sine(engine::FadeTo::create(kFadeSeconds, 255)));
        }
        added = true;
    }
    return added;
}

void LandLayer::removeDecorationSpotsMarkers(bool animated) {
    for (auto& [spot, marker] : mDecorMarkers) Disappear(marker, animated);
    // The map is emptied at once although animated markers are still fading. This keeps it from
    // holding nodes that remove themselves later, and lets new markers be spawned during the fade.
    mDecorMarkers.clear();
}

void LandLayer::hideDecorationMarker(LandDecorSpot* spot) {
    // A null spot is treated like one without a marker, and nothing happens.
    auto found = spot ? mDecorMarkers.find(spot->id) : mDecorMarkers.end();
    // Only a fade: the marker keeps its entry in the map, so showDecorationMarker can restore it,
    // whereas removeDecorationSpotsMarkers discards it.
    if (found != mDecorMarkers.end()) found->second->runAction(Sine(engine::FadeTo::create(kFadeSeconds, 0)));
}

void LandLayer::showDecorationMarker(LandDecorSpot* spot) {
    auto found = spot ? mDecorMarkers.find(spot->id) : mDecorMarkers.end();
    if (found != mDecorMarkers.end()) found->second->runAction(Sine(engine::FadeTo::create(kFadeSeconds, 255)));
}

// --- the castle's and the villages' marks ---------------------------------------------------------------

EntityGraphicalRepresentation* LandLayer::MainCastle() const {
    // The castle is found in two steps, from the castle's slot group to a decor spot and from that
    // spot to what is built there. The result is null until something is built, and the castle
    // mark methods below all handle that.
    auto spot = mDecorSpotsByType.find(CASTLE_DECOR_SPOT_GROUP_ID);
    if (spot == mDecorSpotsByType.end()) return nullptr;
    auto built = mDecorsBuilt.find(spot->second->id);
    return built == mDecorsBuilt.end() ? nullptr : built->second;
}

void LandLayer::spawnCastleExclamationMark() {
    EntityGraphicalRepresentation* castle = MainCastle();
    // The tag on the castle node keeps it to one mark, however often this is called.
    if (castle && !castle->getChildByTag(EXCLAMATION_MARK_TAG)) {
        engine::AnimationNode* mark = engine::AnimationNode::create("Animations/exclamation.sam");
        mark->setAnchorPoint(0.5f, 0.5f);
        const engine::Size size = castle->getContentSize();
        // The mark is a child of the castle, so this is the top middle in the castle's own
        // coordinates and the mark moves with it. INT_MAX keeps it in front of the castle's other
        // children.
        mark->setPosition(size.width * 0.5f, size.height);
        mark->playSection("01", true);
        castle->addChild(mark, INT_MAX, EXCLAMATION_MARK_TAG);
        // Outside mode 0 the mark is created hidden, and showCastleExclamationMark reveals it
        // later.
        if (meMode != 0) mark->setVisible(false);
    }
    // Runs even when no mark was added, so the arrow is checked again after each call.
    ArrowCheck();
}

void LandLayer::removeCastleExclamationMark() {
    if (EntityGraphicalRepresentation* castle = MainCastle()) castle->removeChildByTag(EXCLAMATION_MARK_TAG);
    ArrowCheck();
}

void LandLayer::showCastleExclamationMark() {
    EntityGraphicalRepresentation* castle = MainCastle();
    // Changes visibility only. It never creates a mark, so calling it without one does nothing.
    if (engine::Node* mark = castle ? castle->getChildByTag(EXCLAMATION_MARK_TAG) : nullptr) mark->setVisible(true);
}

void LandLayer::hideCastleExclamationMark() {
    EntityGraphicalRepresentation* castle = MainCastle();
    if (engine::Node* mark = castle ? castle->getChildByTag(EXCLAMATION_MARK_TAG) : nullptr) mark->setVisible(false);
}

bool LandLayer::IsCastleExclamationMarkVisible() const {
    EntityGraphicalRepresentation* castle = MainCastle();
    const engine::Node* mark = castle ? castle->getChildByTag(EXCLAMATION_MARK_TAG) : nullptr;
    // False when there is no castle, no mark, or a mark that is currently hidden.
    return mark && mark->isVisible();
}

void LandLayer::spawnExclamationMark(int spot) {
    LandVillage* village = getLandVillage(spot);
    if (!village) return;
    village->SpawnExclamationMark();
    // The village creates its mark first and then hides it outside mode 0, so the mark exists and
    // showAllMarks can bring it out.
    if (meMode != 0) village->HideMark();
    ArrowCheck();
}

void LandLayer::spawnQuestionMark(int spot) {
    LandVillage* village = getLandVillage(spot);
    if (!village) return;
    village->SpawnQuestionMark();
    if (meMode != 0) village->HideMark();
}

void LandLayer::removeMarks(int spot) {
    if (LandVillage* village = getLandVillage(spot)) village->RemoveMarks();
}

bool LandLayer::hasExclamationMark(int spot) const {
    // Village marks share one layer, the one given to the villages on loading, and are told apart
    // by spot id plus an offset for the kind. The two offsets must differ by more than the spread
    // of spot ids, or one spot's exclamation mark could be taken for another's question mark. A
    // mark that is only made invisible is still found.
    return mpMarksLayer->getChildByTag(spot + LandVillage::EXCLAMATION_MARK_TAG) != nullptr;
}

bool LandLayer::hasQuestionMark(int spot) const {
    return mpMarksLayer->getChildByTag(spot + LandVillage::QUESTION_MARK_TAG) != nullptr;
}

// Hides without removing, so showAllMarks can undo it. The castle's mark hangs on the castle and
// not on a village, hence the separate call.
void LandLayer::hideAllMarks() {
    for (auto& [spot, village] : mVillages) village->HideMark();
    hideCastleExclamationMark();
}

void LandLayer::showAllMarks() {
    for (auto& [spot, village] : mVillages) village->ShowMark();
    showCastleExclamationMark();
}

std::vector<LandVillage*> LandLayer::GetAllLandVillagesWithActiveMarks() const {
    std::vector<LandVillage*> villages;
    // Asks for visible marks, so villages whose marks were hidden are left out, unlike in
    // hasExclamationMark and hasQuestionMark.
    for (const auto& [spot, village] : mVillages)
        if (village->HasExclamationMarkVisible() || village->HasQuestionMarkVisible()) villages.push_back(village);
    return villages;
}

// The labels got their text when the layout was loaded, so a village name changed in the profile
// reaches the map through this call. A missing definition or profile blanks the text.
void LandLayer::refreshVillagesNamesLabels() {
    const Profile* profile = Profile::GetInstance();
    for (auto& [spot, label] : mSpotLabels) {
        const LandSpotDefinition* definition = DefinitionOf(spot);
        label->setText(definition && profile ? profile->GetVillageName(definition->miVillageID) : std::string());
    }
}

void LandLayer::hideBuildingsIcons() {
    // The menu exists only once the layout has been loaded. Its icons are made invisible and stay
    // in the menu.
    if (!mpIconsMenu) return;
    for (engine::Node* icon : mpIconsMenu->getChildren()) icon->setVisible(false);
}

// --- the kingdom name and the notification bar ----------------------------------------------------------

BottomMenuBar* LandLayer::OwnBottomMenuBar() const { return mpScene ? mpScene->GetBottomMenuBar() : nullptr; }

void LandLayer::showKingdomName() {
    // Visibility serves as the "already shown" flag. The moves are relative, so running them again
    // on a visible label would push it further up.
    if (mpKingdomLabel && !mpKingdomLabel->isVisible()) {
        mpKingdomLabel->setVisible(true);
        // Overshoots and settles: 205 - 7 + 2 = 200 units up, exactly what hideKingdomName takes
        // back. If one total changes the other must too, or the label drifts with each cycle.
        mpKingdomLabel->runAction(engine::Sequence::create(Sine(engine::MoveBy::create(0.4f, Vec2(0.f, 205.f))),
                                                           Sine(engine::MoveBy::create(0.2f, Vec2(0.f, -7.f))),
                                                           Sine(engine::MoveBy::create(0.3f, Vec2(0.f, 2.f)))));
    }
    // The bar of this layer's own scene: while a scene replaces it, the global bar is already the next one's.
    if (BottomMenuBar* bar = OwnBottomMenuBar(); bar && !bar->isVisible()) {
        bar->setVisible(true);
        // The same pairing holds for the bar, with 150 units up here and 150 down when hiding.
        bar->runAction(engine::EaseIn::create(engine::MoveBy::create(0.3f, Vec2(0.f, 150.f)), 0.3f));
    }
}

void LandLayer::hideKingdomName() {
    // The label stays visible while it slides out. Hide comes last, and only then does
    // showKingdomName act on it again.
    if (mpKingdomLabel && mpKingdomLabel->isVisible())
        mpKingdomLabel->runAction(
            engine::Sequence::create(Sine(engine::MoveBy::create(0.4f, Vec2(0.f, -200.f))), engine::Hide::create()));
    if (BottomMenuBar* bar = OwnBottomMenuBar(); bar && bar->isVisible())
        bar->runAction(engine::Sequence::create(
            engine::EaseOut::create(engine::MoveBy::create(0.4f, Vec2(0.f, -150.f)), 0.3f), engine::Hide::create()));
}

void LandLayer::showNotification(engine::Node* content) {
    if (!mpNotificationBar) return;
    // The content is replaced even when the bar is already on screen; show() is called only from
    // the hidden state, so an open bar does not replay its entrance.
    mpNotificationBar->setInteractiveContent(content);
    if (mpNotificationBar->getState() == NotificationBar::kStateHidden) mpNotificationBar->show();
}

void LandLayer::hideNotification() {
    // Only a fully shown bar is told to hide; in other states the call is ignored.
    if (mpNotificationBar && mpNotificationBar->getState() == NotificationBar::kStateShown) mpNotificationBar->hide();
}
