#!/usr/bin/env python3
"""Writes the cave wall pictures (sprites/cave/upper_*.svg, lower_*.svg) and the wall shapes of
the templates that wear them, from one outline per wall, so that what is drawn and what is hit
are the same line.

A wall is a hanging (ceiling) or standing (floor) mass of rock. Its dangerous edge is the jagged
line of the level's wall templates (CeilingRockA and the others); its ends are rounded shoulders
that sweep back and outward into the rock above (or below), so that no wall ends in a flat cut
and a swimmer that meets a wall's end is turned along it toward the open water. The picture is
centred on the template's origin and reaches as far above the edge as below it (the far half is
rock, the near half clear water), so the rock runs off the top (or bottom) of the view wherever a
level places it. Run it after changing an edge:  python3 tools/cave_art.py
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import json_layout  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# Units of a water-level wall (the Endless walls are the same pictures a little larger).
HALF_WIDTH = 5.4    # the picture reaches this far either side of the origin
REACH = 8.2         # and this far above and below it
SHOULDER_OUT = 5.35  # how far out the sides have swept once well into the rock
PX = 50             # picture pixels per unit
OUTLINE = "#0b1f33"

def template(name):
    return json.load(open(os.path.join(CONTENT, "templates", name + ".json")))


def edge_of(name):
    """The jagged part of a template's wall shape: its points between the two shoulders, which
    start where the edge ends, 3.94 either side of the origin (so running this again keeps the
    walls as they are)."""
    points = next(c for c in template(name)["entity"]["components"] if c["type"] == "EdgeCollider")["Points"]
    return [p for p in points if abs(p[0]) <= 3.945]


def cubic(p0, p1, p2, p3, steps):
    out = []
    for i in range(1, steps + 1):
        t = i / steps
        a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
        out.append([round(a * p0[k] + b * p1[k] + c * p2[k] + d * p3[k], 3) for k in (0, 1)])
    return out


def outline(edge, up):
    """The whole exposed line of a wall, from the top of its left side to the top of its right
    side (for a floor, from the bottom): shoulder curves joined to the jagged edge. `up` is +1
    for a ceiling (the rock is above the edge), -1 for a floor."""
    left, right = edge[0], edge[-1]

    def side(end, sign):
        # From the far rock down to the edge's end: out wide at first, then a rounded shoulder.
        top = [sign * SHOULDER_OUT, up * REACH]
        return cubic(top, [sign * (SHOULDER_OUT - 0.05), up * 3.6], [end[0] + sign * 0.75, end[1] + up * 0.35],
                     end, 9)

    left_side = side(left, -1)
    # The right side is walked from the edge up, so its curve is built the other way round.
    right_side = cubic(right, [right[0] + 0.75, right[1] + up * 0.35], [SHOULDER_OUT - 0.05, up * 3.6],
                       [SHOULDER_OUT, up * REACH], 9)
    return [[-SHOULDER_OUT, up * REACH]] + left_side[:-1] + edge + right_side


def to_px(p):
    return (round((p[0] + HALF_WIDTH) * PX, 1), round((REACH - p[1]) * PX, 1))


def path(points, close_far=None):
    d = "M" + " L".join(f"{x},{y}" for x, y in map(to_px, points))
    if close_far is not None:
        d += " Z"
    return d


def offset_into_rock(points, up, depth):
    """The line `depth` into the rock, measured square to the line at every point (a straight
    shift up or down would thin the band to nothing where the shoulders turn steep). `up` is +1
    when the rock lies above the line (on its left walking it left to right), -1 below."""
    out = []
    for i, p in enumerate(points):
        normals = []
        segments = ([(points[i - 1], p)] if i > 0 else []) + ([(p, points[i + 1])] if i + 1 < len(points) else [])
        for a, b in segments:
            tx, ty = b[0] - a[0], b[1] - a[1]
            length = math.hypot(tx, ty) or 1.0
            normals.append((-ty * up / length, tx * up / length))
        nx, ny = (sum(n[0] for n in normals) / len(normals), sum(n[1] for n in normals) / len(normals))
        length = math.hypot(nx, ny) or 1.0
        # At a corner the band keeps its depth off both sides, up to twice as far at a sharp point.
        reach = depth / max(length, 0.5)
        out.append([round(p[0] + nx / length * reach, 3), round(p[1] + ny / length * reach, 3)])
    # In a point narrower than the band the offsets of its two sides cross over: a point of the
    # line that came nearer than the band's depth to some other part of the edge is left out, so
    # the band fills the point and the body keeps to its root.
    return [q for q in out if distance_to_line(q, points) > 0.95 * depth]


def distance_to_line(q, points):
    best = float("inf")
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((q[0] - ax) * dx + (q[1] - ay) * dy) / ((dx * dx + dy * dy) or 1.0)))
        best = min(best, math.hypot(q[0] - ax - t * dx, q[1] - ay - t * dy))
    return best


def svg(name, line, up, seed):
    """A wall picture: the rim band along the edge, the main rock above it, pebbles and cracks,
    and one bold outline along the exposed line. The far end (off any view) is closed flat."""
    rng = random.Random(seed)
    w, h = 2 * HALF_WIDTH * PX, 2 * REACH * PX
    far = up * REACH
    closed = line + [[line[-1][0], far], [line[0][0], far]]
    # The band along the edge: darker under a ceiling, lit along a floor's top.
    band, body = ("#29355a", "#3f4d74") if up > 0 else ("#6f86b8", "#3f4d74")
    inner = offset_into_rock(line, up, 0.4)
    inner_closed = inner + [[inner[-1][0], far], [inner[0][0], far]]
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" viewBox="0 0 {w:g} {h:g}">',
             f'  <!-- {"Ceiling" if up > 0 else "Floor"} rock written by tools/cave_art.py: the jagged '
             f'{"lower" if up > 0 else "upper"} edge is the dangerous one; the ends sweep back into the rock. -->',
             f'  <path d="{path(closed, True)}" fill="{band}"/>',
             f'  <path d="{path(inner_closed, True)}" fill="{body}"/>',
             '  <g stroke="none" fill="#53648f">']
    for _ in range(12):
        x = rng.uniform(-3.4, 3.4)
        y = up * rng.uniform(1.2, 6.5)
        parts.append(f'    <ellipse cx="{to_px([x, y])[0]}" cy="{to_px([x, y])[1]}" rx="{rng.uniform(5, 13):.1f}" '
                     f'ry="{rng.uniform(3, 8):.1f}"/>')
    parts.append('  </g>')
    cracks = []
    for _ in range(5):
        x, y = rng.uniform(-3.0, 3.0), up * rng.uniform(1.5, 5.5)
        px, py = to_px([x, y])
        s = rng.choice((-1, 1))
        cracks.append(f"M{px},{py} l{12 * s},6 l4,12 l{10 * s},4")
    parts.append(f'  <path d="{" ".join(cracks)}" fill="none" stroke="#29355a" stroke-width="3" '
                 'stroke-linecap="round" stroke-linejoin="round"/>')
    parts.append(f'  <path d="{path(line)}" fill="none" stroke="{OUTLINE}" stroke-width="5" '
                 'stroke-linejoin="round" stroke-linecap="round"/>')
    parts.append('</svg>')
    with open(os.path.join(CONTENT, "sprites", "cave", name + ".svg"), "w") as f:
        f.write("\n".join(parts) + "\n")


def write_json(name, data):
    with open(os.path.join(CONTENT, "templates", name + ".json"), "w") as f:
        f.write(json_layout.dumps(data))


def set_wall(components, sprite, size, points):
    for c in components:
        if c["type"] == "SpriteRenderer":
            c["Sprite"] = sprite
            c["Size"] = size
        if c["type"] == "EdgeCollider":
            c["Points"] = points


# (picture, water-level template, Endless template, ceiling?)
WALLS = [("upper_a", "CeilingRockA", "CaveCeilingA", True), ("upper_b", "CeilingRockB", "CaveCeilingB", True),
         ("lower_a", "FloorRockA", "CaveFloorA", False), ("lower_b", "FloorRockB", "CaveFloorB", False)]
# The Endless walls are drawn this much larger than the water level's.
ENDLESS_SCALE = 8.533334 / 8.0


# Walls of the later water levels, whose edges are kept here: a ceiling with one long fang
# that makes the swimmer go under it, and a floor of twin spires with a dip between them.
NEW_EDGES = {
    "CeilingRockC": [[-3.94, 0.32], [-3.5, 0.1], [-3.0, -0.2], [-2.4, -0.35], [-1.8, -0.6], [-1.3, -1.2],
                     [-0.9, -2.4], [-0.55, -3.9], [-0.3, -4.6], [-0.05, -3.8], [0.3, -2.2], [0.7, -1.1],
                     [1.2, -0.6], [1.7, -0.9], [2.05, -1.7], [2.35, -0.8], [2.8, -0.3], [3.4, 0.05], [3.94, 0.32]],
    "FloorRockC": [[-3.94, -0.32], [-3.4, 0.1], [-2.9, 0.5], [-2.3, 1.0], [-1.9, 2.2], [-1.55, 3.6], [-1.3, 2.4],
                   [-0.9, 1.3], [-0.3, 0.9], [0.3, 1.0], [0.8, 1.5], [1.2, 2.6], [1.5, 4.1], [1.8, 2.8], [2.3, 1.2],
                   [2.9, 0.5], [3.4, 0.05], [3.94, -0.32]],
}
NEW_WALLS = [("upper_c", "CeilingRockC", True), ("lower_c", "FloorRockC", False)]

# A boulder adrift in open water (held up by nothing a swimmer would ask about): a lumpy closed
# outline, solid all round, so it is passed above or below.
BOULDER_HALF = (1.7, 1.35)


def boulder_outline():
    rng = random.Random(29)
    points = []
    steps = 18
    for i in range(steps):
        a = 2 * 3.14159265 * i / steps

        bump = 1.0 + rng.uniform(-0.07, 0.07)
        points.append([round(BOULDER_HALF[0] * 0.86 * bump * math.cos(a), 3),
                       round(BOULDER_HALF[1] * 0.86 * bump * math.sin(a), 3)])
    return points + [points[0]]


def boulder_svg(line):
    w, h = 2 * BOULDER_HALF[0] * PX, 2 * BOULDER_HALF[1] * PX

    def px(p):
        return f"{round((p[0] + BOULDER_HALF[0]) * PX, 1)},{round((BOULDER_HALF[1] - p[1]) * PX, 1)}"

    d = "M" + " L".join(px(p) for p in line) + " Z"
    lit = "M" + " L".join(px([p[0] * 0.8, p[1] * 0.8 + 0.18]) for p in line if p[1] > -0.1) + " Z"
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" viewBox="0 0 {w:g} {h:g}">',
             '  <!-- A boulder adrift, written by tools/cave_art.py from the outline it is hit by. -->',
             f'  <path d="{d}" fill="#3f4d74"/>',
             f'  <path d="{lit}" fill="#53648f"/>',
             f'  <path d="M{px([-0.7, -0.35])} l14,6 l5,12 M{px([0.45, 0.1])} l-12,8 l-3,10" fill="none" stroke="#29355a" '
             'stroke-width="3" stroke-linecap="round"/>',
             f'  <ellipse cx="{px([-0.25, 0.62]).split(",")[0]}" cy="{px([-0.25, 0.62]).split(",")[1]}" rx="22" ry="7" '
             'fill="#5aa35f"/>',
             f'  <path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>',
             '</svg>']
    with open(os.path.join(CONTENT, "sprites", "cave", "boulder.svg"), "w") as f:
        f.write("\n".join(parts) + "\n")


def new_template(name, sprite, size, points):
    return {"format": 1, "entity": {"name": name, "tag": "Cave", "static": True, "components": [
        {"type": "SpriteRenderer", "Sprite": sprite, "Size": size},
        {"type": "EdgeCollider", "Points": points}]}}


def main():
    for seed, (picture, water, ceiling) in enumerate(NEW_WALLS):
        up = 1 if ceiling else -1
        line = outline(NEW_EDGES[water], up)
        svg(picture, line, up, seed + 31)
        write_json(water, new_template(water, f"sprites/cave/{picture}.svg", [2 * HALF_WIDTH, 2 * REACH], line))
    line = boulder_outline()
    boulder_svg(line)
    write_json("Boulder", new_template("Boulder", "sprites/cave/boulder.svg",
                                       [2 * BOULDER_HALF[0], 2 * BOULDER_HALF[1]], line))
    for seed, (picture, water, endless, ceiling) in enumerate(WALLS):
        up = 1 if ceiling else -1
        edge = edge_of(water)
        line = outline(edge, up)
        svg(picture, line, up, seed + 11)
        sprite = f"sprites/cave/{picture}.svg"

        data = template(water)
        set_wall(data["entity"]["components"], sprite, [2 * HALF_WIDTH, 2 * REACH], line)
        write_json(water, data)

        data = template(endless)
        entity = data["entity"]
        entity["children"] = [c for c in entity["children"] if c["name"] not in ("Cap", "DeepRock")]
        rock = next(c for c in entity["children"] if c["name"] == "Rock")
        scaled = [[round(p[0] * ENDLESS_SCALE, 3), round(p[1] * ENDLESS_SCALE, 3)] for p in line]
        set_wall(rock["components"], sprite,
                 [round(2 * HALF_WIDTH * ENDLESS_SCALE, 4), round(2 * REACH * ENDLESS_SCALE, 4)], scaled)
        write_json(endless, data)


if __name__ == "__main__":
    main()
