"""Reception stage decoration: five variants of backdrop, flower pots, carpet, sofa and stage,
each variant with its own colours and ornament, plus the panel thumbnails and option tiles."""
import math

from art import (CREAM, DEEP_RED, DUSK, GLOW, GOLD, GOLD_LIGHT, GOLD_SHADE, LEAF, MAGENTA, MARIGOLD, MEHNDI,
                 OUTLINE, PEACOCK, ROSE, SAFFRON, SAND, VERMILION, WHITE, Pic, family, garland_swag, heart_d, leaf,
                 lighten, marigold, picture, rose, rounded_star, sparkle)

# (main, accent, trim) per variant: red-gold, peacock, rose-pink, marigold-leaf, royal purple-silver
THEMES = [
    (VERMILION, GOLD, GOLD_LIGHT),
    (PEACOCK, "#1F4E9A", GOLD_LIGHT),
    (MAGENTA, ROSE, "#FFD1E3"),
    (SAFFRON, LEAF, "#FFE27A"),
    (DUSK, "#8E7CC3", "#E8E8F4"),
]

SIZES = {"backdrop": (760, 460), "pots": (720, 260), "carpet": (820, 300), "sofa": (440, 240), "stage": (900, 200)}


def ornament(p, v, cx, cy, s):
    """The motif that tells the variants apart."""
    main, acc, trim = THEMES[v]
    if v == 0:
        marigold(p, cx, cy, 16 * s, MARIGOLD)
    elif v == 1:
        p.ellipse(cx, cy, 10 * s, 20 * s, fill=LEAF, stroke=OUTLINE, sw=2)
        p.ellipse(cx, cy - 4 * s, 7 * s, 10 * s, fill="#1F4E9A")
        p.circle(cx, cy - 5 * s, 3.5 * s, fill=GOLD_LIGHT)
    elif v == 2:
        p.path(heart_d(cx, cy, 14 * s), fill=ROSE, stroke=OUTLINE, sw=2)
    elif v == 3:
        leaf(p, cx, cy - 14 * s, 28 * s, 90, LEAF, 2)
        marigold(p, cx, cy - 14 * s, 8 * s, MARIGOLD)
    else:
        rounded_star(p, cx, cy, 15 * s, trim, sw=2)


def backdrop(p, v):
    main, acc, trim = THEMES[v]
    w, h = p.w, p.h
    p.path(f"M20,{h} L20,150 Q20,20 {w / 2},14 Q{w - 20},20 {w - 20},150 L{w - 20},{h} Z",
           fill=p.lin([(0, lighten(main, 0.2)), (1, lighten(main, -0.3))]), stroke=OUTLINE, sw=5)
    p.path(f"M60,{h} L60,170 Q60,60 {w / 2},54 Q{w - 60},60 {w - 60},170 L{w - 60},{h} Z",
           fill=p.rad([(0, lighten(main, 0.65)), (1, lighten(main, 0.2))], 0.5, 0.4), stroke=trim, sw=6)
    # pleats of fabric
    for k in range(1, 12):
        x = 60 + (w - 120) * k / 12
        p.path(f"M{x},{h} L{x},{120 if abs(x - w / 2) < 200 else 180}", stroke=lighten(main, -0.1), sw=3, opacity=0.35)
    # swag along the arch
    n = 13
    for i in range(n + 1):
        a = math.pi * i / n
        x = w / 2 - (w / 2 - 40) * math.cos(a)
        y = 160 - 130 * math.sin(a)
        ornament(p, v, x, y, 1.2)
    # central medallion
    p.circle(w / 2, 210, 72, fill=lighten(acc, 0.1), stroke=OUTLINE, sw=4)
    p.circle(w / 2, 210, 60, stroke=trim, sw=4, stroke_dasharray="3 7")
    ornament(p, v, w / 2, 212, 2.6)
    # hanging strands at both sides
    for x in (90, w - 90):
        for k in range(9):
            ornament(p, v, x, 200 + k * 28, 0.9)
    for k in range(6):
        a = math.pi * (k + 0.5) / 6
        sparkle(p, w / 2 + 170 * math.cos(a), 240 + 60 * math.sin(a) * -1, 9, GLOW, 0.9)


def stage(p, v):
    main, acc, trim = THEMES[v]
    w, h = p.w, p.h
    p.path(f"M40,20 L{w - 40},20 L{w},90 L0,90 Z", fill=p.lin([(0, lighten(acc, 0.5)), (1, lighten(acc, 0.1))]),
           stroke=OUTLINE, sw=4)
    p.rect(0, 88, w, h - 96, r=10, fill=p.lin([(0, main), (1, lighten(main, -0.35))]), stroke=OUTLINE, sw=5)
    p.path(f"M8,100 L{w - 8},100", stroke=trim, sw=6)
    for k in range(14):
        x = 32 + k * (w - 64) / 13
        p.path(f"M{x - 28},102 Q{x},140 {x + 28},102", fill=lighten(main, 0.2), stroke=trim, sw=3)
        ornament(p, v, x, 150, 0.9)
    # steps at the front
    p.rect(w / 2 - 150, h - 30, 300, 26, r=6, fill=lighten(acc, 0.3), stroke=OUTLINE, sw=4)


def carpet(p, v):
    main, acc, trim = THEMES[v]
    w, h = p.w, p.h
    d = f"M120,6 L{w - 120},6 L{w - 6},{h - 6} L6,{h - 6} Z"
    p.path(d, fill=p.lin([(0, lighten(main, 0.1)), (1, lighten(main, -0.3))]), stroke=OUTLINE, sw=5)
    p.path(f"M140,26 L{w - 140},26 L{w - 44},{h - 24} L44,{h - 24} Z", stroke=trim, sw=6)
    p.path(f"M160,44 L{w - 160},44 L{w - 80},{h - 42} L80,{h - 42} Z", fill=lighten(acc, -0.05), stroke=trim, sw=2)
    p.ellipse(w / 2, h / 2 + 10, 170, 60, fill=lighten(main, 0.15), stroke=trim, sw=5)
    for k in range(10):
        a = 2 * math.pi * k / 10
        ornament(p, v, w / 2 + 130 * math.cos(a), h / 2 + 10 + 42 * math.sin(a), 0.8)
    ornament(p, v, w / 2, h / 2 + 10, 1.6)
    for k in range(9):
        ornament(p, v, 200 + k * (w - 400) / 8, h - 60, 0.7)


def sofa(p, v):
    main, acc, trim = THEMES[v]
    w, h = p.w, p.h
    p.ellipse(w / 2, h - 10, w * 0.45, 10, fill="#000000", opacity=0.25)
    # carved back
    p.path(f"M30,150 L30,70 Q30,20 {w / 2},10 Q{w - 30},20 {w - 30},70 L{w - 30},150 Z",
           fill=p.lin([(0, GOLD_LIGHT), (1, GOLD_SHADE)]), stroke=OUTLINE, sw=5)
    p.path(f"M56,150 L56,80 Q56,42 {w / 2},34 Q{w - 56},42 {w - 56},80 L{w - 56},150 Z",
           fill=p.lin([(0, lighten(main, 0.25)), (1, main)]), stroke=OUTLINE, sw=3)
    for k in range(5):
        for j in range(2):
            ornament(p, v, 110 + k * 55, 80 + j * 40, 0.7)
    ornament(p, v, w / 2, 16, 1.1)
    # seat and arms
    p.rect(40, 140, w - 80, 52, r=20, fill=p.lin([(0, lighten(main, 0.3)), (1, lighten(main, -0.2))]), stroke=OUTLINE,
           sw=5)
    for x in (10, w - 70):
        p.rect(x, 110, 60, 96, r=28, fill=p.lin([(0, GOLD_LIGHT), (1, GOLD_SHADE)]), stroke=OUTLINE, sw=5)
        p.circle(x + 30, 124, 14, fill=lighten(acc, 0.2), stroke=OUTLINE, sw=3)
    for x in (60, w - 80):
        p.rect(x, 190, 20, 38, r=6, fill=GOLD_SHADE, stroke=OUTLINE, sw=4)
    for x in (130, w - 130):
        p.rect(x - 34, 104, 68, 48, r=20, fill=lighten(acc, 0.2), stroke=OUTLINE, sw=3)
        p.rect(x - 28, 110, 56, 8, r=4, fill=trim, opacity=0.8)


def bloom(p, v, i, x, y, r):
    """One flower of the variant's bouquet."""
    if v == 2:
        rose(p, x, y, r, (ROSE, "#F06C9B", DEEP_RED)[i % 3])
    elif v == 4:
        for k in range(6):
            a = math.pi * k / 3
            p.ellipse(x + r * 0.55 * math.cos(a), y + r * 0.55 * math.sin(a), r * 0.5, r * 0.32, fill=WHITE,
                      stroke=OUTLINE, sw=1.6, transform=f"rotate({k * 60} {x + r * 0.55 * math.cos(a):.1f} "
                                                          f"{y + r * 0.55 * math.sin(a):.1f})")
        p.circle(x, y, r * 0.32, fill=GOLD_LIGHT, stroke=OUTLINE, sw=1.4)
    elif v == 1:
        # peacock variant: blue-green lilies with gold hearts among marigolds
        if i % 2:
            marigold(p, x, y, r, MARIGOLD)
        else:
            p.circle(x, y, r, fill=p.rad([(0, "#9FE3E8"), (1, PEACOCK)], 0.4, 0.35), stroke=OUTLINE, sw=2)
            p.circle(x, y, r * 0.35, fill=GOLD_LIGHT, stroke=OUTLINE, sw=1.2)
    else:
        marigold(p, x, y, r, (MARIGOLD, SAFFRON, VERMILION if v == 0 else "#FFE27A")[i % 3])


def pots(p, v):
    """Two tall brass-rimmed urns, one each side of the sofa, with a dome of flowers."""
    main, acc, trim = THEMES[v]
    for cx in (97, 616):
        base = p.h - 6
        p.ellipse(cx, base, 86, 9, fill="#000000", opacity=0.25)
        # urn body, lit from the upper left
        top = base - 124
        body = p.lin([(0, lighten(main, 0.35)), (0.45, main), (1, lighten(main, -0.35))], 0, 0, 1, 0)
        p.path(f"M{cx - 58},{top} C{cx - 92},{top + 40} {cx - 86},{base - 34} {cx - 40},{base - 12} L{cx - 46},{base} "
               f"L{cx + 46},{base} L{cx + 40},{base - 12} C{cx + 86},{base - 34} {cx + 92},{top + 40} {cx + 58},{top} Z",
               fill=body, stroke=OUTLINE, sw=5)
        p.rect(cx - 52, base - 16, 104, 16, r=6, fill=p.lin([(0, GOLD_LIGHT), (1, GOLD_SHADE)]), stroke=OUTLINE, sw=3.5)
        p.path(f"M{cx - 82},{top + 58} Q{cx},{top + 76} {cx + 82},{top + 58}", stroke=trim, sw=6)
        for k in range(-3, 4):
            p.circle(cx + k * 22, top + 66 - abs(k) * 2.2 + 1, 3.4, fill=GOLD_LIGHT, stroke=OUTLINE, sw=1.2)
        ornament(p, v, cx, top + 34, 1.3)
        p.ellipse(cx - 52, top + 58, 7, 26, fill=WHITE, opacity=0.3)
        # bouquet: leaves fanning out, then a dome of flowers
        for k in range(11):
            ang = -172 + k * 16.4
            leaf(p, cx, top - 4, 74 + (k % 3) * 16, ang, LEAF if k % 2 else MEHNDI, 2.2)
        pts = [(-62, -34), (62, -34), (-44, -66), (44, -66), (0, -92), (-20, -40), (22, -40), (-22, -72), (24, -74),
               (0, -56), (-50, -14), (50, -14), (0, -24)]
        for i, (dx, dy) in enumerate(pts):
            bloom(p, v, i, cx + dx, top + dy, 17 if i < 5 else 15)
        for k in range(5):
            sparkle(p, cx - 70 + k * 35, top - 100 + (k % 2) * 40, 5, GLOW, 0.8)
        # the rim sits in front of the stems
        p.rect(cx - 64, top - 10, 128, 20, r=9, fill=p.lin([(0, lighten(acc, 0.3)), (1, lighten(acc, -0.15))]),
               stroke=OUTLINE, sw=4)
        for k in range(-2, 3):
            p.circle(cx + k * 24, top, 3, fill=trim)


DRAW = {"backdrop": backdrop, "pots": pots, "carpet": carpet, "sofa": sofa, "stage": stage}
FILES = {"backdrop": "RDBackground%d.png", "pots": "RDFlowerpot%d.png", "carpet": "RDCurtain%d.png",
         "sofa": "RDSofa%d.png", "stage": "RDStage%d.png"}
# Category c of the panel (1-5) and what it changes
CATEGORIES = ["backdrop", "pots", "carpet", "sofa", "stage"]

for _part, _pattern in FILES.items():
    _w, _h = SIZES[_part]
    family([(_pattern % (v + 1), _w, _h) for v in range(5)], lambda p, v, f=DRAW[_part]: f(p, v))


def inset(p, part, v, x, y, w, h):
    """Draw a scaled copy of a stage piece into the box (x, y, w, h)."""
    pw, ph = SIZES[part]
    s = min(w / pw, h / ph)
    sub = Pic(pw, ph)
    sub._n = 1000 + p._n
    DRAW[part](sub, v)
    p._n += 1000
    p.defs.extend(sub.defs)
    ox, oy = x + (w - pw * s) / 2, y + (h - ph * s) / 2
    p.raw(f'<g transform="translate({ox:.1f},{oy:.1f}) scale({s:.4f})">{"".join(sub.body)}</g>')


def tile(p, col):
    p.rect(4, 8, p.w - 8, p.h - 10, r=18, fill="#000000", opacity=0.25)
    p.rect(4, 4, p.w - 8, p.h - 10, r=18, fill=p.lin([(0, WHITE), (1, lighten(col, 0.7))]), stroke=OUTLINE, sw=4)


def thumb(p, c):
    part = CATEGORIES[c]
    tile(p, THEMES[0][0])
    inset(p, part, 0, 14, 14, p.w - 28, p.h - 34)


family([(f"RDPanelThumb{c + 1}.png", 116, 116) for c in range(5)], thumb)


def option(p, c, v):
    tile(p, THEMES[v][0])
    inset(p, CATEGORIES[c], v, 12, 12, p.w - 24, p.h - 30)


for _c in range(5):
    family([(f"RDSubPanel_{_c + 1}_{v + 1}.png", 124, 98) for v in range(5)], lambda p, v, c=_c: option(p, c, v))
