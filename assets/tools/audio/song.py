"""Reads the loop files of assets/audio/music (*.song) and writes them as Standard MIDI Files.

Song format, one statement a line, '#' starts a comment:
    tempo 100            beats per minute
    beats 4              beats per bar
    bars 16              length of the loop in bars; every track is repeated to fill it
    tonic 62             MIDI note of Sa
    track NAME key=value ...   starts a track; keys: program (GM, 0-based), channel (9 = drums),
                               volume, pan, reverb, chorus (0-127), velocity (1-127),
                               unit (beats per token, default 1), octave (shift, default 0)
    | tokens ... |       notes of the current track; '|' marks bars, each bar must fill `beats`
                         (a long held note may fill several bars between two '|')
Melodic tokens are sargam: S r R g G m M P d D n N (lower case = komal, M = tivra), then
' for each octave up or , for each octave down, then :N for a length of N units (default 1).
Notes sounding together join with '+': S+P:4. '-' is a rest. A leading '>' accents a token.
Drum tokens are tabla bols (see BOLS) with the same length and accent marks.
"""
import struct

SWARA = {"S": 0, "r": 1, "R": 2, "g": 3, "G": 4, "m": 5, "M": 6, "P": 7, "d": 8, "D": 9, "n": 10, "N": 11}

# bol -> [(GM drum note, relative velocity)]: congas and bongos stand in for the two drums
BOLS = {
    "dha": [(64, 1.0), (63, 0.8)],
    "dhin": [(64, 0.9), (60, 0.8)],
    "dhi": [(64, 0.8), (60, 0.7)],
    "ge": [(64, 0.85)],
    "ghe": [(64, 0.85)],
    "ka": [(61, 0.55)],
    "ke": [(61, 0.5)],
    "na": [(60, 0.8)],
    "ta": [(62, 0.75)],
    "ti": [(62, 0.55)],
    "tin": [(60, 0.6)],
    "tit": [(62, 0.45)],
    "dhol": [(41, 0.9)],
    "jh": [(54, 0.55)],     # tambourine jingle, for the manjira feel
    "ch": [(81, 0.5)],      # open triangle
    "chm": [(80, 0.4)],     # muted triangle
}

PPQ = 480


class SongError(ValueError):
    pass


class Track:
    def __init__(self, name, opts):
        self.name = name
        self.program = int(opts.get("program", 0))
        self.channel = int(opts.get("channel", 0))
        self.volume = int(opts.get("volume", 100))
        self.pan = int(opts.get("pan", 64))
        self.reverb = int(opts.get("reverb", 40))
        self.chorus = int(opts.get("chorus", 0))
        self.velocity = int(opts.get("velocity", 90))
        self.unit = float(opts.get("unit", 1))
        self.octave = int(opts.get("octave", 0))
        self.events = []   # (start beat, length beats, [notes], velocity)
        self.length = 0.0  # beats


class Song:
    def __init__(self):
        self.tempo = 100.0
        self.beats = 4
        self.bars = 16
        self.tonic = 62
        self.tracks = []

    @property
    def loop_beats(self):
        return self.beats * self.bars

    @property
    def loop_seconds(self):
        return self.loop_beats * 60.0 / self.tempo

    def snap_tempo(self, quantum_us=640000):
        """Nudges the tempo so the loop lasts a whole number of quanta with a whole number of
        microseconds per beat: 0.64 s is both whole milliseconds and whole 64-sample blocks at
        44.1 kHz, so a synthesiser that schedules events per block repeats every pass identically."""
        k = max(1, round(self.loop_seconds * 1e6 / quantum_us))
        for step in range(0, 200):
            for cand in (k - step, k + step):
                if cand > 0 and (cand * quantum_us) % self.loop_beats == 0:
                    self.tempo = 60e6 * self.loop_beats / (cand * quantum_us)
                    return self
        raise SongError("no whole-block loop length near the tempo")


def _pitch(tok, song, track, where):
    base = tok.rstrip("',")
    if base not in SWARA:
        raise SongError(f"{where}: unknown note {tok!r}")
    shift = 12 * (tok.count("'") - tok.count(",") + track.octave)
    return song.tonic + SWARA[base] + shift


def parse(text, name="song"):
    song = Song()
    track = None
    for lineno, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        where = f"{name}:{lineno}"
        head, *rest = line.split()
        if head in ("tempo", "beats", "bars", "tonic"):
            setattr(song, head, float(rest[0]) if head == "tempo" else int(rest[0]))
            continue
        if head == "track":
            opts = dict(kv.split("=", 1) for kv in rest[1:])
            track = Track(rest[0], opts)
            song.tracks.append(track)
            continue
        if not line.startswith("|") or track is None:
            raise SongError(f"{where}: expected a statement or a bar line")
        for bar in [b.split() for b in line.strip("|").split("|")]:
            used = 0.0
            for tok in bar:
                accent = tok.startswith(">")
                tok = tok.lstrip(">")
                body, _, mult = tok.partition(":")
                length = track.unit * (float(mult) if mult else 1.0)
                if body != "-":
                    if track.channel == 9:
                        if body not in BOLS:
                            raise SongError(f"{where}: unknown bol {body!r}")
                        notes = [(n, v) for n, v in BOLS[body]]
                    else:
                        notes = [(_pitch(p, song, track, where), 1.0) for p in body.split("+")]
                    vel = min(127, track.velocity + (20 if accent else 0))
                    track.events.append((track.length + used, length, notes, vel))
                used += length
            if used < song.beats - 1e-6 or abs(used / song.beats - round(used / song.beats)) > 1e-6:
                raise SongError(f"{where}: bar holds {used:g} beats, not a whole number of {song.beats}-beat bars")
            track.length += used
    for tr in song.tracks:
        if tr.length <= 0 or (song.loop_beats / tr.length) % 1:
            raise SongError(f"{name}: track {tr.name} ({tr.length:g} beats) does not divide the loop")
    return song


def _vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def _chunk(kind, data):
    return kind + struct.pack(">I", len(data)) + data


def to_midi(song, repeats=1):
    """Format-1 MIDI of the loop played `repeats` times (the renderer cuts one seamless pass)."""
    total = song.loop_beats * repeats
    tempo_us = int(round(60_000_000 / song.tempo))   # exact after snap_tempo()
    conductor = [(0, b"\xff\x51\x03" + tempo_us.to_bytes(3, "big")),
                 (0, b"\xff\x58\x04" + bytes([song.beats, 2, 24, 8]))]
    tracks = [conductor]
    for tr in song.tracks:
        ch = tr.channel
        ev = [(0, bytes([0xB0 | ch, 7, tr.volume])), (0, bytes([0xB0 | ch, 10, tr.pan])),
              (0, bytes([0xB0 | ch, 91, tr.reverb])), (0, bytes([0xB0 | ch, 93, tr.chorus]))]
        if ch != 9:
            ev.append((0, bytes([0xC0 | ch, tr.program])))
        reps = int(round(total / tr.length))
        for r in range(reps):
            for start, length, notes, vel in tr.events:
                on = int(round((r * tr.length + start) * PPQ))
                off = on + max(1, int(round(length * PPQ)) - 8)
                for note, rel in notes:
                    v = max(1, min(127, int(round(vel * rel))))
                    ev.append((on, bytes([0x90 | ch, note, v])))
                    ev.append((off, bytes([0x80 | ch, note, 0])))
        tracks.append(ev)
    end = int(round(total * PPQ))
    data = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
    for ev in tracks:
        # note-offs sort before note-ons at the same tick so repeated notes retrigger
        ev.sort(key=lambda e: (e[0], 0 if e[1][0] & 0xF0 == 0x80 else 1))
        body, last = b"", 0
        for tick, msg in ev:
            body += _vlq(tick - last) + msg
            last = tick
        body += _vlq(max(0, end - last)) + b"\xff\x2f\x00"
        data += _chunk(b"MTrk", body)
    return data
