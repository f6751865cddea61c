"""The farewell background (1024 x 768): the bride's family home at dusk. Edges plain enough to be stretched on wide screens.

The scene squeezes its layer and stretches this picture 1.44 to 1.67 times about the centre, so on every screen the
overlay's level and Done buttons sit on the sky at x 60-360, the skip button at x 800-940, and the couple stands at x 530-800 on the rangoli."""
import math


from art import (CREAM, DEEP_RED, DUSK, EVENING, GLOW, GOLD, GOLD_LIGHT, GOLD_SHADE, LEAF, MAGENTA, MARIGOLD,
                 MEHNDI, OUTLINE, PEACOCK, ROSE, SAFFRON, SAND, VERMILION, WHITE, bulb_string, diya, garland_swag,
                 kalash, leaf, lighten, marigold, picture, rangoli, rose, sparkle, toran)
from scenes import (W, H, sky, floor_tiles, lamp_post_glow, planter, tulsi)


# Stars kept off the sky where the level and Done buttons sit (x 60-360), so no star reads as part of a button.
STARS = [(420, 40, 5), (470, 118, 3), (560, 70, 7), (640, 24, 3), (600, 128, 5), (760, 56, 3), (930, 40, 5),
         (990, 118, 3), (20, 30, 3), (395, 136, 3), (540, 140, 3), (880, 140, 3)]


def hanging_diya(p, x, y_top, drop):
    """A brass lamp hanging on a chain from the eave: a domed cap, a five-wick bowl and a small bell."""
    y = y_top + drop
    p.circle(x, y + 6, 64, fill=p.rad([(0, GLOW, 0.55), (1, GLOW, 0)]))
    for k in range(int(drop // 10)):
        p.ellipse(x, y_top + 5 + k * 10, 3.2, 5, stroke=GOLD_SHADE, sw=2)
    # domed cap with a finial
    p.circle(x, y - 30, 5, fill=GOLD_LIGHT, stroke=OUTLINE, sw=2)
    p.path(f"M{x - 26},{y - 6} Q{x - 24},{y - 26} {x},{y - 27} Q{x + 24},{y - 26} {x + 26},{y - 6} Z",
           fill=p.lin([(0, GOLD_LIGHT), (0.6, GOLD), (1, GOLD_SHADE)], 0, 0, 1, 0), stroke=OUTLINE, sw=2.5)
    for dx in (-18, 0, 18):
        p.path(f"M{x + dx},{y - 6} L{x + dx * 1.1},{y + 8}", stroke=GOLD_SHADE, sw=2.5)
    # five small flames on the bowl's rim
    for dx in (-28, -14, 0, 14, 28):
        fy = y + 10 - (4 if dx == 0 else 0)
        p.path(f"M{x + dx},{fy - 16} C{x + dx + 5},{fy - 9} {x + dx + 4},{fy - 2} {x + dx},{fy} "
               f"C{x + dx - 4},{fy - 2} {x + dx - 5},{fy - 9} {x + dx},{fy - 16} Z",
               fill=p.lin([(0, "#FFF7C2"), (0.6, MARIGOLD), (1, SAFFRON)]), stroke=OUTLINE, sw=1.2)
    p.path(f"M{x - 36},{y + 10} Q{x},{y + 40} {x + 36},{y + 10} Z",
           fill=p.lin([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_SHADE)]), stroke=OUTLINE, sw=3)
    p.path(f"M{x - 26},{y + 18} Q{x},{y + 32} {x + 26},{y + 18}", stroke=GOLD_LIGHT, sw=2)
    # a little bell below
    p.path(f"M{x},{y + 34} L{x},{y + 44}", stroke=GOLD_SHADE, sw=2)
    p.path(f"M{x - 8},{y + 58} Q{x - 8},{y + 44} {x},{y + 44} Q{x + 8},{y + 44} {x + 8},{y + 58} Z",
           fill=GOLD, stroke=OUTLINE, sw=2)
    p.circle(x, y + 60, 2.5, fill=GOLD_SHADE, stroke=OUTLINE, sw=1)


def tilak_plate(p, cx, cy):
    """The tilak thali on a low brass stool: kumkum, rice, a little diya and a few marigold heads."""
    p.ellipse(cx, cy + 44, 70, 10, fill="#000000", opacity=0.18)
    for sx in (-1, 1):
        p.path(f"M{cx + sx * 46},{cy + 12} L{cx + sx * 52},{cy + 44}", stroke=OUTLINE, sw=9)
        p.path(f"M{cx + sx * 46},{cy + 12} L{cx + sx * 52},{cy + 44}", stroke=GOLD_SHADE, sw=5)
    p.rect(cx - 62, cy + 2, 124, 14, r=6, fill=p.lin([(0, GOLD), (1, GOLD_SHADE)]), stroke=OUTLINE, sw=3)
    # the plate
    p.ellipse(cx, cy, 58, 16, fill=p.lin([(0, GOLD_LIGHT), (0.6, GOLD), (1, GOLD_SHADE)]), stroke=OUTLINE, sw=3)
    p.ellipse(cx, cy - 2, 46, 11, fill=lighten(GOLD_LIGHT, 0.25), stroke=GOLD_SHADE, sw=1.5)
    # kumkum bowl
    p.ellipse(cx - 24, cy - 6, 13, 6, fill=VERMILION, stroke=OUTLINE, sw=2)
    p.ellipse(cx - 26, cy - 8, 5, 2, fill=lighten(VERMILION, 0.4))
    # rice bowl
    p.ellipse(cx + 2, cy - 5, 12, 6, fill=CREAM, stroke=OUTLINE, sw=2)
    for dx, dy in ((-5, -7), (-1, -8), (3, -6), (6, -8), (0, -5), (-4, -4), (5, -4)):
        p.ellipse(cx + 2 + dx, cy + dy, 1.6, 1, fill=SAND)
    for fx in (-44, 38):
        marigold(p, cx + fx, cy - 2, 6)
    diya(p, cx + 26, cy - 2, 0.55)


@picture("Viday_BG.png", W, H)
def viday_bg(p):
    """Farewell: the bride's family courtyard at dusk, carved doorway with a toran, lamps."""
    sky(p, DUSK, "#E98A5B", 520)
    for x, y, r in STARS:
        sparkle(p, x, y, r, GLOW, 0.8)
    # the moon left of where the skip button sits on the widest screens (x 800-940)
    p.circle(672, 84, 38, fill="#FFF3C4", opacity=0.9)
    p.circle(689, 75, 34, fill=DUSK, opacity=0.35)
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
    # brass lamps hanging from the eave
    for x in (258, 766):
        hanging_diya(p, x, 214, 46)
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
    # where each relative takes the tilak from, left of the couple and behind the walking line
    tilak_plate(p, 418, 606)
    # lamps along the courtyard edge
    for x in (60, 250, 774, 964):
        lamp_post_glow(p, x, 540, 70)
        diya(p, x, 560, 1.3)
    # potted tulsi plants at the sides
    for x in (40, 984):
        planter(p, x, 700, 80, 84, VERMILION)
        tulsi(p, x, 608, 0.95)
