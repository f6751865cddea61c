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

# Every piece keeps the place the scenes give it (centre in design units, y up): carpet (507, -11),
# stage (510, 166), backdrop (497, 533), flower pots (521, 355), sofa (513, 352). The pictures are
# sized around those centres so that the pieces meet: the stage's deck runs from y 174 (front edge,
# where the guests stand) back to y 258; the backdrop stands on the deck from y 250 up past the top
# of the screen; the carpet fills the floor in front of the stage, from the bottom of the screen up
# under the stage's front.
SIZES = {"backdrop": (760, 566), "pots": (720, 260), "carpet": (1000, 290), "sofa": (440, 240), "stage": (900, 200)}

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
    """The mandap backdrop: an arched frame of the variant's cloth with a garland along the arch,
    a medallion above the sofa, hanging strands at the sides and a plinth standing on the deck.
    Rows above 48 are above the top of the screen."""
    main, acc, trim = THEMES[v]
    w, h = p.w, p.h
    top = 66
    base = h - 30
    # outer frame
    p.path(f"M16,{base} L16,{top + 170} Q16,{top} {w / 2},{top - 8} Q{w - 16},{top} {w - 16},{top + 170} L{w - 16},{base} Z",
           fill=p.lin([(0, lighten(main, 0.2)), (1, lighten(main, -0.3))]), stroke=OUTLINE, sw=5)
    # the cloth inside, lit from the upper left
    p.path(f"M58,{base} L58,{top + 190} Q58,{top + 44} {w / 2},{top + 38} Q{w - 58},{top + 44} {w - 58},{top + 190} "
           f"L{w - 58},{base} Z",
           fill=p.rad([(0, lighten(main, 0.7)), (0.7, lighten(main, 0.3)), (1, lighten(main, 0.05))], 0.42, 0.35, 0.7),
           stroke=trim, sw=6)
    # pleats of fabric
    for k in range(1, 14):
        x = 58 + (w - 116) * k / 14
        y0 = top + 70 if abs(x - w / 2) < 200 else top + 140
        p.path(f"M{x:.1f},{base} L{x:.1f},{y0}", stroke=lighten(main, -0.1), sw=3, opacity=0.3)
    # a soft glow behind the couple's sofa
    p.ellipse(w / 2, base - 150, 250, 170, fill=p.rad([(0, GLOW, 0.55), (1, GLOW, 0)]))
    # garland along the arch
    n = 15
    for i in range(n + 1):
        t = math.pi * i / n
        x = w / 2 - (w / 2 - 38) * math.cos(t)
        y = top + 176 - 150 * math.sin(t)
        ornament(p, v, x, y, 1.25)
    # a toran of small blooms hanging under the arch
    for i in range(1, n):
        t = math.pi * i / n
        x = w / 2 - (w / 2 - 96) * math.cos(t)
        y = top + 206 - 142 * math.sin(t)
        p.path(f"M{x:.1f},{y - 16:.1f} L{x:.1f},{y + 10:.1f}", stroke=GOLD_SHADE, sw=2)
        ornament(p, v, x, y + 16, 0.6)
    # central medallion above the sofa
    my = top + 196
    p.circle(w / 2, my, 74, fill=lighten(acc, 0.1), stroke=OUTLINE, sw=4)
    p.circle(w / 2, my, 61, stroke=trim, sw=4, stroke_dasharray="3 7")
    ornament(p, v, w / 2, my + 2, 2.6)
    # hanging strands at both sides
    for x in (92, w - 92):
        p.path(f"M{x},{top + 150} L{x},{base - 20}", stroke=GOLD_SHADE, sw=2.5)
        for k in range(11):
            ornament(p, v, x, top + 170 + k * 28, 0.9)
    for k in range(6):
        t = math.pi * (k + 0.5) / 6
        sparkle(p, w / 2 + 190 * math.cos(t), my + 20 - 70 * math.sin(t), 9, GLOW, 0.9)
    # plinth on the deck, with its shadow on the deck below
    p.rect(30, h - 12, w - 60, 12, r=6, fill="#000000", opacity=0.22)
    p.rect(8, base - 4, w - 16, 30, r=10, fill=p.lin([(0, GOLD_LIGHT), (1, GOLD_SHADE)]), stroke=OUTLINE, sw=4)
    p.path(f"M20,{base + 8} L{w - 20},{base + 8}", stroke=trim, sw=3, opacity=0.8)
    for k in range(12):
        x = 40 + k * (w - 80) / 11
        p.circle(x, base + 14, 4, fill=lighten(acc, 0.2), stroke=OUTLINE, sw=1.5)


def stage(p, v):
    """The raised stage: a deck seen from the front (back edge at row 8, front edge at row 92),
    a draped front face and two steps down onto the carpet. Nothing is drawn below the steps, so
    the carpet shows there."""
    main, acc, trim = THEMES[v]
    w = p.w
    back, front, bottom = 8, 92, 146
    # the stage's shadow on the carpet
    p.rect(10, bottom - 6, w - 20, 16, r=8, fill="#000000", opacity=0.25)
    # deck
    p.path(f"M44,{back} L{w - 44},{back} L{w},{front} L0,{front} Z",
           fill=p.lin([(0, lighten(acc, 0.25)), (1, lighten(acc, 0.55))]), stroke=OUTLINE, sw=4)
    # a border woven into the deck's covering
    p.path(f"M62,{back + 8} L{w - 62},{back + 8} L{w - 24},{front - 10} L24,{front - 10} Z", stroke=trim, sw=4,
           opacity=0.85)
    for k in range(9):
        x = 150 + k * (w - 300) / 8
        ornament(p, v, x, front - 22, 0.55)
    # front face with a scalloped valance
    p.rect(0, front - 2, w, bottom - front + 2, r=10, fill=p.lin([(0, main), (1, lighten(main, -0.35))]),
           stroke=OUTLINE, sw=5)
    p.path(f"M8,{front + 8} L{w - 8},{front + 8}", stroke=trim, sw=6)
    for k in range(14):
        x = 32 + k * (w - 64) / 13
        p.path(f"M{x - 29:.1f},{front + 10} Q{x:.1f},{front + 40} {x + 29:.1f},{front + 10}", fill=lighten(main, 0.2),
               stroke=trim, sw=3)
        ornament(p, v, x, front + 38, 0.8)
    # steps down to the carpet
    p.rect(w / 2 - 150, bottom - 6, 300, 26, r=6, fill=p.lin([(0, lighten(acc, 0.45)), (1, lighten(acc, 0.1))]),
           stroke=OUTLINE, sw=4)
    p.rect(w / 2 - 176, bottom + 18, 352, 28, r=6, fill=p.lin([(0, lighten(acc, 0.4)), (1, lighten(acc, 0.0))]),
           stroke=OUTLINE, sw=4)
    for x in (w / 2 - 120, w / 2, w / 2 + 120):
        ornament(p, v, x, bottom + 32, 0.55)


def carpet(p, v):
    """A wide rug on the hall floor in front of the stage, with a runner leading up to the steps.
    Only rows 0-134 are on screen (its top edge runs under the stage's front); the rest is drawn
    plain so nothing ends abruptly."""
    main, acc, trim = THEMES[v]
    w, h = p.w, p.h
    top = 4

    def edge(r):  # x of the rug's left edge at row r (it widens towards the viewer)
        return 70 - 70 * (r - top) / (h - top)

    def trapezoid(inset, r0, r1):
        return (f"M{edge(r0) + inset:.1f},{r0} L{w - edge(r0) - inset:.1f},{r0} "
                f"L{w - edge(r1) - inset:.1f},{r1} L{edge(r1) + inset:.1f},{r1} Z")

    p.path(trapezoid(0, top, h), fill=p.lin([(0, lighten(main, -0.25)), (0.45, main), (1, lighten(main, 0.1))]),
           stroke=OUTLINE, sw=5)
    p.path(trapezoid(24, top + 16, h), stroke=trim, sw=7)
    p.path(trapezoid(48, top + 30, h), fill=lighten(acc, -0.05), stroke=trim, sw=3)
    # the runner to the steps
    p.path(f"M{w / 2 - 190},{top + 30} L{w / 2 + 190},{top + 30} L{w / 2 + 250},{h} L{w / 2 - 250},{h} Z",
           fill=p.lin([(0, lighten(main, 0.05)), (1, lighten(main, 0.3))]), stroke=trim, sw=5)
    p.path(f"M{w / 2 - 165},{top + 30} L{w / 2 - 218},{h}", stroke=trim, sw=3, stroke_dasharray="10 8")
    p.path(f"M{w / 2 + 165},{top + 30} L{w / 2 + 218},{h}", stroke=trim, sw=3, stroke_dasharray="10 8")
    # a medallion at the foot of the steps and motifs across the visible floor
    p.ellipse(w / 2, 100, 150, 34, fill=lighten(acc, 0.2), stroke=trim, sw=5)
    ornament(p, v, w / 2, 100, 1.3)
    for k in (-1, 1):
        ornament(p, v, w / 2 + k * 100, 100, 0.8)
    for k in range(4):
        for side in (-1, 1):
            x = w / 2 + side * (330 + k * 100)
            ornament(p, v, x, 92 + (k % 2) * 22, 0.85)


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


# What a tile shows of its piece, in the piece's own pixels (x, y, w, h): the part on screen, or
# one of the two pots, so that the small picture reads at a glance.
CROPS = {"backdrop": (0, 48, 760, 518), "pots": (0, 0, 200, 258), "sofa": (0, 0, 440, 240)}


def inset(p, part, v, x, y, w, h):
    """Draw a scaled copy of (the cropped part of) a stage piece into the box (x, y, w, h)."""
    pw, ph = SIZES[part]
    cx, cy, cw, ch = CROPS[part]
    s = min(w / cw, h / ch)
    sub = Pic(pw, ph)
    sub._n = 1000 + p._n
    DRAW[part](sub, v)
    p._n += 1000
    p.defs.extend(sub.defs)
    clip = p.clip(f'<rect x="{cx}" y="{cy}" width="{cw}" height="{ch}"/>')
    ox, oy = x + (w - cw * s) / 2 - cx * s, y + (h - ch * s) / 2 - cy * s
    p.raw(f'<g transform="translate({ox:.1f},{oy:.1f}) scale({s:.4f})"><g clip-path="{clip}">{"".join(sub.body)}</g></g>')


def rug(p, v, x, y, w, h):
    """The carpet as a child knows it: a rug seen from above, with tassels at both ends."""
    main, acc, trim = THEMES[v]
    for k in range(9):
        tx = x + 8 + k * (w - 16) / 8
        p.path(f"M{tx:.1f},{y} L{tx:.1f},{y + 7}", stroke=trim if v != 0 else GOLD_LIGHT, sw=2.5)
        p.path(f"M{tx:.1f},{y + h - 7} L{tx:.1f},{y + h}", stroke=trim if v != 0 else GOLD_LIGHT, sw=2.5)
    p.rect(x, y + 6, w, h - 12, r=5, fill=main, stroke=OUTLINE, sw=3)
    p.rect(x + 6, y + 12, w - 12, h - 24, r=3, stroke=trim, sw=2.5)
    p.rect(x + 12, y + 18, w - 24, h - 36, r=2, fill=lighten(acc, -0.05))
    p.ellipse(x + w / 2, y + h / 2, w * 0.28, h * 0.22, fill=lighten(main, 0.2), stroke=trim, sw=2)
    ornament(p, v, x + w / 2, y + h / 2, 0.55)
    for dx in (-1, 1):
        for dy in (-1, 1):
            ornament(p, v, x + w / 2 + dx * w * 0.33, y + h / 2 + dy * h * 0.27, 0.32)


def platform(p, v, x, y, w, h):
    """The stage as a child knows it: a platform with its deck, draped front and steps, drawn
    deeper than the wide, flat piece so that it reads in a small tile."""
    main, acc, trim = THEMES[v]
    deck, face = y + h * 0.34, y + h * 0.72
    p.path(f"M{x + 10},{y + 4} L{x + w - 10},{y + 4} L{x + w},{deck} L{x},{deck} Z",
           fill=p.lin([(0, lighten(acc, 0.25)), (1, lighten(acc, 0.55))]), stroke=OUTLINE, sw=2.5)
    p.rect(x, deck, w, face - deck, r=4, fill=p.lin([(0, main), (1, lighten(main, -0.35))]), stroke=OUTLINE, sw=3)
    for k in range(5):
        cx = x + 8 + k * (w - 16) / 4
        p.path(f"M{cx - 9:.1f},{deck + 3} Q{cx:.1f},{deck + 12} {cx + 9:.1f},{deck + 3}", stroke=trim, sw=2)
        ornament(p, v, cx, deck + (face - deck) * 0.62, 0.3)
    p.rect(x + w * 0.3, face - 2, w * 0.4, (y + h - face) * 0.5, r=2, fill=lighten(acc, 0.4), stroke=OUTLINE, sw=2)
    p.rect(x + w * 0.24, face - 2 + (y + h - face) * 0.5, w * 0.52, (y + h - face) * 0.5, r=2,
           fill=lighten(acc, 0.2), stroke=OUTLINE, sw=2)


def tile_piece(p, c, v, x, y, w, h):
    part = CATEGORIES[c]
    if part == "carpet":
        rug(p, v, x + 4, y + 2, w - 8, h - 4)
    elif part == "stage":
        platform(p, v, x + 2, y + 6, w - 4, h - 10)
    else:
        inset(p, part, v, x, y, w, h)


def tile(p, col):
    p.rect(4, 8, p.w - 8, p.h - 10, r=18, fill="#000000", opacity=0.25)
    p.rect(4, 4, p.w - 8, p.h - 10, r=18, fill=p.lin([(0, WHITE), (1, lighten(col, 0.7))]), stroke=OUTLINE, sw=4)


def thumb(p, c):
    tile(p, THEMES[0][0])
    tile_piece(p, c, 0, 14, 14, p.w - 28, p.h - 34)


family([(f"RDPanelThumb{c + 1}.png", 116, 116) for c in range(5)], thumb)


def option(p, c, v):
    tile(p, THEMES[v][0])
    tile_piece(p, c, v, 12, 12, p.w - 24, p.h - 30)


for _c in range(5):
    family([(f"RDSubPanel_{_c + 1}_{v + 1}.png", 124, 98) for v in range(5)], lambda p, v, c=_c: option(p, c, v))
