#!/usr/bin/env python3
"""Writes the five BeachCliffs levels, content/scenes/beachcliffs_level1.json to _level5.json, and
the stage's own templates (content/templates/beach/).

The last stage of the story mixes both forms: runs over the sand and the cliff tops (urchins,
jagged rocks, ledges, fish crates, carnies, low overhangs) and swims through turquoise coves
entered and left through gates at the surface (sharks, hammerheads and barracudas, reef rocks and
crystals on the bed). Each level is a row of stretches laid out here in numbers: a land stretch
runs from where the last one ended, a cove is a bank, a pool and a ramp up to the next land.

The game manager, the HUD with its in-level menu and the swimmer come from the water levels, so
every level keeps one look and one set of controls; the power-ups come from tools/power_ups.py.
Run it from anywhere after changing a layout:  python3 tools/beachcliffs_levels.py
"""
import copy
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_music  # noqa: E402
import level_kit  # noqa: E402
import power_ups  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
ART = "sprites/beach/"
STAGE = 4          # the stage's place in the story, as the stage select counts them
GT = -6.0          # the ground's top, on the sand and on the cliffs
SURF = -6.8        # a cove's surface
FLOOR = -22.0      # a cove's bed
RAMP = 12.0        # how far the ramp out of a cove reaches back under the water
RAMP_JOINT = -9.5  # the height of the ramp at the exit gate, where its slope eases to the land
SPAWN_AHEAD = 26.0  # how far ahead of the camera creatures come in
# Depths in a cove: creatures come in at -5 (the spawner's depth); the bed, the banks, the rocks
# and the foam draw in front of them, the pickups and the swimmer (-8) in front of those.
COVE_BANK_Z, COVE_ROCK_Z, COVE_PICKUP_Z = -6, -6, -7
# The runner covers 7 units a second of game time.
RUN_SPEED = 7.0
# A later cove's creatures come this much quicker than the first's.
LATER_COVE_PACE = 0.8
# A gem over a tall rock, at the top of a well-timed air jump.
HIGH_GEM = GT + 6.8
# A crab's body: broad and low, its eyes on their stalks above it.
CRAB_BODY = (1.1, 0.8)


r2 = level_kit.rounded
e = level_kit.entity
sprite = level_kit.sprite
tpl = level_kit.placed
load = level_kit.load_content


def write(relative, data):
    print("wrote", level_kit.write_content(relative, data))


# --- the ramps out of the coves: one slope each, drawn to match the ground ---------------------

RAMP_BED_TALL = 30.0  # the slope under water, from the joint down past the bed
RAMP_TOP_TALL = 28.0  # the slope out of the water, from the ground's top down
PX = 20               # picture pixels per unit, as the ground tiles have
RAMP_LOOKS = {
    # the ground's picture: its gradient (offset, colour), its rim and the line along its top
    "sea_bed.svg": ([(0, "#d6cf9a"), (0.15, "#b9b27e"), (0.5, "#8b7a52"), (1, "#4e4030")], "#e9e4b6", "#3e5a52"),
    "sand.svg": ([(0, "#f6dc9e"), (0.12, "#eac27e"), (0.3, "#d9a664"), (0.5, "#c0743e"), (1, "#7a3c1c")],
                 "#fbecc4", "#7a4a22"),
    "cliff.svg": ([(0, "#e88a4a"), (0.25, "#d2733a"), (0.6, "#b05a2a"), (1, "#7a3718")], "#f2c07a", "#5a2a12"),
}


def spawner_name(cove):
    return "Spawner" if cove == 0 else f"Spawner{cove + 1}"


def ramp_top_look(ground):
    return "ramp_top_" + ground


def slope_svg(width, tall, rise, look, what):
    """A slope `width` wide rising `rise` from left to right, its picture reaching `tall` down
    from its high end, in the colours of the ground picture `look`."""
    stops, rim, line = RAMP_LOOKS[look]
    w, h, r = int(width * PX), int(tall * PX), int(rise * PX)
    gradient = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <!-- {what}, {width:g} x {tall:g}: the slope rises {rise:g} from its left end to its right, '
            f'in the colours of {look}. Written by tools/beachcliffs_levels.py. -->\n'
            f'  <defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%">{gradient}</linearGradient></defs>\n'
            f'  <path d="M0,{r} L{w},0 L{w},{h} L0,{h} Z" fill="url(#g)"/>\n'
            f'  <path d="M0,{r} L{w},0 L{w},12 L0,{r + 12} Z" fill="{rim}"/>\n'
            f'  <path d="M0,{r + 1} L{w},1" stroke="{line}" stroke-width="4"/>\n'
            '</svg>\n')


def ramp_art():
    pictures = {"ramp_bed.svg": slope_svg(RAMP, RAMP_BED_TALL, RAMP_JOINT - FLOOR, "sea_bed.svg",
                                          "The slope out of a cove under the water")}
    for ground in ("sand.svg", "cliff.svg"):
        pictures[ramp_top_look(ground)] = slope_svg(6, RAMP_TOP_TALL, GT - RAMP_JOINT, ground,
                                                    "The slope out of a cove above the water")
    for name, text in pictures.items():
        with open(os.path.join(CONTENT, ART, name), "w") as out:
            out.write(text)
        print("wrote", name)


# --- the stage's templates: the shared shapes in beach looks -----------------------------------

def reskinned(name, look, order=1):
    """A copy of a shared template whose first picture (its own or its Look child's) is `look`."""
    t = copy.deepcopy(load(os.path.join("templates", name + ".json")))
    root = t["entity"]
    holders = [root] + [c for c in root.get("children", []) if c.get("name") == "Look"]
    for holder in holders:
        for c in holder.get("components", []):
            if c["type"] == "SpriteRenderer":
                c["Sprite"] = ART + look
                c["Order"] = order
                return t
    raise SystemExit(f"templates/{name}.json has no picture to dress")


def stage_templates():
    return {
        # a clump of sea urchins on the sand: a heart
        "beach/Urchins": reskinned("Thorns", "urchins.svg"),
        # a jagged rock on the path: the end of the run
        "beach/Boulder": reskinned("Rock", "boulder.svg"),
        # a reef rock on a cove's bed: a bump costs the swimmer a heart
        "beach/ReefRock": reskinned("Rock", "reef_rock.svg"),
        # a rock ledge, solid from above
        "beach/Ledge": reskinned("Plank", "ledge.svg"),
        # a fish crate: a heart to whoever runs into it, a step to whoever lands on it
        "beach/Crate": reskinned("Crate", "crate.svg"),
        # the cliff hanging low over the path: its teeth are deadly
        "beach/Overhang": reskinned("Stalactites", "overhang.svg"),
    }


# --- one level ---------------------------------------------------------------------------------

class Level(level_kit.Pickups):
    """A level being laid out: its entities, grouped as the scene holds them."""

    def __init__(self, number, sky, mid, spawn_seconds, ground="sand.svg"):
        self.number = number
        self.ground = ground
        self.name = f"BeachCliffsLevel{number}"
        self.sky, self.mid = sky, mid
        self.spawn_seconds = spawn_seconds
        self.scenery, self.hazards, self.platforms = [], [], []
        self.boxes, self.coins, self.gems, self.carnies = [], [], [], []
        self.land = []   # (left, right) of each stretch of ground
        self.coves = []  # (bank, exit) of each cove
        self.x = -12.0   # where the next stretch starts
        self.end = None

    # -- the ground and the coves --
    def run_to(self, right):
        self.land.append((self.x, right))
        self.x = right

    def cove(self, length):
        """A cove from the end of the ground to a ramp `length` further on; the next land
        starts 6 past the ramp's top."""
        bank, exit = self.x, self.x + length
        self.coves.append((bank, exit))
        self.x = exit + 6.0
        return bank, exit

    # -- what lies on the path --
    def urchins(self, x):
        self.hazards.append(tpl("beach/Urchins", f"Urchins{len(self.hazards):02d}", [x, GT + 0.5, 1]))

    def boulder(self, x, s=1.0):
        self.hazards.append(tpl("beach/Boulder", f"Boulder{len(self.hazards):02d}", [x, GT + 0.9 * s, 1],
                                scale=[s, s, 1]))

    def tall_rock(self, x):
        """A rock too tall for one jump: the air jump takes the runner over, the coins show the way."""
        self.boulder(x, 2.0)
        self.arc(x, 5.6, 3.4, 7)

    def overhang(self, x):
        self.hazards.append(tpl("beach/Overhang", f"Overhang{len(self.hazards):02d}", [x, 1.2, 1]))

    def reef(self, x, s):
        self.hazards.append(tpl("beach/ReefRock", f"Reef{len(self.hazards):02d}", [x, FLOOR + 0.9 * s, COVE_ROCK_Z],
                                scale=[s, s, 1]))

    def crystal(self, x, y=FLOOR + 0.7, s=1.6):
        self.hazards.append(tpl("Crystal", f"Crystal{len(self.hazards):02d}", [x, y, COVE_ROCK_Z], scale=[s, s, 1]))

    # A ledge's entity sits 0.4 above its top: a runner coming at it from the side below that
    # passes through instead of being held up against its end.
    def ledge(self, x, top):
        self.platforms.append(tpl("beach/Ledge", f"Ledge{len(self.platforms):02d}", [x, top + 0.4, 1]))

    def stair(self, x, steps=3, rise=2.8, gap=6.0):
        """Ledges stepping up from the sand, each a jump above the last; returns the top's x and top."""
        for k in range(steps):
            self.ledge(x + gap * k, -3.2 + rise * k)
        return x + gap * (steps - 1), -3.2 + rise * (steps - 1)

    def crate(self, x, level=0):
        self.boxes.append(tpl("beach/Crate", f"Crate{len(self.boxes):02d}", [x, GT + 0.6 + 1.2 * level, 1]))

    def carnie(self, x, meet, bomber=False, speed=-3.5):
        """A carnie at `x` that sets off when the runner is near `meet` (past a cove, sooner: the
        swim is slower than the run, so it is met nearer where it stood)."""
        t = load(os.path.join("templates", ("CarnieBomber" if bomber else "Carnie") + ".json"))["entity"]
        t["name"] = f"Carnie{len(self.carnies) + 1}"
        t["position"] = [r2(x), r2(GT + 0.63), 0]
        self.set_off(t, meet, speed)
        self.carnies.append(t)

    def crab(self, x, meet, speed=-3.5):
        """A crab scuttling at the runner: a carnie of the beach, low and broad, hit where it is drawn."""
        t = load(os.path.join("templates", "Carnie.json"))["entity"]
        t["name"] = f"Crab{len(self.carnies) + 1}"
        t["position"] = [r2(x), r2(GT + CRAB_BODY[1] / 2 + 0.01), 0]
        for c in t["components"]:
            if c["type"] == "BoxCollider":
                c["Size"] = list(CRAB_BODY)
        look = next(c for c in t["children"] if c["name"] == "Look")
        look["position"] = [0, 0.08, 0]
        look["components"][0].update({"Sprite": ART + "crab.svg", "Size": [1.3, 0.98]})
        self.set_off(t, meet, speed)
        self.carnies.append(t)

    @staticmethod
    def set_off(t, meet, speed):
        for c in t["components"]:
            if c["type"] == "EnemyScriptCarnie":
                c["WaitForRun"] = round(max(meet - 2.0, 0.0) / RUN_SPEED, 2)
                c["VelocityX"] = speed

    # -- pickups --
    def coin(self, x, y):
        z = COVE_PICKUP_Z if y < SURF else 1
        self.coins.append(tpl("Trinket", f"Trinket{len(self.coins) + 1:02d}", [x, y, z]))

    def arc(self, cx, h=2.4, half=3.0, n=5, y0=GT + 1.2):
        self.coin_arc(cx, y0, h, half, n)

    def dip(self, x0, x1, deep, step=2.0, skip=None):
        """Coins down from under the surface to `deep` and back up, leaving out the one at `skip`."""
        n = int(round((x1 - x0) / step))
        for k in range(n + 1):
            xx = x0 + step * k
            if skip is not None and abs(xx - skip) < 0.5:
                continue
            self.coin(xx, -9.0 - (-9.0 - deep) * math.sin(math.pi * (xx - x0) / (x1 - x0)))

    def gem(self, x, y):
        z = COVE_PICKUP_Z if y < SURF else 1
        self.gems.append(tpl("Gem", f"Gem{len(self.gems) + 1}", [x, y, z]))

    def finish(self, x):
        self.end = x + 6.0
        self.finish_x = x

    def check(self):
        problems = level_kit.Problems(self.name)
        problems.require(self.end is not None, "finish", "never placed")
        problems.require(len(self.gems) == 3, "gems", f"{len(self.gems)} of them, where a level has 3")
        for pickup in self.coins + self.gems:
            x = pickup["position"][0]
            problems.require(self.end is None or -12 < x < self.finish_x, pickup["name"],
                             f"at x {x:g}, outside the level (-12 to the finish)")
        problems.raise_if_any()

    # -- decorations --
    def deco(self, name, look, x, y, size, z=3):
        self.scenery.append(e(f"{name}{len(self.scenery):03d}", [x, y, z], [sprite(ART + look, size)], static=True))

    def palm(self, x):
        self.deco("Palm", "palm.svg", x, GT + 4.6, [6, 10], 6)

    def gull(self, x, y):
        self.deco("Gull", "gull.svg", x, y, [1.2, 0.6], 15)

    def gull_standing(self, x):
        self.deco("GullRest", "gull_standing.svg", x, GT + 0.45, [0.8, 1], 3)

    def shells(self, x):
        self.deco("Shells", "shells.svg", x, GT + 0.15, [1.2, 0.5], 3)

    def starfish(self, x, y=GT + 0.3):
        self.deco("Starfish", "starfish.svg", x, y, [0.8, 0.8], 3 if y > SURF else COVE_BANK_Z)

    def seaweed(self, x):
        self.deco("Seaweed", "seaweed.svg", x, FLOOR + 2.0, [1.5, 4], COVE_BANK_Z)

    def sign(self, x):
        self.deco("Sign", "sign_beach.svg", x, GT + 1.0, [1.6, 2], 3)

    def sign_double(self, x):
        self.deco("SignDouble", "sign_double.svg", x, GT + 1.0, [1.6, 2], 3)

    def house(self, x):
        self.deco("House", "house.svg", x, GT + 2.45, [5, 5], 4)

    # -- the scene --
    def scene(self, template_level, stage_end):
        W = template_level
        ents = []
        gm = level_kit.shared_part(W, "GameManager")
        gm["components"][0]["LevelNameGemSave"] = self.name + "Gems"
        # The story's last level: its finish leads straight on to the closing cut scene.
        gm["components"][0]["LastStage"] = stage_end
        ents.append(gm)
        ents.append({"name": "LastStage", "components": [{"type": "LastStage", "Stage": STAGE}]})
        ents += self.camera()
        ents += self.characters(W)
        ents.append(e("Ground", None, None, self.ground_shapes(), static=True))
        ents += self.gate_entities()
        ents.append(e("Scenery", None, None, self.backdrop() + self.scenery, static=True))
        ents.append(e("Hazards", None, None, self.hazards, static=True))
        ents.append(e("Platforms", None, None, self.platforms))
        ents.append(e("Boxes", None, None, self.boxes))
        ents += self.carnies
        ents.append(e("Trinkets", None, None, self.coins))
        ents.append(e("Gems", None, None, self.gems))
        ents.append(e("Finish", [self.finish_x, GT + 3.0, 1.5], [
            sprite(ART + "finish_flag.svg", [2, 6]),
            {"type": "BoxCollider", "IsTrigger": True, "Size": [1, 30]}], [
            e("FinishEffect", [0, 3.5, -3], [{"type": "ParticleEffect", "Effect": "effects/finish.json",
                                             "PlayOnCreate": False}])], tag="Finish"))
        hud = level_kit.shared_part(W, "HUD")
        for c in hud["components"]:
            if c["type"] == "InGameMenu":
                c["nextStageFirstLevelString"] = "Stage5Outro"
        ents.append(hud)
        ents.append({"template": "ScreenshotToast"})
        ents.append(scene_music.music_entity("beachcliffs"))
        level = {"format": 1, "entities": ents}
        power_ups.add_power_ups(level)
        return level

    def camera(self):
        return [e("Main Camera", [0, 0, 0], [
            {"type": "Camera", "ViewHeight": 20, "Background": "#9fe0f0", "Offset": [3.0, 0]},
            {"type": "FollowObjectScipt", "FollowX": True, "FollowY": False, "ObjectToFollow": "Runner"}], [
            e("Sky", [3.0, 0, 30], [sprite(ART + self.sky, [12.05, 20.05])]),
            *self.spawners(),
            e("Destroyer", [-8.5, 0, 0], [{"type": "BoxCollider", "IsTrigger": True, "Size": [1, 44]},
                                          {"type": "DestroyerScript"}]),
        ], tag="MainCamera")]

    def spawners(self):
        """One spawner a cove, each turned on by its cove's entry gate. A spawner turned off has
        stopped for good, so a later cove cannot share the first one's; the later ones come quicker."""
        out = []
        for k in range(len(self.coves)):
            seconds = self.spawn_seconds * (1.0 if k == 0 else LATER_COVE_PACE)
            out.append(e(spawner_name(k), [SPAWN_AHEAD, 0, 0], [
                {"type": "ObjectManagerScript", "BarracudaPrefab": "Barracuda", "SharkPrefabBB": "SharkBB",
                 "SharkPrefab": "Shark", "secToSpawn": r2(seconds), "useRanges": True, "UpRange": "WaterTop",
                 "DownRange": "WaterBottom"}], active=False))
        return out

    def characters(self, W):
        def limb(name, at, pic, size, drop, order):
            return e(name, at, None, [e("Shape", [0, -drop, 0], [sprite(pic, size, order)])])
        chars = "sprites/characters/"
        out = [e("Runner", [2.0, GT + 0.8, 0], [
            {"type": "RigidBody", "BodyType": "dynamic", "Mass": 1, "GravityScale": 3, "FixedRotation": True},
            {"type": "CapsuleCollider", "Size": [1.0, 1.6], "Friction": 0},
            {"type": "SoundPlayer", "Clip": "sounds/jump.json", "Volume": 0.8},
            {"type": "AnimationController", "Controller": "animations/runner_run.json"},
            {"type": "PlayerRunningScript", "MoveForce": RUN_SPEED, "deathHill": "RunnerCrash", "JumpForce": 14.0,
             "_gameManager": "GameManager", "HitParticle": "Runner/Hit", "ParticleFinish": "Finish/FinishEffect"},
            {"type": "RunnerLook", "Pose": "Runner/Look/Pose"}], [
            e("Look", None, [{"type": "AnimationController", "Controller": "animations/runner_flash.json"}],
              scale=[1.2, 1.2, 1], children=[
                e("Pose", [0, -0.667, 0], [{"type": "AnimationController", "Controller": "animations/runner_pose.json"}], [
                    limb("ArmBack", [-0.06, 1.08, 0], chars + "runner_arm_back.svg", [0.22, 0.44], 0.2, 3),
                    limb("LegBack", [-0.08, 0.55, 0], chars + "runner_leg_back.svg", [0.3, 0.6], 0.27, 4),
                    e("Body", [0, 0.95, 0], [sprite(chars + "runner_body.svg", [1.0, 1.3], 5)]),
                    limb("LegFront", [0.08, 0.55, 0], chars + "runner_leg.svg", [0.3, 0.6], 0.27, 6),
                    limb("ArmFront", [0.1, 1.08, 0], chars + "runner_arm.svg", [0.22, 0.44], 0.2, 7),
                ])]),
            e("Hit", [0, 0.2, -1], [{"type": "ParticleEffect", "Effect": "effects/hit.json", "PlayOnCreate": False,
                                     "Order": 8}]),
        ], tag="Player")]
        out.append(e("Catcher", [2.0, GT + 0.8, 0], [
            {"type": "BoxCollider", "IsTrigger": True, "Size": [0.4, 0.7], "Offset": [0.65, 0.0]},
            {"type": "NotAboveBoxCheck", "_gameManager": "GameManager", "Boxes": "Boxes", "anim": ["Runner/Look"]},
            {"type": "FollowObjectScipt", "FollowX": True, "FollowY": True, "ObjectToFollow": "Runner"}],
            tag="Checker"))
        out.append(e("RunnerCrash", [0, 0, -1], [{"type": "ParticleEffect", "Effect": "effects/rockfall.json",
                                                  "PlayOnCreate": False}]))
        sw = level_kit.shared_part(W, "Swimmer")
        sw["active"] = False
        sw["position"] = [r2(self.coves[0][0] + 2), -10, sw["position"][2]]
        ps = sw["components"][1]
        ps.update({"_OMS": "Main Camera/Spawner", "ParticleFinish": "", "limit": False})
        ps.pop("WaweAudioObject", None)
        # Past the first cove's SpawnsEnd marker its spawner waits longer than any swim: no
        # creature comes in over the ramp.
        ps["WaweOffSeconds"] = 1.0e6
        if not any(c["type"] == "SinkWhenDead" for c in sw["components"]):
            sw["components"].append({"type": "SinkWhenDead", "_GameManager": "GameManager", "Floor": FLOOR + 0.6})
        out.append(sw)
        out.append(e("DeathEffect", [0, 0, -1], [{"type": "ParticleEffect", "Effect": "effects/death.json",
                                                  "PlayOnCreate": False}]))
        return out

    def ground_shapes(self):
        def box(name, left, right, top, bottom=-34.0):
            return e(name, [(left + right) / 2, (top + bottom) / 2, 0],
                     [{"type": "BoxCollider", "Size": [r2(right - left), r2(top - bottom)]}], static=True)
        out = []
        for k, (left, right) in enumerate(self.land):
            if k == len(self.land) - 1:
                right = self.end + 20
            out.append(box(f"Land{k}", left, right, GT))
        for k, (bank, exit) in enumerate(self.coves):
            out.append(box(f"Bed{k}", bank, exit - RAMP, FLOOR))
            # the ramp out of the water: from the bed up to the next land's top, 6 on
            out.append(e(f"Ramp{k}", [exit, RAMP_JOINT, 0], [{"type": "PolygonCollider", "Points": [
                [-RAMP, FLOOR - RAMP_JOINT], [0, 0], [6, GT - RAMP_JOINT], [6, -24], [-RAMP, -24]]}], static=True))
            # the surface: swimmers are held under it, what falls in goes through
            out.append(e(f"SurfaceLid{k}", [(bank + exit - 1.2) / 2, SURF, 0], [
                {"type": "BoxCollider", "Size": [r2(exit - 1.2 - bank), 0.4], "OneWay": [0, -1]}], static=True))
        return out

    def gate_entities(self):
        out = [e("WaterSplash", [self.coves[0][0] + 1, SURF + 0.2, 0], [
            {"type": "ParticleEffect", "Effect": "effects/pond_splash.json", "PlayOnCreate": False, "Order": 3}])]
        zone_top, zone_bottom = -6.5, FLOOR - 2

        def gate(name, x, y, size, offset, exit, force, spawner):
            return e(name, [x, y, 0], [
                {"type": "BoxCollider", "IsTrigger": True, "Size": [r2(size[0]), r2(size[1])], "Offset": [0, r2(offset)]},
                {"type": "SoundPlayer", "Clip": "sounds/splash.json", "Volume": 0.9},
                {"type": "PlayerEnterEffect", "WaterEnterParticle": "WaterSplash", "_FollowObjectScript": "Main Camera",
                 "_PlayerWet": "Swimmer", "_PlayerDry": "Runner", "FishSpawner": "Main Camera/" + spawner,
                 "_exitGate": exit, "EnterForce": force if not exit else 0, "ExitForce": 0}], static=True)
        for k, (bank, exit) in enumerate(self.coves):
            suffix = "" if k == 0 else str(k + 1)
            left, right = bank - 2, exit - 1.4
            spawner = spawner_name(k)
            out.append(gate("EntryGate" + suffix, (left + right) / 2, SURF, (right - left, zone_top - zone_bottom),
                            (zone_top + zone_bottom) / 2 - SURF, False, 24.0, spawner))
            out.append(gate("ExitGate" + suffix, exit + 1.0, (-2 + zone_bottom) / 2, (2.0, -2 - zone_bottom), 0, True, 0,
                            spawner))
            marker = [exit - 45, (SURF + FLOOR) / 2, 0]
            zone = {"type": "BoxCollider", "IsTrigger": True, "Size": [0.4, r2(SURF - FLOOR)]}
            if k == 0:
                # The last creature comes while the spawner (the swimmer's x + 10.8, at most one
                # wait later) is still short of the ramp's foot.
                out.append(e("SpawnsEnd", marker, [zone], static=True, tag="WaweOff"))
            else:
                # A later cove's spawner is not the swimmer's to slow: it is switched off where
                # the first cove's stops.
                out.append(e("SpawnsEnd" + suffix, marker, [zone, {
                    "type": "SpawnerStop", "FishSpawner": "Main Camera/" + spawner}], static=True))
        # Creatures come in between these heights: their backs under the surface, their bellies
        # over the reef rocks.
        out.append(e("WaterTop", [self.coves[0][0] + 30, -8.4, 0], static=True))
        out.append(e("WaterBottom", [self.coves[0][0] + 30, -13.0, 0], static=True))
        return out

    def backdrop(self):
        out = []
        x, i = -12.0, 0
        while x < self.end + 14:
            over_cove = any(bank - 6 < x + 6 < exit + 6 for bank, exit in self.coves)
            look = cove_look(self.mid) if over_cove else self.mid
            out.append(e(f"Cliffs{i:02d}", [x + 6, 0, 20], [sprite(ART + look, [12, 20])], static=True))
            x += 12
            i += 1

        def tiles(prefix, left, right, top, look, z):
            k = 0
            while left < right - 0.01:
                w = min(6, right - left)
                out.append(e(f"{prefix}{k:02d}", [left + w / 2, top - 13, z], [sprite(ART + look, [r2(w + 0.02), 26])],
                             static=True))
                left += 6
                k += 1
        for n, (left, right) in enumerate(self.land):
            if n == len(self.land) - 1:
                right = self.end + 20
            tiles(f"Ground{n}_", left, right, GT, self.ground, 2)
            # the dunes behind the path, whole pictures ending at the water's edge (a cove's
            # bank shows the open sea behind it)
            x, k = right, 0
            while x - 12 > left - 0.01:
                out.append(e(f"Dunes{n}_{k:02d}", [x - 6, GT + 2.7, 10], [sprite(ART + "dunes_near.svg", [12.02, 6])],
                             static=True))
                x -= 12
                k += 1
        for n, (bank, exit) in enumerate(self.coves):
            tiles(f"Bed{n}_", bank, exit - RAMP, FLOOR, "sea_bed.svg", COVE_BANK_Z)
            # the ramp's look: its slope under the water in front of the creatures, its top out of
            # the water behind the runner
            out.append(e(f"RampBed{n}", [exit - RAMP / 2, RAMP_JOINT - RAMP_BED_TALL / 2, COVE_BANK_Z],
                         [sprite(ART + "ramp_bed.svg", [RAMP, RAMP_BED_TALL])], static=True))
            out.append(e(f"RampTop{n}", [exit + 3, GT - RAMP_TOP_TALL / 2, 2],
                         [sprite(ART + ramp_top_look(self.ground), [6, RAMP_TOP_TALL])], static=True))
            x, k = bank, 0
            while x < exit + 6 - 0.01:
                w = min(6, exit + 6 - x)
                cx = x + w / 2
                out.append(e(f"Sea{n}_{k:02d}", [cx, SURF - 5, 3], [sprite(ART + "sea_body.svg", [r2(w + 0.02), 10.02])],
                             static=True))
                out.append(e(f"Deep{n}_{k:02d}", [cx, SURF - 15, 3], [sprite(ART + "sea_deep.svg", [r2(w + 0.02), 10.02])],
                             static=True))
                out.append(e(f"Surface{n}_{k:02d}", [cx, SURF + 0.05, COVE_BANK_Z],
                             [sprite(ART + "sea_surface.svg", [r2(w + 0.02), 1.2])], static=True))
                x += 6
                k += 1
        return out


# --- the five levels -----------------------------------------------------------------------------

def level1():
    """Down to the beach: a gentle run over the sand, a crab, one tall rock that a sign teaches the
    air jump for, and one calm cove with a gem among the reef."""
    L = Level(1, "sky_far.svg", "cliffs_mid.svg", 2.6)
    L.row(8, 20, GT + 0.9, 7)
    L.sign(5.5)
    L.urchins(30); L.arc(30)
    L.boulder(44); L.arc(44, 2.6)
    L.urchins(58); L.arc(58)
    top_x, top = L.stair(78)
    L.row(77, 79, -2.3, 3); L.row(83, 85, 0.5, 3)
    L.gem(top_x, top + 1.2)
    L.crate(110); L.arc(110, 2.2, 2.5, 4)
    L.crate(124); L.crate(125.2)
    L.row(123.6, 126.6, GT + 2.2, 3)
    L.crab(150, 138)
    L.row(136, 146, GT + 0.9, 5)
    L.sign_double(158); L.tall_rock(168)
    L.palm(16); L.palm(64); L.palm(132); L.palm(182)
    L.gull(20, 5.0); L.gull(95, 6.5); L.gull(160, 4.0)
    L.shells(40); L.starfish(100); L.gull_standing(140)
    L.run_to(196)
    bank, exit = L.cove(66)
    L.row(bank + 4, bank + 14, -8.0, 6)
    for k in range(5):
        L.coin(bank + 16 + 2.5 * k, -8.4 - 1.5 * math.sin(math.pi * k / 4))
    L.reef(bank + 24, 3); L.reef(bank + 44, 2.5)
    L.crystal(bank + 33); L.crystal(bank + 53)
    L.dip(bank + 26, bank + 50, -15.5, skip=bank + 38)
    L.gem(bank + 38, -15.5)
    L.row(bank + 54, bank + 60, -8.6, 4)
    L.row(exit - 6, exit - 1, -7.8, 3)
    L.seaweed(bank + 8); L.seaweed(bank + 30); L.starfish(bank + 48, FLOOR + 0.3)
    start = L.x
    L.row(start + 6, start + 10, GT + 0.9, 3)
    L.urchins(start + 16); L.arc(start + 16)
    top_x, top = L.stair(start + 28)
    L.row(start + 27, start + 29, -2.3, 2); L.row(start + 33, start + 35, 0.5, 2)
    L.gem(top_x, top + 1.2)
    L.crate(start + 52); L.arc(start + 52, 2.2, 2.5, 4)
    L.urchins(start + 64)
    L.row(start + 70, start + 74, GT + 0.9, 3)
    L.palm(start + 8); L.palm(start + 58); L.gull(start + 30, 6.0)
    L.finish(start + 82)
    L.palm(start + 88); L.gull_standing(start + 85)
    L.run_to(L.end)
    return L


def level2():
    """The cliff path: along the cliff tops under low overhangs (one jump, never two), a crab and
    carnies on the way, a cove below, and the last gem high over a tall rock."""
    L = Level(2, "sky_far.svg", "cliffs_mid.svg", 2.3, "cliff.svg")
    L.row(8, 18, GT + 0.9, 6)
    L.urchins(26); L.arc(26)
    L.overhang(40); L.row(37, 43, GT + 0.9, 4)
    L.boulder(52); L.arc(52, 2.6)
    L.overhang(64); L.urchins(64); L.arc(64, 2.2, 2.6, 5)
    top_x, top = L.stair(80)
    L.row(79, 81, -2.3, 3); L.row(85, 87, 0.5, 3)
    L.gem(top_x, top + 1.2)
    L.crab(116, 100)
    L.row(100, 108, GT + 0.9, 5)
    L.crate(126); L.crate(127.2); L.crate(127.2, 1)
    L.row(125.6, 128.6, GT + 3.4, 3)
    L.tall_rock(142)
    L.carnie(160, 148, speed=-4.5)
    L.urchins(168); L.urchins(172); L.arc(170, 2.6, 3.4, 6)
    L.gull(20, 5.5); L.gull(70, 6.5); L.gull(130, 4.5); L.gull_standing(112); L.sign(5.5)
    L.run_to(184)
    bank, exit = L.cove(82)
    L.row(bank + 4, bank + 14, -8.0, 6)
    L.reef(bank + 20, 2.5); L.crystal(bank + 28); L.reef(bank + 36, 3.0)
    L.dip(bank + 16, bank + 30, -13.0)
    L.dip(bank + 40, bank + 62, -15.5, skip=bank + 51)
    L.gem(bank + 51, -15.5)
    L.reef(bank + 45, 2.5); L.reef(bank + 58, 2.5); L.crystal(bank + 66)
    L.row(bank + 66, bank + 74, -8.4, 4)
    L.row(exit - 6, exit - 1, -7.8, 3)
    L.seaweed(bank + 10); L.seaweed(bank + 32); L.seaweed(bank + 54); L.starfish(bank + 40, FLOOR + 0.3)
    start = L.x
    L.row(start + 6, start + 10, GT + 0.9, 3)
    L.overhang(start + 18); L.urchins(start + 18); L.arc(start + 18, 2.2, 2.6, 5)
    L.tall_rock(start + 36); L.gem(start + 36, HIGH_GEM)
    L.row(start + 44, start + 50, GT + 0.9, 4)
    L.carnie(start + 62, start + 52)
    L.boulder(start + 70); L.arc(start + 70, 2.6)
    L.gull(start + 30, 6.0); L.gull_standing(start + 56)
    L.finish(start + 82)
    L.run_to(L.end)
    return L


def level3():
    """The reef: a short run with a gem on a tower of fish crates and a bomber, then a long swim over
    the reef, rocks and crystals close together and creatures coming quicker, and a bed of urchins
    too wide for one jump."""
    L = Level(3, "sky_far.svg", "cliffs_mid.svg", 2.0)
    L.row(8, 18, GT + 0.9, 6)
    L.crate(26); L.arc(26, 2.2, 2.5, 4)
    L.urchins(38); L.urchins(42); L.arc(40, 2.6, 3.4, 6)
    for level in range(3):
        L.crate(58, level)
    L.row(50, 54, GT + 0.9, 3); L.gem(58, GT + 3.6 + 1.0)
    L.carnie(92, 78, bomber=True)
    L.row(78, 86, GT + 0.9, 5)
    L.tall_rock(100)
    L.palm(12); L.palm(70); L.gull(30, 5.0); L.gull(90, 6.0); L.shells(48); L.starfish(84)
    L.run_to(112)
    bank, exit = L.cove(130)
    L.row(bank + 4, bank + 12, -8.0, 5)
    for k, (x, s) in enumerate([(18, 2.5), (30, 3.0), (44, 2.5), (58, 3.0), (74, 2.5), (88, 3.0), (104, 2.5)]):
        L.reef(bank + x, s)
    for x in (24, 37, 51, 66, 81, 96, 112):
        L.crystal(bank + x)
    L.dip(bank + 14, bank + 34, -12.0)
    L.row(bank + 40, bank + 50, -9.0, 5)
    L.dip(bank + 54, bank + 76, -15.5, skip=bank + 66)
    L.gem(bank + 66, -15.5)
    L.row(bank + 80, bank + 96, -8.6, 7)
    L.dip(bank + 98, bank + 112, -11.5)
    L.row(exit - 6, exit - 1, -7.8, 3)
    for x in (8, 26, 48, 70, 92, 116):
        L.seaweed(bank + x)
    L.starfish(bank + 40, FLOOR + 0.3); L.starfish(bank + 84, FLOOR + 0.3)
    start = L.x
    L.row(start + 6, start + 10, GT + 0.9, 3)
    L.crate(start + 18); L.crate(start + 19.2); L.crate(start + 19.2, 1)
    L.row(start + 17.6, start + 20.6, GT + 3.4, 3)
    top_x, top = L.stair(start + 32)
    L.row(start + 31, start + 33, -2.3, 2); L.row(start + 37, start + 39, 0.5, 2)
    L.gem(top_x, top + 1.2)
    L.urchins(start + 54); L.urchins(start + 55.6); L.urchins(start + 57.2); L.arc(start + 55.6, 4.4, 3.6, 7)
    L.palm(start + 10); L.gull(start + 40, 6.0)
    L.finish(start + 68)
    L.run_to(L.end)
    return L


def level4():
    """Two coves: a land run between two swims, the second cove with a wave of creatures and a gem
    deep between a crystal and the reef."""
    L = Level(4, "sky_far_level4.svg", "cliffs_mid.svg", 2.0)
    L.row(8, 18, GT + 0.9, 6)
    L.urchins(26); L.arc(26)
    L.tall_rock(38)
    top_x, top = L.stair(52)
    L.row(51, 53, -2.3, 3); L.row(57, 59, 0.5, 3)
    L.gem(top_x, top + 1.2)
    L.crab(84, 72)
    L.urchins(92); L.arc(92)
    L.palm(14); L.gull(40, 5.5); L.gull_standing(66)
    L.run_to(104)
    bank, exit = L.cove(66)
    L.row(bank + 4, bank + 14, -8.0, 6)
    L.reef(bank + 22, 3.0); L.crystal(bank + 31); L.reef(bank + 42, 2.5); L.crystal(bank + 52)
    L.dip(bank + 24, bank + 48, -15.5, skip=bank + 36)
    L.gem(bank + 36, -15.5)
    L.row(bank + 52, bank + 60, -8.6, 4)
    L.row(exit - 6, exit - 1, -7.8, 3)
    L.seaweed(bank + 10); L.seaweed(bank + 46)
    start = L.x
    L.row(start + 6, start + 10, GT + 0.9, 3)
    L.crate(start + 18); L.arc(start + 18, 2.2, 2.5, 4)
    L.overhang(start + 32); L.urchins(start + 32); L.arc(start + 32, 2.2, 2.6, 5)
    L.carnie(start + 50, start + 40, bomber=True)
    L.tall_rock(start + 60)
    L.palm(start + 24)
    L.run_to(start + 70)
    bank, exit = L.cove(70)
    L.row(bank + 4, bank + 14, -8.4, 6)
    L.reef(bank + 20, 2.5); L.crystal(bank + 28); L.reef(bank + 36, 3.0); L.crystal(bank + 45)
    L.reef(bank + 54, 2.5)
    L.dip(bank + 16, bank + 32, -12.5)
    L.dip(bank + 38, bank + 60, -16.0, skip=bank + 50)
    L.gem(bank + 50, -16.0)
    L.row(exit - 6, exit - 1, -7.8, 3)
    L.seaweed(bank + 12); L.seaweed(bank + 40)
    start = L.x
    L.row(start + 6, start + 10, GT + 0.9, 3)
    L.stair(start + 20)
    L.row(start + 19, start + 21, -2.3, 2); L.row(start + 25, start + 27, 0.5, 2); L.row(start + 31, start + 33, 3.3, 2)
    L.urchins(start + 44); L.arc(start + 44)
    L.gull(start + 30, 6.0)
    L.finish(start + 56)
    L.run_to(L.end)
    return L


def level5():
    """Home to the cliffs: the real test. Tall rocks, quick crabs, carnies and bombers, overhangs over
    urchins, two coves thick with reef and creatures, a gem high over the last tall rock, and Bo's
    house at the top."""
    L = Level(5, "sky_far_level5.svg", "cliffs_mid_level5.svg", 1.7, "cliff.svg")
    L.row(8, 16, GT + 0.9, 5)
    L.urchins(22); L.arc(22)
    L.tall_rock(32)
    L.overhang(44); L.urchins(44); L.arc(44, 2.2, 2.6, 5)
    L.carnie(64, 52, speed=-4.5)
    L.urchins(70); L.arc(70); L.tall_rock(80)
    top_x, top = L.stair(94)
    L.row(93, 95, -2.3, 3); L.row(99, 101, 0.5, 3)
    L.gem(top_x, top + 1.2)
    L.carnie(124, 110, bomber=True)
    L.crate(134); L.crate(135.2, 0); L.crate(135.2, 1)
    L.row(133.6, 136.6, GT + 3.4, 3)
    L.gull(20, 5.5); L.gull(60, 6.5); L.gull(110, 5.0); L.gull_standing(88)
    L.run_to(146)
    bank, exit = L.cove(76)
    L.row(bank + 4, bank + 12, -8.0, 5)
    for x, s in [(18, 2.5), (30, 3.0), (43, 2.5), (56, 3.0)]:
        L.reef(bank + x, s)
    for x in (24, 36, 49, 62):
        L.crystal(bank + x)
    L.dip(bank + 14, bank + 28, -12.0)
    L.dip(bank + 40, bank + 60, -15.5, skip=bank + 50)
    L.gem(bank + 50, -15.5)
    L.row(exit - 6, exit - 1, -7.8, 3)
    L.seaweed(bank + 8); L.seaweed(bank + 34); L.seaweed(bank + 60)
    start = L.x
    L.row(start + 6, start + 10, GT + 0.9, 3)
    L.urchins(start + 16); L.urchins(start + 20); L.arc(start + 18, 2.6, 3.4, 6)
    L.overhang(start + 32); L.urchins(start + 32); L.arc(start + 32, 2.2, 2.6, 5)
    L.crab(start + 52, start + 40, speed=-4.5)
    L.tall_rock(start + 58)
    L.run_to(start + 66)
    bank, exit = L.cove(70)
    L.row(bank + 4, bank + 12, -8.4, 5)
    for x, s in [(16, 2.5), (27, 3.0), (39, 2.5), (51, 3.0)]:
        L.reef(bank + x, s)
    for x in (22, 33, 45, 57):
        L.crystal(bank + x)
    L.dip(bank + 30, bank + 48, -12.5)
    L.row(exit - 6, exit - 1, -7.8, 3)
    L.seaweed(bank + 10); L.seaweed(bank + 42)
    start = L.x
    L.row(start + 6, start + 10, GT + 0.9, 3)
    L.tall_rock(start + 18); L.gem(start + 18, HIGH_GEM)
    L.stair(start + 30)
    L.row(start + 29, start + 31, -2.3, 2); L.row(start + 35, start + 37, 0.5, 2); L.row(start + 41, start + 43, 3.3, 2)
    L.carnie(start + 58, start + 48, bomber=True)
    L.urchins(start + 64); L.arc(start + 64)
    L.gull(start + 30, 6.0); L.gull(start + 60, 5.0)
    L.finish(start + 74)
    L.house(start + 80)
    L.run_to(L.end)
    return L


LEVELS = [level1, level2, level3, level4, level5]

# The day wears on over the stage: levels 4 and 5 have their own copies of the sky and the
# headlands, the colours baked in (a tint in the renderer costs frame time).
EVENING = {
    "sky_far_level4.svg": ("sky_far.svg", {"#5fc4ec": "#6cb8e0", "#9fdcf2": "#b8d8e8", "#fffbe0": "#ffe8c0",
                                           "#ffeec8": "#ffd9a0"}),
    "sky_far_level5.svg": ("sky_far.svg", {"#5fc4ec": "#7a9fd6", "#9fdcf2": "#f0b890", "#fffbe0": "#ffd08a",
                                           "#ffeec8": "#ffb878", "#fff1b0": "#ffd27a", "#ffe2ad": "#ffb070",
                                           "#fff6c4": "#ffe0a0"}),
    "cliffs_mid_level5.svg": ("cliffs_mid.svg", {"#f2a872": "#e8905e", "#d98a58": "#c4703e", "#e89866": "#d88050",
                                                 "#c9784a": "#b0603a", "#f6b888": "#f4a070", "#fbc79a": "#f6b080"}),
}


# Over a cove the far sea meets the cove's own surface: the headlands' feet reach down to it and
# the far water starts there, instead of a second line of foam above the swimmer's.
FAR_FOAM = -4.4  # the height of the headlands' foam where the level places their picture
COVE_SEA_DROP = int(round((FAR_FOAM - SURF) * PX))  # in the picture's pixels


def cove_variant(text):
    marker = "  <!-- the sea and its foam -->"
    if marker not in text or ",290" not in text:
        raise SystemExit("the headlands' picture has no sea to move")
    head, sea = text.split(marker)
    head = head.replace(",290", f",{290 + COVE_SEA_DROP}")
    sea = sea.replace("</svg>", "")
    return (head + marker + f'\n  <g transform="translate(0,{COVE_SEA_DROP})">' + sea + "  </g>\n</svg>\n")


def cove_look(mid):
    return mid.replace(".svg", "_cove.svg")


def bake_coves():
    for mid in ("cliffs_mid.svg", "cliffs_mid_level5.svg"):
        text = open(os.path.join(CONTENT, ART, mid)).read()
        text = re.sub(r"<!--(.*?)-->", lambda m: "<!--" + m.group(1) + " Its sea lowered to a cove's surface by "
                      "tools/beachcliffs_levels.py. -->", text, count=1)
        with open(os.path.join(CONTENT, ART, cove_look(mid)), "w") as out:
            out.write(cove_variant(text))
        print("wrote", cove_look(mid))


def bake_evening():
    for copy_name, (source, colours) in EVENING.items():
        text = open(os.path.join(CONTENT, ART, source)).read()
        for old, new in colours.items():
            if old not in text:
                raise SystemExit(f"{source} has no colour {old} to warm")
            text = text.replace(old, new)
        text = re.sub(r"<!--(.*?)-->", lambda m: "<!--" + m.group(1) + " Warmed for the late day by "
                      "tools/beachcliffs_levels.py. -->", text, count=1)
        with open(os.path.join(CONTENT, ART, copy_name), "w") as out:
            out.write(text)
        print("wrote", copy_name)


def main():
    bake_evening()
    bake_coves()
    ramp_art()
    for name, data in stage_templates().items():
        write(os.path.join("templates", name + ".json"), data)
    W = load("scenes/underwater_level1.json")
    W5 = load("scenes/underwater_level5.json")
    for make in LEVELS:
        L = make()
        L.check()
        last = L.number == 5
        write(f"scenes/beachcliffs_level{L.number}.json", L.scene(W5 if last else W, last))


if __name__ == "__main__":
    main()
