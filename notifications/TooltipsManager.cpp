/*
 * Opens a small text panel next to the finger when a touch lands in a registered rectangle, and
 * closes the panel opened before it. A touch enters through onTouchBegan(), which looks for its
 * rectangle in mmSources and calls ShowTooltip(); that builds the node from the source's text
 * callbacks, asks ChooseCentre() for a place on the screen and adds the node to the running scene.
 * ShowTooltip() reads mpCurrent but leaves setting it to onTouchBegan(). The scene and mpCurrent
 * each hold the panel, so a closing panel can finish its animation after the manager has let it
 * go.
 */
#include "notifications/TooltipsManager.h"

#include <algorithm>

#include "core/events/VRNEventManager.h"
#include "core/helpers/MathHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "notifications/VRNEventTooltipShowed.h"
#include "ui/EntityBubble.h"
#include "ui/SRScale9Node.h"

namespace {
TooltipsManager* spInstance = nullptr;

const engine::Color3B kTextColour(97, 62, 34);
constexpr float kFingerYOffset = 38.f;

// The distance from the finger to the near edge of the panel; 38 serves while no Config exists.
float FingerOffset() {
    const Config* config = Config::GetInstance();
    return config ? config->GetFingerYOffset() : kFingerYOffset;
}

// Null without a LocalisationManager or when it makes no label; init() then leaves that row out
// instead of failing.
engine::Label* TooltipLabel(const std::string& text, FontConfigType font, const engine::Vec2& anchor) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel(text, font, engine::TextHAlignment::LEFT, 0) : nullptr;
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setColor(kTextColour);
    return label;
}

// A label that could not be made counts as 0 high, so the layout sums need no case of their own
// for it.
float HeightOf(const engine::Node* node) { return node ? node->getContentSize().height : 0.f; }
}  // namespace

// ---- the panel ------------------------------------------------------------------------------------

TooltipsManager::TooltipNode* TooltipsManager::TooltipNode::create(TooltipSourceType type, std::string header,
                                                                   std::string line1, std::string line2) {
    auto* node = new TooltipNode();
    return engine::autoreleasedOrNull(node, node->init(type, header, line1, line2));
}

bool TooltipsManager::TooltipNode::init(TooltipSourceType type, const std::string& header, const std::string& line1,
                                        const std::string& line2) {
    if (!Node::init()) return false;
    meType = type;
    engine::Label* headerLabel = TooltipLabel(header, kFontConfigBold24, engine::Vec2(0.5f, 0.f));
    engine::Label* first = TooltipLabel(line1, kFontConfigRegular20, engine::Vec2(0.f, 0.f));
    engine::Label* second = TooltipLabel(line2, kFontConfigRegular20, engine::Vec2(0.f, 0.f));
    // Only the lines set the width; a longer header wraps to it.
    float width = 0.f;
    for (engine::Label* line : {first, second})
        if (line) width = std::max(width, line->getContentSize().width);
    width = std::min(width, kMaxTextWidth);
    // Wrapping comes before the heights are read below, since a wrapped label is taller.
    for (engine::Label* label : {headerLabel, first, second})
        if (label) label->setMaxLineWidth(width);
    const engine::Size size(width + 2.f * kMargin, HeightOf(headerLabel) + HeightOf(first) + HeightOf(second) +
                                                       2.f * kMargin + 2.f * kLineGap);
    // ShowTooltip() places the panel by this size and SetArrow() finds the edges from it, so it
    // must be final before either runs.
    setContentSize(size);
    mpBackground =
        SRScale9Node::create("bonustime_tooltip_01.png", "bonustime_tooltip_05.png", "bonustime_tooltip_03.png",
                             "bonustime_tooltip_02.png", "bonustime_tooltip_06.png", "bonustime_tooltip_04.png", size);
    engine::Node* labelsParent = this;
    if (mpBackground) {
        addChild(mpBackground);
        labelsParent = mpBackground;
    }
    const float headerY = size.height - kMargin - HeightOf(headerLabel);
    const float firstY = headerY - kLineGap - HeightOf(first);
    const float secondY = firstY - kLineGap - HeightOf(second);
    if (headerLabel) {
        headerLabel->setPosition(size.width / 2.f, headerY);
        labelsParent->addChild(headerLabel, 1);
    }
    if (first) {
        first->setPosition(kMargin, firstY);
        labelsParent->addChild(first, 1);
    }
    if (second) {
        second->setPosition(kMargin, secondY);
        labelsParent->addChild(second, 1);
    }
    mpHeader = headerLabel;
    mpLine1 = first;
    mpLine2 = second;
    // Stays hidden until Show(), by which time ShowTooltip() has given it a place and an arrow.
    setVisible(false);
    return true;
}

// Puts the arrow at the middle of one edge, 4 units outside the box, in place of an earlier arrow.
// On a 494 by 118 panel Bottom gives (247, -4) and Right gives (498, 59). One image serves all
// four sides by being turned or flipped; Bottom uses it as drawn.
void TooltipsManager::TooltipNode::SetArrow(TooltipPositioning positioning) {
    if (mpArrow) mpArrow->removeFromParentAndCleanup(true);
    mpArrow = engine::Sprite::createWithSpriteFrameName("bonustime_tooltip_07.png");
    if (!mpArrow) return;
    const engine::Size size = getContentSize();
    mpArrow->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    switch (positioning) {
        case kTooltipPositioningBottom:
            mpArrow->setPosition(size.width / 2.f, -4.f);
            break;
        case kTooltipPositioningLeft:
            mpArrow->setRotation(90.f);
            mpArrow->setPosition(-4.f, size.height / 2.f);
            break;
        case kTooltipPositioningTop:
            mpArrow->setFlippedY(true);
            mpArrow->setPosition(size.width / 2.f, size.height + 4.f);
            break;
        case kTooltipPositioningRight:
            mpArrow->setRotation(-90.f);
            mpArrow->setPosition(size.width + 4.f, size.height / 2.f);
            break;
    }
    addChild(mpArrow, 2);
}

// Grows slightly past full size in the first half of the time and settles at 1 in the second. The
// last action of the sequence clears mbOpening.
void TooltipsManager::TooltipNode::Show() {
    if (mbOpening) return;
    stopAllActions();
    setVisible(true);
    setScale(0.5f);
    const float step = EntityBubble::FADE_IN_DURATION / 2.f;
    runAction(engine::Sequence::create({engine::ScaleTo::create(step, 1.05f), engine::ScaleTo::create(step, 1.f),
                                        engine::CallFunc::create([this] { mbOpening = false; })}));
    mbOpening = true;
}

// Cuts short a pop-in that is still running. RemoveSelf comes last in the sequence, so the parent
// keeps its hold on the panel until the shrinking is over.
void TooltipsManager::TooltipNode::Hide() {
    if (mbClosing) return;
    stopAllActions();
    runAction(engine::Sequence::create(
        {engine::ScaleTo::create(EntityBubble::FADE_OUT_DURATION, 0.5f), engine::RemoveSelf::create(true)}));
    mbClosing = true;
}

// ---- the manager ----------------------------------------------------------------------------------

TooltipsManager* TooltipsManager::GetInstance() {
    if (!spInstance) spInstance = new TooltipsManager();
    return spInstance;
}

void TooltipsManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

TooltipsManager::TooltipsManager() {
    mpDispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Without a dispatcher the manager can still store sources but hears no touches; mpListener
    // stays null, which the destructor allows for.
    if (!mpDispatcher) return;
    mpListener = engine::EventListenerTouchOneByOne::create();
    // With swallowing on, a touch that onTouchBegan() claims by returning true reaches no later
    // listener, while false lets it travel on.
    mpListener->setSwallowTouches(true);
    mpListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    mpListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    // The manager's own reference, given back in the destructor.
    mpListener->retain();
    mpDispatcher->addEventListenerWithFixedPriority(mpListener, kListenerPriority);
}

TooltipsManager::~TooltipsManager() {
    if (mpListener) {
        // The listener's functions capture this, so it has to leave the dispatcher before the
        // manager is gone.
        if (mpDispatcher) mpDispatcher->removeEventListener(mpListener);
        mpListener->release();
    }
}

void TooltipsManager::AddTooltip(TooltipSourceType type, Text header, Text line1, Text line2, const engine::Rect& rect,
                                 std::vector<TooltipPositioning> preferences) {
    // To change a kind's texts or move its box, call RemoveTooltip() first.
    if (IsTooltipAdded(type)) return;
    mmSources[type] = Source{std::move(header), std::move(line1), std::move(line2), rect, std::move(preferences)};
}

// A panel that is already open stays open; a kind that is not registered is no error.
void TooltipsManager::RemoveTooltip(TooltipSourceType type) { mmSources.erase(type); }

bool TooltipsManager::IsTooltipAdded(TooltipSourceType type) const { return mmSources.count(type) > 0; }

// The pointer leads into mmSources: it holds until that kind is removed or RemoveAll() runs, as
// adding other kinds does not move a map's entries.
const TooltipsManager::Source* TooltipsManager::GetTooltip(TooltipSourceType type) const {
    auto found = mmSources.find(type);
    return found == mmSources.end() ? nullptr : &found->second;
}

// Example with an offset of 38, a 200 by 100 panel, a 960 by 640 screen and a touch at (480, 620).
// Bottom puts the centre at y 620 + 38 + 50 = 708, which needs a shift of 118 down. Left puts it
// at (618, 620), which needs only 30, so {Bottom, Left} gives (618, 590). With Top listed as well,
// (480, 532) fits unshifted and wins.
engine::Vec2 TooltipsManager::ChooseCentre(const engine::Vec2& point, const engine::Size& size,
                                           const engine::Size& screen,
                                           const std::vector<TooltipPositioning>& preferences,
                                           TooltipPositioning* chosen) {
    static const std::vector<TooltipPositioning> kAbove = {kTooltipPositioningBottom};
    const std::vector<TooltipPositioning>& candidates = preferences.empty() ? kAbove : preferences;
    const engine::Rect bounds(0.f, 0.f, screen.width, screen.height);
    const float f = FingerOffset();
    engine::Vec2 best;
    engine::Vec2 bestCorrection;
    TooltipPositioning bestPositioning = candidates.front();
    bool found = false;
    for (TooltipPositioning positioning : candidates) {
        engine::Vec2 centre = point;
        switch (positioning) {
            case kTooltipPositioningBottom:
                centre = point + engine::Vec2(0.f, f + size.height / 2.f);
                break;
            case kTooltipPositioningLeft:
                centre = point + engine::Vec2(f + size.width / 2.f, 0.f);
                break;
            case kTooltipPositioningTop:
                centre = point - engine::Vec2(0.f, size.height / 2.f + f);
                break;
            case kTooltipPositioningRight:
                centre = point - engine::Vec2(size.width / 2.f + f, 0.f);
                break;
        }
        const engine::Rect box(centre.x - size.width / 2.f, centre.y - size.height / 2.f, size.width, size.height);
        const engine::Vec2 correction = MathHelper::GetCorrectionVectorForRect(box, bounds);
        if (!found || correction.length() < bestCorrection.length()) {
            found = true;
            best = centre;
            bestCorrection = correction;
            bestPositioning = positioning;
        }
        // No shift is shorter than none, so the remaining places need no test.
        if (correction.x == 0.f && correction.y == 0.f) break;
    }
    if (chosen) *chosen = bestPositioning;
    return best + bestCorrection;
}

// Leaves mpCurrent as it is: the caller has to store the panel it gets. The text callbacks run
// here and must not unregister their own kind, because `source` refers into mmSources and is read
// again after them.
TooltipsManager::TooltipNode* TooltipsManager::ShowTooltip(TooltipSourceType type, const engine::Vec2& point) {
    auto found = mmSources.find(type);
    if (found == mmSources.end()) return nullptr;
    if (mpCurrent && mpCurrent->GetSourceType() == type) return nullptr;
    const Source& source = found->second;
    const auto text = [](const Text& callback) { return callback ? callback() : std::string(); };
    TooltipNode* panel = TooltipNode::create(type, text(source.header), text(source.line1), text(source.line2));
    if (!panel) return nullptr;
    TooltipPositioning positioning = kTooltipPositioningBottom;
    const engine::Vec2 centre =
        ChooseCentre(point, panel->getContentSize(), engine::Director::getInstance()->getWinSize(), source.preferences,
                     &positioning);
    auto* scene = dynamic_cast<SRScene*>(engine::Director::getInstance()->getRunningScene());
    if (!scene) return nullptr;
    scene->addChild(panel, kTooltipZOrder);
    // ChooseCentre() answers with the middle of the panel, so the anchor has to be the middle too.
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel->setPosition(centre);
    panel->SetArrow(positioning);
    panel->Show();
    sendEvent(new VRNEventTooltipShowed(type));
    return panel;
}

bool TooltipsManager::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // While no scene runs the touch is passed on and the open panel is left alone.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running || !running->isRunning()) return false;
    // Held until this touch has decided: hiding it may take it out of the scene.
    engine::RefPtr<TooltipNode> previous = mpCurrent;
    bool claimed = false;
    const engine::Vec2 location = touch->getLocation();
    // The map goes through the kinds in ascending order, so where two boxes overlap the lower kind
    // gets the touch.
    for (const auto& [type, source] : mmSources) {
        if (!source.rect.containsPoint(location)) continue;
        // For the kind that is already open this gives null, which empties mpCurrent; `previous`
        // is hidden below, and so a second touch closes the panel.
        mpCurrent = ShowTooltip(type, location);
        claimed = true;
        break;
    }
    // A panel whose scene has gone is only let go.
    if (previous && previous->isRunning()) previous->Hide();
    if (!claimed) mpCurrent = nullptr;
    return claimed;
}

// Everything is decided when the touch begins; lifting the finger leaves the panel open.
void TooltipsManager::onTouchEnded(engine::Touch*, engine::Event*) {}
