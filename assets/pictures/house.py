"""House entry close-up: the bride's feet, the kalash of rice and the rice it spills."""
from art import (CREAM, DEEP_RED, GOLD, GOLD_LIGHT, GOLD_SHADE, MARIGOLD, OUTLINE, SAND, SKIN, VERMILION, WHITE, kalash,
                 lighten, picture, family)

LEG_W, LEG_H = 220, 360


ALTA = "#C81E2A"     # the red dye that edges a bride's feet
HENNA = "#8A3A1C"    # dried mehndi on the top of the foot


def lehenga_hem(p, x, y, w):
    """The hem of the red lehenga: a gold zari border with a scalloped edge and little mirrors."""
    p.path(f"M{x},{y} L{x + w},{y} L{x + w - 6},{y + 46} Q{x + w / 2},{y + 60} {x + 6},{y + 46} Z",
           fill=p.lin([(0, lighten(VERMILION, 0.1)), (1, DEEP_RED)], 0, 0, 0.4, 1), stroke=OUTLINE, sw=4)
    # folds, light from the upper left
    for k in range(1, 5):
        fx = x + w * k / 5
        p.path(f"M{fx},{y + 2} Q{fx - 4},{y + 26} {fx + 2},{y + 44}", stroke=lighten(DEEP_RED, -0.25), sw=2.5,
               opacity=0.5)
    p.path(f"M{x + 6},{y + 34} Q{x + w / 2},{y + 48} {x + w - 6},{y + 34}", stroke=GOLD_SHADE, sw=12)
    p.path(f"M{x + 6},{y + 33} Q{x + w / 2},{y + 47} {x + w - 6},{y + 33}", stroke=GOLD_LIGHT, sw=7)
    n = int(w / 20)
    for k in range(n + 1):
        t = k / n
        ex = x + 8 + (w - 16) * t
        ey = y + 34 + 14 * 4 * t * (1 - t) * 0.5 + 6
        p.path(f"M{ex - 7},{ey} Q{ex},{ey + 9} {ex + 7},{ey}", fill=GOLD, stroke=OUTLINE, sw=1.5)
    for k in range(6):
        mx = x + 18 + k * (w - 36) / 5
        p.circle(mx, y + 18, 5, fill=GOLD_LIGHT, stroke=GOLD_SHADE, sw=1.5)
        p.circle(mx - 1.5, y + 16.5, 1.6, fill=WHITE)


def foot(p, cx, ankle_y, length, toe_up=0.0, big_toe=1):
    """Lower leg and foot seen from the front, toes towards us: anklet with bells, mehndi on the
    instep, alta along the edge, painted toenails and a toe ring. big_toe is -1 (left) or 1 (right)."""
    skin = SKIN[1]
    skin_fill = p.lin([(0, lighten(skin, 0.22)), (0.55, skin), (1, lighten(skin, -0.12))], 0, 0, 1, 0)
    # shin, a little fuller at the calf
    p.path(f"M{cx - 24},0 L{cx + 24},0 C{cx + 30},{ankle_y * 0.35} {cx + 24},{ankle_y * 0.75} {cx + 21},{ankle_y + 10} "
           f"L{cx - 21},{ankle_y + 10} C{cx - 24},{ankle_y * 0.75} {cx - 30},{ankle_y * 0.35} {cx - 24},0 Z",
           fill=skin_fill, stroke=OUTLINE, sw=4)
    p.path(f"M{cx - 12},8 C{cx - 16},{ankle_y * 0.4} {cx - 14},{ankle_y * 0.7} {cx - 12},{ankle_y - 10}",
           stroke=WHITE, sw=5, opacity=0.25)
    fy = ankle_y + 6
    ty = fy + length - toe_up            # tips of the toes
    wide = 40                            # half width across the toes
    # the foot: narrow at the ankle, spreading to the toes
    d = (f"M{cx - 22},{fy} C{cx - 30},{fy + length * 0.45} {cx - wide},{ty - length * 0.35} {cx - wide + 2},{ty - 12} "
         f"L{cx + wide - 2},{ty - 12} C{cx + wide},{ty - length * 0.35} {cx + 30},{fy + length * 0.45} {cx + 22},{fy} Z")
    p.path(d, fill=skin_fill, stroke=OUTLINE, sw=4)
    # toes along the front, the big toe on the inner side
    toes = [(0, 11.5), (1, 8.5), (2, 7.8), (3, 7), (4, 6.2)]
    xs = [22, 4, -11, -23, -33]
    for k, r in reversed(toes):
        tx = cx + big_toe * xs[k]
        tyy = ty - r - (k * 1.6) + (2 if k == 0 else 0)
        p.ellipse(tx, tyy, r, r * 1.12, fill=skin_fill, stroke=OUTLINE, sw=2.5)
        p.ellipse(tx, tyy - r * 0.05, r * 0.48, r * 0.42, fill=ALTA, stroke=lighten(ALTA, -0.35), sw=1)
        p.circle(tx - r * 0.18, tyy - r * 0.17, r * 0.13, fill=WHITE, opacity=0.75)
    # silver toe ring on the second toe
    rx, ry = cx + big_toe * xs[1], ty - 8.5 - 1.6 - 11
    p.path(f"M{rx - 8},{ry} Q{rx},{ry + 4} {rx + 8},{ry}", stroke=OUTLINE, sw=4.5)
    p.path(f"M{rx - 8},{ry} Q{rx},{ry + 4} {rx + 8},{ry}", stroke="#E4E4EE", sw=2.5)
    # alta along the sides of the foot
    p.path(f"M{cx - 25},{fy + length * 0.25} C{cx - 32},{fy + length * 0.5} {cx - wide + 1},{ty - length * 0.3} "
           f"{cx - wide + 3},{ty - 20}", stroke=ALTA, sw=5)
    p.path(f"M{cx + 25},{fy + length * 0.25} C{cx + 32},{fy + length * 0.5} {cx + wide - 1},{ty - length * 0.3} "
           f"{cx + wide - 3},{ty - 20}", stroke=ALTA, sw=5)
    # mehndi on the instep: a small flower with dots leading to the toes
    my = fy + length * 0.45 - toe_up * 0.5
    for k in range(6):
        import math
        a = math.pi * 2 * k / 6
        p.ellipse(cx + 9 * math.cos(a), my + 7 * math.sin(a), 4, 2.6, fill=HENNA, opacity=0.85,
                  transform=f"rotate({k * 60} {cx + 9 * math.cos(a):.1f} {my + 7 * math.sin(a):.1f})")
    p.circle(cx, my, 3.5, fill=HENNA)
    for k in range(3):
        p.circle(cx + big_toe * (4 + k * 5), my + 12 + k * 6, 1.8, fill=HENNA)
    p.path(f"M{cx - 16},{my - 12} Q{cx},{my - 20} {cx + 16},{my - 12}", stroke=HENNA, sw=2, opacity=0.85)
    # payal: a gold chain with little bells
    p.path(f"M{cx - 27},{ankle_y - 4} Q{cx},{ankle_y + 10} {cx + 27},{ankle_y - 4}", stroke=GOLD_SHADE, sw=7)
    p.path(f"M{cx - 27},{ankle_y - 5} Q{cx},{ankle_y + 9} {cx + 27},{ankle_y - 5}", stroke=GOLD_LIGHT, sw=3)
    for k in range(7):
        bx = cx - 21 + k * 7
        by = ankle_y + 3 + (3 - abs(k - 3)) * 1.3
        p.path(f"M{bx},{by} L{bx},{by + 5}", stroke=GOLD_SHADE, sw=1.5)
        p.circle(bx, by + 8, 3.4, fill=GOLD_LIGHT, stroke=OUTLINE, sw=1.2)
    p.circle(cx, ankle_y + 8, 3.5, fill=VERMILION, stroke=OUTLINE, sw=1.2)


def left_leg(p, pose):
    """Pose 0 resting, 1 lifted, 2 kicking forward (towards the kalash below)."""
    ankle = {0: 170, 1: 120, 2: 250}[pose]
    length = {0: 78, 1: 64, 2: 86}[pose]
    toe = {0: 0, 1: 18, 2: -6}[pose]
    lehenga_hem(p, 40, 0, 140)
    p.open(transform=f"translate(0,{40})")
    foot(p, LEG_W / 2, ankle - 40, length, toe_up=toe, big_toe=1)
    p.close()
    lehenga_hem(p, 30, -10, 160)


family([(f"GrahPraweshLegL{k}.png", LEG_W, LEG_H) for k in (1, 2, 3)], left_leg)


@picture("GrahPraweshLegR.png", 220, 450)
def right_leg(p):
    p.open(transform="translate(0,40)")
    foot(p, 110, 290, 80, big_toe=-1)
    p.close()
    lehenga_hem(p, 20, -6, 180)
    p.path("M20,0 L200,0 L200,40 L20,40 Z", fill=p.lin([(0, VERMILION), (1, DEEP_RED)]), stroke=OUTLINE, sw=4)
    p.path("M20,30 L200,30", stroke=GOLD_LIGHT, sw=6)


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
