#!/usr/bin/python3
"""Builds the skeletal characters of the asset package.

    /usr/bin/python3 assets/tools/characters/build.py --out PACKAGE --work SCRATCH [--inspector PATH]

For every skeleton of assets/skeletons.tsv: renders the part drawings of its people
(assets/characters/parts.py, people.json) with rsvg-convert, packs them into one atlas page, and
writes "<name>.json" (skeleton JSON, 3.8 layout), "<name>.atlas" and "<name>.png" into
PACKAGE/Ombrel/. Rigs and animations come from assets/characters/skeletons.json. Unchanged
skeletons are skipped; part renders are cached by content in SCRATCH. Ends with the checks
(check.py) and the contact sheet SCRATCH/contact/characters.png.
"""
import argparse
import concurrent.futures
import hashlib
import json
import math
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", ".."))
CHARS = os.path.join(ASSETS, "characters")
sys.path.insert(0, HERE)
sys.path.insert(0, CHARS)

import parts  # noqa: E402
import rig as rigmod  # noqa: E402
import motions  # noqa: E402
import atlas  # noqa: E402

RES = 1.25    # atlas pixels per design unit as the figure appears on screen
FPS = 30      # sampling rate of the motions before redundant keys are dropped
TOL = {"rotate": 0.12, "translate": 0.12, "scale": 0.0015}


def read_tsv(path):
    rows = {}
    with open(path, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            if not line.strip():
                continue
            cols = dict(zip(header, line.rstrip("\n").split("\t")))
            split = lambda k: [v.strip() for v in cols.get(k, "").split(",") if v.strip()]
            rows[cols["skeleton"]] = {"animations": split("animations"), "slots": split("slots"),
                                      "bones": split("bones")}
    return rows


def load_inputs():
    with open(os.path.join(CHARS, "people.json"), encoding="utf-8") as f:
        people = json.load(f)
    with open(os.path.join(CHARS, "skeletons.json"), encoding="utf-8") as f:
        skels = json.load(f)
    req = read_tsv(os.path.join(ASSETS, "skeletons.tsv"))
    return people, skels, req


def code_hash():
    h = hashlib.sha1()
    for folder in (HERE, CHARS):
        for name in sorted(os.listdir(folder)):
            if name.endswith((".py", ".json")):
                with open(os.path.join(folder, name), "rb") as f:
                    h.update(name.encode() + f.read())
    return h.hexdigest()


def safe(name):
    return "".join(c if c.isalnum() or c in "-_" else "_" for c in name) + "_" + hashlib.sha1(name.encode()).hexdigest()[:6]


# ----------------------------------------------------------------------------------------------
# Part rendering

def person_of(people, entry):
    p = dict(people[entry["person"]])
    # A skeleton may dress its person differently from the person's usual look
    p.update(entry.get("look", {}))
    p["props"] = entry.get("props", [])
    return p


def part_svg(part, person, scale):
    x0, x1 = -320.0, 320.0
    ytop, ybot = person["height"] + 160.0, -40.0
    W, H = round((x1 - x0) * scale), round((ytop - ybot) * scale)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
           f'viewBox="{x0} {-ytop} {x1 - x0} {ytop - ybot}"><defs>{part["defs"]}</defs>{part["body"]}</svg>')
    return svg, (x0, ytop, scale)


def render_part(cache, key, svg, frame):
    """Renders one part and trims it; returns its box in person space."""
    from PIL import Image
    png, meta = os.path.join(cache, key + ".png"), os.path.join(cache, key + ".json")
    if os.path.exists(png) and os.path.exists(meta):
        with open(meta) as f:
            return json.load(f)
    src = os.path.join(cache, key + ".svg")
    raw = os.path.join(cache, key + ".raw.png")
    with open(src, "w") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "-f", "png", "-o", raw, src], check=True)
    im = Image.open(raw).convert("RGBA")
    box = im.getchannel("A").point(lambda a: 255 if a > 2 else 0).getbbox()
    x0, ytop, s = frame
    if box is None:
        info = {"empty": True}
    else:
        l, t, r, b = box
        im.crop(box).save(png, optimize=False, compress_level=1)
        info = {"cx": x0 + (l + r) / 2 / s, "cy": ytop - (t + b) / 2 / s, "w": (r - l) / s, "h": (b - t) / s}
    with open(meta, "w") as f:
        json.dump(info, f)
    os.remove(src)
    os.remove(raw)
    return info


def figures_of(desc, people):
    out = []
    for entry in desc["people"]:
        person = person_of(people, entry)
        fig = parts.figure(person, entry["view"])
        scale = round(entry["display"] * RES, 3)
        jobs = []
        for part in fig.parts:
            svg, frame = part_svg(part, person, scale)
            key = hashlib.sha1(svg.encode()).hexdigest()
            jobs.append((part["name"], key, svg, frame))
        out.append((entry, person, fig, jobs))
    return out


# ----------------------------------------------------------------------------------------------
# Animations

def simplify(times, values, tol):
    """Keeps the keys a straight line between kept neighbours cannot reproduce."""
    n = len(times)
    if n <= 2:
        return list(range(n))
    keep = [0]
    i = 0
    while i < n - 1:
        j = i + 2
        while j < n:
            ok = True
            for k in range(i + 1, j):
                u = (times[k] - times[i]) / (times[j] - times[i])
                for c in range(len(values[0])):
                    if abs(values[i][c] + (values[j][c] - values[i][c]) * u - values[k][c]) > tol:
                        ok = False
                        break
                if not ok:
                    break
            if not ok:
                break
            j += 1
        keep.append(j - 1)
        i = j - 1
    return keep


def r4(v):
    v = round(v, 4)
    return 0.0 if v == 0 else v


def sample(m):
    T = m.T
    n = int(round(T * FPS))
    times = [round(i * T / n, 5) for i in range(n + 1)]
    bones = {}
    by_bone = {}
    for (bone, ch) in m.fns:
        by_bone.setdefault(bone, set()).add(ch)
    for bone, chs in sorted(by_bone.items()):
        tl = {}
        for kind, comps in (("rotate", ("rot",)), ("translate", ("x", "y")), ("scale", ("sx", "sy"))):
            if not any(c in chs for c in comps):
                continue
            vals = [tuple(m.value(bone, c, t) if c in chs else 0.0 for c in comps) for t in times]
            if all(max(abs(a - b) for a, b in zip(v, vals[0])) <= TOL[kind] for v in vals):
                idx = [0]
                if all(abs(c) <= TOL[kind] for c in vals[0]):
                    continue
            else:
                idx = simplify(times, vals, TOL[kind])
            keys = []
            for i in idx:
                v = vals[i]
                if kind == "rotate":
                    keys.append({"time": times[i], "angle": r4(v[0])})
                elif kind == "translate":
                    keys.append({"time": times[i], "x": r4(v[0]), "y": r4(v[1])})
                else:
                    keys.append({"time": times[i], "x": r4(1 + v[0]), "y": r4(1 + v[1])})
            tl[kind] = keys
        if tl:
            bones[bone] = tl
    slots = {}
    for slot, keys in m.att.items():
        seen = {}
        for t, name in sorted(keys, key=lambda k: k[0]):
            seen[min(t, T)] = name
        slots.setdefault(slot, {})["attachment"] = [{"time": t, "name": nm} for t, nm in sorted(seen.items())]
    for slot, keys in m.col.items():
        seen = {}
        for t, c in sorted(keys, key=lambda k: k[0]):
            seen[min(t, T)] = c
        slots.setdefault(slot, {})["color"] = [{"time": t, "color": c} for t, c in sorted(seen.items())]
    return {"bones": bones, "slots": slots}


def hold(m, who, lift=0.0):
    motions.hold_camera(m, who, lambda t: lift)


def desc_args(desc, anim):
    """Per-skeleton arguments over the template's: {"args": {animation: {generator: {...}}}}
    (walk speeds differ because each scene moves each figure its own distance)."""
    return desc.get("args", {}).get(anim, {})


def run_steps(m, steps, roles, extra=None):
    gens = dict(motions.GENERATORS, hold=hold)
    for gen, who, args in steps:
        args = dict(args, **(extra or {}).get(gen, {}))
        fn = gens[gen]
        if isinstance(who, list):
            fn(m, *[roles[w] for w in who], **args)
        else:
            fn(m, roles[who], **args)
    for who in roles.values():
        motions.hang(m, who)


def complete(anims, setup_slots, duration):
    """Every animation keys every timeline any of them keys, so switching never leaves a
    property where the previous animation put it; attachments start from the setup pose."""
    bone_tls, slot_tls = set(), set()
    for a in anims.values():
        for b, tl in a["bones"].items():
            bone_tls |= {(b, k) for k in tl}
        for s, tl in a["slots"].items():
            slot_tls |= {(s, k) for k in tl}
    neutral = {"rotate": {"angle": 0.0}, "translate": {"x": 0.0, "y": 0.0}, "scale": {"x": 1.0, "y": 1.0}}
    for a in anims.values():
        a["slots"] = {s: tl for s, tl in a["slots"].items() if s in setup_slots}
    slot_tls = {(s, k) for s, k in slot_tls if s in setup_slots}
    for name, a in anims.items():
        for b, k in sorted(bone_tls):
            tl = a["bones"].setdefault(b, {})
            if k not in tl:
                tl[k] = [dict({"time": 0.0}, **neutral[k])]
        for s, k in sorted(slot_tls):
            tl = a["slots"].setdefault(s, {})
            keys = tl.setdefault(k, [])
            if not keys or keys[0]["time"] > 0:
                first = {"time": 0.0, "name": setup_slots[s].get("attachment")} if k == "attachment" else \
                        {"time": 0.0, "color": setup_slots[s].get("color", "FFFFFFFF")}
                keys.insert(0, first)
        # The length is the last key time: make sure a key sits at the end
        last = max([k["time"] for tl in a["bones"].values() for keys in tl.values() for k in keys] +
                   [k["time"] for tl in a["slots"].values() for keys in tl.values() for k in keys] + [0.0])
        if last < duration[name] - 1e-6:
            b = sorted(a["bones"])[0]
            kind = sorted(a["bones"][b])[0]
            end = dict(a["bones"][b][kind][-1])
            end["time"] = duration[name]
            a["bones"][b][kind].append(end)
        a["bones"] = {b: a["bones"][b] for b in sorted(a["bones"])}


# ----------------------------------------------------------------------------------------------
# One skeleton

def build_skeleton(name, desc, template, people, req, cache, ombrel, stamp_hash):
    from PIL import Image
    skel_desc = desc
    figs = figures_of(desc, people)
    rg = rigmod.Rig(name)
    multi = len(figs) > 1
    roles = {}
    region_images = []
    for entry, person, fig, jobs in figs:
        who = rg.add_person(entry["role"], person, entry["view"], fig, entry["place"], multi)
        roles[entry["as"]] = who
        images = {}
        for pname, key, svg, frame in jobs:
            with open(os.path.join(cache, key + ".json")) as f:
                info = json.load(f)
            if info.get("empty"):
                continue
            # An arm drawn a second time in another place of the draw order shares its picture
            base = pname[:-len("_behind")] if pname.endswith("_behind") else pname
            region = f"{entry['role']}_{base}" if multi else base
            images[pname] = dict(info, region=region)
            region_images.append((region, Image.open(os.path.join(cache, key + ".png")).convert("RGBA")))
        rg.add_parts(who, images)
    if "order" in template:
        order = [(next(w.role for a, w in roles.items() if a == r), lo, hi) for r, lo, hi in template["order"]]
        rg.slot_order_by_person(order)
    # Animations: exactly the ones the game names
    wanted = req["animations"]
    desc_of_skel = skel_desc
    anims, durations = {}, {}
    for anim in wanted:
        desc = template["anims"].get(anim)
        if desc is None:
            raise SystemExit(f"{name}: no recipe for animation {anim}")
        m = motions.Motion(desc["T"])
        run_steps(m, desc["do"], roles, desc_args(desc_of_skel, anim))
        anims[anim] = sample(m)
        durations[anim] = desc["T"]
    setup_slots = {s["name"]: s for s in rg.slots}
    complete(anims, setup_slots, durations)
    # Atlas
    seen, unique = set(), []
    for region, im in region_images:
        if region not in seen:
            seen.add(region)
            unique.append((region, im))
    pages = atlas.pack(unique)
    page_names = [name + ".png" if i == 0 else f"{name}_{i + 1}.png" for i in range(len(pages))]
    for (w, h, regs), pn in zip(pages, page_names):
        atlas.render_page(w, h, regs).save(os.path.join(ombrel, pn), optimize=True)
    atlas_path = os.path.join(ombrel, name + ".atlas")
    atlas.write(pages, page_names, atlas_path)
    # Skeleton JSON
    skins = [{"name": "default", "attachments": {s: dict(sorted(a.items())) for s, a in rg.skin.items()}}]
    doc = {"skeleton": {"hash": stamp_hash[:22], "x": 0, "y": 0, "width": 0, "height": 0, "fps": FPS, "images": ""},
           "bones": rg.bones, "slots": rg.slots, "skins": skins, "animations": anims}
    json_path = os.path.join(ombrel, name + ".json")
    with open(json_path, "w", encoding="utf-8") as f:
        json.dump(doc, f, separators=(",", ":"))
    import preview
    sk = preview.Skeleton(json_path, atlas_path)
    x0, y0, x1, y1 = preview.bounds(sk)
    doc["skeleton"].update({"x": round(x0, 2), "y": round(y0, 2), "width": round(x1 - x0, 2), "height": round(y1 - y0, 2)})
    with open(json_path, "w", encoding="utf-8") as f:
        json.dump(doc, f, separators=(",", ":"))
    return {"name": name, "durations": durations, "pages": [(w, h) for w, h, _ in pages]}


def _worker(args):
    return build_skeleton(*args)


# ----------------------------------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", required=True, help="package folder (files go to its Ombrel/)")
    ap.add_argument("--work", required=True, help="scratch folder (render cache, stamps, contact sheet)")
    ap.add_argument("--inspector", help="skeleton-inspect executable to cross-check the files with")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--force", action="store_true", help="rebuild every skeleton")
    args = ap.parse_args()
    t0 = time.time()
    ombrel = os.path.join(os.path.abspath(args.out), "Ombrel")
    work = os.path.abspath(args.work)
    cache, stamps = os.path.join(work, "parts"), os.path.join(work, "stamps")
    for d in (ombrel, cache, stamps):
        os.makedirs(d, exist_ok=True)
    people, skels, req = load_inputs()
    missing = sorted(set(req) - set(skels["skeletons"]))
    if missing:
        raise SystemExit("no description for skeletons: " + ", ".join(missing))
    base = code_hash()
    todo = []
    for name in sorted(req):
        desc = skels["skeletons"][name]
        template = skels["templates"][desc["template"]]
        h = hashlib.sha1((base + json.dumps([desc, template, req[name]], sort_keys=True)).encode()).hexdigest()
        stamp = os.path.join(stamps, safe(name))
        outs = [os.path.join(ombrel, name + ext) for ext in (".json", ".atlas", ".png")]
        if not args.force and os.path.exists(stamp) and all(os.path.exists(o) for o in outs):
            with open(stamp) as f:
                if f.read().strip() == h:
                    continue
        todo.append((name, desc, template, h, stamp))
    if todo:
        # Render every part not yet in the cache, in parallel (rsvg-convert does the work)
        jobs = {}
        for name, desc, template, h, stamp in todo:
            for _, _, _, pjobs in figures_of(desc, people):
                for _, key, svg, frame in pjobs:
                    jobs[key] = (svg, frame)
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as ex:
            list(ex.map(lambda kv: render_part(cache, kv[0], *kv[1]), jobs.items()))
        t1 = time.time()
        work_items = [(name, desc, template, people, req[name], cache, ombrel, h) for name, desc, template, h, _ in todo]
        if args.jobs > 1 and len(work_items) > 1:
            import multiprocessing
            with multiprocessing.Pool(min(args.jobs, len(work_items))) as pool:
                results = pool.map(_worker, work_items, chunksize=1)
        else:
            results = [_worker(w) for w in work_items]
        for (name, _, _, h, stamp) in todo:
            with open(stamp, "w") as f:
                f.write(h)
        print(f"characters: {len(todo)} skeleton(s) built ({len(jobs)} parts, renders {t1 - t0:.1f} s, "
              f"total {time.time() - t0:.1f} s)")
    else:
        print("characters: all skeletons up to date")
    import check
    problems = check.check_all(ombrel, req, args.inspector)
    contact = os.path.join(work, "contact", "characters.png")
    if todo or not os.path.exists(contact):
        import contact as sheet
        sheet.make(ombrel, req, skels, os.path.join(work, "contact"))
    if problems:
        for p in problems:
            print("characters: " + p, file=sys.stderr)
        raise SystemExit(1)
    print(f"characters: checks passed ({time.time() - t0:.1f} s)")


if __name__ == "__main__":
    main()
