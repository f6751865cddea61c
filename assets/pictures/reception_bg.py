"""The reception background (1024 x 768): the hall under a festive tent. The stage pieces stand in
the middle, so what shows of the hall is its top, its sides and its floor: cloth walls in saffron
and cream, marigold strings, fairy lights, hanging brass lamps and pillars. Edges plain enough to
be stretched on wide screens (the strings and stripes only run vertically)."""
import math


from art import (CREAM, DEEP_RED, GLOW, GOLD, GOLD_LIGHT, GOLD_SHADE, LEAF, MAGENTA, MARIGOLD, OUTLINE, PEACOCK,
                 ROSE, SAFFRON, VERMILION, WHITE, bulb_string, diya, garland_swag, leaf, lighten, marigold, picture)
from scenes import W, H, drape, lamp_post_glow, pillar

WALL_BOTTOM = 560  # pixel row where the wall meets the floor (design y 208)


def tent_wall(p):
    """Tent cloth in broad vertical stripes, lit from the upper left, with a woven gold border."""
    p.rect(0, 0, W, WALL_BOTTOM, fill=p.lin([(0, "#FFD37A"), (1, "#F6B24A")]))
    stripe = 64
    for k in range(0, W // stripe + 1):
        x = k * stripe
        if k % 2:
            p.rect(x, 0, stripe, WALL_BOTTOM, fill=p.lin([(0, lighten(SAFFRON, 0.15)), (1, SAFFRON)]))
        # each panel bellies a little between its seams
        p.path(f"M{x + 6},0 L{x + 6},{WALL_BOTTOM}", stroke=WHITE, sw=4, opacity=0.18)
        p.path(f"M{x},0 L{x},{WALL_BOTTOM}", stroke=GOLD_SHADE, sw=2, opacity=0.35)
    # a soft warm light in the middle of the hall, behind the stage
    p.ellipse(W / 2, 330, 520, 300, fill=p.rad([(0, GLOW, 0.55), (1, GLOW, 0)]))
    # woven border where the wall meets the floor
    p.rect(0, WALL_BOTTOM - 40, W, 40, fill=DEEP_RED)
    p.path(f"M0,{WALL_BOTTOM - 34} L{W},{WALL_BOTTOM - 34}", stroke=GOLD_LIGHT, sw=4)
    p.path(f"M0,{WALL_BOTTOM - 6} L{W},{WALL_BOTTOM - 6}", stroke=GOLD_LIGHT, sw=4)
    for x in range(16, W, 32):
        p.path(f"M{x - 10},{WALL_BOTTOM - 20} L{x},{WALL_BOTTOM - 28} L{x + 10},{WALL_BOTTOM - 20} L{x},{WALL_BOTTOM - 12} Z",
               fill=GOLD_LIGHT, stroke=OUTLINE, sw=1.2)


def marigold_string(p, x, y0, y1, r=9):
    """A ladi: marigolds threaded on a string, hanging straight, with a mango leaf and a tassel."""
    p.path(f"M{x},{y0} L{x},{y1}", stroke=GOLD_SHADE, sw=2)
    n = int((y1 - y0) / (r * 1.7))
    for i in range(n + 1):
        marigold(p, x, y0 + i * r * 1.7, r, MARIGOLD if i % 3 else SAFFRON if i % 2 else VERMILION)
    leaf(p, x, y1 + r, 26, 90, LEAF, 1.6)
    p.circle(x, y1 + r * 0.8, r * 0.55, fill=ROSE, stroke=OUTLINE, sw=1.5)


def brass_lamp(p, cx, y, s=1.0):
    """A hanging brass lamp on its chain, with a warm glow and a small flame in its bowl."""
    p.path(f"M{cx},0 L{cx},{y}", stroke=GOLD_SHADE, sw=3 * s, stroke_dasharray=f"{6 * s} {3 * s}")
    p.circle(cx, y + 40 * s, 90 * s, fill=p.rad([(0, GLOW, 0.7), (1, GLOW, 0)]))
    # dome, bowl and drop
    p.path(f"M{cx - 16 * s},{y + 10 * s} Q{cx},{y - 10 * s} {cx + 16 * s},{y + 10 * s} Z", fill=GOLD, stroke=OUTLINE,
           sw=2.5 * s)
    p.path(f"M{cx - 44 * s},{y + 28 * s} Q{cx},{y + 78 * s} {cx + 44 * s},{y + 28 * s} Z",
           fill=p.lin([(0, GOLD_LIGHT), (1, GOLD_SHADE)]), stroke=OUTLINE, sw=3.5 * s)
    for k in (-1, 1):
        p.path(f"M{cx + k * 14 * s},{y + 10 * s} L{cx + k * 40 * s},{y + 28 * s}", stroke=GOLD_SHADE, sw=2.5 * s)
    p.path(f"M{cx},{y + 4 * s} C{cx + 8 * s},{y + 16 * s} {cx + 6 * s},{y + 26 * s} {cx},{y + 27 * s} "
           f"C{cx - 6 * s},{y + 26 * s} {cx - 8 * s},{y + 16 * s} {cx},{y + 4 * s} Z",
           fill=p.lin([(0, "#FFF7C2"), (1, SAFFRON)]), stroke=OUTLINE, sw=1.2 * s)
    for k in range(-2, 3):
        x = cx + k * 16 * s
        yy = y + (52 - abs(k) * 8) * s
        p.path(f"M{x},{yy} L{x},{yy + 18 * s}", stroke=GOLD_SHADE, sw=2 * s)
        p.circle(x, yy + 22 * s, 4 * s, fill=VERMILION if k % 2 else GOLD_LIGHT, stroke=OUTLINE, sw=1.2 * s)
    p.circle(cx, y + 76 * s, 7 * s, fill=GOLD_LIGHT, stroke=OUTLINE, sw=2 * s)


@picture("Reception_Background.png", W, H)
def reception_background(p):
    """Reception hall: tent walls, garlands, lights, lamps and pillars; the stage pieces come on top."""
    tent_wall(p)
    # marigold strings down the walls, at the sides where the stage leaves the wall bare
    for x in (116, 236, 788, 908):
        marigold_string(p, x, 60, 440 + (x % 3) * 14, 9)
    # fairy lights crossing the hall in two swags
    lit = lambda i: i % 3 != 1  # noqa: E731
    bulb_string(p, 0, 70, 520, 60, 50, 14, lit, r=7)
    bulb_string(p, 504, 60, 1024, 70, 50, 14, lit, r=7)
    # the tent's valance along the top, with a marigold garland over it
    drape(p, 0, W, 30, 40, DEEP_RED, n=6)
    for x in range(14, W, 26):
        marigold(p, x, 24 + 6 * math.sin(x / 30), 11, MARIGOLD if (x // 26) % 2 else SAFFRON)
    # hanging brass lamps in the open wall on either side of the backdrop
    for cx in (176, 848):
        brass_lamp(p, cx, 150, 1.1)
    # pillars wrapped with garlands at the edges
    for x in (60, 964):
        pillar(p, x, 140, 620, w=60, col=CREAM, band=MAGENTA)
        garland_swag(p, x - 30, x + 30, 200, 0, r=9)
        for k in range(5):
            marigold(p, x, 260 + k * 62, 10, VERMILION if k % 2 else MARIGOLD)
    # the floor: polished wood boards in perspective
    p.rect(0, WALL_BOTTOM, W, H - WALL_BOTTOM, fill=p.lin([(0, "#C98A5A"), (1, "#8C5232")]))
    for k in range(-8, 9):
        p.path(f"M{512 + k * 60},{WALL_BOTTOM} L{512 + k * 170},768", stroke="#7A4328", sw=2, opacity=0.45)
    for y in (600, 660, 740):
        p.path(f"M0,{y} L1024,{y}", stroke="#7A4328", sw=2, opacity=0.4)
    # diyas on brass stands at the foot of the pillars
    for x in (160, 864):
        lamp_post_glow(p, x, 600, 80)
        p.rect(x - 14, 560, 28, 60, r=6, fill=GOLD, stroke=OUTLINE, sw=3)
        diya(p, x, 560, 1.2)
    # a few petals scattered on the floor
    for i in range(14):
        x = (i * 151 + 37) % W
        y = WALL_BOTTOM + 30 + (i * 53) % (H - WALL_BOTTOM - 40)
        p.ellipse(x, y, 7, 4, fill=(ROSE, MARIGOLD, VERMILION, PEACOCK)[i % 4], stroke=OUTLINE, sw=1, opacity=0.9,
                  transform=f"rotate({(i * 37) % 180} {x} {y})")
