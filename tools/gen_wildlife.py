#!/usr/bin/env python3
"""Writes the prey animals and the enemy dinosaurs under assets/wildlife/.

For each of the six prey (elephant, hippopotamus, lion, rhinoceros, zebra, deer) and the
three enemy dinosaurs (sailback, hornface, clubtail): the template (a four-legged skeleton
whose bones carry body segments, colliders, rigid body, animator, the behaviour component
and, for prey, its activator), its animator controller, its clips and its body material.
Also the wildlife of the gameplay levels, assets/scenes/gameplay/wildlife.json: the two
spawners with their templates and spawn points, the turning zones and the cave.

Run from anywhere: python3 tools/gen_wildlife.py. Only the standard library is used; the
output is the same on every run.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_dinos import LOOKOUT_SPLIT, r2, vadd, write_json  # noqa: E402
from palettes import colour, tinted  # noqa: E402
from skeleton import Skeleton  # noqa: E402

# --- skeletons -----------------------------------------------------------------------------
#
# A bone's local +y runs along the bone towards its child (the segment's axis), as in the
# player dinosaurs. The body's bones: root (at the hips), spine0..2 forward to the shoulders,
# neck0..1, head, jaw; tail0..n backwards; four legs "<front|back> <left|right> leg0..2"
# (upper leg, lower leg, foot); and the kind's extras (trunk, tusks, ears, horns, mane...).


def seg(length, radius, end=None, color=None, shape="Capsule", flatten=1.0, offset=None):
    return {"length": length, "radius": radius, "end": end, "color": color, "shape": shape, "flatten": flatten,
            "offset": offset}


class Build:
    """Proportions of one four-legged creature."""

    def __init__(self, **kw):
        self.length = 2.0       # hips to shoulders
        self.radius = 0.5       # body thickness
        self.leg = (0.6, 0.55)  # upper, lower
        self.leg_radius = 0.14
        self.width = 0.35       # half the distance between left and right legs
        self.neck = 0.6
        self.neck_up = 40       # degrees the neck rises from the spine
        self.neck_radius = 0.25
        self.head = 0.6
        self.head_radius = 0.22
        self.head_down = 60     # degrees the head bends down from the neck
        self.tail = 0.8
        self.tail_count = 3
        self.tail_radius = 0.08
        self.tail_down = 150    # degrees from straight up, behind the hips
        self.colors = ([0.8, 0.8, 0.8, 1], [0.6, 0.6, 0.6, 1], [0.3, 0.3, 0.3, 1])  # body, belly/legs, accent
        self.stripes = False
        self.__dict__.update(kw)


def quadruped(model, b, extras):
    body, legs_c, accent = b.colors
    sk = Skeleton(model, model_bone=True)
    hip = b.leg[0] + b.leg[1] + b.leg_radius * 0.6
    root = sk.add("root", model, (0, hip, -b.length / 2), (0, 0, 0), "root")

    def striped(i, base):
        return accent if b.stripes and i % 2 else base

    spine = []
    at = root
    for i in range(3):
        r = b.radius * (1.0 - 0.06 * i)
        at = sk.add("spine%d" % i, at, (0, 0, 0) if i == 0 else (0, b.length / 3, 0), (90, 0, 0) if i == 0 else (0, 0, 0),
                    ("spine", i), seg(b.length / 3, r, r * 0.97, striped(i, body)))
        spine.append(at)
    neck = []
    at = spine[-1]
    for i in range(2):
        r = b.neck_radius * (1.0 - 0.1 * i)
        at = sk.add("neck%d" % i, at, (0, b.length / 3, 0) if i == 0 else (0, b.neck / 2, 0),
                    (-b.neck_up, 0, 0) if i == 0 else (0, 0, 0), ("neck", i), seg(b.neck / 2, r, r * 0.9, striped(i + 1, body)))
        neck.append(at)
    head = sk.add("head", neck[-1], (0, b.neck / 2, 0), (b.neck_up + b.head_down, 0, 0), ("head",),
                  seg(b.head, b.head_radius, b.head_radius * 0.7, body, "Box", 0.8))
    sk.add("jaw", head, (0, b.head * 0.2, b.head_radius * 0.5), (8, 0, 0), ("jaw",),
           seg(b.head * 0.7, b.head_radius * 0.55, b.head_radius * 0.35, legs_c, "Box", 0.5))
    at = root
    for i in range(b.tail_count):
        r = max(0.03, b.tail_radius * (1 - i / (b.tail_count + 1)))
        at = sk.add("tail%d" % i, at, (0, 0, 0) if i == 0 else (0, b.tail / b.tail_count, 0),
                    (-b.tail_down, 0, 0) if i == 0 else (-6, 0, 0), ("tail", i, b.tail_count),
                    seg(b.tail / b.tail_count, r, r * 0.85, striped(i, body)))
    for end, parent, pos, rot in (("front", spine[-1], lambda sx: (sx * b.width, b.length / 3, 0), (90, 0, 0)),
                                  ("back", root, lambda sx: (sx * b.width, 0, 0), (180, 0, 0))):
        for side, sx in (("left", -1), ("right", 1)):
            name = "%s %s leg" % (end, side)
            upper = sk.add(name + "0", parent, pos(sx), rot, ("leg0", end, side),
                           seg(b.leg[0], b.leg_radius * 1.3, b.leg_radius, striped(0, legs_c)))
            lower = sk.add(name + "1", upper, (0, b.leg[0], 0), (0, 0, 0), ("leg1", end, side),
                           seg(b.leg[1], b.leg_radius, b.leg_radius * 0.8, striped(1, legs_c)))
            sk.add(name + "2", lower, (0, b.leg[1], 0), (-90, 0, 0), ("leg2", end, side),
                   seg(b.leg_radius * 2.2, b.leg_radius * 0.9, b.leg_radius * 0.8, accent, "Box", 0.5,
                       [0, -b.leg_radius * 0.6, 0]))
    extras(sk, b, head, neck, spine)
    sk.hip = hip
    sk.head_path = head
    return sk


# --- the kinds -----------------------------------------------------------------------------

def no_extras(sk, b, head, neck, spine):
    pass


def elephant_extras(sk, b, head, neck, spine):
    grey = b.colors[0]
    at = head
    for i in range(3):
        r = b.head_radius * (0.45 - 0.1 * i)
        at = sk.add("trunk%d" % i, at, (0, b.head if i == 0 else 0.45, 0), (12 if i == 0 else 14, 0, 0), ("trunk", i),
                    seg(0.45, r, r * 0.85, grey))
    for side, sx in (("left", -1), ("right", 1)):
        sk.add(side + " tusk", head, (sx * b.head_radius * 0.5, b.head * 0.8, b.head_radius * 0.4), (-40, 0, sx * -10),
               ("tusk",), seg(0.7, 0.07, 0.02, [0.96, 0.94, 0.86, 1], "Cone"))
        sk.add(side + " ear", head, (sx * b.head_radius * 0.9, b.head * 0.15, -b.head_radius * 0.2), (0, 0, sx * 70),
               ("ear", side), seg(0.8, 0.45, 0.35, b.colors[1], "Box", 0.15))


def hippo_extras(sk, b, head, neck, spine):
    for side, sx in (("left", -1), ("right", 1)):
        sk.add(side + " ear", head, (sx * b.head_radius * 0.6, 0.05, -b.head_radius * 0.8), (0, 0, sx * 30), ("ear", side),
               seg(0.12, 0.07, 0.05, b.colors[2]))


def lion_extras(sk, b, head, neck, spine):
    sk.add("mane", neck[0], (0, 0, 0), (0, 0, 0), ("mane",), seg(b.neck * 0.9, b.neck_radius * 1.9, b.neck_radius * 1.5,
                                                                 b.colors[2]))
    tail_tip = [x.full for x in sk.order if x.role[0] == "tail"][-1]
    sk.add("tuft", tail_tip, (0, b.tail / b.tail_count, 0), (0, 0, 0), ("tuft",), seg(0.15, 0.09, 0.04, b.colors[2]))


def rhino_extras(sk, b, head, neck, spine):
    sk.add("horn", head, (0, b.head * 0.85, -b.head_radius * 0.6), (-60, 0, 0), ("horn",),
           seg(0.55, 0.14, 0.01, [0.85, 0.82, 0.75, 1], "Cone"))
    sk.add("horn2", head, (0, b.head * 0.55, -b.head_radius * 0.7), (-70, 0, 0), ("horn",),
           seg(0.25, 0.09, 0.01, [0.85, 0.82, 0.75, 1], "Cone"))


def zebra_extras(sk, b, head, neck, spine):
    for i, n in enumerate(neck):
        sk.add("mane%d" % i, n, (0, 0, -b.neck_radius * 0.8), (0, 0, 0), ("mane",),
               seg(b.neck / 2, 0.06, 0.05, b.colors[2], "Box", 0.4))
    for side, sx in (("left", -1), ("right", 1)):
        sk.add(side + " ear", head, (sx * 0.08, 0.02, -b.head_radius * 0.7), (-150, 0, sx * 15), ("ear", side),
               seg(0.2, 0.05, 0.02, b.colors[0]))


def deer_extras(sk, b, head, neck, spine):
    for side, sx in (("left", -1), ("right", 1)):
        antler = sk.add(side + " antler", head, (sx * 0.07, 0.05, -b.head_radius * 0.7), (-160, 0, sx * 25),
                        ("antler",), seg(0.45, 0.035, 0.02, [0.55, 0.42, 0.28, 1]))
        sk.add(side + " antler tine", antler, (0, 0.25, 0), (40, 0, 0), ("antler",),
               seg(0.25, 0.025, 0.01, [0.55, 0.42, 0.28, 1]))


def sail_extras(sk, b, head, neck, spine):
    # The tall sail along the back (a thin box on every spine bone), rising to the middle.
    for i, s in enumerate(spine):
        height = b.radius * (1.6 + 0.6 * (1 - abs(i - 1)))
        sk.add("sail%d" % i, s, (0, 0, -b.radius * 0.7), (-90, 0, 0), ("sail", i),
               seg(height, b.length / 6, b.length / 8, [0.78, 0.3, 0.18, 1], "Box", 0.12))


def horn_extras(sk, b, head, neck, spine):
    bone = [0.92, 0.88, 0.78, 1]
    sk.add("frill", head, (0, b.head * 0.1, -b.head_radius * 0.6), (-150, 0, 0), ("frill",),
           seg(1.1, 1.0, 1.2, b.colors[2], "Box", 0.12))
    for side, sx in (("left", -1), ("right", 1)):
        sk.add(side + " brow horn", head, (sx * b.head_radius * 0.5, b.head * 0.25, -b.head_radius * 0.7),
               (-50, 0, sx * -12), ("horn",), seg(1.2, 0.14, 0.02, bone, "Cone"))
    sk.add("nose horn", head, (0, b.head * 0.85, -b.head_radius * 0.6), (-50, 0, 0), ("horn",),
           seg(0.55, 0.12, 0.02, bone, "Cone"))


def club_extras(sk, b, head, neck, spine):
    spike = [0.85, 0.8, 0.65, 1]
    for i, s in enumerate(spine):
        for side, sx in (("left", -1), ("right", 1)):
            sk.add("%s spike%d" % (side, i), s, (sx * b.radius * 0.9, b.length / 6, -b.radius * 0.3), (0, 0, sx * -80),
                   ("spike",), seg(0.6, 0.14, 0.02, spike, "Cone"))
        sk.add("plate%d" % i, s, (0, 0, -b.radius * 0.75), (0, 0, 0), ("plate",),
               seg(b.length / 3, b.radius * 1.05, b.radius * 1.0, b.colors[2], "Box", 0.25))
    tail_tip = [x.full for x in sk.order if x.role[0] == "tail"][-1]
    sk.add("club", tail_tip, (0, b.tail / b.tail_count, 0), (0, 0, 0), ("club",),
           seg(0.7, 0.55, 0.45, b.colors[2], "Box", 0.6))


class Kind:
    def __init__(self, key, model, cls, build, extras, **kw):
        self.key, self.model, self.cls, self.build, self.extras = key, model, cls, build, extras
        self.prefix = model + "|"
        self.speed = 8.0
        self.mass = 300
        self.enemy = False
        self.__dict__.update(kw)
        self.sk = quadruped(model, build, extras)


def prey_kinds():
    return [
        Kind("elephant", "Elephant", "ElephantScript",
             Build(length=2.6, radius=1.05, leg=(1.0, 0.9), leg_radius=0.28, width=0.65, neck=0.35, neck_up=10,
                   neck_radius=0.6, head=0.9, head_radius=0.5, head_down=70, tail=1.0, tail_radius=0.1,
                   colors=([0.55, 0.55, 0.58, 1], [0.5, 0.5, 0.53, 1], [0.42, 0.42, 0.45, 1])),
             elephant_extras, speed=7.0, mass=3000),
        Kind("hippopotamus", "Hippopotamus", "HippopotamusScript",
             Build(length=2.4, radius=0.95, leg=(0.35, 0.3), leg_radius=0.22, width=0.55, neck=0.3, neck_up=5,
                   neck_radius=0.65, head=1.0, head_radius=0.55, head_down=85, tail=0.35, tail_count=2,
                   tail_radius=0.08, colors=([0.52, 0.4, 0.45, 1], [0.72, 0.55, 0.55, 1], [0.3, 0.22, 0.25, 1])),
             hippo_extras, speed=6.0, mass=1800, has_col=True),
        Kind("lion", "Lion", "LionScript",
             Build(length=1.5, radius=0.42, leg=(0.5, 0.45), leg_radius=0.12, width=0.22, neck=0.4, neck_up=35,
                   neck_radius=0.24, head=0.45, head_radius=0.24, head_down=65, tail=1.0, tail_radius=0.05,
                   colors=([0.86, 0.66, 0.36, 1], [0.9, 0.75, 0.5, 1], [0.45, 0.26, 0.1, 1])),
             lion_extras, speed=10.0, mass=200),
        Kind("rhinoceros", "Rhinoceros", "RhinocerosScript",
             Build(length=2.2, radius=0.8, leg=(0.5, 0.45), leg_radius=0.22, width=0.45, neck=0.35, neck_up=10,
                   neck_radius=0.5, head=0.9, head_radius=0.38, head_down=80, tail=0.5, tail_count=2,
                   colors=([0.48, 0.46, 0.42, 1], [0.42, 0.4, 0.37, 1], [0.34, 0.32, 0.3, 1])),
             rhino_extras, speed=8.0, mass=2000, has_col=True),
        Kind("zebra", "Zebra", "ZebraScript",
             Build(length=1.5, radius=0.42, leg=(0.6, 0.55), leg_radius=0.1, width=0.2, neck=0.8, neck_up=50,
                   neck_radius=0.2, head=0.6, head_radius=0.17, head_down=55, tail=0.7, tail_radius=0.05,
                   stripes=True, colors=([0.95, 0.95, 0.93, 1], [0.95, 0.95, 0.93, 1], [0.08, 0.08, 0.08, 1])),
             zebra_extras, speed=11.0, mass=300),
        Kind("deer", "Deer", "EnemyScript",
             Build(length=1.2, radius=0.32, leg=(0.55, 0.5), leg_radius=0.07, width=0.16, neck=0.6, neck_up=55,
                   neck_radius=0.13, head=0.4, head_radius=0.12, head_down=60, tail=0.25, tail_count=1,
                   tail_radius=0.07, colors=([0.62, 0.42, 0.25, 1], [0.7, 0.52, 0.34, 1], [0.95, 0.92, 0.85, 1])),
             deer_extras, speed=12.0, mass=90),
    ]


def enemy_kinds():
    return [
        Kind("sailback", "Sailback", "EnemyDinoScript",
             Build(length=4.5, radius=1.0, leg=(1.3, 1.2), leg_radius=0.32, width=0.7, neck=1.4, neck_up=25,
                   neck_radius=0.55, head=2.0, head_radius=0.45, head_down=70, tail=5.0, tail_count=5,
                   tail_down=100, tail_radius=0.7,
                   colors=([0.2, 0.38, 0.4, 1], [0.55, 0.6, 0.5, 1], [0.1, 0.2, 0.22, 1])),
             sail_extras, mass=6000, enemy=True, onstate="EnemyDinoOnstate",
             anim_names=["Run", "Attack1", "Attack2", "Attack3", "Dead"]),
        Kind("hornface", "Hornface", "EnemyDinoScript1",
             Build(length=3.6, radius=1.2, leg=(0.9, 0.8), leg_radius=0.36, width=0.8, neck=0.4, neck_up=5,
                   neck_radius=0.7, head=1.6, head_radius=0.6, head_down=80, tail=2.2, tail_count=3,
                   tail_down=105, tail_radius=0.5,
                   colors=([0.66, 0.42, 0.2, 1], [0.78, 0.62, 0.4, 1], [0.5, 0.22, 0.14, 1])),
             horn_extras, mass=7000, enemy=True, onstate="EnemyDinoOnstate1",
             anim_names=["Run", "Attack1", "Attack2", "Dead"]),
        Kind("clubtail", "Clubtail", "EnemyDinoScript2",
             Build(length=3.4, radius=1.05, leg=(0.6, 0.5), leg_radius=0.32, width=0.85, neck=0.4, neck_up=5,
                   neck_radius=0.6, head=1.0, head_radius=0.5, head_down=85, tail=3.2, tail_count=4,
                   tail_down=95, tail_radius=0.45,
                   colors=([0.42, 0.45, 0.3, 1], [0.55, 0.55, 0.42, 1], [0.3, 0.28, 0.22, 1])),
             club_extras, mass=5000, enemy=True, onstate="EnemyDinoOnstate2",
             anim_names=["Run", "Attack1", "Attack2", "Attack3", "Attack4", "Dead"]),
    ]


# --- clips ---------------------------------------------------------------------------------
#
# A motif gives, for a phase p in 0..1, Euler offsets from the rest pose for each bone and
# an offset of the root bone's position and rotation. Every clip keys every bone, so the
# animator rewrites the whole pose each frame.

def wave(p, n=1, shift=0.0):
    return math.sin(2 * math.pi * (p * n + shift))


def bone_offsets(motif, p, bone):
    role = bone.role
    kind = role[0]
    off = [0.0, 0.0, 0.0]
    if motif == "idle":
        if kind == "neck":
            off[0] += 3 * wave(p)
        if kind == "head":
            off[0] += 4 * wave(p, 2)
        if kind == "tail":
            off[2] += 10 * wave(p, 2, role[1] * 0.1)
        if kind == "ear":
            off[2] += 8 * wave(p, 3) * (1 if role[1] == "left" else -1)
        if kind == "trunk":
            off[0] += 8 * wave(p, 1, role[1] * 0.15)
    elif motif == "run":
        # A gallop: front and back pairs swing in opposite phase, each pair slightly apart.
        if kind in ("leg0", "leg1", "leg2"):
            phase = (0.0 if role[1] == "front" else 0.5) + (0.08 if role[2] == "right" else 0.0)
            swing = wave(p, 1, phase)
            if kind == "leg0":
                off[0] += 35 * swing
            elif kind == "leg1":
                off[0] += -40 * max(0.0, wave(p, 1, phase + 0.25)) * (1 if role[1] == "back" else -1)
            else:
                off[0] += 15 * swing
        if kind == "neck":
            off[0] += 6 * wave(p, 1, 0.25)
        if kind == "tail":
            off[0] += -15 + 6 * wave(p, 1, role[1] * 0.1)
        if kind == "trunk":
            off[0] += -20 + 10 * wave(p)
        if kind == "ear":
            off[2] += 15 * (1 if role[1] == "left" else -1)
    elif motif == "die":
        fold = min(1.0, p * 1.5)
        if kind == "leg0":
            off[0] += 40 * fold * (1 if role[1] == "front" else -1)
        if kind == "leg1":
            off[0] += 60 * fold * (-1 if role[1] == "front" else 1)
        if kind == "neck":
            off[0] += 25 * fold
        if kind == "head":
            off[0] += 15 * fold
        if kind == "tail":
            off[0] += 20 * fold
    elif motif.startswith("attack"):
        strike = math.sin(math.pi * min(1.0, p / 0.75))
        n = int(motif[-1])
        if n == 1:  # bite: the head lunges down and forward, jaw open
            if kind == "neck":
                off[0] += 25 * strike
            if kind == "head":
                off[0] += 10 * strike
            if kind == "jaw":
                off[0] += 35 * strike
        elif n == 2:  # sweep: the head swings to the side and back
            if kind in ("neck", "head"):
                off[2] += 35 * wave(p)
            if kind == "jaw":
                off[0] += 25 * strike
        elif n == 3:  # rear: the fore body rises, front legs strike
            if kind == "leg0" and role[1] == "front":
                off[0] += -50 * strike
            if kind == "neck":
                off[0] += -15 * strike
        else:  # tail blow
            if kind == "tail":
                off[2] += 45 * wave(p)
            if kind == "spine":
                off[2] += -6 * wave(p)
    return off


def root_offsets(motif, p, hip):
    pos, rot = [0.0, 0.0, 0.0], [0.0, 0.0, 0.0]
    if motif == "idle":
        pos[1] = 0.01 * hip * wave(p)
    elif motif == "run":
        pos[1] = 0.08 * hip * max(0.0, wave(p, 2))
        rot[0] = 4 * wave(p)
    elif motif == "die":
        # Falls onto its side; only the skeleton rolls, the body object stays upright.
        pos[1] = -0.55 * hip * p
        rot[2] = 85 * p
    elif motif == "attack3":
        rot[0] = -18 * math.sin(math.pi * min(1.0, p / 0.75))
        pos[1] = 0.15 * hip * math.sin(math.pi * min(1.0, p / 0.75))
    elif motif.startswith("attack"):
        pos[2] = 0.1 * hip * math.sin(math.pi * min(1.0, p / 0.75))
    return pos, rot


# Attacks are slow and heavy: each one that reaches the player costs it health once.
MOTIFS = {"idle": (3.0, True), "run": (0.6, True), "die": (1.2, False),
          "attack1": (1.5, False), "attack2": (1.5, False), "attack3": (1.7, False), "attack4": (1.7, False)}


def make_clip(kind, motif, length):
    loop = MOTIFS[motif][1]
    keys = 9 if loop else 7
    bones = {}
    for b in kind.sk.order:
        if b.role == "model":
            continue
        rot_keys, pos_keys = [], []
        for i in range(keys):
            p = i / (keys - 1)
            t = length * p
            if b.role == "root":
                dpos, drot = root_offsets(motif, p, kind.sk.hip)
                rot_keys.append([r2(t), r2(drot)])
                pos_keys.append([r2(t), r2(vadd(b.pos, dpos))])
            else:
                off = bone_offsets(motif, p, b)
                rot_keys.append([r2(t), r2([b.rot[0] + off[0], b.rot[1] + off[1], b.rot[2] + off[2]])])
        entry = {"rotation": rot_keys}
        if pos_keys:
            entry["position"] = pos_keys
        bones[b.full] = entry
    return {"length": length, "bones": bones}


def clip_length(kind, motif):
    length = MOTIFS[motif][0]
    # Big animals stride slower.
    if motif == "run":
        length *= 0.8 + 0.25 * kind.sk.hip
    return round(length, 3)


# --- animator controllers ------------------------------------------------------------------

def cond(param, mode):
    return {"parameter": param, "mode": mode}


def controller(kind):
    p = kind.prefix
    states = [{"name": p + "Idle", "clip": clip_path(kind, "idle")},
              {"name": p + "Run", "clip": clip_path(kind, "run")},
              {"name": p + "Die", "clip": clip_path(kind, "die"), "loop": False}]
    transitions = [
        {"from": "any", "to": p + "Die", "duration": 0.2, "conditions": [cond("Dead", "True")]},
        {"from": p + "Idle", "to": p + "Run", "duration": 0.15, "conditions": [cond("Run", "True")]},
        {"from": p + "Run", "to": p + "Idle", "duration": 0.25, "conditions": [cond("Run", "False")]},
    ]
    params = [{"name": "Run", "type": "bool", "default": False}, {"name": "Dead", "type": "bool", "default": False}]
    if kind.enemy:
        params += [{"name": "Attack%d" % i, "type": "bool", "default": False} for i in range(1, 5)]
        for a in attack_flags(kind):
            states.append({"name": p + a, "clip": clip_path(kind, a.lower()), "loop": False,
                           "behaviours": [kind.onstate]})
            for frm in ("Idle", "Run"):
                transitions.append({"from": p + frm, "to": p + a, "duration": 0.1, "conditions": [cond(a, "True")]})
            transitions.append({"from": p + a, "to": p + "Idle", "exitTime": 1.0, "duration": 0.1})
    return {"parameters": params, "defaultState": p + "Idle", "states": states, "transitions": transitions}


def attack_flags(kind):
    return kind.anim_names[1:-1]


def clip_path(kind, motif):
    return "wildlife/%s/clips/%s.clip.json" % (kind.key, motif)


def motifs_of(kind):
    out = ["idle", "run", "die"]
    if kind.enemy:
        out += [a.lower() for a in attack_flags(kind)]
    return out


# --- templates -----------------------------------------------------------------------------

def bone_entry(b):
    """A bone object: name and rest pose. The body is the skinned model over all of them
    (assets/models/<key>.glb, lofted from these bones' segment sizes by tools/gen_models.py)."""
    e = {"name": b.name}
    if b.pos != (0, 0, 0):
        e["position"] = r2(b.pos)
    if b.rot != (0, 0, 0):
        e["rotation"] = r2(b.rot)
    if b.children:
        e["children"] = [bone_entry(c) for c in b.children]
    return e


def body_renderer(kind):
    return {"type": "SkinnedMeshRenderer", "mesh": "models/%s.glb" % kind.key, "rootBone": "./" + kind.model,
            "castShadows": True}


def body_box(kind):
    """The body's collider: hips to shoulders, ground to the back (head and tail stay out,
    so the eye point ahead of the head is never inside it)."""
    b = kind.build
    height = kind.sk.hip + b.radius
    depth = b.length + 2 * b.radius
    return [0, r2(height / 2 + 0.05), 0], [r2(2 * max(b.width + b.leg_radius, b.radius)), r2(height - 0.1), r2(depth)]


# How high above the ground a prey's look-out rays run, by the name its look-out knows the
# player by: the dinosaurs carry "Dilo" below LOOKOUT_SPLIT and "Diloa" above it, so each
# height meets its own name first on all three, with room for the ground's rise between.
EYE_HEIGHT = {"Diloa": LOOKOUT_SPLIT + 0.4, "Dilo": 0.36}
# The "Prey" layer, where the dinosaur's target rays look before anything else.
PREY_LAYER = 8


def lookout_name(kind):
    row = next(t for t in PREY_TRAITS if t["className"] == kind.cls)
    return row.get("lookoutName", "Diloa")


def eye_point(kind):
    """The eye point: ahead of the head and the body box, at its kind's look-out height (the
    body box stands on the ground, so that is the height above its bottom)."""
    tip = kind.sk.tip(kind.sk.head_path)
    center, size = body_box(kind)
    bottom = center[1] - size[1] / 2
    return [0, r2(bottom + EYE_HEIGHT[lookout_name(kind)]), r2(max(tip[2], size[2] / 2) + 0.3)]


def prey_template(kind):
    center, size = body_box(kind)
    behaviour = {"type": kind.cls, "Cube": "./Cube", "speed": kind.speed, "BoolName": ["Run"]}
    if getattr(kind, "has_col", False):
        behaviour["col"] = "."
    return {
        "name": kind.model, "tag": "enemy", "layer": PREY_LAYER,
        "components": [
            behaviour,
            {"type": kind.cls + "Enable"},
            {"type": "Animator", "controller": "wildlife/%s/%s.controller.json" % (kind.key, kind.key)},
            {"type": "Rigidbody", "mass": kind.mass, "drag": 0.5, "angularDrag": 5, "constraints": "FreezeRotation",
             "isKinematic": True, "keepOnGround": True},
            {"type": "BoxCollider", "center": center, "size": size},
            body_renderer(kind),
        ],
        "children": [bone_entry(kind.sk.bones[kind.model]),
                     {"name": "Cube", "position": eye_point(kind)}],
    }


def health_canvas(kind, shown):
    top = kind.sk.hip + kind.build.radius * 2.5
    bar = {"name": "HealthBar", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 0], "sizeDelta": [130, 16]},
        {"type": "Image", "color": colour("enemyTrack"), "raycastTarget": False}, tinted("enemyTrack")],
        "children": [{"name": "Fill", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-4, -4]},
            {"type": "Image", "color": colour("enemyFill"), "imageType": "Filled", "fillMethod": "Horizontal",
             "fillOrigin": 0, "raycastTarget": False}, tinted("enemyFill")]}]}
    if not shown:
        bar["active"] = False
    return {"name": "HealthCanvas", "components": [
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 0},
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "EnemyHealthBarFollow", "target": ".", "bar": "./HealthCanvas/HealthBar", "offset": [0, r2(top), 0]}],
        "children": [bar]}


def enemy_template(kind):
    center, size = body_box(kind)
    behaviour = {"type": kind.cls, "AnimNames": kind.anim_names, "myHealthBar": "./HealthCanvas/HealthBar/Fill"}
    has_show = kind.cls != "EnemyDinoScript2"
    if has_show:
        behaviour["EnemyHealthBarShow"] = "./HealthCanvas/HealthBar"
    reach = 13.0
    bite_start = size[2] / 2
    bite = {"type": "BoxCollider", "isTrigger": True, "center": [0, r2(size[1] / 2), r2((bite_start + reach + 1.5) / 2)],
            "size": [r2(size[0] + 2), r2(size[1] + 1), r2(reach + 1.5 - bite_start)]}
    return {
        "name": kind.model,
        "components": [
            behaviour,
            {"type": "Animator", "controller": "wildlife/%s/%s.controller.json" % (kind.key, kind.key)},
            {"type": "Rigidbody", "mass": kind.mass, "drag": 0.5, "angularDrag": 5, "constraints": "FreezeRotation",
             "isKinematic": True, "keepOnGround": True},
            {"type": "BoxCollider", "center": center, "size": size},
            body_renderer(kind),
        ],
        "children": [
            bone_entry(kind.sk.bones[kind.model]),
            # Hurts the player while an attack plays; ignored by every ray.
            {"name": "Bite", "tag": "enemyDinos", "layer": 2, "components": [
                bite, {"type": "EnemyAttackVolume", "animator": ".",
                       "attackStates": [kind.prefix + a for a in attack_flags(kind)]}]},
            # Where the player's strikes land: a touch while a player attack is pending.
            {"name": "HitZone", "layer": 2, "components": [
                {"type": "BoxCollider", "isTrigger": True, "center": center,
                 "size": [r2(size[0] + 1), r2(size[1] + 0.5), r2(size[2] + 1)]}]},
            health_canvas(kind, shown=not has_show),
        ],
    }


# --- the levels' wildlife ------------------------------------------------------------------
#
# The terrain spans -200..200 on x and z with hills up to 8 units; spawn points stand above
# the highest hill and their creatures settle onto the ground.

SPAWN_Y = 9.0


def ring_points(count, radius, turns, seed_angle):
    pts = []
    for i in range(count):
        a = seed_angle + 2 * math.pi * turns * i / count
        r = radius * (0.35 + 0.65 * ((i * 7) % count) / max(1, count - 1))
        pts.append((r2(r * math.cos(a)), r2(r * math.sin(a))))
    return pts


def point(name, x, z, yaw=0):
    e = {"name": name, "position": [x, SPAWN_Y, z]}
    if yaw:
        e["rotation"] = [0, yaw, 0]
    return e


# Where the player may start (one picked at random), and where the enemy dinosaurs spawn:
# none within FAIR_START of any start, so a player who has just arrived is not bitten before
# it can look round (the third enemy kind closes in from any distance).
PLAYER_STARTS = [(0, 0, 0), (25, -30, 300), (-35, 20, 120), (40, 45, 210)]
FAIR_START = 40.0
ENEMY_POINTS = [(-31.5, -37.54), (-124.769, 63.503), (-49.744, -97.736), (70.702, -35.985)]


def wildlife_scene(prey, enemies):
    animal_points = [point("AnimalPos%d" % i, x, z, (i * 47) % 360)
                     for i, (x, z) in enumerate(ring_points(30, 150, 3, 0.3))]
    starts = [point("DinoPos%d" % i, x, z, yaw) for i, (x, z, yaw) in enumerate(PLAYER_STARTS)]
    for x, z in ENEMY_POINTS:
        for sx, sz, _ in PLAYER_STARTS:
            if math.hypot(x - sx, z - sz) < FAIR_START:
                sys.exit("gen_wildlife.py: enemy point (%g, %g) is within %g of the player start (%g, %g)"
                         % (x, z, FAIR_START, sx, sz))
    enemy_points = [point("EnemyPos%d" % i, x, z, (i * 90) % 360) for i, (x, z) in enumerate(ENEMY_POINTS)]

    def zone(name, center, size):
        return {"name": name, "tag": "RotateCube", "layer": 2, "position": [center[0], 4, center[1]],
                "components": [{"type": "BoxCollider", "isTrigger": True, "size": [size[0], 40, size[1]]}]}

    zones = [zone("NorthZone", (0, 178), (400, 16)), zone("SouthZone", (0, -178), (400, 16)),
             zone("EastZone", (178, 0), (16, 400)), zone("WestZone", (-178, 0), (16, 400))]
    # A dark hollow: entering it fades the sky, the sun and the fog towards night.
    cave = {"name": "CaveZone", "layer": 2, "position": [-120, 4, 110],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [40, 20, 40]},
                           {"type": "AtmoXfade", "skyMat": "materials/Sky.json", "skyBright": [0.5, 0.5, 0.5, 1],
                            "skyDark": [0.12, 0.12, 0.16, 1], "dirLight": "/Directional Light",
                            "lightBright": [1, 0.96, 0.84, 1], "lightDark": [0.3, 0.3, 0.38, 1],
                            "minLightIntensity": 0.3, "maxLightIntensity": 1, "fogBright": [0.62, 0.7, 0.66, 1],
                            "fogDark": [0.08, 0.1, 0.09, 1], "minFog": 0.004, "maxFog": 0.03, "fadeTime": 4}]}
    return {
        "name": "Wildlife",
        "components": [
            {"type": "InstAnimals", "Animals": ["/" + template_name(k) for k in prey],
             "AnimalPos": ["./AnimalPoints/" + p["name"] for p in animal_points],
             "DinoPos": ["./PlayerStarts/" + p["name"] for p in starts]},
            {"type": "EnemyDinoPlaces", "Dinosours": ["/" + template_name(k) for k in enemies],
             "DinoPos": ["./EnemyPoints/" + p["name"] for p in enemy_points]},
        ],
        "children": [
            {"name": "AnimalPoints", "children": animal_points},
            {"name": "PlayerStarts", "children": starts},
            {"name": "EnemyPoints", "children": enemy_points},
            # Where a fleeing animal that reaches a turning zone near the map's edge heads.
            {"name": "AnimalLookCube", "position": [0, 6, 0]},
            {"name": "TurnZones", "children": zones},
            cave,
        ],
    }


def template_name(kind):
    return kind.model


def scene_lines(kinds):
    """The lines a gameplay scene places after the wildlife: each creature's template at the
    scene root (its "./" paths are its own), switched off so it never runs or gets hit."""
    return ['  {"name": "%s", "template": "wildlife/%s.json", "active": false},' % (template_name(k), k.key)
            for k in kinds]


def place_in_scenes(kinds):
    for scene in ("GamePlay", "GameAssault"):
        path = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets", "scenes",
                            scene + ".json")
        with open(path) as f:
            lines = [ln for ln in f.read().split("\n") if '"template": "wildlife/' not in ln]
        at = next(i for i, ln in enumerate(lines) if '"template": "scenes/gameplay/wildlife.json"' in ln)
        lines[at + 1:at + 1] = scene_lines(kinds)
        with open(path, "w") as f:
            f.write("\n".join(lines))


# --- how the classes differ --------------------------------------------------------------
#
# One row per prey class and per enemy dinosaur class, as assets/wildlife/traits.json; the
# game reads it as records (game/wildlife/animal_traits.*, enemy_dino_traits.*). A row gives
# only where a class departs from the defaults there (the elephant, the first enemy class).

PREY_TRAITS = [
    {"className": "ElephantScript"},
    {"className": "HippopotamusScript", "hasCol": True},
    {"className": "LionScript"},
    {"className": "RhinocerosScript", "hasCol": True},
    {"className": "ZebraScript", "logsCounter": True},
    {"className": "EnemyScript", "lookoutName": "Dilo", "castsEveryRay": True, "findsPlayerByTag": False,
     "turnsInZones": False, "farClearsCounter": False, "setsAnimalIsRunning": False,
     "stopsWhilePlayerAttacks": True, "logsCounter": True},
]

ENEMY_TRAITS = [
    {"className": "EnemyDinoScript", "resetsAttackingAtStart": True},
    {"className": "EnemyDinoScript1", "deadCounterName": "DeaddCounter", "isDeadName": "thissIsDead",
     "damagePerHit": 0.3},
    {"className": "EnemyDinoScript2", "findsPlayerByName": True, "picksFirstFourAttacks": True,
     "chasesFromAnyDistance": True, "hasHealthBarShow": False, "minimumAnimNames": 5},
]


def main():
    prey, enemies = prey_kinds(), enemy_kinds()
    write_json("wildlife/traits.json", {"prey": PREY_TRAITS, "enemies": ENEMY_TRAITS})
    for kind in prey + enemies:
        write_json("wildlife/%s/%s.controller.json" % (kind.key, kind.key), controller(kind))
        for motif in motifs_of(kind):
            write_json(clip_path(kind, motif), make_clip(kind, motif, clip_length(kind, motif)), compact=True)
        write_json("wildlife/%s.json" % kind.key, enemy_template(kind) if kind.enemy else prey_template(kind))
    write_json("scenes/gameplay/wildlife.json", wildlife_scene(prey, enemies))
    place_in_scenes(prey + enemies)


if __name__ == "__main__":
    main()
