#!/usr/bin/env python3
"""The player dinosaurs' walk and run clips as written under assets/dinos/, played against
the ground speed the controllers move the body at (20 units per second): a foot on the
ground stays put, the tail sways like a heavy one, and the rex steps slower and bobs less
than the lighter two."""

import json
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glb_writer import Pose, quat_euler  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets")
SPEED = 20.0
SPECIES = {"dilo": "Dilo", "comp": "Comp", "rex": "Rex"}


def load(rel):
    with open(os.path.join(ASSETS, rel)) as f:
        return json.load(f)


def rest_bones(template, model):
    """Bone path (from the animator's object) -> (position, rotation) at rest."""
    out = {}

    def walk(entry, path):
        out[path] = (entry.get("position", [0, 0, 0]), entry.get("rotation", [0, 0, 0]))
        for c in entry.get("children", []):
            walk(c, path + "/" + c["name"])
    walk(next(c for c in template["children"] if c["name"] == model), model)
    return out


def sample(keys, t):
    """Keys [[time, [x, y, z]], ...] at time t, lerped (the clips' rotations turn about one
    axis at a time, where a slerp and a lerp of the angles agree)."""
    if t <= keys[0][0]:
        return keys[0][1]
    for (t0, v0), (t1, v1) in zip(keys, keys[1:]):
        if t <= t1:
            f = (t - t0) / (t1 - t0)
            return [a + (b - a) * f for a, b in zip(v0, v1)]
    return keys[-1][1]


def ankle(clip, rest, model, side, t):
    """Where the foot bone's origin is in the model's space at time t."""
    pose = Pose()
    path = model
    for name in ("root", side + " leg0", side + " leg1", side + " leg2"):
        path += "/" + name
        pos, rot = rest[path]
        keys = clip["bones"].get(path, {})
        if "position" in keys:
            pos = sample(keys["position"], t)
        if "rotation" in keys:
            rot = sample(keys["rotation"], t)
        pose = pose.then(Pose(quat_euler(rot), tuple(pos)))
    return pose.pos


def stance_slides(key, clip_name, direction):
    """For each stretch a foot spends on the ground: how far it moves over the ground while
    the body travels at SPEED; also the stride (ground covered per cycle)."""
    model = SPECIES[key]
    rest = rest_bones(load("dinos/%s.json" % key), model)
    clip = load("dinos/%s/clips/%s.clip.json" % (key, clip_name))
    length = clip["length"]
    steps = 240
    slides = []
    for side in ("left", "right"):
        track = []
        for i in range(2 * steps):
            t = (i % steps) / steps * length
            p = ankle(clip, rest, model, side, t)
            track.append((p[1], p[2] + direction * SPEED * i / steps * length))
        ground = min(y for y, _ in track)
        down = [abs(y - ground) < 0.01 * rest[model + "/root"][0][1] for y, _ in track]
        run = []
        for (y, z), d in zip(track, down):
            if d:
                run.append(z)
            elif run:
                slides.append(max(run) - min(run))
                run = []
    return slides, SPEED * length


def tail_tip_swing(key, clip_name):
    """Largest side turn of the tail's tip against its rest (the sum of the bones' z turns)."""
    clip = load("dinos/%s/clips/%s.clip.json" % (key, clip_name))
    rest = rest_bones(load("dinos/%s.json" % key), SPECIES[key])
    tails = [p for p in clip["bones"] if p.rsplit("/", 1)[-1].startswith("tail")]
    swing = 0.0
    for i in range(len(clip["bones"][tails[0]]["rotation"])):
        total = sum(clip["bones"][p]["rotation"][i][1][2] - rest[p][1][2] for p in tails)
        swing = max(swing, abs(total))
    return swing


def bob(key, clip_name):
    clip = load("dinos/%s/clips/%s.clip.json" % (key, clip_name))
    heights = [k[1][1] for k in clip["bones"][SPECIES[key] + "/root"]["position"]]
    return (max(heights) - min(heights)) / rest_bones(load("dinos/%s.json" % key), SPECIES[key])[
        SPECIES[key] + "/root"][0][1]


class GaitTest(unittest.TestCase):
    GAITS = [("walk", 1), ("walkgrowl", 1), ("run", 1), ("rungrowl", 1), ("crouchwalk", 1), ("walkback", -1)]

    def test_planted_feet_do_not_slide(self):
        for key in SPECIES:
            for name, direction in self.GAITS:
                if key == "rex" and name in ("crouchwalk", "walkback"):
                    continue
                with self.subTest(key=key, clip=name):
                    slides, stride = stance_slides(key, name, direction)
                    self.assertTrue(slides, "no foot ever touches the ground")
                    # Within 4% of the stride (the keys are sampled, the angles rounded).
                    self.assertLess(max(slides), 0.04 * stride, "slides %s of stride %.2f" % (slides, stride))

    def test_tail_sways_like_a_heavy_one(self):
        for key in SPECIES:
            for name in ("walk", "run", "stand"):
                with self.subTest(key=key, clip=name):
                    self.assertLess(tail_tip_swing(key, name), 15.0)

    def test_rex_steps_slower_and_bobs_less(self):
        for name in ("walk", "run"):
            rex = load("dinos/rex/clips/%s.clip.json" % name)["length"]
            for light in ("dilo", "comp"):
                with self.subTest(clip=name, than=light):
                    self.assertGreater(rex, load("dinos/%s/clips/%s.clip.json" % (light, name))["length"])
                    self.assertLess(bob("rex", name), bob(light, name))


if __name__ == "__main__":
    unittest.main()
