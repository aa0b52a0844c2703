#!/usr/bin/env python3
"""Draws the interface art: writes content/art/ui/**.svg from the shapes below.

The interface pictures share a handful of shapes (the raised button, the paper panel, the
flower's petals, the lettering), so they are drawn here rather than by hand: change a shape
once and every picture that uses it follows. Help pictures are small boards composed from
the board's own drawings in content/art/drawings, so they always look like the game.

Colours are palette names ({{ui_green}}) filled in from palettes/common.palette when the game
draws a picture; the desktop icon is the one drawing with plain colours, because desktops
read it as it is.

Usage: content/art/tools/draw_ui.py     (rewrites content/art/ui; needs only Python 3)
"""

import math
import re
import shutil
from pathlib import Path

ART = Path(__file__).resolve().parent.parent
OUT = ART / "ui"

written = []


def c(name):
    """A colour: a palette name becomes its placeholder, a #hex colour stays as it is."""
    plain = name.startswith("#") or name.startswith("url(") or name == "none"
    return name if plain else "{{" + name + "}}"


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".") if isinstance(v, float) else str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if k in ("fill", "stroke", "stop-color"):
            v = c(v)
        out.append(f'{k}="{fmt(v)}"')
    return " ".join(out)


def rect(x, y, w, h, r=0, **kw):
    return f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(r)}" {attrs(**kw)}/>'


def circle(x, y, r, **kw):
    return f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" {attrs(**kw)}/>'


def ellipse(x, y, rx, ry, **kw):
    return f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(rx)}" ry="{fmt(ry)}" {attrs(**kw)}/>'


def path(d, **kw):
    return f'<path d="{d}" {attrs(**kw)}/>'


def group(body, transform=None, **kw):
    t = f' transform="{transform}"' if transform else ""
    a = (" " + attrs(**kw)) if kw else ""
    return f"<g{t}{a}>{body}</g>"


def place(body, x, y, s=1.0, rot=0):
    """Draws `body` (made in its own coordinates) moved to (x, y), scaled by s, turned rot degrees."""
    t = f"translate({fmt(float(x))} {fmt(float(y))})"
    if rot:
        t += f" rotate({fmt(float(rot))})"
    if s != 1:
        t += f" scale({fmt(float(s))})"
    return group(body, t)


def shadow(x, y, rx, ry, opacity=0.22):
    return ellipse(x, y, rx, ry, fill="#000000", fill_opacity=opacity)


def write(key, w, h, body, comment, view=None, frame=None, slice=None, root=None):
    """Writes <root>/<key>.svg (root: ui/ unless told): a w x h picture, in reference pixels of
    the 1080 x 1920 screen. slice: the borders (left, top, right, bottom) that keep their size
    when the picture is stretched to another shape."""
    view = view or f"0 0 {w} {h}"
    extra = f' data-frame="{frame}"' if frame else ""
    if slice:
        extra += ' data-slice="' + " ".join(fmt(float(v)) for v in slice) + '"'
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" '
            f'viewBox="{view}"{extra}>\n  <!-- {comment} -->\n  {body}\n</svg>\n')
    file = (root or OUT) / f"{key}.svg"
    file.parent.mkdir(parents=True, exist_ok=True)
    file.write_text(text)
    if root is None:
        written.append((key, w, h, comment))
    else:
        others.append((f"{root.relative_to(ART)}/{key}", w, h, comment))


others = []


# ---------------------------------------------------------------------------------------------
# Board drawings, reused inside interface pictures
# ---------------------------------------------------------------------------------------------

_board_cache = {}


def board_piece(name):
    """The inner drawing of drawings/<name>.svg, in its square's 0..100 coordinates."""
    if name not in _board_cache:
        text = (ART / "drawings" / f"{name}.svg").read_text()
        inner = text[text.index(">", text.index("<svg")) + 1: text.rindex("</svg>")]
        inner = re.sub(r"<!--.*?-->", "", inner, flags=re.S)
        if "id=" in inner:
            raise SystemExit(f"drawings/{name}.svg has ids; a composed picture cannot hold two")
        _board_cache[name] = " ".join(inner.split())
    return _board_cache[name]


# ---------------------------------------------------------------------------------------------
# Shared shapes
# ---------------------------------------------------------------------------------------------

def raised(x, y, w, h, r, face, dark, light, lip=None, shine=True):
    """The raised look of every button and card: a darker lip below a face with a soft top light."""
    lip = lip if lip is not None else max(6, round(h * 0.08))
    out = [rect(x, y + lip * 0.9, w, h - lip * 0.9, r, fill="#000000", fill_opacity=0.18),
           rect(x, y, w, h - lip * 0.4, r, fill=dark),
           rect(x, y, w, h - lip * 1.4, r, fill=face)]
    if shine:
        inset = min(r * 0.45, w * 0.08)
        hh = (h - lip * 1.4) * 0.42
        out.append(rect(x + inset, y + lip * 0.5, w - 2 * inset, hh, min(r, hh / 2),
                        fill=light, fill_opacity=0.55))
    return "".join(out)


def family(name):
    return f"ui_{name}", f"ui_{name}_dark", f"ui_{name}_light"


def pill(w, h, name, lip=None):
    f, d, l = family(name)
    return raised(0, 0, w, h, h * 0.42, f, d, l, lip)


# ---------------------------------------------------------------------------------------------
# Lettering: glyphs as strokes in a 100-high box, drawn with a dark edge under a light face
# ---------------------------------------------------------------------------------------------

GLYPHS = {
    "T": (60, "M6 12 H54 M30 12 V90"),
    "O": (64, "M32 10 C60 10 60 90 32 90 C4 90 4 10 32 10 Z"),
    "L": (52, "M12 10 V90 H48"),
    "G": (64, "M56 26 C48 6 8 4 8 50 C8 96 56 96 56 62 V56 H36"),
    "R": (60, "M12 90 V10 H32 C58 10 58 52 32 52 H12 M32 52 L54 90"),
    "V": (62, "M6 10 L31 90 L56 10"),
    "E": (54, "M50 10 H12 V90 H50 M12 50 H42"),
    "0": (56, "M28 10 C52 10 52 90 28 90 C4 90 4 10 28 10 Z"),
    "1": (40, "M10 26 L28 10 V90"),
    "2": (56, "M9 30 C9 4 49 4 49 30 C49 54 12 64 9 90 H50"),
    "4": (58, "M40 90 V10 L6 64 H54"),
    "5": (56, "M48 10 H14 L11 46 C22 38 50 36 50 64 C50 94 12 96 6 80"),
    "7": (54, "M8 10 H48 L22 90"),
    "?": (50, "M8 30 C8 2 44 2 44 28 C44 46 26 48 26 64 M26 88 V89"),
    "!": (24, "M12 10 V62 M12 88 V89"),
    "i": (24, "M12 12 V13 M12 40 V90"),
    "x": (50, "M10 38 L40 88 M40 38 L10 88"),
}


def lettering(text, height, face, edge, weight=17, spacing=6, drop=0.0):
    """Strokes of `text`, `height` tall, starting at x 0 on a baseline at y `height`.
    Returns (svg, width)."""
    s = height / 100
    x = 0.0
    parts = []
    for ch in text:
        if ch == " ":
            x += 30 * s
            continue
        w, d = GLYPHS[ch]
        parts.append((x, d))
        x += (w + spacing) * s
    width = x - spacing * s
    out = []
    for layer, colour, sw, dy in (("edge", edge, weight + 10, drop), ("face", face, weight, 0)):
        for gx, d in parts:
            out.append(place(path(d, fill="none", stroke=colour, stroke_width=sw,
                                  stroke_linecap="round", stroke_linejoin="round"),
                             gx, dy * s, s))
    return "".join(out), width


# ---------------------------------------------------------------------------------------------
# Icons: each draws in a 100 x 100 box
# ---------------------------------------------------------------------------------------------

def icon_house(roof):
    return place(board_piece(f"house_{roof}"), 6, 12, 0.88)


def icon_water():
    return place(board_piece("water"), 8, 8, 0.84)


def icon_key():
    return place(board_piece("key"), -16, -14, 1.32)


def icon_lock():
    return (shadow(50, 92, 30, 5) +
            path("M30 46 V34 C30 8 70 8 70 34 V46", fill="none", stroke="ui_slate_dark",
                 stroke_width=13, stroke_linecap="round") +
            path("M30 46 V34 C30 8 70 8 70 34 V46", fill="none", stroke="ui_slate",
                 stroke_width=7, stroke_linecap="round") +
            rect(18, 42, 64, 48, 12, fill="key_dark") + rect(18, 40, 64, 44, 12, fill="key_gold") +
            rect(24, 44, 52, 12, 6, fill="key_light", fill_opacity=0.6) +
            circle(50, 62, 7, fill="key_dark") + rect(46.5, 62, 7, 15, 3, fill="key_dark"))


def icon_check():
    return (circle(50, 53, 44, fill="ui_green_dark") + circle(50, 49, 44, fill="ui_green") +
            path("M29 50 L44 65 L72 35", fill="none", stroke="ui_green_dark", stroke_width=15,
                 stroke_linecap="round", stroke_linejoin="round", transform="translate(0 4)") +
            path("M29 50 L44 65 L72 35", fill="none", stroke="ui_white", stroke_width=12,
                 stroke_linecap="round", stroke_linejoin="round"))


def icon_check_white():
    tick = "M22 52 L42 72 L80 32"
    return (path(tick, fill="none", stroke="ui_green_dark", stroke_width=18, stroke_linecap="round",
                 stroke_linejoin="round", transform="translate(0 5)") +
            path(tick, fill="none", stroke="ui_white", stroke_width=15, stroke_linecap="round",
                 stroke_linejoin="round"))


def flower_shape(cx, cy, r, petal, heart, n=5):
    out = []
    for k in range(n):
        a = -math.pi / 2 + 2 * math.pi * k / n
        out.append(circle(cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, r * 0.45,
                          fill=petal))
    out.append(circle(cx, cy, r * 0.38, fill=heart))
    return "".join(out)


def icon_coin():
    return (shadow(50, 93, 32, 5) + circle(50, 52, 42, fill="key_dark") +
            circle(50, 48, 42, fill="key_gold") + circle(50, 48, 32, fill="ui_gold_deep") +
            circle(50, 46, 31, fill="key_gold") +
            flower_shape(50, 46, 24, "key_light", "ui_gold_deep") +
            ellipse(33, 28, 9, 5, fill="#ffffff", fill_opacity=0.55, transform="rotate(-30 33 28)"))


def golden_flower():
    return (flower_shape(50, 52, 46, "key_dark", "key_dark") +
            flower_shape(50, 48, 44, "key_gold", "ui_gold_deep") +
            circle(50, 48, 10, fill="key_light") +
            ellipse(36, 24, 7, 4, fill="#ffffff", fill_opacity=0.6, transform="rotate(-30 36 24)"))


def arrow_shape(fill):
    return path("M14 40 H50 V18 L88 50 L50 82 V60 H14 Z", fill=fill, stroke=fill,
                stroke_width=8, stroke_linejoin="round")


def icon_arrow(direction):
    rot = {"right": 0, "down": 90, "left": 180, "up": 270}[direction]
    body = (place(arrow_shape("ui_green_dark"), 0, 5) + arrow_shape("ui_green") +
            path("M20 44 H54 V30", fill="none", stroke="ui_green_light", stroke_width=5,
                 stroke_linecap="round", stroke_opacity=0.7))
    return group(body, f"rotate({rot} 50 50)")


def gear(fill, teeth=8):
    out = [circle(50, 50, 30, fill=fill)]
    for k in range(teeth):
        out.append(rect(42, 6, 16, 22, 4, fill=fill, transform=f"rotate({k * 360 / teeth} 50 50)"))
    return "".join(out)


def icon_settings():
    return (place(gear("ui_slate_dark"), 0, 5) + gear("ui_slate") +
            circle(50, 50, 13, fill="ui_paper") + circle(50, 50, 13, fill="none",
                                                        stroke="ui_slate_dark", stroke_width=4))


def icon_store():
    bag = lambda f: path("M16 36 H84 L78 90 H22 Z", fill=f, stroke=f, stroke_width=6,
                         stroke_linejoin="round")
    return (shadow(50, 94, 34, 5) +
            path("M34 40 V30 C34 10 66 10 66 30 V40", fill="none", stroke="ui_orange_dark",
                 stroke_width=8, stroke_linecap="round") +
            place(bag("ui_orange_dark"), 0, 4) + bag("ui_orange") +
            rect(20, 38, 60, 8, 4, fill="ui_orange_light", fill_opacity=0.6) +
            place(icon_coin(), 33, 48, 0.34))


def icon_themes():
    board = ("M50 10 C78 10 94 30 92 52 C90 70 74 70 68 66 C60 62 54 70 58 78 C62 88 54 92 46 92"
             " C22 92 8 74 8 52 C8 28 26 10 50 10 Z")
    return (place(path(board, fill="ui_paper_edge"), 0, 5) + path(board, fill="ui_paper") +
            circle(32, 34, 9, fill="roof_red") + circle(54, 26, 9, fill="key_gold") +
            circle(74, 38, 9, fill="roof_green") + circle(26, 58, 9, fill="grass") +
            circle(44, 76, 7, fill="ui_violet"))


def icon_profile():
    person = lambda f: circle(50, 32, 20, fill=f) + path(
        "M14 90 C14 62 30 54 50 54 C70 54 86 62 86 90 Z", fill=f)
    return (place(person("ui_blue_dark"), 0, 5) + person("ui_blue") +
            circle(43, 25, 6, fill="ui_blue_light", fill_opacity=0.7))


def speaker(f):
    return path("M12 38 H30 L54 18 V82 L30 62 H12 Z", fill=f, stroke=f, stroke_width=6,
                stroke_linejoin="round")


def icon_sound(on):
    out = place(speaker("ui_slate_dark"), 0, 5) + speaker("ui_slate")
    if on:
        for r in (16, 30):
            arc = (f"M66 {50 - r * 0.8} C{66 + r * 0.7} {50 - r * 0.6} {66 + r * 0.7} {50 + r * 0.6}"
                   f" 66 {50 + r * 0.8}")
            out += path(arc, fill="none", stroke="ui_blue", stroke_width=8, stroke_linecap="round")
    else:
        out += (path("M64 34 L90 66 M90 34 L64 66", fill="none", stroke="ui_red_dark",
                     stroke_width=13, stroke_linecap="round") +
                path("M64 34 L90 66 M90 34 L64 66", fill="none", stroke="ui_red", stroke_width=8,
                     stroke_linecap="round"))
    return out


def disc_glyph(fam, glyph, size=56):
    f, d, l = family(fam)
    g, w = lettering(glyph, size, "ui_white", d, weight=15, spacing=0, drop=0)
    return (circle(50, 54, 44, fill=d) + circle(50, 50, 44, fill=f) +
            ellipse(50, 26, 30, 14, fill=l, fill_opacity=0.5) +
            place(g, 50 - w / 2, 50 - size / 2 - 2))


def icon_hint():
    rays = "".join(rect(47, 0, 6, 12, 3, fill="key_gold", transform=f"rotate({a} 50 42)")
                   for a in (-70, -35, 0, 35, 70))
    bulb = lambda f: path("M50 14 C72 14 82 32 76 48 C72 58 64 62 63 72 H37 C36 62 28 58 24 48"
                          " C18 32 28 14 50 14 Z", fill=f)
    return (rays + place(bulb("key_dark"), 0, 4) + bulb("key_gold") +
            ellipse(40, 32, 8, 11, fill="key_light", fill_opacity=0.8) +
            rect(36, 72, 28, 8, 3, fill="ui_slate") + rect(38, 81, 24, 7, 3, fill="ui_slate_dark") +
            rect(43, 88, 14, 6, 3, fill="ui_slate"))


def icon_back():
    shape = lambda f: (path("M40 18 L10 46 L40 74 Z", fill=f, stroke=f, stroke_width=6,
                            stroke_linejoin="round") +
                       path("M34 46 H62 C80 46 88 58 88 70 C88 80 82 86 72 86", fill="none",
                            stroke=f, stroke_width=14, stroke_linecap="round"))
    return place(shape("ui_orange_dark"), 0, 5) + shape("ui_orange")


def icon_close():
    return (circle(50, 54, 42, fill="ui_red_dark") + circle(50, 50, 42, fill="ui_red") +
            path("M34 34 L66 66 M66 34 L34 66", fill="none", stroke="ui_white", stroke_width=12,
                 stroke_linecap="round"))


def icon_question():
    g, w = lettering("?", 78, "ui_white", "ui_violet_dark", weight=17, spacing=0, drop=6)
    return place(g, 50 - w / 2, 8)


def icon_advert():
    tv = lambda f: rect(8, 18, 84, 64, 16, fill=f)
    return (place(tv("ui_violet_dark"), 0, 5) + tv("ui_violet") +
            rect(16, 24, 68, 20, 10, fill="ui_violet_light", fill_opacity=0.45) +
            path("M42 34 L66 50 L42 66 Z", fill="ui_white", stroke="ui_white", stroke_width=6,
                 stroke_linejoin="round"))


def icon_no_internet():
    out = ""
    for r in (12, 26, 40):
        out += path(f"M{50 - r} {70 - r * 0.2} C{50 - r * 0.6} {70 - r * 1.1} {50 + r * 0.6} {70 - r * 1.1}"
                    f" {50 + r} {70 - r * 0.2}", fill="none", stroke="ui_grey_dark",
                    stroke_width=8, stroke_linecap="round")
    out += circle(50, 78, 7, fill="ui_grey_dark")
    out += (path("M18 18 L82 86", stroke="ui_red_dark", stroke_width=13, stroke_linecap="round") +
            path("M18 18 L82 86", stroke="ui_red", stroke_width=8, stroke_linecap="round"))
    return out


def hand(f_skin="ui_skin", f_edge="ui_skin_dark", cuff="ui_blue"):
    """A pointing hand, its fingertip at the top middle (50, 4)."""
    shape = lambda f: (rect(40, 4, 20, 52, 10, fill=f) +
                       rect(30, 40, 48, 46, 16, fill=f) +
                       rect(58, 38, 16, 24, 8, fill=f) + rect(68, 44, 14, 24, 7, fill=f) +
                       path("M32 58 C20 52 12 58 18 66 L30 80", fill="none", stroke=f,
                            stroke_width=14, stroke_linecap="round"))
    return (shape(f_edge) + place(shape(f_skin), 2.5, -2.5, 0.95) +
            rect(32, 84, 44, 14, 5, fill=cuff) +
            ellipse(48, 14, 4, 6, fill="#ffffff", fill_opacity=0.45))


def icon_star():
    pts = []
    for k in range(10):
        a = -math.pi / 2 + math.pi * k / 5
        r = 44 if k % 2 == 0 else 20
        pts.append(f"{50 + math.cos(a) * r:.1f} {52 + math.sin(a) * r:.1f}")
    d = "M" + " L".join(pts) + " Z"
    return (place(path(d, fill="key_dark", stroke="key_dark", stroke_width=6,
                       stroke_linejoin="round"), 0, 4) +
            path(d, fill="key_gold", stroke="key_gold", stroke_width=6, stroke_linejoin="round") +
            ellipse(40, 36, 6, 4, fill="#ffffff", fill_opacity=0.55))


def icon_gift():
    return (shadow(50, 94, 36, 5) +
            rect(14, 46, 72, 44, 8, fill="ui_red_dark") + rect(14, 46, 72, 40, 8, fill="ui_red") +
            rect(8, 30, 84, 22, 8, fill="ui_red_dark") + rect(8, 28, 84, 20, 8, fill="ui_red") +
            rect(43, 28, 14, 62, 2, fill="key_gold") +
            path("M50 28 C30 4 14 20 30 28 Z M50 28 C70 4 86 20 70 28 Z", fill="key_gold",
                 stroke="key_dark", stroke_width=3))


def icon_clock():
    return (circle(50, 54, 42, fill="ui_blue_dark") + circle(50, 50, 42, fill="ui_blue") +
            circle(50, 50, 33, fill="ui_paper") +
            path("M50 50 V28 M50 50 L64 58", fill="none", stroke="ui_ink", stroke_width=7,
                 stroke_linecap="round") + circle(50, 50, 5, fill="ui_red"))


def icon_calendar():
    return (shadow(50, 94, 36, 5) + rect(12, 20, 76, 70, 12, fill="ui_paper_edge") +
            rect(12, 18, 76, 68, 12, fill="ui_paper") + rect(12, 18, 76, 22, 12, fill="ui_red") +
            rect(12, 30, 76, 10, 0, fill="ui_red") +
            rect(28, 10, 8, 18, 4, fill="ui_slate") + rect(64, 10, 8, 18, 4, fill="ui_slate") +
            "".join(rect(22 + 20 * i, 50 + 16 * j, 14, 10, 3, fill="ui_ink_soft")
                    for i in range(3) for j in range(2)))


def icon_trophy():
    cup = lambda f: (path("M26 14 H74 V40 C74 58 62 66 50 66 C38 66 26 58 26 40 Z", fill=f) +
                     path("M26 22 H12 C12 40 20 46 30 46 M74 22 H88 C88 40 80 46 70 46",
                          fill="none", stroke=f, stroke_width=7) +
                     rect(44, 62, 12, 16, 2, fill=f) + rect(30, 78, 40, 12, 4, fill=f))
    return (place(cup("key_dark"), 0, 4) + cup("key_gold") +
            rect(32, 18, 10, 26, 5, fill="key_light", fill_opacity=0.7))


def icon_language():
    return (circle(50, 54, 42, fill="water_deep") + circle(50, 50, 42, fill="water") +
            path("M24 30 C34 22 44 30 40 40 C36 48 46 52 42 62 C38 70 26 66 20 58 C14 48 16 36 24 30 Z"
                 " M60 18 C72 20 84 30 86 44 C78 46 70 40 64 46 C58 52 66 62 60 70 C54 60 56 50 50 44"
                 " C46 34 54 22 60 18 Z", fill="grass") +
            ellipse(36, 26, 10, 5, fill="#ffffff", fill_opacity=0.45))


def cloud(f):
    return (circle(34, 56, 20, fill=f) + circle(54, 44, 24, fill=f) + circle(72, 58, 18, fill=f) +
            rect(16, 56, 74, 24, 12, fill=f))


def icon_cloud():
    return (place(cloud("ui_blue_light"), 0, 5) + cloud("ui_white") +
            path("M52 74 V50 M42 60 L52 50 L62 60", fill="none", stroke="ui_blue", stroke_width=7,
                 stroke_linecap="round", stroke_linejoin="round"))


def icon_menu():
    """The main menu: a card of level buttons."""
    out = rect(10, 14, 80, 76, 14, fill="ui_orange_dark") + rect(10, 10, 80, 76, 14, fill="ui_orange")
    for i in range(2):
        for j in range(2):
            out += rect(22 + 30 * i, 22 + 30 * j, 24, 24, 6, fill="ui_white")
    return out


def icon_replay():
    arc = lambda f, w: path("M74 34 C66 20 54 16 46 16 C28 16 16 32 16 50 C16 68 30 84 50 84"
                            " C68 84 80 70 82 56", fill="none", stroke=f, stroke_width=w,
                            stroke_linecap="round")
    head = lambda f: path("M60 14 L86 18 L80 44 Z", fill=f, stroke=f, stroke_width=5,
                          stroke_linejoin="round")
    return arc("ui_blue_dark", 15) + head("ui_blue_dark") + place(arc("ui_white", 11) +
                                                                    head("ui_white"), 0, -3)


def icon_wheel():
    out = circle(50, 54, 42, fill="ui_violet_dark")
    cols = ["roof_red", "key_gold", "roof_blue", "grass", "ui_orange", "ui_paper"]
    for k in range(6):
        a0, a1 = math.radians(-90 + 60 * k), math.radians(-30 + 60 * k)
        out += path(f"M50 50 L{50 + 40 * math.cos(a0):.1f} {50 + 40 * math.sin(a0):.1f} "
                    f"A40 40 0 0 1 {50 + 40 * math.cos(a1):.1f} {50 + 40 * math.sin(a1):.1f} Z",
                    fill=cols[k])
    return out + circle(50, 50, 10, fill="ui_paper") + circle(50, 50, 5, fill="ui_violet_dark")


def icon_play():
    return (circle(50, 54, 42, fill="ui_green_dark") + circle(50, 50, 42, fill="ui_green") +
            path("M40 30 L70 50 L40 70 Z", fill="ui_white", stroke="ui_white", stroke_width=8,
                 stroke_linejoin="round"))


ICONS = {
    "red": (icon_house("red"), "the red rule square's house (objective of a block)"),
    "green": (icon_house("green"), "the green rule square's house (objective of a block)"),
    "water": (icon_water(), "a pond (water objective of a block; the objective string 'orange')"),
    "key": (icon_key(), "a key (key objective of a block)"),
    "lock": (icon_lock(), "a padlock: locked block, theme or level"),
    "check": (icon_check(), "a tick in a green disc: done, owned, equipped"),
    "coin": (icon_coin(), "a gold coin with the game's flower: prices and the bank"),
    "flower": (golden_flower(), "the golden flower that flies to the bank when coins are paid"),
    "arrow_left": (icon_arrow("left"), "page arrow, pointing left"),
    "arrow_right": (icon_arrow("right"), "page arrow, pointing right"),
    "arrow_up": (icon_arrow("up"), "arrow, pointing up"),
    "arrow_down": (icon_arrow("down"), "arrow, pointing down"),
    "settings": (icon_settings(), "settings: a gear"),
    "store": (icon_store(), "the store: a shopping bag with a coin"),
    "themes": (icon_themes(), "themes: a painter's palette"),
    "profile": (icon_profile(), "the player's profile: a person"),
    "sound_on": (icon_sound(True), "sound switched on"),
    "sound_off": (icon_sound(False), "sound switched off"),
    "help": (disc_glyph("blue", "?"), "help: a question mark in a blue disc"),
    "hint": (icon_hint(), "a hint: a light bulb"),
    "back": (icon_back(), "back: a turning arrow"),
    "close": (icon_close(), "close: a cross in a red disc"),
    "question": (icon_question(), "a question mark on its own: a secret not found yet"),
    "alert": (disc_glyph("red", "!"), "alert badge: something new here"),
    "info": (disc_glyph("blue", "i"), "information"),
    "advert": (icon_advert(), "watch an advert: a play sign on a screen"),
    "no_internet": (icon_no_internet(), "no internet connection"),
    "hand": (hand(), "the tutorial's pointing hand; the fingertip is at the top middle"),
    "star": (icon_star(), "a gold star"),
    "gift": (icon_gift(), "the daily free reward: a gift box"),
    "clock": (icon_clock(), "a clock: waiting for the next reward"),
    "calendar": (icon_calendar(), "a calendar page: the daily puzzles"),
    "trophy": (icon_trophy(), "achievements: a trophy"),
    "language": (icon_language(), "language: a globe"),
    "cloud": (icon_cloud(), "cloud save: a cloud with an arrow"),
    "menu": (icon_menu(), "the main menu: a card of level buttons"),
    "replay": (circle(50, 54, 44, fill="ui_blue_dark") + circle(50, 50, 44, fill="ui_blue") +
               place(icon_replay(), 18, 18, 0.64), "replay: a turning arrow in a blue disc"),
    "wheel": (icon_wheel(), "the prize wheel"),
    "play": (icon_play(), "play: a triangle in a green disc"),
}


def draw_icons():
    for name, (body, comment) in ICONS.items():
        write(f"icon/{name}", 128, 128, body, comment + "; drawn in a 100 x 100 box",
              view="0 0 100 100")


# ---------------------------------------------------------------------------------------------
# Buttons
# ---------------------------------------------------------------------------------------------

def ad_badge(x, y, s=0.5):
    """The small screen-with-a-play-sign that marks a button which plays an advert."""
    return place(circle(50, 52, 50, fill="ui_white") + place(icon_advert(), 8, 8, 0.84), x, y, s)


def icon_button(key, fam, glyph, comment, badge=None, w=320, h=150):
    body = pill(w, h, fam)
    gs = h * 0.7
    gx = (w - gs) / 2 if not badge else w * 0.5 - gs * 0.62
    body += place(glyph, gx, h * 0.06, gs / 100)
    if badge == "advert":
        body += ad_badge(w - h * 0.78, h * 0.14, h * 0.0052)
    elif badge == "coin":
        body += place(icon_coin(), w - h * 0.78, h * 0.14, h * 0.0052)
    write(f"button/{key}", w, h, body, comment)


def sticker(body, w, h):
    """A badge stuck on a button's top-right corner, clear of the label in its middle."""
    return place(body, w - h * 0.56, h * 0.02, h * 0.0048)


def white_arrow():
    return (place(arrow_shape("ui_green_dark"), 0, 4) + arrow_shape("ui_white"))


def draw_buttons():
    icon_button("next", "green", white_arrow(), "results: go on to the next level")
    icon_button("next_ad", "green", white_arrow(),
                "results: the next level, after an advert", badge="advert")
    menu = (rect(10, 14, 80, 76, 14, fill="ui_orange_dark") +
            rect(10, 10, 80, 76, 14, fill="ui_white") +
            "".join(rect(22 + 30 * i, 22 + 30 * j, 24, 24, 6, fill="ui_orange")
                    for i in range(2) for j in range(2)))
    icon_button("main_menu", "orange", menu, "results: back to the menu after a block's last level")
    icon_button("main_menu_ad", "orange", menu, "results: back to the menu, after an advert",
                badge="advert")
    icon_button("replay", "blue", icon_replay(), "results: play this level again")
    icon_button("replay_ad", "blue", icon_replay(), "results: play again, after an advert",
                badge="advert")

    # Wide buttons with room for a label on the right of their picture. Only the part between
    # the picture and the right end stretches.
    def labelled(key, fam, glyph, comment, w=460, h=170, extra="", size=0.68):
        body = pill(w, h, fam) + place(glyph, h * 0.16, h * (0.5 - size / 2) - h * 0.04,
                                       h * size / 100) + extra
        write(f"button/{key}", w, h, body, comment + "; the label goes right of the picture",
              slice=(h * 0.95, h * 0.45, h * 0.5, h * 0.45))

    labelled("buy", "gold", icon_coin(), "buy for coins: a coin", 420, 140)
    labelled("equip", "green", icon_check_white(), "use this theme: a tick", 420, 140)
    labelled("hint_offline", "cream", icon_hint(), "the hint button, paid with coins (the sticker)",
             400, 148, sticker(icon_coin(), 400, 148))
    labelled("hint_online", "cream", icon_hint(),
             "the hint button, paid by watching an advert (the sticker)", 400, 148,
             sticker(place(circle(50, 52, 50, fill="ui_white") + place(icon_advert(), 8, 8, 0.84),
                           0, 0), 400, 148))
    labelled("spin_again", "violet", icon_wheel(), "spin the prize wheel again after an advert",
             420, 150)
    labelled("reward_active", "green", icon_gift(),
             "daily free reward ready to collect; the reward and timer labels sit in the middle",
             560, 200, size=0.5)
    labelled("reward_inactive", "slate", icon_clock(),
             "daily free reward still counting down; labels in the middle", 560, 200, size=0.5)
    # Unlocking by advert, on a card's footer: the picture says it all, so it is small.
    write("button/buy_ad", 240, 120,
          pill(240, 120, "violet") + place(icon_advert(), 120 - 42, 10, 0.84),
          "unlock by watching an advert: a play sign on a screen")
    write("button/start", 500, 160, pill(500, 160, "green") +
          place(path("M40 24 L76 50 L40 76 Z", fill="ui_green_dark", stroke="ui_green_dark",
                     stroke_width=10, stroke_linejoin="round"), 250 - 56, 12, 1.12) +
          place(path("M40 24 L76 50 L40 76 Z", fill="ui_white", stroke="ui_white",
                     stroke_width=10, stroke_linejoin="round"), 250 - 56, 6, 1.12),
          "start playing: a play sign", slice=(80, 70, 80, 70))

    for fam, what in (("green", "go, confirm"), ("blue", "neutral actions"),
                      ("orange", "menus"), ("red", "cancel, reset"), ("grey", "not available"),
                      ("violet", "adverts"), ("gold", "purchases"), ("cream", "light, ink label")):
        write(f"button/{fam}", 560, 170, pill(560, 170, fam),
              f"a plain {fam} button for a label ({what}); stretches to any width",
              slice=(80, 76, 80, 76))
    # The top bar's buttons: an icon on a round cream button.
    for name in ("settings", "store", "themes", "profile"):
        f, d, l = family("cream")
        body = (circle(65, 72, 60, fill="#000000", fill_opacity=0.18) + circle(65, 67, 60, fill=d) +
                circle(65, 61, 58, fill=f) + ellipse(65, 36, 40, 20, fill=l, fill_opacity=0.55) +
                place(ICONS[name][0], 25, 21, 0.8))
        write(f"button/topbar_{name}", 130, 130, body, f"the top bar's {name} button")
    for fam in ("green", "blue", "orange", "cream", "red"):
        f, d, l = family(fam)
        body = (circle(75, 82, 70, fill="#000000", fill_opacity=0.18) + circle(75, 77, 70, fill=d) +
                circle(75, 70, 68, fill=f) + ellipse(75, 40, 46, 24, fill=l, fill_opacity=0.55))
        write(f"button/round_{fam}", 150, 150, body, f"a round {fam} button under an icon")


# ---------------------------------------------------------------------------------------------
# Cards of the level menus, panels, bars
# ---------------------------------------------------------------------------------------------

def paper(w, h, r=40, face="ui_paper", edge="ui_paper_edge", lip=14):
    return (rect(0, lip, w, h - lip, r, fill="#000000", fill_opacity=0.16) +
            rect(0, 0, w, h - lip * 0.3, r, fill=edge) + rect(0, 0, w, h - lip, r, fill=face))


def card_header(key, band, comment, locked=False, w=1000, h=240):
    """A card's header: a coloured band across the top where the block's name sits. The menu
    puts the objectives, the flower, the progress and the price over it."""
    face = "ui_locked" if locked else "ui_paper"
    edge = "ui_locked_dark" if locked else "ui_paper_edge"
    f, d, l = family(band)
    body = paper(w, h, 44, face, edge)
    body += (path(f"M0 44 C0 20 20 0 44 0 H{w - 44} C{w - 20} 0 {w} 20 {w} 44 V92 H0 Z", fill=d) +
             path(f"M0 44 C0 20 20 0 44 0 H{w - 44} C{w - 20} 0 {w} 20 {w} 44 V82 H0 Z", fill=f) +
             rect(30, 12, w - 60, 26, 13, fill=l, fill_opacity=0.5))
    if locked:
        # Diagonal stripes say "closed" even before the price is read.
        body += "".join(path(f"M{x} {h - 14} L{x + 90} 92", stroke="ui_locked_dark",
                             stroke_width=18, stroke_opacity=0.25) for x in range(-60, w, 110))
    write(f"card/{key}", w, h, body, comment, slice=(46, 94, 46, 46))


def draw_cards():
    card_header("campaign_open", "green", "header of an open campaign block card")
    card_header("campaign_locked", "grey", "header of a locked block card", locked=True)
    card_header("daily_open", "blue", "header of an open daily puzzles card")
    card_header("daily_locked_ad", "violet", "header of a locked card that an advert unlocks",
                locked=True)
    card_header("extra_open", "orange", "header of the open extra block card")
    write("card/body", 1000, 640, paper(1000, 640, 44),
          "the body of a card under its header, where the level buttons sit; stretches",
          slice=(46, 46, 46, 46))
    write("card/footer", 1000, 140,
          rect(0, 0, 1000, 140, 30, fill="ui_paper_edge") +
          rect(0, 0, 1000, 126, 30, fill="ui_paper") +
          path("M40 20 H960", stroke="ui_paper_edge", stroke_width=4, stroke_dasharray="16 12"),
          "the footer a locked card shows when opened, under its unlock text",
          slice=(32, 32, 32, 32))
    lvl = raised(0, 0, 160, 160, 34, "ui_white", "ui_paper_edge", "ui_paper", lip=14)
    write("card/level", 160, 160, lvl,
          "a level button; white, so the won tint (light green) shows; its number is a label")
    write("card/level_locked", 160, 160,
          raised(0, 0, 160, 160, 34, "ui_locked", "ui_locked_dark", "ui_paper", lip=14) +
          place(icon_lock(), 40, 34, 0.8), "a level button that cannot be played yet")
    petal = lambda f: path("M50 8 C72 30 72 62 50 92 C28 62 28 30 50 8 Z", fill=f)
    write("card/level_secret", 48, 48,
          place(petal("ui_rose_dark"), 0, 4) + petal("ui_rose") +
          ellipse(44, 36, 6, 12, fill="#ffffff", fill_opacity=0.5),
          "marks a level button whose secret was found", view="0 0 100 100")
    price = (raised(0, 0, 260, 110, 46, "ui_paper", "ui_gold_deep", "ui_white", lip=10) +
             rect(4, 4, 252, 88, 42, fill="none", stroke="key_gold", stroke_width=6) +
             place(icon_coin(), 10, 8, 0.8))
    write("card/price", 260, 110, price,
          "the price tag of a locked card; the price label sits right of the coin",
          slice=(100, 48, 50, 48))
    write("card/completed", 128, 128, icon_check(), "shown on a card once every level is won",
          view="0 0 100 100")

    dark = (rect(0, 14, 960, 1306, 60, fill="#000000", fill_opacity=0.2) +
            rect(0, 0, 960, 1316, 60, fill="ui_slate_dark") +
            rect(0, 0, 960, 1306, 60, fill="ui_slate") +
            rect(24, 20, 912, 1266, 44, fill="ui_slate_dark", fill_opacity=0.35) +
            rect(40, 1140, 880, 120, 50, fill="grass", fill_opacity=0.35))
    write("panel/popup_dark", 960, 1320, dark,
          "a dark pop-up's background, for white labels (the results); stretches to any size",
          slice=(64, 64, 64, 200))
    write("panel/popup", 960, 1320,
          paper(960, 1320, 60) + rect(40, 1140, 880, 120, 50, fill="grass_light", fill_opacity=0.35),
          "a pop-up's background (results, help, menus); stretches to any size",
          slice=(64, 64, 64, 200))
    ribbon = (path("M0 60 L90 40 L90 170 L0 190 L40 125 Z", fill="ui_red_dark") +
              path("M880 60 L790 40 L790 170 L880 190 L840 125 Z", fill="ui_red_dark") +
              rect(70, 10, 740, 150, 22, fill="#000000", fill_opacity=0.15) +
              rect(70, 0, 740, 150, 22, fill="ui_red") +
              rect(100, 14, 680, 40, 20, fill="ui_red_light", fill_opacity=0.45))
    write("panel/ribbon", 880, 200, ribbon, "a title ribbon for a pop-up's heading label",
          slice=(120, 60, 120, 60))
    bar = (rect(0, 0, 1080, 180, 0, fill="grass_dark") + rect(0, 0, 1080, 160, 0, fill="grass") +
           "".join(circle(x, 160, 24, fill="grass") for x in range(0, 1110, 48)) +
           rect(0, 0, 1080, 30, 0, fill="grass_light", fill_opacity=0.5))
    write("panel/topbar", 1080, 180, bar, "the menu's top bar, grass with a scalloped edge")
    # The same bar in white and light greys, for a scene that colours it with its own tint.
    plain = (rect(0, 0, 1080, 180, 0, fill="#d8d8d8") + rect(0, 0, 1080, 160, 0, fill="#ffffff") +
             "".join(circle(x, 160, 24, fill="#ffffff") for x in range(0, 1110, 48)) +
             rect(0, 0, 1080, 30, 0, fill="#ffffff") +
             rect(0, 30, 1080, 6, 0, fill="#000000", fill_opacity=0.05))
    write("panel/topbar_white", 1080, 180, plain,
          "the top bar in white, to be tinted by the scene (white gives white)")
    drop = (path("M780 40 L810 0 L840 40 Z", fill="ui_paper") +
            place(paper(880, 1060, 44), 0, 36))
    write("panel/dropdown", 880, 1100, drop,
          "a drop-down menu from the top bar; its point is under the right-hand buttons",
          slice=(50, 90, 50, 50))
    write("panel/dialog", 900, 700, paper(900, 700, 50), "a small pop-up, for questions and messages",
          slice=(56, 56, 56, 56))
    write("panel/dot_on", 40, 40, circle(20, 20, 16, fill="ui_green") +
          circle(16, 15, 5, fill="#ffffff", fill_opacity=0.6), "the page marker of the page shown")
    write("panel/dot_off", 40, 40, circle(20, 20, 12, fill="ui_ink_soft", fill_opacity=0.6),
          "the page marker of another page")
    write("panel/bar_back", 700, 40, rect(0, 0, 700, 40, 20, fill="ui_paper_edge") +
          rect(4, 5, 692, 32, 16, fill="ui_ink_soft", fill_opacity=0.45),
          "a progress bar's empty track", slice=(20, 0, 20, 0))
    fill = (rect(0, 0, 700, 40, 20, fill="ui_green_dark") + rect(0, 0, 700, 34, 17, fill="ui_green") +
            "".join(path(f"M{x} 34 L{x + 22} 0 H{x + 40} L{x + 18} 34 Z", fill="ui_green_light",
                         fill_opacity=0.35) for x in range(10, 680, 46)) +
            rect(14, 5, 672, 8, 4, fill="#ffffff", fill_opacity=0.3))
    write("panel/bar_fill", 700, 40, fill,
          "a progress bar's filled part, drawn as a horizontal fill over the track")
    write("panel/scroll_handle", 16, 200, rect(0, 0, 16, 200, 8, fill="#ffffff"),
          "a scroll bar's handle in white, for the scene's tint", slice=(0, 8, 0, 8))
    write("panel/shadow", 580, 40,
          "".join(ellipse(290, 20, 290 * k, 20 * k, fill="#ffffff", fill_opacity=0.3)
                  for k in (1.0, 0.8, 0.6, 0.4)),
          "a soft shadow under a button, in white for the scene's tint (black and faint)")
    for name, fam in (("strip_gold", "gold"), ("strip_grey", "grey")):
        f, d, l = family(fam)
        write(f"panel/{name}", 620, 40, rect(0, 0, 620, 40, 20, fill=d) +
              rect(0, 0, 620, 32, 16, fill=f) + rect(20, 6, 580, 8, 4, fill=l, fill_opacity=0.6),
              f"a {fam} border strip (the daily reward's footer)", slice=(20, 0, 20, 0))
    # Full screens behind menus and celebrations.
    rays = "".join(path(f"M540 760 L{540 + 1600 * math.cos(math.radians(a)):.0f} "
                        f"{760 + 1600 * math.sin(math.radians(a)):.0f} "
                        f"L{540 + 1600 * math.cos(math.radians(a + 9)):.0f} "
                        f"{760 + 1600 * math.sin(math.radians(a + 9)):.0f} Z",
                        fill="#ffffff", fill_opacity=0.16) for a in range(0, 360, 18))
    write("panel/celebration", 1080, 1920,
          '<defs><radialGradient id="c" cx="0.5" cy="0.4" r="0.7">'
          f'<stop offset="0" stop-color="{c("ui_sun_light")}"/>'
          f'<stop offset="1" stop-color="{c("ui_sun")}"/></radialGradient></defs>' +
          rect(0, 0, 1080, 1920, 0, fill="url(#c)") + rays,
          "a sunburst behind a completed flower")
    dots = "".join(circle(90 + 180 * (i % 6) + (90 if (i // 6) % 2 else 0), 80 + 160 * (i // 6), 10,
                          fill="grass_light", fill_opacity=0.5) for i in range(6 * 12))
    write("panel/menu_background", 1080, 1920,
          '<defs><linearGradient id="m" x1="0" y1="0" x2="0" y2="1">'
          f'<stop offset="0" stop-color="{c("ui_leaf_light")}"/>'
          f'<stop offset="1" stop-color="{c("grass_light")}"/></linearGradient></defs>' +
          rect(0, 0, 1080, 1920, 0, fill="url(#m)") + dots,
          "the level menus' background: soft meadow greens")
    write("blank", 16, 16, "", "draws nothing: the picture of a slot the scene keeps empty")


# ---------------------------------------------------------------------------------------------
# Coin bank, flowers, prize wheel
# ---------------------------------------------------------------------------------------------

def draw_bank():
    body = (raised(0, 0, 320, 110, 48, "ui_slate", "ui_slate_dark", "ui_slate_light", lip=10) +
            rect(4, 4, 312, 88, 44, fill="none", stroke="key_gold", stroke_width=6) +
            place(icon_coin(), 6, 4, 0.88))
    write("bank/panel", 320, 110, body,
          "the coin bank: the (white) coin count label goes right of the coin",
          slice=(104, 48, 50, 48))
    write("bank/flower", 120, 120, golden_flower(), "the golden flower that flies into the bank",
          view="0 0 100 100")


HUES = ("rose", "sun", "sky", "leaf", "violet", "coral", "mint")
PETAL_CENTRES = ((120, 66), (174, 120), (120, 174), (66, 120))  # petals 1..4: top, right, bottom, left


def petal(k, fill, edge=None, dash=False, width=7):
    cx, cy = PETAL_CENTRES[k]
    rot = 90 * k
    d = "M0 50 C-34 30 -38 -28 0 -56 C38 -28 34 30 0 50 Z"
    if edge:
        extra = {"stroke_dasharray": "14 10"} if dash else {}
        body = path(d, fill=fill, stroke=edge, stroke_width=width, stroke_linejoin="round", **extra)
    else:
        body = path(d, fill=fill)
    return place(body, cx, cy, 0.95, rot)


def flower_heart(face="ui_gold", edge="ui_gold_deep"):
    return circle(120, 124, 26, fill=edge) + circle(120, 120, 26, fill=face) + circle(112, 112, 7, fill="#ffffff", fill_opacity=0.6)


def draw_flowers():
    W = 240
    stem = (path("M120 150 C120 190 110 210 104 236", fill="none", stroke="leaf_dark",
                 stroke_width=12, stroke_linecap="round") +
            path("M112 206 C86 196 70 206 64 222 C86 228 102 222 112 206 Z", fill="leaf"))
    back = (shadow(120, 232, 60, 7, 0.2) + stem +
            "".join(petal(k, "ui_paper_edge") for k in range(4)) +
            flower_heart("ui_paper", "ui_paper_edge"))
    write("flower/background", W, W, back,
          "the secret flower's background: pale petals where found petals will show")
    write("flower/outline", W, W, "".join(petal(k, "none", "ui_ink_soft") for k in range(4)) +
          circle(120, 120, 26, fill="none", stroke="ui_ink_soft", stroke_width=7),
          "the secret flower's outline, drawn over the background")
    write("flower/outline_open", W, W, "".join(petal(k, "none", "leaf_dark") for k in range(4)) +
          circle(120, 120, 26, fill="none", stroke="leaf_dark", stroke_width=7),
          "the flower's outline on an open block card")
    write("flower/outline_locked", W, W,
          "".join(petal(k, "none", "ui_grey_dark", dash=True) for k in range(4)) +
          circle(120, 120, 26, fill="none", stroke="ui_grey_dark", stroke_width=7,
                 stroke_dasharray="14 10"),
          "the flower's outline on a locked block card: dashed and grey")
    for hue in HUES:
        f, d, l = f"ui_{hue}", f"ui_{hue}_dark", f"ui_{hue}_light"
        for k in range(4):
            # A smaller, lighter petal inside the petal, shrunk towards the petal's centre.
            cx, cy = PETAL_CENTRES[k]
            light = group(petal(k, l), f"translate({cx * 0.45:.1f} {cy * 0.45:.1f}) scale(0.55)",
                          fill_opacity=0.5)
            body = group(petal(k, d), "translate(0 5)") + petal(k, f) + light
            write(f"flower/{hue}/petal{k + 1}", W, W, body,
                  f"secret petal {k + 1} of a {hue} flower, in its place on the flower")
        full = (shadow(120, 232, 60, 7, 0.2) + stem +
                "".join(group(petal(k, d), "translate(0 5)") + petal(k, f) for k in range(4)) +
                flower_heart())
        write(f"flower/{hue}/complete", W, W, full, f"a complete {hue} secret flower")
    # The default flower is rose; hue folders give one colour per block.
    for k in range(4):
        shutil.copy(OUT / f"flower/rose/petal{k + 1}.svg", OUT / f"flower/petal{k + 1}.svg")
        written.append((f"flower/petal{k + 1}", W, W, f"secret petal {k + 1} (rose)"))
        write(f"flower/white{k + 1}", W, W, group(petal(k, "ui_paper_edge"), "translate(0 4)") +
              petal(k, "ui_white"), f"white petal {k + 1}: the petal lights up as it is found")
        write(f"flower/green{k + 1}", W, W, group(petal(k, "ui_green_dark"), "translate(0 4)") +
              petal(k, "ui_green_light"), f"green petal {k + 1}: the petal found on this road")
    shutil.copy(OUT / "flower/rose/complete.svg", OUT / "flower/complete.svg")
    written.append(("flower/complete", W, W, "a complete secret flower (rose)"))
    write("flower/question", W, W, place(icon_question(), 40, 40, 1.6),
          "the question mark over a flower whose secrets are still hidden")


def draw_wheel():
    values = {0: (500, 25, 100, 40, 55, 75), 1: (100, 25, 25, 100, 25, 25),
              2: (500, 10, 500, 10, 500, 10)}
    colour_of = {500: "ui_gold", 100: "ui_red", 75: "ui_blue", 55: "ui_green", 40: "ui_orange",
                 25: "ui_sky", 10: "ui_mint"}
    R, C = 290, 320
    for layout, segs in values.items():
        body = [circle(C, C + 10, R + 24, fill="#000000", fill_opacity=0.2),
                circle(C, C, R + 24, fill="ui_violet_dark"), circle(C, C, R + 12, fill="ui_violet")]
        for k, v in enumerate(segs):
            # Segment k is centred k x 60 degrees anticlockwise from the top: turning the wheel
            # clockwise by that much brings it under the pointer.
            mid = -90 - 60 * k
            a0, a1 = math.radians(mid - 30), math.radians(mid + 30)
            fam = colour_of[v]
            p = (f"M{C} {C} L{C + R * math.cos(a0):.1f} {C + R * math.sin(a0):.1f} "
                 f"A{R} {R} 0 0 1 {C + R * math.cos(a1):.1f} {C + R * math.sin(a1):.1f} Z")
            body.append(path(p, fill=fam, stroke="ui_white", stroke_width=6, stroke_linejoin="round"))
            inner = (f"M{C} {C} L{C + R * 0.62 * math.cos(a0):.1f} {C + R * 0.62 * math.sin(a0):.1f} "
                     f"A{R * 0.62:.1f} {R * 0.62:.1f} 0 0 1 {C + R * 0.62 * math.cos(a1):.1f} "
                     f"{C + R * 0.62 * math.sin(a1):.1f} Z")
            body.append(path(inner, fill=fam + "_light", fill_opacity=0.35))
            text, tw = lettering(str(v), 62, "ui_white", fam + "_dark", weight=13, spacing=6)
            tx, ty = C + R * 0.66 * math.cos(math.radians(mid)), C + R * 0.66 * math.sin(math.radians(mid))
            # Numbers read outwards from the hub, upright when their segment is at the top.
            body.append(place(place(text, -tw / 2, -31), tx, ty, 1.0, mid + 90))
        for k in range(12):
            a = math.radians(-90 + 30 * k)
            body.append(circle(C + (R + 12) * math.cos(a), C + (R + 12) * math.sin(a), 8,
                               fill="key_light" if k % 2 == 0 else "ui_white"))
        body += [circle(C, C + 6, 56, fill="ui_violet_dark"), circle(C, C, 56, fill="ui_paper"),
                 place(icon_coin(), C - 40, C - 42, 0.8)]
        write(f"wheel/layout{layout}", 640, 640, "".join(body),
              f"prize wheel layout {layout}: segments 0..5 = {', '.join(map(str, segs))}, "
              "segment 0 at the top, the others anticlockwise")
    tip = "M20 10 H100 C112 10 116 22 108 34 L66 160 C63 168 57 168 54 160 L12 34 C4 22 8 10 20 10 Z"
    arrow = (path(tip, fill="ui_red_dark", transform="translate(0 6)") + path(tip, fill="ui_red") +
             circle(60, 42, 17, fill="ui_white") + circle(60, 42, 8, fill="ui_red_dark"))
    write("wheel/arrow", 120, 180, arrow,
          "the prize wheel's pointer, over the top of the wheel, tip down")


# ---------------------------------------------------------------------------------------------
# Help pictures: small boards made of the board's own drawings
# ---------------------------------------------------------------------------------------------

SIDES = {(0, 1): "top", (0, -1): "bottom", (-1, 0): "left", (1, 0): "right"}


def road_tiles(road, water):
    tiles = {}
    for i, sq in enumerate(road):
        prev = road[i - 1] if i > 0 else None
        nxt = road[i + 1] if i + 1 < len(road) else None
        side = lambda o: SIDES[(o[0] - sq[0], o[1] - sq[1])]
        if i == 0:
            tiles[sq] = "road/start_" + (side(nxt) if nxt else "middle")
            continue
        kind = "bridge" if sq in water else "road"
        if nxt is None:
            tiles[sq] = f"{kind}/{side(prev)}_middle"
            continue
        a, b = side(prev), side(nxt)
        pair = {a, b}
        if pair == {"top", "bottom"}:
            name = "vertical"
        elif pair == {"left", "right"}:
            name = "horizontal"
        else:
            v = "top" if "top" in pair else "bottom"
            h = "left" if "left" in pair else "right"
            name = f"{v}_{h}"
        tiles[sq] = f"{kind}/{name}"
    return tiles


def mini_board(cols, rows, pieces, road=(), marks=(), hand_at=None, extra=""):
    """A board of cols x rows squares, 100 units each, with a rim and the dirt below.
    pieces: {(x, y): "water" | "red" | "green" | "key" | "start" | "end" | "end_full" | "tree"};
    marks: [(x, y, "x" | "ok" | "sparkle")]; y counts from the bottom row."""
    top = 40
    sy = lambda y: top + (rows - 1 - y) * 100
    water = {p for p, k in pieces.items() if k == "water"}
    out = [rect(-10, top - 10, cols * 100 + 20, rows * 100 + 30, 18, fill="edge_side"),
           rect(-10, top - 10, cols * 100 + 20, rows * 100 + 14, 18, fill="edge_light"),
           rect(-6, top + rows * 100 - 4, cols * 100 + 12, 40, 10, fill="dirt"),
           rect(-6, top + rows * 100 - 4, cols * 100 + 12, 8, 4, fill="dirt_dark", fill_opacity=0.6)]
    for x in range(cols):
        for y in range(rows):
            grass = ("grass1", "grass2", "grass3")[(x * 7 + y * 3) % 3]
            out.append(place(board_piece(grass), x * 100, sy(y)))
            if (x, y) in water:
                out.append(place(board_piece("water"), x * 100, sy(y)))
    for sq, tile in road_tiles(list(road), water).items():
        out.append(place(board_piece(tile), sq[0] * 100, sy(sq[1])))
    if not road:
        for sq, kind in pieces.items():
            if kind == "start":
                out.append(place(board_piece("road/start_middle"), sq[0] * 100, sy(sq[1])))
    for y in range(rows - 1, -1, -1):  # lower rows cover higher ones
        for x in range(cols):
            kind = pieces.get((x, y))
            px, py = x * 100, sy(y)
            if kind == "red":
                out.append(place(board_piece("house_red"), px, py))
            elif kind == "green":
                out.append(place(board_piece("house_green"), px, py))
            elif kind == "key":
                if (x, y) not in road:
                    out.append(place(board_piece("key_shadow") + board_piece("key"), px, py))
            elif kind == "start":
                out.append(place(board_piece("start_sign"), px, py))
            elif kind in ("end", "end_full"):
                out.append(place(board_piece("end_sign_full" if kind == "end_full" else
                                             "end_sign_empty"), px, py))
            elif kind == "tree":
                out.append(place(board_piece("tree"), px, py))
    for x, y, what in marks:
        px, py = x * 100, sy(y)
        if what == "x":
            out.append(place(board_piece("hint_x"), px, py))
        elif what == "ok":
            out.append(place(icon_check(), px + 10, py + 10, 0.8))
        elif what == "sparkle":
            out.append(place(sparkle(), px, py))
    if hand_at:
        hx, hy = hand_at
        out.append(place(hand(), hx * 100 + 30, sy(hy) + 50, 0.9, -20))
    out.append(extra)
    return "".join(out), cols * 100, rows * 100 + top + 40


def sparkle():
    star = lambda r: "M50 {a} C54 {b} 56 {b2} {c} 50 C56 {b3} 54 {b4} 50 {d} C46 {b4} 44 {b3} {e} 50 C44 {b2} 46 {b} 50 {a} Z".format(
        a=50 - r, b=50 - r * 0.3, b2=46, c=50 + r, b3=54, b4=50 + r * 0.3, d=50 + r, e=50 - r)
    return (circle(50, 50, 34, fill="key_light", fill_opacity=0.45) +
            path(star(40), fill="key_gold") + path(star(22), fill="ui_white") +
            place(path(star(40), fill="key_gold"), 20, -22, 0.4) +
            place(path(star(40), fill="key_gold"), 62, 52, 0.3))


def help_picture(key, board, comment, side=None):
    body, bw, bh = board
    W, H = 800, 600
    pad = 40
    extra_w = 240 if side else 0
    s = min((W - 2 * pad - extra_w) / (bw + 20), (H - 2 * pad) / (bh + 10))
    ox = pad + (W - 2 * pad - extra_w - (bw + 20) * s) / 2 + 10 * s
    oy = (H - bh * s) / 2
    pic = [rect(0, 0, W, H, 40, fill="ui_sky_light"),
           rect(0, H * 0.62, W, H * 0.38, 40, fill="grass_light", fill_opacity=0.5),
           place(body, ox, oy, s)]
    if side:
        pic.append(place(side, W - pad - 200, H / 2 - 100, 2.0))
    write(f"help/{key}", W, H, "".join(pic), comment)


def draw_help():
    ok = lambda: icon_check()
    wrong = lambda: icon_close()
    # Drawing: the finger lays a road from the start to the end.
    start = {(0, 0): "start", (3, 2): "end"}
    help_picture("drawing_1", mini_board(4, 3, start, hand_at=(0, 0)),
                 "help, drawing 1: put a finger on the start")
    help_picture("drawing_2", mini_board(4, 3, start, road=[(0, 0), (1, 0), (1, 1), (2, 1)],
                                         hand_at=(2, 1)),
                 "help, drawing 2: drag from square to square to lay the road")
    help_picture("drawing_3", mini_board(4, 3, {(0, 0): "start", (3, 2): "end_full"},
                                         road=[(0, 0), (1, 0), (1, 1), (2, 1), (3, 1), (3, 2)]),
                 "help, drawing 3: reach the end square to finish the level", side=ok())
    # Red: the squares above and below a red house are closed; houses themselves are never road.
    red = {(0, 0): "start", (2, 1): "red", (4, 0): "end"}
    help_picture("red_1", mini_board(5, 4, red), "help, red 1: a red house")
    help_picture("red_2", mini_board(5, 4, red, marks=[(2, 2, "x"), (2, 0, "x")]),
                 "help, red 2: the road may not pass the squares above and below it")
    help_picture("red_3", mini_board(5, 4, {**red, (4, 0): "end_full"},
                                     road=[(0, 0), (0, 1), (1, 1), (1, 2), (1, 3), (2, 3), (3, 3),
                                           (3, 2), (3, 1), (4, 1), (4, 0)]),
                 "help, red 3: a road beside it, clear of those squares, is fine", side=ok())
    # Green: the squares left and right of a green house are closed.
    green = {(0, 1): "start", (2, 1): "green", (4, 1): "end"}
    help_picture("green_1", mini_board(5, 3, green),
                 "help, green 1: a long green-roofed house on a green square")
    help_picture("green_2", mini_board(5, 3, green, marks=[(1, 1, "x"), (3, 1, "x")]),
                 "help, green 2: the road may not pass the squares left and right of it")
    help_picture("green_3", mini_board(5, 3, {**green, (4, 1): "end_full"},
                                       road=[(0, 1), (0, 2), (1, 2), (2, 2), (3, 2), (4, 2), (4, 1)]),
                 "help, green 3: a road over its top is fine", side=ok())
    # Water: the four diagonal neighbours of a pond are closed; a bridge crosses it.
    water = {(0, 1): "start", (2, 1): "water", (4, 1): "end"}
    help_picture("water_1", mini_board(5, 3, water), "help, water 1: a pond")
    help_picture("water_2", mini_board(5, 3, water, marks=[(1, 0, "x"), (1, 2, "x"), (3, 0, "x"),
                                                           (3, 2, "x")]),
                 "help, water 2: the road may not pass the four squares at its corners")
    help_picture("water_3", mini_board(5, 3, {**water, (4, 1): "end_full"},
                                       road=[(0, 1), (1, 1), (2, 1), (3, 1), (4, 1)]),
                 "help, water 3: a bridge takes the road straight over it", side=ok())
    # Keys: every key must be on the road.
    keys = {(0, 0): "start", (1, 2): "key", (3, 0): "end"}
    help_picture("keys_1", mini_board(4, 3, keys), "help, keys 1: a key on the board")
    help_picture("keys_2", mini_board(4, 3, keys, road=[(0, 0), (1, 0), (2, 0), (3, 0)]),
                 "help, keys 2: a road that leaves a key behind is a mistake", side=wrong())
    help_picture("keys_3", mini_board(4, 3, {**keys, (3, 0): "end_full"},
                                      road=[(0, 0), (0, 1), (0, 2), (1, 2), (2, 2), (2, 1), (3, 1),
                                            (3, 0)]),
                 "help, keys 3: collect every key on the way to the end", side=ok())
    # Secrets: some squares hide a petal of the block's flower.
    sec = {(0, 0): "start", (3, 2): "end"}
    help_picture("secrets_1", mini_board(4, 3, sec, marks=[(2, 1, "sparkle")]),
                 "help, secrets 1: some squares hide a secret")
    help_picture("secrets_2", mini_board(4, 3, {**sec, (3, 2): "end_full"},
                                         road=[(0, 0), (1, 0), (1, 1), (2, 1), (3, 1), (3, 2)],
                                         marks=[(2, 1, "sparkle")]),
                 "help, secrets 2: a winning road over it finds the secret")
    flower = (place(open_(OUT / "flower/background.svg") + open_(OUT / "flower/rose/petal1.svg") +
                    open_(OUT / "flower/rose/petal2.svg"), 0, 0))
    help_picture("secrets_3", mini_board(4, 3, sec), "help, secrets 3: each secret is a petal of the block's flower",
                 side=place(flower, -20, -20, 140 / 240))


def open_(file):
    text = file.read_text()
    inner = text[text.index(">", text.index("<svg")) + 1: text.rindex("</svg>")]
    return re.sub(r"<!--.*?-->", "", inner, flags=re.S).strip()


# ---------------------------------------------------------------------------------------------
# Splash, themes menu, effects, the desktop icon
# ---------------------------------------------------------------------------------------------

def draw_splash():
    text, tw = lettering("TOLLGROVE", 150, "ui_paper", "leaf_dark", weight=26, spacing=10, drop=6)
    W, H = 960, 440
    road = (path(f"M40 390 C260 300 520 420 920 330", fill="none", stroke="road_edge",
                 stroke_width=54, stroke_linecap="round") +
            path(f"M40 390 C260 300 520 420 920 330", fill="none", stroke="road", stroke_width=42,
                 stroke_linecap="round") +
            path(f"M40 390 C260 300 520 420 920 330", fill="none", stroke="road_mark",
                 stroke_width=5, stroke_dasharray="22 22"))
    body = (road + place(text, (W - tw) / 2, 80) +
            place(board_piece("key"), W - 190, -30, 1.7) +
            place(flower_shape(50, 50, 40, "flower", "flower_heart"), 10, 0, 1.4))
    write("splash/title", W, H, body, "the game's title lettering over a winding road")

    W, H = 1080, 1920
    hills = (path(f"M0 900 C240 820 420 880 600 840 C780 800 960 830 1080 800 V1920 H0 Z",
                  fill="grass_light") +
             path(f"M0 1040 C300 960 520 1060 760 990 C900 950 1000 960 1080 940 V1920 H0 Z",
                  fill="grass") +
             path(f"M0 1300 C260 1220 560 1320 1080 1200 V1920 H0 Z", fill="grass_dark",
                  fill_opacity=0.55))
    lane = "M540 1920 C520 1700 760 1580 640 1400 C540 1250 420 1150 520 1020 C580 950 640 920 610 860"
    road = (path(lane, fill="none", stroke="road_edge", stroke_width=150, stroke_linecap="round") +
            path(lane, fill="none", stroke="road", stroke_width=124, stroke_linecap="round") +
            path(lane, fill="none", stroke="road_mark", stroke_width=10, stroke_dasharray="40 40"))
    sky = ('<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           f'<stop offset="0" stop-color="{c("ui_sky")}"/>'
           f'<stop offset="1" stop-color="{c("ui_sky_light")}"/></linearGradient></defs>'
           f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>')
    clouds = (place(cloud("ui_white"), 90, 260, 2.2) + place(cloud("ui_white"), 680, 420, 1.6) +
              place(cloud("ui_white"), 420, 140, 1.2))
    sun = circle(880, 200, 90, fill="key_light") + circle(880, 200, 70, fill="key_gold")
    pieces = (place(board_piece("house_red"), 160, 1080, 1.8) +
              place(board_piece("house_green"), 780, 1180, 1.6) +
              place(board_piece("tree"), 60, 1300, 2.4) + place(board_piece("tree"), 860, 980, 1.4) +
              place(board_piece("tree1"), 320, 900, 1.2) +
              place(board_piece("water"), 120, 1560, 2.0) +
              place(board_piece("debris/flower"), 760, 1640, 1.2) +
              place(board_piece("debris/flower"), 900, 1500, 0.9) +
              place(board_piece("debris/flower"), 330, 1700, 1.0))
    write("splash/background", W, H, sky + sun + clouds + hills + road + pieces,
          "the splash screen behind the title: meadow hills and the road")


def draw_themes_menu():
    card = (paper(440, 620, 40) + rect(30, 30, 380, 440, 26, fill="ui_paper_edge") +
            rect(40, 40, 360, 420, 20, fill="grass"))
    write("themes/card", 440, 620, card,
          "a theme's card: the preview shows in the window, name and price below it")
    badge = (circle(60, 66, 54, fill="ui_green_dark") + circle(60, 60, 54, fill="ui_green") +
             path("M32 60 L52 80 L88 42", fill="none", stroke="ui_white", stroke_width=14,
                  stroke_linecap="round", stroke_linejoin="round"))
    write("themes/equipped", 120, 120, badge, "marks the theme in use")
    write("themes/locked", 120, 120, circle(60, 64, 54, fill="ui_locked_dark") +
          circle(60, 60, 54, fill="ui_locked") + place(icon_lock(), 16, 14, 0.88),
          "marks a theme not bought yet")


def draw_logo():
    """The square logo of the splash: the name in two rows on a meadow badge, and the road."""
    top, tw1 = lettering("TOLL", 150, "ui_paper", "leaf_dark", weight=26, spacing=10, drop=6)
    bottom, tw2 = lettering("GROVE", 150, "ui_paper", "leaf_dark", weight=26, spacing=10, drop=6)
    lane = "M100 570 C240 490 470 620 600 520"
    body = (circle(350, 362, 330, fill="grass_dark") + circle(350, 350, 330, fill="grass") +
            circle(350, 350, 300, fill="grass_light", fill_opacity=0.35) +
            path(lane, fill="none", stroke="road_edge", stroke_width=64, stroke_linecap="round") +
            path(lane, fill="none", stroke="road", stroke_width=50, stroke_linecap="round") +
            path(lane, fill="none", stroke="road_mark", stroke_width=6, stroke_dasharray="24 24") +
            place(top, 350 - tw1 / 2, 120) + place(bottom, 350 - tw2 / 2, 300) +
            place(board_piece("key"), 470, 20, 1.6) +
            place(flower_shape(50, 50, 40, "flower", "flower_heart"), 80, 60, 1.3))
    write("splash/logo", 700, 700, body, "the game's logo on the splash: the name on a meadow badge")


def glow(r_inner=0.0, opacity=1.0):
    """A white radial glow over the whole box (effects are white: their tint colours them)."""
    return ('<defs><radialGradient id="g" cx="50" cy="50" r="50" gradientUnits="userSpaceOnUse">'
            f'<stop offset="{r_inner}" stop-color="#ffffff" stop-opacity="{opacity}"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>' +
            circle(50, 50, 50, fill="url(#g)"))


def star4(cx, cy, r, fill, opacity=1.0):
    k = r * 0.22
    d = (f"M{cx} {cy - r} C{cx + k} {cy - k} {cx + k} {cy - k} {cx + r} {cy} "
         f"C{cx + k} {cy + k} {cx + k} {cy + k} {cx} {cy + r} "
         f"C{cx - k} {cy + k} {cx - k} {cy + k} {cx - r} {cy} "
         f"C{cx - k} {cy - k} {cx - k} {cy - k} {cx} {cy - r} Z")
    return path(d, fill=fill, fill_opacity=opacity)


def draw_effects():
    write("fx/spark", 64, 64, sparkle(), "a spark of the sparkles around buttons", view="0 0 100 100")
    for fam in ("red", "gold", "blue", "green", "violet"):
        write(f"fx/confetti_{fam}", 40, 24, rect(0, 0, 40, 24, 5, fill=f"ui_{fam}") +
              rect(0, 0, 40, 8, 4, fill=f"ui_{fam}_light", fill_opacity=0.6),
              f"a {fam} confetti strip")
    leaf = "M50 6 C82 26 86 70 50 94 C14 70 18 26 50 6 Z"
    write("fx/leaf", 120, 120,
          group(path(leaf, fill="leaf_dark") + place(path(leaf, fill="leaf"), 4, -3, 0.92) +
                path("M50 14 V88", stroke="leaf_dark", stroke_width=4, stroke_linecap="round"),
                "rotate(-30 50 50)"),
          "a leaf drifting across the splash", view="0 0 100 100")

    # Effects the game tints and fades: white, so the material's colour gives them theirs.
    fx = ART / "effects"
    write("petal_sparkle", 100, 100, glow(0.15, 0.9) + star4(50, 50, 34, "#ffffff"),
          "the sparkle where a found petal lights up (white)", root=fx)
    write("flower_sparkle", 160, 160,
          glow(0.1, 0.6) + "".join(star4(50 + 34 * math.cos(math.radians(a)),
                                         50 + 34 * math.sin(math.radians(a)), 9, "#ffffff")
                                   for a in range(0, 360, 45)) + star4(50, 50, 20, "#ffffff"),
          "sparkles in a ring around a flower (white)", view="0 0 100 100", root=fx)
    write("flower_light", 200, 200, glow(0.0, 0.8), "a soft light behind a flower (white)",
          view="0 0 100 100", root=fx)
    rays = "".join(path(f"M50 50 L{50 + 50 * math.cos(math.radians(a)):.1f} "
                        f"{50 + 50 * math.sin(math.radians(a)):.1f} "
                        f"L{50 + 50 * math.cos(math.radians(a + 10)):.1f} "
                        f"{50 + 50 * math.sin(math.radians(a + 10)):.1f} Z",
                        fill="#ffffff", fill_opacity=0.35) for a in range(0, 360, 30))
    write("flower_complete", 200, 200, glow(0.2, 0.7) + rays,
          "rays of a completed flower (white; each block tints them its colour)",
          view="0 0 100 100", root=fx)
    write("sparks", 100, 100, "".join(star4(50 + 36 * math.cos(math.radians(a)),
                                            50 + 36 * math.sin(math.radians(a)),
                                            7 + 4 * (k % 2), "#ffffff")
                                      for k, a in enumerate(range(0, 360, 40))),
          "sparks around a button that wants a tap (white)", view="0 0 100 100", root=fx)
    write("alert_glow", 100, 100, glow(0.3, 0.9), "the glow behind an alert badge (white)",
          view="0 0 100 100", root=fx)
    # Shown as they are, untinted: these two are coloured.
    write("flower_pop", 90, 90,
          "".join(star4(50 + 34 * math.cos(math.radians(a)), 50 + 34 * math.sin(math.radians(a)),
                        10, "key_gold") for a in range(0, 360, 60)) +
          circle(50, 50, 14, fill="key_light", fill_opacity=0.8),
          "the pop of a reward flower landing in its bed (gold, shown untinted)",
          view="0 0 100 100", root=fx)
    write("reward_sparks", 640, 260,
          "".join(star4(x, y, r, "key_gold", 0.9) for x, y, r in
                  ((40, 60, 18), (600, 50, 22), (90, 210, 12), (560, 200, 16), (320, 18, 12),
                   (200, 240, 10), (460, 236, 12), (20, 140, 10), (620, 140, 12))) +
          "".join(star4(x, y, r, "#ffffff", 0.9) for x, y, r in
                  ((40, 60, 8), (600, 50, 10), (560, 200, 7))),
          "gold sparkles around the daily reward button (shown untinted)", root=fx)


def draw_designer():
    """The level designer's board: a plain tile its scene tints by the square's kind, and the
    markers drawn over it (half a square)."""
    root = ART / "generator"
    write("square", 100, 100, rect(3, 3, 94, 94, 12, fill="#ffffff") +
          rect(3, 80, 94, 17, 8, fill="#000000", fill_opacity=0.12) +
          rect(10, 9, 80, 18, 9, fill="#ffffff", fill_opacity=0.5),
          "a designer's square: white, tinted by its kind", root=root)
    write("start", 100, 100, circle(50, 54, 42, fill="start_mark", fill_opacity=0.5) +
          circle(50, 50, 42, fill="ui_white") + circle(50, 50, 30, fill="start_mark"),
          "the start marker", root=root)
    write("end", 100, 100, rect(24, 8, 10, 86, 4, fill="post") +
          path("M34 12 L84 26 L60 38 L84 52 L34 60 Z", fill="end_flag_full", stroke="post",
               stroke_width=4, stroke_linejoin="round") + circle(29, 8, 7, fill="post_top"),
          "the end marker: a flag", root=root)
    write("key", 100, 100, icon_key(), "the key marker", root=root)
    drop = "M50 8 C66 34 82 50 82 66 C82 84 68 94 50 94 C32 94 18 84 18 66 C18 50 34 34 50 8 Z"
    write("water", 100, 100, path(drop, fill="water_deep") +
          place(path(drop, fill="water"), 6, 6, 0.88) +
          ellipse(40, 60, 7, 11, fill="water_light", fill_opacity=0.8),
          "the water marker: a drop", root=root)


def draw_theme_previews():
    """The themes menu's buttons: a small meadow of each theme, in the theme's own colours (they
    live with the board's drawings, so every palette colours them), in three states."""
    W = 260
    scene = (rect(30, 58, 200, 140, 24, fill="grass") +
             rect(30, 150, 200, 48, 0, fill="grass_dark", fill_opacity=0.25) +
             path("M40 170 C90 120 150 200 220 110", fill="none", stroke="road_edge",
                  stroke_width=30, stroke_linecap="round") +
             path("M40 170 C90 120 150 200 220 110", fill="none", stroke="road",
                  stroke_width=22, stroke_linecap="round") +
             rect(46, 76, 46, 40, 10, fill="water") +
             place(board_piece("tree"), 150, 56, 0.6) + place(board_piece("house_red"), 88, 98, 0.55) +
             place(board_piece("key"), 170, 130, 0.5))
    frame = lambda edge, face: (rect(0, 8, W, W - 8, 36, fill="#000000", fill_opacity=0.18) +
                                rect(0, 0, W, W - 4, 36, fill=edge) +
                                rect(8, 8, W - 16, W - 20, 30, fill=face))
    # The lock and the tick sit in the bottom corners, clear of the name along the top and of
    # the price in the middle of the bottom band.
    lock = place(circle(50, 52, 50, fill="ui_locked_dark") + circle(50, 50, 50, fill="ui_locked") +
                 place(icon_lock(), 10, 8, 0.8), 10, 198, 0.5)
    tick = place(circle(50, 54, 50, fill="ui_green_dark") + circle(50, 50, 50, fill="ui_green") +
                 place(icon_check_white(), 8, 8, 0.84), 194, 192, 0.56)
    drawings = ART / "drawings"
    write("preview_buy", W, W, frame("ui_paper_edge", "ui_paper") + scene +
          rect(30, 58, 200, 140, 24, fill="#000000", fill_opacity=0.12) + lock,
          "themes menu: a theme not bought yet (the name above, the price below)", root=drawings)
    write("preview_owned", W, W, frame("ui_paper_edge", "ui_paper") + scene,
          "themes menu: a theme bought, not in use", root=drawings)
    write("preview_selected", W, W, frame("ui_green_dark", "ui_green_light") + scene + tick,
          "themes menu: the theme in use", root=drawings)


def draw_app_icon():
    """The desktop icon: the same picture as ui/app_icon, with the palette's colours written in."""
    lane = "M60 200 V140 C60 96 96 96 128 96 C160 96 196 96 196 56"
    body = (rect(0, 0, 256, 256, 56, fill="grass_dark") + rect(0, 0, 256, 246, 56, fill="grass") +
            path(lane, fill="none", stroke="road_edge", stroke_width=56, stroke_linecap="round") +
            path(lane, fill="none", stroke="road", stroke_width=44, stroke_linecap="round") +
            path(lane, fill="none", stroke="road_mark", stroke_width=5, stroke_dasharray="14 14") +
            place(board_piece("house_red"), 130, 130, 0.9) +
            place(board_piece("key"), 8, 20, 0.8) +
            place(flower_shape(50, 50, 40, "flower", "flower_heart"), 176, 8, 0.7))
    write("app_icon", 256, 256, body, "the game's icon: a road through the meadow, a house and a key")
    palette = load_palette("common")
    plain = (OUT / "app_icon.svg").read_text()
    plain = re.sub(r"\{\{\s*([A-Za-z0-9_]+)\s*\}\}", lambda m: palette[m.group(1)], plain)
    plain = plain.replace("<!-- the game's icon", "<!-- the desktop icon (plain colours), the game's icon")
    (ART / "icon").mkdir(exist_ok=True)
    (ART / "icon" / "tollgrove.svg").write_text(plain)


def load_palette(name, depth=0):
    colours = {}
    for line in (ART / "palettes" / f"{name}.palette").read_text().splitlines():
        line = line.split("//")[0].strip()
        if not line:
            continue
        k, v = (s.strip() for s in line.split("=", 1))
        if k == "inherit":
            colours.update(load_palette(v, depth + 1))
        else:
            colours[k] = v
    if depth == 0:
        for k in list(colours):
            v = colours[k]
            while not v.startswith("#"):
                v = colours[v]
            colours[k] = v
    return colours


# The keys the game's scenes name, and the pictures above that draw them. Scenes were written
# while the art was, so their names are their own; this table is where the two meet.
GAME_KEYS = {
    # The start scene
    "ui/splash_background": "ui/splash/background",
    "ui/logo": "ui/splash/logo",
    "ui/leaf": "ui/fx/leaf",
    "ui/start_button": "ui/button/start",
    # The shell: top bar, settings, hints
    "ui/close": "ui/icon/close",
    "ui/topbar_settings": "ui/button/topbar_settings",
    "ui/topbar_store": "ui/button/topbar_store",
    "ui/topbar_themes": "ui/button/topbar_themes",
    "ui/topbar_profile": "ui/button/topbar_profile",
    "ui/sound_on": "ui/icon/sound_on",
    "ui/sound_off": "ui/icon/sound_off",
    "ui/alert_badge": "ui/icon/alert",
    "ui/hand_point": "ui/icon/hand",
    "ui/top_bar": "ui/panel/topbar_white",
    "ui/debug_button": "ui/button/grey",
    # The board's results pop-up
    "ui/golden_flower": "ui/bank/flower",
    "ui/coin_bank": "ui/bank/panel",
    "ui/bank": "ui/bank/panel",
    "ui/question_mark": "ui/icon/question",
    "ui/prize_wheel_0": "ui/wheel/layout0",
    "ui/prize_wheel_1": "ui/wheel/layout1",
    "ui/prize_wheel_2": "ui/wheel/layout2",
    "ui/prize_wheel_arrow": "ui/wheel/arrow",
    "ui/button_spin_again": "ui/button/spin_again",
    "ui/results_popup": "ui/panel/popup_dark",
    "ui/progress_bar": "ui/panel/bar_back",
    "ui/progress_fill": "ui/panel/bar_fill",
    "ui/button_replay": "ui/button/replay",
    "ui/button_replay_ad": "ui/button/replay_ad",
    "ui/button_next": "ui/button/next",
    "ui/button_next_ad": "ui/button/next_ad",
    "ui/button_menu": "ui/button/main_menu",
    "ui/button_menu_ad": "ui/button/main_menu_ad",
    "ui/secret_completion_bg": "ui/panel/celebration",
    # The level menus
    "ui/menu_background": "ui/panel/menu_background",
    "ui/card_body": "ui/card/body",
    "ui/card_footer": "ui/card/footer",
    "ui/card_header_open": "ui/card/campaign_open",
    "ui/card_header_locked": "ui/card/campaign_locked",
    "ui/card_header_locked_video": "ui/card/daily_locked_ad",
    "ui/icon_red": "ui/icon/red",
    "ui/icon_green": "ui/icon/green",
    "ui/icon_orange": "ui/icon/water",
    "ui/icon_key": "ui/icon/key",
    "ui/icon_secret": "ui/icon/question",
    "ui/icon_none": "ui/blank",
    "ui/icon_RedHouse": "ui/icon/red",
    "ui/icon_BlueHouse": "ui/icon/green",
    "ui/icon_Water": "ui/icon/water",
    "ui/icon_Key": "ui/icon/key",
    "ui/check_mark": "ui/icon/check",
    "ui/price_tag": "ui/card/price",
    "ui/level_button": "ui/card/level",
    "ui/secret_marker": "ui/card/level_secret",
    "ui/scroll_handle": "ui/panel/scroll_handle",
    "ui/arrow_left": "ui/icon/arrow_left",
    "ui/arrow_right": "ui/icon/arrow_right",
    "ui/icon_back": "ui/icon/back",
    "ui/reward_button_active": "ui/button/reward_active",
    "ui/reward_button_waiting": "ui/button/reward_inactive",
    "ui/reward_footer_active": "ui/panel/strip_gold",
    "ui/reward_footer_waiting": "ui/panel/strip_grey",
    "ui/reward_shadow": "ui/panel/shadow",
    "ui/rewardflower_plain": "ui/bank/flower",
    "ui/flower_pop": "effects/flower_pop",
    "ui/reward_sparks": "effects/reward_sparks",
    "ui/alert_glow": "effects/alert_glow",
    # The themes menu
    "ui/panel": "ui/panel/popup",
    "ui/button_buy": "ui/button/buy",
    "ui/button_equip": "ui/button/equip",
}

CAMPAIGN_BLOCKS = 21


def block_hue(block):
    """Each campaign block's flower has a colour of its own, the hues taken in turn."""
    return HUES[(block - 1) % len(HUES)]


def game_key_families():
    """Keys the scenes make from a block number, a theme or a part name."""
    keys = {}
    for b in range(1, CAMPAIGN_BLOCKS + 1):
        hue = f"ui/flower/{block_hue(b)}"
        # The menu's cards: background, petals 1-4, the whole flower, open and locked outlines.
        parts = {"background": "ui/flower/background", "full": f"{hue}/complete",
                 "outline_open": "ui/flower/outline_open",
                 "outline_locked": "ui/flower/outline_locked"}
        for k in range(1, 5):
            parts[f"petal_{k}"] = f"{hue}/petal{k}"
        for part, target in parts.items():
            keys[f"ui/flower_{b:02d}_{part}"] = target
        # The results pop-up: outline, petals, the whole flower, and the white petals.
        keys[f"flowers/block_{b:02d}_outline"] = "ui/flower/outline"
        keys[f"flowers/block_{b:02d}_complete"] = f"{hue}/complete"
        for k in range(1, 5):
            keys[f"flowers/block_{b:02d}_petal{k}"] = f"{hue}/petal{k}"
            keys[f"flowers/block_{b:02d}_white{k}"] = f"ui/flower/white{k}"
        keys[f"flowers/block_{b:02d}_white5"] = "ui/flower/white4"  # listed, never shown
        # The daily reward's bed of flowers: one per completed block flower.
        keys[f"ui/rewardflower_{b:02d}"] = f"{hue}/complete"
    themes = sorted(p.stem for p in (ART / "palettes").glob("*.palette") if p.stem != "common")
    for theme in themes:
        for state in ("buy", "owned", "selected"):
            keys[f"ui/theme_{theme}_{state}"] = f"themes/{theme}/preview_{state}"
    return keys


def write_aliases():
    keys = {**GAME_KEYS, **game_key_families()}
    lines = ["// Keys the game names, and the key whose drawing draws each (engine/platform/sdl/",
             "// ArtLibrary reads this). Written by content/art/tools/draw_ui.py from its table",
             "// GAME_KEYS: change the table there and run it again."]
    for key in sorted(keys):
        target = keys[key]
        if target.startswith("ui/") and not (ART / f"{target}.svg").exists():
            raise SystemExit(f"{key} names {target}, which has no drawing")
        lines.append(f"{key} = {target}")
    (ART / "aliases").write_text("\n".join(lines) + "\n")
    return keys


def write_index():
    lines = ["// Every interface picture this folder holds: key, size in reference pixels, what it is.",
             "// Written by content/art/tools/draw_ui.py; content/art/README.md explains the keys."]
    for key, w, h, comment in sorted(written):
        lines.append(f"ui/{key}  {w}x{h}  {comment}")
    (OUT / "INDEX").write_text("\n".join(lines) + "\n")


def main():
    if OUT.exists():
        shutil.rmtree(OUT)
    OUT.mkdir(parents=True)
    draw_icons()
    draw_buttons()
    draw_cards()
    draw_bank()
    draw_flowers()
    draw_wheel()
    draw_help()
    draw_splash()
    draw_logo()
    draw_themes_menu()
    draw_effects()
    draw_theme_previews()
    draw_designer()
    draw_app_icon()
    write_aliases()
    write_index()
    print(f"{len(written)} pictures in {OUT}")


if __name__ == "__main__":
    main()
