// LeaderboardPopup: the book and its tabs, the pages, the sign-in attempt and its callbacks.

#include "quests/LeaderboardPopup.h"

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "online/ServerDataManager.h"
#include "online/ServerManager.h"
#include "platform/social/LoginToFacebookPopup.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "quests/LeaderboardDataSource.h"
#include "quests/LeaderboardTab.h"
#include "quests/RoyalQuestsTab.h"
#include "ui/PopupTab.h"
#include "ui/SRButton.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/PopupFrame.h"

namespace {

// The book panel is added without an explicit order, between these two: the active tab is drawn
// over it and the others are tucked behind.
constexpr int kActiveTabZ = 1;
constexpr int kInactiveTabZ = -1;
constexpr int kChildProtectionMode = 2;

struct TabDefinition {
    const char* frame;
    const char* icon;
    LeaderboardPopup::Mode mode;
};

// The order here is the order down the book's edge, first at the top; it is independent of the
// Mode values.
constexpr TabDefinition kTabs[] = {
    {"book_tab_04.png", "book_tab_icon_08.png", LeaderboardPopup::kModeFriendsLeaderboard},
    {"book_tab_02.png", "book_tab_icon_07.png", LeaderboardPopup::kModeRoyalQuests},
};

// Without a Settings object the mode counts as off.
bool ChildProtection() {
    const Settings* settings = Settings::GetInstance();
    return settings && settings->meCoppaMode == kChildProtectionMode;
}

/// A callback that reaches the book only while it lives.
template <class... Args>
std::function<void(Args...)> WhileAlive(const std::shared_ptr<LeaderboardPopup*>& self,
                                        void (LeaderboardPopup::*handler)(Args...)) {
    // The shared pointer owns only a small box holding the book's address, not the book. Locking
    // it therefore tells whether the destructor has run, but does not extend the book's life. Once
    // the box is gone the call does nothing.
    return [weak = std::weak_ptr<LeaderboardPopup*>(self), handler](Args... args) {
        if (std::shared_ptr<LeaderboardPopup*> book = weak.lock()) ((*book)->*handler)(args...);
    };
}

}  // namespace

const engine::Color3B LeaderboardPopup::kPageTextColor(110, 77, 56);
int LeaderboardPopup::sePreviouslyActiveMode = LeaderboardPopup::kModeFriendsLeaderboard;
bool LeaderboardPopup::sbSignInOffered = false;

LeaderboardPopup* LeaderboardPopup::create(SRScene* scene, std::string questId, bool flag) {
    // A quest id forces the royal quests. Otherwise the static mode left by the previous book is
    // used, the friends' leaderboard at first.
    const Mode mode = questId.empty() ? static_cast<Mode>(sePreviouslyActiveMode) : kModeRoyalQuests;
    auto* popup = new LeaderboardPopup(scene);
    // The popup is not yet autoreleased here, so a failed init has to delete it directly.
    if (!popup->init(mode, std::move(questId), flag)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Pages copy this flag when they are built, so one built before SetInputEnabled(true) starts
// without input.
LeaderboardPopup::LeaderboardPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeLeaderboard) { mbInputEnabled = false; }

LeaderboardPopup::~LeaderboardPopup() {
    // The guard goes first: from here on no pending callback can lock it and reach a
    // half-destroyed book. Taking the registration out of SocialManager follows.
    mpSelf.reset();
    if (SocialManager* social = SocialManager::GetInstance()) social->removeAuthenticationCallback(this);
}

bool LeaderboardPopup::init(Mode mode, std::string questId, bool flag) {
    if (!SRPopup::init()) return false;
    msQuestId = std::move(questId);
    mbQuestFlag = flag;
    if (!InitPopup()) return false;
    // The tabs must exist before ChangeMode, which marks one active. The page built now is the
    // hourglass, since the content state starts as kContentLoading.
    InitTabs();
    ChangeMode(mode);
    RegisterEvents();
    return true;
}

bool LeaderboardPopup::InitPopup() {
    setContentSize(POPUP_SIZE);
    if (SRScale9Node* book = SRScale9Node::create("gui_book_01.png", "gui_book_05.png", "gui_book_06.png",
                                                  "gui_book_02.png", "gui_book_12.png", "gui_book_09.png", POPUP_SIZE))
        addChild(book);
    mpCloseMenu = engine::Menu::create();
    // The menu is required and its absence fails init; a missing panel or close button is
    // tolerated.
    if (!mpCloseMenu) return false;
    mpCloseMenu->setAnchorPoint(0.f, 0.f);
    mpCloseMenu->setPosition(0.f, 0.f);
    addChild(mpCloseMenu);
    if (SRButton* close = CreateStandardCloseButton()) {
        close->SetCallback([this](engine::Ref*) { onCloseClicked(); });
        mpCloseMenu->addChild(close);
    }
    return true;
}

void LeaderboardPopup::InitTabs() {
    int index = 0;
    for (const TabDefinition& definition : kTabs) {
        PopupTab* tab = PopupTab::createWithSpriteFrameName(definition.frame);
        // A tab that cannot be made is skipped without advancing index, so the next one takes its
        // place and no gap is left.
        if (!tab) continue;
        addChild(tab, kInactiveTabZ);
        tab->SetIcon(definition.icon);
        tab->miMode = definition.mode;
        tab->mCallback = [this](int mode) { ChangeMode(mode); };
        tab->SetInputEnabled(true);
        tab->SetActive(false);
        const engine::Size size = tab->getContentSize();
        // Anchored at the middle of its left edge, an inactive tab has 65% of its width left of
        // the book. With tabs 100 high, the first is centred at y 489.28 and the second at 489.28
        // - 97 = 392.28, a slight overlap.
        tab->setAnchorPoint(0.f, 0.5f);
        tab->setPosition(-INACTIVE_TAB_SHARE * size.width,
                         FIRST_TAB_Y - static_cast<float>(index) * TAB_STEP * size.height);
        // Overwritten on each pass, so the last tab made decides the offset.
        mfTabOffset = INACTIVE_TAB_SHARE * size.width;
        mvTabs.push_back(tab);
        ++index;
    }
}

PopupTab* LeaderboardPopup::GetTab(int mode) const {
    for (PopupTab* tab : mvTabs)
        if (tab->miMode == mode) return tab;
    return nullptr;
}

bool LeaderboardPopup::ChangeMode(int mode) {
    // Choosing the shown mode again keeps its page. RefreshWithCurrentMode gets past this test by
    // resetting the mode first.
    if (mode == miCurrentMode) return false;
    if (!mvTabs.empty()) {
        // The two modes differ here, so the second call cannot undo the first. On the first run
        // and on a refresh the old mode is kModeNone, which matches no tab.
        ChangeTabState(static_cast<Mode>(mode), true);
        ChangeTabState(static_cast<Mode>(miCurrentMode), false);
        ReorderTabs();
    }
    // Must be set before FillContent, because BuildPage picks the page from it.
    miCurrentMode = mode;
    FillContent();
    // Also sent when a refresh rebuilds the page, and even while the hourglass stands in for the
    // quests.
    if (mode == kModeRoyalQuests) sendEvent(new VRNEvent("EnteredRoyalQuestsTab", kVRNEventEnteredRoyalQuestsTab));
    sePreviouslyActiveMode = mode;
    return true;
}

void LeaderboardPopup::ChangeTabState(Mode mode, bool active) {
    for (PopupTab* tab : mvTabs) {
        if (tab->miMode != mode) continue;
        tab->SetActive(active);
        const float width = tab->getContentSize().width;
        // An active tab slides towards the book: one 100 wide moves from x -65 to -48.
        tab->setPositionX((active ? -ACTIVE_TAB_SHARE : -INACTIVE_TAB_SHARE) * width);
    }
}

void LeaderboardPopup::ReorderTabs() {
    for (PopupTab* tab : mvTabs) reorderChild(tab, tab->IsActive() ? kActiveTabZ : kInactiveTabZ);
}

void LeaderboardPopup::FillContent() {
    // The parent holds the page and mpContent is a plain pointer, so it is cleared once the page
    // is removed and may be freed.
    if (mpContent) {
        mpContent->removeFromParentAndCleanup(true);
        mpContent = nullptr;
    }
    mpContent = BuildPage();
    if (!mpContent) return;
    mpContent->setAnchorPoint(0.f, 0.f);
    mpContent->setPosition(PAGE_POSITION);
    addChild(mpContent);
    RoyalQuestsTab* quests = GetRoyalQuestsTab();
    // The quest id waits until a real RoyalQuestsTab is built; the hourglass and text pages fail
    // this cast and leave it alone. It is cleared after use, so later refreshes do not jump to the
    // quest again.
    if (!quests || msQuestId.empty()) return;
    quests->GoToQuest(msQuestId);
    if (mbQuestFlag)
        quests->ShowHelpTooltipOnQuest(msQuestId);
    else
        quests->BoingFirstPlacePrize(msQuestId);
    msQuestId.clear();
}

engine::Node* LeaderboardPopup::BuildPage() {
    switch (meContentState) {
        case kContentTab:
            if (miCurrentMode == kModeFriendsLeaderboard) {
                LeaderboardTab* tab = LeaderboardTab::create(PAGE_SIZE.width, PAGE_SIZE.height);
                // SetInputEnabled reaches only the page present at that moment, so a new page has
                // to pick up the current state here.
                if (tab) tab->SetInputEnabled(mbInputEnabled);
                return tab;
            }
            if (miCurrentMode == kModeRoyalQuests) {
                RoyalQuestsTab* tab = RoyalQuestsTab::create(PAGE_SIZE.width, PAGE_SIZE.height);
                if (tab) tab->SetInputEnabled(mbInputEnabled);
                return tab;
            }
            return nullptr;
        case kContentSignInMissing:
            // The text depends on whether child protection is on.
            return BuildTextPage(ChildProtection() ? "hq_nosocialframework_nofb" : "hq_nosocialframework_gpgs");
        case kContentServerNotResponding:
            return BuildTextPage("hq_servernotresponding");
        // An unknown state also gets the hourglass page. If the animation cannot be loaded, the
        // page is returned empty rather than null.
        case kContentLoading:
        default: {
            engine::Node* page = engine::Node::create();
            if (!page) return nullptr;
            page->setContentSize(PAGE_SIZE);
            engine::AnimationNode* hourglass = engine::AnimationNode::create(
                engine::FileUtils::getInstance()->fullPathForFilename(kHourglassAnimation));
            if (hourglass) {
                hourglass->setAnchorPoint(0.5f, 0.5f);
                hourglass->setPosition(PAGE_SIZE.width / 2.f, PAGE_SIZE.height / 2.f);
                page->addChild(hourglass);
                hourglass->playSection("01", true);
            }
            return page;
        }
    }
}

engine::Node* LeaderboardPopup::BuildTextPage(const std::string& key) {
    engine::Node* page = engine::Node::create();
    if (!page) return nullptr;
    page->setContentSize(PAGE_SIZE);
    LocalisationManager* texts = LocalisationManager::GetInstance();
    // Without a text manager the label stays null and an empty page of the right size is returned.
    engine::Label* label = texts ? texts->CreateLabel(popupframe::Text(key), kFontConfigRegular24,
                                                      engine::TextHAlignment::CENTER, PAGE_TEXT_WIDTH)
                                 : nullptr;
    if (label) {
        label->setColor(kPageTextColor);
        label->setAnchorPoint(0.5f, 0.5f);
        label->setPosition(PAGE_SIZE.width / 2.f, PAGE_SIZE.height / 2.f);
        page->addChild(label);
    }
    return page;
}

void LeaderboardPopup::RefreshWithCurrentMode() {
    const int mode = miCurrentMode;
    // With kModeNone in place ChangeMode sees a change and runs in full, tab states and event
    // included.
    miCurrentMode = kModeNone;
    ChangeMode(mode);
}

// Null while the hourglass or a text page is shown, as those are plain nodes; callers rely on this
// to skip absent tabs.
LeaderboardTab* LeaderboardPopup::GetLeaderboardTab() const { return dynamic_cast<LeaderboardTab*>(mpContent); }

RoyalQuestsTab* LeaderboardPopup::GetRoyalQuestsTab() const { return dynamic_cast<RoyalQuestsTab*>(mpContent); }

void LeaderboardPopup::SetInputEnabled(bool enabled) {
    // Remembered as well as passed on, because BuildPage applies it to pages made later.
    mbInputEnabled = enabled;
    mbTabsInputEnabled = enabled;
    for (PopupTab* tab : mvTabs) tab->SetInputEnabled(enabled);
    if (mpCloseMenu) mpCloseMenu->setEnabled(enabled);
    if (LeaderboardTab* friends = GetLeaderboardTab()) friends->SetInputEnabled(enabled);
    if (RoyalQuestsTab* quests = GetRoyalQuestsTab()) quests->SetInputEnabled(enabled);
}

// Affects the tabs alone; the close menu and the page keep their state. A later SetInputEnabled
// overrides it.
void LeaderboardPopup::SetTabsInputEnabled(bool enabled) {
    mbTabsInputEnabled = enabled;
    for (PopupTab* tab : mvTabs) tab->SetInputEnabled(enabled);
}

bool LeaderboardPopup::IsOnStack() { return SRScene::IsPopupOnCurrentSceneStack(this); }

// Only stores the state. The visible page changes when RefreshWithCurrentMode is called
// afterwards.
void LeaderboardPopup::SetContentState(ContentState state) { meContentState = state; }

// ---- the sign-in attempt ------------------------------------------------------------------------

void LeaderboardPopup::HandleShowAnimationFinished() {
    SRPopup::HandleShowAnimationFinished();
    if (Profile* profile = Profile::GetInstance()) profile->IncreaseExpBonus(0.0);
    SetContentState(kContentLoading);
    // The hourglass is put up before the attempt starts, so an answer that came at once would
    // replace it and not be overwritten by it.
    RefreshWithCurrentMode();
    SocialManager* social = SocialManager::GetInstance();
    if (!social) return;
    // Registered before authentication begins so that its answer has somewhere to go. The book's
    // address is the key the destructor uses to remove it.
    social->addAuthenticationCallback(this, WhileAlive(mpSelf, &LeaderboardPopup::HandleSocialStatus));
    social->performSocialServerAuthentication(true, true, kSecondarySocialAny);
}

void LeaderboardPopup::HandleSocialStatus(SocialStatus status) {
    if (!IsOnStack()) return;
    switch (status) {
        case kSocialStatusAll:
        case kSocialStatusServerAndSocial:
            SetContentState(kContentTab);
            break;
        case kSocialStatusServerAndSecondary:
            // The flag is static, so this branch offers the sign-in once per run; later books with
            // the same status go straight to the tab. Returning here leaves the current page up
            // until the sign-in popup answers.
            if (SocialManager::IsFacebookSupported() && !sbSignInOffered) {
                sbSignInOffered = true;
                OfferSignIn();
                return;
            }
            SetContentState(kContentTab);
            break;
        // None of these includes the game server, so whichever networks are signed in, the tab
        // cannot be shown.
        case kSocialStatusSocialAndSecondary:
        case kSocialStatusSocialOnly:
        case kSocialStatusSecondaryOnly:
            SetContentState(kContentServerNotResponding);
            break;
        case kSocialStatusNoNetwork:
            // No network is not final: a forced time refresh tests whether the server can be
            // reached, and HandlePingAnswer picks the page. The hourglass stays meanwhile.
            if (ServerDataManager* data = ServerDataManager::GetInstance())
                data->refreshServerTime(true, WhileAlive(mpSelf, &LeaderboardPopup::HandlePingAnswer));
            return;
        default:
            return;
    }
    RefreshWithCurrentMode();
}

// No answer shows the server page. An answer under child protection shows the sign-in-missing
// page, and otherwise the sign-in is offered. That offer leaves the content state alone, so the
// refresh rebuilds the same page beneath the popup. It neither reads nor sets sbSignInOffered.
void LeaderboardPopup::HandlePingAnswer(bool answered) {
    if (!IsOnStack()) return;
    if (!answered)
        SetContentState(kContentServerNotResponding);
    else if (ChildProtection())
        SetContentState(kContentSignInMissing);
    else
        OfferSignIn();
    RefreshWithCurrentMode();
}

void LeaderboardPopup::OfferSignIn() {
    // Both HandleSignInResult and HandleSignInCancel turn the input back on.
    SetInputEnabled(false);
    if (!mpScene) return;
    mpScene->TryToAddPopup(kSRPopupTypeLoginToFacebook,
                           new LoginToFacebookPopupData(WhileAlive(mpSelf, &LeaderboardPopup::HandleSignInResult),
                                                        WhileAlive(mpSelf, &LeaderboardPopup::HandleSignInCancel)),
                           true);
}

void LeaderboardPopup::ShowTabOrSignInMissing() {
    // Any signed-in network is enough here, even if the attempt just offered was refused.
    SetContentState(SocialManager::isAnySocialFrameworkAuthenticated() ? kContentTab : kContentSignInMissing);
    RefreshWithCurrentMode();
}

void LeaderboardPopup::HandleSignInResult(bool signedIn) {
    // The sign-in popup still covers the book: its input comes back whatever follows.
    SetInputEnabled(true);
    if (!signedIn) {
        if (IsOnStack()) ShowTabOrSignInMissing();
        return;
    }
    ServerManager* server = ServerManager::GetInstance();
    if (!server) return;
    // The server may answer after the book has closed, so the lambda holds the guard weakly and
    // checks the stack again. Until then the page stays as it was; success shows the tab and
    // failure the server page.
    server->onSocialFrameworkStatusChanged([weak = std::weak_ptr<LeaderboardPopup*>(mpSelf)](bool success) {
        std::shared_ptr<LeaderboardPopup*> book = weak.lock();
        if (!book || !(*book)->IsOnStack()) return;
        (*book)->SetContentState(success ? kContentTab : kContentServerNotResponding);
        (*book)->RefreshWithCurrentMode();
    });
}

void LeaderboardPopup::HandleSignInCancel() {
    // Unlike the result handler, a cancel checks the stack before it touches the input.
    if (!IsOnStack()) return;
    SetInputEnabled(true);
    ShowTabOrSignInMissing();
}

// ---- closing, hints, events ---------------------------------------------------------------------

void LeaderboardPopup::onCloseClicked() {
    // The quests page is told first, while it is still part of the book. The listener is removed
    // before SelfDestroy so that no event reaches a book being torn down.
    if (RoyalQuestsTab* quests = GetRoyalQuestsTab()) quests->OnLeaderboardPopupClose();
    removeListener(this);
    SelfDestroy();
}

void LeaderboardPopup::TutorialSuggestOpeningFriendsAlmanac() {
    // The hint is passed on only if the real tab is on show. A request made during the hourglass
    // is dropped, not kept for later.
    if (LeaderboardTab* friends = GetLeaderboardTab(); friends && miCurrentMode == kModeFriendsLeaderboard)
        friends->TutorialSuggestOpeningFriendsAlmanac();
}

void LeaderboardPopup::TutorialSuggestStartingRoyalQuest() {
    if (RoyalQuestsTab* quests = GetRoyalQuestsTab(); quests && miCurrentMode == kModeRoyalQuests)
        quests->TutorialSuggestStartingRoyalQuest();
}

void LeaderboardPopup::StopSuggesting() {
    // At most one of these applies, since the content is a single page; on a hourglass or text
    // page neither does.
    if (RoyalQuestsTab* quests = GetRoyalQuestsTab(); quests && miCurrentMode == kModeRoyalQuests)
        quests->StopSuggesting();
    if (LeaderboardTab* friends = GetLeaderboardTab(); friends && miCurrentMode == kModeFriendsLeaderboard)
        friends->StopSuggesting();
}

bool LeaderboardPopup::IsSuggestingFriendsAlmanac() const {
    // In another mode the pointer stays null and the answer is false. The source is checked too,
    // as the tab may have none.
    const LeaderboardTab* friends = miCurrentMode == kModeFriendsLeaderboard ? GetLeaderboardTab() : nullptr;
    return friends && friends->GetDataSource() && friends->GetDataSource()->IsSuggesting();
}

bool LeaderboardPopup::IsSuggestingRoyalQuest() const {
    const RoyalQuestsTab* quests = miCurrentMode == kModeRoyalQuests ? GetRoyalQuestsTab() : nullptr;
    return quests && quests->IsTutorialRequested();
}

void LeaderboardPopup::RegisterEvents() { registerListener(this, kVRNEventServerTimeRefreshed); }

bool LeaderboardPopup::HandleEvent(const VRNEvent*) { return false; }

void LeaderboardPopup::Ping() {
    // Passing nullptr as the callback means the outcome never comes back to HandlePingAnswer, so
    // the page is unaffected.
    if (ServerDataManager* data = ServerDataManager::GetInstance()) data->refreshServerTime(true, nullptr);
}
