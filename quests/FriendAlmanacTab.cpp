/*
 * Provides the frame that the friend pages build on: a subclass first calls initPage, which sets
 * the size and title, then CreateTable, which measures the room left by both. The table reports to
 * the tab as its delegate, and subclasses answer touches with ShowBubble. The bubble hangs in the
 * running scene and not under the tab, so the tab holds its own reference and has to take the
 * bubble down itself.
 */
#include "quests/FriendAlmanacTab.h"

#include <climits>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "quests/DecoratedTitle.h"
#include "ui/EntityBubble.h"

const engine::Color3B FriendAlmanacTab::kTextColor(97, 62, 34);

namespace {

constexpr float kLeftInset = 35.f;
constexpr float kTopDrop = 22.f;
constexpr float kTitleRise = 12.f;
constexpr float kBottom = 12.f;
constexpr float kTitleGap = 10.f;

}  // namespace

FriendAlmanacTab::~FriendAlmanacTab() {
    DetachTable();
    if (!mpBubble) return;
    // No fade here: the bubble is not a child of the tab and would otherwise stay in the scene
    // after it.
    mpBubble->removeFromParent();
    mpBubble->release();
    mpBubble = nullptr;
}

bool FriendAlmanacTab::initPage(float width, float height, const ServerKingdomData* record,
                                const std::string& titleKey) {
    if (!engine::Node::init()) return false;
    setContentSize(engine::Size(width, height));
    mpKingdomData = record;

    mpTitleNode = decoratedtitle::Create(titleKey);
    mpTitleNode->setAnchorPoint(0.5f, 1.f);
    // Centred in the part right of the inset: a page 435 wide puts the title's middle at x 235.
    // Its top edge lies 10 points below the page's top.
    mpTitleNode->setPosition((width - kLeftInset) * 0.5f + kLeftInset, height - kTopDrop + kTitleRise);
    addChild(mpTitleNode);
    return true;
}

engine::TableView* FriendAlmanacTab::CreateTable(engine::TableViewDataSource* dataSource) {
    const engine::Size size = getContentSize();
    const float titleHeight = mpTitleNode ? mpTitleNode->getContentSize().height : 0.f;
    // For a page 500 high and a title of 30 the view is 438 high and spans y 12 to 450; the title
    // spans 460 to 490, which leaves the gap of 10.
    const engine::Size view(size.width - kLeftInset, size.height - kTopDrop - titleHeight - kTitleGap);
    mpTableView = engine::TableView::create(dataSource, view);
    if (!mpTableView) return nullptr;
    mpTableView->setDelegate(this);
    mpTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    mpTableView->setPosition(kLeftInset, kBottom);
    addChild(mpTableView);
    return mpTableView;
}

void FriendAlmanacTab::ShowBubble(const std::string& title, const std::string& text, const engine::Node* parent,
                                  engine::Vec2 point) {
    CloseBubble();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    EntityBubble* bubble = scene && parent ? EntityBubble::create(title, text, false) : nullptr;
    if (!bubble) return;
    mpBubble = bubble;
    // This reference keeps mpBubble valid even if the scene lets go of the bubble first.
    bubble->retain();
    bubble->setPosition(scene->convertToNodeSpace(parent->convertToWorldSpace(point)));
    scene->addChild(bubble, INT_MAX);
    bubble->fadeIn();
    // The tab runs the timer: a tab gone takes its timer with it. A later bubble outlives this one's.
    runAction(engine::Sequence::create(engine::DelayTime::create(kBubbleSeconds),
                                       engine::CallFunc::create([this, bubble] {
                                           if (mpBubble == bubble) CloseBubble();
                                       }),
                                       nullptr));
}

void FriendAlmanacTab::CloseBubble() {
    if (!mpBubble) return;
    // A bubble off the running tree goes at once: its paused shrinking would keep it alive.
    if (mpBubble->isRunning())
        mpBubble->fadeOutAndCleanup(true);
    else
        mpBubble->removeFromParent();
    // Gives up only the tab's reference; a bubble still shrinking is held by its parent. Clearing
    // the pointer makes a second call do nothing.
    mpBubble->release();
    mpBubble = nullptr;
}

// The pointer is kept, so a subclass destructor and the base one can both call this; the second
// call just sets the same nulls again.
void FriendAlmanacTab::DetachTable() {
    if (!mpTableView) return;
    mpTableView->setDelegate(nullptr);
    mpTableView->setDataSource(nullptr);
}
