"""The level book: cloth-bound covers with gold corners, illustrated pages, level entries.

Sheets hinge on their left edge. Back faces are seen after a half turn, which mirrors them, so
pictures used only as backs are drawn mirrored here and read correctly in the book.
"""
from art import (CREAM, DEEP_RED, GLOW, GOLD, GOLD_LIGHT, GOLD_SHADE, LEAF, MAGENTA, MARIGOLD, OUTLINE,
                 PEACOCK, ROSE, SAFFRON, SAND, VERMILION, WHITE, EVENING, DUSK, diya, garland_swag,
                 glossy_pill, heart_d, kalash, leaf, lighten, marigold, person_head, picture, rangoli, rose,
                 rounded_star, sparkle, text_width, SKIN)

from promo import PROMO, out_badge, promo_border

PW, PH = 430, 560


def mirrored(fn):
    def draw(p):
        p.open(transform=f"translate({p.w},0) scale(-1,1)")
        fn(p)
        p.close()
    return draw


def cloth(p, col=DEEP_RED):
    """Cloth-bound board: woven texture, embossed frame and gold corner pieces."""
    p.rect(0, 0, p.w, p.h, r=14, fill=p.lin([(0, lighten(col, 0.15)), (1, lighten(col, -0.25))], 0, 0, 1, 1),
           stroke=OUTLINE, sw=5)
    for y in range(8, p.h, 8):
        p.path(f"M6,{y} L{p.w - 6},{y}", stroke=WHITE, sw=1, opacity=0.06)
    for x in range(8, p.w, 8):
        p.path(f"M{x},6 L{x},{p.h - 6}", stroke="#000000", sw=1, opacity=0.06)
    p.rect(26, 26, p.w - 52, p.h - 52, r=10, stroke=GOLD, sw=4)
    p.rect(36, 36, p.w - 72, p.h - 72, r=8, stroke=GOLD_LIGHT, sw=1.5, stroke_dasharray="3 6")
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        x = p.w if sx else 0
        y = p.h if sy else 0
        dx = -1 if sx else 1
        dy = -1 if sy else 1
        p.path(f"M{x},{y + dy * 70} L{x},{y} L{x + dx * 70},{y} Q{x + dx * 40},{y + dy * 16} {x + dx * 30},{y + dy * 30} "
               f"Q{x + dx * 16},{y + dy * 40} {x},{y + dy * 70} Z",
               fill=p.lin([(0, GOLD_LIGHT), (1, GOLD_SHADE)], 0, 0, 1, 1), stroke=OUTLINE, sw=3)
        p.circle(x + dx * 20, y + dy * 20, 5, fill=WHITE, opacity=0.6)


def paper(p, spine_left=True):
    """A cream page with shading towards the spine and a printed border."""
    p.rect(0, 0, p.w, p.h, fill=p.lin([(0, "#FFF9EA"), (1, "#F6E6C2")]), stroke="#C8A878", sw=2)
    if spine_left:
        p.rect(0, 0, 40, p.h, fill=p.lin([(0, "#000000", 0.25), (1, "#000000", 0)], 0, 0, 1, 0))
    else:
        p.rect(p.w - 40, 0, 40, p.h, fill=p.lin([(0, "#000000", 0), (1, "#000000", 0.25)], 0, 0, 1, 0))
    p.rect(22, 22, p.w - 44, p.h - 44, r=12, stroke=SAFFRON, sw=3)
    p.rect(30, 30, p.w - 60, p.h - 60, r=9, stroke=GOLD, sw=1.5, stroke_dasharray="2 6")
    for x, y in ((30, 30), (p.w - 30, 30), (30, p.h - 30), (p.w - 30, p.h - 30)):
        marigold(p, x, y, 11, MARIGOLD)


@picture("Level_cover.png", PW, PH)
def cover(p):
    # The couple's names are written at y 109-170 from the bottom: a light cartouche sits there
    cloth(p)
    p.text(PW / 2, 110, "Zorvelle", 58, fill=GOLD_LIGHT, stroke=OUTLINE, sw=8)
    p.circle(PW / 2, 250, 92, fill=p.rad([(0, "#FFF2C8"), (1, GOLD)]), stroke=OUTLINE, sw=4)
    p.circle(PW / 2, 250, 80, stroke=VERMILION, sw=3, stroke_dasharray="5 7")
    kalash(p, PW / 2, 300, 0.95)
    p.rect(86, PH - 200, PW - 172, 118, r=40, fill=p.lin([(0, "#FFF8E6"), (1, "#F7DDB0")]), stroke=GOLD, sw=5)
    # The middle word ("Weds") is white: a small red ribbon behind it at (223, 139) keeps it readable
    p.rect(223 - 46, PH - 139 - 15, 92, 30, r=15, fill=p.lin([(0, VERMILION), (1, DEEP_RED)]), stroke=OUTLINE, sw=2)
    p.path(heart_d(PW / 2 - 110, PH - 141, 10), fill=ROSE, stroke=OUTLINE, sw=2)
    p.path(heart_d(PW / 2 + 110, PH - 141, 10), fill=ROSE, stroke=OUTLINE, sw=2)
    garland_swag(p, 60, PW - 60, PH - 60, 20, r=8)


@picture("BookClose.png", 900, 580)
def book_closed(p):
    # The book block under a closed book. Its centre sits near the spine, so only the right half
    # is drawn: there it lies under the cover (x 437-867, y 10-570) and shows its page edges and
    # the back board past the cover. The scene mirrors it when the book closes on its back.
    x0, y0, w, h = 437, 10, 430, 560
    p.rect(x0 + 10, y0 + 12, w + 14, h + 4, r=14, fill="#000000", opacity=0.28)
    p.rect(x0 + 4, y0 + 4, w + 12, h + 6, r=14, fill=p.lin([(0, lighten(DEEP_RED, -0.1)), (1, lighten(DEEP_RED, -0.35))],
                                                       0, 0, 1, 1), stroke=OUTLINE, sw=4)
    p.rect(x0, y0 + 2, w + 4, h + 1, r=10, fill="#F6E6C2", stroke="#C8A878", sw=2)
    for k in range(1, 6):
        p.path(f"M{x0 + w + 4 - k * 2},{y0 + 14} L{x0 + w + 4 - k * 2},{y0 + h - 10}", stroke="#C8A878", sw=1)
        p.path(f"M{x0 + 14},{y0 + h + 3 - k * 2} L{x0 + w - 10},{y0 + h + 3 - k * 2}", stroke="#C8A878", sw=1)


@picture("BookBottomCentreline.png", 60, 600)
def spine_shadow(p):
    p.rect(0, 0, 60, 600, fill=p.lin([(0, "#000000", 0), (0.5, "#000000", 0.45), (1, "#000000", 0)], 0, 0, 1, 0))


@mirrored
def _inside_cover(p):
    p.rect(0, 0, p.w, p.h, r=12, fill=DEEP_RED, stroke=OUTLINE, sw=4)
    p.rect(18, 18, p.w - 36, p.h - 36, r=6, fill=p.lin([(0, "#F9E0B0"), (1, "#F2C98A")]))
    for i in range(6):
        for j in range(8):
            x, y = 50 + i * 66 + (j % 2) * 33, 50 + j * 66
            if x < p.w - 30:
                p.circle(x, y, 14, stroke=SAFFRON, sw=2.5)
                p.circle(x, y, 5, fill=MAGENTA, opacity=0.6)


picture("Level_BackCoverFlip.png", PW, PH)(_inside_cover)


@picture("Level_BackCover.png", PW, PH)
def inside_back_cover(p):
    p.rect(0, 0, p.w, p.h, r=12, fill=DEEP_RED, stroke=OUTLINE, sw=4)
    p.rect(18, 18, p.w - 36, p.h - 36, r=6, fill=p.lin([(0, "#F9E0B0"), (1, "#F2C98A")]))
    for i in range(6):
        for j in range(8):
            x, y = 50 + i * 66 + (j % 2) * 33, 50 + j * 66
            if x < p.w - 30:
                p.circle(x, y, 14, stroke=SAFFRON, sw=2.5)
                p.circle(x, y, 5, fill=PEACOCK, opacity=0.6)


@mirrored
def _back_outside(p):
    cloth(p)
    p.circle(PW / 2, PH / 2, 70, fill=p.rad([(0, "#FFF2C8"), (1, GOLD)]), stroke=OUTLINE, sw=4)
    marigold(p, PW / 2, PH / 2, 40, MARIGOLD)


picture("Level_BackCoverLast.png", PW, PH)(_back_outside)


@picture("Level_FristPage.png", PW, PH)
def first_page(p):
    paper(p)
    p.text(PW / 2, 110, "Zorvelle", 56, fill=VERMILION, stroke=WHITE, sw=8)
    p.text(PW / 2, 150, "Four happy rituals", 24, fill=DEEP_RED, stroke=WHITE, sw=4)
    # a little wedding scene: the pair under a garland
    p.path("M95,430 L95,250 Q95,190 215,180 Q335,190 335,250 L335,430", stroke=GOLD, sw=10)
    garland_swag(p, 100, 330, 200, 40, r=10)
    _couple(p, 215, 420, 1.0)
    rangoli(p, PW / 2, 470, 70, squash=0.3)


def _couple(p, cx, base, s):
    """Bride and groom standing together, small, for book pages."""
    for dx, female in ((-40, True), (40, False)):
        x = cx + dx * s
        body = VERMILION if female else CREAM
        p.path(f"M{x - 34 * s},{base} Q{x - 30 * s},{base - 90 * s} {x},{base - 100 * s} Q{x + 30 * s},{base - 90 * s} {x + 34 * s},{base} Z",
               fill=body, stroke=OUTLINE, sw=3)
        p.path(f"M{x - 30 * s},{base - 10 * s} Q{x},{base - 2 * s} {x + 30 * s},{base - 10 * s}", stroke=GOLD, sw=4 * s)
        person_head(p, x, base - 122 * s, 24 * s, SKIN[1] if female else SKIN[2], female=female, bindi=female)
        if female:
            p.path(f"M{x - 28 * s},{base - 118 * s} Q{x - 26 * s},{base - 158 * s} {x},{base - 156 * s} "
                   f"Q{x + 26 * s},{base - 158 * s} {x + 28 * s},{base - 118 * s}", stroke=DEEP_RED, sw=8 * s)
        else:
            p.path(f"M{x - 24 * s},{base - 134 * s} Q{x},{base - 170 * s} {x + 24 * s},{base - 134 * s} Z",
                   fill=DEEP_RED, stroke=OUTLINE, sw=3)
            p.circle(x + 4 * s, base - 146 * s, 4 * s, fill=GOLD_LIGHT)


@picture("PA_Desert_left1.png", PW, PH)
def level_page(p):
    # Used as both a front and a back: symmetric, no words; entries sit at y 333 and 168 from the bottom
    p.rect(0, 0, p.w, p.h, fill=p.lin([(0, "#FFF9EA"), (1, "#F6E6C2")]), stroke="#C8A878", sw=2)
    p.rect(22, 22, p.w - 44, p.h - 44, r=12, stroke=SAFFRON, sw=3)
    garland_swag(p, 40, PW - 40, 40, 36, r=10)
    for x, y in ((30, PH - 30), (PW - 30, PH - 30)):
        marigold(p, x, y, 11, MARIGOLD)
    for y in (140, 470):
        for k in range(7):
            p.circle(PW / 2 - 90 + k * 30, y + 128 if y == 140 else y + 50, 3, fill=GOLD)


@mirrored
def _extra(p):
    # seen as a left page: its spine edge is on the right
    paper(p, spine_left=False)
    rangoli(p, PW / 2, PH / 2 - 20, 120)
    for x in (110, 320):
        diya(p, x, 470, 1.6)
    garland_swag(p, 50, PW - 50, 60, 40, r=11)


picture("Level_extraPage.png", PW, PH)(_extra)


def other_game_page(p, which, hindi):
    """A page about another game of the maker; its link button sits at (250, 180) from the bottom."""
    paper(p, spine_left=which != 0)  # the first one is a left page
    titles = [("Mehndi Party", "मेहंदी पार्टी"), ("Wedding Dress Up", "शादी की सजावट")]
    sub = ("Another fun game!", "एक और मज़ेदार खेल!")
    # A "More games" tab over the page: an advertisement, not a level
    promo_border(p, 26, 26, PW - 52, PH - 52, 22, sw=10)
    p.rect(PW / 2 - 100, 14, 200, 46, r=16, fill=PROMO, stroke=OUTLINE, sw=4)
    p.text(PW / 2, 46, "और गेम" if hindi else "More games", 26, fill=WHITE, stroke=OUTLINE, sw=5, max_width=180)
    p.text(PW / 2, 96, sub[hindi], 26, fill=DEEP_RED, stroke=WHITE, sw=4)
    p.text(PW / 2, 150, titles[which][hindi], 46, fill=MAGENTA if which == 0 else PEACOCK, stroke=WHITE, sw=8,
           max_width=340)
    p.circle(PW / 2, 270, 92, fill=p.rad([(0, "#FFF2C8"), (1, SAND)]), stroke=GOLD, sw=5)
    if which == 0:
        # a hand with mehndi
        p.path("M175,340 L175,250 Q175,236 188,236 Q200,236 200,250 L200,220 Q200,206 213,206 Q226,206 226,220 L226,214 "
               "Q226,200 239,200 Q252,200 252,214 L252,232 Q252,220 264,220 Q276,220 276,234 L276,300 Q276,340 240,350 Z",
               fill=SKIN[1], stroke=OUTLINE, sw=4)
        for k in range(5):
            p.circle(226, 280 - k * 14, 6 - k * 0.6, stroke="#8A3B12", sw=2.5)
        p.path("M190,300 Q226,320 262,300", stroke="#8A3B12", sw=3)
    else:
        p.path("M180,350 Q190,250 215,230 Q240,250 250,350 Z", fill=VERMILION, stroke=OUTLINE, sw=4)
        p.path("M186,334 Q215,344 244,334", stroke=GOLD, sw=5)
        person_head(p, 215, 206, 28, SKIN[0], female=True, bindi=True)
        for x, y in ((130, 210), (300, 220), (150, 330), (290, 330)):
            sparkle(p, x, y, 14, GOLD)


picture("OtherGame1.png", PW, PH)(mirrored(lambda p: other_game_page(p, 0, False)))
picture("Hindi_OtherGame1.png", PW, PH)(mirrored(lambda p: other_game_page(p, 0, True)))
picture("OtherGame2.png", PW, PH)(lambda p: other_game_page(p, 1, False))
picture("Hindi_OtherGame2.png", PW, PH)(lambda p: other_game_page(p, 1, True))


# --- entries: four level cards and two link buttons, each with an optional caption -------------

LEVELS = {
    "L_2_1": (1, "Vidaai", "विदाई"),
    "L_2_2": (2, "Griha Lakshmi", "गृह लक्ष्मी"),
    "R_1_1": (3, "Fishing the ring", "अंगूठी ढूंढो"),
    "R_1_2": (4, "Reception", "रिसेप्शन"),
}


def level_card(p, key):
    number = LEVELS[key][0]
    cols = {1: DUSK, 2: SAFFRON, 3: PEACOCK, 4: MAGENTA}
    col = cols[number]
    p.rect(6, 10, p.w - 12, p.h - 14, r=26, fill="#000000", opacity=0.25)
    p.rect(4, 4, p.w - 8, p.h - 14, r=26, fill=p.lin([(0, "#FFF8E6"), (1, "#F7DDB0")]), stroke=OUTLINE, sw=4)
    p.rect(12, 12, p.w - 24, p.h - 30, r=20, stroke=col, sw=3)
    cx, cy = 76, 70
    p.circle(cx, cy, 56, fill=p.lin([(0, lighten(col, 0.35)), (1, col)]), stroke=OUTLINE, sw=4)
    p.open(clip=p.clip(f'<circle cx="{cx}" cy="{cy}" r="54"/>'))
    if number == 1:
        p.rect(20, 90, 112, 40, fill="#C9935E")
        diya(p, 50, 104, 0.8)
        p.path("M62,128 L62,70 Q62,44 90,42 Q118,44 118,70 L118,128", fill="#5C2C16", stroke=OUTLINE, sw=3)
        for k in range(5):
            marigold(p, 66 + k * 12, 48, 6, MARIGOLD)
        p.path(heart_d(50, 60, 10), fill=ROSE, stroke=OUTLINE, sw=2)
    elif number == 2:
        p.rect(20, 96, 112, 40, fill="#E8D2AC")
        kalash(p, cx, 108, 0.5, rice=True, coconut=False)
        for k in range(6):
            p.ellipse(100 + k * 4, 112 + (k % 2) * 4, 3, 1.6, fill=CREAM, stroke=OUTLINE, sw=0.6)
    elif number == 3:
        p.ellipse(cx, cy + 6, 46, 34, fill=GOLD, stroke=OUTLINE, sw=3)
        p.ellipse(cx, cy + 2, 38, 26, fill="#FFFDF6")
        rose(p, cx - 14, cy, 6)
        rose(p, cx + 18, cy + 8, 5)
        p.circle(cx + 6, cy - 6, 8, stroke=GOLD_LIGHT, sw=4)
    else:
        p.rect(20, 94, 112, 40, fill=DEEP_RED)
        p.path("M34,96 Q34,60 76,58 Q118,60 118,96 Z", fill=VERMILION, stroke=OUTLINE, sw=3)
        for k in range(4):
            marigold(p, 44 + k * 22, 60 + abs(k - 1.5) * 4, 7, MARIGOLD)
        rounded_star(p, 76, 40, 10, GOLD_LIGHT, sw=2)
    p.close()
    p.circle(126, 28, 20, fill=VERMILION, stroke=OUTLINE, sw=3)
    p.text(126, 37, str(number), 26)


def caption_size(hindi, width=200, largest=34):
    """One size for all four captions of a language: the largest at which the longest fits."""
    longest = max(text_width(v[2 if hindi else 1], 100) for v in LEVELS.values())
    return min(largest, int(100 * width / longest))


def level_caption(p, key, hindi):
    text = LEVELS[key][2 if hindi else 1]
    p.text(232, 84, text, caption_size(hindi), fill=DEEP_RED, stroke=WHITE, sw=6)


@picture("Level_Padlock.png", 76, 88)
def level_padlock(p):
    # The badge of a locked level, on the card's picture
    p.circle(38, 50, 34, fill=WHITE, stroke=OUTLINE, sw=4, opacity=0.95)
    p.path("M24,46 L24,32 A14,14 0 0 1 52,32 L52,46", stroke=OUTLINE, sw=11)
    p.path("M24,46 L24,32 A14,14 0 0 1 52,32 L52,46", stroke="#D9DDE3", sw=6)
    p.rect(16, 42, 44, 34, r=8, fill=p.lin([(0, GOLD_LIGHT), (1, GOLD)]), stroke=OUTLINE, sw=3.5)
    p.circle(38, 55, 5, fill=OUTLINE)
    p.rect(36, 56, 4, 12, r=2, fill=OUTLINE)


for _key in LEVELS:
    for _hindi in (False, True):
        _stem = ("Hindi_" if _hindi else "") + f"P3LVLLevel_{_key}"
        picture(_stem + ".png", 360, 150)(lambda p, k=_key: level_card(p, k))
        picture(_stem + "_text.png", 360, 150)(lambda p, k=_key, h=_hindi: level_caption(p, k, h))


def link_button(p):
    # The promotion look, not the game's green play button: striped border and the way-out badge
    glossy_pill(p, 8, 8, p.w - 16, p.h - 16, PROMO, r=30)
    promo_border(p, 8, 8, p.w - 16, p.h - 24, 30, sw=9)
    out_badge(p, 52, 50, 24)


def link_caption(p, hindi):
    # Right of the way-out badge, clear of the striped border
    p.text(164, 66, "अभी खेलें" if hindi else "Play Now", 34, max_width=150)


for _stem in ("L_3_1", "R_2_1"):
    for _hindi in (False, True):
        _name = ("Hindi_" if _hindi else "") + f"P3LVLLevel_{_stem}"
        picture(_name + ".png", 260, 110)(link_button)
        picture(_name + "_text.png", 260, 110)(lambda p, h=_hindi: link_caption(p, h))
