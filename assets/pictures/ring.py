"""Ring finding: the room's lights, the bowl being prepared, and the contest seen from above."""
import math

from art import (CREAM, DEEP_RED, GLOW, GOLD, GOLD_LIGHT, GOLD_SHADE, LEAF, MAGENTA, MARIGOLD, MEHNDI,
                 OUTLINE, PEACOCK, ROSE, SAFFRON, SAND, SKIN, VERMILION, WHITE, bulb_string, family, lighten,
                 marigold, picture, rose, sparkle)


def room_lights(p, frame):
    """Three swags of bulbs across the room; frame 0 is unlit, 1-5 chase the light along."""
    cols = (MARIGOLD, ROSE, GOLD_LIGHT, "#7FD1C7", "#C7E58A")
    for k, (x0, x1, y, sag) in enumerate(((0, 520, 20, 50), (500, 1000, 20, 50), (120, 880, 70, 60))):
        def lit(i, k=k):
            return frame > 0 and (i + k + frame) % 5 in (0, 2)
        bulb_string(p, x0, y, x1, y, sag, 13 if k < 2 else 17, lit, cols, r=11)
    # marigold knots where the strings are tied up, each with a short hanging tassel
    for x, y in ((14, 20), (510, 20), (986, 20), (120, 70), (880, 70)):
        p.path(f"M{x},{y} L{x},{y + 44}", stroke=VERMILION, sw=3)
        for j, c in enumerate((SAFFRON, MARIGOLD)):
            marigold(p, x, y + 14 + j * 16, 9 - j, c)
        p.path(f"M{x - 6},{y + 44} L{x},{y + 62} L{x + 6},{y + 44} Z", fill=GOLD, stroke=OUTLINE, sw=2)
        marigold(p, x, y, 14, MARIGOLD)


family([(f"RF_light_{k}.png", 1000, 220) for k in range(6)], room_lights)


@picture("RF_CARPET.png", 760, 300)
def rf_carpet(p):
    """The carpet the couple sit on, and at its front edge the low wooden table (chowki) the bowl
    is put on; the table's top lies where the bowl stands (537, 199 in the scene)."""
    d = "M80,20 L680,20 L744,252 L16,252 Z"
    p.path(d, fill="#000000", opacity=0.2, transform="translate(0,8)")
    p.path(d, fill=p.lin([(0, "#B81E3A"), (1, DEEP_RED)]), stroke=OUTLINE, sw=4)
    p.path("M104,38 L656,38 L708,236 L52,236 Z", stroke=GOLD, sw=6)
    p.path("M124,52 L636,52 L680,222 L80,222 Z", fill=p.lin([(0, "#C0392B"), (1, "#A31E30")]), stroke=GOLD_LIGHT, sw=2)
    p.ellipse(380, 128, 190, 60, fill=PEACOCK, stroke=GOLD, sw=5)
    p.ellipse(380, 128, 126, 38, fill=DEEP_RED, stroke=GOLD_LIGHT, sw=3)
    for k in range(12):
        a = 2 * math.pi * k / 12
        marigold(p, 380 + 160 * math.cos(a), 128 + 50 * math.sin(a), 9, MARIGOLD)
    for x in range(22, 744, 22):
        p.path(f"M{x},252 L{x - 2},264", stroke=GOLD, sw=3)
    # the low table: its top in perspective, a carved apron and four short legs
    tx0, tx1 = 232, 532
    p.ellipse(382, 290, 170, 8, fill="#000000", opacity=0.25)
    for lx in (tx0 + 18, tx1 - 18):
        p.path(f"M{lx - 10},254 L{lx - 8},290 L{lx + 8},290 L{lx + 10},254 Z", fill="#6B3414", stroke=OUTLINE, sw=3)
    p.path(f"M{tx0},238 L{tx1},238 L{tx1},258 L{tx0},258 Z", fill=p.lin([(0, "#A35A26"), (1, "#7A3A1C")]),
           stroke=OUTLINE, sw=3.5)
    for x in range(tx0 + 20, tx1 - 10, 28):
        p.path(f"M{x},244 q7,9 14,0", stroke=GOLD_LIGHT, sw=2)
    p.path(f"M{tx0 + 26},212 L{tx1 - 26},212 L{tx1},238 L{tx0},238 Z",
           fill=p.lin([(0, "#D08A4A"), (1, "#B36A36")]), stroke=OUTLINE, sw=3.5)
    p.path(f"M{tx0 + 40},218 L{tx1 - 40},218", stroke="#E8B070", sw=3, opacity=0.8)


# Bowl geometry shared by the bowl, its front rim and its dragged look (canvas 230 x 130): the
# rim's centre is where the milk sits (534, 237 in the scene), its bottom on the low table.
BW, BH = 230, 130
RIM_Y, RIM_RX, RIM_RY = 27, 106, 24


def bowl_body(p, alpha=1.0, front_only=False):
    c = BW / 2
    p.open(opacity=alpha)
    body = (f"M{c - RIM_RX},{RIM_Y} Q{c - RIM_RX + 4},{BH - 14} {c},{BH - 8} "
            f"Q{c + RIM_RX - 4},{BH - 14} {c + RIM_RX},{RIM_Y} A{RIM_RX},{RIM_RY} 0 0 1 {c - RIM_RX},{RIM_Y} Z")
    grad = p.lin([(0, GOLD_LIGHT), (0.4, GOLD), (1, GOLD_SHADE)], 0, 0, 1, 0)
    if not front_only:
        p.ellipse(c, BH - 6, 76, 6, fill="#000000", opacity=0.2)
        p.ellipse(c, RIM_Y, RIM_RX, RIM_RY, fill=p.lin([(0, GOLD_SHADE), (1, "#6E4A0A")]), stroke=OUTLINE, sw=4)
    p.path(body, fill=grad, stroke=OUTLINE, sw=4)
    arc = f"M{c - RIM_RX},{RIM_Y} A{RIM_RX},{RIM_RY} 0 0 0 {c + RIM_RX},{RIM_Y}"
    p.path(arc, stroke=GOLD_LIGHT, sw=7)
    p.path(arc, stroke=OUTLINE, sw=2)
    p.path(f"M{c - 82},76 Q{c},100 {c + 82},76", stroke=VERMILION, sw=4)
    for k in range(7):
        p.circle(c - 60 + k * 20, 86 + abs(k - 3) * -2.5, 3.2, fill=GOLD_LIGHT, stroke=OUTLINE, sw=1)
    p.ellipse(c - 70, 62, 9, 20, fill=WHITE, opacity=0.35)
    p.close()


picture("RF_POT.png", BW, BH)(lambda p: bowl_body(p))
picture("RF_POT_FRONT.png", BW, BH)(lambda p: bowl_body(p, front_only=True))
picture("RF_POTshedow.png", BW, BH)(lambda p: bowl_body(p, alpha=0.7))


@picture("RF_MILK_USE.png", 204, 46)
def milk_in_bowl(p):
    p.ellipse(102, 23, 100, 21, fill=p.rad([(0, WHITE), (1, "#EDE6D8")], 0.4, 0.4), stroke="#D8CFC0", sw=2)
    p.ellipse(72, 16, 32, 6, fill=WHITE, opacity=0.8)


@picture("RF_FLOWER_USE.png", 190, 40)
def petals_in_bowl(p):
    for i in range(15):
        x = 26 + (i * 47) % 140
        y = 10 + (i * 23) % 22
        if i % 3 == 0:
            rose(p, x, y, 7)
        else:
            p.ellipse(x, y, 9, 5, fill=ROSE if i % 2 else MARIGOLD, stroke=OUTLINE, sw=1.5,
                      transform=f"rotate({i * 47} {x} {y})")


def panel_slot(p):
    p.circle(75, 75, 66, fill=p.rad([(0, WHITE), (1, SAND)]), stroke=GOLD, sw=4)


@picture("RF_panel_POT.png", 150, 150)
def panel_pot(p):
    panel_slot(p)
    p.open(transform="translate(22,44) scale(0.46)")
    bowl_body(p)
    p.close()


@picture("RF_panel_MILK.png", 150, 150)
def panel_milk(p):
    """A brass lota full of milk, its spout to the left: tipped to the left it pours into the bowl."""
    panel_slot(p)
    brass = p.lin([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_SHADE)], 0, 0, 1, 0)
    # spout from the shoulder, up and out to the left
    p.path("M58,74 Q36,64 22,42", stroke=OUTLINE, sw=13)
    p.path("M58,74 Q36,64 22,42", stroke=GOLD, sw=8)
    p.ellipse(22, 42, 6, 4, fill=WHITE, stroke=OUTLINE, sw=1.5)
    p.path("M46,74 Q40,124 80,128 Q120,124 114,74 Q110,56 80,56 Q50,56 46,74 Z", fill=brass, stroke=OUTLINE, sw=4)
    p.path("M52,96 Q80,108 108,96", stroke=VERMILION, sw=4)
    p.rect(62, 36, 36, 22, r=6, fill=GOLD, stroke=OUTLINE, sw=4)
    p.ellipse(80, 36, 20, 6, fill=WHITE, stroke=OUTLINE, sw=2)
    p.ellipse(62, 84, 5, 12, fill=WHITE, opacity=0.4)


@picture("RF_panel_FLOWER.png", 150, 150)
def panel_flower(p):
    panel_slot(p)
    p.path("M30,76 Q75,138 120,76 Z", fill=p.lin([(0, "#D9A35A"), (1, "#9A6328")]), stroke=OUTLINE, sw=4)
    for k in range(5):
        p.path(f"M{36 + k * 20},80 L{45 + k * 18},112", stroke="#7A4A1E", sw=2)
    for i, (x, y) in enumerate(((50, 70), (72, 62), (96, 70), (62, 78), (86, 78))):
        rose(p, x, y, 12, ROSE if i % 2 == 0 else VERMILION)
    p.path("M34,78 Q75,30 116,78", stroke=OUTLINE, sw=7)
    p.path("M34,78 Q75,30 116,78", stroke="#C08040", sw=3)


@picture("RF_main_bowl.png", 560, 560)
def main_bowl(p):
    c = 280
    p.circle(c + 6, c + 12, 270, fill="#000000", opacity=0.3)
    p.circle(c, c, 270, fill=p.lin([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_SHADE)], 0, 0, 1, 1), stroke=OUTLINE, sw=6)
    p.circle(c, c, 250, stroke=GOLD_LIGHT, sw=4)
    for k in range(24):
        a = 2 * math.pi * k / 24
        p.circle(c + 260 * math.cos(a), c + 260 * math.sin(a), 4, fill=VERMILION)
    p.circle(c, c, 232, fill=p.lin([(0, "#6E4A0A"), (1, GOLD_SHADE)]), stroke=OUTLINE, sw=4)


def kanku_frame(p, k):
    """The milk surface seen from above; stirring spreads the red kanku until it is all rosy."""
    c, r = 230, 226
    t = k / 7
    milk = p.rad([(0, lighten("#F4B8C0", 1 - t * 0.7) if k else WHITE), (1, lighten("#E07A8A", 1 - t * 0.75) if k else "#EDE6D8")])
    p.circle(c, c, r, fill=milk, stroke="#D8CFC0", sw=2)
    if k:
        # swirl arms of red that grow and thicken with stirring
        for arm in range(3):
            base = arm * 120 + k * 25
            pts = []
            for i in range(40):
                s = i / 39
                ang = math.radians(base + s * 300 * (0.4 + t * 0.6))
                rr = 18 + s * (60 + 150 * t)
                pts.append((c + rr * math.cos(ang), c + rr * math.sin(ang)))
            d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts)
            p.path(d, stroke=VERMILION, sw=6 + 22 * t, opacity=0.35 + 0.4 * t)
        p.circle(c, c, 30 + 40 * t, fill=VERMILION, opacity=0.3 + 0.3 * t)
    for i in range(10):
        a = 2.4 * i + k * 0.5
        rr = 60 + (i * 37) % 140
        x, y = c + rr * math.cos(a), c + rr * math.sin(a)
        if i % 2:
            rose(p, x, y, 10)
        else:
            p.ellipse(x, y, 12, 7, fill=ROSE, stroke=OUTLINE, sw=1.5, transform=f"rotate({i * 50} {x:.1f} {y:.1f})")
    p.ellipse(c - 90, c - 110, 50, 14, fill=WHITE, opacity=0.35, transform=f"rotate(-35 {c - 90} {c - 110})")


family([(f"RF_kankuFram_{k}.png", 460, 460) for k in range(8)], kanku_frame)


@picture("RF_kanku_bowl.png", 140, 100)
def kanku_bowl(p):
    p.ellipse(70, 92, 56, 7, fill="#000000", opacity=0.2)
    p.path("M8,38 Q14,92 70,94 Q126,92 132,38 Z", fill=p.lin([(0, "#9E9E9E"), (1, "#5E5E6E")], 0, 0, 1, 0),
           stroke=OUTLINE, sw=4)
    p.ellipse(70, 38, 62, 18, fill=p.lin([(0, VERMILION), (1, DEEP_RED)]), stroke=OUTLINE, sw=4)
    p.path("M30,38 Q70,10 110,38", fill=VERMILION)
    p.ellipse(56, 30, 16, 5, fill="#F06060", opacity=0.8)


# The spoon lies with its scoop 30 left of and 40 below its centre (in the scene); the kanku picture
# is only the heap of powder, which rides in that scoop and rests in the kanku bowl.
SPOON_W, SPOON_H = 240, 160
SCOOP = (90, 120)


@picture("RF_Spoon.png", SPOON_W, SPOON_H)
def rf_spoon(p):
    sx, sy = SCOOP
    ang = math.degrees(math.atan2(18 - sy, 226 - sx))
    length = math.hypot(226 - sx, 18 - sy)
    p.open(transform=f"translate({sx},{sy}) rotate({ang:.1f})")
    p.rect(20, -7, length - 20, 14, r=7, fill=p.lin([(0, "#F2F2F8"), (1, "#9A9AA8")]), stroke=OUTLINE, sw=3)
    p.circle(length - 10, 0, 9, fill="#C8C8D4", stroke=OUTLINE, sw=2.5)
    p.ellipse(0, 0, 40, 26, fill=p.lin([(0, "#F2F2F8"), (1, "#A8A8B6")]), stroke=OUTLINE, sw=3.5)
    p.ellipse(-4, -4, 28, 15, fill="#C8C8D4")
    p.ellipse(-12, -10, 12, 5, fill=WHITE, opacity=0.7)
    p.close()


@picture("RF_Spoon_Kanku.png", 80, 50)
def rf_kanku_heap(p):
    p.path("M8,36 Q14,10 40,8 Q66,10 72,36 Q40,46 8,36 Z", fill=p.lin([(0, "#F04848"), (1, DEEP_RED)]),
           stroke=DEEP_RED, sw=2.5)
    for x, y in ((28, 20), (44, 16), (52, 28), (34, 30)):
        p.circle(x, y, 2.5, fill="#FF8080")
    p.ellipse(34, 16, 10, 4, fill="#FF9A9A", opacity=0.8)


@picture("RF_Ring_BOX.png", 130, 110)
def ring_box(p):
    p.path("M14,20 L116,20 L108,56 L22,56 Z", fill=p.lin([(0, "#C2185B"), (1, "#7A0E3C")]), stroke=OUTLINE, sw=4)
    p.path("M26,26 L104,26 L98,52 L32,52 Z", fill="#F6D6E2", opacity=0.8)
    p.rect(10, 56, 110, 46, r=10, fill=p.lin([(0, "#C2185B"), (1, "#7A0E3C")]), stroke=OUTLINE, sw=4)
    p.ellipse(65, 62, 40, 8, fill="#5A0A2C")
    p.rect(10, 74, 110, 6, fill=GOLD)


@picture("RF_Ring_Boy.png", 60, 60)
def ring(p):
    p.circle(30, 36, 19, stroke=OUTLINE, sw=10)
    p.circle(30, 36, 19, stroke=p.lin([(0, GOLD_LIGHT), (1, GOLD_SHADE)]), sw=6)
    p.poly([(30, 4), (42, 14), (30, 24), (18, 14)], fill="#D8F4FF", stroke=OUTLINE, sw=2.5)
    p.path("M30,4 L30,24 M18,14 L42,14", stroke="#9CCFE0", sw=1.2)
    sparkle(p, 46, 8, 7, WHITE)


def searching_hand(p, female, pose):
    """Forearm from the bottom with an open hand at the top; poses 0 rest, 1-3 fingers searching,
    5 holding up the ring."""
    skin = SKIN[1] if female else SKIN[2]
    sleeve = VERMILION if female else CREAM
    cx = p.w / 2
    tilt = {0: 0, 1: -6, 2: 0, 3: 6, 5: 0}[pose]
    p.open(transform=f"rotate({tilt} {cx} {p.h})")
    p.path(f"M{cx - 46},{p.h} L{cx - 40},170 Q{cx},150 {cx + 40},170 L{cx + 46},{p.h} Z", fill=skin, stroke=OUTLINE,
           sw=4)
    if female:
        for k in range(4):
            p.rect(cx - 46, 196 + k * 14, 92, 10, r=5, fill=(VERMILION, GOLD, VERMILION, GOLD)[k], stroke=OUTLINE, sw=2)
        p.path(f"M{cx - 30},150 Q{cx},170 {cx + 30},150", stroke="#8A3B12", sw=3)
    p.path(f"M{cx - 52},{p.h} L{cx - 50},270 Q{cx},256 {cx + 50},270 L{cx + 52},{p.h} Z", fill=sleeve, stroke=OUTLINE,
           sw=4)
    p.path(f"M{cx - 50},280 Q{cx},266 {cx + 50},280", stroke=GOLD, sw=6)
    # palm and fingers
    p.ellipse(cx, 130, 52, 56, fill=skin, stroke=OUTLINE, sw=4)
    bends = {0: (0, 0, 0, 0), 1: (10, -6, 8, -4), 2: (-6, 10, -8, 6), 3: (4, 4, -10, 10), 5: (28, 28, 28, 28)}[pose]
    for i, b in enumerate(bends):
        fx = cx - 36 + i * 24
        length = (52, 62, 58, 46)[i] - b
        p.rect(fx - 11, 100 - length, 22, length + 20, r=11, fill=skin, stroke=OUTLINE, sw=3.5)
        if female:
            p.circle(fx, 100 - length + 14, 5, stroke="#8A3B12", sw=2)
    p.path(f"M{cx + 46},140 Q{cx + 74},112 {cx + 70},92", stroke=OUTLINE, sw=26)
    p.path(f"M{cx + 46},140 Q{cx + 74},112 {cx + 70},92", stroke=skin, sw=19)
    if female:
        p.circle(cx, 130, 16, stroke="#8A3B12", sw=3)
        for k in range(8):
            a = 2 * math.pi * k / 8
            p.circle(cx + 24 * math.cos(a), 130 + 24 * math.sin(a), 3, fill="#8A3B12")
    # searching: the hand is under the rosy milk up to the wrist, the fingers only a shadow in it,
    # with rings spreading where the arm goes in
    if pose in (1, 2, 3):
        milk = "#F3B4BF"
        p.path(f"M{cx - 86},176 Q{cx - 96},60 {cx - 40},26 Q{cx},8 {cx + 40},26 Q{cx + 100},60 {cx + 86},176 "
               f"Q{cx},196 {cx - 86},176 Z", fill=milk, opacity=0.84)
        p.path(f"M{cx - 60},64 Q{cx - 30},40 {cx + 6},44", stroke=WHITE, sw=6, opacity=0.6)
        ring_dx = (pose - 2) * 6
        for k, (rx, ry, col, w) in enumerate(((78, 13, WHITE, 5), (100, 19, milk, 4), (122, 25, WHITE, 2.5))):
            p.ellipse(cx + ring_dx * k, 178, rx, ry, stroke=col, sw=w, opacity=0.9 - 0.25 * k)
        for i in range(3):
            p.circle(cx - 50 + i * 50 + pose * 4, 150 - (i + pose) % 3 * 34, 6, fill=WHITE, opacity=0.8)
    if pose == 5:
        for i, (dx, dy) in enumerate(((-36, 30), (-12, 18), (12, 22), (34, 40), (0, 170))):
            p.path(f"M{cx + dx},{dy + 58} q-5,9 0,13 q5,-4 0,-13 Z", fill="#F9D6DB", stroke="#D8A0A8", sw=1)
        p.circle(cx + 2, 44, 22, stroke=OUTLINE, sw=11)
        p.circle(cx + 2, 44, 22, stroke=GOLD, sw=7)
        p.poly([(cx + 2, 8), (cx + 14, 18), (cx + 2, 28), (cx - 10, 18)], fill="#D8F4FF", stroke=OUTLINE, sw=2.5)
        sparkle(p, cx + 34, 16, 12, GLOW)
        sparkle(p, cx - 32, 30, 8, GLOW)
    p.close()


for _pose in (0, 1, 2, 3, 5):
    picture(f"RF_girlhand_{_pose}.png", 220, 420)(lambda p, k=_pose: searching_hand(p, True, k))
    picture(f"RF_boyhand_{_pose}.png", 220, 420)(lambda p, k=_pose: searching_hand(p, False, k))


@picture("IntroductionChat_ProgressBack.png", 540, 64)
def progress_back(p):
    p.rect(4, 8, 532, 52, r=26, fill="#000000", opacity=0.25)
    p.rect(4, 4, 532, 52, r=26, fill=p.lin([(0, "#7A3A1C"), (1, "#4E2412")]), stroke=OUTLINE, sw=4)
    p.rect(28, 15, 484, 30, r=15, fill="#2E140A")


@picture("IntroductionChat_Progress.png", 484, 30)
def progress_fill(p):
    p.rect(0, 0, 484, 30, r=15, fill=p.lin([(0, "#FFE27A"), (1, SAFFRON)]))
    p.rect(10, 4, 464, 8, r=4, fill=WHITE, opacity=0.45)
