"""Full-screen backgrounds (1024 x 768) of the menus, and the drawing helpers the level backgrounds share. Each keeps its focus near the centre and its edges plain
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
