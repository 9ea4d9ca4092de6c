#!/usr/bin/env python3
"""Writes content/scenes/cutscene.json, the "CutScene" scene, from the story below.

The scene is six cut scene panels of three pages each. A page is a backdrop with characters
and props laid over it, and a caption card with its line of text. Edit the story here and run
this script again rather than editing the scene file by hand:

    python3 tools/make_cutscene_scene.py
"""
import json
import pathlib

import scene_music

ROOT = pathlib.Path(__file__).resolve().parent.parent
ART = "sprites/cutscenes/"
WATER = "sprites/backgrounds/water_far.svg"
REEF = "sprites/backgrounds/water_mid.svg"
SWIMMER = "sprites/characters/swimmer.svg"

# The sea floor of the underwater pages: the reef's ridges and a few corals on the ground line.
def reef():
    return [(REEF, 0, 0, 720, 1200, None), ("sprites/decor/coral_1.svg", 470, 680, 140, 140, None),
            ("sprites/decor/coral_2.svg", 600, 720, 110, 102, None), ("sprites/decor/rock_1.svg", 40, 740, 160, 100, None)]


# A piece is (sprite, x, y, width, height[, tint]) in reference pixels, y down, on the
# 720 x 1200 screen. Characters are 200 x 320 drawings; the backdrops' ground is at y = 800.
def bg(sprite, tint=None):
    return (sprite, 0, 0, 720, 1200, tint)

def char(name, x, y, scale=1.0):
    return (ART + name + ".svg", x, y, 200 * scale, 320 * scale, None)

def prop(name, x, y, w, h):
    return (ART + name + ".svg", x, y, w, h, None)

# Panel name, stage title, backdrop colour behind the fades, what opens when it ends, and its
# three pages. "index" opens that build index; "first" goes back to the first scene.
STORY = [
    ("Stage1Intro", "The Underwater Kingdom", "#06264a", {"index": 1}, [
        ([bg(WATER), *reef(), prop("palace", 330, 300, 360, 378), ("sprites/decor/kelp_1.svg", 20, 420, 120, 384, None),
          (SWIMMER, 120, 430, 200, 320, None), ("sprites/decor/bubbles.svg", 260, 300, 60, 120, None)],
         "Deep in the Underwater Kingdom lives Mira, the fastest swimmer of the reef."),
        ([bg(WATER), *reef(), prop("bottle", 400, 250, 200, 300), (SWIMMER, 110, 440, 200, 320, None),
          ("sprites/decor/bubbles.svg", 560, 180, 60, 120, None)],
         "One morning a bottle sinks down from the bright world above."),
        ([bg(WATER), *reef(), prop("map", 150, 200, 420, 315), (SWIMMER, 270, 520, 180, 288, None)],
         "Inside is a map and a drawing of a boy with floppy ears. \u201cI\u2019ll swim up and find him!\u201d"),
    ]),
    ("Stage1Outro", "The Sunny Forest", "#115a7c", {"index": 6}, [
        ([bg(WATER), *reef(), prop("gate", 300, 220, 300, 360), (SWIMMER, 90, 500, 180, 288, None)],
         "At the top of the kingdom a shimmering gate stands where the water meets the sky."),
        ([bg(ART + "bg_shore.svg"), prop("gate", 480, 330, 180, 216), char("mira_wave", 150, 200)],
         "Mira swims through, and the gate gives her legs to run on land!"),
        ([bg(ART + "bg_sunny_forest.svg"), char("mira_stand", 120, 490), char("bo_wave", 400, 490)],
         "On the shore waits Bo the dog boy, wagging his tail. \u201cYou found my bottle!\u201d"),
    ]),
    ("Stage2Outro", "Dr. Locke\u2019s Circus", "#2e6b2a", {"index": 11}, [
        ([bg(ART + "bg_sunny_forest.svg"), char("mira_stand", 90, 490), char("bo_sad", 420, 490),
          prop("thought_circus", 300, 200, 300, 260)],
         "Bo ran away from Dr. Locke\u2019s circus, where the lamps never go out."),
        ([bg(ART + "bg_circus.svg"), prop("music_box", 210, 470, 300, 275), prop("notes", 420, 330, 180, 150)],
         "His little sister\u2019s music box is still there, locked in the big red tent."),
        ([bg(ART + "bg_circus.svg"), char("mira_run", 150, 490), char("bo_run", 380, 490)],
         "\u201cThen we\u2019ll bring it back!\u201d says Mira. Off they run toward the music."),
    ]),
    ("Stage3Outro", "The Dark Forest", "#2a1b4f", {"index": 16}, [
        ([bg(ART + "bg_circus.svg"), char("mira_hold", 130, 490), prop("music_box", 280, 570, 120, 110),
          char("bo_wave", 420, 490)],
         "Past tumbling boxes and grumpy carnies, they grab the music box and dash out!"),
        ([bg(ART + "bg_dark_forest.svg"), char("mira_stand", 230, 600, 0.66), char("bo_sad", 370, 600, 0.66)],
         "Beyond the circus, the road runs into the Dark Forest. Eyes glow between the trees."),
        ([bg(ART + "bg_dark_forest.svg"), char("mira_hold", 170, 490), char("bo_sadhold", 290, 490)],
         "Bo\u2019s ears droop. Mira takes his hand. \u201cStay close. We\u2019ll be brave together.\u201d"),
    ]),
    ("Stage4Outro", "The Beach Cliffs", "#1a1033", {"index": 21}, [
        ([bg(ART + "bg_dark_forest_dawn.svg"), char("mira_stand", 130, 490), char("bo_stand", 390, 490)],
         "At last the fog lifts, and the two friends smell salt on the wind."),
        ([bg(ART + "bg_beach_cliffs.svg"), char("mira_wave", 360, 560, 0.75), char("bo_wave", 520, 560, 0.75)],
         "High on the Beach Cliffs stands Bo\u2019s little house, above the turquoise sea."),
        ([bg(ART + "bg_beach_cliffs.svg"), char("mira_run", 250, 490), char("bo_run", 450, 490)],
         "\u201cLast stretch!\u201d Mira grins. The gulls cry as they race along the cliffs."),
    ]),
    ("Stage5Outro", "Home at Last", "#12899a", {"first": True}, [
        ([bg(ART + "bg_beach_cliffs.svg"), char("mira_stand", 20, 490), prop("music_box", 230, 640, 160, 147),
          prop("notes", 230, 470, 180, 150), char("sister_wave", 400, 600, 0.6), char("bo_stand", 510, 490)],
         "Bo\u2019s sister opens her music box, and its tune fills the whole beach."),
        ([bg(ART + "bg_shore_sunset.svg"), (SWIMMER, 470, 620, 160, 256, None),
          char("bo_wave", 60, 200, 0.9), char("sister_wave", 200, 300, 0.6)],
         "At sunset Mira dives back into the waves. \u201cCome and visit the kingdom!\u201d"),
        ([bg(ART + "bg_beach_sunset.svg"), prop("gate", 520, 520, 150, 180), char("mira_run", 180, 490),
          char("bo_run", 360, 490)],
         "And every summer the two friends race, from the cliffs to the deep. The End."),
    ]),
]

DOTS = ["\u25cf \u25cb \u25cb", "\u25cb \u25cf \u25cb", "\u25cb \u25cb \u25cf"]
NAVY = "#0b1f33"


def rect(x, y, w, h):
    return {"type": "RectLayout", "AnchorMin": [0, 0], "AnchorMax": [0, 0], "Pivot": [0, 0],
            "Size": [round(w, 1), round(h, 1)], "Offset": [round(x, 1), round(y, 1)]}


FILL = {"type": "RectLayout", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "Size": [0, 0]}


def image(sprite, tint=None):
    component = {"type": "Image", "Sprite": sprite, "RaycastTarget": False}
    if tint:
        component["Color"] = tint
    return component


def label(text, size, color=NAVY, bold=False):
    return {"type": "TextLabel", "Text": text, "FontSize": size, "Color": color, "Bold": bold}


def page(number, pieces, text):
    children = []
    for i, (sprite, x, y, w, h, tint) in enumerate(pieces):
        name = "Backdrop" if i == 0 else pathlib.Path(sprite).stem.title().replace("_", "")
        while any(c["name"] == name for c in children):
            name += "B"
        children.append({"name": name, "components": [rect(x, y, w, h), image(sprite, tint)]})
    children.append({"name": "Caption", "components": [rect(30, 850, 660, 250), image(ART + "caption_card.svg")],
                     "children": [{"name": "Text", "components": [rect(50, 24, 560, 190), label(text, 34)]}]})
    children.append({"name": "Dots", "components": [rect(40, 1106, 240, 80), label(DOTS[number - 1], 34, "#fff8e6")]})
    return {"name": "Page%d" % number, "active": number == 1,
            "components": [FILL, {"type": "FadingGroup", "BlocksRaycasts": False}], "children": children}


# A panel plays the track of the stage it leads into, so the stage's first level carries it on;
# the story's last panel keeps the homecoming of the last stage.
def panel_track(after):
    first_levels = {1: "UnderWaterKingdom", 6: "SunnyForest", 11: "DrLockesCircus", 16: "DarkForest", 21: "BeachCliffs"}
    return scene_music.STAGE_TRACKS[first_levels.get(after.get("index"), "BeachCliffs")]


def panel(name, title, colour, after, pages):
    script = {"type": "StageScript", "NextScene": "./Next", "one": "./Page1", "two": "./Page2", "three": "./Page3"}
    if "index" in after:
        script["SceneIndexToLoad"] = after["index"]
    else:
        script["SceneIndexToLoad"] = 0
        script["CutScene"] = True
    children = [page(i + 1, pieces, text) for i, (pieces, text) in enumerate(pages)]
    children.append({"name": "Title", "components": [rect(80, 36, 560, 110), image(ART + "title_ribbon.svg")],
                     "children": [{"name": "Text", "components": [rect(60, 10, 440, 78), label(title, 30, NAVY, True)]}]})
    labels = [{"name": "Label", "components": [rect(0, 0, 240, 80), label("Next", 36, NAVY, True)]}]
    extra = []
    if "first" in after:
        # The last page of the story closes the book rather than promising more.
        labels.append({"name": "EndLabel", "active": False,
                       "components": [rect(0, 0, 240, 80), label("The End", 34, NAVY, True)]})
        extra.append({"type": "ShowWhileActive", "Watched": "./Page3", "WhileActive": ["./Next/EndLabel"],
                      "Otherwise": ["./Next/Label"]})
    children.append({"name": "Next", "components": [rect(440, 1098, 240, 88), {"type": "Image", "Sprite": "sprites/ui/button.svg"},
                                                    {"type": "Button", "PressedSprite": "sprites/ui/button_pressed.svg",
                                                     "ClickSound": "sounds/click.json"}],
                     "children": labels})
    return {"name": name, "active": False,
            "components": [FILL, {"type": "Image", "Color": colour},
                           {"type": "AnimationController", "Controller": "animations/cutscene_pages.json",
                            "UnscaledTime": True},
                           script, *extra, scene_music.music_component(panel_track(after))],
            "children": children}


def scene():
    panels = [panel(*entry) for entry in STORY]
    return {"format": 1, "entities": [
        {"name": "Main Camera", "components": [{"type": "Camera", "ViewHeight": 20, "Background": "#06264a"}]},
        {"name": "CutSceneManager",
         "components": [{"type": "CutSceneManager", "Stages": ["CutSceneCanvas/" + p["name"] for p in panels]},
                        # Nothing (or an unknown name) stored: back to the menu instead of an empty screen.
                        {"type": "CutSceneFallback", "_manager": "CutSceneManager"}]},
        {"name": "CutSceneCanvas",
         "components": [{"type": "Canvas"},
                        {"type": "CanvasScaler", "ScaleMode": "scale_with_screen_size", "ReferenceResolution": [720, 1200]}],
         "children": panels},
        {"template": "ScreenshotToast"},
    ]}


def dump(entity, depth):
    """An entity over several lines, each of its components on one line."""
    pad = "  " * depth
    one = lambda value: json.dumps(value, ensure_ascii=False)
    lines = [pad + "{" + one("name") + ": " + one(entity["name"]) + ","]
    for key in ("active",):
        if key in entity:
            lines.append(pad + " " + one(key) + ": " + one(entity[key]) + ",")
    lines.append(pad + ' "components": [')
    lines.append(",\n".join(pad + "   " + one(c) for c in entity["components"]))
    lines.append(pad + " ]" + ("," if entity.get("children") else ""))
    if entity.get("children"):
        lines.append(pad + ' "children": [')
        lines.append(",\n".join(dump(child, depth + 2) for child in entity["children"]))
        lines.append(pad + " ]")
    lines.append(pad + "}")
    return "\n".join(lines)


if __name__ == "__main__":
    out = ROOT / "content" / "scenes" / "cutscene.json"
    entities = ",\n".join(dump(entity, 2) if "components" in entity else "    " + json.dumps(entity)
                           for entity in scene()["entities"])
    out.write_text('{\n  "format": 1,\n  "entities": [\n' + entities + "\n  ]\n}\n", encoding="utf-8")
    print("wrote", out.relative_to(ROOT))
