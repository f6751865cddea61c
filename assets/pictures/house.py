"""House entry close-up: the bride's feet, the kalash of rice and the rice it spills."""
import math
from art import (CREAM, DEEP_RED, GOLD, GOLD_LIGHT, GOLD_SHADE, MARIGOLD, OUTLINE, SAND, SKIN, VERMILION, WHITE, kalash,
                 lighten, picture, family)

LEG_W, LEG_H = 220, 360


ALTA = "#C81E2A"     # the red dye that edges a bride's feet
HENNA = "#8A3A1C"    # dried mehndi on the top of the foot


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


# The close-up's lehenga is painted on its background with its hem's gold band at HEM_TOP..HEM
# (pixels from the top of the screen, the same rows in the leg pictures, which hang from the top
# edge); each leg starts under that band and draws its piece of the band again over its shin.
HEM_TOP, HEM = 116, 132


def hem_band(p, x0, x1):
    """The plain gold band at the lehenga's bottom edge (plain, so a stretched background matches)."""
    p.rect(x0, HEM_TOP, x1 - x0, HEM - HEM_TOP, fill=p.lin([(0, GOLD_LIGHT), (0.6, GOLD), (1, GOLD_SHADE)]))
    p.path(f"M{x0},{HEM} L{x1},{HEM}", stroke=OUTLINE, sw=3)
    p.path(f"M{x0},{HEM_TOP + 1} L{x1},{HEM_TOP + 1}", stroke=GOLD_SHADE, sw=2)


FOOT_SCALE = 1.22


def leg(p, cx, ankle, length, toe_up=0.0, big_toe=1, tilt=0.0, sole=False):
    """A foot peeking out under the hem: ankle and foot with payal, mehndi, alta and toe rings.
    cx: the shin's centre; ankle: the ankle's row (before the foot's scale about the hem); tilt:
    degrees, the foot swung about the hem."""
    k = FOOT_SCALE
    p.open(transform=f"rotate({tilt} {cx} {HEM}) translate({cx},{HEM}) scale({k}) translate({-cx},{-HEM})")
    p.open(transform=f"translate(0,{HEM - 8})")
    foot(p, cx, ankle - (HEM - 8), length, toe_up=toe_up, big_toe=big_toe)
    if sole:
        # the lifted foot shows the red-dyed edge of its sole under the toes
        ty = ankle - (HEM - 8) + 6 + length - toe_up
        p.path(f"M{cx - 36},{ty - 2} Q{cx},{ty + 16} {cx + 36},{ty - 2}", stroke=ALTA, sw=7)
    p.close()
    p.close()
    hem_band(p, cx - 46, cx + 46)


# Leg L hangs from (521, 768) with its top centre there: picture x = design x - 411, and the rows
# count down from the top of the screen. The foot stays inside x 400-525, y 530-705 at rest and
# lifted, around (459, 590) where the hint taps.
LEG_L_X = 462 - 411


def left_leg(p, pose):
    """Pose 0 resting, 1 lifted, 2 kicking forward (towards the kalash below)."""
    if pose == 0:
        leg(p, LEG_L_X, 144, 62, big_toe=1)
    elif pose == 1:
        # off the ground: the foot's shadow stays where it rested, with a little lift in the air
        p.ellipse(LEG_L_X, 240, 44, 8, fill="#000000", opacity=0.16)
        for k in (-1, 1):
            p.path(f"M{LEG_L_X + k * 42},{232} Q{LEG_L_X + k * 48},{218} {LEG_L_X + k * 44},{204}", stroke=WHITE,
                   sw=4, opacity=0.8)
        leg(p, LEG_L_X, 140, 58, toe_up=10, big_toe=1, sole=True)
    else:
        leg(p, LEG_L_X + 4, 196, 84, toe_up=-4, big_toe=1, tilt=-18)


family([(f"GrahPraweshLegL{k}.png", LEG_W, LEG_H) for k in (1, 2, 3)], left_leg)


@picture("GrahPraweshLegR.png", 220, 450)
def right_leg(p):
    """Her other foot, standing: picture x = design x - 522 (the picture's centre is at 632)."""
    leg(p, 600 - 522, 146, 62, big_toe=-1)


@picture("GrahPraweshKalash.png", 190, 230)
def entry_kalash(p):
    kalash(p, 95, 220, 1.15, rice=True, coconut=False)


@picture("GrahPraweshKalash2.png", 250, 200)
def entry_kalash_tipped(p):
    """Knocked over: lying on its side, mouth to the lower left (design (454, 298)), where the rice
    runs out; drawn at this picture's own size."""
    p.ellipse(104, 186, 100, 12, fill="#000000", opacity=0.18)
    p.open(transform="translate(-34,28) rotate(-118 140 100) translate(140,100) scale(0.92) translate(-140,-100)")
    kalash(p, 140, 160, 1.0, rice=True, coconut=False)
    p.close()


def grain(p, rnd, x, y, i):
    p.ellipse(x, y, 5, 2.4, fill=CREAM if i % 3 else SAND, stroke="#A8906A", sw=0.9,
              transform=f"rotate({rnd.randint(0, 179)} {x:.1f} {y:.1f})")


@picture("GrahPraweshChokha.png", 300, 140)
def rice_spill(p):
    """Grains running out of the tipped kalash's mouth (lower left) and strewn on the threshold."""
    import random
    rnd = random.Random(11)
    mx, my = 94, 128   # the mouth, in this picture
    for i in range(90):
        t = rnd.random()
        x = mx - 30 + 60 * rnd.random() + 20 * t
        y = my - 40 * (1 - t) + rnd.uniform(-6, 6)
        grain(p, rnd, x, min(y, 136), i)
    for i in range(50):
        grain(p, rnd, rnd.uniform(90, 290), rnd.uniform(118, 136), i)


def rice_flow(p, i):
    """Frame i of the rice pouring from the mouth (top left) down the step into a spreading heap."""
    import random
    rnd = random.Random(7)
    amount = (i + 1) / 5
    mx = 204           # under the kalash's mouth
    cx, cy = 236 + 8 * i, 70 + 22 * i
    spread = 50 + 40 * (i + 1)
    p.ellipse(cx, cy + 6, spread * 0.8, spread * 0.22, fill=CREAM, stroke="#D8C8A0", sw=2, opacity=0.9)
    for k in range(int(40 * (1.2 - amount * 0.6))):   # the stream thins as the pot empties
        t = rnd.random()
        grain(p, rnd, mx + (cx - mx) * t * 0.6 + rnd.uniform(-10, 10), 4 + (cy - 4) * t, k)
    for k in range(int(60 + 340 * amount)):
        a = rnd.uniform(0, 2 * math.pi)
        rr = spread * math.sqrt(rnd.random()) * (0.6 + 0.4 * rnd.random())
        grain(p, rnd, cx + rr * math.cos(a), cy + rr * 0.28 * math.sin(a), k)


family([(f"GrahPraweshChokha{k}.png", 520, 220) for k in range(1, 6)], rice_flow)
