#!/usr/bin/python3
"""Checks the built skeletons against assets/skeletons.tsv: every listed animation (and no
other), slot and bone; lengths equal to the last key time and never zero; atlas regions and pages
consistent. With --inspector (or from build.py) also compares the runtime inspector's `info`.

    /usr/bin/python3 assets/tools/characters/check.py --out PACKAGE [--inspector PATH]
"""
import argparse
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import atlas as atlasfile  # noqa: E402


# Lengths the scenes build their timing on: (skeleton, animation) -> [low, high). The photo of the
# prank game opens after the whole seconds of the click, with the engine paused: the camera tap's
# 2-s busy delay must be over by then, and the walk-off must not have begun.
LENGTH_LIMITS = {("camera BOY", "click"): (3.0, 4.0)}


# The farewell makes these slots transparent on the walking relatives; their with-bride skeletons,
# which take over in the same place, must not draw them either, or they pop at every swap.
HIDDEN_AT_SWAP = {("Viday_mama", "Viday_mamaBride"): ("chasma",), ("Viday_papa", "Viday_papaWithBride"): ("chasma",)}


def swap_problems(ombrel):
    problems = []
    for (walker, pair), slots in HIDDEN_AT_SWAP.items():
        paths = [os.path.join(ombrel, n + ".json") for n in (walker, pair)]
        if not all(os.path.exists(p) for p in paths):
            continue
        with open(paths[1], encoding="utf-8") as f:
            drawn = {s["name"] for s in json.load(f)["slots"]}
        for slot in slots:
            if any(d == slot or d.endswith("_" + slot) for d in drawn):
                problems.append(f"{pair}: draws {slot}, which the scene hides on {walker}")
    return problems


def last_key_time(anim):
    t = 0.0
    for group in ("bones", "slots"):
        for tl in anim.get(group, {}).values():
            for keys in tl.values():
                for k in keys:
                    t = max(t, float(k.get("time", 0.0)))
    for k in anim.get("events", []) + anim.get("drawOrder", []):
        t = max(t, float(k.get("time", 0.0)))
    return t


def check_one(ombrel, name, want):
    from PIL import Image
    problems = []
    jp, ap = os.path.join(ombrel, name + ".json"), os.path.join(ombrel, name + ".atlas")
    if not (os.path.exists(jp) and os.path.exists(ap)):
        return [f"{name}: files missing"], None
    with open(jp, encoding="utf-8") as f:
        doc = json.load(f)
    bones = [b["name"] for b in doc["bones"]]
    seen = set()
    for b in doc["bones"]:
        if "parent" in b and b["parent"] not in seen:
            problems.append(f"{name}: bone {b['name']} listed before its parent")
        seen.add(b["name"])
    slots = [s["name"] for s in doc["slots"]]
    for s in doc["slots"]:
        if s["bone"] not in seen:
            problems.append(f"{name}: slot {s['name']} on unknown bone {s['bone']}")
    for b in want["bones"]:
        if b not in bones:
            problems.append(f"{name}: bone {b} missing")
    for s in want["slots"]:
        if s not in slots:
            problems.append(f"{name}: slot {s} missing")
    anims = doc.get("animations", {})
    if sorted(anims) != sorted(want["animations"]):
        problems.append(f"{name}: animations {sorted(anims)} != {sorted(want['animations'])}")
    durations = {}
    for a, body in anims.items():
        d = last_key_time(body)
        durations[a] = d
        if d <= 0:
            problems.append(f"{name}: animation {a} has no length")
        low, high = LENGTH_LIMITS.get((name, a), (0.0, float("inf")))
        if not low <= d < high:
            problems.append(f"{name}: animation {a} lasts {d:.3f} s, the scene needs [{low}, {high})")
        for group, known in (("bones", set(bones)), ("slots", set(slots))):
            for target in body.get(group, {}):
                if target not in known:
                    problems.append(f"{name}: animation {a} keys unknown {group[:-1]} {target}")
    pages, regions = atlasfile.read(ap)
    for page, props in pages.items():
        pp = os.path.join(ombrel, page)
        if not os.path.exists(pp):
            problems.append(f"{name}: page {page} missing")
            continue
        size = tuple(int(v) for v in props["size"])
        with Image.open(pp) as im:
            if im.size != size:
                problems.append(f"{name}: page {page} is {im.size}, atlas says {size}")
        for r, rp in regions.items():
            if rp["page"] != page:
                continue
            x, y = (int(v) for v in rp["xy"])
            w, h = (int(v) for v in rp["size"])
            if x < 0 or y < 0 or x + w > size[0] or y + h > size[1]:
                problems.append(f"{name}: region {r} outside its page")
    for skin in doc.get("skins", []):
        for slot, atts in skin["attachments"].items():
            for key, att in atts.items():
                if att.get("path", key) not in regions:
                    problems.append(f"{name}: attachment {slot}/{key} has no region")
    return problems, {"bones": bones, "slots": slots, "durations": durations,
                      "skins": [s["name"] for s in doc.get("skins", [])]}


def names(items):
    out = []
    for it in items or []:
        out.append(it["name"] if isinstance(it, dict) else str(it))
    return out


def compare_inspector(inspector, ombrel, name, mine):
    jp, ap = os.path.join(ombrel, name + ".json"), os.path.join(ombrel, name + ".atlas")
    try:
        run = subprocess.run([inspector, "info", jp, ap], capture_output=True, text=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired) as e:
        return [f"{name}: inspector failed to run: {e}"]
    if run.returncode != 0:
        return [f"{name}: inspector exit {run.returncode}: {run.stderr.strip()[:300]}"]
    try:
        info = json.loads(run.stdout)
    except ValueError:
        return [f"{name}: inspector printed no JSON"]
    problems = []
    if names(info.get("bones")) != mine["bones"]:
        problems.append(f"{name}: inspector bones differ")
    if names(info.get("slots")) != mine["slots"]:
        problems.append(f"{name}: inspector slots differ")
    if "skins" in info and names(info["skins"]) != mine["skins"]:
        problems.append(f"{name}: inspector skins differ")
    anims = info.get("animations", [])
    got = {}
    if isinstance(anims, dict):
        got = {k: (v.get("duration") if isinstance(v, dict) else v) for k, v in anims.items()}
    else:
        got = {a["name"]: a.get("duration") for a in anims if isinstance(a, dict)}
    if sorted(got) != sorted(mine["durations"]):
        problems.append(f"{name}: inspector animations {sorted(got)}")
    for a, d in mine["durations"].items():
        if a in got and got[a] is not None and abs(float(got[a]) - d) > 1e-3:
            problems.append(f"{name}: inspector says {a} lasts {got[a]}, file {d}")
    return problems


def manifest_names():
    path = os.path.join(HERE, "..", "..", "manifest.tsv")
    if not os.path.exists(path):
        return set()
    with open(path, encoding="utf-8") as f:
        return {line.split("\t")[0] for line in f if "\t" in line}


def check_all(ombrel, req, inspector=None):
    problems = []
    taken = manifest_names()
    for name in sorted(req):
        ap = os.path.join(ombrel, name + ".atlas")
        if os.path.exists(ap):
            for page in atlasfile.read(ap)[0]:
                if page in taken:
                    problems.append(f"{name}: atlas page {page} has the name of another asset")
    problems += swap_problems(ombrel)
    for name in sorted(req):
        p, mine = check_one(ombrel, name, req[name])
        problems += p
        if inspector and mine and not p:
            problems += compare_inspector(inspector, ombrel, name, mine)
    return problems


def main():
    ap = argparse.ArgumentParser(description="Checks the built skeletons.")
    ap.add_argument("--out", required=True)
    ap.add_argument("--inspector")
    args = ap.parse_args()
    from build import read_tsv, ASSETS
    req = read_tsv(os.path.join(ASSETS, "skeletons.tsv"))
    problems = check_all(os.path.join(args.out, "Ombrel"), req, args.inspector)
    for p in problems:
        print(p)
    print("ok" if not problems else f"{len(problems)} problem(s)")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
