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
    p.rect(cx - 196, 116, 392, 476, r=16, fill="#000000", opacity=0.15)
    p.rect(cx - 190, 110, 380, 482, r=14, fill=p.lin([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_SHADE)], 0, 0, 1, 0),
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
    floor_tiles(p, 606, "#E8D2AC", "#CBA978")
    # threshold step, painted red with a border of rice-flour dots; the kalash (a picture of the
    # scene, not painted here) stands on its centre, near (503, 618)
    p.rect(cx - 244, 590, 488, 56, r=8, fill=p.lin([(0, "#EAE0CE"), (1, "#CDBEA2")]), stroke=OUTLINE, sw=4)
    p.rect(cx - 244, 640, 488, 14, r=4, fill="#B7A68A", stroke=OUTLINE, sw=3)
    p.rect(cx - 206, 600, 412, 34, r=6, fill=VERMILION, stroke=OUTLINE, sw=2.5)
    for k in range(21):
        p.circle(cx - 200 + k * 20, 606, 2.8, fill=CREAM)
        p.circle(cx - 200 + k * 20, 628, 2.8, fill=CREAM)
    for k in (-4, -3, -2, 2, 3, 4):
        marigold(p, cx + k * 44, 617, 6, MARIGOLD)
    rangoli(p, 503, 634, 30, cols=(CREAM, MARIGOLD, VERMILION, PEACOCK, LEAF), squash=0.3)
    rangoli(p, cx, 712, 140, squash=0.3)
    for k in range(10):
        x = cx - 150 + (k * 67) % 300
        rose(p, x + (60 if k % 2 else -60), 690 + (k * 29) % 30 - 15 + (40 if k % 3 == 0 else 0), 6)
    # a plate of red alta for her feet, and the footprints of the ritual leading to the door
    p.ellipse(cx - 240, 690, 56, 15, fill="#000000", opacity=0.16)
    p.ellipse(cx - 240, 684, 54, 15, fill=p.lin([(0, GOLD_LIGHT), (1, GOLD_SHADE)]), stroke=OUTLINE, sw=3)
    p.ellipse(cx - 240, 683, 43, 10, fill=p.lin([(0, "#E03A3A"), (1, "#A8141E")]), stroke=GOLD_SHADE, sw=2)
    for i, (x, y, m) in enumerate(((cx + 200, 740, 1), (cx + 236, 714, -1), (cx + 196, 686, 1), (cx + 232, 664, -1))):
        footprint(p, x, y, 0.5, mirror=m, angle=-10 * m)
    for x in (cx - 320, cx + 320):
        diya(p, x, 684, 1.2)
    # plants at the edges
    for x in (40, 984):
        planter(p, x, 760, 92, 96, PEACOCK)
        tulsi(p, x, 656, 1.1)


HEM_TOP, HEM = 116, 132          # the lehenga's gold band, the same rows as in the leg pictures
STEP_BACK, STEP_FRONT, STEP_FOOT = 150, 540, 584   # the threshold: back edge, front edge, foot of its face


def footprint(p, x, y, s=1.0, mirror=1, angle=0):
    """A red alta footprint, toes up the picture: sole, heel and five toe dots."""
    p.open(transform=f"translate({x},{y}) rotate({angle}) scale({mirror * s},{s})")
    col, dark = "#C81E2A", "#8E1420"
    p.path("M-6,-30 C8,-34 16,-20 14,-6 C12,6 10,14 12,24 C13,34 4,40 -4,38 C-14,36 -16,24 -14,12 "
           "C-12,0 -20,-26 -6,-30 Z", fill=col, stroke=dark, sw=1.5, opacity=0.9)
    for tx, ty, r in ((-8, -40, 5.5), (2, -43, 4.2), (10, -40, 3.6), (16, -35, 3.0), (20, -28, 2.6)):
        p.circle(tx, ty, r, fill=col, stroke=dark, sw=1.2, opacity=0.9)
    p.ellipse(-2, 2, 5, 9, fill=lighten(col, 0.3), opacity=0.4)
    p.close()


def alta_plate(p, cx, cy, s=1.0):
    """A brass plate of red alta water, flat on the floor (not a pot: nothing else to tap)."""
    p.ellipse(cx, cy + 6 * s, 62 * s, 16 * s, fill="#000000", opacity=0.18)
    p.ellipse(cx, cy, 60 * s, 18 * s, fill=p.lin([(0, GOLD_LIGHT), (1, GOLD_SHADE)]), stroke=OUTLINE, sw=3 * s)
    p.ellipse(cx, cy - 1 * s, 48 * s, 12 * s, fill=p.lin([(0, "#E03A3A"), (1, "#A8141E")]), stroke=GOLD_SHADE,
              sw=2 * s)
    p.ellipse(cx - 16 * s, cy - 4 * s, 12 * s, 3 * s, fill=WHITE, opacity=0.35)
    for k in (-1, 1):
        rose(p, cx + k * 22 * s, cy - 2 * s, 5 * s)


@picture("GrahPraweshBG2.png", W, H)
def grah_pravesh_bg2(p):
    """Close-up of the doorstep: the door behind, the bride's lehenga, the broad threshold where her
    feet and the kalash stand, and the floor with the rangoli and red footprints. The feet and the
    kalash are separate pictures; edges plain enough to be stretched."""
    # the door behind her: dark carved wood
    p.rect(0, 0, W, STEP_BACK + 10, fill=p.lin([(0, "#6A3018"), (1, "#7E3C1C")]))
    for x in range(0, W + 1, 128):
        p.path(f"M{x},0 L{x},{STEP_BACK}", stroke="#4A2410", sw=3, opacity=0.55)
        p.rect(x + 18, 10, 92, STEP_BACK - 40, r=10, stroke="#A8582C", sw=3, opacity=0.6)
    # the threshold: a broad marble step with a kumkum border and rice-flour dots
    p.rect(0, STEP_BACK, W, STEP_FRONT - STEP_BACK, fill=p.lin([(0, "#E6DCCB"), (1, "#F4EDE0")]))
    p.path(f"M0,{STEP_BACK} L{W},{STEP_BACK}", stroke=OUTLINE, sw=5)
    for y in (STEP_BACK + 22, STEP_FRONT - 26):
        p.rect(0, y - 9, W, 18, fill=VERMILION)
        for x in range(10, W, 28):
            p.circle(x, y, 3.6, fill=CREAM)
    for k in range(11):
        marigold(p, 40 + k * 94, STEP_FRONT - 60, 11, MARIGOLD if k % 2 else SAFFRON)
    # soft veins in the marble
    for i in range(7):
        x = 60 + i * 150
        p.path(f"M{x},{STEP_BACK + 60} Q{x + 40},{STEP_BACK + 140} {x + 10},{STEP_BACK + 250}", stroke="#CFC3AE",
               sw=2, opacity=0.6)
    # the kalash's place at the threshold's centre: a small rangoli of rice flour and kumkum
    rangoli(p, 512, STEP_FRONT - 14, 100, cols=(VERMILION, MARIGOLD, CREAM, PEACOCK, LEAF), squash=0.22)
    # the step's front face
    p.rect(0, STEP_FRONT, W, STEP_FOOT - STEP_FRONT, fill=p.lin([(0, "#CDBEA6"), (1, "#B7A68A")]))
    p.path(f"M0,{STEP_FRONT} L{W},{STEP_FRONT}", stroke=OUTLINE, sw=4)
    p.path(f"M0,{STEP_FOOT} L{W},{STEP_FOOT}", stroke=OUTLINE, sw=4)
    # the floor outside, with a rangoli and the red footprints she will leave
    p.rect(0, STEP_FOOT, W, H - STEP_FOOT, fill=p.lin([(0, "#EBD6B0"), (1, "#D6B483")]))
    for k in range(-6, 7):
        p.path(f"M{512 + k * 120},{STEP_FOOT} L{512 + k * 190},{H}", stroke="#B8955F", sw=2, opacity=0.5)
    p.path(f"M0,680 L{W},680", stroke="#B8955F", sw=2, opacity=0.5)
    rangoli(p, 512, 700, 200, squash=0.3)
    alta_plate(p, 262, 700, 1.2)
    for i, (x, y, m) in enumerate(((716, 752, 1), (758, 712, -1), (716, 668, 1), (758, 628, -1))):
        footprint(p, x, y, 0.8, mirror=m, angle=-8 * m)
    # the bride's lehenga in front of the door: flared pleats of red and deep red, a zari border
    lx0, lx1, bx0, bx1 = 340, 684, 292, 732
    p.path(f"M{lx0},0 L{lx1},0 C{lx1 + 20},{HEM * 0.5} {bx1 - 6},{HEM - 30} {bx1},{HEM} L{bx0},{HEM} "
           f"C{bx0 + 6},{HEM - 30} {lx0 - 20},{HEM * 0.5} {lx0},0 Z",
           fill=p.lin([(0, lighten(VERMILION, 0.12)), (0.5, VERMILION), (1, lighten(DEEP_RED, -0.1))], 0, 0, 1, 0),
           stroke=OUTLINE, sw=4)
    n = 9
    for k in range(n):
        x0, x1 = lx0 + (lx1 - lx0) * k / n, bx0 + (bx1 - bx0) * k / n
        x0b, x1b = lx0 + (lx1 - lx0) * (k + 0.5) / n, bx0 + (bx1 - bx0) * (k + 0.5) / n
        p.path(f"M{x0},0 L{x0b},0 L{x1b},{HEM_TOP - 26} L{x1},{HEM_TOP - 26} Z", fill=DEEP_RED, opacity=0.28)
        p.path(f"M{x0},2 L{x1},{HEM_TOP - 26}", stroke=lighten(DEEP_RED, -0.3), sw=2, opacity=0.5)
    # gold buti (little motifs) on the skirt
    for k in range(n):
        x = bx0 + (bx1 - bx0) * (k + 0.5) / n
        p.circle(x - 2, 44, 4.5, fill=GOLD_LIGHT, stroke=GOLD_SHADE, sw=1.2)
    p.rect(bx0 + 2, HEM_TOP - 26, bx1 - bx0 - 4, 26, fill=DEEP_RED)
    for x in range(bx0 + 14, bx1 - 6, 22):
        p.circle(x, HEM_TOP - 13, 5, fill=GOLD_LIGHT, stroke=GOLD_SHADE, sw=1.5)
        p.circle(x - 1.5, HEM_TOP - 14.5, 1.6, fill=WHITE)
    p.rect(bx0, HEM_TOP, bx1 - bx0, HEM - HEM_TOP, fill=p.lin([(0, GOLD_LIGHT), (0.6, GOLD), (1, GOLD_SHADE)]))
    p.path(f"M{bx0},{HEM} L{bx1},{HEM}", stroke=OUTLINE, sw=3)
    p.path(f"M{bx0},{HEM_TOP + 1} L{bx1},{HEM_TOP + 1}", stroke=GOLD_SHADE, sw=2)
    # the end of her maroon dupatta falling over the skirt, with a gold border and tassels
    p.path("M612,0 L676,0 C690,40 704,70 712,98 L652,112 C640,80 626,40 612,0 Z",
           fill=p.lin([(0, "#8A1A3A"), (1, "#5E0F26")], 0, 0, 1, 0), stroke=OUTLINE, sw=3)
    p.path("M652,112 L712,98", stroke=GOLD_LIGHT, sw=7)
    p.path("M612,0 C626,40 640,80 652,112", stroke=GOLD_LIGHT, sw=4)
    for k in range(4):
        tx, ty = 658 + k * 16, 111 - k * 3.6
        p.path(f"M{tx},{ty} L{tx},{ty + 10}", stroke=GOLD_SHADE, sw=2)
        p.circle(tx, ty + 13, 3.6, fill=GOLD_LIGHT, stroke=OUTLINE, sw=1.2)
    for k in range(3):
        p.circle(636 + k * 18, 30 + k * 24, 3.5, fill=GOLD_LIGHT, opacity=0.9)
    # her shadow on the threshold
    p.ellipse(540, STEP_BACK + 96, 190, 22, fill="#000000", opacity=0.12)
