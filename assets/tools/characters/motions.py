"""Reusable motion generators.

A motion is a sum of channel functions of time (bone rotation, translation, scale offsets
relative to the setup pose) plus attachment and colour switches. Generators add to a `Motion`;
the build samples it, drops keys that a straight line reproduces, and writes the timelines.
All generators work in the person's own space (facing -x in the side view), so mirroring and
placement never enter here. Looping motions use whole cycles so the last frame meets the first.
"""
import math

TAU = 2 * math.pi


def ease(u):
    u = min(1.0, max(0.0, u))
    return u * u * (3 - 2 * u)


def window(t, a, b, c, d):
    """0 before a, rising to 1 at b, 1 until c, falling to 0 at d."""
    if t <= a or t >= d:
        return 0.0
    if t < b:
        return ease((t - a) / (b - a))
    if t <= c:
        return 1.0
    return 1.0 - ease((t - c) / (d - c))


class Motion:
    def __init__(self, duration):
        self.T = duration
        self.fns = {}      # (bone, ch) -> [fn]
        self.att = {}      # slot -> [(t, name)]
        self.col = {}      # slot -> [(t, hex)]

    def add(self, who, bone, ch, fn):
        if not who.has(bone):
            return
        self.fns.setdefault((who.b(bone), ch), []).append(fn)

    def value(self, full, ch, t):
        return sum(f(t) for f in self.fns.get((full, ch), ()))

    def pose(self, who, t, exclude=()):
        """The pose of the body without the arms (targets and reaches never depend on arms)."""
        out = {}
        for (full, ch), fns in self.fns.items():
            if not full.startswith(who.prefix):
                continue
            name = full[len(who.prefix):]
            if name in exclude or name in ARM_BONES or name not in who.world:
                continue
            out[(name, ch)] = sum(f(t) for f in fns)
        return out

    def attach(self, who, slot, t, name):
        full = slot if slot in ("chasma", "Flower_1", "Flower_2") else who.prefix + slot
        self.att.setdefault(full, []).append((round(t, 4), name))

    def colour(self, who, slot, t, hexa):
        self.col.setdefault(who.prefix + slot, []).append((round(t, 4), hexa))


def is_side(who):
    return who.view == "side"


# ----------------------------------------------------------------------------------------------
# Idles

def breathe(m, who, amp=1.0, cycles=1, phase=0.0):
    T = m.T
    ph = lambda t: TAU * cycles * t / T + phase
    m.add(who, "torso", "sy", lambda t: 0.012 * amp * math.sin(ph(t)))
    m.add(who, "torso", "rot", lambda t: 0.7 * amp * math.sin(ph(t)))
    m.add(who, "head", "rot", lambda t: -1.0 * amp * math.sin(ph(t) - 0.6))
    m.add(who, "hip", "y", lambda t: 0.8 * amp * math.sin(ph(t)))
    for bone, sign in (("dupatta", 1), ("pallu", 1), ("stole", 1), ("skirt", 1), ("kurta_hem", 1)):
        m.add(who, bone, "rot", lambda t, s=sign: 0.8 * amp * s * math.sin(ph(t) - 1.2))
    if is_side(who):
        for arm in ("front", "back"):
            m.add(who, "upper_arm_" + arm, "rot", lambda t: 1.5 * amp * math.sin(ph(t) + 0.5))
            m.add(who, "forearm_" + arm, "rot", lambda t: -1.5 * amp * math.sin(ph(t) + 0.2))
    else:
        m.add(who, "upper_arm_r", "rot", lambda t: -1.2 * amp * math.sin(ph(t) + 0.5))
        m.add(who, "upper_arm_l", "rot", lambda t: 1.2 * amp * math.sin(ph(t) + 0.5))


def blink(m, who, times, eyes="eyes"):
    for t in times:
        m.attach(who, "eyes", t, "eyes_closed")
        m.attach(who, "eyes", min(t + 0.14, m.T), eyes)


def face(m, who, t, eyes=None, mouth=None):
    if eyes:
        m.attach(who, "eyes", t, eyes)
    if mouth:
        m.attach(who, "mouth", t, mouth)


def look(m, who, amp=4.0, cycles=1):
    m.add(who, "head", "rot", lambda t: amp * math.sin(TAU * cycles * t / m.T))


def talk(m, who, start=0.0, end=None, rate=0.17):
    """Mouth opening and closing in syllables, with a short pause every few."""
    end = m.T if end is None else end
    t, n = start, 0
    while t + rate < end - 0.05:
        m.attach(who, "mouth", t, "open")
        m.attach(who, "mouth", t + rate * 0.55, "smile")
        n += 1
        t += rate * (2.2 if n % 4 == 0 else 1.0)
    m.attach(who, "mouth", end - 0.04, "smile")
    m.add(who, "head", "rot", lambda tt: 1.5 * math.sin(TAU * 2 * tt / m.T) if start <= tt <= end else 0.0)


# The sad head-and-shoulders droop of a crying figure. It does not scale with how hard she sobs,
# so every crying animation of the bride (alone and in the pairs) rests in the same pose and the
# skeletons can take over from each other without her head jumping.
DROOP_TORSO, DROOP_HEAD = 2.0, 4.5


def droop(m, who):
    if is_side(who):
        m.add(who, "torso", "rot", lambda t: DROOP_TORSO)
        m.add(who, "head", "rot", lambda t: DROOP_HEAD)


def heave(u):
    """One sob over u in [0, 1): a quick catch of breath, then a slow let-go (0 at both ends)."""
    u %= 1.0
    return ease(u / 0.3) if u < 0.3 else 1.0 - ease((u - 0.3) / 0.7)


def sob(m, who, rate=1.5, amp=1.0, tears=True, wipe=False, eyes="eyes_cry"):
    """Crying: drooping brows, the shoulders heaving, tear drops running down; sad, never pain."""
    T = m.T
    n = max(1, round(rate * T))
    face(m, who, 0.0, eyes if is_side(who) else "eyes_closed", "sad")
    droop(m, who)
    hv = lambda t: heave(n * t / T)
    # Shoulders rise on each catch of breath; the head dips a little against them
    m.add(who, "torso", "sy", lambda t: 0.022 * amp * hv(t))
    m.add(who, "torso", "rot", lambda t: 1.0 * amp * hv(t))
    m.add(who, "neck", "x", lambda t: 1.6 * amp * hv(t))
    m.add(who, "head", "rot", lambda t: -1.4 * amp * hv(t))
    arms = ("front", "back") if is_side(who) else ("r", "l")
    for a in arms:
        sgn = 1 if a in ("front", "back", "l") else -1
        m.add(who, "upper_arm_" + a, "rot", lambda t, s=sgn: 2.0 * amp * s * hv(t))
    if tears:
        k = max(1, round(T / 1.0))
        per = T / k
        for i in range(k):
            m.attach(who, "tears", i * per, "tears")
            m.attach(who, "tears", i * per + per * 0.85, None)
        m.add(who, "tears", "y", lambda t: -28.0 * ((t % per) / per))
        m.add(who, "tears", "sx", lambda t: -0.3 * ((t % per) / per))
        m.add(who, "tears", "sy", lambda t: -0.1 * ((t % per) / per))
    if wipe and is_side(who):
        a, b, c, d = T * 0.3, T * 0.45, T * 0.7, T * 0.88

        r = radius(who)

        def target(t):
            # The fingertips brush the cheek under the eyes, the hand held below them
            return head_point(m, who, t, -0.5 * r, -0.2 * r + 2.5 * math.sin(TAU * 3 * t / T))
        reach(m, who, "front", target, lambda t: window(t, a, b, c, d), hand_world=72.0, tip=(1.45, 0.0))


# ----------------------------------------------------------------------------------------------
# Walking

def leg_length(who):
    return who.J["hip"][1] - who.J["ankle_front"][1]


def walk_pose(who, phi, A=19.0, knee=40.0, arm=16.0, lean=2.5):
    L = leg_length(who)
    s1 = math.sin(TAU * phi)
    out = {}
    for leg, off in (("front", 0.0), ("back", 0.5)):
        sl = math.sin(TAU * (phi + off))
        cl = math.cos(TAU * (phi + off))
        th = -A * sl
        bend = knee * max(0.0, cl) ** 1.6
        out[("thigh_" + leg, "rot")] = th - 0.35 * bend
        out[("shin_" + leg, "rot")] = bend
        out[("foot_" + leg, "rot")] = -(th + 0.65 * bend) * 0.9
    out[("hip", "y")] = -L * (1 - math.cos(math.radians(A * abs(s1)))) + 1.5 * math.cos(2 * TAU * phi)
    out[("torso", "rot")] = lean + 0.8 * math.sin(2 * TAU * phi)
    out[("head", "rot")] = -lean * 0.7 - 0.8 * math.sin(2 * TAU * phi - 0.5)
    out[("upper_arm_front", "rot")] = arm * s1
    out[("upper_arm_back", "rot")] = -arm * s1
    out[("forearm_front", "rot")] = -8.0 - 10.0 * max(0.0, -s1)
    out[("forearm_back", "rot")] = -8.0 - 10.0 * max(0.0, s1)
    out[("skirt", "rot")] = 2.5 * math.sin(2 * TAU * phi)
    out[("skirt", "sx")] = 0.025 * math.sin(2 * TAU * phi + 1.0)
    out[("kurta_hem", "rot")] = 2.0 * math.sin(2 * TAU * phi)
    out[("dupatta", "rot")] = 5.0 + 3.0 * math.sin(2 * TAU * phi - 1.0)
    out[("pallu", "rot")] = 4.0 + 2.5 * math.sin(2 * TAU * phi - 1.0)
    out[("stole", "rot")] = 3.0 + 2.0 * math.sin(2 * TAU * phi - 1.0)
    return out


def solve_leg(who, leg, pose, ankle, tilt=0.0):
    """Thigh, shin and foot deltas that put the ankle at `ankle` (person space) with the knee
    bent forward (towards -x, where the figure faces) and the foot `tilt` degrees toe-down."""
    th, sh, ft = "thigh_" + leg, "shin_" + leg, "foot_" + leg
    f = who.fk(pose)
    hx, hy, _ = f[th]
    parent_ang = f["hip"][2]
    l1, l2 = who.world[th][3], who.world[sh][3]
    dx, dy = ankle[0] - hx, ankle[1] - hy
    d = max(abs(l1 - l2) + 1e-3, min(l1 + l2 - 1e-3, math.hypot(dx, dy)))
    base = math.atan2(dy, dx)
    a = math.acos(max(-1.0, min(1.0, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d))))
    best = None
    for sgn in (1, -1):
        ua = base + sgn * a
        kx = hx + l1 * math.cos(ua)
        fa = math.atan2(hy + d * math.sin(base) - (hy + l1 * math.sin(ua)), hx + d * math.cos(base) - kx)
        if best is None or kx < best[0]:
            best = (kx, ua, fa)
    _, ua, fa = best
    ua, fa = math.degrees(ua), math.degrees(fa)
    set_th = who.world[th][2] - who.world["hip"][2]
    set_sh = who.world[sh][2] - who.world[th][2]
    set_ft = who.world[ft][2] - who.world[sh][2]
    return (wrap(ua - parent_ang - set_th), wrap(fa - ua - set_sh),
            wrap(who.world[ft][2] + tilt - fa - set_ft))


def foot_track(u, half, lift, duty):
    """One foot over a cycle phase u in [0, 1): on the ground for `duty` of the cycle, sliding back
    under the hip at the body's speed (so it stays put in the scene), then swinging forward.
    Returns (x offset, height, toe-down tilt)."""
    if u < duty:
        r = u / duty
        x = -half + 2 * half * r
        heel = ease((r - 0.82) / 0.18)               # heel comes up before the toe leaves
        strike = 1.0 - ease(r / 0.14)                # toe still up just after the heel lands
        return x, 7.0 * heel, 16.0 * heel - 9.0 * strike
    s = (u - duty) / (1 - duty)
    x = half - 2 * half * ease(s)
    y = 7.0 * (1 - ease(s / 0.3)) + lift * math.sin(math.pi * s) ** 1.3
    return x, y, 16.0 * (1 - ease(s / 0.45)) - 9.0 * ease((s - 0.55) / 0.45)


def walk(m, who, cycles=2, stop=0.0, start=0.0, speed=None, A=19.0, knee=40.0, arm=16.0, lean=2.5,
         lift=None, duty=0.6):
    """Whole walk cycles. With `speed` (person units per second: how fast the scene moves the
    figure) the feet are placed by leg IK so a planted foot stays where it landed; without it the
    old swinging-angles walk is used. stop > 0 comes to rest on both feet over the last `stop`
    seconds, start > 0 eases out of the standing pose over the first `start` seconds.
    The cycle starts at mid-stance of the front foot, the pose closest to standing."""
    T = m.T
    ramp_out = (lambda t: 1.0 - ease((t - (T - stop)) / stop)) if stop > 0 else (lambda t: 1.0)
    ramp_in = (lambda t: ease(t / start)) if start > 0 else (lambda t: 1.0)
    fade = lambda t: ramp_out(t) * ramp_in(t)
    if speed is None:
        keys = walk_pose(who, 0.0, A=A, knee=knee, arm=arm, lean=lean).keys()
        for key in keys:
            m.add(who, key[0], key[1], lambda t, key=key: walk_pose(who, cycles * t / T, A=A, knee=knee,
                                                                    arm=arm, lean=lean)[key] * fade(t))
        return
    L = leg_length(who)
    Tw = T - stop if stop > 0 else T
    P = Tw / cycles
    half = 0.5 * speed * P * duty            # distance the body passes over one planted foot, halved
    lift = 0.12 * L if lift is None else lift
    reach_max = 0.985 * (who.world["thigh_front"][3] + who.world["shin_front"][3])
    cache = {}

    def solved(t):
        if t in cache:
            return cache[t]
        phi = (t / P + duty / 2) % 1.0 if t < Tw else (duty / 2) % 1.0
        feet = {}
        for leg, off in (("front", 0.0), ("back", 0.5)):
            x, y, tilt = foot_track((phi + off) % 1.0, half, lift, duty)
            ax, ay = who.J["ankle_" + leg]
            feet[leg] = (ax + x, ay + y, tilt, x / max(half, 1e-6))
        # The hip drops just enough for both legs to reach, plus a soft bounce at each step
        drop = 0.0
        for leg in ("front", "back"):
            hx, hy = who.J["hip_" + leg]
            fx, fy = feet[leg][0], feet[leg][1]
            need = fy + math.sqrt(max(0.0, reach_max ** 2 - (fx - hx) ** 2)) - hy
            drop = min(drop, need)
        drop -= 1.2 * (0.5 + 0.5 * math.cos(2 * TAU * (phi - duty / 2)))
        out = {("hip", "y"): drop}
        body = {("hip", "y"): drop}
        for leg in ("front", "back"):
            fx, fy, tilt, _ = feet[leg]
            d = solve_leg(who, leg, body, (fx, fy), tilt)
            out[("thigh_" + leg, "rot")], out[("shin_" + leg, "rot")], out[("foot_" + leg, "rot")] = d
        # Arms swing against the legs: the front arm comes forward as the front foot goes back
        s1 = -feet["front"][3]
        out[("upper_arm_front", "rot")] = -arm * s1
        out[("upper_arm_back", "rot")] = arm * s1
        out[("forearm_front", "rot")] = -8.0 - 12.0 * max(0.0, s1)
        out[("forearm_back", "rot")] = -8.0 - 12.0 * max(0.0, -s1)
        w2 = 2 * TAU * (phi - duty / 2)
        out[("torso", "rot")] = lean + 0.8 * math.sin(w2)
        out[("head", "rot")] = -lean * 0.7 - 0.8 * math.sin(w2 - 0.5)
        out[("skirt", "rot")] = 2.5 * math.sin(w2)
        out[("skirt", "sx")] = 0.025 * math.sin(w2 + 1.0)
        out[("kurta_hem", "rot")] = 2.0 * math.sin(w2)
        out[("dupatta", "rot")] = 5.0 + 3.0 * math.sin(w2 - 1.0)
        out[("pallu", "rot")] = 4.0 + 2.5 * math.sin(w2 - 1.0)
        out[("stole", "rot")] = 3.0 + 2.0 * math.sin(w2 - 1.0)
        k = fade(t)
        cache[t] = {key: v * k for key, v in out.items()}
        return cache[t]
    for key in solved(0.0):
        m.add(who, key[0], key[1], lambda t, key=key: solved(t)[key])


def hang(m, who):
    """Cloth hanging from the head or shoulders keeps pointing down when the body leans."""
    if who.has("dupatta"):
        m.add(who, "dupatta", "rot", lambda t: -0.8 * (m.value(who.b("torso"), "rot", t) + m.value(who.b("head"), "rot", t)
                                                      + m.value(who.b("neck"), "rot", t)))
    if who.has("pallu"):
        m.add(who, "pallu", "rot", lambda t: -0.8 * m.value(who.b("torso"), "rot", t))


def settle(m, who, **kw):
    """Coming to rest after a walk: a small shift of weight and a look ahead."""
    T = m.T
    m.add(who, "hip", "y", lambda t: -2.0 * math.sin(math.pi * t / T))
    m.add(who, "torso", "rot", lambda t: 1.5 * math.sin(math.pi * t / T))
    m.add(who, "head", "rot", lambda t: -2.0 * math.sin(math.pi * t / T))


# ----------------------------------------------------------------------------------------------
# Reaching (two-bone arm solved towards a target)

ARM = {s: ("upper_arm_" + s, "forearm_" + s, "hand_" + s) for s in ("front", "back", "r", "l")}
ARM_BONES = {b for bones in ARM.values() for b in bones}


def solve_arm(who, side, pose, target, hand_world=None, elbow_down=True, tip=None):
    """Upper arm, forearm and hand deltas that bring the hand to `target`. Without `tip` the
    middle of the hand goes there; with `tip` = (along, across) in the hand's own frame (hand
    lengths, `across` to the left of the wrist-to-fingers direction) that point of the hand does,
    the hand held at `hand_world`."""
    up, fo, ha = ARM[side]
    f = who.fk(pose)
    sx, sy, _ = f[up]
    parent_ang = f["torso"][2]
    l1 = who.world[up][3]
    l2 = who.world[fo][3] + who.world[ha][3] * 0.5
    if tip is not None and hand_world is not None:
        L = who.world[ha][3]
        c, s_ = math.cos(math.radians(hand_world)), math.sin(math.radians(hand_world))
        u, v = tip[0] * L, tip[1] * L
        target = (target[0] - (c * u - s_ * v), target[1] - (s_ * u + c * v))
        l2 = who.world[fo][3]
    dx, dy = target[0] - sx, target[1] - sy
    d = max(abs(l1 - l2) + 1e-3, min(l1 + l2 - 1e-3, math.hypot(dx, dy)))
    base = math.atan2(dy, dx)
    cos_a = max(-1.0, min(1.0, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)))
    a = math.acos(cos_a)
    best = None
    for sgn in (1, -1):
        ua = base + sgn * a
        ex, ey = sx + l1 * math.cos(ua), sy + l1 * math.sin(ua)
        fa = math.atan2(sy + d * math.sin(base) - ey, sx + d * math.cos(base) - ex)
        cand = (ey if elbow_down else -ey, ua, fa)
        if best is None or cand[0] < best[0]:
            best = cand
    _, ua, fa = best
    ua, fa = math.degrees(ua), math.degrees(fa)
    # Local deltas against the setup pose
    set_up = who.world[up][2] - who.world["torso"][2]
    set_fo = who.world[fo][2] - who.world[up][2]
    set_ha = who.world[ha][2] - who.world[fo][2]
    d_up = wrap(ua - parent_ang - set_up)
    d_fo = wrap(fa - ua - set_fo)
    d_ha = 0.0 if hand_world is None else wrap(hand_world - fa - set_ha)
    return d_up, d_fo, d_ha


def wrap(a):
    while a > 180:
        a -= 360
    while a <= -180:
        a += 360
    return a


def reach(m, who, side, target, weight, hand_world=None, elbow_down=True, tip=None):
    """Move an arm to target(t) (person space) with weight(t) in [0, 1]."""
    cache = {}

    def solved(t):
        if t not in cache:
            w = weight(t)
            if w <= 0:
                cache[t] = (0.0, 0.0, 0.0)
            else:
                pose = m.pose(who, t, exclude=ARM[side])
                hw = hand_world(t) if callable(hand_world) else hand_world
                r = solve_arm(who, side, pose, target(t), hw, elbow_down, tip)
                cache[t] = tuple(w * x for x in r)
        return cache[t]
    for i, bone in enumerate(ARM[side]):
        m.add(who, bone, "rot", lambda t, i=i: solved(t)[i])


def point_of(who_from, who_to, pt):
    """A point of one person's space in another person's space."""
    return who_to.from_skeleton(who_from.to_skeleton(pt))


def head_point(m, who, t, dx, dy):
    """A point fixed to the head (offset from the head centre in setup head space), person space, at t."""
    f = who.fk(m.pose(who, t))
    hx, hy, ha = f["head"]
    wx, wy, wa, _ = who.world["head"]
    hc = who.J["head_centre"]
    ox, oy = hc[0] + dx - wx, hc[1] + dy - wy
    da = math.radians(ha - wa)
    c, s = math.cos(da), math.sin(da)
    return (hx + c * ox - s * oy, hy + s * ox + c * oy)


def torso_point(m, who, t, pt):
    f = who.fk(m.pose(who, t))
    tx, ty, ta = f["torso"]
    wx, wy, wa, _ = who.world["torso"]
    ox, oy = pt[0] - wx, pt[1] - wy
    da = math.radians(ta - wa)
    c, s = math.cos(da), math.sin(da)
    return (tx + c * ox - s * oy, ty + s * ox + c * oy)


def radius(who):
    return who.person["head"] * 0.47


# ----------------------------------------------------------------------------------------------
# Farewell rituals (a relative and the bride; the relative stands on the bride's left)

# Where the tilak lands on the bride's forehead (setup head space, from the head centre, in head
# radii): between the brows, under the maang tikka. parts.glow is drawn at the same place.
TILAK_SPOT = (-0.5, 0.36)
# The thumb's tip in the tilak hand's own frame (hand lengths; parts.hand draws it there)
TILAK_TIP = (1.6, -0.36)


def tilak(m, rel, bride):
    """The relative raises a fist from below, the thumb out, and presses the kumkum on the
    bride's forehead; the arm stays under her eyes, the thumb alone comes up to the forehead."""
    T = m.T
    a, b, c, d = 0.1 * T, 0.42 * T, 0.68 * T, 0.93 * T
    w = lambda t: window(t, a, b, c, d)
    m.add(rel, "torso", "rot", lambda t: 5.0 * w(t))
    m.add(rel, "head", "rot", lambda t: 3.0 * w(t))
    # She lifts her face a little towards the relative and closes her eyes for the touch
    m.add(bride, "head", "rot", lambda t: -5.0 * w(t))
    r = radius(bride)

    def target(t):
        return point_of(bride, rel, head_point(m, bride, t, TILAK_SPOT[0] * r, TILAK_SPOT[1] * r))

    def hand_angle(t):
        # The thumb points up and into the forehead: 58 degrees above the level in her space,
        # mirrored into the relative's (they face each other)
        return 180.0 - 42.0 - 5.0 * w(t)
    reach(m, rel, "front", target, w, hand_world=hand_angle, elbow_down=True, tip=TILAK_TIP)
    m.attach(rel, "hand_front", (a + b) / 2, "hand_front_tilak")
    m.attach(rel, "hand_front", (c + d) / 2, "hand_front")
    m.attach(bride, "glow", b - 0.05, "glow")
    m.attach(bride, "glow", c + 0.1, None)
    m.colour(bride, "glow", b - 0.05, "FFFFFF00")
    m.colour(bride, "glow", b + 0.15, "FFFFFFFF")
    m.colour(bride, "glow", c + 0.1, "FFFFFF00")
    m.attach(bride, "eyes", b - 0.1 * T, "eyes_closed")
    m.attach(bride, "eyes", c + 0.05 * T, "eyes_cry")
    blink(m, rel, [0.2 * T])


def hug_pose(m, rel, bride, w):
    """Both step in and hold each other; w(t) is how far into the hug they are."""
    # The bride's head is drawn over the relative's: the relative steps in close enough to reach
    # round her back but leans the head back over her shoulder, so both faces still read
    m.add(rel, "hip", "x", lambda t: -38.0 * w(t))
    m.add(bride, "hip", "x", lambda t: -12.0 * w(t))
    m.add(rel, "torso", "rot", lambda t: -1.0 * w(t))
    m.add(rel, "head", "rot", lambda t: -11.0 * w(t))
    m.add(bride, "torso", "rot", lambda t: 5.0 * w(t))
    m.add(bride, "head", "rot", lambda t: 6.0 * w(t))
    m.add(rel, "thigh_front", "rot", lambda t: -10.0 * math.sin(math.pi * min(1, w(t))) * 0.6)
    m.add(rel, "shin_front", "rot", lambda t: 14.0 * math.sin(math.pi * min(1, w(t))) * 0.6)
    rb, rr = bride.J, rel.J
    bd = bride.person["height"] - bride.person["head"]

    def around_bride(dy):
        def f(t):
            pt = torso_point(m, bride, t, (rb["shoulder_back"][0] + 0.24 * bd, rb["shoulder_back"][1] - dy))
            return point_of(bride, rel, pt)
        return f

    def around_rel(dy):
        def f(t):
            rd = rel.person["height"] - rel.person["head"]
            pt = torso_point(m, rel, t, (rr["shoulder_back"][0] + 0.1 * rd, rr["shoulder_back"][1] - dy))
            return point_of(rel, bride, pt)
        return f
    # Around her back below the shoulder: the near arm is drawn behind her (arms_behind), its hand
    # showing on her back
    reach(m, rel, "front", around_bride(58), w, hand_world=-20.0)
    reach(m, rel, "back", around_bride(36), w, hand_world=-10.0)
    reach(m, bride, "front", around_rel(45), w, hand_world=-30.0)
    reach(m, bride, "back", around_rel(25), w, hand_world=-30.0)


def arms_behind(m, who, t, on):
    """Switches the near arm to its copy drawn behind the hugged person (skeletons without the
    copy keep the arm as it is)."""
    for bone in ("upper_arm_front", "forearm_front", "hand_front"):
        m.attach(who, bone, t, None if on else bone)
        m.attach(who, bone + "_behind", t, bone + "_behind" if on else None)


def hug_in(m, rel, bride):
    arms_behind(m, rel, 0.0, True)
    hug_pose(m, rel, bride, lambda t: ease(t / m.T))
    droop(m, bride)
    face(m, bride, 0.0, "eyes_cry", "sad")
    face(m, rel, m.T * 0.6, "eyes_closed", "sad")


def hug_hold(m, rel, bride):
    arms_behind(m, rel, 0.0, True)
    hug_pose(m, rel, bride, lambda t: 1.0)
    sob(m, bride, rate=1.5, amp=0.8, tears=True)
    n = max(1, round(1.5 * m.T))
    m.add(rel, "torso", "sy", lambda t: 0.012 * max(0.0, math.sin(TAU * n * t / m.T + 1.0)))
    face(m, rel, 0.0, "eyes_cry", "sad")


def hug_out(m, rel, bride):
    arms_behind(m, rel, 0.0, True)
    arms_behind(m, rel, m.T, False)
    hug_pose(m, rel, bride, lambda t: 1.0 - ease(t / m.T))
    face(m, rel, 0.0, "eyes_cry", "sad")
    face(m, rel, m.T * 0.7, "eyes", "smile")
    sob(m, bride, rate=1.0, amp=0.6, tears=True)


def bless(m, rel, bride):
    """The relative's hand on the bride's head, a few gentle pats."""
    T = m.T
    w = lambda t: window(t, 0.0, 0.3 * T, 0.72 * T, 0.97 * T)
    r = radius(bride)
    droop(m, bride)
    m.add(bride, "head", "rot", lambda t: 9.0 * w(t))
    m.add(bride, "torso", "rot", lambda t: 3.0 * w(t))
    m.add(rel, "torso", "rot", lambda t: 4.0 * w(t))

    def target(t):
        pat = 5.0 * max(0.0, math.sin(TAU * 3 * (t - 0.3 * T) / (0.42 * T))) if 0.3 * T < t < 0.72 * T else 0.0
        pt = head_point(m, bride, t, -0.3 * r, 1.12 * r + pat)
        return point_of(bride, rel, pt)
    # The palm lies on her crown with the wrist over the front of her head, so the forearm rises
    # in front of her face, not across it
    reach(m, rel, "front", target, w, hand_world=200.0, tip=(0.5, 0.0))
    face(m, bride, 0.0, "eyes_cry", "sad")
    face(m, rel, 0.0, "eyes", "smile")
    blink(m, rel, [0.15 * T], "eyes")


# ----------------------------------------------------------------------------------------------
# Front-view and sitting motions

def happy(m, who, claps=2, hop=8.0):
    """Clapping with a little bounce."""
    T = m.T
    w = lambda t: window(t, 0.0, 0.18 * T, 0.8 * T, T)
    m.add(who, "hip", "y", lambda t: hop * abs(math.sin(TAU * claps * 0.5 * t / T)) * w(t))
    face(m, who, 0.0, "eyes_happy", "grin")
    face(m, who, T - 0.08, "eyes", "smile")
    ch = who.J["head_centre"]
    sh = who.J["shoulder_r"]
    for side, sx in (("r", -1), ("l", 1)):
        def target(t, sx=sx):
            gap = 10 + 14 * (0.5 + 0.5 * math.cos(TAU * claps * t / T))
            return torso_point(m, who, t, (sx * gap, sh[1] - 40))
        reach(m, who, side, target, w, hand_world=90.0 if sx < 0 else 90.0)
    m.add(who, "head", "rot", lambda t: 3.0 * math.sin(TAU * t / T))


def cheer(m, who, pumps=2):
    """Both arms up, pumping."""
    T = m.T
    w = lambda t: window(t, 0.0, 0.2 * T, 0.78 * T, T)
    face(m, who, 0.0, "eyes_happy", "grin")
    face(m, who, T - 0.08, "eyes", "smile")
    pump = lambda t: 0.5 + 0.5 * math.sin(TAU * pumps * t / T)
    for side, sx in (("r", -1), ("l", 1)):
        sh = who.J["shoulder_" + side]
        reach(m, who, side, lambda t, sh=sh, sx=sx: torso_point(m, who, t, (sh[0] + sx * 30, sh[1] + 70 + 25 * pump(t))),
              w, hand_world=90.0 + sx * -15.0, elbow_down=True)
    m.add(who, "hip", "y", lambda t: 5.0 * pump(t) * w(t))
    m.add(who, "head", "rot", lambda t: 4.0 * math.sin(TAU * t / T) * w(t))


def namaste(m, who):
    sh = who.J["shoulder_r"]
    for side in ("r", "l"):
        reach(m, who, side, lambda t: torso_point(m, who, t, (0.0, sh[1] - 45)), lambda t: 1.0, hand_world=90.0)
    face(m, who, 0.0, "eyes", "smile")


def gesture(m, who, side="r", cycles=2):
    """An open hand brought out beside the body while talking, beating softly with the words;
    the hand is held far enough out that the elbow drops below the shoulder instead of folding
    across the chest. The head tilts a little towards it."""
    T = m.T
    sx = -1 if side == "r" else 1
    sh = who.J["shoulder_" + side]
    w = lambda t: window(t, 0.0, 0.22 * T, 0.78 * T, T)
    beat = lambda t: math.sin(TAU * cycles * 2 * t / T)
    sway = lambda t: math.sin(TAU * cycles * t / T + 0.8)
    target = lambda t: torso_point(m, who, t, (sh[0] + sx * (66 + 8 * sway(t)), sh[1] - 30 + 6 * beat(t)))
    reach(m, who, side, target, w, hand_world=lambda t: 90.0 - sx * (28.0 + 8.0 * beat(t)))
    m.add(who, "head", "rot", lambda t: -sx * 3.0 * w(t))


def lean_to(m, who, angle, w):
    m.add(who, "torso", "rot", lambda t: angle * w(t))
    m.add(who, "head", "rot", lambda t: angle * 0.8 * w(t))


def kiss(m, groom, bride):
    T = m.T
    w = lambda t: window(t, 0.0, 0.35 * T, 0.68 * T, 0.97 * T)
    lean_to(m, groom, -15.0, w)
    lean_to(m, bride, 8.0, w)
    face(m, groom, 0.3 * T, "eyes_closed", "smile")
    face(m, bride, 0.3 * T, "eyes_happy", "smile")
    face(m, groom, 0.72 * T, "eyes", "smile")
    face(m, bride, 0.8 * T, "eyes", "smile")
    m.attach(bride, "glow", 0.38 * T, "glow")
    m.attach(bride, "glow", 0.7 * T, None)


def ladoo(m, groom, bride):
    """The groom feeds the bride a ladoo."""
    T = m.T
    w = lambda t: window(t, 0.08 * T, 0.38 * T, 0.52 * T, 0.82 * T)
    r = radius(bride)
    m.attach(groom, "ladoo", 0.0, "ladoo")
    m.attach(groom, "ladoo", 0.5 * T, None)
    lean_to(m, bride, 5.0, lambda t: window(t, 0.2 * T, 0.4 * T, 0.55 * T, 0.8 * T))
    lean_to(m, groom, -5.0, w)

    def target(t):
        pt = head_point(m, bride, t, -0.1 * r, -0.55 * r)
        return point_of(bride, groom, pt)
    reach(m, groom, "l", target, w, hand_world=150.0)
    face(m, bride, 0.3 * T, "eyes", "open")
    face(m, bride, 0.5 * T, "eyes_happy", "smile")
    t = 0.58 * T
    while t < 0.86 * T:
        m.attach(bride, "mouth", t, "open")
        m.attach(bride, "mouth", t + 0.09, "smile")
        t += 0.2
    face(m, bride, 0.9 * T, "eyes", "smile")
    face(m, groom, 0.45 * T, "eyes_happy", "grin")
    face(m, groom, 0.9 * T, "eyes", "smile")


def hold_camera(m, who, raise_w):
    """Both hands on the camera; raise_w(t) lifts it from the chest to the eye."""
    J = who.J
    hc = J["head_centre"]
    chest = (J["shoulder_front"][0] - 42.0, J["shoulder_front"][1] - 52.0)
    eye = (hc[0] - 40.0, hc[1] - 30.0)

    def target(t):
        u = raise_w(t)
        base = (chest[0] + (eye[0] - chest[0]) * u, chest[1] + (eye[1] - chest[1]) * u)
        return torso_point(m, who, t, base)
    reach(m, who, "front", target, lambda t: 1.0, hand_world=-90.0)
    reach(m, who, "back", lambda t: (lambda p: (p[0] + 18, p[1] - 10))(target(t)), lambda t: 1.0, hand_world=-60.0)


def click(m, who):
    """Camera up to the eye, the flash, a moment held still, then down again with a grin. The
    photo opens after the whole seconds of this length, so the boy is lowering the camera then."""
    T = m.T
    u = lambda t: window(t, 0.0, 0.2 * T, 0.6 * T, 0.85 * T)
    hold_camera(m, who, u)
    m.add(who, "head", "rot", lambda t: 6.0 * u(t))
    face(m, who, 0.2 * T, "eyes_closed", "smile")
    face(m, who, 0.36 * T, "eyes", "grin")
    face(m, who, 0.9 * T, "eyes", "smile")
    m.attach(who, "flash", 0.26 * T, "flash")
    m.attach(who, "flash", 0.34 * T, None)
    m.add(who, "hip", "x", lambda t: 4.0 * window(t, 0.25 * T, 0.27 * T, 0.3 * T, 0.4 * T))
    # The finger presses the shutter just before the flash
    m.add(who, "hand_front", "rot", lambda t: -10.0 * window(t, 0.21 * T, 0.24 * T, 0.26 * T, 0.3 * T))


GENERATORS = {
    "breathe": breathe, "blink": blink, "droop": droop, "face": face, "look": look, "talk": talk, "sob": sob,
    "walk": walk, "settle": settle, "tilak": tilak, "hug_in": hug_in, "hug_hold": hug_hold,
    "hug_out": hug_out, "bless": bless, "happy": happy, "cheer": cheer, "namaste": namaste,
    "gesture": gesture, "kiss": kiss, "ladoo": ladoo, "hold_camera": hold_camera, "click": click,
}
