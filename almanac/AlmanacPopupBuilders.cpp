/*
 * Builds the almanac's popups for the scene's popup table, which calls the builders registered at
 * the bottom. Each builder casts the queued payload to its own data type, creates the popup and
 * fills in the placement; a null result means nothing opened. The discovery builder also changes
 * the scene's notification gate and input, so it has to undo both when creation fails.
 */
#include "almanac/AlmanacPopupBuilders.h"

#include "almanac/Almanac.h"
#include "almanac/PuzzleDiscoveryPopup.h"
#include "core/scene/PopupTable.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Director.h"
#include "modes/scene/BoardScene.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"

namespace {
constexpr uint8_t kDiscoveryShadowOpacity = 191;
constexpr float kDiscoveryShadowFadeTime = 0.33f;

// Reports one discovery as three events, by name, by source and by village, which share the
// player's level and the tile's rarity. Does nothing without analytics support or a profile.
void SendDiscoveryAnalytics(const PuzzleDiscoveryPopupData& data, bool boardWithoutVillage) {
    Fuseboxx* analytics = Fuseboxx::IsSupported() ? Fuseboxx::GetInstance() : nullptr;
    const Profile* profile = Profile::GetInstance();
    if (!analytics || !profile) return;
    // A board played without a village is reported as village 0 instead of the profile's current
    // village.
    const int village = boardWithoutVillage ? 0 : profile->CurrentVillage;
    const Config* config = Config::GetInstance();
    const VillageDefinition* definition = config ? config->GetVillageDefinition(village) : nullptr;
    // States 3 and 4 count as closed, the same states for which the almanac shows its endless
    // challenges page. Without a village definition the answer is false.
    const bool closed = definition && (definition->GetVillageState() == 3 || definition->GetVillageState() == 4);
    const bool rare = data.mpPuzzle->GetRare() != 0;
    const int level = profile->Level;
    analytics->SendFuseboxxEvent(
        new FuseboxxEventPuzzleDiscoveredName(data.mpPuzzle->GetName(), level, rare, data.miDiscoveryCost));
    analytics->SendFuseboxxEvent(new FuseboxxEventPuzzleDiscoveredSource(data.msSource, level, rare));
    analytics->SendFuseboxxEvent(new FuseboxxEventPuzzleDiscoveredVillage(village, level, rare, closed));
}

// Takes the node's position as its lower left corner: at (100, 50) with a size of 400 by 300 the
// centre is (300, 200), in the space of the board's parent.
engine::Vec2 BoardCentre(engine::Node* board) {
    const engine::Size size = board->getContentSize();
    return board->getPosition() + engine::Vec2(size.width / 2.f, size.height / 2.f);
}

SRPopup* BuildDiscovery(SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) {
    auto* data = dynamic_cast<PuzzleDiscoveryPopupData*>(payload);
    // Checked before the scene is touched, so a wrong payload leaves the gate and the input as
    // they were.
    if (!data || !data->mpPuzzle) return nullptr;
    // Remembered because the gate may already be closed; a failed creation must restore that
    // state, not simply open it.
    const bool gate = scene.GetNotificationGate();
    scene.SetNotificationGate(false);
    scene.SetInputEnabled(false);
    SRPopup* popup =
        PuzzleDiscoveryPopup::create(&scene, data->mpPuzzle, data->meMode, scene.GetCurrentVillageDefinition());
    if (!popup) {
        // Nothing opened: the gate and the scene's input go back to how they were.
        scene.SetNotificationGate(gate);
        // Input comes back only when no other popup is active, since an open one still needs the
        // scene below it blocked.
        scene.SetInputEnabled(!scene.HasAnyActivePopups());
        PuzzleDiscoveryPopup::UnlockUnshownTile(data->mpPuzzle, data->meMode, "its popup was not built");
        return nullptr;
    }
    auto* board = dynamic_cast<BoardScene*>(&scene);
    // Over a board the popup is centred on the board, unless the almanac is on the popup stack;
    // then the given placement stays.
    if (board && board->GetBoardNode() && !scene.GetPopupFromStack(kSRPopupTypeAlmanac))
        place.position = BoardCentre(board->GetBoardNode());
    popup->mbUsesShadow = true;
    popup->miShadowOpacity = kDiscoveryShadowOpacity;
    popup->mfShadowFadeTime = kDiscoveryShadowFadeTime;
    place.inputOff = false;
    SendDiscoveryAnalytics(*data, board != nullptr && !scene.GetCurrentVillageDefinition());
    return popup;
}

SRPopup* BuildBook(SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) {
    auto* data = dynamic_cast<AlmanacPopupData*>(payload);
    if (!data) return nullptr;
    Almanac* book = Almanac::create(&scene, data);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The built strip's own reach: a friend's strip or a dropped tab changes it.
    const float o = book ? book->GetTabOffset() : 0.f;
    // Shifts the book by half the tab strip's reach to the right and down. In a 960 by 640 window
    // with a reach of 40 it lands at (500, 300).
    place.position = engine::Vec2(win.width * 0.5f + o * 0.5f, win.height * 0.5f - o * 0.5f);
    place.shadow = true;
    return book;
}
}  // namespace

void RegisterAlmanacPopups() {
    PopupTableEntry discovery;
    discovery.build = &BuildDiscovery;
    // A tile whose discovery never showed is not lost with the scene that queued it.
    discovery.dropped = [](PopupData* payload) {
        if (auto* data = dynamic_cast<PuzzleDiscoveryPopupData*>(payload))
            PuzzleDiscoveryPopup::UnlockUnshownTile(data->mpPuzzle, data->meMode,
                                                    "its queued request left with the scene");
    };
    PopupTable::Register(kSRPopupTypePuzzleDiscovery, std::move(discovery));
    // Both book types share one builder. The entry is made anew on each pass because registering
    // moves it away.
    for (SRPopupType type : {kSRPopupTypeAlmanac, kSRPopupTypeAlmanacFromLeaderboard}) {
        PopupTableEntry book;
        book.build = &BuildBook;
        PopupTable::Register(type, std::move(book));
    }
}
