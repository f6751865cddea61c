"""Draws a written skeleton (JSON + atlas) in a pose, straight from the files, for the contact
sheet and the checks. Follows the format notes: linear and stepped keys, rotations joined the
short way, normal inheritance, unrotated or rotated regions."""
import json
import math
import os

from PIL import Image

import atlas as atlasfile


def _num(v, d=0.0):
    return float(v) if v is not None else d


class Skeleton:
    def __init__(self, json_path, atlas_path):
        with open(json_path, encoding="utf-8") as f:
            self.data = json.load(f)
        self.bones = self.data["bones"]
        self.index = {b["name"]: i for i, b in enumerate(self.bones)}
        self.slots = self.data.get("slots", [])
        skins = self.data.get("skins", [])
        self.skin = next((s["attachments"] for s in skins if s["name"] == "default"), {})
        pages, self.regions = atlasfile.read(atlas_path)
        folder = os.path.dirname(atlas_path)
        self.pages = {name: Image.open(os.path.join(folder, name)).convert("RGBA") for name in pages}
        self.crops = {}

    def duration(self, anim):
        a = self.data["animations"][anim]
        t = 0.0
        for tl in a.get("bones", {}).values():
            for keys in tl.values():
                t = max([t] + [_num(k.get("time")) for k in keys])
        for tl in a.get("slots", {}).values():
            for keys in tl.values():
                t = max([t] + [_num(k.get("time")) for k in keys])
        return t

    def pose(self, anim, t):
        """Local transforms and slot states at time t of the animation (applied over the setup pose)."""
        local = [[_num(b.get("x")), _num(b.get("y")), _num(b.get("rotation")), _num(b.get("scaleX"), 1.0),
                  _num(b.get("scaleY"), 1.0)] for b in self.bones]
        att = {s["name"]: s.get("attachment") for s in self.slots}
        col = {s["name"]: s.get("color", "FFFFFFFF") for s in self.slots}
        a = self.data["animations"].get(anim, {}) if anim else {}
        for bname, tls in a.get("bones", {}).items():
            i = self.index[bname]
            for kind, keys in tls.items():
                if kind == "rotate":
                    v = sample(keys, t, lambda k: (_num(k.get("angle")),), angle=True)
                    local[i][2] += v[0]
                elif kind == "translate":
                    v = sample(keys, t, lambda k: (_num(k.get("x")), _num(k.get("y"))))
                    local[i][0] += v[0]
                    local[i][1] += v[1]
                elif kind == "scale":
                    v = sample(keys, t, lambda k: (_num(k.get("x"), 1.0), _num(k.get("y"), 1.0)))
                    local[i][3] *= v[0]
                    local[i][4] *= v[1]
        for sname, tls in a.get("slots", {}).items():
            if "attachment" in tls:
                cur = None
                found = False
                for k in tls["attachment"]:
                    if _num(k.get("time")) <= t + 1e-9:
                        cur, found = k.get("name"), True
                if found:
                    att[sname] = cur
            if "color" in tls:
                keys = tls["color"]
                v = sample(keys, t, lambda k: tuple(int(k["color"][i:i + 2], 16) / 255 for i in (0, 2, 4, 6)))
                col[sname] = "".join("%02X" % round(c * 255) for c in v)
        return local, att, col

    def world(self, local, sx=1.0, sy=1.0):
        out = []
        for i, b in enumerate(self.bones):
            x, y, r, scx, scy = local[i]
            la, lb = math.cos(math.radians(r)) * scx, math.cos(math.radians(r + 90)) * scy
            lc, ld = math.sin(math.radians(r)) * scx, math.sin(math.radians(r + 90)) * scy
            if "parent" in b:
                pa, pb, pc, pd, px, py = out[self.index[b["parent"]]]
            else:
                pa, pb, pc, pd, px, py = sx, 0.0, 0.0, sy, 0.0, 0.0
            out.append((pa * la + pb * lc, pa * lb + pb * ld, pc * la + pd * lc, pc * lb + pd * ld,
                        pa * x + pb * y + px, pc * x + pd * y + py))
        return out

    def quads(self, anim, t, sx=1.0, sy=1.0):
        """Draw list: (slot, region, four corners in skeleton space, colour)."""
        local, att, col = self.pose(anim, t)
        W = self.world(local, sx, sy)
        out = []
        for s in self.slots:
            name = att.get(s["name"])
            if not name:
                continue
            a = self.skin.get(s["name"], {}).get(name)
            if a is None:
                continue
            reg = a.get("path", a.get("name", name))
            R = self.regions[reg]
            w, h = (float(v) for v in R["size"])
            ow, oh = (float(v) for v in R.get("orig", R["size"]))
            ox, oy = (float(v) for v in R.get("offset", ["0", "0"]))
            Wd, Hd = _num(a.get("width"), ow), _num(a.get("height"), oh)
            asx, asy = _num(a.get("scaleX"), 1.0), _num(a.get("scaleY"), 1.0)
            kx, ky = Wd / ow * asx, Hd / oh * asy
            x1, y1 = -Wd / 2 * asx + ox * kx, -Hd / 2 * asy + oy * ky
            x2, y2 = x1 + w * kx, y1 + h * ky
            th = math.radians(_num(a.get("rotation")))
            c, si = math.cos(th), math.sin(th)
            ax, ay = _num(a.get("x")), _num(a.get("y"))
            ba, bb, bc, bd, bx, by = W[self.index[s["bone"]]]
            pts = []
            for u, v in ((x1, y1), (x1, y2), (x2, y2), (x2, y1)):   # BL UL UR BR
                px, py = ax + u * c - v * si, ay + u * si + v * c
                pts.append((ba * px + bb * py + bx, bc * px + bd * py + by))
            slot_col = col.get(s["name"], "FFFFFFFF")
            out.append((s["name"], reg, pts, slot_col))
        return out

    def region_image(self, reg):
        if reg not in self.crops:
            R = self.regions[reg]
            x, y = (int(v) for v in R["xy"])
            w, h = (int(v) for v in R["size"])
            rot = R.get("rotate", ["false"])[0] in ("true", "90")
            box = (x, y, x + (h if rot else w), y + (w if rot else h))
            im = self.pages[R["page"]].crop(box)
            if rot:
                im = im.transpose(Image.Transpose.ROTATE_270)
            self.crops[reg] = im
        return self.crops[reg]


def sample(keys, t, get, angle=False):
    if not keys:
        return get({})
    times = [_num(k.get("time")) for k in keys]
    if t <= times[0]:
        return get(keys[0])
    if t >= times[-1]:
        return get(keys[-1])
    i = max(j for j in range(len(keys)) if times[j] <= t)
    a, b = get(keys[i]), get(keys[i + 1])
    if keys[i].get("curve") == "stepped":
        return a
    p = (t - times[i]) / (times[i + 1] - times[i])
    out = []
    for va, vb in zip(a, b):
        d = vb - va
        if angle:
            d = (d + 180) % 360 - 180
        out.append(va + d * p)
    return tuple(out)


def bounds(sk, anim=None, t=0.0, sx=1.0, sy=1.0):
    xs, ys = [], []
    for _, _, pts, _ in sk.quads(anim, t, sx, sy):
        xs += [p[0] for p in pts]
        ys += [p[1] for p in pts]
    if not xs:
        return (0, 0, 1, 1)
    return (min(xs), min(ys), max(xs), max(ys))


def draw(canvas, sk, anim, t, to_px, sx=1.0, sy=1.0, opacity=1.0, hide=()):
    """Composites the skeleton onto a PIL RGBA canvas; to_px maps skeleton space to pixels.
    Slots named in `hide` are left out, as a scene that makes them transparent shows it."""
    for slot, reg, pts, col in sk.quads(anim, t, sx, sy):
        if slot in hide:
            continue
        alpha = int(col[6:8], 16) / 255 * opacity
        if alpha <= 0.003:
            continue
        im = sk.region_image(reg)
        w, h = im.size
        P = [to_px(p) for p in pts]
        # Image corners: BL=(0,h) UL=(0,0) UR=(w,0); affine from image to canvas
        (blx, bly), (ulx, uly), (urx, ury) = P[0], P[1], P[2]
        ax_, ay_ = (urx - ulx) / w, (ury - uly) / w
        bx_, by_ = (blx - ulx) / h, (bly - uly) / h
        det = ax_ * by_ - bx_ * ay_
        if abs(det) < 1e-9:
            continue
        minx = int(math.floor(min(p[0] for p in P))) - 1
        miny = int(math.floor(min(p[1] for p in P))) - 1
        maxx = int(math.ceil(max(p[0] for p in P))) + 1
        maxy = int(math.ceil(max(p[1] for p in P))) + 1
        cw, ch = canvas.size
        if maxx < 0 or maxy < 0 or minx >= cw or miny >= ch:
            continue
        bw, bh = maxx - minx, maxy - miny
        # Inverse: canvas (X, Y) -> image (u, v)
        ia, ib = by_ / det, -bx_ / det
        ic, id_ = -ay_ / det, ax_ / det
        ox, oy = ulx - minx, uly - miny
        coeffs = (ia, ib, -(ia * ox + ib * oy), ic, id_, -(ic * ox + id_ * oy))
        piece = im.transform((bw, bh), Image.Transform.AFFINE, coeffs, resample=Image.Resampling.BILINEAR)
        tint = tuple(int(col[i:i + 2], 16) for i in (0, 2, 4))
        if tint != (255, 255, 255) or alpha < 1:
            r, g, b, a = piece.split()
            if tint != (255, 255, 255):
                r = r.point(lambda v, k=tint[0]: v * k // 255)
                g = g.point(lambda v, k=tint[1]: v * k // 255)
                b = b.point(lambda v, k=tint[2]: v * k // 255)
            a = a.point(lambda v: int(v * alpha))
            piece = Image.merge("RGBA", (r, g, b, a))
        cx0, cy0 = max(0, -minx), max(0, -miny)
        cx1, cy1 = min(bw, cw - minx), min(bh, ch - miny)
        if cx1 <= cx0 or cy1 <= cy0:
            continue
        canvas.alpha_composite(piece, dest=(minx + cx0, miny + cy0), source=(cx0, cy0, cx1, cy1))
