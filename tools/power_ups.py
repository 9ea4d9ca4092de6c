#!/usr/bin/env python3
"""Writes the power-ups' templates and puts the power-ups into land levels.

Bo the dog boy (the destroyer's companion) and the buttons with their portraits are templates;
a land level needs, besides, an entity of its own that carries PowerUpScript, since that entity's
settings name the level's runner and HUD. Run

    python3 tools/power_ups.py

to write the templates, and

    python3 tools/power_ups.py scenes/sunnyforest_level1.json [...]

to write them and (again, whenever this file changes) give each named land level its power-ups:
the entity "PowerUps" after the runner's catcher, and the buttons in the HUD under the level's
hearts and counts, before the in-level menu so that its panels cover them. Nothing else of the
level changes.

Files written (relative to content/):
    templates/DogBoy.json, templates/PowerUpButtons.json, animations/dogboy_run.json,
    animations/portrait.json
"""

import json
import pathlib
import sys

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"

# How far the magnet reaches around the character, in world units (the camera shows 12 across).
MAGNET_REACH = 4.0
# Bo runs this far ahead of the runner, to meet what comes before it does, a little behind it.
BO_AHEAD = 1.6
BO_DEPTH = 0.3
# The buttons: thumb-sized (the pause button is 96), at the top left under the hearts and the coin
# count, well clear of the pause button at the top right. Down there at the bottom they would hide
# what the runner meets (the ground's edges, gullies and pits); the band up here shows only sky in
# every land level, and tests/RunwayTest.cpp holds that.
BUTTON = 136
BUTTON_GAP = 24
# Where the power-ups' group sits: its top-left corner, canvas units from the canvas's.
GROUP_AT = [16, 128]


# --- building blocks -------------------------------------------------------------------------

def rect(anchor_min, anchor_max, pivot, size, offset):
    return {"type": "RectLayout", "AnchorMin": anchor_min, "AnchorMax": anchor_max, "Pivot": pivot,
            "Size": size, "Offset": offset}


FILL = rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def image(sprite, raycast=False, **settings):
    return {"type": "Image", "RaycastTarget": raycast, "Sprite": sprite, **settings}


def label(text, size):
    return {"type": "TextLabel", "Text": text, "FontSize": size, "Bold": True, "Alignment": "center",
            "Color": "#FFFFFF"}


def caption_pill(layout, words, size):
    return [layout, image("sprites/ui/caption_pill.svg")], [{"name": "Text", "components": [FILL, label(words, size)]}]


# --- Bo ---------------------------------------------------------------------------------------

def rotation_track(path, keys):
    return {"path": path, "property": "rotation", "keys": [{"t": t, "v": [0, 0, v]} for t, v in keys]}


def dogboy_run():
    return {
        "format": 1,
        "note": "On Bo the dog boy himself: his run cycle. The runner plays it at speed 2.3 while it is "
                "on the ground and stops it (speed 0) while it is in the air, so Bo's legs stand still in a jump.",
        "defaultState": "Run",
        "states": [{"name": "Run", "clip": "run"}],
        "clips": {"run": {"duration": 0.6, "loop": True, "tracks": [
            rotation_track("Look/Pose/LegFront", [(0, 40), (0.3, -40), (0.6, 40)]),
            rotation_track("Look/Pose/LegBack", [(0, -40), (0.3, 40), (0.6, -40)]),
            rotation_track("Look/Pose/ArmFront", [(0, -35), (0.3, 35), (0.6, -35)]),
            rotation_track("Look/Pose/ArmBack", [(0, 35), (0.3, -35), (0.6, 35)]),
            rotation_track("Look/Pose/Tail", [(0, -12), (0.15, 18), (0.3, -12), (0.45, 18), (0.6, -12)]),
            {"path": "Look/Pose/Body", "property": "position", "keys": [
                {"t": 0, "v": [0, 0.95, 0]}, {"t": 0.15, "v": [0, 1.0, 0]}, {"t": 0.3, "v": [0, 0.95, 0]},
                {"t": 0.45, "v": [0, 1.0, 0]}, {"t": 0.6, "v": [0, 0.95, 0]}]},
        ]}},
    }


def limb(name, position, sprite, size, order, shape_position):
    return {"name": name, "position": position, "children": [
        {"name": "Shape", "position": shape_position, "components": [
            {"type": "SpriteRenderer", "Sprite": "sprites/characters/" + sprite, "Size": size, "Order": order}]}]}


def dogboy():
    """Bo, built like the runner (an origin at the middle of a body 1.6 high, feet at -0.8), his
    reach a box that hears what runs into it and stops nothing."""
    return {"format": 1, "entity": {
        "name": "DogBoy", "tag": "DogBoy",
        "components": [
            {"type": "SoundPlayer", "Volume": 0.9},
            {"type": "AnimationController", "Controller": "animations/dogboy_run.json"},
            {"type": "BoxCollider", "Size": [0.9, 1.5], "Offset": [0, -0.05], "PassThrough": True},
            {"type": "DogBoyScript", "SpawnSound": "sounds/dogboy_spawn.json", "KillSound": "sounds/dogboy_kill.json",
             "Explosion": "./Bonk"},
            {"type": "EnemyDetectDogBoy"},
        ],
        "children": [
            {"name": "Look", "scale": [1.1, 1.1, 1], "children": [
                {"name": "Pose", "position": [0, -0.727, 0], "children": [
                    limb("Tail", [-0.3, 0.62, 0], "bo_tail.svg", [0.45, 0.375], 2, [-0.2, 0.08, 0]),
                    limb("ArmBack", [-0.06, 1.08, 0], "bo_arm_back.svg", [0.22, 0.44], 3, [0, -0.2, 0]),
                    limb("LegBack", [-0.08, 0.55, 0], "bo_leg_back.svg", [0.3, 0.6], 4, [0, -0.27, 0]),
                    {"name": "Body", "position": [0, 0.95, 0], "components": [
                        {"type": "SpriteRenderer", "Sprite": "sprites/characters/bo_body.svg", "Size": [1.0, 1.3],
                         "Order": 5}]},
                    limb("LegFront", [0.08, 0.55, 0], "bo_leg.svg", [0.3, 0.6], 6, [0, -0.27, 0]),
                    limb("ArmFront", [0.1, 1.08, 0], "bo_arm.svg", [0.22, 0.44], 7, [0, -0.2, 0]),
                ]}]},
            # A burst of stars as he bounds in.
            {"name": "Arrive", "position": [0, 0, -0.5], "components": [
                {"type": "ParticleEffect", "Effect": "effects/dogboy_arrive.json", "Order": 8}]},
            {"name": "Bonk", "position": [0, 0, -0.5], "components": [
                {"type": "ParticleEffect", "Effect": "effects/dogboy_arrive.json", "PlayOnCreate": False, "Order": 8}]},
        ]}}


# --- the buttons and portraits ----------------------------------------------------------------

def power_button(name, x, icon, caption):
    """A round button with its icon; while it rests, a dark glass with the seconds left and a bar
    that fills up; a lock while it waits for land; its name underneath."""
    caption_components, caption_children = caption_pill(rect([0.5, 1], [0.5, 1], [0.5, 0], [132, 34], [0, 4]), caption, 24)
    return {"name": name, "components": [
        rect([0, 1], [0, 1], [0, 1], [BUTTON, BUTTON], [x, -40]),
        image("sprites/ui/button_round.svg", True),
        # The disabled look is a picture of its own (flat, sunk, a dashed rim), not just a tint.
        {"type": "Button", "ClickSound": "sounds/click.json", "PressedSprite": "sprites/ui/button_round_pressed.svg",
         "DisabledSprite": "sprites/ui/button_round_disabled.svg", "DisabledColor": [1, 1, 1, 1]}],
        "children": [
            {"name": "Icon", "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [84, 84], [0, -3]),
                                            image("sprites/ui/" + icon)]},
            {"name": "Recharge", "active": False, "components": [FILL], "children": [
                {"name": "Shade", "components": [FILL, image("sprites/ui/recharge_shade.svg")]},
                {"name": "Count", "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [110, 64], [0, -6]),
                                                 label("20", 50)]},
                {"name": "Bar", "components": [rect([0.5, 1], [0.5, 1], [0.5, 1], [96, 18], [0, -22]),
                                               image("sprites/ui/bar_track.svg")],
                 "children": [{"name": "Fill", "components": [FILL, image("sprites/ui/bar_fill.svg", FillAmount=0)]}]}]},
            {"name": "Lock", "active": False, "components": [rect([1, 0], [1, 0], [1, 0], [56, 56], [8, -4]),
                                                             image("sprites/ui/icon_lock.svg")]},
            {"name": "Caption", "components": caption_components, "children": caption_children}]}


def portrait(name, face, words):
    """Shown while a power-up is on, in the buttons' place: a face, a word, a bar running down."""
    words_components, words_children = caption_pill(rect([0, 0.5], [0, 0.5], [0, 1], [150, 40], [176, -4]), words, 26)
    return {"name": name, "active": False, "components": [
        rect([0, 1], [0, 1], [0, 1], [330, 170], [0, -20]),
        {"type": "AnimationController", "Controller": "animations/portrait.json"}],
        "children": [
            {"name": "Face", "components": [rect([0, 0.5], [0, 0.5], [0, 0.5], [170, 170], [0, 0]),
                                            image("sprites/ui/" + face)]},
            {"name": "Words", "components": words_components, "children": words_children},
            {"name": "Time", "components": [rect([0, 0.5], [0, 0.5], [0, 0], [140, 22], [181, 6]),
                                            image("sprites/ui/bar_track.svg")],
             "children": [{"name": "Fill", "components": [FILL, image("sprites/ui/bar_fill.svg")]}]}]}


def recharge_display(button, portrait_name):
    b = "./Buttons/" + button
    return {"type": "PowerUpRechargeDisplay", "PowerButton": b, "Recharge": b + "/Recharge",
            "Progress": b + "/Recharge/Bar/Fill", "Countdown": b + "/Recharge/Count", "Blocked": b + "/Lock",
            "ActiveBar": "./" + portrait_name + "/Time/Fill"}


def power_up_buttons():
    """The HUD's part: the group "Buttons" that the power-ups hide, the two portraits, and the two
    recharge displays, which sit outside the group so that they keep counting while it is hidden."""
    return {"format": 1, "entity": {
        "name": "PowerUps",
        "components": [
            rect([0, 0], [0, 0], [0, 0], [330, 200], GROUP_AT),
            recharge_display("Magnet", "PhychicPortrait"),
            recharge_display("Destroyer", "DogBoyPortrait")],
        "children": [
            {"name": "Buttons", "components": [FILL], "children": [
                power_button("Magnet", 0, "icon_magnet.svg", "Magnet"),
                power_button("Destroyer", BUTTON + BUTTON_GAP, "icon_bo.svg", "Bo")]},
            portrait("PhychicPortrait", "portrait_mira.svg", "Pull!"),
            portrait("DogBoyPortrait", "portrait_bo.svg", "Go, Bo!")]}}


def portrait_animation():
    return {"format": 1,
            "note": "On a power-up's portrait while the power-up is on: the face in its frame rocks gently (child \"Face\").",
            "defaultState": "Rock", "states": [{"name": "Rock", "clip": "rock"}],
            "clips": {"rock": {"duration": 1.2, "loop": True, "tracks": [
                rotation_track("Face", [(0, -4), (0.6, 4), (1.2, -4)])]}}}


# --- a land level's power-ups ----------------------------------------------------------------

def has_component(entity, kind):
    return any(c.get("type") == kind for c in entity.get("components", []))


def power_up_entity(runner):
    """The power-ups' own entity: its trigger is the magnet's reach; it goes with the character
    (the runner, or the swimmer in the water) so that the pull goes to it and Bo runs beside it."""
    name = runner["name"]
    return {
        "name": "PowerUps",
        "position": runner.get("position", [0, 0, 0]),
        "components": [
            {"type": "CircleCollider", "IsTrigger": True, "Radius": MAGNET_REACH},
            {"type": "PowerUpScript",
             "MagnetPowerButton": "HUD/PowerUps/Buttons/Magnet",
             "DestroyPowerButton": "HUD/PowerUps/Buttons/Destroyer",
             "_magnetParticle": "PowerUps/MagnetEffect",
             "DogBoy": "DogBoy",
             "DogBoyPortrait": "HUD/PowerUps/DogBoyPortrait",
             "PhychicPortrait": "HUD/PowerUps/PhychicPortrait",
             "DogBoySpawnLocation": "PowerUps/DogBoySpawn",
             "Buttons": "HUD/PowerUps/Buttons",
             "_playerDry": name},
            {"type": "FollowActiveCharacter"},
        ],
        "children": [
            {"name": "MagnetEffect", "position": [0, 0, -0.5], "components": [
                {"type": "ParticleEffect", "Effect": "effects/magnet_pull.json", "PlayOnCreate": False, "Order": 9},
                {"type": "SoundPlayer", "Clip": "sounds/magnet.json", "Loop": True, "Volume": 0.7}]},
            {"name": "DogBoySpawn", "position": [BO_AHEAD, 0, BO_DEPTH]},
        ],
    }


def add_power_ups(level):
    entities = level["entities"]
    runner = next(e for e in entities if has_component(e, "PlayerRunningScript"))
    hud = next(e for e in entities if e.get("name") == "HUD")
    entities[:] = [e for e in entities if e.get("name") != "PowerUps"]
    after = next((i for i, e in enumerate(entities) if has_component(e, "NotAboveBoxCheck")), entities.index(runner))
    entities.insert(after + 1, power_up_entity(runner))
    children = [c for c in hud.get("children", []) if c.get("name") != "PowerUps"]
    menu = next((i for i, c in enumerate(children) if c.get("template") == "InGameMenu"), len(children))
    children.insert(menu, {"template": "PowerUpButtons", "name": "PowerUps"})
    hud["children"] = children


def write(relative, data, indent=1):
    path = CONTENT / relative
    path.write_text(json.dumps(data, indent=indent, ensure_ascii=False) + "\n")
    print("wrote", path)


def main(levels):
    write("templates/DogBoy.json", dogboy())
    write("templates/PowerUpButtons.json", power_up_buttons())
    write("animations/dogboy_run.json", dogboy_run())
    write("animations/portrait.json", portrait_animation())
    for relative in levels:
        level = json.loads((CONTENT / relative).read_text())
        add_power_ups(level)
        write(relative, level)


if __name__ == "__main__":
    main(sys.argv[1:])
