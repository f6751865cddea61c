"""Contact sheet: one frame of every animation of every character, drawn from the written files
as the scenes show them (mirrored walkers mirrored), plus the farewell swap check
(farewell_swap.png) and the tilak, hug and blessing moments of every farewell pair, large
(farewell_rituals.png)."""
import html
import json
import os

from PIL import Image, ImageDraw, ImageFont

import preview

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
CELL_H = 210
# Frames that show what an animation is about
FRAME = {"Tilak": 0.5, "Kiss": 0.5, "click": 0.3, "prank": 0.42, "happy": 0.3, "Happy": 0.3,
         "Viday_Step5": 0.5, "Viday_Step1": 1.0, "Walk_Step_3": 0.0, "Idle_Drop": 0.55}
BG = (255, 244, 220, 255)


def font(size):
    try:
        return ImageFont.truetype(FONT, size)
    except OSError:
        return ImageFont.load_default()


def cell(sk, anim, t, sx):
    x0, y0, x1, y1 = preview.bounds(sk, anim, t, sx, 1.0)
    bx0, by0, bx1, by1 = preview.bounds(sk, None, 0.0, sx, 1.0)
    x0, y0, x1, y1 = min(x0, bx0), min(y0, by0), max(x1, bx1), max(y1, by1)
    s = (CELL_H - 10) / max(1.0, y1 - y0)
    w = int(min(420, max(120, (x1 - x0) * s + 10)))
    s = min(s, (w - 10) / max(1.0, x1 - x0))
    im = Image.new("RGBA", (w, CELL_H), BG)
    cx = (x0 + x1) / 2
    preview.draw(im, sk, anim, t, lambda p: (w / 2 + (p[0] - cx) * s, CELL_H - 5 - (p[1] - y0) * s), sx, 1.0)
    return im


def make(ombrel, req, skels, outdir):
    os.makedirs(outdir, exist_ok=True)
    rows, info = [], []
    f_name, f_lab = font(18), font(13)
    for name in sorted(req):
        desc = skels["skeletons"][name]
        sk = preview.Skeleton(os.path.join(ombrel, name + ".json"), os.path.join(ombrel, name + ".atlas"))
        sx = -1.0 if desc.get("mirror") else 1.0
        cells = []
        for anim in req[name]["animations"]:
            d = sk.duration(anim)
            t = d * FRAME.get(anim, 0.5)
            im = cell(sk, anim, t, sx)
            ImageDraw.Draw(im).text((4, 2), f"{anim} {d:.2f}s", fill=(74, 36, 16, 255), font=f_lab)
            cells.append(im)
            info.append((name, anim, d))
        width = 230 + sum(c.size[0] + 6 for c in cells)
        row = Image.new("RGBA", (width, CELL_H + 6), (243, 217, 164, 255))
        ImageDraw.Draw(row).text((8, CELL_H / 2 - 10), name, fill=(74, 36, 16, 255), font=f_name)
        x = 230
        for c in cells:
            row.paste(c, (x, 3))
            x += c.size[0] + 6
        rows.append(row)
    W = max(r.size[0] for r in rows)
    sheet = Image.new("RGBA", (W, sum(r.size[1] for r in rows)), (243, 217, 164, 255))
    y = 0
    for r in rows:
        sheet.paste(r, (0, y))
        y += r.size[1]
    sheet.convert("RGB").save(os.path.join(outdir, "characters.png"))
    with open(os.path.join(outdir, "characters.html"), "w", encoding="utf-8") as f:
        f.write("<!doctype html><meta charset=utf-8><title>Characters</title>"
                "<h1>Characters</h1><img src='characters.png' style='max-width:100%'>"
                "<table border=1 cellpadding=3><tr><th>skeleton<th>animation<th>length (s)</tr>")
        for name, anim, d in info:
            f.write(f"<tr><td>{html.escape(name)}<td>{html.escape(anim)}<td>{d:.3f}</tr>")
        f.write("</table>")
    swap_sheet(ombrel, outdir)
    ritual_sheet(ombrel, outdir)


# Farewell: walking relative + bride against the matching with-bride skeleton, in scene layer
# space (L coordinates; all three nodes share the layer)
PAIRS = [("Bhai_1", "Viday_Bhai", 76.2, -1033.29), ("Viday_Dada", "Dada_SIDE1", 76.2, -1033.29),
         ("Viday_Fua", "Viday_Fua&Bride", 76.2, -1033.29), ("Bade_papa", "Viday_Badepapa", 76.2, -1033.29),
         ("Viday_mama", "Viday_mamaBride", 76.2, -1033.29), ("Viday_kaka", "Viday_KakaBride", 76.2, -1033.29),
         ("Viday_papa", "Viday_papaWithBride", 76.2, -1033.29), ("Viday_Mom", "Viday_MummyWithBride", 369.0, -909.49)]


def scene_draw(im, sk, anim, t, pos, scale, sx, view, hide=()):
    x0, y0, s = view
    px, py = pos
    preview.draw(im, sk, anim, t, lambda p: ((px + p[0] * scale * sx - x0) * s, im.size[1] - (py + p[1] * scale - y0) * s),
                 hide=hide)


# The scene makes these walkers' spectacles transparent
HIDDEN_ON_WALKER = {"Viday_mama": ("chasma",), "Viday_papa": ("chasma",)}


def swap_sheet(ombrel, outdir):
    load = lambda n: preview.Skeleton(os.path.join(ombrel, n + ".json"), os.path.join(ombrel, n + ".atlas"))
    bride = load("Viday_Bride")
    view = (380.0, 0.0, 0.6)
    W, H = int(520 * 0.6), int(520 * 0.6)
    tiles = []
    for walker, pair, wx, wy in PAIRS:
        wk, pr = load(walker), load(pair)
        d = wk.duration("Walk_Step_2_EB")
        a = Image.new("RGBA", (W, H), BG)
        hide = HIDDEN_ON_WALKER.get(walker, ())
        scene_draw(a, wk, "Walk_Step_2_EB", d, (wx, wy), 1.0, -1.0, view, hide)
        scene_draw(a, bride, "Idle_Drop", 0.0, (777.72, -1056.26), 0.81, 1.0, view)
        b = Image.new("RGBA", (W, H), BG)
        scene_draw(b, pr, "Idle_EB", 0.0, (752.76, -1084.21), 0.9, 1.0, view)
        c = Image.new("RGBA", (W, H), BG)
        scene_draw(c, pr, "Tilak_Idle", 0.0, (752.76, -1084.21), 0.9, 1.0, view)
        d2 = Image.new("RGBA", (W, H), BG)
        scene_draw(d2, wk, "Walk_Step_2", 0.0, (wx, wy), 1.0, -1.0, view, hide)
        scene_draw(d2, bride, "Idle_Drop", 0.0, (777.72, -1056.26), 0.81, 1.0, view)
        diff = Image.blend(a, b, 0.5)
        tiles.append([a, b, diff, c, d2])
    sheet = Image.new("RGBA", (W * 5 + 24, H * len(tiles) + 30), (243, 217, 164, 255))
    dr = ImageDraw.Draw(sheet)
    for i, lab in enumerate(["walker end + bride", "with-bride Idle_EB", "50% blend", "with-bride Tilak_Idle", "Walk_Step_2 start + bride"]):
        dr.text((i * (W + 6) + 4, 6), lab, fill=(74, 36, 16, 255), font=font(12))
    for r, row in enumerate(tiles):
        for i, t in enumerate(row):
            sheet.paste(t, (i * (W + 6), 30 + r * H))
    sheet.convert("RGB").save(os.path.join(outdir, "farewell_swap.png"))


# The moments of the farewell where two people touch, large enough to judge hands and faces:
# (animation, fraction of its length)
RITUAL_FRAMES = [("Tilak", 0.2), ("Tilak", 0.45), ("Tilak", 0.6), ("Viday_Step1", 0.6), ("Viday_Step1", 1.0),
                 ("Viday_Step3", 0.5), ("Viday_Step5", 0.5)]


def ritual_sheet(ombrel, outdir):
    load = lambda n: preview.Skeleton(os.path.join(ombrel, n + ".json"), os.path.join(ombrel, n + ".atlas"))
    view = (520.0, 40.0, 1.0)
    W, H = 400, 420
    rows = []
    for _, pair, _, _ in PAIRS:
        pr = load(pair)
        tiles = []
        for anim, f in RITUAL_FRAMES:
            im = Image.new("RGBA", (W, H), BG)
            scene_draw(im, pr, anim, pr.duration(anim) * f, (752.76, -1084.21), 0.9, 1.0, view)
            ImageDraw.Draw(im).text((4, 2), f"{pair} {anim} {f:.2f}", fill=(74, 36, 16, 255), font=font(12))
            tiles.append(im)
        rows.append(tiles)
    sheet = Image.new("RGBA", ((W + 6) * len(RITUAL_FRAMES), (H + 6) * len(rows)), (243, 217, 164, 255))
    for r, row in enumerate(rows):
        for i, t in enumerate(row):
            sheet.paste(t, (i * (W + 6), r * (H + 6)))
    sheet.convert("RGB").save(os.path.join(outdir, "farewell_rituals.png"))
