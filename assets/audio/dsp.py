"""Small synthesis helpers for the effect recipes (numpy only, mono float arrays)."""
import math

import numpy as np

SR = 44100


def t(seconds):
    return np.arange(int(seconds * SR)) / SR


def silence(seconds):
    return np.zeros(int(seconds * SR))


def env_ad(n, attack, decay_tau):
    """Fast linear attack, exponential decay (times in seconds)."""
    x = np.arange(n) / SR
    a = np.clip(x / max(attack, 1e-4), 0.0, 1.0)
    return a * np.exp(-np.maximum(x - attack, 0.0) / decay_tau)


def env_points(n, points):
    """Piecewise-linear envelope through (seconds, level) points."""
    xs, ys = zip(*points)
    return np.interp(np.arange(n) / SR, xs, ys)


def sweep(f0, f1, seconds, shape="exp", phase=0.0):
    """Sine whose frequency glides from f0 to f1."""
    n = int(seconds * SR)
    k = np.linspace(0.0, 1.0, n, endpoint=False)
    f = f0 * (f1 / f0) ** k if shape == "exp" else f0 + (f1 - f0) * k
    return np.sin(phase + 2 * np.pi * np.cumsum(f) / SR)


def osc(freq, seconds, wave="sine"):
    """Oscillator with constant or per-sample frequency."""
    n = int(seconds * SR)
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    ph = 2 * np.pi * np.cumsum(f) / SR
    if wave == "sine":
        return np.sin(ph)
    if wave == "tri":
        return 2 / np.pi * np.arcsin(np.sin(ph))
    if wave == "saw":
        # band-limited by summing harmonics below Nyquist
        out = np.zeros(n)
        fmax = float(np.max(f))
        for h in range(1, max(2, int(SR / 2 / fmax))):
            out += np.sin(h * ph) / h
        return out * 0.55
    raise ValueError(wave)


def bell(freq, seconds, partials=((1, 1.0, 1.0), (2.76, 0.4, 0.5), (5.4, 0.2, 0.3), (8.9, 0.1, 0.2)),
         tau=0.4):
    """Inharmonic struck-metal tone: (ratio, amplitude, decay factor) partials."""
    x = t(seconds)
    out = np.zeros_like(x)
    for ratio, amp, dec in partials:
        f = freq * ratio
        if f < SR / 2 * 0.9:
            out += amp * np.sin(2 * np.pi * f * x) * np.exp(-x / (tau * dec))
    return out * np.clip(x / 0.002, 0, 1)


def noise(seconds, rng, color="white"):
    n = int(seconds * SR)
    w = rng.standard_normal(n)
    if color == "white":
        return w
    spectrum = np.fft.rfft(w)
    f = np.fft.rfftfreq(n, 1 / SR)
    f[0] = f[1] if n > 1 else 1.0
    spectrum /= np.sqrt(f) if color == "pink" else f
    out = np.fft.irfft(spectrum, n)
    return out / (np.std(out) + 1e-12)


def band(x, lo=None, hi=None, slope=2):
    """Zero-phase band-limit via a smooth spectral mask (slope: Butterworth-like order)."""
    n = len(x)
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(n, 1 / SR)
    g = np.ones_like(f)
    if lo:
        g *= 1 / np.sqrt(1 + (lo / np.maximum(f, 1e-3)) ** (2 * slope))
    if hi:
        g *= 1 / np.sqrt(1 + (f / hi) ** (2 * slope))
    return np.fft.irfft(spectrum * g, n)


def svf_bandpass(x, fc, q=2.0):
    """State-variable band-pass with a per-sample centre frequency (for sweeps)."""
    fc = np.broadcast_to(np.asarray(fc, dtype=float), x.shape)
    g = np.tan(np.pi * np.clip(fc, 20, SR * 0.45) / SR)
    k = 1.0 / q
    a1 = 1 / (1 + g * (g + k))
    ic1 = ic2 = 0.0
    out = np.empty_like(x)
    for i in range(len(x)):
        gi = g[i]
        v3 = x[i] - ic2
        v1 = a1[i] * ic1 + gi * a1[i] * v3
        v2 = ic2 + gi * v1
        ic1 = 2 * v1 - ic1
        ic2 = 2 * v2 - ic2
        out[i] = v1
    return out * k


def place(dst, src, at, gain=1.0):
    """Mix src into dst starting at `at` seconds, growing dst when needed."""
    i = int(round(at * SR))
    need = i + len(src)
    if need > len(dst):
        dst = np.concatenate([dst, np.zeros(need - len(dst))])
    dst[i:i + len(src)] += gain * src
    return dst


def bubble(freq, seconds, rise=1.6):
    """Water plop: a sine whose pitch rises as it decays."""
    x = t(seconds)
    f = freq * (1 + (rise - 1) * x / seconds)
    return np.sin(2 * np.pi * np.cumsum(f) / SR) * np.exp(-x / (seconds / 3.5)) * np.clip(x / 0.001, 0, 1)


def mix(*parts):
    """Sum arrays of different lengths, padding the shorter ones with silence."""
    n = max(len(p) for p in parts)
    out = np.zeros(n)
    for p in parts:
        out[:len(p)] += p
    return out


def db(v):
    return 10 ** (v / 20.0)


def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


def fade(x, fade_in=0.003, fade_out=0.015):
    """Raised-cosine fades so effects start and end without clicks."""
    x = x.copy()
    for seconds, side in ((fade_in, 0), (fade_out, 1)):
        n = min(len(x), max(1, int(seconds * SR)))
        ramp = 0.5 - 0.5 * np.cos(np.linspace(0, math.pi, n))
        if side == 0:
            x[:n] *= ramp
        else:
            x[-n:] *= ramp[::-1]
    return x
