"""The ring-finding backgrounds (1024 x 768): the bowl scene and the contest. Edges plain enough to be stretched on wide screens."""
import math


from art import (CREAM, DEEP_RED, DUSK, EVENING, GLOW, GOLD, GOLD_LIGHT, GOLD_SHADE, LEAF, MAGENTA, MARIGOLD,
                 MEHNDI, OUTLINE, PEACOCK, ROSE, SAFFRON, SAND, VERMILION, WHITE, bulb_string, diya, garland_swag,
                 kalash, leaf, lighten, marigold, picture, rangoli, rose, sparkle, toran)
from scenes import (W, H, sky, stars, floor_tiles, pillar, drape, side_curtain, lamp_post_glow, hand_print, planter, tulsi, lantern)  # noqa: F401


@picture("RF_bg.png", W, H)
def rf_bg(p):
    """Ring finding: a bright room (string lights come as their own picture), window, floor."""
    p.rect(0, 0, W, 560, fill=p.lin([(0, "#FDE7C7"), (1, "#F7CFA0")]))
    for x in range(0, W, 40):
        p.path(f"M{x},0 L{x},560", stroke="#F2BE86", sw=10, opacity=0.35)
    p.rect(0, 0, W, 60, fill=p.lin([(0, "#C0392B"), (1, DEEP_RED)]))
    p.path("M0,60 L1024,60", stroke=GOLD, sw=6)
    # painted frieze under the ceiling: scallops and little flowers
    for x in range(0, W + 32, 32):
        p.path(f"M{x - 16},63 Q{x},84 {x + 16},63", fill=lighten(MAGENTA, 0.55), stroke=OUTLINE, sw=1.5)
        p.circle(x, 70, 3, fill=GOLD)
    # skirting of the wall with a band of dots
    p.rect(0, 512, W, 36, fill=p.lin([(0, "#F1BE84"), (1, "#E2A566")]))
    for x in range(10, W, 24):
        p.circle(x, 530, 3, fill=lighten(MAGENTA, 0.3), opacity=0.8)
    # arched window in the middle
    p.path("M372,420 L372,250 Q372,130 512,120 Q652,130 652,250 L652,420 Z", fill=GOLD_SHADE, stroke=OUTLINE, sw=5)
    p.path("M392,410 L392,254 Q392,150 512,142 Q632,150 632,254 L632,410 Z", fill=p.lin([(0, "#9FD9F0"), (1, "#E4F6FB")]),
           stroke=OUTLINE, sw=3)
    p.path("M512,142 L512,410 M392,280 L632,280", stroke=OUTLINE, sw=5)
    p.circle(460, 210, 22, fill=WHITE, opacity=0.7)
    p.circle(480, 205, 16, fill=WHITE, opacity=0.7)
    side_curtain(p, 300, 90, MAGENTA, 1)
    side_curtain(p, 634, 90, MAGENTA, -1)
    p.open(transform="translate(0,0)")
    p.close()
    # wall shelves with lamps and pots
    for x in (140, 884):
        for bx in (x - 66, x + 66):
            p.path(f"M{bx - 8},344 L{bx + 8},344 L{bx + 8},352 Q{bx},376 {bx - 8},352 Z", fill="#7A3A1C", stroke=OUTLINE,
                   sw=2.5)
        p.rect(x - 90, 330, 180, 16, r=4, fill=p.lin([(0, "#A8582C"), (1, "#7A3A1C")]), stroke=OUTLINE, sw=3)
        diya(p, x - 45, 330, 1.0)
        kalash(p, x + 30, 330, 0.45, coconut=False)
        p.rect(x - 70, 150, 140, 120, r=10, fill=GOLD, stroke=OUTLINE, sw=4)
        p.rect(x - 58, 162, 116, 96, r=6, fill=p.lin([(0, PEACOCK), (1, "#0B5560")]))
        marigold(p, x, 210, 26, MARIGOLD)
        for k in range(4):
            leaf(p, x, 210, 40, k * 90 + 45, LEAF, 2)
    # skirting and floor
    p.rect(0, 548, W, 20, fill="#8C4622", stroke=OUTLINE, sw=3)
    floor_tiles(p, 566, "#E0B985", "#B98955")
    # potted plants in the corners
    for x in (60, 964):
        planter(p, x, 740, 100, 118, SAFFRON)
        tulsi(p, x, 612, 1.25)
        for k, dx in enumerate((-30, 0, 30)):
            marigold(p, x + dx, 576 + abs(dx) * 0.6, 10, MARIGOLD if k % 2 else SAFFRON)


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
