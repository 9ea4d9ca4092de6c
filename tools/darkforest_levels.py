#!/usr/bin/env python3
"""Writes the DarkForest levels 1 to 5 (content/scenes/darkforest_level1.json ... 5) and the
stage's templates (content/templates/darkforest/).

The stage is land play at night: the runner on roots and branches, past bramble thorns, standing
stones and low canopies of thorns, old circus crates, bogles (the wood's night creatures) and lost
carnies with powder kegs, and in some levels a black swamp crossed as the swimmer among gators and
glow eels. Each level is laid out below in numbers, one function a level. What every land level
shares (the game manager, the runner with its catcher, the swimmer of the ponds, the camera with
its spawner and the heads-up display with the in-level menu) is copied from the first land level,
so the runner plays and looks the same everywhere; this stage changes only the look of the world
and the creatures. The stage's templates keep the shapes of the shared ones (a bramble hurts where
the forest's thorns hurt) with the stage's own pictures.

Run it after changing a layout or a picture:  python3 tools/darkforest_levels.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_kit  # noqa: E402
import scene_music  # noqa: E402
import power_ups  # noqa: E402
from underwater_levels import tinted  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
LAND = json.load(open(os.path.join(CONTENT, "scenes", "sunnyforest_level1.json")))
ART = "darkforest/"          # the stage's pictures, under sprites/
GT = -6.0                    # ground top
SURF = -6.8                  # a swamp's surface
FLOOR = -22.0                # a swamp's bed
TILE = 12.0                  # one background picture's width
RUN = 7.0                    # the runner's speed in units per second of game time
# Creatures come in between these heights: their backs under the surface, their bellies over the
# stakes and stones on the bed.
CREATURES_TOP, CREATURES_BOTTOM = -8.4, -13.0
NIGHT = "#140c2a"


def r2(v):
    return round(v, 2)


shared = level_kit.shared_parts_finder(LAND)


def load_template(name):
    return json.load(open(os.path.join(CONTENT, "templates", name + ".json")))


def child(entity, name):
    return next(c for c in entity.get("children", []) if c.get("name") == name)


def component(entity, kind):
    return next(c for c in entity.get("components", []) if c.get("type") == kind)


def sprite(path, size, order=0, **settings):
    c = {"type": "SpriteRenderer", "Sprite": path, "Size": size}
    if order:
        c["Order"] = order
    c.update(settings)
    return c


# --- the stage's templates: the shared shapes with the night's pictures -----------------------

def restyled(base, name, sprite_path, look=None):
    """The template `base` under templates/darkforest/`name`, its picture (on the root, or on the
    child `look`) replaced by `sprite_path` under sprites/."""
    data = load_template(base)
    entity = data["entity"]
    entity["name"] = name
    holder = child(entity, look) if look else entity
    component(holder, "SpriteRenderer")["Sprite"] = "sprites/" + ART + sprite_path
    return data


def stakes_template():
    # Three sharpened branches: a slim trigger on each, inside the picture's points, so a swimmer
    # that shaves past the drawn wood lives.
    return {"format": 1, "entity": {
        "name": "Stakes", "tag": "Cave", "static": True,
        "components": [
            sprite("sprites/" + ART + "stakes.svg", [1.2, 1.2], 1),
            {"type": "PolygonCollider", "IsTrigger": True,
             "Points": [[-0.08, -0.6], [-0.05, 0.28], [0, 0.5], [0.05, 0.28], [0.08, -0.6]]},
            {"type": "PolygonCollider", "IsTrigger": True,
             "Points": [[-0.42, -0.6], [-0.44, 0.24], [-0.28, 0.02], [-0.28, -0.6]]},
            {"type": "PolygonCollider", "IsTrigger": True,
             "Points": [[0.29, -0.6], [0.29, 0.02], [0.46, 0.2], [0.42, -0.6]]}]}}


TEMPLATES = {
    "Thorns": lambda: restyled("Thorns", "Thorns", "thorns.svg"),
    "Rock": lambda: restyled("Rock", "Rock", "rock.svg"),
    "Canopy": lambda: restyled("Stalactites", "Canopy", "canopy.svg"),
    "Branch": lambda: restyled("Plank", "Branch", "branch.svg", look="Look"),
    "Crate": lambda: restyled("Crate", "Crate", "crate.svg"),
    "Gator": lambda: restyled("Shark", "Gator", "gator.svg", look="Look"),
    "BogCroc": lambda: restyled("SharkBB", "BogCroc", "gator_bb.svg", look="Look"),
    "Eel": lambda: restyled("Barracuda", "Eel", "eel.svg", look="Look"),
    "Bogle": lambda: restyled("Carnie", "Bogle", "bogle.svg", look="Look"),
    "LostCarnie": lambda: restyled("CarnieBomber", "LostCarnie", "lantern_carnie.svg", look="Look"),
    "Stakes": stakes_template,
}


def write_templates():
    for name, make in TEMPLATES.items():
        level_kit.write_content(f"templates/darkforest/{name}.json", make())


# --- a level --------------------------------------------------------------------------------

class Level(level_kit.Pickups):
    """One DarkForest level: the ground with its swamps, what stands on it, and the pickups."""

    def __init__(self, number, end, light=None, spawn_every=2.2):
        self.number = number
        self.name = f"DarkForestLevel{number}"
        self.end = end                      # the finish's x
        self.light = light or {}            # per-level tints (rgb factors) of the three background layers
        self.spawn_every = spawn_every      # the swamp spawner's longest wait
        self.pools = []                     # (bank x, exit x) of each swamp
        self.hazards, self.platforms, self.boxes, self.carnies = [], [], [], []
        self.coins, self.gems, self.decor = [], [], []

    # What stands in the way.
    def thorns(self, x):
        self.hazards.append(("Thorns", [x, GT + 0.5, 1], 1.0))

    def rock(self, x, scale=1.0, y=None):
        self.hazards.append(("Rock", [x, r2((GT if y is None else y) + 0.9 * scale), 1], scale))

    def standing_stone(self, x):
        """A stone twice the runner's height: one jump meets its face, the air jump clears it."""
        self.rock(x, 2.4)
        self.arc(x, height=4.8, half=3.2)

    def canopy(self, x, y=1.2):
        """A low canopy of thorns; at the default height a single jump clears what stands under
        it and an air jump runs into the thorns."""
        self.hazards.append(("Canopy", [x, y, 1], 1.0))
        self.decor.append(("canopy_boughs.svg", [x, r2(y + 6.9), 1.2], [6, 10]))

    def stakes(self, x, scale=1.6, y=FLOOR):
        self.hazards.append(("Stakes", [x, r2(y + 0.6 * scale), -6], scale))

    def bed_rock(self, x, scale=2.5):
        self.hazards.append(("Rock", [x, r2(FLOOR + 0.9 * scale), -6], scale))

    def branch(self, x, top):
        # The entity sits 0.4 above the top: a runner coming at it from the side below that
        # passes through instead of being held up against its end.
        self.platforms.append([x, r2(top + 0.4), 1])

    def crate(self, x, level=0):
        self.boxes.append([x, r2(GT + 0.6 + 1.2 * level), 1])

    def bogle(self, x, starts_at=None, speed=-3.5, bomber=False, stop_on_rock=False):
        """A bogle (or with `bomber` a lost carnie with a keg) at x, waiting until the runner
        reaches `starts_at` (at once when None), then running at `speed`."""
        wait = 0.0 if starts_at is None else max(0.0, (starts_at - 2.0) / RUN)
        self.carnies.append((x, wait, speed, bomber, stop_on_rock))

    # What there is to take.
    digits = 2

    def arc(self, cx, y0=GT + 1.2, height=2.4, half=3.0, n=5):
        self.coin_arc(cx, y0, height, half, n)

    # What there is to see.
    def mushrooms(self, x, scale=1.0, y=GT):
        self.decor.append(("mushrooms.svg", [r2(x), r2(y + 0.4 * scale - 0.05), 1.8], [r2(1.2 * scale), r2(0.8 * scale)]))

    def eyes(self, x, y):
        self.decor.append(("eyes.svg", [r2(x), r2(y), 9], [0.9, 0.4]))

    def swamp(self, bank, exit_x):
        """A swamp from the bank at `bank` (where the ground ends and the runner drops in) to the
        exit gate at `exit_x`, with the ramp up to the far bank ending 6 further on."""
        self.pools.append((bank, exit_x))

    # --- the scene ----------------------------------------------------------------------------
    def picture(self, layer, sprite_name):
        tint = self.light.get(layer)
        return "sprites/" + tinted(ART + sprite_name, tint, f"level{self.number}") if tint else \
            "sprites/" + ART + sprite_name

    def camera(self):
        camera = shared("Main Camera")
        component(camera, "Camera")["Background"] = NIGHT
        component(child(camera, "Sky"), "SpriteRenderer")["Sprite"] = self.picture("far", "sky_far.svg")
        spawner = child(camera, "Spawner")
        script = component(spawner, "ObjectManagerScript")
        script.update({"BarracudaPrefab": "darkforest/Eel", "SharkPrefabBB": "darkforest/BogCroc",
                       "SharkPrefab": "darkforest/Gator", "secToSpawn": self.spawn_every})
        if not self.pools:
            camera["children"] = [c for c in camera["children"] if c["name"] != "Spawner"]
        return camera, spawner["position"][0]

    def ground_and_swamps(self, spawn_ahead):
        physics, entities, tiles = [], [], []
        left = -12.0
        for k, (bank, exit_x) in enumerate(self.pools, 1):
            physics.append(ground_box(f"Ground{k}", left, bank, GT))
            tiles += ground_tiles(f"Ground{k}_", left, bank, GT)
            physics.append(ground_box(f"SwampBed{k}", bank, exit_x - 12, FLOOR))
            tiles += ground_tiles(f"SwampBed{k}_", bank, exit_x - 12, FLOOR, z=-6)
            # the ramp out of the water: from the bed's end up to the far bank
            physics.append({"name": f"Ramp{k}", "static": True, "position": [exit_x, -9.5, 0], "components": [
                {"type": "PolygonCollider",
                 "Points": [[-12, FLOOR + 9.5], [0, 0], [6, 3.5], [6, -24], [-12, -24]]}]})
            # the water's skin: swimmers are held under it, what falls in goes through
            physics.append({"name": f"SurfaceLid{k}", "static": True, "position": [r2((bank + exit_x - 1.2) / 2), SURF, 0],
                            "components": [{"type": "BoxCollider", "Size": [r2(exit_x - 1.2 - bank), 0.4], "OneWay": [0, -1]}]})
            tiles += swamp_tiles(k, bank, exit_x)
            entities += swamp_gates(k, bank, exit_x, spawn_ahead, self.spawn_every)
            left = exit_x + 6
        physics.append(ground_box("GroundEnd", left, self.end + 20, GT))
        tiles += ground_tiles("GroundEnd_", left, self.end + 20, GT)
        return [{"name": "Ground", "static": True, "children": physics}] + entities, tiles

    def scenery(self, tiles):
        scenery = list(tiles)
        # Two pictures a layer taking turns, so the wood does not repeat every screen. The pines
        # stand in the middle layer; the near one holds only narrow trunks and stumps above the
        # fog, since every row of a picture with something in it is blended over the view.
        mid = [self.picture("mid", "pines_mid.svg"), self.picture("mid", "pines_mid_b.svg")]
        near = [self.picture("near", "trees_near.svg"), self.picture("near", "trees_near_b.svg")]
        x, k = -12.0, 0
        while x < self.end + 14:
            scenery.append({"name": f"Pines{k:02d}", "static": True, "position": [x + 6, 0, 20],
                            "components": [sprite(mid[k % 2], [TILE, 20])]})
            scenery.append({"name": f"Trees{k:02d}", "static": True, "position": [x + 2, 0, 10],
                            "components": [sprite(near[k % 2], [TILE, 20])]})
            x += TILE
            k += 1
        for k, (picture, at, size) in enumerate(self.decor):
            scenery.append({"name": f"Decor{k:02d}", "static": True, "position": at,
                            "components": [sprite("sprites/" + ART + picture, size)]})
        return {"name": "Scenery", "static": True, "children": scenery}

    def carnie_entities(self):
        out = []
        for k, (x, wait, speed, bomber, stop_on_rock) in enumerate(sorted(self.carnies), 1):
            t = load_template("darkforest/" + ("LostCarnie" if bomber else "Bogle"))["entity"]
            t["name"] = f"{'LostCarnie' if bomber else 'Bogle'}{k:02d}"
            t["position"] = [x, GT + 0.63, 0]
            script = component(t, "EnemyScriptCarnie")
            script["WaitForRun"] = round(wait, 2)
            script["VelocityX"] = speed
            if stop_on_rock:
                t["components"].append({"type": "KillMeOnCave"})
            out.append(t)
        return out

    def scene(self):
        manager = shared("GameManager")
        component(manager, "GameManager")["LevelNameGemSave"] = self.name + "Gems"
        camera, spawn_ahead = self.camera()
        entities = [manager, {"name": "LastStage", "components": [{"type": "LastStage", "Stage": 3}]}, camera,
                    shared("Runner"), shared("Catcher"), shared("RunnerCrash")]
        if self.pools:
            swimmer = shared("Swimmer")
            swimmer["position"][0] = self.pools[0][0] + 2
            entities += [swimmer, shared("DeathEffect")]
        ground, tiles = self.ground_and_swamps(spawn_ahead)
        entities += ground
        entities.append(self.scenery(tiles))
        hazards = []
        for k, (template, at, scale) in enumerate(self.hazards, 1):
            h = {"template": "darkforest/" + template, "name": f"{template}{k:02d}", "position": at}
            if scale != 1.0:
                h["scale"] = [scale, scale, 1]
            hazards.append(h)
        entities.append({"name": "Hazards", "static": True, "children": hazards})
        entities.append({"name": "Platforms", "children": [
            {"template": "darkforest/Branch", "name": f"Branch{k:02d}", "position": p}
            for k, p in enumerate(self.platforms, 1)]})
        entities.append({"name": "Boxes", "children": [
            {"template": "darkforest/Crate", "name": f"Crate{k:02d}", "position": p} for k, p in enumerate(self.boxes, 1)]})
        entities += self.carnie_entities()
        under_water = lambda y: -7 if y < SURF else 1  # noqa: E731 (pickups in a swamp draw over its banks)
        entities.append({"name": "Trinkets", "static": True, "children": [
            {"template": "Trinket", "name": f"Trinket{k:03d}", "position": [x, y, under_water(y)]}
            for k, (x, y) in enumerate(sorted(self.coins), 1)]})
        entities.append({"name": "Gems", "static": True, "children": [
            {"template": "Gem", "name": f"Gem{k}", "position": [x, y, under_water(y)]}
            for k, (x, y) in enumerate(self.gems, 1)]})
        finish = shared("Finish")
        finish["position"][0] = self.end
        component(finish, "SpriteRenderer")["Sprite"] = "sprites/" + ART + "finish_lantern.svg"
        entities.append(finish)
        entities.append(self.hud())
        entities.append({"template": "ScreenshotToast"})
        entities.append(scene_music.music_entity("darkforest"))
        level = {"format": 1, "entities": entities}
        power_ups.add_power_ups(level)
        return level

    def hud(self):
        hud = shared("HUD")
        menu = component(hud, "InGameMenu")
        menu["nextStageFirstLevelString"] = "Stage4Outro"
        if self.number == 5:
            # The stage's last level: the finish panel's way on is the next stage.
            child(hud, "Menu")["template"] = "InGameMenuStageEnd"
            menu["NextLevel"] = None
            menu["nextStageButton"] = "HUD/Menu/FinishPanel/Card/NextStage"
        return hud

    def check(self):
        problems = level_kit.Problems(self.name)
        problems.require(len(self.gems) == 3, "gems", f"{len(self.gems)} of them, where a level has 3")
        for bank, exit_x in self.pools:
            problems.require(exit_x - bank > 40, f"swamp from {bank:g} to {exit_x:g}", "too short for its creatures")
        # A pickup sitting on a hazard costs a heart to take; one over a swamp's bank or in the
        # ramp's way is out of the swimmer's band.
        for x, y in self.coins + self.gems:
            piece = f"pickup at {x}, {y}"
            problems.require(-2 < x < self.end, piece, f"outside the level (-2 to {self.end:g})")
            for template, (hx, hy, _), scale in self.hazards:
                reach = (1.3 if template == "Canopy" else 0.9) * scale
                problems.require(math.hypot(x - hx, y - hy) > reach, piece, f"on {template} at {hx}")
            for bank, exit_x in self.pools:
                if bank < x < exit_x:
                    problems.require(FLOOR + 1 < y < SURF - 0.6 or y > GT, piece, "out of the swimmer's reach")
        for x, *_ in self.carnies:
            problems.require(not any(bank - 1 < x < exit_x + 7 for bank, exit_x in self.pools),
                             f"creature at {x}", "over a swamp")
        problems.raise_if_any()

    def write(self):
        self.check()
        written = level_kit.write_content(f"scenes/darkforest_level{self.number}.json", self.scene())
        print(f"wrote {written}: {len(self.coins)} coins, "
              f"{len(self.hazards)} hazards, {len(self.carnies)} creatures, {len(self.pools)} swamps")


def ground_box(name, left, right, top, bottom=-34.0):
    return {"name": name, "static": True, "position": [r2((left + right) / 2), r2((top + bottom) / 2), 0],
            "components": [{"type": "BoxCollider", "Size": [r2(right - left), r2(top - bottom)]}]}


def ground_tiles(prefix, left, right, top, z=2):
    out, x, k = [], left, 0
    while x < right - 0.01:
        w = min(6, right - x)
        out.append({"name": f"{prefix}{k:02d}", "static": True, "position": [r2(x + w / 2), r2(top - 13), z],
                    "components": [sprite("sprites/" + ART + "ground.svg", [r2(w + 0.02), 26])]})
        x += 6
        k += 1
    return out


# Depths in a swamp, as in the forest's pond: creatures come in at -5 (the spawner's depth); the
# bed, the banks under water, the stakes and the water's skin draw in front of them, the pickups
# and the swimmer (-8) in front of those.
SWAMP_BANK_Z = -6


def swamp_tiles(k, bank, exit_x):
    out = []

    def ramp_top(x):
        return FLOOR + (x - exit_x + 12) * (12.5 / 12) if x < exit_x else -9.5 + (x - exit_x) * (3.5 / 6)
    for j in range(9):
        x = exit_x - 11 + 2 * j
        out.append({"name": f"Ramp{k}_{j}", "static": True,
                    "position": [x, r2(ramp_top(x) - 13 + 0.3), SWAMP_BANK_Z if x < exit_x else 2],
                    "components": [sprite("sprites/" + ART + "ground.svg", [2.05, 26])]})
    x, j = bank, 0
    while x < exit_x + 6 - 0.01:
        w = min(6, exit_x + 6 - x)
        cx = r2(x + w / 2)
        out.append({"name": f"Swamp{k}_{j:02d}", "static": True, "position": [cx, SURF - 5, 3],
                    "components": [sprite("sprites/" + ART + "swamp_body.svg", [r2(w + 0.02), 10.02])]})
        out.append({"name": f"SwampDeep{k}_{j:02d}", "static": True, "position": [cx, SURF - 15, 3],
                    "components": [sprite("sprites/" + ART + "swamp_deep.svg", [r2(w + 0.02), 10.02])]})
        out.append({"name": f"SwampSkin{k}_{j:02d}", "static": True, "position": [cx, SURF + 0.05, SWAMP_BANK_Z],
                    "components": [sprite("sprites/" + ART + "swamp_surface.svg", [r2(w + 0.02), 1.2])]})
        x += 6
        j += 1
    return out


def swamp_gates(k, bank, exit_x, spawn_ahead, spawn_every):
    """The gates of a swamp, its splash, and the markers that keep its creatures in the water:
    they come in between WaterTop and WaterBottom, and stop coming once the spawner, ahead of the
    camera, could put one past the foot of the ramp (the swimmer's wave-off wait, past SpawnsEnd,
    outlasts any swim; a wait already begun lasts at most `spawn_every` seconds of swimming)."""
    suffix = "" if k == 1 else str(k)
    zone_top, zone_bottom = -6.5, FLOOR - 2
    entry_left, entry_right = bank - 2, exit_x - 1.4

    def gate(name, x, y, size, offset, exit_gate, force):
        return {"name": name + suffix, "static": True, "position": [r2(x), r2(y), 0], "components": [
            {"type": "BoxCollider", "IsTrigger": True, "Size": [r2(size[0]), r2(size[1])], "Offset": [0, r2(offset)]},
            {"type": "SoundPlayer", "Clip": "sounds/splash.json", "Volume": 0.9},
            {"type": "PlayerEnterEffect", "WaterEnterParticle": "WaterSplash" + suffix, "_FollowObjectScript": "Main Camera",
             "_PlayerWet": "Swimmer", "_PlayerDry": "Runner", "FishSpawner": "Main Camera/Spawner",
             "_exitGate": exit_gate, "EnterForce": force, "ExitForce": 0}]}
    swim_speed = 5.5
    spawns_end = exit_x - 12 - spawn_ahead - swim_speed * spawn_every - 2
    return [
        {"name": "WaterSplash" + suffix, "position": [bank + 1, SURF + 0.2, 0],
         "components": [{"type": "ParticleEffect", "Effect": "effects/pond_splash.json", "PlayOnCreate": False, "Order": 3}]},
        gate("EntryGate", (entry_left + entry_right) / 2, SURF, (entry_right - entry_left, zone_top - zone_bottom),
             (zone_top + zone_bottom) / 2 - SURF, False, 24.0),
        gate("ExitGate", exit_x + 1.0, (-2 + zone_bottom) / 2, (2.0, -2 - zone_bottom), 0, True, 0),
        {"name": "WaterTop" + suffix, "static": True, "position": [bank + 30, CREATURES_TOP, 0]},
        {"name": "WaterBottom" + suffix, "static": True, "position": [bank + 30, CREATURES_BOTTOM, 0]},
        {"name": "SpawnsEnd" + suffix, "tag": "WaweOff", "static": True, "position": [r2(spawns_end), r2((SURF + FLOOR) / 2), 0],
         "components": [{"type": "BoxCollider", "IsTrigger": True, "Size": [0.4, r2(SURF - FLOOR)]}]},
    ]


# --- the five levels -------------------------------------------------------------------------

def level1():
    """Into the wood: one of each thing the night holds, with room to breathe between them."""
    lv = Level(1, 386)
    lv.row(8, 20, GT + 0.9, 7)
    lv.eyes(14, -2.5)
    lv.thorns(30); lv.arc(30)
    lv.rock(44); lv.arc(44, height=2.6)
    lv.thorns(58); lv.arc(58)
    lv.mushrooms(66)
    # a stair of branches up to the first gem
    lv.branch(74, -3.2); lv.branch(80, -0.4); lv.branch(86, 2.4)
    lv.row(73, 75, -2.3, 3); lv.row(79, 81, 0.5, 3)
    lv.gem(87, 3.8)
    # brambles under two branches
    lv.branch(108, -3.2); lv.branch(114, -3.2)
    lv.thorns(108); lv.thorns(112); lv.thorns(116)
    lv.row(107, 109, -2.3, 2); lv.row(113, 115, -2.3, 2)
    lv.crate(128); lv.arc(128, height=2.2, half=2.5, n=4)
    lv.crate(138); lv.crate(138, 1); lv.row(136.6, 139.4, GT + 3.4, 3)
    lv.eyes(150, -3.0)
    lv.bogle(170, starts_at=152)
    lv.row(154, 160, GT + 0.9, 4)
    # a low canopy: one jump under it, not two
    lv.canopy(190); lv.canopy(196)
    lv.thorns(193); lv.arc(193, height=2.0, half=2.6)
    lv.mushrooms(204, 1.2)
    # the second gem high over a stack of crates: the air jump takes it
    lv.crate(216); lv.crate(216, 1)
    lv.gem(217, 0.0)
    lv.rock(236); lv.arc(236, height=2.6)
    lv.branch(243, -3.2); lv.row(242, 244, -2.3, 2)
    lv.rock(250); lv.arc(250, height=2.6)
    lv.standing_stone(260)
    lv.eyes(266, -1.0)
    lv.bogle(290, starts_at=268)
    lv.row(270, 278, GT + 0.9, 5)
    lv.thorns(300); lv.arc(300)
    lv.rock(312); lv.arc(312, height=2.6)
    lv.branch(326, -3.2); lv.branch(332, -0.4); lv.branch(338, 2.4)
    lv.row(325, 327, -2.3, 2); lv.row(331, 333, 0.5, 2)
    lv.gem(339, 3.8)
    lv.thorns(354); lv.arc(354)
    lv.crate(366); lv.arc(366, height=2.2, half=2.5, n=4)
    lv.row(372, 380, GT + 0.9, 5)
    lv.mushrooms(382)
    return lv


def swamp_coins(lv, bank, exit_x, dive_at=None, dive_to=-15.5):
    """Coins through a swamp: along under the skin from the bank, a dive toward `dive_at` and
    back up, and a row up to the way out."""
    lv.row(bank + 4, bank + 12, -8.0, 5)
    if dive_at is not None:
        for k in range(13):
            x = dive_at - 12 + 2 * k
            if abs(x - dive_at) > 0.5:
                lv.coin(x, -9.0 + (dive_to + 9.0) * math.sin(math.pi * (x - dive_at + 12) / 24))
    lv.row(exit_x - 6, exit_x - 1, -7.8, 3)


def level2():
    """The bog path: lost carnies with their kegs come out of the trees, and the first black
    swamp is crossed among gators, with a gem down between the stakes on its bed."""
    lv = Level(2, 392, light={"far": [0.9, 0.95, 1.0]})
    lv.row(8, 20, GT + 0.9, 7)
    lv.eyes(16, -2.2)
    lv.thorns(30); lv.arc(30)
    lv.bogle(56, starts_at=40)
    lv.row(40, 46, GT + 0.9, 4)
    lv.rock(62); lv.arc(62, height=2.6)
    lv.bogle(92, starts_at=72, bomber=True)
    lv.row(74, 80, GT + 0.9, 4)
    lv.mushrooms(86)
    # the first gem over a thorn bed, off the top of a branch
    lv.branch(104, -3.2); lv.branch(111, -0.6)
    lv.thorns(103); lv.thorns(107); lv.thorns(111)
    lv.row(103, 105, -2.3, 2)
    lv.gem(112, 1.6)
    lv.crate(128); lv.crate(132); lv.crate(132, 1); lv.row(130, 134, GT + 3.4, 3)
    lv.eyes(140, -3.2)
    lv.thorns(146); lv.arc(146)
    # the swamp: in off the bank at 160, out through the gate at 232
    bank, exit_x = 160, 232
    lv.swamp(bank, exit_x)
    lv.bed_rock(190, 2.4); lv.stakes(199); lv.bed_rock(208, 2.4)
    swamp_coins(lv, bank, exit_x, dive_at=199, dive_to=-16.5)
    lv.gem(199, -17.5)
    lv.eyes(180, -3.0)
    lv.row(240, 246, GT + 0.9, 4)
    lv.bogle(276, starts_at=252, bomber=True)
    lv.rock(262); lv.arc(262, height=2.6)
    lv.thorns(284); lv.arc(284)
    lv.canopy(300)
    lv.thorns(300); lv.arc(300, height=2.0, half=2.6)
    lv.mushrooms(310, 1.2)
    # the last gem over a high stack
    lv.crate(322); lv.crate(322, 1); lv.crate(326); lv.crate(326, 1); lv.crate(326, 2)
    lv.gem(327, 0.2)
    lv.standing_stone(344)
    lv.bogle(372, starts_at=352)
    lv.row(354, 362, GT + 0.9, 5)
    lv.row(376, 386, GT + 0.9, 5)
    return lv


def level3():
    """The old boughs: the floor of the wood is brambles end to end in places, and the way is
    along the branches above, under canopies of thorns; the gems sit at the tops of the boughs."""
    lv = Level(3, 404, light={"mid": [0.85, 0.8, 1.0]})
    lv.row(8, 20, GT + 0.9, 7)
    lv.thorns(28); lv.arc(28)
    lv.rock(40); lv.arc(40, height=2.6)
    # the first bramble field, crossed on a run of low branches
    for x in (54, 61, 68, 75):
        lv.branch(x, -3.2); lv.row(x - 1, x + 1, -2.3, 2)
    for x in range(52, 80, 4):
        lv.thorns(x)
    lv.eyes(64, 0.5)
    lv.bogle(100, starts_at=84)
    lv.row(84, 90, GT + 0.9, 4)
    # up the boughs to the first gem: each higher than the last
    lv.branch(112, -3.2); lv.branch(118, -0.4); lv.branch(124, 2.4)
    lv.row(111, 113, -2.3, 2); lv.row(117, 119, 0.5, 2)
    lv.gem(126, 3.8)
    lv.thorns(118); lv.thorns(122); lv.thorns(126)
    lv.canopy(146); lv.thorns(146); lv.arc(146, height=2.0, half=2.6)
    lv.canopy(160); lv.rock(160); lv.arc(160, height=2.0, half=2.6)
    lv.mushrooms(170)
    lv.bogle(196, starts_at=176, bomber=True)
    lv.crate(184); lv.arc(184, height=2.2, half=2.5, n=4)
    # the long field: branches at two heights, the gem on the high one
    for x in (206, 213, 220, 227, 234):
        lv.branch(x, -3.2)
    lv.branch(219, 0.4)
    for x in range(204, 238, 4):
        lv.thorns(x)
    lv.row(205, 207, -2.3, 2); lv.row(226, 235, -2.3, 4)
    lv.gem(220, 1.8)
    lv.eyes(232, 1.0)
    lv.rock(252); lv.arc(252, height=2.6)
    # a bogle that runs into the stone: the wood's stones are no kinder to its creatures
    lv.bogle(262, starts_at=228, stop_on_rock=True)
    lv.canopy(266); lv.thorns(266); lv.arc(266, height=2.0, half=2.6)
    lv.bogle(296, starts_at=276)
    lv.row(276, 284, GT + 0.9, 5)
    lv.crate(304); lv.crate(304, 1); lv.row(302.6, 305.4, GT + 3.4, 3)
    lv.thorns(316); lv.arc(316)
    # the third gem: a stair of boughs over brambles, then down again
    lv.branch(330, -3.2); lv.branch(336, -0.4); lv.branch(342, 2.4); lv.branch(350, -0.4)
    for x in range(334, 356, 4):
        lv.thorns(x)
    lv.row(329, 331, -2.3, 2); lv.row(335, 337, 0.5, 2); lv.row(349, 351, 0.5, 2)
    lv.gem(343, 5.4)
    lv.rock(368); lv.arc(368, height=2.6)
    lv.mushrooms(378)
    lv.row(384, 396, GT + 0.9, 6)
    return lv


def level4():
    """Two black pools: the wood runs between two swamps, the second with glow eels among its
    gators; on the land between them the carnies come two at a time."""
    lv = Level(4, 412, light={"far": [0.8, 0.9, 1.0], "near": [0.9, 0.9, 1.0]}, spawn_every=2.0)
    lv.row(8, 20, GT + 0.9, 7)
    lv.thorns(28); lv.arc(28)
    lv.rock(42); lv.arc(42, height=2.6)
    lv.crate(56); lv.crate(56, 1); lv.row(54.6, 57.4, GT + 3.4, 3)
    lv.eyes(64, -2.6)
    bank, exit_x = 70, 146
    lv.swamp(bank, exit_x)
    lv.stakes(104); lv.bed_rock(114, 2.4); lv.stakes(122)
    swamp_coins(lv, bank, exit_x, dive_at=114, dive_to=-12.5)
    lv.gem(114, -13.6)
    lv.row(154, 158, GT + 0.9, 3)
    lv.bogle(174, starts_at=156); lv.bogle(180, starts_at=156)
    lv.thorns(164); lv.arc(164)
    lv.canopy(190); lv.thorns(190); lv.arc(190, height=2.0, half=2.6)
    lv.bogle(214, starts_at=196, bomber=True)
    lv.rock(204); lv.arc(204, height=2.6)
    # the land gem, high over a bramble bed
    lv.branch(222, -3.2); lv.branch(229, -0.6)
    lv.thorns(221); lv.thorns(225); lv.thorns(229)
    lv.row(221, 223, -2.3, 2)
    lv.gem(230, 1.2)
    lv.mushrooms(240)
    bank, exit_x = 250, 322
    lv.swamp(bank, exit_x)
    lv.bed_rock(276, 2.6); lv.stakes(286); lv.stakes(290); lv.bed_rock(300, 2.6)
    swamp_coins(lv, bank, exit_x, dive_at=288, dive_to=-16.0)
    lv.gem(288, -17.0)
    lv.row(330, 336, GT + 0.9, 4)
    lv.thorns(344); lv.arc(344)
    lv.bogle(372, starts_at=352, bomber=True); lv.bogle(380, starts_at=354)
    lv.standing_stone(360)
    lv.crate(388); lv.arc(388, height=2.2, half=2.5, n=4)
    lv.row(394, 406, GT + 0.9, 6)
    return lv


def level5():
    """The heart of the night: the wood's hardest stretch, everything it holds close together,
    brambles two in a row, two swamps with crowded beds and a quicker rhythm of creatures."""
    lv = Level(5, 420, light={"far": [0.75, 0.7, 0.9], "mid": [0.8, 0.75, 0.9], "near": [0.8, 0.75, 0.85]}, spawn_every=1.5)
    lv.row(8, 20, GT + 0.9, 7)
    lv.thorns(26); lv.arc(26)
    lv.rock(36); lv.arc(36, height=2.6)
    lv.canopy(48); lv.thorns(48); lv.arc(48, height=2.0, half=2.6)
    lv.bogle(74, starts_at=56, bomber=True)
    # two brambles in a row: one long jump, or an air jump between them
    lv.thorns(62); lv.thorns(65); lv.arc(63.5, half=3.2)
    # the first gem at the top of a stair of boughs over brambles
    lv.branch(82, -3.2); lv.branch(88, -0.4); lv.branch(94, 2.4)
    for x in range(80, 100, 4):
        lv.thorns(x)
    lv.row(81, 83, -2.3, 2); lv.row(87, 89, 0.5, 2)
    lv.gem(96, 3.8)
    lv.rock(110); lv.arc(110, height=2.6)
    lv.bogle(118, starts_at=88, stop_on_rock=True)
    bank, exit_x = 120, 194
    lv.swamp(bank, exit_x)
    lv.stakes(146); lv.bed_rock(154, 2.4); lv.stakes(162); lv.bed_rock(172, 2.2)
    swamp_coins(lv, bank, exit_x)
    lv.eyes(150, -3.0)
    lv.row(202, 206, GT + 0.9, 3)
    lv.bogle(226, starts_at=206); lv.bogle(230, starts_at=206, bomber=True)
    lv.thorns(210); lv.thorns(213); lv.arc(211.5, half=3.2)
    lv.canopy(240); lv.rock(240); lv.arc(240, height=2.0, half=2.6)
    lv.crate(252); lv.crate(256); lv.crate(256, 1)
    lv.gem(257, 0.0)
    lv.thorns(266); lv.arc(266)
    lv.mushrooms(272)
    bank, exit_x = 278, 350
    lv.swamp(bank, exit_x)
    lv.bed_rock(300, 2.6); lv.stakes(310); lv.stakes(314); lv.bed_rock(324, 2.6)
    swamp_coins(lv, bank, exit_x, dive_at=312, dive_to=-16.0)
    lv.gem(312, -17.0)
    lv.row(358, 362, GT + 0.9, 3)
    lv.rock(366); lv.thorns(369.5); lv.arc(367.75, height=2.8, half=3.5)
    lv.canopy(378); lv.thorns(378); lv.arc(378, height=2.0, half=2.6)
    lv.bogle(400, starts_at=382, bomber=True)
    lv.standing_stone(389)
    lv.thorns(398); lv.arc(398)
    lv.row(404, 414, GT + 0.9, 5)
    return lv


LEVELS = [level1, level2, level3, level4, level5]


def main():
    write_templates()
    for make in LEVELS:
        make().write()


if __name__ == "__main__":
    main()
