"""What every level script shares: the parts copied from an existing level, the entity and
sprite helpers, the coin patterns, and writing a scene file in the content layout.

A level script places its pieces with these and writes its scenes through `write_scene`, so a
fault in a placed piece is reported with the level's name and the piece's.
"""
import copy
import json
import os

import json_layout

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# The HUD children that belong to one level only and are never copied into another.
LEVEL_OWN_HUD_CHILDREN = ("DiveHint",)


class LevelError(Exception):
    """A level that cannot be written: names the level, the piece and what is wrong."""

    def __init__(self, level, piece, problem):
        super().__init__(f"{level}: {piece}: {problem}")
        self.level, self.piece, self.problem = level, piece, problem


def load_content(relative):
    with open(os.path.join(CONTENT, relative)) as f:
        return json.load(f)


def shared_part(level, name):
    """A copy of the top-level entity `name` of `level` (a loaded scene), without what belongs
    to that level only (the first water level's dive hint in its HUD)."""
    found = [e for e in level["entities"] if e.get("name") == name]
    if not found:
        raise LevelError("source level", name, "no top-level entity of that name to copy")
    part = copy.deepcopy(found[0])
    if name == "HUD":
        part["children"] = [c for c in part.get("children", []) if c.get("name") not in LEVEL_OWN_HUD_CHILDREN]
    return part
