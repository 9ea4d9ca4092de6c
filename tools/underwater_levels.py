#!/usr/bin/env python3
"""Writes the UnderWaterKingdom levels 2 to 5 (content/scenes/underwater_level2.json ... 5), and
the first level's welcome for a newcomer (see first_level_welcome).

Each level is laid out below in numbers, one function a level: its walls, crystals and
boulders, its coins and gems, its waves of sea creatures and its scenery. What every level
shares (the game manager, the camera with its spawner, the swimmer, the heads-up display with
the in-level menu) is copied from the first level, so the whole stage keeps one look and one
feel; each level changes only its light, its rhythm and its place. The layout is checked as it
is written: every coin and gem must be reachable without touching rock, and a level that breaks
that is not written. Run it after changing a layout:  python3 tools/underwater_levels.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_kit  # noqa: E402
import scene_music  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
FIRST = json.load(open(os.path.join(CONTENT, "scenes", "underwater_level1.json")))
BAND = 9.3            # the swimmer is kept between -BAND and BAND
SWIMMER = 0.42        # its radius
COIN_CLEAR = 1.0      # a coin's centre at least this far from rock: taken without a bump
GEM_CLEAR = 1.05
TILE = 12.96          # one background picture's width


def tinted(sprite, tint, label):
    """The picture `sprite` (under sprites/) with every colour multiplied by `tint`, written
    beside it as <name>_<label>.svg: a level's light is baked into its own copies of the shared
    pictures, because a tint given to the renderer costs a pass over every pixel of the picture
    on the software renderer, and the background layers cover the whole view."""
    import re
    if not tint or all(abs(c - 1.0) < 1e-6 for c in tint[:3]):
        return sprite
    folder, name = os.path.split(sprite)
    out = os.path.join(folder, f"{os.path.splitext(name)[0]}_{label}.svg")

    def scaled(match):
        rgb = [int(match.group(1)[i:i + 2], 16) for i in (0, 2, 4)]
        return "#" + "".join(f"{min(255, round(v * t)):02x}" for v, t in zip(rgb, tint[:3]))

    source = open(os.path.join(CONTENT, "sprites", sprite)).read()
    source = re.sub(r"#([0-9a-fA-F]{6})\b", scaled, source)
    with open(os.path.join(CONTENT, "sprites", out), "w") as f:
        f.write(source)
    return out


# The first level's "Hold to dive": it shows until the first dive (swimmer/DiveHint). While it
# shows, the swimmer, left alone, rises to the roof; so no rock hangs from the roof before this x,
# and a newcomer has some seconds to read the hint before the first one comes.
OPEN_ROOF_UNTIL = 40.0
HINT = "DiveHint"


def dive_hint():
    """The hint in the HUD: a pill with the words and, above it, a hand that presses and bobs,
    in the middle of the view below the swimmer's lane."""
    fill = {"type": "RectLayout", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "Pivot": [0.5, 0.5], "Size": [0, 0],
            "Offset": [0, 0]}

    def rect(size, offset):
        return {"type": "RectLayout", "AnchorMin": [0.5, 0.5], "AnchorMax": [0.5, 0.5], "Pivot": [0.5, 0.5],
                "Size": size, "Offset": offset}

    return {"name": HINT, "components": [fill, {"type": "DiveHint", "Swimmer": "Swimmer", "Hint": "HUD/DiveHint/Show",
                                                "FadeSeconds": 0.6}],
            "children": [{"name": "Show", "components": [fill, {"type": "FadingGroup", "BlocksRaycasts": False}],
                          "children": [
                {"name": "Hand", "components": [
                    rect([120, 150], [0, 120]),
                    {"type": "Image", "RaycastTarget": False, "Sprite": "sprites/ui/hint_hand.svg"},
                    {"type": "FloatingDecoration", "Sway": [0, 14], "SwayPeriod": 1.1}]},
                {"name": "Words", "components": [
                    rect([360, 76], [0, 250]),
                    {"type": "Image", "RaycastTarget": False, "Sprite": "sprites/ui/caption_pill.svg"}],
                 "children": [{"name": "Text", "components": [
                     fill, {"type": "TextLabel", "Text": "Hold to dive", "FontSize": 40, "Bold": True,
                            "Alignment": "center", "Color": "#FFFFFF"}]}]}]}]}


def first_level_welcome(level):
    """The first level as a newcomer meets it: the dive hint in its HUD (before the in-level menu,
    whose panels cover it) and an open roof at the start. Run again, it gives the same level."""
    hud = next(e for e in level["entities"] if e.get("name") == "HUD")
    children = [c for c in hud["children"] if c.get("name") != HINT]
    menu = next(i for i, c in enumerate(children) if c.get("name") == "Menu")
    children.insert(menu, dive_hint())
    hud["children"] = children
    walls = next(e for e in level["entities"] if e.get("name") == "Walls")
    walls["children"] = [w for w in walls["children"]
                         if not (w["template"].startswith("CeilingRock") and w["position"][0] < OPEN_ROOF_UNTIL)]
    return level


def first(name):
    """A copy of what the first level holds under `name`, without what only the first level has."""
    return level_kit.shared_part(FIRST, name)


def template_points(name):
    """The template's cave shapes as lists of points: (points, closed polygon?)."""
    data = json.load(open(os.path.join(CONTENT, "templates", name + ".json")))["entity"]
    shapes = []
    for c in data["components"]:
        if c["type"] == "EdgeCollider":
            shapes.append((c["Points"], False))
        if c["type"] == "PolygonCollider":
            shapes.append((c["Points"] + c["Points"][:1], True))
    return shapes


def r3(v):
    return round(v, 3)


def segment_distance(p, a, b):
    ax, ay = p[0] - a[0], p[1] - a[1]
    bx, by = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, (ax * bx + ay * by) / max(bx * bx + by * by, 1e-9)))
    return math.hypot(ax - t * bx, ay - t * by)


class Level(level_kit.Pickups):
    """One level as it is laid out: what it holds, checked and written as a scene."""

    def __init__(self, number, length, light):
        self.number = number
        self.name = f"UnderWaterKingdomLevel{number}"
        self.length = length      # where the finish stands
        self.light = light        # the level's look: background colour and the tints of its layers
        self.walls = []           # scene entities of cave pieces
        self.shapes = []          # their shapes in world units, for the checks
        self.coins = []
        self.gems = []
        self.waves = []
        self.decor = []
        self.calm = 3.0
        self.busy = 0.7

    # --- rock ---------------------------------------------------------------------------------
    def piece(self, template, x, y, scale=1.0, flip=False, z=-6):
        """A cave piece at (x, y); `flip` mirrors it left to right."""
        sx = -scale if flip else scale
        n = sum(1 for w in self.walls if w["template"] == template) + 1
        entity = {"template": template, "name": f"{template}{n:02d}", "position": [r3(x), r3(y), z]}
        if scale != 1.0 or flip:
            entity["scale"] = [r3(sx), r3(scale), 1]
        self.walls.append(entity)
        for points, _ in template_points(template):
            self.shapes.append((template, [(x + sx * p[0], y + scale * p[1]) for p in points]))
        return (template, x, y, sx, scale)

    def ceiling(self, kind, x, y, scale=1.0, flip=False):
        return self.piece("CeilingRock" + kind, x, y, scale, flip)

    def floor(self, kind, x, y, scale=1.0, flip=False):
        return self.piece("FloorRock" + kind, x, y, scale, flip)

    def boulder(self, x, y, scale=1.0):
        return self.piece("Boulder", x, y, scale)

    def crystal(self, x, y, down=False, scale=1.6):
        """A deadly crystal growing up from a floor (or down from a ceiling when `down`)."""
        n = sum(1 for w in self.walls if w["template"] == "Crystal") + 1
        self.walls.append({"template": "Crystal", "name": f"Crystal{n:02d}", "position": [r3(x), r3(y), -6.5],
                           "scale": [scale, -scale if down else scale, 1]})
        for points, _ in template_points("Crystal"):
            self.shapes.append(("Crystal", [(x + scale * p[0], y + (-scale if down else scale) * p[1]) for p in points]))

    def crystal_on(self, piece, tip):
        """A crystal on the `tip`-th point of a piece's edge counted from its lowest (ceiling) or
        highest (floor) point: 0 is the longest fang or the tallest spire."""
        template, x, y, sx, scale = piece
        points = template_points(template)[0][0]
        ceiling = template.startswith("Ceiling")
        tips = sorted((p for p in points if abs(p[0]) < 3.9), key=lambda p: p[1] if ceiling else -p[1])
        local = [p for p in tips if all(abs(p[0] - q[0]) > 0.5 for q in tips[:tips.index(p)])][tip]
        tx, ty = x + sx * local[0], y + scale * local[1]
        self.crystal(tx, ty - 0.69 if ceiling else ty + 0.69, down=ceiling)

    # --- pickups ------------------------------------------------------------------------------
    arc = level_kit.Pickups.coin_arc

    def sine(self, x0, x1, y, amplitude, periods, n):
        for k in range(n):
            t = k / (n - 1)
            self.coin(x0 + (x1 - x0) * t, y + amplitude * math.sin(2 * math.pi * periods * t))

    # --- the rest -----------------------------------------------------------------------------
    def wave(self, start, end):
        self.waves.append((start, end))

    def deco(self, sprite, x, y, size, z=4.0, color=None, flip=False, shade="a", upside_down=False):
        """A picture of the scenery, mirrored left to right with `flip` and hung from the roof
        with `upside_down`; `color` is baked into a copy of it (`shade` tells the copies of one
        picture in one level apart)."""
        if color:
            sprite = tinted(sprite, color, f"level{self.number}{shade}")
        c = {"type": "SpriteRenderer", "Sprite": "sprites/" + sprite, "Size": [r3(size[0]), r3(size[1])]}
        if flip:
            c["FlipX"] = True
        if upside_down:
            c["FlipY"] = True
        self.decor.append({"name": f"Decor{len(self.decor) + 1:02d}", "static": True,
                           "position": [r3(x), r3(y), z], "components": [c]})

    def vent(self, x, y=-9.6):
        self.decor.append({"name": f"Vent{len(self.decor) + 1:02d}", "position": [r3(x), r3(y), 4.5],
                           "components": [{"type": "ParticleEffect", "Effect": "effects/bubbles.json"}]})

    # --- checks -------------------------------------------------------------------------------
    def clearance(self, p):
        """The distance from p to the nearest rock or crystal, and what it is."""
        best = (float("inf"), "")
        for name, points in self.shapes:
            for a, b in zip(points, points[1:]):
                d = segment_distance(p, a, b)
                if d < best[0]:
                    best = (d, name)
        return best

    def check(self):
        problems = level_kit.Problems(self.name)
        for kind, spots, clear in (("coin", self.coins, COIN_CLEAR), ("gem", self.gems, GEM_CLEAR)):
            for p in spots:
                piece = f"{kind} at {p}"
                d, name = self.clearance(p)
                problems.require(d >= clear, piece, f"{d:.2f} from {name}, nearer than {clear}")
                problems.require(abs(p[1]) <= BAND, piece, f"outside the swimmer's band of +-{BAND}")
                problems.require(0 < p[0] < self.length, piece, f"outside the level (0 to {self.length:g})")
        for w in self.walls:
            if w["template"] == "Crystal":
                problems.require(abs(w["position"][1]) < 9.5, w["name"], "out of sight above or below the view")
        problems.require(len(self.gems) == 3, "gems", f"{len(self.gems)} of them, where a level has 3")
        problems.require(50 <= len(self.coins) <= 80, "coins", f"{len(self.coins)} of them, not 50 to 80")
        problems.raise_if_any()

    # --- the scene ------------------------------------------------------------------------------
    def scene(self):
        light = self.light
        manager = first("GameManager")
        manager["components"][0]["LevelNameGemSave"] = self.name + "Gems"

        camera = first("Main Camera")
        camera["components"][0]["Background"] = light["background"]
        far = next(c for c in camera["children"] if c["name"] == "FarWater")
        far["components"][0]["Sprite"] = "sprites/" + tinted("backgrounds/" + light.get("far", "water_far.svg"),
                                                             light["far_tint"], f"level{self.number}")
        spawner = next(c for c in camera["children"] if c["name"] == "Spawner")
        spawner["components"][0]["secToSpawn"] = self.calm

        swimmer = first("Swimmer")
        script = next(c for c in swimmer["components"] if c["type"] == "PlayerScript")
        script["WaweOffSeconds"] = self.calm
        script["WaweOnSeconds"] = self.busy

        entities = [manager, {"name": "LastStage", "components": [{"type": "LastStage", "Stage": 0}]}, camera, swimmer,
                    first("DeathEffect"), first("WaveSound")]
        for k, (start, end) in enumerate(self.waves, 1):
            for name, tag, x in ((f"WaveStart{k}", "WaweOn", start), (f"WaveEnd{k}", "WaweOff", end)):
                entities.append({"name": name, "tag": tag, "static": True, "position": [x, 0, 0],
                                 "components": [{"type": "BoxCollider", "IsTrigger": True, "Size": [0.4, 24]}]})

        scenery = []
        for prefix, sprite, z, start, tint in (("Mid", light.get("mid", "water_mid.svg"), 20, 0.0, light["mid_tint"]),
                                               ("Near", light.get("near", "water_near.svg"), 10, -TILE / 2,
                                                light["near_tint"])):
            x, k = start, 0
            picture = "sprites/" + tinted("backgrounds/" + sprite, tint, f"level{self.number}")
            while x < self.length + 2 * TILE:
                scenery.append({"name": f"{prefix}{k:02d}", "static": True, "position": [r3(x), 0.8, z],
                                "components": [{"type": "SpriteRenderer", "Sprite": picture, "Size": [TILE, 21.6]}]})
                x += TILE
                k += 1
        entities.append({"name": "Scenery", "static": True, "children": scenery + self.decor})
        entities.append({"name": "Walls", "static": True, "children": self.walls})
        entities.append({"name": "Trinkets", "static": True, "children": [
            {"template": "Trinket", "name": f"Trinket{k:02d}", "position": [x, y, -7]}
            for k, (x, y) in enumerate(sorted(self.coins), 1)]})
        entities.append({"name": "Gems", "static": True, "children": [
            {"template": "Gem", "name": f"Gem{k}", "position": [x, y, -7]} for k, (x, y) in enumerate(self.gems, 1)]})
        finish = first("Finish")
        finish["position"][0] = self.length
        entities.append(finish)

        hud = first("HUD")
        menu = next(c for c in hud["components"] if c["type"] == "InGameMenu")
        menu["nextStageFirstLevelString"] = "Stage1Outro"
        if self.number == 5:
            # The last level of the stage: the finish panel's way on is the next stage.
            next(c for c in hud["children"] if c.get("name") == "Menu")["template"] = "InGameMenuStageEnd"
            menu["NextLevel"] = None
            menu["nextStageButton"] = "HUD/Menu/FinishPanel/Card/NextStage"
        entities.append(hud)
        entities.append({"template": "ScreenshotToast"})
        entities.append(scene_music.music_entity("underwater"))
        return {"format": 1, "entities": entities}

    def write(self):
        self.check()
        written = level_kit.write_content(f"scenes/underwater_level{self.number}.json", self.scene())
        print(f"wrote {written}: {len(self.coins)} coins, "
              f"{sum(1 for w in self.walls if w['template'] != 'Crystal')} rocks, "
              f"{sum(1 for w in self.walls if w['template'] == 'Crystal')} crystals")


def seabed(level, x0, x1, step, pieces, seed, tint=None):
    """Kelp, coral and stones along the bed from x0 to x1, one every `step` or so, in a fixed but
    uneven order; a bubble vent now and then."""
    import random
    rng = random.Random(seed)
    x = x0
    k = 0
    while x < x1:
        sprite, size, y = pieces[rng.randrange(len(pieces))]
        level.deco(sprite, x + rng.uniform(-1, 1), y, size, color=tint, flip=rng.random() < 0.5)
        if k % 5 == 3:
            level.vent(x + 2)
        x += step * rng.uniform(0.7, 1.3)
        k += 1


KELP = ("decor/kelp_1.svg", (1.5, 4.8), -7.7)
KELP_SHORT = ("decor/kelp_2.svg", (1.5, 3), -8.6)
FAN = ("decor/coral_1.svg", (2, 2), -9.1)
CORAL = ("decor/coral_2.svg", (2, 1.86), -9.17)
STONE = ("decor/rock_1.svg", (2.4, 1.5), -9.35)


# --- Level 2: the kelp forest ------------------------------------------------------------------
# Morning light through tall kelp. Boulders adrift come in: over or under, and the gems lie on
# the braver side of them.
def level2():
    L = Level(2, 262, {"background": "#06344a", "far_tint": [0.8, 1.0, 0.88], "mid_tint": [0.78, 1.0, 0.86],
                       "near_tint": [0.85, 1.0, 0.84]})
    L.calm, L.busy = 2.8, 0.65
    L.row(5, 15, 0.0, 5)
    L.boulder(25, 0.5)
    L.arc(25, 2.0, 2.2, 5, 5)
    L.ceiling("A", 38, 7.0)
    L.row(35, 41, 1.6, 4)
    L.floor("B", 47, -7.0)
    L.arc(47, -1.5, 1.8, 3, 4)
    L.boulder(56, -4.6)
    L.boulder(64, 4.2)
    L.gem(56, -8.2)                       # under the low boulder, by the bed
    L.line(59, -6.0, 62.5, -0.5, 2)
    L.line(64, -0.8, 70, -0.5, 3)
    L.wave(74, 106)
    L.sine(78, 102, 0.5, 4.5, 1.5, 8)
    L.ceiling("C", 114, 7.6)              # one long fang to pass under
    L.arc(114, 1.2, -2.2, 3.5, 5)
    L.floor("C", 124, -7.4)               # twin spires, a dip between them
    L.arc(124, -1.6, 1.6, 3.5, 5)
    L.ceiling("A", 136, 7.8, 0.9)
    L.boulder(136, -0.6)
    L.line(129, 0.4, 133, 2.9, 3)         # the brave way: between the boulder and the fangs
    L.gem(136, 3.0)
    L.line(139, 2.6, 143, 1.6, 3)
    L.ceiling("B", 150, 7.0)
    L.floor("A", 158, -7.0)
    L.line(149, 2.0, 160, 2.0, 4)
    L.crystal_on(L.floor("B", 170, -7.0), 0)
    L.arc(170, 0.0, 1.8, 3.5, 5)
    L.crystal_on(L.ceiling("A", 181, 6.8, 1.1), 1)
    L.row(178, 184, -0.4, 4)
    L.wave(190, 224)
    L.boulder(199, -2.5)
    L.boulder(213, 3.0)
    L.arc(199, 0.5, 2.6, 4, 5)            # over the low boulder, under the high one
    L.arc(213, 0.0, -2.8, 4, 5)
    L.ceiling("C", 233, 7.6)
    L.floor("C", 241, -7.6)
    L.line(229, 0.6, 236, -0.6, 3)
    L.gem(247, 8.4)                       # high over the last spires
    L.line(243, 4.0, 246, 7.0, 3)
    L.line(249, 5.5, 256, 1.0, 4)
    for k in range(22):
        x = 3 + 12 * k
        L.deco("decor/kelp_tall.svg", x, -4.6, (1.8, 10.8), z=12, color=[0.55, 0.75, 0.75], flip=k % 2 == 0)
        L.deco("decor/kelp_tall.svg", x + 6.5, -5.6, (1.4, 8.4), z=14, color=[0.4, 0.6, 0.65], shade="b")
    seabed(L, 2, 258, 5.5, [KELP, KELP, KELP_SHORT, FAN, CORAL, STONE], 2)
    return L


# --- Level 3: the ship graveyard ---------------------------------------------------------------
# Green, murky water over old wrecks. Walls come in pairs now, a ceiling over a floor, and the
# way between them climbs and falls; the first crystals grow in a garden of spires.
def level3():
    L = Level(3, 284, {"background": "#082f3a", "far_tint": [0.72, 0.95, 0.8], "mid_tint": [0.7, 0.92, 0.78],
                       "near_tint": [0.74, 0.9, 0.76]})
    L.calm, L.busy = 2.6, 0.6
    L.row(6, 14, 0.0, 4)
    L.floor("A", 24, -7.0)
    L.ceiling("B", 31, 7.0)
    L.line(19, 0.5, 28, -0.8, 4)
    # the first corridor: down, up, down
    for x, up in ((42, False), (51, True), (60, False)):
        if up:
            L.ceiling("B", x, 8.4, 1.3)
            L.floor("A", x + 0.4, -6.1, 1.3)
        else:
            L.ceiling("A", x, 5.9, 1.3)
            L.floor("B", x + 0.4, -8.2, 1.3)
    L.sine(37, 64, -0.4, 1.3, 1.5, 9)
    L.line(66, 0.5, 70, 5.5, 3)           # up out of the corridor to the roof of the water
    L.gem(73, 8.0)
    L.line(76, 5.5, 79, 1.5, 2)
    L.wave(80, 106)
    L.deco("decor/ship.svg", 90, -6.9, (12.8, 6.4), z=9, color=[0.75, 0.9, 0.82])
    L.boulder(100, 3.5)
    L.sine(84, 108, -0.5, 3.0, 1.25, 7)
    # the crystal garden
    L.crystal_on(L.floor("B", 122, -7.0), 0)
    L.arc(121, -0.8, 1.4, 2.5, 3)
    L.line(124.5, -3.6, 126.5, -6.2, 2)
    L.gem(128.8, -8.2)                    # down behind the first crystal, and up in time
    L.ceiling("C", 130, 7.6)
    L.line(131.5, -5.0, 134, -2.0, 2)
    L.crystal_on(L.floor("C", 139, -7.6), 0)
    L.arc(139, -1.0, 1.6, 3.5, 4)
    L.crystal_on(L.ceiling("A", 149, 6.8, 1.1), 0)
    L.row(147, 151, 0.2, 3)
    L.boulder(158, 0.5)
    L.floor("A", 159, -7.2)
    L.arc(158, 2.2, 2.0, 3.5, 5)
    L.wave(168, 200)
    L.deco("decor/ship.svg", 184, -7.1, (12.8, 6.4), z=11, color=[0.55, 0.75, 0.7], flip=True, shade="b")
    L.boulder(176, 2.8)
    L.boulder(191, -3.0)
    L.arc(176, -0.4, -2.4, 4, 4)
    L.arc(191, 0.2, 2.4, 4, 4)
    # the second corridor, closer
    L.ceiling("A", 212, 6.2, 1.45)
    L.floor("B", 212.4, -8.4, 1.45)
    L.ceiling("B", 221, 8.6, 1.45)
    L.floor("A", 221.4, -5.9, 1.45)
    L.ceiling("C", 230, 8.8, 1.2)
    L.floor("C", 230.4, -8.6, 1.2)
    L.ceiling("A", 239, 6.2, 1.45)
    L.floor("B", 239.4, -8.4, 1.45)
    L.line(206, -0.6, 209, -1.4, 2)
    L.line(212, -1.4, 217, 1.0, 3)
    L.line(221, 1.2, 226, 0.0, 3)
    L.line(230, -0.2, 236, -1.4, 3)
    L.row(239, 243, -1.4, 2)
    L.crystal_on(L.ceiling("B", 254, 5.9, 1.2), 0)
    L.gem(254, -8.3)                      # low under the last crystal
    L.line(247, -3.0, 251, -7.0, 3)
    L.line(258, -6.0, 264, -1.0, 3)
    L.floor("B", 268, -7.4, 0.9)
    L.arc(268, -1.0, 1.6, 3, 3)
    L.row(274, 278, 0.5, 2)
    for k in range(12):
        L.deco("decor/kelp_tall.svg", 8 + 24 * k, -5.2, (1.5, 9.0), z=14, color=[0.35, 0.5, 0.45])
    L.deco("decor/ship.svg", 36, -7.8, (9.6, 4.8), z=13, color=[0.45, 0.6, 0.58], shade="c")
    L.deco("decor/ship.svg", 250, -7.8, (9.6, 4.8), z=13, color=[0.45, 0.6, 0.58], flip=True, shade="c")
    seabed(L, 2, 280, 6.0, [KELP_SHORT, KELP, STONE, STONE, FAN, CORAL], 3, tint=[0.85, 0.95, 0.85])
    return L


# --- Level 4: the coral arches -------------------------------------------------------------------
# Warm evening light over the coral. Long tunnels, a boulder inside one, a wave inside another,
# and a field of boulders in the open between them.
def level4():
    L = Level(4, 302, {"background": "#1c2552", "far_tint": [1.0, 0.8, 0.92], "mid_tint": [1.0, 0.82, 0.9],
                       "near_tint": [1.0, 0.86, 0.86]})
    L.calm, L.busy = 2.4, 0.55
    L.row(5, 15, 0.0, 5)
    # the first tunnel: wide, with a boulder in it
    for k, x in enumerate((24, 32, 40, 48, 56)):
        L.ceiling("AB"[k % 2], x, 7.4, 1.1, flip=k == 2)
        L.floor("BA"[k % 2], x + 4, -7.4, 1.1)
    L.boulder(40, 0.0, 0.9)
    L.line(19, 0.0, 26, 0.6, 3)
    L.line(30, 1.0, 36, 2.6, 3)
    L.gem(40, 2.7)                        # over the boulder, under the fangs
    L.line(44, 2.4, 50, 0.6, 3)
    L.row(53, 60, 0.3, 3)
    L.wave(68, 104)
    L.deco("decor/coral_arch.svg", 78, -5.4, (9.6, 7.2), z=9, color=[0.9, 0.8, 0.9])
    L.deco("decor/coral_arch.svg", 100, -6.4, (7.2, 5.4), z=12, color=[0.6, 0.55, 0.7], flip=True, shade="b")
    L.boulder(84, 3.0)
    L.boulder(96, -3.4)
    L.arc(84, 0.0, -2.6, 4, 4)
    L.arc(96, -0.2, 2.6, 4, 4)
    # the second tunnel: close, rising and falling, with a wave coming through it
    mids = (-1.5, 0.5, 2.0, 0.5, -1.0, -2.0, -0.5)
    for k, mid in enumerate(mids):
        x = 114 + 8.5 * k
        top = L.ceiling("ABC"[k % 3], x, mid + 5.6 + (1.6 if k % 3 == 2 else 0), 1.35)
        L.floor("BAC"[k % 3], x + 0.4, mid - 5.7 - (1.3 if k % 3 == 2 else 0), 1.35)
        if k == 4:
            L.crystal_on(top, 0)
        L.line(x - 1.0, mid, x + 1.0, mid, 2)
    L.row(172, 176, -0.5, 2)
    L.wave(176, 208)
    # the boulder field
    for x, y in ((182, -2.5), (189, 3.5), (195, -4.5), (202, 1.5), (209, -3.0)):
        L.boulder(x, y)
    L.line(179, 0.6, 185.5, 0.6, 3)
    L.gem(192, -0.6)                      # the narrow way between the field's middle rocks
    L.line(197, 0.0, 199, -1.0, 2)
    L.line(205, -1.5, 212, 1.0, 3)
    # the third tunnel, with crystals
    for k, (mid, crystal) in enumerate(((0.5, None), (2.0, "up"), (0.0, "down"), (-2.0, "up"), (-0.5, None))):
        x = 222 + 8.5 * k
        top = L.ceiling("AB"[k % 2], x, mid + 5.6, 1.3)
        bottom = L.floor("BA"[k % 2], x + 0.4, mid - 5.6, 1.3)
        if crystal == "down":
            L.crystal_on(top, 0)
        if crystal == "up":
            L.crystal_on(bottom, 0)
        L.line(x - 1.0, mid - (0.8 if crystal == "down" else 0), x + 1.0, mid + (0.8 if crystal == "up" else 0), 2)
    L.ceiling("C", 268, 7.8)
    L.gem(268, -7.8)                      # at the bed under the last long fang
    L.line(262, -2.0, 265, -6.0, 2)
    L.line(271, -6.0, 276, -1.0, 3)
    L.floor("C", 284, -7.6)
    L.arc(284, -1.6, 1.8, 3.5, 4)
    L.row(291, 297, 0.3, 3)
    for k in range(14):
        L.deco("decor/coral_arch.svg", 10 + 21.5 * k, -6.6, (6.4, 4.8), z=15, color=[0.45, 0.4, 0.58], shade="c")
    seabed(L, 2, 298, 5.0, [CORAL, FAN, CORAL, FAN, KELP_SHORT, STONE], 4)
    return L


# --- Level 5: the glowing cave -------------------------------------------------------------------
# Into the dark under the kingdom: rock above and below almost all the way, lit only by glowing
# anemones; crystals on many points, three waves, and a last narrow run to the light.
def level5():
    L = Level(5, 322, {"background": "#050b1e", "far_tint": [0.35, 0.42, 0.6], "mid": "cave_mid.svg",
                       "mid_tint": [0.9, 0.95, 1.0], "near_tint": [0.32, 0.4, 0.55]})
    L.calm, L.busy = 2.2, 0.5

    def tunnel(x0, mids, scale, half, crystals=(), kinds=("AB", "BA")):
        """Rock above and below, one pair every 8.5 along, the way between at each `mid`; a coin
        on either side of each pair's middle. `crystals` maps a pair's number to "up" (on the
        floor's spire) or "down" (on the ceiling's fang)."""
        for k, mid in enumerate(mids):
            x = x0 + 8.5 * k
            up, down = kinds[0][k % len(kinds[0])], kinds[1][k % len(kinds[1])]
            # the long fang and the tall spires reach further: those pieces sit further out
            top = L.ceiling(up, x, mid + half + (1.9 * scale if up == "C" else 0), scale)
            bottom = L.floor(down, x + 0.4, mid - half - (1.6 * scale if down == "C" else 0), scale)
            crystal = dict(crystals).get(k)
            if crystal == "down":
                L.crystal_on(top, 0)
            if crystal == "up":
                L.crystal_on(bottom, 0)
            L.line(x - 1.0, mid - (0.8 if crystal == "down" else 0), x + 1.0, mid + (0.8 if crystal == "up" else 0), 2)

    L.row(4, 12, 0.0, 4)
    # the way in: a winding tunnel, a wave coming down it
    tunnel(20, (0.0, 1.5, 3.0, 1.5, 0.0, -2.0, -3.0, -1.5), 1.3, 5.7, {2: "down", 5: "up"})
    L.wave(44, 72)
    # the first hall: high rock, two boulders, a gem over the upper one
    L.ceiling("A", 88, 10.6)
    L.floor("B", 90, -10.6)
    L.ceiling("B", 104, 10.6)
    L.floor("A", 106, -10.6)
    L.boulder(94, 4.2)
    L.boulder(103, -4.0)
    L.line(84, 0.0, 90, 2.5, 3)
    L.gem(94, 7.9)                        # over the upper boulder, under the roof
    L.line(97.5, 2.0, 100, 0.5, 2)
    L.arc(103, -0.2, 1.6, 3, 3)
    # the second tunnel, with crystals and the second wave in it
    tunnel(116, (-1.0, 1.0, 3.0, 1.0, -1.0, -3.0, -1.0), 1.3, 5.8, {1: "up", 3: "down", 5: "up"},
           kinds=("ACB", "BCA"))
    L.wave(128, 160)
    # the crystal hall: crystals from above and below, and a gem between two of them
    L.ceiling("C", 182, 9.2)
    L.floor("C", 182.4, -9.4)
    L.crystal_on(L.ceiling("A", 194, 7.0), 1)
    L.crystal_on(L.floor("A", 194.4, -7.0), 1)
    L.ceiling("B", 206, 10.4)
    L.floor("B", 206, -10.4)
    L.row(174, 178, 0.0, 3)
    L.line(181, 0.8, 185, -0.5, 2)
    L.line(189, -0.5, 192, 0.0, 2)
    L.gem(194.2, 0.0)                     # between the two crystals, straight through
    L.line(197, 0.0, 202, 1.0, 3)
    # the narrow run, the third wave in it
    tunnel(216, (0.0, 2.0, 0.0, -2.0, 0.0, 2.0, 0.5, -1.5), 1.4, 5.7, {1: "down", 3: "up", 6: "down"})
    L.wave(234, 266)
    # out into the light, a last gem at the bed under a crystal
    L.crystal_on(L.ceiling("C", 290, 7.2), 0)
    L.floor("B", 282, -7.8, 0.9)
    L.floor("A", 298, -7.8, 0.9)
    L.line(281, -0.5, 286, -4.5, 3)
    L.gem(290, -7.9)
    L.line(294, -4.5, 302, 0.5, 4)
    L.arc(311, 0.5, 1.5, 4, 4)
    for x, y, z, size in ((86, -8.6, 8, 2.2), (99, -9.0, 8, 1.6), (108, 7.8, 8, 1.8), (176, -8.8, 8, 2.0),
                          (188, -8.2, 8, 1.6), (201, -8.7, 8, 2.2), (304, -8.8, 8, 2.0), (312, -9.0, 8, 1.6),
                          (8, -8.8, 8, 1.8)):
        L.deco("decor/glow_anemone.svg", x, y, (size, size * 0.875), z=z, upside_down=y > 0)
    for x in (10, 92, 186, 306):
        L.vent(x)
    return L


LEVELS = [level2, level3, level4, level5]


def main():
    written = level_kit.write_content("scenes/underwater_level1.json", first_level_welcome(FIRST))
    print(f"wrote {written}: the dive hint, an open roof to x "
          f"{OPEN_ROOF_UNTIL:g}")
    for make in LEVELS:
        make().write()


if __name__ == "__main__":
    main()
