#pragma once
// The friends book (popup type 31): two bookmark tabs down its left edge, the friends' leaderboard
// and the royal quests, and the chosen tab's page. A tab's page shows only once a sign-in attempt,
// started when the book has opened, reports the game server signed in with a social network, or the
// social network's sign-in popup the book offers has settled it; meanwhile an hourglass page, and a
// page saying why when the attempt fails.
//
// The sign-in, ping and server callbacks outlive the book: they hold a guard the destructor clears,
// so a destroyed book is never reached, and a living one acts only while it is on the running
// scene's popup stack.

#include <memory>
#include <string>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "platform/social/SocialManager.h"
#include "ui/popups/SRPopup.h"

class LeaderboardTab;
class PopupTab;
class RoyalQuestsTab;

namespace engine {
class Menu;
}

class LeaderboardPopup : public SRPopup, public VRNEventListener {
public:
    enum Mode : int {
        kModeNone = -1,
        kModeRoyalQuests = 0,
        kModeFriendsLeaderboard = 1,
    };
    enum ContentState : int {
        kContentLoading,
        kContentTab,
        kContentSignInMissing,
        kContentServerNotResponding,
    };

    static constexpr engine::Size POPUP_SIZE{816.f, 556.f};
    static constexpr engine::Size PAGE_SIZE{750.f, 540.f};
    static constexpr engine::Vec2 PAGE_POSITION{30.f, 12.f};
    static constexpr float FIRST_TAB_Y = 489.28f;
    static constexpr float TAB_STEP = 0.97f;
    static constexpr float INACTIVE_TAB_SHARE = 0.65f;
    static constexpr float ACTIVE_TAB_SHARE = 0.48f;
    static constexpr float PAGE_TEXT_WIDTH = 600.f;
    static const engine::Color3B kPageTextColor;
    static constexpr const char* kHourglassAnimation = "Animations/clepsidra.sam";

    /// The mode shown last; the next book without a quest opens at it.
    static int sePreviouslyActiveMode;

    /// Mode 0 with a quest id, else the remembered mode; autoreleased, or null (deleted) when init fails.
    static LeaderboardPopup* create(SRScene* scene, std::string questId, bool flag);
    ~LeaderboardPopup() override;

    bool ChangeMode(int mode);
    void ChangeTabState(Mode mode, bool active);
    void ReorderTabs();
    void FillContent();
    /// Builds the current page again (284 again on the royal quests).
    void RefreshWithCurrentMode();

    void SetInputEnabled(bool enabled) override;
    void SetTabsInputEnabled(bool enabled);
    void HandleShowAnimationFinished() override;
    /// How far the tab strip reaches out of the book; the scene shifts the popup by half of it.
    float GetTabOffset() const { return mfTabOffset; }
    void onCloseClicked();

    void TutorialSuggestOpeningFriendsAlmanac();
    void TutorialSuggestStartingRoyalQuest();
    void StopSuggesting();

    /// 278 only, and never acted on.
    void RegisterEvents() override;
    bool HandleEvent(const VRNEvent* event) override;
    /// A forced server-time refresh that asks for nothing back.
    void Ping();

    /// What the sign-in attempt's callback does with its status on a living book.
    void HandleSocialStatus(SocialStatus status);
    void HandlePingAnswer(bool answered);
    void HandleSignInResult(bool signedIn);
    void HandleSignInCancel();

    int GetCurrentMode() const { return miCurrentMode; }
    ContentState GetContentState() const { return meContentState; }
    engine::Node* GetContent() const { return mpContent; }
    /// The content as a tab of that kind, or null.
    LeaderboardTab* GetLeaderboardTab() const;
    RoyalQuestsTab* GetRoyalQuestsTab() const;
    const std::vector<PopupTab*>& GetTabs() const { return mvTabs; }
    PopupTab* GetTab(int mode) const;
    engine::Menu* GetCloseMenu() const { return mpCloseMenu; }
    bool IsTabsInputEnabled() const { return mbTabsInputEnabled; }
    const std::string& GetQuestId() const { return msQuestId; }
    /// Whether this run has offered the social network's sign-in yet; for tests, also to clear it.
    static bool WasSignInOffered() { return sbSignInOffered; }
    static void ResetSignInOffered() { sbSignInOffered = false; }
    /// Whether the shown tab carries that tutorial's hint.
    bool IsSuggestingFriendsAlmanac() const;
    bool IsSuggestingRoyalQuest() const;

protected:
    // For doubles that stand on a scene's stack without a built page.
    explicit LeaderboardPopup(SRScene* scene);
    int miCurrentMode = kModeNone;

private:
    bool init(Mode mode, std::string questId, bool flag);
    bool InitPopup();
    void InitTabs();
    /// The page for the content state and mode; null for none.
    engine::Node* BuildPage();
    engine::Node* BuildTextPage(const std::string& key);
    /// Offers the social network's sign-in with the book's input off.
    void OfferSignIn();
    /// Tab content when any network is signed in, else the sign-in-missing page.
    void ShowTabOrSignInMissing();
    void SetContentState(ContentState state);
    bool IsOnStack();

    ContentState meContentState = kContentLoading;
    bool mbTabsInputEnabled = false;
    std::vector<PopupTab*> mvTabs;
    engine::Menu* mpCloseMenu = nullptr;
    engine::Node* mpContent = nullptr;
    std::string msQuestId;
    bool mbQuestFlag = false;
    float mfTabOffset = 0.f;
    /// Expires with the book: the callbacks hold it weakly and reach the book only through it.
    std::shared_ptr<LeaderboardPopup*> mpSelf = std::make_shared<LeaderboardPopup*>(this);

    static bool sbSignInOffered;
};
