// The land layer's construction, set-up, time events, visual refresh and document.

#include "kingdom/LandLayer.h"

#include "challenges/ChallengeManager.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "kingdom/KingdomLabel.h"
#include "kingdom/LandBarrier.h"
#include "kingdom/LandDecorSpot.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSpot.h"
#include "kingdom/LandSpotDefinition.h"
#include "kingdom/LandSpotLabel.h"
#include "kingdom/LandVillage.h"
#include "notifications/NotificationBar.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "village/paths/MapPath.h"

namespace {

const engine::Color3B kBarTextColor(243, 231, 217);
constexpr float kBarGap = 10.f;

// One piece of a build-mode bar content: a text key, or a sprite frame when `frame` is set.
struct BarPiece {
    const char* name;
    bool frame;
};

// Pieces laid left to right, 10 points apart, each anchored at the middle of its left edge; the
// content is as wide as its pieces, 0 high, anchored at its centre, and retained by the caller.
engine::Node* MakeBarContent(std::initializer_list<BarPiece> pieces) {
    // Starts out autoreleased and without a parent, so the retain at the end is what keeps it
    // alive between showings. The layer's destructor gives that reference up.
    engine::Node* content = engine::Node::create();
    LocalisationManager* texts = LocalisationManager::GetInstance();
    float x = 0.f;
    bool first = true;
    for (const BarPiece& piece : pieces) {
        engine::Node* node = nullptr;
        if (piece.frame) {
            node = engine::Sprite::createWithSpriteFrameName(piece.name);
        } else if (texts) {
            engine::Label* label =
                texts->CreateLabel(texts->GetValue(piece.name), kFontConfigBold30, engine::TextHAlignment::LEFT, 0);
            label->setColor(kBarTextColor);
            node = label;
        }
        // A piece that could not be made, such as a text without a localisation manager, takes
        // neither width nor gap, because the cursor moves only for pieces that are added.
        if (!node) continue;
        if (!first) x += kBarGap;
        first = false;
        node->setAnchorPoint(0.f, 0.5f);
        node->setPosition(x, 0.f);
        content->addChild(node);
        // With widths of 100, 40 and 80 at scale 1, the pieces start at 0, 110 and 160 and the
        // content ends up 240 wide.
        x += node->getContentSize().width * node->getScaleX();
    }
    content->setContentSize(engine::Size(x, 0.f));
    content->setAnchorPoint(0.5f, 0.5f);
    content->retain();
    return content;
}

// Accepts null, so callers can pass the result of a lookup without testing it first.
void FadeTo(engine::Node* node, uint8_t opacity, bool animated) {
    if (!node) return;
    if (animated) {
        node->runAction(engine::EaseSineInOut::create(engine::FadeTo::create(LandLayer::kFadeSeconds, opacity)));
    } else {
        node->setOpacity(opacity);
    }
}

// What a saved spot state shows (the table of the visual refresh).
struct SpotLook {
    int spot = -1;
    int state = -1;
    // All flags start false, so a state without a case of its own hides everything. villageShown
    // drives the village, its label and the barrier alike; roadsShown drives the roads except
    // while travelling, when progress decides for each obstacle.
    bool spotShown = false, villageShown = false, roadsShown = false, spotlight = false, padlock = false,
         questionMark = false, banner = false, completed = false, current = false;
};

}  // namespace

LandLayer* LandLayer::create(SRScene* scene, LandDefinition* land) {
    auto* layer = new LandLayer();
    return engine::autoreleasedOrNull(layer, layer->init(scene, land));
}

LandLayer::~LandLayer() {
    // The path is set only once init has passed its early checks, so a layer that failed there has
    // no frames to remove.
    if (!mAtlasPath.empty()) engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(mAtlasPath);
    for (auto& [id, path] : mPaths) delete path;
    // Every spot is listed by its type, also one whose id was taken already.
    for (auto& [type, spot] : mDecorSpotsByType) spot->release();
    // The registered callback captures this layer, so it must be gone before the layer is, or a
    // later time event would call into a destroyed object.
    if (TimeManager* time = TimeManager::getInstance()) time->removeCallback(this);
    engine::safeRelease(mpChooseDecorContent);
    engine::safeRelease(mpUpgradeDecorContent);
    engine::safeRelease(mpConfirmDecorContent);
}

// The order of the steps matters. The save is loaded before any spot state is read, the atlas
// frames are registered before the layout is built, and the layout fills the object maps that the
// refresh walks through. It fails before registering anything when the land or its save is null.
bool LandLayer::init(SRScene* scene, LandDefinition* land) {
    if (!Layer::init() || !land || !land->GetLandSave()) return false;
    mpScene = scene;
    mpLandDefinition = land;
    mpLandSave = land->GetLandSave();
    Load();

    Profile* profile = Profile::GetInstance();
    const Config* config = Config::GetInstance();
    // A first visit to land 1 finds no state for spot 1, so that spot is made active and the
    // player has a village to begin with. On later visits the state is set and the block is
    // skipped.
    if (land->GetID() == 1 && mpLandSave->getSpotState(1) == kLandSpotStateNone) {
        mpLandSave->setSpotState(1, kLandSpotStateActive);
        const LandSpotDefinition* first = config ? config->GetLandSpotDefinitionForSpot(1) : nullptr;
        LocalisationManager* texts = LocalisationManager::GetInstance();
        // Only an empty name is replaced, so a name already in the profile survives. The default
        // is a text key, and what gets stored is its text in the language in use at that moment.
        if (first && profile && texts && profile->GetVillageName(first->miVillageID).empty() &&
            !first->msDefaultVillageName.empty())
            profile->SetVillageName(first->miVillageID, texts->GetValue(first->msDefaultVillageName));
    }
    // Checked each time the layer is built; this step only ever turns the shop on.
    if (profile && profile->GetVillageState(2) != 0) mpLandSave->SetCastleShopEnabled(true);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) { onTouchCancelled(touch, event); };
    mEventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);

    // The resolved path is kept so that the destructor removes the frames of exactly the file that
    // was added here.
    mAtlasPath = engine::FileUtils::getInstance()->fullPathForFilename("Atlases/" + land->GetName() + ".plist");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(mAtlasPath);
    loadFromJson(land->GetName());

    initNotifications();
    initKingdomLabel();
    initSpots();
    initDecorsAndDecorsBonusDrops();
    initCaravans();
    initVillagesBonusDrops();
    // Without animation, so the map opens in its final look instead of fading into it.
    refreshLandVisuals(false);

    // Registered only after the map objects exist, because the handler looks up villages and puts
    // marks on them.
    if (TimeManager* time = TimeManager::getInstance())
        time->addCallback(
            this, [this](TimeManager::TimeEvent event, bool) { return onTimeEvent(event); }, true);
    RegisterEvents();
    // Stores what this set-up changed in the save, such as the first spot's state and the castle
    // shop.
    Save();
    return true;
}

int LandLayer::LandID() const { return mpLandDefinition ? mpLandDefinition->GetID() : -1; }

void LandLayer::initNotifications() {
    mpNotificationBar = NotificationBar::create(true);
    mpNotificationBar->setCloseButtonVisible(true);
    mpNotificationBar->setHeight(87.f);
    mpNotificationBar->setAnchorPoint(0.f, 1.f);
    // With its top left corner on the layer's origin and a height of 87, the bar rests just below
    // the layer, from y -87 to 0.
    mpNotificationBar->setPosition(0.f, 0.f);
    mpNotificationBar->mCloseFunction = [this] {
        // In any other mode the close button has nothing to cancel here.
        if (meMode == 1) endBuildMode(true);
    };
    addChild(mpNotificationBar, 200);
    mpChooseDecorContent = MakeBarContent(
        {{"spot_decoration_choose_1", false}, {"map_marker_build.png", true}, {"spot_decoration_choose_2", false}});
    mpUpgradeDecorContent = MakeBarContent(
        {{"spot_decoration_upgrade_1", false}, {"map_marker_upgrade.png", true}, {"spot_decoration_upgrade_2", false}});
    mpConfirmDecorContent = MakeBarContent({{"spot_decoration_confirm", false}});
}

void LandLayer::initKingdomLabel() {
    mpKingdomLabel = KingdomLabel::create();
    if (!mpKingdomLabel) return;
    mpKingdomLabel->setAnchorPoint(0.5f, 0.f);
    mpKingdomLabel->setVisible(false);
    addChild(mpKingdomLabel, 10);
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const engine::Size size = mpKingdomLabel->getContentSize();
    // Risen by the show's 200 points it stands on the screen's bottom edge, its name whole.
    const engine::Vec2 world(origin.x + visible.width * 0.5f - size.width * 0.5f, origin.y - 200.f);
    // The point was worked out in screen coordinates, while a child's position is relative to the
    // layer, hence the conversion.
    mpKingdomLabel->setPosition(convertToNodeSpace(world));
    showKingdomName();
}

// Land 1 and spot 3 give 0x00010003, which is 65539. Each id keeps only its low 16 bits, so ids
// above 65535 would collide with smaller ones.
uint32_t LandLayer::GetVillageParameter(int32_t landId, int32_t spot) {
    return (static_cast<uint32_t>(landId & 0xFFFF) << 16) | static_cast<uint32_t>(spot & 0xFFFF);
}

// Returns true only for an event that concerns this land; other lands and other kinds get false
// and change nothing.
bool LandLayer::onTimeEvent(TimeManager::TimeEvent event) {
    const uint32_t parameter = getEventParameter(event.tag);
    switch (getEventType(event.tag)) {
        case kTimeEventCastleBonusDrop:
            // The castle's events carry the bare land id, so the whole parameter is compared,
            // unlike the packed village parameter below.
            if (static_cast<int32_t>(parameter) != LandID()) return false;
            spawnCastleExclamationMark();
            ArrowCheck();
            return true;
        case kTimeEventVillageBonusDrop: {
            // Only the low 16 bits name the spot: another land's village of the same spot is not ours.
            if ((parameter >> 16) != (static_cast<uint32_t>(LandID()) & 0xFFFFu)) return false;
            // For 65539 on land 1 the high half matches the land and the low half gives spot 3.
            // The event counts as answered even when that spot has no village node.
            const int spot = static_cast<int>(parameter & 0xFFFFu);
            if (LandVillage* village = getLandVillage(spot)) {
                village->SpawnExclamationMark();
                // Build mode keeps marks out of sight, so one that falls due meanwhile is created
                // but hidden at once.
                if (meMode == 1) village->HideMark();
                ArrowCheck();
            }
            ArrowCheck();
            return true;
        }
        default:
            return false;
    }
}

// Works in two passes: the first turns each saved state into a look without touching a node, the
// second applies the looks to the nodes. Spots that have no entry in the save are not visited, so
// their nodes keep the opacity they had.
void LandLayer::refreshLandVisuals(bool animated) {
    // Taken once for the whole refresh. While a journey is under way no other can start, so open
    // spots stay visible but get neither spotlight nor padlock.
    const bool journeyUnderWay = !canStartAnotherVillage();
    const Config* config = Config::GetInstance();
    std::vector<SpotLook> looks;
    for (const auto& [spot, state] : mpLandSave->getSpotStates()) {
        SpotLook look;
        look.spot = spot;
        look.state = state;
        const bool barrier = isSpotABarrier(spot);
        switch (state) {
            case kLandSpotStateOpen:
                look.spotShown = true;
                look.spotlight = !journeyUnderWay;
                // Comes on top of the spotlight: with no journey under way, an open spot that
                // still lacks puzzles shows both.
                look.padlock = !journeyUnderWay && !hasAllRequiredPuzzlesUnlocked(spot);
                break;
            case kLandSpotStateTravelling:
                look.spotShown = look.roadsShown = look.banner = true;
                break;
            case kLandSpotStateArrived:
                look.spotShown = look.roadsShown = true;
                // This flag also covers the barrier's picture, so a barrier still stands after the
                // caravan arrives, whereas an ordinary spot shows no village yet.
                look.villageShown = barrier;
                break;
            case kLandSpotStateActive:
                look.spotShown = look.villageShown = look.roadsShown = look.current = true;
                break;
            case kLandSpotStateFinishedLastStart:
            case kLandSpotStateFinished: {
                // A finished barrier and a finished village are opposites: the barrier's picture
                // fades out and leaves the bare spot, while the village takes the place of its
                // spot.
                look.spotShown = barrier;
                look.villageShown = !barrier;
                look.roadsShown = look.completed = true;
                const LandSpotDefinition* definition = config ? config->GetLandSpotDefinitionForSpot(spot) : nullptr;
                const ChallengeManager* challenges = ChallengeManager::GetInstance();
                const auto* endlessList =
                    challenges && definition ? challenges->GetActiveChallenges(2, definition->miVillageID) : nullptr;
                // A missing list counts as an empty one. The question mark therefore appears when
                // the village has no active challenge of kind 2, provided the layer allows such
                // marks at all.
                const bool endless = endlessList && !endlessList->empty();
                look.questionMark = !endless && mbQuestionMarksAllowed;
                break;
            }
            default:
                break;
        }
        looks.push_back(look);
    }
    // Cleared for the whole map first, since the loop below only adds spotlights and would leave
    // one on a spot that is no longer open.
    removeSpotlights(animated);
    for (const SpotLook& look : looks) {
        LandVillage* village = getLandVillage(look.spot);
        if (village && look.current) village->setVillageImageCurrent();
        if (village && look.completed) village->setVillageImageCompleted();
        if (look.banner) {
            spawnBanner(look.spot, animated);
        } else {
            removeBanner(look.spot, animated);
        }
        // Every node gets an explicit opacity, hidden ones included, because the touch test
        // accepts spots, villages and barriers only at full opacity.
        const uint8_t spotOpacity = look.spotShown ? 255 : 0;
        const uint8_t villageOpacity = look.villageShown ? 255 : 0;
        if (auto found = mSpots.find(look.spot); found != mSpots.end()) FadeTo(found->second, spotOpacity, animated);
        FadeTo(village, villageOpacity, animated);
        if (village) {
            if (auto label = mSpotLabels.find(look.spot); label != mSpotLabels.end())
                FadeTo(label->second, villageOpacity, animated);
        }
        // Uses the village's opacity because both stand for what occupies the spot.
        FadeTo(getLandBarrier(look.spot), villageOpacity, animated);

        const LandSpotDefinition* definition = config ? config->GetLandSpotDefinitionForSpot(look.spot) : nullptr;
        if (definition) {
            const int reached = mpLandSave->GetCurrentObstacleIndex();
            for (size_t i = 0; i < definition->mvCaravanObstacles.size(); ++i) {
                const int obstacle = definition->mvCaravanObstacles[i];
                const bool shown =
                    look.state == kLandSpotStateTravelling ? static_cast<int>(i) < reached : look.roadsShown;
                if (auto road = mRoads.find(obstacle); road != mRoads.end())
                    FadeTo(road->second, shown ? 255 : 0, animated);
                // Objects lying under an obstacle's road do the reverse of the road, and they are
                // switched even when no road node exists for that obstacle.
                if (shown) {
                    hideHideableUnderObstacle(obstacle, animated);
                } else {
                    showHideableUnderObstacle(obstacle, animated);
                }
            }
        }
        if (look.questionMark && village) spawnQuestionMark(look.spot);
        if (look.spotlight) spawnSpotlight(look.spot, animated);
        if (look.padlock) spawnPadlock(look.spot, animated);
    }
}

int LandLayer::Save() { return mpLandSave ? mpLandSave->Save() : 0; }

int LandLayer::Load() {
    if (!mpLandSave) return Profile::kSaveLoadFileNotFound;
    // The save belongs to the land's definition and outlives the layer, so a layer opened later
    // finds it loaded and takes its state as it stands instead of reading the document again.
    return mpLandSave->IsLoaded() ? Profile::kSaveLoadSuccess : mpLandSave->Load();
}

void LandLayer::onExitTransitionDidStart() {
    Layer::onExitTransitionDidStart();
    // Done as the leaving transition starts, not when it ends, so the name does not stay up during
    // the scene change.
    hideKingdomName();
}
