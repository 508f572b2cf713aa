/*
 * Fills the popup table with one entry for each popup type handled here. Each entry's builder
 * casts the general payload to the type it needs, creates the popup and writes its wishes into the
 * placement; a payload of another type yields null and so no popup. Two entries also supply a
 * definition, through which the admission rule learns what the request is about. The builders
 * capture nothing and keep no state, so all they know comes from the scene and the payload, which
 * may have waited in a queue.
 */
#include "modes/popups/ModesPopupBuilders.h"

#include "core/popups/PopupData.h"
#include "core/scene/PopupTable.h"
#include "core/scene/SRScene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "modes/entry/ChoosePuzzlePopup.h"
#include "modes/entry/EnterCavePopup.h"
#include "modes/entry/EnterFieldPopup.h"
#include "modes/entry/EnterMinePopup.h"
#include "modes/entry/EnterSeaPopup.h"
#include "modes/entry/EnterSeaResourceLoadPopup.h"
#include "modes/popups/BoardFinishedPopup.h"
#include "modes/popups/ChestOpenedPopup.h"
#include "modes/scene/BoardScene.h"

namespace {
constexpr const char* kTag = "SRScene";
// About three quarters of the full opacity of 255.
constexpr uint8_t kChestShadowOpacity = 191;
constexpr float kChestShadowFadeTime = 0.33f;

// For entries that need only a builder; the definition stays at its default. Types whose admission
// depends on a definition fill in a PopupTableEntry themselves.
void Register(SRPopupType type, PopupTableEntry::Builder build) {
    PopupTableEntry entry;
    entry.build = std::move(build);
    PopupTable::Register(type, std::move(entry));
}

// Gives null both for a null payload and for one of another type, so a single test in the builder
// covers both.
VillagePopupData* Village(PopupData* payload) { return dynamic_cast<VillagePopupData*>(payload); }

// Takes the node's position as its lower left corner, in the space of its parent: a board at (100,
// 50) sized 600 by 400 has its centre at (400, 250). Anchor and scale are not considered.
engine::Vec2 BoardCentre(engine::Node* board) {
    const engine::Size size = board->getContentSize();
    return board->getPosition() + engine::Vec2(size.width / 2.f, size.height / 2.f);
}
}  // namespace

void RegisterModesPopups() {
    // The variable is declared as SRPopup* so that the lambda's return type is deduced as the base
    // class. Builders that return a bare nullptr have to spell that type out instead.
    Register(kSRPopupTypeEnterField,
             [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) {
                 SRPopup* popup = nullptr;
                 if (auto* village = Village(payload))
                     popup = EnterFieldPopup::create(&scene, village->mpVillageDefinition, village->mbFlag, -1);
                 place.shadow = true;
                 return popup;
             });
    Register(kSRPopupTypeEnterCave,
             [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) {
                 SRPopup* popup = nullptr;
                 if (auto* village = Village(payload))
                     popup = EnterCavePopup::create(&scene, village->mpVillageDefinition, village->mbFlag);
                 place.shadow = true;
                 return popup;
             });
    Register(kSRPopupTypeEnterMine,
             [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) {
                 SRPopup* popup = nullptr;
                 if (auto* village = Village(payload))
                     popup = EnterMinePopup::create(&scene, village->mpVillageDefinition);
                 place.shadow = true;
                 return popup;
             });

    // Built by hand instead of through Register(), because this entry carries a definition as well
    // as a builder.
    PopupTableEntry finished;
    // The admission rule asks for the ruleset of the finished board.
    finished.definition = [](PopupData* payload) -> const void* {
        auto* data = dynamic_cast<BoardFinishedData*>(payload);
        // The pointer loses its type on the way out as const void*, so a reader must cast it back
        // to the very class returned here, a GameRuleset.
        return data ? data->mpRuleset : nullptr;
    };
    finished.build = [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) -> SRPopup* {
        auto* data = dynamic_cast<BoardFinishedData*>(payload);
        // The scene named in the payload is compared by address only and handed on once it matches
        // this scene or the running one.
        if (!data) return nullptr;
        // A queued request may outlive the board scene it names; only a live one is used.
        if (data->mpBoardScene != &scene && data->mpBoardScene != SRScene::GetRunningSRScene()) {
            engine::log(kTag, engine::LogLevel::Warning,
                        "SRScene::TryToAddPopup - board finished request names a scene that is gone");
            return nullptr;
        }
        // The popup gets the scene from the payload, not the one passed to the builder; the two
        // may differ when the payload names the running scene.
        SRPopup* popup = BoardFinishedPopup::create(data->mpBoardScene, data->mpRuleset, data->miMoveExtensionsBought,
                                                    data->mbNewHighscore);
        place.shadow = true;
        return popup;
    };
    PopupTable::Register(kSRPopupTypeBoardFinished, std::move(finished));

    Register(kSRPopupTypeEnterSea, [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) {
        SRPopup* popup = nullptr;
        if (auto* village = Village(payload)) popup = EnterSeaPopup::create(&scene, village->mpVillageDefinition);
        place.shadow = true;
        return popup;
    });

    PopupTableEntry cargo;
    // The admission rule asks for the village of the cargo slot.
    cargo.definition = [](PopupData* payload) -> const void* {
        auto* data = dynamic_cast<EnterSeaResourceLoadPopupData*>(payload);
        return data ? data->mpVillageDefinition : nullptr;
    };
    cargo.build = [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) -> SRPopup* {
        auto* data = dynamic_cast<EnterSeaResourceLoadPopupData*>(payload);
        // The cargo popup belongs to a sea entry popup, which it needs both for its creation and
        // for its position. If anything else is topmost, the request is dropped.
        auto* entry = dynamic_cast<EnterSeaPopup*>(scene.GetTopmostPopup());
        if (!data || !entry) return nullptr;
        SRPopup* popup = EnterSeaResourceLoadPopup::create(&scene, entry, data->mpVillageDefinition, data->meBoardMode,
                                                           data->mpResource, data->miCount, data->mbFlag);
        // Placed 20 units below the entry popup's own position, so it follows wherever that one
        // stands.
        place.position = entry->getPosition() - engine::Vec2(0.f, 20.f);
        place.shadow = true;
        // The only builder here that changes the input setting of the placement; the others leave
        // it as they receive it.
        place.inputOff = false;
        return popup;
    };
    PopupTable::Register(kSRPopupTypeEnterSeaResourceLoad, std::move(cargo));

    Register(kSRPopupTypeChoosePuzzle,
             [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) -> SRPopup* {
                 auto* data = dynamic_cast<ChoosePuzzlePopupData*>(payload);
                 // The entry popup named by a waiting request may be gone: it must still be stacked.
                 if (!data || !data->mpEntryPopup || !scene.IsPopupOnStack(data->mpEntryPopup)) return nullptr;
                 auto* choose =
                     ChoosePuzzlePopup::create(&scene, data->mpEntryPopup, data->mpPuzzle, data->mpVillageDefinition);
                 if (!choose) return nullptr;
                 const engine::Vec2 arrow(data->mfArrowX, data->mfArrowY);
                 const engine::Size size = choose->getContentSize();
                 // The arrow point touches the middle of the popup's lower or upper edge. With the
                 // arrow at (600, 300), a popup of 400 by 200 shown above it gets its centre at
                 // (600, 400).
                 engine::Vec2 position(arrow.x,
                                       data->mbAbove ? arrow.y + size.height / 2.f : arrow.y - size.height / 2.f);
                 SRPopup* entry = data->mpEntryPopup;
                 // The edges are worked out as if the entry popup's position were its centre.
                 const float entryLeft = entry->getPositionX() - entry->getContentSize().width / 2.f;
                 const float entryRight = entry->getPositionX() + entry->getContentSize().width / 2.f;
                 const float left = position.x - size.width / 2.f;
                 const float right = position.x + size.width / 2.f;
                 // Pushes the popup back within the entry popup's sides. If those are 100 and 700,
                 // a popup reaching from 400 to 800 moves 100 to the left, to x = 500. A popup
                 // that sticks out on the left is aligned there, even if it is wide enough to pass
                 // the right side too.
                 if (left < entryLeft)
                     position.x += entryLeft - left;
                 else if (right > entryRight)
                     position.x -= right - entryRight;
                 // The arrow is placed in the panel's space, so the popup stands where it will show first.
                 choose->setAnchorPoint(0.5f, 0.5f);
                 choose->setPosition(position);
                 // Receives the arrow point from before the sideways shift, so the arrow still
                 // marks the chosen spot when the panel has moved.
                 choose->AddArrow(arrow, data->mbAbove);
                 place.position = position;
                 place.shadow = true;
                 return choose;
             });

    Register(kSRPopupTypeChestOpened,
             [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) -> SRPopup* {
                 auto* data = dynamic_cast<ChestOpenedPopupData*>(payload);
                 auto* board = dynamic_cast<BoardScene*>(&scene);
                 // The chest shows only over a board.
                 if (!data || !data->mpTreasure || !board) return nullptr;
                 // Despite its name, miCount is passed as the item index. For a collection item an
                 // index of -1 makes create() return null, hence the test before the popup's
                 // fields are written.
                 SRPopup* popup = ChestOpenedPopup::create(&scene, data->mpTreasure, data->mpCollection, data->miCount,
                                                           data->meRulesetType);
                 if (!popup) return nullptr;
                 // Without a board node the position stays as the caller set it. Otherwise the
                 // chest stands 30 units below the board's centre: a centre at (400, 250) gives
                 // (400, 220).
                 if (board->GetBoardNode())
                     place.position = BoardCentre(board->GetBoardNode()) - engine::Vec2(0.f, 30.f);
                 // The shadow is set on the popup itself here, not through the placement, as this
                 // popup brings its own opacity and fade time.
                 popup->mbHidesOtherPopups = true;
                 popup->mbUsesShadow = true;
                 popup->miShadowOpacity = kChestShadowOpacity;
                 popup->mfShadowFadeTime = kChestShadowFadeTime;
                 return popup;
             });
}
