#!/usr/bin/python3
"""Builds the sounds and fonts of the asset package.

    /usr/bin/python3 assets/tools/audio/build.py --out <package dir> --work <scratch dir>

Voices (assets/text/voices.tsv, assets/text/stories.tsv) are spoken with espeak-ng and cleaned up
with sox; effects are synthesised from assets/audio/effects.py; music loops are written as MIDI from
assets/audio/music/*.song and rendered with fluidsynth; everything is encoded with lame into
<out>/MP3/. Fonts listed in assets/fonts/fonts.tsv are copied with their licences into <out>/Ombrel/.
Each output is keyed by a hash of its inputs and of the tools; unchanged outputs are skipped.
"""
import argparse
import concurrent.futures as cf
import csv
import hashlib
import json
import math
import os
import shutil
import subprocess
import sys
sys.dont_write_bytecode = True  # keep the source tree free of caches
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
ASSETS = HERE.parents[1]
TEXT = ASSETS / "text"
AUDIO = ASSETS / "audio"
MUSIC = AUDIO / "music"
FONTS_TSV = ASSETS / "fonts" / "fonts.tsv"
SOUNDFONT = Path("/usr/share/sounds/sf2/FluidR3_GM.sf2")

sys.path.insert(0, str(HERE))
sys.path.insert(0, str(AUDIO))

# Bumped by hand when the processing below changes in a way the hashed sources do not show.
RECIPE_VERSION = "1"

VOICE_RATE = 22050
MP3_PAD = 0.2   # seconds kept free below a story part's limit for encoder padding and rounding

# Warm, even narrator; gentle low lift, a little less glare, trimmed silence, click-free edges.
def voice_chain(src, dst):
    return ["sox", str(src), "-r", str(VOICE_RATE), "-b", "16", str(dst),
            "silence", "1", "0.02", "0.4%", "fade", "q", "0.012", "reverse",
            "silence", "1", "0.02", "0.4%", "fade", "q", "0.04", "reverse",
            "highpass", "80", "bass", "+3", "180", "equalizer", "3200", "1.0q", "-2.5",
            "treble", "-1.5", "6000", "gain", "-n", "-1.5", "pad", "0.04", "0.12"]


def read_tsv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return [r for r in csv.DictReader(f, delimiter="\t") if any((v or "").strip() for v in r.values())]


def sha(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(p if isinstance(p, bytes) else str(p).encode("utf-8"))
        h.update(b"\0")
    return h.hexdigest()


def tool_versions():
    out = []
    for cmd in (["espeak-ng", "--version"], ["sox", "--version"], ["lame", "--version"],
                ["fluidsynth", "--version"]):
        try:
            r = subprocess.run(cmd, capture_output=True, text=True, timeout=20)
            out.append((r.stdout or r.stderr).splitlines()[0] if (r.stdout or r.stderr) else cmd[0])
        except (OSError, subprocess.SubprocessError):
            out.append(cmd[0] + " missing")
    return "|".join(out)


def run(cmd, **kw):
    r = subprocess.run(cmd, capture_output=True, text=True, **kw)
    if r.returncode != 0:
        raise RuntimeError(f"{cmd[0]} failed ({r.returncode}): {' '.join(map(str, cmd))}\n{r.stderr.strip()}")
    return r


def duration(path):
    return float(run(["soxi", "-D", str(path)]).stdout.strip())


def encode_mp3(wav, mp3, mono=True, kbps=64):
    run(["lame", "--quiet", "--noreplaygain", "-q", "2", "-m", "m" if mono else "j", "-b", str(kbps),
         str(wav), str(mp3)])


# ---- jobs (run in worker processes) ------------------------------------------------------------

def job_voice(voice_job, tmp):
    """voice_job: file, language, text, speaker preset, optional max_seconds. Returns notes for the log."""
    tmp = Path(tmp)
    preset = voice_job["preset"]
    txt = tmp / "text.txt"
    txt.write_text(voice_job["text"], encoding="utf-8")
    speed = int(preset["speed"])
    limit = voice_job.get("max_seconds")
    for attempt in range(6):
        raw, proc = tmp / "raw.wav", tmp / "proc.wav"
        run(["espeak-ng", "-v", preset["voice"], "-s", str(speed), "-p", str(preset["pitch"]),
             "-a", str(preset.get("amplitude", 120)), "-g", str(preset.get("gap", 1)),
             "-w", str(raw), "-f", str(txt)])
        run(voice_chain(raw, proc))
        d = duration(proc)
        if limit is None or d <= limit - MP3_PAD:
            break
        # espeak's rate is roughly words per minute: scale it by the overshoot, a little extra
        speech, room = d - 0.16, limit - MP3_PAD - 0.16
        speed = int(math.ceil(speed * speech / room * 1.02)) + 1
        if speed > preset.get("max_speed", 260):
            raise RuntimeError(f"{voice_job['file']}: text too long for {limit} s even at speed {speed}")
    else:
        raise RuntimeError(f"{voice_job['file']}: could not fit {limit} s")
    encode_mp3(proc, tmp / "out.mp3", mono=True, kbps=64)
    note = f"speed {speed}, {d:.2f} s" + (f" of {limit} s" if limit else "")
    return str(tmp / "out.mp3"), note


def job_effect(name, tmp):
    import numpy as np
    import dsp
    import effects
    fn, gain = effects.EFFECTS[name]
    rng = np.random.default_rng(int(sha(name)[:8], 16))
    x = np.asarray(fn(rng), dtype=np.float64)
    x -= np.mean(x)
    # match loudness on the loudest 50 ms, never above the peak cap
    win = int(0.05 * dsp.SR)
    sq = np.convolve(x * x, np.ones(win) / win, mode="same") if len(x) > win else np.array([np.mean(x * x)])
    loud = math.sqrt(max(float(np.max(sq)), 1e-12))
    g = dsp.db(effects.LEVEL_DB + gain) / loud
    peak = float(np.max(np.abs(x))) or 1.0
    g = min(g, dsp.db(effects.PEAK_DB) / peak)
    x = dsp.fade(x * g, 0.002, min(0.02, len(x) / dsp.SR / 4))
    x = np.concatenate([x, np.zeros(int(0.02 * dsp.SR))])
    tmp = Path(tmp)
    (tmp / "raw.f32").write_bytes(x.astype("<f4").tobytes())
    run(["sox", "-t", "f32", "-r", str(dsp.SR), "-c", "1", str(tmp / "raw.f32"), "-b", "16",
         str(tmp / "fx.wav"), "highpass", "25", "dither"])
    encode_mp3(tmp / "fx.wav", tmp / "out.mp3", mono=True, kbps=96)
    return str(tmp / "out.mp3"), f"{len(x) / dsp.SR:.2f} s, gain {20 * math.log10(g):+.1f} dB"


MUSIC_PEAK_DB = -1.5
MUSIC_RMS_DB = -19.0
MUSIC_REVERB = ["40", "50", "70", "100", "12", "-5"]   # reverberance, damping, room, depth, pre-delay, wet dB


def job_music(path, tmp):
    import numpy as np
    import song as songmod
    tmp = Path(tmp)
    song = songmod.parse(Path(path).read_text(encoding="utf-8"), Path(path).name).snap_tempo()
    if not 30 <= song.loop_seconds <= 90:
        raise RuntimeError(f"{path}: loop lasts {song.loop_seconds:.1f} s, outside 30-90 s")
    mid = tmp / "song.mid"
    mid.write_bytes(songmod.to_midi(song, repeats=3))
    sr = 44100
    # The synthesiser's own reverb and chorus are modulated and would make every pass differ; the
    # dry render repeats exactly, and sox's reverb (time-invariant) keeps it so.
    run(["fluidsynth", "-ni", "-q", "-R", "0", "-C", "0", "-F", str(tmp / "render.wav"), "-r", str(sr),
         "-g", "0.6", "-o", "synth.cpu-cores=1", str(SOUNDFONT), str(mid)])
    run(["sox", str(tmp / "render.wav"), "-t", "f32", "-c", "2", str(tmp / "render.f32"),
         "reverb", *MUSIC_REVERB])
    x = np.frombuffer((tmp / "render.f32").read_bytes(), dtype="<f4").reshape(-1, 2).astype(np.float64)
    n = int(round(song.loop_seconds * sr))
    if len(x) < 3 * n:
        raise RuntimeError(f"{path}: render too short")
    # The middle pass starts with the first pass's reverb tail, exactly what follows the loop's
    # end, so one pass cut from it repeats seamlessly. Start it on a rising zero crossing.
    mono = x[:, 0] + x[:, 1]
    lo, hi = n - 4000, n + 4000
    cand = np.where((mono[lo:hi] <= 0) & (mono[lo + 1:hi + 1] > 0))[0]
    start = lo + int(cand[np.argmin(np.abs(cand + lo - n))]) + 1 if len(cand) else n
    seg = x[start:start + n].copy()
    drift = float(np.sqrt(np.mean((x[start + n:start + n + sr] - x[start:start + sr]) ** 2)))
    rms = math.sqrt(float(np.mean(seg ** 2)))
    g = min(10 ** (MUSIC_RMS_DB / 20) / rms, 10 ** (MUSIC_PEAK_DB / 20) / float(np.max(np.abs(seg))))
    seg *= g
    (tmp / "loop.f32").write_bytes(seg.astype("<f4").tobytes())
    run(["sox", "-t", "f32", "-r", str(sr), "-c", "2", str(tmp / "loop.f32"), "-b", "16",
         str(tmp / "loop.wav"), "dither"])
    encode_mp3(tmp / "loop.wav", tmp / "out.mp3", mono=False, kbps=128)
    return str(tmp / "out.mp3"), (f"{n / sr:.2f} s at {song.tempo:.2f} bpm, "
                                  f"peak {20 * math.log10(np.max(np.abs(seg))):.1f} dBFS, "
                                  f"rms {20 * math.log10(math.sqrt(np.mean(seg ** 2))):.1f} dBFS, "
                                  f"pass-to-pass difference {20 * math.log10(drift / rms + 1e-12):.0f} dB")


def run_job(kind, arg, tmp):
    return {"voice": job_voice, "effect": job_effect, "music": job_music}[kind](arg, tmp)


# ---- planning ------------------------------------------------------------------------------------

def spoken(text, lang, lexicon):
    """The text as espeak-ng should read it: words of the lexicon become inline phonemes."""
    import re
    for word, phon in lexicon.get(lang, {}).items():
        text = re.sub(rf"(?<![\w\[]){re.escape(word)}(?![\w\]])", f"[[{phon}]]", text, flags=re.IGNORECASE)
    return text


def plan(out, tools):
    speakers = json.loads((AUDIO / "speakers.json").read_text(encoding="utf-8"))
    lexicon = {}
    for r in read_tsv(AUDIO / "pronunciations.tsv"):
        lexicon.setdefault(r["language"], {})[r["word"]] = r["phonemes"]
    chain = " ".join(voice_chain("in", "out")) + f"|{MP3_PAD}|{VOICE_RATE}|{RECIPE_VERSION}"
    jobs = []   # (kind, output path, key, argument)

    def voice(file, lang, text, speaker, max_seconds=None):
        preset = dict(speakers[speaker][lang])
        voice_job = {"file": file, "text": spoken(text.strip(), lang, lexicon), "preset": preset}
        if max_seconds is not None:
            voice_job["max_seconds"] = float(max_seconds)
        key = sha("voice", json.dumps(voice_job, sort_keys=True, ensure_ascii=False), chain, tools)
        jobs.append(("voice", out / "MP3" / file, key, voice_job))

    for r in read_tsv(TEXT / "voices.tsv"):
        voice(r["file"], r["language"], r["text"], (r.get("speaker") or "narrator").strip())
    for r in read_tsv(TEXT / "stories.tsv"):
        voice(r["file"], r["language"], r["text"], "story", r["max_seconds"])

    import effects
    fx_src = (AUDIO / "effects.py").read_bytes() + (AUDIO / "dsp.py").read_bytes()
    fx_key = sha("effect", fx_src, Path(__file__).read_bytes(), tools)
    for name in effects.EFFECTS:
        jobs.append(("effect", out / "MP3" / name, sha(fx_key, name), name))

    sf = SOUNDFONT.stat()
    song_src = (HERE / "song.py").read_bytes()
    for path in sorted(MUSIC.glob("*.song")):
        key = sha("music", path.read_bytes(), song_src, Path(__file__).read_bytes(), sf.st_size,
                  int(sf.st_mtime), tools)
        jobs.append(("music", out / "MP3" / (path.stem + ".mp3"), key, str(path)))
    return jobs


def build_fonts(out, stamps, log):
    """Copies each font and licence listed in fonts.tsv; returns the number of files copied."""
    dest = out / "Ombrel"
    (dest / "licenses").mkdir(parents=True, exist_ok=True)
    copied = 0
    pairs = []
    for r in read_tsv(FONTS_TSV):
        pairs.append((Path(r["source"]), dest / r["file"]))
        pkg = r["package"]
        pairs.append((Path("/usr/share/doc") / pkg / "copyright", dest / r["licence"]))
    seen = set()
    for src, dst in pairs:
        if dst in seen:
            continue
        seen.add(dst)
        if not src.is_file():
            raise RuntimeError(f"font source missing: {src} (install its Debian package)")
        st = src.stat()
        key = sha("copy", src, st.st_size, int(st.st_mtime))
        rel = str(dst.relative_to(out))
        if stamps.get(rel) == key and dst.is_file() and dst.stat().st_size == st.st_size:
            continue
        tmp = dst.with_name(dst.name + ".part")
        shutil.copyfile(src, tmp)
        os.replace(tmp, dst)
        stamps[rel] = key
        copied += 1
        log(f"font  {rel}")
    return copied


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, type=Path, help="package directory")
    ap.add_argument("--work", required=True, type=Path, help="scratch directory (keeps the build stamps)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args(argv)
    out, work = args.out.resolve(), args.work.resolve()
    (out / "MP3").mkdir(parents=True, exist_ok=True)
    work.mkdir(parents=True, exist_ok=True)
    log = (lambda s: None) if args.quiet else (lambda s: print(s, flush=True))

    stamp_file = work / "stamps.json"
    try:
        stamps = json.loads(stamp_file.read_text())
    except (OSError, ValueError):
        stamps = {}

    def save():
        tmp = stamp_file.with_suffix(".part")
        tmp.write_text(json.dumps(stamps, indent=0, sort_keys=True))
        os.replace(tmp, stamp_file)

    tools = tool_versions()
    jobs = plan(out, tools)
    names = [j[1].name for j in jobs]
    dup = {n for n in names if names.count(n) > 1}
    if dup:
        raise SystemExit(f"sound file named twice: {sorted(dup)}")
    todo = [j for j in jobs
            if not (stamps.get(str(j[1].relative_to(out))) == j[2] and j[1].is_file() and j[1].stat().st_size > 0)]
    failures = []
    copied = build_fonts(out, stamps, log)
    # outputs of this tool that no source names any more (a renamed voice, a removed effect)
    planned = {str(j[1].relative_to(out)) for j in jobs}
    for rel in [r for r in stamps if r.startswith("MP3/") and r not in planned]:
        (out / rel).unlink(missing_ok=True)
        del stamps[rel]
        log(f"removed {rel}")
    if todo:
        scratch = Path(tempfile.mkdtemp(prefix="jobs-", dir=work))
        # the longest jobs (music) go first so they overlap the many short ones
        order = {"music": 0, "voice": 1, "effect": 2}
        todo.sort(key=lambda j: order[j[0]])
        with cf.ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futs = {}
            for i, (kind, dst, key, arg) in enumerate(todo):
                tmp = scratch / f"{i:03d}"
                tmp.mkdir()
                futs[pool.submit(run_job, kind, arg, str(tmp))] = (kind, dst, key)
            for fut in cf.as_completed(futs):
                kind, dst, key = futs[fut]
                try:
                    produced, note = fut.result()
                except Exception as e:  # noqa: BLE001 - report every failing job, not just the first
                    failures.append(f"{dst.name}: {e}")
                    continue
                part = dst.with_name(dst.name + ".part")
                shutil.copyfile(produced, part)
                os.replace(part, dst)
                stamps[str(dst.relative_to(out))] = key
                log(f"{kind:7s}{dst.name}  ({note})")
        shutil.rmtree(scratch, ignore_errors=True)
    save()
    log(f"sounds: {len(jobs) - len(todo)} up to date, {len(todo) - len(failures)} built; fonts: {copied} copied")
    if failures:
        print("\n".join(["FAILED:"] + failures), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
