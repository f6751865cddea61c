"""Full-screen backgrounds (1024 x 768). Each keeps its focus near the centre and its edges plain
enough to be stretched up to 1.44 times horizontally on wide screens."""
import math

from art import (CREAM, DEEP_RED, DUSK, EVENING, GLOW, GOLD, GOLD_LIGHT, GOLD_SHADE, LEAF, MAGENTA, MARIGOLD,
                 MEHNDI, OUTLINE, PEACOCK, ROSE, SAFFRON, SAND, VERMILION, WHITE, bulb_string, diya, garland_swag,
                 kalash, leaf, lighten, marigold, picture, rangoli, rose, sparkle, toran)

W, H = 1024, 768


def sky(p, top, bottom, y1=H):
    p.rect(0, 0, W, y1, fill=p.lin([(0, top), (1, bottom)]))


def stars(p, n, y_max, seed=3):
    for i in range(n):
        x = (i * 197 + seed * 71) % W
        y = (i * 89 + seed * 37) % y_max
        sparkle(p, x, y, 3 + (i % 3) * 2, GLOW, 0.8)


def floor_tiles(p, y0, col_a, col_b, rows=6):
    """Perspective floor from y0 down to the bottom edge."""
    p.rect(0, y0, W, H - y0, fill=p.lin([(0, col_a), (1, col_b)]))
    for k in range(1, rows):
        t = (k / rows) ** 1.6
        y = y0 + (H - y0) * t
        p.path(f"M0,{y:.1f} L{W},{y:.1f}", stroke=lighten(col_b, -0.2), sw=2, opacity=0.5)
    for k in range(-8, 9):
        p.path(f"M{W / 2 + k * 40},{y0} L{W / 2 + k * 160},{H}", stroke=lighten(col_b, -0.2), sw=2, opacity=0.4)


def pillar(p, x, y_top, y_bot, w=56, col=CREAM, band=VERMILION):
    p.rect(x - w / 2 - 10, y_bot - 30, w + 20, 30, r=6, fill=lighten(col, -0.15), stroke=OUTLINE, sw=4)
    p.rect(x - w / 2, y_top, w, y_bot - y_top - 28, fill=p.lin([(0, lighten(col, 0.3)), (0.5, col), (1, lighten(col, -0.25))], 0, 0, 1, 0),
           stroke=OUTLINE, sw=4)
    for yy in (y_top + 40, y_bot - 80):
        p.rect(x - w / 2 - 4, yy, w + 8, 16, r=4, fill=band, stroke=OUTLINE, sw=3)
        for k in range(-1, 2):
            p.circle(x + k * w / 3, yy + 8, 3, fill=GOLD_LIGHT)
    p.rect(x - w / 2 - 14, y_top - 26, w + 28, 28, r=8, fill=GOLD, stroke=OUTLINE, sw=4)


def drape(p, x0, x1, y, depth, col, n=3):
    """Swagged fabric along the top between x0 and x1, with gold trim."""
    seg = (x1 - x0) / n
    for i in range(n):
        a, b = x0 + i * seg, x0 + (i + 1) * seg
        m = (a + b) / 2
        p.path(f"M{a},{y} Q{m},{y + depth * 2} {b},{y} L{b},{y - 10} L{a},{y - 10} Z",
               fill=p.lin([(0, lighten(col, 0.2)), (1, lighten(col, -0.25))]), stroke=OUTLINE, sw=4)
        p.path(f"M{a + 8},{y + 4} Q{m},{y + depth * 2 - 14} {b - 8},{y + 4}", stroke=GOLD_LIGHT, sw=4)
    for i in range(n + 1):
        x = x0 + i * seg
        p.path(f"M{x},{y - 6} L{x},{y + depth * 0.9}", stroke=GOLD, sw=6)
        p.circle(x, y + depth * 0.9 + 8, 10, fill=GOLD_LIGHT, stroke=OUTLINE, sw=3)
        p.path(f"M{x - 6},{y + depth * 0.9 + 16} L{x},{y + depth * 0.9 + 40} L{x + 6},{y + depth * 0.9 + 16} Z",
               fill=VERMILION, stroke=OUTLINE, sw=2)


def side_curtain(p, x, w, col, side):
    """A tied-back curtain at the left (side -1) or right (side 1) edge."""
    edge = x if side < 0 else x + w
    inner = x + w if side < 0 else x
    p.path(f"M{edge},0 L{inner},0 Q{inner - side * 10},{H * 0.35} {edge + side * -w * 0.35},{H * 0.5} "
           f"Q{inner - side * 30},{H * 0.7} {inner},{H} L{edge},{H} Z",
           fill=p.lin([(0, lighten(col, 0.15)), (1, lighten(col, -0.3))], 0, 0, 1, 0), stroke=OUTLINE, sw=4)
    for k in range(1, 4):
        xx = edge - side * w * k / 5
        p.path(f"M{xx},0 Q{xx - side * 12},{H * 0.3} {xx + side * 10},{H * 0.5}", stroke=lighten(col, -0.35), sw=3,
               opacity=0.6)
    p.rect(edge + (-w * 0.6 if side > 0 else 0), H * 0.48, w * 0.6, 18, r=9, fill=GOLD, stroke=OUTLINE, sw=3)


def lamp_post_glow(p, x, y, r):
    p.circle(x, y, r, fill=p.rad([(0, GLOW, 0.7), (1, GLOW, 0)]))


def hand_print(p, x, y, s=1.0, mirror=1, col=VERMILION):
    """A kumkum hand print, palm centred at (x, y): palm, four fingers and a thumb, pressed in dye."""
    p.open(transform=f"translate({x},{y}) scale({mirror * s},{s})")
    dark = lighten(col, -0.3)
    for fx, fy, ln, ang in ((-17, -24, 34, -10), (-5, -30, 40, -3), (8, -29, 38, 4), (19, -22, 30, 12)):
        p.rect(fx - 6, fy - ln, 12, ln + 8, r=6, fill=col, stroke=dark, sw=2, transform=f"rotate({ang} {fx} {fy})")
    p.rect(-28, -6, 11, 32, r=5.5, fill=col, stroke=dark, sw=2, transform="rotate(-40 -22 14)")
    p.path("M-24,-22 C-26,4 -20,30 0,32 C20,32 26,6 25,-20 Q0,-30 -24,-22 Z", fill=col, stroke=dark, sw=2)
    # lighter speckles where the dye lay thin
    for dx, dy, r in ((-14, 4, 2.2), (12, 16, 1.8), (-17, -44, 1.6), (14, -44, 1.6), (-2, -56, 1.6)):
        p.circle(dx, dy, r, fill=lighten(col, 0.35), opacity=0.6)
    # the palm is paler in its hollow, where the hand touched the wall least
    p.ellipse(2, 6, 12, 10, fill=lighten(col, 0.25), opacity=0.45)
    p.close()


def planter(p, x, base, w, h, col, band=GOLD):
    """A glazed clay planter standing on base, lit from the upper left, with a gold band."""
    p.ellipse(x, base, w * 0.62, 8, fill="#000000", opacity=0.22)
    top = base - h
    p.path(f"M{x - w / 2},{top} L{x + w / 2},{top} C{x + w / 2 + 4},{top + h * 0.55} {x + w * 0.4},{base - 6} {x + w * 0.32},{base} "
           f"L{x - w * 0.32},{base} C{x - w * 0.4},{base - 6} {x - w / 2 - 4},{top + h * 0.55} {x - w / 2},{top} Z",
           fill=p.lin([(0, lighten(col, 0.3)), (0.5, col), (1, lighten(col, -0.35))], 0, 0, 1, 0), stroke=OUTLINE, sw=4)
    by = top + h * 0.45
    p.path(f"M{x - w / 2 + 2},{by} Q{x},{by + 10} {x + w / 2 - 2},{by}", stroke=band, sw=8)
    for k in range(-2, 3):
        p.circle(x + k * w * 0.18, by + 5 - abs(k) * 1.5, 3.5, fill=GOLD_LIGHT, stroke=OUTLINE, sw=1.2)
    p.rect(x - w / 2 - 6, top - 10, w + 12, 18, r=8, fill=p.lin([(0, lighten(col, 0.25)), (1, lighten(col, -0.2))]),
           stroke=OUTLINE, sw=3.5)
    p.ellipse(x - w * 0.28, top + h * 0.3, 4, h * 0.16, fill=WHITE, opacity=0.3)


def tulsi(p, x, top, size=1.0):
    """A bushy plant rising from a planter rim at (x, top)."""
    for k in range(9):
        leaf(p, x, top, (46 + (k % 3) * 12) * size, -168 + k * 19.5, LEAF if k % 2 else MEHNDI, 2)
    for k in range(5):
        leaf(p, x, top - 6, (30 + (k % 2) * 8) * size, -140 + k * 25, lighten(LEAF, 0.15), 1.8)


def lantern(p, x, y, col=VERMILION):
    """A hanging paper lantern (kandil) on a cord from (x, 0) to y, glowing from inside."""
    p.path(f"M{x},0 L{x},{y}", stroke=OUTLINE, sw=2.5)
    p.circle(x, y + 40, 58, fill=p.rad([(0, GLOW, 0.6), (1, GLOW, 0)]))
    p.rect(x - 14, y, 28, 10, r=3, fill=GOLD, stroke=OUTLINE, sw=2.5)
    p.path(f"M{x - 14},{y + 10} C{x - 40},{y + 26} {x - 40},{y + 56} {x - 12},{y + 72} L{x + 12},{y + 72} "
           f"C{x + 40},{y + 56} {x + 40},{y + 26} {x + 14},{y + 10} Z",
           fill=p.rad([(0, GLOW), (0.55, lighten(col, 0.35)), (1, col)], 0.4, 0.4, 0.7), stroke=OUTLINE, sw=3)
    for dx in (-16, 0, 16):
        p.path(f"M{x + dx * 0.4},{y + 11} Q{x + dx * 1.6},{y + 41} {x + dx * 0.4},{y + 71}", stroke=lighten(col, -0.3),
               sw=1.5, opacity=0.7)
    p.path(f"M{x - 33},{y + 41} L{x + 33},{y + 41}", stroke=GOLD_LIGHT, sw=3)
    p.rect(x - 12, y + 70, 24, 8, r=3, fill=GOLD, stroke=OUTLINE, sw=2.5)
    for dx in (-8, -3, 2, 7):
        p.path(f"M{x + dx},{y + 78} L{x + dx + 0.5},{y + 100}", stroke=col if dx % 2 else MARIGOLD, sw=3)


# ---------------------------------------------------------------------------------------------

@picture("Viday_BG.png", W, H)
def viday_bg(p):
    """Farewell: the bride's family courtyard at dusk, carved doorway with a toran, lamps."""
    sky(p, DUSK, "#E98A5B", 520)
    stars(p, 18, 200)
    p.circle(840, 120, 44, fill="#FFF3C4", opacity=0.9)
    p.circle(860, 110, 40, fill=DUSK, opacity=0.35)
    # house walls
    p.rect(0, 170, W, 390, fill=p.lin([(0, "#F2B880"), (1, "#DE8E5A")]))
    for x in range(0, W, 64):
        p.path(f"M{x},170 L{x},560", stroke="#C97A4A", sw=2, opacity=0.35)
    p.rect(0, 150, W, 34, fill=DEEP_RED, stroke=OUTLINE, sw=4)
    for x in range(16, W, 32):
        p.path(f"M{x - 12},184 Q{x},206 {x + 12},184", fill=GOLD_LIGHT, stroke=OUTLINE, sw=2)
    for x in range(48, W, 128):
        p.path(f"M{x - 10},184 L{x + 10},184 L{x + 4},214 Q{x},222 {x - 4},214 Z", fill=GOLD_SHADE, stroke=OUTLINE, sw=2.5)
        p.path(f"M{x},214 L{x},232", stroke=GOLD_SHADE, sw=2)
        p.path(f"M{x - 7},246 Q{x - 7},230 {x},230 Q{x + 7},230 {x + 7},246 Z", fill=GOLD, stroke=OUTLINE, sw=2)
        p.circle(x, 249, 3, fill=GOLD_LIGHT, stroke=OUTLINE, sw=1)
    # carved doorway
    cx = 512
    p.path(f"M{cx - 170},560 L{cx - 170},300 Q{cx - 170},200 {cx},190 Q{cx + 170},200 {cx + 170},300 L{cx + 170},560 Z",
           fill=GOLD_SHADE, stroke=OUTLINE, sw=5)
    p.path(f"M{cx - 140},560 L{cx - 140},310 Q{cx - 140},228 {cx},220 Q{cx + 140},228 {cx + 140},310 L{cx + 140},560 Z",
           fill=p.lin([(0, "#7A3A1C"), (1, "#4E2412")]), stroke=OUTLINE, sw=4)
    for sx in (-1, 1):
        p.rect(cx + sx * 70 - 60, 310, 120, 250, r=10, fill="#8C4622", stroke=OUTLINE, sw=4)
        for k in range(3):
            p.rect(cx + sx * 70 - 44, 330 + k * 76, 88, 60, r=8, fill="#A8582C", stroke=OUTLINE, sw=3)
            p.circle(cx + sx * 70, 360 + k * 76, 10, fill=GOLD, stroke=OUTLINE, sw=2)
    for k in range(9):
        a = math.pi * (k + 0.5) / 9
        p.circle(cx - 155 * math.cos(a), 300 - 95 * math.sin(a), 7, fill=GOLD_LIGHT, stroke=OUTLINE, sw=2)
    for sx in (-1, 1):
        kx = cx + sx * 18
        p.circle(kx, 420, 8, fill=GOLD, stroke=OUTLINE, sw=2.5)
        p.circle(kx, 442, 15, stroke=OUTLINE, sw=6)
        p.circle(kx, 442, 15, stroke=GOLD_LIGHT, sw=3)
    # a pair of banana stems flanking the doorway, a sign of welcome
    for sx in (-1, 1):
        bx = cx + sx * 188
        p.rect(bx - 9, 330, 18, 230, r=9, fill=p.lin([(0, "#9CCB5A"), (1, "#5E8F2A")], 0, 0, 1, 0), stroke=OUTLINE, sw=3)
        for k in range(4):
            leaf(p, bx, 344 + k * 50, 62, (-150 if sx < 0 else -30) + (k % 2) * (20 if sx < 0 else -20),
                 LEAF if k % 2 else "#6DBA45", 2.5)
    toran(p, cx - 150, cx + 150, 236, drop=60, r=11)
    # paper lanterns glowing under the eave
    for x, col in ((258, MAGENTA), (766, PEACOCK)):
        p.open(transform="translate(0,196)")
        lantern(p, x, 20, col)
        p.close()
    # windows with warm light
    for wx in (150, 874):
        p.path(f"M{wx - 70},430 L{wx - 70},300 Q{wx},240 {wx + 70},300 L{wx + 70},430 Z", fill=GOLD_SHADE, stroke=OUTLINE,
               sw=5)
        p.path(f"M{wx - 52},420 L{wx - 52},306 Q{wx},260 {wx + 52},306 L{wx + 52},420 Z", fill=p.lin([(0, GLOW), (1, MARIGOLD)]),
               stroke=OUTLINE, sw=3)
        p.path(f"M{wx},262 L{wx},420 M{wx - 52},350 L{wx + 52},350", stroke=OUTLINE, sw=4)
        garland_swag(p, wx - 80, wx + 80, 290, 30, r=8)
    # courtyard floor
    floor_tiles(p, 560, "#E9C48E", "#C9935E")
    rangoli(p, 512, 690, 120, squash=0.3)
    # lamps along the courtyard edge
    for x in (60, 250, 774, 964):
        lamp_post_glow(p, x, 540, 70)
        diya(p, x, 560, 1.3)
    # potted tulsi plants at the sides
    for x in (40, 984):
        planter(p, x, 700, 80, 84, VERMILION)
        tulsi(p, x, 608, 0.95)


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


@picture("Reception_Background.png", W, H)
def reception_background(p):
    """Reception hall: walls with drapes, chandeliers and pillars; stage pieces come on top."""
    p.rect(0, 0, W, H, fill=p.lin([(0, "#4B2A6B"), (0.6, "#7A3E7E"), (1, "#A35A7E")]))
    for x in range(0, W, 60):
        p.path(f"M{x},0 L{x},560", stroke=WHITE, sw=14, opacity=0.05)
    drape(p, 0, W, 30, 40, DEEP_RED, n=6)
    for cx in (200, 824):
        p.path(f"M{cx},60 L{cx},120", stroke=GOLD, sw=4)
        p.circle(cx, 170, 90, fill=p.rad([(0, GLOW, 0.55), (1, GLOW, 0)]))
        p.path(f"M{cx - 70},150 Q{cx},210 {cx + 70},150 L{cx + 50},130 L{cx - 50},130 Z", fill=GOLD, stroke=OUTLINE, sw=4)
        for k in range(-3, 4):
            x = cx + k * 20
            p.path(f"M{x},{160 + abs(k) * -6} L{x},{190 + (3 - abs(k)) * 8}", stroke=GOLD_LIGHT, sw=2)
            p.circle(x, 196 + (3 - abs(k)) * 8, 6, fill=GLOW, stroke=GOLD_SHADE, sw=1.5)
        for k in range(-2, 3):
            p.circle(cx + k * 26, 126, 8, fill=GLOW)
    for x in (60, 964):
        pillar(p, x, 140, 620, w=60, col="#F6E7D0", band=MAGENTA)
        garland_swag(p, x - 30, x + 30, 200, 0, r=9)
    for x in range(120, 920, 40):
        marigold(p, x, 92 + 10 * math.sin(x / 40), 9, MARIGOLD if (x // 40) % 2 else SAFFRON)
    p.rect(0, 560, W, H - 560, fill=p.lin([(0, "#C98A5A"), (1, "#8C5232")]))
    for k in range(-8, 9):
        p.path(f"M{512 + k * 60},560 L{512 + k * 170},768", stroke="#7A4328", sw=2, opacity=0.45)
    for y in (600, 660, 740):
        p.path(f"M0,{y} L1024,{y}", stroke="#7A4328", sw=2, opacity=0.4)
    for x in (160, 864):
        lamp_post_glow(p, x, 600, 80)
        p.rect(x - 14, 560, 28, 60, r=6, fill=GOLD, stroke=OUTLINE, sw=3)
        diya(p, x, 560, 1.2)


@picture("IntroScreen_BG.png", W, H)
def intro_bg(p):
    """Behind the story panel: warm sunburst with marigold garlands and lamps."""
    p.rect(0, 0, W, H, fill=p.rad([(0, "#FFE3A3"), (0.7, MARIGOLD), (1, SAFFRON)], 0.5, 0.45, 0.75))
    p.open(transform="translate(512,420)")
    for k in range(24):
        p.path("M0,0 L-60,-700 L60,-700 Z", fill=WHITE, opacity=0.08, transform=f"rotate({k * 15})")
    p.close()
    garland_swag(p, -20, 360, 20, 60, r=12)
    garland_swag(p, 330, 700, 20, 70, r=12)
    garland_swag(p, 670, 1044, 20, 60, r=12)
    for x in range(0, W + 1, 256):
        for k in range(4):
            marigold(p, x, 30 + k * 24, 10, SAFFRON if k % 2 else MARIGOLD)
    for x in (70, 954):
        diya(p, x, 730, 1.6)
    p.rect(0, 744, W, 24, fill=DEEP_RED)
    for x in range(0, W, 24):
        p.path(f"M{x},744 L{x + 12},732 L{x + 24},744 Z", fill=GOLD, stroke=OUTLINE, sw=1.5)


@picture("LevelBG.png", W, H)
def level_bg(p):
    """The level book lies on a festive low table: wood with a runner, petals and lamps."""
    p.rect(0, 0, W, H, fill=p.lin([(0, "#8C4A24"), (1, "#5E2E14")]))
    for y in range(0, H, 34):
        p.path(f"M0,{y} C300,{y + 8} 700,{y - 8} 1024,{y + 4}", stroke="#4E2410", sw=3, opacity=0.35)
    p.rect(0, 0, W, 60, fill=p.lin([(0, DEEP_RED), (1, VERMILION)]))
    p.path("M0,60 L1024,60", stroke=GOLD, sw=6)
    for x in range(0, W, 32):
        p.path(f"M{x},60 L{x + 16},80 L{x + 32},60 Z", fill=GOLD, stroke=OUTLINE, sw=1.5)
    # silk runner under the book
    p.rect(150, 40, 724, 728, fill=p.lin([(0, "#C2187A"), (1, "#8A0F55")], 0, 0, 1, 0), stroke=OUTLINE, sw=4)
    p.rect(168, 40, 688, 728, stroke=GOLD, sw=5, stroke_dasharray="14 8")
    for i in range(24):
        x = (i * 157) % 1000 + 12
        y = (i * 211) % 700 + 70
        if 140 < x < 884:
            continue
        if i % 2:
            rose(p, x, y, 9)
        else:
            marigold(p, x, y, 11, MARIGOLD)
    for x, y in ((70, 680), (954, 680), (70, 200), (954, 200)):
        p.circle(x, y - 20, 60, fill=p.rad([(0, GLOW, 0.5), (1, GLOW, 0)]))
        diya(p, x, y, 1.3)


@picture("MSPostWedBG.png", W, H)
def home_bg(p):
    """Home screen: a festive pavilion (mandap) with pillars, canopy and drapes at dusk."""
    sky(p, EVENING, "#F0A060", H)
    stars(p, 20, 260, seed=7)
    # distant palace silhouette
    for x, w, h in ((60, 150, 180), (240, 110, 230), (700, 120, 220), (860, 170, 170)):
        p.rect(x, 520 - h, w, h, fill="#7A4A7E", opacity=0.5)
        p.path(f"M{x},{520 - h} Q{x + w / 2},{520 - h - 60} {x + w},{520 - h} Z", fill="#7A4A7E", opacity=0.5)
    # stage floor
    p.path("M0,560 L1024,560 L1024,768 L0,768 Z", fill=p.lin([(0, "#F3D9A4"), (1, "#D9A866")]))
    for k in range(-8, 9):
        p.path(f"M{512 + k * 70},560 L{512 + k * 180},768", stroke="#C28E52", sw=2, opacity=0.5)
    p.rect(0, 548, W, 20, fill=DEEP_RED, stroke=OUTLINE, sw=3)
    # canopy
    p.path("M-20,150 L512,40 L1044,150 L1044,190 L-20,190 Z", fill=p.lin([(0, VERMILION), (1, DEEP_RED)]),
           stroke=OUTLINE, sw=5)
    for k in range(0, 11):
        x = -20 + k * 106.4
        p.path(f"M512,42 L{x},150", stroke=GOLD_LIGHT, sw=3, opacity=0.7)
    p.rect(-20, 176, 1064, 26, fill=GOLD, stroke=OUTLINE, sw=4)
    for x in range(0, W + 30, 30):
        p.path(f"M{x - 15},202 Q{x},226 {x + 15},202", fill=MARIGOLD, stroke=OUTLINE, sw=2)
    drape(p, 0, W, 220, 36, MAGENTA, n=4)
    # pillars
    for x in (40, 984):
        pillar(p, x, 230, 580, w=54, col=GOLD_LIGHT, band=VERMILION)
        for k in range(6):
            marigold(p, x, 270 + k * 48, 13, MARIGOLD if k % 2 else SAFFRON)
    # glowing arch behind the title and play area
    p.path("M300,560 L300,380 Q300,250 512,240 Q724,250 724,380 L724,560", stroke=GOLD, sw=10, opacity=0.5)
    for x in (140, 884):
        p.circle(x, 600, 70, fill=p.rad([(0, GLOW, 0.6), (1, GLOW, 0)]))
        diya(p, x, 620, 1.4)
    rangoli(p, 512, 690, 130, squash=0.3)


@picture("Splash.png", W, H)
def splash(p):
    p.rect(0, 0, W, H, fill=p.rad([(0, "#FFE6A8"), (0.6, MARIGOLD), (1, VERMILION)], 0.5, 0.45, 0.8))
    p.open(transform="translate(512,384)")
    for k in range(32):
        p.path("M0,0 L-40,-800 L40,-800 Z", fill=WHITE, opacity=0.09, transform=f"rotate({k * 11.25})")
    p.close()
    garland_swag(p, -20, 520, 10, 80, r=14)
    garland_swag(p, 504, 1044, 10, 80, r=14)
    p.circle(512, 330, 170, fill=CREAM, stroke=GOLD, sw=10)
    p.circle(512, 330, 150, stroke=VERMILION, sw=4, stroke_dasharray="6 10")
    kalash(p, 512, 420, 1.6)
    p.text(512, 590, "Zorvelle", 120, fill=WHITE, stroke=DEEP_RED, sw=16)
    p.text(512, 660, "After the Wedding", 44, fill=GOLD_LIGHT, stroke=OUTLINE, sw=8)
    for x in (120, 904):
        diya(p, x, 700, 2.0)
