"""Shared palette, drawing helpers and the picture registry.

Every picture is a function that draws into a `Pic` (an SVG canvas in pixels, y down) and is
registered with `@picture(name, width, height)`. Positions the game gives in a parent's own space
count from the lower-left corner; `Pic.up(y)` converts them.
"""
import math
from functools import lru_cache

# Palette of the art direction (sRGB)
MARIGOLD = "#F7A21B"
SAFFRON = "#F26B1D"
VERMILION = "#D7262B"
DEEP_RED = "#9E1B32"
GOLD_LIGHT = "#F2C14E"
GOLD = "#D4A017"
GOLD_SHADE = "#A8740F"
MAGENTA = "#C2187A"
PEACOCK = "#0F7C8C"
LEAF = "#4C9A2A"
MEHNDI = "#6B7A1E"
CREAM = "#FFF4DC"
SAND = "#F3D9A4"
OUTLINE = "#4A2410"
SHADOW = "#00000033"
SKIN = ["#F1C9A5", "#E2AE86", "#CF9470", "#B97A56"]
CHEEK = "#E58A7A"
DUSK = "#5B3A8E"
EVENING = "#2F4A8A"
GLOW = "#FFE9A8"
WHITE = "#FFFFFF"
ROSE = "#E8447A"

LATIN_FONT = "Comfortaa, DejaVu Sans, sans-serif"
DEVA_FONT = "Noto Sans Devanagari, Lohit Devanagari, sans-serif"
_FONT_FILES = {
    "latin": "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "deva": "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf",
}

REGISTRY = {}   # name -> (width, height, draw function)


def picture(name, width, height):
    """Register a drawing function under the package file name it produces."""
    def wrap(fn):
        if name in REGISTRY:
            raise ValueError(f"picture {name} registered twice")
        REGISTRY[name] = (width, height, fn)
        return fn
    return wrap


def family(names_sizes, fn):
    """Register one drawing function for several names; fn(p, index) with index from 0."""
    for i, (name, w, h) in enumerate(names_sizes):
        picture(name, w, h)(lambda p, i=i: fn(p, i))


def is_deva(text):
    return any("\u0900" <= ch <= "\u097F" for ch in text)


@lru_cache(maxsize=None)
def _font(kind, size):
    from PIL import ImageFont
    try:
        return ImageFont.truetype(_FONT_FILES[kind], size)
    except OSError:
        return None


def text_width(text, size):
    """Approximate advance width of a bold label, for fitting words into their boxes."""
    font = _font("deva" if is_deva(text) else "latin", 100)
    if font is None:
        return 0.6 * size * len(text)
    return font.getlength(text) * size / 100.0


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def fmt(v):
    if isinstance(v, float):
        return f"{v:.2f}".rstrip("0").rstrip(".")
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{esc(fmt(v))}"')
    return " ".join(out)


def lighten(hexcol, f):
    """Mix a colour towards white (f > 0) or black (f < 0)."""
    h = hexcol.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    if f >= 0:
        r, g, b = (round(c + (255 - c) * f) for c in (r, g, b))
    else:
        r, g, b = (round(c * (1 + f)) for c in (r, g, b))
    return f"#{r:02X}{g:02X}{b:02X}"


class Pic:
    """An SVG canvas in pixels with y pointing down, plus helpers for common shapes."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def up(self, y):
        return self.h - y

    def uid(self, stem="g"):
        self._n += 1
        return f"{stem}{self._n}"

    def raw(self, s):
        self.body.append(s)

    def el(self, tag, **kw):
        self.body.append(f"<{tag} {attrs(**kw)}/>")

    def open(self, transform=None, opacity=None, clip=None):
        self.body.append(f'<g {attrs(transform=transform, opacity=opacity, clip_path=clip)}>')

    def close(self):
        self.body.append("</g>")

    # gradients and clips
    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("lg")
        st = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                     for o, c, a in (s if len(s) == 3 else (s[0], s[1], None) for s in stops))
        self.defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{st}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("rg")
        st = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                     for o, c, a in (s if len(s) == 3 else (s[0], s[1], None) for s in stops))
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        self.defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" fx="{fx}" fy="{fy}">{st}</radialGradient>')
        return f"url(#{gid})"

    def clip(self, inner):
        cid = self.uid("cp")
        self.defs.append(f'<clipPath id="{cid}">{inner}</clipPath>')
        return f"url(#{cid})"

    def blur(self, sd):
        fid = self.uid("bl")
        self.defs.append(f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
                         f'<feGaussianBlur stdDeviation="{sd}"/></filter>')
        return f"url(#{fid})"

    # primitives
    def rect(self, x, y, w, h, r=0, fill="none", stroke=None, sw=None, **kw):
        self.el("rect", x=x, y=y, width=w, height=h, rx=r, fill=fill, stroke=stroke, stroke_width=sw,
                stroke_linejoin="round" if stroke else None, **kw)

    def circle(self, cx, cy, r, fill="none", stroke=None, sw=None, **kw):
        self.el("circle", cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw, **kw)

    def ellipse(self, cx, cy, rx, ry, fill="none", stroke=None, sw=None, **kw):
        self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke, stroke_width=sw, **kw)

    def path(self, d, fill="none", stroke=None, sw=None, **kw):
        self.el("path", d=d, fill=fill, stroke=stroke, stroke_width=sw,
                stroke_linejoin="round" if stroke else None, stroke_linecap="round" if stroke else None, **kw)

    def poly(self, pts, fill="none", stroke=None, sw=None, closed=True, **kw):
        d = "M" + " L".join(f"{fmt(float(x))},{fmt(float(y))}" for x, y in pts) + (" Z" if closed else "")
        self.path(d, fill, stroke, sw, **kw)

    def text(self, x, y, s, size, fill=WHITE, stroke=OUTLINE, sw=None, anchor="middle", weight="bold",
             max_width=None, rotate=None, opacity=None):
        """A label centred on its baseline at x; outlined words, shrunk to max_width if given."""
        if max_width:
            wdt = text_width(s, size)
            if wdt > max_width:
                size = size * max_width / wdt
        if sw is None:
            sw = max(3, size * 0.16)
        fam = DEVA_FONT if is_deva(s) else LATIN_FONT
        tr = f"rotate({rotate} {fmt(float(x))} {fmt(float(y))})" if rotate else None
        self.body.append(
            f'<text {attrs(x=x, y=y, font_family=fam, font_size=round(size, 1), font_weight=weight, text_anchor=anchor, fill=fill, stroke=stroke, stroke_width=round(sw, 1) if stroke else None, stroke_linejoin="round", paint_order="stroke", transform=tr, opacity=opacity)}>{esc(s)}</text>')

    def svg(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}"><defs>{"".join(self.defs)}</defs>{"".join(self.body)}</svg>\n')


# ---------------------------------------------------------------------------------------------
# Shapes shared by many pictures

def star_pts(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star(p, cx, cy, r, fill=GOLD_LIGHT, stroke=OUTLINE, sw=3, n=5):
    p.poly(star_pts(cx, cy, r, r * 0.48, n), fill=fill, stroke=stroke, sw=sw)


def heart_d(cx, cy, s):
    """A heart of width about 2s centred at (cx, cy)."""
    return (f"M{cx},{cy + s * 0.9} C{cx - s * 1.5},{cy - s * 0.05} {cx - s * 0.9},{cy - s * 1.15} {cx},{cy - s * 0.45} "
            f"C{cx + s * 0.9},{cy - s * 1.15} {cx + s * 1.5},{cy - s * 0.05} {cx},{cy + s * 0.9} Z")


def drop_shadow(p, shape_fn, dx=0, dy=6, opacity=0.25):
    """Soft shadow as an offset translucent copy (cheap to render, no blur)."""
    p.open(transform=f"translate({dx},{dy})", opacity=opacity)
    shape_fn("#000000")
    p.close()


def marigold(p, cx, cy, r, col=MARIGOLD, sw=None):
    """A round marigold bloom: ruffled outer ring, lighter heart."""
    sw = sw if sw is not None else max(1.2, r * 0.12)
    n = 12
    pts = []
    for i in range(n * 2):
        a = math.pi * i / n
        rr = r if i % 2 == 0 else r * 0.84
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    p.poly(pts, fill=col, stroke=OUTLINE, sw=sw)
    p.circle(cx, cy, r * 0.62, fill=lighten(col, 0.25))
    p.circle(cx, cy, r * 0.3, fill=lighten(col, -0.25))
    p.circle(cx - r * 0.3, cy - r * 0.35, r * 0.16, fill=WHITE, opacity=0.5)


def rose(p, cx, cy, r, col=ROSE):
    p.circle(cx, cy, r, fill=col, stroke=OUTLINE, sw=max(1.2, r * 0.12))
    p.path(f"M{cx - r * 0.55},{cy} a{r * 0.55},{r * 0.55} 0 1 1 {r * 0.9},{r * 0.3}", stroke=lighten(col, -0.35),
           sw=max(1, r * 0.12))
    p.circle(cx - r * 0.3, cy - r * 0.35, r * 0.18, fill=WHITE, opacity=0.45)


def leaf(p, x, y, length, angle, col=LEAF, sw=2):
    """A mango-style leaf from (x, y) pointing at angle degrees (0 = right, 90 = down)."""
    a = math.radians(angle)
    ex, ey = x + length * math.cos(a), y + length * math.sin(a)
    nx, ny = -math.sin(a) * length * 0.28, math.cos(a) * length * 0.28
    mx, my = (x + ex) / 2, (y + ey) / 2
    p.path(f"M{x:.1f},{y:.1f} Q{mx + nx:.1f},{my + ny:.1f} {ex:.1f},{ey:.1f} Q{mx - nx:.1f},{my - ny:.1f} {x:.1f},{y:.1f} Z",
           fill=col, stroke=OUTLINE, sw=sw)
    p.path(f"M{x:.1f},{y:.1f} L{ex:.1f},{ey:.1f}", stroke=lighten(col, 0.35), sw=max(1, sw * 0.6))


def garland_swag(p, x0, x1, y, sag, r=9, cols=(MARIGOLD, SAFFRON)):
    """A marigold garland hanging in one curve between two points."""
    n = max(3, int(abs(x1 - x0) / (r * 1.5)))
    for i in range(n + 1):
        t = i / n
        x = x0 + (x1 - x0) * t
        yy = y + sag * 4 * t * (1 - t)
        marigold(p, x, yy, r, cols[i % len(cols)])


def toran(p, x0, x1, y, drop=60, r=10):
    """Door toran: a straight marigold band with hanging strands and mango leaves."""
    step = r * 1.7
    n = int((x1 - x0) / step)
    for i in range(n + 1):
        x = x0 + i * step
        if i % 3 == 1:
            leaf(p, x, y + r * 0.5, drop * 0.75, 90, LEAF if i % 2 else MEHNDI, sw=1.8)
    for i in range(n + 1):
        x = x0 + i * step
        marigold(p, x, y, r, MARIGOLD if i % 2 else SAFFRON)
        if i % 3 == 0:
            for k in range(1, 4):
                marigold(p, x, y + k * r * 1.5, r * (0.85 - 0.1 * k), SAFFRON if k % 2 else MARIGOLD)


def diya(p, cx, cy, s=1.0, flame=True):
    """An oil lamp: clay bowl, flame with glow."""
    if flame:
        p.circle(cx, cy - 22 * s, 30 * s, fill=p.rad([(0, GLOW, 0.9), (1, GLOW, 0)]))
        p.path(f"M{cx},{cy - 42 * s} C{cx + 11 * s},{cy - 24 * s} {cx + 8 * s},{cy - 8 * s} {cx},{cy - 6 * s} "
               f"C{cx - 8 * s},{cy - 8 * s} {cx - 11 * s},{cy - 24 * s} {cx},{cy - 42 * s} Z",
               fill=p.lin([(0, "#FFF7C2"), (0.6, MARIGOLD), (1, SAFFRON)]), stroke=OUTLINE, sw=1.5 * s)
    p.path(f"M{cx - 24 * s},{cy - 6 * s} Q{cx},{cy + 22 * s} {cx + 24 * s},{cy - 6 * s} Z",
           fill=p.lin([(0, "#D9733A"), (1, "#8C3B1A")]), stroke=OUTLINE, sw=2.5 * s)
    p.path(f"M{cx - 16 * s},{cy + 1 * s} Q{cx},{cy + 9 * s} {cx + 16 * s},{cy + 1 * s}", stroke=GOLD_LIGHT, sw=2 * s)


def kalash(p, cx, base_y, s=1.0, body=GOLD, rice=False, coconut=True):
    """Brass pot with mango leaves and a coconut (or a heap of rice), standing on base_y."""
    w = 70 * s
    top = base_y - 120 * s
    neck_y = base_y - 100 * s
    fill = p.lin([(0, lighten(body, 0.45)), (0.45, body), (1, lighten(body, -0.35))], 0, 0, 1, 0)
    p.ellipse(cx, base_y, w * 0.8, 9 * s, fill="#000000", opacity=0.18)
    p.path(f"M{cx - 22 * s},{neck_y} C{cx - w * 1.15},{neck_y + 15 * s} {cx - w * 1.05},{base_y - 8 * s} {cx - 28 * s},{base_y} "
           f"L{cx + 28 * s},{base_y} C{cx + w * 1.05},{base_y - 8 * s} {cx + w * 1.15},{neck_y + 15 * s} {cx + 22 * s},{neck_y} Z",
           fill=fill, stroke=OUTLINE, sw=4 * s)
    # red thread with a band of gold dots
    p.path(f"M{cx - w * 0.92},{base_y - 52 * s} Q{cx},{base_y - 38 * s} {cx + w * 0.92},{base_y - 52 * s}",
           stroke=VERMILION, sw=5 * s)
    for i in range(-3, 4):
        p.circle(cx + i * 17 * s, base_y - 44 * s + abs(i) * -2 * s, 3.2 * s, fill=GOLD_LIGHT, stroke=OUTLINE, sw=1)
    p.rect(cx - 26 * s, top + 12 * s, 52 * s, 10 * s, r=5 * s, fill=lighten(body, 0.2), stroke=OUTLINE, sw=3 * s)
    if rice:
        p.path(f"M{cx - 30 * s},{top + 14 * s} Q{cx},{top - 26 * s} {cx + 30 * s},{top + 14 * s} Z",
               fill=CREAM, stroke=OUTLINE, sw=3 * s)
        for i in range(9):
            gx = cx - 18 * s + (i * 37 % 36) * s
            gy = top + 2 * s - (i * 13 % 12) * s
            p.ellipse(gx, gy, 2.6 * s, 1.4 * s, fill=SAND, transform=f"rotate({i * 40} {gx:.1f} {gy:.1f})")
    if coconut:
        for ang in (-150, -120, -60, -30):
            leaf(p, cx, top + 12 * s, 46 * s, ang, LEAF, sw=2.2 * s)
        p.ellipse(cx, top - 2 * s, 22 * s, 20 * s, fill=p.rad([(0, "#C98B4A"), (1, "#7A4A22")], 0.4, 0.35),
                  stroke=OUTLINE, sw=3 * s)
        p.path(f"M{cx - 6 * s},{top - 20 * s} Q{cx},{top - 34 * s} {cx + 4 * s},{top - 20 * s}", stroke="#7A4A22",
               sw=3 * s)
        p.ellipse(cx - 7 * s, top - 8 * s, 6 * s, 4 * s, fill=WHITE, opacity=0.3)
    p.ellipse(cx - w * 0.45, base_y - 70 * s, 8 * s, 18 * s, fill=WHITE, opacity=0.35)


def rangoli(p, cx, cy, r, cols=(MAGENTA, MARIGOLD, PEACOCK, VERMILION, LEAF), squash=1.0):
    """A round rangoli, drawn flat then squashed vertically for perspective."""
    p.open(transform=f"translate({cx},{cy}) scale(1,{squash})")
    p.circle(0, 0, r, fill=cols[0], stroke=OUTLINE, sw=3)
    n = 12
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = r * 0.8 * math.cos(a), r * 0.8 * math.sin(a)
        p.ellipse(x, y, r * 0.22, r * 0.1, fill=cols[1], stroke=OUTLINE, sw=1.5,
                  transform=f"rotate({math.degrees(a):.1f} {x:.1f} {y:.1f})")
    p.circle(0, 0, r * 0.62, fill=cols[2], stroke=OUTLINE, sw=2)
    for i in range(8):
        a = 2 * math.pi * i / 8 + math.pi / 8
        x, y = r * 0.42 * math.cos(a), r * 0.42 * math.sin(a)
        p.ellipse(x, y, r * 0.16, r * 0.08, fill=CREAM, stroke=OUTLINE, sw=1.2,
                  transform=f"rotate({math.degrees(a):.1f} {x:.1f} {y:.1f})")
    p.circle(0, 0, r * 0.24, fill=cols[3], stroke=OUTLINE, sw=1.5)
    p.circle(0, 0, r * 0.1, fill=GOLD_LIGHT)
    for i in range(24):
        a = 2 * math.pi * i / 24
        p.circle(r * 1.08 * math.cos(a), r * 1.08 * math.sin(a), r * 0.035, fill=CREAM)
    p.close()


def bulb(p, x, y, r, col, lit, angle=0):
    """One festoon bulb hanging from its holder at (x, y): glass drop, brass cap, glint."""
    p.open(transform=f"translate({x:.1f},{y:.1f}) rotate({angle:.1f})")
    if lit:
        p.circle(0, r * 1.3, r * 2.7, fill=p.rad([(0, GLOW, 0.85), (0.45, col, 0.35), (1, col, 0)]))
        body = p.rad([(0, WHITE), (0.35, lighten(col, 0.6)), (1, lighten(col, 0.1))], 0.38, 0.35, 0.7)
    else:
        body = p.rad([(0, lighten(col, 0.15)), (1, lighten(col, -0.4))], 0.38, 0.35, 0.7)
    # a rounded drop, fuller at the bottom
    p.path(f"M{-r * 0.55:.1f},{r * 0.35:.1f} C{-r * 1.05:.1f},{r * 1.1:.1f} {-r * 0.8:.1f},{r * 2.2:.1f} 0,{r * 2.2:.1f} "
           f"C{r * 0.8:.1f},{r * 2.2:.1f} {r * 1.05:.1f},{r * 1.1:.1f} {r * 0.55:.1f},{r * 0.35:.1f} Z",
           fill=body, stroke=OUTLINE, sw=max(1.2, r * 0.17))
    p.ellipse(-r * 0.32, r * 1.05, r * 0.18, r * 0.42, fill=WHITE, opacity=0.85 if lit else 0.4,
              transform=f"rotate(20 {-r * 0.32:.1f} {r * 1.05:.1f})")
    p.rect(-r * 0.5, -r * 0.25, r, r * 0.7, r=r * 0.18, fill=p.lin([(0, GOLD_LIGHT), (1, GOLD_SHADE)], 0, 0, 1, 0),
           stroke=OUTLINE, sw=max(1, r * 0.13))
    p.close()


def bulb_string(p, x0, y0, x1, y1, sag, n, lit, cols=(MARIGOLD, ROSE, GOLD_LIGHT, PEACOCK, LEAF), r=7):
    """A twisted wire with n bulbs; lit(i) tells whether bulb i glows in this frame."""
    d = f"M{x0},{y0} Q{(x0 + x1) / 2},{(y0 + y1) / 2 + 2 * sag} {x1},{y1}"
    p.path(d, stroke="#3A2A1A", sw=max(2.5, r * 0.42))
    p.path(d, stroke="#7A5A3A", sw=max(1, r * 0.14), stroke_dasharray=f"{r * 0.5:.1f} {r * 0.6:.1f}")
    for i in range(n):
        t = (i + 0.5) / n
        x = (1 - t) ** 2 * x0 + 2 * t * (1 - t) * (x0 + x1) / 2 + t * t * x1
        y = (1 - t) ** 2 * y0 + 2 * t * (1 - t) * ((y0 + y1) / 2 + 2 * sag) + t * t * y1
        # bulbs hang plumb, with a little swing either way so the string looks alive
        bulb(p, x, y, r, cols[i % len(cols)], lit(i), angle=(-8 if i % 2 else 8))


def glove_hand(p, x, y, s=1.0, angle=0, glow=True):
    """White gloved pointing hand; (x, y) is the fingertip, angle turns it (0 = pointing up-left)."""
    p.open(transform=f"translate({x},{y}) rotate({angle}) scale({s})")
    if glow:
        p.circle(28, 48, 58, fill=p.rad([(0, GLOW, 0.55), (1, GLOW, 0)]))
    # pointing finger runs from the tip (0,0) down-right into the palm
    body = ("M4,6 C-2,0 6,-6 12,0 L38,34 C44,30 52,30 56,36 C62,32 70,34 72,42 C80,40 88,46 86,56 "
            "L84,78 C82,96 70,108 52,108 L36,108 C22,108 14,98 12,86 L10,66 C6,58 10,50 18,52 L24,58 Z")
    p.path(body, fill="#000000", opacity=0.18, transform="translate(4,6)")
    p.path(body, fill=p.lin([(0, WHITE), (1, "#E6E0D8")], 0, 0, 1, 1), stroke=OUTLINE, sw=4)
    p.path("M38,34 C44,42 46,50 46,56 M56,36 C60,44 62,50 62,58 M72,42 C74,48 74,54 74,60", stroke=OUTLINE, sw=2.5)
    p.rect(20, 96, 56, 22, r=8, fill=p.lin([(0, "#FFD36B"), (1, GOLD)]), stroke=OUTLINE, sw=4,
           transform="rotate(-8 48 107)")
    p.close()


def glossy_circle(p, cx, cy, r, col, sw=5):
    """A raised round button face: shadow, rim, gradient body and highlight."""
    p.circle(cx, cy + r * 0.09, r, fill="#000000", opacity=0.25)
    p.circle(cx, cy, r, fill=lighten(col, -0.35), stroke=OUTLINE, sw=sw)
    p.circle(cx, cy - r * 0.05, r * 0.86, fill=p.lin([(0, lighten(col, 0.35)), (0.55, col), (1, lighten(col, -0.15))]))
    p.ellipse(cx - r * 0.18, cy - r * 0.48, r * 0.52, r * 0.24, fill=WHITE, opacity=0.35)


def glossy_pill(p, x, y, w, h, col, sw=5, r=None):
    """A raised rounded-rectangle button face inside the box (x, y, w, h), shadow below."""
    r = min(h / 2, 30) if r is None else r
    sh = h * 0.08
    p.rect(x, y + sh, w, h - sh, r=r, fill="#000000", opacity=0.25)
    p.rect(x, y, w, h - sh, r=r, fill=lighten(col, -0.35), stroke=OUTLINE, sw=sw)
    inset = h * 0.07
    p.rect(x + inset, y + inset * 0.6, w - 2 * inset, h - sh - inset * 2.2, r=max(4, r - inset),
           fill=p.lin([(0, lighten(col, 0.35)), (0.55, col), (1, lighten(col, -0.12))]))
    p.rect(x + w * 0.12, y + inset * 1.2, w * 0.76, (h - sh) * 0.22, r=(h - sh) * 0.11, fill=WHITE, opacity=0.3)


def ornate_panel(p, x, y, w, h, fill=CREAM, border=VERMILION, r=28, sw=5, corners=True):
    """A light panel with a coloured frame, gold inner line and gold corner flowers."""
    p.rect(x + 4, y + 10, w - 8, h - 8, r=r, fill="#000000", opacity=0.25)
    p.rect(x, y, w, h - 6, r=r, fill=p.lin([(0, lighten(border, 0.15)), (1, lighten(border, -0.25))]),
           stroke=OUTLINE, sw=sw)
    b = 16
    p.rect(x + b, y + b, w - 2 * b, h - 6 - 2 * b, r=max(8, r - b / 2),
           fill=p.lin([(0, lighten(fill, 0.4)), (1, fill)]), stroke=OUTLINE, sw=3)
    p.rect(x + b + 8, y + b + 8, w - 2 * b - 16, h - 6 - 2 * b - 16, r=max(6, r - b), stroke=GOLD, sw=2.5,
           stroke_dasharray="2 7", stroke_linecap="round")
    # dots along the frame
    n = int(w / 34)
    for i in range(1, n):
        xx = x + w * i / n
        p.circle(xx, y + b / 2, 2.6, fill=GOLD_LIGHT)
        p.circle(xx, y + h - 6 - b / 2, 2.6, fill=GOLD_LIGHT)
    if corners:
        for cx, cy in ((x + b + 6, y + b + 6), (x + w - b - 6, y + b + 6), (x + b + 6, y + h - 6 - b - 6),
                       (x + w - b - 6, y + h - 6 - b - 6)):
            marigold(p, cx, cy, 13, MARIGOLD)


def word_button(p, word, col, size=40):
    """A raised pill that carries a word, filling the whole canvas."""
    glossy_pill(p, 4, 4, p.w - 8, p.h - 8, col)
    p.text(p.w / 2, (p.h - 8) / 2 + size * 0.36 + 2, word, size, max_width=p.w - 40)


def sparkle(p, cx, cy, r, col=WHITE, opacity=1.0):
    d = (f"M{cx},{cy - r} Q{cx + r * 0.18},{cy - r * 0.18} {cx + r},{cy} Q{cx + r * 0.18},{cy + r * 0.18} {cx},{cy + r} "
         f"Q{cx - r * 0.18},{cy + r * 0.18} {cx - r},{cy} Q{cx - r * 0.18},{cy - r * 0.18} {cx},{cy - r} Z")
    p.path(d, fill=col, opacity=opacity)


def person_head(p, cx, cy, r, skin=SKIN[0], hair="#2A1A12", female=False, smile=True, bindi=False):
    """A friendly round face with big eyes and a white highlight."""
    if female:
        p.ellipse(cx, cy + r * 0.2, r * 1.12, r * 1.2, fill=hair, stroke=OUTLINE, sw=3)
    p.circle(cx, cy, r, fill=skin, stroke=OUTLINE, sw=3)
    p.path(f"M{cx - r},{cy - r * 0.1} Q{cx - r * 0.9},{cy - r * 1.15} {cx},{cy - r * 1.02} Q{cx + r * 0.95},{cy - r * 1.1} "
           f"{cx + r},{cy - r * 0.1} Q{cx + r * 0.4},{cy - r * 0.75} {cx - r},{cy - r * 0.1} Z", fill=hair)
    for sx in (-1, 1):
        ex = cx + sx * r * 0.36
        p.ellipse(ex, cy + r * 0.05, r * 0.14, r * 0.19, fill="#2A1A12")
        p.circle(ex + r * 0.04, cy - r * 0.03, r * 0.06, fill=WHITE)
        p.circle(cx + sx * r * 0.58, cy + r * 0.38, r * 0.14, fill=CHEEK, opacity=0.7)
    if smile:
        p.path(f"M{cx - r * 0.25},{cy + r * 0.42} Q{cx},{cy + r * 0.66} {cx + r * 0.25},{cy + r * 0.42}", stroke=OUTLINE,
               sw=2.5)
    if bindi:
        p.circle(cx, cy - r * 0.42, r * 0.08, fill=VERMILION)
