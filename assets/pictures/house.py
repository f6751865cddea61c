"""House entry close-up: the bride's feet, the kalash of rice and the rice it spills."""
from art import (CREAM, DEEP_RED, GOLD, GOLD_LIGHT, MARIGOLD, OUTLINE, SAND, SKIN, VERMILION, WHITE, kalash,
                 lighten, picture, family)

LEG_W, LEG_H = 220, 360


def lehenga_hem(p, x, y, w):
    p.path(f"M{x},{y} L{x + w},{y} L{x + w - 6},{y + 46} Q{x + w / 2},{y + 60} {x + 6},{y + 46} Z",
           fill=p.lin([(0, VERMILION), (1, DEEP_RED)]), stroke=OUTLINE, sw=4)
    p.path(f"M{x + 6},{y + 36} Q{x + w / 2},{y + 50} {x + w - 6},{y + 36}", stroke=GOLD_LIGHT, sw=8)
    for k in range(6):
        p.circle(x + 18 + k * (w - 36) / 5, y + 20, 4, fill=GOLD_LIGHT)


def foot(p, cx, ankle_y, length, lift=0.0, toe_up=0.0):
    """Lower leg and foot seen from the front, with an anklet, alta on the sole edge and toe rings."""
    skin = SKIN[1]
    p.rect(cx - 26, 0, 52, ankle_y + 10, r=20, fill=skin, stroke=OUTLINE, sw=4)
    p.path(f"M{cx - 30},{ankle_y - 6} Q{cx},{ankle_y + 6} {cx + 30},{ankle_y - 6}", stroke=GOLD, sw=6)
    for k in range(7):
        p.circle(cx - 24 + k * 8, ankle_y + 2 + (3 - abs(k - 3)) * 1.2, 3, fill=GOLD_LIGHT, stroke=OUTLINE, sw=1)
    fy = ankle_y + 10
    p.path(f"M{cx - 30},{fy} Q{cx - 40},{fy + length * 0.8 - toe_up} {cx - 10},{fy + length - toe_up} "
           f"Q{cx + 30},{fy + length + 4 - toe_up} {cx + 36},{fy + length * 0.6} Q{cx + 34},{fy} {cx + 30},{fy} Z",
           fill=skin, stroke=OUTLINE, sw=4)
    p.path(f"M{cx - 34},{fy + length * 0.7 - toe_up} Q{cx},{fy + length + 6 - toe_up} {cx + 34},{fy + length * 0.62}",
           stroke=VERMILION, sw=5)
    for k in range(4):
        tx = cx - 18 + k * 13
        p.circle(tx, fy + length - 8 - toe_up + abs(k - 1) * 2, 5, fill=lighten(skin, 0.1), stroke=OUTLINE, sw=2)
    p.circle(cx - 5, fy + length - 12 - toe_up, 4, stroke=GOLD, sw=2.5)


def left_leg(p, pose):
    """Pose 0 resting, 1 lifted, 2 kicking forward (towards the kalash below)."""
    ankle = {0: 170, 1: 120, 2: 250}[pose]
    length = {0: 78, 1: 64, 2: 86}[pose]
    toe = {0: 0, 1: 18, 2: -6}[pose]
    lehenga_hem(p, 40, 0, 140)
    p.open(transform=f"translate(0,{40})")
    foot(p, LEG_W / 2, ankle - 40, length, toe_up=toe)
    p.close()
    lehenga_hem(p, 30, -10, 160)


family([(f"GrahPraweshLegL{k}.png", LEG_W, LEG_H) for k in (1, 2, 3)], left_leg)


@picture("GrahPraweshLegR.png", 220, 450)
def right_leg(p):
    p.open(transform="translate(0,40)")
    foot(p, 110, 290, 80)
    p.close()
    lehenga_hem(p, 20, -6, 180)
    p.path("M20,0 L200,0 L200,40 L20,40 Z", fill=DEEP_RED, stroke=OUTLINE, sw=4)


@picture("GrahPraweshKalash.png", 190, 230)
def entry_kalash(p):
    kalash(p, 95, 220, 1.15, rice=True, coconut=False)


@picture("GrahPraweshKalash2.png", 250, 200)
def entry_kalash_tipped(p):
    p.open(transform="rotate(-72 125 150)")
    kalash(p, 125, 230, 1.1, rice=True, coconut=False)
    p.close()


def rice_heap(p, amount, spread):
    """Rice grains lying on the floor, thickest in the middle; amount grows frame by frame."""
    import math
    import random
    rnd = random.Random(7)  # fixed seed: the same grains in every build
    cx, cy = p.w / 2, p.h / 2
    p.ellipse(cx, cy + 4, spread * 0.75, spread * 0.2, fill=CREAM, stroke="#D8C8A0", sw=2, opacity=0.9)
    for i in range(int(60 + 340 * amount)):
        a = rnd.uniform(0, 2 * math.pi)
        rr = spread * math.sqrt(rnd.random()) * (0.6 + 0.4 * rnd.random())
        x = cx + rr * math.cos(a)
        y = cy + rr * 0.28 * math.sin(a)
        p.ellipse(x, y, 5, 2.4, fill=CREAM if i % 3 else SAND, stroke="#A8906A", sw=0.9,
                  transform=f"rotate({rnd.randint(0, 179)} {x:.1f} {y:.1f})")


@picture("GrahPraweshChokha.png", 300, 140)
def rice_spill(p):
    rice_heap(p, 0.5, 120)


family([(f"GrahPraweshChokha{k}.png", 520, 220) for k in range(1, 6)],
       lambda p, i: rice_heap(p, (i + 1) / 5, 60 + 45 * (i + 1)))
