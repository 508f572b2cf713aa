// The castle's build mode on the kingdom map: the markers, the ghost, building a castle entity on a
// decoration spot, leaving the mode, and repainting the castle.

#include <algorithm>

#include "core/actions/PulsateOpacity.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "kingdom/CastleEvents.h"
#include "kingdom/LandDecorSpot.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandLayerSupport.h"
#include "kingdom/LandVillage.h"
#include "notifications/NotificationBar.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/GUINodes.h"
#include "village/buildings/EntityGraphicalRepresentation.h"

using landlayer::FindIn;
using landlayer::PlaySound;

namespace {

constexpr int kMainCastleEntity = 1;
constexpr int kSoundChoose = 88;
constexpr int kSoundBuild = 38;
constexpr int kSoundPaint = 74;
// The largest 32-bit signed value as a z-order, so that the build and paint animations draw over
// the other children of the map node.
constexpr int kTopZ = 2147483647;
const char* const kChargeSource = "decoration/castle shop";

void Paint(EntityGraphicalRepresentation* part, const engine::Color3B& roof, const engine::Color3B& walls) {
    part->setRoofColor(roof);
    part->setWallsColor(walls);
}

}  // namespace

// Returns null when there is no representation or no ghost comes from it, and callers must cope
// with that. The bottom-centre anchor matches the one buildDecor gives the real building, so one
// offset places both. The sprite starts hidden and has no parent yet; the caller adds it to the
// map.
engine::Sprite* LandLayer::createGhost(engine::Node* representation) {
    if (!representation) return nullptr;
    engine::Sprite* ghost = GUINodes::CreateGhost(representation);
    if (!ghost) return nullptr;
    ghost->setAnchorPoint(0.5f, 0.f);
    ghost->setVisible(false);
    ghost->runAction(PulsateOpacity::create(96, 144));
    return ghost;
}

void LandLayer::startBuildMode(CastleEntityDefinition* entity) {
    if (meMode != 0 || !entity || !mpLandSave) return;
    // The mode is set before the markers are tried because endBuildMode returns at once unless
    // meMode is 1. Set later, the failure path just below would undo nothing.
    meMode = 1;
    mpBuildEntity = entity;
    // An entity that lists ids to build on counts as an upgrade, which changes both the markers
    // asked for and the text of the notification. An empty list means a plain choice of spot.
    const bool upgrade = !entity->mvBuildOnIDs.empty();
    if (!spawnDecorationSpotsMarkers(entity, upgrade, true)) {
        endBuildMode(false);
        return;
    }
    // Marks and icons are hidden here and shown again by endBuildMode. Anything added to this set
    // needs its counterpart there.
    for (const auto& [spot, village] : mVillages) village->HideMark();
    hideCastleExclamationMark();
    if (mpIconsMenu)
        for (engine::Node* icon : mpIconsMenu->getChildren()) icon->setVisible(false);
    if (mpNotificationBar) {
        mpNotificationBar->setInteractiveContent(upgrade ? mpUpgradeDecorContent : mpChooseDecorContent);
        if (mpNotificationBar->getState() == NotificationBar::kStateHidden) mpNotificationBar->show();
    }
    hideKingdomName();
    const Config* config = Config::GetInstance();
    EntityGraphicalRepresentation* representation = config ? config->GenerateBuildingFromStruct(entity, true) : nullptr;
    // Without a representation the mode goes on with no ghost: the later steps test mpGhost before
    // using it, and a spot can still be chosen and built on.
    if (!representation || !mpMapNode) return;
    // The colours go on before createGhost takes the representation, so that a castle part is
    // previewed in the colours held by the land save.
    if (entity->mbCastle) Paint(representation, mpLandSave->GetCastleRoofColor(), mpLandSave->GetCastleWallsColor());
    mpGhost = createGhost(representation);
    // buildDecor adds the same mPositionOffset to the spot's position, so the preview and the
    // finished building stand at the same point.
    mGhostOffset = representation->mPositionOffset;
    miGhostDepthOffset = 0;
    if (mpGhost) mpMapNode->addChild(mpGhost);
}

// Outside build mode a click plays the sound of the newest entity on the spot, if there is one. In
// build mode it takes two clicks: the first on a spot moves the ghost there and asks for
// confirmation, the second on the same spot builds. Clicking A, then B, then B again previews A,
// previews B and builds on B.
void LandLayer::onDecorSpotClicked(LandDecorSpot* spot) {
    if (!spot || !mpLandSave) return;
    if (meMode == 0) {
        const Config* config = Config::GetInstance();
        const int newest = mpLandSave->getLastEntityAtSpot(spot->id);
        const CastleEntityDefinition* entity =
            config && newest != -1 ? config->GetCastleDefinitionByID(newest) : nullptr;
        if (entity) PlaySound(entity->meClickSound);
        return;
    }
    mpSelectedDecorSpot = spot;
    if (!mpBuildEntity || !mpLandSave->canBuildEntityOnSpot(mpBuildEntity, spot->id)) return;
    if (spot == mpGhostDecorSpot) {
        buildDecor(true);
        return;
    }
    PlaySound(kSoundChoose);
    showGhostOnSelectedSpot();
    if (mpNotificationBar) {
        mpNotificationBar->setInteractiveContent(mpConfirmDecorContent);
        if (mpNotificationBar->getState() == NotificationBar::kStateHidden) mpNotificationBar->show();
    }
}

// Moves the preview to the selected spot. hideGhost has to run first: it uses mpGhostDecorSpot to
// restore the building and marker of the previous spot, and that pointer is overwritten right
// after.
void LandLayer::showGhostOnSelectedSpot() {
    hideGhost();
    LandDecorSpot* spot = mpSelectedDecorSpot;
    mpGhostDecorSpot = spot;
    if (!spot) return;
    if (auto* ghost = mpGhost) {
        ghost->setPosition(spot->position + mGhostOffset);
        ghost->setLocalZOrder(miGhostDepthOffset + spot->depth);
        ghost->setVisible(true);
    }
    // The building already on the spot is hidden and not removed, because the player may still
    // cancel or pick another spot, and hideGhost then shows it again.
    if (mpLandSave->hasAnyEntity(spot->id)) {
        if (auto built = mDecorsBuilt.find(spot->id); built != mDecorsBuilt.end()) built->second->setVisible(false);
    }
    hideDecorationMarker(spot);
}

// Reverses showGhostOnSelectedSpot for the spot that holds the ghost. Clearing mpGhostDecorSpot
// makes a second call touch nothing but the sprite, which stays on the map for the next spot.
void LandLayer::hideGhost() {
    if (LandDecorSpot* spot = mpGhostDecorSpot) {
        if (mpLandSave->hasAnyEntity(spot->id)) {
            if (auto built = mDecorsBuilt.find(spot->id); built != mDecorsBuilt.end()) built->second->setVisible(true);
        }
        showDecorationMarker(spot);
        mpGhostDecorSpot = nullptr;
    }
    if (auto* ghost = mpGhost) ghost->setVisible(false);
}

// Works in three stages: the charge and the entry in the land save happen at once, the place step
// swaps the buildings after the animation delay, and the finish step hands out the rewards and
// ends the mode.
void LandLayer::buildDecor(bool animated) {
    (void)animated;
    CastleEntityDefinition* entity = mpBuildEntity;
    LandDecorSpot* spot = mpSelectedDecorSpot;
    const Config* config = Config::GetInstance();
    Profile* profile = Profile::GetInstance();
    if (!entity || !spot || !config || !profile || !mpMapNode) return;
    // A failed charge builds nothing: the mode ends as cancelled.
    if (!profile->ChargeCurrency(entity->meCurrency, entity->GetBuyNowPrice(), kChargeSource)) {
        endBuildMode(true);
        return;
    }
    EntityGraphicalRepresentation* built = config->GenerateBuildingFromStruct(entity, true);
    if (!built) {
        endBuildMode(true);
        return;
    }
    // The building has no parent until the place step adds it to the map. This reference, copied
    // into the lambda, keeps it alive during the delay.
    engine::RefPtr<EntityGraphicalRepresentation> placed(built);
    if (entity->miID == kMainCastleEntity) mbRateAfterNextDrop = true;
    // The history gets the entity before the building shows on the map. From here until the place
    // step, the land save and mDecorsBuilt differ for this spot.
    mpLandSave->addDecorToSpotHistory(spot->id, entity->miID);
    // Input stays off while the sequence runs, so no click can start a second build or charge. The
    // finish step sets mbInputEnabled again.
    setInputEnabled(false);
    removeDecorationSpotsMarkers(true);
    hideNotification();
    const engine::Vec2 point = spot->position + built->mPositionOffset;
    if (engine::AnimationNode* animation = engine::AnimationNode::create(
            engine::FileUtils::getInstance()->fullPathForFilename("Animations/build_animation.sam"))) {
        animation->setPosition(point);
        mpMapNode->addChild(animation, kTopZ);
        animation->playSectionAndRemove("build");
    }
    PlaySound(kSoundBuild);
    // The id and depth are copied so that the delayed step needs no pointer to the spot.
    const int spotId = spot->id;
    const int depth = spot->depth;
    auto place = [this, placed, spotId, depth, point, entity] {
        if (auto old = mDecorsBuilt.find(spotId); old != mDecorsBuilt.end()) {
            EntityGraphicalRepresentation* previous = old->second;
            // The old building leaves mCastleParts before it is taken off the map. Removal can
            // free it, and paintCastle would otherwise paint through a dangling pointer.
            mCastleParts.erase(std::remove(mCastleParts.begin(), mCastleParts.end(), previous), mCastleParts.end());
            previous->removeFromParentAndCleanup(true);
            mDecorsBuilt.erase(old);
        }
        EntityGraphicalRepresentation* representation = placed.get();
        representation->setAnchorPoint(0.5f, 0.f);
        representation->setPosition(point);
        if (entity->mbCastle)
            Paint(representation, mpLandSave->GetCastleRoofColor(), mpLandSave->GetCastleWallsColor());
        mpMapNode->addChild(representation, depth);
        mDecorsBuilt[spotId] = representation;
        // Membership in mCastleParts is what makes paintCastle recolour this building later.
        if (entity->mbCastle) mCastleParts.push_back(representation);
        hideHideableUnderDecor(spotId, true);
    };
    // Runs once the new building has stood for kPlacedSeconds. The order matters: endBuildMode
    // reads and then resets mbBuiltInThisMode, and it also saves, so the flag, the unlocks and the
    // profile's points must all be set before it is called.
    auto finish = [this, entity] {
        mbBuiltInThisMode = true;
        restartCastleBonusAfterBuild(entity);
        mbInputEnabled = true;
        for (int unlocked : entity->mvToBeUnlockedEntities) mpLandSave->addUnlockedEntity(unlocked);
        if (Profile* player = Profile::GetInstance()) {
            player->KingdomLevel += entity->miKingdomLevelPoints;
            player->ConstructionsInAllLandsCount += 1;
        }
        endBuildMode(false);
    };
    runAction(engine::Sequence::create(engine::DelayTime::create(kBuildAnimationSeconds),
                                       engine::CallFunc::create(place), engine::DelayTime::create(kPlacedSeconds),
                                       engine::CallFunc::create(finish)));
}

// Restores the map, saves and clears the mode's state. The cancelled flag holds back the analytics
// and the closing event but not the save. A call outside build mode does nothing.
void LandLayer::endBuildMode(bool cancelled) {
    if (meMode != 1) return;
    meMode = 0;
    hideNotification();
    showKingdomName();
    for (const auto& [spot, village] : mVillages) village->ShowMark();
    showCastleExclamationMark();
    if (mpIconsMenu)
        for (engine::Node* icon : mpIconsMenu->getChildren()) icon->setVisible(true);
    removeDecorationSpotsMarkers(true);
    // hideGhost also brings back a building that the ghost was standing in for, so it is needed
    // even though the sprite is removed next.
    hideGhost();
    if (auto* ghost = mpGhost) ghost->removeFromParentAndCleanup(true);
    mpGhost = nullptr;
    CastleEntityDefinition* entity = mpBuildEntity;
    // "Castle built" only for a castle part that was built: the mode may end with no spot for it.
    if (!cancelled && mbBuiltInThisMode && entity && entity->mbCastle && Fuseboxx::IsSupported()) {
        if (Fuseboxx* analytics = Fuseboxx::GetInstance()) {
            const Profile* profile = Profile::GetInstance();
            analytics->SendFuseboxxEvent(new FuseboxxEventCastleBuilt(entity->msName, profile ? profile->Level : 0));
        }
    }
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // The land and the profile are written in one transaction, so that a price paid and the
    // building it bought are not stored apart.
    store->startTransaction();
    if (mpLandSave) mpLandSave->Save();
    if (Profile* profile = Profile::GetInstance()) profile->SaveProfile();
    store->finishTransaction();
    // Goes out for every end not marked as cancelled, including the one where startBuildMode gets
    // no markers. The entity is passed before mpBuildEntity is cleared.
    if (!cancelled) sendEvent(new VRNEventBuildModeEnded(entity));
    mpBuildEntity = nullptr;
    mpSelectedDecorSpot = nullptr;
    mbBuiltInThisMode = false;
}

// Stores the new colours at once but repaints the parts only after kRepaintSeconds, while the
// animation plays over the castle.
void LandLayer::paintCastle(const engine::Color3B& roof, const engine::Color3B& walls) {
    if (!mpLandSave || !mpMapNode) return;
    mpLandSave->SetCastleRoofColor(roof);
    mpLandSave->SetCastleWallsColor(walls);
    Save();
    PlaySound(kSoundPaint);
    const engine::Rect castle = getCastleRect();
    // The larger ratio wins, so neither side is scaled too small. A castle of 400 by 165 gives 2
    // and 1, hence a scale of 2. The 0 keeps a negative size from mirroring the animation.
    const float scale = std::max({castle.size.width / 200.f, castle.size.height / 165.f, 0.f});
    if (engine::AnimationNode* animation = engine::AnimationNode::create(
            engine::FileUtils::getInstance()->fullPathForFilename("Animations/paint_animation.sam"))) {
        animation->setPosition(castle.getMidX(), castle.getMinY());
        animation->setScale(scale);
        animation->setRoofColor(roof);
        animation->setWallColor(walls);
        mpMapNode->addChild(animation, kTopZ);
        animation->playSectionAndRemove("01");
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kRepaintSeconds),
                                       engine::CallFunc::create([this, roof, walls] {
                                           // The colours were copied at the call, but the list is
                                           // read when the delay ends, so a part placed in the
                                           // meantime is painted and a removed one is not touched.
                                           for (EntityGraphicalRepresentation* part : mCastleParts)
                                               Paint(part, roof, walls);
                                       })));
}
