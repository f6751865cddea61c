"""The grown-ups' gate in front of every way out of the game: a sober panel (no festive flowers,
so it does not read as part of the play), the round button a grown-up holds, the ring that fills
while it is held, and its close button."""
from art import (CREAM, DEEP_RED, EVENING, GOLD, GOLD_LIGHT, OUTLINE, PEACOCK, VERMILION, WHITE, glossy_circle,
                 lighten, picture)


@picture("Gate_Panel.png", 620, 420)
def gate_panel(p):
    # Title at (310, 372), words around (310, 300), the held button at (310, 142), close at (584, 384)
    p.rect(8, 14, 604, 404, r=30, fill="#000000", opacity=0.25)
    p.rect(4, 4, 612, 404, r=30, fill=p.lin([(0, lighten(EVENING, 0.2)), (1, EVENING)]), stroke=OUTLINE, sw=5)
    p.rect(20, 20, 580, 372, r=20, fill=p.lin([(0, WHITE), (1, CREAM)]), stroke=OUTLINE, sw=3)
    # a quiet band under the title
    p.rect(150, 84, 320, 5, r=2.5, fill=GOLD)


def padlock(p, cx, cy, s):
    p.path(f"M{cx - 22 * s},{cy - 4 * s} L{cx - 22 * s},{cy - 24 * s} A{22 * s},{22 * s} 0 0 1 {cx + 22 * s},{cy - 24 * s} "
           f"L{cx + 22 * s},{cy - 4 * s}", stroke=OUTLINE, sw=16 * s)
    p.path(f"M{cx - 22 * s},{cy - 4 * s} L{cx - 22 * s},{cy - 24 * s} A{22 * s},{22 * s} 0 0 1 {cx + 22 * s},{cy - 24 * s} "
           f"L{cx + 22 * s},{cy - 4 * s}", stroke="#D9DDE3", sw=9 * s)
    p.rect(cx - 36 * s, cy - 8 * s, 72 * s, 58 * s, r=12 * s, fill=p.lin([(0, GOLD_LIGHT), (1, GOLD)]),
           stroke=OUTLINE, sw=4 * s)
    p.circle(cx, cy + 14 * s, 8 * s, fill=OUTLINE)
    p.rect(cx - 3.5 * s, cy + 16 * s, 7 * s, 20 * s, r=3 * s, fill=OUTLINE)


@picture("Gate_Hold.png", 170, 170)
def gate_hold(p):
    glossy_circle(p, 85, 80, 72, PEACOCK)
    padlock(p, 85, 78, 1.15)


@picture("Gate_Ring.png", 200, 200)
def gate_ring(p):
    # Filled by a clockwise sweep while the button is held
    p.circle(100, 100, 88, stroke=OUTLINE, sw=26)
    p.circle(100, 100, 88, stroke=GOLD_LIGHT, sw=18)


@picture("Gate_Close.png", 96, 96)
def gate_close(p):
    glossy_circle(p, 48, 44, 42, VERMILION)
    for a, b in (((30, 26), (66, 62)), ((66, 26), (30, 62))):
        p.path(f"M{a[0]},{a[1]} L{b[0]},{b[1]}", stroke=OUTLINE, sw=14)
        p.path(f"M{a[0]},{a[1]} L{b[0]},{b[1]}", stroke=WHITE, sw=8)
