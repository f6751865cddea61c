"""Shared body-part drawings of the characters.

Every part is drawn in its person's space: design units, feet on y = 0, y up, the person facing
-x in the side view (the rig mirrors people who face the other way). `figure(person, view)` returns
the joints the rig hangs its bones on and the parts, each an SVG fragment with the bone it follows
and its place in the draw order. The build renders each part alone and trims it, so a part may be
drawn anywhere on the figure.

Views: "side" (three-quarter view, standing), "front" (standing), "sit" (front, on a sofa) and
"cross" (front, cross-legged on the floor).
"""
import math

OUTLINE = "#4A2410"
CHEEK = "#E58A7A"
GOLD = "#D4A017"
GOLD_LIGHT = "#F2C14E"
WHITE = "#FFFFFF"
TEAR = "#8FD3F4"


def shade(hex_colour, f):
    """Lighter (f > 0) or darker (f < 0) variant of a colour."""
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    if f >= 0:
        r, g, b = (round(c + (255 - c) * f) for c in (r, g, b))
    else:
        r, g, b = (round(c * (1 + f)) for c in (r, g, b))
    return "#%02X%02X%02X" % (r, g, b)


class Svg:
    """Collects SVG elements written in person space (y up)."""

    def __init__(self):
        self.defs = {}
        self.items = []

    def fill(self, colour):
        """A soft gradient of the colour, light from the upper left."""
        gid = "g" + colour.lstrip("#")
        if gid not in self.defs:
            self.defs[gid] = (
                f'<linearGradient id="{gid}" x1="0" y1="0" x2="0.8" y2="1">'
                f'<stop offset="0" stop-color="{shade(colour, 0.18)}"/>'
                f'<stop offset="1" stop-color="{shade(colour, -0.12)}"/></linearGradient>')
        return f"url(#{gid})"

    @staticmethod
    def pts(points):
        return " ".join(f"{x:.1f},{-y:.1f}" for x, y in points)

    def path(self, d, colour, sw=3.0, flat=False, stroke=OUTLINE, opacity=1.0):
        """d: list of commands (letter, x, y, ...) in person space."""
        out = []
        for cmd in d:
            out.append(cmd[0])
            vals = cmd[1:]
            out.append(" ".join(f"{vals[i]:.1f},{-vals[i + 1]:.1f}" for i in range(0, len(vals), 2)))
        fill = "none" if colour is None else (colour if flat else self.fill(colour))
        st = f'stroke="{stroke}" stroke-width="{sw}"' if sw else 'stroke="none"'
        op = f' opacity="{opacity}"' if opacity < 1 else ""
        self.items.append(f'<path d="{" ".join(out)}" fill="{fill}" {st} '
                          f'stroke-linejoin="round" stroke-linecap="round"{op}/>')

    def poly(self, points, colour, sw=3.0, flat=False):
        self.path([("M",) + points[0]] + [("L",) + p for p in points[1:]] + [("Z",)], colour, sw, flat)

    def blob(self, points, colour, sw=3.0, flat=False, closed=True, stroke=OUTLINE):
        """A smooth closed curve through the points (Catmull-Rom turned into cubic Beziers)."""
        n = len(points)
        d = [("M",) + points[0]]
        rng = range(n) if closed else range(n - 1)
        for i in rng:
            p0 = points[(i - 1) % n] if closed or i > 0 else points[i]
            p1, p2 = points[i], points[(i + 1) % n]
            p3 = points[(i + 2) % n] if closed or i + 2 < n else p2
            c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
            c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
            d.append(("C",) + c1 + c2 + p2)
        if closed:
            d.append(("Z",))
        self.path(d, colour, sw, flat, stroke=stroke)

    def ellipse(self, c, rx, ry, colour, sw=3.0, flat=False, rot=0.0):
        fill = colour if flat else self.fill(colour)
        st = f'stroke="{OUTLINE}" stroke-width="{sw}"' if sw else ""
        self.items.append(f'<ellipse cx="{c[0]:.1f}" cy="{-c[1]:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" '
                          f'transform="rotate({-rot:.1f} {c[0]:.1f} {-c[1]:.1f})" fill="{fill}" {st}/>')

    def circle(self, c, r, colour, sw=3.0, flat=False):
        self.ellipse(c, r, r, colour, sw, flat)

    def limb(self, a, b, width, colour, sw=3.0):
        """A capsule from a to b: an outline stroke under a fill stroke, both with round caps."""
        seg = f'x1="{a[0]:.1f}" y1="{-a[1]:.1f}" x2="{b[0]:.1f}" y2="{-b[1]:.1f}"'
        self.items.append(f'<line {seg} stroke="{OUTLINE}" stroke-width="{width + 2 * sw:.1f}" stroke-linecap="round"/>')
        self.items.append(f'<line {seg} stroke="{colour}" stroke-width="{width:.1f}" stroke-linecap="round"/>')
        # Light edge along the upper-left side
        ox, oy = b[1] - a[1], -(b[0] - a[0])
        n = math.hypot(ox, oy) or 1
        k = -width * 0.22 / n
        if ox * -1 + oy * 1 < 0:
            k = -k
        a2 = (a[0] + ox * k, a[1] + oy * k)
        b2 = (b[0] + ox * k, b[1] + oy * k)
        self.items.append(f'<line x1="{a2[0]:.1f}" y1="{-a2[1]:.1f}" x2="{b2[0]:.1f}" y2="{-b2[1]:.1f}" '
                          f'stroke="{shade(colour, 0.25)}" stroke-width="{width * 0.28:.1f}" stroke-linecap="round" opacity="0.7"/>')

    def taper(self, a, b, wa, wb, colour, sw=3.0, flat=False):
        """A limb that narrows from width wa at a to wb at b, with round ends: the muscle of an
        arm or a finger rather than a tube."""
        dx, dy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dy) or 1.0
        ux, uy = dx / n, dy / n
        vx, vy = -uy, ux
        pts = []
        for k in range(7):   # the round end at b, from the +v side over the tip to the -v side
            th = math.pi / 2 - math.pi * k / 6
            pts.append((b[0] + wb / 2 * (ux * math.cos(th) + vx * math.sin(th)),
                        b[1] + wb / 2 * (uy * math.cos(th) + vy * math.sin(th))))
        for k in range(7):   # and round the end at a
            th = -math.pi / 2 - math.pi * k / 6
            pts.append((a[0] + wa / 2 * (ux * math.cos(th) + vx * math.sin(th)),
                        a[1] + wa / 2 * (uy * math.cos(th) + vy * math.sin(th))))
        self.poly_smooth(pts, colour, sw, flat)

    def poly_smooth(self, pts, colour, sw=3.0, flat=False):
        """A closed outline through many close points (no smoothing needed, round joins)."""
        self.path([("M",) + pts[0]] + [("L",) + q for q in pts[1:]] + [("Z",)], colour, sw, flat)

    def line(self, a, b, colour=OUTLINE, w=2.5, opacity=1.0):
        op = f' opacity="{opacity}"' if opacity < 1 else ""
        self.items.append(f'<line x1="{a[0]:.1f}" y1="{-a[1]:.1f}" x2="{b[0]:.1f}" y2="{-b[1]:.1f}" '
                          f'stroke="{colour}" stroke-width="{w}" stroke-linecap="round"{op}/>')

    def arc(self, a, c, b, colour=OUTLINE, w=2.5):
        """A quadratic stroke from a through control c to b."""
        self.path([("M",) + a, ("Q",) + c + b], None, w, stroke=colour)

    def markup(self):
        return "".join(self.defs.values()), "".join(self.items)


class Figure:
    def __init__(self):
        self.joints = {}
        self.parts = []   # dicts: name, bone, z, defs, body

    def part(self, name, bone, z, draw):
        s = Svg()
        draw(s)
        defs, body = s.markup()
        if body:
            self.parts.append({"name": name, "bone": bone, "z": z, "defs": defs, "body": body})


# ----------------------------------------------------------------------------------------------
# Proportions

def proportions(p):
    H, hd = p["height"], p["head"]
    B = H - hd
    build = {"slim": 0.25, "normal": 0.29, "stout": 0.35}[p.get("build", "normal")]
    return {
        "H": H, "head": hd, "B": B, "r": hd * 0.47,
        "hip": 0.52 * B, "knee": 0.27 * B, "ankle": 0.045 * B, "shoulder": 0.92 * B,
        "upper": 0.25 * B, "fore": 0.22 * B, "hand": 0.08 * B, "foot": 0.19 * B,
        "depth": build * B, "leg_w": 0.115 * B, "arm_w": 0.085 * B,
        "stoop": p.get("stoop", 0.0),
    }


# ----------------------------------------------------------------------------------------------
# Arms and hands

MEHNDI = "#9C3A17"
# Draw-order place of the arm copies that go behind a hugged person (between the body, z < 44,
# and the head, z >= 50); skeletons with two people sort the other person's body in after it
BEHIND_Z = 44


def frame_of(a, b):
    """A local frame along a -> b: maps (u, v) (u along, v across to the left) into person space."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy) or 1.0
    ux, uy = dx / n, dy / n
    return n, lambda u, v: (a[0] + ux * u - uy * v, a[1] + uy * u + ux * v)


def hand(s, p, wj, fj, width, colour, thumb, kind="open"):
    """A hand from the wrist wj towards the fingers joint fj: palm, four fingers and a thumb on the
    side `thumb` (+1 left of the wrist-to-fingers direction, -1 right). kind "tilak" is a loose fist
    with the thumb stretched out along the hand, the way the tilak is given. The bride's hands are
    skin with her mehndi drawn on them."""
    L, at = frame_of(wj, fj)
    w = width
    mehndi = p.get("mehndi")
    skin = colour
    ts = thumb
    fingers = []
    if kind == "tilak":
        # Curled fingers: knuckles in a row at the end of the fist
        # Seen side-on the fist is narrow; the thumb runs along its top edge and well past it
        palm = [at(-0.1 * L, -0.4 * w), at(0.3 * L, -0.44 * w), at(0.75 * L, -0.4 * w), at(0.95 * L, -0.12 * w),
                at(0.92 * L, 0.22 * w), at(0.7 * L, 0.42 * w), at(0.15 * L, 0.42 * w), at(-0.1 * L, 0.34 * w)]
        # Its tip lies at motions.TILAK_TIP (1.6, -0.36 hand lengths with the thumb on the right)
        thumb_seg = (at(0.3 * L, ts * 0.34 * w), at(1.6 * L - 0.13 * w, ts * 0.36 * L), 0.34 * w, 0.27 * w)
    else:
        palm = [at(-0.1 * L, -0.44 * w), at(0.25 * L, -0.5 * w), at(0.72 * L, -0.46 * w), at(0.9 * L, -0.2 * w),
                at(0.9 * L, 0.2 * w), at(0.72 * L, 0.46 * w), at(0.2 * L, 0.46 * w), at(-0.1 * L, 0.38 * w)]
        # Four fingers side by side, the middle ones longest, curling a little towards the palm
        for i, (v, ln) in enumerate(((-0.33, 1.42), (-0.11, 1.58), (0.11, 1.53), (0.33, 1.32))):
            v = v * -ts
            base = at(0.72 * L, v * w)
            tip = at(ln * L, (v * 0.9 - ts * 0.05) * w)
            fingers.append((base, tip))
        thumb_seg = (at(0.12 * L, ts * 0.3 * w), at(0.9 * L, ts * 0.6 * w), 0.33 * w, 0.24 * w)
    if kind == "tilak":
        s.taper(thumb_seg[0], thumb_seg[1], thumb_seg[2], thumb_seg[3], skin, 2.2)
    for base, tip in fingers:
        s.taper(base, tip, 0.25 * w, 0.2 * w, skin, 2.0)
    s.blob(palm, skin, 2.4)
    if kind == "tilak":
        for k in (-0.28, 0.02, 0.3):
            s.arc(at(0.62 * L, k * w - 0.12 * w), at(0.78 * L, k * w), at(0.62 * L, k * w + 0.12 * w), shade(skin, -0.4), 1.4)
        # The kumkum on the thumb's tip
        s.circle(at(1.6 * L - 0.13 * w, ts * 0.36 * L), 0.12 * w, "#C8102E", sw=0, flat=True)
    else:
        s.taper(thumb_seg[0], thumb_seg[1], thumb_seg[2], thumb_seg[3], skin, 2.2)
    if mehndi:
        m = p.get("mehndi_colour", MEHNDI)
        c = at(0.38 * L, 0.0)
        s.items.append(f'<circle cx="{c[0]:.1f}" cy="{-c[1]:.1f}" r="{0.2 * w:.1f}" fill="none" stroke="{m}" '
                       f'stroke-width="{max(0.9, 0.05 * w):.1f}"/>')
        s.circle(c, 0.07 * w, m, sw=0, flat=True)
        for k in range(8):
            a = k * math.pi / 4
            q = (c[0] + 0.31 * w * math.cos(a), c[1] + 0.31 * w * math.sin(a))
            s.circle(q, 0.045 * w, m, sw=0, flat=True)
        # Wrist band of dots and a vine line
        for k in (-0.32, -0.11, 0.11, 0.32):
            s.circle(at(0.02 * L, k * w), 0.05 * w, m, sw=0, flat=True)
        s.arc(at(0.1 * L, -0.4 * w), at(0.16 * L, 0.0), at(0.1 * L, 0.4 * w), m, max(0.8, 0.04 * w))
        for base, tip in fingers:
            # Stained fingertips and a band across each finger
            bx, by = tip[0] - base[0], tip[1] - base[1]
            s.circle((base[0] + bx * 0.92, base[1] + by * 0.92), 0.1 * w, m, sw=0, flat=True)
            s.circle((base[0] + bx * 0.5, base[1] + by * 0.5), 0.055 * w, m, sw=0, flat=True)
        if kind != "tilak":
            t0, t1 = thumb_seg[0], thumb_seg[1]
            s.circle((t0[0] + (t1[0] - t0[0]) * 0.9, t0[1] + (t1[1] - t0[1]) * 0.9), 0.09 * w, m, sw=0, flat=True)


def upper_arm(s, sj, ej, aw, colour, short_sleeve=None):
    """Shoulder to elbow, widest at the shoulder; a blouse sleeve ends above the elbow with a
    trim, the skin showing below it."""
    if short_sleeve:
        skin, trim = short_sleeve
        s.taper(sj, ej, aw * 1.08, aw * 0.9, skin)
        L, at = frame_of(sj, ej)
        end = at(L * 0.72, 0.0)
        s.taper(sj, end, aw * 1.22, aw * 1.02, colour)
        s.line(at(L * 0.72 + aw * 0.2, -aw * 0.5), at(L * 0.72 + aw * 0.2, aw * 0.5), trim, 3.2)
    else:
        s.taper(sj, ej, aw * 1.2, aw * 0.98, colour)


def forearm(s, ej, wj, aw, colour, cuff=None):
    """Elbow to wrist, narrowing towards the wrist; a sleeve ends in a cuff."""
    if cuff:
        s.taper(ej, wj, aw * 0.98, aw * 0.9, colour)
        L, at = frame_of(ej, wj)
        s.line(at(L - aw * 0.25, -aw * 0.46), at(L - aw * 0.25, aw * 0.46), cuff, 3.2)
    else:
        s.taper(ej, wj, aw * 0.9, aw * 0.66, colour)


# ----------------------------------------------------------------------------------------------
# Faces

def big_eye(s, e, r, sc):
    """A big dark eye with a white highlight up towards the light and a small one below."""
    s.ellipse(e, 0.14 * r * sc, 0.19 * r, "#2B1608", sw=0, flat=True)
    s.circle((e[0] - 0.045 * r * sc, e[1] + 0.075 * r), 0.065 * r * sc, WHITE, sw=0, flat=True)
    s.circle((e[0] + 0.05 * r * sc, e[1] - 0.08 * r), 0.028 * r * sc, WHITE, sw=0, flat=True)


def face_side(s, p, c, r, kind):
    """Eyes, brows, mouth of the three-quarter face (looking to -x)."""
    cx, cy = c
    e1, e2 = (cx - 0.22 * r, cy + 0.05 * r), (cx - 0.68 * r, cy + 0.05 * r)
    brow = p.get("brow", p["hair"] if p.get("hair_style") != "white" else "#E8E4DC")
    if kind in ("eyes", "eyes_closed", "eyes_cry", "eyes_happy"):
        for e, sc in ((e1, 1.0), (e2, 0.78)):
            if kind == "eyes":
                big_eye(s, e, r, sc)
                s.arc((e[0] - 0.15 * r * sc, e[1] + 0.3 * r), (e[0], e[1] + 0.38 * r),
                      (e[0] + 0.15 * r * sc, e[1] + 0.3 * r), brow, 0.07 * r)
            elif kind == "eyes_closed":
                s.arc((e[0] - 0.13 * r * sc, e[1]), (e[0], e[1] - 0.1 * r), (e[0] + 0.13 * r * sc, e[1]),
                      "#2B1608", 0.06 * r)
                s.arc((e[0] - 0.15 * r * sc, e[1] + 0.3 * r), (e[0], e[1] + 0.38 * r),
                      (e[0] + 0.15 * r * sc, e[1] + 0.3 * r), brow, 0.07 * r)
            elif kind == "eyes_happy":
                s.arc((e[0] - 0.13 * r * sc, e[1] - 0.04 * r), (e[0], e[1] + 0.12 * r),
                      (e[0] + 0.13 * r * sc, e[1] - 0.04 * r), "#2B1608", 0.06 * r)
                s.arc((e[0] - 0.15 * r * sc, e[1] + 0.32 * r), (e[0], e[1] + 0.4 * r),
                      (e[0] + 0.15 * r * sc, e[1] + 0.32 * r), brow, 0.07 * r)
            else:
                s.arc((e[0] - 0.13 * r * sc, e[1] - 0.02 * r), (e[0], e[1] - 0.1 * r),
                      (e[0] + 0.13 * r * sc, e[1] - 0.02 * r), "#2B1608", 0.06 * r)
                # Drooping brows: the inner end (towards the nose) raised
                s.line((e[0] - 0.16 * r * sc, e[1] + 0.36 * r), (e[0] + 0.14 * r * sc, e[1] + 0.24 * r),
                       brow, 0.07 * r)
    elif kind in ("smile", "open", "sad", "grin"):
        m = (cx - 0.5 * r, cy - 0.45 * r)
        if kind == "smile":
            s.arc((m[0] - 0.16 * r, m[1] + 0.04 * r), (m[0], m[1] - 0.12 * r), (m[0] + 0.14 * r, m[1] + 0.05 * r),
                  "#7A2E1A", 0.06 * r)
        elif kind == "grin":
            s.path([("M", m[0] - 0.17 * r, m[1] + 0.04 * r), ("Q", m[0] - 0.01 * r, m[1] - 0.22 * r,
                    m[0] + 0.15 * r, m[1] + 0.05 * r), ("Z",)], "#8A2B22", 0.04 * r, flat=True)
        elif kind == "open":
            s.ellipse((m[0], m[1] - 0.02 * r), 0.1 * r, 0.085 * r, "#8A2B22", sw=0.04 * r, flat=True)
        else:
            s.arc((m[0] - 0.13 * r, m[1] - 0.05 * r), (m[0], m[1] + 0.04 * r), (m[0] + 0.12 * r, m[1] - 0.05 * r),
                  "#7A2E1A", 0.06 * r)


def face_front(s, p, c, r, kind):
    cx, cy = c
    brow = p.get("brow", p["hair"] if p.get("hair_style") != "white" else "#E8E4DC")
    for sx in (-1, 1):
        e = (cx + sx * 0.36 * r, cy + 0.04 * r)
        if kind == "eyes":
            big_eye(s, e, r, 1.0)
            s.arc((e[0] - 0.15 * r, e[1] + 0.29 * r), (e[0], e[1] + 0.37 * r), (e[0] + 0.15 * r, e[1] + 0.29 * r),
                  brow, 0.07 * r)
        elif kind == "eyes_closed":
            s.arc((e[0] - 0.13 * r, e[1]), (e[0], e[1] - 0.1 * r), (e[0] + 0.13 * r, e[1]), "#2B1608", 0.06 * r)
            s.arc((e[0] - 0.15 * r, e[1] + 0.29 * r), (e[0], e[1] + 0.37 * r), (e[0] + 0.15 * r, e[1] + 0.29 * r),
                  brow, 0.07 * r)
        elif kind == "eyes_happy":
            s.arc((e[0] - 0.13 * r, e[1] - 0.04 * r), (e[0], e[1] + 0.12 * r), (e[0] + 0.13 * r, e[1] - 0.04 * r),
                  "#2B1608", 0.06 * r)
            s.arc((e[0] - 0.15 * r, e[1] + 0.31 * r), (e[0], e[1] + 0.39 * r), (e[0] + 0.15 * r, e[1] + 0.31 * r),
                  brow, 0.07 * r)
    if kind in ("smile", "open", "sad", "grin"):
        m = (cx, cy - 0.42 * r)
        if kind == "smile":
            s.arc((m[0] - 0.15 * r, m[1] + 0.04 * r), (m[0], m[1] - 0.12 * r), (m[0] + 0.15 * r, m[1] + 0.04 * r),
                  "#7A2E1A", 0.06 * r)
        elif kind == "grin":
            s.path([("M", m[0] - 0.17 * r, m[1] + 0.03 * r), ("Q", m[0], m[1] - 0.22 * r, m[0] + 0.17 * r, m[1] + 0.03 * r),
                    ("Z",)], "#8A2B22", 0.04 * r, flat=True)
        elif kind == "open":
            s.ellipse((m[0], m[1] - 0.03 * r), 0.1 * r, 0.09 * r, "#8A2B22", sw=0.04 * r, flat=True)
        else:
            s.arc((m[0] - 0.13 * r, m[1] - 0.05 * r), (m[0], m[1] + 0.04 * r), (m[0] + 0.13 * r, m[1] - 0.05 * r),
                  "#7A2E1A", 0.06 * r)


# ----------------------------------------------------------------------------------------------
# Heads

def head_shape(s, p, c, r, front):
    """Skull and face, ear, nose, cheeks."""
    cx, cy = c
    skin = p["skin"]
    if not front:
        s.ellipse((cx + 0.42 * r, cy - 0.02 * r), 0.16 * r, 0.22 * r, skin, sw=2.5)
        s.blob([(cx - 0.92 * r, cy + 0.15 * r), (cx - 0.6 * r, cy + 0.86 * r), (cx + 0.3 * r, cy + 0.98 * r),
                (cx + 0.92 * r, cy + 0.35 * r), (cx + 0.8 * r, cy - 0.55 * r), (cx + 0.05 * r, cy - 0.98 * r),
                (cx - 0.62 * r, cy - 0.82 * r), (cx - 0.9 * r, cy - 0.38 * r)], skin, sw=3)
        # Nose: a small bump on the outline
        s.path([("M", cx - 0.9 * r, cy + 0.02 * r), ("Q", cx - 1.08 * r, cy - 0.16 * r, cx - 0.86 * r, cy - 0.22 * r)],
               skin, 2.5)
        s.ellipse((cx - 0.3 * r, cy - 0.3 * r), 0.14 * r, 0.09 * r, CHEEK, sw=0, flat=True)
        if p.get("bindi"):
            s.circle((cx - 0.5 * r, cy + 0.4 * r), 0.06 * r, "#C8102E", sw=0, flat=True)
        if p.get("nath"):
            s.items.append(f'<circle cx="{cx - 0.8 * r:.1f}" cy="{-(cy - 0.3 * r):.1f}" r="{0.12 * r:.1f}" '
                           f'fill="none" stroke="{GOLD}" stroke-width="{0.045 * r:.1f}"/>')
        if p.get("earring"):
            s.circle((cx + 0.42 * r, cy - 0.3 * r), 0.08 * r, GOLD_LIGHT, sw=1.5)
    else:
        for sx in (-1, 1):
            s.ellipse((cx + sx * 0.92 * r, cy - 0.02 * r), 0.15 * r, 0.22 * r, skin, sw=2.5)
            if p.get("earring"):
                s.circle((cx + sx * 0.92 * r, cy - 0.3 * r), 0.08 * r, GOLD_LIGHT, sw=1.5)
        s.blob([(cx, cy + 0.98 * r), (cx + 0.8 * r, cy + 0.62 * r), (cx + 0.92 * r, cy - 0.15 * r),
                (cx + 0.55 * r, cy - 0.82 * r), (cx, cy - 0.98 * r), (cx - 0.55 * r, cy - 0.82 * r),
                (cx - 0.92 * r, cy - 0.15 * r), (cx - 0.8 * r, cy + 0.62 * r)], skin, sw=3)
        s.arc((cx - 0.05 * r, cy - 0.08 * r), (cx - 0.1 * r, cy - 0.22 * r), (cx + 0.06 * r, cy - 0.22 * r),
              shade(skin, -0.35), 0.05 * r)
        for sx in (-1, 1):
            s.ellipse((cx + sx * 0.52 * r, cy - 0.3 * r), 0.14 * r, 0.09 * r, CHEEK, sw=0, flat=True)
        if p.get("bindi"):
            s.circle((cx, cy + 0.42 * r), 0.065 * r, "#C8102E", sw=0, flat=True)
        if p.get("nath"):
            s.items.append(f'<circle cx="{cx + 0.14 * r:.1f}" cy="{-(cy - 0.28 * r):.1f}" r="{0.11 * r:.1f}" '
                           f'fill="none" stroke="{GOLD}" stroke-width="{0.045 * r:.1f}"/>')


def hair_back(s, p, c, r, front):
    """Hair drawn behind the head: buns, long hair."""
    cx, cy = c
    style, col = p.get("hair_style", "short"), p["hair"]
    if style in ("bun", "bun_grey"):
        if front:
            s.circle((cx, cy + 0.98 * r), 0.32 * r, col)
        else:
            s.circle((cx + 0.85 * r, cy + 0.25 * r), 0.36 * r, col)
            if p.get("gajra"):
                for i in range(5):
                    a = math.radians(40 + 32 * i)
                    s.circle((cx + 0.85 * r + 0.4 * r * math.cos(a), cy + 0.25 * r + 0.4 * r * math.sin(a)),
                             0.08 * r, WHITE, sw=1.2)
    elif style == "long":
        if front:
            s.blob([(cx - 0.95 * r, cy + 0.3 * r), (cx, cy + 1.05 * r), (cx + 0.95 * r, cy + 0.3 * r),
                    (cx + 1.0 * r, cy - 1.4 * r), (cx - 1.0 * r, cy - 1.4 * r)], col)
        else:
            s.blob([(cx - 0.3 * r, cy + 0.95 * r), (cx + 0.95 * r, cy + 0.4 * r), (cx + 1.05 * r, cy - 1.5 * r),
                    (cx + 0.45 * r, cy - 1.5 * r), (cx + 0.2 * r, cy - 0.4 * r)], col)


def hair_front(s, p, c, r, front):
    """Hair over the head, moustache, beard."""
    cx, cy = c
    style, col = p.get("hair_style", "short"), p["hair"]
    if not front:
        if style == "white":
            # Bald crown with white hair round the back and sides
            s.blob([(cx - 0.2 * r, cy + 0.3 * r), (cx + 0.55 * r, cy + 0.8 * r), (cx + 0.98 * r, cy + 0.2 * r),
                    (cx + 0.8 * r, cy - 0.4 * r), (cx + 0.55 * r, cy - 0.1 * r), (cx + 0.3 * r, cy + 0.35 * r)], col)
        elif style == "receding":
            s.blob([(cx - 0.1 * r, cy + 0.55 * r), (cx + 0.5 * r, cy + 0.92 * r), (cx + 0.97 * r, cy + 0.3 * r),
                    (cx + 0.82 * r, cy - 0.35 * r), (cx + 0.55 * r, cy - 0.05 * r), (cx + 0.25 * r, cy + 0.45 * r)], col)
        elif style in ("bun", "bun_grey", "long"):
            s.blob([(cx - 0.95 * r, cy + 0.25 * r), (cx - 0.7 * r, cy + 0.85 * r), (cx + 0.2 * r, cy + 1.08 * r),
                    (cx + 0.95 * r, cy + 0.55 * r), (cx + 0.98 * r, cy - 0.25 * r), (cx + 0.6 * r, cy - 0.05 * r),
                    (cx + 0.2 * r, cy + 0.62 * r), (cx - 0.45 * r, cy + 0.6 * r)], col)
            if style == "bun_grey":
                s.arc((cx - 0.3 * r, cy + 0.85 * r), (cx + 0.3 * r, cy + 1.0 * r), (cx + 0.8 * r, cy + 0.6 * r),
                      "#C9C3BA", 0.1 * r)
            s.arc((cx - 0.35 * r, cy + 0.9 * r), (cx, cy + 1.02 * r), (cx + 0.3 * r, cy + 0.98 * r),
                  "#C8102E" if p.get("sindoor") else col, 0.06 * r)
        else:
            s.blob([(cx - 0.9 * r, cy + 0.42 * r), (cx - 0.65 * r, cy + 0.92 * r), (cx + 0.2 * r, cy + 1.08 * r),
                    (cx + 0.95 * r, cy + 0.55 * r), (cx + 0.96 * r, cy - 0.3 * r), (cx + 0.6 * r, cy - 0.1 * r),
                    (cx + 0.3 * r, cy + 0.5 * r), (cx - 0.4 * r, cy + 0.62 * r)], col)
            if style == "grey_temples":
                s.blob([(cx + 0.55 * r, cy + 0.3 * r), (cx + 0.9 * r, cy + 0.3 * r), (cx + 0.9 * r, cy - 0.25 * r),
                        (cx + 0.6 * r, cy - 0.05 * r)], "#C9C3BA", sw=1.5)
        tache = p.get("moustache")
        if tache:
            m = (cx - 0.55 * r, cy - 0.3 * r)
            s.blob([(m[0] - 0.32 * r, m[1] - 0.08 * r), (m[0] - 0.1 * r, m[1] + 0.08 * r), (m[0] + 0.2 * r, m[1] + 0.06 * r),
                    (m[0] + 0.3 * r, m[1] - 0.1 * r), (m[0], m[1] - 0.02 * r)], tache, sw=2)
        if p.get("beard"):
            s.blob([(cx - 0.88 * r, cy - 0.35 * r), (cx - 0.5 * r, cy - 0.62 * r), (cx - 0.65 * r, cy - 0.95 * r),
                    (cx + 0.05 * r, cy - 1.08 * r), (cx + 0.6 * r, cy - 0.6 * r), (cx + 0.7 * r, cy - 0.15 * r),
                    (cx + 0.3 * r, cy - 0.55 * r), (cx - 0.2 * r, cy - 0.7 * r)], p["beard"], sw=2.5)
    else:
        if style == "white":
            for sx in (-1, 1):
                s.blob([(cx + sx * 0.55 * r, cy + 0.55 * r), (cx + sx * 0.98 * r, cy + 0.3 * r),
                        (cx + sx * 0.95 * r, cy - 0.3 * r), (cx + sx * 0.78 * r, cy + 0.05 * r)], col)
        elif style == "receding":
            for sx in (-1, 1):
                s.blob([(cx + sx * 0.35 * r, cy + 0.85 * r), (cx + sx * 0.98 * r, cy + 0.35 * r),
                        (cx + sx * 0.93 * r, cy - 0.25 * r), (cx + sx * 0.75 * r, cy + 0.2 * r)], col)
        elif style in ("bun", "bun_grey", "long"):
            s.blob([(cx - 0.97 * r, cy - 0.05 * r), (cx - 0.9 * r, cy + 0.7 * r), (cx, cy + 1.1 * r),
                    (cx + 0.9 * r, cy + 0.7 * r), (cx + 0.97 * r, cy - 0.05 * r), (cx + 0.7 * r, cy + 0.5 * r),
                    (cx, cy + 0.72 * r), (cx - 0.7 * r, cy + 0.5 * r)], col)
            s.line((cx, cy + 0.72 * r), (cx, cy + 1.05 * r), "#C8102E" if p.get("sindoor") else shade(col, -0.4), 0.06 * r)
        else:
            s.blob([(cx - 0.96 * r, cy + 0.05 * r), (cx - 0.85 * r, cy + 0.78 * r), (cx, cy + 1.1 * r),
                    (cx + 0.85 * r, cy + 0.78 * r), (cx + 0.96 * r, cy + 0.05 * r), (cx + 0.75 * r, cy + 0.55 * r),
                    (cx + 0.1 * r, cy + 0.68 * r), (cx - 0.55 * r, cy + 0.72 * r), (cx - 0.8 * r, cy + 0.45 * r)], col)
            if style == "grey_temples":
                for sx in (-1, 1):
                    s.ellipse((cx + sx * 0.88 * r, cy + 0.2 * r), 0.09 * r, 0.22 * r, "#C9C3BA", sw=1.5)
        tache = p.get("moustache")
        if tache:
            m = (cx, cy - 0.28 * r)
            s.blob([(m[0] - 0.36 * r, m[1] - 0.1 * r), (m[0] - 0.15 * r, m[1] + 0.07 * r), (m[0], m[1] + 0.02 * r),
                    (m[0] + 0.15 * r, m[1] + 0.07 * r), (m[0] + 0.36 * r, m[1] - 0.1 * r), (m[0], m[1] - 0.04 * r)],
                   tache, sw=2)
        if p.get("beard"):
            s.blob([(cx - 0.9 * r, cy - 0.2 * r), (cx - 0.5 * r, cy - 0.55 * r), (cx, cy - 0.62 * r),
                    (cx + 0.5 * r, cy - 0.55 * r), (cx + 0.9 * r, cy - 0.2 * r), (cx + 0.6 * r, cy - 0.92 * r),
                    (cx, cy - 1.1 * r), (cx - 0.6 * r, cy - 0.92 * r)], p["beard"], sw=2.5)


def headwear(s, p, c, r, front):
    cx, cy = c
    kind = p.get("headwear")
    if kind in ("safa", "pagdi"):
        col = p["headwear_colour"]
        if front:
            s.blob([(cx - 1.02 * r, cy + 0.45 * r), (cx - 0.9 * r, cy + 1.15 * r), (cx, cy + 1.4 * r),
                    (cx + 0.9 * r, cy + 1.15 * r), (cx + 1.02 * r, cy + 0.45 * r), (cx, cy + 0.62 * r)], col)
            for k in (0.8, 1.0):
                s.arc((cx - 0.95 * r, cy + (k - 0.25) * r), (cx, cy + (k + 0.2) * r), (cx + 0.95 * r, cy + (k - 0.25) * r),
                      shade(col, -0.3), 0.05 * r)
            if kind == "safa":
                s.circle((cx, cy + 0.85 * r), 0.14 * r, GOLD_LIGHT, sw=2)
                s.blob([(cx, cy + 0.98 * r), (cx + 0.12 * r, cy + 1.4 * r), (cx + 0.02 * r, cy + 1.7 * r),
                        (cx - 0.1 * r, cy + 1.35 * r)], "#FFF4DC", sw=2)
        else:
            s.blob([(cx - 0.95 * r, cy + 0.35 * r), (cx - 0.75 * r, cy + 1.1 * r), (cx + 0.2 * r, cy + 1.38 * r),
                    (cx + 1.1 * r, cy + 0.85 * r), (cx + 1.08 * r, cy + 0.1 * r), (cx + 0.3 * r, cy + 0.45 * r)], col)
            for k in (0.75, 1.0):
                s.arc((cx - 0.85 * r, cy + (k - 0.3) * r), (cx + 0.1 * r, cy + (k + 0.25) * r),
                      (cx + 1.05 * r, cy + (k - 0.1) * r), shade(col, -0.3), 0.05 * r)
            if kind == "safa":
                s.circle((cx - 0.55 * r, cy + 0.78 * r), 0.13 * r, GOLD_LIGHT, sw=2)
                s.blob([(cx - 0.55 * r, cy + 0.9 * r), (cx - 0.4 * r, cy + 1.35 * r), (cx - 0.5 * r, cy + 1.62 * r),
                        (cx - 0.64 * r, cy + 1.3 * r)], "#FFF4DC", sw=2)
                # The tail of the safa down the back
                s.blob([(cx + 0.9 * r, cy + 0.5 * r), (cx + 1.2 * r, cy - 0.2 * r), (cx + 1.15 * r, cy - 1.3 * r),
                        (cx + 0.9 * r, cy - 1.25 * r), (cx + 0.85 * r, cy - 0.1 * r)], col)
    elif kind == "cap":
        col = p["headwear_colour"]
        if front:
            s.path([("M", cx - 0.98 * r, cy + 0.45 * r), ("Q", cx, cy + 1.5 * r, cx + 0.98 * r, cy + 0.45 * r), ("Z",)], col)
            s.ellipse((cx, cy + 0.42 * r), 0.75 * r, 0.16 * r, shade(col, -0.15))
        else:
            s.path([("M", cx - 0.75 * r, cy + 0.55 * r), ("Q", cx + 0.1 * r, cy + 1.5 * r, cx + 0.98 * r, cy + 0.35 * r),
                    ("Z",)], col)
            s.blob([(cx - 0.7 * r, cy + 0.62 * r), (cx - 1.35 * r, cy + 0.5 * r), (cx - 1.3 * r, cy + 0.38 * r),
                    (cx - 0.65 * r, cy + 0.45 * r)], shade(col, -0.15))


def tikka(s, p, c, r, front):
    """The bride's maang tikka on the parting."""
    cx, cy = c
    x = cx if front else cx - 0.45 * r
    s.line((x, cy + 0.98 * r), (x, cy + 0.62 * r), GOLD, 0.05 * r)
    s.circle((x, cy + 0.56 * r), 0.09 * r, GOLD_LIGHT, sw=1.5)
    s.circle((x, cy + 0.56 * r), 0.04 * r, "#C8102E", sw=0, flat=True)


def spectacles(s, p, c, r, front):
    cx, cy = c
    col = p.get("specs_colour", "#3A2A20")
    if front:
        for sx in (-1, 1):
            s.items.append(f'<circle cx="{cx + sx * 0.36 * r:.1f}" cy="{-(cy + 0.04 * r):.1f}" r="{0.24 * r:.1f}" '
                           f'fill="#DFF3FF" fill-opacity="0.35" stroke="{col}" stroke-width="{0.07 * r:.1f}"/>')
        s.line((cx - 0.12 * r, cy + 0.08 * r), (cx + 0.12 * r, cy + 0.08 * r), col, 0.06 * r)
    else:
        for (ex, rx) in ((cx - 0.22 * r, 0.23 * r), (cx - 0.7 * r, 0.16 * r)):
            s.items.append(f'<ellipse cx="{ex:.1f}" cy="{-(cy + 0.04 * r):.1f}" rx="{rx:.1f}" ry="{0.23 * r:.1f}" '
                           f'fill="#DFF3FF" fill-opacity="0.35" stroke="{col}" stroke-width="{0.07 * r:.1f}"/>')
        s.line((cx - 0.54 * r, cy + 0.09 * r), (cx - 0.45 * r, cy + 0.09 * r), col, 0.06 * r)
        s.line((cx + 0.01 * r, cy + 0.1 * r), (cx + 0.4 * r, cy + 0.02 * r), col, 0.06 * r)


def dupatta_head(s, p, c, r, front, length):
    """A dupatta or sari end over the head, falling down the back."""
    cx, cy = c
    col, edge = p["dupatta"], p.get("dupatta_edge", GOLD_LIGHT)
    if front:
        pts = [(cx - 1.18 * r, cy - 0.2 * r), (cx - 1.05 * r, cy + 0.75 * r), (cx, cy + 1.22 * r),
               (cx + 1.05 * r, cy + 0.75 * r), (cx + 1.18 * r, cy - 0.2 * r), (cx + 1.3 * r, cy - length),
               (cx + 0.95 * r, cy - length), (cx + 0.9 * r, cy + 0.5 * r), (cx, cy + 0.92 * r),
               (cx - 0.9 * r, cy + 0.5 * r), (cx - 0.95 * r, cy - length), (cx - 1.3 * r, cy - length)]
        s.blob(pts, col)
        s.arc((cx - 0.92 * r, cy + 0.5 * r), (cx, cy + 1.18 * r), (cx + 0.92 * r, cy + 0.5 * r), edge, 0.09 * r)
    else:
        pts = [(cx - 0.82 * r, cy + 0.6 * r), (cx - 0.4 * r, cy + 1.12 * r), (cx + 0.5 * r, cy + 1.05 * r),
               (cx + 1.12 * r, cy + 0.4 * r), (cx + 1.3 * r, cy - 0.6 * r), (cx + 1.45 * r, cy - length),
               (cx + 0.6 * r, cy - length + 0.1 * r), (cx + 0.7 * r, cy - 0.6 * r), (cx + 0.8 * r, cy + 0.2 * r),
               (cx + 0.3 * r, cy + 0.75 * r), (cx - 0.4 * r, cy + 0.82 * r)]
        s.blob(pts, col)
        s.arc((cx - 0.72 * r, cy + 0.7 * r), (cx + 0.2 * r, cy + 1.2 * r), (cx + 0.95 * r, cy + 0.55 * r), edge, 0.09 * r)
        s.line((cx + 0.62 * r, cy - length + 0.15 * r), (cx + 1.4 * r, cy - length + 0.1 * r), edge, 0.1 * r)


# ----------------------------------------------------------------------------------------------
# Bodies

def garment_colours(p):
    o = p["outfit"]
    top = p["top"]
    if o == "tshirt":
        sleeve_upper, sleeve_fore = top, None
    elif o in ("saree", "lehenga"):
        sleeve_upper, sleeve_fore = p.get("blouse", top), None
    else:
        sleeve_upper, sleeve_fore = top, top
    return sleeve_upper, sleeve_fore


def figure(p, view):
    if view == "side":
        return side_figure(p)
    return front_figure(p, view)


def side_figure(p):
    P = proportions(p)
    F = Figure()
    B, r = P["B"], P["r"]
    J = F.joints
    hipy, st = P["hip"], P["stoop"]
    J["hip"] = (0.0, hipy)
    J["neck"] = (-st * B * 0.3, B)
    J["head"] = (J["neck"][0] - 0.02 * B, B + 0.06 * P["head"])
    hc = (J["neck"][0] - 0.06 * r, B + P["head"] * 0.5)
    J["head_centre"] = hc
    sh_y = P["shoulder"]
    for side, dx in (("front", -3.0), ("back", 7.0)):
        sx = J["neck"][0] * 0.9 + dx
        J["shoulder_" + side] = (sx, sh_y)
        # Relaxed arms: the elbow a little behind the shoulder, the forearm forward, the wrist bent
        ex, ey = sx + 0.08 * P["upper"], sh_y - 0.997 * P["upper"]
        J["elbow_" + side] = (ex, ey)
        wx, wy = ex - 0.3 * P["fore"], ey - 0.954 * P["fore"]
        J["wrist_" + side] = (wx, wy)
        J["fingers_" + side] = (wx - 0.12 * P["hand"], wy - 0.993 * P["hand"])
        lx = -4.0 if side == "front" else 5.0
        J["hip_" + side] = (lx, hipy)
        J["knee_" + side] = (lx, P["knee"])
        J["ankle_" + side] = (lx, P["ankle"])
        J["toe_" + side] = (lx - P["foot"] * 0.75, P["ankle"] * 0.5)

    o = p["outfit"]
    long_skirt = o in ("saree", "lehenga")
    d = P["depth"]
    top = p["top"]
    bottom = p.get("bottom", "#FFF4DC")
    shoe = p.get("shoe", "#8A4B2A")
    sleeve_upper, sleeve_fore = garment_colours(p)
    aw, lw = P["arm_w"], P["leg_w"]

    def legs(side, z):
        back = side == "back"
        tint = (lambda c: shade(c, -0.14)) if back else (lambda c: c)
        hj, kj, aj, tj = (J[k + "_" + side] for k in ("hip", "knee", "ankle", "toe"))
        if not long_skirt:
            F.part("thigh_" + side, "thigh_" + side, z, lambda s: s.limb(hj, kj, lw * 1.05, tint(bottom)))
            F.part("shin_" + side, "shin_" + side, z + 1, lambda s: s.limb(kj, (aj[0], aj[1] + 4), lw * 0.9, tint(bottom)))

        def foot(s):
            if long_skirt:
                s.limb((aj[0] + 2, aj[1] + 8), (aj[0] + 1, aj[1]), lw * 0.6, tint(p["skin"]), 2.5)
            s.blob([(aj[0] + lw * 0.4, aj[1] + 6), (aj[0] + lw * 0.45, -1), (tj[0] - 2, -1),
                    (tj[0] - 7, tj[1] + 5), (tj[0] + 6, aj[1] + 2)], tint(shoe), 2.5)
            if p.get("shoe_trim"):
                s.line((aj[0] - 2, aj[1] + 3), (tj[0] + 6, aj[1] + 1), p["shoe_trim"], 2)
        F.part("foot_" + side, "foot_" + side, z + 2, foot)

    def arms(side, z):
        back = side == "back"
        tint = (lambda c: shade(c, -0.14)) if back else (lambda c: c)
        sj, ej, wj, fj = (J[k + "_" + side] for k in ("shoulder", "elbow", "wrist", "fingers"))
        short = (tint(p["skin"]), p.get("trim", GOLD_LIGHT)) if sleeve_fore is None and o != "tshirt" else None
        F.part("upper_arm_" + side, "upper_arm_" + side, z,
               lambda s: upper_arm(s, sj, ej, aw, tint(sleeve_upper), short))

        def fore(s):
            if sleeve_fore:
                forearm(s, ej, wj, aw, tint(sleeve_fore), p.get("trim", GOLD))
            else:
                forearm(s, ej, wj, aw, tint(p["skin"]))
                if p.get("bangles"):
                    L, at = frame_of(ej, wj)
                    for k in (0.78, 0.9):
                        s.line(at(L * k, -aw * 0.42), at(L * k, aw * 0.42), p["bangles"], 3.2)
        F.part("forearm_" + side, "forearm_" + side, z + 1, fore)
        # The figure faces -x: the thumb is on the front edge of the hand
        F.part("hand_" + side, "hand_" + side, z + 2, lambda s: hand(s, p, wj, fj, aw * 1.05, tint(p["skin"]), -1))
        if not back and p.get("tilak_hand"):
            F.part("hand_" + side + "_tilak", "hand_" + side, z + 2,
                   lambda s: hand(s, p, wj, fj, aw * 1.05, tint(p["skin"]), -1, "tilak"))
        if not back and p.get("arms_behind"):
            # The same arm once more, drawn behind the person this one hugs: the hug switches to
            # it, so the arm goes round her back instead of across her
            F.part("upper_arm_front_behind", "upper_arm_front", BEHIND_Z,
                   lambda s: upper_arm(s, sj, ej, aw, tint(sleeve_upper), short))
            F.part("forearm_front_behind", "forearm_front", BEHIND_Z, fore)
            F.part("hand_front_behind", "hand_front", BEHIND_Z,
                   lambda s: hand(s, p, wj, fj, aw * 1.05, tint(p["skin"]), -1))

    # Draw order, back to front
    arms("back", 10)
    legs("back", 20)
    neck_top = (J["neck"][0], B + 0.1 * P["head"])

    def skirt(s):
        if o == "lehenga":
            w0, w1 = d * 0.45, d * 1.25
            pts = [(-w0, hipy + 14), (-w1, 6), (w1 * 0.9, 6), (w0 + 2, hipy + 14)]
            s.blob([(-w0, hipy + 16), (-w0 - (w1 - w0) * 0.55, hipy * 0.5), (-w1, 8), (0, 2), (w1 * 0.92, 8),
                    (w0 + (w1 - w0) * 0.5, hipy * 0.5), (w0 + 2, hipy + 16)], top)
            s.path([("M", -w1 + 2, 18), ("Q", 0, 8, w1 * 0.92 - 2, 18)], None, 9, stroke=GOLD_LIGHT)
            s.path([("M", -w1 + 2, 18), ("Q", 0, 8, w1 * 0.92 - 2, 18)], None, 2, stroke=GOLD)
            for i in range(5):
                x = -w1 * 0.7 + i * w1 * 0.38
                s.circle((x, hipy * 0.35 + (i % 2) * 15), 3.2, GOLD_LIGHT, sw=0, flat=True)
        else:
            w0, w1 = d * 0.45, d * 0.7
            s.blob([(-w0, hipy + 16), (-w0 - 4, hipy * 0.5), (-w1, 8), (0, 4), (w1 * 0.9, 8),
                    (w0 + 4, hipy * 0.5), (w0 + 2, hipy + 16)], top)
            for k in range(3):
                x = -w0 * 0.6 + k * 7
                s.line((x, hipy), (x - 6, 14), shade(top, -0.25), 2)
            s.path([("M", -w1 + 1, 14), ("Q", 0, 8, w1 * 0.9 - 1, 14)], None, 6, stroke=p.get("trim", GOLD_LIGHT))

    def hem(s):
        ln = p.get("kurta_len", 0.62)
        yb = P["knee"] + (hipy - P["knee"]) * (1 - ln) * 0.9
        w0, w1 = d * 0.5, d * 0.62 + (6 if o == "sherwani" else 0)
        s.blob([(-w0, hipy + 18), (-w1, yb + 4), (-w1 + 3, yb - 3), (w1 - 3, yb - 3), (w1, yb + 4), (w0, hipy + 18)], top)
        s.line((-w1 + 3, yb + 1), (w1 - 3, yb + 1), p.get("trim", GOLD), 4)
        s.line((-w0 * 0.5, hipy + 10), (-w0 * 0.55, yb + 6), shade(top, -0.22), 2)

    def torso(s):
        ny = B + 2
        tw = d * 0.5
        belly = p.get("belly", 0) * B
        if o == "tshirt":
            yb = hipy - 8
        else:
            yb = hipy - 2
        pts = [(J["neck"][0] - tw * 0.75, ny), (J["neck"][0] - tw - 2, sh_y - 10), (-tw - belly * 0.6, hipy + (sh_y - hipy) * 0.35),
               (-tw * 0.92 - belly * 0.3, yb), (tw * 0.95, yb), (tw * 1.02, hipy + (sh_y - hipy) * 0.5),
               (J["neck"][0] + tw * 0.95, sh_y - 4), (J["neck"][0] + tw * 0.55, ny)]
        s.blob(pts, top)
        if o == "tshirt":
            s.ellipse((-tw * 0.2, hipy + (sh_y - hipy) * 0.55), tw * 0.35, tw * 0.3, p.get("print", "#FFF4DC"), sw=2)
            s.limb((-tw * 0.9, yb + 2), (tw * 0.9, yb + 2), 16, p.get("bottom", "#2F4A8A"), 2.5)
        elif o in ("saree",):
            s.path([("M", J["neck"][0] + tw * 0.6, ny - 2), ("L", -tw * 0.9, hipy + 8)], None, 14, stroke=p.get("trim", GOLD_LIGHT))
            s.path([("M", J["neck"][0] + tw * 0.6, ny - 2), ("L", -tw * 0.9, hipy + 8)], None, 2, stroke=GOLD)
        elif o == "lehenga":
            s.path([("M", J["neck"][0] - tw * 0.5, ny - 10), ("Q", -tw * 0.3, sh_y - 35, tw * 0.2, ny - 6)], None, 5,
                   stroke=GOLD_LIGHT)
            s.limb((-tw * 0.92, hipy + 4), (tw * 0.95, hipy + 4), 7, GOLD_LIGHT, 1.5)
        else:
            s.line((J["neck"][0] - tw * 0.55, ny - 4), (-tw * 0.7 - belly * 0.3, hipy + 6), p.get("trim", GOLD), 3)
            n = 5 if o == "sherwani" else 3
            for i in range(n):
                y = ny - 14 - i * (ny - hipy) / (n + 1.5)
                s.circle((-tw * 0.7 - belly * 0.25 * i / n, y), 3.3, p.get("buttons", GOLD_LIGHT), sw=1.2)
            if p.get("jacket"):
                jc = p["jacket"]
                s.blob([(J["neck"][0] - tw * 0.2, ny - 6), (-tw * 0.45 - belly * 0.35, hipy + (sh_y - hipy) * 0.4),
                        (-tw * 0.35 - belly * 0.2, hipy - 2), (tw * 0.95, hipy - 2), (tw * 1.0, hipy + (sh_y - hipy) * 0.5),
                        (J["neck"][0] + tw * 0.9, sh_y - 4), (J["neck"][0] + tw * 0.4, ny)], jc)
        if p.get("necklace"):
            s.path([("M", J["neck"][0] - tw * 0.6, ny - 4), ("Q", J["neck"][0] - tw * 0.3, ny - 40, J["neck"][0] + tw * 0.2, ny - 10)],
                   None, 6, stroke=p["necklace"])
            s.circle((J["neck"][0] - tw * 0.35, ny - 30), 5, p["necklace"], sw=1.5)
        if p.get("garland_neck"):
            for i in range(9):
                t = i / 8
                x = J["neck"][0] - tw * 0.7 + t * tw * 1.3
                y = ny - 10 - math.sin(t * math.pi) * 55
                s.circle((x, y), 7, "#F7A21B" if i % 2 else "#F26B1D", sw=1.5)

    def neck(s):
        s.limb((J["neck"][0], B - 10), (J["neck"][0], neck_top[1]), r * 0.45, p["skin"], 2.5)

    def shawl(s):
        col = p["shawl"]
        tw = d * 0.5
        ny = B
        s.blob([(J["neck"][0] - tw * 0.9, ny), (J["neck"][0] - tw * 1.1, sh_y - 30), (-tw * 0.5, sh_y - 70),
                (tw * 0.6, sh_y - 60), (J["neck"][0] + tw * 1.1, sh_y - 15), (J["neck"][0] + tw * 0.6, ny + 4)], col)
        edge = p.get("shawl_edge", GOLD_LIGHT)
        # Folds where the cloth drapes over the shoulder, then a woven border and small buttis
        for k in (0.0, 0.45):
            s.arc((J["neck"][0] - tw * (0.7 - k), ny - 8), (J["neck"][0] - tw * (0.2 - k), sh_y - 28),
                  (-tw * (0.35 - k), sh_y - 58), shade(col, -0.22), 2.2)
        s.path([("M", J["neck"][0] - tw * 1.05, sh_y - 32), ("Q", -tw * 0.9, sh_y - 66, -tw * 0.5, sh_y - 68),
                ("L", tw * 0.6, sh_y - 58), ("Q", J["neck"][0] + tw * 1.0, sh_y - 40, J["neck"][0] + tw * 1.08, sh_y - 17)],
               None, 6, stroke=edge)
        s.path([("M", -tw * 0.5, sh_y - 62), ("L", tw * 0.58, sh_y - 52)], None, 1.6, stroke=shade(edge, -0.35))
        for i, (u, v) in enumerate(((-0.55, 0.42), (-0.1, 0.55), (0.35, 0.45), (-0.35, 0.72), (0.15, 0.78), (0.6, 0.7))):
            c = (J["neck"][0] + tw * u, ny - (ny - (sh_y - 60)) * v)
            s.ellipse(c, 3.2, 2.2, edge if i % 2 else shade(edge, -0.15), sw=0, flat=True, rot=30)

    def stole(s):
        col = p["stole"]
        tw = d * 0.5
        s.blob([(J["neck"][0] - tw * 0.3, B + 2), (J["neck"][0] - tw * 0.55, B - 20), (-tw * 0.75, hipy - 5),
                (-tw * 0.45, hipy - 12), (J["neck"][0] - tw * 0.1, B - 30), (J["neck"][0] + tw * 0.4, B - 2)], col)

    def pallu(s):
        col = p.get("pallu", top)
        tw = d * 0.5
        s.blob([(J["neck"][0] + tw * 0.2, B + 4), (J["neck"][0] + tw * 1.0, sh_y - 4), (tw * 1.35, hipy + 10),
                (tw * 1.25, P["knee"] + 10), (tw * 0.7, P["knee"] + 16), (tw * 0.75, hipy + 20),
                (J["neck"][0] + tw * 0.5, sh_y - 12)], col)
        s.line((tw * 1.28, P["knee"] + 12), (tw * 0.72, P["knee"] + 18), p.get("trim", GOLD_LIGHT), 6)

    if p.get("dupatta") and p.get("dupatta_on_head"):
        F.part("dupatta", "dupatta", 5, lambda s: dupatta_head(s, p, hc, r, False, P["head"] * 2.3))
    if o == "saree":
        F.part("pallu", "pallu", 6, pallu)
    F.part("hair_back", "head", 25, lambda s: hair_back(s, p, hc, r, False))
    if long_skirt:
        F.part("skirt", "skirt", 30, skirt)
    elif o in ("kurta", "sherwani"):
        F.part("kurta_hem", "kurta_hem", 30, hem)
    legs_front_z = 32 if not long_skirt else 29
    legs("front", legs_front_z)
    F.part("neck", "neck", 36, neck)
    F.part("torso", "torso", 40, torso)
    if p.get("shawl"):
        F.part("shawl", "torso", 41, shawl)
    if p.get("stole"):
        F.part("stole", "stole", 42, stole)
    F.part("head", "head", 50, lambda s: head_shape(s, p, hc, r, False))
    for k in ("eyes", "eyes_closed", "eyes_cry", "eyes_happy"):
        F.part(k, "head", 51, lambda s, k=k: face_side(s, p, hc, r, k))
    for k in ("smile", "open", "sad", "grin"):
        F.part(k, "head", 52, lambda s, k=k: face_side(s, p, hc, r, k))
    F.part("hair", "head", 53, lambda s: hair_front(s, p, hc, r, False))
    if p.get("tikka"):
        F.part("tikka", "head", 54, lambda s: tikka(s, p, hc, r, False))
    if p.get("headwear"):
        F.part("headwear", "head", 55, lambda s: headwear(s, p, hc, r, False))
    if p.get("specs"):
        F.part("chasma", "head", 56, lambda s: spectacles(s, p, hc, r, False))
    if p.get("dupatta") and p.get("dupatta_on_head"):
        F.part("dupatta_front", "head", 57, lambda s: dupatta_front_side(s, p, hc, r))
    F.part("tears", "tears", 58, lambda s: tears(s, hc, r, False))
    # The tilak's mark, where the relative's thumb lands (motions.TILAK_SPOT)
    F.part("glow", "head", 59, lambda s: glow(s, (hc[0] - 0.5 * r, hc[1] + 0.36 * r), r * 0.35))
    arms("front", 60)
    props(F, p, "side")
    return F


def dupatta_front_side(s, p, c, r):
    """The dupatta's front edge framing the face."""
    cx, cy = c
    col, edge = p["dupatta"], p.get("dupatta_edge", GOLD_LIGHT)
    s.blob([(cx - 0.85 * r, cy + 0.55 * r), (cx - 0.35 * r, cy + 1.13 * r), (cx + 0.55 * r, cy + 1.06 * r),
            (cx + 1.05 * r, cy + 0.45 * r), (cx + 0.95 * r, cy - 0.2 * r), (cx + 0.6 * r, cy + 0.45 * r),
            (cx + 0.1 * r, cy + 0.82 * r), (cx - 0.5 * r, cy + 0.8 * r)], col)
    s.arc((cx - 0.78 * r, cy + 0.62 * r), (cx + 0.15 * r, cy + 1.22 * r), (cx + 0.95 * r, cy + 0.5 * r), edge, 0.09 * r)


def tears(s, c, r, front):
    cx, cy = c
    xs = (cx - 0.36 * r, cx + 0.36 * r) if front else (cx - 0.22 * r, cx - 0.68 * r)
    for i, x in enumerate(xs):
        y = cy - 0.2 * r - i * 0.06 * r
        s.path([("M", x, y + 0.16 * r), ("Q", x + 0.1 * r, y - 0.02 * r, x, y - 0.06 * r),
                ("Q", x - 0.1 * r, y - 0.02 * r, x, y + 0.16 * r), ("Z",)], TEAR, 1.5)


def glow(s, c, r):
    s.items.append(f'<defs><radialGradient id="glw"><stop offset="0" stop-color="#FFF6C8" stop-opacity="1"/>'
                   f'<stop offset="1" stop-color="#FFE9A8" stop-opacity="0"/></radialGradient></defs>'
                   f'<circle cx="{c[0]:.1f}" cy="{-c[1]:.1f}" r="{r:.1f}" fill="url(#glw)"/>')
    s.circle(c, r * 0.18, "#E0301E", sw=0, flat=True)


def heart(s, c, k):
    x, y = c
    s.path([("M", x, y - k), ("C", x - 1.6 * k, y - 0.1 * k, x - 0.9 * k, y + 1.1 * k, x, y + 0.45 * k),
            ("C", x + 0.9 * k, y + 1.1 * k, x + 1.6 * k, y - 0.1 * k, x, y - k), ("Z",)], "#E8447A", 2.5)


def props(F, p, view):
    """Things people carry: flowers, a garland, a camera, a ladoo."""
    J = F.joints
    for item in p.get("props", []):
        kind, side = item["kind"], item.get("hand", "front")
        wj = J["wrist_" + side] if view == "side" else J["wrist_" + side]
        fj = J["fingers_" + side]
        hc = ((wj[0] + fj[0]) / 2, (wj[1] + fj[1]) / 2)
        bone = "hand_" + side
        name = item.get("slot", kind)
        if kind == "flower":
            def draw(s, hc=hc):
                s.line((hc[0] - 2, hc[1] + 2), (hc[0] - 8, hc[1] + 40), "#3E7A22", 4)
                for i in range(6):
                    a = math.radians(60 * i)
                    s.ellipse((hc[0] - 9 + 8 * math.cos(a), hc[1] + 46 + 8 * math.sin(a)), 6, 6, "#F26B1D", 1.5)
                s.circle((hc[0] - 9, hc[1] + 46), 5, "#F7A21B", 1.5)
            F.part(name, bone, 70, draw)
        elif kind == "garland":
            def draw(s, hc=hc):
                for i in range(14):
                    t = i / 13
                    y = hc[1] - 70 * math.sin(t * math.pi) - 4
                    x = hc[0] + (t - 0.5) * 34 - 6
                    s.circle((x, y), 7, "#F7A21B" if i % 2 else "#E8447A", sw=1.5)
            F.part(name, bone, 70, draw)
        elif kind == "camera":
            def draw(s, hc=hc):
                x, y = hc[0] - 14, hc[1] + 22
                s.path([("M", x - 36, y - 22), ("L", x + 28, y - 22), ("L", x + 28, y + 20), ("L", x - 36, y + 20), ("Z",)],
                       "#3B3F4A", 3.5)
                s.poly([(x - 20, y + 20), (x - 14, y + 30), (x + 4, y + 30), (x + 10, y + 20)], "#3B3F4A", 3)
                s.circle((x - 42, y), 17, "#2A2D35", 3.5)
                s.circle((x - 46, y), 10, "#5B8FD8", 2.5)
                s.circle((x - 49, y + 4), 3.5, WHITE, sw=0, flat=True)
                s.circle((x + 18, y + 12), 4, "#D7262B", sw=1.5)
            F.part(name, bone, 70, draw)
        elif kind == "flash":
            def draw(s, hc=hc):
                x, y = hc[0] - 14 - 70, hc[1] + 22
                s.items.append(f'<defs><radialGradient id="fl"><stop offset="0" stop-color="#FFFFFF"/>'
                               f'<stop offset="0.4" stop-color="#FFF6C8" stop-opacity="0.9"/>'
                               f'<stop offset="1" stop-color="#FFE9A8" stop-opacity="0"/></radialGradient></defs>'
                               f'<circle cx="{x:.1f}" cy="{-y:.1f}" r="60" fill="url(#fl)"/>')
            F.part(name, bone, 71, draw)
        elif kind == "ladoo":
            def draw(s, hc=hc):
                s.circle((hc[0], hc[1] + 10), 11, "#F7A21B", 2.5)
                for (dx, dy) in ((-4, 14), (3, 8), (4, 15), (-3, 6)):
                    s.circle((hc[0] + dx, hc[1] + dy), 1.6, "#FFF4DC", sw=0, flat=True)
            F.part(name, bone, 70, draw)


def front_figure(p, view):
    """Standing or sitting figure seen from the front."""
    P = proportions(p)
    F = Figure()
    B, r = P["B"], P["r"]
    J = F.joints
    d = P["depth"]
    o = p["outfit"]
    long_skirt = o in ("saree", "lehenga")
    top = p["top"]
    bottom = p.get("bottom", "#FFF4DC")
    shoe = p.get("shoe", "#8A4B2A")
    sleeve_upper, sleeve_fore = garment_colours(p)
    aw, lw = P["arm_w"], P["leg_w"]
    sitting = view in ("sit", "cross")
    # A sitting person's hip sits at the seat; the lap comes towards the viewer
    drop = 0.0
    if view == "sit":
        drop = P["hip"] - P["knee"] * 1.25
    elif view == "cross":
        drop = P["hip"] - 0.09 * B
    hipy = P["hip"] - drop
    ny = B - drop
    sh_y = P["shoulder"] - drop
    tw = d * 0.62 + 6
    J["hip"] = (0.0, hipy)
    J["neck"] = (0.0, ny)
    J["head"] = (0.0, ny + 0.06 * P["head"])
    hc = (0.0, ny + P["head"] * 0.5)
    J["head_centre"] = hc
    for side, sx in (("r", -1), ("l", 1)):
        shx = sx * (tw * 0.8)
        J["shoulder_" + side] = (shx, sh_y)
        if sitting:
            J["elbow_" + side] = (shx + sx * 6, sh_y - P["upper"])
            J["wrist_" + side] = (shx - sx * P["fore"] * 0.7, sh_y - P["upper"] - P["fore"] * 0.6)
            J["fingers_" + side] = (shx - sx * (P["fore"] * 0.7 + P["hand"] * 0.8), sh_y - P["upper"] - P["fore"] * 0.75)
        else:
            J["elbow_" + side] = (shx + sx * 9, sh_y - P["upper"])
            J["wrist_" + side] = (shx + sx * 5, sh_y - P["upper"] - P["fore"])
            J["fingers_" + side] = (shx + sx * 7, sh_y - P["upper"] - P["fore"] - P["hand"])
        lx = sx * lw * 0.62
        J["hip_" + side] = (lx, hipy)
        J["knee_" + side] = (lx, P["knee"])
        J["ankle_" + side] = (lx, P["ankle"])
        J["toe_" + side] = (lx + sx * 4, 0.0)

    def legs(side, z):
        hj, kj, aj = (J[k + "_" + side] for k in ("hip", "knee", "ankle"))
        sx = -1 if side == "r" else 1
        if not long_skirt:
            F.part("thigh_" + side, "thigh_" + side, z, lambda s: s.limb(hj, kj, lw * 1.05, bottom))
            F.part("shin_" + side, "shin_" + side, z + 1, lambda s: s.limb(kj, (aj[0], aj[1] + 4), lw * 0.92, bottom))

        def foot(s):
            s.blob([(aj[0] - lw * 0.5, aj[1] + 6), (aj[0] - lw * 0.55 + sx * 3, 0), (aj[0] + lw * 0.55 + sx * 3, 0),
                    (aj[0] + lw * 0.5, aj[1] + 6)], shoe, 2.5)
        F.part("foot_" + side, "foot_" + side, z + 2, foot)

    def arms(side, z):
        sj, ej, wj, fj = (J[k + "_" + side] for k in ("shoulder", "elbow", "wrist", "fingers"))
        short = (p["skin"], p.get("trim", GOLD_LIGHT)) if sleeve_fore is None and o != "tshirt" else None
        F.part("upper_arm_" + side, "upper_arm_" + side, z, lambda s: upper_arm(s, sj, ej, aw, sleeve_upper, short))

        def fore(s):
            if sleeve_fore:
                forearm(s, ej, wj, aw, sleeve_fore, p.get("trim", GOLD))
            else:
                forearm(s, ej, wj, aw, p["skin"])
                if p.get("bangles"):
                    L, at = frame_of(ej, wj)
                    for k in (0.78, 0.9):
                        s.line(at(L * k, -aw * 0.42), at(L * k, aw * 0.42), p["bangles"], 3.2)
        F.part("forearm_" + side, "forearm_" + side, z + 1, fore)
        # Seen from the front the thumbs point inwards, towards the body
        F.part("hand_" + side, "hand_" + side, z + 2,
               lambda s: hand(s, p, wj, fj, aw * 1.05, p["skin"], 1 if side == "r" else -1))

    def skirt(s):
        if view == "cross":
            return
        if o == "lehenga":
            w0, w1 = tw * 0.9, tw * 1.9
        else:
            w0, w1 = tw * 0.85, tw * 1.25
        yb = 6 if view == "front" else 6
        s.blob([(-w0, hipy + 16), (-w0 - (w1 - w0) * 0.4, hipy * 0.55), (-w1, yb + 2), (0, yb - 4), (w1, yb + 2),
                (w0 + (w1 - w0) * 0.4, hipy * 0.55), (w0, hipy + 16)], top)
        col = p.get("trim", GOLD_LIGHT)
        s.path([("M", -w1 + 3, yb + 14), ("Q", 0, yb + 2, w1 - 3, yb + 14)], None, 10 if o == "lehenga" else 6, stroke=col)
        if o == "lehenga":
            for i in range(7):
                x = -w1 * 0.72 + i * w1 * 0.24
                s.circle((x, hipy * 0.4 + (i % 2) * 16), 3.4, GOLD_LIGHT, sw=0, flat=True)
            for k in (-0.3, 0.3):
                s.line((k * w0, hipy), (k * w1 * 1.1, yb + 20), shade(top, -0.2), 2)
        else:
            for k in (-0.15, 0, 0.15):
                s.line((k * w0, hipy), (k * w1 * 1.4, yb + 16), shade(top, -0.22), 2)

    def lap(s):
        """Thighs towards the viewer, shins down to the floor (sofa) or crossed shins (floor)."""
        col = top if long_skirt else bottom
        if view == "sit":
            for sx in (-1, 1):
                kx = sx * lw * 0.75
                s.limb((kx, hipy - 4), (kx, 0.05 * B + 6), lw * (1.5 if long_skirt else 0.95), col)
            if long_skirt:
                w = tw * (1.6 if o == "lehenga" else 1.25)
                s.blob([(-tw * 0.95, hipy + 10), (-w, 8), (0, 2), (w, 8), (tw * 0.95, hipy + 10), (0, hipy - 10)], top)
                s.path([("M", -w + 3, 18), ("Q", 0, 6, w - 3, 18)], None, 8, stroke=p.get("trim", GOLD_LIGHT))
            else:
                s.blob([(-tw * 0.95, hipy + 14), (-tw * 1.05, hipy - 12), (0, hipy - 18), (tw * 1.05, hipy - 12),
                        (tw * 0.95, hipy + 14)], top if o in ("kurta", "sherwani") else bottom)
            for sx in (-1, 1):
                s.blob([(sx * lw * 0.75 - lw * 0.55, 14), (sx * lw * 0.75 - lw * 0.6, 0), (sx * lw * 0.75 + lw * 0.6, 0),
                        (sx * lw * 0.75 + lw * 0.55, 14)], shoe, 2.5)
        else:
            w = tw * 1.75
            s.blob([(-w, hipy * 0.45), (-w * 0.75, hipy + 4), (0, hipy + 10), (w * 0.75, hipy + 4), (w, hipy * 0.45),
                    (w * 0.6, -2), (0, 4), (-w * 0.6, -2)], col)
            dark = shade(col, -0.3)
            # The crossed shins: the right one in front of the left, each ending in a foot
            if not long_skirt:
                s.blob([(-w * 0.78, hipy * 0.5), (-w * 0.2, hipy * 0.12), (w * 0.35, -1), (w * 0.5, 10), (w * 0.05, hipy * 0.35),
                        (-w * 0.6, hipy * 0.68)], shade(col, -0.06), 2.5)
                s.blob([(w * 0.78, hipy * 0.5), (w * 0.2, hipy * 0.12), (-w * 0.35, -1), (-w * 0.5, 10), (-w * 0.05, hipy * 0.35),
                        (w * 0.6, hipy * 0.68)], col, 2.5)
            foot_col = shoe if not long_skirt else p["skin"]
            for sx in (-1, 1):
                fx = sx * w * 0.5
                s.blob([(fx - sx * 2, 15), (fx + sx * 16, 12), (fx + sx * 20, 4), (fx + sx * 4, 1)], foot_col, 2.5)
                if long_skirt and p.get("mehndi"):
                    s.circle((fx + sx * 11, 8), 2.4, p.get("mehndi_colour", "#C8743A"), sw=0, flat=True)
                # knees: a round crease at each side
                s.arc((sx * w * 0.95, hipy * 0.5), (sx * w * 0.98, hipy * 0.25), (sx * w * 0.78, hipy * 0.12), dark, 2.4)
            s.path([("M", -w * 0.8, hipy * 0.3), ("Q", 0, hipy * 0.9, w * 0.8, hipy * 0.3)], None, 3, stroke=dark)
            for k in (-0.45, 0.45):
                s.arc((k * w * 0.7, hipy * 0.85), (k * w * 0.9, hipy * 0.6), (k * w * 1.05, hipy * 0.45), dark, 2)
            if long_skirt:
                trim = p.get("trim", GOLD_LIGHT)
                s.path([("M", -w * 0.85, 6), ("Q", 0, -6, w * 0.85, 6)], None, 7, stroke=trim)
                s.path([("M", -w * 0.8, 15), ("Q", 0, 4, w * 0.8, 15)], None, 2, stroke=GOLD)
                for i in range(9):
                    u = -0.8 + i * 0.2
                    s.circle((u * w * 0.85, hipy * (0.42 + 0.08 * (i % 2)) - abs(u) * 10), 3.2, GOLD_LIGHT, sw=0, flat=True)

    def torso(s):
        yb = hipy - 2
        belly = p.get("belly", 0) * B
        pts = [(-tw * 0.45, ny + 2), (-tw - 2, sh_y - 6), (-tw - belly * 0.3, hipy + (sh_y - hipy) * 0.4),
               (-tw * 0.92 - belly * 0.3, yb), (tw * 0.92 + belly * 0.3, yb), (tw + belly * 0.3, hipy + (sh_y - hipy) * 0.4),
               (tw + 2, sh_y - 6), (tw * 0.45, ny + 2)]
        s.blob(pts, top)
        if o == "tshirt":
            s.circle((0, hipy + (sh_y - hipy) * 0.5), tw * 0.35, p.get("print", "#FFF4DC"), sw=2)
        elif o == "saree":
            s.path([("M", tw * 0.7, ny - 2), ("L", -tw * 0.85, hipy + 6)], None, 16, stroke=p.get("trim", GOLD_LIGHT))
            s.path([("M", tw * 0.7, ny - 2), ("L", -tw * 0.85, hipy + 6)], None, 2, stroke=GOLD)
        elif o == "lehenga":
            s.path([("M", -tw * 0.45, ny - 2), ("Q", 0, ny - 40, tw * 0.45, ny - 2)], None, 5, stroke=GOLD_LIGHT)
            s.limb((-tw * 0.9, hipy + 4), (tw * 0.9, hipy + 4), 7, GOLD_LIGHT, 1.5)
        else:
            s.line((0, ny - 4), (0, hipy + 6), p.get("trim", GOLD), 3)
            n = 5 if o == "sherwani" else 3
            for i in range(n):
                s.circle((0, ny - 16 - i * (ny - hipy) / (n + 1.5)), 3.3, p.get("buttons", GOLD_LIGHT), sw=1.2)
            if p.get("jacket"):
                for sx in (-1, 1):
                    s.blob([(sx * tw * 0.25, ny - 4), (sx * tw * 0.2, hipy - 2), (sx * (tw * 0.92 + belly * 0.3), hipy - 2),
                            (sx * (tw + belly * 0.3), hipy + (sh_y - hipy) * 0.4), (sx * (tw + 1), sh_y - 6),
                            (sx * tw * 0.5, ny + 2)], p["jacket"])
        if p.get("necklace"):
            s.path([("M", -tw * 0.45, ny - 2), ("Q", 0, ny - 50, tw * 0.45, ny - 2)], None, 6, stroke=p["necklace"])
            s.circle((0, ny - 27), 6, p["necklace"], sw=1.5)
        if p.get("garland_neck"):
            for i in range(11):
                t = i / 10
                x = -tw * 0.5 + t * tw
                y = ny - 6 - math.sin(t * math.pi) * 60
                s.circle((x, y), 7, "#F7A21B" if i % 2 else "#F26B1D", sw=1.5)

    def hem(s):
        ln = p.get("kurta_len", 0.62)
        yb = P["knee"] + (hipy - P["knee"]) * (1 - ln) * 0.9
        w0, w1 = tw * 0.92, tw * 1.05 + (6 if o == "sherwani" else 0)
        s.blob([(-w0, hipy + 18), (-w1, yb + 4), (-w1 + 3, yb - 3), (w1 - 3, yb - 3), (w1, yb + 4), (w0, hipy + 18)], top)
        s.line((-w1 + 3, yb + 1), (w1 - 3, yb + 1), p.get("trim", GOLD), 4)
        s.line((0, hipy + 10), (0, yb + 4), p.get("trim", GOLD), 3)

    def neck(s):
        s.limb((0, ny - 10), (0, ny + 0.1 * P["head"]), r * 0.45, p["skin"], 2.5)

    def shawl(s):
        col = p["shawl"]
        s.blob([(-tw * 0.55, ny + 2), (-tw - 6, sh_y - 4), (-tw - 4, sh_y - 60), (-tw * 0.6, sh_y - 70),
                (-tw * 0.3, ny - 20), (tw * 0.3, ny - 20), (tw * 0.6, sh_y - 70), (tw + 4, sh_y - 60), (tw + 6, sh_y - 4),
                (tw * 0.55, ny + 2)], col)
        edge = p.get("shawl_edge", GOLD_LIGHT)
        for sx in (-1, 1):
            # the two ends hang over the chest: a woven border at the bottom, a fold and buttis
            s.path([("M", sx * (tw + 3), sh_y - 58), ("Q", sx * tw * 0.85, sh_y - 70, sx * tw * 0.6, sh_y - 66)],
                   None, 6, stroke=edge)
            s.arc((sx * tw * 0.45, ny - 6), (sx * tw * 0.7, sh_y - 20), (sx * tw * 0.75, sh_y - 60), shade(col, -0.22), 2.2)
            s.path([("M", sx * tw * 0.5, ny - 12), ("Q", sx * tw * 0.4, sh_y - 30, sx * tw * 0.62, sh_y - 62)],
                   None, 3, stroke=edge)
            for u, v in ((0.85, 0.35), (0.95, 0.7), (0.72, 0.55)):
                s.ellipse((sx * tw * u, ny - (ny - (sh_y - 60)) * v), 3.0, 2.1, edge, sw=0, flat=True, rot=sx * 30)

    def stole(s):
        col = p["stole"]
        s.blob([(-tw * 0.5, ny + 2), (-tw * 0.75, sh_y - 20), (-tw * 0.6, hipy - 10), (-tw * 0.35, hipy - 10),
                (-tw * 0.35, sh_y - 20), (-tw * 0.2, ny)], col)

    def pallu(s):
        col = p.get("pallu", top)
        s.blob([(tw * 0.3, ny), (tw * 1.15, sh_y - 2), (tw * 1.3, hipy), (tw * 1.25, P["knee"] + 20 - drop * 0.5),
                (tw * 0.8, P["knee"] + 26 - drop * 0.5), (tw * 0.85, sh_y - 20)], col)
        s.line((tw * 1.25, P["knee"] + 22 - drop * 0.5), (tw * 0.82, P["knee"] + 28 - drop * 0.5), p.get("trim", GOLD_LIGHT), 6)

    if p.get("dupatta") and p.get("dupatta_on_head"):
        F.part("dupatta", "dupatta", 5, lambda s: dupatta_back_front(s, p, hc, r, P["head"] * 1.9))
    F.part("hair_back", "head", 6, lambda s: hair_back(s, p, hc, r, True))
    if sitting:
        F.part("lap", "hip", 20, lap)
    else:
        if long_skirt:
            legs("r", 20)
            legs("l", 20)
            F.part("skirt", "skirt", 30, skirt)
        else:
            legs("r", 20)
            legs("l", 20)
            if o in ("kurta", "sherwani"):
                F.part("kurta_hem", "kurta_hem", 30, hem)
    F.part("neck", "neck", 36, neck)
    F.part("torso", "torso", 40, torso)
    if o == "saree":
        F.part("pallu", "pallu", 41, pallu)
    if p.get("shawl"):
        F.part("shawl", "torso", 42, shawl)
    if p.get("stole"):
        F.part("stole", "stole", 43, stole)
    F.part("head", "head", 50, lambda s: head_shape(s, p, hc, r, True))
    for k in ("eyes", "eyes_closed", "eyes_happy"):
        F.part(k, "head", 51, lambda s, k=k: face_front(s, p, hc, r, k))
    for k in ("smile", "open", "sad", "grin"):
        F.part(k, "head", 52, lambda s, k=k: face_front(s, p, hc, r, k))
    F.part("hair", "head", 53, lambda s: hair_front(s, p, hc, r, True))
    if p.get("tikka"):
        F.part("tikka", "head", 54, lambda s: tikka(s, p, hc, r, True))
    if p.get("headwear"):
        F.part("headwear", "head", 55, lambda s: headwear(s, p, hc, r, True))
    if p.get("specs"):
        F.part("chasma", "head", 56, lambda s: spectacles(s, p, hc, r, True))
    if p.get("dupatta") and p.get("dupatta_on_head"):
        F.part("dupatta_front", "head", 57, lambda s: dupatta_frame_front(s, p, hc, r))
    F.part("tears", "tears", 58, lambda s: tears(s, hc, r, True))
    # Above the far side of the head, where a partner leaning in for a kiss cannot hide it
    F.part("glow", "head", 59, lambda s: heart(s, (hc[0] + 1.0 * r, hc[1] + 1.05 * r), r * 0.32))
    arms("r", 60)
    arms("l", 60)
    props(F, p, view)
    return F


def dupatta_back_front(s, p, c, r, length):
    cx, cy = c
    col, edge = p["dupatta"], p.get("dupatta_edge", GOLD_LIGHT)
    bottom = cy - length
    s.blob([(cx - 1.2 * r, cy + 0.3 * r), (cx - 0.8 * r, cy + 1.1 * r), (cx + 0.8 * r, cy + 1.1 * r),
            (cx + 1.2 * r, cy + 0.3 * r), (cx + 1.5 * r, bottom), (cx + 0.5 * r, bottom - 0.08 * r),
            (cx - 0.5 * r, bottom - 0.08 * r), (cx - 1.5 * r, bottom)], col)
    # Soft folds falling from the head, darker towards the middle where the cloth turns away
    s.path([("M", cx - 0.6 * r, cy), ("Q", cx - 0.2 * r, cy - 0.5 * length, cx - 0.45 * r, bottom + 0.05 * r),
            ("L", cx + 0.45 * r, bottom + 0.05 * r), ("Q", cx + 0.2 * r, cy - 0.5 * length, cx + 0.6 * r, cy), ("Z",)],
           shade(col, -0.18), 0, flat=True, opacity=0.55)
    for k in (-1.0, 1.0):
        s.arc((cx + k * 1.05 * r, cy - 0.2 * r), (cx + k * 1.15 * r, cy - 0.6 * length), (cx + k * 0.95 * r, bottom + 0.1 * r),
              shade(col, -0.3), 2.2)
        # the gold border running down each edge
        s.arc((cx + k * 1.22 * r, cy + 0.2 * r), (cx + k * 1.42 * r, cy - 0.5 * length), (cx + k * 1.42 * r, bottom + 0.12 * r),
              edge, 0.12 * r)
    s.path([("M", cx - 1.42 * r, bottom + 0.1 * r), ("Q", cx, bottom - 0.02 * r, cx + 1.42 * r, bottom + 0.1 * r)], None,
           0.16 * r, stroke=edge)
    for i in range(14):
        u = -1.0 + (i % 7) / 3.0
        v = 0.2 + 0.6 * (i // 7) + 0.08 * (i % 2)
        s.circle((cx + u * 0.95 * r, cy - v * length), 0.05 * r, edge, sw=0, flat=True)


def dupatta_frame_front(s, p, c, r):
    cx, cy = c
    col, edge = p["dupatta"], p.get("dupatta_edge", GOLD_LIGHT)
    s.blob([(cx - 1.15 * r, cy - 0.3 * r), (cx - 1.05 * r, cy + 0.75 * r), (cx, cy + 1.25 * r),
            (cx + 1.05 * r, cy + 0.75 * r), (cx + 1.15 * r, cy - 0.3 * r), (cx + 0.92 * r, cy + 0.45 * r),
            (cx, cy + 0.9 * r), (cx - 0.92 * r, cy + 0.45 * r)], col)
    s.arc((cx - 0.95 * r, cy + 0.45 * r), (cx, cy + 1.3 * r), (cx + 0.95 * r, cy + 0.45 * r), edge, 0.09 * r)
