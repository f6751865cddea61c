#!/usr/bin/python3
"""Checks the sounds and fonts of a built asset package.

    /usr/bin/python3 assets/tools/audio/check.py --out <package dir>

Every voice, effect, music, font and system-font row of assets/manifest.tsv must be present under
its exact name (optional rows only warn), every sound must decode, every story part must end
within its listed seconds, music loops must last 30-90 s without clipping, and every font must be
a well-formed font file with its licence beside it. Exits 1 on any error.
"""
import argparse
import concurrent.futures as cf
import csv
import struct
import subprocess
import sys
sys.dont_write_bytecode = True  # keep the source tree free of caches
from pathlib import Path

HERE = Path(__file__).resolve().parent
ASSETS = HERE.parents[1]
SOUND_KINDS = ("voice", "effect", "music")
LEVELS = ("38", "39", "40", "41")
LANGUAGES = ("en", "hi")


def read_tsv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return [r for r in csv.DictReader(f, delimiter="\t") if any((v or "").strip() for v in r.values())]


def sound_info(path):
    """(seconds, peak 0..1) of a decoded sound file."""
    d = subprocess.run(["soxi", "-D", str(path)], capture_output=True, text=True)
    if d.returncode != 0:
        raise ValueError(d.stderr.strip() or "does not decode")
    st = subprocess.run(["sox", str(path), "-n", "stat"], capture_output=True, text=True)
    peak = 0.0
    for line in st.stderr.splitlines():
        if line.startswith(("Maximum amplitude", "Minimum amplitude")):
            peak = max(peak, abs(float(line.split(":")[1])))
    return float(d.stdout.strip()), peak


def font_problem(path, need_devanagari=False):
    """None when the file is a well-formed TrueType/OpenType font, else what is wrong."""
    data = Path(path).read_bytes()
    if len(data) < 12:
        return "too short"
    tag = data[:4]
    if tag not in (b"\x00\x01\x00\x00", b"OTTO", b"true"):
        return f"not a TrueType/OpenType font (starts {tag!r})"
    (num,) = struct.unpack(">H", data[4:6])
    tables = {}
    for i in range(num):
        rec = data[12 + 16 * i: 28 + 16 * i]
        if len(rec) < 16:
            return "table directory cut short"
        name, _, off, length = struct.unpack(">4sIII", rec)
        if off + length > len(data):
            return f"table {name!r} runs past the end"
        tables[name] = (off, length)
    for need in (b"cmap", b"head", b"name", b"hhea", b"hmtx", b"maxp"):
        if need not in tables:
            return f"table {need.decode()} missing"
    off = tables[b"head"][0]
    if struct.unpack(">I", data[off + 12: off + 16])[0] != 0x5F0F3CF5:
        return "head table has a bad magic number"
    try:
        from fontTools.ttLib import TTFont
    except ImportError:
        return None
    try:
        cmap = TTFont(str(path), lazy=True).getBestCmap() or {}
    except Exception as e:  # noqa: BLE001 - any parse failure means a bad font
        return f"fontTools cannot read it: {e}"
    want = "नमस्ते" if need_devanagari else "Zorvelle"
    missing = [c for c in want if ord(c) not in cmap]
    return f"no glyphs for {''.join(missing)!r}" if missing else None


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, type=Path, help="package directory")
    args = ap.parse_args(argv)
    out = args.out.resolve()
    errors, warnings = [], []

    manifest = read_tsv(ASSETS / "manifest.tsv")
    fonts = {r["name"]: r for r in read_tsv(ASSETS / "fonts" / "fonts.tsv")}
    stories = read_tsv(ASSETS / "text" / "stories.tsv")

    def missing(row, what):
        (errors if row["required"].strip() == "yes" else warnings).append(f"{what}: missing")

    sounds = []
    for row in manifest:
        kind, name = row["kind"].strip(), row["file"]
        if kind in SOUND_KINDS:
            p = out / "MP3" / name
            if p.is_file():
                sounds.append((kind, p))
            else:
                missing(row, f"MP3/{name}")
        elif kind in ("font", "system-font"):
            r = fonts.get(name)
            if r is None:
                errors.append(f"{name}: no row in fonts.tsv")
                continue
            p = out / "Ombrel" / r["file"]
            if not p.is_file():
                missing(row, f"Ombrel/{r['file']}")
    for r in fonts.values():
        p = out / "Ombrel" / r["file"]
        if p.is_file():
            prob = font_problem(p, need_devanagari=r["role"] == "fallback")
            if prob:
                errors.append(f"Ombrel/{r['file']}: {prob}")
        if not (out / "Ombrel" / r["licence"]).is_file():
            errors.append(f"Ombrel/{r['licence']}: licence of {r['file']} missing")
        fb = r.get("devanagari", "").strip()
        if r["role"] != "fallback" and (not fb or fb not in fonts):
            errors.append(f"{r['name']}: Devanagari fallback {fb!r} is not a row of fonts.tsv")

    with cf.ThreadPoolExecutor(max_workers=8) as pool:
        infos = dict(zip([p for _, p in sounds], pool.map(lambda kp: _safe(sound_info, kp[1]), sounds)))
    for kind, p in sounds:
        info = infos[p]
        if isinstance(info, Exception):
            errors.append(f"MP3/{p.name}: {info}")
            continue
        secs, peak = info
        if secs < 0.05:
            errors.append(f"MP3/{p.name}: only {secs:.3f} s long")
        if peak >= 0.999:
            errors.append(f"MP3/{p.name}: clips (peak {peak:.3f})")
        if kind == "music" and not 30 <= secs <= 90:
            errors.append(f"MP3/{p.name}: loop lasts {secs:.1f} s, outside 30-90 s")

    voices = {r["file"] for r in manifest if r["kind"].strip() == "voice"}
    seen = {}
    for r in stories:
        key = (r["level"], r["language"])
        seen.setdefault(key, []).append(int(r["part"]))
        if r["file"] not in voices:
            errors.append(f"stories.tsv: {r['file']} is not a voice of the manifest")
        if not r["text"].strip():
            errors.append(f"stories.tsv: {r['file']} has no text")
        p = out / "MP3" / r["file"]
        info = infos.get(p)
        if info is None or isinstance(info, Exception):
            continue
        limit = float(r["max_seconds"])
        if info[0] > limit:
            errors.append(f"MP3/{r['file']}: lasts {info[0]:.2f} s, over its {limit} s")
    for level in LEVELS:
        for lang in LANGUAGES:
            parts = seen.get((level, lang))
            if not parts:
                errors.append(f"stories.tsv: no story for level {level} in {lang}")
            elif sorted(parts) != list(range(1, len(parts) + 1)):
                errors.append(f"stories.tsv: level {level} {lang} parts are {sorted(parts)}")

    for w in warnings:
        print("warning:", w)
    for e in errors:
        print("error:", e)
    print(f"checked {len(sounds)} sounds, {len(fonts)} fonts, {len(stories)} story parts: "
          f"{len(errors)} errors, {len(warnings)} warnings")
    return 1 if errors else 0


def _safe(fn, *a):
    try:
        return fn(*a)
    except Exception as e:  # noqa: BLE001 - reported per file
        return e


if __name__ == "__main__":
    sys.exit(main())
