#!/usr/bin/python3
"""Check the pictures and particle files of a built package.

    /usr/bin/python3 assets/tools/pictures/check.py --out <package dir>

Every picture, frame and particle row of assets/manifest.tsv must be in <out>/Ombrel under its
exact name; pictures must decode as PNG and have the size recorded in assets/pictures/sizes.tsv;
particle files must parse and their texture must be there. Optional rows may be absent.
Exit status 0 when all is well, 1 otherwise (each fault on its own line).
"""
import argparse
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

ASSETS = Path(__file__).resolve().parents[2]


def read_sizes():
    sizes = {}
    with open(ASSETS / "pictures" / "sizes.tsv", encoding="utf-8") as fh:
        next(fh)
        for line in fh:
            name, w, h = line.rstrip("\n").split("\t")
            sizes[name] = (int(w), int(h))
    return sizes


def check_plist(path, ombrel):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        return [f"{path.name}: not a property list ({e})"]
    d = root.find("dict")
    if root.tag != "plist" or d is None:
        return [f"{path.name}: no <plist><dict>"]
    items = list(d)
    values = {items[i].text: items[i + 1] for i in range(0, len(items) - 1, 2) if items[i].tag == "key"}
    faults = [f"{path.name}: missing key {k}" for k in ("maxParticles", "particleLifespan", "duration",
                                                      "textureFileName") if k not in values]
    tex = values.get("textureFileName")
    if tex is not None and not (ombrel / (tex.text or "")).is_file():
        faults.append(f"{path.name}: texture {tex.text} is missing")
    return faults


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="package root holding Ombrel/")
    args = ap.parse_args()
    from PIL import Image

    ombrel = Path(args.out) / "Ombrel"
    sizes = read_sizes()
    faults, checked = [], 0
    with open(ASSETS / "manifest.tsv", encoding="utf-8") as fh:
        next(fh)
        rows = [line.rstrip("\n").split("\t") for line in fh if line.strip()]
    for name, kind, required, *_ in rows:
        if kind not in ("picture", "frame", "particle"):
            continue
        path = ombrel / name
        if not path.is_file():
            if required == "yes":
                faults.append(f"{name}: missing")
            continue
        checked += 1
        if kind == "particle":
            faults += check_plist(path, ombrel)
            continue
        try:
            with Image.open(path) as im:
                im.load()
                fmt, size, mode = im.format, im.size, im.mode
        except OSError as e:
            faults.append(f"{name}: does not decode ({e})")
            continue
        if fmt != "PNG":
            faults.append(f"{name}: is {fmt}, not PNG")
        if mode != "RGBA":
            faults.append(f"{name}: mode {mode}, expected RGBA")
        if name not in sizes:
            faults.append(f"{name}: not in sizes.tsv")
        elif sizes[name] != size:
            faults.append(f"{name}: {size[0]}x{size[1]}, sizes.tsv says {sizes[name][0]}x{sizes[name][1]}")
    for f in faults:
        print(f, file=sys.stderr)
    print(f"pictures check: {checked} files checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
