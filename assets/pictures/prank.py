"""Reception prank game: side buttons, the timer dial, the two meters, the warning, the photo flash,
the caught bubble and the game-over buttons."""
from art import (CREAM, DEEP_RED, GOLD, GOLD_LIGHT, LEAF, MAGENTA, MARIGOLD, OUTLINE, PEACOCK, ROSE, SAFFRON,
                 VERMILION, WHITE, glossy_circle, heart_d, picture, sparkle)
from ui import icon_book, icon_camera, icon_ladoo, icon_replay

CREAM_LIGHT = "#FFF8E6"


@picture("Prank_timer_btn.png", 96, 100)
def timer_btn(p):
    # The dial is drawn over it at (47, 50)
    glossy_circle(p, 47, 50, 44, PEACOCK)
    p.circle(47, 50, 35, fill="#0B3F48", stroke=OUTLINE, sw=3)


@picture("Prank_time_progress.png", 70, 70)
def timer_dial(p):
    p.circle(35, 35, 31, fill=p.lin([(0, "#FFE27A"), (1, SAFFRON)]))
    p.circle(35, 35, 31, stroke=WHITE, sw=3, opacity=0.6)
    p.path("M35,35 L35,12 M35,35 L50,42", stroke=OUTLINE, sw=4)


@picture("Prank_ladoo_btn.png", 100, 100)
def ladoo_btn(p):
    glossy_circle(p, 50, 47, 44, MARIGOLD)
    icon_ladoo(p, 50, 48, 62)


@picture("Prank_heart_btn.png", 100, 100)
def heart_btn(p):
    glossy_circle(p, 50, 47, 44, ROSE)
    p.path(heart_d(50, 50, 22), fill=VERMILION, stroke=OUTLINE, sw=4)
    p.ellipse(40, 40, 6, 4, fill=WHITE, opacity=0.6)


@picture("prank_camera_btn.png", 104, 100)
def camera_btn(p):
    glossy_circle(p, 52, 47, 44, MAGENTA)
    icon_camera(p, 52, 48, 56)


@picture("Prank_watching.png", 48, 48)
def watching(p):
    # On the heart and ladoo buttons while a tap would be caught: somebody's eyes are on them
    p.circle(24, 26, 21, fill="#000000", opacity=0.25)
    p.circle(24, 24, 21, fill=VERMILION, stroke=WHITE, sw=3)
    for x in (16, 32):
        p.ellipse(x, 24, 6.5, 8.5, fill=WHITE, stroke=OUTLINE, sw=2)
        p.circle(x + 1, 26, 3.5, fill=OUTLINE)


def meter(p, icon):
    # The bar (back and fill) lies under the meter and shows through its window: back 170 x 28
    # centred at (136, 36), fill 164 x 22 from x 54
    window = "M51,36 A14,14 0 0 1 65,22 H207 A14,14 0 0 1 221,36 A14,14 0 0 1 207,50 H65 A14,14 0 0 1 51,36 Z"
    pill = "M33,6 H239 A29,29 0 0 1 239,64 H33 A29,29 0 0 1 33,6 Z"
    p.path(pill, fill="#000000", opacity=0.25, transform="translate(0,4)")
    p.path(pill + " " + window, fill=p.lin([(0, CREAM_LIGHT), (1, "#F3D9A4")]), fill_rule="evenodd", stroke=OUTLINE,
           sw=4)
    p.path(window, stroke=OUTLINE, sw=3)
    p.circle(36, 36, 32, fill=WHITE, stroke=OUTLINE, sw=4)
    if icon == "ladoo":
        icon_ladoo(p, 36, 38, 44)
    else:
        p.path(heart_d(36, 38, 16), fill=VERMILION, stroke=OUTLINE, sw=3)
    # a star at the full end
    p.circle(244, 36, 14, fill=GOLD_LIGHT, stroke=OUTLINE, sw=2.5)
    p.path("M244,27 L246.6,33 L253,33.4 L248,37.5 L249.6,44 L244,40.4 L238.4,44 L240,37.5 L235,33.4 L241.4,33 Z",
           fill=WHITE, stroke=OUTLINE, sw=1.5)


picture("Prgoress_laddoo.png", 272, 72)(lambda p: meter(p, "ladoo"))
picture("Prgoress_Heart.png", 272, 72)(lambda p: meter(p, "heart"))


@picture("progress_back.png", 170, 28)
def bar_back(p):
    p.rect(1, 1, 168, 26, r=13, fill="#5E2E14", stroke=OUTLINE, sw=2)


@picture("progress_fill.png", 164, 22)
def bar_fill(p):
    p.rect(0, 0, 164, 22, r=11, fill=p.lin([(0, "#9BE06A"), (1, LEAF)]))
    p.rect(8, 3, 148, 6, r=3, fill=WHITE, opacity=0.45)


@picture("Prank_info.png", 96, 96)
def prank_info(p):
    glossy_circle(p, 48, 44, 42, PEACOCK)
    p.text(48, 62, "i", 52)


# --- somebody is coming -----------------------------------------------------------------------

@picture("ExclametrySign.png", 128, 148)
def exclamation(p):
    # Large and bright: a four-year-old must not miss it at the edge of the screen
    tri = "M64,10 C72,10 76,14 80,21 L122,114 C126,125 120,136 108,136 L20,136 C8,136 2,125 6,114 L48,21 C52,14 56,10 64,10 Z"
    p.path(tri, fill="#000000", opacity=0.25, transform="translate(0,8)")
    p.path(tri, fill=p.lin([(0, "#FFE066"), (1, SAFFRON)]), stroke=OUTLINE, sw=6)
    p.path(tri, stroke=WHITE, sw=3, opacity=0.7, transform="translate(64,78) scale(0.86) translate(-64,-78)")
    p.rect(55, 42, 18, 54, r=9, fill=OUTLINE)
    p.circle(64, 115, 10, fill=OUTLINE)


@picture("Prank_warning_band.png", 220, 768)
def warning_band(p):
    # A glow along the left edge, where the relatives come in, with arrows pointing into the hall
    p.rect(0, 0, 220, 768, fill=p.lin([(0, VERMILION, 0.85), (0.55, SAFFRON, 0.45), (1, MARIGOLD, 0)], 0, 0, 1, 0))
    for y in range(96, 768, 150):
        for k, x in enumerate((28, 78)):
            p.path(f"M{x},{y - 30} L{x + 34},{y} L{x},{y + 30}", stroke=WHITE, sw=14, opacity=0.9 - 0.3 * k)


# --- the photo and the caught moment ----------------------------------------------------------

@picture("Prank_flash.png", 1024, 768)
def flash(p):
    p.rect(0, 0, 1024, 768, fill=p.rad([(0, WHITE, 1), (0.7, WHITE, 0.95), (1, "#FFF6D8", 0.85)]))


def oops(p, word):
    # A soft speech bubble, a little sheepish, not a shock
    bubble = "M40,12 H260 A30,30 0 0 1 290,42 V106 A30,30 0 0 1 260,136 H170 L142,166 L138,136 H40 A30,30 0 0 1 10,106 V42 A30,30 0 0 1 40,12 Z"
    p.path(bubble, fill="#000000", opacity=0.2, transform="translate(0,6)")
    p.path(bubble, fill=CREAM, stroke=OUTLINE, sw=5)
    p.text(150, 96, word, 58, fill=MAGENTA, stroke=WHITE, sw=6, max_width=240)
    sparkle(p, 36, 34, 10, GOLD)
    sparkle(p, 266, 118, 8, GOLD)


picture("Prank_oops.png", 300, 176)(lambda p: oops(p, "Oops!"))
picture("Hindi_Prank_oops.png", 300, 176)(lambda p: oops(p, "अरे!"))


# --- the game-over popup's buttons ------------------------------------------------------------

@picture("GameOver_Level.png", 110, 110)
def gameover_level(p):
    glossy_circle(p, 55, 51, 50, PEACOCK)
    icon_book(p, 55, 51, 58)


@picture("GameOver_Replay.png", 110, 110)
def gameover_replay(p):
    glossy_circle(p, 55, 51, 50, LEAF)
    icon_replay(p, 55, 52, 62)
