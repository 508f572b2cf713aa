// Almanac: building the book and its strip, changing modes, input, the show and hide ends, events.

#include "almanac/Almanac.h"

#include "almanac/AlmanacEvents.h"
#include "almanac/AlmanacLeftTab.h"
#include "almanac/AlmanacRightTab.h"
#include "almanac/AlmanacTab.h"
#include "almanac/PuzzlepediaTab.h"
#include "challenges/ChallengeManager.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "notifications/TutorialManager.h"
#include "online/ServerKingdomData.h"
#include "profile/Profile.h"
#include "ui/BoxMarkNode.h"
#include "ui/FingerPointer.h"
#include "ui/GUINodes.h"
#include "ui/SRButton.h"
#include "ui/SRScale9Node.h"
#include "village/definition/VillageDefinition.h"

namespace {
constexpr int kFrameMenuZ = 6;
// The width of the book's side edges, over which no page text runs.
constexpr float kPageEdge = 48.f;
// Tabs are anchored at the middle of their right edge, so this share of the width is how far that
// edge reaches into the book. For a tab 100 wide the edge stands at 42 when closed and at 52 when
// open, a slide of 10.
constexpr float kTabX = 0.42f;
constexpr float kActiveTabX = 0.52f;
constexpr float kFirstTabY = 492.8f;
// Each tab overlaps the one above by 3 % of its height.
constexpr float kTabStep = 0.97f;
// The rest of the width beyond kTabX: 1 - 0.42 = 0.58 hangs left of the book while a tab is
// closed. Change the two together, or GetTabOffset misreports how far the strip reaches.
constexpr float kTabOffsetShare = 0.58f;
const engine::Vec2 kBadgeMarkPlace(0.15f, 0.78f);
constexpr int kActiveTabZ = 1;
constexpr int kInactiveTabZ = -1;
constexpr float kPointerFadeTime = 0.2f;
// Village states whose challenges are the generic ones, and the endless ones.
constexpr int kLastGenericVillageState = 2;
constexpr int kLastEndlessVillageState = 4;
constexpr ChallengeMode kStoryAndGenericChallenges = 5;
constexpr ChallengeMode kEndlessChallenges = 2;

bool TabFlag(const Profile* profile, AlmanacMode mode, AlmanacModeMapEnum flag) {
    return profile && profile->IsAlmanacTabSetAs(mode, flag);
}

bool HasTabEntry(const Profile* profile, AlmanacMode mode) {
    return profile && profile->UnlockedAlmanacTabs.count(mode) != 0;
}

// The tag guards against a second mark: a tab that has one keeps it as it is, pulsing or still,
// whatever the new call asks for.
void AddBadgeMark(engine::Node* tab, bool pulse) {
    if (!tab || tab->getChildByTag(Almanac::kBadgeMarkTag)) return;
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName(Almanac::kBadgeMarkFrame);
    if (!mark) return;
    const engine::Size& size = tab->getContentSize();
    mark->setPosition(kBadgeMarkPlace.x * size.width, kBadgeMarkPlace.y * size.height);
    if (pulse) mark->runAction(GUINodes::CreateNotificationPulseAction());
    tab->addChild(mark, 1, Almanac::kBadgeMarkTag);
}
}  // namespace

// A book whose init fails is deleted on the spot, with whatever it had built so far; one that
// succeeds is autoreleased, so the caller must add it to the scene or retain it to keep it.
Almanac* Almanac::create(SRScene* scene, AlmanacPopupData* data) {
    auto* book = new Almanac(scene, data);
    if (book->init()) {
        book->autorelease();
        return book;
    }
    delete book;
    return nullptr;
}

Almanac::Almanac(SRScene* scene, AlmanacPopupData* data)
    : SRPopup(scene, data && data->mpFriendKingdomData ? kSRPopupTypeAlmanacFromLeaderboard : kSRPopupTypeAlmanac) {
    // SetInputEnabled ignores a call that changes nothing, so the flag has to start at false for
    // the closing call in init to reach the children.
    mbInputEnabled = false;
    if (!data) return;
    mpVillage = data->mpVillageDefinition;
    if (data->mpFriendKingdomData) {
        mpFriendKingdom = new ServerKingdomData(*data->mpFriendKingdomData);
        mbFriendMode = true;
    }
}

Almanac::~Almanac() {
    // The pages read the friend's record: they go before it.
    removeAllChildrenWithCleanup(true);
    delete mpFriendKingdom;
}

bool Almanac::init() {
    if (!SRPopup::init()) return false;
    RegisterEvents();
    const engine::Size size(kWidth, kHeight);
    setContentSize(size);
    engine::Node* frame = SRScale9Node::create("gui_book_01.png", "gui_book_05.png", "gui_book_06.png",
                                               "gui_book_02.png", "gui_book_12.png", "gui_book_09.png", size);
    if (frame)
        addChild(frame);
    else
        frame = this;

    engine::Sprite* middle = engine::Sprite::createWithSpriteFrameName("gui_book_08.png");
    engine::Sprite* top = engine::Sprite::createWithSpriteFrameName("gui_book_03.png");
    engine::Sprite* bottom = engine::Sprite::createWithSpriteFrameName("gui_book_03.png");
    if (middle && top && bottom) {
        middle->setPosition(kSpineX, kHeight / 2.f);
        const float caps = top->getContentSize().height + bottom->getContentSize().height;
        // The middle piece fills the height the caps leave: with caps of 40 each and a middle 10
        // high the scale is (560 - 80) / 10 = 48. A piece of zero height is left unscaled instead
        // of dividing by zero.
        if (middle->getContentSize().height > 0.f)
            middle->setScaleY((kHeight - caps) / middle->getContentSize().height);
        top->setAnchorPoint(0.5f, 1.f);
        top->setPosition(kSpineX, kHeight);
        bottom->setFlippedY(true);
        bottom->setAnchorPoint(0.5f, 0.f);
        bottom->setPosition(kSpineX, 0.f);
        frame->addChild(middle);
        frame->addChild(top);
        frame->addChild(bottom);
        // The two pages, either side of the spine inside the book's edges, are the frames of the
        // texts on them for a text check: none runs over the spine or under the edge.
        const float spine = middle->getContentSize().width / 2.f;
        const float edge = kPageEdge;
        // Traced for a spine 20 wide: the left page runs from 48 to 545.795, the right from
        // 565.795 to 847, which is 895 less the edge.
        for (const engine::Rect& page :
             {engine::Rect(edge, 0.f, kSpineX - spine - edge, kHeight),
              engine::Rect(kSpineX + spine, 0.f, kWidth - edge - kSpineX - spine, kHeight)}) {
            engine::Node* area = engine::Node::create();
            area->setPosition(page.origin);
            area->setContentSize(page.size);
            frame->addChild(area);
            BoxMarkNode::Attach(area, engine::BoxMark::FRAME);
        }
    }

    mpCloseMenu = engine::Menu::create();
    if (mpCloseMenu) {
        mpCloseMenu->setAnchorPoint(0.f, 0.f);
        mpCloseMenu->setPosition(0.f, 0.f);
        frame->addChild(mpCloseMenu, kFrameMenuZ);
        if (SRButton* close = SRButton::create(
                kButtonBGColor4, "x_icon.png", "", [this](engine::Ref*) { CloseCallback(); }, 0.f)) {
            close->setPosition(kCloseButtonX, kCloseButtonY);
            mpCloseMenu->addChild(close);
        }
    }

    InitAlmanacTabs();
    // Comes last because it hands the state on to the close menu, tabs and pages that exist at
    // that moment; InitAlmanacTabs has just built the strip and, through ChangeMode, the first
    // pages.
    SetInputEnabled(true);
    return true;
}

void Almanac::CloseCallback() { SelfDestroy(); }

// ---- the strip ----------------------------------------------------------------------------------

std::vector<Almanac::TabDefinition> Almanac::GetTabDefinitions() const {
    // The order here is the order down the strip, and the first tab made from it is where
    // ChangeMode falls back to. A friend's strip takes nothing from the player's profile; its
    // museum tab needs at least one collection.
    std::vector<TabDefinition> tabs;
    if (mbFriendMode) {
        tabs.emplace_back("book_tab_02.png", "book_tab_icon_01.png", kAlmanacModeFriendEncyclopedia);
        tabs.emplace_back("book_tab_03.png", "book_tab_icon_02.png", kAlmanacModeFriendBadges);
        tabs.emplace_back("book_tab_04.png", "book_tab_icon_04.png", kAlmanacModeFriendAchievements);
        if (mpFriendKingdom && !mpFriendKingdom->Collections.empty())
            tabs.emplace_back("book_tab_05.png", "book_tab_icon_05.png", kAlmanacModeFriendMuseum);
        return tabs;
    }
    const Profile* profile = Profile::GetInstance();
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    // Tiles, challenges and the museum belong to a village: neither the map nor a royal quest has them.
    const bool royalQuest = challenges && challenges->GetCurrentlyPlayedRoyalQuest() != nullptr;
    const bool outsideVillage = (profile && profile->PlayerOnKingdom) || royalQuest;
    // A caravan on its road has its challenges page on the map and on its board.
    const bool caravanOnRoad = !royalQuest && profile && (profile->PlayerOnCaravan || profile->PlayerOnKingdom) &&
                               challenges && challenges->GetCaravanDefinitionFromCaravanChallengesManager();
    const TabDefinition all[] = {
        {"book_tab_01.png", "book_tab_icon_03.png", kAlmanacModeChallenges},
        {"book_tab_02.png", "book_tab_icon_01.png", kAlmanacModeEncyclopedia},
        {"book_tab_03.png", "book_tab_icon_02.png", kAlmanacModeBadges},
        {"book_tab_04.png", "book_tab_icon_04.png", kAlmanacModeAchievements},
        {"book_tab_05.png", "book_tab_icon_05.png", kAlmanacModeMuseum},
        {"book_tab_06.png", "book_tab_icon_06.png", kAlmanacModeOptions},
    };
    for (const TabDefinition& tab : all) {
        if (!TabFlag(profile, tab.meMode, kAlmanacFlagUnlocked)) continue;
        const bool villageOnly = tab.meMode == kAlmanacModeEncyclopedia || tab.meMode == kAlmanacModeChallenges ||
                                 tab.meMode == kAlmanacModeMuseum;
        // On the kingdom map with a caravan under way the challenges tab stays while the tiles and
        // the museum go. During a royal quest caravanOnRoad is false, so all three go.
        // PlayerOnCaravan by itself removes nothing, as it does not count towards outsideVillage.
        if (outsideVillage && villageOnly && !(caravanOnRoad && tab.meMode == kAlmanacModeChallenges)) continue;
        tabs.push_back(tab);
    }
    return tabs;
}

bool Almanac::PulsatesAtStart(AlmanacMode mode) const {
    const Profile* profile = Profile::GetInstance();
    if (!HasTabEntry(profile, mode)) return false;
    const bool isNew = TabFlag(profile, mode, kAlmanacFlagNew);
    const bool toCollect = TabFlag(profile, mode, kAlmanacFlagToCollect);
    if (mode != kAlmanacModeChallenges) return toCollect || isNew;
    // From here on the mode is the challenges one, whose to-collect flag is not enough by itself:
    // without a village to count in, just the new flag remains.
    if (!toCollect || !mpVillage) return isNew;
    // The challenges tab pulses for challenges finished in the village's current kind of play.
    const VillageState state = mpVillage->GetVillageState();
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    const int village = mpVillage->GetVillageID();
    // The same flag can thus give different results: in state 1 the count for
    // kStoryAndGenericChallenges is asked, in state 3 the one for kEndlessChallenges. With that
    // count at 0 and no new flag the tab stays still.
    if (state >= 0 && state <= kLastGenericVillageState)
        return isNew ||
               (challenges && challenges->GetCompletedChallengesCount(kStoryAndGenericChallenges, village) > 0);
    if (state > kLastGenericVillageState && state <= kLastEndlessVillageState)
        return isNew || (challenges && challenges->GetCompletedChallengesCount(kEndlessChallenges, village) > 0);
    return isNew;
}

void Almanac::InitAlmanacTabs() {
    const std::vector<TabDefinition> definitions = GetTabDefinitions();
    Profile* profile = Profile::GetInstance();
    for (const TabDefinition& definition : definitions) {
        AlmanacTab* tab = AlmanacTab::createWithSpriteFrameName(definition.msTabFrame);
        if (!tab) continue;
        addChild(tab);
        tab->SetMode(definition.meMode);
        tab->SetIcon(definition.msIconFrame);
        tab->SetInputEnable(true);
        tab->SetActive(false);
        const engine::Size& size = tab->getContentSize();
        // Counted from the tabs made, not the definitions, so one that cannot be created leaves no
        // gap. At a height of 100 the first three centres are at 492.8, 395.8 and 298.8.
        const float i = static_cast<float>(mvTabs.size());
        tab->setAnchorPoint(1.f, 0.5f);
        tab->setPosition(kTabX * size.width, kFirstTabY - i * kTabStep * size.height);
        if (!mbFriendMode) {
            if (PulsatesAtStart(definition.meMode)) tab->SetIsPulsating(true);
            if (profile && profile->GetRetainCountForAlmanacMode(definition.meMode, -1) > 0) AddBadgeMark(tab, true);
        }
        mfTabOffset = kTabOffsetShare * size.width;
        mvTabs.push_back(tab);
    }
    // The mode asked for need not have a tab: the remembered one may be hidden at the player's
    // present place, and ChangeMode then opens the first tab of the strip.
    if (mbFriendMode)
        ChangeMode(definitions.empty() ? kAlmanacModeFriendEncyclopedia : definitions.front().meMode);
    else
        ChangeMode(profile ? profile->LastAlmanacMode : kAlmanacModeChallenges);
    ReorderAlmanacTabs();
}

AlmanacTab* Almanac::GetTab(AlmanacMode mode) const {
    for (AlmanacTab* tab : mvTabs)
        if (tab->GetMode() == mode) return tab;
    return nullptr;
}

// ---- modes --------------------------------------------------------------------------------------

bool Almanac::ChangeMode(AlmanacMode mode) {
    // A mode without a tab turns into the first tab's. The comparison below comes after this, so
    // asking for a missing tab while the first is open also changes nothing. With an empty strip
    // the mode goes through as asked.
    if (!mvTabs.empty() && !GetTab(mode)) mode = mvTabs.front()->GetMode();
    if (mode == meCurrentMode) return false;
    const AlmanacMode previous = meCurrentMode;
    // meCurrentMode still holds the old mode until both pages are filled. On the first call that
    // is kAlmanacModeCount, for which GetTab finds nothing, so DeactivateTab returns at once.
    ActivateTab(mode);
    DeactivateTab(previous);
    FillLeftSideForMode(mode);
    FillRightSideForMode(mode);
    // Done after both sides are filled, so the description page is there when the list makes its
    // first selection.
    if (mode == kAlmanacModeEncyclopedia)
        if (auto* tiles = dynamic_cast<PuzzlepediaTab*>(mpLeftTab)) tiles->SelectGrass();
    Profile* profile = Profile::GetInstance();
    // Leaving the challenges page drops the village's newly unlocked entries from the profile; a
    // book closed on that page gets the same from HandleHideAnimationFinished.
    if (profile && previous == kAlmanacModeChallenges && mpVillage)
        profile->RemoveNewlyUnlockedActiveStoryAndGenericChallengesFromMap(mpVillage->GetVillageID());
    meCurrentMode = mode;
    if (profile) {
        profile->SetAlmanacTabAs(mode, kAlmanacFlagNew, false, true);
        profile->SaveProfile();
    }
    ReorderAlmanacTabs();
    // The options are a visit: the book reopens where the player was before them.
    if (profile && mode != kAlmanacModeOptions) profile->LastAlmanacMode = mode;
    // Sent at the end, so a listener that asks the book finds the new mode, pages and tab order in
    // place.
    sendEvent(new VRNEventAlmanacModeChanged(mode));
    return true;
}

void Almanac::ActivateTab(AlmanacMode mode) {
    AlmanacTab* tab = GetTab(mode);
    if (!tab) return;
    tab->SetActive(true);
    tab->setPositionX(kActiveTabX * tab->getContentSize().width);
    // The pointer is faded, not removed, so DeactivateTab can bring it back while the hint lasts.
    // One that is already invisible gets no further action.
    if (meSuggestedMode == mode && mpFingerPointer && mpFingerPointer->getOpacity() != 0)
        mpFingerPointer->runAction(engine::EaseSineInOut::create(engine::FadeOut::create(kPointerFadeTime)));
}

void Almanac::DeactivateTab(AlmanacMode mode) {
    AlmanacTab* tab = GetTab(mode);
    if (!tab) return;
    tab->SetActive(false);
    tab->setPositionX(kTabX * tab->getContentSize().width);
    if (meSuggestedMode == mode && mpFingerPointer && mpFingerPointer->getOpacity() != 255)
        mpFingerPointer->runAction(engine::EaseSineInOut::create(engine::FadeIn::create(kPointerFadeTime)));
}

// Reads IsActive, so it has to follow ActivateTab and DeactivateTab.
void Almanac::ReorderAlmanacTabs() {
    // The open tab lies over the frame, the others under it.
    for (AlmanacTab* tab : mvTabs) reorderChild(tab, tab->IsActive() ? kActiveTabZ : kInactiveTabZ);
}

// ---- the popup's life ---------------------------------------------------------------------------

void Almanac::ShowPopup(float duration) {
    SRPopup::ShowPopup(duration);
    sendEvent(new VRNEventAlmanacOpened());
}

void Almanac::HidePopup(float duration, bool destroy) {
    SRPopup::HidePopup(duration, destroy);
    // The base may have let the book go: nothing of it is touched here.
    sendEvent(new VRNEventAlmanacClosed());
}

void Almanac::HandleShowAnimationFinished() {
    SRPopup::HandleShowAnimationFinished();
    if (!mbFriendMode) {
        const Profile* profile = Profile::GetInstance();
        for (AlmanacTab* tab : mvTabs)
            if (TabFlag(profile, tab->GetMode(), kAlmanacFlagBounce)) tab->BoingOnce();
    }
    TutorialManager* tutorials = TutorialManager::GetInstance();
    if (!tutorials) return;
    // A coat of arms tutorial already running gets its hint now that the book is in place;
    // otherwise it is tried, unless it was played before. The tile tutorial below is tried in
    // either case.
    if (tutorials->GetCurrentTutorial() == kTutorialCoatOfArmsSetup)
        SuggestSeeingChangingCoatOfArms();
    else if (!tutorials->wasTutorialAlreadyPlayed(kTutorialCoatOfArmsSetup))
        tutorials->tryToPlayTutorial(mpScene, kTutorialCoatOfArmsSetup);
    tutorials->tryToPlayTutorial(mpScene, kTutorialAlmanacUnresearchedPuzzle);
}

void Almanac::HandleHideAnimationFinished() {
    // Unlike ChangeMode this does not ask which page is open, so closing from another page clears
    // the entries too.
    if (mpVillage)
        if (Profile* profile = Profile::GetInstance())
            profile->RemoveNewlyUnlockedActiveStoryAndGenericChallengesFromMap(mpVillage->GetVillageID());
    SRPopup::HandleHideAnimationFinished();
}

void Almanac::SetInputEnabled(bool enabled) {
    if (enabled == mbInputEnabled) return;
    if (mpCloseMenu) mpCloseMenu->setEnabled(enabled);
    if (mpLeftTab) mpLeftTab->SetInputEnabled(enabled);
    if (mpRightTab) mpRightTab->SetInputEnabled(enabled);
    for (AlmanacTab* tab : mvTabs) tab->SetInputEnable(enabled);
    mbInputEnabled = enabled;
    SetOnTouchEventsEnabled(enabled, 0);
}

bool Almanac::onTouchBegan(engine::Touch*, engine::Event*) { return false; }

// ---- events -------------------------------------------------------------------------------------

void Almanac::RegisterEvents() {
    registerListener(this, kVRNEventAlmanacTabStateChanged);
    registerListener(this, kVRNEventRefreshStoryChallenges);
}

bool Almanac::HandleEvent(const VRNEvent* event) {
    if (!event) return false;
    if (event->GetType() == kVRNEventRefreshStoryChallenges) {
        // The pages are refilled directly, because ChangeMode returns early for the mode already
        // shown. With another page open nothing is needed: the challenges pages are built anew
        // when their tab is chosen.
        if (meCurrentMode == kAlmanacModeChallenges) {
            FillLeftSideForMode(kAlmanacModeChallenges);
            FillRightSideForMode(kAlmanacModeChallenges);
        }
        return false;
    }
    // A friend's book shows none of the player's own marks.
    if (event->GetType() != kVRNEventAlmanacTabStateChanged || mbFriendMode) return false;
    const auto* data = event->GetDataAs<ActionIntIntData>();
    AlmanacTab* tab = data ? GetTab(static_cast<AlmanacMode>(data->miFirst)) : nullptr;
    if (!tab) return false;
    const Profile* profile = Profile::GetInstance();
    // miFirst names the tab and miSecond the change: 2 takes the pulse from the profile again, 1
    // adds the badge mark, 0 removes it. Two events with 1 in a row still leave one mark, which a
    // single 0 then clears.
    switch (data->miSecond) {
        case 2:
            // A tab without an entry keeps the pulse it has; with one, the to-collect flag alone
            // decides.
            if (HasTabEntry(profile, tab->GetMode()))
                tab->SetIsPulsating(TabFlag(profile, tab->GetMode(), kAlmanacFlagToCollect));
            break;
        case 1:
            AddBadgeMark(tab, false);
            break;
        case 0:
            tab->removeChildByTag(kBadgeMarkTag, true);
            break;
        default:
            break;
    }
    return false;
}
