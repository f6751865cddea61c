"""Popup panels, message words and title banners. Panels leave room for the labels the game
writes on them (their places are noted beside each panel)."""
from art import (CREAM, DEEP_RED, GOLD, GOLD_LIGHT, LEAF, MAGENTA, MARIGOLD, OUTLINE, PEACOCK, SAFFRON,
                 VERMILION, WHITE, family, garland_swag, glossy_pill, kalash, marigold, ornate_panel, picture,
                 rounded_star, person_head, heart_d, diya, ROSE, sparkle, SKIN, lighten)


def title_ribbon(p, x, y, w, h, col=VERMILION):
    """A ribbon band across a panel top where a title label sits."""
    p.path(f"M{x - 30},{y + 10} L{x},{y + 10} L{x},{y + h + 10} L{x - 30},{y + h + 10} L{x - 16},{y + h / 2 + 10} Z",
           fill=DEEP_RED, stroke=OUTLINE, sw=4)
    p.path(f"M{x + w + 30},{y + 10} L{x + w},{y + 10} L{x + w},{y + h + 10} L{x + w + 30},{y + h + 10} L{x + w + 16},{y + h / 2 + 10} Z",
           fill=DEEP_RED, stroke=OUTLINE, sw=4)
    p.rect(x, y, w, h, r=14, fill=p.lin([(0, col), (1, lighten(col, -0.35))]), stroke=OUTLINE, sw=4)
    p.rect(x + 8, y + 6, w - 16, h * 0.3, r=8, fill=WHITE, opacity=0.2)


@picture("Complete_Popup.png", 570, 420)
def complete_popup(p):
    # Title label at (281, 305) from the lower left, buttons at (150, 151) and (403, 151)
    ornate_panel(p, 10, 30, 550, 386)
    title_ribbon(p, 90, 72, 390, 86, LEAF)
    for x, y in ((70, 80), (500, 80)):
        rounded_star(p, x, y, 30, GOLD_LIGHT)
    garland_swag(p, 30, 540, 30, 24, r=10)


@picture("Exit_Popup.png", 570, 420)
def exit_popup(p):
    # Title at (278, 307), question box 400 x 200 around (284, 159), buttons at y 101
    ornate_panel(p, 10, 30, 550, 386, border=PEACOCK)
    title_ribbon(p, 110, 72, 350, 82, VERMILION)
    garland_swag(p, 30, 540, 30, 24, r=10)


@picture("RateUs_Popup.png", 660, 430)
def rate_popup(p):
    # Title centred on the ribbon at (330, 404) from the lower left, the message centred at
    # (330, 243) in a 540 x 110 box, buttons at the bottom. The stars stay well inside the frame.
    ornate_panel(p, 10, 20, 640, 406, border=MAGENTA)
    title_ribbon(p, 180, 2, 300, 48, MAGENTA)
    for i in range(5):
        rounded_star(p, 330 + (i - 2) * 54, 98, 23, GOLD_LIGHT, sw=3)
    for x in (96, 564):
        p.path(heart_d(x, 92, 34), fill=ROSE, stroke=OUTLINE, sw=5)
    sparkle(p, 140, 62, 11, GOLD_LIGHT)
    sparkle(p, 520, 62, 11, GOLD_LIGHT)


@picture("Update_Popup.png", 480, 420)
def update_popup(p):
    # "UPDATE" at (233, 343); message around (253, 193); buttons at y 65
    ornate_panel(p, 8, 20, 464, 396, border=PEACOCK)
    title_ribbon(p, 90, 40, 290, 76, VERMILION)


@picture("GameOver_Panel.png", 540, 440)
def gameover_panel(p):
    # Word picture at y 494 of the screen (panel top area), buttons at y 323
    ornate_panel(p, 10, 20, 520, 416, border=PEACOCK)
    title_ribbon(p, 80, 70, 380, 100, VERMILION)


def words(p, text, size, col=WHITE, stroke=OUTLINE):
    p.text(p.w / 2, p.h / 2 + size * 0.36, text, size, fill=col, stroke=stroke, max_width=p.w - 24)


picture("GameOver_Text.png", 380, 100)(lambda p: words(p, "Game Over", 56))
picture("Hindi_GameOver_Text.png", 380, 100)(lambda p: words(p, "खेल ख़त्म", 58))
picture("Times_up.png", 380, 100)(lambda p: words(p, "Time's Up!", 56))
picture("Hindi_Times_up.png", 380, 100)(lambda p: words(p, "समय समाप्त!", 56))
picture("RFS_opps.png", 460, 100)(lambda p: words(p, "Oops! You lost", 50, DEEP_RED, WHITE))
picture("Hindi_RFS_opps.png", 460, 100)(lambda p: words(p, "अरे! आप हार गए", 52, DEEP_RED, WHITE))
picture("RFS_you_won.png", 460, 100)(lambda p: words(p, "You Won!", 56, LEAF, WHITE))
picture("Hindi_RFS_you_won.png", 460, 100)(lambda p: words(p, "आप जीत गए!", 56, LEAF, WHITE))


@picture("RFS_Panel.png", 600, 520)
def rfs_panel(p):
    # Side choice: bride and groom pictures at x 412 / 612 of the screen; result: word at y 402,
    # buttons at y 320; the player's picture may sit high at y 570
    ornate_panel(p, 10, 20, 580, 496, border=MAGENTA)
    garland_swag(p, 30, 570, 22, 26, r=11)


def portrait(p, female):
    """A round portrait badge of the bride or the groom, tappable."""
    cx, cy = p.w / 2, p.h / 2 - 6
    p.circle(cx, cy + 8, 84, fill="#000000", opacity=0.25)
    p.circle(cx, cy, 84, fill=p.lin([(0, ROSE if female else "#7FC4D8"), (1, MAGENTA if female else PEACOCK)]),
             stroke=OUTLINE, sw=5)
    p.circle(cx, cy, 74, stroke=GOLD_LIGHT, sw=4)
    # shoulders
    body = VERMILION if female else CREAM
    p.path(f"M{cx - 60},{cy + 70} Q{cx - 55},{cy + 22} {cx},{cy + 22} Q{cx + 55},{cy + 22} {cx + 60},{cy + 70} "
           f"A84,84 0 0 1 {cx - 60},{cy + 70} Z", fill=body, stroke=OUTLINE, sw=4)
    if female:
        p.path(f"M{cx - 48},{cy + 34} Q{cx},{cy + 60} {cx + 48},{cy + 34}", stroke=GOLD, sw=6)
        p.path(f"M{cx - 46},{cy + 30} Q{cx - 50},{cy - 60} {cx},{cy - 62} Q{cx + 50},{cy - 60} {cx + 46},{cy + 30}",
               fill=DEEP_RED, stroke=OUTLINE, sw=4)
        person_head(p, cx, cy - 8, 34, SKIN[1], female=True, bindi=True)
        p.circle(cx, cy - 44, 5, fill=GOLD_LIGHT, stroke=OUTLINE, sw=1.5)
    else:
        for k in range(3):
            p.circle(cx, cy + 40 + k * 12, 3.5, fill=GOLD, stroke=OUTLINE, sw=1)
        person_head(p, cx, cy - 6, 34, SKIN[2])
        p.path(f"M{cx - 36},{cy - 24} Q{cx - 38},{cy - 64} {cx},{cy - 66} Q{cx + 40},{cy - 64} {cx + 36},{cy - 24} "
               f"Q{cx},{cy - 36} {cx - 36},{cy - 24} Z", fill=DEEP_RED, stroke=OUTLINE, sw=4)
        p.circle(cx + 6, cy - 46, 6, fill=GOLD_LIGHT, stroke=OUTLINE, sw=2)
        p.path(f"M{cx - 14},{cy + 8} Q{cx},{cy + 2} {cx + 14},{cy + 8}", stroke="#2A1A12", sw=3)


picture("RFS_Girl.png", 180, 190)(lambda p: portrait(p, True))
picture("RFS_BOy.png", 180, 190)(lambda p: portrait(p, False))


@picture("IS_Panel.png", 860, 680)
def is_panel(p):
    # Title at (519, 634) of the screen (near the top), story box 700 x 575 below, OK at the bottom
    ornate_panel(p, 10, 14, 840, 662, fill=CREAM, border=VERMILION, r=34)
    title_ribbon(p, 160, 40, 540, 96, MAGENTA)
    garland_swag(p, 30, 830, 18, 30, r=12)


@picture("SaveImage_GameTitle.png", 360, 170)
def save_game_title(p):
    p.rect(10, 20, 340, 140, r=30, fill=CREAM, stroke=OUTLINE, sw=5, opacity=0.92)
    p.rect(22, 32, 316, 116, r=22, stroke=GOLD, sw=4, stroke_dasharray="4 8")
    kalash(p, 62, 138, 0.6)
    p.text(210, 100, "Zorvelle", 58, fill=VERMILION, stroke=WHITE, sw=8, max_width=240)
    p.text(210, 138, "After the Wedding", 20, fill=DEEP_RED, stroke=WHITE, sw=4)


@picture("SaveImage_ViewTitle.png", 580, 116)
def save_view_title(p):
    # The ritual name is written on it at (13, 2), size 80
    p.path("M0,10 L520,10 Q560,10 572,58 Q560,106 520,106 L0,106 Z", fill="#000000", opacity=0.25,
           transform="translate(0,6)")
    p.path("M0,4 L520,4 Q560,4 572,52 Q560,100 520,100 L0,100 Z", fill=p.lin([(0, MAGENTA), (1, DEEP_RED)]),
           stroke=OUTLINE, sw=5)
    p.path("M0,16 L516,16 Q548,16 558,52 Q548,88 516,88 L0,88", stroke=GOLD_LIGHT, sw=3, stroke_dasharray="3 8")
    marigold(p, 548, 52, 14, MARIGOLD)


@picture("Prank_photo_frame.png", 790, 610)
def prank_photo_frame(p):
    # The photo (1024 x 768 at 0.65) shows through the middle; close button at (738, 550)
    outer = "M0,0 H790 V610 H0 Z"
    inner = "M62,56 H728 V554 H62 Z"
    p.path(outer + " " + inner, fill=p.lin([(0, GOLD_LIGHT), (0.5, GOLD), (1, "#A8740F")], 0, 0, 1, 1),
           fill_rule="evenodd", stroke=OUTLINE, sw=5)
    p.rect(48, 42, 694, 526, r=6, stroke=OUTLINE, sw=4)
    p.rect(20, 16, 750, 578, r=10, stroke=DEEP_RED, sw=6)
    for x in range(40, 760, 60):
        marigold(p, x, 18, 10, MARIGOLD)
        marigold(p, x, 592, 10, SAFFRON)
    for cx, cy in ((30, 30), (760, 30), (30, 580), (760, 580)):
        rounded_star(p, cx, cy, 26, GOLD_LIGHT)
