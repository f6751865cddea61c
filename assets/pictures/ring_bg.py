"""The ring-finding backgrounds (1024 x 768): the bowl scene and the contest. Edges plain enough to be stretched on wide screens."""
import math


from art import (CREAM, DEEP_RED, DUSK, EVENING, GLOW, GOLD, GOLD_LIGHT, GOLD_SHADE, LEAF, MAGENTA, MARIGOLD,
                 MEHNDI, OUTLINE, PEACOCK, ROSE, SAFFRON, SAND, VERMILION, WHITE, bulb_string, diya, garland_swag,
                 kalash, leaf, lighten, marigold, picture, rangoli, rose, sparkle, toran)
from scenes import (W, H, sky, stars, floor_tiles, pillar, drape, side_curtain, lamp_post_glow, hand_print, planter, tulsi, lantern)  # noqa: F401


@picture("RF_bg.png", W, H)
def rf_bg(p):
    """Ring finding: the groom's home on the wedding's second day. A warm painted wall with a carved
    wooden door under a toran, marigold strings hanging down, arched niches with brass diyas, and a
    polished red floor; the string lights, the carpet and the low table are pictures of their own."""
    # painted wall, lighter where the lamps shine
    p.rect(0, 0, W, 560, fill=p.lin([(0, "#F8CF96"), (0.6, "#F6C184"), (1, "#EDAA6A")]))
    p.ellipse(512, 330, 460, 260, fill=p.rad([(0, GLOW, 0.55), (1, GLOW, 0)]))
    # a painted frieze under the ceiling: a maroon band with gold lotus scallops
    p.rect(0, 0, W, 54, fill=p.lin([(0, "#8E1A2E"), (1, DEEP_RED)]))
    p.path("M0,54 L1024,54", stroke=GOLD, sw=6)
    for x in range(0, W + 40, 40):
        p.path(f"M{x - 20},57 Q{x},86 {x + 20},57", fill=MARIGOLD, stroke=OUTLINE, sw=1.5)
        p.circle(x, 66, 4, fill=VERMILION)
    # mandana dots and a vine painted along the wall
    for x in range(16, W, 32):
        p.circle(x, 112, 3.5, fill=VERMILION, opacity=0.55)
        p.circle(x + 16, 120, 2.5, fill=DEEP_RED, opacity=0.4)

    # the carved wooden door in the middle, behind the couple
    wood = p.lin([(0, "#9A5426"), (1, "#6B3414")], 0, 0, 1, 0)
    p.path("M352,548 L352,236 Q352,150 420,128 Q470,96 512,92 Q554,96 604,128 Q672,150 672,236 L672,548 Z",
           fill=wood, stroke=OUTLINE, sw=5)
    # a multifoil arch, cut in gold
    p.path("M378,548 L378,246 Q380,196 412,176 Q430,150 462,146 Q484,122 512,120 Q540,122 562,146 "
           "Q594,150 612,176 Q644,196 646,246 L646,548 Z", fill="#5A2A10", stroke=GOLD, sw=4)
    for x0 in (392, 516):
        p.rect(x0, 236, 116, 312, r=6, fill=p.lin([(0, "#B8692E"), (1, "#8A4A1E")], 0, 0, 1, 0),
               stroke=OUTLINE, sw=3)
        p.rect(x0 + 14, 250, 88, 120, r=8, stroke="#6B3414", sw=4)
        p.rect(x0 + 14, 388, 88, 140, r=8, stroke="#6B3414", sw=4)
        for yy in range(262, 540, 46):
            for xx in (x0 + 28, x0 + 88):
                p.circle(xx, yy, 5, fill=GOLD_LIGHT, stroke=OUTLINE, sw=1.5)
    p.circle(500, 400, 7, fill=GOLD, stroke=OUTLINE, sw=2)
    p.circle(524, 400, 7, fill=GOLD, stroke=OUTLINE, sw=2)
    # toran of mango leaves and marigolds over the door, and a swag at its crown
    toran(p, 352, 672, 150, drop=56, r=10)
    garland_swag(p, 420, 604, 96, 30, r=9)
    # marigold strings hanging down the wall on both sides of the door
    for x in (150, 230, 300, 724, 794, 874):
        top = 60
        for k in range(14 if x in (300, 724) else 11):
            marigold(p, x, top + 14 + k * 18, 8.5, MARIGOLD if k % 2 else SAFFRON)
        p.path(f"M{x - 6},{top + 22 + (14 if x in (300, 724) else 11) * 18} L{x},{top + 40 + (14 if x in (300, 724) else 11) * 18} "
               f"L{x + 6},{top + 22 + (14 if x in (300, 724) else 11) * 18} Z", fill=ROSE, stroke=OUTLINE, sw=1.5)
    # arched niches with brass lamps
    for cx in (110, 914):
        p.path(f"M{cx - 58},420 L{cx - 58},330 Q{cx - 58},272 {cx},262 Q{cx + 58},272 {cx + 58},330 L{cx + 58},420 Z",
               fill="#B36A36", stroke=OUTLINE, sw=4)
        p.path(f"M{cx - 46},420 L{cx - 46},334 Q{cx - 46},286 {cx},278 Q{cx + 46},286 {cx + 46},334 L{cx + 46},420 Z",
               fill=p.lin([(0, "#7A3A1C"), (1, "#5A2A10")]))
        p.circle(cx, 372, 46, fill=p.rad([(0, GLOW, 0.7), (1, GLOW, 0)]))
        diya(p, cx - 22, 414, 0.9)
        diya(p, cx + 22, 414, 0.9)
        p.rect(cx - 66, 418, 132, 14, r=5, fill=p.lin([(0, "#C98A4A"), (1, "#8C4A22")]), stroke=OUTLINE, sw=3)
    # skirting: a painted band of white kolam loops
    p.rect(0, 520, W, 30, fill=p.lin([(0, "#C0392B"), (1, "#9E1B32")]))
    for x in range(0, W + 24, 24):
        p.path(f"M{x},535 q6,-9 12,0 q6,9 12,0", stroke=CREAM, sw=2.5)
    p.path("M0,520 L1024,520 M0,550 L1024,550", stroke=OUTLINE, sw=3)
    # polished red-oxide floor with soft reflections
    p.rect(0, 550, W, H - 550, fill=p.lin([(0, "#B5462A"), (1, "#8A2E1A")]))
    for k, y in enumerate((590, 640, 700)):
        p.path(f"M0,{y} L1024,{y}", stroke="#C65A38", sw=2, opacity=0.5)
    p.ellipse(512, 600, 380, 26, fill=WHITE, opacity=0.08)
    for x in (40, 984):
        p.ellipse(x, 700, 70, 16, fill=GLOW, opacity=0.12)


@picture("RF2_bg.png", W, H)
def rf2_bg(p):
    """Ring contest: looking down on a rich carpet, the bowl is its own picture at the centre."""
    p.rect(0, 0, W, H, fill=DEEP_RED)
    p.rect(24, 24, W - 48, H - 48, r=20, fill=GOLD, stroke=OUTLINE, sw=4)
    p.rect(44, 44, W - 88, H - 88, r=16, fill=p.rad([(0, "#C0392B"), (1, "#7E1426")]), stroke=OUTLINE, sw=3)
    for i in range(0, W, 44):
        p.circle(i + 22, 34, 5, fill=DEEP_RED)
        p.circle(i + 22, H - 34, 5, fill=DEEP_RED)
    for j in range(0, H, 44):
        p.circle(34, j + 22, 5, fill=DEEP_RED)
        p.circle(W - 34, j + 22, 5, fill=DEEP_RED)
    # central medallion under the bowl
    p.open(transform="translate(512,434)")
    for k in range(16):
        a = 360 * k / 16
        p.ellipse(0, -300, 40, 90, fill=GOLD_SHADE if k % 2 else "#B8862A", stroke=OUTLINE, sw=2,
                  transform=f"rotate({a})", opacity=0.8)
    p.close()
    p.circle(512, 434, 300, fill="#9E1B32", stroke=GOLD, sw=6)
    p.circle(512, 434, 286, stroke=GOLD_LIGHT, sw=2, stroke_dasharray="4 10")
    # corner motifs
    for cx, cy in ((130, 130), (894, 130), (130, 638), (894, 638)):
        p.circle(cx, cy, 56, fill=PEACOCK, stroke=GOLD, sw=5)
        marigold(p, cx, cy, 30, MARIGOLD)
        for k in range(8):
            leaf(p, cx, cy, 30, k * 45 + 22, LEAF, 1.5)
    for i in range(30):
        x = (i * 211) % 940 + 40
        y = (i * 131) % 690 + 40
        if (x - 512) ** 2 + (y - 434) ** 2 < 330 ** 2:
            continue
        if i % 3 == 0:
            rose(p, x, y, 8)
        else:
            p.ellipse(x, y, 9, 5, fill=MARIGOLD if i % 2 else ROSE, stroke=OUTLINE, sw=1.5,
                      transform=f"rotate({i * 41} {x} {y})")
