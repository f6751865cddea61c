"""The reception background (1024 x 768): the stage hall. Edges plain enough to be stretched on wide screens."""
import math


from art import (CREAM, DEEP_RED, DUSK, EVENING, GLOW, GOLD, GOLD_LIGHT, GOLD_SHADE, LEAF, MAGENTA, MARIGOLD,
                 MEHNDI, OUTLINE, PEACOCK, ROSE, SAFFRON, SAND, VERMILION, WHITE, bulb_string, diya, garland_swag,
                 kalash, leaf, lighten, marigold, picture, rangoli, rose, sparkle, toran)
from scenes import (W, H, sky, stars, floor_tiles, pillar, drape, side_curtain, lamp_post_glow, hand_print, planter, tulsi, lantern)  # noqa: F401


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
