#!/usr/bin/env python3
"""The model checker against a small lofted model and damaged copies of it: each fault the
game would trip over is reported, naming the file, and a sound model passes."""

import copy
import json
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check_models  # noqa: E402
from glb_writer import GlbWriter  # noqa: E402
from loft import Skeleton, Tube, along, atlas_png, build  # noqa: E402

TEMPLATE = {"name": "Thing", "components": [
    {"type": "SkinnedMeshRenderer", "mesh": "models/thing.glb", "rootBone": "./Rig"}],
    "children": [{"name": "Rig", "children": [
        {"name": "root", "position": [0, 1, 0], "rotation": [80, 0, 0], "children": [
            {"name": "mid", "position": [0, 0.5, 0], "rotation": [10, 0, 0], "children": [
                {"name": "tip", "position": [0, 0.5, 0]}]}]}]}]}


def thing_glb():
    sk = Skeleton(TEMPLATE["children"][0])
    paint = (lambda u, v: (200, 100, 50))
    tube = Tube("body", [along(sk, "root", 0.5, 0.2), along(sk, "mid", 0.5, 0.15),
                         along(sk, "tip", 0.5, 0.1, length=0.4)], paint, sides=6, sub=1)
    mesh, rects, height = build(sk, [tube], 64)
    glb = GlbWriter()
    mat = glb.add_material("Thing", atlas_png([tube], rects, 64, height))
    m = glb.add_mesh("Thing", mesh, mat)
    skin = glb.add_skeleton(sk.joints)
    glb.add_node({"name": "ThingBody", "mesh": m, "skin": skin}, root=True)
    return glb.tobytes()


def repack(data, edit_json=None, edit_bin=None):
    jlen = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + jlen])
    blob = bytearray(data[20 + jlen + 8:])
    if edit_json:
        edit_json(doc)
    if edit_bin:
        edit_bin(doc, blob)
    text = json.dumps(doc).encode()
    text += b" " * (-len(text) % 4)
    return (struct.pack("<III", 0x46546C67, 2, 28 + len(text) + len(blob)) + struct.pack("<I4s", len(text), b"JSON") +
            text + struct.pack("<I4s", len(blob), b"BIN\x00") + bytes(blob))


def set_float(doc, blob, accessor, row, column, value):
    acc = doc["accessors"][accessor]
    view = doc["bufferViews"][acc["bufferView"]]
    width = check_models.WIDTHS[acc["type"]]
    struct.pack_into("<f", blob, view["byteOffset"] + 4 * (row * width + column), value)


def set_joint(doc, blob, row, joint):
    acc = doc["accessors"][attr(doc, "JOINTS_0")]
    view = doc["bufferViews"][acc["bufferView"]]
    blob[view["byteOffset"] + 4 * row] = joint


def attr(doc, name):
    return doc["meshes"][0]["primitives"][0]["attributes"][name]


def drop_triangle(doc, blob):
    acc = doc["accessors"][doc["meshes"][0]["primitives"][0]["indices"]]
    acc["count"] -= 3


def rename_template_bone(template):
    template["children"][0]["children"][0]["children"][0]["name"] = "middle"


def move_template_bone(template):
    template["children"][0]["children"][0]["children"][0]["position"] = [0, 0.7, 0]


def wrong_root(template):
    template["components"][0]["rootBone"] = "./Skeleton"


CASES = [
    # name, glb edit (json, bin), template edit, expected text in a fault
    ("weights off", None, lambda d, b: set_float(d, b, attr(d, "WEIGHTS_0"), 5, 0, 0.3), None, "weights sum"),
    ("hole", None, drop_triangle, None, "not shared by two triangles"),
    ("view past buffer", lambda d: d["bufferViews"][0].update(byteLength=10 ** 7), None, None, "cannot be read"),
    ("accessor past view", lambda d: d["accessors"][0].update(count=10 ** 5), None, None, "cannot be read"),
    ("bounds", lambda d: d["accessors"][0].update(max=[9, 9, 9]), None, None, "min/max"),
    ("joint index", None, lambda d, b: set_joint(d, b, 3, 40), None, "uses a joint past the skin"),
    ("inverse bind", None, lambda d, b: set_float(d, b, d["skins"][0]["inverseBindMatrices"], 1, 13, 5.0), None,
     "inverse bind matrix"),
    ("no skin", lambda d: (d.pop("skins"), d["nodes"][-1].pop("skin")), None, None, "no skin"),
    ("flipped faces", None, lambda d, b: [set_float(d, b, attr(d, "NORMAL"), i, c, -v)
                                          for i, c, v in flipped_normals(d, b)], None, "face against their normals"),
    ("renamed bone", None, None, rename_template_bone, "joints missing for the template's bones mid"),
    ("moved bone", None, None, move_template_bone, "rests at"),
    ("root not found", None, None, wrong_root, "rootBone './Skeleton' names no object"),
]


def flipped_normals(doc, blob):
    acc = doc["accessors"][attr(doc, "NORMAL")]
    view = doc["bufferViews"][acc["bufferView"]]
    out = []
    for i in range(acc["count"]):
        for c in range(3):
            v = struct.unpack_from("<f", blob, view["byteOffset"] + 4 * (3 * i + c))[0]
            out.append((i, c, v))
    return out


class CheckModelsTest(unittest.TestCase):
    def run_check(self, glb_bytes, template):
        with tempfile.TemporaryDirectory() as assets:
            os.makedirs(os.path.join(assets, "models"))
            with open(os.path.join(assets, "models", "thing.glb"), "wb") as f:
                f.write(glb_bytes)
            with open(os.path.join(assets, "thing.json"), "w") as f:
                json.dump(template, f)
            faults, _ = check_models.check_all(assets)
            return faults

    def test_sound_model_passes(self):
        self.assertEqual(self.run_check(thing_glb(), TEMPLATE), [])

    def test_each_fault_is_reported_with_the_file(self):
        good = thing_glb()
        for name, edit_json, edit_bin, edit_template, expected in CASES:
            with self.subTest(name):
                template = copy.deepcopy(TEMPLATE)
                if edit_template:
                    edit_template(template)
                faults = self.run_check(repack(good, edit_json, edit_bin), template)
                self.assertTrue(any(expected in f and "models/thing.glb" in f for f in faults),
                                "%s: %s" % (name, faults))

    def test_truncated_file(self):
        faults = self.run_check(thing_glb()[:100], TEMPLATE)
        self.assertTrue(any("models/thing.glb: cannot be read" in f for f in faults), faults)


if __name__ == "__main__":
    unittest.main()
