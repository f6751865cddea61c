"""Reception prank game: side buttons, the timer dial and the two meters."""
from art import (GOLD, GOLD_LIGHT, LEAF, MAGENTA, MARIGOLD, OUTLINE, PEACOCK, ROSE, SAFFRON, VERMILION, WHITE,
                 glossy_circle, heart_d, lighten, picture)
from ui import icon_camera, icon_clock, icon_ladoo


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


def meter(p, icon):
    # progress_back sits at the centre; the fill is drawn over it at about (136, 36)
    p.rect(4, 10, p.w - 8, 58, r=29, fill="#000000", opacity=0.25)
    p.rect(4, 6, p.w - 8, 58, r=29, fill=p.lin([(0, CREAM_LIGHT), (1, "#F3D9A4")]), stroke=OUTLINE, sw=4)
    p.circle(36, 36, 32, fill=WHITE, stroke=OUTLINE, sw=4)
    if icon == "ladoo":
        icon_ladoo(p, 36, 38, 44)
    else:
        p.path(heart_d(36, 38, 16), fill=VERMILION, stroke=OUTLINE, sw=3)


CREAM_LIGHT = "#FFF8E6"

picture("Prgoress_laddoo.png", 272, 72)(lambda p: meter(p, "ladoo"))
picture("Prgoress_Heart.png", 272, 72)(lambda p: meter(p, "heart"))


@picture("progress_back.png", 170, 28)
def bar_back(p):
    p.rect(1, 1, 168, 26, r=13, fill="#5E2E14", stroke=OUTLINE, sw=2)


@picture("progress_fill.png", 164, 22)
def bar_fill(p):
    p.rect(0, 0, 164, 22, r=11, fill=p.lin([(0, "#9BE06A"), (1, LEAF)]))
    p.rect(8, 3, 148, 6, r=3, fill=WHITE, opacity=0.45)
