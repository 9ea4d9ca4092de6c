#!/usr/bin/env python3
"""Writes the pictures of Dr. Locke's circus (content/sprites/circus/), the third stage.

The look is the stage select's card and the cut scenes' big top: red and cream stripes outlined
in dark plum, warm wood, gold trim, a string of lamps under a plum night. Play pieces (the ground,
the platforms, the crates, the hazards, the finish) have bold outlines; the three background
layers have none, so what can be touched stands out from what cannot. What hurts is steel and
pointed (nail boards, spiked drums, a valance of blades), never told from the rest by colour
alone.

Each level has its own light, baked into its own copy of each background layer (a tint in the
renderer costs a pass over every pixel of the view): the first level plays at dusk, the last
under a deep night with the big top's red glow. Run it after changing a picture:

    python3 tools/circus_art.py
"""
import math
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites", "circus")
INK = "#3a0f22"        # the outline of play pieces
RED, RED_DARK = "#d8283c", "#a51b2e"
CREAM, CREAM_DARK = "#fff1d6", "#ecd3a8"
WOOD, WOOD_DARK, WOOD_LIGHT = "#c98a4b", "#8a5a2b", "#e6ad6a"
GOLD, GOLD_DARK = "#ffd447", "#d49a1e"
STEEL, STEEL_DARK, STEEL_LIGHT = "#c9d2de", "#7d8899", "#f4f8fc"
PX = 20  # picture pixels per world unit of the background layers and the ground

# Each level's light: the sky from top to horizon, the far silhouettes, and a multiplier that
# dims the middle and near layers (1 = as drawn).
LEVEL_LIGHT = {
    1: dict(sky=("#3b2466", "#8a3e6e", "#e0785a"), far="#5a2a5e", dim=0.86, moon=False),
    2: dict(sky=("#32205e", "#74356a", "#c0604f"), far="#4c2353", dim=0.82, moon=False),
    3: dict(sky=("#2a1b4f", "#5e2b5c", "#a34a4a"), far="#3f1d48", dim=0.78, moon=True),
    4: dict(sky=("#1f163f", "#43224f", "#7a3446"), far="#2f1639", dim=0.72, moon=True),
    5: dict(sky=("#170f30", "#3a1640", "#8a2234"), far="#27102f", dim=0.66, moon=True),
}


def svg(w, h, body, note, vw=None, vh=None):
    vw, vh = vw or w, vh or h
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {vw} {vh}">\n'
            f'  <!-- {note} -->\n{body}</svg>\n')


def shade(colour, k):
    """`colour` with its light multiplied by k (k < 1 darkens), for a level's baked light."""
    c = colour.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v * k))) for v in (r, g, b))


# --- the three background layers (12 x 20; the ground top sits 80 px from the bottom) ----------

def sky_far(level):
    L = LEVEL_LIGHT[level]
    top, mid, low = L["sky"]
    rnd = random.Random(level * 7 + 1)
    stars = "".join(f'<circle cx="{rnd.uniform(4, 236):.0f}" cy="{rnd.uniform(4, 200):.0f}" r="{rnd.uniform(0.6, 1.4):.1f}"/>'
                    for _ in range(26 + 6 * level))
    moon = ('<circle cx="182" cy="62" r="18" fill="#fff6d8" opacity="0.95"/>'
            '<circle cx="174" cy="56" r="15" fill="%s" opacity="0.35"/>' % top) if L["moon"] else \
        '<circle cx="60" cy="268" r="34" fill="#ffd27a" opacity="0.55"/>'
    far = L["far"]
    # Far away: a Ferris wheel, the tops of tents and a row of trailers on the horizon.
    spokes = "".join(f'<path d="M170,214 L{170 + 38 * math.cos(a * math.pi / 6):.1f},'
                     f'{214 + 38 * math.sin(a * math.pi / 6):.1f}"/>' for a in range(12))
    body = f'''  <defs><linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%">
    <stop offset="0" stop-color="{top}"/><stop offset="0.55" stop-color="{mid}"/><stop offset="0.82" stop-color="{low}"/><stop offset="1" stop-color="{low}"/>
  </linearGradient></defs>
  <rect x="0" y="0" width="240" height="400" fill="url(#sky)"/>
  <g fill="#fff6d8" opacity="0.8">{stars}</g>
  {moon}
  <g fill="none" stroke="{far}" stroke-width="3">
    <circle cx="170" cy="214" r="40"/>{spokes}
  </g>
  <path d="M160,300 L170,214 L180,300 Z" fill="{far}"/>
  <g fill="{far}">
    <path d="M0,300 L18,268 L36,300 Z M30,300 L58,250 L86,300 Z M84,300 L100,276 L116,300 Z M196,300 L216,262 L236,300 Z M228,300 L240,282 L240,300 Z"/>
    <path d="M58,250 L58,240 L68,244 L58,248 Z M216,262 L216,252 L226,256 L216,260 Z"/>
    <rect x="0" y="298" width="240" height="102"/>
  </g>
'''
    return svg(240, 400, body, "DrLockesCircus far layer, 12 x 20: the night over the fairground, a Ferris wheel "
               "and tent tops on the horizon. Opaque; follows the camera.")


def tents_mid(level):
    k = LEVEL_LIGHT[level]["dim"]
    red, cream, ink = shade("#b43a4c", k), shade("#e8d2b8", k), shade("#5a2238", k)
    gold = shade("#f0c04a", k)

    def tent(x, w, h, stripes):
        base = 320
        top = base - h
        wall = top + h * 0.45
        body = [f'<path d="M{x},{base} L{x},{wall:.0f} L{x + w / 2:.0f},{top} L{x + w},{wall:.0f} L{x + w},{base} Z" fill="{cream}"/>']
        for i in range(stripes):
            if i % 2:
                continue
            a = x + w * i / stripes
            b = x + w * (i + 1) / stripes
            body.append(f'<path d="M{x + w / 2:.1f},{top} L{a:.1f},{wall:.1f} L{a:.1f},{base} L{b:.1f},{base} L{b:.1f},{wall:.1f} Z" fill="{red}"/>')
        body.append(f'<path d="M{x + w / 2 - 10:.0f},{base} C{x + w / 2 - 10:.0f},{base - 30} {x + w / 2 + 10:.0f},{base - 30} {x + w / 2 + 10:.0f},{base} Z" fill="{ink}"/>')
        body.append(f'<path d="M{x + w / 2:.0f},{top} L{x + w / 2:.0f},{top - 16} L{x + w / 2 + 12:.0f},{top - 11} L{x + w / 2:.0f},{top - 6}" fill="{gold}"/>')
        scallops = " ".join(f"Q{x + w * (j + 0.5) / 6:.1f},{wall + 7:.1f} {x + w * (j + 1) / 6:.1f},{wall:.1f}" for j in range(6))
        body.append(f'<path d="M{x},{wall:.1f} {scallops}" fill="none" stroke="{gold}" stroke-width="2.5"/>')
        return "".join(body)

    body = "  " + tent(6, 96, 118, 8) + tent(122, 60, 74, 6) + tent(190, 44, 56, 4) + "\n"
    return svg(240, 400, body, "DrLockesCircus middle layer, 12 x 20: a row of striped tents standing on the "
               "ground line (80 px from the bottom). Tiles left-right.")


def lamps_near(level):
    k = LEVEL_LIGHT[level]["dim"]
    pole, rope = shade("#4a2a3a", k), shade("#3a2030", k)
    fence_red, fence_cream = shade("#b8303f", k), shade("#f0d6b0", k)
    bulbs = ["#ffe27a", "#ff9fb0", "#9fe0ff", "#ffe27a", "#b6ffa0"]
    # A sagging string of lamps from pole to pole across the tile, a low striped barrier below.
    pts = [(x, 150 + 26 * (1 - ((x - 120) / 120) ** 2)) for x in range(0, 241, 20)]
    path = "M" + " L".join(f"{x},{y:.1f}" for x, y in pts)
    glow = "".join(f'<circle cx="{x}" cy="{y + 6:.1f}" r="7" fill="{bulbs[i % 5]}" opacity="0.28"/>' for i, (x, y) in enumerate(pts[1:-1]))
    lamps = "".join(f'<circle cx="{x}" cy="{y + 6:.1f}" r="3.4" fill="{bulbs[i % 5]}"/>' for i, (x, y) in enumerate(pts[1:-1]))
    fence = "".join(f'<rect x="{x}" y="300" width="10" height="20" fill="{fence_red if (x // 10) % 2 else fence_cream}"/>'
                    for x in range(0, 240, 10))
    body = f'''  <rect x="0" y="140" width="5" height="180" fill="{pole}"/><rect x="235" y="140" width="5" height="180" fill="{pole}"/>
  <path d="{path}" fill="none" stroke="{rope}" stroke-width="1.6"/>
  {glow}{lamps}
  {fence}<rect x="0" y="297" width="240" height="4" fill="{pole}"/>
'''
    return svg(240, 400, body, "DrLockesCircus near layer, 12 x 20: lamps strung between poles and a low striped "
               "barrier on the ground line. Tiles left-right.")


# --- the ground, the platforms, the boxes --------------------------------------------------------

def ground():
    stripes = "".join(f'<rect x="{x}" y="30" width="15" height="80" fill="{"#8e2032" if (x // 15) % 2 == 0 else "#c8a47e"}"/>'
                      for x in range(0, 120, 15))
    scallop = " ".join(f"Q{x + 7.5},{40} {x + 15},30" for x in range(0, 120, 15))
    body = f'''  <defs><linearGradient id="under" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#5a2238"/><stop offset="1" stop-color="#24101c"/></linearGradient></defs>
  <rect x="0" y="100" width="120" height="420" fill="url(#under)"/>
  {stripes}
  <path d="M0,30 {scallop} L120,26 L0,26 Z" fill="{GOLD}" stroke="{INK}" stroke-width="2"/>
  <rect x="0" y="108" width="120" height="6" fill="#24101c"/>
  <rect x="-2" y="2" width="124" height="24" fill="{WOOD}" stroke="{INK}" stroke-width="4"/>
  <path d="M0,10 L120,10 M0,18 L120,18" stroke="{WOOD_DARK}" stroke-width="1.5"/>
  <path d="M30,2 L30,10 M78,10 L78,18 M12,18 L12,26 M100,18 L100,26 M56,2 L56,10" stroke="{WOOD_DARK}" stroke-width="2"/>
  <path d="M4,5 L50,5 M64,5 L112,5" stroke="{WOOD_LIGHT}" stroke-width="2" stroke-linecap="round"/>
'''
    return svg(120, 520, body, "Circus ground, 6 x 26: the boards of a stage with a bold rim, a gold scalloped trim "
               "over a red and cream striped skirt, the dark under the stage. Tiles left-right.")


def platform():
    boards = "".join(f'<path d="M{x},14 L{x},40" stroke="{WOOD_DARK}" stroke-width="2.5"/>' for x in range(70, 390, 66))
    trim = "".join(f'<rect x="{x}" y="40" width="16" height="8" fill="{RED if (x // 16) % 2 == 0 else CREAM}"/>' for x in range(8, 392, 16))
    body = f'''  <g stroke="{INK}" stroke-linejoin="round">
    <path d="M40,46 L60,58 M360,46 L340,58" stroke="{WOOD_DARK}" stroke-width="6" stroke-linecap="round"/>
    <g stroke="none">{trim}</g>
    <rect x="6" y="38" width="388" height="12" rx="4" fill="none" stroke-width="3"/>
    <rect x="4" y="8" width="392" height="32" rx="8" fill="{WOOD}" stroke-width="4"/>
    {boards}
    <path d="M16,16 L120,16 M150,16 L300,16" stroke="{WOOD_LIGHT}" stroke-width="3" stroke-linecap="round"/>
    <circle cx="22" cy="28" r="4" fill="{GOLD}" stroke-width="2"/><circle cx="378" cy="28" r="4" fill="{GOLD}" stroke-width="2"/>
  </g>
'''
    return svg(400, 60, body, "A circus platform, 4 x 0.6: a wooden board with a red and cream trim under it. "
               "Stand on it from above, jump up through it from below.")


def crate():
    star = "M50,26 L56,43 L74,43 L60,54 L65,72 L50,61 L35,72 L40,54 L26,43 L44,43 Z"
    body = f'''  <defs><linearGradient id="wood" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="{WOOD_LIGHT}"/><stop offset="1" stop-color="{WOOD}"/></linearGradient></defs>
  <g stroke="{INK}" stroke-width="4" stroke-linejoin="round">
    <rect x="3" y="3" width="94" height="94" rx="6" fill="url(#wood)"/>
    <path d="M3,24 L97,24 M3,76 L97,76" stroke="{WOOD_DARK}" stroke-width="3"/>
    <circle cx="50" cy="50" r="27" fill="{RED}" stroke-width="3.5"/>
    <path d="{star}" fill="{GOLD}" stroke-width="2.5"/>
    <path d="M3,3 L18,3 L3,18 Z M97,3 L82,3 L97,18 Z M3,97 L18,97 L3,82 Z M97,97 L82,97 L97,82 Z" fill="#6a6a7a" stroke-width="2"/>
  </g>
'''
    return svg(100, 100, body, "A circus crate, 1.2 x 1.2: a wooden box with iron corners and a gold star on a red "
               "disc. Running into its side costs a heart; it can be stood on.")


# --- hazards -------------------------------------------------------------------------------------

def spikes(x0, x1, base, height, n, lean=0.0):
    w = (x1 - x0) / n
    out = []
    for i in range(n):
        a = x0 + i * w
        out.append(f'<path d="M{a:.1f},{base} L{a + w / 2 + lean:.1f},{base - height} L{a + w:.1f},{base} Z" fill="{STEEL}"/>'
                   f'<path d="M{a + w / 2 + lean:.1f},{base - height} L{a + w:.1f},{base} L{a + w * 0.62:.1f},{base} Z" '
                   f'fill="{STEEL_DARK}" stroke="none"/>')
    return "".join(out)


def nail_board():
    body = f'''  <g stroke="#1d1230" stroke-width="3.5" stroke-linejoin="round">
    {spikes(18, 142, 72, 46, 6)}
    <rect x="6" y="70" width="148" height="26" rx="6" fill="{WOOD}"/>
    <path d="M14,80 L146,80" stroke="{WOOD_DARK}" stroke-width="2"/>
    <circle cx="20" cy="88" r="3" fill="{GOLD}" stroke-width="1.5"/><circle cx="140" cy="88" r="3" fill="{GOLD}" stroke-width="1.5"/>
  </g>
'''
    return svg(160, 100, body, "A fakir's nail board, 1.6 x 1: a low plank bristling with steel points. Costs a heart.")


def spike_drum():
    body = f'''  <g stroke="#1d1230" stroke-width="5" stroke-linejoin="round">
    {spikes(14, 146, 62, 58, 5)}
    <path d="M14,62 L146,62 L138,176 L22,176 Z" fill="{RED}"/>
    <path d="M36,62 L44,176 M80,62 L80,176 M124,62 L116,176" stroke="{CREAM}" stroke-width="10"/>
    <path d="M14,62 L146,62 L138,176 L22,176 Z" fill="none"/>
    <rect x="8" y="56" width="144" height="16" rx="6" fill="{GOLD}"/>
    <rect x="16" y="164" width="128" height="14" rx="6" fill="{GOLD}"/>
  </g>
'''
    return svg(160, 180, body, "A spiked drum, 1.6 x 1.8: a circus pedestal crowned with steel spikes. Deadly to run into.")


def blade_valance():
    drape = " ".join(f"Q{x + 20},{64} {x + 40},48" for x in range(0, 240, 40))
    stripes = "".join(f'<rect x="{x}" y="0" width="20" height="50" fill="{RED if (x // 20) % 2 == 0 else CREAM}"/>' for x in range(0, 240, 20))
    blades = []
    for i, x in enumerate(range(20, 240, 40)):
        h = 150 if i % 2 else 122
        blades.append(f'<path d="M{x - 12},56 L{x + 12},56 L{x + 3},{h - 8} L{x},{h} L{x - 3},{h - 8} Z" fill="{STEEL}"/>'
                      f'<path d="M{x},58 L{x + 11},58 L{x + 2},{h - 8} L{x},{h} Z" fill="{STEEL_DARK}" stroke="none"/>'
                      f'<path d="M{x - 5},60 L{x - 2},{h - 20}" stroke="{STEEL_LIGHT}" stroke-width="2"/>')
    body = f'''  <g stroke="#1d1230" stroke-width="4.5" stroke-linejoin="round">
    {"".join(blades)}
    <g stroke="none">{stripes}</g>
    <path d="M0,48 {drape} Z" fill="{RED_DARK}"/>
    <path d="M0,48 {drape}" fill="none" stroke="{GOLD}" stroke-width="5"/>
    <path d="M0,2 L240,2" stroke-width="4"/>
  </g>
'''
    return svg(240, 160, body, "A valance of blades, 6 x 4: striped tent cloth flush with the top edge, steel blades "
               "hanging below. Deadly to run into.")


def valance_ropes():
    # Two ropes, their twists drawn as short slants, from the valance's top corners up out of view.
    twists = "".join(f'<path d="M{x - 5},{y} L{x + 5},{y + 10}" stroke="{WOOD_DARK}" stroke-width="3"/>'
                     for x in (18, 222) for y in range(6, 800, 22))
    body = f'''  <g stroke="#1d1230" stroke-width="3" stroke-linejoin="round">
    <rect x="12" y="0" width="12" height="800" fill="{WOOD_LIGHT}"/>
    <rect x="216" y="0" width="12" height="800" fill="{WOOD_LIGHT}"/>
    <g stroke-linecap="round">{twists}</g>
  </g>
'''
    return svg(240, 800, body, "The ropes a valance hangs from, 6 x 20, decoration behind it: two ropes at its "
               "corners reaching up off the top edge.")


# --- the finish, the tank, decorations -------------------------------------------------------------

def finish_flag():
    body = f'''  <g stroke="{INK}" stroke-width="6" stroke-linejoin="round">
    <rect x="40" y="40" width="16" height="556" rx="6" fill="{CREAM}"/>
    <path d="M40,120 L56,104 M40,220 L56,204 M40,320 L56,304 M40,420 L56,404 M40,520 L56,504" stroke="{RED}" stroke-width="8"/>
    <path d="M56,66 C100,52 140,82 190,66 L190,206 C140,222 100,192 56,206 Z" fill="{CREAM}"/>
    <g fill="{RED}" stroke="none">
      <path d="M56,66 C70,62 80,62 90,63 L90,197 C80,196 70,202 56,206 Z"/>
      <path d="M124,68 C134,71 146,74 158,73 L158,211 C146,212 134,209 124,204 Z"/>
    </g>
    <path d="M56,66 C100,52 140,82 190,66 L190,206 C140,222 100,192 56,206 Z" fill="none"/>
    <path d="M48,4 L58,28 L84,30 L64,46 L70,72 L48,58 L26,72 L32,46 L12,30 L38,28 Z" fill="{GOLD}"/>
    <rect x="20" y="570" width="56" height="26" rx="8" fill="{WOOD_DARK}"/>
  </g>
'''
    return svg(200, 600, body, "The circus finish, 2 x 6: a striped pole with a red and cream banner and a gold "
               "star on top; its foot on the ground line.")


def big_top_door():
    body = f'''  <defs><radialGradient id="glow" cx="50%" cy="50%" r="50%"><stop offset="0" stop-color="#fff2b0" stop-opacity="0.95"/><stop offset="1" stop-color="#fff2b0" stop-opacity="0"/></radialGradient></defs>
  <g stroke="{INK}" stroke-width="6" stroke-linejoin="round">
    <path d="M10,596 L10,250 L200,20 L390,250 L390,596 Z" fill="{CREAM}"/>
    <g stroke="none" fill="{RED}">
      <path d="M200,20 L10,250 L10,596 L60,596 L60,250 Z"/><path d="M200,20 L110,250 L110,596 L160,596 L160,250 Z"/>
      <path d="M200,20 L240,250 L240,596 L290,596 L290,250 Z"/><path d="M200,20 L340,250 L340,596 L390,596 L390,250 Z"/>
    </g>
    <path d="M10,596 L10,250 L200,20 L390,250 L390,596 Z" fill="none"/>
    <path d="M10,250 {" ".join(f"Q{10 + 380 * (j + 0.5) / 8:.0f},272 {10 + 380 * (j + 1) / 8:.0f},250" for j in range(8))}" fill="{GOLD}"/>
    <path d="M120,596 L120,420 C120,330 280,330 280,420 L280,596 Z" fill="#2a1030"/>
    <circle cx="200" cy="500" r="80" fill="url(#glow)" stroke="none"/>
    <path d="M160,540 L240,540 L240,500 L160,500 Z" fill="{WOOD_LIGHT}" stroke-width="4"/>
    <path d="M156,500 L244,500 L236,478 L164,478 Z" fill="{RED}" stroke-width="4"/>
    <circle cx="200" cy="520" r="7" fill="{GOLD}" stroke-width="3"/>
    <path d="M200,20 L200,0 L226,8 L200,16" fill="{GOLD}" stroke-width="4"/>
  </g>
'''
    return svg(400, 600, body, "The big red tent's door, 4 x 6, the last level's finish: the music box glows "
               "inside. Its foot on the ground line.")


def tank_wall():
    rivets = "".join(f'<circle cx="30" cy="{y}" r="4" fill="{GOLD}" stroke-width="2"/>' for y in range(40, 880, 60))
    body = f'''  <g stroke="{INK}" stroke-width="5" stroke-linejoin="round">
    <rect x="6" y="6" width="48" height="888" rx="8" fill="{RED}"/>
    <path d="M6,60 L54,60 M6,200 L54,200 M6,340 L54,340 M6,480 L54,480 M6,620 L54,620 M6,760 L54,760" stroke="{CREAM}" stroke-width="12"/>
    <rect x="6" y="6" width="48" height="888" rx="8" fill="none"/>
    <rect x="0" y="0" width="60" height="22" rx="6" fill="{GOLD}"/>
    {rivets}
  </g>
'''
    return svg(60, 900, body, "A side of the show tank, 1.2 x 18: a riveted red and cream post with a gold cap at the "
               "water's edge.")


def pit():
    body = f'''  <defs><linearGradient id="dark" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#3a1428"/><stop offset="1" stop-color="#12060e"/></linearGradient></defs>
  <rect x="0" y="0" width="100" height="144" fill="url(#dark)"/>
  <path d="M0,0 L0,144 M100,0 L100,144" stroke="{INK}" stroke-width="4"/>
'''
    return svg(100, 144, body, "The dark inside of a pit in the stage, stretched to its width, 7.2 high: spiked "
               "drums wait at its bottom.")


def tank_water(deep):
    top, bottom = ("#3aa6c8", "#1f6f9e") if not deep else ("#1f6f9e", "#123e6a")
    bubbles = "" if deep else "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="none" stroke="#bfefff" stroke-width="1.5" opacity="0.6"/>'
                                      for x, y, r in ((20, 60, 4), (28, 40, 2.5), (88, 120, 3.5), (94, 100, 2), (60, 170, 3)))
    body = f'''  <defs><linearGradient id="w" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>
  <rect x="0" y="0" width="120" height="200" fill="url(#w)"/>
  {"" if deep else '<path d="M0,8 L120,8" stroke="#bfefff" stroke-width="3" opacity="0.5"/>'}
  <path d="M10,0 L40,200 M70,0 L100,200" stroke="#ffffff" stroke-width="8" opacity="0.07"/>
  {bubbles}
'''
    what = "the deep water of the show tank" if deep else "the show tank's water under its surface, lit from above"
    return svg(120, 200, body, f"{what[0].upper() + what[1:]}, 6 x 10. Tiles left-right.")


def lamp_post():
    body = f'''  <defs><radialGradient id="glow" cx="50%" cy="50%" r="50%"><stop offset="0" stop-color="#fff2b0" stop-opacity="0.85"/><stop offset="1" stop-color="#fff2b0" stop-opacity="0"/></radialGradient></defs>
  <circle cx="40" cy="46" r="40" fill="url(#glow)"/>
  <g stroke="{INK}" stroke-width="4" stroke-linejoin="round">
    <rect x="34" y="70" width="12" height="320" fill="#4a2a3a"/>
    <path d="M22,394 L58,394 L52,376 L28,376 Z" fill="#4a2a3a"/>
    <path d="M24,70 L56,70 L50,60 L30,60 Z" fill="{GOLD}"/>
    <circle cx="40" cy="44" r="16" fill="#fff2b0"/>
    <path d="M26,30 L54,30 L46,20 L34,20 Z" fill="{GOLD}"/>
  </g>
'''
    return svg(80, 400, body, "A lamp post, 1 x 5, decoration: a glowing lamp on a dark pole, its foot on the bottom edge.")


def balloons():
    body = f'''  <g stroke="{INK}" stroke-width="3" stroke-linejoin="round">
    <path d="M40,200 C36,160 24,120 22,70 M40,200 C42,150 50,110 58,56 M40,200 C40,160 38,130 40,96" fill="none" stroke-width="1.5"/>
    <ellipse cx="22" cy="50" rx="17" ry="21" fill="{RED}"/><ellipse cx="58" cy="36" rx="17" ry="21" fill="{GOLD}"/>
    <ellipse cx="40" cy="78" rx="16" ry="20" fill="#5fb8e8"/>
    <path d="M14,42 C14,36 18,32 22,32 M50,28 C50,22 54,18 58,18 M32,70 C32,64 36,60 40,60" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>
  </g>
'''
    return svg(80, 200, body, "A bunch of balloons, 1.2 x 3, decoration: tied to the ground at the bottom middle.")


def sign_jump():
    body = f'''  <g stroke="{INK}" stroke-width="5" stroke-linejoin="round">
    <rect x="72" y="110" width="16" height="88" fill="{WOOD_DARK}"/>
    <rect x="8" y="8" width="144" height="110" rx="14" fill="{CREAM}"/>
    <rect x="8" y="8" width="144" height="22" rx="10" fill="{RED}"/>
    <path d="M80,40 L108,70 L92,70 L92,100 L68,100 L68,70 L52,70 Z" fill="{GOLD}"/>
  </g>
'''
    return svg(160, 200, body, "A sign, 1.6 x 2, decoration: a cream board with an arrow up, tap to jump; "
               "its post on the bottom edge.")


def sign_double():
    body = f'''  <g stroke="{INK}" stroke-width="5" stroke-linejoin="round">
    <rect x="72" y="110" width="16" height="88" fill="{WOOD_DARK}"/>
    <rect x="8" y="8" width="144" height="110" rx="14" fill="{CREAM}"/>
    <rect x="8" y="8" width="144" height="22" rx="10" fill="{RED}"/>
    <path d="M52,40 L74,64 L62,64 L62,102 L42,102 L42,64 L30,64 Z" fill="{GOLD}"/>
    <path d="M108,40 L130,64 L118,64 L118,102 L98,102 L98,64 L86,64 Z" fill="{GOLD}"/>
  </g>
'''
    return svg(160, 200, body, "A sign, 1.6 x 2, decoration: a cream board with two arrows up, tap twice to "
               "jump again in the air; its post on the bottom edge.")


def carnie_strongman():
    body = f'''  <g stroke="#1d1230" stroke-width="4" stroke-linejoin="round" stroke-linecap="round">
    <path d="M38,100 L30,118 M62,100 L70,118" fill="none" stroke-width="13"/>
    <path d="M38,100 L30,118 M62,100 L70,118" fill="none" stroke="#2a2a4a" stroke-width="7"/>
    <path d="M10,127 C8,116 24,112 34,116 C38,118 38,127 34,127 Z M58,127 C56,116 72,112 82,118 C86,122 84,127 80,127 Z" fill="#1d1230"/>
    <path d="M22,58 C22,48 78,48 78,58 L72,104 L28,104 Z" fill="#f2c9a0"/>
    <path d="M28,72 L72,72 L70,104 L30,104 Z" fill="#2a2a4a"/>
    <path d="M30,72 L50,104 M50,72 L70,104" stroke="{GOLD}" stroke-width="3"/>
    <path d="M32,56 L32,74 M68,56 L68,74" stroke="#2a2a4a" stroke-width="6"/>
    <path d="M22,60 L4,50 M78,60 L94,70" fill="none" stroke-width="14"/>
    <path d="M22,60 L4,50 M78,60 L94,70" fill="none" stroke="#f2c9a0" stroke-width="8"/>
    <rect x="-2" y="34" width="12" height="26" rx="3" fill="#1d1230"/>
    <circle cx="50" cy="32" r="18" fill="#fbe3c8"/>
    <path d="M32,30 C40,12 62,12 68,26" fill="#1d1230"/>
    <path d="M30,38 C36,46 44,44 48,40 C52,44 60,44 64,38" fill="none" stroke-width="5"/>
    <circle cx="40" cy="30" r="3" fill="#1d1230"/>
    <circle cx="31" cy="36" r="5" fill="{RED}"/>
  </g>
'''
    return svg(100, 130, body, "A strongman carnie, running left: bald, a curled moustache, a leopard-spotted "
               "leotard and a dumbbell. The fast runners of the later levels.")


def main():
    os.makedirs(OUT, exist_ok=True)
    pieces = {
        "ground.svg": ground(), "platform.svg": platform(), "crate.svg": crate(),
        "nail_board.svg": nail_board(), "spike_drum.svg": spike_drum(), "blade_valance.svg": blade_valance(),
        "valance_ropes.svg": valance_ropes(),
        "finish_flag.svg": finish_flag(), "big_top_door.svg": big_top_door(), "tank_wall.svg": tank_wall(),
        "lamp_post.svg": lamp_post(), "balloons.svg": balloons(), "sign_jump.svg": sign_jump(),
        "sign_double.svg": sign_double(),
        "carnie_strongman.svg": carnie_strongman(), "pit.svg": pit(),
        "tank_water.svg": tank_water(False), "tank_deep.svg": tank_water(True),
    }
    for level in LEVEL_LIGHT:
        pieces[f"sky_far_level{level}.svg"] = sky_far(level)
        pieces[f"tents_mid_level{level}.svg"] = tents_mid(level)
        pieces[f"lamps_near_level{level}.svg"] = lamps_near(level)
    for name, text in pieces.items():
        with open(os.path.join(OUT, name), "w") as out:
            out.write(text)
    print("wrote", len(pieces), "pictures to", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
