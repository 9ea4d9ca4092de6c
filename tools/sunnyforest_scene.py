#!/usr/bin/env python3
"""Writes content/scenes/sunnyforest_level1.json, the first SunnyForest level.

The level is laid out here in numbers (where the ground, the pond, the gates, hazards, planks,
crates, carnies and pickups go) and written as a scene file; the game manager and the HUD with
its in-level menu are copied from the water level, so both levels keep one look. Run it from
anywhere after changing the layout:  python3 tools/sunnyforest_scene.py
"""
import json
import math
import os

import level_kit
import power_ups
import scene_music

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
W = json.load(open(os.path.join(CONTENT, 'scenes', 'underwater_level1.json')))
GT = -6.0          # ground top
SURF = -6.8        # water surface
FLOOR = -22.0      # pool floor
B = 240.0          # the bank where the water starts
E = 305.0          # the exit gate's left edge
END = 384.0        # end of the level's ground
SPAWN_AHEAD = 26.0  # how far ahead of the camera creatures come in
ents = []
def e(name, pos=None, comps=None, children=None, **kw):
    d = {"name": name}
    d.update(kw)
    if pos is not None: d["position"] = pos
    if comps: d["components"] = comps
    if children: d["children"] = children
    return d
def sprite(path, size, order=0, **kw):
    c = {"type": "SpriteRenderer", "Sprite": path, "Size": size}
    if order: c["Order"] = order
    c.update(kw); return c
def tpl(t, name, pos, **kw):
    d = {"template": t, "name": name, "position": pos}; d.update(kw); return d
def r2(v): return round(v, 3)

# --- the game manager, as in the water level -----------------------------------------------
gm = level_kit.shared_part(W, "GameManager")
gm["components"][0]["LevelNameGemSave"] = "SunnyForestLevel1Gems"
ents.append(gm)
ents.append({"name": "LastStage", "components": [{"type": "LastStage", "Stage": 1}]})

# --- camera, its far sky, the spawner and the destroyer ---------------------------------------
ents.append(e("Main Camera", [0, 0, 0], [
    {"type": "Camera", "ViewHeight": 20, "Background": "#8fd4f5", "Offset": [3.0, 0]},
    {"type": "FollowObjectScipt", "FollowX": True, "FollowY": False, "ObjectToFollow": "Runner"}], [
    e("Sky", [3.0, 0, 30], [sprite("sprites/forest/sky_far.svg", [12.05, 20.05])]),
    e("Spawner", [SPAWN_AHEAD, 0, 0], [{"type": "ObjectManagerScript", "BarracudaPrefab": "Barracuda", "SharkPrefabBB": "SharkBB",
        "SharkPrefab": "Shark", "secToSpawn": 2.2, "useRanges": True, "UpRange": "WaterTop", "DownRange": "WaterBottom"}], active=False),
    e("Destroyer", [-8.5, 0, 0], [{"type": "BoxCollider", "IsTrigger": True, "Size": [1, 44]}, {"type": "DestroyerScript"}]),
], tag="MainCamera"))

# --- the runner --------------------------------------------------------------------------------
def limb(name, at, pic, size, drop, order):
    return e(name, at, None, [e("Shape", [0, -drop, 0], [sprite(pic, size, order)])])
ents.append(e("Runner", [2.0, GT + 0.8, 0], [
    {"type": "RigidBody", "BodyType": "dynamic", "Mass": 1, "GravityScale": 3, "FixedRotation": True},
    {"type": "CapsuleCollider", "Size": [1.0, 1.6], "Friction": 0},
    {"type": "SoundPlayer", "Clip": "sounds/jump.json", "Volume": 0.8},
    {"type": "AnimationController", "Controller": "animations/runner_run.json"},
    {"type": "PlayerRunningScript", "MoveForce": 7.0, "deathHill": "RunnerCrash", "JumpForce": 14.0,
     "_gameManager": "GameManager", "HitParticle": "Runner/Hit", "ParticleFinish": "Finish/FinishEffect"},
    {"type": "RunnerLook", "Pose": "Runner/Look/Pose"}], [
    e("Look", None, [{"type": "AnimationController", "Controller": "animations/runner_flash.json"}], scale=[1.2, 1.2, 1], children=[
        e("Pose", [0, -0.667, 0], [{"type": "AnimationController", "Controller": "animations/runner_pose.json"}], [
            limb("ArmBack", [-0.06, 1.08, 0], "sprites/characters/runner_arm_back.svg", [0.22, 0.44], 0.2, 3),
            limb("LegBack", [-0.08, 0.55, 0], "sprites/characters/runner_leg_back.svg", [0.3, 0.6], 0.27, 4),
            e("Body", [0, 0.95, 0], [sprite("sprites/characters/runner_body.svg", [1.0, 1.3], 5)]),
            limb("LegFront", [0.08, 0.55, 0], "sprites/characters/runner_leg.svg", [0.3, 0.6], 0.27, 6),
            limb("ArmFront", [0.1, 1.08, 0], "sprites/characters/runner_arm.svg", [0.22, 0.44], 0.2, 7),
        ])]),
    e("Hit", [0, 0.2, -1], [{"type": "ParticleEffect", "Effect": "effects/hit.json", "PlayOnCreate": False, "Order": 8}]),
], tag="Player"))
ents.append(e("Catcher", [2.0, GT + 0.8, 0], [
    {"type": "BoxCollider", "IsTrigger": True, "Size": [0.4, 0.7], "Offset": [0.65, 0.0]},
    {"type": "NotAboveBoxCheck", "_gameManager": "GameManager", "Boxes": "Boxes", "anim": ["Runner/Look"]},
    {"type": "FollowObjectScipt", "FollowX": True, "FollowY": True, "ObjectToFollow": "Runner"}], tag="Checker"))
ents.append(e("RunnerCrash", [0, 0, -1], [{"type": "ParticleEffect", "Effect": "effects/rockfall.json", "PlayOnCreate": False}]))

# --- the swimmer, waiting for the water ----------------------------------------------------------
sw = level_kit.shared_part(W, "Swimmer")
sw["active"] = False
sw["position"] = [B + 2, -10, sw["position"][2]]  # the water level's depth: in front of the rock
ps = sw["components"][1]
ps.update({"_OMS": "Main Camera/Spawner", "ParticleFinish": "", "limit": False, "WaweAudioObject": ""})
ps.pop("WaweAudioObject", None)
ps["WaweOffSeconds"] = 1.0e6  # past the SpawnsEnd marker: no more creatures
# A swimmer that dies in the pond sinks to the bed where it died instead of being pushed on into the bank.
if not any(c["type"] == "SinkWhenDead" for c in sw["components"]):
    sw["components"].append({"type": "SinkWhenDead", "_GameManager": "GameManager", "Floor": FLOOR + 0.6})
ents.append(sw)
ents.append(e("DeathEffect", [0, 0, -1], [{"type": "ParticleEffect", "Effect": "effects/death.json", "PlayOnCreate": False}]))

# --- ground, pool and ramp (physics) --------------------------------------------------------
def ground(name, left, right, top, bottom=-34.0, tag=None):
    d = e(name, [r2((left + right) / 2), r2((top + bottom) / 2), 0], [{"type": "BoxCollider", "Size": [r2(right - left), r2(top - bottom)]}], static=True)
    return d
phys = [ground("Start", -12, B, GT), ground("PoolFloor", B, E - 12, FLOOR),
        ground("Far", E + 6, END + 20, GT)]
# the ramp out of the water: from the pool floor's end up to the far ground
phys.append(e("Ramp", [E, -9.5, 0], [{"type": "PolygonCollider", "Points": [[-12, FLOOR + 9.5], [0, 0], [6, 3.5], [6, -24], [-12, -24]]}], static=True))
# the water's surface: swimmers are held under it, what falls in goes through
phys.append(e("SurfaceLid", [r2((B + E - 1.2) / 2), SURF, 0], [{"type": "BoxCollider", "Size": [r2(E - 1.2 - B), 0.4], "OneWay": [0, -1]}], static=True))
ents.append(e("Ground", None, None, phys, static=True))

# --- the gates --------------------------------------------------------------------------------
zoneTop, zoneBottom = -6.5, FLOOR - 2
entryLeft, entryRight = B - 2, E - 1.4
ents.append(e("WaterSplash", [B + 1, SURF + 0.2, 0], [{"type": "ParticleEffect", "Effect": "effects/pond_splash.json", "PlayOnCreate": False, "Order": 3}]))
def gate(name, x, y, size, offset, exit, force):
    return e(name, [r2(x), r2(y), 0], [
        {"type": "BoxCollider", "IsTrigger": True, "Size": [r2(size[0]), r2(size[1])], "Offset": [0, r2(offset)]},
        {"type": "SoundPlayer", "Clip": "sounds/splash.json", "Volume": 0.9},
        {"type": "PlayerEnterEffect", "WaterEnterParticle": "WaterSplash", "_FollowObjectScript": "Main Camera",
         "_PlayerWet": "Swimmer", "_PlayerDry": "Runner", "FishSpawner": "Main Camera/Spawner",
         "_exitGate": exit, "EnterForce": force if not exit else 0, "ExitForce": 0}], static=True)
ents.append(gate("EntryGate", (entryLeft + entryRight) / 2, SURF, (entryRight - entryLeft, zoneTop - zoneBottom),
                 (zoneTop + zoneBottom) / 2 - SURF, False, 24.0))
ents.append(gate("ExitGate", E + 1.0, (-2 + zoneBottom) / 2, (2.0, -2 - zoneBottom), 0, True, 0))
# Creatures come in between these heights: their backs stay under the surface, their bellies
# over the rocks on the bed. They come in at the spawner, off the right of the view, so the last
# one must come while the spawner is still short of the ramp up to the exit bank: past the marker
# the spawner waits longer than any swim (the swimmer's wave-off wait), and a wait it is already
# in (at most secToSpawn) ends before the swimmer's x + 10.8 reaches the ramp's foot at that height.
ents.append(e("WaterTop", [B + 30, -8.4, 0], static=True))
ents.append(e("WaterBottom", [B + 30, -13.0, 0], static=True))
ents.append(e("SpawnsEnd", [260, r2((SURF + FLOOR) / 2), 0], [{"type": "BoxCollider", "IsTrigger": True, "Size": [0.4, r2(SURF - FLOOR)]}], static=True, tag="WaweOff"))

# --- scenery -----------------------------------------------------------------------------------
scen = []
x = -12
i = 0
while x < END + 14:
    scen.append(e(f"Trees{i:02d}", [x + 6, 0, 20], [sprite("sprites/forest/trees_mid.svg", [12, 20])], static=True))
    scen.append(e(f"Bushes{i:02d}", [x + 2, 0, 10], [sprite("sprites/forest/bushes_near.svg", [12, 20])], static=True))
    x += 12; i += 1
# Depths in the pond, as in the water level: creatures come in at -5 (the spawner's depth); the
# bed, the banks under water, the rocks and the foam of the surface draw in front of them, the
# pickups and the swimmer (-8) in front of those.
POND_BANK_Z, POND_ROCK_Z, POND_PICKUP_Z = -6, -6, -7
def grounds(prefix, left, right, top, z=2):
    out = []; x = left; k = 0
    while x < right - 0.01:
        w = min(6, right - x)
        out.append(e(f"{prefix}{k:02d}", [r2(x + w / 2), r2(top - 13), 2], [sprite("sprites/forest/ground.svg", [r2(w + 0.02), 26], 0)], static=True))
        out[-1]["position"][2] = z
        x += 6; k += 1
    return out
scen += grounds("GroundA", -12, B, GT)
scen += grounds("PoolBed", B, E - 12, FLOOR, POND_BANK_Z)
scen += grounds("GroundB", E + 6, END + 20, GT)
# the ramp's look: earth tiles stepping up
def rampTop(xx): return FLOOR + (xx - E + 12) * (12.5 / 12) if xx < E else -9.5 + (xx - E) * (3.5 / 6)
for k in range(9):
    xx = E - 11 + 2 * k
    # under water the ramp is a bank in front of the creatures; out of it, ground behind the runner
    scen.append(e(f"Ramp{k}", [xx, r2(rampTop(xx) - 13 + 0.3), POND_BANK_Z if xx < E else 2], [sprite("sprites/forest/ground.svg", [2.05, 26])], static=True))
# the water: a bright top band of tiles, deep water below, the water line in front
x = B; k = 0
while x < E + 6 - 0.01:
    w = min(6, E + 6 - x)
    scen.append(e(f"Water{k:02d}", [r2(x + w / 2), SURF - 5, 3], [sprite("sprites/forest/water_body.svg", [r2(w + 0.02), 10.02])], static=True))
    scen.append(e(f"PondBack{k:02d}", [r2(x + w / 2), SURF - 10, 4], [sprite("sprites/forest/pond_back.svg", [r2(w + 0.02), 20])], static=True))
    scen.append(e(f"Deep{k:02d}", [r2(x + w / 2), SURF - 15, 3], [sprite("sprites/forest/water_deep.svg", [r2(w + 0.02), 10.02])], static=True))
    scen.append(e(f"Surface{k:02d}", [r2(x + w / 2), SURF + 0.05, POND_BANK_Z], [sprite("sprites/forest/water_surface.svg", [r2(w + 0.02), 1.2], 0, Color=[1, 1, 1, 0.85])], static=True))
    x += 6; k += 1
# signs by the path: tap to jump, and tap again in the air to reach the planks
scen.append(e("SignJump", [5.5, GT + 1.0, 3], [sprite("sprites/forest/sign_jump.svg", [1.6, 2])], static=True))
scen.append(e("SignDouble", [72, GT + 1.0, 3], [sprite("sprites/forest/sign_double.svg", [1.6, 2])], static=True))
# The cave runs through a hill: its dim inside from the path up to the ceiling, the hill's rock
# over the ceiling with a grassy top, and its two mouths (tools/forest_art.py draws the pieces).
CAVE0, CAVE1 = 204.0, 236.0
HILL_TOP = 9.0  # the top of the hill's pieces; the grass line runs 1 below it
HILL_Z = 0.9    # over the ceiling's slabs, so their points hang from the hill's rock; under the runner
x = CAVE0; k = 0
while x < CAVE1 - 0.01:
    scen.append(e(f"CaveBack{k}", [x + 4, GT + 6.5, 8], [sprite("sprites/forest/cave_back.svg", [8.02, 14])], static=True))
    x += 8; k += 1
for k in range(4):
    scen.append(e(f"HillRock{k}", [CAVE0 + 2 + 3.5 + 7 * k, HILL_TOP - 3.6, HILL_Z], [sprite("sprites/forest/cave_rock.svg", [7.02, 7.2])], static=True))
scen.append(e("CaveMouthIn", [CAVE0 - 1, r2(GT + 7.5), HILL_Z], [sprite("sprites/forest/cave_mouth.svg", [6, 15])], static=True))
scen.append(e("CaveMouthOut", [CAVE1 + 1, r2(GT + 7.5), HILL_Z], [sprite("sprites/forest/cave_mouth.svg", [6, 15], FlipX=True)], static=True))
# Where the ground drops into the pond, and reeds at both ends of the water, where the form changes.
scen.append(e("PondBank", [B - 0.1, GT - 8.5, 1.9], [sprite("sprites/forest/bank.svg", [1.6, 17])], static=True))
scen.append(e("ReedsIn", [B + 0.9, r2(SURF + 1.2), -6.5], [sprite("sprites/forest/pond_reeds.svg", [2.4, 3])], static=True))
scen.append(e("ReedsOut", [E - 1.5, r2(SURF + 1.2), -6.5], [sprite("sprites/forest/pond_reeds.svg", [2.4, 3], FlipX=True)], static=True))
# The sign before the cave: a jump in the air meets the points overhead.
scen.append(e("SignKeepLow", [198.0, GT + 1.2, 3], [sprite("sprites/forest/sign_keep_low.svg", [2.6, 2.4])], static=True))
ents.append(e("Scenery", None, None, scen, static=True))

# --- hazards ----------------------------------------------------------------------------------
hz = []
def thorns(n, x): hz.append(tpl("Thorns", n, [x, GT + 0.5, 1]))
def rock(n, x, s=1.0): hz.append(tpl("Rock", n, [x, r2(GT + 0.9 * s), 1], scale=[s, s, 1]))
thorns("Thorns1", 28); rock("Rock1", 42); thorns("Thorns2", 54); rock("Rock2", 64)
thorns("Thorns3", 103); thorns("Thorns4", 107); thorns("Thorns5", 111)
# the cave: a low ceiling of points (no double jumps), bushes and a rock on the floor. The first
# stretch inside has no points: the hill's bare rock, which a jump in the air bumps against, under
# it a bush of thorns on a vine.
CAVE_ROOF = 2.05  # the underside of the hill's rock (tools/forest_art.py: ROCK_H - 0.25 under HILL_TOP)
POINTS0, POINTS1 = 214.0, 232.0  # where the points hang: a double jump from the way in comes down short of them
# One shape for the three stretches of points (the Stalactites template's, drawn out), so a runner
# that dies against them and slides on is not hit anew by the next stretch.
half = (POINTS1 - POINTS0) / 2
hz.append(e("CeilingPoints", [r2((POINTS0 + POINTS1) / 2), 1.2, 1], [
    {"type": "PolygonCollider", "Points": [[-half, 2], [-half, 0.4], [0.8 - half, -1.4], [half - 0.8, -1.4], [half, 0.5], [half, 2]]}],
    [e(f"Points{k}", [r2(-half + 3 + 6 * k), 0, 0], [sprite("sprites/forest/stalactite.svg", [6, 4], 1)]) for k in range(3)],
    static=True, tag="Cave"))
for n, x0, x1 in (("CaveRoofIn", CAVE0, POINTS0), ("CaveRoofOut", POINTS1, CAVE1)):
    hz.append(e(n, [r2((x0 + x1) / 2), CAVE_ROOF + 0.6, 0], [{"type": "BoxCollider", "Size": [r2(x1 - x0), 1.2]}], static=True))
# Under the way in, lower than the points further in, thorns on a vine: a jump in the air costs a
# heart here, where the sign warned of it, and the runner lives to keep low under the points.
hz.append(e("HangingThorns", [207.5, -0.2, 1], [{"type": "BoxCollider", "IsTrigger": True, "Size": [1.1, 0.6]}], [
    e("Look", [0, 0.9, 0], [sprite("sprites/forest/hanging_thorns.svg", [1.6, 2.6], 1)])], static=True, tag="Cave"))
thorns("CaveThorns1", 212); rock("CaveRock", 222); thorns("CaveThorns2", 229)
# water: rocks on the bed cost a heart, crystals are deadly
hz.append(tpl("Rock", "BedRock1", [262, r2(FLOOR + 2.7), POND_ROCK_Z], scale=[3, 3, 1]))
hz.append(tpl("Rock", "BedRock2", [283, r2(FLOOR + 2.25), POND_ROCK_Z], scale=[2.5, 2.5, 1]))
hz.append(tpl("Crystal", "Crystal1", [272, FLOOR + 0.7, POND_ROCK_Z], scale=[1.6, 1.6, 1]))
hz.append(tpl("Crystal", "Crystal2", [293, FLOOR + 0.7, POND_ROCK_Z], scale=[1.6, 1.6, 1]))
thorns("Thorns6", 346); thorns("Thorns7", 360)
ents.append(e("Hazards", None, None, hz, static=True))

# --- platforms and boxes -------------------------------------------------------------------------
pl = []
# A plank's entity sits 0.4 above its top: a runner coming at it from the side below that passes
# through instead of being held up against its end.
def plank(n, x, top): pl.append(tpl("Plank", n, [x, r2(top + 0.4), 1]))
plank("Plank1", 78, -3.2); plank("Plank2", 84, -0.4); plank("Plank3", 90, 2.4)
plank("Plank4", 103, -3.2); plank("Plank5", 109, -3.2)
plank("Plank6", 178, -3.2)
plank("Plank7", 326, -3.2); plank("Plank8", 332, -0.4); plank("Plank9", 338, 2.4)
ents.append(e("Platforms", None, None, pl))
bx = []
def crate(n, x, level=0): bx.append(tpl("Crate", n, [x, r2(GT + 0.6 + 1.2 * level), 1]))
crate("Crate1", 124); crate("Crate2", 134); crate("Crate3", 134, 1)
crate("Crate4", 144); crate("Crate5", 145.2); crate("Crate6", 146.4)
crate("Crate7", 190); crate("Crate8", 190, 1)
crate("Crate9", 352)
ents.append(e("Boxes", None, None, bx))

# --- carnies: on the top level, where the destroyer takes them once they are behind -----------------
def carnie(n, x, wait, vel=-3.5, bomber=False, extra=()):
    t = json.load(open(os.path.join(CONTENT, 'templates', ("CarnieBomber" if bomber else "Carnie") + '.json')))["entity"]
    t["name"] = n
    t["position"] = [x, GT + 0.63, 0]
    for c in t["components"]:
        if c["type"] == "EnemyScriptCarnie":
            c["WaitForRun"] = round(wait, 2); c["VelocityX"] = vel
    t["components"] += [{"type": k} for k in extra]
    ents.append(t)
# the runner covers 7 units a second of game time: a carnie that waits w seconds starts when the runner is near 2 + 7 w
carnie("Carnie1", 168, (154 - 2) / 7)
carnie("Bomber1", 197, (166 - 2) / 7, bomber=True)
carnie("CaveCarnie", 234, (186 - 2) / 7, extra=("KillMeOnCave",))
carnie("Carnie2", 372, 0)
ents.append(e("CarnieStop", [369.4, GT + 0.3, 0], [{"type": "BoxCollider", "Size": [0.6, 0.6]}, sprite("sprites/level/crate.svg", [0.6, 0.6], 1)], static=True))
# --- pickups -----------------------------------------------------------------------------------
tr = []
def coin(x, y): tr.append(tpl("Trinket", f"Trinket{len(tr)+1:02d}", [r2(x), r2(y), POND_PICKUP_Z if y < SURF else 1]))
def row(x0, x1, y, n):
    for x, y in level_kit.row_points(x0, x1, y, n): coin(x, y)
def arc(cx, y0, h, half, n):
    for x, y in level_kit.arc_points(cx, y0, h, half, n): coin(x, y)
row(8, 20, GT + 0.9, 7)
arc(28, GT + 1.2, 2.4, 3.0, 5); arc(42, GT + 1.2, 2.6, 3.0, 5); arc(54, GT + 1.2, 2.4, 3.0, 5); arc(64, GT + 1.2, 2.6, 3.0, 5)
row(77, 79, -2.3, 3); row(83, 85, 0.5, 3)
row(102, 104, -2.3, 2); row(108, 110, -2.3, 2)
row(116, 121, GT + 0.9, 4); arc(124, GT + 1.2, 2.2, 2.5, 4)
row(143.6, 147, GT + 2.2, 4)
row(176, 180, -2.3, 3)
arc(222, GT + 1.2, 2.4, 2.6, 5)
# in the water: along the top, a dip to the gem, and back up
row(B + 4, B + 14, -8.0, 6)
for k in range(5): coin(B + 16 + 2.5 * k, -8.4 - 1.5 * math.sin(math.pi * k / 4))
# the dive to the gem between the rocks on the bed, and back up
for k in range(13):
    xx = 266 + 2 * k
    if abs(xx - 278) > 0.5: coin(xx, -9.0 - 6.5 * math.sin(math.pi * (xx - 266) / 24))
for k in range(4): coin(B + 54 + 2.2 * k, -8.6)
row(E - 6, E - 1, -7.8, 3)  # up to the way out
row(318, 322, GT + 0.9, 3); row(325, 327, -2.3, 2); row(331, 333, 0.5, 2)
row(364, 368, GT + 0.9, 3)
# high over the start, by the magnet's button: a jump takes a few, the magnet all of them
row(10, 20, GT + 4.4, 6)
ents.append(e("Trinkets", None, None, tr))
ents.append(e("Gems", None, None, [
    tpl("Gem", "Gem1", [90, 3.6, 1]),
    tpl("Gem", "Gem2", [278, -15.5, POND_PICKUP_Z]),
    tpl("Gem", "Gem3", [338, 3.6, 1])]))

# --- the finish --------------------------------------------------------------------------------
ents.append(e("Finish", [378, GT + 3.0, 1.5], [
    sprite("sprites/forest/finish_flag.svg", [2, 6]),
    {"type": "BoxCollider", "IsTrigger": True, "Size": [1, 30]}], [
    e("FinishEffect", [0, 3.5, -3], [{"type": "ParticleEffect", "Effect": "effects/finish.json", "PlayOnCreate": False}])], tag="Finish"))

hud = level_kit.shared_part(W, "HUD")
for c in hud["components"]:
    if c["type"] == "InGameMenu": c["nextStageFirstLevelString"] = "Stage2Outro"
ents.append(hud)
ents.append({"template": "ScreenshotToast"})
ents.append(scene_music.music_entity("sunnyforest"))
# --- the power-ups: their entity behind the catcher, their buttons in the HUD --------------------
level = {"format": 1, "entities": ents}
power_ups.add_power_ups(level)
with open(os.path.join(CONTENT, 'scenes', 'sunnyforest_level1.json'), 'w') as out:
    json.dump(level, out, indent=1)
    out.write("\n")
