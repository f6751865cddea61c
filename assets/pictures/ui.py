"""Buttons, icons, hint hands and other small controls shared by the screens."""
import math

from art import (CREAM, DEEP_RED, GLOW, GOLD, GOLD_LIGHT, GOLD_SHADE, LEAF, MAGENTA, MARIGOLD, OUTLINE,
                 PEACOCK, SAFFRON, SAND, VERMILION, WHITE, EVENING, DUSK, ROSE, family, glossy_circle,
                 glossy_pill, glove_hand, heart_d, lighten, marigold, picture, rounded_star, sparkle,
                 word_button, ornate_panel, kalash, diya)


# --- icons drawn on button faces (centred at cx, cy, size s) ---------------------------------

def icon_arrow(p, cx, cy, s, direction=1, col=WHITE):
    d = direction
    pts = [(cx - d * s * 0.55, cy - s * 0.22), (cx + d * s * 0.05, cy - s * 0.22), (cx + d * s * 0.05, cy - s * 0.55),
           (cx + d * s * 0.6, cy), (cx + d * s * 0.05, cy + s * 0.55), (cx + d * s * 0.05, cy + s * 0.22),
           (cx - d * s * 0.55, cy + s * 0.22)]
    p.poly(pts, fill=col, stroke=OUTLINE, sw=max(3, s * 0.09))


def icon_home(p, cx, cy, s):
    p.poly([(cx, cy - s * 0.55), (cx + s * 0.6, cy), (cx + s * 0.42, cy), (cx + s * 0.42, cy + s * 0.5),
            (cx - s * 0.42, cy + s * 0.5), (cx - s * 0.42, cy), (cx - s * 0.6, cy)], fill=WHITE, stroke=OUTLINE,
           sw=max(3, s * 0.08))
    p.rect(cx - s * 0.12, cy + s * 0.12, s * 0.24, s * 0.38, r=s * 0.06, fill=SAFFRON, stroke=OUTLINE, sw=2.5)


def icon_book(p, cx, cy, s):
    p.path(f"M{cx},{cy - s * 0.3} C{cx - s * 0.2},{cy - s * 0.45} {cx - s * 0.45},{cy - s * 0.45} {cx - s * 0.6},{cy - s * 0.38} "
           f"L{cx - s * 0.6},{cy + s * 0.42} C{cx - s * 0.45},{cy + s * 0.35} {cx - s * 0.2},{cy + s * 0.35} {cx},{cy + s * 0.5} "
           f"C{cx + s * 0.2},{cy + s * 0.35} {cx + s * 0.45},{cy + s * 0.35} {cx + s * 0.6},{cy + s * 0.42} "
           f"L{cx + s * 0.6},{cy - s * 0.38} C{cx + s * 0.45},{cy - s * 0.45} {cx + s * 0.2},{cy - s * 0.45} {cx},{cy - s * 0.3} Z",
           fill=WHITE, stroke=OUTLINE, sw=max(3, s * 0.08))
    p.path(f"M{cx},{cy - s * 0.3} L{cx},{cy + s * 0.5}", stroke=OUTLINE, sw=3)
    for k in range(3):
        yy = cy - s * 0.15 + k * s * 0.18
        p.path(f"M{cx - s * 0.45},{yy} L{cx - s * 0.15},{yy + s * 0.03} M{cx + s * 0.15},{yy + s * 0.03} L{cx + s * 0.45},{yy}",
               stroke=SAND, sw=3)


def icon_replay(p, cx, cy, s):
    r = s * 0.42
    a0, a1 = math.radians(-60), math.radians(220)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    p.path(f"M{x0:.1f},{y0:.1f} A{r:.1f},{r:.1f} 0 1 1 {x1:.1f},{y1:.1f}", stroke=OUTLINE, sw=s * 0.26)
    p.path(f"M{x0:.1f},{y0:.1f} A{r:.1f},{r:.1f} 0 1 1 {x1:.1f},{y1:.1f}", stroke=WHITE, sw=s * 0.14)
    p.poly([(x0 - s * 0.2, y0 - s * 0.12), (x0 + s * 0.22, y0 - s * 0.2), (x0 + s * 0.06, y0 + s * 0.2)], fill=WHITE,
           stroke=OUTLINE, sw=3)


def icon_note(p, cx, cy, s, col=WHITE):
    p.path(f"M{cx - s * 0.2},{cy + s * 0.3} L{cx - s * 0.2},{cy - s * 0.42} L{cx + s * 0.4},{cy - s * 0.52} L{cx + s * 0.4},{cy + s * 0.2}",
           stroke=OUTLINE, sw=s * 0.2)
    p.path(f"M{cx - s * 0.2},{cy + s * 0.3} L{cx - s * 0.2},{cy - s * 0.42} L{cx + s * 0.4},{cy - s * 0.52} L{cx + s * 0.4},{cy + s * 0.2}",
           stroke=col, sw=s * 0.1)
    for x, y in ((cx - s * 0.33, cy + s * 0.32), (cx + s * 0.27, cy + s * 0.22)):
        p.ellipse(x, y, s * 0.17, s * 0.13, fill=col, stroke=OUTLINE, sw=3, transform=f"rotate(-20 {x:.1f} {y:.1f})")


def icon_voice(p, cx, cy, s, col=WHITE):
    p.poly([(cx - s * 0.5, cy - s * 0.16), (cx - s * 0.25, cy - s * 0.16), (cx + s * 0.05, cy - s * 0.45),
            (cx + s * 0.05, cy + s * 0.45), (cx - s * 0.25, cy + s * 0.16), (cx - s * 0.5, cy + s * 0.16)], fill=col,
           stroke=OUTLINE, sw=3.5)
    for k, r in enumerate((0.25, 0.45)):
        p.path(f"M{cx + s * 0.15},{cy - s * r} A{s * r},{s * r} 0 0 1 {cx + s * 0.15},{cy + s * r}", stroke=OUTLINE,
               sw=s * 0.14)
        p.path(f"M{cx + s * 0.15},{cy - s * r} A{s * r},{s * r} 0 0 1 {cx + s * 0.15},{cy + s * r}", stroke=col,
               sw=s * 0.07)


def icon_cross(p, cx, cy, s, col=WHITE, sw_out=None):
    d = f"M{cx - s * 0.3},{cy - s * 0.3} L{cx + s * 0.3},{cy + s * 0.3} M{cx + s * 0.3},{cy - s * 0.3} L{cx - s * 0.3},{cy + s * 0.3}"
    p.path(d, stroke=OUTLINE, sw=sw_out or s * 0.3)
    p.path(d, stroke=col, sw=(sw_out or s * 0.3) * 0.55)


def icon_tick(p, cx, cy, s, col=WHITE):
    d = f"M{cx - s * 0.38},{cy} L{cx - s * 0.1},{cy + s * 0.3} L{cx + s * 0.42},{cy - s * 0.32}"
    p.path(d, stroke=OUTLINE, sw=s * 0.3)
    p.path(d, stroke=col, sw=s * 0.16)


def icon_gear(p, cx, cy, s, col=WHITE):
    pts = []
    for i in range(32):
        a = 2 * math.pi * i / 32
        r = s * (0.5 if (i // 2) % 2 == 0 else 0.38)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    p.poly(pts, fill=col, stroke=OUTLINE, sw=3.5)
    p.circle(cx, cy, s * 0.16, fill=SAFFRON, stroke=OUTLINE, sw=3)


def icon_video(p, cx, cy, s):
    p.rect(cx - s * 0.5, cy - s * 0.32, s * 0.7, s * 0.64, r=s * 0.12, fill=WHITE, stroke=OUTLINE, sw=3.5)
    p.poly([(cx + s * 0.22, cy - s * 0.05), (cx + s * 0.55, cy - s * 0.3), (cx + s * 0.55, cy + s * 0.3),
            (cx + s * 0.22, cy + s * 0.05)], fill=WHITE, stroke=OUTLINE, sw=3.5)
    p.poly([(cx - s * 0.25, cy - s * 0.16), (cx - s * 0.25, cy + s * 0.16), (cx + s * 0.02, cy)], fill=VERMILION)


def icon_camera(p, cx, cy, s):
    p.rect(cx - s * 0.55, cy - s * 0.3, s * 1.1, s * 0.72, r=s * 0.14, fill="#3A3A46", stroke=OUTLINE, sw=4)
    p.rect(cx - s * 0.22, cy - s * 0.44, s * 0.44, s * 0.18, r=s * 0.06, fill="#3A3A46", stroke=OUTLINE, sw=3)
    p.circle(cx, cy + s * 0.06, s * 0.27, fill="#1D2A3A", stroke=WHITE, sw=4)
    p.circle(cx, cy + s * 0.06, s * 0.14, fill=PEACOCK)
    p.circle(cx - s * 0.06, cy, s * 0.06, fill=WHITE)
    p.circle(cx + s * 0.4, cy - s * 0.17, s * 0.06, fill=MARIGOLD)


def icon_ladoo(p, cx, cy, s):
    for dx, dy in ((-0.28, 0.12), (0.28, 0.12), (0, -0.16)):
        x, y = cx + dx * s, cy + dy * s
        p.circle(x, y, s * 0.26, fill=p.rad([(0, "#FFD56B"), (1, "#E0891C")], 0.35, 0.3), stroke=OUTLINE, sw=3)
        for k in range(5):
            a = k * 1.3
            p.circle(x + s * 0.12 * math.cos(a), y + s * 0.12 * math.sin(a), s * 0.025, fill="#B4641A")
    p.ellipse(cx, cy + s * 0.42, s * 0.6, s * 0.1, fill=LEAF, stroke=OUTLINE, sw=2.5)


def icon_clock(p, cx, cy, s):
    p.circle(cx, cy, s * 0.48, fill=WHITE, stroke=OUTLINE, sw=4)
    for k in range(12):
        a = 2 * math.pi * k / 12
        p.circle(cx + s * 0.37 * math.cos(a), cy + s * 0.37 * math.sin(a), s * 0.03, fill=OUTLINE)
    p.path(f"M{cx},{cy} L{cx},{cy - s * 0.3} M{cx},{cy} L{cx + s * 0.2},{cy + s * 0.08}", stroke=OUTLINE, sw=4)


# --- word and arrow buttons -------------------------------------------------------------------

# The way-on buttons carry no words: a child who reads neither English nor Hindi still knows a
# big tick (done, OK) and an arrow (next, back) at a glance.

# 132 wide, so that at the activities' places it clears the overlay's level button beside it.
@picture("Done.png", 132, 100)
def done(p):
    glossy_pill(p, 4, 4, p.w - 8, p.h - 8, LEAF)
    icon_tick(p, p.w / 2, 44, 66)


@picture("IS_OK.png", 200, 104)
def is_ok(p):
    glossy_pill(p, 4, 4, p.w - 8, p.h - 8, LEAF)
    icon_tick(p, p.w / 2, 46, 72)


def arrow_button(p, direction):
    glossy_pill(p, 4, 4, p.w - 8, p.h - 8, SAFFRON)
    # the arrow's shape reaches 0.6 ahead and 0.55 behind its centre: shift it to sit mid-pill
    icon_arrow(p, p.w / 2 - direction * 2, (p.h - 8) / 2 + 1, 62, direction)


picture("Next.png", 170, 100)(lambda p: arrow_button(p, 1))
picture("Previous.png", 170, 100)(lambda p: arrow_button(p, -1))


@picture("Home.png", 104, 104)
def home(p):
    glossy_circle(p, 52, 48, 46, SAFFRON)
    icon_home(p, 52, 46, 52)


@picture("Level.png", 104, 104)
def level(p):
    glossy_circle(p, 52, 48, 46, PEACOCK)
    icon_book(p, 52, 48, 56)


def icon_play_screen(p, cx, cy, s):
    """A video screen with a play sign: what a rewarded video looks like to a child."""
    p.rect(cx - s * 0.6, cy - s * 0.42, s * 1.2, s * 0.84, r=s * 0.16, fill=WHITE, stroke=OUTLINE, sw=3.5)
    p.poly([(cx - s * 0.16, cy - s * 0.24), (cx - s * 0.16, cy + s * 0.24), (cx + s * 0.26, cy)], fill=VERMILION,
           stroke=OUTLINE, sw=2.5)


def icon_skip(p, cx, cy, s, col=WHITE):
    """Skip forward: two arrowheads against a bar."""
    for dx in (-0.42, 0.0):
        x0 = cx + dx * s
        p.poly([(x0, cy - s * 0.34), (x0 + s * 0.36, cy), (x0, cy + s * 0.34)], fill=col, stroke=OUTLINE, sw=3)
    p.rect(cx + s * 0.38, cy - s * 0.34, s * 0.12, s * 0.68, r=2, fill=col, stroke=OUTLINE, sw=3)


# Watch a video, skip the level: the play screen and the skip-forward sign, no word.
@picture("LevelSkipWithVideoButton.png", 128, 104)
def skip_video(p):
    glossy_pill(p, 4, 4, 120, 96, MAGENTA, r=26)
    icon_play_screen(p, 42, 46, 40)
    icon_skip(p, 93, 46, 40)


# Blank buttons: the game writes their words as labels
picture("Complete_PopupBtn.png", 244, 92)(lambda p: glossy_pill(p, 4, 4, 236, 84, SAFFRON))  # fits "फिर से खेलें" at 40
picture("Exit_PopupBtn.png", 170, 88)(lambda p: glossy_pill(p, 4, 4, 162, 80, SAFFRON))
picture("Update_BtnYes.png", 188, 84)(lambda p: glossy_pill(p, 4, 4, 180, 76, MARIGOLD))
picture("Update_BtnNo.png", 188, 84)(lambda p: glossy_pill(p, 4, 4, 180, 76, "#5FA8D3"))


@picture("MS_Choose1.png", 330, 112)
def choose_english(p):
    word_button(p, "English", SAFFRON, 46)


@picture("MS_Choose2.png", 330, 112)
def choose_hindi(p):
    word_button(p, "हिन्दी", MAGENTA, 50)


@picture("MS_Close.png", 96, 96)
def ms_close(p):
    glossy_circle(p, 48, 44, 42, VERMILION)
    icon_cross(p, 48, 44, 48)


@picture("Common_Close.png", 84, 84)
def common_close(p):
    glossy_circle(p, 42, 39, 37, VERMILION)
    icon_cross(p, 42, 39, 42)


@picture("MS_MultiButton.png", 104, 104)
def ms_multi(p):
    glossy_circle(p, 52, 48, 46, PEACOCK)
    p.text(36, 58, "A", 34)
    p.text(70, 62, "अ", 34)


@picture("SettingButton.png", 104, 104)
def setting_button(p):
    glossy_circle(p, 52, 48, 46, MARIGOLD)
    icon_gear(p, 52, 48, 56)


def setting_icon(p, kind, on):
    col = LEAF if on else "#9A8F86"
    glossy_circle(p, p.w / 2, p.h / 2 - 3, p.w / 2 - 5, col)
    if kind == "music":
        icon_note(p, p.w / 2, p.h / 2 - 2, 50)
    else:
        icon_voice(p, p.w / 2 - 2, p.h / 2 - 3, 52)
    if not on:
        p.path(f"M{p.w * 0.22},{p.h * 0.2} L{p.w * 0.78},{p.h * 0.76}", stroke=OUTLINE, sw=12)
        p.path(f"M{p.w * 0.22},{p.h * 0.2} L{p.w * 0.78},{p.h * 0.76}", stroke=VERMILION, sw=6)


picture("Setting_MusicOn.png", 108, 108)(lambda p: setting_icon(p, "music", True))
picture("Setting_MusicOff.png", 108, 108)(lambda p: setting_icon(p, "music", False))
picture("Setting_VocalOn.png", 108, 108)(lambda p: setting_icon(p, "voice", True))
picture("Setting_VocalOff.png", 108, 108)(lambda p: setting_icon(p, "voice", False))


@picture("MoreAppBtn.png", 110, 110)
def more_app(p):
    glossy_circle(p, 55, 51, 49, MAGENTA)
    for i in range(4):
        x, y = 41 + (i % 2) * 28, 37 + (i // 2) * 28
        p.rect(x - 11, y - 11, 22, 22, r=6, fill=(WHITE, GOLD_LIGHT, GOLD_LIGHT, WHITE)[i], stroke=OUTLINE, sw=2.5)


# The other games' tiles ("MoreGamesIconButton*.png") live with the promotion look in promo.py.


# --- hint indicators --------------------------------------------------------------------------

@picture("HandCommon.png", 120, 140)
def hand_common(p):
    glove_hand(p, 8, 8, 1.0)


@picture("Indication Hand.png", 120, 140)
def indication_hand(p):
    glove_hand(p, 8, 8, 1.0)


@picture("Common_ArrowIndication.png", 100, 130)
def arrow_indication(p):
    p.circle(50, 70, 50, fill=p.rad([(0, GLOW, 0.6), (1, GLOW, 0)]))
    p.poly([(34, 8), (66, 8), (66, 62), (90, 62), (50, 118), (10, 62), (34, 62)], fill="#000000", opacity=0.2,
           transform="translate(3,5)")
    p.poly([(34, 8), (66, 8), (66, 62), (90, 62), (50, 118), (10, 62), (34, 62)],
           fill=p.lin([(0, WHITE), (1, "#FFE7A0")]), stroke=OUTLINE, sw=5)


@picture("Common_Indication_Round.png", 140, 140)
def indication_round(p):
    # White so the scenes can tint it
    p.circle(70, 70, 58, stroke=OUTLINE, sw=16, opacity=0.5)
    p.circle(70, 70, 58, stroke=WHITE, sw=10)
    p.circle(70, 70, 44, stroke=WHITE, sw=3, stroke_dasharray="6 8", opacity=0.8)


@picture("Common_Button_Glow.png", 150, 150)
def button_glow(p):
    p.circle(75, 75, 74, fill=p.rad([(0, GLOW, 1), (0.55, GOLD_LIGHT, 0.8), (1, MARIGOLD, 0)]))


@picture("PanelRIght.png", 46, 46)
def panel_tick(p):
    p.circle(23, 24, 20, fill=LEAF, stroke=OUTLINE, sw=3)
    icon_tick(p, 23, 24, 26)


@picture("Complete_PopupBg.png", 1800, 900)
def popup_dimmer(p):
    # Wider than the window: popups sit in layers squeezed to fit wide screens (down to 0.57),
    # and the dimmer must still cover the whole window
    p.rect(0, 0, 1800, 900, fill="#1E0E06", opacity=0.72)


@picture("RoundFadeMask.png", 1100, 1100)
def round_fade_mask(p):
    # Black field with a soft-edged round hole; scaled 17x the hole covers the whole window
    p.path("M0,0 H1100 V1100 H0 Z M550,508 A42,42 0 1 0 550,592 A42,42 0 1 0 550,508 Z", fill="#000000",
           fill_rule="evenodd")
    p.circle(550, 550, 44, stroke="#000000", sw=6, opacity=0.5)


# --- reception side panel arrows ----------------------------------------------------------------

def panel_arrow(p, direction, enabled):
    col = MARIGOLD if enabled else "#B8ADA2"
    glossy_circle(p, 45, 42, 38, col)
    # up (-1) or down (1) chevron
    d = direction
    p.poly([(45, 42 - d * 18), (67, 42 + d * 10), (23, 42 + d * 10)], fill=WHITE if enabled else "#E8E2DC",
           stroke=OUTLINE, sw=4)


picture("Common_Previous.png", 90, 90)(lambda p: panel_arrow(p, 1, True))
picture("Common_Previous_Disable.png", 90, 90)(lambda p: panel_arrow(p, 1, False))
picture("Common_Next.png", 90, 90)(lambda p: panel_arrow(p, -1, True))
picture("Common_Next_Disable.png", 90, 90)(lambda p: panel_arrow(p, -1, False))


@picture("Common_Panel.png", 196, 680)
def common_panel(p):
    ornate_panel(p, 4, 4, 188, 672, fill=CREAM, border=DEEP_RED, r=30)
