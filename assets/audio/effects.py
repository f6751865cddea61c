"""Recipes of the sound effects: one function per file, each returning a mono float array at dsp.SR.

The build normalises every effect to the same short-term loudness (LEVEL_DB plus the recipe's
`gain` in dB), caps its peak, adds click-free fades and encodes it. To change an effect, edit its
function; the build notices the change and re-renders only the effects of this file.
"""
import numpy as np

from dsp import (SR, band, bell, bubble, db, env_ad, env_points, midi_hz, mix, noise, osc, place,
                 silence, svf_bandpass, sweep, t)

LEVEL_DB = -14.0   # loudest 50-ms RMS of every effect, before its own gain
PEAK_DB = -1.0     # no effect peaks above this

EFFECTS = {}


def effect(name, gain=0.0):
    def wrap(fn):
        EFFECTS[name] = (fn, gain)
        return fn
    return wrap


# ---- taps and buttons -------------------------------------------------------------------------

def _blip(f0, f1, seconds, decay, rng, click=0.25):
    x = sweep(f0, f1, seconds) * env_ad(int(seconds * SR), 0.002, decay)
    x += 0.5 * sweep(f0 * 2, f1 * 2, seconds) * env_ad(int(seconds * SR), 0.001, decay / 3)
    c = band(noise(0.012, rng), 2000, 9000) * env_ad(int(0.012 * SR), 0.0005, 0.003)
    return place(x, c * click, 0.0)


@effect("common tap.mp3", gain=-2)
def common_tap(rng):
    # short woody tick
    x = bell(1250, 0.09, partials=((1, 1.0, 1.0), (2.3, 0.35, 0.4)), tau=0.025)
    return place(x, band(noise(0.01, rng), 1500, 7000) * env_ad(441, 0.0005, 0.002), 0, 0.3)


@effect("main panel tap.mp3", gain=-1)
def main_panel_tap(rng):
    # rounder marimba knock for the big panels
    return mix(bell(660, 0.22, partials=((1, 1.0, 1.0), (3.9, 0.25, 0.25), (10.1, 0.05, 0.1)), tau=0.09),
               0.2 * _blip(900, 700, 0.05, 0.01, rng))


@effect("Other button.mp3")
def other_button(rng):
    return _blip(700, 1100, 0.11, 0.035, rng)


@effect("otherbutton.mp3")
def otherbutton(rng):
    # the same button family, a touch brighter
    return _blip(820, 1300, 0.1, 0.03, rng)


@effect("common put.mp3", gain=-1)
def common_put(rng):
    # something soft set down on a table
    x = sweep(180, 90, 0.16) * env_ad(int(0.16 * SR), 0.002, 0.04)
    return x + 0.4 * band(noise(0.16, rng), 200, 1500) * env_ad(int(0.16 * SR), 0.001, 0.015)


@effect("tool entry.mp3", gain=-3)
def tool_entry(rng):
    # airy whoosh as a tool slides in
    n = noise(0.38, rng, "pink")
    fc = 500 * (6 ** np.linspace(0, 1, len(n)))
    return svf_bandpass(n, fc, 1.5) * env_points(len(n), [(0, 0), (0.22, 1), (0.38, 0)])


@effect("window pop up open.mp3", gain=-2)
def popup_open(rng):
    return mix(_blip(420, 1400, 0.2, 0.09, rng, click=0.1), 0.3 * tool_entry(rng)[:int(0.2 * SR)])


@effect("window pop up close.mp3", gain=-2)
def popup_close(rng):
    return _blip(1300, 380, 0.2, 0.08, rng, click=0.1)


@effect("level popup up in.mp3")
def level_popup(rng):
    # rising swish, then a bright ding; lasts about half a second
    sw = noise(0.25, rng, "pink")
    sw = svf_bandpass(sw, 400 * (8 ** np.linspace(0, 1, len(sw))), 1.2) * env_points(len(sw), [(0, 0), (0.2, 1), (0.25, 0)])
    ding = bell(midi_hz(84), 0.3, tau=0.12) + 0.6 * bell(midi_hz(91), 0.3, tau=0.1)
    return place(0.6 * sw, 0.8 * ding, 0.2)


# ---- sparkles and particles -------------------------------------------------------------------

def _twinkle(notes, rng, step=0.055, tau=0.18):
    x = silence(0.05)
    for i, m in enumerate(notes):
        x = place(x, bell(midi_hz(m), 0.45, tau=tau) * (0.85 ** i), i * step)
    shimmer = band(noise(len(x) / SR, rng), 6000, 12000) * env_points(len(x), [(0, 0), (0.03, 0.15), (len(x) / SR, 0)])
    return x + shimmer


@effect("tap sparkle 1.mp3", gain=-3)
def sparkle1(rng):
    return _twinkle([88, 93, 96], rng)


@effect("tap sparkle 2.mp3", gain=-3)
def sparkle2(rng):
    return _twinkle([91, 88, 95, 100], rng, step=0.045)


@effect("tap sparkle 3.mp3", gain=-3)
def sparkle3(rng):
    return _twinkle([86, 90, 93, 98], rng, step=0.05)


@effect("tap sparkle 4.mp3", gain=-3)
def sparkle4(rng):
    return _twinkle([96, 93, 91, 88, 84], rng, step=0.04, tau=0.15)


@effect("particle 1.mp3", gain=-2)
def particle1(rng):
    # a soft pop that bursts into glitter
    pop = bubble(500, 0.06, rise=2.5)
    x = place(silence(0.6), pop, 0)
    for i in range(9):
        x = place(x, 0.5 * bell(midi_hz(rng.choice([88, 91, 93, 95, 98, 100])), 0.3, tau=0.08), 0.04 + i * 0.045 + rng.uniform(0, 0.02))
    return x


def _brass(m, seconds, vib=0.0):
    x = t(seconds)
    e = env_points(len(x), [(0, 0), (0.04, 1), (seconds * 0.6, 0.8), (seconds, 0)])
    f = midi_hz(m) * (1 + vib * np.sin(2 * np.pi * 5.5 * x) * np.clip((x - 0.15) / 0.2, 0, 1))
    ph = 2 * np.pi * np.cumsum(f) / SR
    out = np.zeros_like(x)
    for h in range(1, 14):
        if midi_hz(m) * h < SR / 2 * 0.9:
            out += np.sin(h * ph) / h * e ** (1 + 0.25 * h)
    return out


@effect("PhaseCompleted.mp3", gain=1)
def phase_completed(rng):
    # bright ta-da: rising arpeggio into a held major chord, with glitter
    x = silence(2.0)
    for i, m in enumerate([67, 72, 76]):
        x = place(x, 0.5 * _brass(m, 0.16), i * 0.12)
    for m in (72, 76, 79, 84):
        x = place(x, 0.35 * _brass(m, 1.3, vib=0.004), 0.36)
    for i in range(10):
        x = place(x, 0.25 * bell(midi_hz(rng.choice([96, 100, 103, 108])), 0.4, tau=0.12), 0.38 + i * 0.08)
    return x


@effect("level fail.mp3", gain=-1)
def level_fail(rng):
    # gentle "aww" of three falling notes, the last one wobbling
    x = silence(0.1)
    for i, m in enumerate([67, 66, 65]):
        x = place(x, 0.5 * _brass(m - 12, 0.3), i * 0.32)
    return place(x, 0.5 * _brass(52, 0.9, vib=0.02), 0.96)


# ---- water, milk, rice, ring ------------------------------------------------------------------

@effect("Milk Pour.mp3", gain=-2)
def milk_pour(rng):
    # The pour lasts 0.95 s in the bowl scene and is stopped there: the whole splash fits inside.
    dur = 0.85
    base = band(noise(dur, rng, "pink"), 150, 1800) * env_points(int(dur * SR), [(0, 0), (0.08, 1), (0.6, 0.9), (dur, 0)])
    x = 0.5 * base
    for _ in range(40):
        at = rng.uniform(0.04, dur - 0.15)
        x = place(x, 0.35 * bubble(rng.uniform(250, 700), rng.uniform(0.02, 0.06)), at)
    return x[:int(dur * SR)]


@effect("water stir with hand 1.mp3", gain=-3)
def water_stir(rng):
    dur = 1.8
    n = noise(dur, rng, "pink")
    swirl = 0.55 + 0.45 * np.sin(2 * np.pi * 1.6 * t(dur))
    x = svf_bandpass(n, 500 + 400 * swirl, 1.2) * swirl
    x *= env_points(len(x), [(0, 0), (0.2, 1), (dur - 0.3, 1), (dur, 0)])
    for _ in range(35):
        x = place(x, 0.25 * bubble(rng.uniform(300, 900), rng.uniform(0.02, 0.05)), rng.uniform(0.05, dur - 0.15))
    return x[:int(dur * SR)]


@effect("ring find in water option.mp3", gain=-3)
def ring_find_water(rng):
    # a hand rummaging in the bowl
    dur = 0.7
    n = noise(dur, rng, "pink")
    x = svf_bandpass(n, 700, 1.0) * env_points(len(n), [(0, 0), (0.08, 1), (0.45, 0.6), (dur, 0)])
    for _ in range(14):
        x = place(x, 0.35 * bubble(rng.uniform(350, 1000), rng.uniform(0.02, 0.05)), rng.uniform(0.0, 0.55))
    return x[:int(dur * SR)]


@effect("ring drop.mp3", gain=-1)
def ring_drop(rng):
    # metal ting, then the plop as it sinks into the milk
    ting = bell(2350, 0.5, partials=((1, 1.0, 1.0), (1.52, 0.5, 0.7), (2.4, 0.35, 0.5), (3.9, 0.2, 0.3)), tau=0.18)
    x = place(silence(0.7), 0.6 * ting, 0)
    x = place(x, bubble(420, 0.12, rise=2.2), 0.09)
    x = place(x, 0.4 * band(noise(0.15, rng), 300, 3000) * env_ad(int(0.15 * SR), 0.002, 0.03), 0.09)
    return x


@effect("rice pour.mp3", gain=-3)
def rice_pour(rng):
    # a stream of dry grains: many tiny clicks under a swelling hiss
    dur = 1.6
    n = int(dur * SR)
    grains = np.zeros(n)
    density = env_points(n, [(0, 0), (0.15, 1), (1.1, 0.8), (dur, 0)])
    hits = rng.random(n) < 0.012 * density
    grains[hits] = rng.uniform(-1, 1, hits.sum())
    grains = band(grains, 2500, 9000)
    hiss = band(noise(dur, rng), 3000, 8000) * density * 0.08
    return grains / (np.max(np.abs(grains)) + 1e-9) + hiss


# ---- paper and camera -------------------------------------------------------------------------

@effect("page turn.mp3", gain=-2)
def page_turn(rng):
    dur = 0.5
    n = noise(dur, rng, "pink")
    flutter = 1 + 0.5 * np.sin(2 * np.pi * 23 * t(dur)) * np.linspace(1, 0, len(n))
    x = svf_bandpass(n, 1200 + 2500 * np.linspace(0, 1, len(n)) ** 0.7, 0.8) * flutter
    x *= env_points(len(x), [(0, 0), (0.18, 1), (0.34, 0.5), (dur, 0)])
    flap = band(noise(0.04, rng), 300, 2500) * env_ad(int(0.04 * SR), 0.001, 0.01)
    return place(x, 0.6 * flap, 0.4)[:int(dur * SR)]


def _shutter(rng, gap=0.07):
    def clk(tone):
        c = band(noise(0.02, rng), 1500, 8000) * env_ad(int(0.02 * SR), 0.0003, 0.004)
        return c + 0.3 * bell(tone, 0.02, partials=((1, 1.0, 1.0),), tau=0.006)
    return place(place(silence(gap + 0.05), clk(3200), 0), 0.8 * clk(2300), gap)


@effect("camera click.mp3")
def camera_click(rng):
    return _shutter(rng)


@effect("Camara_Boy_click.mp3")
def camera_boy_click(rng):
    # the photographer's camera: flash charging whine, then the shutter
    whine = sweep(1800, 5200, 0.35)
    whine *= env_points(len(whine), [(0, 0), (0.3, 0.08), (0.35, 0)])
    return place(whine, _shutter(rng, gap=0.06), 0.33)


# ---- crying ------------------------------------------------------------------------------------

def _cry(rng, f0, formants, sobs):
    """Sobs then a wail: a pulse-like source with a falling pitch through vowel formants."""
    out = silence(0.05)
    at = 0.0
    for kind, length, pitch in sobs:
        n = int(length * SR)
        x = np.arange(n) / SR
        if kind == "gasp":
            seg = band(noise(length, rng), 800, 5000) * env_points(n, [(0, 0), (length * 0.6, 0.25), (length, 0)])
        else:
            contour = pitch * f0 * (1.0 + 0.12 * np.exp(-x / 0.08)) * (1 - 0.18 * x / length)
            contour *= 1 + 0.03 * np.sin(2 * np.pi * 7 * x) + 0.01 * rng.standard_normal(n).cumsum() / np.sqrt(n)
            src = osc(contour, length, "saw") + 0.08 * noise(length, rng)
            voc = sum(a * svf_bandpass(src, f, q) for f, q, a in formants)
            seg = voc * env_points(n, [(0, 0), (0.03, 1), (length * 0.7, 0.8), (length, 0)])
        out = place(out, seg, at)
        at += length + 0.03
    return out


@effect("girl cry.mp3", gain=-3)
def girl_cry(rng):
    return _cry(rng, 390, [(900, 6, 1.0), (1500, 8, 0.6), (3000, 10, 0.25)],
                [("sob", 0.16, 1.1), ("sob", 0.14, 1.0), ("sob", 0.16, 0.95), ("gasp", 0.3, 0),
                 ("wail", 1.2, 1.05), ("gasp", 0.3, 0), ("sob", 0.15, 1.0), ("sob", 0.2, 0.9)])


@effect("boy cry.mp3", gain=-3)
def boy_cry(rng):
    return _cry(rng, 230, [(700, 6, 1.0), (1150, 8, 0.6), (2500, 10, 0.25)],
                [("sob", 0.17, 1.1), ("sob", 0.16, 1.0), ("gasp", 0.3, 0), ("wail", 1.1, 1.05),
                 ("gasp", 0.3, 0), ("sob", 0.16, 1.0), ("sob", 0.22, 0.9)])
