"""Checks of the character tools that a wrong pose or a wrong file would not show by itself.

    /usr/bin/python3 -m unittest discover -s assets/tools/characters -p 'test_*.py'
"""
import json
import math
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "characters"))

import check  # noqa: E402
import motions  # noqa: E402
import parts  # noqa: E402
import rig  # noqa: E402

with open(os.path.join(HERE, "..", "..", "characters", "people.json"), encoding="utf-8") as f:
    PEOPLE = json.load(f)


def person(name, **look):
    p = dict(PEOPLE[name], **look)
    p["props"] = []
    return rig.Person(name, p, "side", parts.figure(p, "side"), {"x": 0, "y": 0, "scale": 1.0}, "")


def hand_point(who, deltas, side, tip, pose=None):
    """Where a point of the hand (hand lengths along, across) lies once the arm deltas apply."""
    pose = dict(pose or {})
    for bone, d in zip(motions.ARM[side], deltas):
        pose[(bone, "rot")] = pose.get((bone, "rot"), 0.0) + d
    f = who.fk(pose)
    hx, hy, ha = f[motions.ARM[side][2]]
    L = who.world[motions.ARM[side][2]][3]
    c, s = math.cos(math.radians(ha)), math.sin(math.radians(ha))
    u, v = tip[0] * L, tip[1] * L
    return (hx + c * u - s * v, hy + s * u + c * v), ha


class ArmReach(unittest.TestCase):
    def test_the_named_point_of_the_hand_lands_on_the_target_at_the_asked_angle(self):
        # The tilak thumb and the blessing palm are placed this way: a target in reach must be
        # met exactly, whatever the shoulder's height or the hand's angle
        who = person("papa", tilak_hand=True)
        sh = who.world["upper_arm_front"]
        cases = [((sh[0] - 90, sh[1] - 40), 122.0, motions.TILAK_TIP),
                 ((sh[0] - 70, sh[1] + 50), 200.0, (0.5, 0.0)),
                 ((sh[0] - 40, sh[1] - 110), -60.0, (1.0, 0.2))]
        for target, angle, tip in cases:
            with self.subTest(target=target, angle=angle):
                deltas = motions.solve_arm(who, "front", {}, target, angle, True, tip)
                got, ha = hand_point(who, deltas, "front", tip)
                self.assertAlmostEqual(got[0], target[0], delta=0.05)
                self.assertAlmostEqual(got[1], target[1], delta=0.05)
                self.assertAlmostEqual(motions.wrap(ha - angle), 0.0, delta=1e-6)

    def test_a_target_out_of_reach_leaves_the_arm_straight_towards_it(self):
        who = person("bhai")
        sh = who.world["upper_arm_front"]
        far = (sh[0] - 1000.0, sh[1])
        deltas = motions.solve_arm(who, "front", {}, far, 180.0, True, (0.5, 0.0))
        f = who.fk({(b, "rot"): d for b, d in zip(motions.ARM["front"], deltas)})
        wrist = f["hand_front"]
        # The wrist ends on the line from the shoulder to the target, at full stretch
        self.assertAlmostEqual(wrist[1], sh[1], delta=1.0)
        self.assertLess(wrist[0], sh[0] - 0.95 * (who.world["upper_arm_front"][3] + who.world["forearm_front"][3]))


class TilakHand(unittest.TestCase):
    def test_the_drawn_thumb_tip_is_where_the_motion_aims(self):
        # parts.hand draws the tilak thumb; motions.TILAK_TIP is where the reach puts the forehead.
        # Read the kumkum dot's centre back from the drawing's SVG and compare.
        who = person("dada", tilak_hand=True)
        part = next(p for p in who.fig.parts if p["name"] == "hand_front_tilak")
        dots = [seg for seg in part["body"].split("<") if seg.startswith("ellipse") and "#C8102E" in seg]
        self.assertEqual(len(dots), 1)
        attrs = dict(kv.split("=") for kv in dots[0].split()[1:3])
        dot = (float(attrs["cx"].strip('"')), -float(attrs["cy"].strip('"')))
        tip, _ = hand_point(who, (0.0, 0.0, 0.0), "front", motions.TILAK_TIP)
        self.assertLess(math.hypot(dot[0] - tip[0], dot[1] - tip[1]), 0.15 * who.world["hand_front"][3],
                        f"kumkum at {dot}, thumb aimed at {tip}")

    def test_only_people_who_give_the_tilak_carry_the_second_hand(self):
        names = lambda who: {p["name"] for p in who.fig.parts}
        self.assertIn("hand_front_tilak", names(person("mom", tilak_hand=True)))
        self.assertNotIn("hand_front_tilak", names(person("mom")))
        self.assertNotIn("hand_back_tilak", names(person("mom", tilak_hand=True)))


class SwapCheck(unittest.TestCase):
    def write(self, folder, name, slots):
        with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as f:
            json.dump({"slots": [{"name": s, "bone": "root"} for s in slots]}, f)

    def test_spectacles_on_a_with_bride_skeleton_are_reported_and_their_absence_is_not(self):
        with tempfile.TemporaryDirectory() as d:
            self.write(d, "Viday_mama", ["head", "chasma"])
            self.write(d, "Viday_mamaBride", ["mama_head", "bride_head"])
            self.write(d, "Viday_papa", ["head", "chasma"])
            self.write(d, "Viday_papaWithBride", ["papa_head", "chasma"])
            problems = check.swap_problems(d)
        self.assertEqual(len(problems), 1)
        self.assertIn("Viday_papaWithBride", problems[0])


if __name__ == "__main__":
    unittest.main()
