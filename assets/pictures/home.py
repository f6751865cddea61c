"""Home screen pieces: the title in parts (assembled and animated by the scene), garlands,
light strings, the pot and the play button."""
import math

from art import (CREAM, DEEP_RED, GLOW, GOLD, GOLD_LIGHT, GOLD_SHADE, LEAF, MAGENTA, MARIGOLD, MEHNDI, OUTLINE,
                 PEACOCK, ROSE, SAFFRON, VERMILION, WHITE, bulb, bulb_string, diya, family, glossy_circle, kalash, leaf,
                 lighten, marigold, picture, rangoli, rose, rounded_star, sparkle)


def plaque(p, x, y, w, h):
    """Scalloped arch plaque behind the title words."""
    d = (f"M{x},{y + h} L{x},{y + 70} Q{x},{y + 40} {x + 40},{y + 34} Q{x + w * 0.3},{y + 28} {x + w / 2},{y} "
         f"Q{x + w * 0.7},{y + 28} {x + w - 40},{y + 34} Q{x + w},{y + 40} {x + w},{y + 70} L{x + w},{y + h} Z")
    p.path(d, fill="#000000", opacity=0.25, transform="translate(0,8)")
    p.path(d, fill=p.lin([(0, VERMILION), (1, DEEP_RED)]), stroke=OUTLINE, sw=5)
    p.open(transform=f"translate({x + w / 2},{y + h / 2 + 10}) scale(0.9,0.84) translate({-(x + w / 2)},{-(y + h / 2 + 10)})")
    p.path(d, fill=p.lin([(0, "#FFF8E6"), (1, "#FBE3B5")]), stroke=GOLD, sw=5)
    p.close()


@picture("MSPostWedTitle1.png", 520, 230)
def title_root(p):
    # Pieces sit inside: crest base at (265, 197), word at (253, 161), ribbon at (257, 58)
    plaque(p, 6, 20, 508, 200)
    for x in (40, 480):
        marigold(p, x, 200, 16, MARIGOLD)


@picture("MSPostWedTitle2.png", 190, 90)
def title_crest(p):
    # Swings about its bottom centre
    for ang in (-160, -130, -50, -20):
        leaf(p, 95, 80, 70, ang, LEAF, 3)
    p.ellipse(95, 52, 34, 32, fill=p.rad([(0, "#FFD56B"), (1, GOLD_SHADE)], 0.4, 0.35), stroke=OUTLINE, sw=4)
    marigold(p, 95, 50, 18, SAFFRON)
    for x in (40, 150):
        marigold(p, x, 72, 12, MARIGOLD)


@picture("MSPostWedTitle3.png", 440, 110)
def title_word(p):
    # Bell hangs at (30, 105), tassels at (125, 10) and (410, 10), stars land at (93, 116), (302, 113)
    p.text(222, 84, "Zorvelle", 86, fill=p.lin([(0, "#FFE27A"), (1, SAFFRON)]), stroke=DEEP_RED, sw=14,
           max_width=420)


@picture("MSPostWedTitle4.png", 390, 72)
def title_ribbon(p):
    p.path("M20,14 L0,14 L14,40 L0,66 L40,66 Z", fill=DEEP_RED, stroke=OUTLINE, sw=3)
    p.path("M370,14 L390,14 L376,40 L390,66 L350,66 Z", fill=DEEP_RED, stroke=OUTLINE, sw=3)
    p.rect(24, 6, 342, 56, r=16, fill=p.lin([(0, PEACOCK), (1, "#0B5560")]), stroke=OUTLINE, sw=4)
    p.text(195, 45, "After the Wedding", 30, max_width=320)


@picture("MSPostWedTitle5.png", 40, 70)
def title_bell(p):
    p.path("M20,0 L20,22", stroke=GOLD_SHADE, sw=3)
    p.path("M6,56 Q6,24 20,22 Q34,24 34,56 Z", fill=p.lin([(0, GOLD_LIGHT), (1, GOLD_SHADE)], 0, 0, 1, 0),
           stroke=OUTLINE, sw=3)
    p.circle(20, 60, 6, fill=GOLD, stroke=OUTLINE, sw=2)


@picture("MSPostWedTitle6.png", 36, 80)
def title_tassel(p):
    p.path("M18,0 L18,30", stroke=VERMILION, sw=4)
    marigold(p, 18, 30, 10, MARIGOLD)
    p.path("M10,40 L18,76 L26,40 Z", fill=VERMILION, stroke=OUTLINE, sw=2.5)


@picture("MSPostWedTitle7.png", 50, 50)
def title_star(p):
    rounded_star(p, 25, 26, 22, GOLD_LIGHT, sw=3)
    p.circle(20, 20, 3, fill=WHITE)


@picture("MSPostWedTitle8.png", 60, 130)
def title_pendant(p):
    # Grows upwards from its bottom centre, behind the ribbon
    p.path("M30,0 L30,96", stroke=GOLD_SHADE, sw=4)
    for k in range(4):
        marigold(p, 30, 14 + k * 22, 11, SAFFRON if k % 2 else MARIGOLD)
    p.path("M16,100 Q30,86 44,100 L40,118 Q30,128 20,118 Z", fill=GOLD, stroke=OUTLINE, sw=3)


@picture("Hindi_Title_Post.png", 520, 260)
def hindi_title(p):
    plaque(p, 6, 40, 508, 210)
    for ang in (-160, -130, -50, -20):
        leaf(p, 260, 64, 60, ang, LEAF, 3)
    marigold(p, 260, 40, 22, SAFFRON)
    p.text(256, 166, "ज़ोरवेल", 92, fill=p.lin([(0, "#FFE27A"), (1, SAFFRON)]), stroke=DEEP_RED, sw=14,
           max_width=420)
    p.rect(70, 184, 380, 56, r=16, fill=p.lin([(0, PEACOCK), (1, "#0B5560")]), stroke=OUTLINE, sw=4)
    p.text(260, 226, "शादी के बाद", 34, max_width=340)


@picture("MSPostWedFlower.png", 96, 380)
def hanging_flowers(p):
    # Hangs from (0.35 w, top)
    x = 34
    p.path(f"M{x},0 L{x},340", stroke=LEAF, sw=3)
    for k in range(14):
        y = 10 + k * 24
        marigold(p, x, y, 13 - k * 0.2, (MARIGOLD, SAFFRON, WHITE)[k % 3] if k % 3 != 2 else "#FFF0C8")
        if k % 4 == 2:
            leaf(p, x + 8, y + 6, 30, 20, LEAF, 2)
            leaf(p, x - 8, y + 6, 30, 160, MEHNDI, 2)
    rose(p, x, 350, 14)
    p.path(f"M{x - 8},362 L{x},378 L{x + 8},362 Z", fill=GOLD, stroke=OUTLINE, sw=2)


@picture("MSPostWedToran.png", 30, 140)
def toran_piece(p):
    # One strand of the toran; pieces hang side by side at 0.6 scale, so the blooms are big and overlap
    p.path("M15,0 L15,104", stroke=VERMILION, sw=3.5)
    for k in range(5):
        marigold(p, 15, 12 + k * 21, 13.2 - k * 0.5, MARIGOLD if k % 2 else SAFFRON, sw=2)
    p.circle(15, 103, 4, fill=GOLD_LIGHT, stroke=OUTLINE, sw=1.5)
    # a broad mango leaf to end the strand, with its midrib lit from the upper left
    p.path("M15,104 C27,112 25,128 15,139 C5,128 3,112 15,104 Z", fill=p.lin([(0, "#6DBA45"), (1, LEAF)], 0, 0, 1, 1),
           stroke=OUTLINE, sw=2)
    p.path("M15,107 L15,134", stroke=lighten(LEAF, 0.45), sw=1.5)


def light_string(p, frame):
    """A hanging string of bulbs; each frame lights the next bulbs down, so the light runs."""
    n = 12
    wire = f"M{p.w / 2},0 C{p.w / 2 - 14},{p.h * 0.3} {p.w / 2 + 14},{p.h * 0.6} {p.w / 2},{p.h - 10}"
    p.path(wire, stroke="#3A2A1A", sw=4)
    p.path(wire, stroke="#7A5A3A", sw=1.5, stroke_dasharray="5 6")
    cols = (MARIGOLD, ROSE, GOLD_LIGHT, "#7FD1C7", "#C7E58A", "#F6A5C9")
    for i in range(n):
        t = (i + 0.5) / n
        y = t * (p.h - 20)
        x = p.w / 2 + 10 * math.sin(t * math.pi * 2) * (1 if i % 2 else -1) * 0.3
        lit = (i - frame) % 6 in (0, 1, 3)
        bulb(p, x, y - 4, 11, cols[i % len(cols)], lit, angle=(-6 if i % 2 else 6))
    # a marigold where the string is tied and a tassel at its end
    marigold(p, p.w / 2, 8, 11, SAFFRON, sw=2)
    p.path(f"M{p.w / 2 - 6},{p.h - 14} L{p.w / 2},{p.h - 1} L{p.w / 2 + 6},{p.h - 14} Z", fill=GOLD, stroke=OUTLINE,
           sw=2)


family([(f"MSPostWedSeries{k}.png", 70, 560) for k in range(1, 7)], light_string)


@picture("MSPostWedKalash.png", 230, 270)
def home_kalash(p):
    # In front of the dancer's feet (she stands 30 higher, behind it): knee-high, so that it
    # hides only the hem of her skirt
    p.circle(115, 175, 95, fill=p.rad([(0, GLOW, 0.5), (1, GLOW, 0)]))
    kalash(p, 115, 258, 1.2)
    for x in (25, 205):
        diya(p, x, 262, 1.0)


@picture("MSPostWedPlay.png", 220, 220)
def play_button(p):
    p.circle(110, 106, 104, fill=p.rad([(0, GLOW, 0.6), (1, GLOW, 0)]))
    for k in range(12):
        a = 2 * math.pi * k / 12
        marigold(p, 110 + 88 * math.cos(a), 104 + 88 * math.sin(a), 15, MARIGOLD if k % 2 else SAFFRON)
    glossy_circle(p, 110, 104, 76, LEAF, sw=6)
    p.poly([(88, 66), (88, 142), (150, 104)], fill=WHITE, stroke=OUTLINE, sw=6)


@picture("MS_PrivacyPill.png", 210, 80)
def privacy_pill(p):
    # For parents: a quiet light pill in a corner; the words are the game's label on it
    p.rect(6, 16, p.w - 12, p.h - 24, r=26, fill="#000000", opacity=0.2)
    p.rect(4, 10, p.w - 8, p.h - 24, r=26, fill=CREAM, stroke=OUTLINE, sw=3, opacity=0.92)


@picture("MS_LanguagePanel.png", 440, 460)
def language_panel(p):
    # Behind the first-start language choice: its two buttons sit at 76 and 276 from the bottom
    p.rect(6, 14, p.w - 12, p.h - 16, r=30, fill="#000000", opacity=0.25)
    p.rect(4, 4, p.w - 8, p.h - 12, r=30, fill=p.lin([(0, "#FFFFFF"), (1, CREAM)]), stroke=OUTLINE, sw=5)
    p.rect(16, 16, p.w - 32, 96, r=20, fill=p.lin([(0, lighten(PEACOCK, 0.2)), (1, PEACOCK)]), stroke=OUTLINE, sw=3)
    p.text(p.w / 2, 56, "Choose language", 32, fill=WHITE, stroke=OUTLINE, sw=5, max_width=p.w - 60)
    p.text(p.w / 2, 98, "भाषा चुनें", 32, fill=WHITE, stroke=OUTLINE, sw=5, max_width=p.w - 60)
