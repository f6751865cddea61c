"""The house-entry backgrounds (1024 x 768): the decorated entrance and its close-up. Edges plain enough to be stretched on wide screens."""
import math


from art import (CREAM, DEEP_RED, DUSK, EVENING, GLOW, GOLD, GOLD_LIGHT, GOLD_SHADE, LEAF, MAGENTA, MARIGOLD,
                 MEHNDI, OUTLINE, PEACOCK, ROSE, SAFFRON, SAND, VERMILION, WHITE, bulb_string, diya, garland_swag,
                 kalash, leaf, lighten, marigold, picture, rangoli, rose, sparkle, toran)
from scenes import (W, H, sky, stars, floor_tiles, pillar, drape, side_curtain, lamp_post_glow, hand_print, planter, tulsi, lantern)  # noqa: F401


@picture("GrahPraweshBG.png", W, H)
def grah_pravesh_bg(p):
    """House entry: the groom's house entrance with rangoli, kalash at the door and flower strings."""
    sky(p, "#FFD9A0", "#FFF1D6", 300)
    p.rect(0, 90, W, 520, fill=p.lin([(0, "#FBE3B8"), (1, "#F1C98C")]))
    # a faint stencilled pattern on the lime-washed wall
    for j, y in enumerate(range(130, 520, 64)):
        for x in range((j % 2) * 40, W + 40, 80):
            for a in range(4):
                p.ellipse(x, y - 7, 4, 8, fill="#E9B872", opacity=0.45, transform=f"rotate({a * 90} {x} {y})")
            p.circle(x, y, 3, fill="#E2A65A", opacity=0.5)
    # painted dado along the bottom of the wall
    p.rect(0, 520, W, 90, fill=p.lin([(0, "#E7B66E"), (1, "#D89E55")]))
    p.path("M0,520 L1024,520", stroke=OUTLINE, sw=3)
    p.path("M0,532 L1024,532", stroke=VERMILION, sw=6)
    for x in range(12, W, 32):
        p.path(f"M{x - 12},538 Q{x},556 {x + 12},538", fill=GOLD_LIGHT, stroke=GOLD_SHADE, sw=1.5)
    # door frame with brass studs
    cx = 512
    p.rect(cx - 196, 116, 392, 470, r=16, fill="#000000", opacity=0.15)
    p.rect(cx - 190, 110, 380, 470, r=14, fill=p.lin([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_SHADE)], 0, 0, 1, 0),
           stroke=OUTLINE, sw=5)
    for k in range(11):
        yy = 140 + k * 42
        for xx in (cx - 175, cx + 175):
            p.circle(xx, yy, 5, fill=GOLD_LIGHT, stroke=OUTLINE, sw=1.5)
    p.rect(cx - 160, 140, 320, 440, r=10, fill=p.lin([(0, "#8E4A26"), (1, "#5C2C16")]), stroke=OUTLINE, sw=4)
    for sx in (-1, 1):
        x0 = cx + 5 if sx > 0 else cx - 150
        p.rect(x0, 150, 145, 420, r=8, fill=p.lin([(0, "#B5683A"), (1, "#94502A")], 0, 0, 1, 1), stroke=OUTLINE, sw=3)
        for k in range(4):
            px, py = cx + sx * 78, 170 + k * 100
            p.rect(px - 50, py, 100, 80, r=10, fill="#B86A3A", stroke=OUTLINE, sw=2.5)
            p.rect(px - 40, py + 10, 80, 60, r=7, stroke=lighten("#B86A3A", 0.25), sw=2)
            p.path(f"M{px - 50},{py + 79} L{px + 48},{py + 79}", stroke="#5C2C16", sw=3, opacity=0.5)
            marigold(p, px, py + 40, 14, MARIGOLD)
    # brass knockers on the meeting stiles
    p.rect(cx - 6, 150, 12, 420, r=4, fill=p.lin([(0, GOLD_LIGHT), (1, GOLD_SHADE)], 0, 0, 1, 0), stroke=OUTLINE, sw=2.5)
    for sx in (-1, 1):
        kx = cx + sx * 26
        p.circle(kx, 352, 9, fill=GOLD, stroke=OUTLINE, sw=2.5)
        p.circle(kx, 376, 18, stroke=OUTLINE, sw=7)
        p.circle(kx, 376, 18, stroke=GOLD_LIGHT, sw=3.5)
    # marigold strings down both sides of the frame
    for xx in (cx - 200, cx + 200):
        p.path(f"M{xx},112 L{xx},470", stroke=LEAF, sw=3)
        for k in range(15):
            marigold(p, xx, 124 + k * 23, 11, (SAFFRON, MARIGOLD, "#FFF0C8")[k % 3])
        rose(p, xx, 478, 11)
        p.path(f"M{xx - 6},486 L{xx},504 L{xx + 6},486 Z", fill=GOLD, stroke=OUTLINE, sw=2)
    # kumkum hand prints and the words of blessing beside the door
    for sx, word in ((-1, "शुभ"), (1, "लाभ")):
        x = cx + sx * 260
        hand_print(p, x, 272, 1.05, mirror=sx)
        p.text(x, 372, word, 40, fill=VERMILION, stroke=CREAM, sw=6)
        for k in range(-2, 3):
            p.circle(x + k * 16, 392, 3.5, fill=MARIGOLD if k % 2 else VERMILION)
    # side walls with windows: carved frame, little awning and a sill
    for wx in (130, 894):
        p.path(f"M{wx - 98},176 L{wx + 98},176 L{wx + 84},150 L{wx - 84},150 Z", fill=DEEP_RED, stroke=OUTLINE, sw=4)
        for k in range(7):
            p.path(f"M{wx - 90 + k * 30},176 Q{wx - 75 + k * 30},192 {wx - 60 + k * 30},176", fill=GOLD_LIGHT,
                   stroke=OUTLINE, sw=2)
        p.rect(wx - 80, 180, 160, 200, r=80, fill=p.lin([(0, GOLD_LIGHT), (1, GOLD_SHADE)], 0, 0, 1, 1), stroke=OUTLINE,
               sw=5)
        p.rect(wx - 62, 198, 124, 170, r=62, fill=p.lin([(0, "#BFE6F0"), (1, "#7FC4D8")]), stroke=OUTLINE, sw=3)
        p.path(f"M{wx - 40},230 L{wx - 10},215", stroke=WHITE, sw=6, opacity=0.5)
        p.path(f"M{wx},198 L{wx},368 M{wx - 62},290 L{wx + 62},290", stroke=OUTLINE, sw=4)
        p.rect(wx - 92, 372, 184, 18, r=6, fill=lighten(GOLD_SHADE, -0.1), stroke=OUTLINE, sw=4)
    # threshold step, painted red with a border of rice-flour dots
    p.rect(cx - 240, 570, 480, 40, r=8, fill=p.lin([(0, "#E0D2BC"), (1, "#C9B89C")]), stroke=OUTLINE, sw=4)
    p.rect(cx - 200, 578, 400, 24, r=6, fill=VERMILION, stroke=OUTLINE, sw=2.5)
    for k in range(20):
        p.circle(cx - 190 + k * 20, 590, 3.5, fill=CREAM)
    for k in range(-4, 5):
        marigold(p, cx + k * 44, 590, 6, MARIGOLD)
    floor_tiles(p, 610, "#E8D2AC", "#CBA978")
    rangoli(p, cx, 690, 150, squash=0.3)
    for k in range(10):
        x = cx - 150 + (k * 67) % 300
        rose(p, x + (60 if k % 2 else -60), 640 + (k * 29) % 40 - 20 + (70 if k % 3 == 0 else 0), 6)
    kalash(p, cx - 230, 640, 0.8, rice=True, coconut=False)
    kalash(p, cx + 230, 640, 0.8)
    for x in (cx - 320, cx + 320):
        diya(p, x, 650, 1.2)
    # plants at the edges
    for x in (40, 984):
        planter(p, x, 760, 92, 96, PEACOCK)
        tulsi(p, x, 656, 1.1)


@picture("GrahPraweshBG2.png", W, H)
def grah_pravesh_bg2(p):
    """Close-up of the doorstep: threshold, floor, rangoli and petals around where the kalash stands."""
    p.rect(0, 0, W, H, fill=p.lin([(0, "#7A3A1C"), (0.28, "#7A3A1C"), (0.28, "#D9CBB5"), (0.4, "#CDBEA6"),
                                   (0.4, "#EBD6B0"), (1, "#D6B483")]))
    p.path("M0,215 L1024,215", stroke=OUTLINE, sw=5)
    p.path("M0,307 L1024,307", stroke=OUTLINE, sw=5)
    for x in range(0, W, 128):
        p.path(f"M{x},0 L{x},215", stroke="#5C2C16", sw=3, opacity=0.6)
    for k in range(12):
        marigold(p, 40 + k * 86, 262, 16, MARIGOLD if k % 2 else SAFFRON)
    # grout lines of the floor
    for k in range(-6, 7):
        p.path(f"M{512 + k * 90},307 L{512 + k * 190},768", stroke="#B8955F", sw=2, opacity=0.5)
    for y in (400, 520, 680):
        p.path(f"M0,{y} L1024,{y}", stroke="#B8955F", sw=2, opacity=0.5)
    rangoli(p, 512, 640, 220, squash=0.38)
    for i in range(26):
        x = (i * 173) % 1000 + 12
        y = 330 + (i * 97) % 420
        if abs(x - 512) < 260 and y > 540:
            continue
        if i % 2:
            rose(p, x, y, 7)
        else:
            p.ellipse(x, y, 9, 5, fill=MARIGOLD, stroke=OUTLINE, sw=1.5, transform=f"rotate({i * 37} {x} {y})")
