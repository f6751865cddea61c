"""The look of everything that advertises another game, so a child never takes it for a level:
a candy-striped border that no level card has, a small arrow-out-of-the-box badge, play things
that appear nowhere in the game (a car, a ball, a puzzle piece, a rocket, a paint palette)
instead of its diyas, kalash and flowers, and the "More games" tab the strip and column carry."""
from art import (DEEP_RED, DUSK, GOLD_LIGHT, LEAF, MAGENTA, OUTLINE, PEACOCK, SAFFRON, VERMILION, WHITE, family,
                 lighten, picture)

PROMO = PEACOCK


def promo_border(p, x, y, w, h, r, col=PROMO, sw=12):
    """A rounded frame of white and coloured stripes, like a ticket's edge."""
    p.rect(x, y, w, h, r=r, stroke=OUTLINE, sw=sw + 6)
    p.rect(x, y, w, h, r=r, stroke=col, sw=sw)
    p.rect(x, y, w, h, r=r, stroke=WHITE, sw=sw, stroke_dasharray=f"{sw * 0.9:.1f} {sw * 0.9:.1f}")


def out_badge(p, cx, cy, r):
    """A little square with an arrow leaving it: this goes out of the game."""
    p.circle(cx, cy, r, fill=WHITE, stroke=OUTLINE, sw=max(2, r * 0.14))
    s = r * 0.5
    p.rect(cx - s, cy - s * 0.6, s * 1.4, s * 1.4, r=s * 0.25, stroke=PROMO, sw=r * 0.14)
    p.path(f"M{cx - s * 0.1},{cy + s * 0.1} L{cx + s * 0.9},{cy - s * 0.9}", stroke=PROMO, sw=r * 0.16)
    p.path(f"M{cx + s * 0.2},{cy - s * 0.9} L{cx + s * 0.9},{cy - s * 0.9} L{cx + s * 0.9},{cy - s * 0.2}",
           stroke=PROMO, sw=r * 0.16)


def _car(p, cx, cy):
    p.path(f"M{cx - 34},{cy + 8} L{cx - 30},{cy - 8} L{cx - 14},{cy - 10} L{cx - 6},{cy - 24} L{cx + 18},{cy - 24} "
           f"L{cx + 26},{cy - 10} L{cx + 34},{cy - 6} L{cx + 34},{cy + 8} Z", fill=VERMILION, stroke=OUTLINE, sw=4)
    p.rect(cx - 2, cy - 20, 16, 10, r=3, fill="#BFE7F2", stroke=OUTLINE, sw=2)
    for dx in (-18, 20):
        p.circle(cx + dx, cy + 10, 9, fill="#333333", stroke=OUTLINE, sw=3)
        p.circle(cx + dx, cy + 10, 3.5, fill="#DDDDDD")


def _ball(p, cx, cy):
    p.circle(cx, cy, 30, fill=WHITE, stroke=OUTLINE, sw=4)
    p.path(f"M{cx - 30},{cy} Q{cx},{cy - 20} {cx + 30},{cy}", stroke=SAFFRON, sw=7)
    p.path(f"M{cx - 30},{cy} Q{cx},{cy + 20} {cx + 30},{cy}", stroke=PEACOCK, sw=7)
    p.circle(cx, cy, 30, stroke=OUTLINE, sw=4)


def _puzzle(p, cx, cy):
    x, y, s = cx - 24, cy - 24, 48
    p.path(f"M{x},{y} L{x + 16},{y} A8,8 0 1 1 {x + 32},{y} L{x + s},{y} L{x + s},{y + 16} A8,8 0 1 1 {x + s},{y + 32} "
           f"L{x + s},{y + s} L{x},{y + s} Z", fill=LEAF, stroke=OUTLINE, sw=4)


def _rocket(p, cx, cy):
    p.path(f"M{cx},{cy - 34} Q{cx + 16},{cy - 16} {cx + 12},{cy + 16} L{cx - 12},{cy + 16} Q{cx - 16},{cy - 16} {cx},{cy - 34} Z",
           fill=WHITE, stroke=OUTLINE, sw=4)
    p.circle(cx, cy - 8, 6, fill="#7FC8F0", stroke=OUTLINE, sw=2.5)
    for side in (-1, 1):
        p.path(f"M{cx + 12 * side},{cy + 4} L{cx + 22 * side},{cy + 20} L{cx + 10 * side},{cy + 16} Z",
               fill=MAGENTA, stroke=OUTLINE, sw=3)
    p.path(f"M{cx - 7},{cy + 18} Q{cx},{cy + 36} {cx + 7},{cy + 18} Z", fill=SAFFRON, stroke=OUTLINE, sw=2.5)


def _palette(p, cx, cy):
    p.path(f"M{cx - 4},{cy - 28} C{cx + 30},{cy - 30} {cx + 38},{cy + 8} {cx + 18},{cy + 22} C{cx + 6},{cy + 30} "
           f"{cx + 2},{cy + 14} {cx - 8},{cy + 20} C{cx - 30},{cy + 30} {cx - 40},{cy - 22} {cx - 4},{cy - 28} Z",
           fill="#F3E2C0", stroke=OUTLINE, sw=4)
    for (dx, dy), col in zip(((-18, -8), (-4, -16), (12, -12), (18, 4)), (VERMILION, GOLD_LIGHT, PEACOCK, MAGENTA)):
        p.circle(cx + dx, cy + dy, 6, fill=col, stroke=OUTLINE, sw=2)


_THINGS = [_car, _ball, _puzzle, _rocket, _palette]
_TILES = [(GOLD_LIGHT, SAFFRON), ("#BFE7F2", PEACOCK), ("#F6D3E4", MAGENTA), ("#D9E7F8", DUSK), ("#DCEFC4", LEAF)]


def more_games_icon(p, i):
    """A tile for another game of the maker. Drawn on a 120-unit grid and scaled to the 94 x 94
    that the column and the book's strip lay out."""
    p.open(transform=f"scale({p.w / 120:.4f})")
    light, dark = _TILES[i]
    p.rect(8, 12, 108, 104, r=22, fill="#000000", opacity=0.25)
    p.rect(8, 8, 104, 102, r=22, fill=p.lin([(0, WHITE), (1, light)]))
    promo_border(p, 8, 8, 104, 102, 22, col=dark, sw=10)
    _THINGS[i](p, 58, 64)
    out_badge(p, 98, 24, 15)
    p.close()


family([(f"MoreGamesIconButton{n}.png", 94, 94) for n in (1, 2, 4, 5, 7)], more_games_icon)


def more_games_tab(p, hindi):
    """The tab over the strip and the column that names them."""
    p.rect(4, 8, p.w - 8, p.h - 8, r=18, fill="#000000", opacity=0.25)
    p.rect(4, 4, p.w - 8, p.h - 12, r=18, fill=p.lin([(0, lighten(PROMO, 0.25)), (1, PROMO)]), stroke=OUTLINE, sw=4)
    p.rect(12, 10, p.w - 24, 10, r=5, fill=WHITE, opacity=0.3)
    words = "और गेम" if hindi else "More games"
    p.text(p.w / 2 - 14, p.h / 2 + 8, words, 26, fill=WHITE, stroke=OUTLINE, sw=5, max_width=p.w - 70)
    out_badge(p, p.w - 26, p.h / 2 - 4, 14)


picture("MoreGames_Tab.png", 210, 56)(lambda p: more_games_tab(p, False))
picture("Hindi_MoreGames_Tab.png", 210, 56)(lambda p: more_games_tab(p, True))
