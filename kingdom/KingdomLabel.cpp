/*
 * Builds a looping banner animation with a ribbon label above it and keeps the two in step.
 * Whenever the banner draws its picture, the part-draw listener set in init passes the drawn
 * corners through OnBannerDrawn to LayRibbonOnBanner, which turns them into the ribbon's two
 * quads. Touches go through one hit test at both begin and end before the scene is asked for a
 * popup, and the name event makes the ribbon read the profile again. The static screenshot
 * functions build a separate banner and ribbon that share only this shaping step with the live
 * label.
 */
#include "kingdom/KingdomLabel.h"

#include <algorithm>
#include <memory>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/RenderTexture.h"
#include "profile/Profile.h"
#include "ui/RibbonLabel.h"

namespace {

// Falls back to an empty string when there is no profile, so the text setter needs no case of its
// own.
std::string KingdomName() {
    const Profile* profile = Profile::GetInstance();
    return profile ? profile->GetKingdomName() : std::string();
}

engine::Vec2 Raised(engine::Vec2 point, float by) { return {point.x, point.y + by}; }

engine::Vec2 Middle(engine::Vec2 a, engine::Vec2 b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

}  // namespace

KingdomLabel* KingdomLabel::create() {
    auto* label = new KingdomLabel();
    return engine::autoreleasedOrNull(label, label->init());
}

// The banner's listener captures `this`, so it has to go before the label does. The pointer is
// still good here because this body runs before the base class gives up its children; it is null
// when init stopped before making the banner.
KingdomLabel::~KingdomLabel() {
    if (mpBanner) mpBanner->removePartDrawListener(kBannerImage);
}

bool KingdomLabel::init() {
    if (!Layer::init()) return false;
    mpBanner = engine::AnimationNode::create(kBannerFile);
    mpBanner->setAnchorPoint(0.5f, 0.5f);
    const engine::Size size = mpBanner->getContentSize();
    // With the anchor in its middle, the banner placed at half its size covers the layer exactly:
    // a 600 by 200 banner goes to (300, 100) and its lower-left corner lands on (0, 0).
    mpBanner->setPosition(size.width * 0.5f, size.height * 0.5f);
    mpBanner->playSection("01", true);
    addChild(mpBanner, 0);
    setContentSize(size);
    setAnchorPoint(0.5f, 0.5f);

    mpRibbonLabel = RibbonLabel::create(619.f, 103.f);
    if (!mpRibbonLabel) return false;
    // Zero anchor and position put the ribbon's origin on the layer's. LayRibbonOnBanner hands the
    // banner's corners over unconverted, so moving the ribbon here would shift the name off the
    // banner.
    mpRibbonLabel->setAnchorPoint(0.f, 0.f);
    mpRibbonLabel->setPosition(0.f, 0.f);
    mpRibbonLabel->setColor(engine::Color3B::WHITE);
    mpRibbonLabel->enableShadow(engine::Color4B(218, 103, 16, 255));
    mpRibbonLabel->setText(KingdomName(), kFontConfigBold65);
    addChild(mpRibbonLabel, 1);

    mpBanner->setPartDrawListener(
        kBannerImage, [this](const std::string&, const std::vector<engine::AnimationPartPlacement>& placements) {
            OnBannerDrawn(placements);
        });

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // A touch accepted by onTouchBegan is kept from the listeners behind this one; a touch beside
    // the banner is refused there and travels on.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    mEventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);

    // Comes last because HandleEvent uses the ribbon without a null check; by now it is known to
    // exist.
    RegisterEvents();
    return true;
}

// Passes the time step on to the banner, whose drawing in turn moves the ribbon.
void KingdomLabel::update(float dt) {
    if (mpBanner) mpBanner->update(dt);
}

void KingdomLabel::OnBannerDrawn(const std::vector<engine::AnimationPartPlacement>& placements) {
    LayRibbonOnBanner(mpRibbonLabel, placements);
}

// Placement 0 is taken as the left half and placement 1 as the right; further ones are ignored.
// Corners 0 and 1 are a half's outer end, bottom then top, and corners 2 and 3 its inner end, top
// then bottom. That holds for both halves because the right one is mirrored.
void KingdomLabel::LayRibbonOnBanner(RibbonLabel* ribbon,
                                     const std::vector<engine::AnimationPartPlacement>& placements) {
    if (!ribbon) return;
    // Both halves are needed to place the name; with fewer it would be drawn off the banner.
    if (placements.size() < 2) {
        ribbon->setVisible(false);
        return;
    }
    const engine::Vec2* left = placements[0].corners;
    const engine::Vec2* right = placements[1].corners;
    // Averaging the inner corners gives both quads one common edge, so the name shows no gap or
    // step at the fold. Inner bottoms at (300, 10) and (304, 14) meet at (302, 12). Only the outer
    // ends are raised: a corner at (0, 20) becomes (0, 24).
    const engine::Vec2 middleBottom = Middle(left[3], right[3]);
    const engine::Vec2 middleTop = Middle(left[2], right[2]);
    ribbon->setQuadLeft(Raised(left[0], kEndsRaise), Raised(left[1], kEndsRaise), middleBottom, middleTop);
    ribbon->setQuadRight(middleBottom, middleTop, Raised(right[0], kEndsRaise), Raised(right[1], kEndsRaise));
    // Undoes the hiding done by an earlier draw with fewer than two halves.
    ribbon->setVisible(true);
}

// The bounding box is expressed in the parent's space, so the touch is converted there and not
// into the label's own space. A label without a parent contains no touch.
bool KingdomLabel::ContainsTouch(engine::Touch* touch) const {
    const engine::Node* parent = getParent();
    if (!parent) return false;
    return getBoundingBox().containsPoint(parent->convertTouchToNodeSpace(touch));
}

bool KingdomLabel::onTouchBegan(engine::Touch* touch, engine::Event*) { return ContainsTouch(touch); }

void KingdomLabel::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Tested again because the finger may have slid away since the touch began; such a touch ends
    // without sound or popup.
    if (!ContainsTouch(touch)) return;
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(kSoundFirst, false, 0.f, 1.f);
    // The cast gives null both for a label outside any scene and for a scene of another type, and
    // then no popup is requested.
    if (auto* scene = dynamic_cast<SRScene*>(getScene()))
        scene->TryToAddPopup(kSRPopupTypeEnterKingdomName, nullptr, false);
}

// The new name is read from the profile, not from the event, so the profile must already hold it
// when the event is handled.
bool KingdomLabel::HandleEvent(const VRNEvent* event) {
    if (event && event->GetType() == kVRNEventKingdomNameChanged)
        mpRibbonLabel->setText(KingdomName(), kFontConfigBold65);
    return false;
}

void KingdomLabel::RegisterEvents() { registerListener(this, kVRNEventKingdomNameChanged); }

void KingdomLabel::AddScreenshotRibbon(engine::Node* scene, float pictureHeight, engine::AnimationNode*& banner,
                                       RibbonLabel*& label) {
    constexpr int kBannerZ = 2147483646;
    constexpr int kLabelZ = 2147483647;
    constexpr float kBannerLift = 85.f;
    const engine::Vec2 kLabelOffset(49.f, -25.f);
    // Cleared first, so that the caller sees null after either early return; they are filled only
    // once both nodes exist.
    banner = nullptr;
    label = nullptr;
    if (!scene) return;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::AnimationNode* made =
        engine::AnimationNode::create(engine::FileUtils::getInstance()->fullPathForFilename(kBannerFile));
    RibbonLabel* name = RibbonLabel::create(619.f, 103.f);
    if (!made || !name) return;
    banner = made;
    label = name;
    banner->setAnchorPoint(0.5f, 0.5f);
    // With a window 1000 high and a picture 600 high the banner's middle lands at 500 + (300 - 85)
    // = 715, which is 85 below the picture's top edge at 800.
    banner->setPosition(window.width * 0.5f, window.height * 0.5f + (pictureHeight * 0.5f - kBannerLift));
    banner->playSectionAndRemove("01");
    scene->addChild(banner, kBannerZ);

    label->setPosition(0.f, 0.f);
    label->setAnchorPoint(0.5f, 0.5f);
    label->setColor(engine::Color3B::WHITE);
    label->enableShadow(engine::Color4B(218, 103, 16, 255));
    const Profile* profile = Profile::GetInstance();
    label->setText(profile ? profile->GetKingdomName() : std::string(), kFontConfigBold65);
    // Shaped once on the banner at 0.5 s, then frozen while the picture is taken.
    auto frozen = std::make_shared<bool>(false);
    // The flag is shared through a pointer because the listener outlives this call and must see
    // the later change to true; a plain captured bool would stay false and every later draw would
    // reshape the name.
    banner->setPartDrawListener(
        kBannerImage,
        [name, frozen](const std::string&, const std::vector<engine::AnimationPartPlacement>& placements) {
            if (!*frozen) LayRibbonOnBanner(name, placements);
        });
    // The time step must precede the visit: the visit runs the listener while the flag is still
    // false, which shapes the ribbon for this moment of the animation.
    banner->update(0.5f);
    banner->visit(nullptr, engine::AffineTransform::IDENTITY, true);
    // The ribbon is a sibling of the banner, not its child, so the offset is added by hand: a
    // banner at (500, 715) puts it at (549, 690).
    label->setPosition(banner->getPosition() + kLabelOffset);
    scene->addChild(label, kLabelZ);
    const engine::Size size = label->getContentSize();
    // The casts drop fractions, and the lower bound of 1 keeps a side from becoming zero when the
    // label has no size.
    if (engine::RenderTexture* scratch = engine::RenderTexture::create(std::max(1, static_cast<int>(size.width)),
                                                                       std::max(1, static_cast<int>(size.height)))) {
        scratch->beginWithClear(0.f, 0.f, 0.f, 0.f);
        // Shifts by the anchor's share of the size, so the label starts at the texture's corner;
        // an anchor of 0.5 on 619 by 103 gives (309.5, 51.5).
        label->visit(scratch->getRenderer(),
                     engine::AffineTransform::translation(label->getAnchorPoint().x * size.width,
                                                          label->getAnchorPoint().y * size.height),
                     true);
        scratch->end();
    }
    *frozen = true;
}

// Either pointer may be null. The listener holds a plain pointer to the ribbon, so it is dropped
// before the nodes leave the scene.
void KingdomLabel::RemoveScreenshotRibbon(engine::AnimationNode* banner, RibbonLabel* label) {
    if (banner) {
        banner->removePartDrawListener(kBannerImage);
        banner->removeFromParent();
    }
    if (label) label->removeFromParent();
}
