#!/usr/bin/env python3
"""Gives the sample atlases' placeholder frames their looks (shape, pattern, colour, mark).

Run from anywhere: rewrites assets/Atlases/*.plist in place, replacing the look options of every
frame it knows and leaving every other line as it is, so running it again changes nothing. Each
family (the tiles of the boards, tools, resources, collections, currencies, buildings, map icons,
menu tabs, shop icons) is checked: two members of one family never share both their shape and a
colour closer than MIN_DISTANCE.
"""

import math
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Atlases")
LOOK_KEYS = ("shape=", "pattern=", "colour=", "mark=")
MIN_DISTANCE = 90.0

# Well apart from each other, none near black or white.
PALETTE = [
    "#d64541", "#f08c28", "#f2d03b", "#9ccc3c", "#3c9c4c", "#2ab3a6", "#4aa3e8",
    "#3f5fc8", "#8e52c8", "#e86aa8", "#8c5a32", "#9a9a9a", "#e8dcc0", "#505068",
]
SHAPES = ["circle", "diamond", "triangle", "hexagon", "star", "drop", "leaf", "shield", "rock",
          "house", "tower", "tree", "wave", "cloud"]

# Shapes that say what a tile or an item is, by a word of its name.
HINTS = [
    ("grass", "leaf"), ("weed", "leaf"), ("wheat", "drop"), ("flower", "star"), ("berry", "circle"),
    ("sapling", "tree"), ("bushes", "cloud"), ("thorn", "triangle"), ("chest", "shield"),
    ("map", "diamond"), ("present", "hexagon"), ("coin", "circle"), ("rune", "diamond"),
    ("heart", "drop"), ("stone", "rock"), ("rock", "rock"), ("rubble", "rock"), ("clay", "hexagon"),
    ("coal", "rock"), ("iron", "hexagon"), ("crystal", "diamond"), ("lava", "drop"), ("dirt", "rock"),
    ("earth", "rock"), ("gas", "cloud"), ("methane", "cloud"), ("mole", "circle"), ("boar", "shield"),
    ("wolf", "triangle"), ("crow", "triangle"), ("rat", "drop"), ("water", "wave"), ("swamp", "wave"),
    ("whirl", "circle"), ("fish", "leaf"), ("crab", "hexagon"), ("dolphin", "wave"),
    ("octopus", "star"), ("shrimp", "drop"), ("starfish", "star"), ("pearl", "circle"),
    ("driftwood", "tower"), ("pirate", "shield"), ("ship", "house"), ("morpher", "hexagon"),
    ("dragon", "star"), ("hay", "leaf"), ("grain", "drop"), ("flowers", "star"), ("wood", "tower"),
    ("berries", "circle"), ("fish", "leaf"),
]


# Colours that say what a thing is; taken when no sibling of the same shape has one close to it.
COLOUR_HINTS = [
    ("grass", "#3c9c4c"), ("weed", "#9ccc3c"), ("wheat", "#f2d03b"), ("hay", "#f2d03b"), ("grain", "#f08c28"),
    ("flower", "#e86aa8"), ("berry", "#d64541"), ("berries", "#d64541"), ("sapling", "#3c9c4c"),
    ("wood", "#8c5a32"), ("stone", "#9a9a9a"), ("rock", "#9a9a9a"), ("clay", "#f08c28"), ("coal", "#505068"),
    ("iron", "#9a9a9a"), ("crystal", "#2ab3a6"), ("lava", "#d64541"), ("coin", "#f2d03b"), ("gold", "#f2d03b"),
    ("water", "#4aa3e8"), ("fish", "#4aa3e8"), ("pearl", "#e8dcc0"), ("pearls", "#e8dcc0"), ("swamp", "#3c9c4c"),
    ("dirt", "#8c5a32"), ("rune", "#8e52c8"), ("gas", "#9ccc3c"), ("octopus", "#8e52c8"), ("crab", "#d64541"),
]


def colour_hinted(name):
    for word, colour in COLOUR_HINTS:
        if re.search(r"(^|_)" + word + r"(_|$)", name):
            return colour
    return None


def hinted(name):
    for word, shape in HINTS:
        if re.search(r"(^|_)" + word + r"(s?)(_|$)", name):
            return shape
    return None


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def distance(a, b):
    return math.dist(rgb(a), rgb(b))


def mark_for(base):
    words = [w for w in base.split("_") if w not in ("mine", "puzzle", "sea", "gui", "tool", "resource",
                                                     "building", "collection", "icon", "ico", "menu")]
    digits = "".join(w.lstrip("0") for w in words if w.isdigit())
    letters = [w for w in words if not w.isdigit()]
    head = letters[0][:2].capitalize() if letters else "?"
    if len(letters) > 1 and not digits:
        head = letters[0][0].upper() + letters[1][0].upper()
    return (head + digits)[:3]


def assign(family, bases, fixed=None):
    """Looks for a family: hinted shapes first, colours then picked so that no two members of one
    shape come close; members without a hint take the shape used least so far."""
    fixed = fixed or {}
    looks = {}
    used = {}
    for i, base in enumerate(bases):
        shape, colour, mark = fixed.get(base, (None, None, None))
        start = (i * 5) % len(PALETTE)
        order = PALETTE[start:] + PALETTE[:start]

        def free_colour(s):
            taken = used.get(s, [])
            hint = colour_hinted(base)
            if hint and min([distance(hint, t) for t in taken] + [999.0]) >= MIN_DISTANCE:
                return hint
            best = max(order, key=lambda c: min([distance(c, t) for t in taken] + [999.0]))
            return best if min([distance(best, t) for t in taken] + [999.0]) >= MIN_DISTANCE else None

        shape = shape or hinted(base)
        if shape and not colour and not free_colour(shape):
            shape = None  # every colour of the hinted shape is taken
        if not shape:
            shape = min((s for s in SHAPES if colour or free_colour(s)),
                        key=lambda s: (len(used.get(s, [])), SHAPES.index(s)))
        taken = used.setdefault(shape, [])
        if not colour:
            colour = free_colour(shape)
        taken.append(colour)
        looks[base] = (shape, colour, mark or mark_for(base))
    check(family, looks)
    return looks


def check(family, looks):
    names = sorted(looks)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            sa, ca, _ = looks[a]
            sb, cb, _ = looks[b]
            if sa == sb and distance(ca, cb) < MIN_DISTANCE:
                sys.exit(f"{family}: {a} and {b} look alike ({sa}, {ca} and {cb})")


def options(look):
    shape, colour, mark = look
    out = []
    if shape:
        out.append("shape=" + shape)
    if colour:
        out.append("colour=" + colour)
    if mark:
        out.append("mark=" + mark)
    return out


def frames(atlas):
    with open(os.path.join(ROOT, atlas), encoding="utf-8") as f:
        return [line.split()[1] for line in f if line.startswith("frame ")]


def stem(name):
    return name[:-4] if name.endswith(".png") else name


def tile_base(name, known):
    """The tile a frame shows: its small copy and its animation frames share its look."""
    base = stem(name)
    if base.endswith("_small"):
        base = base[: -len("_small")]
    m = re.match(r"^(.*)_0[1-8]$", base)
    if m and m.group(1) in known:
        base = m.group(1)
    return base


def rewrite(atlas, look_of):
    path = os.path.join(ROOT, atlas)
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = []
    for line in lines:
        if line.startswith("frame "):
            tokens = [t for t in line.split() if not t.startswith(LOOK_KEYS)]
            extra = look_of(tokens[1])
            if extra:
                if "dark" in extra:
                    # A dark piece under light text: no longer a pale panel inside.
                    tokens = [t for t in tokens if t != "light"]
                    extra = [e for e in extra if e != "dark"]
                tokens += extra
            line = " ".join(tokens)
        out.append(line)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


def family_atlas(atlas, family, fixed=None, skip=()):
    names = [n for n in frames(atlas) if not any(re.search(s, n) for s in skip)]
    bases = list(dict.fromkeys(stem(n) for n in names))
    looks = assign(family, bases, fixed)
    rewrite(atlas, lambda n: options(looks[stem(n)]) if stem(n) in looks else None)


def main():
    # Board tiles: the small copies and the animation frames take their tile's look.
    tiles = frames("puzzles.plist")
    plain = {stem(n) for n in tiles}
    bases = list(dict.fromkeys(tile_base(n, plain) for n in tiles if "shadow" not in n))
    bases = [b for b in bases if b not in ("mine_puzzle_mole_background", "mine_earth3")]
    tile_looks = assign("tiles", bases)

    def tile_look(name):
        base = tile_base(name, plain)
        if base == "mine_earth3":
            return ["colour=#8a6a4a"]  # flat: the ore's outline darkens it evenly
        if base == "mine_puzzle_mole_background":
            return ["pattern=stone", "colour=#6a5a4a"]
        if base == "methane_shadow":
            return ["shape=glow", "colour=#6a8a40"]
        return options(tile_looks[base]) if base in tile_looks else None

    rewrite("puzzles.plist", tile_look)

    family_atlas("tools.plist", "tools", {
        "tool_rake": ("triangle", "#9ccc3c", "Rk"),
        "tool_dynamite": ("tower", "#d64541", "Dy"),
        "tool_watering_can": ("drop", "#4aa3e8", "Wa"),
        "tool_hourglass": ("hexagon", "#f2d03b", "Hg"),
        "tool_ship_cannon": ("circle", "#505068", "Ca"),
        "tool_doubler": ("star", "#f08c28", "x2"),
        "tool_map": ("diamond", "#e8dcc0", "Map"),
        "tool_key": ("shield", "#8e52c8", "Key"),
    })
    family_atlas("resources.plist", "resources")
    for atlas in ("collections_field.plist", "collections_mine.plist", "collections_sea.plist"):
        family_atlas(atlas, atlas)

    # Parts of animated buildings keep their plain boxes: their animations tint and stack them.
    buildings = [n for n in frames("buildings.plist") if not n.startswith(("painter_house_", "castle_", "windmill_"))]
    building_bases = list(dict.fromkeys(stem(n) for n in buildings))
    building_shapes = {
        "building_mill": "tower", "building_windmill": "tower", "building_lighthouse": "tower",
        "windmill_tower": "tower", "castle_tower": "tower", "building_signpost": "triangle",
        "building_old_signpost": "triangle", "building_portal": "hexagon", "building_portal_ruins": "rock",
        "building_magic_field": "star", "building_mine_entrance": "rock", "building_old_stump": "tree",
        "building_flower_bed": "cloud", "castle_statue": "shield", "castle_fountain": "drop",
        "painter_house_sign": "diamond", "castle_main_gate": "shield", "building_old_boat": "wave",
    }
    looks = assign("buildings", building_bases,
                   {b: (building_shapes.get(b, "house"), None, None) for b in building_bases})
    rewrite("buildings.plist", lambda n: options(looks[stem(n)]) if stem(n) in looks else None)

    gui = {
        # Currencies.
        "gui_coins": ("circle", "#f2d03b", "C"), "gui_coins_02": ("circle", "#f2d03b", "C"),
        "gui_rune": ("diamond", "#8e52c8", "R"), "gui_rune_02": ("diamond", "#8e52c8", "R"),
        "gui_influence": ("shield", "#4aa3e8", "I"), "gui_influence_02": ("shield", "#4aa3e8", "I"),
        "gui_exp_star_01": ("star", "#f08c28", "XP"), "experience": ("star", "#f08c28", "XP"),
        "puzzle_coin": ("circle", "#f2d03b", "C"), "puzzle_rune": ("diamond", "#8e52c8", "R"),
        # The level star: white numbers sit on it, so it is dark and carries no mark of its own.
        "exp_bar_star": ("star", "#b85a00", None),
        # Map icons.
        "icon_farm": ("leaf", "#3c9c4c", "F"), "icon_mine": ("rock", "#8c5a32", "M"),
        "icon_sea": ("wave", "#4aa3e8", "S"), "icon_settlement": ("house", "#d64541", "V"),
        "icon_port": ("drop", "#2ab3a6", "P"), "portal_gui": ("hexagon", "#8e52c8", "Po"),
        "booster_gui": ("star", "#f2d03b", "B"), "sea_puzzle_pirate_01": ("shield", "#505068", "Pi"),
        "icon_portal": ("star", "#e86aa8", "Pt"),
        # The courier of the friends' notices: a round orange head, unlike the dialogs' shields.
        "worker_courier": ("circle", "#f08c28", "Co"),
        "map_marker_build": ("triangle", "#f08c28", "+"), "map_marker_upgrade": ("diamond", "#9ccc3c", "^"),
        "wagon_icon": ("house", "#8c5a32", "W"), "wagon_icon_02": ("house", "#e8dcc0", "W"),
        # Menu tabs: the lit (second) frame of a tab shares its shape in a lighter colour.
        "menu_ico_castle_01": ("tower", "#9a9a9a", "Ca"), "menu_ico_castle_02": ("tower", "#e8dcc0", "Ca"),
        "menu_ico_buildings_01": ("house", "#d64541", "Bu"),
        "menu_ico_buildings_02": ("house", "#e86aa8", "Bu"),
        "menu_ico_workers_01": ("shield", "#3f5fc8", "Wo"), "menu_ico_workers_02": ("shield", "#4aa3e8", "Wo"),
        "menu_ico_tools_01": ("triangle", "#8c5a32", "To"), "menu_ico_tools_02": ("triangle", "#f08c28", "To"),
        "menu_ico_market_01": ("hexagon", "#3c9c4c", "Ma"), "menu_ico_market_02": ("hexagon", "#9ccc3c", "Ma"),
        "menu_ico_store_01": ("circle", "#8e52c8", "St"), "menu_ico_store_02": ("circle", "#e86aa8", "St"),
        "menu_ico_share_01": ("star", "#2ab3a6", "Sh"), "menu_ico_share_02": ("star", "#4aa3e8", "Sh"),
        "almanac_ico_01": ("shield", "#8c5a32", "Al"), "almanac_ico_02": ("shield", "#f08c28", "Al"),
        # The almanac's tab icons.
        "book_tab_icon_01": ("leaf", "#3c9c4c", "Ti"), "book_tab_icon_02": ("tower", "#3f5fc8", "Ki"),
        "book_tab_icon_03": ("star", "#f2d03b", "Ch"), "book_tab_icon_04": ("shield", "#d64541", "Ac"),
        "book_tab_icon_05": ("diamond", "#8e52c8", "Mu"), "book_tab_icon_06": ("hexagon", "#9a9a9a", "Op"),
        # The friends book's tab icons: the royal quests and the friends' leaderboard.
        "book_tab_icon_07": ("triangle", "#f08c28", "RQ"), "book_tab_icon_08": ("circle", "#2ab3a6", "Fr"),
        # The almanac's badge mark on its button and tabs: a plain red disc, like no other badge.
        "gui_almanac_notification_01": ("circle", "#d64541", None),
        # The tile description page: the research price cloud and its dividers, the unlock icons,
        # the active toggle's two states, the rare sign and the tile list's selection.
        "gui_almanac_price_cloud": ("cloud", "#e8dcc0", None), "gui_almanac_divide": ("tower", "#8c5a32", None),
        "almanac_challenge_ico": ("shield", "#d64541", "Cg"), "almanac_village_ico": ("house", "#3c9c4c", "Vi"),
        "options_check_icon": ("circle", "#3c9c4c", "V"), "options_uncheck_icon": ("hexagon", "#9a9a9a", None),
        "gui_rare_sign": ("triangle", "#e86aa8", "Ra"), "gui_almanac_select": ("shield", "#f2d03b", None),
        # Shop icons.
        "store_badge_ico_01": ("star", "#d64541", "%"), "t_x2_sack": ("drop", "#8c5a32", "x2"),
        "gui_package_01": ("hexagon", "#f08c28", "Pk"),
        "daily_reward_runes_01": ("diamond", "#8e52c8", "R"), "daily_reward_runes_02": ("diamond", "#e86aa8", "RR"),
        "daily_reward_coins_01": ("circle", "#f2d03b", "C"), "daily_reward_coins_02": ("circle", "#f08c28", "CC"),
        "daily_reward_coins_03": ("hexagon", "#f2d03b", "CCC"),
        # Glows and rays fade to nothing at their edge.
        "yellow_ray": ("glow", "#ffd23c", None), "map_bonus_glow": ("glow", "#ffe080", None),
        "lvlup_ray": ("glow", "#fff0b0", None),
        # The field groups' tiles of the worker's conversion row, marked with their group.
        "puzzle_group_100_2": ("drop", "#f2d03b", "100"),
        "puzzle_group_101_2": ("leaf", "#3c9c4c", "101"),
        "puzzle_group_120_2": ("star", "#e86aa8", "120"),
        "puzzle_group_121_2": ("tree", "#9ccc3c", "121"),
        "puzzle_group_125_2": ("circle", "#d64541", "125"),
    }
    # The tile groups' icons (the tile pages' headers and the tile list): a badge with the group's
    # number, the colours in turn along the groups.
    groups = sorted(int(m.group(1)) for m in (re.match(r"puzzle_group_(\d+)$", stem(n)) for n in frames("gui.plist"))
                    if m and m.group(1) != "0")
    for i, group in enumerate(groups):
        gui["puzzle_group_%d" % group] = ("hexagon", PALETTE[i % len(PALETTE)], str(group))
    # Families whose members must tell apart (the tab pairs are one tab each).
    check("currencies", {k: gui[k] for k in ("gui_coins", "gui_rune", "gui_influence", "gui_exp_star_01")})
    check("map icons", {k: gui[k] for k in ("icon_farm", "icon_mine", "icon_sea", "icon_settlement", "icon_port",
                                            "portal_gui", "icon_portal", "booster_gui", "sea_puzzle_pirate_01",
                                            "map_marker_build", "map_marker_upgrade")})
    check("tabs", {k: v for k, v in gui.items() if k.startswith(("menu_ico", "almanac_ico")) and k.endswith("_01")})
    check("almanac tabs", {k: v for k, v in gui.items() if k.startswith("book_tab_icon")})
    check("tile page", {k: gui[k] for k in ("gui_almanac_price_cloud", "gui_almanac_divide", "almanac_challenge_ico", "gui_almanac_select",
                                            "gui_almanac_notification_01", "gui_rune_02",
                                            "almanac_village_ico", "options_check_icon", "options_uncheck_icon",
                                            "gui_rare_sign", "gui_exp_star_01")})
    check("shop", {k: gui[k] for k in ("store_badge_ico_01", "t_x2_sack", "gui_package_01", "daily_reward_runes_01")})
    # Pieces that text is drawn on, in colours the text reads on (3:1 at least).
    readable = {
        "topbar_01": ["colour=#f4ecd8"], "topbar_02": ["colour=#f4ecd8"],
        "exp_bar_01": ["colour=#2a2a44"], "exp_bar_02": ["colour=#3a4a8a"],
        "wooden_box": ["dark", "colour=#4a3020"],
        # The plain counter's cream digits (the summary's counts, the tile badges).
        "counter_bg_01": ["colour=#4a3a2a"], "counter_bg_02": ["colour=#4a3a2a"],
        "counter_bg_05": ["colour=#f4ecd8"], "counter_bg_06": ["colour=#f4ecd8"],
        "counter_bg_07": ["colour=#f4ecd8"], "counter_bg_08": ["colour=#f4ecd8"],
        "farm_calendar_01": ["colour=#f4ecd8"], "farm_calendar_02": ["colour=#f4ecd8"],
        # The mine's moves counter carries a white count.
        "move_counter_01": ["colour=#3a3050"], "move_counter_02": ["colour=#3a3050"],
        "move_counter_03": ["colour=#2e5a3c"], "move_counter_04": ["colour=#2e5a3c"],
        # Button colour 3 (prices) under white text; the hint row of the info panels under white text.
        "button_03_01": ["colour=#4f6e32"], "button_03_02": ["colour=#5a7a3a"],
        # Button colour 1 (rune prices) violet as the rune, dark under its white figures.
        "button_06_01": ["colour=#5a3a8a"], "button_06_02": ["colour=#6a4a9a"],
        "button_09_01": ["colour=#2c5a8a"], "button_09_02": ["colour=#356aa0"],
        "info_bg_10": ["dark", "colour=#4a3a5a"], "info_bg_11": ["dark", "colour=#4a3a5a"],
        "info_bg_12": ["dark", "colour=#4a3a5a"],
        # The sea's cargo count and moves counts (dark blue, brown); the mine's time (white).
        "palm_map_bg": ["colour=#f4ecd8"], "sea_puzzle_isle": ["dark", "colour=#f4ecd8"],
        "mine_timebar_background": ["colour=#3a3050"],
        # The field entry's moves (brown) on the calendar; the end of a village's counter (brown).
        "gui_calendar_02": ["colour=#f4ecd8"], "buoy_icon_03": ["colour=#f0e6c8"],
        # The two speech clouds of the dialogs: a cream one with a drop of a tail for dark text, a
        # navy one with a pointed tail for light text.
        "tutorial_cloud_01": ["colour=#f4ecd8"], "tutorial_cloud_02": ["colour=#f4ecd8"],
        "tutorial_cloud_03": ["colour=#f4ecd8"], "tutorial_cloud_04": ["shape=drop", "colour=#f4ecd8"],
        "tutorial_cloud_06": ["colour=#2a3a5a"], "tutorial_cloud_07": ["colour=#2a3a5a"],
        "tutorial_cloud_08": ["colour=#2a3a5a"], "tutorial_cloud_09": ["shape=triangle", "colour=#2a3a5a"],
        # The shop pane's panels and the info panels that its brown texts stand on.
        "tile_border_19": ["colour=#8a6a3a"], "tile_border_20": ["colour=#8a6a3a"],
        "tile_border_21": ["colour=#f8f0dc"],
        "info_bg_04": ["colour=#fcf8f0"], "info_bg_05": ["colour=#fcf8f0"], "info_bg_06": ["colour=#fcf8f0"],
        # The bonus bubbles: all but white, on which their orange countdowns still read.
        **{"bonustime_tooltip_%02d" % n: ["colour=#fffdf5"] for n in range(1, 7)},
        # Button colour 5 (not available now): grey, dark enough under its white text.
        "button_05_01": ["colour=#5c5c5c"], "button_05_02": ["colour=#6a6a6a"],
        # The tutorial finger: a pointing outline whose tip touches its target.
        "tutorial_hand": ["shape=finger", "colour=#fff4d8"],
    }
    # The completed-challenge cloud: pale pieces (its title and reward text are drawn on them), the
    # rounded corners under the flat edges and centre, the tail a point below. The achievement
    # banner: dark ends around a pale middle that its dark text stands on. The badge and the six
    # trophies each a colour of their own, apart from every other star and shield of the atlas.
    cloud = "#fcf8ee"
    notices = {
        "challanges_cloud_01": ["shape=circle", "colour=" + cloud], "challanges_cloud_02": ["colour=" + cloud],
        "challanges_cloud_03": ["colour=" + cloud], "challanges_cloud_05": ["shape=shield", "colour=" + cloud],
        "achiev_bg_01": ["dark", "colour=#4a3020"], "achiev_bg_02": ["colour=#f8e8c0"],
        "stats_badge_01": options(("shield", "#e86aa8", "B")),
        "stats_badge_02": ["shape=circle", "colour=#604060"],
        "gui_achievements_bg": ["colour=#5a4a6a"],
        "android_achiev_icon": ["shape=hexagon", "colour=#2ab3a6", "mark=G"],
    }
    trophies = ["#7a1e2e", "#9a9a9a", "#3c9c4c", "#6a3a8a", "#b8e0f0", "#f0f0a0"]
    for level, colour in enumerate(trophies, 1):
        notices[f"achiev_trophy_{level:02d}"] = options(("star", colour, f"T{level}"))
    ours = {k: (v[0].split("=")[1], v[1].split("=")[1], None) for k, v in notices.items()
            if k.startswith(("achiev_trophy", "stats_badge"))}
    check("trophies", ours)
    for name, (shape, colour, _) in ours.items():
        for other, look in gui.items():
            if look[0] == shape and distance(look[1], colour) < MIN_DISTANCE:
                sys.exit(f"trophies: {name} and {other} look alike ({shape}, {colour} and {look[1]})")
    # The challenge rows: a finished row's green border round a pale centre, a waiting row's grey
    # panel; the summary's group of tiles; the generic page's pale backdrop under its text.
    rows = {
        "tile_border_07": ["colour=#3c9c4c"], "tile_border_08": ["colour=#3c9c4c"],
        "tile_border_09": ["colour=#e8f4d0"], "tile_border_10": ["colour=#2e3850"],
        "tile_border_11": ["colour=#2e3850"], "tile_border_12": ["colour=#46557a"],
        "puzzle_group_0_2": options(("hexagon", "#2ab3a6", "T")), "challenge_change_bg_01": ["colour=#e8dcc0"],
        # The notification bar's close cross, the tool panel's upright teal strip, the like button.
        "x_icon": options(("hexagon", "#b03060", "X")), "tool_popup_01": ["colour=#1f7a8c"],
        "tool_popup_02": ["colour=#1f7a8c"], "tool_popup_03": ["colour=#1f7a8c"],
        "gui_like": options(("drop", "#3a7bd5", "L")), "gui_extras": options(("drop", "#2ab3a6", "Ex")),
        # The top bar's plus buttons beside the coins and runes: a green disc marked "+".
        "gui_plus": options(("circle", "#3c9c4c", "+")),
        # The royal-quest rows: the separator's dash, the player's own blue panel, the podium's
        # violet place badge, an empty slot's white coat (tinted when drawn) and its question mark.
        "gui_dash": ["colour=#8a6a3a"], "tile_border_25": ["colour=#3f5fc8"], "tile_border_26": ["colour=#3f5fc8"],
        "tile_border_27": ["colour=#e4ecfa"], "royal_quest_place_bg": options(("circle", "#c8a0e8", None)),
        "coat_of_arms_solid": options(("shield", "#ffffff", None)),
        "question_mark_icon_02": options(("circle", "#8c5a32", "?")),
        # The share popup's three targets, each a shape and colour of its own.
        "facebook_btn": options(("shield", "#3f5fc8", "F")),
        "twitter_btn": options(("drop", "#4aa3e8", "T")),
        "instagram_btn": options(("diamond", "#e86aa8", "I")),
        # The quest offers' amber border, the inside open.
        "tile_border_03": ["colour=#c8902c"], "tile_border_04": ["colour=#c8902c"],
        # The leaderboard rows: the rank bar white (tinted per row), the send button's white arrow,
        # the grey courier shown while no messenger is home.
        "counter_bg_13": ["colour=#ffffff"], "counter_bg_14": ["colour=#ffffff"],
        "arrow_button": options(("triangle", "#ffffff", ">")),
        "gui_courier_disable": options(("tower", "#9a9a9a", "Zz")),
    }
    # The museum's rows: a taken reward's dull panel, the grey and the golden ornament, the chests of
    # the three levels and the three boards' icons, each a shape and colour of its own; the credits'
    # people, each a colour of his own.
    museum = {
        "tile_border_13": ["colour=#8a7a66"], "tile_border_14": ["colour=#8a7a66"],
        "tile_border_15": ["colour=#ddd3c2"],
        "gui_museum_ornament_01": options(("cloud", "#9a9a9a", None)),
        "gui_museum_ornament_02": options(("cloud", "#f2d03b", None)),
        "gui_museum_chest_01": options(("house", "#8c5a32", "1")),
        "gui_museum_chest_02": options(("tower", "#4aa3e8", "2")),
        "gui_museum_chest_03": options(("star", "#8e52c8", "3")),
        "gui_museum_icon_farm": options(("leaf", "#9ccc3c", "F")),
        "gui_museum_icon_mine": options(("triangle", "#505068", "M")),
        "gui_museum_icon_sea": options(("wave", "#2ab3a6", "S")),
        "gui_exp_bonus_01": options(("star", "#9ccc3c", "%")),
        "treasure_tutorial_01": options(("house", "#f08c28", "Ch")),
        "treasure_tutorial_02": options(("shield", "#3c9c4c", "Set")),
        "worker_builder_01.png": options(("house", "#8c5a32", "Bu")),
        "worker_farmer_02.png": options(("leaf", "#3c9c4c", "Fa")),
        "worker_miner_03.png": options(("rock", "#505068", "Mi")),
        "worker_sailor_04.png": options(("wave", "#3f5fc8", "Sa")),
        "worker_trader_05.png": options(("hexagon", "#e86aa8", "Tr")),
        "worker_herald_06.png": options(("shield", "#d64541", "He")),
        "worker_trader_26_fish.png": options(("drop", "#2ab3a6", "Fi")),
        # The book's lower edge, pale: the credits scroll in over it.
        "gui_book_12": ["colour=#c8b48c"],
    }
    rewrite("gui.plist", lambda n: options(gui[stem(n)]) if stem(n) in gui
            else notices.get(stem(n)) or readable.get(stem(n)) or rows.get(stem(n))
            or museum.get(stem(n)) or museum.get(n))

    # The challenge givers' heads, each its own colour.
    heads = {
        "worker_builder_01": ("shield", "#f2d03b", "Bu"), "worker_herald_06": ("shield", "#3f5fc8", "He"),
        "worker_knight_08": ("shield", "#3c9c4c", "Kn"), "worker_pirate_07": ("shield", "#d64541", "Pi"),
    }
    check("heads", heads)
    rewrite("workers.plist", lambda n: options(heads[stem(n)]) if n.endswith(".png") and stem(n) in heads else None)

    glows = {
        "UI_booster_rays_400x300": ("glow", "#ffd23c", None), "open_chest_glow_120x120": ("glow", "#ffe080", None),
        # The discovery popup's frame and rays: a blue hexagon and a cyan star, so that it is not
        # taken for the level-up popup, whose gold glow both share.
        "puzzle_appear_2_rays_320x320": ("star", "#8ee0ff", None),
        "puzzle_appear_frame_160x160": ("hexagon", "#4aa3e8", None),
        "puzzle_appear_glow_300x300": ("glow", "#ffffff", None), "puzzle_rune_glow_90x90": ("glow", "#c080ff", None),
        "mine_shine_star_60x60": ("glow", "#fff8d0", None), "map_spot_light_120x60": ("glow", "#fff0a0", None),
        "explosion_burst_150x150": ("glow", "#ff8040", None), "explosion_smoke_120x120": ("cloud", "#9a9a9a", None),
        "build_dust_90x60": ("cloud", "#c8b48c", None),
        "cloud_transition_cloud_01_800x500": ("cloud", "#f4f4f8", None),
        "cloud_transition_cloud_02_800x500": ("cloud", "#e8ecf4", None),
        "cloud_transition_cloud_03_800x500": ("cloud", "#dce4f0", None),
        "cloudsbg": (None, "#9cc8ec", None),
        # The herald in violet with his golden trumpet; his scroll pale, for the brown text on it.
        "herold_body_140x220": ("shield", "#8e52c8", "H"), "herold_trumpet_120x40": ("drop", "#f2d03b", None),
        "herold_snowman_body_150x220": ("cloud", "#dce4f0", "S"), "herold_snowman_hat_80x50": ("tower", "#505068", None),
        "herold_scroll_280x130": (None, "#f4e4b8", None),
        # The intro's skip sign: pale, for its brown text; the caption's ribbon dark, for its white text.
        "intro_skip_bg": (None, "#f8f0e0", None), "main_menu_01_309x103": (None, "#24345a", None),
        # The small ribbons that hang beside a celebrating summary's panel.
        "ribbon_01_end_60x100": ("shield", "#d64541", None),
        # The gift messenger, a blue bird carrying a pale letter.
        "messenger_bird_90x70": ("leaf", "#4aa3e8", "Ms"), "messenger_letter_40x30": ("hexagon", "#e8dcc0", "L"),
        # The friends book's hourglass: a tall pale-blue glass of two bulbs, its sand amber.
        "clepsidra_glass_80x110": ("hourglass", "#a8cce8", None),
        "clepsidra_sand_bottom_50x35": ("circle", "#d8a040", None),
        "clepsidra_sand_top_50x35": ("circle", "#d8a040", None),
    }
    for atlas in ("Animations_Puzzles.plist", "Animations_Shine.plist", "Animations_Village.plist",
                  "Animations_MainMenu.plist"):
        rewrite(atlas, lambda n: options(glows[stem(n)]) if stem(n) in glows else None)

    # Backdrops: patterned fills rather than flat colour.
    backdrops = {
        "farm_default_bg": ["pattern=grass"], "sea_puzzle_bg_01": ["pattern=water"],
        "land_background_1400x768": ["pattern=grass", "colour=#7aa85a"],
        "land_hill_01": ["shape=rock", "colour=#6a9a4a"], "land_tree_01": ["shape=tree", "colour=#3c7c3c"],
        "village_tree_01": ["shape=tree", "colour=#3c8c3c"], "village_tree_02": ["shape=tree", "colour=#7cac3c"],
        "village_bush": ["shape=cloud", "colour=#4c9c4c"], "village_well": ["shape=circle", "colour=#8a8a9a"],
        # A village's name plate on the map: pale, for its dark brown name.
        "land_village_label_01": ["colour=#e8dcc0"], "land_village_label_02": ["colour=#f4ecd8"],
    }
    # The villages on the kingdom map, each its own colour; one under way is a lighter house.
    for number, colour, light in (("01", "#d64541", "#f0a0a0"), ("02", "#3f5fc8", "#90d0f0"),
                                  ("04", "#8e52c8", "#d0a8f0"), ("05", "#f08c28", "#f8d870")):
        backdrops[f"land_village_{number}"] = ["shape=house", "colour=" + colour, "mark=V" + number[1]]
        backdrops[f"land_village_{number}_active"] = ["shape=house", "colour=" + light, "mark=V" + number[1]]
    for atlas in ("background.plist", "land_01.plist"):
        rewrite(atlas, lambda n: backdrops.get(stem(n)))
    # The land lists the castle's build markers too (leaving a village drops the village's own).
    markers = {marker: options(gui[marker]) for marker in ("map_marker_build", "map_marker_upgrade")}
    rewrite("land_01.plist", lambda n: markers.get(stem(n)) or backdrops.get(stem(n)))
    for atlas in sorted(os.listdir(ROOT)):
        if re.match(r"village_\d+\.plist$", atlas):
            number = atlas[len("village_"):-len(".plist")]
            own = dict(backdrops)
            own[f"village_{number}_bg"] = ["pattern=grass"]
            rewrite(atlas, lambda n, own=own: own.get(stem(n)))


if __name__ == "__main__":
    main()
