"""The level checker: reads the scene files of the build list as the game would and reports,
for each story level, what a player would meet as a fault. Run as `tools/levels check`.

Each check takes a `Level` (a scene file read with its templates resolved) and the `Story`
(the build list, the menus and the cut scene) and gives (piece, problem) pairs.
"""
import json
import os
import re
import subprocess
import sys

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# The stages in story order, by the prefix their levels' scene names use.
STAGES = ["UnderWaterKingdom", "SunnyForest", "DrLockesCircus", "DarkForest", "BeachCliffs"]
LEVEL_NAME = re.compile(r"^(" + "|".join(STAGES) + r")Level([1-5])$")
LEVELS_PER_STAGE = 5
HAZARD_TAG = "Cave"          # what costs the runner or the swimmer on touch
PICKUP_TEMPLATES = ("Trinket", "Gem")


class Story:
    """What the levels are checked against: the build list's names, the home screen's level
    buttons (scene name to gem key) and the cut scene's panel names."""

    def __init__(self, scene_names, menu_gem_keys, cut_scene_panels, gems_per_level=3):
        self.scene_names = set(scene_names)
        self.menu_gem_keys = menu_gem_keys
        self.cut_scene_panels = set(cut_scene_panels)
        self.gems_per_level = gems_per_level


class Placed:
    """An entity of a level with its templates resolved and its place in the world."""

    def __init__(self, path, data, x, y, sx, sy):
        self.path, self.data = path, data
        self.x, self.y, self.sx, self.sy = x, y, sx, sy

    @property
    def components(self):
        return self.data.get("components", [])

    def component(self, kind):
        return next((c for c in self.components if c.get("type") == kind), None)


class Level:
    def __init__(self, name, scene, templates):
        """`templates` maps a template name to its entity (a dict); the level's instances take
        their components and children from it, as the scene loader does."""
        self.name = name
        self.scene = scene
        self.placed = []
        self._walk(scene.get("entities", []), "", 0.0, 0.0, 1.0, 1.0, templates)

    def _walk(self, entities, parent, px, py, psx, psy, templates):
        for raw in entities:
            data = dict(templates.get(raw["template"], {})) if "template" in raw else {}
            if "template" in raw:
                data["template"] = raw["template"]
            data.update(raw)
            name = data.get("name") or data.get("template", "?")
            path = f"{parent}/{name}" if parent else name
            pos = data.get("position", [0, 0, 0])
            scale = data.get("scale", [1, 1, 1])
            x, y = px + pos[0] * psx, py + pos[1] * psy
            sx, sy = psx * scale[0], psy * scale[1]
            self.placed.append(Placed(path, data, x, y, sx, sy))
            self._walk(data.get("children", []), path, x, y, sx, sy, templates)

    def top(self, name):
        return next((e for e in self.scene.get("entities", []) if e.get("name") == name), None)

    def with_component(self, kind):
        return [p for p in self.placed if p.component(kind) is not None]


def first_component(entity, kind):
    if entity is None:
        return None
    return next((c for c in entity.get("components", []) if c.get("type") == kind), None)


def stage_and_number(name):
    match = LEVEL_NAME.match(name)
    return (STAGES.index(match.group(1)), int(match.group(2))) if match else None


# --- the checks ---------------------------------------------------------------------------------

def check_gates(level, story):
    """Gates in pairs: along the level, a way into the water is followed by its way out, and the
    two wake the same creature spawner."""
    gates = sorted(level.with_component("PlayerEnterEffect"), key=lambda g: g.x)
    problems = []
    waiting = None
    for gate in gates:
        effect = gate.component("PlayerEnterEffect")
        if not effect.get("_exitGate"):
            if waiting is not None:
                problems.append((waiting.path, f"an entry gate at x {waiting.x:g} with no exit gate before "
                                               f"the next entry at x {gate.x:g}"))
            waiting = gate
            continue
        if waiting is None:
            problems.append((gate.path, f"an exit gate at x {gate.x:g} with no entry gate before it"))
            continue
        if effect.get("FishSpawner") != waiting.component("PlayerEnterEffect").get("FishSpawner"):
            problems.append((gate.path, f"wakes spawner {effect.get('FishSpawner')!r}, its entry gate "
                                        f"{waiting.path} {waiting.component('PlayerEnterEffect').get('FishSpawner')!r}"))
        waiting = None
    if waiting is not None:
        problems.append((waiting.path, f"an entry gate at x {waiting.x:g} with no exit gate after it"))
    return problems


def check_story_keys(level, story):
    """The gem key, the stage, the way on and the cut scene after the stage, for the level's name."""
    stage, number = stage_and_number(level.name)
    problems = []
    manager = first_component(level.top("GameManager"), "GameManager")
    if manager is None:
        return [("GameManager", "missing")]
    key = level.name + "Gems"
    if manager.get("LevelNameGemSave") != key:
        problems.append(("GameManager", f"LevelNameGemSave is {manager.get('LevelNameGemSave')!r}, not {key!r}"))
    menu_key = story.menu_gem_keys.get(level.name)
    if menu_key is None:
        problems.append(("GameManager", "no level button on the home screen opens this level"))
    elif menu_key != manager.get("LevelNameGemSave"):
        problems.append(("GameManager", f"the home screen's button reads gems from {menu_key!r}, "
                                        f"the level saves them under {manager.get('LevelNameGemSave')!r}"))
    final = stage == len(STAGES) - 1 and number == LEVELS_PER_STAGE
    if bool(manager.get("LastStage", False)) != final:
        problems.append(("GameManager", "LastStage is set on a level that is not the story's last" if not final
                         else "LastStage is not set on the story's last level"))
    last_stage = first_component(level.top("LastStage"), "LastStage")
    if last_stage is None or last_stage.get("Stage") != stage:
        problems.append(("LastStage", f"Stage is {None if last_stage is None else last_stage.get('Stage')!r}, "
                                      f"not {stage} ({STAGES[stage]})"))
    menu = first_component(level.top("HUD"), "InGameMenu")
    if menu is None:
        return problems + [("HUD", "no InGameMenu")]
    outro = f"Stage{stage + 1}Outro"
    if menu.get("nextStageFirstLevelString") != outro:
        problems.append(("HUD/InGameMenu", f"nextStageFirstLevelString is {menu.get('nextStageFirstLevelString')!r}, "
                                           f"not {outro!r}"))
    elif outro not in story.cut_scene_panels:
        problems.append(("HUD/InGameMenu", f"the cut scene has no panel {outro!r}"))
    if number < LEVELS_PER_STAGE:
        following = f"{STAGES[stage]}Level{number + 1}"
        if not menu.get("NextLevel"):
            problems.append(("HUD/InGameMenu", f"no NextLevel button, where {following} follows"))
        if following not in story.scene_names:
            problems.append(("HUD/InGameMenu", f"the next level {following} is not in the build list"))
    else:
        if menu.get("NextLevel"):
            problems.append(("HUD/InGameMenu", "a NextLevel button on a stage's last level"))
        if not menu.get("nextStageButton"):
            problems.append(("HUD/InGameMenu", "no nextStageButton on a stage's last level"))
    return problems


def _point_in_polygon(x, y, points):
    inside = False
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


def _inside(entity, x, y):
    """Tells whether the world point is inside one of the entity's solid shapes."""
    if entity.data.get("rotation"):
        return False  # turned shapes are left to the game's own tests
    for c in entity.components:
        if c.get("IsTrigger"):
            continue
        ox, oy = c.get("Offset", [0, 0])
        lx, ly = (x - entity.x) / entity.sx - ox, (y - entity.y) / entity.sy - oy
        if c["type"] == "BoxCollider":
            w, h = c["Size"]
            if abs(lx) < w / 2 and abs(ly) < h / 2:
                return True
        elif c["type"] == "PolygonCollider":
            if _point_in_polygon(lx, ly, [tuple(p) for p in c["Points"]]):
                return True
        elif c["type"] == "CircleCollider":
            if lx * lx + ly * ly < c.get("Radius", 0.5) ** 2:
                return True
    return False


def check_pickups_clear(level, story):
    """No coin or gem inside a solid or a hazard: one inside ground cannot be taken, one inside a
    hazard costs a heart to take."""
    solids = [p for p in level.placed if p.data.get("template") not in PICKUP_TEMPLATES
              and (p.data.get("tag") == HAZARD_TAG or p.data.get("static"))
              and any(c.get("type", "").endswith("Collider") for c in p.components)]
    problems = []
    for pickup in level.placed:
        if pickup.data.get("template") not in PICKUP_TEMPLATES:
            continue
        for solid in solids:
            if _inside(solid, pickup.x, pickup.y):
                what = "a hazard" if solid.data.get("tag") == HAZARD_TAG else "a solid"
                problems.append((pickup.path, f"at ({pickup.x:g}, {pickup.y:g}) inside {what}, {solid.path}"))
    return problems


def check_gem_count(level, story):
    """As many gems as the home screen counts for a level, each with a name of its own."""
    gems = [p for p in level.placed if p.data.get("template") == "Gem"]
    problems = []
    if len(gems) != story.gems_per_level:
        problems.append(("gems", f"{len(gems)} of them, where the home screen counts {story.gems_per_level} a level"))
    paths = [g.path for g in gems]
    for path in sorted({p for p in paths if paths.count(p) > 1}):
        problems.append((path, "the name of more than one gem"))
    return problems


CHECKS = [check_gates, check_story_keys, check_pickups_clear, check_gem_count]


# --- seams between tiles ------------------------------------------------------------------------

# A join whose edge columns differ by more than this (the mean over the rows of the largest
# colour difference, 0 to 255) shows as a seam; the tiles that join well measure under 3.
SEAM_LIMIT = 4.0
SEAM_RASTER_HEIGHT = 400
# Joins that show a seam today, each to be made good in its pictures; the check fails on any
# other seam, and on any of these once it joins well, so that the list only shrinks.
KNOWN_SEAMS = {
    ("sprites/beach/sand.svg", "sprites/beach/sand.svg"),
    ("sprites/beach/cliff.svg", "sprites/beach/cliff.svg"),
    ("sprites/beach/sea_bed.svg", "sprites/beach/sea_bed.svg"),
    ("sprites/forest/ground.svg", "sprites/forest/ground.svg"),
    ("sprites/forest/ground_level3ground.svg", "sprites/forest/ground_level3ground.svg"),
    ("sprites/forest/ground_level5ground.svg", "sprites/forest/ground_level5ground.svg"),
    ("sprites/forest/log_roof.svg", "sprites/forest/log_roof.svg"),
    ("sprites/forest/log_roof_level5log.svg", "sprites/forest/log_roof_level5log.svg"),
    ("sprites/forest/log_inside.svg", "sprites/forest/log_inside.svg"),
    ("sprites/forest/log_inside_level5log.svg", "sprites/forest/log_inside_level5log.svg"),
    ("sprites/forest/cave_back.svg", "sprites/forest/cave_back.svg"),
    ("sprites/forest/cave_back_level4cave.svg", "sprites/forest/cave_back_level4cave.svg"),
    ("sprites/forest/cave_rock.svg", "sprites/forest/cave_rock.svg"),
    ("sprites/forest/cave_rock_level4cave.svg", "sprites/forest/cave_rock_level4cave.svg"),
    ("sprites/circus/ground.svg", "sprites/circus/ground.svg"),
    ("sprites/darkforest/ground.svg", "sprites/darkforest/ground.svg"),
    ("sprites/beach/cliffs_mid.svg", "sprites/beach/cliffs_mid_cove.svg"),
    ("sprites/beach/cliffs_mid_cove.svg", "sprites/beach/cliffs_mid.svg"),
    ("sprites/beach/cliffs_mid_cove.svg", "sprites/beach/cliffs_mid_cove.svg"),
    ("sprites/beach/cliffs_mid_level5.svg", "sprites/beach/cliffs_mid_level5_cove.svg"),
    ("sprites/beach/cliffs_mid_level5_cove.svg", "sprites/beach/cliffs_mid_level5.svg"),
    ("sprites/beach/cliffs_mid_level5_cove.svg", "sprites/beach/cliffs_mid_level5_cove.svg"),
    ("sprites/darkforest/pines_mid.svg", "sprites/darkforest/pines_mid_b.svg"),
    ("sprites/darkforest/pines_mid_b.svg", "sprites/darkforest/pines_mid.svg"),
    ("sprites/darkforest/pines_mid_level3.svg", "sprites/darkforest/pines_mid_b_level3.svg"),
    ("sprites/darkforest/pines_mid_b_level3.svg", "sprites/darkforest/pines_mid_level3.svg"),
    ("sprites/darkforest/pines_mid_level5.svg", "sprites/darkforest/pines_mid_b_level5.svg"),
    ("sprites/darkforest/pines_mid_b_level5.svg", "sprites/darkforest/pines_mid_level5.svg"),
    ("sprites/circus/lamps_near_level1.svg", "sprites/circus/lamps_near_level1.svg"),
    ("sprites/circus/lamps_near_level2.svg", "sprites/circus/lamps_near_level2.svg"),
    ("sprites/circus/lamps_near_level3.svg", "sprites/circus/lamps_near_level3.svg"),
    ("sprites/circus/lamps_near_level4.svg", "sprites/circus/lamps_near_level4.svg"),
    ("sprites/circus/lamps_near_level5.svg", "sprites/circus/lamps_near_level5.svg"),
}


def tile_joins(level):
    """Where two pictures of one row meet edge to edge: same height, size and depth, the right
    edge of one on the left edge of the next, neither mirrored. Gives {(left, right): where}."""
    rows = {}
    for p in level.placed:
        look = p.component("SpriteRenderer")
        if not look or not look.get("Sprite", "").endswith(".svg") or p.data.get("rotation"):
            continue
        if p.sx < 0 or p.sy < 0 or look.get("FlipX") or look.get("FlipY"):
            continue
        width, height = look["Size"][0] * p.sx, look["Size"][1] * p.sy
        depth = p.data.get("position", [0, 0, 0])[2] if len(p.data.get("position", [])) > 2 else 0
        rows.setdefault((round(p.y, 2), round(height, 2), depth), []).append((p.x - width / 2, p.x + width / 2, look["Sprite"], p.path))
    joins = {}
    for row in rows.values():
        row.sort()
        for a, b in zip(row, row[1:]):
            if abs(a[1] - b[0]) < 0.02 and a[1] - a[0] > 4:
                joins.setdefault((a[2], b[2]), f"{a[3]} and {b[3]} at x {a[1]:g}")
    return joins


def measure_seams(tool, pairs, content=CONTENT):
    """{(left, right): mean edge difference}, rasterised by the game's rasteriser (tile_seams)."""
    pairs = sorted(pairs)
    if not pairs:
        return {}
    result = subprocess.run([tool, content, str(SEAM_RASTER_HEIGHT)] + [x for pair in pairs for x in pair],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"levels check: {tool} failed: {result.stderr.strip()}")
    measured = {}
    for line in result.stdout.splitlines():
        left, right, mean, _worst = line.split()
        measured[(left, right)] = float(mean)
    return measured


def seam_problems(joins, measured, known):
    """(pieces, problem) for each join that shows a seam and is not known, and each known one
    that no longer does."""
    problems = []
    for pair, where in sorted(joins.items()):
        seam = measured[pair] > SEAM_LIMIT
        if seam and pair not in known:
            problems.append((where, f"{pair[0]} does not join {pair[1]}: their edge columns differ by "
                                    f"{measured[pair]:.1f} (at most {SEAM_LIMIT:g})"))
        elif not seam and pair in known:
            problems.append((where, f"{pair[0]} now joins {pair[1]} ({measured[pair]:.1f}): take the pair "
                                    f"off the known seams"))
    return problems


def seam_tool():
    tool = os.environ.get("TIDERUN_TILE_SEAMS", os.path.join(CONTENT, "..", "build", "tile_seams"))
    if not os.path.exists(tool):
        raise SystemExit(f"levels check: no {os.path.normpath(tool)} to measure the tiles' seams with: build the "
                         f"game first (cmake --build build), or name the tool in TIDERUN_TILE_SEAMS")
    return tool


def check_level(level, story):
    return [(check.__name__[len("check_"):], piece, problem)
            for check in CHECKS for piece, problem in check(level, story)]


# --- reading the content ------------------------------------------------------------------------

def read(relative):
    with open(os.path.join(CONTENT, relative)) as f:
        return json.load(f)


class Templates(dict):
    """Template entities by name, read on first use."""

    def __missing__(self, name):
        path = os.path.join("templates", name + ".json")
        value = read(path)["entity"] if os.path.exists(os.path.join(CONTENT, path)) else {}
        self[name] = value
        return value

    def get(self, name, default=None):
        return self[name]


def walk(entities):
    for e in entities:
        yield e
        yield from walk(e.get("children", []))


def read_story(build):
    menu_file = next(s["file"] for s in build["scenes"] if s["name"] == "Menu")
    keys = {}
    per_level = None
    for e in walk(read(menu_file)["entities"]):
        progress = first_component(e, "HomeProgress")
        if progress:
            per_level = progress.get("GemsPerLevel")
        opens = first_component(e, "SceneAvailability")
        loader = next((first_component(c, "MenuGemLoader") for c in walk([e]) if first_component(c, "MenuGemLoader")), None)
        if opens and loader:
            keys[opens["SceneName"]] = loader.get("LevelNameMaxGems")
    cut_file = next(s["file"] for s in build["scenes"] if s["name"] == "CutScene")
    panels = [e.get("name") for e in walk(read(cut_file)["entities"])]
    if per_level is None:
        raise SystemExit(f"levels check: {menu_file} has no HomeProgress to tell the gems of a level")
    return Story([s["name"] for s in build["scenes"]], keys, panels, per_level)


def main(args):
    build = read("scenes/build_list.json")
    story = read_story(build)
    templates = Templates()
    failures = 0
    levels = [s for s in build["scenes"] if stage_and_number(s["name"])]
    joins = {}
    for entry in levels:
        level = Level(entry["name"], read(entry["file"]), templates)
        for check, piece, problem in check_level(level, story):
            print(f"{entry['file']} ({entry['name']}): {check}: {piece}: {problem}")
            failures += 1
        for pair, where in tile_joins(level).items():
            joins.setdefault(pair, f"{entry['name']}: {where}")
    for where, problem in seam_problems(joins, measure_seams(seam_tool(), joins), KNOWN_SEAMS):
        print(f"seams: {where}: {problem}")
        failures += 1
    if failures:
        print(f"levels check: {failures} problems", file=sys.stderr)
        return 1
    print(f"levels check: {len(levels)} levels, no problems")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
