#pragma once
// The host's input script: one event a line, "<seconds> <command> [arguments]".
//   0.5 tap X Y                      touch down and up at a design point (x from the left edge, y
//                                    upward from the bottom edge)
//   0.6 tap centre DX DY             the same at a point DX, DY from the middle of the screen, where
//                                    a popup stays at every frame size
//   1.0 drag X1 Y1 X2 Y2 [SECONDS]   touch down, moves, up (default 0.25 s)
//   1.1 drag centre DX1 DY1 DX2 DY2 [SECONDS]
//                                    the same from the middle of the screen
//   1.2 press frame NAME [SECONDS]   touch down on the middle of what `tap frame` finds, held
//                                    SECONDS (default 0.25), and up there
//   2.0 back                         the back key
//   3.0 background / foreground      the application leaves or returns
//   4.0 screenshot NAME              a PNG of the screen in the output folder
//   5.0 quit                         ends the run
//   6.0 type TEXT                    types TEXT (the rest of the line, UTF-8) into the edit box
//                                    being edited, as the keyboard does
//   7.0 return                       the keyboard's return key
//   8.0 tap text KEY                 a tap at the middle of the visible label drawn last that
//                                    shows KEY's text in the current language
//   8.5 tap frame NAME               a tap at the middle of the visible sprite, or the drawn
//                                    animation part, of the sprite frame NAME drawn last
//   9.0 expect popup TYPE            the running scene has a popup of that type on its stack
//   9.5 expect scene TYPE            the running scene is of that scene type
//  10.0 kingdom                      from a village, the way to the kingdom map (for runs that do
//                                    not play the village to its end); elsewhere a failed step
//  10.5 village [VILLAGE]            enters the village (else the current one, else village 1)
//                                    behind the clouds, as the start of play does
//  11.0 board field [VILLAGE]        a black fade to the field board of the village (default: the
//                                    current village, else 1); fails before the profile exists
//  11.5 board mine [VILLAGE]         the same to the mine board, entered with 10 moves from the
//                                    first tier, as the mine's entry popup leaves it
//  11.6 board sea [VILLAGE]          the same to the sea board, with the voyage's cargo of 10 ship
//                                    and 5 island moves when the village has none loaded
//  12.0 chain [COUNT]                COUNT chains (default 1), each traced at the board's next wait:
//                                    the shortest valid one, 0.1 s a tile, held 0.3 s; while the
//                                    board collects its free tiles at its end a single tile counts,
//                                    and once the board has finished the rest are dropped unfailed;
//                                    with no board on screen, or the board left first, failed
//  12.2 chain tile KIND [COUNT]      the same, each starting on a tile of KIND (a tile id); none
//                                    such on the board is a failed step
//  12.5 chain ship [STEPS]           on a sea board, a voyage of the ship over STEPS water tiles
//                                    (default 1), or the most the board allows; none a failed step
//  13.0 tap spot N                   on the kingdom map, a tap at the middle of spot N's village
//                                    when it shows, else of its barrier, else of the spot
//  14.0 enter field|cave|mine|sea [VILLAGE]
//                                    asks the running scene for that board's entry popup (3, 4, 5
//                                    or 8) of the village (default: the current one, else 1), as
//                                    the village's way to each board does
//  15.0 popup N                      asks the running scene for popup N without payload, not
//                                    queued (as the game's own callers of 13, 23 and 24 do)
//  16.0 buy ENTITY [gold]            in a village, the shop's buy button for the entity: only
//                                    when the shop offers it and it can be paid for that way
//                                    (resources, or its currency with "gold")
//  16.5 buy castle N                 on the kingdom map, castle entity N bought through the castle
//                                    shop's checks
//  17.0 tap marker [N]               a tap at the middle of the N-th (default 1) marked slot of a
//                                    village's or the kingdom's build mode, in the spots' order
//  18.0 tool ID                      on a waiting board, tool ID used as the inventory panel uses
//                                    it; a player holding none is given one first (the panel's
//                                    purchase stands in for it)
//  18.5 give tool ID [COUNT]        COUNT (default 1) of tool ID for the player, unlocked, as a
//                                    chest or a tools booster gives them; boards entered later
//                                    offer it in their inventory panel
//  19.0 tap icon TAG                 in a village, a tap at the middle of the map icon with the tag
//                                    (77 farm, 82 mine, 66 sea, 151 portal, 152 trade port, 202
//                                    settlement)
//  19.4 tap tooltip TYPE             a tap at the middle of the box of the registered tooltip
//                                    source TYPE (1 influence, 2 workers, 3 experience)
//  19.5 tap caravan                  the caravan of the kingdom map, or of the village
//  19.6 tap building ENTITY          in a village, a tap at the middle of the building of that
//                                    entity (the first slot, by slot id, that holds one)
//  19.7 tap menu paint|swap          in a village, a tap on the open building menu's paint or swap
//                                    button
// A tap with nothing to tap or with its target off the screen, an expectation that does not hold,
// and a line timed after the run's end (but not after a quit line), are failed steps: logged,
// counted in the summary, and the run ends with status 1.
// Blank lines and lines starting with '#' are ignored. Coordinates are design points. Numbers are
// finite; a line with words after its command's arguments is malformed.

#include <cstddef>
#include <string>
#include <vector>

namespace host {

struct InputEvent {
    enum class Kind {
        Tap,
        Drag,
        Back,
        Background,
        Foreground,
        Screenshot,
        Quit,
        Type,
        Return,
        TapText,
        TapFrame,
        ExpectPopup,
        ExpectScene,
        Kingdom,
        Village,
        TapSpot,
        TapCaravan,
        BuyCastle,
        BoardField,
        BoardMine,
        BoardSea,
        Chain,
        ChainShip,
        Enter,
        Popup,
        Buy,
        TapMarker,
        Tool,
        TapIcon,
        // the building of an entity; the open building menu's paint or swap button (name)
        TapBuilding,
        TapMenu,
        // the open shop's cell of an entity, resource or castle id (value); its pane's button (name)
        TapShop,
        TapShopButton,
        GiveTool,
        // an almanac tab unlocked (value: its mode)
        GiveAlmanacTab,
        // a touch held on a frame found by name
        PressFrame,
        // a tap on the shown queued notification; the shown notification's type (-1: none)
        TapNotification,
        ExpectNotification,
        // the centre of the registered tooltip source's box (value: its type)
        TapTooltip,
        // the tutorial manager's running tutorial (-1: none)
        ExpectTutorial
    };
    double time = 0.0;
    Kind kind = Kind::Tap;
    float x1 = 0.f, y1 = 0.f, x2 = 0.f, y2 = 0.f;
    double duration = 0.25;
    bool fromCentre = false;  ///< the points are offsets from the middle of the screen
    std::string name;         ///< the screenshot's file name, the text typed, the text key, the frame name or the
                              ///< board an entry popup leads to
    int value = 0;            ///< the popup asked for or the popup or scene type expected, the village (-1: the current
                              ///< one), the chain count, the kingdom spot, the entity bought, the marker, the tool,
                              ///< the count of tools given or the almanac tab given
    bool gold = false;        ///< a purchase paid in the entity's currency
    int tile = 0;             ///< the tile kind a chain starts on (0: any), the tool given
    int line = 0;
};

/// `text` as the log shows it: whole up to kLogExcerptBytes bytes, else cut there (at a character's
/// start) and followed by "... (N bytes)", so a huge line cannot flood the log.
constexpr size_t kLogExcerptBytes = 120;
std::string LogExcerpt(const std::string& text);

/// Parses `text`; malformed lines are logged with `sourceName` and their line number and skipped
/// (`skipped`, when given, is increased by their number). Events come back sorted by time (stable
/// for equal times).
std::vector<InputEvent> ParseInputScript(const std::string& text, const std::string& sourceName,
                                         int* skipped = nullptr);

}  // namespace host
