#!/usr/bin/python3
"""Tests of the audio tools' own logic (song format, MIDI writer, pronunciation, font check).

    /usr/bin/python3 -m unittest discover -s assets/tools/audio -p 'test_*.py'
"""
import struct
import sys
sys.dont_write_bytecode = True  # keep the source tree free of caches
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parents[1] / "audio"))

import build  # noqa: E402
import check  # noqa: E402
import song  # noqa: E402

HEAD = "tempo 100\nbeats 4\nbars 2\ntonic 60\n"


class SongFormat(unittest.TestCase):
    def test_notes_pitches_and_lengths(self):
        s = song.parse(HEAD + "track m unit=0.5\n| S R G m P:2 S' n, |\n| S+G+P:8 |\n")
        ev = s.tracks[0].events
        self.assertEqual([n for _, _, ns, _ in ev[:7] for n, _ in ns], [60, 62, 64, 65, 67, 72, 58])
        self.assertEqual((ev[4][0], ev[4][1]), (2.0, 1.0))           # P:2 at beat 2, one beat long
        self.assertEqual([n for n, _ in ev[-1][2]], [60, 64, 67])     # chord
        self.assertEqual(s.tracks[0].length, 8.0)

    def test_rejects_malformed_songs(self):
        cases = {
            "short bar": "track m\n| S R G |\n",
            "unknown note": "track m\n| S R X G |\n",
            "unknown bol": "track t channel=9\n| dha boom dha dha |\n",
            "does not divide loop": "track m\n| S R G m | P D N S' | S - - - |\n",
            "notes before a track": "| S R G m |\n",
        }
        for what, body in cases.items():
            with self.subTest(what), self.assertRaises(song.SongError):
                song.parse(HEAD + body)

    def test_short_tracks_repeat_to_fill_the_loop(self):
        s = song.parse(HEAD + "track d\n| S P S' P |\n")
        mid = song.to_midi(s, repeats=3)
        self.assertEqual(mid[:4], b"MThd")
        fmt, ntracks, ppq = struct.unpack(">HHH", mid[8:14])
        self.assertEqual((fmt, ntracks, ppq), (1, 2, song.PPQ))
        # 4 notes a bar, 2 bars a loop, 3 passes: 24 note-ons
        self.assertEqual(mid.count(bytes([0x90, 60])) + mid.count(bytes([0x90, 67])) + mid.count(bytes([0x90, 72])), 24)

    def test_snapped_tempo_gives_whole_blocks(self):
        for tempo, beats, bars in ((124, 4, 24), (66, 4, 16), (92, 4, 16), (100, 3, 20)):
            s = song.parse(f"tempo {tempo}\nbeats {beats}\nbars {bars}\ntrack m\n| {'S ' * beats}|\n")
            s.snap_tempo()
            loop_us = round(s.loop_seconds * 1e6)
            with self.subTest(tempo=tempo):
                self.assertEqual(loop_us % 640000, 0)
                self.assertEqual(loop_us % s.loop_beats, 0)
                self.assertLess(abs(s.tempo - tempo) / tempo, 0.02)

    def test_shipped_songs_parse_and_fit(self):
        for path in sorted((HERE.parents[1] / "audio" / "music").glob("*.song")):
            with self.subTest(path.name):
                s = song.parse(path.read_text(encoding="utf-8"), path.name).snap_tempo()
                self.assertTrue(30 <= s.loop_seconds <= 90)


class Pronunciation(unittest.TestCase):
    def test_whole_words_only(self):
        lex = {"en": {"Griha": "gr'Ih@", "Pravesh": "pr@v'eIS", "Pravesha": "pr@v'eIS@"}}
        cases = [
            ("Griha Pravesh.", "[[gr'Ih@]] [[pr@v'eIS]]."),
            ("Griha Pravesha rituals", "[[gr'Ih@]] [[pr@v'eIS@]] rituals"),
            ("Gribha", "Gribha"),
        ]
        for text, want in cases:
            self.assertEqual(build.spoken(text, "en", lex), want)
        self.assertEqual(build.spoken("गृह प्रवेश", "hi", lex), "गृह प्रवेश")


class FontCheck(unittest.TestCase):
    def test_valid_and_broken_fonts(self):
        good = Path("/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf")
        if good.is_file():
            self.assertIsNone(check.font_problem(good, need_devanagari=True))
        with tempfile.TemporaryDirectory() as d:
            for what, data in {"empty": b"", "text": b"hello world, not a font",
                               "cut": b"\x00\x01\x00\x00\x00\x09" + b"\x00" * 20}.items():
                p = Path(d) / what
                p.write_bytes(data)
                with self.subTest(what):
                    self.assertIsNotNone(check.font_problem(p))


class Effects(unittest.TestCase):
    def test_every_effect_renders_short_and_finite(self):
        import numpy as np
        import effects
        for name, (fn, _) in effects.EFFECTS.items():
            with self.subTest(name):
                x = np.asarray(fn(np.random.default_rng(1)))
                self.assertTrue(np.all(np.isfinite(x)))
                self.assertGreater(np.max(np.abs(x)), 0)
                self.assertLess(len(x) / 44100, 3.5)


if __name__ == "__main__":
    unittest.main()
