"""The farewell background (1024 x 768): the bride's family home at dusk. Edges plain enough to be stretched on wide screens."""
import math


from art import (CREAM, DEEP_RED, DUSK, EVENING, GLOW, GOLD, GOLD_LIGHT, GOLD_SHADE, LEAF, MAGENTA, MARIGOLD,
                 MEHNDI, OUTLINE, PEACOCK, ROSE, SAFFRON, SAND, VERMILION, WHITE, bulb_string, diya, garland_swag,
                 kalash, leaf, lighten, marigold, picture, rangoli, rose, sparkle, toran)
from scenes import (W, H, sky, stars, floor_tiles, pillar, drape, side_curtain, lamp_post_glow, hand_print, planter, tulsi, lantern)  # noqa: F401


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
