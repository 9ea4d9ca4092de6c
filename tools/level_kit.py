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


def rounded(value, digits=3):
    """A coordinate as scene files keep it: a few decimals, so regenerating gives the same text."""
    return round(value, digits)


def shared_parts_finder(level):
    """`shared_part` bound to one source level: what the level scripts call `first(name)`."""
    return lambda name: shared_part(level, name)


def load_template(name):
    """The entity of templates/<name>.json."""
    return load_content(os.path.join("templates", name + ".json"))["entity"]


# --- entities ---------------------------------------------------------------------------------

def entity(name, position=None, components=None, children=None, **more):
    """A scene entity; what is not given is left out of the file."""
    d = {"name": name}
    d.update(more)
    if position is not None:
        d["position"] = [rounded(p) for p in position]
    if components:
        d["components"] = components
    if children:
        d["children"] = children
    return d


def placed(template, name, position, **more):
    """An instance of a template at `position`."""
    d = {"template": template, "name": name, "position": [rounded(p) for p in position]}
    d.update(more)
    return d


def sprite(path, size, order=0, **more):
    """A SpriteRenderer of `size` world units; Order only when it is not the default."""
    c = {"type": "SpriteRenderer", "Sprite": path, "Size": [rounded(s) for s in size]}
    if order:
        c["Order"] = order
    c.update(more)
    return c


def box(size, **more):
    c = {"type": "BoxCollider", "Size": [rounded(size[0]), rounded(size[1])]}
    c.update(more)
    return c


# --- coin patterns: points, evenly spread, ends included ---------------------------------------

def row_points(x0, x1, y, n):
    return [(x0 + (x1 - x0) * k / max(n - 1, 1), y) for k in range(n)]


def arc_points(cx, y0, height, half, n):
    """Along a jump's hump centred on cx (a dip with a negative height), `half` to each side."""
    if n < 2:
        raise ValueError(f"an arc of coins needs at least two, not {n}")
    points = []
    for k in range(n):
        t = -1 + 2 * k / (n - 1)
        points.append((cx + half * t, y0 + height * (1 - t * t)))
    return points


def line_points(x0, y0, x1, y1, n):
    points = []
    for k in range(n):
        t = k / max(n - 1, 1)
        points.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    return points


class Pickups:
    """The coins and gems a level places. A level class mixes this in, sets `self.coins` and
    `self.gems`, and may change how one coin or gem is kept by overriding `coin` and `gem`."""

    digits = 3

    def coin(self, x, y):
        self.coins.append((rounded(x, self.digits), rounded(y, self.digits)))

    def gem(self, x, y):
        self.gems.append((rounded(x, self.digits), rounded(y, self.digits)))

    def row(self, x0, x1, y, n):
        for x, y in row_points(x0, x1, y, n):
            self.coin(x, y)

    def coin_arc(self, cx, y0, height, half, n):
        try:
            points = arc_points(cx, y0, height, half, n)
        except ValueError as error:
            raise LevelError(self.name, f"coin arc at x {cx:g}", str(error)) from None
        for x, y in points:
            self.coin(x, y)

    def line(self, x0, y0, x1, y1, n):
        for x, y in line_points(x0, y0, x1, y1, n):
            self.coin(x, y)


# --- checking and writing ---------------------------------------------------------------------

class Problems:
    """What is wrong with one level, each named by its piece; `raise_if_any` stops the build."""

    def __init__(self, level):
        self.level = level
        self.found = []

    def add(self, piece, problem):
        self.found.append((piece, problem))

    def require(self, holds, piece, problem):
        if not holds:
            self.add(piece, problem)

    def raise_if_any(self):
        if self.found:
            raise SystemExit(f"{self.level}:\n  " + "\n  ".join(f"{piece}: {problem}" for piece, problem in self.found))


def write_content(relative, scene):
    """Writes `scene` (a scene or a template) under content/ in the content layout; gives the
    path it wrote, from the repository's root, for the script's report."""
    path = os.path.join(CONTENT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json_layout.dumps(scene))
    return os.path.relpath(path, os.path.join(CONTENT, ".."))
