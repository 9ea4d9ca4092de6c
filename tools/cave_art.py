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
    """The jagged part of a template's wall shape: its points without the old straight sides."""
    points = next(c for c in template(name)["entity"]["components"] if c["type"] == "EdgeCollider")["Points"]
    return [p for p in points if abs(p[1]) < 3.5 or abs(p[0]) < 3.9]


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


def shifted(points, dy):
    return [[p[0], p[1] + dy] for p in points]


def svg(name, line, up, seed):
    """A wall picture: the rim band along the edge, the main rock above it, pebbles and cracks,
    and one bold outline along the exposed line. The far end (off any view) is closed flat."""
    rng = random.Random(seed)
    w, h = 2 * HALF_WIDTH * PX, 2 * REACH * PX
    far = up * REACH
    closed = line + [[line[-1][0], far], [line[0][0], far]]
    # The band along the edge: darker under a ceiling, lit along a floor's top.
    band, body = ("#29355a", "#3f4d74") if up > 0 else ("#6f86b8", "#3f4d74")
    inner = shifted(line, up * 0.4)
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


def main():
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
