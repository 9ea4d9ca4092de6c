"""The level checker against small levels, each broken in one way (and a few that are not).

    python3 tools/test_level_check.py
"""
import copy
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_check  # noqa: E402

TEMPLATES = {
    # A hazard shaped as a triangle, its point up, and a trinket as the levels place them.
    "Spike": {"name": "Spike", "tag": "Cave", "components": [
        {"type": "PolygonCollider", "Points": [[-1, -1], [1, -1], [0, 1]]}]},
    "Trinket": {"name": "Trinket", "components": [{"type": "CircleCollider", "IsTrigger": True, "Radius": 0.4}]},
}


def gate(name, x, exit_gate, spawner="Main Camera/Spawner"):
    return {"name": name, "position": [x, -6, 0], "components": [
        {"type": "BoxCollider", "IsTrigger": True, "Size": [2, 20]},
        {"type": "PlayerEnterEffect", "FishSpawner": spawner, "_exitGate": exit_gate}]}


def small_level(stage="SunnyForest", number=2):
    """A level that passes every check: two pools with their gates, a crate, a spike and coins
    clear of both."""
    name = f"{stage}Level{number}"
    stage_index = level_check.STAGES.index(stage)
    menu = {"type": "InGameMenu", "NextLevel": "HUD/Menu/FinishPanel/Card/Next",
            "nextStageFirstLevelString": f"Stage{stage_index + 1}Outro"}
    if number == 5:
        menu.update(NextLevel=None, nextStageButton="HUD/Menu/FinishPanel/Card/NextStage")
    manager = {"type": "GameManager", "LevelNameGemSave": name + "Gems"}
    if stage_index == len(level_check.STAGES) - 1 and number == 5:
        manager["LastStage"] = True
    return name, {"format": 1, "entities": [
        {"name": "GameManager", "components": [manager]},
        {"name": "LastStage", "components": [{"type": "LastStage", "Stage": stage_index}]},
        gate("EntryGate", 40, False), gate("ExitGate", 100, True),
        gate("EntryGate2", 140, False, "Main Camera/Spawner2"), gate("ExitGate2", 200, True, "Main Camera/Spawner2"),
        {"name": "Boxes", "static": True, "position": [10, 0, 0], "children": [
            {"name": "Crate", "static": True, "position": [2, -5.4, 1],
             "components": [{"type": "BoxCollider", "Size": [1.2, 1.2]}]}]},
        {"name": "Hazards", "static": True, "children": [
            {"template": "Spike", "name": "Spike1", "position": [30, -5, 1], "scale": [2, 2, 1]}]},
        {"name": "Trinkets", "static": True, "children": [
            {"template": "Trinket", "name": "Trinket01", "position": [12, -4.0, 1]},
            {"template": "Trinket", "name": "Trinket02", "position": [30, -2.5, 1]}]},
        {"name": "Gems", "static": True, "children": [
            {"template": "Gem", "name": f"Gem{k}", "position": [50 * k, 0, 1]} for k in (1, 2, 3)]},
        {"name": "HUD", "components": [menu]},
    ]}


def story_for(name):
    names = [f"{s}Level{n}" for s in level_check.STAGES for n in range(1, 6)]
    return level_check.Story(names + ["Menu", "CutScene"], {n: n + "Gems" for n in names},
                             [f"Stage{k}Outro" for k in range(1, 6)])


def top(scene, name):
    return next(e for e in scene["entities"] if e.get("name") == name)


def component(scene, name, kind):
    return next(c for c in top(scene, name)["components"] if c["type"] == kind)


def child(scene, parent, name):
    return next(c for c in top(scene, parent)["children"] if c["name"] == name)


def drop(scene, name):
    scene["entities"] = [e for e in scene["entities"] if e.get("name") != name]


def move(scene, name, x):
    top(scene, name)["position"][0] = x


# (what is broken, the level's stage and number, the change, the check that must catch it and
# words of its message; None where the level must pass).
CASES = [
    ("nothing", ("SunnyForest", 2), lambda s, st: None, None, None),
    ("nothing, a stage's last level", ("DarkForest", 5), lambda s, st: None, None, None),
    ("nothing, the story's last level", ("BeachCliffs", 5), lambda s, st: None, None, None),
    ("a coin just above the crate", ("SunnyForest", 2),
     lambda s, st: child(s, "Trinkets", "Trinket01")["position"].__setitem__(1, -4.7), None, None),
    ("an exit gate lost", ("SunnyForest", 2), lambda s, st: drop(s, "ExitGate2"), "gates", "no exit gate after it"),
    ("an entry gate lost", ("SunnyForest", 2), lambda s, st: drop(s, "EntryGate"), "gates", "no entry gate before it"),
    ("an exit before its entry", ("SunnyForest", 2), lambda s, st: move(s, "ExitGate", 20), "gates",
     "no entry gate before it"),
    ("two entries in a row", ("SunnyForest", 2), lambda s, st: move(s, "ExitGate", 150), "gates",
     "before the next entry"),
    ("an exit that wakes another pool's spawner", ("SunnyForest", 2),
     lambda s, st: component(s, "ExitGate", "PlayerEnterEffect").__setitem__("FishSpawner", "Main Camera/Spawner2"),
     "gates", "wakes spawner"),
    ("the gem key of another level", ("SunnyForest", 2),
     lambda s, st: component(s, "GameManager", "GameManager").__setitem__("LevelNameGemSave", "SunnyForestLevel1Gems"),
     "story_keys", "LevelNameGemSave is 'SunnyForestLevel1Gems'"),
    ("the home screen's button reads another key", ("SunnyForest", 2),
     lambda s, st: st.menu_gem_keys.__setitem__("SunnyForestLevel2", "SunnyForest2Gems"), "story_keys",
     "the home screen's button reads gems from 'SunnyForest2Gems'"),
    ("no button on the home screen", ("SunnyForest", 2), lambda s, st: st.menu_gem_keys.pop("SunnyForestLevel2"),
     "story_keys", "no level button"),
    ("no game manager", ("SunnyForest", 2), lambda s, st: drop(s, "GameManager"), "story_keys", "missing"),
    ("the stage of another level", ("SunnyForest", 2),
     lambda s, st: component(s, "LastStage", "LastStage").__setitem__("Stage", 0), "story_keys", "Stage is 0, not 1"),
    ("the story's end on a middle level", ("SunnyForest", 2),
     lambda s, st: component(s, "GameManager", "GameManager").__setitem__("LastStage", True), "story_keys",
     "not the story's last"),
    ("no story's end on the last level", ("BeachCliffs", 5),
     lambda s, st: component(s, "GameManager", "GameManager").pop("LastStage"), "story_keys",
     "not set on the story's last level"),
    ("the cut scene of another stage", ("SunnyForest", 2),
     lambda s, st: component(s, "HUD", "InGameMenu").__setitem__("nextStageFirstLevelString", "Stage1Outro"),
     "story_keys", "not 'Stage2Outro'"),
    ("a cut scene panel missing", ("SunnyForest", 2), lambda s, st: st.cut_scene_panels.discard("Stage2Outro"),
     "story_keys", "has no panel 'Stage2Outro'"),
    ("the next level missing from the build list", ("SunnyForest", 2),
     lambda s, st: st.scene_names.discard("SunnyForestLevel3"), "story_keys", "SunnyForestLevel3 is not in the build list"),
    ("no way on from a middle level", ("SunnyForest", 2),
     lambda s, st: component(s, "HUD", "InGameMenu").__setitem__("NextLevel", None), "story_keys", "no NextLevel"),
    ("a next level after the stage's last", ("DarkForest", 5),
     lambda s, st: component(s, "HUD", "InGameMenu").__setitem__("NextLevel", "HUD/Menu/FinishPanel/Card/Next"),
     "story_keys", "a NextLevel button on a stage's last level"),
    ("no way to the next stage", ("DarkForest", 5),
     lambda s, st: component(s, "HUD", "InGameMenu").pop("nextStageButton"), "story_keys", "no nextStageButton"),
    ("a gem lost", ("SunnyForest", 2), lambda s, st: top(s, "Gems")["children"].pop(), "gem_count",
     "2 of them, where the home screen counts 3"),
    ("a gem too many", ("SunnyForest", 2),
     lambda s, st: top(s, "Gems")["children"].append({"template": "Gem", "name": "Gem4", "position": [60, 0, 1]}),
     "gem_count", "4 of them"),
    ("two gems of one name", ("SunnyForest", 2), lambda s, st: child(s, "Gems", "Gem3").__setitem__("name", "Gem2"),
     "gem_count", "the name of more than one gem"),
    ("a coin inside a crate, placed under a moved parent", ("SunnyForest", 2),
     lambda s, st: child(s, "Trinkets", "Trinket01")["position"].__setitem__(1, -5.0), "pickups_clear",
     "inside a solid, Boxes/Crate"),
    ("a coin inside a scaled hazard", ("SunnyForest", 2),
     lambda s, st: child(s, "Trinkets", "Trinket02")["position"].__setitem__(1, -4.0), "pickups_clear",
     "inside a hazard, Hazards/Spike1"),
]


class LevelCheckTest(unittest.TestCase):
    def test_each_fault_is_caught_and_a_sound_level_passes(self):
        for what, (stage, number), change, check, words in CASES:
            with self.subTest(what):
                name, scene = small_level(stage, number)
                story = story_for(name)
                change(scene, story)
                found = level_check.check_level(level_check.Level(name, scene, TEMPLATES), story)
                if check is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(c == check and words in problem for c, _, problem in found),
                                    f"expected {check}: ...{words}..., found {found}")

    def test_a_level_is_left_as_it_was(self):
        name, scene = small_level()
        before = copy.deepcopy(scene)
        level_check.check_level(level_check.Level(name, scene, TEMPLATES), story_for(name))
        self.assertEqual(scene, before)


def tile(name, x, width=12, y=0.8, z=20, **look):
    return {"name": name, "position": [x, y, z],
            "components": [dict({"type": "SpriteRenderer", "Sprite": f"sprites/{name[:1]}.svg", "Size": [width, 20]}, **look)]}


# Two pictures 40 x 20 pixels: `a` light to its left edge and dark to its right, `b` all light,
# so that a after b joins and b after a shows a seam; `c` is `a` mirrored.
PICTURES = {
    "a": '<rect width="20" height="20" fill="#e0e0e0"/><rect x="20" width="20" height="20" fill="#202020"/>',
    "b": '<rect width="40" height="20" fill="#e0e0e0"/>',
}


class TileSeamTest(unittest.TestCase):
    def joins_of(self, *tiles):
        scene = {"format": 1, "entities": [{"name": "Scenery", "children": list(tiles)}]}
        return level_check.tile_joins(level_check.Level("SunnyForestLevel1", scene, {}))

    def test_which_pictures_join(self):
        cases = [
            ("edge to edge", [tile("a1", 6), tile("b1", 18)], {("sprites/a.svg", "sprites/b.svg")}),
            ("out of order in the file", [tile("b1", 18), tile("a1", 6)], {("sprites/a.svg", "sprites/b.svg")}),
            ("a gap between them", [tile("a1", 6), tile("b1", 19)], set()),
            ("at other heights", [tile("a1", 6), tile("b1", 18, y=3)], set()),
            ("at other depths", [tile("a1", 6), tile("b1", 18, z=10)], set()),
            ("one mirrored", [tile("a1", 6), tile("b1", 18, FlipX=True)], set()),
            ("small pieces side by side", [tile("a1", 1, width=2), tile("b1", 3, width=2)], set()),
        ]
        for what, tiles, expected in cases:
            with self.subTest(what):
                self.assertEqual(set(self.joins_of(*tiles)), expected)

    def test_the_rasterised_edges_tell_a_seam(self):
        tool = level_check.seam_tool()
        with tempfile.TemporaryDirectory() as content:
            os.makedirs(os.path.join(content, "sprites"))
            for name, body in PICTURES.items():
                with open(os.path.join(content, "sprites", name + ".svg"), "w") as f:
                    f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">{body}</svg>')
            joins = {("sprites/b.svg", "sprites/a.svg"): "b then a", ("sprites/a.svg", "sprites/b.svg"): "a then b",
                     ("sprites/b.svg", "sprites/b.svg"): "b then b"}
            measured = level_check.measure_seams(tool, joins, content)
        cases = [
            ("a sound join passes", {("sprites/b.svg", "sprites/a.svg")}, set(), []),
            ("a seam is caught", {("sprites/a.svg", "sprites/b.svg")}, set(), ["a then b"]),
            ("a known seam passes", {("sprites/a.svg", "sprites/b.svg")}, {("sprites/a.svg", "sprites/b.svg")}, []),
            ("a known seam made good is caught", {("sprites/b.svg", "sprites/b.svg")},
             {("sprites/b.svg", "sprites/b.svg")}, ["b then b"]),
        ]
        for what, pairs, known, faulty in cases:
            with self.subTest(what):
                found = level_check.seam_problems({p: joins[p] for p in pairs}, measured, known)
                self.assertEqual([where for where, _ in found], faulty)


if __name__ == "__main__":
    unittest.main()
