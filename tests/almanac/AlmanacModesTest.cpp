// The almanac book's strip and modes: which tabs show where, the first mode, what a mode change does
// and in which order, the remembered mode, a friend's book, the marks that pulse and badge the tabs,
// the bottom bar's button, the factory's placing by the built strip, and the challenge notices
// held back while the book shows the challenges.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AlmanacTestSupport.h"
#include "almanac/AlmanacEvents.h"
#include "almanac/AlmanacLeftTab.h"
#include "almanac/AlmanacRightTab.h"
#include "almanac/BadgesTab.h"
#include "almanac/CreditsTab.h"
#include "almanac/MuseumTab.h"
#include "almanac/PuzzlepediaTab.h"
#include "challenges/CaravanChallengeManager.h"
#include "challenges/ChallengeManager.h"
#include "challenges/EndlessChallengeManager.h"
#include "challenges/GenericChallengesTab.h"
#include "challenges/StoryChallengesTab.h"
#include "challenges/VillageChallengeManager.h"
#include "core/audio/AudioManager.h"
#include "core/events/ActionIntIntData.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "harness/ContainerWrites.h"
#include "harness/EventLog.h"
#include "harness/InputHelper.h"
#include "kingdom/KingdomDescriptionTab.h"
#include "menus/BottomBarButtonSprite.h"
#include "menus/BottomMenuBar.h"
#include "menus/OptionsTab.h"
#include "notifications/PNManager.h"
#include "quests/FriendAchievementsTab.h"
#include "quests/FriendBadgesTab.h"
#include "quests/FriendPuzzlepediaTab.h"
#include "quests/RoyalQuestsManager.h"
#include "tests/ui/WidgetTestSupport.h"

namespace almanactest {
namespace {

// The modes are listed by their number, 0 to 5, which is not the order of the strip: with all six
// unlocked the strip reads 2, 0, 1, 3, 4, 5, so the challenges tab comes first.
const std::vector<AlmanacMode> kOwnModes = {kAlmanacModeEncyclopedia, kAlmanacModeBadges, kAlmanacModeChallenges,
                                            kAlmanacModeAchievements, kAlmanacModeMuseum, kAlmanacModeOptions};

// Sets the unlocked flag for the player's own six modes and leaves the friend modes alone. Each
// test that uses it calls it before the book opens, because a locked mode gets no tab when the
// strip is built.
void UnlockAll() {
    for (AlmanacMode mode : kOwnModes) Profile::GetInstance()->SetAlmanacTabAs(mode, kAlmanacFlagUnlocked, true, false);
}

// The payload is the mode first and the state second. The tests check the tabs directly after the
// call, without stepping the harness, so they rely on the book handling the event before sendEvent
// returns.
void SendTabState(AlmanacMode mode, int state) {
    sendEvent(new VRNEvent("tab", kVRNEventAlmanacTabStateChanged, new ActionIntIntData(mode, state)));
}

// The collections decide the length of the friend's strip: with one entry the museum tab is added
// and the strip is 6, 7, 8, 9, without any it ends at 8.
ServerKingdomData Friend(bool withCollections) {
    ServerKingdomData record;
    record.UserID = "f1";
    record.Name = "Bryn";
    record.Level = 9;
    record.KingdomName = "Bryn's March";
    record.CrestDescription = {"30,60,160", "grass.png", "240,200,60"};
    if (withCollections) record.Collections = {ServerCollectionData(3, {1, 2})};
    return record;
}

}  // namespace

// Each case gives the unlocked modes, the place and the remembered mode, and expects the strip and
// the mode that opens. When the remembered mode has a tab it opens; otherwise the first tab of the
// strip does. With 2 and 5 unlocked and 1 remembered, the book opens on 2.
TEST_F(AlmanacTest, TheStripKeepsItsOrderAndDropsLockedTabsAndTheVillageTabsOutsideAVillage) {
    struct Case {
        const char* name;
        std::vector<AlmanacMode> unlocked;
        bool onKingdom;
        AlmanacMode remembered;
        std::vector<int> strip;
        AlmanacMode opened;
    };
    const std::vector<Case> cases = {
        {"all unlocked in a village",
         kOwnModes,
         false,
         kAlmanacModeAchievements,
         {2, 0, 1, 3, 4, 5},
         kAlmanacModeAchievements},
        {"on the map, remembered 0", kOwnModes, true, kAlmanacModeEncyclopedia, {1, 3, 5}, kAlmanacModeBadges},
        {"on the map, remembered 2", kOwnModes, true, kAlmanacModeChallenges, {1, 3, 5}, kAlmanacModeBadges},
        {"on the map, remembered 4", kOwnModes, true, kAlmanacModeMuseum, {1, 3, 5}, kAlmanacModeBadges},
        {"a locked mode has no tab",
         {kAlmanacModeChallenges, kAlmanacModeOptions},
         false,
         kAlmanacModeBadges,
         {2, 5},
         kAlmanacModeChallenges},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile is shared by all cases, so the flags of the case before must go first.
        // Without this the last case would still have all six modes unlocked and show six tabs
        // instead of 2 and 5.
        for (auto& tab : profile()->UnlockedAlmanacTabs) tab.second = {};
        Unlock(c.unlocked);
        // The place and the remembered mode are set before the book opens, since both take part in
        // choosing the tabs and the first mode while it is built.
        profile()->PlayerOnKingdom = c.onKingdom;
        profile()->LastAlmanacMode = c.remembered;
        Almanac* book = OpenOwn();
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->mePopupType, kSRPopupTypeAlmanac);
        EXPECT_EQ(Strip(book), c.strip);
        EXPECT_EQ(book->meCurrentMode, c.opened);
        // The tabs hang down the left edge, 3 % overlapping; the open one reaches further right.
        for (size_t i = 0; i < book->GetTabs().size(); ++i) {
            AlmanacTab* tab = book->GetTabs()[i];
            const engine::Size size = tab->getContentSize();
            // The position is a share of the tab's own width. For a tab 100 wide a closed one
            // stands at x 42 and the open one at 52, so opening moves it a tenth of its width to
            // the right.
            const float share = tab->GetMode() == c.opened ? 0.52f : 0.42f;
            EXPECT_FLOAT_EQ(tab->getPositionX(), share * size.width);
            // Each tab stands 0.97 of a height below the one before. With a height of 100 the
            // third tab, i = 2, is at 492.8 - 194 = 298.8.
            EXPECT_FLOAT_EQ(tab->getPositionY(), 492.8f - static_cast<float>(i) * 0.97f * size.height);
            EXPECT_EQ(tab->getLocalZOrder(), tab->GetMode() == c.opened ? 1 : -1);
        }
        // Closing is not finished when this call returns. Half a second of running lets the book
        // go, so the next case opens a book of its own from the new profile values.
        scene()->TryToDestroyPopup(kSRPopupTypeAlmanac);
        harness().runFor(0.5f);
    }
}

// The book opens on the encyclopedia, which is not among the cases, because ChangeMode returns
// false for the mode already shown. Each case is therefore a real change that builds both pages.
TEST_F(AlmanacTest, EachModeBuildsItsPagesAtTheirPlaces) {
    UnlockAll();
    profile()->LastAlmanacMode = kAlmanacModeEncyclopedia;
    Almanac* book = OpenOwn();
    ASSERT_NE(book, nullptr);
    struct Case {
        AlmanacMode mode;
        // The page type is checked by a function, because dynamic_cast needs a type fixed at
        // compile time and so cannot take one from a table.
        std::function<bool(AlmanacLeftTab*)> left;
        std::function<bool(AlmanacRightTab*)> right;
        // The left page has one place for all modes, but the x of the right page depends on the
        // mode: 699.8975 for the kingdom page, 696.8975 for the challenges and 712.8975 for the
        // museum and the credits.
        float rightX;
    };
    const std::vector<Case> cases = {
        {kAlmanacModeBadges, [](AlmanacLeftTab* p) { return dynamic_cast<BadgesTab*>(p) != nullptr; },
         [](AlmanacRightTab* p) { return dynamic_cast<KingdomDescriptionTab*>(p) != nullptr; }, 699.8975f},
        {kAlmanacModeChallenges, [](AlmanacLeftTab* p) { return dynamic_cast<StoryChallengesTab*>(p) != nullptr; },
         [](AlmanacRightTab* p) { return dynamic_cast<GenericChallengesTab*>(p) != nullptr; }, 696.8975f},
        {kAlmanacModeMuseum, [](AlmanacLeftTab* p) { return dynamic_cast<MuseumTab*>(p) != nullptr; },
         [](AlmanacRightTab* p) { return p != nullptr; }, 712.8975f},
        {kAlmanacModeOptions, [](AlmanacLeftTab* p) { return dynamic_cast<OptionsTab*>(p) != nullptr; },
         [](AlmanacRightTab* p) { return dynamic_cast<CreditsTab*>(p) != nullptr; }, 712.8975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(book->ChangeMode(c.mode));
        ASSERT_TRUE(c.left(book->GetLeftTab()));
        ASSERT_TRUE(c.right(book->GetRightTab()));
        EXPECT_EQ(book->GetLeftTab()->getPosition(), engine::Vec2(Almanac::kLeftPageX, 280.f));
        // The left page is ordered above the right one, 1 against 0, so it is drawn on top where
        // the two meet.
        EXPECT_EQ(book->GetLeftTab()->getLocalZOrder(), 1);
        EXPECT_EQ(book->GetRightTab()->getPosition(), engine::Vec2(c.rightX, 280.f));
        EXPECT_EQ(book->GetRightTab()->getLocalZOrder(), 0);
    }
    // A finished village's challenges are the endless ones; outside the states 0 to 4 there is none.
    village()->SetVillageState(7);
    book->ChangeMode(kAlmanacModeOptions);
    // The village state is read when the pages are built, so the 7 set above takes effect with
    // this change. The left page is still built while the right one stays null, and code that uses
    // GetRightTab in this mode must allow for that.
    book->ChangeMode(kAlmanacModeChallenges);
    EXPECT_NE(book->GetLeftTab(), nullptr);
    EXPECT_EQ(book->GetRightTab(), nullptr);
}

// A touch on the tab of the shown mode must cost nothing but the click: no rebuilt page, no event
// and no save. The three are checked by the page's address, the event log and the count of
// container writes.
TEST_F(AlmanacTest, TouchingTheShownModesTabOnlyClicks) {
    UnlockAll();
    profile()->LastAlmanacMode = kAlmanacModeBadges;
    Almanac* book = OpenOwn();
    ASSERT_NE(book, nullptr);
    AlmanacLeftTab* left = book->GetLeftTab();
    // The log starts after the book is open, so the events sent by the opening are not in the
    // total expected to be 0.
    EventLog bus({kVRNEventAlmanacModeChanged, kVRNEventAlmanacTabStateChanged});
    CloudSaveManager::GetInstance()->enableSaveDumping();
    testsupport::ContainerWrites writes;
    ASSERT_TRUE(writes.Works());
    // Take hands out the writes counted since the last call. This one throws away whatever was
    // written up to here, so the later Take counts the touch alone.
    writes.Take();
    std::vector<std::string> played;
    // The audio manager gets a recorder that writes into the local list, and the click sound has
    // to be registered before the touch can play it. Cleanup runs before the list goes out of
    // scope, so the recorder never holds a dangling pointer to it.
    AudioManager::Create(std::make_unique<widgettest::RecordingAudio>(&played), 1.f, 1.f);
    AudioManager::GetInstance()->AddSoundToDictionary(kSoundFirst, "click", 100.f);
    AlmanacTab* tab = book->GetTab(kAlmanacModeBadges);
    ASSERT_NE(tab, nullptr);
    tab->onTouchEnded(nullptr, nullptr);
    AudioManager::Cleanup();
    EXPECT_EQ(played, (std::vector<std::string>{widgettest::kClick}));
    // The same address means that the page was kept. A rebuild would lose what the player had
    // selected or scrolled to on it.
    EXPECT_EQ(book->GetLeftTab(), left);
    EXPECT_EQ(bus.total(), 0);
    EXPECT_EQ(writes.Take(), 0);
    EXPECT_FALSE(book->ChangeMode(kAlmanacModeBadges));
}

// The book starts on the badges and the loop visits them last, so each step is a real change and
// the badges are the mode remembered when the options open. The options must leave that value as
// it is, both in the profile and for the next opening.
TEST_F(AlmanacTest, EveryModeButTheOptionsIsRemembered) {
    UnlockAll();
    profile()->LastAlmanacMode = kAlmanacModeBadges;
    Almanac* book = OpenOwn();
    ASSERT_NE(book, nullptr);
    for (AlmanacMode mode : {kAlmanacModeEncyclopedia, kAlmanacModeChallenges, kAlmanacModeAchievements,
                             kAlmanacModeMuseum, kAlmanacModeBadges}) {
        book->ChangeMode(mode);
        EXPECT_EQ(profile()->LastAlmanacMode, mode);
    }
    book->ChangeMode(kAlmanacModeOptions);
    EXPECT_EQ(profile()->LastAlmanacMode, kAlmanacModeBadges);
    // Closed on the options and opened again: back where the player was before them.
    scene()->TryToDestroyPopup(kSRPopupTypeAlmanac);
    harness().runFor(0.5f);
    book = OpenOwn();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->meCurrentMode, kAlmanacModeBadges);
}

// The order is seen from inside: a listener runs in the middle of ChangeMode and notes the state
// of the book, the profile and the saves at each event. Looking only after the call would show the
// same end state for a wrong order.
TEST_F(AlmanacTest, AModeChangeBuildsThePagesThenClearsTheNewMarkThenSavesThenTellsTheBus) {
    UnlockAll();
    Set(kAlmanacModeEncyclopedia, kAlmanacFlagNew);
    profile()->LastAlmanacMode = kAlmanacModeChallenges;
    Almanac* book = OpenOwn();
    ASSERT_NE(book, nullptr);
    CloudSaveManager::GetInstance()->enableSaveDumping();
    testsupport::ContainerWrites writes;
    ASSERT_TRUE(writes.Works());
    writes.Take();
    // One snapshot for each event. The saves are those since the event before, not a running
    // total, because the listener calls Take each time.
    struct Seen {
        VRNEventType type;
        bool pagesBuilt;
        int grass;
        bool newCleared;
        int saves;
        int activeZ;
    };
    std::vector<Seen> seen;
    VRNEventListenerFunctional spy([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        auto* tiles = dynamic_cast<PuzzlepediaTab*>(book->GetLeftTab());
        seen.push_back({event->GetType(), tiles != nullptr && book->GetRightTab() != nullptr,
                        tiles && tiles->GetSelectedPuzzle() ? tiles->GetSelectedPuzzle()->GetPuzzleID() : -1,
                        !profile()->IsAlmanacTabSetAs(kAlmanacModeEncyclopedia, kAlmanacFlagNew), writes.Take(),
                        book->GetTab(kAlmanacModeEncyclopedia)->getLocalZOrder()});
        return false;
    });
    // Registered only after the book is open, because the opening sends events of these types too
    // and would shift the indexes checked below.
    for (VRNEventType type :
         {kVRNEventAlmanacTabStateChanged, kVRNEventRefreshBottomMenuBar, kVRNEventAlmanacModeChanged})
        registerListener(&spy, type);
    ASSERT_TRUE(book->ChangeMode(kAlmanacModeEncyclopedia));
    // The grass selected on the list fills the description page first, which refreshes the bar.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].type, kVRNEventRefreshBottomMenuBar);
    EXPECT_EQ(seen[1].type, kVRNEventAlmanacTabStateChanged);
    EXPECT_EQ(seen[2].type, kVRNEventRefreshBottomMenuBar);
    EXPECT_EQ(seen[3].type, kVRNEventAlmanacModeChanged);
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.pagesBuilt);
        EXPECT_EQ(s.grass, 1);
    }
    // The check starts at index 1, because the first refresh comes from filling the description
    // page, which happens before the new mark is cleared.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_TRUE(seen[i].newCleared);
    // Saved after the new mark went, before the bus heard of the change; the tabs reordered by then.
    EXPECT_EQ(seen[0].saves + seen[1].saves + seen[2].saves, 0);
    EXPECT_EQ(seen[1].activeZ, -1);
    // The one save falls between the last bar refresh and the mode event. A listener of the mode
    // event can count on the profile being saved and the tabs being in their new order.
    EXPECT_EQ(seen[3].saves, 1);
    EXPECT_EQ(seen[3].activeZ, 1);
}

// The listener is registered before the book opens, so the opening mode is reported as well. The
// list then reads badges, options and, for the friend mode that has no tab here, the first tab's
// challenges: the event carries the mode that opened, not the one asked for.
TEST_F(AlmanacTest, TheModeChangedEventCarriesTheNewMode) {
    UnlockAll();
    profile()->LastAlmanacMode = kAlmanacModeBadges;
    std::vector<AlmanacMode> modes;
    VRNEventListenerFunctional spy([&](VRNEventListenerFunctional*, const VRNEvent* event) {
        // The payload is checked by type, and an event with other data is skipped rather than read
        // through a null pointer.
        if (auto* data = event->GetDataAs<VRNEventData<AlmanacMode>>()) modes.push_back(data->value);
        return false;
    });
    registerListener(&spy, kVRNEventAlmanacModeChanged);
    Almanac* book = OpenOwn();
    ASSERT_NE(book, nullptr);
    book->ChangeMode(kAlmanacModeOptions);
    // A mode without a tab opens the first tab instead.
    book->ChangeMode(kAlmanacModeFriendMuseum);
    EXPECT_EQ(modes, (std::vector<AlmanacMode>{kAlmanacModeBadges, kAlmanacModeOptions, kAlmanacModeChallenges}));
}

// The friend modes are given marks and a count in the player's own profile first. Without them the
// checks for no pulse and no badge mark would pass even if the book did read the profile for a
// friend's tabs.
TEST_F(AlmanacTest, AFriendsBookShowsTheFriendsTabsAndKingdomPageWithoutThePlayersMarks) {
    UnlockAll();
    for (AlmanacMode mode : {kAlmanacModeFriendEncyclopedia, kAlmanacModeFriendBadges, kAlmanacModeFriendMuseum}) {
        Set(mode, kAlmanacFlagNew);
        Set(mode, kAlmanacFlagToCollect);
        profile()->SetRetainCountForAlmanacMode(mode, 3, -1);
    }
    for (bool collections : {false, true}) {
        SCOPED_TRACE(collections);
        const ServerKingdomData record = Friend(collections);
        Almanac* book = OpenFriend(record);
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->mePopupType, kSRPopupTypeAlmanacFromLeaderboard);
        EXPECT_TRUE(book->IsFriendMode());
        ASSERT_NE(book->GetFriendKingdom(), nullptr);
        EXPECT_EQ(*book->GetFriendKingdom(), record);
        EXPECT_EQ(Strip(book), collections ? (std::vector<int>{6, 7, 8, 9}) : (std::vector<int>{6, 7, 8}));
        EXPECT_EQ(book->meCurrentMode, kAlmanacModeFriendEncyclopedia);
        // All four modes are tried in both rounds. Without collections the museum has no tab, so
        // that change opens the first tab instead, and the checks still hold because the friend
        // modes share the kingdom page on the right.
        for (AlmanacMode mode : {kAlmanacModeFriendEncyclopedia, kAlmanacModeFriendBadges,
                                 kAlmanacModeFriendAchievements, kAlmanacModeFriendMuseum}) {
            book->ChangeMode(mode);
            auto* kingdom = dynamic_cast<KingdomDescriptionTab*>(book->GetRightTab());
            ASSERT_NE(kingdom, nullptr);
            EXPECT_TRUE(kingdom->IsFriendPage());
            EXPECT_EQ(kingdom->getPositionX(), 699.8975f);
        }
        book->ChangeMode(kAlmanacModeFriendEncyclopedia);
        auto* tiles = dynamic_cast<FriendPuzzlepediaTab*>(book->GetLeftTab());
        ASSERT_NE(tiles, nullptr);
        // Addresses are compared, not contents: the list page reads the record held by the book
        // instead of keeping a copy, so the record has to live as long as the page.
        EXPECT_EQ(tiles->GetFriendRecord(), book->GetFriendKingdom());
        // Not even the tab events of the player's own marks reach a friend's tabs.
        SendTabState(kAlmanacModeFriendEncyclopedia, 1);
        SendTabState(kAlmanacModeFriendBadges, 2);
        for (AlmanacTab* tab : book->GetTabs()) {
            EXPECT_FALSE(tab->IsPulsating());
            EXPECT_EQ(tab->getChildByTag(Almanac::kBadgeMarkTag), nullptr);
        }
        // The friend's page stays true to the record after the leaderboard's copy is gone.
        EXPECT_EQ(book->GetFriendKingdom()->Name, "Bryn");
        // Both the friend's book and the leaderboard are closed, so the second round starts from
        // an empty scene with its own record.
        scene()->TryToDestroyPopup(kSRPopupTypeAlmanacFromLeaderboard);
        scene()->TryToDestroyPopup(kSRPopupTypeLeaderboard);
        harness().runFor(0.5f);
    }
}

// The tabs stick out on the left, so the book is moved to make room for them. With a last tab 100
// wide the offset is 58, and the book's middle stands 29 right of and 29 below the middle of the
// window.
TEST_F(AlmanacTest, TheFactoryPlacesTheBookByItsOwnStrip) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    UnlockAll();
    Almanac* own = OpenOwn();
    ASSERT_NE(own, nullptr);
    const float offset = 0.58f * own->GetTabs().back()->getContentSize().width;
    EXPECT_FLOAT_EQ(own->GetTabOffset(), offset);
    EXPECT_EQ(own->getPosition(), engine::Vec2(win.width / 2.f + offset / 2.f, win.height / 2.f - offset / 2.f));
    EXPECT_EQ(own->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    scene()->TryToDestroyPopup(kSRPopupTypeAlmanac);
    harness().runFor(0.5f);
    Almanac* friendBook = OpenFriend(Friend(false));
    ASSERT_NE(friendBook, nullptr);
    ASSERT_EQ(friendBook->GetTabs().size(), 3u);
    // The friend's offset is read from the built book, not worked out from the player's strip, as
    // its three tabs need not have the same width.
    const float friendOffset = friendBook->GetTabOffset();
    EXPECT_GT(friendOffset, 0.f);
    EXPECT_EQ(friendBook->getPosition(),
              engine::Vec2(win.width / 2.f + friendOffset / 2.f, win.height / 2.f - friendOffset / 2.f));
}

// The to-collect flag alone is not enough for the challenges tab, unlike the museum tab: it also
// needs a finished challenge. Among the cases only those with the new mark pulse, whatever the
// village state and even with no village at all.
TEST_F(AlmanacTest, TheChallengesTabWithoutFinishedChallengesPulsesOnlyWhenNew) {
    // Without a challenge hub no challenge counts as finished: only the new mark makes it pulse.
    struct Case {
        const char* name;
        bool isNew;
        bool toCollect;
        bool withVillage;
        int state;
        bool pulses;
    };
    const std::vector<Case> cases = {
        {"to collect, nothing finished", false, true, true, 1, false},
        {"to collect and new, endless", true, true, true, 3, true},
        {"to collect, other state", false, true, true, 7, false},
        {"new only", true, false, true, 1, true},
        {"to collect, no village", false, true, false, 1, false},
        {"new, no village", true, false, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Flags set by one case would otherwise carry over. The new mark of the second case would
        // make the third one pulse, although it expects no pulse.
        for (auto& tab : profile()->UnlockedAlmanacTabs) tab.second = {};
        Unlock({kAlmanacModeChallenges, kAlmanacModeBadges});
        if (c.isNew) Set(kAlmanacModeChallenges, kAlmanacFlagNew);
        if (c.toCollect) Set(kAlmanacModeChallenges, kAlmanacFlagToCollect);
        village()->SetVillageState(c.state);
        profile()->LastAlmanacMode = kAlmanacModeBadges;
        Almanac* book = OpenOwn(c.withVillage ? village() : nullptr);
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->GetTab(kAlmanacModeChallenges)->IsPulsating(), c.pulses);
        scene()->TryToDestroyPopup(kSRPopupTypeAlmanac);
        harness().runFor(0.5f);
    }
}

namespace {
// Managers that report finished challenges: story and generic ones, and endless ones by village.
class FinishedVillageChallenges : public VillageChallengeManager {
public:
    // Finished challenges are reported for mode 5 alone and 0 for the others, so a test passes
    // only if the book asks for that mode.
    int GetCompletedChallengeCount(ChallengeMode mode) const override { return mode == 5 ? miFinished : 0; }
    int miFinished = 0;
};
class FinishedEndlessChallenges : public EndlessChallengeManager {
public:
    // The village passed in is ignored, so the same count is given for whichever one the book asks
    // about.
    int GetCompletedChallengesCountForVillage(int) const override { return miFinished; }
    int miFinished = 0;
};
}  // namespace

// The village state picks which manager is asked: 0, 1 and 2 go to the story and generic
// challenges, 3 and 4 to the endless ones. In state 0 two finished endless challenges do not
// count, and in state 3 three finished story ones do not either. The new mark is never set, so the
// pulse comes from the counts alone.
TEST_F(AlmanacTest, TheChallengesTabPulsesForChallengesFinishedInTheVillagesKindOfPlay) {
    struct Case {
        const char* name;
        int state;
        int storyAndGeneric;
        int endless;
        bool pulses;
    };
    const std::vector<Case> cases = {
        {"under way, a story challenge finished", 1, 1, 0, true},
        {"done, a generic challenge finished", 2, 1, 0, true},
        {"under way, only an endless one", 0, 0, 2, false},
        {"endless, an endless one finished", 4, 0, 1, true},
        {"finished, only story ones", 3, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChallengeManager::Managers managers;
        auto storyAndGeneric = std::make_unique<FinishedVillageChallenges>();
        auto endless = std::make_unique<FinishedEndlessChallenges>();
        // The counts are set before the managers are moved into the hub, because the two local
        // pointers are empty after the move.
        storyAndGeneric->miFinished = c.storyAndGeneric;
        endless->miFinished = c.endless;
        managers.village = std::move(storyAndGeneric);
        managers.endless = std::move(endless);
        // The hub has to exist before the book opens, since whether the tab pulses is decided
        // while the strip is built.
        ChallengeManager::Create(std::move(managers));
        Unlock({kAlmanacModeChallenges, kAlmanacModeBadges});
        Set(kAlmanacModeChallenges, kAlmanacFlagToCollect);
        village()->SetVillageState(c.state);
        profile()->LastAlmanacMode = kAlmanacModeBadges;
        Almanac* book = OpenOwn();
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->GetTab(kAlmanacModeChallenges)->IsPulsating(), c.pulses);
        scene()->TryToDestroyPopup(kSRPopupTypeAlmanac);
        harness().runFor(0.5f);
        // The hub is taken down only after the book has closed, and the next case creates it anew
        // with its own counts.
        ChallengeManager::Cleanup();
    }
}

// The profile's flags set the first look of the tabs, and the events then change it while the book
// stays open. The pulse and the badge mark are separate: a tab can have either one without the
// other.
TEST_F(AlmanacTest, TabStateEventsMoveThePulseAndTheBadgeMark) {
    UnlockAll();
    Set(kAlmanacModeAchievements, kAlmanacFlagNew);
    Set(kAlmanacModeMuseum, kAlmanacFlagToCollect);
    profile()->SetRetainCountForAlmanacMode(kAlmanacModeMuseum, 2, -1);
    profile()->LastAlmanacMode = kAlmanacModeBadges;
    Almanac* book = OpenOwn();
    ASSERT_NE(book, nullptr);
    AlmanacTab* achievements = book->GetTab(kAlmanacModeAchievements);
    AlmanacTab* museum = book->GetTab(kAlmanacModeMuseum);
    AlmanacTab* tiles = book->GetTab(kAlmanacModeEncyclopedia);
    // Built: the new mark pulses, and so does the mark of something to collect.
    EXPECT_TRUE(achievements->IsPulsating());
    EXPECT_TRUE(museum->IsPulsating());
    engine::Node* mark = museum->getChildByTag(Almanac::kBadgeMarkTag);
    ASSERT_NE(mark, nullptr);
    const engine::Size size = museum->getContentSize();
    EXPECT_EQ(mark->getPosition(), engine::Vec2(0.15f * size.width, 0.78f * size.height));
    EXPECT_EQ(mark->getLocalZOrder(), 1);
    // The mark built for something to collect is animated, while the one that state 1 adds further
    // down stands still.
    EXPECT_GT(mark->getNumberOfRunningActions(), 0);
    // State 2 reads the to-collect flag alone: a tab with only the new mark stops pulsing.
    SendTabState(kAlmanacModeAchievements, 2);
    EXPECT_FALSE(achievements->IsPulsating());
    // Stopping the pulse also puts the scale back to 1, or the tab would stay at the size the
    // pulse had reached.
    EXPECT_FLOAT_EQ(achievements->getScale(), 1.f);
    SendTabState(kAlmanacModeMuseum, 2);
    // The museum gets the same state but its to-collect flag is still set, so its pulse goes on.
    EXPECT_TRUE(museum->IsPulsating());
    // State 1 marks without the pulse; state 0 takes the mark away.
    SendTabState(kAlmanacModeEncyclopedia, 1);
    engine::Node* added = tiles->getChildByTag(Almanac::kBadgeMarkTag);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getNumberOfRunningActions(), 0);
    SendTabState(kAlmanacModeMuseum, 0);
    EXPECT_EQ(museum->getChildByTag(Almanac::kBadgeMarkTag), nullptr);
    // Other states, and modes without a tab, change nothing.
    SendTabState(kAlmanacModeEncyclopedia, 5);
    SendTabState(kAlmanacModeFriendBadges, 1);
    EXPECT_NE(tiles->getChildByTag(Almanac::kBadgeMarkTag), nullptr);
}

// The refresh is sent twice, once with the badges open and once with the challenges. Only the
// second may replace the pages; otherwise a finished story challenge would reset a page the player
// is using.
TEST_F(AlmanacTest, StoryChallengeRefreshesRebuildOnlyTheOpenChallengePages) {
    UnlockAll();
    profile()->LastAlmanacMode = kAlmanacModeBadges;
    Almanac* book = OpenOwn();
    ASSERT_NE(book, nullptr);
    AlmanacLeftTab* badges = book->GetLeftTab();
    sendEvent(new VRNEvent("story", kVRNEventRefreshStoryChallenges));
    EXPECT_EQ(book->GetLeftTab(), badges);
    book->ChangeMode(kAlmanacModeChallenges);
    AlmanacLeftTab* story = book->GetLeftTab();
    AlmanacRightTab* generic = book->GetRightTab();
    ASSERT_NE(story, nullptr);
    ASSERT_NE(generic, nullptr);
    sendEvent(new VRNEvent("story", kVRNEventRefreshStoryChallenges));
    // The old pages may be gone by now, so their pointers serve only as addresses to compare with
    // and must not be read through.
    EXPECT_NE(book->GetLeftTab(), story);
    EXPECT_NE(book->GetRightTab(), generic);
    EXPECT_NE(dynamic_cast<StoryChallengesTab*>(book->GetLeftTab()), nullptr);
}

TEST_F(AlmanacTest, TheBookTellsTheBusItOpenedAndClosedAndTriesItsTutorials) {
    UnlockAll();
    Set(kAlmanacModeOptions, kAlmanacFlagBounce);
    // The log is started before the book opens, so that it catches the opened event.
    EventLog bus({kVRNEventAlmanacOpened, kVRNEventAlmanacClosed});
    Almanac* book = OpenOwn();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(bus.kinds(), (std::vector<VRNEventType>{kVRNEventAlmanacOpened}));
    EXPECT_TRUE(book->mbInputEnabled);
    // The bounce leaves the marked tab a little larger.
    harness().runFor(1.f);
    EXPECT_FLOAT_EQ(book->GetTab(kAlmanacModeOptions)->getScale(), AlmanacTab::kBoingEndScale);
    EXPECT_FLOAT_EQ(book->GetTab(kAlmanacModeBadges)->getScale(), 1.f);
    const auto& queue = TutorialManager::GetInstance()->GetQueue();
    // The order counts as well as the content: 45 has to stand in the queue before 21.
    EXPECT_EQ(std::vector<int>(queue.begin(), queue.end()), (std::vector<int>{45, 21}));
    book->CloseCallback();
    harness().runFor(0.5f);
    EXPECT_EQ(bus.kinds(), (std::vector<VRNEventType>{kVRNEventAlmanacOpened, kVRNEventAlmanacClosed}));
    EXPECT_EQ(scene()->GetPopupFromStack(kSRPopupTypeAlmanac), nullptr);
}

// The book passes the switch on to its close menu and to each tab. Its own touch listener is
// dropped, and the pointer set to null, when input goes off, and there is one again when input
// comes back, so the pointer must not be kept across a switch.
TEST_F(AlmanacTest, InputReachesTheTabsAndTheCloseMenuOnlyWhileTheBookTakesIt) {
    UnlockAll();
    Almanac* book = OpenOwn();
    ASSERT_NE(book, nullptr);
    book->SetInputEnabled(false);
    EXPECT_FALSE(book->GetCloseMenu()->isEnabled());
    for (AlmanacTab* tab : book->GetTabs()) EXPECT_FALSE(tab->IsInputEnabled());
    EXPECT_EQ(book->mpTouchListener, nullptr);
    book->SetInputEnabled(true);
    EXPECT_TRUE(book->GetCloseMenu()->isEnabled());
    for (AlmanacTab* tab : book->GetTabs()) EXPECT_TRUE(tab->IsInputEnabled());
    ASSERT_NE(book->mpTouchListener, nullptr);
    // The book itself claims no touch.
    EXPECT_FALSE(book->onTouchBegan(nullptr, nullptr));
}

TEST_F(AlmanacTest, ATouchThatBeganOnATabSwitchesWhereverItEnds) {
    UnlockAll();
    profile()->LastAlmanacMode = kAlmanacModeBadges;
    Almanac* book = OpenOwn();
    ASSERT_NE(book, nullptr);
    AlmanacTab* options = book->GetTab(kAlmanacModeOptions);
    // On the part of the closed tab left of the frame: over the frame the page's list takes the touch.
    const engine::Vec2 on = options->getParent()->convertToWorldSpace(options->getPosition() - engine::Vec2(50.f, 0.f));
    testsupport::drag(on, engine::Vec2(5.f, 5.f));
    EXPECT_EQ(book->meCurrentMode, kAlmanacModeOptions);
}

// The same callback opens and closes the book, depending on whether it is already up, and the
// button's state has to follow. The book also gets the village that the bar was given.
TEST_F(AlmanacTest, TheBottomBarsButtonOpensTheBookAndASecondTapClosesIt) {
    UnlockAll();
    BottomMenuBar* bar = scene()->AddBottomMenuBar(kBottomMenuBarModeVillage, village(), nullptr);
    ASSERT_NE(bar, nullptr);
    harness().step();
    bar->AlmanacCallback(bar->GetAlmanacButton());
    // The scene is given half a second after each tap, so that the opening or closing is over
    // before the popup stack and the button are read.
    harness().runFor(0.5f);
    auto* book = dynamic_cast<Almanac*>(scene()->GetPopupFromStack(kSRPopupTypeAlmanac));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetVillage(), village());
    EXPECT_TRUE(bar->GetButtonState(bar->GetAlmanacButton()));
    bar->AlmanacCallback(bar->GetAlmanacButton());
    harness().runFor(0.5f);
    EXPECT_EQ(scene()->GetPopupFromStack(kSRPopupTypeAlmanac), nullptr);
    EXPECT_FALSE(bar->GetButtonState(bar->GetAlmanacButton()));
}

TEST_F(AlmanacTest, ChallengeNoticesWaitWhileTheBookShowsTheChallenges) {
    Unlock({kAlmanacModeChallenges, kAlmanacModeBadges});
    profile()->LastAlmanacMode = kAlmanacModeChallenges;
    // The challenges are already the remembered mode here, yet notices are allowed: what holds
    // them back is an open book showing that mode, not the value in the profile.
    EXPECT_TRUE(PNManager::CanAddChallengeNotificationToQueue());
    Almanac* book = OpenOwn();
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(PNManager::CanAddChallengeNotificationToQueue());
    // Changing to another mode is enough to let the notices through again; the book does not have
    // to close.
    book->ChangeMode(kAlmanacModeBadges);
    EXPECT_TRUE(PNManager::CanAddChallengeNotificationToQueue());
}

}  // namespace almanactest
