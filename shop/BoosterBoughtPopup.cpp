/*
 * Plays the booster animation, lets the bought tools hop out of its centre into a row, and waits
 * for a tap. ShowPopup defers to StartPlayingAnimation, whose timer calls DropTools; DropTools
 * fills the node lists that CollectTools later walks. Everything is driven by timed engine
 * actions, and miStage ties them to input: a tap counts only in kStageDropped, which the last tool
 * sets when it lands. That tap then either hides the popup for an in-app pack or flies the tools
 * away, and the last arrival destroys the popup.
 */
#include "shop/BoosterBoughtPopup.h"

#include <algorithm>
#include <cmath>

#include "board/BoardRandom.h"
#include "core/audio/AudioManager.h"
#include "core/helpers/MathHelper.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/InAppDefinition.h"
#include "data/ToolsBoosterDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "menus/BottomMenuBar.h"
#include "ui/SRCounter.h"

namespace {
constexpr const char* kTag = "BoosterBoughtPopup";
constexpr int kOpenSound = 139;
constexpr int kDropSound = 162;
constexpr int kPopSound = 39;
constexpr int kFlySound = 40;
constexpr int kArriveSound = 41;
constexpr float kStartScale = 0.38f;
constexpr float kFadeInTime = 0.2f;
constexpr float kSpinTime = 0.84f;
constexpr float kHopHeight = 150.f;
// Rise and fall take kHopTime each, so the hop lasts 2 x 0.56 = 1.12 s, the same as kLandTime.
// Change them together, or a tool will still be bouncing after its sideways move has ended, or the
// reverse.
constexpr float kHopTime = 0.56f;
// The glow waits 0.784 s and fades in over 0.336 s, so it is fully visible at 1.12 s, just as its
// tool lands.
constexpr float kGlowDelay = 0.784f;
constexpr float kGlowFadeIn = 0.336f;
constexpr float kGlowTurnTime = 5.f;
constexpr float kGlowFadeOut = 0.32f;
constexpr float kShadowFadeOut = 0.4f;
constexpr float kBadgeScale = 1.3f;
constexpr float kBadgeOffset = 31.f;
constexpr float kCollectedScale = 0.5f;
// The flight has two legs, so 2 x 0.2 = 0.4 s matches kCollectTime, and a tool is hidden at the
// moment it arrives.
constexpr float kLegTime = 0.2f;
constexpr float kPathBulge = 70.f;
constexpr int kToolZ = 2;
// Glows lie under the tools but above the animation, which is added at 0.
constexpr int kGlowZ = 1;

// Plays nothing when there is no audio manager. The ids above are raw SoundName values, so they
// have to follow that enum if it is renumbered.
void Play(int sound) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(sound));
}

// Falls back to the bare file name when the lookup finds no path, so the loader still gets a name
// to try.
std::string FullPath(const std::string& file) {
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(file);
    return path.empty() ? file : path;
}
}  // namespace

// mpInApp decides between the two kinds of popup: when it is set, miToolsBoosterId is not read.
BoosterBoughtPopup::BoosterBoughtPopup(SRScene* scene, int toolsBoosterId, InAppDefinition* inApp)
    : SRPopup(scene, kSRPopupTypeBoosterBought), miToolsBoosterId(toolsBoosterId), mpInApp(inApp) {}

// Takes ownership of a freshly allocated popup: it is deleted if init fails and autoreleased
// otherwise, so the caller must add or retain the result to keep it.
BoosterBoughtPopup* BoosterBoughtPopup::Build(BoosterBoughtPopup* popup) {
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

BoosterBoughtPopup* BoosterBoughtPopup::create(SRScene* scene, int toolsBoosterId) {
    Config* config = Config::GetInstance();
    // A missing Config gives the same warning as an unknown id; in both cases the popup is still
    // built.
    if (!config || !config->GetToolsBoosterDefinition(toolsBoosterId))
        ENGINE_WARN(kTag, "No tools booster %d; the popup shows no tools", toolsBoosterId);
    return Build(new BoosterBoughtPopup(scene, toolsBoosterId, nullptr));
}

BoosterBoughtPopup* BoosterBoughtPopup::create(SRScene* scene, InAppDefinition* inApp) {
    return Build(new BoosterBoughtPopup(scene, -1, inApp));
}

bool BoosterBoughtPopup::init() {
    if (!SRPopup::init()) return false;
    mpAnimation = engine::AnimationNode::create(FullPath(kAnimationFile));
    if (!mpAnimation) return false;
    // The popup takes the animation's size and centres the animation in itself, so the animation's
    // centre is also the popup's. DropTools relies on this when it uses that centre to place the
    // popup's own children.
    const engine::Size size = mpAnimation->getContentSize();
    setContentSize(size);
    mpAnimation->setAnchorPoint(0.5f, 0.5f);
    mpAnimation->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(mpAnimation, 0);
    return true;
}

// Reads the pack if there is one and the booster definition otherwise. Pack pictures are used
// under the names they are stored with, while a booster's tools get ".png" added to their graphic
// name.
std::vector<std::pair<std::string, int>> BoosterBoughtPopup::GetToolsToShow() const {
    std::vector<std::pair<std::string, int>> tools;
    Config* config = Config::GetInstance();
    if (mpInApp) {
        // One bonus per picture; pictures beyond the bonuses have no count to show and are left out.
        const size_t count = std::min(mpInApp->mvPngFilename.size(), mpInApp->mvParam1.size());
        for (size_t i = 0; i < count; ++i) tools.emplace_back(mpInApp->mvPngFilename[i], mpInApp->mvParam1[i].miAmount);
        return tools;
    }
    const ToolsBoosterDefinition* booster = config ? config->GetToolsBoosterDefinition(miToolsBoosterId) : nullptr;
    if (!booster) return tools;
    // A tool id without an entity definition is left out. Config cannot be null here, because
    // booster would then be null too and the method would have returned.
    for (const auto& [id, count] : booster->mmTools)
        if (const EntityDefinition* tool = config->GetEntityDefinition(id))
            tools.emplace_back(tool->msGraphicName + ".png", count);
    return tools;
}

// The duration is ignored. The zero delay starts the animation from the popup's action queue
// rather than inside this call, after the scene has been told about the popup.
void BoosterBoughtPopup::ShowPopup(float) {
    setVisible(true);
    if (mpScene) mpScene->HandlePopupBeingShown(this);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.f),
                                       engine::CallFunc::create([this] { StartPlayingAnimation(); })));
}

// The requested duration is replaced by zero, so this popup hides without a timed transition.
void BoosterBoughtPopup::HidePopup(float, bool destroy) { SRPopup::HidePopup(0.f, destroy); }

void BoosterBoughtPopup::SetInputEnabled(bool enabled) { SetOnTouchEventsEnabled(enabled, 0); }

// Claims the touch; without true the engine would not deliver the matching onTouchEnded.
bool BoosterBoughtPopup::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

// Taps during the animation, the drop or the collecting do nothing. A pack just closes, as its
// tools do not fly to the bar.
void BoosterBoughtPopup::onTouchEnded(engine::Touch*, engine::Event*) {
    if (miStage != kStageDropped) return;
    if (mpInApp)
        HidePopup(0.f, true);
    else
        CollectTools();
}

void BoosterBoughtPopup::StartPlayingAnimation() {
    miStage = kStagePlaying;
    SetInputEnabled(true);
    Play(kOpenSound);
    mpAnimation->playSection("01", false);
    // The drop is timed by kDropDelay and not by the end of the section, so an animation of
    // another length needs that constant adjusted with it.
    runAction(engine::Sequence::create(engine::DelayTime::create(kDropDelay), engine::CallFunc::create([this] {
                                           Play(kDropSound);
                                           DropTools();
                                       })));
}

// Works in two passes: the first builds a node with icon and count badge for each tool at the
// centre, the second gives each its slot, delay and glow. The second pass needs the final number
// of nodes to centre the row and to know which is last.
void BoosterBoughtPopup::DropTools() {
    const engine::Size size = mpAnimation->getContentSize();
    const engine::Vec2 centre(size.width / 2.f, size.height / 2.f);
    for (const auto& [frame, count] : GetToolsToShow()) {
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(frame);
        SRCounter* badge = SRCounter::create(count, SRCounter::kCounterBackgroundPlain);
        engine::Node* tool = engine::Node::create();
        // A tool whose icon or badge cannot be made is skipped before it enters the list, so it
        // leaves no gap in the row.
        if (!icon || !badge || !tool) continue;
        const engine::Size iconSize = icon->getContentSize();
        tool->setContentSize(iconSize);
        icon->setPosition(iconSize.width / 2.f, iconSize.height / 2.f);
        tool->addChild(icon, 0, kIconTag);
        badge->setAnchorPoint(0.5f, 0.5f);
        badge->setScale(kBadgeScale);
        // The badge sits to the lower right of the icon's middle, 31 points along each axis.
        badge->setPosition(iconSize.width / 2.f + kBadgeOffset, iconSize.height / 2.f - kBadgeOffset);
        tool->addChild(badge, 1);
        tool->setAnchorPoint(0.5f, 0.5f);
        tool->setPosition(centre);
        addChild(tool, kToolZ);
        // The list holds plain pointers; the nodes stay alive because they are children of the
        // popup.
        mvToolNodes.push_back(tool);
    }
    // Mixes the order of slots and of landing, so neither follows GetToolsToShow. It has to happen
    // before the second pass, which derives position, delay and the last tool from the index.
    std::shuffle(mvToolNodes.begin(), mvToolNodes.end(), BoardRandom::Twister());

    const size_t n = mvToolNodes.size();
    for (size_t i = 0; i < n; ++i) {
        engine::Node* tool = mvToolNodes[i];
        // Centres the row on the popup. Three tools stand at -205, 0 and +205 from the centre, two
        // at -102.5 and +102.5.
        const float slotX =
            centre.x - static_cast<float>(n - 1) * kSlotWidth / 2.f + kSlotWidth * static_cast<float>(i);
        const float delay = kToolDelay * static_cast<float>(i);
        tool->setScale(kStartScale);
        // The tool is a plain node, so its fade is seen only if opacity is passed on to the icon
        // and the badge.
        tool->setCascadeOpacityEnabled(true);
        tool->setOpacity(0);
        const bool last = i + 1 == n;
        engine::FiniteTimeAction* sideways =
            engine::EaseSineOut::create(engine::MoveBy::create(kLandTime, engine::Vec2(slotX - centre.x, 0.f)));
        // The last tool has the longest delay and the same landing time as the others, so when its
        // move ends the whole row is down and taps may count.
        if (last)
            sideways =
                engine::Sequence::create(sideways, engine::CallFunc::create([this] { miStage = kStageDropped; }));
        // The hop only moves vertically and the other move only horizontally. Both are relative,
        // so run side by side they add up to an arc that ends at the starting height.
        engine::FiniteTimeAction* hop = engine::Sequence::create(
            engine::CallFunc::create([] { Play(kPopSound); }),
            engine::EaseSineOut::create(engine::MoveBy::create(kHopTime, engine::Vec2(0.f, kHopHeight))),
            engine::EaseBounceOut::create(engine::MoveBy::create(kHopTime, engine::Vec2(0.f, -kHopHeight))));
        tool->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::Spawn::create(engine::ScaleTo::create(kLandTime, 1.f), engine::FadeIn::create(kFadeInTime),
                                  engine::RotateBy::create(kSpinTime, 360.f), hop, sideways)));

        engine::Node* glow = CreateIconBackground();
        // Skips only the glow; the tool is already moving. mvIconBackgrounds can therefore be
        // shorter than mvToolNodes, and equal indices need not belong together.
        if (!glow) continue;
        glow->setAnchorPoint(0.5f, 0.5f);
        glow->setPosition(slotX, centre.y);
        glow->setOpacity(0);
        addChild(glow, kGlowZ);
        glow->runAction(engine::Sequence::create(engine::DelayTime::create(delay + kGlowDelay),
                                                 engine::FadeIn::create(kGlowFadeIn)));
        // Runs as a separate action because an endless rotation cannot be a step of the fade-in
        // sequence. It keeps turning while CollectTools fades the glow out.
        glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(kGlowTurnTime, 360.f)));
        mvIconBackgrounds.push_back(glow);
    }
}

// Builds an invisible-until-faded group: a doubled glow sprite on top of a ring of rays. Returns
// null when the glow frame is missing, while a missing ray merely leaves its place empty.
engine::Node* BoosterBoughtPopup::CreateIconBackground() {
    engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName("map_bonus_glow.png");
    engine::Node* node = engine::Node::create();
    if (!glow || !node) return nullptr;
    const engine::Size size = glow->getContentSize();
    node->setContentSize(size);
    node->setCascadeOpacityEnabled(true);
    glow->setPosition(size.width / 2.f, size.height / 2.f);
    glow->setScale(2.f);
    node->addChild(glow, 2);
    // Eight rays at 45 degree steps fill the circle. Their anchor near the bottom edge puts the
    // pivot at the centre, so they point outwards.
    for (int k = 0; k < 8; ++k) {
        engine::Sprite* ray = engine::Sprite::createWithSpriteFrameName("lvlup_ray.png");
        if (!ray) continue;
        ray->setAnchorPoint(0.5f, 0.1f);
        ray->setPosition(size.width / 2.f, size.height / 2.f);
        ray->setRotation(45.f * static_cast<float>(k));
        ray->setScale(0.3f * 1.3f, 0.3f);
        node->addChild(ray, 1);
    }
    return node;
}

void BoosterBoughtPopup::CollectTools() {
    // Set first so that a second tap cannot start the flight again.
    miStage = kStageCollecting;
    if (mpScene) mpScene->TryToHideShadowOverlay(kShadowFadeOut);
    for (engine::Node* glow : mvIconBackgrounds) glow->runAction(engine::FadeOut::create(kGlowFadeOut));
    // Without a scene or a bottom bar the tools gather at the popup's own centre.
    engine::Vec2 target(getContentSize().width / 2.f, getContentSize().height / 2.f);
    // The bar reports a world position, but the tools move in the popup's coordinates, hence the
    // conversion.
    if (BottomMenuBar* bar = mpScene ? mpScene->GetBottomMenuBar() : nullptr)
        target = convertToNodeSpace(bar->GetToolsShopWorldPosition(engine::Vec2(0.5f, 0.5f)));
    const size_t n = mvToolNodes.size();
    for (size_t i = 0; i < n; ++i) {
        engine::Node* tool = mvToolNodes[i];
        const bool last = i + 1 == n;
        tool->runAction(engine::Sequence::create(
            engine::DelayTime::create(kCollectDelay * static_cast<float>(i)),
            engine::CallFunc::create([this, tool, target, last] {
                // Clears what is left on the tool so that no earlier action competes with the
                // shrinking and the flight started below.
                tool->stopAllActions();
                tool->runAction(engine::Sequence::create(
                    engine::EaseSineInOut::create(engine::ScaleTo::create(kCollectTime, kCollectedScale)),
                    engine::Hide::create()));
                const engine::Vec2 start = tool->getPosition();
                // The start is read when this tool's turn comes. As an example, a path of (100, 0)
                // has length 100 and gives a sideways offset of (0, -70). A path of no length gets
                // no offset, which avoids dividing by zero.
                const engine::Vec2 path = target - start;
                const float length = path.length();
                // The path's direction turned by -90 degrees, 70 points out from its midpoint.
                const engine::Vec2 side =
                    length > 0.f ? engine::Vec2(path.y, -path.x) * (kPathBulge / length) : engine::Vec2::ZERO;
                engine::BezierConfig first, second;
                MathHelper::GetBezierConfigsForMoveThroughPoint(start, (start + target) / 2.f + side, target, first,
                                                                second);
                Play(kFlySound);
                // The easing wraps both legs together, so the tool speeds up and slows down once
                // over the whole curve instead of pausing at the midpoint.
                engine::FiniteTimeAction* flight = engine::EaseSineInOut::create(engine::Sequence::create(
                    engine::BezierTo::create(kLegTime, first), engine::BezierTo::create(kLegTime, second)));
                tool->runAction(engine::Sequence::create(flight, engine::CallFunc::create([this, last] {
                                                             Play(kArriveSound);
                                                             // Flights are equally long and start 0.08 s apart,
                                                             // so the last tool arrives last: with three tools at
                                                             // 0.16 + 0.4 = 0.56 s. Destroying the popup earlier
                                                             // would cut off the others.
                                                             if (last) SelfDestroy();
                                                         })));
            })));
    }
}

// Leaves the destruction to the action queue, so a caller running inside one of the popup's
// methods can return before the popup goes away.
void BoosterBoughtPopup::DestroyThisPopupInNextFrame() {
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.f), engine::CallFunc::create([this] { SelfDestroy(); })));
}
