#!/usr/bin/env python3
"""Writes content/scenes/circus_level1.json ... circus_level5.json, the five levels of Dr. Locke's
circus, the third stage, from the layout tables at the bottom of this file.

The circus is land play on a stage of boards: striped platforms to jump up through, crates, the
carnies at home (waiting ones, runners, bombers that blow up the crates in their way), nail boards
that cost a heart and spiked drums and blade valances that cost them all. One level holds the
show tank, a stretch of water behind an entry and an exit gate. The runner, the swimmer, the game
manager, the camera and the HUD with its in-level menu come from the first SunnyForest level's
scene, so every land level plays and looks the same; the power-ups are added by tools/power_ups.py.
The pictures are tools/circus_art.py's. Run it after changing a layout:

    python3 tools/circus_art.py && python3 tools/circus_levels.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import circus_art  # noqa: E402
import level_kit  # noqa: E402
import scene_music  # noqa: E402
import power_ups  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
ART = "sprites/circus/"
GT = -6.0           # the stage's top
TILE = 12.0         # the width of a background picture
# The show tank, as the SunnyForest pond: its surface, its bed, its length from the bank to the
# exit gate, and how far ahead of the camera the creatures come in.
SURF, FLOOR, TANK = -6.8, -22.0, 65.0
SPAWN_AHEAD = 26.0
TANK_Z, TANK_ROCK_Z, TANK_PICKUP_Z = -6, -6, -7
FIRST_LAND = json.load(open(os.path.join(CONTENT, "scenes", "sunnyforest_level1.json")))


def r2(v):
    return round(v, 3)


entity = level_kit.entity
sprite = level_kit.sprite


def copy_of(name, level=FIRST_LAND):
    return level_kit.shared_part(level, name)


def write_template(name, entity_data):
    level_kit.write_content(f"templates/{name}.json", {"format": 1, "entity": entity_data})


def templates():
    """The circus's own pieces, each a template under templates/circus/: the same shapes and
    tags as the forest's crate, plank and hazards wherever the pieces do the same job."""
    write_template("circus/Crate", {"name": "Crate", "tag": "AboveBox", "static": True, "components": [
        {"type": "BoxCollider", "Size": [1.2, 1.2]}, sprite(ART + "crate.svg", [1.2, 1.2], 1)]})
    write_template("circus/Platform", {"name": "Platform", "tag": "Platform", "static": True, "components": [
        {"type": "BoxCollider", "Size": [4, 0.4], "Offset": [0, -0.6]},
        {"type": "BoxCollider", "IsTrigger": True, "Size": [4, 1.5], "Offset": [0, -1.05]}],
        "children": [{"name": "Look", "position": [0, -0.55, 0], "components": [sprite(ART + "platform.svg", [4, 0.6], 1)]}]})
    # A nail board costs a heart: a trigger over its points, as the forest's thorns.
    write_template("circus/NailBoard", {"name": "NailBoard", "tag": "Cave", "static": True, "components": [
        {"type": "BoxCollider", "IsTrigger": True, "Size": [1.3, 0.6], "Offset": [0, -0.15]},
        sprite(ART + "nail_board.svg", [1.6, 1.0], 1)]})
    # A spiked drum is solid and takes every heart: its shape is the drum and its points.
    write_template("circus/SpikeDrum", {"name": "SpikeDrum", "tag": "Cave", "static": True, "components": [
        {"type": "PolygonCollider", "Points": [[-0.66, -0.88], [-0.7, 0.3], [-0.45, 0.76], [0.45, 0.76], [0.7, 0.3],
                                               [0.66, -0.88]]},
        sprite(ART + "spike_drum.svg", [1.6, 1.8], 1)]})
    # A valance of blades hangs from above; its shape ends a little above the blades' tips.
    write_template("circus/BladeValance", {"name": "BladeValance", "tag": "Cave", "static": True, "components": [
        {"type": "PolygonCollider", "Points": [[-3, 2], [-3, 0.5], [-2.7, -1.1], [2.7, -1.1], [3, 0.5], [3, 2]]},
        sprite(ART + "blade_valance.svg", [6, 4], 1)]})
    # The strongman: a carnie with his own look, for the fast runners of the later levels.
    strongman = json.load(open(os.path.join(CONTENT, "templates", "Carnie.json")))["entity"]
    strongman["name"] = "Strongman"
    strongman["children"][0]["components"][0].update({"Sprite": ART + "carnie_strongman.svg", "Size": [1.1, 1.43]})
    write_template("circus/Strongman", strongman)


class Level(level_kit.Pickups):
    """One level, laid out along x: the stage's ground with its gaps, what stands on it, what
    hangs over it, and what is there to take."""

    def __init__(self, number, length, idea):
        self.number = number
        self.name = f"DrLockesCircusLevel{number}"
        self.length = length        # the finish stands here
        self.idea = idea
        self.solid = []             # ground colliders
        self.looks = []             # ground and tank pictures
        self.hazards, self.platforms, self.boxes, self.carnies = [], [], [], []
        self.coins, self.gems, self.decor = [], [], []
        self.gaps = []              # (left, right) openings in the stage
        self.tank = None            # the bank where the show tank starts
        self.extra = []             # the tank's gates and markers

    # --- the stage ------------------------------------------------------------------------
    def gap(self, left, right):
        """An opening in the stage with spiked drums at its bottom: fall in and it is over."""
        self.gaps.append((left, right))
        x = left + 0.85
        k = 0
        while x < right - 0.8:
            self.hazards.append({"template": "circus/SpikeDrum", "name": f"PitDrum{len(self.gaps)}_{k}",
                                 "position": [r2(x), GT - 3.1, 1]})
            x += 1.55
            k += 1

    def show_tank(self, bank):
        self.tank = bank

    def ground_pieces(self):
        cuts = sorted(self.gaps)
        spans, x = [], -12.0
        tank = self.tank
        if tank is not None:
            cuts = sorted(cuts + [(tank, tank + TANK + 6)])
        for left, right in cuts:
            spans.append((x, left))
            x = right
        spans.append((x, self.length + 20))
        for k, (left, right) in enumerate(spans):
            self.solid.append(entity(f"Stage{k}", [(left + right) / 2, (GT - 34) / 2, 0],
                                     [{"type": "BoxCollider", "Size": [r2(right - left), r2(GT + 34)]}], static=True))
            self.tile_ground(f"Boards{k}", left, right, GT)
        for k, (left, right) in enumerate(self.gaps):
            # the pit's floor, under the drums, and its dark inside
            self.solid.append(entity(f"PitFloor{k}", [(left + right) / 2, -20.5, 0],
                                     [{"type": "BoxCollider", "Size": [r2(right - left), 20]}], static=True))
            self.looks.append(entity(f"Pit{k}", [(left + right) / 2, GT - 3.6, 3],
                                     [sprite(ART + "pit.svg", [right - left + 0.1, 7.2])], static=True))

    def tile_ground(self, prefix, left, right, top, z=2):
        x, k = left, 0
        while x < right - 0.01:
            w = min(6, right - x)
            self.looks.append(entity(f"{prefix}_{k:02d}", [x + w / 2, top - 13, z],
                                     [sprite(ART + "ground.svg", [w + 0.02, 26])], static=True))
            x += 6
            k += 1

    # --- what stands, hangs and runs ---------------------------------------------------------
    def nails(self, *xs):
        for x in xs:
            self.hazards.append({"template": "circus/NailBoard", "name": f"Nails{len(self.hazards):02d}",
                                 "position": [r2(x), GT + 0.5, 1]})

    def drum(self, *xs):
        for x in xs:
            self.hazards.append({"template": "circus/SpikeDrum", "name": f"Drum{len(self.hazards):02d}",
                                 "position": [r2(x), GT + 0.9, 1]})

    def valance(self, x, bottom=-0.1):
        """Blades overhead: a jump clears under them, a second jump in the air meets them."""
        self.hazards.append({"template": "circus/BladeValance", "name": f"Valance{len(self.hazards):02d}",
                             "position": [r2(x), r2(bottom + 1.1), 1]})
        # what it hangs from, up out of view behind it
        self.decor.append(entity(f"Ropes{len(self.decor):02d}", [x, r2(bottom + 1.1 + 2 + 10 - 0.3), 2],
                                 [sprite(ART + "valance_ropes.svg", [6, 20])], static=True))

    def platform(self, x, top):
        # The entity sits 0.4 above the top, so a runner meeting its end from below passes through.
        self.platforms.append({"template": "circus/Platform", "name": f"Platform{len(self.platforms) + 1:02d}",
                               "position": [r2(x), r2(top + 0.4), 1]})

    def crate(self, x, level=0, base=GT):
        self.boxes.append({"template": "circus/Crate", "name": f"Crate{len(self.boxes) + 1:02d}",
                           "position": [r2(x), r2(base + 0.6 + 1.2 * level), 1]})

    def carnie(self, x, starts_at=None, speed=-3.5, kind="Carnie", y=GT, kill_on_cave=False):
        """A carnie at x that waits until the runner is near `starts_at` (None: runs at once).
        With `kill_on_cave` it is gone once it runs into a spiked drum or falls on a pit's drums,
        rather than pressing against the points."""
        t = json.load(open(os.path.join(CONTENT, "templates", kind + ".json")))["entity"]
        t["name"] = f"{kind.split('/')[-1]}{len(self.carnies) + 1}"
        t["position"] = [r2(x), r2(y + 0.63), 0]
        for c in t["components"]:
            if c["type"] == "EnemyScriptCarnie":
                # The runner covers 7 units a second of game time from x = 2.
                c["WaitForRun"] = 0 if starts_at is None else round((starts_at - 2) / 7, 2)
                c["VelocityX"] = speed
        if kill_on_cave:
            t["components"].append({"type": "KillMeOnCave"})
        self.carnies.append(t)

    # --- pickups ---------------------------------------------------------------------------
    def arc(self, cx, h=2.5, half=3.0, n=5, y0=GT + 1.2):
        self.coin_arc(cx, y0, h, half, n)

    # --- decoration ------------------------------------------------------------------------
    def lamp(self, *xs):
        for x in xs:
            self.decor.append(entity(f"Lamp{len(self.decor):02d}", [x, GT + 2.5, 6], [sprite(ART + "lamp_post.svg", [1, 5])],
                                     static=True))

    def balloons(self, *xs):
        for x in xs:
            self.decor.append(entity(f"Balloons{len(self.decor):02d}", [x, GT + 1.5, 6],
                                     [sprite(ART + "balloons.svg", [1.2, 3])], static=True))

    def sign(self, x, picture="sign_jump.svg"):
        self.decor.append(entity(f"Sign{len(self.decor):02d}", [x, GT + 1.0, 3], [sprite(ART + picture, [1.6, 2])],
                                 static=True))

    # --- the show tank (as the SunnyForest pond) ------------------------------------------------
    def tank_pieces(self):
        B = self.tank
        E = B + TANK
        self.solid.append(entity("TankFloor", [(B + E - 12) / 2, FLOOR - 6, 0],
                                 [{"type": "BoxCollider", "Size": [r2(E - 12 - B), 12]}], static=True))
        self.solid.append(entity("Ramp", [E, -9.5, 0], [{"type": "PolygonCollider", "Points": [
            [-12, FLOOR + 9.5], [0, 0], [6, 3.5], [6, -24], [-12, -24]]}], static=True))
        self.solid.append(entity("SurfaceLid", [(B + E - 1.2) / 2, SURF, 0],
                                 [{"type": "BoxCollider", "Size": [r2(E - 1.2 - B), 0.4], "OneWay": [0, -1]}], static=True))
        self.tile_ground("TankBed", B, E - 12, FLOOR, TANK_Z)

        def ramp_top(xx):
            return FLOOR + (xx - E + 12) * (12.5 / 12) if xx < E else -9.5 + (xx - E) * (3.5 / 6)
        for k in range(9):
            xx = E - 11 + 2 * k
            self.looks.append(entity(f"RampLook{k}", [xx, ramp_top(xx) - 13 + 0.3, TANK_Z if xx < E else 2],
                                     [sprite(ART + "ground.svg", [2.05, 26])], static=True))
        x, k = B, 0
        while x < E + 6 - 0.01:
            w = min(6, E + 6 - x)
            self.looks.append(entity(f"Water{k:02d}", [x + w / 2, SURF - 5, 3], [sprite(ART + "tank_water.svg", [w + 0.02, 10.02])],
                                     static=True))
            self.looks.append(entity(f"Deep{k:02d}", [x + w / 2, SURF - 15, 3], [sprite(ART + "tank_deep.svg", [w + 0.02, 10.02])],
                                     static=True))
            self.looks.append(entity(f"Surface{k:02d}", [x + w / 2, SURF + 0.05, TANK_Z],
                                     [sprite("sprites/forest/water_surface.svg", [w + 0.02, 1.2], 0, Color=[1, 1, 1, 0.85])],
                                     static=True))
            x += 6
            k += 1
        # the tank's posts at either end of the water
        self.looks.append(entity("TankPostLeft", [B - 0.3, GT - 8.5, 1], [sprite(ART + "tank_wall.svg", [1.2, 18])], static=True))
        self.looks.append(entity("TankPostRight", [E + 6.3, GT - 8.5, 1], [sprite(ART + "tank_wall.svg", [1.2, 18])],
                                 static=True))

        zone_top, zone_bottom = -6.5, FLOOR - 2
        entry_left, entry_right = B - 2, E - 1.4
        self.extra.append(entity("WaterSplash", [B + 1, SURF + 0.2, 0], [
            {"type": "ParticleEffect", "Effect": "effects/pond_splash.json", "PlayOnCreate": False, "Order": 3}]))

        def gate(name, x, y, size, offset, exit_gate, force):
            return entity(name, [x, y, 0], [
                {"type": "BoxCollider", "IsTrigger": True, "Size": [r2(size[0]), r2(size[1])], "Offset": [0, r2(offset)]},
                {"type": "SoundPlayer", "Clip": "sounds/splash.json", "Volume": 0.9},
                {"type": "PlayerEnterEffect", "WaterEnterParticle": "WaterSplash", "_FollowObjectScript": "Main Camera",
                 "_PlayerWet": "Swimmer", "_PlayerDry": "Runner", "FishSpawner": "Main Camera/Spawner",
                 "_exitGate": exit_gate, "EnterForce": 0 if exit_gate else force, "ExitForce": 0}], static=True)
        self.extra.append(gate("EntryGate", (entry_left + entry_right) / 2, SURF, (entry_right - entry_left, zone_top - zone_bottom),
                               (zone_top + zone_bottom) / 2 - SURF, False, 24.0))
        self.extra.append(gate("ExitGate", E + 1.0, (-2 + zone_bottom) / 2, (2.0, -2 - zone_bottom), 0, True, 0))
        # Creatures come in between these heights, under the surface and over the props on the
        # bed, and stop coming before the ramp (the pond's numbers, tuned there).
        self.extra.append(entity("WaterTop", [B + 30, -8.4, 0], static=True))
        self.extra.append(entity("WaterBottom", [B + 30, -13.0, 0], static=True))
        self.extra.append(entity("SpawnsEnd", [B + 20, (SURF + FLOOR) / 2, 0],
                                 [{"type": "BoxCollider", "IsTrigger": True, "Size": [0.4, r2(SURF - FLOOR)]}],
                                 static=True, tag="WaweOff"))

    def tank_drum(self, x, y, scale=1.0):
        """A spiked drum sunk in the tank: solid, so a swimmer that bumps it loses one heart."""
        self.hazards.append({"template": "circus/SpikeDrum", "name": f"TankDrum{len(self.hazards):02d}",
                             "position": [r2(x), r2(y), TANK_ROCK_Z], "scale": [scale, scale, 1]})

    # --- the scene ---------------------------------------------------------------------------
    def scene(self):
        n = self.number
        self.ground_pieces()
        if self.tank is not None:
            self.tank_pieces()
        entities = []
        manager = copy_of("GameManager")
        manager["components"][0]["LevelNameGemSave"] = f"DrLockesCircusLevel{n}Gems"
        entities += [manager, {"name": "LastStage", "components": [{"type": "LastStage", "Stage": 2}]}]

        camera = copy_of("Main Camera")
        camera["components"][0]["Background"] = circus_art.LEVEL_LIGHT[n]["sky"][0]
        sky = next(c for c in camera["children"] if c["name"] == "Sky")
        sky["components"][0]["Sprite"] = ART + f"sky_far_level{n}.svg"
        spawner = next(c for c in camera["children"] if c["name"] == "Spawner")
        spawner["position"][0] = SPAWN_AHEAD
        if self.tank is None:
            # All on land: the swimmer and its spawner wait, switched off, for water that never comes.
            spawner["components"][0].update({"useRanges": False, "UpRange": None, "DownRange": None})
        entities.append(camera)
        for name in ("Runner", "Catcher", "RunnerCrash"):
            entities.append(copy_of(name))
        swimmer = copy_of("Swimmer")
        swimmer["position"][0] = (self.tank if self.tank is not None else 0) + 2
        entities += [swimmer, copy_of("DeathEffect")]
        entities.append(entity("Ground", None, None, self.solid, static=True))
        entities += self.extra

        scenery = []
        x, k = -12.0, 0
        while x < self.length + TILE:
            scenery.append(entity(f"Tents{k:02d}", [x + 6, 0, 20], [sprite(ART + f"tents_mid_level{n}.svg", [TILE, 20])],
                                  static=True))
            scenery.append(entity(f"Lamps{k:02d}", [x + 2, 0, 10], [sprite(ART + f"lamps_near_level{n}.svg", [TILE, 20])],
                                  static=True))
            x += TILE
            k += 1
        entities.append(entity("Scenery", None, None, scenery + self.looks + self.decor, static=True))
        entities.append(entity("Hazards", None, None, self.hazards, static=True))
        entities.append(entity("Platforms", None, None, self.platforms))
        entities.append(entity("Boxes", None, None, self.boxes))
        entities += self.carnies

        def pickup_z(x, y):
            # in the tank pickups draw in front of the creatures, as the swimmer does
            in_tank = self.tank is not None and y < SURF and self.tank - 2 < x < self.tank + TANK + 6
            return TANK_PICKUP_Z if in_tank else 1
        entities.append(entity("Trinkets", None, None, [
            {"template": "Trinket", "name": f"Trinket{k:02d}", "position": [x, y, pickup_z(x, y)]}
            for k, (x, y) in enumerate(sorted(self.coins), 1)]))
        entities.append(entity("Gems", None, None, [
            {"template": "Gem", "name": f"Gem{k}", "position": [x, y, pickup_z(x, y)]}
            for k, (x, y) in enumerate(self.gems, 1)]))

        finish = copy_of("Finish")
        finish["position"][0] = self.length
        if n == 5:
            # The last level ends at the big red tent, where the music box waits.
            finish["components"][0].update({"Sprite": ART + "big_top_door.svg", "Size": [4, 6]})
            finish["position"][0] = self.length + 1.2
            finish["components"][1]["Offset"] = [-1.2, 0]
        else:
            finish["components"][0]["Sprite"] = ART + "finish_flag.svg"
        entities.append(finish)

        hud = copy_of("HUD")
        hud["children"] = [c for c in hud["children"] if c.get("name") != "PowerUps"]
        menu = next(c for c in hud["components"] if c["type"] == "InGameMenu")
        menu["nextStageFirstLevelString"] = "Stage3Outro"
        if n == 5:
            # The last level of the stage: the finish panel's way on is the next stage.
            next(c for c in hud["children"] if c.get("name") == "Menu")["template"] = "InGameMenuStageEnd"
            menu["NextLevel"] = None
            menu["nextStageButton"] = "HUD/Menu/FinishPanel/Card/NextStage"
        entities.append(hud)
        entities.append({"template": "ScreenshotToast"})
        entities.append(scene_music.music_entity("circus"))
        level = {"format": 1, "entities": [e for e in entities if e.get("name") != "PowerUps"]}
        power_ups.add_power_ups(level)
        return level

    def register(self):
        """Puts the level in the build list at its place (the stage's levels follow the first
        two stages', from index 11)."""
        path = os.path.join(CONTENT, "scenes", "build_list.json")
        data = json.load(open(path))
        name = f"DrLockesCircusLevel{self.number}"
        scenes = [s for s in data["scenes"] if s["name"] != name]
        scenes.append({"index": 10 + self.number, "name": name, "file": f"scenes/circus_level{self.number}.json"})
        scenes.sort(key=lambda s: s["index"])
        with open(path, "w") as out:
            out.write('{\n  "format": 1,\n  "scenes": [\n' + ",\n".join("    " + json.dumps(s) for s in scenes) + "\n  ]\n}\n")

    def write(self):
        problems = level_kit.Problems(self.name)
        problems.require(len(self.gems) == 3, "gems", f"{len(self.gems)} of them, where a level has 3")
        problems.raise_if_any()
        level_kit.write_content(f"scenes/circus_level{self.number}.json", self.scene())
        print(f"wrote scenes/circus_level{self.number}.json ({self.idea}): {self.length:.0f} units, "
              f"{len(self.coins)} coins, {len(self.carnies)} carnies, {len(self.boxes)} crates")


# --- the five levels -------------------------------------------------------------------------------

def level1():
    """The midway, gentle: single jumps over nail boards and crates, a first staircase of
    platforms, two carnies that wait, the first spiked drums."""
    L = Level(1, 372, "the midway")
    L.sign(5.5)
    L.row(8, 20, GT + 0.9, 7)
    L.nails(30, 46)
    L.arc(30); L.arc(46)
    L.crate(60); L.arc(60, h=2.8)
    L.crate(72); L.crate(73.2); L.row(70.8, 74.4, GT + 2.2, 4)
    L.crate(86); L.crate(86, 1); L.arc(86, h=3.6, half=2.6, y0=GT + 1.6)
    L.platform(102, -3.2); L.platform(108, -0.4); L.platform(114, 2.4)
    L.row(101, 103, -2.3, 3); L.row(107, 109, 0.5, 3)
    L.gem(118, 3.8)
    L.carnie(142, starts_at=124)
    L.nails(158, 162); L.arc(160, h=2.8, half=3.4, n=6)
    L.drum(178); L.arc(178, h=3.0)
    L.crate(196); L.crate(197.2); L.crate(197.2, 1)
    L.row(195.6, 197.2, GT + 3.0, 2)
    L.gem(199, GT + 5.8)
    L.platform(222, -3.2); L.row(220.5, 223.5, -2.3, 4)
    L.sign(228, "sign_double.svg"); L.gap(232, 240); L.arc(236, h=3.6, half=3.6)
    L.carnie(256, starts_at=240, kill_on_cave=True)
    L.drum(266, 278); L.arc(266, h=3.0); L.arc(278, h=3.0)
    L.platform(294, -3.2); L.platform(300, -0.4); L.platform(306, 2.4)
    L.row(293, 295, -2.3, 3); L.row(299, 301, 0.5, 3); L.row(305, 307, 3.3, 3)
    L.gem(311, 4.2)
    L.nails(330); L.arc(330)
    L.crate(344); L.arc(344, h=2.8)
    L.row(352, 364, GT + 0.9, 6)
    L.lamp(14, 64, 128, 190, 240, 286, 336); L.balloons(40, 150, 258, 356)
    return L


def level2():
    """Crate alley: bombers come down the boards blowing up the crates in their way, a runner
    carnie, the first blade valance (jump once under it, never twice), crates to climb."""
    L = Level(2, 408, "crate alley")
    L.row(8, 22, GT + 0.9, 8)
    L.crate(36); L.arc(36, h=2.8)
    L.nails(48); L.arc(48)
    # the first bomber blasts its way through a line of crates toward the runner
    L.crate(66); L.crate(67.2); L.crate(74); L.crate(80)
    L.carnie(88, starts_at=52, speed=-3.0, kind="CarnieBomber")
    L.platform(100, -3.2); L.platform(106, -0.4)
    L.row(99, 101, -2.3, 3); L.row(105, 107, 0.5, 3)
    L.gem(111, 2.6)
    L.carnie(112, starts_at=96)
    L.drum(130, 140); L.arc(130, h=3.0); L.arc(140, h=3.0)
    # a pyramid of crates with a gem over its top
    L.crate(154); L.crate(155.2); L.crate(155.2, 1); L.crate(156.4); L.crate(156.4, 1); L.crate(157.6)
    L.coin(153.4, GT + 2.2); L.coin(155.2, GT + 3.4)  # a coin over each step up
    L.gem(156.4, GT + 5.9)
    L.gap(165, 173); L.arc(169, h=3.6, half=3.6)
    L.carnie(196, starts_at=170, speed=-5.0, kill_on_cave=True)
    L.nails(204, 208, 212); L.platform(208, -3.2); L.row(206.5, 209.5, -2.3, 4)
    L.crate(226); L.crate(227.2); L.crate(232.4); L.crate(237)
    L.carnie(242, starts_at=216, speed=-3.0, kind="CarnieBomber")
    L.valance(256); L.crate(256); L.row(254.8, 257.2, GT + 2.2, 3)
    L.platform(274, -3.2); L.platform(280, -0.4); L.platform(286, 2.4)
    L.row(273, 275, -2.3, 3); L.row(279, 281, 0.5, 3); L.row(285, 287, 3.3, 3)
    L.gem(291, 4.2)
    L.carnie(314, starts_at=296); L.carnie(318, starts_at=296)
    L.drum(334); L.arc(334, h=3.0)
    L.crate(346); L.crate(347.2); L.crate(347.2, 1); L.row(346, 348.4, GT + 3.4, 3)
    L.nails(360); L.arc(360)
    L.row(372, 392, GT + 4.6, 8); L.row(372, 392, GT + 0.9, 6)
    L.lamp(16, 60, 120, 180, 240, 300, 366); L.balloons(44, 144, 218, 330, 396)
    return L


def level3():
    """The show tank: across the boards to Dr. Locke's tank of sharks, a swim with a gem down
    between the sunken drums, and out up the ramp to a climb of platforms."""
    L = Level(3, 384, "the show tank")
    B = 170.0
    L.show_tank(B)
    L.row(8, 22, GT + 0.9, 8)
    L.nails(32); L.arc(32)
    L.crate(46); L.crate(47.2); L.crate(47.2, 1); L.row(46, 48.4, GT + 3.4, 3)
    L.crate(62); L.crate(66); L.crate(70)
    L.carnie(78, starts_at=44, speed=-3.0, kind="CarnieBomber")
    L.platform(90, -3.2); L.platform(96, -0.4)
    L.row(89, 91, -2.3, 3); L.row(95, 97, 0.5, 3)
    L.gem(101, 2.6)
    L.drum(118, 128); L.arc(118, h=3.0); L.arc(128, h=3.0)
    L.carnie(152, starts_at=134)
    L.row(156, 166, GT + 0.9, 5)
    # in the tank: along the top, a dip, the gem between two sunken drums, and back up
    L.row(B + 4, B + 14, -8.0, 6)
    for k in range(5):
        L.coin(B + 16 + 2.5 * k, -8.4 - 1.5 * math.sin(math.pi * k / 4))
    L.tank_drum(B + 24, FLOOR + 1.45, 1.6)
    L.tank_drum(B + 44, FLOOR + 1.45, 1.6)
    for k in range(13):
        xx = B + 22 + 2 * k
        if abs(xx - (B + 34)) > 0.5:
            L.coin(xx, -9.0 - 6.5 * math.sin(math.pi * (xx - B - 22) / 24))
    L.gem(B + 34, -15.5)
    for k in range(4):
        L.coin(B + 54 + 2.2 * k, -8.6)
    L.row(B + TANK - 6, B + TANK - 1, -7.8, 3)
    E = B + TANK
    L.row(E + 12, E + 16, GT + 0.9, 3)
    L.platform(E + 22, -3.2); L.platform(E + 28, -0.4); L.platform(E + 34, 2.4)
    L.row(E + 21, E + 23, -2.3, 3); L.row(E + 27, E + 29, 0.5, 3); L.row(E + 33, E + 35, 3.3, 3)
    L.gem(E + 39, 4.2)
    L.carnie(E + 70, starts_at=E + 44, speed=-5.0)
    L.valance(E + 86); L.crate(E + 86); L.row(E + 84.8, E + 87.2, GT + 2.2, 3)
    L.drum(E + 102); L.arc(E + 102, h=3.0)
    L.gap(E + 107, E + 115); L.arc(E + 111, h=3.6, half=3.6)
    L.nails(E + 124, E + 128); L.arc(E + 126, h=2.8, half=3.4, n=6)
    L.row(E + 134, E + 142, GT + 0.9, 4)
    L.lamp(16, 58, 110, 140, E + 10, E + 60, E + 110); L.balloons(40, 104, 160, E + 48, E + 96)
    return L


def level4():
    """The high wire: openings in the stage with spiked drums at their bottoms, platforms over
    them, a long crossing up on the platforms, strongmen running at the runner."""
    L = Level(4, 432, "the high wire")
    L.row(8, 22, GT + 0.9, 8)
    L.gap(34, 39); L.arc(36.5, h=2.8, half=3.0)
    L.nails(52); L.arc(52)
    L.gap(62, 71); L.platform(66.5, -3.2); L.row(65, 68, -2.3, 4)
    L.valance(86); L.crate(86); L.row(84.8, 87.2, GT + 2.2, 3)
    L.gap(100, 110); L.platform(103, -3.2); L.platform(109, -0.4)
    L.row(102, 104, -2.3, 3); L.row(108, 110, 0.5, 3)
    L.gem(114, 2.8)
    L.carnie(150, starts_at=126, speed=-6.0, kind="circus/Strongman", kill_on_cave=True)
    L.gap(160, 167); L.arc(163.5, h=3.0, half=3.2)
    # up the stairs and across the long opening on the platforms
    L.platform(186, -3.2); L.platform(192, -0.4); L.platform(198, 2.4)
    L.gap(194, 222)
    L.platform(204, 2.4); L.platform(210, 2.4); L.platform(216, -0.4)
    L.row(185, 187, -2.3, 3); L.row(191, 193, 0.5, 3); L.row(197, 205, 3.3, 6); L.row(215, 217, 0.5, 3)
    L.gem(210, 5.2)
    L.carnie(252, starts_at=232, speed=-6.0, kind="circus/Strongman", kill_on_cave=True)
    L.nails(262, 266); L.arc(264, h=2.8, half=3.4, n=6)
    L.gap(276, 281); L.arc(278.5, h=3.0, half=3.0)
    L.valance(300); L.crate(300); L.row(298.8, 301.2, GT + 2.2, 3)
    L.crate(312); L.arc(312, h=2.8)
    L.gap(326, 335); L.platform(330.5, -3.2); L.row(329, 332, -2.3, 4)
    L.crate(346); L.crate(346, 1); L.row(344.8, 346, GT + 3.2, 2)
    L.gem(348, GT + 6.0)
    L.drum(364, 376); L.arc(364, h=3.0); L.arc(376, h=3.0)
    L.gap(390, 396); L.arc(393, h=2.8)
    L.row(404, 424, GT + 0.9, 8)
    L.lamp(16, 80, 140, 176, 240, 306, 360, 412); L.balloons(46, 124, 232, 290, 384)
    return L


def level5():
    """Dr. Locke's big top, the real test: bombers blasting through crate walls, strongmen,
    valances over the crates, openings in the stage, the high platforms, and at the end the big
    red tent where the music box waits."""
    L = Level(5, 468, "the big top")
    L.row(8, 22, GT + 0.9, 8)
    L.nails(30, 34); L.arc(32, h=2.8, half=3.4, n=6)
    L.crate(48); L.crate(49.2); L.crate(49.2, 1); L.row(48, 50.4, GT + 3.4, 3)
    L.crate(62); L.crate(63.2); L.crate(68); L.crate(69.2); L.crate(74)
    L.carnie(84, starts_at=44, speed=-3.2, kind="CarnieBomber")
    L.gap(88, 95); L.arc(91.5, h=3.0, half=3.2)
    L.valance(112); L.crate(112); L.row(110.8, 113.2, GT + 2.2, 3)
    L.platform(124, -3.2); L.platform(130, -0.4); L.platform(136, 2.4)
    L.row(123, 125, -2.3, 3); L.row(129, 131, 0.5, 3); L.row(135, 137, 3.3, 3)
    L.gem(141, 4.2)
    L.carnie(170, starts_at=148, speed=-6.0, kind="circus/Strongman")
    L.drum(186); L.nails(196); L.drum(206)
    L.arc(186, h=3.0); L.arc(196); L.arc(206, h=3.0)
    L.gap(218, 228); L.platform(223, -3.2); L.row(221.5, 224.5, -2.3, 4)
    L.crate(243); L.crate(244.2); L.crate(244.2, 1); L.crate(245.4); L.crate(245.4, 1); L.crate(246.6)
    L.gem(245.4, GT + 5.2)
    L.carnie(268, starts_at=238, speed=-3.0, kind="CarnieBomber")
    L.crate(258); L.crate(261)
    L.valance(276); L.nails(276)
    L.platform(292, -3.2); L.platform(298, -0.4); L.platform(304, 2.4)
    L.gap(300, 326)
    L.platform(310, 2.4); L.platform(316, 2.4); L.platform(322, -0.4)
    L.row(291, 293, -2.3, 3); L.row(297, 299, 0.5, 3); L.row(303, 311, 3.3, 6); L.row(321, 323, 0.5, 3)
    L.carnie(352, starts_at=330, speed=-6.0, kind="circus/Strongman", kill_on_cave=True)
    L.nails(362, 366); L.arc(364, h=2.8, half=3.4, n=6)
    L.valance(382); L.crate(382); L.row(380.8, 383.2, GT + 2.2, 3)
    L.gap(396, 404); L.arc(400, h=3.0, half=3.4)
    L.crate(416); L.crate(416, 1); L.row(414.8, 416, GT + 3.2, 2)
    L.gem(418, GT + 6.0)
    L.drum(432); L.arc(432, h=3.0)
    L.carnie(452, starts_at=432, kill_on_cave=True)
    L.row(440, 462, GT + 0.9, 8)
    L.lamp(16, 56, 104, 150, 212, 268, 340, 392, 440); L.balloons(40, 118, 180, 250, 372, 426)
    return L


LEVELS = [level1, level2, level3, level4, level5]


def main():
    templates()
    wanted = [int(a) for a in sys.argv[1:]] or None
    for make in LEVELS:
        L = make()
        if wanted is None or L.number in wanted:
            L.write()
            L.register()


if __name__ == "__main__":
    main()
