#!/usr/bin/env python3
"""Writes the menu scenes, the loading scene and the in-level menu template.

The four menu scenes share one layout (home screen, credits, story panel with five stage cards
and 25 level buttons) and differ only in a few settings, so they are written from here rather
than kept in step by hand. Change the layout here and run:

    python3 tools/menu_scenes.py

Files written (relative to content/):
    scenes/menu.json, scenes/menu_with_stage.json, scenes/underwater_kingdom.json,
    scenes/loading.json, templates/InGameMenu.json
The build list names scenes/menu.json for both Menu and MenuWithoutAds.
"""

import json
import pathlib

import scene_music

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"

STAGES = [
    # scene prefix, title on the card, art name, title colour
    ("UnderWaterKingdom", "Underwater Kingdom", "underwater", "#C9F6FF"),
    ("SunnyForest", "Sunny Forest", "sunny_forest", "#FFF4C2"),
    ("DrLockesCircus", "Dr. Locke's Circus", "circus", "#FFF1DC"),
    ("DarkForest", "Dark Forest", "dark_forest", "#E6D7FF"),
    ("BeachCliffs", "Beach Cliffs", "beach_cliffs", "#FFF0D6"),
]
CLICK = "sounds/click.json"
LOCK = "sprites/ui/icon_lock.svg"
INK = "#0B1F33"
# Seconds a panel that comes up by itself over play (finish, game over) takes no press: longer
# than its card's fade, so only a press begun on the whole card counts.
PRESSES_HELD_OFF = 0.6
DIM = [0.02, 0.08, 0.16, 0.6]
# What the game is built with and under which licence each comes (THIRD-PARTY.md says more).
THIRD_PARTY = [
    ("SDL2 (with its image, ttf, mixer)", "zlib"),
    ("FreeType", "FreeType License"),
    ("Box2D, glm, nlohmann/json", "MIT"),
    ("SQLite", "public domain"),
    ("DejaVu fonts", "Bitstream Vera licence"),
]
# The screenshot key and its toast, in every scene.
SCREENSHOTS = {"template": "ScreenshotToast"}


# --- building blocks -------------------------------------------------------------------------

PANEL_SPRITES = {}


def panel_sprite(width, height):
    """The sea-glass panel drawn for one size, so that its corners stay round and its border even
    (a picture stretched to another shape turns round corners into ovals). Written by main()."""
    name = f"sprites/ui/panel_{width}x{height}.svg"
    outer = min(44, height // 2 - 6)
    inner = max(outer - 14, 8)
    PANEL_SPRITES[name] = f"""<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">
  <!-- Menu panel, {width} x {height}: rounded sea-glass card with a light inner border and a short gleam in its top left corner, clear of the title. Written by tools/menu_scenes.py. -->
  <defs>
    <linearGradient id="card" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0" stop-color="#17557a"/>
      <stop offset="1" stop-color="#0d3452"/>
    </linearGradient>
  </defs>
  <rect x="5" y="5" width="{width - 10}" height="{height - 10}" rx="{outer}" fill="url(#card)" stroke="#0b1f33" stroke-width="10"/>
  <rect x="19" y="19" width="{width - 38}" height="{height - 38}" rx="{inner}" fill="none" stroke="#6fd6e8" stroke-width="6"/>
  <path d="M{inner + 26},31 L{inner + 76},31" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" opacity="0.35"/>
  <circle cx="{inner + 94}" cy="31" r="4" fill="#ffffff" opacity="0.35"/>
</svg>
"""
    return name

def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), size=(100, 100), offset=(0, 0)):
    return {"type": "RectLayout", "AnchorMin": list(anchor_min), "AnchorMax": list(anchor_max or anchor_min),
            "Pivot": list(pivot), "Size": list(size), "Offset": list(offset)}


def fill():
    """Fills the parent rect."""
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))


def image(sprite=None, color=None, raycast=False):
    c = {"type": "Image", "RaycastTarget": raycast}
    if sprite:
        c["Sprite"] = sprite
    if color is not None:
        c["Color"] = color
    return c


def label(text, size=36, color="#FFFFFF", bold=True, align="center"):
    return {"type": "TextLabel", "Text": text, "FontSize": size, "Bold": bold, "Alignment": align, "Color": color}


def entity(name, components=(), children=(), active=True):
    e = {"name": name, "components": list(components)}
    if children:
        e["children"] = list(children)
    if not active:
        e["active"] = False
    return e


def text_entity(name, layout, text, **style):
    return entity(name, [layout, label(text, **style)])


def pill_button(name, layout, caption, calls=(), active=True, size=40, icon=None):
    """A gold pill with a caption (and an icon on its left when given)."""
    button = {"type": "Button", "ClickSound": CLICK, "PressedSprite": "sprites/ui/button_wide_pressed.svg"}
    if calls:
        button["Calls"] = list(calls)
    children = []
    if icon:
        children.append(entity("Icon", [rect((0, 0.5), pivot=(0, 0.5), size=(56, 56), offset=(28, -4)),
                                        image(icon)]))
    children.append(text_entity("Caption", rect((0, 0), (1, 1), size=(0, -8), offset=(20 if icon else 0, -4)),
                                caption, size=size, color=INK))
    return entity(name, [layout, image("sprites/ui/button_wide.svg", raycast=True), button], children, active)


def round_button(name, layout, icon, calls=(), active=True):
    """A round gold button with a white icon."""
    button = {"type": "Button", "ClickSound": CLICK, "PressedSprite": "sprites/ui/button_round_pressed.svg"}
    if calls:
        button["Calls"] = list(calls)
    return entity(name, [layout, image("sprites/ui/button_round.svg", raycast=True), button],
                  [entity("Icon", [rect((0.5, 0.5), size=(52, 52), offset=(0, -3)), image(icon)])], active)


def version_label(layout, color):
    """"Version 1.0.0": the game fills in its own version."""
    return entity("Version", [layout, label("Version", size=26, color=color, bold=False), {"type": "VersionLabel"}])


def dim_panel(name, children, active=False, extra=()):
    """A full-screen shade that takes the taps meant for what lies under it."""
    return entity(name, [fill(), image(color=DIM, raycast=True), *extra], children, active)


# --- the options screen ----------------------------------------------------------------------

OPTIONS_CARD = (640, 1040)
OPTION_LABEL = dict(size=34, color="#FFFFFF", bold=True, align="left")


def option_label(name, y, text, width=300):
    return text_entity(name, rect((0, 0), pivot=(0, 0.5), size=(width, 60), offset=(48, y)), text, **OPTION_LABEL)


def volume_row(name, y, title):
    """A title, a − button, a bar with the volume in per cent above it, and a + button."""
    def step(button, icon, x, call):
        return round_button(button, rect((0, 0), pivot=(0.5, 0.5), size=(92, 92), offset=(x, y)), icon, [call])
    return entity(f"{name}Row", [fill()], [
        option_label("Title", y, title, width=200),
        step("Down", "sprites/ui/icon_minus.svg", 290, f"{name}Down"),
        text_entity("Value", rect((0, 0), pivot=(0.5, 0.5), size=(160, 40), offset=(420, y - 26)), "100%",
                    size=28, color="#FFF4C2", bold=False),
        entity("Bar", [rect((0, 0), pivot=(0.5, 0.5), size=(150, 26), offset=(420, y + 14)),
                       image("sprites/ui/bar_track.svg")],
               [entity("Fill", [fill(), image("sprites/ui/bar_fill.svg")])]),
        step("Up", "sprites/ui/icon_plus.svg", 550, f"{name}Up"),
    ])


def switch_row(name, y, title, call):
    """A title and a pill saying On or Off; a press flips it."""
    switch = {"type": "Button", "ClickSound": CLICK, "PressedSprite": "sprites/ui/button_wide_pressed.svg",
              "Calls": [call]}
    return entity(f"{name}Row", [fill()], [
        option_label("Title", y, title, width=330),
        entity("Switch", [rect((0, 0), pivot=(0.5, 0.5), size=(190, 88), offset=(500, y)),
                          image("sprites/ui/button_wide.svg", raycast=True), switch],
               [text_entity("Value", rect((0, 0), (1, 1), size=(0, -8), offset=(0, -4)), "Off", size=36,
                            color=INK)]),
    ])


def options_panel():
    """The options screen, over everything of its scene; OptionsMenu (on the scene's root) fills
    it in. Its question about a reset comes over it in turn."""
    card = entity("Card", [rect((0.5, 0.5), size=OPTIONS_CARD), image(panel_sprite(*OPTIONS_CARD))], [
        text_entity("Title", rect((0, 0), (1, 0), (0.5, 0), (-40, 80), (0, 36)), "Options", size=52),
        volume_row("Music", 190, "Music"),
        volume_row("Effects", 310, "Effects"),
        switch_row("ReducedFlashes", 430, "Reduced flashes", "ToggleReducedFlashes"),
        switch_row("Ghost", 540, "Best run ghost", "ToggleGhost"),
        # Last of the switches: where there is no window to fill, its row leaves no gap between others.
        switch_row("FullScreen", 650, "Full screen", "ToggleFullScreen"),
        pill_button("Reset", rect((0.5, 0), pivot=(0.5, 0), size=(420, 90), offset=(0, 710)), "Reset progress",
                    calls=["ResetProgress"], size=36),
        text_entity("ResetDone", rect((0.5, 0), pivot=(0.5, 0.5), size=(520, 36), offset=(0, 826)),
                    "Progress cleared", size=26, color="#B8F5C8", bold=False),
        version_label(rect((0.5, 0), pivot=(0.5, 0.5), size=(520, 36), offset=(0, 866)), "#C9F6FF"),
        pill_button("Back", rect((0.5, 0), pivot=(0.5, 0), size=(300, 96), offset=(0, 900)), "Back",
                    calls=["CloseOptions"], size=40, icon="sprites/ui/icon_back.svg"),
    ])
    question = entity("Card", [rect((0.5, 0.5), size=(600, 440)), image(panel_sprite(600, 440))], [
        text_entity("Text", rect((0, 0), (1, 0), (0.5, 0), (-60, 150), (0, 70)), "Reset all progress?", size=36),
        pill_button("Yes", rect((0.5, 0), pivot=(0.5, 0), size=(250, 96), offset=(-135, 280)), "Reset",
                    calls=["ConfirmReset"], size=38),
        pill_button("No", rect((0.5, 0), pivot=(0.5, 0), size=(250, 96), offset=(135, 280)), "Keep",
                    calls=["CancelReset"], size=38),
    ])
    return dim_panel("OptionsPanel", [card, dim_panel("Confirm", [question])], active=False)


def options_menu(root, reload_after_reset):
    """The OptionsMenu component for the scene root at `root` ("Menu"), which holds options_panel()."""
    panel = f"{root}/OptionsPanel"
    card = f"{panel}/Card"
    return {"type": "OptionsMenu", "Panel": panel,
            "MusicValue": f"{card}/MusicRow/Value", "MusicBar": f"{card}/MusicRow/Bar/Fill",
            "EffectsValue": f"{card}/EffectsRow/Value", "EffectsBar": f"{card}/EffectsRow/Bar/Fill",
            "ReducedFlashesValue": f"{card}/ReducedFlashesRow/Switch/Value",
            "FullScreenValue": f"{card}/FullScreenRow/Switch/Value", "GhostValue": f"{card}/GhostRow/Switch/Value",
            "FullScreenRow": f"{card}/FullScreenRow", "ConfirmPanel": f"{panel}/Confirm",
            "ConfirmText": f"{panel}/Confirm/Card/Text", "ResetDone": f"{card}/ResetDone",
            "ReloadSceneAfterReset": reload_after_reset}


# --- the main menu ---------------------------------------------------------------------------

def gem_key(prefix, level):
    """The settings store key a level's game manager keeps its best gem count under."""
    return f"{prefix}Level{level}Gems"


def progress():
    """Between the logo and the buttons: the gems kept out of all the story's, and the Endless
    best, each on a pill with its picture (HomeProgress fills them in from the store)."""
    def figure(name, x, icon, text):
        return entity(name, [rect((0.5, 0), pivot=(0.5, 0), size=(280, 64), offset=(x, 0)),
                             image("sprites/ui/caption_pill.svg")],
                      [entity("Icon", [rect((0, 0.5), pivot=(0, 0.5), size=(48, 48), offset=(14, 0)), image(icon)]),
                       text_entity("Text", rect((0, 0), (1, 1), size=(-76, 0), offset=(30, 0)), text, size=32)])
    keys = [gem_key(prefix, level) for prefix, *_ in STAGES for level in range(1, 6)]
    return entity("Progress", [rect((0.5, 0), pivot=(0.5, 0), size=(600, 64), offset=(0, 476)),
                               {"type": "HomeProgress", "GemKeys": keys, "GemsPerLevel": 3,
                                "Gems": "Menu/Progress/Gems/Text", "Best": "Menu/Progress/Best/Text"}],
                  [figure("Gems", -150, "sprites/pickups/gem.svg", "0 / 75"),
                   figure("Best", 150, "sprites/ui/icon_endless.svg", "Best --")])


def home_screen():
    return [
        entity("HomeBackground", [fill(), image("sprites/menus/home_background.svg")]),
        # Bubbles rising through the water, each at its own pace, behind everything else.
        *[entity(f"Bubble{i + 1}", [rect((0, 0), pivot=(0.5, 0.5), size=(d, d), offset=(x, 1180)),
                                    image("sprites/particles/bubble.svg"),
                                    {"type": "FloatingDecoration", "Sway": [10, 0], "SwayPeriod": period,
                                     "RiseSpeed": speed, "RiseDistance": 600, "Phase": phase}])
          for i, (x, d, speed, period, phase) in enumerate([
              (60, 30, 70, 2.6, 0.0), (110, 18, 95, 2.0, 3.1), (630, 26, 80, 3.0, 1.4), (690, 16, 110, 2.2, 5.0),
              (300, 20, 60, 2.8, 7.5), (470, 14, 85, 2.4, 9.2)])],
        # The hero, swimming in the water beside the buttons, bobbing gently.
        entity("Hero", [rect((0, 0), pivot=(0.5, 0.5), size=(104, 166), offset=(645, 1012)),
                        image("sprites/characters/swimmer.svg"),
                        {"type": "FloatingDecoration", "Sway": [4, 14], "SwayPeriod": 2.8}]),
        entity("Logo", [rect((0.5, 0), pivot=(0.5, 0), size=(520, 390), offset=(0, 70)),
                        image("sprites/ui/logo.svg")],
               [text_entity("Title", rect((0, 0), (1, 0), (0.5, 0), (0, 70), (0, 280)), "TIDERUN", size=56,
                            color="#FFFFFF")]),
        progress(),
        pill_button("Story", rect((0.5, 0), pivot=(0.5, 0), size=(460, 110), offset=(0, 560)), "Story",
                    size=46, icon="sprites/ui/icon_play.svg"),
        pill_button("Endless", rect((0.5, 0), pivot=(0.5, 0), size=(460, 110), offset=(0, 685)), "Endless",
                    size=46, icon="sprites/ui/icon_endless.svg"),
        pill_button("Credits", rect((0.5, 0), pivot=(0.5, 0), size=(460, 110), offset=(0, 810)), "Credits",
                    size=46, icon="sprites/ui/icon_credits.svg"),
        # Shown with the other home buttons (it follows Credits, which the credits screen hides).
        pill_button("Options", rect((0.5, 0), pivot=(0.5, 0), size=(460, 110), offset=(0, 935)), "Options",
                    calls=["OpenOptions"], size=46, icon="sprites/ui/icon_options.svg"),
        entity("CreditsText", [rect((0.5, 0), pivot=(0.5, 0), size=(620, 700), offset=(0, 120)),
                               image(panel_sprite(620, 700))],
               [text_entity("Heading", rect((0, 0), (1, 0), (0.5, 0), (-40, 80), (0, 36)), "Credits", size=52),
                text_entity("Lines", rect((0, 0), (1, 1), (0.5, 0.5), (-70, -170), (0, 30)),
                            "Design, code, pictures and sounds:\nthe Tiderun team. Every sound is\n"
                            "synthesized by the game itself.\n\n"
                            "Code: MIT licence. Pictures, sounds,\nlevels and story: CC BY 4.0.\n\n"
                            + "\n".join(f"{name}: {licence}" for name, licence in THIRD_PARTY) +
                            "\n\nThank you for playing!",
                            size=24, color="#C9F6FF", bold=False),
                version_label(rect((0, 1), (1, 1), (0.5, 1), (-40, 36), (0, -44)), "#FFF4C2")],
               active=False),
        pill_button("Home", rect((0.5, 0), pivot=(0.5, 0), size=(360, 110), offset=(0, 860)), "Back",
                    size=44, icon="sprites/ui/icon_back.svg", active=False),
        text_entity("Hint", rect((0.5, 1), pivot=(0.5, 1), size=(640, 60), offset=(0, -36)),
                    "Tap Story to set out on the journey", size=30, color="#FFF4C2", bold=False),
    ]


def level_button(stage, level):
    prefix = STAGES[stage][0]
    gems_key = gem_key(prefix, level)
    slots = [entity(f"Slot{i + 1}", [rect((0, 0.5), pivot=(0, 0.5), size=(44, 44), offset=(i * 50, 0)),
                                      image("sprites/pickups/gem_slot.svg")]) for i in range(3)]
    gems = [entity(f"Gem{i + 1}", [rect((0, 0.5), pivot=(0, 0.5), size=(44, 44), offset=(i * 50, 0)),
                                    image("sprites/pickups/gem.svg")], active=False) for i in range(3)]
    # A level not made yet shows a lock and "Coming soon" instead of its gems and cannot be
    # pressed; it unlocks by itself once its scene is in the build list. Level 1 opens through its
    # cut scene and is looked for by name, levels 2 to 5 also at the build index they open.
    availability = {"type": "SceneAvailability", "SceneName": f"{prefix}Level{level}", "Target": ".",
                    "ShownWhenAvailable": ["./Slots", "./Gems"], "ShownWhenMissing": ["./Locked"]}
    if level > 1:
        availability["BuildIndex"] = stage * 5 + level
    locked = entity("Locked", [rect((1, 0.5), pivot=(1, 0.5), size=(240, 60), offset=(-28, -4))], [
        entity("Lock", [rect((0, 0.5), pivot=(0, 0.5), size=(40, 40), offset=(0, 0)), image(LOCK)]),
        text_entity("Text", rect((1, 0.5), pivot=(1, 0.5), size=(190, 50), offset=(0, 0)), "Coming soon",
                    size=28, color=INK, bold=False, align="right"),
    ], active=False)
    return entity(f"Level{level}",
                  [rect((0.5, 0), pivot=(0.5, 0), size=(480, 100), offset=(0, 236 + (level - 1) * 112)),
                   image("sprites/ui/button_wide.svg", raycast=True),
                   {"type": "Button", "ClickSound": CLICK, "PressedSprite": "sprites/ui/button_wide_pressed.svg",
                    "DisabledSprite": "sprites/ui/button_wide_locked.svg", "DisabledColor": [1, 1, 1, 1]},
                   availability],
                  [text_entity("Caption", rect((0, 0.5), pivot=(0, 0.5), size=(220, 80), offset=(40, -4)),
                               f"Level {level}", size=38, color=INK, align="left"),
                   entity("Slots", [rect((1, 0.5), pivot=(1, 0.5), size=(144, 44), offset=(-36, -4))], slots),
                   entity("Gems", [rect((1, 0.5), pivot=(1, 0.5), size=(144, 44), offset=(-36, -4)),
                                   {"type": "MenuGemLoader", "LevelNameMaxGems": gems_key}], gems),
                   locked])


def stage_card(stage):
    prefix, title, art, title_color = STAGES[stage]
    # The FadingGroup comes before the picture so that the card's fade reaches its text and
    # buttons too; it starts invisible, so the card never shows before its controller opens it.
    content = entity("Content", [fill(), {"type": "FadingGroup", "Alpha": 0},
                                 image(f"sprites/menus/card_{art}.svg", raycast=True)],
                     [text_entity("Number", rect((0, 0), (1, 0), (0.5, 0), (-40, 44), (0, 118)),
                                  f"Stage {stage + 1}", size=30, color=title_color, bold=False),
                      text_entity("Title", rect((0, 0), (1, 0), (0.5, 0), (-40, 64), (0, 156)), title, size=42,
                                  color=title_color)]
                     + [level_button(stage, level) for level in range(1, 6)])
    return entity(prefix,
                  [rect((0.5, 0), pivot=(0.5, 0), size=(600, 840), offset=(0, 180)),
                   {"type": "AnimationController", "Controller": "animations/panel.json", "StartBools": ["active"]}],
                  [content], active=stage == 0)


def story_panel(start_open):
    """The stage select. Its Content starts active and the panel's controller hides it with its
    first pose, which comes after MainMenuScript's start-up (the script sits on the root, made
    first): the start-up's ListControl must find the cards active in the scene, as they are when
    the player browses, so that a card keeps its highlight when the focus does not move."""
    controller = {"type": "AnimationController", "Controller": "animations/story_panel.json"}
    if start_open:
        controller["StartBools"] = ["story"]
    backgrounds = [entity(prefix, [fill(), image(f"sprites/menus/stage_{art}.svg", raycast=True)],
                          active=i == 0) for i, (prefix, _, art, _) in enumerate(STAGES)]
    return entity("StoryPanel", [fill(), controller], [
        entity("Content", [fill()], [
            entity("Backgrounds", [fill(), {"type": "StageSelectBackgroundChanger",
                                            "StageBackgrounds": [f"Menu/StoryPanel/Content/Backgrounds/{s[0]}"
                                                                 for s in STAGES],
                                            "_mainMenu": "Menu"}], backgrounds),
            entity("HeadingBand", [rect((0.5, 0), pivot=(0.5, 0), size=(520, 96), offset=(0, 62)),
                                   image(panel_sprite(520, 96))]),
            text_entity("Heading", rect((0.5, 0), pivot=(0.5, 0), size=(600, 80), offset=(0, 70)),
                        "Choose a stage", size=50),
            entity("Cards", [fill()], [stage_card(i) for i in range(5)]),
            round_button("Left", rect((0, 0), pivot=(0, 0), size=(104, 104), offset=(20, 1050)),
                         "sprites/ui/icon_left.svg"),
            round_button("Right", rect((1, 0), pivot=(1, 0), size=(104, 104), offset=(-20, 1050)),
                         "sprites/ui/icon_right.svg"),
            pill_button("Back", rect((0.5, 0), pivot=(0.5, 0), size=(300, 100), offset=(0, 1052)), "Back",
                        size=40, icon="sprites/ui/icon_back.svg"),
        ]),
    ])


def main_menu_scene(credits_on_start, back_to_last_stage, story_open):
    card = "Menu/StoryPanel/Content/Cards"
    script = {
        "type": "MainMenuScript",
        "PlayCreditsOnStart": credits_on_start,
        "StoryAnimator": "Menu/StoryPanel",
        "PlayStory": "Menu/Story",
        "PlayEndless": "Menu/Endless",
        "Credits": "Menu/Credits",
        "Home": "Menu/Home",
        "StoryHome": "Menu/StoryPanel/Content/Back",
        "LeftButton": "Menu/StoryPanel/Content/Left",
        "RightButton": "Menu/StoryPanel/Content/Right",
        "CreditsText": "Menu/CreditsText",
        "Stages": [f"{card}/{s[0]}" for s in STAGES],
    }
    for prefix, *_ in STAGES:
        for level in range(1, 6):
            script[f"{prefix}Level{level}"] = f"{card}/{prefix}/Content/Level{level}"
    script["BackToLastStage"] = back_to_last_stage
    script["_StageSelectScript"] = "Menu/StoryPanel/Content/Backgrounds"
    script["Logo"] = "Menu/Logo"
    menu = entity("Menu", [
        {"type": "Canvas"},
        {"type": "CanvasScaler", "ScaleMode": "scale_with_screen_size", "ReferenceResolution": [720, 1200],
         "MatchWidthOrHeight": 0.3},
        script,
        {"type": "MenuStart", "_canvas": "Menu/Hint"},
        options_menu("Menu", reload_after_reset=True),
        # The Options button goes with the home screen's buttons: away on the credits screen.
        {"type": "ShowWhileActive", "Watched": "Menu/Credits", "WhileActive": ["Menu/Options"]},
    ], home_screen() + [story_panel(story_open), options_panel()])
    # The hint waits for MenuStart.
    for child in menu["children"]:
        if child["name"] == "Hint":
            child["active"] = False
    return {"format": 1, "entities": [menu, SCREENSHOTS, scene_music.music_entity("menu")]}


# --- the loading scene -----------------------------------------------------------------------

def loading_scene():
    return {"format": 1, "entities": [
        entity("Loading", [
            {"type": "Canvas"},
            {"type": "CanvasScaler", "ScaleMode": "scale_with_screen_size", "ReferenceResolution": [720, 1200],
             "MatchWidthOrHeight": 0.3},
            {"type": "LoadSceneScript", "loadingIcon": "Loading/Icon", "loadingDoneIcon": "Loading/DoneIcon",
             "loadingText": "Loading/Text", "progressBar": "Loading/Bar/Fill", "fadeOverlay": "Loading/Fade",
             "loadingNumber": "Loading/Number"},
            # A target that never comes: back to the first scene after a while.
            {"type": "LoadMenuLastScene"},
        ], [
            entity("Background", [fill(), image("sprites/menus/stage_underwater.svg")]),
            entity("Shade", [fill(), image(color=[0.02, 0.08, 0.16, 0.45])]),
            entity("Icon", [rect((0.5, 0.5), size=(180, 180), offset=(0, -160)), image("sprites/ui/loading.svg"),
                            {"type": "AnimationController", "Controller": "animations/pulse.json",
                             "UnscaledTime": True}]),
            entity("DoneIcon", [rect((0.5, 0.5), size=(180, 180), offset=(0, -160)),
                                image("sprites/ui/done.svg")], active=False),
            text_entity("Text", rect((0.5, 0.5), size=(600, 80), offset=(0, 0)), "LOADING...", size=52),
            text_entity("Number", rect((0.5, 0.5), size=(300, 70), offset=(0, 80)), "0", size=44,
                        color="#FFF4C2"),
            entity("Bar", [rect((0.5, 0.5), size=(480, 28), offset=(0, 150)), image(color="#0B1F33")], [
                entity("Fill", [rect((0, 0), (1, 1), size=(-8, -8)), image(color="#FFD447")]),
            ]),
            entity("Fade", [fill(), image(color="#06264A")]),
        ]),
        SCREENSHOTS,
    ]}


# --- the in-level menu -----------------------------------------------------------------------

def appearing_panel(name, card_size, title, buttons, extra_children=(), card_extra=(), panel_extra=()):
    """A dim panel whose card fades in; taps are held off by its Locker until the card is in,
    and a press on its buttons counts only if it began once the card was fully in (HoldOffPresses):
    a finger still down from play, or a tap meant for the game, lands on nothing."""
    # The FadingGroup comes before the picture, so the card's fade takes its title and buttons along.
    card = entity("Card", [rect((0.5, 0.5), size=card_size, offset=(0, -20)), {"type": "FadingGroup", "Alpha": 0},
                           image(panel_sprite(*card_size)), *card_extra],
                  [text_entity("Title", rect((0, 0), (1, 0), (0.5, 0), (-40, 90), (0, 36)), title, size=56),
                   *extra_children, *buttons])
    locker = entity("Locker", [fill(), image(color=[0, 0, 0, 0], raycast=True)])
    return dim_panel(name, [card, locker], extra=[
        *panel_extra,
        {"type": "AnimationController", "Controller": "animations/panel_appear.json", "UnscaledTime": True},
        {"type": "EnableControll", "DisableLocker": "./Locker"},
        {"type": "HoldOffPresses", "Seconds": PRESSES_HELD_OFF},
    ])


def button_row(y, *buttons):
    """Round buttons spread across a card at height y, each with a caption below. A list of
    buttons in place of one shares its place (only one of them shows at a time)."""
    count = len(buttons)
    spacing = 170
    row = []
    for i, (name, icon, caption, calls) in ((i, b) for i, place in enumerate(buttons)
                                            for b in (place if isinstance(place, list) else [place])):
        x = (i - (count - 1) / 2) * spacing
        b = round_button(name, rect((0.5, 0), pivot=(0.5, 0), size=(120, 120), offset=(x, y)), icon, calls)
        b["children"].append(text_entity("Caption", rect((0.5, 1), pivot=(0.5, 0), size=(170, 44), offset=(0, 6)),
                                         caption, size=28, color="#C9F6FF", bold=False))
        row.append(b)
    return row


def gem_slots():
    gems = []
    for i in range(3):
        gems.append(entity(f"Gem{i + 1}", [rect((0, 0), pivot=(0, 0), size=(76, 76), offset=(i * 96, 0)),
                                           image("sprites/pickups/gem_slot.svg")],
                           [entity("Full", [fill(), image("sprites/pickups/gem.svg")], active=False)]))
    return entity("CollectedGems", [rect((0.5, 0), pivot=(0.5, 0), size=(268, 76), offset=(0, 140))], gems)


def in_level_menu_template(stage_end=False):
    """The in-level menu of every level; with `stage_end`, that of a stage's last level, whose
    finish panel leads on to the next stage (its InGameMenu's nextStageButton is the panel's
    NextStage) where the others offer the next level."""
    # A finished or lost level shows its own panel: no pausing over it.
    pause = round_button("PauseButton", rect((1, 0), pivot=(1, 0), size=(96, 96), offset=(-16, 100)),
                         "sprites/ui/icon_pause.svg")
    pause["components"].append({"type": "HideWhenLevelOver"})
    # Next shows only while the level after this one exists; otherwise the stage select takes its
    # place, so the finish panel never offers a level that is not there.
    way_on = [("Next", "sprites/ui/icon_next.svg", "Next", []),
              ("Stages", "sprites/ui/icon_stages.svg", "Stages", ["LoadHomeWithStage"])]
    next_level = [{"type": "SceneAvailability", "NextLevel": True, "Target": "./Next",
                   "ShownWhenAvailable": ["./Next"], "ShownWhenMissing": ["./Stages"]}]
    if stage_end:
        way_on, next_level = ("NextStage", "sprites/ui/icon_next.svg", "Next stage", []), []
    finish = appearing_panel("FinishPanel", (620, 500), "Level complete!", button_row(
        270,
        ("Replay", "sprites/ui/icon_replay.svg", "Replay", ["ReplayThisLevel"]),
        ("Home", "sprites/ui/icon_home.svg", "Home", ["LoadHome"]),
        way_on,
    ), [gem_slots()], card_extra=next_level)
    game_over = appearing_panel("GameOverPanel", (620, 420), "Game over", button_row(
        170,
        ("Replay", "sprites/ui/icon_replay.svg", "Try again", ["ReplayThisLevel"]),
        ("Home", "sprites/ui/icon_home.svg", "Home", ["LoadHome"]),
    ), panel_extra=[{"type": "SoundPlayer", "Clip": "sounds/gameover.json", "PlayOnEnable": True}])
    pause_card = entity("Card", [rect((0.5, 0.5), size=(620, 700), offset=(0, -20)),
                                 {"type": "FadingGroup", "Alpha": 0}, {"type": "FadeInOnEnable"},
                                 image(panel_sprite(620, 700))],
                        [text_entity("Title", rect((0, 0), (1, 0), (0.5, 0), (-40, 90), (0, 36)), "Paused",
                                     size=56),
                         pill_button("Resume", rect((0.5, 0), pivot=(0.5, 0), size=(420, 110), offset=(0, 150)),
                                     "Resume", calls=["PlayPause"], size=44, icon="sprites/ui/icon_play.svg"),
                         pill_button("Options", rect((0.5, 0), pivot=(0.5, 0), size=(420, 100), offset=(0, 285)),
                                     "Options", calls=["OpenOptions"], size=40, icon="sprites/ui/icon_options.svg"),
                         *button_row(440,
                                     ("Replay", "sprites/ui/icon_replay.svg", "Replay", []),
                                     ("Stages", "sprites/ui/icon_stages.svg", "Stages", []),
                                     ("Home", "sprites/ui/icon_home.svg", "Home", []))])
    pause_panel = dim_panel("PausePanel", [pause_card])
    # The options screen comes over the pause panel; the level plays on after a reset.
    return {"format": 1, "entity": entity("Menu", [fill(), options_menu(".", reload_after_reset=False)],
                                          [pause, finish, game_over, pause_panel, options_panel()])}


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def entity_text(e, indent):
    """An entity with one line per component, its children nested below."""
    pad = " " * indent
    if "template" in e:
        return pad + compact(e)
    head = {k: v for k, v in e.items() if k not in ("components", "children")}
    lines = [pad + "{" + compact(head)[1:-1] + ","]
    lines.append(pad + '  "components": [')
    lines.append(",\n".join(pad + "    " + compact(c) for c in e.get("components", [])))
    lines.append(pad + "  ]" + ("," if e.get("children") else ""))
    if e.get("children"):
        lines.append(pad + '  "children": [')
        lines.append(",\n".join(entity_text(child, indent + 4) for child in e["children"]))
        lines.append(pad + "  ]")
    lines.append(pad + "}")
    return "\n".join(line for line in lines if line.strip())


def write(relative, document):
    path = CONTENT / relative
    if "entities" in document:
        body = '  "entities": [\n' + ",\n".join(entity_text(e, 4) for e in document["entities"]) + "\n  ]"
    else:
        body = '  "entity":\n' + entity_text(document["entity"], 4)
    text = '{\n  "format": 1,\n' + body + "\n}\n"
    json.loads(text)  # the layout above must still be the same JSON
    path.write_text(text)
    print("wrote", path.relative_to(CONTENT.parent))


def main():
    # Menu: the home screen. MenuWithStage: straight to the stage select. MenuWithoutAds: the
    # game shows no advertising, so it is the home screen too, and the build list points both
    # names at one file. UnderWaterKingdom: the stage select on the first stage, where the
    # loading screen leads.
    write("scenes/menu.json", main_menu_scene(False, True, False))
    write("scenes/menu_with_stage.json", main_menu_scene(False, True, True))
    write("scenes/underwater_kingdom.json", main_menu_scene(False, False, True))
    write("scenes/loading.json", loading_scene())
    write("templates/InGameMenu.json", in_level_menu_template())
    write("templates/InGameMenuStageEnd.json", in_level_menu_template(stage_end=True))
    panel_sprite(600, 560)  # the game-over card of scenes/endless.json, with the best under the score
    for name, svg in PANEL_SPRITES.items():
        (CONTENT / name).write_text(svg)
        print("wrote", (CONTENT / name).relative_to(CONTENT.parent))


if __name__ == "__main__":
    main()
