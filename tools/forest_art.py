#!/usr/bin/env python3
"""Draws the SunnyForest pieces whose outlines are worked out in numbers: the hill the cave runs
through (its two mouths and the rock over the cave, whose hilltop meets from piece to piece), the
bank where the ground drops into the pond, and the pond's own backdrop under the water.

Units are world units, 40 picture pixels each; y grows downward in the pictures. Run it after
changing a shape:  python3 tools/forest_art.py  (then python3 tools/sunnyforest_scene.py).
"""
import math
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites", "forest")
PX = 40
OUTLINE = "#14131f"
ROCK_TOP, ROCK_BOTTOM = "#7a7e96", "#4c4f66"
GRASS, GRASS_RIM, GRASS_SHINE = "#5cbf3a", "#2a5a12", "#9be06a"

# The hill, in world units from its piece's own top left. Each rock tile over the cave is
# ROCK_W wide and ROCK_H tall; its hilltop lies HILLTOP below its top at both side edges (the
# mouths end at the same height, so the pieces join).
ROCK_W, ROCK_H, HILLTOP = 7.0, 7.2, 1.0
MOUTH_W, MOUTH_H = 6.0, 15.0   # from the ground (its bottom) to 9 above the cave's ceiling top
MOUTH_TOP_DROP = HILLTOP       # the hilltop at the mouth's inner edge, below the piece's top
OPENING_X = 4.0                # where the cave's opening starts across the mouth, from its outer side
CEILING_FROM_TOP = 7.2         # the cave's ceiling, where the points hang from, below the top


def fmt(points):
    return " ".join(f"{x * PX:.1f},{y * PX:.1f}" for x, y in points)


def svg(name, w, h, comment, body):
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w * PX:g}" height="{h * PX:g}" '
            f'viewBox="0 0 {w * PX:g} {h * PX:g}">\n  <!-- {comment} -->\n{body}</svg>\n')
    with open(os.path.join(OUT, name), "w") as out:
        out.write(text)


def rock_gradient(ident, h):
    return (f'  <defs>\n    <linearGradient id="{ident}" x1="0" y1="0" x2="0" y2="{h * PX:g}" gradientUnits="userSpaceOnUse">\n'
            f'      <stop offset="0" stop-color="{ROCK_TOP}"/>\n      <stop offset="1" stop-color="{ROCK_BOTTOM}"/>\n'
            f'    </linearGradient>\n  </defs>\n')


def hilltop(x0, x1, y, rng, bumps):
    """An undulating line from x0 to x1, at y at both ends."""
    points = []
    for k in range(bumps * 4 + 1):
        t = k / (bumps * 4)
        x = x0 + (x1 - x0) * t
        lift = 0.35 * math.sin(math.pi * t * bumps) ** 2 + (0.08 * rng.uniform(-1, 1) if 0 < k < bumps * 4 else 0)
        points.append((x, y - lift))
    return points


def grass_cap(line, depth):
    """A band of grass along `line` (points left to right), `depth` thick, with a wavy lower edge."""
    lower = [(x, y + depth + 0.12 * math.sin(i * 1.7)) for i, (x, y) in enumerate(line)]
    return line + list(reversed(lower))


def cracks(rng, w, h, top, n):
    out = []
    for _ in range(n):
        x, y = rng.uniform(0.6, w - 0.6), rng.uniform(top + 0.8, h - 0.5)
        out.append(f"M{x * PX:.1f},{y * PX:.1f} l{rng.uniform(-14, 14):.1f},{rng.uniform(10, 22):.1f} "
                   f"l{rng.uniform(-10, 10):.1f},{rng.uniform(8, 16):.1f}")
    return out


def rock_tile():
    rng = random.Random(5)
    top = hilltop(0, ROCK_W, HILLTOP, rng, 2)
    # the cave's ceiling: a rough underside, level with the mouths' at the tile's edges
    under = [(ROCK_W * (1 - k / 8), ROCK_H - 0.25 - (0.15 * math.sin(k * 2.1) if 0 < k < 8 else 0)) for k in range(9)]
    outline = top + under
    body = rock_gradient("rock", MOUTH_H)  # shaded as the mouths are, from the same hilltop down
    body += f'  <polygon points="{fmt(outline)}" fill="url(#rock)"/>\n'
    body += f'  <path d="{" ".join(cracks(rng, ROCK_W, ROCK_H, HILLTOP, 5))}" fill="none" stroke="#3a3c50" stroke-width="4" stroke-linecap="round"/>\n'
    body += '  <g fill="#8e92aa">' + "".join(
        f'<ellipse cx="{rng.uniform(0.5, ROCK_W - 0.5) * PX:.1f}" cy="{rng.uniform(HILLTOP + 1.2, ROCK_H - 0.6) * PX:.1f}" '
        f'rx="{rng.uniform(10, 22):.1f}" ry="{rng.uniform(6, 12):.1f}"/>' for _ in range(4)) + '</g>\n'
    body += f'  <polyline points="{fmt(under)}" fill="none" stroke="#3f7a2a" stroke-width="10" stroke-linejoin="round"/>\n'
    body += f'  <polyline points="{fmt(under)}" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>\n'
    body += f'  <polygon points="{fmt(grass_cap(top, 0.45))}" fill="{GRASS}"/>\n'
    body += f'  <polyline points="{fmt(top)}" fill="none" stroke="{GRASS_RIM}" stroke-width="6" stroke-linejoin="round"/>\n'
    body += f'  <path d="M{1.2 * PX},{(HILLTOP + 0.05) * PX} l8,-10 M{4.6 * PX},{(HILLTOP + 0.1) * PX} l8,-10" stroke="{GRASS_SHINE}" stroke-width="4" stroke-linecap="round"/>\n'
    svg("cave_rock.svg", ROCK_W, ROCK_H,
        f"The hill over the cave, {ROCK_W:g} x {ROCK_H:g}: a grassy hilltop, rock, and the cave's mossy ceiling "
        "at the bottom, where the points hang from. Tiles left-right; drawn by tools/forest_art.py.", body)


def mouth():
    """The hill's left end, where the path goes in: its outer slope and the rock round the opening."""
    rng = random.Random(11)
    w, h = MOUTH_W, MOUTH_H
    # The outer slope, from the foot of the hill up to the hilltop at the inner edge.
    # A rounded shoulder: steep at the foot, level where it meets the rock over the cave.
    slope = []
    for k in range(17):
        t = k / 16
        x = 0.15 + (w - 0.15) * (1 - math.cos(math.pi * t / 2))
        y = h - (h - MOUTH_TOP_DROP) * math.sin(math.pi * t / 2)
        slope.append((x, y + (0.08 * rng.uniform(-1, 1) if 0 < k < 16 else 0)))
    # The opening's rim, from the ground at OPENING_X up to the ceiling, in jagged steps.
    rim = []
    for k in range(9):
        t = k / 8
        y = h - (h - CEILING_FROM_TOP + 0.25) * t
        x = OPENING_X + 0.7 * math.sin(math.pi * t) * (1 - 0.5 * t) + 0.18 * (-1) ** k
        rim.append((x, y))
    rim.append((w, CEILING_FROM_TOP - 0.25))  # level with the rock over the cave's underside
    outline = slope + list(reversed(rim))
    body = rock_gradient("rock", h)
    body += f'  <polygon points="{fmt(outline)}" fill="url(#rock)"/>\n'
    # outlined round the opening only: the side that meets the rock over the cave stays open
    body += f'  <polyline points="{fmt(slope[:-1] + [slope[-1]])}" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>\n'
    body += f'  <polyline points="{fmt(rim[-2:])}" fill="none" stroke="#3f7a2a" stroke-width="10"/>\n'
    body += f'  <polyline points="{fmt(list(reversed(rim)))}" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>\n'
    # the opening's rim in shadow
    inner = [(x - 0.45, y) for x, y in reversed(rim[:-1])]
    body += f'  <polyline points="{fmt(inner)}" fill="none" stroke="#34364a" stroke-width="14" stroke-linejoin="round" stroke-linecap="round"/>\n'
    body += f'  <path d="{" ".join([c for c in cracks(rng, 3.4, h - 0.4, MOUTH_TOP_DROP + 5.5, 6) if float(c[1:].split(",")[0]) > 1.6 * PX][:3])}" fill="none" stroke="#3a3c50" stroke-width="4" stroke-linecap="round"/>\n'
    top = [p for p in slope if p[1] < MOUTH_TOP_DROP + 4.5]
    body += f'  <polygon points="{fmt(grass_cap(top, 0.45))}" fill="{GRASS}"/>\n'
    body += f'  <polyline points="{fmt(slope)}" fill="none" stroke="{GRASS_RIM}" stroke-width="6" stroke-linejoin="round"/>\n'
    # moss and a fern at the foot of the opening
    body += f'  <path d="M{(OPENING_X - 1.6) * PX:.1f},{h * PX:.1f} q20,-34 44,-6 q10,-26 30,-2" fill="#3f8f2e" stroke="{GRASS_RIM}" stroke-width="4"/>\n'
    svg("cave_mouth.svg", w, h,
        f"Where the path goes into the hill, {w:g} x {h:g}: the hill's grassy outer slope and the rock round "
        "the cave's opening, open on the right below the ceiling. Mirrored for the way out; drawn by tools/forest_art.py.",
        body)


def bank():
    """Where the ground ends at the pond: the earth rounds off into the water under a lip of grass."""
    rng = random.Random(3)
    w, h = 1.6, 17.0
    face = [(0.0, 0.0), (0.9, 0.0), (1.25, 0.35)]
    for k in range(1, 15):
        y = 0.35 + (h - 0.35) * k / 14
        face.append((0.95 + 0.3 * math.sin(k * 1.3) + 0.12 * rng.uniform(-1, 1), y))
    outline = face + [(0.0, h)]
    body = ('  <defs>\n    <linearGradient id="earth" x1="0" y1="0" x2="0" y2="680" gradientUnits="userSpaceOnUse">\n'
            '      <stop offset="0" stop-color="#b77b45"/>\n      <stop offset="0.3" stop-color="#8f5a30"/>\n'
            '      <stop offset="1" stop-color="#5e3a1e"/>\n    </linearGradient>\n  </defs>\n')
    body += f'  <polygon points="{fmt(outline)}" fill="url(#earth)"/>\n'
    body += f'  <polyline points="{fmt(face[2:])}" fill="none" stroke="#3b2412" stroke-width="5" stroke-linejoin="round"/>\n'
    body += '  <g fill="#a06838" stroke="#5e3a1e" stroke-width="2">' + "".join(
        f'<ellipse cx="{rng.uniform(10, 30):.1f}" cy="{y:.1f}" rx="7" ry="4"/>' for y in (90, 210, 340, 470, 600)) + '</g>\n'
    body += '  <path d="M44,60 q14,30 4,70 M40,250 q16,26 6,60" fill="none" stroke="#5e3a1e" stroke-width="4" stroke-linecap="round"/>\n'
    lip = [(0, 0), (1.15, 0), (1.5, 0.25), (1.35, 0.55), (1.05, 0.45), (0.9, 0.7), (0.6, 0.5), (0, 0.45)]
    body += f'  <polygon points="{fmt(lip)}" fill="{GRASS}" stroke="{GRASS_RIM}" stroke-width="4" stroke-linejoin="round"/>\n'
    body += f'  <path d="M0,2 L46,2" stroke="{GRASS_RIM}" stroke-width="4"/>\n'
    svg("bank.svg", w, h,
        f"The ground's end at the pond, {w:g} x {h:g}: earth rounding off into the water under a lip of grass, "
        "over the end of the ground tiles. Drawn by tools/forest_art.py.", body)


def pond_back():
    """Under the pond's water: dim sand and weed shapes far off, light from above. Opaque; tiles left-right."""
    rng = random.Random(8)
    w, h = 6.0, 20.0
    body = ('  <defs>\n    <linearGradient id="deep" x1="0" y1="0" x2="0" y2="800" gradientUnits="userSpaceOnUse">\n'
            '      <stop offset="0" stop-color="#4fb7c9"/>\n      <stop offset="0.45" stop-color="#2a7fa6"/>\n'
            '      <stop offset="1" stop-color="#18506f"/>\n    </linearGradient>\n  </defs>\n')
    body += f'  <rect x="0" y="0" width="{w * PX:g}" height="{h * PX:g}" fill="url(#deep)"/>\n'
    # far weeds that sway up from the bed, faint
    weeds = []
    for x in (0.7, 2.3, 3.6, 5.1):
        base = h * PX
        top = (h - rng.uniform(5, 9)) * PX
        weeds.append(f"M{x * PX:.1f},{base:.1f} C{x * PX - 14:.1f},{(base + top) / 2:.1f} {x * PX + 14:.1f},{(base + top) / 2:.1f} {x * PX:.1f},{top:.1f}")
    body += f'  <path d="{" ".join(weeds)}" fill="none" stroke="#2d6f7a" stroke-width="10" stroke-linecap="round" opacity="0.55"/>\n'
    # a far bank of sand along the bottom, level at the tile's edges
    sand = [(0, h - 2.2)] + [(x, h - 2.2 - 0.4 * math.sin(math.pi * x / 3)) for x in (1, 2, 3, 4, 5)] + [(w, h - 2.2), (w, h), (0, h)]
    body += f'  <polygon points="{fmt(sand)}" fill="#2f6f86" opacity="0.7"/>\n'
    body += '  <path d="M30,0 L70,0 L20,520 L0,520 Z M150,0 L176,0 L130,600 L104,600 Z" fill="#d9fbff" opacity="0.08"/>\n'
    svg("pond_back.svg", w, h,
        f"The pond's far side under the water, {w:g} x {h:g}: blue deepening downward, faint weeds and a bank of "
        "sand far off, light from above. Opaque; tiles left-right; drawn by tools/forest_art.py.", body)


def cave_back():
    """The cave's dim inside, from the ground's level to the hill's rock over the ceiling."""
    w, h = 8.0, 14.0
    ground = h - 0.5  # the path's top, 0.5 above the tile's bottom
    body = ('  <defs>\n    <linearGradient id="wall" x1="0" y1="0" x2="0" y2="560" gradientUnits="userSpaceOnUse">\n'
            '      <stop offset="0" stop-color="#24243a"/>\n      <stop offset="1" stop-color="#454560"/>\n'
            '    </linearGradient>\n  </defs>\n')
    body += f'  <rect x="0" y="0" width="{w * PX:g}" height="{h * PX:g}" fill="url(#wall)"/>\n'
    body += '  <g fill="#3a3a56"><ellipse cx="60" cy="200" rx="44" ry="26"/><ellipse cx="230" cy="300" rx="54" ry="30"/><ellipse cx="130" cy="390" rx="38" ry="20"/></g>\n'
    moss = f"M0,{(ground - 0.9) * PX:.0f} C60,{(ground - 1.1) * PX:.0f} 120,{(ground - 0.8) * PX:.0f} 160,{(ground - 1.0) * PX:.0f} C210,{(ground - 1.2) * PX:.0f} 270,{(ground - 0.85) * PX:.0f} 320,{(ground - 0.9) * PX:.0f} L320,{h * PX:g} L0,{h * PX:g} Z"
    body += f'  <path d="{moss}" fill="#355a30"/>\n'
    y = (ground - 0.55) * PX
    body += (f'  <g stroke="{OUTLINE}" stroke-width="2"><rect x="61" y="{y:.0f}" width="3" height="12" fill="#8a8aa0"/>'
             f'<ellipse cx="62.5" cy="{y:.0f}" rx="6" ry="3.5" fill="#4a8aa8"/><rect x="231" y="{y - 3:.0f}" width="3" height="15" fill="#8a8aa0"/>'
             f'<ellipse cx="232.5" cy="{y - 3:.0f}" rx="7" ry="4" fill="#a89a5a"/></g>\n')
    svg("cave_back.svg", w, h,
        f"Inside the cave, {w:g} x {h:g}: dim rock wall with moss along the path and a few dim mushrooms, behind "
        "the play; its top is under the hill's rock. Tiles left-right; drawn by tools/forest_art.py.", body)


def hanging_thorns():
    """Thorns on a vine hanging from the cave's mouth, lower than the points inside: a jump in the
    air meets them first. The bush is at the bottom, 1.6 x 1 of the picture's 1.6 x 2.6."""
    w, h = 1.6, 2.6
    body = f'  <path d="M32,0 C20,20 44,40 30,56 C22,70 38,80 34,{(h - 0.8) * PX:.0f}" fill="none" stroke="#2a5a12" stroke-width="7" stroke-linecap="round"/>\n'
    body += '  <g fill="#4f9a3e" stroke="#2a5a12" stroke-width="3"><ellipse cx="42" cy="26" rx="9" ry="5" transform="rotate(-30 42 26)"/><ellipse cx="22" cy="60" rx="9" ry="5" transform="rotate(30 22 60)"/></g>\n'
    top = (h - 1.0) * PX
    spikes = []
    for k in range(7):
        x = 8 + k * 8
        spikes.append(f"M{x},{top + 14:.0f} L{x + 4},{top + 38 + (k % 2) * 4:.0f} L{x + 8},{top + 14:.0f}")
    body += f'  <path d="{" ".join(spikes)}" fill="#c9c2a8" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>\n'
    body += f'  <ellipse cx="32" cy="{top + 14:.0f}" rx="30" ry="14" fill="#3f7a2a" stroke="{OUTLINE}" stroke-width="4"/>\n'
    body += f'  <path d="M10,{top + 6:.0f} L2,{top - 4:.0f} M54,{top + 6:.0f} L62,{top - 4:.0f} M32,{top:.0f} L32,{top - 10:.0f}" stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>\n'
    svg("hanging_thorns.svg", w, h,
        f"A thorn bush on a vine, {w:g} x {h:g}, hanging from the cave's mouth with its points down. Costs a heart; "
        "drawn by tools/forest_art.py.", body)


def letters(text, x0, y0, size):
    """Plain stroked capitals, `size` tall, from (x0, y0) at their top left."""
    s = size / 26
    shapes = {
        "K": "M0,0 L0,26 M18,0 L0,14 L18,26", "E": "M16,0 L0,0 L0,26 L16,26 M0,13 L12,13",
        "P": "M0,26 L0,0 L11,0 C19,0 19,14 11,14 L0,14", "L": "M0,0 L0,26 L16,26",
        "O": "M9,0 C-3,0 -3,26 9,26 C21,26 21,0 9,0 Z", "W": "M0,0 L5,26 L11,9 L17,26 L22,0",
    }
    out, x = [], x0
    for ch in text:
        if ch == " ":
            x += 12 * s
            continue
        d = shapes[ch]
        out.append(f'<path d="{d}" transform="translate({x:.1f},{y0:.1f}) scale({s:.3f})"/>')
        x += (28 if ch == "W" else 24) * s
    return "".join(out)


def sign_keep_low():
    """A signpost before the cave: points overhead, a low hop under them, a high one struck out."""
    body = '  <g stroke="#3a2212" stroke-width="6" stroke-linejoin="round" stroke-linecap="round">\n'
    body += '    <rect x="120" y="150" width="20" height="88" fill="#a86f38"/>\n'
    body += '    <rect x="8" y="8" width="244" height="150" rx="16" fill="#e0a45a"/>\n'
    body += '    <rect x="20" y="20" width="220" height="126" rx="10" fill="#f6d9a8" stroke-width="3"/>\n  </g>\n'
    body += '  <path d="M20,30 L240,30 L240,40 L228,40 L220,62 L212,40 L190,40 L182,66 L174,40 L150,40 L142,60 L134,40 L110,40 L102,64 L94,40 L70,40 L62,60 L54,40 L32,40 L26,58 L20,40 Z" fill="#55557a" stroke="#14131f" stroke-width="3" stroke-linejoin="round"/>\n'
    body += '  <path d="M40,104 C70,74 110,74 140,104" fill="none" stroke="#2f9e62" stroke-width="6" stroke-linecap="round"/>\n'
    body += '  <path d="M140,104 L128,100 M140,104 L138,92" stroke="#2f9e62" stroke-width="6" stroke-linecap="round"/>\n'
    body += '  <path d="M150,104 C168,40 200,40 220,104" fill="none" stroke="#9a8f7a" stroke-width="5" stroke-dasharray="10 7" stroke-linecap="round"/>\n'
    body += '  <path d="M168,56 L204,92 M204,56 L168,92" stroke="#e8553f" stroke-width="8" stroke-linecap="round"/>\n'
    body += ('  <g fill="none" stroke="#3a2212" stroke-width="5" stroke-linecap="round" stroke-linejoin="round">'
             + letters("KEEP LOW", 38, 112, 26) + '</g>\n')
    with open(os.path.join(OUT, "sign_keep_low.svg"), "w") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="260" height="240" viewBox="0 0 260 240">\n'
                  '  <!-- A signpost before the cave, 2.6 x 2.4: points overhead, a low hop under them, a high one struck out, '
                  '"KEEP LOW". Drawn by tools/forest_art.py. -->\n' + body + '</svg>\n')


def reeds():
    """Reeds and a lily pad where the path meets the pond, so the water's edge reads from afar."""
    w, h = 2.4, 3.0
    body = '  <g stroke="#2a5a12" stroke-width="5" stroke-linecap="round" fill="none">'
    for x, top, bend in ((20, 20, -8), (38, 6, 6), (56, 30, 10), (72, 14, -6), (86, 40, 8)):
        body += f'<path d="M{x},{h * PX - 30:.0f} C{x + bend},{(h * PX + top) / 2:.0f} {x - bend},{top + 30} {x + bend / 2:.0f},{top}"/>'
    body += '</g>\n'
    body += '  <g fill="#8a5a2e" stroke="#3b2412" stroke-width="3"><rect x="33" y="10" width="10" height="28" rx="5"/><rect x="67" y="18" width="10" height="26" rx="5"/></g>\n'
    body += f'  <path d="M40,{h * PX - 18:.0f} C40,{h * PX - 34:.0f} 96,{h * PX - 34:.0f} 96,{h * PX - 18:.0f} L70,{h * PX - 20:.0f} Z" fill="#4fae3a" stroke="#2a5a12" stroke-width="4" stroke-linejoin="round"/>\n'
    body += f'  <circle cx="84" cy="{h * PX - 34:.0f}" r="7" fill="#f6a6c8" stroke="#8a3a5a" stroke-width="3"/>\n'
    svg("pond_reeds.svg", w, h,
        f"Reeds, two cattails and a lily pad with its flower, {w:g} x {h:g}, standing in the pond's edge where the "
        "form changes. Drawn by tools/forest_art.py.", body)


if __name__ == "__main__":
    rock_tile()
    mouth()
    bank()
    pond_back()
    cave_back()
    hanging_thorns()
    sign_keep_low()
    reeds()
