#!/usr/bin/env python3
"""Writes the SunnyForest levels 2 to 5 (content/scenes/sunnyforest_level2.json ... 5).

Each level is laid out below in numbers, one function a level: its stretches of ground and the
gullies between them, its ponds, hollow logs and caves, its hazards, planks, crates and carnies,
its coins and gems, and its scenery in its own light. What every land level shares (the game
manager, the camera with its sky, spawner and destroyer, the runner and its catcher, the
swimmer, the heads-up display with the in-level menu and the power-ups) is copied from the first
level, so the stage keeps one look and one feel. The layout is checked as it is written (coins
clear of hazards, gems in sight, ground under every carnie) and a level that breaks that is not
written. Run it after changing a layout:  python3 tools/sunnyforest_levels.py
"""
import copy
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
FIRST = json.load(open(os.path.join(CONTENT, "scenes", "sunnyforest_level1.json")))
GT = -6.0            # the usual ground top
RUN = 7.0            # the runner's speed, units a second of game time
SWIM = 4.94          # how fast the swimmer gets on, measured over the first level's pond
TILE = 12.0          # one scenery picture's width
CARNIE_Y = 0.63      # a carnie's origin above the ground it stands on
SPAWN_AHEAD = 29.0   # how far ahead of the runner's x sea creatures come in (the camera's offset and the spawner's)
# Depths in a pond, as in the first level's: creatures come in at -5; the bed, the ramp, the rocks
# and the foam of the surface draw in front of them, the pickups and the swimmer (-8) in front of those.
POND_BANK_Z, POND_PICKUP_Z = -6, -7
# The hill a cave runs through, as in the first level (tools/forest_art.py): the top of its
# pieces, their depth (over the ceiling's points, under the runner), and the underside of its rock.
HILL_TOP, HILL_Z, CAVE_ROOF = GT + 15.0, 0.9, 2.05


def r3(v):
    return round(v, 3)


first = level_kit.shared_parts_finder(FIRST)
entity = level_kit.entity
sprite = level_kit.sprite
box = level_kit.box
template = level_kit.load_template


class Level(level_kit.Pickups):
    """One land level as it is laid out, checked and written as a scene."""

    def __init__(self, number, light):
        self.number = number
        self.name = f"SunnyForestLevel{number}"
        self.light = light
        self.spans = []        # stretches of ground: (left, right, top)
        self.gullies = []      # (left, right, top of the ground either side)
        self.ponds = []
        self.tunnels = []      # (left, right, kind): where something hangs over the way
        self.physics = []
        self.top = []          # entities that others name by their path: gates, splashes, markers
        self.scenery = []
        self.hazards = []
        self.platforms = []
        self.boxes = []
        self.carnies = []
        self.coins = []
        self.gems = []
        self.decor = []
        self.finish_x = None
        self.spawn = 1.2       # the spawner's longest wait between creatures while the character swims
        self.counts = {}

    def label(self, shade):
        return f"level{self.number}{shade}"

    def tint(self, sprite_path, key, shade=""):
        return "sprites/" + tinted(sprite_path, self.light.get(key + "_tint"), self.label(shade or key))

    def unique(self, prefix):
        self.counts[prefix] = self.counts.get(prefix, 0) + 1
        return f"{prefix}{self.counts[prefix]:02d}"

    # --- where the runner is when ---------------------------------------------------------------
    def arrival(self, x):
        """Seconds of game time from the start until a runner that never stops reaches `x`: it runs
        everywhere but in the ponds, where it swims."""
        t = (x - 2.0) / RUN
        for p in self.ponds:
            inside = max(0.0, min(x, p["exit"]) - p["bank"])
            t += inside / SWIM - inside / RUN
        return t

    def ground_top(self, x):
        for left, right, top in self.spans:
            if left <= x <= right:
                return top
        return None

    # --- ground -------------------------------------------------------------------------------
    def land(self, left, right, top=GT, edges=(True, True)):
        """A stretch of ground from `left` to `right`; its ends are drawn as a grass lip over an
        earth face where the ground falls away."""
        self.spans.append((left, right, top))
        self.physics.append(entity(self.unique("Ground"), [(left + right) / 2, (top - 34) / 2, 0],
                                   [box([right - left, top + 34])], static=True))
        picture = self.tint("forest/ground.svg", "ground")
        x = left
        while x < right - 0.01:
            w = min(6.0, right - x)
            self.scenery.append(entity(self.unique("GroundTile"), [x + w / 2, top - 13, 2],
                                       [sprite(picture, [w + 0.02, 26])], static=True))
            x += 6.0
        edge = self.tint("forest/ground_edge.svg", "ground")
        if edges[0]:
            self.scenery.append(entity(self.unique("GroundEdge"), [left + 0.5, top - 13, 1.9],
                                       [sprite(edge, [1.2, 26], FlipX=True)], static=True))
        if edges[1]:
            self.scenery.append(entity(self.unique("GroundEdge"), [right - 0.5, top - 13, 1.9],
                                       [sprite(edge, [1.2, 26])], static=True))

    def gully(self, left, right, top=GT):
        """A gap in the ground with stone spikes at its bottom: a fall into it is the end."""
        self.gullies.append((left, right, top))
        floor = top - 3.4
        name = self.unique("Gully")
        self.physics.append(entity(name + "Floor", [(left + right) / 2, (floor - 34) / 2, 0],
                                   [box([right - left, floor + 34])], static=True))
        self.hazards.append(entity(name + "Spikes", [(left + right) / 2, floor + 0.6, 1],
                                   [box([right - left - 0.1, 1.2])], tag="Cave", static=True))
        back = self.tint("forest/pit_back.svg", "ground")
        deep = self.tint("forest/pit_deep.svg", "ground")
        spikes = self.tint("forest/pit_spikes.svg", "ground")
        x = left
        while x < right - 0.01:
            w = min(2.0, right - x)
            self.scenery.append(entity(self.unique("GullyBack"), [x + w / 2, top - 2.0, 2.5],
                                       [sprite(back, [w + 0.02, 4.0])], static=True))
            # below the spikes, dark earth down out of view (a gully on a hill is seen deeper)
            self.scenery.append(entity(self.unique("GullyDeep"), [x + w / 2, top - 4.0 - 11.0, 2.5],
                                       [sprite(deep, [w + 0.02, 22.0])], static=True))
            self.scenery.append(entity(self.unique("GullySpikes"), [x + w / 2, floor + 0.75, 1.5],
                                       [sprite(spikes, [w + 0.02, 1.5])], static=True))
            x += 2.0

    # --- hazards, planks, crates --------------------------------------------------------------
    def place(self, template_name, x, y, into, scale=None, z=1, **kw):
        d = {"template": template_name, "name": self.unique(template_name), "position": [r3(x), r3(y), z]}
        if scale:
            d["scale"] = [scale, scale, 1]
        d.update(kw)
        into.append(d)
        return d

    def thorns(self, x, top=None):
        top = self.ground_top(x) if top is None else top
        self.place("Thorns", x, top + 0.5, self.hazards)

    def rock(self, x, scale=1.0, top=None):
        top = self.ground_top(x) if top is None else top
        self.place("Rock", x, top + 0.9 * scale, self.hazards, scale=scale if scale != 1.0 else None)

    def plank(self, x, top):
        # A plank's entity sits 0.4 above its top: a runner coming at it from the side below that
        # passes through instead of being held up against its end.
        self.place("Plank", x, top + 0.4, self.platforms)

    def crate(self, x, level=0, top=None):
        top = self.ground_top(x) if top is None else top
        self.place("Crate", x, top + 0.6 + 1.2 * level, self.boxes)

    def crates(self, x, high, wide=1, top=None):
        for k in range(wide):
            for level in range(high):
                self.crate(x + 1.2 * k, level, top)

    def carnie(self, x, start_at=None, speed=-3.5, bomber=False, cave=False, top=None, name=None):
        """A carnie standing at `x` that sets off toward the runner once the runner is near
        `start_at` (None: it runs from the start)."""
        top = self.ground_top(x) if top is None else top
        t = template("CarnieBomber" if bomber else "Carnie")
        t["name"] = name or self.unique("Bomber" if bomber else "Carnie")
        t["position"] = [r3(x), r3(top + CARNIE_Y), 0]
        wait = 0.0 if start_at is None else max(0.05, self.arrival(start_at))
        for c in t["components"]:
            if c["type"] == "EnemyScriptCarnie":
                c["WaitForRun"] = round(wait, 2)
                c["VelocityX"] = speed
        if cave:
            t["components"].append({"type": "KillMeOnCave"})
        self.carnies.append(t)

    # --- pickups ------------------------------------------------------------------------------
    arc = level_kit.Pickups.coin_arc

    # --- scenery ------------------------------------------------------------------------------
    def deco(self, picture, x, y, size, z=9.0, flip=False, shade="", order=0):
        """A picture of the scenery in the level's light (`shade` picks the tint: a key of the
        level's light, "" for the picture as drawn)."""
        path = self.tint(picture, shade) if shade else "sprites/" + picture
        c = sprite(path, size, order)
        if flip:
            c["FlipX"] = True
        self.decor.append(entity(self.unique("Decor"), [x, y, z], [c], static=True))

    def sign(self, picture, x):
        self.deco("forest/" + picture, x, self.ground_top(x) + 1.0, (1.6, 2), z=3)

    # --- water --------------------------------------------------------------------------------
    def pond(self, bank, exit, surface=-6.8, floor=-22.0, creatures=None):
        """Water from the bank at `bank` to the exit gate at `exit`: the ground ends at the bank
        and the runner falls in through the entry gate; the swimmer comes out up a ramp of earth
        through the exit gate, and the ground goes on 6 further. Each pond has its own sea
        creature spawner (a spawner that has been switched off does not start again). Creatures
        come into one pond of a level (the first, unless it says no): the swimmer's wave-off
        marker, that keeps them from coming in out of the exit ramp, reaches only the spawner
        named "Spawner"; the other ponds' spawners stay quiet."""
        k = len(self.ponds) + 1
        suffix = "" if k == 1 else str(k)
        if creatures is None:
            creatures = k == 1
        if creatures and any(p["spawner"] == "Spawner" for p in self.ponds):
            raise SystemExit(f"{self.name}: creatures come into one pond of a level only")
        spawner_name = "Spawner" if creatures else f"Spawner{k}"
        top = self.ground_top(bank - 0.1)
        far = exit + 6.0
        self.ponds.append({"bank": bank, "exit": exit, "surface": surface, "floor": floor, "suffix": suffix,
                           "index": k, "spawner": spawner_name})
        self.physics.append(entity("PoolFloor" + suffix, [(bank + exit - 12) / 2, (floor - 34) / 2, 0],
                                   [box([exit - 12 - bank, floor + 34])], static=True))
        # One straight slope from the bed up to the bank: a bend in it would be a corner that a
        # swimmer diving into it wedges in and cannot leave.
        ramp_mid = floor + (top - floor) * 12 / 18
        self.physics.append(entity("Ramp" + suffix, [exit, r3(ramp_mid), 0], [{"type": "PolygonCollider", "Points": [
            [-12, r3(floor - ramp_mid)], [6, r3(top - ramp_mid)], [6, r3(-34 - ramp_mid)],
            [-12, r3(-34 - ramp_mid)]]}], static=True))
        self.physics.append(entity("SurfaceLid" + suffix, [(bank + exit - 1.2) / 2, surface, 0],
                                   [box([exit - 1.2 - bank, 0.4], OneWay=[0, -1])], static=True))
        zone_top, zone_bottom = surface + 0.3, floor - 2
        entry_left, entry_right = bank - 2, exit - 1.4
        splash = "WaterSplash" + suffix
        self.top.append(entity(splash, [bank + 1, surface + 0.2, 0], [
            {"type": "ParticleEffect", "Effect": "effects/pond_splash.json", "PlayOnCreate": False, "Order": 3}]))

        pond_spawner = "Main Camera/" + spawner_name

        def gate(name, x, y, size, offset, exit_gate, force):
            return entity(name, [x, y, 0], [
                box(size, IsTrigger=True, Offset=[0, r3(offset)]),
                {"type": "SoundPlayer", "Clip": "sounds/splash.json", "Volume": 0.9},
                {"type": "PlayerEnterEffect", "WaterEnterParticle": splash, "_FollowObjectScript": "Main Camera",
                 "_PlayerWet": "Swimmer", "_PlayerDry": "Runner", "FishSpawner": pond_spawner,
                 "_exitGate": exit_gate, "EnterForce": 0 if exit_gate else force, "ExitForce": 0}], static=True)

        self.top.append(gate("EntryGate" + suffix, (entry_left + entry_right) / 2, surface,
                                 (entry_right - entry_left, zone_top - zone_bottom),
                                 (zone_top + zone_bottom) / 2 - surface, False, 24.0))
        self.top.append(gate("ExitGate" + suffix, exit + 1.0, (surface + 4.8 + zone_bottom) / 2,
                                 (2.0, surface + 4.8 - zone_bottom), 0, True, 0))
        # Creatures come in between these heights: their backs under the surface, their bellies
        # over the rocks on the bed.
        self.top.append(entity("WaterTop" + suffix, [bank + 30, surface - 1.6, 0], static=True))
        self.top.append(entity("WaterBottom" + suffix, [bank + 30, r3(min(floor + 6.0, surface - 4.0)), 0],
                               static=True))
        if creatures:
            # Past this marker the pond's spawner waits longer than any swim (the swimmer's
            # wave-off wait), so that no creature comes in out of the ramp to the exit bank: the
            # last one comes while the spawner, SPAWN_AHEAD before the swimmer, is short of the
            # ramp's foot by more than a spawner's longest wait.
            bottom = min(floor + 6.0, surface - 4.0)
            ramp_at_bottom = exit - 12 + 12 * (bottom - floor) / (ramp_mid - floor)
            marker = ramp_at_bottom - SPAWN_AHEAD - self.spawn * SWIM
            self.top.append(entity("SpawnsEnd", [r3(max(marker, bank + 4)), r3((surface + floor) / 2), 0],
                                   [box([0.4, surface - floor], IsTrigger=True)], static=True, tag="WaweOff"))

        earth = self.tint("forest/ground.svg", "ground")
        x = bank
        while x < exit - 12 - 0.01:
            w = min(6.0, exit - 12 - x)
            self.scenery.append(entity(self.unique("PoolBed"), [x + w / 2, floor - 13, POND_BANK_Z],
                                       [sprite(earth, [w + 0.02, 26])], static=True))
            x += 6.0

        def ramp_top(xx):
            return floor + (xx - exit + 12) * ((top - floor) / 18)

        for j in range(9):
            xx = exit - 11 + 2 * j
            self.scenery.append(entity(self.unique("RampTile"), [xx, ramp_top(xx) - 13 + 0.3, POND_BANK_Z],
                                       [sprite(earth, [2.05, 26])], static=True))
        # where the ground drops into the water: a rounded bank instead of the ground's edge, and
        # reeds at both ends of the water, where the form changes
        self.scenery = [d for d in self.scenery
                        if not (d["name"].startswith("GroundEdge") and abs(d["position"][0] - (bank - 0.5)) < 1e-6)]
        self.scenery.append(entity(self.unique("PondBank"), [bank - 0.1, top - 8.5, 1.9],
                                   [sprite(self.tint("forest/bank.svg", "ground"), [1.6, 17])], static=True))
        reeds = self.tint("forest/pond_reeds.svg", "bushes")
        self.scenery.append(entity(self.unique("ReedsIn"), [bank + 0.9, surface + 1.2, -6.5],
                                   [sprite(reeds, [2.4, 3])], static=True))
        self.scenery.append(entity(self.unique("ReedsOut"), [exit - 1.5, surface + 1.2, -6.5],
                                   [sprite(reeds, [2.4, 3], FlipX=True)], static=True))
        pond_back = self.tint("forest/pond_back.svg", "water")
        body = self.tint("forest/water_body.svg", "water")
        deep = self.tint("forest/water_deep.svg", "water")
        line = self.tint("forest/water_surface.svg", "water")
        x = bank
        while x < far - 0.01:
            w = min(6.0, far - x)
            self.scenery.append(entity(self.unique("Water"), [x + w / 2, surface - 5, 3],
                                       [sprite(body, [w + 0.02, 10.02])], static=True))
            self.scenery.append(entity(self.unique("PondBack"), [x + w / 2, surface - 10, 4],
                                       [sprite(pond_back, [w + 0.02, 20])], static=True))
            self.scenery.append(entity(self.unique("Deep"), [x + w / 2, surface - 15, 3],
                                       [sprite(deep, [w + 0.02, 10.02])], static=True))
            if floor < surface - 20:
                self.scenery.append(entity(self.unique("Deeper"), [x + w / 2, surface - 25, 3],
                                           [sprite(deep, [w + 0.02, 10.02])], static=True))
            self.scenery.append(entity(self.unique("Surface"), [x + w / 2, surface + 0.05, POND_BANK_Z],
                                       [sprite(line, [w + 0.02, 1.2], 0, Color=[1, 1, 1, 0.85])], static=True))
            x += 6.0

    def bed_rock(self, x, scale, floor):
        """A rock on a pond's bed: a bump costs the swimmer a heart."""
        self.place("Rock", x, floor + 0.9 * scale, self.hazards, scale=scale, z=POND_BANK_Z)

    def crystal(self, x, floor, scale=1.6):
        """A crystal on a pond's bed: deadly to the swimmer."""
        self.place("Crystal", x, floor + 0.7, self.hazards, scale=scale, z=POND_BANK_Z)

    # --- overhead -----------------------------------------------------------------------------
    def cave(self, left, right, sign=True):
        """A cave through a hill, as the first level's (tools/forest_art.py draws its pieces): a
        low ceiling of deadly points (one jump, never two) over dim rock, the hill's bare rock over
        the first stretch inside with thorns on a vine under it, that a jump in the air meets for
        a heart where the sign before the cave warned of it. The hill's rock comes in tiles of 7
        between the two mouths, so a cave is 4 + 7k long."""
        tiles = (right - left - 4) / 7
        if abs(tiles - round(tiles)) > 1e-6 or tiles < 2:
            raise SystemExit(f"{self.name}: the cave from {left} to {right} is not 4 + 7k long")
        self.tunnels.append((left, right, "cave"))
        name = self.unique("Cave")
        points0 = left + 7.0
        count = int((right - 3.0 - points0) // 6)
        points1 = points0 + 6.0 * count
        half = (points1 - points0) / 2
        # one shape for all the points, so a runner that dies against them and slides on is not
        # hit anew by the next stretch
        self.hazards.append(entity(name + "Points", [r3((points0 + points1) / 2), 1.2, 1], [
            {"type": "PolygonCollider", "Points": [[-half, 2], [-half, 0.4], [0.8 - half, -1.4], [half - 0.8, -1.4],
                                                   [half, 0.5], [half, 2]]}],
            [entity(f"Points{k}", [r3(-half + 3 + 6 * k), 0, 0], [sprite("sprites/forest/stalactite.svg", [6, 4], 1)])
             for k in range(count)], static=True, tag="Cave"))
        roof = CAVE_ROOF
        for part, x0, x1 in (("RoofIn", left, points0), ("RoofOut", points1, right)):
            if x1 - x0 > 0.01:
                self.physics.append(entity(name + part, [r3((x0 + x1) / 2), roof + 0.6, 0],
                                           [box([x1 - x0, 1.2])], static=True))
        self.hazards.append(entity(name + "HangingThorns", [left + 3.5, -0.2, 1],
                                   [box([1.1, 0.6], IsTrigger=True)],
                                   [entity("Look", [0, 0.9, 0],
                                           [sprite("sprites/forest/hanging_thorns.svg", [1.6, 2.6], 1)])],
                                   static=True, tag="Cave"))
        back = self.tint("forest/cave_back.svg", "cave")
        rock = self.tint("forest/cave_rock.svg", "cave")
        mouth = self.tint("forest/cave_mouth.svg", "cave")
        x = left
        while x < right - 0.01:
            w = min(8.0, right - x)
            self.scenery.append(entity(self.unique("CaveBack"), [x + w / 2, GT + 6.5, 8],
                                       [sprite(back, [w + 0.02, 14])], static=True))
            x += 8.0
        for k in range(int(round(tiles))):
            self.scenery.append(entity(self.unique("HillRock"), [left + 5.5 + 7 * k, HILL_TOP - 3.6, HILL_Z],
                                       [sprite(rock, [7.02, 7.2])], static=True))
        self.scenery.append(entity(name + "MouthIn", [left - 1, GT + 7.5, HILL_Z], [sprite(mouth, [6, 15])],
                                   static=True))
        self.scenery.append(entity(name + "MouthOut", [right + 1, GT + 7.5, HILL_Z],
                                   [sprite(mouth, [6, 15], FlipX=True)], static=True))
        if sign:
            self.deco("forest/sign_keep_low.svg", left - 6.0, GT + 1.2, (2.6, 2.4), z=3)

    def hollow_log(self, left, right, top=GT, room=5.5):
        """A fallen hollow trunk to run through: its roof, `room` over the floor, is solid wood
        bristling with splinters underneath (a heart), low enough that a second jump inside meets
        them."""
        self.tunnels.append((left, right, "log"))
        roof = top + room
        name = self.unique("Log")
        self.physics.append(entity(name + "Roof", [(left + right) / 2, roof + 1.1, 0], [box([right - left, 2.2])],
                                   static=True))
        self.hazards.append(entity(name + "Splinters", [(left + right) / 2, roof - 0.2, 1],
                                   [box([right - left - 0.6, 0.4], IsTrigger=True)], tag="Cave", static=True))
        inside = self.tint("forest/log_inside.svg", "log")
        bark = self.tint("forest/log_roof.svg", "log")
        floor = self.tint("forest/log_floor.svg", "log")
        x = left
        while x < right - 0.01:
            w = min(4.0, right - x)
            self.scenery.append(entity(self.unique("LogInside"), [x + w / 2, top + room / 2, 7],
                                       [sprite(inside, [w + 0.02, room])], static=True))
            self.scenery.append(entity(self.unique("LogRoof"), [x + w / 2, roof + 0.9, 0.5],
                                       [sprite(bark, [w + 0.02, 3.0], 2)], static=True))
            self.scenery.append(entity(self.unique("LogFloor"), [x + w / 2, top - 0.25, 1.8],
                                       [sprite(floor, [w + 0.02, 0.8])], static=True))
            x += 4.0
        rim = self.tint("forest/log_mouth.svg", "log")
        mouth = room + 2.1
        self.scenery.append(entity(name + "MouthIn", [left, top - 0.6 + mouth / 2, 0.4],
                                   [sprite(rim, [2.2, mouth], 2)], static=True))
        self.scenery.append(entity(name + "MouthOut", [right, top - 0.6 + mouth / 2, -0.6],
                                   [sprite(rim, [2.2, mouth], 2, FlipX=True)], static=True))

    def finish(self, x):
        self.finish_x = x

    # --- checks -------------------------------------------------------------------------------
    def hazard_boxes(self):
        """Rough boxes of what hurts, for the checks: (left, bottom, right, top, name)."""
        out = []
        for h in self.hazards:
            x, y = h["position"][0], h["position"][1]
            s = (h.get("scale") or [1, 1])[0]
            kind = h.get("template", h["name"])
            if kind == "Thorns":
                out.append((x - 0.6, y - 0.42, x + 0.6, y + 0.18, h["name"]))
            elif kind == "Rock":
                out.append((x - 0.64 * s, y - 0.9 * s, x + 0.72 * s, y + 0.75 * s, h["name"]))
            elif kind == "Stalactites":
                out.append((x - 3, y - 1.4, x + 3, y + 2, h["name"]))
            elif kind == "Crystal":
                out.append((x - 0.5 * s, y - 0.7 * s, x + 0.5 * s, y + 0.7 * s, h["name"]))
            elif h["components"][0]["type"] == "PolygonCollider":
                xs = [q[0] for q in h["components"][0]["Points"]]
                ys = [q[1] for q in h["components"][0]["Points"]]
                out.append((x + min(xs), y + min(ys), x + max(xs), y + max(ys), h["name"]))
            else:
                c = h["components"][0]
                w, hh = c["Size"]
                out.append((x - w / 2, y - hh / 2, x + w / 2, y + hh / 2, h["name"]))
        return out

    def check(self):
        problems = level_kit.Problems(self.name)
        boxes = self.hazard_boxes()
        for kind, spots, clear in (("coin", self.coins, 0.75), ("gem", self.gems, 0.9)):
            for (x, y) in spots:
                piece = f"{kind} at {(x, y)}"
                for (l, b, r, t, name) in boxes:
                    dx = max(l - x, 0, x - r)
                    dy = max(b - y, 0, y - t)
                    problems.require(math.hypot(dx, dy) >= clear, piece, f"nearer than {clear} to {name}")
                g = self.ground_top(x)
                problems.require(g is None or y >= g + 0.5 or any(p["bank"] <= x <= p["exit"] + 6 for p in self.ponds),
                                 piece, f"in the ground, whose top is at {g}")
                problems.require(0 < x < self.finish_x, piece, f"outside the level (0 to {self.finish_x:g})")
        for c in self.carnies:
            x = c["position"][0]
            problems.require(self.ground_top(x) is not None, f"{c['name']} at {x}", "stands on no ground")
        problems.require(len(self.gems) == 3, "gems", f"{len(self.gems)} of them, where a level has 3")
        problems.require(60 <= len(self.coins) <= 130, "coins", f"{len(self.coins)} of them, not 60 to 130")
        problems.raise_if_any()

    def pickup_depth(self, x, y):
        """A pickup under water draws in front of the creatures, one on land as usual."""
        wet = any(p["bank"] <= x <= p["exit"] + 6 and y < p["surface"] for p in self.ponds)
        return POND_PICKUP_Z if wet else 1

    # --- the scene ------------------------------------------------------------------------------
    def scene(self):
        light = self.light
        manager = first("GameManager")
        manager["components"][0]["LevelNameGemSave"] = self.name + "Gems"

        camera = first("Main Camera")
        camera["components"][0]["Background"] = light["background"]
        sky = next(c for c in camera["children"] if c["name"] == "Sky")
        sky["components"][0]["Sprite"] = self.tint("forest/" + light.get("sky", "sky_far.svg"), "sky")
        spawner = next(c for c in camera["children"] if c["name"] == "Spawner")
        at = camera["children"].index(spawner)
        camera["children"].remove(spawner)
        for p in self.ponds:
            one = copy.deepcopy(spawner)
            one["name"] = p["spawner"]
            one["components"][0]["UpRange"] = "WaterTop" + p["suffix"]
            one["components"][0]["DownRange"] = "WaterBottom" + p["suffix"]
            # a quiet pond's spawner waits longer than any swim before its first creature
            one["components"][0]["secToSpawn"] = self.spawn if p["spawner"] == "Spawner" else 1.0e6
            camera["children"].insert(at, one)
            at += 1

        swimmer = first("Swimmer")
        swimmer["position"] = [self.ponds[0]["bank"] + 2 if self.ponds else 0, -10, swimmer["position"][2]]

        scenery = []
        trees = self.tint("forest/" + light.get("trees", "trees_mid.svg"), "trees")
        bushes = self.tint("forest/" + light.get("bushes", "bushes_near.svg"), "bushes")
        x, k = -12.0, 0
        while x < self.finish_x + 20:
            scenery.append(entity(f"Trees{k:02d}", [x + 6, 0, 20], [sprite(trees, [12, 20])], static=True))
            scenery.append(entity(f"Bushes{k:02d}", [x + 2, 0, 10], [sprite(bushes, [12, 20])], static=True))
            x += TILE
            k += 1

        entities = [manager, {"name": "LastStage", "components": [{"type": "LastStage", "Stage": 1}]}, camera,
                    first("Runner"), first("Catcher"), first("RunnerCrash"), swimmer, first("DeathEffect"),
                    entity("Ground", None, None, self.physics, static=True)] + self.top + [
                    entity("Scenery", None, None, scenery + self.scenery + self.decor, static=True),
                    entity("Hazards", None, None, self.hazards, static=True),
                    entity("Platforms", None, None, self.platforms),
                    entity("Boxes", None, None, self.boxes)]
        entities += self.carnies
        entities.append(entity("Trinkets", None, None, [
            {"template": "Trinket", "name": f"Trinket{k:02d}", "position": [x, y, self.pickup_depth(x, y)]}
            for k, (x, y) in enumerate(sorted(self.coins), 1)]))
        entities.append(entity("Gems", None, None, [
            {"template": "Gem", "name": f"Gem{k}", "position": [x, y, self.pickup_depth(x, y)]}
            for k, (x, y) in enumerate(self.gems, 1)]))
        finish = first("Finish")
        finish["position"] = [self.finish_x, self.ground_top(self.finish_x) + 3.0, 1.5]
        entities.append(finish)

        hud = first("HUD")
        menu = next(c for c in hud["components"] if c["type"] == "InGameMenu")
        menu["nextStageFirstLevelString"] = "Stage2Outro"
        if self.number == 5:
            # The last level of the stage: the finish panel's way on is the next stage.
            next(c for c in hud["children"] if c.get("name") == "Menu")["template"] = "InGameMenuStageEnd"
            menu["NextLevel"] = None
            menu["nextStageButton"] = "HUD/Menu/FinishPanel/Card/NextStage"
        hud["children"] = [c for c in hud["children"] if c.get("name") != "PowerUps"]
        entities.append(hud)
        entities.append({"template": "ScreenshotToast"})
        entities.append(scene_music.music_entity("sunnyforest"))
        level = {"format": 1, "entities": entities}
        power_ups.add_power_ups(level)
        return level

    def write(self):
        self.check()
        written = level_kit.write_content(f"scenes/sunnyforest_level{self.number}.json", self.scene())
        land = sum(r - l for l, r, _ in self.spans)
        water = sum(p["exit"] - p["bank"] for p in self.ponds)
        print(f"wrote {written}: {len(self.coins)} coins, "
              f"{len(self.carnies)} carnies, {land:.0f} of ground, {water:.0f} of water, "
              f"about {self.arrival(self.finish_x) / 1.1:.0f} s")


# --- Level 2: the river crossing ----------------------------------------------------------------
# A fresh morning. Gullies come in: a gap in the ground with stone spikes at its bottom, first
# narrow, then wide with a plank over it. Halfway, a river to swim across, a gem on its bed
# between the crystals; on the far bank carnies come at the runner three in a row (Bo's turn),
# under coins too high to jump for (the magnet's).
def level2():
    L = Level(2, {"background": "#9fdcf7", "trees_tint": [0.96, 1.02, 0.96], "bushes_tint": [0.96, 1.02, 0.96]})
    L.land(-12, 46, edges=(False, True))
    L.row(6, 16, GT + 0.9, 6)
    L.thorns(24)
    L.arc(24, GT + 1.2, 2.4, 3.0, 5)
    L.rock(36)
    L.arc(36, GT + 1.2, 2.6, 3.0, 5)
    # the gullies: one jump over the first, and over the second
    L.gully(46, 50)
    L.arc(48, GT + 1.4, 2.6, 3.2, 5)
    L.land(50, 62)
    L.thorns(57)
    L.gully(62, 67)
    L.arc(64.5, GT + 1.4, 2.8, 3.4, 5)
    L.land(67, 78)
    # a wide gully with a plank over it: jump up, run along, jump off
    L.gully(78, 88)
    L.plank(83, -3.4)
    L.row(81.5, 84.5, -2.4, 3)
    L.land(88, 135)
    L.carnie(104, start_at=90)
    L.row(94, 99, GT + 0.9, 3)
    L.crates(114, 2)
    L.row(113.6, 114.4, GT + 3.3, 2)
    L.thorns(124)
    L.arc(124, GT + 1.2, 2.4, 3.0, 5)
    # the oak: planks up into its crown, the first gem at the top, and a gully below
    L.deco("forest/oak_big.svg", 142, 1.5, (14, 17), z=6)
    L.plank(132, -3.2)
    L.plank(138, -0.4)
    L.plank(144, 2.4)
    L.row(131, 133, -2.2, 3)
    L.row(137, 139, 0.6, 3)
    L.gem(145.5, 4.0)
    L.gully(135, 146)
    L.land(146, 198)
    L.line(148, 1.5, 152, -2.5, 3)
    # a crate wall with a bomber behind it: it blows the wall away, then it has to be jumped
    L.crates(168, 1, 3)
    L.carnie(175, start_at=150, speed=-3.0, bomber=True)
    L.row(158, 163, GT + 0.9, 4)
    L.arc(169.2, GT + 2.2, 2.0, 2.4, 3)
    L.thorns(186)
    L.arc(186, GT + 1.2, 2.4, 3.0, 5)
    L.sign("sign_jump.svg", 193)
    # the river
    L.pond(198, 262, surface=-6.8, floor=-19.0)
    F = -19.0
    L.row(202, 210, -8.0, 5)
    L.bed_rock(214, 2.6, F)
    L.line(212, -8.4, 218, -9.0, 3)
    L.crystal(225, F)
    L.crystal(233, F)
    L.line(219, -9.5, 226, -15.5, 4)
    L.gem(229, -17.2)                        # on the bed between the two crystals
    L.line(232, -15.5, 239, -9.5, 4)
    L.bed_rock(244, 2.2, F)
    L.row(242, 252, -8.2, 5)
    L.row(255, 261, -7.8, 3)
    L.land(268, 334, edges=(False, True))
    # the far bank: coins too high to jump for (the magnet's), then three carnies in a row (Bo's)
    L.row(270, 286, GT + 7.4, 8)
    L.row(272, 278, GT + 0.9, 4)
    L.sign("sign_bo.svg", 281)
    L.carnie(302, start_at=282)
    L.carnie(312, start_at=282)
    L.carnie(322, start_at=282)
    L.row(288, 292, GT + 0.9, 3)
    L.thorns(328)
    L.arc(328, GT + 1.2, 2.4, 3.0, 5)
    # the last gullies, the last gem high over the widest of them
    L.gully(334, 338)
    L.land(338, 346)
    L.gully(346, 356)
    L.plank(349, -3.2)
    L.plank(354, -0.4)
    L.gem(357, 2.6)
    L.line(352.5, 0.6, 355.5, 0.6, 2)
    L.land(356, 400, edges=(True, False))
    L.line(359, 1.0, 362, -3.0, 3)
    L.crates(370, 1, 2)
    L.row(369.6, 371.8, GT + 2.1, 3)
    L.carnie(382, start_at=366)
    L.row(376, 380, GT + 0.9, 3)
    L.finish(390)
    # morning scenery: reeds by the river, flowers in the meadow
    for x in (196, 263, 266):
        L.deco("forest/reeds.svg", x, GT + 0.9, (2.0, 2.0), z=4, flip=x > 200)
    return L


# --- Level 3: the hollow logs on the hill -------------------------------------------------------
# A warm afternoon. Fallen hollow trunks to run through, their roofs bristling with splinters
# underneath: inside there is room for one jump, never two, and what waits inside (thorns, then a
# carnie running the other way) has to be cleared with that one jump. Between them a hill with an
# oak whose planks lead to the first gem, carnies that run into thorns and are gone, a pond with
# the second gem deep between crystals, and the third gem on the roof of the last log: a plank up
# to it, and the tunnel underneath for whoever lets it go.
def level3():
    warm = [1.04, 1.0, 0.86]
    L = Level(3, {"background": "#a9d6ee", "trees_tint": warm, "bushes_tint": warm, "ground_tint": [1.03, 1.0, 0.9],
                  "sky_tint": [1.03, 1.0, 0.9], "log_tint": [1.0, 1.0, 1.0], "water_tint": [1.0, 1.0, 0.96]})
    L.land(-12, 62, edges=(False, False))
    L.row(6, 14, GT + 0.9, 3)
    L.thorns(22)
    L.arc(22, GT + 1.2, 2.4, 3.0, 5)
    # the first log: one jump over the thorns inside
    L.hollow_log(30, 44)
    L.row(31, 33, GT + 0.9, 2)
    L.thorns(37)
    L.arc(37, GT + 1.2, 2.2, 2.6, 5)
    L.row(41, 43, GT + 0.9, 2)
    L.rock(53)
    L.arc(53, GT + 1.2, 2.6, 3.0, 5)
    L.sign("sign_jump.svg", 58)
    # up the hill, and the oak on it with its planks up to the first gem over a gully
    H = GT + 2.0
    L.land(62, 84, top=H)
    L.row(66, 72, H + 0.9, 4)
    L.deco("forest/oak_big.svg", 86, H + 7.5, (14, 17), z=6)
    L.plank(80, H + 2.8)
    L.plank(86, H + 5.6)
    L.row(79, 81, H + 3.8, 3)
    L.row(85, 87, H + 6.6, 3)
    L.gem(89.5, H + 7.6)
    L.gully(84, 93, top=H)
    L.land(93, 124, top=H)
    L.line(91, H + 5.0, 95, H + 1.6, 3)
    # a crate wall with a bomber behind it
    L.crates(104, 1, 3)
    L.carnie(111, start_at=94, speed=-3.0, bomber=True)
    L.arc(105.2, H + 2.2, 2.0, 2.4, 3)
    L.thorns(118)
    L.arc(118, H + 1.2, 2.4, 3.0, 5)
    # down the hill: carnies charge at the runner and run into the thorns on the way
    L.land(124, 158, edges=(False, True))
    L.thorns(134)
    L.carnie(146, start_at=122, cave=True)
    L.row(127, 131, GT + 0.9, 3)
    L.arc(134, GT + 1.2, 2.4, 3.0, 5)
    L.carnie(152, start_at=134, cave=True)
    L.row(140, 144, GT + 0.9, 3)
    # the pond: the second gem deep between the crystals
    F = -20.0
    L.pond(158, 214, surface=-6.8, floor=F)
    L.row(162, 168, -8.0, 4)
    L.bed_rock(172, 2.6, F)
    L.crystal(181, F)
    L.crystal(189, F)
    L.line(172, -9.0, 181, -16.0, 4)
    L.gem(185, -18.2)
    L.line(189, -16.0, 197, -9.0, 4)
    L.bed_rock(202, 2.2, F)
    L.row(199, 212, -8.0, 5)
    L.land(220, 300, edges=(False, False))
    L.row(222, 228, GT + 0.9, 3)
    # the long log with a carnie coming through it the other way: one jump over it, inside
    L.hollow_log(234, 254, room=6.0)
    L.carnie(252, start_at=214)
    L.row(236, 240, GT + 0.9, 3)
    L.row(248, 252, GT + 0.9, 3)
    L.crates(264, 2)
    L.row(263.6, 264.4, GT + 3.3, 2)
    L.thorns(276)
    L.arc(276, GT + 1.2, 2.4, 3.0, 5)
    # a pair of carnies for Bo, under coins only the magnet reaches
    L.sign("sign_bo.svg", 280)
    L.row(278, 292, GT + 7.4, 6)
    L.carnie(291, start_at=280)
    L.carnie(295, start_at=280)
    L.row(284, 286, GT + 0.9, 2)
    # the last log: its roof is the way to the third gem, the tunnel the way that lets it go
    L.plank(297, GT + 2.8)
    L.plank(302, GT + 5.6)
    L.row(296, 298, GT + 3.8, 3)
    L.row(301, 303, GT + 6.6, 3)
    L.hollow_log(306, 322)
    L.land(300, 336, edges=(False, True))
    L.row(308, 312, GT + 8.7, 3)
    L.gem(316, GT + 8.9)
    L.thorns(314)
    L.row(325, 329, GT + 0.9, 3)
    # the treetops: planks over a wide gully
    L.gully(336, 360)
    L.plank(339, GT + 2.6)
    L.plank(345, GT + 3.6)
    L.plank(351, GT + 2.8)
    L.plank(357, GT + 3.4)
    L.row(338, 340, GT + 3.6, 2)
    L.row(344, 346, GT + 4.6, 2)
    L.row(350, 352, GT + 3.8, 2)
    L.row(356, 358, GT + 4.4, 2)
    L.land(360, 410, edges=(True, False))
    L.crates(372, 1, 2)
    L.carnie(380, start_at=362, speed=-3.0, bomber=True)
    L.row(368, 371, GT + 0.9, 3)
    L.arc(373, GT + 2.0, 2.2, 2.6, 3)
    L.thorns(390)
    L.arc(390, GT + 1.2, 2.4, 3.0, 5)
    L.finish(400)
    for x in (156, 215, 218):
        L.deco("forest/reeds.svg", x, GT + 0.9, (2.0, 2.0), z=4, flip=x > 160)
    return L


# --- Level 4: the stone caves and the two creeks -------------------------------------------------
# Deep in the forest at noon, under a greener light. Stone caves whose ceilings of points kill at
# a touch: one jump inside, never two, first over thorns and then over a carnie coming through.
# A staircase of planks to the first gem over a gully too wide to jump, a bomber's crate wall and
# Bo's row of carnies under the magnet's coins, then two creeks, the second deep with the second
# gem between crystals, and a hill whose gully hides the third gem up in the air.
def level4():
    green = [0.92, 1.0, 0.93]
    L = Level(4, {"background": "#8fd0ea", "trees_tint": green, "bushes_tint": green,
                  "sky_tint": [0.96, 1.0, 1.0], "cave_tint": [0.95, 1.0, 0.98]})
    L.land(-12, 44, edges=(False, True))
    L.row(6, 14, GT + 0.9, 5)
    L.thorns(20)
    L.arc(20, GT + 1.2, 2.4, 3.0, 5)
    L.rock(32)
    L.arc(32, GT + 1.2, 2.6, 3.0, 5)
    L.gully(44, 50)
    L.arc(47, GT + 1.4, 2.6, 3.2, 5)
    L.land(50, 100)
    # the first cave: thorns under a ceiling that kills
    L.cave(62, 87)
    L.row(63, 67, GT + 0.9, 3)
    L.thorns(70)
    L.arc(70, GT + 1.2, 2.0, 2.6, 5)
    L.row(73, 77, GT + 0.9, 3)
    L.thorns(81)
    L.arc(81, GT + 1.2, 2.0, 2.6, 5)
    # planks up over a gully too wide for any jump, the first gem at the top
    L.plank(97, GT + 2.6)
    L.plank(103, GT + 5.0)
    L.plank(109, GT + 7.4)
    L.row(96, 98, GT + 3.6, 3)
    L.row(102, 104, GT + 6.0, 3)
    L.gem(109.0, GT + 8.4)
    L.gully(100, 114)
    L.land(114, 150)
    L.line(114, GT + 7.0, 118, GT + 3.0, 3)
    # a bomber's crate wall, then Bo's row of carnies under coins only the magnet reaches
    L.crates(124, 1, 3)
    L.carnie(131, start_at=114, speed=-3.0, bomber=True)
    L.arc(125.2, GT + 2.2, 2.0, 2.4, 3)
    L.row(130, 146, GT + 7.4, 8)
    L.sign("sign_bo.svg", 129)
    L.carnie(138, start_at=130)
    L.carnie(143, start_at=130)
    L.carnie(148, start_at=130)
    # the first creek
    F1 = -18.0
    L.pond(150, 190, surface=-6.8, floor=F1, creatures=False)
    L.row(154, 160, -8.0, 4)
    L.bed_rock(165, 2.4, F1)
    L.line(162, -9.0, 170, -12.0, 4)
    L.crystal(176, F1)
    L.row(172, 188, -8.2, 6)
    L.land(196, 248, edges=(False, True))
    # the second cave, a carnie coming through it
    L.row(198, 204, GT + 0.9, 4)
    L.cave(206, 238)
    L.carnie(236, start_at=196)
    L.thorns(214)
    L.arc(214, GT + 1.2, 2.0, 2.6, 5)
    L.row(218, 224, GT + 0.9, 4)
    L.row(230, 235, GT + 0.9, 3)
    L.gully(248, 258)
    L.plank(253, GT + 2.6)
    L.row(251.5, 254.5, GT + 3.6, 3)
    L.land(258, 292)
    L.thorns(266)
    L.arc(266, GT + 1.2, 2.4, 3.0, 5)
    L.crates(278, 2)
    L.row(277.6, 278.4, GT + 3.3, 2)
    L.sign("sign_jump.svg", 288)
    # the second creek, deep: the second gem on its bed between two crystals
    F2 = -22.0
    L.pond(292, 344, surface=-6.8, floor=F2, creatures=True)
    L.row(296, 302, -8.0, 4)
    L.bed_rock(306, 2.8, F2)
    L.crystal(317, F2)
    L.crystal(325, F2)
    L.line(309, -10.0, 317, -18.0, 4)
    L.gem(321, -20.2)
    L.line(325, -18.0, 333, -10.0, 4)
    L.bed_rock(338, 2.4, F2)
    L.row(334, 342, -8.0, 4)
    L.land(350, 364, edges=(False, False))
    L.row(352, 358, GT + 0.9, 4)
    # the hill: its gully is crossed by a plank, the third gem high above the plank's end
    H = GT + 2.0
    L.land(364, 376, top=H)
    L.row(366, 372, H + 0.9, 4)
    L.gully(376, 386, top=H)
    L.plank(381, H + 2.2)
    L.gem(384.5, H + 7.2)
    L.line(378, H + 3.2, 380, H + 3.2, 2)
    L.land(386, 398, top=H)
    L.thorns(392, top=H)
    L.arc(392, H + 1.2, 2.4, 3.0, 5)
    L.land(398, 430, edges=(False, False))
    L.crates(410, 1, 2)
    L.carnie(418, start_at=400, speed=-3.0, bomber=True)
    L.row(404, 408, GT + 0.9, 3)
    L.finish(424)
    for x in (148, 191, 194, 290, 345, 348):
        L.deco("forest/reeds.svg", x, GT + 0.9, (2.0, 2.0), z=4, flip=x in (191, 194, 345, 348))
    return L


# --- Level 5: sundown -----------------------------------------------------------------------------
# The stage's last run, in the evening light, with everything the forest has taught: a wide gully,
# a cave with a carnie coming through, a hollow log with thorns inside, a hill whose oak holds the
# first gem, carnies that fall into a gully running at the runner, a pond with the second gem
# deep between crystals, Bo's stampede under the magnet's coins, a second log with a carnie in it,
# a treetop crossing, a second pond, and the third gem over the last gully, the hardest to reach.
def level5():
    dusk = [1.08, 0.88, 0.76]
    L = Level(5, {"background": "#f2b98a", "sky": "sky_sunset.svg", "trees_tint": dusk, "bushes_tint": dusk,
                  "ground_tint": [1.05, 0.9, 0.8], "cave_tint": [1.0, 0.86, 0.8], "log_tint": [1.05, 0.9, 0.8],
                  "water_tint": [1.04, 0.9, 0.86]})
    L.land(-12, 40, edges=(False, True))
    L.row(6, 12, GT + 0.9, 4)
    L.thorns(18)
    L.thorns(26)
    L.arc(18, GT + 1.2, 2.4, 3.0, 5)
    L.rock(34)
    L.gully(40, 47)
    L.arc(43.5, GT + 1.6, 3.0, 3.4, 5)
    L.land(47, 96, edges=(True, True))
    # the cave, a carnie coming through it
    L.cave(56, 88)
    L.thorns(64)
    L.arc(64, GT + 1.2, 2.0, 2.6, 5)
    L.carnie(86, start_at=50)
    L.row(70, 76, GT + 0.9, 4)
    L.thorns(80)
    L.arc(80, GT + 1.2, 2.0, 2.6, 5)
    L.gully(96, 106)
    L.plank(101, GT + 2.6)
    L.row(99.5, 102.5, GT + 3.6, 3)
    L.land(106, 134, edges=(True, False))
    # the first log, thorns twice inside
    L.hollow_log(110, 128)
    L.thorns(116)
    L.arc(116, GT + 1.2, 2.2, 2.6, 5)
    L.thorns(123)
    L.arc(123, GT + 1.2, 2.2, 2.6, 5)
    # the hill and its oak: planks up to the first gem, over a gully
    H = GT + 2.0
    L.land(134, 150, top=H)
    L.row(136, 142, H + 0.9, 4)
    L.deco("forest/oak_big.svg", 156, H + 7.5, (14, 17), z=6)
    L.plank(148, H + 2.6)
    L.plank(154, H + 5.2)
    L.plank(160, H + 7.8)
    L.row(147, 149, H + 3.6, 3)
    L.row(153, 155, H + 6.2, 3)
    L.gem(161, H + 8.6)
    L.gully(150, 164, top=H)
    L.land(164, 178, top=H)
    L.line(165, H + 6.0, 169, H + 2.0, 3)
    L.thorns(174, top=H)
    L.arc(174, H + 1.2, 2.4, 3.0, 5)
    # down the hill: carnies charge and fall into the gully between
    L.land(178, 190, edges=(False, True))
    L.gully(190, 196)
    L.arc(193, GT + 1.4, 2.6, 3.2, 5)
    L.land(196, 214, edges=(True, True))
    L.carnie(204, start_at=178, cave=True)
    L.carnie(210, start_at=178, cave=True)
    # the first pond: the second gem deep between the crystals, rocks on the way
    F = -20.0
    L.pond(214, 266, surface=-6.8, floor=F)
    L.row(218, 224, -8.0, 4)
    L.bed_rock(228, 2.8, F)
    L.crystal(238, F)
    L.crystal(245, F)
    L.line(229, -10.0, 237, -16.0, 4)
    L.gem(241.5, -18.2)
    L.line(246, -16.0, 253, -10.0, 4)
    L.bed_rock(257, 2.4, F)
    L.row(254, 264, -8.0, 4)
    L.land(272, 350, edges=(False, True))
    # Bo's stampede under the magnet's coins, then a bomber's wall
    L.sign("sign_bo.svg", 276)
    L.row(278, 296, GT + 7.4, 9)
    L.carnie(294, start_at=282)
    L.carnie(298, start_at=282)
    L.carnie(302, start_at=282)
    L.carnie(306, start_at=282)
    L.row(280, 284, GT + 0.9, 3)
    L.crates(314, 2, 2)
    L.carnie(321, start_at=300, speed=-3.0, bomber=True)
    L.arc(315.2, GT + 3.4, 2.0, 2.4, 3)
    # the second log, a carnie in it
    L.hollow_log(326, 346, room=6.0)
    L.carnie(344, start_at=312)
    L.row(328, 332, GT + 0.9, 3)
    L.row(340, 345, GT + 0.9, 3)
    # the treetops over a wide gully
    L.gully(350, 374)
    L.plank(353, GT + 2.6)
    L.plank(359, GT + 3.8)
    L.plank(365, GT + 2.8)
    L.plank(371, GT + 3.6)
    L.row(352, 354, GT + 3.6, 2)
    L.row(358, 360, GT + 4.8, 2)
    L.row(364, 366, GT + 3.8, 2)
    L.row(370, 372, GT + 4.6, 2)
    L.land(374, 384, edges=(True, False))
    # the second pond, shallow, quick
    F2 = -17.5
    L.pond(384, 406, surface=-6.8, floor=F2)
    L.row(388, 394, -8.0, 4)
    L.bed_rock(396, 2.0, F2)
    L.row(398, 405, -8.2, 4)
    L.land(412, 432, edges=(False, True))
    # the last gully: the third gem high over it, from a crate stack and a plank
    L.thorns(420)
    L.arc(420, GT + 1.2, 2.4, 3.0, 5)
    L.crates(428, 2)
    L.gully(432, 444)
    L.plank(436, GT + 4.4)
    L.gem(441, GT + 8.4)
    L.row(435, 437, GT + 5.4, 3)
    L.land(444, 462, edges=(True, False))
    L.carnie(454, start_at=440)
    L.row(448, 452, GT + 0.9, 3)
    L.finish(456)
    for x in (212, 267, 270, 382, 407, 410):
        L.deco("forest/reeds.svg", x, GT + 0.9, (2.0, 2.0), z=4, shade="bushes", flip=x in (267, 270, 407, 410))
    return L


LEVELS = {2: level2, 3: level3, 4: level4, 5: level5}


def main(numbers):
    for n in numbers or sorted(LEVELS):
        LEVELS[int(n)]().write()


if __name__ == "__main__":
    main(sys.argv[1:])
