"""Bones, slots and attachments of a skeleton, built from the people's part drawings.

Each person hangs under a placement bone (the root's child) that carries where the scene wants the
figure, its display scale and its mirroring; everything below it is in the person's own space
(design units, feet on y = 0, facing -x in the side view), so motions and drawings never need to
know where the figure stands.
"""
import math

# Bones of one person: name, parent, joint it starts at, joint it points to (or a fixed angle)
SIDE_BONES = [
    ("hip", None, "hip", 0.0),
    ("skirt", "hip", "hip", -90.0),
    ("kurta_hem", "hip", "hip", -90.0),
    ("thigh_back", "hip", "hip_back", "knee_back"),
    ("shin_back", "thigh_back", "knee_back", "ankle_back"),
    ("foot_back", "shin_back", "ankle_back", "toe_back"),
    ("thigh_front", "hip", "hip_front", "knee_front"),
    ("shin_front", "thigh_front", "knee_front", "ankle_front"),
    ("foot_front", "shin_front", "ankle_front", "toe_front"),
    ("torso", "hip", "hip", "neck"),
    ("neck", "torso", "neck", "head"),
    ("head", "neck", "head", 90.0),
    ("tears", "head", "head_centre", 90.0),
    ("dupatta", "head", "dupatta_root", -90.0),
    ("pallu", "torso", "shoulder_back", -90.0),
    ("stole", "torso", "neck", -90.0),
    ("upper_arm_back", "torso", "shoulder_back", "elbow_back"),
    ("forearm_back", "upper_arm_back", "elbow_back", "wrist_back"),
    ("hand_back", "forearm_back", "wrist_back", "fingers_back"),
    ("upper_arm_front", "torso", "shoulder_front", "elbow_front"),
    ("forearm_front", "upper_arm_front", "elbow_front", "wrist_front"),
    ("hand_front", "forearm_front", "wrist_front", "fingers_front"),
]
FRONT_BONES = [
    ("hip", None, "hip", 0.0),
    ("skirt", "hip", "hip", -90.0),
    ("kurta_hem", "hip", "hip", -90.0),
    ("thigh_r", "hip", "hip_r", "knee_r"),
    ("shin_r", "thigh_r", "knee_r", "ankle_r"),
    ("foot_r", "shin_r", "ankle_r", "toe_r"),
    ("thigh_l", "hip", "hip_l", "knee_l"),
    ("shin_l", "thigh_l", "knee_l", "ankle_l"),
    ("foot_l", "shin_l", "ankle_l", "toe_l"),
    ("torso", "hip", "hip", "neck"),
    ("neck", "torso", "neck", "head"),
    ("head", "neck", "head", 90.0),
    ("tears", "head", "head_centre", 90.0),
    ("dupatta", "head", "dupatta_root", -90.0),
    ("pallu", "torso", "shoulder_l", -90.0),
    ("stole", "torso", "neck", -90.0),
    ("upper_arm_r", "torso", "shoulder_r", "elbow_r"),
    ("forearm_r", "upper_arm_r", "elbow_r", "wrist_r"),
    ("hand_r", "forearm_r", "wrist_r", "fingers_r"),
    ("upper_arm_l", "torso", "shoulder_l", "elbow_l"),
    ("forearm_l", "upper_arm_l", "elbow_l", "wrist_l"),
    ("hand_l", "forearm_l", "wrist_l", "fingers_l"),
]

# Parts that take turns in one slot: slot -> (attachments, the one shown in the setup pose)
SHARED_SLOTS = {
    "eyes": (("eyes", "eyes_closed", "eyes_cry", "eyes_happy"), "eyes"),
    "mouth": (("smile", "open", "sad", "grin"), "smile"),
}
# Parts hidden in the setup pose; animations switch them on
HIDDEN = {"tears", "glow", "flash", "upper_arm_front_behind", "forearm_front_behind", "hand_front_behind"}
# Slot names the game looks up keep their names in skeletons with several people
GAME_NAMES = {"chasma", "Flower_1", "Flower_2"}


# A part named <slot>_tilak is a second drawing of that slot (the hand giving the tilak); the
# animations switch to it
VARIANT_SUFFIXES = ("_tilak",)


def slot_of(part):
    for slot, (names, _) in SHARED_SLOTS.items():
        if part in names:
            return slot
    for suffix in VARIANT_SUFFIXES:
        if part.endswith(suffix):
            return part[:-len(suffix)]
    return part


class Person:
    """One figure of a skeleton: its bones, setup angles and where it stands."""

    def __init__(self, role, person, view, figure, place, prefix):
        self.role, self.person, self.view, self.fig = role, person, view, figure
        self.place = place            # x, y, scale, flip
        self.prefix = prefix
        self.J = dict(figure.joints)
        hc = self.J["head_centre"]
        r = person["head"] * 0.47
        self.J["dupatta_root"] = (hc[0] + 0.7 * r, hc[1] + 0.4 * r) if view == "side" else (hc[0], hc[1] + 0.9 * r)
        table = SIDE_BONES if view == "side" else FRONT_BONES
        self.world = {}   # bone -> (x, y, angle) in person space
        self.order = []
        for name, parent, a, b in table:
            pa = self.J[a]
            if isinstance(b, str):
                pb = self.J[b]
                ang = math.degrees(math.atan2(pb[1] - pa[1], pb[0] - pa[0]))
                length = math.hypot(pb[0] - pa[0], pb[1] - pa[1])
            else:
                ang, length = b, 20.0
            self.world[name] = (pa[0], pa[1], ang, length)
            self.order.append((name, parent))

    def b(self, name):
        return self.prefix + name

    def has(self, name):
        return name in self.world

    def to_skeleton(self, pt):
        """Person space -> skeleton space."""
        x, y, k, flip = self.place["x"], self.place["y"], self.place["scale"], self.place.get("flip", False)
        return (x + (-k if flip else k) * pt[0], y + k * pt[1])

    def from_skeleton(self, pt):
        x, y, k, flip = self.place["x"], self.place["y"], self.place["scale"], self.place.get("flip", False)
        return ((pt[0] - x) / (-k if flip else k), (pt[1] - y) / k)

    def fk(self, pose):
        """World transforms (person space) of every bone for a pose {(bone, ch): value}."""
        out = {}
        for name, parent in self.order:
            wx, wy, wa, _ = self.world[name]
            if parent is None:
                px, py, pa, sa = 0.0, 0.0, 0.0, 0.0
                lx, ly, la = wx, wy, wa
            else:
                px0, py0, pa0, _ = self.world[parent]
                c, s = math.cos(math.radians(-pa0)), math.sin(math.radians(-pa0))
                lx = c * (wx - px0) - s * (wy - py0)
                ly = s * (wx - px0) + c * (wy - py0)
                la = wa - pa0
                px, py, pa = out[parent]
            lx += pose.get((name, "x"), 0.0)
            ly += pose.get((name, "y"), 0.0)
            la += pose.get((name, "rot"), 0.0)
            c, s = math.cos(math.radians(pa)), math.sin(math.radians(pa))
            out[name] = (px + c * lx - s * ly, py + s * lx + c * ly, pa + la)
        return out


class Rig:
    def __init__(self, name):
        self.name = name
        self.people = []
        self.bones = [{"name": "root"}]
        self.slots = []
        self.skin = {}
        self.regions = {}     # region name -> part image record

    def add_person(self, role, person, view, figure, place, multi):
        who = Person(role, person, view, figure, place, role + "_" if multi else "")
        self.people.append(who)
        k = place["scale"]
        pb = {"name": role, "parent": "root", "x": round(place["x"], 2), "y": round(place["y"], 2)}
        pb["scaleX"] = round(-k if place.get("flip") else k, 5)
        pb["scaleY"] = round(k, 5)
        self.bones.append(pb)
        for name, parent in who.order:
            wx, wy, wa, length = who.world[name]
            if parent is None:
                lx, ly, la = wx, wy, wa
            else:
                px, py, pa, _ = who.world[parent]
                c, s = math.cos(math.radians(-pa)), math.sin(math.radians(-pa))
                lx = c * (wx - px) - s * (wy - py)
                ly = s * (wx - px) + c * (wy - py)
                la = wa - pa
            bone = {"name": who.b(name), "parent": who.b(parent) if parent else role,
                    "length": round(length, 2), "x": round(lx, 2), "y": round(ly, 2), "rotation": round(la, 3)}
            self.bones.append(bone)
        return who

    def add_parts(self, who, images):
        """images: part name -> {region, cx, cy, w, h} (centre and size in person space)."""
        parts = sorted(who.fig.parts, key=lambda p: p["z"])
        seen = {}
        for part in parts:
            pname = part["name"]
            if pname not in images:
                continue
            slot_base = slot_of(pname)
            slot = slot_base if slot_base in GAME_NAMES else who.prefix + slot_base
            img = images[pname]
            wx, wy, wa, _ = who.world[part["bone"]]
            c, s = math.cos(math.radians(-wa)), math.sin(math.radians(-wa))
            dx, dy = img["cx"] - wx, img["cy"] - wy
            att = {"path": img["region"], "x": round(c * dx - s * dy, 2), "y": round(s * dx + c * dy, 2),
                   "rotation": round(-wa, 3), "width": round(img["w"], 2), "height": round(img["h"], 2)}
            if slot not in seen:
                entry = {"name": slot, "bone": who.b(part["bone"])}
                if slot_base in SHARED_SLOTS:
                    entry["attachment"] = SHARED_SLOTS[slot_base][1]
                elif pname not in HIDDEN:
                    entry["attachment"] = pname
                self.slots.append(entry)
                seen[slot] = entry
                self.skin[slot] = {}
            self.skin[slot][pname] = att
            self.regions[img["region"]] = img

    def slot_order_by_person(self, order):
        """Draw order across people: order lists (role, z range) groups back to front."""
        def key(slot):
            for i, (role, lo, hi) in enumerate(order):
                who = next(w for w in self.people if w.role == role)
                z = who_z(who, slot["name"])
                if z is not None and lo <= z < hi:
                    return (i, z)
            return (len(order), 0)
        self.slots.sort(key=key)


def who_z(who, slot_name):
    base = slot_name[len(who.prefix):] if who.prefix and slot_name.startswith(who.prefix) else slot_name
    if who.prefix and not slot_name.startswith(who.prefix) and slot_name not in GAME_NAMES:
        return None
    for part in who.fig.parts:
        if slot_of(part["name"]) == base:
            if slot_name in GAME_NAMES and part["name"] != slot_name:
                continue
            return part["z"]
    return None
