#!/usr/bin/env python3
"""Writes the three player dinosaurs' data under assets/dinos/.

For each of dilo, comp and rex: the template (skeleton with the controller's bone paths, a
body of segments bound to the bones, colliders, rigid body, audio source, the controller
component wired to the HUD), its animator controller, its clips and its body material (the
dilo's skins, painted for its model's texture layout, come from tools/gen_models.py). Also
the species table assets/dinos/species.json that the controllers read, the HUD canvas
template assets/dinos/hud.json with its pictures under
assets/dinos/hud/, and the sounds. The colliders use the physics material
assets/physics/Player.json (low friction: the controller slides the body by code).

Run from anywhere: python3 tools/gen_dinos.py. Only the standard library is used; the output
is the same on every run.
"""

import json
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glb_writer import quat_rotate, vadd  # noqa: E402
from palettes import colour, tinted  # noqa: E402
from skeleton import Skeleton  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(REPO, "assets")
OUT = os.path.join(ASSETS, "dinos")

HUD = "/DinoHud"


# --- small maths: the engine's conventions (Euler z, then x, then y; degrees) come from
# glb_writer, which the model generators share.

def r2(v):
    """Rounds for stable, short files."""
    if isinstance(v, (list, tuple)):
        return [r2(x) for x in v]
    out = round(float(v), 3)
    return 0.0 if out == 0 else out


# --- skeletons ---------------------------------------------------------------------------
#
# Every bone's local +y runs along the bone towards its child, +x is the body's right; so a
# turn of the spine is a rotation about the bone's z and a nod one about its x, which is how
# the controller bends them. A bone is (name, parent, position, rest Euler, role, segment).

def seg(length, radius, end=None, color=None, shape="Capsule", flatten=1.0):
    return {"length": length, "radius": radius, "end": end, "color": color, "shape": shape, "flatten": flatten}


def legs(sk, parent, hip_x, lengths, radius, color):
    """Thigh, shin and foot on each side (not bones the controller bends)."""
    for side, sx in (("left", -1), ("right", 1)):
        thigh = sk.add(side + " leg0", parent, (sx * hip_x, -0.05, 0), (150, 0, 0), ("thigh", side),
                       seg(lengths[0], radius, radius * 0.7, color))
        shin = sk.add(side + " leg1", thigh, (0, lengths[0], 0), (50, 0, 0), ("shin", side),
                      seg(lengths[1], radius * 0.6, radius * 0.4, color))
        sk.add(side + " leg2", shin, (0, lengths[1], 0), (-110, 0, 0), ("foot", side),
               seg(lengths[2], radius * 0.45, radius * 0.3, color, "Box", 0.5))


def lowest_point(sk):
    low = 0.0
    for b in sk.order:
        if not b.seg:
            continue
        pos, rot = sk.world(b.full)
        end = vadd(pos, quat_rotate(rot, (0, b.seg["length"], 0)))
        low = min(low, pos[1], end[1])
    return low


class Species:
    pass


def long_body(model, k, tail_count, colors):
    """dilo and comp: six spine bones, four neck bones, head, jaw, two arms, pelvis, tail."""
    body, belly, accent = colors
    sk = Skeleton(model)
    sk.add(model, None, (0, 0, 0), (0, 0, 0), ("model",))
    root = sk.add("root", model, (0, 0, 0), (0, 0, 0), ("root",))
    spine = []
    at = root
    for i in range(6):
        r = k * (0.46 - 0.035 * i)
        at = sk.add("spine%d" % i, at, (0, 0.1 * k, 0.1 * k) if i == 0 else (0, 0.32 * k, 0),
                    (80, 0, 0) if i == 0 else (0, 0, 0), ("spine", i, 6), seg(0.32 * k, r, r * 0.95, body))
        spine.append(at)
    neck = []
    at = spine[-1]
    for i in range(4):
        r = k * (0.2 - 0.02 * i)
        at = sk.add("neck%d" % i, at, (0, 0.3 * k, 0) if i == 0 else (0, 0.22 * k, 0),
                    (-40, 0, 0) if i == 0 else (-3, 0, 0), ("neck", i, 4), seg(0.22 * k, r, r * 0.9, body))
        neck.append(at)
    head = sk.add("head", neck[-1], (0, 0.22 * k, 0), (55, 0, 0), ("head",),
                  seg(0.5 * k, 0.16 * k, 0.09 * k, accent, "Box", 0.8))
    sk.add("jaw0", head, (0, 0.04 * k, 0.09 * k), (0, 0, 0), ("jaw",), seg(0.42 * k, 0.08 * k, 0.05 * k, belly, "Box", 0.5))
    for side, sx in (("left", -1), ("right", 1)):
        sk.add(side + " arm0", spine[-1], (sx * 0.2 * k, 0.1 * k, 0.22 * k), (60, 0, 0), ("arm", side),
               seg(0.42 * k, 0.07 * k, 0.04 * k, belly))
    pelvis = sk.add("pelvis", root, (0, 0, 0), (-100, 0, 0), ("pelvis",), seg(0.3 * k, 0.44 * k, 0.38 * k, body))
    tail = []
    at = pelvis
    for i in range(tail_count):
        r = k * (0.36 * (1 - i / tail_count) + 0.03)
        at = sk.add("tail%d" % i, at, (0, 0.3 * k, 0), (1.5, 0, 0), ("tail", i, tail_count),
                    seg(0.3 * k, r, max(0.02 * k, r * 0.85), body if i % 3 else accent))
        tail.append(at)
    legs(sk, root, 0.3 * k, (0.9 * k, 0.85 * k, 0.4 * k), 0.16 * k, body)
    return sk


def rex_body(colors):
    body, belly, accent = colors
    k = 1.6
    sk = Skeleton("Rex")
    sk.add("Rex", None, (0, 0, 0), (0, 0, 0), ("model",))
    root = sk.add("root", "Rex", (0, 0, 0), (0, 0, 0), ("root",))
    at = root
    for i in range(4):
        r = k * (0.56 - 0.04 * i)
        at = sk.add("spine%d" % i, at, (0, 0.1 * k, 0.1 * k) if i == 0 else (0, 0.42 * k, 0),
                    (78, 0, 0) if i == 0 else (0, 0, 0), ("spine", i, 4), seg(0.42 * k, r, r * 0.92, body))
    neck = []
    for i in range(3):
        r = k * (0.3 - 0.03 * i)
        at = sk.add("neck%d" % i, at, (0, 0.4 * k, 0) if i == 0 else (0, 0.22 * k, 0),
                    (-30, 0, 0) if i == 0 else (-3, 0, 0), ("neck", i, 3), seg(0.22 * k, r, r * 0.9, body))
        neck.append(at)
    head = sk.add("head", neck[-1], (0, 0.22 * k, 0), (45, 0, 0), ("head",),
                  seg(0.8 * k, 0.3 * k, 0.18 * k, accent, "Box", 0.85))
    sk.add("jaw0", head, (0, 0.06 * k, 0.16 * k), (0, 0, 0), ("jaw",), seg(0.7 * k, 0.15 * k, 0.08 * k, belly, "Box", 0.5))
    at = root
    for i in range(7):
        r = k * (0.46 * (1 - i / 7) + 0.04)
        at = sk.add("tail%d" % i, at, (0, 0, -0.1 * k) if i == 0 else (0, 0.5 * k, 0),
                    (-98, 0, 0) if i == 0 else (1.5, 0, 0), ("tail", i, 7),
                    seg(0.5 * k, r, max(0.03 * k, r * 0.8), body if i % 2 else accent))
    legs(sk, root, 0.38 * k, (0.95 * k, 0.9 * k, 0.45 * k), 0.24 * k, body)
    return sk


def make_species():
    dilo = Species()
    dilo.key, dilo.model, dilo.cls, dilo.prefix = "dilo", "Dilo", "dilo_cs", "Dilo|"
    dilo.colors = ([1, 1, 1, 1], [0.92, 0.88, 0.74, 1], [0.85, 0.35, 0.2, 1])
    dilo.material_color = [1, 1, 1, 1]
    dilo.sk = long_body("Dilo", 1.0, 12, dilo.colors)
    dilo.mass = 400
    dilo.jump_height = 1.6

    comp = Species()
    comp.key, comp.model, comp.cls, comp.prefix = "comp", "Comp", "comp_cs", "Comp|"
    comp.colors = ([1, 1, 1, 1], [0.95, 0.93, 0.7, 1], [0.35, 0.45, 0.2, 1])
    comp.material_color = [0.62, 0.74, 0.3, 1]
    comp.sk = long_body("Comp", 0.55, 9, comp.colors)
    comp.mass = 40
    comp.jump_height = 1.1

    rex = Species()
    rex.key, rex.model, rex.cls, rex.prefix = "rex", "Rex", "rex_cs", "Rex|"
    rex.colors = ([1, 1, 1, 1], [0.8, 0.72, 0.6, 1], [0.3, 0.25, 0.22, 1])
    rex.material_color = [0.45, 0.36, 0.3, 1]
    rex.sk = rex_body(rex.colors)
    rex.mass = 4000
    rex.jump_height = 0

    for s in (dilo, comp, rex):
        # Stand the skeleton on its feet: the root bone sits at hip height.
        s.hip = -lowest_point(s.sk)
        s.sk.bones[s.model + "/root"].pos = (0, s.hip, 0)
    return [dilo, comp, rex]


# --- clips ---------------------------------------------------------------------------------
#
# A motif gives, for a phase p in 0..1 of the clip, Euler offsets from the rest pose per bone
# role and an offset of the root bone's position. Clips key every bone of the skeleton in
# every frame key, so the animator rewrites the whole pose each frame and the controller's
# bending always starts from it.

def wave(p, n=1, shift=0.0):
    return math.sin(2 * math.pi * (p * n + shift))


def tail_sway(role, p, tip):
    """A heavy tail's side sway: `tip` degrees at the tip in all, spread over the bones and
    growing towards the tip, each bone a little behind the one before (the tail lags the
    hips rather than whipping)."""
    i, n = role[1], role[2]
    share = (0.5 + i / n) / (0.5 * n + (n - 1) / 2.0)
    return tip * share * wave(p, 1, -0.25 * i / n)


def motif_offsets(name, p, b, weight=1.0):
    """`weight`: 1 for the light species, below 1 for the rex (less sway)."""
    role = b.role
    kind = role[0]
    s = wave(p)
    off = [0.0, 0.0, 0.0]

    def leg_swing(amp, knee, sign):
        if kind == "thigh":
            side = 1 if role[1] == "left" else -1
            off[0] += -amp * wave(p) * side * sign
        if kind == "shin":
            side = 1 if role[1] == "left" else -1
            off[0] += knee * max(0.0, -wave(p, 1, 0.25) * side * sign)
        if kind == "tail":
            off[2] += tail_sway(role, p, 8.0)

    def crouch(depth):
        if kind == "thigh":
            off[0] += -35 * depth
        if kind == "shin":
            off[0] += 55 * depth
        if kind == "foot":
            off[0] += -22 * depth

    base = name.split(":")[0]
    if base in ("stand", "stand2", "sleeploop", "jumploop"):
        if kind == "spine":
            off[0] += -0.8 * s
        if kind == "neck":
            off[0] += 1.2 * s
        if kind == "tail":
            off[2] += tail_sway(role, p, 12.0)
        if base == "stand2":
            crouch(0.3)
            if kind == "neck":
                off[0] += 6
        if base == "sleeploop":
            crouch(1.6)
            if kind == "neck":
                off[0] += 14
            if kind == "head":
                off[0] += 10
            if kind == "tail":
                off[0] += -3
        if base == "jumploop":
            crouch(0.9)
            if kind == "tail":
                off[0] += 5
    elif base == "look":
        if kind == "neck":
            off[2] += 9 * s
        if kind == "head":
            off[2] += 8 * s
            off[0] += -4 * wave(p, 2)
    elif base == "scratch":
        if kind == "neck":
            off[0] += 12
        if kind == "head":
            off[0] += 10 + 6 * wave(p, 4)
        if kind == "arm":
            off[0] += 25 * wave(p, 4)
    elif base == "shake":
        if kind in ("spine", "neck", "head"):
            off[2] += 6 * wave(p, 4)
        if kind == "tail":
            off[2] += tail_sway(role, p * 4, 14.0)
    elif base == "peck":
        strike = max(0.0, wave(p))
        if kind == "neck":
            off[0] += 22 * strike
        if kind == "head":
            off[0] += 10 * strike
        if kind == "jaw":
            off[0] += 18 * strike
    elif base in ("walk", "walkback", "walkgrowl", "crouchwalk", "walkshake"):
        if kind == "tail":
            off[2] += tail_sway(role, p, 6.0 * weight)
        if kind == "neck":
            off[2] += -2 * s
        if kind == "arm":
            off[0] += 6 * s
        if base == "walkgrowl":
            if kind == "neck":
                off[0] += -8
            if kind == "jaw":
                off[0] += 22 + 4 * wave(p, 3)
        if base == "walkshake":
            if kind in ("neck", "head"):
                off[2] += 7 * wave(p, 3)
    elif base in ("run", "rungrowl"):
        if kind == "tail":
            off[2] += tail_sway(role, p, 4.0 * weight)
        if kind == "spine":
            off[0] += 3
        if kind == "neck":
            off[0] += -4
        if kind == "tail":
            off[0] += 2
        if base == "rungrowl" and kind == "jaw":
            off[0] += 25
    elif base in ("steps", "stepsback", "stepsgrowl"):
        sign = -1 if base == "stepsback" else 1
        leg_swing(14, 20, sign)
        if kind == "spine":
            off[2] += 3 * s * sign
        if base == "stepsgrowl" and kind == "jaw":
            off[0] += 20
    elif base == "strafe":
        if kind == "thigh":
            off[2] += 14 * s * (1 if role[1] == "left" else -1)
        if kind == "spine":
            off[2] += 2 * s
        if kind == "jaw" and name.endswith(":growl"):
            off[0] += 12
    elif base == "crouch":
        crouch(0.8)
        if kind == "neck":
            off[0] += -4 + 1.2 * s
    elif base == "growl":
        if kind == "neck":
            off[0] += -10
        if kind == "head":
            off[0] += -8
        if kind == "jaw":
            off[0] += 28 + 6 * wave(p, 3)
        if kind == "spine":
            off[0] += -2
    elif base in ("eat", "eat2"):
        if kind == "neck":
            off[0] += 26
        if kind == "head":
            off[0] += 22
        if kind == "jaw":
            off[0] += 16 * (0.5 + 0.5 * wave(p, 2))
        if kind == "spine":
            off[0] += 4
        if base == "eat2" and kind == "head":
            off[2] += 10 * wave(p, 2)
        crouch(0.35)
    elif base == "attack":
        lunge = math.sin(math.pi * min(1.0, p / 0.7))
        if kind == "neck":
            off[0] += 22 * lunge
            if name.endswith(":b"):
                off[2] += 25 * lunge
        if kind == "head":
            off[0] += 8 * lunge
        if kind == "jaw":
            off[0] += 34 * lunge
        if kind == "spine":
            off[0] += 6 * lunge
        if kind == "arm":
            off[0] += -30 * lunge
    elif base == "jumpup":
        crouch(0.9 * (1 - p))
    elif base == "land":
        crouch(0.9 * math.sin(math.pi * p))
    elif base == "die":
        if kind == "neck":
            off[0] += 18 * p
        if kind == "tail":
            off[0] += -3 * p
        crouch(1.4 * p)
    elif base == "liedown":
        crouch(1.6 * p)
        if kind == "neck":
            off[0] += 14 * p
        if kind == "head":
            off[0] += 10 * p
    elif base == "getup":
        crouch(1.6 * (1 - p))
        if kind == "neck":
            off[0] += 14 * (1 - p)
        if kind == "head":
            off[0] += 10 * (1 - p)
    elif base == "start":
        leg_swing(12 * p, 14 * p, 1)
    elif base == "stop":
        leg_swing(12 * (1 - p), 14 * (1 - p), 1)
    return off


def root_offsets(name, p, hip):
    base = name.split(":")[0]
    pos = [0.0, 0.0, 0.0]
    rot = [0.0, 0.0, 0.0]
    if base in ("walk", "walkback", "walkgrowl", "walkshake"):
        pos[1] = -0.03 * hip * (1 - math.cos(4 * math.pi * p)) / 2
        rot[2] = 2 * wave(p)
    elif base in ("run", "rungrowl"):
        pos[1] = -0.06 * hip * (1 - math.cos(4 * math.pi * p)) / 2
        rot[0] = 4
    elif base in ("crouch", "crouchwalk"):
        pos[1] = -0.22 * hip
    elif base == "stand2":
        pos[1] = -0.08 * hip
    elif base in ("sleeploop",):
        pos[1] = -0.55 * hip
        rot[0] = 2 * wave(p)
    elif base == "liedown":
        pos[1] = -0.55 * hip * p
    elif base == "getup":
        pos[1] = -0.55 * hip * (1 - p)
    elif base in ("eat", "eat2"):
        pos[1] = -0.1 * hip
    elif base == "jumpup":
        pos[1] = -0.2 * hip * (1 - p)
    elif base == "jumploop":
        pos[1] = -0.15 * hip
    elif base == "land":
        pos[1] = -0.25 * hip * math.sin(math.pi * p)
    elif base == "die":
        # Falls over onto its side; only the skeleton rolls, the body object stays upright.
        pos[1] = -0.6 * hip * p
        rot[2] = 80 * p
    elif base == "stand":
        pos[1] = 0.01 * hip * wave(p)
    return pos, rot


# --- gaits ---------------------------------------------------------------------------------
#
# Walks and runs place the feet by inverse kinematics, so a foot on the ground stays where it
# landed while the body moves on at the speed the controllers give it (the vertical axis
# times 20 units per second). A foot is on the ground for the gait's duty fraction of the
# cycle, sliding back under the hips by the stride the legs can reach; the cycle then lasts
# stance travel / (duty x speed), so the cadence follows from the legs' length: short legs
# step quickly, the rex's long ones slowly. At 20 units per second every species is fast for
# its size, so its walk already has a short moment with both feet off the ground (a duty
# below one half) and its run a long one: that is what makes a stride longer than the legs
# can reach. Angles of the legs' bones are about their x axes,
# so in the side plane a direction angle a points along (y, z) = (cos a, sin a).

GROUND_SPEED = 20.0

# name: duty fraction, mean hip drop and bob (fractions of the hip height), forward pitch
# (degrees), foot lift (fraction of leg length), direction (1 forward, -1 backward)
GAITS = {
    "walk": (0.45, 0.1, 0.025, 2.0, 0.18, 1),
    "walkgrowl": (0.45, 0.1, 0.025, 2.0, 0.18, 1),
    "walkshake": (0.45, 0.1, 0.025, 2.0, 0.18, 1),
    "walkback": (0.5, 0.08, 0.02, 0.0, 0.14, -1),
    "crouchwalk": (0.5, 0.22, 0.012, 3.0, 0.12, 1),
    "run": (0.3, 0.14, 0.04, 6.0, 0.26, 1),
    "rungrowl": (0.3, 0.14, 0.04, 6.0, 0.26, 1),
}


class Gait:
    """One species' walk or run: the stride its legs reach and the cycle it takes."""

    def __init__(self, s, name):
        duty, drop, bob, pitch, lift, direction = GAITS[name]
        heavy = s.key == "rex"
        if heavy:
            # Weight: longer on the ground, a lower and smaller bob, the body leaning in.
            duty = min(0.7, duty + 0.06)
            bob *= 0.45
            pitch *= 1.3
        self.duty, self.direction, self.pitch = duty, direction, pitch
        self.walking = duty >= 0.5
        root = s.sk.bones[s.model + "/root"]
        thigh = s.sk.bones[s.model + "/root/left leg0"]
        shin = thigh.children[0]
        foot = shin.children[0]
        self.hip_offset = thigh.pos[1]
        self.l0, self.l1 = shin.pos[1], foot.pos[1]
        self.hip = root.pos[1]
        self.mean = self.hip * (1 - drop)
        self.bob = self.hip * bob
        self.ground = s.sk.world(foot.full)[0][1]
        self.lift = lift * (self.l0 + self.l1)
        self.centre = 0.06 * (self.l0 + self.l1)
        self.half = self._reach()
        self.length = 2 * self.half / (self.duty * GROUND_SPEED)

    def root_height(self, p):
        wave2 = math.cos(4 * math.pi * (p - self.duty / 2))
        return self.mean + (self.bob if self.walking else -self.bob) * wave2

    def hip_joint(self, p):
        r = math.radians(self.pitch)
        return (self.root_height(p) + self.hip_offset * math.cos(r), self.hip_offset * math.sin(r))

    def ankle(self, phase, half=None):
        half = self.half if half is None else half
        phase %= 1.0
        d = self.direction
        if phase < self.duty:
            t = phase / self.duty
            return (self.ground, self.centre + d * half * (1 - 2 * t)), True
        t = (phase - self.duty) / (1 - self.duty)
        ease = (1 - math.cos(math.pi * t)) / 2
        return (self.ground + self.lift * math.sin(math.pi * t), self.centre + d * half * (2 * ease - 1)), False

    def _reach(self):
        """The largest half stride at which every stance foot stays within the leg's reach."""
        limit = 0.985 * (self.l0 + self.l1)
        lo, hi = 0.0, self.l0 + self.l1
        for _ in range(40):
            half = (lo + hi) / 2
            ok = True
            for i in range(64):
                p = i / 64
                (ay, az), down = self.ankle(p, half)
                hy, hz = self.hip_joint(p)
                if down and math.hypot(ay - hy, az - hz) > limit:
                    ok = False
                    break
            lo, hi = (half, hi) if ok else (lo, half)
        return lo

    def leg(self, phase, p):
        """Direction angles (degrees) of thigh, shin and foot for a leg at `phase`."""
        (ay, az), down = self.ankle(phase)
        hy, hz = self.hip_joint(p)
        dy, dz = ay - hy, az - hz
        dist = max(0.3 * (self.l0 + self.l1), min(0.999 * (self.l0 + self.l1), math.hypot(dy, dz)))
        cos_a = (self.l0 ** 2 + dist ** 2 - self.l1 ** 2) / (2 * self.l0 * dist)
        # The knee bends forward: the thigh turns back from the hip-ankle line.
        thigh = math.atan2(dz, dy) - math.acos(max(-1.0, min(1.0, cos_a)))
        ky, kz = hy + self.l0 * math.cos(thigh), hz + self.l0 * math.sin(thigh)
        shin = math.atan2(az - kz, ay - ky)
        if down:
            foot = 90.0
        else:
            t = ((phase % 1.0) - self.duty) / (1 - self.duty)
            foot = 90.0 + (30.0 if self.walking else 45.0) * math.sin(math.pi * t)
        return math.degrees(thigh), math.degrees(shin), foot

    def pose(self, p):
        """Root position and rotation, and each leg bone's local Euler, at phase `p`."""
        root_pos = (0.0, self.root_height(p), 0.0)
        roll = (1.0 if self.walking else 0.0) * wave(p)
        root_rot = (self.pitch, 0.0, roll)
        legs = {}
        for side, shift in (("left", 0.0), ("right", 0.5)):
            thigh, shin, foot = self.leg(p + shift, p)
            legs[("thigh", side)] = thigh - self.pitch
            legs[("shin", side)] = shin - thigh
            legs[("foot", side)] = foot - shin
        return root_pos, root_rot, legs


# name: (seconds, loop)
MOTIFS = {
    "stand": (3.0, True), "stand2": (3.0, True), "look": (3.0, True), "scratch": (2.0, True),
    "shake": (1.5, True), "peck": (1.0, True), "walk": (1.0, True), "walkback": (1.2, True),
    "walkgrowl": (1.0, True), "walkshake": (1.0, False), "crouchwalk": (1.2, True), "run": (0.5, True),
    "rungrowl": (0.5, True), "steps": (0.8, False), "stepsback": (0.8, False), "stepsgrowl": (0.8, False),
    "strafe": (0.8, True), "strafe:growl": (0.8, True), "crouch": (2.0, True), "growl": (1.2, True),
    "eat": (1.2, True), "eat2": (1.2, True), "attack": (0.6, False), "attack:b": (0.6, False),
    "jumpup": (0.15, False), "jumploop": (0.6, True), "land": (0.35, False), "die": (1.5, False),
    "liedown": (1.2, False), "sleeploop": (3.0, True), "getup": (1.2, False), "start": (0.3, False),
    "stop": (0.3, False),
}


def clip_file(name):
    return name.replace(":", "_") + ".clip.json"


def make_clip(s, name):
    length, loop = MOTIFS[name]
    gait = Gait(s, name) if name in GAITS else None
    if gait:
        length = gait.length
    keys = (17 if gait else 9) if loop else 7
    weight = 0.6 if s.key == "rex" else 1.0
    bones = {}
    for b in s.sk.order:
        if b.role[0] == "model":
            continue
        rot_keys = []
        pos_keys = []
        for i in range(keys):
            p = i / (keys - 1)
            t = length * p
            if gait:
                root_pos, root_rot, legs = gait.pose(p)
            if b.role[0] == "root":
                if gait:
                    rot_keys.append([key_time(t), r2(root_rot)])
                    pos_keys.append([key_time(t), r2(root_pos)])
                else:
                    dpos, drot = root_offsets(name, p, s.hip)
                    rot_keys.append([r2(t), r2(drot)])
                    pos_keys.append([r2(t), r2(vadd(b.pos, dpos))])
            elif gait and b.role[:2] in legs:
                # Kept within half a turn of the rest angle, so neighbouring keys never
                # differ by a whole turn.
                angle = (legs[b.role[:2]] - b.rot[0] + 180) % 360 - 180 + b.rot[0]
                rot_keys.append([key_time(t), r2([angle, b.rot[1], b.rot[2]])])
            else:
                off = motif_offsets(name, p, b, weight)
                rot_keys.append([key_time(t) if gait else r2(t), r2([b.rot[0] + off[0], b.rot[1] + off[1], b.rot[2] + off[2]])])
        entry = {"rotation": rot_keys}
        if pos_keys:
            entry["position"] = pos_keys
        bones[b.full] = entry
    return {"length": key_time(length), "bones": bones}


def key_time(t):
    """Gait clips last a fraction of a second: their times keep five decimals."""
    return round(t, 5)


# --- animator controllers ------------------------------------------------------------------

def cond(param, mode, value=None):
    c = {"parameter": param, "mode": mode}
    if value is not None:
        c["value"] = value
    return c


def eq(param, v):
    return cond(param, "Equals", v)


def ne(param, v):
    return cond(param, "NotEquals", v)


def true(param):
    return cond(param, "True")


def false(param):
    return cond(param, "False")


class Machine:
    def __init__(self, s):
        self.s = s
        self.states = []
        self.transitions = []
        self.names = set()

    def state(self, name, motif, behaviours=None, loop=None, speed=1.0):
        full = self.s.prefix + name
        assert full not in self.names, full
        self.names.add(full)
        st = {"name": full, "clip": "dinos/%s/clips/%s" % (self.s.key, clip_file(motif)),
              "loop": MOTIFS[motif][1] if loop is None else loop}
        if speed != 1.0:
            st["speed"] = speed
        if behaviours:
            st["behaviours"] = behaviours
        self.states.append(st)

    def go(self, frm, to, conds=(), exit=None, dur=0.15):
        t = {"from": frm if frm == "any" else self.s.prefix + frm, "to": self.s.prefix + to, "duration": dur}
        if conds:
            t["conditions"] = list(conds)
        if exit is not None:
            t["exitTime"] = exit
        self.transitions.append(t)

    def after(self, frm, to, dur=0.1):
        self.go(frm, to, (), 1.0, dur)

    def json(self, params, default):
        for t in self.transitions:
            assert t["to"] in self.names, t
            assert t["from"] == "any" or t["from"] in self.names, t
        return {"parameters": params, "defaultState": self.s.prefix + default, "states": self.states,
                "transitions": self.transitions}


def attack_exits(m, frm, a, b):
    """The attack parameters: the bools by name (button attacks) and the int "Attack"."""
    m.go(frm, a, [true("Attack1")], dur=0.08)
    m.go(frm, b, [true("Attack2")], dur=0.08)
    m.go(frm, b, [eq("Attack", 2)], dur=0.08)
    m.go(frm, a, [eq("Attack", 1)], dur=0.08)


def long_body_machine(s, dilo):
    """dilo_cs and comp_cs. "State": 0 stand, 1 walk, -1 walk back, 2 / -2 step or strafe
    left / right (strafe while growling for dilo), 3 crouched walk, -4 crouch, 4 run.
    "Idle" while standing: 1 look around, 2 scratch, 3 shake, 4 sleep, 5 eat, 6 peck at the
    ground, -1 die. "Growl" roars (standing, walking, running); "Onground" false jumps."""
    m = Machine(s)
    m.state("Stand", "stand")
    m.state("StandA", "look")
    m.state("StandB", "scratch")
    m.state("StandC", "shake")
    m.state("GroundAttack", "peck")
    m.state("StandToSleep", "liedown")
    m.state("SleepLoop", "sleeploop")
    m.state("SleepToStand", "getup")
    m.state("StandEat", "eat", loop=False)
    m.state("EatA", "eat")
    m.state("EatB", "eat2")
    m.state("Die", "die")
    m.state("Growl", "growl")
    m.state("StandToWalk", "start")
    m.state("Walk", "walk")
    m.state("WalkGrowl", "walkgrowl")
    m.state("WalkToStand", "stop")
    m.state("Walk-", "walkback")
    if dilo:
        m.state("Steps+", "steps")
        m.state("Steps-", "stepsback")
        m.state("StepsGrowl+", "stepsgrowl")
        m.state("StepsGrowl-", "stepsgrowl")
    m.state("Strafe+", "strafe:growl" if dilo else "strafe")
    m.state("Strafe-", "strafe:growl" if dilo else "strafe")
    m.state("Crouch", "crouch")
    m.state("CrouchWalk", "crouchwalk")
    m.state("Run", "run")
    m.state("RunGrowl", "rungrowl")
    m.state("RunToStand", "stop")
    m.state("StandJumpUp", "jumpup", ["DinoJumpLift"])
    m.state("RunJumpUp", "jumpup", ["DinoJumpLift"])
    m.state("JumpLoop", "jumploop")
    m.state("StandJumpDown", "land")
    m.state("RunJumpDown", "land")
    m.state("StandAttackA", "attack", ["PlayerOnState"])
    m.state("StandAttackB", "attack:b", ["PlayerOnState"])
    m.state("RunAttackA", "attack", ["PlayerOnState"])
    m.state("RunAttackB", "attack:b", ["PlayerOnState"])
    if not dilo:
        m.state("JumpLoopAttack", "attack", ["PlayerOnState"], loop=True)
        m.state("JumpAttack", "attack:b", ["PlayerOnState"])

    S = "State"
    running = [eq(S, 4)] if dilo else [true("makePlayerRun")]

    m.go("any", "Die", [eq("Idle", -1)], dur=0.3)

    def moves(frm, walk_to="StandToWalk"):
        m.go(frm, "StandJumpUp", [false("Onground")], dur=0.05)
        attack_exits(m, frm, "StandAttackA", "StandAttackB")
        m.go(frm, "Run", [eq(S, 4)], dur=0.2)
        if not dilo:
            m.go(frm, "Run", [eq(S, 1)] + running, dur=0.2)
        m.go(frm, walk_to, [eq(S, 1)])
        m.go(frm, "Walk-", [eq(S, -1)])
        if dilo:
            m.go(frm, "Strafe+", [eq(S, 2), true("Growl")])
            m.go(frm, "Steps+", [eq(S, 2)], dur=0.1)
            m.go(frm, "Strafe-", [eq(S, -2), true("Growl")])
            m.go(frm, "Steps-", [eq(S, -2)], dur=0.1)
        else:
            m.go(frm, "Strafe+", [eq(S, 2)])
            m.go(frm, "Strafe-", [eq(S, -2)])
        m.go(frm, "CrouchWalk", [eq(S, 3)])
        m.go(frm, "Crouch", [eq(S, -4)])

    moves("Stand")
    m.go("Stand", "Growl", [true("Growl")])
    for idle, st in ((1, "StandA"), (2, "StandB"), (3, "StandC"), (4, "StandToSleep"), (5, "StandEat"),
                     (6, "GroundAttack")):
        m.go("Stand", st, [eq("Idle", idle)], dur=0.25)
    for idle, st in ((1, "StandA"), (2, "StandB"), (3, "StandC"), (6, "GroundAttack")):
        m.go(st, "Stand", [ne("Idle", idle)], dur=0.25)
        m.go(st, "Stand", [ne(S, 0)], dur=0.15)
    # A jump ordered in a rest, a growl or a crouch leaves from there at once.
    for st in ("StandA", "StandB", "StandC", "GroundAttack", "Growl", "Crouch", "CrouchWalk"):
        m.go(st, "StandJumpUp", [false("Onground")], dur=0.05)
    m.go("Growl", "Stand", [false("Growl")])
    m.go("Growl", "Stand", [ne(S, 0)])
    m.after("StandToSleep", "SleepLoop", 0.2)
    m.go("SleepLoop", "SleepToStand", [ne("Idle", 4)], dur=0.2)
    m.after("SleepToStand", "Stand", 0.2)
    m.after("StandEat", "EatA", 0.2)
    m.go("EatA", "Stand", [ne("Idle", 5)], dur=0.25)
    m.go("EatB", "Stand", [ne("Idle", 5)], dur=0.25)
    m.go("EatA", "EatB", [], exit=1.0, dur=0.2)
    m.go("EatB", "EatA", [], exit=1.0, dur=0.2)
    m.go("Die", "Stand", [ne("Idle", -1)], dur=0.5)

    m.after("StandToWalk", "Walk", 0.1)
    for w in ("Walk", "WalkGrowl"):
        m.go(w, "StandJumpUp", [false("Onground")], dur=0.05)
        attack_exits(m, w, "StandAttackA", "StandAttackB")
        m.go(w, "Run", [eq(S, 4)], dur=0.2)
        if not dilo:
            m.go(w, "Run", running, dur=0.2)
        m.go(w, "WalkToStand", [eq(S, 0)])
        m.go(w, "Walk-", [eq(S, -1)])
        if dilo:
            m.go(w, "StepsGrowl+", [eq(S, 2), true("Growl")])
            m.go(w, "Steps+", [eq(S, 2)])
            m.go(w, "StepsGrowl-", [eq(S, -2), true("Growl")])
            m.go(w, "Steps-", [eq(S, -2)])
        else:
            m.go(w, "Strafe+", [eq(S, 2)])
            m.go(w, "Strafe-", [eq(S, -2)])
        m.go(w, "CrouchWalk", [eq(S, 3)])
        m.go(w, "Crouch", [eq(S, -4)])
    m.go("Walk", "WalkGrowl", [true("Growl")])
    m.go("WalkGrowl", "Walk", [false("Growl")])
    m.after("WalkToStand", "Stand", 0.1)
    m.go("Walk-", "StandJumpUp", [false("Onground")], dur=0.05)
    attack_exits(m, "Walk-", "StandAttackA", "StandAttackB")
    m.go("Walk-", "Stand", [ne(S, -1)])
    if dilo:
        # One step per cycle: the step plays out and the stand decides again.
        for st in ("Steps+", "Steps-", "StepsGrowl+", "StepsGrowl-"):
            m.after(st, "Stand", 0.05)
        m.go("Strafe+", "Stand", [ne(S, 2)])
        m.go("Strafe+", "Stand", [false("Growl")])
        m.go("Strafe-", "Stand", [ne(S, -2)])
        m.go("Strafe-", "Stand", [false("Growl")])
    else:
        m.go("Strafe+", "Stand", [ne(S, 2)])
        m.go("Strafe-", "Stand", [ne(S, -2)])
    for st in ("Strafe+", "Strafe-"):
        m.go(st, "StandJumpUp", [false("Onground")], dur=0.05)
    m.go("Crouch", "CrouchWalk", [eq(S, 3)])
    m.go("Crouch", "Stand", [ne(S, -4)], dur=0.25)
    m.go("CrouchWalk", "Crouch", [eq(S, -4)])
    m.go("CrouchWalk", "Walk", [eq(S, 1)], dur=0.25)
    m.go("CrouchWalk", "Stand", [ne(S, 3)], dur=0.25)

    for r in ("Run", "RunGrowl"):
        m.go(r, "RunJumpUp", [false("Onground")], dur=0.05)
        attack_exits(m, r, "RunAttackA", "RunAttackB")
        if not dilo:
            m.go(r, "JumpAttack", [eq("Attack", 2)], dur=0.08)
        if dilo:
            m.go(r, "Walk", [eq(S, 1)], dur=0.2)
            m.go(r, "RunToStand", [ne(S, 4)], dur=0.1)
        else:
            m.go(r, "RunToStand", [eq(S, 0)], dur=0.1)
            m.go(r, "Walk-", [eq(S, -1)], dur=0.2)
            m.go(r, "Walk", [eq(S, 1), false("makePlayerRun")], dur=0.2)
            m.go(r, "Stand", [ne(S, 1), ne(S, 4)], dur=0.2)
    m.go("Run", "RunGrowl", [true("Growl")])
    m.go("RunGrowl", "Run", [false("Growl")])
    m.after("RunToStand", "Stand", 0.1)

    m.after("StandJumpUp", "JumpLoop", 0.05)
    m.after("RunJumpUp", "JumpLoop", 0.05)
    m.go("JumpLoop", "RunJumpDown", [true("Onground")] + running, dur=0.05)
    m.go("JumpLoop", "StandJumpDown", [true("Onground")], dur=0.05)
    m.after("StandJumpDown", "Stand", 0.1)
    m.after("RunJumpDown", "Run", 0.1)
    if not dilo:
        m.go("JumpLoop", "JumpLoopAttack", [true("Attack1")], dur=0.05)
        m.go("JumpLoop", "JumpLoopAttack", [true("Attack2")], dur=0.05)
        m.go("JumpLoopAttack", "StandJumpDown", [true("Onground")], dur=0.05)
        m.go("JumpLoopAttack", "JumpLoop", [], exit=1.0, dur=0.05)
        m.after("JumpAttack", "Run", 0.1)
    for a in ("StandAttackA", "StandAttackB"):
        m.after(a, "Stand", 0.1)
    for a in ("RunAttackA", "RunAttackB"):
        m.after(a, "Run", 0.1)
    return m


def rex_machine(s):
    """rex_cs. Two stances, Stand1 and Stand2. "State": 1 walk, 3 run, 2 walking or running
    bite, -2 step back, 10 / -10 strafe left / right (growling: Rex|Strafe+ / Rex|Strafe-),
    100 bite on the spot. "Idle": 1 look (Stand1B), 2 second stance, 3 shake (Stand1C),
    4 sleep, 5 eat, 6 and 7 the second stance's rests, -1 die."""
    m = Machine(s)
    for name, motif in (("Stand1", "stand"), ("Stand2", "stand2"), ("Stand1B", "look"), ("Stand1C", "shake"),
                        ("Stand2B", "scratch"), ("Stand2D", "peck"), ("Step1+", "steps"), ("Step2+", "steps"),
                        ("Step1-", "stepsback"), ("Step2-", "stepsback"), ("Step1ToStand2B", "steps"),
                        ("Step1ToStand2D", "steps"), ("Step1ToSleep", "liedown"), ("SleepLoop", "sleeploop"),
                        ("SleepToStand1", "getup"), ("Step2ToStand1C", "steps"), ("Step2ToEatA", "eat"),
                        ("Step2ToEatC", "eat2"), ("EatA", "eat"), ("EatC", "eat2"), ("Stand1ToWalk", "start"),
                        ("Stand2ToWalk", "start"), ("Walk", "walk"), ("WalkGrowl", "walkgrowl"),
                        ("WalkShake", "walkshake"), ("WalkToStand2", "stop"), ("Stand1ToRun", "start"),
                        ("Stand2ToRun", "start"), ("Run", "run"), ("RunGrowl", "rungrowl"), ("Strafe1+", "strafe"),
                        ("Strafe1-", "strafe"), ("Strafe2+", "strafe"), ("Strafe2-", "strafe"),
                        ("Strafe+", "strafe:growl"), ("Strafe-", "strafe:growl"), ("Die", "die")):
        m.state(name, motif, loop=False if name in ("Stand1B", "Step2ToEatA", "Step2ToEatC") else None)
    for name, motif in (("Step1Attack", "attack"), ("Step2Attack", "attack:b"), ("WalkAttackA", "attack"),
                        ("WalkAttackB", "attack:b"), ("RunAttackA", "attack"), ("RunAttackB", "attack:b")):
        m.state(name, motif, ["PlayerOnState"])
    S = "State"
    m.go("any", "Die", [eq("Idle", -1)], dur=0.3)
    for n in ("1", "2"):
        st = "Stand" + n
        m.go(st, "Step%sAttack" % n, [eq(S, 100)], dur=0.08)
        m.go(st, "Step%sAttack" % n, [true("Attack1")], dur=0.08)
        m.go(st, "Step%sAttack" % n, [true("Attack2")], dur=0.08)
        m.go(st, "Step%sAttack" % n, [cond("Attack", "Greater", 0)], dur=0.08)
        m.go(st, "Stand%sToRun" % n, [eq(S, 3)])
        m.go(st, "Stand%sToRun" % n, [eq(S, 1), true("makePlayerRun")])
        m.go(st, "Stand%sToWalk" % n, [eq(S, 1)])
        m.go(st, "Stand%sToWalk" % n, [eq(S, 2)])
        m.go(st, "Step%s-" % n, [eq(S, -2)], dur=0.1)
        m.go(st, "Strafe+", [eq(S, 10), true("Growl")])
        m.go(st, "Strafe%s+" % n, [eq(S, 10)])
        m.go(st, "Strafe-", [eq(S, -10), true("Growl")])
        m.go(st, "Strafe%s-" % n, [eq(S, -10)])
        m.after("Step%sAttack" % n, st)
        m.after("Step%s-" % n, st, 0.05)
        m.go("Strafe%s+" % n, st, [ne(S, 10)])
        m.go("Strafe%s-" % n, st, [ne(S, -10)])
        m.after("Stand%sToWalk" % n, "Walk")
        m.after("Stand%sToRun" % n, "Run")
    m.go("Stand1", "Stand1B", [eq("Idle", 1)], dur=0.2)
    m.go("Stand1", "Step1ToSleep", [eq("Idle", 4)], dur=0.2)
    m.go("Stand1", "Step1ToStand2D", [eq("Idle", 6)], dur=0.2)
    m.go("Stand1", "Step1ToStand2B", [eq("Idle", 7)], dur=0.2)
    for idle in (2, 3, 5):
        m.go("Stand1", "Step1+", [eq("Idle", idle)], dur=0.2)
    m.after("Stand1B", "Stand1", 0.2)
    m.after("Step1+", "Stand2", 0.1)
    m.after("Step1ToSleep", "SleepLoop", 0.2)
    m.go("SleepLoop", "SleepToStand1", [ne("Idle", 4)], dur=0.2)
    m.after("SleepToStand1", "Stand1", 0.2)
    m.after("Step1ToStand2D", "Stand2D", 0.1)
    m.after("Step1ToStand2B", "Stand2B", 0.1)
    m.go("Stand2D", "Stand2", [ne("Idle", 6)], dur=0.2)
    m.go("Stand2B", "Stand2", [ne("Idle", 7)], dur=0.2)
    m.go("Stand2", "Step2ToStand1C", [eq("Idle", 3)], dur=0.2)
    m.go("Stand2", "Step2ToEatC", [eq("Idle", 5), true("Growl")], dur=0.2)
    m.go("Stand2", "Step2ToEatA", [eq("Idle", 5)], dur=0.2)
    m.go("Stand2", "Step2+", [eq("Idle", 0)], dur=0.2)
    m.after("Step2+", "Stand1", 0.1)
    m.after("Step2ToStand1C", "Stand1C", 0.1)
    m.go("Stand1C", "Stand1", [ne("Idle", 3)], dur=0.2)
    m.after("Step2ToEatA", "EatA", 0.2)
    m.after("Step2ToEatC", "EatC", 0.2)
    m.go("EatA", "Stand2", [ne("Idle", 5)], dur=0.25)
    m.go("EatC", "Stand2", [ne("Idle", 5)], dur=0.25)
    for w in ("Walk", "WalkGrowl"):
        m.go(w, "WalkAttackA", [eq(S, 2)], dur=0.08)
        m.go(w, "WalkAttackA", [true("Attack1")], dur=0.08)
        m.go(w, "WalkAttackB", [true("Attack2")], dur=0.08)
        m.go(w, "Run", [eq(S, 3)], dur=0.2)
        m.go(w, "Run", [true("makePlayerRun")], dur=0.2)
        m.go(w, "WalkToStand2", [ne(S, 1), ne(S, 2)])
    m.go("Walk", "WalkShake", [eq("Idle", 3)], dur=0.15)
    m.after("WalkShake", "Walk")
    m.go("Walk", "WalkGrowl", [true("Growl")])
    m.go("WalkGrowl", "Walk", [false("Growl")])
    m.after("WalkToStand2", "Stand2")
    for r in ("Run", "RunGrowl"):
        m.go(r, "RunAttackA", [eq(S, 2)], dur=0.08)
        m.go(r, "RunAttackA", [true("Attack1")], dur=0.08)
        m.go(r, "RunAttackB", [true("Attack2")], dur=0.08)
        m.go(r, "Walk", [eq(S, 1), false("makePlayerRun")], dur=0.2)
        m.go(r, "WalkToStand2", [ne(S, 1), ne(S, 2), ne(S, 3)], dur=0.15)
    m.go("Run", "RunGrowl", [true("Growl")])
    m.go("RunGrowl", "Run", [false("Growl")])
    for a in ("WalkAttackA", "WalkAttackB"):
        m.after(a, "Walk")
    for a in ("RunAttackA", "RunAttackB"):
        m.after(a, "Run")
    m.go("Strafe+", "Stand1", [ne(S, 10)])
    m.go("Strafe+", "Stand1", [false("Growl")])
    m.go("Strafe-", "Stand1", [ne(S, -10)])
    m.go("Strafe-", "Stand1", [false("Growl")])
    m.go("Die", "Stand1", [ne("Idle", -1)], dur=0.5)
    return m


def controller(s):
    params = [{"name": "State", "type": "int", "default": 0},
              {"name": "Idle", "type": "int", "default": 0},
              {"name": "Growl", "type": "bool", "default": False},
              {"name": "Onground", "type": "bool", "default": True},
              {"name": "Attack", "type": "int", "default": 0},
              {"name": "Attack1", "type": "bool", "default": False},
              {"name": "Attack2", "type": "bool", "default": False}]
    if s.key != "dilo":
        params.append({"name": "makePlayerRun", "type": "bool", "default": False})
    if s.key == "rex":
        m = rex_machine(s)
        return m.json(params, "Stand1"), m
    # The take-off states lift the body this high (see DinoJumpLift).
    params.append({"name": "JumpHeight", "type": "float", "default": s.jump_height})
    m = long_body_machine(s, s.key == "dilo")
    return m.json(params, "Stand"), m


# --- species table -------------------------------------------------------------------------

# What the three controllers do differently, as the data game/dino/dino_species.cpp reads
# (assets/dinos/species.json): bone paths and chains, the "State" and "Idle" rows, the jump,
# running, posing limits, the physics-step list and the frame-triggered pitch. The state
# names are the ones the animator controllers above are built with.

def bone_paths(s):
    """The controller's bone fields: (field, parent field or "", path), checked against the
    skeleton. A chain's first bone is a path from the dinosaur's object; each further one is
    a child of the one before."""
    m = s.model
    out = []

    def chain(field, count, path, child, first=0):
        out.append({"bone": "%s%d" % (field, first), "path": path})
        for i in range(first + 1, first + count):
            out.append({"bone": "%s%d" % (field, i), "parent": "%s%d" % (field, i - 1), "path": child % i})

    if s.key == "rex":
        chain("Spine", 3, m + "/root/spine0", "spine%d")
        chain("Neck", 3, m + "/root/spine0/spine1/spine2/spine3/neck0", "neck%d")
        out.append({"bone": "Head", "parent": "Neck2", "path": "head"})
        out.append({"bone": "Jaw", "parent": "Head", "path": "jaw0"})
        chain("Tail", 6, m + "/root/tail0/tail1", "tail%d", first=1)
    else:
        chain("Spine", 6, m + "/root/spine0", "spine%d")
        chain("Neck", 4, m + "/root/spine0/spine1/spine2/spine3/spine4/spine5/neck0", "neck%d")
        out.append({"bone": "Head", "parent": "Neck3", "path": "head"})
        out.append({"bone": "Jaw", "parent": "Head", "path": "jaw0"})
        out.append({"bone": "Arm1", "parent": "Spine5", "path": "left arm0"})
        out.append({"bone": "Arm2", "parent": "Spine5", "path": "right arm0"})
        chain("Tail", 9 if s.key == "comp" else 12, m + "/root/pelvis/tail0", "tail%d")
    full = {}
    for b in out:
        full[b["bone"]] = full[b["parent"]] + "/" + b["path"] if "parent" in b else b["path"]
        assert full[b["bone"]] in s.sk.bones, "%s: no bone %s" % (s.key, full[b["bone"]])
    return out


def species_entry(s):
    p = s.prefix

    def named(*names):
        return [p + n for n in names]

    def rule(states, match=None, **kw):
        r = {"states": named(*states)}
        if match:
            r["match"] = match
        r.update(kw)
        return r

    def steer(deadZone=0, mirrored=False, lockBlocksAxis=False, leftTurnOnFirst=False, rightTurnOnSecond=False):
        return {"mirrored": mirrored, "deadZone": deadZone, "lockBlocksAxis": lockBlocksAxis,
                "leftTurnOnFirst": leftTurnOnFirst, "rightTurnOnSecond": rightTurnOnSecond}

    def rows(*pairs):
        return [{"rule": r, "value": v} for r, v in pairs]

    digits = [{"rule": "Key", "key": "Alpha%d" % n, "value": n} for n in range(1, 5)] + \
        [{"rule": "Eating", "value": 5}]
    dead = [{"rule": "Dead", "value": -1}, {"rule": "Always", "value": 0}]
    paths = bone_paths(s)
    e = {"className": s.cls, "prefix": p, "number": {"dilo": 1, "comp": 2, "rex": 3}[s.key],
         "bonePaths": paths,
         "spine": [b["bone"] for b in paths if b["bone"].startswith("Spine")],
         "neck": [b["bone"] for b in paths if b["bone"].startswith("Neck")],
         "tail": [b["bone"] for b in paths if b["bone"].startswith("Tail")],
         "hasArms": s.key != "rex",
         "runningStates": named("Run", "RunGrowl"), "strafeStates": named("Strafe+", "Strafe-")}
    if s.key == "dilo":
        e.update({
            "stateRows": rows(("RunForward", 4), ("ControlW", 3), ("Forward", 1), ("Back", -1), ("TurnLeft", 2),
                              ("TurnRight", -2), ("Control", -4), ("Always", 0)),
            "idleRows": digits + [{"rule": "Key", "key": "LeftArrow", "value": 6}] + dead,
            "jump": "Button", "jumpBlockers": named("JumpLoop", "StandJumpDown", "RunJumpDown"),
            "runDisplay": "State4", "appliesSkin": True, "setsGravity": True, "sharesFlags": True,
            "balanceDecay": 0.3, "poseForm": "AngleAxisChain",
            "physicsRules": [
                rule(["Walk", "WalkGrowl", "WalkToStand", "RunToStand", "StandToWalk"]),
                rule(["Run", "RunGrowl", "RunAttackA", "RunAttackB", "RunJumpDown"]),
                rule(["Steps+", "StepsGrowl+"], "Current", window="Steps", steer=True,
                     steerRule=steer(leftTurnOnFirst=True, rightTurnOnSecond=True)),
                rule(["Steps-", "StepsGrowl-"], "Current"),
                rule(["Strafe-", "Strafe+"]),
                rule(["StandJumpUp"], clearOnground=True),
                rule(["RunJumpUp"], clearOnground=True),
            ],
            "frameSound": {"states": named("SleepLoop"), "match": "CurrentOrNext", "frame": 10,
                           "pitchMin": 1.5, "pitchMax": 1.6}})
    elif s.key == "comp":
        e.update({
            "stateRows": rows(("ShiftW", 4), ("ControlW", 3), ("KeyW", 1), ("AxisForward", 1), ("KeyS", -1),
                              ("AxisBack", -1), ("TurnLeft", 2), ("TurnRight", -2), ("Control", -4), ("Always", 0)),
            "idleRows": digits + [{"rule": "Key", "key": "Alpha6", "value": 6},
                                  {"rule": "Key", "key": "Alpha7", "value": -1}] + dead,
            "jump": "SpaceKey", "jumpBlockers": named("JumpLoop", "JumpLoopAttack", "StandJumpDown", "RunJumpDown"),
            "runDisplay": "Bool", "attackButtonRaisesAttack2": True, "lockedSecondAttack": True,
            "lookControl": True, "attackByKeys": True, "balanceDecay": 0.3, "poseForm": "AngleAxisChain",
            "lookResetStates": named("SleepLoop", "Die", "StandB", "StandC", "EatA", "EatB", "StandEat",
                                     "GroundAttack"),
            "physicsRules": [
                rule(["Walk"], steer=True, steerRule=steer(deadZone=0.2, lockBlocksAxis=True, leftTurnOnFirst=True)),
                rule(["Walk-"], steer=True, steerRule=steer(mirrored=True, lockBlocksAxis=True, leftTurnOnFirst=True)),
                rule(["Run", "RunGrowl", "RunAttackA", "RunAttackB", "RunJumpDown"]),
                rule(["Strafe-", "Strafe+"]),
                rule(["StandJumpUp"], clearOnground=True),
                rule(["RunJumpUp"], clearOnground=True, keyLean=True),
                rule(["JumpLoop", "JumpLoopAttack"], keyLean=True),
                rule(["StandJumpDown"], keyLean=True),
                rule(["JumpAttack"], "Current", window="Mid", keyLean=True),
            ],
            "frameSound": {"states": named("Walk", "Walk-"), "match": "Current", "frame": 11,
                           "pitchMin": 1.0, "pitchMax": 1.25}})
    else:
        walk_lean = steer(deadZone=0.2, lockBlocksAxis=True)
        e.update({
            "stateRows": rows(("SpaceW", 2), ("ShiftW", 3), ("Forward", 1), ("Back", -2), ("TurnLeft", 10),
                              ("TurnRight", -10), ("Space", 100), ("Always", 0)),
            "idleRows": digits + [{"rule": "Key", "key": "LeftArrow", "value": 6},
                                  {"rule": "Key", "key": "Alpha7", "value": 7}] + dead,
            "jump": "None", "runDisplay": "Bool", "attackButtonRaisesAttack2": True, "lockedSecondAttack": True,
            "balanceDecay": 0.25, "poseForm": "EulerChain", "turnLimit": 25, "tempLimit": 25,
            "pitchMin": -10, "pitchMax": 13,
            "physicsRules": [
                rule(["Walk", "WalkGrowl", "WalkToStand2", "Stand1ToWalk", "Stand2ToWalk", "WalkShake"],
                     steer=True, steerRule=walk_lean),
                rule(["Step1-", "Step2-", "Step1ToStand2B", "Step1ToStand2D", "Step1ToSleep"],
                     steer=True, steerRule=steer(lockBlocksAxis=True)),
                rule(["Step1+", "Step2+", "Step2ToStand1C", "Step2ToEatA", "Step2ToEatC"],
                     steer=True, steerRule=steer()),
                rule(["Step1Attack", "Step2Attack"]),
                rule(["Strafe1+", "Strafe2-", "Strafe1-", "Strafe2+"]),
                rule(["Run", "RunAttackA", "RunAttackB", "WalkAttackA", "WalkAttackB", "RunGrowl", "Stand1ToRun",
                      "Stand2ToRun"], steer=True, steerRule=walk_lean),
            ],
            "frameSound": {"states": named("Stand1B"), "match": "Next", "frame": 0,
                           "pitchMin": 1.0, "pitchMax": 1.25}})
    return e


def species_table(species):
    return {"species": [species_entry(s) for s in species]}


# --- templates -----------------------------------------------------------------------------

def bone_entry(s, b):
    """A bone object: name and rest pose only; the body is the skinned model drawn over all
    of them (tools/gen_models.py lofts it from these bones)."""
    e = {"name": b.name}
    if b.pos != (0, 0, 0):
        e["position"] = r2(b.pos)
    if b.rot != (0, 0, 0):
        e["rotation"] = r2(b.rot)
    if b.children:
        e["children"] = [bone_entry(s, c) for c in b.children]
    return e


def ui_rect(anchor, pos, size, pivot=None):
    r = {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos,
         "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(color, **kw):
    c = {"type": "Image", "color": color}
    c.update(kw)
    return c


# The HUD's pictures (written by hud_art()): a rounded panel and its outline, both nine-sliced
# so the corners keep their size on any button; the joystick's pad and knob, taken whole.
HUD_PANEL = "dinos/hud/panel.json"
HUD_RIM = "dinos/hud/rim.json"
HUD_PAD = "dinos/hud/pad.png"
HUD_KNOB = "dinos/hud/knob.png"
# Patterns that tell the bars apart without their colours: notches every tenth of the sprint
# bar, and the stripes laid over the health bar while health is low.
HUD_NOTCHES = "dinos/hud/notches.png"
HUD_STRIPES = "dinos/hud/stripes.png"


def panel(color, **kw):
    return image(color, sprite=HUD_PANEL, imageType="Sliced", **kw)


def label(text, size, rect=None, align="MiddleCenter"):
    """A bold white text with a soft dark shadow under it, so it reads on any face colour.
    Neither takes clicks: the button under them does."""
    rect = rect or stretch()
    shadow_rect = dict(rect)
    pos = rect.get("anchoredPosition", [0, 0])
    shadow_rect["anchoredPosition"] = [pos[0] + 2, pos[1] - 2]

    def text_comp(color):
        return {"type": "Text", "text": text, "fontSize": size, "fontStyle": "Bold", "alignment": align,
                "wrap": False, "color": color, "raycastTarget": False}

    return [{"name": "LabelShadow", "components": [shadow_rect, text_comp([0, 0, 0, 0.6])]},
            {"name": "Label", "components": [rect, text_comp([1, 1, 1, 1])]}]


def face_children(text, font):
    """What a button shows over its face: a light outline and its label."""
    rim = {"name": "Rim", "components": [stretch(), image([1, 1, 1, 0.45], sprite=HUD_RIM, imageType="Sliced",
                                                          raycastTarget=False)]}
    return [rim] + label(text, font)


def hud_button(name, pos, size, role, text, action, font=26):
    """A rounded button: the face (tinted when pressed) in the colour of `role` in the palette
    in force, with `action`, the component that acts."""
    return {"name": name, "components": [ui_rect([1, 0], pos, size), panel(colour(role)), tinted(role), action],
            "children": face_children(text, font)}


def controls(s):
    """The species' own touch controls, on a canvas of its own that shows only while this
    dinosaur is the active one. It sits under the shared HUD (lower sorting order) and scales
    like it, so the two stay laid out together on any screen shape."""
    children = []
    at, size = [-275, 195], [110, 110]
    if s.key == "dilo":
        children.append(hud_button("JumpButton", at, size, "jump", "JUMP",
                                   {"type": "Button", "onClick": [{"target": ".", "component": "dilo_cs",
                                                                   "handler": "PlayerJump"}]}))
    elif s.key == "comp":
        children.append(hud_button("JumpButton", at, size, "jump", "JUMP",
                                   {"type": "TouchButton", "key": "Space"}))
        # Dragging on the upper right raises and turns the head (mouse button 1 with the
        # "Mouse X" / "Mouse Y" axes).
        children.append({"name": "LookPad", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0.45], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "TouchPad", "mouseButton": 1, "sensitivity": 0.1}]})
    else:
        children.append(hud_button("BiteButton", at, size, "bite", "BITE",
                                   {"type": "TouchButton", "key": "Space"}))
    return {"name": "Controls",
            "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                            "sortingOrder": -1}, stretch()],
            "children": children}


def body_renderer(s, material):
    """The skinned body (assets/models/<key>.glb), bound to the bones from the model's own
    object down. The dilo draws with its body material, whose texture its skins replace;
    the others in their models' own painted textures."""
    r = {"type": "SkinnedMeshRenderer", "mesh": "models/%s.glb" % s.key, "rootBone": "./" + s.model,
         "castShadows": True}
    if s.key == "dilo":
        r["material"] = material
    return r


# Height above the feet where the feet box "Dilo" ends and the body capsule "Diloa" takes
# over; the prey's eye points (tools/gen_wildlife.py) look below it or above it.
LOOKOUT_SPLIT = 0.6


def template(s):
    material = "dinos/%s/body.material.json" % s.key
    model = s.sk.bones[s.model]
    k = {"dilo": 1.0, "comp": 0.55, "rex": 1.6}[s.key]
    radius = {"dilo": 0.6, "comp": 0.33, "rex": 1.1}[s.key]
    height = s.hip + radius * 1.6
    wires = {
        "EnemyHealthBarShow": HUD + "/PreyPanel",
        "EnemyHealthBar": HUD + "/PreyPanel/PreyBar",
        "myHealthBar": HUD + "/Vitals/HealthBack/HealthBar",
        "mySprintBar": HUD + "/Vitals/SprintBack/SprintBar",
        "EatButtonActive": HUD + "/EatButton",
        "AttackButtonActive": HUD + "/AttackButton",
        "PickButtonActive": HUD + "/PickButton",
        "RunButtonGreen": HUD + "/RunButton/RunButtonGreen",
        "RunButtonRed": HUD + "/RunButton/RunButtonRed",
        "Cube": "./Cube",
        "Cube2": "./Cube2",
        "AttackNames": ["Attack1", "Attack2"],
    }
    ctrl = {"type": s.cls}
    ctrl.update(wires)
    if s.key == "dilo":
        ctrl["skin"] = ["dinos/dilo/skins/skin%d.png" % i for i in range(3)]
        # The skin goes on the body's renderer, on the dinosaur's own object.
        ctrl["rend"] = "."
    model_entry = bone_entry(s, model)
    # The feet box, on an object named "Dilo": the generic animals' look-out recognises the
    # player by that name, the others by the body capsule "Diloa". A look-out ray ends at its
    # first hit, so the box wraps the capsule's lowest part (outermost there from every side)
    # and above LOOKOUT_SPLIT the capsule is: each look-out height meets its own name on all
    # three dinosaurs, the small comp too. Its bottom stays clear of the ground on slopes.
    half = math.sqrt(radius ** 2 - max(0.0, radius - LOOKOUT_SPLIT) ** 2) + 0.03
    bottom = max(0.1, 0.15 * half * math.sqrt(2))
    feet = {"type": "BoxCollider", "center": r2([0, (bottom + LOOKOUT_SPLIT) / 2, 0]),
             "size": r2([2 * half, LOOKOUT_SPLIT - bottom, 2 * half]), "material": "physics/Player.json"}
    children = []
    if s.key == "dilo":
        model_entry.setdefault("components", []).insert(0, feet)
        model_entry["tag"] = "dino"
        children.append(model_entry)
    else:
        children.append(model_entry)
        children.append({"name": "Dilo", "tag": "dino", "components": [feet]})
    children.append({"name": "Diloa", "tag": "dino", "components": [
        {"type": "CapsuleCollider", "center": r2([0, height / 2, 0]), "radius": radius, "height": r2(height),
         "material": "physics/Player.json"}]})
    # Origins of the target rays, ahead of the body so they never start inside it, and low
    # enough (below a lion's back) that the level rays meet the prey, not pass over it.
    children.append({"name": "Cube", "position": r2([0, 0.8, 2.6 * k])})
    children.append({"name": "Cube2", "position": r2([0, 0.7, 2.4 * k])})
    children.append(controls(s))
    return {
        "name": s.model, "tag": "dino",
        "components": [
            ctrl,
            {"type": "Animator", "controller": "dinos/%s/%s.controller.json" % (s.key, s.key)},
            {"type": "AudioSource", "clip": "dinos/sounds/%s_call.json" % s.key, "playOnAwake": False},
            {"type": "Rigidbody", "mass": s.mass, "drag": 0.5, "angularDrag": 5, "constraints": "FreezeRotation"},
            {"type": "Player"},
            body_renderer(s, material),
        ],
        "children": children,
    }


def hud():
    dinos = [("/Dilo", "dilo_cs"), ("/Comp", "comp_cs"), ("/Rex", "rex_cs")]

    def bind(handler):
        # Every dinosaur gets the press; only the active one acts on it.
        return [{"target": path, "component": cls, "handler": handler} for path, cls in dinos]

    def filled(role, **kw):
        return [image(colour(role), imageType="Filled", fillMethod="Horizontal", fillOrigin=0, raycastTarget=False,
                      **kw), tinted(role)]

    def bar(name, y, height, role, fill_name, pattern=None):
        # The track shows where the bar has emptied; the fill is what the dinosaurs set. In the
        # vitals' frame, right of its name.
        fill = filled(role + "Fill", **({"sprite": pattern} if pattern else {}))
        return {"name": name, "components": [ui_rect([0, 1], [104, y], [320, height], [0, 0.5]),
                                             image(colour(role + "Track"), raycastTarget=False),
                                             tinted(role + "Track")],
                "children": [{"name": fill_name, "components": [stretch()] + fill}]}

    # Low health: stripes over the fill and the words in the emptied part (HealthWarning).
    health = bar("HealthBack", -24, 24, "health", "HealthBar")
    health["components"].append({"type": "HealthWarning", "bar": HUD + "/Vitals/HealthBack/HealthBar",
                                 "stripes": HUD + "/Vitals/HealthBack/LowStripes", "lowSign": HUD + "/Vitals/HealthBack/LowSign",
                                 "threshold": 0.25})
    health["children"] += [
        {"name": "LowStripes", "active": False, "components": [stretch()] + filled("lowStripes", sprite=HUD_STRIPES)},
        {"name": "LowSign", "active": False,
         "children": label("LOW HEALTH", 16, ui_rect([1, 0.5], [-8, 0], [150, 24], [1, 0.5]), "MiddleRight")}]
    health["children"][-1]["components"] = [stretch()]

    def button(name, pos, size, role, text, handlers, font=26):
        return hud_button(name, pos, size, role, text, {"type": "Button", "onClick": handlers}, font)

    def small(text, y):
        # 86 wide: it ends before its bar begins, so a larger text size moves the bar along.
        return label(text, 16, ui_rect([0, 1], [14, y], [86, 24], [0, 0.5]), "MiddleLeft")

    def frame_rim():
        return {"name": "Rim", "components": [stretch(), image([1, 1, 1, 0.45], sprite=HUD_RIM, imageType="Sliced",
                                                              raycastTarget=False)]}

    # The dark frame round the health and sprint bars and their names, outlined like the
    # buttons. The top 56 units stay free for the banner ads, which on a tall phone screen
    # reach the left corner.
    vitals = {"name": "Vitals", "components": [ui_rect([0, 1], [16, -72], [436, 76], [0, 1]),
                                               panel(colour("vitalsBack"), raycastTarget=False),
                                               tinted("vitalsBack")],
              "children": [frame_rim()] + small("HEALTH", -24) + small("SPRINT", -56)}
    for i, c in enumerate(vitals["children"][1:]):
        c["name"] = ["HealthLabelShadow", "HealthLabel", "SprintLabelShadow", "SprintLabel"][i]
    vitals["children"] += [health, bar("SprintBack", -56, 14, "sprint", "SprintBar", HUD_NOTCHES)]

    # The locked prey's bar, drawn as the vitals are: the same frame, a name on the left and
    # a bar on a dark track (the bar is what the dinosaurs fill).
    def inset(left, right, top, bottom):
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "anchoredPosition": [(left - right) / 2, (bottom - top) / 2],
                "sizeDelta": [-(left + right), -(top + bottom)]}

    # 300 wide so that a screen held upright (644 to 720 units across) keeps it clear of the
    # level's clock and prey counter in the top right corner.
    prey = {"name": "PreyPanel", "components": [ui_rect([0.5, 1], [0, -176], [300, 44]),
                                                panel(colour("preyBack"), raycastTarget=False), tinted("preyBack")],
            "children": [frame_rim(),
                         {"name": "PreyTrack", "components": [inset(88, 14, 13, 13),
                                                              image(colour("preyTrack"), raycastTarget=False),
                                                              tinted("preyTrack")]},
                         {"name": "PreyBar", "components": [inset(88, 14, 13, 13)] + filled("preyFill")}] +
            label("PREY", 16, ui_rect([0, 0.5], [14, 0], [80, 24], [0, 0.5]), "MiddleLeft")}

    def run_face(name, role, text):
        return {"name": name, "components": [stretch(), panel(colour(role)), tinted(role),
                                             {"type": "Button", "onClick": bind("PlayerRun")}],
                "children": face_children(text, 28)}

    return {
        "name": "DinoHud",
        "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                        "sortingOrder": 1}, stretch()],
        "children": [
            vitals,
            prey,
            button("AttackButton", [-105, 200], [130, 130], "attack", "ATTACK", bind("PlayerAttack"), 24),
            button("EatButton", [-105, 200], [130, 130], "eat", "EAT", bind("PlayerEat")),
            # Ends eating; the dinosaurs only ever hide it.
            # Over FIGHT, left of the top right corner's column.
            button("PickButton", [-250, 460], [110, 110], "pick", "PICK", bind("PlayerEatFinish")),
            # Left of the column the level's clock, prey counter and pause button take down
            # the top right corner (238 units), since a wide screen (1200 x 500: 620 units
            # tall, 570 under the ad banners' strip) has no room under them; over the species'
            # JUMP / BITE button.
            button("FightButton", [-250, 345], [100, 100], "fight", "FIGHT", bind("myAttack"), 22),
            {"name": "RunButton", "components": [ui_rect([1, 0], [-135, 65], [210, 80])], "children": [
                run_face("RunButtonGreen", "runOff", "RUN"),
                # Lies over the other face while running is on; either face toggles. Its
                # caption says so, for a player who cannot tell the two colours apart.
                run_face("RunButtonRed", "runOn", "RUNNING")]},
            # Clear of the joystick on a 20:9 phone held upright (644 units wide).
            hud_button("GrowlButton", [-290, 65], [90, 90], "roar", "ROAR",
                       {"type": "TouchButton", "key": "E"}, 22),
            {"name": "Joystick", "components": [ui_rect([0, 0], [180, 180], [240, 240]),
                                                image([1, 1, 1, 0.55], sprite=HUD_PAD),
                                                {"type": "Joystick", "horizontalAxis": "Horizontal",
                                                 "verticalAxis": "Vertical", "handle": "./Joystick/Handle"}],
             "children": [{"name": "Handle", "components": [ui_rect([0.5, 0.5], [0, 0], [100, 100]),
                                                             image([1, 1, 1, 0.85], sprite=HUD_KNOB,
                                                                   raycastTarget=False)]}]},
        ],
    }


def hud_art():
    """The HUD's pictures, white so the images tint them: (path, bytes) and (path, sprite)."""
    def cover(d):
        # Signed distance in pixels (inside < 0) to a one-pixel soft edge.
        return max(0.0, min(1.0, 0.5 - d))

    def rounded(size, radius):
        def dist(x, y):
            qx = abs(x + 0.5 - size / 2) - (size / 2 - radius)
            qy = abs(y + 0.5 - size / 2) - (size / 2 - radius)
            return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
        return dist

    def disc(size):
        return lambda x, y: math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) - (size / 2 - 1)

    def white(alpha):
        return (255, 255, 255, int(round(255 * max(0.0, min(1.0, alpha)))))

    box = rounded(48, 16)
    pad = disc(128)
    knob = disc(64)
    pictures = [
        ("dinos/hud/panel.png", png(48, 48, lambda x, y: white(cover(box(x, y))))),
        # The outline: the panel less the panel shrunk by three pixels.
        ("dinos/hud/rim.png", png(48, 48, lambda x, y: white(cover(box(x, y)) - cover(box(x, y) + 3)))),
        # The joystick's pad: a faint disc with a bright ring.
        ("dinos/hud/pad.png", png(128, 128, lambda x, y: white(
            max(0.3 * cover(pad(x, y)), cover(pad(x, y)) - cover(pad(x, y) + 5))))),
        # The knob: a solid disc with a darker ring so it shows over the pad.
        ("dinos/hud/knob.png", png(64, 64, lambda x, y: tuple(
            [235 if knob(x, y) < -6 else 190] * 3 + [white(cover(knob(x, y)))[3]]))),
        # Texels of two canvas units over the bars (320 x 14 and 320 x 24): a darker notch
        # closing each tenth of the sprint bar, and diagonal stripes four texels wide.
        (HUD_NOTCHES, png(160, 7, lambda x, y: (110, 110, 110) if x % 16 == 15 else (255, 255, 255))),
        (HUD_STRIPES, png(160, 12, lambda x, y: white(1.0 if (x + y) // 4 % 2 == 0 else 0.0))),
    ]
    sprites = [
        ("dinos/hud/panel.json", {"texture": "dinos/hud/panel.png", "border": [16, 16, 16, 16]}),
        ("dinos/hud/rim.json", {"texture": "dinos/hud/rim.png", "border": [16, 16, 16, 16]}),
    ]
    return pictures, sprites


# --- materials and sounds ------------------------------------------------------------------

def png(width, height, pixel):
    """A small RGBA PNG; `pixel(x, y)` gives (r, g, b) or (r, g, b, a) for the row y counted
    from the top."""
    raw = b""
    for y in range(height):
        raw += b"\x00" + b"".join(bytes(tuple(pixel(x, y)) + (255,))[:4] for x in range(width))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def sound(freq, end, seconds, noise):
    return {"sampleRate": 22050, "seconds": seconds,
            "layers": [{"wave": "saw", "frequency": freq, "endFrequency": end, "volume": 0.35, "attack": 0.02,
                        "release": seconds * 0.6, "smooth": 0.6},
                       {"wave": "noise", "volume": noise, "attack": 0.01, "release": seconds * 0.5, "smooth": 0.9,
                        "seed": 7}]}


# --- output --------------------------------------------------------------------------------

def write_json(rel, data, compact=False):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        if compact:
            f.write(json.dumps(data, separators=(",", ":")))
        else:
            f.write(json.dumps(data, indent=1))
        f.write("\n")


def write_bytes(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    species = make_species()
    for s in species:
        ctl, machine = controller(s)
        write_json("dinos/%s/%s.controller.json" % (s.key, s.key), ctl)
        motifs = sorted({st["clip"].rsplit("/", 1)[1] for st in machine.states})
        for name in MOTIFS:
            if clip_file(name) in motifs:
                write_json("dinos/%s/clips/%s" % (s.key, clip_file(name)), make_clip(s, name), compact=True)
        write_json("dinos/%s.json" % s.key, template(s))
        mat = {"name": "%sBody" % s.model, "shader": "Standard", "colors": {"_Color": s.material_color}}
        if s.key == "dilo":
            mat["mainTexture"] = "dinos/dilo/skins/skin0.png"
        write_json("dinos/%s/body.material.json" % s.key, mat)
    write_json("dinos/sounds/dilo_call.json", sound(180, 90, 0.35, 0.25))
    write_json("dinos/sounds/comp_call.json", sound(420, 300, 0.2, 0.15))
    write_json("dinos/sounds/rex_call.json", sound(90, 45, 0.6, 0.35))
    write_json("dinos/species.json", species_table(species))
    write_json("dinos/hud.json", hud())
    pictures, sprites = hud_art()
    for rel, data in pictures:
        write_bytes(rel, data)
    for rel, data in sprites:
        write_json(rel, data)


if __name__ == "__main__":
    main()
