#!/usr/bin/python3
"""Build the pictures and particle files of the asset package.

    /usr/bin/python3 assets/tools/pictures/build.py --out <package dir> --work <scratch dir>

Every picture is drawn by a Python function in assets/pictures/ that emits SVG; rsvg-convert turns
it into <out>/Ombrel/<name> (PNG RGBA). A picture is rendered again only when its SVG text or this
tool changed (stamps in <work>/stamps.json). Also writes assets/pictures/sizes.tsv and a contact
sheet in <work>/contact/.
"""
import argparse
import hashlib
import html
import importlib
import json
import os
import subprocess
import sys
import time
from multiprocessing import Pool
from pathlib import Path

HERE = Path(__file__).resolve().parent
ASSETS = HERE.parents[1]
SOURCES = ASSETS / "pictures"
MANIFEST = ASSETS / "manifest.tsv"
SIZES = SOURCES / "sizes.tsv"


def load_sources():
    sys.dont_write_bytecode = True  # keep the source folder clean
    sys.path.insert(0, str(SOURCES))
    import art  # noqa: E402  (the shared registry lives there)
    for f in sorted(SOURCES.glob("*.py")):
        if f.stem != "art":
            importlib.import_module(f.stem)
    import particles
    return art, particles


def manifest_rows():
    rows = []
    with open(MANIFEST, encoding="utf-8") as fh:
        next(fh)
        for line in fh:
            parts = line.rstrip("\n").split("\t")
            if len(parts) >= 3 and parts[1] in ("picture", "frame", "particle"):
                rows.append((parts[0], parts[1], parts[2]))
    return rows


def tool_key():
    h = hashlib.sha256(Path(__file__).read_bytes())
    try:
        h.update(subprocess.run(["rsvg-convert", "--version"], capture_output=True, text=True).stdout.encode())
    except OSError:
        pass
    return h.hexdigest()


def render(job):
    name, svg_path, out_path, w, h = job
    r = subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png", "-o", out_path, svg_path],
                       capture_output=True, text=True)
    if r.returncode == 0:
        # Opaque pictures come out as RGB; the package holds RGBA throughout
        from PIL import Image
        with Image.open(out_path) as im:
            mode = im.mode
            if mode != "RGBA":
                rgba = im.convert("RGBA")
        if mode != "RGBA":
            rgba.save(out_path, optimize=False)
    return name, r.returncode, r.stderr.strip()


def write_if_changed(path, text):
    path = Path(path)
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return False
    path.parent.mkdir(parents=True, exist_ok=True)
    tmp = path.with_suffix(path.suffix + ".tmp")
    tmp.write_text(text, encoding="utf-8")
    os.replace(tmp, path)
    return True


def contact_sheet(names, ombrel, contact_dir, sizes):
    from PIL import Image, ImageDraw, ImageFont
    contact_dir.mkdir(parents=True, exist_ok=True)
    rel = os.path.relpath(ombrel, contact_dir)
    cells = "\n".join(
        f'<figure><img src="{html.escape(rel)}/{html.escape(n)}" loading="lazy"><figcaption>{html.escape(n)}'
        f' <small>{sizes[n][0]}×{sizes[n][1]}</small></figcaption></figure>' for n in names)
    (contact_dir / "pictures.html").write_text(
        "<!doctype html><meta charset=utf-8><title>Pictures</title><style>"
        "body{font-family:sans-serif;background:#333;color:#eee;display:flex;flex-wrap:wrap;gap:8px}"
        "figure{margin:0;width:220px;background:repeating-conic-gradient(#888 0 25%,#aaa 0 50%) 0 0/16px 16px}"
        "img{max-width:220px;max-height:180px;display:block;margin:auto}"
        "figcaption{background:#222;font-size:11px;padding:2px;word-break:break-all}</style>\n"
        + cells + "\n", encoding="utf-8")
    cw, ch, cols = 200, 170, 12
    rows = (len(names) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * cw, rows * ch), (60, 50, 48))
    checker = Image.new("RGB", (cw - 8, ch - 28), (170, 170, 170))
    dc = ImageDraw.Draw(checker)
    for y in range(0, ch, 12):
        for x in range(0, cw, 12):
            if (x // 12 + y // 12) % 2:
                dc.rectangle([x, y, x + 11, y + 11], fill=(140, 140, 140))
    try:
        font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11)
    except OSError:
        font = ImageFont.load_default()
    draw = ImageDraw.Draw(sheet)
    for i, n in enumerate(names):
        x0, y0 = (i % cols) * cw + 4, (i // cols) * ch + 4
        sheet.paste(checker, (x0, y0))
        try:
            im = Image.open(ombrel / n).convert("RGBA")
        except OSError:
            draw.text((x0 + 4, y0 + 40), "MISSING", fill=(255, 80, 80), font=font)
            continue
        im.thumbnail((cw - 8, ch - 28))
        sheet.paste(im, (x0 + (cw - 8 - im.width) // 2, y0 + (ch - 28 - im.height) // 2), im)
        label = n if len(n) <= 30 else n[:29] + "…"
        draw.text((x0, y0 + ch - 24), label, fill=(255, 240, 220), font=font)
    sheet.save(contact_dir / "pictures.png", optimize=False)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="package root; pictures go to <out>/Ombrel")
    ap.add_argument("--work", required=True, help="scratch folder for SVGs, stamps and the contact sheet")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--force", action="store_true", help="render everything again")
    args = ap.parse_args()
    t0 = time.time()

    art, particles = load_sources()
    ombrel = Path(args.out).resolve() / "Ombrel"
    work = Path(args.work).resolve()
    svg_dir = work / "svg"
    ombrel.mkdir(parents=True, exist_ok=True)
    svg_dir.mkdir(parents=True, exist_ok=True)

    missing = [n for n, kind, req in manifest_rows()
               if kind != "particle" and n not in art.REGISTRY]
    missing += [n for n, kind, req in manifest_rows() if kind == "particle" and n not in particles.SYSTEMS]
    if missing:
        print("pictures: no source for " + ", ".join(missing), file=sys.stderr)
        return 1

    sizes = {n: (w, h) for n, (w, h, _) in art.REGISTRY.items()}
    table = "file\twidth\theight\n" + "".join(f"{n}\t{w}\t{h}\n" for n, (w, h) in sorted(sizes.items()))
    write_if_changed(SIZES, table)

    stamp_file = work / "stamps.json"
    try:
        stamps = json.loads(stamp_file.read_text())
    except (OSError, ValueError):
        stamps = {}
    tk = tool_key()
    jobs, keys = [], {}
    for name, (w, h, fn) in sorted(art.REGISTRY.items()):
        p = art.Pic(w, h)
        fn(p)
        svg = p.svg()
        key = hashlib.sha256((tk + svg).encode()).hexdigest()
        keys[name] = key
        out = ombrel / name
        if not args.force and stamps.get(name) == key and out.exists():
            continue
        svg_path = svg_dir / (name[:-4] + ".svg")
        svg_path.write_text(svg, encoding="utf-8")
        jobs.append((name, str(svg_path), str(out), w, h))

    failed = []
    if jobs:
        with Pool(max(1, min(args.jobs, len(jobs)))) as pool:
            for name, rc, err in pool.imap_unordered(render, jobs, chunksize=2):
                if rc != 0:
                    failed.append(name)
                    print(f"pictures: {name}: rsvg-convert failed: {err}", file=sys.stderr)
                else:
                    stamps[name] = keys[name]
    for name in failed:
        stamps.pop(name, None)
    stamp_file.write_text(json.dumps(stamps, indent=0, sort_keys=True))

    plists = 0
    for name, text in particles.plists().items():
        plists += write_if_changed(ombrel / name, text)

    contact = work / "contact" / "pictures.png"
    if jobs or not contact.exists():
        contact_sheet(sorted(sizes), ombrel, work / "contact", sizes)

    print(f"pictures: {len(jobs) - len(failed)} rendered, {len(sizes) - len(jobs)} unchanged, "
          f"{plists} particle files written, {time.time() - t0:.1f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
