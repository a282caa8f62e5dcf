#!/usr/bin/env python3
"""Writes the creatures' skinned models as glTF 2.0 binaries under assets/models/.

Each creature's skeleton is read from its template (the player dinosaurs from
assets/dinos/<key>.json, written by tools/gen_dinos.py), so the skin's joints are the
template's bone objects by name, hierarchy and rest pose. The body is lofted along the bones
(tools/loft.py) from the creature's plan below: one closed, smoothly weighted mesh with
normals, UVs into a painted texture atlas embedded in the file, and a base-colour material.
The dilo's three selectable skins (assets/dinos/dilo/skins/skinN.png) are its atlas painted
in three colourings, so whichever the dinosaur selection picks lands on the same layout.

Run from anywhere: python3 tools/gen_models.py (after tools/gen_dinos.py). Only the standard
library is used; the output is the same on every run.
"""

import json
import math
import os

from glb_writer import GlbWriter, png
from loft import Skeleton, Station, Tube, along, atlas_png, build

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(REPO, "assets")

# --- colours ------------------------------------------------------------------------------


def rgb(hex_code):
    return tuple(int(hex_code[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def smoothstep(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def dorsal(u):
    """1 along the back, -1 under the belly (u runs round the tube from the belly)."""
    return math.cos(2 * math.pi * (u - 0.5))


def countershaded(back, belly, edge=-0.2, soft=0.35):
    return lambda u, v: mix(belly, back, smoothstep(edge - soft, edge + soft, dorsal(u)))


def banded(back, belly, stripe, count, width=0.35, reach=-0.4):
    """Countershading with stripes across the back (v runs along the tube)."""
    base = countershaded(back, belly)

    def paint(u, v):
        c = base(u, v)
        phase = (v * count) % 1.0
        if dorsal(u) > reach and phase < width:
            c = mix(c, stripe, 0.85 * smoothstep(reach, reach + 0.3, dorsal(u)))
        return c
    return paint


def plain(color):
    return lambda u, v: color


def clawed(base, claw=(34, 28, 24), start=0.72):
    """A toe or finger in `base` whose last stretch is a dark claw."""
    return lambda u, v: base(u, v) if v < start else mix(base(u, v), claw, smoothstep(start, start + 0.08, v))


TOOTH = (238, 232, 212)


def blob(name, sk, bone, f, length, w, h, paint, side=0.0, up=0.0, sides=6, depth=None):
    """A small closed lump on `bone` (an eye, a pupil): three rings along the bone around
    fraction `f`, `w` across and `h` high and `depth` (default the larger of the two) along
    the bone, `length` the bone length the fraction is of."""
    d = (max(w, h) if depth is None else depth) * 0.9 / length
    return Tube(name, [along(sk, bone, f - d, w * 0.55, h * 0.55, side=side, up=up, length=length),
                       along(sk, bone, f, w, h, side=side, up=up, length=length),
                       along(sk, bone, f + d, w * 0.55, h * 0.55, side=side, up=up, length=length)],
                paint, sides=sides, sub=0, tex=(8, 8), cap_rings=1)


def eyes(sk, bone, f, length, radius, side, up, iris, pupil=(14, 12, 10), slit=True):
    """Both eyes on a head: a coloured eyeball with a dark slit pupil poking out of it, so
    the face reads from close up (without `slit`, one dark eyeball each, as a mammal's eye
    reads). `side` and `up` place the eyeball's centre."""
    out = []
    for name, sx in (("left", -1), ("right", 1)):
        out.append(blob(name + " eye", sk, bone, f, length, radius, radius, plain(iris), side=sx * side, up=up))
        if not slit:
            continue
        # Tall and short along the head, poking out of the eyeball's outer face.
        out.append(blob(name + " pupil", sk, bone, f, length, radius * 0.35, radius * 0.75, plain(pupil),
                        side=sx * (side + radius * 0.78), up=up, depth=radius * 0.28, sides=4))
    return out


# --- the player dinosaurs -----------------------------------------------------------------
#
# dilo and comp share the long body (six spine bones, four neck bones, head and jaw, two
# arms, pelvis, a tail of 12 or 9 bones, two legs of thigh, shin and foot); the rex has a
# body of four spine bones, three neck bones, a long tail from the root and no arm bones, so
# its tiny arms ride on the chest.


def biped(sk, model, k, p):
    """The tubes of a two-legged dinosaur. `k` is the species' size, `p` its proportions and
    colours (a dict); lengths of bones without a child come from `k`."""
    tails = sorted((n for n in sk.by_name if n.startswith("tail")), key=lambda n: int(n[4:]))
    spines = sorted((n for n in sk.by_name if n.startswith("spine")), key=lambda n: int(n[5:]))
    necks = sorted((n for n in sk.by_name if n.startswith("neck")), key=lambda n: int(n[4:]))
    tail_len = p["tail_bone"] * k
    head_len = p["head_len"] * k
    paint = p["paint"]

    # The body: tail tip, tail, pelvis, spine, neck, head to the snout, one tube.
    st = [along(sk, tails[-1], 1.0, 0.02 * k, length=tail_len)]
    n_tail = len(tails)
    droop = p.get("tail_droop", 0.0) * k
    st[0] = along(sk, tails[-1], 1.0, 0.02 * k, length=tail_len, up=-droop)
    for i in reversed(range(n_tail)):
        f = 1 - (i + 0.5) / n_tail
        r = k * (p["tail_root"] * f ** p["tail_taper"] + 0.025)
        # A tail that hangs a little towards its tip instead of a straight rod.
        st.append(along(sk, tails[i], 0.5, r, r * p["tail_flat"], length=tail_len, up=-droop * (1 - f) ** 2))
    if "pelvis" in sk.by_name:
        st.append(along(sk, "pelvis", 0.5, p["hips"] * k, p["hips_h"] * k))
    n_sp = len(spines)
    for i, name in enumerate(spines):
        f = i / max(1, n_sp - 1)
        w = k * (p["belly_w"] + (p["chest_w"] - p["belly_w"]) * f)
        h = k * (p["belly_h"] + (p["chest_h"] - p["belly_h"]) * f)
        st.append(along(sk, name, 0.5, w, h, up=-k * p["belly_drop"] * math.sin(math.pi * (0.3 + 0.6 * f))))
    n_nk = len(necks)
    for i, name in enumerate(necks):
        f = i / max(1, n_nk - 1)
        r = k * (p["neck_base"] + (p["neck_top"] - p["neck_base"]) * f)
        st.append(along(sk, name, 0.5, r, r * p["neck_h"]))
    hw, hh = p["head_w"] * k, p["head_h"] * k
    st.append(along(sk, "head", 0.12, hw, hh, up=0.03 * k, length=head_len))
    st.append(along(sk, "head", 0.45, hw * 0.85, hh * 0.8, up=0.04 * k, length=head_len))
    st.append(along(sk, "head", 0.8, hw * 0.6, hh * 0.55, up=0.02 * k, length=head_len))
    st.append(along(sk, "head", 1.0, hw * 0.42, hh * 0.4, up=0.01 * k, length=head_len))
    tubes = [Tube("body", st, paint["body"], sides=p.get("sides", 10), sub=1, start_cap="point",
                  tex=(128, 96))]

    # The lower jaw, under the snout; the mouth opens when the jaw bone turns down.
    jl = head_len * 0.82
    tubes.append(Tube("jaw", [along(sk, "jaw0", 0.0, hw * 0.8, hh * 0.45, up=-0.04 * k, length=jl),
                              along(sk, "jaw0", 0.55, hw * 0.62, hh * 0.32, up=-0.04 * k, length=jl),
                              along(sk, "jaw0", 1.0, hw * 0.35, hh * 0.2, length=jl)],
                      paint["belly"], sides=6, sub=1, end_cap="point"))

    # Teeth down both sides of the upper jaw, and the eyes: the face has to read close up.
    teeth = p.get("teeth", 5)
    for side, sx in (("left", -1), ("right", 1)):
        for i in range(teeth):
            f = 0.38 + 0.55 * i / max(1, teeth - 1)
            width = hw * (0.95 - 0.55 * f)  # the snout narrows towards its tip
            tw = hh * 0.09
            tubes.append(Tube("%s tooth%d" % (side, i), [
                along(sk, "head", f, tw, tw, side=sx * width * 0.85, up=-hh * 0.3, length=head_len),
                along(sk, "head", f, tw * 0.7, tw * 0.7, side=sx * width * 0.85, up=-hh * 0.56, length=head_len)],
                plain(TOOTH), sides=3, sub=0, end_cap="point", tex=(4, 4), cap_rings=1))
    er = min(hw, hh) * p.get("eye", 0.3)
    tubes += eyes(sk, "head", p.get("eye_at", 0.28), head_len, er, hw * 0.74, hh * 0.5, p.get("iris", (226, 176, 52)))

    # Legs from inside the hips down to the ankle, each foot its own tube from the heel.
    for side, sx in (("left", -1), ("right", 1)):
        thigh, shin, foot = side + " leg0", side + " leg1", side + " leg2"
        lw = p["thigh"] * k
        out = sx * p.get("thigh_out", -0.04) * k
        legs = [along(sk, thigh, 0.0, lw * 1.1, lw * 1.25, side=out),
                along(sk, thigh, 0.45, lw, lw * 1.1, side=out * 0.6),
                along(sk, thigh, 1.0, lw * 0.5, lw * 0.55, weights={thigh: 0.5, shin: 0.5}),
                along(sk, shin, 0.5, lw * 0.38, lw * 0.42),
                along(sk, shin, 1.0, lw * 0.3, lw * 0.32, weights={shin: 0.5, foot: 0.5})]
        tubes.append(Tube(side + " leg", legs, paint["leg"], sides=6, sub=1, tex=(32, 32)))
        fl = p["foot_len"] * k
        fw = p["foot_w"] * k
        tubes.append(Tube(side + " foot", [along(sk, foot, -0.12, fw * 0.8, fw * 0.6, length=fl),
                                           along(sk, foot, 0.4, fw * 1.05, fw * 0.5, length=fl)],
                          paint["leg"], sides=6, sub=1, end_cap="round", tex=(16, 16), cap_rings=1))
        # Three clawed toes spread from the ball of the foot.
        for toe, spread in (("inner", -1), ("middle", 0), ("outer", 1)):
            reach = 1.15 if spread == 0 else 0.95
            tubes.append(Tube("%s %s toe" % (side, toe), [
                along(sk, foot, 0.3, fw * 0.42, fw * 0.36, side=sx * spread * fw * 0.35, length=fl),
                along(sk, foot, 0.72, fw * 0.36, fw * 0.3, side=sx * spread * fw * 0.95, up=-0.01 * k, length=fl),
                along(sk, foot, reach, fw * 0.22, fw * 0.2, side=sx * spread * fw * 1.45, up=-0.03 * k, length=fl)],
                clawed(paint["leg"]), sides=4, sub=0, end_cap="point", tex=(8, 16), cap_rings=1))

    # Arms: on their own bones, else small fixed ones on the chest.
    al = p["arm_len"] * k
    aw = p["arm_w"] * k
    for side, sx in (("left", -1), ("right", 1)):
        arm = side + " arm0"
        if arm in sk.by_name:
            stations = [along(sk, arm, 0.0, aw, length=al), along(sk, arm, 0.5, aw * 0.75, length=al),
                        along(sk, arm, 1.0, aw * 0.45, length=al)]
        else:
            # Short arms out on the flanks of the chest, bent at the elbow, hands forward.
            chest = spines[-1]
            cw, ch = p["chest_w"] * k, p["chest_h"] * k
            stations = [along(sk, chest, 0.3, aw * 1.2, side=sx * cw * 0.72, up=-ch * 0.35),
                        along(sk, chest, 0.3, aw, side=sx * cw * 0.9, up=-ch * 0.62, fwd=al * 0.25),
                        along(sk, chest, 0.3, aw * 0.8, side=sx * cw * 0.88, up=-ch * 0.78, fwd=al * 0.7),
                        along(sk, chest, 0.3, aw * 0.45, side=sx * cw * 0.8, up=-ch * 0.86, fwd=al * 1.05)]
        tubes.append(Tube(side + " arm", stations, clawed(paint["belly"], start=0.78), sides=6, sub=1,
                          end_cap="point", tex=(16, 16)))

    for extra in p.get("extras", []):
        tubes += extra(sk, k, hw, hh, head_len)
    return tubes


def crests(sk, k, hw, hh, head_len):
    """The dilo's two thin crests along the top of the head."""
    out = []
    for side, sx in (("left", -1), ("right", 1)):
        out.append(Tube(side + " crest", [
            along(sk, "head", 0.05, 0.012 * k, 0.04 * k, side=sx * hw * 0.45, up=hh * 0.8, length=head_len),
            along(sk, "head", 0.3, 0.014 * k, 0.12 * k, side=sx * hw * 0.42, up=hh * 1.05, length=head_len),
            along(sk, "head", 0.6, 0.012 * k, 0.09 * k, side=sx * hw * 0.36, up=hh * 0.85, length=head_len),
            along(sk, "head", 0.85, 0.01 * k, 0.03 * k, side=sx * hw * 0.3, up=hh * 0.5, length=head_len)],
            DILO_CREST, sides=6, sub=1, tex=(16, 16)))
    return out


def brow_ridges(sk, k, hw, hh, head_len):
    """The rex's heavy brows over the eyes."""
    out = []
    for side, sx in (("left", -1), ("right", 1)):
        out.append(Tube(side + " brow", [
            along(sk, "head", 0.1, 0.05 * k, 0.04 * k, side=sx * hw * 0.55, up=hh * 0.75, length=head_len),
            along(sk, "head", 0.3, 0.06 * k, 0.05 * k, side=sx * hw * 0.5, up=hh * 0.8, length=head_len),
            along(sk, "head", 0.45, 0.03 * k, 0.03 * k, side=sx * hw * 0.4, up=hh * 0.7, length=head_len)],
            REX_PAINT["leg"], sides=6, sub=1, tex=(16, 16)))
    return out


DILO_CREST = banded(rgb("#c8452a"), rgb("#f0c060"), rgb("#7a2414"), 3, 0.4, -1.1)

# The dilo's colourings, one per skin the dinosaur selection offers: back, belly, stripes.
DILO_SKINS = [(rgb("#6a8a3c"), rgb("#e8dcb0"), rgb("#34481e")),
              (rgb("#b0602c"), rgb("#f0d8a8"), rgb("#5e2c14")),
              (rgb("#4e6c90"), rgb("#d8dce0"), rgb("#26364e"))]


def dilo_paint(skin):
    back, belly, stripe = DILO_SKINS[skin]
    return {"body": banded(back, belly, stripe, 14, 0.3, -0.3), "belly": countershaded(mix(back, belly, 0.5), belly),
            "leg": banded(back, belly, stripe, 3, 0.25, 0.0)}


COMP_PAINT = {"body": banded(rgb("#b88a3e"), rgb("#f4ead0"), rgb("#5a3c1c"), 16, 0.18, 0.55),
              "belly": countershaded(rgb("#c89a50"), rgb("#f4ead0")),
              "leg": countershaded(rgb("#9a7034"), rgb("#e0cfa0"))}

REX_PAINT = {"body": banded(rgb("#5e5a44"), rgb("#c8b898"), rgb("#33301f"), 9, 0.22, 0.35),
             "belly": countershaded(rgb("#7a7056"), rgb("#c8b898")),
             "leg": countershaded(rgb("#66604a"), rgb("#aea080"))}

PLAYER_DINOS = {
    "dilo": dict(k=1.0, paint=dilo_paint(0), tail_bone=0.3, tail_root=0.4, tail_taper=1.3, tail_flat=1.15,
                 hips=0.5, hips_h=0.54, belly_w=0.54, belly_h=0.58, chest_w=0.42, chest_h=0.44, belly_drop=0.06,
                 neck_base=0.22, neck_top=0.13, neck_h=1.15, head_w=0.14, head_h=0.16, head_len=0.6,
                 thigh=0.25, foot_len=0.45, foot_w=0.09, arm_len=0.42, arm_w=0.06, extras=[crests]),
    "comp": dict(k=0.55, paint=COMP_PAINT, tail_bone=0.3, tail_root=0.34, tail_taper=1.1, tail_flat=1.1,
                 hips=0.36, hips_h=0.42, belly_w=0.36, belly_h=0.44, chest_w=0.28, chest_h=0.34, belly_drop=0.04,
                 neck_base=0.17, neck_top=0.11, neck_h=1.1, head_w=0.15, head_h=0.16, head_len=0.52,
                 thigh=0.19, foot_len=0.5, foot_w=0.09, arm_len=0.4, arm_w=0.05, sides=8, teeth=3),
    "rex": dict(k=1.6, paint=REX_PAINT, tail_bone=0.5, tail_root=0.5, tail_taper=1.6, tail_flat=1.05,
                tail_droop=0.35, hips=0.6, hips_h=0.72, belly_w=0.66, belly_h=0.8, chest_w=0.58, chest_h=0.74,
                belly_drop=0.1, neck_base=0.4, neck_top=0.27, neck_h=1.2, head_w=0.3, head_h=0.42, head_len=1.05,
                thigh=0.46, thigh_out=0.1, foot_len=0.5, foot_w=0.15, arm_len=0.42, arm_w=0.075,
                eye=0.22, eye_at=0.3, teeth=5, extras=[brow_ridges]),
}
PLAYER_MODELS = {"dilo": "Dilo", "comp": "Comp", "rex": "Rex"}


# --- prey and enemy dinosaurs -------------------------------------------------------------
#
# Their skeletons and sizes come from tools/gen_wildlife.py (each bone's body segment: length,
# start and end radius, shape, flattening, colour), which these tubes follow: one body from
# the tail's tip over the hips, spine, neck and head to the snout, four legs from inside the
# body to the hooves or toes, the lower jaw, and each extra (trunk, tusks, ears, horns,
# antlers, manes, sails, frills, spikes, plates, clubs) as its own closed tube on its bone.

BODY_ROLES = ("tail", "spine", "neck", "head")
LEG_ROLES = ("leg0", "leg1", "leg2")


def seg_radius(b, f):
    g = b.seg
    end = g["end"] if g["end"] is not None else g["radius"]
    return g["radius"] + (end - g["radius"]) * f


def seg_length(b):
    return b.seg["length"] if b.seg else 0.0


def quadruped_tubes(sk, kind, predator=False):
    """Tubes for a wildlife kind: `sk` the template's skeleton, `kind` its generator entry;
    a `predator` (an enemy dinosaur) gets a reptile's amber, slit-pupilled eyes."""
    bones = {b.name: b for b in kind.sk.order}
    role = {b.name: (b.role if isinstance(b.role, tuple) else (b.role,)) for b in kind.sk.order}
    body_c, legs_c, accent_c = (tuple(int(round(255 * c)) for c in col[:3]) for col in kind.build.colors)
    striped = kind.build.stripes
    belly = mix(body_c, legs_c, 0.5) if not striped else body_c
    if striped:
        body_paint = banded(body_c, body_c, accent_c, 18, 0.42, -1.1)
        leg_paint = banded(legs_c, legs_c, accent_c, 5, 0.42, -1.1)
    else:
        body_paint = countershaded(body_c, mix(belly, (235, 225, 205), 0.35))
        leg_paint = countershaded(mix(legs_c, body_c, 0.5), legs_c)

    def chain(kind_name):
        out = [n for n in bones if role[n][0] == kind_name]
        return sorted(out, key=lambda n: role[n][1] if len(role[n]) > 1 and isinstance(role[n][1], int) else 0)

    tails, spines, necks = chain("tail"), chain("spine"), chain("neck")
    st = []
    if tails:
        tip = bones[tails[-1]]
        st.append(along(sk, tip.name, 1.0, seg_radius(tip, 1) * 0.6, length=seg_length(tip)))
        for n in reversed(tails):
            b = bones[n]
            st.append(along(sk, n, 0.5, seg_radius(b, 0.5), seg_radius(b, 0.5) * 1.05, length=seg_length(b)))
    first = bones[spines[0]]
    r0 = seg_radius(first, 0)
    st.append(along(sk, spines[0], -0.25, r0 * 0.8, r0 * 0.85, length=seg_length(first)))
    st.append(along(sk, spines[0], 0.05, r0 * 1.02, r0 * 1.05, length=seg_length(first)))
    for n in spines:
        b = bones[n]
        st.append(along(sk, n, 0.5, seg_radius(b, 0.5) * 1.04, seg_radius(b, 0.5) * 1.08, length=seg_length(b)))
    last = bones[spines[-1]]
    st.append(along(sk, spines[-1], 0.95, seg_radius(last, 1) * 0.95, seg_radius(last, 1), length=seg_length(last)))
    for n in necks:
        b = bones[n]
        st.append(along(sk, n, 0.5, seg_radius(b, 0.5), seg_radius(b, 0.5) * 1.1, length=seg_length(b)))
    head = bones["head"]
    hl = seg_length(head)
    for f in (0.1, 0.45, 0.8):
        r = seg_radius(head, f)
        st.append(along(sk, "head", f, r * 0.85, r * (1.0 if f < 0.5 else 0.8), length=hl))
    st.append(along(sk, "head", 1.0, seg_radius(head, 1) * 0.6, seg_radius(head, 1) * 0.5, length=hl))
    tubes = [Tube("body", st, body_paint, sides=9, sub=1, start_cap="point", tex=(128, 64))]
    # Eyes on the upper face, in front of a mane where there is one.
    at = 0.8 if any(role[n][0] == "mane" for n in bones) else 0.4
    rh = seg_radius(head, at)
    tubes += eyes(sk, "head", at, hl, rh * 0.21, rh * 0.72, rh * 0.4,
                  (214, 160, 40) if predator else (34, 24, 18), slit=predator)

    if "jaw" in bones:
        jaw = bones["jaw"]
        jl = seg_length(jaw)
        tubes.append(Tube("jaw", [along(sk, "jaw", f, seg_radius(jaw, f) * 0.9, seg_radius(jaw, f) * 0.55, length=jl)
                                  for f in (0.0, 0.5, 1.0)], plain(mix(belly, accent_c, 0.3)), sides=8, sub=1,
                          end_cap="point", tex=(16, 16)))

    for n in [n for n in bones if role[n][0] == "leg0"]:
        upper = bones[n]
        lower = upper.children[0]
        foot = lower.children[0]
        ru = seg_radius(upper, 0)
        st = [along(sk, upper.name, -0.2, ru * 1.25, length=seg_length(upper)),
              along(sk, upper.name, 0.35, ru * 1.05, length=seg_length(upper)),
              along(sk, upper.name, 1.0, seg_radius(upper, 1), length=seg_length(upper),
                    weights={upper.name: 0.5, lower.name: 0.5}),
              along(sk, lower.name, 0.5, seg_radius(lower, 0.5), length=seg_length(lower)),
              along(sk, lower.name, 1.0, seg_radius(lower, 1), length=seg_length(lower),
                    weights={lower.name: 0.5, foot.name: 0.5})]
        tubes.append(Tube(n[:-1], st, leg_paint, sides=6, sub=1, tex=(32, 32), cap_rings=1))
        rf = foot.seg["radius"]
        fl = seg_length(foot)
        tubes.append(Tube(foot.name, [along(sk, foot.name, -0.1, rf, rf * 0.8, up=rf * 0.2, length=fl),
                                      along(sk, foot.name, 0.5, rf * 1.05, rf * 0.7, up=rf * 0.05, length=fl),
                                      along(sk, foot.name, 0.9, rf * 0.8, rf * 0.5, length=fl)],
                          plain(mix(accent_c, (60, 50, 40), 0.4)), sides=6, sub=0, tex=(16, 16), cap_rings=1))

    sails = chain("sail")
    if sails:
        # One fin along the back through every sail bone, thin from side to side.
        fin = [bones[n] for n in sails]
        st = [Station(b.name, (0, b.seg["length"] * 0.5, 0), 0.06, b.seg["length"] * 0.5) for b in fin]
        first, last = fin[0], fin[-1]
        st.insert(0, Station(first.name, (0, first.seg["length"] * 0.2, -first.seg["radius"] * 1.4), 0.05,
                             first.seg["length"] * 0.2))
        st.append(Station(last.name, (0, last.seg["length"] * 0.2, last.seg["radius"] * 1.4), 0.05,
                          last.seg["length"] * 0.2))
        color = tuple(int(round(255 * c)) for c in fin[0].seg["color"][:3])
        tubes.append(Tube("sail", st, banded(color, color, mix(color, (40, 20, 10), 0.5), 6, 0.3, -1.1), sides=6,
                          sub=1, start_cap="point", end_cap="point", tex=(32, 32)))
    used = set(tails + spines + necks + sails + ["head", "jaw"]) | {n for n in bones if role[n][0] in LEG_ROLES}
    for n, b in bones.items():
        if n in used or not b.seg or role[n][0] in ("model", "root"):
            continue
        tubes.append(extra_tube(sk, b, role[n][0], body_c))
    return tubes


def extra_tube(sk, b, kind_name, body_c):
    """A trunk, tusk, ear, horn, antler, mane, sail, frill, spike, plate or club."""
    g = b.seg
    length = g["length"]
    color = tuple(int(round(255 * c)) for c in g["color"][:3]) if g.get("color") else body_c
    flat = g.get("flatten", 1.0)
    offset = g.get("offset") or (0, 0, 0)
    cone = g["shape"] == "Cone"
    fs = (0.0, 0.5, 1.0) if not cone else (0.0, 0.45, 0.85, 1.0)
    st = []
    for f in fs:
        r = seg_radius(b, f) if not (cone and f == 1.0) else g["radius"] * 0.05
        w, h = r, max(0.01, r * flat)
        if kind_name == "sail":
            # A sail stands along the back, thin from side to side.
            w, h = h, w
        elif kind_name == "ear":
            # Big enough to read at a distance, thick enough to show edge-on.
            w, h = w * 1.25, max(h, r * 0.3)
        st.append(Station(b.name, (offset[0], f * length + offset[1], offset[2]), w, h))
    paint = countershaded(color, mix(color, (240, 235, 220), 0.25)) if not cone else plain(color)
    return Tube(b.name, st, paint, sides=8 if kind_name in ("trunk", "mane", "club") else 6,
                sub=1 if kind_name == "trunk" else 0, end_cap="point" if cone else "round", tex=(16, 16),
                cap_rings=1)


def wildlife():
    """Prey and enemy dinosaurs, once tools/gen_wildlife.py exists."""
    try:
        import gen_wildlife
    except ImportError:
        return
    enemies = {k.key for k in gen_wildlife.enemy_kinds()}
    for kind in gen_wildlife.prey_kinds() + gen_wildlife.enemy_kinds():
        path = os.path.join(ASSETS, "wildlife", kind.key + ".json")
        if not os.path.exists(path):
            continue
        with open(path) as f:
            template = json.load(f)
        sk = Skeleton(find_child(template, kind.model))
        tubes = quadruped_tubes(sk, kind, predator=kind.key in enemies)
        mesh, _, _ = write_model("models/%s.glb" % kind.key, sk, tubes, kind.model)
        print("models/%s.glb: %d vertices, %d triangles, %d joints" % (
            kind.key, len(mesh.positions), len(mesh.indices) // 3, len(sk.joints)))


# --- output -------------------------------------------------------------------------------


def find_child(entry, name):
    for c in entry.get("children", []):
        if c["name"] == name:
            return c
    raise ValueError("template %s has no child %r" % (entry.get("name"), name))


def write_model(rel, sk, tubes, name, texture_width=256):
    mesh, rects, height = build(sk, tubes, texture_width)
    glb = GlbWriter()
    material = glb.add_material(name + "Skin", atlas_png(tubes, rects, texture_width, height))
    mesh_index = glb.add_mesh(name, mesh, material)
    skin = glb.add_skeleton(sk.joints)
    glb.add_node({"name": name + "Body", "mesh": mesh_index, "skin": skin}, root=True)
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(glb.tobytes())
    return mesh, rects, height


def player_dinos():
    for key, plan in PLAYER_DINOS.items():
        model = PLAYER_MODELS[key]
        with open(os.path.join(ASSETS, "dinos", key + ".json")) as f:
            template = json.load(f)
        sk = Skeleton(find_child(template, model))
        tubes = biped(sk, model, plan["k"], plan)
        mesh, rects, height = write_model("models/%s.glb" % key, sk, tubes, model)
        print("models/%s.glb: %d vertices, %d triangles, %d joints" % (
            key, len(mesh.positions), len(mesh.indices) // 3, len(sk.joints)))
        if key == "dilo" and draws_model(template):
            write_dilo_skins(tubes, rects, height)


def draws_model(template):
    return any(c.get("type") == "SkinnedMeshRenderer" for c in template.get("components", []))


def write_dilo_skins(tubes, rects, height):
    for i in range(len(DILO_SKINS)):
        data = atlas_png(tubes, rects, 256, height, dilo_skin_painters(tubes, i))
        with open(os.path.join(ASSETS, "dinos", "dilo", "skins", "skin%d.png" % i), "wb") as f:
            f.write(data)


def dilo_skin_painters(tubes, skin):
    paint = dilo_paint(skin)
    by_part = {"body": paint["body"], "jaw": paint["belly"], "arm": clawed(paint["belly"], start=0.78),
               "leg": paint["leg"], "foot": paint["leg"], "toe": clawed(paint["leg"])}
    # Crests, eyes and teeth look the same in every colouring.
    return [by_part.get(t.name.split(" ")[-1], t.paint) for t in tubes]


def check_scene(creatures):
    """assets/scenes/ModelCheck.json: every creature side by side on flat ground under the
    gameplay sun, each with its own animator (a script can set "State" to see a gait), seen
    from the side. `creatures`: (name, template path, model object name, controller)."""
    objects = [{"name": "RenderSettings", "template": "scenes/gameplay/atmosphere.json"},
               {"name": "Directional Light", "template": "scenes/gameplay/sun.json"},
               {"name": "Ground", "position": [0, 0, 0], "components": [
                   {"type": "MeshRenderer", "mesh": "Plane", "size": [200, 1, 200],
                    "materials": ["materials/ForestGround.json"], "castShadows": False}]}]
    x = 0.0
    for name, rel, model, controller in creatures:
        with open(os.path.join(ASSETS, rel)) as f:
            template = json.load(f)
        renderer = next(c for c in template["components"] if c["type"] == "SkinnedMeshRenderer")
        bones = find_child(template, model)
        bones = {k: v for k, v in bones.items() if k != "components"}
        width = 9.0 if name in ("rex", "elephant", "sailback", "hornface", "clubtail") else 6.0
        x += width / 2
        objects.append({"name": name, "position": [round(x, 2), 0, 0], "rotation": [0, 90, 0], "components": [
            {"type": "Animator", "controller": controller}, dict(renderer)], "children": [bones]})
        x += width / 2
    objects.append({"name": "Camera", "tag": "MainCamera", "position": [round(x / 2, 2), 4, -round(x * 0.62, 2)],
                    "rotation": [8, 0, 0], "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 600}]})
    with open(os.path.join(ASSETS, "scenes", "ModelCheck.json"), "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")


def main():
    player_dinos()
    wildlife()
    creatures = [(k, "dinos/%s.json" % k, PLAYER_MODELS[k], "dinos/%s/%s.controller.json" % (k, k))
                 for k in PLAYER_DINOS]
    try:
        import gen_wildlife
        for kind in gen_wildlife.prey_kinds() + gen_wildlife.enemy_kinds():
            rel = "wildlife/%s.json" % kind.key
            if os.path.exists(os.path.join(ASSETS, rel)) and draws_model(json.load(open(os.path.join(ASSETS, rel)))):
                creatures.append((kind.key, rel, kind.model, "wildlife/%s/%s.controller.json" % (kind.key, kind.key)))
    except ImportError:
        pass
    check_scene(creatures)


if __name__ == "__main__":
    main()
